// The frame time, the order of a match frame, the skipped renders and the ball in a hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/world/world.h"
#include "lib/ball/ball.h"
#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/frame/frame.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/match_frame/render_standins.h"

// Stand-ins that make the rest of a frame's steps visible in the call log.
void FieldSettingShowName(void) { PendingNoteCall("FieldSettingShowName"); }
void CloseCatchUpdate(S_Game*, S_CloseCatch*) { PendingNoteCall("CloseCatchUpdate"); }
int FieldingDebugRender(void)
{
    PendingNoteCall("FieldingDebugRender");
    return 0;
}
int CameraDirectorUpdate(S_CameraDirector*)
{
    PendingNoteCall("CameraDirectorUpdate");
    return -1;
}
void engineUpdateAnimationControlAC(S_GameEngine*, int iSlot, float)
{
    // The function is called with a slot number, so only slot 0 is noted; otherwise the log would
    // repeat the name for other slots.
    if (iSlot == 0)
        PendingNoteCall("AnimationsAdvance");
}

namespace {

// Empties the call log, plays exactly one frame and returns the names in the order they were
// called. Whatever starting the match logged is dropped.
std::vector<std::string> FrameCalls(void)
{
    PendingCallsReset();
    HarnessFrame();
    std::vector<std::string> as;
    for (int i = 0; i < PendingCallTotal(); ++i)
        as.push_back(PendingCallName(i));
    return as;
}

// Finds the first call of that name, or -1 when it was not made. As -1 is below every real index,
// a bare less-than check would also pass for a missing call.
int IndexOf(const std::vector<std::string>& as, const char* psz)
{
    for (size_t i = 0; i < as.size(); ++i)
        if (as[i] == psz)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(MatchFrameTime, ClampsScalesAndAverages)
{
    struct Case {
        const char* pszWhat;
        float fPrevious, fMeasured;
        int bFinished;
        float fExpected;
    };
    // The result is the mean of the previous time and the clamped measure. The floor is 0.001 s;
    // the ceiling is 0.05 s in play and 0.066 s once the ball is finished. A stall of 0.5 s after
    // 0.02 s thus gives 0.035 s in play and 0.043 s between balls.
    const Case acCases[] = {
        {"a normal frame", 0.016f, 0.018f, 0, 0.017f},
        {"faster than the floor", 0.016f, 0.0001f, 0, (0.016f + 0.001f) / 2},
        {"a zero measure", 0.002f, 0.0f, 0, (0.002f + 0.001f) / 2},
        {"a 0.5 s stall in play", 0.02f, 0.5f, 0, (0.02f + 0.05f) / 2},
        {"a 0.5 s stall between balls", 0.02f, 0.5f, 1, (0.02f + 0.066f) / 2},
        {"just under the finished ceiling", 0.06f, 0.06f, 1, 0.06f},
    };
    for (const Case& c : acCases)
        EXPECT_FLOAT_EQ(GameFrameTimeStep(c.fPrevious, c.fMeasured, c.bFinished), c.fExpected) << c.pszWhat;
}

TEST(MatchFrameTime, TicksWithinOneMillisecondStillAdvance)
{
    // The arguments are the current tick and the last one. An equal or earlier tick gives the last
    // one plus 1, so time never stands still or runs back.
    EXPECT_EQ(GameFrameTick(1000, 1000), 1001u);
    EXPECT_EQ(GameFrameTick(999, 1000), 1001u);
    EXPECT_EQ(GameFrameTick(1017, 1000), 1017u);
    // 5 is smaller as a plain number but lies 21 ticks later across the wrap, so the order has to
    // come from the wrapped difference.
    EXPECT_EQ(GameFrameTick(5u, 0xfffffff0u), 5u);   // across the wrap of the tick count
}

TEST(MatchFrameTime, TheTickKeepsTheSceneFrameTimeInBounds)
{
    S_GameEngine* psEngine = HarnessStartMatch(20);
    // The measured time depends on the machine, so only bounds are checked. Starting inside them
    // matters, because each step averages with the time before.
    psEngine->FrameTime = 0.02f;
    for (int i = 0; i < 5; ++i) {
        GameUpdateFrameTime();
        EXPECT_GE(psEngine->FrameTime, 0.0005f);
        EXPECT_LE(psEngine->FrameTime, 0.05f);
    }
}

TEST(MatchFrame, StepsOfALiveFrameComeInOrder)
{
    // A camera is set because the last step checked below is its raster being shown.
    HarnessStartMatch(20)->MainCamera = TestCamera();
    ASSERT_EQ(BallGetPhase(), BP_RUNUP);
    // The fielding step shows by the keep-apart switch it makes outside a delivery's flight.
    g_aPlayerCtrlSlots[4].sOn = 1;
    const std::vector<std::string> as = FrameCalls();
    // A switch that went from 1 to 0 proves that the fielding step ran, although it logs no call.
    EXPECT_EQ(g_aPlayerCtrlSlots[4].sOn, 0);
    const char* const apszOrder[] = {"AnimationsAdvance", "FieldSettingShowName", "IgOverlayUpdate",
                                     "CameraDirectorUpdate", "RwCameraShowRaster"};
    // Starting at -1 makes a missing call fail as well, since its index of -1 is not greater.
    int iPrevious = -1;
    for (const char* psz : apszOrder) {
        const int i = IndexOf(as, psz);
        EXPECT_GT(i, iPrevious) << psz;
        iPrevious = i;
    }
    EXPECT_EQ(IndexOf(as, "CutSceneUpdate"), -1);
}

TEST(MatchFrame, AFinishedBallRunsTheCutSceneStepButNoPlayers)
{
    HarnessStartMatch(20);
    BallSetPhase(BP_FINISHED);
    g_aPlayerCtrlSlots[4].sOn = 1;
    const std::vector<std::string> as = FrameCalls();
    // The switch is still on, so the fielding step was skipped for the finished ball.
    EXPECT_EQ(g_aPlayerCtrlSlots[4].sOn, 1);
    // Checked before the order: the comparison that follows would also hold for a missing call.
    EXPECT_GE(IndexOf(as, "CutSceneUpdate"), 0);
    EXPECT_LT(IndexOf(as, "CutSceneUpdate"), IndexOf(as, "AnimationsAdvance"));
    EXPECT_LT(IndexOf(as, "IgOverlayUpdate"), IndexOf(as, "CameraDirectorUpdate"));
}

TEST(MatchFrame, AnIdleBallMovesNothingButStillPosesAndRenders)
{
    HarnessStartMatch(20);
    BallSetPhase(BP_IDLE);
    BallFlowGet()->bDeliveryLive = 0;
    // Left on to show that an idle ball skips the fielding step, just as the missing animation
    // call shows that no one is moved.
    g_aPlayerCtrlSlots[4].sOn = 1;
    const std::vector<std::string> as = FrameCalls();
    EXPECT_EQ(IndexOf(as, "AnimationsAdvance"), -1);
    EXPECT_EQ(g_aPlayerCtrlSlots[4].sOn, 1);
    EXPECT_GE(IndexOf(as, "IgOverlayUpdate"), 0);
    EXPECT_GE(IndexOf(as, "CameraDirectorUpdate"), 0);
}

TEST(MatchFrame, SkippedRendersPresentNothing)
{
    S_GameEngine* psEngine = HarnessStartMatch(20);
    psEngine->MainCamera = TestCamera();
    // One skip is asked for. The first render uses it up without presenting anything, and the
    // second shows the raster once.
    GameSkipRenderFrames(1);
    PendingCallsReset();
    GameRenderMatch(psEngine);
    EXPECT_EQ(PendingCallCount("RwCameraShowRaster"), 0);
    EXPECT_EQ(PendingCallCount("RwCameraBeginUpdate"), 0);
    EXPECT_EQ(GameGetSkipRenderFrames(), 0);
    GameRenderMatch(psEngine);
    EXPECT_EQ(PendingCallCount("RwCameraShowRaster"), 1);
}

TEST(MatchFrame, TheBallBlendsIntoTheHandOverFortyMilliseconds)
{
    S_GameEngine* psEngine = HarnessStartMatch(20);
    S_Ball* psBall = &psEngine->Ball;
    BallSetHolder(SLOT_BOWLER, 0);
    S_BallFlow* psFlow = BallFlowGet();
    // The hand point: where the ball sits once the blend is over.
    psFlow->fHoldTime = 0.04f;
    BallFollowHand(psBall, 0.01f);
    const RwV3d vHand = psBall->vPos;
    psFlow->vBlendStart = {1.0f, 2.0f, 3.0f};
    // Half of the blend time puts the ball midway between its start and the hand, hence the means
    // below.
    psFlow->fHoldTime = 0.02f;
    BallFollowHand(psBall, 0.01f);
    EXPECT_NEAR(psBall->vPos.x, (1.0f + vHand.x) / 2, 1e-4f);
    EXPECT_NEAR(psBall->vPos.y, (2.0f + vHand.y) / 2, 1e-4f);
    EXPECT_NEAR(psBall->vPos.z, (3.0f + vHand.z) / 2, 1e-4f);
    // The step is added after the ball is placed: the position used 0.02 s and the time then moves
    // to 0.03 s. Adding it first would have put the ball three quarters of the way.
    EXPECT_FLOAT_EQ(psFlow->fHoldTime, 0.03f);
    psFlow->fHoldTime = 0.04f;
    BallFollowHand(psBall, 0.01f);
    EXPECT_NEAR(psBall->vPos.x, vHand.x, 1e-4f);
    EXPECT_NEAR(psBall->vPos.y, vHand.y, 1e-4f);

    // Without a holder the ball stays where it is.
    BallReleaseFromHand();
    // A place away from the hand, so a ball that still followed it would be seen to move.
    psBall->vPos = {5.0f, 0.5f, 1.0f};
    BallFollowHand(psBall, 0.01f);
    EXPECT_FLOAT_EQ(psBall->vPos.x, 5.0f);
}

// The ball model is placed where the ball is (engine units), so it is drawn, shadowed and
// followed by the cameras there, not left at the middle.
TEST(MatchFrame, TheBallModelStandsWhereTheBallIs)
{
    S_GameEngine* psEngine = HarnessStartMatch(20);
    ASSERT_NE(psEngine->BallModel, nullptr);
    S_Ball* psBall = &psEngine->Ball;
    psBall->uFlags = BALL_FLAG_IN_HAND;   // no roll bump
    psBall->vPos = {-20.0f, 1.5f, 3.0f};
    BallUpdateModel(psEngine);
    const RwMatrix* pm = RwFrameGetMatrix(RpClumpGetFrame(psEngine->BallModel));
    // The model stands in engine units, 0.111 to one unit of the ball's position, so x goes from
    // -20 to -2.22.
    EXPECT_NEAR(pm->pos.x, -20.0f * 0.111f, 1e-4f);
    EXPECT_NEAR(pm->pos.y, 1.5f * 0.111f, 1e-4f);
    EXPECT_NEAR(pm->pos.z, 3.0f * 0.111f, 1e-4f);
    // The camera's ball position has to agree with the model's scaled place, not with vPos.
    const RwV3d vSeen = CameraGetBallPosition(psEngine);
    EXPECT_NEAR(vSeen.x, pm->pos.x, 1e-5f);
    EXPECT_NEAR(vSeen.z, pm->pos.z, 1e-5f);
}
