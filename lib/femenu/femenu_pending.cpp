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
