// Player path controllers: a path to a target, the animations that carry the player along it
// (a repositioning step, or a jog or run with its start, cycles and stop, then a final turn),
// queued in his animation controller, and the root steered to each segment's end as its
// animations begin.
#include <cmath>

#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/maths/maths.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPpathRadiansToDegrees = 57.295776f;
constexpr float kEngineToMetres = 9.009009f;
constexpr float kMetresToEngine = 0.111f;
constexpr float kStepUnit = 0.78f;   // metres of one pace
constexpr float kReplanDistance = 0.5f;
constexpr float kPlanSpeed = 3.0f;
constexpr float kQueueBlend = 0.1f;

enum : int {
    kDirLeft = 2,
    kDirRight = 4,
    kDirAhead = 8,
    kDirBehind = 16
};

S_GameEngine* Engine()
{
    return theGame()->Engine;
}

float PpathGroundDistance(const RwV3d& a, const RwV3d& b)
{
    return MathVec3DistanceXZ(&a, &b);
}

// The player's position in metres.
RwV3d PlayerPositionMetres(int iSlot)
{
    S_GameEngine* psEngine = Engine();
    const RwV3d* pv = psEngine != NULL && iSlot >= 0 && iSlot < kEnginePlayerSlots
                          ? engineGetPlayerPosition(psEngine, iSlot)
                          : NULL;
    if (pv == NULL)
        return RwV3d{0.0f, 0.0f, 0.0f};
    return RwV3d{pv->x * kEngineToMetres, pv->y * kEngineToMetres, pv->z * kEngineToMetres};
}

float AnimationDuration(int iAnim)
{
    S_GameEngine* psEngine = Engine();
    if (iAnim < 0 || iAnim > 600)
        return 0.0f;
    return psEngine != NULL ? engineGetAnimationDuration(psEngine, iAnim) : 0.5f;
}

// The ground length the root covers over the whole animation, metres; 0 when unknown.
float AnimationRootTravel(int iAnim)
{
    S_GameEngine* psEngine = Engine();
    if (psEngine == NULL || iAnim < 0)
        return 0.0f;
    RwV3d v = {0.0f, 0.0f, 0.0f};
    if (engineGetAnimationRootPosition(psEngine, &v, iAnim, AnimationDuration(iAnim)) != 0)
        return 0.0f;
    return std::sqrt(v.x * v.x + v.z * v.z) * kEngineToMetres;
}

// The seconds of everything queued in the controller; 1 without one.
float QueuedDuration(const S_AnimationControl* psControl)
{
    if (psControl == NULL)
        return 1.0f;
    float fSum = 0.0f;
    for (const S_AnimationControlItem* psItem = psControl->pFirst; psItem != NULL; psItem = psItem->pNext)
        fSum += AnimationDuration(psItem->iAnim);
    return fSum;
}

// One segment's choice: start, cycle, stop and extra (-1 for none) with their flags.
struct S_Gait {
    int iStart = -1, iCycle = -1, iStop = -1, iExtra = -1;
    int iFlags = 0;
    float fTurn = 0.0f;
};

S_Gait ChooseGait(const S_PPath* psPPath, float fDistance, float h)
{
    S_Gait g;
    const int iClass = MathDirectionClass(h);
    const bool bSide = iClass == kDirLeft || iClass == kDirRight;
    const bool bMirror = h > 0.0f;
    const int iExtraBack = psPPath->iIdleAnim != ANIM_BASIC04D ? ANIM_BASIC04A : -1;
    if (fDistance < 8.0f * kStepUnit || psPPath->iMode == 2) {
        // The side jogs carry their own turn: the body keeps facing the way it did.
        if (bSide) {
            g = S_Gait{ANIM_BASIC24, ANIM_BASIC25, ANIM_BASIC26, -1, bMirror ? static_cast<int>(ASS_MIRROR) : 0, 0.0f};
        } else if (iClass == kDirAhead) {
            g = S_Gait{ANIM_BASIC06, ANIM_BASIC07, ANIM_BASIC08, -1, 0, 0.0f};
        } else {
            g = S_Gait{ANIM_BASIC10, ANIM_BASIC11, ANIM_BASIC12, iExtraBack, 0, 0.0f};
        }
    } else if (bSide) {
        g = S_Gait{ANIM_BASIC14, ANIM_BASIC16, ANIM_BASIC26, -1, bMirror ? static_cast<int>(ASS_MIRROR) : 0,
                   bMirror ? kPi * 0.5f : -kPi * 0.5f};
    } else if (iClass == kDirAhead) {
        g = S_Gait{ANIM_BASIC13, ANIM_BASIC16, ANIM_BASIC17_USER, -1, 0, 0.0f};
    } else {
        g = S_Gait{ANIM_BASIC10, ANIM_BASIC11, ANIM_BASIC12, iExtraBack, 0, 0.0f};
    }
    return g;
}

