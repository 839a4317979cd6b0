// The real-schedule set-ups of the domestic competitions: the county championship, the
// national league, the county knockout cup and the English county season that holds them;
// the state first-class competition, the state one-day cup and the Australian state season.
// Every ground is a county's or a state's home ground.
#include <cstring>

#include "lib/system/log/log.h"
#include "lib/tournament/progress_local.h"
#include "lib/tournament/setup_local.h"

using namespace tournament_progress;
using namespace tournament_setup;

namespace {

// ---------------------------------------------------------------------------------------
// County championship: two divisions of nine, 72 four-day fixtures each.
// ---------------------------------------------------------------------------------------

constexpr const char* kChampionshipDivisions[kCountyDivisions][kCountyDivisionTeams] = {
    {"SUS", "MDX", "KNT", "SUR", "LEI", "LAN", "NOT", "WAR", "ESX"},
    {"YOR", "HAM", "GLA", "GLO", "SOM", "WOR", "NOR", "DUR", "DBY"},
};
// Each date heads the fixtures up to the next semicolon, and the second-named side is at home: MDX
// v ESX on 18 April goes to the home ground of ESX. Each pair of the division meets twice, once at
// each home, so nine teams give 9 x 8 = 72 fixtures. An edit has to keep that total, because the
// caller passes kCountyDivisionFixtures as the limit.
constexpr const char kChampionshipDiv1[] =
    "18 Apr: MDX v ESX, WAR v NOT, LAN v SUR; 23 Apr: LEI v KNT, NOT v LAN, SUS v MDX, ESX v WAR; "
    "30 Apr: ESX v LEI, WAR v SUR, KNT v SUS; 9 May: LAN v MDX, SUR v NOT, SUS v WAR; "
    "14 May: MDX v KNT, ESX v LAN, LEI v SUR; 21 May: SUR v ESX, MDX v LEI, NOT v SUS, KNT v WAR; "
    "30 May: LAN v KNT, ESX v NOT, SUS v SUR; 4 Jun: SUS v KNT, LEI v LAN, ESX v MDX, NOT v WAR; "
    "27 Jun: KNT v ESX, NOT v LEI, SUR v MDX, WAR v SUS; 2 Jul: LAN v ESX, WAR v LEI, KNT v SUR; "
    "9 Jul: NOT v KNT, LEI v MDX, ESX v SUS, SUR v WAR; 15 Jul: KNT v LAN, SUS v LEI, WAR v MDX; "
    "23 Jul: LEI v ESX, WAR v LAN, MDX v SUR; 25 Jul: SUS v NOT; "
    "30 Jul: ESX v KNT, LAN v LEI, MDX v NOT, SUR v SUS; 13 Aug: KNT v MDX, NOT v SUR; "
    "14 Aug: LAN v SUS, LEI v WAR; 20 Aug: SUS v ESX, KNT v NOT; 21 Aug: MDX v LAN, SUR v LEI; "
    "26 Aug: SUR v LAN, LEI v NOT, MDX v WAR; 3 Sep: NOT v ESX, LAN v WAR; 4 Sep: SUR v KNT; 5 Sep: MDX v SUS; "
    "10 Sep: SUS v LAN, KNT v LEI, NOT v MDX; 11 Sep: WAR v ESX; "
    "17 Sep: WAR v KNT, LAN v NOT, ESX v SUR, LEI v SUS";
// The codes have to come from the second row of kChampionshipDivisions. WriteCalendar resolves
// them through TeamByCode with a NULL context, so it is not told which division a text belongs to.
constexpr const char kChampionshipDiv2[] =
    "18 Apr: GLA v DBY, SOM v GLO, HAM v WOR, NOR v YOR; 23 Apr: HAM v GLA, GLO v NOR, DUR v SOM; "
    "30 Apr: SOM v DBY, GLO v DUR, YOR v HAM, NOR v WOR; 9 May: GLO v GLA, DBY v YOR; "
    "14 May: WOR v DUR, HAM v GLO, YOR v NOR, GLA v SOM; 21 May: DBY v DUR, SOM v HAM, GLO v WOR, GLA v YOR; "
    "30 May: WOR v DBY, GLA v NOR, DUR v YOR; 4 Jun: DBY v GLA, NOR v GLO, DUR v HAM, WOR v SOM; "
    "27 Jun: WOR v GLA, GLO v HAM, DBY v NOR, YOR v SOM; 2 Jul: YOR v DBY, HAM v NOR, GLO v SOM, DUR v WOR; "
    "9 Jul: GLO v DBY, NOR v DUR, SOM v GLA; 15 Jul: YOR v DUR, GLA v HAM, DBY v WOR; "
    "23 Jul: WOR v GLO, SOM v NOR, HAM v YOR; 24 Jul: DUR v DBY; 30 Jul: SOM v DUR, YOR v GLO; "
    "31 Jul: GLA v WOR, NOR v HAM; 13 Aug: DUR v GLA, DBY v HAM, WOR v YOR; 14 Aug: NOR v SOM; "
    "19 Aug: GLA v GLO; 20 Aug: NOR v DBY, HAM v DUR, SOM v WOR; 25 Aug: YOR v GLA; 26 Aug: HAM v SOM; "
    "3 Sep: DBY v GLO, WOR v HAM, DUR v NOR, SOM v YOR; 10 Sep: NOR v GLA, DUR v GLO, DBY v SOM; "
    "12 Sep: YOR v WOR; 17 Sep: HAM v DBY, GLA v DUR, WOR v NOR, GLO v YOR";

// ---------------------------------------------------------------------------------------
// National league: two divisions of nine, 72 one-day fixtures each.
// ---------------------------------------------------------------------------------------

constexpr const char* kLeagueDivisions[kCountyDivisions][kCountyDivisionTeams] = {
    {"YOR", "WOR", "KNT", "SUR", "LEI", "GLO", "WAR", "GLA", "ESX"},
    {"SUS", "HAM", "NOR", "LAN", "MDX", "SOM", "NOT", "DUR", "DBY"},
};
// No fixture here names a length or a ground. The length comes from the fixture defaults in force
// when the text is written, the ground from the second-named side.
constexpr const char kLeagueDiv1[] =
    "27 Apr: SUR v ESX, WOR v GLO, LEI v KNT, YOR v WAR; 4 May: GLA v LEI, WAR v SUR; "
    "5 May: KNT v GLA, LEI v GLO, SUR v WOR, ESX v YOR; 10 May: KNT v ESX; "
    "18 May: GLO v GLA, YOR v LEI, KNT v SUR, ESX v WAR; 25 May: SUR v GLO, KNT v WOR, GLA v YOR; "
    "1 Jun: GLO v LEI; 8 Jun: WOR v GLA, WAR v GLO, YOR v KNT, ESX v SUR; "
    "15 Jun: WAR v ESX, GLO v KNT, LEI v WOR; 22 Jun: GLA v WAR, LEI v YOR; "
    "6 Jul: GLA v KNT, YOR v SUR, WAR v WOR; 13 Jul: WOR v LEI, SUR v WAR, ESX v GLA; 17 Jul: GLO v ESX; "
    "27 Jul: LEI v ESX, GLA v GLO, WOR v SUR, KNT v YOR; 29 Jul: GLA v WOR; "
    "3 Aug: YOR v GLO, ESX v KNT, WAR v LEI; 5 Aug: GLA v ESX, GLO v SUR; 6 Aug: WAR v YOR; "
    "10 Aug: WAR v GLA, ESX v LEI; 11 Aug: WOR v KNT; 13 Aug: LEI v WAR; 17 Aug: GLA v SUR, WOR v YOR; "
    "20 Aug: SUR v LEI; 24 Aug: YOR v GLA, KNT v WAR, GLO v WOR; 27 Aug: KNT v GLO; 28 Aug: WOR v ESX; "
    "31 Aug: GLO v WAR, SUR v YOR; 2 Sep: LEI v GLA; 3 Sep: SUR v KNT; 7 Sep: YOR v WOR, ESX v GLO; "
    "9 Sep: WOR v WAR; 10 Sep: YOR v ESX; 14 Sep: SUR v GLA, KNT v LEI; "
    "21 Sep: WAR v KNT, LEI v SUR, ESX v WOR, GLO v YOR";
// With nine teams a round holds at most four fixtures and leaves a side idle: on 21 September that
// side is NOT.
constexpr const char kLeagueDiv2[] =
    "27 Apr: NOR v LAN, DBY v MDX, DUR v SOM; 4 May: SOM v DBY, SUS v HAM, NOT v NOR; "
    "5 May: LAN v DUR, MDX v HAM, DBY v NOT, NOR v SUS; 18 May: HAM v LAN, DBY v NOR, NOT v SOM; "
    "25 May: DBY v DUR, SOM v HAM, NOR v MDX, NOT v SUS; 8 Jun: DUR v HAM, NOT v LAN, SUS v MDX, NOR v SOM; "
    "15 Jun: LAN v DBY, SUS v NOR, DUR v NOT; 22 Jun: DUR v LAN, MDX v NOT; "
    "6 Jul: LAN v MDX, HAM v NOR, SUS v SOM; 13 Jul: NOR v DUR, SOM v MDX, NOT v HAM, DBY v SUS; "
    "21 Jul: HAM v NOT, DUR v SUS; 23 Jul: NOT v DBY; 27 Jul: MDX v NOR; 28 Jul: SOM v LAN; 30 Jul: NOR v HAM; "
    "3 Aug: MDX v DBY, SOM v DUR, LAN v NOT; 4 Aug: DBY v LAN; 5 Aug: NOT v DUR, MDX v SOM, HAM v SUS; "
    "10 Aug: SUS v DBY, DUR v MDX, HAM v SOM; 12 Aug: SOM v NOR; 13 Aug: LAN v SUS; "
    "17 Aug: DBY v HAM, NOT v MDX; 19 Aug: MDX v LAN; 24 Aug: NOR v DBY, HAM v DUR, SUS v NOT; "
    "26 Aug: SUS v DUR; 31 Aug: DUR v DBY, NOR v NOT; 1 Sep: LAN v SOM; 3 Sep: MDX v SUS; "
    "7 Sep: LAN v HAM, DUR v NOR, SOM v NOT; 14 Sep: SUS v LAN, HAM v MDX, DBY v SOM; "
    "21 Sep: HAM v DBY, MDX v DUR, LAN v NOR, SOM v SUS";

// ---------------------------------------------------------------------------------------
// County knockout cup: played at the visiting side's ground. The first round's last tie is
// left to the winners of the preliminary round (both teams alike until then).
// ---------------------------------------------------------------------------------------

constexpr const char* kKnockoutTeams[kCountyKnockoutTeams] = {"LEI", "NOT", "DUR", "LAN", "SOM", "SUR",
                                                              "KNT", "GLO", "WOR", "YOR", "WAR", "ESX",
                                                              "GLA", "DBY", "NOR", "MDX", "HAM", "SUS"};
// Four of the 18 teams start here. The two winners join the fourteen teams that enter directly,
// which makes the sixteen sides of the eight first-round ties.
constexpr const char kKnockoutPreliminary[] = "7 May: NOR v MDX, HAM v SUS";
// The eighth tie must stay in the text although its teams are open: it fills the last of the eight
// entries, and its codes still have to resolve to a team.
constexpr const char kKnockoutFirstRound[] =
    "28 May: LEI v NOT, DUR v LAN, SOM v SUR, KNT v GLO, WOR v YOR, WAR v ESX, GLA v DBY, NOR v NOR";

// ---------------------------------------------------------------------------------------
// The state competitions: six states, 30 fixtures each over two calendar years (October to
// December in the first, January to March in the second).
// ---------------------------------------------------------------------------------------

constexpr const char* kSetupDomesticStates[kStateTeams] = {"QLD", "VIC", "TAS", "NSW", "WAU", "SAU"};
// The text gives day and month but no year; the default group set before it is written tells its
// fixtures from those of the second year. It holds 15 fixtures.
constexpr const char kShieldYear0[] =
    "2 Nov: VIC v QLD; 3 Nov: SAU v TAS; 4 Nov: WAU v NSW; 11 Nov: QLD v VIC; 12 Nov: NSW v TAS, WAU v SAU; "
    "18 Nov: NSW v SAU; 19 Nov: WAU v VIC; 20 Nov: TAS v QLD; 27 Nov: QLD v SAU; 7 Dec: TAS v WAU; "
    "12 Dec: NSW v VIC; 19 Dec: SAU v QLD, TAS v NSW; 20 Dec: VIC v WAU";
// Holds the other 15 fixtures, which follow the first year's in the same list, at indexes 15 to
// 29.
constexpr const char kShieldYear1[] =
    "9 Jan: VIC v NSW; 11 Jan: TAS v SAU, QLD v WAU; 21 Jan: QLD v TAS; 23 Jan: SAU v VIC, NSW v WAU; "
    "1 Feb: NSW v QLD, VIC v SAU; 4 Feb: WAU v TAS; 15 Feb: WAU v QLD; 16 Feb: TAS v VIC; 17 Feb: SAU v NSW; "
    "4 Mar: QLD v NSW, VIC v TAS, SAU v WAU";
// Holds 14 fixtures, one fewer than the shield's first year, so the place where the second year
// starts has to come from the count written and not from a fixed half.
constexpr const char kOneDayCupYear0[] =
    "24 Oct: SAU v WAU; 25 Oct: TAS v QLD; 26 Oct: VIC v NSW; 31 Oct: VIC v QLD; 1 Nov: SAU v TAS; "
    "2 Nov: WAU v NSW; 9 Nov: WAU v SAU; 16 Nov: QLD v VIC; 23 Nov: NSW v SAU; 29 Nov: NSW v TAS; "
    "5 Dec: TAS v WAU; 7 Dec: NSW v VIC; 17 Dec: SAU v QLD; 18 Dec: VIC v WAU";
// Holds 16 fixtures, which with the 14 of the first year make up the 30 of the league.
constexpr const char kOneDayCupYear1[] =
    "4 Jan: VIC v TAS; 9 Jan: TAS v SAU, QLD v WAU; 17 Jan: QLD v NSW; 18 Jan: SAU v VIC; 21 Jan: NSW v WAU; "
    "26 Jan: QLD v TAS; 30 Jan: VIC v SAU, NSW v QLD; 1 Feb: WAU v TAS; 13 Feb: WAU v QLD; 14 Feb: TAS v VIC; "
    "15 Feb: SAU v NSW; 21 Feb: WAU v VIC; 22 Feb: TAS v NSW, QLD v SAU";

// The two divisions' teams, tables and fixtures, each division's list in its own date order.
void CountyLeagueWrite(CRICKETTOURNAMENT* psRecord, const char* const (&apszDivisions)[kCountyDivisions][kCountyDivisionTeams],
                       const char* const (&apszCalendars)[kCountyDivisions], const char* pszWho)
{
    // The national league is written through this part as well, so a change to its layout affects
    // both county leagues.
    S_CountyLeaguePart& sPart = psRecord->CountyChampionship;
    for (int d = 0; d < kCountyDivisions; ++d) {
        // The row order of the division table sets the order of both the standings rows and the
        // Teams list.
        SetTeamsByCode(apszDivisions[d], kCountyDivisionTeams, sPart.Standings[d], sPart.Teams[d], pszWho);
        // The result is not used: a text that cannot be read is logged by WriteCalendar and leaves
        // its list as it was, while the other division is still written.
        WriteCalendar(apszCalendars[d], sPart.Fixtures[d], kCountyDivisionFixtures, VENUE_HOME_OF_B, TeamByCode, NULL,
                      pszWho);
    }
}

// The league of a state competition: year 0, then year 1 from the first January fixture.
void StateLeagueWrite(CRICKETTOURNAMENT* psRecord, const char* pszYear0, const char* pszYear1, const char* pszWho)
{
    // Both state competitions use this part, the one-day cup included; only the head and the
    // fixture defaults tell them apart.
    S_StateLeaguePart& sPart = psRecord->StateShield;
    SetTeamsByCode(kSetupDomesticStates, kStateTeams, sPart.Standings, sPart.Teams, pszWho);
    // The group is a default that fixtures take as they are written, so it has to be set before
    // each year's text. Setting 0 here also undoes the 1 that an earlier state competition of the
    // same season left behind.
    TournamentSetDefaultGroup(0);
    // The count written is where the second year begins: 15 for the shield, 14 for the one-day
    // cup.
    const int n = WriteCalendar(pszYear0, sPart.League, kStateLeagueFixtures, VENUE_HOME_OF_B, TeamByCode, NULL, pszWho);
    TournamentSetDefaultGroup(1);
    // A first year that could not be read gives -1, which would put the second year before the
    // start of the list, so nothing more is written then. Otherwise the limit is the room left,
    // such as 30 - 14 = 16 for the one-day cup.
    if (n >= 0)
        WriteCalendar(pszYear1, &sPart.League[n], kStateLeagueFixtures - n, VENUE_HOME_OF_B, TeamByCode, NULL, pszWho);
}

}  // namespace

