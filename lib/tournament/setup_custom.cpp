// The custom set-ups (the set-up screen's choices: a host region, the nations of a series,
// drawn or shuffled divisions, a drawn order of the states) and the new-season builders of
// the county competitions. Their fixtures follow fixed templates over table positions, with
// the dates of the real schedules.
#include <cstring>
#include <utility>

#include "engine/plugin/random/random.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/tournament/progress_local.h"
#include "lib/tournament/setup_local.h"

using namespace tournament_calendar;
using namespace tournament_progress;
using namespace tournament_setup;

namespace {

// ---------------------------------------------------------------------------------------
// Templates by position (1 = the first row of the division or table) and, for the new
// seasons, by slot (0 = the first).
// ---------------------------------------------------------------------------------------

constexpr const char kCustomChampionshipDiv1[] =
    "18 Apr: 1 v 2, 3 v 4, 5 v 6; 23 Apr: 8 v 9, 6 v 3, 2 v 7, 4 v 1; 30 Apr: 9 v 1, 5 v 4, 7 v 8; "
    "9 May: 2 v 6, 3 v 5, 4 v 7; 14 May: 8 v 2, 6 v 1, 5 v 9; 21 May: 1 v 5, 9 v 2, 7 v 3, 4 v 8; "
    "30 May: 8 v 6, 3 v 1, 5 v 7; 4 Jun: 8 v 7, 6 v 9, 2 v 1, 4 v 3; 27 Jun: 1 v 8, 9 v 3, 2 v 5, 7 v 4; "
    "2 Jul: 1 v 6, 9 v 4, 5 v 8; 9 Jul: 8 v 3, 2 v 9, 7 v 1, 4 v 5; 15 Jul: 6 v 8, 9 v 7, 2 v 4; "
    "23 Jul: 1 v 9, 6 v 4, 5 v 2; 25 Jul: 3 v 7; 30 Jul: 8 v 1, 9 v 6, 3 v 2, 7 v 5; 13 Aug: 2 v 8, 5 v 3; "
    "14 Aug: 7 v 6, 4 v 9; 20 Aug: 1 v 7, 3 v 8; 21 Aug: 6 v 2, 9 v 5; 26 Aug: 6 v 5, 3 v 9, 4 v 2; "
    "3 Sep: 1 v 3, 4 v 6; 4 Sep: 8 v 5; 5 Sep: 7 v 2; 10 Sep: 6 v 7, 9 v 8, 2 v 3; 11 Sep: 1 v 4; "
    "17 Sep: 8 v 4, 3 v 6, 5 v 1, 7 v 9";
// The 72 fixtures are the number nine teams need to meet twice: 1 v 2 on 18 April is returned as 2
// v 1 on 4 June. WriteByPlaces plays a match at the home ground of the second side, so swapping
// the two numbers also moves the match.
constexpr const char kCustomChampionshipDiv2[] =
    "18 Apr: 1 v 2, 3 v 8, 4 v 5, 6 v 7; 23 Apr: 2 v 5, 7 v 3, 8 v 9; 30 Apr: 1 v 8, 9 v 3, 5 v 6, 4 v 7; "
    "9 May: 2 v 3, 6 v 1; 14 May: 9 v 4, 3 v 5, 7 v 6, 8 v 2; 21 May: 9 v 1, 5 v 8, 4 v 3, 6 v 2; "
    "30 May: 1 v 4, 7 v 2, 6 v 9; 4 Jun: 2 v 1, 3 v 7, 5 v 9, 8 v 4; 27 Jun: 2 v 4, 5 v 3, 7 v 1, 8 v 6; "
    "2 Jul: 1 v 6, 7 v 5, 8 v 3, 4 v 9; 9 Jul: 1 v 3, 9 v 7, 2 v 8; 15 Jul: 9 v 6, 5 v 2, 4 v 1; "
    "23 Jul: 3 v 4, 7 v 8, 6 v 5; 24 Jul: 1 v 9; 30 Jul: 9 v 8, 3 v 6; 31 Jul: 4 v 2, 5 v 7; "
    "13 Aug: 2 v 9, 5 v 1, 6 v 4; 14 Aug: 8 v 7; 19 Aug: 3 v 2; 20 Aug: 1 v 7, 9 v 5, 4 v 8; 25 Aug: 2 v 6; "
    "26 Aug: 8 v 5; 3 Sep: 3 v 1, 5 v 4, 7 v 9, 6 v 8; 10 Sep: 2 v 7, 3 v 9, 8 v 1; 12 Sep: 4 v 6; "
    "17 Sep: 1 v 5, 9 v 2, 7 v 4, 6 v 3";
// Position 1 stands for Teams[0] of the division, so this list has to be written with a first
// place of 1.
constexpr const char kCustomLeagueDiv1[] =
    "27 Apr: 1 v 2, 3 v 4, 5 v 6, 7 v 8; 4 May: 6 v 9, 2 v 7; 5 May: 9 v 5, 3 v 6, 4 v 2, 8 v 1; "
    "10 May: 1 v 5; 18 May: 9 v 3, 6 v 8, 2 v 5, 7 v 1; 25 May: 3 v 2, 4 v 5, 8 v 9; 1 Jun: 6 v 3; "
    "8 Jun: 9 v 4, 3 v 7, 5 v 8, 2 v 1; 15 Jun: 1 v 7, 5 v 3, 4 v 6; 22 Jun: 7 v 9, 8 v 6; "
    "6 Jul: 5 v 9, 2 v 8, 4 v 7; 13 Jul: 6 v 4, 7 v 2, 9 v 1; 17 Jul: 1 v 3; "
    "27 Jul: 1 v 6, 3 v 9, 2 v 4, 8 v 5; 29 Jul: 4 v 9; 3 Aug: 3 v 8, 5 v 1, 6 v 7; 5 Aug: 1 v 9, 2 v 3; "
    "6 Aug: 8 v 7; 10 Aug: 9 v 7, 6 v 1; 11 Aug: 5 v 4; 13 Aug: 7 v 6; 17 Aug: 2 v 9, 8 v 4; 20 Aug: 6 v 2; "
    "24 Aug: 9 v 8, 7 v 5, 4 v 3; 27 Aug: 3 v 5; 28 Aug: 1 v 4; 31 Aug: 7 v 3, 8 v 2; 2 Sep: 9 v 6; "
    "3 Sep: 5 v 2; 7 Sep: 4 v 8, 3 v 1; 9 Sep: 7 v 4; 10 Sep: 1 v 8; 14 Sep: 9 v 2, 6 v 5; "
    "21 Sep: 5 v 7, 2 v 6, 4 v 1, 8 v 3";
constexpr const char kCustomLeagueDiv2[] =
    "27 Apr: 1 v 2, 3 v 4, 5 v 6; 4 May: 4 v 5, 7 v 8, 2 v 9; 5 May: 6 v 1, 7 v 3, 9 v 4, 8 v 2; "
    "18 May: 1 v 7, 2 v 4, 5 v 9; 25 May: 6 v 4, 7 v 5, 3 v 2, 8 v 9; 8 Jun: 7 v 6, 1 v 9, 3 v 8, 5 v 2; "
    "15 Jun: 4 v 1, 2 v 8, 9 v 6; 22 Jun: 1 v 6, 9 v 3; 6 Jul: 3 v 1, 2 v 7, 5 v 8; "
    "13 Jul: 6 v 2, 3 v 5, 7 v 9, 8 v 4; 21 Jul: 9 v 7, 8 v 6; 23 Jul: 4 v 9; 27 Jul: 2 v 3; 28 Jul: 1 v 5; "
    "30 Jul: 7 v 2; 3 Aug: 4 v 3, 6 v 5, 9 v 1; 4 Aug: 1 v 4; 5 Aug: 6 v 9, 5 v 3, 8 v 7; "
    "10 Aug: 4 v 8, 3 v 6, 5 v 7; 12 Aug: 2 v 5; 13 Aug: 8 v 1; 17 Aug: 7 v 4, 3 v 9; 19 Aug: 1 v 3; "
    "24 Aug: 4 v 2, 6 v 7, 9 v 8; 26 Aug: 6 v 8; 31 Aug: 4 v 6, 9 v 2; 1 Sep: 5 v 1; 3 Sep: 8 v 3; "
    "7 Sep: 7 v 1, 2 v 6, 9 v 5; 14 Sep: 1 v 8, 3 v 7, 5 v 4; 21 Sep: 4 v 7, 6 v 3, 2 v 1, 8 v 5";
// The state season crosses a new year, so its fixtures come in two texts that are written under
// different group numbers. This one has 15 matches and kCustomShieldYear1 the other 15, together
// the 30 that six teams need to meet twice.
constexpr const char kCustomShieldYear0[] =
    "2 Nov: 1 v 2; 3 Nov: 3 v 4; 4 Nov: 5 v 6; 11 Nov: 2 v 1; 12 Nov: 3 v 5, 4 v 6; 18 Nov: 4 v 5; "
    "19 Nov: 2 v 6; 20 Nov: 1 v 3; 27 Nov: 4 v 1; 7 Dec: 6 v 3; 12 Dec: 2 v 5; 19 Dec: 1 v 4, 5 v 3; "
    "20 Dec: 6 v 2";
constexpr const char kCustomShieldYear1[] =
    "9 Jan: 5 v 2; 11 Jan: 4 v 3, 6 v 1; 21 Jan: 3 v 1; 23 Jan: 2 v 4, 6 v 5; 1 Feb: 1 v 5, 4 v 2; "
    "4 Feb: 3 v 6; 15 Feb: 1 v 6; 16 Feb: 2 v 3; 17 Feb: 5 v 4; 4 Mar: 5 v 1, 3 v 2, 6 v 4";
// The halves are uneven here, 14 matches before the new year and 16 after it, which is why
// StateLeagueCustom continues from the returned count and not from a fixed index.
constexpr const char kCustomOneDayCupYear0[] =
    "24 Oct: 1 v 2; 25 Oct: 3 v 4; 26 Oct: 5 v 6; 31 Oct: 3 v 6; 1 Nov: 4 v 2; 2 Nov: 5 v 1; 9 Nov: 2 v 1; "
    "16 Nov: 6 v 3; 23 Nov: 2 v 5; 29 Nov: 4 v 5; 5 Dec: 1 v 4; 7 Dec: 6 v 5; 17 Dec: 3 v 2; 18 Dec: 1 v 6";
constexpr const char kCustomOneDayCupYear1[] =
    "4 Jan: 4 v 6; 9 Jan: 2 v 4, 1 v 3; 17 Jan: 5 v 3; 18 Jan: 6 v 2; 21 Jan: 1 v 5; 26 Jan: 4 v 3; "
    "30 Jan: 2 v 6, 3 v 5; 1 Feb: 4 v 1; 13 Feb: 3 v 1; 14 Feb: 6 v 4; 15 Feb: 5 v 2; 21 Feb: 6 v 1; "
    "22 Feb: 5 v 4, 2 v 3";
// The dates and pairings of kCustomLeagueDiv1 with the numbers one lower: 6 v 9 there is 5 v 8
// here. The list needs a first place of 0; with 1, slot 0 would be refused and the other numbers
// would name the team one slot too early.
constexpr const char kNewLeagueDiv1[] =
    "27 Apr: 0 v 1, 2 v 3, 4 v 5, 6 v 7; 4 May: 5 v 8, 1 v 6; 5 May: 8 v 4, 2 v 5, 3 v 1, 7 v 0; "
    "10 May: 0 v 4; 18 May: 8 v 2, 5 v 7, 1 v 4, 6 v 0; 25 May: 2 v 1, 3 v 4, 7 v 8; 1 Jun: 5 v 2; "
    "8 Jun: 8 v 3, 2 v 6, 4 v 7, 1 v 0; 15 Jun: 0 v 6, 4 v 2, 3 v 5; 22 Jun: 6 v 8, 7 v 5; "
    "6 Jul: 4 v 8, 1 v 7, 3 v 6; 13 Jul: 5 v 3, 6 v 1, 8 v 0; 17 Jul: 0 v 2; "
    "27 Jul: 0 v 5, 2 v 8, 1 v 3, 7 v 4; 29 Jul: 3 v 8; 3 Aug: 2 v 7, 4 v 0, 5 v 6; 5 Aug: 0 v 8, 1 v 2; "
    "6 Aug: 7 v 6; 10 Aug: 8 v 6, 5 v 0; 11 Aug: 4 v 3; 13 Aug: 6 v 5; 17 Aug: 1 v 8, 7 v 3; 20 Aug: 5 v 1; "
    "24 Aug: 8 v 7, 6 v 4, 3 v 2; 27 Aug: 2 v 4; 28 Aug: 0 v 3; 31 Aug: 6 v 2, 7 v 1; 2 Sep: 8 v 5; "
    "3 Sep: 4 v 1; 7 Sep: 3 v 7, 2 v 0; 9 Sep: 6 v 3; 10 Sep: 0 v 7; 14 Sep: 8 v 1, 5 v 4; "
    "21 Sep: 4 v 6, 1 v 5, 3 v 0, 7 v 2";
constexpr const char kNewLeagueDiv2[] =
    "27 Apr: 0 v 1, 2 v 3, 4 v 5; 4 May: 3 v 4, 6 v 7, 1 v 8; 5 May: 5 v 0, 6 v 2, 8 v 3, 7 v 1; "
    "18 May: 0 v 6, 1 v 3, 4 v 8; 25 May: 5 v 3, 6 v 4, 2 v 1, 7 v 8; 8 Jun: 6 v 5, 0 v 8, 2 v 7, 4 v 1; "
    "15 Jun: 3 v 0, 1 v 7, 8 v 5; 22 Jun: 0 v 5, 8 v 2; 6 Jul: 2 v 0, 1 v 6, 4 v 7; "
    "13 Jul: 5 v 1, 2 v 4, 6 v 8, 7 v 3; 21 Jul: 8 v 6, 7 v 5; 23 Jul: 3 v 8; 27 Jul: 1 v 2; 28 Jul: 0 v 4; "
    "30 Jul: 6 v 1; 3 Aug: 3 v 2, 5 v 4, 8 v 0; 4 Aug: 0 v 3; 5 Aug: 5 v 8, 4 v 2, 7 v 6; "
    "10 Aug: 3 v 7, 2 v 5, 4 v 6; 12 Aug: 1 v 4; 13 Aug: 7 v 0; 17 Aug: 6 v 3, 2 v 8; 19 Aug: 0 v 2; "
    "24 Aug: 3 v 1, 5 v 6, 8 v 7; 26 Aug: 5 v 7; 31 Aug: 3 v 5, 8 v 1; 1 Sep: 4 v 0; 3 Sep: 7 v 2; "
    "7 Sep: 6 v 0, 1 v 5, 8 v 4; 14 Sep: 0 v 7, 2 v 6, 4 v 3; 21 Sep: 3 v 6, 5 v 2, 1 v 0, 7 v 4";
constexpr const char kNewChampionshipDiv1[] =
    "18 Apr: 0 v 1, 2 v 3, 4 v 5; 23 Apr: 7 v 8, 5 v 2, 1 v 6, 3 v 0; 30 Apr: 8 v 0, 4 v 3, 6 v 7; "
    "9 May: 1 v 5, 2 v 4, 3 v 6; 14 May: 7 v 1, 5 v 0, 4 v 8; 21 May: 0 v 4, 8 v 1, 6 v 2, 3 v 7; "
    "30 May: 7 v 5, 2 v 0, 4 v 6; 4 Jun: 7 v 6, 5 v 8, 1 v 0, 3 v 2; 27 Jun: 0 v 7, 8 v 2, 1 v 4, 6 v 3; "
    "2 Jul: 0 v 5, 8 v 3, 4 v 7; 9 Jul: 7 v 2, 1 v 8, 6 v 0, 3 v 4; 15 Jul: 5 v 7, 8 v 6, 1 v 3; "
    "23 Jul: 0 v 8, 5 v 3, 4 v 1; 25 Jul: 2 v 6; 30 Jul: 7 v 0, 8 v 5, 2 v 1, 6 v 4; 13 Aug: 1 v 7, 4 v 2; "
    "14 Aug: 6 v 5, 3 v 8; 20 Aug: 0 v 6, 2 v 7; 21 Aug: 5 v 1, 8 v 4; 26 Aug: 5 v 4, 2 v 8, 3 v 1; "
    "3 Sep: 0 v 2, 3 v 5; 4 Sep: 7 v 4; 5 Sep: 6 v 1; 10 Sep: 5 v 6, 8 v 7, 1 v 2; 11 Sep: 0 v 3; "
    "17 Sep: 7 v 3, 2 v 5, 4 v 0, 6 v 8";
constexpr const char kNewChampionshipDiv2[] =
    "18 Apr: 0 v 1, 2 v 7, 3 v 4, 5 v 6; 23 Apr: 1 v 4, 6 v 2, 7 v 8; 30 Apr: 0 v 7, 8 v 2, 4 v 5, 3 v 6; "
    "9 May: 1 v 2, 5 v 0; 14 May: 8 v 3, 2 v 4, 6 v 5, 7 v 1; 21 May: 8 v 0, 4 v 7, 3 v 2, 5 v 1; "
    "30 May: 0 v 3, 6 v 1, 5 v 8; 4 Jun: 1 v 0, 2 v 6, 4 v 8, 7 v 3; 27 Jun: 1 v 3, 4 v 2, 6 v 0, 7 v 5; "
    "2 Jul: 0 v 5, 6 v 4, 7 v 2, 3 v 8; 9 Jul: 0 v 2, 8 v 6, 1 v 7; 15 Jul: 8 v 5, 4 v 1, 3 v 0; "
    "23 Jul: 2 v 3, 6 v 7, 5 v 4; 24 Jul: 0 v 8; 30 Jul: 8 v 7, 2 v 5; 31 Jul: 3 v 1, 4 v 6; "
    "13 Aug: 1 v 8, 4 v 0, 5 v 3; 14 Aug: 7 v 6; 19 Aug: 2 v 1; 20 Aug: 0 v 6, 8 v 4, 3 v 7; 25 Aug: 1 v 5; "
    "26 Aug: 7 v 4; 3 Sep: 2 v 0, 4 v 3, 6 v 8, 5 v 7; 10 Sep: 1 v 6, 2 v 8, 7 v 0; 12 Sep: 3 v 5; "
    "17 Sep: 0 v 4, 8 v 1, 6 v 3, 5 v 2";

// The team of a place of a list: the position (from 1) or the slot (from 0) the token names.
struct PLACES {
    // Borrowed from the caller, and already filled when the calendar is written, because PlaceTeam
    // reads it for the tokens of a fixture.
    const uint32_t* puTeams;
    int iCount;
    int iFirst;   // the number of the first place: 1 for positions, 0 for slots
};

// The resolver WriteCalendar calls when tokens are places. It subtracts the first number to get an
// index: with iFirst 1 the token 9 gives index 8, the last of nine teams, while with iFirst 0 it
// would be out of range. The unsigned comparison also refuses a negative team id. A refused place
// is logged and becomes kTeamNone, and the calendar goes on with the next token.
int PlaceTeam(const char* pszToken, const void* pContext, const char* pszWho)
{
    const PLACES& s = *static_cast<const PLACES*>(pContext);
    const int i = CalendarPlace(pszToken) - s.iFirst;
    if (i < 0 || i >= s.iCount || s.puTeams[i] >= static_cast<uint32_t>(kTeamCount)) {
        LogPrintf("(%s) : No team in place %s\n", pszWho, pszToken);
        return kTeamNone;
    }
    return static_cast<int>(s.puTeams[i]);
}

// Wraps a team list as the context of PlaceTeam. The context can live on the stack because
// WriteCalendar uses it during the call and keeps no pointer to it. iTeams bounds the places, iMax
// the fixtures written to psList.
void WriteByPlaces(const char* pszText, GENERICMATCH* psList, int iMax, const uint32_t* puTeams, int iTeams, int iFirst,
                   const char* pszWho)
{
    const PLACES sPlaces = {puTeams, iTeams, iFirst};
    WriteCalendar(pszText, psList, iMax, VENUE_HOME_OF_B, PlaceTeam, &sPlaces, pszWho);
}

// A draw from the candidates, repeated until it hits one not yet taken.
int DrawUnused(const int* piCandidates, int iCount, const int* piTaken, int iTaken)
{
    // Ends only if some candidate is still free, so the caller must not ask for more teams than
    // the list holds. The later draws need more tries: with 17 of 18 counties taken, one try in
    // eighteen hits on average.
    for (;;) {
        // The count is the divisor, so an empty candidate list is not allowed.
        const int iTeam = piCandidates[RpRandomMT() % static_cast<uint32_t>(iCount)];
        bool bTaken = false;
        for (int i = 0; i < iTaken; ++i)
            bTaken |= piTaken[i] == iTeam;
        if (!bTaken)
            return iTeam;
    }
}

// ---------------------------------------------------------------------------------------
// World championship
// ---------------------------------------------------------------------------------------

const int kLeadingNations[10] = {TEAM_AUSTRALIA, TEAM_ENGLAND, TEAM_PAKISTAN,  TEAM_INDIA,      TEAM_ZIMBABWE,
                                 TEAM_SOUTH_AFRICA, TEAM_SRI_LANKA, TEAM_WEST_INDIES, TEAM_NEW_ZEALAND, TEAM_KENYA};
// Drawn for the places of a group after the fifth. Two groups of seven take two each, which uses
// up these four just as the first five places use up the ten leading nations.
const int kOtherNations[4] = {TEAM_NAMIBIA, TEAM_NETHERLANDS, TEAM_BANGLADESH, TEAM_CANADA};

// The grounds of a host region in turn: fixture k is played at ground k mod n.
const char* const kRegionGrounds1[] = {"Perth",      "Auckland",     "Melbourne", "Sydney",  "Hobart",          "Brisbane",
                                       "Wellington", "Christchurch", "Adelaide",  "Cairns", "North Wellington"};
// The number of names is repeated in kRegionGrounds, so a ground added or removed here needs its
// count changed there too.
const char* const kRegionGrounds2[] = {"Birmingham", "Bristol",   "Canterbury", "Cardiff",     "Chelmsford", "Chester le Street",
                                       "Derby",      "Hove",      "Leeds",      "Leicester",   "Lord's",     "Manchester",
                                       "Northampton", "Southampton", "Nottingham", "Taunton",  "The Oval",   "Worcester"};
const char* const kRegionGrounds3[] = {"Bangalore", "Mumbai",    "Kolkata",  "New Delhi", "Chennai", "Pune",   "Faisalabad", "Gujranwala",
                                       "Karachi",   "Lahore",    "Peshawar", "Rawalpindi", "Colombo", "Galle", "Kandy"};
const char* const kRegionGrounds4[] = {"Cape Town", "Centurion", "East London", "Johannesburg", "Port Elizabeth", "Harare"};
const char* const kRegionGrounds5[] = {"Saint John's", "Bridgetown", "Kingston", "Port of Spain", "Georgetown"};

// Pairs a list of ground names with its length, as the lists differ in size and the fixtures wrap
// round at the end of theirs.
struct REGIONGROUNDS {
    const char* const* ppszGrounds;
    int iCount;
};
// Indexed by host region minus one. A count above the real length would make WorldCupCustom read
// past the list of names.
const REGIONGROUNDS kRegionGrounds[5] = {
    {kRegionGrounds1, 11}, {kRegionGrounds2, 18}, {kRegionGrounds3, 15}, {kRegionGrounds4, 6}, {kRegionGrounds5, 5},
};

// ---------------------------------------------------------------------------------------
// The county competitions
// ---------------------------------------------------------------------------------------

// The eighteen counties of the real divisions, division 1 first.
const int kChampionshipCounties[18] = {TEAM_SUSSEX, TEAM_MIDDLESEX, TEAM_KENT, TEAM_SURREY, TEAM_LEICESTERSHIRE,
                                       TEAM_LANCASHIRE, TEAM_NOTTINGHAMSHIRE, TEAM_WARWICKSHIRE, TEAM_ESSEX,
                                       TEAM_YORKSHIRE, TEAM_HAMPSHIRE, TEAM_GLAMORGAN, TEAM_GLOUCESTERSHIRE,
                                       TEAM_SOMERSET, TEAM_WORCESTERSHIRE, TEAM_NORTHAMPTONSHIRE, TEAM_DURHAM,
                                       TEAM_DERBYSHIRE};
// The same eighteen counties as in kChampionshipCounties, but split differently: Sussex is in the
// first nine there and in the second nine here. The order matters, since CountyLeagueCustom takes
// the first nine as division 1.
const int kLeagueCounties[18] = {TEAM_YORKSHIRE, TEAM_WORCESTERSHIRE, TEAM_KENT, TEAM_SURREY, TEAM_LEICESTERSHIRE,
                                 TEAM_GLOUCESTERSHIRE, TEAM_WARWICKSHIRE, TEAM_GLAMORGAN, TEAM_ESSEX,
                                 TEAM_SUSSEX, TEAM_HAMPSHIRE, TEAM_NORTHAMPTONSHIRE, TEAM_LANCASHIRE,
                                 TEAM_MIDDLESEX, TEAM_SOMERSET, TEAM_NOTTINGHAMSHIRE, TEAM_DURHAM, TEAM_DERBYSHIRE};
// The number of random exchanges made within a division. One that picks the same place twice
// changes nothing.
constexpr int kDivisionSwaps = 45;

// Eighteen counties in a random order.
void DrawCounties(const int* piCounties, int* piOut)
{
    // The output doubles as the list of teams already taken. Passing i as its length keeps the
    // draw from reading entries that are not yet written.
    for (int i = 0; i < 18; ++i)
        piOut[i] = DrawUnused(piCounties, 18, piOut, i);
}

// Builds either county league from its list of counties and its two position templates. With
// bShuffle the eighteen counties are drawn afresh, so a county can land in either division;
// without it the divisions keep their members and only the places change. The places decide who
// meets whom on which date, because the templates are fixed.
void CountyLeagueCustom(CRICKETTOURNAMENT* psRecord, uint32_t eType, int bShuffle, const int* piCounties,
                        const char* const (&apszTemplates)[kCountyDivisions], const char* pszWho)
{
    SetHead(psRecord, eType, TST_NONE, TM_CUSTOM);
    // The championship is played over four days without a limit of overs. For the league the
    // defaults in force on entry stay as they are.
    if (eType == TT_COUNTY_CHAMPIONSHIP) {
        TournamentSetDefaultFormat(4);
        TournamentSetDefaultOvers(-1);
    }
    int aiTeams[18];
    if (bShuffle) {
        DrawCounties(piCounties, aiTeams);
    } else {
        // The real divisions keep their members; only their places change, in both alike.
        memcpy(aiTeams, piCounties, sizeof(aiTeams));
        // The same two places are exchanged in both divisions. With b = 0 and c = 4 the first
        // exchange of the championship swaps Sussex with Leicestershire and, nine entries further
        // on, Yorkshire with Somerset.
        for (int i = 0; i < kDivisionSwaps; ++i) {
            const int b = static_cast<int>(RpRandomMT() % kCountyDivisionTeams);
            const int c = static_cast<int>(RpRandomMT() % kCountyDivisionTeams);
            std::swap(aiTeams[b], aiTeams[c]);
            std::swap(aiTeams[kCountyDivisionTeams + b], aiTeams[kCountyDivisionTeams + c]);
        }
    }
    // The National League is stored in this part as well, whatever its name says.
    S_CountyLeaguePart& sPart = psRecord->CountyChampionship;
    for (int d = 0; d < kCountyDivisions; ++d) {
        for (int k = 0; k < kCountyDivisionTeams; ++k) {
            // The flat list is cut into nines: d = 1 and k = 2 read aiTeams[11].
            sPart.Teams[d][k] = static_cast<uint32_t>(aiTeams[kCountyDivisionTeams * d + k]);
            sPart.Standings[d][k].Team = sPart.Teams[d][k];
        }
        // The teams of the division must be in place first, since the positions of the template
        // are looked up in sPart.Teams[d].
        WriteByPlaces(apszTemplates[d], sPart.Fixtures[d], kCountyDivisionFixtures, sPart.Teams[d],
                      kCountyDivisionTeams, 1, pszWho);
    }
}

// ---------------------------------------------------------------------------------------
// The state competitions
// ---------------------------------------------------------------------------------------

const int kSetupCustomStates[kStateTeams] = {TEAM_QUEENSLAND, TEAM_VICTORIA, TEAM_TASMANIA, TEAM_NEW_SOUTH_WALES,
                                  TEAM_WESTERN_AUSTRALIA, TEAM_SOUTH_AUSTRALIA};

// Puts the six states in a random order without repeats. The signed copy is there because
// DrawUnused compares against a list of int while the caller's order is unsigned.
void DrawStates(uint32_t* puOrder)
{
    int aiDrawn[kStateTeams];
    for (int i = 0; i < kStateTeams; ++i) {
        aiDrawn[i] = DrawUnused(kSetupCustomStates, kStateTeams, aiDrawn, i);
        puOrder[i] = static_cast<uint32_t>(aiDrawn[i]);
    }
}

// Builds either state competition from an order of the six states, which settles the position of a
// state in the templates. A caller that passes an order can give two competitions the same one;
// with a null order a new one is drawn here.
void StateLeagueCustom(const uint32_t* puOrder, CRICKETTOURNAMENT* psRecord, uint32_t eType, const char* pszYear0,
                       const char* pszYear1, const char* pszWho)
{
    SetHead(psRecord, eType, TST_FIRSTROUND, TM_CUSTOM);
    if (eType == TT_STATE_SHIELD) {
        TournamentSetDefaultFormat(4);
        TournamentSetDefaultOvers(-1);
    } else {
        // The cup sets the length of a match but not its overs, so it depends on the overs its
        // caller left in force.
        TournamentSetDefaultFormat(1);
    }
    // Both state competitions use this part, the one-day cup included.
    S_StateLeaguePart& sPart = psRecord->StateShield;
    uint32_t auOrder[kStateTeams];
    if (puOrder != NULL)
        memcpy(auOrder, puOrder, sizeof(auOrder));
    else
        DrawStates(auOrder);
    for (int i = 0; i < kStateTeams; ++i) {
        sPart.Teams[i] = auOrder[i];
        sPart.Standings[i].Team = auOrder[i];
    }
    // The context points into the record, so the teams copied in the loop above are the ones the
    // positions resolve to.
    const PLACES sPlaces = {sPart.Teams, kStateTeams, 1};
    // The group is a default that has to be set before the matches it is meant for are
    // initialised. Group 1 is still in force when the function returns.
    TournamentSetDefaultGroup(0);
    const int n = WriteCalendar(pszYear0, sPart.League, kStateLeagueFixtures, VENUE_HOME_OF_B, PlaceTeam, &sPlaces, pszWho);
    TournamentSetDefaultGroup(1);
    // The second text goes on where the first stopped: the shield at League[15], the one-day cup
    // at League[14], with the remaining capacity as the limit. A failed read returns -1, which
    // would otherwise index the entry before the list.
    if (n >= 0)
        WriteCalendar(pszYear1, &sPart.League[n], kStateLeagueFixtures - n, VENUE_HOME_OF_B, PlaceTeam, &sPlaces, pszWho);
}

// ---------------------------------------------------------------------------------------
// New seasons
// ---------------------------------------------------------------------------------------

constexpr int kPromoted = 3;   // rows 6..8 of division 1 change places with rows 0..2 of division 2

// Turns last season's record into the next one in place. Teams, Standings and the human flags are
// inputs before they are overwritten, so the order is fixed: note who was human, exchange the
// promoted and relegated teams, rebuild the team lists, restore the flags, clear the table, then
// write the fixtures. The record must still hold the final table when this is called.
void CountyLeagueNewSeason(CRICKETTOURNAMENT* psRecord, uint32_t eType, const char* const (&apszCalendars)[kCountyDivisions],
                           const char* pszWho)
{
    TournamentResetPlayerStats();
    TournamentResetTeamListStats();
    SetHead(psRecord, eType, TST_NONE, TM_CUSTOM);
    if (eType == TT_COUNTY_CHAMPIONSHIP) {
        TournamentSetDefaultFormat(4);
        TournamentSetDefaultOvers(-1);
    }
    S_CountyLeaguePart& sPart = psRecord->CountyChampionship;
    // Who was human last season.
    uint32_t auPairs[2 * kCountyDivisions * kCountyDivisionTeams];
    for (int d = 0; d < kCountyDivisions; ++d)
        for (int k = 0; k < kCountyDivisionTeams; ++k) {
            const int i = d * kCountyDivisionTeams + k;
            // The list alternates team and flag, the layout TournamentPairLookup expects. Two
            // divisions of nine give 18 pairs, or 36 entries.
            auPairs[2 * i] = sPart.Teams[d][k];
            // Read now because the loops below reassign the slots and set their flags to zero.
            auPairs[2 * i + 1] = TournamentIsHuman(psRecord, static_cast<int>(sPart.Teams[d][k]));
        }
    // The bottom three of division 1 go down, the top three of division 2 up, by the table as
    // it stands.
    for (int k = 0; k < kPromoted; ++k)
        std::swap(sPart.Standings[0][kCountyDivisionTeams - kPromoted + k].Team, sPart.Standings[1][k].Team);
    // The rows of the table become the slots of the new season, which also fixes the calendar of a
    // team. After the exchange the team that finished in row 6 of division 1 sits in slot 0 of
    // division 2, and the one from row 0 there has slot 6 of division 1.
    for (int d = 0; d < kCountyDivisions; ++d)
        for (int k = 0; k < kCountyDivisionTeams; ++k) {
            uint32_t uTeam = sPart.Standings[d][k].Team;
            if (uTeam >= static_cast<uint32_t>(kTeamCount)) {
                LogPrintf("(%s) : Division %d row %d holds no team (%u)\n", pszWho, d + 1, k, uTeam);
                uTeam = kTeamNone;
            }
            sPart.Teams[d][k] = uTeam;
            // The flag belongs to the slot and not to the team, so it is cleared before the human
            // teams are marked in their new slots.
            sPart.Human[d][k] = 0;
        }
    // A separate pass, so that both divisions have their new teams before a human team is marked.
    // A slot without a team is passed over.
    for (int d = 0; d < kCountyDivisions; ++d)
        for (int k = 0; k < kCountyDivisionTeams; ++k)
            if (sPart.Teams[d][k] != static_cast<uint32_t>(kTeamNone) &&
                TournamentPairLookup(auPairs, sPart.Teams[d][k]) != 0)
                TournamentSetHuman(psRecord, static_cast<int>(sPart.Teams[d][k]));
    // The old results are wiped once the order of the rows has been used; the team is taken from
    // Teams, so a refused row now holds kTeamNone in the table as well.
    for (int d = 0; d < kCountyDivisions; ++d)
        for (int k = 0; k < kCountyDivisionTeams; ++k) {
            GENERICSTANDING& sRow = sPart.Standings[d][k];
            const uint32_t uTeam = sPart.Teams[d][k];
            memset(&sRow, 0, sizeof(sRow));
            sRow.Team = uTeam;
        }
    for (int d = 0; d < kCountyDivisions; ++d)
        WriteByPlaces(apszCalendars[d], sPart.Fixtures[d], kCountyDivisionFixtures, sPart.Teams[d], kCountyDivisionTeams,
                      0, pszWho);
}

}  // namespace

