// The human fielder control is not built yet. What the driver calls of it is here, doing
// the least that keeps the computer's fielding going.

#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"

// ---------------------------------------------------------------------------------------
// The human fielder control

PENDING_FN void PlayerCtrlInit(void)
{
    PendingNoteCall("PlayerCtrlInit");
    PENDING_LOG_ONCE("PlayerCtrlInit");
}

PENDING_FN void PlayerCtrlFree(void)
{
    PendingNoteCall("PlayerCtrlFree");
    PENDING_LOG_ONCE("PlayerCtrlFree");
}

// The human fielder control is never set up yet, so the swaps have nothing to re-attach.
PENDING_FN S_PlayerCtrl* PlayerCtrlGet(void)
{
    return NULL;
}

PENDING_FN void PlayerCtrlAssignController(S_Pad* psPad)
{
    PendingNoteCall("PlayerCtrlAssignController");
    PENDING_LOG_ONCE("PlayerCtrlAssignController");
}

PENDING_FN void FieldingManualUpdate(void) { PENDING_LOG_ONCE("FieldingManualUpdate"); }
PENDING_FN void PlayerCtrlStandDown(void) { PendingNoteCall("PlayerCtrlStandDown"); }