// Changes the shared format and overs defaults and does not restore them, so a competition set up
// afterwards inherits both unless it sets its own.
void CountyChampionshipDefault(CRICKETTOURNAMENT* psRecord)
{
    SetHead(psRecord, TT_COUNTY_CHAMPIONSHIP, TST_NONE, TM_DEFAULT);
    // Format 4 is the four-day length. It and the overs must be in place before CountyLeagueWrite,
    // which writes the fixtures with the current defaults.
    TournamentSetDefaultFormat(4);
    TournamentSetDefaultOvers(-1);
    CountyLeagueWrite(psRecord, kChampionshipDivisions, {kChampionshipDiv1, kChampionshipDiv2}, "CountyChampionshipDefault");
}

// Sets neither format nor overs, so it relies on the caller's defaults still being untouched. Run
// after CountyChampionshipDefault it would write its fixtures with the four-day format and overs
// of -1.
void NationalLeagueDefault(CRICKETTOURNAMENT* psRecord)
{
    // One-day fixtures of the overs InitTournament was given.
    SetHead(psRecord, TT_NATIONAL_LEAGUE, TST_NONE, TM_DEFAULT);
    CountyLeagueWrite(psRecord, kLeagueDivisions, {kLeagueDiv1, kLeagueDiv2}, "NationalLeagueDefault");
}

