// Fielding is not built yet: only the shared pointers exist, NULL until the fielding
// start points them at the game record.
#include "lib/fielder/fielder.h"

S_Game* g_psGame;
S_Field* g_psField;

#include "lib/system/game/game.h"

PENDING_FN void ControlSwapBatsmen(void)
{
    PendingNoteCall("ControlSwapBatsmen");
    PENDING_LOG_ONCE("ControlSwapBatsmen");
}

PENDING_FN void ControlSwapBowlerFielder(void)
{
    PendingNoteCall("ControlSwapBowlerFielder");
    PENDING_LOG_ONCE("ControlSwapBowlerFielder");
}

PENDING_FN void FieldingInit(void)
{
    PendingNoteCall("FieldingInit");
    PENDING_LOG_ONCE("FieldingInit");
}

PENDING_FN void CursorClearAll(void)
{
    PendingNoteCall("CursorClearAll");
    PENDING_LOG_ONCE("CursorClearAll");
}

PENDING_FN void PlayerCtrlFree(void)
{
    PendingNoteCall("PlayerCtrlFree");
    PENDING_LOG_ONCE("PlayerCtrlFree");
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

PENDING_FN void CursorAssign(int iPlayerSlot, S_Pad* psPad, CursorCallback pfnHeading, CursorCallback pfnPosition,
                  CursorCallback pfnScale)
{
    PendingNoteCall("CursorAssign", iPlayerSlot);
    PENDING_LOG_ONCE("CursorAssign");
}

PENDING_FN void CursorRelease(S_Pad* psPad)
{
    PendingNoteCall("CursorRelease");
}

PENDING_FN void CursorSetCpuSlotActive(int iActive)
{
    PendingNoteCall("CursorSetCpuSlotActive", iActive);
}

PENDING_FN void CursorHeadingForBatsman(S_CursorSlot* psSlot)
{
    PENDING_LOG_ONCE("CursorHeadingForBatsman");
}

PENDING_FN void CursorFollowActorHeading(S_CursorSlot* psSlot)
{
    PENDING_LOG_ONCE("CursorFollowActorHeading");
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
PENDING_FN int FieldingGetActiveFielder(void) { return -1; }
PENDING_FN float FieldingGetInterceptTime(void) { return 0.0f; }
PENDING_FN int FieldingBlocksRun(void) { return 0; }
PENDING_FN int FieldingIsBallOnTheFull(void) { return 0; }
PENDING_FN void FieldingMoveBowlerToStumps(void) { PendingNoteCall("FieldingMoveBowlerToStumps"); }
PENDING_FN void PlayerCtrlSetSlotOn(int iSlot) { PendingNoteCall("PlayerCtrlSetSlotOn", iSlot); }
PENDING_FN void PlayerCtrlSetSlotOff(int iSlot) { PendingNoteCall("PlayerCtrlSetSlotOff", iSlot); }
