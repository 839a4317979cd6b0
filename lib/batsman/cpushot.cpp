// The computer batsman's choice of stroke, in three layers: a plan per delivery (whether
// he steps down the pitch), an intention per ball (defend, moderate or attack, and how much
// reward he wants) from the match situation, and a score for every legal stroke against
// the predicted ball. The human's easy and normal choices also run through the scoring,
// with keys and direction fixed by the pad.
#include <cmath>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/batsman/stroke_local.h"
#include "lib/bowler/bowler.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"

namespace {

enum { W_RANDOM = 0, W_VERT, W_HORZ, W_STUMP, W_BAT, W_LEN, W_INTENT, W_REWARD };

constexpr uint32_t kSpecialCharger = 0x8;
constexpr uint32_t kSpecialHooker = 0x10;

constexpr uint32_t kMaskChargeGround = 0x29ff;
constexpr uint32_t kMaskChargeAir = 0x49ff;
constexpr uint32_t kMaskAir = 0x47ff;
constexpr uint32_t kMaskGround = 0x27ff;
constexpr uint32_t kMaskStraightX = 0x6403;

constexpr float kMustLeaveCreaseM = 0.9f;
constexpr float kMustLeaveStumpsM = 0.4f;
constexpr float kInsideM = 0.1f;
constexpr float kStraightFullRadius = 1.2f;
constexpr float kSlogMistimedChance = 0.55f;
// In a match of 10 or 20 overs a computer batsman's slog is now and then missed altogether
// (he has backed away to leg, so the ball goes on to the stumps); the miss is drawn before
// the mistiming. With every slog either middled or mistimed into the deep (and no stroke of
// a short match edged), 71 % of Twenty20 wickets fell to catches by the fielders and 10 %
// were bowled; with the missed slogs and the edges, 53 % and 21 % (real Twenty20 cricket:
// some 55 % and 15-20 %).
constexpr float kShortGameSlogMissedChance = 0.06f;
// Chances that a computer batsman steps down the pitch to a spinner: a charger looking to
// hit in the air, a charger set on attack, anyone else attacking. Twice the first figures
// of 0.15, 0.1 and 0.05: with those a batsman came down the pitch about three times a
// one-day match, and a stumping fell once in some twenty matches.
constexpr float kChargeAirCharger = 0.3f;
constexpr float kChargeGroundCharger = 0.2f;
constexpr float kChargeAttacking = 0.1f;
// In a five-day match a computer batsman who is not out to attack lets half the balls go
// that he reads passing well wide of his off stump, and some of those in the channel just
// outside it: with no such rule the bat met 84 % of Test deliveries where a Test batsman
// meets some 65 to 80 %, leaving a large share outside off. (The one-day batsman, after
// runs, leaves fewer; his rules are the ones above.) Distances are of the ball's line at
// the stumps from the middle stump, to the off side.
constexpr float kTestLeaveWideM = 0.45f;
constexpr float kTestLeaveChannelM = 0.28f;
constexpr float kTestLeaveWide = 0.5f;
constexpr float kTestLeaveChannel = 0.2f;

float Uniform(void)
{
    return RandomFloat(0.0f, 1.0f);
}

bool Limited(void)
{
    return MatchGetOversLimit() != -1;
}

uint32_t CpuShotSpecials(const S_Batsman* psStriker)
{
    return psStriker->pPlayer != NULL ? psStriker->pPlayer->m_uSpecial : 0u;
}

bool CpuShotStraightAndFull(void)
{
    RwV3d vAim = {0.0f, 0.0f, 0.0f};
    BowlingGetAimPoint(&vAim);
    return fabsf(vAim.x) < 0.4f && fabsf(vAim.z) > 8.0f;
}

// Legal balls of the innings so far, and of this over.
int BallsThisOver(void)
{
    int i = OverGetBallNumber() - 1;
    return i < 0 ? 0 : i;
}

int OversCompleted(void)
{
    int i = OverGetNumber() - 1;
    return i < 0 ? 0 : i;
}

int InningsBalls(void)
{
    return OversCompleted() * 6 + BallsThisOver();
}

int InningsIndex(const CRICKETMATCH* pMatch)
{
    int i = pMatch != NULL ? pMatch->m_cInnings : 0;
    return i < 0 ? 0 : (i > 3 ? 3 : i);
}

int InningsRuns(const CRICKETMATCH* pMatch)
{
    return pMatch != NULL ? MatchGetInningsRuns(pMatch, InningsIndex(pMatch)) : 0;
}

bool BattingFirst(const CRICKETMATCH* pMatch)
{
    return InningsIndex(pMatch) == 0;
}

int PhaseIndex(int iPhase)
{
    return iPhase < 0 ? 0 : (iPhase > 6 ? 6 : iPhase);
}

// The target rate; iBallsFewer takes balls off the second innings' divisor and bPlain uses
// the phase's own rate in the first innings.
float TargetRate(const S_OneDayConfig* psRecord, int iPhase, int iBallsFewer, bool bPlain)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iLimit = MatchGetOversLimit() > 0 ? MatchGetOversLimit() : 50;
    const float fPhaseRate = (float)psRecord->aiRunRate[PhaseIndex(iPhase)];
    if (!BattingFirst(pMatch)) {
        const int iFirst = pMatch != NULL ? MatchGetInningsRuns(pMatch, 0) : 0;
        int iBallsLeft = (iLimit - OversCompleted()) * 6 - BallsThisOver() - iBallsFewer;
        if (iBallsLeft < 1)
            iBallsLeft = 1;
        float t = (float)(iFirst - InningsRuns(pMatch) - 1) / (float)iBallsLeft;
        return t < fPhaseRate ? fPhaseRate : t;
    }
    return bPlain ? fPhaseRate : fPhaseRate * 10.0f / (float)iLimit;
}

