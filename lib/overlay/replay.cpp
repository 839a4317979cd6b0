// The action replay's screen (18): entering and leaving it from the pause and break menus,
// the speed and camera controls, and the name of the replay camera in use.
#include "lib/overlay/overlay.h"

#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/system/flow/flow.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"

// The flow is linked after this module, hence the weak references.
__attribute__((weak)) E_GameState GameStateSet(E_GameState eState);
__attribute__((weak)) E_GameState GameStateGetPrevious(void);

namespace {

constexpr int kReplayReplayScreen = 18;
constexpr int kReplayHelpWindow = 100;
constexpr int kCameraWindow = 101;
constexpr int kTabWindow = 102;
constexpr int kCameraNameButton = 1;

// The position in this table is the camera index, so the order must follow the camera numbering.
// Index 0 is the name shown on entering the replay.
const char* const kapszReplayCameras[kIgReplayCameras] = {
    "default", "side one", "side two", "batsman", "wicket keeper", "fielder", "ball track", "stump cam", "slip one",
    "slip two",
};

// Whether the pause control last played: the first press of a run plays.
int s_bReplayPlaying = 0;

// Searches the screen list on each call instead of keeping a pointer.
FeScreen* ReplayScreen(void)
{
    return FeFindScreen(FeGetRoot()->mpScreenList, kReplayReplayScreen);
}

void ReplaySetFlow(E_GameState eState)
{
    if (GameStateSet != NULL)
        GameStateSet(eState);
}

}  // namespace

// An index outside the table gives NULL, which callers must test; index 3 gives "batsman".
const char* IgReplayCameraName(int iIndex)
{
    return iIndex >= 0 && iIndex < kIgReplayCameras ? kapszReplayCameras[iIndex] : NULL;
}

// OnIgeReplayControlPause is the only writer of this flag; the slow, rewind, fast forward and
// frame controls leave it as it was.
int IgReplayIsPlaying(void)
{
    return s_bReplayPlaying;
}

// An index without a name leaves the label showing the previous camera.
void IgReplaySetCameraName(int iIndex)
{
    const char* pszName = IgReplayCameraName(iIndex);
    if (pszName != NULL)
        IgButtonSetText(IgFindScreenButton(ReplayScreen(), kCameraWindow, kCameraNameButton), pszName);
}

// The second test is an else, or a window just hidden would be shown again at once. A window in
// some other state is left alone.
void IgReplayToggleWindow(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return;
    if (psWindow->iState == FEWS_SHOWN)
        psWindow->iState = FEWS_HIDDEN;
    else if (psWindow->iState == FEWS_HIDDEN)
        psWindow->iState = FEWS_SHOWN;
}

// Moves the flow and the overlay to the replay, resets the camera label to "default" and selects
// the routed pad before the replay itself is started.
int OnIgeActionReplayEnter(void* pTarget)
{
    (void)pTarget;
    ReplaySetFlow(GS_REPLAY);
    IgSetOverlayState(IGS_REPLAY);
    IgReplaySetCameraName(0);
    PadSetCurrent(IgGetRoutedPad());
    ReplayActionEnter();
    return FE_HANDLED;
}

// Goes back to the break the replay was opened from, or to the pause menu for other states and
// when the flow is not linked. The previous state is read before ReplaySetFlow can change it.
int OnIgeActionReplayExit(void* pTarget)
{
    (void)pTarget;
    const E_GameState ePrevious = GameStateGetPrevious != NULL ? GameStateGetPrevious() : GS_PAUSE_ENTER;
    LogPrintf("exiting replay and previous gamestate is %d\n", (int)ePrevious);
    switch (ePrevious) {
    case GS_END_OF_OVER:
        ReplaySetFlow(GS_END_OF_OVER);
        IgSetOverlayState(IGS_END_OF_OVER);
        break;
    case GS_END_OF_INNINGS:
        ReplaySetFlow(GS_END_OF_INNINGS);
        IgSetOverlayState(IGS_END_OF_INNINGS);
        break;
    case GS_END_OF_GAME:
        ReplaySetFlow(GS_END_OF_GAME);
        IgSetOverlayState(IGS_END_OF_GAME);
        break;
    // Sets the flow state alone; unlike the break cases, it leaves the overlay state untouched.
    default: ReplaySetFlow(GS_PAUSE_ENTER); break;
    }
    ReplayActionExit();
    return FE_HANDLED;
}

int OnIgeReplayControlFrameAdvance(void* pTarget)
{
    (void)pTarget;
    ReplayFrameAdvance();
    return FE_HANDLED;
}

int OnIgeReplayControlFrameRewind(void* pTarget)
{
    (void)pTarget;
    ReplayFrameRewind();
    return FE_HANDLED;
}

int OnIgeReplayControlSlow(void* pTarget)
{
    (void)pTarget;
    ReplaySlow();
    return FE_HANDLED;
}

int OnIgeReplayControlSlowRewind(void* pTarget)
{
    (void)pTarget;
    ReplaySlowRewind();
    return FE_HANDLED;
}

int OnIgeReplayControlRewind(void* pTarget)
{
    (void)pTarget;
    ReplayRewind();
    return FE_HANDLED;
}

int OnIgeReplayControlFastForward(void* pTarget)
{
    (void)pTarget;
    ReplayFastForward();
    return FE_HANDLED;
}

// Alternates on the flag: at 0 it plays and stores 1, at 1 it pauses and stores 0.
int OnIgeReplayControlPause(void* pTarget)
{
    (void)pTarget;
    if (s_bReplayPlaying) {
        ReplayPause();
        s_bReplayPlaying = 0;
    } else {
        ReplayPlay();
        s_bReplayPlaying = 1;
    }
    return FE_HANDLED;
}

int OnIgeReplayControlCamForward(void* pTarget)
{
    (void)pTarget;
    ReplayCameraForward();
    return FE_HANDLED;
}

int OnIgeReplayControlCamBackward(void* pTarget)
{
    (void)pTarget;
    ReplayCameraBackward();
    return FE_HANDLED;
}

// Each window flips from its own state, so if one is shown and another hidden, they change places
// instead of ending up alike.
int OnIgeReplayControlHide(void* pTarget)
{
    (void)pTarget;
    FeScreen* psScreen = ReplayScreen();
    IgReplayToggleWindow(IgFindWindow(psScreen, kReplayHelpWindow));
    IgReplayToggleWindow(IgFindWindow(psScreen, kTabWindow));
    IgReplayToggleWindow(IgFindWindow(psScreen, kCameraWindow));
    return FE_HANDLED;
}
