// Where the delivered ball will be, as the striker reads it: the prediction table, the
// ball's line at the crease and the stumps, the warnings of a fast ball at the head or
// body, and the timing windows that turn the ball's place at the trigger into a class.
//
// The windows are laid out along the pitch, not in time, so a faster ball spends less
// time in each of them.
#include <cmath>
#include <cstring>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

constexpr float kTimingCreaseZ = 8.84f;
constexpr float kStumpsZ = 10.06f;
constexpr float kFarBound = 999.0f;
// Taken off the window centre before any mirroring, so for either playing direction the whole set
// of windows moves 6 m back towards the bowler.
constexpr float kAdvanceShiftM = 6.0f;

// The head and body warnings: only fast balls, only near the batting end.
constexpr float kWarnMinSpeed = 40.0f;
constexpr float kWarnFromZ = 7.0f;
constexpr float kWarnToZ = 10.0f;
constexpr float kWarnBallRadius = 0.2f;
constexpr float kWarnHeadRadius = 0.1f;
constexpr float kWarnBodyRadius = 0.2f;
constexpr float kWarnUpright = 0.5f;
constexpr int kBoneTrunk = 0;
constexpr int kBoneHead = 6;

constexpr float kChargeCreaseY = 0.5f;

// Shared by the functions here: BatsmanPredictBall rewrites it and BatsmanAnalysePrediction reads
// it, so a prediction must have been made before the analysis means anything.
S_BallSample s_asPrediction[kPredictSamples];
// Until BatsmanBuildTimingWindows has run, each window is empty (low equals high), so
// BatsmanTimingClass matches none of them and falls back to TIMING_IDEAL.
S_TimingWindow s_asWindows[kTimingWindows] = {
    {TIMING_FAR_TOO_EARLY, 0.0f, 0.0f}, {TIMING_EARLY, 0.0f, 0.0f},
    {TIMING_SLIGHTLY_EARLY, 0.0f, 0.0f}, {TIMING_IDEAL, 0.0f, 0.0f},
    {TIMING_SLIGHTLY_LATE, 0.0f, 0.0f}, {TIMING_LATE, 0.0f, 0.0f},
    {TIMING_FAR_TOO_LATE, 0.0f, 0.0f},
};

// Gauge segments, in gauge units, of the classes shown on it.
struct S_GaugeSegment {
    int32_t iClass;
    float fStart;
    float fLength;
};
// Each segment starts where the one before it ends, 56 + 56 + 160 + 56 + 56 = 384 units in all;
// keep them abutting when changing a length, or the gauge will jump between classes. The two far
// classes have no segment and are dealt with in BatsmanTimingGaugeFor.
const S_GaugeSegment kasGauge[5] = {
    {TIMING_EARLY, 0.0f, 56.0f},          {TIMING_SLIGHTLY_EARLY, 56.0f, 56.0f},
    {TIMING_IDEAL, 112.0f, 160.0f},       {TIMING_SLIGHTLY_LATE, 272.0f, 56.0f},
    {TIMING_LATE, 328.0f, 56.0f},
};

// Compares distances from the middle of the pitch, so one positive line serves both ends. Movement
// inwards counts too: z from -8.9 to -8.8 crosses 8.84 just as 8.8 to 8.9 does.
bool Crosses(float fA, float fB, float fLine)
{
    return (fabsf(fA) < fLine) != (fabsf(fB) < fLine);
}

// The axis is the full offset from start to end, not a unit direction, so its length carries the
// length of the capsule.
S_BatsmanCapsule SegmentCapsule(const RwV3d& vFrom, const RwV3d& vTo, float fRadius)
{
    S_BatsmanCapsule s = {};
    s.fRadius = fRadius;
    s.vStart = vFrom;
    s.vAxis = RwV3d{vTo.x - vFrom.x, vTo.y - vFrom.y, vTo.z - vFrom.z};
    return s;
}

S_BatsmanCapsule UprightCapsule(const RwV3d& vBase, float fRadius)
{
    S_BatsmanCapsule s = {};
    s.fRadius = fRadius;
    s.vStart = vBase;
    s.vAxis = RwV3d{0.0f, kWarnUpright, 0.0f};
    return s;
}

}  // namespace

// =======================================================================================
// Prediction

S_BallSample* BatsmanGetPredictionTable(void)
{
    return s_asPrediction;
}

