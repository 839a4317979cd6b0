/*
 * Checks the small questions other code asks about the bowler: his type, whether he is waiting,
 * whether a moment of the run-up has passed, and the stored gauge, side, history, bounce and aim
 * values. The tests write fields of the one game object directly and read them back through the
 * functions, so each test resets the world before it sets anything.
 */
#include <gtest/gtest.h>

#include "lib/match/ballflow/ballflow.h"
#include "tests/bowler/bowler_test_support.h"

TEST(BowlerTypes, StyleClassHandAndGroupByType)
{
    const struct {
        int iType;
        const char* pszName;
        int iStyle;
        int bRightArm;
        int bSpinner;
    } kCases[] = {
        {LEGSPIN, "LEGSPIN", BOWLER_STYLE_WRISTSPIN, 1, 1},
        {OFFSPIN, "OFFSPIN", BOWLER_STYLE_FINGERSPIN, 1, 1},
        {SLOWLEFTARM, "SLOWLEFTARM", BOWLER_STYLE_FINGERSPIN, 0, 1},
        {SLOWLEFTCHINAMEN, "SLOWLEFTCHINAMEN", BOWLER_STYLE_WRISTSPIN, 0, 1},
        {LEFTARMSWING, "LEFTARMSWING", BOWLER_STYLE_SWING, 0, 0},
        {LEFTARMMEDIUMFAST, "LEFTARMMEDIUMFAST", BOWLER_STYLE_MEDIUMFAST, 0, 0},
        {LEFTARMFAST, "LEFTARMFAST", BOWLER_STYLE_FAST, 0, 0},
        {RIGHTARMSWING, "RIGHTARMSWING", BOWLER_STYLE_SWING, 1, 0},
        {RIGHTARMMEDIUMFAST, "RIGHTARMMEDIUMFAST", BOWLER_STYLE_MEDIUMFAST, 1, 0},
        {RIGHTARMFAST, "RIGHTARMFAST", BOWLER_STYLE_FAST, 1, 0},
        // Invalid types: no style, never left-arm, counted as pace by the "above 3" rule.
        {10, "", BOWLER_STYLE_INVALID, 1, 0},
        {15, "", BOWLER_STYLE_INVALID, 1, 0},
    };
    for (const auto& c : kCases) {
        ResetBowlingWorld();
        // Type name and style take an argument, but the hand, spin and pace questions without one
        // look at the current bowler, so he has to be set first.
        CRICKETPLAYER* pBowler = SetCurrentBowler(c.iType);
        EXPECT_STREQ(BowlerGetTypeName(c.iType), c.pszName);
        EXPECT_EQ(BowlerGetStyleClass(pBowler), c.iStyle) << c.iType;
        EXPECT_EQ(BowlerIsRightArm(), c.bRightArm) << c.iType;
        EXPECT_EQ(BowlerIsSpinner(), c.bSpinner) << c.iType;
        EXPECT_EQ(BowlerIsPace(), c.bSpinner ? 0 : 1) << c.iType;
        EXPECT_EQ(PlayerIsPaceBowler(pBowler), c.bSpinner ? 0 : 1) << c.iType;
    }
}

TEST(BowlerTypes, NoBowlerIsNeitherSpinNorPaceOfAnyRealType)
{
    ResetBowlingWorld();
    EXPECT_EQ(BowlerGetStyleClass(nullptr), BOWLER_STYLE_INVALID);
    EXPECT_EQ(BowlerIsSpinner(), 0);
    // No player at all is not pace, unlike a player of an invalid type, who counts as pace in the
    // table above.
    EXPECT_EQ(PlayerIsPaceBowler(nullptr), 0);
}

TEST(BowlerQueries, WaitingNeedsStateOneAndABallNotFinished)
{
    ResetBowlingWorld();
    S_Bowler* psBowler = &theGame()->sBowler;
    psBowler->iState = 1;
    BallSetPhase(BP_IDLE);
    EXPECT_EQ(BowlerIsWaiting(), 1);
    // The set-up puts the ball in the run-up as it enters state 1: that is the wait.
    BallSetPhase(BP_RUNUP);
    EXPECT_EQ(BowlerIsWaiting(), 1);
    BallSetPhase(BP_FINISHED);
    EXPECT_EQ(BowlerIsWaiting(), 0);
    psBowler->iState = 2;
    EXPECT_EQ(BowlerIsWaiting(), 0);
}

