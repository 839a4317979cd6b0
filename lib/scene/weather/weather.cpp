// The weather object: creation and destruction by type, the rain around the camera with its
// splashes and screen streaks, and the snow.
#include "lib/scene/weather/weather.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "lib/camera/camera.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/scene/weather/weather_local.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

using namespace weather;

namespace {

#define WEATHER_FOLDER "Weatherwise\\"
constexpr const char* kMainDictionaryFile = WEATHER_FOLDER "weatherw1_pc.txd";
constexpr const char* kStreakDictionaryFile = WEATHER_FOLDER "weatherw2_pc.txd";
constexpr const char* kDropModelFile = WEATHER_FOLDER "raindrop.dff";
constexpr const char* kFlakeModelFiles[kWeatherFlakeModels] = {WEATHER_FOLDER "snow1.dff", WEATHER_FOLDER "snow2.dff",
                                                               WEATHER_FOLDER "snow3.dff", WEATHER_FOLDER "snow4.dff"};
constexpr const char* kStreakTextures[kWeatherStreakRasters] = {"rain_1", "rain_2", "rain_3", "rain_4"};

// Only y is scaled by the frame time in WeatherRainMove; x and z are added as they are on each
// call.
constexpr RwV3d kDropVelocity = {0.0f, -0.05f, 0.0f};
constexpr float kDropSpeedPerSecond = 200.0f;  // frame time x velocity y x this: 10 units a second
// The remaining life is also the splash's alpha. From 40 in steps of 4 a splash is drawn for ten
// frames, with alpha 40, 36 and so on down to 4.
constexpr float kSplashLife = 40.0f;
constexpr int16_t kSplashFade = 4;
// Added once per drawn frame without the frame time, so the snow falls faster at a higher frame
// rate.
constexpr RwV3d kFlakeVelocity = {0.0f, -0.0125f, 0.0f};
// A zoom of 1024 gives a size of 2.5 and a zoom of 1280 a size of 2. Rain clamps the size to that
// span, snow uses it unclamped.
constexpr float kZoomVolume = 2560.0f;  // the volume's size is this over the camera zoom
constexpr float kRainSizeMin = 2.0f;
constexpr float kRainSizeMax = 2.5f;
constexpr float kZoomPerSpawnPoint = 256.0f;
constexpr float kDropScale = 0.02f;
constexpr float kFlakeScale = 0.005f;
// The splash: a small triangle just above the ground around the splash position.
constexpr float kSplashHalfWidth = 0.0217f;
constexpr float kSplashBack = 0.0125f;
constexpr float kSplashFront = 0.025f;
constexpr float kSplashHeight = 0.01f;
constexpr RwUInt32 kStreakColour = 0x40808080u;  // grey 128 with alpha 64

// The vertex buffers are static and shared by whoever draws, so their contents hold only until the
// next user fills them.
RwIm3DVertex s_asDropBuffer[kWeatherDrops * 3];
RwIm3DVertex s_asSplashBuffer[kParticlesMax * 3];
RwIm3DVertex s_asFogBuffer[kFogVertices];
// Set by engineWeatherWiseRenderLevel and read by RenderRain as the share of drops to show; the
// snow does not read it.
float s_fLevel;
int s_iDrawnDrops;
int s_iDrawnSplashes;
// Counts the streak pictures drawn so far; its remainder picks the next one.
uint32_t s_uStreakFrame;

// A file of the weather folder by its game path below the data root, read by the loader.
template <typename T>
T* LoadWeatherFile(const char* pszFile, T* (*pfnLoad)(const char*))
{
    // The path is allocated for the caller, so it is kept until the log line has used it and then
    // freed. Without a path the log names the file as it was passed in.
    char* pszPath = GetDataPath(pszFile);
    T* pObject = pszPath != NULL ? pfnLoad(pszPath) : NULL;
    if (pObject == NULL)
        LogPrintf("Cannot open file %s\n", pszPath != NULL ? pszPath : pszFile);
    if (pszPath != NULL)
        RwFree(pszPath);
    return pObject;
}

RwTexDictionary* LoadDictionary(const char* pszFile) { return LoadWeatherFile(pszFile, engineLoadTexDictionary); }
RpClump* LoadModel(const char* pszFile) { return LoadWeatherFile(pszFile, engineLoadClump); }

// The raster stays the property of the dictionary's texture: it is valid as long as the dictionary
// lives and is not freed by the holder.
RwRaster* NamedRaster(RwTexDictionary* pDictionary, const char* pszName)
{
    RwTexture* pTexture = RwTexDictionaryFindNamedTexture(pDictionary, pszName);
    RwRaster* pRaster = pTexture != NULL ? RwTextureGetRaster(pTexture) : NULL;
    if (pRaster == NULL)
        LogPrintf("Error : (engineWeatherWiseCreate) : no texture \"%s\"\n", pszName);
    return pRaster;
}

RwV3d Add(const RwV3d& a, const RwV3d& b) { return RwV3d{a.x + b.x, a.y + b.y, a.z + b.z}; }
RwV3d Scaled(const RwV3d& a, float f) { return RwV3d{a.x * f, a.y * f, a.z * f}; }

RwV3d RandomInRange(const S_WeatherRange& sRange, const RwV3d& vAround)
{
    const float x = WeatherWiseRandomFloat(sRange.vMax.x, sRange.vMin.x);
    const float y = WeatherWiseRandomFloat(sRange.vMax.y, sRange.vMin.y);
    const float z = WeatherWiseRandomFloat(sRange.vMax.z, sRange.vMin.z);
    return RwV3d{x + vAround.x, y + vAround.y, z + vAround.z};
}

// Drops are dealt out to the spawn points in turn: with 3 points, drops 0, 3 and 6 belong to the
// first. The clamp keeps the remainder from dividing by zero and the index inside the array.
void SpawnDrop(S_WeatherRain* psRain, int i)
{
    const int iPoints = std::clamp<int>(psRain->iSpawnPoints, 1, kWeatherSpawnPoints);
    psRain->asDrops[i].vPosition = RandomInRange(psRain->sRange, psRain->avSpawnPoints[i % iPoints]);
}

// The unit horizontal direction of a view direction; straight along z when it has none.
RwV3d Horizontal(const RwV3d& vAt)
{
    const float fLength = std::sqrt(vAt.x * vAt.x + vAt.z * vAt.z);
    // The negated test also catches a NaN length, and a view straight up or down would otherwise
    // divide by zero.
    if (!(fLength > 1e-6f))
        return RwV3d{0.0f, 0.0f, 1.0f};
    return RwV3d{vAt.x / fLength, 0.0f, vAt.z / fLength};
}

// The ranges of a volume of size s around a view direction (its horizontal part).
S_WeatherRange VolumeRange(float s, const RwV3d& vDirection)
{
    // The volume is longer along the view than across it. For s = 2 and the direction (0, 0, 1), x
    // runs from -1 to 1, z from -2 to 2 and y from 0 to 1.
    const float fX = 0.5f * s * (std::fabs(vDirection.x) + 1.0f);
    const float fZ = 0.5f * s * (std::fabs(vDirection.z) + 1.0f);
    return S_WeatherRange{{fX, 0.5f * s, fZ}, {-fX, 0.0f, -fZ}};
}

// Scaled by the scale (replacing) and then turned about y to face the direction.
void ScaleAndFace(RwMatrix* pMatrix, const RwV3d& vScale, const RwV3d& vDirection)
{
    static const RwV3d s_vYAxis = {0.0f, 1.0f, 0.0f};
    RwMatrixSetIdentity(pMatrix);
    // The scale replaces the matrix and the turn is applied after it, so nothing is carried over
    // from an earlier frame; any translation is lost and has to be set afterwards.
    RwMatrixScale(pMatrix, &vScale, rwCOMBINEREPLACE);
    // The angle depends only on the ratio of x to z, so the direction need not be a unit vector:
    // (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90.
    RwMatrixRotate(pMatrix, &s_vYAxis, std::atan2(vDirection.x, vDirection.z) * kRadiansToDegrees,
                   rwCOMBINEPOSTCONCAT);
}

// On failure the drop model remains the caller's to destroy. The rasters are borrowed from the
// dictionary, which therefore has to outlive the rain.
S_WeatherRain* CreateRain(RpClump* pDropModel, RwTexDictionary* pDictionary)
{
    RpAtomic* pAtomic = engineGetFirstAtomic(pDropModel);
    RpGeometry* pGeometry = pAtomic != NULL ? RpAtomicGetGeometry(pAtomic) : NULL;
    RpMorphTarget* psTarget = pGeometry != NULL ? RpGeometryGetMorphTarget(pGeometry, 0) : NULL;
    const RwV3d* pvVertices = psTarget != NULL ? RpMorphTargetGetVertices(psTarget) : NULL;
    const RwTexCoords* psUV = pGeometry != NULL ? RpGeometryGetVertexTexCoords(pGeometry, 0) : NULL;
    // The first three vertices and their texture coordinates are copied below as the drop's
    // triangle, so fewer than three cannot serve.
    if (pvVertices == NULL || psUV == NULL || pGeometry->iNumVertices < 3) {
        LogPrintf("Error : (engineWeatherWiseCreate) : the drop model has no textured triangle\n");
        return NULL;
    }
    RwRaster* pDropRaster = NamedRaster(pDictionary, "raindrp");
    RwRaster* pSplashRaster = NamedRaster(pDictionary, "rainspls");
    if (pDropRaster == NULL || pSplashRaster == NULL)
        return NULL;
    auto* psRain = static_cast<S_WeatherRain*>(RwMalloc(sizeof(S_WeatherRain)));
    if (psRain == NULL)
        return NULL;
    std::memset(static_cast<void*>(psRain), 0, sizeof(*psRain));
    psRain->usDrops = kWeatherDrops;
    psRain->pDropModel = pDropModel;
    psRain->pDropAtomic = pAtomic;
    psRain->vVelocity = kDropVelocity;
    psRain->fSplashLife = kSplashLife;
    psRain->sSplashFade = kSplashFade;
    for (int i = 0; i < 3; ++i) {
        psRain->avModelTriangle[i] = pvVertices[i];
        // A stand-by copy until WeatherRainUpdateVolume writes the scaled and turned triangle;
        // avModelTriangle keeps the untouched original.
        psRain->avTriangle[i] = pvVertices[i];
        psRain->asModelUV[i] = psUV[i];
    }
    psRain->pDropRaster = pDropRaster;
    psRain->pSplashRaster = pSplashRaster;
    RwMatrixSetIdentity(&psRain->mCamera);
    // There is no camera volume yet, so the drops start around a single point at the origin. They
    // move into the real volume as they land and are spawned again.
    psRain->iSpawnPoints = 1;
    for (int i = 0; i < kWeatherDrops; ++i) {
        psRain->asDrops[i].sSplashLife = 0;
        SpawnDrop(psRain, i);
    }
    // The vertices' fixed parts: drops opaque white with the model's coordinates, splashes
    // a crown's triangle.
    static const RwTexCoords s_asSplashUV[3] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}};
    // One loop fills both buffers, which needs kParticlesMax to be at least kWeatherDrops.
    for (int i = 0; i < kWeatherDrops * 3; ++i) {
        s_asDropBuffer[i] = RwIm3DVertex{{0, 0, 0}, {0, 1, 0}, 0xFFFFFFFFu, psRain->asModelUV[i % 3].u,
                                         psRain->asModelUV[i % 3].v};
        s_asSplashBuffer[i] = RwIm3DVertex{{0, 0, 0}, {0, 1, 0}, 0xFFFFFFFFu, s_asSplashUV[i % 3].u,
                                           s_asSplashUV[i % 3].v};
    }
    return psRain;
}

