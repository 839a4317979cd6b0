// The fielding manager, the human fielder control and the field editor are not built yet
// (the cursors and the controller swaps are): the shared pointers stay NULL until the
// fielding start points them at the game record.
#include "lib/fielder/fielder.h"

S_Game* g_psGame;
S_Field* g_psField;

#include "lib/system/game/game.h"

PENDING_FN void FieldingInit(void)
{
    PendingNoteCall("FieldingInit");
    PENDING_LOG_ONCE("FieldingInit");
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

// The fielding debug markers draw nothing: this is their whole behaviour.
PENDING_FN int FieldingDebugRender(void)
{
    PendingNoteCall("FieldingDebugRender");
    return 0;
}

// The field editor is not built yet; a new custom field starts from these default places.
PENDING_FN uint8_t* FieldSettingInitCustomDefault(uint8_t* pucGrid)
{
    static const uint8_t kaucDefault[9] = {26, 17, 52, 32, 75, 2, 50, 66, 14};
    for (int i = 0; i < 9; ++i)
        pucGrid[i] = kaucDefault[i];
    return pucGrid;
}

// The boundary ellipse is set up by the over set-up, which is not built yet: every point
// counts as inside, so no boundary is scored by the placeholder.
PENDING_FN int BoundaryIsInside(const RwV3d* pvPoint, float fMargin)
{
    PENDING_LOG_ONCE("BoundaryIsInside");
    return 1;
}

PENDING_FN float FieldingGetFieldingTime(void)
{
    return 0.0f;
}

PENDING_FN void FieldingCelebrate(int iReaction)
{
    PendingNoteCall("FieldingCelebrate", iReaction);
    PENDING_LOG_ONCE("FieldingCelebrate");
}

PENDING_FN void FieldingKeeperStandUp(void)
{
    PendingNoteCall("FieldingKeeperStandUp");
}

// No fielders exist yet: nothing is fielded, no boundary or catch happens, runs are never
// blocked and the batsmen are never run out.
PENDING_FN void FieldingResetFielder(void) { PendingNoteCall("FieldingResetFielder"); }
PENDING_FN void FieldingCheckBatsmenSafe(void) { PendingNoteCall("FieldingCheckBatsmenSafe"); }
PENDING_FN int FieldingGetWeakReflection(void) { return 0; }
PENDING_FN int FieldingNeedThirdUmpire(void) { return 0; }
PENDING_FN int FieldingGetCaughtFlag(void) { return 0; }
PENDING_FN int FieldingIsBoundary(void) { return 0; }
PENDING_FN RwV3d* FieldingGetInterceptPoint(RwV3d* pvOut)
{
    PENDING_LOG_ONCE("FieldingGetInterceptPoint");
    return pvOut;
}
PENDING_FN int FieldingIsManual(void) { return 0; }
PENDING_FN int FieldingGetActiveFielder(void) { return 0; }  // no fielder is going for the ball
PENDING_FN float FieldingGetInterceptTime(void) { return 0.0f; }
PENDING_FN int FieldingBlocksRun(void) { return 0; }
PENDING_FN int FieldingIsBallOnTheFull(void) { return 0; }
PENDING_FN void FieldingMoveBowlerToStumps(void) { PendingNoteCall("FieldingMoveBowlerToStumps"); }
PENDING_FN void PlayerCtrlSetSlotOn(int iSlot) { PendingNoteCall("PlayerCtrlSetSlotOn", iSlot); }
PENDING_FN void PlayerCtrlSetSlotOff(int iSlot) { PendingNoteCall("PlayerCtrlSetSlotOff", iSlot); }

// ---------------------------------------------------------------------------------------
// The least fielding that still ends every ball: a ball that stops, goes past the keeper
// or runs out of time is dead with the runs completed; one that crosses the boundary
// ellipse scores four, or six when it never bounced. The services it uses live in modules
// linked after this one, hence the weak references.
#include "lib/ball/ball.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/batsman/batsman.h"

__attribute__((weak)) int BallGetPhase(void);
__attribute__((weak)) int BallSetPhase(int iPhase);
__attribute__((weak)) CRICKETMATCH* MatchGetRecord(void);
__attribute__((weak)) int RbwGetScore(void);
__attribute__((weak)) void RbwInit(void);

namespace {
struct S_PendingField {
    float fRadiusX = 63.99f;
    float fRadiusZ = 65.93f;
    float fLiveTime;
    int bBoundary;
};
S_PendingField s_sPendingField;

void PendingFieldBallDead(int iBoundary)
{
    // The scorer records what was run or the boundary; the end of the ball adds the
    // penalty run of a wide or no-ball.
    CRICKETMATCH* pMatch = MatchGetRecord ? MatchGetRecord() : NULL;
    if (pMatch != NULL) {
        const int iRun = RbwGetScore ? RbwGetScore() : 0;
        if (iBoundary != 0) {
            pMatch->m_ucBoundary = static_cast<uint8_t>(iBoundary);
            pMatch->m_usBallRuns = static_cast<uint16_t>(iBoundary);
        } else {
            pMatch->m_ucRunsRun = static_cast<uint8_t>(iRun);
            pMatch->m_usBallRuns = static_cast<uint16_t>(iRun);
        }
    }
    if (BallSetPhase)
        BallSetPhase(BP_DEAD);
}
}  // namespace

PENDING_FN void BoundarySetRadii(float fRadiusX, float fRadiusZ)
{
    s_sPendingField.fRadiusX = fRadiusX;
    s_sPendingField.fRadiusZ = fRadiusZ;
}

PENDING_FN void FieldingBallInit(void)
{
    PendingNoteCall("FieldingBallInit");
    s_sPendingField.fLiveTime = 0.0f;
    s_sPendingField.bBoundary = 0;
    if (RbwInit)
        RbwInit();
}

PENDING_FN void FieldingClearData(void) { s_sPendingField.bBoundary = 0; }
PENDING_FN void FieldingClearBoundary(void) { s_sPendingField.bBoundary = 0; }
PENDING_FN void FieldSettingShowName(void) {}
PENDING_FN int FieldingGetResetFlag(void) { return 0; }
PENDING_FN int FieldingRunOutEndFlag(void) { return 0; }

PENDING_FN void FieldingUpdate(void)
{
    PendingNoteCall("FieldingUpdate");
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || BallGetPhase == NULL)
        return;
    const int iPhase = BallGetPhase();
    if (iPhase == BP_IDLE || iPhase == BP_FINISHED || iPhase == BP_RUNUP || iPhase == BP_DEAD)
        return;
    s_sPendingField.fLiveTime += psEngine->FrameTime;
    const S_Ball& rBall = psEngine->Ball;
    const float fX = rBall.vPos.x / s_sPendingField.fRadiusX;
    const float fZ = rBall.vPos.z / s_sPendingField.fRadiusZ;
    if (fX * fX + fZ * fZ > 1.0f) {
        PendingFieldBallDead(rBall.BounceCounter == 0 && iPhase != BP_PASTBAT ? 6 : 4);
        return;
    }
    const float fSpeed2 = rBall.vVel.x * rBall.vVel.x + rBall.vVel.z * rBall.vVel.z;
    const bool bStopped = (rBall.uFlags & BALL_FLAG_AT_REST) != 0 || (rBall.vPos.y < 0.2f && fSpeed2 < 1.0f);
    // The keeper takes a ball that passed the striker; a struck ball is returned after a while.
    const bool bKept = iPhase == BP_PASTBAT && (rBall.vPos.z * rBall.vPos.z > 15.0f * 15.0f || bStopped);
    if (bKept || (iPhase != BP_DELIVERED && iPhase != BP_PASTBAT && (bStopped || s_sPendingField.fLiveTime > 6.0f)) ||
        s_sPendingField.fLiveTime > 12.0f)
        PendingFieldBallDead(0);
}

PENDING_FN void CloseCatchBallInit(S_GameEngine* psEngine, S_CloseCatch* psCatch, void* pSceneData) {}
PENDING_FN void CloseCatchUpdate(S_Game* psGame, S_CloseCatch* psCatch, void* pSceneData) {}
