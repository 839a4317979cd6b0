// The stroke outcome model: the chance tables, the draws, and the matches and batsmen that
// change them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "tests/batsman_timing/standins.h"

namespace {

// Scripted draws for the outcome: each call takes the next value.
std::vector<float> g_afDraws;
size_t g_uDraw = 0;
float ScriptedDraw(void)
{
    return g_uDraw < g_afDraws.size() ? g_afDraws[g_uDraw++] : 0.999f;
}

class OutcomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWorld();
        memset(&m_sBatsman, 0, sizeof(m_sBatsman));
        memset(&m_sBowler, 0, sizeof(m_sBowler));
        CRICKETMATCH* pMatch = MatchGetRecord();
        // A striker and a bowler on the scorecards.
        pMatch->m_asBatting[0][0] = m_sBatsman;
        pMatch->m_asBowling[0][0] = m_sBowler;
        MatchSetBatsman1(pMatch, &pMatch->m_asBatting[0][0]);
        MatchSetBowler1(pMatch, &pMatch->m_asBowling[0][0]);
        pMatch->m_sOversLimit = 50;
        Striker()->pPlayer = MatchGetBatsman1(pMatch);
    }
    S_Batsman* Striker() { return &theGame()->asBatsmen[0]; }
    CRICKETPLAYER* StrikerPlayer() { return MatchGetBatsman1(MatchGetRecord()); }
    CRICKETPLAYER* BowlerPlayer() { return MatchGetBowler1(MatchGetRecord()); }
    void HumanBatting() { theGame()->apControllerPads[CONTROLLER_STRIKER] = reinterpret_cast<S_Pad*>(&m_iPad); }
    // The first shot-table row with a shot file that is neither a block nor a leave.
    const S_BatsmanShot* AttackingRow()
    {
        for (int i = 0; i < kShotTableRows; ++i) {
            const S_BatsmanShot* ps = BatsmanShotGetRow(i);
            if (BatsmanShotGetSaf(ps) != nullptr && !BatsmanShotIsClass4(ps) &&
                !BatsmanShotIsClass8(ps) && !BatsmanShotIsLeave(ps))
                return ps;
        }
        return nullptr;
    }
    const S_BatsmanShot* Class4Row()
    {
        for (int i = 0; i < kShotTableRows; ++i) {
            const S_BatsmanShot* ps = BatsmanShotGetRow(i);
            if (BatsmanShotIsClass4(ps))
                return ps;
        }
        return nullptr;
    }
    // The striker plays an aggressive attacking stroke whose edge allowance, far beyond any
    // base, makes the edge certain in a long match; returns its shot file, kept in *psSaved.
    S_SafShot* CertainEdgeStroke(S_SafShot* psSaved)
    {
        const S_BatsmanShot* psShot = AttackingRow();
        if (psShot == nullptr)
            return nullptr;
        S_SafShot* psSaf = BatsmanShotGetSaf(psShot);
        *psSaved = *psSaf;
        psSaf->iType = SAF_TYPE_AGGRESSIVE;
        psSaf->iEdgeModifier = 500;
        Striker()->pShot = psShot;
        return psSaf;
    }
    // Every bowling skill at its top: the strongest bowler the ratings can make.
    void StrongBowler()
    {
        for (PLAYERFIELD f : {playerfield::kDiscipline, playerfield::kAccuracy, playerfield::kSeam,
                              playerfield::kSpin, playerfield::kInswing, playerfield::kOutswing})
            PlayerFieldSet(BowlerPlayer(), f, 62);
    }

    CRICKETPLAYER m_sBatsman;
    CRICKETPLAYER m_sBowler;
    int m_iPad = 0;
};

