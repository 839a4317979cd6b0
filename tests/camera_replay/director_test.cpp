// The replay director: record phases over a ball, user replays with what they put back,
// automatic replays of a point with their end handler and end callback, the menu's camera
// cycle and the "Fielder" shot following the active fielder.
#include <vector>

#include "lib/fielder/fielder.h"
#include "lib/scene/team/team.h"
#include "lib/system/flow/flow.h"
#include "lib/system/pack/pack.h"
#include "lib/system/pad/pad.h"
#include "platform/input/input.h"
#include "tests/camera_replay/replay_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// The callbacks are plain functions that take no arguments, so they report through these
// file-level counters. SetUp zeroes them because they outlive each test.
int s_iHandlerCalls;
// Calls left before the handler removes itself. With 2, the first call leaves 1 and the point is
// shown again, the second leaves 0 and clears the handler, so the third showing is the last.
int s_iHandlerCallsLeft;
int s_iEndCalls;

// Shows the point again until it has been shown from as many cameras as asked.
void CountingHandler(void)
{
    ++s_iHandlerCalls;
    // Clearing the handler from inside its own call still lets the showing asked for by this call
    // run; that showing then ends with no handler set.
    if (--s_iHandlerCallsLeft <= 0)
        ReplaySetCameraCallback(nullptr);
}
// Does not unregister itself, so a count that stays at 1 over a second replay shows that the
// director dropped the callback.
void CountingEnd(void) { ++s_iEndCalls; }

// Adds an injected keyboard, the pad layer and a known flow state to the replay fixture, so a test
// can drive the director by its calls and by key presses.
class ReplayDirectorTest : public ReplayTest {
protected:
    void SetUp() override
    {
        ReplayTest::SetUp();
        PlatInputInjectEnable(1);
        // The keyboard is added before PadInit and the first PadUpdate, because PressX later looks
        // its pad up by device and fails if there is none.
        m_iKeyboard = PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "Keyboard", 0);
        ASSERT_NE(PadInit(nullptr, nullptr), nullptr);
        PadUpdate(0.0f);
        s_iHandlerCalls = s_iHandlerCallsLeft = s_iEndCalls = 0;
        // Automatic replays are expected to come back to this state, so it has to be set before
        // one is queued.
        GameStateSet(GS_PLAY_GAME);
    }
    void TearDown() override
    {
        // Goes down in the reverse order of SetUp: the pads before the injected input they read,
        // the base fixture last.
        PadShutdown();
        PlatInputInjectEnable(0);
        ReplayTest::TearDown();
    }
    // A delivery recorded and frozen as the director leaves it at the end of a ball, with
    // point 1 cued over its middle.
    void RecordDelivery(int iFrames)
    {
        // Start and stop are requests. ReplayRecordStart only sets the start phase and the next
        // director update begins the recording; stopping works the same way, so each request here
        // is followed by an update.
        StartScript();
        ReplayRecordStart();
        ReplayDirectorUpdate(theGame());
        for (int i = 0; i < iFrames; ++i)
            PlayLiveFrame();
        ReplayRecordStop();
        ReplayDirectorUpdate(theGame());
        // A failed ASSERT returns from this helper only, so the calling test still runs on with
        // whatever was recorded.
        ASSERT_EQ(ReplayGetRecordPhase(), REPLAY_PHASE_STOPPED);
    }
    // Runs the automatic replay until it has left its flow state; the play index of each frame.
    std::vector<int> RunAuto(int iLimit = 2000)
    {
        // The index is noted before each update, so an entry is the stored frame that update
        // starts from, and the position after the last update is not in the list. The limit keeps
        // a replay that fails to end from hanging the test.
        std::vector<int> aiShown;
        for (int i = 0; i < iLimit && GameStateGet() == GS_AUTO_REPLAY; ++i) {
            aiShown.push_back(B().iPlay);
            AutoReplayUpdate(theGame());
        }
        return aiShown;
    }
    void PressX(bool bDown)
    {
        const S_Pad* psKeyboard = PadFindByDevice(kPadDeviceKeyboard);
        ASSERT_NE(psKeyboard, nullptr);
        // The key code comes from the pad's own function map, so the test follows the mapping. The
        // key stays as set until the next call, so a press has to be released with false before
        // another can count.
        PlatInputInjectKey(m_iKeyboard, psKeyboard->aiFunctionMap[1], bDown ? 1 : 0);
        PadUpdate(kFrameTime);
    }

    int m_iKeyboard = -1;
};

}  // namespace

