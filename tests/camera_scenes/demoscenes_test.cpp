// Every demo scene file of the pack, read through the scene reader as a match loads it:
// one scene of block 9999 with its shots, names that resolve exactly to files in the pack,
// casts that end each queue on a repeating or holding item, the camera starts the match's
// cues hang on, and the lengths the scenes' kinds call for. (The batsmen's bats are checked
// on the loaded animations, in sceneanims_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/camera/camera.h"
#include "lib/camera/scenetable.h"
#include "lib/scene/scene.h"
#include "lib/system/pack/pack.h"
#include "lib/system/textfile/textfile.h"
#include "tests/support/fuzz_engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_paths.h"

namespace {

// The animation of the registry's table whose file name is the token, case and all; -1.
int ExactAnimation(const char* pszToken)
{
    for (int i = 0; i < ANIM_COUNT; ++i)
        if (std::string(AnimationFileGet(i)->pszStem) + ".anm" == pszToken)
            return i;
    return -1;
}

std::string AnimationPackPath(int iAnim)
{
    const S_AnimationFile* ps = AnimationFileGet(iAnim);
    if (ps->iGroup == 0)
        return std::string(PACK_DATA_ROOT) + "\\MCapCric\\players\\" + ps->pszStem + ".anm";
    return std::string(PACK_DATA_ROOT) + "\\MCapCric\\" + AnimationGroupName(ps->iGroup) + "\\Anm\\" + ps->pszStem + ".anm";
}

// The tokens of a scene file as the tokenizer gives them.
std::vector<std::string> Tokens(const char* pszPath)
{
    std::vector<std::string> as;
    S_TextFile sFile = {};
    if (TextFileOpen(&sFile, pszPath) != 0)
        return as;
    char szToken[kTextTokenBytes];
    while (TextFileGetToken(szToken, &sFile) != TEXT_TOKEN_END)
        as.emplace_back(szToken);
    TextFileClose(&sFile);
    return as;
}

bool Between(float f, float fLow, float fHigh) { return f >= fLow && f <= fHigh; }

}  // namespace

TEST(DemoSceneFiles, EverySceneOfTheTableReadsWhole)
{
    ASSERT_TRUE(FuzzEngineStarted());
    const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
    ASSERT_EQ(hpf_install(sPack.c_str()), 1) << "the demo pack " << sPack << " cannot be installed";
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    sLog.Take();
    std::vector<int> aiUsed(ANIM_COUNT, 0);
    for (int iId = 2; iId < kCutSceneTableEntries; ++iId) {
        char szPath[256];
        ASSERT_EQ(CutSceneBuildPath(szPath, sizeof(szPath), iId), 1) << iId;
        const std::string sWhat = std::to_string(iId) + " " + kasCutSceneTable[iId].pszFile;
        ASSERT_EQ(hpf_exists(szPath), 1) << sWhat;
        const std::vector<std::string> asTokens = Tokens(szPath);
        ASSERT_FALSE(asTokens.empty()) << sWhat;
        EXPECT_EQ(asTokens.back(), "END") << sWhat;
        int iPlayerWords = 0;
        for (const std::string& s : asTokens) {
            iPlayerWords += s == "Player";
            if (s.size() > 4 && s.compare(s.size() - 4, 4, ".anm") == 0)
                EXPECT_GE(ExactAnimation(s.c_str()), 0) << sWhat << ": " << s;
        }

        CutSceneReadFile(szPath);
        const S_CutSceneList* psList = CutSceneGetList();
        ASSERT_EQ(psList->iCount, 1) << sWhat;
        ASSERT_EQ(psList->aiIds[0], kCutSceneBlockId) << sWhat;
        const S_CutSceneCameras* psCameras = CutSceneFindCameras(nullptr, kCutSceneBlockId);
        const S_CutSceneCast* psCast = CutSceneFindCast(nullptr, kCutSceneBlockId);
        ASSERT_TRUE(psCameras != nullptr && psCast != nullptr) << sWhat;
        ASSERT_TRUE(psCameras->numCamera >= 1 && psCameras->numCamera <= CUTSCENE_MAX_CAMERAS) << sWhat;
        EXPECT_EQ(psCameras->afStartTimes[0], 0.0f) << sWhat;
        for (int c = 1; c < psCameras->numCamera; ++c)
            EXPECT_GT(psCameras->afStartTimes[c], psCameras->afStartTimes[c - 1]) << sWhat;

        int iPlayers = 0;
        for (int iSlot = 0; iSlot < kCutScenePlayers; ++iSlot) {
            const S_CutScenePlayer& p = psCast->asPlayers[iSlot];
            if (p.NumAnim == 0)
                continue;
            ++iPlayers;
            ASSERT_LE(p.NumAnim, CUTSCENE_MAX_ANIMS) << sWhat;
            for (int a = 0; a < p.NumAnim; ++a) {
                const int iAnim = p.asAnims[a].iAnim;
                ASSERT_TRUE(iAnim >= 0 && iAnim < ANIM_COUNT) << sWhat << " slot " << iSlot;
                ++aiUsed[iAnim];
            }
            EXPECT_NE(p.asAnims[p.NumAnim - 1].iFlags & (AC_CYCLE | AC_PAUSE | AC_LOOP), 0) << sWhat << " slot " << iSlot;
            // Placed on the ground of the field (engine units, inside 75 m of the middle).
            EXPECT_LT(p.StartX * p.StartX + p.StartZ * p.StartZ, 8.4f * 8.4f) << sWhat << " slot " << iSlot;
        }
        // Every block named a slot of its own: none dropped, none replaced.
        EXPECT_EQ(iPlayers, iPlayerWords) << sWhat;

        // The lengths the kinds call for; the menu scene has none (the game plays it on).
        const std::string sFolder = kasCutSceneTable[iId].pszFolder;
        if (iId == 17) {
            EXPECT_EQ(psCast->bHasDuration, 0) << sWhat;
            EXPECT_EQ(iPlayers, 0) << sWhat;
        } else {
            EXPECT_EQ(psCast->bHasDuration, 1) << sWhat;
        }
        if (sFolder == "Umpire")
            EXPECT_TRUE(Between(psCast->fDuration, 3.0f, 5.0f)) << sWhat;
        if ((iId >= 20 && iId <= 27) || (iId >= 78 && iId <= 101))
            EXPECT_TRUE(Between(psCast->fDuration, 12.0f, 20.0f)) << sWhat;
        if (sFolder == "Fillers") {
            EXPECT_TRUE(Between(psCast->fDuration, 1.0f, 2.0f)) << sWhat;
            EXPECT_EQ(iPlayers, 0) << sWhat;
        }
        // The match's cues at camera starts: camera 1 of the umpires' walk and the walk-ins,
        // cameras 2 and 4 of the scene before the first ball.
        if (iId == 19 || (iId >= 94 && iId <= 101))
            EXPECT_GE(psCameras->numCamera, 2) << sWhat;
        if (iId >= 28 && iId <= 31)
            EXPECT_GE(psCameras->numCamera, 5) << sWhat;
        // Walks begin inside the scene's length.
        for (const S_CutScenePlayer& p : psCast->asPlayers)
            if (p.NumAnim > 0 && psCast->bHasDuration)
                EXPECT_LT(p.fStartTime, psCast->fDuration) << sWhat;
    }
    CutSceneFreeList();
    // The reader had nothing to say: no cut lists, no dropped blocks, no stray words.
    for (const std::string& s : sLog.Take())
        EXPECT_EQ(s.find("(CutSceneReadFile)"), std::string::npos) << s;

    // The file of every animation the scenes play is in the pack.
    int iInPack = 0;
    for (int i = 0; i < ANIM_COUNT; ++i) {
        if (aiUsed[i] == 0)
            continue;
        EXPECT_EQ(hpf_exists(AnimationPackPath(i).c_str()), 1) << AnimationPackPath(i) << " is not in the pack";
        ++iInPack;
    }
    EXPECT_GT(iInPack, 0);
    RecordProperty("scene_animations_in_pack", iInPack);
}

