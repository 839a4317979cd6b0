// Bowling: the in-play bowler record and the delivery aim.
// Only the records' places in the game record exist so far.
#pragma once

#include <cstdint>

// Placeholder records, still to be filled in by the bowling code.
struct S_Bowler {
    int32_t iPending;
};
struct S_BowlingAim {
    int32_t iPending;
};

// Clears both sides' over histories and restores every bowler's stamina (new match).
void BowlerFatigueResetAll(void);
