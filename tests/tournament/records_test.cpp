// The competition's record tables: their orders, their binding to the sorted queues, and
// the stored table heads that must read the same on every build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <set>

#include "lib/femenu/femenu.h"
#include "lib/system/memory/memory.h"
#include "lib/tournament/tournament.h"

namespace {

// Clearing the record with memset first leaves each field not set below at zero. Callers pass ids
// from 1 up, because the tests read a player id of 0 as an empty place. Ids and values must fit 16
// bits, or the casts wrap them.
S_CricketUserRecord Rec(int iId, int iValue, int iValue2 = 0, float fRatio = 0.0f)
{
    S_CricketUserRecord s;
    memset(&s, 0, sizeof(s));
    s.m_usPlayerId = static_cast<uint16_t>(iId);
    s.m_usValue = static_cast<uint16_t>(iValue);
    s.m_usValue2 = static_cast<uint16_t>(iValue2);
    s.m_fValue = fRatio;
    s.m_usTeam = 7;
    s.m_usOpponent = 13;
    s.m_usVenue = 23;
    return s;
}

const S_CricketUserRecord kEmpty = {};

CRICKETTOURNAMENT* Current(void) { return &FeGetRoot()->msTournament; }
S_CricketUserRecord* Table(int iSet, int iTable) { return Current()->RecordSets[iSet].asTables[iTable].asEntries; }

// Offers a record the way the match engine does: an entry of the player first, else a push.
void Offer(int iSet, int iTable, const S_CricketUserRecord& s)
{
    // The helper returns void because a fatal assertion can only be used in a void function. A
    // failed ASSERT_NE leaves this helper only; the calling test runs on.
    S_Gsa* q = TournamentGetRecordQueue(iSet, iTable);
    ASSERT_NE(q, nullptr);
    // The update reports success once it finds the player's entry, even if the new record is
    // worse. With 300 stored, an offer of 250 must not reach the push, which knows no player rule
    // and would give the player a second place.
    if (!S_GsaUpdateItem(q, &s))
        S_GsaQueuePush(q, &s);
}

class RecordTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record lives in the shared root object, so an earlier test's entries would otherwise
        // remain. Clearing must come before binding, because the memset also wipes the table heads
        // that InitTournamentQueues writes.
        memset(Current(), 0, sizeof(*Current()));
        InitTournamentQueues(Current(), 0);
    }
};

}  // namespace

