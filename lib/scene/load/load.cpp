// Model loads, unloads and frame utilities of the match scene.
#include "lib/scene/load/load.h"

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// Loads models for the match scene, turns them about x, and later releases models, dictionaries,
// textures and the world, with helpers for view culling, prelight colours, object frames and
// camera zoom. The loaders get a clump from engineLoadClump and orient it through TurnAboutX. The
// unloaders rely on UtilDestroyModel and UtilDestroyDictionary, which take the pointer's address
// and clear it, so a second unload finds NULL. Where an unloader frees both, the model or world
// goes before the dictionary whose textures it may use.
const RwV3d kXAxis = {1.0f, 0.0f, 0.0f};
const RwV3d kNoOffset = {0.0f, 0.0f, 0.0f};
// How much an atomic's bounding sphere is grown for the frustum test: a part in a hundred,
// and a thousandth of a unit (about a centimetre).
constexpr float kViewSphereGrowth = 1.01f;
constexpr float kViewSphereMargin = 0.001f;

// Turns the model's frame about x, replacing its transform, then applies the zero offset
// the loaders always add after it.
void TurnAboutX(RpClump* pModel, float fDegrees)
{
    RwFrame* pFrame = RpClumpGetFrame(pModel);
    if (pFrame == NULL)
        return;
    // Replacing makes the angle absolute: turning a model by -90 twice leaves it at -90.
    RwFrameRotate(pFrame, &kXAxis, fDegrees, rwCOMBINEREPLACE);
    RwFrameTranslate(pFrame, &kNoOffset, rwCOMBINEPOSTCONCAT);
}

RpAtomic* TakeFirstAtomic(RpAtomic* pAtomic, void* pData)
{
    *static_cast<RpAtomic**>(pData) = pAtomic;
    // NULL ends the walk over the atomics, so only the first one is stored.
    return NULL;
}

// The object must begin with an RwObject header, as clumps, atomics, lights and cameras do. The
// result is NULL when no frame is attached.
RwFrame* ObjectFrame(void* pObject)
{
    return static_cast<RwFrame*>(static_cast<RwObject*>(pObject)->pParent);
}

}  // namespace

// A world that still listed a destroyed clump would walk freed memory at its next render.
void UtilDestroyModel(RpClump** ppModel)
{
    // The pointer may be NULL, but the address passed in may not.
    if (*ppModel == NULL)
        return;
    if (RpWorld* pWorld = RpClumpGetWorld(*ppModel))
        RpWorldRemoveClump(pWorld, *ppModel);
    RpClumpDestroy(*ppModel);
    *ppModel = NULL;
}

void UtilDestroyDictionary(RwTexDictionary** ppDictionary)
{
    if (*ppDictionary == NULL)
        return;
    RwTexDictionaryDestroy(*ppDictionary);
    *ppDictionary = NULL;
}

RpAtomic* engineGetFirstAtomic(RpClump* pClump)
{
    // Stays NULL for a NULL clump and for one without atomics.
    RpAtomic* pFirst = NULL;
    if (pClump != NULL)
        RpClumpForAllAtomics(pClump, TakeFirstAtomic, &pFirst);
    return pFirst;
}

int engineAtomicInView(RpAtomic* pAtomic)
{
    const RwCamera* pCamera = RwEngineInstance != NULL ? RwEngineInstance->pCurCamera : NULL;
    // When nothing can be tested the answer is "in view", so the model is drawn rather than lost.
    if (pAtomic == NULL || pCamera == NULL)
        return 1;
    // The sphere is grown a little, so that no rounding between the frustum's planes and the
    // device's clipping leaves out a sliver of the model that would have been drawn.
    RwSphere sSphere = *RpAtomicGetWorldBoundingSphere(pAtomic);
    // Written as a negated test so that a NaN radius is caught along with a negative one; both
    // count as in view.
    if (!(sSphere.radius >= 0.0f))
        return 1;
    // Works on a copy, so the atomic's own sphere does not grow. A radius of 10 becomes 10.101,
    // and a radius of 0 still gets 0.001.
    sSphere.radius = sSphere.radius * kViewSphereGrowth + kViewSphereMargin;
    // Only a sphere wholly outside gives 0; one that touches a plane counts as in view.
    return RwCameraFrustumTestSphere(pCamera, &sSphere) != 0;
}

