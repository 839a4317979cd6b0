// The county competitions' shared pieces: the county toggles, the settings rows, the
// division and kind of a fixture, and the next-fixture panels of the day screens.
#include "lib/frontend/county/county.h"

#include "platform/os/os.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

// CountyControl 4 + 5k is county k's toggle.
constexpr int kCountyTeams[kEcCounties] = {14, 18, 17, 41, 38, 6, 29, 5, 26, 34, 42, 8, 11, 12, 33, 10, 24, 16};
constexpr int kNoCountyTeam = 69;

const char* Choice(int iScreen, int iControl)
{
    return FeButtonGetText(FeGetScreenButton(iScreen, 0, iControl));
}

// Ignores case; a missing control or text counts as no match.
bool Reads(int iScreen, int iControl, const char* pszText)
{
    const char* psz = Choice(iScreen, iControl);
    return psz != NULL && PlatStrCaseCmp(psz, pszText) == 0;
}

// The overs a toggle's choice names, from a row of (caption, overs); 20 for any other
// choice and for no toggle.
struct COUNTY_OVERSCHOICE {
    const char* pszCaption;
    int iOvers;
};
// The row count comes from the array itself, so a table can gain a row without any other change.
template <size_t N>
int CountyOversOf(int iScreen, int iControl, const COUNTY_OVERSCHOICE (&asChoices)[N])
{
    const char* psz = Choice(iScreen, iControl);
    for (const COUNTY_OVERSCHOICE& s : asChoices)
        if (psz != NULL && PlatStrCaseCmp(psz, s.pszCaption) == 0)
            return s.iOvers;
    return 20;
}

FeWindow* CountyWindow0(int iScreen)
{
    return FeGetScreenWindow(iScreen, 0);
}

FeButton* CountyControl(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

// Accepts NULL, so the result of a control lookup can be passed in untested.
void CountySetCaption(FeButton* psButton, const char* pszText)
{
    if (psButton != NULL)
        FeButtonSetText(psButton, pszText);
}

void ShowPanel(FeWindow* psWindow, const int* piIds, int iCount, int bVisible)
{
    for (int i = 0; i < iCount; ++i)
        if (FeButton* ps = CountyControl(psWindow, piIds[i]))
            FeButtonSetVisible(ps, bVisible);
}

constexpr int kLeaguePanel[7] = {200, 201, 24, 25, 19, 16, 17};

// Both fills take the same arguments in the same order; bAlt only picks which badges are used.
void CountySync(int bAlt, const GENERICMATCH* psFixture, FeWindow* psWindow, int iVenue)
{
    FeButton* ps200 = CountyControl(psWindow, 200);
    FeButton* ps201 = CountyControl(psWindow, 201);
    FeButton* psVenue = CountyControl(psWindow, iVenue);
    FeButton* ps24 = CountyControl(psWindow, 24);
    FeButton* ps25 = CountyControl(psWindow, 25);
    if (bAlt)
        SyncTeamAltLogosAndStadiumWithMatch_("at ", psFixture, ps200, ps201, psVenue, ps24, ps25);
    else
        SyncTeamLogosAndStadiumWithMatch_("at ", psFixture, ps200, ps201, psVenue, ps24, ps25);
}

// Divisions count from 0 in the records but from 1 in the captions.
const char* DivisionCaption(int iDivision)
{
    return iDivision == 0 ? "division 1" : "division 2";
}

}  // namespace

int EcCountyTeamOfControl(int iControl)
{
    // Control 9 gives index 1 and team 18; 89 gives index 17 and team 16; 94 would give 18 and is
    // refused. The test against 4 is needed because -1 passes the remainder test and would index
    // before the table.
    if (iControl < 4 || (iControl - 4) % 5 != 0 || (iControl - 4) / 5 >= kEcCounties)
        return kNoCountyTeam;
    return kCountyTeams[(iControl - 4) / 5];
}

