#include <gtest/gtest.h>

#include "tests/bowler/bowler_test_support.h"

namespace {

MATCHTEAM* FieldingSide(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    return MatchGetSide(pMatch, pMatch->m_iBowlingTeam);
}

// Bowls one over from the current end: the end-of-over roll, then the next over's start
// (with the ends changing, as in a match).
void BowlOver(CRICKETPLAYER* pBowler)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    MatchSetBowler1(pMatch, pBowler);
    MatchSetLastBowler(pMatch, pBowler);
    BowlerFatigueRoll();
    theGame()->iZDir = -theGame()->iZDir;
    BowlerFatigueEndOfOver();
}

}  // namespace

TEST(BowlerStamina, ResetSetsEveryCardOfEveryInningsAndClearsTheHistories)
{
    ResetBowlingWorld();
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_ucInningsCount = 2;
    pMatch->m_asBowling[1][3].m_uSpecial = SPECIAL_WORK_HORSE;
    pMatch->m_asBatting[0][10].m_uSpecial = SPECIAL_WORK_HORSE | SPECIAL_MISER;
    BowlerSetStamina(&pMatch->m_asBowling[3][0], 7);   // beyond the innings count: untouched
    pMatch->m_asTeam[0].m_asEndHistory[1][99] = 12;
    pMatch->m_asTeam[1].m_asEndHistory[0][0] = 13;

    BowlerFatigueResetAll();

    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < kLineupSize; ++k) {
            const bool bHorseBowl = i == 1 && k == 3;
            const bool bHorseBat = i == 0 && k == 10;
            EXPECT_EQ(BowlerGetStamina(&pMatch->m_asBowling[i][k]), bHorseBowl ? 30 : 25);
            EXPECT_EQ(BowlerGetStamina(&pMatch->m_asBatting[i][k]), bHorseBat ? 30 : 25);
        }
    }
    EXPECT_EQ(BowlerGetStamina(&pMatch->m_asBowling[3][0]), 7);
    for (const MATCHTEAM& sSide : pMatch->m_asTeam)
        for (const auto& asEnd : sSide.m_asEndHistory)
            for (int16_t sId : asEnd)
                EXPECT_EQ(sId, 0);
}

TEST(BowlerStamina, TiringThresholdByWeather)
{
    const struct {
        int iSky, iTemperature;
        int aiOvers[4];   // fast, medium-fast, swing, spin
    } kCases[] = {
        {0, 0, {7, 8, 9, 25}},   // a sky the table does not list
        {1, 2, {5, 6, 7, 17}},
        {1, 0, {4, 5, 6, 15}},
        {1, 1, {4, 5, 6, 15}},
        {1, 3, {7, 8, 9, 25}},   // a listed sky with a temperature it does not list
        {2, 0, {6, 7, 8, 17}},
        {2, 2, {7, 8, 9, 25}},
        {3, 1, {7, 8, 9, 25}},
        {4, 2, {6, 7, 8, 25}},
        {4, 3, {7, 8, 9, 25}},
        {4, 4, {7, 8, 9, 25}},
        {5, 1, {7, 8, 9, 25}},
    };
    const int aiTypes[4][2] = {{LEFTARMFAST, RIGHTARMFAST},
                               {LEFTARMMEDIUMFAST, RIGHTARMMEDIUMFAST},
                               {LEFTARMSWING, RIGHTARMSWING},
                               {LEGSPIN, SLOWLEFTARM}};
    for (const auto& c : kCases)
        for (int iColumn = 0; iColumn < 4; ++iColumn)
            for (int iType : aiTypes[iColumn])
                EXPECT_EQ(BowlerTiringThreshold(iType, c.iSky, c.iTemperature), c.aiOvers[iColumn])
                    << "sky " << c.iSky << " temp " << c.iTemperature << " type " << iType;
}

