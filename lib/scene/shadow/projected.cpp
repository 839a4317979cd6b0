// The projected shadows: the shadow cameras and rasters, rendering a caster unlit from a
// light and inverting it, laying a shadow raster over ground, and the stadium's shadow
// built at load and at lighting changes.
#include <algorithm>
#include <cmath>

#include "lib/scene/light/light.h"
#include "lib/scene/scene.h"
#include "lib/scene/shadow/shadow.h"
#include "lib/scene/shadow/shadow_local.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

constexpr float kDefaultShadowAlpha = 0.5f;
// The window's half-width is the sphere's radius times this, so the sphere's outline ends at about
// 0.91 of the way to the picture's edge.
constexpr float kWorldWidening = 1.1f;
// Caps the sphere's radius, and stands in for it when there is no world to measure. With the
// widening it gives a window half-width of 11 at most.
constexpr float kWorldRadiusMax = 10.0f;
constexpr RwV3d kWorldCentre = {0.0f, 0.1f, 0.0f};
// The playing area the stadium's shadow is laid over.
constexpr float kFieldHalfX = 10.614375f;
constexpr float kFieldHalfZ = 12.17115f;
constexpr int kWorldShadowLayer = 2;
// Skies without a sun: overcast, grey, night, evening.
constexpr int kSkyOvercast = 3;
constexpr int kSkyGrey = 4;
constexpr int kSkyNight = 5;
constexpr int kSkyEvening = 6;
// Texels beyond those a lay's coordinates reach that are still made ready for it.
constexpr int kLayTexelMargin = 2;

// Filled by position, so the values must follow the field order of S_ShadowState: six pointers,
// the world and caster exponents, then the strength.
S_ShadowState g_sShadows = {NULL, NULL, NULL, NULL, NULL, NULL, 8, 7, kDefaultShadowAlpha};

// Render state values travel as pointers. Taking an intptr_t lets one helper pass both plain
// numbers and raster addresses.
void ProjectedSetState(RwInt32 iState, intptr_t iValue) { RwRenderStateSet(iState, reinterpret_cast<void*>(iValue)); }

// A square of 2^exponent, cut to the screen mode in use.
void ClampedSize(int iExponent, RwInt32* piWidth, RwInt32* piHeight)
{
    // Each side is cut on its own, so the result need not stay square: exponent 10 on a 640 by 480
    // display gives 640 by 480, while exponent 8 stays 256 by 256. A display size of 0 cuts
    // nothing.
    const RwInt32 iSize = 1 << iExponent;
    *piWidth = g_usDisplayWidth > 0 ? std::min<RwInt32>(iSize, g_usDisplayWidth) : iSize;
    *piHeight = g_usDisplayHeight > 0 ? std::min<RwInt32>(iSize, g_usDisplayHeight) : iSize;
}

// Takes the pointer by reference and clears it, so a second call does nothing. It also copes with
// a half-built camera, which MakeShadowCamera relies on when a part fails.
void DestroyShadowCamera(RwCamera*& pCamera)
{
    if (pCamera == NULL)
        return;
    // The world must let go of the camera before the camera is destroyed, or it would keep a
    // pointer to freed memory.
    if (RpWorld* pWorld = RwCameraGetWorld(pCamera))
        RpWorldRemoveCamera(pWorld, pCamera);
    RwFrame* pFrame = RwCameraGetFrame(pCamera);
    if (pFrame != NULL) {
        // Detached first, so that the camera holds no frame that has already been destroyed.
        RwCameraSetFrame(pCamera, NULL);
        RwFrameDestroy(pFrame);
    }
    RwRaster* pZRaster = RwCameraGetZRaster(pCamera);
    // The Z raster was made for this camera alone, so it is destroyed here, after the camera has
    // dropped it.
    RwCameraSetZRaster(pCamera, NULL);
    if (pZRaster != NULL)
        RwRasterDestroy(pZRaster);
    // The frame rasters belong to the shadow state, not to the camera.
    RwCameraSetRaster(pCamera, NULL);
    RwCameraDestroy(pCamera);
    pCamera = NULL;
}

