// The demo field-setting files read through the scene module's start-position reader give
// the places and stances recorded from them (field_start_positions.txt: one line per file,
// "<folder>\<setting>" then "<slot> <x> <z> <animation>" for every slot stored).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/camera/camera.h"
#include "lib/system/pack/pack.h"
#include "tests/support/test_paths.h"

// Walks the recorded table line by line, reads the setting named there out of the installed pack
// with CutSceneReadStartPositions, and compares the slots listed on the line with what came back.
// The pack has to be installed before the first read, as the paths lead into it.
TEST(DemoFieldFiles, StartPositionsAreThoseRecorded)
{
    const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
    ASSERT_EQ(hpf_install(sPack.c_str()), 1) << "the demo pack " << sPack << " cannot be installed";
    std::ifstream sTable(std::string(TestSourceDir()) + "/tests/camera_scenes/field_start_positions.txt");
    ASSERT_TRUE(sTable.good());
    std::string sLine;
    int iFiles = 0;
    while (std::getline(sTable, sLine)) {
        std::istringstream sIn(sLine);
        std::string sFile;
        sIn >> sFile;
        float afX[14], afZ[14];
        int32_t aiAnim[14];
        // Refilled for each file, so a slot the reader leaves alone shows -99 and not the previous
        // file's value.
        for (int i = 0; i < 14; ++i) {
            afX[i] = afZ[i] = -999.0f;
            aiAnim[i] = -99;
        }
        char szPath[256];
        snprintf(szPath, sizeof(szPath), "%s/Fielding/%s.opt", PACK_DATA_ROOT, sFile.c_str());
        CutSceneReadStartPositions(szPath, afX, afZ, aiAnim);
        bool abSeen[14] = {};
        int iSlot = 0, iAnim = 0;
        float x = 0.0f, z = 0.0f;
        while (sIn >> iSlot >> x >> z >> iAnim) {
            // The slot indexes four arrays of 14, so it is checked before its first use.
            ASSERT_TRUE(iSlot >= 0 && iSlot < 14) << sLine;
            abSeen[iSlot] = true;
            // Exact equality, with no tolerance: the decimals in the table must parse to the very
            // float the reader stored.
            EXPECT_EQ(afX[iSlot], x) << sFile << " slot " << iSlot;
            EXPECT_EQ(afZ[iSlot], z) << sFile << " slot " << iSlot;
            EXPECT_EQ(aiAnim[iSlot], iAnim) << sFile << " slot " << iSlot;
        }
        for (int i = 0; i < 14; ++i)
            if (!abSeen[i])
                EXPECT_EQ(aiAnim[i], -99) << sFile << " slot " << i << " was not stored before";
        ++iFiles;
    }
    // A shortened table would otherwise pass with fewer files compared.
    EXPECT_EQ(iFiles, 105);
}
