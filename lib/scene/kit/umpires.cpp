// The match's two umpires: which two of six, and their faces, arms and build.
#include <cstring>

#include "lib/match/record/record.h"
#include "lib/match/sim/sim.h"
#include "lib/scene/bones/bones.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/scene.h"
#include "lib/scene/swap/swap.h"
#include "lib/scene/team/team.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// Chooses two different umpires from one random number, stores them in the match record, and later
// dresses slots 13 and 14 from that record. The record is the only link between the two steps, so
// it must be filled before ApplyUmpireModels runs. A row's position is the umpire's number.
const S_UmpireRow kasUmpires[kUmpires] = {
    {50, 8, "face4a", "arm1"}, {51, 8, "face4b", "arm1"},  {52, 9, "face4c", "arm2"},
    {53, 11, "face4d", "arm1"}, {54, 8, "face4e", "arm1"}, {55, 9, "face4f", "arm2"},
};

// Expects 0 or more, which the callers' masks ensure; 14 gives 2.
int ReduceBelowSix(int i)
{
    return i >= kUmpires ? i % kUmpires : i;
}

}  // namespace

const S_UmpireRow* UmpireRow(int iUmpire)
{
    return iUmpire >= 0 && iUmpire < kUmpires ? &kasUmpires[iUmpire] : NULL;
}

void PickUmpiresFrom(int iRandom, int* piFirst, int* piSecond)
{
    // Bits 8 to 11 give the first umpire and bits 0 to 3 the second. With 0x2E8 these are 2 and 8,
    // and 8 reduces to 2; being equal, the first moves on to 3.
    int a = ReduceBelowSix((iRandom >> 8) & 15);
    const int b = ReduceBelowSix(iRandom & 15);
    if (a == b)
        a = (a + 1) % kUmpires;
    *piFirst = a;
    *piSecond = b;
}

void PickUmpires(void)
{
    int iFirst = 0;
    int iSecond = 0;
    PickUmpiresFrom(MatchRandom(), &iFirst, &iSecond);
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_acUmpire[0] = static_cast<int8_t>(iFirst);
    pMatch->m_acUmpire[1] = static_cast<int8_t>(iSecond);
}

void ApplyUmpireModels(void)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL)
        return;
    const CRICKETMATCH* pMatch = MatchGetRecord();
    for (int k = 0; k < 2; ++k) {
        const int iSlot = kUmpireFirstSlot + k;
        // The numbers come from the match record, which a saved game brings back.
        const S_UmpireRow* psRow = UmpireRow(pMatch->m_acUmpire[k]);
        // A number outside the table leaves this umpire undressed but not the other.
        if (psRow == NULL) {
            LogPrintf("Error : (ApplyUmpireModels) : no umpire %d!\n", pMatch->m_acUmpire[k]);
            continue;
        }
        // The swaps below read aPartIds, so the parts are set first.
        const int aiParts[kPlayerElementSlots] = {-1, psRow->iFace, -1};
        engineSetPlayerParts(psEngine, iSlot, kPlayerElementSlots, aiParts);
        S_EnginePlayer* psPlayer = &psEngine->EnginePlayers[iSlot];
        DebugTrace("Umpire %d iFace %d, Set %s %s", k, psRow->iFace, psRow->pszFace, psRow->pszArm);
        RwTexDictionary* pPlayers = psEngine->pPlayersDictionary;
        engineSwapPlayerFace(psEngine, iSlot, psPlayer->aPartIds[1], psRow->pszFace, pPlayers);
        // The body element gets the face texture too, besides the arm's.
        engineSwapPlayerFace(psEngine, iSlot, psPlayer->aPartIds[0], psRow->pszFace, pPlayers);
        engineSwapPlayerArm(psEngine, iSlot, psPlayer->aPartIds[0], psRow->pszArm, pPlayers);
        // An unknown type leaves the present bone sizes alone.
        if (const BoneSizePair* paSizes = BoneSizesGetType(psRow->iBoneSizes))
            memcpy(psPlayer->aBoneSizes, paSizes, kBoneSizeBones * sizeof(BoneSizePair));
    }
}
