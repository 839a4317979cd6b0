// Cut-scene playback: the finished test, follow-ons, the step's skip and hold buttons, the
// cameras, the cast's starts and the mirroring.
#include <cmath>

#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/scene/team/team.h"
#include "lib/system/pad/pad.h"
#include "tests/camera_cutscene/cutscene_fixture.h"

using namespace cutscene_test;

namespace {

// The scene callbacks are plain functions without a user pointer, so their counts live at file
// scope and SetUp zeroes them for each test.
int s_iEnds, s_iStarts, s_iSkips, s_iFrames, s_iDoneCalls, s_iDoneAnswer;
void CountEnd(S_CutScene*) { ++s_iEnds; }
void CountStart(void) { ++s_iStarts; }
void CountSkip(void) { ++s_iSkips; }
void CountFrame(void) { ++s_iFrames; }
// Answers no until a test sets s_iDoneAnswer to 1, since SetUp leaves it at 0.
int Done(void)
{
    ++s_iDoneCalls;
    return s_iDoneAnswer;
}

class PlaybackTest : public CutSceneTest {
protected:
    void SetUp() override
    {
        CutSceneTest::SetUp();
        s_iEnds = s_iStarts = s_iSkips = s_iFrames = s_iDoneCalls = s_iDoneAnswer = 0;
    }
};

// One cycling animation at 90 degrees, for tests where the player's movement doesn't matter.
const std::vector<std::pair<int, float>> kStand = {{kStandAnim, 90.0f}};

}  // namespace

TEST_F(PlaybackTest, TheMenuSceneNeverEndsByTimeAndEndsWhenAnotherPlays)
{
    // The -1 leaves out the Duration line, so the 999999 seconds given to CutScenePlay hold.
    SceneTexts()[17] = SceneText({0.0f, 5.0f}, -1.0f, "");   // no Duration, no cast
    CutScenePlay(Scene(), 17, 999999.0f);
    CutSceneSetEndCallback(Scene(), CountEnd);
    EXPECT_FLOAT_EQ(Scene()->fDuration, 999999.0f);
    // An hour of frames at a long frame time.
    E()->FrameTime = 10.0f;
    // 400 frames of 10 seconds make 4000 seconds, still far below the duration, so the end
    // callback must not have run.
    Frames(400);
    EXPECT_EQ(s_iEnds, 0);
    EXPECT_EQ(Scene()->iSceneId, 17);
    EXPECT_GT(Scene()->fElapsed, 3999.0f);
    E()->FrameTime = kFrameTime;
    SceneTexts()[132] = SceneText({0.0f}, 1.0f, "");
    CutScenePlay(Scene(), 132, 1.0f);
    EXPECT_EQ(Scene()->iSceneId, 132);
    // Playing another scene starts with no end callback; the one set for scene 17 doesn't carry
    // over.
    EXPECT_EQ(Scene()->pfnEnd, nullptr);
}

TEST_F(PlaybackTest, AFileDurationReplacesTheGivenOneAndTheEndRunsOnce)
{
    SceneTexts()[113] = SceneText({0.0f}, 0.5f, PlayerBlock("Umpire", 0.0f, 0.0f, -1.0f, kStand));
    CutScenePlay(Scene(), 113, 20.0f);
    EXPECT_FLOAT_EQ(Scene()->fDuration, 0.5f);
    CutSceneSetEndCallback(Scene(), CountEnd);
    // 14 frames are about 0.47 seconds, just short of the file's 0.5; the 10 after them pass it.
    // The extra frames also show that the end doesn't run a second time.
    Frames(14);
    EXPECT_EQ(s_iEnds, 0);
    // The text names one player, yet the cast covers every slot, because those without a part are
    // parked.
    EXPECT_EQ(CutSceneGetActive()->iCount, kCutScenePlayers);
    EXPECT_EQ(E()->bCutScene, 1);
    Frames(10);
    EXPECT_EQ(s_iEnds, 1);
    EXPECT_EQ(CutSceneGetActive()->iCount, 0);
    EXPECT_EQ(E()->bCutScene, 0);
}

TEST_F(PlaybackTest, ADoneTestAnsweringNoKeepsTheSceneOnAfterItsDuration)
{
    SceneTexts()[113] = SceneText({0.0f}, -1.0f, "");
    CutScenePlay(Scene(), 113, 1.0f);
    CutSceneSetEndCallback(Scene(), CountEnd);
    CutSceneSetDoneTest(Scene(), Done);
    // The duration of 1 second is long past, but the done test has the last word. Once it answers
    // yes, the end follows within two frames.
    Frames(150);  // five seconds
    EXPECT_EQ(s_iEnds, 0);
    EXPECT_GT(s_iDoneCalls, 0);
    s_iDoneAnswer = 1;
    Frames(2);
    EXPECT_EQ(s_iEnds, 1);
}