// A parallel camera with its own frame and a Z raster of the clamped size, in the world.
RwCamera* MakeShadowCamera(RpWorld* pWorld, int iExponent)
{
    RwInt32 iWidth, iHeight;
    // The Z raster must match the frame raster later attached to the camera. Both sizes come from
    // ClampedSize with the same exponent.
    ClampedSize(iExponent, &iWidth, &iHeight);
    RwCamera* pCamera = RwCameraCreate();
    if (pCamera == NULL)
        return NULL;
    RwFrame* pFrame = RwFrameCreate();
    RwRaster* pZRaster = RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPEZBUFFER);
    if (pFrame != NULL)
        RwCameraSetFrame(pCamera, pFrame);
    RwCameraSetZRaster(pCamera, pZRaster);
    // Whichever of the two was made is already attached to the camera by now, so destroying the
    // camera frees it as well.
    if (pFrame == NULL || pZRaster == NULL) {
        DestroyShadowCamera(pCamera);
        return NULL;
    }
    // A directional light has parallel rays, so a caster's outline must not shrink with its
    // distance from the camera.
    RwCameraSetProjection(pCamera, rwPARALLEL);
    if (pWorld != NULL)
        RpWorldAddCamera(pWorld, pCamera);
    return pCamera;
}

// The stadium's sphere: centred just above the middle, as wide as the world's ground plan.
RwSphere WorldSphere(S_GameEngine* psEngine)
{
    RwSphere sSphere = {kWorldCentre, kWorldRadiusMax};
    if (psEngine->World != NULL) {
        const RwBBox* psBox = RpWorldGetBBox(psEngine->World);
        const float dx = psBox->sup.x - psBox->inf.x;
        const float dz = psBox->sup.z - psBox->inf.z;
        // Half the diagonal of the ground plan, with height ignored: a plan of 6 by 8 gives 5, and
        // one of 30 by 40 would give 25 and is cut to 10.
        sSphere.radius = std::min(0.5f * std::sqrt(dx * dx + dz * dz), kWorldRadiusMax);
    }
    return sSphere;
}

bool SunlessSky()
{
    // The function is a weak symbol whose address is null when nothing defines it, so it must be
    // tested before the call. Without it the sky counts as sunny.
    if (MatchSetupGetSky == NULL)
        return false;
    const int iSky = MatchSetupGetSky();
    return iSky == kSkyOvercast || iSky == kSkyGrey || iSky == kSkyNight || iSky == kSkyEvening;
}

// Reads the rendered raster back, destroys it, and makes the stadium's shadow texture from
// it: white (lit) pixels clear, the rest solid, the border clear so the clamped edges lay
// no shadow beyond the picture.
void ConvertWorldShadow()
{
    RwRaster* pRaster = g_sShadows.pWorldRaster;
    // Size, depth and format are read now because the raster is destroyed before its replacement
    // is made from them.
    const RwInt32 iWidth = RwRasterGetWidth(pRaster);
    const RwInt32 iHeight = RwRasterGetHeight(pRaster);
    const RwInt32 iDepth = RwRasterGetDepth(pRaster);
    const RwInt32 iFormat = RwRasterGetFormat(pRaster);
    RwImage* pImage = RwImageCreate(iWidth, iHeight, 32);
    if (pImage != NULL && RwImageAllocatePixels(pImage) != NULL)
        RwImageSetFromRaster(pImage, pRaster);
    // The camera must drop the raster before it is destroyed. From here on the picture exists only
    // in the image, and the next build has to make a new raster.
    RwCameraSetRaster(g_sShadows.pWorldCamera, NULL);
    RwRasterDestroy(pRaster);
    g_sShadows.pWorldRaster = NULL;
    // Covers both a missing image and one whose pixels could not be allocated. A shadow texture
    // from an earlier build is left in place.
    if (pImage == NULL || pImage->pPixels == NULL) {
        if (pImage != NULL)
            RwImageDestroy(pImage);
        LogPrintf("Error : (engineBuildWorldShadow) : the world shadow cannot be read back!\n");
        return;
    }
    // A 16-bit raster skips this pass, and its image is carried over as it was read.
    if (iDepth != 16) {
        for (RwInt32 y = 0; y < iHeight; ++y) {
            // Rows are found through the stride, since a row may be longer than its width times
            // four bytes.
            RwUInt8* p = pImage->pPixels + (size_t)y * (size_t)pImage->iStride;
            for (RwInt32 x = 0; x < iWidth; ++x, p += 4) {
                // Only an exact 255, 255, 255 counts as white. A pixel of 254, 255, 255 becomes
                // solid.
                const bool bWhite = p[0] == 255 && p[1] == 255 && p[2] == 255;
                p[3] = bWhite ? 0 : 255;
                // The outermost pixels are overwritten whatever they held. Lays use clamped
                // addressing, so these pixels are what every point outside the picture reads.
                if (y == 0 || y == iHeight - 1 || x == 0 || x == iWidth - 1) {
                    p[0] = p[1] = p[2] = 255;
                    p[3] = 0;
                }
            }
        }
    }
    // Keeps the pixel format bits of the rendered raster but replaces its type, turning a camera
    // texture into a plain texture of the same size and depth.
    RwRaster* pNew = RwRasterCreate(iWidth, iHeight, iDepth, rwRASTERTYPETEXTURE | (iFormat & ~rwRASTERTYPEMASK));
    if (pNew != NULL && RwRasterSetFromImage(pNew, pImage) != NULL) {
        // Later builds swap the raster inside the existing texture, so pointers to the texture
        // stay valid. The new raster goes in before the old one is destroyed.
        if (g_sShadows.pWorldTexture != NULL) {
            RwRaster* pOld = RwTextureGetRaster(g_sShadows.pWorldTexture);
            RwTextureSetRaster(g_sShadows.pWorldTexture, pNew);
            if (pOld != NULL)
                RwRasterDestroy(pOld);
        } else {
            g_sShadows.pWorldTexture = RwTextureCreate(pNew);
            // With no texture to own it, the new raster would leak unless destroyed here.
            if (g_sShadows.pWorldTexture == NULL)
                RwRasterDestroy(pNew);
        }
    } else if (pNew != NULL) {
        // The new raster could not be filled from the image, so it is dropped and any earlier
        // texture keeps its picture.
        RwRasterDestroy(pNew);
    }
    RwImageFreePixels(pImage);
    RwImageDestroy(pImage);
}

}  // namespace