S_WeatherSnow* CreateSnow(RpClump* const* apModels)
{
    auto* psSnow = static_cast<S_WeatherSnow*>(RwMalloc(sizeof(S_WeatherSnow)));
    if (psSnow == NULL)
        return NULL;
    std::memset(static_cast<void*>(psSnow), 0, sizeof(*psSnow));
    psSnow->usFlakes = kWeatherFlakes;
    for (int m = 0; m < kWeatherFlakeModels; ++m) {
        psSnow->apFlakeModels[m] = apModels[m];
        // The atomics are kept beside their clumps because RenderSnow places and draws them one by
        // one. The caller has already checked that each model has one.
        psSnow->apFlakeAtomics[m] = engineGetFirstAtomic(apModels[m]);
    }
    psSnow->vVelocity = kFlakeVelocity;
    RwMatrixSetIdentity(&psSnow->mCamera);
    // Range and spawn point are still zero from the memset; RenderSnow sizes them from the camera,
    // and a flake enters that volume when it next reaches the ground.
    for (int i = 0; i < kWeatherFlakes; ++i)
        psSnow->avFlakes[i] = RandomInRange(psSnow->sRange, psSnow->vSpawnPoint);
    return psSnow;
}

// The caller fills in the rain or snow part. Until then those pointers are NULL, and on a NULL
// return the dictionary is still the caller's.
S_WeatherWise* NewWeather(int32_t iType, RwTexDictionary* pMain)
{
    auto* psWeather = static_cast<S_WeatherWise*>(RwMalloc(sizeof(S_WeatherWise)));
    if (psWeather != NULL) {
        std::memset(static_cast<void*>(psWeather), 0, sizeof(*psWeather));
        psWeather->type = iType;
        psWeather->pMainDictionary = pMain;
    }
    return psWeather;
}

