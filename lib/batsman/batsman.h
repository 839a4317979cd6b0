// Batting: the two in-play batsman records and their per-frame driver, the end each
// batsman belongs to and whether he is in his ground, the constant shot table with its
// legality rules and choosers, and the batting configuration read at every match start:
// the difficulty and one-day tuning records, the field-physics rows and the 83 shot files,
// all read with this module's own token reader.
//
// State: the two S_Batsman records live in the game record (theGame()->asBatsmen); the
// tuning tables, shot-file records and the shot table are module statics reached through
// the functions below. Everything runs on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/src/plcore/plcore.h"
#include "lib/match/ballflow/ballflow.h"  // S_BatsmanCapsule, shared with the ball flow

struct CRICKETMATCH;
struct CRICKETPLAYER;
struct S_BallSample;
struct S_Game;
struct S_GameEngine;

// =======================================================================================
// Configuration reader: the token reader shared by the tuning files and the shot files
// =======================================================================================

// A whole file held in memory. Not zero-terminated.
struct S_CfgFile {
    uint32_t uSize;    // bytes of the file
    uint8_t* pData;    // NULL when nothing is open
};

// Kinds CfgNextToken returns.
enum E_CfgToken : int {
    CFG_TOKEN_INTEGER = 0,    // only 0-9 and '-' ("-" alone included)
    CFG_TOKEN_REAL = 1,       // only 0-9, '-' and '.', with at least one '.'
    CFG_TOKEN_WORD = 2,       // anything else
    CFG_TOKEN_SEMICOLON = 3,  // a lone ';'
    CFG_TOKEN_END = 999       // no more data; the token is empty
};

// The token buffer every caller hands CfgNextToken: 63 characters and the terminator.
// A longer token is cut to 63 characters; the rest of it is skipped (and still decides
// the token's kind).
constexpr uint32_t kCfgTokenBytes = 64;

// Loads the pack member at pszPath whole. 0, or -1 when it cannot be opened or read (the
// record is then empty). The buffer comes from the engine's memory interface when the
// engine runs, else from the C heap; CfgFileClose gives it back the same way.
int CfgFileOpen(S_CfgFile* psFile, const char* pszPath);
// Frees the buffer and empties the record. 0, or -1 when nothing was open.
int CfgFileClose(S_CfgFile* psFile);
// Reads the next token of pData[0 .. uSize) from *puPos into pszToken (kCfgTokenBytes
// bytes) and returns its E_CfgToken kind. *pbCut, when given, becomes 1 when the token
// was longer than the buffer and was cut, else 0.
int CfgNextToken(char* pszToken, uint64_t uSize, const uint8_t* pData, uint64_t* puPos,
                 int* pbCut = NULL);

// =======================================================================================
// Tuning records
// =======================================================================================

constexpr int kOneDayRunRates = 7;
constexpr int kOneDayRows = 42;
constexpr int kOneDayConfigs = 4;      // oneday10, oneday20, oneday45, oneday50
constexpr int kDifficultyConfigs = 6;  // l_easy, l_normal, l_hard, u_easy, u_normal, u_hard
constexpr int kDifficultyKeys = 62;
constexpr int kFieldPhysicsRows = 5;   // one per pitch condition

// One entry of the computer's limited-overs stroke probabilities.
struct S_OneDayRow {
    float fDef;
    float fMod;
    float fAgg;
    float fSix;
};

struct S_OneDayConfig {
    int32_t aiRunRate[kOneDayRunRates];  // one per innings phase, in RunRate order
    S_OneDayRow asRows[kOneDayRows];      // one per Six value, in file order
};
static_assert(sizeof(S_OneDayConfig) == 700, "one-day records are 700 bytes");

