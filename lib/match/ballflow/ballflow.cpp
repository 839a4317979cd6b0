// Ball phase, holder, contact snapshot, dead-ball countdown, sweep capsule tests and the
// bounce callback of a delivered ball.

#include "lib/match/ballflow/ballflow.h"

#include <cmath>
#include <cstdlib>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/match/ballflow/ballflow_local.h"
#include "lib/match/record/record.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"

namespace {

// Metres. BallTestCapsules puts it into the sweep capsule on every call, so the sweep has no
// usable radius before the first test.
constexpr float kSweepRadiusM = 0.03f;
constexpr float kNoBlendHoldTime = 1000.0f;   // s; long past the hand placement's blend
// One engine unit is about 9 metres. Flow and ball positions are in metres here; only the dust
// call needs engine units.
constexpr float kEngineUnitsPerMetre = 0.111f;
constexpr uint32_t kDustRgb = 0xC8C8C8u;      // (200, 200, 200)
constexpr int kAudioBounce = 52;
constexpr uint8_t kPitchKindHard = 3;
constexpr uint8_t kPitchKindDusty = 4;

// Zero-filling alone would start the phase at BP_IDLE, so the initialiser sets BP_FINISHED
// explicitly. Neither phase counts as live.
S_BallFlow s_sFlow = [] {
    S_BallFlow s = {};
    s.ePhase = BP_FINISHED;
    return s;
}();

// Points into the engine record itself, so writes act on the real ball. It is null while there is
// no engine; callers check for that and still update s_sFlow where they can.
S_Ball* LiveBall(void) {
    S_GameEngine* psEngine = theGameEngine();
    return psEngine != nullptr ? &psEngine->Ball : nullptr;
}

// The dust a delivery raises where it pitches: on a dusty pitch near the batting crease at
// +z or in a worn patch once the wear has set in; on a hard pitch only near the crease.
bool DeliveryRaisesDust(uint8_t ucPitchKind, const RwV3d* pvBounce) {
    // Metres, both limits strict. A bounce at x 0.2, z 8.5 passes; the same spot at z -8.5 does
    // not, because z keeps its sign.
    const bool bNearCrease = std::fabs(pvBounce->x) < 0.5f && pvBounce->z > 8.0f;
    if (ucPitchKind == kPitchKindDusty) {
        // Near the crease wear does not matter. Elsewhere both conditions must hold: inside the
        // zone, wear level 4 raises dust and level 3 does not.
        return bNearCrease || (PitchZoneContains(pvBounce) && PitchGetWearLevel() > 3);
    }
    if (ucPitchKind == kPitchKindHard) {
        return bNearCrease;
    }
    return false;
}

}  // namespace

// Hands out the live record, not a copy, so a write through the pointer changes the state at once.
S_BallFlow* BallFlowGet(void) { return &s_sFlow; }

// ---------------------------------------------------------------------------------------
// Phase and holder

int BallGetPhase(void) { return s_sFlow.ePhase; }

// No transition is checked and no other field is changed; holder, flags and timers are the
// caller's to keep in step.
int BallSetPhase(int iPhase) {
    s_sFlow.ePhase = iPhase;
    return s_sFlow.ePhase;
}

// Judges the argument, not the stored phase, so callers pass s_sFlow.ePhase or a phase they are
// about to set. It excludes three values, so any other number counts as live.
int BallIsPhaseLive(int iPhase) { return iPhase != BP_IDLE && iPhase != BP_FINISHED && iPhase != BP_RUNUP; }

int BallGetHolder(void) { return s_sFlow.iHolder; }
int BallGetLastHolder(void) { return s_sFlow.iLastHolder; }
int BallGetHolderHand(void) { return s_sFlow.iHolderHand; }

