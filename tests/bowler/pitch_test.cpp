/*
 * Checks the pitch model and the computer bowler's choice of side against hand-set match
 * situations and tables of expected numbers. A case writes pitch kind, type, day and breaks into
 * the shared match record, asks one function for its answer and compares. The record and the
 * current bowler must be in place first, because the functions read them from global state. Day,
 * lunch and tea set the wear level, which in turn scales bounce and turn and can change the side
 * the bowler picks. Answers that depend on chance are drawn many times and their share is held to
 * a tolerance.
 */
#include <gtest/gtest.h>

#include <set>

#include "lib/match/ballflow/ballflow.h"
#include "tests/bowler/bowler_test_support.h"

TEST(Pitch, TypeByMatchAndPitchKind)
{
    const struct {
        int iKind;
        std::set<int> types;
    } kCases[] = {
        {PITCH_DAMP, {13, 14, 15}}, {PITCH_GREEN, {10}},   {PITCH_HARD, {5, 6, 7}},
        {PITCH_DUSTY, {0, 1, 2}},   {PITCH_DRY, {3, 4}},   {PITCH_WET, {11, 12}},
        {PITCH_NORMAL, {8, 9}},     {5, {8, 9}},           {7, {8, 9}},
    };
    for (const auto& c : kCases) {
        ResetBowlingWorld(c.iKind + 40);
        MatchGetRecord()->m_ucPitchKind = (uint8_t)c.iKind;
        std::set<int> seen;
        // Enough draws for a set of three to show up whole: if the types are equally likely, a
        // given one stays away with a chance of (2/3)^200.
        for (int i = 0; i < 200; ++i) {
            const int iType = PitchChooseType();
            // The choice must also land in the match record, because the wear functions take the
            // pitch type from there.
            EXPECT_EQ((int)MatchGetRecord()->m_iPitchType, iType);
            seen.insert(iType);
        }
        // Comparing whole sets fails both ways: on a type that does not belong to the kind and on
        // one that never came up.
        EXPECT_EQ(seen, c.types) << c.iKind;
    }
    ResetBowlingWorld();
    MatchGetRecord()->m_ucPitchKind = PITCH_DUSTY;
    // The one-day flag wins over the pitch kind; a dusty pitch would otherwise give 0, 1 or 2.
    TestServices().bOneDay = 1;
    EXPECT_EQ(PitchChooseType(), kPitchTypeOneDay);
}

TEST(Pitch, WearByDayAndSession)
{
    EXPECT_EQ(PitchWearFor(2, 3, 2), 13);   // day 3 (0-based) after tea on a turner
    // The slot is day * 3 + session, with session 1 after lunch and 2 after tea. Day 3 after tea
    // is slot 11, which holds 13 here.
    const int aiType2[kPitchWearSlots] = {1, 3, 5, 7, 9, 11, 13, 13, 13, 13, 13, 13, 13, 13, 13};
    const int aiType3[kPitchWearSlots] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
    const int aiType10[kPitchWearSlots] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 7, 7, 7, 7, 7, 7};
    for (int i = 0; i < kPitchWearSlots; ++i) {
        for (int iType : {2, 4, 7, 15})
            EXPECT_EQ(PitchWearFor(iType, i / 3, i % 3), aiType2[i]) << iType << " " << i;
        for (int iType : {3, 8, 11})
            EXPECT_EQ(PitchWearFor(iType, i / 3, i % 3), aiType3[i]) << iType << " " << i;
        EXPECT_EQ(PitchWearFor(10, i / 3, i % 3), aiType10[i]) << i;
    }
    // Every pitch starts fresh, never gets better and stays within the levels.
    for (int iType = 0; iType < 16; ++iType) {
        EXPECT_EQ(PitchWearFor(iType, 0, 0), 1);
        for (int i = 1; i < kPitchWearSlots; ++i) {
            // The previous slot may lie in the day before: for i = 3, day 1 session 0 is compared
            // with day 0 session 2.
            EXPECT_GE(PitchWearFor(iType, i / 3, i % 3), PitchWearFor(iType, (i - 1) / 3, (i - 1) % 3));
            EXPECT_LE(PitchWearFor(iType, i / 3, i % 3), 13);
        }
    }
    // Types outside 0 to 15 get the fresh level 1, whatever the day.
    EXPECT_EQ(PitchWearFor(16, 2, 2), 1);
    EXPECT_EQ(PitchWearFor(-1, 2, 2), 1);
    EXPECT_EQ(PitchWearFor(2, 9, 2), 13);   // a sixth day reads as the fifth

    ResetBowlingWorld();
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_iPitchType = 2;
    // Day 1 with no break taken is slot 3, level 7. Lunch moves it to slot 4, level 9, and tea to
    // slot 5, level 11.
    pMatch->m_cDay = 1;
    EXPECT_EQ(PitchGetWearLevel(), 7);
    pMatch->m_ucLunchTaken = 1;
    EXPECT_EQ(PitchGetWearLevel(), 9);
    pMatch->m_ucTeaTaken = 1;
    EXPECT_EQ(PitchGetWearLevel(), 11);
    // The maximum is the level of the last slot for the type, so it does not depend on the current
    // day: 13 for type 2 and 7 for type 10.
    EXPECT_EQ(PitchGetMaxWear(), 13);
    pMatch->m_iPitchType = 10;
    EXPECT_EQ(PitchGetMaxWear(), 7);
    pMatch->m_iPitchType = 40;   // a damaged save
    EXPECT_EQ(PitchGetWearLevel(), 1);
}

