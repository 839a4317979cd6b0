// Placeholders: the competition engine is not built yet.
#include "lib/tournament/tournament.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

void UnlockResetAll(void)
{
    PendingNoteCall("UnlockResetAll");
    PENDING_LOG_ONCE("UnlockResetAll");
}

void AutoPlaySet(CRICKETMATCH* psMatch, int iType, int iValue)
{
    PendingNoteCall("AutoPlaySet", iType);
    PENDING_LOG_ONCE("AutoPlaySet");
}

int SquadSelectPlayerWeight(int iPlayerId)
{
    PENDING_LOG_ONCE("SquadSelectPlayerWeight");
    return 1;
}

void PlayerSyncModelToData(CRICKETPLAYER* pPlayer, int iGoid)
{
    PendingNoteCall("PlayerSyncModelToData", iGoid);
    PENDING_LOG_ONCE("PlayerSyncModelToData");
}
