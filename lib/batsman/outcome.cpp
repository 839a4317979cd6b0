// Whether a stroke finds the middle of the bat: three draws when the stroke is chosen
// (an edge, a miss, a deflection off bat and pad), with chances from small tables by the
// pitch, the batsman's class, how long the innings has run and the bowler's strength.
#include <algorithm>
#include <cmath>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"

namespace {

constexpr int kSpinnerTypesMax = 3;    // bowler types 0..3 spin
constexpr int kEdgeBaseAdd = 10;
constexpr uint32_t kSpecialNoOutcome = 0x20000;

// Columns of the edge tables: balls up to 20, 21-40, 41-60, over 60.
int EdgeColumn(int iBalls)
{
    return iBalls <= 20 ? 0 : (iBalls <= 40 ? 1 : (iBalls <= 60 ? 2 : 3));
}

float InverseOrCertain(int iBase)
{
    return iBase == 0 ? kChanceCertain : 1.0f / (float)iBase;
}

float DrawLive(void)
{
    return RandomFloat(0.0f, 1.0f);
}

const CRICKETPLAYER* StrikerPlayer(const S_Batsman* psStriker)
{
    return psStriker != NULL ? psStriker->pPlayer : NULL;
}

int BowlerType(CRICKETMATCH* pMatch)
{
    return BowlerGetType(pMatch != NULL ? MatchGetBowler1(pMatch) : NULL);
}

// The pitch condition the edge and miss tables read: a worn dusty pitch is a plain one
// for a weak spinner.
int TableCondition(CRICKETMATCH* pMatch, int iStrength)
{
    int iCond = (int)pMatch->m_iPitchCondition;
    if (iStrength > 30 && iCond == 4 && BowlerType(pMatch) <= kSpinnerTypesMax)
        iCond = 1;
    return iCond;
}

int Percent(const CRICKETPLAYER* pPlayer, PLAYERFIELD sField)
{
    return PlayerRatingToPercent((int)PlayerFieldGet(pPlayer, sField));
}

}  // namespace

// =======================================================================================
// Inputs

int BatsmanBallsInInnings(const CRICKETMATCH* pMatch)
{
    if (pMatch == NULL)
        return 0;
    return (int)pMatch->m_sOverOfInnings * 6 + (int)pMatch->m_sOverBalls;
}

int BatsmanBowlerStrength(CRICKETMATCH* pMatch)
{
    if (pMatch == NULL)
        return 0;
    const CRICKETPLAYER* pBowler = MatchGetBowler1(pMatch);
    if (pBowler == NULL)
        return 0;
    int iStrength =
        PlayerRatingToBowlingAverage(PlayerGetRating(pBowler), (int)pMatch->m_iHomeTeamLevel);
    const int iOvers = (int)PlayerFieldGet(pBowler, playerfield::kTotOvers);
    // A partnership breaker is at his best when brought on against a settled pair.
    if ((pBowler->m_uSpecial & SPECIAL_PARTNERSHIP_BREAKER) != 0 && iOvers <= 1 &&
        MatchGetPartnershipShares(pMatch) > 50)
        iStrength -= 20;
    if (pMatch->m_sOversLimit == -1 && (pBowler->m_uSpecial & SPECIAL_STRIKE_BOWLER) != 0 &&
        iOvers <= 2)
        iStrength -= 5;
    return iStrength < 0 ? 0 : iStrength;
}

// =======================================================================================
// Tables

int BatsmanEdgeBaseCpu(int iCond, int iAverage, int iBalls)
{
    if (iCond > 4)
        return 1;
    const int c = EdgeColumn(iBalls);
    const int ba = iAverage;
    if (iCond == 0 || iCond == 2) {
        static const int kaiHigh[4] = {25, 30, 45, 50}, kaiMid[4] = {10, 15, 20, 40},
                         kaiLow[4] = {5, 10, 15, 20};
        return ba > 40 ? kaiHigh[c] : (ba >= 15 ? kaiMid[c] : kaiLow[c]);
    }
    if (iCond == 1) {
        static const int kaiHigh[4] = {15, 30, 40, 50}, kaiMid[4] = {8, 15, 30, 30},
                         kaiLow[4] = {5, 10, 1, 1};
        return ba > 40 ? kaiHigh[c] : (ba >= 15 ? kaiMid[c] : kaiLow[c]);
    }
    if (iCond < 0)
        return 1;
    static const int kaiHigh[4] = {35, 40, 40, 50}, kaiMid[4] = {20, 25, 30, 40},
                     kaiLow[4] = {15, 30, 40, 50};
    if (ba > 35)
        return c == 2 && iBalls > 50 ? 50 : kaiHigh[c];
    return ba >= 15 ? kaiMid[c] : kaiLow[c];
}

