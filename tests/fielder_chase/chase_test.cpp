// The predicted path, what a fielder can reach, the running directions, the chase planned
// along the path and the chaser committed to his take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "engine/plugin/random/random.h"
#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/support/log_capture.h"

// The animation choice held to one take the test names, so that the commit's own rules show.
namespace {
int s_iChaseTestCatch = ANIM_CATCH06;
int s_iChaseTestDrop = -1;
int s_iChaseTestAnimCalls;
int s_iChaseTestAnimSlot;
}  // namespace

void FieldingChooseFieldAnims(int iSlot, int, int, float, float, float, float)
{
    ++s_iChaseTestAnimCalls;
    s_iChaseTestAnimSlot = iSlot;
    S_Field* f = g_psField;
    f->iStartAnim = -1;
    f->iRunAnim = -1;
    f->iRunLoops = 0;
    f->iCatchAnim = s_iChaseTestCatch;
    f->iDropAnim = s_iChaseTestDrop;
    f->iRecoverAnim = -1;
    f->iAnimFlags = 0;
}

namespace {

constexpr float kChaseSceneUnit = 0.111f;

class ChaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        psEngine = HarnessStartMatch(20);
        psGame = theGame();
        f = g_psField;
        ASSERT_NE(f, nullptr);
        BoundarySetRadii(63.99f, 65.93f);
        psGame->iZDir = 1;
        CRICKETMATCH* m = MatchGetRecord();
        m->m_ucDismissal = 0;
        m->m_ucNoBall = 0;
        m->m_ucBatTouched = 1;
        s_iChaseTestCatch = ANIM_CATCH06;
        s_iChaseTestDrop = -1;
        s_iChaseTestAnimCalls = 0;
        memset(asRecords, 0, sizeof(asRecords));
        for (int i = 0; i < 10; ++i)
            psGame->fielder[i].psPlayer = &asRecords[i];
        // Everybody far from the middle unless a test moves him.
        for (int iSlot = 0; iSlot <= FIELD_SLOT_UMPIRE; ++iSlot)
            Place(iSlot, iSlot % 2 == 0 ? 45.0f : -45.0f, 35.0f + static_cast<float>(iSlot));
    }
    void Place(int iSlot, float x, float z)
    {
        const RwV3d v = {x * kChaseSceneUnit, 0.0f, z * kChaseSceneUnit};
        engineStopPlayerMove(psEngine, iSlot);
        engineSetPlayerPosition(psEngine, iSlot, &v, 0.0f);
        // The placed heading shows in his pose from the next update on, as after a frame.
        engineUpdateAnimationControlAC(psEngine, iSlot, 0.0f);
    }
    // The ball launched from a point, predicted over ten frames of that frame time.
    void Predict(RwV3d vPos, RwV3d vVel, int iBounces, float fFrameTime = 0.0f)
    {
        BallSetFlight(&vPos, &vVel);
        psEngine->Ball.BounceCounter = iBounces;
        FieldingClearData();
        f->bManualFielding = bManual ? 1 : 0;
        FieldingPredictionClear();
        psEngine->FrameTime = fFrameTime;
        for (int i = 0; i < 10; ++i)
            FieldingPredictBallPath();
        psEngine->FrameTime = kHarnessFrameTime;
    }
    void Plan()
    {
        FieldingCandidateListClear(&sList);
        for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot)
            FieldingCandidateListAdd(&sList, iSlot);
        FieldingCandidateListAdd(&sList, FIELD_SLOT_BOWLER);
        FieldingPlanChase(psEngine, &sList);
    }
    void Rating(int iSlot, const PLAYERFIELD& sField, int iPercent)
    {
        PlayerFieldSet(&asRecords[iSlot - FIELD_SLOT_FIRST_FIELDER], sField,
                       static_cast<uint32_t>(PlayerPercentToRating(iPercent)));
    }

    S_GameEngine* psEngine = nullptr;
    S_Game* psGame = nullptr;
    S_Field* f = nullptr;
    S_ChaseCandidateList sList = {};
    bool bManual = false;
    CRICKETPLAYER asRecords[10];
};

