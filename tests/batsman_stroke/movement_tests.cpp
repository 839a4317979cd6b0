// Places, stances, the shuffle and its clamp, turning back and the non-striker.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/batsman/batsman.h"
#include "lib/batsman/stroke_local.h"
#include "lib/bowler/bowler.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "tests/batsman_stroke/stroke_support.h"

namespace {

// Checks where the batsmen stand, how the striker shuffles and turns back, and which animations
// follow from each state. Most tests set up the world, run BatsmanDeliveryInit and then change the
// bowler's state, the pad or the playing animation by hand before calling the update again. What
// the batsman did is read from his record and from SceneLog, the list of animation requests, which
// is cleared wherever an exact count is needed. Player 0 is the striker and player 1 the
// non-striker.
struct StartCase {
    int iRole;
    int bMirror;
    int bLeftArm;
    int bRound;
    int iZDir;
    float x, z, fHeading;
};

TEST(StartPosition, StrikerAndNonStrikerByHandArmAndDirection)
{
    // Mirroring the striker negates x and turns heading h into 180 - h; bowling towards -z negates
    // x and z and adds 180. The third row does both: -0.8, 8.84, 180 becomes 0.8, 8.84, 0 and then
    // -0.8, -8.84, 180. The non-striker's side depends on the bowler's arm and on round the
    // wicket, each of which swaps it.
    const StartCase kCases[] = {
        {0, 0, 0, 0, 1, -0.8f, 8.84f, 180.0f},
        {0, 1, 0, 0, 1, 0.8f, 8.84f, 0.0f},
        {0, 1, 0, 0, -1, -0.8f, -8.84f, 180.0f},   // left-hander towards -z
        {1, 0, 0, 0, 1, -2.0f, -9.4f, 120.0f},
        {1, 1, 1, 0, 1, 2.0f, -9.4f, 60.0f},      // left-arm bowler
        {1, 1, 1, 1, 1, -2.0f, -9.4f, 60.0f},     // left-arm round the wicket
        {1, 0, 0, 0, -1, 2.0f, 9.4f, 300.0f},
    };
    for (const StartCase& c : kCases) {
        RwV3d v;
        float fHeading = 0.0f;
        BatsmanStartPositionFor(&v, &fHeading, c.iRole, c.bMirror, c.bLeftArm, c.bRound, c.iZDir);
        EXPECT_FLOAT_EQ(v.x, c.x);
        EXPECT_FLOAT_EQ(v.y, 0.0f);
        EXPECT_FLOAT_EQ(v.z, c.z);
        EXPECT_FLOAT_EQ(fHeading, c.fHeading);
    }
}

TEST(ShuffleDecide, TheTable)
{
    struct Case {
        int bOn, bOff, bA, bB, iResult;
    };
    // With neither bOn nor bOff set, bA gives 2 and wins over bB, which gives 1, and no input
    // gives -1. With bOn set, bB alone gives -1 and no input gives 0; with bOff set, bA alone
    // gives -1 in the same way. In those two states the other input still gives its own number,
    // even when both are held.
    const Case kCases[] = {
        {1, 0, 0, 1, -1}, {1, 0, 0, 0, 0}, {1, 0, 1, 0, 2}, {1, 0, 1, 1, 2},
        {0, 1, 1, 0, -1}, {0, 1, 0, 0, 0}, {0, 1, 0, 1, 1}, {0, 1, 1, 1, 1},
        {0, 0, 0, 0, -1}, {0, 0, 0, 1, 1}, {0, 0, 1, 0, 2}, {0, 0, 1, 1, 2},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(BatsmanShuffleDecide(c.bOn, c.bOff, c.bA, c.bB), c.iResult)
            << c.bOn << c.bOff << c.bA << c.bB;
}

TEST(Shuffle, ReachingTheClampKeepsTheAnimationAndHoldsTheBound)
{
    S_GameEngine* psEngine = ResetStrokeWorld(3, 50, 1);
    MakeStriker(false);
    MakeBowler(8);
    S_Pad* pPad = StrikerPad();
    S_Batsman* psStriker = &theGame()->asBatsmen[0];
    BatsmanDeliveryInit(theGame(), psStriker, &theGame()->asBatsmen[1]);
    PadSet(pPad, PAD_LEFT);
    EXPECT_TRUE(BatsmanShuffle(psEngine, theGame(), psStriker));
    EXPECT_EQ(psStriker->bShuffleOff, 1u);
    // The count after the first step is the reference: holding the button on must not add to it.
    const size_t uRequests = SceneLog().asRequests.size();
    ASSERT_GT(uRequests, 0u);
    EXPECT_TRUE(SceneLog().asRequests.back().bBlend);
    EXPECT_EQ(SceneLog().asRequests.back().iAnim, BatsmanAnim(BATANIM_STNCE34L));

    // Held on: nothing new is started, and the clamp keeps him inside.
    engineGetPlayerPosition(psEngine, 0)->x = -3.0f * 0.111f;
    EXPECT_TRUE(BatsmanShuffle(psEngine, theGame(), psStriker));
    BatsmanClampInCrease(psEngine, theGame(), psStriker);
    EXPECT_EQ(SceneLog().asRequests.size(), uRequests);
    EXPECT_NEAR(engineGetPlayerPosition(psEngine, 0)->x * 9.009f, -0.6f, 1e-3f);
    EXPECT_NEAR(engineGetPlayerPosition(psEngine, 0)->z * 9.009f, 8.84f, 1e-3f);

    // Let go: he stops.
    PadSet(pPad, 0);
    // Releasing the button must both report that he no longer shuffles and request the standing
    // animation, or the step would go on playing.
    EXPECT_FALSE(BatsmanShuffle(psEngine, theGame(), psStriker));
    EXPECT_EQ(SceneLog().asRequests.back().iAnim, BatsmanAnim(BATANIM_STNCE06));
}

TEST(TurnBack, ComputerTurnsAtTheFirstTestHumanMayStayOut)
{
    S_GameEngine* psEngine = ResetStrokeWorld(3, 50, 1);
    MakeStriker(false);
    MakeBowler(0);
    S_Batsman* psStriker = &theGame()->asBatsmen[0];
    BatsmanDeliveryInit(theGame(), psStriker, &theGame()->asBatsmen[1]);
    psStriker->pShot = BatsmanShotGetRow(52);   // down the pitch
    ASSERT_TRUE(BatsmanShotIsAdvance(psStriker->pShot));
    // No pad has been taken yet, so this is still the computer's batsman, and he turns at the
    // first test.
    EXPECT_TRUE(BatsmanShouldTurnBack(psEngine, theGame(), psStriker));

    // Called for its effect: from here on the striker is played by a human, which is why the
    // result itself is not used.
    S_Pad* pPad = StrikerPad();
    (void)pPad;
    psStriker->fOutOfGroundTime = 0.0f;
    int iFrames = 0;
    // Each call that answers no also counts one frame of time out of the ground, so the number of
    // calls times FrameTime gives the delay of about 2 seconds. The limit of 200 ends the loop if
    // he never turns, and has to stay above 2 / FrameTime.
    while (!BatsmanShouldTurnBack(psEngine, theGame(), psStriker) && iFrames < 200)
        ++iFrames;
    EXPECT_NEAR(iFrames * psEngine->FrameTime, 2.0f, 0.05f);
    psStriker->fOutOfGroundTime = 0.0f;
    // The clock was just set back to zero, so only the leave request can make him turn at once.
    psStriker->bLeaveRequested = 1;
    EXPECT_TRUE(BatsmanShouldTurnBack(psEngine, theGame(), psStriker));

    BatsmanTurnBack(psStriker, psEngine, theGame());
    EXPECT_EQ(psStriker->bTurned, 1u);
    // Turning back ends with three requests, and the first of them carries the stroke and the half
    // turn. With fewer than three in the log the unsigned index would wrap round.
    EXPECT_EQ(SceneLog().asRequests[SceneLog().asRequests.size() - 3].iAnim,
              BatsmanAnim(BATANIM_SHOT33));
    EXPECT_FLOAT_EQ(SceneLog().asRequests[SceneLog().asRequests.size() - 3].fAngle, -180.0f);
}

TEST(NonStriker, BacksUpInTheLastSecondsOfTheRunUp)
{
    S_GameEngine* psEngine = ResetStrokeWorld(3, 50, 1);
    MakeStriker(false);
    MakeBowler(4);   // left-arm
    S_Batsman* psNon = &theGame()->asBatsmen[1];
    BatsmanDeliveryInit(theGame(), &theGame()->asBatsmen[0], psNon);
    EXPECT_EQ(psNon->iState, NONSTRIKER_STATE_AT_END);
    EXPECT_EQ(psNon->iMirror, kBatsmanMirror);
    S_Bowler* psBowler = &theGame()->sBowler;
    psBowler->iState = BOWLER_STATE_RUNUP;
    // The clock falls towards the release, so 6.0 is still too early and 5.0 is late enough. The
    // point at which he starts lies from 5.0 up to just below 6.0.
    psBowler->fRunUpClock = 6.0f;
    BatsmanNonStrikerUpdate(psEngine, theGame(), psNon);
    EXPECT_EQ(psNon->iState, NONSTRIKER_STATE_AT_END);
    psBowler->fRunUpClock = 5.0f;
    BatsmanNonStrikerUpdate(psEngine, theGame(), psNon);
    EXPECT_EQ(psNon->iState, NONSTRIKER_STATE_BACKING_UP);
    // The scripted controller plays the first queued item; once the backing-up step plays
    // he is backed up, never passing through 53.
    BatsmanNonStrikerUpdate(psEngine, theGame(), psNon);
    EXPECT_EQ(psNon->iState, NONSTRIKER_STATE_BACKING_UP);
    // Progress depends on the animation that is playing, not on the number of updates: the call
    // above left him backing up, and putting the next step in front moves him on.
    engineResetAnimationControl(psEngine, 1);
    engineQueueAnimation(psEngine, 1, BatsmanAnim(BATANIM_BATNON02), 0, 0.0f, nullptr);
    BatsmanNonStrikerUpdate(psEngine, theGame(), psNon);
    EXPECT_EQ(psNon->iState, NONSTRIKER_STATE_BACKED_UP);
}

TEST(PlayStroke, HeadingFromTheRowMirroredAndTurned)
{
    ResetStrokeWorld(3, 50, 1, -1);
    MakeStriker(true);
    MakeBowler(8);
    S_Batsman* psStriker = &theGame()->asBatsmen[0];
    psStriker->iMirror = kBatsmanMirror;
    psStriker->pShot = BatsmanShotGetRow(2);   // facing 12
    SceneLog().asRequests.clear();
    BatsmanPlayStroke(psStriker, BatsmanShotGetAnim(psStriker->pShot), 0);
    ASSERT_EQ(SceneLog().asRequests.size(), 3u);
    const S_AnimRequest& r = SceneLog().asRequests[0];
    // The row's 12 plus 180 is 192; mirroring makes it 180 - 192 = -12, and the bowling direction
    // of -1 adds 180, giving 168.
    EXPECT_FLOAT_EQ(r.fAngle, 180.0f - (12.0f + 180.0f) + 180.0f);
    EXPECT_EQ(r.iFlags, (int)kBatsmanMirror | 4);
    EXPECT_TRUE(SceneLog().asRequests[1].bAligned);
    SceneLog().asRequests.clear();
    // With -99 only the stroke itself is requested, without the two items that followed it above.
    BatsmanPlayStroke(psStriker, BatsmanShotGetAnim(psStriker->pShot), -99);
    EXPECT_EQ(SceneLog().asRequests.size(), 1u);
}

}  // namespace

namespace {

// Makes one animation the striker's current one by emptying his queue first; queued behind older
// items it would not be the one playing. It takes a BATANIM value and maps it itself.
void PlayNow(S_GameEngine* psEngine, int iWhich)
{
    engineResetAnimationControl(psEngine, 0);
    engineQueueAnimation(psEngine, 0, BatsmanAnim(iWhich), 0, 0.0f, nullptr);
}

TEST(Stance, IdlesSettlingAndReady)
{
    S_GameEngine* psEngine = ResetStrokeWorld(9, 50, 1);
    MakeStriker(false);
    MakeBowler(8);
    S_Game* psGame = theGame();
    S_Batsman* ps = &psGame->asBatsmen[0];
    BatsmanDeliveryInit(psGame, ps, &psGame->asBatsmen[1]);
    EXPECT_EQ(ps->iState, BATSMAN_STATE_RESET);
    psGame->sBowler.iState = BOWLER_STATE_WAITING;
    // A waiting bowler takes the striker from reset to his stance, the state in which the idles
    // below are queued.
    BatsmanSwingControl(psEngine, psGame, ps);
    EXPECT_EQ(ps->iState, BATSMAN_STATE_STANCE);

    // The stance loop starts: one idle is queued, and only one while it plays.
    PlayNow(psEngine, BATANIM_STNCE01A);
    SceneLog().asRequests.clear();
    BatsmanSwingControl(psEngine, psGame, ps);
    // The second call sees the same loop still playing and must not queue another idle.
    BatsmanSwingControl(psEngine, psGame, ps);
    ASSERT_EQ(SceneLog().asRequests.size(), 1u);
    const int iIdle = SceneLog().asRequests[0].iAnim;
    EXPECT_TRUE(iIdle == BatsmanAnim(BATANIM_STNCE06) || iIdle == BatsmanAnim(BATANIM_STNCE07) ||
                iIdle == BatsmanAnim(BATANIM_STNCE08));
    EXPECT_EQ(SceneLog().asRequests[0].iFlags, 0x1004);
    // The log holds the mapped animation number, while PlayNow expects the BATANIM value, so the
    // idle drawn at random is translated back before it is played.
    PlayNow(psEngine, iIdle == BatsmanAnim(BATANIM_STNCE06) ? BATANIM_STNCE06
                      : iIdle == BatsmanAnim(BATANIM_STNCE07) ? BATANIM_STNCE07 : BATANIM_STNCE08);
    SceneLog().asRequests.clear();
    BatsmanSwingControl(psEngine, psGame, ps);
    EXPECT_EQ(SceneLog().asRequests.size(), 1u);

    // The run-up moves him through settling into his stance, and the stride makes him ready.
    psGame->sBowler.iState = BOWLER_STATE_CHOSEN;
    BatsmanSwingControl(psEngine, psGame, ps);
    EXPECT_EQ(ps->iState, BATSMAN_STATE_SETTLING);
    // Settling ends when this animation is the one playing; the bowler's state stays the same
    // between the two calls.
    PlayNow(psEngine, BATANIM_STNCE06);
    BatsmanSwingControl(psEngine, psGame, ps);
    EXPECT_EQ(ps->iState, BATSMAN_STATE_IN_STANCE);
    psGame->sBowler.iState = BOWLER_STATE_STRIDE;
    SceneLog().asRequests.clear();
    BatsmanSwingControl(psEngine, psGame, ps);
    EXPECT_EQ(ps->iState, BATSMAN_STATE_READY);
    // Becoming ready queues two items in order. The first keeps the heading of 180 that a
    // right-hander has at this end.
    ASSERT_EQ(SceneLog().asRequests.size(), 2u);
    EXPECT_EQ(SceneLog().asRequests[0].iAnim, BatsmanAnim(BATANIM_STNCE07));
    EXPECT_FLOAT_EQ(SceneLog().asRequests[0].fAngle, 180.0f);
    EXPECT_EQ(SceneLog().asRequests[1].iFlags, 0x1002);
}

}  // namespace