float BatsmanGetBounceToCrease(void)
{
    return g_fBatsmanBounceToCrease;
}

// Returns the time of the first bounce, or -1 when there is no scene or no bounce is found; in
// those cases *pvPitch is left untouched, so the caller must test the result before using it.
float BatsmanPredictBall(RwV3d* pvPitch)
{
    for (int i = 0; i < kPredictSamples - 1; ++i)
        s_asPrediction[i].fTime = (float)i * kPredictStepS;
    // The negative time marks the end of the table; the loops in BatsmanAnalysePrediction stop on
    // it.
    s_asPrediction[kPredictSamples - 1].fTime = -1.0f;

    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL) {
        static int s_bLogged = 0;
        if (!s_bLogged)
            LogPrintf("(BatsmanPredictBall) : no scene, nothing to predict\n");
        s_bLogged = 1;
        return -1.0f;
    }
    S_Ball sFinal;
    BallPredictOnCopy(&sFinal, &psEngine->Ball, BallSampleTrajectory, s_asPrediction);

    // The pitch: the first sample lower than both its neighbours.
    for (int k = 1; k <= kPredictSamples - 3; ++k) {
        float fY = s_asPrediction[k].vPos.y;
        if (fY < s_asPrediction[k - 1].vPos.y && fY < s_asPrediction[k + 1].vPos.y) {
            if (pvPitch != NULL)
                *pvPitch = s_asPrediction[k - 1].vPos;
            return s_asPrediction[k].fTime;
        }
    }
    return -1.0f;
}

// Fills in the striker's crease and stumps readings from the current table, then raises the head
// and body warnings. It does nothing without a striker.
void BatsmanAnalysePrediction(float fPitchTime)
{
    S_Batsman* psStriker = BatsmanGetStriker();
    if (psStriker == NULL)
        return;
    const S_BallSample* as = s_asPrediction;

    bool bCrease = false, bStumps = false;
    float fCreaseX = 0.0f, fCreaseY = 0.0f, fStumpsX = 0.0f;
    // Tests the later sample of each pair, so the end marker is never used as a position. There is
    // no break on a crossing: a later one overwrites an earlier one, which lets the batting end
    // win over a crossing near the bowler's end.
    for (int i = 0; i + 1 < kPredictSamples && as[i + 1].fTime >= 0.0f; ++i) {
        const S_BallSample& a = as[i];
        const S_BallSample& b = as[i + 1];
        if (Crosses(a.vPos.z, b.vPos.z, kTimingCreaseZ)) {
            bCrease = true;
            fCreaseX = (a.vPos.x + b.vPos.x) * 0.5f;
            fCreaseY = (a.vPos.y + b.vPos.y) * 0.5f;
            // The crossing is taken as halfway between the two samples: times 0.50 and 0.52 with a
            // pitch at 0.30 give 0.21 s. With no crossing the global keeps its former value.
            g_fBatsmanBounceToCrease = (a.fTime + b.fTime) * 0.5f - fPitchTime;
        }
        if (Crosses(a.vPos.z, b.vPos.z, kStumpsZ)) {
            bStumps = true;
            fStumpsX = (a.vPos.x + b.vPos.x) * 0.5f;
        }
    }

    S_Game* psGame = theGame();
    if (!BatsmanBattingSideIsHuman(psGame) &&
        (psStriker->bCpuChargeGround || psStriker->bCpuChargeAir)) {
        // Down the pitch the batsman meets the ball where it pitches.
        RwV3d vAim = {0.0f, 0.0f, 0.0f};
        BowlingGetAimPoint(&vAim);
        psStriker->fCreaseY = kChargeCreaseY;
        psStriker->fCreaseX = vAim.x;
        psStriker->fStumpsX = vAim.x;
    } else {
        const S_GameEngine* psEngine = theGameEngine();
        RwV3d vLive = psEngine != NULL ? psEngine->Ball.vPos : RwV3d{0.0f, 0.0f, 0.0f};
        // A ball that never reaches a line in the table is read at its present position instead,
        // or at zero when there is no scene.
        psStriker->fCreaseX = bCrease ? fCreaseX : vLive.x;
        psStriker->fCreaseY = bCrease ? fCreaseY : vLive.y;
        psStriker->fStumpsX = bStumps ? fStumpsX : vLive.x;
    }

    // The warning flags are only ever set below, never cleared, so a slower ball leaves them as
    // they were.
    if (psGame->sBowler.fSpeedMph < kWarnMinSpeed)
        return;
    RwV3d vHead = {0.0f, 0.0f, 0.0f}, vTrunk = {0.0f, 0.0f, 0.0f};
    BatsmanGetBonePosition(&vHead, psStriker, kBoneHead);
    BatsmanGetBonePosition(&vTrunk, psStriker, kBoneTrunk);
    const S_BatsmanCapsule sHead = UprightCapsule(vHead, kWarnHeadRadius);
    const S_BatsmanCapsule sBody = UprightCapsule(vTrunk, kWarnBodyRadius);
    for (int i = 0; i + 1 < kPredictSamples && as[i + 1].fTime >= 0.0f; ++i) {
        float fFirst = fabsf(as[i].vPos.z);
        float fSecond = fabsf(as[i + 1].vPos.z);
        // Together these two tests keep only segments that start at least 7 m from the middle and
        // end no more than 10 m from it; the first sample beyond 10 m ends the search.
        if (fSecond > kWarnToZ)
            break;
        if (fFirst < kWarnFromZ)
            continue;
        S_BatsmanCapsule sBall = SegmentCapsule(as[i].vPos, as[i + 1].vPos, kWarnBallRadius);
        if (CapsuleOverlapTest(&sBall, &sHead))
            psStriker->bBallAtHead = 1;
        if (CapsuleOverlapTest(&sBall, &sBody))
            psStriker->bBallAtBody = 1;
    }
}

