// Names: the display names of the competitions, the code names of stages and modes for the
// log, and the month names of the fixture lists.
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr const char* kNoTournament = "no tournament";

// By E_TournamentType. Four competitions carry a sponsor's name.
constexpr const char* kTypeNames[] = {
    "exhibition",
    "international season",
    "international knockout",
    "world championship",
    "world series",
    "test series",
    "sharjah",
    kNoTournament,                      // the test championship has no name of its own
    "english county season",
    "halloran's championship",
    "national league",
    "rpw trophy",
    "australian state season",
    "southern cross cup",
    "ironbark cup",
    "challenges",
    "australia long tour",
    "australia short tour",
    "caribbean tour",
    "england long tour",
    "england short tour",
    "full ashes australia tour",
    "full ashes england tour",
    "odi tour",
    "south africa tour",
    "sub-continent tour",
    "new zealand and zimbabwe tour",
};
static_assert(sizeof(kTypeNames) / sizeof(kTypeNames[0]) == TT_NEW_ZEALAND_ZIMBABWE_TOUR + 1);

constexpr const char* kStageNames[] = {
    "TST_NONE", "TST_PRELIMINARY", "TST_FIRSTROUND", "TST_SECONDROUND",
    "TST_QUARTERFINALS", "TST_SEMIFINALS", "TST_FINALS",
};
static_assert(sizeof(kStageNames) / sizeof(kStageNames[0]) == TST_FINALS + 1);

constexpr const char* kModeNames[] = {"TM_DEFAULT", "TM_CUSTOM", "TM_NEW_SEASON"};
static_assert(sizeof(kModeNames) / sizeof(kModeNames[0]) == TM_NEW_SEASON + 1);

constexpr const char* kMonthNames[12][kMonthNameForms] = {
    {"January", "Jan", "JANUARY", "JAN"},
    {"February", "Feb", "FEBRUARY", "FEB"},
    {"March", "Mar", "MARCH", "MAR"},
    {"April", "Apr", "APRIL", "APR"},
    {"May", "May", "MAY", "MAY"},
    {"June", "Jun", "JUNE", "JUN"},
    {"July", "Jul", "JULY", "JUL"},
    {"August", "Aug", "AUGUST", "AUG"},
    {"September", "Sep", "SEPTEMBER", "SEP"},
    {"October", "Oct", "OCTOBER", "OCT"},
    {"November", "Nov", "NOVEMBER", "NOV"},
    {"December", "Dec", "DECEMBER", "DEC"},
};

template <size_t N>
const char* Lookup(const char* const (&apszNames)[N], uint32_t uValue, const char* pszOther)
{
    return uValue < N ? apszNames[uValue] : pszOther;
}

}  // namespace

const char* TournamentGetName(uint32_t uType) { return Lookup(kTypeNames, uType, kNoTournament); }
const char* TournamentGetStageName(uint32_t uStage) { return Lookup(kStageNames, uStage, "?"); }
const char* TournamentGetModeName(uint32_t uMode) { return Lookup(kModeNames, uMode, "?"); }

const char* const* TournamentGetMonthNames(int iMonth)
{
    // A month read from a stored fixture has five bits: 12..31 name no month.
    if (iMonth < 0 || iMonth >= 12) {
        LogPrintf("(TournamentGetMonthNames) : Invalid month %d\n", iMonth);
        return NULL;
    }
    return kMonthNames[iMonth];
}