// A high drive straight back over the bowler's head, and one that lands at 45 m and runs on.
const RwV3d kChaseDriveFrom = {0.0f, 1.0f, 8.0f};
const RwV3d kChaseLofted = {0.0f, 22.0f, -32.0f};
const RwV3d kChaseRunsOn = {0.0f, 4.0f, -42.0f};

// Seeds of the twister whose first RandomInt(1, 100) gives each value.
std::map<int, uint32_t>& RollSeeds(void)
{
    static std::map<int, uint32_t> s_mSeeds;
    for (uint32_t s = 1; s_mSeeds.size() < 100 && s < 200000; ++s) {
        RpRandomSeedMT(s);
        s_mSeeds.emplace(RandomInt(1, 100), s);
    }
    return s_mSeeds;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Prediction

TEST_F(ChaseTest, WithNoFrameTimeTheFieldViewStartsTwoSamplesIn)
{
    Predict(kChaseDriveFrom, RwV3d{3.0f, 8.0f, -20.0f}, 0);
    EXPECT_EQ(g_iPathStep, 11);
    for (int j = 0; j < kPathSamples; ++j)
        ASSERT_FLOAT_EQ(g_aBallPath[j].fTime, static_cast<float>(j) / 50.0f) << j;
    // The last chunk's terminator sits in the extra slot only.
    EXPECT_EQ(g_aBallPath[kPathSamples].fTime, -1.0f);
    for (int i = 0; i + 2 < kPathSamples; ++i) {
        ASSERT_EQ(g_aFieldPath[i].vPos.z, g_aBallPath[i + 2].vPos.z) << i;
        ASSERT_EQ(g_aFieldPath[i].fTime, g_aBallPath[i + 2].fTime) << i;
    }
    // The live ball flies the same samples.
    EXPECT_EQ(psEngine->Ball.psPath, g_aBallPath);
    EXPECT_EQ(psEngine->Ball.iPathCount, 899);
    EXPECT_FLOAT_EQ(psEngine->Ball.fPathStep, 0.02f);
}

TEST_F(ChaseTest, APathOlderThanItsFirstNineHundredSamplesMovesOnlyTheLast28)
{
    // Nine frames of 2 s: every one of the first 900 samples lies in the past.
    Predict(kChaseDriveFrom, RwV3d{3.0f, 8.0f, -20.0f}, 0, 2.0f);
    EXPECT_FLOAT_EQ(g_rPathAge, 18.0f);
    for (int i = 0; i < 28; ++i)
        ASSERT_EQ(g_aFieldPath[i].vPos.x, g_aBallPath[902 + i].vPos.x) << i;
    for (int i = 28; i < kPathSamples; ++i) {
        ASSERT_EQ(g_aFieldPath[i].vPos.x, g_aBallPath[i].vPos.x) << i;
        ASSERT_FLOAT_EQ(g_aFieldPath[i].fTime, g_aBallPath[i].fTime - 18.0f) << i;
    }
}

TEST_F(ChaseTest, TheSamplesFollowTheBallItself)
{
    // Sample j holds the ball (j + 1) x 0.02 s after the start: the live ball, stepped by
    // the physics alone, agrees.
    const RwV3d vVel = {3.0f, 8.0f, -20.0f};
    BallSetFlight(&kChaseDriveFrom, &vVel);
    S_Ball sAlone;
    BallPredictOnCopy(&sAlone, &psEngine->Ball, nullptr, nullptr);
    Predict(kChaseDriveFrom, vVel, 0);
    for (int j = 0; j < 300; ++j) {
        BallStep(&sAlone, 0.02f);
        ASSERT_NEAR(sAlone.vPos.z, g_aBallPath[j].vPos.z, 1e-3f) << j;
        ASSERT_NEAR(sAlone.vPos.y, g_aBallPath[j].vPos.y, 1e-3f) << j;
    }
}

// ---------------------------------------------------------------------------------------
// Reach and direction

TEST_F(ChaseTest, ReachByStepsHeightAndSlot)
{
    const struct {
        int iSteps;
        float fHeight;
        int iSlot;
        int bExtended;
        float fReach;
    } acCases[] = {
        {9, 0.0f, 5, 0, -1.0f},                 // too soon
        {9, 0.0f, 5, 1, 5.45f + 2.0f + 1.15f},  // unless he stretches
        {30, 0.0f, FIELD_SLOT_BOWLER, 0, 5.1f},
        {60, 0.0f, FIELD_SLOT_BOWLER, 0, 8.675f},
        {50, 0.0f, FIELD_SLOT_UMPIRE, 0, 6.25f},
        {5, 3.0f, FIELD_SLOT_NONSTRIKER, 0, 0.25f},
        {60, 2.6f, FIELD_SLOT_BOWLER, 0, -1.0f},  // too high stays out of reach
        {60, 2.6f, FIELD_SLOT_BOWLER, 1, 5.45f + 0.065f + 40.0f * 0.195f},
        {40, 2.1f, FIELD_SLOT_BOWLER, 0, -1.0f},
        {40, 1.6f, FIELD_SLOT_BOWLER, 0, 2.02f + 20.0f * 0.195f},
        {40, 0.7f, FIELD_SLOT_BOWLER, 0, 2.045f + 20.0f * 0.195f},
        {50, 1.0f, FIELD_SLOT_BOWLER, 0, 0.045f + 30.0f * 0.195f},
    };
    for (const auto& c : acCases) {
        g_bExtendedReach = c.bExtended;
        EXPECT_NEAR(FieldingReachDistance(c.iSteps, c.fHeight, c.iSlot), c.fReach, 1e-4f)
            << c.iSteps << " steps, " << c.fHeight << " m, slot " << c.iSlot;
    }
    g_bExtendedReach = 0;
}

TEST_F(ChaseTest, RunningSpeedFollowsTheSpeedRating)
{
    const struct {
        int iPercent;
        float fStep;
    } acCases[] = {{98, 0.245f}, {86, 0.23f}, {75, 0.195f}, {65, 0.185f}, {55, 0.165f}, {40, 0.13f}, {20, 0.05f}};
    for (const auto& c : acCases) {
        Rating(7, playerfield::kRunningSpeed, c.iPercent);
        const int r = PlayerRatingToPercent(PlayerPercentToRating(c.iPercent));
        ASSERT_LT(std::abs(r - c.iPercent), 3) << c.iPercent;
        // 30 steps of a ball on the ground: 2 + 1.15, then ten steps of running.
        EXPECT_NEAR(FieldingReachDistance(30, 0.0f, 7), 3.15f + 10.0f * c.fStep, 1e-4f) << c.iPercent;
    }
}

TEST_F(ChaseTest, CanReachAddsTwoMetresOffTheFullNearTheMiddle)
{
    S_PathSample sSample = {};
    sSample.vPos = RwV3d{0.0f, 0.0f, 10.0f};
    // The bowler covers 2 + 1.15 + 10 x 0.195 = 5.1 m in 30 steps (1.2 s).
    const RwV3d vFar = {0.0f, 0.0f, 4.8f}, vNear = {0.0f, 0.0f, 5.0f};
    f->vInterceptPoint = RwV3d{0.0f, 0.0f, 0.0f};
    f->bOnTheFull = 1;
    EXPECT_EQ(FieldingCanReach(FIELD_SLOT_BOWLER, &sSample, 1.2f, &vFar), 0);
    EXPECT_EQ(FieldingCanReach(FIELD_SLOT_BOWLER, &sSample, 1.2f, &vNear), 1);
    f->bOnTheFull = 0;
    EXPECT_EQ(FieldingCanReach(FIELD_SLOT_BOWLER, &sSample, 1.2f, &vNear), 0);
    f->vInterceptPoint = RwV3d{0.0f, 0.0f, 50.5f};
    EXPECT_EQ(FieldingCanReach(FIELD_SLOT_BOWLER, &sSample, 1.2f, &vNear), 1);
    EXPECT_EQ(FieldingCanReach(FIELD_SLOT_BOWLER, &sSample, 1000.5f, &vNear), 0);
}

TEST_F(ChaseTest, TurnsGiveTheRunningDirectionCodes)
{
    const struct {
        float t;
        int iCode;
        const char* pszName;
    } acCases[] = {{0.5f, 11, " DIR_FL"},  {0.7f, 42, " DIR_LFF"},  {1.0f, 10, " DIR_LF"},  {2.0f, 50, " DIR_LBF"},
                   {2.5f, 18, " DIR_BL"},  {-0.5f, 13, " DIR_FR"},  {-0.7f, 44, " DIR_RFF"}, {-1.0f, 12, " DIR_RF"},
                   {-2.0f, 52, " DIR_RBF"}, {-2.5f, 21, " DIR_BR"}, {0.0f, 13, " DIR_FR"},   {0.68f, 42, " DIR_LFF"},
                   {-0.68f, 44, " DIR_RFF"}, {2.42f, 18, " DIR_BL"}, {-2.42f, 21, " DIR_BR"}};
    LogCapture sLog;
    for (const auto& c : acCases) {
        sLog.Take();
        f->iRunDirection = -1;
        EXPECT_EQ(FieldingSetRunDirection(c.t), c.iCode) << c.t;
        EXPECT_EQ(f->iRunDirection, c.iCode) << c.t;
        bool bName = false;
        for (const std::string& s : sLog.Take())
            bName = bName || s == std::string(c.pszName) + "\n";
        EXPECT_TRUE(bName) << c.pszName;
    }
    // The silent one stores the code for the chaser only.
    f->iActiveFielder = 6;
    f->iRunDirection = -1;
    const RwV3d v = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(FieldingClassifyRunDirection(5, &v, 1.0f), 10);
    EXPECT_EQ(f->iRunDirection, -1);
    EXPECT_EQ(FieldingClassifyRunDirection(6, &v, -2.0f), 52);
    EXPECT_EQ(f->iRunDirection, 52);
}

TEST_F(ChaseTest, HeadingsAndTheNearestCandidate)
{
    Place(5, 10.0f, 0.0f);
    const RwV3d vTo = {0.0f, 0.0f, 0.0f};
    EXPECT_NEAR(FieldingAngleToPoint(5, &vTo), 0.0f, 1e-5f);  // facing -x
    const RwV3d a = {0.0f, 0.0f, 0.0f}, b = {0.0f, 0.0f, 10.0f}, c = {-10.0f, 0.0f, 10.0f};
    EXPECT_NEAR(FieldingHeadingDegrees(&a, &b), 90.0f, 1e-3f);
    EXPECT_NEAR(FieldingHeadingDegrees(&b, &c), 0.0f, 1e-3f);
    EXPECT_NEAR(FieldingTurnAngle(&a, &b, &c), -90.0f, 1e-3f);

    S_ChaseCandidateList s = {};
    for (int i = 0; i < 4; ++i)
        FieldingCandidateListAdd(&s, 3 + i);
    EXPECT_EQ(FieldingNearestCandidate(&s), 0);  // all at 100,000
    s.asEntries[1].rDistance = 12.0f;
    s.asEntries[3].rDistance = 12.0f;
    EXPECT_EQ(FieldingNearestCandidate(&s), 1);  // the first of a tie
    s.asEntries[2].rDistance = 11.9f;
    EXPECT_EQ(FieldingNearestCandidate(&s), 2);
}

TEST_F(ChaseTest, SureTakesAndSlowBallsAreNeverFumbled)
{
    psEngine->Ball.vVel = RwV3d{0.0f, 0.0f, 8.0f};
    for (int iAnim : {246, 276, 279, 282, 283, 285, 286, 297, 323, 361}) {
        f->iCatchAnim = iAnim;
        EXPECT_EQ(FieldingIsFumbleable(), 0) << iAnim;
    }
    f->iCatchAnim = ANIM_FIELD09;
    EXPECT_EQ(FieldingIsFumbleable(), 1);
    psEngine->Ball.vVel = RwV3d{0.0f, 0.0f, 6.9f};
    EXPECT_EQ(FieldingIsFumbleable(), 0);
}

// ---------------------------------------------------------------------------------------
// Planning the chase

TEST_F(ChaseTest, ARopeReachedBeforeAnyoneGivesFourOrSixWithoutAChase)
{
    const struct {
        RwV3d vVel;
        int iBounces;
        bool bManual;
        int bSix, bFour;
    } acCases[] = {
        {kChaseLofted, 0, false, 1, 0},  // clears the rope on the full
        {kChaseLofted, 1, false, 0, 1},  // had bounced before it flew on
        {kChaseRunsOn, 0, false, 0, 1},  // lands on its way to the rope
        {kChaseLofted, 0, true, 1, 0},   // a human fielding: the six stands
        {kChaseLofted, 1, true, 0, 0},   // ... but the four waits for the rope, and he plays the ball
    };
    for (const auto& c : acCases) {
        SetUp();
        bManual = c.bManual;
        Predict(kChaseDriveFrom, c.vVel, c.iBounces);
        LogCapture sLog;
        Plan();
        const bool bBoundary = c.bSix || c.bFour;
        EXPECT_EQ(f->bSix, c.bSix) << c.iBounces << c.bManual;
        EXPECT_EQ(f->bFour, c.bFour) << c.iBounces << c.bManual;
        EXPECT_EQ(f->bBallReachesRope, 1);
        EXPECT_EQ(f->iFieldingStage == FIELDING_LOOP, !bBoundary) << c.iBounces << c.bManual;
        EXPECT_EQ(s_iChaseTestAnimCalls, 0) << c.iBounces << c.bManual;
        if (bBoundary) {
            // The intercept is the path just beyond the rope.
            EXPECT_EQ(BoundaryIsInside(&f->vInterceptPoint, 0.0f), 0);
        } else {
            EXPECT_TRUE(sLog.Saw("CHECK THIS ~~~~~~~ NO ANIM LIST BUILT"));
        }
    }
}

TEST_F(ChaseTest, TheDeepFielderGoesWhereTheLastFourWentOnceTheStrikerHasTwo)
{
    for (int iFours : {1, 2}) {
        SetUp();
        PlayerFieldSet(BatsmanGetStriker()->pPlayer, matchfield::kFours, static_cast<uint32_t>(iFours));
        f->vLastBoundaryPoint = RwV3d{5.0f, 1.0f, 5.0f};
        Predict(kChaseDriveFrom, kChaseRunsOn, 0);
        Plan();
        ASSERT_EQ(f->bFour, 1);
        if (iFours == 2) {
            // 0.4 s short of the rope, on the path.
            EXPECT_LT(f->vLastBoundaryPoint.z, -40.0f);
            EXPECT_EQ(BoundaryIsInside(&f->vLastBoundaryPoint, 0.0f), 1);
            EXPECT_NEAR(f->vLastBoundaryPoint.x, 0.0f, 0.5f);
        } else {
            EXPECT_EQ(f->vLastBoundaryPoint.x, 0.0f);
            EXPECT_EQ(f->vLastBoundaryPoint.z, 0.0f);
            EXPECT_EQ(f->vLastBoundaryPoint.y, 1.0f);
        }
    }
}

TEST_F(ChaseTest, TheFielderInTheBallsPathChasesItAndTheUmpireDucksWhenItComesAtHim)
{
    for (bool bUmpireThere : {false, true}) {
        SetUp();
        Place(6, 1.0f, -40.0f);
        // The umpire's last test is at the chaser's sample: he ducks a ball that comes at
        // him there.
        if (bUmpireThere)
            Place(FIELD_SLOT_UMPIRE, 0.0f, -40.0f);
        Predict(RwV3d{0.0f, 0.3f, 8.0f}, RwV3d{0.0f, 0.0f, -22.0f}, 3);
        Plan();
        EXPECT_EQ(FieldingGetActiveFielder(), 6);
        EXPECT_EQ(f->iFieldingStage, FIELDING_LOOP);
        EXPECT_EQ(s_iChaseTestAnimCalls, 1);
        EXPECT_EQ(s_iChaseTestAnimSlot, 6);
        EXPECT_EQ(f->bFour + f->bSix, 0);
        EXPECT_EQ(f->bOnTheFull, 0);
        EXPECT_EQ(f->bCatchAllowed, 0);  // a ground pick-up
        EXPECT_GT(f->iInterceptFrames, 28);
        // The intercept is the path sample he meets, within his reach of where he stands.
        const RwV3d& p = g_aFieldPath[f->iInterceptFrames].vPos;
        EXPECT_EQ(f->vInterceptPoint.z, p.z);
        EXPECT_LT(std::fabs(p.z + 40.0f), 10.0f);
        EXPECT_EQ(f->vShotPoint.z, p.z);
        EXPECT_EQ(f->iLastFielder, FIELD_SLOT_KEEPER);
        EXPECT_EQ(f->bUmpireDucked, bUmpireThere ? 1 : 0);
    }
}

TEST_F(ChaseTest, ABallTricklingBehindIsTheKeepersAndAFielderReceivesAtTheStumps)
{
    Place(FIELD_SLOT_KEEPER, 0.0f, 16.0f);
    Rating(FIELD_SLOT_KEEPER, playerfield::kRunningSpeed, 95);
    Place(4, -6.0f, 10.0f);  // the fielder nearest the point behind the stumps
    Predict(RwV3d{0.3f, 0.1f, 8.5f}, RwV3d{0.0f, 0.0f, 6.0f}, 3);
    Plan();
    EXPECT_EQ(FieldingGetActiveFielder(), FIELD_SLOT_KEEPER);
    EXPECT_EQ(f->iLastFielder, 4);
    EXPECT_EQ(g_bSendToStumps, 1);
    EXPECT_EQ(f->bBowlerMayField, 0);
}

// A lofted drive with a fielder who can only get to it after it lands: he fields it off the
// ground, so no drop is decided however poor his hands. One under it has a chance on the
// full, and with those hands drops it.
TEST_F(ChaseTest, ABallThatLandsBeforeTheFielderIsNoCatchToDrop)
{
    const struct {
        float z;      // where fielder 6 stands on the ball's line
        int bChance;  // a catch on the full, so a drop
    } acCases[] = {{-40.0f, 0}, {-19.0f, 1}};
    for (const auto& c : acCases) {
        SetUp();
        s_iChaseTestCatch = ANIM_CATCH03;
        s_iChaseTestDrop = ANIM_CATCH15;
        Rating(6, playerfield::kCatching, 1);  // holds on a roll of 1 only
        Place(6, 0.5f, c.z);
        Predict(kChaseDriveFrom, RwV3d{0.0f, 8.0f, -16.0f}, 0);
        RpRandomSeedMT(7);
        Plan();
        ASSERT_EQ(FieldingGetActiveFielder(), 6) << c.z;
        EXPECT_EQ(f->bFour + f->bSix, 0) << c.z;
        EXPECT_EQ(f->bDropCatch, c.bChance) << c.z << " intercept height " << f->vInterceptPoint.y;
        EXPECT_EQ(f->bOnTheFull, 0) << c.z;  // fielded off the ground, or dropped
        if (c.bChance)
            EXPECT_GT(f->vInterceptPoint.y, 0.3f);
        else
            EXPECT_LT(f->vInterceptPoint.z, -25.0f);
    }
}

TEST_F(ChaseTest, APathNobodyReachesLeavesSlotEightAndTheLastSample)
{
    // Everybody is busy keeping wicket: nobody is tested.
    for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot) {
        engineResetAnimationControl(psEngine, iSlot);
        engineQueueAnimation(psEngine, iSlot, ANIM_KEEP03, AC_CYCLE, 0.0f, nullptr);
    }
    Predict(RwV3d{0.0f, 0.3f, 8.0f}, RwV3d{-3.0f, 0.0f, -4.0f}, 3);
    // The bowler is out of it after a reset, the keeper once a throw went to the bowler's end.
    g_bResetFlag = 1;
    f->iThrowCount = 1;
    f->bBowlerNearEnd = 1;
    Plan();
    g_bResetFlag = 0;
    EXPECT_EQ(FieldingGetActiveFielder(), 8);
    EXPECT_EQ(f->iInterceptFrames, 899);
}

