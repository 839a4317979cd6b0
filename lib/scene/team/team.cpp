// The player team: its dictionary, its players' slots and frames, their activity and the
// team's end.
#include "lib/scene/team/team.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/tool/anim/anim.h"
#include "engine/tool/quat/quat.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/scene/scene.h"
#include "lib/scene/shadow/shadow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// A player's skeleton copy holds the game's standard key frames (36 bytes where pointers
// are 32-bit).
constexpr RwInt32 kTeamKeyFrameBytes = static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame));
// The atomic of a model that is its mesh: the first one bigger than a few marker triangles.
constexpr RwInt32 kMeshTriangles = 10;
// Placeholder second-pass texture, looked up by this name in whichever dictionary is current.
constexpr const char* kDualPassTexture = "dual_dummy";
constexpr RwInt32 kDualSourceBlend = 5;       // source alpha
constexpr RwInt32 kDualDestinationBlend = 6;  // inverse source alpha
constexpr float kTeamLightGrey = 0.5f;
constexpr size_t kTeamPathBytes = 512;
// A new player stands a little apart from the one before, until he is placed.
constexpr float kNewPlayerSpacing = 0.1f;
// Slot s starts at z = 0.1 * s + 0.2, so slot 3 stands at 0.5.
constexpr float kNewPlayerStart = 0.2f;
constexpr float kNewPlayerRadius = 0.1f;
constexpr int kPartSlots = 3;  // element ids a slot record keeps
// At or below this distance the view angle is not computed, which keeps the division by the
// distance away from zero.
constexpr float kNearCamera = 0.01f;
constexpr float kLODDistanceScale = 256.0f;
constexpr float kDegreesPerRadian = 57.29578f;

// Searches depth first: the frame itself, then each child with everything below it, ending at the
// first hierarchy found. A NULL frame or a tree without one gives NULL.
RpHAnimHierarchy* FindSkeleton(RwFrame* pFrame)
{
    if (pFrame == NULL)
        return NULL;
    if (RpHAnimHierarchy* pSkeleton = RpHAnimFrameGetHierarchy(pFrame))
        return pSkeleton;
    RpHAnimHierarchy* pFound = NULL;
    RwFrameForAllChildren(
        pFrame,
        [](RwFrame* pChild, void* pData) -> RwFrame* {
            RpHAnimHierarchy** ppFound = static_cast<RpHAnimHierarchy**>(pData);
            *ppFound = FindSkeleton(pChild);
            return *ppFound != NULL ? NULL : pChild;
        },
        &pFound);
    return pFound;
}

// The model's mesh: its first atomic of more than a few triangles, else its last atomic.
RpAtomic* MeshAtomic(RpClump* pModel)
{
    struct S_Pick {
        RpAtomic* pMesh;
        RpAtomic* pLast;
    } sPick = {NULL, NULL};
    RpClumpForAllAtomics(
        pModel,
        [](RpAtomic* pAtomic, void* pData) -> RpAtomic* {
            S_Pick* ps = static_cast<S_Pick*>(pData);
            ps->pLast = pAtomic;
            RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
            // Strictly more: a geometry of 10 triangles is passed over, one of 11 is the mesh and
            // ends the walk.
            if (pGeometry != NULL && RpGeometryGetNumTriangles(pGeometry) > kMeshTriangles) {
                ps->pMesh = pAtomic;
                return NULL;
            }
            return pAtomic;
        },
        &sPick);
    return sPick.pMesh != NULL ? sPick.pMesh : sPick.pLast;
}

// Every material a second pass over the placeholder texture, so that a player's face can be
// given a second-pass replacement later.
void MakeDualPass(RpAtomic* pAtomic)
{
    // The effect set on the materials shows only on an atomic that has effects enabled.
    RpMatFXAtomicEnableEffects(pAtomic);
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    const RwInt32 iMaterials = pGeometry != NULL ? RpGeometryGetNumMaterials(pGeometry) : 0;
    for (RwInt32 i = 0; i < iMaterials; ++i) {
        RpMaterial* pMaterial = RpGeometryGetMaterial(pGeometry, i);
        // The placeholder has to be in the current dictionary while models are built;
        // engineCreateTeam makes the first kit dictionary current for that stretch.
        RwTexDictionary* pDictionary = RwTexDictionaryGetCurrent();
        RwTexture* pDual =
            pDictionary != NULL ? RwTexDictionaryFindNamedTexture(pDictionary, kDualPassTexture) : NULL;
        if (pMaterial == NULL || pDual == NULL) {
            DebugTrace("Unable to setup player dual pass texture!!!!!!");
            continue;
        }
        RpMatFXMaterialSetEffects(pMaterial, rpMATFXEFFECTDUAL);
        RpMatFXMaterialSetupDualTexture(pMaterial, pDual, kDualSourceBlend, kDualDestinationBlend);
    }
}

