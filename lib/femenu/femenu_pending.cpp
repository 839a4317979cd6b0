// Placeholders: the front end's services not built yet.
#include <cstdio>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

// The profile's stored maps do not fit the pads as they would be applied here (map 0 holds
// keyboard scan codes and would go to whatever pad is player 0; a pad's start is never
// stored, so it would land on button 0 with X): until that is settled the pads keep their
// maps.
PENDING_FN void FeApplyProfileKeyMaps(void)
{
    PendingNoteCall("FeApplyProfileKeyMaps");
    PENDING_LOG_ONCE("FeApplyProfileKeyMaps");
}

// The digest of the generated sample save, until the game is built with it: an empty text,
// which no file matches, so "play now" stays on the main menu.
PENDING_FN const char* FeDemoSaveDigest(void)
{
    PENDING_LOG_ONCE("FeDemoSaveDigest");
    return "";
}
