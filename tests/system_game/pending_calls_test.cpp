// The record of calls into placeholders that the flow tests read.
#include <gtest/gtest.h>

#include <string>

#include "lib/system/game/game.h"

namespace {

// Both tests fill the process-wide call log and read it back by name, by name with argument, and
// by position. Each resets the log first, because calls left by other tests would shift the totals
// and positions.
TEST(PendingCalls, CountsByNameAndArgumentInOrder)
{
    PendingCallsReset();
    PendingNoteCall("A", 1);
    PendingNoteCall("B");
    PendingNoteCall("A", 2);
    EXPECT_EQ(PendingCallTotal(), 3);
    EXPECT_EQ(PendingCallCount("A"), 2);
    EXPECT_EQ(PendingCallCount("A", 2), 1);
    EXPECT_EQ(PendingCallCount("A", 3), 0);
    EXPECT_EQ(PendingCallCount("C"), 0);
    EXPECT_STREQ(PendingCallName(1), "B");
    // Three calls fill positions 0 to 2, so 3 is the first position past the end.
    EXPECT_EQ(PendingCallName(3), nullptr);
    EXPECT_EQ(PendingCallName(-1), nullptr);
    PendingCallsReset();
    EXPECT_EQ(PendingCallTotal(), 0);
}

TEST(PendingCalls, KeepsTheLatestCallsWhenTheLogWraps)
{
    PendingCallsReset();
    static const char* const apszNames[] = {"first", "other"};
    // The loop index doubles as the argument: ten calls too many push out arguments 0 to 9,
    // leaving 10 as the oldest kept.
    for (int i = 0; i < kPendingCallLog + 10; ++i)
        PendingNoteCall(apszNames[i == 0 ? 0 : 1], i);
    EXPECT_EQ(PendingCallTotal(), kPendingCallLog);
    EXPECT_EQ(PendingCallCount("first"), 0);  // the oldest fell out
    EXPECT_EQ(PendingCallCount("other", kPendingCallLog + 9), 1);
    EXPECT_EQ(PendingCallCount("other", 10), 1);
    EXPECT_EQ(PendingCallCount("other", 9), 0);
    PendingCallsReset();
}

}  // namespace