TEST_F(OutcomeTest, EdgeBaseTables)
{
    struct Case {
        bool bHuman;
        int iCond, iAverage, iBalls, iWant;
    };
    const Case kasCases[] = {
        {false, 0, 41, 20, 25}, {false, 2, 41, 21, 30}, {false, 0, 40, 60, 20},
        {false, 0, 15, 61, 40}, {false, 0, 14, 45, 15}, {false, 1, 50, 10, 15},
        {false, 1, 20, 41, 30}, {false, 1, 10, 41, 1},  {false, 1, 10, 99, 1},
        {false, 3, 36, 45, 40}, {false, 4, 36, 51, 50}, {false, 3, 35, 45, 30},
        {false, 4, 14, 30, 30}, {false, 5, 50, 50, 1},
        {true, 0, 41, 0, 10},   {true, 2, 15, 40, 15},  {true, 0, 14, 70, 5},
        {true, 1, 41, 41, 12},  {true, 1, 40, 50, 15},  {true, 1, 5, 5, 1},
        {true, 3, 41, 50, 30},  {true, 3, 41, 51, 40},  {true, 4, 40, 51, 15},
        {true, 4, 10, 55, 8},   {true, 4, 10, 45, 5},   {true, 3, 10, 61, 8},
    };
    for (const Case& c : kasCases) {
        int iGot = c.bHuman ? BatsmanEdgeBaseHuman(c.iCond, c.iAverage, c.iBalls)
                            : BatsmanEdgeBaseCpu(c.iCond, c.iAverage, c.iBalls);
        EXPECT_EQ(iGot, c.iWant) << (c.bHuman ? "human" : "cpu") << " cond " << c.iCond
                                 << " ba " << c.iAverage << " n " << c.iBalls;
    }
}

TEST_F(OutcomeTest, MissBaseAndBowlerAdjustment)
{
    struct Case {
        int iCond, iAverage, iBalls, iWant;
    };
    const Case kasMiss[] = {
        {0, 36, 20, 25}, {2, 36, 21, 35}, {0, 36, 51, 45}, {0, 16, 0, 15}, {0, 15, 0, 5},
        {3, 36, 50, 50}, {4, 36, 60, 60}, {3, 15, 0, 20},  {4, 14, 0, 10}, {1, 35, 20, 15},
        {1, 34, 30, 13}, {1, 14, 50, 15}, {6, 50, 50, 1},
    };
    for (const Case& c : kasMiss)
        EXPECT_EQ(BatsmanMissBaseCpu(c.iCond, c.iAverage, c.iBalls), c.iWant)
            << "cond " << c.iCond << " ba " << c.iAverage << " n " << c.iBalls;

    struct Adjust {
        int iBase, iCond, iAverage, iStrength, iWant;
    };
    const Adjust kasAdjust[] = {
        {20, 0, 30, 41, 30}, {20, 0, 30, 40, 20}, {20, 0, 30, 25, 20}, {20, 0, 30, 24, 15},
        {20, 1, 41, 10, 17}, {20, 1, 20, 10, 19}, {20, 1, 4, 10, 19},  {20, 1, 3, 10, 20},
        {20, 1, 30, 10, 20}, {20, 1, 30, 50, 30},
    };
    for (const Adjust& a : kasAdjust)
        EXPECT_EQ(BatsmanBowlerAdjust(a.iBase, a.iCond, a.iAverage, a.iStrength), a.iWant)
            << a.iCond << " " << a.iAverage << " " << a.iStrength;
}

TEST_F(OutcomeTest, TailEnderMissesEveryBallFromAStrongBowler)
{
    // Batting rating 0 gives the lowest expected average; every bowling skill at the top
    // gives the strongest bowler.
    PlayerFieldSet(StrikerPlayer(), playerfield::kBattingSkill, 0);
    StrongBowler();
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_iPitchCondition = 0;
    ASSERT_LE(BatsmanExpectedAverage(pMatch, StrikerPlayer()), 15);
    ASSERT_LT(BatsmanBowlerStrength(pMatch), 25);
    // Base 5 less 5: no division, a certain miss.
    EXPECT_GE(BatsmanMissChanceCpu(pMatch), 1.0f);

    // Unless the edge draw comes first, the miss follows; against spin it becomes bat and pad.
    S_StrokeChances sChances = {0.1f, BatsmanMissChanceCpu(pMatch), 0.0f};
    g_afDraws = {0.5f, 0.999f, 0.999f};
    g_uDraw = 0;
    BatsmanStrokeOutcomeApply(Striker(), &sChances, 0, 0, ScriptedDraw);
    EXPECT_EQ(Striker()->bMiss, 1u);
    g_uDraw = 0;
    BatsmanStrokeOutcomeApply(Striker(), &sChances, 0, 1, ScriptedDraw);
    EXPECT_EQ(Striker()->bMiss, 0u);
    EXPECT_EQ(Striker()->bBatPad, 1u);
}