// One float per key of the difficulty files, in key order (the slot number of each key is
// its position here).
struct S_DifficultyConfig {
    float fDiffLevel, fScoreBias, fStrokeDiffLevel, fBallsFacedLevel, fBatOrderLevel;
    float fBatRandomLevel, fBatEdgeDifficulty, fBatEdgeStroke, fBatEdgeAverage, fBatEdgeOrder;
    float fBatEdgeBias;
    float fBatWindowCentre;     // metres along the pitch: the ideal trigger point
    float fBatWindowSize;       // metres: the whole timing window
    float fBatWindowIdealSize;  // metres: the ideal part of it
    float fMaxPosAdjust;        // metres of sideways footwork a human stroke may take
    float fMaxTrajAdjust;       // metres the ball's height may be bent to meet a human bat
    float fCpuBallStump, fCpuBallBatsman, fCpuBallLength, fCpuContactVert, fCpuContactHorz;
    float fCpuRandom, fCpuBatsmanType, fCpuDifficulty;
    float fCpuBatsmanType2;     // the bat capsule radius, metres
    float fCpuBallsFaced, fCpuTacticsDefend, fCpuBattingMatchType, fCpuRequest, fCpuReward;
    float fTargetSizeMin, fTargetSizeMax;
    float fFast, fNormal, fSlow, fSwingQuick, fSwingNormal;
    float fLegSpinFlipper, fLegSpinSpeed, fLegSpinDamp, fLegSpinGreen, fLegSpinNormal;
    float fLegSpinHard, fLegSpinDusty;
    float fOffSpinArm, fOffSpinSpeed, fOffSpinDamp, fOffSpinGreen, fOffSpinNormal;
    float fOffSpinHard, fOffSpinDusty;
    float fBallSeamDamp, fBallSeamGreen, fBallSeamNormal, fBallSeamHard, fBallSeamDusty;
    float fBallSwingSunny, fBallSwingCloudy, fBallSwingOvercast, fBallSwingGrey;
    float fBallSwingNightD, fBallSwingNightL;
};
static_assert(sizeof(S_DifficultyConfig) == 248, "difficulty records are 248 bytes");

// What the ground does to a struck ball, one row per pitch condition.
struct S_FieldPhysics {
    float fVelToSpin;
    float fSpinToVel;
    float fHardness;
    float fVelocityReduce;
    float fSpinReduce;
    float fHorizontalBounceMin;
};

// Keyword lookups: the key's code (for the difficulty files its slot 0..61), or -1.
int DifficultyKeyword(const char* pszToken);
int FieldPhysicsKeyword(const char* pszToken);
int OneDayKeyword(const char* pszToken);

// Parsers. They never fail: unknown words, stray numbers and values of the wrong kind are
// skipped (logged with pszSource, the file's name, when given). Each returns 0.
int OneDayConfigParse(const S_CfgFile* psFile, S_OneDayConfig* psRecord,
                      const char* pszSource = NULL);
int DifficultyConfigParse(const S_CfgFile* psFile, S_DifficultyConfig* psRecord,
                          const char* pszSource = NULL);
int FieldPhysicsParse(const S_CfgFile* psFile, S_FieldPhysics* pasRows,
                      const char* pszSource = NULL);

// The field-physics table (kFieldPhysicsRows rows).
S_FieldPhysics* BallGetFieldPhysics(void);

// =======================================================================================
// Shot files
// =======================================================================================

constexpr int kSafFileCount = 83;
constexpr int kSafNone = 84;        // shot-table value: the stroke has no file
constexpr int kSafKeyFrames = 5;
constexpr int kSafBatPad = 0;       // the bat-and-pad flight
enum : int { SAF_BLOCK_NORMAL = 0, SAF_BLOCK_6HIT = 1, SAF_BLOCKS = 2 };
enum : int32_t { SAF_TYPE_DEFENSIVE = 0, SAF_TYPE_MODERATE = 1, SAF_TYPE_AGGRESSIVE = 2 };

// One launch key frame. Angles in degrees; power in metres per second.
struct S_SafKeyFrame {
    int32_t iFrame;         // animation frame + 1; 0 when the key frame was never written
    float fElevation;       // +90 straight up, 0 level, -90 straight down
    float fDirection;       // 0 straight back past the bowler, negative to the off side
    float fDirectionArea;   // spread of the direction
    float fPower;
    float fPowerArea;
};

struct S_SafShot {
    int32_t iType;          // SAF_TYPE_...
    int32_t iEdgeModifier;
    int32_t iEdgeModifier6;
    float fDifficulty;
    float fDifficulty6;
    float fDifficulty3;
    float fReward;
    float fReward6;
    float fReward3;
    float fEdgeProb;
    float fEdgeProb6;
    float fEdgeProb3;
    int32_t iBowlerTypes;   // bit 1 pace, 2 wrist spin, 4 finger spin, 8 swing
    int32_t iBallStumps;    // line against the stumps it suits; 3 any
    int32_t iBallBatsman;   // line against the batsman it suits; 3 any
    int32_t iBallLength;    // length band it suits; 3 any, 4 good or full, 5 short or good
    S_SafKeyFrame asKey[SAF_BLOCKS][kSafKeyFrames];  // [SAF_BLOCK_NORMAL], [SAF_BLOCK_6HIT]
};

int SafKeyword(const char* pszToken);
int SafParse(const S_CfgFile* psFile, S_SafShot* psShot, const char* pszSource = NULL);

// =======================================================================================
// Batting configuration: the tables filled at every match start, and the selectors
// =======================================================================================

