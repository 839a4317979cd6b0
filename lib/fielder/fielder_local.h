// Inside the fielding module: the clocks and flags its files share, and the steps the
// driver calls in the module's other files. Not for other modules.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "lib/ball/ball.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fieldtiming.h"
#include "lib/scene/scene.h"

struct S_GameEngine;

// Metres from engine units and back.
constexpr float kFieldSceneToMetres = 9.009009f;
constexpr float kFieldMetresToScene = 0.111f;
// Player slots as fielding counts them.
enum : int {
    FIELD_SLOT_STRIKER = 0,
    FIELD_SLOT_NONSTRIKER = 1,
    FIELD_SLOT_BOWLER = 2,
    FIELD_SLOT_FIRST_FIELDER = 3,
    FIELD_SLOT_LAST_FIELDER = 11,
    FIELD_SLOT_KEEPER = 12,
    FIELD_SLOT_UMPIRE = 13
};
constexpr int kFieldPathSlots = 13;
// The keeper's take states.
enum : int {
    KT_IDLE = 0,
    KT_CHOOSE = 3,
    KT_TAKING = 4,
    KT_FINISHING = 5,
    KT_DONE = 6,
    KT_STANDUP_TAKING = 7,
    KT_STANDUP_CHOOSE = 8
};
// Skeleton bones fielding reads: the hands and the feet.
enum : int { FIELD_BONE_RIGHT_HAND = 10, FIELD_BONE_LEFT_HAND = 15, FIELD_BONE_FOOT_B = 19, FIELD_BONE_FOOT_A = 23 };

// The chase planner's candidates: fifteen entries and their count.
struct S_ChaseCandidate {
    float rDistance;
    float rBestDistance;
    int32_t iFirstSample;     // first reachable sample, -1 none
    RwV3d vReachPoint;        // the path position at that sample
    int32_t iSlot;            // low byte the player slot
    RwV3d vFielderPos;        // engine units, at the last test
};
constexpr int kChaseCandidates = 15;
struct S_ChaseCandidateList {
    S_ChaseCandidate asEntries[kChaseCandidates];
    int32_t iCount;
};
void FieldingCandidateListClear(S_ChaseCandidateList* psList);
// Refused with a log line when the list is full.
void FieldingCandidateListAdd(S_ChaseCandidateList* psList, int iSlot);

// ---------------------------------------------------------------------------------------
// Shared state (the driver's file owns it)
extern S_GameEngine* g_psFieldEngine;
extern int g_bFieldingOn;
extern int g_iFieldingFrame;
extern float g_rPrevFieldingTime;
extern float g_rHeldSince;
extern float g_rKeeperHeldSince;
extern int g_bBatsman1Safe, g_bBatsman2Safe;
extern int g_bThirdUmpire;
extern int g_bSendToStumps;
extern int g_bInsideOverride;
extern int g_bRopeConceded;
extern float g_rEndBallAt;
extern float g_rTotalTime;
extern float g_rBackUpTriggerTime;
extern int g_iLastRunState1, g_iLastRunState2;
extern int g_bWeakReflection;
extern int g_bResetFlag;
extern int g_iMovedDeepFielder;
extern int g_bReceiverFumble;
extern int g_bOuterRing;
extern int g_bBowlerBackAtStumps, g_bKeeperBackAtStumps;
extern int g_bBallTouchedInAir;     // a fielder got a hand to it in the air
extern int g_bFieldersStoodUp;      // the fielders have been stood up this ball
extern int g_aiStumpEndState[kFieldPathSlots];
extern int g_bLongChase;            // the chaser has far to go, or a human fields
extern int g_bWalkIn;               // the chaser walks in to a ball nobody runs on
extern int g_bRunOutThrow;          // the run-out code wants the throw at the stumps
extern int g_bRefielding;           // the ball is being fielded again after a throw or fumble
extern int g_bWicketDown;           // the wicket has been put down this ball (stumping, run-out)
extern float g_rThrowTimingStep;    // the throw timing's step, 0.065 at rest
extern float g_rDebugDiscRadius;
struct S_FieldingRunOut {
    float rStumpSlipSlid;
    float rStumpTim;
};
extern S_FieldingRunOut sFielding;
// The stance of player slots 0 to 13 from the last field read.
extern int32_t g_aFielderStartAnim[14];

