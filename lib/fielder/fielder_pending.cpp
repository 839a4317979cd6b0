// The rest of fielding is not built yet: the back-up of the stumps, run-outs, the human
// fielder control and close catching. What the driver calls of them is here, doing the
// least that lets the end-of-ball tests end every ball: a returned ball is taken by the
// player at the end it reaches.

#include <cmath>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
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

// ---------------------------------------------------------------------------------------
// Backing up and run-outs

// The back-up run behind the keeper's stumps when the keeper chases: noted, once a ball.
PENDING_FN void FieldingBackUpStumps(void)
{
    PendingNoteCall("FieldingBackUpStumps");
    if (g_psField != NULL)
        g_psField->bBackUpStumpsDone = 1;
}
PENDING_FN void FieldingCatchReactions(void)
{
    if (g_psField != NULL)
        g_psField->bCatchReactionsDone = 1;
}
PENDING_FN void FieldingSendFielderTo(int iSlot, RwV3d* pvPoint, int iSample) { PendingNoteCall("FieldingSendFielderTo", iSlot); }
PENDING_FN void FieldingFielderReactToBall(int iSlot, RwV3d* pvPoint, int iSample)
{
    PendingNoteCall("FieldingFielderReactToBall", iSlot);
}
PENDING_FN void FieldingSlipCheck(void) {}
PENDING_FN void FieldingSlipsBackUp(void) {}
namespace {
bool BallStopped(const S_Ball& rBall)
{
    const float fSpeed2 = rBall.vVel.x * rBall.vVel.x + rBall.vVel.z * rBall.vVel.z;
    return (rBall.uFlags & BALL_FLAG_AT_REST) != 0 || (rBall.vPos.y < 0.2f && fSpeed2 < 1.0f);
}
}  // namespace

// The receiver at that end takes a returned ball that comes within 2.5 m of him, or any
// returned ball once it has stopped.
PENDING_FN void FieldingStumpEndRunOut(int iSlot)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || BallGetPhase() != BP_RETURNED || iSlot == FieldingGetActiveFielder())
        return;
    const S_Ball& rBall = psEngine->Ball;
    const RwV3d vAt = FieldingPlayerPosMetres(iSlot);
    const float dx = rBall.vPos.x - vAt.x;
    const float dz = rBall.vPos.z - vAt.z;
    if (dx * dx + dz * dz > 2.5f * 2.5f && !BallStopped(rBall))
        return;
    BallSetHolder(iSlot, 0);
    BallSetFielded();
    BallSetPhase(BP_HELD);
    if (g_psField != NULL)
        g_psField->bFielded = 1;
}
