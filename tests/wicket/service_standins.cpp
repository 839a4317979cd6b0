/*
 * Answers the fielding, replay, camera, overlay and audio calls made by the code under test, so
 * that it can run without those modules. Commands mostly just record their name, some with one
 * integer, through PendingNoteCall; queries mostly read a field of one shared record and leave no
 * note. A test calls StandInMatch, sets the answers it wants through StandInServices, runs the
 * code, then checks the noted calls. The answers must be set after StandInMatch, because it ends
 * by clearing them.
 */
#include "tests/wicket/service_standins.h"

#include <cstdio>
#include <cstring>

#include "lib/batsman/running_local.h"
#include "lib/match/umpire/umpire_local.h"
#include "lib/overlay/overlay.h"
#include "lib/system/game/game.h"
#include "lib/wicket/wicket_local.h"

// Strong: the test's stand-in is the definition kept, ahead of the real fielding.
#define STANDIN

namespace {
S_StandInServices s_sServices;
}  // namespace

S_StandInServices& StandInServices(void)
{
    return s_sServices;
}

void StandInReset(void)
{
    s_sServices = {};
    // Zero would read as animation 0 playing in all 15 slots, so the cleared array is refilled
    // with the "none" value.
    for (int& iAnim : s_sServices.aiAnim) iAnim = -1;
    PendingCallsReset();
}

STANDIN int FieldingResetFielder(void)
{
    PendingNoteCall("FieldingResetFielder");
    return 0;
}
STANDIN void FieldingCheckBatsmenSafe(void) { PendingNoteCall("FieldingCheckBatsmenSafe"); }
STANDIN int FieldingGetWeakReflection(void) { return s_sServices.bWeakReflection; }
STANDIN void engineRenderStumpPart(S_GameEngine*, int iEnd, int iPart, const RwMatrix*)
{
    // End and part are packed into one number: end 1, part 3 is noted as 13. The pairs stay
    // distinct while iPart is 0 to 9.
    PendingNoteCall("engineRenderStumpPart", iEnd * 10 + iPart);
}

STANDIN S_AnimationControl* engineResetAnimationControl(S_GameEngine*, int iSlot)
{
    PendingNoteCall("engineResetAnimationControl", iSlot);
    return nullptr;
}
// The animation is noted and the slot dropped. Queueing leaves aiAnim alone, so
// engineGetPlayerAnimation reports the new animation only once the test sets it.
STANDIN S_AnimationControl* engineQueueAnimationAligned(S_GameEngine*, int, int iAnim, int)
{
    PendingNoteCall("engineQueueAnimationAligned", iAnim);
    return nullptr;
}
STANDIN S_AnimationControl* engineQueueAnimation(S_GameEngine*, int, int iAnim, int, float, const RwV3d*)
{
    PendingNoteCall("engineQueueAnimation", iAnim);
    return nullptr;
}
STANDIN S_AnimationControl* engineCreateNextAnimationControl(S_GameEngine*, int iSlot, float)
{
    PendingNoteCall("engineCreateNextAnimationControl", iSlot);
    return nullptr;
}
STANDIN int engineGetPlayerAnimation(S_GameEngine*, int iSlot, float* pfTime)
{
    // A slot outside 0 to 14 returns before *pfTime is written, so the caller's variable keeps its
    // old value. A valid slot with no animation also returns -1, but does write the time.
    if (iSlot < 0 || iSlot >= 15) return -1;
    if (pfTime != nullptr) *pfTime = s_sServices.afAnimTime[iSlot];
    return s_sServices.aiAnim[iSlot];
}
STANDIN int FieldingNeedThirdUmpire(void) { return s_sServices.bNeedThirdUmpire; }
STANDIN int FieldingGetCaughtFlag(void) { return s_sServices.bCaughtFlag; }
STANDIN int FieldingIsBoundary(void) { return s_sServices.bBoundary; }
STANDIN RwV3d* FieldingGetInterceptPoint(RwV3d* pvOut)
{
    *pvOut = s_sServices.vIntercept;
    return pvOut;
}
STANDIN float ReplayGetTime(void) { return s_sServices.fReplayTime; }
STANDIN void ReplayRecordStop(void) { PendingNoteCall("ReplayRecordStop"); }
STANDIN void ReplayClearAutoPoints(void) { PendingNoteCall("ReplayClearAutoPoints"); }
// Slot and time are dropped here and in the next three, so a test can tell that the call came but
// not with which values.
STANDIN void ReplaySetAutoBegin(S_GameEngine*, int, float) { PendingNoteCall("ReplaySetAutoBegin"); }
STANDIN void ReplaySetAutoEnd(S_GameEngine*, int, float) { PendingNoteCall("ReplaySetAutoEnd"); }
STANDIN void ReplaySetAutoRewind(S_GameEngine*, int, float) { PendingNoteCall("ReplaySetAutoRewind"); }
STANDIN void ReplaySetAutoPause(S_GameEngine*, int, float, float) { PendingNoteCall("ReplaySetAutoPause"); }
STANDIN void ReplayQueueAutoReplay(S_Game*, int iPoint, int) { PendingNoteCall("ReplayQueueAutoReplay", iPoint); }
STANDIN S_CameraList* ReplayGetUserCameras(void) { return nullptr; }
STANDIN S_CameraList* ReplayGetAutoReplayCameras(void) { return nullptr; }
STANDIN void ReplaySetCameraCallback(ReplayCameraCallback pfn)
{
    PendingNoteCall("ReplaySetCameraCallback", pfn != nullptr ? 1 : 0);
    // Kept but not called here: a test fires the end of a replay itself through this pointer.
    // StandInReset sets it back to null.
    s_sServices.pfnReplayEndHandler = pfn;
}
STANDIN int CameraSet(S_CameraList*, const char* pszName)
{
    // The camera's name is kept as the noted call's name.
    static char s_aacNames[16][32];
    static int s_iNext;
    // Static buffers keep the text valid after the return. The 16 are used in turn, so the 17th
    // call overwrites the first name; StandInReset does not restart the turn.
    char* pszCopy = s_aacNames[s_iNext++ % 16];
    // "camera " takes 7 of the 32 bytes and the terminator one, so a name is cut after 24
    // characters.
    snprintf(pszCopy, 32, "camera %s", pszName);
    PendingNoteCall(pszCopy);
    return 1;
}
STANDIN int IgIsUserFieldingCameraActive(void) { return s_sServices.bUserFieldingCamera; }
STANDIN void IgSetUserFieldingCamera(int iOn)
{
    // Stored as well as noted, so that IgIsUserFieldingCameraActive answers with the last value
    // set.
    s_sServices.bUserFieldingCamera = iOn;
    PendingNoteCall("IgSetUserFieldingCamera", iOn);
}
STANDIN void IgSetRunningOverlay(int iOn) { PendingNoteCall("IgSetRunningOverlay", iOn); }
STANDIN void IgShowBowlingOverlays(S_GameEngine*) { PendingNoteCall("IgShowBowlingOverlays"); }
STANDIN void IgSetPitchStripVisible(int iOn) { PendingNoteCall("IgSetPitchStripVisible", iOn); }
STANDIN void GameAudioCloseToStumps(void) { PendingNoteCall("GameAudioCloseToStumps"); }

