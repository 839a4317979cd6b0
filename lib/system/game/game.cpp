// The game record, the application globals and the accessors.
#include "lib/system/game/game.h"

void* g_hAppInstance;
PlatWindow* g_hAppWindow;
int32_t g_iAppActive = 1;
uint16_t g_usDisplayWidth;
uint16_t g_usDisplayHeight;

static S_ScreenMetrics g_sScreenMetrics;
static S_Game g_sGame;

S_ScreenMetrics* ScreenMetricsGet(void)
{
    return &g_sScreenMetrics;
}

S_Game* theGame(void)
{
    return &g_sGame;
}

S_GameEngine* theGameEngine(void)
{
    return g_sGame.Engine;
}