void CountyKnockoutDefault(CRICKETTOURNAMENT* psRecord)
{
    constexpr const char* kWho = "CountyKnockoutDefault";
    // Must come before SetHead, since it clears the head as well. The size covers the head and the
    // knockout part only, because a season calls this for one competition among several.
    memset(psRecord, 0, kTournamentHeadBytes + sizeof(S_CountyKnockoutPart));
    SetHead(psRecord, TT_COUNTY_KNOCKOUT, TST_PRELIMINARY, TM_DEFAULT);
    // Only the format is set; the overs are those the caller left, which the season adjusts
    // beforehand.
    TournamentSetDefaultFormat(1);
    S_CountyKnockoutPart& sCup = psRecord->CountyKnockout;
    // NULL stands for the standings, as a knockout keeps no table; only the Teams list is filled.
    SetTeamsByCode(kKnockoutTeams, kCountyKnockoutTeams, NULL, sCup.Teams, kWho);
    WriteCalendar(kKnockoutPreliminary, sCup.Preliminary, 2, VENUE_HOME_OF_A, TeamByCode, NULL, kWho);
    // The open eighth tie gets the home ground of NOR by the same rule, as a stopgap along with
    // its teams.
    WriteCalendar(kKnockoutFirstRound, sCup.FirstRound, 8, VENUE_HOME_OF_A, TeamByCode, NULL, kWho);
}

