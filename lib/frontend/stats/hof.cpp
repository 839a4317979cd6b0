// The hall of fame: the current profile's best batting, bowling, team and partnership
// performances, the sides beaten and the competitions won, per match class and difficulty,
// each page a window of rows of text buttons; the four clear-records confirmations; and the
// challenges list with one tick column per difficulty.
#include <cstdio>
#include <cstring>
#include "platform/os/os.h"

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/stats/stats.h"
#include "lib/match/database/database.h"
#include "lib/match/venue/venue.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

// Remembers which records are on show, since the key handlers are not told. Enter stores 0 to 3,
// the classes Block knows; the challenges store 4 for batting and 5 for bowling. The
// by-competition page leaves it as it was.
int g_iHofMatchClass = 0;

namespace {

constexpr int kCellBytes = 512;
// The fillers for teams, partnerships, sides and competitions read entries page to page + 5, so
// the highest pages below depend on this number.
constexpr int kRowsShown = 6;

// Page counters and their highest pages.
int s_iBattingPage = 0, s_iBowlingPage = 0, s_iTeamPage = 0, s_iDomesticPage = 0, s_iIntlPage = 0,
    s_iByTournamentPage = 0;
// Each last page is the number of entries less the six rows shown: 13 team captions give 7, 42
// domestic sides 36, 14 international sides 8, 10 partnerships 4 and 20 competitions 14. Adding an
// entry to a table means raising its last page as well, or the entry cannot be reached.
constexpr int kTeamLastPage = 7, kDomesticLastPage = 36, kIntlLastPage = 8, kPartnershipLastPage = 4,
              kByTournamentLastPage = 14;

// The challenges list's position counter.
int s_iChallengesPosition = 0;

// Corrects the counter itself and not just the result, so the next Up or Down starts from a page
// that exists. The fillers index their tables with the result, which makes this their bounds
// check.
int Clamp(int* piPage, int iLast)
{
    if (*piPage < 0)
        *piPage = 0;
    if (*piPage > iLast)
        *piPage = iLast;
    return *piPage;
}

// Accepts a NULL window or one without buttons and gives NULL, so row writers need not check each
// button.
FeButton* HofWindowButton(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

// Gives NULL for a missing screen or one without windows; Start and HofFillChallenges turn that
// into a log line.
FeWindow* HofWindowZero(FeScreen* psScreen)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
}

void Put(FeWindow* psWindow, int iId, const char* pszText)
{
    StatsSetText(HofWindowButton(psWindow, iId), pszText);
}

// Both ends are included. Rows are refilled in place, so cells without a value have to be blanked
// or they would keep the text of the row shown before.
void Blanks(FeWindow* psWindow, int iFrom, int iTo)
{
    for (int i = iFrom; i <= iTo; ++i)
        Put(psWindow, i, " ");
}

// Makes a one-character string of the team's flag glyph so that it can be set like any other text.
void PutGlyph(FeWindow* psWindow, int iId, int iTeam)
{
    char sz[8];
    snprintf(sz, sizeof(sz), "%c", (char)TeamGetById(iTeam)->m_uFlagGlyph);
    Put(psWindow, iId, sz);
}

void PutCode(FeWindow* psWindow, int iId, int iTeam)
{
    Put(psWindow, iId, FeLowerText(TeamGetById(iTeam)->m_pszCode));
}

// A ground without information or without a name shows as empty text, which also keeps NULL away
// from FeLowerText.
void PutGround(FeWindow* psWindow, int iId, int iStadium)
{
    const char* const* ppsz = StadiumGetInfo(iStadium);
    Put(psWindow, iId, FeLowerText(ppsz != NULL && ppsz[STADIUM_NAME] != NULL ? ppsz[STADIUM_NAME] : ""));
}

// Id 0 marks a record nobody has set. Reset zeroes whole blocks, so cleared records end up here
// and show as blank rows.
const CRICKETPLAYER* Player(int iId)
{
    return iId != 0 ? PlayerDbFindById(iId) : NULL;
}

// The player's row of the batting and bowling writers, the figure already made.
void PlayerRow(const S_CricketUserRecord* psRecord, FeWindow* psWindow, int iId, const char* pszFigure)
{
    const CRICKETPLAYER* p = Player(psRecord->m_usPlayerId);
    // Without a player the figure is blanked too, so an unset record does not show as a 0.
    if (p == NULL) {
        Blanks(psWindow, iId + 1, iId + 9);
        return;
    }
    Put(psWindow, iId + 1, pszFigure);
    // Cells after the caption: figure, name, the player's side as flag and code, "v", the opponent
    // as flag and code, ground and a blank. They fill iId + 1 to iId + 9, and with rows ten ids
    // apart the next caption follows at iId + 10.
    char szName[kPlayerNameSize];
    Put(psWindow, iId + 2, PlayerGetNameLower(p, szName));
    PutGlyph(psWindow, iId + 3, psRecord->m_usTeam);
    PutCode(psWindow, iId + 4, psRecord->m_usTeam);
    Put(psWindow, iId + 5, "v");
    PutGlyph(psWindow, iId + 6, psRecord->m_usOpponent);
    PutCode(psWindow, iId + 7, psRecord->m_usOpponent);
    PutGround(psWindow, iId + 8, psRecord->m_usVenue);
    Put(psWindow, iId + 9, " ");
}

// Callers pass NULL for no suffix, and a NULL for "%s" is undefined, so it becomes empty text.
const char* Suffix(const char* psz)
{
    return psz != NULL ? psz : "";
}

// The difficulty a toggle's choice names.
int DifficultyOf(const FeButton* psToggle)
{
    // The result, 0 to 2, indexes the per-difficulty arrays of the record blocks. Case is ignored,
    // and a missing or unknown text counts as 1, the middle one, so the index stays in range.
    const char* psz = FeButtonGetText(psToggle);
    if (psz != NULL && PlatStrCaseCmp(psz, "easy") == 0)
        return 0;
    if (psz != NULL && PlatStrCaseCmp(psz, "hard") == 0)
        return 2;
    return 1;
}

// The block of a hall-of-fame match class (0 one day, 1 odi, 2 test, 3 first class).
S_HofRecords* Block(S_UserProfile* psUser, int iClass)
{
    switch (iClass) {
    case 0: return &psUser->m_asHallOfFame[USER_HOF_ONE_DAY];
    case 1: return &psUser->m_asHallOfFame[USER_HOF_ODI];
    case 2: return &psUser->m_asHallOfFame[USER_HOF_TEST];
    // Class 3 lands here, and so would any other value, including the 4 and 5 of the challenges.
    default: return &psUser->m_asHallOfFame[USER_HOF_FIRST_CLASS];
    }
}

// Step 1 of every filler: window 0 and the filler's button, or a log line and NULL.
FeWindow* Start(const char* pszFiller, FeScreen* psScreen, int iButton, FeButton** ppsButton)
{
    // The checks run from screen to window to button because each is looked up in the one before.
    // The filler's name goes into the log line, and ppsButton is written only on success, so
    // callers test the returned window alone.
    if (psScreen == NULL) {
        LogPrintf("(%s) : Invalid Screen Pointer\n", pszFiller);
        return NULL;
    }
    FeWindow* psWindow = HofWindowZero(psScreen);
    if (psWindow == NULL) {
        LogPrintf("(%s) : Invalid Window Pointer\n", pszFiller);
        return NULL;
    }
    FeButton* psButton = HofWindowButton(psWindow, iButton);
    if (psButton == NULL) {
        LogPrintf("(%s) : Invalid Button Pointer\n", pszFiller);
        return NULL;
    }
    *ppsButton = psButton;
    return psWindow;
}

// ---------------------------------------------------------------------------------------
// Victory flags

constexpr int kIntlSides = 14;
// The index of a side is also its bit in the odi and test victory words: team 3 is at index 2 and
// so has bit 2. Changing the order would attach stored victories to other sides; a new side can go
// only at the end, and bit 14, which would be next, is already used by kasDomesticSides.
constexpr int kaiIntlSides[kIntlSides] = {0, 1, 3, 7, 13, 15, 20, 21, 23, 27, 30, 32, 39, 43};

// 32 sides in the low word, 4 in the high word and 6 in the shared word.
constexpr int kDomesticSides = 42;
struct DOMESTICSIDE {
    int iTeam;
    int iWord;  // 0 the low word, 1 the high word, 2 the shared international word
    int iBit;
};
// The two-word pairs belong to the one day and first class flags. The last six sides have bits 14
// to 19 of the odi or test word, just above the 14 international sides, so both tables must keep
// clear of each other's bits.
constexpr DOMESTICSIDE kasDomesticSides[kDomesticSides] = {
    {2, 0, 0},   {4, 0, 1},   {5, 0, 2},   {6, 0, 3},   {8, 0, 4},   {9, 0, 5},   {10, 0, 6},
    {11, 0, 7},  {12, 0, 8},  {14, 0, 9},  {16, 0, 10}, {17, 0, 11}, {18, 0, 12}, {19, 0, 13},
    {22, 0, 14}, {24, 0, 15}, {25, 0, 16}, {26, 0, 17}, {28, 0, 18}, {29, 0, 19}, {31, 0, 20},
    {33, 0, 21}, {34, 0, 22}, {35, 0, 23}, {36, 0, 24}, {37, 0, 25}, {38, 0, 26}, {40, 0, 27},
    {41, 0, 28}, {42, 0, 29}, {49, 0, 30}, {50, 0, 31}, {51, 1, 0},  {52, 1, 1},  {53, 1, 2},
    {54, 1, 3},  {44, 2, 14}, {45, 2, 15}, {46, 2, 16}, {47, 2, 17}, {48, 2, 18}, {58, 2, 19},
};

// ---------------------------------------------------------------------------------------
// By competition

struct BYTOURNAMENT {
    const char* pszCaption;
    // Index into m_aucWinCounts, given by hand since it differs from the place in the table:
    // counters 4 and 8 have no row here, so "county championship", the fifth row, uses 5 and
    // "state shield", the eighth, uses 9.
    int iCounter;
};
constexpr int kByTournamentEntries = 20;
constexpr BYTOURNAMENT kasByTournament[kByTournamentEntries] = {
    {"intl. knockout", 0},        {"world championship", 1},   {"world series", 2},
    {"test series", 3},           {"county championship", 5},  {"national league", 6},
    {"county cup", 7},            {"state shield", 9},         {"state one-day cup", 10},
    {"australia long tour", 11},  {"australia short tour", 12}, {"caribbean tour", 13},
    {"england long tour", 14},    {"england short tour", 15},  {"ashes australia tour", 16},
    {"ashes england tour", 17},   {"odi tour", 18},            {"south africa tour", 19},
    {"sub-continent tour", 20},   {"zim & nzl tour", 21},
};

// ---------------------------------------------------------------------------------------
// Challenges

struct CHALLENGE {
    // Bit in the challenge flags, of which the profile holds one word per difficulty. Batting uses
    // bits 0 to 9 and bowling 20 to 25 of the same word, so a new challenge needs a bit free in
    // both tables.
    int iBit;
    const char* pszText;
};
constexpr CHALLENGE kasBattingChallenges[] = {
    {0, "hit a six"},
    {1, "hit 3 boundaries in a row"},
    {2, "score a half century"},
    {3, "score a century"},
    {4, "score a double century"},
    {5, "score 50 runs in a partnership"},
    {6, "score 100 runs in a partnership"},
    {7, "score 150 runs in a partnership"},
    {8, "score 200 runs in a partnership"},
    {9, "score 250 runs in a partnership"},
};
constexpr CHALLENGE kasBowlingChallenges[] = {
    {20, "bowl a maiden over"},
    {21, "bowl a wicket-maiden over"},
    {22, "take 2 wickets in an over"},
    {23, "take a 5 wicket haul in an innings"},
    {24, "take a 10 wicket haul in a match"},
    {25, "take a hat trick with a bowler"},
};

FeScreen* Current(void)
{
    return FeGetRoot()->mpCurrentScreen;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Row writers

void BattingRecordToButtonSet(const S_CricketUserRecord* psRecord, FeWindow* psWindow, int iId,
                              const char* pszSuffix)
{
    // Also used for stumpings and catches, which are a single count credited to a player. The
    // figure is value plus suffix, so 45 with " balls" reads "45 balls"; PlayerRow drops it again
    // if the record has no player.
    if (psRecord == NULL || psWindow == NULL) {
        LogPrintf("(BattingRecordToButtonSet) : Invalid S_CricketUserRecord or FeWindow Pointer\n");
        return;
    }
    char szValue[16], sz[kCellBytes];
    snprintf(sz, sizeof(sz), "%s%s", FeIntToText(psRecord->m_usValue, szValue), Suffix(pszSuffix));
    PlayerRow(psRecord, psWindow, iId, sz);
}

void BowlingRecordToButtonSet(const S_CricketUserRecord* psRecord, FeWindow* psWindow, int iId,
                              const char* pszSuffix)
{
    if (psRecord == NULL || psWindow == NULL) {
        LogPrintf("(BowlingRecordToButtonSet) : Invalid S_CricketUserRecord or FeWindow Pointer\n");
        return;
    }
    char sz[kCellBytes];
    // Two values joined by a slash: 7 and 32 read "7/32". The rest of the row is the same as for
    // batting.
    snprintf(sz, sizeof(sz), "%d/%d%s", psRecord->m_usValue, psRecord->m_usValue2, Suffix(pszSuffix));
    PlayerRow(psRecord, psWindow, iId, sz);
}

// For records that are a bare number: the figure goes into the first cell and the player, team and
// ground cells are blanked. The team totals, which carry no player here, use it as well.
void ValueRecordToButtonSet(const S_CricketUserRecord* psRecord, FeWindow* psWindow, int iId, const char* pszSuffix)
{
    if (psRecord == NULL || psWindow == NULL) {
        LogPrintf("(BattingRecordToButtonSet) : Invalid S_CricketUserRecord or FeWindow Pointer\n");
        return;
    }
    char szValue[16], sz[kCellBytes] = "";
    // A value of zero means no record yet, so the cell stays empty and the suffix is left out
    // along with the number.
    if (psRecord->m_usValue != 0)
        snprintf(sz, sizeof(sz), "%s%s", FeIntToText(psRecord->m_usValue, szValue), Suffix(pszSuffix));
    Put(psWindow, iId + 1, sz);
    Blanks(psWindow, iId + 2, iId + 9);
}

// The same row shape as ValueRecordToButtonSet, for text the caller has already made. The caption
// at iId is the caller's task.
void TextToButtonSet(const char* pszText, FeWindow* psWindow, int iId)
{
    if (pszText == NULL || psWindow == NULL) {
        LogPrintf("(BattingRecordToButtonSet) : Invalid S_CricketUserRecord or FeWindow Pointer\n");
        return;
    }
    Put(psWindow, iId + 1, pszText);
    Blanks(psWindow, iId + 2, iId + 9);
}

// Unlike the record rows, this one writes its own caption, the side's name, at iId. The three
// cells after it are the difficulties in rising order, with "A" where the side has been beaten and
// a blank where not.
void VictoriesToButtonSet(int iTeam, bool bEasy, bool bMedium, bool bHard, FeWindow* psWindow, int iId)
{
    if (psWindow == NULL) {
        LogPrintf("(VictoriesToButtonSet) : Invalid FeWindow Pointer\n");
        return;
    }
    const char* pszName = TeamGetById(iTeam)->m_pszName;
    Put(psWindow, iId, FeLowerText(pszName != NULL ? pszName : ""));
    Put(psWindow, iId + 1, bEasy ? "A" : " ");
    Put(psWindow, iId + 2, bMedium ? "A" : " ");
    Put(psWindow, iId + 3, bHard ? "A" : " ");
}

// Four cells: caption and one win count per difficulty. A count of zero is written as a number
// here, not left empty.
void ByTournamentToButtonSet(const char* pszCaption, int iEasy, int iMedium, int iHard, FeWindow* psWindow, int iId)
{
    if (psWindow == NULL) {
        LogPrintf("(ByTournamentToButtonSet) : Invalid FeWindow Pointer\n");
        return;
    }
    Put(psWindow, iId, pszCaption);
    char sz[16];
    Put(psWindow, iId + 1, FeIntToText(iEasy, sz));
    Put(psWindow, iId + 2, FeIntToText(iMedium, sz));
    Put(psWindow, iId + 3, FeIntToText(iHard, sz));
}

void PartnershipRecordToButtonSet(int iWicket, const S_PartnershipRecord* psRecord, FeWindow* psWindow, int iId)
{
    if (psRecord == NULL || psWindow == NULL) {
        LogPrintf("(PartnershipRecordToButtonSet) : Invalid S_CricketUserRecord or FeWindow Pointer\n");
        return;
    }
    static const char* const s_apszOrdinals[kHofPartnerships] = {"1st", "2nd", "3rd", "4th", "5th",
                                                                 "6th", "7th", "8th", "9th", "10th"};
    char sz[kCellBytes];
    // iWicket counts from 1, so wicket 1 takes s_apszOrdinals[0]. A number outside 1 to 10 leaves
    // the ordinal empty instead of reading past the table.
    snprintf(sz, sizeof(sz), "%s wicket", iWicket >= 1 && iWicket <= 10 ? s_apszOrdinals[iWicket - 1] : "");
    Put(psWindow, iId, sz);
    const CRICKETPLAYER* psFirst = Player(psRecord->m_usBatsman1);
    const CRICKETPLAYER* psSecond = Player(psRecord->m_usBatsman2);
    // A partnership needs both batsmen; if either is missing, everything after the caption is
    // blanked.
    if (psFirst == NULL || psSecond == NULL) {
        Blanks(psWindow, iId + 1, iId + 10);
        return;
    }
    char szRuns[16];
    Put(psWindow, iId + 1, FeIntToText(psRecord->m_usTotal, szRuns));
    Put(psWindow, iId + 2, " ");
    // Two buffers, because both names have to exist at once for the snprintf that joins them.
    char szA[kPlayerNameSize], szB[kPlayerNameSize];
    snprintf(sz, sizeof(sz), "%s and %s", PlayerGetNameLower(psFirst, szA), PlayerGetNameLower(psSecond, szB));
    Put(psWindow, iId + 3, sz);
    PutGlyph(psWindow, iId + 4, psRecord->m_usHomeTeam);
    PutCode(psWindow, iId + 5, psRecord->m_usHomeTeam);
    Put(psWindow, iId + 6, "v");
    PutGlyph(psWindow, iId + 7, psRecord->m_usAwayTeam);
    PutCode(psWindow, iId + 8, psRecord->m_usAwayTeam);
    PutGround(psWindow, iId + 9, psRecord->m_usStadium);
    // This row ends at iId + 10, one cell more than a player row, so the partnership page places
    // its rows 15 ids apart and not 10.
    Put(psWindow, iId + 10, " ");
}

// ---------------------------------------------------------------------------------------
// Fillers

void HofFillBattingRecords(int iClass, FeScreen* psScreen)
{
    // The pattern shared by the fillers: find window 0 and the button, read the difficulty from
    // the toggle, clamp the page, then write each row from the current profile. They only read the
    // profile, so calling one again simply redraws the page.
    FeButton* psToggle = NULL;
    FeWindow* psWindow = Start("HofFillBattingRecords", psScreen, 3, &psToggle);
    if (psWindow == NULL)
        return;
    const int iDifficulty = DifficultyOf(psToggle);
    // All six rows fit on one page, so the last page is 0 and the counter has no say in which rows
    // are shown.
    Clamp(&s_iBattingPage, 0);
    const S_CricketUserRecord* as = Block(UserGetCurrent(), iClass)->m_asBatting[iDifficulty];
    struct ROW {
        int iId;
        const char* pszCaption;
        bool bValue;
        int iSlot;
        const char* pszSuffix;
    };
    // Each row pairs the id of its caption button with a slot of the batting records. The slots
    // are not consecutive: slot 2 has no row here. bValue picks the writer without player cells,
    // used for the count of hundreds.
    static const ROW s_asRows[] = {
        {10, "highest individual score", false, 0, NULL}, {20, "100s", true, 1, NULL},
        {30, "fastest 100", false, 3, " balls"},          {40, "fastest 50", false, 4, " balls"},
        {50, "most runs off one over", false, 5, NULL},   {60, "most fours in an innings", false, 6, NULL},
    };
    for (const ROW& r : s_asRows) {
        FeButton* psCaption = HofWindowButton(psWindow, r.iId);
        // A screen without the caption button has no such row, so the record is skipped with it.
        if (psCaption == NULL)
            continue;
        StatsSetText(psCaption, r.pszCaption);
        if (r.bValue)
            ValueRecordToButtonSet(&as[r.iSlot], psWindow, r.iId, r.pszSuffix);
        else
            BattingRecordToButtonSet(&as[r.iSlot], psWindow, r.iId, r.pszSuffix);
    }
}

void HofFillBowlingRecords(int iClass, FeScreen* psScreen)
{
    FeButton* psToggle = NULL;
    FeWindow* psWindow = Start("HofFillBowlingRecords", psScreen, 3, &psToggle);
    if (psWindow == NULL)
        return;
    const int iDifficulty = DifficultyOf(psToggle);
    Clamp(&s_iBowlingPage, 0);
    const S_CricketUserRecord* as = Block(UserGetCurrent(), iClass)->m_asBowling[iDifficulty];
    // Three shapes of row: BOWLING joins two values, VALUE shows a bare count, and BATTING shows
    // one value with its player, which is what stumpings and catches need.
    enum { BOWLING, VALUE, BATTING };
    struct ROW {
        int iId;
        const char* pszCaption;
        int iWriter;
        int iSlot;
    };
    static const ROW s_asRows[] = {
        {10, "best innings bowling", BOWLING, 0},      {20, "5 wickets in an innings", VALUE, 1},
        {30, "10 wickets in an innings", VALUE, 2},    {40, "hat tricks", VALUE, 3},
        {50, "most stumpings in a match", BATTING, 4}, {60, "most catches in a match", BATTING, 5},
    };
    for (const ROW& r : s_asRows) {
        FeButton* psCaption = HofWindowButton(psWindow, r.iId);
        if (psCaption == NULL)
            continue;
        StatsSetText(psCaption, r.pszCaption);
        if (r.iWriter == BOWLING)
            BowlingRecordToButtonSet(&as[r.iSlot], psWindow, r.iId, NULL);
        else if (r.iWriter == VALUE)
            ValueRecordToButtonSet(&as[r.iSlot], psWindow, r.iId, NULL);
        else
            BattingRecordToButtonSet(&as[r.iSlot], psWindow, r.iId, NULL);
    }
}

void HofFillTeamRecords(int iClass, FeScreen* psScreen)
{
    FeButton* psToggle = NULL;
    FeWindow* psWindow = Start("HofFillTeamRecords", psScreen, 3, &psToggle);
    if (psWindow == NULL)
        return;
    const int iDifficulty = DifficultyOf(psToggle);
    const int iPage = Clamp(&s_iTeamPage, kTeamLastPage);
    // One record per difficulty, holding the tally of matches, four counts of totals and the list
    // of single records that the rows below draw on.
    const S_HofTeamRecord& t = Block(UserGetCurrent(), iClass)->m_asTeam[iDifficulty];
    static const char* const s_apszCaptions[13] = {
        "record m-w-l-t",
        "totals of 100 and over",
        "totals of 200 and over",
        "totals of 300 and over",
        "totals of 400 and over",
        "highest innings total",
        "highest total batting first",
        "highest total batting second",
        "lowest opposition innings total",
        "biggest victory batting first",
        "biggest victory batting second",
        "narrowest victory batting first",
        "narrowest victory batting second",
    };
    for (int r = 0; r < kRowsShown; ++r) {
        // The entry is the place among the 13 captions and the id is the place on screen. On page
        // 7 the last row (r = 5) shows entry 12 at id 60.
        const int iEntry = iPage + r, iId = 10 + 10 * r;
        Put(psWindow, iId, s_apszCaptions[iEntry]);
        char sz[kCellBytes] = "";
        // Entry 0 is the match tally, 1 to 4 are m_ausTotals[0] to [3], and 5 to 12 are
        // m_asRecords[0] to [7]. The order of the captions is therefore tied to the order of the
        // stored records.
        if (iEntry == 0) {
            // A tally without matches stays empty and does not read "0-0-0-0".
            if (t.m_iMatches != 0)
                snprintf(sz, sizeof(sz), "%d-%d-%d-%d", t.m_iMatches, t.m_iWins, t.m_iLosses, t.m_iTies);
            TextToButtonSet(sz, psWindow, iId);
        } else if (iEntry <= 4) {
            if (t.m_ausTotals[iEntry - 1] != 0)
                snprintf(sz, sizeof(sz), "%d", t.m_ausTotals[iEntry - 1]);
            TextToButtonSet(sz, psWindow, iId);
        } else {
            // From entry 9 on the captions are victory margins, so " runs" follows the number; the
            // innings totals in 5 to 8 have no suffix.
            ValueRecordToButtonSet(&t.m_asRecords[iEntry - 5], psWindow, iId, iEntry >= 9 ? " runs" : NULL);
        }
    }
}

void HofFillPartnershipRecords(int iClass, FeScreen* psScreen)
{
    FeButton* psToggle = NULL;
    // The toggle is button 2 on this screen, where the batting, bowling and team pages have it at
    // 3.
    FeWindow* psWindow = Start("HofFillPartnershipRecords", psScreen, 2, &psToggle);
    if (psWindow == NULL)
        return;
    const int iDifficulty = DifficultyOf(psToggle);
    const int iPage = Clamp(&g_iPartnershipPage, kPartnershipLastPage);
    const S_PartnershipRecord* as = Block(UserGetCurrent(), iClass)->m_asPartnerships[iDifficulty];
    for (int r = 0; r < kRowsShown; ++r)
        LogPrintf("(Index To Fill) : %d \n", iPage + r);
    // The records count from 0 and the wickets from 1, so page 4 ends with as[9] as the "10th
    // wicket". The rows start at ids 10, 25, 40 and so on up to 85.
    for (int r = 0; r < kRowsShown; ++r)
        PartnershipRecordToButtonSet(iPage + r + 1, &as[iPage + r], psWindow, 10 + 15 * r);
}

// The sides beaten in one day and first class matches, with all three difficulties next to each
// other. The button is fetched only to make sure the page is there; no toggle text is read.
void HofFillDomesticRecords(int iClass, FeScreen* psScreen)
{
    FeButton* psButton = NULL;
    FeWindow* psWindow = Start("HofFillDomesticRecords", psScreen, 3, &psButton);
    if (psWindow == NULL)
        return;
    const int iPage = Clamp(&s_iDomesticPage, kDomesticLastPage);
    S_UserProfile* psUser = UserGetCurrent();
    // Indexed by difficulty and then by word, since the domestic sides need more than 32 bits.
    // Class 0 takes the one day flags and any other class the first class ones.
    const uint32_t(*auPairs)[2] = iClass == 0 ? psUser->m_auVictoryFlagsOneDay : psUser->m_auVictoryFlagsFirstClass;
    // The six sides with word 2 are looked up in the odi word on the one day page and in the test
    // word on the first class page.
    const uint32_t* auIntl = iClass == 0 ? psUser->m_auVictoryFlagsOdi : psUser->m_auVictoryFlagsTest;
    for (int r = 0; r < kRowsShown; ++r) {
        const DOMESTICSIDE& s = kasDomesticSides[iPage + r];
        bool ab[kUserDifficulties];
        for (int d = 0; d < kUserDifficulties; ++d) {
            // For team 51 (word 1, bit 0) this reads auPairs[d][1] and tests its lowest bit; for
            // team 44 (word 2, bit 14) it reads auIntl[d].
            const uint32_t uWord = s.iWord == 2 ? auIntl[d] : auPairs[d][s.iWord];
            ab[d] = ((uWord >> s.iBit) & 1u) != 0;
        }
        VictoriesToButtonSet(s.iTeam, ab[0], ab[1], ab[2], psWindow, 10 + 10 * r);
    }
}

void HofFillIntlRecords(int iClass, FeScreen* psScreen)
{
    FeButton* psButton = NULL;
    FeWindow* psWindow = Start("HofFillIntlRecords", psScreen, 3, &psButton);
    if (psWindow == NULL)
        return;
    const int iPage = Clamp(&s_iIntlPage, kIntlLastPage);
    S_UserProfile* psUser = UserGetCurrent();
    const uint32_t* au = iClass == 1 ? psUser->m_auVictoryFlagsOdi : psUser->m_auVictoryFlagsTest;
    for (int r = 0; r < kRowsShown; ++r) {
        // One number serves as table index and bit position, which works only while kaiIntlSides
        // is kept in bit order.
        const int iBit = iPage + r;
        VictoriesToButtonSet(kaiIntlSides[iBit], ((au[0] >> iBit) & 1u) != 0, ((au[1] >> iBit) & 1u) != 0,
                             ((au[2] >> iBit) & 1u) != 0, psWindow, 10 + 10 * r);
    }
}

void HofFillByTournamentRecords(FeScreen* psScreen)
{
    FeButton* psButton = NULL;
    FeWindow* psWindow = Start("HofFillByTournamentRecords", psScreen, 3, &psButton);
    if (psWindow == NULL)
        return;
    const int iPage = Clamp(&s_iByTournamentPage, kByTournamentLastPage);
    // One set of win counters per difficulty, so the three columns come from the same counter
    // index in as[0], as[1] and as[2].
    const S_UserTrophies* as = UserGetCurrent()->m_asTrophies;
    for (int r = 0; r < kRowsShown; ++r) {
        const BYTOURNAMENT& e = kasByTournament[iPage + r];
        ByTournamentToButtonSet(e.pszCaption, as[0].m_aucWinCounts[e.iCounter], as[1].m_aucWinCounts[e.iCounter],
                                as[2].m_aucWinCounts[e.iCounter], psWindow, 10 + 10 * r);
    }
}

// ---------------------------------------------------------------------------------------
// Handlers

namespace {

// Common entry of the record pages. The page goes back to 0 and the class is stored before the
// filler runs, since the filler reads the page and the later key handlers pass on the stored
// class.
int Enter(void* pTarget, int iClass, void (*pfnFill)(int, FeScreen*), int* piPage)
{
    *piPage = 0;
    g_iHofMatchClass = iClass;
    pfnFill(iClass, (FeScreen*)pTarget);
    FeFrameShowRightFooter(0);
    return FE_HANDLED;
}

// L1 and R1 on the difficulty toggle. The toggle has to move before the refill, because the filler
// takes the difficulty from the text it then shows.
int Step(void* pTarget, bool bForward, void (*pfnFill)(int, FeScreen*))
{
    if (pTarget == NULL)
        return FE_HANDLED;
    if (bForward)
        FeButtonOnR1(pTarget);
    else
        FeButtonOnL1(pTarget);
    // pTarget is the toggle here, not the screen, so the screen to refill comes from the frontend
    // root.
    pfnFill(g_iHofMatchClass, Current());
    return FE_HANDLED;
}

// Moves the window of rows down by one entry, not by a whole screen: page 0 shows entries 0 to 5
// and page 1 shows 1 to 6. At the last page nothing changes and nothing is redrawn.
int Down(int* piPage, int iLast, void (*pfnFill)(int, FeScreen*))
{
    if (*piPage >= iLast)
        return FE_HANDLED;
    ++*piPage;
    pfnFill(g_iHofMatchClass, Current());
    return FE_HANDLED;
}

// The reverse of Down, stopping at page 0.
int Up(int* piPage, void (*pfnFill)(int, FeScreen*))
{
    if (*piPage <= 0)
        return FE_HANDLED;
    --*piPage;
    pfnFill(g_iHofMatchClass, Current());
    return FE_HANDLED;
}

// Gives the by-competition filler the signature that Enter, Down and Up expect. Its counters are
// not split by match class, so the class is dropped.
void FillByTournament(int, FeScreen* psScreen)
{
    HofFillByTournamentRecords(psScreen);
}

// iBlock is a USER_HOF_ index into the profile, not the match class that Block translates. One
// block holds the batting, bowling, team and partnership records of all difficulties, so a single
// yes clears them all. The victory flags lie outside the block, which is why each caller brings a
// function for them.
int Reset(const char* pszQuestion, int iBlock, void (*pfnFlags)(S_UserProfile*))
{
    // The answers count from 1, so 1 is "yes"; any other result leaves the profile untouched.
    if (FeMessageBox(pszQuestion, "yes", "no", NULL) != 1)
        return FE_HANDLED;
    S_UserProfile* psUser = UserGetCurrent();
    memset(&psUser->m_asHallOfFame[iBlock], 0, sizeof(psUser->m_asHallOfFame[iBlock]));
    pfnFlags(psUser);
    return FE_HANDLED;
}

}  // namespace

// These entries differ only in class, filler and page counter. The four classes share the
// counters, which causes no mix-up because Enter sets the counter to 0 each time a page is opened.
int OnOneDayBattingRecordsTransitionIn(void* p) { return Enter(p, 0, HofFillBattingRecords, &s_iBattingPage); }
int OnOneDayBowlingRecordsTransitionIn(void* p) { return Enter(p, 0, HofFillBowlingRecords, &s_iBowlingPage); }
int OnOneDayTeamRecordsTransitionIn(void* p) { return Enter(p, 0, HofFillTeamRecords, &s_iTeamPage); }
int OnOneDayRecordsTransitionIn(void* p) { return Enter(p, 0, HofFillDomesticRecords, &s_iDomesticPage); }
int OnOneDayPartnershipRecordsTransitionIn(void* p)
{
    return Enter(p, 0, HofFillPartnershipRecords, &g_iPartnershipPage);
}
int OnODIBattingRecordsTransitionIn(void* p) { return Enter(p, 1, HofFillBattingRecords, &s_iBattingPage); }
int OnODIBowlingRecordsTransitionIn(void* p) { return Enter(p, 1, HofFillBowlingRecords, &s_iBowlingPage); }
int OnODITeamRecordsTransitionIn(void* p) { return Enter(p, 1, HofFillTeamRecords, &s_iTeamPage); }
// Odi and test list the international sides, while one day and first class list the domestic ones,
// so the fillers and counters differ here.
int OnODIRecordsTransitionIn(void* p) { return Enter(p, 1, HofFillIntlRecords, &s_iIntlPage); }
int OnODIPartnershipRecordsTransitionIn(void* p) { return Enter(p, 1, HofFillPartnershipRecords, &g_iPartnershipPage); }
int OnTestBattingRecordsTransitionIn(void* p) { return Enter(p, 2, HofFillBattingRecords, &s_iBattingPage); }
int OnTestBowlingRecordsTransitionIn(void* p) { return Enter(p, 2, HofFillBowlingRecords, &s_iBowlingPage); }
int OnTestTeamRecordsTransitionIn(void* p) { return Enter(p, 2, HofFillTeamRecords, &s_iTeamPage); }
int OnTestRecordsTransitionIn(void* p) { return Enter(p, 2, HofFillIntlRecords, &s_iIntlPage); }
int OnTestPartnershipRecordsTransitionIn(void* p)
{
    return Enter(p, 2, HofFillPartnershipRecords, &g_iPartnershipPage);
}
int OnFirstClassBattingRecordsTransitionIn(void* p) { return Enter(p, 3, HofFillBattingRecords, &s_iBattingPage); }
int OnFirstClassBowlingRecordsTransitionIn(void* p) { return Enter(p, 3, HofFillBowlingRecords, &s_iBowlingPage); }
int OnFirstClassTeamRecordsTransitionIn(void* p) { return Enter(p, 3, HofFillTeamRecords, &s_iTeamPage); }
int OnFirstClassRecordsTransitionIn(void* p) { return Enter(p, 3, HofFillDomesticRecords, &s_iDomesticPage); }
int OnFirstClassPartnershipRecordsTransitionIn(void* p)
{
    return Enter(p, 3, HofFillPartnershipRecords, &g_iPartnershipPage);
}
int OnByTournamentTransitionIn(void* p)
{
    // Passes the current class back in, so opening this page does not change it.
    return Enter(p, g_iHofMatchClass, FillByTournament, &s_iByTournamentPage);
}

int OnBattingRecordsL1(void* p) { return Step(p, false, HofFillBattingRecords); }
int OnBattingRecordsR1(void* p) { return Step(p, true, HofFillBattingRecords); }
int OnBowlingRecordsL1(void* p) { return Step(p, false, HofFillBowlingRecords); }
int OnBowlingRecordsR1(void* p) { return Step(p, true, HofFillBowlingRecords); }
int OnTeamRecordsL1(void* p) { return Step(p, false, HofFillTeamRecords); }
int OnTeamRecordsR1(void* p) { return Step(p, true, HofFillTeamRecords); }
int OnPartnershipL1(void* p) { return Step(p, false, HofFillPartnershipRecords); }
int OnPartnershipR1(void* p) { return Step(p, true, HofFillPartnershipRecords); }

// The last page is 0, so Down returns at once; the same holds for the bowling page. Both have just
// the six rows on screen.
int OnBattingRecordsDown(void*) { return Down(&s_iBattingPage, 0, HofFillBattingRecords); }
int OnBattingRecordsUp(void*) { return Up(&s_iBattingPage, HofFillBattingRecords); }
int OnBowlingRecordsDown(void*) { return Down(&s_iBowlingPage, 0, HofFillBowlingRecords); }
int OnBowlingRecordsUp(void*) { return Up(&s_iBowlingPage, HofFillBowlingRecords); }
int OnTeamRecordsDown(void*) { return Down(&s_iTeamPage, kTeamLastPage, HofFillTeamRecords); }
int OnTeamRecordsUp(void*) { return Up(&s_iTeamPage, HofFillTeamRecords); }
int OnHofDomesticRecordsDown(void*) { return Down(&s_iDomesticPage, kDomesticLastPage, HofFillDomesticRecords); }
int OnHofDomesticRecordsUp(void*) { return Up(&s_iDomesticPage, HofFillDomesticRecords); }
int OnHofIntlRecordsDown(void*) { return Down(&s_iIntlPage, kIntlLastPage, HofFillIntlRecords); }
int OnHofIntlRecordsUp(void*) { return Up(&s_iIntlPage, HofFillIntlRecords); }
int OnPartnershipRecordsDown(void*)
{
    return Down(&g_iPartnershipPage, kPartnershipLastPage, HofFillPartnershipRecords);
}
int OnPartnershipRecordsUp(void*) { return Up(&g_iPartnershipPage, HofFillPartnershipRecords); }
int OnByTournamentRecordsDown(void*) { return Down(&s_iByTournamentPage, kByTournamentLastPage, FillByTournament); }
int OnByTournamentRecordsUp(void*) { return Up(&s_iByTournamentPage, FillByTournament); }

int OnHoffResetODI(void*)
{
    // The odi words also hold bits 14 to 19 for six sides of the one day page, so their marks go
    // with these records.
    return Reset("clear odi records?", USER_HOF_ODI,
                 [](S_UserProfile* ps) { memset(ps->m_auVictoryFlagsOdi, 0, sizeof(ps->m_auVictoryFlagsOdi)); });
}

int OnHoffResetTest(void*)
{
    // As with odi, the six sides of the first class page that are kept in the test words lose
    // their marks too.
    return Reset("clear test records?", USER_HOF_TEST,
                 [](S_UserProfile* ps) { memset(ps->m_auVictoryFlagsTest, 0, sizeof(ps->m_auVictoryFlagsTest)); });
}

int OnHoffResetOneDay(void*)
{
    // Clears only the two-word flags; the six sides stored in the odi words keep their marks until
    // the odi records are cleared.
    return Reset("clear one day records?", USER_HOF_ONE_DAY, [](S_UserProfile* ps) {
        memset(ps->m_auVictoryFlagsOneDay, 0, sizeof(ps->m_auVictoryFlagsOneDay));
    });
}

int OnHoffResetFirstClass(void*)
{
    // The six sides stored in the test words keep their marks here in the same way.
    return Reset("clear first class records?", USER_HOF_FIRST_CLASS, [](S_UserProfile* ps) {
        memset(ps->m_auVictoryFlagsFirstClass, 0, sizeof(ps->m_auVictoryFlagsFirstClass));
    });
}

// ---------------------------------------------------------------------------------------
// Challenges

void HofFillChallenges(int, FeScreen* psScreen)
{
    // Needs four things in turn: the screen, its window 0, the page toggle and the list control.
    // Each missing one has its own log line and leaves the list as it was.
    if (psScreen == NULL) {
        LogPrintf("(HofFillChallenges) : Invalid Screen Pointer\n");
        return;
    }
    FeWindow* psWindow = HofWindowZero(psScreen);
    if (psWindow == NULL) {
        LogPrintf("(HofFillChallenges) : Invalid Window Pointer\n");
        return;
    }
    FeButton* psToggle = HofWindowButton(psWindow, 3);
    if (psToggle == NULL) {
        LogPrintf("(HofFillChallenges) : Invalid Button Pointer\n");
        return;
    }
    FeListControl* psList = psScreen->pListControls;
    if (psList == NULL) {
        LogPrintf("(HofFillChallenges) : Invalid List Control Pointer\n");
        return;
    }
    const char* pszPage = FeButtonGetText(psToggle);
    // The class follows the toggle's text and not the first argument, which is there only for the
    // shared signature. Any text but "batting challenges" selects bowling.
    g_iHofMatchClass = pszPage != NULL && PlatStrCaseCmp(pszPage, "batting challenges") == 0 ? 4 : 5;
    // Emptied only after all checks have passed, then filled again from the table for the chosen
    // page.
    FeListControlClear(psList);
    const S_UserProfile* psUser = UserGetCurrent();
    const bool bBatting = g_iHofMatchClass == 4;
    const CHALLENGE* as = bBatting ? kasBattingChallenges : kasBowlingChallenges;
    // The count comes from the size of the table, so a challenge added there appears without a
    // change here.
    const int iCount = bBatting ? (int)(sizeof(kasBattingChallenges) / sizeof(kasBattingChallenges[0]))
                                : (int)(sizeof(kasBowlingChallenges) / sizeof(kasBowlingChallenges[0]));
    for (int i = 0; i < iCount; ++i) {
        char aCh[kUserDifficulties];
        for (int d = 0; d < kUserDifficulties; ++d)
            aCh[d] = ((psUser->m_asChallenges[d].m_uChallengeFlags >> as[i].iBit) & 1u) != 0 ? 'C' : ' ';
        char sz[kCellBytes];
        // Text and three one-character cells: a first challenge done on easy and hard only gives
        // "@ALhit a six|C| |C".
        snprintf(sz, sizeof(sz), "@AL%s|%c|%c|%c", as[i].pszText, aCh[0], aCh[1], aCh[2]);
        FeListControlAddPlainLine(psList, sz, FeGetRoot()->mpBodyFont, 0);
    }
}

int OnChallengesTransitionIn(void* pTarget)
{
    // Each visit starts at the top, whatever position the last one left.
    s_iChallengesPosition = 0;
    HofFillChallenges(g_iHofMatchClass, (FeScreen*)pTarget);
    FeFrameShowRightFooter(0);
    return FE_HANDLED;
}

int OnChallengesToggle(void* pTarget)
{
    // The toggle moves first, because the filler decides between batting and bowling from its new
    // text.
    FeButtonOnR1(pTarget);
    HofFillChallenges(g_iHofMatchClass, Current());
    return FE_HANDLED;
}

namespace {

// The page that the receiving control's choice names: true for batting.
bool ChallengesBatting(void* pTarget)
{
    // A missing control or text counts as bowling. The class is stored as well, and the callers
    // hand it on when they refill the list.
    const char* psz = pTarget != NULL ? FeButtonGetText((const FeButton*)pTarget) : NULL;
    const bool bBatting = psz != NULL && PlatStrCaseCmp(psz, "batting") == 0;
    g_iHofMatchClass = bBatting ? 4 : 5;
    return bBatting;
}

}  // namespace

int OnChallengesDown(void* pTarget)
{
    // The positions run to 5 for batting and to 11 for bowling.
    const int iLimit = ChallengesBatting(pTarget) ? 5 : 11;
    if (s_iChallengesPosition == iLimit)
        return FE_HANDLED;
    // A position above the limit, such as 11 left over when batting is chosen, comes back to 5 and
    // does not move further on.
    s_iChallengesPosition = s_iChallengesPosition + 1 < iLimit ? s_iChallengesPosition + 1 : iLimit;
    HofFillChallenges(g_iHofMatchClass, Current());
    return FE_HANDLED;
}

int OnChallengesUp(void* pTarget)
{
    if (ChallengesBatting(pTarget)) {
        if (s_iChallengesPosition > 0)
            --s_iChallengesPosition;
        if (s_iChallengesPosition < 0)
            s_iChallengesPosition = 0;
    } else {
        if (s_iChallengesPosition != 11)
            --s_iChallengesPosition;
        if (s_iChallengesPosition < 11)
            s_iChallengesPosition = 11;
    }
    HofFillChallenges(g_iHofMatchClass, Current());
    return FE_HANDLED;
}

// Lets code outside read the position while changes stay with the handlers here.
int HofChallengesPosition(void)
{
    return s_iChallengesPosition;
}