// Draws a random venue row above iLowest and below iBound, trying again when it hits an excluded
// one. The exclusion list is compared with the row before the one returned: for 0 and 11, c runs
// from 0 to 9, the values 2, 3, 4 and 6 are refused, and the result is 1, 2, 6, 8, 9 or 10.
int WorldSeriesPickVenue(int iLowest, int iBound)
{
    // Grounds only: never the rows just before a region's header, nor 2, 3, 4 and 6 (counted
    // from iLowest + 1).
    static const int kExcluded[] = {2, 3, 4, 6, 10, 11, 30, 31, 38, 39, 43, 44, 50, 51, 58, 59, 65, 66, 70, 71, 77, 78, 80, -1};
    const int iRange = iBound - iLowest - 1;
    // An empty range would make the remainder below divide by zero, and a negative one would turn
    // into a huge unsigned bound.
    if (iRange <= 0) {
        LogPrintf("(WorldSeriesPickVenue) : No ground between %d and %d\n", iLowest, iBound);
        return kAdelaide;
    }
    // The tries are limited because a range can be excluded entirely. With iLowest 2 and iBound 5
    // the candidates are 2 and 3, both on the list, and the result is Adelaide.
    for (int iTry = 0; iTry < 10000; ++iTry) {
        const int c = static_cast<int>(RpRandomMT() % static_cast<uint32_t>(iRange));
        bool bExcluded = false;
        for (int iId : kExcluded)
            bExcluded |= iLowest + c == iId;
        if (!bExcluded)
            return iLowest + c + 1;
    }
    return kAdelaide;
}