const S_OneDayRow& OneDayEntry(const S_OneDayConfig* psRecord, bool bAhead, int iPhase,
                               int iCategory)
{
    int iIndex = (bAhead ? 21 : 0) + PhaseIndex(iPhase) * 3 + iCategory;
    if (iIndex < 0 || iIndex >= kOneDayRows)
        iIndex = 0;
    return psRecord->asRows[iIndex];
}

}  // namespace

// =======================================================================================
// Terms

int BatsmanCategory(const CRICKETPLAYER* pPlayer)
{
    if (pPlayer == NULL)
        return 1;
    int i = (int)PlayerFieldGet(pPlayer, playerfield::kBatMentality);
    return i > 2 ? 2 : i;
}

float BatsmanFormRatio(const S_Batsman* psStriker)
{
    if (psStriker == NULL || psStriker->pPlayer == NULL)
        return 1.0f;
    const int iRuns = (int)(psStriker->pPlayer->m_uRunsWord & 0x7ffu);
    int iAverage = BatsmanExpectedAverage(MatchGetRecord(), psStriker->pPlayer);
    if (iAverage <= 0)
        iAverage = 1;  // a batsman with no expected average is judged against one run
    return (float)iRuns / (float)iAverage;
}

int BatsmanInningsPhase(void)
{
    const int iLimit = MatchGetOversLimit();
    if (iLimit <= 0)
        return 0;
    const int iPhase = (InningsBalls() * 7) / (iLimit * 6);
    return BatsmanAdjustPhase(iPhase);
}

int BatsmanAdjustPhase(int iPhase)
{
    const int iLimit = MatchGetOversLimit();
    if (iLimit != 45 && iLimit != 50)
        return iPhase;
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iDown = pMatch != NULL ? MatchGetWicketsDown(pMatch) : 0;
    if (BattingFirst(pMatch)) {
        if (iPhase == 0 && iDown >= 1)
            return 1;
        if (iPhase == 1 && iDown > 3)
            return 3;
        if (iPhase == 2 && iDown == 7)
            return 3;
        if (iPhase == 4 && iDown > 6)
            return 3;
        return iPhase;
    }
    if (iPhase == 0 && iDown > 1)
        return 1;
    if (iPhase == 1 && iDown > 2)
        return 2;
    if (iPhase == 4 && iDown > 6)
        return 2;
    return iPhase;
}

