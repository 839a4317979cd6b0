// The set-ups of the eleven foreign tours: the touring side against local sides, the host's
// tests and one-day series with further nations, in the order the tour's stages walk them.
// One-day fixtures take the overs of the tour screen, longer ones none; a fixture's length
// is written with its date.
#include <cstring>

#include "engine/plugin/random/random.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/tournament/setup_local.h"

using namespace tournament_calendar;
using namespace tournament_setup;

namespace {

// Fills a tournament record for a foreign tour: touring side, team list, standings rows and
// fixtures. The calendars are constant strings in which a side is a short token. A tour function
// sets the record's head through StartTour, settles the nations behind the variable tokens in a
// TOURSIDES, and then SetTourTeams and WriteTourList turn tokens into team ids through TourTeam.
// The nations must be settled before a token is read, since an unset one gives kTeamNone. The
// default overs are state shared with the tournament code, so the TOURSIDES keeps a copy taken
// before the first list is written.
constexpr const char kAustraliaLongStageOne[] =
    "22 Oct 4d T v QLD (Cairns); 26 Oct 1d T v QLD (Cairns); 29 Oct 1d T v NSW (Canberra); "
    "31 Oct 4d T v NSW (Canberra); 7 Nov 5d T v AUS (Brisbane); 14 Nov 4d T v WAU (Perth); "
    "20 Nov 5d T v AUS (Perth); 27 Nov 5d T v AUS (Hobart); 4 Dec 1d T v MXI (Canberra); "
    "6 Dec 1d T v QLD (Brisbane); 7 Dec 1d T v SAU (Adelaide); 8 Dec 1d T v AUA (Melbourne)";

// A triangular one-day series: T v X, T v AUS and AUS v X come four times each, twelve matches in
// all, so each side plays eight. The dates run from December into January and carry no year; the
// text keeps them in playing order across the change.
constexpr const char kAustraliaLongStageTwo[] =
    "11 Dec 1d T v X (Melbourne); 13 Dec 1d T v AUS (Sydney); 17 Dec 1d AUS v X (Hobart); "
    "28 Dec 1d T v X (Hobart); 4 Jan 1d T v AUS (Brisbane); 9 Jan 1d AUS v X (Brisbane); "
    "12 Jan 1d T v X (Sydney); 14 Jan 1d T v AUS (Adelaide); 15 Jan 1d AUS v X (Adelaide); "
    "16 Jan 1d T v X (Melbourne); 21 Jan 1d T v AUS (Perth); 22 Jan 1d AUS v X (Perth)";

// Eleven fixtures with four tests between the matches against state sides. A length has to fit the
// date that follows: the match of 7 Nov lasts four days, to 10 Nov, and the first test starts on
// 12 Nov.
constexpr const char kAustraliaShortStageOne[] =
    "5 Nov 1d T v SAU (Adelaide); 7 Nov 4d T v QLD (Adelaide); 12 Nov 5d T v AUS (Brisbane); "
    "19 Nov 4d T v VIC (Melbourne); 24 Nov 5d T v AUS (Hobart); 29 Nov 4d T v TAS (Hobart); "
    "7 Dec 4d T v NSW (Canberra); 11 Dec 5d T v AUS (Sydney); 17 Dec 1d T v MXI (Canberra); "
    "20 Dec 4d T v WAU (Perth); 26 Dec 5d T v AUS (Perth)";

// The three pairs meet twice each. The order of the sides is not fixed for a pair, as AUS v X on
// 13 Jan and X v AUS on 16 Jan show, so code that counts meetings has to accept both orders.
constexpr const char kAustraliaShortStageTwo[] =
    "10 Jan 1d T v AUS (Adelaide); 11 Jan 1d T v X (Sydney); 13 Jan 1d AUS v X (Hobart); "
    "15 Jan 1d T v AUS (Melbourne); 16 Jan 1d X v AUS (Brisbane); 17 Jan 1d T v X (Perth)";

// Grouped by kind of match and not by date: two one-day and three four-day matches against local
// sides, five tests, then seven one-day games against WIN. The first entry is of 25 Mar although
// the earliest date is 22 Jan, so the place in this text does not tell when a match is played.
constexpr const char kCaribbeanFixtures[] =
    "25 Mar 1d T v TRI (Port of Spain); 27 Mar 1d T v VCR (Bridgetown); 22 Jan 4d T v WIA (Kingston); "
    "5 Feb 4d T v TRI (Port of Spain); 27 Feb 4d T v WIA (Georgetown); 29 Jan 5d T v WIN (Kingston); "
    "13 Feb 5d T v WIN (Port of Spain); 21 Feb 5d T v WIN (Port of Spain); 5 Mar 5d T v WIN (Georgetown); "
    "12 Mar 5d T v WIN (Bridgetown); 29 Mar 1d T v WIN (Bridgetown); 2 Apr 1d T v WIN (Saint John's); "
    "4 Apr 1d T v WIN (Saint John's); 7 Apr 1d T v WIN (Georgetown); 8 Apr 1d T v WIN (Kingston); "
    "10 Apr 1d T v WIN (Port of Spain); 12 Apr 1d T v WIN (Port of Spain)";

// Twenty-five fixtures, again by kind: nine one-day and five four-day matches against sides other
// than ENG, five tests, three one-day games among T, X and ENG in August, and three of T against
// ENG in May. Venue names hold spaces and apostrophes, as in Chester le Street and Lord's, so
// neither character can separate entries.
constexpr const char kEnglandLongFixtures[] =
    "17 May 1d T v DXI (Hove); 19 May 1d T v KNT (Canterbury); 27 May 1d T v MIN (Southampton); "
    "10 Jun 1d T v NOT (Nottingham); 12 Jun 1d T v SUS (Hove); 28 Jun 1d T v NOR (Northampton); "
    "8 Jul 1d T v NED (Taunton); 29 Jul 1d T v ESX (Chelmsford); 12 Aug 1d T v GLA (Cardiff); "
    "13 May 4d T v WOR (Worcester); 29 May 4d T v GLO (Bristol); 13 Jul 4d T v DUR (Chester le Street); "
    "18 Jul 4d T v DBY (Derby); 31 Jul 4d T v ESX (Chelmsford); 4 Jun 5d T v ENG (Birmingham); "
    "18 Jun 5d T v ENG (Lord's); 2 Jul 5d T v ENG (Manchester); 23 Jul 5d T v ENG (Nottingham); "
    "6 Aug 5d T v ENG (Leeds); 14 Aug 1d T v X (The Oval); 16 Aug 1d X v ENG (Nottingham); "
    "18 Aug 1d T v ENG (The Oval); 21 May 1d T v ENG (The Oval); 23 May 1d T v ENG (Manchester); "
    "24 May 1d T v ENG (Leeds)";

// The May matches leave no spare day: the one of 7 May ends on 10 May, that of 11 May on 14 May
// and that of 15 May on 18 May, with MDX on 19 May. Lengthening one of them by a day makes it
// overlap the next.
constexpr const char kEnglandShortFixtures[] =
    "5 May 1d T v DXI (Hove); 19 May 1d T v MDX (Lord's); 21 May 1d T v NOR (Northampton); "
    "7 May 4d T v WOR (Worcester); 11 May 4d T v GLO (Bristol); 15 May 4d T v SUS (Hove); "
    "28 May 4d T v ESX (Chelmsford); 1 Jun 4d T v LEI (Leicester); 13 Jun 4d T v DBY (Derby); "
    "29 Jun 4d T v HAM (Southampton); 6 Jun 5d T v ENG (Birmingham); 20 Jun 5d T v ENG (Lord's); "
    "4 Jul 5d T v ENG (Nottingham); 23 May 1d T v ENG (The Oval); 25 May 1d T v ENG (Leeds); "
    "26 May 1d T v ENG (Manchester)";

// The main sides are written as ENG and AUS and not as T, because this tour has no choice of
// tourist. X has no match in this stage, so the drawn nation matters to the fixtures of stage two
// alone.
constexpr const char kAshesAustraliaStageOne[] =
    "29 Oct 1d ENG v CXI (Lilac Hill); 17 Dec 1d ENG v MXI (Canberra); 8 Jan 1d ENG v QLD (Brisbane); "
    "31 Oct 4d ENG v WAU (Perth); 7 Nov 4d ENG v SAU (Adelaide); 13 Nov 4d ENG v QLD (Cairns); "
    "5 Dec 4d ENG v VIC (Melbourne); 19 Dec 4d ENG v AUA (Hobart); 20 Nov 5d ENG v AUS (Brisbane); "
    "28 Nov 5d ENG v AUS (Perth); 11 Dec 5d ENG v AUS (Adelaide); 26 Dec 5d ENG v AUS (Melbourne); "
    "2 Jan 5d ENG v AUS (Sydney)";

// The drawn nation X joins here: ENG v AUS, ENG v X and X v AUS are played twice each between 10
// and 17 Jan.
constexpr const char kAshesAustraliaStageTwo[] =
    "10 Jan 1d ENG v AUS (Brisbane); 11 Jan 1d ENG v X (Hobart); 13 Jan 1d X v AUS (Adelaide); "
    "15 Jan 1d ENG v AUS (Brisbane); 16 Jan 1d X v AUS (Sydney); 17 Jan 1d ENG v X (Adelaide)";

// Eight one-day matches, nine of four days and six tests. The one-day match of 10 Jul stands among
// those of May; by date it belongs after the test that starts on 4 Jul and ends on 8 Jul.
constexpr const char kAshesEnglandFixtures[] =
    "15 May 1d AUS v DXI (Hove); 17 May 1d AUS v NOR (Northampton); 18 May 1d AUS v WOR (Worcester); "
    "20 May 1d AUS v DUR (Chester le Street); 10 Jul 1d AUS v MIN (Southampton); 22 May 1d AUS v ENG (Leeds); "
    "24 May 1d AUS v ENG (The Oval); 25 May 1d AUS v ENG (Lord's); 27 May 4d AUS v GLO (Bristol); "
    "31 May 4d AUS v DBY (Derby); 14 Jun 4d AUS v NOT (Nottingham); 25 Jun 4d AUS v LEI (Leicester); "
    "29 Jun 4d AUS v HAM (Southampton); 14 Jul 4d AUS v GLA (Cardiff); 18 Jul 4d AUS v MDX (Lord's); "
    "1 Aug 4d AUS v SOM (Taunton); 16 Aug 4d AUS v KNT (Canterbury); 5 Jun 5d AUS v ENG (Birmingham); "
    "19 Jun 5d AUS v ENG (Lord's); 4 Jul 5d AUS v ENG (Manchester); 24 Jul 5d AUS v ENG (Leeds); "
    "7 Aug 5d AUS v ENG (Nottingham); 22 Aug 5d AUS v ENG (The Oval)";

// BAN is a fixed code and not a token of the tour, so TourTeam hands it on to CalendarTeam.
constexpr const char kOdiWarmUps[] =
    "1 Nov 1d T v BAN (Dhaka); 4 Nov 1d T v BAN (Dhaka); 9 Nov 1d T v BAN (Dhaka)";

// A round robin of four sides: the six matches are the six possible pairs, one a day from 11 to 16
// Nov. P1 to P3 stand for places in aiPakistan, so the text stays the same when a nation there is
// replaced.
constexpr const char kOdiSeriesOne[] =
    "11 Nov 1d T v P1 (Lahore); 12 Nov 1d P2 v P3 (Karachi); 13 Nov 1d T v P3 (Peshawar); "
    "14 Nov 1d T v P2 (Rawalpindi); 15 Nov 1d P2 v P1 (Gujranwala); 16 Nov 1d P1 v P3 (Karachi)";

// The same six pairs for T and the three sides of aiSharjah, at a single venue.
constexpr const char kOdiSeriesTwo[] =
    "11 Dec 1d T v S1 (Sharjah); 12 Dec 1d S2 v S3 (Sharjah); 13 Dec 1d S1 v S3 (Sharjah); "
    "14 Dec 1d T v S2 (Sharjah); 15 Dec 1d S2 v S1 (Sharjah); 16 Dec 1d T v S3 (Sharjah)";

// Three sides, each pair meeting three times, which makes nine matches. H and Z are tokens because
// a tourist can take the place of the usual nation, and the draw then gives it another opponent.
constexpr const char kOdiSeriesThree[] =
    "21 Jan 1d H v Z (Johannesburg); 23 Jan 1d T v H (Johannesburg); 26 Jan 1d T v H (Cape Town); "
    "28 Jan 1d T v Z (Cape Town); 30 Jan 1d T v Z (East London); 2 Feb 1d H v Z (Centurion); "
    "4 Feb 1d T v H (Centurion); 6 Feb 1d H v Z (Port Elizabeth); 9 Feb 1d T v Z (Centurion)";

// Holds the one three-day match among these calendars, on 18 Dec; it ends on 20 Dec, ahead of the
// test of 26 Dec. The two one-day matches of January come first in the text but last in the
// playing order.
constexpr const char kSouthAfricaStageOne[] =
    "11 Jan 1d T v BOR (East London); 14 Jan 1d T v SAA (Johannesburg); 18 Nov 4d T v GAU (Centurion); "
    "25 Nov 4d T v SAA (Johannesburg); 18 Dec 3d T v BOR (East London); 3 Dec 5d T v SAF (Johannesburg); "
    "9 Dec 5d T v SAF (Port Elizabeth); 26 Dec 5d T v SAF (Centurion); 2 Jan 5d T v SAF (Cape Town)";

// A triangular series with each pair meeting three times. SAF and ZIM are fixed codes here, where
// the odi tour uses H and Z for its South African leg.
constexpr const char kSouthAfricaStageTwo[] =
    "16 Jan 1d T v SAF (Johannesburg); 17 Jan 1d ZIM v SAF (Johannesburg); 19 Jan 1d T v SAF (Cape Town); "
    "21 Jan 1d T v ZIM (Port Elizabeth); 22 Jan 1d ZIM v SAF (Port Elizabeth); 24 Jan 1d T v ZIM (Centurion); "
    "26 Jan 1d T v SAF (Centurion); 28 Jan 1d ZIM v SAF (Centurion); 29 Jan 1d T v ZIM (Centurion)";

// The match of 29 Mar is listed with the opening fixtures although it is played after the last
// test of stage three, which starts on 22 Mar and ends on 26 Mar.
constexpr const char kSubContinentFixtures[] =
    "1 Jan 5d T v BAN (Dhaka); 31 Jan 1d T v PAA (Rawalpindi); 7 Jan 4d T v GOV (Peshawar); "
    "12 Jan 5d T v PAK (Rawalpindi); 18 Jan 5d T v PAK (Karachi); 25 Jan 5d T v PAK (Faisalabad); "
    "29 Mar 1d T v INA (New Delhi)";

// Four sides, each pair once. Q1 and Q2 depend on the tourist, PAK does not.
constexpr const char kSubContinentSeriesOne[] =
    "2 Feb 1d T v PAK (Lahore); 3 Feb 1d Q1 v Q2 (Lahore); 4 Feb 1d T v Q1 (Karachi); "
    "5 Feb 1d PAK v Q2 (Karachi); 6 Feb 1d T v Q2 (Lahore); 8 Feb 1d PAK v Q1 (Karachi)";

// Two series of three tests, first against SRL and then against IND, with one four-day match
// between them.
constexpr const char kSubContinentStageThree[] =
    "16 Feb 5d T v SRL (Galle); 22 Feb 5d T v SRL (Colombo); 27 Feb 5d T v SRL (Kandy); "
    "5 Mar 4d T v BDP (Pune); 10 Mar 5d T v IND (Mumbai); 16 Mar 5d T v IND (Kolkata); "
    "22 Mar 5d T v IND (Chennai)";

// A triangular series of six matches, two for each pair; IND v SRL on 3 Apr and SRL v IND on 9 Apr
// are the same pair.
constexpr const char kSubContinentSeriesTwo[] =
    "1 Apr 1d T v IND (Bangalore); 3 Apr 1d IND v SRL (Pune); 5 Apr 1d T v SRL (Kolkata); "
    "7 Apr 1d T v IND (Chennai); 9 Apr 1d SRL v IND (Mumbai); 12 Apr 1d T v SRL (New Delhi)";

// One list for both hosts, in date order: ten matches in New Zealand up to the test of 31 Mar,
// then five in Harare from 13 Apr.
constexpr const char kNzlAndZimFixtures[] =
    "14 Feb 1d T v NDS (Auckland); 16 Feb 1d T v NZL (Wellington); 19 Feb 1d T v NZL (Auckland); "
    "23 Feb 1d T v NZL (Dunedin); 26 Feb 1d T v NZL (Christchurch); 1 Mar 1d T v NZL (North Wellington); "
    "5 Mar 4d T v CBY (Christchurch); 11 Mar 5d T v NZL (Auckland); 24 Mar 5d T v NZL (Wellington); "
    "31 Mar 5d T v NZL (Auckland); 13 Apr 1d T v ZIM (Harare); 14 Apr 1d T v ZIM (Harare); "
    "17 Apr 1d T v ZIM (Harare); 19 Apr 5d T v ZIM (Harare); 26 Apr 5d T v ZIM (Harare)";

// The sides a tour's calendar names by place: the tourist T, a third nation X, the nations
// of the odi tour's legs (P1..P3, S1..S3, H, Z) and of the sub-continent tour's quadrangular
// series (Q1, Q2).
struct TOURSIDES {
    // The places start as kTeamNone, so a token that a tour has not set resolves to no team
    // instead of to a valid id.
    int iTourist = kTeamNone, iThird = kTeamNone;
    // Token P1 is index 0 and P3 index 2; S1 to S3 map onto aiSharjah in the same way.
    int aiPakistan[3] = {kTeamNone, kTeamNone, kTeamNone};
    int aiSharjah[3] = {kTeamNone, kTeamNone, kTeamNone};
    // Tokens H and Z. They are separate from the fixed code ZIM, which does not look at this
    // structure.
    int iHost = kTeamNone, iZimbabwe = kTeamNone;
    // Two places only, so Q3 has no entry and TourTeam must not index with it.
    int aiQuadrangular[2] = {kTeamNone, kTeamNone};
    // The overs of the tour screen, as the set-up found them: every one-day fixture's, after
    // multi-day fixtures have changed the default.
    int iOneDayOvers = TournamentGetDefaultOvers();
};

// Resolves one token to a team id. Its parameters are what WriteCalendar passes to its resolver,
// which is why the sides arrive as an untyped pointer; that pointer must be a TOURSIDES. The
// tour's own tokens are tried first, so they win over a code of the same spelling in CalendarTeam.
int TourTeam(const char* pszToken, const void* pContext, const char* pszWho)
{
    const TOURSIDES& s = *static_cast<const TOURSIDES*>(pContext);
    if (strcmp(pszToken, "T") == 0)
        return s.iTourist;
    if (strcmp(pszToken, "X") == 0)
        return s.iThird;
    if (strcmp(pszToken, "H") == 0)
        return s.iHost;
    if (strcmp(pszToken, "Z") == 0)
        return s.iZimbabwe;
    // Matches exactly two characters, a letter and a digit from 1 to 3. The tests run from left to
    // right and stop at the first failure, so a shorter token is not read past its terminator.
    if (pszToken[0] != '\0' && pszToken[1] >= '1' && pszToken[1] <= '3' && pszToken[2] == '\0') {
        // P2 gives index 1 and thus aiPakistan[1].
        const int i = pszToken[1] - '1';
        switch (pszToken[0]) {
        case 'P': return s.aiPakistan[i];
        case 'S': return s.aiSharjah[i];
        // The digit test admits 3, but this array has two places, hence the extra bound.
        case 'Q': return i < 2 ? s.aiQuadrangular[i] : kTeamNone;
        default: break;
        }
    }
    // Reached by plain codes such as AUS, and also by a token like A1, which passes the digit test
    // but has no case in the switch.
    return CalendarTeam(pszToken, pszWho);
}

// The Teams list and the Standings rows of a tour, by token; rows not named hold no team.
void SetTourTeams(const TOURSIDES& sSides, const char* const* ppszTeams, int iTeams, uint32_t* puTeams,
                  const char* const* ppszRows, int iNamed, GENERICSTANDING* psRows, int iRows, const char* pszWho)
{
    // With iTeams at 0 the list is left untouched; the tours with several tables use this to fill
    // further rows without writing the teams again.
    for (int i = 0; i < iTeams; ++i)
        puTeams[i] = static_cast<uint32_t>(TourTeam(ppszTeams[i], &sSides, pszWho));
    // A null psRows skips the table altogether. Otherwise all iRows rows get a team: with three
    // named rows out of nine, rows 3 to 8 are set to kTeamNone.
    for (int i = 0; psRows != NULL && i < iRows; ++i)
        psRows[i].Team = i < iNamed ? static_cast<uint32_t>(TourTeam(ppszRows[i], &sSides, pszWho))
                                    : static_cast<uint32_t>(kTeamNone);
}

// N is deduced from the record's own array, so the capacity handed to WriteCalendar follows the
// declaration and cannot drift from it.
template <int N>
void WriteTourList(const char* pszText, GENERICMATCH (&asList)[N], const TOURSIDES& sSides, const char* pszWho,
                   int iOffset = 0)
{
    // Needed before each list and not just once per tour: a list with multi-day fixtures leaves
    // the default changed, and the one-day matches of the next list would take that value.
    TournamentSetDefaultOvers(sSides.iOneDayOvers);
    WriteCalendar(pszText, asList + iOffset, N - iOffset, VENUE_NAMED, TourTeam, &sSides, pszWho);
}

// Counts a token table at compile time, so adding a token changes the count passed to SetTourTeams
// by itself. The row count passed beside it is a plain number and has to be kept in step by hand.
template <size_t N>
constexpr int SetupToursCount(const char* const (&)[N])
{
    return static_cast<int>(N);
}

// The nations an odi tour or a full ashes tour draws from.
const int kDrawnNations[5] = {TEAM_ENGLAND, TEAM_AUSTRALIA, TEAM_WEST_INDIES, TEAM_NEW_ZEALAND, TEAM_SRI_LANKA};
// Neither ENGLAND nor AUSTRALIA is in here, so X differs from both main sides. The draw masks with
// 3 and therefore relies on exactly four entries.
const int kAshesThirdNations[4] = {TEAM_SRI_LANKA, TEAM_ZIMBABWE, TEAM_PAKISTAN, TEAM_NEW_ZEALAND};
// The further nations of the sub-continent tour's quadrangular series: the first two that are
// neither the tourist nor the host.
const int kQuadrangularNations[4] = {TEAM_NEW_ZEALAND, TEAM_WEST_INDIES, TEAM_ZIMBABWE, TEAM_SOUTH_AFRICA};

// puTouringTeam points into the tour's part of the same record. It is written after SetHead, so
// the value stands whatever SetHead does to that memory.
void StartTour(CRICKETTOURNAMENT* psRecord, uint32_t eType, uint32_t eStage, int iTourist, uint32_t* puTouringTeam)
{
    SetHead(psRecord, eType, eStage, TM_DEFAULT);
    *puTouringTeam = static_cast<uint32_t>(iTourist);
}

}  // namespace

