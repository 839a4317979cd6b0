// Stand-ins for the front end, sound and game-flow services the storage flows call, with
// scripted answers to the message boxes and a record of every prompt shown.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "lib/system/flow/flow.h"

struct S_PromptSeen {
    std::string sText;
    std::string sButton1;  // "" for none
    std::string sButton2;
    bool bCallback;
    int iWidth;  // 0 for a box sized from its text
};

struct S_StorageDoubles {
    std::vector<S_PromptSeen> asPrompts;
    std::deque<int> aiAnswers;   // answers of two-button boxes, in order; 1 when empty
    E_GameState eState = GS_FRONT_END;
    uint8_t aucAudio[68] = {};
    int iDatabaseLoads = 0;
    int iPauses = 0;
    int iResumes = 0;
};

S_StorageDoubles& StorageDoubles(void);
void StorageDoublesReset(void);
// True when a prompt with exactly that text was shown.
bool PromptShown(const char* pszText);
