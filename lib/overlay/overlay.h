// In-game overlay and menus: the front-end menu engine run a second time over the match,
// with its own screens, camera, controller routing and state. Built: the overlay's life
// over a match, its menu set, state machine and controller routing, its camera and render
// step, its drawing primitives and text helpers, and the operations the overlay and the
// match code share on the in-game screens, the match summary, the scorecard pages and the
// records the charts draw from, the timed overlay items with their statistic panels and the
// triggers that show and hide them, the coin toss and the start of the match, the line-up,
// the in-game settings, charts, fillers, break, save, camera and replay screens, the field
// editor, and the in-game menu, practice and debug handlers.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

struct RwCamera;
struct S_Pad;
struct FeButton;
struct FeScreen;
struct FeWindow;

// The overlay state: which in-game menu the match shows. Values above 9 or below 0 behave
// as IGS_NONE; 4 has no name and changes only the word.
enum E_IgOverlayState : int32_t {
    IGS_NONE = 0,
    IGS_PAUSE = 1,            // the pause menu (screen 0; practice 252)
    IGS_PLAY = 2,             // the gameplay panels (screen 1; practice 253)
    IGS_REPLAY = 3,           // the replay controls (screen 18)
    IGS_END_OF_OVER = 5,      // screen 3
    IGS_END_OF_INNINGS = 6,   // screen 4
    IGS_END_OF_GAME = 7,      // screen 5
    IGS_START_OF_MATCH = 8,   // screen 27
    IGS_END_OF_DAY = 9        // screen 40
};

// The overlay's one record, zeroed at program start; nothing of it is saved.
struct S_IgOverlay {
    RwCamera* pCamera;          // the overlay camera, or NULL
    E_IgOverlayState eState;    // the overlay state
    float fAutoAdvanceTimer;    // seconds a break has been shown in a computer-only match
    int32_t bInputEnabled;      // 1 while controller input may reach the in-game screens
    float fInputDelay;          // seconds since the input gate last closed
    S_Pad* pRoutedPad;          // the pad active in the last routed frame
    int32_t bPitchStrip;        // the pitch strip is drawn
    int32_t bBatSwapPending;    // the first press of a batting-order swap was made
    int32_t bNewBatsman;        // a new batsman was announced since the flag was last cleared
    int32_t bNewBowler;         // a new bowler was announced (0 once a partnership shows)
    uint32_t uRadarDotColour;   // the fielding radar's dot colour (R, G, B, A from the low byte)
};
S_IgOverlay* IgGetOverlay(void);

// Sets the state and shows its screen; nothing when it is the state already. A match
// between two computer sides leaves the break states by itself after 30 seconds.
void IgSetOverlayState(int iState);
int IgGetOverlayState(void);
// Makes the in-game screen of that id current; an id no loaded screen has keeps the old one
// (un-highlighted). The break and pause screens close the input gate. The id shown now in
// the low 16 bits.
int IgSetCurrentScreen_(int iId);
// Starts the overlay for a match (flow state GS_LOADING_GAME): the in-game menus loaded, the
// gameplay screen shown, the overlay items set; and ends it (GS_UNLOADING_GAME).
void IgOverlayInit(void);
void IgOverlayShutdown(void);
// One overlay frame: the brushes and textures aged, the controllers routed, the overlay
// items ticked and the computer-only self-advance; the frame time in seconds.
void IgOverlayUpdate(float fFrameTime);
// Turns this frame's pad presses into messages for the current in-game screen (also called
// by the front end's frame tick while the menus run over a match).
void IgRouteControllers(void);
// The pad active in the last routed frame (NULL for none).
S_Pad* IgGetRoutedPad(void);
// The input gate, opened and closed by the start of the match and the coin toss.
void IgInputGateOpen(void);
void IgInputGateClose(void);
// The in-game menus: the 29 layout files of a match (the two of the nets), one file by name
// (no folder, no extension), their release, and a reload of them all.
void IgLoadMenus(void);
void IgLoadMenu(const char* pszName);
void IgUnloadMenus(void);
void IgReloadMenus(void);
// ---------------------------------------------------------------------------------------
// The timed overlay items: 25 windows of the gameplay screen (1; the nets' 253) switched on
// and off as play goes on, each refreshed by its routine every period while shown.
struct S_InGameOverlayItem;
typedef void (*IgItemSyncFn)(S_InGameOverlayItem* psItem);
struct S_InGameOverlayItem {
    int32_t iId;          // 0 to 24
    int32_t iState;       // 0 shown, 1 hidden
    int32_t iScreen;      // the in-game screen holding the window
    int32_t iWindow;
    float fPeriod;        // seconds between two refreshes
    float fTimer;         // seconds since the last refresh
    IgItemSyncFn pfnSync; // may be NULL
};
constexpr int kIgOverlayItems = 25;
// The item of that id, NULL outside 0 to 24.
S_InGameOverlayItem* IgGetOverlayItem(int iItem);
// The overlay items' timers and refreshes (one frame).
void IgOverlayItemsTick(float fFrameTime);
// Hides the statistic panels (items 4, 5, 6, 12 to 17).
void IgStatPanelsOff(void);
// The frame windows of the statistic panels (805, 905, 1005) and of the nets' timing gauge
// (800, 801), shown with their item.
void IgItemDecorations(int iItem, int bShown);
// The current innings' runs and wickets: the side summary of the team in the first two
// innings, the current innings alone from the third on (pass the batting side for the runs,
// the bowling side for the wickets).
struct S_IgInningsScore {
    int16_t sRuns;
    int16_t sWickets;
};
S_IgInningsScore IgInningsScore(int iTeamId);
// The refresh routines of the items.
void OverlayItemSynScore_(S_InGameOverlayItem* psItem);
void OverlayItemSyncBowlingGuage_(S_InGameOverlayItem* psItem);
void OverlayItemSyncFieldingGuage_(S_InGameOverlayItem* psItem);
void IgSyncRunningPanel(S_InGameOverlayItem* psItem);
void IgSyncPanelTimeout(S_InGameOverlayItem* psItem);
void IgSyncTimeOfDay(S_InGameOverlayItem* psItem);
void IgSyncBallSpeed(S_InGameOverlayItem* psItem);
void IgSyncBowlerStamina(S_InGameOverlayItem* psItem);
void IgSyncScoreboardRotator(S_InGameOverlayItem* psItem);
void IgSyncConfidence(S_InGameOverlayItem* psItem);
void IgSyncCrossingSprite(S_InGameOverlayItem* psItem);
void IgSyncPracticeBowlerIcon(S_InGameOverlayItem* psItem);
void IgSyncTimingGauge(S_InGameOverlayItem* psItem);
// The bowling gauge's fill level for a gauge value (0.9 gives 0.8, 1 gives 1).
float IgBowlingGaugeFill(float fValue);
struct CRICKETPLAYER;
// A batsman's line of the rotator (" smith*" for the striker) and its runs ("12 ").
void IgBatsmanLineText(char* pszLine, char* pszColumn, size_t uSize, const CRICKETPLAYER* pBatsman);
// The statistic panels' fillers, each taking its item's window.
void IgFillBatsmanPanel(FeWindow* psWindow);
void IgFillBowlerPanel(FeWindow* psWindow);
void IgFillOverSummaryPanel(FeWindow* psWindow);
void IgFillDismissalPanel(FeWindow* psWindow);
void IgFillBowlerFiguresPanel(FeWindow* psWindow);
void IgFillChasePanel(FeWindow* psWindow);
void IgFillTrailPanel(FeWindow* psWindow);
void IgFillTargetPanel(FeWindow* psWindow);
// Triggers of the ball flow and the bowler: the batsman's figures panel at a delivery, the
// scoreboard rotator during the run-up.
void IgShowDismissalPanel(void);
void IgShowScoreboardRotator(void);
// The last step of the update: in a match between two computer sides a break screen (end of
// over, innings, game or day, start of match) moves the flow on after 30 seconds.
void IgOverlayAutoAdvance(float fFrameTime);
// Tests only: a computer-only match's breaks move on after this many seconds instead of 30
// (0 or less: the 30 again). The same code leaves the break; a test that draws every pass of
// the main loop spends less of its run on a break it does not look at.
void IgSetBreakSeconds(float fSeconds);
// Whether the pad may drive the coin toss (one of the two controllers of the side that won
// it) and the line-up screen (the side it shows); the captain chosen on the line-up screen
// from its focused control.
int IgIsTossWinnerPad(const S_Pad* pPad);
int IgIsLineupSidePad(const S_Pad* pPad);
void IgLineupSetCaptainFromButton(FeButton* psControl);