TEST(RecordOrders, EmptyPlacesRankBelowAndKeysDecideTheRest)
{
    using Order = int (*)(const void*, const void*);
    struct Case {
        const char* pszWhat;
        Order pfn;
        S_CricketUserRecord a, b;
        // The order's answer for (a, b): 1 when a ranks above b, -1 when below, 0 when level.
        int iExpected;
    };
    // Bowling figures hold wickets in the first value and runs in the second: 5/25 beats 5/30 on
    // runs, but 6/60 beats 5/25 because wickets come first. In "empty v ratio 0" both ratios are
    // 0, so the expected -1 shows that emptiness is decided before the key.
    const Case kCases[] = {
        {"empty v empty", UserRecordOrderHighValueBest, kEmpty, kEmpty, 0},
        {"empty v filled", UserRecordOrderLowValueBest, kEmpty, Rec(1, 40), -1},
        {"filled v empty", UserRecordOrderLowValueBest, Rec(1, 40), kEmpty, 1},
        {"a value of 0 is still an entry", UserRecordOrderHighValueBest, Rec(1, 0), kEmpty, 1},
        {"higher value", UserRecordOrderHighValueBest, Rec(1, 90), Rec(2, 80), 1},
        {"equal value", UserRecordOrderHighValueBest, Rec(1, 80), Rec(2, 80), 0},
        {"fewer balls", UserRecordOrderLowValueBest, Rec(1, 40), Rec(2, 45), 1},
        {"more balls", UserRecordOrderLowValueBest, Rec(1, 45), Rec(2, 40), -1},
        {"5/30 v 5/30", UserRecordOrderBowlingFigures, Rec(1, 5, 30), Rec(2, 5, 30), 0},
        {"5/25 v 5/30", UserRecordOrderBowlingFigures, Rec(1, 5, 25), Rec(2, 5, 30), 1},
        {"6/60 v 5/25", UserRecordOrderBowlingFigures, Rec(1, 6, 60), Rec(2, 5, 25), 1},
        {"higher ratio", UserRecordOrderHighRatioBest, Rec(1, 0, 0, 55.5f), Rec(2, 0, 0, 41.0f), 1},
        {"lower ratio", UserRecordOrderLowRatioBest, Rec(1, 0, 0, 3.5f), Rec(2, 0, 0, 4.0f), 1},
        {"empty v ratio 0", UserRecordOrderLowRatioBest, kEmpty, Rec(2, 0, 0, 0.0f), -1},
        {"NaN only ties", UserRecordOrderHighRatioBest, Rec(1, 0, 0, NAN), Rec(2, 0, 0, 1.0f), 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(c.pfn(&c.a, &c.b), c.iExpected) << c.pszWhat;
        // Sorting needs an order that agrees with itself, so swapping the arguments must flip the
        // sign; a tie stays 0 both ways.
        EXPECT_EQ(c.pfn(&c.b, &c.a), -c.iExpected) << c.pszWhat << " (reversed)";
    }

    S_PartnershipRecord sNone = {}, sFifty = {}, sSamePair = {};
    sFifty.m_usTotal = 50;
    sFifty.m_usBatsman1 = 3;
    sFifty.m_usBatsman2 = 4;
    sSamePair = sFifty;
    EXPECT_EQ(PartnershipRecordOrder(&sNone, &sNone), 0);
    EXPECT_EQ(PartnershipRecordOrder(&sFifty, &sNone), 1);
    EXPECT_EQ(PartnershipRecordOrder(&sFifty, &sSamePair), 0);

    // Records a and b share a player but not a value, a and c share a value but not a player, so
    // only the id can make the match.
    const S_CricketUserRecord a = Rec(9, 10), b = Rec(9, 99), c = Rec(8, 10);
    EXPECT_EQ(UserRecordSamePlayer(&a, &b), 1);
    EXPECT_EQ(UserRecordSamePlayer(&a, &c), 0);
    // Two empty places both hold id 0 and still must not match, or an empty place could pass for a
    // player's entry.
    EXPECT_EQ(UserRecordSamePlayer(&kEmpty, &kEmpty), 0);
}

// The stored heads describe each table without an address: the same words on every build.
TEST_F(RecordTables, StoredHeadsHoldBuildIndependentValues)
{
    for (int iSet = 0; iSet < kTournamentRecordSets; ++iSet) {
        const S_RecordSet& sSet = Current()->RecordSets[iSet];
        for (int k = 0; k < kTournamentRecordTables; ++k) {
            const S_RecordTableHead& h = sSet.asTables[k].sHead;
            // A set takes 6200 bytes and a table 308, so set 1, table 2 gives 12 + 6200 + 616 =
            // 6828. Changing the size of an entry or a head shifts these stored values.
            EXPECT_EQ(h.uEntriesOffset, 12u + 6200u * iSet + 308u * k);
            EXPECT_EQ(h.uEntrySize, 28u);
            EXPECT_EQ(h.uCount, 10u);
            EXPECT_EQ(h.uCapacity, 10u);
            EXPECT_EQ(h.uInitialised, 1u);
            EXPECT_EQ(h.uSamePlayer, 1u);
        }
        const S_RecordTableHead& p = sSet.sPartnerships.sHead;
        // The partnership table follows the 19 player tables of its set: 19 * 308 = 5852.
        EXPECT_EQ(p.uEntriesOffset, 12u + 6200u * iSet + 5852u);
        EXPECT_EQ(p.uEntrySize, 32u);
        EXPECT_EQ(p.uOrder, RECORD_ORDER_PARTNERSHIP);
        EXPECT_EQ(p.uSamePlayer, 0u);
    }
    struct Case {
        int iTable;
        uint32_t uOrder;
    };
    // A sample of tables, checked in one set. The direction matters: the quickest fifties in table
    // 5 need the low-value order, or the slowest would rank best.
    const Case kOrders[] = {{0, RECORD_ORDER_HIGH_VALUE},  {1, RECORD_ORDER_HIGH_RATIO}, {4, RECORD_ORDER_LOW_VALUE},
                            {5, RECORD_ORDER_LOW_VALUE},   {10, RECORD_ORDER_LOW_RATIO}, {11, RECORD_ORDER_LOW_RATIO},
                            {12, RECORD_ORDER_BOWLING_FIGURES}, {14, RECORD_ORDER_LOW_RATIO}, {18, RECORD_ORDER_HIGH_VALUE}};
    for (const Case& c : kOrders)
        EXPECT_EQ(Current()->RecordSets[2].asTables[c.iTable].sHead.uOrder, c.uOrder) << c.iTable;
}

TEST_F(RecordTables, QueuesWorkOnTheCurrentRecordsTables)
{
    for (int iSet = 0; iSet < kTournamentRecordSets; ++iSet) {
        for (int k = 0; k < kTournamentRecordTables; ++k) {
            S_Gsa* q = TournamentGetRecordQueue(iSet, k);
            ASSERT_NE(q, nullptr);
            // The queue works directly on the record's own entries, so a push changes the
            // tournament record without any copying back.
            EXPECT_EQ(q->pData, Table(iSet, k));
            EXPECT_EQ(q->uElementSize, 28u);
            EXPECT_EQ(q->uCount, 10u);   // a table is always full: empty places are entries
            EXPECT_EQ(q->pfnMatch, UserRecordSamePlayer);
        }
    }
    // Sets run from 0 to 3 and tables from 0 to 18; the indexes just outside give null instead of
    // a queue.
    EXPECT_EQ(TournamentGetRecordQueue(-1, 0), nullptr);
    EXPECT_EQ(TournamentGetRecordQueue(4, 0), nullptr);
    EXPECT_EQ(TournamentGetRecordQueue(0, 19), nullptr);
    EXPECT_EQ(TournamentGetPartnershipRecords(3), Current()->RecordSets[3].sPartnerships.asEntries);
    EXPECT_EQ(TournamentGetPartnershipRecords(4), nullptr);
    InitTournamentQueues(nullptr, 1);   // logged, nothing else
}

TEST_F(RecordTables, AQuickestFiftyListsFirstWithNineEmptyPlaces)
{
    Offer(TOURNAMENT_SET_ODI, 5, Rec(11, 40));
    // Entries are sorted from worst to best. Empty places rank below any filled one, so they
    // gather at the front and the single entry lands in place 9.
    const S_CricketUserRecord* p = Table(TOURNAMENT_SET_ODI, 5);
    EXPECT_EQ(p[9].m_usPlayerId, 11);   // the best is the last entry
    EXPECT_EQ(p[9].m_usValue, 40);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(memcmp(&p[k], &kEmpty, sizeof(kEmpty)), 0) << k;
    // Other sets are untouched.
    EXPECT_EQ(Table(TOURNAMENT_SET_ONE_DAY, 5)[9].m_usPlayerId, 0);
}

TEST_F(RecordTables, APlayerHoldsOneEntryReplacedOnlyWhenBetter)
{
    struct Step {
        int iTable, iId, iValue;
        int iExpectedValue;   // the player's one entry afterwards
    };
    // The rows run in order on the same tables, so each starts from what the one before left: 250
    // is refused because 300 is already there, and 320 then replaces it.
    const Step kSteps[] = {
        {0, 5, 300, 300}, {0, 5, 250, 300}, {0, 5, 320, 320},   // most runs: higher replaces
        {5, 5, 40, 40},   {5, 5, 45, 40},   {5, 5, 33, 33},     // quickest fifty: fewer replaces
    };
    for (const Step& s : kSteps) {
        Offer(TOURNAMENT_SET_TEST, s.iTable, Rec(s.iId, s.iValue));
        int iEntries = 0;
        for (int k = 0; k < 10; ++k) {
            const S_CricketUserRecord& r = Table(TOURNAMENT_SET_TEST, s.iTable)[k];
            if (r.m_usPlayerId != s.iId)
                continue;
            ++iEntries;
            EXPECT_EQ(r.m_usValue, s.iExpectedValue) << s.iTable << ": " << s.iValue;
        }
        // A count of two would mean that the offer was pushed beside the old entry instead of
        // being matched to it.
        EXPECT_EQ(iEntries, 1) << s.iTable << ": " << s.iValue;
    }
}

TEST_F(RecordTables, AFullTableKeepsTheTenBestInOrder)
{
    // Twelve players in an order that is neither sorted nor reversed.
    const int kValues[12] = {70, 20, 110, 90, 30, 120, 60, 10, 100, 40, 80, 50};
    // Each id is new, so each offer becomes a push. The first ten fill the table; then 80 drives
    // out 10 and 50 drives out 20, leaving 30 to 120.
    for (int i = 0; i < 12; ++i)
        Offer(TOURNAMENT_SET_ONE_DAY, 2, Rec(100 + i, kValues[i]));
    const S_CricketUserRecord* p = Table(TOURNAMENT_SET_ONE_DAY, 2);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(p[k].m_usValue, 30 + 10 * k) << k;
    // Bowling figures: equal figures both stay, fewer runs rank above, more wickets above all.
    Offer(TOURNAMENT_SET_ONE_DAY, 12, Rec(1, 5, 30));
    Offer(TOURNAMENT_SET_ONE_DAY, 12, Rec(2, 5, 30));
    Offer(TOURNAMENT_SET_ONE_DAY, 12, Rec(3, 5, 25));
    Offer(TOURNAMENT_SET_ONE_DAY, 12, Rec(4, 6, 60));
    const S_CricketUserRecord* b = Table(TOURNAMENT_SET_ONE_DAY, 12);
    EXPECT_EQ(b[9].m_usPlayerId, 4);
    EXPECT_EQ(b[8].m_usPlayerId, 3);
    // The order calls equal figures level, so which of the two players comes first is left open; a
    // set compares them without fixing it.
    EXPECT_EQ(std::set<int>({b[7].m_usPlayerId, b[6].m_usPlayerId}), std::set<int>({1, 2}));
    EXPECT_EQ(b[5].m_usPlayerId, 0);
}

// The partnership table keeps no player rule: the same pair may hold two places.
TEST_F(RecordTables, ThePartnershipTableTakesTheSamePairTwice)
{
    const S_RecordTableHead& h = Current()->RecordSets[0].sPartnerships.sHead;
    ASSERT_EQ(h.uSamePlayer, 0u);
    S_PartnershipRecord asEntries[10] = {};
    S_Gsa sQueue;
    // This queue is given an order but no match function, like the stored head with its player
    // flag at 0.
    S_GsaInit(&sQueue, asEntries, sizeof(S_PartnershipRecord), 10, PartnershipRecordOrder);
    S_PartnershipRecord s = {};
    s.m_usBatsman1 = 3;
    s.m_usBatsman2 = 4;
    s.m_usTotal = 80;
    S_GsaQueuePush(&sQueue, &s);
    s.m_usTotal = 120;
    S_GsaQueuePush(&sQueue, &s);
    EXPECT_EQ(asEntries[9].m_usTotal, 120);
    EXPECT_EQ(asEntries[8].m_usTotal, 80);
    EXPECT_EQ(asEntries[8].m_usBatsman1, 3);
}

// Binding leaves the entries alone, rewrites the heads whatever they held, and a record
// pushed out of the side table by others is bound again on first use.
TEST_F(RecordTables, RebindingKeepsEntriesAndSurvivesOtherRecords)
{
    Offer(TOURNAMENT_SET_FIRST_CLASS, 9, Rec(21, 12));
    S_RecordTableHead& h = Current()->RecordSets[TOURNAMENT_SET_FIRST_CLASS].asTables[9].sHead;
    // Filling the head with junk proves that binding writes it afresh. The reference h stays
    // valid, since the head is rewritten in place.
    memset(&h, 0xee, sizeof(h));
    InitTournamentQueues(Current(), 1);
    EXPECT_EQ(h.uEntriesOffset, 12u + 6200u * 3 + 308u * 9);
    EXPECT_EQ(Table(TOURNAMENT_SET_FIRST_CLASS, 9)[9].m_usPlayerId, 21);

    // Binding six further records is meant to displace the current one from the side table. They
    // are value-initialised, so their tables start empty.
    std::unique_ptr<CRICKETTOURNAMENT[]> pOthers(new CRICKETTOURNAMENT[6]());
    for (int i = 0; i < 6; ++i)
        InitTournamentQueues(&pOthers[i], 0);
    // The lookup has to bind the current record again; a stale queue would still point into one of
    // the other records.
    S_Gsa* q = TournamentGetRecordQueue(TOURNAMENT_SET_FIRST_CLASS, 9);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->pData, Table(TOURNAMENT_SET_FIRST_CLASS, 9));
    Offer(TOURNAMENT_SET_FIRST_CLASS, 9, Rec(22, 15));
    EXPECT_EQ(Table(TOURNAMENT_SET_FIRST_CLASS, 9)[9].m_usPlayerId, 22);
    // The last record bound must not have received the entry offered to the current one.
    EXPECT_EQ(pOthers[5].RecordSets[3].asTables[9].asEntries[9].m_usPlayerId, 0);
}

// Tables read from a save are outside data: any bytes in them must sort without harm.
TEST_F(RecordTables, TablesOfAnyBytesStayUsable)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    uint8_t* pBytes = reinterpret_cast<uint8_t*>(Current()->RecordSets);
    for (size_t i = 0; i < sizeof(Current()->RecordSets); ++i)
        pBytes[i] = static_cast<uint8_t>(rng());
    // The random bytes covered the heads as well as the entries, so binding has to restore sizes
    // and counts before a queue is used.
    InitTournamentQueues(Current(), 1);
    for (int iSet = 0; iSet < kTournamentRecordSets; ++iSet)
        for (int k = 0; k < kTournamentRecordTables; ++k) {
            // Random bytes can form NaN ratios and unsorted entries, so where this record lands is
            // not checked, only that the count and capacity stay at 10.
            Offer(iSet, k, Rec(60000, 65535, 0, 1e30f));
            S_Gsa* q = TournamentGetRecordQueue(iSet, k);
            EXPECT_EQ(q->uCount, 10u);
            EXPECT_EQ(Current()->RecordSets[iSet].asTables[k].sHead.uCapacity, 10u);
        }
}
