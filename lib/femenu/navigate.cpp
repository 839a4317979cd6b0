// The main menu's and the competition menus' screen jumps, and the play-now entry that
// loads the sample save and opens the controller-select screen.
#include <strings.h>

#include <cstdio>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr int kScreenMainMenu = 0;
constexpr int kScreenGameModes = 11;
constexpr int kScreenAustralianStateMain = 13;
constexpr int kScreenEnglishCountyMain = 14;
constexpr int kScreenEnglishChampionshipSettings = 27;
constexpr int kScreenEnglish1DaySettings = 28;
constexpr int kScreenEnglishKnockoutSettings = 29;
constexpr int kScreenKnockoutFixtures = 48;
constexpr int kScreenCountySeasonStandings = 49;
constexpr int kScreenAustralianStateShieldSettings = 64;
constexpr int kScreenAustralianState1DaySettings = 65;
constexpr int kScreenUserSelect = 75;
constexpr int kScreenPlayNow = 86;
constexpr int kScreenProfileMenu = 193;
constexpr int kScreenCountySeasonKnockout = 194;

int GoTo(int iScreen)
{
    SetCurrentScreen(iScreen);
    return FE_HANDLED;
}

bool CountySeason(void)
{
    return FeGetRoot()->msTournament.eType == TT_ENGLISH_COUNTY_SEASON;
}

}  // namespace

int OnGoToGameModes(void*)
{
    return GoTo(kScreenGameModes);
}

// Also bound as the quit handler of each county and state competition.
int OnPressStartX(void*)
{
    return GoTo(kScreenMainMenu);
}

int OnGoToEnglishCountyMain(void*)
{
    return GoTo(kScreenEnglishCountyMain);
}

int OnGoToAustralianStateMain(void*)
{
    return GoTo(kScreenAustralianStateMain);
}

int OnGoToEnglishChampionshipSettings(void*)
{
    return GoTo(kScreenEnglishChampionshipSettings);
}

int OnGoToEnglish1DaySettings(void*)
{
    return GoTo(kScreenEnglish1DaySettings);
}

int OnGoToEnglishKnockoutSettings(void*)
{
    return GoTo(kScreenEnglishKnockoutSettings);
}

int OnGoToAustralianStateShieldSettings(void*)
{
    return GoTo(kScreenAustralianStateShieldSettings);
}

int OnGoToAustralianState1DaySettings(void*)
{
    return GoTo(kScreenAustralianState1DaySettings);
}

// Back from the name entry: to the user choice while the game is still starting, else to
// the profile menu.
int OnProfileNameEntryTriangle(void*)
{
    return GoTo(FeGetRoot()->miFirstBoot ? kScreenUserSelect : kScreenProfileMenu);
}

// Only the county season has a second standings page.
int OnStandingsSquarePress(void*)
{
    if (CountySeason())
        SetCurrentScreen(kScreenCountySeasonStandings);
    return FE_HANDLED;
}

int OnEcKnockoutFixturesTriangle(void*)
{
    return GoTo(CountySeason() ? kScreenCountySeasonKnockout : kScreenKnockoutFixtures);
}

// The sample save is checked before any of it is read: a damaged or foreign file must not
// overwrite the match record, the competition and the database and then be refused.
int OnGoToPlayNow(void*)
{
    char szPath[kFePathBytes];
    if (snprintf(szPath, sizeof(szPath), "%s%s", FeGetDataRoot(), kFeDemoSaveName) >= (int)sizeof(szPath))
        return FE_HANDLED;
    char szDigest[kFeMd5HexBytes];
    FeFileMd5Hex(szPath, szDigest);
    const char* pszExpected = FeDemoSaveDigest();
    if (szDigest[0] == '\0' || pszExpected == NULL || strcasecmp(szDigest, pszExpected) != 0) {
        LogPrintf("Error : (OnGoToPlayNow) : %s is not the sample save\n", szPath);
        return FE_HANDLED;
    }
    if (UserReadSaveFromPack(szPath) <= 0) {
        LogPrintf("Error : (OnGoToPlayNow) : %s could not be loaded\n", szPath);
        return FE_HANDLED;
    }
    InitTournamentQueues(&FeGetRoot()->msTournament, 1);
    MatchSetupSyncFromMatch();
    SetCurrentScreen(kScreenPlayNow);
    return FE_HANDLED;
}
