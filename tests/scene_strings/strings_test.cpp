// Small strings: fixed buffers that never grow, owned buffers that do, and their equality.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/src/rwcore.h"
#include "lib/scene/strings/strings.h"
#include "tests/support/counted_memory.h"

namespace {

// Runs the engine on counting memory functions, so tests can read the sizes asked for, refuse a
// chosen size and find leaks. Each test must free what it allocates, or the live count in TearDown
// differs from the one taken in SetUp.
class UtilStringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RwEngineInit(CountedMemoryFunctions(), 0, 0x180000));
        RwEngineOpenParams sParams = {nullptr};
        ASSERT_TRUE(RwEngineOpen(&sParams));
        ASSERT_TRUE(RwEngineStart());
        // Taken after the engine has started, so its own blocks are part of the baseline.
        m_iLiveAtStart = TheCountedMemory().iLive;
    }
    void TearDown() override
    {
        // Compared before the engine stops, since shutting down releases engine blocks and would
        // spoil the count.
        EXPECT_EQ(TheCountedMemory().iLive, m_iLiveAtStart) << "blocks left out";
        // A test may end with a refusal still set, and the counter outlives the test, so it is
        // cleared here.
        TheCountedMemory().uRefuseSize = 0;
        EXPECT_TRUE(RwEngineStop());
        EXPECT_TRUE(RwEngineClose());
        EXPECT_TRUE(RwEngineTerm());
    }
    // A string that is not fixed, allocated as its owner frees it.
    static S_UtilString* NewOwned()
    {
        // The record comes from RwMalloc because UtilStringFree releases the record as well as the
        // text when the string is not fixed; a local variable would not do.
        auto* ps = static_cast<S_UtilString*>(RwMalloc(sizeof(S_UtilString)));
        *ps = S_UtilString{nullptr, 0, 0, 0};
        return ps;
    }
    int m_iLiveAtStart = 0;
};

TEST_F(UtilStringTest, AFixedBufferTakesWhatFitsAndRefusesMore)
{
    char acBuffer[256];
    // Filling the buffer with a visible character makes a missing terminator show up in the
    // comparison below.
    memset(acBuffer, 'x', sizeof(acBuffer));
    S_UtilString s;
    ASSERT_EQ(UtilStringInit(&s, acBuffer, sizeof(acBuffer)), &s);
    EXPECT_EQ(s.uLength, 0u);
    EXPECT_EQ(s.bFixed, 1u);

    const std::string s255(255, 'a');
    ASSERT_EQ(UtilStringSet(&s, s255.c_str()), 1);
    // The length counts the terminator: 255 characters and one zero byte fill the 256 bytes
    // exactly.
    EXPECT_EQ(s.uLength, 256u);
    EXPECT_EQ(UtilStringGet(&s), acBuffer);
    EXPECT_EQ(std::string(acBuffer), s255);

    // 256 characters need 257 bytes, one more than the buffer holds.
    EXPECT_EQ(UtilStringSet(&s, std::string(256, 'b').c_str()), 0);
    EXPECT_EQ(std::string(UtilStringGet(&s)), s255);  // the text is kept
    EXPECT_EQ(s.uLength, 256u);
    EXPECT_EQ(s.uCapacity, 256u);

    // Emptying a fixed string keeps its buffer and capacity.
    EXPECT_EQ(UtilStringFree(&s), 1);
    EXPECT_EQ(s.pszText, acBuffer);
    EXPECT_EQ(s.uCapacity, 256u);
    EXPECT_EQ(s.uLength, 0u);
    // A fixed string without a buffer takes nothing.
    S_UtilString sBare;
    UtilStringInit(&sBare, nullptr, 0);
    EXPECT_EQ(UtilStringSet(&sBare, "abc"), 0);
    EXPECT_EQ(sBare.pszText, nullptr);
}

