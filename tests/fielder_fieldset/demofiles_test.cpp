// Every demo field-setting file of the pack, read as the game reads it and placed as the
// loader places it, against the rules a captain's fields keep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/scene/scene.h"
#include "lib/system/pack/pack.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/support/log_capture.h"

namespace {

// Walks seven folders of fifteen field files and checks the nine fielders of each one for spacing,
// boundary, slip area and the limits that go with the setting's name. ReadDemoField turns a file
// into places in metres with the outfield push-back already applied, so the rules judge where men
// finally stand, not the raw file. The stance animation carried with each place decides whether a
// man counts as slip, close or outfielder. The match is started and the boundary radii are set
// before the first check.
struct S_DemoPlace {
    float x, z;
    int iAnim;
};

// Reads one file and places its nine fielders as the loader does (metres).
bool ReadDemoField(const std::string& sFolder, const char* pszName, std::vector<S_DemoPlace>* pasOut,
                   int* piKeeperAnim)
{
    float afX[14], afZ[14];
    int32_t aiAnim[14];
    for (int i = 0; i < 14; ++i) {
        afX[i] = afZ[i] = 0.0f;
        // -99 marks a slot the file has not filled. Slots 3 to 11 are the fielders and 12 is the
        // keeper.
        aiAnim[i] = -99;
    }
    char szPath[256];
    snprintf(szPath, sizeof(szPath), "%s\\Fielding\\%s\\%s.opt", PACK_DATA_ROOT, sFolder.c_str(), pszName);
    CutSceneReadStartPositions(szPath, afX, afZ, aiAnim);
    pasOut->clear();
    for (int iSlot = 3; iSlot <= 11; ++iSlot) {
        // On this early return pasOut may hold part of a field and piKeeperAnim is untouched, so
        // the caller must stop. A missing keeper does not fail here; his -99 is passed out and
        // caught by the caller's stance check.
        if (aiAnim[iSlot] == -99)
            return false;
        float x = afX[iSlot] * 9.009009f, z = afZ[iSlot] * 9.009009f;
        const bool bOut = aiAnim[iSlot] != ANIM_SLIP01 && aiAnim[iSlot] != ANIM_CLOSE01;
        if (bOut && std::hypot(x, z) < 50.0f) {
            // The 50 m test measures from the origin, but the push runs away from (0, 9.5). A man
            // at (30, 9.5) has d = 30 and ends at (36, 9.5).
            const float dx = x, dz = z - 9.5f, d = std::hypot(dx, dz);
            x += dx / d * 6.0f;
            z += dz / d * 6.0f;
        }
        pasOut->push_back({x, z, aiAnim[iSlot]});
    }
    *piKeeperAnim = aiAnim[12];
    return true;
}

}  // namespace