TEST_F(OutcomeTest, DrawsAndTheComputersConversions)
{
    struct Case {
        float fEdge, fMiss, fBatPad;
        int bHuman, bSpinner;
        std::vector<float> afDraws;
        int bEdge, bMiss, bBatPad;
    };
    const Case kasCases[] = {
        {0.5f, 0.5f, 0.0f, 1, 0, {0.4f, 0.9f}, 1, 0, 0},          // edge; no second draw
        {0.5f, 0.5f, 0.0f, 1, 0, {0.6f, 0.4f, 0.9f}, 0, 1, 0},    // miss
        {0.5f, 0.5f, 0.3f, 1, 0, {0.6f, 0.6f, 0.3f}, 0, 0, 1},    // at the chance: bat and pad
        {0.5f, 0.5f, 0.3f, 1, 0, {0.4f, 0.1f}, 1, 0, 1},          // edge and bat-pad together
        {0.5f, 0.5f, 0.3f, 0, 0, {0.9f, 0.9f, 0.1f}, 1, 0, 0},    // computer v pace: pad to edge
        {0.5f, 0.5f, 0.3f, 0, 1, {0.4f, 0.9f}, 0, 0, 1},          // computer v spin: edge to pad
        {0.5f, 0.5f, 0.0f, 0, 1, {0.9f, 0.1f, 0.9f}, 0, 0, 1},    // computer v spin: miss to pad
        {0.0f, 0.0f, 0.0f, 0, 0, {0.0f, 0.0f, 0.0f}, 0, 0, 0},    // no chance is no event
    };
    for (const Case& c : kasCases) {
        g_afDraws = c.afDraws;
        g_uDraw = 0;
        S_StrokeChances s = {c.fEdge, c.fMiss, c.fBatPad};
        BatsmanStrokeOutcomeApply(Striker(), &s, c.bHuman, c.bSpinner, ScriptedDraw);
        EXPECT_EQ(Striker()->bEdge, (uint32_t)c.bEdge);
        EXPECT_EQ(Striker()->bMiss, (uint32_t)c.bMiss);
        EXPECT_EQ(Striker()->bBatPad, (uint32_t)c.bBatPad);
    }
}

TEST_F(OutcomeTest, ComputerBeatenDownThePitchBySpinStaysBeaten)
{
    // A miss on a stroke down the pitch against spin is left a miss, so the ball can beat
    // the charging batsman and reach the keeper; every other conversion stands.
    const S_BatsmanShot* psAdvance = nullptr;
    for (int i = 0; i < kShotTableRows && psAdvance == nullptr; ++i)
        if (BatsmanShotIsAdvance(BatsmanShotGetRow(i)))
            psAdvance = BatsmanShotGetRow(i);
    const S_BatsmanShot* psInCrease = AttackingRow();
    ASSERT_NE(psAdvance, nullptr);
    ASSERT_NE(psInCrease, nullptr);
    ASSERT_FALSE(BatsmanShotIsAdvance(psInCrease));
    struct Case {
        const S_BatsmanShot* psShot;
        int bHuman, bSpinner;
        std::vector<float> afDraws;   // edge, miss, bat-pad
        int bEdge, bMiss, bBatPad;
    };
    const Case kasCases[] = {
        {psAdvance, 0, 1, {0.9f, 0.1f, 0.9f}, 0, 1, 0},   // charging, beaten by spin: a miss
        {psAdvance, 0, 1, {0.1f, 0.9f}, 0, 0, 1},         // charging, edged: still bat and pad
        {psInCrease, 0, 1, {0.9f, 0.1f, 0.9f}, 0, 0, 1},  // in his crease: the miss to bat and pad
        {psAdvance, 0, 0, {0.9f, 0.1f, 0.9f}, 0, 1, 0},   // against pace a miss always stays
        {psAdvance, 1, 1, {0.9f, 0.1f, 0.9f}, 0, 1, 0},   // a human's miss always stays
    };
    for (const Case& c : kasCases) {
        Striker()->pShot = c.psShot;
        g_afDraws = c.afDraws;
        g_uDraw = 0;
        S_StrokeChances s = {0.5f, 0.5f, 0.0f};
        BatsmanStrokeOutcomeApply(Striker(), &s, c.bHuman, c.bSpinner, ScriptedDraw);
        EXPECT_EQ(Striker()->bEdge, (uint32_t)c.bEdge) << (c.psShot == psAdvance) << c.bHuman << c.bSpinner;
        EXPECT_EQ(Striker()->bMiss, (uint32_t)c.bMiss) << (c.psShot == psAdvance) << c.bHuman << c.bSpinner;
        EXPECT_EQ(Striker()->bBatPad, (uint32_t)c.bBatPad) << (c.psShot == psAdvance) << c.bHuman << c.bSpinner;
    }
}

