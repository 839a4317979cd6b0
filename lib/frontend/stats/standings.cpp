// The standings screen's league tables: the county championship and the national league
// (two divisions of nine, alone or inside the English county season) and the state shield
// and the state one-day cup (six states, alone or inside the Australian state season). The
// two caption routines answer shared buffers that the next call of the same routine
// overwrites; the table is only read.
#include <cstdio>
#include <cstring>

#include "platform/os/os.h"

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/stats/stats.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

// Turns the standings kept in a tournament record into lines of a list control and supplies the
// captions for the title and group toggles. FillListControlWithStandings resets the points caption
// and the list, lets ChooseTable describe the wanted rows in an S_StandingsTable, then formats
// each row and colours the county ones. The captions tie the two halves together: ChooseTable and
// DivisionOfToggle recognise a table by the text on the toggles, so those texts must agree, apart
// from case, with what the caption routines produce.
constexpr int kCaptionBytes = 1024;
char g_szStandingsTitle[kCaptionBytes];
char g_szStandingsGroups[kCaptionBytes];

// Types above this count as no competition in both caption routines, so a type added after it
// would get no title and no groups.
constexpr uint32_t kLastType = TT_NEW_ZEALAND_ZIMBABWE_TOUR;
constexpr int kStandingsNoTeam = 70;
constexpr int kStandingsRowBytes = 256;

// Set at the start of every refill. It stays for the national league, which sets no caption of its
// own, and for types without a table.
constexpr const char* kPointsDefault = "points system:   2-game win    1-game draw    0-game loss";
constexpr const char* kPointsChampionship = "points system:   12-game win    6-game draw    0-game loss";
constexpr const char* kPointsShield = "points system:   6-game win    3-game draw    0-game loss";
constexpr const char* kPointsOneDayCup = "points system:   4-game win    2-game draw    0-game loss";

// The row colours of the county tables (red, green, blue, alpha).
constexpr RwRGBA kLeaderColour = {255, 255, 0, 255};     // division 1's leader
constexpr RwRGBA kRelegationColour = {214, 82, 30, 255}; // division 1's bottom three
constexpr RwRGBA kPromotionColour = {255, 225, 87, 255}; // division 2's top three

// The values index kaiColumns and kapszHeaders, so the three must keep the same order.
enum E_StandingsLayout { LAYOUT_FIRST_CLASS, LAYOUT_ONE_DAY_LEAGUE, LAYOUT_SHIELD, LAYOUT_ONE_DAY_CUP };

constexpr int kColumns = 15;
// Horizontal positions of the columns, one row for each layout, increasing from left to right.
constexpr int32_t kaiColumns[4][kColumns] = {
    {0, 30, 66, 260, 300, 340, 380, 420, 460, 500, 540, 610, 650, 680, 720},
    {0, 30, 66, 260, 300, 340, 380, 420, 460, 530, 540, 600, 650, 680, 720},
    {0, 30, 66, 260, 305, 350, 395, 440, 485, 530, 575, 620, 665, 710, 730},
    {0, 30, 66, 260, 305, 350, 395, 440, 485, 530, 600, 640, 665, 710, 730},
};
// Each header has twelve fields parted by '|', and so has each row format in BuildRow. A field
// added or moved in one has to change in the other, or figures stand under the wrong heading.
constexpr const char* kapszHeaders[4] = {
    " | | |p|w|l|d|bat|bwl|pts|nrr| ",
    " | | |p|w|l|t|pts|nrr| | | ",
    " | | |p|wo|wi|d|t|lo|li|pts| ",
    " | | |p|w|l|t|bp|pts|nrr| | ",
};

// The table a refill shows: its rows, the layout, the county division (0: not a county
// table) and whether a positive rate goes without its leading blank.
struct S_StandingsTable {
    // Points into the tournament record and owns nothing, so it is valid only as long as that
    // record is.
    const GENERICSTANDING* pasRows = NULL;
    int iRows = 0;
    E_StandingsLayout eLayout = LAYOUT_FIRST_CLASS;
    int iDivision = 0;
    bool bPlainRate = false;
};

// The output must have room for kCaptionBytes, as both caption buffers do. Longer text is cut.
void CopyText(char* pszOut, const char* pszText)
{
    snprintf(pszOut, kCaptionBytes, "%s", pszText);
}

// Changes only the letters A to Z; accented and other bytes stay as they are, whatever the locale.
void LowerInPlace(char* psz)
{
    for (; *psz != '\0'; ++psz)
        if (*psz >= 'A' && *psz <= 'Z')
            *psz = (char)(*psz - 'A' + 'a');
}

