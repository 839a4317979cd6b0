// One headless match of a few overs between computer sides on the real scene, watched frame
// by frame: the fielders stand at their places, facing as the field puts them, when each ball
// is bowled; every planned walk
// stays within the plan's limit, arrives within 0.5 m of its target facing the planned
// heading, and joins its items without a jump; a ball struck into the outfield is run down
// by its chaser, who throws it in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/match_teams/fixture.h"

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kOutfieldMetres = 30.0f;

float AngleBetween(float a, float b)
{
    return std::fabs(AngleWrapDegrees(a - b));
}

float Ground(const RwV3d& a, const RwV3d& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

int QueueLength(const S_AnimationControl* psControl)
{
    int n = 0;
    for (const S_AnimationControlItem* p = psControl != nullptr ? psControl->pFirst : nullptr; p != nullptr; p = p->pNext)
        ++n;
    return n;
}

// One planned walk followed from its plan until it has played out or another plan or queue
// takes the player over.
struct S_Walk {
    bool bActive = false;
    const S_AnimationControlItem* psFirst = nullptr;   // the plan's queue, while it is the player's
    const S_AnimationControlItem* psLast = nullptr;
    const S_AnimationControlItem* psShown = nullptr;
    RwV3d vTarget{};
    float fFacing = 0.0f;                               // degrees
    RwV3d avRoot[2]{};                                  // the two frames before this one, metres
    float afHeading[2]{};
    int iFrames = 0;
    float fOnLast = 0.0f;                               // seconds on the last (idle) item
    float fLastClock = 0.0f;                            // the plan's clock last frame
    int iLength = 0;                                    // items queued
};

struct S_MovementCounts {
    int iBalls = 0, iPlaced = 0, iPlacedOff = 0, iPlacedTurned = 0;
    int iPlans = 0, iPlanTooLong = 0, iArrived = 0, iArrivedOff = 0, iArrivedTurned = 0;
    int iJoins = 0, iJoinJumps = 0, iJoinTurns = 0;
    float fWorstJoin = 0.0f, fWorstJoinTurn = 0.0f, fWorstArrival = 0.0f, fWorstArrivalTurn = 0.0f;
    int iOutfield = 0, iReached = 0, iThrownIn = 0;
};

const S_AnimationControl* Control(int iSlot)
{
    return theGameEngine()->EnginePlayers[iSlot].pAC;
}

// Follows the plan just made for the player.
void StartWalk(int iSlot, S_Walk* w, S_MovementCounts* c)
{
    const S_PPath& p = g_aFieldPPaths[iSlot];
    const S_AnimationControl* psControl = Control(iSlot);
    *w = S_Walk{};
    w->fLastClock = p.fClock;
    w->bActive = true;
    w->psFirst = psControl->pFirst;
    w->psLast = psControl->pLast;
    w->iLength = QueueLength(psControl);
    w->psShown = psControl->pCurrent;
    w->vTarget = p.vTarget;
    w->fFacing = p.fFacing * kRadToDeg;
    ++c->iPlans;
    if (p.iPlanCount > kPPathPlanMax || QueueLength(psControl) > kPPathPlanMax)
        ++c->iPlanTooLong;
}

void FollowWalk(int iSlot, S_Walk* w, S_MovementCounts* c)
{
    const S_PPath& p = g_aFieldPPaths[iSlot];
    const S_AnimationControl* psControl = Control(iSlot);
    const S_EnginePlayer& sPlayer = theGameEngine()->EnginePlayers[iSlot];
    const RwV3d vRoot = FieldingPlayerPosMetres(iSlot);
    const float fHeading = engineGetPlayerHeading(theGameEngine(), iSlot);
    // A new plan: its clock started again and the controller was made afresh with its queue.
    const bool bNewPlan = p.iPlanCount > 0 && psControl != nullptr && psControl->pFirst != nullptr &&
                          (p.fClock < w->fLastClock || (p.fClock <= w->fLastClock && psControl->pFirst != w->psFirst));
    w->fLastClock = p.fClock;
    if (bNewPlan)
        StartWalk(iSlot, w, c);
    if (!w->bActive)
        return;
    if (psControl == nullptr || psControl->pFirst != w->psFirst || psControl->pLast != w->psLast ||
        QueueLength(psControl) != w->iLength || sPlayer.pNextAC != nullptr) {
        w->bActive = false;   // taken over before the end: nothing to judge
        return;
    }
    if (psControl->pCurrent != w->psShown && w->iFrames >= 2) {
        // An item boundary: the frame's motion against the frame before it.
        const float fMove = Ground(vRoot, w->avRoot[0]);
        const float fStride = Ground(w->avRoot[0], w->avRoot[1]);
        const float fTurn = AngleBetween(fHeading, w->afHeading[0]);
        const float fTurnBefore = AngleBetween(w->afHeading[0], w->afHeading[1]);
        const float fJump = std::fabs(fMove - fStride), fTwist = std::fabs(fTurn - fTurnBefore);
        ++c->iJoins;
        c->fWorstJoin = std::fmax(c->fWorstJoin, fJump);
        c->fWorstJoinTurn = std::fmax(c->fWorstJoinTurn, fTwist);
        if (fJump > 0.05f) {
            ++c->iJoinJumps;
            printf("slot %d into %d: moved %.3f m after %.3f m\n", iSlot, psControl->pCurrent->iAnim, fMove, fStride);
        }
        if (fTwist > 5.0f) {
            ++c->iJoinTurns;
            printf("slot %d into %d: turned %.2f deg after %.2f deg\n", iSlot, psControl->pCurrent->iAnim, fTurn,
                   fTurnBefore);
        }
    }
    w->psShown = psControl->pCurrent;
    w->avRoot[1] = w->avRoot[0];
    w->avRoot[0] = vRoot;
    w->afHeading[1] = w->afHeading[0];
    w->afHeading[0] = fHeading;
    ++w->iFrames;
    if (psControl->pCurrent == psControl->pLast) {
        w->fOnLast += theGameEngine()->FrameTime;
        if (w->fOnLast >= 0.25f) {
            // Played out, settled in the idle.
            w->bActive = false;
            ++c->iArrived;
            const float fOff = Ground(vRoot, w->vTarget);
            const float fTurned = AngleBetween(fHeading, w->fFacing);
            c->fWorstArrival = std::fmax(c->fWorstArrival, fOff);
            c->fWorstArrivalTurn = std::fmax(c->fWorstArrivalTurn, fTurned);
            if (fOff > 0.5f) {
                ++c->iArrivedOff;
                printf("slot %d arrived %.2f m from (%.2f, %.2f)\n", iSlot, fOff, w->vTarget.x, w->vTarget.z);
            }
            if (fTurned > 5.0f) {
                ++c->iArrivedTurned;
                printf("slot %d arrived facing %.1f deg, planned %.1f\n", iSlot, fHeading, w->fFacing);
            }
        }
    }
}

// A computer side moves a deep fielder to where the last boundary went. He keeps that point as
// his place but stands within 47 m of the middle along each axis, facing the middle.
void MovedToBoundaryPoint(const RwV3d& vLast, RwV3d* pvPlace, float* pfFacing)
{
    if (Ground(*pvPlace, vLast) > 0.01f)
        return;
    pvPlace->x = std::clamp(vLast.x, -47.0f, 47.0f);
    pvPlace->z = std::clamp(vLast.z, -47.0f, 47.0f);
    *pfFacing = std::atan2(-pvPlace->z, pvPlace->x) * kRadToDeg;
}

// A fielder where a ball left him, to be sent back to his place for the next.
struct S_WayBack {
    int iSlot;
    RwV3d vFrom, vPlace;   // metres
    float fHeading;        // radians, as the field faces him
};

// Up to a few of each kind: steps, jogs and runs.
void NoteWayBack(int iSlot, std::vector<S_WayBack>* pa)
{
    const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
    if (psFielder == nullptr)
        return;
    const RwV3d vFrom = FieldingPlayerPosMetres(iSlot);
    const RwV3d vPlace = {psFielder->startPos.x * kFieldSceneToMetres, 0.0f, psFielder->startPos.z * kFieldSceneToMetres};
    const float d = Ground(vFrom, vPlace);
    const int iKind = d < 1.0f ? -1 : d < 2.34f ? 0 : d < 6.24f ? 1 : 2;
    int n = 0;
    for (const S_WayBack& w : *pa) {
        const float e = Ground(w.vFrom, w.vPlace);
        n += (e < 2.34f ? 0 : e < 6.24f ? 1 : 2) == iKind;
    }
    if (iKind >= 0 && n < 3)
        pa->push_back({iSlot, vFrom, vPlace, psFielder->rHeading});
}

// Sends the fielder back to his place on a planned walk, on the match's own scene, and
// follows the walk until it has played out.
void WalkBack(const S_WayBack& sWay, S_MovementCounts* c)
{
    S_GameEngine* psEngine = theGameEngine();
    const int iSlot = sWay.iSlot;
    const RwV3d vScene = {sWay.vFrom.x / kFieldSceneToMetres, 0.0f, sWay.vFrom.z / kFieldSceneToMetres};
    engineResetAnimationControl(psEngine, iSlot);
    engineQueueAnimation(psEngine, iSlot, ANIM_BASIC04B, AC_CYCLE, sWay.fHeading * kRadToDeg, &vScene);
    engineUpdateAnimationControlAC(psEngine, iSlot, kHarnessFrameTime);
    PPathInit(&g_aFieldPPaths[iSlot], &g_aFieldPaths[iSlot], iSlot, 8.0f, 4.0f, sWay.fHeading);
    PathStart(&g_aFieldPaths[iSlot], 1.0f, &sWay.vFrom, "WalkBack", __LINE__);
    PPathGo(&g_aFieldPPaths[iSlot], &sWay.vPlace, 1.0f);
    S_Walk w;
    StartWalk(iSlot, &w, c);
    for (int k = 0; k < 60 * 30 && w.bActive; ++k) {
        FieldingPathsUpdate(kHarnessFrameTime);
        engineUpdateAnimationControlAC(psEngine, iSlot, kHarnessFrameTime);
        FollowWalk(iSlot, &w, c);
    }
}

void PlayMovementMatch(int iOvers, uint32_t uSeed, S_MovementCounts* c)
{
    std::vector<S_WayBack> aWays;
    HarnessStartMatch(iOvers);
    RpRandomSeedMT(uSeed);
    S_Walk aWalks[FIELD_SLOT_KEEPER + 1];
    int iLastPhase = -1;
    int iChaser = -1;
    bool bOutfield = false, bReached = false, bThrown = false;
    const S_Field* f = g_psField;
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    for (int iFrame = 0; iFrame < 60 * 60 * 60 && !HarnessMatchEnded(&sEnd); ++iFrame) {
        HarnessFrame();
        const int iPhase = BallGetPhase();
        if (iPhase == BP_RUNUP && iLastPhase != BP_RUNUP) {
            iChaser = -1;
            bOutfield = bReached = bThrown = false;
        }
        if (iPhase == BP_DELIVERED && iLastPhase != BP_DELIVERED) {
            // Every fielder stands at his place when the ball is bowled.
            ++c->iBalls;
            for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot) {
                const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
                if (psFielder == nullptr)
                    continue;
                ++c->iPlaced;
                RwV3d vPlace = {psFielder->startPos.x * kFieldSceneToMetres, 0.0f,
                                psFielder->startPos.z * kFieldSceneToMetres};
                float fFacing = psFielder->rHeading * kRadToDeg;
                MovedToBoundaryPoint(f->vLastBoundaryPoint, &vPlace, &fFacing);
                const float fOff = Ground(FieldingPlayerPosMetres(iSlot), vPlace);
                const float fTurned = AngleBetween(engineGetPlayerHeading(theGameEngine(), iSlot), fFacing);
                if (fOff > 0.5f || fTurned > 5.0f) {
                    ++c->iPlacedOff;
                    printf("ball %d: fielder %d %.2f m from his place, turned %.1f deg\n", c->iBalls, iSlot, fOff, fTurned);
                }
            }
        }
        for (int iSlot = FIELD_SLOT_BOWLER; iSlot <= FIELD_SLOT_KEEPER; ++iSlot)
            FollowWalk(iSlot, &aWalks[iSlot], c);
        // The chase of a ball struck into the outfield. Until the ball is fielded the chase
        // that counts is the last one planned: a straight hit stopped by the far stumps is
        // picked up there by another man, not run down in the outfield.
        if (f->bChaseStarted && FieldingGetActiveFielder() > 0 && FieldingGetActiveFielder() != iChaser &&
            !bReached && BallGetHolder() < 0) {
            iChaser = FieldingGetActiveFielder();
            const RwV3d& v = f->vInterceptPoint;
            bOutfield = iChaser != FIELD_SLOT_KEEPER && std::hypot(v.x, v.z) > kOutfieldMetres;
        }
        if (bOutfield && BallGetHolder() == iChaser)
            bReached = true;
        if (bOutfield && bReached && iPhase == BP_RETURNED && BallGetLastHolder() == iChaser)
            bThrown = true;
        if (iPhase == BP_DEAD && iLastPhase != BP_DEAD)
            for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot)
                NoteWayBack(iSlot, &aWays);
        if ((iPhase == BP_DEAD || iPhase == BP_FINISHED) && iLastPhase != iPhase && bOutfield &&
            iLastPhase != BP_DEAD) {
            // A catch ends the ball in the chaser's hands: nothing to throw in.
            if (!f->bFour && !f->bSix && !f->bBallOverRope && MatchGetRecord()->m_ucDismissal != OUT_CAUGHT) {
                ++c->iOutfield;
                c->iReached += bReached;
                c->iThrownIn += bThrown;
                if (!bReached || !bThrown)
                    printf("outfield ball %d: chaser %d reached %d thrown %d\n", c->iBalls, iChaser, bReached, bThrown);
            }
            bOutfield = false;
        }
        iLastPhase = iPhase;
    }
    // The match's own planned walks are rare (the keeper's, close to his stumps): walk fielders
    // back to their places from where balls left them, on the match's scene.
    for (const S_WayBack& sWay : aWays)
        WalkBack(sWay, c);
}

}  // namespace

