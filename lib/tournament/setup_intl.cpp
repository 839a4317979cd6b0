// The real-schedule set-ups of the international competitions: the world championship, the
// test series, the international knockout and the test championship calendar.
#include <cstring>

#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/match/venue/venue.h"
#include "lib/system/log/log.h"
#include "lib/tournament/progress_local.h"
#include "lib/tournament/setup_local.h"

using namespace tournament_calendar;
using namespace tournament_progress;
using namespace tournament_setup;

namespace {

// ---------------------------------------------------------------------------------------
// World championship
// ---------------------------------------------------------------------------------------

// The 42 group fixtures in playing order, between group places A1..A7 and B1..B7, at the
// grounds of the real schedule (a custom host region has grounds of its own).
constexpr const char kWorldCupCalendar[] =
    "9 Feb: B1 v B2 (Cape Town); 10 Feb: B3 v B4 (Centurion), A1 v A2 (Harare); "
    "11 Feb: A3 v A4 (Johannesburg), B5 v B6 (East London); "
    "12 Feb: B1 v B7 (Centurion), A5 v A6 (Johannesburg); 13 Feb: B2 v B4 (Port Elizabeth), A1 v A7 (Harare); "
    "14 Feb: B3 v B5 (Centurion); 15 Feb: B7 v B6 (Cape Town), A3 v A5 (Centurion); "
    "16 Feb: B1 v B4 (Johannesburg), A7 v A6 (East London), A4 v A2 (Harare); 18 Feb: B2 v B5 (Johannesburg); "
    "19 Feb: A7 v A2 (Port Elizabeth), B3 v B6 (Centurion), A1 v A5 (Harare); 20 Feb: A3 v A6 (Johannesburg); "
    "21 Feb: B4 v B7 (East London); 22 Feb: A4 v A7 (Cape Town), B1 v B5 (Harare); "
    "23 Feb: B2 v B6 (Centurion), A5 v A2 (Harare); 24 Feb: A1 v A3 (Port Elizabeth), B3 v B7 (East London); "
    "25 Feb: A4 v A6 (Centurion); 26 Feb: A7 v A5 (Port Elizabeth), B4 v B5 (Johannesburg); "
    "27 Feb: B1 v B6 (East London), A3 v A2 (Centurion); 28 Feb: B3 v B2 (Cape Town), A1 v A6 (Harare); "
    "1 Mar: B7 v B5 (Johannesburg), A4 v A5 (Centurion); 2 Mar: A3 v A7 (Port Elizabeth); "
    "3 Mar: B4 v B6 (Harare), B1 v B3 (Centurion), A2 v A6 (Cape Town); "
    "4 Mar: B2 v B7 (East London), A1 v A4 (Johannesburg)";
// The position is the group place the calendar refers to: A1 is ZIM, A3 is AUS, A7 is ENG.
// Reordering the row changes who plays whom on which day and at which ground.
constexpr const char* kWorldCupGroupA[kWorldCupGroupTeams] = {"ZIM", "NAM", "AUS", "PAK", "IND", "NED", "ENG"};
// B1 is SAF and B2 is WIN, so the opening fixture B1 v B2 on 9 February becomes SAF v WIN at Cape
// Town.
constexpr const char* kWorldCupGroupB[kWorldCupGroupTeams] = {"SAF", "WIN", "SRL", "NZL", "BAN", "CAN", "KEN"};

// ---------------------------------------------------------------------------------------
// International knockout
// ---------------------------------------------------------------------------------------

struct KNOCKOUTREGION {
    // The first quarter-final's date; the other three follow on the next days by plain addition,
    // with no step into the next month, so the first day must leave room for three more.
    int iFirstDay, iMonth;
    // Names are turned into venue numbers by CalendarVenue when the record is written, so they
    // have to be spelled as it knows them.
    const char* apszVenues[4];   // of the quarter-finals, in order
};
// By region code 1..7; 5 and any other code are the West Indies.
const KNOCKOUTREGION kKnockoutRegions[8] = {
    {1, kJune, {"Saint John's", "Bridgetown", "Georgetown", "Bridgetown"}},
    {1, kJune, {"North Wellington", "Auckland", "Adelaide", "Perth"}},
    {1, kJune, {"Nottingham", "The Oval", "Leeds", "Chester le Street"}},
    {1, kJune, {"Karachi", "Chennai", "Colombo", "Bangalore"}},
    {1, kJune, {"Harare", "Cape Town", "Centurion", "Harare"}},
    {1, kJune, {"Saint John's", "Bridgetown", "Georgetown", "Bridgetown"}},
    {11, kAugust, {"Dhaka", "Dhaka", "Dhaka", "Dhaka"}},
    {1, kMay, {"Dhaka", "Dhaka", "Dhaka", "Dhaka"}},
};
// The pairing counts back from this number: quarter-final i sets Teams[i] against Teams[8 - 1 -
// i].
constexpr int kKnockoutSeeds = 8;
constexpr int kTestSeriesDefaultMatches = 5;
// As an index this is the ninth word, right behind seeds 0 to 7, so a caller's block needs at
// least nine words.
constexpr int kKnockoutBlockRegion = 8;   // the block: eight seeds, then the region code

// ---------------------------------------------------------------------------------------
// Test championship: four years of series, each series its pairing and its tests.
// ---------------------------------------------------------------------------------------

constexpr const char kTestChampionshipYear0[] =
    "SAF v WIN: 20 Nov (Johannesburg), 28 Nov (Cape Town), 5 Dec (Centurion); "
    "IND v ZIM: 1 Dec (Bangalore), 7 Dec (New Delhi); "
    "NZL v PAK: 20 Nov (Auckland), 28 Nov (Wellington), 11 Dec (Christchurch); "
    "ZIM v WIN: 20 Dec (Harare), 28 Dec (Harare); "
    "AUS v ENG: 20 Nov (Brisbane), 28 Nov (Adelaide), 11 Dec (Perth), 26 Dec (Melbourne), 2 Jan (Sydney); "
    "NZL v SRL: 3 Jan (Dunedin), 9 Jan (Christchurch), 16 Jan (Auckland); "
    "SAF v IND: 8 Jan (Johannesburg), 17 Jan (Cape Town), 24 Jan (Centurion); "
    "BAN v PAK: 11 Jan (Dhaka), 26 Jan (Dhaka); SRL v SAF: 3 Feb (Kandy), 9 Feb (Galle), 16 Feb (Colombo); "
    "PAK v IND: 8 Feb (Karachi), 17 Feb (Peshawar), 24 Feb (Rawalpindi); "
    "IND v NZL: 6 Mar (Mumbai), 13 Mar (Kolkata), 22 Mar (Chennai); "
    "SRL v WIN: 13 Mar (Kandy), 25 Mar (Galle), 5 Apr (Colombo); ZIM v BAN: 4 Apr (Harare), 11 Apr (Harare); "
    "PAK v SRL: 3 Apr (Gujranwala), 9 Apr (Lahore), 16 Apr (Karachi); "
    "WIN v AUS: 4 Apr (Kingston), 11 Apr (Port of Spain), 18 Apr (Georgetown), 27 Apr (Bridgetown); "
    "ENG v SAF: 22 Jun (Birmingham), 4 Jul (Lord's), 11 Jul (Manchester), 18 Jul (Leeds), 27 Jul (Nottingham); "
    "ENG v WIN: 2 Aug (Birmingham), 8 Aug (Lord's), 15 Aug (Manchester), 22 Aug (Leeds); "
    "BAN v WIN: 1 Sep (Dhaka), 7 Sep (Dhaka); AUS v BAN: 19 Sep (Cairns), 26 Sep (Cairns); "
    "SRL v IND: 14 Sep (Kandy), 22 Sep (Colombo), 28 Sep (Galle); "
    "PAK v SAF: 14 Sep (Rawalpindi), 22 Sep (Gujranwala), 28 Sep (Lahore); "
    "NZL v SAF: 14 Nov (Christchurch), 21 Nov (Wellington), 29 Nov (Auckland); "
    "AUS v IND: 14 Nov (Brisbane), 21 Nov (Adelaide), 29 Nov (Perth), 6 Dec (Sydney); "
    "AUS v ZIM: 16 Dec (Hobart), 26 Dec (Melbourne)";
// Like the first year's text, this one runs series by series and not by date: it opens on 17
// February and then goes back to 8 February. The list written from it is therefore not sorted by
// day.
constexpr const char kTestChampionshipYear1[] =
    "BAN v SRL: 17 Feb (Dhaka), 24 Feb (Dhaka); "
    "NZL v AUS: 8 Feb (Auckland), 17 Feb (Wellington), 24 Feb (Dunedin); "
    "IND v ENG: 8 Feb (Mumbai), 17 Feb (Kolkata), 24 Feb (Chennai); "
    "PAK v ZIM: 16 Feb (Lahore), 26 Feb (Faisalabad); WIN v BAN: 5 Mar (Georgetown), 14 Mar (Bridgetown); "
    "AUS v SRL: 3 Mar (Brisbane), 9 Mar (Adelaide), 16 Mar (Sydney); "
    "NZL v IND: 8 Mar (Auckland), 17 Mar (Wellington), 24 Mar (Dunedin); "
    "SAF v ZIM: 1 Apr (Centurion), 10 Apr (East London); "
    "IND v SRL: 3 Apr (Mumbai), 9 Apr (Kolkata), 16 Apr (Chennai); "
    "WIN v NZL: 1 Apr (Auckland), 10 Apr (Wellington), 18 Apr (Dunedin); "
    "PAK v AUS: 1 Apr (Rawalpindi), 10 Apr (Peshawar), 18 Apr (Karachi); "
    "WIN v IND: 3 May (Georgetown), 9 May (Bridgetown), 16 May (Saint John's); "
    "ENG v SRL: 3 May (Lord's), 9 May (Birmingham), 16 May (Manchester); "
    "ENG v ZIM: 10 Jun (Chester le Street), 18 Jun (Nottingham); "
    "ENG v AUS: 5 Jul (Birmingham), 19 Jul (Lord's), 2 Aug (Manchester), 16 Aug (Leeds), 23 Aug (Nottingham); "
    "ZIM v SRL: 3 Nov (Harare), 9 Nov (Harare); IND v WIN: 1 Nov (Kolkata), 8 Nov (Mumbai), 15 Nov (Chennai); "
    "BAN v ENG: 14 Nov (Dhaka), 21 Nov (Dhaka); "
    "SAF v AUS: 7 Nov (Johannesburg), 14 Nov (Cape Town), 24 Nov (Centurion); "
    "NZL v ZIM: 14 Nov (Christchurch), 29 Nov (Auckland); BAN v ZIM: 1 Dec (Dhaka), 8 Dec (Dhaka); "
    "AUS v WIN: 1 Dec (Brisbane), 8 Dec (Perth), 15 Dec (Sydney), 26 Dec (Melbourne); "
    "PAK v ENG: 6 Dec (Karachi), 16 Dec (Rawalpindi), 26 Dec (Peshawar); "
    "SRL v NZL: 14 Dec (Colombo), 21 Dec (Kandy), 29 Dec (Galle)";
// The venue is the ground in brackets, whichever side is named first, so each test needs its own
// ground.
constexpr const char kTestChampionshipYear2[] =
    "ZIM v SAF: 2 Feb (Harare), 10 Feb (Harare); BAN v NZL: 13 Feb (Dhaka), 22 Feb (Dhaka); "
    "IND v PAK: 6 Feb (Mumbai), 13 Feb (Kolkata), 22 Feb (Chennai); "
    "ZIM v IND: 2 Mar (Harare), 10 Mar (Harare); "
    "SAF v SRL: 3 Mar (Port Elizabeth), 9 Mar (Centurion), 16 Mar (East London); "
    "WIN v ENG: 1 Mar (Kingston), 8 Mar (Port of Spain), 15 Mar (Georgetown), 26 Mar (Bridgetown); "
    "BAN v AUS: 5 Apr (Dhaka), 14 Apr (Dhaka); "
    "PAK v NZL: 1 Apr (Rawalpindi), 10 Apr (Peshawar), 18 Apr (Karachi); "
    "WIN v SAF: 8 Apr (Port of Spain), 17 Apr (Kingston), 24 Apr (Bridgetown); "
    "SRL v BAN: 20 Apr (Colombo), 26 Apr (Galle); ENG v BAN: 5 May (Chester le Street), 14 May (Manchester); "
    "WIN v PAK: 11 May (Kingston), 18 May (Bridgetown), 25 May (Saint John's); "
    "ENG v IND: 11 Jun (Lord's), 18 Jun (Nottingham), 25 Jun (Leeds), 1 Jul (The Oval); "
    "ENG v NZL: 8 Jul (Lord's), 19 Jul (Birmingham), 2 Aug (Manchester), 16 Aug (The Oval); "
    "BAN v SAF: 11 Oct (Dhaka), 18 Oct (Dhaka); "
    "IND v AUS: 11 Oct (Mumbai), 18 Oct (Kolkata), 25 Oct (Chennai); "
    "ZIM v NZL: 7 Nov (Harare), 14 Nov (Harare); "
    "SAF v ENG: 7 Nov (Johannesburg), 14 Nov (Cape Town), 24 Nov (Centurion); "
    "SAF v BAN: 1 Dec (Johannesburg), 8 Dec (Centurion); "
    "PAK v WIN: 1 Dec (Karachi), 8 Dec (Rawalpindi), 15 Dec (Lahore); "
    "NZL v BAN: 16 Dec (Christchurch), 26 Dec (Dunedin)";
// Holds 51 tests, fewer than the 72 of the first year; the years differ in length, so each one's
// place in the list depends on the counts before it.
constexpr const char kTestChampionshipYear3[] =
    "SAF v PAK: 4 Jan (Centurion), 12 Jan (Centurion), 20 Jan (East London); "
    "NZL v ENG: 6 Jan (Auckland), 13 Jan (Wellington), 22 Jan (Dunedin); "
    "ZIM v ENG: 2 Feb (Harare), 10 Feb (Harare); "
    "IND v SAF: 6 Feb (Mumbai), 13 Feb (Kolkata), 22 Feb (Chennai); "
    "AUS v NZL: 6 Feb (Perth), 13 Feb (Adelaide), 23 Feb (Hobart); "
    "SRL v ZIM: 17 Feb (Kandy), 23 Feb (Colombo); WIN v ZIM: 2 Mar (Port of Spain), 10 Mar (Georgetown); "
    "SRL v ENG: 15 Mar (Galle), 22 Mar (Kandy), 29 Mar (Colombo); ZIM v AUS: 2 Apr (Harare), 10 Apr (Harare); "
    "IND v BAN: 5 Apr (Bangalore), 14 Apr (New Delhi); "
    "WIN v SRL: 11 Apr (Port of Spain), 20 Apr (Georgetown), 26 Apr (Bridgetown); "
    "PAK v BAN: 20 Apr (Faisalabad), 26 Apr (Peshawar); "
    "ENG v PAK: 14 May (Chester le Street), 20 May (Lord's), 27 May (The Oval); "
    "SRL v AUS: 15 Aug (Kandy), 22 Aug (Galle), 29 Aug (Colombo); BAN v IND: 4 Nov (Dhaka), 12 Nov (Dhaka); "
    "ZIM v PAK: 12 Nov (Harare), 20 Nov (Hobart); "
    "AUS v PAK: 4 Nov (Brisbane), 12 Nov (Perth), 20 Nov (Hobart); "
    "SAF v NZL: 7 Nov (Johannesburg), 14 Nov (Cape Town), 24 Nov (Centurion); "
    "AUS v SAF: 8 Dec (Adelaide), 26 Dec (Melbourne); "
    "NZL v WIN: 8 Dec (Port of Spain), 16 Dec (Bridgetown), 26 Dec (Kingston)";
// The index is the default group given to that year's fixtures, so the order of the entries
// matters.
constexpr const char* kTestChampionshipYears[4] = {kTestChampionshipYear0, kTestChampionshipYear1,
                                                   kTestChampionshipYear2, kTestChampionshipYear3};

}  // namespace

