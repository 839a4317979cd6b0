// What the roster module's files share among themselves.
#pragma once

struct FeButton;

// The control of that id in the window of that id of the current screen; NULL when any of
// them is missing.
FeButton* RosterCurrentScreenControl(int iWindow, int iControl);