// World point to the camera's picture: its view, then the window's half-width to the
// texture's 0..1, mirrored as the camera's raster is.
RwMatrix ShadowLayProjection(RwCamera* pCamera)
{
    RwMatrix sProject;
    // The inverse of the camera's matrix takes world points into its view, so the camera must be
    // aimed with ShadowAimCamera before this is called.
    RwMatrixInvert(&sProject, RwFrameGetMatrix(RwCameraGetFrame(pCamera)));
    const float w = pCamera->sViewWindow.x;
    // With a half-width w of 11, a view x of 11 scales to -0.5 and shifts to 0, x of 0 lands on
    // 0.5, and x of -11 on 1. The window's x serves both axes, which holds because ShadowAimCamera
    // sets a square window.
    const RwV3d vScale = {-0.5f / w, -0.5f / w, 1.0f / w};
    const RwV3d vShift = {0.5f, 0.5f, 0.0f};
    // Both steps are applied after the view transform, scale before shift. In the other order the
    // 0.5 would be scaled too and the picture's centre would move.
    RwMatrixScale(&sProject, &vScale, rwCOMBINEPOSTCONCAT);
    RwMatrixTranslate(&sProject, &vShift, rwCOMBINEPOSTCONCAT);
    return sProject;
}

// ---------------------------------------------------------------------------------------
// Shared with the casters

S_ShadowState* ShadowState(void) { return &g_sShadows; }

float ShadowGroundHeight(int iLayer)
{
    // A weak symbol, tested before use. The fallback heights rise by 0.0005 a layer, so layer 2
    // lies at 0.001, and a layer outside 0 to 4 lies at 0.
    if (GetGroundLayerHeight != NULL)
        return GetGroundLayerHeight(iLayer);
    return iLayer >= 0 && iLayer <= 4 ? (float)iLayer * 0.0005f : 0.0f;
}

int ShadowsOption(void)
{
    S_Game* psGame = theGame();
    // Without a game the option reads as 0, which callers take as shadows off.
    return psGame != NULL ? psGame->Settings.Shadows : 0;
}

