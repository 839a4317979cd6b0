// The front-end root record: one static instance for the whole run, and the idle timer of
// the press-start screen beside it.
#include "lib/femenu/femenu.h"

#include "lib/system/pack/pack.h"

namespace {
FeRoot g_sFeRoot;
}  // namespace

float g_fFeIdleTimer;

FeRoot* FeGetRoot(void)
{
    return &g_sFeRoot;
}

// The front end's folder of the data pack; the player database is read from it too.
const char* FeGetDataRoot(void)
{
    return PACK_DATA_ROOT "\\Frontend\\";
}

void FeResetIdleTimer(void)
{
    g_fFeIdleTimer = 0.0f;
}
