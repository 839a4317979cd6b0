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

PENDING_FN void IgSetEndOfOverMessage(const char* pszText) {}
PENDING_FN void IgPreloadOverlayTextures(void) {}
PENDING_FN void IgConstantOverlaysOn(void) {}
PENDING_FN void IgConstantOverlaysOff(void) {}
PENDING_FN void IgOverlayItemsAllOff(void) {}
PENDING_FN void IgHideClockItem(void) {}
PENDING_FN void IgShowNewBowlerPanel(void) { PendingNoteCall("IgShowNewBowlerPanel"); }
PENDING_FN void IgShowPartnershipPanelReset(void) { PendingNoteCall("IgShowPartnershipPanelReset"); }
PENDING_FN void IgShowOverSummaryPanel(void) { PendingNoteCall("IgShowOverSummaryPanel"); }
PENDING_FN void IgShowGameTime(void) {}
PENDING_FN void IgSetUserBattingCamera(void) {}
PENDING_FN int IgGetDebugCameraMode(void) { return 0; }