// Rain of either kind with the main dictionary current; NULL with nothing kept.
S_WeatherWise* CreateRainWeather(int32_t iType, RwTexDictionary* pMain)
{
    RpClump* pDrop = LoadModel(kDropModelFile);
    if (pDrop == NULL)
        return NULL;
    RwTexDictionary* pStreaks = NULL;
    RwRaster* apStreaks[kWeatherStreakRasters] = {};
    bool bOk = true;
    if (iType == WEATHER_RAIN_STREAKS) {
        pStreaks = LoadDictionary(kStreakDictionaryFile);
        bOk = pStreaks != NULL;
        // Stops at the first missing picture; bOk then keeps the rain from being created and leads
        // to the common clean-up below.
        for (int i = 0; bOk && i < kWeatherStreakRasters; ++i) {
            apStreaks[i] = NamedRaster(pStreaks, kStreakTextures[i]);
            bOk = apStreaks[i] != NULL;
        }
    }
    S_WeatherRain* psRain = bOk ? CreateRain(pDrop, pMain) : NULL;
    RwRaster** apTable = NULL;
    if (psRain != NULL && pStreaks != NULL) {
        // The weather keeps its own table because apStreaks ends with this function. Only the
        // pointers are copied; the rasters stay in the streak dictionary.
        apTable = static_cast<RwRaster**>(RwMalloc(sizeof(RwRaster*) * kWeatherStreakRasters));
        if (apTable != NULL)
            std::memcpy(apTable, apStreaks, sizeof(apStreaks));
    }
    // Plain rain has no streak dictionary and needs no table; streaked rain succeeds only with
    // both.
    S_WeatherWise* psWeather = psRain != NULL && (pStreaks == NULL || apTable != NULL) ? NewWeather(iType, pMain) : NULL;
    // The one place that undoes a partial creation. The drop model is destroyed by itself since
    // RwFree on the rain releases only the record; the main dictionary is left to
    // engineWeatherWiseCreate.
    if (psWeather == NULL) {
        if (apTable != NULL)
            RwFree(apTable);
        if (psRain != NULL)
            RwFree(psRain);
        if (pStreaks != NULL)
            RwTexDictionaryDestroy(pStreaks);
        RpClumpDestroy(pDrop);
        return NULL;
    }
    psWeather->psRain = psRain;
    psWeather->pStreakDictionary = pStreaks;
    psWeather->apStreakRasters = apTable;
    return psWeather;
}

