// The overlay camera, the overlay's render step and the pitch strip.
#include "lib/overlay/overlay.h"

#include <cstdint>

#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"
#include "engine/tool/2d/2d.h"
#include "engine/world/world.h"
#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/system/flow/flow.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"

// The flow is linked after this module, hence the weak reference.
__attribute__((weak)) E_GameState GameStateGet(void);

namespace {

// Shared by the whole file: a NULL pCamera here means there is no overlay camera, and the update,
// render and destroy steps test for that before doing anything with it.
S_IgOverlay s_sOverlay;

// The camera sits 25 units from the origin it looks at, so the origin's depth of 25 lies between
// the clip planes at 0.1 and 65.
constexpr float kOverlayFarClip = 65.0f;
constexpr float kOverlayNearClip = 0.1f;
constexpr float kOverlayDistance = -25.0f;
constexpr float kLayoutWidth = 640.0f;
constexpr float kLayoutHeight = 480.0f;
// Controller input reaches a newly shown screen only after this many seconds of drawing.
constexpr float kInputGateSeconds = 0.5f;
constexpr int kRenderCoinTossScreen = 32;
constexpr char kszRenderOverlayTextures[] = PACK_DATA_ROOT "\\Overlays\\Textures\\";

// The strip between the wickets, 0.36 m wide, 1 cm above the pitch (engine units).
constexpr float kStripHalfWidth = 0.0201465f;
constexpr float kStripHeight = 0.00111f;
// Twice the half width is 0.040293 units for 0.36 m, so a unit is about 8.93 m and the strip,
// 2.23332 units long, covers about 19.95 m.
constexpr float kStripHalfLength = 1.11666f;
constexpr uint32_t kStripRed = 255, kStripGreen = 128, kStripBlue = 20;
constexpr uint32_t kStripAlpha = 0x8E;

// These numbers go straight to RwRenderStateSet through SetState, so they have to match the
// library's own render state enumeration.
constexpr RwInt32 kRsTextureRaster = 1;
constexpr RwInt32 kRsZTestEnable = 6;
constexpr RwInt32 kRsShadeMode = 7;
constexpr RwInt32 kRsZWriteEnable = 8;
constexpr RwInt32 kRsTextureFilter = 9;
constexpr RwInt32 kRsSrcBlend = 10;
constexpr RwInt32 kRsDestBlend = 11;
constexpr RwInt32 kRsVertexAlphaEnable = 12;
// With this pair a pixel becomes source times alpha plus background times one minus alpha, so a
// vertex with alpha 0 leaves the pitch unchanged.
constexpr intptr_t kBlendSrcAlpha = 5;
constexpr intptr_t kBlendInvSrcAlpha = 6;
constexpr intptr_t kFilterLinear = 2;
constexpr intptr_t kShadeGouraud = 2;

void SetState(RwInt32 iState, intptr_t iValue)
{
    RwRenderStateSet(iState, reinterpret_cast<void*>(iValue));
}

// The metric is set again after the camera so that the 640 by 480 layout holds for the new camera,
// whatever the switch did to it.
void Use2dDevice(RwCamera* pCamera)
{
    Rt2dDeviceSetMetric(0.0f, 0.0f, kLayoutWidth, kLayoutHeight);
    Rt2dDeviceSetCamera(pCamera);
    Rt2dDeviceSetMetric(0.0f, 0.0f, kLayoutWidth, kLayoutHeight);
}

// Packs alpha, red, green and blue from the top byte down: alpha 0x8E gives 0x8EFF8014 and alpha 0
// gives 0x00FF8014, so the strip's ends differ in opacity but not in hue.
uint32_t StripColour(uint32_t uAlpha)
{
    return uAlpha << 24 | kStripRed << 16 | kStripGreen << 8 | kStripBlue;
}

}  // namespace

S_IgOverlay* IgGetOverlay(void)
{
    return &s_sOverlay;
}

