// Placeholders: the in-game overlay is not built yet.
#include "lib/overlay/overlay.h"

#include <cstring>

#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

// The start-of-match screen cannot be shown yet, so nothing would ever let a match begin:
// the state is kept so that the overlay's update can start the match at once instead.
// The break screens (end of over, of innings, of match) cannot be shown either: each is left
// after kBreakSeconds the way its continue button would leave it.
namespace {
int s_iPendingOverlayState;
float s_fBreakSeconds;
constexpr float kBreakSeconds = 2.0f;
constexpr char kszDefaultFieldingCamera[] = "FieldingCamera";
}  // namespace

// The flow is linked after this module, hence the weak references.
__attribute__((weak)) E_GameState GameStateGet(void);
__attribute__((weak)) E_GameState GameStateSet(E_GameState eState);

PENDING_FN void IgSetOverlayState(int iState)
{
    PendingNoteCall("IgSetOverlayState", iState);
    PENDING_LOG_ONCE("IgSetOverlayState");
    s_iPendingOverlayState = iState;
    s_fBreakSeconds = 0.0f;
}

// The state last set.
PENDING_FN int IgGetOverlayState(void)
{
    return s_iPendingOverlayState;
}

PENDING_FN void IgOverlayInit(void)
{
    PendingNoteCall("IgOverlayInit");
    PENDING_LOG_ONCE("IgOverlayInit");
}

PENDING_FN void IgOverlayShutdown(void)
{
    PendingNoteCall("IgOverlayShutdown");
}

PENDING_FN void IgOverlayUpdate(float fFrameTime)
{
    PendingNoteCall("IgOverlayUpdate");
    if (GameStateGet == NULL || GameStateSet == NULL)
        return;
    const E_GameState eState = GameStateGet();
    if (s_iPendingOverlayState == IG_OVERLAY_START_OF_MATCH && eState == GS_START_OF_MATCH) {
        IgStartMatch();
        return;
    }
    E_GameState eContinue = GS_NONE;
    if (s_iPendingOverlayState == IG_OVERLAY_END_OF_OVER && eState == GS_END_OF_OVER)
        eContinue = GS_EXIT_END_OF_OVER;
    else if (s_iPendingOverlayState == IG_OVERLAY_END_OF_INNINGS && eState == GS_END_OF_INNINGS)
        eContinue = GS_EXIT_END_OF_INNINGS;
    else if (s_iPendingOverlayState == IG_OVERLAY_END_OF_GAME && eState == GS_END_OF_GAME)
        eContinue = GS_EXIT_END_OF_GAME;
    if (eContinue == GS_NONE)
        return;
    s_fBreakSeconds += fFrameTime;
    if (s_fBreakSeconds >= kBreakSeconds) {
        s_fBreakSeconds = 0.0f;
        GameStateSet(eContinue);
    }
}

PENDING_FN void IgStartMatch(void)
{
    PendingNoteCall("IgStartMatch");
    CutSceneFlushQueue(CutSceneGetCurrent());
    IgSetOverlayState(IG_OVERLAY_PLAY);
    if (GameStateSet != NULL)
        GameStateSet(GS_PLAY_GAME);
    CutSceneMatchIntro();
}

PENDING_FN void IgAddToBowlersUsed(MATCHTEAM* pSide, int iPlayerId)
{
    PendingNoteCall("IgAddToBowlersUsed", iPlayerId);
    PENDING_LOG_ONCE("IgAddToBowlersUsed");
}

PENDING_FN void IgAddOverRuns(int iRuns)
{
    PendingNoteCall("IgAddOverRuns", iRuns);
    PENDING_LOG_ONCE("IgAddOverRuns");
}

PENDING_FN void IgRecordShot(const RwV3d* pvPoint)
{
    PendingNoteCall("IgRecordShot");
    PENDING_LOG_ONCE("IgRecordShot");
}

PENDING_FN void OverlayCameraInit(RwCamera* pMainCamera, RpWorld* pWorld)
{
    PendingNoteCall("OverlayCameraInit");
    PENDING_LOG_ONCE("OverlayCameraInit");
}

