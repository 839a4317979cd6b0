// Fixtures and stage progression: the next fixture of each type of competition, and the
// closing of a stage when its fixtures are all played (the table sorted, the next stage
// seeded from the table or the winners, its fixtures written, the stage moved on).
//
// The foreign tours are in tours.cpp; what both use is in progress_local.h.
#include <algorithm>
#include <cstring>

#include "engine/plugin/random/random.h"
#include "lib/match/database/database.h"
#include "lib/match/venue/venue.h"
#include "lib/system/log/log.h"
#include "lib/tournament/progress_local.h"
#include "lib/tournament/tournament.h"

// =======================================================================================
// Shared steps
// =======================================================================================

namespace tournament_progress {

// Info packs several fields into one word: this flag, the month, the day and the group. Testing
// the flag alone leaves the others untouched.
bool FixtureIsPlayed(const GENERICMATCH* psMatch) { return (psMatch->Info & GENERICMATCH_INFO_PLAYED) != 0; }

// Shifts the month down to bit 0 and masks off its neighbours. Months count from 0 for January,
// but the field is wide enough for 12 to 31 as well, and nothing here refuses those;
// TournamentGetMonthNames does its own range check.
int FixtureMonth(const GENERICMATCH* psMatch)
{
    return static_cast<int>((psMatch->Info >> GENERICMATCH_INFO_MONTH_SHIFT) & GENERICMATCH_INFO_MONTH_MASK);
}
int FixtureDay(const GENERICMATCH* psMatch)
{
    return static_cast<int>((psMatch->Info >> GENERICMATCH_INFO_DAY_SHIFT) & GENERICMATCH_INFO_DAY_MASK);
}
// The group serves two purposes. The seasons and cups use it as the fixture's year, so 0 comes
// before 1 whatever the months say, and it is copied into the defaults when a later stage is
// written.
int FixtureGroup(const GENERICMATCH* psMatch)
{
    return static_cast<int>((psMatch->Info >> GENERICMATCH_INFO_GROUP_SHIFT) & GENERICMATCH_INFO_GROUP_MASK);
}

// The scan follows array order and looks at no dates, so a list must be stored in playing order
// for the answer to be the next match. The result points into the caller's list, not at a copy. An
// empty list, or one fully played, gives NULL.
GENERICMATCH* FirstUnplayed(GENERICMATCH* psList, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        if (!FixtureIsPlayed(&psList[i]))
            return &psList[i];
    return NULL;
}

// Same scan as FirstUnplayed, but the playing order comes from a table of indexes. With an order
// starting 10, 0, 5, fixture 10 is answered until it is played, then fixture 0, then fixture 5.
// Each index must be below the length of psList, since none is checked here.
GENERICMATCH* FirstUnplayedInOrder(GENERICMATCH* psList, const uint8_t* pucOrder, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        if (!FixtureIsPlayed(&psList[pucOrder[i]]))
            return &psList[pucOrder[i]];
    return NULL;
}

// Used for a stage of a single match, the final. NULL then means that the competition has nothing
// left to play.
GENERICMATCH* UnplayedOrNull(GENERICMATCH* psMatch) { return FixtureIsPlayed(psMatch) ? NULL : psMatch; }

// NULL stands for a list with nothing left, so the other side wins by default, and two NULLs give
// NULL. Calls can therefore be nested to compare three lists. The group is not consulted, so
// fixtures of different years are ordered by month and day alone.
GENERICMATCH* EarlierByDate(GENERICMATCH* psA, GENERICMATCH* psB)
{
    if (psA == NULL)
        return psB;
    if (psB == NULL)
        return psA;
    if (FixtureMonth(psA) != FixtureMonth(psB))
        return FixtureMonth(psA) < FixtureMonth(psB) ? psA : psB;
    // B wins only when it is strictly earlier. On the same day A is returned, which makes the
    // argument order a priority: callers pass first the list that should go ahead on a tie.
    return FixtureDay(psB) < FixtureDay(psA) ? psB : psA;
}

// GenericMatchInit takes no format, overs or group, so these go through defaults shared by every
// writer of fixtures. They must be set before the fixtures are written. A caller that passes
// bGroup sets the group back to 0 afterwards, or it would carry over into the next fixtures
// written.
void DefaultsFrom(const GENERICMATCH* psMatch, bool bGroup)
{
    TournamentSetDefaultFormat(psMatch->Format);
    TournamentSetDefaultOvers(psMatch->Overs);
    if (bGroup)
        TournamentSetDefaultGroup(FixtureGroup(psMatch));
}

// Gives one of the two sides of the match in every case, so the next round never lacks a team. The
// random choice is not stored in the match, and a second call could pick the other side. Callers
// therefore move SubType on as they seed, so that a round is seeded once.
int SeedWinner(const GENERICMATCH* psMatch, const char* pszFunction)
{
    const int32_t iWinner = GetWinnerOfMatch(psMatch);
    // A winner that is neither TeamA nor TeamB is refused as well as a negative one; otherwise a
    // team that did not play the match could go through.
    if (iWinner >= 0 && (iWinner == psMatch->TeamA || iWinner == psMatch->TeamB))
        return iWinner;
    // A tie that no rule settled (or a damaged result): the next stage still needs a side.
    const int iDrawn = (RpRandomMT() & 1) ? psMatch->TeamB : psMatch->TeamA;
    LogPrintf("(%s) : No winner (%d) between %d and %d : drew %d to go through\n", pszFunction,
              static_cast<int>(iWinner), psMatch->TeamA, psMatch->TeamB, iDrawn);
    return iDrawn;
}

// Reads the team at a place in the table, counting from 0 for the leader. The row is taken as it
// stands, so where places matter the table has to be sorted before this is called.
int SeedRow(const GENERICSTANDING* psRows, int iRow, const char* pszFunction)
{
    const uint32_t uTeam = psRows[iRow].Team;
    // The value is held unsigned, so this one comparison also catches anything that would be
    // negative as an int. The caller gets kTeamNone and goes on to write the fixture with it; the
    // log line is the trace of that.
    if (uTeam >= static_cast<uint32_t>(kTeamCount)) {
        LogPrintf("(%s) : Standings row %d holds no team (%u)\n", pszFunction, iRow, uTeam);
        return kTeamNone;
    }
    return static_cast<int>(uTeam);
}

}  // namespace tournament_progress

