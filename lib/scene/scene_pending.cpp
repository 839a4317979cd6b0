// Placeholders: the match scene is not built yet. Each logs once and does the least that
// keeps its caller right.
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

int GameLoadAll(void)
{
    PendingNoteCall("GameLoadAll");
    PENDING_LOG_ONCE("GameLoadAll");
    LogPrintf("Error : (GameLoadAll) : the match world cannot be loaded yet!\n");
    return 0;
}

void LightingUpdate(S_Game* psGame)
{
    PendingNoteCall("LightingUpdate");
    PENDING_LOG_ONCE("LightingUpdate");
}

void SetPlayerShirtNumbers(S_GameEngine* psEngine)
{
    PendingNoteCall("SetPlayerShirtNumbers");
    PENDING_LOG_ONCE("SetPlayerShirtNumbers");
}

void ApplyUmpireModels(void)
{
    PendingNoteCall("ApplyUmpireModels");
    PENDING_LOG_ONCE("ApplyUmpireModels");
}