void ShadowAimCamera(RwCamera* pCamera, const RwSphere* psSphere, RwFrame* pLightFrame, float fWidening)
{
    RwFrame* pFrame = RwCameraGetFrame(pCamera);
    RwMatrix* pMatrix = RwFrameGetMatrix(pFrame);
    const RwMatrix* pLight = RwFrameGetMatrix(pLightFrame);
    // Only the light's axes are copied. Its position does not matter for parallel rays, and the
    // camera's own is worked out below from the new viewing direction.
    pMatrix->right = pLight->right;
    pMatrix->up = pLight->up;
    pMatrix->at = pLight->at;
    RwFrameUpdateObjects(pFrame);
    // For a radius of 10 and a widening of 1.1, r is 11, the clip planes lie at 0.011 and 44, and
    // the camera stands 22 back from the centre. The sphere then fills depths 12 to 32, well
    // within the planes.
    const float r = psSphere->radius * fWidening;
    RwCameraSetFarClipPlane(pCamera, 4.0f * r);
    RwCameraSetNearClipPlane(pCamera, 0.001f * r);
    const RwV2d sWindow = {r, r};
    RwCameraSetViewWindow(pCamera, &sWindow);
    const float fBack = 0.5f * RwCameraGetFarClipPlane(pCamera);
    // Needs the direction copied above: stepping back along it puts the sphere's centre in the
    // middle of the picture and halfway to the far plane.
    pMatrix->pos = {psSphere->center.x - fBack * pMatrix->at.x, psSphere->center.y - fBack * pMatrix->at.y,
                    psSphere->center.z - fBack * pMatrix->at.z};
    // Written by hand: the matrix must no longer claim to be the identity.
    RwMatrixUpdate(pMatrix);
    // Needed again because the position changed after the first update.
    RwFrameUpdateObjects(pFrame);
}

bool ShadowLightsOff(S_GameEngine* psEngine, RwUInt32 auSaved[5])
{
    RpLight* apLights[5] = {engineGetAmbientLight(psEngine), engineGetDirectionalLight(psEngine, 0),
                            engineGetDirectionalLight(psEngine, 1), engineGetDirectionalLight(psEngine, 2),
                            engineGetDirectionalLight(psEngine, 3)};
    // Leaves before anything is written, so on false auSaved holds no usable values and must not
    // be passed to ShadowLightsOn.
    if (apLights[0] == NULL)
        return false;
    for (int i = 0; i < 5; ++i) {
        // A missing directional light saves 0, so that every slot is filled once this returns
        // true.
        auSaved[i] = apLights[i] != NULL ? RpLightGetFlags(apLights[i]) : 0;
        if (apLights[i] != NULL)
            RpLightSetFlags(apLights[i], 0);
    }
    return true;
}

void ShadowLightsOn(S_GameEngine* psEngine, const RwUInt32 auSaved[5])
{
    // Must list the lights in the same order as ShadowLightsOff, since flags are matched to lights
    // by index alone.
    RpLight* apLights[5] = {engineGetAmbientLight(psEngine), engineGetDirectionalLight(psEngine, 0),
                            engineGetDirectionalLight(psEngine, 1), engineGetDirectionalLight(psEngine, 2),
                            engineGetDirectionalLight(psEngine, 3)};
    for (int i = 0; i < 5; ++i) {
        if (apLights[i] != NULL)
            RpLightSetFlags(apLights[i], auSaved[i]);
    }
}