PENDING_FN void OverlayCameraDestroy(RpWorld* pWorld)
{
    PendingNoteCall("OverlayCameraDestroy");
    PENDING_LOG_ONCE("OverlayCameraDestroy");
}

PENDING_FN void IgShowClockItem(void)
{
    PendingNoteCall("IgShowClockItem");
}

PENDING_FN void IgShowBowlingOverlays(S_GameEngine* psEngine)
{
    PendingNoteCall("IgShowBowlingOverlays");
}

// No player profile or camera menu yet: the default fielding camera (choice 5) is the user's,
// so a ball played into the field is followed by it, and the fielding code asks for it once.
PENDING_FN int IgIsUserFieldingCameraActive(void)
{
    char szName[kCameraEntryNameBytes];
    CameraGetCurrentName(szName);
    return strcasecmp(szName, kszDefaultFieldingCamera) == 0 ? 1 : 0;
}
PENDING_FN void IgSetUserFieldingCamera(int iOn)
{
    PendingNoteCall("IgSetUserFieldingCamera", iOn);
    CameraSet(&theGame()->sCameraOptions, kszDefaultFieldingCamera);
}
PENDING_FN void IgSetRunningOverlay(int iOn) { PendingNoteCall("IgSetRunningOverlay", iOn); }
PENDING_FN void IgSetPitchStripVisible(int iVisible) { PendingNoteCall("IgSetPitchStripVisible", iVisible); }

PENDING_FN void IgSetEndOfOverMessage(const char* pszText) {}
PENDING_FN void IgPreloadOverlayTextures(void) {}
PENDING_FN void IgConstantOverlaysOn(void) {}
PENDING_FN void IgConstantOverlaysOff(void) {}
PENDING_FN void IgOverlayItemsAllOff(void) {}
PENDING_FN void IgHideClockItem(void) {}
PENDING_FN void IgShowNewBowlerPanel(void) { PendingNoteCall("IgShowNewBowlerPanel"); }
PENDING_FN void IgShowPartnershipPanelReset(void) { PendingNoteCall("IgShowPartnershipPanelReset"); }
PENDING_FN void IgShowOverSummaryPanel(void) { PendingNoteCall("IgShowOverSummaryPanel"); }
PENDING_FN void IgShowGameTime(void) {}
// No player profile or camera menu yet: the default batting camera (choice 1) is selected,
// so play returns to it after the scenes between balls.
PENDING_FN void IgSetUserBattingCamera(void) { CameraSet(&theGame()->sCameraOptions, "BattingCamera"); }
PENDING_FN int IgGetDebugCameraMode(void) { return 0; }

// Nothing of the overlay is drawn yet, and no in-game screen is loaded, so no window is found.
PENDING_FN void OverlayCameraUpdate(void) { PendingNoteCall("OverlayCameraUpdate"); }
PENDING_FN void OverlayRender(float fFrameTime) { PendingNoteCall("OverlayRender"); }
PENDING_FN void IgRenderPitchStrip(void) { PendingNoteCall("IgRenderPitchStrip"); }
PENDING_FN void IgOverlayItemSwitch(int iItem, int bOff) { PendingNoteCall("IgOverlayItemSwitch", iItem); }
PENDING_FN FeWindow* IgFindWindow(FeScreen* psScreen, int iId) { return NULL; }
PENDING_FN void IgWindowShow(FeWindow* psWindow) { PendingNoteCall("IgWindowShow"); }
PENDING_FN void IgWindowHide(FeWindow* psWindow) { PendingNoteCall("IgWindowHide"); }

// No in-game screen is loaded yet, so there is no control to find, name, colour, fill or move.
PENDING_FN FeButton* IgFindButton(FeWindow* psWindow, int iId) { return NULL; }
PENDING_FN int IgButtonGetGauge(const FeButton* psButton) { return 0; }
PENDING_FN void IgButtonSetGauge(FeButton* psButton, int iValue) { PendingNoteCall("IgButtonSetGauge", iValue); }

