// The international competitions' screens: the squad selection screen that every human side
// of an international competition passes through (its own handlers; the menu engine keeps
// the list moves, reset, auto fill and back), and the test series: its start from the set-up
// screen, the series screen, the recorder the after-match update calls after every test, the
// winner screen and the squad re-selection screen. The handlers are bound by name (declared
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
