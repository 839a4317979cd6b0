// The swaps: one walk over a player's element at three levels of detail, differing only in
// which element, which names and which of the player's replacements.
#include "lib/scene/swap/swap.h"

#include <cstring>

#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// Changes what one player shows by replacing textures on materials of the shared team elements.
// The texture swaps describe their case in an S_SwapWalk and call Swap, which finds the new
// texture, lets ForEachMaterial visit the materials at the three levels and applies it where the
// name test passes. The kit swap does its own lookup but shares the walk. The test reads the name
// the player shows now, so a replacement whose name lacks the pattern is passed over by the next
// swap. Separately, s_sScreen holds the video screen's two rasters between the attach, set and
// release calls.
constexpr int kSwapLevels = 3;  // levels of detail 0 to 2
constexpr int kBodySlot = 0;
constexpr int kHeadSlot = 1;
constexpr int kHairSlot = 2;
constexpr int kKits = 6;
// The index is the kit number less one, and the names serve both as prefixes of the kit textures
// and as patterns in the names shown.
const char* const kapszKitNames[kKits] = {"kit01", "kit02", "kit03", "kit04", "kit05", "kit06"};

enum E_SwapPass { SWAP_PLAYER_TEXTURE, SWAP_SECOND_PASS };

// Which element the walk takes at a level: a given one, or the one a player slot wears,
// falling back on the body where that slot is empty or has nothing at the level.
struct S_SwapElement {
    int iElement;   // the given element, or -1 to read iSlot
    // Read only when iElement is negative; -1 here as well means there is nothing to walk.
    int iSlot;
};

struct S_SwapWalk {
    const char* pszTrace;  // the "BAD material" trace, with the player (and element) in it
    // Has to agree with pszTrace: true supplies two numbers for two %d, false supplies the player
    // alone.
    bool bTraceElement;
    E_SwapPass ePass;
    // Decides by the current texture name; bOwnSlot is false when the body stands in for the asked
    // slot.
    bool (*pfnTest)(const char* pszName, bool bOwnSlot);
};

bool Contains(const char* pszName, const char* pszPattern)
{
    return strstr(pszName, pszPattern) != NULL;
}

bool IsNumber(const char* pszName, bool)
{
    return Contains(pszName, "num");
}

bool IsFace(const char* pszName, bool)
{
    return Contains(pszName, "face") || Contains(pszName, "tormast");
}

bool IsArm(const char* pszName, bool)
{
    return Contains(pszName, "arm");
}

// A face counts only on the hair element itself (a hat's face band), never on a body.
bool IsHair(const char* pszName, bool bOwnSlot)
{
    return Contains(pszName, "hair") || Contains(pszName, "scrum") || (bOwnSlot && Contains(pszName, "face"));
}

// Gives NULL for a missing engine or team and for a slot outside the team; ForEachMaterial then
// walks nothing.
RpTeamPlayer* SwapPlayer(S_GameEngine* psEngine, int iPlayer)
{
    RpTeam* pTeam = psEngine != NULL ? psEngine->TeamObject : NULL;
    if (pTeam == NULL || iPlayer < 0 || static_cast<RwUInt32>(iPlayer) >= RpTeamGetNumberOfPlayers(pTeam))
        return NULL;
    return RpTeamGetPlayer(pTeam, iPlayer);
}

int SlotElement(RpTeamPlayer* pPlayer, int iSlot)
{
    if (pPlayer == NULL || static_cast<RwUInt32>(iSlot) >= RpTeamGetNumberOfElements(pPlayer->pTeam))
        return -1;
    return RpTeamPlayerGetElement(pPlayer, static_cast<RwUInt32>(iSlot));
}

// The geometry the walk takes at a level; *pbOwnSlot tells whether the asked slot gave it.
RpGeometry* LevelGeometry(RpTeam* pTeam, RpTeamPlayer* pPlayer, const S_SwapElement& sElement, int iLevel,
                          bool* pbOwnSlot)
{
    *pbOwnSlot = true;
    // A given element is taken as it is. With both numbers negative the lookup below refuses the
    // element and gives NULL, so the body is not substituted.
    if (sElement.iElement >= 0 || sElement.iSlot < 0)
        return engineGetPlayerPartGeometry(pTeam, iLevel, 0, sElement.iElement);
    // The fallback is decided anew for each level: hair present at levels 0 and 1 but not at 2
    // makes the walk use the hair twice and the body once.
    const int iOwn = SlotElement(pPlayer, sElement.iSlot);
    RpGeometry* pGeometry = iOwn >= 0 ? engineGetPlayerPartGeometry(pTeam, iLevel, 0, iOwn) : NULL;
    if (pGeometry != NULL)
        return pGeometry;
    *pbOwnSlot = false;
    const int iBody = SlotElement(pPlayer, kBodySlot);
    return iBody >= 0 ? engineGetPlayerPartGeometry(pTeam, iLevel, 0, iBody) : NULL;
}