TEST(BowlerStamina, UnchangedSpinnerTiresEveryOverOnceHisOversExceedTheThreshold)
{
    ResetBowlingWorld(7);
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_iSky = 2;          // sunny
    pMatch->m_iTemperature = 2;  // warm: T = 25 for a spinner
    CRICKETPLAYER* pSpinner = SetCurrentBowler(OFFSPIN, 0, 101);
    CRICKETPLAYER* pOther = SetCurrentBowler(RIGHTARMFAST, 1, 102);
    BowlerSetStamina(pSpinner, 31);
    BowlerSetStamina(pOther, 31);

    // The spinner bowls every over from one end, the other bowler from the other.
    for (int iOver = 0; iOver < 26; ++iOver) {
        BowlOver(pSpinner);
        BowlOver(pOther);
    }
    const MATCHTEAM* pSide = FieldingSide();
    int iSpinnerOvers = 0;
    for (int i = 0; i < 35; ++i)
        iSpinnerOvers += pSide->m_asEndHistory[0][i] == 101 ? 1 : 0;
    for (int i = 0; i < 35; ++i)
        iSpinnerOvers += pSide->m_asEndHistory[1][i] == 101 ? 1 : 0;
    ASSERT_EQ(iSpinnerOvers, 26);

    // Now F = 26 > T = 25: a point is lost at every further over, draw or not.
    for (int iOver = 0; iOver < 4; ++iOver) {
        const int iBefore = BowlerGetStamina(pSpinner);
        BowlOver(pSpinner);
        EXPECT_EQ(BowlerGetStamina(pSpinner), iBefore > 0 ? iBefore - 1 : 0);
        BowlOver(pOther);
    }
}

TEST(BowlerStamina, AFreshBowlerWithNoOversNeverTiresAndStaminaStopsAtZero)
{
    ResetBowlingWorld();
    CRICKETPLAYER* pBowler = SetCurrentBowler(RIGHTARMFAST, 0, 101);
    BowlerSetStamina(pBowler, 20);
    for (int i = 0; i < 50; ++i)
        BowlerFatigueRoll();   // nothing in the histories: F = 0
    EXPECT_EQ(BowlerGetStamina(pBowler), 20);

    // A history full of his overs: he tires every over, down to 0 and no further.
    MATCHTEAM* pSide = FieldingSide();
    for (int i = 0; i < kMatchEndHistory; ++i)
        pSide->m_asEndHistory[0][i] = 101;
    BowlerSetStamina(pBowler, 2);
    for (int i = 0; i < 5; ++i)
        BowlerFatigueRoll();
    EXPECT_EQ(BowlerGetStamina(pBowler), 0);
}

TEST(BowlerStamina, TiringByChanceFollowsOversOverThreshold)
{
    // F = 3 of T = 7 (fast bowler, default weather): about 3/7 of the rolls cost a point.
    ResetBowlingWorld(99);
    CRICKETPLAYER* pBowler = SetCurrentBowler(RIGHTARMFAST, 0, 101);
    MATCHTEAM* pSide = FieldingSide();
    pSide->m_asEndHistory[0][0] = 101;
    pSide->m_asEndHistory[1][5] = 101;
    pSide->m_asEndHistory[0][16] = 101;   // the 17th entry: inside T + 10
    pSide->m_asEndHistory[1][17] = 101;   // the 18th: outside, not counted
    int iLost = 0;
    const int iRolls = 4000;
    for (int i = 0; i < iRolls; ++i) {
        BowlerSetStamina(pBowler, 20);
        BowlerFatigueRoll();
        iLost += 20 - BowlerGetStamina(pBowler);
    }
    EXPECT_NEAR((double)iLost / iRolls, 3.0 / 7.0, 0.03);
}

TEST(BowlerStamina, RecoveryRestsOnlyThoseWhoDidNotJustBowl)
{
    ResetBowlingWorld();
    CRICKETMATCH* pMatch = MatchGetRecord();
    CRICKETPLAYER* pCard = MatchGetBowlingCard(pMatch);
    for (int k = 0; k < kLineupSize; ++k) {
        pCard[k].m_usId = (uint16_t)(200 + k);
        BowlerSetStamina(&pCard[k], 20);
    }
    MATCHTEAM* pSide = FieldingSide();
    pSide->m_asEndHistory[0][0] = 201;   // bowled the newest over at one end
    pSide->m_asEndHistory[1][1] = 202;   // the second newest at the other
    pSide->m_asEndHistory[1][2] = 203;   // three overs ago: rests
    BowlerSetStamina(&pCard[4], 28);     // a work horse above the usual level keeps it
    BowlerSetStamina(&pCard[5], 25);
    MatchSetLastBowler(pMatch, &pCard[6]);
    theGame()->iZDir = 1;

    BowlerFatigueEndOfOver();

    EXPECT_EQ(BowlerGetStamina(&pCard[0]), 21);
    EXPECT_EQ(BowlerGetStamina(&pCard[1]), 20);
    EXPECT_EQ(BowlerGetStamina(&pCard[2]), 20);
    EXPECT_EQ(BowlerGetStamina(&pCard[3]), 21);
    EXPECT_EQ(BowlerGetStamina(&pCard[4]), 28);
    EXPECT_EQ(BowlerGetStamina(&pCard[5]), 25);
    EXPECT_EQ(BowlerGetStamina(&pCard[6]), 20);   // the bowler of the over just finished
    // He goes to the front of the second array (iZDir +1); the rest move back one.
    EXPECT_EQ(pSide->m_asEndHistory[1][0], 206);
    EXPECT_EQ(pSide->m_asEndHistory[1][2], 202);
    EXPECT_EQ(pSide->m_asEndHistory[1][3], 203);
    EXPECT_EQ(pSide->m_asEndHistory[0][0], 201);

    theGame()->iZDir = -1;
    BowlerFatigueEndOfOver();
    EXPECT_EQ(pSide->m_asEndHistory[0][0], 206);
    EXPECT_EQ(pSide->m_asEndHistory[0][1], 201);
}

