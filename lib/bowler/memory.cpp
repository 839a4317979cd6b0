// A batsman's memory of the two bowlers: one 14-word block for the bowler of the current
// end and one for the bowler of the other end. The blocks follow the bowlers: a bowler who
// changes ends takes his block with him, a new bowler starts with an empty one.

#include <cstring>

#include "lib/bowler/bowler.h"
#include "lib/bowler/bowler_local.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"

namespace {

// Words of a block: the bowler's name first, the flags last; the words between are the
// batting side's own notes on him.
constexpr int kMemoryNameWords = kPlayerNameSize / 4;
constexpr int kMemoryFlagsWord = kAimHistoryEntries - 1;
static_assert(kMemoryNameWords < kMemoryFlagsWord, "the name must leave room for the flags");

// Who the two blocks belong to: [0] the bowler of the last delivery, [1] the one before
// him at the other end. Cleared with the blocks at every match start.
struct S_BowlerMemoryState {
    int32_t bFirstDelivery = 1;
    int32_t aiBowlerId[2] = {0, 0};
};
S_BowlerMemoryState s_sMemory;

int PlayerIdOf(const CRICKETPLAYER* pPlayer) { return pPlayer != nullptr ? pPlayer->m_usId : 0; }

void CopyName(int32_t* piBlock, const CRICKETPLAYER* pPlayer)
{
    if (pPlayer == nullptr)
        return;
    // The stored name need not be terminated: take at most 15 characters and end it.
    char acName[kPlayerNameSize] = {};
    memcpy(acName, pPlayer->m_szName, strnlen(pPlayer->m_szName, sizeof(acName) - 1));
    memcpy(piBlock, acName, sizeof(acName));
}

}  // namespace

void BowlerMemoryReset(void)
{
    s_sMemory = S_BowlerMemoryState();
}

void BatsmanBowlerMemoryUpdate(int32_t (*paiMemory)[kAimHistoryEntries])
{
    if (paiMemory == nullptr)
        return;
    CRICKETMATCH* pMatch = MatchGetRecord();
    const CRICKETPLAYER* pBowler = MatchGetBowler1(pMatch);
    const int iBowler = PlayerIdOf(pBowler);
    const size_t uBlock = sizeof(paiMemory[0]);

    if (s_sMemory.bFirstDelivery) {
        const CRICKETPLAYER* pOther = MatchGetBowler2(pMatch);
        memset(paiMemory, 0, 2 * uBlock);
        CopyName(paiMemory[0], pBowler);
        CopyName(paiMemory[1], pOther);
        s_sMemory.bFirstDelivery = 0;
        s_sMemory.aiBowlerId[0] = iBowler;
        s_sMemory.aiBowlerId[1] = PlayerIdOf(pOther);
        return;
    }
    if (iBowler == s_sMemory.aiBowlerId[0])
        return;

    if (iBowler == s_sMemory.aiBowlerId[1]) {
        // The bowlers changed ends: so do their blocks.
        int32_t aiSwap[kAimHistoryEntries];
        memcpy(aiSwap, paiMemory[0], uBlock);
        memcpy(paiMemory[0], paiMemory[1], uBlock);
        memcpy(paiMemory[1], aiSwap, uBlock);
    } else {
        // A new bowler: the one he replaces is now the other end's.
        memcpy(paiMemory[1], paiMemory[0], uBlock);
        memset(paiMemory[0], 0, uBlock);
    }
    s_sMemory.aiBowlerId[1] = s_sMemory.aiBowlerId[0];
    s_sMemory.aiBowlerId[0] = iBowler;
}