// Returns the clump, or NULL if an atomic that was in view failed to render. Being culled or
// hidden is no failure.
RpClump* engineRenderClumpInView(RpClump* pClump)
{
    if (pClump == NULL)
        return NULL;
    RpClump* pResult = pClump;
    RpClumpForAllAtomics(
        pClump,
        [](RpAtomic* pAtomic, void* pData) -> RpAtomic* {
            if ((RpAtomicGetFlags(pAtomic) & rpATOMICRENDER) == 0)
                return pAtomic;
            // Called for its effect: it brings the frame's world matrix up to date before the view
            // test and the render use it.
            RwFrameGetLTM(RpAtomicGetFrame(pAtomic));
            if (engineAtomicInView(pAtomic) && RpAtomicRender(pAtomic) == NULL)
                *static_cast<RpClump**>(pData) = NULL;
            // Returned even after a failed render, so the remaining atomics are still drawn.
            return pAtomic;
        },
        &pResult);
    return pResult;
}

int UtilLoadSimpleStruct(RpWorld* pWorld, S_Simple* psSimple, const char* pszPath, int bUnlit, float fAngle,
                         int bAddToWorld)
{
    // A NULL world is an error only when the model is to be added to it.
    if (pWorld == NULL && bAddToWorld) {
        LogPrintf("Error : (UtilLoadSimpleStruct) : Invalid World Pointer Passed ( %p )\n", (void*)pWorld);
        return 0;
    }
    if (psSimple == NULL) {
        LogPrintf("Error : (UtilLoadSimpleStruct) : Invalid S_Simple Pointer Passed ( %p )\n", (void*)psSimple);
        return 0;
    }
    if (pszPath == NULL) {
        LogPrintf("Error : (UtilLoadSimpleStruct) : Invalid File Name Passed ( %s )\n", "(null)");
        return 0;
    }
    // Overwrites the pointer without freeing an earlier model, so a filled struct has to be
    // unloaded first.
    psSimple->pModel = engineLoadClump(pszPath);
    if (psSimple->pModel == NULL) {
        LogPrintf("Error : (UtilLoadSimpleStruct) : Failed to load ( %s )\n", pszPath);
        return 0;
    }
    TurnAboutX(psSimple->pModel, fAngle);
    if (bAddToWorld)
        RpWorldAddClump(pWorld, psSimple->pModel);
    // Turns lighting off for the first atomic's geometry only, which also affects other atomics
    // sharing that geometry. A model without atomics still counts as loaded.
    if (bUnlit) {
        RpAtomic* pAtomic = engineGetFirstAtomic(psSimple->pModel);
        RpGeometry* pGeometry = pAtomic != NULL ? RpAtomicGetGeometry(pAtomic) : NULL;
        if (pGeometry != NULL)
            pGeometry->uFlags &= ~static_cast<RwUInt32>(rpGEOMETRYLIGHT);
    }
    return 1;
}

void UtilUnloadSimpleStruct(RpWorld* pWorld, S_Simple* psSimple, int bRemoveFromWorld)
{
    if (psSimple == NULL)
        return;
    if (psSimple->pModel != NULL) {
        // Removes the clump only from the world it is really in; if it belongs to another one,
        // UtilDestroyModel takes it out of that.
        if (bRemoveFromWorld && pWorld != NULL && RpClumpGetWorld(psSimple->pModel) == pWorld)
            RpWorldRemoveClump(pWorld, psSimple->pModel);
        UtilDestroyModel(&psSimple->pModel);
    }
    UtilDestroyDictionary(&psSimple->pDictionary);
}

void engineTurnModelUpright(RpClump* pModel)
{
    // Turning by -90 about x carries the model's z axis (0, 0, 1) onto y (0, 1, 0).
    if (pModel != NULL)
        TurnAboutX(pModel, -90.0f);
}

void engineSetClumpPrelight(RpClump* pModel, RwRGBA sColour)
{
    RpAtomic* pAtomic = engineGetFirstAtomic(pModel);
    RpGeometry* pGeometry = pAtomic != NULL ? RpAtomicGetGeometry(pAtomic) : NULL;
    // Geometry made without prelight colours has no array to fill and is left alone.
    if (pGeometry == NULL || RpGeometryGetPreLightColors(pGeometry) == NULL)
        return;
    // The lock marks the prelight colours as changed, so the unlock makes the renderer rebuild its
    // copy; without it the old colours could stay on screen.
    RpGeometryLock(pGeometry, rpGEOMETRYLOCKPRELIGHT);
    RwRGBA* psColours = RpGeometryGetPreLightColors(pGeometry);
    for (RwInt32 i = 0; i < RpGeometryGetNumVertices(pGeometry); ++i)
        psColours[i] = sColour;
    RpGeometryUnlock(pGeometry);
}

int engineLoadPitchModel(S_GameEngine* psEngine, const char* pszPath)
{
    // The engine record must exist here, unlike in the unloaders, which accept NULL. The model is
    // not added to a world.
    psEngine->PitchModel = engineLoadClump(pszPath);
    if (psEngine->PitchModel == NULL) {
        LogPrintf(" - Error unable to load model %s\n", pszPath != NULL ? pszPath : "");
        return 0;
    }
    engineTurnModelUpright(psEngine->PitchModel);
    return 1;
}