// The pattern the other tours follow: start the record, choose the sides, write teams and
// standings, then the fixture lists. The stages are written in a row with the same sSides, so a
// token means the same nation in the teams, the table and the fixtures.
void FTourAustraliaLongDefault(CRICKETTOURNAMENT* psRecord, int iTourist)
{
    constexpr const char* kWho = "FTourAustraliaLongDefault";
    S_AustraliaLongTourPart& s = psRecord->AustraliaLongTour;
    StartTour(psRecord, TT_AUSTRALIA_LONG_TOUR, TST_FIRSTROUND, iTourist, &s.TouringTeam);
    TOURSIDES sSides;
    sSides.iTourist = iTourist;
    // X must not be the tourist, or T v X would pair a side with itself. For a tourist other than
    // South Africa it is South Africa; for South Africa it is Sri Lanka.
    sSides.iThird = iTourist == TEAM_SOUTH_AFRICA ? TEAM_SRI_LANKA : TEAM_SOUTH_AFRICA;
    static const char* const kTeams[] = {"T", "AUS", "AUA", "QLD", "NSW", "WAU", "MXI", "SAU", "X"};
    // Just the sides of the triangular series are ranked; the state sides are in the team list but
    // get no row.
    static const char* const kRows[] = {"T", "AUS", "X"};
    SetTourTeams(sSides, kTeams, SetupToursCount(kTeams), s.Teams, kRows, SetupToursCount(kRows), s.Standings, 9, kWho);
    WriteTourList(kAustraliaLongStageOne, s.StageOne, sSides, kWho);
    WriteTourList(kAustraliaLongStageTwo, s.StageTwo, sSides, kWho);
}

