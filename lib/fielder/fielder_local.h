// Inside the fielding module: the clocks and flags its files share, and the steps the
// driver calls in the module's other files. Not for other modules.
#pragma once

#include <cstdint>

#include "lib/fielder/fielder.h"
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

// Helpers of the driver's file the other files use.
RwV3d FieldingPlayerPosMetres(int iSlot);
S_Fielder* FieldingFielderOfSlot(int iSlot);

// ---------------------------------------------------------------------------------------
// The steps of the rest of fielding the driver calls. Until they are built they live in
// fielder_pending.cpp and do the least that keeps the ball going.
void FieldSettingInitForMatch(void);
void FieldingLoadFieldSetting(void);
void PlayerCtrlInit(void);
void KeeperTakeSetState(int iState);
int KeeperTakeGetState(void);
int BallIsStruckOrLive(void);
int SlipCatchIsPending(void);
int CloseInTakeIsActive(void);
// The slot of the slip catcher and of the close-in catcher, 0 none.
int SlipGetCatcher(void);
int CloseInGetCatcher(void);
void PlayerCtrlSlotRefresh(void);
void PlayerCtrlSlotUpdateAll(void);
void FieldingMoveKeeperToStumps(void);
void FieldingStandUpFielders(void);
void FieldingKeeperReactToBowl(void);
void FieldingKeeperStumping(void);
void FieldingCountBatsmenAtEnds(void);
void FieldingSendFielderTo(int iSlot, RwV3d* pvPoint, int iSample);
void FieldingSlipCheck(void);
void FieldingSlipsBackUp(void);
void FieldingScoreBall(void);
void FieldingCheckEndBall(void);
void FieldingStumpEndRunOut(int iSlot);
void FieldingManualUpdate(void);
void FieldingThrowAndCatch(float fSeconds);
void FieldingPredictBallPath(void);
// Zeroes both prediction buffers; copies the live ball for the prediction.
void FieldingPredictionClear(void);
void FieldingPredictionCopyBall(void);
void FieldingPlanChase(S_GameEngine* psEngine, S_ChaseCandidateList* psList);
float FieldingHeadingDegrees(const RwV3d* pvFrom, const RwV3d* pvTo);
float FieldingTurnAngle(const RwV3d* pvA, const RwV3d* pvB, const RwV3d* pvC);
