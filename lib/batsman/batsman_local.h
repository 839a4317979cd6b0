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