// A computer batsman who comes down the pitch to spin in a limited-overs match is beaten at
// the advance's own chance, settled or not; one whose usual chance is higher keeps his usual
// one. Without an overs limit, and from his crease, the usual (settled) chance stands, and
// from his crease a settled batsman's rare miss is still turned into bat and pad.
TEST_F(OutcomeTest, ComputerDownThePitchToSpinIsBeatenAtItsOwnChance)
{
    const S_BatsmanShot* psAdvance = nullptr;
    for (int i = 0; i < kShotTableRows && psAdvance == nullptr; ++i)
        if (BatsmanShotIsAdvance(BatsmanShotGetRow(i)) && BatsmanShotGetSaf(BatsmanShotGetRow(i)) != nullptr)
            psAdvance = BatsmanShotGetRow(i);
    const S_BatsmanShot* psInCrease = AttackingRow();
    ASSERT_NE(psAdvance, nullptr);
    ASSERT_NE(psInCrease, nullptr);
    ASSERT_FALSE(BatsmanShotIsAdvance(psInCrease));
    World().bPace = 0;
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_iPitchCondition = 0;
    const int kDraws = 20000;
    // The shares of kDraws strokes that were beaten and that went off bat and pad.
    auto Draw = [&](uint32_t uSpecial, float* pfBatPad) {
        StrikerPlayer()->m_uSpecial = uSpecial;
        int iMisses = 0, iBatPads = 0;
        for (int i = 0; i < kDraws; ++i) {
            BatsmanStrokeOutcomeDraw(Striker());
            iMisses += Striker()->bMiss != 0;
            iBatPads += Striker()->bBatPad != 0;
        }
        *pfBatPad = (float)iBatPads / (float)kDraws;
        return (float)iMisses / (float)kDraws;
    };
    // The edge comes first; against spin it goes off bat and pad.
    auto EdgeChance = [&](bool bSettled) {
        const float fEdge = std::min(BatsmanEdgeChanceCpu(pMatch, Striker(), BatsmanEdgeAllowance(Striker())), 1.0f);
        if (!bSettled)
            return fEdge;
        return fEdge * (pMatch->m_sOversLimit == -1 ? kSettledEdgeChanceScaleUnlimited : kSettledEdgeChanceScale);
    };

    // A batsman who seldom misses.
    PlayerFieldSet(StrikerPlayer(), playerfield::kBattingSkill, 62);
    for (int16_t sOvers : {50, 20, -1}) {
        SCOPED_TRACE(testing::Message() << "overs limit " << sOvers);
        pMatch->m_sOversLimit = sOvers;
        const float fUsual = BatsmanMissChanceCpu(pMatch);
        ASSERT_LT(fUsual, kAdvanceMissChance);
        float fBatPad = 0.0f;
        Striker()->pShot = psAdvance;
        for (uint32_t uSpecial : {0x20000u, 0u}) {
            const float fEdge = EdgeChance(uSpecial != 0);
            const float fMiss = sOvers != -1 ? kAdvanceMissChance : (uSpecial != 0 ? fUsual * kSettledMissChanceScale : fUsual);
            EXPECT_NEAR(Draw(uSpecial, &fBatPad), (1.0f - fEdge) * fMiss, 0.008f) << uSpecial;
        }
        Striker()->pShot = psInCrease;
        EXPECT_EQ(Draw(0x20000u, &fBatPad), 0.0f);
        EXPECT_NEAR(fBatPad, EdgeChance(true) + (1.0f - EdgeChance(true)) * fUsual * kSettledMissChanceScale, 0.008f);
    }

    // A tail-ender against the strongest bowler, beaten every ball he does not edge, stays so
    // down the pitch.
    pMatch->m_sOversLimit = 50;
    PlayerFieldSet(StrikerPlayer(), playerfield::kBattingSkill, 0);
    StrongBowler();
    ASSERT_GE(BatsmanMissChanceCpu(pMatch), 1.0f);
    Striker()->pShot = psAdvance;
    float fBatPad = 0.0f;
    EXPECT_NEAR(Draw(0u, &fBatPad), 1.0f - EdgeChance(false), 0.01f);
}