S_WeatherWise* CreateSnowWeather(RwTexDictionary* pMain)
{
    RpClump* apModels[kWeatherFlakeModels] = {};
    bool bOk = true;
    for (int m = 0; bOk && m < kWeatherFlakeModels; ++m) {
        apModels[m] = LoadModel(kFlakeModelFiles[m]);
        // A model without an atomic counts as a failure too. The array starts as NULLs, so the
        // clean-up destroys just the models that were loaded.
        bOk = apModels[m] != NULL && engineGetFirstAtomic(apModels[m]) != NULL;
    }
    S_WeatherSnow* psSnow = bOk ? CreateSnow(apModels) : NULL;
    S_WeatherWise* psWeather = psSnow != NULL ? NewWeather(WEATHER_SNOW, pMain) : NULL;
    if (psWeather == NULL) {
        if (psSnow != NULL)
            RwFree(psSnow);
        for (RpClump* pModel : apModels)
            if (pModel != NULL)
                RpClumpDestroy(pModel);
        return NULL;
    }
    psWeather->psSnow = psSnow;
    return psWeather;
}

// The streaks over the lens: the whole camera raster at the near screen depth, one of the
// four streak pictures in turn.
void RenderStreaks(S_GameEngine* psEngine, S_WeatherWise* psWeather)
{
    RwCamera* pCamera = psEngine->MainCamera;
    RwRaster* pTarget = pCamera != NULL ? RwCameraGetRaster(pCamera) : NULL;
    if (pTarget == NULL || psWeather->apStreakRasters == NULL)
        return;
    const float fWidth = (float)RwRasterGetWidth(pTarget);
    const float fHeight = (float)RwRasterGetHeight(pTarget);
    const float fZ = RwIm2DGetNearScreenZ();
    const float fNear = RwCameraGetNearClipPlane(pCamera);
    // The 2D vertices carry the reciprocal of their camera depth, here that of the near plane: a
    // near plane of 0.05 gives 20. The value 1 avoids a division by zero.
    const float fRecipZ = fNear > 0.0f ? 1.0f / fNear : 1.0f;
    RwIm2DVertex asQuad[4] = {{0.0f, 0.0f, fZ, fRecipZ, kStreakColour, 0.0f, 0.0f},
                              {fWidth, 0.0f, fZ, fRecipZ, kStreakColour, 1.0f, 0.0f},
                              {fWidth, fHeight, fZ, fRecipZ, kStreakColour, 1.0f, 1.0f},
                              {0.0f, fHeight, fZ, fRecipZ, kStreakColour, 0.0f, 1.0f}};
    RwImVertexIndex auIndices[6] = {0, 1, 2, 0, 2, 3};
    RwRenderStateSet(kRsTextureRaster, psWeather->apStreakRasters[s_uStreakFrame % kWeatherStreakRasters]);
    s_uStreakFrame++;
    SetState(kRsTextureFilter, kFilterNearest);
    SetState(kRsFogEnable, 0);
    // Without the depth test the streaks cover the whole view whatever stands in it, and without
    // depth writes they do not hide what is drawn later. Both are turned on again after the quad.
    SetState(kRsZTestEnable, 0);
    SetState(kRsZWriteEnable, 0);
    SetState(kRsVertexAlphaEnable, 1);
    SetState(kRsSrcBlend, kBlendSrcAlpha);
    SetState(kRsDestBlend, kBlendInvSrcAlpha);
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, asQuad, 4, auIndices, 6);
    SetState(kRsZTestEnable, 1);
    SetState(kRsZWriteEnable, 1);
    RwRenderStateSet(kRsTextureRaster, NULL);
    SetState(kRsSrcBlend, kBlendSrcAlpha);
    SetState(kRsDestBlend, kBlendInvSrcAlpha);
}