void FTourAustraliaShortDefault(CRICKETTOURNAMENT* psRecord, int iTourist)
{
    constexpr const char* kWho = "FTourAustraliaShortDefault";
    S_AustraliaShortTourPart& s = psRecord->AustraliaShortTour;
    StartTour(psRecord, TT_AUSTRALIA_SHORT_TOUR, TST_FIRSTROUND, iTourist, &s.TouringTeam);
    TOURSIDES sSides;
    sSides.iTourist = iTourist;
    // The same rule as for the long tour: Sri Lanka replaces South Africa when that is the
    // tourist.
    sSides.iThird = iTourist == TEAM_SOUTH_AFRICA ? TEAM_SRI_LANKA : TEAM_SOUTH_AFRICA;
    static const char* const kTeams[] = {"T", "SAU", "QLD", "AUS", "VIC", "TAS", "NSW", "MXI", "WAU", "X"};
    static const char* const kRows[] = {"T", "AUS", "X"};
    SetTourTeams(sSides, kTeams, SetupToursCount(kTeams), s.Teams, kRows, SetupToursCount(kRows), s.Standings, 10, kWho);
    WriteTourList(kAustraliaShortStageOne, s.StageOne, sSides, kWho);
    WriteTourList(kAustraliaShortStageTwo, s.StageTwo, sSides, kWho);
}