using namespace tournament_progress;

namespace {

// The county knockout draws its grounds among the English ones (ids strictly between).
constexpr int kEnglishGroundsLow = 12, kEnglishGroundsHigh = 31;

// ---------------------------------------------------------------------------------------
// International knockout
// ---------------------------------------------------------------------------------------

struct KNOCKOUTHOSTS {
    // Entry i is the ground and date of the semi-final between the winners of quarter-finals 2i
    // and 2i + 1.
    FIXTUREPLACE asSemiFinal[2];
    FIXTUREPLACE sFinal;
};

// By HostRegion; 0 and 5 (and any other region) are the West Indies.
const KNOCKOUTHOSTS kKnockoutHosts[8] = {
    {{{kBridgetown, 10, kJune}, {kKingston, 11, kJune}}, {kPortOfSpain, 15, kJune}},
    {{{kAuckland, 10, kJune}, {kSydney, 11, kJune}}, {kMelbourne, 15, kJune}},
    {{{kManchester, 10, kJune}, {kBirmingham, 11, kJune}}, {kLords, 15, kJune}},
    {{{kLahore, 10, kJune}, {kMumbai, 11, kJune}}, {kKolkata, 15, kJune}},
    {{{kPortElizabeth, 10, kJune}, {kCenturion, 11, kJune}}, {kJohannesburg, 15, kJune}},
    {{{kBridgetown, 10, kJune}, {kKingston, 11, kJune}}, {kPortOfSpain, 15, kJune}},
    {{{kDhaka, 15, kAugust}, {kDhaka, 16, kAugust}}, {kDhaka, 17, kAugust}},
    {{{kDhaka, 7, kMay}, {kDhaka, 8, kMay}}, {kDhaka, 10, kMay}},
};

// The region comes from the record and is checked before it is used as an index: region 8 is past
// the eight entries and gets entry 0.
const KNOCKOUTHOSTS& KnockoutHosts(uint32_t uRegion)
{
    return uRegion < sizeof(kKnockoutHosts) / sizeof(kKnockoutHosts[0]) ? kKnockoutHosts[uRegion] : kKnockoutHosts[0];
}

// Regions 6 and 7 play the knockout in the fixture year of the quarter-finals.
void KnockoutWrite(const S_IntlKnockoutPart& sPart, GENERICMATCH* psSlot, const FIXTUREPLACE& sPlace, int iTeamA, int iTeamB)
{
    const bool bOwnYear = sPart.HostRegion == 6 || sPart.HostRegion == 7;
    // The group of the first quarter-final has to be in the defaults before GenericMatchInit runs,
    // and is taken out again after it. For the other regions the default group is left as the
    // caller had it.
    if (bOwnYear)
        TournamentSetDefaultGroup(FixtureGroup(&sPart.QuarterFinals[0]));
    GenericMatchInit(sPlace.iVenue, sPlace.iDay, psSlot, iTeamA, iTeamB, sPlace.iMonth);
    if (bOwnYear)
        TournamentSetDefaultGroup(0);
}

// ---------------------------------------------------------------------------------------
// World championship
// ---------------------------------------------------------------------------------------

// Super-six fixture k: row of group A (0..2) against row of group B (0..2), on a day of March.
struct SUPERSIXPAIRING {
    int iRowA, iRowB, iDay;
};
// Nine fixtures are the three rows of group A against the three of group B, each pair once; teams
// of the same group do not meet again. The days never go backwards (7, 7, 8, 10 and so on to 15),
// which is what lets FirstUnplayed take the array order as the playing order.
const SUPERSIXPAIRING kSuperSix[kWorldCupSuperSixFixtures] = {
    {0, 0, 7}, {1, 1, 7}, {2, 2, 8}, {1, 0, 10}, {0, 2, 11}, {2, 1, 12}, {1, 2, 14}, {2, 0, 15}, {0, 1, 15},
};

struct WORLDCUPHOSTS {
    // Runs parallel to kSuperSix: ground k belongs to pairing k, so reordering one table means
    // reordering the other.
    int aiSuperSix[kWorldCupSuperSixFixtures];
    int aiSemiFinal[2];
    int iFinal;
};
// By HostRegion; 0, 4 and any other region are southern Africa.
const WORLDCUPHOSTS kWorldCupSouthernAfrica = {
    {kCenturion, kCapeTown, kHarare, kJohannesburg, kPortElizabeth, kHarare, kCenturion, kEastLondon, kJohannesburg},
    {kPortElizabeth, kCenturion},
    kJohannesburg};
const WORLDCUPHOSTS kWorldCupHosts[6] = {
    kWorldCupSouthernAfrica,
    {{kMelbourne, kSydney, kAuckland, kChristchurch, kNorthWellington, kBrisbane, kAdelaide, kSydney, kMelbourne},
     {kAuckland, kSydney},
     kMelbourne},
    {{kTheOval, kNottingham, kLeeds, kManchester, kLords, kBirmingham, kTheOval, kNottingham, kLeeds},
     {kManchester, kBirmingham},
     kLords},
    {{kKarachi, kBangalore, kColombo, kMumbai, kFaisalabad, kNewDelhi, kChennai, kKolkata, kKandy},
     {kLahore, kMumbai},
     kKolkata},
    kWorldCupSouthernAfrica,
    {{kBridgetown, kKingston, kPortOfSpain, kGeorgetown, kSaintJohns, kBridgetown, kKingston, kPortOfSpain, kGeorgetown},
     {kKingston, kBridgetown},
     kPortOfSpain},
};

// The fallback is needed because the table has six entries: region 6 or 7, valid for the knockout,
// would read past its end here.
const WORLDCUPHOSTS& WorldCupHosts(uint32_t uRegion)
{
    return uRegion < sizeof(kWorldCupHosts) / sizeof(kWorldCupHosts[0]) ? kWorldCupHosts[uRegion]
                                                                           : kWorldCupSouthernAfrica;
}

// The super six: the first three of each group, their points carried, their results not.
void WorldCupBuildSuperSix(CRICKETTOURNAMENT* psRecord)
{
    S_WorldCupPart& sCup = psRecord->WorldCup;
    // Both groups are sorted first, because the qualifiers are simply the top three rows of each
    // table.
    for (int g = 0; g < kWorldCupGroups; ++g)
        TournamentSortStandings(psRecord, sCup.GroupStandings[g], kWorldCupGroupTeams);
    for (int k = 0; k < kWorldCupSuperSixTeams; ++k) {
        GENERICSTANDING& sRow = sCup.SuperSixStandings[k];
        // Rows 0 to 2 take the top of the first group and rows 3 to 5 the top of the second. For k
        // = 4, k / 3 is 1 and k % 3 is 1: the second team of the second group.
        sRow = sCup.GroupStandings[k / 3][k % 3];
        sRow.Won = sRow.Lost = sRow.Tied = 0;
        sRow.Played = 0;
    }
    // The first group match is the pattern for the overs and the year of the later stages.
    const GENERICMATCH& sFirst = sCup.GroupFixtures[0][0];
    TournamentSetDefaultFormat(1);
    TournamentSetDefaultOvers(sFirst.Overs);
    TournamentSetDefaultGroup(FixtureGroup(&sFirst));
    const WORLDCUPHOSTS& sHosts = WorldCupHosts(sCup.HostRegion);
    for (int k = 0; k < kWorldCupSuperSixFixtures; ++k) {
        const SUPERSIXPAIRING& p = kSuperSix[k];
        // Row B is counted within its own group, hence the 3 added to reach the second half of the
        // table. Fixture 3 is {1, 0, 10}: table row 1 against row 3, the runner-up of the first
        // group against the leader of the second, on 10 March at ground 3 of the host's list.
        GenericMatchInit(sHosts.aiSuperSix[k], p.iDay, &sCup.SuperSixFixtures[k],
                         SeedRow(sCup.SuperSixStandings, p.iRowA, "WorldCupNextUnplayedGame"),
                         SeedRow(sCup.SuperSixStandings, 3 + p.iRowB, "WorldCupNextUnplayedGame"), kMarch);
    }
    // The default group is shared, and other writers, such as KnockoutWrite for most regions, do
    // not set it themselves.
    TournamentSetDefaultGroup(0);
}

// ---------------------------------------------------------------------------------------
// The next fixture of each type
// ---------------------------------------------------------------------------------------

constexpr uint8_t kTestChampionshipOrder[kTestChampionshipFixtures] = {
    10, 0, 5, 11, 6, 1, 3, 2, 4, 12, 7, 8, 13, 9, 14, 15,
    18, 16, 21, 17, 19, 20, 22, 23, 26, 24, 25, 27, 28, 29, 32, 30,
    31, 33, 37, 35, 40, 34, 38, 36, 41, 39, 42, 43, 44, 45, 46, 47,
    48, 49, 50, 51, 52, 53, 54, 57, 60, 55, 58, 61, 56, 59, 62, 66,
    63, 67, 64, 68, 65, 69, 70, 71, 74, 77, 80, 72, 75, 78, 73, 76,
    79, 81, 84, 82, 87, 85, 83, 86, 88, 89, 95, 90, 98, 92, 93, 96,
    91, 99, 94, 97, 100, 101, 104, 102, 105, 103, 106, 107, 108, 109, 110, 111,
    112, 113, 116, 114, 121, 117, 115, 122, 119, 124, 118, 120, 123, 125, 128, 126,
    132, 129, 127, 135, 130, 133, 136, 131, 134, 137, 138, 142, 139, 143, 140, 141,
    144, 150, 145, 147, 151, 148, 146, 152, 149, 153, 156, 154, 159, 157, 155, 160,
    158, 162, 161, 163, 164, 166, 165, 167, 168, 169, 170, 171, 172, 173, 174, 175,
    176, 179, 177, 180, 178, 181, 184, 182, 185, 183, 186, 187, 189, 188, 190, 191,
    192, 193, 194, 197, 195, 198, 196, 199, 200, 205, 202, 201, 206, 203, 208, 204,
    207, 209, 210, 211, 212, 213, 214, 215, 217, 219, 216, 218, 220, 222, 221, 223,
    224, 225, 226, 227, 228, 229, 234, 230, 237, 232, 235, 231, 238, 233, 236, 239,
    240, 242, 241, 243, 244,
};

// Counts how often each value from 0 to n - 1 occurs and wants exactly one of each. With n entries
// that leaves no room for a repeated or out-of-range index.
constexpr bool IsPermutation(const uint8_t* puc, int n)
{
    for (int v = 0; v < n; ++v) {
        int iSeen = 0;
        for (int i = 0; i < n; ++i)
            iSeen += puc[i] == v;
        if (iSeen != 1)
            return false;
    }
    return true;
}
// A repeated index would push another fixture out of the order, and that fixture would never be
// offered for play. Checked at compile time, so an edit to the table that breaks this does not
// build.
static_assert(IsPermutation(kTestChampionshipOrder, kTestChampionshipFixtures));

// The state first-class competition and the one-day cup: a league of six, then a final at
// the leader's ground. The first-class final lasts five days without an overs limit; the
// cup's is a one-day match as long as the league's, in the season's second year.
GENERICMATCH* StateLeagueNextUnplayedGame(CRICKETTOURNAMENT* psRecord, S_StateLeaguePart& sLeague, bool bCup,
                                          const char* pszWho)
{
    // The closing of the league and the offer of the final happen in one call. Once SubType is
    // TST_FINALS the league branch is not entered again, so the table is not sorted again and the
    // final is not rewritten.
    switch (psRecord->SubType) {
    case TST_FIRSTROUND: {
        if (GENERICMATCH* psNext = FirstUnplayed(sLeague.League, kStateLeagueFixtures))
            return psNext;
        // The first-class final sets format 5 and -1 for no overs limit; the cup instead sets
        // format 1 and copies the overs of its first league match further down. Either way the
        // defaults must be in place before GenericMatchInit.
        if (!bCup)
            TournamentSetDefaultFormat(5);
        psRecord->SubType = TST_FINALS;
        if (!bCup)
            TournamentSetDefaultOvers(-1);
        TournamentSortStandings(psRecord, sLeague.Standings, kStateTeams);
        if (bCup) {
            TournamentSetDefaultGroup(1);
            TournamentSetDefaultFormat(1);
            TournamentSetDefaultOvers(sLeague.League[0].Overs);
        }
        // Valid only after the sort above: row 0 is the leader, whose home ground is used and who
        // is written as the second team, with row 1 as the first.
        const int iLeader = SeedRow(sLeague.Standings, 0, pszWho);
        GenericMatchInit(StadiumGetHomeOfTeam(iLeader), bCup ? 29 : 12, &sLeague.Final,
                         SeedRow(sLeague.Standings, 1, pszWho), iLeader, bCup ? kFebruary : kMarch);
        // The first-class branch did not touch the group, so only the cup has one to put back.
        if (bCup)
            TournamentSetDefaultGroup(0);
        [[fallthrough]];
    }
    case TST_FINALS:
        return UnplayedOrNull(&sLeague.Final);
    default:
        return NULL;
    }
}

GENERICMATCH* IntlSeasonNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    // The international season has no competition engine: it answers as the shared stub does.
    return NULL;
}

}  // namespace