int BatsmanLoadDifficultyConfig(S_DifficultyConfig* psRecord, const char* pszPath);
int BatsmanLoadOneDayConfig(S_OneDayConfig* psRecord, const char* pszPath);
int BatsmanLoadFieldPhysicsConfig(S_FieldPhysics* pasRows, const char* pszPath);
int BatsmanLoadSafFile(S_SafShot* psShot, const char* pszPath);
// Loads the 83 shot files from the data root's "Saf" folder; the last file's result.
int BatsmanLoadSafFiles(void);

// The tables (index ranges as the constants above).
S_DifficultyConfig* BatsmanGetDifficultyConfig(int iIndex);
S_OneDayConfig* BatsmanGetOneDayConfig(int iIndex);
S_SafShot* BatsmanGetSafShot(int iIndex);
// The shot file's name as it is written in the "Saf" folder (without ".saf"); NULL
// outside 0..82.
const char* BatsmanGetSafName(int iIndex);

// Which record the current match uses: 0..2 limited overs, 3..5 unlimited, by difficulty.
int BatsmanGetDifficultyIndex(void);
// 0 for 10 overs, 1 for 20, 2 for 45, 3 for anything else.
int BatsmanGetOneDayConfigIndex(void);
// The same rules on given values (difficulty level, overs limit; -1 unlimited).
int BatsmanDifficultyIndexFor(int iOversLimit, int iDifficulty);
int BatsmanOneDayIndexFor(int iOversLimit);
// The current difficulty record.
S_DifficultyConfig* BatsmanCurrentDifficulty(void);
// How far the ball's height may be bent to meet the bat (metres).
float BatsmanGetTrajectoryLimit(void);
float BatsmanSafPowerScale(void);

// =======================================================================================
// The shot table
// =======================================================================================

constexpr int kShotTableRows = 69;

enum : uint32_t {
    SHOT_FLAG_NO_DIRECTION = 0x1,
    SHOT_FLAG_DIR_0 = 0x2,      // stick sectors, in stick degrees after mirroring
    SHOT_FLAG_DIR_M45 = 0x4,
    SHOT_FLAG_DIR_M90 = 0x8,
    SHOT_FLAG_DIR_M135 = 0x10,
    SHOT_FLAG_DIR_180 = 0x20,
    SHOT_FLAG_DIR_135 = 0x40,
    SHOT_FLAG_DIR_90 = 0x80,
    SHOT_FLAG_DIR_45 = 0x100,
    SHOT_FLAG_TRIANGLE = 0x200,
    SHOT_FLAG_X = 0x400,
    SHOT_FLAG_CIRCLE = 0x800,   // a stroke down the pitch
    SHOT_FLAG_LEAVE = 0x1000,
    SHOT_FLAG_GROUND = 0x2000,
    SHOT_FLAG_AIR = 0x4000,
    SHOT_FLAG_FAST = 0x8000,     // style class 5
    SHOT_FLAG_MEDIUM = 0x10000,  // style class 1
    SHOT_FLAG_SWING = 0x20000,   // style class 4
    SHOT_FLAG_SPIN = 0x40000,    // style classes 2 and 3
    SHOT_MASK_DIRECTIONS = 0x1ff,
    SHOT_MASK_KEYS = 0xe00,
    SHOT_MASK_LOFT = 0x6000,
    SHOT_MASK_BOWLING = 0x78000,
};

// Rows other code names.
enum : int {
    SHOT_ROW_DEFAULT_FULL = 35,   // ANIM_SHOT19, the default stroke to a good or full ball
    SHOT_ROW_SHOT24 = 40,         // first of the ANIM_SHOT24 rows
    SHOT_ROW_DEFAULT_SHORT = 41,  // ANIM_SHOT22, the default stroke to a short ball
    SHOT_ROW_LEAVE02 = 64,        // the leave taken when no other leave fits
};

typedef int (*BatsmanShotLegalFn)(void);

struct S_BatsmanShot {
    uint32_t uClass;       // one bit per family of strokes
    int16_t iAnim;         // stroke animation number
    int16_t iSaf;          // shot file index, kSafNone for none
    int16_t iEdgeSaf;      // shot file when edged, kSafNone for none
    uint8_t cType;         // stroke type for the commentary, 1..24
    uint8_t cFacing;       // degrees added to the heading when the stroke starts
    uint32_t uFlags;       // SHOT_FLAG_...
    BatsmanShotLegalFn pfnLegal;  // NULL: always legal
};

// The bowling bit of a bowler's style class (0 for an unknown class).
uint32_t BatsmanShotBowlingBit(int iStyleClass);