// The inverse of EcCountyTeamOfControl: team 17 stands at index 2, so its toggle is 4 + 10 = 14.
int EcCountyControlOfTeam(int iTeam)
{
    for (int k = 0; k < kEcCounties; ++k)
        if (kCountyTeams[k] == iTeam)
            return 4 + 5 * k;
    return -1;
}

int EcCountyToggleIsHuman(const FeButton* psToggle)
{
    const char* psz = FeButtonGetText(psToggle);
    // Exactly "user", terminator included (a shorter choice is not read past its end).
    return psz != NULL && strcmp(psz, "user") == 0 ? 1 : 0;
}

// Only sets human flags and never clears one, so the record must be freshly initialised first, as
// the knockout's start does with InitTournament.
void EcSetHumanCounties(CRICKETTOURNAMENT* psRecord, FeListNode* psButtons)
{
    if (psButtons == NULL)
        return;
    for (int k = 0; k < kEcCounties; ++k) {
        FeButton* ps = ListFindButton(psButtons, 4 + 5 * k);
        if (ps != NULL && EcCountyToggleIsHuman(ps))
            TournamentSetHuman(psRecord, kCountyTeams[k]);
    }
}

S_EcSettings EcReadSettings(uint32_t eType)
{
    // These values stand for any type the switch does not list.
    S_EcSettings s = {TM_CUSTOM, 1, 20};
    switch (eType) {
    case TT_COUNTY_CHAMPIONSHIP:
        s.iMode = FeGetTournamentMode(TT_COUNTY_CHAMPIONSHIP);
        // A missing toggle does not match, so it gives 1.
        s.iParameter = Reads(kEcChampionshipSettingsScreen, 7, "2003") ? 0 : 1;
        // -1 means no overs limit; FeGetSeasonFixtureKind later uses it to tell championship
        // fixtures apart.
        s.iOvers = -1;
        break;
    case TT_NATIONAL_LEAGUE: {
        static const COUNTY_OVERSCHOICE s_asOvers[] = {{"10 overs", 10}, {"45 overs", 45}};
        s.iMode = FeGetTournamentMode(TT_NATIONAL_LEAGUE);
        s.iParameter = Reads(kEc1DaySettingsScreen, 15, "2003") ? 0 : 1;
        s.iOvers = CountyOversOf(kEc1DaySettingsScreen, 19, s_asOvers);
        break;
    }
    case TT_COUNTY_KNOCKOUT: {
        static const COUNTY_OVERSCHOICE s_asOvers[] = {{"10 overs", 10}, {"50 overs", 50}};
        s.iMode = FeGetTournamentMode(TT_COUNTY_KNOCKOUT);
        // The knockout has no divisions, so there is no toggle to read for this.
        s.iParameter = 0;
        s.iOvers = CountyOversOf(kEcKnockoutSettingsScreen, 15, s_asOvers);
        break;
    }
    case TT_ENGLISH_COUNTY_SEASON: {
        // Captions are compared whole, so "45/50 overs" cannot match the "45 overs" row. The mixed
        // choice is carried as 45.
        static const COUNTY_OVERSCHOICE s_asOvers[] = {
            {"10 overs", 10}, {"20 overs", 20}, {"45 overs", 45}, {"50 overs", 50}, {"45/50 overs", 45}};
        s.iMode = FeGetTournamentMode(TT_ENGLISH_COUNTY_SEASON);
        s.iParameter = Reads(kEcSeasonSettingsScreen, 12, "2003") ? 0 : 1;
        s.iOvers = CountyOversOf(kEcSeasonSettingsScreen, 15, s_asOvers);
        break;
    }
    default:
        break;
    }
    return s;
}

