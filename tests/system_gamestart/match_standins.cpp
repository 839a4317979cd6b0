// Stand-ins for the match engine's over set-ups that the match entry calls, and the cursor
// clear and the fielder control's release of the match unload: each notes its call, so the
// tests see the chains' order. (Those services have tests of their own.)
#include "lib/match/delivery/delivery.h"
#include "lib/fielder/fielder.h"
#include "lib/match/endball/endball.h"
#include "lib/overlay/overlay.h"
#include "lib/system/game/game.h"

void OverSetUp(void) { PendingNoteCall("OverSetUp"); }
// The overlay camera has tests of its own (overlay); here only its place in the unload counts.
void OverlayCameraDestroy(RpWorld*) { PendingNoteCall("OverlayCameraDestroy"); }
void IgSetOverlayState(int iState) { PendingNoteCall("IgSetOverlayState", iState); }
void OverStartFirstOver(void) { PendingNoteCall("OverStartFirstOver"); }
void CursorClearAll(void) { PendingNoteCall("CursorClearAll"); }
void FieldingInit(void) { PendingNoteCall("FieldingInit"); }
void PlayerCtrlFree(void) { PendingNoteCall("PlayerCtrlFree"); }

// The match unload hands the front end's background movie to MpegTextureDestroy; the tests
// hold a fake movie there, so the stand-in only notes the call. The start-up's publisher
// movie (which would destroy a real movie) has tests of its own and only notes its call here.
#include "lib/femenu/femenu.h"
#include "lib/system/movie/movie.h"
void MpegTextureDestroy(S_MpegTexture* psMovie) { PendingNoteCall("MpegTextureDestroy"); }
// So no movie is made that the stand-in above would not free: a front end loaded by the
// flow shows its still picture.
S_MpegTexture* MpegTextureCreate(void)
{
    PendingNoteCall("MpegTextureCreate");
    return nullptr;
}
void FePlayPublisherMovie(void) { PendingNoteCall("FePlayPublisherMovie"); }
void FePlayIntroMovie(void) { PendingNoteCall("FePlayIntroMovie"); }
void FePlayPromoMovie(void) { PendingNoteCall("FePlayPromoMovie"); }
void FePlayCreditsMovie(void) { PendingNoteCall("FePlayCreditsMovie"); }

// The rain and covers of the match unload and render: noted only (they have tests of their
// own, over the engine).
#include "lib/match/rain/rain.h"
void RainFinish(S_GameEngine* psEngine) { PendingNoteCall("RainFinish"); }
void CoversUnload(void) { PendingNoteCall("CoversUnload"); }
void RainStep(S_GameEngine* psEngine) { PendingNoteCall("RainStep"); }
void CoversRender(void) { PendingNoteCall("CoversRender"); }

// The debug shape registry has tests of its own; here only its place in the chains counts.
#include "lib/system/debugdraw/debugdraw.h"
int DebugDrawInit(void)
{
    PendingNoteCall("DebugDrawInit");
    return 1;
}
int DebugDrawReleaseAll(void)
{
    PendingNoteCall("DebugDrawReleaseAll");
    return 1;
}
int DebugDrawShutdown(void)
{
    PendingNoteCall("DebugDrawShutdown");
    return 1;
}
#include "lib/scene/scene.h"
// The animation registry has tests of its own; the unload only has to reach it.
int engineUnLoadAllAnimations(S_GameEngine* psEngine)
{
    PendingNoteCall("engineUnLoadAllAnimations");
    return 1;
}
// The grip tables have tests of their own; the unload only has to free them in its turn.
int UnloadBatHeldKeys(S_GameEngine* psEngine)
{
    PendingNoteCall("UnloadBatHeldKeys");
    return 0;
}
// The prediction skeleton has tests of its own; the unload only has to free it in its turn.
void enginePredictionFree(void) { PendingNoteCall("enginePredictionFree"); }
// The controllers have tests of their own; the unload only has to reach every slot's.
void engineDestroyAnimationControl(S_GameEngine* psEngine, int iSlot)
{
    PendingNoteCall("engineDestroyAnimationControl", iSlot);
    if (psEngine != NULL && iSlot >= 0 && iSlot < kEnginePlayerSlots)
        psEngine->EnginePlayers[iSlot].pAC = NULL;
}

// The game camera list's release in the match unload: noted only (the camera files have
// tests of their own).
#include "lib/camera/camera.h"
int CameraFreeOptions(S_CameraList* psList) { PendingNoteCall("CameraFreeOptions"); return 0; }

// The opening scene and the queue's release: noted only (the cut-scenes have tests of their
// own, over the engine).
#include "lib/camera/camera.h"
void CutScenePlay(S_CutScene* psScene, int iSceneId, float fDuration) { PendingNoteCall("CutScenePlay", iSceneId); }
void CutSceneFlushQueue(S_CutScene* psScene) { PendingNoteCall("CutSceneFlushQueue"); }

// The texture stream and the brush manager have tests of their own; here only their places
// in the start-up and the shutdown count.
int TextureStreamInit(void)
{
    PendingNoteCall("TextureStreamInit");
    return 1;
}
int TextureStreamShutdown(void)
{
    PendingNoteCall("TextureStreamShutdown");
    return 1;
}
int BrushManagerInit(void)
{
    PendingNoteCall("BrushManagerInit");
    return 1;
}
int BrushManagerShutdown(void)
{
    PendingNoteCall("BrushManagerShutdown");
    return 1;
}
// The fonts likewise.
void FeFontsLoad(void)
{
    PendingNoteCall("FeFontsLoad");
}
void FeFontsRelease(void)
{
    PendingNoteCall("FeFontsRelease");
}

// The loading bar has tests of its own; the match entry's end of it is noted for the order.
#include "lib/femenu/femenu.h"
void FeLoadingProgressEnd(void) { PendingNoteCall("FeLoadingProgressEnd"); }
