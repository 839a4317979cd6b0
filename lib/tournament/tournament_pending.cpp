// Placeholders: services of the competition engine not built yet (none at present).
#include "lib/tournament/tournament.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
