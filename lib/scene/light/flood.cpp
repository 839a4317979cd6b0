// The flood lights: the stadium's lamp texture swapped to its night version, and one flare
// placed and drawn over each lamp quad of the lamp-position model.
#include <cmath>
#include <cstring>

#include "lib/scene/light/light.h"
#include "lib/scene/morph/morph.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// Turns a model made of lamp quads into one matrix per quad and draws a single flare model once
// with each matrix. engineCreateFloodLights does the costly part once: it swaps the stadium's lamp
// texture, builds the matrices and discards the lamp model. The record it returns owns the
// matrices and the flare; rendering only reads that record, and engineDestroyFloodLights frees it.
constexpr float kFlareScale = 0.17f;
constexpr int kFlareFilterSetting = 5;
constexpr float kDegreesPerRadian = 57.29577951308232f;
// Engine render states and blend factors the flares set.
constexpr RwInt32 kRenderStateSrcBlend = 10;
constexpr RwInt32 kRenderStateDestBlend = 11;
constexpr intptr_t kBlendOne = 2;
constexpr intptr_t kBlendSrcAlpha = 5;
constexpr intptr_t kBlendInvSrcAlpha = 6;

RwV3d Sub(const RwV3d& a, const RwV3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The render state call takes a pointer-sized value, so the factors are cast and are not
// addresses.
void SetBlend(intptr_t iSrc, intptr_t iDest)
{
    RwRenderStateSet(kRenderStateDestBlend, reinterpret_cast<void*>(iDest));
    RwRenderStateSet(kRenderStateSrcBlend, reinterpret_cast<void*>(iSrc));
}

}  // namespace

// Looks only at the clump's first atomic and stops at the first material whose texture name equals
// pszDay exactly. Returns 1 only when a texture was swapped.
int engineSwapMaterialTexture(RpClump* pClump, RwTexDictionary* pDictionary, const char* pszDay,
                              const char* pszNight)
{
    RpAtomic* pAtomic = engineGetFirstAtomic(pClump);
    RpGeometry* pGeometry = pAtomic != NULL ? RpAtomicGetGeometry(pAtomic) : NULL;
    if (pGeometry == NULL || pDictionary == NULL || pszDay == NULL || pszNight == NULL)
        return 0;
    RwTexture* pNight = RwTexDictionaryFindNamedTexture(pDictionary, pszNight);
    const RwInt32 iMaterials = RpGeometryGetNumMaterials(pGeometry);
    for (RwInt32 i = 0; i < iMaterials; ++i) {
        RpMaterial* pMaterial = RpGeometryGetMaterial(pGeometry, i);
        RwTexture* pTexture = pMaterial != NULL ? RpMaterialGetTexture(pMaterial) : NULL;
        if (pTexture == NULL || std::strcmp(RwTextureGetName(pTexture), pszDay) != 0)
            continue;
        // Without the night version the lamps keep their day look.
        if (pNight == NULL)
            return 0;
        // The material takes its own reference to the texture, so nothing is released here.
        RpMaterialSetTexture(pMaterial, pNight);
        return 1;
    }
    return 0;
}

// The side the normal points to follows the corner order: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1),
// and swapping the last two turns it round. The edges are copies, so pvNormal may be one of the
// corners.
void engineTriangleNormal(RwV3d* pvNormal, const RwV3d* pvA, const RwV3d* pvB, const RwV3d* pvC)
{
    RwV3d vEdge1 = Sub(*pvB, *pvA);
    RwV3d vEdge2 = Sub(*pvC, *pvA);
    RwV3dNormalize(&vEdge1, &vEdge1);
    RwV3dNormalize(&vEdge2, &vEdge2);
    RwV3dCrossProduct(pvNormal, &vEdge1, &vEdge2);
    RwV3dNormalize(pvNormal, pvNormal);
}

// Turns the matrix so that its z axis lies along the triangle's normal, by a tilt about x and then
// a turn about y. A normal of (1,0,0) gives tilt 0 and turn 90 degrees; (0,1,0) gives tilt -90 and
// turn 0.
void engineMatrixFaceTriangle(RwMatrix* pMatrix, const RwV3d* pvA, const RwV3d* pvB, const RwV3d* pvC)
{
    static const RwV3d s_vXAxis = {1.0f, 0.0f, 0.0f};
    static const RwV3d s_vYAxis = {0.0f, 1.0f, 0.0f};
    RwV3d n;
    engineTriangleNormal(&n, pvA, pvB, pvC);
    const float fTilt = -std::atan2(n.y, std::sqrt(n.x * n.x + n.z * n.z)) * kDegreesPerRadian;
    const float fTurn = std::atan2(n.x, n.z) * kDegreesPerRadian;
    // Replacing drops whatever the matrix held, position included, so callers must set position
    // and scale afterwards.
    RwMatrixRotate(pMatrix, &s_vXAxis, fTilt, rwCOMBINEREPLACE);
    RwMatrixRotate(pMatrix, &s_vYAxis, fTurn, rwCOMBINEPOSTCONCAT);
}