int BatsmanEdgeBaseHuman(int iCond, int iAverage, int iBalls)
{
    if (iCond > 4 || iCond < 0)
        return 1;
    const int c = EdgeColumn(iBalls);
    const int ba = iAverage;
    if (iCond == 0 || iCond == 2) {
        static const int kaiHigh[4] = {10, 20, 25, 25}, kaiMid[4] = {5, 15, 20, 20},
                         kaiLow[4] = {1, 3, 5, 5};
        return ba > 40 ? kaiHigh[c] : (ba >= 15 ? kaiMid[c] : kaiLow[c]);
    }
    if (iCond == 1) {
        static const int kaiHigh[4] = {5, 8, 12, 15}, kaiMid[4] = {2, 5, 15, 15},
                         kaiLow[4] = {1, 1, 2, 2};
        return ba > 40 ? kaiHigh[c] : (ba >= 15 ? kaiMid[c] : kaiLow[c]);
    }
    // Conditions 3 and 4: the third column steps up after the fiftieth ball.
    static const int kaiHigh[4] = {15, 30, 30, 40}, kaiMid[4] = {8, 12, 12, 15},
                     kaiLow[4] = {2, 5, 5, 8};
    static const int kaiLate[3] = {40, 15, 8};  // high, middle, low
    const int iRow = ba > 40 ? 0 : (ba >= 15 ? 1 : 2);
    if (c == 2 && iBalls > 50)
        return kaiLate[iRow];
    return iRow == 0 ? kaiHigh[c] : (iRow == 1 ? kaiMid[c] : kaiLow[c]);
}

int BatsmanMissBaseCpu(int iCond, int iAverage, int iBalls)
{
    if (iCond > 4 || iCond < 0)
        return 1;
    const int ba = iAverage;
    const int iPhase = iBalls <= 20 ? 0 : (iBalls <= 50 ? 1 : 2);
    if (iCond == 0 || iCond == 2) {
        static const int kaiHigh[3] = {25, 35, 45};
        return ba > 35 ? kaiHigh[iPhase] : (ba >= 16 ? 15 : 5);
    }
    if (iCond == 3 || iCond == 4) {
        static const int kaiHigh[3] = {30, 50, 60};
        return ba > 35 ? kaiHigh[iPhase] : (ba >= 15 ? 20 : 10);
    }
    int iBase = iBalls <= 20 ? 15 : (iBalls <= 40 ? 18 : 25);
    if (ba < 35)
        iBase -= 5;
    if (ba < 15)
        iBase -= 5;
    return iBase;
}

int BatsmanBowlerAdjust(int iBase, int iCond, int iAverage, int iStrength)
{
    if (iStrength > 40)
        return iBase + 10;
    if (iStrength < 25) {
        if (iCond != 1)
            return iBase - 5;
        if (iAverage > 40)
            return iBase - 3;
        if (iAverage >= 4 && iAverage <= 20)
            return iBase - 1;
    }
    return iBase;
}

// =======================================================================================
// Chances

float BatsmanEdgeChanceCpu(CRICKETMATCH* pMatch, const S_Batsman* psStriker, int iAllowance)
{
    if (pMatch == NULL)
        return 0.0f;
    const int bw = BatsmanBowlerStrength(pMatch);
    const int ba = BatsmanExpectedAverage(pMatch, StrikerPlayer(psStriker));
    const int iCond = TableCondition(pMatch, bw);
    int iBase = BatsmanEdgeBaseCpu(iCond, ba, BatsmanBallsInInnings(pMatch));
    if (iCond <= 4)
        iBase = BatsmanBowlerAdjust(iBase, iCond, ba, bw);
    int iDivisor = iBase + kEdgeBaseAdd - iAllowance;
    return 1.0f / (float)(iDivisor > 1 ? iDivisor : 1);
}