int BatsmanCpuSituation(void)
{
    return 0;
}

// =======================================================================================
// Unlimited overs

float BatsmanCpuAggressionTest(S_Batsman* psStriker)
{
    const int s = BatsmanCpuSituation();
    if (s == 1)
        return 0.0f;
    if (s == 2)
        return Uniform() >= 0.6f ? 0.8333333f : 0.5f;
    const float f = BatsmanFormRatio(psStriker);
    if (f < 0.75f)
        return 0.33333334f;
    if (f >= 1.5f)
        return 0.6666667f;
    return 0.5f;
}

// The five-day intention rows are tuned against measured rates. A new batsman defends most
// balls but looks for runs off a third or more of them (k weighs doubt by 0.32, not 0.5, and
// the rows below three quarters of his expected average leave him more strokes): when he
// blocked nearly everything, Tests ran at under three an over with three balls in four dots.
// A batsman past three quarters of his expected average keeps defending about half the balls
// instead of attacking nearly all of them, which had him scoring 100 to 160 runs a hundred
// balls where a set Test batsman scores 45 to 60.
int BatsmanCpuIntentTest(S_Batsman* psStriker)
{
    const float c = psStriker != NULL ? BatsmanGetConfidenceFraction(psStriker->pPlayer) : 0.0f;
    const float k = (1.0f - c) * 0.32f;
    const float u = Uniform();
    const int s = BatsmanCpuSituation();
    if (s == 1)
        return 0;
    if (s == 2)
        return u >= ((1.0f - c) * 0.3f + 0.1f) * 0.5f ? 2 : 1;
    const float f = BatsmanFormRatio(psStriker);
    const int iBand = f < 0.75f ? 0 : (f < 1.5f ? 1 : 2);
    const int iCategory = psStriker != NULL ? BatsmanCategory(psStriker->pPlayer) : 1;
    if (iCategory == 1) {
        static const float kafLimit[3] = {0.37f, 0.47f, 0.5f};
        return u < k + kafLimit[iBand] ? 0 : RandomInt(1, 2);
    }
    if (iCategory == 2) {
        if (iBand == 0)
            return u < k + 0.72f ? 0 : 1;
        if (iBand == 1)
            return u < k + 0.62f ? 0 : 1;
        return u < k + 0.5f ? 1 : RandomInt(1, 2);
    }
    if (iBand == 0)
        return u < k + 0.22f ? 0 : RandomInt(1, 2);
    if (iBand == 1)
        return u < (1.0f - c) * 0.25f + 0.37f ? 0 : RandomInt(1, 2);
    return u < k + 0.5f ? 1 : 2;
}

int BatsmanCpuAirTest(S_Batsman* psStriker)
{
    if (psStriker != NULL && psStriker->pPlayer != NULL) {
        const int q = PlayerRatingToPercent(
            (int)PlayerFieldGet(psStriker->pPlayer, playerfield::kConcentration));
        const int iLimit = q <= 20 ? 6 : (q < 40 ? 12 : (q < 60 ? 18 : (q < 80 ? 30 : 9999)));
        const CRICKETMATCH* pMatch = MatchGetRecord();
        const int iSince = pMatch != NULL ? pMatch->m_aucSinceBatTouch[0] : 0;
        if (iSince >= iLimit && RandomChance(0.2f))
            return 1;
    }
    const int s = BatsmanCpuSituation();
    if (s == 1)
        return 0;
    if (s == 2)
        return RandomChance(0.4f);
    // One ball in twenty, not one in five: at one in five the set batsman hit a boundary off
    // every six or seven balls he went for runs, and at one in ten Tests saw four sixes an
    // innings and the deep fielders of a side's first field caught innings out for under 200.
    return BatsmanFormRatio(psStriker) > 0.75f && RandomChance(0.05f);
}

