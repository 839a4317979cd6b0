// The ball flow: what the match knows about the one live ball besides its physics. The
// ball phase (E_BallPhase), who holds the ball and in which hand, the snapshot of the last
// contact, the dead-ball countdown, the delivery-live and fielded flags, the ball's sweep
// capsule for contact tests, the bounce callback of a delivered ball, the field-physics
// row, the small over-level counters and streaks, and the collision region test.
//
// State: one S_BallFlow and one set of over counters, module statics living for the whole
// program, reached only through the functions below (BallFlowGet for the delivery set-up
// and tests). The ball itself is the scene record's (theGameEngine()->Ball). Main thread only.
#pragma once

#include <cstdint>

#include "engine/src/plcore/plcore.h"

struct S_Ball;

// The ball phase. 8, 14 and 18 are not used.
enum E_BallPhase : int32_t {
    BP_IDLE = 0,          // no live ball; the next delivery is being set up
    BP_FINISHED = 1,      // the ball is over; end-of-ball scenes and flow run
    BP_RUNUP = 2,         // bowler running up with the ball in hand
    BP_DELIVERED = 3,     // released, travelling to the striker
    BP_PASTBAT = 4,       // went past the striker without a contact
    BP_STRUCK = 5,        // just struck; the next phase step makes it in play
    BP_INPLAY = 6,        // in play after a stroke
    BP_OFFBODY = 7,       // deflected off the striker's body or pad
    BP_OFFBODYLOOSE = 9,  // off the body, and the fielders may go
    BP_FIELDING = 10,     // fielders react to the ball
    BP_THROWN = 11,       // loose in the field with fielders going for it
    BP_HELD = 12,         // held by a fielder
    BP_RETURNED = 13,     // thrown at a target
    BP_KEEPERHELD = 15,   // taken by the wicket-keeper or a close catcher
    BP_ATSTUMPS = 16,     // at the stumps for a run-out or stumping attempt
    BP_DEAD = 17          // dead; the next phase step runs the end of the ball
};

// Player slots (the low byte of a player's GOID).
enum : int {
    SLOT_STRIKER = 0,
    SLOT_NONSTRIKER = 1,
    SLOT_BOWLER = 2,
    SLOT_FIRST_FIELDER = 3,
    SLOT_KEEPER = 12,
    SLOT_BOWLER_END_UMPIRE = 13,
    SLOT_SQUARE_LEG_UMPIRE = 14,
    SLOT_NOBODY = -1
};

// The collision capsule shared by the bat and body, the stumps and the ball's sweep:
// a segment from vStart along vAxis, widened by fRadius (metres).
struct S_BatsmanCapsule {
    float fRadius;
    RwV3d vStart;
    RwV3d vAxis;    // from the start to the end
    uint32_t uHit;  // hit flag
    int32_t iId;
};

struct S_BallFlow {
    int32_t iBallsPerOver;
    int32_t ePhase;            // E_BallPhase
    int32_t iHolder;           // slot holding the ball, -1 when nobody does
    int32_t iLastHolder;       // slot last given the ball; release keeps it
    int32_t iHolderHand;       // 0 or 1
    float fHoldTime;           // s since the ball was put in the current hand
    RwV3d vBlendStart;         // where the hand placement blends in from
    RwV3d vContactPos;         // snapshot of the last new flight
    RwV3d vContactVel;
    S_BatsmanCapsule sSweep;   // the ball's movement in this frame, radius 0.03
    S_BatsmanCapsule sLastHit; // copy of the capsule last hit
    int32_t bDeliveryLive;
    int32_t bFielded;
    int32_t bRestorePending;   // snap back onto the contact snapshot at the next phase step
    float fDeadCountdown;      // s
    int32_t bDeadArmed;
};

// The one ball flow record.
S_BallFlow* BallFlowGet(void);

// ---------------------------------------------------------------------------------------
// Phase and holder