TEST_F(PlaybackTest, ANegativeDurationEndsAtOnceAndAnEmptyFileStillPlaysItsDuration)
{
    CutScenePlay(Scene(), 113, 2.0f);  // no text: an empty scene file
    EXPECT_EQ(CutSceneGetActive()->iCount, 0);
    CutSceneSetEndCallback(Scene(), CountEnd);
    // 59 frames are about 1.97 seconds of the 2; three more pass the end. Staying clear of frame
    // 60 itself keeps float rounding out of the result.
    Frames(59);
    EXPECT_EQ(s_iEnds, 0);
    Frames(3);
    EXPECT_EQ(s_iEnds, 1);
    // A negative duration is already over when the scene starts, so the first frame runs the end
    // and the count goes from 1 to 2.
    CutScenePlay(Scene(), 113, -1.0f);
    CutSceneSetEndCallback(Scene(), CountEnd);
    Frame();
    EXPECT_EQ(s_iEnds, 2);
}

TEST_F(PlaybackTest, FollowOnsPlayInTurnWithTheirStartCallbacksAndMirroring)
{
    SceneTexts()[132] = SceneText({0.0f}, -1.0f, "");
    SceneTexts()[5] = SceneText({0.0f}, -1.0f, PlayerBlock("Bowler", 0.0f, 1.0f, 2.0f, {{kStandAnim, 170.0f}}));
    CutScenePlay(Scene(), 132, 0.2f);
    CutSceneSetEndCallback(Scene(), CountEnd);
    // The last argument asks for mirroring, which is checked on the bowler below.
    S_CutScene* psNext = CutSceneQueue(Scene(), 5, 1.0f, 1);
    ASSERT_NE(psNext, nullptr);
    EXPECT_FLOAT_EQ(psNext->fTimedTime, kCutSceneNoTime);
    CutSceneSetStartCallback(psNext, CountStart);
    // 0.2 seconds are 6 frames, so 8 reach the follow-on without using up its 1 second.
    Frames(8);
    EXPECT_EQ(s_iEnds, 1);
    EXPECT_EQ(s_iStarts, 1);
    EXPECT_EQ(Scene()->iSceneId, 5);
    EXPECT_EQ(Scene()->psNext, nullptr);
    const S_CutScenePlayer& sBowler = CutSceneGetActive()->asPlayers[2];
    // Mirroring negates the start point, (1, 2) to (-1, -2), and turns the first angle by 180
    // degrees: 170 becomes 350, wrapped to -10.
    EXPECT_FLOAT_EQ(sBowler.StartX, -1.0f);
    EXPECT_FLOAT_EQ(sBowler.StartZ, -2.0f);
    EXPECT_FLOAT_EQ(sBowler.asAnims[0].fAngle, -10.0f);
    EXPECT_EQ(ScenesLoaded(), (std::vector<int>{132, 5}));
}

TEST_F(PlaybackTest, FlushingTheQueueFreesTheFollowOnsAndEndsTheScene)
{
    CutScenePlay(Scene(), 132, 5.0f);
    for (int i = 0; i < 3; ++i)
        CutSceneQueue(Scene(), 133, 1.0f, 0);
    CutSceneFlushQueue(Scene());
    EXPECT_EQ(Scene()->psNext, nullptr);
    // With the duration at 0 the scene is due to end at the next frame; nothing is queued, so 132
    // stays the current scene.
    EXPECT_FLOAT_EQ(Scene()->fDuration, 0.0f);
    Frame();
    EXPECT_EQ(Scene()->iSceneId, 132);
}

TEST_F(PlaybackTest, OfTwoCamerasWithTheSameStartTheLaterShows)
{
    // Cameras 1 and 2 both start at 1 second. Frame 33 is at 1.1 seconds, when both are due, and
    // the one later in the file must win.
    SceneTexts()[113] = SceneText({0.0f, 1.0f, 1.0f}, 3.0f, "");
    CutScenePlay(Scene(), 113, 20.0f);
    Frame();
    EXPECT_EQ(ShownCamera(), "CutSceneCam0");
    Frames(32);
    EXPECT_EQ(ShownCamera(), "CutSceneCam2");
    EXPECT_FLOAT_EQ(CutSceneCameraStartTime(Scene(), 1), 1.0f);
    // The scene has cameras 0 to 2, so index 5 has no start time.
    EXPECT_FLOAT_EQ(CutSceneCameraStartTime(Scene(), 5), kCutSceneNoTime);
}

