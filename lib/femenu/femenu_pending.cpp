// Placeholders: the front end's services not built yet.
#include <cstdio>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

// The digest of the generated sample save, until the game is built with it: an empty text,
// which no file matches, so "play now" stays on the main menu.
PENDING_FN const char* FeDemoSaveDigest(void)
{
    PENDING_LOG_ONCE("FeDemoSaveDigest");
    return "";
}