// Returns the number of quads and hands the caller an array to release with RwFree. On failure the
// result is 0 and *ppMatrices, when given, is NULL.
int32_t engineBuildFloodLightMatrices(RpClump* pLampModel, RwMatrix** ppMatrices)
{
    if (ppMatrices == NULL)
        return 0;
    *ppMatrices = NULL;
    RpAtomic* pAtomic = engineGetFirstAtomic(pLampModel);
    RpGeometry* pGeometry = pAtomic != NULL ? RpAtomicGetGeometry(pAtomic) : NULL;
    RwFrame* pAtomicFrame = pAtomic != NULL ? RpAtomicGetFrame(pAtomic) : NULL;
    RwFrame* pClumpFrame = pLampModel != NULL ? RpClumpGetFrame(pLampModel) : NULL;
    if (pGeometry == NULL || pAtomicFrame == NULL || pClumpFrame == NULL)
        return 0;
    const RwInt32 iTriangles = RpGeometryGetNumTriangles(pGeometry);
    const RwInt32 iVertices = RpGeometryGetNumVertices(pGeometry);
    RpMorphTarget* pTarget = RpGeometryGetMorphTarget(pGeometry, 0);
    RwV3d* pvVertices = pTarget != NULL ? RpMorphTargetGetVertices(pTarget) : NULL;
    // Each lamp quad is two triangles, so an odd count cannot be paired up.
    if (iTriangles <= 0 || (iTriangles & 1) != 0 || pvVertices == NULL) {
        DebugTrace("Invalid Flood Lights Model!!!!!!");
        return 0;
    }
    const RpTriangle* psTriangles = RpGeometryGetTriangles(pGeometry);
    // All indices are checked before a vertex is moved or memory taken, so this exit has nothing
    // to undo.
    for (RwInt32 t = 0; t < iTriangles; ++t) {
        for (int k = 0; k < 3; ++k) {
            if (psTriangles[t].auVertIndex[k] >= iVertices) {
                LogPrintf("Error : (engineBuildFloodLightMatrices) : a lamp triangle names a missing vertex!\n");
                return 0;
            }
        }
    }

    // The atomic's placement within the clump, then the clump's; an atomic hung on the
    // clump's own frame is placed once, not twice.
    RwMatrix sPlacement = *RwFrameGetMatrix(pClumpFrame);
    if (pAtomicFrame != pClumpFrame)
        RwMatrixMultiply(&sPlacement, RwFrameGetMatrix(pAtomicFrame), RwFrameGetMatrix(pClumpFrame));
    // The vertices are overwritten in place. A second call on the same clump would apply the
    // placement again, so the model is good for one build only.
    RwV3dTransformPoints(pvVertices, pvVertices, iVertices, &sPlacement);

    // One placement per lamp quad, however many quads the model has.
    const int32_t iCount = iTriangles / 2;
    RwMatrix* pMatrices = static_cast<RwMatrix*>(RwMalloc(sizeof(RwMatrix) * (size_t)iCount));
    if (pMatrices == NULL)
        return 0;
    for (int32_t q = 0; q < iCount; ++q) {
        // Pairs triangles by position: 2q and 2q + 1 must belong to the same lamp.
        const RpTriangle& sFirst = psTriangles[2 * q];
        const RpTriangle& sSecond = psTriangles[2 * q + 1];
        const RwV3d& A = pvVertices[sFirst.auVertIndex[0]];
        const RwV3d& B = pvVertices[sFirst.auVertIndex[1]];
        const RwV3d& C = pvVertices[sFirst.auVertIndex[2]];
        const RwV3d& D = pvVertices[sSecond.auVertIndex[0]];
        const RwV3d& E = pvVertices[sSecond.auVertIndex[1]];
        const RwV3d& F = pvVertices[sSecond.auVertIndex[2]];
        // The two corners shared by both triangles count twice, which still gives the middle when
        // they lie opposite each other. For a square from (0,0) to (2,2) split along that
        // diagonal, each coordinate sums to 6 and the centre is (1,1).
        const RwV3d vCentre = {(A.x + B.x + C.x + D.x + E.x + F.x) * (1.0f / 6.0f),
                               (A.y + B.y + C.y + D.y + E.y + F.y) * (1.0f / 6.0f),
                               (A.z + B.z + C.z + D.z + E.z + F.z) * (1.0f / 6.0f)};
        RwMatrix* pMatrix = &pMatrices[q];
        RwMatrixSetIdentity(pMatrix);
        engineMatrixFaceTriangle(pMatrix, &A, &B, &C);
        pMatrix->pos = vCentre;
        const RwV3d vToCorner = Sub(vCentre, A);
        // The flare's size follows the lamp's: with that square the centre is 1.414 from corner A,
        // so the scale is about 0.24.
        const float fScale = kFlareScale * RwV3dLength(&vToCorner);
        const RwV3d vScale = {fScale, fScale, fScale};
        // Combined in front, the scale acts before rotation and position; applied after them it
        // would also move the lamp's centre.
        RwMatrixScale(pMatrix, &vScale, rwCOMBINEPRECONCAT);
    }
    *ppMatrices = pMatrices;
    return iCount;
}