// Puts one look at the group ahead of the date order. With A in group 0 on 9 August and B in group
// 1 on 1 May, A is returned although its month is later. Equal groups are settled by
// EarlierByDate, where A also wins a tie.
GENERICMATCH* GenericMatchEarlier(GENERICMATCH* psA, GENERICMATCH* psB)
{
    if (psA == NULL)
        return psB;
    if (psB == NULL)
        return psA;
    // A lower group gives a; a higher one does not give b by itself.
    if (FixtureGroup(psA) < FixtureGroup(psB))
        return psA;
    return EarlierByDate(psA, psB);
}

// Asking for the next match is also what moves the competition on. When a round has no unplayed
// match left, SubType is advanced, the winners are seeded into the next round, and control falls
// through to offer its first match in the same call. NULL comes back once the final is played, or
// for a stage this competition does not have.
GENERICMATCH* IntlKnockoutNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    S_IntlKnockoutPart& sPart = psRecord->IntlKnockout;
    const KNOCKOUTHOSTS& sHosts = KnockoutHosts(sPart.HostRegion);
    constexpr const char* kWho = "IntlKnockoutNextUnplayedGame";
    switch (psRecord->SubType) {
    case TST_FIRSTROUND:
        if (GENERICMATCH* psNext = FirstUnplayed(sPart.QuarterFinals, 4))
            return psNext;
        psRecord->SubType = TST_SEMIFINALS;
        DefaultsFrom(&sPart.QuarterFinals[0], false);
        // Neighbouring quarter-finals feed one semi-final: for i = 1, the winners of matches 2 and
        // 3 meet in semi-final 1.
        for (int i = 0; i < 2; ++i)
            KnockoutWrite(sPart, &sPart.SemiFinals[i], sHosts.asSemiFinal[i],
                          SeedWinner(&sPart.QuarterFinals[2 * i], kWho), SeedWinner(&sPart.QuarterFinals[2 * i + 1], kWho));
        [[fallthrough]];
    case TST_SEMIFINALS:
        if (GENERICMATCH* psNext = FirstUnplayed(sPart.SemiFinals, 2))
            return psNext;
        psRecord->SubType = TST_FINALS;
        // Set again although the semi-finals used the same values: those matches were played in
        // between, and the shared defaults may have been changed by other fixtures. The pattern is
        // still a quarter-final.
        DefaultsFrom(&sPart.QuarterFinals[0], false);
        KnockoutWrite(sPart, &sPart.Final, sHosts.sFinal, SeedWinner(&sPart.SemiFinals[0], kWho),
                      SeedWinner(&sPart.SemiFinals[1], kWho));
        [[fallthrough]];
    case TST_FINALS:
        return UnplayedOrNull(&sPart.Final);
    default:
        return NULL;
    }
}

