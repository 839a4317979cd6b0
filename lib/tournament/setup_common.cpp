// What the set-ups share (see setup_local.h).
#include "lib/match/database/database.h"
#include "lib/match/venue/venue.h"
#include "lib/system/log/log.h"
#include "lib/tournament/setup_local.h"

namespace tournament_setup {

using namespace tournament_calendar;

// Turns calendar text into the fixtures of a tournament and fills team lists from codes.
// WriteCalendar parses the whole text first, then resolves the two team tokens of a fixture
// through a function the caller passes, chooses the venue and initialises the match. TeamByCode is
// such a function for calendars that name teams by code, so it ignores the context; set-ups whose
// tokens mean something else pass their own function and context.
int TeamByCode(const char* pszToken, const void* pContext, const char* pszWho)
{
    return CalendarTeam(pszToken, pszWho);
}

int WriteCalendar(const char* pszText, GENERICMATCH* psList, int iMax, E_VenueRule eVenue, TEAMRESOLVEFN pfnTeam,
                  const void* pContext, const char* pszWho)
{
    S_CalendarFixture asFixtures[kCalendarMax];
    const int n = CalendarRead(pszText, asFixtures, iMax < kCalendarMax ? iMax : kCalendarMax, pszWho);
    if (n < 0)
        return -1;
    // A fixture that names its length is a one-day match with the overs the set-up began
    // with, or a multi-day one without a limit.
    const int iEntryOvers = TournamentGetDefaultOvers();
    for (int i = 0; i < n; ++i) {
        const S_CalendarFixture& s = asFixtures[i];
        const int iTeamA = pfnTeam(s.szTeamA, pContext, pszWho);
        const int iTeamB = pfnTeam(s.szTeamB, pContext, pszWho);
        // A fixture without a length takes the defaults in force, including those an earlier
        // fixture set, because the loop does not restore them.
        if (s.iDays > 0) {
            TournamentSetDefaultFormat(s.iDays);
            TournamentSetDefaultOvers(s.iDays == 1 ? iEntryOvers : -1);
        }
        int iVenue = 0;
        switch (eVenue) {
        case VENUE_NAMED: iVenue = s.iVenue >= 0 ? s.iVenue : 0; break;
        case VENUE_HOME_OF_B: iVenue = StadiumGetHomeOfTeam(iTeamB); break;
        case VENUE_HOME_OF_A: iVenue = StadiumGetHomeOfTeam(iTeamA); break;
        }
        GenericMatchInit(iVenue, s.iDay, &psList[i], iTeamA, iTeamB, s.iMonth);
    }
    return n;
}

void SetTeamsByCode(const char* const* ppszCodes, int iCount, GENERICSTANDING* psRows, uint32_t* puTeams,
                    const char* pszWho)
{
    for (int i = 0; i < iCount; ++i) {
        const uint32_t uTeam = static_cast<uint32_t>(CalendarTeam(ppszCodes[i], pszWho));
        // Either target may be null and is then skipped.
        if (psRows != NULL)
            psRows[i].Team = uTeam;
        if (puTeams != NULL)
            puTeams[i] = uTeam;
    }
}

}  // namespace tournament_setup
