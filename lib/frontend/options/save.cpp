// The save screen (140: eight slots, the focused slot's description in button 10), the way
// to it from the competition screens (a profile is asked for first when none is current),
// quitting the current competition or the game, and the back presses of the competition
// screens.
#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/options/options.h"
#include "lib/match/database/database.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "platform/os/os.h"

namespace {

constexpr float kMarketingSeconds = 30.0f;

// Tells OnGoToSave to stop before it offers a profile; any other result of UserCheckMemcard lets
// the question appear.
bool SaveCardUnusable(int iCheck)
{
    return iCheck == USER_ERR_CARD || iCheck == USER_ERR_NO_CARD || iCheck == -2004;
}

// Gives NULL when the screen or its window list is missing, and SaveButtonOf accepts that NULL, so
// the lookups can be chained without checks in between.
FeWindow* SaveWindowZero(FeScreen* psScreen)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
}

FeButton* SaveButtonOf(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

// A card message, lower-cased, in a box without choices (it closes by itself).
void TellCard(int iMessage)
{
    // UtilStrLower changes the text in place, so the message is copied into a local buffer first.
    char szText[kMemcardMessageSize];
    snprintf(szText, sizeof(szText), "%s", MC_GetMessageText(iMessage, UserGetMemcardSlot()));
    FeMessageBox(UtilStrLower(szText), NULL, NULL, NULL);
}

// Falls back to an empty string for an unknown team or one without a code, so the description's %s
// never receives a null pointer.
const char* TeamCode(int iTeam)
{
    const CRICKETTEAM* psTeam = TeamGetById(iTeam);
    return psTeam != NULL && psTeam->m_pszCode != NULL ? psTeam->m_pszCode : "";
}

// Slot 0 to 7 from a caption "slot 1" to "slot 8"; -1 for any other text.
int SlotFromCaption(const char* pszText)
{
    if (pszText == NULL || PlatStrNCaseCmp(pszText, "slot ", 5) != 0)
        return -1;
    // The five matched characters guarantee that index 5 is at worst the terminator.
    const char c = pszText[5];
    // Exactly one digit may follow: "slot 3" gives '3' - '1' = 2, while "slot 10" is refused
    // because a '0' stands where the text should end.
    if (c < '1' || c > '8' || pszText[6] != '\0')
        return -1;
    return c - '1';
}

bool AutosaveOn(void)
{
    return (UserGetCurrent()->m_uOptions & USER_OPT_AUTOSAVE) != 0;
}

}  // namespace

// Writes into the caller's buffer, cut to uSize; without a tournament the text is empty, and a
// null or zero-sized buffer is left alone.
char* FeBuildSaveDescription(CRICKETTOURNAMENT* psTournament, char* pszBuffer, size_t uSize)
{
    if (pszBuffer == NULL || uSize == 0)
        return pszBuffer;
    pszBuffer[0] = '\0';
    if (psTournament == NULL)
        return pszBuffer;
    const char* pszName = TournamentGetName(psTournament->eType);
    // The fixture's second team plays as match side 0 (the home side).
    const GENERICMATCH* psNext = TournamentNextUnplayedGame(psTournament);
    // TeamB's code is printed first: with TeamA "ENG" and TeamB "AUS" the line ends, once
    // lower-cased, in "aus v eng".
    if (psNext != NULL)
        snprintf(pszBuffer, uSize, "%s : next match : %s v %s", pszName, TeamCode(psNext->TeamB),
                 TeamCode(psNext->TeamA));
    else
        snprintf(pszBuffer, uSize, "%s : finished", pszName);
    return UtilStrLower(pszBuffer);
}

// ---------------------------------------------------------------------------------------
// To the save screen