int engineLoadBallModel(S_GameEngine* psEngine, const char* pszPath)
{
    psEngine->BallModel = engineLoadClump(pszPath);
    // On failure the ball's matrix keeps its earlier contents.
    if (psEngine->BallModel == NULL)
        return 0;
    engineTurnModelUpright(psEngine->BallModel);
    RwMatrix* pm = &psEngine->BallMatrix;
    pm->right = RwV3d{1.0f, 0.0f, 0.0f};
    pm->up = RwV3d{0.0f, 1.0f, 0.0f};
    pm->at = RwV3d{0.0f, 0.0f, 1.0f};
    pm->pos = RwV3d{0.0f, 0.0f, 0.0f};
    // The flags must agree with the values above: the identity flag lets RenderWare skip the
    // matrix in multiplications, so code that writes the fields later has to update the flags too.
    pm->flags = rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY;
    return 1;
}

void UtilGetObjectPosition(void* pObject, RwV3d* pvOut)
{
    if (pObject == NULL || pvOut == NULL)
        return;
    // Reads the frame's own matrix, so the position is relative to a parent frame if there is one.
    // Without a frame the result is zero; with a NULL argument the output is untouched.
    RwFrame* pFrame = ObjectFrame(pObject);
    *pvOut = pFrame != NULL ? RwFrameGetMatrix(pFrame)->pos : kNoOffset;
}

void UtilGetObjectAt(void* pObject, RwV3d* pvOut)
{
    if (pObject == NULL || pvOut == NULL)
        return;
    // An object without a frame gives the zero vector, not a unit direction, so check before
    // normalising.
    RwFrame* pFrame = ObjectFrame(pObject);
    *pvOut = pFrame != NULL ? RwFrameGetMatrix(pFrame)->at : kNoOffset;
}

void UtilSetCameraZoom(RwCamera* pCamera, float fZoom)
{
    if (pCamera == NULL)
        return;
    // A larger zoom narrows the view, with height fixed at three quarters of width: zoom 480 gives
    // 0.5 by 0.375. Zero must not be passed, as it is the divisor.
    const RwV2d sWindow = {240.0f / fZoom, 0.75f * 240.0f / fZoom};
    RwCameraSetViewWindow(pCamera, &sWindow);
}

int engineUnLoadWorld(S_GameEngine* psEngine)
{
    // No world gives 0, whereas the other unloaders report 1 when there is nothing to free.
    if (psEngine == NULL || psEngine->World == NULL)
        return 0;
    // If the world cannot be destroyed, its pointer and the stadium dictionary are both kept.
    if (!RpWorldDestroy(psEngine->World))
        return 0;
    psEngine->World = NULL;
    UtilDestroyDictionary(&psEngine->pStadiumDictionary);
    return 1;
}

int engineUnLoadPitch(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return 1;
    UtilDestroyModel(&psEngine->PitchModel);
    // The grass goes before the pitch's dictionary: a grass read as a loose image joined that
    // dictionary holding only the reference kept here, so the dictionary would free it first.
    for (RwTexture*& pGrass : psEngine->apGrassTextures) {
        // The loop variable refers to the record's own entry, so the clearing below prevents a
        // second release.
        if (pGrass != NULL)
            RwTextureDestroy(pGrass);
        pGrass = NULL;
    }
    UtilDestroyDictionary(&psEngine->pPitchDictionary);
    return 1;
}

int engineUnLoadSky(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return 1;
    UtilDestroyModel(&psEngine->Sky.pModel);
    UtilDestroyDictionary(&psEngine->Sky.pDictionary);
    return 1;
}

int engineUnLoadBall(S_GameEngine* psEngine)
{
    // Only the model goes; the ball's matrix stays as it is.
    if (psEngine != NULL)
        UtilDestroyModel(&psEngine->BallModel);
    return 1;
}

int engineUnLoadPosts(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return 1;
    // All post models go before the first dictionary, so no dictionary is freed while a post still
    // stands.
    for (RpClump*& pModel : psEngine->apPostModels)
        UtilDestroyModel(&pModel);
    for (RwTexDictionary*& pDictionary : psEngine->apPostDictionaries)
        UtilDestroyDictionary(&pDictionary);
    return 1;
}

int engineUnLoadFlags(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return 1;
    // Slots from 1 up go first and slot 0 last; the dictionaries wait until every one of these
    // models is gone.
    for (int i = 1; i < kFlagMorphPairs; ++i)
        UtilDestroyModel(&psEngine->asFlagSlots[i].pModel);
    UtilDestroyModel(&psEngine->asFlagSlots[0].pModel);
    for (S_Simple& sSlot : psEngine->asFlagSlots)
        UtilDestroyDictionary(&sSlot.pDictionary);
    return 1;
}
