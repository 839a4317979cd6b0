// Bowling: bowler types and the small questions everyone asks about the current bowler;
// the in-play bowling records kept in the game record (S_Bowler, S_BowlingAim); stamina
// across overs; the nine throw records read from the bowler throw files; the delivery
// kinds with their speed, seam, turn and bounce rows; the computer's choice of delivery
// and aim; the pitch (type, wear, worn patches, bounce factors, seam deviation); and the
// ball-event record with the bowler's reactions.
//
// State: S_Bowler and S_BowlingAim live in the game record (theGame()) and are rebuilt for
// every delivery. Stamina lives in the scorecard copies of the match record and the over
// histories in its two MATCHTEAM sides, so both are saved with the match. This module's
// own statics are the nine throw records, the ball-event record, the worn-patch zones, the
// computer's round-the-wicket memory and the round-the-wicket flags of the two sides.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/src/plcore/plcore.h"

struct CRICKETPLAYER;
struct S_Game;
struct S_GameEngine;

// ---------------------------------------------------------------------------------------
// Bowler types and style classes

// The low four bits of a player's type word. 0..3 spinners, 4..9 pace bowlers, 10..15
// invalid (no style class, no delivery can be chosen).
enum BOWLER_TYPE : int32_t {
    LEGSPIN = 0,
    OFFSPIN = 1,
    SLOWLEFTARM = 2,
    SLOWLEFTCHINAMEN = 3,
    LEFTARMSWING = 4,
    LEFTARMMEDIUMFAST = 5,
    LEFTARMFAST = 6,
    RIGHTARMSWING = 7,
    RIGHTARMMEDIUMFAST = 8,
    RIGHTARMFAST = 9,
    BOWLER_TYPE_COUNT = 10
};

// Style classes: what kind of bowling a type does.
enum : int32_t {
    BOWLER_STYLE_INVALID = -1,
    BOWLER_STYLE_MEDIUMFAST = 1,
    BOWLER_STYLE_WRISTSPIN = 2,
    BOWLER_STYLE_FINGERSPIN = 3,
    BOWLER_STYLE_SWING = 4,
    BOWLER_STYLE_FAST = 5
};

constexpr int kBowlerTypeNameBytes = 30;

// The type of a player record (type word bits 0-3); 15 for NULL.
int BowlerGetType(const CRICKETPLAYER* pPlayer);
// The type's name ("LEGSPIN" ...); "" for an invalid type.
const char* BowlerGetTypeName(int iType);
// The style class of a type, BOWLER_STYLE_INVALID for 10..15.
int BowlerTypeGetStyleClass(int iType);
// The style class of a bowler's player record.
int BowlerGetStyleClass(const CRICKETPLAYER* pBowler);
// 1 for the right-arm types 0, 1, 7, 8, 9 and for any value above 9.
int BowlerTypeIsRightArm(int iType);

// Questions about the current bowler (the match record's bowler of this over).
int BowlerIsSpinner(void);
int BowlerIsPace(void);
int BowlerIsRightArm(void);
int PlayerIsPaceBowler(const CRICKETPLAYER* pPlayer);

// ---------------------------------------------------------------------------------------
// In-play records (inside the game record)

struct S_BowlerThrow;
struct DELIVERY_TYPE;

struct S_Bowler {
    int32_t iState;                 // delivery machine state
    int32_t iStyleClass;            // of the current bowler
    CRICKETPLAYER* pPlayer;         // the current bowler's scorecard copy
    float fRunUpClock;              // seconds left until release
    float fGauge;                   // 0..1
    float fGaugeTime;               // seconds the gauge has run
    int32_t bGaugeFrozen;
    int32_t iCpuVariation;          // -1 when none
    int32_t iCpuZone;               // -1 when none
    float fSpeedMph;                // displayed release speed
    float fSpeedKph;
    float fMarkerDelay;             // seconds
    int32_t iSlot;                  // always the bowler's player slot, 2
    const S_BowlerThrow* psThrow;   // the throw record that animates this delivery
    int32_t iDeliveryKind;          // 1..16
    int32_t bRightArm;
    int32_t bRoundTheWicket;
    float fWaitClock;               // seconds before the run-up may start
    float fCpuGaugeTarget;          // where a computer bowler's gauge stops
    float fSpinOffset;
    float fAimOffset;
    const DELIVERY_TYPE* psDeliveryType;
    float fElapsed;                 // seconds since the delivery started
    float fRunUpLength;             // seconds
    float fAimWindow;               // seconds left to aim
    float fGaugeWindow;             // seconds, 1.0
    int32_t iRating100;             // the bowler's rating times 100
    float fBounceFactor;            // this ball's variable bounce (1, 1.2 or 0.8)
    float fTurnFactor;              // this ball's extra turn from a worn pitch
    float fSeamDeviation;           // degrees the ball moves off the seam
    RwMatrix mWorld;                // the bowler's placement
};

