// Fielding and player control: the field state and its per-frame driver, the fielders and
// close catches, the boundary ellipse, the player cursors and the controller swaps. The
// field state lives in the game record (g_psField); the module's clocks and flags are its
// own. Main thread only.
#pragma once

#include <cstdint>

#include "engine/src/plcore/plcore.h"
#include "lib/system/app/app.h"

struct S_Game;
struct S_GameEngine;
struct S_Pad;

// The close-catch block of the game record: the state of the delivery's catches that the
// close-catch update (CloseCatchUpdate) steps every frame. Put to rest at every delivery (the
// count of delivered frames rides on from one ball to the next) and wholly at the start of a
// match.
// The keeper's take of a delivery that passes the bat, and the receiver's take at the stumps.
struct S_KeeperTake {
    float rClock;             // seconds, the update's own clock
    int32_t iState;           // KT_...
    float rReleaseTime;       // the clock at the end of the run-up
    int32_t iDeliveredFrames;
    int32_t iPastBatFrames;
    float rBest;              // how far the chosen take's hand misses the ball (metres)
    int32_t iRow;             // of the take table
    int32_t iHandBone;
    RwV3d vHand;              // the chosen take's hand at its catch (metres)
    float rEndTime;
    int32_t bMissed;          // the chosen take is the stance without a take
    int32_t bDecided;
    float rNudgeX, rNudgeY;   // the ball's correction still to make (metres)
    float rHeldTime;          // when the receiver at the stumps holds the ball; 999 none
    int32_t bLongPredicted;
    int32_t bNudgePlanned;
    float rPathAt;            // the clock when the long path was predicted
    int32_t iWaitingAnim;     // a chosen take held back until its hand meets the ball, else 0
    float rStartAt;
    float rHold;
};
// The close-in fielder's and the slip's catches.
struct S_CloseTakes {
    int32_t bCloseInActive;
    int32_t bCloseInFollow;
    int32_t iCloseInCatcher;  // slot, -1 none
    int32_t bKeepCloseInCatch;
    float rCloseInTime;       // -1 until the follow-up starts
    int32_t bCloseJudged;
    int32_t iCloseInHand;     // the take's mirror flag
    float rSlipIntercept;
    int32_t bCloseInPredicted;
    int32_t bSlipPending;
    int32_t bSlipActive;
    int32_t iSlipCatcher;     // slot, -1 none
    int32_t iSlipHand;        // the take's mirror flag
    RwV3d vSlipPoint;
    float rSlipTime;          // -1 until the slip's follow-up starts
    int32_t bSlipJudged;
    int32_t bCaught;
    RwV3d vSlipCorrection;
    int32_t bSlipCorrected;
    int32_t bSlipPredicted;
    int32_t iSlipFrames;
    int32_t iChanceDownSlot;  // the close fielder or keeper who put down a catch this ball, -1 none
};
struct S_CloseCatch {
    S_KeeperTake sKeeper;
    S_CloseTakes sClose;
};

// Fielding stages of a ball.
enum : int { FIELDING_FIELD = 0, FIELDING_WAIT = 1, FIELDING_LOOP = 2 };
// iThrowEnd's locked value: the driver never changes it.
constexpr int kThrowEndLocked = -24000;