// Searches a flat table of keys and values, with key i at 2 * i and its value right after it. The
// table must hold kTournamentPairs pairs, since there is no end mark. The first match wins if a
// key appears twice. A null table and a missing key both give 0, which the caller cannot tell from
// a stored 0.
uint32_t TournamentPairLookup(const uint32_t* puTable, uint32_t uKey)
{
    if (puTable == NULL)
        return 0;
    for (int i = 0; i < kTournamentPairs; ++i)
        if (puTable[2 * i] == uKey)
            return puTable[2 * i + 1];
    return 0;
}

// Draws two groups, five leading nations and then the others in each, and spreads the group
// fixtures over the grounds of the host region. The teams must be in the record before
// WorldCupWriteGroupFixtures is called, as it gets no team list of its own.
void WorldCupCustom(CRICKETTOURNAMENT* psRecord, int iHostRegion)
{
    constexpr const char* kWho = "WorldCupCustom";
    // This set-up writes the real schedule's mode itself.
    SetHead(psRecord, TT_WORLD_CHAMPIONSHIP, TST_FIRSTROUND, TM_DEFAULT);
    S_WorldCupPart& sCup = psRecord->WorldCup;
    // Stored as passed, even when it is outside 1 to 5; the replacement further down affects the
    // choice of grounds and not this field.
    sCup.HostRegion = static_cast<uint32_t>(iHostRegion);
    int aiDrawn[14];
    int n = 0;
    for (int g = 0; g < kWorldCupGroups; ++g) {
        for (int k = 0; k < kWorldCupGroupTeams; ++k) {
            // One list of taken teams runs through both groups, so a nation cannot be drawn twice.
            // The tenth leading nation is the only one left by then, and the draw repeats until it
            // comes up.
            aiDrawn[n] = k < 5 ? DrawUnused(kLeadingNations, 10, aiDrawn, n) : DrawUnused(kOtherNations, 4, aiDrawn, n);
            sCup.Teams[g][k] = static_cast<uint32_t>(aiDrawn[n]);
            sCup.GroupStandings[g][k].Team = sCup.Teams[g][k];
            ++n;
        }
    }
    // A region outside 1..5 plays in southern Africa, as its later stages do.
    const REGIONGROUNDS& sGrounds = kRegionGrounds[iHostRegion >= 1 && iHostRegion <= 5 ? iHostRegion - 1 : 3];
    if (iHostRegion < 1 || iHostRegion > 5)
        LogPrintf("(WorldCupCustom) : Invalid host region %d\n", iHostRegion);
    int aiVenues[kWorldCupGroups * kWorldCupGroupFixtures];
    // Grounds repeat in turn: region 5 has five, so fixture 7 is played at index 2, Kingston.
    for (int k = 0; k < kWorldCupGroups * kWorldCupGroupFixtures; ++k)
        aiVenues[k] = CalendarVenue(sGrounds.ppszGrounds[k % sGrounds.iCount]);
    int aiWritten[kWorldCupGroups] = {0, 0};
    WorldCupWriteGroupFixtures(psRecord, aiVenues, aiWritten, kWho);
}

