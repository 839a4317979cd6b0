// The umpires: their places at each delivery start, the wide and no-ball calls, the ball's
// dismissal record with its refusals, the lbw judgement of a ball that struck the batsman,
// the umpire's signals, the seven replay markers of a delivery and the choice of cameras for
// the automatic replay of a dismissal or a boundary. The umpires are player slots 13 (at
// the bowler's end) and 14 (square leg).
//
// State: one set of umpire statics and the seven markers, module statics reached through the
// functions below; the ball's outcome flags and dismissal live in the match record. Main
// thread only.
#pragma once

#include <cstdint>

#include "engine/src/plcore/plcore.h"

// Replay markers, seconds on the replay clock; -1 while unset.
enum : int {
    UMPIRE_MARK_RELEASE = 0,
    UMPIRE_MARK_SWING = 1,
    UMPIRE_MARK_FIRST_CONTACT = 2,
    UMPIRE_MARK_STROKE_END = 3,
    UMPIRE_MARK_CATCH = 4,
    UMPIRE_MARK_WICKET = 5,
    UMPIRE_MARK_SPARE = 6,
    UMPIRE_MARKS = 7
};

// Wide limits, metres from the middle-stump line: inner on the striker's off side, outer
// on his leg side. The leg side is the strict one: a batsman reaches far wider outside off
// stump than behind his legs. With an overs limit the off-side limit is the one-day
// guideline, 17 inches inside the return crease.
constexpr float kWideInnerUnlimited = 1.1f;
constexpr float kWideOuterUnlimited = 0.8f;
constexpr float kWideInnerLimited = 0.89f;
constexpr float kWideOuterLimited = 0.4f;
constexpr float kWideHeightLimited = 1.5f;   // metres at the crease, limited-overs only
constexpr float kUmpireDeadSeconds = 3.0f;

// Records a dismissal kind (E_BatterType) for the ball: 1, or 0 when refused (a kind is
// recorded already, or a no-ball that is neither a run-out nor retired hurt).
int UmpireSetDismissal(int iKind);
int UmpireGetDismissal(void);
// No-ball (cancels a wide already called) and wide calls, with their audio events.
void UmpireCallNoBall(void);
void UmpireCallWide(void);
// The wide test at the batting stumps' line: ball at x (m) and height (m).
void UmpireWideTest(float fX, float fHeight);
// The lbw predicate: would the ball, going on from here, have hit the stumps? Never when it
// pitched outside leg or struck him outside the leg stump, nor when it struck him outside off
// while he played a stroke. fRadius is the ball's radius for the path (m); pvImpact the point
// where it struck the batsman, or NULL.
int UmpireWouldHitStumps(float fRadius, float fIgnored, const RwV3d* pvImpact);
// The delivery start: umpires placed, flags and markers cleared.
void UmpirePlaceForDelivery(void);
// The bowler's-end umpire's signal for the ball's height, and his step aside.
void UmpireSignalHeight(void);
void UmpireStepAside(void);
// The umpire at the bowler's end turns on the spot to watch the fielder's intercept point.
void UmpireWatchIntercept(void);
// The per-frame step.
void UmpireUpdate(void);

// Replay markers (the replay clock now). The first contact is stamped only while unset.
void UmpireMarkReleaseTime(void);
void UmpireMarkSwingTime(void);
void UmpireMarkFirstContactTime(void);
void UmpireMarkStrokeEndTime(void);
void UmpireMarkCatchTime(void);
void UmpireMarkWicketTime(void);
// Marker 0..6; -1 outside that range.
float UmpireGetMark(int iMark);

// When the countdown (seconds) runs out, the replay recorder stops after this ball.
void UmpireStartReplayCountdown(float fSeconds);
void UmpireSetReplaySide(float fSide);
float UmpireGetReplaySide(void);
void UmpireSetReplaySideFromStriker(void);
int UmpireIsReplaySideReversed(void);
// Sets up the automatic replay of the ball's dismissal or boundary; 1 when one was set up.
int UmpireStartDismissalReplay(void);

// 1 once the ball has reached the batting stumps' line this delivery; 1 once the lbw
// signal has been given.
int UmpireIsCreaseChecked(void);
int UmpireIsLbwSignalled(void);