// Returns NULL when either model fails to load, no matrices can be built or memory runs out,
// having released what was loaded. A failed texture swap does not stop the flares.
S_FloodLights* engineCreateFloodLights(S_GameEngine* psEngine, const char* pszLampModel, const char* pszFlareModel,
                                       RwTexDictionary* pFlareDictionary)
{
    if (psEngine == NULL)
        return NULL;
    RpClump* pStadium = engineGetStadiumClump(psEngine);
    if (pStadium != NULL && psEngine->pStadiumDictionary != NULL)
        engineSwapMaterialTexture(pStadium, psEngine->pStadiumDictionary, "m_lightD", "m_lightN");
    else
        DebugTrace("Can not set flood lights night texture!!!");
    // Set before the models load because their texture names are looked up in the current
    // dictionary.
    if (pFlareDictionary != NULL)
        RwTexDictionarySetCurrent(pFlareDictionary);

    RpClump* pLamps = pszLampModel != NULL ? engineLoadClump(pszLampModel) : NULL;
    if (pLamps == NULL)
        return NULL;
    RpClump* pFlare = pszFlareModel != NULL ? engineLoadClump(pszFlareModel) : NULL;
    if (pFlare == NULL) {
        RpClumpDestroy(pLamps);
        return NULL;
    }
    engineSetClumpTextureFilter(pFlare, kFlareFilterSetting);

    RwMatrix* pMatrices = NULL;
    const int32_t iCount = engineBuildFloodLightMatrices(pLamps, &pMatrices);
    // The matrices now hold all that is needed from the lamps.
    RpClumpDestroy(pLamps);
    S_FloodLights* psLights =
        iCount > 0 ? static_cast<S_FloodLights*>(RwMalloc(sizeof(S_FloodLights))) : NULL;
    if (psLights == NULL) {
        if (pMatrices != NULL)
            RwFree(pMatrices);
        RpClumpDestroy(pFlare);
        return NULL;
    }
    psLights->count = iCount;
    psLights->matrices = pMatrices;
    psLights->flare = pFlare;
    return psLights;
}

// Moves one atomic from lamp to lamp, so its frame is left at the last lamp's placement.
void engineRenderFloodLights(S_GameEngine* psEngine, S_FloodLights* psLights)
{
    RpAtomic* pAtomic = psLights != NULL ? engineGetFirstAtomic(psLights->flare) : NULL;
    RwFrame* pFrame = pAtomic != NULL ? RpAtomicGetFrame(pAtomic) : NULL;
    if (pFrame == NULL)
        return;
    // Adds the flare's colour, weighted by its alpha, to what is already drawn, so flares brighten
    // the picture.
    SetBlend(kBlendSrcAlpha, kBlendOne);
    for (int32_t i = 0; i < psLights->count; ++i) {
        *RwFrameGetMatrix(pFrame) = psLights->matrices[i];
        // The matrix was written directly, so the frame must be told of the change or the atomic
        // would be drawn with its old placement.
        RwFrameUpdateObjects(pFrame);
        RpAtomicRender(pAtomic);
    }
    // Sets ordinary alpha blending for what is drawn next, whatever the factors were before the
    // flares.
    SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
}

// The matrices and the flare go before the record that holds their pointers. The caller's own
// pointer is not cleared and must not be used again.
void engineDestroyFloodLights(S_GameEngine* psEngine, S_FloodLights* psLights)
{
    if (psLights == NULL)
        return;
    if (psLights->matrices != NULL)
        RwFree(psLights->matrices);
    if (psLights->flare != NULL)
        RpClumpDestroy(psLights->flare);
    RwFree(psLights);
}
