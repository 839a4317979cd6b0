// Placeholders: the in-game overlay is not built yet.
#include "lib/overlay/overlay.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

void IgSetOverlayState(int iState)
{
    PendingNoteCall("IgSetOverlayState", iState);
    PENDING_LOG_ONCE("IgSetOverlayState");
}

void IgOverlayInit(void)
{
    PendingNoteCall("IgOverlayInit");
    PENDING_LOG_ONCE("IgOverlayInit");
}

void IgOverlayShutdown(void)
{
    PendingNoteCall("IgOverlayShutdown");
}

void IgOverlayUpdate(float fFrameTime)
{
    PendingNoteCall("IgOverlayUpdate");
}

void IgAddToBowlersUsed(MATCHTEAM* pSide, int iPlayerId)
{
    PendingNoteCall("IgAddToBowlersUsed", iPlayerId);
    PENDING_LOG_ONCE("IgAddToBowlersUsed");
}