uint32_t BatsmanShotGetClass(const S_BatsmanShot* psShot);
int BatsmanShotIsClass4(const S_BatsmanShot* psShot);
int BatsmanShotIsClass8(const S_BatsmanShot* psShot);
int BatsmanShotIsClass256(const S_BatsmanShot* psShot);
int BatsmanShotIsClass1024(const S_BatsmanShot* psShot);
int BatsmanShotGetType(const S_BatsmanShot* psShot);
int BatsmanShotGetFacing(const S_BatsmanShot* psShot);
int16_t BatsmanShotGetAnim(const S_BatsmanShot* psShot);
int16_t BatsmanShotGetSafIndex(const S_BatsmanShot* psShot);
int16_t BatsmanShotGetEdgeSaf(const S_BatsmanShot* psShot);
int BatsmanShotHasFlags(const S_BatsmanShot* psShot, uint32_t uMask);
int BatsmanShotIsGround(const S_BatsmanShot* psShot);
int BatsmanShotIsLofted(const S_BatsmanShot* psShot);
int BatsmanShotIsLeave(const S_BatsmanShot* psShot);
int BatsmanShotIsAdvance(const S_BatsmanShot* psShot);
// The row's shot-file record; NULL for a row without one.
S_SafShot* BatsmanShotGetSaf(const S_BatsmanShot* psShot);
int BatsmanShotIsPlainSaf(const S_BatsmanShot* psShot);
// The animation's file name ("shot01.anm"), cut to fit uSize bytes. 1, or 0 for a null row.
int BatsmanShotGetName(const S_BatsmanShot* psShot, char* pszBuffer, size_t uSize);
// Row iIndex, NULL outside 0..68.
const S_BatsmanShot* BatsmanShotGetRow(int iIndex);
const S_BatsmanShot* BatsmanShotFindByAnim(int iAnim);
// The row's index in the table, -1 for anything else.
int BatsmanShotRowIndex(const S_BatsmanShot* psShot);

// Fills apList (room for kShotTableRows) with every row legal for the mask, in table
// order; returns the count.
int BatsmanShotListLegal(const S_BatsmanShot** apList, uint32_t uMask);
void BatsmanShotShuffle(const S_BatsmanShot** apList, int iCount);
const S_BatsmanShot* BatsmanShotDefault(void);
const S_BatsmanShot* BatsmanShotRandomLeave(void);
const S_BatsmanShot* BatsmanShotRandomOfClass(uint32_t uClass, uint32_t uMask);
// True when a uniform draw in [0, 1) is below p.
int RandomChance(float p);

// =======================================================================================
// The batsman record
// =======================================================================================

enum : int32_t { BATSMAN_ROLE_STRIKER = 0, BATSMAN_ROLE_NONSTRIKER = 1 };

// iState values. The striker runs 0..16, the non-striker 50..55 (there is no 53).
enum : int32_t {
    BATSMAN_STATE_RESET = 0,
    BATSMAN_STATE_STANCE = 1,
    BATSMAN_STATE_SETTLING = 2,
    BATSMAN_STATE_IN_STANCE = 3,
    BATSMAN_STATE_READY = 4,
    BATSMAN_STATE_CHOSEN_EARLY = 5,
    BATSMAN_STATE_SWINGING = 6,
    BATSMAN_STATE_HIT = 10,
    BATSMAN_STATE_BODY_HIT = 12,
    BATSMAN_STATE_PASSED = 14,
    BATSMAN_STATE_FINISHED = 15,
    BATSMAN_STATE_RUNNING = 16,
    NONSTRIKER_STATE_RESET = 50,
    NONSTRIKER_STATE_AT_END = 51,
    NONSTRIKER_STATE_BACKING_UP = 52,
    NONSTRIKER_STATE_BACKED_UP = 54,
    NONSTRIKER_STATE_RUNNING = 55,
};

// Ends: 1 is the +z end, 2 the -z end; cGround 3 means at neither.
enum : uint8_t { BATSMAN_END_PLUS_Z = 1, BATSMAN_END_MINUS_Z = 2, BATSMAN_END_NEITHER = 3 };

constexpr int kBatsmanCapsules = 16;
constexpr int kCapsuleLiveBat = 0;
constexpr int kCapsulePredictedBat = 15;
constexpr uint32_t kBatsmanMirror = 0x800;   // animation flag: play mirrored
constexpr uint32_t kPlayerTypeLeftHanded = 0x100;  // bit 8 of the player's type word
constexpr int kTimingNone = 7;

// The stroke plan: how the stroke animation is fitted to the predicted ball.
struct S_StrokePlan {
    float fSpeed;          // animation speed factor 0.2..15
    float fFootworkX;      // metres sideways
    float fOffsetY;        // metres up or down
    int32_t iReserved;     // 0
    float fTimeToContact;  // seconds, at least 0.01
    float fClockA;         // two times on the batsman's clock
    float fClockB;
    int32_t bValid;
};

