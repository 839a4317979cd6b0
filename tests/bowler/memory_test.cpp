#include <gtest/gtest.h>

#include <cstring>

#include "tests/bowler/bowler_test_support.h"

namespace {

CRICKETPLAYER* CardEntry(int k, int iId, const char* pszName)
{
    CRICKETPLAYER* p = &MatchGetRecord()->m_asBowling[0][k];
    p->m_usId = (uint16_t)iId;
    strncpy(p->m_szName, pszName, sizeof(p->m_szName) - 1);
    return p;
}

void Bowl(CRICKETPLAYER* pBowler, CRICKETPLAYER* pOther)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    MatchSetBowler1(pMatch, pBowler);
    MatchSetBowler2(pMatch, pOther);
    BatsmanBowlerMemoryUpdate(theGame()->sBowlingAim.aiHistory);
}

int32_t (&Memory())[2][kAimHistoryEntries] { return theGame()->sBowlingAim.aiHistory; }

std::string NameIn(int iBlock) { return std::string(reinterpret_cast<const char*>(Memory()[iBlock]), 15).c_str(); }

}  // namespace

TEST(BowlerMemory, FollowsTheBowlersThroughAMatch)
{
    ResetBowlingWorld();
    CRICKETPLAYER* pA = CardEntry(0, 11, "akhtar");
    CRICKETPLAYER* pB = CardEntry(1, 12, "bond");
    CRICKETPLAYER* pC = CardEntry(2, 13, "cairns");
    BowlingClearAimHistory();
    Memory()[0][5] = 99;  // left over from before the match

    // First delivery: both blocks cleared, both names in.
    Bowl(pA, pB);
    EXPECT_EQ(NameIn(0), "akhtar");
    EXPECT_EQ(NameIn(1), "bond");
    EXPECT_EQ(Memory()[0][5], 0);

    // The batting side's notes on each bowler travel with his block.
    Memory()[0][6] = 1;
    Memory()[1][6] = 2;

    Bowl(pA, pB);  // same bowler: nothing changes
    EXPECT_EQ(Memory()[0][6], 1);
    EXPECT_EQ(Memory()[1][6], 2);

    Bowl(pB, pA);  // the other end's bowler: the blocks swap
    EXPECT_EQ(NameIn(0), "bond");
    EXPECT_EQ(Memory()[0][6], 2);
    EXPECT_EQ(Memory()[1][6], 1);

    Bowl(pA, pB);  // and back again
    EXPECT_EQ(NameIn(0), "akhtar");
    EXPECT_EQ(Memory()[0][6], 1);

    Bowl(pC, pA);  // a new bowler: the current block moves across, his starts empty
    for (int w = 0; w < kAimHistoryEntries; ++w)
        EXPECT_EQ(Memory()[0][w], 0) << w;
    EXPECT_EQ(NameIn(1), "akhtar");
    EXPECT_EQ(Memory()[1][6], 1);

    Bowl(pA, pC);  // the bowler he replaced comes back at the other end: a swap
    EXPECT_EQ(NameIn(0), "akhtar");
    EXPECT_EQ(Memory()[1][6], 0);
}

TEST(BowlerMemory, ANewMatchStartsAfresh)
{
    ResetBowlingWorld();
    CRICKETPLAYER* pA = CardEntry(0, 11, "akhtar");
    CRICKETPLAYER* pB = CardEntry(1, 12, "bond");
    BowlingClearAimHistory();
    Bowl(pA, pB);
    Memory()[0][6] = 7;

    // The next match's over set-up clears the history; its first delivery names the
    // bowlers again even when the same man opens.
    BowlingClearAimHistory();
    Bowl(pA, nullptr);
    EXPECT_EQ(NameIn(0), "akhtar");
    EXPECT_EQ(NameIn(1), "");
    EXPECT_EQ(Memory()[0][6], 0);

    BatsmanBowlerMemoryUpdate(nullptr);  // no memory to update: nothing happens
}
