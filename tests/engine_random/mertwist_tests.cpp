#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

#include "engine/plugin/random/random.h"

namespace {

// A standard MT19937 whose state is exactly the twister's state after seeding: the seed
// (made odd) followed by successive products by 69069, with the next draw regenerating.
std::mt19937 ReferenceSeededWith(uint32_t uSeed)
{
    std::stringstream ss;
    uint32_t x = uSeed | 1u;
    for (int k = 0; k < 624; ++k) {
        ss << x << ' ';
        x *= 69069u;
    }
    ss << 624;
    std::mt19937 gen;
    ss >> gen;
    return gen;
}

std::vector<uint32_t> Draw(int n)
{
    std::vector<uint32_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(RpRandomMT());
    return v;
}

}  // namespace

// Runs first (tests in a file run in order): the process has not seeded the twister yet.
TEST(RpRandomMT, UnseededDrawsFollowSeed4357)
{
    std::vector<uint32_t> unseeded = Draw(700);
    std::mt19937 ref = ReferenceSeededWith(4357);
    for (size_t i = 0; i < unseeded.size(); ++i)
        ASSERT_EQ(unseeded[i], ref()) << "draw " << i;
}

TEST(RpRandomMT, MatchesTheReferenceTwisterAcrossRegenerations)
{
    const uint32_t auSeeds[] = {4357u, 1u, 5u, 0xFFFFFFFFu, 0x12345679u, 1700000001u};
    for (uint32_t uSeed : auSeeds) {
        RpRandomSeedMT(uSeed);
        std::mt19937 ref = ReferenceSeededWith(uSeed);
        // Three generations: draw 625 is the first word of the second generation.
        for (int i = 0; i < 3 * 624 + 5; ++i)
            ASSERT_EQ(RpRandomMT(), ref()) << "seed " << uSeed << " draw " << i;
    }
}

TEST(RpRandomMT, EvenSeedsBehaveAsTheNextOddSeed)
{
    const uint32_t auEven[] = {0u, 4u, 4356u, 0xFFFFFFFEu};
    for (uint32_t uEven : auEven) {
        RpRandomSeedMT(uEven);
        std::vector<uint32_t> a = Draw(1300);
        RpRandomSeedMT(uEven + 1);
        std::vector<uint32_t> b = Draw(1300);
        EXPECT_EQ(a, b) << uEven;
    }
}

TEST(RpRandomMT, ReseedingRestartsTheSequence)
{
    RpRandomSeedMT(4);
    std::vector<uint32_t> first = Draw(10);
    Draw(2000);
    RpRandomSeedMT(4);
    EXPECT_EQ(Draw(10), first);
    RpRandomSeedMT(7);
    EXPECT_NE(Draw(10), first);
}