// Builds the series from a list of kWorldSeriesTeams entries in which -1 marks an unused place.
// Three or more teams play a league in January, each pair meeting twice in random order; with
// fewer the series opens with its finals.
void WorldSeriesCustom(CRICKETTOURNAMENT* psRecord, const uint32_t* puTeams)
{
    if (puTeams == NULL) {
        LogPrintf("(WorldSeriesCustom) : Invalid Pointer Passed\n");
        return;
    }
    S_WorldSeriesPart& sSeries = psRecord->WorldSeries;
    int iCount = 0;
    // Clears the places first, because the loop below fills just the first iCount of them and the
    // rest must not keep an earlier team.
    for (int i = 0; i < kWorldSeriesTeams; ++i) {
        sSeries.Standings[i].Team = kTeamNone;
        sSeries.Teams[i] = kTeamNone;
    }
    for (int i = 0; i < kWorldSeriesTeams; ++i) {
        // Unused places are skipped and the others move up, so later code can rely on the first
        // iCount entries being teams: a list of 5, -1, 7 is stored as 5, 7.
        if (static_cast<int32_t>(puTeams[i]) == -1)
            continue;
        sSeries.Standings[iCount].Team = puTeams[i];
        sSeries.Teams[iCount] = puTeams[i];
        ++iCount;
    }
    SetHead(psRecord, TT_WORLD_SERIES, iCount < 3 ? TST_FINALS : TST_FIRSTROUND, TM_CUSTOM);
    const int iTeam1 = static_cast<int>(sSeries.Teams[0]), iTeam2 = static_cast<int>(sSeries.Teams[1]);
    if (iCount < 3) {
        const FIXTUREPLACE kFinals[kWorldSeriesFinals] = {
            {kMelbourne, 23, kJanuary}, {kSydney, 25, kJanuary}, {kAdelaide, 27, kJanuary}};
        for (int i = 0; i < kWorldSeriesFinals; ++i)
            GenericMatchInit(kFinals[i].iVenue, kFinals[i].iDay, &sSeries.Finals[i], iTeam1, iTeam2, kFinals[i].iMonth);
    } else {
        // n ends as iCount * (iCount - 1), so three teams give 6 matches and four give 12. The
        // League array must have room for that number.
        int n = 0;
        for (int i = 0; i < iCount; ++i)
            for (int j = i + 1; j < iCount; ++j)
                for (int iTwice = 0; iTwice < 2; ++iTwice)
                    GenericMatchInit(WorldSeriesPickVenue(0, 11), 1, &sSeries.League[n++],
                                     static_cast<int>(sSeries.Teams[i]), static_cast<int>(sSeries.Teams[j]), kJanuary);
        // Sixty random exchanges break up the order of the nested loops, in which the two matches
        // of a pair are neighbours. At least three teams are present here, so n is not zero.
        for (int i = 0; i < 60; ++i) {
            const int a = static_cast<int>(RpRandomMT() % static_cast<uint32_t>(n));
            const int b = static_cast<int>(RpRandomMT() % static_cast<uint32_t>(n));
            std::swap(sSeries.League[a], sSeries.League[b]);
        }
        // Fixture k on day k + 1 of January.
        for (int k = 0; k < n; ++k) {
            // The matches were all initialised for day 1. Their days are set after the exchanges
            // so that the list stays in date order; the mask clears the day bits and leaves the
            // other bits of Info untouched.
            GENERICMATCH& s = sSeries.League[k];
            s.Info = (s.Info & ~(GENERICMATCH_INFO_DAY_MASK << GENERICMATCH_INFO_DAY_SHIFT)) |
                     (static_cast<uint32_t>(k + 1) << GENERICMATCH_INFO_DAY_SHIFT);
        }
        // Entries beyond the last match hold no teams and carry the played flag, so they do not
        // look like matches still to come.
        for (int k = n; k < kWorldSeriesLeagueFixtures; ++k) {
            memset(&sSeries.League[k], 0, sizeof(sSeries.League[k]));
            sSeries.League[k].TeamA = kTeamNone;
            sSeries.League[k].TeamB = kTeamNone;
            sSeries.League[k].Info = GENERICMATCH_INFO_PLAYED;
        }
    }
    // Australia always at home.
    auto HomeAustralia = [](GENERICMATCH& s) {
        // The home side is TeamB, so Australia is moved there when it was written as TeamA. A
        // match without Australia, or with it already in TeamB, is left alone.
        if (s.TeamA == TEAM_AUSTRALIA)
            std::swap(s.TeamA, s.TeamB);
    };
    for (GENERICMATCH& s : sSeries.League)
        HomeAustralia(s);
    for (GENERICMATCH& s : sSeries.Finals)
        HomeAustralia(s);
}

