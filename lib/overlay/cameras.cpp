// The user's match cameras: the four batting and four fielding views the profile keeps, the
// camera screen (34) that picks them, which set is in force, and the free debug camera.
//
// The profile's choices come from a stored file: each is held to 1..8 before it names a
// camera, so a damaged profile shows a wrong view rather than reading past the table.
#include "lib/overlay/overlay.h"

#include <cstdio>
#include <cstring>

#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "platform/os/os.h"

// Turns the profile's two camera numbers into named cameras and keeps the camera screen's toggles
// and icon in step with them. A toggle handler steps the button, its text becomes a choice number,
// and the setters write that number to the icon and the profile. They then reselect the live
// camera if the mode held here calls for it. The camera is always picked by reading the choice
// back from the profile, so the profile must be written first. The debug camera bypasses the
// profile until its mode returns to 0.
int g_iIgCameraMode = IG_CAMERA_BATTING;

namespace {

constexpr int kCameraScreen = 34;
constexpr int kCamerasIconWindow = 100;
constexpr int kIconButton = 1;
constexpr int kToggleWindow = 102;
constexpr int kBattingToggle = 1;
constexpr int kFieldingToggle = 2;
constexpr int kTeamLogoWindow = 106;
constexpr int kHomeLogo = 11;
constexpr int kAwayLogo = 13;
// Choice 4 reads entry 3 of the table below, "BatsmanHead", so the two must move together.
constexpr int kBatsmanHeadChoice = 4;
constexpr char kszDebugCamera[] = "DebugCamera";

// One selectable view. The table's order matters: the toggle handler, the defaults 1 and 5 and the
// batsman's-head test all use fixed positions in it.
struct S_IgCameraChoice {
    const char* pszCamera;
    const char* pszIcon;
};
// Choices 1 to 8: four batting views, then four fielding views.
const S_IgCameraChoice kasChoices[kIgCameraChoices] = {
    {"BattingCamera", "bcam1"},  {"BattingCameraAbove", "bcam3"},    {"BattingCameraReverse", "bcam4"},
    {"BatsmanHead", "bcam2"},    {"FieldingCamera", "fcam1"},        {"FieldingCameraReverse", "fcam3"},
    {"FielderHead", "fcam2"},    {"FieldingAction", "fcam4"},
};

int s_iDebugCameraMode = 0;

S_UserProfile* Profile(void)
{
    return UserGetCurrent();
}

int BattingChoice(void)
{
    const S_UserProfile* ps = Profile();
    // With no current user the first batting view applies.
    return IgCameraChoiceClamp(ps != NULL ? ps->m_iCameraBatting : 1);
}

int FieldingChoice(void)
{
    const S_UserProfile* ps = Profile();
    // 5 is the first fielding view, used when there is no current user.
    return IgCameraChoiceClamp(ps != NULL ? ps->m_iCameraFielding : 5);
}

// Without a game the request is dropped, though callers have already changed the mode by then.
void SelectCamera(const char* pszName)
{
    S_Game* psGame = theGame();
    if (psGame != NULL)
        CameraSet(&psGame->sCameraOptions, pszName);
}

FeButton* IconButton(void)
{
    return IgFindScreenButton(FeFindScreen(FeGetRoot()->mpScreenList, kCameraScreen), kCamerasIconWindow, kIconButton);
}

bool CamerasTextIs(const char* pszText, const char* pszWord)
{
    return pszText != NULL && PlatStrCaseCmp(pszText, pszWord) == 0;
}

// Steps a toggle of the camera screen on until the profile's choice is back at the value it
// had: the toggle then shows it. A toggle that never gets there (a stored choice it has no
// text for, or no icon button to take the change) is stepped once round its choices only.
void StepToggleToProfile(FeButton* psToggle, int32_t S_UserProfile::*pChoice)
{
    S_UserProfile* ps = Profile();
    if (psToggle == NULL || ps == NULL || psToggle->eType != FEBT_TOGGLEBUTTON)
        return;
    // Kept before stepping, because each step overwrites the profile's choice.
    const int32_t iWanted = ps->*pChoice;
    int iChoices = 0;
    for (const FeToggleChoice* pc = psToggle->sToggle.psChoices; pc != NULL; pc = pc->psNext)
        ++iChoices;
    // A step comes before each test, so a toggle already showing the right choice goes all the way
    // round: with four choices that takes four steps. Steps go through the normal handler, so
    // views passed on the way may be selected live.
    for (int i = 0; i < iChoices; ++i) {
        OnIgeCameraR1(psToggle);
        if (ps->*pChoice == iWanted)
            return;
    }
    // Undoes what the steps wrote, keeping the stored number even if it is out of range.
    ps->*pChoice = iWanted;
}

}  // namespace