// Calls fn(material, own slot) for every material of the element at levels 0 to 2; a NULL
// material is traced and skipped.
template <typename Fn>
void ForEachMaterial(S_GameEngine* psEngine, int iPlayer, const S_SwapElement& sElement, const char* pszTrace,
                     bool bTraceElement, Fn fn)
{
    RpTeamPlayer* pPlayer = SwapPlayer(psEngine, iPlayer);
    if (pPlayer == NULL)
        return;
    for (int iLevel = 0; iLevel < kSwapLevels; ++iLevel) {
        bool bOwnSlot = true;
        RpGeometry* pGeometry = LevelGeometry(psEngine->TeamObject, pPlayer, sElement, iLevel, &bOwnSlot);
        if (pGeometry == NULL)
            continue;
        const RwInt32 iMaterials = RpGeometryGetNumMaterials(pGeometry);
        for (RwInt32 i = 0; i < iMaterials; ++i) {
            RpMaterial* pMaterial = RpGeometryGetMaterial(pGeometry, i);
            if (pMaterial == NULL) {
                if (bTraceElement)
                    DebugTrace(pszTrace, iPlayer, sElement.iElement);
                else
                    DebugTrace(pszTrace, iPlayer);
                continue;
            }
            fn(pPlayer, pMaterial, bOwnSlot);
        }
    }
}

// The name of the texture this player shows on the material now, NULL without one.
const char* CurrentName(RpTeamPlayer* pPlayer, RpMaterial* pMaterial)
{
    // Looks at the first pass even for second-pass swaps, so what those put on a material does not
    // change which materials match later.
    RwTexture* pCurrent = RpTeamMaterialGetPlayerTexture(pMaterial, pPlayer);
    return pCurrent != NULL ? RwTextureGetName(pCurrent) : NULL;
}

int Swap(S_GameEngine* psEngine, int iPlayer, const S_SwapElement& sElement, const char* pszTexture,
         RwTexDictionary* pDictionary, const S_SwapWalk& sWalk)
{
    // A missing dictionary is the one failure with an answer of its own; an unknown texture name
    // or a player slot outside the team gives iPlayer back with nothing changed.
    if (pDictionary == NULL)
        return -1;
    RwTexture* pNew = pszTexture != NULL ? RwTexDictionaryFindNamedTexture(pDictionary, pszTexture) : NULL;
    if (pNew == NULL)
        return iPlayer;
    ForEachMaterial(psEngine, iPlayer, sElement, sWalk.pszTrace, sWalk.bTraceElement,
                    [&](RpTeamPlayer* pPlayer, RpMaterial* pMaterial, bool bOwnSlot) {
                        const char* pszName = CurrentName(pPlayer, pMaterial);
                        if (pszName == NULL || !sWalk.pfnTest(pszName, bOwnSlot))
                            return;
                        // The pass decides which texture is replaced; either way the replacement
                        // is stored for pPlayer, so others wearing the same element keep their
                        // look.
                        if (sWalk.ePass == SWAP_SECOND_PASS)
                            RpTeamMaterialSetPlayerDualTexture(pMaterial, pPlayer, pNew);
                        else
                            RpTeamMaterialSetPlayerTexture(pMaterial, pPlayer, pNew);
                    });
    return iPlayer;
}

S_SwapElement Given(int iElement)
{
    // A negative element names nothing to walk (and no slot to read).
    return S_SwapElement{iElement, -1};
}

// The stadium's video screen: the movie raster and the screen's own, both the screen's.
struct S_VideoScreen {
    // Owned here from the attach on and destroyed by engineVideoScreenRelease.
    RwRaster* pMovie;
    RwRaster* pOwn;
};
S_VideoScreen s_sScreen;

// Looked up afresh on each call, so no texture pointer is kept between calls.
RwTexture* ScreenTexture(S_GameEngine* psEngine)
{
    RwTexDictionary* pStadium = psEngine != NULL ? psEngine->pStadiumDictionary : NULL;
    if (pStadium == NULL)
        return NULL;
    RwTexture* pTexture = RwTexDictionaryFindNamedTexture(pStadium, "zzz");
    return pTexture != NULL ? pTexture : RwTexDictionaryFindNamedTexture(pStadium, "ZZZ");
}

}  // namespace