struct S_Batsman {
    int32_t iRole;            // BATSMAN_ROLE_...; written only by BatsmanDeliveryInit
    int32_t iState;
    int32_t iPlayerSlot;      // scene player slot: 0 striker, 1 non-striker
    float fStateTime;         // seconds since the delivery began
    CRICKETPLAYER* pPlayer;
    RwV3d vBatSweetSpot;      // 0.8 of the way along the live bat
    RwV3d vContactPoint;      // the sweet spot at the stroke's contact frame
    int32_t iSafIndex;
    uint32_t bLofted;
    uint32_t iMirror;         // 0 or kBatsmanMirror
    S_BatsmanCapsule aCapsules[kBatsmanCapsules];
    uint32_t bShuffleOff;
    uint32_t bShuffleOn;
    float fStickPower;        // 0..1
    float fStickAngle;        // degrees
    float fStickFine;         // -1..1 inside the chosen sector
    const S_BatsmanShot* pShot;
    S_SafShot* pSafShot;
    S_SafKeyFrame* pSafKey;
    float fBallLift;          // metres still to add to the ball's height
    uint32_t bContactFramePassed;
    uint32_t bBallAtHead;
    uint32_t bBallAtBody;
    float fCreaseX;           // ball's x and height at the batting crease line
    float fCreaseY;
    float fStumpsX;           // ball's x at the line of the stumps
    int32_t iTiming;          // 0..6, kTimingNone after the reset
    int32_t iCpuTiming;       // 1..6
    float fReadyBallZ;
    uint8_t cEnd;             // BATSMAN_END_PLUS_Z or BATSMAN_END_MINUS_Z
    uint8_t cGround;          // 1, 2 or BATSMAN_END_NEITHER
    uint8_t cGroundPrev;
    uint8_t cLeftEnd;
    uint32_t bTurned;
    uint32_t bLeaveRequested;
    float fOutOfGroundTime;
    uint32_t bCpuChargeGround;
    uint32_t bCpuChargeAir;
    S_Batsman* pPartner;
    uint32_t bEdge;
    uint32_t bMiss;
    uint32_t bBatPad;
    uint32_t bEdgeApplied;
    uint32_t bBatPadApplied;
    uint32_t bBatHit;         // the stroke met the ball and launched it this delivery
    S_StrokePlan sStrokePlan;
    int32_t iCpuIntent;       // 0 defend, 1 normal, 2 attack
    float fCpuAggression;
    uint32_t bHitAnimPlayed;
    int32_t iInjury;
    int32_t iBodyHitSteps;
};

// Per-delivery reset of both records (striker first). Returns 0.
int BatsmanDeliveryInit(S_Game* psGame, S_Batsman* psStriker, S_Batsman* psNonStriker);
// Per-frame driver of one record. Returns 0.
int BatsmanUpdate(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman);
// Which end each batsman is grounded at, and which end each belongs to.
void BatsmanUpdateEnds(S_Batsman* psFirst, S_Batsman* psSecond);
int BatsmanIsInGround(const S_Batsman* psBatsman, int iEnd);
int BatsmanJustArrived(const S_Batsman* psBatsman, int iEnd);
int BatsmanJustLeft(const S_Batsman* psBatsman, int iEnd);
int BatsmanReachedFarEnd(const S_Batsman* psBatsman);
S_Batsman* BatsmanGetStriker(void);
S_Batsman* BatsmanGetNonStriker(void);
void BatsmanSyncStrikerAndBowler(void);
int BatsmanIsAwaitingDelivery(void);
int BatsmanIsReadyToRun(const S_Batsman* psBatsman);
void BatsmanSetRunning(S_Batsman* psBatsman);
int BatsmanIsRunningOrReady(const S_Batsman* psBatsman);
void BatsmanAssignControllers(void);
void BatsmanSetBatRadius(S_Batsman* psBatsman, float fRadius);

// Line and length of the current ball.
// 0 short, 1 good length, 2 full, from the aimed pitching point.
int BatsmanGetBallLengthBand(void);
// Batsman class: 0 away from him on the off side, 1 down his leg side, 2 at him. Stumps
// class: 0 leg side, 1 outside off, 2 on the stumps. fX is the ball's x at the stumps.
void BatsmanClassifyLine(const S_Batsman* psStriker, int* piBatsmanClass, int* piStumpsClass,
                         float fX);

// ---------------------------------------------------------------------------------------
// Stroke play and movement (movement.cpp, stroke.cpp, cpushot.cpp). The per-frame driver
// and the reset call these.

