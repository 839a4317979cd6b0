// Loading the batting configuration from a pack, the record selectors, and the demo
// tuning and shot files as the game ships them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/batsman/batsman.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "tests/batsman/standins.h"
#include "tests/support/log_capture.h"
#include "tools/packbuild/packwrite.h"
#include "tests/support/test_paths.h"

namespace {

std::string DataPath(const char* pszRelative)
{
    return std::string(PACK_DATA_ROOT) + pszRelative;
}

S_PackMember Member(const char* pszKey, const std::string& sText)
{
    return S_PackMember{pszKey, std::vector<uint8_t>(sText.begin(), sText.end())};
}

}  // namespace

TEST(BattingSelectors, RecordsByOversAndDifficulty)
{
    const struct {
        int iOvers;
        int iDifficulty;
        int iDifficultyIndex;
        int iOneDayIndex;
    } kCases[] = {
        {-1, 2, 5, 3},  // a hard test match
        {-1, 1, 4, 3}, {-1, 0, 3, 3}, {-1, 7, 3, 3},
        {50, 0, 0, 3},  // a 50-over match uses oneday50
        {50, 2, 2, 3}, {10, 1, 1, 0}, {20, 2, 2, 1}, {45, 0, 0, 2},
        {40, 1, 1, 3},  // any other limit: the last one-day record
        {0, 0, 0, 3},
    };
    for (const auto& c : kCases) {
        ResetWorld();
        World().iOversLimit = c.iOvers;
        World().iDifficulty = c.iDifficulty;
        EXPECT_EQ(BatsmanGetDifficultyIndex(), c.iDifficultyIndex) << c.iOvers << "/" << c.iDifficulty;
        EXPECT_EQ(BatsmanGetOneDayConfigIndex(), c.iOneDayIndex) << c.iOvers;
        EXPECT_EQ(BatsmanCurrentDifficulty(), BatsmanGetDifficultyConfig(c.iDifficultyIndex));
    }
    EXPECT_EQ(BatsmanGetDifficultyConfig(6), nullptr);
    EXPECT_EQ(BatsmanGetOneDayConfig(-1), nullptr);
    EXPECT_EQ(BatsmanGetSafShot(kSafFileCount), nullptr);
    EXPECT_EQ(BatsmanGetSafName(kSafFileCount), nullptr);
    EXPECT_STREQ(BatsmanGetSafName(0), "batpad");
    EXPECT_STREQ(BatsmanGetSafName(82), "Shot35");
    EXPECT_FLOAT_EQ(BatsmanSafPowerScale(), 0.5f);
}

TEST(BattingSelectors, TrajectoryLimitBySide)
{
    ResetWorld();
    World().iOversLimit = -1;
    World().iDifficulty = 1;
    BatsmanGetDifficultyConfig(4)->fMaxTrajAdjust = 0.3f;
    S_Game* psGame = theGame();
    psGame->apControllerPads[CONTROLLER_STRIKER] = nullptr;
    EXPECT_FLOAT_EQ(BatsmanGetTrajectoryLimit(), 0.5f);
    psGame->apControllerPads[CONTROLLER_STRIKER] = reinterpret_cast<S_Pad*>(&World());
    EXPECT_FLOAT_EQ(BatsmanGetTrajectoryLimit(), 0.3f);
    psGame->apControllerPads[CONTROLLER_STRIKER] = nullptr;
    BatsmanGetDifficultyConfig(4)->fMaxTrajAdjust = 0.0f;
}

class BattingPack : public ::testing::Test {
protected:
    void TearDown() override { hpf_shutdown(); }
    void Install(std::vector<S_PackMember> asMembers)
    {
        std::string sError;
        ASSERT_TRUE(PackWriteMembers(asMembers, "batting.gob", &sError)) << sError;
        ASSERT_EQ(hpf_install("batting.gob"), 1);
    }
};

