// Placeholders: the front-end menu engine is not built yet. The root record is real (it
// is plain data); the entry points log once and draw nothing.
#include "lib/femenu/femenu.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

static FeRoot g_sFeRoot;

FeRoot* FeGetRoot(void)
{
    return &g_sFeRoot;
}

void FeCameraReinit(void)
{
    PendingNoteCall("FeCameraReinit");
    PENDING_LOG_ONCE("FeCameraReinit");
}

void FeRenderTextureFullScreen(const char* pszTexture, RwCamera* pCamera)
{
    PendingNoteCall("FeRenderTextureFullScreen");
    PENDING_LOG_ONCE("FeRenderTextureFullScreen");
}

void FeShowTextureFor(const char* pszTexture, RwCamera* pCamera, float fSeconds)
{
    PendingNoteCall("FeShowTextureFor");
    PENDING_LOG_ONCE("FeShowTextureFor");
}

void FeLoadingProgressBegin(float fA, float fB, int iFiles)
{
    PendingNoteCall("FeLoadingProgressBegin", iFiles);
    PENDING_LOG_ONCE("FeLoadingProgressBegin");
}

void FeLoad(void)
{
    PendingNoteCall("FeLoad");
    PENDING_LOG_ONCE("FeLoad");
}

void FeTick(void)
{
    PendingNoteCall("FeTick");
    PENDING_LOG_ONCE("FeTick");
}

void FeExit(void)
{
    PendingNoteCall("FeExit");
    PENDING_LOG_ONCE("FeExit");
}

void FeBootEnter(void)
{
    PendingNoteCall("FeBootEnter");
    PENDING_LOG_ONCE("FeBootEnter");
}

void FeBootExit(void)
{
    PendingNoteCall("FeBootExit");
}

void FePlayPublisherMovie(void)
{
    PendingNoteCall("FePlayPublisherMovie");
    PENDING_LOG_ONCE("FePlayPublisherMovie");
}

void FePlayIntroMovie(void)
{
    PendingNoteCall("FePlayIntroMovie");
    PENDING_LOG_ONCE("FePlayIntroMovie");
}

void FePlayPromoMovie(void)
{
    PendingNoteCall("FePlayPromoMovie");
    PENDING_LOG_ONCE("FePlayPromoMovie");
}

void FePlayCreditsMovie(void)
{
    PendingNoteCall("FePlayCreditsMovie");
    PENDING_LOG_ONCE("FePlayCreditsMovie");
}

void gameRender(void)
{
    PendingNoteCall("gameRender");
    PENDING_LOG_ONCE("gameRender");
}

void ZarnMemSysInit(void* pBase, size_t uSize)
{
    PendingNoteCall("ZarnMemSysInit");
    PENDING_LOG_ONCE("ZarnMemSysInit");
}

void ZarnMemSysStats(void)
{
    PendingNoteCall("ZarnMemSysStats");
}

void FeApplyProfileKeyMaps(void)
{
    PendingNoteCall("FeApplyProfileKeyMaps");
    PENDING_LOG_ONCE("FeApplyProfileKeyMaps");
}

#include "lib/system/pack/pack.h"

// Not a stand-in: the folder is fixed. It stays here until the menu engine's root module
// takes it over.
const char* FeGetDataRoot(void)
{
    return PACK_DATA_ROOT "\\Frontend\\";
}

void FeLoadingProgressEnd(void)
{
    PendingNoteCall("FeLoadingProgressEnd");
    PENDING_LOG_ONCE("FeLoadingProgressEnd");
}

int TextureStreamInit(void)
{
    PendingNoteCall("TextureStreamInit");
    PENDING_LOG_ONCE("TextureStreamInit");
    return 1;
}

int TextureStreamShutdown(void)
{
    PendingNoteCall("TextureStreamShutdown");
    return 1;
}

int BrushManagerInit(void)
{
    PendingNoteCall("BrushManagerInit");
    PENDING_LOG_ONCE("BrushManagerInit");
    return 1;
}

int BrushManagerShutdown(void)
{
    PendingNoteCall("BrushManagerShutdown");
    return 1;
}

void FeFontsLoad(void)
{
    PendingNoteCall("FeFontsLoad");
    PENDING_LOG_ONCE("FeFontsLoad");
}

void FeFontsRelease(void)
{
    PendingNoteCall("FeFontsRelease");
}

// No front-end screens exist yet to show a box: a box with two buttons answers the second
// ("no"), a one-button box is acknowledged, and a box shown while work runs returns the
// work's result, so every flow that asks goes on or gives up, and none waits forever.
int FeMessageBox(const char* pszText, const char* pszButton1, const char* pszButton2,
                 FeMessageBoxCallback pfnCallback)
{
    PendingNoteCall("FeMessageBox");
    LogPrintf("FeMessageBox : %s\n", pszText ? pszText : "");
    if (pfnCallback != NULL)
        return pfnCallback();
    return pszButton2 != NULL ? 0 : 1;
}

int FeMessageBoxAt(const char* pszText, const char* pszButton1, const char* pszButton2,
                   FeMessageBoxCallback pfnCallback, int iX, int iY, int iWidth, int iHeight)
{
    return FeMessageBox(pszText, pszButton1, pszButton2, pfnCallback);
}