// The module's manual flag and the pause menu's field change (accessors file).
extern int g_bManualToggle;
extern int g_bFieldChanged;

// Player paths of the module (accessors file).
void RepositionInit(void);
void FieldingPlayerPathInit(int iSlot, RwV3d* pvPosition);
void FieldingPathsUpdate(float fSeconds);
extern S_Path g_aFieldPaths[kFieldPathSlots];
extern S_PPath g_aFieldPPaths[kFieldPathSlots];

// 1 when the animation (or any number) is one of the list.
inline bool FieldingAnimIsOneOf(int iAnim, std::initializer_list<int> aiList)
{
    for (int i : aiList)
        if (i == iAnim)
            return true;
    return false;
}

// Helpers of the driver's file the other files use.
RwV3d FieldingPlayerPosMetres(int iSlot);
S_Fielder* FieldingFielderOfSlot(int iSlot);

// ---------------------------------------------------------------------------------------
// The steps of the rest of fielding the driver calls: the field settings, and the keeper's
// and close fielders' takes (closecatch.cpp).
void FieldSettingInitForMatch(void);
void FieldingLoadFieldSetting(void);
void KeeperTakeSetState(int iState);
int KeeperTakeGetState(void);
// The keeper's and close fielders' take state as at the start of a match.
void CloseCatchInitForMatch(void);
// 1 while the ball is struck or live (phases 5, 6, 7, 9, 10 and 11).
int BallIsStruckOrLive(void);
// When the receiver at the stumps will hold a throw (fielding time; 999 until chosen).
float KeeperGetHeldTime(void);
// The ball's path on a copy at 0.05 s steps: 100 or 50 samples, the last time -1.
void CloseCatchPredictLong(S_GameEngine* psEngine, const S_Ball* psBall, S_BallSample* psSamples);
void CloseCatchPredictShort(S_GameEngine* psEngine, const S_Ball* psBall, S_BallSample* psSamples);
// Queue a take on the keeper (a row of g_aKeeperTakes) or on the receiver at the stumps (a
// row of g_aKeeperStandUpTakes) with its follow-ups and speed.
void KeeperTakePlay(int iAnim, int iRow);
void KeeperStandUpTakePlay(int iAnim, int iRow);
// Moves a live ball towards the keeper's chosen hand by what is left of the correction,
// at most 0.2 m/s sideways and 1.25 m/s in height; and sets that correction (metres).
void KeeperBallNudge(void);
void KeeperSetBallCorrection(float fX, float fHeight);
// A close fielder's (slots 1 to 12) try at an edged ball: his best take is started, or he
// dives or fakes.
void CloseCatchCloseIn(int iSlot);
void CloseCatchSlip(int iSlot);
// The slip check of an edge for the slots given in turn (the keeper and the slips): each
// tries his takes, and the one whose hand comes nearest the ball, within a slip's reach,
// takes it (a slip must come nearer than the keeper by a tenth of a metre to take it from
// him); the others go through the motions.
void CloseCatchSlips(const int* aiSlots, int iCount);
// The close-in and slip catches' per-frame work.
void CloseInFollow(int iSlot);
void SlipFollow(int iSlot);
void SlipBallNudge(void);
int SlipCatchIsPending(void);
int CloseInTakeIsActive(void);
// Queue a close-in or slip take (a row of its table) or the slip's getting up after a
// bounced take.
void CloseInTakePlay(int iAnim, int iRow, int iSlot);
void SlipTakePlay(int iAnim, int iRow, int iSlot);
void SlipGetUp(int iSlot);
// The slot of the slip catcher and of the close-in catcher, -1 none.
int SlipGetCatcher(void);
int CloseInGetCatcher(void);
// The keep-apart positions and moving circles of this frame; then every player pushed
// apart and out of (or into) the circles.
void PlayerCtrlSlotRefresh(void);
void PlayerCtrlSlotUpdateAll(void);
// The fielder who last had the ball backs up the keeper's stumps, once a ball.
void FieldingBackUpStumps(void);
// The per-ball state of the players at the stumps and standing up.
void FieldingStumpsClearBall(void);
extern int g_bStandUpDone;
extern int g_bKeeperReacted;
extern float g_rKeeperAtStumpsTime, g_rBowlerAtStumpsTime;
void FieldingMoveKeeperToStumps(void);
void FieldingStandUpFielders(void);
void FieldingKeeperReactToBowl(void);
void FieldingKeeperStumping(void);
// The frames each running batsman has been at his far end (both still safe).
void FieldingCountBatsmenAtEnds(void);
void FieldingSlipCheck(void);
void FieldingSlipsBackUp(void);
void FieldingScoreBall(void);
void FieldingCheckEndBall(void);
void FieldingStumpEndRunOut(int iSlot);
// The run-out machine's per-ball state (with the field state's clear).
void FieldingRunOutClearBall(void);
extern int g_bStumpsManned;          // the receivers have been sent to their stumps
extern int g_bReceiverPrepared;      // the take of the current throw is chosen
extern int g_iStumpTakeAnim;         // the receiver's take-and-break, -1 none
extern int g_iStumpPreAnim;          // played before the take, -1 none, -4 batsmen home
extern int g_bStumpBreakAllowed;
extern int g_bThrowDeflected, g_bThrowGuided;
extern float g_rTakeTimeOffset;
extern int g_iArrivalAnim;
extern float g_rArrivalTakeTime;
// ---------------------------------------------------------------------------------------
// The human fielder (playerctrl.cpp, manual.cpp).
// One frame of manual fielding in the live stage, given the frame time.
void FieldingManualUpdate(float fSeconds);
// The human fielder's state back to its start values (once per match start).
void ManualInitForMatch(void);
// Hands the human-controlled fielder back to the computer.
void PlayerCtrlStandDown(void);
// The world heading (degrees) of a stick angle, relative to the camera; every call moves
// the smoothed camera reference.
float PlayerCtrlStickHeading(S_PlayerCtrl* psCtrl, float fStickAngle);
// The speed factor of a speed percentage: 0.01 x (78 + p / 2) within [1.08, 1.4].
float PlayerCtrlSpeedFactor(int iPercent);
// The facing lock from the chaser's angle off the ball (degrees): set below 8, released
// above 13; 1 while it is on.
int PlayerCtrlFacingLock(S_PlayerCtrl* psCtrl, float fOffBall);
void PlayerCtrlReleaseFaceLock(void);
void PlayerCtrlSetMirror(int iMirror);
// The live ball on a copy at 0.05 s steps: sample k is k x 0.05 s ahead.
constexpr int kPlayerCtrlPredictSamples = 50;
void PlayerCtrlPredictBall(S_BallSample* psSamples);
// The human's moves: the pick-up at the aim point, the wicket broken by hand, and the throw
// for a running-direction code.
void PlayerCtrlPickUp(void);
void PlayerCtrlRunOutByHand(void);
void PlayerCtrlThrow(int iCode);
// The human's fielder holds the ball; the release time of the next manual step; the reach
// time of a pick-up (0.8 s, 0.5 s for good after a pick-up on the turn).
extern int g_bHumanHoldsBall;
extern float g_rManualStepTime;
extern float g_rPickupReach;
void FieldingThrowAndCatch(float fSeconds);
// What the chaser does once he has the ball: throw now, hold and wait, or throw late.
void FieldingThrowTiming(void);
// Turns the player in place towards the point (metres) over that time, at most 40 degrees.
void FieldingFaceThrowTarget(int iSlot, RwV3d vPoint, float fSeconds);
void FieldingChaserStandUp(void);
void FieldingCatchReactions(void);
// The throw's skill margin of the player in that slot (0 for the bowler and keeper), and
// the target of the throw for that length error and height draw.
float FieldingThrowMargin(int iSlot);
void FieldingChooseThrowTarget(RwV3d* pvTarget, float e, float h);
// One throw per fielding; one drop and one roll-out a ball; no fresh search (run-outs).
extern int g_bThrowAllowed;
extern int g_bBallDropped;
extern int g_bBallRolled;
extern int g_bNoRestart;
// Sets the chaser's animation playing speed and keeps it: the scene gives no speed back,
// and the roll-out after a drop is timed against it.
void FieldingSetChaserAnimSpeed(S_GameEngine* psEngine, int iSlot, float fSpeed);
float FieldingGetChaserAnimSpeed(void);
void FieldingSendFielderTo(int iSlot, RwV3d* pvPoint, int iSample);
// A covering fielder near the ball's path dives, stops or takes it (before he is sent on).
void FieldingFielderReactToBall(int iSlot, RwV3d* pvPoint, int iSample);
// The chaser's animations for the take: start, run, catch or field, drop, recovery,
// follow-up and celebration, with the throw turn, mirror and catch time (fieldanims.cpp).
void FieldingChooseFieldAnims(int iSlot, int bGround, int iRunDirection, float fHeight, float fHeading,
                              float fDistance, float fPitchAngle);