TEST_F(ReplayDirectorTest, RecordPhasesRunOverABallAndStartAgainAtTheOver)
{
    // Stopping while nothing records changes nothing.
    ReplayRecordStop();
    // A stop request counts only while recording; from the off phase it must not lead to a freeze
    // of an empty ring.
    EXPECT_EQ(ReplayGetRecordPhase(), REPLAY_PHASE_OFF);
    StartScript();
    ReplayRecordStart();
    EXPECT_EQ(ReplayGetRecordPhase(), REPLAY_PHASE_START);
    ReplayDirectorUpdate(theGame());
    EXPECT_EQ(ReplayGetRecordPhase(), REPLAY_PHASE_RECORDING);
    // The phase already says recording, but no frame has been written yet, so the buffer itself is
    // only armed.
    EXPECT_EQ(B().iState, REPLAY_ARMED);
    for (int i = 0; i < 10; ++i)
        PlayLiveFrame();
    EXPECT_EQ(ReplayGetFrameCount(), 10);
    ReplayRecordStop();
    EXPECT_EQ(ReplayGetRecordPhase(), REPLAY_PHASE_STOP);
    ReplayDirectorUpdate(theGame());
    EXPECT_EQ(ReplayGetRecordPhase(), REPLAY_PHASE_STOPPED);
    EXPECT_EQ(B().bFrozen, 1);
    // A second stop after the ball must leave the stopped phase alone rather than fall back to the
    // stop request.
    ReplayRecordStop();
    EXPECT_EQ(ReplayGetRecordPhase(), REPLAY_PHASE_STOPPED);
    PlayLiveFrame();
    EXPECT_EQ(ReplayGetFrameCount(), 10);   // the ring holds the delivery only
    // The next over.
    ReplayClear(E());
    // Starting an over takes both calls: ReplayClear drops the frames and their pose records, and
    // this one resets the phase.
    ReplaySetRecordPhase(theGame(), REPLAY_PHASE_OFF);
    EXPECT_EQ(ReplayGetRecordPhase(), REPLAY_PHASE_OFF);
    EXPECT_EQ(ReplayGetPoseBytes(), 0u);

    // The next release while a replay plays waits for its end.
    Record(10);
    ReplayStartUser(E());
    // The request stays in the start phase while the user replay is open, since recording would
    // write into the frames being shown. The first director update after the exit takes it up.
    ReplayRecordStart();
    ReplayDirectorUpdate(theGame());
    EXPECT_EQ(ReplayGetRecordPhase(), REPLAY_PHASE_START);
    ReplayExitUser(E());
    ReplayDirectorUpdate(theGame());
    EXPECT_EQ(ReplayGetRecordPhase(), REPLAY_PHASE_RECORDING);
}

TEST_F(ReplayDirectorTest, AUserReplayShowsEveryPlayerAndPutsTheLiveSceneBack)
{
    RecordDelivery(30);
    // Two players are hidden beforehand so that showing everyone has a visible effect. Slot 12
    // stays active and later shows that the exit restores each player's own state rather than
    // hiding the whole group.
    engineSetPlayerActive(E(), 13, 0);
    engineSetPlayerActive(E(), 14, 0);
    // Copied by value, because CameraMatrix gives access to the live matrix that the replay and
    // PlaceCamera change.
    const RwMatrix mCamera = *CameraMatrix();
    const float fZoom = engineCameraGetZoom(E());
    ReplayActionEnter();
    ReplayDirectorUpdate(theGame());
    EXPECT_TRUE(ReplayIsEntering());
    EXPECT_EQ(ReplayGetUserCameraIndex(), 0);
    for (int iSlot = 0; iSlot < kReplayPlayers; ++iSlot)
        EXPECT_EQ(engineIsPlayerActive(E(), iSlot), 1) << iSlot;
    for (int i = 0; i < 10; ++i)
        ReplayUpdate(theGame());
    EXPECT_TRUE(ReplayIsPlaying());
    // In normal play each update moves on one stored frame, so ten updates from frame 0 reach
    // frame 10.
    EXPECT_EQ(B().iPlay, 10);
    // Camera and zoom are moved well away from the saved values, otherwise the checks after the
    // exit would pass even if nothing were put back.
    PlaceCamera({3.0f, 1.0f, 2.0f}, {1.0f, 0.0f, 0.0f});
    engineCameraSetZoom(E(), 900.0f);
    // Unlike entering, leaving takes effect within the call: the checks follow without a director
    // update.
    ReplayActionExit();
    EXPECT_FALSE(ReplayIsPlaying());
    EXPECT_EQ(engineIsPlayerActive(E(), 13), 0);
    EXPECT_EQ(engineIsPlayerActive(E(), 14), 0);
    EXPECT_EQ(engineIsPlayerActive(E(), 12), 1);
    EXPECT_TRUE(NearEach(CameraMatrix()->pos, mCamera.pos, 1e-6f));
    EXPECT_TRUE(NearEach(CameraMatrix()->at, mCamera.at, 1e-6f));
    EXPECT_NEAR(engineCameraGetZoom(E()), fZoom, 1e-3f);
}