TEST(Pitch, AOneDayPitchWearsOnlyByInnings)
{
    ResetBowlingWorld();
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_iPitchType = kPitchTypeOneDay;
    // Both breaks are marked as taken to show that they add no wear here; on a five-day type they
    // would move the slot on by two.
    pMatch->m_ucLunchTaken = 1;
    pMatch->m_ucTeaTaken = 1;
    for (int iInnings = 0; iInnings < 4; ++iInnings) {
        pMatch->m_cInnings = (int8_t)iInnings;
        EXPECT_EQ(PitchGetWearLevel(), iInnings < 2 ? 1 : 3);
        EXPECT_EQ(PitchGetMaxWear(), iInnings < 2 ? 1 : 3);
    }
}

TEST(Pitch, WornPatchesMirrorIntoFourQuartersInsideTheirMargins)
{
    PitchBuildZones();
    const S_PitchRect* psFirst = PitchGetZone(0);
    ASSERT_NE(psFirst, nullptr);
    EXPECT_EQ(PitchGetZone(4), nullptr);
    for (int iRect = 1; iRect <= 2; ++iRect) {
        const S_PitchRect& r = psFirst[iRect];
        // The sizes guarantee that a centre is clear of the margins tested below: more than 0.4
        // from the x edges, against a probe at 0.35, and more than 0.2 from the z edges, against a
        // probe at 0.15.
        ASSERT_GT(r.x2 - r.x1, 0.8f);
        ASSERT_GT(r.z2 - r.z1, 0.4f);
        const float fX = (r.x1 + r.x2) / 2, fZ = (r.z1 + r.z2) / 2;
        for (float fSx : {1.0f, -1.0f}) {
            for (float fSz : {1.0f, -1.0f}) {
                // Flipping the signs of x and z carries the first quarter's patch into the other
                // three, so one stored rectangle checks four places.
                const RwV3d vCentre = {fSx * fX, 0.0f, fSz * fZ};
                EXPECT_EQ(PitchZoneContains(&vCentre), 1);
            }
        }
        // Inside the rectangle but within its margins: not a patch.
        const RwV3d vEdgeX = {r.x1 + 0.35f, 0.0f, fZ};
        const RwV3d vEdgeZ = {fX, 0.0f, r.z2 - 0.15f};
        EXPECT_EQ(PitchZoneContains(&vEdgeX), 0) << iRect;
        EXPECT_EQ(PitchZoneContains(&vEdgeZ), 0) << iRect;
    }
    // The middle of the pitch and the whole-quarter entry are not patches.
    const RwV3d vMiddle = {0.0f, 0.0f, 0.0f};
    const RwV3d vCorner = {1.45f, 0.0f, 9.9f};
    EXPECT_EQ(PitchZoneContains(&vMiddle), 0);
    EXPECT_EQ(PitchZoneContains(&vCorner), 0);
    EXPECT_EQ(PitchZoneContains(nullptr), 0);
}