void BallSetHolder(int iSlot, int iHand) {
    S_Ball* psBall = LiveBall();
    if (psBall != nullptr) {
        // Runs before the slot check, so even a negative slot takes the ball off a scripted path.
        BallFollowPath(psBall, 0, 0.0f, nullptr);
    }
    CursorSetCpuSlotActive(0);
    // A negative slot is not a release: holder, last holder and hand all stay as they were.
    // BallReleaseFromHand is the call that clears the holder.
    if (iSlot < 0) {
        return;
    }
    // A restore still pending from the last contact would pull the ball out of the new hand at the
    // next phase step.
    s_sFlow.bRestorePending = 0;
    // For example 0x0103 (259) becomes slot 3. Values up to 50 are taken as plain slots.
    if (iSlot > 50) {
        iSlot &= 0xff;   // a whole GOID: its low byte is the slot
    }
    s_sFlow.iHolder = iSlot;
    s_sFlow.iLastHolder = iSlot;
    s_sFlow.iHolderHand = iHand;
    s_sFlow.fHoldTime = 0.0f;
    if (psBall == nullptr) {
        return;
    }
    // The ball has not moved yet, so this is where it was taken, and the hand placement blends
    // from there while fHoldTime grows from zero.
    s_sFlow.vBlendStart = psBall->vPos;
    psBall->uFlags = BALL_FLAG_IN_HAND;
    // Clears what the last flight left, so the ball does not go on spinning in the hand.
    BallSetSpin(psBall, 0.0f, 0.0f);
    RwMatrixSetIdentity(&psBall->mHand);
    psBall->iHolder = iSlot;
}

void BallGiveToPlayer(int iSlot, int iHand) {
    // Checked here as well because BallSetHolder would return early on a negative slot, and the
    // code below would then mark the ball fielded with the old holder in place.
    if (iSlot < 0) {
        return;
    }
    BallSetHolder(iSlot, iHand);
    // Must follow BallSetHolder, which resets the time to zero. The large value skips the blend,
    // so the ball is in the hand at once.
    s_sFlow.fHoldTime = kNoBlendHoldTime;
    S_GameEngine* psEngine = theGameEngine();
    // Before the delivery or after the ball is over this is a plain hand-over, with no fielded
    // mark and no stumps test.
    if (psEngine == nullptr || !BallIsPhaseLive(s_sFlow.ePhase)) {
        return;
    }
    // A live ball in a player's hand has been fielded, and so stumps it puts down there are
    // the fielder's: never bowled, whatever touched the ball before.
    s_sFlow.bFielded = 1;
    S_Ball* psBall = &psEngine->Ball;
    // Moves the ball to the hand first, so that the stumps are tested against the hand's position
    // and not the place where the ball was picked up.
    BallFollowHand(psBall, psEngine->FrameTime);
    // Free for the stumps test only, then back in the hand.
    psBall->uFlags = BALL_STATE_FLYING;
    psBall->iHolder = BALL_HOLDER_NONE;
    WicketStumpsHitTest();
    // BallSetHolder cleared this already; clearing it again after the stumps test keeps any
    // restore requested in between from taking the ball out of the hand.
    s_sFlow.bRestorePending = 0;
    psBall->uFlags = BALL_FLAG_IN_HAND;
}

// Changes who holds the ball, not its position or velocity, so the caller supplies the flight. The
// flow's holder is cleared even when there is no engine.
void BallReleaseFromHand(void) {
    S_Ball* psBall = LiveBall();
    s_sFlow.iHolder = SLOT_NOBODY;
    if (psBall == nullptr) {
        return;
    }
    psBall->uFlags = BALL_STATE_FLYING;
    psBall->iHolder = BALL_HOLDER_RELEASED;
    BallFollowPath(psBall, 0, 0.0f, nullptr);
}

// ---------------------------------------------------------------------------------------
// Contact and flight

void BallSetFlight(const RwV3d* pvPos, const RwV3d* pvVel) {
    // The snapshot is stored before the ball is looked up, so it is valid without an engine. The
    // ball is then filled from the snapshot, so the arguments may point at the ball's own vectors.
    s_sFlow.vContactPos = *pvPos;
    s_sFlow.vContactVel = *pvVel;
    S_Ball* psBall = LiveBall();
    if (psBall == nullptr) {
        return;
    }
    // Leaving the delivery row also means BallBounceCallback no longer applies the pitch's bounce
    // factor and seam turn to this flight.
    psBall->psSurface = &psBall->asSurface[BALL_SURFACE_AFTER_CONTACT];
    // BallTestCapsules looks for this exact value to recognise a fresh contact.
    psBall->uFlags = BALL_FLAG_CONTACT;
    psBall->vPos = s_sFlow.vContactPos;
    psBall->vVel = s_sFlow.vContactVel;
}

