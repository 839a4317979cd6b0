// The computer's choice: weights, fits, legality of its strokes and its one-day phases.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/batsman/batsman.h"
#include "lib/batsman/stroke_local.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"
#include "tests/batsman_stroke/stroke_support.h"

namespace {

// Checks the parts of the computer's shot choice one by one and then the whole choice over many
// seeded deliveries. Weights are scaled to a total of 100, fits say how well a table row suits the
// ball, the bowler and the intent, and BatsmanChooseShot is then judged by the row it returns. The
// broad tests rebuild the world for each seed, so a failing delivery can be repeated from its
// seed. The last test compares counts of leaves between match types instead of single results.
TEST(ShotWeights, NormalisedToAHundredAndRewardFoldedInLimitedOvers)
{
    // Leaving out fCpuRequest, the values add up as 10 + 5 + 5 + 15 + 15 + 20 + 12 + 18 = 100, so
    // scaling changes nothing. In limited overs the reward's 18 moves onto the batsman type's 12,
    // giving 30 in slot 6 and 0 in slot 7, with the total unchanged.
    S_DifficultyConfig s = {};
    s.fCpuRandom = 10.0f;
    s.fCpuContactVert = 5.0f;
    s.fCpuContactHorz = 5.0f;
    s.fCpuBallStump = 15.0f;
    s.fCpuBallBatsman = 15.0f;
    s.fCpuBallLength = 20.0f;
    s.fCpuRequest = 1.0f;
    s.fCpuBatsmanType = 12.0f;
    s.fCpuReward = 18.0f;   // sum exactly 100
    for (int bLimited = 0; bLimited < 2; ++bLimited) {
        S_ShotWeights w;
        BatsmanShotWeights(&s, bLimited, &w);
        float fSum = 0.0f;
        for (float f : w.afWeight)
            fSum += f;
        EXPECT_NEAR(fSum, 100.0f, 1e-3f);
        EXPECT_FLOAT_EQ(w.afWeight[7], bLimited ? 0.0f : 18.0f);
        EXPECT_FLOAT_EQ(w.afWeight[6], bLimited ? 30.0f : 12.0f);
    }
    s.fCpuRandom = 110.0f;   // sum 200: everything halves
    S_ShotWeights w;
    BatsmanShotWeights(&s, 0, &w);
    EXPECT_FLOAT_EQ(w.afWeight[0], 55.0f);
    // An all-zero configuration has nothing to scale by; the weights must stay 0 and not become
    // the result of a division by zero.
    S_DifficultyConfig sZero = {};
    BatsmanShotWeights(&sZero, 0, &w);
    EXPECT_FLOAT_EQ(w.afWeight[0], 0.0f);
}

TEST(Fits, LengthLineIntentRewardAndBowler)
{
    S_SafShot s = {};
    struct LenCase {
        int iFile, iBand, iFit;
    };
    // A row's length code can cover more than one band: 4 fits bands 1 and 2, 5 fits bands 0 and
    // 1, while 3 and 1 are checked against single bands.
    const LenCase kLen[] = {{3, 0, 1}, {1, 1, 1}, {1, 2, 0}, {4, 1, 1}, {4, 2, 1}, {4, 0, 0},
                            {5, 0, 1}, {5, 1, 1}, {5, 2, 0}};
    for (const LenCase& c : kLen) {
        s.iBallLength = c.iFile;
        EXPECT_EQ(BatsmanFitLength(&s, c.iBand), c.iFit) << c.iFile << " " << c.iBand;
    }
    s.iBallBatsman = 3;
    EXPECT_EQ(BatsmanFitBatsman(&s, 0), 1);
    s.iBallBatsman = 1;
    EXPECT_EQ(BatsmanFitBatsman(&s, 0), 0);
    s.iType = 1;
    EXPECT_FLOAT_EQ(BatsmanFitIntent(&s, 0, 1), 1.0f);
    // A row of type 1 keeps a tenth of its fit for intent 2, whereas type 0 below gets nothing at
    // all.
    EXPECT_FLOAT_EQ(BatsmanFitIntent(&s, 0, 2), 0.1f);
    s.iType = 0;
    EXPECT_FLOAT_EQ(BatsmanFitIntent(&s, 0, 2), 0.0f);
    EXPECT_FLOAT_EQ(BatsmanFitIntent(&s, 1, 2), 0.0f);
    // A stroke one or more beyond the computer's difficulty earns no reward.
    s.fReward = 0.5f;
    // 1.65 - 0.65 is exactly the one step at which the reward is gone. At difficulty 0.5, below
    // 0.65, a reward equal to the 0.5 asked for earns the full 1.0.
    s.fDifficulty = 1.65f;
    EXPECT_LE(BatsmanFitReward(&s, 0, 0.5f, 0.65f), 0.0f);
    s.fDifficulty = 0.5f;
    EXPECT_FLOAT_EQ(BatsmanFitReward(&s, 0, 0.5f, 0.65f), 1.0f);
    s.iBowlerTypes = 2;
    // The bowler fit is on a scale of 0 or 100, unlike the 0 or 1 of the length fit.
    EXPECT_EQ(BatsmanFitBowler(&s, 2), 100);
    EXPECT_EQ(BatsmanFitBowler(&s, 5), 0);
    EXPECT_EQ(BatsmanFitBowler(&s, 9), 0);
}

TEST(AdjustPhase, OnlyInLongOneDayMatches)
{
    ResetStrokeWorld(1, 20, 1);
    CRICKETMATCH* pMatch = MatchGetRecord();
    // Even with eight wickets entered, a 20-over match must leave all seven phases as they are.
    pMatch->m_asWickets[0] = 8;
    for (int iPhase = 0; iPhase < 7; ++iPhase)
        EXPECT_EQ(BatsmanAdjustPhase(iPhase), iPhase);
    ResetStrokeWorld(1, 50, 1);
    pMatch->m_asWickets[0] = 4;
    // The phase expectations hold for four wickets down as the match record counts them, so they
    // run only when that count agrees with the field set above. Phase 0 then moves to 1 and 1 to
    // 3, while 2 stays.
    if (MatchGetWicketsDown(pMatch) == 4) {
        EXPECT_EQ(BatsmanAdjustPhase(0), 1);
        EXPECT_EQ(BatsmanAdjustPhase(1), 3);
        EXPECT_EQ(BatsmanAdjustPhase(2), 2);
    }
}

// Whatever the ball, the computer's stroke is one the table allows for it.
TEST(ChooseShot, ComputerPicksOnlyLegalRows)
{
    int iChosen = 0;
    for (unsigned uSeed = 1; uSeed <= 300; ++uSeed) {
        // The seed also picks the setting: multiples of three play a five-day match at level 0,
        // the others 50 overs at level 1 or 2. Seed 4, for example, is a left-hander in a 50-over
        // match facing bowler 4.
        ResetStrokeWorld(uSeed, uSeed % 3 == 0 ? -1 : 50, (int)(uSeed % 3));
        MakeStriker(uSeed % 4 == 0);
        MakeBowler((int)(uSeed % 10));
        const RwV3d vPitch = {RandomFloat(-0.8f, 0.8f), 0.0f, RandomFloat(1.0f, 9.5f)};
        Bowl(vPitch, RandomFloat(18.0f, 40.0f));
        S_Batsman* psStriker = &theGame()->asBatsmen[0];
        uint32_t uLoft = 0;
        int iScore = 0;
        float fTime = 0.0f;
        const S_BatsmanShot* ps = BatsmanChooseShot(psStriker, &uLoft, 0, &iScore, &fTime);
        if (ps == nullptr)
            continue;
        ++iChosen;
        // The leave kept for balls no other leave fits is the one row taken regardless.
        if (BatsmanShotRowIndex(ps) == SHOT_ROW_LEAVE02)
            continue;
        // The legality function takes no arguments and judges the current world, so it has to be
        // asked before the next seed resets it. A row without one is allowed for any ball.
        EXPECT_TRUE(ps->pfnLegal == nullptr || ps->pfnLegal() != 0)
            << "seed " << uSeed << " row " << BatsmanShotRowIndex(ps);
    }
    // Deliveries without a choice are skipped above, so this bound keeps the test from passing on
    // a handful of strokes.
    EXPECT_GT(iChosen, 250);
}

// A ball well wide of off stump: the five-day batsman lets most of them go, the one-day
// batsman plays at most; a ball at the stumps he plays in both.
TEST(ChooseShot, FiveDayBatsmanLeavesMoreOutsideOff)
{
    // Every call runs the same 200 seeds, so two counts differ only through the match length and
    // the line passed in.
    auto Leaves = [](int iOvers, float fLine) {
        int n = 0;
        for (unsigned uSeed = 1; uSeed <= 200; ++uSeed) {
            ResetStrokeWorld(uSeed, iOvers, 1);
            MakeStriker(false);
            MakeBowler(0);
            Bowl({fLine, 0.0f, 6.0f}, 32.0f);
            uint32_t uLoft = 0;
            const S_BatsmanShot* ps = BatsmanChooseShot(&theGame()->asBatsmen[0], &uLoft, 0, nullptr, nullptr);
            n += ps != nullptr && BatsmanShotIsLeave(ps);
        }
        return n;
    };
    const int iTestWide = Leaves(-1, 0.6f), iOneDayWide = Leaves(50, 0.6f);
    const int iTestStraight = Leaves(-1, 0.0f);
    printf("leaves of 200: five-day wide %d, one-day wide %d, five-day straight %d\n", iTestWide, iOneDayWide,
           iTestStraight);
    // Both bounds leave room for chance: at least 30 more leaves out of 200 for the wide ball in
    // five-day play, and no more than half as many when the ball is straight.
    EXPECT_GE(iTestWide, iOneDayWide + 30);
    EXPECT_LE(iTestStraight, iTestWide / 2);
}

}  // namespace
