// Placeholders: the competition engine's set-ups, squads, unlocks and injuries are not
// built yet.
#include "lib/tournament/tournament.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

PENDING_FN void UnlockResetAll(void)
{
    PendingNoteCall("UnlockResetAll");
    PENDING_LOG_ONCE("UnlockResetAll");
}

PENDING_FN int SquadSelectPlayerWeight(int iPlayerId)
{
    PENDING_LOG_ONCE("SquadSelectPlayerWeight");
    return 1;
}

PENDING_FN void PlayerSyncModelToData(CRICKETPLAYER* pPlayer, int iGoid)
{
    PendingNoteCall("PlayerSyncModelToData", iGoid);
    PENDING_LOG_ONCE("PlayerSyncModelToData");
}

PENDING_FN void UnlockSet(uint32_t uBits, int bOn)
{
    PendingNoteCall("UnlockSet", bOn);
    PENDING_LOG_ONCE("UnlockSet");
}

PENDING_FN int InjuryGetNone(void)
{
    return 0;
}

// Injuries are not built yet: no blow injures.
PENDING_FN int InjuryRollHand(void) { return InjuryGetNone(); }
PENDING_FN int InjuryRollFoot(void) { return InjuryGetNone(); }
PENDING_FN int InjuryRollArm(void) { return InjuryGetNone(); }
PENDING_FN int InjuryRollElbow(void) { return InjuryGetNone(); }
PENDING_FN int InjuryRollRibs(void) { return InjuryGetNone(); }
