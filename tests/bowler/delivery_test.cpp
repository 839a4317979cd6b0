#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "lib/match/setup/setup.h"
#include "tests/bowler/bowler_test_support.h"

namespace {

constexpr float kStumpsZ = 10.06f;

struct S_Spread {
    int iCount = 0;
    int iFullToGood = 0;    // 2 to 7 m in front of the stumps
    int iShort = 0;         // further than 7 m
    int iOffSide = 0;       // pitching on the batsman's off side of middle stump
    int iNearStumps = 0;    // within 0.9 m of the middle-stump line
    std::vector<float> afLength;
    float fMinLength = 1e9f, fMaxLength = -1e9f, fMaxWidth = 0.0f;
};

S_Spread Bowl(int iType, int iDifficulty, bool bLeftHander, int iZDir, int iBalls)
{
    ResetBowlingWorld(1000 + iType * 7 + iDifficulty * 3 + (bLeftHander ? 1 : 0) + (iZDir > 0 ? 0 : 50));
    MatchGetRecord()->m_iDifficulty = (uint32_t)iDifficulty;
    SetCurrentBowler(iType);
    SetStriker(bLeftHander);
    S_Game* psGame = theGame();
    psGame->iZDir = iZDir;
    S_Spread sSpread;
    for (int i = 0; i < iBalls; ++i) {
        BowlerCpuChooseDelivery(nullptr, psGame, &psGame->sBowler);
        const RwV3d& vAim = psGame->sBowlingAim.vCpuAim;
        const float fLength = kStumpsZ - vAim.z * (float)iZDir;   // metres in front of the stumps
        const float fOff = vAim.x * (float)iZDir * (bLeftHander ? -1.0f : 1.0f);
        ++sSpread.iCount;
        sSpread.iFullToGood += fLength >= 2.0f && fLength <= 7.0f ? 1 : 0;
        sSpread.iShort += fLength > 7.0f ? 1 : 0;
        sSpread.iOffSide += fOff > 0.0f ? 1 : 0;
        sSpread.iNearStumps += std::fabs(fOff) <= 0.9f ? 1 : 0;
        sSpread.afLength.push_back(fLength);
        sSpread.fMinLength = std::min(sSpread.fMinLength, fLength);
        sSpread.fMaxLength = std::max(sSpread.fMaxLength, fLength);
        sSpread.fMaxWidth = std::max(sSpread.fMaxWidth, std::fabs(vAim.x));
        EXPECT_EQ(vAim.y, 0.0f);
        EXPECT_GE(psGame->sBowler.fCpuGaugeTarget, 0.0f);
        EXPECT_LE(psGame->sBowler.fCpuGaugeTarget, 0.9f);   // never a no-ball
    }
    return sSpread;
}

float Share(int iPart, int iCount)
{
    return (float)iPart / (float)iCount;
}

}  // namespace

