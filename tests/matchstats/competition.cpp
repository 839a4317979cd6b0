// A whole competition run by the match statistics program (see competition.h).
#include "tests/matchstats/competition.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/venue/venue.h"
#include "lib/tournament/tournament.h"
#include "tests/match_sim/sim_fixture.h"
#include "tests/matchstats/matchstats.h"

namespace {

// More fixtures than any competition has: a run that reaches it has not ended.
constexpr int kMaxFixtures = 2000;
// Taken when the caller leaves the overs at kCompetitionDefault, except for a test series, which
// gets -1 (no limit) instead.
constexpr int kDefaultOvers = 50;

// What a type's parameter is.
enum E_ParameterKind {
    PARAM_NONE,     // none: only 0
    PARAM_RANGE,    // a number within the bounds
    PARAM_TEAM      // a team id of the team table
};

// Both bounds are inclusive. StatsCheckCompetition puts iDefault in first and tests the bounds
// afterwards, so a default outside them would be refused. eKind does no checking of its own: it
// picks the wording of the refusal.
struct S_TypeRule {
    E_ParameterKind eKind;
    int iLow, iHigh, iDefault;
};

// By type; types without a competition engine are refused.
bool HasEngine(int iType)
{
    // Two closed runs of the type enum, so the answer depends on the enum's order: a type added
    // inside either run is accepted at once and then needs a rule in RuleOf and a table in
    // RecordResult and PrintTables if it keeps one.
    return (iType >= static_cast<int>(TT_INTERNATIONAL_KNOCKOUT) && iType <= static_cast<int>(TT_STATE_ONE_DAY_CUP)) ||
           (iType >= static_cast<int>(TT_AUSTRALIA_LONG_TOUR) && iType <= static_cast<int>(TT_NEW_ZEALAND_ZIMBABWE_TOUR));
}

// The mode matters to the world championship alone; the other types have the same rule in every
// mode.
S_TypeRule RuleOf(int iType, int iMode)
{
    switch (iType) {
    case TT_INTERNATIONAL_KNOCKOUT: return {PARAM_RANGE, 1, 7, 1};                 // the host region
    case TT_WORLD_CHAMPIONSHIP:
        // The default mode accepts just 0, and any other mode takes 1 to 5, starting from 1 when
        // none is given.
        return iMode == static_cast<int>(TM_DEFAULT) ? S_TypeRule{PARAM_NONE, 0, 0, 0} : S_TypeRule{PARAM_RANGE, 1, 5, 1};
    case TT_WORLD_SERIES: return {PARAM_RANGE, 2, 5, 4};                           // how many nations
    case TT_TEST_SERIES: return {PARAM_TEAM, 0, kTeamCount - 1, TEAM_ENGLAND};     // the host
    case TT_SHARJAH: return {PARAM_RANGE, 0, 12, 8};                               // the month selector
    case TT_ENGLISH_COUNTY_SEASON:
    case TT_COUNTY_CHAMPIONSHIP:
    case TT_NATIONAL_LEAGUE: return {PARAM_RANGE, 0, 1, 0};                        // the shuffle flag
    case TT_FULL_ASHES_AUSTRALIA_TOUR:
    case TT_FULL_ASHES_ENGLAND_TOUR: return {PARAM_NONE, 0, 0, 0};
    case TT_ENGLAND_LONG_TOUR:
    case TT_ENGLAND_SHORT_TOUR: return {PARAM_TEAM, 0, kTeamCount - 1, TEAM_AUSTRALIA};   // the tourist
    default:
        // Tours not named above fall here and take a team id. The Ashes and England tours lie in
        // the same run of the enum but were matched by their own cases first. Accepted types
        // before the tours that have no case take no parameter.
        if (iType >= static_cast<int>(TT_AUSTRALIA_LONG_TOUR))
            return {PARAM_TEAM, 0, kTeamCount - 1, TEAM_ENGLAND};
        return {PARAM_NONE, 0, 0, 0};
    }
}

// The sides a competition is given by its block parameter.
const uint32_t kKnockoutSeeds[8] = {TEAM_AUSTRALIA, TEAM_SOUTH_AFRICA, TEAM_PAKISTAN, TEAM_INDIA,
                                    TEAM_SRI_LANKA, TEAM_NEW_ZEALAND, TEAM_ENGLAND, TEAM_WEST_INDIES};
// Used from the front: PrepareParameter copies as many as the parameter says, so the default of 4
// plays Australia, England, South Africa and India and leaves Pakistan out. The order therefore
// decides who takes part.
const uint32_t kSeriesNations[5] = {TEAM_AUSTRALIA, TEAM_ENGLAND, TEAM_SOUTH_AFRICA, TEAM_INDIA, TEAM_PAKISTAN};
// These fill words 0 to 3 of the block; the month selector follows in word 4.
const uint32_t kSharjahNations[4] = {TEAM_PAKISTAN, TEAM_INDIA, TEAM_SRI_LANKA, TEAM_ENGLAND};

// The id must be one the team table holds, because the answer is read straight away. Codes such as
// kTeamNone have to be sorted out by the caller, as ResultText and PrintTable do. A team with an
// empty code prints as dashes.
const char* CodeOf(int iTeam)
{
    const char* psz = TeamGetById(iTeam)->m_pszCode;
    return psz[0] != '\0' ? psz : "---";
}

// A venue with no information and one with an empty name both print as a question mark, so a
// fixture line can be printed whatever its venue field holds.
const char* VenueName(int iVenue)
{
    const char* const* ppsz = StadiumGetInfo(iVenue);
    return ppsz != nullptr && ppsz[STADIUM_NAME][0] != '\0' ? ppsz[STADIUM_NAME] : "?";
}

// The shift comes before the mask, so the mask is given as it stands at bit 0. With Info 0x5A3, a
// shift of 4 and a mask of 0xF, the value goes to 0x5A and then to 10.
int Field(const GENERICMATCH* ps, uint32_t uShift, uint32_t uMask) { return static_cast<int>((ps->Info >> uShift) & uMask); }

// ---------------------------------------------------------------------------------------
// The competitions of a record: the record itself, or a season's two or three.
// ---------------------------------------------------------------------------------------

struct S_Part {
    // Points into the record PartsOf was given and owns nothing; for a season it is the sub-record
    // seen as a record of its own, with its own eType and SubType.
    CRICKETTOURNAMENT* psRecord;
    // For a season this is the sub-record's own size, not that of CRICKETTOURNAMENT; the larger
    // size would make the address ranges in PartOf run into the neighbouring competition.
    size_t uSize;            // bytes of the record or sub-record
    const char* pszLabel;    // in front of its fixtures; "" for a record of its own
    // Starts as 0 from PartsOf and means nothing until PlayOneCompetition copies the record's
    // SubType into it. After that, a difference between the two is how a change of stage is
    // noticed.
    uint32_t uStage;         // the stage last seen
};

// Reads eType, so the record must be set up first. The order of the parts is the order in which
// their stages and final tables are printed.
std::vector<S_Part> PartsOf(CRICKETTOURNAMENT* p)
{
    if (p->eType == TT_ENGLISH_COUNTY_SEASON) {
        S_EnglishSeasonPart& s = p->EnglishSeason;
        return {{TournamentSubRecord(&s.League), sizeof(s.League), "league", 0},
                {TournamentSubRecord(&s.Championship), sizeof(s.Championship), "championship", 0},
                {TournamentSubRecord(&s.Knockout), sizeof(s.Knockout), "knockout", 0}};
    }
    if (p->eType == TT_AUSTRALIAN_STATE_SEASON) {
        S_AustralianSeasonPart& s = p->AustralianSeason;
        return {{TournamentSubRecord(&s.Shield), sizeof(s.Shield), "shield", 0},
                {TournamentSubRecord(&s.OneDayCup), sizeof(s.OneDayCup), "cup", 0}};
    }
    return {{p, sizeof(*p), "", 0}};
}

// Finds the competition a fixture belongs to by its address alone, since the fixture is stored
// inside its sub-record. The answer refers into asParts, so the vector must stay unchanged while
// it is used.
const S_Part& PartOf(const std::vector<S_Part>& asParts, const GENERICMATCH* ps)
{
    const uint8_t* pu = reinterpret_cast<const uint8_t*>(ps);
    for (const S_Part& s : asParts) {
        const uint8_t* puStart = reinterpret_cast<const uint8_t*>(s.psRecord);
        if (pu >= puStart && pu < puStart + s.uSize)
            return s;
    }
    // A fixture outside all the ranges is put down to the first part; for a record of its own that
    // is the whole record.
    return asParts[0];
}

// The list is taken as an array reference so that N comes from the field's declaration. This tells
// which stage or series a fixture belongs to by where it is stored, with no search through the
// list.
template <size_t N>
bool In(const GENERICMATCH* ps, const GENERICMATCH (&asList)[N])
{
    return ps >= asList && ps < asList + N;
}

// ---------------------------------------------------------------------------------------
// Results
// ---------------------------------------------------------------------------------------

// A match record that the result rules read as a win for iWinner: the winner bats first and
// makes more runs in every innings it has.
void ScriptResult(const GENERICMATCH* ps, int iWinner)
{
    // This is the shared match record that PlayOneCompetition reads the scores from afterwards. It
    // is cleared first so that nothing of the previous fixture is left in it.
    CRICKETMATCH* m = MatchGetRecord();
    memset(m, 0, sizeof(*m));
    const bool bOneDay = ps->Overs != -1;
    // TeamB is the home side and takes place 0, TeamA the away side and place 1. The aggregates
    // below and the fixture's Home and Away fields follow the same rule.
    m->m_asTeam[0].m_iTeamId = static_cast<uint32_t>(ps->TeamB);
    m->m_asTeam[1].m_iTeamId = static_cast<uint32_t>(ps->TeamA);
    m->m_iFirstBattingTeam = static_cast<uint32_t>(iWinner);
    m->m_iWinner = static_cast<uint32_t>(kTeamNone);
    m->m_sOversLimit = ps->Overs;
    m->m_ucDays = ps->Format;
    m->m_ucInningsCount = bOneDay ? 2 : 4;
    // Each row is runs, wickets and overs, in batting order. The winner bats first, so rows 0 and
    // 2 are its innings and rows 1 and 3 the loser's. A one-day match has two innings, and its
    // last two rows carry -1 runs.
    const int16_t kOneDay[4][3] = {{240, 6, 50}, {205, 10, 47}, {-1, 0, 0}, {-1, 0, 0}};
    const int16_t kFirstClass[4][3] = {{352, 10, 110}, {228, 10, 81}, {210, 4, 58}, {183, 10, 64}};
    const int16_t(*asInnings)[3] = bOneDay ? kOneDay : kFirstClass;
    for (int i = 0; i < 4; ++i) {
        m->m_asRuns[i] = asInnings[i][0];
        m->m_asWickets[i] = asInnings[i][1];
        // Overs are cut to the limit of a one-day match: with a limit of 20 both 50 and 47 become
        // 20, with 48 they become 48 and 47. The runs stay as they are, so the winner does not
        // change.
        m->m_asOvers[i] = bOneDay && i < 2 && ps->Overs > 0 && asInnings[i][2] > ps->Overs ? ps->Overs : asInnings[i][2];
    }
    // Sums of the rows above, to be changed together with them: in a first-class match 562 runs
    // for 14 wickets against 411 for 20, in a one-day match 240 for 6 against 205 for 10.
    const int iWinnerRuns = bOneDay ? 240 : 352 + 210, iLoserRuns = bOneDay ? 205 : 228 + 183;
    const int iWinnerWickets = bOneDay ? 6 : 14, iLoserWickets = bOneDay ? 10 : 20;
    const bool bHomeWon = iWinner == ps->TeamB;
    // The order is home runs, away wickets, away runs, home wickets, as PlayOneCompetition reads
    // it back. A one-day home win gives 240, 10, 205, 6; an away win gives 205, 6, 240, 10.
    m->m_auAggregate[0] = static_cast<uint16_t>(bHomeWon ? iWinnerRuns : iLoserRuns);
    m->m_auAggregate[1] = static_cast<uint16_t>(bHomeWon ? iLoserWickets : iWinnerWickets);
    m->m_auAggregate[2] = static_cast<uint16_t>(bHomeWon ? iLoserRuns : iWinnerRuns);
    m->m_auAggregate[3] = static_cast<uint16_t>(bHomeWon ? iWinnerWickets : iLoserWickets);
    m->m_asEarlyScore[0] = 100;
    m->m_asEarlyScore[1] = 90;
}

// Plays the fixture onto the match record; the winner code, or a value above 1000 when the
// quick simulation could not run.
int PlayFixture(const S_CompetitionOptions& o, const GENERICMATCH* ps, int k)
{
    switch (o.eResult) {
    case COMPETITION_RESULT_QUICK: {
        S_StatsFixture f = {};
        f.iHome = ps->TeamB;
        f.iAway = ps->TeamA;
        f.iVenue = Field(ps, GENERICMATCH_INFO_VENUE_SHIFT, GENERICMATCH_INFO_VENUE_MASK);
        f.iOvers = ps->Overs;
        f.iDays = ps->Format;
        f.iDifficulty = 1;
        // The fixture number is added so that fixtures do not share a seed: with seed 7 the first
        // is played on 8 and the second on 9. One fixture can thus be played again without those
        // before it.
        f.uSeed = o.uSeed + static_cast<uint32_t>(k);
        if (!StatsSimulateFixture(f))
            return 1001;
        // Asked before the fixture is marked played: a final is still the next fixture.
        return TournamentGetCurrentMatchWinner();
    }
    case COMPETITION_RESULT_RANDOM: {
        // The low bit of one random draw picks the side, so the two are equally likely and there
        // is no tie or draw. StatsRunCompetition seeds the generator, which makes a run
        // repeatable.
        const int iWinner = (RpRandomMT() & 1) ? ps->TeamB : ps->TeamA;
        ScriptResult(ps, iWinner);
        return iWinner;
    }
    default:
        ScriptResult(ps, ps->TeamB);
        return ps->TeamB;
    }
}

// The row of a team among the rows; NULL when none holds it.
GENERICSTANDING* RowOf(GENERICSTANDING* psRows, int iRows, int iTeam)
{
    for (int i = 0; i < iRows; ++i)
        if (psRows[i].Team == static_cast<uint32_t>(iTeam))
            return &psRows[i];
    // No row is an ordinary answer: AddFirstClass offers a fixture to tables that may hold one of
    // its sides or neither.
    return nullptr;
}

// Gives points to the home side and then the away side, each in its own row if these rows have
// one. It reads the match record, so it must run before the next fixture is played.
void AddFirstClass(const GENERICMATCH* ps, GENERICSTANDING* psRows, int iRows)
{
    for (int iTeam : {ps->TeamB, ps->TeamA})
        if (GENERICSTANDING* psRow = RowOf(psRows, iRows, iTeam))
            TournamentAddFirstClassPoints(ps, iTeam, MatchGetRecord(), psRow);
}

// The points go in before the sort, so the rows are left in their new order. Positions change with
// each result, which is why rows are looked up by team and not by a remembered index.
void UpdateAndSort(CRICKETTOURNAMENT* psOwner, GENERICSTANDING* psRows, int iRows, const GENERICMATCH* ps,
                   const uint8_t* pucPoints)
{
    TournamentUpdateStandings(psRows, iRows, ps, pucPoints);
    TournamentSortStandings(psOwner, psRows, iRows);
}

// The table of a tour that a fixture's result goes into, and the rows; NULL when the result
// counts in none. Most tours count the second stage only; three count every match; the odi
// and sub-continent tours keep a table for each of their one-day series.
GENERICSTANDING* TourTable(CRICKETTOURNAMENT* p, const GENERICMATCH* ps, int* piRows)
{
    // SubType is the stage of the tour at the moment of the call, not something stored with the
    // fixture. PrintTables makes use of this by changing it for a moment.
    const bool bSecond = p->SubType == TST_SECONDROUND;
    switch (p->eType) {
    // The row count is written even when the answer is NULL, so callers must test the pointer and
    // not the count.
    case TT_AUSTRALIA_LONG_TOUR: *piRows = 9; return bSecond ? p->AustraliaLongTour.Standings : nullptr;
    case TT_AUSTRALIA_SHORT_TOUR: *piRows = 10; return bSecond ? p->AustraliaShortTour.Standings : nullptr;
    case TT_FULL_ASHES_AUSTRALIA_TOUR: *piRows = 10; return bSecond ? p->FullAshesAustraliaTour.Standings : nullptr;
    case TT_CARIBBEAN_TOUR: *piRows = 5; return bSecond ? p->CaribbeanTour.Standings : nullptr;
    case TT_ENGLAND_LONG_TOUR: *piRows = 16; return bSecond ? p->EnglandLongTour.Standings : nullptr;
    case TT_SOUTH_AFRICA_TOUR: *piRows = 6; return bSecond ? p->SouthAfricaTour.Standings : nullptr;
    case TT_ENGLAND_SHORT_TOUR: *piRows = 12; return p->EnglandShortTour.Standings;
    case TT_FULL_ASHES_ENGLAND_TOUR: *piRows = 16; return p->FullAshesEnglandTour.Standings;
    case TT_NEW_ZEALAND_ZIMBABWE_TOUR: *piRows = 5; return p->NzlAndZimTour.Standings;
    case TT_ODI_TOUR:
        *piRows = 10;
        // The series is found from where the fixture is stored. A fixture in none of the three
        // lists counts in no table.
        return In(ps, p->OdiTour.SeriesOne)     ? p->OdiTour.StandingsOne
               : In(ps, p->OdiTour.SeriesTwo)   ? p->OdiTour.StandingsTwo
               : In(ps, p->OdiTour.SeriesThree) ? p->OdiTour.StandingsThree
                                                : nullptr;
    case TT_SUB_CONTINENT_TOUR:
        *piRows = 8;
        return In(ps, p->SubContinentTour.SeriesOne)   ? p->SubContinentTour.StandingsOne
               : In(ps, p->SubContinentTour.SeriesTwo) ? p->SubContinentTour.StandingsTwo
                                                       : nullptr;
    default:
        return nullptr;
    }
}

// Tours share one points scale, kPointsTour. A result for which TourTable answers NULL is dropped
// here without a word, which is right for matches outside the counted stage or series.
void RecordTourResult(CRICKETTOURNAMENT* psOwner, const GENERICMATCH* ps)
{
    int iRows = 0;
    if (GENERICSTANDING* psRows = TourTable(psOwner, ps, &iRows))
        UpdateAndSort(psOwner, psRows, iRows, ps, kPointsTour);
}

// The after-match step of the front end, for the table the fixture counts in.
void RecordResult(CRICKETTOURNAMENT* psOwner, const GENERICMATCH* ps)
{
    // The caller passes the record of the part, so a season's fixture arrives here under the type
    // of its own competition and not the season's. The fixture must already carry its winner and
    // scores, as the standings update is given nothing else about the match.
    switch (psOwner->eType) {
    case TT_WORLD_CHAMPIONSHIP: {
        S_WorldCupPart& s = psOwner->WorldCup;
        // A fixture lies in one group's list at most. Matches outside the group and super six
        // lists change no table.
        for (int g = 0; g < kWorldCupGroups; ++g)
            if (In(ps, s.GroupFixtures[g]))
                UpdateAndSort(psOwner, s.GroupStandings[g], kWorldCupGroupTeams, ps, kPointsWorldChampionship);
        if (In(ps, s.SuperSixFixtures))
            UpdateAndSort(psOwner, s.SuperSixStandings, kWorldCupSuperSixTeams, ps, kPointsWorldChampionship);
        break;
    }
    case TT_WORLD_SERIES:
        if (In(ps, psOwner->WorldSeries.League))
            UpdateAndSort(psOwner, psOwner->WorldSeries.Standings, kWorldSeriesTeams, ps, kPointsWorldSeries);
        break;
    case TT_SHARJAH:
        // The front end keeps no Sharjah table; the harness counts it as the world series does.
        if (In(ps, psOwner->Sharjah.League))
            UpdateAndSort(psOwner, psOwner->Sharjah.Standings, kSharjahTeams, ps, kPointsWorldSeries);
        break;
    case TT_COUNTY_CHAMPIONSHIP: {
        S_CountyLeaguePart& s = psOwner->CountyChampionship;
        // Both divisions are offered the match and AddFirstClass finds the rows by team, so the
        // fixture's division need not be known here. The sorting waits until the points are in.
        for (int d = 0; d < kCountyDivisions; ++d)
            AddFirstClass(ps, s.Standings[d], kCountyDivisionTeams);
        for (int d = 0; d < kCountyDivisions; ++d)
            TournamentSortStandings(psOwner, s.Standings[d], kCountyDivisionTeams);
        break;
    }
    case TT_NATIONAL_LEAGUE:
        for (int d = 0; d < kCountyDivisions; ++d)
            UpdateAndSort(psOwner, psOwner->NationalLeague.Standings[d], kCountyDivisionTeams, ps,
                          kPointsNationalLeague);
        break;
    case TT_STATE_SHIELD:
        // Only matches in the league list earn points; one stored elsewhere in the record leaves
        // the table as the league ended.
        if (In(ps, psOwner->StateShield.League)) {
            AddFirstClass(ps, psOwner->StateShield.Standings, kStateTeams);
            TournamentSortStandings(psOwner, psOwner->StateShield.Standings, kStateTeams);
        }
        break;
    case TT_STATE_ONE_DAY_CUP:
        if (In(ps, psOwner->StateOneDayCup.League))
            UpdateAndSort(psOwner, psOwner->StateOneDayCup.Standings, kStateTeams, ps, kPointsStateOneDayCup);
        break;
    default:
        RecordTourResult(psOwner, ps);
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------------------

std::string ResultText(const GENERICMATCH* ps, int iWinner, bool bScores)
{
    // Winner codes from 0 up are team ids and the negative ones are outcomes, so the sign is
    // tested before the code is used to look up a team.
    std::string s;
    if (iWinner >= 0)
        s = std::string(CodeOf(iWinner)) + " won";
    else if (iWinner == TOURNAMENT_WINNER_TIED)
        s = "tied";
    else if (iWinner == TOURNAMENT_WINNER_DRAWN)
        s = "drawn";
    else
        s = "no result";
    if (bScores) {
        char sz[64];
        // The home side's score comes first here, while PrintFixture names the away side first: a
        // line reading "X v Y" is followed by the score of Y and then of X.
        snprintf(sz, sizeof(sz), "  (%s %d/%d, %s %d/%d)", CodeOf(ps->TeamB), ps->HomeRuns, ps->HomeWickets,
                 CodeOf(ps->TeamA), ps->AwayRuns, ps->AwayWickets);
        s += sz;
    }
    return s;
}

void PrintFixture(FILE* p, int k, const S_Part& sPart, const GENERICMATCH* ps, int iWinner, bool bScores)
{
    const int iMonth = Field(ps, GENERICMATCH_INFO_MONTH_SHIFT, GENERICMATCH_INFO_MONTH_MASK);
    const int iGroup = Field(ps, GENERICMATCH_INFO_GROUP_SHIFT, GENERICMATCH_INFO_GROUP_MASK);
    const char* const* ppszMonth = TournamentGetMonthNames(iMonth);
    char szLength[32];
    if (ps->Overs > 0)
        snprintf(szLength, sizeof(szLength), "%d day%s, %d overs", ps->Format, ps->Format == 1 ? "" : "s", ps->Overs);
    else
        snprintf(szLength, sizeof(szLength), "%d day%s", ps->Format, ps->Format == 1 ? "" : "s");
    // Pads the label to 13 columns so that a season's lines stay level: "shield" gets 7 spaces,
    // "championship" 1. A label must not exceed 13 letters, since the count is unsigned and would
    // wrap.
    const std::string sLabel = sPart.pszLabel[0] != '\0' ? std::string(sPart.pszLabel) + std::string(13 - strlen(sPart.pszLabel), ' ') : "";
    fprintf(p, "%4d  %s%2d %s year %d  %s v %s  at %-17s  %-16s  %s\n", k, sLabel.c_str(),
            Field(ps, GENERICMATCH_INFO_DAY_SHIFT, GENERICMATCH_INFO_DAY_MASK), ppszMonth != nullptr ? ppszMonth[MONTHNAME_SHORT] : "???", iGroup, CodeOf(ps->TeamA), CodeOf(ps->TeamB),
            VenueName(Field(ps, GENERICMATCH_INFO_VENUE_SHIFT, GENERICMATCH_INFO_VENUE_MASK)), szLength,
            ResultText(ps, iWinner, bScores).c_str());
}

void PrintTable(FILE* p, const char* pszTitle, const GENERICSTANDING* psRows, int iRows)
{
    fprintf(p, "table: %s\n", pszTitle);
    for (int i = 0; i < iRows; ++i) {
        const GENERICSTANDING& s = psRows[i];
        // Rows without a team are left out but still counted, so the number printed is the row's
        // place in the table and may skip.
        if (s.Team == static_cast<uint32_t>(kTeamNone))
            continue;
        fprintf(p,
                "  %2d %-3s  P %2u W %2u L %2u T %u D %2u  Pts %3u  bat %2u bowl %2u rate %u  1st inns +%u -%u  "
                "runs %u/%u v %u/%u\n",
                i + 1, CodeOf(static_cast<int>(s.Team)), s.Played, s.Won, s.Lost, s.Tied, s.Drawn, s.Points,
                s.BattingBonus, s.BowlingBonus, s.RateBonus, s.FirstInningsLeads, s.FirstInningsBehind, s.RunsFor,
                s.OversFor, s.RunsAgainst, s.OversAgainst);
    }
}

void PrintTables(FILE* p, const S_Part& sPart)
{
    CRICKETTOURNAMENT* ps = sPart.psRecord;
    const std::string sPrefix = sPart.pszLabel[0] != '\0' ? std::string(sPart.pszLabel) + " " : "";
    switch (ps->eType) {
    case TT_WORLD_CHAMPIONSHIP:
        PrintTable(p, "group A", ps->WorldCup.GroupStandings[0], kWorldCupGroupTeams);
        PrintTable(p, "group B", ps->WorldCup.GroupStandings[1], kWorldCupGroupTeams);
        PrintTable(p, "super six", ps->WorldCup.SuperSixStandings, kWorldCupSuperSixTeams);
        break;
    case TT_WORLD_SERIES:
        PrintTable(p, "league", ps->WorldSeries.Standings, kWorldSeriesTeams);
        break;
    case TT_SHARJAH:
        PrintTable(p, "league", ps->Sharjah.Standings, kSharjahTeams);
        break;
    case TT_TEST_SERIES: {
        int iWinsA = 0, iWinsB = 0;
        // Answers kTeamNone when neither side is ahead; that must be caught before CodeOf is
        // called. The series keeps no standings, so the victories stand in for a table.
        const int iWinner = TestMatchGetSeriesVictories(ps, &iWinsA, &iWinsB);
        fprintf(p, "series: %s %d, %s %d, %s\n", CodeOf(static_cast<int>(ps->TestSeries.TeamA)), iWinsA,
                CodeOf(static_cast<int>(ps->TestSeries.TeamB)), iWinsB,
                iWinner == kTeamNone ? "level" : (std::string(CodeOf(iWinner)) + " won").c_str());
        break;
    }
    case TT_COUNTY_CHAMPIONSHIP:
    case TT_NATIONAL_LEAGUE:
        // The national league is read through the championship's member too, which holds only
        // while both parts keep Standings at the same place and with the same shape. The two state
        // competitions below depend on the same thing.
        PrintTable(p, (sPrefix + "division 1").c_str(), ps->CountyChampionship.Standings[0], kCountyDivisionTeams);
        PrintTable(p, (sPrefix + "division 2").c_str(), ps->CountyChampionship.Standings[1], kCountyDivisionTeams);
        break;
    case TT_STATE_SHIELD:
    case TT_STATE_ONE_DAY_CUP:
        PrintTable(p, (sPrefix + "states").c_str(), ps->StateShield.Standings, kStateTeams);
        break;
    case TT_ODI_TOUR:
        // The row counts here and in the next case must match those TourTable gives for the same
        // types.
        PrintTable(p, "pakistan series", ps->OdiTour.StandingsOne, 10);
        PrintTable(p, "sharjah series", ps->OdiTour.StandingsTwo, 10);
        PrintTable(p, "south africa series", ps->OdiTour.StandingsThree, 10);
        break;
    case TT_SUB_CONTINENT_TOUR:
        PrintTable(p, "pakistan series", ps->SubContinentTour.StandingsOne, 8);
        PrintTable(p, "india series", ps->SubContinentTour.StandingsTwo, 8);
        break;
    default: {
        // TourTable is asked for the table with an empty fixture, which will do because the tours
        // that look at the fixture's address have their own cases above. A type without a tour
        // table, such as the knockout, prints nothing.
        const GENERICMATCH sAny = {};
        const uint32_t uStage = ps->SubType;
        // Several tours show their table in the second stage alone, so the stage is set for the
        // length of the call and put back below. Without this a tour that stopped in another stage
        // would print no table.
        ps->SubType = TST_SECONDROUND;
        int iRows = 0;
        if (const GENERICSTANDING* psRows = TourTable(ps, &sAny, &iRows))
            PrintTable(p, "tour", psRows, iRows);
        ps->SubType = uStage;
        break;
    }
    }
}

// The match set-up and the block a type's set-up reads.
TOURNAMENTPARAM PrepareParameter(const S_CompetitionOptions& o, uint32_t* puBlock)
{
    // Some types read a block of words and others a plain number. The block is the caller's and
    // needs nine words: the knockout uses eight for its sides and the last for the host region.
    switch (o.iType) {
    case TT_INTERNATIONAL_KNOCKOUT:
        memcpy(puBlock, kKnockoutSeeds, sizeof(kKnockoutSeeds));
        puBlock[8] = static_cast<uint32_t>(o.iParameter);
        return TournamentParameterOf(puBlock);
    case TT_WORLD_SERIES:
        // Places past the chosen number of nations hold all ones: a parameter of 2 gives
        // Australia, England and three empty places.
        for (int i = 0; i < 5; ++i)
            puBlock[i] = i < o.iParameter ? kSeriesNations[i] : static_cast<uint32_t>(-1);
        return TournamentParameterOf(puBlock);
    case TT_SHARJAH:
        memcpy(puBlock, kSharjahNations, sizeof(kSharjahNations));
        puBlock[4] = static_cast<uint32_t>(o.iParameter);
        return TournamentParameterOf(puBlock);
    case TT_TEST_SERIES:
        // The sides of the set-up screen: the host against Australia (or England).
        MatchSetupSetTournament(TT_TEST_SERIES, TST_NONE, static_cast<int>(o.iMode));
        MatchSetupSetTestSeriesMatchCount(5);
        MatchSetupSetTeam(0, o.iParameter);
        // Keeps a side from meeting itself: Australia as host plays England, and any other host
        // plays Australia.
        MatchSetupSetTeam(1, o.iParameter == TEAM_AUSTRALIA ? TEAM_ENGLAND : TEAM_AUSTRALIA);
        return o.iParameter;
    default:
        return o.iParameter;
    }
}

}  // namespace

// The place in the list is the answer, so the order must stay that of the result rules and of the
// names PlayOneCompetition prints. The match is exact, capitals included, and an unknown name
// gives -1.
int StatsParseCompetitionResult(const char* pszName)
{
    const char* apszNames[3] = {"b", "random", "quick"};
    for (int i = 0; i < 3; ++i)
        if (strcmp(pszName, apszNames[i]) == 0)
            return i;
    return -1;
}

// Returns NULL when the options can be played, otherwise the reason they cannot. It also writes
// the defaults into the options, so it has to come before StatsRunCompetition, which uses the
// values as they are.
const char* StatsCheckCompetition(S_CompetitionOptions* o)
{
    if (o->iType < 0 || o->iType > static_cast<int>(TT_NEW_ZEALAND_ZIMBABWE_TOUR))
        return "unknown competition type";
    if (!HasEngine(o->iType))
        return "the competition type has no fixtures to play";
    if (o->iMode < static_cast<int>(TM_DEFAULT) || o->iMode > static_cast<int>(TM_NEW_SEASON))
        return "unknown mode";
    const S_TypeRule sRule = RuleOf(o->iType, o->iMode);
    if (o->iParameter == kCompetitionDefault)
        o->iParameter = sRule.iDefault;
    // A type without a parameter has 0 for both bounds, so this one test also refuses anything but
    // 0 for it.
    if (o->iParameter < sRule.iLow || o->iParameter > sRule.iHigh)
        return sRule.eKind == PARAM_NONE ? "the competition type takes no parameter" : "parameter out of range";
    if (o->iOvers == kCompetitionDefault)
        o->iOvers = o->iType == TT_TEST_SERIES ? -1 : kDefaultOvers;
    // -1 passes as no limit. Otherwise 1 to 100 is accepted, and 0 is refused.
    if (o->iOvers != -1 && (o->iOvers < 1 || o->iOvers > 100))
        return "overs out of range";
    if (o->eResult < COMPETITION_RESULT_B || o->eResult > COMPETITION_RESULT_QUICK)
        return "unknown result rule";
    return nullptr;
}

namespace {

// Sets up one competition (or season) in the record and plays it to its end: 0 when it ended,
// 1 when it did not, -1 when the quick simulation could not run.
int PlayOneCompetition(const S_CompetitionOptions& o, uint32_t eMode, CRICKETTOURNAMENT* psRecord, FILE* p)
{
    uint32_t auBlock[9] = {};
    const TOURNAMENTPARAM iParameter = PrepareParameter(o, auBlock);
    InitTournament(static_cast<uint32_t>(o.iType), eMode, psRecord, iParameter, o.iOvers);
    const char* apszResults[3] = {"b", "random", "quick"};
    // The mode asked for, and the one the set-up wrote where it differs.
    std::string sMode = TournamentGetModeName(eMode);
    if (psRecord->eMode != eMode)
        sMode += std::string(" -> ") + TournamentGetModeName(psRecord->eMode);
    fprintf(p, "competition: %s (type %d), %s, parameter %d, overs %d, result %s, seed %u\n",
            TournamentGetName(static_cast<uint32_t>(o.iType)), o.iType, sMode.c_str(), o.iParameter, o.iOvers,
            apszResults[o.eResult], o.uSeed);

    // Built after the set-up because the parts depend on the type it writes. The opening stages
    // are noted here, so the loop reports only changes that come later.
    std::vector<S_Part> asParts = PartsOf(psRecord);
    for (S_Part& s : asParts) {
        s.uStage = s.psRecord->SubType;
        fprintf(p, "%sstage %s\n", s.pszLabel[0] != '\0' ? (std::string(s.pszLabel) + " ").c_str() : "",
                TournamentGetStageName(s.uStage));
    }
    int k = 0;
    bool bEnded = false, bLastNull = false;
    while (k < kMaxFixtures) {
        // Asking for the next fixture can itself move a competition to a new stage, so the stages
        // are compared straight after the call, before the fixture is played. Stage lines thus
        // come ahead of the new stage's first match.
        GENERICMATCH* ps = TournamentNextUnplayedGame(psRecord);
        bool bMoved = false;
        for (S_Part& s : asParts) {
            if (s.psRecord->SubType == s.uStage)
                continue;
            fprintf(p, "%sstage %s -> %s\n", s.pszLabel[0] != '\0' ? (std::string(s.pszLabel) + " ").c_str() : "",
                    TournamentGetStageName(s.uStage), TournamentGetStageName(s.psRecord->SubType));
            s.uStage = s.psRecord->SubType;
            bMoved = true;
        }
        if (ps == nullptr) {
            // A stage that closes may answer none once; its next call gives the new stage's first.
            if (!bMoved || bLastNull) {
                // No fixture and no change of stage means the end. No fixture with a change is
                // asked about once more; a second such answer in a row stops the loop as not
                // ended, which keeps it from turning for ever without k rising.
                bEnded = !bMoved;
                break;
            }
            bLastNull = true;
            continue;
        }
        bLastNull = false;
        ++k;
        const S_Part& sPart = PartOf(asParts, ps);
        const int iWinner = PlayFixture(o, ps, k);
        if (iWinner > 1000) {
            fprintf(stderr, "the generated player database cannot be loaded\n");
            return -1;
        }
        // Scripted and simulated matches both leave their totals in this record, so the lines
        // below serve every result rule.
        const CRICKETMATCH* m = MatchGetRecord();
        // The result is stored after PlayFixture, whose winner must be worked out while the
        // fixture is still unplayed. The winner is kept in a signed byte, so team ids and outcome
        // codes have to fit in one.
        ps->Winner = static_cast<int8_t>(iWinner);
        ps->Info |= GENERICMATCH_INFO_PLAYED;
        ps->HomeRuns = m->m_auAggregate[0];
        ps->AwayWickets = m->m_auAggregate[1];
        ps->AwayRuns = m->m_auAggregate[2];
        ps->HomeWickets = m->m_auAggregate[3];
        // Done before the next fixture is asked for, so the tables are up to date and sorted by
        // then.
        RecordResult(sPart.psRecord, ps);
        // Scores are printed for the quick simulation alone; under the other rules they are the
        // same fixed figures every time.
        PrintFixture(p, k, sPart, ps, iWinner, o.eResult == COMPETITION_RESULT_QUICK);
        // Progress goes to stderr and rewrites one line, so the report in p stays the same with or
        // without it.
        if (o.bProgress && k % 10 == 0) {
            fprintf(stderr, "\r%s: %d fixtures   ", TournamentGetName(static_cast<uint32_t>(o.iType)), k);
            fflush(stderr);
        }
    }
    if (o.bProgress)
        fprintf(stderr, "\n");
    if (bEnded)
        fprintf(p, "end of competition after %d fixtures\n", k);
    else
        fprintf(p, "the competition did not end after %d fixtures\n", k);
    // The tables are printed even when the competition did not end, to show how far it came.
    for (const S_Part& s : asParts)
        PrintTables(p, s);
    return bEnded ? 0 : 1;
}

// The competitions whose next season is built from the finished one.
bool HasNewSeason(int iType)
{
    // For other types the new season mode is passed straight to a single run, with no season
    // played before it.
    return iType == TT_ENGLISH_COUNTY_SEASON || iType == TT_COUNTY_CHAMPIONSHIP || iType == TT_NATIONAL_LEAGUE;
}

}  // namespace

int StatsRunCompetition(const S_CompetitionOptions& o, FILE* p)
{
    // The front end's own record is used, so a run overwrites any competition held there. It also
    // carries the finished season over to the next one.
    CRICKETTOURNAMENT* psRecord = &FeGetRoot()->msTournament;
    // The quick simulation plays the generated database's sides; the other rules need only
    // team lists that know their teams.
    if (!SimLoadDemoDatabase()) {
        if (o.eResult == COMPETITION_RESULT_QUICK) {
            fprintf(stderr, "the generated player database cannot be loaded\n");
            return 1;
        }
        TeamListResetAll();
    }
    // Seeded once for the whole run: with random results a following season goes on with the
    // sequence and does not repeat the first season's winners.
    RpRandomSeedMT(o.uSeed);
    TournamentSetDefaultGroup(0);
    int iStatus = 0;
    // A new season follows a season of the real schedule played to its end.
    if (o.iMode == TM_NEW_SEASON && HasNewSeason(o.iType)) {
        // The first season is played in the default mode with the same options, and its record is
        // left in place for the second set-up. If it does not end, the new season is not started.
        iStatus = PlayOneCompetition(o, TM_DEFAULT, psRecord, p);
        if (iStatus == 0)
            fprintf(p, "next season\n");
    }
    if (iStatus == 0)
        iStatus = PlayOneCompetition(o, static_cast<uint32_t>(o.iMode), psRecord, p);
    fflush(p);
    // A competition that did not end and a simulation that could not run both come out as 1.
    return iStatus == 0 ? 0 : 1;
}