// ---------------------------------------------------------------------------------------
// The team line-up screen (35): one side's eleven in batting order (controls 10 to 20 of
// window 102) and up to nine reserves (21 to 29), the captain, opening bowlers and keeper
// marked (window 33), and the highlighted player's profile on eight pages (1 general,
// 2 batting, 3 special batting, 4 bowling, 5 special bowling, 6 fielding, 7 and 8 the
// batting and bowling careers of the match's format). The bowler-selection screen (25)
// shows pages 1, 4, 5 and 8 of the same profile.
struct MATCHTEAM;
struct CRICKETPLAYER;
struct S_IgLineup {
    MATCHTEAM* pSide;      // the side shown (a side block of the match record), or NULL
    int32_t iTab;          // the profile page, 1 to 8
    int32_t iPendingPick;  // the name control of a swap's first pick; 0 for none
};
S_IgLineup* IgGetLineup(void);
// Fills screen 35 for the home side (bHome non-zero) or the away side, on page 1 with the
// first of the eleven focused.
void IgLineupOpen(FeScreen* psScreen, int bHome);
// Rebuilds the names and marks of the side shown.
void IgLineupFill(void);
// The side shown, from page 1 (the bowler selection gives the fielding side).
void IgLineupSetTeam(MATCHTEAM* pSide);
// R1 and L1: the next and previous page, wrapping; on screen 25 only pages 1, 4, 5 and 8.
void IgLineupNextTab(FeScreen* psScreen);
void IgLineupPrevTab(FeScreen* psScreen);
// The player's profile on the current page of the current screen.
void IgLineupShowPlayer(const CRICKETPLAYER* pPlayer);
// The pointer or focus over a name: that player's profile.
void IgLineupPlayerOver(FeButton* psControl);
// The bowling rating rows of a page window from iFirstRow on (captions iCaptionBase + row).
void IgLineupFillBowlingTab(FeWindow* psWindow, int iFirstRow, int iCaptionBase, const CRICKETPLAYER* pPlayer);
// Window 34's swap help: shown only before the first ball.
void IgLineupShowSwapHelp(FeScreen* psScreen);
// The line-up changes before the first ball: X picks two names to swap (an injured reserve
// cannot be picked), square makes one of the eleven the opening bowler, circle the keeper.
void IgLineupSwapPick(FeButton* psControl);
void IgLineupMakeKeeper(FeButton* psControl);
void IgLineupMakeOpeningBowler(FeButton* psControl);
// Lets go of a swap's first pick (its control enabled again in the current window).
void IgLineupCancelPick(void);
// The side's maintenance: a captain from the eleven (the best captain, the earlier on a tie;
// 0 when no one has a captaincy rating), the keeper's role given to one player only, and
// the first bowler's role from the first bowling option.
void IgEnsureCaptain(MATCHTEAM* pSide);
void IgSetKeeper(MATCHTEAM* pSide, int iId);
void IgFlagOpeningBowlers(MATCHTEAM* pSide);
// "opening", "middle order", "lower order", "tail ender" (any other order: "opening").
const char* IgGetBattingOrderText(int iOrder);
// Shows the name of replay camera 0 to 9 in the replay menu.
void IgReplaySetCameraName(int iIndex);

struct MATCHTEAM;
// Enters a bowler into the side's list of bowlers used this innings.
void IgAddToBowlersUsed(MATCHTEAM* pSide, int iPlayerId);