// A stroke that always edges does so in a match of any length, the short ones included.
TEST_F(OutcomeTest, ShortMatchesAreEdgedToo)
{
    S_SafShot sSaved;
    S_SafShot* psSaf = CertainEdgeStroke(&sSaved);
    ASSERT_NE(psSaf, nullptr);
    World().bPace = 1;

    CRICKETMATCH* pMatch = MatchGetRecord();
    for (int iOvers : {50, 10, 20, -1}) {
        pMatch->m_sOversLimit = (int16_t)iOvers;
        int iEdges = 0;
        for (int i = 0; i < 50; ++i) {
            BatsmanStrokeOutcomeDraw(Striker());
            iEdges += Striker()->bEdge != 0;
        }
        EXPECT_EQ(iEdges, 50) << iOvers << " overs";
    }
    *psSaf = sSaved;
}

TEST_F(OutcomeTest, IdeallyTimedHumanStrokeFindsTheMiddle)
{
    const S_BatsmanShot* psShot = AttackingRow();
    ASSERT_NE(psShot, nullptr);
    S_SafShot* psSaf = BatsmanShotGetSaf(psShot);
    const S_SafShot sSaved = *psSaf;
    psSaf->iType = SAF_TYPE_AGGRESSIVE;
    psSaf->iEdgeModifier = 500;
    Striker()->pShot = psShot;
    HumanBatting();
    Striker()->iTiming = TIMING_IDEAL;
    BatsmanStrokeOutcomeDraw(Striker());
    EXPECT_EQ(Striker()->bEdge, 0u);
    Striker()->iTiming = TIMING_LATE;
    BatsmanStrokeOutcomeDraw(Striker());
    EXPECT_EQ(Striker()->bEdge, 1u);
    // A settled batsman's ideally timed stroke finds the middle too.
    StrikerPlayer()->m_uSpecial = 0x20000;
    Striker()->iTiming = TIMING_IDEAL;
    for (int i = 0; i < 50; ++i) {
        BatsmanStrokeOutcomeDraw(Striker());
        EXPECT_EQ(Striker()->bEdge, 0u);
    }
    *psSaf = sSaved;
}

