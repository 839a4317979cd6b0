// Prediction table, crease values, timing windows, timing classes and the timing gauge.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "tests/batsman_timing/standins.h"

namespace {

// Gives each test a clean world and the same window sizes: centre 8, full width 4, ideal width 1.
// The striker is batsman 0, and he has no player record until a test attaches m_sPlayer.
class TimingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWorld();
        m_sDifficulty = S_DifficultyConfig{};
        m_sDifficulty.fBatWindowCentre = 8.0f;
        m_sDifficulty.fBatWindowSize = 4.0f;
        m_sDifficulty.fBatWindowIdealSize = 1.0f;
        memset(&m_sPlayer, 0, sizeof(m_sPlayer));
    }
    S_Batsman* Striker() { return &theGame()->asBatsmen[0]; }
    // The pad is a marker whose address is merely not null, which is what makes the batting side
    // human. It points at an int, so nothing may read it as a real pad.
    void HumanBatting() { theGame()->apControllerPads[CONTROLLER_STRIKER] = reinterpret_cast<S_Pad*>(&m_iPad); }

    S_DifficultyConfig m_sDifficulty;
    CRICKETPLAYER m_sPlayer;
    int m_iPad = 0;
};

struct WindowRow {
    int iClass;
    float fLow;
    float fHigh;
};

// C 8, W 4, I 1: the quarter point (W + I) / 4 is 1.25 m from the centre.
const WindowRow kasPlus[kTimingWindows] = {
    {0, 8.0f - 999.0f, 6.0f}, {5, 6.0f, 6.75f}, {4, 6.75f, 7.5f}, {3, 7.5f, 8.5f},
    {2, 8.5f, 9.25f},         {1, 9.25f, 10.0f}, {6, 10.0f, 8.0f + 999.0f},
};
// The mirror image of the table above: 6.0 to 6.75 becomes -6.75 to -6.0. The classes keep their
// places, so entry 3 is the ideal window in both directions.
const WindowRow kasMinus[kTimingWindows] = {
    {0, -6.0f, 999.0f - 8.0f}, {5, -6.75f, -6.0f}, {4, -7.5f, -6.75f}, {3, -8.5f, -7.5f},
    {2, -9.25f, -8.5f},        {1, -10.0f, -9.25f}, {6, -8.0f - 999.0f, -10.0f},
};

// With the centre at 8, half of the full width gives the outer edges 6 and 10, half of the ideal
// width gives 7.5 and 8.5, and the quarter point gives 6.75 and 9.25 between them.
TEST_F(TimingTest, WindowTableForBothPlayingDirections)
{
    for (int iZDir : {1, -1}) {
        theGame()->iZDir = iZDir;
        // The direction has to be set before the build, which lays the windows out for it.
        BatsmanBuildTimingWindows(&m_sDifficulty, 0, 1.0f);
        const S_TimingWindow* as = BatsmanGetTimingWindows();
        const WindowRow* asWant = iZDir == 1 ? kasPlus : kasMinus;
        for (int i = 0; i < kTimingWindows; ++i) {
            EXPECT_EQ(as[i].iClass, asWant[i].iClass) << "zdir " << iZDir << " entry " << i;
            // The outermost edges lie near 1000, where neighbouring floats are about 0.00006
            // apart, so an exact comparison could fail on rounding alone.
            EXPECT_NEAR(as[i].fLow, asWant[i].fLow, 1e-4f) << "zdir " << iZDir << " entry " << i;
            EXPECT_NEAR(as[i].fHigh, asWant[i].fHigh, 1e-4f) << "zdir " << iZDir << " entry " << i;
        }
    }
}

TEST_F(TimingTest, ClassOfTheBallAlongThePitch)
{
    struct Case {
        int iZDir;
        float fZ;
        int iClass;
    };
    // For play towards +z a window owns its low edge but not its high one: 7.5 is already ideal
    // and 8.5 is already class 2. A ball outside the whole table, such as z 2000 against a last
    // edge of 1007, falls back to class 3.
    const Case kasCases[] = {
        {1, 0.0f, 0},   {1, 6.0f, 5},  {1, 6.9f, 4},  {1, 7.5f, 3},  {1, 8.0f, 3},
        {1, 8.5f, 2},   {1, 9.5f, 1},  {1, 10.0f, 6}, {1, 12.0f, 6}, {1, 2000.0f, 3},
        {-1, -8.0f, 3}, {-1, -3.0f, 0}, {-1, -6.5f, 5}, {-1, -7.0f, 4}, {-1, -9.0f, 2},
        {-1, -9.5f, 1}, {-1, -12.0f, 6}, {-1, 8.0f, 0},
    };
    for (const Case& c : kasCases) {
        theGame()->iZDir = c.iZDir;
        BatsmanBuildTimingWindows(&m_sDifficulty, 0, 1.0f);
        EXPECT_EQ(BatsmanTimingClass(c.fZ), c.iClass) << "zdir " << c.iZDir << " z " << c.fZ;
    }
}

