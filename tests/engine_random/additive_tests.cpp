/*
 * Compares the draws of RpRandom with a second implementation of its additive feedback generator,
 * and checks how the generator's state follows the life of the engine. The engine comes up in the
 * order init, attach, open, start and goes down in reverse. A draw before the start or after the
 * shutdown returns 0, and each start begins the same sequence again. The Mersenne twister has a
 * state of its own, which none of this may disturb.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/plugin/random/random.h"
#include "engine/src/rwcore.h"

namespace {

// The same generator written with indices: 31 words from the fixed seed, the front three
// words ahead of the rear, 310 draws discarded.
std::vector<uint32_t> ReferenceAdditive(int n)
{
    uint32_t r[31];
    r[0] = 0x9A319039u;
    for (int i = 1; i < 31; ++i)
        r[i] = r[i - 1] * 1103515245u + 12345u;
    // The first step adds word 0 into word 3; both indices then wrap at 31 and stay three apart.
    int f = 3, b = 0;
    std::vector<uint32_t> out;
    for (int k = 0; k < 310 + n; ++k) {
        r[f] += r[b];
        // The lowest bit is dropped, so a draw has 31 bits and its top bit is clear.
        uint32_t v = r[f] >> 1;
        f = (f + 1) % 31;
        b = (b + 1) % 31;
        if (k >= 310)
            out.push_back(v);
    }
    return out;
}

RwEngineOpenParams s_sParams = {nullptr};

bool StartEngineWithRandom(void)
{
    // The chain stops at the first step that fails, so no later step runs on a half-started
    // engine.
    return RwEngineInit(nullptr, 0, 0x180000) && RpRandomPluginAttach() && RwEngineOpen(&s_sParams) &&
           RwEngineStart();
}

void StopEngine(void)
{
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
}

std::vector<uint32_t> Draws(int n)
{
    std::vector<uint32_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(RpRandom());
    return v;
}

}  // namespace

TEST(RpRandom, DrawsNothingWithoutAStartedEngine)
{
    EXPECT_EQ(RpRandom(), 0u);
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0x180000));
    ASSERT_TRUE(RpRandomPluginAttach());
    EXPECT_EQ(RpRandom(), 0u);  // registered, but its block does not exist yet
    ASSERT_TRUE(RwEngineOpen(&s_sParams));
    EXPECT_EQ(RpRandom(), 0u);
    RwEngineClose();
    RwEngineTerm();
}

TEST(RpRandom, FollowsTheAdditiveFeedbackSequence)
{
    ASSERT_TRUE(StartEngineWithRandom());
    std::vector<uint32_t> got = Draws(1000);
    EXPECT_EQ(got, ReferenceAdditive(1000));
    for (uint32_t u : got)
        ASSERT_EQ(u & 0x80000000u, 0u);
    StopEngine();
}

TEST(RpRandom, EveryEngineStartRepeatsTheSequence)
{
    ASSERT_TRUE(StartEngineWithRandom());
    std::vector<uint32_t> first = Draws(100);
    StopEngine();
    EXPECT_EQ(RpRandom(), 0u);  // the block went with the engine

    ASSERT_TRUE(StartEngineWithRandom());
    EXPECT_EQ(Draws(100), first);
    StopEngine();
}

TEST(RpRandom, LeavesTheTwisterAlone)
{
    RpRandomSeedMT(5);
    uint32_t uExpected = RpRandomMT();
    RpRandomSeedMT(5);
    ASSERT_TRUE(StartEngineWithRandom());
    Draws(50);
    EXPECT_EQ(RpRandomMT(), uExpected);
    StopEngine();
}
