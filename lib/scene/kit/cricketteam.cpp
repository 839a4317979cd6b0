// The fifteen players as one player team: the models of its dictionary, the elements each
// player wears, and its lights, level of detail, shadows and bats.
#include <cstdio>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/scene/shadow/shadow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// Builds the player team once and then answers its level-of-detail question for each player. The
// element table becomes the dictionary, the dictionary goes into a new team, and kasPlayerSlots
// says which elements each of the fifteen players is created with. The players' texture dictionary
// of the engine record is made current while the models load, so it should be loaded beforehand.
// PlayerLODCallBack is handed to the team during the build and reads the game setting, the cut
// scene, the replay and the ball's state at every call.
constexpr int kElementTypeSkinned = 2;
constexpr int kShadowLevel = 6;
constexpr float kSunShadowStrength = 0.5f;
constexpr float kFirstStep = 0.02f;  // seconds of animation the players start with
constexpr int kAmbientLight = 0;
constexpr int kFirstDirectionalLight = 1;

// Each element's model at levels 0, 1 and 2 and its shadow geometry (NULL: none).
struct S_ElementModels {
    // Indexed by level, with the shadow file at index kPlayerLevels (3). Names left out of a row
    // are NULL, so a row with one name has a level 0 model only.
    const char* apszFiles[4];
};
// An element's number is its position here. The slot table, the umpires' faces (50 to 55) and the
// kit dressing all use these numbers, so a row put in the middle would shift every element after
// it.
const S_ElementModels kasElementModels[kPlayerElements] = {
    {{"Batsman_H_Body00.dff", "Batsman_M_Body00.dff", "Batsman_L_Body00.dff", "Batsman_L_Body00.dff"}},  // 0
    {{"Bowler_H_Body00.dff", "Bowler_M_Body00.dff", "Bowler_L_Body00.dff", "Bowler_L_Body00.dff"}},
    {{"Bowler_H_Body00.dff", "Bowler_M_Body00.dff", "Bowler_L_Body00.dff", "Bowler_L_Body00.dff"}},
    {{"Keeper_H_Body00.dff", "Keeper_M_Body00.dff", "Keeper_L_Body00.dff", "Keeper_L_Body00.dff"}},
    {{"ump_hi.DFF", "ump_med.DFF", "ump_low.DFF", "ump_low.DFF"}},
    {{"face1a.dff"}}, {{"face1b.dff"}}, {{"face1c.dff"}}, {{"face1d.dff"}}, {{"face1e.dff"}},  // 5
    {{"face1f.dff"}}, {{"face1g.dff"}}, {{"face1h.dff"}}, {{"face1i.dff"}}, {{"face1j.dff"}},  // 10
    {{"face1k.dff"}},
    {{"face2a.dff"}}, {{"face2b.dff"}}, {{"face2c.dff"}}, {{"face2d.dff"}}, {{"face2e.dff"}},  // 16
    {{"face2f.dff"}}, {{"face2g.dff"}},
    {{"face3a.dff"}}, {{"face3b.dff"}}, {{"face3c.dff"}}, {{"face3d.dff"}}, {{"face3e.dff"}},  // 23
    {{"face3f.dff"}}, {{"face3g.dff"}},
    {{"hair10.dff", "hair10_m.dff"}},                                                          // 30
    {{"hair11.dff", "hair11_m.dff", "hair11_l.dff"}},
    {{"hair12.dff"}},
    {{"hair13.dff", "hair13_m.dff", "hair13_l.dff"}},
    {{"hair1a.dff", "hair1a_m.dff"}}, {{"hair2a.dff", "hair2a_m.dff"}}, {{"hair3a.dff", "hair3a_m.dff"}},  // 34
    {{"hair4a.dff", "hair4a_m.dff"}}, {{"hair5a.dff", "hair5a_m.dff"}}, {{"hair6a.dff", "hair6a_m.dff"}},
    {{"hair7a.dff", "hair7a_m.dff"}}, {{"hair8a.dff", "hair8a_m.dff"}}, {{"hair9a.dff", "hair9a_m.dff"}},
    {{"hair12.dff", "hair12_m.dff", "hair12_m.dff"}},                                          // 43
    {{"face1a.DFF"}},                                                                          // 44
    {{"hair1a.DFF", "hair1a_m.dff"}},
    {{"face1a.DFF"}},
    {{"hair1a.DFF", "hair1a_m.dff"}},
    {{"face1a.DFF"}},
    {{"hat_hi.DFF", "hat_hi.dff"}},
    {{"face4a.DFF"}}, {{"face4b.DFF"}}, {{"face4c.DFF"}}, {{"face4d.DFF"}}, {{"face4e.DFF"}},  // 50
    {{"face4f.DFF"}},
};