void WorldCupDefault(CRICKETTOURNAMENT* psRecord)
{
    constexpr const char* kWho = "WorldCupDefault";
    SetHead(psRecord, TT_WORLD_CHAMPIONSHIP, TST_FIRSTROUND, TM_DEFAULT);
    S_WorldCupPart& sCup = psRecord->WorldCup;
    // Set to 0 together with the NULL venues below: the tournament is played at the grounds named
    // in the calendar.
    sCup.HostRegion = 0;
    // Both Teams lists must be filled before the group fixtures are written, because those look up
    // their teams there by place.
    SetTeamsByCode(kWorldCupGroupA, kWorldCupGroupTeams, sCup.GroupStandings[0], sCup.Teams[0], kWho);
    SetTeamsByCode(kWorldCupGroupB, kWorldCupGroupTeams, sCup.GroupStandings[1], sCup.Teams[1], kWho);
    // These start at zero because the callee uses them as write positions as well as totals.
    int aiWritten[kWorldCupGroups] = {0, 0};
    WorldCupWriteGroupFixtures(psRecord, NULL, aiWritten, kWho);
    // A complete calendar logs 21/21: seven teams meeting once give 7 x 6 / 2 = 21 fixtures in
    // each group.
    LogPrintf("(WorldCupDefault : Games : %d/%d\n", aiWritten[0], aiWritten[1]);
}