// =======================================================================================
// Limited overs

float BatsmanCpuAggressionOneDay(const S_OneDayConfig* psRecord, int iOverRuns)
{
    if (psRecord == NULL)
        return 0.5f;
    const int iPhase = BatsmanInningsPhase();
    if (iPhase > 6)
        return 1.0f;
    const float t = TargetRate(psRecord, iPhase, 0, false);
    int iLeft = 6 - BallsThisOver();
    if (iLeft < 1)
        iLeft = 1;
    float a = (t - (float)iOverRuns) / (float)(iLeft * 6);
    return a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
}

int BatsmanCpuIntentOneDay(const S_OneDayConfig* psRecord, S_Batsman* psStriker)
{
    if (psRecord == NULL)
        return 1;
    const int iPhase = BatsmanInningsPhase();
    if (iPhase >= 7)
        return 0;
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iBalls = InningsBalls();
    const float fCurrent = iBalls > 0 ? (float)InningsRuns(pMatch) * 6.0f / (float)iBalls : 0.0f;
    const float t = TargetRate(psRecord, iPhase, 0, false);
    const int iCategory = psStriker != NULL ? BatsmanCategory(psStriker->pPlayer) : 1;
    const S_OneDayRow& r = OneDayEntry(psRecord, t < fCurrent, iPhase, iCategory);
    const float u = Uniform();
    if (u < r.fDef)
        return 0;
    if (u < r.fMod)
        return 1;
    return 2;
}

int BatsmanCpuAirOneDay(const S_OneDayConfig* psRecord, S_Batsman* psStriker)
{
    if (psRecord == NULL)
        return 0;
    const int iLimit = MatchGetOversLimit() > 0 ? MatchGetOversLimit() : 50;
    const int iBalls = InningsBalls();
    if ((float)(iBalls * 7) / (float)(iLimit * 6) >= 6.71f)
        return 1;
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iPhase = BatsmanInningsPhase();
    const float fCurrent = (float)InningsRuns(pMatch) * 6.0f / (float)(iBalls + 1);
    const float t = TargetRate(psRecord, iPhase, 1, true);
    const int iCategory = psStriker != NULL ? BatsmanCategory(psStriker->pPlayer) : 1;
    const S_OneDayRow& r = OneDayEntry(psRecord, t < fCurrent, iPhase, iCategory);
    const float u = Uniform();
    if ((!BattingFirst(pMatch) && iPhase == 3) || u >= r.fSix)
        return 0;
    return 1;
}

// A slog is hard to time: in a limited-overs match a computer batsman's lofted stroke,
// played to the ideal timing of his read, is now and then early or late. The shot files'
// mistimed lofted key frames climb steeply and carry short of the rope, where the fielders
// set back for the slog take them; the middled ones go for four or six. A five-day batsman
// lofts seldom and keeps the timing of his read.
// At a straight ball pitched right up the mistiming is only slight: the ball is under the
// bat, so a slog there is hit high off the bottom of the bat, not missed. Drawn from all
// four timings, the fully late slogs at such balls went past the bat onto the pad and the
// fully early ones onto the stumps: the lofted straight drive, which the computer plays at
// such balls when he means to hit in the air, lost 29 wickets leg before and 26 bowled in
// 120 one-day matches, and leg befores were 13.1 % of one-day dismissals (real one-day
// cricket: about 11 %). With the slight mistimings only, 19 and 11, and leg befores 11.4 %;
// the skied slogs are caught instead.
void BatsmanCpuSlogTiming(S_Batsman* psStriker)
{
    static const int32_t kaiSlogTiming[4] = {TIMING_LATE, TIMING_SLIGHTLY_LATE, TIMING_SLIGHTLY_EARLY,
                                             TIMING_EARLY};
    if (psStriker == NULL || !Limited() || !psStriker->bLofted || psStriker->iCpuTiming != TIMING_IDEAL)
        return;
    const bool bShortGame = MatchGetOversLimit() == 10 || MatchGetOversLimit() == 20;
    if (bShortGame && RandomChance(kShortGameSlogMissedChance)) {
        psStriker->bMiss = 1;
        return;
    }
    if (RandomChance(kSlogMistimedChance)) {
        const bool bSlightOnly = CpuShotStraightAndFull();
        psStriker->iCpuTiming = kaiSlogTiming[bSlightOnly ? RandomInt(1, 2) : RandomInt(0, 3)];
    }
}

