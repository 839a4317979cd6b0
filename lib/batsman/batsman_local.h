// Private to the batting module: the token reader the file parsers share, small helpers
// the tests reach, and the services of other modules that batting calls and whose owners
// have not declared them in their own headers yet (the declarations move there when they
// land; an identical declaration here does no harm in the meantime).
#pragma once

#include <cstdint>

#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"

struct S_Pad;

// ---------------------------------------------------------------------------------------
// Reading a configuration file token by token, with the problems it finds logged against
// the file's name (the first few of them, then a count).

constexpr int kCfgReportedProblems = 8;

struct S_CfgReader {
    const S_CfgFile* psFile;
    uint64_t uPos;
    char szToken[kCfgTokenBytes];
    int iType;                 // kind of szToken
    const char* pszSource;     // file name for the log, or NULL
    const char* pszFunction;   // parser name for the log
    int iProblems;
};

void CfgReaderInit(S_CfgReader* psReader, const S_CfgFile* psFile, const char* pszSource,
                   const char* pszFunction);
// Next token into szToken; returns (and keeps in iType) its kind.
int CfgReaderNext(S_CfgReader* psReader);
void CfgReaderProblem(S_CfgReader* psReader, const char* pszFormat, ...)
    __attribute__((format(printf, 2, 3)));
// Logs how many problems went unreported. Call once at the end of a parse.
void CfgReaderFinish(S_CfgReader* psReader);

// The C library's atoi and atof readings, kept in range: an integer beyond 32 bits is
// clamped, a real beyond the float range becomes the largest float of its sign.
int32_t CfgAtoi(const char* pszToken);
float CfgAtof(const char* pszToken);
// 16.16 fixed point to a float.
float CfgFixed(int32_t iValue);

// ---------------------------------------------------------------------------------------
// In-ground test on five given points (metres): any below 0.25 m and beyond the crease
// line of that end.
constexpr int kInGroundPoints = 5;
int BatsmanPointsInGround(const RwV3d* pvPoints, int iCount, int iEnd);

// A batsman's bones read many at a time: his pose made whole once, then each bone read from
// it as BatsmanGetBonePosition (metres) and PlayerGetBoneMatrix (the rotation, position 0)
// read it, the same bits. Without a skeleton to read every bone is read the one-by-one way.
struct S_BatsmanBones {
    const S_Batsman* psBatsman;
    const RwMatrix* pMatrices;   // NULL: bone by bone
    int iNodes;
};
S_BatsmanBones BatsmanBonesOf(const S_Batsman* psBatsman);
void BatsmanBonePosition(RwV3d* pvOut, const S_BatsmanBones& sBones, int iBone);
// pmOut is left as it is when there is no engine to read from.
void BatsmanBoneMatrix(RwMatrix* pmOut, const S_BatsmanBones& sBones, int iBone);

// The bounce-to-crease time of the current delivery (seconds), cleared at each delivery.
extern float g_fBatsmanBounceToCrease;

// The batting side plays with a controller.
int BatsmanBattingSideIsHuman(const S_Game* psGame);

// ---------------------------------------------------------------------------------------
// Services of other modules.

// Fielding and player control: the player cursors.
struct S_CursorSlot;
typedef void (*CursorCallback)(S_CursorSlot* psSlot);
void CursorAssign(int iPlayerSlot, S_Pad* pPad, CursorCallback pfnHeading,
                  CursorCallback pfnPosition, CursorCallback pfnScale);
void CursorRelease(S_Pad* pPad);
void CursorHeadingForBatsman(S_CursorSlot* psSlot);
void CursorFollowActorHeading(S_CursorSlot* psSlot);

// Competitions: the injury code meaning no injury.
int InjuryGetNone(void);

// Match scene: a player slot's root position in engine units.
RwV3d* engineGetPlayerPosition(S_GameEngine* psEngine, int iSlot);

// Player skeletons: a bone's matrix with its position cleared.
void PlayerGetBoneMatrix(RwMatrix* pmOut, S_GameEngine* psEngine, int iSlot, int iBone);

// Bowling (the delivery machine): hides the aiming marker, and keeps the batsman's memory of
// the two bowlers (the aim record's two history blocks) as he is set up for a delivery.
void BowlingMarkerHide(void);
void BatsmanBowlerMemoryUpdate(int32_t (*paiMemory)[kAimHistoryEntries]);

// ---------------------------------------------------------------------------------------
// Prediction, timing, collisions, outcome and confidence: the pieces the tests reach.

// A uniform draw in [0, 1) and a chance test (true when a draw is below p); the live game
// uses RandomFloat and RandomChance, a test its own script.
typedef float (*BatsmanDrawFn)(void);
typedef int (*BatsmanChanceFn)(float p);

// The timing windows for a centre, a whole size and an ideal size in the playing direction.
void BatsmanTimingWindowsFor(S_TimingWindow* pasOut, float fCentre, float fSize, float fIdeal,
                             int iZDir);