// A start already under way (itself or its cycle playing) is not begun again.
bool StartAlreadyPlaying(int iStart, int iPlaying)
{
    switch (iStart) {
    case ANIM_BASIC10:
        return iPlaying == ANIM_BASIC10 || iPlaying == ANIM_BASIC11;
    case ANIM_BASIC24:
        return iPlaying == ANIM_BASIC24 || iPlaying == ANIM_BASIC25;
    case ANIM_BASIC13:
        return iPlaying == ANIM_BASIC13 || iPlaying == ANIM_BASIC16;
    case ANIM_BASIC14:
        return iPlaying == ANIM_BASIC14 || iPlaying == ANIM_BASIC16;
    default:
        return false;
    }
}

// The planning pass: the plan record, the controller it queues into (or NULL) and the
// angles the queue rules need.
struct S_Planner {
    S_PPath* psPPath;
    S_AnimationControl* psControl;
    float fStartHeading;   // a
    float fTurn;           // the turn angle of the segment planned last
    const RwV3d* pvFirstPos;
    int iPlaying;          // the animation the player played when the plan began, or -1
};

// Appends one animation to the plan and queues it; false once the plan is full.
bool PlanAppend(S_Planner* p, int iAnim, int iFlags, float fAngle)
{
    S_PPath* psPPath = p->psPPath;
    if (psPPath->iPlanCount >= kPPathPlanMax)
        return false;
    const int iIndex = psPPath->iPlanCount;
    psPPath->aiPlan[psPPath->iPlanCount++] = static_cast<int16_t>(iAnim);
    if (p->psControl == NULL)
        return true;
    RwV3d vStart;
    const RwV3d* pvStart = NULL;
    if (iIndex == 0 && p->pvFirstPos != NULL) {
        vStart = RwV3d{p->pvFirstPos->x * kMetresToEngine, 0.0f, p->pvFirstPos->z * kMetresToEngine};
        pvStart = &vStart;
    }
    engineQueueAnimationBlend(Engine(), psPPath->iSlot, iAnim, iFlags | AC_PLAY, fAngle * kPpathRadiansToDegrees, pvStart,
                              kQueueBlend);
    return true;
}

// The angle an item of the plan is queued with: the first takes the start heading, the
// second the turn; a run stop with a side turn takes the turn back.
float PlanAngle(const S_Planner* p, int iAnim, float fTurn)
{
    const int iIndex = p->psPPath->iPlanCount;
    float fAngle = 0.0f;
    if (iIndex == 0)
        fAngle = p->fStartHeading + (iAnim == ANIM_BASIC16 ? fTurn : 0.0f);
    else if (iIndex == 1)
        fAngle = fTurn;
    if (iAnim == ANIM_BASIC26)
        fAngle -= fTurn;
    return fAngle;
}

