// Placeholders: the match engine's frame, over and practice steps are not built yet.
#include "lib/match/pending/pending.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

PENDING_FN void PracticeUpdateGauges(void)
{
    PendingNoteCall("PracticeUpdateGauges");
}