// Row order is slot order, and the low byte of each id repeats the slot: 0x30c is row 12.
// SetPlayerShirtNumber gets the slot back from that byte, so ids and rows must change together.
const S_PlayerSlotRow kasPlayerSlots[kEnginePlayerSlots] = {
    {0x000, {0, 5, 32}},  {0x001, {0, 6, 32}},  {0x102, {1, 44, 45}}, {0x203, {2, 46, 47}},
    {0x204, {2, 46, 47}}, {0x205, {2, 46, 47}}, {0x206, {2, 46, 47}}, {0x207, {2, 46, 47}},
    {0x208, {2, 46, 47}}, {0x209, {2, 46, 47}}, {0x20a, {2, 46, 47}}, {0x20b, {2, 46, 47}},
    {0x30c, {3, 48, 49}}, {0x40d, {4, 50, -1}}, {0x40e, {4, 50, -1}},
};

// Players given the highest detail in the current render pass.
int s_iHighDetailPlayers;

// Takes the pointer by reference so that the engine's own slot is cleared and a second call does
// not meet a destroyed clump.
void DestroyBat(RpClump*& pBat)
{
    if (pBat != NULL)
        RpClumpDestroy(pBat);
    pBat = NULL;
}

}  // namespace

// Filled on the first call and kept in static storage, so callers share one table and must not
// free it. Element e at level n is row 3 * e + n, and its shadow is row 168 + e: hair10_m.dff,
// element 30 at level 1, is row 91. Elements lacking a file still get their row, with a NULL name.
const S_TeamElementRow* PlayerElementTable(void)
{
    static S_TeamElementRow s_asRows[kPlayerElementRows];
    static bool s_bBuilt = false;
    if (!s_bBuilt) {
        S_TeamElementRow* psRow = s_asRows;
        for (int e = 0; e < kPlayerElements; ++e)
            for (int iLevel = 0; iLevel < kPlayerLevels; ++iLevel)
                *psRow++ = {e, iLevel, kasElementModels[e].apszFiles[iLevel], kElementTypeSkinned};
        for (int e = 0; e < kPlayerElements; ++e)
            *psRow++ = {e, kShadowLevel, kasElementModels[e].apszFiles[kPlayerLevels], kElementTypeSkinned};
        s_bBuilt = true;
    }
    return s_asRows;
}

const S_PlayerSlotRow* PlayerSlotRow(int iSlot)
{
    return iSlot >= 0 && iSlot < kEnginePlayerSlots ? &kasPlayerSlots[iSlot] : NULL;
}

// The dictionary and the skeleton both pass to the caller, who has to destroy or hand on each of
// them.
RpTeamDictionary* LoadPlayerElements(S_GameEngine* psEngine, RpHAnimHierarchy** ppSkeleton)
{
    if (ppSkeleton != NULL)
        *ppSkeleton = NULL;
    // Without an image folder the load still goes on, with the image path left as it was; only a
    // missing model folder ends it.
    if (char* pszImages = GetDataPath(SCENE_PLAYERS_TEXTURE_FOLDER)) {
        RwImageSetPath(pszImages);
        RwFree(pszImages);
    }
    char* pszModels = GetDataPath(SCENE_PLAYERS_MODEL_FOLDER);
    if (pszModels == NULL)
        return NULL;
    RpTeamDictionary* pDictionary = engineBuildTeamDictionary(psEngine, ppSkeleton, kPlayerElements, kPlayerLevels,
                                                              pszModels, PlayerElementTable());
    RwFree(pszModels);
    return pDictionary;
}