// Aim states.
enum : int32_t { AIM_IDLE = 0, AIM_PLACING = 1, AIM_COMMITTED = 2, AIM_DRIFTING = 3 };

constexpr int kAimHistoryEntries = 14;

struct S_BowlingAim {
    int32_t iState;
    float fOffsetX;             // random aim offsets, metres
    float fOffsetZ;
    float fMarkerSpeed;
    float fDriftFactor;
    float fSpread;
    float fAccuracy;            // radius the aim may drift by, metres
    RwV3d vAimPoint;            // metres, y = 0
    RwV3d vDriftStart;
    RwV3d vDriftEnd;
    float fMarkerSize;
    float fDriftDuration;       // seconds
    float fDriftTime;
    float fBlinkTimer;
    float afStick[2];           // kept inside the unit circle
    int32_t bMarkerVisible;
    RwV3d vCpuAim;              // the computer's chosen pitch point, metres
    int32_t bReleased;
    float fAimSign;             // +1 or -1 by the main camera's view
    float fGaugeShown;          // the gauge as the overlay shows it
    float fGaugeLow;            // the two gauge limits
    float fGaugeHigh;
    int32_t aiHistory[2][kAimHistoryEntries];
};

// The current delivery's gauge and its limits.
float BowlingGetGaugeValue(void);
void BowlingGetGaugeRange(float* pfLow, float* pfHigh);
// 1 while the delivery machine waits (state 1) with the ball set up in the bowler's hand
// (not finished).
int BowlerIsWaiting(void);
// 1 when the run-up clock passes t seconds during this frame (states 2 to 6).
int BowlerTimeCrossed(float fTime);
// Clears both sides' round-the-wicket flags and the computer's memory of its round-the-wicket
// tries (a new match or innings: no spell carries over from the last one).
void BowlingResetRoundTheWicket(void);
void BowlerRoundMemoryReset(void);
// The round-the-wicket flag of a side (0 home, 1 away) and its setter.
int BowlingGetRoundTheWicket(int iSide);
void BowlingSetRoundTheWicket(int iSide, int bRound);
// While the bowler waits at the top of his run-up: changes sides of the wicket and moves
// him and the non-striker across.
void BowlerToggleRoundTheWicket(void);
// Shows or hides the aim marker (the flag the marker's drawing reads).
void BowlingMarkerShow(void);
void BowlingMarkerHide(void);
// A batsman's memory of the two bowlers (the aim record's two 14-word blocks: the bowler
// of this end, then the other end; a block holds the bowler's name in words 0-3 and its
// flags in word 13), brought up to date when he is set up for a delivery: unchanged for
// the same bowler, swapped when the bowlers change ends, moved to the other end for a new
// bowler, and filled with both bowlers' names at a match's first delivery.
void BatsmanBowlerMemoryUpdate(int32_t (*paiMemory)[kAimHistoryEntries]);
// Destroys the run-up spline held in the game record.
void BowlerFreeRunUpSpline(void);
// Clears the aim record's two history arrays (every over set-up).
void BowlingClearAimHistory(void);
// A test switch: 0 in every build.
int BowlingGetTestMode(void);
// What the ball physics asks of this ball: its bounce factor, seam deviation (degrees)
// and the aim point (metres).
float BowlerGetBounceFactor(void);
float BowlerGetSeamDeviation(void);
void BowlingGetAimPoint(RwV3d* pvOut);

// ---------------------------------------------------------------------------------------
// Stamina (condition word bits 18-22, 0..31; higher is fresher)

constexpr int kStaminaFresh = 25;
constexpr int kStaminaWorkHorse = 30;

int BowlerGetStamina(const CRICKETPLAYER* pPlayer);
void BowlerSetStamina(CRICKETPLAYER* pPlayer, int iStamina);

