// Placeholders: debug drawing is not built yet; nothing is ever drawn, so nothing is freed.
#include "lib/system/debugdraw/debugdraw.h"
#include "lib/system/game/game.h"

PENDING_FN int DebugDrawInit(void)
{
    PendingNoteCall("DebugDrawInit");
    PENDING_LOG_ONCE("DebugDrawInit");
    return 1;
}

PENDING_FN int DebugDrawReleaseAll(void)
{
    PendingNoteCall("DebugDrawReleaseAll");
    return 1;
}

PENDING_FN int DebugDrawShutdown(void)
{
    PendingNoteCall("DebugDrawShutdown");
    return 1;
}
