// Option files of a damaged install: the demo pack's own camera, scene, field-setting, bone
// and bat-held files emptied or filled with junk, and a shot file cut short. Each reader
// takes what it can (nothing) and says so in one log line that names the file; none is
// dropped without a word.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lib/batsman/batsman.h"
#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/scene/bones/bones.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "tests/support/damaged_pack.h"
#include "tests/support/fuzz_engine.h"
#include "tests/support/log_capture.h"
#include "tools/packbuild/packwrite.h"

namespace {

// One reader of option files and a demo member it reads (its key under the data root).
struct S_OptionReader {
    const char* pszWhat;
    const char* pszKey;
    std::function<void(const std::string& sPath)> fnRead;
};

S_GameEngine* EngineRecord()
{
    static S_GameEngine s_sEngine;
    return &s_sEngine;
}

std::vector<S_OptionReader> OptionReaders()
{
    return {
        {"camera", "\\Camera\\cricketcam.opt",
         [](const std::string& sPath) {
             S_CameraList sList = {};
             CameraLoadOptions(&sList, sPath.c_str());
             CameraFreeOptions(&sList);
         }},
        {"scene", "\\Scenes\\Fillers\\fill_01.opt",
         [](const std::string& sPath) {
             std::vector<char> acPath(sPath.begin(), sPath.end());
             acPath.push_back('\0');
             CutSceneReadFile(acPath.data());
             CutSceneFreeList();
         }},
        {"field setting in play", "\\Fielding\\FastOdi\\normal1.opt",
         [](const std::string& sPath) {
             std::vector<char> acPath(sPath.begin(), sPath.end());
             acPath.push_back('\0');
             float afX[kEnginePlayerSlots] = {}, afZ[kEnginePlayerSlots] = {};
             int32_t aiAnims[kEnginePlayerSlots] = {};
             CutSceneReadStartPositions(acPath.data(), afX, afZ, aiAnims);
         }},
        {"field setting in the editor", "\\Fielding\\FastOdi\\defend1.opt",
         [](const std::string&) { FieldEditorReadFile("FastOdi\\defend1.opt"); }},
        {"bones", "\\Players\\Models\\bones.txt",
         [](const std::string&) {
             BoneSizesReset();
             LoadBoneSizes();
         }},
        {"bat held", "\\BatHeld\\BatHeld.opt",
         [](const std::string& sPath) {
             LoadBatHeldKeys(EngineRecord(), sPath.c_str());
             UnloadBatHeldKeys(EngineRecord());
         }},
    };
}

// Bytes that are no text any reader knows: the same junk every run.
std::vector<uint8_t> Junk(size_t uSize)
{
    std::vector<uint8_t> auc(uSize);
    uint32_t u = 0x2545f491u;
    for (uint8_t& uc : auc) {
        u = u * 1664525u + 1013904223u;
        uc = static_cast<uint8_t>(u >> 24);
    }
    return auc;
}

class DamagedOptionFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FuzzEngineStarted()); }
    void TearDown() override { hpf_shutdown(); }

    // Installs a pack of this test's own holding only the demo member, changed by fnDamage.
    void InstallDamaged(const std::string& sKey, const std::function<void(std::vector<uint8_t>*)>& fnDamage)
    {
        std::vector<uint8_t> aucData = damaged_pack::DemoMember(sKey);
        ASSERT_FALSE(aucData.empty()) << "the demo pack has no " << sKey;
        fnDamage(&aucData);
        const std::string sPack = (std::filesystem::current_path() / ("damaged-" + std::to_string(getpid()) + ".gob")).string();
        std::string sError;
        ASSERT_TRUE(PackWriteMembers({{sKey, aucData}}, sPack, &sError)) << sError;
        ASSERT_EQ(hpf_install(sPack.c_str()), 1);
        std::filesystem::remove(sPack);  // the pack stays open
    }
    // Of the lines the read logged, exactly one names the file.
    static void ExpectOneLineNaming(LogCapture* psLog, const std::string& sKey, const std::string& sWhat)
    {
        int iNaming = 0;
        std::string sAll;
        for (const std::string& sLine : psLog->Take()) {
            iNaming += sLine.find(sKey) != std::string::npos ? 1 : 0;
            sAll += sLine;
        }
        EXPECT_EQ(iNaming, 1) << sWhat << ":\n" << sAll;
    }
};

}  // namespace

TEST_F(DamagedOptionFiles, AnEmptyOrJunkFileIsNamedInOneLine)
{
    const struct {
        const char* pszDamage;
        std::function<void(std::vector<uint8_t>*)> fnDamage;
    } kDamages[] = {
        {"empty", [](std::vector<uint8_t>* pauc) { pauc->clear(); }},
        {"junk", [](std::vector<uint8_t>* pauc) { *pauc = Junk(pauc->size()); }},
    };
    for (const S_OptionReader& sReader : OptionReaders()) {
        for (const auto& sDamage : kDamages) {
            const std::string sWhat = std::string(sReader.pszWhat) + ", " + sDamage.pszDamage;
            InstallDamaged(sReader.pszKey, sDamage.fnDamage);
            LogCapture sLog;
            ASSERT_TRUE(sLog.Listening());
            sReader.fnRead(std::string(PACK_DATA_ROOT) + sReader.pszKey);
            ExpectOneLineNaming(&sLog, sReader.pszKey, sWhat);
        }
    }
}

// A shot file cut short keeps the keys before the cut and loses the key frames after it: the
// stroke would launch nothing, and the reader says which file fell short.
TEST_F(DamagedOptionFiles, AShotFileCutShortIsNamedInOneLine)
{
    const char* const pszKey = "\\Saf\\shot03.saf";
    const size_t uWhole = damaged_pack::DemoMember(pszKey).size();
    ASSERT_GT(uWhole, 100u);
    for (const size_t uKept : {uWhole / 2, uWhole / 4, uWhole - 20}) {
        InstallDamaged(pszKey, [uKept](std::vector<uint8_t>* pauc) { pauc->resize(uKept); });
        LogCapture sLog;
        S_SafShot sShot = {};
        EXPECT_EQ(BatsmanLoadSafFile(&sShot, (std::string(PACK_DATA_ROOT) + pszKey).c_str()), 0);
        ExpectOneLineNaming(&sLog, pszKey, "cut to " + std::to_string(uKept) + " bytes");
    }
    // The whole file reads without a word.
    InstallDamaged(pszKey, [](std::vector<uint8_t>*) {});
    LogCapture sLog;
    S_SafShot sShot = {};
    EXPECT_EQ(BatsmanLoadSafFile(&sShot, (std::string(PACK_DATA_ROOT) + pszKey).c_str()), 0);
    EXPECT_TRUE(sLog.Take().empty());
    EXPECT_EQ(sShot.asKey[1][4].iFrame, 20);  // the last key frame of the six-hit block
}