// Builds a camera that draws into the main camera's own rasters. The stored pointer is
// overwritten, so OverlayCameraDestroy must come before a second call.
void OverlayCameraInit(RwCamera* pMainCamera, RpWorld* pWorld)
{
    RwCamera* pCamera = RwCameraCreate();
    s_sOverlay.pCamera = pCamera;
    // The frame is made only when both cameras exist, so the single NULL test below covers a
    // failed camera, a missing main camera and a failed frame.
    RwFrame* pFrame = pCamera != NULL && pMainCamera != NULL ? RwFrameCreate() : NULL;
    if (pFrame == NULL) {
        LogPrintf("[OverlayCameraInit] : OverlayCamera (%p) p_pCamera (%p)\n", (void*)pCamera, (void*)pMainCamera);
        if (pCamera != NULL)
            RwCameraDestroy(pCamera);
        s_sOverlay.pCamera = NULL;
        return;
    }
    RwCameraSetFrame(pCamera, pFrame);
    RwCameraSetRaster(pCamera, RwCameraGetRaster(pMainCamera));
    RwCameraSetZRaster(pCamera, RwCameraGetZRaster(pMainCamera));
    RwCameraSetFarClipPlane(pCamera, kOverlayFarClip);
    RwCameraSetNearClipPlane(pCamera, kOverlayNearClip);
    if (pWorld != NULL)
        RpWorldAddCamera(pWorld, pCamera);
}

// Undoes OverlayCameraInit. The stored pointer is cleared first, so a second call finds nothing to
// do.
void OverlayCameraDestroy(RpWorld* pWorld)
{
    RwCamera* pCamera = s_sOverlay.pCamera;
    if (pCamera == NULL)
        return;
    s_sOverlay.pCamera = NULL;
    // The 2D device would otherwise keep pointing at a camera that is about to be destroyed.
    if (Rt2dDeviceGetCamera() == pCamera)
        Rt2dDeviceSetCamera(NULL);
    if (pWorld != NULL && RwCameraGetWorld(pCamera) == pWorld)
        RpWorldRemoveCamera(pWorld, pCamera);
    // The rasters are the match camera's: they stay with it.
    RwCameraSetRaster(pCamera, NULL);
    RwCameraSetZRaster(pCamera, NULL);
    // The frame is fetched before it is detached, because destroying the camera does not free it
    // and the pointer would be lost.
    RwFrame* pFrame = RwCameraGetFrame(pCamera);
    RwCameraSetFrame(pCamera, NULL);
    if (pFrame != NULL)
        RwFrameDestroy(pFrame);
    RwCameraDestroy(pCamera);
}

void OverlayCameraUpdate(void)
{
    RwCamera* pCamera = s_sOverlay.pCamera;
    if (pCamera == NULL)
        return;
    RwFrame* pFrame = RwCameraGetFrame(pCamera);
    if (pFrame != NULL) {
        const RwV3d vPosition = {0.0f, 0.0f, kOverlayDistance};
        // Replacing rather than combining keeps repeated updates from adding up: the position is z
        // -25 after each call.
        RwFrameTranslate(pFrame, &vPosition, rwCOMBINEREPLACE);
        RwFrameUpdateObjects(pFrame);
        // Looking at the origin, y up.
        RwMatrix* pMatrix = RwFrameGetMatrix(pFrame);
        const RwV3d vUp = {0.0f, 1.0f, 0.0f};
        RwV3d vAt = {-pMatrix->pos.x, -pMatrix->pos.y, -pMatrix->pos.z};
        RwV3dNormalize(&pMatrix->at, &vAt);
        RwV3d vRight;
        RwV3dCrossProduct(&vRight, &pMatrix->at, &vUp);
        RwV3dNormalize(&pMatrix->right, &vRight);
        RwV3d vNewUp;
        RwV3dCrossProduct(&vNewUp, &pMatrix->at, &pMatrix->right);
        RwV3dNormalize(&pMatrix->up, &vNewUp);
        // The axes were written directly into the matrix, so the library has to be told to refresh
        // the matrix and then the objects attached to the frame.
        RwMatrixUpdate(pMatrix);
        RwFrameUpdateObjects(pFrame);
    }
    Use2dDevice(pCamera);
}

