// The foreign tours' screens: the tour select screen with its world map and information
// panels, each tour's start from its team select screen (or straight from the map for the
// two ashes tours, whose sides are fixed), the tour's day screen with the next fixture, a
// calendar of the fixture's month and the success meter, the recorder the after-match
// update runs after every fixture, and the winner screen. The handlers are bound by name
// (declared in lib/frontend/frontend.h) and the recorders are declared in
// lib/frontend/tourney/tourney.h. Everything reads and writes the one competition of FeRoot
// and the controls of the loaded screens; the calendar's highlight lives only in the
// controls' colours. Main thread only.
#pragma once

#include <cstdint>

struct FeButton;
struct FeScreen;
struct GENERICMATCH;

// The screens (ids are the contract with the layouts).
constexpr int kTourSelectScreen = 20;
constexpr int kTourOversScreen = 235;       // control 15 of window 0: "10 overs" to "50 overs"
constexpr int kTourFirstDayScreen = 141;    // the day screen of the first tour type; one a type
constexpr int kTourFirstSuccessScreen = 220;  // the success screen of the first tour type

// The tours' catalogue: one row a competition type, TT_AUSTRALIA_LONG_TOUR to
// TT_NEW_ZEALAND_ZIMBABWE_TOUR.
constexpr int kTourCount = 11;
struct S_TourCatalogue {
    uint32_t eType;
    const char* pszLabel;     // the select toggle's choice
    int iTeamSelectScreen;    // -1: the sides are fixed (the ashes tours)
    int iDayScreen;
    int iFixedTeam;           // the human side of an ashes tour; -1 chosen
    int iSquadBackScreen;     // where squad selection returns on cancel
    const char* pszDayHandler;  // names its invalid-team log line
};
// The row of a type; NULL for any other type.
const S_TourCatalogue* FTourCatalogueOf(uint32_t eType);

// The day handler of a tour type (the handlers bound by name run it): the side chosen on the
// current window's team toggle (or the ashes tour's own) starts a fresh tour, the day screen
// is filled and squad selection begins. 3 without a current screen or window; 0 otherwise,
// the tour not started when the toggle names no team (logged).
int FTourStartDay(uint32_t eType);

// The day screen controls and windows.
constexpr int kTourDayContinue = 9;
constexpr int kTourDayVenue = 17;
constexpr int kTourDayShortDate = 18;
constexpr int kTourDayKind = 19;
constexpr int kTourDayMonth = 21;
constexpr int kTourFirstDayCell = 51;     // control and window 50 + d for day d
constexpr int kTourMeterBar = 400;        // window
constexpr int kTourMeterText = 408;       // window; its control 2
constexpr int kTourMeterBarFullWidth = 200;  // layout units at 100 per cent

// The fixture kind caption fits this, terminator included.
constexpr int kTourKindTextBytes = 22;

// The choice of the tour toggle of screen 20 shows its highlights and opens its panels;
// the others hide and close. The eight controls of window 0 of screen 20: the toggle, then
// highlights 10, 14, 15, 12, 11, 16 and 13 (13 carries the map picture). A missing one is
// logged and changes nothing.
void ForeignTournSyncMapWithLabel(FeButton* psToggle, FeButton* psHighlight10, FeButton* psHighlight14,
                                  FeButton* psHighlight15, FeButton* psHighlight12, FeButton* psHighlight11,
                                  FeButton* psHighlight16, FeButton* psHighlight13);
// The success meter of the current tour's day screen: the best rate ("62.5%") and a bar of
// twice the rate in layout units. Logged when the competition is no tour or the meter's
// controls are missing.
void OnFTourUpdateProgressMeter(void);
// The calendar of a day screen: the last highlighted day turns plain, the days the
// fixture's month lacks are hidden, and the fixture's day is highlighted (NULL: no day).
void FTourSyncCalendar(FeScreen* psDayScreen, const GENERICMATCH* psFixture);
// "test match", "tour match" or "one day international" into pszText
// (kTourKindTextBytes); empty for a NULL fixture.
void FTourGetMatchKindText(const GENERICMATCH* psFixture, char* pszText);
// The overs a tour's limited-overs fixtures play: 10, 20 or 50 as screen 235's chooser
// shows; 20 for any other choice or without the chooser.
int FTourGetOvers(void);