TEST_F(ReplayDirectorTest, TheUserCameraCycleWrapsAndIgnoresOtherIndices)
{
    // The replay menu shows the names (the overlay's tests look at them).
    EXPECT_EQ(ReplaySelectCamera(9), 9);
    // The cycle has indices 0 to 9, so forward from 9 wraps to 0 and backward from 0 wraps to 9.
    // An index outside it, such as 10 or -1, leaves the selection alone and returns the current
    // one.
    EXPECT_EQ(ReplayCameraForward(), 0);
    EXPECT_EQ(ReplayCameraBackward(), 9);
    EXPECT_EQ(ReplaySelectCamera(10), 9);
    EXPECT_EQ(ReplaySelectCamera(-1), 9);
    EXPECT_EQ(ReplayGetUserCameraIndex(), 9);
    EXPECT_STREQ(ReplayUserCameraName(5), "Fielder");
    EXPECT_EQ(ReplayUserCameraName(10), nullptr);
    // The menu's modes.
    RecordDelivery(10);
    ReplayStartUser(E());
    // Each action runs from the mode the one before it left. ReplayPause is paired with
    // REPLAY_MODE_PLAY and ReplayPlay with REPLAY_MODE_HOLD, so go by the table here and not by
    // the function names.
    const struct {
        int (*pfnAction)(void);
        int iMode;
    } asActions[] = {{ReplayFastForward, REPLAY_MODE_FAST_FORWARD}, {ReplayRewind, REPLAY_MODE_REWIND},
                     {ReplayFrameAdvance, REPLAY_MODE_FRAME_ADVANCE}, {ReplayFrameRewind, REPLAY_MODE_FRAME_BACK},
                     {ReplaySlow, REPLAY_MODE_SLOW}, {ReplaySlowRewind, REPLAY_MODE_SLOW_REWIND},
                     {ReplayPause, REPLAY_MODE_PLAY}, {ReplayPlay, REPLAY_MODE_HOLD}};
    for (const auto& a : asActions) {
        EXPECT_EQ(a.pfnAction(), 0);
        EXPECT_EQ(ReplayGetMode(), a.iMode);
    }
    ReplayExitUser(E());
}

