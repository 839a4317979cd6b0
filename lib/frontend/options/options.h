// The options screens (game and sound options: the option fields of the current profile and
// the two sound volumes) and the profile and save screens (choosing, creating and deleting
// a profile, the eight save slots, quitting a competition or the game). Their handlers are
// bound by name (declared in lib/frontend/frontend.h, as is UserSelectTick); this header
// holds what the rest of the game and the tests call. The state lives in the profile list
// (lib/system/storage) and in the front-end root's miSaveAfterProfile. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

struct CRICKETTOURNAMENT;
struct FeWindow;

// Screens of these Parts (the layouts' ids).
constexpr int kFeScreenMainMenu = 0;
constexpr int kFeScreenOptions = 5;          // where the profile choice returns to
constexpr int kFeScreenUserSelect = 75;
constexpr int kFeScreenUserCreate = 76;
constexpr int kFeScreenSaveGame = 140;
constexpr int kFeScreenUserDelete = 192;
constexpr int kFeScreenUserChoose = 193;

// A group volume (0 silent to 4096 full) from a percentage: 0 at 0 or less, 4096 at 100 or
// more, otherwise percent x 4096 / 100 cut to a whole number.
int FePercentToVolume(int iPercent);
// The current profile's music (group 1) and effects (group 3) volumes to the sound engine.
void FeApplyProfileVolumes(void);

// The longest profile name the on-screen keyboard takes.
constexpr int kFeProfileNameChars = 8;
// Why a typed profile name cannot be made, in the order the rules are tried: the message
// shown ("please enter a valid profile name.", "empty is an invalid profile name", "none is
// an invalid profile name", "profile already exists!"), or NULL when the name may be
// created. The name becomes the folder "user-" + name, so a name that could leave that
// folder (a separator, ':', a control character, "..", a leading or trailing dot) or that
// the profile store would refuse is "not valid" as well.
const char* FeProfileNameProblem(const char* pszName);

// The save slots' buttons on the save screen (slots 0 to 7) and the description's control.
constexpr int kFeSaveSlotButtons[8] = {4, 5, 6, 15, 16, 17, 18, 19};
constexpr int kFeSaveDescriptionButton = 10;
constexpr int kFeSaveDescriptionBytes = 256;   // the buffer the description is built in
constexpr int kFeSaveDescriptionChars = 127;   // what is stored of it
// The description of the competition as a save stores it, lower-cased, in the caller's
// buffer (at most uSize - 1 characters, always terminated): "<competition> : next match :
// <side 0's code> v <side 1's code>", or "<competition> : finished" when no fixture is left.
char* FeBuildSaveDescription(CRICKETTOURNAMENT* psTournament, char* pszBuffer, size_t uSize);
// The save screen's window tick (a damaged current profile is dropped; a change of the card
// rewrites the description) and the description of the focused slot into button 10.
uint8_t SaveGameTick(FeWindow* psWindow, float fSeconds);
void SetSaveFileInfo_(FeWindow* psWindow);
