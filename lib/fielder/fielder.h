// Fielding and player control: the field state, the fielders and close catches, the player
// cursors and the controller swaps. The cursors and swaps are built; of the fielding only
// the records' places in the game record, the shared pointers and placeholders exist.
#pragma once

#include <cstdint>

#include "engine/src/plcore/plcore.h"
#include "lib/system/app/app.h"

struct S_Game;
struct S_GameEngine;
struct S_Pad;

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

// Controller swaps of the game record: the two batsmen's (they change ends); bowler's and
// fielder's (the bowlers change over), re-attaching the human fielder control.
void ControlSwapBatsmen(void);
void ControlSwapBowlerFielder(void);

// The once-per-match fielding set-up: points g_psGame and g_psField at the game record and
// sets up the fielders and the human fielder control.
void FieldingInit(void);
// Frees the human fielder-control record (match unload).
void PlayerCtrlFree(void);

// Fills one 9-byte grid record of a custom field with the default positions; returns it.
uint8_t* FieldSettingInitCustomDefault(uint8_t* pucGrid);

// 1 when the point (metres) lies inside the boundary ellipse grown by the margin.
int BoundaryIsInside(const RwV3d* pvPoint, float fMargin);
// The fielding clock of the current ball, in seconds.
float FieldingGetFieldingTime(void);
// The fielding side's reaction to the outcome of a ball (reaction kind 1 to 9).
void FieldingCelebrate(int iReaction);

// ---------------------------------------------------------------------------------------
// Player cursors: a marker model on the ground under each player a human steers, and an
// indicator at the screen edge when the marked point is off screen. Slots 0 to 3 belong to
// the controllers by player index; slot 4 is the one without a controller (the ball's).
// State: g_aCursorSlots, for the whole run; zero after CursorClearAll. Main thread only.

constexpr int kCursorSlots = 5;
constexpr int kCursorKeylessSlot = 4;

struct S_CursorSlot;
// Each callback writes its value into the slot.
typedef void (*CursorCallback)(S_CursorSlot* psSlot);

struct S_CursorSlot {
    int32_t bActive;          // 1 while the cursor is shown
    int32_t iPlayerSlot;      // the player marked (0 to 14), -1 for none
    CursorCallback pfnHeading;   // NULL: the player's animation start angle
    CursorCallback pfnPosition;  // NULL: the player's position on the ground
    CursorCallback pfnScale;     // NULL: (1, 1, 1)
    float rHeading;           // about the vertical axis, degrees
    RwV3d vPosition;          // the marked point, metres
    RwV3d vScale;             // the marker model's scale
    S_DebugTexture sOffscreenImage;  // the edge indicator's texture (the scene loader's)
};

extern S_CursorSlot g_aCursorSlots[kCursorSlots];

// Zeroes all five slots, off-screen images included (match unload).
void CursorClearAll(void);
// For a player slot in -1..40, fills the controller's slot (player index 0..4, else 0; no
// controller: slot 4) and switches it on; any other player slot changes nothing.
void CursorAssign(int iPlayerSlot, S_Pad* psPad, CursorCallback pfnHeading, CursorCallback pfnPosition,
                  CursorCallback pfnScale);
// Switches off the controller's slot (player index 0..3, else 0); NULL does nothing.
void CursorRelease(S_Pad* psPad);
// Switches slot 4 on or off (the value is stored as given).
void CursorSetCpuSlotActive(int iActive);
// The off-screen image record of slot 0 to 4, NULL outside.
S_DebugTexture* CursorGetSlot(int iSlot);
// Places the five marker models (each frame, before drawing), and draws the markers and
// the off-screen indicators.
void CursorPlaceMarkers(S_GameEngine* psEngine);
void CursorRender(S_GameEngine* psEngine);

// The six cursor behaviours. Headings: across the pitch towards the batsman (bowler) or the
// bowler (batsman); easing towards the player's own heading; spinning 2 degrees a frame.
// Position: at the ball. Scale: (1, 1, 1).
void CursorHeadingForBowler(S_CursorSlot* psSlot);
void CursorHeadingForBatsman(S_CursorSlot* psSlot);
void CursorFollowActorHeading(S_CursorSlot* psSlot);
void CursorSpin(S_CursorSlot* psSlot);
void CursorAtBall(S_CursorSlot* psSlot);
void CursorDefaultScale(S_CursorSlot* psSlot);

// The human fielder-control record, NULL when it is not set up, and handing it a controller.
struct S_PlayerCtrl;
S_PlayerCtrl* PlayerCtrlGet(void);
void PlayerCtrlAssignController(S_Pad* psPad);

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

// Change of innings: the batting side's controllers and the bowling side's change places
// with the two computer-side flags; the human fielder control takes the new fielder's.
void ControlSwapSides(void);

// ---------------------------------------------------------------------------------------
// Per-ball and per-frame fielding, boundary and close catches.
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
// The fielding debug markers of the render pass: nothing is drawn; 0.
int FieldingDebugRender(void);
