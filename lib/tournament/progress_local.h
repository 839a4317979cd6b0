// What the next-fixture functions of the competitions and of the foreign tours share.
#pragma once

#include <cstdint>

#include "lib/tournament/tournament.h"

namespace tournament_progress {

// Months count from 0.
enum : int {
    kJanuary = 0, kFebruary, kMarch, kApril, kMay, kJune, kJuly, kAugust, kSeptember, kOctober, kNovember, kDecember
};

// Venue ids of the grounds the stages are played at.
enum : int {
    kAdelaide = 1, kBrisbane = 2, kMelbourne = 8, kSydney = 10, kBirmingham = 13, kLeeds = 21,
    kLords = 23, kManchester = 24, kNottingham = 26, kTheOval = 29, kBangalore = 33, kMumbai = 34,
    kKolkata = 35, kNewDelhi = 36, kChennai = 37, kDhaka = 41, kSharjah = 42, kAuckland = 46,
    kChristchurch = 47, kNorthWellington = 50, kFaisalabad = 53, kKarachi = 55, kLahore = 56,
    kCapeTown = 61, kCenturion = 62, kEastLondon = 63, kJohannesburg = 64, kPortElizabeth = 65,
    kColombo = 68, kKandy = 70, kSaintJohns = 73, kBridgetown = 74, kGeorgetown = 75, kKingston = 76,
    kPortOfSpain = 77, kHarare = 80
};

// Where and when a fixture of a new stage is played.
struct FIXTUREPLACE {
    int iVenue, iDay, iMonth;
};

bool FixtureIsPlayed(const GENERICMATCH* psMatch);
int FixtureMonth(const GENERICMATCH* psMatch);
int FixtureDay(const GENERICMATCH* psMatch);
int FixtureGroup(const GENERICMATCH* psMatch);

// The first fixture not played: of a list, of a list in the order of its indices, or the
// one fixture.
GENERICMATCH* FirstUnplayed(GENERICMATCH* psList, int iCount);
GENERICMATCH* FirstUnplayedInOrder(GENERICMATCH* psList, const uint8_t* pucOrder, int iCount);
GENERICMATCH* UnplayedOrNull(GENERICMATCH* psMatch);
// The earlier of two fixtures by month and day, the year not compared; equal dates give a,
// a NULL one loses.
GENERICMATCH* EarlierByDate(GENERICMATCH* psA, GENERICMATCH* psB);

// The fixture defaults from a fixture: its format and overs, and its group with bGroup.
void DefaultsFrom(const GENERICMATCH* psMatch, bool bGroup);

// The side a fixture sends on to the next stage: its winner, or, for a fixture that ended
// without one, one of its two teams drawn (logged as from pszFunction).
int SeedWinner(const GENERICMATCH* psMatch, const char* pszFunction);
// The team of row iRow of a table; 70 (logged) for a row that holds no team.
int SeedRow(const GENERICSTANDING* psRows, int iRow, const char* pszFunction);

}  // namespace tournament_progress