namespace {

// Tallies of one run of draws: raised bounces, lowered bounces and the number of draws, with the
// turn factor of the last draw.
struct S_BounceCount {
    int iHigh = 0, iLow = 0, iDraws = 0;
    float fTurn = 0.0f;
};

S_BounceCount Bounces(int iPitchKind, int iPitchType, int iBowlerType, int iWearDay, bool bInPatch)
{
    ResetBowlingWorld(77);
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_ucPitchKind = (uint8_t)iPitchKind;
    pMatch->m_iPitchType = (uint32_t)iPitchType;
    pMatch->m_cDay = (int8_t)iWearDay;
    // Any day after the first is taken as after tea, so day 4 is slot 14, the most worn, while day
    // 0 stays at slot 0, level 1.
    pMatch->m_ucLunchTaken = pMatch->m_ucTeaTaken = iWearDay > 0 ? 1 : 0;
    SetCurrentBowler(iBowlerType);
    PitchBuildZones();
    const S_PitchRect& r = PitchGetZone(0)[1];
    theGame()->sBowlingAim.vAimPoint =
        bInPatch ? RwV3d{(r.x1 + r.x2) / 2, 0.0f, (r.z1 + r.z2) / 2} : RwV3d{0.0f, 0.0f, 0.5f};
    S_BounceCount s;
    s.iDraws = 20000;
    for (int i = 0; i < s.iDraws; ++i) {
        float fBounce = 0.0f, fTurn = 0.0f;
        PitchBounceFactors(&fBounce, &fTurn);
        // Exact float comparison works because the factor is expected to be one of three constants
        // and not a computed value.
        s.iHigh += fBounce == 1.2f ? 1 : 0;
        s.iLow += fBounce == 0.8f ? 1 : 0;
        EXPECT_TRUE(fBounce == 1.0f || fBounce == 1.2f || fBounce == 0.8f);
        s.fTurn = fTurn;
    }
    return s;
}

}  // namespace

TEST(Pitch, VariableBounceAndTurnByPitchAndBowler)
{
    const struct {
        const char* pszWhat;
        int iKind, iType, iBowler, iDay;
        bool bPatch;
        // The fractions come from wear as (level - 1) / 12. Type 10 ends at level 7, so worn green
        // gives 0.1 + 0.07 * 6/12 = 0.135. Type 2 ends at 13, the full 12/12, so a spinner in a
        // patch gets the whole 0.33. Type 8 ends at 7, hence 0.05 + 0.28 * 6/12 = 0.19.
        float fChance, fHighShare, fTurn;
    } kCases[] = {
        {"normal pitch does nothing", PITCH_NORMAL, 8, RIGHTARMFAST, 4, true, 0.0f, 0.0f, 1.0f},
        {"fresh green, pace", PITCH_GREEN, 10, RIGHTARMFAST, 0, false, 0.1f, 0.75f, 1.0f},
        {"worn green, pace", PITCH_GREEN, 10, RIGHTARMFAST, 4, false, 0.1f + 0.07f * 0.5f, 0.75f, 1.0f},
        {"green, spinner", PITCH_GREEN, 10, OFFSPIN, 4, true, 0.0f, 0.0f, 1.0f},
        {"hard, spinner in a patch", PITCH_HARD, 5, OFFSPIN, 4, true, 0.05f + 0.12f * 11 / 12, 0.8f,
         1.0f + 0.35f * 11 / 12},
        {"hard, spinner elsewhere", PITCH_HARD, 6, LEGSPIN, 4, false, 0.05f + 0.075f * 10 / 12, 0.8f,
         1.0f + 0.2f * 10 / 12},
        {"hard, pace", PITCH_HARD, 5, LEFTARMFAST, 4, true, 0.01f + 0.16f * 11 / 12, 0.5f, 1.0f},
        {"hard type 7 takes no turn", PITCH_HARD, 7, OFFSPIN, 4, true, 0.05f + 0.12f, 0.8f, 1.0f},
        {"dusty, leg spinner in a patch", PITCH_DUSTY, 2, LEGSPIN, 4, true, 0.33f, 0.8f, 1.5f},
        {"dusty, off spinner in a patch", PITCH_DUSTY, 2, OFFSPIN, 4, true, 0.33f, 0.8f, 1.35f},
        {"dusty, slow left arm elsewhere", PITCH_DUSTY, 2, SLOWLEFTARM, 4, false, 0.17f, 0.8f, 1.3f},
        {"dusty, chinaman elsewhere", PITCH_DUSTY, 2, SLOWLEFTCHINAMEN, 4, false, 0.17f, 0.5f, 1.0f},
        {"dusty, pace in a patch", PITCH_DUSTY, 2, RIGHTARMSWING, 4, true, 0.17f, 0.5f, 1.0f},
        {"dusty kind on a type without turn", PITCH_DUSTY, 8, LEGSPIN, 4, true, 0.05f + 0.28f * 6 / 12, 0.8f, 1.0f},
    };
    for (const auto& c : kCases) {
        const S_BounceCount s = Bounces(c.iKind, c.iType, c.iBowler, c.iDay, c.bPatch);
        const float fVaried = (float)(s.iHigh + s.iLow) / (float)s.iDraws;
        // With 20000 draws the standard error is at most about 0.0035, so 0.012 leaves room for
        // chance but still separates 0.1 from 0.135.
        EXPECT_NEAR(fVaried, c.fChance, 0.012f) << c.pszWhat;
        // Rows with a chance of zero have no varied bounces, and the share below would divide by
        // zero.
        if (s.iHigh + s.iLow > 500) {
            EXPECT_NEAR((float)s.iHigh / (float)(s.iHigh + s.iLow), c.fHighShare, 0.05f) << c.pszWhat;
        }
        EXPECT_NEAR(s.fTurn, c.fTurn, 1e-4f) << c.pszWhat;
    }
}