void FTourCaribbeanDefault(CRICKETTOURNAMENT* psRecord, int iTourist)
{
    constexpr const char* kWho = "FTourCaribbeanDefault";
    S_CaribbeanTourPart& s = psRecord->CaribbeanTour;
    StartTour(psRecord, TT_CARIBBEAN_TOUR, TST_FIRSTROUND, iTourist, &s.TouringTeam);
    TOURSIDES sSides;
    // No third nation is set, because neither the fixtures nor the token tables of this tour
    // contain X.
    sSides.iTourist = iTourist;
    static const char* const kTeams[] = {"T", "WIN", "WIA", "TRI", "VCR"};
    static const char* const kRows[] = {"T", "WIN"};
    SetTourTeams(sSides, kTeams, SetupToursCount(kTeams), s.Teams, kRows, SetupToursCount(kRows), s.Standings, 5, kWho);
    WriteTourList(kCaribbeanFixtures, s.Fixtures, sSides, kWho);
}

void FTourEnglandLongDefault(CRICKETTOURNAMENT* psRecord, int iTourist)
{
    constexpr const char* kWho = "FTourEnglandLongDefault";
    S_EnglandLongTourPart& s = psRecord->EnglandLongTour;
    StartTour(psRecord, TT_ENGLAND_LONG_TOUR, TST_FIRSTROUND, iTourist, &s.TouringTeam);
    TOURSIDES sSides;
    sSides.iTourist = iTourist;
    // Here Sri Lanka is the usual third nation and Zimbabwe its substitute, so a South African
    // tourist needs no special case.
    sSides.iThird = iTourist == TEAM_SRI_LANKA ? TEAM_ZIMBABWE : TEAM_SRI_LANKA;
    static const char* const kTeams[] = {"T",   "WOR", "GLO", "DUR", "DBY", "ESX", "DXI", "KNT",
                                         "MIN", "NOT", "SUS", "NOR", "NED", "GLA", "ENG", "X"};
    static const char* const kRows[] = {"T", "ENG", "X"};
    SetTourTeams(sSides, kTeams, SetupToursCount(kTeams), s.Teams, kRows, SetupToursCount(kRows), s.Standings, 16, kWho);
    WriteTourList(kEnglandLongFixtures, s.Fixtures, sSides, kWho);
}