void BatsmanMeasureReach(void);
void BatsmanGetBonePosition(RwV3d* pvOut, const S_Batsman* psBatsman, int iBone);
void BatsmanGetBat1End(RwV3d* pvOut);
void BatsmanGetBat2End(RwV3d* pvOut);
void BatsmanPlaceStriker(S_GameEngine* psEngine, S_Batsman* psBatsman);
void BatsmanPlaceNonStriker(S_GameEngine* psEngine, S_Batsman* psBatsman);
void BatsmanNonStrikerUpdate(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman);
void BatsmanSwingControl(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman);
void BatsmanCpuPlanDelivery(S_Batsman* psStriker);
// Starts a stroke or reaction animation; a follow-up above 0 is queued after it, -99
// queues no return to the stance.
void BatsmanPlayStroke(S_Batsman* psBatsman, int iAnim, int iFollowUp);

// =======================================================================================
// Prediction and timing
// =======================================================================================

// The shared prediction table: samples 0..124 every 0.02 s from 0, sample 125 a time of -1.
constexpr int kPredictSamples = 126;
constexpr float kPredictStepS = 0.02f;
constexpr int kTimingWindows = 7;
constexpr float kTimingGaugeUnits = 384.0f;

// Timing classes of a stroke.
enum : int32_t {
    TIMING_FAR_TOO_EARLY = 0,
    TIMING_LATE = 1,
    TIMING_SLIGHTLY_LATE = 2,
    TIMING_IDEAL = 3,
    TIMING_SLIGHTLY_EARLY = 4,
    TIMING_EARLY = 5,
    TIMING_FAR_TOO_LATE = 6,
    TIMING_NONE = 7,
};

// One timing window: the class of a ball whose z lies in [fLow, fHigh), metres.
struct S_TimingWindow {
    int32_t iClass;
    float fLow;
    float fHigh;
};

// The table the umpire's checks read too; rewritten at each prediction.
S_BallSample* BatsmanGetPredictionTable(void);
// Predicts the live ball into the table. The time of the pitch, or -1 when the ball does
// not pitch within the table; pvPitch (when given) gets the sample just before the pitch.
float BatsmanPredictBall(RwV3d* pvPitch);
// The striker's crease values (and the head and body warnings of a fast ball) from the
// table, for a pitch at fPitchTime.
void BatsmanAnalysePrediction(float fPitchTime);
// Seconds between the pitch and the crease line of the last prediction.
float BatsmanGetBounceToCrease(void);

void BatsmanBuildTimingWindows(const S_DifficultyConfig* psDifficulty, int bAdvance,
                               float fFactor);
// The window table as built for the current playing direction.
const S_TimingWindow* BatsmanGetTimingWindows(void);
// The class of a ball at fZ; TIMING_IDEAL when no window holds it.
int BatsmanTimingClass(float fZ);
// The timing of a stroke down the pitch from the bowler's run-up clock (seconds left).
int BatsmanAdvanceTiming(float fRunUpClock, float fZ);
// The overlay's timing gauge 0..1.
float BatsmanGetTimingGauge(const S_Batsman* psStriker);

// =======================================================================================
// Bat and body collisions
// =======================================================================================

// Capsule ids, as the hit tests answer them.
enum : int32_t {
    CAPSULE_ID_LIVE_BAT = 1,
    CAPSULE_ID_PREDICTED_BAT = 2,
    CAPSULE_ID_UPPER_ARM_2 = 3,
    CAPSULE_ID_FOREARM_2 = 4,
    CAPSULE_ID_UPPER_LEG_2 = 5,
    CAPSULE_ID_LOWER_LEG_2 = 6,
    CAPSULE_ID_HAND_2 = 7,
    CAPSULE_ID_FOOT_2 = 8,
    CAPSULE_ID_TRUNK = 9,
    CAPSULE_ID_HEAD = 10,
    CAPSULE_ID_UPPER_ARM_1 = 11,
    CAPSULE_ID_UPPER_LEG_1 = 12,
    CAPSULE_ID_FOREARM_1 = 13,
    CAPSULE_ID_LOWER_LEG_1 = 14,
    CAPSULE_ID_HAND_1 = 15,
    CAPSULE_ID_FOOT_1 = 16,
};

// The live bat's capsule (and the sweet spot) from the bat of scene slot 0.
void BatsmanUpdateBatCapsule(S_Game* psGame, S_Batsman* psBatsman);
// The fourteen body capsules from the striker's bones. Returns 1.
int BatsmanBuildCapsules(S_Game* psGame, S_Batsman* psBatsman);
// The id of the capsule the ball hit in this frame (its hit flag set, the point and unit
// normal written), or 0.
int BatsmanTestCapsules(S_Batsman* psBatsman, RwV3d* pvPoint, RwV3d* pvNormal, void* pUser);
// The ball hit the striker somewhere other than the bat he is playing with.
void BatsmanBodyHit(S_Batsman* psBatsman, const RwV3d* pvPoint, const RwV3d* pvNormal,
                    int iCapsuleId, void* pUser);
