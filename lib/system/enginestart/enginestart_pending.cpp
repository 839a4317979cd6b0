// Placeholders: engine calls the start-up makes directly whose engine modules are not built
// yet (the 2D toolkit, cameras, rasters and image formats). Each does nothing and answers
// failure or nothing, except the image-format registration, which accepts the format (no
// reader runs until images are built).
#include "lib/system/enginestart/enginestart.h"

#include <cstdlib>

#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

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

int RwImageRegisterImageFormat(const char* pszExtension, RwImage* (*pfnRead)(const char* pszName),
                               RwImage* (*pfnWrite)(RwImage* psImage, const char* pszName))
{
    PendingNoteCall("RwImageRegisterImageFormat");
    PENDING_LOG_ONCE("RwImageRegisterImageFormat");
    return 1;
}
