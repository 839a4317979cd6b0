/*
 * Checks a sorted array queue over storage the caller owns, and a sorter that rewrites a list of
 * tokens inside its own text buffer. The queue tests hand S_GsaInit a table of records, offer
 * further ones through S_GsaQueuePush or S_GsaUpdateItem, then read the table itself to see what
 * was kept and where. ByScore puts the weakest record at index 0, the one a full queue gives up
 * first. The token tests copy each text into a writable buffer, since the result replaces the
 * input and must fit in its length.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/system/memory/memory.h"
#include "tests/support/log_capture.h"

namespace {

// The score alone decides the order; the id tells apart records that tie and is what SameId
// matches on.
struct Record {
    int iScore;
    int iId;
};

// Shared by the whole program run, so a test that reads it must set it to 0 first.
int s_iCompares = 0;

// Ascending order: a negative result places pA nearer index 0.
int ByScore(const void* pA, const void* pB)
{
    ++s_iCompares;
    // Compared rather than subtracted, because the difference of two ints can overflow and flip
    // the sign.
    const int a = ((const Record*)pA)->iScore, b = ((const Record*)pB)->iScore;
    return a < b ? -1 : a > b ? 1 : 0;
}

// Nonzero means a match, the reverse of a compare function, where 0 means equal.
int SameId(const void* pA, const void* pB)
{
    return ((const Record*)pA)->iId == ((const Record*)pB)->iId;
}

// The offered record: its storage outlives the call that copies it.
const Record* Rec(int iScore, int iId)
{
    // One slot shared by every call: the next Rec overwrites the record the last one returned, so
    // use the pointer before calling again.
    static Record s_sRecord;
    s_sRecord = {iScore, iId};
    return &s_sRecord;
}

// Lists the scores in storage order without sorting them, so a comparison also proves the order.
std::vector<int> Scores(const Record* psRecords, int iCount)
{
    std::vector<int> scores;
    for (int i = 0; i < iCount; ++i)
        scores.push_back(psRecords[i].iScore);
    return scores;
}

}  // namespace

TEST(Gsa, AFullBestTenQueueKeepsTheBestTenInOrder)
{
    Record asTable[10] = {};
    S_Gsa sGsa;
    // Init sets the count to the capacity, so the ten zeroed records count as entries and the
    // queue starts full. Each zero is then a weakest record for a real score to push out.
    ASSERT_EQ(S_GsaInit(&sGsa, asTable, sizeof(Record), 10, ByScore), &sGsa);
    EXPECT_EQ(sGsa.uCount, 10u);
    EXPECT_EQ(sGsa.uCapacity, 10u);
    EXPECT_EQ(sGsa.uInitialised, 1u);
    EXPECT_EQ(S_GsaIsFull(&sGsa), 1);

    const int kOffers[] = {42, 7, 99, 13, 58, 77, 3, 64, 21, 88, 35, 91, 50, 12, 70, 5, 83, 29, 61, 95};
    int iId = 1;
    for (int iScore : kOffers)
        S_GsaQueuePush(&sGsa, Rec(iScore, iId++));
    // Ten of the twenty offers remain, weakest first; 50 is the best score that misses out.
    EXPECT_EQ(Scores(asTable, 10), (std::vector<int>{58, 61, 64, 70, 77, 83, 88, 91, 95, 99}));
    EXPECT_EQ(sGsa.uCount, 10u);
}

TEST(Gsa, AFullQueueRefusesWhatDoesNotBeatTheWeakest)
{
    Record asTable[10];
    for (int i = 0; i < 10; ++i)
        asTable[i] = {10 * (i + 1), i};
    S_Gsa sGsa;
    S_GsaInit(&sGsa, asTable, sizeof(Record), 10, ByScore);

    // A refusal returns 0 for a tie and a positive number for a worse record, while an accepted
    // one returns the count, here 10. A positive result alone therefore doesn't mean the record
    // went in.
    EXPECT_EQ(S_GsaQueuePush(&sGsa, Rec(10, 50)), 0);  // equal: refused
    EXPECT_GT(S_GsaQueuePush(&sGsa, Rec(5, 51)), 0);   // below: refused
    EXPECT_EQ(asTable[0].iId, 0);
    // 55 drops the 10, moves 20 to 50 down one place and lands at index 4, between 50 and 60.
    EXPECT_EQ(S_GsaQueuePush(&sGsa, Rec(55, 52)), 10);
    EXPECT_EQ(Scores(asTable, 10), (std::vector<int>{20, 30, 40, 50, 55, 60, 70, 80, 90, 100}));
    EXPECT_EQ(asTable[4].iId, 52);
}

TEST(Gsa, EqualRecordsKeepOneFixedOrder)
{
    Record asTable[4] = {{1, 100}, {5, 101}, {5, 102}, {9, 103}};
    S_Gsa sGsa;
    S_GsaInit(&sGsa, asTable, sizeof(Record), 4, ByScore);
    // The newcomer goes below the records it ties with; the old ones keep their order.
    S_GsaQueuePush(&sGsa, Rec(5, 200));
    // The push drops record 100 with score 1, and 200 takes index 0, beneath 101 and 102, which
    // also score 5.
    EXPECT_EQ(asTable[0].iId, 200);
    EXPECT_EQ(asTable[1].iId, 101);
    EXPECT_EQ(asTable[2].iId, 102);
    EXPECT_EQ(asTable[3].iId, 103);
}

TEST(Gsa, AQueueThatIsNotFullGrows)
{
    Record asTable[4] = {};
    S_Gsa sGsa;
    S_GsaInit(&sGsa, asTable, sizeof(Record), 4, ByScore);
    // Init leaves the count at the capacity, so a queue that is to start empty needs it cleared by
    // hand.
    sGsa.uCount = 0;
    EXPECT_EQ(S_GsaIsEmpty(&sGsa), 1);
    EXPECT_EQ(S_GsaIsFull(&sGsa), 0);

    s_iCompares = 0;
    EXPECT_EQ(S_GsaQueuePush(&sGsa, Rec(30, 1)), 1);
    EXPECT_EQ(s_iCompares, 0);  // the first record needs no comparing
    EXPECT_EQ(S_GsaQueuePush(&sGsa, Rec(10, 2)), 2);
    EXPECT_EQ(S_GsaQueuePush(&sGsa, Rec(20, 3)), 3);
    EXPECT_EQ(Scores(asTable, 3), (std::vector<int>{10, 20, 30}));
    // An item taken from the array itself survives the shift.
    EXPECT_EQ(S_GsaQueuePush(&sGsa, &asTable[2]), 4);
    EXPECT_EQ(Scores(asTable, 4), (std::vector<int>{10, 20, 30, 30}));
    EXPECT_EQ(S_GsaIsFull(&sGsa), 1);
}

TEST(Gsa, UpdateReplacesTheSameRecordOnlyWhenItImproves)
{
    Record asTable[4] = {{10, 1}, {20, 2}, {30, 3}, {40, 4}};
    S_Gsa sGsa;
    S_GsaInit(&sGsa, asTable, sizeof(Record), 4, ByScore);
    EXPECT_EQ(S_GsaUpdateItem(&sGsa, Rec(50, 2)), 0);  // no match function yet
    ASSERT_EQ(S_GsaSetMatch(&sGsa, SameId), &sGsa);

    // The result 1 says a matching record was found, not that it was replaced; the unchanged
    // scores show that 15 did not displace 20.
    EXPECT_EQ(S_GsaUpdateItem(&sGsa, Rec(15, 2)), 1);  // worse: kept
    EXPECT_EQ(Scores(asTable, 4), (std::vector<int>{10, 20, 30, 40}));
    // Record 2 rises from 20 to 50 and moves from index 1 to index 3, so 30 and 40 each step down.
    EXPECT_EQ(S_GsaUpdateItem(&sGsa, Rec(50, 2)), 1);  // better: replaced, re-sorted
    EXPECT_EQ(Scores(asTable, 4), (std::vector<int>{10, 30, 40, 50}));
    EXPECT_EQ(asTable[3].iId, 2);
    EXPECT_EQ(S_GsaUpdateItem(&sGsa, Rec(99, 9)), 0);  // nobody to update
    EXPECT_EQ(S_GsaUpdateItem(&sGsa, nullptr), 0);
    EXPECT_EQ(S_GsaUpdateItem(nullptr, &asTable[0]), 0);
}

TEST(Gsa, MissingQueueItemOrCompareIsLoggedAndChangesNothing)
{
    LogCapture log;
    Record asTable[2] = {{1, 1}, {2, 2}};
    Record sItem = {5, 5};
    S_Gsa sGsa;
    EXPECT_EQ(S_GsaInit(nullptr, asTable, sizeof(Record), 2, ByScore), nullptr);
    EXPECT_EQ(S_GsaSetMatch(nullptr, SameId), nullptr);
    S_GsaInit(&sGsa, asTable, sizeof(Record), 2, nullptr);

    EXPECT_EQ(S_GsaQueuePush(nullptr, &sItem), -1);
    EXPECT_EQ(S_GsaQueuePush(&sGsa, nullptr), -1);
    EXPECT_EQ(S_GsaQueuePush(&sGsa, &sItem), -1);
    // Only the three pushes log; the calls above with a null queue return null without a line.
    std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 3u);
    char szExpected[128];
    // Built at run time because the item's address, and the way %p prints a null pointer, can
    // vary.
    snprintf(szExpected, sizeof(szExpected), "[S_GsaQueuePush] : No Queue or Item : %p | %p!!!\n",
             (void*)nullptr, (void*)&sItem);
    EXPECT_EQ(lines[0], szExpected);
    EXPECT_EQ(lines[2], "[S_GsaQueuePush] : No Compare Function!!!\n");
    EXPECT_EQ(asTable[0].iScore, 1);
    EXPECT_EQ(asTable[1].iScore, 2);

    // A null queue reads as full and as not empty, so a caller asking for room is told there is
    // none.
    EXPECT_EQ(S_GsaIsFull(nullptr), 1);
    EXPECT_EQ(S_GsaIsEmpty(nullptr), 0);
    // A queue of no places takes nothing.
    S_GsaInit(&sGsa, asTable, sizeof(Record), 0, ByScore);
    // Having no places is a plain refusal, 0, not the -1 given for a missing argument.
    EXPECT_EQ(S_GsaQueuePush(&sGsa, &sItem), 0);
}

TEST(UtilSortTokenList, SortsJoinsAndCounts)
{
    // With a limit of 2, pear and apple are taken before sorting, so fig is dropped although it
    // sorts ahead of pear.
    const struct {
        const char* pszText;
        const char* pszSeparator;
        int iMax;
        const char* pszExpected;
        int iExpected;
    } kCases[] = {
        {"pear|apple|fig", "|", 50, "apple|fig|pear", 3},
        {"pear|apple|fig", "|", 2, "apple|pear", 2},
        {"||b||a|", "|", 50, "a|b", 2},  // empty tokens vanish
        {"|||", "|", 50, "", 0},
        {"", "|", 50, "", 0},
        {"c|b|a", "|", 1, "c", 1},        // at most max tokens, taken from the front
        {"Zeta|alpha|Beta", "|", 50, "Beta|Zeta|alpha", 3},  // byte order: capitals first
    };
    for (const auto& c : kCases) {
        // The copy includes the terminating zero, and is needed because the sorter writes into its
        // argument.
        std::vector<char> acBuffer(c.pszText, c.pszText + strlen(c.pszText) + 1);
        EXPECT_EQ(UtilSortTokenList(acBuffer.data(), c.pszSeparator, c.iMax), c.iExpected) << c.pszText;
        EXPECT_STREQ(acBuffer.data(), c.pszExpected) << c.pszText;
    }
}

TEST(UtilSortTokenList, LongTokensAreCutAndTheTextNeverGrows)
{
    std::string sText = std::string(300, 'b') + "|" + std::string(10, 'a');
    std::vector<char> acBuffer(sText.begin(), sText.end());
    acBuffer.push_back('\0');
    // The 300-letter token keeps 255 characters; the count is still 2.
    EXPECT_EQ(UtilSortTokenList(acBuffer.data(), "|", 10), 2);
    EXPECT_EQ(std::string(acBuffer.data()), std::string(10, 'a') + "|" + std::string(255, 'b'));

    // A separator longer than the gaps it replaces: the result is cut to the text's length.
    char szShort[] = "b|a";
    // The text holds no whole "|--" yet splits in two, so the separator's characters each split on
    // their own. Joining would give "a|--b", and only three characters fit; the count still
    // includes the lost b.
    EXPECT_EQ(UtilSortTokenList(szShort, "|--", 10), 2);
    EXPECT_EQ(std::string(szShort), "a|-");
    EXPECT_EQ(UtilSortTokenList(nullptr, "|", 10), 0);
    EXPECT_EQ(UtilSortTokenList(szShort, nullptr, 10), 0);
}
