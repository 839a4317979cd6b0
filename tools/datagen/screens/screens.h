// The front end's screen groups (one source file each in this folder) and the look they
// share. felayout.cpp's file table says which layout file holds which groups.
//
// The look: the menus stand over the mown outfield of the background movie; their buttons
// are white lower-case captions on dark green panels, one panel behind each button with the
// button's own id, so that the highlight of the focused button makes its panel pulse (and
// fades it back when the focus leaves). The frame above and below every screen carries the
// header, the back and select hints and the publisher's emblem.
#pragma once

#include <initializer_list>
#include <string>

#include "tools/datagen/felayout.h"

constexpr uint32_t kFeClear = 0xffffff00;  // no background
constexpr uint32_t kFeWhite = 0xffffffff;
constexpr uint32_t kFeGold = 0xf2c230ff;
// The panels' green at alpha 208, the alpha the highlight's fade comes back to.
constexpr uint32_t kFePanel = 0x0f3f1ed0;
constexpr uint32_t kFePanelLight = 0x1e5c2eb0;

// The whole screen, for the window that holds a screen's controls at screen positions.
constexpr DgFeRect kFeWholeScreen = {0.0f, 0.0f, 640.0f, 480.0f};

// A panel window with rounded corners behind the control of the same id.
DgFeWindow& DgFePanel(DgFeLayout& rLayout, int iId, DgFeRect sRect, uint32_t uColour = kFePanel, DG_FE_SOURCE);
// A caption in the menu font that takes the focus: white on no background, highlighted by
// the front end's own handlers.
DgFeControl& DgFeButton(DgFeLayout& rLayout, int iId, const char* pszText, DgFeRect sRect, DG_FE_SOURCE);
// A caption that only shows a text (no bindings: never focused).
DgFeControl& DgFeLabel(DgFeLayout& rLayout, int iId, const char* pszText, DgFeRect sRect, const char* pszFont,
                       int iAlign, DG_FE_SOURCE);
// A picture (a text button with a texture and no text).
DgFeControl& DgFePicture(DgFeLayout& rLayout, int iId, const char* pszTexture, DgFeRect sRect, DG_FE_SOURCE);
// An L1 ("E") or R1 ("F") hint beside a chooser: the body font's rule turns the letter into
// the shoulder button's picture. The pad does not focus it; the pointer presses it to step
// the chooser.
DgFeControl& DgFeHint(DgFeLayout& rLayout, int iId, const char* pszLetter, float fX, float fY, int iChooser,
                      DG_FE_SOURCE);
// A chooser stepped with L1 and R1 (and left and right) by the handlers named, with its
// pointer-over and pointer-left handlers.
DgFeControl& DgFeChooser(DgFeLayout& rLayout, int iId, const char* pszChoices, const char* pszInitial, DgFeRect sRect,
                         const char* pszBack, const char* pszForward, const char* pszOver, const char* pszOff,
                         DG_FE_SOURCE);
// A lower-case copy (the menus show names in lower case).
std::string DgFeLower(const char* psz);
// Links the controls into a column: each one's up and down neighbours are the ones before
// and after it, the first and the last joined.
void DgFeColumn(std::initializer_list<DgFeControl*> apsControls);

// A name screen's windows: the name as it is typed (control 21 of window 0) over the pad's
// keyboard in window 0: rows of single-character keys (ids 100 up, each typing its
// character), then "space", "delete" and "done", all pressed through the handler; a grid
// with its edges joined.
void DgFeNameEntry(DgFeLayout& rLayout, std::initializer_list<const char*> apszRows, const char* pszPress);

