// Loads the generated demo database and sets up a match between two of its sides.
#pragma once

#include <cstdint>

// 1 when the generated database was found and loaded.
int SimLoadDemoDatabase(void);
// A fresh simulated match on the one record: limit -1 and 5 days for a test.
void SimSetUpMatch(int iHome, int iAway, int iOvers, int iDays, uint32_t uSeed);
