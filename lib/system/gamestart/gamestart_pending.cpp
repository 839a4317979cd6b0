// Placeholders: the start-up, shutdown and match chains are not built yet. The shutdown
// still gives back what the program entry took (the big block, the scene record, the
// input devices), so that a run ends clean.
#include "lib/system/gamestart/gamestart.h"

#include "lib/sound/sound.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/memory/memory.h"
#include "lib/system/pad/pad.h"

int GameStartUp(void)
{
    PendingNoteCall("GameStartUp");
    PENDING_LOG_ONCE("GameStartUp");
    return 1;
}

void GameShutdown(void)
{
    PendingNoteCall("GameShutdown");
    PENDING_LOG_ONCE("GameShutdown");
    MemBlockRelease();
    SoundClose();
    S_Game* psGame = theGame();
    engineFree(psGame->Engine);
    psGame->Engine = NULL;
    PadShutdown();
}

void GameInitOneTime(void)
{
    PendingNoteCall("GameInitOneTime");
    PENDING_LOG_ONCE("GameInitOneTime");
}

int GameUnloadMatch(void)
{
    PendingNoteCall("GameUnloadMatch");
    PENDING_LOG_ONCE("GameUnloadMatch");
    return 1;
}

int GameLoadPlayerTeamDatabase(void)
{
    PendingNoteCall("GameLoadPlayerTeamDatabase");
    LogPrintf("Error : (GameLoadPlayerTeamDatabase) : Function Unimplemented!\n");
    return 0;
}