// Unlike the knockout, a call that closes a stage returns NULL rather than the first match of the
// next one. NULL is therefore not the end of the cup by itself: SubType has moved on, and the next
// call gives a fixture.
GENERICMATCH* WorldCupNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    S_WorldCupPart& sCup = psRecord->WorldCup;
    const GENERICMATCH& sFirst = sCup.GroupFixtures[0][0];
    constexpr const char* kWho = "WorldCupNextUnplayedGame";
    switch (psRecord->SubType) {
    case TST_FIRSTROUND: {
        // The groups are played side by side, so the next match is the earlier of their two
        // candidates; on a shared day group 0 goes first. The stage closes when both lists are
        // exhausted.
        GENERICMATCH* psNext = EarlierByDate(FirstUnplayed(sCup.GroupFixtures[0], kWorldCupGroupFixtures),
                                             FirstUnplayed(sCup.GroupFixtures[1], kWorldCupGroupFixtures));
        if (psNext != NULL)
            return psNext;
        // The super six is written by the next call.
        psRecord->SubType = TST_SECONDROUND;
        return NULL;
    }
    case TST_SECONDROUND: {
        // Until its first match is played the super six follows the group tables.
        if (!FixtureIsPlayed(&sCup.SuperSixFixtures[0]))
            WorldCupBuildSuperSix(psRecord);
        // The build above must stop once match 0 is played, because it copies the group rows over
        // the super-six table and would wipe out the points won there. Match 0 is a sufficient
        // test since this scan offers it before the others.
        if (GENERICMATCH* psNext = FirstUnplayed(sCup.SuperSixFixtures, kWorldCupSuperSixFixtures))
            return psNext;
        const WORLDCUPHOSTS& sHosts = WorldCupHosts(sCup.HostRegion);
        TournamentSetDefaultGroup(FixtureGroup(&sFirst));
        psRecord->SubType = TST_SEMIFINALS;
        TournamentSetDefaultFormat(1);
        TournamentSetDefaultOvers(sFirst.Overs);
        // The super-six table as the results left it: no sort.
        GenericMatchInit(sHosts.aiSemiFinal[0], 18, &sCup.SemiFinals[0], SeedRow(sCup.SuperSixStandings, 0, kWho),
                         SeedRow(sCup.SuperSixStandings, 3, kWho), kMarch);
        // The semi-finals pair row 0 with row 3 and row 1 with row 2, so the four rows are used
        // once each. Semi-final 0 is on 18 March and this one on 20 March, in array order.
        GenericMatchInit(sHosts.aiSemiFinal[1], 20, &sCup.SemiFinals[1], SeedRow(sCup.SuperSixStandings, 1, kWho),
                         SeedRow(sCup.SuperSixStandings, 2, kWho), kMarch);
        TournamentSetDefaultGroup(0);
        return NULL;
    }
    case TST_SEMIFINALS: {
        if (GENERICMATCH* psNext = FirstUnplayed(sCup.SemiFinals, 2))
            return psNext;
        // Each stage sets the group, format and overs anew from the first group match, since these
        // defaults do not belong to the cup and are not kept between calls.
        TournamentSetDefaultGroup(FixtureGroup(&sFirst));
        psRecord->SubType = TST_FINALS;
        TournamentSetDefaultFormat(1);
        TournamentSetDefaultOvers(sFirst.Overs);
        GenericMatchInit(WorldCupHosts(sCup.HostRegion).iFinal, 23, &sCup.Final, SeedWinner(&sCup.SemiFinals[0], kWho),
                         SeedWinner(&sCup.SemiFinals[1], kWho), kMarch);
        TournamentSetDefaultGroup(0);
        return NULL;
    }
    case TST_FINALS:
        return UnplayedOrNull(&sCup.Final);
    default:
        return NULL;
    }
}