void PlanSegment(S_Planner* p, int iSegment, int iSegments, float fHeading)
{
    S_PPath* psPPath = p->psPPath;
    const S_Path* psPath = psPPath->psPath;
    const S_PathSegment& sSegment = psPath->asSegments[iSegment];
    const RwV3d vFrom = *sSegment.pvStart;
    const float d = PpathGroundDistance(vFrom, sSegment.vEnd);
    const float fSegmentHeading = std::atan2(sSegment.vEnd.z - vFrom.z, -(sSegment.vEnd.x - vFrom.x));
    const float h = MathWrapAngleRad(fSegmentHeading - fHeading);
    psPPath->iSegmentPlanStart = psPPath->iPlanCount;
    p->fTurn = 0.0f;
    if (d < 0.4f * kStepUnit) {
        PlanAppend(p, psPPath->iIdleAnim, 0, PlanAngle(p, psPPath->iIdleAnim, 0.0f));
        return;
    }
    if (d < 3.0f * kStepUnit) {
        const int iClass = MathDirectionClass(h);
        const int iStep = iClass == kDirLeft    ? ANIM_REPOSL2
                          : iClass == kDirRight  ? ANIM_REPOSR2
                          : iClass == kDirBehind ? ANIM_REPOSB2
                                                 : ANIM_REPOSF3;
        PlanAppend(p, iStep, 0, PlanAngle(p, iStep, 0.0f));
        if (d > 1.5f * kStepUnit)
            PlanAppend(p, iStep, 0, PlanAngle(p, iStep, 0.0f));
        return;
    }
    S_Gait g = ChooseGait(psPPath, d, h);
    p->fTurn = g.fTurn;
    if (iSegment > 0 || StartAlreadyPlaying(g.iStart, p->iPlaying))
        g.iStart = -1;
    if (iSegment < iSegments - 1)
        g.iStop = g.iExtra = -1;
    const float fStartTravel = g.iStart >= 0 ? AnimationRootTravel(g.iStart) : 0.0f;
    const float fStopTravel = g.iStop >= 0 ? AnimationRootTravel(g.iStop) : 0.0f;
    const float fCycleTravel = AnimationRootTravel(g.iCycle) * psPPath->fCycleScale;
    if (g.iStart >= 0)
        PlanAppend(p, g.iStart, g.iFlags, PlanAngle(p, g.iStart, g.fTurn));
    for (int n = 0; !(d < (static_cast<float>(n) + 0.5f) * fCycleTravel + fStopTravel + fStartTravel); ++n)
        if (!PlanAppend(p, g.iCycle, g.iFlags, PlanAngle(p, g.iCycle, g.fTurn)))
            break;
    if (g.iStop >= 0)
        PlanAppend(p, g.iStop, g.iFlags, PlanAngle(p, g.iStop, g.fTurn));
    if (g.iExtra >= 0)
        PlanAppend(p, g.iExtra, 0, PlanAngle(p, g.iExtra, g.fTurn));
}

// Plans the animations of the whole path from heading a, ending facing heading b.
void PlanAnimations(S_PPath* psPPath, float a, float b)
{
    S_Path* psPath = psPPath->psPath;
    S_Planner sPlanner = {psPPath, NULL, a, 0.0f, &psPath->vPosition, -1};
    // A slot without a controller queues nothing; the start already playing is judged before
    // the controller is renewed.
    S_AnimationControl* psOld = psPPath->ppControl != NULL ? *psPPath->ppControl : NULL;
    if (psOld != NULL && psOld->pCurrent != NULL)
        sPlanner.iPlaying = psOld->pCurrent->iAnim;
    float fHeading = a;
    for (int i = 0; i < psPath->iSegments; ++i) {
        if (i == 0 && psOld != NULL)
            sPlanner.psControl = engineResetAnimationControl(Engine(), psPPath->iSlot);
        const float fBefore = QueuedDuration(sPlanner.psControl);
        PlanSegment(&sPlanner, i, psPath->iSegments, fHeading);
        const float fAfter = QueuedDuration(sPlanner.psControl);
        if (psPPath->iTimelineCount < kPathSegments) {
            const S_PathSegment& sSegment = psPath->asSegments[i];
            psPPath->asTimeline[psPPath->iTimelineCount++] =
                S_PPathTimeline{fBefore, fAfter, sSegment.vEnd.x, sSegment.vEnd.z};
        }
        fHeading = a + sPlanner.fTurn;
    }
    const int iLast = psPPath->iPlanCount > 0 ? psPPath->aiPlan[psPPath->iPlanCount - 1] : -1;
    if (iLast == ANIM_BASIC26) {
        PlanAppend(&sPlanner, psPPath->iIdleAnim, AC_CYCLE, 0.0f);
        return;
    }
    const float fRemaining = MathWrapAngleRad(b - (a + sPlanner.fTurn));
    switch (MathDirectionClass(fRemaining)) {
    case kDirLeft:
        PlanAppend(&sPlanner, ANIM_BASIC60, 0, fRemaining - kPi * 0.5f);
        PlanAppend(&sPlanner, psPPath->iIdleAnim, AC_CYCLE, kPi * 0.5f);
        break;
    case kDirRight:
        PlanAppend(&sPlanner, ANIM_BASIC60, ASS_MIRROR, fRemaining + kPi * 0.5f);
        PlanAppend(&sPlanner, psPPath->iIdleAnim, AC_CYCLE, -kPi * 0.5f);
        break;
    case kDirBehind:
        PlanAppend(&sPlanner, ANIM_BASIC61, 0, fRemaining - kPi);
        PlanAppend(&sPlanner, psPPath->iIdleAnim, AC_CYCLE, kPi);
        break;
    default:
        PlanAppend(&sPlanner, psPPath->iIdleAnim, AC_CYCLE, 0.0f);
        break;
    }
}

}  // namespace

