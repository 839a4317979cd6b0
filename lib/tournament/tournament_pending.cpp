// Placeholders: the player viewer is not built yet.
#include "lib/tournament/tournament.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

PENDING_FN void PlayerSyncModelToData(CRICKETPLAYER* pPlayer, int iGoid)
{
    PendingNoteCall("PlayerSyncModelToData", iGoid);
    PENDING_LOG_ONCE("PlayerSyncModelToData");
}

// No player viewer exists yet: the camera stays where it is.
PENDING_FN void PlayerViewerSetCameraView(int iView)
{
    PendingNoteCall("PlayerViewerSetCameraView", iView);
    PENDING_LOG_ONCE("PlayerViewerSetCameraView");
}

// The player viewer's model for the player screens' 3D layer: none yet.
PENDING_FN void PlayerViewerGetModel(void)
{
    PendingNoteCall("PlayerViewerGetModel");
    PENDING_LOG_ONCE("PlayerViewerGetModel");
}