// League matches are offered in array order. When none is left the table is sorted and all three
// finals are written at once; that call returns NULL, and the following one offers the first
// final.
GENERICMATCH* WorldSeriesNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    S_WorldSeriesPart& sSeries = psRecord->WorldSeries;
    constexpr const char* kWho = "WorldSeriesNextUnplayedGame";
    switch (psRecord->SubType) {
    case TST_FIRSTROUND: {
        // A fixture whose two teams are equal is a place-holder that was never drawn.
        for (GENERICMATCH& s : sSeries.League)
            if (!FixtureIsPlayed(&s) && s.TeamA != s.TeamB)
                return &s;
        psRecord->SubType = TST_FINALS;
        TournamentSortStandings(psRecord, sSeries.Standings, kWorldSeriesTeams);
        DefaultsFrom(&sSeries.League[0], true);
        const FIXTUREPLACE kFinals[kWorldSeriesFinals] = {
            {kMelbourne, 22, kJanuary}, {kSydney, 25, kJanuary}, {kAdelaide, 27, kJanuary}};
        // The two teams are read once, after the sort, so all three finals are between the same
        // pair, the leader being the first team in each.
        const int iTeamA = SeedRow(sSeries.Standings, 0, kWho), iTeamB = SeedRow(sSeries.Standings, 1, kWho);
        for (int i = 0; i < kWorldSeriesFinals; ++i)
            GenericMatchInit(kFinals[i].iVenue, kFinals[i].iDay, &sSeries.Finals[i], iTeamA, iTeamB, kFinals[i].iMonth);
        TournamentSetDefaultGroup(0);
        return NULL;
    }
    case TST_FINALS:
        return FirstUnplayed(sSeries.Finals, kWorldSeriesFinals);
    default:
        return NULL;
    }
}

