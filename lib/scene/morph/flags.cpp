// The stadium's animated flags: one waving model drawn at every flag position, all flags
// sharing the one morphing atomic.
#include <cmath>
#include <cstring>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/scene/load/load.h"
#include "lib/scene/morph/morph.h"
#include "lib/scene/paths/paths.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

constexpr float kFlagRaise = 0.03f;
constexpr int kFlagChannel = 0;

// The corner a flag stands on: the lowest, ties falling through to the last corner.
RwV3d FlagCorner(const RwV3d& a, const RwV3d& b, const RwV3d& c)
{
    if (a.y < b.y && a.y < c.y)
        return a;
    if (a.y > b.y && b.y < c.y)
        return b;
    return c;
}

// The flag positions of a model: one per triangle of its first atomic, in world placement.
// The buffer is sized to the model, however many triangles it has.
int GatherFlagPositions(RpClump* pModel, RwV3d** ppvPositions)
{
    *ppvPositions = NULL;
    RpAtomic* pAtomic = engineGetFirstAtomic(pModel);
    RpGeometry* pGeometry = pAtomic != NULL ? RpAtomicGetGeometry(pAtomic) : NULL;
    if (pGeometry == NULL || RpGeometryGetNumMorphTargets(pGeometry) < 1)
        return 0;
    const int iVertices = RpGeometryGetNumVertices(pGeometry);
    const int iTriangles = RpGeometryGetNumTriangles(pGeometry);
    const RwV3d* pvSource = RpMorphTargetGetVertices(RpGeometryGetMorphTarget(pGeometry, 0));
    const RpTriangle* psTriangles = RpGeometryGetTriangles(pGeometry);
    if (iVertices <= 0 || iTriangles <= 0 || pvSource == NULL || psTriangles == NULL)
        return 0;

    RwMatrix mPlacement;
    RwMatrixSetIdentity(&mPlacement);
    RwFrame* pAtomicFrame = RpAtomicGetFrame(pAtomic);
    RwFrame* pClumpFrame = RpClumpGetFrame(pModel);
    // An atomic hung on the clump's own frame is placed by that frame once, not twice.
    if (pAtomicFrame != NULL && pClumpFrame != NULL && pAtomicFrame != pClumpFrame)
        RwMatrixMultiply(&mPlacement, RwFrameGetMatrix(pAtomicFrame), RwFrameGetMatrix(pClumpFrame));
    else if (pAtomicFrame != NULL)
        RwMatrixCopy(&mPlacement, RwFrameGetMatrix(pAtomicFrame));

    RwV3d* pvPlaced = static_cast<RwV3d*>(RwMalloc(sizeof(RwV3d) * (size_t)iVertices));
    RwV3d* pvFlags = static_cast<RwV3d*>(RwMalloc(sizeof(RwV3d) * (size_t)iTriangles));
    if (pvPlaced == NULL || pvFlags == NULL) {
        LogPrintf("Error : (engineCreateAnimatedStadiumFlags) : out of memory for %d flags\n", iTriangles);
        RwFree(pvPlaced);
        RwFree(pvFlags);
        return 0;
    }
    RwV3dTransformPoints(pvPlaced, pvSource, iVertices, &mPlacement);
    int iCount = 0;
    for (int t = 0; t < iTriangles; ++t) {
        const RwUInt16* puIndex = psTriangles[t].auVertIndex;
        if (puIndex[0] >= iVertices || puIndex[1] >= iVertices || puIndex[2] >= iVertices)
            continue;  // a corner outside the vertices marks no place
        RwV3d vFlag = FlagCorner(pvPlaced[puIndex[0]], pvPlaced[puIndex[1]], pvPlaced[puIndex[2]]);
        vFlag.y += kFlagRaise;
        pvFlags[iCount++] = vFlag;
    }
    RwFree(pvPlaced);
    if (iCount == 0) {
        RwFree(pvFlags);
        return 0;
    }
    *ppvPositions = pvFlags;
    return iCount;
}

}  // namespace

float StadiumFlagHeading(const S_GameEngine* psEngine)
{
    // The wind's direction on the ground plane; both reals stay zero after a ball reset,
    // which leaves the flags at heading 0.
    const float fA = psEngine->Ball.vBumpDir.x;
    const float fB = psEngine->Ball.vBumpDir.z;
    return AngleWrapDegrees(std::atan2(fB, -fA) * 57.295784f - 180.0f);
}

