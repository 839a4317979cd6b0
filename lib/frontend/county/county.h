// The English county competitions' screens: the championship and the national league (two
// divisions of nine), with what the county knockout and the county season share of them:
// the county toggles of the team select screens, the settings rows of the four set-up
// screens, the division and kind of a fixture, the next-fixture panel of the day screens,
// the result recorders of the two leagues, the new seasons, promotion and relegation, the
// winners, the scorecards, the settings toggles, the county main menu and the team select
// panel; likewise the Australian state shield, state one-day cup and state season. The
// handlers are bound by name (declared in lib/frontend/frontend.h); the
// recorders are called by the after-match update. Everything reads and writes the one
// competition of FeRoot. Main thread only.
#pragma once

#include <cstdint>

struct CRICKETTOURNAMENT;
struct FeButton;
struct GENERICMATCH;

// The county screens (ids are the contract with the layouts).
constexpr int kEcMainScreen = 15;
constexpr int kEcSeasonSettingsScreen = 26;
constexpr int kEcChampionshipSettingsScreen = 27;
constexpr int kEc1DaySettingsScreen = 28;
constexpr int kEcKnockoutSettingsScreen = 29;
constexpr int kEcChampionshipTeamSelectScreen = 30;
constexpr int kEcChampionshipDayScreen = 31;
constexpr int kEcChampionshipScorecardScreen = 38;
constexpr int kEc1DayDayScreen = 40;
constexpr int kEc1DayScorecardScreen = 46;
constexpr int kEc1DayTeamSelectScreen = 47;
constexpr int kEcKnockoutDayScreen = 48;
constexpr int kEcKnockoutTeamSelectScreen = 55;
constexpr int kEcSeasonDayScreen = 103;
constexpr int kEcSeasonTeamSelectScreen = 104;
constexpr int kEcKnockoutPrelimScreen = 105;
constexpr int kEcChampionshipProRegScreen = 208;
constexpr int kEc1DayProRegScreen = 209;
constexpr int kEcKnockoutWinnerScreen = 210;
constexpr int kEcChampionshipWinnerScreen = 217;
constexpr int kEc1DayWinnerScreen = 218;
constexpr int kEc1DayNewSeasonScreen = 247;
constexpr int kEcChampionshipNewSeasonScreen = 248;
constexpr int kEcSeasonNewSeasonScreen = 249;

// The Australian state screens.
constexpr int kAsMainScreen = 13;
constexpr int kAsShieldDayScreen = 56;
constexpr int kAsShieldScorecardScreen = 62;
constexpr int kAsShieldTeamSelectScreen = 63;
constexpr int kAsShieldSettingsScreen = 64;
constexpr int kAs1DaySettingsScreen = 65;
constexpr int kAsSeasonSettingsScreen = 66;
constexpr int kAs1DayDayScreen = 67;
constexpr int kAs1DayScorecardScreen = 73;
constexpr int kAs1DayTeamSelectScreen = 74;
constexpr int kAsSeasonDayScreen = 77;
constexpr int kAsSeasonTeamSelectScreen = 84;
constexpr int kAsShieldWinnerScreen = 212;
constexpr int kAs1DayWinnerScreen = 213;

// A scorecard screen (window 0's control 1 the view, the screen's list the card) entered on
// the last match's batting card (pszMissing logged without a list), and stepped between its
// three views (bLogMissing: a missing window or control is logged).
int EcGoToScorecard(int iScreen, const char* pszMissing);
int EcStepScorecard(int iScreen, bool bForward, bool bLogMissing);
// A team select panel's rating bar slides to its value; the current window's controls.
struct FeListNode;
void EcSlideTo(FeButton* psSlider, int iTarget);
// The team select panel filled from a team's ratings, or emptied (sliders iFirstSlider..+2).
void EcFillTeamPanel(int iTeam, int iFirstSlider, int iRating, int iName);
void EcClearTeamPanel(int iFirstSlider, int iRating, int iName);
FeListNode* EcCurrentControls(void);