float BatsmanEdgeChanceHuman(CRICKETMATCH* pMatch, const S_Batsman* psStriker, int iAllowance)
{
    if (pMatch == NULL)
        return 0.0f;
    const int bw = BatsmanBowlerStrength(pMatch);
    const int ba = BatsmanExpectedAverage(pMatch, StrikerPlayer(psStriker));
    const int iCond = TableCondition(pMatch, bw);
    int iBase = BatsmanEdgeBaseHuman(iCond, ba, BatsmanBallsInInnings(pMatch));
    if (iCond <= 4)
        iBase = BatsmanBowlerAdjust(iBase, iCond, ba, bw);
    int iDivisor = iBase + kEdgeBaseAdd - iAllowance;
    return 1.0f / (float)(iDivisor > 1 ? iDivisor : 1);
}

float BatsmanMissChanceCpu(CRICKETMATCH* pMatch)
{
    if (pMatch == NULL)
        return 0.0f;
    const int bw = BatsmanBowlerStrength(pMatch);
    const int ba = BatsmanExpectedAverage(pMatch, MatchGetBatsman1(pMatch));
    const int iCond = TableCondition(pMatch, bw);
    int iBase = BatsmanMissBaseCpu(iCond, ba, BatsmanBallsInInnings(pMatch));
    if (iCond <= 4)
        iBase = BatsmanBowlerAdjust(iBase, iCond, ba, bw);
    // A base worn down to nothing is a certain miss, not a division by zero.
    return InverseOrCertain(iBase);
}

float BatsmanMissChanceHuman(CRICKETMATCH* pMatch, const S_Batsman* psStriker)
{
    if (pMatch == NULL || psStriker == NULL || psStriker->pShot == NULL ||
        !BatsmanBattingSideIsHuman(theGame()))
        return 0.0f;
    const S_BatsmanShot* psShot = psStriker->pShot;
    const uint32_t uClass = BatsmanShotGetClass(psShot);
    const bool bAnswersX = (psShot->uFlags & SHOT_FLAG_X) != 0;
    if (((uClass & 0x8000) != 0 && bAnswersX) || (uClass & (0x20000 | 0x40000)) != 0) {
        RwV3d vAim = {0.0f, 0.0f, 0.0f};
        BowlingGetAimPoint(&vAim);
        float fStrikerX = 0.0f;
        S_GameEngine* psEngine = theGameEngine();
        const RwV3d* pvPos =
            psEngine != NULL ? engineGetPlayerPosition(psEngine, psStriker->iPlayerSlot) : NULL;
        if (pvPos != NULL)
            fStrikerX = pvPos->x * 9.009f;
        if (fabsf(vAim.x - fStrikerX) >= 0.5f)
            return 0.5f;
        const int n = BatsmanBallsInInnings(pMatch);
        const int ba = BatsmanExpectedAverage(pMatch, psStriker->pPlayer);
        int c = n < 20 ? 15 : (n < 40 ? 18 : 25);
        if (ba <= 35)
            c -= 5;
        if (ba < 15)
            c -= 5;
        return 1.0f / (float)c;
    }
    if ((uClass & 256) != 0 && BowlerIsPace())
        return 0.9f;
    return 0.0f;
}