TEST(BowlerStamina, AWorkHorseTiredTo24RecoversOnlyTo25)
{
    ResetBowlingWorld();
    CRICKETMATCH* pMatch = MatchGetRecord();
    CRICKETPLAYER* pHorse = SetCurrentBowler(RIGHTARMMEDIUMFAST, 0, 101);
    pHorse->m_uSpecial = SPECIAL_WORK_HORSE;
    BowlerFatigueResetAll();
    EXPECT_EQ(BowlerGetStamina(pHorse), 30);
    BowlerSetStamina(pHorse, 24);
    MatchSetLastBowler(pMatch, nullptr);
    for (int i = 0; i < 10; ++i)
        BowlerFatigueEndOfOver();
    EXPECT_EQ(BowlerGetStamina(pHorse), 25);
}

TEST(BowlerStamina, TheLastBowlerOfTheOtherSideIsNotPushed)
{
    ResetBowlingWorld();
    CRICKETMATCH* pMatch = MatchGetRecord();
    CRICKETPLAYER* pOtherSide = &pMatch->m_asBowling[1][0];   // innings 1's card
    pOtherSide->m_usId = 555;
    MatchSetLastBowler(pMatch, pOtherSide);
    BowlerFatigueEndOfOver();
    const MATCHTEAM* pSide = FieldingSide();
    EXPECT_EQ(pSide->m_asEndHistory[0][0], 0);
    EXPECT_EQ(pSide->m_asEndHistory[1][0], 0);
}

TEST(BowlerStamina, WhatStaminaDoesToADelivery)
{
    const struct {
        int iStamina;
        float fExponent;
        float fSpread;
    } kCases[] = {{0, 4.8f, 40}, {1, 4.8f, 40}, {2, 4.0f, 30}, {3, 4.0f, 30}, {4, 3.6f, 25},
                  {5, 3.6f, 25}, {6, 3.2f, 20}, {7, 3.2f, 20}, {8, 2.8f, 15}, {9, 2.8f, 15},
                  {10, 2.4f, 10}, {25, 2.4f, 10}, {31, 2.4f, 10}};
    for (const auto& c : kCases) {
        EXPECT_FLOAT_EQ(BowlerStaminaGaugeExponent(c.iStamina), c.fExponent) << c.iStamina;
        EXPECT_FLOAT_EQ(BowlerStaminaAimSpread(c.iStamina), c.fSpread) << c.iStamina;
    }
    // Accuracy: lo + (hi - lo)(1 - k); a tired bowler's k shrinks with stamina / 10.
    EXPECT_FLOAT_EQ(BowlerAccuracyValue(80, 25, 0.1f, 1.1f), 0.1f + 1.0f * 0.2f);
    EXPECT_FLOAT_EQ(BowlerAccuracyValue(80, 5, 0.1f, 1.1f), 0.1f + 1.0f * 0.6f);
    EXPECT_FLOAT_EQ(BowlerAccuracyValue(100, 0, 0.1f, 1.1f), 1.1f);
    EXPECT_FLOAT_EQ(BowlerDriftFactor(0, 25), 1.0f);
    EXPECT_FLOAT_EQ(BowlerDriftFactor(1, 25), 0.6f);
    EXPECT_FLOAT_EQ(BowlerDriftFactor(1, 5), 0.3f);
    EXPECT_FLOAT_EQ(BowlerDriftFactor(2, 5), 0.0f);
    EXPECT_FLOAT_EQ(BowlerMarkerSpeed(0), 12.0f);
    EXPECT_FLOAT_EQ(BowlerMarkerSpeed(1), 15.0f);
    EXPECT_FLOAT_EQ(BowlerMarkerSpeed(2), 30.0f);
}