TEST_F(BattingPack, LoadersFillRecordsAndKeepThemWhenAFileIsMissing)
{
    Install({Member("\\configs\\l_easy.cfg", "BatWindowSize 2.5\n"),
             Member("\\configs\\oneday20.cfg", "RunRate 0 9\nDef 65536 Mod 0 Agg 0 Six 0\n"),
             Member("\\configs\\field_physics.cfg", "Condition 0 Hardness 0.6\n"),
             Member("\\Saf\\shot01.saf", "Type D Reward 32768\n")});
    S_DifficultyConfig sDifficulty = {};
    EXPECT_EQ(BatsmanLoadDifficultyConfig(&sDifficulty, DataPath("\\configs\\l_easy.cfg").c_str()), 0);
    EXPECT_FLOAT_EQ(sDifficulty.fBatWindowSize, 2.5f);
    S_OneDayConfig sOneDay = {};
    EXPECT_EQ(BatsmanLoadOneDayConfig(&sOneDay, DataPath("\\configs\\oneday20.cfg").c_str()), 0);
    EXPECT_EQ(sOneDay.aiRunRate[0], 9);
    EXPECT_FLOAT_EQ(sOneDay.asRows[0].fDef, 1.0f);
    S_FieldPhysics asRows[kFieldPhysicsRows] = {};
    EXPECT_EQ(BatsmanLoadFieldPhysicsConfig(asRows, DataPath("\\configs\\field_physics.cfg").c_str()), 0);
    EXPECT_FLOAT_EQ(asRows[0].fHardness, 0.6f);
    S_SafShot sShot = {};
    sShot.iType = 2;
    EXPECT_EQ(BatsmanLoadSafFile(&sShot, DataPath("\\Saf\\shot01.saf").c_str()), 0);
    EXPECT_EQ(sShot.iType, 0);
    EXPECT_FLOAT_EQ(sShot.fReward, 0.5f);

    // A missing file: -1 and the record as it was.
    sDifficulty.fSlow = 4.0f;
    EXPECT_EQ(BatsmanLoadDifficultyConfig(&sDifficulty, DataPath("\\configs\\u_hard.cfg").c_str()), -1);
    EXPECT_FLOAT_EQ(sDifficulty.fSlow, 4.0f);
    EXPECT_FLOAT_EQ(sDifficulty.fBatWindowSize, 2.5f);
    EXPECT_EQ(BatsmanLoadSafFile(&sShot, DataPath("\\Saf\\nothere.saf").c_str()), -1);
    EXPECT_FLOAT_EQ(sShot.fReward, 0.5f);

    // All 83 from a pack holding only one: the last file's result, the one that loaded kept.
    EXPECT_EQ(BatsmanLoadSafFiles(), -1);
    EXPECT_FLOAT_EQ(BatsmanGetSafShot(16)->fReward, 0.5f);
}

TEST_F(BattingPack, OpenAndCloseKeepTheRecordConsistent)
{
    Install({Member("\\configs\\empty.cfg", "")});
    S_CfgFile sFile = {};
    EXPECT_EQ(CfgFileOpen(&sFile, DataPath("\\configs\\empty.cfg").c_str()), 0);
    EXPECT_EQ(sFile.uSize, 0u);
    EXPECT_EQ(CfgFileClose(&sFile), 0);
    EXPECT_EQ(sFile.pData, nullptr);
    EXPECT_EQ(CfgFileClose(&sFile), -1);
    EXPECT_EQ(CfgFileOpen(&sFile, DataPath("\\configs\\none.cfg").c_str()), -1);
    EXPECT_EQ(sFile.pData, nullptr);
    EXPECT_EQ(CfgFileOpen(&sFile, nullptr), -1);
}

// ---------------------------------------------------------------------------------------
// The demo data as it goes into the game's pack.

class DemoBattingData : public BattingPack {
protected:
    void SetUp() override
    {
        const char* pszSource = TestSourceDir();
        std::vector<S_PackMember> asMembers;
        std::string sError;
        ASSERT_TRUE(PackCollectFolder(std::string(pszSource) + "/data/pack", &asMembers, &sError))
            << sError;
        // The shot files are written by the data generator from the strokes they serve.
        std::vector<S_PackMember> asShots;
        ASSERT_TRUE(PackCollectFolder(std::string(TestBuildDir()) + "/packroot/Saf", &asShots, &sError))
            << sError;
        ASSERT_EQ(asShots.size(), static_cast<size_t>(kSafFileCount));
        for (S_PackMember& sMember : asShots) {
            sMember.sKey = "\\Saf" + sMember.sKey;
            asMembers.push_back(std::move(sMember));
        }
        Install(asMembers);
    }
};

