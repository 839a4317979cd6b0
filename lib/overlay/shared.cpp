// Operations the overlay and the match code share: finding and setting controls of the
// in-game screens, the side blocks of the match record, match-format tests, the bowlers
// used, the scorecard count, and the shift of the text controls after the layouts load.
#include "lib/overlay/overlay.h"

#include "platform/os/os.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"

namespace {

// The length IgButtonTextIsPlayerName hands to IgAbbreviateName. A control holding a name
// shortened to another length would no longer compare equal.
constexpr int kShortNameLength = 13;
// Player status values from this one up count as out in IgPlayerIsOut.
constexpr uint32_t kFirstDismissal = 3;

// ---------------------------------------------------------------------------------------
// The shift table: per screen and window, the text controls that sit two units too high.
constexpr int kShiftMostControls = 16;
// The match table below takes 32 of these entries, and its longest list has 12 of the 16 controls.
// Whatever goes past either limit is dropped without a message, so raise the limits before adding
// many rows.
constexpr int kShiftMostEntries = 48;

struct S_ShiftEntry {
    int iScreen;
    int iWindow;
    int iCount;
    int aiControls[kShiftMostControls];
};

struct S_ShiftTable {
    int iCount;
    S_ShiftEntry asEntries[kShiftMostEntries];
};

// Scratch for IgAdjustMenuLayout: BuildShiftTable rewrites it from the start on each call, so
// nothing in it carries over.
S_ShiftTable s_sShiftTable;

void AddEntry(int iScreen, int iWindow, std::initializer_list<int> aiControls)
{
    // A full table ignores the new entry, and the caller is not told.
    if (s_sShiftTable.iCount >= kShiftMostEntries)
        return;
    S_ShiftEntry& r = s_sShiftTable.asEntries[s_sShiftTable.iCount++];
    r.iScreen = iScreen;
    r.iWindow = iWindow;
    r.iCount = 0;
    for (int iId : aiControls)
        if (r.iCount < kShiftMostControls)
            r.aiControls[r.iCount++] = iId;
}

// The controls iFirst to iLast, then the extra ones.
void AddRange(int iScreen, int iWindow, int iFirst, int iLast, std::initializer_list<int> aiExtra = {})
{
    // The same test as in AddEntry, needed here too: with a full table AddEntry adds nothing, and
    // the controls below would then be appended to the last entry, which belongs to another
    // window.
    if (s_sShiftTable.iCount >= kShiftMostEntries)
        return;
    // An empty entry is added first and then filled in place through the reference. For example 1
    // to 6 with the extras 8 and 9 gives eight controls, leaving out 7.
    AddEntry(iScreen, iWindow, {});
    S_ShiftEntry& r = s_sShiftTable.asEntries[s_sShiftTable.iCount - 1];
    for (int iId = iFirst; iId <= iLast && r.iCount < kShiftMostControls; ++iId)
        r.aiControls[r.iCount++] = iId;
    for (int iId : aiExtra)
        if (r.iCount < kShiftMostControls)
            r.aiControls[r.iCount++] = iId;
}

void BuildShiftTable(bool bPractice)
{
    // Starting again from zero lets the table follow a change between practice and match.
    s_sShiftTable.iCount = 0;
    // Practice shifts a single window of its own screen, so none of the match rows below apply.
    if (bPractice) {
        AddRange(252, 102, 1, 6);
        return;
    }
    AddRange(21, 102, 1, 3);
    AddRange(9, 102, 10, 20);
    AddRange(25, 102, 10, 20);
    AddRange(34, 102, 1, 4);
    AddEntry(32, 800, {2, 3, 5});
    AddEntry(5, 0, {1, 2, 4, 5});
    AddRange(4, 0, 1, 8);
    AddRange(3, 102, 1, 6, {8, 9});
    AddRange(22, 102, 10, 21);
    AddEntry(17, 102, {11, 12});
    AddRange(33, 102, 10, 20);
    for (int iWindow : {105, 106, 107})
        AddEntry(1, iWindow, {0, 2, 3, 4});
    AddEntry(1, 109, {0, 2, 3});
    AddEntry(1, 110, {0, 2, 3, 4});
    AddEntry(1, 116, {0, 2, 3, 4});
    AddEntry(1, 117, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    AddEntry(1, 118, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    AddEntry(1, 119, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    AddEntry(23, 102, {11, 12});
    AddEntry(20, 102, {21});
    AddRange(0, 102, 10, 21);
    AddEntry(18, 101, {1});
    AddRange(24, 102, 8, 10);
    AddEntry(15, 102, {10, 12, 13, 14, 15, 16, 17, 18, 19});
    AddEntry(15, 103, {10, 12, 13, 14, 15, 16, 17, 18, 19, 152, 153});
    AddRange(14, 102, 10, 20, {7});
    AddRange(27, 0, 25, 28);
    AddRange(10, 102, 10, 18);
    AddRange(19, 102, 10, 20);
    AddEntry(16, 102, {11, 12});
}

// The match's panels of the gameplay screen that sit one unit too low.
constexpr int kSharedGameplayScreen = 1;
constexpr int kaiRaisedWindows[] = {112, 113, 114, 115, 688, 689};

}  // namespace

FeWindow* IgFindWindow(FeScreen* psScreen, int iId)
{
    // A NULL screen gives a NULL window, and IgFindButton passes that on in turn, so lookups can
    // be chained and only the final result needs a test.
    return psScreen != NULL ? FeFindWindow(psScreen->pWindows, iId) : NULL;
}

FeButton* IgFindButton(FeWindow* psWindow, int iId)
{
    // A window without a button list is treated like a missing control.
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

FeButton* IgFindScreenButton(FeScreen* psScreen, int iWindowId, int iId)
{
    return IgFindButton(IgFindWindow(psScreen, iWindowId), iId);
}

void IgForEachWindow(FeScreen* psScreen, IgWindowFn pfnEach)
{
    if (psScreen == NULL || pfnEach == NULL || psScreen->pWindows == NULL)
        return;
    // The list is circular: the walk ends when it comes back to the head, and a NULL link ends it
    // as well. Hence the do-while, since the first node is the head itself.
    FeListNode* psHead = psScreen->pWindows;
    FeListNode* psNode = psHead;
    do {
        if (psNode->pItem != NULL)
            pfnEach((FeWindow*)psNode->pItem);
        // The link is read after the callback has run, so the callback must leave the current node
        // in the list.
        psNode = FeListNodeNext(psNode);
    } while (psNode != NULL && psNode != psHead);
}

void IgWindowShow(FeWindow* psWindow)
{
    if (psWindow != NULL)
        psWindow->iState = FEWS_SHOWN;
}

void IgWindowHide(FeWindow* psWindow)
{
    if (psWindow != NULL)
        psWindow->iState = FEWS_HIDDEN;
}

void IgButtonSetEnabled(FeButton* psControl, int bEnabled)
{
    // Missing controls are accepted here and in the setters below, so that callers can pass a
    // lookup straight in.
    if (psControl == NULL)
        return;
    if (bEnabled)
        FeButtonEnable(psControl);
    else
        FeButtonDisable(psControl);
}

void IgButtonSetVisible(FeButton* psControl, int bVisible)
{
    if (psControl != NULL)
        FeButtonSetVisible(psControl, bVisible ? 1 : 0);
}

void IgButtonToggleVisible(FeButton* psControl)
{
    if (psControl != NULL)
        FeButtonSetVisible(psControl, FeButtonIsVisible(psControl) ? 0 : 1);
}

void IgButtonSetText(FeButton* psControl, const char* pszText)
{
    if (psControl != NULL)
        FeButtonSetText(psControl, pszText);
}

void IgWindowSetButtonText(FeWindow* psWindow, int iId, const char* pszText)
{
    IgButtonSetText(IgFindButton(psWindow, iId), pszText);
}

void IgButtonSetInt(FeButton* psControl, int n)
{
    char szText[kIgTextBytes];
    snprintf(szText, sizeof(szText), "%d", n);
    IgButtonSetText(psControl, szText);
}

void IgButtonSetReal(FeButton* psControl, float f)
{
    char szText[kIgTextBytes];
    snprintf(szText, sizeof(szText), "%.2f", (double)f);
    IgButtonSetText(psControl, szText);
}

int IgButtonGetGauge(const FeButton* psButton)
{
    // Anything but a slider reads as 0, which cannot be told from a slider standing at 0.
    return psButton != NULL && psButton->eType == FEBT_SLIDER ? psButton->sSlider.sValue : 0;
}

void IgButtonSetGauge(FeButton* psButton, int iValue)
{
    if (psButton == NULL || psButton->eType != FEBT_SLIDER)
        return;
    // Value and target are set together, so the gauge jumps and has no distance left to slide. The
    // value is narrowed to 16 bits and not held to the slider's maximum; that is up to the caller.
    psButton->sSlider.sValue = (int16_t)iValue;
    psButton->sSlider.sTarget = (int16_t)iValue;
    psButton->sSlider.uFlags |= FESF_DIRTY;
}

void IgSliderSlideTo(FeButton* psSlider, int iValue)
{
    if (psSlider == NULL || psSlider->eType != FEBT_SLIDER)
        return;
    // Only the target changes. The value stays where it is for the tick function to bring along,
    // unlike IgButtonSetGauge, which moves both at once.
    psSlider->sSlider.sTarget = (int16_t)iValue;
    psSlider->sSlider.uFlags |= FESF_DIRTY;
    psSlider->sSlider.pfnTick = FeSliderSlideTick;
}

int IgButtonTextIsPlayerName(const FeButton* psControl, const CRICKETPLAYER* pPlayer)
{
    const char* pszText = FeButtonGetText(psControl);
    if (pszText == NULL || pPlayer == NULL)
        return 0;
    // A copy, because IgAbbreviateName shortens the text in place and the player's record must
    // keep the full name.
    char szName[kPlayerNameSize];
    snprintf(szName, sizeof(szName), "%s", pPlayer->m_szName);
    if (PlatStrCaseCmp(pszText, szName) == 0)
        return 1;
    // The control may show either form of the name, so the short one is tried once the full one
    // has failed. Both comparisons ignore case.
    IgAbbreviateName(szName, kShortNameLength);
    return PlatStrCaseCmp(pszText, szName) == 0 ? 1 : 0;
}

MATCHTEAM* IgGetBowlingTeam(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    // Team 0 is the home side. IgGetBattingTeam makes the same test with the results swapped, so
    // the two name opposite sides.
    return MatchIsHomeTeamBowling(pMatch) ? &pMatch->m_asTeam[0] : &pMatch->m_asTeam[1];
}

MATCHTEAM* IgGetBattingTeam(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    return MatchIsHomeTeamBowling(pMatch) ? &pMatch->m_asTeam[1] : &pMatch->m_asTeam[0];
}

int IgIsLimitedOversMatch(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    // An overs limit of -1 marks a match without one. A missing record also answers 0, which makes
    // IgIsMultiDayMatch answer 1 for it.
    return pMatch != NULL && pMatch->m_sOversLimit != -1 ? 1 : 0;
}

int IgIsMultiDayMatch(void)
{
    return IgIsLimitedOversMatch() ? 0 : 1;
}

// The completed overs of the current innings against the limit.
int IgFieldingRestrictionsInForce(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    if (pMatch == NULL)
        return 0;
    // An innings index outside the record's range falls back to the first innings instead of
    // reading past the array.
    const int iInnings = pMatch->m_cInnings >= 0 && pMatch->m_cInnings < kMatchInnings ? pMatch->m_cInnings : 0;
    const int iOvers = pMatch->m_asOvers[iInnings];
    // The restriction ends once the given number of overs is complete: in a 20-over match it holds
    // with 3 completed and is gone with 4. Any limit not listed has no restriction.
    switch (pMatch->m_sOversLimit) {
    case 10: return iOvers < 2 ? 1 : 0;
    case 20: return iOvers < 4 ? 1 : 0;
    case 45:
    case 50: return iOvers < 15 ? 1 : 0;
    default: return 0;
    }
}

int IgPlayerIsOut(const CRICKETPLAYER* pPlayer)
{
    return pPlayer != NULL && PlayerFieldGet(pPlayer, matchfield::kStatus) >= kFirstDismissal ? 1 : 0;
}

int IgCountScorecard(const MATCHTEAM* pSide, IgPlayerTestFn pfnTest)
{
    if (pfnTest == NULL)
        return 0;
    CRICKETMATCH* pMatch = MatchGetRecord();
    const int iInnings = MatchCurrentInnings(pMatch);
    // Only the batting side's own pointer selects the batting card; any other value, NULL
    // included, gets the bowling card of the current innings.
    const CRICKETPLAYER* pCard = pSide == IgGetBattingTeam() ? pMatch->m_asBatting[iInnings] : pMatch->m_asBowling[iInnings];
    int iCount = 0;
    // The test sees every place of the line-up, so it has to cope with places that took no part.
    for (int k = 0; k < kLineupSize; ++k)
        if (pfnTest(&pCard[k]))
            ++iCount;
    return iCount;
}

// Innings 0 and 1 fill the first list, innings 2 and 3 the second.
void IgAddToBowlersUsed(MATCHTEAM* pSide, int iPlayerId)
{
    if (pSide == NULL)
        return;
    const int iHalf = MatchCurrentInnings(MatchGetRecord()) >= 2 ? 1 : 0;
    // A 0 marks a free place and places fill in order, so a player already listed is met before
    // the first free one and is not added twice. When the list is full the player is left out.
    for (auto& asEntry : pSide->m_asBowlersUsed) {
        if (asEntry[iHalf] == iPlayerId)
            return;
        if (asEntry[iHalf] == 0) {
            asEntry[iHalf] = (int16_t)iPlayerId;
            return;
        }
    }
}

void IgAdjustMenuLayout(void)
{
    const bool bPractice = MatchSetupIsPractice() != 0;
    // The shift is relative to where each control stands now. A second call on the same loaded
    // layouts would move everything by another two units, so call this once per load.
    BuildShiftTable(bPractice);
    FeListNode* psScreens = FeGetRoot()->mpScreenList;
    for (int i = 0; i < s_sShiftTable.iCount; ++i) {
        const S_ShiftEntry& r = s_sShiftTable.asEntries[i];
        // A missing screen or window comes through as NULL, and each of its controls is then
        // skipped below.
        FeWindow* psWindow = IgFindWindow(FeFindScreen(psScreens, r.iScreen), r.iWindow);
        for (int k = 0; k < r.iCount; ++k) {
            FeButton* psControl = IgFindButton(psWindow, r.aiControls[k]);
            if (psControl == NULL)
                continue;
            int16_t sX = 0, sY = 0;
            FeButtonGetX(psControl, &sX);
            FeButtonGetY(psControl, &sY);
            // The setter takes both coordinates, so X is read only to be written back unchanged.
            FeButtonSetPosition(psControl, (uint16_t)sX, (uint16_t)(sY - 2));
        }
    }
    // The panels below belong to the match's gameplay screen, which practice does not use.
    if (bPractice)
        return;
    FeScreen* psGameplay = FeFindScreen(psScreens, kSharedGameplayScreen);
    for (int iWindow : kaiRaisedWindows) {
        FeWindow* psWindow = IgFindWindow(psGameplay, iWindow);
        if (psWindow != NULL)
            psWindow->fY += 1.0f;
    }
}