// The computer's pitch points over 1,000 deliveries per bowler type, on a normal pitch,
// for both aim tables (easy/medium and hard), both batsman hands and both ends:
// - every ball pitches on the strip: in front of the batsman's stumps and no further than
//   11 m from them (the bowler's half starts at 10.06 m), within the return creases
//   (1.32 m either side of the middle stump line);
// - spinners pitch between 1 and 6.5 m in front of the stumps (no bouncers) with most balls
//   around 2.5 to 5 m, a spinner's length;
// - pace and swing bowlers put most balls (>= 60 %) on a good or full length (2 to 7 m),
//   bowl some short balls but not many (2 to 35 % beyond 7 m), and aim at or outside off
//   stump (>= 55 % on the off side), the corridor batsmen find hardest;
// - almost every ball (>= 85 %) is within 0.9 m of the middle stump line, so the computer
//   makes the batsman play rather than spraying wides.
TEST(BowlerCpuDelivery, TenTypesLandInARealisticSpread)
{
    for (int iType = 0; iType < BOWLER_TYPE_COUNT; ++iType) {
        for (int iDifficulty : {0, 2}) {
            for (bool bLeftHander : {false, true}) {
                for (int iZDir : {1, -1}) {
                    SCOPED_TRACE(testing::Message() << "type " << iType << " difficulty " << iDifficulty
                                                    << (bLeftHander ? " left-hander" : " right-hander")
                                                    << " zdir " << iZDir);
                    S_Spread s = Bowl(iType, iDifficulty, bLeftHander, iZDir, 1000);
                    EXPECT_GE(s.fMinLength, 0.0f);
                    EXPECT_LE(s.fMaxLength, 11.0f);
                    EXPECT_LE(s.fMaxWidth, 1.32f);
                    EXPECT_GE(Share(s.iNearStumps, s.iCount), 0.85f);
                    std::sort(s.afLength.begin(), s.afLength.end());
                    const float fMedian = s.afLength[s.afLength.size() / 2];
                    if (iType <= SLOWLEFTCHINAMEN) {
                        EXPECT_GE(s.fMinLength, 1.0f);
                        EXPECT_LE(s.fMaxLength, 6.5f);
                        EXPECT_GE(fMedian, 2.5f);
                        EXPECT_LE(fMedian, 5.0f);
                    } else {
                        EXPECT_GE(Share(s.iFullToGood, s.iCount), 0.6f);
                        EXPECT_GE(Share(s.iShort, s.iCount), 0.02f);
                        EXPECT_LE(Share(s.iShort, s.iCount), 0.35f);
                        EXPECT_GE(Share(s.iOffSide, s.iCount), 0.55f);
                    }
                }
            }
        }
    }
}

TEST(BowlerCpuDelivery, PacersPitchItUpMoreInLimitedOvers)
{
    // A medium pacer (no special skills) bowls the full-length variation 0 with chance
    // 1/12 in a multi-day match and 3/12 in a limited-overs match.
    for (bool bLimited : {false, true}) {
        ResetBowlingWorld(bLimited ? 5 : 6);
        MatchGetRecord()->m_sOversLimit = bLimited ? 50 : -1;
        SetCurrentBowler(RIGHTARMMEDIUMFAST);
        S_Game* psGame = theGame();
        const int iDraws = 24000;
        int aiVariation[6] = {};
        for (int i = 0; i < iDraws; ++i) {
            BowlerCpuChooseDelivery(nullptr, psGame, &psGame->sBowler);
            ASSERT_GE(psGame->sBowler.iCpuVariation, 0);
            ASSERT_LE(psGame->sBowler.iCpuVariation, 4);
            ++aiVariation[psGame->sBowler.iCpuVariation];
        }
        const float fQ = bLimited ? 0.5f : 1.0f;
        const float fP = bLimited ? 3.0f : 1.0f;
        EXPECT_NEAR(Share(aiVariation[0], iDraws), fP / 12.0f, 0.01f);
        EXPECT_NEAR(Share(aiVariation[4], iDraws), 0.15f, 0.01f);
        EXPECT_NEAR(Share(aiVariation[3], iDraws), 1.0f / 30.0f, 0.006f);
        EXPECT_NEAR(Share(aiVariation[2], iDraws), fQ / 6.0f, 0.01f);
    }
}

TEST(BowlerCpuDelivery, AMiserFingerSpinnerBowlsHisStockBallMore)
{
    const struct {
        uint32_t uSpecial;
        float fStock;   // share of variation 2, zone 2
    } kCases[] = {
        {0, 1.0f - (1.0f / 9 + 1.0f / 9 + 1.0f / 6)},
        {SPECIAL_MISER, 1.0f - 0.5f * (1.0f / 9 + 1.0f / 9 + 1.0f / 6)},
        {SPECIAL_TRICKSTER, 1.0f - 1.15f * (1.0f / 9 + 1.0f / 9 + 1.0f / 6)},
        {SPECIAL_MISER | SPECIAL_TRICKSTER, 1.0f - 0.575f * (1.0f / 9 + 1.0f / 9 + 1.0f / 6)},
    };
    for (const auto& c : kCases) {
        ResetBowlingWorld(11);
        CRICKETPLAYER* pBowler = SetCurrentBowler(OFFSPIN);
        pBowler->m_uSpecial = c.uSpecial;
        S_Game* psGame = theGame();
        const int iDraws = 20000;
        int iStock = 0;
        for (int i = 0; i < iDraws; ++i) {
            BowlerCpuChooseDelivery(nullptr, psGame, &psGame->sBowler);
            iStock += psGame->sBowler.iCpuVariation == 2 && psGame->sBowler.iCpuZone == 2 ? 1 : 0;
            ASSERT_EQ(psGame->sBowler.iDeliveryKind, psGame->sBowler.iCpuVariation == 1 ? 2 : 1);
        }
        EXPECT_NEAR(Share(iStock, iDraws), c.fStock, 0.012f) << c.uSpecial;
    }
}