int engineCreateAnimatedStadiumFlags(S_GameEngine* psEngine, const char* pszPath)
{
    if (psEngine == NULL)
        return 0;
    S_StadiumFlags* psFlags = &psEngine->StadiumFlags;
    if (psFlags->iCount > 0 || psFlags->pClump != NULL)
        engineDestroyAnimatedStadiumFlags(psEngine);
    RpClump* pModel = engineLoadClump(pszPath);
    if (pModel == NULL)
        return 0;
    RwV3d* pvPositions = NULL;
    const int iCount = GatherFlagPositions(pModel, &pvPositions);
    psFlags->iCount = iCount;
    psFlags->pvPositions = pvPositions;
    RwMatrixSetIdentity(&psFlags->mFlag);
    RpClumpDestroy(pModel);
    DebugTrace("engineCreateAnimatedStadiumFlags: Found %d flags", iCount);
    if (iCount <= 0)
        return iCount;

    RwTexDictionarySetCurrent(psEngine->pStadiumDictionary);
    char* pszFlag = GetDataPath("MorphedFlags\\flag_static.dff");
    DebugTrace("Loading %s...", pszFlag);
    RpClump* pFlagClump = pszFlag != NULL ? engineLoadClump(pszFlag) : NULL;
    RpAtomic* pFlag = engineGetFirstAtomic(pFlagClump);
    if (pFlag == NULL) {
        LogPrintf("Error : (engineCreateAnimatedStadiumFlags) : no flag model ( %s )\n", pszFlag != NULL ? pszFlag : "");
        if (pFlagClump != NULL)
            RpClumpDestroy(pFlagClump);
        RwFree(pszFlag);
        return 0;
    }
    DebugTrace("%s Loaded.", pszFlag);
    RwFree(pszFlag);
    RpClumpRemoveAtomic(pFlagClump, pFlag);
    psEngine->FlagChannels[kFlagChannel].pAtomic = pFlag;
    psFlags->pClump = pFlagClump;
    engineStartFlagMorph(psEngine, kFlagChannel, kFlagMorphFirst);
    return iCount;
}

int engineDestroyAnimatedStadiumFlags(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return 0;
    S_StadiumFlags* psFlags = &psEngine->StadiumFlags;
    S_FlagMorphChannel* psChannel = &psEngine->FlagChannels[kFlagChannel];
    // The atomic goes before its clump: it still hangs on a frame of the clump's hierarchy.
    if (psChannel->pAtomic != NULL) {
        RpAtomicDestroy(psChannel->pAtomic);
        psChannel->pAtomic = NULL;
        psChannel->iState = 0;
    }
    if (psFlags->pClump != NULL) {
        RpClumpDestroy(psFlags->pClump);
        psFlags->pClump = NULL;
    }
    if (psFlags->iCount > 0 || psFlags->pvPositions != NULL)
        RwFree(psFlags->pvPositions);
    psFlags->pvPositions = NULL;
    psFlags->iCount = 0;
    return 0;
}

int engineRenderAnimatedFlags(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return 0;
    S_StadiumFlags* psFlags = &psEngine->StadiumFlags;
    RpAtomic* pFlag = psEngine->FlagChannels[kFlagChannel].pAtomic;
    if (psFlags->iCount <= 0 || pFlag == NULL)
        return psFlags->iCount > 0 ? psFlags->iCount : 0;
    engineUpdateFlagMorph(psEngine, kFlagChannel, psEngine->FrameTime);
    const float fHeading = StadiumFlagHeading(psEngine);
    RwFrame* pFrame = RpAtomicGetFrame(pFlag);
    const RwV3d vScale = {kStadiumFlagScale, kStadiumFlagScale, kStadiumFlagScale};
    const RwV3d vUp = {0.0f, 1.0f, 0.0f};
    for (int i = 0; i < psFlags->iCount; ++i) {
        // Each flag starts again from the identity: the matrix is not left to accumulate.
        RwMatrix mFlag = psFlags->mFlag;
        mFlag.pos = psFlags->pvPositions[i];
        RwMatrixScale(&mFlag, &vScale, rwCOMBINEPRECONCAT);
        RwMatrixRotate(&mFlag, &vUp, fHeading, rwCOMBINEPRECONCAT);
        if (pFrame != NULL) {
            RwMatrixCopy(RwFrameGetMatrix(pFrame), &mFlag);
            RwFrameUpdateObjects(pFrame);
        }
        // Flags stand all round the ground; those behind the camera are not drawn.
        if (engineAtomicInView(pFlag))
            RpAtomicRender(pFlag);
    }
    return psFlags->iCount;
}