void RenderRain(S_GameEngine* psEngine, S_WeatherWise* psWeather)
{
    S_WeatherRain* psRain = psWeather->psRain;
    // Reset before the NULL check, so the counts read by the getters are 0 when there is no rain
    // to draw.
    s_iDrawnDrops = 0;
    s_iDrawnSplashes = 0;
    if (psRain == NULL)
        return;
    if (psRain->pDropAtomic != NULL)
        WeatherRainUpdateVolume(psEngine, psRain);
    WeatherRainMove(psRain, psEngine->FrameTime);

    // A NaN or infinite level counts as 0, since converting it to an integer would be undefined.
    const float fLevel = std::isfinite(s_fLevel) ? std::clamp(s_fLevel, 0.0f, 1.0f) : 0.0f;
    // A level of 0.5 draws the first half of the drops. The move above covers the hidden ones as
    // well, so they are already spread out when the level rises.
    const int iShown = std::min<int>((int)(kWeatherDrops * fLevel), psRain->usDrops);
    for (int i = 0; i < iShown; ++i) {
        const S_WeatherDrop& sDrop = psRain->asDrops[i];
        RwIm3DVertex* pDrop = &s_asDropBuffer[3 * s_iDrawnDrops++];
        for (int k = 0; k < 3; ++k) {
            pDrop[k].objVertex = Add(psRain->avTriangle[k], sDrop.vPosition);
            pDrop[k].uColour = 0xFFFFFFFFu;
        }
        // The drop has been spawned elsewhere by now, so the splash is drawn from its own saved
        // position, in the same frame as the falling drop.
        if (sDrop.sSplashLife > 0) {
            const RwV3d& v = sDrop.vSplash;
            const RwUInt32 uColour = Argb((RwUInt32)sDrop.sSplashLife, 255, 255, 255);
            RwIm3DVertex* pSplash = &s_asSplashBuffer[3 * s_iDrawnSplashes++];
            // The height is fixed, not taken from the landing position, which may lie below the
            // ground by up to one step of the fall.
            pSplash[0].objVertex = {v.x - kSplashHalfWidth, kSplashHeight, v.z - kSplashBack};
            pSplash[1].objVertex = {v.x + kSplashHalfWidth, kSplashHeight, v.z - kSplashBack};
            pSplash[2].objVertex = {v.x, kSplashHeight, v.z + kSplashFront};
            for (int k = 0; k < 3; ++k) {
                pSplash[k].uColour = uColour;
                // The coordinates are set every time because the particle emitters write their own
                // into the same buffer.
                pSplash[k].u = k == 0 ? 0.0f : (k == 1 ? 1.0f : 0.5f);
                pSplash[k].v = k == 2 ? 0.0f : 1.0f;
            }
        }
    }
    DrawTriangleList(s_asDropBuffer, 3 * s_iDrawnDrops, psRain->pDropRaster);
    DrawTriangleList(s_asSplashBuffer, 3 * s_iDrawnSplashes, psRain->pSplashRaster);
    // Comes last so that the streaks blend over the drops and splashes.
    if (psWeather->type == WEATHER_RAIN_STREAKS)
        RenderStreaks(psEngine, psWeather);
}

