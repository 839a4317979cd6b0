#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/system/timer/timer.h"

namespace {

std::vector<uint32_t> DrawsOfSeed(uint32_t uSeed, int n)
{
    RpRandomSeedMT(uSeed);
    std::vector<uint32_t> v(n);
    for (uint32_t& u : v)
        u = RpRandomMT();
    RpRandomSeedMT(uSeed);
    return v;
}

int ExpectedInt(uint32_t u, int a, int b)
{
    return (int)((double)u * ((double)b - a + 1) / 4294967296.0 + a);
}

}  // namespace

TEST(RandomInt, FollowsTheFormulaDrawForDraw)
{
    struct Range {
        int a, b;
    };
    const Range aRanges[] = {{1, 3}, {5, 5}, {-3, 3}, {0, 99}, {-100, -10}, {1, 10}, {0, 1}};
    for (const Range& r : aRanges) {
        std::vector<uint32_t> draws = DrawsOfSeed(20240u + (uint32_t)r.b, 2000);
        for (uint32_t u : draws)
            ASSERT_EQ(RandomInt(r.a, r.b), ExpectedInt(u, r.a, r.b)) << r.a << ".." << r.b << " u=" << u;
    }
}

TEST(RandomInt, StaysInRange)
{
    RpRandomSeedMT(5);
    std::map<int, int> seen;
    for (int i = 0; i < 30000; ++i) {
        int v = RandomInt(1, 3);
        ASSERT_TRUE(v >= 1 && v <= 3) << v;
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 3u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(RandomInt(5, 5), 5);
}

TEST(RandomInt, TopDrawStaysBelowTheUpperBound)
{
    // The largest draw scaled in single precision would round up to b + 1.
    EXPECT_EQ(ExpectedInt(0xFFFFFFFFu, 1, 3), 3);
    EXPECT_EQ(ExpectedInt(0xFFFFFFFFu, -3, 3), 3);
    // Truncation toward zero: -3 needs a draw of exactly 0.
    EXPECT_EQ(ExpectedInt(0u, -3, 3), -3);
    EXPECT_EQ(ExpectedInt(1u, -3, 3), -2);

    RpRandomSeedMT(11);
    std::map<int, int> seen;
    for (int i = 0; i < 70000; ++i)
        ++seen[RandomInt(-3, 3)];
    EXPECT_EQ(seen.count(-3), 0u);
    // 0 collects the draws of both -1..0 and 0..1, so about twice the share of the others.
    EXPECT_GT(seen[0], seen[2] * 3 / 2);
    EXPECT_GT(seen[0], seen[-2] * 3 / 2);
}

TEST(RandomFloat, FollowsTheFormulaAndNeverReachesTheTop)
{
    std::vector<uint32_t> draws = DrawsOfSeed(99u, 2000);
    for (uint32_t u : draws) {
        float fExpected = (float)(1.0 + 99.0 * (double)u / 4294967296.0);
        float fGot = RandomFloat(1.0f, 100.0f);
        if (fExpected >= 100.0f)
            fExpected = nextafterf(100.0f, 1.0f);
        ASSERT_EQ(fGot, fExpected) << u;
        ASSERT_GE(fGot, 1.0f);
        ASSERT_LT(fGot, 100.0f);
    }
}

TEST(RandomFloat, ADrawNearTheTopDoesNotRoundToTheUpperBound)
{
    // Find, in one seed's sequence, a draw so close to 2^32 that the sum rounds to 100 in
    // single precision; then replay the sequence up to it through RandomFloat.
    const uint32_t uSeed = 7;
    RpRandomSeedMT(uSeed);
    long long llIndex = -1;
    for (long long i = 0; i < 400000000LL; ++i) {
        uint32_t u = RpRandomMT();
        if ((float)(1.0 + 99.0 * (double)u / 4294967296.0) == 100.0f) {
            llIndex = i;
            break;
        }
    }
    ASSERT_GE(llIndex, 0) << "no draw near the top in this seed's sequence";
    RpRandomSeedMT(uSeed);
    for (long long i = 0; i < llIndex; ++i)
        RpRandomMT();
    float f = RandomFloat(1.0f, 100.0f);
    EXPECT_LT(f, 100.0f);
    EXPECT_EQ(f, nextafterf(100.0f, 0.0f));
}

TEST(RandomSeed, SeedsFromTheClock)
{
    // Two seedings within the same second give the same sequence; the seed is time(NULL).
    RandomSeed();
    uint32_t u1 = RpRandomMT();
    RpRandomSeedMT((uint32_t)time(NULL));
    uint32_t u2 = RpRandomMT();
    RandomSeed();
    uint32_t u3 = RpRandomMT();
    EXPECT_TRUE(u1 == u2 || u2 == u3);
}