float BatsmanBatPadChance(CRICKETMATCH* pMatch, const S_Batsman* psStriker)
{
    if (pMatch == NULL || psStriker == NULL || psStriker->pShot == NULL)
        return 0.0f;
    const S_BatsmanShot* psShot = psStriker->pShot;
    const int ba = BatsmanExpectedAverage(pMatch, psStriker->pPlayer);
    const int n = BatsmanBallsInInnings(pMatch);
    if (BowlerIsPace()) {
        if (!BatsmanShotIsClass4(psShot) && !BatsmanShotIsClass8(psShot))
            return 0.0f;
        if (ba <= 40)
            return ba < 15 ? 1.0f / 10.0f : 1.0f / 25.0f;
        return n <= 20 ? 1.0f / 30.0f : (n <= 40 ? 1.0f / 40.0f : 1.0f / 50.0f);
    }
    if (!BatsmanShotIsClass4(psShot))
        return 0.0f;
    const int iCond = (int)pMatch->m_iPitchCondition;
    // A fully worn dusty pitch turns every forward defence onto the pad.
    if (iCond == 4 && PitchGetWearLevel() == PitchGetMaxWear())
        return 1.0f;
    int iBase;
    if (iCond == 0 || iCond == 3) {
        if (ba > 40)
            iBase = n <= 20 ? 20 : (n <= 30 ? 30 : 40);
        else
            iBase = n < 25 ? 5 : 15;
    } else if (iCond == 4) {
        if (ba <= 15)
            return 1.0f;
        iBase = n <= 20 ? 12 : (n <= 40 ? 15 : (n <= 60 ? 20 : 30));
        if (ba <= 40)
            iBase -= 4;
    } else {
        if (ba >= 40)
            iBase = n <= 20 ? 30 : (n <= 50 ? 40 : 50);
        else
            iBase = n < 25 ? 10 : 25;
    }
    if (BatsmanBowlerStrength(pMatch) < 25) {
        if (iCond == 1) {
            if (ba >= 20)
                iBase -= 3;
            else if (ba <= 15)
                iBase -= 1;
        } else {
            iBase -= 5;
        }
    }
    return 1.0f / (float)(iBase > 1 ? iBase : 1);
}

// =======================================================================================
// The draw

int BatsmanEdgeAllowance(const S_Batsman* psStriker)
{
    if (psStriker == NULL || psStriker->pShot == NULL)
        return 1;
    const S_BatsmanShot* psShot = psStriker->pShot;
    const CRICKETPLAYER* pPlayer = psStriker->pPlayer;
    const uint32_t uSpecial = pPlayer != NULL ? pPlayer->m_uSpecial : 0;
    const S_SafShot* psSaf = BatsmanShotGetSaf(psShot);
    int a = psSaf != NULL ? psSaf->iEdgeModifier : 0;
    if (psSaf != NULL && psSaf->iType == SAF_TYPE_MODERATE && pPlayer != NULL)
        a -= (int)lroundf(0.05f * (float)Percent(pPlayer, playerfield::kAttack));
    if (BatsmanShotIsClass4(psShot) || BatsmanShotIsClass8(psShot)) {
        a = pPlayer != NULL
                ? (int)(10.5f - 0.1f * (float)Percent(pPlayer, playerfield::kDefence))
                : 10;
        if ((uSpecial & SPECIAL_DEFENSIVE) != 0)
            a = 1;
    }
    const uint32_t uClass = BatsmanShotGetClass(psShot);
    if (BatsmanShotIsGround(psShot) && (uClass & (16 | 32 | 128)) != 0 &&
        (uSpecial & SPECIAL_DRIVER) != 0)
        a -= 4;
    return a < 1 ? 1 : a;
}

void BatsmanStrokeOutcomeApply(S_Batsman* psStriker, const S_StrokeChances* psChances,
                               int bHuman, int bSpinner, BatsmanDrawFn pfnDraw)
{
    if (psStriker == NULL || psChances == NULL)
        return;
    if (pfnDraw == NULL)
        pfnDraw = DrawLive;
    psStriker->bEdge = 0;
    psStriker->bMiss = 0;
    psStriker->bBatPad = 0;
    if (pfnDraw() < psChances->fEdge)
        psStriker->bEdge = 1;
    else if (pfnDraw() < psChances->fMiss)
        psStriker->bMiss = 1;
    // At or below the chance; a chance of nothing never comes up, even on a draw of 0.
    if (pfnDraw() <= psChances->fBatPad && psChances->fBatPad > 0.0f)
        psStriker->bBatPad = 1;
    if (bHuman)
        return;
    if (!bSpinner) {
        if (psStriker->bBatPad) {
            psStriker->bBatPad = 0;
            psStriker->bEdge = 1;
        }
    } else if (psStriker->bMiss && BatsmanShotIsAdvance(psStriker->pShot)) {
        // Beaten down the pitch he stays beaten: the ball goes past him to the keeper while
        // he is out of his ground. Turned into bat and pad, the miss would meet the bat, and
        // a batsman who charges a spinner could never be stumped.
        return;
    } else if (psStriker->bEdge || psStriker->bMiss) {
        psStriker->bEdge = 0;
        psStriker->bMiss = 0;
        psStriker->bBatPad = 1;
    }
}