struct RpWorld;
struct RwCamera;
// Makes the overlay camera of the match world beside the main camera (match load).
void OverlayCameraInit(RwCamera* pMainCamera, RpWorld* pWorld);
// Destroys the overlay camera of the match world (match unload).
void OverlayCameraDestroy(RpWorld* pWorld);

struct RwV3d;
struct MATCHWAGONWHEEL;
struct CRICKETPLAYER;
// The innings' charts, from the fielding side's scoring of a ball: the runs of the ball for
// the current over (kept here only in matches without an overs limit), and the shot (the
// point it was fielded or crossed the rope, metres) for the wagon wheel, the partnership and,
// with an overs limit, the over.
void IgAddOverRuns(int iRuns);
void IgRecordShot(const RwV3d* pvPoint);
// Appends a shot to a batsman's shot record while it holds fewer than 599: the point's x and
// z times the playing direction, the boundary (4 or 6, else 0) and the runs (at most 15).
void IgWagonWheelAddShot(MATCHWAGONWHEEL* psShots, const RwV3d* pvPosition, int iBoundary, int iRuns);
// The runs of the ball when the bat hit it, else 0.
int IgGetLastShotRuns(void);
// The player's place 0 to 10 in the batting side's eleven; 0 when he is not there.
int IgBatsmanSlot(const CRICKETPLAYER* pPlayer);
// 1 from the third innings on: the charts' second innings pair.
int IgIsSecondInningsPair(void);

// ---------------------------------------------------------------------------------------
// The match summary of the pause, statistics and break screens (buttons 1 and 4 to 9 of
// the window): the sides, the state of the match, the run rate asked for, the competition,
// the ground and a score line per side. Texts are lower case; buffers take at least 128
// bytes.
void IgFillMatchSummary(FeWindow* psWindow);
// The away side's badge on button 25, the home side's on 26.
void IgFillTeamBadges(FeWindow* psWindow);
void IgFillPauseMenu(void);
void IgFillScoreStats(void);
// The state of play or the result in a sentence, without and with an overs limit.
void IgSituationTextMulti(char* pszOut, size_t uSize);
void IgSituationTextLimited(char* pszOut, size_t uSize);
// The two score lines (of the side that batted first, then the other), 256 bytes each; a
// line the innings does not fill keeps its text.
void IgScoreLinesMulti(char* pszLine1, char* pszLine2);
void IgScoreLinesLimited(char* pszLine1, char* pszLine2);
// "english county match", "2nd test": the match's competition.
void IgCompetitionName(char* pszOut, size_t uSize);

// ---------------------------------------------------------------------------------------
// The scorecard pages (screens 6 batting, 36 the batsmen's figures, 37 bowling). Innings
// are 0 to 3 in the text builders, 1 to 4 in the card's fill.
struct FeListControl;
void IgFillScoreCard(FeListControl* psList, int iPage, int iInnings);
// The two halves of a dismissal: "c. smith", "c.& b.", "runout", "st. jones" and
// "not out", "b. warne".
void IgScoreCardOutText(char* pszOut, size_t uSize, const CRICKETPLAYER* pPlayer);
void IgScoreCardBowlerText(char* pszOut, size_t uSize, const CRICKETPLAYER* pPlayer);
// "12,40,41" (" " before the first wicket); "0 - 12,1 - 40".
void IgFallOfWicketsText(char* pszOut, size_t uSize, int iInnings);
void IgWicketListText(char* pszOut, size_t uSize, int iInnings);
// The extras in all; "12.3 overs" or "20 overs"; "all out after 48 overs"; "132/4 off 20 overs".
void IgExtrasTotalText(char* pszOut, size_t uSize, int iInnings);
void IgOversText(char* pszOut, size_t uSize, int iInnings);
void IgInningsSummaryText(char* pszOut, size_t uSize, int iInnings);
void IgScoreLineText(char* pszOut, size_t uSize, int iInnings);

struct S_GameEngine;
// The clock item at release, and the bowling panels when a delivery is chosen (the scene)
// or taken away once the ball is in the field (NULL).
void IgShowClockItem(void);
void IgShowBowlingOverlays(S_GameEngine* psEngine);

// The user fielding camera, the running panel and the pitch strip of an lbw replay.
int IgIsUserFieldingCameraActive(void);
void IgSetUserFieldingCamera(int iOn);
void IgSetRunningOverlay(int iOn);
void IgSetPitchStripVisible(int iVisible);

// Overlay items and panels of a delivery, an over and the autoplay.
// The message of the end-of-over panel (nothing when that screen is not present).
void IgSetEndOfOverMessage(const char* pszText);
void IgPreloadOverlayTextures(void);
void IgConstantOverlaysOn(void);
void IgConstantOverlaysOff(void);
void IgOverlayItemsAllOff(void);
void IgHideClockItem(void);
void IgShowNewBowlerPanel(void);
void IgShowPartnershipPanelReset(void);
void IgShowOverSummaryPanel(void);
void IgShowGameTime(void);
// The user's batting camera; the debug camera mode (non-zero while it is in use).
void IgSetUserBattingCamera(void);
int IgGetDebugCameraMode(void);

// ---------------------------------------------------------------------------------------
// The match render's overlay passes, overlay items, in-game windows and the match start.
// The overlay camera follows the main camera (first in every match render); the overlay is
// drawn after the scene's camera update (frame time in seconds); the pitch strip.
void OverlayCameraUpdate(void);
void OverlayRender(float fFrameTime);
void IgRenderPitchStrip(void);
// Switches an overlay item on (bOff 0) or off (bOff 1).
void IgOverlayItemSwitch(int iItem, int bOff);
// The start-match action behind the start-of-match screen: flushes the queued cut-scenes,
// opens the input gate, overlay state play, flow state play and the match introduction.
void IgStartMatch(void);