TEST_F(TimingTest, EqualSizesLeaveOnlyTooEarlyIdealAndTooLate)
{
    // With both widths at 4 the quarter point is (4 + 4) / 4 = 2, the same as half of either
    // width. The four windows between therefore shrink to nothing at 6 and 10.
    m_sDifficulty.fBatWindowIdealSize = m_sDifficulty.fBatWindowSize;
    BatsmanBuildTimingWindows(&m_sDifficulty, 0, 1.0f);
    for (float fZ = -2.0f; fZ < 14.0f; fZ += 0.01f) {
        int iClass = BatsmanTimingClass(fZ);
        EXPECT_TRUE(iClass == 0 || iClass == 3 || iClass == 6) << fZ << " gave " << iClass;
    }
}

TEST_F(TimingTest, AdvanceMovesTheCentreAndFactorScalesTheIdealWindow)
{
    BatsmanBuildTimingWindows(&m_sDifficulty, 1, 0.5f);
    const S_TimingWindow* as = BatsmanGetTimingWindows();
    // The advance flag puts the centre at 2 instead of 8, and the factor 0.5 cuts the ideal width
    // from 1 to 0.5, a quarter of a metre on each side.
    EXPECT_FLOAT_EQ(as[3].fLow, 2.0f - 0.25f);
    EXPECT_FLOAT_EQ(as[3].fHigh, 2.0f + 0.25f);
    EXPECT_FLOAT_EQ(as[0].fHigh, 0.0f);   // C - W / 2, untouched by the factor
}

TEST_F(TimingTest, IdealSizeByExpectedAverage)
{
    struct Case {
        int iAverage;
        float fIdeal;
        float fWant;
    };
    // Below an average of 8 the size is 1 whatever size is passed in, even 0.2. From 8 to 19 it
    // climbs half of the way towards that size: average 14 is 6 of those 11 steps, so 2.0 gives 1
    // + 0.5 * 6 / 11, about 1.27. At 35 and above the passed size is returned as it is.
    const Case kasCases[] = {
        {0, 3.0f, 1.0f},  {5, 3.0f, 1.0f},   {7, 0.2f, 1.0f},  {8, 2.0f, 1.0f},
        {19, 2.0f, 1.5f}, {20, 2.0f, 1.5f},  {35, 2.0f, 2.0f}, {36, 2.0f, 2.0f},
        {90, 0.6f, 0.6f}, {14, 2.0f, 1.0f + 0.5f * 6.0f * 0.09090909f},
    };
    for (const Case& c : kasCases)
        EXPECT_NEAR(BatsmanIdealSizeForAverage(c.fIdeal, c.iAverage), c.fWant, 1e-4f) << c.iAverage;
}

TEST_F(TimingTest, WeakHumanStrikerGetsAOneMetreIdealWindow)
{
    // Find a batting rating whose expected average is below 8 at this level.
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_iHomeTeamLevel = 3;
    int iRating = -1;
    // The loop ends as soon as a rating is found, so m_sPlayer still holds that rating when it is
    // attached to the striker below.
    for (int r = 0; r <= 62 && iRating < 0; ++r) {
        PlayerFieldSet(&m_sPlayer, playerfield::kBattingSkill, (uint32_t)r);
        if (BatsmanExpectedAverage(pMatch, &m_sPlayer) < 8)
            iRating = r;
    }
    ASSERT_GE(iRating, 0) << "no rating gives an average below 8";
    Striker()->pPlayer = &m_sPlayer;
    m_sDifficulty.fBatWindowIdealSize = 2.6f;

    // The pad must be in place before the build, because the build treats a human striker
    // differently from the computer's.
    HumanBatting();
    BatsmanBuildTimingWindows(&m_sDifficulty, 0, 1.0f);
    // The pointer is fetched once and read again after the later builds, which relies on each
    // build rewriting the same table.
    const S_TimingWindow* as = BatsmanGetTimingWindows();
    EXPECT_NEAR(as[3].fHigh - as[3].fLow, 1.0f, 1e-5f);
    // The factor applies after the size for a weak batsman has been chosen: 1.0 * 0.5 gives 0.5,
    // not half of 2.6.
    BatsmanBuildTimingWindows(&m_sDifficulty, 0, 0.5f);
    EXPECT_NEAR(as[3].fHigh - as[3].fLow, 0.5f, 1e-5f);

    // The computer's batsman keeps the file's size.
    theGame()->apControllerPads[CONTROLLER_STRIKER] = nullptr;
    BatsmanBuildTimingWindows(&m_sDifficulty, 0, 1.0f);
    EXPECT_NEAR(as[3].fHigh - as[3].fLow, 2.6f, 1e-5f);
}

