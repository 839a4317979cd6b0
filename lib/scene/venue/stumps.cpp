// The stumps and bails of both wickets, their shadow casters and their drawing.
#include <cstdio>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/scene/load/load.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/venue/venue.h"
#include "lib/scene/venue/venue_local.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/wicket/wicket.h"

namespace {

constexpr int kPartsPerWicket = 5;  // bail 1, bail 2, stumps 1 to 3
// These indices are also the iPart values that engineGetStumpModel takes. The shadow table below
// runs in the same order, so a part and its shadow share one index.
constexpr int kBail1 = 0, kBail2 = 1, kStump1 = 2, kStump2 = 3, kStump3 = 4;

const char* const kapszShadowFiles[kStumpShadowModels] = {"Bail01.dff", "Bail02.dff", "Stump01.dff",
                                                          "Stump02.dff", "Stump03.dff"};

// Folder and name are joined as they stand, so the folder has to bring its own trailing separator.
RpClump* LoadFromFolder(const char* pszFolder, const char* pszFile)
{
    char szPath[kScenePathBytes];
    snprintf(szPath, sizeof(szPath), "%s%s", pszFolder, pszFile);
    return engineLoadClump(szPath);
}

RpClump** StumpSlot(S_GameEngine* psEngine, int iWicket, int iPart)
{
    // Wicket 1, part kStump1 gives 1 * 5 + 2 = slot 7. Nothing is range-checked here, so indices
    // from outside go through engineGetStumpModel first.
    return &psEngine->apStumpModels[iWicket * kPartsPerWicket + iPart];
}

}  // namespace

int LoadStumps(S_GameEngine* psEngine, int iVenue, uint8_t ucLimited)
{
    char* pszFolder = GetStumpsPath(iVenue, 0, ucLimited);
    char* pszDictionary = GetStumpsPath(iVenue, 1, ucLimited);
    // Both paths are built before the engine is checked, so this exit has to give back whichever
    // of them was made.
    if (psEngine == NULL || pszFolder == NULL || pszDictionary == NULL) {
        LogPrintf("Error : (LoadStumps) : Invalid Engine Pointer Passed ( %p )!\n", (void*)psEngine);
        RwFree(pszFolder);
        RwFree(pszDictionary);
        return 0;
    }
    psEngine->pStumpsDictionary = engineLoadTexDictionary(pszDictionary);
    if (psEngine->pStumpsDictionary == NULL) {
        RwFree(pszFolder);
        RwFree(pszDictionary);
        return 0;
    }
    // RenderWare looks textures up by name while a clump is read, so the dictionary must be
    // current before the bail and the stump load. It is still current on return.
    RwTexDictionarySetCurrent(psEngine->pStumpsDictionary);

    // One bail and one stump are read; the other parts of both wickets are their clones.
    RpClump* pBail = LoadFromFolder(pszFolder, "bail01.dff");
    *StumpSlot(psEngine, 0, kBail1) = pBail;
    // A bail that does not read only skips its clones here; the stump is still tried, and the
    // check after it fails the load for either part.
    if (pBail != NULL) {
        *StumpSlot(psEngine, 0, kBail2) = RpClumpClone(pBail);
        *StumpSlot(psEngine, 1, kBail1) = RpClumpClone(pBail);
        *StumpSlot(psEngine, 1, kBail2) = RpClumpClone(pBail);
    }
    RpClump* pStump = LoadFromFolder(pszFolder, "stumps01.dff");
    *StumpSlot(psEngine, 0, kStump1) = pStump;
    // What was already stored stays in the record on this exit: with a bail but no stump, the four
    // bails and the dictionary wait for UnloadSumps.
    if (pBail == NULL || pStump == NULL) {
        RwFree(pszFolder);
        RwFree(pszDictionary);
        return 0;
    }
    *StumpSlot(psEngine, 0, kStump2) = RpClumpClone(pStump);
    *StumpSlot(psEngine, 0, kStump3) = RpClumpClone(pStump);
    *StumpSlot(psEngine, 1, kStump1) = RpClumpClone(pStump);
    *StumpSlot(psEngine, 1, kStump2) = RpClumpClone(pStump);
    *StumpSlot(psEngine, 1, kStump3) = RpClumpClone(pStump);
    RwFree(pszFolder);
    RwFree(pszDictionary);

    // Shadows come before the motions, so a failure here returns 0 with the models in place and
    // the wicket motions not loaded.
    if (!LoadStumpShadows(psEngine, iVenue))
        return 0;
    WicketLoadMotions();
    return 1;
}

// All or nothing: one shadow that does not read makes the result 0 and releases the others.
int LoadStumpShadows(S_GameEngine* psEngine, int iVenue)
{
    if (psEngine == NULL)
        return 0;
    char* pszFolder = GetStumpShadowsPath();
    int iResult = pszFolder != NULL;
    // The loop runs on after a failure so that each slot is overwritten with a new model or NULL,
    // which leaves no old pointer for the unload below to meet.
    for (int i = 0; i < kStumpShadowModels; ++i) {
        psEngine->apStumpShadowModels[i] = pszFolder != NULL ? LoadFromFolder(pszFolder, kapszShadowFiles[i]) : NULL;
        if (psEngine->apStumpShadowModels[i] == NULL)
            iResult = 0;
    }
    RwFree(pszFolder);
    if (!iResult)
        UnloadStumpShadows(psEngine);
    return iResult;
}

void UnloadStumpShadows(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    // The reference binds to the slot itself, so UtilDestroyModel receives the address of the
    // record's own pointer and not that of a copy.
    for (RpClump*& pShadow : psEngine->apStumpShadowModels)
        UtilDestroyModel(&pShadow);
}

void UnloadSumps(S_GameEngine* psEngine)
{
    if (psEngine == NULL) {
        LogPrintf("Error : (UnloadSumps) : Invalid Engine Pointer Passed ( %p )!\n", (void*)psEngine);
        return;
    }
    UnloadStumpShadows(psEngine);
    for (RpClump*& pModel : psEngine->apStumpModels)
        UtilDestroyModel(&pModel);
    WicketUnloadMotions();
    // The dictionary goes last, after the models that were textured from it.
    UtilDestroyDictionary(&psEngine->pStumpsDictionary);
}

RpClump* engineGetStumpModel(S_GameEngine* psEngine, int iWicket, int iPart)
{
    // Valid parts are 0 to 4 and wickets 0 to 1, so the highest slot reached is 1 * 5 + 4 = 9.
    if (psEngine == NULL || iWicket < 0 || iWicket > 1 || iPart < 0 || iPart >= kPartsPerWicket)
        return NULL;
    return *StumpSlot(psEngine, iWicket, iPart);
}

RpClump* engineGetStumpShadowModel(S_GameEngine* psEngine, int iPart)
{
    if (psEngine == NULL || iPart < 0 || iPart >= kStumpShadowModels)
        return NULL;
    return psEngine->apStumpShadowModels[iPart];
}

void engineRenderStumpPart(S_GameEngine* psEngine, int iEnd, int iPart, const RwMatrix* pmModel)
{
    RpClump* pModel = engineGetStumpModel(psEngine, iEnd, iPart);
    RwFrame* pFrame = pModel != NULL ? RpClumpGetFrame(pModel) : NULL;
    if (pFrame == NULL || pmModel == NULL)
        return;
    // Replacing the frame's matrix makes pmModel the whole placement of the part, so nothing adds
    // up from one frame to the next.
    RwFrameTransform(pFrame, pmModel, rwCOMBINEREPLACE);
    engineRenderClumpInView(pModel);
}
