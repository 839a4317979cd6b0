// Fixtures: the builder with its process-wide defaults, and the questions asked of a fixture.
#include <cstring>

#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

// Builds fixtures in packed form and answers who won them and what kind of match they are.
// GenericMatchInit takes overs, format and group from three process-wide defaults, so these must
// be set before the fixtures they are meant for and stay in force until changed. It also clears
// the played flag, and GetWinnerOfMatch gives a negative code instead of the stored winner until
// that flag is set.
constexpr int32_t kWinnerNotPlayed = -2;
constexpr int32_t kWinnerNoFixture = -3;

int s_iDefaultOvers = -1;
int s_iDefaultFormat = 1;
int s_iDefaultGroup = 0;

uint32_t Field(int iValue, uint32_t uMask, uint32_t uShift)
{
    // Masking before the shift keeps a value too large for its field out of its neighbours. A
    // negative one is cut as well: -1 fills the field with ones.
    return (static_cast<uint32_t>(iValue) & uMask) << uShift;
}

bool BothNational(const GENERICMATCH* psMatch)
{
    return TeamIsNational(psMatch->TeamA) && TeamIsNational(psMatch->TeamB);
}

}  // namespace

void GenericMatchInit(int iVenue, int iDay, GENERICMATCH* psMatch, int iTeamA, int iTeamB, int iMonth)
{
    if (psMatch == NULL) {
        LogPrintf("Error : GenericMatchInit : Invalid Pointer!!!\n");
        return;
    }
    // Clears the played flag and the winner too, so a reused fixture does not keep its old result.
    memset(psMatch, 0, sizeof(*psMatch));
    psMatch->TeamA = static_cast<int8_t>(iTeamA);
    psMatch->TeamB = static_cast<int8_t>(iTeamB);
    psMatch->Format = static_cast<uint8_t>(s_iDefaultFormat);
    psMatch->Overs = static_cast<int16_t>(s_iDefaultOvers);
    psMatch->Info = Field(iMonth, GENERICMATCH_INFO_MONTH_MASK, GENERICMATCH_INFO_MONTH_SHIFT) |
                    Field(iDay, GENERICMATCH_INFO_DAY_MASK, GENERICMATCH_INFO_DAY_SHIFT) |
                    Field(iVenue, GENERICMATCH_INFO_VENUE_MASK, GENERICMATCH_INFO_VENUE_SHIFT) |
                    Field(s_iDefaultGroup, GENERICMATCH_INFO_GROUP_MASK, GENERICMATCH_INFO_GROUP_SHIFT);
}

void TournamentSetDefaultOvers(int iOvers) { s_iDefaultOvers = iOvers; }
void TournamentSetDefaultFormat(int iDays) { s_iDefaultFormat = iDays; }
void TournamentSetDefaultGroup(int iGroup) { s_iDefaultGroup = iGroup; }
int TournamentGetDefaultOvers(void) { return s_iDefaultOvers; }
int TournamentGetDefaultFormat(void) { return s_iDefaultFormat; }
int TournamentGetDefaultGroup(void) { return s_iDefaultGroup; }

int32_t GetWinnerOfMatch(const GENERICMATCH* psMatch)
{
    if (psMatch == NULL) {
        LogPrintf("Error : GetWinnerOfMatch : Invalid Pointer!!!\n");
        return kWinnerNoFixture;
    }
    if ((psMatch->Info & GENERICMATCH_INFO_PLAYED) == 0) {
        LogPrintf("Error : GetWinnerOfMatch : Match Not Played!!!\n");
        return kWinnerNotPlayed;
    }
    // A fixture of a team against itself counts as not played even with the flag set.
    if (psMatch->TeamA == psMatch->TeamB) {
        LogPrintf("Error : GetWinnerOfMatch : Teams Are The Same : Match Not Played!!!\n");
        return kWinnerNotPlayed;
    }
    return psMatch->Winner;
}

bool GenericMatchIsTest(const GENERICMATCH* psMatch)
{
    // The overs decide here, -1 being the value of a match without a limit, while
    // GenericMatchIsOdi goes by the format alone.
    return psMatch != NULL && BothNational(psMatch) && psMatch->Overs == -1;
}

bool GenericMatchIsOdi(const GENERICMATCH* psMatch)
{
    return psMatch != NULL && BothNational(psMatch) && psMatch->Format == 1;
}
