// Placeholders: the parts of the in-game overlay not built yet.
#include "lib/overlay/overlay.h"

#include <cstring>

#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "platform/os/os.h"

namespace {
constexpr char kszDefaultFieldingCamera[] = "FieldingCamera";
}  // namespace

// The flow is linked after this module, hence the weak reference.
__attribute__((weak)) E_GameState GameStateSet(E_GameState eState);

// The start-match action, until the coin toss and the start of the match are built: the
// queued scenes go, the input gate opens, play starts and the match introduction plays.
PENDING_FN void IgStartMatch(void)
{
    PendingNoteCall("IgStartMatch");
    CutSceneFlushQueue(CutSceneGetCurrent());
    IgInputGateOpen();
    IgSetOverlayState(IGS_PLAY);
    if (GameStateSet != NULL)
        GameStateSet(GS_PLAY_GAME);
    CutSceneMatchIntro();
}

// No player profile or camera menu yet: the default fielding camera (choice 5) is the user's,
// so a ball played into the field is followed by it, and the fielding code asks for it once.
PENDING_FN int IgIsUserFieldingCameraActive(void)
{
    char szName[kCameraEntryNameBytes];
    CameraGetCurrentName(szName);
    return PlatStrCaseCmp(szName, kszDefaultFieldingCamera) == 0 ? 1 : 0;
}
PENDING_FN void IgSetUserFieldingCamera(int iOn)
{
    PendingNoteCall("IgSetUserFieldingCamera", iOn);
    CameraSet(&theGame()->sCameraOptions, kszDefaultFieldingCamera);
}

// No player profile or camera menu yet: the default batting camera (choice 1) is selected,
// so play returns to it after the scenes between balls.
PENDING_FN void IgSetUserBattingCamera(void) { CameraSet(&theGame()->sCameraOptions, "BattingCamera"); }
PENDING_FN int IgGetDebugCameraMode(void) { return 0; }

// No coin toss or line-up screen yet: any pad may drive them, and no captain is chosen.
PENDING_FN int IgIsTossWinnerPad(const S_Pad* pPad) { return 1; }
PENDING_FN int IgIsLineupSidePad(const S_Pad* pPad) { return 1; }
PENDING_FN void IgLineupSetCaptainFromButton(FeButton* psControl) { PendingNoteCall("IgLineupSetCaptainFromButton"); }

// No coin toss yet: its condition tables' lookup (the first entry with the id, else the
// first entry).
PENDING_FN const char* IgLookupText(const S_IgIdText* psTable, int iCount, int iId)
{
    if (psTable == NULL || iCount <= 0)
        return "";
    for (int i = 0; i < iCount; ++i)
        if (psTable[i].iId == iId)
            return psTable[i].pszText;
    return psTable[0].pszText;
}

// No line-up screen yet: the bowler selection shows no side's profile and no bowling rows.
PENDING_FN void IgLineupSetTeam(MATCHTEAM* pSide) { PendingNoteCall("IgLineupSetTeam"); }
PENDING_FN void IgLineupFillBowlingTab(FeWindow* psWindow, int iFirstRow, int iCaptionBase, const CRICKETPLAYER* pPlayer)
{
    PendingNoteCall("IgLineupFillBowlingTab");
}

// The replay menu is not built yet: there is no camera name to show.
PENDING_FN void IgReplaySetCameraName(int iIndex) { PendingNoteCall("IgReplaySetCameraName", iIndex); }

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
FE_PENDING_HANDLER(OnIgeNextOverlay)
FE_PENDING_HANDLER(OnIgePreviousOverlay)
FE_PENDING_HANDLER(OnIgeSettingsSliderR1)
FE_PENDING_HANDLER(OnIgeSettingsSliderL1)
FE_PENDING_HANDLER(OnIgeSettings)
FE_PENDING_HANDLER(OnSubMenuTPress)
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