void RenderSnow(S_GameEngine* psEngine, S_WeatherWise* psWeather)
{
    S_WeatherSnow* psSnow = psWeather->psSnow;
    if (psSnow == NULL)
        return;
    const RwMatrix* pCamera = CameraMatrix(psEngine);
    const float fZoom = engineCameraGetZoom(psEngine);
    // Without a camera (or a zoom to size it by) the volume stays where it was.
    if (pCamera != NULL && fZoom > 0.0f) {
        // The volume, the flake scale and the distance of the spawn point all grow with k, so a
        // wider view gets a larger volume with larger flakes farther out.
        const float k = kZoomVolume / fZoom;
        psSnow->mCamera = *pCamera;
        const RwV3d& vAt = pCamera->at;
        psSnow->vFlakeScale = {kFlakeScale * k, kFlakeScale * k, kFlakeScale * k};
        psSnow->sRange = VolumeRange(k, vAt);
        psSnow->vSpawnPoint = Add(pCamera->pos, Scaled(vAt, k));
        // Flakes are spawned from this height upwards, so a camera looking down does not place
        // them under the ground.
        psSnow->vSpawnPoint.y = std::max(psSnow->vSpawnPoint.y, 0.0f);
        for (RpClump* pModel : psSnow->apFlakeModels) {
            RwFrame* pFrame = RpClumpGetFrame(pModel);
            if (pFrame != NULL) {
                ScaleAndFace(RwFrameGetMatrix(pFrame), psSnow->vFlakeScale, vAt);
                RwFrameUpdateObjects(pFrame);
            }
        }
    }
    for (int i = 0; i < psSnow->usFlakes && i < kWeatherFlakes; ++i) {
        RwV3d& vFlake = psSnow->avFlakes[i];
        vFlake = Add(vFlake, psSnow->vVelocity);
        // A landed flake goes back into the current volume at once. Those still falling stay where
        // they are when the camera moves away.
        if (vFlake.y <= 0.0f)
            vFlake = RandomInRange(psSnow->sRange, psSnow->vSpawnPoint);
    }
    for (int i = 0; i < psSnow->usFlakes && i < kWeatherFlakes; ++i) {
        // The few models are shared by all flakes in turn, so each flake has to be positioned,
        // updated and rendered before the next one moves the same frame.
        RpAtomic* pAtomic = psSnow->apFlakeAtomics[i % kWeatherFlakeModels];
        RwFrame* pFrame = pAtomic != NULL ? RpAtomicGetFrame(pAtomic) : NULL;
        if (pFrame == NULL)
            continue;
        RwFrameGetMatrix(pFrame)->pos = psSnow->avFlakes[i];
        // The frame's world matrix follows the changed position only after this call;
        // RpAtomicRender draws with that matrix.
        RwFrameUpdateObjects(pFrame);
        RpAtomicRender(pAtomic);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Shared with the fog and the emitters

RwIm3DVertex* weather::DropBuffer(void) { return s_asDropBuffer; }
// Room for kParticlesMax triangles, used by the rain's splashes and by engineRenderParticles; a
// user fills it and draws it before another one runs.
RwIm3DVertex* weather::SplashBuffer(void) { return s_asSplashBuffer; }
RwIm3DVertex* weather::FogBuffer(void) { return s_asFogBuffer; }

void weather::DrawTriangleList(RwIm3DVertex* pVertices, int iVertices, RwRaster* pRaster)
{
    if (iVertices < 3)
        return;
    RwRenderStateSet(kRsTextureRaster, pRaster);
    // The NULL matrix means that the vertices are already in world space. RwIm3DEnd belongs to a
    // successful transform only, so both calls stay inside the test.
    if (RwIm3DTransform(pVertices, (RwUInt32)iVertices, NULL, kIm3DFlags) != NULL) {
        RwIm3DRenderPrimitive(rwPRIMTYPETRILIST);
        RwIm3DEnd();
    }
}

// The matrix belongs to the camera's frame and is not to be kept or freed. The callers test for
// NULL, which stands for a missing engine, camera or frame.
const RwMatrix* weather::CameraMatrix(S_GameEngine* psEngine)
{
    RwFrame* pFrame = psEngine != NULL && psEngine->MainCamera != NULL ? RwCameraGetFrame(psEngine->MainCamera) : NULL;
    return pFrame != NULL ? RwFrameGetLTM(pFrame) : NULL;
}

const RwIm3DVertex* WeatherSplashVertices(void) { return s_asSplashBuffer; }
const RwIm3DVertex* WeatherFogVertices(void) { return s_asFogBuffer; }
int WeatherRainDrawnDrops(void) { return s_iDrawnDrops; }
int WeatherRainDrawnSplashes(void) { return s_iDrawnSplashes; }
float engineWeatherWiseGetLevel(void) { return s_fLevel; }

// ---------------------------------------------------------------------------------------
// Creation and destruction

S_WeatherWise* engineWeatherWiseCreate(S_GameEngine* psEngine, int32_t iType)
{
    if (psEngine == NULL) {
        LogPrintf("error!!!  Null pointer passed to engineWeatherWiseCreate\n");
        return NULL;
    }
    if (iType != WEATHER_RAIN && iType != WEATHER_RAIN_STREAKS && iType != WEATHER_SNOW)
        return NULL;
    RwTexDictionary* pMain = LoadDictionary(kMainDictionaryFile);
    if (pMain == NULL)
        return NULL;
    // The models find their textures in the weather's dictionary; the dictionary current
    // before is given back afterwards.
    RwTexDictionary* pBefore = RwTexDictionaryGetCurrent();
    RwTexDictionarySetCurrent(pMain);
    S_WeatherWise* psWeather = iType == WEATHER_SNOW ? CreateSnowWeather(pMain) : CreateRainWeather(iType, pMain);
    RwTexDictionarySetCurrent(pBefore);
    // Once created, the weather owns the main dictionary; after a failure it is released here,
    // when it is no longer the current one.
    if (psWeather == NULL)
        RwTexDictionaryDestroy(pMain);
    return psWeather;
}

// Ends what the creation made. The engine record is not touched, so a caller that keeps the
// weather in pWeatherEffect has to clear that slot itself.
void engineWeatherWiseDestroy(S_GameEngine* psEngine, void* pWeather)
{
    auto* psWeather = static_cast<S_WeatherWise*>(pWeather);
    if (psWeather == NULL)
        return;
    switch (psWeather->type) {
    case WEATHER_RAIN:
    case WEATHER_RAIN_STREAKS:
        if (psWeather->psRain != NULL) {
            // The models go before the dictionary that holds their textures.
            if (psWeather->psRain->pDropModel != NULL)
                RpClumpDestroy(psWeather->psRain->pDropModel);
            RwFree(psWeather->psRain);
        }
        if (psWeather->pMainDictionary != NULL)
            RwTexDictionaryDestroy(psWeather->pMainDictionary);
        // Frees the table alone; its rasters go with the streak dictionary just below.
        if (psWeather->apStreakRasters != NULL)
            RwFree(psWeather->apStreakRasters);
        if (psWeather->pStreakDictionary != NULL)
            RwTexDictionaryDestroy(psWeather->pStreakDictionary);
        break;
    case WEATHER_SNOW:
        if (psWeather->psSnow != NULL) {
            for (RpClump* pModel : psWeather->psSnow->apFlakeModels)
                if (pModel != NULL)
                    RpClumpDestroy(pModel);
            RwFree(psWeather->psSnow);
        }
        if (psWeather->pMainDictionary != NULL)
            RwTexDictionaryDestroy(psWeather->pMainDictionary);
        break;
    default:
        LogPrintf("engineWeatherWiseDestroy: Unknow type %d\n", psWeather->type);
        break;
    }
    psWeather->type = 0;
    RwFree(psWeather);
}

// ---------------------------------------------------------------------------------------
// Drawing

void engineWeatherWiseRenderLevel(S_GameEngine* psEngine, float fLevel)
{
    // Stored before drawing because RenderRain reads it from here; a direct call of
    // engineWeatherWiseRender uses the last level set.
    s_fLevel = fLevel;
    // The drops, splashes and flakes are thin shapes that have to show from either side.
    SetState(kRsCullMode, kCullNone);
    if (psEngine != NULL && psEngine->pWeatherEffect != NULL)
        engineWeatherWiseRender(psEngine, static_cast<S_WeatherWise*>(psEngine->pWeatherEffect));
}

void engineWeatherWiseRender(S_GameEngine* psEngine, S_WeatherWise* psWeather)
{
    if (psEngine == NULL || psWeather == NULL)
        return;
    switch (psWeather->type) {
    case WEATHER_RAIN:
    case WEATHER_RAIN_STREAKS:
        RenderRain(psEngine, psWeather);
        break;
    case WEATHER_SNOW:
        RenderSnow(psEngine, psWeather);
        break;
    default:
        LogPrintf("engineWeatherWiseRender: Unknow type %d\n", psWeather->type);
        break;
    }
}

void WeatherRainUpdateVolume(S_GameEngine* psEngine, S_WeatherRain* psRain)
{
    const RwMatrix* pCamera = CameraMatrix(psEngine);
    if (psRain == NULL || pCamera == NULL)
        return;
    const float fZoom = engineCameraGetZoom(psEngine);
    // A zoom of 640 would give 4 and is held at 2.5; a zoom of 2560 would give 1 and is held at 2.
    const float s = std::clamp(kZoomVolume / fZoom, kRainSizeMin, kRainSizeMax);
    // One more point for every full 256 of zoom: 640 gives 1 + 2 = 3, as far as
    // kWeatherSpawnPoints allows. A narrower view thus gets rain farther out.
    const float fPoints = 1.0f + std::trunc(fZoom / kZoomPerSpawnPoint);
    const int n = std::isfinite(fPoints) ? (int)std::clamp(fPoints, 1.0f, (float)kWeatherSpawnPoints) : 1;
    psRain->iSpawnPoints = n;

    psRain->mCamera = *pCamera;
    const RwV3d p = pCamera->pos;
    const RwV3d a = pCamera->at;
    const RwV3d h = Horizontal(a);
    // Lower the spawn points when the camera is near (or under) the ground.
    const float e = p.y < 0.0f ? -0.5f : (p.y <= 0.5f ? p.y - 0.5f : 0.0f);
    // Shortens the distances below: 1 for a level view from above 0.5, 0 when looking straight
    // down. A camera at height 0.2 has e = -0.3 and gets 0.7 for a level view.
    const float A = e + 1.0f - std::fabs(a.y);

    psRain->sRange = VolumeRange(s, h);
    psRain->vDropScale = {kDropScale * s, kDropScale * s, kDropScale * s};
    for (int i = 0; i < n; ++i) {
        // The gaps widen with distance. With A = 1, s = 2.5 and n = 3 the points lie about 5, 8.3
        // and 13.3 ahead of the camera.
        const float D = (A + 1.0f + (float)i * ((float)i / (float)n + 1.0f)) * s;
        RwV3d& vPoint = psRain->avSpawnPoints[i];
        vPoint = Add(p, Scaled(a, D));
        vPoint.y = std::max(vPoint.y, 0.0f);
    }
    RwMatrix mTurn;
    ScaleAndFace(&mTurn, psRain->vDropScale, h);
    // Starts from the model's own triangle on every frame, so scale and turn do not build up.
    RwV3dTransformPoints(psRain->avTriangle, psRain->avModelTriangle, 3, &mTurn);
}

void WeatherRainMove(S_WeatherRain* psRain, float fSeconds)
{
    if (psRain == NULL)
        return;
    for (int i = 0; i < psRain->usDrops && i < kWeatherDrops; ++i) {
        S_WeatherDrop& sDrop = psRain->asDrops[i];
        sDrop.vPosition.x += psRain->vVelocity.x;
        // A frame of 0.02 seconds lowers a drop by 0.02 x 0.05 x 200 = 0.2.
        sDrop.vPosition.y += fSeconds * psRain->vVelocity.y * kDropSpeedPerSecond;
        sDrop.vPosition.z += psRain->vVelocity.z;
        // Fades before the landing test, so a splash that begins in this call is drawn at its full
        // life first.
        sDrop.sSplashLife = (int16_t)std::max(sDrop.sSplashLife - psRain->sSplashFade, 0);
        if (sDrop.vPosition.y <= 0.0f) {
            // The landing place has to be saved before SpawnDrop overwrites the position. A drop
            // holds one splash, so a new landing replaces one that is still fading.
            sDrop.vSplash = sDrop.vPosition;
            SpawnDrop(psRain, i);
            sDrop.sSplashLife = (int16_t)psRain->fSplashLife;
        }
    }
}