RpTeamPlayer* TeamPlayer(S_GameEngine* psEngine, int iSlot)
{
    // The low byte is the slot, so 0x0102 means slot 2; a negative number becomes a large index,
    // -1 giving 255.
    const int iIndex = iSlot & 0xff;
    if (psEngine == NULL || psEngine->TeamObject == NULL || iIndex >= kEnginePlayerSlots ||
        static_cast<RwUInt32>(iIndex) >= RpTeamGetNumberOfPlayers(psEngine->TeamObject))
        return NULL;
    return RpTeamGetPlayer(psEngine->TeamObject, iIndex);
}

// An element id the team's dictionary holds, for an element slot the team has.
bool ElementFits(RpTeam* pTeam, int iSlot, int iElement)
{
    RpTeamDictionary* pDictionary = RpTeamGetDictionary(pTeam);
    // The sign of iElement needs no test of its own: cast to unsigned, -1 is 4294967295 and fails
    // the comparison.
    return pDictionary != NULL && iSlot >= 0 && static_cast<RwUInt32>(iSlot) < RpTeamGetNumberOfElements(pTeam) &&
           static_cast<RwUInt32>(iElement) < RpTeamDictionaryGetNumberOfElements(pDictionary);
}

// Heading (degrees) of an animation's root in one frame: (1, 0, 0) turned by its rotation.
float RootHeading(S_GameEngine* psEngine, int iAnim, int iFrame, bool bMirrored)
{
    RtQuat q = {{0.0f, 0.0f, 0.0f}, 1.0f};
    engineGetAnimationBoneFrameQuat(psEngine, &q, iAnim, 0, iFrame);
    if (bMirrored)
        engineQuatMirror(&q);
    const RwV3d vAxis = {1.0f, 0.0f, 0.0f};
    RwV3d v;
    RtQuatTransformVectors(&v, &vAxis, 1, &q);
    // An unturned root gives atan2(0, -1), which is 180 degrees and not 0. The offset drops out
    // because engineQueueNextAnimationAligned uses the difference of two headings.
    return std::atan2(v.z, -v.x) * kDegreesPerRadian;
}

}  // namespace

RpTeam* engineCreateTeam(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return NULL;
    // The current dictionary is global, so it is noted here and put back after the build.
    RwTexDictionary* pPrevious = RwTexDictionaryGetCurrent();
    if (psEngine->apKitDictionaries[0] != NULL && psEngine->apKitDictionaries[1] != NULL)
        RwTexDictionarySetCurrent(psEngine->apKitDictionaries[0]);
    psEngine->TeamObject = engineBuildCricketTeam(psEngine);
    for (int iColour = 0; iColour < 2; ++iColour) {
        float* pf = &psEngine->TeamLightColours[4 * iColour];
        pf[0] = pf[1] = pf[2] = kTeamLightGrey;
        pf[3] = 1.0f;
    }
    // Nothing else sets a bat's size yet: a bat is drawn as its model is.
    psEngine->afBatScales[0] = psEngine->afBatScales[1] = 1.0f;
    // Zero lets engineSetPlayerParts work; engineDestroyTeam sets -1 to shut it off again.
    psEngine->iTeamPartWord = 0;
    RwTexDictionarySetCurrent(pPrevious);
    return psEngine->TeamObject;
}