const S_FieldingAnimTiming* FieldingGetAnimTiming(int iAnim);
// ---------------------------------------------------------------------------------------
// Throw planning (throw.cpp). The throw's speed (m/s); the arrival height and spread drawn
// once a ball; the receiver's take animation and its second one; the stray-throw flag.
extern float g_rThrowSpeed;
extern float g_rThrowArrivalHeight;
extern float g_rThrowArrivalSpread;
extern int g_bThrowArrivalDrawn;
extern int g_iThrowArriveAnim;
extern int g_iThrowArriveAnim2;
extern int g_bStrayThrow;
// The launch velocity and flight time of a throw from the ball to the target (metres); the
// launch point given is replaced by the ball's own position.
void FieldingPrepareThrow(const RwV3d* pvFrom, const RwV3d* pvTarget);
// A throw that bounces once, short of the target, when a direct one cannot reach.
void FieldingSolveBounceThrow(const RwV3d* pvTarget, const RwV3d* pvFrom);
// How high and wide the throw arrives and how the keeper or bowler takes it.
void FieldingChooseThrowArrival(void);
// The fielder who backs up the throw's target, 12 m beyond it.
void FieldingPlanBackUp(void);
// Each frame before the take: the ball drawn towards a height that can be caught.
void FieldingGuideBallHeight(void);
// A deflected ball spins about the axis across its travel.
void FieldingSetBallRollSpin(void);
// After a close catch the ball goes to the throw end's player; an unfielded ball leaves the
// bowler's hand.
void FieldingHandOverHeldBall(void);
void FieldingLerpPoint(RwV3d* pvOut, const RwV3d* pvA, const RwV3d* pvB, float t);
void FieldingGetThrowTarget(RwV3d* pvOut);
// The human fielder's throw aim point and the value beside it.
void FieldingGetThrowAimPoint(RwV3d* pvOut);
float FieldingGetThrowAimValue(void);
void FieldingSetThrowAim(const RwV3d* pvPoint, float fValue);