// The scene of the left-handed striker is the right-handed one in the mirror, but for the
// bowler, who keeps his side of the stumps (over or round the wicket).
TEST(DemoSceneFiles, LeftHandedScenesMirrorTheirRightHandedFellows)
{
    ASSERT_TRUE(FuzzEngineStarted());
    const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
    ASSERT_EQ(hpf_install(sPack.c_str()), 1);
    const int aiPairs[][2] = {{5, 7}, {9, 10}, {28, 29}, {30, 31}, {53, 56}};
    for (const auto& r : aiPairs) {
        S_CutSceneCast asCast[2];
        for (int k = 0; k < 2; ++k) {
            char szPath[256];
            ASSERT_EQ(CutSceneBuildPath(szPath, sizeof(szPath), r[k]), 1);
            CutSceneReadFile(szPath);
            ASSERT_NE(CutSceneFindCast(nullptr, kCutSceneBlockId), nullptr) << r[k];
            asCast[k] = *CutSceneFindCast(nullptr, kCutSceneBlockId);
        }
        for (int iSlot = 0; iSlot < kCutScenePlayers; ++iSlot) {
            const S_CutScenePlayer &a = asCast[0].asPlayers[iSlot], &b = asCast[1].asPlayers[iSlot];
            ASSERT_EQ(a.NumAnim, b.NumAnim) << r[0] << " slot " << iSlot;
            if (a.NumAnim == 0)
                continue;
            EXPECT_NEAR(a.StartZ, b.StartZ, 1e-4f) << r[0] << " slot " << iSlot;
            if (iSlot == 2) {
                EXPECT_NEAR(a.StartX, b.StartX, 1e-4f) << r[0];
                EXPECT_EQ(b.asAnims[0].iFlags & ASS_MIRROR, 0) << r[1];
                continue;
            }
            EXPECT_NEAR(a.StartX, -b.StartX, 1e-4f) << r[0] << " slot " << iSlot;
            float fTurn = a.asAnims[0].fAngle + b.asAnims[0].fAngle;
            fTurn = fTurn > 180.0f ? fTurn - 360.0f : (fTurn <= -180.0f ? fTurn + 360.0f : fTurn);
            EXPECT_NEAR(std::fabs(fTurn), 180.0f, 0.11f) << r[0] << " slot " << iSlot;
            EXPECT_EQ(a.asAnims[0].iFlags & ASS_MIRROR, 0) << r[0];
            EXPECT_EQ(b.asAnims[0].iFlags & ASS_MIRROR, ASS_MIRROR) << r[1];
        }
    }
    CutSceneFreeList();
}