// Builds a dictionary from a table of model files. Rows name their own place, so a bad or
// unloadable one does not shift the others, but row order matters for the skeleton: the first
// model with a mesh and a skeleton supplies the copy given back in *ppSkeleton. NULL comes back
// for an unusable count, a missing table or when the dictionary cannot be made.
RpTeamDictionary* engineBuildTeamDictionary(S_GameEngine* psEngine, RpHAnimHierarchy** ppSkeleton, int iElements,
                                            int iLevels, const char* pszFolder, const S_TeamElementRow* pasTable)
{
    (void)psEngine;
    if (ppSkeleton != NULL)
        *ppSkeleton = NULL;
    if (iElements <= 0 || iLevels < 0 || pasTable == NULL)
        return NULL;
    RpTeamDictionary* pDictionary = RpTeamDictionaryCreate(static_cast<RwUInt32>(iElements));
    if (pDictionary == NULL) {
        LogPrintf("Error : (engineBuildTeamDictionary) : no dictionary of %d elements!\n", iElements);
        return NULL;
    }
    // iLevels is the highest level, not the number of them: 10 elements with iLevels 2 need 30
    // rows in the table.
    const int iRows = iElements * (iLevels + 1);
    for (int r = 0; r < iRows; ++r) {
        const S_TeamElementRow& sRow = pasTable[r];
        if (sRow.iElement < 0 || sRow.iElement >= iElements || sRow.iLevel < 0 ||
            sRow.iLevel >= rpTEAMELEMENTSLOTS) {
            LogPrintf("Error : (engineBuildTeamDictionary) : row %d names no place (%d, %d)!\n", r, sRow.iElement,
                      sRow.iLevel);
            continue;
        }
        RpClump* pModel = NULL;
        if (sRow.pszFile != NULL && sRow.pszFile[0] != '\0') {
            char szPath[kTeamPathBytes];
            const int iLength = snprintf(szPath, sizeof(szPath), "%s%s", pszFolder != NULL ? pszFolder : "",
                                         sRow.pszFile);
            // snprintf returns the length it wanted: a 500-character folder with a 20-character
            // file gives 520, and the cut path is not loaded.
            if (iLength > 0 && static_cast<size_t>(iLength) < sizeof(szPath))
                pModel = engineLoadClump(szPath);
        }
        RpAtomic* pMesh = pModel != NULL ? MeshAtomic(pModel) : NULL;
        if (pMesh == NULL) {
            // The place is set to empty but still gets its type. A row with no file name arrives
            // here too.
            RpTeamDictionarySetLODElement(pDictionary, NULL, sRow.iType, static_cast<RwUInt32>(sRow.iLevel),
                                          static_cast<RwUInt32>(sRow.iElement));
            if (pModel != NULL)
                RpClumpDestroy(pModel);
            continue;
        }
        // Copied now, as the model and its own skeleton are destroyed at the end of this pass.
        if (ppSkeleton != NULL && *ppSkeleton == NULL) {
            RpHAnimHierarchy* pSkeleton = FindSkeleton(RpClumpGetFrame(pModel));
            if (pSkeleton != NULL)
                *ppSkeleton = RpHAnimHierarchyCreateFromHierarchy(pSkeleton, pSkeleton->flags & ~rpHANIMSHARESPARENT,
                                                                  kTeamKeyFrameBytes);
        }
        MakeDualPass(pMesh);
        RpTeamDictionarySetLODElement(pDictionary, pMesh, sRow.iType, static_cast<RwUInt32>(sRow.iLevel),
                                      static_cast<RwUInt32>(sRow.iElement));
        RpClumpDestroy(pModel);
    }
    return pDictionary;
}