PENDING_FN FeButton* IgFindScreenButton(FeScreen* psScreen, int iWindowId, int iId)
{
    PendingNoteCall("IgFindScreenButton", iId);
    return NULL;
}

PENDING_FN void IgWindowSetButtonText(FeWindow* psWindow, int iId, const char* pszText)
{
    PendingNoteCall("IgWindowSetButtonText", iId);
}

PENDING_FN void IgGraphSetColour(FeButton* psControl, int iIndex)
{
    PendingNoteCall("IgGraphSetColour", iIndex);
}

PENDING_FN void IgGraphSetColourWord(FeButton* psControl, uint32_t uColour)
{
    PendingNoteCall("IgGraphSetColourWord");
}

PENDING_FN void IgDotMove(FeButton* psControl, float fX, float fY)
{
    PendingNoteCall("IgDotMove");
}

// Its whole behaviour.
PENDING_FN int IgIsLimitedOversMatch(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    return pMatch != NULL && pMatch->m_sOversLimit != -1 ? 1 : 0;
}

// Its whole behaviour: the completed overs of the current innings against the limit.
PENDING_FN int IgFieldingRestrictionsInForce(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    if (pMatch == NULL)
        return 0;
    const int iInnings = pMatch->m_cInnings >= 0 && pMatch->m_cInnings < kMatchInnings ? pMatch->m_cInnings : 0;
    const int iOvers = pMatch->m_asOvers[iInnings];
    switch (pMatch->m_sOversLimit) {
    case 10: return iOvers < 2 ? 1 : 0;
    case 20: return iOvers < 4 ? 1 : 0;
    case 45:
    case 50: return iOvers < 15 ? 1 : 0;
    default: return 0;
    }
}

// No practice overlay yet: the calls are noted only.
PENDING_FN void IgShowPracticeItem23(void) { PendingNoteCall("IgShowPracticeItem23"); }
PENDING_FN void IgHidePracticeItem23(void) { PendingNoteCall("IgHidePracticeItem23"); }
PENDING_FN void IgShowPracticeBowlerIcon(void) { PendingNoteCall("IgShowPracticeBowlerIcon"); }
PENDING_FN void IgHidePracticeBowlerIcon(void) { PendingNoteCall("IgHidePracticeBowlerIcon"); }
PENDING_FN void IgShowPracticeBowlingGauge(int bOn) { PendingNoteCall("IgShowPracticeBowlingGauge", bOn); }

// The replay menu is not built yet: there is no camera name to show.
PENDING_FN void IgReplaySetCameraName(int iIndex) { PendingNoteCall("IgReplaySetCameraName", iIndex); }

// The cut-scenes' panels and screens: nothing is drawn yet; each call is noted.
PENDING_FN void IgDecisionPanelShow(void) { PendingNoteCall("IgDecisionPanelShow"); }
PENDING_FN void IgDecisionPanelSelectFirst(void) { PendingNoteCall("IgDecisionPanelSelectFirst"); }
PENDING_FN void IgDecisionPanelSelectSecond(void) { PendingNoteCall("IgDecisionPanelSelectSecond"); }
PENDING_FN void IgDecisionPanelHide(void) { PendingNoteCall("IgDecisionPanelHide"); }
PENDING_FN void IgFillLineupScreen(int bHome) { PendingNoteCall("IgFillLineupScreen", bHome); }
PENDING_FN void IgOverlayItemsForceSync(void) { PendingNoteCall("IgOverlayItemsForceSync"); }
PENDING_FN void IgShowGameplayScreen(void) { PendingNoteCall("IgShowGameplayScreen"); }
PENDING_FN void IgShowGameTimeItem(void) { PendingNoteCall("IgShowGameTimeItem"); }
PENDING_FN void IgHideGameTimeItem(void) { PendingNoteCall("IgHideGameTimeItem"); }
PENDING_FN void IgShowScrollingText(void) { PendingNoteCall("IgShowScrollingText"); }
PENDING_FN void IgShowNewBatsmanPanel(void) { PendingNoteCall("IgShowNewBatsmanPanel"); }
PENDING_FN void IgShowPartnershipPanel(void) { PendingNoteCall("IgShowPartnershipPanel"); }
PENDING_FN void IgShowBatsmanOutPanel(void) { PendingNoteCall("IgShowBatsmanOutPanel"); }