// Walks the calendar once and shares the fixtures out to the two group lists. The caller must have
// filled both Teams lists, must zero piWritten and, if it passes piVenues, must supply an entry
// for each fixture read.
int tournament_setup::WorldCupWriteGroupFixtures(CRICKETTOURNAMENT* psRecord, const int* piVenues, int* piWritten,
                                                 const char* pszWho)
{
    // Room for the whole calendar, 2 x 21 = 42 fixtures, which is also the limit given to
    // CalendarRead.
    S_CalendarFixture asFixtures[kWorldCupGroups * kWorldCupGroupFixtures];
    const int n = CalendarRead(kWorldCupCalendar, asFixtures, kWorldCupGroups * kWorldCupGroupFixtures, pszWho);
    S_WorldCupPart& sCup = psRecord->WorldCup;
    for (int k = 0; k < n; ++k) {
        const S_CalendarFixture& s = asFixtures[k];
        // Starting from 0 makes a token that yields no group letter fail the range test below,
        // since 0 - 'A' is negative.
        char cGroupA = 0, cGroupB = 0;
        // A token such as A3 splits into the group letter A and the place 3, counted from 1.
        const int iPlaceA = CalendarPlace(s.szTeamA, &cGroupA), iPlaceB = CalendarPlace(s.szTeamB, &cGroupB);
        const int g = cGroupA - 'A';
        // Everything used as an index below is checked here: the group, both places and the next
        // free entry of the group's list. Both teams must also come from the same group.
        if (g < 0 || g >= kWorldCupGroups || cGroupB != cGroupA || iPlaceA < 1 || iPlaceA > kWorldCupGroupTeams ||
            iPlaceB < 1 || iPlaceB > kWorldCupGroupTeams || piWritten[g] >= kWorldCupGroupFixtures) {
            LogPrintf("(%s) : Bad group fixture %s v %s\n", pszWho, s.szTeamA, s.szTeamB);
            // A skipped fixture takes no entry in its group's list, but k still advances, so
            // piVenues stays in step with the calendar.
            continue;
        }
        // Places count from 1 and the Teams list from 0, hence the - 1. The first fixture, B1 v
        // B2, takes Teams[1][0] and Teams[1][1] and lands in GroupFixtures[1][0]; the increment
        // then moves group B on to its next entry.
        GenericMatchInit(piVenues != NULL ? piVenues[k] : s.iVenue, s.iDay, &sCup.GroupFixtures[g][piWritten[g]++],
                         static_cast<int>(sCup.Teams[g][iPlaceA - 1]), static_cast<int>(sCup.Teams[g][iPlaceB - 1]),
                         s.iMonth);
    }
    // This is the number read, skipped fixtures included; the number actually stored is the sum of
    // piWritten.
    return n;
}