// =======================================================================================
// The plan per delivery

void BatsmanCpuPlanDelivery(S_Batsman* psStriker)
{
    if (psStriker == NULL)
        return;
    psStriker->bCpuChargeGround = 0;
    psStriker->bCpuChargeAir = 0;
    const int iType = BowlerGetType(theGame()->sBowler.pPlayer);
    if (iType < 0 || iType > 3)
        return;
    int i, a;
    if (Limited()) {
        const S_OneDayConfig* psRecord = BatsmanGetOneDayConfig(BatsmanGetOneDayConfigIndex());
        i = BatsmanCpuIntentOneDay(psRecord, psStriker);
        a = BatsmanCpuAirOneDay(psRecord, psStriker);
    } else {
        i = BatsmanCpuIntentTest(psStriker);
        a = BatsmanCpuAirTest(psStriker);
    }
    const bool bCharger = (CpuShotSpecials(psStriker) & kSpecialCharger) != 0;
    if (bCharger && a) {
        if (RandomChance(kChargeAirCharger))
            psStriker->bCpuChargeAir = 1;
    } else if (bCharger && i == 2) {
        if (RandomChance(kChargeGroundCharger))
            psStriker->bCpuChargeGround = 1;
    } else if (i == 2 || a) {
        if (RandomChance(kChargeAttacking)) {
            if (a)
                psStriker->bCpuChargeAir = 1;
            else
                psStriker->bCpuChargeGround = 1;
        }
    }
}

// =======================================================================================
// Scoring

void BatsmanShotWeights(const S_DifficultyConfig* psDifficulty, int bLimited,
                        S_ShotWeights* psOut)
{
    float* w = psOut->afWeight;
    w[W_RANDOM] = psDifficulty->fCpuRandom;
    w[W_VERT] = psDifficulty->fCpuContactVert;
    w[W_HORZ] = psDifficulty->fCpuContactHorz;
    w[W_STUMP] = psDifficulty->fCpuBallStump;
    w[W_BAT] = psDifficulty->fCpuBallBatsman;
    w[W_LEN] = psDifficulty->fCpuBallLength;
    w[W_INTENT] = psDifficulty->fCpuRequest * psDifficulty->fCpuBatsmanType;
    w[W_REWARD] = psDifficulty->fCpuRequest * psDifficulty->fCpuReward;
    if (bLimited) {
        w[W_INTENT] += w[W_REWARD];
        w[W_REWARD] = 0.0f;
    }
    float fSum = 0.0f;
    for (int i = 0; i < 8; ++i)
        fSum += w[i];
    // A sum of zero leaves every weight at zero rather than dividing by it.
    if (fabsf(fSum - 100.0f) > 1.0f && fSum != 0.0f) {
        for (int i = 0; i < 8; ++i)
            w[i] *= 100.0f / fSum;
    }
}

int BatsmanFitBatsman(const S_SafShot* psSaf, int iBatsmanClass)
{
    return psSaf->iBallBatsman == iBatsmanClass || psSaf->iBallBatsman == 3;
}

int BatsmanFitStumps(const S_SafShot* psSaf, int iStumpsClass)
{
    return psSaf->iBallStumps == iStumpsClass || psSaf->iBallStumps == 3;
}

int BatsmanFitLength(const S_SafShot* psSaf, int iBand)
{
    const int L = psSaf->iBallLength;
    return L == 3 || L == iBand || (L == 4 && (iBand == 1 || iBand == 2)) ||
           (L == 5 && (iBand == 0 || iBand == 1));
}

