// Placeholders: the engine start-up is not built yet. No engine runs: the start opens
// only the input devices (which the real start opens too), the allocator is the C heap,
// and the scene record gets its clear colour and no world.
#include "lib/system/enginestart/enginestart.h"

#include <cstdlib>

#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"

int engineStart(int iWidth, int iHeight, int iDepth, int iRefresh)
{
    PendingNoteCall("engineStart");
    PENDING_LOG_ONCE("engineStart");
    if (PadInit(g_hAppInstance, g_hAppWindow) == NULL) {
        LogPrintf(" - Bad pad open\n");
        return 0;
    }
    return 1;
}

void* engineMalloc(size_t uSize)
{
    return malloc(uSize);
}

void engineFree(void* pBlock)
{
    free(pBlock);
}

void* engineRealloc(void* pBlock, size_t uSize)
{
    return realloc(pBlock, uSize);
}

void* engineCalloc(size_t uCount, size_t uSize)
{
    return calloc(uCount, uSize);
}

void engineCreateEmptyWorld(S_GameEngine* psEngine)
{
    PendingNoteCall("engineCreateEmptyWorld");
    PENDING_LOG_ONCE("engineCreateEmptyWorld");
    if (psEngine == NULL)
        return;
    psEngine->ClearColour = S_GameColour{56, 86, 25, 255};
    psEngine->World = NULL;
}

int RwImageSetGamma(float fGamma)
{
    PendingNoteCall("RwImageSetGamma");
    PENDING_LOG_ONCE("RwImageSetGamma");
    return 1;
}

int Rt2dOpen(RwCamera* pCamera)
{
    PendingNoteCall("Rt2dOpen");
    PENDING_LOG_ONCE("Rt2dOpen");
    return 0;
}

int Rt2dDeviceSetMetric(float fX, float fY, float fWidth, float fHeight)
{
    return 0;
}

int Rt2dDeviceSetFlat(float fTolerance)
{
    return 0;
}

RwRaster* RwCameraGetRaster(const RwCamera* pCamera)
{
    return NULL;
}

int RwRasterGetWidth(const RwRaster* pRaster)
{
    return 0;
}

int RwRasterGetHeight(const RwRaster* pRaster)
{
    return 0;
}

float RwCameraGetNearClipPlane(const RwCamera* pCamera)
{
    return 0.0f;
}