int FeGetFixtureDivision(const GENERICMATCH* psFixture, const CRICKETTOURNAMENT* psRecord)
{
    if (psFixture == NULL || psRecord == NULL)
        return -1;
    // National league records are passed in as well as championship ones, so both must keep their
    // division teams in the same place.
    const S_CountyLeaguePart& r = psRecord->CountyChampionship;
    for (int d = 0; d < kCountyDivisions; ++d)
        for (int k = 0; k < kCountyDivisionTeams; ++k)
            if (r.Teams[d][k] == (uint32_t)(int32_t)psFixture->TeamA)
                return d;
    return -1;
}

int FeGetSeasonFixtureKind(const GENERICMATCH* psFixture)
{
    const S_CountyKnockoutPart& r = FeGetRoot()->msTournament.EnglishSeason.Knockout.sPart;
    const uintptr_t p = (uintptr_t)psFixture;
    // Membership is tested by address, so the fixture must point into the live record; a copy
    // would not be recognised. It also needs every knockout round to lie between Preliminary and
    // Final in the struct.
    if (psFixture != NULL && p >= (uintptr_t)&r.Preliminary[0] && p <= (uintptr_t)&r.Final)
        return 0;
    // Outside the knockout, Overs of -1 marks a championship fixture. NULL gives 2.
    return psFixture != NULL && psFixture->Overs == -1 ? 1 : 2;
}

void EcRefreshLeaguePanel(int iScreen, const GENERICMATCH* psNext, const CRICKETTOURNAMENT* psRecord, int bAlt,
                          int bSyncFirst)
{
    FeWindow* psWindow = CountyWindow0(iScreen);
    if (psWindow == NULL)
        return;
    // This fill runs before the NULL test below, so it can receive a NULL fixture.
    if (bSyncFirst)
        CountySync(bAlt, psNext, psWindow, 18);
    if (psNext == NULL) {
        ShowPanel(psWindow, kLeaguePanel, 7, 0);
        return;
    }
    ShowPanel(psWindow, kLeaguePanel, 7, 1);
    CountySetCaption(CountyControl(psWindow, 19), DivisionCaption(FeGetFixtureDivision(psNext, psRecord)));
    // With a fixture, the fill runs exactly once per call, either here or above.
    if (!bSyncFirst)
        CountySync(bAlt, psNext, psWindow, 18);
}

void EcSeasonFillDayScreen(const GENERICMATCH* psNext, int bResults)
{
    FeWindow* psWindow = CountyWindow0(kEcSeasonDayScreen);
    if (psWindow == NULL || psNext == NULL)
        return;
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    char szCaption[64];
    const int iKind = FeGetSeasonFixtureKind(psNext);
    // The knockout has no divisions, so its caption is the competition's name alone.
    if (iKind == 0) {
        snprintf(szCaption, sizeof(szCaption), "%s", TournamentGetName(TT_COUNTY_KNOCKOUT));
    } else {
        S_CountyLeagueRecord& sPart = iKind == 1 ? r.EnglishSeason.Championship : r.EnglishSeason.League;
        // The season's part is wrapped as a tournament record because FeGetFixtureDivision takes
        // one; the two leagues can then share the same lookup.
        const int iDivision = FeGetFixtureDivision(psNext, TournamentSubRecord(&sPart));
        snprintf(szCaption, sizeof(szCaption), "%s %s", iKind == 1 ? "championship" : "national league",
                 DivisionCaption(iDivision));
    }
    CountySetCaption(CountyControl(psWindow, 19), szCaption);
    // Only kind 2, the league, takes the alternative badges.
    CountySync(iKind == 2, psNext, psWindow, 18);
    // Without bResults, controls 30 and 31 keep their earlier text, yet they are still shown
    // below.
    if (bResults)
        GenericMatchResultIntoButtons(psNext, CountyControl(psWindow, 30), CountyControl(psWindow, 31));
    static const int s_aiShown[10] = {200, 201, 18, 30, 31, 24, 25, 19, 16, 17};
    ShowPanel(psWindow, s_aiShown, 10, 1);
}
