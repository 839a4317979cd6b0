// The profile screens: choosing the profile to play as (75, and 193 from the options or
// before saving), deleting one (192), and naming a new one on the on-screen keyboard (76).
// The profile store and its card prompts are the storage module's; these screens decide
// when they run and where the menus go afterwards.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/options/options.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "platform/os/os.h"

namespace {

constexpr float kRefreshSeconds = 1.0f;   // the slot buttons are read again this often
constexpr float kForceRefresh = 2.0f;     // a timer that refreshes at the next tick
constexpr int kSlotButtonFirst = 5;       // buttons 5 to 8 show profile slots 0 to 3
constexpr int kNoCardButton = 4;
constexpr int kNameEntryButton = 21;
constexpr int kRememberedNameBytes = 32;  // a remembered profile name: 31 characters
constexpr const char* kEmpty = "empty";

// The card results that leave nothing to read or write.
constexpr int kCardErrorOther = -2004;
bool ProfilesCardUnusable(int iCheck)
{
    return iCheck == USER_ERR_CARD || iCheck == USER_ERR_NO_CARD || iCheck == kCardErrorOther;
}

FeScreen* ScreenOf(int iId)
{
    return FeFindScreen(FeGetRoot()->mpScreenList, iId);
}

FeWindow* ProfilesWindowZero(FeScreen* psScreen)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
}

FeButton* ProfilesButtonOf(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

int CurrentScreenId(void)
{
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    return psScreen != NULL ? psScreen->usId : -1;
}

bool TextIs(const char* psz, const char* pszWord)
{
    return psz != NULL && PlatStrCaseCmp(psz, pszWord) == 0;
}

// The choose screens' window ticks, off while profiles and rosters are swapped.
void SetChooseTicks(FeWindowTickFn pfnTick)
{
    for (int iScreen : {kFeScreenUserSelect, kFeScreenUserChoose})
        if (FeWindow* psWindow = ProfilesWindowZero(ScreenOf(iScreen)))
            psWindow->pfnTick = pfnTick;
}

void ShowOk(const char* pszText)
{
    FeMessageBox(pszText, "ok", NULL, NULL);
}

void ShowCardMessage(int iMessage, const char* pszButton)
{
    char szText[kMemcardMessageSize];
    snprintf(szText, sizeof(szText), "%s", MC_GetMessageText(iMessage, UserGetMemcardSlot()));
    FeMessageBox(UtilStrLower(szText), pszButton, NULL, NULL);
}

// Where a chosen or created profile leads: the save screen when a save waits for it.
void GoOnAfterProfile(void)
{
    FeRoot* psRoot = FeGetRoot();
    if (psRoot->miSaveAfterProfile) {
        psRoot->miSaveAfterProfile = 0;
        SetCurrentScreen(kFeScreenSaveGame);
    } else {
        SetCurrentScreen(kFeScreenMainMenu);
    }
}

void RememberCurrent(char* pszName, bool* pbNone)
{
    *pbNone = UserIsNoneCurrent() != 0;
    snprintf(pszName, kRememberedNameBytes, "%s", *pbNone ? "" : UserGetCurrent()->m_szName);
}

// The named profile made current and its roster loaded; on a failed load the previous
// profile (or none) comes back with the default database.
void SelectProfile(const S_UserProfile* psProfile)
{
    char szPrevious[kRememberedNameBytes];
    bool bNoneBefore = false;
    RememberCurrent(szPrevious, &bNoneBefore);
    UserSelect(psProfile);
    if (UserLoadRoster(0) < 0) {
        if (bNoneBefore)
            UserClearCurrent();
        else
            UserSelect(UserFind(szPrevious));
        GameLoadPlayerTeamDatabase();
        return;
    }
    GoOnAfterProfile();
    FeApplyProfileVolumes();
}

// The name entry of the keyboard's screen: control 21 of its current window, else of window 0.
FeButton* NameEntry(void)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL)
        return NULL;
    if (FeButton* psEntry = ProfilesButtonOf(psScreen->pCurrentWindow, kNameEntryButton))
        return psEntry;
    return ProfilesButtonOf(ProfilesWindowZero(psScreen), kNameEntryButton);
}

bool OnlyBlanksAndDots(const char* psz)
{
    for (; *psz; ++psz)
        if (*psz != ' ' && *psz != '.')
            return false;
    return true;
}