TEST(Pitch, SeamDeviationOnlyForSeamUpDeliveriesOnHelpfulPitches)
{
    const struct {
        const char* pszWhat;
        int iKind, iDelivery, iBallAge, iOversLimit, iOverOfInnings;
        // Chance of a deviation to either side together. Ball age, an overs limit and the over of
        // the innings each shift it: on a normal pitch with a limit of 50 it is 0.1 in over 5 but
        // 0.05 in over 12.
        float fChance;
    } kCases[] = {
        {"green, new ball", PITCH_GREEN, 6, 0, -1, 0, 0.2f},
        {"green, older ball", PITCH_GREEN, 10, 10, -1, 30, 0.1f},
        {"damp", PITCH_DAMP, 16, 0, -1, 0, 0.1f},
        {"damp, limited, early", PITCH_DAMP, 6, 0, 50, 5, 0.125f},
        {"normal, limited, early", PITCH_NORMAL, 6, 0, 50, 5, 0.1f},
        {"normal, limited, late", PITCH_NORMAL, 6, 0, 50, 12, 0.05f},
        {"normal, worn ball", PITCH_NORMAL, 6, 2, -1, 40, 0.0f},
        {"hard", PITCH_HARD, 6, 0, -1, 0, 0.01f},
        {"a cutter never seams", PITCH_GREEN, 7, 0, -1, 0, 0.0f},
        {"a spinner never seams", PITCH_GREEN, 1, 0, -1, 0, 0.0f},
        {"wet, limited", PITCH_WET, 10, 0, 20, 0, 0.1f},
    };
    for (const auto& c : kCases) {
        ResetBowlingWorld(31);
        CRICKETMATCH* pMatch = MatchGetRecord();
        pMatch->m_ucPitchKind = (uint8_t)c.iKind;
        pMatch->m_sBallAge = (int16_t)c.iBallAge;
        pMatch->m_sOversLimit = (int16_t)c.iOversLimit;
        pMatch->m_sOverOfInnings = (int16_t)c.iOverOfInnings;
        CRICKETPLAYER* pBowler = SetCurrentBowler(RIGHTARMFAST);
        // The bowler's seam value is the same in each row, so differences in the chance come from
        // pitch, delivery and ball alone.
        PlayerFieldSet(pBowler, playerfield::kSeam, 63);
        S_Bowler* psBowler = &theGame()->sBowler;
        psBowler->iDeliveryKind = c.iDelivery;
        int iPlus = 0, iMinus = 0;
        const int iDraws = 20000;
        for (int i = 0; i < iDraws; ++i) {
            const float fDeviation = PitchSeamDeviation(psBowler);
            // The result is returned and also kept in the bowler's record, where
            // BowlerGetSeamDeviation reads it; the two must agree.
            ASSERT_EQ(fDeviation, psBowler->fSeamDeviation);
            iPlus += fDeviation == 3.0f ? 1 : 0;
            iMinus += fDeviation == -3.0f ? 1 : 0;
        }
        EXPECT_NEAR((float)(iPlus + iMinus) / iDraws, c.fChance, 0.01f) << c.pszWhat;
        // Rare deviations leave too few hits to judge the split between the sides: a chance of
        // 0.01 gives about 200, where 0.06 is less than two standard errors.
        if (c.fChance > 0.05f) {
            EXPECT_NEAR((float)iPlus / (float)(iPlus + iMinus), 0.5f, 0.06f) << c.pszWhat;
        }
    }
}