void BallSetFlightRestoring(const RwV3d* pvPos, const RwV3d* pvVel) {
    // BallSetFlight leaves this flag alone, so a plain flight neither sets nor cancels a restore;
    // taking the ball in hand cancels it.
    s_sFlow.bRestorePending = 1;
    BallSetFlight(pvPos, pvVel);
}

// The velocity at the contact, not the current one: later bounces and slowing do not show in it.
void BallGetContactVelocity(RwV3d* pvOut) { *pvOut = s_sFlow.vContactVel; }

// Compares the row's address, not its values, so two rows with equal numbers still count as
// different. It gives 0 when there is no ball.
int BallHasDefaultProperties(void) {
    const S_Ball* psBall = LiveBall();
    return psBall != nullptr && psBall->psSurface == &psBall->asSurface[BALL_SURFACE_DELIVERY];
}

void BallUseDefaultProperties(void) {
    S_Ball* psBall = LiveBall();
    if (psBall != nullptr) {
        // With this row active the next bounce is handled as the delivery's own, with seam turn
        // and bounce factor.
        psBall->psSurface = &psBall->asSurface[BALL_SURFACE_DELIVERY];
    }
}

void BallUseStruckProperties(void) {
    S_Ball* psBall = LiveBall();
    if (psBall != nullptr) {
        psBall->psSurface = &psBall->asSurface[BALL_SURFACE_AFTER_CONTACT];
    }
}

int BallFieldPhysicsRow(int iPitchCondition) {
    // The table's rows are not in pitch condition order: condition 1 takes row 4, for example.
    // Unknown conditions share row 3 with condition 2, which keeps the index within 0 to 4.
    switch (iPitchCondition) {
        case 0: return 1;
        case 1: return 4;
        case 2: return 3;
        case 3: return 0;
        case 4: return 2;
        default: return 3;
    }
}

void BallApplyFieldPhysics(S_Ball* psBall) {
    const S_FieldPhysics* psTable = BallGetFieldPhysics();
    // Without a table the after-contact row keeps its present values. The delivery row is not
    // written here in either case.
    if (psTable == nullptr) {
        return;
    }
    const S_FieldPhysics* psRow = &psTable[BallFieldPhysicsRow(theGame()->iPitchCondition)];
    S_BallSurface* psAfter = &psBall->asSurface[BALL_SURFACE_AFTER_CONTACT];
    psAfter->fHardness = psRow->fHardness;
    psAfter->fVelToSpin = psRow->fVelToSpin;
    psAfter->fSpinToVel = psRow->fSpinToVel;
    psAfter->fVelocityReduce = psRow->fVelocityReduce;
    psAfter->fSpinReduce = psRow->fSpinReduce;
    // The row's horizontal minimum is the delivery's to set at release, not the pitch's.
    psAfter->afUnused[2] = 0.0f;
    psAfter->afUnused[3] = 0.0f;
}

// ---------------------------------------------------------------------------------------
// Dead ball and flags

void BallSetDeadTimer(float fSeconds) {
    s_sFlow.fDeadCountdown = fSeconds;
    // The armed flag is separate from the time, so a countdown of 0 seconds still counts as armed.
    // Calling again restarts the countdown with the new time.
    s_sFlow.bDeadArmed = 1;
}

int BallIsDeadTimerArmed(void) { return s_sFlow.bDeadArmed; }
void BallSetFielded(void) { s_sFlow.bFielded = 1; }
int BallWasFielded(void) { return s_sFlow.bFielded; }
int BallIsDeliveryLive(void) { return s_sFlow.bDeliveryLive; }

// ---------------------------------------------------------------------------------------
// Sweep capsule and capsule tests

void BallCapsuleTestBegin(const RwV3d* pvPos) {
    // Call this before the ball moves in a frame: the tests measure the sweep from this point and
    // never move it. It is also the place where the hit flag and last hit are cleared, since a
    // test that misses leaves them alone.
    s_sFlow.sSweep.vStart = *pvPos;
    s_sFlow.sSweep.uHit = 0;
    s_sFlow.sLastHit = S_BatsmanCapsule{};
}

void BallCapsuleTestAdvance(const RwV3d* pvPos) {
    const RwV3d& s = s_sFlow.sSweep.vStart;
    // The axis is a difference, not an end point: from z 9.0 to z 8.6 it is -0.4. A ball that has
    // not moved gives a zero axis.
    s_sFlow.sSweep.vAxis = {pvPos->x - s.x, pvPos->y - s.y, pvPos->z - s.z};
}