// ---------------------------------------------------------------------------------------
// Run permission and the batsmen's safety (runs.cpp). The stumps have been broken with a
// judgement made this ball; the crowd's running sound (-1, -4 once raised); a run-out given.
extern int g_bStumpsHit;
extern int g_iRunSoundGuard;
extern int g_bRunOutGiven;
// Sets the third-umpire flag when the batsman in that slot (0 or 1) is a close call.
void FieldingJudgeRunOutCloseness(int iSlot);

// ---------------------------------------------------------------------------------------
// The ball's predicted path (predict.cpp). A path sample is a ball sample: the time, the
// position (metres, y the height) and the velocity.
using S_PathSample = S_BallSample;
constexpr int kPathSamples = 930;   // 18.6 s at 50 a second
// The path the live ball follows: sample j holds the ball (j + 1) x 0.02 s after the
// prediction began and carries the time j x 0.02; the extra slot takes the terminator.
extern S_PathSample g_aBallPath[kPathSamples + 1];
// The same path re-timed to the frame the prediction ended in, the samples already flown
// dropped: sample i is where the ball will be about (i + 2) x 0.02 s later. Times and
// positions only.
extern S_PathSample g_aFieldPath[kPathSamples];
// Frame time passed since the first chunk; the prediction step (1 to 11).
extern float g_rPathAge;
extern int g_iPathStep;
// One chunk a frame on frames 1 to 10 of the field stage; the live ball follows the path
// from the first, and the field view is built with the last.
void FieldingPredictBallPath(void);
// Zeroes both prediction buffers; copies the live ball for the prediction and starts over.
void FieldingPredictionClear(void);
void FieldingPredictionCopyBall(void);

