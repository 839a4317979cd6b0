// The front end's frame while a message box is open, for the roster tests: each box is
// answered at once with the reply scripted for its text (the first choice, 1, when none is)
// and its text is kept.
#pragma once

#include <map>
#include <string>
#include <vector>

// Replies by a part of the box's text.
std::map<std::string, int>& Replies();
// The texts of the boxes shown, in order.
std::vector<std::string>& BoxesSeen();
