// The player-information pages, the team squad screen and the change line-up screen.
//
// The player-information pages are ten pages about one player that open over whichever
// screen shows a list of players: the 93 windows of the template screen 245 are linked into
// the current screen's window ring while the pages are open and unlinked again when they
// close, and the list the user came from is frozen meanwhile and restored exactly. Their
// state lives in the front-end root (miInfoShown, miInfoPage and the saved return state).
//
// The squad screen (102) lists a side of the current competition with star bars and role
// colours; the change line-up screen (2) swaps two players of the side chosen in the match
// set-up, keeping the first pick (g_sChangeLineupPick) across leaving the screen.
// Main thread only.
#pragma once

#include <cstdint>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"

struct FeListControl;
struct FeButton;

// Screens and the template the pages come from.
constexpr int kPlayerInfoTemplateScreen = 245;
constexpr int kSquadScreen = 102;
constexpr int kChangeLineupScreen = 2;
constexpr int kPlayerInfoPages = 10;
// Template windows linked while the pages are open: ten pages' windows and 20001-20004.
constexpr int kPlayerInfoWindows = 93;

// Opens the pages for a player (the low 16 bits of the value are the id) over the current
// screen, freezing the list the user came from (which may be NULL).
void PlayerInfoBuildUp(int iPlayerValue, FeListControl* psList);
// Writes the player's data into the linked windows' controls.
void PlayerInfoFillPagesWithPlayer(int iPlayerValue);
// The template windows of page 0 to 9, in link order; the count through piCount.
const uint16_t* PlayerInfoPageWindows(int iPage, int* piCount);

// The squad screen's list of the side its team toggle names.
void SquadFillList(void);
// The match class of the current competition for the star bars: 0 test, 1 odi, 2 first
// class, 3 one day.
int FeGetCompetitionMatchClass(void);
// The list font's injury glyph: 'D' injured (a non-zero injury word), 'E' fit.
char FeGetInjuryGlyph(uint32_t uInjury);

// The change line-up screen's page toggle shows its window group (99 + 100 k and the 98
// windows after it).
void ChangeLineupShowPage(FeButton* psToggle);
// The first pick of a swap, (-1, -1) for none; it lives for the whole run.
extern FeListCursor g_sChangeLineupPick;
