// Not built yet. Opening succeeds with nothing to open, so that the engine start-up
// completes; nothing can be printed.

#include "engine/tool/charse/charse.h"

RwBool RtCharsetOpen(void) { return TRUE; }

void RtCharsetClose(void) {}