// ---------------------------------------------------------------------------------------
// The coin toss (screen 32) and the in-game settings (screen 15).
struct MATCHTEAM;
struct S_FeRect;
// An {id, text} pair of the toss screen's condition tables; the lookup answers the text of
// the first entry with that id, else the first entry's text ("" for no table).
struct S_IgIdText {
    int iId;
    const char* pszText;
};
const char* IgLookupText(const S_IgIdText* psTable, int iCount, int iId);
// The toss's winner chooses while the coin toss screen shows; a computer winner's choice
// is made at once and shown in a message. Either way the match starts after a 7-second
// delay with the batting side's pads in the first two slots.
// Resolves the toss: who bats first, the innings started, the pads from the set-up (the
// batting side's first), the computer-side flags, the choice's panels hidden, the message
// (bShowMessage with a text), the input gate closed and the start delay begun.
void IgCoinTossResolve(int bAwayBats, int bShowMessage, const char* pszText);
// 1 when the home team won the toss with a controller, 0 when the away team did; a toss won
// by the computer leaves it as it was.
int IgTossWinnerIsHome(void);
// In the current profile: the runs indicator off on hard difficulty, the batting aid off.
void IgClearTossAids(void);
// Opens a message window in the menu font: one or two choices, or none and it closes by
// itself (after 3 s, or once the callback has run when only a second caption is given).
typedef int (*FeMessageBoxCallback)(void);
int IgShowMessageWindow(const char* pszText, const char* pszFirst, const char* pszSecond,
                        FeMessageBoxCallback pfnCallback, const S_FeRect* psRect);
// 1 when one of the four player pads can rumble; 1 unless the match is played on hard.
int IgAnyPadHasRumble(void);
int IgIsNotHardDifficulty(void);
// "on" for a non-zero flag, else "off".
const char* IgSettingsOnOffText(int bFlag);
// Enables or disables option iId's label (window 102) and value (window 103) on screen 15;
// the value shows "on" only when enabled and set. Answers the flag in force (0 when off).
int IgSettingsSetOption(int iId, int bFlag, int bEnabled);
// A volume slider's value: (maximum + 0.2) x volume / full scale, the volume held to 0 to
// the full scale.
void IgSettingsSetSlider(FeButton* psSlider, int iVolume, int iFullScale);
// Fills screen 15 from the current profile; a disabled option is stored off.
void IgSettingsFill(void);
// One step of the volume slider with the control's id, the sound group's volume following
// and stored in the profile; nothing at the end of its range.
void IgSettingsSliderUp(FeButton* psControl);
void IgSettingsSliderDown(FeButton* psControl);
struct FeScreen;
struct FeWindow;
// The window with that id in the screen, or NULL; shown (state 2) and hidden (state 3).
FeWindow* IgFindWindow(FeScreen* psScreen, int iId);
void IgWindowShow(FeWindow* psWindow);
void IgWindowHide(FeWindow* psWindow);

// ---------------------------------------------------------------------------------------
// Controls of the in-game screens and the match facts the field editor asks for.
struct FeButton;
// The control with that id in the window, or NULL; the same in window iWindowId of the screen.
FeButton* IgFindButton(FeWindow* psWindow, int iId);
FeButton* IgFindScreenButton(FeScreen* psScreen, int iWindowId, int iId);
// A gauge control's value (the level its bar is drawn to), read and written.
int IgButtonGetGauge(const FeButton* psButton);
void IgButtonSetGauge(FeButton* psButton, int iValue);
// The text of the control with that id in the window (NULL clears it).
void IgWindowSetButtonText(FeWindow* psWindow, int iId, const char* pszText);
// Colours a dot by index (0 red, 1 blue, 2 green, 3 yellow, 4 white, 5 dim yellow; alpha
// 192) and flags it for redraw.
void IgGraphSetColour(FeButton* psControl, int iIndex);
// Writes a dot's whole colour word (R, G, B, A from the low byte up) and flags it for redraw.
void IgGraphSetColourWord(FeButton* psControl, uint32_t uColour);
// Places a dot at (x, y) of the 640 x 480 overlay space and shows it.
void IgDotMove(FeButton* psControl, float fX, float fY);
// 1 when the match has an overs limit.
int IgIsLimitedOversMatch(void);
// 1 during the first 2, 4 or 15 overs of an innings of a 10-, 20- or 45- or 50-over match.
int IgFieldingRestrictionsInForce(void);

// The practice overlay: item 23 (the batting side's), the bowler icon and the bowling gauge.
void IgShowPracticeItem23(void);
void IgHidePracticeItem23(void);
void IgShowPracticeBowlerIcon(void);
void IgHidePracticeBowlerIcon(void);
void IgShowPracticeBowlingGauge(int bOn);

// ---------------------------------------------------------------------------------------
// What the cut-scenes show: the third umpire's decision panel (shown with both icons off,
// first or second icon lit, hidden), the line-up screen of the home (1) or away (0) eleven,
// the overlay items shown in step, the gameplay screen, the game time item, the scrolling
// text, the batsman, partnership and batsman-out panels, and the start of the match after
// the intro's wait.
void IgDecisionPanelShow(void);
void IgDecisionPanelSelectFirst(void);
void IgDecisionPanelSelectSecond(void);
void IgDecisionPanelHide(void);
void IgFillLineupScreen(int bHome);
void IgOverlayItemsForceSync(void);
void IgShowGameplayScreen(void);
void IgShowGameTimeItem(void);
void IgHideGameTimeItem(void);
void IgShowScrollingText(void);
void IgShowNewBatsmanPanel(void);
void IgShowPartnershipPanel(void);
void IgShowBatsmanOutPanel(void);

// ---------------------------------------------------------------------------------------
// The in-game handlers bound by name: the third table of the front end's lookup chain
// (g_asIgeHandlers, igehandlers.cpp). Each takes the object whose binding list held it and
// answers 0 handled, 3 refused or 4 not handled. The cut-scenes also call OnIgeStartMatch
// when the start delay ends (with no object).