STANDIN int FieldingIsManual(void) { return s_sServices.bManualFielding; }
STANDIN int FieldingGetActiveFielder(void) { return s_sServices.iActiveFielder; }
STANDIN float FieldingGetInterceptTime(void) { return s_sServices.fInterceptTime; }
STANDIN int FieldingBlocksRun(void) { return s_sServices.bBlocksRun; }
// The answer comes from bSearchFlag, the field a test must set to steer this query.
STANDIN int FieldingIsBallOnTheFull(void) { return s_sServices.bSearchFlag; }
STANDIN void FieldingMoveBowlerToStumps(void) { PendingNoteCall("FieldingMoveBowlerToStumps"); }
STANDIN void PlayerCtrlSetSlotOn(int iSlot) { PendingNoteCall("PlayerCtrlSetSlotOn", iSlot); }
STANDIN void PlayerCtrlSetSlotOff(int iSlot) { PendingNoteCall("PlayerCtrlSetSlotOff", iSlot); }
STANDIN void engineSetAnimationSpeed(S_GameEngine*, int iSlot, float) { PendingNoteCall("engineSetAnimationSpeed", iSlot); }
STANDIN void GameAudioRunningTick(void) { PendingNoteCall("GameAudioRunningTick"); }
STANDIN int LastBallOfInnings(void) { return s_sServices.bLastBallOfInnings; }

#include <memory>

#include "lib/ball/ball.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/wicket/wicket.h"

S_GameEngine* StandInMatch(void)
{
    static std::unique_ptr<S_GameEngine> s_psEngine;
    if (!s_psEngine) s_psEngine = std::make_unique<S_GameEngine>();
    // The one record is reused, so a pointer from an earlier call stays valid but its contents are
    // wiped. This must precede the ball, frame time and wicket setup, which would otherwise be
    // erased.
    memset(s_psEngine.get(), 0, sizeof(S_GameEngine));
    s_psEngine->FrameTime = 1.0f / 30.0f;
    BallInitStyle(&s_psEngine->Ball, 0);
    theGame()->Engine = s_psEngine.get();
    theGame()->iZDir = 1;
    CRICKETMATCH* pMatch = MatchGetRecord();
    // Just these fields are reset; whatever else a test changed in the match record carries over
    // to the next one.
    pMatch->m_ucDismissal = 0;
    pMatch->m_ucWide = 0;
    pMatch->m_ucNoBall = 0;
    pMatch->m_ucBatTouched = 0;
    pMatch->m_ucBodyTouched = 0;
    pMatch->m_ucBoundary = 0;
    pMatch->m_sOversLimit = -1;
    S_BallFlow* psFlow = BallFlowGet();
    psFlow->bFielded = 0;
    psFlow->bDeadArmed = 0;
    psFlow->fDeadCountdown = 0.0f;
    BallSetPhase(BP_DELIVERED);
    WicketReset();
    // Last, so that calls noted during the setup above do not count in the test.
    StandInReset();
    return s_psEngine.get();
}

// The ball flow (linked in through the wickets) calls the in-game frame's hand placement,
// which has no placeholder yet.
STANDIN void BallFollowHand(S_Ball*, float) { PendingNoteCall("BallFollowHand"); }