int BallGetPhase(void);
// Stores the phase and returns it.
int BallSetPhase(int iPhase);
// 1 for any phase but idle, finished and run-up.
int BallIsPhaseLive(int iPhase);
int BallGetHolder(void);
int BallGetLastHolder(void);
int BallGetHolderHand(void);
// Puts the ball in a hand without moving it (negative slots only stop a scripted path).
void BallSetHolder(int iSlot, int iHand);
// Gives the ball to a player at once; while a ball is live it is marked fielded, placed in
// the hand and the stumps are tested (a ball brought into a hand at the stumps can break
// them, which is never bowled).
void BallGiveToPlayer(int iSlot, int iHand);
void BallReleaseFromHand(void);

// ---------------------------------------------------------------------------------------
// Contact and flight

// A new flight after a bat, body or stumps contact: snapshot, after-contact row, flags 4096.
void BallSetFlight(const RwV3d* pvPos, const RwV3d* pvVel);
// The same, and the next phase step snaps the ball back onto the snapshot.
void BallSetFlightRestoring(const RwV3d* pvPos, const RwV3d* pvVel);
void BallGetContactVelocity(RwV3d* pvOut);
// 1 while the delivery row is the active surface row.
int BallHasDefaultProperties(void);
void BallUseDefaultProperties(void);
void BallUseStruckProperties(void);
// The pitch condition's field-physics row into the ball's after-contact row.
void BallApplyFieldPhysics(S_Ball* psBall);
// The field-physics row (0..4) that a pitch condition takes.
int BallFieldPhysicsRow(int iPitchCondition);

// ---------------------------------------------------------------------------------------
// Dead ball and flags

void BallSetDeadTimer(float fSeconds);
int BallIsDeadTimerArmed(void);
void BallSetFielded(void);
int BallWasFielded(void);
int BallIsDeliveryLive(void);

// ---------------------------------------------------------------------------------------
// Sweep capsule and capsule tests

void BallCapsuleTestBegin(const RwV3d* pvPos);
void BallCapsuleTestAdvance(const RwV3d* pvPos);
void BallGetSweepCapsule(S_BatsmanCapsule* psOut);
// The id of the first capsule of the list that the ball's sweep touches, with the contact
// point and unit normal; 0 when none is touched. pUnused is not read.
int BallTestCapsules(const S_BatsmanCapsule* psCapsules, int iCount, RwV3d* pvPoint, RwV3d* pvNormal,
                     void* pUnused, float fExtraRadius);

// ---------------------------------------------------------------------------------------
// Bounce callback and dust

// Installed as the ball's bounce callback by every over set-up.
void BallBounceCallback(S_Ball* psBall);
// A dust puff at a point (metres), colour 0xRRGGBB.
void BallEmitDust(const RwV3d* pvPos, uint32_t uRgb);

// ---------------------------------------------------------------------------------------
// Over counters and streaks

int OverGetBallsPerOver(void);
int OverGetBallNumber(void);     // legal balls of this over + 1
int OverGetNumber(void);         // completed overs of the innings + 1
int MatchGetInningsNumber(void); // current innings + 1
int MatchGetInningsCount(void);  // 2 or 4
int MatchGetOversLimit(void);    // -1 unlimited
int OverIsComplete(void);
int OverIsLastLegalBall(void);
int OverIsLimitReached(void);
void OverAddRuns(int iRuns);
void OverClearRuns(void);
int OverGetRuns(void);
void BallCountDismissal(void);
void BallClearDismissalStreak(void);
int BallGetWicketStreak(void);
int BallIsHatTrick(void);
void BallCountBoundary(void);
void BallClearBoundaryStreak(void);
int BallIsBoundaryStreak(void);

// ---------------------------------------------------------------------------------------
// Bowler-type bits, keeper offset and the collision region

// Cut-scene and overlay selection bits of a bowler type 0..9 (0 for anything else).
int BowlerTypeGetStyleBit(int iType);
int BowlerTypeGetStyleBitHigh(int iType);
int BowlerTypeGetSpinPaceBit(int iType);
// How far across (metres) a seaming delivery has moved by the time it reaches the keeper.
float BallGetKeeperLateralOffset(void);
// The collision region test the over set-up installs: 1 when the ball is where the boards
// (outside the boundary) or, in practice nets, the net can be hit.
int BallIsInCollisionRegion(const S_Ball* psBall);