// The screen groups.
void DgFeScreensBoot(DgFeLayout& rLayout);           // 139, the boot screen
void DgFeScreensFrame(DgFeLayout& rLayout);          // 256, the frame
void DgFeScreensBackdrop(DgFeLayout& rLayout);       // 257, the background movie's tiles
void DgFeScreensPressStart(DgFeLayout& rLayout);     // 136 and 137, press start
void DgFeScreensMainMenu(DgFeLayout& rLayout);       // 0, the main menu
void DgFeScreensCredits(DgFeLayout& rLayout);        // 237, the credits
void DgFeScreensRules(DgFeLayout& rLayout);          // 246, the rules pages
void DgFeScreensPlayNow(DgFeLayout& rLayout);        // 86, play now: sides and controllers
void DgFeScreensTmntControllerSelect(DgFeLayout& rLayout);      // 138, a competition fixture's controllers
void DgFeScreensPracticeControllerSelect(DgFeLayout& rLayout);  // 135, practice controllers
void DgFeScreensConditions(DgFeLayout& rLayout);     // 87, the match conditions
void DgFeScreensTeams(DgFeLayout& rLayout);          // 1, the two teams of a single match
void DgFeScreensLocation(DgFeLayout& rLayout);       // 3, the match location
void DgFeScreensOptions(DgFeLayout& rLayout);        // 5, the options menu
void DgFeScreensDisplay(DgFeLayout& rLayout);        // 41, display options
void DgFeScreensGame(DgFeLayout& rLayout);           // 42, game options
void DgFeScreensSound(DgFeLayout& rLayout);          // 43, sound options
void DgFeScreensRemap(DgFeLayout& rLayout);          // 7, remap controllers
void DgFeScreensProfileSelect(DgFeLayout& rLayout);  // 75, choose a profile
void DgFeScreensProfileCreate(DgFeLayout& rLayout);  // 76, a new profile's name
void DgFeScreensProfileDelete(DgFeLayout& rLayout);  // 192, delete a profile
void DgFeScreensProfileChoose(DgFeLayout& rLayout);  // 193, the profiles from the options
void DgFeScreensSaveGame(DgFeLayout& rLayout);       // 140, the save slots
void DgFeScreensLoadGame(DgFeLayout& rLayout);       // 12, the load slots
constexpr int kDgFeLoadGame = 12;
void DgFeScreensSquadSelect(DgFeLayout& rLayout);    // 97, squad selection
void DgFeScreensSquad(DgFeLayout& rLayout);          // 102, a side's squad
void DgFeScreensChangeLineup(DgFeLayout& rLayout);   // 2, change the line-up
void DgFeScreensPlayerInfo(DgFeLayout& rLayout);     // 245, the player-information pages' template
void DgFeScreensGameModes(DgFeLayout& rLayout);      // 11, game modes
void DgFeScreensTestSeries(DgFeLayout& rLayout);     // 234, 89, 90, 215, 238: the test series
void DgFeScreensWorldCup(DgFeLayout& rLayout);       // 91 to 96, 216, 231, 232, 239, 250: the world championship
void DgFeScreensTours(DgFeLayout& rLayout);          // 20, 235, 141-156, 161-164, 220-230: the foreign tours
void DgFeScreensWorldSeries(DgFeLayout& rLayout);    // 233, 107 to 110, 217: the world series
void DgFeScreensIntlKnockout(DgFeLayout& rLayout);   // 236, 240, 113 to 115, 218: the international knockout
void DgFeScreensStatistics(DgFeLayout& rLayout);     // 59, 100 and 101: statistics, scorecard, summary
void DgFeScreensRecords(DgFeLayout& rLayout);        // 60, 61, 68 to 72, 78, 85: records and statistics lists
void DgFeScreensHallOfFame(DgFeLayout& rLayout);     // 280 to 284, 290 to 311: the hall of fame and challenges
void DgFeScreensRosterMenu(DgFeLayout& rLayout);     // 244, roster management
void DgFeScreensRosterAdd(DgFeLayout& rLayout);      // 241, add the created player to a team
void DgFeScreensRosterDelete(DgFeLayout& rLayout);   // 242, delete a created player
void DgFeScreensRosterCopy(DgFeLayout& rLayout);     // 243, copy a database player
void DgFeScreensEditorPersonal(DgFeLayout& rLayout); // 197, the editor's personal page
void DgFeScreensEditorManagement(DgFeLayout& rLayout);  // 198, the editor's page list
void DgFeScreensEditorRoles(DgFeLayout& rLayout);    // 199, roles
void DgFeScreensEditorBatting(DgFeLayout& rLayout);  // 200, batting ratings
void DgFeScreensEditorTraits(DgFeLayout& rLayout);   // 201, batting weaknesses and shots
void DgFeScreensEditorBowling(DgFeLayout& rLayout);  // 202, bowling ratings
void DgFeScreensEditorFielding(DgFeLayout& rLayout); // 203, fielding ratings and captaincy
void DgFeScreensEditorSkills(DgFeLayout& rLayout);   // 204, special skills
void DgFeScreensEditorStats(DgFeLayout& rLayout);    // 205, career figures
void DgFeScreensEditorSound(DgFeLayout& rLayout);    // 206, commentary name
void DgFeScreensEditorName(DgFeLayout& rLayout);     // 207, the player's name
void DgFeScreensCountyMain(DgFeLayout& rLayout);        // 15, the county main menu
void DgFeScreensCountySettings(DgFeLayout& rLayout);    // 26 to 29, the county competitions' settings
void DgFeScreensCountyTeamSelect(DgFeLayout& rLayout);  // 30 and 47, the leagues' team select
void DgFeScreensCountyDays(DgFeLayout& rLayout);        // 31 and 40 the leagues' days, 38 and 46 scorecards
void DgFeScreensCountyEnds(DgFeLayout& rLayout);        // 208, 209, 211, 214, 247 and 248: season ends
void DgFeScreensCountyCup(DgFeLayout& rLayout);         // 55, 105, 48, 106 (its rounds) and 210: the county cup
void DgFeScreensCountySeason(DgFeLayout& rLayout);      // 104, 103, 194 (its cup's rounds) and 249: the county season
// 13, 64 to 66, 63, 74, 84, 56, 67, 77, 62, 73, 212 and 213: the state competitions
void DgFeScreensStates(DgFeLayout& rLayout);
// The league tables and the fixtures of the competitions, one pair of screens for each day
// screen that leads to them (the way back is that day screen): the fixtures screen of the
// championship is 99, whose page toggle every fixtures screen reads.
constexpr int kDgFeChampionshipStandings = 39;
constexpr int kDgFeLeagueStandings = 44;
constexpr int kDgFeChampionshipFixtures = 99;
constexpr int kDgFeLeagueFixtures = 45;
constexpr int kDgFeSeasonStandings = 49;
constexpr int kDgFeSeasonFixtures = 195;
void DgFeScreensTables(DgFeLayout& rLayout);            // 39, 44, 99 and 45: standings and fixtures
