// The player editor's shared parts: the name caption each page shows on entry, the name
// entry screen and its on-screen keyboard, the commentary name page's list of recorded
// names, and the question asked when the user leaves the editor.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/roster/roster.h"
#include "lib/frontend/roster/roster_local.h"
#include "lib/match/database/database.h"
#include "lib/sound/sound.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"
#include "platform/os/os.h"

namespace {

constexpr int kNameEntryScreen = 207;
constexpr int kNameEntryWindow = 0;
constexpr int kNameEntryControl = 21;
constexpr int kTypedNameChars = 13;     // the keyboard types at most this many
constexpr int kBattingTraitsScreen = 201;
constexpr int kSpecialSkillsScreen = 204;
constexpr int kFirstRow = 309;          // the commentary list's nine rows, 309 .. 317
constexpr int kRows = 9;
constexpr int kMiddleRow = 4;           // row 313: the current item
constexpr const char* kInvalidName = "please enter a valid name.";
constexpr const char* kLeaveQuestion =
    "are you finished editing the current player?  player cannot be changed further after selecting yes.";

// Set while a switch away from the name entry that this file started is under way.
bool g_bLeavingNameEntry = false;

// A control of the current window of the current screen.
FeButton* CurrentWindowControl(int iControl)
{
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    const FeWindow* psWindow = psScreen != NULL ? psScreen->pCurrentWindow : NULL;
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iControl) : NULL;
}

// The edited player's name as the record holds it: at most 15 characters, terminated here
// whatever the record's bytes are.
void EditedName(char (&szName)[kPlayerNameSize])
{
    snprintf(szName, sizeof(szName), "%.*s", kPlayerNameSize - 1, PlayerEditorGetPlayer()->m_szName);
}

int ShowName(int iWindow, int iControl)
{
    char szName[kPlayerNameSize];
    EditedName(szName);
    FeButtonSetText(RosterCurrentScreenControl(iWindow, iControl), szName);
    return FE_HANDLED;
}

// A name is valid when it holds a character other than a blank.
bool IsValidName(const char* pszName)
{
    for (const char* p = pszName; p != NULL && *p != '\0'; ++p)
        if (*p != ' ')
            return true;
    return false;
}

void SwitchFromNameEntry(int iScreen)
{
    g_bLeavingNameEntry = true;
    SetCurrentScreen(iScreen);
    g_bLeavingNameEntry = false;
}

void RefuseName(FeButton* psEntry)
{
    FeButtonSetText(psEntry, "");
    FeMessageBox(kInvalidName, "ok", NULL, NULL);
}

// The typed name becomes the edited player's, in lower case, cut to the record's 15
// characters.
void StoreName(const char* pszTyped)
{
    CRICKETPLAYER* pPlayer = PlayerEditorGetPlayer();
    snprintf(pPlayer->m_szName, sizeof(pPlayer->m_szName), "%s", pszTyped);
    for (char* p = pPlayer->m_szName; *p != '\0'; ++p)
        *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
}

// ---------------------------------------------------------------------------------------
// The commentary name list

// The item at an index taken around the list; NULL for an empty list.
const S_PlayerEditorSound* ItemAround(const S_PlayerEditorSoundList* psList, long long llIndex)
{
    if (psList->iCount <= 0 || psList->psItems == NULL)
        return NULL;
    const long long llCount = psList->iCount;
    return &psList->psItems[((llIndex % llCount) + llCount) % llCount];
}

bool HasItems(const S_PlayerEditorSoundList* psList)
{
    return psList->iCount > 0 && psList->psItems != NULL;
}

// The nine rows around the current item, and the player's sound becomes that item's.
void ShowSoundRows(void)
{
    S_PlayerEditorSoundList* psList = PlayerEditorGetSoundList();
    for (int k = 0; k < kRows; ++k) {
        FeButton* psRow = CurrentWindowControl(kFirstRow + k);
        if (psRow == NULL)
            continue;
        const S_PlayerEditorSound* psItem = ItemAround(psList, static_cast<long long>(psList->iCurrent) - kMiddleRow + k);
        FeButtonSetText(psRow, psItem != NULL && psItem->pszName != NULL ? psItem->pszName : "");
    }
    if (const S_PlayerEditorSound* psItem = ItemAround(psList, psList->iCurrent))
        PlayerEditorGetPlayer()->m_usKept2 = static_cast<uint16_t>(psItem->iSoundId & 0xFFFF);
}

