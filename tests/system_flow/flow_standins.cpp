// Stand-ins for the match engine's frame and over steps and the storage flows the game flow
// calls: each notes its call, so the tests see where in the flow it runs. (Those modules
// have tests of their own.)
#include "lib/match/endball/endball.h"
#include "lib/match/frame/frame.h"
#include "lib/system/game/game.h"
#include "lib/system/storage/storage.h"

void GameUpdateFrameTime(void) { PendingNoteCall("GameUpdateFrameTime"); }
void GameUpdateMatch(S_GameEngine* psEngine) { PendingNoteCall("GameUpdateMatch"); }
void GameRenderMatch(S_GameEngine* psEngine) { PendingNoteCall("GameRenderMatch"); }
int LightingUpdate(S_Game* psGame)
{
    PendingNoteCall("LightingUpdate");
    return 0;
}
void OverStartNextOver(void) { PendingNoteCall("OverStartNextOver"); }
void OverStartNextInnings(void) { PendingNoteCall("OverStartNextInnings"); }
void UserBootCheck(void) { PendingNoteCall("UserBootCheck"); }
int UserAutosave(int iKind)
{
    PendingNoteCall("UserAutosave", iKind);
    return 0;
}

// The movies have tests of their own; here they only note their calls.
#include "lib/femenu/femenu.h"
void FePlayPublisherMovie(void) { PendingNoteCall("FePlayPublisherMovie"); }
void FePlayIntroMovie(void) { PendingNoteCall("FePlayIntroMovie"); }
void FePlayPromoMovie(void) { PendingNoteCall("FePlayPromoMovie"); }
void FePlayCreditsMovie(void) { PendingNoteCall("FePlayCreditsMovie"); }
// The small-block pool has tests of its own; the front end's load prints its statistics.
void ZarnMemSysStats(void) { PendingNoteCall("ZarnMemSysStats"); }

// The match unload's first scene step, noted for the order checks.
void StadiumScoreboardUnload(void) { PendingNoteCall("StadiumScoreboardUnload"); }

// The replay recorder and director have tests of their own; here they only note their calls.
#include "lib/camera/camera.h"
void ReplaySetSuspended(int iValue) { PendingNoteCall("ReplaySetSuspended", iValue); }
void ReplayRecordBeginFrame(S_GameEngine* psEngine) { PendingNoteCall("ReplayRecordBeginFrame"); }
void ReplayRecordFrame(S_GameEngine* psEngine) { PendingNoteCall("ReplayRecordFrame"); }
void ReplayUpdate(S_Game* psGame) { PendingNoteCall("ReplayUpdate"); }
void AutoReplayUpdate(S_Game* psGame) { PendingNoteCall("AutoReplayUpdate"); }
void ReplayDirectorUpdate(S_Game* psGame) { PendingNoteCall("ReplayDirectorUpdate"); }

// The match world's load has tests of its own on the demo pack; here it notes its call and
// succeeds, or fails as a test asks.
#include "lib/scene/scene.h"
int g_iFlowTestLoadResult = 1;
int GameLoadAll(void)
{
    PendingNoteCall("GameLoadAll");
    return g_iFlowTestLoadResult;
}

// The front end's fonts have tests of their own; here the start-up chain's font step notes
// its call (it stands for the chain).
void FeFontsLoad(void) { PendingNoteCall("FeFontsLoad"); }
void FeFontsRelease(void) { PendingNoteCall("FeFontsRelease"); }

// The overlay has tests of its own; here its calls are noted, and the state set is kept.
#include "lib/overlay/overlay.h"
int g_iFlowTestOverlayState;
void IgOverlayInit(void) { PendingNoteCall("IgOverlayInit"); }
void IgOverlayShutdown(void) { PendingNoteCall("IgOverlayShutdown"); }
void IgOverlayUpdate(float) { PendingNoteCall("IgOverlayUpdate"); }
void IgSetOverlayState(int iState)
{
    PendingNoteCall("IgSetOverlayState", iState);
    g_iFlowTestOverlayState = iState;
}
int IgGetOverlayState(void) { return g_iFlowTestOverlayState; }

// The front end's entry points have tests of their own; here they only note their calls,
// so that the flow's order is seen.
// The load leaves press start current, as the demo data's does, unless a test takes the
// screens away.
bool g_bFlowTestFrontEndScreens = true;
void FeLoad(void)
{
    PendingNoteCall("FeLoad");
    static FeScreen s_sPressStart;
    s_sPressStart.usId = 136;
    FeGetRoot()->mpCurrentScreen = g_bFlowTestFrontEndScreens ? &s_sPressStart : nullptr;
}
void FeExit(void) { PendingNoteCall("FeExit"); }
void FeTick(void) { PendingNoteCall("FeTick"); }
void FeBootEnter(void) { PendingNoteCall("FeBootEnter"); }
void FeBootExit(void) { PendingNoteCall("FeBootExit"); }
void FeCameraReinit(void) { PendingNoteCall("FeCameraReinit"); }
void FeRenderTextureFullScreen(const char* pszTexture, RwCamera* pCamera)
{
    PendingNoteCall("FeRenderTextureFullScreen");
}
void FeShowTextureFor(const char* pszTexture, RwCamera* pCamera, float fSeconds)
{
    PendingNoteCall("FeShowTextureFor");
}
void FeLoadingProgressBegin(float fX, float fY, int iFiles) { PendingNoteCall("FeLoadingProgressBegin", iFiles); }
void FeLoadingProgressEnd(void) { PendingNoteCall("FeLoadingProgressEnd"); }
void gameRender(void) { PendingNoteCall("gameRender"); }
