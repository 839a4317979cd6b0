// The two teams' kits: their dictionaries and who wears which.
#include <cstdio>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/scene.h"
#include "lib/scene/swap/swap.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

constexpr const char* kKitFile = "team_pc.txd";
// A kit folder and its file name together fit a path of this many bytes.
constexpr size_t kKitPathBytes = 256;

// Slots and the elements each wears a kit on: the body first, then its headwear.
struct S_KitDressing {
    int iFirstSlot;
    int iLastSlot;
    int aiElements[3];  // -1 ends
    bool bBatting;      // the batting side's kit (team 1's at load)
};
constexpr S_KitDressing kasDressing[] = {
    {0, 1, {0, 30, 31}, true},    // batsmen: body, the two headwears
    {2, 2, {1, 45, -1}, false},   // bowler
    {3, 11, {2, 47, -1}, false},  // fielders
    {12, 12, {3, 49, -1}, false}, // wicket keeper
};

// Dresses the slots of the table: every element (bBodyOnly: the body alone) in the kit of
// its side.
void Dress(S_GameEngine* psEngine, RwTexDictionary* pBatting, RwTexDictionary* pFielding, bool bBodyOnly)
{
    for (const S_KitDressing& sRow : kasDressing) {
        for (int iSlot = sRow.iFirstSlot; iSlot <= sRow.iLastSlot; ++iSlot) {
            for (int iElement : sRow.aiElements) {
                if (iElement < 0)
                    break;
                EngineSwapPlayerUniformCricket(psEngine, iSlot, iElement, sRow.bBatting ? pBatting : pFielding);
                if (bBodyOnly)
                    break;
            }
        }
    }
}

}  // namespace

int LoadTeamUniforms(S_GameEngine* psEngine, const char* pszFolderA, const char* pszFolderB)
{
    if (psEngine == NULL)
        return 0;
    RwTexDictionary* pPrevious = RwTexDictionaryGetCurrent();
    const char* apszFolders[2] = {pszFolderA, pszFolderB};
    for (int i = 0; i < 2; ++i) {
        RwTexDictionary*& pKits = psEngine->apKitDictionaries[i];
        // A kit left by an earlier load without its unload would only be lost.
        if (pKits != NULL) {
            if (pPrevious == pKits)
                pPrevious = NULL;
            RwTexDictionaryDestroy(pKits);
            pKits = NULL;
        }
        // The folders come from team records a user can edit: a path that does not fit is
        // a missing kit, never a longer write.
        const char* pszFolder = apszFolders[i] != NULL ? apszFolders[i] : "";
        char szPath[kKitPathBytes];
        const int iLength = snprintf(szPath, sizeof(szPath), "%s%s", pszFolder, kKitFile);
        if (iLength > 0 && static_cast<size_t>(iLength) < sizeof(szPath))
            pKits = engineLoadTexDictionary(szPath);
        if (pKits == NULL) {
            LogPrintf("ERROR : Failed to load texture dictionary %s%s\n", pszFolder, kKitFile);
            RwTexDictionarySetCurrent(pPrevious);
            return 0;
        }
        LogPrintf("[ -> Dictionary : Team %d : %s]\n", i + 1, szPath);
    }
    RwTexDictionarySetCurrent(pPrevious);
    return 1;
}

int LoadingSyncDefaultUniforms(S_GameEngine* psEngine)
{
    if (psEngine == NULL || psEngine->apKitDictionaries[0] == NULL || psEngine->apKitDictionaries[1] == NULL)
        return 0;
    Dress(psEngine, psEngine->apKitDictionaries[0], psEngine->apKitDictionaries[1], false);
    return 1;
}

int SyncTeamUniforms(S_GameEngine* psEngine, int bTeam1Batting)
{
    if (psEngine == NULL || psEngine->apKitDictionaries[0] == NULL || psEngine->apKitDictionaries[1] == NULL)
        return 0;
    RwTexDictionary* pTeam1 = psEngine->apKitDictionaries[0];
    RwTexDictionary* pTeam2 = psEngine->apKitDictionaries[1];
    // Only the bodies change: the headwear keeps the kit of the load's dressing.
    if (bTeam1Batting)
        Dress(psEngine, pTeam1, pTeam2, true);
    else
        Dress(psEngine, pTeam2, pTeam1, true);
    return 1;
}
