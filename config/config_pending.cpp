// Placeholder of the tool: the device-capability report is not built yet. Weak, so that the
// real one replaces it.
#include "config/config.h"

#include <cstdio>

__attribute__((weak)) int ConfigWriteDeviceCaps(S_ConfigModel*)
{
    fprintf(stderr, "(ConfigWriteDeviceCaps) : the device-capability report is not built yet\n");
    return 0;
}
