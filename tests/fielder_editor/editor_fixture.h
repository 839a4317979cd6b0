// The field editor tests' stand-ins of the front end's message box and the overlay's
// controls: what the editor shows, written down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The texts of the message boxes shown.
std::vector<std::string>& EditorBoxes(void);

// What the editor did to the dots of window 104 (controls 0 to 15) and its texts.
struct S_EditorShown {
    int iDot;           // the control's id, -1 for any other control
    char cWhat;         // 'c' colour by index, 'w' colour word, 'm' moved, 't' text
    int iColour;        // 'c'
    uint32_t uWord;     // 'w'
    float fX, fY;       // 'm'
    std::string sText;  // 't' (iDot is the text's control id)
};
std::vector<S_EditorShown>& EditorShown(void);