// A null text equals nothing, not even another null, so a toggle without text matches no table.
bool SameText(const char* pszA, const char* pszB)
{
    return pszA != NULL && pszB != NULL && PlatStrCaseCmp(pszA, pszB) == 0;
}

// 1 or 2 for "division 1" or "division 2" (any case); 0 for anything else or no toggle.
int DivisionOfToggle(const FeButton* psGroup)
{
    const char* psz = psGroup != NULL ? FeButtonGetText(psGroup) : NULL;
    if (SameText(psz, "division 1"))
        return 1;
    if (SameText(psz, "division 2"))
        return 2;
    return 0;
}

// A county league table (championship or national league) of the division the toggle names.
bool CountyTable(const S_CountyLeaguePart& rPart, const FeButton* psGroup, E_StandingsLayout eLayout,
                 S_StandingsTable* psTable)
{
    const int iDivision = DivisionOfToggle(psGroup);
    // Checked before the index below, where 0 would become -1. On false the table description is
    // left untouched.
    if (iDivision == 0)
        return false;
    psTable->pasRows = rPart.Standings[iDivision - 1];
    psTable->iRows = kCountyDivisionTeams;
    psTable->eLayout = eLayout;
    psTable->iDivision = iDivision;
    return true;
}

// Leaves iDivision at 0, which keeps the county colours off the state tables.
void StateTable(const S_StateLeaguePart& rPart, E_StandingsLayout eLayout, S_StandingsTable* psTable)
{
    psTable->pasRows = rPart.Standings;
    psTable->iRows = kStateTeams;
    psTable->eLayout = eLayout;
}

// Chooses the table and sets the caption of its points system; false when there is none.
bool ChooseTable(const CRICKETTOURNAMENT* psT, const FeButton* psTitle, const FeButton* psGroup, FeButton* psCaption,
                 S_StandingsTable* psTable)
{
    // Only the two seasons look at the title, since they hold two tables each; the other
    // competitions are settled by type alone.
    const char* pszTitle = FeButtonGetText(psTitle);
    switch (psT->eType) {
    case TT_COUNTY_CHAMPIONSHIP:
        // Set before the division is known, so this caption appears even when the group toggle
        // names no division and the list stays empty.
        FeButtonSetText(psCaption, kPointsChampionship);
        return CountyTable(psT->CountyChampionship, psGroup, LAYOUT_FIRST_CLASS, psTable);
    case TT_NATIONAL_LEAGUE:
        if (!CountyTable(psT->NationalLeague, psGroup, LAYOUT_ONE_DAY_LEAGUE, psTable))
            return false;
        // Follows CountyTable because it needs the division found there. Only division 2 of the
        // league played alone drops the leading blank; inside the English season neither division
        // does.
        psTable->bPlainRate = psTable->iDivision == 2;
        return true;
    case TT_ENGLISH_COUNTY_SEASON:
        // The comparison ignores case because FeGetStandingsTitle hands out the names in lower
        // case.
        if (SameText(pszTitle, TournamentGetName(TT_COUNTY_CHAMPIONSHIP))) {
            FeButtonSetText(psCaption, kPointsChampionship);
            return CountyTable(psT->EnglishSeason.Championship.sPart, psGroup, LAYOUT_FIRST_CLASS, psTable);
        }
        if (SameText(pszTitle, TournamentGetName(TT_NATIONAL_LEAGUE)))
            return CountyTable(psT->EnglishSeason.League.sPart, psGroup, LAYOUT_ONE_DAY_LEAGUE, psTable);
        return false;
    case TT_STATE_SHIELD:
        FeButtonSetText(psCaption, kPointsShield);
        StateTable(psT->StateShield, LAYOUT_SHIELD, psTable);
        return true;
    case TT_STATE_ONE_DAY_CUP:
        FeButtonSetText(psCaption, kPointsOneDayCup);
        StateTable(psT->StateOneDayCup, LAYOUT_ONE_DAY_CUP, psTable);
        // The cup played alone prints a rate of 1.25 as "1.25"; inside the Australian season the
        // flag stays false and it prints as " 1.25".
        psTable->bPlainRate = true;
        return true;
    case TT_AUSTRALIAN_STATE_SEASON:
        if (SameText(pszTitle, TournamentGetName(TT_STATE_SHIELD))) {
            FeButtonSetText(psCaption, kPointsShield);
            StateTable(psT->AustralianSeason.Shield.sPart, LAYOUT_SHIELD, psTable);
            return true;
        }
        if (SameText(pszTitle, TournamentGetName(TT_STATE_ONE_DAY_CUP))) {
            FeButtonSetText(psCaption, kPointsOneDayCup);
            StateTable(psT->AustralianSeason.OneDayCup.sPart, LAYOUT_ONE_DAY_CUP, psTable);
            return true;
        }
        // A title that names neither table is logged and gives no table.
        LogPrintf("(FillListControlWithStandings) : Unknown : %s\n", pszTitle != NULL ? pszTitle : "");
        return false;
    default:
        return false;
    }
}