// Fills the record and the team player of one slot: elements, a skeleton copy of his own, three
// nested frames, a starting place and a first pose. Pieces are handed over step by step, so what a
// failure has to release depends on how far the work got.
RpTeamPlayer* engineCreateTeamPlayer(S_GameEngine* psEngine, int iGoid, int iCount, const int* piIds, RpTeam* pTeam,
                                     RpHAnimHierarchy* pSkeleton)
{
    const int s = iGoid & 0xff;
    if (psEngine == NULL || pTeam == NULL || s >= kEnginePlayerSlots ||
        static_cast<RwUInt32>(s) >= RpTeamGetNumberOfPlayers(pTeam)) {
        LogPrintf("Error : (engineCreateTeamPlayer) : no player slot %d!\n", s);
        return NULL;
    }
    S_EnginePlayer* psPlayer = &psEngine->EnginePlayers[s];
    // The record starts from zero, and the lines after it set what must not stay zero, such as the
    // -1 of iFaceMorphActive and the bone sizes of 1.
    memset(psPlayer, 0, sizeof(*psPlayer));
    psPlayer->iId = iGoid;
    psPlayer->pAC = NULL;
    psPlayer->pNextAC = NULL;
    psPlayer->iFaceMorphActive = -1;
    psPlayer->fFaceMorphTime = 0.0f;
    psPlayer->bKeepRootLength = 0;
    psPlayer->bLookAtBall = 1;
    for (float(&afPair)[2] : psPlayer->aBoneSizes)
        afPair[0] = afPair[1] = 1.0f;

    RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, s);
    for (int i = 0; i < iCount && piIds != NULL; ++i) {
        LogPrintf("%03d: part %d - id %d", iGoid, i, piIds[i]);
        if (piIds[i] >= 0) {
            if (ElementFits(pTeam, i, piIds[i]))
                RpTeamPlayerSetElement(pPlayer, static_cast<RwUInt32>(i), piIds[i]);
            else
                LogPrintf("Error : (engineCreateTeamPlayer) : no element %d for part %d!\n", piIds[i], i);
        }
        if (i < kPartSlots)
            psPlayer->aPartIds[i] = piIds[i];
    }

    RpHAnimHierarchy* pCopy =
        pSkeleton != NULL ? RpHAnimHierarchyCreateFromHierarchy(pSkeleton, pSkeleton->flags & ~rpHANIMSHARESPARENT,
                                                                kTeamKeyFrameBytes)
                          : NULL;
    // A pose kept for a skeleton that once had this address is not this one's.
    engineForgetPoseOf(pCopy);
    // Placement holds scale and scale holds bones, three deep; engineGetPlayerFrame climbs two
    // parents from the bones and relies on this.
    RwFrame* pPlacement = RwFrameCreate();
    RwFrame* pScale = RwFrameCreate();
    RwFrame* pBones = RwFrameCreate();
    if (pCopy == NULL || pPlacement == NULL || pScale == NULL || pBones == NULL) {
        LogPrintf("Error : (engineCreateTeamPlayer) : player %d has no skeleton!\n", s);
        if (pCopy != NULL)
            RpHAnimHierarchyDestroy(pCopy);
        for (RwFrame* p : {pPlacement, pScale, pBones})
            if (p != NULL)
                RwFrameDestroy(p);
        return NULL;
    }
    RwFrameAddChild(pPlacement, pScale);
    RwFrameAddChild(pScale, pBones);
    RpHAnimFrameSetHierarchy(pBones, pCopy);
    if (RpTeamPlayerSetHierarchyFrame(pPlayer, pBones) == NULL) {
        // Not taken: the frames (and the skeleton copy with them) are still ours.
        RwFrameDestroyHierarchy(pPlacement);
        return NULL;
    }

    const RwV3d vOne = {1.0f, 1.0f, 1.0f};
    RwFrameScale(pScale, &vOne, rwCOMBINEREPLACE);
    const RwV3d vUp = {0.0f, 1.0f, 0.0f};
    // This replaces the whole matrix, so it has to come before the translation. The POSTCONCAT
    // below then adds the start in the parent's axes.
    RwFrameRotate(pPlacement, &vUp, 0.0f, rwCOMBINEREPLACE);
    const RwV3d vStart = {0.0f, 0.0f, kNewPlayerSpacing * static_cast<float>(s) + kNewPlayerStart};
    RwFrameTranslate(pPlacement, &vStart, rwCOMBINEPOSTCONCAT);

    RwSphere* pSphere = RpTeamPlayerGetBoundingSphere(pPlayer);
    pSphere->center = {0.0f, 0.0f, 0.0f};
    pSphere->radius = kNewPlayerRadius;
    RpTeamPlayerSetActivity(pPlayer, TRUE);
    RpTeamPlayerSetShadowActivity(pPlayer, TRUE);
    RpTeamPlayerSetLODActivity(pPlayer, 1);

    // Animation 0 must be loaded before players are created: the first matrices are built from it,
    // and without it the answer is NULL.
    RtAnimAnimation* pBase = static_cast<RtAnimAnimation*>(psEngine->AnimationList[0]);
    if (pBase == NULL)
        return NULL;
    RtAnimInterpolatorSetCurrentAnim(pCopy->interpolator, pBase);
    RtAnimInterpolatorSetCurrentTime(pCopy->interpolator, 0.0f);
    // The bone matrices build on the frame's world matrix, so that is brought up to date first.
    RwFrameGetLTM(pBones);
    RpHAnimHierarchyUpdateMatrices(pCopy);
    if (RwMatrix* pMatrices = RpHAnimHierarchyGetMatrixArray(pCopy))
        psPlayer->mRoot = pMatrices[0];
    return pPlayer;
}