TEST_F(TimingTest, AdvanceTimingFromTheRunUpClock)
{
    BatsmanBuildTimingWindows(&m_sDifficulty, 0, 1.0f);
    struct Case {
        float fClock;
        float fZ;
        int iWant;
    };
    // While the clock is above 0 it alone decides and z is ignored: 0.6 gives 0 even for a ball at
    // the centre. The limits belong to the later class, so 0.5 gives 5, 0.2 gives 4 and 0.1 gives
    // 3. Once it reaches 0 the ball's z decides: z 8.0 is class 3 and becomes 2, while z 9.0 is
    // class 2 and becomes 1.
    const Case kasCases[] = {
        {0.6f, 8.0f, 0}, {0.5f, 8.0f, 5}, {0.21f, 8.0f, 5}, {0.2f, 8.0f, 4}, {0.11f, 0.0f, 4},
        {0.1f, 0.0f, 3}, {0.01f, 0.0f, 3},
        // Released: the ball's class, ideal becoming slightly late and slightly late late.
        {0.0f, 8.0f, 2}, {-1.0f, 9.0f, 1}, {0.0f, 9.5f, 1}, {0.0f, 6.2f, 5}, {0.0f, 11.0f, 6},
        {0.0f, 0.0f, 0},
    };
    for (const Case& c : kasCases)
        EXPECT_EQ(BatsmanAdvanceTiming(c.fClock, c.fZ), c.iWant) << c.fClock << " " << c.fZ;
}

TEST_F(TimingTest, GaugePositions)
{
    BatsmanBuildTimingWindows(&m_sDifficulty, 0, 1.0f);
    struct Case {
        int iTiming;
        float fZ;
        float fWant;   // gauge units
    };
    // The gauge is 384 units long: class 5 fills 0 to 56, class 4 goes on to 112, class 3 to 272,
    // class 2 to 328 and class 1 to 384. A ball at 6.375 is half-way through 6.0 to 6.75, so it
    // stands at 28. Class 6 reads full wherever the ball is.
    const Case kasCases[] = {
        {5, 6.0f, 0.0f},            // start of the early window
        {5, 6.375f, 28.0f},         // half-way through it
        {4, 6.75f, 56.0f},
        {3, 8.0f, 192.0f},          // the centre
        {3, 7.5f, 112.0f},
        {2, 8.875f, 300.0f},
        {1, 9.625f, 356.0f},
        {6, 50.0f, 384.0f},
        {3, 20.0f, 192.0f},         // outside its window: the middle of the segment
        {1, 0.0f, 356.0f},
    };
    for (const Case& c : kasCases) {
        // Class and position are set by hand and need not agree, which is how the last rows reach
        // the fallback to the middle of a segment.
        Striker()->iTiming = c.iTiming;
        Striker()->fReadyBallZ = c.fZ;
        EXPECT_NEAR(BatsmanGetTimingGauge(Striker()), c.fWant / 384.0f, 1e-5f)
            << c.iTiming << " " << c.fZ;
    }
}

TEST_F(TimingTest, GaugeIsEmptyWhenItDoesNotApply)
{
    BatsmanBuildTimingWindows(&m_sDifficulty, 0, 1.0f);
    Striker()->fReadyBallZ = 8.0f;
    Striker()->iTiming = 0;
    EXPECT_EQ(BatsmanGetTimingGauge(Striker()), 0.0f);
    Striker()->iTiming = kTimingNone;
    EXPECT_EQ(BatsmanGetTimingGauge(Striker()), 0.0f);
    // An ideal timing goes back in first, so that the phase is the one thing left to empty the
    // gauge.
    Striker()->iTiming = 3;
    World().iPhase = BP_RUNUP;
    EXPECT_EQ(BatsmanGetTimingGauge(Striker()), 0.0f);
    World().iPhase = BP_DELIVERED;
    // The stored ball stays at z 8, which is now at the wrong end for this direction.
    theGame()->iZDir = -1;
    EXPECT_EQ(BatsmanGetTimingGauge(Striker()), 0.0f);
    EXPECT_EQ(BatsmanGetTimingGauge(nullptr), 0.0f);
}

