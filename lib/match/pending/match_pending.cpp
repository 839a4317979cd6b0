// Placeholders: the match engine's frame, over and practice steps are not built yet.
#include "lib/match/pending/pending.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

void GameUpdateFrameTime(void)
{
    PendingNoteCall("GameUpdateFrameTime");
}

void GameUpdateMatch(S_GameEngine* psEngine)
{
    PendingNoteCall("GameUpdateMatch");
    PENDING_LOG_ONCE("GameUpdateMatch");
}

void GameRenderMatch(S_GameEngine* psEngine)
{
    PendingNoteCall("GameRenderMatch");
    PENDING_LOG_ONCE("GameRenderMatch");
}

void OverStartNextOver(void)
{
    PendingNoteCall("OverStartNextOver");
    PENDING_LOG_ONCE("OverStartNextOver");
}

void OverStartNextInnings(void)
{
    PendingNoteCall("OverStartNextInnings");
    PENDING_LOG_ONCE("OverStartNextInnings");
}

void PracticeUpdateGauges(void)
{
    PendingNoteCall("PracticeUpdateGauges");
}

#include "engine/plugin/random/random.h"

int MatchRandom(void)
{
    return static_cast<int>(RpRandomMT() & 0x7fffffffu);
}