struct S_FeHandlerName;
// The pair of the 168 in-game names that equals pszName without regard to case; a miss
// goes on to the front end's default table.
const S_FeHandlerName* IgeFindHandlerByName(const char* pszName);
int OnIgeTeamLineup(void* pTarget);
int OnIgeTeamPlayerOver(void* pTarget);
int OnIgeTeamTypeSwap(void* pTarget);
int OnIgeTeamSwapX(void* pTarget);
int OnIgeTeamSwapSquare(void* pTarget);
int OnIgeTeamSwapCircle(void* pTarget);
int OnIgeTeamSwapStart(void* pTarget);
int OnIgeTeamL1(void* pTarget);
int OnIgeTeamR1(void* pTarget);
int OnIgeTeamExit(void* pTarget);
int IgFieldEditDownHack(void* pTarget);
int OnColorIn(void* pTarget);
int OnColorRight(void* pTarget);
int OnIgeFillAutoplay(void* pTarget);
int OnIgeStartMatch(void* pTarget);
int OnIgeStartOfMatchScreen(void* pTarget);
int OnIgeCoinToss(void* pTarget);
int OnIgeCoinChoice(void* pTarget);
int OnIgeDeclare(void* pTarget);
int OnIgeCameraOver(void* pTarget);
int OnIgeCameraL1(void* pTarget);
int OnIgeCameraR1(void* pTarget);
int OnIgeCameraSelect(void* pTarget);
int OnCameraTransIn(void* pTarget);
int ShotEditRewardR1(void* pTarget);
int ShotEditRewardL1(void* pTarget);
int ShotEditToggleR1(void* pTarget);
int ShotEditToggleL1(void* pTarget);
int LoadSAFS(void* pTarget);
int FillPWDebug(void* pTarget);
int PWDebugToggleR1(void* pTarget);
int PWDebugToggleL1(void* pTarget);
int ShotStyleToggleL1(void* pTarget);
int ShotStyleToggleR1(void* pTarget);
int ShotZonesToggle(void* pTarget);
int ShotTimingToggleL1(void* pTarget);
int ShotTimingToggleR1(void* pTarget);
int DebugRefreshCommentary(void* pTarget);
int OnIgeCorvanDebug(void* pTarget);
int OnIgeOverBowler(void* pTarget);
int OnIgeFillEndOfInnings(void* pTarget);
int OnIgeFillEndOfOver(void* pTarget);
int OnIgeExitGame(void* pTarget);
int OnIgeQuitGame(void* pTarget);
int OnIgeResumeGame(void* pTarget);
int OnIgeGameOptions(void* pTarget);
int OnIgeMainMenu(void* pTarget);
int OnIgeSaveOver(void* pTarget);
int OnIgeSaveX(void* pTarget);
int OnIgeSaveT(void* pTarget);
int OnIgeSettingsOver(void* pTarget);
int OnIgeSettingsOff(void* pTarget);
int OnIgeEndOfGame(void* pTarget);
int OnIgeBowlSide(void* pTarget);
int OnIgeScoreCardMouseOver(void* pTarget);
int OnIgeBowlSwap(void* pTarget);
int OnIgeSelectBowler(void* pTarget);
int OnIgeBowlerStatsToggle(void* pTarget);
int OnIgeBatSwap(void* pTarget);
int OnGotoFieldEdit(void* pTarget);
int OnIgeFieldCustomRight(void* pTarget);
int OnIgeFieldCustomLeft(void* pTarget);
int OnIgeFieldCustomDown(void* pTarget);
int OnIgeFieldCustomUp(void* pTarget);
int OnIgeFieldEditorOver(void* pTarget);
int OnIgeFieldEditorX(void* pTarget);
int OnIgeFillFieldEditor(void* pTarget);
int OnIgeFieldEditorDown(void* pTarget);
int OnIgeFieldEditorUp(void* pTarget);
int OnIgeFieldCustomX(void* pTarget);
int OnIgeFieldEditorGoCustom(void* pTarget);
int OnIgeEndOver(void* pTarget);
int OnIgeEndInnings(void* pTarget);
int OnIgeEndGame(void* pTarget);
int OnIgeScoreCardInningsX(void* pTarget);
int OnIgeScoreCardInningsOver(void* pTarget);
int OnIgeScoreCardTransitionIn(void* pTarget);
int OnIgeScoreCardTriangle(void* pTarget);
int OnIgeDebugGraphicsOne(void* pTarget);
int OnIgeDebugGraphicsTwo(void* pTarget);
int OnIgeDebugFieldingSwitchOne(void* pTarget);
int OnIgeDebugFieldingSwitchTwo(void* pTarget);
int OnIgeDebugManualFieldOne(void* pTarget);
int OnIgeDebugBallTraceOne(void* pTarget);
int OnIgeDebugBallTraceTwo(void* pTarget);
int OnIgeDebugCameraOne(void* pTarget);
int OnIgeDebugCameraTwo(void* pTarget);
int OnIgeDebug(void* pTarget);
int OnIgeDebugBatmanStrokes(void* pTarget);
int OnIgeDebugRadarOne(void* pTarget);
int OnIgeDebugRadarTwo(void* pTarget);
int OnIgeReloadMenus(void* pTarget);
int OnIgeIsNotImp(void* pTarget);
int OnIgeIsNotImpOff(void* pTarget);
int OnIgePauseMenu(void* pTarget);
int OnIgeNextOverlay(void* pTarget);
int OnIgePreviousOverlay(void* pTarget);
int OnIgeMatchConds(void* pTarget);
int OnIgeScoreStats(void* pTarget);
int OnIgeSelectBatsman(void* pTarget);
int OnIgeOverBatsman(void* pTarget);
int OnIgeSettingsXPush(void* pTarget);
int OnIgeSettingsSliderR1(void* pTarget);
int OnIgeSettingsSliderL1(void* pTarget);
int OnIgeSettings(void* pTarget);
int OnSubMenuTPress(void* pTarget);
int OnIgeFillSpiderGraph(void* pTarget);
int UpdateSpiderGraph(void* pTarget);
int OnIgeFillGraph(void* pTarget);
int OnIgeHBInnings(void* pTarget);
int OnIgeHBTeam1(void* pTarget);
int OnIgeHBTeam2(void* pTarget);
int OnIgeEmptyGraph(void* pTarget);
int OnIgeWormInnings(void* pTarget);
int OnIgeWormTeam1(void* pTarget);
int OnIgeWormTeam2(void* pTarget);
int OnIgeWagonWheel(void* pTarget);
int OnIgeWagonPlayerOver(void* pTarget);
int OnIgeWagonTeam(void* pTarget);
int OnIgeWagonInnings(void* pTarget);
int OnIgeSpiderTeam(void* pTarget);
int OnIgeSpiderInnings(void* pTarget);
int OnIgeFillPartnership(void* pTarget);
int OnIgePartnershipInnings1(void* pTarget);
int OnIgePartnershipInnings2(void* pTarget);
int OnIgePartnershipInnings3(void* pTarget);
int OnIgePartnershipInnings4(void* pTarget);
int OnIgeManhattanTransIn(void* pTarget);
int OnIgeManhattanTeam1(void* pTarget);
int OnIgeManhattanTeam2(void* pTarget);
int OnIgePraticeReturn(void* pTarget);
int OnIgePracticeBatterHandSwitch(void* pTarget);
int OnIgePracticeBowlerTypeSwitchR1(void* pTarget);
int OnIgePracticeBowlerTypeSwitchL1(void* pTarget);
int OnIgePracticeBowlerHandSwitch(void* pTarget);
int OnIgePracticeSwitchBatBowl(void* pTarget);
int OnIgePracticeQuit(void* pTarget);
int OnIgePracticeMenu(void* pTarget);
int OnIgePracticeOver(void* pTarget);
int OnIgeActionReplayEnter(void* pTarget);
int OnIgeActionReplayExit(void* pTarget);
int OnIgeReplayControlFrameAdvance(void* pTarget);
int OnIgeReplayControlFrameRewind(void* pTarget);
int OnIgeReplayControlSlow(void* pTarget);
int OnIgeReplayControlSlowRewind(void* pTarget);
int OnIgeReplayControlRewind(void* pTarget);
int OnIgeReplayControlFastForward(void* pTarget);
int OnIgeReplayControlPause(void* pTarget);
int OnIgeReplayControlCamForward(void* pTarget);
int OnIgeReplayControlCamBackward(void* pTarget);
int OnIgeReplayControlHide(void* pTarget);
int OnIgeAutoplayWicket(void* pTarget);
int OnIgeAutoPlayInnings(void* pTarget);
int OnIgeAutoplayOver(void* pTarget);
int OnIgeOverlaysOversSel(void* pTarget);
int OnIgeOverlaysOversUnSel(void* pTarget);
int OnIgeTools(void* pTarget);
int OnIgeSave(void* pTarget);