// A name that must not become a folder name: the rules of the keyboard screen, and what
// could take "user-" + name out of the save folder or that the profile store refuses.
bool FlaggedInvalid(const char* pszName)
{
    const size_t uLength = strlen(pszName);
    if (OnlyBlanksAndDots(pszName) || strstr(pszName, "..") != NULL || (uLength > 0 && pszName[uLength - 1] == '.'))
        return true;
    for (const char* p = pszName; *p; ++p) {
        const unsigned char c = (unsigned char)*p;
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':')
            return true;
    }
    return !UserNameIsValid(pszName);
}

void CreateProfile(const char* pszName)
{
    if (!UserCreateProfile(pszName))
        return;
    GoOnAfterProfile();
    if (UserGetCurrent()->m_uOptions & USER_OPT_AUTOSAVE)
        UserAutosave(0);
    UserReloadProfiles();
    UserSelect(UserFind(pszName));
}

}  // namespace

const char* FeProfileNameProblem(const char* pszName)
{
    static const char* const kInvalid = "please enter a valid profile name.";
    if (pszName == NULL)
        return kInvalid;
    const bool bFlagged = FlaggedInvalid(pszName);
    LogPrintf("Creating A User : %s\n", pszName);
    if (TextIs(pszName, kEmpty))
        return "empty is an invalid profile name";
    if (TextIs(pszName, "none"))
        return "none is an invalid profile name";
    if (pszName[0] == '\0' || bFlagged)
        return kInvalid;
    if (UserFind(pszName) != NULL)
        return "profile already exists!";
    return NULL;
}

// ---------------------------------------------------------------------------------------
// Choosing and deleting

uint8_t UserSelectTick(FeWindow*, float fSeconds)
{
    const int iScreen = CurrentScreenId();
    if (iScreen != kFeScreenUserSelect && iScreen != kFeScreenUserDelete && iScreen != kFeScreenUserChoose)
        return 0;
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psWindow = ProfilesWindowZero(psScreen);
    if (psWindow == NULL) {
        LogPrintf("(UserSelectTick) : Unavle to find window 0!!!\n");
        return 0;
    }
    // The window's phase field is its refresh timer: window 0 of these screens never pulses.
    psWindow->fAnimPhase += fSeconds;
    if (!(psWindow->fAnimPhase > kRefreshSeconds))
        return 0;
    const int iCheck = UserCheckMemcard();
    if (ProfilesCardUnusable(iCheck)) {
        LogPrintf("(UserSelectTick) : Invalid Memory Card Status!!!\n");
        for (int i = 0; i < kUserSlots; ++i) {
            FeButton* psSlot = ProfilesButtonOf(psWindow, kSlotButtonFirst + i);
            if (iScreen != kFeScreenUserDelete) {
                FeButtonSendMsg(psScreen->pFocusedButton, MsgMouseOff);
                FeButtonSetText(psSlot, kEmpty);
                if (psSlot != NULL)
                    FeButtonDisable(psSlot);
            } else {
                FeButtonSetText(psSlot, kEmpty);
            }
        }
        if (iScreen != kFeScreenUserDelete) {
            if (FeButton* psFour = ProfilesButtonOf(psWindow, kNoCardButton)) {
                psScreen->pFocusedButton = psFour;
                psWindow->usFocusedId = kNoCardButton;
                FeButtonSendMsg(psFour, MsgMouseOver);
            }
        }
    } else {
        const int iCount = UserListCount(UserGetProfileList());
        for (int i = 0; i < kUserSlots; ++i) {
            FeButton* psSlot = ProfilesButtonOf(psWindow, kSlotButtonFirst + i);
            if (psSlot == NULL)
                continue;
            const S_UserProfile* psProfile = UserGetSlot(i);
            char szName[kUserNameSize];
            snprintf(szName, sizeof(szName), "%s", psProfile != NULL ? psProfile->m_szName : "");
            const bool bHolds = i < iCount && psProfile != NULL && psProfile->m_bInUse && szName[0] != '\0';
            FeButtonSetText(psSlot, bHolds ? szName : kEmpty);
            if (FeButtonIsEnabled(psSlot) <= 0)
                FeButtonEnable(psSlot);
        }
    }
    psWindow->fAnimPhase = 0.0f;
    return 0;
}

int OnUserSelectX(void* pTarget)
{
    const char* pszText = FeButtonGetText((FeButton*)pTarget);
    if (pTarget == NULL || pszText == NULL)
        return FE_HANDLED;
    if (TextIs(pszText, kEmpty)) {
        if (UserGetMemcardSlot()->iCardKind == kMemcardPresent)
            SetCurrentScreen(kFeScreenUserCreate);
        else
            ShowCardMessage(MCMSG_NO_CARD, "ok");
        return FE_HANDLED;
    }
    char szName[kRememberedNameBytes];
    snprintf(szName, sizeof(szName), "%s", pszText);
    SetChooseTicks(NULL);
    const S_UserProfile* psProfile = UserFind(szName);
    if (psProfile == NULL)
        GameLoadPlayerTeamDatabase();
    else if (!UserProfileVersionIsCurrent(psProfile->m_iVersion))
        ShowOk("invalid user version.  please create a new profile.");
    else
        SelectProfile(psProfile);
    SetChooseTicks(UserSelectTick);
    return FE_HANDLED;
}