// =======================================================================================
// Timing windows

float BatsmanIdealSizeForAverage(float fIdeal, int iAverage)
{
    float a = (float)iAverage;
    if (iAverage < 8)
        return 1.0f;
    if (iAverage < 20)
        return 1.0f + (0.75f * fIdeal - 1.0f) * (a - 8.0f) * 0.09090909f;
    if (iAverage < 36)
        return 0.75f * fIdeal + 0.25f * fIdeal * (a - 20.0f) * 0.06666667f;
    return fIdeal;
}

void BatsmanTimingWindowsFor(S_TimingWindow* pasOut, float fCentre, float fSize, float fIdeal,
                             int iZDir)
{
    if (pasOut == NULL)
        return;
    const float C = fCentre, W = fSize, I = fIdeal;
    // Halfway between the ideal edge (I / 2) and the outer edge (W / 2), so the slight and the
    // plain classes are equally wide. With C 8, W 8 and I 2, ideal is 7 to 9, slightly early
    // starts at 5.5 and early at 4. The size must not be below the ideal size, or these windows
    // turn inside out.
    const float fQuarter = (W + I) * 0.25f;
    const S_TimingWindow as[kTimingWindows] = {
        {TIMING_FAR_TOO_EARLY, C - kFarBound, C - W * 0.5f},
        {TIMING_EARLY, C - W * 0.5f, C - fQuarter},
        {TIMING_SLIGHTLY_EARLY, C - fQuarter, C - I * 0.5f},
        {TIMING_IDEAL, C - I * 0.5f, C + I * 0.5f},
        {TIMING_SLIGHTLY_LATE, C + I * 0.5f, C + fQuarter},
        {TIMING_LATE, C + fQuarter, C + W * 0.5f},
        {TIMING_FAR_TOO_LATE, C + W * 0.5f, C + kFarBound},
    };
    for (int i = 0; i < kTimingWindows; ++i) {
        pasOut[i].iClass = as[i].iClass;
        if (iZDir == -1) {
            // Towards -z the same classes lie mirrored along the pitch.
            pasOut[i].fLow = -as[i].fHigh;
            pasOut[i].fHigh = -as[i].fLow;
        } else {
            pasOut[i].fLow = as[i].fLow;
            pasOut[i].fHigh = as[i].fHigh;
        }
    }
}