TEST_F(ReplayDirectorTest, AnEndHandlerShowsThePointAgainFromTheStart)
{
    RecordDelivery(60);
    ReplayClearAutoPoints();
    // Cue times are seconds back from the newest frame. At 30 frames a second, -1.5 is 45 frames
    // before frame 59, giving 14, and -0.5 is 15 frames before it, giving 44.
    ReplaySetAutoBegin(E(), 1, -1.5f);
    ReplaySetAutoEnd(E(), 1, -0.5f);
    ReplaySetCameraCallback(CountingHandler);
    ReplaySetEndCallback(CountingEnd);
    s_iHandlerCallsLeft = 2;
    ReplayQueueAutoReplay(theGame(), 1, 0);
    // Queueing alone does not start the replay; this update sets the begin frame and switches the
    // flow state that RunAuto waits on.
    ReplayDirectorUpdate(theGame());
    EXPECT_EQ(GameStateGet(), GS_AUTO_REPLAY);
    EXPECT_TRUE(ReplayIsPlaying());
    const int iBegin = B().iPlay;
    EXPECT_EQ(iBegin, 59 - 45);
    EXPECT_EQ(ReplayGetAutoPoints()->asEnd[1].iFrame, 59 - 15);
    const std::vector<int> aiShown = RunAuto();
    EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
    EXPECT_EQ(s_iHandlerCalls, 2);
    EXPECT_EQ(s_iEndCalls, 1);
    // Three showings of frames 14 to 44, four game frames a stored frame.
    int iStarts = 0;
    // Within a showing the index only rises or stays, so each drop is a restart and has to land on
    // the begin frame. Two handler calls give two drops.
    for (size_t i = 1; i < aiShown.size(); ++i)
        if (aiShown[i] < aiShown[i - 1]) {
            EXPECT_EQ(aiShown[i], iBegin);
            ++iStarts;
        }
    EXPECT_EQ(iStarts, 2);
    EXPECT_EQ(B().iState, REPLAY_RECORDING);
    EXPECT_EQ(E()->bCutScene, 0);
    // The end callback is called once only.
    ReplayQueueAutoReplay(theGame(), 1, 0);
    ReplayDirectorUpdate(theGame());
    RunAuto();
    EXPECT_EQ(s_iEndCalls, 1);
}

TEST_F(ReplayDirectorTest, XDuringAnAutomaticReplayGoesToTheNextCamera)
{
    RecordDelivery(60);
    ReplayClearAutoPoints();
    ReplaySetAutoBegin(E(), 1, -1.5f);
    ReplaySetAutoEnd(E(), 1, -0.5f);
    ReplaySetCameraCallback(CountingHandler);
    s_iHandlerCallsLeft = 1;
    ReplayQueueAutoReplay(theGame(), 1, 0);
    ReplayDirectorUpdate(theGame());
    // Twelve updates at four game frames a stored frame move about three frames past 14, so the
    // jump back to 14 after the key press can be told from never having moved.
    for (int i = 0; i < 12; ++i)
        AutoReplayUpdate(theGame());
    EXPECT_GT(B().iPlay, 14);
    PressX(true);
    AutoReplayUpdate(theGame());
    EXPECT_EQ(s_iHandlerCalls, 1);
    EXPECT_EQ(B().iPlay, 14);
    EXPECT_EQ(GameStateGet(), GS_AUTO_REPLAY);
    PressX(false);
    // Without a handler, X ends the replay.
    PressX(true);
    AutoReplayUpdate(theGame());
    EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
    EXPECT_FALSE(ReplayIsPlaying());
    PressX(false);
}

TEST_F(ReplayDirectorTest, TheSamePointShownTwicePausesAndRewindsOnlyTheFirstTime)
{
    RecordDelivery(60);
    ReplayClearAutoPoints();
    ReplaySetAutoBegin(E(), 1, -1.5f);
    // From the newest frame 59 the cues fall at 59 - 45 = 14 for the begin, 59 - 36 = 23 for the
    // rewind, 59 - 24 = 35 for the pause and 59 - 9 = 50 for the end.
    ReplaySetAutoRewind(E(), 1, -1.2f);
    ReplaySetAutoEnd(E(), 1, -0.3f);
    ReplaySetAutoPause(E(), 1, -0.8f, 0.2f);
    ReplaySetCameraCallback(CountingHandler);
    s_iHandlerCallsLeft = 1;
    ReplayQueueAutoReplay(theGame(), 1, 0);
    ReplayDirectorUpdate(theGame());
    const std::vector<int> aiShown = RunAuto();
    ASSERT_EQ(s_iHandlerCalls, 1);
    // Split at the restart.
    size_t iRestart = 0;
    int iBackSteps = 0;
    for (size_t i = 1; i < aiShown.size(); ++i) {
        // A restart drops to 14 from above 40, while the rewind runs back from 35 and stops at 23,
        // so the two kinds of backward step cannot be confused.
        if (aiShown[i] == 14 && aiShown[i - 1] > 40 && iRestart == 0)
            iRestart = i;
        else if (aiShown[i] < aiShown[i - 1])
            ++iBackSteps;
    }
    ASSERT_GT(iRestart, 0u);
    const std::vector<int> aiFirst(aiShown.begin(), aiShown.begin() + static_cast<long>(iRestart));
    const std::vector<int> aiSecond(aiShown.begin() + static_cast<long>(iRestart), aiShown.end());
    // The first showing rewinds from the pause (frame 35) to the rewind cue (frame 23); the
    // second plays straight through, four game frames a stored frame.
    EXPECT_GT(iBackSteps, 0);
    EXPECT_EQ(aiSecond.front(), 14);
    for (size_t i = 1; i < aiSecond.size(); ++i)
        EXPECT_GE(aiSecond[i], aiSecond[i - 1]);
    // Going over frames 23 to 35 again takes 12 * 4 = 48 game frames by itself, before the rewind
    // and the 0.2 second pause are added, so a margin of 40 holds.
    EXPECT_GT(aiFirst.size(), aiSecond.size() + 40);
    // From 14 to 50 is 36 stored frames, or 144 game frames at four each; two more are allowed for
    // the ends.
    EXPECT_LE(aiSecond.size(), static_cast<size_t>((50 - 14) * 4 + 2));
    // The pause and rewind cues are used up by the first showing, which is why the second runs
    // straight through.
    EXPECT_EQ(ReplayGetAutoPoints()->asPause[1].bSet, 0);
    EXPECT_EQ(ReplayGetAutoPoints()->asRewind[1].bSet, 0);
}

