// Temporary: lines go nowhere until the log viewer transport is in.
#include "lib/system/log/log.h"

int LogPrintf(const char*, ...) { return 0; }
int LogPrintfError(const char*, ...) { return 0; }
int LogPrintfColour(uint32_t, const char*, ...) { return 0; }
