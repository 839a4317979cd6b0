// Vertex morph animations: every target's positions kept in memory and blended, two
// neighbouring targets at a time, into the first target of a live atomic.
#include <cstring>

#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/scene/morph/morph.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// The limit itself still counts as a stray: 10 triangles are ignored, 11 are accepted.
constexpr int kGarbageTriangles = 10;  // atomics this small are stray helpers, not the face
constexpr int kFaceElementSlot = 1;    // the head

// Each atomic is stored before its size is tested, so if none is large enough the last one visited
// remains as the pick. Missing geometry counts as 0 triangles.
RpAtomic* PickMorphAtomic(RpAtomic* pAtomic, void* pData)
{
    RpAtomic** ppPicked = static_cast<RpAtomic**>(pData);
    *ppPicked = pAtomic;
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    const int iTriangles = pGeometry != NULL ? RpGeometryGetNumTriangles(pGeometry) : 0;
    if (iTriangles > kGarbageTriangles)
        return NULL;  // found: stop the walk
    DebugTrace("GetPlayerMorphAtomic: Ignored garbage atomics[NUM TRIANGLES %d]", iTriangles);
    return pAtomic;
}

// The device copy of the vertices is stale once the positions change.
void ReleaseInstance(RpAtomic* pAtomic, RpGeometry* pGeometry)
{
    // The cached copy can hang from the geometry or from the atomic, so both are dropped. Clearing
    // the pointers keeps a freed entry from being used again and lets the next render build a
    // fresh one.
    if (pGeometry->pRepEntry != NULL) {
        RwResourcesFreeResEntry(pGeometry->pRepEntry);
        pGeometry->pRepEntry = NULL;
    }
    if (pAtomic->pRepEntry != NULL) {
        RwResourcesFreeResEntry(pAtomic->pRepEntry);
        pAtomic->pRepEntry = NULL;
    }
}

S_FlagMorphChannel* FlagChannel(S_GameEngine* psEngine, int iChannel)
{
    if (psEngine == NULL || iChannel < 0 || iChannel >= kFlagMorphChannels)
        return NULL;
    return &psEngine->FlagChannels[iChannel];
}

}  // namespace

S_MorphAnim* engineGetMorphAnim(S_GameEngine* psEngine, int iMorph)
{
    if (psEngine == NULL || iMorph < 0 || iMorph >= kMorphAnimCount)
        return NULL;
    // Morphs share the engine's animation list, starting at their own first slot. The entry may
    // still be null, which the callers test for.
    return static_cast<S_MorphAnim*>(psEngine->AnimationList[kMorphAnimFirstSlot + iMorph]);
}

RpAtomic* GetPlayerMorphAtomic(RpClump* pClump)
{
    RpAtomic* pPicked = NULL;
    if (pClump != NULL)
        RpClumpForAllAtomics(pClump, PickMorphAtomic, &pPicked);
    return pPicked;
}

// Copies every target out of the model and then destroys the model, so the result stands alone.
// The caller owns it and gives it back through engineFreeMorphAnim.
S_MorphAnim* engineLoadMorphAnim(const char* pszPath)
{
    RpClump* pClump = engineLoadClump(pszPath);
    if (pClump == NULL)
        return NULL;
    RpAtomic* pAtomic = GetPlayerMorphAtomic(pClump);
    RpGeometry* pGeometry = pAtomic != NULL ? RpAtomicGetGeometry(pAtomic) : NULL;
    // Blending needs a pair of neighbours; a single target would also give a duration of 0.
    if (pGeometry == NULL || RpGeometryGetNumMorphTargets(pGeometry) < 2) {
        RpClumpDestroy(pClump);
        return NULL;
    }
    const int iTargets = RpGeometryGetNumMorphTargets(pGeometry);
    const int iVertices = RpGeometryGetNumVertices(pGeometry);
    S_MorphAnim* psMorph = static_cast<S_MorphAnim*>(RwMalloc(sizeof(S_MorphAnim)));
    const size_t uBytes = sizeof(RwV3d) * (size_t)iTargets * (size_t)iVertices;
    // At least one byte is requested, so an empty model is not mistaken for a failed allocation.
    RwV3d* pvPositions = static_cast<RwV3d*>(RwMalloc(uBytes > 0 ? uBytes : 1));
    if (psMorph == NULL || pvPositions == NULL) {
        LogPrintf("Error : (engineLoadMorphAnim) : out of memory for %s\n", pszPath);
        RwFree(psMorph);
        RwFree(pvPositions);
        RpClumpDestroy(pClump);
        return NULL;
    }
    psMorph->iReserved = 0;
    // Time is counted in steps between targets: 5 targets give a duration of 4.
    psMorph->duration = (float)(iTargets - 1);
    psMorph->numVertices = iVertices;
    psMorph->numTargets = iTargets;
    psMorph->positions = pvPositions;
    DebugTrace("NV %d NT %d", iVertices, iTargets);
    RpGeometryLock(pGeometry, rpGEOMETRYLOCKVERTICES);
    for (int k = 0; k < iTargets; ++k) {
        const RwV3d* pvSource = RpMorphTargetGetVertices(RpGeometryGetMorphTarget(pGeometry, k));
        // Targets lie one after another in a flat array: with 100 vertices, target 2 starts at
        // element 200.
        RwV3d* pvTarget = pvPositions + (size_t)k * (size_t)iVertices;
        if (pvSource != NULL)
            memcpy(pvTarget, pvSource, sizeof(RwV3d) * (size_t)iVertices);
        else
            memset(pvTarget, 0, sizeof(RwV3d) * (size_t)iVertices);
    }
    RpGeometryUnlock(pGeometry);
    RpClumpDestroy(pClump);
    return psMorph;
}

