// Whether the batsmen may run, asked by the running code every frame, and who is out of his
// ground when the stumps are broken in play: the run-out, the close call for the third
// umpire and the ball that loses its pace on the stumps of a batsman who made his ground.

#include <cmath>
#include <initializer_list>

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/match/umpire/umpire.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/wicket/wicket.h"

// Answers whether the batsmen must stay put and judges them when the stumps go down in play.
// FieldingBlocksRun only reads the state of the ball, fielders and wickets and returns 1 to hold
// them. FieldingCheckBatsmenSafe passes the striker and then the non-striker to JudgeBatsman,
// which clears a safe flag or confirms it, and uses FieldingJudgeRunOutCloseness to decide on the
// third umpire. The safe flags and g_bStumpsHit carry the result between calls: once a flag is
// cleared, judging and end counting both stop.
int g_bStumpsHit;
int g_iRunSoundGuard = -1;
int g_bRunOutGiven;

namespace {

constexpr int kRunSoundRaised = -4;
// Seconds the nearest fielder must still need to reach a ball off the pad for a leg bye.
constexpr float kLegByeSpareS = 2.5f;

bool RunsOneOf(int i, std::initializer_list<int> aiList)
{
    for (int k : aiList)
        if (i == k)
            return true;
    return false;
}

// Distance over the ground, ignoring height. Without an engine it is 0, which the callers' limits
// treat as a ball lying in the middle.
float BallFromMiddle(void)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL)
        return 0.0f;
    const RwV3d& v = psEngine->Ball.vPos;
    return sqrtf(v.x * v.x + v.z * v.z);
}

bool EitherWicketBroken(void)
{
    return WicketIsBroken(WicketGetPosZEnd()) || WicketIsBroken(WicketGetNegZEnd());
}

// One batsman against the broken end (1 at +z, 2 at -z).
void JudgeBatsman(const S_Batsman* psBatsman, int iSlot, int iBrokenEnd, int* pbSafe, const char* pszOutLog)
{
    S_Field* f = g_psField;
    S_GameEngine* psEngine = theGameEngine();
    if (psBatsman == NULL || f == NULL || psEngine == NULL)
        return;
    S_Ball& rBall = psEngine->Ball;
    const int iEnd = psBatsman->cEnd;
    const bool bInGround = BatsmanIsInGround(psBatsman, iEnd) != 0;
    const float fSide = rBall.vPos.z > 0.0f ? 1.0f : -1.0f;
    if (!bInGround && iEnd == iBrokenEnd && *pbSafe) {
        LogPrintf("%s", pszOutLog);
        *pbSafe = 0;
        g_bStumpsHit = 1;
        UmpireSetReplaySide(fSide);
        UmpireMarkWicketTime();
        if (f->iThrowEnd == kThrowEndLocked)
            f->rStumpTime = f->rFieldingTime;
        g_bRunOutGiven = 1;
        f->rEventTime = f->rFieldingTime;
        g_bRopeConceded = 1;
        // Leaves two seconds after the decision before the ball ends: given out at 6.5, it ends at
        // 8.5.
        g_rEndBallAt = f->rFieldingTime + 2.0f;
        f->bRunOutJudged = 1;
        UmpireMarkWicketTime();
        FieldingJudgeRunOutCloseness(iSlot);
        GameAudioEvent(91);
        UmpireStartReplayCountdown(1.0f);
        return;
    }
    // g_bStumpsHit keeps a later pass from confirming a batsman once the stumps have counted. It
    // also means the ball is slowed once, not again for the second batsman: a speed of 20 becomes
    // 9.98, not 4.98.
    if (!bInGround || g_bStumpsHit)
        return;
    *pbSafe = 1;
    if (!EitherWicketBroken())
        return;
    const RwV3d v = FieldingPlayerPosMetres(iSlot);
    if ((v.z > 0.0f && rBall.vPos.z > 0.0f) || (v.z <= 0.0f && rBall.vPos.z <= 0.0f)) {
        UmpireSetReplaySide(fSide);
        UmpireMarkWicketTime();
        FieldingJudgeRunOutCloseness(iSlot);
    }
    f->rEventTime = f->rFieldingTime;
    f->bRunOutJudged = 1;
    g_bStumpsHit = 1;
    // The stumps take just over half the ball's pace.
    rBall.vVel.x *= 0.49905f;
    rBall.vVel.z *= 0.49905f;
}

}  // namespace

