#include "platform/os/os.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PlatText, CaseBlindComparisonOrdersAsTheCaseSensitiveOneOnLowerCase)
{
    struct ROW {
        const char* pszA;
        const char* pszB;
        int iSign;
    };
    const ROW asRows[] = {
        {"Lord's", "LORD'S", 0}, {"", "", 0},          {"abc", "abd", -1},        {"ABD", "abc", 1},
        {"ab", "abc", -1},       {"abc", "AB", 1},     {"[", "a", -1},            {"Z", "_", 1},
        {"\xe9t\xe9", "\xc9T\xc9", 1},  // only ASCII letters fold: bytes above 127 compare as they are
    };
    for (const ROW& r : asRows) {
        SCOPED_TRACE(std::string(r.pszA) + " / " + r.pszB);
        const int i = PlatStrCaseCmp(r.pszA, r.pszB);
        EXPECT_EQ((i > 0) - (i < 0), r.iSign);
    }
}

TEST(PlatText, BoundedComparisonStopsAtTheCountOrTheEnd)
{
    EXPECT_EQ(PlatStrNCaseCmp("USERxyz", "user", 4), 0);
    EXPECT_LT(PlatStrNCaseCmp("cpu", "user", 5), 0);
    EXPECT_EQ(PlatStrNCaseCmp("abc", "xyz", 0), 0);
    // A short string ends the comparison at its terminator: nothing past it is read.
    char acShort[2] = {'a', '\0'};
    EXPECT_LT(PlatStrNCaseCmp(acShort, "abcdef", 100), 0);
}
