// The markers drawn on the ground: the bowling target and the five player cursors with their
// off-screen indicator images.
#include <cstdio>

#include "engine/world/world.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/scene/paths/paths.h"
#include "lib/system/app/app.h"
#include "lib/system/game/game.h"

namespace {

// Loads, draws and frees the ground markers, whose models live in the engine record while the
// indicator images live in the slots CursorGetSlot returns. Each load destroys what its slot held
// before, so loading again does not leak. The bowling marker is rescaled and placed from scratch
// at every draw, while the player cursor models are only handed out through engineGetCursorMarker.
constexpr float kEngineUnitsPerMetre = 0.111f;

// Takes the slot's address so that it can be set to NULL, which makes repeated unloads harmless.
void DestroyModel(RpClump** ppModel)
{
    if (*ppModel != NULL)
        RpClumpDestroy(*ppModel);
    *ppModel = NULL;
}

// The model's radius in its own units: its first atomic's bounding sphere.
float ModelRadius(RpClump* pModel)
{
    RpAtomic* pAtomic = engineGetFirstAtomic(pModel);
    const RpGeometry* pGeometry = pAtomic != NULL ? RpAtomicGetGeometry(pAtomic) : NULL;
    // A radius of 0 tells engineRenderBowlingCursor to draw nothing, which also avoids dividing by
    // it.
    if (pGeometry == NULL || RpGeometryGetNumMorphTargets(pGeometry) < 1)
        return 0.0f;
    return RpMorphTargetGetBoundingSphere(RpGeometryGetMorphTarget(pGeometry, 0))->radius;
}

}  // namespace

int LoadBowlingCursor(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return 0;
    DestroyModel(&psEngine->BowlingCursor);
    char* pszPath = GetDataPath(SCENE_MARKER_FILE);
    psEngine->BowlingCursor = pszPath != NULL ? engineLoadClump(pszPath) : NULL;
    if (pszPath != NULL)
        RwFree(pszPath);
    if (psEngine->BowlingCursor == NULL)
        return 0;
    BowlingMarkerHide();
    return 1;
}

void UnloadBowlingCursor(S_GameEngine* psEngine)
{
    if (psEngine != NULL)
        DestroyModel(&psEngine->BowlingCursor);
}

void engineRenderBowlingCursor(S_GameEngine* psEngine, const RwV3d* pvPos, float fSize)
{
    RpClump* pModel = psEngine != NULL ? psEngine->BowlingCursor : NULL;
    RwFrame* pFrame = pModel != NULL ? RpClumpGetFrame(pModel) : NULL;
    const float fRadius = pModel != NULL ? ModelRadius(pModel) : 0.0f;
    // Written as negated comparisons so that a NaN size or radius is turned away too.
    if (pFrame == NULL || pvPos == NULL || !(fSize > 0.0f) || !(fRadius > 0.0f))
        return;
    // The model drawn as wide as the size asks: its radius becomes the size.
    const float fScale = fSize * kEngineUnitsPerMetre / fRadius;
    // With size 2 and a model radius of 0.5 the factor is 2 * 0.111 / 0.5 = 0.444.
    const RwV3d vScale = {fScale, fScale, fScale};
    // Replacing the matrix discards the last draw's scale and position, which would otherwise
    // build up. The translation has to follow the scale, or the position would be scaled as well.
    RwFrameScale(pFrame, &vScale, rwCOMBINEREPLACE);
    RwFrameTranslate(pFrame, pvPos, rwCOMBINEPOSTCONCAT);
    RwFrameUpdateObjects(pFrame);
    RpClumpRender(pModel);
}

int LoadPlayerCursor(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return 0;
    char szFile[32];
    for (int n = 1; n <= kPlayerCursorModels; ++n) {
        std::snprintf(szFile, sizeof(szFile), "marker%d.dff", n);
        char* pszPath = GetMiscModelPath(szFile);
        // File numbers start at 1 and slots at 0, so marker3.dff goes to slot 2.
        DestroyModel(&psEngine->apCursorModels[n - 1]);
        psEngine->apCursorModels[n - 1] = pszPath != NULL ? engineLoadClump(pszPath) : NULL;
        if (pszPath != NULL)
            RwFree(pszPath);
        // Stops at the first missing model: the ones already loaded stay in their slots and the
        // images are not touched. UnloadPlayerCursors copes with such a half-filled set.
        if (psEngine->apCursorModels[n - 1] == NULL)
            return 0;
    }
    for (int n = 1; n <= kPlayerCursorModels; ++n) {
        std::snprintf(szFile, sizeof(szFile), "offscrn%dc.png", n);
        char* pszPath = GetMiscModelPath(szFile);
        S_DebugTexture* psImage = CursorGetSlot(n - 1);
        // The old image goes even when no path is found, leaving the slot empty. An image that
        // fails to load does not change the result of 1.
        DebugTextureDestroy(psImage);
        if (pszPath != NULL) {
            DebugTextureLoadPng(psImage, pszPath);
            RwFree(pszPath);
        }
    }
    return 1;
}

void UnloadPlayerCursors(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    for (int i = 0; i < kPlayerCursorModels; ++i) {
        DestroyModel(&psEngine->apCursorModels[i]);
        DebugTextureDestroy(CursorGetSlot(i));
    }
}

RpClump* engineGetCursorMarker(S_GameEngine* psEngine, int iSlot)
{
    // A valid slot can still give NULL when its model is not loaded. The clump stays owned by the
    // engine record.
    if (psEngine == NULL || iSlot < 0 || iSlot >= kPlayerCursorModels)
        return NULL;
    return psEngine->apCursorModels[iSlot];
}
