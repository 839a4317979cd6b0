// The field editor tests' stand-in of the front end's message box: the texts shown.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& EditorBoxes(void);