TEST_F(UtilStringTest, AnOwnedBufferGrowsButNeverShrinks)
{
    S_UtilString* ps = NewOwned();
    // Forgets the record's own allocation, so that entry 0 is the text buffer's.
    TheCountedMemory().auSizes.clear();
    ASSERT_EQ(UtilStringSet(ps, "abc"), 1);
    ASSERT_EQ(TheCountedMemory().auSizes.size(), 1u);
    EXPECT_EQ(TheCountedMemory().auSizes[0], 4u);
    EXPECT_EQ(ps->uCapacity, 4u);

    // Stale bytes in the buffer must not survive a shorter text.
    ps->pszText[3] = 'z';
    ASSERT_EQ(UtilStringSet(ps, "de"), 1);
    EXPECT_EQ(ps->uCapacity, 4u);
    EXPECT_EQ(ps->uLength, 3u);
    // Comparing four bytes looks past the terminator at index 2 to the byte that held 'z'; a
    // string comparison would stop too early.
    EXPECT_EQ(memcmp(ps->pszText, "de\0\0", 4), 0);

    ASSERT_EQ(UtilStringSet(ps, "longer text"), 1);
    // Eleven characters and the terminator: the buffer grows to just what is needed.
    EXPECT_EQ(ps->uCapacity, 12u);
    EXPECT_STREQ(UtilStringGet(ps), "longer text");

    // A NULL text empties the string without releasing the record the caller holds.
    EXPECT_EQ(UtilStringSet(ps, nullptr), 1);
    EXPECT_EQ(ps->pszText, nullptr);
    EXPECT_EQ(ps->uLength, 0u);
    EXPECT_EQ(UtilStringSet(ps, "again"), 1);
    UtilStringFree(ps);  // releases the buffer and the record
}

TEST_F(UtilStringTest, RunningOutOfMemoryLeavesNoText)
{
    S_UtilString* ps = NewOwned();
    // "hello" needs 5 + 1 = 6 bytes, so the text buffer is the request refused.
    TheCountedMemory().uRefuseSize = 6;
    EXPECT_EQ(UtilStringSet(ps, "hello"), 0);
    EXPECT_EQ(ps->pszText, nullptr);
    EXPECT_EQ(ps->uLength, 0u);
    TheCountedMemory().uRefuseSize = 0;
    // The failed set leaves the record with its owner, who still has to free it.
    UtilStringFree(ps);
    EXPECT_EQ(UtilStringSet(nullptr, "x"), 0);
    EXPECT_EQ(UtilStringFree(nullptr), 0);
    EXPECT_EQ(UtilStringGet(nullptr), nullptr);
    EXPECT_EQ(UtilStringInit(nullptr, nullptr, 4), nullptr);
}

TEST_F(UtilStringTest, Equality)
{
    char acBuffer[16];
    S_UtilString s;
    UtilStringInit(&s, acBuffer, sizeof(acBuffer));
    S_UtilString sNoText = {nullptr, 0, 0, 0};
    EXPECT_EQ(UtilStringEquals(nullptr, "a"), 0);
    EXPECT_EQ(UtilStringEquals(&s, nullptr), 0);
    // A string with no text differs from one holding an empty text, which equals "" below.
    EXPECT_EQ(UtilStringEquals(&sNoText, ""), 0);
    UtilStringSet(&s, "");
    EXPECT_EQ(UtilStringEquals(&s, ""), 1);
    UtilStringSet(&s, "Team");
    EXPECT_EQ(UtilStringEquals(&s, "Team"), 1);
    EXPECT_EQ(UtilStringEquals(&s, "team"), 0);
    // A shorter and a longer text check that a common prefix is not enough.
    EXPECT_EQ(UtilStringEquals(&s, "Tea"), 0);
    EXPECT_EQ(UtilStringEquals(&s, "Teams"), 0);
}

TEST_F(UtilStringTest, DuplicatesAreOwnedCopies)
{
    const char* pszSource = "scoreboard";
    char* pszCopy = UtilStringDup(pszSource);
    ASSERT_NE(pszCopy, nullptr);
    EXPECT_NE(pszCopy, pszSource);
    EXPECT_STREQ(pszCopy, pszSource);
    RwFree(pszCopy);
    EXPECT_EQ(UtilStringDup(nullptr), nullptr);
    // Two characters and the terminator make the 3 bytes refused.
    TheCountedMemory().uRefuseSize = 3;
    EXPECT_EQ(UtilStringDup("ab"), nullptr);
}

}  // namespace
