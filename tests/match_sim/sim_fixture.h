// Loads the generated demo database and sets up a match between two of its sides.
#pragma once

#include <cstdint>
#include <vector>

// 1 when the generated database was found and loaded.
int SimLoadDemoDatabase(void);
// Puts the live database back as it was loaded (matches write careers into it); 1 when the
// generated database was loaded.
int SimRestoreDemoDatabase(void);
// Adds to the sets (each index once) the player records and team lists that differ from
// the database as loaded.
void SimNoteChangedRecords(std::vector<int>* paiPlayers, std::vector<int>* paiLists);
// Puts back only the given player records and team lists as loaded.
void SimRestoreDemoRecords(const std::vector<int>& aiPlayers, const std::vector<int>& aiLists);
// A fresh simulated match on the one record: limit -1 and 5 days for a test.
void SimSetUpMatch(int iHome, int iAway, int iOvers, int iDays, uint32_t uSeed);
