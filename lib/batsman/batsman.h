// Batting: the in-play batsman records and the per-frame batting driver.
// Only the record's place in the game record exists so far.
#pragma once

#include <cstdint>

// Placeholder record, still to be filled in by the batting code.
struct S_Batsman {
    int32_t iPending;
};

struct CRICKETMATCH;

// Clears every batsman's confidence (new match).
void BatsmanResetConfidence(CRICKETMATCH* pMatch);
// Measures both batsmen's reach from their models.
void BatsmanMeasureReach(void);
