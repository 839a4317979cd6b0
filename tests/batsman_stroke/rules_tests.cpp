// The rules around a choice: weaknesses, the easy level's double choice, the computer's plan
// per delivery and his limited-overs aggression.
#include <gtest/gtest.h>

#include "lib/batsman/batsman.h"
#include "lib/batsman/stroke_local.h"
#include "lib/bowler/bowler.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "tests/batsman_stroke/stroke_support.h"

namespace {

S_Batsman* Striker(void)
{
    return &theGame()->asBatsmen[0];
}

TEST(Weakness, ShortBallTurnsDefenceIntoTheFendedStroke)
{
    for (unsigned uSeed = 1; uSeed <= 20; ++uSeed) {
        ResetStrokeWorld(uSeed, 50, 1);
        CRICKETPLAYER* p = MakeStriker(false);
        MakeBowler(8);
        p->m_uTraitsA = 0x4;
        Bowl(RwV3d{0.0f, 0.0f, 2.0f}, 30.0f);   // short
        S_Batsman* ps = Striker();
        ps->pShot = BatsmanShotGetRow(5);      // class 8, back-foot defence
        BatsmanApplyWeaknesses(ps, 0);
        const int iAnim = BatsmanShotGetAnim(ps->pShot);
        EXPECT_TRUE(iAnim == ANIM_SHOT04 || iAnim == ANIM_SHOT04B) << iAnim;
    }
    // A good-length ball leaves the stroke alone.
    ResetStrokeWorld(1, 50, 1);
    MakeStriker(false)->m_uTraitsA = 0x4;
    MakeBowler(8);
    Bowl(RwV3d{0.0f, 0.0f, 5.0f}, 30.0f);
    Striker()->pShot = BatsmanShotGetRow(5);
    BatsmanApplyWeaknesses(Striker(), 0);
    EXPECT_EQ(BatsmanShotRowIndex(Striker()->pShot), 5);
}

TEST(Weakness, VariationsPutTheComputerEarly)
{
    ResetStrokeWorld(2, 50, 1);
    MakeStriker(false)->m_uTraitsA = 0x40;
    MakeBowler(8);
    Bowl(RwV3d{0.0f, 0.0f, 5.0f}, 30.0f);
    theGame()->sBowler.iDeliveryKind = 9;
    S_Batsman* ps = Striker();
    ps->pShot = BatsmanShotGetRow(SHOT_ROW_DEFAULT_FULL);
    ps->iCpuTiming = TIMING_IDEAL;
    BatsmanApplyWeaknesses(ps, 0);
    EXPECT_TRUE(ps->iCpuTiming == TIMING_SLIGHTLY_EARLY || ps->iCpuTiming == TIMING_EARLY);
    // The human column has no such rule.
    ps->iCpuTiming = TIMING_IDEAL;
    BatsmanApplyWeaknesses(ps, 1);
    EXPECT_EQ(ps->iCpuTiming, TIMING_IDEAL);
}

TEST(EasyLevel, TrianglePressCanStillGiveAnXStroke)
{
    int iX = 0, iTriangle = 0;
    for (unsigned uSeed = 1; uSeed <= 60; ++uSeed) {
        ResetStrokeWorld(uSeed, 50, 0);
        MakeStriker(false);
        MakeBowler(8);
        S_Pad* pPad = StrikerPad();
        Bowl(RwV3d{0.1f, 0.0f, 4.5f}, 28.0f);
        S_Batsman* ps = Striker();
        ps->iTiming = TIMING_IDEAL;
        PadSet(pPad, PAD_TRIANGLE);
        const S_BatsmanShot* psShot = BatsmanChooseShotFromInput(ps, nullptr, nullptr);
        if (psShot == nullptr)
            continue;
        if (BatsmanShotHasFlags(psShot, SHOT_FLAG_TRIANGLE))
            ++iTriangle;
        else if (BatsmanShotHasFlags(psShot, SHOT_FLAG_X))
            ++iX;
    }
    EXPECT_GT(iX, 0);
    EXPECT_GT(iX + iTriangle, 50);
}

TEST(CpuPlan, OnlySpinnersAreCharged)
{
    int iCharges = 0;
    for (unsigned uSeed = 1; uSeed <= 400; ++uSeed) {
        ResetStrokeWorld(uSeed, -1, 1);
        CRICKETPLAYER* p = MakeStriker(false);
        p->m_uSpecial = 0x8;
        MakeBowler(uSeed % 2 == 0 ? 0 : 8);
        S_Batsman* ps = Striker();
        ps->pPlayer = p;
        ps->bCpuChargeAir = ps->bCpuChargeGround = 1;
        BatsmanCpuPlanDelivery(ps);
        if (uSeed % 2 != 0) {
            EXPECT_EQ(ps->bCpuChargeAir + ps->bCpuChargeGround, 0u);
        }
        iCharges += (int)(ps->bCpuChargeAir + ps->bCpuChargeGround);
        EXPECT_LE(ps->bCpuChargeAir + ps->bCpuChargeGround, 1u);
    }
    EXPECT_GT(iCharges, 0);
}

// In a limited-overs match some of the computer's ideally timed lofted strokes become early
// or late ones, and in a match of 10 or 20 overs some are missed altogether; ground strokes,
// five-day matches and a timing already missed are left alone.
TEST(OneDay, SomeSlogsAreMistimedOnlyInLimitedOvers)
{
    struct Case {
        int iOversLimit;
        uint32_t bLofted;
        int32_t iTiming;
        bool bMayChange;
        bool bMayMiss;
    };
    const Case kaCases[] = {
        {20, 1, TIMING_IDEAL, true, true},   {10, 1, TIMING_IDEAL, true, true},
        {50, 1, TIMING_IDEAL, true, false},  {-1, 1, TIMING_IDEAL, false, false},
        {20, 0, TIMING_IDEAL, false, false}, {20, 1, TIMING_LATE, false, false},
    };
    for (const Case& c : kaCases) {
        SCOPED_TRACE(testing::Message() << c.iOversLimit << " lofted " << (int)c.bLofted);
        ResetStrokeWorld(5, c.iOversLimit, 1);
        MakeStriker(false);
        S_Batsman* ps = Striker();
        int iIdeal = 0, iMistimed = 0, iMissed = 0;
        for (int i = 0; i < 400; ++i) {
            ps->bLofted = c.bLofted;
            ps->iCpuTiming = c.iTiming;
            ps->bMiss = 0;
            BatsmanCpuSlogTiming(ps);
            if (ps->bMiss != 0) {
                ++iMissed;
                EXPECT_EQ(ps->iCpuTiming, c.iTiming);  // a missed slog keeps its timing
            } else if (ps->iCpuTiming == TIMING_IDEAL) {
                ++iIdeal;
            } else if (ps->iCpuTiming != c.iTiming) {
                ++iMistimed;
            }
            EXPECT_TRUE(ps->iCpuTiming >= TIMING_LATE && ps->iCpuTiming <= TIMING_EARLY);
        }
        if (c.bMayChange) {
            EXPECT_GT(iMistimed, 120);   // a real share of slogs either way
            EXPECT_GT(iIdeal, 120);
        } else {
            EXPECT_EQ(iMistimed, 0);
        }
        if (c.bMayMiss) {
            EXPECT_GT(iMissed, 8);      // some 24 of 400
            EXPECT_LT(iMissed, 45);
        } else {
            EXPECT_EQ(iMissed, 0);
        }
    }
}

// At a straight ball pitched right up a mistimed slog is only slightly early or late (a
// fully late one went past the bat onto the pad, a fully early one onto the stumps); at any
// other ball all four mistimings are drawn.
TEST(OneDay, ASlogAtAStraightFullBallIsOnlySlightlyMistimed)
{
    struct Case {
        int iOversLimit;
        RwV3d vAim;
        bool bSlightOnly;
    };
    const Case kaCases[] = {
        {50, {0.1f, 0.0f, 9.0f}, true},   {20, {-0.3f, 0.0f, -8.5f}, true},
        {50, {0.6f, 0.0f, 9.0f}, false},  {50, {0.1f, 0.0f, 6.0f}, false},
    };
    for (const Case& c : kaCases) {
        SCOPED_TRACE(testing::Message() << c.iOversLimit << " overs, aim " << c.vAim.x << ", " << c.vAim.z);
        ResetStrokeWorld(7, c.iOversLimit, 1);
        MakeStriker(false);
        theGame()->sBowlingAim.vAimPoint = c.vAim;
        S_Batsman* ps = Striker();
        int aiCount[TIMING_EARLY + 1] = {};
        for (int i = 0; i < 400; ++i) {
            ps->bLofted = 1;
            ps->iCpuTiming = TIMING_IDEAL;
            ps->bMiss = 0;
            BatsmanCpuSlogTiming(ps);
            if (ps->bMiss == 0 && ps->iCpuTiming >= TIMING_LATE && ps->iCpuTiming <= TIMING_EARLY)
                ++aiCount[ps->iCpuTiming];
        }
        EXPECT_GT(aiCount[TIMING_SLIGHTLY_LATE], 30);
        EXPECT_GT(aiCount[TIMING_SLIGHTLY_EARLY], 30);
        if (c.bSlightOnly) {
            EXPECT_EQ(aiCount[TIMING_LATE], 0);
            EXPECT_EQ(aiCount[TIMING_EARLY], 0);
        } else {
            EXPECT_GT(aiCount[TIMING_LATE], 30);    // some 55 of 400 each way
            EXPECT_GT(aiCount[TIMING_EARLY], 30);
        }
    }
}

TEST(OneDay, AggressionStaysWithinItsRange)
{
    ResetStrokeWorld(3, 50, 1);
    MakeStriker(false);
    const S_OneDayConfig* psRecord = BatsmanGetOneDayConfig(3);
    for (int iOverRuns = -5; iOverRuns < 40; iOverRuns += 5) {
        const float a = BatsmanCpuAggressionOneDay(psRecord, iOverRuns);
        EXPECT_GE(a, 0.0f);
        EXPECT_LE(a, 1.0f);
    }
    EXPECT_FLOAT_EQ(BatsmanCpuAggressionOneDay(nullptr, 0), 0.5f);
    const int i = BatsmanCpuIntentOneDay(psRecord, Striker());
    EXPECT_TRUE(i >= 0 && i <= 2);
}

}  // namespace