TEST_F(DemoBattingData, EveryFileLoadsWithoutALogLine)
{
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    const char* const apszOneDay[] = {"oneday10", "oneday20", "oneday45", "oneday50"};
    const char* const apszDifficulty[] = {"l_easy", "l_normal", "l_hard", "u_easy", "u_normal", "u_hard"};
    for (int i = 0; i < kOneDayConfigs; ++i) {
        std::string sPath = DataPath("\\configs\\") + apszOneDay[i] + ".cfg";
        EXPECT_EQ(BatsmanLoadOneDayConfig(BatsmanGetOneDayConfig(i), sPath.c_str()), 0) << sPath;
    }
    for (int i = 0; i < kDifficultyConfigs; ++i) {
        std::string sPath = DataPath("\\configs\\") + apszDifficulty[i] + ".cfg";
        EXPECT_EQ(BatsmanLoadDifficultyConfig(BatsmanGetDifficultyConfig(i), sPath.c_str()), 0) << sPath;
    }
    EXPECT_EQ(BatsmanLoadFieldPhysicsConfig(BallGetFieldPhysics(),
                                            DataPath("\\configs\\field_physics.cfg").c_str()), 0);
    for (int i = 0; i < kSafFileCount; ++i) {
        std::string sPath = DataPath("\\Saf\\") + BatsmanGetSafName(i) + ".saf";
        EXPECT_EQ(BatsmanLoadSafFile(BatsmanGetSafShot(i), sPath.c_str()), 0) << sPath;
    }
    EXPECT_EQ(BatsmanLoadSafFiles(), 0);
    std::vector<std::string> asLines = sLog.Take();
    for (const std::string& s : asLines)
        ADD_FAILURE() << s;
}

TEST_F(DemoBattingData, TuningPlaysLikeCricket)
{
    const char* const apszFiles[kDifficultyConfigs] = {"l_easy", "l_normal", "l_hard",
                                                       "u_easy", "u_normal", "u_hard"};
    for (int i = 0; i < kDifficultyConfigs; ++i) {
        std::string sPath = DataPath("\\configs\\") + apszFiles[i] + ".cfg";
        ASSERT_EQ(BatsmanLoadDifficultyConfig(BatsmanGetDifficultyConfig(i), sPath.c_str()), 0);
    }
    for (int iBase : {0, 3}) {
        const S_DifficultyConfig* psEasy = BatsmanGetDifficultyConfig(iBase);
        const S_DifficultyConfig* psNormal = BatsmanGetDifficultyConfig(iBase + 1);
        const S_DifficultyConfig* psHard = BatsmanGetDifficultyConfig(iBase + 2);
        // The timing windows narrow with difficulty and stay ordered within a record.
        EXPECT_GT(psEasy->fBatWindowIdealSize, psNormal->fBatWindowIdealSize);
        EXPECT_GT(psNormal->fBatWindowIdealSize, psHard->fBatWindowIdealSize);
        EXPECT_GT(psEasy->fBatWindowSize, psHard->fBatWindowSize);
        EXPECT_GT(psEasy->fMaxPosAdjust, psHard->fMaxPosAdjust);
        EXPECT_GT(psEasy->fMaxTrajAdjust, psHard->fMaxTrajAdjust);
        for (const S_DifficultyConfig* ps : {psEasy, psNormal, psHard}) {
            EXPECT_GT(ps->fBatWindowSize, ps->fBatWindowIdealSize);
            // The ideal moment is when a good-length ball pitches, and a batsman who has not
            // chosen by the time the ball is at his crease is too late.
            EXPECT_GT(ps->fBatWindowCentre, 3.0f);
            EXPECT_LT(ps->fBatWindowCentre, 6.0f);
            EXPECT_LT(ps->fBatWindowCentre + ps->fBatWindowSize / 2.0f, 8.84f);
            // The computer's stroke weights make 100.
            float fSum = ps->fCpuRandom + ps->fCpuContactVert + ps->fCpuContactHorz +
                         ps->fCpuBallStump + ps->fCpuBallBatsman + ps->fCpuBallLength +
                         ps->fCpuRequest * ps->fCpuBatsmanType + ps->fCpuRequest * ps->fCpuReward;
            EXPECT_NEAR(fSum, 100.0f, 1.0f);
            EXPECT_GT(ps->fCpuBatsmanType2, 0.03f);  // a bat is wider than the ball
            EXPECT_LT(ps->fCpuBatsmanType2, 0.2f);
            EXPECT_LE(ps->fTargetSizeMin, ps->fTargetSizeMax);
        }
    }
}