// The ideal window size after the human batsman's expected batting average.
float BatsmanIdealSizeForAverage(float fIdeal, int iAverage);
// The gauge position 0..1 of a ball at fZ for a timing class, given the windows.
float BatsmanTimingGaugeFor(const S_TimingWindow* pasWindows, int iTiming, float fZ);

// The striker's expected batting average and his ratings as percents.
int BatsmanExpectedAverage(const CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer);

// The leg-before-wicket judgement of a body contact (not-out conditions checked by the
// caller). 1 out; *pbWider (when given) gets the wider stumps test's answer.
int BatsmanLbwJudge(int iCapsuleId, const RwV3d* pvPoint, BatsmanChanceFn pfnChance,
                    int* pbWider);
int BatsmanCapsuleInLegs(int iId);
int BatsmanCapsuleInForearmsAndHands(int iId);

// The outcome tables: bases before the bowler adjustment, by pitch condition (after any
// remapping), expected batting average and balls of the innings.
int BatsmanEdgeBaseCpu(int iCond, int iAverage, int iBalls);
int BatsmanEdgeBaseHuman(int iCond, int iAverage, int iBalls);
int BatsmanMissBaseCpu(int iCond, int iAverage, int iBalls);
// The bowler adjustment shared by the edge and miss bases.
int BatsmanBowlerAdjust(int iBase, int iCond, int iAverage, int iStrength);
// A chance of 1 / base where a base of 0 (or less) is certain.
constexpr float kChanceCertain = 1.0e6f;

// The stroke's edge allowance for the striker (at least 1).
int BatsmanEdgeAllowance(const S_Batsman* psStriker);

// A settled batsman's edge and miss chances are these parts of his usual ones. He still
// finds the edge now and then but is seldom beaten outright, so he goes caught behind far
// more often than bowled or leg before.
constexpr float kSettledEdgeChanceScale = 0.6f;
constexpr float kSettledMissChanceScale = 0.1f;
// Without an overs limit a settled batsman is beaten outright by pace more often: a Test
// attack bowls at the stumps for long spells, and many of its bowled and leg-before wickets
// are of batsmen who are in. Against spin a miss becomes a bat-and-pad chance for the close
// fielders, so there, as in limited-overs matches, the usual fraction stays.
constexpr float kSettledMissChanceScaleUnlimitedPace = 0.4f;
// Nor does a Test batsman who is in stop nicking: over a long innings the edge behind is how
// most set batsmen go, so without an overs limit he edges at four-fifths of his usual chance.
constexpr float kSettledEdgeChanceScaleUnlimited = 0.8f;
// A computer batsman who comes down the pitch to a spinner in a limited-overs match is beaten
// by the flight and turn far more often than one who plays from his crease, settled or not:
// his miss chance on a stroke down the pitch is at least this (before the pitch's turn and
// the spin expert's half). With the usual miss chance, cut to a tenth for the settled
// batsmen who make most of the charges, he was beaten on about 3 strokes down the pitch in a
// hundred, and stumpings were 1.3 % of one-day dismissals (real one-day cricket: about 2 %);
// with this, 1.9 %. A beaten charge is stumped about half the time and bowled a third.
// A five-day batsman keeps his usual chance: he comes down the pitch some 25 times a Test,
// stumpings were already 2.7 % of Test dismissals, and with a chance of his own Test
// stumpings rose to about 4 % and lbw fell under 14 %.
constexpr float kAdvanceMissChance = 0.09f;

struct S_StrokeChances {
    float fEdge;
    float fMiss;
    float fBatPad;
};
// Steps 7 and 8 of the draw: the three flags from the chances.
void BatsmanStrokeOutcomeApply(S_Batsman* psStriker, const S_StrokeChances* psChances,
                               int bHuman, int bSpinner, BatsmanDrawFn pfnDraw);

// The confidence change (percent) of one ball; bHuman picks the table.
struct S_ConfidenceBall {
    uint32_t uEvents;
    int iBatRuns;       // runs credited to the bat
    int bBatTouched;
    int bBodyTouched;
    int iBoundary;      // 4, 6 or 0
};
int BatsmanConfidenceDelta(const S_ConfidenceBall* psBall, int bHuman);
uint32_t BatsmanGetConfidenceEvents(void);

// The bat of a scene slot: position in scene units, orientation, and the bat length in
// metres. 0 while the scene has no bat.
int BatsmanGetBatPose(int iSlot, RwV3d* pvPosition, RwMatrix* pmBat, float* pfLength);

// ---------------------------------------------------------------------------------------
// Services of other modules used by the collisions and the prediction.

// Competitions: injury codes drawn for a blow to each part.
int InjuryRollHand(void);
int InjuryRollFoot(void);
int InjuryRollArm(void);
int InjuryRollElbow(void);
int InjuryRollRibs(void);
// Audio: the ball-contact sound of a capsule id.
void GameAudioBallContact(int iCapsuleId);