// ---------------------------------------------------------------------------------------
// Prediction

// A delivery from z = -10 towards +z at 20 m/s, released at 2 m, pitching at tPitch and
// rising again.
RwV3d Delivery(float t, float fPitch)
{
    // The ball falls in a straight line to the ground at fPitch, then climbs at 1.5 m/s. With a
    // pitch at 0.5 it is 1 m up at 0.25 s and 0.15 m up at 0.6 s.
    float fY = t < fPitch ? 2.0f * (1.0f - t / fPitch) : (t - fPitch) * 1.5f;
    return RwV3d{0.1f + 0.05f * t, fY, -10.0f + 20.0f * t};
}

TEST_F(TimingTest, PredictionTableAndPitch)
{
    World().fnPath = [](float t) { return Delivery(t, 0.5f); };
    // No point on this path has these values, so a pitch point left unwritten would show.
    RwV3d vPitch = {-5.0f, -5.0f, -5.0f};
    float fPitch = BatsmanPredictBall(&vPitch);
    EXPECT_NEAR(fPitch, 0.5f, 1e-5f);
    EXPECT_NEAR(vPitch.z, Delivery(0.48f, 0.5f).z, 1e-4f);   // the sample before the pitch
    const S_BallSample* as = BatsmanGetPredictionTable();
    EXPECT_EQ(as[0].fTime, 0.0f);
    // Samples are 0.02 s apart, so entry 124 is at 2.48 s. The negative time in entry 125 marks
    // the end of the table.
    EXPECT_NEAR(as[124].fTime, 2.48f, 1e-5f);
    EXPECT_EQ(as[125].fTime, -1.0f);
}

TEST_F(TimingTest, FullTossNeverPitchesInTheTable)
{
    // This ball starts 1 m up and keeps rising, so there is no pitch to find and the result is -1.
    World().fnPath = [](float t) { return RwV3d{0.0f, 1.0f + 0.1f * t, -10.0f + 20.0f * t}; };
    RwV3d vPitch = {-5.0f, -5.0f, -5.0f};
    EXPECT_EQ(BatsmanPredictBall(&vPitch), -1.0f);
    EXPECT_EQ(vPitch.x, -5.0f);   // left alone
}

TEST_F(TimingTest, CreaseValuesTakeTheLastCrossing)
{
    // The path crosses |z| = 8.84 twice (leaving the bowler's end, reaching the batsman's),
    // and |z| = 10.06 once, at the batsman's end.
    World().fnPath = [](float t) { return Delivery(t, 0.5f); };
    float fPitch = BatsmanPredictBall(nullptr);
    BatsmanAnalysePrediction(fPitch);
    // 8.84 is passed between samples 0.94 and 0.96 (z 8.8 and 9.2).
    EXPECT_NEAR(Striker()->fCreaseX, 0.1f + 0.05f * 0.95f, 1e-4f);
    // The crease values are the mean of the two samples around the crossing. The heights are 0.66
    // and 0.69, giving 0.675; the 0.75 here is the climb rate of 1.5 halved for that mean.
    EXPECT_NEAR(Striker()->fCreaseY, ((0.94f - 0.5f) + (0.96f - 0.5f)) * 0.75f, 1e-4f);
    EXPECT_NEAR(BatsmanGetBounceToCrease(), 0.95f - 0.5f, 1e-4f);
    // 10.06 between 1.0 and 1.02 (z 10.0 and 10.4).
    EXPECT_NEAR(Striker()->fStumpsX, 0.1f + 0.05f * 1.01f, 1e-4f);
}

TEST_F(TimingTest, CreaseValuesFallBackToTheLiveBall)
{
    World().fnPath = [](float t) { return RwV3d{0.0f, 1.0f, -2.0f + 1.0f * t}; };
    // In 2.48 s the path gets from z -2 to about 0.5, so it crosses neither line. The live ball's
    // x and height differ from the path's, which shows where the values came from.
    theGameEngine()->Ball.vPos = RwV3d{0.3f, 1.7f, -2.0f};
    BatsmanAnalysePrediction(BatsmanPredictBall(nullptr));
    EXPECT_FLOAT_EQ(Striker()->fCreaseX, 0.3f);
    EXPECT_FLOAT_EQ(Striker()->fCreaseY, 1.7f);
    EXPECT_FLOAT_EQ(Striker()->fStumpsX, 0.3f);
}