TEST_F(ReplayDirectorTest, AnAutomaticReplayWithTooFewFramesEndsAtOnce)
{
    RecordDelivery(2);
    ReplayClearAutoPoints();
    // A begin one second back lies before the oldest of the two frames. The replay still enters
    // its state, and the first update leaves it and calls the end callback, so whoever waits for
    // that callback is not left waiting.
    ReplaySetAutoBegin(E(), 1, -1.0f);
    ReplaySetAutoEnd(E(), 1, 0.0f);
    ReplaySetEndCallback(CountingEnd);
    ReplayQueueAutoReplay(theGame(), 1, 0);
    ReplayDirectorUpdate(theGame());
    EXPECT_EQ(GameStateGet(), GS_AUTO_REPLAY);
    AutoReplayUpdate(theGame());
    EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
    EXPECT_EQ(s_iEndCalls, 1);
    EXPECT_FALSE(ReplayIsPlaying());
}

TEST_F(ReplayDirectorTest, TheLastFramesReplayFromTheirStart)
{
    RecordDelivery(40);
    // Point 0 with a count needs no cues set by the caller: the last 12 of 40 frames begin at 40 -
    // 12 = 28 and end at the newest, 39. The last index shown is 38, as play stops one short of
    // the newest.
    ReplayQueueAutoReplay(theGame(), 0, 12);
    ReplayDirectorUpdate(theGame());
    EXPECT_EQ(B().iPoint, 0);
    EXPECT_EQ(B().iPlay, 28);
    EXPECT_EQ(ReplayGetAutoPoints()->asEnd[0].iFrame, 39);
    const std::vector<int> aiShown = RunAuto();
    EXPECT_EQ(aiShown.front(), 28);
    EXPECT_EQ(aiShown.back(), 38);
}

TEST_F(ReplayDirectorTest, TheFielderShotFollowsTheActiveFielder)
{
    RecordDelivery(10);
    S_CameraShot sShot = {};
    sShot.GOID_position = 0x203;
    sShot.GOID_target = GOID_BALL;
    sShot.FOV = 600.0f;
    CameraApply("Fielder", &sShot, 0);
    // The field pointer is global, so it is saved here and put back at the end to keep this game's
    // field out of other tests.
    S_Field* psSavedField = g_psField;
    g_psField = &theGame()->sField;
    FieldingSetActiveFielder(7);
    ReplayActionEnter();
    ReplayDirectorUpdate(theGame());
    // Applied again once the replay is open, so that the next update finds the shot current and
    // swaps its stored position 0x203 for that of fielder 7, 0x207.
    CameraApply("Fielder", &sShot, 0);
    ReplayUpdate(theGame());
    // This reference stays on the entry that was current here, so the later check looks the
    // current entry up afresh.
    const S_CameraDirectorEntry& sShown = m_sDirector.asEntries[m_sDirector.iCurrent];
    EXPECT_STREQ(sShown.szName, "Fielder");
    EXPECT_EQ(sShown.iPositionGoid, 0x207);
    // A bowler or keeper going for the ball is not followed.
    FieldingSetActiveFielder(12);
    CameraApply("Fielder", &sShot, 0);
    ReplayUpdate(theGame());
    EXPECT_EQ(m_sDirector.asEntries[m_sDirector.iCurrent].iPositionGoid, 0x203);
    // The active fielder is reset while the pointer still leads to this game's field, and only
    // then is the old pointer restored.
    FieldingSetActiveFielder(0);
    g_psField = psSavedField;
    ReplayActionExit();
}