// Call this between the camera's begin and end of update, with a frame raster attached, since it
// draws a quad into the picture being rendered.
void ShadowInvertRaster(RwCamera* pCamera, const S_ShadowTexels* psTexels)
{
    RwRaster* pRaster = RwCameraGetRaster(pCamera);
    const float fWidth = (float)RwRasterGetWidth(pRaster);
    const float fHeight = (float)RwRasterGetHeight(pRaster);
    float x0 = 0.0f, y0 = 0.0f, x1 = fWidth, y1 = fHeight;
    // The ends are exclusive, so they serve directly as the quad's far edges: texels 10 to 20
    // cover columns 10 to 19.
    if (psTexels != NULL) {
        x0 = (float)psTexels->iX0;
        y0 = (float)psTexels->iY0;
        x1 = (float)psTexels->iX1;
        y1 = (float)psTexels->iY1;
    }
    // Placed at the near plane and drawn with the Z test off, so the depths left by the casters
    // cannot hide the quad.
    const float fZ = RwIm2DGetNearScreenZ();
    const float fRecipZ = 1.0f / RwCameraGetNearClipPlane(pCamera);
    const RwUInt32 uWhite = 0xFFFFFFFFu;
    // In strip order, the second and third corners forming the edge shared by the two triangles.
    RwIm2DVertex asQuad[4] = {{x0, y0, fZ, fRecipZ, uWhite, x0 / fWidth, y0 / fHeight},
                              {x0, y1, fZ, fRecipZ, uWhite, x0 / fWidth, y1 / fHeight},
                              {x1, y0, fZ, fRecipZ, uWhite, x1 / fWidth, y0 / fHeight},
                              {x1, y1, fZ, fRecipZ, uWhite, x1 / fWidth, y1 / fHeight}};
    ProjectedSetState(kRsTextureRaster, 0);
    ProjectedSetState(kRsZTestEnable, 0);
    ProjectedSetState(kRsVertexAlphaEnable, 1);
    // The result is white times one minus the pixel already there, plus nothing: 255 becomes 0, 0
    // becomes 255, and 51 becomes 204.
    ProjectedSetState(kRsDestBlend, kBlendZero);
    ProjectedSetState(kRsSrcBlend, kBlendInvDestColour);
    RwIm2DRenderPrimitive(rwPRIMTYPETRISTRIP, asQuad, 4);
    // Sets fixed values rather than the ones found on entry. The texture raster stays unset, so
    // whatever draws next must choose its own.
    ProjectedSetState(kRsZTestEnable, 1);
    ProjectedSetState(kRsDestBlend, kBlendInvSrcAlpha);
    ProjectedSetState(kRsSrcBlend, kBlendSrcAlpha);
}

bool ShadowTexelsOfSpan(RwCamera* pCamera, float fU0, float fU1, float fV0, float fV1, S_ShadowTexels* psTexels)
{
    RwRaster* pRaster = RwCameraGetRaster(pCamera);
    // Infinite or undefined coordinates are refused here, because they could not be turned into
    // texel numbers. The output is then left untouched.
    if (pRaster == NULL || psTexels == NULL || !std::isfinite(fU0) || !std::isfinite(fU1) || !std::isfinite(fV0) ||
        !std::isfinite(fV1))
        return false;
    const RwInt32 iWidth = RwRasterGetWidth(pRaster);
    const RwInt32 iHeight = RwRasterGetHeight(pRaster);
    // The linear filter reads the texel below a coordinate's centre and the one above it (a
    // triangle covers the texels whose centres it holds, fewer); the margin covers rounding
    // in the interpolation of coordinates.
    auto Span = [](float f0, float f1, RwInt32 iSize, RwInt32* pi0, RwInt32* pi1) {
        // For a span of 0.5 to 0.75 over 256 texels, the low end is floor(127.5) - 2 = 125 and the
        // high end floor(191.5) + 2 + 2 = 195, exclusive. Limits are applied before the conversion
        // to integer, so very large coordinates cannot overflow it.
        const float fLow = std::floor(f0 * (float)iSize - 0.5f) - (float)kLayTexelMargin;
        const float fHigh = std::floor(f1 * (float)iSize - 0.5f) + 2.0f + (float)kLayTexelMargin;
        *pi0 = fLow <= 0.0f ? 0 : fLow >= (float)iSize ? iSize : (RwInt32)fLow;
        *pi1 = fHigh <= 0.0f ? 0 : fHigh >= (float)iSize ? iSize : (RwInt32)fHigh;
    };
    // A span wholly outside the picture gives an empty range, both ends 0 or both ends the size.
    // ShadowBoxTexels widens that case.
    Span(fU0, fU1, iWidth, &psTexels->iX0, &psTexels->iX1);
    Span(fV0, fV1, iHeight, &psTexels->iY0, &psTexels->iY1);
    return true;
}