// ---------------------------------------------------------------------------------------
// Committing the chaser

class CommitTest : public ChaseTest {
protected:
    // The chaser committed to a take on the full at a point, T seconds from now, with the
    // roll the seed gives.
    void Commit(int iSlot, RwV3d vIntercept, float T, int iRoll)
    {
        Place(iSlot, vIntercept.x + 3.0f, vIntercept.z);
        f->vInterceptPoint = vIntercept;
        f->iInterceptFrames = static_cast<int>(lroundf(T / 0.02f));
        f->bOnTheFull = 1;
        f->bBouncing = 1;
        f->bDropCatch = 0;
        f->iFollowAnim = -1;
        RpRandomSeedMT(RollSeeds().at(iRoll));
        const RwV3d vChaser = FieldingPlayerPosMetres(iSlot);
        FieldingChooseChaser(iSlot, 3.0f, f->iInterceptFrames, f->iInterceptFrames, &vChaser);
    }
};

TEST_F(CommitTest, CatchAbilityAgainstTheRoll)
{
    s_iChaseTestCatch = ANIM_CATCH03;  // neither sure nor turned
    s_iChaseTestDrop = ANIM_CATCH15;
    const RwV3d v = {10.0f, 1.5f, 30.0f};
    // Ability c holds the keeper's catch on a roll of c - 4 and drops it on c - 3; anyone
    // else's catch holds on c - 20 and drops on c - 19 in a limited-overs match, c - 16 and
    // c - 15 in a five-day one (a roll of 1 always drops below 21 or 17 for a fielder, below
    // 5 for the keeper).
    const struct {
        int iOversLimit;
        int iFieldHarder;
    } acFormats[] = {{20, 20}, {50, 20}, {-1, 16}};
    const struct {
        int iSlot;
        int iPercent;
        bool bTrait;
        int c;
    } acCases[] = {
        {3, 0, false, 100},   {FIELD_SLOT_BOWLER, 0, false, 100},
        {5, 95, false, 100},  {5, 86, false, 93},  {5, 75, false, 90}, {5, 65, false, 82},
        {5, 55, false, 72},   {5, 45, false, 65},  {5, 35, false, 60}, {5, 25, false, 55},
        {5, 15, false, 50},   {5, 6, false, 10},   {5, 1, false, 1},   {5, 45, true, 80},
        {FIELD_SLOT_KEEPER, 95, false, 100}, {FIELD_SLOT_KEEPER, 50, false, 95}, {FIELD_SLOT_KEEPER, 25, false, 80},
        {FIELD_SLOT_KEEPER, 15, false, 70},  {FIELD_SLOT_KEEPER, 6, false, 60},  {FIELD_SLOT_KEEPER, 1, false, 1},
    };
    for (const auto& fmt : acFormats) {
        MatchGetRecord()->m_sOversLimit = static_cast<int16_t>(fmt.iOversLimit);
        for (const auto& c : acCases) {
            if (c.iSlot >= FIELD_SLOT_FIRST_FIELDER) {
                Rating(c.iSlot, playerfield::kCatching, c.iPercent);
                asRecords[c.iSlot - FIELD_SLOT_FIRST_FIELDER].m_uSpecial = c.bTrait ? SPECIAL_VELCRO_HANDS : 0u;
            }
            const int iHold = c.c - (c.iSlot == FIELD_SLOT_KEEPER ? 4 : fmt.iFieldHarder);
            if (iHold >= 1) {
                Commit(c.iSlot, v, 2.0f, iHold);
                EXPECT_EQ(f->bDropCatch, 0) << fmt.iOversLimit << " overs, slot " << c.iSlot << " at "
                                            << c.iPercent << " holds on " << iHold;
                EXPECT_EQ(f->bCatchAllowed, 1);
            }
            if (iHold < 100) {
                const int iDrop = iHold >= 1 ? iHold + 1 : 1;
                Commit(c.iSlot, v, 2.0f, iDrop);
                EXPECT_EQ(f->bDropCatch, 1) << fmt.iOversLimit << " overs, slot " << c.iSlot << " at "
                                            << c.iPercent << " drops on " << iDrop;
                EXPECT_EQ(f->bCatchAllowed, 0);
            }
        }
    }
}