GENERICMATCH* TestSeriesNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    S_TestSeriesPart& sSeries = psRecord->TestSeries;
    // Keeps the scan within the fixtures a series can hold when the stored count is too large. A
    // count of 0 passes and gives NULL, as nothing is scanned.
    if (sSeries.MatchCount > kTestSeriesMaxMatches) {
        LogPrintf("(TestSeriesNextUnplayedGame) : Invalid match count %d\n", sSeries.MatchCount);
        return NULL;
    }
    return FirstUnplayed(sSeries.Fixtures, sSeries.MatchCount);
}

GENERICMATCH* SharjahNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    S_SharjahPart& sSeries = psRecord->Sharjah;
    constexpr const char* kWho = "SharjahNextUnplayedGame";
    switch (psRecord->SubType) {
    case TST_FIRSTROUND: {
        if (GENERICMATCH* psNext = FirstUnplayed(sSeries.League, kSharjahLeagueFixtures))
            return psNext;
        // The sort has to come before the final is written, because SeedRow takes rows 0 and 1 as
        // the finalists.
        TournamentSortStandings(psRecord, sSeries.Standings, kSharjahTeams);
        psRecord->SubType = TST_FINALS;
        const GENERICMATCH& sFirst = sSeries.League[0];
        DefaultsFrom(&sFirst, true);
        // The final has a fixed day, the 25th, but takes its month from the first league match, so
        // it follows the tournament to whatever month that was set in.
        GenericMatchInit(kSharjah, 25, &sSeries.Final, SeedRow(sSeries.Standings, 0, kWho),
                         SeedRow(sSeries.Standings, 1, kWho), FixtureMonth(&sFirst));
        TournamentSetDefaultGroup(0);
        return NULL;
    }
    case TST_FINALS:
        return UnplayedOrNull(&sSeries.Final);
    default:
        return NULL;
    }
}

// The fixtures are not stored in playing order, so kTestChampionshipOrder supplies it. There are
// no stages, and SubType is not looked at.
GENERICMATCH* TestChampionshipNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    return FirstUnplayedInOrder(psRecord->TestChampionship.Fixtures, kTestChampionshipOrder, kTestChampionshipFixtures);
}

GENERICMATCH* CountyChampionshipNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    // A reference to the stored array, not a copy: the caller receives a pointer into the record
    // and can mark that very fixture as played.
    GENERICMATCH(&aFixtures)[kCountyDivisions][kCountyDivisionFixtures] = psRecord->CountyChampionship.Fixtures;
    // Division 0 is passed first and so goes ahead when both divisions have a match on the same
    // day.
    return GenericMatchEarlier(FirstUnplayed(aFixtures[0], kCountyDivisionFixtures),
                               FirstUnplayed(aFixtures[1], kCountyDivisionFixtures));
}

// Alternates between the divisions instead of comparing dates: fixture 0 of division 0, fixture 0
// of division 1, then fixture 1 of each. Both lists must be laid out so that equal indexes fall at
// about the same time.
GENERICMATCH* NationalLeagueNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    GENERICMATCH(&aFixtures)[kCountyDivisions][kCountyDivisionFixtures] = psRecord->NationalLeague.Fixtures;
    for (int i = 0; i < kCountyDivisionFixtures; ++i)
        for (int d = 0; d < kCountyDivisions; ++d)
            if (!FixtureIsPlayed(&aFixtures[d][i]))
                return &aFixtures[d][i];
    return NULL;
}