int engineSwapPlayerNumber(S_GameEngine* psEngine, int iPlayer, int iElement, const char* pszTexture,
                           RwTexDictionary* pDictionary)
{
    static const S_SwapWalk kWalk = {"engineSwapPlayerNumber: Player %d[%d] has BAD material!!!!!!!!!!!!!!!!", true,
                                     SWAP_PLAYER_TEXTURE, IsNumber};
    return Swap(psEngine, iPlayer, Given(iElement), pszTexture, pDictionary, kWalk);
}

int engineSwapPlayerFace(S_GameEngine* psEngine, int iPlayer, int iElement, const char* pszTexture,
                         RwTexDictionary* pDictionary)
{
    static const S_SwapWalk kWalk = {"engineSwapPlayerFace: Player %d[%d] has BAD material!!!!!!!!!!!!!!!!", true,
                                     SWAP_PLAYER_TEXTURE, IsFace};
    return Swap(psEngine, iPlayer, Given(iElement), pszTexture, pDictionary, kWalk);
}

int engineSwapPlayerArm(S_GameEngine* psEngine, int iPlayer, int iElement, const char* pszTexture,
                        RwTexDictionary* pDictionary)
{
    static const S_SwapWalk kWalk = {"engineSwapPlayerArm: Player %d[%d] has BAD material!!!!!!!!!!!!!!!!", true,
                                     SWAP_PLAYER_TEXTURE, IsArm};
    return Swap(psEngine, iPlayer, Given(iElement), pszTexture, pDictionary, kWalk);
}

int engineSwapPlayerDualFacePMID(S_GameEngine* psEngine, int iPlayer, int iElement, const char* pszTexture,
                                 RwTexDictionary* pDictionary)
{
    static const S_SwapWalk kWalk = {"engineSwapPlayerDualFacePMID: Player %d[%d] has BAD material!!!!!!!!!!!!!!!!",
                                     true, SWAP_SECOND_PASS, IsFace};
    // A missing dictionary goes on to Swap for its -1. With a dictionary but no such texture, the
    // walk below applies no name test: it clears this player's second pass on every material of
    // the element.
    if (pDictionary != NULL && (pszTexture == NULL || RwTexDictionaryFindNamedTexture(pDictionary, pszTexture) == NULL)) {
        // No such face: the player goes back to the materials' own second pass.
        ForEachMaterial(psEngine, iPlayer, Given(iElement), kWalk.pszTrace, true,
                        [](RpTeamPlayer* pPlayer, RpMaterial* pMaterial, bool) {
                            RpTeamMaterialSetPlayerDualTexture(pMaterial, pPlayer, NULL);
                        });
        return iPlayer;
    }
    return Swap(psEngine, iPlayer, Given(iElement), pszTexture, pDictionary, kWalk);
}

int engineSwapPlayerDualFace(S_GameEngine* psEngine, int iPlayer, const char* pszTexture, RwTexDictionary* pDictionary)
{
    static const S_SwapWalk kWalk = {"engineSwapPlayerDualFace: Player %d has BAD material!!!!!!!!!!!!!!!!", false,
                                     SWAP_SECOND_PASS, IsFace};
    return Swap(psEngine, iPlayer, S_SwapElement{-1, kHeadSlot}, pszTexture, pDictionary, kWalk);
}

int engineSwapPlayerHair(S_GameEngine* psEngine, int iPlayer, int iElement, const char* pszTexture,
                         RwTexDictionary* pDictionary)
{
    (void)iElement;
    static const S_SwapWalk kWalk = {"engineSwapPlayerHair: Player %d[%d] has BAD material!!!!!!!!!!!!!!!!", true,
                                     SWAP_PLAYER_TEXTURE, IsHair};
    return Swap(psEngine, iPlayer, S_SwapElement{-1, kHairSlot}, pszTexture, pDictionary, kWalk);
}