void FTourEnglandShortDefault(CRICKETTOURNAMENT* psRecord, int iTourist)
{
    constexpr const char* kWho = "FTourEnglandShortDefault";
    S_EnglandShortTourPart& s = psRecord->EnglandShortTour;
    StartTour(psRecord, TT_ENGLAND_SHORT_TOUR, TST_FIRSTROUND, iTourist, &s.TouringTeam);
    TOURSIDES sSides;
    sSides.iTourist = iTourist;
    static const char* const kTeams[] = {"T", "DXI", "MDX", "NOR", "WOR", "GLO", "SUS", "ESX", "LEI", "DBY", "HAM", "ENG"};
    // The team tokens serve as the row tokens too, so all twelve sides get a standings row in the
    // order of the team list.
    SetTourTeams(sSides, kTeams, SetupToursCount(kTeams), s.Teams, kTeams, SetupToursCount(kTeams), s.Standings, 12, kWho);
    WriteTourList(kEnglandShortFixtures, s.Fixtures, sSides, kWho);
}

void FTourFullAshesAustraliaDefault(CRICKETTOURNAMENT* psRecord)
{
    constexpr const char* kWho = "FTourFullAshesAustraliaDefault";
    S_FullAshesAustraliaTourPart& s = psRecord->FullAshesAustraliaTour;
    StartTour(psRecord, TT_FULL_ASHES_AUSTRALIA_TOUR, TST_FIRSTROUND, TEAM_ENGLAND, &s.TouringTeam);
    TOURSIDES sSides;
    sSides.iTourist = TEAM_ENGLAND;
    // One random number is drawn and masked to 0..3. It is drawn once, before the first token is
    // read, so teams, table and stage two agree on X; a draw of 6 gives index 2, Pakistan.
    sSides.iThird = kAshesThirdNations[RpRandomMT() & 3];
    static const char* const kTeams[] = {"ENG", "CXI", "MXI", "QLD", "WAU", "SAU", "VIC", "AUA", "AUS", "X"};
    static const char* const kRows[] = {"AUS", "ENG", "X"};
    SetTourTeams(sSides, kTeams, SetupToursCount(kTeams), s.Teams, kRows, SetupToursCount(kRows), s.Standings, 10, kWho);
    WriteTourList(kAshesAustraliaStageOne, s.StageOne, sSides, kWho);
    WriteTourList(kAshesAustraliaStageTwo, s.StageTwo, sSides, kWho);
}