float BatsmanFitIntent(const S_SafShot* psSaf, int iLoft, int iIntent)
{
    if (iLoft == 1)
        return psSaf->iType == 1 || psSaf->iType == 2 ? 1.0f : 0.0f;
    if (psSaf->iType == iIntent)
        return 1.0f;
    return abs(psSaf->iType - iIntent) == 1 ? 0.1f : 0.0f;
}

float BatsmanFitReward(const S_SafShot* psSaf, int iLoft, float fAggression,
                       float fCpuDifficulty)
{
    const float fReward = iLoft == 1 ? psSaf->fReward6 : psSaf->fReward;
    const float fDifficulty = iLoft == 1 ? psSaf->fDifficulty6 : psSaf->fDifficulty;
    float r = 1.0f - fabsf(fReward - fAggression);
    if (r < 0.0f || r > 1.0f)
        r = 0.0f;
    const float fOver = fDifficulty - fCpuDifficulty;
    return r * (1.0f - (fOver > 0.0f ? fOver : 0.0f));
}

int BatsmanFitBowler(const S_SafShot* psSaf, int iStyleClass)
{
    int iBit = 0;
    if (iStyleClass == 1 || iStyleClass == 5)
        iBit = 1;
    else if (iStyleClass == 2)
        iBit = 2;
    else if (iStyleClass == 3)
        iBit = 4;
    else if (iStyleClass == 4)
        iBit = 8;
    return (psSaf->iBowlerTypes & iBit) != 0 ? 100 : 0;
}

int BatsmanShotScore(const S_BatsmanShot* psShot, S_Batsman* psStriker, float fPredictTime,
                     uint32_t uMask, int iLoft)
{
    (void)fPredictTime;
    (void)uMask;
    const S_SafShot* psSaf = BatsmanShotGetSaf(psShot);
    if (psSaf == NULL || psStriker == NULL)
        return 0;
    S_ShotWeights sWeights;
    BatsmanShotWeights(BatsmanCurrentDifficulty(), Limited(), &sWeights);
    const float* w = sWeights.afWeight;
    int iBatsmanClass = 2, iStumpsClass = 2;
    BatsmanClassifyLine(psStriker, &iBatsmanClass, &iStumpsClass, psStriker->fStumpsX);
    const float J = (float)BatsmanFitBatsman(psSaf, iBatsmanClass);
    const float H = (float)BatsmanFitStumps(psSaf, iStumpsClass);
    const float F = (float)BatsmanFitLength(psSaf, BatsmanGetBallLengthBand());
    const float D = BatsmanFitIntent(psSaf, iLoft, psStriker->iCpuIntent);
    const float B = BatsmanFitReward(psSaf, iLoft, psStriker->fCpuAggression,
                                     BatsmanCurrentDifficulty()->fCpuDifficulty);
    const float u = Uniform();
    return (int)(u * w[W_RANDOM] + w[W_REWARD] * B + w[W_INTENT] * D + w[W_LEN] * F +
                 w[W_STUMP] * H + w[W_BAT] * J);
}

// =======================================================================================
// The choice

const S_BatsmanShot* BatsmanCpuShortBallChoice(S_Batsman* psStriker)
{
    if (psStriker == NULL || !BowlerIsPace() || psStriker->fCreaseY <= 1.0f || Limited())
        return NULL;
    int iBatsmanClass = 0;
    BatsmanClassifyLine(psStriker, &iBatsmanClass, NULL, psStriker->fStumpsX);
    if (iBatsmanClass != 2)
        return NULL;
    const int iCategory = BatsmanCategory(psStriker->pPlayer);
    const float p = iCategory == 0 ? 0.85f : (iCategory == 2 ? 0.15f : 0.5f);
    if (Uniform() < p || (CpuShotSpecials(psStriker) & kSpecialHooker) != 0)
        return BatsmanShotRandomOfClass(1024, psStriker->bLofted ? SHOT_FLAG_AIR : SHOT_FLAG_GROUND);
    return BatsmanShotRandomOfClass(RandomChance(0.5f) ? 0x200000u : 0x400000u, 0xffffffffu);
}