int engineFreeMorphAnim(S_MorphAnim* psMorph)
{
    if (psMorph != NULL) {
        // The positions go first, since their pointer is held in the structure freed next.
        RwFree(psMorph->positions);
        RwFree(psMorph);
    }
    return 1;
}

// Overwrites target 0 of the atomic's geometry with the pose at fTime. Returns -1 without an
// atomic and -2 when the geometry or morph cannot be blended; neither case changes a vertex.
int engineApplyMorphAnim(RpAtomic* pAtomic, const S_MorphAnim* psMorph, float fTime)
{
    if (pAtomic == NULL)
        return -1;
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    if (pGeometry == NULL || psMorph == NULL || psMorph->numTargets < 2 || !(psMorph->duration > 0.0f))
        return -2;
    RwV3d* pvOut = RpMorphTargetGetVertices(RpGeometryGetMorphTarget(pGeometry, 0));
    if (pvOut == NULL)
        return -2;
    const float fDuration = psMorph->duration;
    // One duration at most is taken off: with a duration of 4, time 5.5 becomes 1.5, while 9
    // becomes 5 and is then reset to 0. The negated tests below also send exactly 4, negative
    // times and NaN to 0.
    if (fTime > fDuration)
        fTime -= fDuration;
    if (!(fTime < fDuration) || !(fTime >= 0.0f))
        fTime = 0.0f;
    // With 5 targets over a duration of 4, time 2.25 gives f = 2.25: pair 2 and 3, blended with
    // weight 0.25.
    const float f = fTime / (fDuration / (float)(psMorph->numTargets - 1));
    int k = (int)f;
    if (k > psMorph->numTargets - 2)
        k = psMorph->numTargets - 2;  // rounding at the very end stays on the last pair
    const float w = f - (float)k;
    // The smaller count bounds both arrays; further vertices of the live model keep their
    // positions.
    const int iVertices = RpGeometryGetNumVertices(pGeometry) < psMorph->numVertices
                              ? RpGeometryGetNumVertices(pGeometry)
                              : psMorph->numVertices;
    // The stride is the morph's own vertex count, not the reduced one, or later targets would be
    // read from the wrong place.
    const RwV3d* pvA = psMorph->positions + (size_t)k * (size_t)psMorph->numVertices;
    const RwV3d* pvB = pvA + psMorph->numVertices;
    RpGeometryLock(pGeometry, rpGEOMETRYLOCKVERTICES);
    for (int i = 0; i < iVertices; ++i) {
        pvOut[i].x = pvA[i].x + w * (pvB[i].x - pvA[i].x);
        pvOut[i].y = pvA[i].y + w * (pvB[i].y - pvA[i].y);
        pvOut[i].z = pvA[i].z + w * (pvB[i].z - pvA[i].z);
    }
    RpGeometryUnlock(pGeometry);
    ReleaseInstance(pAtomic, pGeometry);
    return 0;
}