GENERICMATCH* CountyKnockoutNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    S_CountyKnockoutPart& sCup = psRecord->CountyKnockout;
    constexpr const char* kWho = "CountyKnockoutNextUnplayedGame";
    // Every round takes the preliminary round's length, and a ground drawn among the English ones.
    auto NextRound = [&](E_TournamentSubType eStage) {
        // Moving the stage on here, before any fixture is written, means a round is drawn once. A
        // second pass could choose other grounds, and other teams where a match had no winner.
        psRecord->SubType = eStage;
        DefaultsFrom(&sCup.Preliminary[0], false);
    };
    auto Write = [&](GENERICMATCH* psSlot, const GENERICMATCH* psA, const GENERICMATCH* psB, int iDay, int iMonth) {
        GenericMatchInit(StadiumPickRandom(kEnglishGroundsLow, kEnglishGroundsHigh), iDay, psSlot, SeedWinner(psA, kWho),
                         SeedWinner(psB, kWho), iMonth);
    };
    switch (psRecord->SubType) {
    case TST_PRELIMINARY:
        if (GENERICMATCH* psNext = FirstUnplayed(sCup.Preliminary, 2))
            return psNext;
        NextRound(TST_FIRSTROUND);
        // The two preliminary winners meet in the last of the eight first-round places; the other
        // seven are not written here. The scan that follows starts again from place 0, so this
        // match is offered after those seven.
        Write(&sCup.FirstRound[7], &sCup.Preliminary[0], &sCup.Preliminary[1], 28, kMay);
        [[fallthrough]];
    case TST_FIRSTROUND:
        if (GENERICMATCH* psNext = FirstUnplayed(sCup.FirstRound, 8))
            return psNext;
        NextRound(TST_SECONDROUND);
        // Match i takes the winners of first-round matches 2i and 2i + 1, so i = 3 uses matches 6
        // and 7, the latter being the one filled from the preliminary round.
        for (int i = 0; i < 4; ++i)
            Write(&sCup.QuarterFinals[i], &sCup.FirstRound[2 * i], &sCup.FirstRound[2 * i + 1], 11, kJune);
        [[fallthrough]];
    case TST_SECONDROUND:
        if (GENERICMATCH* psNext = FirstUnplayed(sCup.QuarterFinals, 4))
            return psNext;
        NextRound(TST_SEMIFINALS);
        Write(&sCup.SemiFinals[0], &sCup.QuarterFinals[0], &sCup.QuarterFinals[1], 9, kAugust);
        Write(&sCup.SemiFinals[1], &sCup.QuarterFinals[2], &sCup.QuarterFinals[3], 9, kAugust);
        [[fallthrough]];
    case TST_SEMIFINALS:
        if (GENERICMATCH* psNext = FirstUnplayed(sCup.SemiFinals, 2))
            return psNext;
        NextRound(TST_FINALS);
        // The final does not go through Write, because its ground is fixed and not drawn.
        GenericMatchInit(kLords, 30, &sCup.Final, SeedWinner(&sCup.SemiFinals[0], kWho),
                         SeedWinner(&sCup.SemiFinals[1], kWho), kAugust);
        [[fallthrough]];
    case TST_FINALS:
        return UnplayedOrNull(&sCup.Final);
    default:
        return NULL;
    }
}

GENERICMATCH* EnglishSeasonNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    S_EnglishSeasonPart& sSeason = psRecord->EnglishSeason;
    CRICKETTOURNAMENT* psLeague = TournamentSubRecord(&sSeason.League);
    CRICKETTOURNAMENT* psChampionship = TournamentSubRecord(&sSeason.Championship);
    CRICKETTOURNAMENT* psKnockout = TournamentSubRecord(&sSeason.Knockout);
    // All three competitions are asked on every call, though one fixture is returned. The knockout
    // may close a round and write the next while answering, even if a league match is then chosen.
    GENERICMATCH* psLeagueNext = NationalLeagueNextUnplayedGame(psLeague);
    GENERICMATCH* psChampionshipNext = CountyChampionshipNextUnplayedGame(psChampionship);
    GENERICMATCH* psKnockoutNext = CountyKnockoutNextUnplayedGame(psKnockout);
    memcpy(&sSeason.CurrentHead, psRecord, sizeof(sSeason.CurrentHead));

    // On one day the championship's fixture goes before the league's, and a knockout
    // fixture before both; the year is not compared.
    GENERICMATCH* psNext = EarlierByDate(psKnockoutNext, EarlierByDate(psChampionshipNext, psLeagueNext));
    // The competition is recognised by comparing pointers, as each candidate lies in its own
    // sub-record. The NULL test comes first: with nothing left, psNext would equal a NULL
    // candidate and name the wrong owner.
    const CRICKETTOURNAMENT* psOwner = psNext == NULL                ? psRecord
                                       : psNext == psKnockoutNext     ? psKnockout
                                       : psNext == psChampionshipNext ? psChampionship
                                                                      : psLeague;
    // CurrentHead ends up with the leading bytes of the record that owns the returned fixture, or
    // of the season itself when none is left. It is a copy and is refreshed on each call, so
    // changes made to it do not reach the sub-record.
    memcpy(&sSeason.CurrentHead, psOwner, sizeof(sSeason.CurrentHead));
    return psNext;
}

