// Placeholder: the competition screens are not built yet.
#include "lib/frontend/frontend.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

PENDING_FN void TournamentUpdateAfterMatch(int bPlayed)
{
    PendingNoteCall("TournamentUpdateAfterMatch", bPlayed);
    PENDING_LOG_ONCE("TournamentUpdateAfterMatch");
}

// No competition screen records a human win yet.
PENDING_FN int IntlKnockoutHumanWon(void)
{
    PENDING_LOG_ONCE("IntlKnockoutHumanWon");
    return 0;
}

PENDING_FN float FTourGetSuccessRate(void)
{
    PENDING_LOG_ONCE("FTourGetSuccessRate");
    return 0.0f;
}
