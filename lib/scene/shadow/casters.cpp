// The shadows rendered each frame: the bats' and the stumps' from a light through the
// caster camera, and the ball's dark disc.
#include <algorithm>
#include <cmath>

#include "lib/ball/ball.h"
#include "lib/scene/light/light.h"
#include "lib/scene/scene.h"
#include "lib/scene/shadow/shadow.h"
#include "lib/scene/shadow/shadow_local.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "engine/driver/d3d8/d3d8.h"

namespace {

constexpr float kBatBoxHalf = 1.0f;
constexpr float kStumpBoxHalf = 0.2f;
constexpr int kBatLayer = 3;
constexpr int kStumpLayer = 4;
constexpr int kWicketObjects = 5;   // two bails, then three stumps
constexpr int kFirstStump = 2;
constexpr float kCasterWidening = 1.5f;
// The ball's disc.
constexpr float kBallDiscScale = 0.08325f;
constexpr int kBallDiscTriangles = 36;
constexpr float kBallDiscStep = 10.0f;   // degrees
constexpr float kDiscLow = 0.001f;
constexpr float kDiscHigh = 0.002f;
constexpr float kDiscTop = 0.004f;
constexpr float kDiscTopHeight = 0.1f;
constexpr float kDiscRim = 0.99f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Off, every caster raster is made whole (the same picture, more texels to fill).
bool g_bCutCasterRasters = true;

void CastersSetState(RwInt32 iState, intptr_t iValue) { RwRenderStateSet(iState, reinterpret_cast<void*>(iValue)); }

bool Practice() { return MatchSetupIsPractice != NULL && MatchSetupIsPractice() != 0; }
bool Replaying() { return ReplayIsPlaying != NULL && ReplayIsPlaying() != 0; }

RwV3d FramePosition(RpClump* pClump) { return RwFrameGetMatrix(RpClumpGetFrame(pClump))->pos; }

S_ShadowBox BoxAround(const RwV3d& vPos, float fHalf, int iLayer)
{
    return S_ShadowBox{vPos.x - fHalf, vPos.z - fHalf, vPos.x + fHalf, vPos.z + fHalf, ShadowGroundHeight(iLayer)};
}

// The texture coordinates of the camera's raster that the caster's vertices span.
struct CasterReach {
    RwMatrix sProject;
    float fU0, fU1, fV0, fV1;
    bool bKnown;
};

RpAtomic* WidenByAtomic(RpAtomic* pAtomic, void* pData)
{
    CasterReach* psReach = static_cast<CasterReach*>(pData);
    const RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
    if (pGeometry == NULL || pFrame == NULL) {
        psReach->bKnown = false;
        return NULL;
    }
    RwMatrix sAll;
    RwMatrixMultiply(&sAll, RwFrameGetLTM(pFrame), &psReach->sProject);
    const RwInt32 iVertices = RpGeometryGetNumVertices(pGeometry);
    // Between two morph targets a vertex lies inside the box of both.
    for (RwInt32 m = 0; m < RpGeometryGetNumMorphTargets(pGeometry); ++m) {
        const RwV3d* pvVertices = RpMorphTargetGetVertices(RpGeometryGetMorphTarget(pGeometry, m));
        if (pvVertices == NULL && iVertices > 0) {
            psReach->bKnown = false;
            return NULL;
        }
        for (RwInt32 i = 0; i < iVertices; ++i) {
            RwV3d vUV;
            RwV3dTransformPoints(&vUV, &pvVertices[i], 1, &sAll);
            psReach->fU0 = std::fmin(psReach->fU0, vUV.x);
            psReach->fU1 = std::fmax(psReach->fU1, vUV.x);
            psReach->fV0 = std::fmin(psReach->fV0, vUV.y);
            psReach->fV1 = std::fmax(psReach->fV1, vUV.y);
        }
    }
    return pAtomic;
}

// The texels of the camera's raster the casters can be drawn on; false when they cannot be
// told.
bool CasterTexels(RwCamera* pCamera, RpClump* const* apClumps, int iCount, S_ShadowTexels* psTexels)
{
    CasterReach sReach = {ShadowLayProjection(pCamera), INFINITY, -INFINITY, INFINITY, -INFINITY, true};
    for (int i = 0; i < iCount && sReach.bKnown; ++i) {
        if (apClumps[i] != NULL)
            RpClumpForAllAtomics(apClumps[i], WidenByAtomic, &sReach);
    }
    if (!sReach.bKnown)
        return false;
    if (sReach.fU0 > sReach.fU1) {   // nothing to draw
        *psTexels = S_ShadowTexels{0, 0, 0, 0};
        return true;
    }
    return ShadowTexelsOfSpan(pCamera, sReach.fU0, sReach.fU1, sReach.fV0, sReach.fV1, psTexels);
}

S_ShadowTexels Overlap(const S_ShadowTexels& a, const S_ShadowTexels& b)
{
    S_ShadowTexels s = {std::max(a.iX0, b.iX0), std::max(a.iY0, b.iY0), std::min(a.iX1, b.iX1), std::min(a.iY1, b.iY1)};
    if (s.iX0 >= s.iX1 || s.iY0 >= s.iY1)
        s = S_ShadowTexels{0, 0, 0, 0};
    return s;
}

// Paints the texels as the clear to white leaves them, depth untouched.
void FillWhite(RwCamera* pCamera, const S_ShadowTexels& sTexels)
{
    const float fZ = RwIm2DGetNearScreenZ();
    const float fRecipZ = 1.0f / RwCameraGetNearClipPlane(pCamera);
    const float x0 = (float)sTexels.iX0, y0 = (float)sTexels.iY0, x1 = (float)sTexels.iX1, y1 = (float)sTexels.iY1;
    const RwUInt32 uWhiteClear = 0x00FFFFFFu;
    RwIm2DVertex asQuad[4] = {{x0, y0, fZ, fRecipZ, uWhiteClear, 0.0f, 0.0f},
                              {x0, y1, fZ, fRecipZ, uWhiteClear, 0.0f, 1.0f},
                              {x1, y0, fZ, fRecipZ, uWhiteClear, 1.0f, 0.0f},
                              {x1, y1, fZ, fRecipZ, uWhiteClear, 1.0f, 1.0f}};
    intptr_t iVertexAlpha = 0;
    RwRenderStateGet(kRsVertexAlphaEnable, &iVertexAlpha);
    CastersSetState(kRsTextureRaster, 0);
    CastersSetState(kRsZTestEnable, 0);
    CastersSetState(kRsZWriteEnable, 0);
    CastersSetState(kRsVertexAlphaEnable, 0);
    RwIm2DRenderPrimitive(rwPRIMTYPETRISTRIP, asQuad, 4);
    CastersSetState(kRsVertexAlphaEnable, iVertexAlpha);
    CastersSetState(kRsZWriteEnable, 1);
    CastersSetState(kRsZTestEnable, 1);
}

// Renders the casters (the sphere from the first of them) into the caster raster, made
// ready for laying over the box: casters white on black where the lay reads. The picture
// is that of rendering them unlit over white and turning the whole raster negative, but
// only the texels both the lay reads and the casters reach go through those steps; the
// rest are cleared straight to the negative of white.
int RenderCasters(S_GameEngine* psEngine, RpClump* const* apClumps, int iCount, RpClump* pSphereClump, int iLight,
                  const S_ShadowBox& sBox)
{
    S_ShadowState* psState = ShadowState();
    RpLight* pLight = engineGetDirectionalLight(psEngine, iLight);
    RwFrame* pLightFrame = pLight != NULL ? RpLightGetFrame(pLight) : NULL;
    RpAtomic* pAtomic = engineGetFirstAtomic(pSphereClump);
    RwCamera* pCamera = psState->pCasterCamera;
    if (pLightFrame == NULL || pAtomic == NULL || pCamera == NULL || engineGetAmbientLight(psEngine) == NULL)
        return -1;
    RwSphere sSphere = *RpAtomicGetBoundingSphere(pAtomic);
    RwV3dTransformPoints(&sSphere.center, &sSphere.center, 1, RwFrameGetMatrix(RpClumpGetFrame(pSphereClump)));
    ShadowAimCamera(pCamera, &sSphere, pLightFrame, kCasterWidening);

    RwRaster* pRaster = RwCameraGetRaster(pCamera);
    const S_ShadowTexels sWhole = {0, 0, pRaster != NULL ? RwRasterGetWidth(pRaster) : 0,
                                   pRaster != NULL ? RwRasterGetHeight(pRaster) : 0};
    S_ShadowTexels sLaid, sReached;
    S_ShadowTexels sWork = sWhole;
    if (g_bCutCasterRasters && ShadowBoxTexels(pCamera, &sBox, &sLaid) &&
        CasterTexels(pCamera, apClumps, iCount, &sReached))
        sWork = Overlap(sLaid, sReached);
    const bool bWhole = sWork.iX0 == 0 && sWork.iY0 == 0 && sWork.iX1 == sWhole.iX1 && sWork.iY1 == sWhole.iY1;

    RwUInt32 auFlags[5];
    ShadowLightsOff(psEngine, auFlags);
    RwRGBA sClear = {255, 255, 255, 0};
    if (!bWhole) {
        const RwRGBA sNegativeWhite = {0, 0, 0, 255};
        sClear = sNegativeWhite;
    }
    RwCameraClear(pCamera, &sClear, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    if (RwCameraBeginUpdate(pCamera) != NULL) {
        if (!bWhole)
            FillWhite(pCamera, sWork);
        for (int i = 0; i < iCount; ++i) {
            if (apClumps[i] != NULL)
                RpClumpRender(apClumps[i]);
        }
        ShadowInvertRaster(pCamera, bWhole ? NULL : &sWork);
        RwCameraEndUpdate(pCamera);
    }
    ShadowLightsOn(psEngine, auFlags);
    psState->pCurrentCaster = psState->pCasterRaster;
    return 0;
}

// The caster raster just rendered, laid over the box in the main camera's frame.
void LayCaster(S_GameEngine* psEngine, int iRendered, const S_ShadowBox& sBox)
{
    if (iRendered != 0) {
        DebugTrace("ERROR: CLUMP or LIGHT == NULL");
        return;
    }
    S_ShadowState* psState = ShadowState();
    if (psEngine->MainCamera == NULL || RwCameraBeginUpdate(psEngine->MainCamera) == NULL)
        return;
    engineProjectShadow(psState->pCasterCamera, psState->pCurrentCaster, &sBox, psState->fShadowAlpha);
    RwCameraEndUpdate(psEngine->MainCamera);
}

// A box the main camera cannot see takes no shadow: its caster need not be rendered, as the
// picture would be laid nowhere. The main camera's frustum is this frame's, its update done.
bool BoxOutOfView(const S_GameEngine* psEngine, const S_ShadowBox& sBox)
{
    if (psEngine->MainCamera == NULL)
        return false;
    const float fHalfX = 0.5f * (sBox.x1 - sBox.x0);
    const float fHalfZ = 0.5f * (sBox.z1 - sBox.z0);
    const RwSphere sAround = {{sBox.x0 + fHalfX, sBox.y, sBox.z0 + fHalfZ}, std::sqrt(fHalfX * fHalfX + fHalfZ * fHalfZ)};
    return RwCameraFrustumTestSphere(psEngine->MainCamera, &sAround) == 0;
}

void OneCaster(S_GameEngine* psEngine, RpClump* pClump, float fHalf, int iLayer, int iLight)
{
    // With the shadows off the lay draws nothing, so the caster need not be rendered.
    if (pClump == NULL || ShadowsOption() == 0)
        return;
    const S_ShadowBox sBox = BoxAround(FramePosition(pClump), fHalf, iLayer);
    if (BoxOutOfView(psEngine, sBox))
        return;
    const int iRendered = RenderCasters(psEngine, &pClump, 1, pClump, iLight, sBox);
    LayCaster(psEngine, iRendered, sBox);
}

void WicketShadow(S_GameEngine* psEngine, int iWicket, int iLight)
{
    const bool bReplay = Replaying();
    // Wicket 0 is the +z end's, whose motion the replay keeps under end 1.
    const int iEnd = iWicket == 0 ? 1 : 0;
    if (bReplay && ReplayGetWicketMotion != NULL && ReplayGetWicketMotion(iEnd) == 0) {
        // Standing still: the whole wicket in one picture.
        RpClump* apParts[kWicketObjects];
        for (int j = 0; j < kWicketObjects; ++j)
            apParts[j] = engineGetStumpModel(psEngine, iWicket, j);
        RpClump* pStump = apParts[kFirstStump];
        if (pStump == NULL)
            return;
        const S_ShadowBox sBox = BoxAround(FramePosition(pStump), kStumpBoxHalf, kStumpLayer);
        if (BoxOutOfView(psEngine, sBox))
            return;
        const int iRendered = RenderCasters(psEngine, apParts, kWicketObjects, pStump, iLight, sBox);
        LayCaster(psEngine, iRendered, sBox);
        return;
    }
    for (int j = 0; j < kWicketObjects; ++j) {
        RpClump* pObject = engineGetStumpModel(psEngine, iWicket, j);
        if (pObject == NULL)
            continue;
        RpClump* pCaster = pObject;
        if (!bReplay) {
            pCaster = engineGetStumpShadowModel(psEngine, j);
            if (pCaster == NULL)
                continue;
            RwFrame* pFrame = RpClumpGetFrame(pCaster);
            *RwFrameGetMatrix(pFrame) = *RwFrameGetMatrix(RpClumpGetFrame(pObject));
            RwFrameUpdateObjects(pFrame);
        }
        OneCaster(psEngine, pCaster, kStumpBoxHalf, kStumpLayer, iLight);
    }
}

}  // namespace

void ShadowCutCasterRasters(bool bCut) { g_bCutCasterRasters = bCut; }

int engineRenderBatShadows(S_GameEngine* psEngine, int iLight)
{
    RwUInt32 uSavedTest = D3DCMP_GREATEREQUAL;
    RwD3D8GetRenderState(D3DRS_ALPHAFUNC, &uSavedTest);
    RwD3D8SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    RpClump* pBat = psEngine != NULL ? engineGetBatModel(psEngine, 0) : NULL;
    if (pBat == NULL) {
        RwD3D8SetRenderState(D3DRS_ALPHAFUNC, uSavedTest);
        return -1;
    }
    OneCaster(psEngine, pBat, kBatBoxHalf, kBatLayer, iLight);
    if (!Practice())
        OneCaster(psEngine, engineGetBatModel(psEngine, 1), kBatBoxHalf, kBatLayer, iLight);
    RwD3D8SetRenderState(D3DRS_ALPHAFUNC, uSavedTest);
    return 0;
}

int engineRenderPlayerShadowCasters(S_GameEngine* psEngine, int iLight, int iWickets)
{
    if (psEngine == NULL)
        return 0;
    WicketShadow(psEngine, 0, iLight);
    if (iWickets == 2)
        WicketShadow(psEngine, 1, iLight);
    return 0;
}

int engineBuildBallShadow(S_GameEngine* psEngine, RwIm3DVertex* pVertices)
{
    if (psEngine == NULL || psEngine->BallModel == NULL || pVertices == NULL)
        return 0;
    // Carried in a hand: the hand's shadow is the player's.
    if ((psEngine->Ball.uFlags & BALL_FLAG_IN_HAND) != 0)
        return 0;
    const float R = psEngine->Ball.fRadius * kBallDiscScale;
    const RwV3d vBall = FramePosition(psEngine->BallModel);

    // Seen from above the disc can sit low; seen level it rises so the ground does not
    // swallow it.
    float g = kDiscHigh;
    if (psEngine->MainCamera != NULL && RwCameraGetFrame(psEngine->MainCamera) != NULL) {
        const RwMatrix* pView = RwFrameGetMatrix(RwCameraGetFrame(psEngine->MainCamera));
        const float t = pView->at.y;
        if (t >= 0.0f)
            g = kDiscHigh;
        else if (t > -0.25f)
            g = kDiscLow * (4.0f * t + 2.0f);
        else
            g = kDiscLow;
        const RwV3d vToBall = {vBall.x - pView->pos.x, vBall.y - pView->pos.y, vBall.z - pView->pos.z};
        const float fNear = (5.0f - RwV3dLength(&vToBall)) * 0.0002f;
        if (fNear > 0.0f)
            g += fNear;
        g = std::fmin(g, kDiscHigh);
    }
    float h;
    if (vBall.y <= R)
        h = g;
    else if (vBall.y < kDiscTopHeight)
        h = g + (vBall.y - R) / (kDiscTopHeight - R) * (kDiscTop - g);
    else
        h = kDiscTop;

    const RwUInt32 uAlpha = (RwUInt32)(ShadowState()->fShadowAlpha * 255.0f) & 0xFFu;
    const RwUInt32 uColour = uAlpha << 24;
    const RwV3d vUp = {0.0f, 1.0f, 0.0f};
    for (int k = 0; k < kBallDiscTriangles; ++k) {
        const float a0 = AngleWrapDegrees(kBallDiscStep * (float)k) * kDegToRad;
        const float a1 = AngleWrapDegrees(kBallDiscStep * (float)k + kBallDiscStep) * kDegToRad;
        RwIm3DVertex* v = &pVertices[3 * k];
        v[0] = RwIm3DVertex{{vBall.x, h, vBall.z}, vUp, uColour, 0.0f, 0.0f};
        v[1] = RwIm3DVertex{{vBall.x + R * std::cos(a0), kDiscRim * h, vBall.z + R * std::sin(a0)}, vUp, uColour,
                            0.0f, 0.0f};
        v[2] = RwIm3DVertex{{vBall.x + R * std::cos(a1), kDiscRim * h, vBall.z + R * std::sin(a1)}, vUp, uColour,
                            0.0f, 0.0f};
    }
    return 1;
}

int engineRenderBallShadow(S_GameEngine* psEngine, int iIgnored)
{
    if (psEngine == NULL || psEngine->BallModel == NULL)
        return -1;
    RwIm3DVertex asDisc[kBallShadowVertices];
    if (!engineBuildBallShadow(psEngine, asDisc))
        return 0;
    CastersSetState(kRsZWriteEnable, 0);
    CastersSetState(kRsShadeMode, kShadeGouraud);
    if (RwIm3DTransform(asDisc, kBallShadowVertices, NULL, rwIM3D_VERTEXXYZ | rwIM3D_VERTEXRGBA) != NULL) {
        RwIm3DRenderPrimitive(rwPRIMTYPETRILIST);
        RwIm3DEnd();
    }
    CastersSetState(kRsZWriteEnable, 1);
    return 0;
}
