// The in-game menu fillers and the choices that change the match: the bowler for the next
// over (screen 25), the batting order (9), the match conditions (8), the in-game settings'
// switches (15), the team and innings of the spider graph and wagon wheel (14, 19), the
// practice bowler kind (252) and the "n/a" highlight of entries that do nothing.
//
// Every routine looks its screen, window and controls up by id and skips what is missing;
// a control's id minus 10 indexes an eleven, so ids outside 10..20 change nothing.
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/frontend/common/common.h"
#include "lib/match/database/database.h"
#include "lib/match/practice/practice.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"

namespace {

constexpr int kConditionsScreen = 8;
constexpr int kBatSwapScreen = 9;
constexpr int kFillersSettingsScreen = 15;
constexpr int kFillersSpiderScreen = 14;
constexpr int kFillersWagonScreen = 19;
constexpr int kBowlSwapScreen = 25;
constexpr int kFillersPracticeMenuScreen = 252;
constexpr int kFillersEndOfOverScreen = 3;

constexpr int kDetailsWindow = 101;
constexpr int kFillersListWindow = 102;
constexpr int kSkillsWindow = 103;
constexpr int kFillersIconWindow = 104;
constexpr int kInningsSwitches = 805;

constexpr int kFirstEntry = 10;
constexpr int kLastEntry = 20;
constexpr int kFillersBadge = 25;
constexpr int kShortName = 13;
// The quota when a match has no overs limit. It lets IgBowlerMayBowl make the same comparison in
// both cases, as a bowler would need 4000 overs to be refused.
constexpr int kNoOversLimitQuota = 4000;
// Swaps are taken while fewer than this many are out: with seven out the order is still open, with
// eight it is closed.
constexpr int kFewestOutForSwaps = 8;

constexpr RwRGBA kGreyedOut = {150, 150, 150, 255};
constexpr RwRGBA kPicked = {150, 150, 0, 255};

constexpr char kszFillersFirstInnings[] = "1st innings";
constexpr char kszNotAvailable[] = "n/a";
// The longest label that survives the "n/a" display whole. The buffer adds one byte for the
// terminator, and a longer label comes back cut to 28 characters.
constexpr size_t kKeptTextChars = 28;

// The bowler page's page-1 rows (the line-up's bowling rows from row 1, captions from 29).
constexpr int kBowlerPageFirstRow = 1;
constexpr int kBowlerPageCaptions = 29;

// Special-skill indicators of window 103: bowler roles (screen 25) and batsman skills (9).
struct S_Indicator {
    int iButton;
    // Tested against the player's m_uSpecial; the indicator is visible while the bit is set.
    uint32_t uBit;
    // The caption written beside a bowler role. It is NULL throughout the batsman table, whose
    // indicators are only shown or hidden.
    const char* pszRole;
};
// The order of the rows matters: IgFillBowlerInfo writes the caption of entry i into button 1 + i,
// so "strike bowler" goes to button 1 and "trickster" to button 5.
constexpr S_Indicator kasBowlerRoles[] = {{110, 0x100, "strike bowler"},
                                          {210, 0x80, "partnership breaker"},
                                          {310, 0x200, "miser"},
                                          {410, 0x800, "workhorse"},
                                          {510, 0x400, "trickster"}};
constexpr S_Indicator kasBatsmanSkills[] = {{110, 0x1, NULL},  {210, 0x2, NULL},  {310, 0x4, NULL}, {410, 0x8, NULL},
                                            {510, 0x10, NULL}, {610, 0x20, NULL}, {710, 0x40, NULL}};

// The twelve skill bars of screen 9 (buttons 1..12 of window 101) and the rating each shows.
constexpr PLAYERFIELD kasSkillBars[] = {
    {84, 6, 6},  {76, 0, 6},  {76, 6, 6},  {76, 12, 6}, {76, 18, 6}, {76, 24, 6},
    {80, 0, 6},  {80, 6, 6},  {80, 12, 6}, {80, 24, 6}, {84, 0, 6},  {80, 18, 6},
};

// Indexed by the player's batting position class, with his mentality's name put in for %s. A class
// past the end of the table shows an empty line, so a new class needs its text here.
constexpr const char* kapszPositionClasses[] = {"%s opening", "%s middle order", "%s lower order", "%s tail ender"};

// The match conditions' six pictures and words (window 104 icon, window 102 word).
constexpr int kSkyIcon = 1, kPitchIcon = 2, kTemperatureIcon = 3, kRainIcon = 4, kBallIcon = 5, kDayIcon = 6;
constexpr int kSkyWord = 10, kPitchWord = 11, kTemperatureWord = 12, kRainWord = 13, kBallWord = 14, kDayWord = 15;

// The practice bowler kinds by the toggle's text.
struct S_PracticeKind {
    const char* pszText;
    int iKind;
};
// The toggle's whole text is compared, case included, so a choice reworded on the screen must be
// reworded here too or it selects nothing.
constexpr S_PracticeKind kasPracticeKinds[] = {{"fast bowler", 9},     {"med-fast bowler", 8}, {"medium bowler", 7},
                                               {"leg spin bowler", 0}, {"off spin bowler", 1}};

// The settings screen's switches: window 103 on screen 15.
constexpr int kSettingsWindow = 103;
constexpr int kItemRunningPanel = 3;
constexpr int kFillersItemRadar = 2;
constexpr int kItemSeven = 7;
constexpr uint32_t kOptionAutoFielding = 0x800;
constexpr uint32_t kFillersOptionKilometres = 0x1000;

// An on/off switch: the profile bit it carries and the overlay item it shows or hides.
struct S_OnOffSwitch {
    int iId;
    // Set in the profile's options when the switch is turned on and cleared when it is turned off.
    uint32_t uBit;
    int iItem;        // -1 none
    int iItemWhenOn;  // what turning it on does to the item: 1 show, 0 hide, -1 nothing
};
// An id that is not listed, such as 15 or 16, is logged as no option when its label reads "on" or
// "off", and its label stays.
constexpr S_OnOffSwitch kasSwitches[] = {
    {10, 0x10, -1, -1},                   // force feedback
    {11, 0x200, kItemSeven, 0},           // hides item 7 either way
    {12, 0x80, kFillersItemRadar, 1},            // the fielding radar
    {13, 0x100, kItemRunningPanel, -1},   // the running panel: hidden when turned off only
    {14, 0x10000, -1, -1},                // the run indicators
    {17, 0x400, -1, -1},
    {18, 0x40, -1, -1},
};

// The kept text of the control showing "n/a".
char s_szKeptText[kKeptTextChars + 1];
// The batting-order entry picked first (0..10).
int s_iPickedEntry;

FeScreen* FillersScreenOf(int iId)
{
    return FeFindScreen(FeGetRoot()->mpScreenList, iId);
}

// The eleven index of a list control, or -1.
int EntryIndex(const FeButton* psControl)
{
    // Id 10 gives 0 and id 20 gives 10. Callers use the result to index the side's eleven and the
    // innings cards, so they must stop at -1 first.
    const int i = FeButtonGetId(psControl) - kFirstEntry;
    return psControl != NULL && i >= 0 && i < kLineupSize ? i : -1;
}

int CurrentInnings(void)
{
    return MatchCurrentInnings(MatchGetRecord());
}

// A player's name in lower case, shortened to 13, into szOut.
void ShortLowerName(char (&szOut)[kPlayerNameSize], const CRICKETPLAYER* pPlayer)
{
    // A missing player gives an empty name. The rows of the batting list and the two batsmen at
    // the crease both pass through here, so IgFillBatSwap compares names that were shortened in
    // the same way.
    snprintf(szOut, sizeof(szOut), "%s", pPlayer != NULL ? pPlayer->m_szName : "");
    UtilStrLower(szOut);
    IgAbbreviateName(szOut, kShortName);
}

void SetTextColour(FeButton* psControl, const RwRGBA& rColour)
{
    if (psControl == NULL || (psControl->eType != FEBT_TEXTBUTTON && psControl->eType != FEBT_IMAGEBUTTON))
        return;
    psControl->sText.sTextColour = rColour;
    psControl->sText.uFlags |= FEBF_DIRTY;
}

// Disabling recolours the control; the mark's colour goes on after.
void IgButtonGreyOut(FeButton* psControl)
{
    IgButtonSetEnabled(psControl, 0);
    SetTextColour(psControl, kGreyedOut);
}

void IgButtonSetPicked(FeButton* psControl)
{
    IgButtonSetEnabled(psControl, 0);
    SetTextColour(psControl, kPicked);
}

void SetBadge(FeWindow* psWindow, uint32_t iTeamId)
{
    FeButton* psBadge = IgFindButton(psWindow, kFillersBadge);
    if (psBadge != NULL)
        FeButtonSetTexture(psBadge, IgTeamBadgeTexture((int)iTeamId));
}

// Makes the control the window's and the screen's focused control and highlights it.
void FocusEntry(FeScreen* psScreen, FeWindow* psWindow, FeButton* psControl)
{
    if (psScreen == NULL || psWindow == NULL || psControl == NULL)
        return;
    // The window remembers its focus by id and the screen by pointer; both are set to the same
    // control before the highlight message is sent.
    psWindow->usFocusedId = (uint16_t)FeButtonGetId(psControl);
    psScreen->pFocusedButton = psControl;
    FeButtonSendMsg(psControl, MsgMouseOver);
}

bool WindowShown(const FeWindow* psWindow)
{
    return psWindow != NULL && psWindow->iState == FEWS_SHOWN;
}

void ShowIndicators(FeWindow* psWindow, const S_Indicator* pas, size_t uCount, uint32_t uSpecial)
{
    // Each button is set one way or the other, so an indicator left on by the previous player goes
    // out when this one lacks the skill.
    for (size_t i = 0; i < uCount; ++i)
        IgButtonSetVisible(IgFindButton(psWindow, pas[i].iButton), (uSpecial & pas[i].uBit) != 0);
}

// The side's squad copy of a player, or the copy given when the squad lacks him.
const CRICKETPLAYER* SquadCopy(const MATCHTEAM* pSide, const CRICKETPLAYER* pPlayer)
{
    // Id 0 counts as no player, so such an entry is handed back without a search; an empty place
    // in the squad could otherwise match it.
    if (pSide == NULL || pPlayer == NULL || pPlayer->m_usId == 0)
        return pPlayer;
    for (const CRICKETPLAYER& r : pSide->m_asSquad)
        if (r.m_usId == pPlayer->m_usId)
            return &r;
    return pPlayer;
}

// Puts the side's eleven into the order of the bowling card (only when every one of the
// card's players is among the eleven).
void OrderElevenByCard(MATCHTEAM* pSide, const CRICKETPLAYER* pCard)
{
    bool bSame = true;
    for (int k = 0; k < kLineupSize; ++k)
        bSame = bSame && pSide->m_asPlaying[k].m_usId == pCard[k].m_usId;
    if (bSame)
        return;
    // The new order is built aside, so a card player who is not in the eleven leaves the side
    // untouched instead of half sorted. An eleven starting A, B, C with a card starting C, A, B
    // ends up as C, A, B. Afterwards one index names the same man in both lists.
    CRICKETPLAYER asOrdered[kLineupSize];
    for (int k = 0; k < kLineupSize; ++k) {
        int j = 0;
        while (j < kLineupSize && pSide->m_asPlaying[j].m_usId != pCard[k].m_usId)
            ++j;
        if (j == kLineupSize)
            return;
        asOrdered[k] = pSide->m_asPlaying[j];
    }
    memcpy(pSide->m_asPlaying, asOrdered, sizeof(asOrdered));
}

void SetIconAndWord(FeWindow* psIcons, int iIcon, FeWindow* psWords, int iWord, const char* pszIcon,
                    const char* pszWord)
{
    FeButton* psIcon = IgFindButton(psIcons, iIcon);
    FeButton* psWord = IgFindButton(psWords, iWord);
    // Picture and word change together or not at all, so a missing control does not leave a new
    // picture beside an old word.
    if (psIcon == NULL || psWord == NULL)
        return;
    FeButtonSetTexture(psIcon, pszIcon);
    IgButtonSetText(psWord, pszWord);
}

// The side's eleven into buttons 10..20 of the window.
void FillElevenNames(FeWindow* psWindow, const MATCHTEAM* pSide, bool bStopAtMissing)
{
    char szName[kPlayerNameSize];
    for (int k = 0; k < kLineupSize; ++k) {
        FeButton* psEntry = IgFindButton(psWindow, kFirstEntry + k);
        // With the flag set, the first gap in the buttons ends the fill and later rows keep their
        // texts; without it the loop goes on to the next row. The wagon wheel sets it and the
        // spider graph does not.
        if (psEntry == NULL && bStopAtMissing)
            return;
        ShortLowerName(szName, &pSide->m_asPlaying[k]);
        IgButtonSetText(psEntry, szName);
    }
}

// The spider graph's and wagon wheel's side captions for the side.
void SetChartSide(FeWindow* psWindow, int iSide, bool bSpider)
{
    const CRICKETMATCH* m = MatchGetRecord();
    char szName[kIgTextBytes * 4];
    IgTeamNameLower(szName, sizeof(szName), (int)m->m_asTeam[iSide].m_iTeamId);
    // The text of button 8 also records which side is on show: CaptionSide reads it back when the
    // team is swapped. Nothing but a name made by IgTeamNameLower may be written there.
    IgWindowSetButtonText(psWindow, 8, szName);
    if (bSpider)
        IgWindowSetButtonText(psWindow, 21, szName);
    char szCaption[kIgTextBytes * 4];
    IgFormatInto(szCaption, sizeof(szCaption), "IgChartSide", "%s", szName);
    IgWindowSetButtonText(psWindow, 7, szCaption);
}

// The side (0 home, 1 away) the caption names, -1 for neither.
int CaptionSide(const FeButton* psCaption)
{
    const CRICKETMATCH* m = MatchGetRecord();
    const char* pszText = FeButtonGetText(psCaption);
    char szName[kIgTextBytes * 4];
    // The names are rebuilt the way SetChartSide writes them, so an exact comparison is enough.
    // The home side is tried first and wins if both names are alike; a NULL text skips the loop
    // and gives -1.
    for (int iSide = 0; iSide < 2 && pszText != NULL; ++iSide) {
        IgTeamNameLower(szName, sizeof(szName), (int)m->m_asTeam[iSide].m_iTeamId);
        if (strcmp(pszText, szName) == 0)
            return iSide;
    }
    return -1;
}

int BattingSideIndex(void)
{
    // The test is on the address in the match record, so whatever is not the record's first team
    // counts as side 1.
    return IgGetBattingTeam() == &MatchGetRecord()->m_asTeam[0] ? 0 : 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Bowler selection (screen 25)

int IgMaxOversPerBowler(const CRICKETMATCH* pMatch)
{
    if (pMatch == NULL || pMatch->m_sOversLimit == -1)
        return kNoOversLimitQuota;
    // A fifth of the limit, rounded down: 50 overs give 10, 20 give 4 and 12 give 2.
    return pMatch->m_sOversLimit / 5;
}

int IgBowlerMayBowl(const CRICKETPLAYER* pPlayer)
{
    CRICKETMATCH* m = MatchGetRecord();
    if (pPlayer == NULL || pPlayer->m_usId == 0)
        return 0;
    // The player MatchGetBowler2 returns is refused. Ids are compared instead of pointers, because
    // the same man exists in several copies: on the cards, in the eleven and in the squad.
    const CRICKETPLAYER* pLastOver = MatchGetBowler2(m);
    if (pLastOver != NULL && pLastOver->m_usId == pPlayer->m_usId)
        return 0;
    if (ScorecardGetRole(pPlayer) == FIELDROLE_KEEPER)
        return 0;
    // The comparison is strict: in a 50-over match a bowler with 9 overs may go on, and one with
    // 10 has used up his quota.
    return (int)PlayerFieldGet(pPlayer, matchfield::kOvers) < IgMaxOversPerBowler(m) ? 1 : 0;
}

int IgPadIsFieldingSide(const S_Pad* pPad)
{
    const S_Game* psGame = theGame();
    // The NULL test comes first so that a missing pad cannot match a controller slot that holds
    // NULL.
    return pPad != NULL &&
                   (pPad == psGame->apControllerPads[CONTROLLER_BOWLER] || pPad == psGame->apControllerPads[CONTROLLER_FIELDER])
               ? 1
               : 0;
}

void IgFillBowlSwap(FeScreen* psScreen)
{
    CRICKETMATCH* m = MatchGetRecord();
    FeWindow* psList = IgFindWindow(psScreen, kFillersListWindow);
    if (psList == NULL)
        return;
    // The rows follow the bowling card of the current innings, not the side's eleven.
    // IgFillBowlerInfo and IgSelectBowler index the same card by row, so all three must change
    // together.
    const CRICKETPLAYER* pCard = m->m_asBowling[CurrentInnings()];
    char szName[kPlayerNameSize];
    for (int k = 0; k < kLineupSize; ++k) {
        FeButton* psEntry = IgFindButton(psList, kFirstEntry + k);
        if (psEntry == NULL)
            continue;
        ShortLowerName(szName, &pCard[k]);
        IgButtonSetText(psEntry, szName);
        // This is where eligibility is decided; IgSelectBowler does not ask again and takes the
        // row it is given.
        IgButtonSetEnabled(psEntry, IgBowlerMayBowl(&pCard[k]));
    }
    SetBadge(psList, m->m_iBowlingTeam);
    // A focus that is still enabled gets its mouse-over again, so that the details can follow the
    // new list. If it is missing or has just been disabled, a down press is sent to the screen
    // instead.
    FeButton* psFocus = psScreen->pFocusedButton;
    if (psFocus != NULL && FeButtonIsEnabled(psFocus) > 0)
        FeButtonSendMsg(psFocus, MsgMouseOver);
    else
        FeScreenSendMsg(psScreen, MsgDownPress);
}

void IgFillBowlerInfo(FeButton* psControl)
{
    CRICKETMATCH* m = MatchGetRecord();
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psDetails = IgFindWindow(psScreen, kDetailsWindow);
    FeWindow* psRoles = IgFindWindow(psScreen, kSkillsWindow);
    FeWindow* psList = IgFindWindow(psScreen, kFillersListWindow);
    const int k = EntryIndex(psControl);
    if (psDetails == NULL || psRoles == NULL || psList == NULL || k < 0)
        return;
    // The row picks the player from the card, but the details are read from the squad's copy with
    // the same id, or from the card's own entry when the squad has none.
    const CRICKETPLAYER* pPlayer = SquadCopy(IgGetBowlingTeam(), &m->m_asBowling[CurrentInnings()][k]);
    if (pPlayer == NULL || pPlayer->m_usId == 0)
        return;
    IgWindowSetButtonText(psList, 7, IgBowlerTypeName((int)PlayerFieldGet(pPlayer, playerfield::kBowlerType)));
    IgWindowSetButtonText(psList, 8, "");
    IgWindowSetButtonText(psList, 9, "");
    // Only the window on show is filled. The hidden one keeps what it last held until this runs
    // again with that window shown.
    if (WindowShown(psDetails)) {
        IgLineupFillBowlingTab(psDetails, kBowlerPageFirstRow, kBowlerPageCaptions, pPlayer);
    } else if (WindowShown(psRoles)) {
        for (size_t i = 0; i < sizeof(kasBowlerRoles) / sizeof(kasBowlerRoles[0]); ++i)
            IgWindowSetButtonText(psRoles, 1 + (int)i, kasBowlerRoles[i].pszRole);
        ShowIndicators(psRoles, kasBowlerRoles, sizeof(kasBowlerRoles) / sizeof(kasBowlerRoles[0]), pPlayer->m_uSpecial);
    }
    OnMouseOver(psControl);
}

void IgSelectBowler(FeButton* psControl)
{
    // A press from a pad outside the fielding side ends here, before the eleven is reordered or
    // the menu is acted on.
    if (!IgPadIsFieldingSide(IgGetRoutedPad()))
        return;
    CRICKETMATCH* m = MatchGetRecord();
    const int iInnings = CurrentInnings();
    OrderElevenByCard(IgGetBowlingTeam(), m->m_asBowling[iInnings]);
    const int k = EntryIndex(psControl);
    // The row gives an id, and the bowler is then looked up by that id for this innings. A control
    // outside the list gives no pick, and the present bowler stays.
    CRICKETPLAYER* pPicked = k < 0 ? NULL : ScoreCardFindBowler(m->m_asBowling[iInnings][k].m_usId, iInnings);
    if (pPicked != NULL) {
        // The old bowler's role is cleared while MatchGetBowler1 still returns him. The order also
        // works when the same man is picked again: his role is cleared and then set back to
        // bowling.
        ScorecardSetRole(MatchGetBowler1(m), FIELDROLE_NONE);
        MatchSetBowler1(m, pPicked);
        ScorecardSetRole(pPicked, FIELDROLE_BOWLING);
        CutSceneSetBowlerChanged(1);
    }
    // Runs whether or not a bowler was found.
    OnSubMenuTPress(psControl);
}

// ---------------------------------------------------------------------------------------
// Batting order (screen 9)

void IgFillBatSwap(FeScreen* psScreen)
{
    CRICKETMATCH* m = MatchGetRecord();
    FeWindow* psList = IgFindWindow(psScreen, kFillersListWindow);
    if (psList == NULL)
        return;
    // A list filled afresh shows nothing picked, so no half-made swap is left behind.
    IgGetOverlay()->bBatSwapPending = 0;
    for (int iId : {7, 8, 9})
        IgWindowSetButtonText(psList, iId, "");
    char szStriker[kPlayerNameSize], szOther[kPlayerNameSize], szName[kPlayerNameSize];
    ShortLowerName(szStriker, theGame()->asBatsmen[0].pPlayer);
    ShortLowerName(szOther, theGame()->asBatsmen[1].pPlayer);
    // Every row is enabled first, so grey left by an earlier fill does not stay on a player who
    // may now be moved. The loop below then greys the rows that apply.
    for (int k = 0; k < kLineupSize; ++k)
        IgButtonSetEnabled(IgFindButton(psList, kFirstEntry + k), 1);
    const MATCHTEAM* pSide = IgGetBattingTeam();
    const CRICKETPLAYER* pCard = m->m_asBatting[CurrentInnings()];
    // The highest index greyed so far; -1 makes the focus fall on the first row when nothing is
    // greyed.
    int iLastGreyed = -1;
    for (int k = 0; k < kLineupSize; ++k) {
        FeButton* psEntry = IgFindButton(psList, kFirstEntry + k);
        if (psEntry == NULL)
            continue;
        ShortLowerName(szName, &pSide->m_asPlaying[k]);
        IgButtonSetText(psEntry, szName);
        // Names are compared, not ids. The empty name is ruled out because a crease place with no
        // player also gives "", which would otherwise match every empty row.
        const bool bIn = szName[0] != '\0' && (strcmp(szName, szStriker) == 0 || strcmp(szName, szOther) == 0);
        // The name comes from the eleven and the status from the card, both at index k. That is
        // right only while the two lists share one order, which is why IgSwapBattingOrder
        // exchanges both.
        if (bIn || ScorecardGetStatus(&pCard[k]) != 0) {
            IgButtonGreyOut(psEntry);
            iLastGreyed = k;
        }
    }
    SetBadge(psList, m->m_iBattingTeam);
    // The focus goes to the row after the last greyed one: with indices 0..4 greyed that is id 15.
    // When index 10 is greyed no row follows, and the focus is left alone.
    if (iLastGreyed + 1 < kLineupSize)
        FocusEntry(psScreen, psList, IgFindButton(psList, kFirstEntry + iLastGreyed + 1));
}

void IgFillBatsmanInfo(FeButton* psControl)
{
    CRICKETMATCH* m = MatchGetRecord();
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psList = IgFindWindow(psScreen, kFillersListWindow);
    const int k = EntryIndex(psControl);
    if (psList == NULL || k < 0)
        return;
    const CRICKETPLAYER* pPlayer = &m->m_asBatting[CurrentInnings()][k];
    const uint32_t uClass = PlayerFieldGet(pPlayer, playerfield::kBatPositionClass);
    char szText[kIgTextBytes * 2] = "";
    // The class is unsigned, so this one test covers every value off the table; the text then
    // stays empty and clears the line.
    if (uClass < sizeof(kapszPositionClasses) / sizeof(kapszPositionClasses[0]))
        IgFormatInto(szText, sizeof(szText), "IgFillBatsmanInfo", kapszPositionClasses[uClass],
                     FeGetMentalityName((int)PlayerFieldGet(pPlayer, playerfield::kBatMentality)));
    IgWindowSetButtonText(psList, 8, szText);
    IgWindowSetButtonText(psList, 9, "");
    FeWindow* psBars = IgFindWindow(psScreen, kDetailsWindow);
    FeWindow* psSkills = IgFindWindow(psScreen, kSkillsWindow);
    if (WindowShown(psBars)) {
        // Bar i shows rating i of the table, turned into a percentage, in button 1 + i. The
        // table's order is therefore the order of the bars on the screen.
        for (int i = 0; i < (int)(sizeof(kasSkillBars) / sizeof(kasSkillBars[0])); ++i)
            IgSliderSlideTo(IgFindButton(psBars, 1 + i), PlayerRatingToPercent((int)PlayerFieldGet(pPlayer, kasSkillBars[i])));
    } else if (WindowShown(psSkills)) {
        ShowIndicators(psSkills, kasBatsmanSkills, sizeof(kasBatsmanSkills) / sizeof(kasBatsmanSkills[0]),
                       pPlayer->m_uSpecial);
    }
    OnMouseOver(psControl);
}

void IgSwapBattingOrder(FeButton* psControl)
{
    CRICKETMATCH* m = MatchGetRecord();
    const int k = EntryIndex(psControl);
    const int j = s_iPickedEntry;
    if (k < 0 || j < 0 || j >= kLineupSize)
        return;
    MATCHTEAM* pSide = IgGetBattingTeam();
    CRICKETPLAYER* pCard = m->m_asBatting[CurrentInnings()];
    // The eleven and the batting card are exchanged at the same two places, so an index still
    // names the same man in both. Pressing the picked row again swaps nothing but still goes on to
    // the messages below.
    if (j != k) {
        CRICKETPLAYER sKept = pSide->m_asPlaying[j];
        pSide->m_asPlaying[j] = pSide->m_asPlaying[k];
        pSide->m_asPlaying[k] = sKept;
        sKept = pCard[j];
        pCard[j] = pCard[k];
        pCard[k] = sKept;
    }
    FeScreen* psBatSwap = FillersScreenOf(kBatSwapScreen);
    // The order of the messages matters: the screen's transition-in goes first, then a mouse-off
    // to all eleven rows, and the pressed row gets the focus and the highlight last, whatever the
    // earlier messages left behind.
    FeScreenSendMsg(psBatSwap, MsgTransitionIn);
    FeWindow* psList = IgFindWindow(FeGetRoot()->mpCurrentScreen, kFillersListWindow);
    for (int iId = kFirstEntry; iId <= kLastEntry; ++iId)
        FeButtonSendMsg(IgFindButton(psList, iId), MsgMouseOff);
    if (psBatSwap != NULL) {
        psBatSwap->pFocusedButton = psControl;
        FeButtonSendMsg(psControl, MsgMouseOver);
    }
}

void IgBatSwapPress(FeButton* psControl)
{
    const int k = EntryIndex(psControl);
    if (k < 0)
        return;
    S_IgOverlay* ps = IgGetOverlay();
    // Two presses make a swap. Pressing id 13 stores index 3 and marks the row; pressing id 17
    // then exchanges indices 3 and 7. The flag in the overlay tells the presses apart, and
    // IgFillBatSwap clears it too, so a refill drops a pick that was not completed.
    if (!ps->bBatSwapPending) {
        IgButtonSetPicked(psControl);
        s_iPickedEntry = k;
        ps->bBatSwapPending = 1;
        return;
    }
    IgSwapBattingOrder(psControl);
    ps->bBatSwapPending = 0;
}

// ---------------------------------------------------------------------------------------
// Match conditions (screen 8)

void IgFillMatchConditions(FeScreen* psScreen)
{
    if (psScreen == NULL)
        return;
    const CRICKETMATCH* m = MatchGetRecord();
    FeButtonSendMsg(psScreen->pFocusedButton, MsgMouseOff);
    FeWindow* psIcons = IgFindWindow(psScreen, kFillersIconWindow);
    FeWindow* psWords = IgFindWindow(psScreen, kFillersListWindow);
    SetIconAndWord(psIcons, kSkyIcon, psWords, kSkyWord, IgLookupIn(kasIgSkyIcons, (int)m->m_iSky),
                   IgLookupIn(kasIgSkyNames, (int)m->m_iSky));
    SetIconAndWord(psIcons, kPitchIcon, psWords, kPitchWord, IgLookupIn(kasIgPitchIcons, m->m_ucPitchKind),
                   IgLookupIn(kasIgPitchNames, m->m_ucPitchKind));
    SetIconAndWord(psIcons, kTemperatureIcon, psWords, kTemperatureWord, IgLookupIn(kasIgTemperatureIcons, (int)m->m_iTemperature),
                   IgLookupIn(kasIgTemperatureNames, (int)m->m_iTemperature));

    char szIcon[kIgTextBytes], szWord[kIgTextBytes];
    // The picture's name is the letter R followed by the same text that is shown as the word, so
    // each rain text needs a picture of that name.
    IgFormatInto(szIcon, sizeof(szIcon), "IgFillMatchConditions", "R%s", IgRainChanceText());
    SetIconAndWord(psIcons, kRainIcon, psWords, kRainWord, szIcon, IgRainChanceText());

    const int iAge = m->m_sBallAge;
    // Each limit belongs to the next picture: 19 overs still show "cone", 20 show "cone2", 59 show
    // "cone3", and 60 or more show "cone4".
    const char* pszBall = iAge < 20 ? "cone" : iAge < 40 ? "cone2" : iAge < 60 ? "cone3" : "cone4";
    IgFormatInto(szWord, sizeof(szWord), "IgFillMatchConditions", "%d over%s", iAge, IgPluralS(iAge));
    SetIconAndWord(psIcons, kBallIcon, psWords, kBallWord, pszBall, szWord);

    const int iDay = m->m_cDay;
    // The stored day counts from 0, so 0 is shown as "day 1" with "conf". The fourth day and those
    // after it share "conf4".
    const char* pszDay = iDay == 0 ? "conf" : iDay == 1 ? "conf2" : iDay == 2 ? "conf3" : "conf4";
    IgFormatInto(szWord, sizeof(szWord), "IgFillMatchConditions", "day %d", iDay + 1);
    SetIconAndWord(psIcons, kDayIcon, psWords, kDayWord, pszDay, szWord);
}

// ---------------------------------------------------------------------------------------
// The in-game settings' switches (screen 15)

void IgSettingsToggle(FeButton* psControl)
{
    S_UserProfile* psProfile = UserGetCurrent();
    // The pressed control must be the very one that the settings window holds under its id. A
    // control with the same id on another screen changes nothing.
    FeButton* psOwn = IgFindScreenButton(FillersScreenOf(kFillersSettingsScreen), kSettingsWindow, FeButtonGetId(psControl));
    const char* pszText = FeButtonGetText(psControl);
    if (psProfile == NULL || psOwn == NULL || psOwn != psControl || pszText == NULL)
        return;
    uint32_t& ruOptions = psProfile->m_uOptions;
    const int iId = FeButtonGetId(psControl);
    // The label is the switch's state: the press acts on what it reads and then writes the
    // opposite. A label reading "on" clears the bit and becomes "off", so labels and option bits
    // must agree when the screen opens.
    const bool bOn = strcmp(pszText, "on") == 0;
    if (bOn || strcmp(pszText, "off") == 0) {
        const S_OnOffSwitch* ps = NULL;
        for (const S_OnOffSwitch& r : kasSwitches)
            if (r.iId == iId)
                ps = &r;
        if (ps == NULL) {
            LogPrintf("this is not an option\n");
            return;
        }
        if (ps->iId == 10)
            RumbleEnable(bOn ? 0 : 1);
        if (bOn)
            ruOptions &= ~ps->uBit;
        else
            ruOptions |= ps->uBit;
        // Here 1 hides the item and 0 shows it. The radar gets 1 when turned off and 0 when turned
        // on. Item 7 gets 1 both ways. The running panel gets 1 when turned off, and turning it on
        // makes no call.
        if (ps->iItem >= 0 && (bOn || ps->iItemWhenOn >= 0))
            IgOverlayItemSwitch(ps->iItem, bOn ? 1 : ps->iItemWhenOn == 1 ? 0 : 1);
        IgButtonSetText(psControl, bOn ? "off" : "on");
    } else if (strcmp(pszText, "auto") == 0 || strcmp(pszText, "manual") == 0) {
        const bool bToManual = pszText[0] == 'a';
        // The call takes no target state; it flips the mode. The label and the option bit are
        // therefore moved along with it on each press.
        FieldingToggleManual();
        if (bToManual)
            ruOptions &= ~kOptionAutoFielding;
        else
            ruOptions |= kOptionAutoFielding;
        IgButtonSetText(psControl, bToManual ? "manual" : "auto");
    } else if (strcmp(pszText, "kmh") == 0 || strcmp(pszText, "mph") == 0) {
        // The first letter is enough, since the whole word was matched just above. The bit stands
        // for kilometres, so going to "mph" clears it.
        const bool bToMiles = pszText[0] == 'k';
        if (bToMiles)
            ruOptions &= ~kFillersOptionKilometres;
        else
            ruOptions |= kFillersOptionKilometres;
        IgButtonSetText(psControl, bToMiles ? "mph" : "kmh");
    } else {
        LogPrintf("this is not an option\n");
    }
}

// ---------------------------------------------------------------------------------------
// The spider graph's and wagon wheel's screens (14, 19)

void IgGraphInningsButtons(FeScreen* psScreen)
{
    FeWindow* psSwitches = IgFindWindow(psScreen, kInningsSwitches);
    const int bEnabled = IgIsMultiDayMatch();
    for (int iId : {2, 3, 4}) {
        FeButton* ps = IgFindButton(psSwitches, iId);
        IgButtonSetEnabled(ps, bEnabled);
        // White is put on after the enabling call, for buttons 2 and 3 only. In a match of a
        // single day the three are disabled and no colour is set here.
        if (bEnabled && iId != 4)
            SetTextColour(ps, RwRGBA{255, 255, 255, 255});
    }
}

void IgFillSpiderScreen(FeScreen* psScreen)
{
    FeWindow* psList = IgFindWindow(psScreen, kFillersListWindow);
    if (psList == NULL)
        return;
    SetChartSide(psList, BattingSideIndex(), true);
    IgWindowSetButtonText(psList, 9, kszFillersFirstInnings);
    FillElevenNames(psList, IgGetBattingTeam(), false);
    // The chart's lines are emptied before the first batsman's spokes are drawn (emptied
    // after, as the screen's old order had it, the chart would open blank).
    FeWindow* psChart = IgFindWindow(psScreen, kFillersIconWindow);
    for (int iId = 1; iId <= 6; ++iId)
        IgLineInit(IgFindButton(psChart, iId), 0.0f, 0.0f, 0.0f, 0.0f);
    FeButton* psFirst = IgFindButton(psList, kFirstEntry);
    // The focus has to be on a batsman's row from the start, because IgSpiderSwapTeam redraws the
    // chart from the screen's focused control.
    psScreen->pFocusedButton = psFirst;
    IgUpdateSpiderGraph(psFirst);
    // The legend: three level strokes, each from x 350 to 360 and 15 apart in height, each with
    // its own colour index.
    static constexpr struct {
        int iId;
        float fY;
        int iColour;
    } kasLegend[] = {{108, 385.0f, 3}, {109, 370.0f, 0}, {110, 355.0f, 4}};
    for (const auto& r : kasLegend) {
        FeButton* psLine = IgFindButton(psList, r.iId);
        IgLineSet(psLine, 350.0f, r.fY, 360.0f, r.fY);
        IgLineSetColour(psLine, r.iColour);
    }
    IgGraphInningsButtons(psScreen);
}

void IgSpiderSwapTeam(FeScreen* psScreen)
{
    FeWindow* psList = IgFindWindow(psScreen, kFillersListWindow);
    FeButton* psCaption = IgFindButton(psList, 8);
    if (psCaption == NULL)
        return;
    int iSide = CaptionSide(psCaption);
    if (iSide < 0)
        LogPrintf("ERROR, TEAM DOES NOT EXIST\n");
    // The side on show is exchanged for the other. A caption that names neither team has been
    // logged and falls to side 1.
    iSide = iSide == 0 ? 1 : iSide == 1 ? 0 : 1;
    SetChartSide(psList, iSide, true);
    FillElevenNames(psList, &MatchGetRecord()->m_asTeam[iSide], false);
    // The focus does not move, so the place in the order carries over: with the third row focused,
    // the graph is asked for the other team's third player.
    IgUpdateSpiderGraph(psScreen->pFocusedButton);
}

void IgFillWagonWheelScreen(FeScreen* psScreen)
{
    FeWindow* psList = IgFindWindow(psScreen, kFillersListWindow);
    if (psList == NULL)
        return;
    const int iSide = BattingSideIndex();
    SetChartSide(psList, iSide, false);
    IgWindowSetButtonText(psList, 9, kszFillersFirstInnings);
    FillElevenNames(psList, IgGetBattingTeam(), true);
    FeButton* psFirst = IgFindButton(psList, kFirstEntry);
    OnMouseOver(psFirst);
    IgFillWagonWheel(psFirst);
    // If the list lacks its first row, the screen keeps the focus it had.
    if (psFirst != NULL)
        psScreen->pFocusedButton = psFirst;
    IgGraphInningsButtons(psScreen);
}

void IgWagonWheelSwapTeam(FeScreen* psScreen)
{
    FeWindow* psList = IgFindWindow(psScreen, kFillersListWindow);
    FeButton* psCaption = IgFindButton(psList, 8);
    if (psCaption == NULL)
        return;
    // Side 1 gives 0; side 0, or a caption that names neither team, gives 1.
    const int iSide = CaptionSide(psCaption) == 1 ? 0 : 1;
    SetChartSide(psList, iSide, false);
    FillElevenNames(psList, &MatchGetRecord()->m_asTeam[iSide], true);
    IgFillWagonWheel(psScreen->pFocusedButton);
}

// ---------------------------------------------------------------------------------------
// Practice bowler kind and the "n/a" pair

void IgPracticeBowlerFromText(void)
{
    const char* pszText = FeButtonGetText(IgFindScreenButton(FillersScreenOf(kFillersPracticeMenuScreen), kFillersListWindow, 3));
    if (pszText == NULL)
        return;
    // The first match sets the kind and ends the search. A text that matches no entry leaves the
    // kind as it was.
    for (const S_PracticeKind& r : kasPracticeKinds)
        if (strcmp(pszText, r.pszText) == 0) {
            PracticeSetBowlerKind(r.iKind);
            return;
        }
}

void IgButtonShowNotAvailable(FeButton* psControl)
{
    if (psControl == NULL)
        return;
    const char* pszText = FeButtonGetText(psControl);
    // There is one buffer for all controls, so this call and IgButtonRestoreText must alternate on
    // the same control. A second call before the restore would keep "n/a" as the label to bring
    // back.
    snprintf(s_szKeptText, sizeof(s_szKeptText), "%s", pszText != NULL ? pszText : "");
    IgButtonSetText(psControl, kszNotAvailable);
    OnMouseOver(psControl);
}

void IgButtonRestoreText(FeButton* psControl)
{
    if (psControl == NULL)
        return;
    IgButtonSetText(psControl, s_szKeptText);
    OnMouseOff(psControl);
}

// ---------------------------------------------------------------------------------------
// The handlers bound by name

namespace {

// The screen a handler was sent at screen level, else the current screen.
FeScreen* ScreenOrCurrent(void* pTarget, int iId)
{
    FeScreen* psScreen = FillersScreenOf(iId);
    // A target that is not the wanted screen, such as a control, falls back to the current screen.
    // The NULL test keeps an absent target from matching a screen that was not found.
    return pTarget != NULL && pTarget == psScreen ? psScreen : FeGetRoot()->mpCurrentScreen;
}

// The test handed to IgCountScorecard, which counts the batting side's players who are out.
int OutOnCard(const CRICKETPLAYER* pPlayer)
{
    return IgPlayerIsOut(pPlayer);
}

}  // namespace

int OnIgeBowlSwap(void* pTarget)
{
    const S_Game* psGame = theGame();
    const S_Pad* pPad = IgGetRoutedPad();
    if (pPad == NULL || (pPad != psGame->apControllerPads[CONTROLLER_BOWLER] &&
                         pPad != psGame->apControllerPads[CONTROLLER_FIELDER])) {
        // A pad that does not belong to the fielding side is sent on to the end-of-over screen,
        // and the bowler list is not filled.
        IgSetCurrentScreen_(kFillersEndOfOverScreen);
        return FE_HANDLED;
    }
    // The line-up's team is set before the fill, because the fill ends by sending a message to the
    // focused row or to the screen.
    IgLineupSetTeam(IgGetBowlingTeam());
    IgFillBowlSwap(ScreenOrCurrent(pTarget, kBowlSwapScreen));
    return FE_HANDLED;
}

int OnIgeSelectBowler(void* pTarget)
{
    IgSelectBowler((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeOverBowler(void* pTarget)
{
    IgFillBowlerInfo((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeSelectBatsman(void* pTarget)
{
    // The count is taken afresh on each press, so the order closes as soon as the eighth man is
    // out; presses after that are accepted but do nothing.
    if (IgCountScorecard(IgGetBattingTeam(), OutOnCard) < kFewestOutForSwaps)
        IgBatSwapPress((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeOverBatsman(void* pTarget)
{
    IgFillBatsmanInfo((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeBatSwap(void* pTarget)
{
    IgFillBatSwap(ScreenOrCurrent(pTarget, kBatSwapScreen));
    return FE_HANDLED;
}

// Windows 101 and 103 change places; the focused entry's details follow.
int OnIgeBowlerStatsToggle(void* pTarget)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psDetails = IgFindWindow(psScreen, kDetailsWindow);
    FeWindow* psOther = IgFindWindow(psScreen, kSkillsWindow);
    if (psDetails == NULL || psOther == NULL)
        return FE_HANDLED;
    // One reading of window 101 decides both states, so exactly one of the two is shown
    // afterwards, even if both or neither were before.
    const bool bDetailsShown = WindowShown(psDetails);
    psDetails->iState = bDetailsShown ? FEWS_HIDDEN : FEWS_SHOWN;
    psOther->iState = bDetailsShown ? FEWS_SHOWN : FEWS_HIDDEN;
    // Sent after the states have changed, because the fill routines look at which window is shown
    // to choose what to write.
    FeButtonSendMsg(psScreen->pFocusedButton, MsgMouseOver);
    return FE_HANDLED;
}

int OnIgeMatchConds(void* pTarget)
{
    IgFillMatchConditions(ScreenOrCurrent(pTarget, kConditionsScreen));
    return FE_HANDLED;
}

int OnIgeIsNotImp(void* pTarget)
{
    IgButtonShowNotAvailable((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeIsNotImpOff(void* pTarget)
{
    IgButtonRestoreText((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeSettingsXPush(void* pTarget)
{
    IgSettingsToggle((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeFillSpiderGraph(void* pTarget)
{
    IgFillSpiderScreen(ScreenOrCurrent(pTarget, kFillersSpiderScreen));
    return FE_HANDLED;
}

int OnIgeSpiderTeam(void* pTarget)
{
    // The target is not used: the screen is found by its id, so the swap works on the spider
    // graph's own list and focus.
    IgSpiderSwapTeam(FillersScreenOf(kFillersSpiderScreen));
    return FE_HANDLED;
}

int OnIgeWagonWheel(void* pTarget)
{
    IgFillWagonWheelScreen(ScreenOrCurrent(pTarget, kFillersWagonScreen));
    return FE_HANDLED;
}

int OnIgeWagonTeam(void* pTarget)
{
    IgWagonWheelSwapTeam(FillersScreenOf(kFillersWagonScreen));
    return FE_HANDLED;
}