// A settled striker is hard to beat, not unbeatable: a stroke he would always edge he edges
// at the settled edge fraction of the time (nearly always without an overs limit), a ball that would always beat him beats him at the
// settled miss fraction (a larger one against pace without an overs limit), and he never
// gloves one onto his pad himself; against spin his rare edge or miss is the bat-and-pad
// chance.
TEST_F(OutcomeTest, SettledStrikerStillEdgesAndMissesAtAFraction)
{
    S_SafShot sSaved;
    S_SafShot* psSaf = CertainEdgeStroke(&sSaved);
    ASSERT_NE(psSaf, nullptr);
    World().bPace = 1;
    const int kDraws = 4000;
    // The shares of kDraws strokes that edged, missed and went off bat and pad, with the
    // settle mark set or not.
    struct Shares {
        float fEdge, fMiss, fBatPad;
    };
    auto Draw = [&](uint32_t uSpecial) {
        StrikerPlayer()->m_uSpecial = uSpecial;
        int iEdges = 0, iMisses = 0, iBatPads = 0;
        for (int i = 0; i < kDraws; ++i) {
            BatsmanStrokeOutcomeDraw(Striker());
            iEdges += Striker()->bEdge != 0;
            iMisses += Striker()->bMiss != 0;
            iBatPads += Striker()->bBatPad != 0;
        }
        return Shares{(float)iEdges / (float)kDraws, (float)iMisses / (float)kDraws,
                      (float)iBatPads / (float)kDraws};
    };
    CRICKETMATCH* pMatch = MatchGetRecord();
    const struct {
        int16_t sOversLimit;
        float fEdgeScale;
    } kaEdgeCases[] = {{50, kSettledEdgeChanceScale}, {-1, kSettledEdgeChanceScaleUnlimited}};
    for (const auto& c : kaEdgeCases) {
        SCOPED_TRACE(testing::Message() << "overs limit " << c.sOversLimit);
        pMatch->m_sOversLimit = c.sOversLimit;
        EXPECT_EQ(Draw(0).fEdge, 1.0f);
        const Shares sSettledEdges = Draw(0x20000);
        EXPECT_NEAR(sSettledEdges.fEdge, c.fEdgeScale, 0.03f);
        EXPECT_LT(sSettledEdges.fEdge, 0.97f);
        EXPECT_EQ(sSettledEdges.fBatPad, 0.0f);
    }

    // A tail-ender against the strongest bowler is beaten every ball he does not edge; the
    // stroke is one he seldom edges.
    psSaf->iEdgeModifier = 1;
    PlayerFieldSet(StrikerPlayer(), playerfield::kBattingSkill, 0);
    StrongBowler();
    pMatch->m_iPitchCondition = 0;
    const struct {
        int16_t sOversLimit;
        int bPace;
        float fEdgeScale;
        float fMissScale;
    } kaCases[] = {{50, 1, kSettledEdgeChanceScale, kSettledMissChanceScale},
                   {-1, 1, kSettledEdgeChanceScaleUnlimited, kSettledMissChanceScaleUnlimitedPace},
                   {-1, 0, kSettledEdgeChanceScaleUnlimited, kSettledMissChanceScale}};
    for (const auto& c : kaCases) {
        SCOPED_TRACE(testing::Message() << "overs limit " << c.sOversLimit << ", pace " << c.bPace);
        pMatch->m_sOversLimit = c.sOversLimit;
        World().bPace = c.bPace;
        ASSERT_GE(BatsmanMissChanceCpu(pMatch), 1.0f);
        const float fEdge = BatsmanEdgeChanceCpu(pMatch, Striker(), BatsmanEdgeAllowance(Striker()));
        ASSERT_LT(fEdge, 0.2f);
        const float fSettledEdge = fEdge * c.fEdgeScale;
        const float fSettledMiss = (1.0f - fSettledEdge) * c.fMissScale;
        const Shares sSettled = Draw(0x20000);
        if (c.bPace) {
            EXPECT_NEAR(Draw(0).fMiss, 1.0f - fEdge, 0.03f);
            EXPECT_NEAR(sSettled.fMiss, fSettledMiss, 0.03f);
            EXPECT_EQ(sSettled.fBatPad, 0.0f);
        } else {
            EXPECT_EQ(sSettled.fMiss, 0.0f);
            EXPECT_NEAR(sSettled.fBatPad, fSettledEdge + fSettledMiss, 0.03f);
        }
    }
    *psSaf = sSaved;
}