// Changes the elements a player wears; negative ids leave their part alone. With ids 4, -1, 7 that
// all fit, parts 0 and 2 change and part 1 stays. The answer is the player even when some ids were
// refused, and NULL when there is no player or iTeamPartWord is not 0.
RpTeamPlayer* engineSetPlayerParts(S_GameEngine* psEngine, int iSlot, int iCount, const int* piIds)
{
    if (psEngine == NULL || psEngine->iTeamPartWord != 0)
        return NULL;
    RpTeamPlayer* pPlayer = TeamPlayer(psEngine, iSlot);
    if (pPlayer == NULL)
        return NULL;
    RpTeam* pTeam = psEngine->TeamObject;
    S_EnginePlayer* psPlayer = &psEngine->EnginePlayers[iSlot & 0xff];
    RpTeamLock(pTeam, kTeamLockParts);
    for (int i = 0; i < iCount && piIds != NULL; ++i) {
        if (piIds[i] < 0)
            continue;
        if (!ElementFits(pTeam, i, piIds[i])) {
            LogPrintf("Error : (engineSetPlayerParts) : no element %d for part %d!\n", piIds[i], i);
            continue;
        }
        RpTeamPlayerSetElement(pPlayer, static_cast<RwUInt32>(i), piIds[i]);
        if (i < kPartSlots)
            psPlayer->aPartIds[i] = piIds[i];
    }
    RpTeamUnlock(pTeam);
    return pPlayer;
}

// Switches activity, shadow and level of detail together, so a player taken off leaves no shadow
// behind.
void engineSetPlayerActive(S_GameEngine* psEngine, int iSlot, int bOn)
{
    RpTeamPlayer* pPlayer = TeamPlayer(psEngine, iSlot);
    if (pPlayer == NULL)
        return;
    RpTeamLock(psEngine->TeamObject, kTeamLockActivity);
    RpTeamPlayerSetActivity(pPlayer, bOn ? TRUE : FALSE);
    RpTeamPlayerSetShadowActivity(pPlayer, bOn ? TRUE : FALSE);
    RpTeamPlayerSetLODActivity(pPlayer, bOn ? 1 : 0);
    RpTeamUnlock(psEngine->TeamObject);
}

int engineIsPlayerActive(S_GameEngine* psEngine, int iSlot)
{
    RpTeamPlayer* pPlayer = TeamPlayer(psEngine, iSlot);
    return pPlayer != NULL ? RpTeamPlayerGetActivity(pPlayer) : 0;
}

void engineStepTeamAnimations(S_GameEngine* psEngine, float fSeconds)
{
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
        RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(psEngine, iSlot);
        if (pSkeleton == NULL || pSkeleton->interpolator == NULL || pSkeleton->interpolator->pCurrentAnim == NULL)
            continue;
        RtAnimInterpolatorAddAnimTime(pSkeleton->interpolator, fSeconds);
        if (pSkeleton->frame != NULL)
            RwFrameGetLTM(pSkeleton->frame);
        // The matrices are built last, from the pose at the new time and the frame's current world
        // matrix.
        RpHAnimHierarchyUpdateMatrices(pSkeleton);
    }
}

int engineUpdateAllAnimationControls(S_GameEngine* psEngine, float fSeconds)
{
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot)
        if (TeamPlayer(psEngine, iSlot) != NULL)
            engineUpdateAnimationControlAC(psEngine, iSlot, fSeconds);
    return 1;
}

// Gives the outermost of the three frames built by engineCreateTeamPlayer, the one that carries
// the player's place. Scale and bones hang below it; NULL if a link is missing.
RwFrame* engineGetPlayerFrame(S_GameEngine* psEngine, int iSlot)
{
    RpTeamPlayer* pPlayer = TeamPlayer(psEngine, iSlot);
    RwFrame* pBones = pPlayer != NULL ? RpTeamPlayerGetHierarchyFrame(pPlayer) : NULL;
    RwFrame* pScale = pBones != NULL ? RwFrameGetParent(pBones) : NULL;
    return pScale != NULL ? RwFrameGetParent(pScale) : NULL;
}