const S_BatsmanShot* BatsmanChooseShot(S_Batsman* psStriker, uint32_t* puLoft, uint32_t uMask,
                                       int* piScore, float* pfPredictTime)
{
    if (piScore != NULL)
        *piScore = -1;
    if (psStriker == NULL)
        return NULL;
    S_Game* psGame = theGame();
    const bool bCpu = !BatsmanBattingSideIsHuman(psGame);
    const bool bHumanMask = uMask != 0;

    // 1. The ball as he reads it.
    const float fPitch = BatsmanPredictBall(NULL);
    if (pfPredictTime != NULL)
        *pfPredictTime = fPitch;
    BatsmanAnalysePrediction(fPitch);
    BatsmanMisreadLine(psStriker);
    const int iBand = BatsmanGetBallLengthBand();
    int iBatsmanClass = 2, iStumpsClass = 2;
    BatsmanClassifyLine(psStriker, &iBatsmanClass, &iStumpsClass, psStriker->fStumpsX);

    // 2. His intention for this ball.
    if (bCpu) {
        if (!Limited()) {
            psStriker->fCpuAggression = BatsmanCpuAggressionTest(psStriker);
            if (iStumpsClass == 2 && Uniform() > BatsmanGetConfidenceFraction(psStriker->pPlayer))
                psStriker->iCpuIntent = 0;
            else
                psStriker->iCpuIntent = BatsmanCpuIntentTest(psStriker);
        } else {
            const S_OneDayConfig* psRecord =
                BatsmanGetOneDayConfig(BatsmanGetOneDayConfigIndex());
            psStriker->fCpuAggression = BatsmanCpuAggressionOneDay(psRecord, OverGetRuns());
            psStriker->iCpuIntent = BatsmanCpuIntentOneDay(psRecord, psStriker);
        }
    }

    // 3. The mask.
    const bool bCharge = psStriker->bCpuChargeGround || psStriker->bCpuChargeAir;
    if (!bHumanMask) {
        if (psStriker->bCpuChargeGround) {
            uMask = kMaskChargeGround;
            psStriker->iCpuIntent = 2;
        } else if (psStriker->bCpuChargeAir) {
            uMask = kMaskChargeAir;
            psStriker->iCpuIntent = 2;
        } else {
            int bAir;
            if (Limited())
                bAir = BatsmanCpuAirOneDay(
                    BatsmanGetOneDayConfig(BatsmanGetOneDayConfigIndex()), psStriker);
            else
                bAir = BatsmanCpuAirTest(psStriker);
            uMask = bAir ? kMaskAir : kMaskGround;
        }
    }
    const uint32_t uLoft = (uMask & SHOT_FLAG_GROUND) != 0 ? 0u : ((uMask >> 14) & 1u);
    if (puLoft != NULL)
        *puLoft = uLoft;

    // 4. A short ball at him.
    if (bCpu) {
        const S_BatsmanShot* ps = BatsmanCpuShortBallChoice(psStriker);
        if (ps != NULL)
            return ps;
    }

    // 5. The legal strokes in a random order.
    uMask |= BatsmanDeliveryBits();
    const S_BatsmanShot* apList[kShotTableRows];
    const int iCount = BatsmanShotListLegal(apList, uMask);
    BatsmanShotShuffle(apList, iCount);
    if (iCount == 0)
        return NULL;

    // 6. Score them.
    const int iStyle = psGame->sBowler.iStyleClass;
    const S_BatsmanShot* psBest = NULL;
    int iBest = -1;
    for (int i = 0; i < iCount; ++i) {
        const S_BatsmanShot* ps = apList[i];
        const S_SafShot* psSaf = BatsmanShotGetSaf(ps);
        if (psSaf == NULL)
            continue;
        if (!bHumanMask) {
            if (BatsmanFitBowler(psSaf, iStyle) == 0)
                continue;
            if (!bCharge && BatsmanFitLength(psSaf, iBand) * 100 < 100)
                continue;
            if (!BatsmanFitBatsman(psSaf, iBatsmanClass))
                continue;
        }
        int iScore;
        if (uLoft == 0) {
            if (!BatsmanShotHasFlags(ps, SHOT_FLAG_GROUND))
                continue;
            iScore = BatsmanShotScore(ps, psStriker, fPitch, uMask, 0);
        } else {
            if (!BatsmanShotHasFlags(ps, SHOT_FLAG_AIR))
                continue;
            if (!bHumanMask && psSaf->iType == SAF_TYPE_DEFENSIVE)
                continue;
            iScore = BatsmanShotScore(ps, psStriker, fPitch, uMask, 1);
        }
        if (iScore > iBest) {
            iBest = iScore;
            psBest = ps;
        }
    }

    // 7. Nothing fitted.
    if (psBest == NULL)
        psBest = BatsmanShotDefault();

    // 8. The computer's own rules.
    if (bCpu) {
        const bool bLeft = psStriker->iMirror != 0;
        const int iZDir = psGame->iZDir == -1 ? -1 : 1;
        bool bMustLeave = fabsf(psStriker->fCreaseX) > kMustLeaveCreaseM;
        if (Limited()) {
            const bool bLegWayPlus = (iZDir == 1 && bLeft) || (iZDir == -1 && !bLeft);
            if (bLegWayPlus && psStriker->fStumpsX > kMustLeaveStumpsM)
                bMustLeave = true;
            if (!bLegWayPlus && psStriker->fStumpsX < -kMustLeaveStumpsM)
                bMustLeave = true;
        }
        if (bMustLeave)
            return BatsmanShotRandomLeave();
        const bool bNormal = (!bLeft && iZDir == 1) || (bLeft && iZDir == -1);
        if (!Limited() && !bCharge && psStriker->iCpuIntent < 2) {
            const float fOff = bNormal ? psStriker->fStumpsX : -psStriker->fStumpsX;
            if (fOff > kTestLeaveChannelM && RandomChance(fOff > kTestLeaveWideM ? kTestLeaveWide : kTestLeaveChannel))
                return BatsmanShotRandomLeave();
        }

        if (CpuShotStraightAndFull() && !bCharge) {
            const float fRadius = BatsmanCurrentDifficulty()->fCpuBatsmanType2 * kStraightFullRadius;
            BatsmanSetBatRadius(psStriker, fRadius);
            const bool bInside = bNormal ? psStriker->fCreaseX < -kInsideM
                                         : psStriker->fCreaseX > kInsideM;
            int iAnim;
            if (Limited() && bInside)
                iAnim = ANIM_SHOT19;
            else if ((uMask & SHOT_FLAG_AIR) != 0)
                iAnim = ANIM_SHOT27;
            else if (psStriker->iCpuIntent == 1)
                iAnim = ANIM_SHOT19;
            else if (psStriker->iCpuIntent == 2)
                iAnim = ANIM_SHOT17A;
            else
                iAnim = ANIM_SHOT35;
            const S_BatsmanShot* ps = BatsmanShotFindByAnim(iAnim);
            if (ps != NULL)
                psBest = ps;
        }

        const S_SafShot* psSaf = BatsmanShotGetSaf(psBest);
        if (psStriker->iCpuIntent == 0 && psSaf != NULL && psSaf->iType != SAF_TYPE_DEFENSIVE) {
            if (iStumpsClass == 2 && (iBand == 1 || iBand == 2)) {
                const int iStraight =
                    BatsmanShotListLegal(apList, BatsmanDeliveryBits() | kMaskStraightX);
                if (iStraight == 0)
                    return BatsmanShotDefault();
                int iPick = RandomInt(0, iStraight - 1);
                psBest = apList[iPick >= 0 && iPick < iStraight ? iPick : 0];
            } else {
                psBest = BatsmanShotRandomLeave();
            }
        }
    }

    // 9. The score.
    if (piScore != NULL)
        *piScore = iBest;
    return psBest;
}