TEST(DemoFieldFiles, EveryFileKeepsTheCaptainsRules)
{
    HarnessStartMatch(20);
    BoundarySetRadii(63.99f, 65.93f);
    const struct {
        const char* pszFolder;
        bool bOdi, bSpin;
    } acFolders[] = {{"SlowOdi", true, true},   {"FastOdi", true, false},   {"MediumOdi", true, false},
                     {"FastTest", false, false}, {"LSpinTest", false, true}, {"MediumTest", false, false},
                     {"OffSpinTest", false, true}};
    // Block starts matched to acFolders by index, not in rising order, so the two lists must be
    // changed together. MediumOdi is third: 80 + 5 gives id 85, defend1.
    const int aiFirst[] = {0, 20, 80, 40, 60, 100, 120};
    int iFiles = 0;
    for (int iFolder = 0; iFolder < 7; ++iFolder) {
        const auto& c = acFolders[iFolder];
        std::vector<std::vector<S_DemoPlace>> asKind;
        std::string sLastKind;
        // Positions 15 to 19 of a block are custom settings, which belong to no folder.
        for (int iPos = 0; iPos < 15; ++iPos) {
            const char* pszName = FieldSettingGetName(aiFirst[iFolder] + iPos);
            const std::string sWhat = std::string(c.pszFolder) + "\\" + pszName;
            std::vector<S_DemoPlace> as;
            int iKeeperAnim = -1;
            // Created before the read and anew for each file, so a warning is charged to the file
            // that caused it.
            LogCapture sLog;
            ASSERT_TRUE(ReadDemoField(c.pszFolder, pszName, &as, &iKeeperAnim)) << sWhat;
            // Read without a warning: every record has its one stance animation.
            for (const std::string& sLine : sLog.Take()) {
                EXPECT_EQ(sLine.find("warn"), std::string::npos) << sWhat << ": " << sLine;
                EXPECT_EQ(sLine.find("Error"), std::string::npos) << sWhat << ": " << sLine;
            }
            ++iFiles;
            EXPECT_EQ(iKeeperAnim, ANIM_KEEP01A) << sWhat;
            // The keeper wherever the loader may stand him.
            std::vector<S_DemoPlace> asKeeper;
            // One file serves several keeper depths, so a fielder must clear them all by 2 m. Away
            // from spin these are 20 and 16.5 m, and each again 4 m further back.
            if (c.bSpin)
                asKeeper = {{0.42f, 11.0f, 0}, {-0.42f, 11.0f, 0}};
            else
                asKeeper = {{0.53f, 20.0f, 0}, {-0.53f, 24.0f, 0}, {0.48f, 16.5f, 0}, {-0.48f, 20.5f, 0}};
            int iSlips = 0, iClose = 0, iDeep45 = 0, iOutside = 0, iLeg = 0, iBehindLeg = 0;
            for (size_t i = 0; i < as.size(); ++i) {
                const S_DemoPlace& p = as[i];
                // ReadDemoField pushes back whatever is neither slip nor close, so an unexpected
                // stance would be moved as an outfielder.
                EXPECT_TRUE(p.iAnim == ANIM_SLIP01 || p.iAnim == ANIM_CLOSE01 || p.iAnim == ANIM_BASIC04B) << sWhat;
                const RwV3d v = {p.x, 0.0f, p.z};
                EXPECT_EQ(BoundaryIsInside(&v, -2.0f), 1) << sWhat << " fielder " << i;
                // Fails just when both limits are met, which keeps men off a strip 3 m wide and
                // 20.12 m long about the origin: the pitch.
                EXPECT_FALSE(std::fabs(p.x) < 1.5f && std::fabs(p.z) <= 10.06f) << sWhat << " fielder " << i;
                for (size_t j = i + 1; j < as.size(); ++j)
                    EXPECT_GE(std::hypot(p.x - as[j].x, p.z - as[j].z), 2.0f) << sWhat << " " << i << "-" << j;
                for (const S_DemoPlace& k : asKeeper)
                    EXPECT_GE(std::hypot(p.x - k.x, p.z - k.z), 2.0f) << sWhat << " keeper " << i;
                if (p.iAnim == ANIM_SLIP01) {
                    ++iSlips;
                    EXPECT_GE(p.x, 0.5f) << sWhat;
                    EXPECT_LE(p.x, 12.0f) << sWhat;
                    EXPECT_GE(p.z, c.bSpin ? 10.5f : 12.0f) << sWhat;
                    EXPECT_LE(p.z, c.bSpin ? 15.0f : 23.0f) << sWhat;
                }
                iClose += p.iAnim == ANIM_CLOSE01;
                iDeep45 += std::hypot(p.x, p.z) > 45.0f;
                // 27.43 m is 30 yards, measured from the middle of the pitch.
                iOutside += std::hypot(p.x, p.z) > 27.43f;
                iLeg += p.x < 0.0f;
                iBehindLeg += p.x < 0.0f && p.z > 9.0f;
            }
            EXPECT_LE(iBehindLeg, 2) << sWhat;
            const std::string sName = pszName;
            if (c.bOdi) {
                EXPECT_LE(iLeg, 5) << sWhat;
                // rfind with position 0 is a prefix test, so open1 to open5 allow two men outside
                // the circle and the other one-day names five.
                EXPECT_LE(iOutside, sName.rfind("open", 0) == 0 ? 2 : 5) << sWhat;
            } else if (sName.rfind("attack", 0) == 0 || sName.rfind("aggressive", 0) == 0) {
                if (c.bSpin)
                    EXPECT_GE(iClose, 1) << sWhat;
                else
                    EXPECT_GE(iSlips, 2) << sWhat;
            } else if (sName.rfind("defend", 0) == 0 || sName.rfind("retreat", 0) == 0) {
                EXPECT_GE(iDeep45, 4) << sWhat;
            }
            // The numbered variants of one kind differ.
            const std::string sKind = sName.substr(0, sName.size() - 1);
            // Variants of a kind follow one another in a block, so a change of kind, say normal5
            // to defend1, means the earlier fields are no longer needed.
            if (sKind != sLastKind)
                asKind.clear();
            sLastKind = sKind;
            for (const auto& rOther : asKind) {
                bool bSame = true;
                // Compares slot by slot: two fields count as the same when all nine men agree
                // within 1 cm, but not if two men have merely swapped slots.
                for (size_t i = 0; i < as.size(); ++i)
                    bSame = bSame && std::fabs(as[i].x - rOther[i].x) < 0.01f && std::fabs(as[i].z - rOther[i].z) < 0.01f;
                EXPECT_FALSE(bSame) << sWhat;
            }
            asKind.push_back(as);
        }
    }
    EXPECT_EQ(iFiles, 105);
}