// New match: clears both sides' over histories and sets every scorecard copy of every
// innings to 25 (30 for a work horse).
void BowlerFatigueResetAll(void);
// End of an over: the current bowler may tire by the tiring table.
void BowlerFatigueRoll(void);
// Start of the next over: rested bowlers recover, and the bowler of the over just
// finished goes to the front of his end's history.
void BowlerFatigueEndOfOver(void);
// Overs a bowler of that type may bowl in the last T + 10 before he surely tires, for the
// match's sky and temperature.
int BowlerTiringThreshold(int iType, int iSky, int iTemperature);

// What stamina does to a delivery.
float BowlerStaminaGaugeExponent(int iStamina);
float BowlerStaminaAimSpread(int iStamina);
// lo + (hi - lo) x (1 - k), k = accuracy% / 100, scaled by stamina / 10 below 10.
float BowlerAccuracyValue(int iAccuracyPercent, int iStamina, float fLow, float fHigh);
// 1.0 easy, 0.6 medium, 0 hard; scaled by stamina / 10 below 10.
float BowlerDriftFactor(int iDifficulty, int iStamina);
// 12 easy, 15 medium, 30 hard.
float BowlerMarkerSpeed(int iDifficulty);

// ---------------------------------------------------------------------------------------
// Throw records and the bowler throw files

constexpr int kThrowRecords = 9;
constexpr int kThrowAnims = 8;
constexpr int kFollowAnims = 4;
constexpr int kAnimNone = -1;
constexpr float kAnimFramesPerSecond = 30.0f;
// Throw files larger than this are refused whole.
constexpr size_t kThrowFileBytes = 4096;

enum : int32_t {
    THROW_FAST_NORMAL = 0,
    THROW_FAST_SLOWER = 1,
    THROW_SWING_OUT = 2,
    THROW_SWING_IN = 3,
    THROW_OFFSPIN_NORMAL = 4,
    THROW_OFFSPIN_ARM = 5,
    THROW_LEGSPIN_NORMAL = 6,
    THROW_LEGSPIN_GOOGLY = 7,
    THROW_LEGSPIN_FLIPPER = 8
};

// One delivery style's run-up, release and follow-through (88 bytes).
struct S_BowlerThrow {
    int32_t aiThrowAnims[kThrowAnims];    // animation numbers, -1 none
    int32_t iReleaseAnim;                 // 1-based position in aiThrowAnims of the release
    int32_t iReleaseFrame;                // frame of that animation at 30 per second, >= 1
    int32_t aiFollowAnims[kFollowAnims];  // -1 none
    float afFollowAngles[kFollowAnims];   // degrees
    float afOver[2];                      // over the wicket: run-up direction (deg), lateral offset (m)
    float afAround[2];                    // round the wicket: the same
};
static_assert(sizeof(S_BowlerThrow) == 88, "a throw record is 22 words");

// The file name (without extension) of a throw record; NULL outside 0..8.
const char* BowlerGetThrowFileName(int iIndex);
// Reads the nine files in the order 0, 1, 3, 2, 4, 5, 6, 7, 8. Returns how many were read.
int BowlerLoadThrowFiles(void);
// Reads "BowlerThrows\<name>.txt" from the pack into the record. 1, or 0 with a log line
// when the file cannot be opened or is refused (the record is then unchanged).
int BowlerLoadThrowFile(S_BowlerThrow* psThrow, const char* pszName);
// The keyword reader over a text already in memory. Fields whose keyword is absent or
// whose values do not read keep their values. 1 when the text was read (even partly).
int BowlerReadThrowText(S_BowlerThrow* psThrow, const char* pszText, size_t uLength,
                        const char* pszName);
// The record of index 0..8; NULL outside.
S_BowlerThrow* BowlerGetThrowRecord(int iIndex);
// Puts every record back to its defaults (no animations, release at frame 1).
void BowlerResetThrowRecords(void);
// The animation number of a name: -1 for "NONE"; otherwise the position of name + ".anm"
// in the scene's animation-name table (the first, matched whatever the case), 0 when absent.
int AnimFindByName(const char* pszName);
// Whether AnimFindByName(pszName) is iAnim, for an animation number above 0 (false for any
// other), without looking past iAnim in the table.
bool AnimIsFoundAs(int iAnim, const char* pszName);
// Seconds of run-up before the ball leaves the hand: the durations of the throw
// animations before the release animation plus release frame / 30. pfnDuration gives an
// animation's length in seconds.
typedef float (*AnimDurationFn)(int iAnim);
float BowlerThrowRunUpSeconds(const S_BowlerThrow* psThrow, AnimDurationFn pfnDuration);