// ---------------------------------------------------------------------------------------
// Drawing primitives of the charts and panels. The overlay is laid out on 640 x 480, y up.
struct CRICKETPLAYER;
// A dot: an image control 16 x 16 at (x, y), visible, texture "dot2", black, opaque.
void IgDotInit(FeButton* psControl, float fX, float fY);
// A line: a path control (depth 5, red, opaque) from (x0, y0) to (x1, y1); set rebuilds it;
// to and move-to add a segment or start a new sub-path; dashed draws dashes of length
// fStep with gaps of fStep along y from x0 to x1.
void IgLineInit(FeButton* psControl, float fX0, float fY0, float fX1, float fY1);
void IgLineSet(FeButton* psControl, float fX0, float fY0, float fX1, float fY1);
void IgLineTo(FeButton* psControl, float fX, float fY);
void IgLineMoveTo(FeButton* psControl, float fX, float fY);
void IgLineDashed(FeButton* psControl, float fStep, float fX0, float fY, float fX1);
// A line's colour by the index of IgGraphSetColour (alpha kept, except index 3: 255).
void IgLineSetColour(FeButton* psControl, int iIndex);
// Centres a text control on fCentre for a text of width uWidth.
void IgPlaceTextLine(FeButton* psControl, float fCentre, uint32_t uWidth);
// A control tick that steps the digit of the texture name's fifth character, 1 to 7, every
// 0.04 s.
uint8_t IgSpriteFrameTick(FeButton* psControl, float fSeconds);

// ---------------------------------------------------------------------------------------
// Text helpers. The fill forms write at most uSize bytes (at least 32 are expected) and
// log a text that had to be cut.
constexpr size_t kIgTextBytes = 32;
// "" for 1, "s" ("es") for any other number.
const char* IgPluralS(int n);
const char* IgPluralEs(int n);
// "1st", "2nd", "3rd", "4th", "11th", "21st"; the same followed by " over".
void IgOrdinalText(char* pszOut, size_t uSize, int n);
void IgOrdinalOverText(char* pszOut, size_t uSize, int n);
// Shortens a name in place to at most n characters: an initial and its dot go first, then
// lone vowels and dots from the end back, then the rest is cut.
void IgAbbreviateName(char* pszText, int n);
// The bowler type's name ("right arm offspin") and short name ("os"); 0 and unknown types
// are leg spin.
const char* IgBowlerTypeName(int iType);
const char* IgBowlerTypeShort(int iType);
// "(os)": the player's short type name in brackets.
void IgBowlerTypeShortText(char* pszOut, size_t uSize, const CRICKETPLAYER* pPlayer);
// The team's badge ("b_") and logo ("l_") texture names; the one-day league's ("bc_", "lc_")
// while the current competition is the national league (also inside an English season).
const char* IgTeamBadgeTexture(int iTeamId);
const char* IgTeamLogoTexture(int iTeamId);
// The logo of the side batting (fielding) in the current innings on the control.
void IgSetBattingLogo(FeButton* psControl);
void IgSetBowlingLogo(FeButton* psControl);
// The match clock as "h:mm am" or "h:mm pm"; 18:00 once the match is over by time.
void IgTimeOfDayText(char* pszOut, size_t uSize);
// "<team> lead by n run(s)".
void IgLeadText(char* pszOut, size_t uSize, const char* pszTeam, int n);
// The match's chance of rain in a word: "none", "low", "medium" or "high".
const char* IgRainChanceText(void);
// A side's summary over the match so far: the runs it scored and the wickets it took.
struct S_IgSideSummary {
    int iRuns;
    int iWickets;
};
S_IgSideSummary IgSideSummary(int iTeamId);
// Runs an over in the current innings (its completed overs, at least 1).
float IgCurrentRunRate(void);
// "current run" and "rate: 4.50".
void IgCurrentRunRateText(char* pszLine1, char* pszLine2, size_t uSize);
// The runs still wanted (the difference of the side summaries, plus one) an over left; 0
// when no overs are left.
float IgRequiredRunRate(void);
// "12.3 overs": the current innings' completed overs and the bowler's balls of this over.
void IgCurrentOversText(char* pszOut, size_t uSize);
// 1 when the match has no overs limit.
int TestMatch(void);

