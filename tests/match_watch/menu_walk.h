// The walk through the front end to a match between two computer sides, as a person at the
// keyboard makes it: Enter at press start, down to "play now" on the main menu and Enter, then
// Enter on "start match" of the controller choice with no side taken. The keys go in through
// the input layer's injected keyboard, so the menus read them as they read a player's, and
// the menus are held in pad mode (no pointer), so that the pointer's place cannot take the
// focus away from the control the walk chose. Main thread only.
#pragma once

// Before the program starts: injection on, with a keyboard and a mouse for the pad system to
// find at its start-up. False when the devices cannot be added.
bool MenuWalkBegin(void);
// After the program's start-up (which reads the settings): the menus in pad mode.
void MenuWalkPadMode(void);
// The overs a side of the match the walk starts (0, at first: the sample save's own), set on
// the match's set-up as the match conditions screen would, just before start.
void MenuWalkSetOvers(int iOvers);
// Before each pass of the main loop: the next key of the walk goes down, or the last one up.
// Does nothing outside the front end.
void MenuWalkStep(void);
// Keys pressed since the walk began.
int MenuWalkPresses(void);
// Injection off again.
void MenuWalkEnd(void);