TEST_F(CommitTest, TheTurnedCatchEarlyNeedsTheTraitAndFarOutIsFollowedByTheWicketRun)
{
    s_iChaseTestCatch = ANIM_CATCH18;
    s_iChaseTestDrop = ANIM_CATCH15;
    Rating(5, playerfield::kCatching, 95);
    // Within 0.8 s the roll is at least 101 and the field's extra difficulty 12: ability 100
    // (holding up to 88) always drops, 115 (up to 103) holds up to a roll of 3.
    asRecords[2].m_uSpecial = 0;
    Commit(5, RwV3d{10.0f, 1.5f, 30.0f}, 0.8f, 1);
    EXPECT_EQ(f->bDropCatch, 1);
    asRecords[2].m_uSpecial = SPECIAL_VELCRO_HANDS;
    Commit(5, RwV3d{10.0f, 1.5f, 30.0f}, 0.8f, 3);
    EXPECT_EQ(f->bDropCatch, 0);
    Commit(5, RwV3d{10.0f, 1.5f, 30.0f}, 0.8f, 4);
    EXPECT_EQ(f->bDropCatch, 1);
    // Later, 3 on the roll and the limited-overs outfield's 20: 115 holds a roll of 92 and
    // drops 93, 100 holds 77 and drops 78.
    Commit(5, RwV3d{10.0f, 1.5f, 30.0f}, 0.9f, 92);
    EXPECT_EQ(f->bDropCatch, 0);
    Commit(5, RwV3d{10.0f, 1.5f, 30.0f}, 0.9f, 93);
    EXPECT_EQ(f->bDropCatch, 1);
    asRecords[2].m_uSpecial = 0;
    Commit(5, RwV3d{10.0f, 1.5f, 30.0f}, 0.9f, 77);
    EXPECT_EQ(f->bDropCatch, 0);
    Commit(5, RwV3d{10.0f, 1.5f, 30.0f}, 0.9f, 78);
    EXPECT_EQ(f->bDropCatch, 1);

    for (const auto& c : {std::pair<float, int>{62.1f, ANIM_WICK09}, std::pair<float, int>{62.0f, -1}}) {
        Commit(5, RwV3d{0.0f, 1.5f, c.first}, 2.0f, 50);
        EXPECT_EQ(f->iFollowAnim, c.second) << c.first;
    }
    s_iChaseTestCatch = ANIM_CATCH03;
    Commit(5, RwV3d{0.0f, 1.5f, 62.1f}, 2.0f, 50);
    EXPECT_EQ(f->iFollowAnim, -1);
}