// ---------------------------------------------------------------------------------------
// Shared operations on the in-game screens (every one ignores a missing screen, window or
// control) and on the match record.
typedef void (*IgWindowFn)(FeWindow* psWindow);
void IgForEachWindow(FeScreen* psScreen, IgWindowFn pfnEach);
void IgButtonSetEnabled(FeButton* psControl, int bEnabled);
void IgButtonSetVisible(FeButton* psControl, int bVisible);
void IgButtonToggleVisible(FeButton* psControl);
void IgButtonSetText(FeButton* psControl, const char* pszText);
// The text "%d" or "%.2f" of a number.
void IgButtonSetInt(FeButton* psControl, int n);
void IgButtonSetReal(FeButton* psControl, float f);
// Slides a slider's shown value towards the value.
void IgSliderSlideTo(FeButton* psSlider, int iValue);
// 1 when the control shows the player's name, whole or shortened to 13, ignoring case.
int IgButtonTextIsPlayerName(const FeButton* psControl, const CRICKETPLAYER* pPlayer);
// The side blocks of the match record fielding and batting in the current innings.
MATCHTEAM* IgGetBowlingTeam(void);
MATCHTEAM* IgGetBattingTeam(void);
int IgIsMultiDayMatch(void);
// 1 when the player's batting status is a dismissal.
int IgPlayerIsOut(const CRICKETPLAYER* pPlayer);
// Entries of the current innings' scorecard for which the test holds: the batting card for
// the batting side, else the bowling card.
typedef int (*IgPlayerTestFn)(const CRICKETPLAYER* pPlayer);
int IgCountScorecard(const MATCHTEAM* pSide, IgPlayerTestFn pfnTest);
// Moves the text controls of the loaded in-game screens that sit two units too high.
void IgAdjustMenuLayout(void);

// ---------------------------------------------------------------------------------------
// The user's cameras: choices 1 to 4 are the batting views, 5 to 8 the fielding views
// ("BattingCamera" ... "FieldingAction"), kept in the profile; which set is in force; the
// free debug camera (mode 1 while it is in use, the match code then leaves the cameras
// alone).
constexpr int kIgCameraChoices = 8;
enum : int { IG_CAMERA_BATTING = 2, IG_CAMERA_FIELDING = 3 };
extern int g_iIgCameraMode;
// A choice held to 1..8; its camera's name and the camera screen's icon.
int IgCameraChoiceClamp(int iChoice);
const char* IgCameraChoiceName(int iChoice);
const char* IgCameraChoiceIcon(int iChoice);
// The profile's choice becomes the one given, its icon goes onto the icon control, and the
// view follows when its set is in force.
void IgSetBattingCameraChoice(FeButton* psIcon, int iChoice);
void IgSetFieldingCameraChoice(FeButton* psIcon, int iChoice);
// A camera screen toggle (id 1 batting, 2 fielding) moved: its text becomes the choice.
void IgCameraToggleChanged(FeButton* psToggle);
void IgSetDebugCameraMode(int iMode);
// The camera screen from the profile: the sides' logos and both toggles at its choices.
void IgFillCameraScreen(FeScreen* psScreen);

// The replay screen (18): the ten replay camera names, and the playing flag the pause
// control alternates (it starts at 0 and is kept from one replay to the next).
constexpr int kIgReplayCameras = 10;
const char* IgReplayCameraName(int iIndex);
int IgReplayIsPlaying(void);
// A window of the replay screen swaps between shown and hidden; other states stay.
void IgReplayToggleWindow(FeWindow* psWindow);

// The field editor's list of set-ups (screen 22): twelve rows over the twenty set-ups of the
// current bowler's block, scrolled by 0 to 8; the fielders of the row in focus on the
// preview; the choice of a set-up for the bowler.
int IgFieldEditorScrollOffset(void);
// The block position (0..19) of list entry 0..19, with the restrictions' order or without.
int IgFieldEditorEntryPosition(int iEntry, int bRestrictions);
// A fielder's place in scene units on the preview (before the dot's own offset).
void IgFieldPosToScreen(float fX, float fZ, float* pfScreenX, float* pfScreenY);
// A fielder's dot of the preview (window 104) moved to his place in scene units: the place
// on the preview, moved by (80, 100) less half the dot's size, and redrawn.
void IgFieldEditorDotPlace(FeButton* psDot, float fX, float fZ);
void IgFieldEditorOpen(FeScreen* psScreen);
void IgFieldEditorFillList(FeScreen* psScreen);
void IgFieldEditorFocus(FeButton* psRow);
void IgFieldEditorShowSetup(FeButton* psRow);
void IgFieldEditorUp(FeButton* psRow);
void IgFieldEditorDown(FeButton* psRow);
void IgFieldEditorChoose(FeButton* psRow);