TEST(BowlerQueries, TimeCrossedOnlyInsideThisFrameOfTheRunUp)
{
    ResetBowlingWorld();
    // The frame time is part of the answer: the clock counts down, and adding one frame to it
    // gives where it stood before.
    TestEngine(false)->FrameTime = 0.1f;
    S_Bowler* psBowler = &theGame()->sBowler;
    psBowler->fRunUpClock = 1.0f;   // the clock went from 1.1 to 1.0 this frame
    const struct {
        int iState;
        float fTime;
        int iExpected;
    } kCases[] = {
        {4, 1.05f, 1}, {4, 1.0f, 0}, {4, 1.1f, 0}, {4, 0.5f, 0},
        {2, 1.05f, 1}, {6, 1.05f, 1}, {1, 1.05f, 0}, {7, 1.05f, 0}, {20, 1.05f, 0},
    };
    for (const auto& c : kCases) {
        psBowler->iState = c.iState;
        EXPECT_EQ(BowlerTimeCrossed(c.fTime), c.iExpected) << c.iState << " " << c.fTime;
    }
}

TEST(BowlerQueries, GaugeRoundTheWicketAndAimHistory)
{
    ResetBowlingWorld();
    S_Game* psGame = theGame();
    psGame->sBowler.fGauge = 0.42f;
    psGame->sBowlingAim.fGaugeLow = 0.1f;
    psGame->sBowlingAim.fGaugeHigh = 0.9f;
    EXPECT_FLOAT_EQ(BowlingGetGaugeValue(), 0.42f);
    float fLow = 0, fHigh = 0;
    BowlingGetGaugeRange(&fLow, &fHigh);
    EXPECT_FLOAT_EQ(fLow, 0.1f);
    EXPECT_FLOAT_EQ(fHigh, 0.9f);

    BowlingSetRoundTheWicket(0, 1);
    BowlingSetRoundTheWicket(1, 1);
    BowlingSetRoundTheWicket(2, 1);   // not a side: ignored
    EXPECT_EQ(BowlingGetRoundTheWicket(0), 1);
    BowlingResetRoundTheWicket();
    // Both sides were set to 1 above, so a sum of zero shows that the reset clears the two of
    // them.
    EXPECT_EQ(BowlingGetRoundTheWicket(0) + BowlingGetRoundTheWicket(1), 0);

    // One value in each block, so clearing just the first would fail.
    psGame->sBowlingAim.aiHistory[0][0] = 5;
    psGame->sBowlingAim.aiHistory[1][13] = 7;
    BowlingClearAimHistory();
    for (const auto& aiRow : psGame->sBowlingAim.aiHistory)
        for (int iValue : aiRow)
            EXPECT_EQ(iValue, 0);
    EXPECT_EQ(BowlingGetTestMode(), 0);

    BowlingMarkerShow();
    EXPECT_EQ(psGame->sBowlingAim.bMarkerVisible, 1);
    BowlingMarkerHide();
    EXPECT_EQ(psGame->sBowlingAim.bMarkerVisible, 0);
}

TEST(BowlerQueries, AnUnsetBounceFactorNeverKillsTheBounce)
{
    ResetBowlingWorld();
    // Nothing has set a factor since the reset, and 1.0 is what PitchBounceFactors gives for a
    // bounce that does not vary. A factor that has been set, like 0.8 below, comes back unchanged.
    EXPECT_FLOAT_EQ(BowlerGetBounceFactor(), 1.0f);
    theGame()->sBowler.fBounceFactor = 0.8f;
    EXPECT_FLOAT_EQ(BowlerGetBounceFactor(), 0.8f);
    // The sign gives the side, so it must survive the getter.
    theGame()->sBowler.fSeamDeviation = -3.0f;
    EXPECT_FLOAT_EQ(BowlerGetSeamDeviation(), -3.0f);
    theGame()->sBowlingAim.vAimPoint = {0.2f, 0.0f, 6.0f};
    RwV3d vAim;
    BowlingGetAimPoint(&vAim);
    EXPECT_FLOAT_EQ(vAim.z, 6.0f);
}