bool ShadowBoxTexels(RwCamera* pCamera, const S_ShadowBox* psBox, S_ShadowTexels* psTexels)
{
    RwRaster* pRaster = RwCameraGetRaster(pCamera);
    if (pRaster == NULL || psBox == NULL || psTexels == NULL)
        return false;
    const RwMatrix sProject = ShadowLayProjection(pCamera);
    // The projection is affine, so the box's extremes in the picture fall on its corners and these
    // four points are enough.
    const RwV3d avCorners[4] = {{psBox->x0, psBox->y, psBox->z0}, {psBox->x0, psBox->y, psBox->z1},
                                {psBox->x1, psBox->y, psBox->z1}, {psBox->x1, psBox->y, psBox->z0}};
    // Starting from reversed infinities lets the first corner set both ends, whatever its sign.
    float fU0 = INFINITY, fU1 = -INFINITY, fV0 = INFINITY, fV1 = -INFINITY;
    for (const RwV3d& v : avCorners) {
        RwV3d vUV;
        RwV3dTransformPoints(&vUV, &v, 1, &sProject);
        fU0 = std::fmin(fU0, vUV.x);
        fU1 = std::fmax(fU1, vUV.x);
        fV0 = std::fmin(fV0, vUV.y);
        fV1 = std::fmax(fV1, vUV.y);
    }
    if (!ShadowTexelsOfSpan(pCamera, fU0, fU1, fV0, fV1, psTexels))
        return false;
    // Past an edge the clamped address reads the edge texel.
    const RwInt32 iWidth = RwRasterGetWidth(pRaster);
    const RwInt32 iHeight = RwRasterGetHeight(pRaster);
    // Turns an empty range into the one edge texel that is still read: with a width of 256, 256 to
    // 256 becomes 255 to 256, and 0 to 0 becomes 0 to 1.
    if (psTexels->iX0 >= iWidth)
        psTexels->iX0 = iWidth - 1;
    if (psTexels->iX1 <= 0)
        psTexels->iX1 = 1;
    if (psTexels->iY0 >= iHeight)
        psTexels->iY0 = iHeight - 1;
    if (psTexels->iY1 <= 0)
        psTexels->iY1 = 1;
    return true;
}

// The camera only supplies the projection. The box is drawn into whichever camera's update is
// under way.
void ShadowLay(RwCamera* pCamera, RwRaster* pRaster, const S_ShadowBox* psBox, float fAlpha)
{
    RwRaster* pSaved = NULL;
    // The texture raster is the one state saved and put back. Blending returns to fixed values,
    // while addressing, filter and vertex alpha keep what is set here.
    RwRenderStateGet(kRsTextureRaster, &pSaved);
    ProjectedSetState(kRsTextureRaster, reinterpret_cast<intptr_t>(pRaster));
    ProjectedSetState(kRsTextureAddress, kAddressClamp);
    ProjectedSetState(kRsVertexAlphaEnable, 1);
    ProjectedSetState(kRsTextureFilter, kFilterLinear);
    ProjectedSetState(kRsSrcBlend, kBlendZero);
    // The ground is multiplied by one minus the source colour, so black texels leave it alone and
    // white ones darken it by the strength. For a negative strength it is multiplied by the source
    // colour itself, so black texels turn it black.
    ProjectedSetState(kRsDestBlend, fAlpha < 0.0f ? kBlendSrcColour : kBlendInvSrcColour);

    const RwMatrix sProject = ShadowLayProjection(pCamera);

    const RwV3d avCorners[6] = {{psBox->x0, psBox->y, psBox->z0}, {psBox->x0, psBox->y, psBox->z1},
                                {psBox->x1, psBox->y, psBox->z1}, {psBox->x0, psBox->y, psBox->z0},
                                {psBox->x1, psBox->y, psBox->z1}, {psBox->x1, psBox->y, psBox->z0}};
    // The sign has already chosen the blend, so only the size counts here: 0.5 gives 127, and a
    // white texel then leaves 128/255 of the ground. Sizes must not exceed 1, because the mask
    // keeps only the low byte.
    const RwUInt32 v = (RwUInt32)(std::fabs(fAlpha) * 255.0f) & 0xFFu;
    // The same value in all four bytes, 0x7F7F7F7F for 0.5, which makes the order of the channels
    // irrelevant.
    const RwUInt32 uColour = v << 24 | v << 16 | v << 8 | v;
    RwIm3DVertex asVertices[6];
    for (int i = 0; i < 6; ++i) {
        RwV3d vUV;
        RwV3dTransformPoints(&vUV, &avCorners[i], 1, &sProject);
        // The corners are already world points and are drawn without a matrix. Only the texture
        // coordinates pass through the camera's projection.
        asVertices[i] = RwIm3DVertex{avCorners[i], {0.0f, 1.0f, 0.0f}, uColour, vUV.x, vUV.y};
    }
    // The end call belongs to a successful transform only, so both it and the drawing are skipped
    // when the transform fails.
    if (RwIm3DTransform(asVertices, 6, NULL, rwIM3D_VERTEXUV | rwIM3D_VERTEXXYZ | rwIM3D_VERTEXRGBA) != NULL) {
        RwIm3DRenderPrimitive(rwPRIMTYPETRILIST);
        RwIm3DEnd();
    }
    ProjectedSetState(kRsDestBlend, kBlendInvSrcAlpha);
    ProjectedSetState(kRsSrcBlend, kBlendSrcAlpha);
    ProjectedSetState(kRsTextureRaster, reinterpret_cast<intptr_t>(pSaved));
}