// A swing bowler swings most balls: all but the short and good-length seam-up balls
// (variations 0 and 2), and his stock full ball goes the way he swings it better.
TEST(BowlerCpuDelivery, ASwingBowlerMostlySwingsTheBall)
{
    const struct {
        bool bLimited;
        int iInswing, iOutswing;
        float fSeamUp;       // share of kind 16
        int iStockKind;      // of variation 4
    } kCases[] = {
        {false, 20, 50, 1.0f / 12 + 1.0f / 12, 15},
        {false, 50, 20, 1.0f / 12 + 1.0f / 12, 14},
        {true, 40, 40, 3.0f / 12 + 0.5f / 12, 15},
    };
    for (const auto& c : kCases) {
        ResetBowlingWorld(31);
        MatchGetRecord()->m_sOversLimit = c.bLimited ? 50 : -1;
        CRICKETPLAYER* pBowler = SetCurrentBowler(RIGHTARMSWING);
        PlayerFieldSet(pBowler, playerfield::kInswing, static_cast<uint32_t>(c.iInswing));
        PlayerFieldSet(pBowler, playerfield::kOutswing, static_cast<uint32_t>(c.iOutswing));
        S_Game* psGame = theGame();
        const int iDraws = 20000;
        int iSeamUp = 0;
        for (int i = 0; i < iDraws; ++i) {
            BowlerCpuChooseDelivery(nullptr, psGame, &psGame->sBowler);
            const int iVariation = psGame->sBowler.iCpuVariation, iKind = psGame->sBowler.iDeliveryKind;
            iSeamUp += iKind == 16 ? 1 : 0;
            if (iVariation == 4)
                ASSERT_EQ(iKind, c.iStockKind);
            else
                ASSERT_EQ(iKind, BowlerCpuKindFromVariation(RIGHTARMSWING, iVariation));
        }
        EXPECT_NEAR(Share(iSeamUp, iDraws), c.fSeamUp, 0.012f) << c.bLimited;
    }
}

TEST(BowlerCpuDelivery, InvalidTypesGetNoDelivery)
{
    ResetBowlingWorld();
    SetCurrentBowler(12);
    S_Game* psGame = theGame();
    psGame->sBowler.iCpuVariation = -1;
    psGame->sBowler.iCpuZone = -1;
    BowlerCpuChooseDelivery(nullptr, psGame, &psGame->sBowler);
    EXPECT_EQ(psGame->sBowler.iCpuVariation, -1);
    EXPECT_EQ(psGame->sBowler.iCpuZone, -1);
    EXPECT_EQ(BowlerCpuKindFromVariation(12, 1), 0);
}

TEST(BowlerCpuDelivery, KindFromVariation)
{
    const struct {
        int iType;
        int aiKinds[6];   // variations 0..5
    } kCases[] = {
        {LEGSPIN, {3, 4, 3, 5, 3, 3}},          {SLOWLEFTCHINAMEN, {3, 4, 3, 5, 3, 3}},
        {OFFSPIN, {1, 2, 1, 1, 1, 1}},          {SLOWLEFTARM, {1, 2, 1, 1, 1, 1}},
        {LEFTARMSWING, {16, 16, 16, 14, 15, 15}}, {RIGHTARMSWING, {16, 16, 16, 14, 15, 15}},
        {LEFTARMMEDIUMFAST, {6, 6, 6, 9, 8, 6}}, {RIGHTARMFAST, {6, 6, 6, 9, 8, 6}},
    };
    for (const auto& c : kCases)
        for (int v = 0; v < 6; ++v)
            EXPECT_EQ(BowlerCpuKindFromVariation(c.iType, v), c.aiKinds[v]) << c.iType << " " << v;
}