// The break screens (end of over 3, innings 4, game 5; start of match 27): badges, the
// match summary and which choices are open.
void IgFillEndOfOver(FeScreen* psScreen);
void IgFillEndOfInnings(FeScreen* psScreen);
void IgFillEndOfGame(FeScreen* psScreen);
void IgFillStartOfMatch(FeScreen* psScreen);
// 1 when a replay of the last ball can be shown.
int IgReplayAvailable(void);
// The in-match save (screen 24): the sides' logos, a slot's stored description on focus,
// and the save into slot (control id - 8) with a description of the match so far: the
// competition, "eng v aus 2nd innings" and the coming over ("13th over"), cut to the buffer.
constexpr size_t kIgSaveDescriptionBytes = 300;
void IgFillSaveGame(FeScreen* psScreen);
void IgSaveSlotFocus(FeButton* psSlot);
void IgSaveToSlot(FeButton* psSlot);
void BuildSaveGameDescription(char* pszBuffer, size_t uSize);
// The partnerships (screen 20) of innings 0..3: a bar and a label for each wicket; the runs
// two batsmen (batting-order indices) made together in a partnership of a side's innings.
void IgOpenPartnerships(FeScreen* psScreen);
void IgFillPartnerships(int iInnings);
int IgPartnershipRuns(int iSide, int iInnings, int iPartnership, int iBatsmanA, int iBatsmanB);
// The manhattan: the runs of each over of a side's first innings as bars (held to 50, the
// table's length; none for 0) with a mark for each wicket (at most ten).
void IgOpenManhattan(FeScreen* psScreen);
void IgFillManhattanBars(FeWindow* psWindow, int iBars, int iSide);

// ---------------------------------------------------------------------------------------
// Charts of the statistics screens: the spider graph (14), the worm (16), the heartbeat
// (17) and the wagon wheel (19). Drawn when a screen is filled or a switch pressed.
//
// The spider's lines and the wagon wheel's sector totals of the batsman whose name button
// is given (id - 10 is his batting-card index), for the side and innings the captions name.
void IgUpdateSpiderGraph(FeButton* psButton);
void IgFillWagonWheel(FeButton* psButton);
// The wagon-wheel sector 0..7 of a shot's ground point (metres, batsman facing +z).
int IgWagonWheelSector(float fX, float fZ);
// Multi-day matches only: the other innings of the shown batsman.
void IgSpiderToggleInnings(void);
void IgWagonToggleInnings(void);
// Worm (screen 16) or heartbeat (17); any other screen gets the sides' names and score.
void IgFillGraph(FeScreen* psScreen);
void IgWormToggleInnings(void);
void IgHeartbeatToggleInnings(void);
// One side's curve, key, code and (worm) wicket dots or (heartbeat) average shown or hidden.
void IgWormToggleTeam1(void);
void IgWormToggleTeam2(void);
void IgHeartbeatToggleTeam1(void);
void IgHeartbeatToggleTeam2(void);
// Screens 14 and 19: the innings caption back to the first innings.
void IgEmptyGraph(FeScreen* psScreen);
// A side's (0 home, 1 away) runs from over 0 through iOver of its first or second innings.
int IgGraphCumulativeRuns(int iOver, int bSecondInnings, int iSide);
// The innings index 0..3 of a side's first (0) or second (1) innings, follow-on included.
int IgGetScorecardInnings(int iInningsOfSide, int iSide);

// ---------------------------------------------------------------------------------------
// Menu fillers and the choices they carry out. A control's id minus 10 indexes an eleven.
struct CRICKETMATCH;
struct CRICKETPLAYER;
struct MATCHTEAM;
// Bowler selection (screen 25): the fielding side's bowling card, each entry enabled while
// the player may bowl the next over (not the last over's bowler, not the keeper, below
// the quota: the overs limit / 5, or 4000 without a limit); his details on mouse-over; the
// pick (from a fielding-side pad only) becomes the current bowler.
int IgMaxOversPerBowler(const CRICKETMATCH* pMatch);
int IgBowlerMayBowl(const CRICKETPLAYER* pPlayer);
int IgPadIsFieldingSide(const S_Pad* pPad);
void IgFillBowlSwap(FeScreen* psScreen);
void IgFillBowlerInfo(FeButton* psControl);
void IgSelectBowler(FeButton* psControl);
// Batting order (screen 9): batsmen in and those who have batted greyed out; the first press
// picks an entry, the second swaps the two in the eleven and the batting card.
void IgFillBatSwap(FeScreen* psScreen);
void IgFillBatsmanInfo(FeButton* psControl);
void IgBatSwapPress(FeButton* psControl);
void IgSwapBattingOrder(FeButton* psControl);
// Match conditions (screen 8): sky, pitch, temperature, rain, the ball's age and the day.
void IgFillMatchConditions(FeScreen* psScreen);
// An in-game setting's switch on screen 15 flipped, with the profile's option bit.
void IgSettingsToggle(FeButton* psControl);
// The spider graph's (14) and wagon wheel's (19) screens: the batting side first, the
// shoulder buttons the other side; the innings switches only without an overs limit.
void IgFillSpiderScreen(FeScreen* psScreen);
void IgSpiderSwapTeam(FeScreen* psScreen);
void IgFillWagonWheelScreen(FeScreen* psScreen);
void IgWagonWheelSwapTeam(FeScreen* psScreen);
void IgGraphInningsButtons(FeScreen* psScreen);
// The practice menu's bowler-kind toggle (screen 252) to the practice set-up.
void IgPracticeBowlerFromText(void);
// "n/a" on a menu entry that does nothing while the pointer is over it, its text kept.
void IgButtonShowNotAvailable(FeButton* psControl);
void IgButtonRestoreText(FeButton* psControl);

// ---------------------------------------------------------------------------------------
// The practice menu (screen 252, toggles 2 to 4 of window 102) and the debug screen (255).
// The practice menu's text for a practice bowler type 0..9.
const char* IgPracticeBowlerTypeText(int iBowlerType);
// The bowler-type toggle's choice to the practice set-up, pending until the menu is left;
// answers 0.
int IgApplyPracticeBowlerType(void);
// The debug screen's shot-editor list buffer, terminator included (bytes).
constexpr int kIgShotListBytes = 1024;