// ---------------------------------------------------------------------------------------

const S_ShadowState* engineGetShadowState(void) { return &g_sShadows; }

// Read at each lay of the stadium's shadow, so a change shows without a rebuild.
// engineCreateShadows resets it, so set it after that call.
void engineSetShadowAlpha(float fAlpha) { g_sShadows.fShadowAlpha = fAlpha; }
float engineGetShadowAlpha(void) { return g_sShadows.fShadowAlpha; }

// Overwrites the state's pointers without freeing them, so a second call must follow
// engineDestroyShadows. On a return of 0 the parts already made stay in the state for that
// function to free.
int engineCreateShadows(S_GameEngine* psEngine)
{
    const bool bComplex = ShadowsOption() == 2;
    // Before the cut to the display, complex shadows use 1024 and 256 texels a side, simple ones
    // 256 and 128.
    g_sShadows.iWorldExponent = bComplex ? 10 : 8;
    g_sShadows.iCasterExponent = bComplex ? 8 : 7;
    g_sShadows.fShadowAlpha = kDefaultShadowAlpha;
    RpWorld* pWorld = psEngine != NULL ? psEngine->World : NULL;

    g_sShadows.pWorldCamera = MakeShadowCamera(pWorld, g_sShadows.iWorldExponent);
    if (g_sShadows.pWorldCamera == NULL)
        return 0;
    g_sShadows.pWorldTexture = NULL;
    // Left empty because engineBuildWorldShadow makes this raster when it needs it, unlike the
    // caster raster, which is made here and kept.
    g_sShadows.pWorldRaster = NULL;

    g_sShadows.pCasterCamera = MakeShadowCamera(pWorld, g_sShadows.iCasterExponent);
    if (g_sShadows.pCasterCamera == NULL)
        return 0;
    RwInt32 iWidth, iHeight;
    ClampedSize(g_sShadows.iCasterExponent, &iWidth, &iHeight);
    g_sShadows.pCasterRaster = RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPECAMERATEXTURE);
    if (g_sShadows.pCasterRaster == NULL)
        return 0;
    RwCameraSetRaster(g_sShadows.pCasterCamera, g_sShadows.pCasterRaster);
    return 1;
}

void engineDestroyShadows(S_GameEngine* psEngine)
{
    if (g_sShadows.pWorldTexture != NULL)
        RwTextureDestroy(g_sShadows.pWorldTexture);
    g_sShadows.pWorldTexture = NULL;
    // The cameras go before the frame rasters: each camera drops its raster as it is destroyed, so
    // none is left pointing at a freed one.
    DestroyShadowCamera(g_sShadows.pWorldCamera);
    DestroyShadowCamera(g_sShadows.pCasterCamera);
    if (g_sShadows.pWorldRaster != NULL)
        RwRasterDestroy(g_sShadows.pWorldRaster);
    if (g_sShadows.pCasterRaster != NULL)
        RwRasterDestroy(g_sShadows.pCasterRaster);
    g_sShadows.pWorldRaster = NULL;
    g_sShadows.pCasterRaster = NULL;
    // Only cleared, not destroyed, as this pointer is not treated as owning a raster.
    g_sShadows.pCurrentCaster = NULL;
}

