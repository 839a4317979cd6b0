// The game record, the application globals and the accessors.
#include "lib/system/game/game.h"

#include <cstring>

// Gives the shared records static storage, and keeps the first failure text in a buffer whose
// empty first byte means nothing is recorded.
void* g_hAppInstance;
PlatWindow* g_hAppWindow;
int32_t g_iAppActive = 1;
uint16_t g_usDisplayWidth;
uint16_t g_usDisplayHeight;

static S_ScreenMetrics g_sScreenMetrics;
S_Game g_sGame;

S_ScreenMetrics* ScreenMetricsGet(void)
{
    return &g_sScreenMetrics;
}

static char g_szFailure[kGameFailureBytes];

void GameSetFailure(const char* pszText)
{
    if (pszText == NULL || pszText[0] == '\0' || g_szFailure[0] != '\0')
        return;
    // strncpy adds no terminator when the text fills all 511 bytes, so the next line sets it.
    strncpy(g_szFailure, pszText, sizeof(g_szFailure) - 1);
    g_szFailure[sizeof(g_szFailure) - 1] = '\0';
}

const char* GameGetFailure(void)
{
    return g_szFailure[0] != '\0' ? g_szFailure : NULL;
}

void GameClearFailure(void)
{
    g_szFailure[0] = '\0';
}
