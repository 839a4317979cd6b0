// Fielding and player control: the field state, the fielders and close catches.
// Only the records' places in the game record and the two shared pointers exist so far.
#pragma once

#include <cstdint>

struct S_Game;

// Placeholder records, still to be filled in by the fielding code.
struct S_CloseCatch {
    int32_t iPending;
};
struct S_Field {
    int32_t iPending;
};
struct S_Fielder {
    int32_t iPending;
};

// The game record and its field state, as the fielding start points them.
extern S_Game* g_psGame;
extern S_Field* g_psField;

// Player control: exchange the controller slots of the two batsmen, and of bowler and
// fielder (the sides change ends or roles).
void ControlSwapBatsmen(void);
void ControlSwapBowlerFielder(void);

// The once-per-match fielding set-up: points g_psGame and g_psField at the game record and
// sets up the fielders and the human fielder control.
void FieldingInit(void);
// Clears the five player-cursor slots (match unload).
void CursorClearAll(void);
// Frees the human fielder-control record (match unload).
void PlayerCtrlFree(void);

// Fills one 9-byte grid record of a custom field with the default positions; returns it.
uint8_t* FieldSettingInitCustomDefault(uint8_t* pucGrid);

struct RwV3d;
struct S_Pad;
// 1 when the point (metres) lies inside the boundary ellipse grown by the margin.
int BoundaryIsInside(const RwV3d* pvPoint, float fMargin);
// The fielding clock of the current ball, in seconds.
float FieldingGetFieldingTime(void);
// The fielding side's reaction to the outcome of a ball (reaction kind 1 to 9).
void FieldingCelebrate(int iReaction);

// Player cursors: one slot per controller (0 to 3) and slot 4 for the computer.
struct S_CursorSlot {
    int32_t iPlayerSlot;
    float rHeading;
    int32_t bActive;
};
typedef void (*CursorCallback)(S_CursorSlot* psSlot);
void CursorAssign(int iPlayerSlot, S_Pad* psPad, CursorCallback pfnHeading, CursorCallback pfnPosition,
                  CursorCallback pfnScale);
void CursorRelease(S_Pad* psPad);
void CursorSetCpuSlotActive(int iActive);
// Heading callbacks: across the pitch for a batsman; easing towards the player's heading.
void CursorHeadingForBatsman(S_CursorSlot* psSlot);
void CursorFollowActorHeading(S_CursorSlot* psSlot);

// The keeper and fielders take their waiting poses as the bowler sets off.
void FieldingKeeperStandUp(void);

// Field state the match engine and batting read (the fielding code fills it).
void FieldingResetFielder(void);
void FieldingCheckBatsmenSafe(void);
int FieldingGetWeakReflection(void);
int FieldingNeedThirdUmpire(void);
// The slip-catch flag: a slip catch taken on the full.
int FieldingGetCaughtFlag(void);
int FieldingIsBoundary(void);
// The chosen fielder's intercept point (metres), written out and returned.
RwV3d* FieldingGetInterceptPoint(RwV3d* pvOut);
int FieldingIsManual(void);
// The fielder going for the ball (player slot), 0 when none.
int FieldingGetActiveFielder(void);
float FieldingGetInterceptTime(void);
int FieldingBlocksRun(void);
// 1 while the ball has not touched the ground since it was struck.
int FieldingIsBallOnTheFull(void);
void FieldingMoveBowlerToStumps(void);
// Player control: a controller slot's cursor on or off.
void PlayerCtrlSetSlotOn(int iSlot);
void PlayerCtrlSetSlotOff(int iSlot);

// Change of innings: the batting side's controllers and the bowling side's change places.
void ControlSwapSides(void);

// ---------------------------------------------------------------------------------------
// Per-ball and per-frame fielding, boundary and close catches.
struct S_GameEngine;
// The boundary ellipse's radii in metres along x and z.
void BoundarySetRadii(float fRadiusX, float fRadiusZ);
// Per delivery: the field state and the fielders for the next ball; resets the running.
void FieldingBallInit(void);
// Clears the whole field state for a new ball; clears the four and six flags.
void FieldingClearData(void);
void FieldingClearBoundary(void);
// The per-frame fielding step, by ball phase.
void FieldingUpdate(void);
// The current field setting's name on a debug text line.
void FieldSettingShowName(void);
// The flag set by a fielder reset during this ball; the run-out test's flag choosing which
// of the two run-out run counts applies.
int FieldingGetResetFlag(void);
int FieldingRunOutEndFlag(void);
// The close-in and slip catch record: per delivery, and per frame.
void CloseCatchBallInit(S_GameEngine* psEngine, S_CloseCatch* psCatch, void* pSceneData);
void CloseCatchUpdate(S_Game* psGame, S_CloseCatch* psCatch, void* pSceneData);
