// Placeholders of the match engine's services not built yet: none at present.
#include "lib/match/pending/pending.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