TEST_F(CommitTest, TheHandArrivesAtTheInterceptWhenTheBallDoes)
{
    LogCapture sLog;
    // Caught on the full: the hand goes to the point pushed out by 2%.
    Commit(5, RwV3d{20.0f, 1.2f, 30.0f}, 2.0f, 10);
    EXPECT_NEAR(f->vInterceptPoint.z, 30.6f, 1e-4f);
    EXPECT_NEAR(f->vInterceptPoint.x, 20.4f, 1e-4f);
    // He faces the intercept, so the take is all he plays: its catch moment over the two
    // seconds to the ball is the speed that brings the hand there when the ball arrives.
    EXPECT_EQ(f->iStartAnim, -1);
    EXPECT_EQ(f->iRunLoops, 0);
    const float fCatchMoment = FieldingGetAnimTiming(ANIM_CATCH06)->rCatchTime;
    EXPECT_FLOAT_EQ(f->rCatchMoment, fCatchMoment);
    char szSpeed[96];
    snprintf(szSpeed, sizeof(szSpeed), "SPEED OF FIELDER ANIM IS (FinalDuration/FieldingGetInterceptTime()) %.2f",
             static_cast<double>(fCatchMoment / 2.0f));
    EXPECT_TRUE(sLog.Saw(szSpeed)) << szSpeed;
    EXPECT_EQ(f->bAnimTooSlow, 0);
    for (int i = 0; i < 120; ++i)
        engineUpdateAnimationControlAC(psEngine, 5, 1.0f / 60.0f);
    RwV3d vHand;
    engineGetPlayerBonePosition(&vHand, psEngine, 5, FIELD_BONE_LEFT_HAND);
    EXPECT_NEAR(vHand.x * kFieldSceneToMetres, 20.4f, 0.05f);
    EXPECT_NEAR(vHand.z * kFieldSceneToMetres, 30.6f, 0.05f);
    EXPECT_EQ(FieldingGetActiveFielder(), 5);
    EXPECT_GE(f->iRunDirection, 0);

    // A take due at once plays too fast to look right.
    Commit(5, RwV3d{20.0f, 1.2f, 30.0f}, 0.2f, 10);
    EXPECT_EQ(f->bAnimTooSlow, 1);
}