// Writes the fixtures in two passes: first all of them at a provisional venue, then the grounds
// picked for the host nation are put in. The host is stored apart from the two teams and is not
// checked against them.
void TestSeriesDefault(CRICKETTOURNAMENT* psRecord, int iHostNation)
{
    SetHead(psRecord, TT_TEST_SERIES, TST_NONE, TM_DEFAULT);
    S_TestSeriesPart& sSeries = psRecord->TestSeries;
    sSeries.HostNation = static_cast<uint32_t>(iHostNation);
    // The set-up screen offers one to six tests; any other count (a set-up left for another
    // competition answers 0) takes the screen's default.
    int iCount = MatchSetupGetTestSeriesMatchCount();
    // This check also protects the arrays: the count bounds the writes to Fixtures and is passed
    // on for the choice of venues.
    if (iCount < 1 || iCount > kTestSeriesMaxMatches) {
        LogPrintf("(TestSeriesDefault) : Invalid match count %d : %d tests\n", iCount, kTestSeriesDefaultMatches);
        iCount = kTestSeriesDefaultMatches;
    }
    // Fixtures is written only up to this count; entries beyond it keep what they held before.
    sSeries.MatchCount = static_cast<uint8_t>(iCount);
    sSeries.TeamA = static_cast<uint32_t>(MatchSetupGetTeamId(0));
    sSeries.TeamB = static_cast<uint32_t>(MatchSetupGetTeamId(1));
    // Has to precede the fixtures, which take the default format. The tests then start five days
    // apart, on 1, 6, 11 June and so on; a sixth starts on the 26th and its five days end on the
    // 30th, so the series stays within the month.
    TournamentSetDefaultFormat(5);
    for (int i = 0; i < iCount; ++i)
        GenericMatchInit(1, 5 * i + 1, &sSeries.Fixtures[i], static_cast<int>(sSeries.TeamA),
                         static_cast<int>(sSeries.TeamB), kJune);
    int aiVenues[kStadiumSeriesMax];
    // Asks for all the grounds in one call, one result per test, with kStadiumNone marking a test
    // for which none was found.
    StadiumPickSeriesVenues(iHostNation, iCount, aiVenues);
    for (int i = 0; i < iCount; ++i) {
        // A host without grounds for every test keeps the first ground rather than none.
        if (aiVenues[i] == kStadiumNone) {
            LogPrintf("(TestSeriesDefault) : No venue for test %d in the home of team %d\n", i + 1, iHostNation);
            // Leaves venue 1 from the first pass in place for this test.
            continue;
        }
        GENERICMATCH& s = sSeries.Fixtures[i];
        // Replaces the venue bits alone: the old value is cleared first, since an OR on top of
        // venue 1 would mix the two numbers. The new value is masked before the shift, so it
        // cannot spill into neighbouring bits, and the rest of Info is kept.
        s.Info = (s.Info & ~(GENERICMATCH_INFO_VENUE_MASK << GENERICMATCH_INFO_VENUE_SHIFT)) |
                 ((static_cast<uint32_t>(aiVenues[i]) & GENERICMATCH_INFO_VENUE_MASK) << GENERICMATCH_INFO_VENUE_SHIFT);
    }
}

