// Shirt numbers of the thirteen players on the field.
#include <cstdio>

#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/scene.h"
#include "lib/scene/swap/swap.h"
#include "lib/system/game/game.h"

namespace {

// Puts shirt numbers on slots 0 to 12 by swapping a texture on each player's body. The match
// record supplies batsmen and bowler, the game record fielders and keeper, and the engine's
// players and numbers dictionary are used as they stand, so they come first.
constexpr int kGoidStriker = 0x000;
constexpr int kGoidNonStriker = 0x001;
constexpr int kGoidBowler = 0x102;
constexpr int kGoidFirstFielder = 0x203;
constexpr int kGoidKeeper = 0x30c;
constexpr int kFielders = 9;

}  // namespace

void SetPlayerShirtNumber(S_GameEngine* psEngine, int iGoid, const CRICKETPLAYER* pPlayer)
{
    const int iSlot = iGoid & 0xFF;
    // The mask already keeps the slot from being negative, so only the upper bound is tested.
    if (psEngine == NULL || pPlayer == NULL || iSlot >= kEnginePlayerSlots)
        return;
    char szName[16];
    // Shirt 7 becomes "num07".
    snprintf(szName, sizeof(szName), "num%02d", pPlayer->m_ucShirt);
    engineSwapPlayerNumber(psEngine, iSlot, psEngine->EnginePlayers[iSlot].aPartIds[0], szName,
                           psEngine->pNumbersDictionary);
}

void SetPlayerShirtNumbers(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    S_Game* psGame = theGame();
    CRICKETMATCH* pMatch = MatchGetRecord();
    SetPlayerShirtNumber(psEngine, kGoidStriker, MatchGetBatsman1(pMatch));
    SetPlayerShirtNumber(psEngine, kGoidNonStriker, MatchGetBatsman2(pMatch));
    SetPlayerShirtNumber(psEngine, kGoidBowler, MatchGetBowler1(pMatch));
    // Ids 0x203 to 0x20b, slots 3 to 11; a fielder without a record is passed over.
    for (int k = 0; k < kFielders; ++k)
        SetPlayerShirtNumber(psEngine, kGoidFirstFielder + k, psGame->fielder[k].psPlayer);
    SetPlayerShirtNumber(psEngine, kGoidKeeper, psGame->pKeeperPlayer);
}