// Rate scored minus rate conceded, so it is negative for a side that concedes faster than it
// scores: rates of 4.5 and 5.0 give -0.50.
float NetRunRate(const GENERICSTANDING& r)
{
    return TournamentCalcRunRate((float)r.RunsFor, (float)r.OversFor) -
           TournamentCalcRunRate((float)r.RunsAgainst, (float)r.OversAgainst);
}

// One row of the table in list mark-up; the team of an id outside the team table shows the
// null team's empty name and glyph.
void BuildRow(const S_StandingsTable& rTable, int iRow, char* pszOut, size_t uBytes)
{
    const GENERICSTANDING& r = rTable.pasRows[iRow];
    // The id is compared as unsigned, so this one test covers every value outside the table.
    const CRICKETTEAM* psTeam = TeamGetById(r.Team < (uint32_t)kTeamCount ? (int)r.Team : kStandingsNoTeam);
    char szName[128];
    // A copy is lowered so that the team table keeps its own spelling. Names beyond 127 characters
    // are cut.
    snprintf(szName, sizeof(szName), "%s", psTeam->m_pszName);
    LowerInPlace(szName);
    const char cGlyph = (char)psTeam->m_uFlagGlyph;
    // The position is simply the row's place in the array. Nothing here sorts, so the rows must
    // already be in table order.
    const int iPosition = iRow + 1, iPlayed = (int)r.Played;
    const double dRate = NetRunRate(r);
    switch (rTable.eLayout) {
    case LAYOUT_FIRST_CLASS:
        // The blank in "% .2f" holds the place of a sign: 1.25 becomes " 1.25" and -1.25 stays
        // "-1.25", which keeps the digits in line.
        snprintf(pszOut, uBytes, "@AL%d|@F2%c|@AL%s|%d|%d|%d|%d|%d|%d|%d|% .2f| ", iPosition, cGlyph, szName, iPlayed,
                 r.Won, r.Lost, r.Drawn, r.BattingBonus, r.BowlingBonus, r.Points, dRate);
        break;
    case LAYOUT_ONE_DAY_LEAGUE:
        snprintf(pszOut, uBytes,
                 rTable.bPlainRate ? "@AL%d|@F2%c|@AL%s|%d|%d|%d|%d|%d|%.2f| | | "
                                   : "@AL%d|@F2%c|@AL%s|%d|%d|%d|%d|%d|% .2f| | | ",
                 iPosition, cGlyph, szName, iPlayed, r.Won, r.Lost, r.Tied, r.Points, dRate);
        break;
    case LAYOUT_SHIELD:
        // Won outright, won on first innings, drawn, tied, lost outright, lost on first innings.
        snprintf(pszOut, uBytes, "@AL%d|@F2%c|@AL%s|%d|%d|%d|%d|%d|%d|%d|%d| ", iPosition, cGlyph, szName, iPlayed,
                 r.Won, r.FirstInningsLeads, r.Drawn, r.Tied, r.Lost, r.FirstInningsBehind, r.Points);
        break;
    case LAYOUT_ONE_DAY_CUP:
        snprintf(pszOut, uBytes,
                 rTable.bPlainRate ? "@AL%d|@F2%c|@AL%s|%d|%d|%d|%d|%d|%d|%.2f| | "
                                   : "@AL%d|@F2%c|@AL%s|%d|%d|%d|%d|%d|%d|% .2f| | ",
                 iPosition, cGlyph, szName, iPlayed, r.Won, r.Lost, r.Tied, r.RateBonus, r.Points, dRate);
        break;
    }
}

// The county colours of a line just added.
void ColourCountyLine(FeListControl* psList, int iDivision, int iLine)
{
    // Stays null for lines without a special colour, which then keep the one they were added with.
    // Line indexes start at 0, so 6 to 8 are places seven to nine.
    const RwRGBA* psColour = NULL;
    if (iDivision == 1 && iLine == 0)
        psColour = &kLeaderColour;
    else if (iDivision == 1 && iLine >= 6 && iLine <= 8)
        psColour = &kRelegationColour;
    else if (iDivision == 2 && iLine <= 2)
        psColour = &kPromotionColour;
    if (psColour != NULL)
        FeListControlSetLineTextColour(psList, iLine, psColour, FeIsNotFlagFont);
}

}  // namespace

