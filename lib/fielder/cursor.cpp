// Player cursors: the five slots, their assignment by controller, the six behaviours, the
// marker models' placement and the off-screen indicators.

#include <cstring>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"

S_CursorSlot g_aCursorSlots[kCursorSlots];

namespace {

constexpr float kMetresPerEngineUnit = 9.009009f;
constexpr float kEngineUnitsPerMetre = 0.111f;
constexpr int kMarkerGroundLayer = 4;
constexpr float kSpinDegreesPerFrame = 2.0f;
constexpr float kFollowHeadingRate = 0.05f;
constexpr RwV3d kHiddenPosition = {0.0f, -100.0f, 0.0f};  // below the ground, metres
constexpr RwV3d kUnitScale = {1.0f, 1.0f, 1.0f};
constexpr int kPlayerSlots = 15;
constexpr int kAssignSlotMin = -1;
constexpr int kAssignSlotMax = 40;
// Current profile option: the ball's cursor is drawn.
constexpr uint32_t kUserOptionBallCursor = 0x400;
// The indicator: pulled onto a frame this many pixels inside the screen edge, drawn as a
// quad of this half-size in screen fractions.
constexpr int kEdgeInsetPixels = 10;
constexpr float kIndicatorHalfSize = 0.03f;
// Engine render states the indicator sets.
constexpr RwInt32 kRenderStateTextureRaster = 1;
constexpr RwInt32 kRenderStateZTestEnable = 6;

S_CursorSlot* SlotOf(const S_Pad* psPad, int iHighest)
{
    if (psPad == NULL)
        return &g_aCursorSlots[kCursorKeylessSlot];
    const int iIndex = psPad->iPlayerIndex;
    return &g_aCursorSlots[iIndex >= 0 && iIndex <= iHighest ? iIndex : 0];
}

bool IsScenePlayer(int iPlayerSlot) { return iPlayerSlot >= 0 && iPlayerSlot < kPlayerSlots; }

// The default marked point: the player's place on the ground, metres.
void DefaultPosition(S_GameEngine* psEngine, S_CursorSlot* psSlot)
{
    // Only a player of the scene has a place; a cursor on anything else keeps its point.
    if (!IsScenePlayer(psSlot->iPlayerSlot))
        return;
    const RwV3d* pvPlayer = engineGetPlayerPosition(psEngine, psSlot->iPlayerSlot);
    if (pvPlayer == NULL)
        return;
    psSlot->vPosition.x = pvPlayer->x * kMetresPerEngineUnit;
    psSlot->vPosition.y = GetGroundLayerHeight(kMarkerGroundLayer) * kMetresPerEngineUnit;
    psSlot->vPosition.z = pvPlayer->z * kMetresPerEngineUnit;
}

void DefaultHeading(S_GameEngine* psEngine, S_CursorSlot* psSlot)
{
    if (IsScenePlayer(psSlot->iPlayerSlot))
        psSlot->rHeading = engineGetAnimationStartAngle(psEngine, psSlot->iPlayerSlot);
}

void PlaceMarker(RpClump* pMarker, const S_CursorSlot* psSlot)
{
    RwFrame* pFrame = RpClumpGetFrame(pMarker);
    if (pFrame == NULL)
        return;
    const RwV3d vAxisX = {1.0f, 0.0f, 0.0f};
    const RwV3d vAxisY = {0.0f, 1.0f, 0.0f};
    const RwV3d vTranslation = {psSlot->vPosition.x * kEngineUnitsPerMetre,
                                psSlot->vPosition.y * kEngineUnitsPerMetre,
                                psSlot->vPosition.z * kEngineUnitsPerMetre};
    RwFrameRotate(pFrame, &vAxisX, -90.0f, rwCOMBINEREPLACE);
    RwFrameRotate(pFrame, &vAxisY, -180.0f, rwCOMBINEPOSTCONCAT);
    RwFrameScale(pFrame, &psSlot->vScale, rwCOMBINEPOSTCONCAT);
    RwFrameRotate(pFrame, &vAxisY, psSlot->rHeading, rwCOMBINEPOSTCONCAT);
    RwFrameTranslate(pFrame, &vTranslation, rwCOMBINEPOSTCONCAT);
}

// Truncation towards zero, held inside the int range for points projected far away.
int TruncateToPixel(float f)
{
    constexpr float kLimit = 1073741824.0f;  // 2^30
    if (!(f > -kLimit))
        return -static_cast<int>(kLimit);
    if (f > kLimit)
        return static_cast<int>(kLimit);
    return static_cast<int>(f);
}

// One axis of the pull: when v lies outside [inset, size - inset], v goes to that bound and
// the other coordinate w moves along the line from the centre (cv, cw) to the point.
void PullAxis(int* piV, int* piW, int iSize, float fCv, float fCw)
{
    int iBound;
    if (*piV < kEdgeInsetPixels)
        iBound = kEdgeInsetPixels;
    else if (*piV > iSize - kEdgeInsetPixels)
        iBound = iSize - kEdgeInsetPixels;
    else
        return;
    // A point level with the centre in this axis (only possible on a screen under 20
    // pixels) has no slope to follow: only this axis is clamped.
    const float fDv = static_cast<float>(*piV) - fCv;
    if (fDv != 0.0f)
        *piW = TruncateToPixel(fCw + (static_cast<float>(iBound) - fCv) * (static_cast<float>(*piW) - fCw) / fDv);
    *piV = iBound;
}

// A point off screen is pulled along the line from the screen centre onto a frame 10 pixels
// inside the edge, first in x, then in y with the x already pulled. Every assignment
// truncates towards zero.
void PullOntoEdgeFrame(int* piX, int* piY, int iWidth, int iHeight)
{
    const float fCx = static_cast<float>(iWidth) * 0.5f;
    const float fCy = static_cast<float>(iHeight) * 0.5f;
    PullAxis(piX, piY, iWidth, fCx, fCy);
    PullAxis(piY, piX, iHeight, fCy, fCx);
}

void DrawIndicator(const S_CursorSlot* psSlot, int iX, int iY, int iWidth, int iHeight)
{
    const float fU = static_cast<float>(iX) / static_cast<float>(iWidth);
    const float fV = static_cast<float>(iY) / static_cast<float>(iHeight);
    RwRaster* pRaster = psSlot->sOffscreenImage.pTexture != NULL ? RwTextureGetRaster(psSlot->sOffscreenImage.pTexture)
                                                                 : NULL;
    RwRenderStateSet(kRenderStateZTestEnable, reinterpret_cast<void*>(0));
    ScreenQuadSetUV(0.0f, 0.0f, 1.0f, 1.0f);
    RwRenderStateSet(kRenderStateTextureRaster, pRaster);
    ScreenQuadSetColour(255, 255, 255, 255);
    ScreenQuadRender(fU - kIndicatorHalfSize, fV - kIndicatorHalfSize, fU + kIndicatorHalfSize,
                     fV + kIndicatorHalfSize);
    RwRenderStateSet(kRenderStateZTestEnable, reinterpret_cast<void*>(1));
}

bool BallCursorWanted(void)
{
    // A match always runs with a profile; without one the ball's cursor stays hidden.
    const S_UserProfile* psUser = UserGetCurrent();
    return psUser != NULL && (psUser->m_uOptions & kUserOptionBallCursor) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Slots

void CursorClearAll(void) { memset(g_aCursorSlots, 0, sizeof(g_aCursorSlots)); }

void CursorAssign(int iPlayerSlot, S_Pad* psPad, CursorCallback pfnHeading, CursorCallback pfnPosition,
                  CursorCallback pfnScale)
{
    if (iPlayerSlot < kAssignSlotMin || iPlayerSlot > kAssignSlotMax)
        return;
    S_CursorSlot* psSlot = SlotOf(psPad, kCursorKeylessSlot);
    psSlot->iPlayerSlot = iPlayerSlot;
    psSlot->pfnHeading = pfnHeading;
    psSlot->pfnPosition = pfnPosition;
    psSlot->pfnScale = pfnScale;
    psSlot->bActive = 1;
}

void CursorRelease(S_Pad* psPad)
{
    if (psPad == NULL)
        return;
    SlotOf(psPad, kCursorKeylessSlot - 1)->bActive = 0;
}

void CursorSetCpuSlotActive(int iActive) { g_aCursorSlots[kCursorKeylessSlot].bActive = iActive; }

S_DebugTexture* CursorGetSlot(int iSlot)
{
    if (iSlot < 0 || iSlot >= kCursorSlots)
        return NULL;
    return &g_aCursorSlots[iSlot].sOffscreenImage;
}

// ---------------------------------------------------------------------------------------
// Behaviours

void CursorHeadingForBowler(S_CursorSlot* psSlot) { psSlot->rHeading = theGame()->iZDir == 1 ? 90.0f : -90.0f; }

void CursorHeadingForBatsman(S_CursorSlot* psSlot) { psSlot->rHeading = theGame()->iZDir == 1 ? -90.0f : 90.0f; }

void CursorFollowActorHeading(S_CursorSlot* psSlot)
{
    if (!IsScenePlayer(psSlot->iPlayerSlot))
        return;
    const float fPlayer = engineGetPlayerHeading(theGameEngine(), psSlot->iPlayerSlot);
    psSlot->rHeading += kFollowHeadingRate * AngleWrapDegrees(fPlayer - psSlot->rHeading);
}

void CursorSpin(S_CursorSlot* psSlot) { psSlot->rHeading = AngleWrapDegrees(psSlot->rHeading + kSpinDegreesPerFrame); }

void CursorAtBall(S_CursorSlot* psSlot)
{
    const S_GameEngine* psEngine = theGameEngine();
    if (psEngine != NULL)
        psSlot->vPosition = psEngine->Ball.vPos;
}

void CursorDefaultScale(S_CursorSlot* psSlot) { psSlot->vScale = kUnitScale; }

// ---------------------------------------------------------------------------------------
// Placing and drawing

void CursorPlaceMarkers(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    for (int i = 0; i < kCursorSlots; ++i) {
        RpClump* pMarker = engineGetCursorMarker(psEngine, i);
        if (pMarker == NULL)
            continue;
        S_CursorSlot* psSlot = &g_aCursorSlots[i];
        if (!psSlot->bActive) {
            psSlot->rHeading = 0.0f;
            psSlot->vPosition = kHiddenPosition;
            psSlot->vScale = kUnitScale;
        } else {
            if (psSlot->pfnPosition != NULL)
                psSlot->pfnPosition(psSlot);
            else
                DefaultPosition(psEngine, psSlot);
            if (psSlot->pfnHeading != NULL)
                psSlot->pfnHeading(psSlot);
            else
                DefaultHeading(psEngine, psSlot);
            if (psSlot->pfnScale != NULL)
                psSlot->pfnScale(psSlot);
            else
                psSlot->vScale = kUnitScale;
        }
        PlaceMarker(pMarker, psSlot);
    }
}

void CursorRender(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    RwCamera* pCamera = psEngine->MainCamera;
    RwRaster* pRaster = pCamera != NULL ? RwCameraGetRaster(pCamera) : NULL;
    const int iWidth = pRaster != NULL ? RwRasterGetWidth(pRaster) : 0;
    const int iHeight = pRaster != NULL ? RwRasterGetHeight(pRaster) : 0;

    for (int i = 0; i < kCursorSlots; ++i) {
        const S_CursorSlot* psSlot = &g_aCursorSlots[i];
        if (i == kCursorKeylessSlot && !BallCursorWanted())
            continue;
        if (!psSlot->bActive || BallGetPhase() == BP_FINISHED || GameStateGet() != GS_PLAY_GAME)
            continue;
        RpClump* pMarker = engineGetCursorMarker(psEngine, i);
        if (pMarker != NULL)
            RpClumpRender(pMarker);

        // Without a frame buffer there is no screen to find an edge of.
        if (iWidth <= 0 || iHeight <= 0)
            continue;
        int iX = 0;
        int iY = 0;
        if (!engineProjectToScreen(pCamera, &psSlot->vPosition, &iX, &iY))
            iY = iHeight + 1;
        if (iX >= 0 && iX <= iWidth && iY >= 0 && iY <= iHeight)
            continue;
        PullOntoEdgeFrame(&iX, &iY, iWidth, iHeight);
        DrawIndicator(psSlot, iX, iY, iWidth, iHeight);
    }
}