TEST(BowlerCpuRoundTheWicket, ByTypeStrikerAndWear)
{
    ResetBowlingWorld(5);
    CRICKETMATCH* pMatch = MatchGetRecord();
    S_Bowler* psBowler = &theGame()->sBowler;

    SetCurrentBowler(OFFSPIN);
    SetStriker(true);
    EXPECT_EQ(BowlerCpuRoundTheWicket(psBowler), 1);
    SetStriker(false);
    EXPECT_EQ(BowlerCpuRoundTheWicket(psBowler), 0);

    SetCurrentBowler(SLOWLEFTARM);
    SetStriker(true);
    EXPECT_EQ(BowlerCpuRoundTheWicket(psBowler), 0);
    SetStriker(false);
    pMatch->m_iPitchType = 2;   // wears to 13
    pMatch->m_cDay = 0;
    EXPECT_EQ(BowlerCpuRoundTheWicket(psBowler), 1);
    // Day 0 is level 1 and day 4 is slot 12, level 13: a slow left-armer goes round on the fresh
    // pitch and stays over on the worn one.
    pMatch->m_cDay = 4;
    EXPECT_EQ(BowlerCpuRoundTheWicket(psBowler), 0);

    // RIGHTARMFAST is absent from this list because the same striker gives him a chance of going
    // round, which the next test measures.
    for (int iType : {(int)LEGSPIN, (int)SLOWLEFTCHINAMEN, (int)LEFTARMSWING, (int)LEFTARMFAST, 11}) {
        SetCurrentBowler(iType);
        SetStriker(true);
        EXPECT_EQ(BowlerCpuRoundTheWicket(psBowler), 0) << iType;
    }
}

TEST(BowlerCpuRoundTheWicket, APacerTriesRoundToASetLeftHanderAndGivesUpWhenItCosts)
{
    ResetBowlingWorld(8);
    S_Bowler* psBowler = &theGame()->sBowler;
    CRICKETPLAYER* pBowler = SetCurrentBowler(RIGHTARMFAST, 0, 150);
    CRICKETPLAYER* pStriker = SetStriker(true);
    // The choice to go round is drawn on the first ball of an over, so the counts below depend on
    // this being zero.
    ASSERT_EQ(MatchGetRecord()->m_sOverBalls, 0);

    // Not yet set (49 balls): over the wicket.
    PlayerFieldSet(pStriker, matchfield::kBallsFaced, 49);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(BowlerCpuRoundTheWicket(psBowler), 0);

    // Set: about one first ball in four goes round.
    PlayerFieldSet(pStriker, matchfield::kBallsFaced, 50);
    int iRound = 0;
    for (int i = 0; i < 4000; ++i)
        iRound += BowlerCpuRoundTheWicket(psBowler);
    EXPECT_NEAR(iRound / 4000.0, 0.25, 0.03);

    // Round the wicket: the next over starts back over; 6 runs off it rules out another try.
    psBowler->bRoundTheWicket = 0;
    // Draws until a try begins, so that the decision has a try on record to judge by the runs that
    // follow.
    while (BowlerCpuRoundTheWicket(psBowler) == 0) {
    }
    psBowler->bRoundTheWicket = 1;
    PlayerFieldSet(pBowler, matchfield::kRunsConceded, PlayerFieldGet(pBowler, matchfield::kRunsConceded) + 6);
    EXPECT_EQ(BowlerCpuRoundTheWicket(psBowler), 0);
    psBowler->bRoundTheWicket = 0;
    // At one chance in four, 100 refusals in a row would have a probability of about 3 in 10^13,
    // so zeros here mean the failed try is remembered.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(BowlerCpuRoundTheWicket(psBowler), 0);

    // A new bowler starting an over forgets the failed try.
    SetCurrentBowler(RIGHTARMMEDIUMFAST, 1, 151);
    psBowler->pPlayer = MatchGetBowler1(MatchGetRecord());
    iRound = 0;
    for (int i = 0; i < 400; ++i)
        iRound += BowlerCpuRoundTheWicket(psBowler);
    // A chance of one in four would give about 100 of 400; the low bound only has to tell a fresh
    // start from a bowler still barred.
    EXPECT_GT(iRound, 40);
}
