// In-game overlay and menus. Not built yet: what exists are the services the game flow
// calls, as placeholders (overlay_pending.cpp).
#pragma once

#include <cstdint>

// Overlay states the flow switches to.
enum : int {
    IG_OVERLAY_PAUSE = 1,
    IG_OVERLAY_PLAY = 2,
    IG_OVERLAY_END_OF_OVER = 5,
    IG_OVERLAY_END_OF_INNINGS = 6,
    IG_OVERLAY_END_OF_GAME = 7,
    IG_OVERLAY_START_OF_MATCH = 8
};

void IgSetOverlayState(int iState);
// Makes the in-game screen of that id current (the front end's command interpreter calls it
// while the menus run over a match).
void IgSetCurrentScreen_(int iId);
// The overlay's state (IG_OVERLAY_...; 3 replay).
int IgGetOverlayState(void);
// Load and unload the in-game overlay for a match.
void IgOverlayInit(void);
void IgOverlayShutdown(void);
// One overlay frame (menus, timers, controller routing); the frame time in seconds.
void IgOverlayUpdate(float fFrameTime);
// The in-game menus' reading of the pads, run by the front end's tick in the match and
// practice menu modes.
void IgRouteControllers(void);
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
// The innings' charts, from the fielding side's scoring of a ball: the runs of the ball for
// the current over (kept here only in matches without an overs limit), and the shot (the
// point it was fielded or crossed the rope, metres) for the wagon wheel, the partnership and,
// with an overs limit, the over.
void IgAddOverRuns(int iRuns);
void IgRecordShot(const RwV3d* pvPoint);

struct S_GameEngine;
// The clock item at release, and the bowling panels when a delivery is chosen.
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
// overlay state play, flow state play and the match introduction.
void IgStartMatch(void);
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