GENERICMATCH* StateShieldNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    return StateLeagueNextUnplayedGame(psRecord, psRecord->StateShield, false, "StateShieldNextUnplayedGame");
}

GENERICMATCH* StateOneDayCupNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    return StateLeagueNextUnplayedGame(psRecord, psRecord->StateOneDayCup, true, "StateOneDayCupNextUnplayedGame");
}

GENERICMATCH* AustralianSeasonNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    S_AustralianSeasonPart& sSeason = psRecord->AustralianSeason;
    CRICKETTOURNAMENT* psShield = TournamentSubRecord(&sSeason.Shield);
    CRICKETTOURNAMENT* psCup = TournamentSubRecord(&sSeason.OneDayCup);
    // Both are asked before either is chosen, so a league that has just finished has its final
    // written and can compete for the next date in this same call.
    GENERICMATCH* psShieldNext = StateShieldNextUnplayedGame(psShield);
    GENERICMATCH* psCupNext = StateOneDayCupNextUnplayedGame(psCup);
    memcpy(&sSeason.CurrentHead, psRecord, sizeof(sSeason.CurrentHead));

    GENERICMATCH* psNext = psShieldNext;
    if (psCupNext != NULL && psShieldNext != NULL) {
        // The group leads the key because the season runs over the new year. A cup match in
        // December of group 0 is {0, 11, 20} and a shield match in January of group 1 is {1, 0,
        // 5}: month alone would put January first, the group puts December first.
        const int aiCup[3] = {FixtureGroup(psCupNext), FixtureMonth(psCupNext), FixtureDay(psCupNext)};
        const int aiShield[3] = {FixtureGroup(psShieldNext), FixtureMonth(psShieldNext), FixtureDay(psShieldNext)};
        // Only a strictly earlier cup match replaces the shield's, so the shield goes first when
        // group, month and day are all equal.
        if (std::lexicographical_compare(aiCup, aiCup + 3, aiShield, aiShield + 3))
            psNext = psCupNext;
    } else if (psCupNext != NULL) {
        psNext = psCupNext;
    }
    const CRICKETTOURNAMENT* psOwner = psNext == NULL ? psRecord : psNext == psCupNext ? psCup : psShield;
    memcpy(&sSeason.CurrentHead, psOwner, sizeof(sSeason.CurrentHead));
    return psNext;
}

// Entry point for every type of competition. The call can change the record, closing a stage and
// writing fixtures, so it is not a mere query. NULL covers several cases: a bad pointer, a type
// without fixtures, a finished competition, or a stage that has just been closed.
GENERICMATCH* TournamentNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    if (psRecord == NULL) {
        LogPrintf("(TournamentNextUnplayedGame) : Invalid Pointer Passed\n");
        return NULL;
    }
    using NEXTGAMEFN = GENERICMATCH* (*)(CRICKETTOURNAMENT*);
    // By E_TournamentType; the exhibition and the challenges have no fixtures.
    static const NEXTGAMEFN kNextGame[] = {
        NULL,
        IntlSeasonNextUnplayedGame,
        IntlKnockoutNextUnplayedGame,
        WorldCupNextUnplayedGame,
        WorldSeriesNextUnplayedGame,
        TestSeriesNextUnplayedGame,
        SharjahNextUnplayedGame,
        TestChampionshipNextUnplayedGame,
        EnglishSeasonNextUnplayedGame,
        CountyChampionshipNextUnplayedGame,
        NationalLeagueNextUnplayedGame,
        CountyKnockoutNextUnplayedGame,
        AustralianSeasonNextUnplayedGame,
        StateShieldNextUnplayedGame,
        StateOneDayCupNextUnplayedGame,
        NULL,
        FTourAustraliaLongNextUnplayedGame,
        FTourAustraliaShortNextUnplayedGame_,
        FTourCaribbeanNextUnplayedGame,
        FTourEnglandLongNextUnplayedGame_,
        FTourEnglandShortNextUnplayedGame,
        FTourFullAshesAustraliaNextUnplayedGame_,
        FTourFullAshesEnglandNextUnplayedGame,
        FTourODITourNextUnplayedGame_,
        FTourSouthAfricaNextUnplayedGame_,
        FTourSubContinentNextUnplayedGame_,
        FTourNzlAndZimNextUnplayedGame,
    };
    // The table is indexed by type, so a new type needs its row at the matching place. This
    // catches a missing row but not two rows in the wrong order.
    static_assert(sizeof(kNextGame) / sizeof(kNextGame[0]) == TT_NEW_ZEALAND_ZIMBABWE_TOUR + 1);
    const uint32_t eType = psRecord->eType;
    // The length is tested before the entry is read, so an unknown type in a damaged record gives
    // NULL and does not index past the table. The second test covers the types that have no
    // function.
    if (eType >= sizeof(kNextGame) / sizeof(kNextGame[0]) || kNextGame[eType] == NULL)
        return NULL;
    return kNextGame[eType](psRecord);
}
