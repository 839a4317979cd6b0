// Private to the stroke play: helpers the stroke, control, computer-choice and movement
// files share (and the tests reach), and the services of other modules they call whose
// owners' headers do not carry them yet.
#pragma once

#include <cstdint>

#include "lib/batsman/batsman.h"

struct S_Pad;
struct S_AnimationControl;

// ---------------------------------------------------------------------------------------
// Units and animation flags.

constexpr float kSceneToMetres = 9.009f;
constexpr float kMetresToScene = 0.111f;
constexpr float kBatLengthScale = 0.7f;

enum : int {
    ANIMF_LOOP = 0x2,         // repeat
    ANIMF_FROM_GIVEN = 0x4,   // play from the given heading and position
    ANIMF_HOLD = 0x8,         // hold the last frame
    ANIMF_IN_PLACE = 0x1000,  // no root translation
};

// Stroke animation numbers the rules name are the scene's ANIM_ constants.

// The other batting animations by their file names (looked up in the scene's table).
enum E_BatAnim : int {
    BATANIM_STNCE01 = 0,
    BATANIM_STNCE01A,
    BATANIM_STNCE03,
    BATANIM_STNCE06,
    BATANIM_STNCE07,
    BATANIM_STNCE08,
    BATANIM_STNCE34L,
    BATANIM_STNCE34R,
    BATANIM_SHOT33,
    BATANIM_BMILL03,
    BATANIM_BMILL03A,
    BATANIM_BATNON02,
    BATANIM_BATNON03,
    BATANIM_BASIC04D,
    BATANIM_HIT01,
    BATANIM_HIT02,
    BATANIM_HIT03,
    BATANIM_COUNT
};
// The animation number of a batting animation; 0 when the scene has not loaded it.
int BatsmanAnim(int iWhich);
// Whether iAnim (above 0) is BatsmanAnim(iWhich).
bool BatsmanAnimIs(int iAnim, int iWhich);

// ---------------------------------------------------------------------------------------
// Movement and pose

// Where a batsman starts a delivery (metres) and his heading (degrees).
void BatsmanStartPosition(RwV3d* pvOut, float* pfHeading, const S_Batsman* psBatsman);
// The same from given facts (bLeftArm and bRoundTheWicket concern the bowler).
void BatsmanStartPositionFor(RwV3d* pvOut, float* pfHeading, int iRole, int bMirror,
                             int bLeftArm, int bRoundTheWicket, int iZDir);
void BatsmanSettle(S_Batsman* psBatsman);
void BatsmanReady(S_Batsman* psBatsman);
// Queues one of the idles; the animation queued (0 when none).
int BatsmanRandomIdle(S_Batsman* psBatsman);
int BatsmanShuffle(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman);
void BatsmanClampInCrease(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman);
int BatsmanShouldTurnBack(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman);
void BatsmanTurnBack(S_Batsman* psBatsman, S_GameEngine* psEngine, S_Game* psGame);
// The shuffle table: the new direction (0 stop, 1 on with ANIM_STNCE34R, 2 off with
// ANIM_STNCE34L, -1 carry on as now) from the current flags and the two directions held.
int BatsmanShuffleDecide(int bOn, int bOff, int bFirst, int bSecond);
// The crease clamp's x bounds (metres) for the hand and playing direction.
void BatsmanCreaseBounds(int bMirror, int iZDir, float* pfLow, float* pfHigh);
// Bat length of scene slot 0 or 1 in metres (0 before it was measured).
float BatsmanGetBatLength(int iSlot);
void BatsmanSetBatLength(int iSlot, float fMetres);

// ---------------------------------------------------------------------------------------
// Human control

// The direction bit and the fine position for a stick angle (degrees, wrapped).
uint32_t BatsmanStickSector(float fAngle, float* pfFine);
// The stick conversion. Returns the direction bit.
uint32_t BatsmanReadStick(S_Pad* pPad, S_Batsman* psStriker);
// The skill factor of the ideal timing window for a human stroke.
float BatsmanSkillFactor(const S_Batsman* psStriker, const S_BatsmanShot* psShot);
// The weakness rules after a stroke choice (bHuman picks the column).
void BatsmanApplyWeaknesses(S_Batsman* psStriker, int bHuman);
// The computer's misreading of the line at a prediction.
void BatsmanMisreadLine(S_Batsman* psStriker);
// The key-bit part of a shot-table mask from the face buttons (0 when none is new), with
// the pressed button in *puButton.
uint32_t BatsmanPadKeyBits(S_Pad* pPad, uint32_t* puButton);

// ---------------------------------------------------------------------------------------
// Computer choice

// The weights of the scoring after normalisation (index order: random, vert, horz,
// stump, bat, length, intent, reward).
struct S_ShotWeights {
    float afWeight[8];
};
void BatsmanShotWeights(const S_DifficultyConfig* psDifficulty, int bLimited,
                        S_ShotWeights* psOut);
