// Placeholder: the competition screens are not built yet.
#include "lib/frontend/frontend.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

PENDING_FN void TournamentUpdateAfterMatch(int bPlayed)
{
    PendingNoteCall("TournamentUpdateAfterMatch", bPlayed);
    PENDING_LOG_ONCE("TournamentUpdateAfterMatch");
}