int EngineSwapPlayerUniformCricket(S_GameEngine* psEngine, int iPlayer, int iElement, RwTexDictionary* pKits)
{
    if (pKits == NULL)
        return -1;
    struct S_KitFind {
        RwTexture* apKits[kKits];
    } sFind = {};
    RwTexDictionaryForAllTextures(
        pKits,
        [](RwTexture* pTexture, void* pData) -> RwTexture* {
            S_KitFind* ps = static_cast<S_KitFind*>(pData);
            const char* pszName = RwTextureGetName(pTexture);
            // The first texture with a prefix wins: "kit02_a" fills place 1, and a later "kit02_b"
            // leaves it alone.
            for (int k = 0; k < kKits && pszName != NULL; ++k)
                if (ps->apKits[k] == NULL && strncmp(pszName, kapszKitNames[k], strlen(kapszKitNames[k])) == 0)
                    ps->apKits[k] = pTexture;
            return pTexture;
        },
        &sFind);
    // Checked before the first material is touched, so a player is not left in a mix of old and
    // new kit for want of a texture.
    for (RwTexture* pKit : sFind.apKits)
        if (pKit == NULL)
            return 0;
    ForEachMaterial(psEngine, iPlayer, Given(iElement),
                    "EngineSwapPlayerUniformCricket: Player %d has BAD material!!!!!!!!!!!!!!!!", false,
                    [&](RpTeamPlayer* pPlayer, RpMaterial* pMaterial, bool) {
                        const char* pszName = CurrentName(pPlayer, pMaterial);
                        for (int k = 0; k < kKits && pszName != NULL; ++k) {
                            // Unlike the dictionary search this matches anywhere in the name:
                            // "home_kit03" takes the texture in place 2. Returning at the first
                            // match leaves later kit names untried.
                            if (Contains(pszName, kapszKitNames[k])) {
                                RpTeamMaterialSetPlayerTexture(pMaterial, pPlayer, sFind.apKits[k]);
                                return;
                            }
                        }
                    });
    // Also the answer when the player slot is outside the team or no material matched.
    return 1;
}

// Turns a level and an element id into geometry by way of the team's dictionary. Bounds are
// checked here so that the callers can pass a raw element id or -1; a place with no atomic gives
// NULL.
RpGeometry* engineGetPlayerPartGeometry(RpTeam* pTeam, int iLevel, int iPlayer, int iElement)
{
    (void)iPlayer;
    RpTeamDictionary* pDictionary = pTeam != NULL ? RpTeamGetDictionary(pTeam) : NULL;
    if (pDictionary == NULL || iLevel < 0 || iLevel >= rpTEAMELEMENTSLOTS || iElement < 0 ||
        static_cast<RwUInt32>(iElement) >= RpTeamDictionaryGetNumberOfElements(pDictionary))
        return NULL;
    RpAtomic* pAtomic =
        RpTeamDictionaryGetLODElement(pDictionary, static_cast<RwUInt32>(iLevel), static_cast<RwUInt32>(iElement));
    return pAtomic != NULL ? RpAtomicGetGeometry(pAtomic) : NULL;
}

int engineVideoScreenAttachMovie(S_GameEngine* psEngine, RwRaster* pMovie)
{
    RwTexture* pScreen = ScreenTexture(psEngine);
    if (pScreen == NULL || pMovie == NULL)
        return 0;
    // The earlier movie has to be off the texture before its raster is read, or that movie would
    // be noted as the screen's own picture.
    engineVideoScreenRelease(psEngine);
    s_sScreen.pOwn = RwTextureGetRaster(pScreen);
    s_sScreen.pMovie = pMovie;
    return 1;
}

int engineVideoScreenSet(S_GameEngine* psEngine, int iMode)
{
    RwRaster* pRaster = NULL;
    if (iMode == 1) {
        // Both rasters are NULL before an attach and after a release, so the call then answers 0
        // and leaves the texture alone.
        pRaster = s_sScreen.pMovie;
    } else if (iMode == 0) {
        pRaster = s_sScreen.pOwn;
    } else {
        DebugTrace("engineVideoScreenSet: Invalid mode!!!");
        return 0;
    }
    RwTexture* pScreen = ScreenTexture(psEngine);
    if (pRaster == NULL || pScreen == NULL)
        return 0;
    RwTextureSetRaster(pScreen, pRaster);
    return 1;
}

void engineVideoScreenRelease(S_GameEngine* psEngine)
{
    // Puts the own picture back first, while the movie raster still exists. When no own raster was
    // noted this does nothing, and the check below takes the movie off instead.
    engineVideoScreenSet(psEngine, 0);
    if (s_sScreen.pMovie != NULL) {
        // The screen must not be left showing a raster that is gone.
        RwTexture* pScreen = ScreenTexture(psEngine);
        if (pScreen != NULL && RwTextureGetRaster(pScreen) == s_sScreen.pMovie)
            RwTextureSetRaster(pScreen, NULL);
        RwRasterDestroy(s_sScreen.pMovie);
    }
    s_sScreen.pMovie = NULL;
    s_sScreen.pOwn = NULL;
}