void engineBuildWorldShadow(S_GameEngine* psEngine)
{
    if (ShadowsOption() == 0 || psEngine == NULL || g_sShadows.pWorldCamera == NULL)
        return;
    RpLight* pSun = engineGetDirectionalLight(psEngine, 0);
    // The sun's frame supplies the direction of view, so without it there is nothing to aim by.
    if (pSun == NULL || RpLightGetFrame(pSun) == NULL)
        return;
    if (g_sShadows.pWorldRaster == NULL) {
        RwInt32 iWidth, iHeight;
        ClampedSize(g_sShadows.iWorldExponent, &iWidth, &iHeight);
        g_sShadows.pWorldRaster = RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPECAMERATEXTURE);
        // Without a raster to render into, the stadium keeps the shadow it had.
        if (g_sShadows.pWorldRaster == NULL) {
            LogPrintf("Error : (engineBuildWorldShadow) : no raster for the world shadow!\n");
            return;
        }
    }
    RwCamera* pCamera = g_sShadows.pWorldCamera;
    RwCameraSetRaster(pCamera, g_sShadows.pWorldRaster);
    const RwSphere sSphere = WorldSphere(psEngine);
    // Must use the same sphere and widening as engineRenderPlayerShadows, which rebuilds this aim
    // to find where each texel falls on the ground.
    ShadowAimCamera(pCamera, &sSphere, RpLightGetFrame(pSun), kWorldWidening);

    RwUInt32 auFlags[5];
    const bool bLightsOff = ShadowLightsOff(psEngine, auFlags);
    RwRGBA sWhite = {255, 255, 255, 0};
    // White stands for places where no caster is drawn. Clearing Z as well keeps depths from an
    // earlier render from hiding casters.
    RwCameraClear(pCamera, &sWhite, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    if (RwCameraBeginUpdate(pCamera) != NULL) {
        // Faces turned away from the light block it too, so both sides are drawn.
        ProjectedSetState(kRsCullMode, kCullNone);
        if (psEngine->World != NULL)
            RpWorldRender(psEngine->World);
        if (RpClump* pStadium = engineGetStadiumClump(psEngine))
            RpClumpRender(pStadium);
        // Has to come before the update ends, because the inversion is itself a drawing into this
        // picture.
        ShadowInvertRaster(pCamera, NULL);
        RwCameraEndUpdate(pCamera);
    }
    // The saved flags are filled only when the lights were really switched off, so they are put
    // back only then.
    if (bLightsOff)
        ShadowLightsOn(psEngine, auFlags);
    // Done after the update has ended, as it reads the raster back and then destroys it.
    ConvertWorldShadow();
}

void engineRefreshWorldShadow(S_GameEngine* psEngine)
{
    // The first build must therefore come from engineBuildWorldShadow. Until it has succeeded,
    // this does nothing.
    if (g_sShadows.pWorldTexture != NULL)
        engineBuildWorldShadow(psEngine);
}

void engineRenderPlayerShadows(S_GameEngine* psEngine)
{
    if (psEngine == NULL || g_sShadows.pWorldCamera == NULL || SunlessSky())
        return;
    engineCompletePlayerPoses(psEngine);
    RpLight* pSun = engineGetDirectionalLight(psEngine, 0);
    // The texture, or the raster of a build still under way; with neither there is no
    // shadow to lay.
    RwRaster* pRaster = g_sShadows.pWorldTexture != NULL ? RwTextureGetRaster(g_sShadows.pWorldTexture)
                                                         : g_sShadows.pWorldRaster;
    if (pSun == NULL || RpLightGetFrame(pSun) == NULL || pRaster == NULL)
        return;
    const RwSphere sSphere = WorldSphere(psEngine);
    // Repeats the build's aim so that the texture lines up with the ground. The sun's present
    // direction is used, so after the sun moves the picture fits again only once it has been
    // rebuilt.
    ShadowAimCamera(g_sShadows.pWorldCamera, &sSphere, RpLightGetFrame(pSun), kWorldWidening);
    const S_ShadowBox sField = {-kFieldHalfX, -kFieldHalfZ, kFieldHalfX, kFieldHalfZ,
                                ShadowGroundHeight(kWorldShadowLayer)};
    // The shadow is a flat layer just above the ground. Keeping it out of the depth buffer stops
    // it from hiding other layers drawn at nearly the same height.
    ProjectedSetState(kRsZWriteEnable, 0);
    ShadowLay(g_sShadows.pWorldCamera, pRaster, &sField, g_sShadows.fShadowAlpha);
    ProjectedSetState(kRsZWriteEnable, 1);
}

void engineProjectShadow(RwCamera* pCamera, RwRaster* pRaster, const S_ShadowBox* psBox, float fAlpha)
{
    // The guarded entry to ShadowLay, which tests neither the option nor its pointers.
    if (ShadowsOption() == 0 || pCamera == NULL || pRaster == NULL || psBox == NULL)
        return;
    ShadowLay(pCamera, pRaster, psBox, fAlpha);
}