int OnGoToSave(void*)
{
    if (!UserIsNoneCurrent()) {
        SetCurrentScreen(kFeScreenSaveGame);
        return FE_HANDLED;
    }
    // Shown before the card is checked, so the player has a message on screen while the check
    // runs.
    TellCard(MCMSG_CHECKING);
    if (SaveCardUnusable(UserCheckMemcard())) {
        TellCard(MCMSG_NO_CARD);
        return FE_HANDLED;
    }
    if (FeMessageBox("invalid user profile.  a profile must be created or selected in order to save.  do you "
                     "wish to create or select a profile?",
                     "yes", "no", NULL) == 1) {
        // The flag outlives the screen change: choosing or creating a profile clears it and goes
        // on to the save screen, while backing out clears it and returns through
        // OnScoreCardTriangle.
        FeGetRoot()->miSaveAfterProfile = 1;
        SetCurrentScreen(kFeScreenUserChoose);
    }
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The save screen

int OnSaveGameTransitionIn(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    if (psScreen == NULL)
        return FE_HANDLED;
    if (FeWindow* psWindow = SaveWindowZero(psScreen))
        psWindow->pfnTick = SaveGameTick;
    // The slot that already has the focus gets the same message as one the player moves to.
    FeButtonSendMsg(psScreen->pFocusedButton, MsgMouseOver);
    return FE_HANDLED;
}

uint8_t SaveGameTick(FeWindow* psWindow, float)
{
    // A current profile with an empty name is dropped. On the save screen the player is also sent
    // back, since saving needs a profile; on another screen only the profile is cleared.
    if (!UserIsNoneCurrent() && UserGetCurrent()->m_szName[0] == '\0') {
        LogPrintf("(FeUpdate) : Resorting to desperate measures! Restoring default profile!!\n");
        UserClearCurrent();
        const FeScreen* psCurrent = FeGetRoot()->mpCurrentScreen;
        if (psCurrent != NULL && psCurrent->usId == kFeScreenSaveGame)
            OnScoreCardTriangle(NULL);
    }
    // The poll stands first in the condition, so it runs at every tick even when there is no
    // window to refresh.
    if (UserPollMemcard() && psWindow != NULL)
        SetSaveFileInfo_(psWindow);
    return 0;
}

int OnSaveMouseOver(void* pTarget)
{
    if (pTarget == NULL) {
        LogPrintf("(OnSaveMouseOverp) : Invalid Button\n");
        return FE_HANDLED;
    }
    LogPrintf("(OnSaveMouseOverp) : Called\n");
    OnMouseOver(pTarget);
    // The refresh goes by the screen's focused button, not by pTarget, so it comes after the
    // normal hover handling.
    SetSaveFileInfo_(SaveWindowZero(FeGetRoot()->mpCurrentScreen));
    return FE_HANDLED;
}

// Finds which slot button has the focus and copies that slot's stored text into the description;
// with the focus elsewhere the old description stays.
void SetSaveFileInfo_(FeWindow* psWindow)
{
    if (psWindow == NULL) {
        LogPrintf("(SetSaveFileInfo_) : Invalid Window Pointer!!!\n");
        return;
    }
    FeButton* psDescription = SaveButtonOf(psWindow, kFeSaveDescriptionButton);
    if (psDescription == NULL) {
        LogPrintf("(SetSaveFileInfo_) : Invalid Button Pointer!!!\n");
        return;
    }
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    const int iFocused = psScreen != NULL ? FeButtonGetId(psScreen->pFocusedButton) : -1;
    for (int iSlot = 0; iSlot < kUserSaveSlots; ++iSlot) {
        if (kFeSaveSlotButtons[iSlot] != iFocused)
            continue;
        // Zeroed here and terminated again after the call, so the text ends inside the buffer
        // whatever the store writes.
        char szText[kUserSaveDescriptionSize] = {};
        UserGetSaveSlotText(iSlot, szText, sizeof(szText));
        szText[sizeof(szText) - 1] = '\0';
        UtilStrLower(szText);
        LogPrintf("(SetSaveFileInfo_) : Set Description To : %s\n", szText);
        FeButtonSetText(psDescription, szText);
        FeButtonSetState(psDescription, FES_DIRTY, true);
    }
    LogPrintf("(SetSaveFileInfo_) : Exit\n");
}

int OnSaveSlotX(void* pTarget)
{
    const int iSlot = SlotFromCaption(FeButtonGetText((FeButton*)pTarget));
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psWindow = psScreen != NULL ? psScreen->pCurrentWindow : NULL;
    FeButton* psDescription = SaveButtonOf(psWindow, kFeSaveDescriptionButton);
    // Also ends the press for a button whose caption names no slot.
    if (iSlot < 0 || psDescription == NULL)
        return FE_HANDLED;
    char szBuilt[kFeSaveDescriptionBytes];
    FeBuildSaveDescription(&FeGetRoot()->msTournament, szBuilt, sizeof(szBuilt));
    // The built text is cut to kFeSaveDescriptionChars characters here, which is the length handed
    // to the store.
    char szDescription[kFeSaveDescriptionChars + 1];
    snprintf(szDescription, sizeof(szDescription), "%s", szBuilt);
    // What the slot shows now: the store asks before overwriting anything but "no save data".
    char szShown[kUserSaveDescriptionSize];
    const char* pszShown = FeButtonGetText(psDescription);
    snprintf(szShown, sizeof(szShown), "%s", pszShown != NULL ? pszShown : "");
    // Only a positive result reads the slot again; otherwise the description keeps showing what it
    // did.
    if (UserSaveSlot(iSlot, szShown, szDescription) > 0)
        SetSaveFileInfo_(psWindow);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Leaving a competition, leaving the game

int OnQuitTournament(void*)
{
    if (FeMessageBox("do you really want to quit the tournament?", "yes", "no", NULL) != 1)
        return FE_HANDLED;
    SetCurrentScreen(kFeScreenMainMenu);
    // The competitions' continue buttons become selectable again.
    static const int kaaiContinue[][2] = {{48, 2}, {56, 5}, {67, 5}, {90, 5}, {77, 8}, {114, 2}, {96, 4}, {110, 3}};
    // Each pair is a screen and its button in window 0; a button that isn't found is skipped.
    for (const int* pi : kaaiContinue)
        if (FeButton* psButton = FeGetScreenButton(pi[0], 0, pi[1]))
            UpdateContinueButton(psButton, 1);
    for (int iScreen = 141; iScreen <= 151; ++iScreen)
        if (FeButton* psButton = FeGetScreenButton(iScreen, 0, 9))
            UpdateContinueButton(psButton, 1);
    // The autosave runs before the roster is loaded again and the type reset below, so it still
    // sees the competition's own type.
    if (AutosaveOn())
        UserAutosave(0);
    UserLoadRoster(1);
    FeGetRoot()->msTournament.eType = TT_EXHIBITION;
    return FE_HANDLED;
}

int OnQuitGame(void*)
{
    if (FeMessageBox("quit to desktop?", "yes", "no", NULL) != 1)
        return FE_HANDLED;
    const S_GameEngine* psEngine = theGameEngine();
    // The engine may be absent, in which case the picture is shown with no camera.
    FeShowTextureUntilKey("l_marketing", psEngine != NULL ? psEngine->MainCamera : NULL, kMarketingSeconds);
    FeGetRoot()->msTournament.eType = TT_EXHIBITION;
    // The window's close leaves through the normal shutdown of the main loop.
    PlatPostMessage(g_hAppWindow, PLAT_WM_CLOSE, 0, 0);
    return FE_HANDLED;
}

// The back press of the fixtures, group stages, save, squad, standings and statistics
// screens: to the current competition's day screen.
int OnGroupStagesTriangle(void* pTarget)
{
    return OnScoreCardTriangle(pTarget);
}