// The fits of a shot file against the ball (0 or 1 each).
int BatsmanFitBatsman(const S_SafShot* psSaf, int iBatsmanClass);
int BatsmanFitStumps(const S_SafShot* psSaf, int iStumpsClass);
int BatsmanFitLength(const S_SafShot* psSaf, int iBand);
float BatsmanFitIntent(const S_SafShot* psSaf, int iLoft, int iIntent);
float BatsmanFitReward(const S_SafShot* psSaf, int iLoft, float fAggression,
                       float fCpuDifficulty);
// 100 when the shot file suits the style class, else 0.
int BatsmanFitBowler(const S_SafShot* psSaf, int iStyleClass);
int BatsmanShotScore(const S_BatsmanShot* psShot, S_Batsman* psStriker, float fPredictTime,
                     uint32_t uMask, int iLoft);
const S_BatsmanShot* BatsmanChooseShot(S_Batsman* psStriker, uint32_t* puLoft, uint32_t uMask,
                                       int* piScore, float* pfPredictTime);
const S_BatsmanShot* BatsmanCpuShortBallChoice(S_Batsman* psStriker);
int BatsmanCpuSituation(void);
float BatsmanCpuAggressionTest(S_Batsman* psStriker);
int BatsmanCpuIntentTest(S_Batsman* psStriker);
int BatsmanCpuAirTest(S_Batsman* psStriker);
int BatsmanAdjustPhase(int iPhase);
float BatsmanCpuAggressionOneDay(const S_OneDayConfig* psRecord, int iOverRuns);
int BatsmanCpuIntentOneDay(const S_OneDayConfig* psRecord, S_Batsman* psStriker);
int BatsmanCpuAirOneDay(const S_OneDayConfig* psRecord, S_Batsman* psStriker);
// How far to leg a computer batsman who misses a slog in a match of 10 or 20 overs has
// backed away (metres, across the pitch).
constexpr float kSlogMissLegStepM = 0.3f;
// A limited-overs computer batsman's lofted stroke timed ideally is now and then mistimed, and in
// a match of 10 or 20 overs now and then missed.
void BatsmanCpuSlogTiming(S_Batsman* psStriker);
// The batting side's innings phase 0..7 before and after the adjustment.
int BatsmanInningsPhase(void);
// The striker's runs over his expected average.
float BatsmanFormRatio(const S_Batsman* psStriker);
// The batsman category 0..2 from the player word.
int BatsmanCategory(const CRICKETPLAYER* pPlayer);
const S_BatsmanShot* BatsmanChooseShotFromInput(S_Batsman* psStriker, int* piScore,
                                                float* pfPredictTime);
uint32_t BatsmanDeliveryBits(void);
// The timing windows and class once a human stroke is chosen (skill factor, advance form).
void BatsmanHumanStrokeTiming(S_Batsman* psStriker);

// ---------------------------------------------------------------------------------------
// Stroke execution

const S_SafKeyFrame* BatsmanSelectKeyFrame(const S_SafShot* psShot, int iTiming, int iLoft);
float BatsmanClosestOnSegment(RwV3d* pvOut, const RwV3d* pvPoint, const RwV3d* pvStart,
                              const RwV3d* pvEnd);
// The velocity factor of a face contact at fraction f along the face.
float BatsmanFaceFactor(float f, int bHuman, int iOversLimit, int iDifficulty, int bAdvance);
void BatsmanShotVelocity(S_Batsman* psStriker, RwV3d* pvOut);
float BatsmanShotDirection(const S_Batsman* psStriker);
void BatsmanPredictContactPoint(S_Batsman* psStriker, const S_SafKeyFrame* psKey);
void BatsmanPlanStroke(S_Batsman* psStriker, const S_BatsmanShot* psShot,
                       const S_SafKeyFrame* psKey, S_StrokePlan* psPlan, float fPitchTime);
void BatsmanApplyPlan(S_Batsman* psStriker, S_StrokePlan* psPlan);
void BatsmanPredictBatAtContact(S_Batsman* psStriker, const S_SafKeyFrame* psKey,
                                const S_StrokePlan* psPlan);
void BatsmanBatContact(S_Batsman* psStriker, const RwV3d* pvHit, const RwV3d* pvNormal,
                       void* pUser);
// The bat lines of the current stroke: 0 face, 1 first edge, 2 second edge.
struct S_BatLine {
    RwV3d vStart;
    RwV3d vEnd;
};
const S_BatLine* BatsmanGetBatLines(void);
// The contact frame of the stroke (seconds of animation time).
float BatsmanContactFrameTime(const S_SafKeyFrame* psKey);
// The favourite bit of a stroke class (0 for none).
uint32_t BatsmanFavouriteBit(uint32_t uClass);
// The position limit of a computer batsman's footwork.
float BatsmanCpuPositionLimit(void);
// The speed the stroke animation now plays at.
float BatsmanGetStrokeSpeed(void);