// Each limited-overs row is drawn as one number against the cumulative Def and Mod; Agg is the
// rest. A hand-tuned row whose Mod fell below its Def, or whose Agg no longer made up the rest,
// would silently drop the moderate stroke or misstate the attack.
TEST_F(DemoBattingData, OneDayIntentionsAreCumulativeChances)
{
    const char* const apszOneDay[kOneDayConfigs] = {"oneday10", "oneday20", "oneday45", "oneday50"};
    for (int i = 0; i < kOneDayConfigs; ++i) {
        std::string sPath = DataPath("\\configs\\") + apszOneDay[i] + ".cfg";
        S_OneDayConfig* psRecord = BatsmanGetOneDayConfig(i);
        ASSERT_EQ(BatsmanLoadOneDayConfig(psRecord, sPath.c_str()), 0) << sPath;
        for (int iRow = 0; iRow < kOneDayRows; ++iRow) {
            const S_OneDayRow& sRow = psRecord->asRows[iRow];
            EXPECT_GE(sRow.fDef, 0.0f) << apszOneDay[i] << " row " << iRow;
            EXPECT_LE(sRow.fDef, sRow.fMod) << apszOneDay[i] << " row " << iRow;
            EXPECT_LE(sRow.fMod, 1.0f) << apszOneDay[i] << " row " << iRow;
            EXPECT_NEAR(sRow.fMod + sRow.fAgg, 1.0f, 1.0e-4f) << apszOneDay[i] << " row " << iRow;
            EXPECT_GE(sRow.fSix, 0.0f) << apszOneDay[i] << " row " << iRow;
            EXPECT_LE(sRow.fSix, 1.0f) << apszOneDay[i] << " row " << iRow;
        }
    }
}

TEST_F(DemoBattingData, EveryShotRowHasALegalFile)
{
    ASSERT_EQ(BatsmanLoadSafFiles(), 0);
    for (int iRow = 0; iRow < kShotTableRows; ++iRow) {
        const S_BatsmanShot* ps = BatsmanShotGetRow(iRow);
        const S_SafShot* psSaf = BatsmanShotGetSaf(ps);
        ASSERT_NE(psSaf, nullptr) << iRow;
        // The file suits every kind of bowling the row answers.
        int iWanted = 0;
        if (ps->uFlags & (SHOT_FLAG_FAST | SHOT_FLAG_MEDIUM))
            iWanted |= 1;
        if (ps->uFlags & SHOT_FLAG_SPIN)
            iWanted |= 2 | 4;
        if (ps->uFlags & SHOT_FLAG_SWING)
            iWanted |= 8;
        EXPECT_EQ(psSaf->iBowlerTypes & iWanted, iWanted) << iRow;
        EXPECT_GE(psSaf->iBallStumps, 0) << iRow;
        EXPECT_LE(psSaf->iBallStumps, 3) << iRow;
        EXPECT_GE(psSaf->iBallBatsman, 0) << iRow;
        EXPECT_LE(psSaf->iBallBatsman, 3) << iRow;
        EXPECT_GE(psSaf->iBallLength, 0) << iRow;
        EXPECT_LE(psSaf->iBallLength, 5) << iRow;
        // An air stroke the computer may choose must not be a defensive file.
        if ((ps->uFlags & SHOT_FLAG_AIR) && !(ps->uFlags & SHOT_FLAG_GROUND) && !BatsmanShotIsLeave(ps)) {
            EXPECT_NE(psSaf->iType, SAF_TYPE_DEFENSIVE) << iRow;
        }
        // Every key frame of both blocks is written, ground strokes keep low, lofted ones rise.
        for (int iBlock = 0; iBlock < SAF_BLOCKS; ++iBlock) {
            for (int k = 0; k < kSafKeyFrames; ++k) {
                const S_SafKeyFrame& key = psSaf->asKey[iBlock][k];
                EXPECT_GT(key.iFrame, 0) << iRow << " block " << iBlock << " key " << k;
                EXPECT_GE(key.fPower, 0.0f) << iRow;
                EXPECT_LE(key.fPower + key.fPowerArea, 45.0f) << iRow;
                if (iBlock == SAF_BLOCK_6HIT && !BatsmanShotIsLeave(ps) && ps->uClass != 4 &&
                    ps->uClass != 8) {
                    EXPECT_GT(key.fElevation, 10.0f) << iRow;
                }
                if (iBlock == SAF_BLOCK_NORMAL) {
                    EXPECT_LT(key.fElevation, 20.0f) << iRow;
                }
            }
        }
        if (ps->iEdgeSaf != kSafNone) {
            EXPECT_NE(BatsmanGetSafShot(ps->iEdgeSaf)->asKey[0][2].iFrame, 0) << iRow;
        }
    }
}