// ---------------------------------------------------------------------------------------
// Delivery kinds

constexpr int kDeliveryKinds = 16;
constexpr int kDeliveryRowsPerKind = 6;
constexpr int kDeliveryRows = kDeliveryKinds * kDeliveryRowsPerKind;

// One row of a delivery kind for some pitch conditions (36 bytes).
struct DELIVERY_TYPE {
    int32_t iKind;            // 1..16
    float fSpeedLow;          // release speed at an empty gauge, m/s
    float fSpeedHigh;         // at a full gauge
    int16_t asSeam[3];        // low, middle, high: by the stick's vertical offset
    int16_t asTurn[3];        // low, middle, high: by the stick's horizontal offset
    float afBounce[2];        // handed to the ball at launch: hardness, speed lost at the bounce
    int32_t iConditionMask;   // bit per pitch condition (DeliveryConditionBit)
};
static_assert(sizeof(DELIVERY_TYPE) == 36, "a delivery row is 36 bytes");

// The mask bit of a pitch condition 0..4 (1, 4, 8, 16, 32); 0 for anything else.
int DeliveryConditionBit(int iCondition);
// The row of a kind for the game record's pitch condition.
const DELIVERY_TYPE* DeliveryTypeFind(int iKind);
// The same for a given condition: the last row of that kind whose mask holds the
// condition, else the table's first row.
const DELIVERY_TYPE* DeliveryTypeFindFor(int iKind, int iCondition);
// The whole constant table (kDeliveryRows rows).
const DELIVERY_TYPE* DeliveryTypeTable(void);
// The throw record (0..8) that animates a kind; THROW_FAST_NORMAL for unknown kinds.
int DeliveryKindThrowRecord(int iKind);

// ---------------------------------------------------------------------------------------
// The computer's delivery

// Fills the variation, zone, kind, gauge target (bowler) and the computer's aim point
// (game record's aim record). Does nothing for an invalid type.
void BowlerCpuChooseDelivery(S_GameEngine* psEngine, S_Game* psGame, S_Bowler* psBowler);
// The delivery kind of a computer variation for a type; 0 for an invalid type.
int BowlerCpuKindFromVariation(int iType, int iVariation);
// 1 when the computer wants to bowl this delivery round the wicket.
int BowlerCpuRoundTheWicket(S_Bowler* psBowler);

// ---------------------------------------------------------------------------------------
// The pitch

constexpr int kPitchTypes = 18;
constexpr int kPitchTypeOneDay = 17;
constexpr int kPitchWearSlots = 15;   // day 0..4 x session 0..2
constexpr int kPitchZones = 4;
constexpr int kPitchZoneRects = 20;   // a zone is 320 bytes of rectangles

// Pitch kinds of the match record (as the set-up names them).
enum : int32_t {
    PITCH_DAMP = 0,
    PITCH_GREEN = 1,
    PITCH_NORMAL = 2,
    PITCH_HARD = 3,
    PITCH_DUSTY = 4,
    PITCH_DRY = 6,
    PITCH_WET = 8
};

// A rectangle on the pitch, metres: x from x1 to x2, z from z1 to z2.
struct S_PitchRect {
    float x1, z1, x2, z2;
};
static_assert(sizeof(S_PitchRect) * kPitchZoneRects == 320, "a patch zone is 320 bytes");

// Chooses the match's pitch type 0..17 into the match record and returns it.
int PitchChooseType(void);
// The wear level 1..13 now, and the level the pitch reaches on day 5 after tea.
int PitchGetWearLevel(void);
int PitchGetMaxWear(void);
// The level of a pitch type on a day (0-based) and session (0 morning, 1 after lunch,
// 2 after tea); 1 for anything outside the table.
int PitchWearFor(int iPitchType, int iDay, int iSession);
// Rebuilds the four worn-patch zones (every over set-up).
void PitchBuildZones(void);
const S_PitchRect* PitchGetZone(int iZone);
// 1 when the point (metres) lies in a worn patch.
int PitchZoneContains(const RwV3d* pvPoint);
// This ball's variable bounce and extra turn (both 1 when the pitch does nothing).
void PitchBounceFactors(float* pfBounce, float* pfTurn);
// This ball's seam deviation in degrees (0, +3 or -3); also kept in the bowler record.
float PitchSeamDeviation(S_Bowler* psBowler);

// ---------------------------------------------------------------------------------------
// Ball events and the bowler's reactions