// Must run before the shared windows are used for a stroke. A null difficulty leaves the previous
// windows standing.
void BatsmanBuildTimingWindows(const S_DifficultyConfig* psDifficulty, int bAdvance,
                               float fFactor)
{
    if (psDifficulty == NULL)
        return;
    S_Game* psGame = theGame();
    float fIdeal = psDifficulty->fBatWindowIdealSize;
    const S_Batsman* psStriker = BatsmanGetStriker();
    // Only a human side's ideal window depends on the batsman's average; a computer side keeps the
    // configured size. fFactor then scales either one.
    if (BatsmanBattingSideIsHuman(psGame) && psStriker != NULL && psStriker->pPlayer != NULL)
        fIdeal = BatsmanIdealSizeForAverage(
            fIdeal, BatsmanExpectedAverage(MatchGetRecord(), psStriker->pPlayer));
    fIdeal *= fFactor;
    float fCentre = psDifficulty->fBatWindowCentre;
    if (bAdvance)
        fCentre -= kAdvanceShiftM;
    BatsmanTimingWindowsFor(s_asWindows, fCentre, psDifficulty->fBatWindowSize, fIdeal,
                            psGame->iZDir);
}

const S_TimingWindow* BatsmanGetTimingWindows(void)
{
    return s_asWindows;
}

// The low edge belongs to a window and the high edge does not, so a ball exactly on a shared edge
// gets one class. A position outside all windows counts as ideal.
int BatsmanTimingClass(float fZ)
{
    for (int i = 0; i < kTimingWindows; ++i) {
        if (s_asWindows[i].fLow <= fZ && fZ < s_asWindows[i].fHigh)
            return s_asWindows[i].iClass;
    }
    return TIMING_IDEAL;
}

int BatsmanAdvanceTiming(float fRunUpClock, float fZ)
{
    if (fRunUpClock > 0.5f)
        return TIMING_FAR_TOO_EARLY;
    if (fRunUpClock > 0.2f)
        return TIMING_EARLY;
    if (fRunUpClock > 0.1f)
        return TIMING_SLIGHTLY_EARLY;
    if (fRunUpClock > 0.0f)
        return TIMING_IDEAL;
    // Once the ball is out of the hand, a charging batsman is never better than a little
    // late.
    int iClass = BatsmanTimingClass(fZ);
    if (iClass == TIMING_IDEAL)
        return TIMING_SLIGHTLY_LATE;
    if (iClass == TIMING_SLIGHTLY_LATE)
        return TIMING_LATE;
    return iClass;
}

float BatsmanTimingGaugeFor(const S_TimingWindow* pasWindows, int iTiming, float fZ)
{
    if (iTiming == TIMING_FAR_TOO_LATE)
        return 1.0f;
    const S_GaugeSegment* psSegment = NULL;
    for (const S_GaugeSegment& s : kasGauge) {
        if (s.iClass == iTiming)
            psSegment = &s;
    }
    if (psSegment == NULL || pasWindows == NULL)
        return 0.0f;
    // The middle of the segment is the answer when fZ lies outside the window of its class, which
    // can happen because BatsmanAdvanceTiming may choose a class that fZ alone would not give.
    float fPos = psSegment->fStart + psSegment->fLength * 0.5f;
    for (int i = 0; i < kTimingWindows; ++i) {
        const S_TimingWindow& w = pasWindows[i];
        if (w.iClass != iTiming)
            continue;
        if (w.fLow <= fZ && fZ < w.fHigh && w.fHigh > w.fLow)
            fPos = psSegment->fStart + psSegment->fLength * (fZ - w.fLow) / (w.fHigh - w.fLow);
        break;
    }
    return fPos / kTimingGaugeUnits;
}

float BatsmanGetTimingGauge(const S_Batsman* psStriker)
{
    // The gauge is limited to play towards +z; in mirrored windows the fraction measured from fLow
    // would run from late to early.
    if (psStriker == NULL || theGame()->iZDir != 1 || BallGetPhase() == BP_RUNUP)
        return 0.0f;
    if (psStriker->iTiming < TIMING_LATE || psStriker->iTiming > TIMING_FAR_TOO_LATE)
        return 0.0f;
    return BatsmanTimingGaugeFor(s_asWindows, psStriker->iTiming, psStriker->fReadyBallZ);
}

// =======================================================================================
// Ratings

int BatsmanExpectedAverage(const CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer)
{
    if (pPlayer == NULL)
        return 0;
    int iPercent = PlayerRatingToPercent((int)PlayerFieldGet(pPlayer, playerfield::kBattingSkill));
    // Without a match record the average is worked out for team level 0.
    int iLevel = pMatch != NULL ? (int)pMatch->m_iHomeTeamLevel : 0;
    return PlayerRatingToBattingAverage(iPercent, iLevel);
}