TEST(MovementMatch, FieldersArriveJoinSmoothlyAndRunTheBallDown)
{
    S_MovementCounts c;
    PlayMovementMatch(4, 1240, &c);
    printf("balls %d; placed %d (off %d); plans %d (too long %d), arrived %d (off %d, turned %d), worst %.3f m "
           "%.2f deg; joins %d (jumps %d, turns %d), worst %.3f m %.2f deg; outfield %d, reached %d, thrown in %d\n",
           c.iBalls, c.iPlaced, c.iPlacedOff, c.iPlans, c.iPlanTooLong, c.iArrived, c.iArrivedOff, c.iArrivedTurned,
           c.fWorstArrival, c.fWorstArrivalTurn, c.iJoins, c.iJoinJumps, c.iJoinTurns, c.fWorstJoin, c.fWorstJoinTurn,
           c.iOutfield, c.iReached, c.iThrownIn);
    EXPECT_GT(c.iBalls, 12);
    EXPECT_EQ(c.iPlacedOff, 0);
    EXPECT_GE(c.iPlans, 6);
    EXPECT_EQ(c.iPlanTooLong, 0);
    EXPECT_EQ(c.iArrivedOff, 0);
    EXPECT_EQ(c.iArrivedTurned, 0);
    EXPECT_GT(c.iJoins, 0);
    EXPECT_EQ(c.iJoinJumps, 0);
    EXPECT_EQ(c.iJoinTurns, 0);
    EXPECT_GT(c.iOutfield, 0);
    EXPECT_EQ(c.iReached, c.iOutfield);
    EXPECT_EQ(c.iThrownIn, c.iOutfield);
}