// Answers the titles in lower case, parted by '|', and stores their number in piPages, which may
// be null. The two seasons have two titles and other competitions one; an exhibition or an unknown
// type has an empty title and 0 pages. A null tournament also gives an empty title, but the count
// stays 1.
const char* FeGetStandingsTitle(const CRICKETTOURNAMENT* psTournament, int* piPages)
{
    int iPages = 1;
    g_szStandingsTitle[0] = '\0';
    if (psTournament != NULL) {
        const uint32_t eType = psTournament->eType;
        if (eType == TT_EXHIBITION || eType > kLastType) {
            iPages = 0;
        } else if (eType == TT_ENGLISH_COUNTY_SEASON) {
            snprintf(g_szStandingsTitle, kCaptionBytes, "%s|%s", TournamentGetName(TT_COUNTY_CHAMPIONSHIP),
                     TournamentGetName(TT_NATIONAL_LEAGUE));
            iPages = 2;
        } else if (eType == TT_AUSTRALIAN_STATE_SEASON) {
            snprintf(g_szStandingsTitle, kCaptionBytes, "%s|%s", TournamentGetName(TT_STATE_SHIELD),
                     TournamentGetName(TT_STATE_ONE_DAY_CUP));
            iPages = 2;
        } else {
            CopyText(g_szStandingsTitle, TournamentGetName(eType));
        }
    }
    LowerInPlace(g_szStandingsTitle);
    if (piPages != NULL)
        *piPages = iPages;
    return g_szStandingsTitle;
}

// Answers the captions for the group toggle and stores their number in piGroups, which may be
// null. A null tournament is treated as an exhibition: empty text and 0 groups. Competitions
// without groups also give 0, but with a single blank as text.
const char* FeGetStandingsGroupCaptions(const CRICKETTOURNAMENT* psTournament, int* piGroups)
{
    int iGroups = 0;
    const uint32_t eType = psTournament != NULL ? psTournament->eType : TT_EXHIBITION;
    if (eType == TT_EXHIBITION || eType > kLastType) {
        CopyText(g_szStandingsGroups, "");
    } else if (eType == TT_WORLD_CHAMPIONSHIP) {
        CopyText(g_szStandingsGroups, "group 1|group 2");
        iGroups = 2;
    } else if (eType >= TT_ENGLISH_COUNTY_SEASON && eType <= TT_COUNTY_KNOCKOUT) {
        CopyText(g_szStandingsGroups, "division 1|division 2");
        iGroups = 2;
    } else {
        CopyText(g_szStandingsGroups, " ");
    }
    if (piGroups != NULL)
        *piGroups = iGroups;
    return g_szStandingsGroups;
}

// Refills the list for the competition and the toggles' current captions. A null tournament, list,
// title or caption button is logged and nothing is changed. psGroup may be null: DivisionOfToggle
// then answers 0, so a county table is not shown while the state tables are unaffected.
void FillListControlWithStandings(CRICKETTOURNAMENT* psTournament, FeListControl* psList, FeButton* psTitle,
                                  FeButton* psGroup, FeButton* psCaption)
{
    if (psTournament == NULL) {
        LogPrintf("(FillListControlWithStandings) : Inavlid CRICKETTOURNAMENT Pointer\n");
        return;
    }
    if (psList == NULL) {
        LogPrintf("(FillListControlWithStandings) : Inavlid FeListContorl Pointer\n");
        return;
    }
    if (psTitle == NULL || psCaption == NULL) {
        LogPrintf("(FillListControlWithStandings) : Inavlid FeButton Pointer\n");
        return;
    }
    // Both resets come before the choice, so when no table is found the list is left empty instead
    // of showing the previous competition's rows.
    FeButtonSetText(psCaption, kPointsDefault);
    FeListControlClear(psList);

    // Starts from the defaults on every call, so a division or rate flag from an earlier table
    // cannot carry over.
    S_StandingsTable sTable;
    if (!ChooseTable(psTournament, psTitle, psGroup, psCaption, &sTable))
        return;
    FeRoot* psRoot = FeGetRoot();
    FeListControlSetColumns(psList, kaiColumns[sTable.eLayout], kColumns);
    FeListControlSetHeader(psList, kapszHeaders[sTable.eLayout], psRoot->mpBodyFont);
    for (int i = 0; i < sTable.iRows; ++i) {
        char szRow[kStandingsRowBytes];
        BuildRow(sTable, i, szRow, sizeof(szRow));
        // The line is added before it is coloured, because the colour is set by line index. Row
        // and line indexes agree since the list was cleared above.
        FeListControlAddLine(psList, szRow, psRoot->mpBodyFont, psRoot->mpFlagFont, psRoot->mpBodyFont, 0);
        if (sTable.iDivision != 0)
            ColourCountyLine(psList, sTable.iDivision, i);
    }
}