// The velocity of a ball deflected off the body along the unit normal.
void BatsmanDeflectFromBody(RwV3d* pvOut, const RwV3d* pvNormal, int iSteps);
// Spin after a bat or body contact: rate uniform in [fLow, fHigh).
void BatsmanSpinAfterContact(const RwV3d* pvPoint, const RwV3d* pvNormal, void* pUnused,
                             float fLow, float fHigh, const RwV3d* pvVelocity);

// Capsule arithmetic shared with the ball flow and the umpire's stump test.
int CapsuleOverlapTest(const S_BatsmanCapsule* psA, const S_BatsmanCapsule* psB);
// The ray against the capsule's axis cylinder widened by kSweepExtraRadius: 1 with the hit
// point and the normal, 0 when it misses or runs along the axis.
constexpr float kSweepExtraRadius = 0.05f;
int CapsuleSweepIntersect(const S_BatsmanCapsule* psCapsule, const RwV3d* pvOrigin,
                          const RwV3d* pvDir, void* pUnused, RwV3d* pvNormal, RwV3d* pvPoint);
int CylinderRayIntersect(const RwV3d* pvOrigin, const RwV3d* pvUnitDir, const RwV3d* pvAxisPoint,
                         const RwV3d* pvUnitAxis, float fRadius, float* pfEntry, float* pfExit);

// =======================================================================================
// Stroke outcome model
// =======================================================================================

// Draws bEdge, bMiss and bBatPad for the striker's chosen stroke.
void BatsmanStrokeOutcomeDraw(S_Batsman* psStriker);
// The bowler's strength (higher is weaker) and the legal balls of the innings so far.
int BatsmanBowlerStrength(CRICKETMATCH* pMatch);
int BatsmanBallsInInnings(const CRICKETMATCH* pMatch);
float BatsmanEdgeChanceCpu(CRICKETMATCH* pMatch, const S_Batsman* psStriker, int iAllowance);
float BatsmanEdgeChanceHuman(CRICKETMATCH* pMatch, const S_Batsman* psStriker, int iAllowance);
float BatsmanMissChanceCpu(CRICKETMATCH* pMatch);
float BatsmanMissChanceHuman(CRICKETMATCH* pMatch, const S_Batsman* psStriker);
float BatsmanBatPadChance(CRICKETMATCH* pMatch, const S_Batsman* psStriker);

// =======================================================================================
// Confidence
// =======================================================================================

// Events raised during a ball, read once at its end.
enum : uint32_t {
    CONFIDENCE_EVENT_HEAD = 2,
    CONFIDENCE_EVENT_ARM = 4,
    CONFIDENCE_EVENT_EDGE = 8,
    CONFIDENCE_EVENT_IDEAL = 16,
    CONFIDENCE_EVENT_DEFENSIVE_OR_LEAVE = 32,
    CONFIDENCE_EVENT_STROKE = 64,
};

void BatsmanResetConfidence(CRICKETMATCH* pMatch);
void BatsmanConfidenceEvent(uint32_t uBits);
int BatsmanHasConfidenceEvent(uint32_t uBits);
// Percent 0..100, and the stored value over 63; 0 for no player.
int BatsmanGetConfidence(const CRICKETPLAYER* pPlayer);
float BatsmanGetConfidenceFraction(const CRICKETPLAYER* pPlayer);
void BatsmanAddConfidence(CRICKETPLAYER* pPlayer, int iDeltaPercent);
// End of ball: moves the player's confidence once from the events and the ball's outcome.
void BatsmanUpdateConfidence(CRICKETMATCH* pMatch, CRICKETPLAYER* pPlayer, int bHuman);

// =======================================================================================
// Running between the wickets
// =======================================================================================
// Batsman 1 is the striker (scene slot 0), batsman 2 the non-striker (slot 1). Positions
// along the pitch are engine units (the stumps at 1.1167); north is towards +z.

enum E_RbwState : int32_t {
    RBW_IN_GROUND = 0,        // in his ground, not running
    RBW_STOPPED = 1,          // stopped at a crease after turning; may set off again
    RBW_SETTING_OFF = 3,      // setting off from his ground
    RBW_RUNNING_NORTH = 4,
    RBW_RUNNING_SOUTH = 5,
    RBW_AT_CREASE = 6,        // completed a run: turning for the next or settling
    RBW_SETTING_OFF_AGAIN = 10  // setting off again from a standing turn
};

