// What the set-ups share: the head every set-up writes, and the writing of a calendar text
// (calendar_local.h) into a fixture list.
#pragma once

#include "lib/tournament/calendar_local.h"
#include "lib/tournament/tournament.h"

namespace tournament_setup {

using tournament_calendar::S_CalendarFixture;

// The most fixtures one calendar text holds (the test championship's first year).
constexpr int kCalendarMax = 80;

// Type, stage and mode of a record or a season's competition.
inline void SetHead(CRICKETTOURNAMENT* psRecord, uint32_t eType, uint32_t eStage, uint32_t eMode)
{
    psRecord->eType = eType;
    psRecord->SubType = eStage;
    psRecord->eMode = eMode;
}

// Where a fixture of a calendar is played.
enum E_VenueRule {
    VENUE_NAMED,        // the ground in brackets
    VENUE_HOME_OF_B,    // the home ground of the home side
    VENUE_HOME_OF_A     // the home ground of the visiting side (the county knockout cup)
};

// The team a token names: a team table code, or a place the caller fills.
using TEAMRESOLVEFN = int (*)(const char* pszToken, const void* pContext, const char* pszWho);
// Codes only.
int TeamByCode(const char* pszToken, const void* pContext, const char* pszWho);

// Reads the calendar and writes its fixtures into psList in order with GenericMatchInit and
// the fixture defaults: at most iMax, the venue by eVenue. A fixture that names a length in
// days takes it as its format; eVenue VENUE_NAMED with no ground in brackets gives venue 0.
// The number written; -1 when the text cannot be read (logged, nothing written).
int WriteCalendar(const char* pszText, GENERICMATCH* psList, int iMax, E_VenueRule eVenue, TEAMRESOLVEFN pfnTeam,
                  const void* pContext, const char* pszWho);

// Team ids into a standings table's Team fields and a Teams list, as the calendar's codes.
void SetTeamsByCode(const char* const* ppszCodes, int iCount, GENERICSTANDING* psRows, uint32_t* puTeams,
                    const char* pszWho);

// The 42 group fixtures of the world championship between the teams of its two Teams lists,
// in playing order, each group's into its own list: at the grounds of the real schedule, or
// at piVenues[k] for fixture k when piVenues is not NULL. piWritten[g]: the fixtures written
// into group g. The number read.
int WorldCupWriteGroupFixtures(CRICKETTOURNAMENT* psRecord, const int* piVenues, int* piWritten, const char* pszWho);

}  // namespace tournament_setup
