// Placeholders: the in-game overlay is not built yet.
#include "lib/overlay/overlay.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

PENDING_FN void IgSetOverlayState(int iState)
{
    PendingNoteCall("IgSetOverlayState", iState);
    PENDING_LOG_ONCE("IgSetOverlayState");
}

PENDING_FN void IgOverlayInit(void)
{
    PendingNoteCall("IgOverlayInit");
    PENDING_LOG_ONCE("IgOverlayInit");
}

PENDING_FN void IgOverlayShutdown(void)
{
    PendingNoteCall("IgOverlayShutdown");
}

PENDING_FN void IgOverlayUpdate(float fFrameTime)
{
    PendingNoteCall("IgOverlayUpdate");
}

PENDING_FN void IgAddToBowlersUsed(MATCHTEAM* pSide, int iPlayerId)
{
    PendingNoteCall("IgAddToBowlersUsed", iPlayerId);
    PENDING_LOG_ONCE("IgAddToBowlersUsed");
}

PENDING_FN void OverlayCameraDestroy(RpWorld* pWorld)
{
    PendingNoteCall("OverlayCameraDestroy");
    PENDING_LOG_ONCE("OverlayCameraDestroy");
}

PENDING_FN void IgShowClockItem(void)
{
    PendingNoteCall("IgShowClockItem");
}

PENDING_FN void IgShowBowlingOverlays(S_GameEngine* psEngine)
{
    PendingNoteCall("IgShowBowlingOverlays");
}

PENDING_FN int IgIsUserFieldingCameraActive(void) { return 0; }
PENDING_FN void IgSetUserFieldingCamera(int iOn) { PendingNoteCall("IgSetUserFieldingCamera", iOn); }
PENDING_FN void IgSetRunningOverlay(int iOn) { PendingNoteCall("IgSetRunningOverlay", iOn); }
PENDING_FN void IgSetPitchStripVisible(int iVisible) { PendingNoteCall("IgSetPitchStripVisible", iVisible); }