void EnglishCountySeasonDefault(CRICKETTOURNAMENT* psRecord, int iParameter)
{
    S_EnglishSeasonPart& sSeason = psRecord->EnglishSeason;
    // The league has to come first, as it alone of the three takes both format and overs as they
    // were given.
    NationalLeagueDefault(TournamentSubRecord(&sSeason.League));
    // The knockout cup is never played over 45 overs.
    if (TournamentGetDefaultOvers() == 45)
        TournamentSetDefaultOvers(50);
    // Overs of 45 reach the cup as 50, while any other value, say 40, passes unchanged. The league
    // has already been written with the original number.
    CountyKnockoutDefault(TournamentSubRecord(&sSeason.Knockout));
    // Comes last because it sets the overs to -1, which the two one-day competitions must not
    // inherit.
    CountyChampionshipDefault(TournamentSubRecord(&sSeason.Championship));
}

void StateShieldDefault(CRICKETTOURNAMENT* psRecord)
{
    SetHead(psRecord, TT_STATE_SHIELD, TST_FIRSTROUND, TM_DEFAULT);
    // Replaces the one-day format that the cup leaves behind when both are set up for a season.
    TournamentSetDefaultFormat(4);
    TournamentSetDefaultOvers(-1);
    StateLeagueWrite(psRecord, kShieldYear0, kShieldYear1, "StateShieldDefault");
}

// Leaves the overs alone, so its fixtures get those in force at the call.
void StateOneDayCupDefault(CRICKETTOURNAMENT* psRecord)
{
    SetHead(psRecord, TT_STATE_ONE_DAY_CUP, TST_FIRSTROUND, TM_DEFAULT);
    TournamentSetDefaultFormat(1);
    StateLeagueWrite(psRecord, kOneDayCupYear0, kOneDayCupYear1, "StateOneDayCupDefault");
}

void AustralianStateSeasonDefault(CRICKETTOURNAMENT* psRecord)
{
    S_AustralianSeasonPart& sSeason = psRecord->AustralianSeason;
    // The cup goes before the shield: in the other order it would inherit the shield's overs of
    // -1.
    StateOneDayCupDefault(TournamentSubRecord(&sSeason.OneDayCup));
    StateShieldDefault(TournamentSubRecord(&sSeason.Shield));
}