// Steps the current index around the list; an empty list keeps it.
int StepSound(int iStep)
{
    S_PlayerEditorSoundList* psList = PlayerEditorGetSoundList();
    if (HasItems(psList)) {
        int iIndex = psList->iCurrent + iStep;
        if (iIndex < 0 || iIndex >= psList->iCount)
            iIndex = iStep < 0 ? psList->iCount - 1 : 0;
        psList->iCurrent = iIndex;
    }
    ShowSoundRows();
    return FE_HANDLED;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The name captions of the pages

int OnPeSetNameTransition(void*)
{
    ShowName(1, 15);
    return PlayerEditorApplyNationalityCaption();
}

int OnPeSetNameTransition2(void*)
{
    return ShowName(1, 15);
}

int OnPeSetNameTransition3(void*)
{
    return ShowName(700, 708);
}

int OnPeSetNameTransition4(void*)
{
    return ShowName(500, 508);
}

int OnPeSetNameTransition6(void*)
{
    return ShowName(600, 608);
}

int OnPeSetNameTransition7(void*)
{
    return ShowName(800, 808);
}

// Bound on the batting-traits, special-skills and commentary name pages: only the last one
// has the list.
int OnPeSetNameTransition8(void* pTarget)
{
    const FeScreen* psScreen = static_cast<const FeScreen*>(pTarget);
    if (psScreen == NULL)
        return FE_HANDLED;
    ShowName(300, 308);
    if (psScreen->usId == kBattingTraitsScreen || psScreen->usId == kSpecialSkillsScreen)
        return FE_HANDLED;
    return OnPeSoundTransitionIn(pTarget);
}

int OnPeSetNameTransition9(void*)
{
    PlayerEditorFillCareerStatsPage();
    return ShowName(400, 15);
}

// ---------------------------------------------------------------------------------------
// The name entry

int OnPeChangeName(void*)
{
    SetCurrentScreen(kNameEntryScreen);
    return FE_HANDLED;
}

int OnPeChangeNameTransitionIn(void*)
{
    char szName[kPlayerNameSize];
    EditedName(szName);
    FeButtonSetText(FeGetScreenButton(kNameEntryScreen, kNameEntryWindow, kNameEntryControl), szName);
    return FE_HANDLED;
}

int OnPeAddName(void* pTarget)
{
    const char* pszKey = pTarget != NULL ? FeButtonGetText(static_cast<FeButton*>(pTarget)) : NULL;
    FeButton* psEntry = CurrentWindowControl(kNameEntryControl);
    if (pszKey == NULL || pszKey[0] == '\0' || psEntry == NULL)
        return FE_HANDLED;
    const char* pszTyped = FeButtonGetText(psEntry);
    const size_t uLength = pszTyped != NULL ? strlen(pszTyped) : 0;
    if (PlatStrCaseCmp(pszKey, "delete") == 0) {
        FeButtonDeleteChar(psEntry);
        return FE_HANDLED;
    }
    if (PlatStrCaseCmp(pszKey, "done") == 0) {
        if (!IsValidName(pszTyped)) {
            RefuseName(psEntry);
            return FE_HANDLED;
        }
        StoreName(pszTyped);
        SwitchFromNameEntry(kRosterEditorScreen);
        return FE_HANDLED;
    }
    if (uLength >= static_cast<size_t>(kTypedNameChars))
        return FE_HANDLED;
    const char c = PlatStrCaseCmp(pszKey, "space") == 0 ? ' ' : pszKey[0];
    if (pszTyped == NULL) {
        const char szFirst[2] = {c, '\0'};
        FeButtonSetText(psEntry, szFirst);
    } else {
        FeButtonAppendChar(psEntry, c);
    }
    return FE_HANDLED;
}

// Bound to the name entry's transition-out, it runs while a switch away from it is already
// under way: it then checks the name but starts no second switch, which would run the
// screens' transitions twice (or forever, as the second switch leaves the name entry
// again). Bound to anything else it leaves for the personal page itself.
int OnPeChangeNameTransitionOut(void* pTarget)
{
    if (g_bLeavingNameEntry)
        return FE_HANDLED;
    const FeScreen* psEntryScreen = FeFindScreen(FeGetRoot()->mpScreenList, kNameEntryScreen);
    const bool bSwitchUnderWay = pTarget != NULL && pTarget == psEntryScreen;
    FeButton* psEntry = FeGetScreenButton(kNameEntryScreen, kNameEntryWindow, kNameEntryControl);
    if (!IsValidName(psEntry != NULL ? FeButtonGetText(psEntry) : NULL)) {
        RefuseName(psEntry);
        return FE_HANDLED;
    }
    if (!bSwitchUnderWay)
        SwitchFromNameEntry(kRosterEditorScreen);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The commentary name page

int OnPeSoundUp(void*)
{
    return StepSound(-1);
}

int OnPeSoundDown(void*)
{
    return StepSound(+1);
}

int OnPeSoundTransitionIn(void*)
{
    S_PlayerEditorSoundList* psList = PlayerEditorGetSoundList();
    const uint16_t usSound = PlayerEditorGetPlayer()->m_usKept2;
    if (!HasItems(psList) || usSound == 0) {
        psList->iCurrent = 1;
    } else {
        for (int i = 0; i < psList->iCount; ++i) {
            if (static_cast<uint16_t>(psList->psItems[i].iSoundId & 0xFFFF) == usSound) {
                psList->iCurrent = i + 1;
                break;
            }
        }
    }
    return OnPeSoundUp(NULL);
}

int OnPeAssignSoundX(void*)
{
    S_PlayerEditorSoundList* psList = PlayerEditorGetSoundList();
    const S_PlayerEditorSound* psItem = ItemAround(psList, psList->iCurrent);
    if (psItem == NULL)
        return FE_HANDLED;
    PlayerEditorGetPlayer()->m_usKept2 = static_cast<uint16_t>(psItem->iSoundId & 0xFFFF);
    // Only a recorded name's number (the record keeps 16 bits) names a name sample: a
    // negative one would reach the sound table's other sounds, a huge one overflow.
    if (psItem->iSoundId >= 0 && psItem->iSoundId <= 0xFFFF)
        GameAudioPlayNameSample(psItem->iSoundId);
    LogPrintf("AssignedSound : %04d\t%s\n", psItem->iSoundId, psItem->pszName != NULL ? psItem->pszName : "");
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Leaving the editor

int OnTriangleFromPlayerEditorScreens(void*)
{
    if (FeMessageBox(kLeaveQuestion, "yes", "no", NULL) == 1)
        SetCurrentScreen(kRosterMenuScreen);
    return FE_HANDLED;
}