// Builds a league of four teams, each pair meeting once, at a single ground on six successive
// days. The input holds the teams first and the choice of month in the entry after them, so it
// needs kSharjahTeams + 1 values.
void SharjahCustom(const uint32_t* puTeamsAndMonth, CRICKETTOURNAMENT* psRecord)
{
    if (puTeamsAndMonth == NULL) {
        LogPrintf("(SharjahCustom) : Invalid Pointer Passed\n");
        return;
    }
    SetHead(psRecord, TT_SHARJAH, TST_FIRSTROUND, TM_CUSTOM);
    S_SharjahPart& sSeries = psRecord->Sharjah;
    for (int i = 0; i < kSharjahTeams; ++i) {
        sSeries.Teams[i] = puTeamsAndMonth[i];
        sSeries.Standings[i].Team = puTeamsAndMonth[i];
    }
    // The value 8 selects March and any other value May; it is a code of the caller and not the
    // number of the month.
    const int iMonth = puTeamsAndMonth[kSharjahTeams] == 8 ? kMarch : kMay;
    // Pairs count teams from 1, hence the subtraction below. The rows are in order of play: row 0
    // is teams 1 and 2 on the 18th, row 5 teams 1 and 4 on the 23rd.
    static const int kPairs[kSharjahLeagueFixtures][2] = {{1, 2}, {3, 4}, {2, 4}, {3, 1}, {3, 2}, {1, 4}};
    for (int k = 0; k < kSharjahLeagueFixtures; ++k)
        GenericMatchInit(kSharjah, 18 + k, &sSeries.League[k], static_cast<int>(sSeries.Teams[kPairs[k][0] - 1]),
                         static_cast<int>(sSeries.Teams[kPairs[k][1] - 1]), iMonth);
}