// A league part's row of a team in either division (NULL when neither holds it), and whether
// both divisions' last fixtures are played.
struct GENERICSTANDING;
struct S_CountyLeaguePart;
GENERICSTANDING* EcStandingsRow(S_CountyLeaguePart& r, int iTeam);
bool EcBothDivisionsPlayed(const S_CountyLeaguePart& r);

// The team of a state toggle's id (controls 5 to 30 by fives); 69 for any other id.
int AsStateTeamOfControl(int iControl);

// The team select screens' county toggles: controls 4, 9, ... 89 (every fifth id).
constexpr int kEcCounties = 18;
// The team of a county toggle's id; 69 (the empty team record, which has no team list) for
// any other id.
int EcCountyTeamOfControl(int iControl);
// The id of the county toggle of a team; -1 for a team that has none.
int EcCountyControlOfTeam(int iTeam);
// 1 when the county toggle shows exactly "user" (the case and the length count).
int EcCountyToggleIsHuman(const FeButton* psToggle);
// Flags as human, in the competition, every county whose toggle in the window's controls
// reads "user" (toggles the window lacks are skipped). psButtons: the window's control list.
struct FeListNode;
void EcSetHumanCounties(CRICKETTOURNAMENT* psRecord, FeListNode* psButtons);

// What a county competition starts with, read from window 0 of its settings screen (a
// toggle's choice compared without regard to case; a missing toggle counts as a choice
// other than "2003").
struct S_EcSettings {
    int iMode;       // TM_DEFAULT for "2003", else TM_CUSTOM
    int iParameter;  // 0: the 2003 divisions, 1: a random split
    int iOvers;      // per innings, -1 unlimited
};
// For TT_COUNTY_CHAMPIONSHIP, TT_NATIONAL_LEAGUE, TT_COUNTY_KNOCKOUT and
// TT_ENGLISH_COUNTY_SEASON; any other type reads as a custom competition of 20 overs.
S_EcSettings EcReadSettings(uint32_t eType);

// The division of a fixture in a two-division competition (or a season's part): 0 when its
// first team stands in slots 0..8, 1 in slots 9..17, -1 in neither (and for NULL).
int FeGetFixtureDivision(const GENERICMATCH* psFixture, const CRICKETTOURNAMENT* psRecord);
// The kind of a fixture of the current county season: 0 one of its knockout part's 17
// fixtures, else 1 a championship fixture (no overs limit), 2 a league fixture.
int FeGetSeasonFixtureKind(const GENERICMATCH* psFixture);

// The next-fixture panel of a two-division day screen (31 or 40; bAlt the coloured badges):
// with a fixture, controls 200, 201, 24, 25, 19, 16 and 17 shown, caption 19 the division,
// the badges, the venue line 18 ("at " and the ground) and the names; without, the seven
// hidden. bSyncFirst fills the badges and names before the fixture is tested (so that a
// missing fixture only logs the fill's line). A missing screen or window changes nothing.
void EcRefreshLeaguePanel(int iScreen, const GENERICMATCH* psNext, const CRICKETTOURNAMENT* psRecord, int bAlt,
                          int bSyncFirst);
// Day screen 103 of the county season from its next fixture: caption 19 names the part,
// the badges (coloured for the league), the result lines (with bResults), and the panel
// shown. Nothing without a fixture.
void EcSeasonFillDayScreen(const GENERICMATCH* psNext, int bResults);

// The recorders of the championship (type 9) and the national league (type 10): with
// bRecord 1 the fixture just played is recorded, the standings updated and the end screen
// shown once when both divisions are complete; with 0 only the day screen is rebuilt.
void EnglishCountyChampionshipUpdateAfterMatch(int bRecord);
void EnglishCounty1DayUpdateAfterMatch(int bRecord);