void OverlayRender(float fFrameTime)
{
    SetState(kRsZTestEnable, 1);
    RwCamera* pCamera = s_sOverlay.pCamera;
    if (pCamera == NULL) {
        LogPrintf("[OverlayRender] : Invalid Camera!!!\n");
        return;
    }
    // The reference is null when the flow is not linked, so it is tested before the call. In
    // GS_TOOLS nothing is drawn and the input delay does not grow.
    if (GameStateGet != NULL && GameStateGet() == GS_TOOLS)
        return;
    FeRoot* psRoot = FeGetRoot();
    // The comparison is strict: with frames of 0.25 s the sums are 0.25, 0.5 and 0.75, and input
    // opens on the third. The coin toss screen holds the gate shut however long it is drawn.
    s_sOverlay.fInputDelay += fFrameTime;
    if (s_sOverlay.fInputDelay > kInputGateSeconds &&
        !(psRoot->mpCurrentScreen != NULL && psRoot->mpCurrentScreen->usId == kRenderCoinTossScreen))
        s_sOverlay.bInputEnabled = 1;
    Use2dDevice(pCamera);
    RwRGBA sWhite = {255, 255, 255, 255};
    // Only the depth buffer is cleared, so the picture already in the shared raster stays beneath
    // the overlay and the white is not used.
    RwCameraClear(pCamera, &sWhite, rwCAMERACLEARZ);
    TextureStreamSetImagePath(kszRenderOverlayTextures);
    if (RwCameraBeginUpdate(pCamera) != NULL) {
        FeScreenRender(psRoot->mpCurrentScreen, fFrameTime);
        // Turns the depth test on again, whatever state the screen's drawing left it in.
        SetState(kRsZTestEnable, 1);
        RwCameraEndUpdate(pCamera);
    }
}

void IgSetPitchStripVisible(int iVisible)
{
    s_sOverlay.bPitchStrip = iVisible;
}

void IgRenderPitchStrip(void)
{
    // A new matrix is the identity, so the strip's vertices are taken as world coordinates. It is
    // made even when the strip is hidden, and released at the end on both paths.
    RwMatrix* pMatrix = RwMatrixCreate();
    if (s_sOverlay.bPitchStrip) {
        // The opaque end changes with every completed over: -z after an odd number.
        const CRICKETMATCH* pMatch = MatchGetRecord();
        // The lowest bit tells odd from even: with 0 overs the +z end carries the alpha, with 1
        // over the -z end does.
        const bool bOdd = (pMatch->m_asOvers[MatchCurrentInnings(pMatch)] & 1) != 0;
        const uint32_t uNear = StripColour(bOdd ? kStripAlpha : 0);  // the -z end
        const uint32_t uFar = StripColour(bOdd ? 0 : kStripAlpha);   // the +z end
        RwIm3DVertex asStrip[4] = {
            {{-kStripHalfWidth, kStripHeight, -kStripHalfLength}, {0.0f, 1.0f, 0.0f}, uNear, 0.0f, 0.0f},
            {{kStripHalfWidth, kStripHeight, -kStripHalfLength}, {0.0f, 1.0f, 0.0f}, uNear, 0.0f, 0.0f},
            {{kStripHalfWidth, kStripHeight, kStripHalfLength}, {0.0f, 1.0f, 0.0f}, uFar, 0.0f, 0.0f},
            {{-kStripHalfWidth, kStripHeight, kStripHalfLength}, {0.0f, 1.0f, 0.0f}, uFar, 0.0f, 0.0f},
        };
        SetState(kRsShadeMode, kShadeGouraud);
        SetState(kRsZTestEnable, 1);
        SetState(kRsZWriteEnable, 1);
        SetState(kRsSrcBlend, kBlendSrcAlpha);
        SetState(kRsDestBlend, kBlendInvSrcAlpha);
        SetState(kRsTextureFilter, kFilterLinear);
        SetState(kRsTextureRaster, 0);
        SetState(kRsVertexAlphaEnable, 1);
        // RwIm3DEnd belongs to a successful transform, so drawing and ending are both skipped when
        // the transform fails.
        if (RwIm3DTransform(asStrip, 4, pMatrix, rwIM3D_VERTEXXYZ | rwIM3D_VERTEXRGBA) != NULL) {
            RwIm3DRenderPrimitive(rwPRIMTYPETRIFAN);
            RwIm3DEnd();
        }
    }
    if (pMatrix != NULL)
        RwMatrixDestroy(pMatrix);
}