// The templates passed here must be the ones numbered from 1, because CountyLeagueCustom writes
// them with that first place.
void CountyChampionshipCustom(CRICKETTOURNAMENT* psRecord, int bShuffle)
{
    CountyLeagueCustom(psRecord, TT_COUNTY_CHAMPIONSHIP, bShuffle, kChampionshipCounties,
                       {kCustomChampionshipDiv1, kCustomChampionshipDiv2}, "CountyChampionshipCustom");
}

void NationalLeagueCustom(CRICKETTOURNAMENT* psRecord, int bShuffle)
{
    CountyLeagueCustom(psRecord, TT_NATIONAL_LEAGUE, bShuffle, kLeagueCounties, {kCustomLeagueDiv1, kCustomLeagueDiv2},
                       "NationalLeagueCustom");
}

// Draws all eighteen counties into random places and writes the preliminary and the first round.
// The season builders also use it, so a new season gets a fresh draw and keeps nothing of the old
// cup.
void CountyKnockoutCustom(CRICKETTOURNAMENT* psRecord)
{
    // Clears the head and the cup's own part and no more, since the record may be one of several
    // inside a season record and a larger clear would run into its neighbour. SetHead has to
    // follow, or the head would be wiped again.
    memset(psRecord, 0, kTournamentHeadBytes + sizeof(S_CountyKnockoutPart));
    SetHead(psRecord, TT_COUNTY_KNOCKOUT, TST_PRELIMINARY, TM_CUSTOM);
    S_CountyKnockoutPart& sCup = psRecord->CountyKnockout;
    int aiTeams[18];
    DrawCounties(kChampionshipCounties, aiTeams);
    for (int i = 0; i < kCountyKnockoutTeams; ++i)
        sCup.Teams[i] = static_cast<uint32_t>(aiTeams[i]);
    // The last four drawn places play the two preliminary matches; places 1 to 14 do not appear
    // until the first round.
    WriteByPlaces("7 May: 15 v 16, 17 v 18", sCup.Preliminary, 2, sCup.Teams, kCountyKnockoutTeams, 1,
                  "CountyKnockoutCustom");
    WriteByPlaces("28 May: 1 v 2, 3 v 4, 5 v 6, 7 v 8, 9 v 10, 11 v 12, 13 v 14, 15 v 15", sCup.FirstRound, 8, sCup.Teams,
                  kCountyKnockoutTeams, 1, "CountyKnockoutCustom");
}