// ---------------------------------------------------------------------------------------
// Reach, running directions and headings (reach.cpp); the chase (chase.cpp).
// Set only around the test that lets a fielder stretch and dive.
extern int g_bExtendedReach;
// Metres a player covers in that many 0.04 s steps for a ball at that height; -1 out of
// reach (too soon or too high), whatever the time.
float FieldingReachDistance(int iSteps, float fHeight, int iSlot);
// 1 when the player (position in metres) reaches the sample in the time given.
int FieldingCanReach(int iSlot, const S_PathSample* psSample, float fTime, const RwV3d* pvFielder);
// The running-direction code of a turn (radians, positive to the left): logged and stored
// in iRunDirection; the silent one stores it only for the chaser's slot.
int FieldingSetRunDirection(float fTurn);
int FieldingClassifyRunDirection(int iSlot, const RwV3d* pvPoint, float fTurn);
// Heading (radians) from the player to the point: atan2(dz, -dx).
float FieldingAngleToPoint(int iSlot, const RwV3d* pvPoint);
// The heading from a to b in degrees, and the turn from a->b onto b->c, both wrapped.
float FieldingHeadingDegrees(const RwV3d* pvFrom, const RwV3d* pvTo);
float FieldingTurnAngle(const RwV3d* pvA, const RwV3d* pvB, const RwV3d* pvC);
// The angle to queue with so that the slot's next queued item starts at that heading
// (degrees). Queued angles are turns from the item before; the first item of a blended-in
// controller turns from the item the player plays now; only a fresh controller's first item
// takes the heading itself.
float FieldingQueueAngleFor(S_GameEngine* psEngine, int iSlot, float fHeading);
// 0 for the sure takes and a ball slower than 7 m/s; else 1.
int FieldingIsFumbleable(void);
// The entry with the smallest distance (the first on ties; 0 when none is below 100,000).
int FieldingNearestCandidate(const S_ChaseCandidateList* psList);
// The chase, once per ball: finds the chaser, the intercept and a boundary, sends the
// covering fielders and commits the chaser.
void FieldingPlanChase(S_GameEngine* psEngine, S_ChaseCandidateList* psList);
// Commits the chaser: animations, the take's outcome, their speed and the move to the ball.
void FieldingChooseChaser(int iSlot, float fDistance, int iSample, int iFrames, const RwV3d* pvChaserPos);