// The field state of the delivery, one record in the game record (metres and seconds of
// the fielding clock). Every member is 32 bits wide.
struct S_Field {
    RwV3d vInterceptPoint;    // where the chaser meets the ball
    RwV3d vThrowTarget;
    RwV3d vThrowDir;          // intercept point to throw target, not normalised
    int32_t iActiveFielder;   // the chaser; low byte the slot (0 none, 2 bowler, 3..11, 12 keeper)
    int32_t iThrowEnd;        // 2 bowler's end, 12 keeper's end, -1 none, kThrowEndLocked
    int32_t bFielded;
    int32_t bCloseCatchPlay;
    int32_t bBackUpPlanned;
    int32_t iBackUpSlot;
    int32_t iInterceptFrames;  // 0.02 s steps from the plan to the intercept
    float rCatchTime;
    float rPickupTime;
    float rRecoverTime;
    float rAnimTotalTime;
    float rCatchMoment;
    float totalThrow;
    float rRunTime;
    float InterceptDifference;
    float rThrowTime;
    float rThrowTimeAim;
    int32_t bBallReachesRope;
    float rStumpTime;
    float rKeepBowlThrowToCatchTim;
    int32_t iFieldersSent;
    int32_t iRunDirection;
    int32_t bDropCatch;
    int32_t bKeepAnimQueue;
    int32_t bBouncing;
    int32_t bFour;
    int32_t bSix;
    int32_t iFieldingStage;
    int32_t bMisfield;
    int32_t iFlagPlayer;
    int32_t bFumbleStarted;
    RwV3d vThrowVelocity;
    int32_t iThrowKind;       // 10 to the keeper's end, 11 to the bowler's
    float rFieldingTime;
    int32_t bManualFielding;
    int32_t iAnimFlags;       // 2048 mirrored
    int32_t iStartAnim;
    int32_t iRunAnim;
    int32_t iRunLoops;
    int32_t iCatchAnim;
    int32_t iDropAnim;
    int32_t iRecoverAnim;
    int32_t iFollowAnim;
    int32_t iAfterAnim;
    int32_t iAnimFlagsUsed;
    int32_t iThrowReadyAnim;
    int32_t bOnTheFull;
    float rMisFieldCounter;
    int32_t bThrowTimingDone;
    int32_t bWaitForRun;
    int32_t bChaseStarted;
    int32_t bCatchReactionsDone;
    float rEventTime;
    float rCelebThrowTime;
    int32_t bCelebrating;
    int32_t bRunToStumps;
    int32_t iLastFielder;
    int32_t iThrowCount;
    int32_t bSixReactionDone;
    int32_t bBowlerAtStumps;
    int32_t bKeeperAtStumps;
    int32_t bBackUpStumpsDone;
    int32_t iBowlerChaseSample;
    int32_t iCloseCatchAnimFlags;
    RwV3d vLastBoundaryPoint;  // kept across deliveries
    int32_t iBatsman1EndFrames;
    int32_t iBatsman2EndFrames;
    int32_t bAppealDone;
    int32_t bKeeperSettled;
    int32_t bStumpingStarted;
    RwV3d vCatchHandPoint;
    int32_t bBounceThrow;
    int32_t bBowlerMayField;
    int32_t bBowlerNearEnd;
    int32_t aiEndFielder[12];
    int32_t aiSlipChecked[13];
    int32_t bCloseTake;
    int32_t bSlipTake;
    int32_t bBallOverRope;
    float rCatchTurn;
    int32_t bFarCoverSent;
    float rOverthrowTime;
    int32_t bBowlerUmpireTurned;
    int32_t bRelaxedPickup;
    int32_t bFieldRestarted;
    int32_t bRunRestart;
    int32_t bPickupStarted;
    int32_t bManualThrowPending;
    int32_t bCloseInTake;
    int32_t bCloseInTake2;
    int32_t bUmpireDucked;
    int32_t bRunOutJudged;
    int32_t bBallLeftField;
    int32_t bCloseThrowAtStumps;
    int32_t bAnimTooSlow;
    int32_t bDropRecover;
    float rHeldTime;
    int32_t bCountHeldTime;
    int32_t bCatchAllowed;
    int32_t bThrowTimingStarted;
    RwV3d vShotPoint;
    int32_t iDirectThrowEnd;
    int32_t bDirectThrowRequest;
    float rDirectThrowTime;
    int32_t bWaitAtStumps;
};

