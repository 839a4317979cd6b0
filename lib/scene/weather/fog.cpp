// The layered distance fog: a hundred and one upright quads of the fog picture, one behind
// the other straight ahead of the camera, thickening the view with distance.
#include <cmath>
#include <initializer_list>

#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/scene/weather/weather.h"
#include "lib/scene/weather/weather_local.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

using namespace weather;

namespace {

constexpr int kFogLayersFar = 100;        // layers n = 100 down to 0
constexpr float kFogNearDistance = 1000.0f;  // x the depth
constexpr float kFogLayerStep = 5.0f;        // x the depth, per layer
constexpr float kFogHalfWidth = 10.0f;
constexpr float kFogHeight = 10.0f;

struct S_FogState {
    float fDepth;
    int iLevel;  // the layers' alpha
    RwTexture* pTexture;
    int bOn;
};
S_FogState s_sFog;

// The picture "fog" of the weather folder, read outside any dictionary so that no other
// dictionary's end takes it away.
RwTexture* ReadFogTexture(void)
{
    char* pszFolder = GetDataPath("Weatherwise\\");
    if (pszFolder == NULL)
        return NULL;
    RwImageSetPath(pszFolder);
    RwTexDictionary* pBefore = RwTexDictionaryGetCurrent();
    RwTexDictionarySetCurrent(NULL);
    RwTexture* pTexture = RwTextureRead("fog", NULL);
    RwTexDictionarySetCurrent(pBefore);
    if (pTexture == NULL)
        LogPrintf("Error : (engineWeatherWiseFogOn) : cannot read the texture fog in %s\n", pszFolder);
    RwFree(pszFolder);
    return pTexture;
}

}  // namespace

void engineWeatherWiseFogOn(S_GameEngine* psEngine, float fDepth, int iLevel)
{
    if (iLevel <= 0)
        return;
    s_sFog.fDepth = fDepth;
    s_sFog.iLevel = iLevel > 255 ? 255 : iLevel;
    if (s_sFog.pTexture == NULL)
        s_sFog.pTexture = ReadFogTexture();
    if (s_sFog.pTexture == NULL)
        return;
    s_sFog.bOn = 1;
}

void engineWeatherWiseFogOff(S_GameEngine* psEngine)
{
    s_sFog.bOn = 0;
    if (s_sFog.pTexture != NULL)
        RwTextureDestroy(s_sFog.pTexture);
    s_sFog.pTexture = NULL;
}

int engineWeatherWiseFogIsOn(void) { return s_sFog.bOn; }

void engineWeatherWiseFogRender(S_GameEngine* psEngine)
{
    const RwMatrix* pCamera = CameraMatrix(psEngine);
    if (!s_sFog.bOn || s_sFog.pTexture == NULL || pCamera == NULL)
        return;
    const RwV3d c = pCamera->pos;
    const float fTheta = std::atan2(pCamera->at.x, pCamera->at.z);
    const RwV3d vAhead = {std::sin(fTheta), 0.0f, std::cos(fTheta)};
    const RwV3d vAcross = {std::cos(fTheta), 0.0f, -std::sin(fTheta)};
    const RwUInt32 uColour = Argb((RwUInt32)s_sFog.iLevel, 255, 255, 255);
    RwIm3DVertex* pVertices = FogBuffer();
    int iVertex = 0;
    // Farthest first, so that each nearer layer blends over the ones behind it.
    for (int n = kFogLayersFar; n >= 0; --n) {
        const float o = (kFogNearDistance + kFogLayerStep * (float)n) * s_sFog.fDepth;
        const RwV3d vCentre = {c.x + o * vAhead.x, 0.0f, c.z + o * vAhead.z};
        const RwV3d vLeft = {vCentre.x - kFogHalfWidth * vAcross.x, 0.0f, vCentre.z - kFogHalfWidth * vAcross.z};
        const RwV3d vRight = {vCentre.x + kFogHalfWidth * vAcross.x, 0.0f, vCentre.z + kFogHalfWidth * vAcross.z};
        const RwIm3DVertex sLeftLow = {{vLeft.x, 0.0f, vLeft.z}, {0, 1, 0}, uColour, 0.0f, 1.0f};
        const RwIm3DVertex sRightLow = {{vRight.x, 0.0f, vRight.z}, {0, 1, 0}, uColour, 1.0f, 1.0f};
        const RwIm3DVertex sLeftHigh = {{vLeft.x, kFogHeight, vLeft.z}, {0, 1, 0}, uColour, 0.0f, 0.0f};
        const RwIm3DVertex sRightHigh = {{vRight.x, kFogHeight, vRight.z}, {0, 1, 0}, uColour, 1.0f, 0.0f};
        for (const RwIm3DVertex* p : {&sLeftLow, &sRightLow, &sLeftHigh, &sRightLow, &sRightHigh, &sLeftHigh})
            pVertices[iVertex++] = *p;
    }
    SetState(kRsVertexAlphaEnable, 1);
    DrawTriangleList(pVertices, iVertex, RwTextureGetRaster(s_sFog.pTexture));
    RwRenderStateSet(kRsTextureRaster, NULL);
}
