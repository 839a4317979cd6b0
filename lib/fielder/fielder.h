// Fielding and player control: the field state, the fielders and close catches.
// Only the records' places in the game record and the two shared pointers exist so far.
#pragma once

#include <cstdint>

struct S_Game;

// Placeholder records, still to be filled in by the fielding code.
struct S_CloseCatch {
    int32_t iPending;
};
struct S_Field {
    int32_t iPending;
};
struct S_Fielder {
    int32_t iPending;
};

// The game record and its field state, as the fielding start points them.
extern S_Game* g_psGame;
extern S_Field* g_psField;

// Player control: exchange the controller slots of the two batsmen, and of bowler and
// fielder (the sides change ends or roles).
void ControlSwapBatsmen(void);
void ControlSwapBowlerFielder(void);
