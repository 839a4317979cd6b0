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

// The once-per-match fielding set-up: points g_psGame and g_psField at the game record and
// sets up the fielders and the human fielder control.
void FieldingInit(void);
// Clears the five player-cursor slots (match unload).
void CursorClearAll(void);
// Frees the human fielder-control record (match unload).
void PlayerCtrlFree(void);

// Fills one 9-byte grid record of a custom field with the default positions; returns it.
uint8_t* FieldSettingInitCustomDefault(uint8_t* pucGrid);