enum : int {
    BALLEVENT_REACTION = 0,        // the chosen outcome 1..5, 0 while none
    BALLEVENT_BEATEN = 1,          // beat the bat and went past the batsman
    BALLEVENT_STROKE = 2,          // a stroke was played
    BALLEVENT_LBW_GIVEN = 3,
    BALLEVENT_LBW_NOT_GIVEN = 4,   // appeal after the ball hit the batsman, not given
    BALLEVENT_CATCH = 5,
    BALLEVENT_SLIP_CATCH = 6,
    BALLEVENT_THROW_AT_STUMPS = 7,
    BALLEVENT_FIELD_BOUNCE = 8,    // bounced once while the fielding time runs
    BALLEVENT_NEAR_STUMPS = 9,     // passed close to the stumps at the crease check
    BALLEVENT_APPEAL_REFUSED = 10, // outcome 9 was chosen
    BALLEVENT_WORDS = 11
};

struct S_BallEvents {
    int32_t aiWord[BALLEVENT_WORDS];
};

// Reaction outcomes.
enum : int {
    REACTION_NONE = 0,
    REACTION_SLIP_CATCH_OFF_STROKE = 1,
    REACTION_LBW = 2,
    REACTION_CAUGHT = 3,
    REACTION_SLIP_CATCH = 4,
    REACTION_BOWLED = 5,
    REACTION_FIELD_BOUNCE = 6,
    REACTION_NEAR_MISS = 7,
    REACTION_THROW = 8,
    REACTION_LBW_NOT_OUT = 9
};

constexpr float kReactionFieldingSeconds = 2.0f;
constexpr int kAudioAppeal = 131;

void BallEventClearAll(void);
const S_BallEvents* BallEventsGet(void);
void BallEventSetReaction(int iValue);
void BallEventSetBeaten(int iValue);
void BallEventSetStroke(int iValue);
void BallEventSetLbwGiven(int iValue);
void BallEventSetLbwNotGiven(int iValue);
void BallEventSetCatch(int iValue);
void BallEventSetSlipCatch(int iValue);
void BallEventSetThrowAtStumps(int iValue);
void BallEventSetFieldBounce(int iValue);
void BallEventSetNearStumps(int iValue);
int BallEventGetReaction(void);
int BallEventGetReactionFlag(void);
// Once per frame of play: chooses the outcome of the ball's events and plays the bowler's
// reaction. Returns the outcome chosen in this call, 0 for none.
int BallEventChooseReaction(void);

// The bowler's reaction to an outcome: the animations in order, the follow-through
// animation to cut at (-1 none) and whether it is mirrored.
constexpr int kReactionMaxAnims = 6;
struct S_BowlerReaction {
    int32_t iCount;
    int32_t aiAnims[kReactionMaxAnims];
    int32_t iReturnPoint;
    int32_t bMirror;
};
// Fills the reaction; 0 (iCount 0) for an unknown outcome or an invalid type.
int BowlerChooseReaction(int iType, int iOutcome, int bLeftArm, int bRoundTheWicket,
                         S_BowlerReaction* psOut);
// Plays a chosen reaction on the bowler's slot.
void BowlerPlayReaction(S_GameEngine* psEngine, const S_BowlerReaction* psReaction);

// ---------------------------------------------------------------------------------------
// The delivery machine: wait, choose, aim, run up, gauge, release

// S_Bowler::iState.
enum : int32_t {
    BOWLER_STATE_WAITING = 1,    // at the top of his run-up with the ball
    BOWLER_STATE_CHOSEN = 2,     // the delivery is chosen; the marker is not shown yet
    BOWLER_STATE_AIMING = 3,     // the marker is shown and can be placed
    BOWLER_STATE_RUNUP = 4,
    BOWLER_STATE_STRIDE = 5,     // the last second: the gauge runs
    BOWLER_STATE_RELEASED = 6,   // the follow-through plays
    BOWLER_STATE_FINISHED = 20,
    BOWLER_STATE_HELD = 21       // set by the running code; nothing steps
};

constexpr float kBowlerCpuWaitS = 3.0f;       // a computer bowler's pause before choosing
constexpr float kBowlerAimWindowS = 3.0f;     // seconds of aiming before the run-up
constexpr float kBowlerGaugeWindowS = 1.0f;   // the gauge runs in the last second
constexpr float kBowlerNoBallGauge = 0.9f;    // a gauge above this oversteps
constexpr float kBowlerNoBallSlideM = 0.2f;   // the overstepping bowler slides on this far
constexpr float kBowlerNoBallSlideS = 0.5f;
constexpr float kMphToKph = 1.61f;
constexpr int kAnimBowlerIdle = 9;