void BatsmanStrokeOutcomeDraw(S_Batsman* psStriker)
{
    if (psStriker == NULL)
        return;
    psStriker->bEdge = 0;
    psStriker->bMiss = 0;
    psStriker->bBatPad = 0;
    CRICKETMATCH* pMatch = MatchGetRecord();
    const S_BatsmanShot* psShot = psStriker->pShot;
    // 1. Every limited-overs match, the short ones too, draws the same chances. (Played wholly
    // off the middle of the bat, a 20-over match had almost no catches behind: the keeper
    // took 5 % of the wickets, in real Twenty20 cricket some 10 %, and three wickets in four
    // fell to catches by the other fielders.)
    if (psShot == NULL || pMatch == NULL)
        return;
    const CRICKETPLAYER* pPlayer = psStriker->pPlayer;
    const uint32_t uSpecial = pPlayer != NULL ? pPlayer->m_uSpecial : 0;

    // 2. The stroke's edge allowance.
    const int a = BatsmanEdgeAllowance(psStriker);

    // 3. and 4. The chances.
    const bool bHuman = BatsmanBattingSideIsHuman(theGame()) != 0;
    S_StrokeChances sChances = {0.0f, 0.0f, 0.0f};
    if (bHuman) {
        if (psStriker->iTiming == TIMING_IDEAL)
            return;  // an ideally timed stroke always finds the middle
        sChances.fEdge = BatsmanEdgeChanceHuman(pMatch, psStriker, a);
        sChances.fMiss = BatsmanMissChanceHuman(pMatch, psStriker);
    } else {
        sChances.fEdge = BatsmanEdgeChanceCpu(pMatch, psStriker, a);
        sChances.fMiss = BatsmanMissChanceCpu(pMatch);
    }
    sChances.fBatPad = BatsmanBatPadChance(pMatch, psStriker);
    const float fUsualMiss = std::min(sChances.fMiss, 1.0f);

    // 5. and 6. The batsman's gifts and the pitch.
    // A settled batsman is hard to beat, not unbeatable: he still edges and misses, at a
    // fraction of the chance (a certain miss included), and never gloves one onto his pad.
    const bool bUnlimited = pMatch->m_sOversLimit == -1;
    if ((uSpecial & kSpecialNoOutcome) != 0) {
        const float fEdgeScale = bUnlimited ? kSettledEdgeChanceScaleUnlimited : kSettledEdgeChanceScale;
        const float fMissScale =
            bUnlimited && BowlerIsPace() ? kSettledMissChanceScaleUnlimitedPace : kSettledMissChanceScale;
        sChances = S_StrokeChances{std::min(sChances.fEdge, 1.0f) * fEdgeScale,
                                   std::min(sChances.fMiss, 1.0f) * fMissScale, 0.0f};
    }
    // Down the pitch to spin in a limited-overs match the batsman is beaten on a share of his
    // own, his usual chance when that is higher.
    const bool bSpinner = !BowlerIsPace();
    if (!bHuman && bSpinner && !bUnlimited && BatsmanShotIsAdvance(psShot))
        sChances.fMiss = std::max(fUsualMiss, kAdvanceMissChance);
    float fTurn = theGame()->sBowler.fTurnFactor;
    if (!(fTurn > 0.0f))
        fTurn = 1.0f;
    sChances.fEdge *= fTurn;
    sChances.fMiss *= fTurn;
    if ((uSpecial & SPECIAL_SPIN_EXPERT) != 0 && BowlerIsSpinner() != 0) {
        sChances.fEdge *= 0.5f;
        sChances.fMiss *= 0.5f;
        sChances.fBatPad *= 0.5f;
    }

    // 7. and 8.
    BatsmanStrokeOutcomeApply(psStriker, &sChances, bHuman, bSpinner, DrawLive);
}
