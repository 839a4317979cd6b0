// Private to the running between the wickets: the other modules' services it calls
// (fielding and player control, commentary).
#pragma once

#include "engine/src/plcore/plcore.h"
#include "lib/fielder/fielder.h"
#include "lib/sound/sound.h"