void InternationalKnockoutDefault(const uint32_t* puSeedsAndRegion, CRICKETTOURNAMENT* psRecord)
{
    // Checked before the record is touched, so a NULL block leaves its old contents in place.
    if (puSeedsAndRegion == NULL) {
        LogPrintf("(InternationalKnockoutDefault) : Invalid Pointer Passed\n");
        return;
    }
    // The head's area goes too: InitTournament binds the record tables again afterwards.
    memset(psRecord, 0, kTournamentHeadBytes + sizeof(S_IntlKnockoutPart));
    // Comes after the clearing, which would otherwise wipe the type, stage and mode again.
    SetHead(psRecord, TT_INTERNATIONAL_KNOCKOUT, TST_FIRSTROUND, TM_DEFAULT);
    TournamentSetDefaultFormat(1);
    S_IntlKnockoutPart& sCup = psRecord->IntlKnockout;
    // The length follows the destination, so the block must supply as many seeds as Teams holds.
    // It is read after the record was cleared and so must not lie within the cleared area.
    memcpy(sCup.Teams, puSeedsAndRegion, sizeof(sCup.Teams));
    // Stores the code as it was passed, even one outside 1 to 7; only the table lookup below falls
    // back.
    sCup.HostRegion = puSeedsAndRegion[kKnockoutBlockRegion];
    const uint32_t uRegion = sCup.HostRegion;
    // The test keeps the index inside the table: code 0 or 9 reads entry 5. Code 6 gives Dhaka for
    // all four quarter-finals, on 11, 12, 13 and 14 August.
    const KNOCKOUTREGION& sRegion = kKnockoutRegions[uRegion >= 1 && uRegion <= 7 ? uRegion : 5];
    // Seed 1 v seed 8, 2 v 7, 3 v 6, 4 v 5 on four days running.
    for (int i = 0; i < 4; ++i)
        GenericMatchInit(CalendarVenue(sRegion.apszVenues[i]), sRegion.iFirstDay + i, &sCup.QuarterFinals[i],
                         static_cast<int>(sCup.Teams[i]), static_cast<int>(sCup.Teams[kKnockoutSeeds - 1 - i]),
                         sRegion.iMonth);
}