TEST_F(DemoBattingData, StrokesGoWhereTheirNamesSay)
{
    ASSERT_EQ(BatsmanLoadSafFiles(), 0);
    // The ideal key frame's direction: 0 is straight back past the bowler, negative the off
    // side, positive the leg side, +-180 behind the wicket.
    const struct {
        const char* pszFile;
        float fLow;
        float fHigh;
        int iBlock;
    } kCases[] = {
        {"Shot15", -15.0f, 15.0f, SAF_BLOCK_NORMAL},   // straight drive
        {"Shot12", -75.0f, -30.0f, SAF_BLOCK_NORMAL},  // cover drive
        {"Shot08a", -110.0f, -75.0f, SAF_BLOCK_NORMAL},  // square cut
        {"shot06a", -160.0f, -110.0f, SAF_BLOCK_NORMAL}, // late cut
        {"Shot25a", 100.0f, 160.0f, SAF_BLOCK_6HIT},   // hook, fine of square
        {"Shot21", 70.0f, 110.0f, SAF_BLOCK_NORMAL},   // pull
        {"Shot24", 80.0f, 130.0f, SAF_BLOCK_NORMAL},   // sweep
        {"Shot17a", 10.0f, 45.0f, SAF_BLOCK_NORMAL},   // on drive
        {"Shot22", 120.0f, 170.0f, SAF_BLOCK_NORMAL},  // leg glance
    };
    for (const auto& c : kCases) {
        const S_SafShot* psShot = nullptr;
        for (int i = 0; i < kSafFileCount; ++i)
            if (std::string(BatsmanGetSafName(i)) == c.pszFile)
                psShot = BatsmanGetSafShot(i);
        ASSERT_NE(psShot, nullptr) << c.pszFile;
        float fDirection = psShot->asKey[c.iBlock][2].fDirection;
        EXPECT_GE(fDirection, c.fLow) << c.pszFile;
        EXPECT_LE(fDirection, c.fHigh) << c.pszFile;
    }
}

// The computer scores a stroke by how its file fits the ball's length and line. A back-foot
// stroke across the line to a full ball, or a sweep to a ball on the stumps, misses it and
// leaves the pad in front: in one-day play, where the batsmen seldom block, such files had
// the computer out leg before about twice as often as real batsmen. No pull or hook file fits
// a full ball (a short ball on the stumps is theirs), and no sweep file takes the stumps
// weight of a straight ball.
TEST_F(DemoBattingData, CrossBatStrokesAreNotOfferedToTheStumps)
{
    ASSERT_EQ(BatsmanLoadSafFiles(), 0);
    // Length selectors that take a full ball: 2 full, 3 any, 4 good or full; line selectors
    // that take a ball on the stumps: 2 on them, 3 any.
    auto FitsFull = [](const S_SafShot* p) { return p->iBallLength >= 2 && p->iBallLength <= 4; };
    auto FitsStraight = [](const S_SafShot* p) { return p->iBallStumps == 2 || p->iBallStumps == 3; };
    const struct {
        uint32_t uClass;
        const char* pszStroke;
        bool bFitsFull;
        bool bFitsStraight;
    } kCases[] = {
        {0x10000, "pull", false, true},
        {0x100, "pull behind square", false, true},
        {0x400, "hook", false, true},
        {0x800, "sweep", true, false},
    };
    for (const auto& c : kCases) {
        int iRows = 0;
        for (int iRow = 0; iRow < kShotTableRows; ++iRow) {
            const S_BatsmanShot* ps = BatsmanShotGetRow(iRow);
            if (ps == nullptr || ps->uClass != c.uClass)
                continue;
            const S_SafShot* psSaf = BatsmanShotGetSaf(ps);
            ASSERT_NE(psSaf, nullptr) << iRow;
            ++iRows;
            if (!c.bFitsFull)
                EXPECT_FALSE(FitsFull(psSaf)) << c.pszStroke << ", row " << iRow;
            if (!c.bFitsStraight)
                EXPECT_FALSE(FitsStraight(psSaf)) << c.pszStroke << ", row " << iRow;
        }
        EXPECT_GT(iRows, 0) << c.pszStroke;
    }
}
