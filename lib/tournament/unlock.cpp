// Unlocks: the teams and grounds that winning competitions makes available. One word of
// flags for the running program; it is not saved, so every start begins from the same state.
#include "lib/frontend/frontend.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

namespace {

uint32_t g_uUnlockFlags = 0xffffffffu;

struct UNLOCKENTRY {
    int iId;
    uint32_t uBit;
};

// The lockable teams, in the list order of the choosers.
constexpr UNLOCKENTRY kLockableTeams[] = {
    {58, 0x40000},  // All Stars
    {25, 0x20000},  // Northern Districts
    {4, 0x10000},   // Canterbury
    {9, 0x2000},    // Gauteng
    {36, 0x800},    // Trinidad
    {2, 0x4000},    // Border
    {19, 0x20},     // Minor Counties
    {44, 0x4},      // Australia A
    {45, 0x200},    // India A
    {46, 0x80},     // Pakistan A
    {47, 0x8000},   // South Africa A
    {48, 0x400},    // West Indies A
    {49, 0x1},      // Chairman's XI
    {50, 0x100},    // B. President's XI
    {51, 0x2},      // Duke's XI
    {52, 0x40},     // Governor's XI
    {53, 0x10},     // Minister's XI
    {54, 0x1000},   // V. Chancellor's XI
    {64, 0x80000},  // Robots
};
constexpr uint32_t kTeamDefaultBit = 0x80000;

// The lockable grounds, in list order.
constexpr UNLOCKENTRY kLockableStadiums[] = {
    {4, 0x100000},     // Canberra
    {7, 0x200000},     // Lilac Hill
    {3, 0x400000},     // Cairns
    {42, 0x800000},    // Sharjah
    {43, 0x1000000},   // Space Station
    {5, 0x10000000},   // Docklands
};
constexpr uint32_t kStadiumDefaultBit = 0x1000000;

// A tour completed at this success rate or better earns its unlocks.
constexpr float kTourCompleted = 75.0f;
constexpr uint32_t kAllTrophiesBit = 0x80000;

template <size_t N>
const UNLOCKENTRY* Find(const UNLOCKENTRY (&asTable)[N], int iId)
{
    for (const UNLOCKENTRY& s : asTable)
        if (s.iId == iId)
            return &s;
    return nullptr;
}

// What completing each tour earns, by type 16..26.
constexpr uint32_t kTourAwards[TT_NEW_ZEALAND_ZIMBABWE_TOUR - TT_AUSTRALIA_LONG_TOUR + 1] = {
    0x4 | 0x400000,          // Australia long: Australia A, Cairns
    0x10 | 0x100000,         // Australia short: Minister's XI, Canberra
    0x400 | 0x800 | 0x1000,  // Caribbean: West Indies A, Trinidad, V. Chancellor's XI
    0x20,                    // England long: Minor Counties
    0x2,                     // England short: Duke's XI
    0x1 | 0x200000,          // full ashes Australia: Chairman's XI, Lilac Hill
    0x10000000,              // full ashes England: Docklands
    0x800000,                // odi: Sharjah
    0x2000 | 0x4000 | 0x8000,          // South Africa: Gauteng, Border, South Africa A
    0x40 | 0x80 | 0x100 | 0x200,       // sub-continent: Governor's XI, Pakistan A, B. President's XI, India A
    0x10000 | 0x20000,       // New Zealand and Zimbabwe: Canterbury, Northern Districts
};

}  // namespace

void UnlockResetAll(void) { g_uUnlockFlags = 0xffffffffu; }

void UnlockSet(uint32_t uBits, int bOn)
{
    if (bOn)
        g_uUnlockFlags |= uBits;
    else
        g_uUnlockFlags &= ~uBits;
}

int UnlockIsSet(uint32_t uBits) { return (g_uUnlockFlags & uBits) != 0 ? 1 : 0; }

uint32_t UnlockGetFlags(void) { return g_uUnlockFlags; }

int UnlockIsLockableTeam(int iTeam) { return Find(kLockableTeams, iTeam) != nullptr ? 1 : 0; }

int UnlockIsLockableStadium(int iVenue) { return Find(kLockableStadiums, iVenue) != nullptr ? 1 : 0; }

uint32_t UnlockGetTeamFlag(int iTeam)
{
    const UNLOCKENTRY* ps = Find(kLockableTeams, iTeam);
    return ps != nullptr ? ps->uBit : kTeamDefaultBit;
}

uint32_t UnlockGetStadiumFlag(int iVenue)
{
    const UNLOCKENTRY* ps = Find(kLockableStadiums, iVenue);
    return ps != nullptr ? ps->uBit : kStadiumDefaultBit;
}

int UnlockIsTeamOffered(int iTeam) { return !UnlockIsLockableTeam(iTeam) || UnlockIsSet(UnlockGetTeamFlag(iTeam)); }

int UnlockIsStadiumOffered(int iVenue)
{
    return !UnlockIsLockableStadium(iVenue) || UnlockIsSet(UnlockGetStadiumFlag(iVenue));
}

void UnlockAwardForTournament(uint32_t eType)
{
    if (eType == TT_INTERNATIONAL_KNOCKOUT) {
        if (IntlKnockoutHumanWon())
            UnlockSet(0x40000, 1);
    } else if (eType >= TT_AUSTRALIA_LONG_TOUR && eType <= TT_NEW_ZEALAND_ZIMBABWE_TOUR) {
        if (FTourGetSuccessRate() >= kTourCompleted)
            UnlockSet(kTourAwards[eType - TT_AUSTRALIA_LONG_TOUR], 1);
    }
    // Every trophy of one difficulty earns the Robots, whatever was won last.
    if (UserHasAllTrophies())
        UnlockSet(kAllTrophiesBit, 1);
}