int OnUserDeleteX(void* pTarget)
{
    const char* pszText = FeButtonGetText((FeButton*)pTarget);
    if (pszText == NULL)
        return FE_HANDLED;
    if (TextIs(pszText, kEmpty))
        return FE_REFUSED;
    char szName[kRememberedNameBytes];
    snprintf(szName, sizeof(szName), "%s", pszText);
    char szCurrent[kRememberedNameBytes];
    bool bNone = false;
    RememberCurrent(szCurrent, &bNone);
    UserDeleteProfile(szName);
    UserSelectTick(ProfilesWindowZero(ScreenOf(kFeScreenUserDelete)), kForceRefresh);
    if (!bNone)
        if (const S_UserProfile* psStill = UserFind(szCurrent))
            UserSelect(psStill);
    return FE_HANDLED;
}

int OnUserSelectNone(void*)
{
    UserClearCurrent();
    SetCurrentScreen(kFeScreenMainMenu);
    return FE_HANDLED;
}

int OnUserChooseNone(void*)
{
    FeRoot* psRoot = FeGetRoot();
    if (psRoot->miSaveAfterProfile) {
        psRoot->miSaveAfterProfile = 0;
        OnScoreCardTriangle(NULL);
        return FE_HANDLED;
    }
    UserClearCurrent();
    GameLoadPlayerTeamDatabase();
    SetCurrentScreen(kFeScreenOptions);
    return FE_HANDLED;
}

int OnUserChooseTriangle(void*)
{
    FeRoot* psRoot = FeGetRoot();
    if (psRoot->miSaveAfterProfile) {
        psRoot->miSaveAfterProfile = 0;
        OnScoreCardTriangle(NULL);
        return FE_HANDLED;
    }
    SetCurrentScreen(kFeScreenOptions);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Creating

int OnUserCreateTransitionIn(void*)
{
    // No text at all rather than an empty one: the keyboard's first key starts the name.
    FeButtonSetText(ProfilesButtonOf(ProfilesWindowZero(ScreenOf(kFeScreenUserCreate)), kNameEntryButton), NULL);
    return FE_HANDLED;
}

int OnCreateUserTransitionIn(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    if (psScreen != NULL)
        FeButtonSetText(ProfilesButtonOf(psScreen->pCurrentWindow, kNameEntryButton), NULL);
    return FE_HANDLED;
}

int OnUPLetterX(void* pTarget)
{
    const char* pszKey = FeButtonGetText((FeButton*)pTarget);
    FeButton* psEntry = NameEntry();
    if (pszKey == NULL || pszKey[0] == '\0' || psEntry == NULL)
        return FE_HANDLED;
    const char* pszName = FeButtonGetText(psEntry);
    const size_t uLength = pszName != NULL ? strlen(pszName) : 0;
    if (TextIs(pszKey, "space")) {
        if (pszName == NULL)
            return FE_HANDLED;
        if (uLength >= (size_t)kFeProfileNameChars)
            return FE_REFUSED;
        FeButtonAppendChar(psEntry, ' ');
        return FE_HANDLED;
    }
    if (TextIs(pszKey, "delete")) {
        FeButtonDeleteChar(psEntry);
        return FE_HANDLED;
    }
    if (TextIs(pszKey, "done")) {
        char szName[kFeProfileNameChars * 4 + 1];
        snprintf(szName, sizeof(szName), "%s", pszName != NULL ? pszName : "");
        const char* pszProblem = FeProfileNameProblem(pszName != NULL ? szName : NULL);
        if (pszProblem != NULL)
            ShowOk(pszProblem);
        else
            CreateProfile(szName);
        return FE_HANDLED;
    }
    // Any other key types its first character, also into an empty entry: a key's caption is
    // never copied whole into the name.
    if (uLength >= (size_t)kFeProfileNameChars)
        return FE_REFUSED;
    if (pszName == NULL) {
        const char szFirst[2] = {pszKey[0], '\0'};
        FeButtonSetText(psEntry, szFirst);
    } else {
        FeButtonAppendChar(psEntry, pszKey[0]);
    }
    return FE_HANDLED;
}
