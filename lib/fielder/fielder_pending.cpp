// Fielding is not built yet: only the shared pointers exist, NULL until the fielding
// start points them at the game record.
#include "lib/fielder/fielder.h"

S_Game* g_psGame;
S_Field* g_psField;

#include "lib/system/game/game.h"

void ControlSwapBatsmen(void)
{
    PendingNoteCall("ControlSwapBatsmen");
    PENDING_LOG_ONCE("ControlSwapBatsmen");
}

void ControlSwapBowlerFielder(void)
{
    PendingNoteCall("ControlSwapBowlerFielder");
    PENDING_LOG_ONCE("ControlSwapBowlerFielder");
}

void FieldingInit(void)
{
    PendingNoteCall("FieldingInit");
    PENDING_LOG_ONCE("FieldingInit");
}

void CursorClearAll(void)
{
    PendingNoteCall("CursorClearAll");
    PENDING_LOG_ONCE("CursorClearAll");
}

void PlayerCtrlFree(void)
{
    PendingNoteCall("PlayerCtrlFree");
    PENDING_LOG_ONCE("PlayerCtrlFree");
}

// The field editor is not built yet; a new custom field starts from these default places.
uint8_t* FieldSettingInitCustomDefault(uint8_t* pucGrid)
{
    static const uint8_t kaucDefault[9] = {26, 17, 52, 32, 75, 2, 50, 66, 14};
    for (int i = 0; i < 9; ++i)
        pucGrid[i] = kaucDefault[i];
    return pucGrid;
}
