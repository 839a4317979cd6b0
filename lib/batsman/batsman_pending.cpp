// Placeholders: the batting code is not built yet.
#include "lib/batsman/batsman.h"
#include "lib/system/game/game.h"

void BatsmanResetConfidence(CRICKETMATCH* pMatch)
{
    PendingNoteCall("BatsmanResetConfidence");
    PENDING_LOG_ONCE("BatsmanResetConfidence");
}

void BatsmanMeasureReach(void)
{
    PendingNoteCall("BatsmanMeasureReach");
    PENDING_LOG_ONCE("BatsmanMeasureReach");
}