// Holds a choice to the whole table, not to batting or fielding: 0 becomes 1, 12 becomes 8, and 6
// stays 6 even as a batting choice.
int IgCameraChoiceClamp(int iChoice)
{
    return iChoice < 1 ? 1 : (iChoice > kIgCameraChoices ? kIgCameraChoices : iChoice);
}

const char* IgCameraChoiceName(int iChoice)
{
    return kasChoices[IgCameraChoiceClamp(iChoice) - 1].pszCamera;
}

const char* IgCameraChoiceIcon(int iChoice)
{
    return kasChoices[IgCameraChoiceClamp(iChoice) - 1].pszIcon;
}

void IgSetBattingCameraChoice(FeButton* psIcon, int iChoice)
{
    iChoice = IgCameraChoiceClamp(iChoice);
    if (psIcon != NULL)
        FeButtonSetTexture(psIcon, IgCameraChoiceIcon(iChoice));
    // Must precede the camera call below, which reads the choice back from the profile.
    S_UserProfile* ps = Profile();
    if (ps != NULL)
        ps->m_iCameraBatting = iChoice;
    // The batsman's-head view replaces the fielding views as well.
    if (g_iIgCameraMode == IG_CAMERA_BATTING ||
        (g_iIgCameraMode == IG_CAMERA_FIELDING && iChoice == kBatsmanHeadChoice))
        IgSetUserBattingCamera();
}

void IgSetFieldingCameraChoice(FeButton* psIcon, int iChoice)
{
    iChoice = IgCameraChoiceClamp(iChoice);
    if (psIcon != NULL)
        FeButtonSetTexture(psIcon, IgCameraChoiceIcon(iChoice));
    S_UserProfile* ps = Profile();
    if (ps != NULL)
        ps->m_iCameraFielding = iChoice;
    if (g_iIgCameraMode == IG_CAMERA_FIELDING)
        IgSetUserFieldingCamera(1);
}

void IgCameraToggleChanged(FeButton* psToggle)
{
    // Without the icon button nothing changes, not even the profile.
    FeButton* psIcon = IconButton();
    if (psIcon == NULL || psToggle == NULL)
        return;
    const char* pszText = FeButtonGetText(psToggle);
    switch (FeButtonGetId(psToggle)) {
    case kBattingToggle: {
        // Text that is missing or matches none of these words counts as 4, the batsman's head.
        const int iChoice = CamerasTextIs(pszText, "default") ? 1 : CamerasTextIs(pszText, "above") ? 2
                            : CamerasTextIs(pszText, "reverse")                              ? 3
                                                                                      : 4;
        IgSetBattingCameraChoice(psIcon, iChoice);
        break;
    }
    case kFieldingToggle: {
        // "reverse" is 6 here but 3 on the batting toggle, which is why the button's id is checked
        // first. Unmatched text gives 7, the fielder's head.
        const int iChoice = CamerasTextIs(pszText, "default") ? 5 : CamerasTextIs(pszText, "reverse") ? 6
                            : CamerasTextIs(pszText, "action")                                 ? 8
                                                                                        : 7;
        IgSetFieldingCameraChoice(psIcon, iChoice);
        break;
    }
    default: break;
    }
}

// Practice uses choice 1 whatever the profile says. The mode becomes batting even when called from
// fielding.
void IgSetUserBattingCamera(void)
{
    const int iChoice = MatchSetupIsPractice() ? 1 : BattingChoice();
    g_iIgCameraMode = IG_CAMERA_BATTING;
    SelectCamera(IgCameraChoiceName(iChoice));
}

// The argument is the match code's "on"; the fielding views have no off.
void IgSetUserFieldingCamera(int iOn)
{
    (void)iOn;
    // The mode changes even when the batsman's-head choice leaves the current camera in place, so
    // later choices see the fielding mode.
    g_iIgCameraMode = IG_CAMERA_FIELDING;
    if (BattingChoice() != kBatsmanHeadChoice)
        SelectCamera(IgCameraChoiceName(FieldingChoice()));
}

int IgIsUserFieldingCameraActive(void)
{
    char szName[kCameraEntryNameBytes];
    // Keeps the comparison on a terminated string even if the call writes nothing.
    szName[0] = '\0';
    CameraGetCurrentName(szName);
    return PlatStrCaseCmp(szName, IgCameraChoiceName(FieldingChoice())) == 0 ? 1 : 0;
}