// ---------------------------------------------------------------------------------------
// The in-game handlers bound by name, until their issues build them: each logs its name
// once and answers 4 (not handled).
FE_PENDING_HANDLER(OnIgeTeamLineup)
FE_PENDING_HANDLER(OnIgeTeamPlayerOver)
FE_PENDING_HANDLER(OnIgeTeamTypeSwap)
FE_PENDING_HANDLER(OnIgeTeamSwapX)
FE_PENDING_HANDLER(OnIgeTeamSwapSquare)
FE_PENDING_HANDLER(OnIgeTeamSwapCircle)
FE_PENDING_HANDLER(OnIgeTeamSwapStart)
FE_PENDING_HANDLER(OnIgeTeamL1)
FE_PENDING_HANDLER(OnIgeTeamR1)
FE_PENDING_HANDLER(OnIgeTeamExit)
FE_PENDING_HANDLER(IgFieldEditDownHack)
FE_PENDING_HANDLER(OnColorIn)
FE_PENDING_HANDLER(OnColorRight)
FE_PENDING_HANDLER(OnIgeFillAutoplay)
FE_PENDING_HANDLER(OnIgeStartMatch)
FE_PENDING_HANDLER(OnIgeStartOfMatchScreen)
FE_PENDING_HANDLER(OnIgeCoinToss)
FE_PENDING_HANDLER(OnIgeCoinChoice)
FE_PENDING_HANDLER(OnIgeDeclare)
FE_PENDING_HANDLER(OnIgeCameraOver)
FE_PENDING_HANDLER(OnIgeCameraL1)
FE_PENDING_HANDLER(OnIgeCameraR1)
FE_PENDING_HANDLER(OnIgeCameraSelect)
FE_PENDING_HANDLER(OnCameraTransIn)
FE_PENDING_HANDLER(ShotEditRewardR1)
FE_PENDING_HANDLER(ShotEditRewardL1)
FE_PENDING_HANDLER(ShotEditToggleR1)
FE_PENDING_HANDLER(ShotEditToggleL1)
FE_PENDING_HANDLER(LoadSAFS)
FE_PENDING_HANDLER(FillPWDebug)
FE_PENDING_HANDLER(PWDebugToggleR1)
FE_PENDING_HANDLER(PWDebugToggleL1)
FE_PENDING_HANDLER(ShotStyleToggleL1)
FE_PENDING_HANDLER(ShotStyleToggleR1)
FE_PENDING_HANDLER(ShotZonesToggle)
FE_PENDING_HANDLER(ShotTimingToggleL1)
FE_PENDING_HANDLER(ShotTimingToggleR1)
FE_PENDING_HANDLER(DebugRefreshCommentary)
FE_PENDING_HANDLER(OnIgeCorvanDebug)
FE_PENDING_HANDLER(OnIgeOverBowler)
FE_PENDING_HANDLER(OnIgeFillEndOfInnings)
FE_PENDING_HANDLER(OnIgeFillEndOfOver)
FE_PENDING_HANDLER(OnIgeExitGame)
FE_PENDING_HANDLER(OnIgeQuitGame)
FE_PENDING_HANDLER(OnIgeResumeGame)
FE_PENDING_HANDLER(OnIgeGameOptions)
FE_PENDING_HANDLER(OnIgeMainMenu)
FE_PENDING_HANDLER(OnIgeSaveOver)
FE_PENDING_HANDLER(OnIgeSaveX)
FE_PENDING_HANDLER(OnIgeSaveT)
FE_PENDING_HANDLER(OnIgeSettingsOver)
FE_PENDING_HANDLER(OnIgeSettingsOff)
FE_PENDING_HANDLER(OnIgeEndOfGame)
FE_PENDING_HANDLER(OnIgeBowlSide)
FE_PENDING_HANDLER(OnIgeScoreCardMouseOver)
FE_PENDING_HANDLER(OnIgeBowlSwap)
FE_PENDING_HANDLER(OnIgeSelectBowler)
FE_PENDING_HANDLER(OnIgeBowlerStatsToggle)
FE_PENDING_HANDLER(OnIgeBatSwap)
FE_PENDING_HANDLER(OnGotoFieldEdit)
FE_PENDING_HANDLER(OnIgeFieldCustomRight)
FE_PENDING_HANDLER(OnIgeFieldCustomLeft)
FE_PENDING_HANDLER(OnIgeFieldCustomDown)
FE_PENDING_HANDLER(OnIgeFieldCustomUp)
FE_PENDING_HANDLER(OnIgeFieldEditorOver)
FE_PENDING_HANDLER(OnIgeFieldEditorX)
FE_PENDING_HANDLER(OnIgeFillFieldEditor)
FE_PENDING_HANDLER(OnIgeFieldEditorDown)
FE_PENDING_HANDLER(OnIgeFieldEditorUp)
FE_PENDING_HANDLER(OnIgeFieldCustomX)
FE_PENDING_HANDLER(OnIgeFieldEditorGoCustom)
FE_PENDING_HANDLER(OnIgeEndOver)
FE_PENDING_HANDLER(OnIgeEndInnings)
FE_PENDING_HANDLER(OnIgeEndGame)
FE_PENDING_HANDLER(OnIgeScoreCardInningsX)
FE_PENDING_HANDLER(OnIgeScoreCardInningsOver)
FE_PENDING_HANDLER(OnIgeScoreCardTransitionIn)
FE_PENDING_HANDLER(OnIgeScoreCardTriangle)
FE_PENDING_HANDLER(OnIgeDebugGraphicsOne)
FE_PENDING_HANDLER(OnIgeDebugGraphicsTwo)
FE_PENDING_HANDLER(OnIgeDebugFieldingSwitchOne)
FE_PENDING_HANDLER(OnIgeDebugFieldingSwitchTwo)
FE_PENDING_HANDLER(OnIgeDebugManualFieldOne)
FE_PENDING_HANDLER(OnIgeDebugBallTraceOne)
FE_PENDING_HANDLER(OnIgeDebugBallTraceTwo)
FE_PENDING_HANDLER(OnIgeDebugCameraOne)
FE_PENDING_HANDLER(OnIgeDebugCameraTwo)
FE_PENDING_HANDLER(OnIgeDebug)
FE_PENDING_HANDLER(OnIgeDebugBatmanStrokes)
FE_PENDING_HANDLER(OnIgeDebugRadarOne)
FE_PENDING_HANDLER(OnIgeDebugRadarTwo)
FE_PENDING_HANDLER(OnIgeReloadMenus)
FE_PENDING_HANDLER(OnIgeIsNotImp)
FE_PENDING_HANDLER(OnIgeIsNotImpOff)
FE_PENDING_HANDLER(OnIgePauseMenu)
FE_PENDING_HANDLER(OnIgeNextOverlay)
FE_PENDING_HANDLER(OnIgePreviousOverlay)
FE_PENDING_HANDLER(OnIgeMatchConds)
FE_PENDING_HANDLER(OnIgeScoreStats)
FE_PENDING_HANDLER(OnIgeSelectBatsman)
FE_PENDING_HANDLER(OnIgeOverBatsman)
FE_PENDING_HANDLER(OnIgeSettingsXPush)
FE_PENDING_HANDLER(OnIgeSettingsSliderR1)
FE_PENDING_HANDLER(OnIgeSettingsSliderL1)
FE_PENDING_HANDLER(OnIgeSettings)
FE_PENDING_HANDLER(OnSubMenuTPress)
FE_PENDING_HANDLER(OnIgeFillSpiderGraph)
FE_PENDING_HANDLER(UpdateSpiderGraph)
FE_PENDING_HANDLER(OnIgeFillGraph)
FE_PENDING_HANDLER(OnIgeHBInnings)
FE_PENDING_HANDLER(OnIgeHBTeam1)
FE_PENDING_HANDLER(OnIgeHBTeam2)
FE_PENDING_HANDLER(OnIgeEmptyGraph)
FE_PENDING_HANDLER(OnIgeWormInnings)
FE_PENDING_HANDLER(OnIgeWormTeam1)
FE_PENDING_HANDLER(OnIgeWormTeam2)
FE_PENDING_HANDLER(OnIgeWagonWheel)
FE_PENDING_HANDLER(OnIgeWagonPlayerOver)
FE_PENDING_HANDLER(OnIgeWagonTeam)
FE_PENDING_HANDLER(OnIgeWagonInnings)
FE_PENDING_HANDLER(OnIgeSpiderTeam)
FE_PENDING_HANDLER(OnIgeSpiderInnings)
FE_PENDING_HANDLER(OnIgeFillPartnership)
FE_PENDING_HANDLER(OnIgePartnershipInnings1)
FE_PENDING_HANDLER(OnIgePartnershipInnings2)
FE_PENDING_HANDLER(OnIgePartnershipInnings3)
FE_PENDING_HANDLER(OnIgePartnershipInnings4)
FE_PENDING_HANDLER(OnIgeManhattanTransIn)
FE_PENDING_HANDLER(OnIgeManhattanTeam1)
FE_PENDING_HANDLER(OnIgeManhattanTeam2)
FE_PENDING_HANDLER(OnIgePraticeReturn)
FE_PENDING_HANDLER(OnIgePracticeBatterHandSwitch)
FE_PENDING_HANDLER(OnIgePracticeBowlerTypeSwitchR1)
FE_PENDING_HANDLER(OnIgePracticeBowlerTypeSwitchL1)
FE_PENDING_HANDLER(OnIgePracticeBowlerHandSwitch)
FE_PENDING_HANDLER(OnIgePracticeSwitchBatBowl)
FE_PENDING_HANDLER(OnIgePracticeQuit)
FE_PENDING_HANDLER(OnIgePracticeMenu)
FE_PENDING_HANDLER(OnIgePracticeOver)
FE_PENDING_HANDLER(OnIgeActionReplayEnter)
FE_PENDING_HANDLER(OnIgeActionReplayExit)
FE_PENDING_HANDLER(OnIgeReplayControlFrameAdvance)
FE_PENDING_HANDLER(OnIgeReplayControlFrameRewind)
FE_PENDING_HANDLER(OnIgeReplayControlSlow)
FE_PENDING_HANDLER(OnIgeReplayControlSlowRewind)
FE_PENDING_HANDLER(OnIgeReplayControlRewind)
FE_PENDING_HANDLER(OnIgeReplayControlFastForward)
FE_PENDING_HANDLER(OnIgeReplayControlPause)
FE_PENDING_HANDLER(OnIgeReplayControlCamForward)
FE_PENDING_HANDLER(OnIgeReplayControlCamBackward)
FE_PENDING_HANDLER(OnIgeReplayControlHide)
FE_PENDING_HANDLER(OnIgeAutoplayWicket)
FE_PENDING_HANDLER(OnIgeAutoPlayInnings)
FE_PENDING_HANDLER(OnIgeAutoplayOver)
FE_PENDING_HANDLER(OnIgeOverlaysOversSel)
FE_PENDING_HANDLER(OnIgeOverlaysOversUnSel)
FE_PENDING_HANDLER(OnIgeTools)
FE_PENDING_HANDLER(OnIgeSave)

// The in-game screens are not loaded yet: the current screen is kept.
PENDING_FN void IgSetCurrentScreen_(int iId)
{
    PendingNoteCall("IgSetCurrentScreen_", iId);
    LogPrintf("[IgSetCurrentScreen_] : the in-game menus are not built; screen %d not shown\n", iId);
}

// The in-game menus take the pads another way; until they exist the front end's tick in
// their modes reads nothing.
PENDING_FN void IgRouteControllers(void)
{
    PendingNoteCall("IgRouteControllers");
    PENDING_LOG_ONCE("IgRouteControllers");
}