void FTourFullAshesEnglandDefault(CRICKETTOURNAMENT* psRecord)
{
    constexpr const char* kWho = "FTourFullAshesEnglandDefault";
    S_FullAshesEnglandTourPart& s = psRecord->FullAshesEnglandTour;
    StartTour(psRecord, TT_FULL_ASHES_ENGLAND_TOUR, TST_FIRSTROUND, TEAM_AUSTRALIA, &s.TouringTeam);
    TOURSIDES sSides;
    // The calendar and the team list name AUS directly, so this place is set but no token of this
    // tour reads it.
    sSides.iTourist = TEAM_AUSTRALIA;
    static const char* const kTeams[] = {"AUS", "DXI", "NOR", "WOR", "DUR", "MIN", "ENG", "GLO",
                                         "DBY", "NOT", "LEI", "HAM", "GLA", "MDX", "SOM", "KNT"};
    // No table: the rows stay as the clear left them.
    SetTourTeams(sSides, kTeams, SetupToursCount(kTeams), s.Teams, NULL, 0, NULL, 0, kWho);
    WriteTourList(kAshesEnglandFixtures, s.Fixtures, sSides, kWho);
}

void FTourODITourDefault(CRICKETTOURNAMENT* psRecord, int iTourist)
{
    constexpr const char* kWho = "FTourODITourDefault";
    S_OdiTourPart& s = psRecord->OdiTour;
    // Starts at the preliminary stage, where most other tours start at the first round.
    StartTour(psRecord, TT_ODI_TOUR, TST_PRELIMINARY, iTourist, &s.TouringTeam);
    TOURSIDES sSides;
    sSides.iTourist = iTourist;
    // The usual opponents of the first two legs. They are copied into sSides and then corrected
    // below, so that the tourist does not meet itself.
    const int aiPakistan[3] = {TEAM_PAKISTAN, TEAM_SRI_LANKA, TEAM_SOUTH_AFRICA};
    const int aiSharjah[3] = {TEAM_INDIA, TEAM_PAKISTAN, TEAM_ENGLAND};
    memcpy(sSides.aiPakistan, aiPakistan, sizeof(aiPakistan));
    memcpy(sSides.aiSharjah, aiSharjah, sizeof(aiSharjah));
    // The West Indies stand in for a tourist in the Pakistan leg; in Sharjah each tourist has
    // its own substitute.
    for (int i = 0; i < 3; ++i)
        if (sSides.aiPakistan[i] == iTourist)
            sSides.aiPakistan[i] = TEAM_WEST_INDIES;
    // A single substitute would not do for this leg. Pakistan is replaced by Sri Lanka, for
    // example, which leaves India, Sri Lanka and England as three different opponents.
    if (iTourist == TEAM_INDIA)
        sSides.aiSharjah[0] = TEAM_WEST_INDIES;
    if (iTourist == TEAM_PAKISTAN)
        sSides.aiSharjah[1] = TEAM_SRI_LANKA;
    if (iTourist == TEAM_ENGLAND)
        sSides.aiSharjah[2] = TEAM_SOUTH_AFRICA;
    sSides.iHost = TEAM_SOUTH_AFRICA;
    sSides.iZimbabwe = TEAM_ZIMBABWE;
    // kDrawnNations holds neither South Africa nor Zimbabwe, so the drawn host differs from both
    // the tourist and Z. A draw of 7 gives index 2, the West Indies.
    if (iTourist == TEAM_SOUTH_AFRICA)
        sSides.iHost = kDrawnNations[RpRandomMT() % 5];
    // The same draw for the other place; again the result cannot be the tourist or the host, which
    // is South Africa in this case.
    if (iTourist == TEAM_ZIMBABWE)
        sSides.iZimbabwe = kDrawnNations[RpRandomMT() % 5];

    // Each leg has its own table with the tourist in the first row; the remaining rows up to ten
    // hold no team.
    static const char* const kPakistanRows[] = {"T", "P1", "P2", "P3"};
    static const char* const kSharjahRows[] = {"T", "S1", "S2", "S3"};
    static const char* const kSouthAfricaRows[] = {"T", "H", "Z"};
    static const char* const kTeams[] = {"T", "P1", "P2", "P3", "S1", "S2", "S3", "H", "Z", "BAN"};
    SetTourTeams(sSides, kTeams, SetupToursCount(kTeams), s.Teams, kPakistanRows, SetupToursCount(kPakistanRows), s.StandingsOne, 10, kWho);
    // Zero teams are passed here and in the next call, because the first call has already written
    // s.Teams for the three legs together.
    SetTourTeams(sSides, kTeams, 0, s.Teams, kSharjahRows, SetupToursCount(kSharjahRows), s.StandingsTwo, 10, kWho);
    SetTourTeams(sSides, kTeams, 0, s.Teams, kSouthAfricaRows, SetupToursCount(kSouthAfricaRows), s.StandingsThree, 10, kWho);
    // A side named again later in the list is listed once; its later places hold team 3.
    for (int i = 1; i < SetupToursCount(kTeams); ++i)
        for (int j = 0; j < i; ++j)
            if (s.Teams[i] == s.Teams[j]) {
                // For an Australian tourist S2 is Pakistan again after P1, and H is South Africa
                // again after P3, so these two places are replaced. The first occurrence keeps its
                // id, which lets a third one still be found. Tables and fixtures resolve their
                // tokens anew and are not affected.
                s.Teams[i] = TEAM_CANADA;
                break;
            }
    WriteTourList(kOdiWarmUps, s.WarmUps, sSides, kWho);
    WriteTourList(kOdiSeriesOne, s.SeriesOne, sSides, kWho);
    WriteTourList(kOdiSeriesTwo, s.SeriesTwo, sSides, kWho);
    WriteTourList(kOdiSeriesThree, s.SeriesThree, sSides, kWho);
}

