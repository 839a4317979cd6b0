// Not built yet. The engine start-up attaches this module in its fixed place among the
// others; until it exists the attach registers nothing and succeeds, so that the modules
// attached after it still start.

#include "engine/plugin/matfx/matfx.h"

RwBool RpMatFXPluginAttach(void) { return TRUE; }