// Joins the four yearly texts into one continuous list, with the default group telling the years
// apart.
void TestChampionshipDefault(CRICKETTOURNAMENT* psRecord)
{
    // This set-up writes its mode itself; the tables and team lists are left empty.
    SetHead(psRecord, TT_TEST_CHAMPIONSHIP, TST_FIRSTROUND, TM_CUSTOM);
    TournamentSetDefaultGroup(0);
    // Overs and format are set once, before the loop, and hold for all four years; only the group
    // changes from year to year.
    TournamentSetDefaultOvers(-1);
    TournamentSetDefaultFormat(5);
    S_TestChampionshipPart& sChampionship = psRecord->TestChampionship;
    int iWritten = 0;
    for (int y = 0; y < 4; ++y) {
        if (y > 0)
            TournamentSetDefaultGroup(y);
        // Each year goes in straight after the one before, with the limit cut to the room left.
        // The first text holds 72 tests, so the second starts at index 72 and, with its own 66,
        // the third at 138.
        const int n = WriteCalendar(kTestChampionshipYears[y], &sChampionship.Fixtures[iWritten],
                                    kTestChampionshipFixtures - iWritten, VENUE_NAMED, TeamByCode, NULL,
                                    "TestChampionshipDefault");
        // A year that cannot be read returns -1 and must not move the position back; it adds
        // nothing, and the next year takes its place without a gap.
        iWritten += n > 0 ? n : 0;
    }
}