namespace {

// Misreading moves the predicted line by 0.2 m towards the off side for the inswinger's
// code and the other way for code 2; a batsman with the reading skill is never misled.
TEST(Misreading, SometimesMovesTheLineNeverForTheReader)
{
    struct Case {
        int iCode;
        uint32_t uSpecial;
        float fShift;
    };
    const Case kCases[] = {{4, 0, -0.2f}, {2, 0, 0.2f}, {4, 0x20, 0.0f}, {5, 0, 0.0f}};
    for (const Case& c : kCases) {
        int iMoved = 0;
        for (unsigned uSeed = 1; uSeed <= 400; ++uSeed) {
            ResetStrokeWorld(uSeed, 50, 1);
            CRICKETPLAYER* p = MakeStriker(false);
            p->m_uTraitsA = 0x1;
            p->m_uSpecial = c.uSpecial;
            S_Batsman* ps = Striker();
            ps->pPlayer = p;
            theGame()->sBowler.iDeliveryKind = c.iCode;
            ps->fCreaseX = 0.05f;
            BatsmanMisreadLine(ps);
            if (ps->fCreaseX != 0.05f) {
                ++iMoved;
                EXPECT_NEAR(ps->fCreaseX - 0.05f, c.fShift, 1e-5f);
            }
        }
        if (c.fShift == 0.0f) {
            EXPECT_EQ(iMoved, 0) << c.iCode;
        } else {
            EXPECT_GT(iMoved, 0) << c.iCode;
        }
    }
}

}  // namespace