TEST(BowlerCpuDelivery, GaugeTargetsFollowMentality)
{
    // A defensive wrist spinner's stock ball (first set: 0, 0.15): no slow gauges, 15 %
    // middle, the rest quick. An aggressive one: 5 % slow, 40 % middle.
    const struct {
        uint32_t uMentality;
        float fSlow, fMiddle;
    } kCases[] = {{kBowlDefensive, 0.0f, 0.15f}, {kBowlAggressive, 0.05f, 0.4f}, {kBowlModerate, 0.3f, 0.6f}};
    for (const auto& c : kCases) {
        ResetBowlingWorld(21);
        CRICKETPLAYER* pBowler = SetCurrentBowler(LEGSPIN);
        PlayerFieldSet(pBowler, playerfield::kBowlMentality, c.uMentality);
        S_Game* psGame = theGame();
        int iSlow = 0, iMiddle = 0, iCount = 0;
        for (int i = 0; i < 40000; ++i) {
            BowlerCpuChooseDelivery(nullptr, psGame, &psGame->sBowler);
            const int iVariation = psGame->sBowler.iCpuVariation;
            if (iVariation == 1 || iVariation == 3)
                continue;
            const float fGauge = psGame->sBowler.fCpuGaugeTarget;
            ++iCount;
            iSlow += fGauge < 0.9f * 0.25f ? 1 : 0;
            iMiddle += fGauge >= 0.9f * 0.25f && fGauge < 0.9f * 0.75f ? 1 : 0;
        }
        EXPECT_NEAR(Share(iSlow, iCount), c.fSlow, 0.01f) << c.uMentality;
        EXPECT_NEAR(Share(iMiddle, iCount), c.fMiddle, 0.015f) << c.uMentality;
    }
}

TEST(DeliveryTypes, TellingRowsAndLookup)
{
    const DELIVERY_TYPE* psRow = DeliveryTypeFindFor(1, 0);
    EXPECT_EQ(psRow, DeliveryTypeTable());   // the table starts with kind 1 on condition 0
    EXPECT_EQ(psRow->asSeam[2], 10);
    EXPECT_EQ(psRow->asTurn[1], 75);
    EXPECT_EQ(psRow->asTurn[2], 250);
    EXPECT_FLOAT_EQ(psRow->afBounce[0], 0.6f);
    EXPECT_FLOAT_EQ(psRow->afBounce[1], 6.7f);

    psRow = DeliveryTypeFindFor(6, 2);
    EXPECT_EQ(psRow->iKind, 6);
    EXPECT_EQ(psRow->asSeam[0], -20);
    EXPECT_EQ(psRow->asSeam[1], -20);
    EXPECT_EQ(psRow->asSeam[2], -20);
    EXPECT_EQ(psRow->asTurn[0] | psRow->asTurn[1] | psRow->asTurn[2], 0);
    EXPECT_FLOAT_EQ(psRow->afBounce[0], 0.74f);
    EXPECT_FLOAT_EQ(psRow->afBounce[1], 3.5f);

    psRow = DeliveryTypeFindFor(14, 4);
    EXPECT_EQ(psRow->asTurn[2], -150);
    EXPECT_EQ(psRow->asSeam[0] | psRow->asSeam[1] | psRow->asSeam[2], 0);
    EXPECT_FLOAT_EQ(psRow->afBounce[0], 0.72f);
    EXPECT_FLOAT_EQ(psRow->afBounce[1], 4.0f);

    for (int iCondition = 0; iCondition < 5; ++iCondition) {
        psRow = DeliveryTypeFindFor(15, iCondition);
        EXPECT_EQ(psRow->asTurn[0], 150);
        EXPECT_EQ(psRow->asTurn[1], 0);
        EXPECT_EQ(psRow->asTurn[2], 0);
    }
    // Nothing matches an unknown condition or kind: the table's first row.
    EXPECT_EQ(DeliveryTypeFindFor(9, 5), DeliveryTypeTable());
    EXPECT_EQ(DeliveryTypeFindFor(17, 2), DeliveryTypeTable());
    EXPECT_EQ(DeliveryTypeFindFor(0, 0), DeliveryTypeTable());

    ResetBowlingWorld();
    theGame()->iPitchCondition = 4;
    EXPECT_EQ(DeliveryTypeFind(3), DeliveryTypeFindFor(3, 4));
}