TEST_F(PlaybackTest, ALatePlayerIsParkedOutOfViewUntilHisStart)
{
    // The bowler (slot 2) starts at 2 seconds, which is frame 60; the umpire (slot 13) is on from
    // the beginning and slot 7 has no part.
    SceneTexts()[113] = SceneText({0.0f}, 5.0f,
                                  PlayerBlock("Umpire", 0.0f, 0.5f, -1.0f, kStand) +
                                      PlayerBlock("Bowler", 2.0f, 1.5f, 0.5f, kStand));
    CutScenePlay(Scene(), 113, 20.0f);
    // Slots without a part wait out of view too, idling.
    for (int iFrame = 0; iFrame < 59; ++iFrame) {
        // The loop stops at frame 59, the last one before the bowler's start.
        Frame();
        ASSERT_NEAR(PlayerAt(2).x, kCutScenePark, 1e-3f) << iFrame;
        ASSERT_NEAR(PlayerAt(2).z, kCutScenePark, 1e-3f) << iFrame;
        ASSERT_NEAR(PlayerAt(7).x, kCutScenePark, 1e-3f) << iFrame;
    }
    EXPECT_EQ(engineGetPlayerAnimation(E(), 2, nullptr), ANIM_BASIC04D);
    // A player switched off is switched on at his start.
    engineSetPlayerActive(E(), 2, 0);
    EXPECT_NEAR(PlayerAt(13).x, 0.5f, 1e-3f);
    EXPECT_NEAR(PlayerAt(13).z, -1.0f, 1e-3f);
    EXPECT_FALSE(CutSceneGetActive()->asPlayers[2].bStarted);
    Frames(3);
    EXPECT_TRUE(CutSceneGetActive()->asPlayers[2].bStarted);
    EXPECT_TRUE(engineIsPlayerActive(E(), 2));
    EXPECT_NEAR(PlayerAt(2).x, 1.5f, 1e-3f);
    EXPECT_NEAR(PlayerAt(2).z, 0.5f, 1e-3f);
}

TEST_F(PlaybackTest, TheSkipButtonSkipsOnlyAScenesWithASkipCallback)
{
    SceneTexts()[113] = SceneText({0.0f}, 2.0f, PlayerBlock("Umpire", 0.0f, 0.5f, -1.0f, kStand));
    CutScenePlay(Scene(), 113, 20.0f);
    CutSceneSetEndCallback(Scene(), CountEnd);
    CutSceneSetFrameCallback(Scene(), CountFrame);
    Frames(3);
    const float fClock = CutSceneGetActive()->fClock;
    // Without a skip callback the press skips nothing, but it still cuts the step short: neither
    // the clock nor the frame callback moves on.
    Frame(PAD_X);
    EXPECT_EQ(s_iEnds, 0);
    EXPECT_EQ(CutSceneGetActive()->iCount, kCutScenePlayers);
    EXPECT_FLOAT_EQ(CutSceneGetActive()->fClock, fClock);  // the step still ends there
    EXPECT_EQ(s_iFrames, 3);
    Frames(2);
    EXPECT_EQ(s_iFrames, 5);

    CutSceneSetSkipCallback(Scene(), CountSkip);
    // Now the press runs the skip callback and clears the cast within the same frame.
    Frame(PAD_X);
    EXPECT_EQ(s_iSkips, 1);
    EXPECT_EQ(CutSceneGetActive()->iCount, 0);
    // The skip took the place of the end.
    Frames(90);
    EXPECT_EQ(s_iEnds, 0);
    EXPECT_EQ(s_iSkips, 1);
}

TEST_F(PlaybackTest, TheHoldButtonHoldsTheStepForOneFrame)
{
    // Camera 1 starts at 0.05 seconds, between the first and second frame, so it falls due while
    // the button is held.
    SceneTexts()[113] = SceneText({0.0f, 0.05f}, 5.0f, PlayerBlock("Umpire", 0.0f, 0.5f, -1.0f, kStand));
    CutScenePlay(Scene(), 113, 20.0f);
    CutSceneSetFrameCallback(Scene(), CountFrame);
    CutSceneSetDoneTest(Scene(), Done);
    Frame();
    EXPECT_EQ(ShownCamera(), "CutSceneCam0");
    const float fClock = CutSceneGetActive()->fClock;
    const float fElapsed = Scene()->fElapsed;
    const int iDone = s_iDoneCalls, iFrames = s_iFrames;
    // Held frames freeze the cast's clock, the done test, the frame callback and the camera
    // change, while the scene's elapsed time runs on.
    Frame(PAD_TRIANGLE);
    Frame(PAD_TRIANGLE);
    Frame(PAD_TRIANGLE);
    EXPECT_FLOAT_EQ(CutSceneGetActive()->fClock, fClock);
    EXPECT_EQ(s_iDoneCalls, iDone);
    EXPECT_EQ(s_iFrames, iFrames);
    EXPECT_EQ(ShownCamera(), "CutSceneCam0");  // camera 1 is due but waits
    EXPECT_GT(Scene()->fElapsed, fElapsed);
    // The first frame without the button does one normal step: one more call of each callback, and
    // the camera that was due appears.
    Frame();
    EXPECT_GT(CutSceneGetActive()->fClock, fClock);
    EXPECT_EQ(s_iDoneCalls, iDone + 1);
    EXPECT_EQ(s_iFrames, iFrames + 1);
    EXPECT_EQ(ShownCamera(), "CutSceneCam1");
}