// Sets up the three county competitions inside one season record. The order matters because they
// share the default format and overs: the league and the cup rely on the values in force, while
// the championship replaces them with four days and no limit, so it comes last.
void EnglishCountySeasonCustom(CRICKETTOURNAMENT* psRecord, int bShuffle)
{
    S_EnglishSeasonPart& sSeason = psRecord->EnglishSeason;
    NationalLeagueCustom(TournamentSubRecord(&sSeason.League), bShuffle);
    // A league of 45 overs is followed by a cup of 50. Any other setting is carried over to the
    // cup unchanged.
    if (TournamentGetDefaultOvers() == 45)
        TournamentSetDefaultOvers(50);
    CountyKnockoutCustom(TournamentSubRecord(&sSeason.Knockout));
    CountyChampionshipCustom(TournamentSubRecord(&sSeason.Championship), bShuffle);
}

void StateShieldCustom(const uint32_t* puOrder, CRICKETTOURNAMENT* psRecord)
{
    StateLeagueCustom(puOrder, psRecord, TT_STATE_SHIELD, kCustomShieldYear0, kCustomShieldYear1, "StateShieldCustom");
}

// Leaves the overs to the caller, unlike the shield, which sets its own.
void StateOneDayCupCustom(const uint32_t* puOrder, CRICKETTOURNAMENT* psRecord)
{
    StateLeagueCustom(puOrder, psRecord, TT_STATE_ONE_DAY_CUP, kCustomOneDayCupYear0, kCustomOneDayCupYear1,
                      "StateOneDayCupCustom");
}