TEST(DeliveryTypes, EveryKindHasARowPerConditionWithinItsSpeedRange)
{
    const float afSpeeds[17][2] = {{0, 0},  {17, 24}, {17, 25}, {15, 24}, {20, 24}, {22, 27},
                                   {29, 35.1f}, {29, 35.1f}, {29, 30.6f}, {20, 26}, {29, 32.4f},
                                   {26, 28.8f}, {26, 28.8f}, {20, 26.1f}, {20, 30}, {20, 30}, {20, 30}};
    const DELIVERY_TYPE* psTable = DeliveryTypeTable();
    for (int i = 0; i < kDeliveryRows; ++i) {
        EXPECT_EQ(psTable[i].iKind, 1 + i / kDeliveryRowsPerKind) << i;
        EXPECT_FLOAT_EQ(psTable[i].fSpeedLow, afSpeeds[psTable[i].iKind][0]) << i;
        EXPECT_FLOAT_EQ(psTable[i].fSpeedHigh, afSpeeds[psTable[i].iKind][1]) << i;
        EXPECT_GT(psTable[i].afBounce[0], 0.4f);
        EXPECT_LT(psTable[i].afBounce[0], 0.9f);
    }
    for (int iKind = 1; iKind <= kDeliveryKinds; ++iKind) {
        for (int iCondition = 0; iCondition < 5; ++iCondition) {
            const DELIVERY_TYPE* psRow = DeliveryTypeFindFor(iKind, iCondition);
            EXPECT_EQ(psRow->iKind, iKind);
            EXPECT_NE(psRow->iConditionMask & DeliveryConditionBit(iCondition), 0);
            EXPECT_NE(psRow->iConditionMask, 2);   // the spare rows are never chosen
        }
        // Spinners turn the ball much more than pace bowlers.
        const DELIVERY_TYPE* psNormal = DeliveryTypeFindFor(iKind, 2);
        const int iMaxTurn = std::max({std::abs(psNormal->asTurn[0]), std::abs(psNormal->asTurn[1]),
                                       std::abs(psNormal->asTurn[2])});
        if (iKind == 1 || iKind == 3 || iKind == 4) {
            EXPECT_GE(iMaxTurn, 200) << iKind;
        }
        if (iKind >= 6 && iKind <= 13) {
            EXPECT_LE(iMaxTurn, 30) << iKind;
        }
    }
    // A dusty pitch turns more than a green one.
    EXPECT_GT(DeliveryTypeFindFor(1, 4)->asTurn[2], DeliveryTypeFindFor(1, 1)->asTurn[2]);
    EXPECT_LT(DeliveryTypeFindFor(3, 4)->asTurn[0], DeliveryTypeFindFor(3, 1)->asTurn[0]);
    EXPECT_EQ(DeliveryKindThrowRecord(1), THROW_OFFSPIN_NORMAL);
    EXPECT_EQ(DeliveryKindThrowRecord(5), THROW_LEGSPIN_FLIPPER);
    EXPECT_EQ(DeliveryKindThrowRecord(13), THROW_FAST_SLOWER);
    EXPECT_EQ(DeliveryKindThrowRecord(14), THROW_SWING_IN);
    EXPECT_EQ(DeliveryKindThrowRecord(16), THROW_SWING_OUT);
    EXPECT_EQ(DeliveryKindThrowRecord(11), THROW_FAST_NORMAL);
    EXPECT_EQ(DeliveryConditionBit(-1), 0);
}