// Mode 0 returns to the batting camera, not to whichever view was in use before. Values other than
// 0 and 1 are recorded without touching the camera.
void IgSetDebugCameraMode(int iMode)
{
    s_iDebugCameraMode = iMode;
    if (iMode == 0)
        IgSetUserBattingCamera();
    else if (iMode == 1)
        SelectCamera(kszDebugCamera);
}

int IgGetDebugCameraMode(void)
{
    return s_iDebugCameraMode;
}

void IgFillCameraScreen(FeScreen* psScreen)
{
    if (psScreen == NULL)
        return;
    FeWindow* psLogos = IgFindWindow(psScreen, kTeamLogoWindow);
    if (psLogos != NULL) {
        const CRICKETMATCH* m = MatchGetRecord();
        char szName[kIgTextBytes * 2];
        // The name is copied because lowering the case needs a writable buffer; both logos use the
        // same one in turn.
        snprintf(szName, sizeof(szName), "%s", IgTeamLogoTexture((int)m->m_asTeam[0].m_iTeamId));
        FeButton* psHome = IgFindButton(psLogos, kHomeLogo);
        if (psHome != NULL)
            FeButtonSetTexture(psHome, UtilStrLower(szName));
        snprintf(szName, sizeof(szName), "%s", IgTeamLogoTexture((int)m->m_asTeam[1].m_iTeamId));
        FeButton* psAway = IgFindButton(psLogos, kAwayLogo);
        if (psAway != NULL)
            FeButtonSetTexture(psAway, UtilStrLower(szName));
    } else {
        LogPrintf("warning, no window\n");
    }
    FeWindow* psToggles = IgFindWindow(psScreen, kToggleWindow);
    StepToggleToProfile(IgFindButton(psToggles, kBattingToggle), &S_UserProfile::m_iCameraBatting);
    // Both toggles share one icon button, so stepping fielding last leaves the fielding icon
    // showing.
    StepToggleToProfile(IgFindButton(psToggles, kFieldingToggle), &S_UserProfile::m_iCameraFielding);
}

// ---------------------------------------------------------------------------------------
// Handlers of the camera screen and the debug menu's camera toggle.

int OnIgeCameraOver(void* pTarget)
{
    OnMouseOver(pTarget);
    // Reapplies the toggle's present choice, so the shared icon follows the toggle being pointed
    // at.
    IgCameraToggleChanged((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeCameraL1(void* pTarget)
{
    // The step must come first, since the choice is read from the toggle's new text.
    FeToggleButtonPrev((FeButton*)pTarget);
    IgCameraToggleChanged((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeCameraR1(void* pTarget)
{
    FeToggleButtonNext((FeButton*)pTarget);
    IgCameraToggleChanged((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeCameraSelect(void* pTarget)
{
    const char* pszText = FeButtonGetText((FeButton*)pTarget);
    LogPrintf("setting camera to %s\n", pszText != NULL ? pszText : "");
    return OnSubMenuTPress(pTarget);
}

int OnCameraTransIn(void* pTarget)
{
    IgFillCameraScreen((FeScreen*)pTarget);
    return FE_HANDLED;
}

namespace {

// Acts on the focused button of the current screen, not on the handler's target, and refuses when
// nothing has focus. Text other than the two exact, case-sensitive labels leaves the mode alone
// but still counts as handled.
int DebugCameraToggle(bool bNext)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL || psScreen->pCurrentWindow == NULL || psScreen->pFocusedButton == NULL)
        return FE_REFUSED;
    FeButton* psToggle = psScreen->pFocusedButton;
    if (bNext)
        FeToggleButtonNext(psToggle);
    else
        FeToggleButtonPrev(psToggle);
    const char* pszText = FeButtonGetText(psToggle);
    if (pszText == NULL)
        return FE_HANDLED;
    if (strcmp(pszText, "camera normal") == 0)
        IgSetDebugCameraMode(0);
    else if (strcmp(pszText, "camera debug") == 0)
        IgSetDebugCameraMode(1);
    return FE_HANDLED;
}

}  // namespace

int OnIgeDebugCameraOne(void* pTarget)
{
    (void)pTarget;
    return DebugCameraToggle(false);
}

int OnIgeDebugCameraTwo(void* pTarget)
{
    (void)pTarget;
    return DebugCameraToggle(true);
}