TEST_F(OutcomeTest, EdgeAllowance)
{
    const S_BatsmanShot* psDrive = nullptr;   // a ground drive of class 16, 32 or 128
    for (int i = 0; i < kShotTableRows && psDrive == nullptr; ++i) {
        const S_BatsmanShot* ps = BatsmanShotGetRow(i);
        if (BatsmanShotGetSaf(ps) != nullptr && BatsmanShotIsGround(ps) &&
            (BatsmanShotGetClass(ps) & (16 | 32 | 128)) != 0 && !BatsmanShotIsClass4(ps) &&
            !BatsmanShotIsClass8(ps))
            psDrive = ps;
    }
    ASSERT_NE(psDrive, nullptr);
    S_SafShot* psSaf = BatsmanShotGetSaf(psDrive);
    const S_SafShot sSaved = *psSaf;
    CRICKETPLAYER* p = StrikerPlayer();
    Striker()->pShot = psDrive;

    psSaf->iType = SAF_TYPE_AGGRESSIVE;
    psSaf->iEdgeModifier = 7;
    EXPECT_EQ(BatsmanEdgeAllowance(Striker()), 7);
    // A moderate stroke less a twentieth of the attacking percent, rounded: 100 gives 5.
    psSaf->iType = SAF_TYPE_MODERATE;
    PlayerFieldSet(p, playerfield::kAttack, 62);
    EXPECT_EQ(BatsmanEdgeAllowance(Striker()), 2);
    // A driver's ground drive 4 less; never below 1.
    p->m_uSpecial = SPECIAL_DRIVER;
    EXPECT_EQ(BatsmanEdgeAllowance(Striker()), 1);
    psSaf->iType = SAF_TYPE_AGGRESSIVE;
    psSaf->iEdgeModifier = 12;
    EXPECT_EQ(BatsmanEdgeAllowance(Striker()), 8);
    *psSaf = sSaved;

    // Blocks: from the defence percent, whatever the file says; 1 for a defensive expert.
    Striker()->pShot = Class4Row();
    p->m_uSpecial = 0;
    PlayerFieldSet(p, playerfield::kDefence, 0);
    EXPECT_EQ(BatsmanEdgeAllowance(Striker()), 10);
    PlayerFieldSet(p, playerfield::kDefence, 33);
    ASSERT_EQ(PlayerRatingToPercent(33), 50);
    EXPECT_EQ(BatsmanEdgeAllowance(Striker()), 5);   // 10.5 - 5, whole part
    PlayerFieldSet(p, playerfield::kDefence, 62);
    EXPECT_EQ(BatsmanEdgeAllowance(Striker()), 1);
    PlayerFieldSet(p, playerfield::kDefence, 0);
    p->m_uSpecial = SPECIAL_DEFENSIVE;
    EXPECT_EQ(BatsmanEdgeAllowance(Striker()), 1);
}

TEST_F(OutcomeTest, BatPadChances)
{
    const S_BatsmanShot* psBlock = Class4Row();
    const S_BatsmanShot* psDrive = AttackingRow();
    ASSERT_NE(psBlock, nullptr);
    ASSERT_NE(psDrive, nullptr);
    CRICKETMATCH* pMatch = MatchGetRecord();
    Striker()->pShot = psDrive;
    EXPECT_EQ(BatsmanBatPadChance(pMatch, Striker()), 0.0f);

    // Against spin, a forward block on a dusty pitch worn to its limit always goes off the pad.
    World().bPace = 0;
    Striker()->pShot = psBlock;
    PlayerFieldSet(StrikerPlayer(), playerfield::kBattingSkill, 62);
    pMatch->m_iPitchCondition = 4;
    World().iWear = 13;
    World().iMaxWear = 13;
    EXPECT_EQ(BatsmanBatPadChance(pMatch, Striker()), 1.0f);
    World().iWear = 12;
    EXPECT_LT(BatsmanBatPadChance(pMatch, Striker()), 1.0f);

    // Against pace: a tail-ender one in ten.
    World().bPace = 1;
    PlayerFieldSet(StrikerPlayer(), playerfield::kBattingSkill, 0);
    ASSERT_LT(BatsmanExpectedAverage(pMatch, StrikerPlayer()), 15);
    EXPECT_FLOAT_EQ(BatsmanBatPadChance(pMatch, Striker()), 0.1f);
}

TEST_F(OutcomeTest, BallsInInningsAndBowlerStrength)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_sOverOfInnings = 7;
    pMatch->m_sOverBalls = 4;
    EXPECT_EQ(BatsmanBallsInInnings(pMatch), 46);

    StrongBowler();
    const int iPlain = BatsmanBowlerStrength(pMatch);
    // A strike bowler early in an unlimited match is stronger still; never below 0.
    BowlerPlayer()->m_uSpecial = SPECIAL_STRIKE_BOWLER;
    pMatch->m_sOversLimit = -1;
    EXPECT_EQ(BatsmanBowlerStrength(pMatch), iPlain >= 5 ? iPlain - 5 : 0);
    pMatch->m_sOversLimit = 50;
    EXPECT_EQ(BatsmanBowlerStrength(pMatch), iPlain);
}

}  // namespace