// The running state of both batsmen. Pairs are batsman 1 then batsman 2.
struct S_Rbw {
    int32_t aeState[2];               // E_RbwState
    int32_t iBatsmanScore;            // runs completed this ball, as last computed
    int32_t aiRunsCompleted[2];       // each batsman's arrivals at the far end
    int32_t abMayCall[2];
    int32_t abSentBack[2];
    int32_t bSplitControl;            // the two batting pads differ
    float fRunClock;                  // seconds since the reset
    float afTurnTime[2];              // run clock when he began turning at a crease
    int32_t abStop[2];                // completes the run he is on and stops
    int32_t abSetOffTurn[2];
    int32_t abTurning[2];
    int32_t abRunningAnim[2];         // his run cycles are queued
    int32_t abHuman[2];               // his pad is set
    int32_t bByeLatch;                // a bye has been decided for this ball
    int32_t abRunCyclesQueued[2];
    int32_t abStopHandled[2];
    int32_t abStartAnim[2];           // his set-off animations are queued
    int32_t abSendBackMark[2];
    int32_t bCpuRunDecided;
    int32_t aiRunsQueued[2];          // runs called and not yet started
    float fReturnTime;                // s: when the ball will be back at the stumps
    int32_t iCpuDecision;             // runs the computer batsmen go for, 0..8
    int32_t bCpuForced;
    int32_t abStandingAfterSendBack[2];
    int32_t abSentBackSucceeded[2];
    int32_t abRunOn[2];
    int32_t abReadyToRun[2];          // while in state 0: finished his stroke or backing-up
    int32_t bQueuedCall1;
    int32_t bQueuedStop1;
    int32_t abSplitQueuedCall[2];
    int32_t abSplitQueuedStop[2];
};

// The one running record (read by fielding, the overlay and tests).
S_Rbw* RbwGet(void);
int Rbw1GetState(void);
int Rbw2GetState(void);
// Only the E_RbwState values are taken; anything else stores 0 with a log line.
void Rbw1SetState(int iState);
void Rbw2SetState(int iState);
// Resets the record for a new ball.
void RbwInit(void);
// Puts the whole running state back as a new match starts it: the record, the crease
// offsets, the batsmen's stop and run-up bookkeeping and the hand fielder's best distance.
void RbwInitForMatch(void);
// Runs completed this ball (with split control the smaller of the two batsmen's counts).
int RbwGetScore(void);
int RbwIsRunCalled(void);
int RbwIsSplitControl(void);
// Runs the estimated return time allows (2 at a boundary); and those still to take.
int RbwRunsPossible(void);
int RbwRunsStillPossible(void);
// The runs a return time in seconds allows, 0..8.
int RbwRunsForReturnTime(float fSeconds);
// The computer batsmen's run decision; 1 when it rose this frame.
int RbwCpuDecideRun(void);
// A throw has gone astray: the computer batsmen take one more run.
void RbwForceCpuRun(void);
int RbwIsRunInProgress(void);
// The per-frame step.
void RbwUpdate(void);

// ---------------------------------------------------------------------------------------
// The batting debug settings, written and read back by the in-game debug menu. The batting
// code does not consult them.

constexpr int kBatsmanDebugNoMatch = 69;  // BatsmanDebugSetShot: no animation of that name

// The menu's list of choices: "normal shot", then "|" and each shot-table row's animation
// name without its extension, lower-cased. Stops at uSize bytes (terminator included);
// answers 0.
int BatsmanDebugShotList(char* pszOut, size_t uSize);
// "normal shot" (exact) clears the forced shot; otherwise the first row whose animation
// name, cut and lower-cased as in the list, equals the text is forced. 0, or 69 (and no
// forced shot) when no row matches.
int BatsmanDebugSetShot(const char* pszText);
const S_BatsmanShot* BatsmanDebugGetShot(void);
// "start", "early", "ideal", "late", "end" (exact) give 1 to 5; anything else 3.
void BatsmanDebugSetTiming(const char* pszWord);
int BatsmanDebugGetTiming(void);
void BatsmanDebugStyleDefault(void);
void BatsmanDebugStyleAggressive(void);
void BatsmanDebugStyleModerate(void);
void BatsmanDebugStyleDefensive(void);
int BatsmanDebugGetStyle(void);
void BatsmanDebugHitDefault(void);
void BatsmanDebugHitNormal(void);
void BatsmanDebugHitOther(void);
int BatsmanDebugIsNormalHit(void);
int BatsmanDebugIsOtherHit(void);
void BatsmanDebugSetReward(int32_t iReward);
int32_t BatsmanDebugGetReward(void);
