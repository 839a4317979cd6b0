// The international competitions' screens: the squad selection screen that every human side
// of an international competition passes through (its own handlers; the menu engine keeps
// the list moves, reset, auto fill and back), the test series (its start from the set-up
// screen, the series screen, the recorder the after-match update calls after every test, the
// winner screen and the squad re-selection screen) and the world championship (settings, host
// region map, team select, its stage, standings and winner screens and its recorder). The handlers are bound by name (declared
// in lib/frontend/frontend.h). Everything reads and writes the one competition of FeRoot and
// the squad engine's state (lib/tournament). Main thread only.
#pragma once

// The screens (ids are the contract with the layouts).
constexpr int kTestSeriesSetupScreen = 89;     // the sides, the host, the controllers
constexpr int kTestSeriesScreen = 90;          // the next test and the last result
constexpr int kTestSeriesWinnerScreen = 215;
constexpr int kTestSeriesSettingsScreen = 234; // the number of tests
constexpr int kTestSeriesReselectScreen = 238;
// Back screens of the other competitions whose human sides queue for squad selection.
constexpr int kWorldCupSetupScreen = 92;
constexpr int kWorldSeriesSetupScreen = 107;
constexpr int kIntlKnockoutSetupScreen = 113;

// The number of tests a caption of the settings chooser names: "1 match" to "6 matches"
// (any case); 5 for any other caption and for NULL.
int TestSeriesMatchCountFromCaption(const char* pszCaption);

// The test series' recorder: with bRecord 1 the test just played is recorded and counted;
// with 0 only the series screen is rebuilt. Either way it shows the series screen, and the
// winner screen once when the last test has been played and one side won more tests.
void TestSeriesUpdateAfterMatch(int bRecord);

// ---------------------------------------------------------------------------------------
// The world championship

struct FeButton;

constexpr int kWorldCupSettingsScreen = 91;     // the season and the overs
constexpr int kWorldCupRegionScreen = 239;      // the host region map (custom season only)
constexpr int kWorldCupFirstRoundScreen = 93;
constexpr int kWorldCupSuperSixScreen = 94;
constexpr int kWorldCupSemiFinalsScreen = 95;
constexpr int kWorldCupFinalScreen = 96;
constexpr int kWorldCupWinnerScreen = 216;

// The host region a caption of the region toggle names (any case): 1 "australia & new
// zealand", 2 "england & wales", 3 "india, pakistan & sri lanka", 4 "south africa &
// zimbabwe", 5 any other caption; 0 for NULL (no toggle).
int WorldCupRegionParameter(const char* pszCaption);
// The overs per innings the settings caption names by its leading digits ("50 overs" gives
// 50); 20 for NULL and for a caption without them (or naming 0).
int WorldCupOversFromCaption(const char* pszCaption);
// The team of a team select toggle's id (4, 9, ... 69); 69 for any other id.
int WorldCupTeamOfControl(int iControl);
// The region map of screen 239 follows the region toggle: labels 10 to 19 hidden, every map
// window closing, then the chosen region's labels shown and its window opening. Needs the
// toggle and labels 10, 11, 13, 14, 16 and 17 (apsLabels[i] is label 10 + i), else it logs
// and changes nothing.
void WorldCupSyncMapWithLabel(FeButton* psToggle, FeButton* const apsLabels[10]);