TEST_F(PlaybackTest, MirroringTurnsTheSceneHalfACircle)
{
    SceneTexts()[113] = SceneText({0.0f, 1.0f}, 5.0f,
                                  PlayerBlock("Umpire", 0.0f, 0.5f, -1.0f, {{kStandAnim, 170.0f}, {kWalkAnim, 30.0f}}) +
                                      PlayerBlock("Bowler", 0.0f, 1.5f, 0.5f, {{kStandAnim, -90.0f}}));
    CutScenePlay(Scene(), 113, 20.0f);
    // A copy, not a reference: mirroring changes the active cast in place, and the old start
    // points are compared below.
    const S_CutSceneCast sBefore = *CutSceneGetActive();
    // Mirrored before the first frame, so the players are placed and the camera is set from values
    // already turned.
    CutSceneMirror(Scene());
    const S_CutSceneCast& sCast = *CutSceneGetActive();
    // 170 + 180 = 350, wrapped to -10; for the bowler below, -90 + 180 = 90.
    EXPECT_FLOAT_EQ(sCast.asPlayers[13].asAnims[0].fAngle, -10.0f);
    EXPECT_FLOAT_EQ(sCast.asPlayers[13].asAnims[1].fAngle, 30.0f);   // later turns stay
    EXPECT_FLOAT_EQ(sCast.asPlayers[2].asAnims[0].fAngle, 90.0f);
    EXPECT_FLOAT_EQ(sCast.asPlayers[2].StartX, -sBefore.asPlayers[2].StartX);
    EXPECT_FLOAT_EQ(sCast.asPlayers[13].StartZ, 1.0f);
    Frame();
    EXPECT_NEAR(PlayerAt(13).x, -0.5f, 1e-3f);
    EXPECT_NEAR(PlayerAt(13).z, 1.0f, 1e-3f);
    // The fixed camera's position and target, and the target offset, turn too.
    const S_CameraDirectorEntry* psEntry = &m_sDirector.asEntries[g_iCameraCurrentEntry];
    // Camera 0 of the text stands at x 1 and z 2.5, looks at x 0.5 and has the offset (0.25,
    // 0.75); each of these changes sign.
    EXPECT_FLOAT_EQ(psEntry->vPosition.x, -1.0f);
    EXPECT_FLOAT_EQ(psEntry->vPosition.z, -2.5f);
    EXPECT_FLOAT_EQ(psEntry->vTarget.x, -0.5f);
    EXPECT_FLOAT_EQ(psEntry->vTargetOffset.x, -0.25f);
    EXPECT_FLOAT_EQ(psEntry->vTargetOffset.z, -0.75f);
}

TEST_F(PlaybackTest, TheCastHoldsTheBallBetweenItsHoldTimes)
{
    // The extra text gives the bowler the ball in his left hand from 0.5 to 1.0 seconds.
    SceneTexts()[113] = SceneText(
        {0.0f}, 5.0f,
        PlayerBlock("Bowler", 0.0f, 0.5f, -1.0f, kStand, "TransSync TRUE Facial CHEER 0.5 HeadTurn TRUE Hand LeftHand 0.5 1.0"));
    CutScenePlay(Scene(), 113, 20.0f);
    // The ball is already out of view before the first frame.
    EXPECT_NEAR(E()->Ball.vPos.x, kCutScenePark, 1e-3f);
    EXPECT_EQ(CutSceneCastTurnsHead(2), 1);
    EXPECT_EQ(CutSceneCastTurnsHead(3), 0);
    // The three checks fall at about 0.33, 0.67 and 1.33 seconds: before, during and after the
    // hold.
    Frames(10);
    EXPECT_NE(BallGetHolder(), 2);
    EXPECT_EQ(E()->EnginePlayers[2].bKeepRootLength, 1);
    Frames(10);
    EXPECT_EQ(BallGetHolder(), 2);
    // Hand 0 is the left one, as named in the text.
    EXPECT_EQ(BallGetHolderHand(), 0);
    Frames(20);
    EXPECT_NE(BallGetHolder(), 2);
    // The root-length flag set for the bowler lasts as long as the scene; stopping must clear it,
    // or it would stay on the engine's player.
    CutSceneStop(Scene());
    EXPECT_EQ(E()->EnginePlayers[2].bKeepRootLength, 0);
}