// Sets the delivery up for the current bowler (the ball flow calls it after
// BowlingAimInit at the start of every delivery). Returns 0.
int BowlerDeliveryInit(S_GameEngine* psEngine, S_Bowler* psBowler);
// Resets the aim record: a random aim point on either side of the stumps, the accuracy,
// marker speed, drift factor and spread from stamina and difficulty, random offsets; the
// marker hidden. Returns 0.
int BowlingAimInit(S_GameEngine* psEngine, S_BowlingAim* psAim);
// Once a frame while the ball is in play: aim sign, marker, delivery machine, the practice
// area and a pending no-ball slide.
void BowlerUpdate(S_GameEngine* psEngine, S_Game* psGame, S_Bowler* psBowler);
// One step of the delivery machine with frame time fDt.
void BowlerDeliveryUpdate(S_GameEngine* psEngine, S_Game* psGame, S_Bowler* psBowler, float fDt);
// One step of the aim marker by aim state.
void BowlingMarkerUpdate(S_GameEngine* psEngine, S_Game* psGame, float fDt);
// Draws the marker while it is visible in play.
void BowlingMarkerRender(S_GameEngine* psEngine);
// Speed, turn, seam and swing of the chosen delivery; launches the ball at the aim point;
// the displayed speed; the release's sound, replay, overlay and bowlers-used entries.
void BowlerRelease(S_GameEngine* psEngine, S_Game* psGame, S_Bowler* psBowler);
// The hand the bowler carries the ball in and lets it go from: 1 (the right hand's bones)
// for a right-arm bowler, whose throw animations play as they are; 0 for a left-armer, whose
// throw animations play mirrored.
int BowlerBallHand(const S_Bowler* psBowler);
// Resets the live ball, gives it the delivery's bounce, seam and turn (signed by iZDir),
// launches it from the hand at the aim point (metres) at fSpeed m/s, and starts the swing.
// 1 when launched; 0 (the ball left free where it was, still) when no velocity reaches the
// aim point.
int BowlerLaunchBall(const RwV3d* pvAim, float fSpeed, float fSeam, float fTurn, float fSwing,
                     float fBounce1, float fBounce2);
// The running code holds the machine (state 21).
void BowlerHold(void);

// The delivery kind a human's button gives for a bowler type, testing the buttons in the
// type group's order; *puButton gets the winning button. 0 when none counts.
int BowlerHumanDeliveryKind(int iType, uint32_t uButtons, uint32_t* puButton);
// The gauge at fGaugeTime into the window: (time / window, at most 1) ^ exponent.
float BowlerGaugeValue(float fGaugeTime, float fWindow, float fExponent);
// 1 while the marker is drawn on this blink frame (fAimWindow seconds of aiming left,
// fBlinkTimer seconds since it was shown).
int BowlingMarkerBlinkVisible(float fAimWindow, float fBlinkTimer);
// Release values of a delivery-kind row.
float BowlerReleaseSpeed(const DELIVERY_TYPE* psType, float fGauge);
float BowlerReleaseTurn(const DELIVERY_TYPE* psType, float fStickX, int bLeftArm, float fGauge,
                        int iSpinRating);
float BowlerReleaseSeam(const DELIVERY_TYPE* psType, float fStickZ);
float BowlerReleaseSwing(int iKind, float fTurn, int iInswing, int iOutswing);
// A computer bowler's stick at the delivery choice, from the spin and aim offsets drawn
// then (each within a quarter of the spread either way): each offset as a share of its
// largest draw, kept inside the unit circle. A swinging kind is leaned the way its row
// moves the ball, so an inswinger swings in and an outswinger away by the drawn amount.
void BowlerCpuStick(const DELIVERY_TYPE* psType, float fSpinOffset, float fAimOffset, float fSpread,
                    int bLeftArm, float afStick[2]);
// The age of the ball (overs bowled with it) in a multi-day match: factors on seam, turn
// and swing.
void BowlerBallAgeFactors(int iBallAge, float* pfSeam, float* pfTurn, float* pfSwing);
// The displayed speed's range in miles per hour (a at an empty gauge, b at a full one).
void BowlerDisplayedSpeedRange(int iKind, float* pfLow, float* pfHigh);