// Plays a player's face morph once. Returns -1 when nothing is playing and -2 when the morph or
// the face atomic is missing, which also ends the playback.
int engineUpdateFaceMorph(S_GameEngine* psEngine, int iSlot, float fStep)
{
    if (psEngine == NULL || iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return -1;
    S_EnginePlayer* psPlayer = &psEngine->EnginePlayers[iSlot];
    if (psPlayer->iFaceMorphActive <= 0)
        return -1;
    const S_MorphAnim* psMorph = engineGetMorphAnim(psEngine, psPlayer->iFaceMorphIndex);
    if (psMorph == NULL) {
        DebugTrace("MorphAnim is NULL!!!");
        psPlayer->fFaceMorphTime = 0.0f;
        psPlayer->iFaceMorphActive = 0;
        return -2;
    }
    RpTeam* pTeam = psEngine->TeamObject;
    RpTeamPlayer* pTeamPlayer = pTeam != NULL ? RpTeamGetPlayer(pTeam, iSlot) : NULL;
    RpTeamDictionary* pParts = pTeam != NULL ? RpTeamGetDictionary(pTeam) : NULL;
    // A missing player gives entry -1, which leads to the null face handled below.
    const RwInt32 iEntry = pTeamPlayer != NULL ? RpTeamPlayerGetElement(pTeamPlayer, kFaceElementSlot) : -1;
    RpAtomic* pFace = (pParts != NULL && iEntry >= 0) ? RpTeamDictionaryGetLODElement(pParts, 0, iEntry) : NULL;
    if (pFace == NULL) {
        DebugTrace("face atomic is NULL!!!");
        psPlayer->iFaceMorphActive = 0;
        return -2;
    }
    // With a duration of 4 and steps of 1.5, the poses shown are at 0, 1.5 and 3; the next call
    // finds 4.5, goes back to 0 and stops.
    if (psPlayer->fFaceMorphTime >= psMorph->duration) {
        // This last step shows the first target again.
        psPlayer->fFaceMorphTime = 0.0f;
        psPlayer->iFaceMorphActive = 0;
    }
    // The face belongs to the team's dictionary, so the team stays locked while its vertices
    // change. Nothing returns before the unlock, even when the morph fails.
    RpTeamLock(pTeam, 1);
    if (engineApplyMorphAnim(pFace, psMorph, psPlayer->fFaceMorphTime) < 0) {
        DebugTrace("morph mismatch!!!");
        psPlayer->fFaceMorphTime = 0.0f;
        psPlayer->iFaceMorphActive = 0;
    }
    psPlayer->fFaceMorphTime += fStep;
    RpTeamUnlock(pTeam);
    return 0;
}

// Rewinds the channel and marks it running before looking for the morph. If the morph is missing
// this returns -2, and an update that still finds none stops the channel. The atomic is not set
// here.
int engineStartFlagMorph(S_GameEngine* psEngine, int iChannel, int iMorph)
{
    S_FlagMorphChannel* psChannel = FlagChannel(psEngine, iChannel);
    if (psChannel == NULL)
        return -2;
    psChannel->iMorph = iMorph;
    psChannel->iState = 1;
    psChannel->fTime = 0.0f;
    if (engineGetMorphAnim(psEngine, iMorph) == NULL) {
        DebugTrace("MorphAnim is NULL!!!");
        return -2;
    }
    return iMorph;
}

// Advances a looping channel and reshapes its atomic. The stadium flags share one atomic, so their
// renderer calls this once per pass, before drawing them.
int engineUpdateFlagMorph(S_GameEngine* psEngine, int iChannel, float fStep)
{
    S_FlagMorphChannel* psChannel = FlagChannel(psEngine, iChannel);
    if (psChannel == NULL || psChannel->iState <= 0)
        return -1;
    const S_MorphAnim* psMorph = engineGetMorphAnim(psEngine, psChannel->iMorph);
    if (psMorph == NULL) {
        DebugTrace("MorphAnim is NULL!!!");
        psChannel->fTime = 0.0f;
        psChannel->iState = 0;
        return -2;
    }
    if (psChannel->pAtomic == NULL) {
        DebugTrace("flag atomic is NULL!!!");
        psChannel->iState = 0;
        return -2;
    }
    // Keeping the remainder makes the loop run on evenly: with a duration of 4, time 4.5 continues
    // at 0.5.
    if (psChannel->fTime >= psMorph->duration)
        psChannel->fTime -= psMorph->duration;
    if (engineApplyMorphAnim(psChannel->pAtomic, psMorph, psChannel->fTime) < 0) {
        DebugTrace("morph mismatch!!!");
        psChannel->fTime = 0.0f;
        psChannel->iState = 0;
    }
    // Time moves on after the pose is applied, so a newly started channel shows time 0 first.
    psChannel->fTime += fStep;
    return 0;
}