// The tests run in order and a later one overrides an earlier one, so moving a line changes the
// answer. A boundary, for example, clears whatever was set before it, but the computer's tests
// further down can still set it again.
int FieldingBlocksRun(void)
{
    S_Field* f = g_psField;
    if (f == NULL || g_psGame == NULL)
        return 0;
    const int C = f->iCatchAnim;
    // Seconds the batsmen may still run after the intercept time. With an intercept at 3.0 they
    // are held once the clock passes 4.5, or 7.0 for catch animation 316.
    const float a = C == 316 ? 4.0f : (C == 312 || C == 315) ? 3.5f : 1.5f;
    const bool bCpuRun = g_psGame->apControllerPads[CONTROLLER_STRIKER] == NULL;
    const float T = FieldingGetInterceptTime();
    const float t = f->rFieldingTime;
    const bool bSplit = RbwIsSplitControl() != 0;
    const bool bManual = FieldingIsManual() != 0;
    const int iPhase = BallGetPhase();
    const int iHolder = BallGetHolder();
    const float R = BallFromMiddle();
    const bool bBowlerStumps = WicketIsBrokenInPlay(WicketGetBowlerEnd()) != 0;
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const bool bBodyHit = pMatch != NULL && pMatch->m_ucBodyTouched != 0;
    // Off the pad with no fielder near: the computer's batsmen scamper a leg bye, however
    // close to the pitch the ball lies, while the nearest fielder is still far from it.
    const bool bLegByeOn = bBodyHit && pMatch->m_ucBatTouched == 0 && T - t > kLegByeSpareS;

    int b = 0;
    if (g_bResetFlag && T < 0.75f && !f->bFour && !f->bSix)
        b = 1;
    if (f->bSlipTake || f->bCloseInTake2)
        b = 1;
    if (iPhase == BP_ATSTUMPS)
        b = 1;
    // Under manual fielding or split control this line does not merely skip the block; it also
    // lifts one set by the lines above.
    if (T + a < t && t > 1.0f)
        b = bManual || bSplit ? 0 : 1;
    if (bBowlerStumps && bCpuRun)
        b = 1;
    if ((f->bBowlerNearEnd || f->bBowlerMayField || (bBodyHit && !bLegByeOn)) && bCpuRun && R < 15.0f)
        b = 1;
    const bool bHeld = iHolder == FIELD_SLOT_KEEPER || iHolder == FIELD_SLOT_BOWLER || (iHolder >= 0 && R < 15.0f);
    if (bHeld && !bSplit)
        b = 1;
    if (iPhase == BP_RETURNED && !RunsOneOf(C, {312, 315, 316, 361, 362, 363}) && !bSplit)
        b = 1;
    if (f->bOnTheFull || f->bFour || f->bSix)
        b = 0;
    if (f->bFumbleStarted && (iPhase == BP_FIELDING || iPhase == BP_THROWN) && !bCpuRun)
        b = 0;
    if (f->bFumbleStarted && bCpuRun)
        b = 1;
    if (C == ANIM_FIELD06 && (iHolder >= 0 || T <= t) && !bSplit)
        b = 1;
    // A computer batsman does not set off with the ball within 17 m of the middle. The leg bye is
    // the exception, as such a ball usually lies close.
    if (bCpuRun && R < 17.0f && !bLegByeOn)
        b = 1;
    if (bCpuRun && (iPhase == BP_HELD || iPhase == BP_RETURNED))
        b = 1;
    if (!bSplit)
        return b;
    if (T + 2.5f < t && t > 1.0f && iHolder >= 0 && !bManual)
        b = 1;
    // Under split control a broken wicket holds the batsmen, except when it is the bowler's,
    // broken in play; then the result so far stands.
    if (EitherWicketBroken())
        return bBowlerStumps ? b : 1;
    return b;
}

void FieldingCheckBatsmenSafe(void)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || g_psField == NULL)
        return;
    const S_Batsman* psStriker = BatsmanGetStriker();
    const S_Batsman* psNonStriker = BatsmanGetNonStriker();
    // The broken end is taken from the side the ball is on, not from the wickets; z = 0 counts as
    // the minus end.
    const int iBrokenEnd = psEngine->Ball.vPos.z > 0.0f ? BATSMAN_END_PLUS_Z : BATSMAN_END_MINUS_Z;
    LogPrintf("g_bBatsman1Safe %d g_bBatsman1Safe %d \n", g_bBatsman1Safe, g_bBatsman2Safe);
    if (!g_bBatsman1Safe || !g_bBatsman2Safe)
        return;
    JudgeBatsman(psStriker, FIELD_SLOT_STRIKER, iBrokenEnd, &g_bBatsman1Safe,
                 "\n\n\n\nSTUMP THROW 1 YOUR OUTA HERE~!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n\n\n\n");
    JudgeBatsman(psNonStriker, FIELD_SLOT_NONSTRIKER, iBrokenEnd, &g_bBatsman2Safe,
                 "\n\n\n\nSTUMP THROW 2 YOUR OUTA HERE~!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n\n\n\n");
    const bool bRunning = Rbw1GetState() != 0 || Rbw2GetState() != 0;
    // The guard lets this sound play once, although the check may be called on many frames.
    if (bRunning && g_iRunSoundGuard != kRunSoundRaised && g_bBatsman1Safe && g_bBatsman2Safe) {
        g_iRunSoundGuard = kRunSoundRaised;
        GameAudioEvent(95);
    }
}

void FieldingJudgeRunOutCloseness(int iSlot)
{
    if (RbwIsSplitControl()) {
        g_bThirdUmpire = 0;
        return;
    }
    const float z = FieldingPlayerPosMetres(iSlot).z;
    // A batsman between 6.85 and 8.05 m from the middle, at either end, is close enough for the
    // third umpire: 7.9 counts, 8.2 does not. Outside the band the flag keeps its earlier value;
    // only split control clears it.
    if ((z > 6.85f && z < 8.05f) || (z > -8.05f && z < -6.85f))
        g_bThirdUmpire = 1;
}

void FieldingCountBatsmenAtEnds(void)
{
    S_Field* f = g_psField;
    // Counting needs somebody running and both batsmen safe. Each call adds one at most per
    // batsman, so the totals measure frames only if this is called once per frame.
    if (f == NULL || (Rbw1GetState() == 0 && Rbw2GetState() == 0) || !g_bBatsman1Safe || !g_bBatsman2Safe)
        return;
    if (BatsmanReachedFarEnd(BatsmanGetStriker()))
        ++f->iBatsman1EndFrames;
    if (BatsmanReachedFarEnd(BatsmanGetNonStriker()))
        ++f->iBatsman2EndFrames;
}