void BallGetSweepCapsule(S_BatsmanCapsule* psOut) { *psOut = s_sFlow.sSweep; }

// Walks the list in order and stops at the first capsule touched, even if a later one is nearer,
// so the list order sets the priority. On a miss the two outputs are not written. An id of 0 could
// not be told from a miss.
int BallTestCapsules(const S_BatsmanCapsule* psCapsules, int iCount, RwV3d* pvPoint, RwV3d* pvNormal,
                     void* pUnused, float fExtraRadius) {
    (void)pUnused;
    S_BatsmanCapsule* psSweep = &s_sFlow.sSweep;
    psSweep->fRadius = kSweepRadiusM;
    const S_Ball* psBall = LiveBall();
    if (psBall == nullptr || psCapsules == nullptr) {
        return 0;
    }
    // A contact alone does not stop the test: with the bat untouched and both wickets standing,
    // the ball can still meet another capsule.
    if (psBall->uFlags == BALL_FLAG_CONTACT) {
        // A contact has just happened: a ball off the bat, or with a wicket already down,
        // is not to be caught by another capsule in the same frame.
        if (MatchGetRecord()->m_ucBatTouched || WicketIsBroken(WicketGetPosZEnd()) ||
            WicketIsBroken(WicketGetNegZEnd())) {
            return 0;
        }
    }
    // The sweep ends at the ball's current position, so the ball must have been moved since
    // BallCapsuleTestBegin.
    BallCapsuleTestAdvance(&psBall->vPos);

    for (int i = 0; i < iCount; ++i) {
        const S_BatsmanCapsule* psCapsule = &psCapsules[i];
        if (!CapsuleOverlapTest(psSweep, psCapsule)) {
            continue;
        }
        RwV3d vPoint;
        RwV3d vNormal;
        if (!CapsuleSweepIntersect(psCapsule, &psSweep->vStart, &psSweep->vAxis, nullptr, &vNormal, &vPoint)) {
            continue;
        }
        // Refine the point onto the capsule's cylinder widened by the extra radius.
        const RwV3d& a = psSweep->vAxis;
        const RwV3d& c = psCapsule->vAxis;
        // Neither vector can be normalised at zero length. For a still ball or a capsule without
        // length, the point from CapsuleSweepIntersect stands.
        if (a.x * a.x + a.y * a.y + a.z * a.z > 0.0f && c.x * c.x + c.y * c.y + c.z * c.z > 0.0f) {
            RwV3d vUnitSweep;
            RwV3d vUnitAxis;
            RwV3dNormalize(&vUnitSweep, &a);
            RwV3dNormalize(&vUnitAxis, &c);
            float fEntry = 0.0f;
            float fExit = 0.0f;
            if (CylinderRayIntersect(&psSweep->vStart, &vUnitSweep, &psCapsule->vStart, &vUnitAxis,
                                     psCapsule->fRadius + fExtraRadius, &fEntry, &fExit)) {
                // The direction has unit length, so fEntry is a distance in metres: from z 9.0
                // heading towards -z, an entry of 0.25 gives z 8.75.
                vPoint = {psSweep->vStart.x + vUnitSweep.x * fEntry, psSweep->vStart.y + vUnitSweep.y * fEntry,
                          psSweep->vStart.z + vUnitSweep.z * fEntry};
            }
        }
        psSweep->uHit = 1;
        // A copy, so it stays valid when the caller's list changes.
        s_sFlow.sLastHit = *psCapsule;
        *pvPoint = vPoint;
        RwV3d vUnitNormal = {0.0f, 0.0f, 0.0f};
        // A zero normal is passed on as zero instead of being divided by its length, so callers
        // can receive one.
        if (vNormal.x * vNormal.x + vNormal.y * vNormal.y + vNormal.z * vNormal.z > 0.0f) {
            RwV3dNormalize(&vUnitNormal, &vNormal);
        }
        *pvNormal = vUnitNormal;
        return psCapsule->iId;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// Bounce callback and dust

void BallEmitDust(const RwV3d* pvPos, uint32_t uRgb) {
    // The mask drops whatever the caller has in the top byte, and 64 goes there instead: 0xC8C8C8
    // becomes 0x40C8C8C8.
    const uint32_t uColour = (64u << 24) | (uRgb & 0xFFFFFFu);
    const RwV3d vStart = {pvPos->x * kEngineUnitsPerMetre, pvPos->y * kEngineUnitsPerMetre,
                          pvPos->z * kEngineUnitsPerMetre};
    // The puff rises 0.2 m. The height is added in metres before the conversion to engine units.
    const RwV3d vEnd = {pvPos->x * kEngineUnitsPerMetre, (pvPos->y + 0.2f) * kEngineUnitsPerMetre,
                        pvPos->z * kEngineUnitsPerMetre};
    DustEmit(uColour, 0.5f, vStart.x, vStart.y, vStart.z, vEnd.x, vEnd.y, vEnd.z,
             0.3f * kEngineUnitsPerMetre);
}

void BallBounceCallback(S_Ball* psBall) {
    const uint8_t ucPitchKind = MatchGetRecord()->m_ucPitchKind;
    // Both flags are read before the row is switched further down, so one bounce is treated either
    // as the delivery's or as a later one, not both.
    const bool bAfterContact = psBall->psSurface == &psBall->asSurface[BALL_SURFACE_AFTER_CONTACT];
    const bool bDelivery = psBall->psSurface == &psBall->asSurface[BALL_SURFACE_DELIVERY];

    if (bAfterContact && psBall->vBounceVel.y > 2.0f && ucPitchKind == kPitchKindDusty) {
        BallEmitDust(&psBall->vPos, kDustRgb);
    }

    // Relies on the counter already including this bounce. Once the ball is finished, a late
    // bounce gets no turn.
    if (bDelivery && psBall->BounceCounter >= 1 && s_sFlow.ePhase != BP_FINISHED) {
        // The first bounce of a delivery: the pitch's bounce and the seam's turn.
        if (DeliveryRaisesDust(ucPitchKind, &psBall->vBouncePos)) {
            BallEmitDust(&psBall->vBouncePos, kDustRgb);
        }
        const float fDeviation = BowlerGetSeamDeviation();
        // Scales only the upward speed: a factor of 0.8 turns 3.0 into 2.4. The turn below is
        // about the vertical axis and leaves this value alone.
        psBall->vVel.y *= BowlerGetBounceFactor();
        const RwV3d vUp = {0.0f, 1.0f, 0.0f};
        RwMatrix mTurn;
        RwMatrixRotate(&mTurn, &vUp, fDeviation, rwCOMBINEREPLACE);
        // Turns the heading by the deviation in degrees and keeps the speed. At 30 along z, 2
        // degrees give about 1.05 sideways.
        BallTransformVectorInPlace(&psBall->vVel, &mTurn);

        // A delivery that does not deviate keeps the spin and axis it already has.
        if (fDeviation != 0.0f) {
            RwV3d vAxis = {1.0f, 0.0f, 0.0f};
            RwMatrixRotate(&mTurn, &vUp, fDeviation > 0.0f ? 45.0f : -45.0f, rwCOMBINEREPLACE);
            BallTransformVectorInPlace(&vAxis, &mTurn);
            float fSpin = static_cast<float>(theGame()->iZDir) * 20.0f;
            RwV3d vSide;
            // The up vector crossed with the velocity is horizontal and at right angles to the
            // ball's path. It uses the velocity after the turn.
            RwV3dCrossProduct(&vSide, &vUp, &psBall->vVel);
            // Negating both axis and spin describes the same rotation, but with the axis on the
            // chosen side. For velocity (0, 0, -30) the side is (-30, 0, 0), its product with the
            // 45 degree axis is about -21, and both are flipped.
            if (RwV3dDotProduct(&vSide, &vAxis) < 0.0f) {
                vAxis = {-vAxis.x, -vAxis.y, -vAxis.z};
                fSpin = -fSpin;
            }
            psBall->vSpinAxis = vAxis;
            psBall->fSpin = fSpin;
        }
    }

    // Must stay after the delivery block, which needs the old row. From here on the ball bounces
    // by the pitch condition's row, and the seam turn is not applied a second time.
    if (psBall->psSurface == &psBall->asSurface[BALL_SURFACE_DELIVERY]) {
        psBall->psSurface = &psBall->asSurface[BALL_SURFACE_AFTER_CONTACT];
    }

    // Keeps the tiny bounces of a settling ball silent.
    if (psBall->vBounceVel.y > 0.25f) {
        GameAudioEvent(kAudioBounce);
    }
}
