// What the world series and the international knockout screens share: controls looked up by
// screen, window and id (NULL when anything on the way is missing), the rating panel of a
// nation, the overs chooser of a set-up screen, and controls shown or hidden in groups.
// Private to lib/frontend/intl.
#pragma once

#include <cstdint>
#include <initializer_list>

struct FeButton;
struct FeScreen;
struct FeWindow;
struct CRICKETTOURNAMENT;

// The world series' screens (ids are the contract with the layouts); its set-up screen is
// kWorldSeriesSetupScreen (intl.h).
constexpr int kWorldSeriesLeagueScreen = 108;
constexpr int kWorldSeriesStandingsScreen = 109;
constexpr int kWorldSeriesFinalsScreen = 110;
constexpr int kWorldSeriesWinnerScreen = 217;
constexpr int kWorldSeriesOversScreen = 233;
// The international knockout's; its nation select screen is kIntlKnockoutSetupScreen.
constexpr int kIntlKnockoutDayScreen = 114;
constexpr int kIntlKnockoutStagesScreen = 115;
constexpr int kIntlKnockoutWinnerScreen = 218;
constexpr int kIntlKnockoutOversScreen = 236;
constexpr int kIntlKnockoutRegionScreen = 240;
// The map's region highlights, controls 10 to 19 of the region screen's window 0.
constexpr int kIntlKnockoutFirstHighlight = 10;
constexpr int kIntlKnockoutHighlights = 10;

// The host region (1 to 5) a region caption names, ignoring case; 5 for any other caption
// and for NULL.
int IntlKnockoutRegionOfLabel(const char* pszLabel);
// The map of the region screen in step with its region toggle: every highlight hidden and
// every information panel closing, then the toggle's region's highlights shown and its panel
// opening. apsHighlights: controls 10 to 19 in order. A missing toggle or highlight of the
// six with a panel is logged and changes nothing; missing panels are skipped.
void IntlKnockoutSyncMapWithLabel(FeButton* psToggle, FeButton* const apsHighlights[kIntlKnockoutHighlights]);

namespace intlcomp {

// A nation toggle of a set-up screen.
struct S_NationControl {
    int iControl;
    int iTeam;
};

CRICKETTOURNAMENT* Record(void);
FeWindow* Window0(FeScreen* psScreen);
FeWindow* ScreenWindow0(int iScreen);
FeButton* Control(FeWindow* psWindow, int iId);

// The three sliders take ratings 3, 2 and 1 of the team's list as targets to slide to, the
// number control rating 0. Nothing happens (false) without a team list or when a control is
// missing or not of its kind.
bool ShowRatings(int iTeam, FeButton* psSliderA, FeButton* psSliderB, FeButton* psSliderC, FeButton* psNumber);
// The panel emptied: the sliders slide to 0, the number reads "0" and the name a blank.
// Nothing happens when a control is missing.
void ClearRatings(FeButton* psSliderA, FeButton* psSliderB, FeButton* psSliderC, FeButton* psNumber,
                  FeButton* psName);
// The overs that chooser 15 of window 0 of the screen shows: 10, 20 or 50; 20 for any other
// caption or a missing control.
int OversFromScreen(int iScreen);
// Missing controls are skipped.
void ShowControls(FeWindow* psWindow, std::initializer_list<int> aiIds, int bShow);
void SetText(FeButton* psButton, const char* pszText);

// The competition of that type started in FeRoot's record with the set-up block and the overs
// (the mode its set-up screen gives), the squad selection queue emptied first; then each
// nation whose toggle in the window pfnHuman accepts is made human and queued.
void StartCompetition(uint32_t eType, const uint32_t* puBlock, int iOvers, FeWindow* psWindow,
                      const S_NationControl* pasNations, int iNations, bool (*pfnHuman)(const char* pszChoice));
// Straight to the day screen without a human side; else the first queued side picks its
// squad (back to the set-up screen, on to the day screen).
void GoToDayOrSquadSelection(int iDayScreen, int iSetupScreen);
// The winner's lower-case name into control 11 and badge into control 7 of window 0 of the
// screen, when both are there.
void ShowWinner(FeScreen* psScreen, int iTeam);

}  // namespace intlcomp