TEST_F(TimingTest, ChargingComputerBatsmanMeetsTheBallAtItsPitch)
{
    World().fnPath = [](float t) { return Delivery(t, 0.5f); };
    World().vAim = RwV3d{-0.4f, 0.0f, 4.0f};
    Striker()->bCpuChargeGround = 1;
    BatsmanAnalysePrediction(BatsmanPredictBall(nullptr));
    EXPECT_FLOAT_EQ(Striker()->fCreaseX, -0.4f);
    EXPECT_FLOAT_EQ(Striker()->fStumpsX, -0.4f);
    // The height is a fixed 0.5 and does not come from the aim point, whose y is 0.
    EXPECT_FLOAT_EQ(Striker()->fCreaseY, 0.5f);
    // A human batting side reads the real values.
    HumanBatting();
    // The charge flag is still set here, so it is the pad that turns the aim point off.
    BatsmanAnalysePrediction(BatsmanPredictBall(nullptr));
    EXPECT_NEAR(Striker()->fCreaseX, 0.1f + 0.05f * 0.95f, 1e-4f);
}

TEST_F(TimingTest, FastBallAtTheHeadOrBody)
{
    // The batsman stands at x 0, z 9: trunk bone at 1.0 m, head bone at 1.6 m.
    World().avBones[0] = RwV3d{0.0f, 1.0f, 9.0f};
    World().avBones[6] = RwV3d{0.0f, 1.6f, 9.0f};
    struct Case {
        float fSpeed;
        float fHeight;   // of a level ball through his line
        int bHead;
        int bBody;
    };
    // Each upright runs 0.5 m up from its bone: the body's from 1.0 to 1.5 and the head's from 1.6
    // to 2.1. A ball counts within 0.4 of the body's and 0.3 of the head's, so one at 2.0
    // threatens the head alone.
    const Case kasCases[] = {
        {80.0f, 2.0f, 1, 0},   // along the head's upright; 0.5 above the body's
        {80.0f, 2.5f, 0, 0},   // 0.4 above the head's, beyond 0.1 + 0.2
        {80.0f, 1.4f, 1, 1},   // 0.2 below the head's, along the body's
        {80.0f, 0.7f, 0, 1},   // 0.3 below the body's, within 0.2 + 0.2
        {80.0f, 0.5f, 0, 0},
        {39.0f, 2.0f, 0, 0},   // too slow to threaten
    };
    for (const Case& c : kasCases) {
        // The striker is the same record in each case, so a flag left over from the case before
        // could pass for a new warning.
        Striker()->bBallAtHead = 0;
        Striker()->bBallAtBody = 0;
        theGame()->sBowler.fSpeedMph = c.fSpeed;
        // The height is captured by value because the world keeps the path after this pass of the
        // loop has ended.
        float fHeight = c.fHeight;
        World().fnPath = [fHeight](float t) { return RwV3d{0.0f, fHeight, -10.0f + 20.0f * t}; };
        BatsmanAnalysePrediction(BatsmanPredictBall(nullptr));
        EXPECT_EQ(Striker()->bBallAtHead, (uint32_t)c.bHead) << c.fSpeed << " " << c.fHeight;
        EXPECT_EQ(Striker()->bBallAtBody, (uint32_t)c.bBody) << c.fSpeed << " " << c.fHeight;
    }
}

TEST_F(TimingTest, WarningsOnlyNearTheBattingEnd)
{
    // The same height passing a batsman stood mid-pitch is no threat: only segments from
    // |z| 7 to 10 count.
    World().avBones[0] = RwV3d{0.0f, 1.0f, 3.0f};
    World().avBones[6] = RwV3d{0.0f, 1.6f, 3.0f};
    theGame()->sBowler.fSpeedMph = 80.0f;
    // At 1.4 m this ball raised both warnings for a batsman at z 9, so here it is his place on the
    // pitch that rules them out.
    World().fnPath = [](float t) { return RwV3d{0.0f, 1.4f, -10.0f + 20.0f * t}; };
    BatsmanAnalysePrediction(BatsmanPredictBall(nullptr));
    EXPECT_EQ(Striker()->bBallAtHead, 0u);
    EXPECT_EQ(Striker()->bBallAtBody, 0u);
}

}  // namespace