S_AnimationControl* engineGetPlayerAnimationControl(int iSlot)
{
    S_GameEngine* psEngine = Engine();
    if (psEngine == NULL || iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return NULL;
    return psEngine->EnginePlayers[iSlot].pAC;
}

void PPathInit(S_PPath* psPPath, S_Path* psPath, int iSlot, float fWordA, float fWordB, float fFacing)
{
    if (psPPath == NULL)
        return;
    *psPPath = S_PPath{};
    psPPath->psPath = psPath;
    psPPath->fWordA = fWordA;
    psPPath->fWordB = fWordB;
    psPPath->iSlot = iSlot;
    S_GameEngine* psEngine = Engine();
    psPPath->ppControl =
        psEngine != NULL && iSlot >= 0 && iSlot < kEnginePlayerSlots ? &psEngine->EnginePlayers[iSlot].pAC : NULL;
    psPPath->iIdleAnim = ANIM_BASIC04B;
    psPPath->iMode = 1;
    psPPath->fCountdown = -1.0f;
    psPPath->fFacing = fFacing;
    psPPath->pfnPlanner = PathGetToPosDumb;
    psPPath->fCycleScale = 1.0f;
}

void PPathGo(S_PPath* psPPath, const RwV3d* pvTarget, float fSpeed)
{
    if (psPPath == NULL || pvTarget == NULL || psPPath->psPath == NULL)
        return;
    S_Path* psPath = psPPath->psPath;
    const RwV3d vAnchor = psPath->pvAnchor != NULL ? *psPath->pvAnchor : psPath->vPosition;
    const bool bReplan = (PathHasArrived(psPath) && PpathGroundDistance(vAnchor, *pvTarget) > kReplanDistance) ||
                         PpathGroundDistance(psPPath->vTarget, *pvTarget) > kReplanDistance;
    if (bReplan) {
        S_GameEngine* psEngine = Engine();
        // The scene record may have been made afresh since the controller was initialised.
        if (psEngine != NULL && psPPath->iSlot >= 0 && psPPath->iSlot < kEnginePlayerSlots)
            psPPath->ppControl = &psEngine->EnginePlayers[psPPath->iSlot].pAC;
        const float fFrame = psEngine != NULL ? psEngine->FrameTime : 0.0f;
        const RwV3d vVelocity = PathGetVelocity(psPath);
        const RwV3d vPlayer = PlayerPositionMetres(psPPath->iSlot);
        const RwV3d vStart = {vPlayer.x + vVelocity.x * fFrame, 0.0f, vPlayer.z - vVelocity.z * fFrame};
        PathStart(psPath, kPlanSpeed, &vStart, "PPathGo", 255);
        PathPlannerFn pfnPlanner = psPPath->pfnPlanner != NULL ? psPPath->pfnPlanner : PathGetToPosDumb;
        const int bNewPath = pfnPlanner(psPath, pvTarget, kPlanSpeed);
        psPPath->iPlanCount = 0;
        psPPath->iSegmentPlanStart = 0;
        psPPath->fClock = 0.0f;
        psPPath->iTimelineCount = 0;
        psPPath->iTimelineCursor = 0;
        PlanAnimations(psPPath, psPPath->fFacing, psPPath->fFacing);
        if (bNewPath) {
            psPPath->vTarget = *pvTarget;
        } else {
            psPPath->vTarget =
                psPath->iSegments > 0 ? psPath->asSegments[psPath->iSegments - 1].vEnd : psPath->vPosition;
            psPPath->fCountdown = 1.0f;
        }
    }
    if (Engine() != NULL)
        engineSetAnimationSpeed(Engine(), psPPath->iSlot, fSpeed);
}

void PPathUpdate(S_PPath* psPPath, float fSeconds)
{
    if (psPPath == NULL)
        return;
    psPPath->fClock += fSeconds;
    psPPath->fCountdown -= fSeconds;
    if (psPPath->iTimelineCursor >= psPPath->iTimelineCount)
        return;
    const S_PPathTimeline& sRecord = psPPath->asTimeline[psPPath->iTimelineCursor];
    if (!(sRecord.fStart < psPPath->fClock))
        return;
    if (Engine() != NULL)
        engineMoveBoneToTargetTracked(Engine(), psPPath->iSlot, 0, sRecord.fEndX * kMetresToEngine, 0.0f,
                                      sRecord.fEndZ * kMetresToEngine, 0.0f, sRecord.fEnd - sRecord.fStart);
    psPPath->iTimelineCursor += 1;
}