RpTeam* engineBuildCricketTeam(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return NULL;
    // Remembered because the model loading needs the players' textures current; both later exits
    // put it back.
    RwTexDictionary* pPrevious = RwTexDictionaryGetCurrent();
    RwTexDictionarySetCurrent(psEngine->pPlayersDictionary);

    RpHAnimHierarchy* pSkeleton = NULL;
    RpTeamDictionary* pDictionary = LoadPlayerElements(psEngine, &pSkeleton);
    RpTeam* pTeam = pDictionary != NULL ? RpTeamCreate(kEnginePlayerSlots, kPlayerElementSlots) : NULL;
    if (pTeam == NULL) {
        LogPrintf("Error : (engineBuildCricketTeam) : no player team!\n");
        // The two are released separately, since a dictionary can exist without a team and the
        // skeleton is returned through its own pointer.
        if (pDictionary != NULL)
            RpTeamDictionaryDestroy(pDictionary);
        if (pSkeleton != NULL)
            RpHAnimHierarchyDestroy(pSkeleton);
        RwTexDictionarySetCurrent(pPrevious);
        return NULL;
    }
    psEngine->TeamObject = pTeam;
    RpTeamSetDictionary(pTeam, pDictionary);

    for (const S_PlayerSlotRow& sRow : kasPlayerSlots)
        engineCreateTeamPlayer(psEngine, sRow.iGoid, kPlayerElementSlots, sRow.aiElements, pTeam, pSkeleton);

    // The directional light is passed first and the ambient one second, the reverse of their order
    // in LightSlots.
    RpTeamSetLights(pTeam, psEngine->LightSlots[kFirstDirectionalLight], psEngine->LightSlots[kAmbientLight]);
    RpTeamSetLODFarRange(pTeam, kPlayerLODFarRange);
    RpTeamSetLODCallBack(pTeam, PlayerLODCallBack, NULL);
    // Dictionary, players, lights and detail rule are all set before the unlock; shadows and the
    // first animation step follow it.
    RpTeamUnlock(pTeam);
    // The skeleton was needed only as input for creating the players and is still owned here.
    if (pSkeleton != NULL)
        RpHAnimHierarchyDestroy(pSkeleton);

    engineInitTeamShadows(psEngine);
    engineSetSunShadow(psEngine, kSunShadowStrength);
    engineHeadLookRestart();
    engineStepTeamAnimations(psEngine, kFirstStep);

    // Two bats of one model; each batsman's texture is chosen later.
    char* pszBat = GetDataPath(SCENE_PLAYERS_MODEL_FOLDER SCENE_BAT_MODEL_FILE);
    if (pszBat != NULL) {
        LogPrintf("Loading Bat Model %s ...\n", pszBat);
        // A bat from an earlier build is destroyed before its slot is filled again. A bat that
        // fails to load leaves its slot NULL, and the team is returned all the same.
        for (RpClump*& pBat : psEngine->apBatModels) {
            DestroyBat(pBat);
            pBat = engineLoadClump(pszBat);
            if (pBat != NULL)
                BatModelReleaseTextures(pBat);
        }
        RwFree(pszBat);
    }

    RwTexDictionarySetCurrent(pPrevious);
    LogPrintf("Cricket Team Created.\n");
    return pTeam;
}

int32_t PlayerLODCallBack(RpTeam* pTeam, uint32_t uSlot, void* pData)
{
    S_GameEngine* psEngine = theGameEngine();
    const int iSlot = static_cast<int>(uSlot);
    const bool bCutScene = CutSceneCastIsActive() != 0;
    // The team asks for its players in slot order: slot 0 starts a pass.
    if (iSlot == 0)
        s_iHighDetailPlayers = 0;
    // The setting rises with quality while levels fall: 3 gives level 0, 1 gives level 2. A fixed
    // setting overrules everything below, cut scenes included.
    switch (theGame()->Settings.LOD) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 0;
    default:
        break;
    }
    const float fMeasure = engineGetPlayerLODMeasure(psEngine, iSlot);
    const bool bCast = bCutScene && CutSceneCastAnimationCount(iSlot) > 0;
    if (bCast) {
        const int iOverride = CutSceneCastPlayerLOD(iSlot);
        // An override above 0 is final. An override of 0 holds only for a measure under 0.3; with
        // 0.4, or with a negative override, the choice falls to the rules below.
        if (iOverride > 0)
            return iOverride;
        if (iOverride == 0 && fMeasure < 0.3f)
            return 0;
    }
    const bool bReplay = ReplayIsPlaying() != 0;
    // While a delivery is live, the fielders and the keeper (slots 3 to 12) take the lowest detail
    // whatever their measure. Batsmen, bowler and umpires go on to the measure.
    if (BallIsDeliveryLive() && !bReplay && iSlot >= 3 && iSlot <= 12)
        return 2;
    // A smaller measure means more detail, and the limits belong to the coarser level: 0.15 gives
    // 1 and 0.3 gives 2.
    int iLevel = fMeasure < 0.15f ? 0 : (fMeasure < 0.3f ? 1 : 2);
    // In ordinary play a measure of 0.1 therefore ends at level 1; it stays at 0 in a replay or
    // for a member of the cut scene's cast.
    if (iLevel == 0 && !bReplay && !bCast)
        iLevel = 1;
    if (!bReplay) {
        if (s_iHighDetailPlayers > 2) {
            if (iLevel == 0)
                iLevel = 1;
        } else if (iLevel == 0 && !bCutScene) {
            ++s_iHighDetailPlayers;
        }
    }
    return iLevel;
}