// Gives both competitions the same positions, so a state has the same number in both sets of
// templates. The one-day cup goes first: the shield leaves the default overs at -1, and the cup
// would take that over.
void AustralianStateSeasonCustom(CRICKETTOURNAMENT* psRecord)
{
    // One draw for both competitions.
    uint32_t auOrder[kStateTeams];
    DrawStates(auOrder);
    S_AustralianSeasonPart& sSeason = psRecord->AustralianSeason;
    StateOneDayCupCustom(auOrder, TournamentSubRecord(&sSeason.OneDayCup));
    StateShieldCustom(auOrder, TournamentSubRecord(&sSeason.Shield));
}

// Needs the templates numbered from 0, because CountyLeagueNewSeason writes them with that first
// slot.
void CountyChampionshipNewSeason(CRICKETTOURNAMENT* psRecord)
{
    CountyLeagueNewSeason(psRecord, TT_COUNTY_CHAMPIONSHIP, {kNewChampionshipDiv1, kNewChampionshipDiv2},
                          "CountyChampionshipNewSeason");
}

void NationalLeagueNewSeason(CRICKETTOURNAMENT* psRecord)
{
    CountyLeagueNewSeason(psRecord, TT_NATIONAL_LEAGUE, {kNewLeagueDiv1, kNewLeagueDiv2}, "NationalLeagueNewSeason");
}

// Follows the order of EnglishCountySeasonCustom for the same reason, the shared defaults. The two
// leagues are carried on from their final tables, while the knockout has no promotion to work out
// and is simply drawn again.
void EnglishSeasonNewSeason(CRICKETTOURNAMENT* psRecord, int iParameter)
{
    S_EnglishSeasonPart& sSeason = psRecord->EnglishSeason;
    NationalLeagueNewSeason(TournamentSubRecord(&sSeason.League));
    if (TournamentGetDefaultOvers() == 45)
        TournamentSetDefaultOvers(50);
    CountyKnockoutCustom(TournamentSubRecord(&sSeason.Knockout));
    CountyChampionshipNewSeason(TournamentSubRecord(&sSeason.Championship));
    // The flags are reset in the three sub-records after their builders have run, so none of them
    // starts the new season with the value of the old one.
    sSeason.League.sHead.bEndShown = 0;
    sSeason.Knockout.sHead.bEndShown = 0;
    sSeason.Championship.sHead.bEndShown = 0;
}