void FTourSouthAfricaDefault(CRICKETTOURNAMENT* psRecord, int iTourist)
{
    constexpr const char* kWho = "FTourSouthAfricaDefault";
    S_SouthAfricaTourPart& s = psRecord->SouthAfricaTour;
    StartTour(psRecord, TT_SOUTH_AFRICA_TOUR, TST_FIRSTROUND, iTourist, &s.TouringTeam);
    TOURSIDES sSides;
    sSides.iTourist = iTourist;
    static const char* const kTeams[] = {"T", "BOR", "SAA", "GAU", "SAF", "ZIM"};
    // The three rows are the sides of stage two; the local sides of stage one are not ranked.
    static const char* const kRows[] = {"T", "ZIM", "SAF"};
    SetTourTeams(sSides, kTeams, SetupToursCount(kTeams), s.Teams, kRows, SetupToursCount(kRows), s.Standings, 6, kWho);
    WriteTourList(kSouthAfricaStageOne, s.StageOne, sSides, kWho);
    WriteTourList(kSouthAfricaStageTwo, s.StageTwo, sSides, kWho);
}

void FTourSubContinentDefault(CRICKETTOURNAMENT* psRecord, int iTourist)
{
    constexpr const char* kWho = "FTourSubContinentDefault";
    S_SubContinentTourPart& s = psRecord->SubContinentTour;
    StartTour(psRecord, TT_SUB_CONTINENT_TOUR, TST_PRELIMINARY, iTourist, &s.TouringTeam);
    TOURSIDES sSides;
    sSides.iTourist = iTourist;
    // New Zealand as tourist gives the West Indies and Zimbabwe; Australia gives New Zealand and
    // the West Indies. At most one of the four entries can be the tourist, so both places are
    // filled, and the bound on iFound stops a third from being written past the array.
    int iFound = 0;
    for (int iNation : kQuadrangularNations)
        if (iNation != iTourist && iFound < 2)
            sSides.aiQuadrangular[iFound++] = iNation;
    static const char* const kTeams[] = {"T", "BAN", "PAA", "PAK", "SRL", "Q1", "Q2", "INA"};
    // The quadrangular series and the later triangular one have separate tables of eight rows,
    // with four and three of them named.
    static const char* const kRowsOne[] = {"T", "Q1", "Q2", "PAK"};
    static const char* const kRowsTwo[] = {"T", "IND", "SRL"};
    SetTourTeams(sSides, kTeams, SetupToursCount(kTeams), s.Teams, kRowsOne, SetupToursCount(kRowsOne), s.StandingsOne, 8, kWho);
    SetTourTeams(sSides, kTeams, 0, s.Teams, kRowsTwo, SetupToursCount(kRowsTwo), s.StandingsTwo, 8, kWho);
    // Four lists are written, in the order in which the tour's parts follow each other; each call
    // puts the one-day overs back before it starts.
    WriteTourList(kSubContinentFixtures, s.Fixtures, sSides, kWho);
    WriteTourList(kSubContinentSeriesOne, s.SeriesOne, sSides, kWho);
    WriteTourList(kSubContinentStageThree, s.StageThree, sSides, kWho);
    WriteTourList(kSubContinentSeriesTwo, s.SeriesTwo, sSides, kWho);
}

void FTourNewZealandZimbabweDefault(CRICKETTOURNAMENT* psRecord, int iTourist)
{
    constexpr const char* kWho = "FTourNewZealandZimbabweDefault";
    S_NzlAndZimTourPart& s = psRecord->NzlAndZimTour;
    StartTour(psRecord, TT_NEW_ZEALAND_ZIMBABWE_TOUR, TST_FIRSTROUND, iTourist, &s.TouringTeam);
    TOURSIDES sSides;
    sSides.iTourist = iTourist;
    // Both hosts are fixed codes, so the tourist is the only side this tour has to settle.
    static const char* const kTeams[] = {"T", "NZL", "CBY", "NDS", "ZIM"};
    // No table: the rows stay as the clear left them.
    SetTourTeams(sSides, kTeams, SetupToursCount(kTeams), s.Teams, NULL, 0, NULL, 0, kWho);
    WriteTourList(kNzlAndZimFixtures, s.Fixtures, sSides, kWho);
}