// Gives a number that grows from 0 towards 1 as the player gets farther off or out of view,
// weighed against the camera's zoom. Straight ahead at distance 10 the cosine is 1 and b = 256 *
// 10 * 1 = 2560; a zoom of 2560 then gives 0.5.
float engineGetPlayerLODMeasure(S_GameEngine* psEngine, int iSlot)
{
    RwFrame* pCamera = psEngine != NULL && psEngine->MainCamera != NULL ? RwCameraGetFrame(psEngine->MainCamera)
                                                                         : NULL;
    if (pCamera == NULL)
        return 0.0f;
    const RwMatrix* pView = RwFrameGetLTM(pCamera);
    const RwV3d* pvPlayer = engineGetPlayerPosition(psEngine, iSlot);
    const RwV3d v = {pvPlayer->x - pView->pos.x, pvPlayer->y - pView->pos.y, pvPlayer->z - pView->pos.z};
    const float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    float c = 1.0f;
    if (d > kNearCamera) {
        // Compared with straight ahead at the same distance, a player at right angles has c = 0
        // and doubles b, and one directly behind has c = -1 and triples it.
        c = (v.x * pView->at.x + v.y * pView->at.y + v.z * pView->at.z) / d;
        // Squared only on the front side: squaring -1 would give 1 and make a player behind count
        // as one straight ahead.
        if (c >= 0.0f)
            c *= c;
    }
    const float b = kLODDistanceScale * d * (2.0f - c);
    const float z = engineCameraGetZoom(psEngine);
    // A camera without a zoom, right on the player, would divide nothing by nothing.
    return z + b > 0.0f ? b / (z + b) : 0.0f;
}

void engineSetPlayerPositionAndAngle(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading)
{
    if (pvPos == NULL)
        return;
    engineSetPlayerPosition(psEngine, iSlot, pvPos, fHeading);
    S_EnginePlayer* psPlayer = engineGetPlayer(psEngine, iSlot);
    // The current animation item has a start angle of its own, which is kept equal to the heading
    // just set.
    if (psPlayer != NULL && psPlayer->pAC != NULL && psPlayer->pAC->pCurrent != NULL)
        psPlayer->pAC->pCurrent->fStartAngle = fHeading;
}

// Queues an animation turned so that its first heading continues the last heading of the queue. If
// the last queued one ends at 120 degrees and the new one starts at 90, it is queued with an angle
// of 30. With nothing queued the angle is 0; without a pNextAC the call does nothing.
void engineQueueNextAnimationAligned(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags, float fBlend)
{
    S_EnginePlayer* psPlayer = engineGetPlayer(psEngine, iSlot);
    if (psPlayer == NULL || psPlayer->pNextAC == NULL)
        return;
    float fAngle = 0.0f;
    const S_AnimationControlItem* psLast = psPlayer->pNextAC->pLast;
    if (psLast != NULL) {
        const int iFrames = engineGetAnimationFrameCount(psEngine, psLast->iAnim);
        const float fEnd =
            RootHeading(psEngine, psLast->iAnim, iFrames > 0 ? iFrames - 1 : 0, (psLast->uFlags & ASS_MIRROR) != 0);
        const float fStart = RootHeading(psEngine, iAnim, 0, (iFlags & ASS_MIRROR) != 0);
        fAngle = AngleWrapDegrees(fEnd - fStart);
    }
    engineQueueAnimationBlend(psEngine, iSlot, iAnim, iFlags, fAngle, NULL, fBlend);
}

// Takes the team down in order of dependence: waiting poses, bat textures and bats, shadow frames,
// the dictionary, the team, then the kit dictionaries. Pointers are cleared on the way, so a
// second call finds no team, bats or kits to release and engineCreateTeam can follow.
void engineDestroyTeam(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    // No pose may wait to be built on a skeleton about to go.
    engineForgetPlayerPoses();
    RpTeam* pTeam = psEngine->TeamObject;
    if (pTeam != NULL) {
        ClearBatsmanBatTextures(psEngine);
        for (RpClump*& pBat : psEngine->apBatModels) {
            if (pBat != NULL)
                RpClumpDestroy(pBat);
            pBat = NULL;
        }
        engineDestroyTeamShadowFrames(psEngine);
        RpTeamLock(pTeam, kTeamLockDestroy);
        // Fetched through the team, so it goes before the team does, and the team's pointer is
        // cleared so that RpTeamDestroy does not meet a dictionary already gone.
        if (RpTeamDictionary* pDictionary = RpTeamGetDictionary(pTeam)) {
            RpTeamDictionaryDestroy(pDictionary);
            RpTeamSetDictionary(pTeam, NULL);
        }
        RpTeamDestroy(pTeam);
    }
    psEngine->TeamObject = NULL;
    psEngine->iTeamPartWord = -1;
    for (RwTexDictionary*& pKits : psEngine->apKitDictionaries) {
        if (pKits != NULL)
            RwTexDictionaryDestroy(pKits);
        pKits = NULL;
    }
}

// There are two bats, slots 0 and 1; other slots, like a missing engine, give NULL.
RpClump* engineGetBatModel(S_GameEngine* psEngine, int iSlot)
{
    return psEngine != NULL && iSlot >= 0 && iSlot < 2 ? psEngine->apBatModels[iSlot] : NULL;
}