TEST_F(ReplayDirectorTest, SeveralOversRecordAndClearTheirReplays)
{
    StartScript();
    for (int iOver = 0; iOver < 3; ++iOver) {
        for (int iBall = 0; iBall < 6; ++iBall) {
            ReplayRecordStart();
            ReplayDirectorUpdate(theGame());
            for (int i = 0; i < 45; ++i)
                PlayLiveFrame();
            ReplayRecordStop();
            ReplayDirectorUpdate(theGame());
            // Between balls the live play goes on into the spare frame.
            for (int i = 0; i < 5; ++i)
                PlayLiveFrame();
            // Each start empties the ring, so the count is this ball's 45 frames and not a running
            // total; the five frames after the stop are not in it.
            EXPECT_EQ(ReplayGetFrameCount(), 45);
            if (iBall == 2) {
                // A dismissal: its replay queued, shown from two cameras, then play goes on.
                ReplayClearAutoPoints();
                ReplaySetAutoBegin(E(), 1, -1.0f);
                ReplaySetAutoEnd(E(), 1, -0.2f);
                ReplaySetAutoPause(E(), 1, -0.5f, 0.1f);
                ReplaySetCameraCallback(CountingHandler);
                // Set afresh in each over because the handler counts it down to 0. One call an
                // over for three overs gives the 3 checked at the end.
                s_iHandlerCallsLeft = 1;
                ReplayQueueAutoReplay(theGame(), 1, 0);
                ReplayDirectorUpdate(theGame());
                RunAuto();
                EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
            } else if (iBall == 4) {
                ReplayActionEnter();
                ReplayDirectorUpdate(theGame());
                for (int i = 0; i < 20; ++i)
                    ReplayUpdate(theGame());
                ReplayActionExit();
            }
            EXPECT_GT(ReplayGetPoseBytes(), 0u);
        }
        // The next over starts everything afresh.
        ReplayClear(E());
        ReplaySetRecordPhase(theGame(), REPLAY_PHASE_OFF);
        // The byte count must return to exactly zero after the mix of replays; anything left would
        // be pose records that grow over by over.
        EXPECT_EQ(ReplayGetPoseBytes(), 0u) << "over " << iOver;
        EXPECT_EQ(ReplayGetFrameCount(), 0);
    }
    EXPECT_EQ(s_iHandlerCalls, 3);
}

TEST_F(ReplayDirectorTest, TheReplayCameraFilesGiveEveryCameraOfTheCycle)
{
    const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
    // The cameras checked below are read from this pack, so the test stops here if it has not been
    // built.
    ASSERT_EQ(hpf_install(sPack.c_str()), 1) << "the demo pack " << sPack << " cannot be installed";
    EXPECT_EQ(ReplayLoadCameraOptions(), 18);
    ASSERT_EQ(ReplayGetUserCameras()->iCount, kReplayUserCameras);
    for (int i = 0; i < kReplayUserCameras; ++i)
        EXPECT_NE(CameraFind(ReplayGetUserCameras(), ReplayUserCameraName(i)), nullptr) << ReplayUserCameraName(i);
    EXPECT_NE(CameraFind(ReplayGetAutoReplayCameras(), "Bowled_StumpCam"), nullptr);
    EXPECT_EQ(ReplaySelectCamera(3), 3);
    // The selection reaches the current camera through a director update, so the name is read only
    // after one.
    CameraDirectorUpdate(&m_sDirector);
    char szName[kCameraEntryNameBytes];
    CameraGetCurrentName(szName);
    EXPECT_STREQ(szName, "Batsman");
    ReplayFreeCameraOptions();
    EXPECT_EQ(ReplayGetUserCameras()->iCount, 0);
    EXPECT_EQ(ReplayGetAutoReplayCameras()->iCount, 0);
}