struct CRICKETPLAYER;
// One fielder of the game record's array: element i is player slot i + 3 (12 the keeper).
struct S_Fielder {
    int32_t aiLead[7];
    RwV3d vPos;               // engine units
    RwV3d startPos;           // engine units, the delivery's start position
    float rHeading;           // radians
    RwV3d vManualVel;         // m/s while a human controls him
    RwV3d vManualLastPos;     // metres
    CRICKETPLAYER* psPlayer;
    int32_t type;             // 0 close-in, 3 slip, 1 the keeper, else an outfielder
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

// ---------------------------------------------------------------------------------------
// Field settings: 140 named settings in seven blocks of 20 (SlowOdi 0, FastOdi 20,
// FastTest 40, LSpinTest 60, MediumOdi 80, MediumTest 100, OffSpinTest 120); positions 15 to
// 19 of a block are the user's custom fields.
constexpr int kFieldSettings = 140;
constexpr int kFieldSettingsPerBlock = 20;
constexpr int kFieldSettingBlocks = 7;
// "" outside the table.
const char* FieldSettingGetName(int iId);
int FieldSettingIsCustom(int iId);
// The custom slot 0..4; a setting that is not custom is refused with a log line and -1.
int FieldSettingCustomSlot(int iId);
// The first id of a bowler's block, by his bowling type and the match's overs limit.
int FieldSettingBlockForBowler(const CRICKETPLAYER* pPlayer);
int FieldSettingBlockForCurrentBowler(void);
// 1..6 for the blocks 20..120, else 0: the block's place among the profile's custom fields.
int FieldSettingProfileBlockIndex(int iBlock);
// The first setting of the current bowler's block on with that name (any case); the block's
// first id when none has it.
int FieldSettingFindByName(const char* pszName);
// The current bowler's block folder and a backslash; the folder, name and ".opt" of a
// setting (relative to the data root's "Fielding" folder). 1, or 0 when refused.
int FieldSettingFolderName(char* pszOut, int iId);
int FieldSettingBuildPath(char* pszOut, int iId);
// Each bowler's setting: both sides' elevens get their block's "open1" or "aggressive1".
void FieldSettingInitBowlerDefaults(void);
void FieldSettingInitForMatch(void);
void FieldSettingSetForBowler(const CRICKETPLAYER* pPlayer, int iId);
// -1 for a player not in either eleven.
int FieldSettingGetForBowler(const CRICKETPLAYER* pPlayer);
void FieldSettingSetForCurrentBowler(int iId);
// The current bowler's setting; his block's first when he has none.
int FieldSettingGetCurrent(void);
// The computer captains' choices for a Test and a one-day match.
int FieldingCaptainTest(void);
int FieldingCaptainOdi(void);

// ---------------------------------------------------------------------------------------
// The field editor of the pause menu: the 20 settings of the current bowler's block, and
// the block's five custom fields, whose nine fielders stand on a grid of 90 spots and move
// spot by spot within the fielding restrictions. The custom fields live in the profile as
// the spot of each fielder. One static editor record; main thread only.

constexpr int kFieldGridSpots = 100;      // of which the grid uses kFieldGridUsed
constexpr int kFieldGridUsed = 90;
constexpr int kFieldCustomSlots = 5;
constexpr int kFieldCustomFielders = 9;
constexpr int kFieldEditorFiles = 15;
constexpr uint8_t kFieldSpotFree = 255;

struct S_FieldGridSpot {
    float rDispX, rDispY;     // on the editor's radar (display units)
    float rWorldX, rWorldZ;   // scene units, right-handed batsman, direction +1; +x off side, +z behind him
    int32_t iLabel;           // the position label
    uint8_t iFielder;         // 0..8, or kFieldSpotFree
};

struct S_FieldEditor {
    S_FieldGridSpot aSpots[kFieldGridSpots];
    uint8_t ucSpotCount;
    int32_t bModified;        // set by every move command, cleared by saving
    int32_t bActive;          // a custom field is being edited
    int8_t cSelected;         // the selected fielder, 0..8
    int8_t cEditSlot;         // the custom slot edited, 0..4
};

// One fielder of a field-setting file: his stance animation and place (scene units).
struct S_FieldSettingRecord {
    int32_t iAnim;
    float rX, rZ;
};
struct S_FieldSetting {
    S_FieldSettingRecord asRecords[kFieldCustomFielders];
};

struct S_TextFile;
// The editor record, for the overlay and tests.
S_FieldEditor* FieldEditorGet(void);
// The custom fields of the current block: byte n of field k is the spot of fielder n.
extern uint8_t g_aCustomFieldSpots[kFieldCustomSlots][kFieldCustomFielders];
// Prepares the editor for the current bowler's block: the grid, the block's custom fields
// and (when the block changed) its 15 setting files.
void FieldEditorInit(void);
void FieldEditorBuildGrid(void);
void FieldEditorAddGridPoint(float a, float b, int iLabel);
// Reads one setting file (relative to "Fielding") into the next loaded setting; 0 for a
// NULL path or when all 15 are read, else 1.
int FieldEditorReadFile(const char* pszPath);
// Fills the nine records from an open text in file order, keeping a record where the text
// gives nothing for it; the number of records read.
int FieldEditorReadFileFrom(S_TextFile* psFile, S_FieldSetting* psSetting);
// Fielder n (0..8) of block position k (0..19): a file's record for k below 15, else his
// dot on the radar in custom slot k - 15 (one static record, overwritten by each call).
// NULL outside.
const S_FieldSettingRecord* FieldEditorGetFielderPos(int k, int n);
// The dot of a spot on the radar (its display place scaled by 1.95); 0 outside the grid.
int FieldEditorGridToDot(int iSpot, float* pfX, float* pfY);
// Fielder n of custom slot k (0..4) as a setting file's record: his spot's place in the
// scene (one static record); NULL outside.
const S_FieldSettingRecord* FieldEditorCustomDotPos(int k, int n);
// Puts the nine fielders on the spots of a custom setting.
void FieldEditorApplySetting(int iId);
void FieldEditorSetActive(int bOn, int iSlot);
int FieldEditorIsActive(void);
int FieldEditorIsModified(void);
// Keys '1' to '9' select fielder 0 to 8 while editing.
void FieldEditorOnKey(int iChar);
void FieldEditorSelect(int n);
// The selected fielder's place and name into the editor window's texts 11 and 12.
void FieldEditorRefreshLabels(void);
// One move of the selected fielder: 0 right, 1 left, 2 down, 3 up on the radar.
void FieldEditorMoveSelected(int iDir);
// The free spot a move in that direction reaches, -1 when none.
int FieldEditorFindMoveTarget(int iDir);
// 1 moved or nowhere to go; 2 to 5 refused (the verdicts below), with a message box.
int FieldEditorTryMove(int iDir);
// The selected fielder on spot iTarget: 1 allowed, 2 too few inside the circle, 3 too many
// on the leg side, 4 too many behind square on the leg side, 5 too many outside the circle
// while the restrictions apply.
int FieldEditorCheckRestrictions(int iTarget);
int FieldEditorTooManyOutfield(void);
// The overs the restrictions last in a match of that limit.
int FieldEditorRestrictionOvers(int iLimit);
// The position name of a spot (upper case), "" outside the grid.
const char* FieldEditorSpotName(int iSpot);
// Writes the grid's fielders into custom slot k in spot order.
void FieldEditorStoreCustom(int k);
// The current block's custom fields from the profile (the default field where a slot is
// unusable or no profile is current); back into the profile, autosaving when it asks.
void FieldEditorLoadCustom(void);
void FieldEditorSaveCustom(void);
// Place and stance of the fielder of player slot 3..11 in the current custom setting (one
// static record, overwritten by each call).
const S_FieldSettingRecord* FieldSettingCustomFielder(int iSlot);

// 1 when the point (metres) lies inside the boundary ellipse grown by the margin; 0 also
// while the grown radii are not positive.
int BoundaryIsInside(const RwV3d* pvPoint, float fMargin);
// The point on the grown ellipse in the point's direction (height 0).
void BoundaryProjectPoint(const RwV3d* pvPoint, RwV3d* pvOut, float fMargin);
// 1 when the point lies inside the ten-degree fan that stands for the rope.
int BoundaryPolygonContains(const RwV3d* pvPoint);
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

// The human fielder-control record: the stick, its histories and the controlled fielder.
struct S_PlayerCtrlMove {
    float x, y, z, rAngle, rMag, rSpare;
};
struct S_PlayerCtrl {
    int32_t iSpeedSlot;
    float rRunSpeed, rIdleSpeed, rTurnSpeed;
    S_Pad* pPad;              // NULL: no control
    float rMeanMag;
    float rHeldMag;
    float rPrevHeldMag;
    float rStickTurn;
    float rStickAngle, rStickMag;
    float rStickX, rStickY;
    S_PlayerCtrlMove sMove;
    S_PlayerCtrlMove sLastMove;
    float arAngle4[4], arMag4[4];
    S_GameEngine* pEngine;
    int32_t iSlot;            // the controlled fielder's player slot, -1 none
    int32_t iCurAnim;
    float arAngle16[16], arMag16[16];
    int32_t iLastAction;
    uint32_t uState;
};
// State bits of uState; PlayerCtrlSetState sets one and clears the states it replaces.
// (PLYR_WICKET | PLYR_PICKUP) is how the hand run-out asks for PLYR_WICKET.
enum : uint32_t {
    PLYR_IDLE = 2,            // the fielder has just been taken over
    PLYR_READY = 4,           // a ready stance has been queued
    PLYR_MOVING = 16,
    PLYR_PICKUP = 32,         // picking the ball up
    PLYR_THROW = 64,
    PLYR_FACE_BALL = 128,     // the facing-the-ball lock
    PLYR_WICKET = 256         // breaking the wicket by hand
};
// Once a match: the record (allocated on first use, then reused) cleared, and the keep-apart
// circles set up.
void PlayerCtrlInit(void);
// The record, NULL when it is not set up, and handing it a controller (NULL: no control).
// Without a record the assignment is refused with a log line.
S_PlayerCtrl* PlayerCtrlGet(void);
void PlayerCtrlAssignController(S_Pad* psPad);
void PlayerCtrlSetState(uint32_t uBit);
// The control step of manual fielding: 1 when the human's fielder (the chaser) was stepped.
int PlayerCtrlFieldingUpdate(void);
// The human takes over that player slot (idle state).
void PlayerCtrlTakeFielder(int iSlot);
// Reads the stick into the record's histories; the record's own step (speed factors,
// facing lock, stick, state handler).
void PlayerControlUpdate(S_PlayerCtrl* psCtrl);
void PlayerCtrlStep(S_PlayerCtrl* psCtrl);
// 0 or 0x800: the mirror chosen by the last pick-up, hand run-out or throw.
int PlayerCtrlGetMirror(void);
// A player's heading: the start angle (degrees) of the item his controller plays now.
float PlayerCtrlAnimHeading(S_GameEngine* psEngine, int iSlot);

// The keeper and fielders take their waiting poses as the bowler sets off.
void FieldingKeeperStandUp(void);

// Field state the match engine and batting read (the fielding code fills it).
// The fielder reset of a broken wicket or a catch; the striker's running flag.
int FieldingResetFielder(void);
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
// ---------------------------------------------------------------------------------------
// Keeping players apart: eight circles on the ground (engine units) that players are pushed
// out of, or (the last, 65 m about the middle) back into. Circles 0 and 1 are the stumps,
// 2 and 3 the batsmen, 4 the ball, 5 and 6 the two crease ends, 7 the field. The circles
// live for the whole program; main thread only.
enum : int16_t { PLAYERCTRL_KEEP_OUT = 0, PLAYERCTRL_KEEP_IN = 1 };
struct S_PlayerCtrlSlot {
    int16_t sOn;              // 0 off, 1 on
    int16_t sMode;            // PLAYERCTRL_KEEP_OUT or PLAYERCTRL_KEEP_IN
    float rX, rZ;             // the centre
    float rRadius;
};
constexpr int kPlayerCtrlSlots = 8;
extern S_PlayerCtrlSlot g_aPlayerCtrlSlots[kPlayerCtrlSlots];
// Once a match: the field and stumps circles for the current direction, the rest refreshed.
void PlayerCtrlSlotInit(void);
// Circle n (0 to 7) on or off; any other n is ignored.
void PlayerCtrlSetSlotOn(int iSlot);
void PlayerCtrlSetSlotOff(int iSlot);
// Pushes that player out of (or into) the circle; 1 when he was moved.
int PlayerCtrlSlotApply(int iSlot, int iCircle);
// Every switched-on circle applied to the human's fielder.
void PlayerCtrlSlotApplyHuman(S_PlayerCtrl* psCtrl);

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
// The per-frame fielding step: notes the fielding time at the frame's start, then runs the
// rope tests, the phase switch and the fielding stage.
void FieldingUpdate(void);
void FieldingUpdatePhase(void);
// Once per ball, the receiver of a keeper's chase backs up the stumps at the batting end.
void FieldingSendBackUpFielder(void);
// A fielder who is no longer the chaser stands up.
void FieldingStandUpOldChaser(void);
// The current field setting's name on a debug text line.
void FieldSettingShowName(void);
// The flag set by a fielder reset during this ball; the run-out test's flag choosing which
// of the two run-out run counts applies.
int FieldingGetResetFlag(void);
// The striker is in his ground (0: he is the one out of it).
int FieldingGetBatsman1Safe(void);
// The close-in and slip catch record: per delivery, and per frame.
void CloseCatchBallInit(S_GameEngine* psEngine, S_CloseCatch* psCatch);
void CloseCatchUpdate(S_Game* psGame, S_CloseCatch* psCatch);
// The slot of the keeper, slip or close fielder whose take of a catch (off the bat, not yet
// bounced) failed this ball; -1 when none did.
int CloseCatchChanceDownSlot(void);
// The fielding debug markers of the render pass: nothing is drawn; 0.
int FieldingDebugRender(void);

// ---------------------------------------------------------------------------------------
// Accessors and switches of the field state for the match engine, ball, running, cameras
// and audio.
void FieldingSetActiveFielder(int iValue);
// Ground distance (metres) from the chaser to the intercept point; 999 without a chaser.
float FieldingGetChaserDistance(void);
// Neither bouncing nor on the full.
int FieldingIsBallRolling(void);
int FieldingIsManualToggled(void);
void FieldingToggleManual(void);
void FieldingSetFieldChanged(int bFlag);
int FieldingGetFieldChanged(void);
// 2 or 12, -1 when unset or locked.
int FieldingGetThrowEnd(void);
// The fielding time of this frame: its value at the frame's start plus the frame time.
void FieldingAdvanceFieldingTime(void);
// 4 keeper chasing, 3 bowler, 1 close-in, 0 slip, 2 other.
int FieldingGetCatcherKind(void);
// 0 off, 1 on; any other value is a misuse, logged, and leaves fielding on.
void FieldingSetEnabled(int iOn);
void FieldingSetCloseCatchPlay(void);
void FieldingSetCloseTake(void);
void FieldingSetSlipTake(void);
void FieldingSetCloseInTake(void);
void FieldingSetCloseInTake2(void);
void FieldingSetCloseCatchMirror(int bFlag);
void FieldingSetRecoverAnim(int iAnim);
int FieldingIsKeeperSettled(void);
int FieldingIsPlayerBusy(int iSlot);
int FieldingIsChaserFarAndLate(void);
// Writes the catcher's player id into the match record.
void FieldingSetCatcherId(void);
// The chaser's skeleton bones 23 and 19 inside the rope (1 without a chaser).
int FieldingIsChaserBoneInside(void);
int FieldingIsChaserBoneInside2(void);
// The ball inside the rope for the driver.
int FieldingIsBallInside(void);
// Re-decides the end a throw goes to from where the batsmen are; 1 when it switched.
int FieldingCheckThrowEnd(void);
