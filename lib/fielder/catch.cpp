// The computer's handling of the ball once a chaser is chosen: the take, a drop or fumble
// decided in advance, a fresh search when an overthrow runs loose, and the throw back.

#include <cmath>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/umpire/umpire.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"
#include "lib/wicket/wicket.h"

// Drives one chaser's handling of the ball as a series of steps timed against the intercept.
// FieldingThrowAndCatch reads the fielding time T and the intercept time I, and from their
// difference lets TakeDrop, RollOut, TakeArrives or Fumble act on the ball, then calls Throw once
// the throwing animation has reached its moment. The steps talk to each other through flags in
// g_psField and the globals below, so the order of the tests matters. A step that starts the
// search over clears the chase, and the call ends there because its chaser is no longer valid.
int g_bThrowAllowed;
// Set when TakeDrop lets the ball go, so the drop is not played again while its time window is
// still open.
int g_bBallDropped;
// Set by RollOut, which keeps the dropped ball from being sent on its rolling path a second time.
int g_bBallRolled;
// While set, it holds back the fresh search after a throw to a player; a throw at the stumps
// ignores it.
int g_bNoRestart;

namespace {

// The speed last passed to FieldingSetChaserAnimSpeed, whichever slot it was for. RollOut divides
// by it to match the ball to the animation.
float s_rChaserAnimSpeed = 1.0f;

// Stored in iThrowEnd in place of a slot when the throw has no receiver. It is negative, so tests
// for an end not yet chosen have to exclude it by name.
constexpr int kThrowEndStumps = -24000;

int CatchChaser(void)
{
    return FieldingGetActiveFielder();
}

int CatchHand(const S_Field* f)
{
    // Bit 0x800 marks the mirrored animation. Hand 0 goes with it, and PredictedHand uses the
    // right-hand bone in the same case; otherwise it is hand 1 and the left-hand bone.
    return (f->iAnimFlags & 0x800) ? 0 : 1;
}

S_Ball* CatchBall(void)
{
    return g_psFieldEngine != NULL ? &g_psFieldEngine->Ball : NULL;
}

void ScaleHorizontal(float fScale)
{
    S_Ball* psBall = CatchBall();
    if (psBall == NULL)
        return;
    // The vertical speed is left alone, so the ball's rise or fall carries on while it loses pace
    // over the ground.
    psBall->vVel.x *= fScale;
    psBall->vVel.z *= fScale;
}

void KnockBall(float fScale, float fVertical)
{
    S_Ball* psBall = CatchBall();
    if (psBall == NULL)
        return;
    // The scale works on the ball's present ground velocity, while the vertical speed is replaced
    // outright. A negative scale turns the ball back: with -0.12, an x velocity of 10 becomes
    // -1.2.
    psBall->vVel.x *= fScale;
    psBall->vVel.z *= fScale;
    psBall->vVel.y = fVertical;
}

// The slow-down of an overthrow happens once a ball, so its moment outlives the fresh
// searches (the reset clears it with the rest of the chase).
void ResetKeepingOverthrow(void)
{
    const float rOverthrowTime = g_psField->rOverthrowTime;
    FieldingResetFielder();
    g_psField->rOverthrowTime = rOverthrowTime;
}

// A fresh search: the ball goes back to the chase, nobody is refielding.
void RestartSearch(S_Field* f)
{
    ResetKeepingOverthrow();
    f->bFieldRestarted = 1;
    f->bRelaxedPickup = 0;
    f->bRunRestart = 0;
    g_bRefielding = 0;
}

int CatchZDir(void)
{
    // A missing game or an iZDir of zero counts as direction 1.
    return g_psGame != NULL && g_psGame->iZDir < 0 ? -1 : 1;
}

// The chaser's side of the intercept: a ball taken on the keeper's side of the bowler's
// crease goes back to the keeper.
int InterceptOnKeeperSide(const S_Field* f)
{
    const int iZ = CatchZDir();
    // The limit changes sign with the direction of play. With direction 1, an intercept at z = 0
    // is on the keeper's side and one at z = -9.5 is not.
    return (iZ == 1 && f->vInterceptPoint.z > -8.99f) || (iZ == -1 && f->vInterceptPoint.z < 8.99f);
}

bool CatchRunning(void)
{
    return Rbw1GetState() != 0 || Rbw2GetState() != 0;
}

// 1 when the ball may be searched for again, after a slow-down or a restart of its own.
// Returns 1 when the call is to end.
int OverthrowRescue(S_Field* f, float T, float I)
{
    // An arrival animation with a real duration stands for a throw that is on its way to a
    // receiver.
    const bool bInFlight = g_iThrowArriveAnim > 0 && g_psFieldEngine != NULL &&
                           engineGetAnimationDuration(g_psFieldEngine, g_iThrowArriveAnim) > 0.0f;
    // A ball somebody has taken is no overthrow, whatever the flags of the take say yet.
    if ((!bInFlight && f->iThrowEnd != kThrowEndStumps) || g_bRunOutThrow || BallGetHolder() >= 0)
        return 0;
    const bool bStumps = f->iThrowEnd == kThrowEndStumps;
    bool bHolds = false;
    if (bStumps) {
        // A throw at the stumps is given the two stored times plus 1.2 s before it counts as
        // loose: 0.5 and 3.0 make 4.7, so it holds at T = 4.8 if the intercept has also passed.
        bHolds = f->rKeepBowlThrowToCatchTim + f->rStumpTime + 1.2f < T && I < T;
    } else {
        const S_Ball* psBall = CatchBall();
        const float fFromMiddle = psBall != NULL ? std::sqrt(psBall->vPos.x * psBall->vPos.x + psBall->vPos.z * psBall->vPos.z) : 0.0f;
        // The farther the ball is from the middle, the longer the wait. At 45 m the margin is
        // 1.25, so the rescue starts once T is more than 2.25 s past rStumpTime.
        const float fMargin = fFromMiddle > 50.0f ? 2.5f : fFromMiddle > 40.0f ? 1.25f : fFromMiddle > 30.0f ? 0.75f : 0.0f;
        bHolds = f->rThrowTime > 0.0f && f->rStumpTime + 1.0f + fMargin < T && !f->bCloseCatchPlay && !f->bFielded &&
                 !g_bNoRestart;
        if (bHolds)
            LogPrintf("\n \033[44m \n\n\n.....................Slow the ball   ,......   ,Um, lets try that again........\n\n \033[0m\n");
    }
    if (!bHolds)
        return 0;
    if (bStumps)
        LogPrintf("\033[44m \n............STUMP_THROW......Slow the ball   ,Um, lets try that again........\n \033[0m\n");
    // From a count of 3 the ball is first slowed without a new search, and rOverthrowTime,
    // negative until then, records that this was done.
    if (f->iThrowCount >= 3 && f->rOverthrowTime < 0.0f) {
        ScaleHorizontal(bStumps ? 0.39f : 0.31f);
        f->rOverthrowTime = T;
        return 0;
    }
    // Counts 0 to 2 come straight here: slow the ball, reset the chase and count up. At 3 this is
    // reached on a later call, once the slow-down above is marked, and at 4 it is refused, which
    // puts an end to the repeats. A requested direct throw at the stumps gets no new search here.
    if (f->iThrowCount < 4 && (!bStumps || !f->bDirectThrowRequest)) {
        ScaleHorizontal(bStumps ? 0.45f : 0.32f);
        GameAudioEvent(132);
        LogPrintf(bStumps ? "\n\nRESET THE FIELDER SEARCH 1\n" : "\n\n\n RESET THE FIELDER SEARCH 2\n");
        ResetKeepingOverthrow();
        ++f->iThrowCount;
        return 1;
    }
    return 0;
}

bool CaughtOut(const S_Field* f)
{
    const S_Ball* psBall = CatchBall();
    const CRICKETMATCH* psMatch = MatchGetRecord();
    // Needs a ball still on the full, no bounce counted and a touch of the bat. Without a ball or
    // a match record the answer is no.
    return f->bOnTheFull && psBall != NULL && psBall->BounceCounter == 0 && psMatch != NULL && psMatch->m_ucBatTouched != 0;
}

void StopAndStand(S_Field* f, int iChaser)
{
    if (g_psFieldEngine == NULL)
        return;
    // The chaser stops in any case, but the two standing animations are not queued after
    // ANIM_WICK04.
    engineStopPlayerMove(g_psFieldEngine, iChaser);
    if (f->iFollowAnim != ANIM_WICK04) {
        engineQueueAnimationAligned(g_psFieldEngine, iChaser, ANIM_FIELD42, f->iAnimFlags | 4);
        engineQueueAnimationAligned(g_psFieldEngine, iChaser, ANIM_BASIC04D, f->iAnimFlags | 2);
    }
}

float AnimDuration(int iAnim)
{
    // Gives 0 for a negative animation number or with no engine, so callers can subtract without
    // testing first.
    return g_psFieldEngine != NULL && iAnim >= 0 ? engineGetAnimationDuration(g_psFieldEngine, iAnim) : 0.0f;
}

float TableCatchTime(int iAnim)
{
    // An animation without a timing entry counts as having its catch at 0.
    const S_FieldingAnimTiming* psTiming = FieldingGetAnimTiming(iAnim);
    return psTiming != NULL ? psTiming->rCatchTime : 0.0f;
}

void Rebase(S_Field* f, int iChaser)
{
    // Moves the intercept to the present moment, counted in fiftieths of a second with the
    // fraction cut off: a fielding time of 2.51 s gives 125.
    f->iInterceptFrames = static_cast<int>(f->rFieldingTime * 50.0f);
    if (g_psFieldEngine != NULL)
        FieldingSetChaserAnimSpeed(g_psFieldEngine, iChaser, 1.0f);
}

// The ball reaches the chaser: a catch, or a hold, and the recovery before the throw.
void TakeArrives(S_Field* f, int iChaser)
{
    const bool bMirrored = (f->iAnimFlags & 0x800) != 0;
    f->bFielded = 1;
    // bOnTheFull stays set on this path and is cleared on the other, and the code further down
    // relies on that to tell a real catch from a plain hold.
    if (CaughtOut(f)) {
        LogPrintf(bMirrored ? "\n\n\n CAUGHT OUT    11111111!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n\n"
                            : "\n\n\n CAUGHT OUT    2222222222222 !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n\n");
        GameAudioEvent(88);
        UmpireMarkWicketTime();
        UmpireSetReplaySideFromStriker();
        if (f->iCatchAnim == ANIM_CATCH10 || f->iCatchAnim == ANIM_CATCH12 || f->iCatchAnim == ANIM_CATCH14 ||
            f->iCatchAnim == ANIM_CATCH22)
            BallGiveToPlayer(iChaser, CatchHand(f));
        else
            BallSetHolder(iChaser, CatchHand(f));
        UmpireStartReplayCountdown(1.0f);
        FieldingStandUpFielders();
    } else {
        f->bRelaxedPickup = 0;
        if (f->bOnTheFull) {
            LogPrintf("FieldingThrowAndCatch: taken on the full but not out, held\n");
            f->bOnTheFull = 0;
        }
        // Once a ball, and counted with the other fresh searches: a second search by the
        // same rules finds the same chaser, so repeating it would never end the ball.
        if (FieldingIsChaserFarAndLate() && f->iThrowCount == 0) {
            ++f->iThrowCount;
            FieldingStandUpOldChaser();
            f->bBowlerNearEnd = 1;
            LogPrintf(bMirrored ? "\n\n\n\n\n THIS IS WHERE WE GET A LITTLE CRAZY CAUSE OF LYSP------------------------111111232\n"
                                : "\n\n\n\n\n THIS IS WHERE WE GET A LITTLE CRAZY CAUSE OF LYSP------------------------\n");
            // The chase is reset before the ball is given to anyone. The caller gets no return
            // value for this and notices it by iActiveFielder being 0.
            ResetKeepingOverthrow();
            g_bRefielding = 0;
            f->bRunRestart = 0;
            return;
        }
        // The sound belongs to the first take; after a counted fresh search it stays silent.
        if (f->iThrowCount == 0)
            GameAudioEvent(130);
        BallSetHolder(iChaser, CatchHand(f));
        if (g_bOuterRing)
            FieldingMoveBowlerToStumps();
    }
    BallSetFielded();
    BallSetPhase(BP_HELD);
    LogPrintf(bMirrored ? "MAKE BALL HELD 2\n" : "MAKE BALL HELD 3\n");

    // Here rRecoverTime becomes the wait between the take and what follows it. A drop animation of
    // 2.0 s with its catch at 0.8 s gives 1.1 s. One that is no longer than its catch time falls
    // back to 0.35, and ANIM_CATCH07 gets 0.15 whatever was worked out.
    if ((!f->bCatchAllowed || f->bOnTheFull) && f->iDropAnim > 0) {
        if (f->bDropRecover)
            Rebase(f, iChaser);
        const float fDuration = AnimDuration(f->iDropAnim);
        const float fTable = TableCatchTime(f->iDropAnim);
        if (fDuration > fTable) {
            LogPrintf("   \n\n\n !!!!!!!!!!!!!!!!!!!!   GOOD RECOVER TIME   WE GOT A DROP\n\n\n\n ");
            f->rRecoverTime = fDuration - fTable - 0.1f;
        } else {
            LogPrintf("   \n\n\n !!!!!!!!!!!!!!!!!!!!   NO ??????????   RECOVER TIME WE GOT A DROP\n\n\n\n ");
            f->rRecoverTime = 0.35f;
        }
        StopAndStand(f, iChaser);
        if (f->iDropAnim == ANIM_CATCH07) {
            LogPrintf("   \n\n\n !!!!!!!!!!!!!!!!!!!!  CATCH 06....  THIS IS A DOOOZY \n\n\n\n ");
            f->rRecoverTime = 0.15f;
        }
    } else if (f->bCatchAllowed && !f->bOnTheFull) {
        // With this flag set, FieldingThrowAndCatch uses 1 as the time ratio, which fits the
        // intercept that Rebase moves to the present on the next step.
        f->bDropRecover = 1;
        Rebase(f, iChaser);
        const float fDuration = AnimDuration(f->iCatchAnim);
        const float fTable = TableCatchTime(f->iCatchAnim);
        // An animation that ends within 0.2 s of its catch gets a fixed 0.15 s. A longer one uses
        // what is left less 0.25: 1.5 s with the catch at 0.6 s gives 0.65.
        if (fDuration <= fTable + 0.2f) {
            LogPrintf("   \n\n\n !!!!!!!!!!!!!!!!!!!!   GOOD RECOVER TIME   FEILDING THINKS WE GOT A CATCH BUT NO CATCH OUT\n\n\n\n ");
            f->rRecoverTime = 0.15f;
        } else {
            LogPrintf("   \n\n\n !!!!!!!!!!!!!!!!!!!!   NO ??????????   RECOVER TIME FEILDING THIONKS WE GOT A CATCH BUT NO CATCH OUT\n\n\n\n ");
            f->rRecoverTime = fDuration - fTable - 0.25f;
        }
        StopAndStand(f, iChaser);
    }
    // Still set only after a catch that counts as out, because the other path has cleared it by
    // now.
    if (f->bOnTheFull)
        BallEventSetCatch(1);
    f->bFour = 0;
    f->bSix = 0;
    f->bDropCatch = 0;
    LogPrintf("\n ------------------------------  <-----    ------>  Putting the ball in the fielders hand 1  %d \n\n", f->bOnTheFull);
}

// The pre-decided drop: held first, then let go off the hands.
void TakeDrop(S_Field* f, int iChaser)
{
    // The drop takes two calls. With no holder the ball goes to the chaser and the call returns; a
    // later call finds him holding it and lets it go. ANIM_FIELD18 is never given the ball here.
    if (BallGetHolder() <= 0) {
        LogPrintf(" HEY YOUR GONNA DROP THE BALL< BUT MAKE IT HELD FIRST\n");
        if (f->iCatchAnim != ANIM_FIELD18) {
            BallGiveToPlayer(iChaser, CatchHand(f));
            BallSetFielded();
        }
        return;
    }
    if (BallGetHolder() != iChaser)
        return;
    g_bThrowArrivalDrawn = 0;
    f->bFielded = 0;
    f->bFour = 0;
    f->bSix = 0;
    BallReleaseFromHand();
    g_bBallDropped = 1;
    LogPrintf(" HEY YOUR GONNA DROP THE BALL.......  LET IT GO BOY\n");
    // Both knocks send the ball back the way it came and downwards; ANIM_CATCH06 keeps three
    // quarters of the ground speed, the others 12 per cent.
    if (f->iCatchAnim == ANIM_CATCH06)
        KnockBall(-0.75f, -2.0f);
    else
        KnockBall(-0.12f, -2.2f);
    f->bDropRecover = 1;
    // The next lines reopen the throw timing and take the ball off the full, so that when the
    // chaser picks it up again it can no longer be given as a catch.
    f->bThrowTimingDone = 0;
    f->bOnTheFull = 0;
    f->bMisfield = 0;
    if (f->bAnimTooSlow && g_psFieldEngine != NULL) {
        if (f->iRecoverAnim > 0)
            engineQueueAnimationAligned(g_psFieldEngine, iChaser, f->iRecoverAnim, f->iAnimFlags | 4);
        engineQueueAnimationAligned(g_psFieldEngine, iChaser, ANIM_MILL02, f->iAnimFlags | 4);
        engineQueueAnimationAligned(g_psFieldEngine, iChaser, ANIM_MILL02A, f->iAnimFlags | 2);
    }
    FieldingMoveKeeperToStumps();
    FieldingMoveBowlerToStumps();
    UmpireMarkCatchTime();
}

// Where the chaser's catching hand will be that many seconds ahead (metres).
RwV3d PredictedHand(const S_Field* f, int iChaser, float fAhead)
{
    const int iBone = (f->iAnimFlags & 0x800) ? FIELD_BONE_RIGHT_HAND : FIELD_BONE_LEFT_HAND;
    // The engine predicts in scene units, so the result is scaled to metres. With no prediction
    // the chaser's own position stands in for his hand.
    const RwMatrix* pm = g_psFieldEngine != NULL ? enginePredictBoneMatrix(g_psFieldEngine, iChaser, iBone, fAhead) : NULL;
    if (pm == NULL)
        return FieldingPlayerPosMetres(iChaser);
    return RwV3d{pm->pos.x * kFieldSceneToMetres, pm->pos.y * kFieldSceneToMetres, pm->pos.z * kFieldSceneToMetres};
}

// After a drop the ball rolls out to where the chaser's hand will be when he gets up.
void RollOut(S_Field* f, int iChaser)
{
    const float fOld = f->rRecoverTime;
    // What is left of the catch animation after its catch, plus the time to the catch in the drop
    // animation: 2.0 - 0.7 + 0.9 = 2.2 s. For ANIM_CATCH06 the hand is looked up 0.75 s earlier
    // than that.
    const float fLook = AnimDuration(f->iCatchAnim) - TableCatchTime(f->iCatchAnim) + TableCatchTime(f->iDropAnim);
    const float fAhead = f->iCatchAnim == ANIM_CATCH06 ? fLook - 0.75f : fLook;
    LogPrintf("\n\n\n\n  DROP THE BALLL MAKE IT ROLL %.2f\n\n\n\n\n ", fOld);
    LogPrintf("\n\nRUN INDEX FOR FIELDER IS %d    g_psField->rRecoverTime  %.2f\n", f->iDropAnim, f->rRecoverTime);
    const RwV3d vHand = PredictedHand(f, iChaser, fAhead);
    // The recovery plays at the chaser's speed, and so the ball meets his hand sooner.
    const float fSpeed = FieldingGetChaserAnimSpeed();
    // The test also keeps a speed of zero or close to it out of the division. A recovery of 1.2 s
    // at speed 1.5 becomes 0.8, and the ball is given 0.65 s to reach the hand.
    if (fSpeed > 0.1f)
        f->rRecoverTime /= fSpeed;
    S_Ball* psBall = CatchBall();
    if (psBall != NULL)
        BallStartThrowPath(psBall, f->rRecoverTime - 0.15f, NULL, &vHand);
    LogPrintf(" g_psField->rRecoverTime after change  %.2f\n", f->rRecoverTime);
    // Replaced only after the ball's path has been started from the old value. From here on it is
    // the wait after which the chaser may take the ball.
    f->rRecoverTime = fLook;
    LogPrintf("\n\n g_psField->rRecoverTime after change  PART 2:  %.2f\n\n", f->rRecoverTime);
    // Clearing bFielded lets the take in FieldingThrowAndCatch happen again for the rolling ball.
    f->bFielded = 0;
    f->bFour = 0;
    f->bSix = 0;
    f->bBouncing = 0;
    f->bOnTheFull = 0;
    g_bBallRolled = 1;
    GameAudioEvent(160);
}

// Returns 1 when the fumble ended the call.
int Fumble(S_Field* f, int iChaser, float fSeconds, float I)
{
    if (!f->bMisfield)
        return 0;
    if (f->bFumbleStarted) {
        f->rMisFieldCounter += fSeconds;
        LogPrintf("g_psGame->Engine->AnimationList[ANIM_CATCH07]->duration %.2f   g_psField->rMisFieldCounter %.2f  \n",
                  AnimDuration(ANIM_CATCH07), f->rMisFieldCounter);
    }
    // The fumble needs the ball in the chaser's hands first, so it waits for him to be the holder
    // even when its time has come.
    if (!(f->rFieldingTime > I - 0.05f) || BallGetHolder() != iChaser)
        return 0;
    BallReleaseFromHand();
    f->bFumbleStarted = 1;
    if (f->iCatchAnim == ANIM_FIELD16 || f->iCatchAnim == ANIM_FIELD17) {
        KnockBall(2.4f, -1.0f);
        RbwForceCpuRun();
    } else if (f->iCatchAnim == ANIM_FIELD18) {
        KnockBall(2.4f, RandomFloat(0.1f, 1.1f) + 0.5f);
        RbwForceCpuRun();
    } else {
        // A draw from 0.1 to 1.1 gives a scale from 0.75 to 1.75, so the ball may slow down or
        // speed up. The speed is measured after the knock: with a draw of 0.9, a ground speed of
        // 12 becomes 18.6, which passes both tests and sets the batsmen running.
        const float fDraw = RandomFloat(0.1f, 1.1f);
        KnockBall(fDraw + 0.65f, -1.0f);
        const S_Ball* psBall = CatchBall();
        const float fSpeed = psBall != NULL ? std::sqrt(psBall->vVel.x * psBall->vVel.x + psBall->vVel.y * psBall->vVel.y +
                                                        psBall->vVel.z * psBall->vVel.z)
                                            : 0.0f;
        if (fDraw > 0.85f && fSpeed > 18.0f)
            RbwForceCpuRun();
    }
    FieldingChaserStandUp();
    f->rMisFieldCounter = 0.0f;
    // Clearing bMisfield makes this a single fumble. The caller returns on the 1, since the chase
    // has been reset.
    f->bMisfield = 0;
    f->bFieldRestarted = 1;
    LogPrintf("\n\n\n\n\n  MIS FIELD ---- RESET ---- ");
    ResetKeepingOverthrow();
    GameAudioEvent(133);
    f->bRelaxedPickup = 0;
    g_bRefielding = 0;
    f->bRunRestart = 0;
    return 1;
}

// A throw straight at the stumps from close in, with both batsmen out of their ground.
void CloseThrowAtStumps(S_Field* f, RwV3d* pvTarget, float fStumpsZ)
{
    *pvTarget = {0.045f, 0.105f, fStumpsZ};
    // Replaces the receiver's slot that the caller has just put in iThrowEnd, so the throw now
    // counts as one at the stumps.
    f->bCloseThrowAtStumps = 1;
    g_bWeakReflection = 1;
    f->rEventTime = 0.0f;
    f->iThrowEnd = kThrowEndStumps;
}

// A throw to the receiver P by distance: at him when close, then past his end's stumps
// (at fStumps) by the length error once, or 2.1 times and higher from far out.
void BandedThrowTarget(RwV3d* pvTarget, float d, const RwV3d& P, float fNear7, float fNear15, float fStumps,
                       float e, float h, float Z, const char* const* apszLogs)
{
    // The limits fall as written: 7 belongs to the second band and 50 to the third. For e = 0.3,
    // stumps at 9.5 and Z = 1, a throw from 20 m aims at z = 9.8 and one from 60 m at 10.13, a
    // tenth higher. The two near bands ignore both errors and aim at the receiver.
    const int iBand = d < 7.0f ? 0 : d < 15.0f ? 1 : d <= 50.0f ? 2 : 3;
    if (apszLogs != NULL)
        LogPrintf("%s", apszLogs[iBand]);
    switch (iBand) {
    case 0: *pvTarget = {P.x, 0.605f, P.z + fNear7 * Z}; break;
    case 1: *pvTarget = {P.x, 0.705f, P.z + fNear15 * Z}; break;
    case 2: *pvTarget = {P.x + 0.35f, h, (e + fStumps) * Z}; break;
    default: *pvTarget = {P.x + 0.25f, 1.1f * h, (2.1f * e + fStumps) * Z}; break;
    }
}

}  // namespace

// Turns a fielder's accuracy into a margin from -0.5 to 0.5, which Throw uses to narrow or widen
// its errors. A slot outside the fielders' range, or one without a player, gets the neutral 0.
float FieldingThrowMargin(int iSlot)
{
    if (iSlot < FIELD_SLOT_FIRST_FIELDER || iSlot > FIELD_SLOT_LAST_FIELDER)
        return 0.0f;
    const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
    if (psFielder == NULL || psFielder->psPlayer == NULL)
        return 0.0f;
    int p = PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(psFielder->psPlayer, playerfield::kFieldingAccuracy)));
    if (psFielder->psPlayer->m_uSpecial & SPECIAL_BULLET_ARM)
        p += 15;
    // The limits are exclusive, so 90 gives 0.35. A rating of 72 with the bullet arm comes to 87
    // and also gives 0.35, where 72 alone would give 0.25.
    return p > 90 ? 0.5f : p > 80 ? 0.35f : p > 70 ? 0.25f : p > 60 ? 0.1f : p > 50 ? 0.0f : p > 30 ? -0.25f : -0.5f;
}

void FieldingSetChaserAnimSpeed(S_GameEngine* psEngine, int iSlot, float fSpeed)
{
    // Kept even without an engine, so a later reading matches the last speed asked for.
    s_rChaserAnimSpeed = fSpeed;
    if (psEngine != NULL)
        engineSetAnimationSpeed(psEngine, iSlot, fSpeed);
}

float FieldingGetChaserAnimSpeed(void)
{
    return s_rChaserAnimSpeed;
}

// Picks the aim point, with e as the length error and h as the height for longer throws, and
// records the choice in g_psField, which must exist. The cases are tried in order: a requested
// direct throw, the keeper's end, the bowler's stumps, then the bowler. iThrowKind is 10 for the
// keeper's end and 11 for the bowler's. It also sends the keeper or bowler to his stumps, so it is
// not a plain query.
void FieldingChooseThrowTarget(RwV3d* pvTarget, float e, float h)
{
    S_Field* f = g_psField;
    const int iChaser = CatchChaser();
    const float Z = static_cast<float>(CatchZDir());
    const S_Ball* psBall = CatchBall();
    const RwV3d vBall = psBall != NULL ? psBall->vPos : RwV3d{0.0f, 0.0f, 0.0f};
    const float T = f->rFieldingTime;
    auto Dist = [&vBall](float z) { return std::sqrt(vBall.x * vBall.x + (vBall.z - z) * (vBall.z - z)); };
    const bool bRun = CatchRunning();
    const S_Batsman* psStriker = BatsmanGetStriker();
    const S_Batsman* psNon = BatsmanGetNonStriker();
    // If either batsman is missing this is false, which rules out the close throw at the stumps in
    // the two cases that ask for it.
    const bool bBothOut = psStriker != NULL && psNon != NULL && !BatsmanIsInGround(psStriker, 0) && !BatsmanIsInGround(psNon, 0);
    const RwV3d B = FieldingPlayerPosMetres(FIELD_SLOT_BOWLER);
    const bool bSpinner = BowlerIsSpinner() != 0;

    if (f->bDirectThrowRequest) {
        LogPrintf("------THROW------  KEEPER 1  ??? \n");
        *pvTarget = {0.045f, 0.125f, (f->iDirectThrowEnd == FIELD_SLOT_KEEPER ? 10.06f : -10.06f) * Z};
        f->iThrowEnd = kThrowEndStumps;
        if (f->iDirectThrowEnd == FIELD_SLOT_KEEPER) {
            if (iChaser != FIELD_SLOT_KEEPER) {
                f->iLastFielder = FIELD_SLOT_KEEPER;
                f->iThrowKind = 10;
            }
        } else {
            f->iThrowKind = 11;
        }
        // Starts the wait that FieldingThrowAndCatch times under split control before it gives up
        // on the throw.
        f->bWaitAtStumps = 1;
        f->rEventTime = 0.0f;
        LogPrintf("\n\n\n\n\n  ITS ALL NEW ..... ITS COOP REACTIONS  .......  HERE WE GO......... ?\n\n\n");
        return;
    }
    const RwV3d K0 = FieldingPlayerPosMetres(f->iLastFielder);
    const bool bKeeperEnd = f->iThrowKind == 10 || (f->iThrowCount > 0 && f->bBowlerNearEnd);
    // The receiver must be no more than 15 m up the keeper's side unless the bowler is a spinner.
    // Otherwise the case further down aims at the stumps with no receiver.
    if (bKeeperEnd && (Z * K0.z <= 15.0f || bSpinner)) {
        const RwV3d K = FieldingPlayerPosMetres(iChaser == FIELD_SLOT_KEEPER ? f->iLastFielder : FIELD_SLOT_KEEPER);
        f->iThrowEnd = f->iLastFielder;
        const float d = Dist(e + 9.5f * Z);
        if (d < 5.0f && bRun && bBothOut) {
            CloseThrowAtStumps(f, pvTarget, 10.06f * Z);
        } else {
            static const char* const s_apszKeeperLogs[] = {"--------THROW----  KEEPER 3\n", "------THROW------  KEEPER 3\n",
                                                           "------THROW------  KEEPER 5\n", "-------THROW-----  KEEPER 4\n"};
            BandedThrowTarget(pvTarget, d, K, 0.0f, 0.2f, 9.5f, e, h, Z, s_apszKeeperLogs);
            g_bOuterRing = 1;
        }
        FieldingMoveKeeperToStumps();
        if (iChaser != FIELD_SLOT_KEEPER) {
            f->iLastFielder = FIELD_SLOT_KEEPER;
            f->iThrowKind = 10;
        }
        LogPrintf("----------------------------------------------------------THROW AT THE  KEEPER 1\n");
        return;
    }
    if (bKeeperEnd) {
        // With nobody to gather the ball the length error counts double: e = 0.4 aims at 10.3
        // instead of 9.9. From under 4 m with a run on, the error is dropped and the aim is the
        // stumps themselves.
        const float d = Dist((2.0f * e + 9.5f) * Z);
        *pvTarget = d < 4.0f && bRun ? RwV3d{0.045f, 0.105f, 10.06f * Z} : RwV3d{0.0f, 0.5f, (2.0f * e + 9.5f) * Z};
        FieldingMoveKeeperToStumps();
        f->iThrowEnd = kThrowEndStumps;
        f->iThrowKind = 10;
        // OverthrowRescue measures from these times how long the ball has been loose.
        f->rStumpTime = T;
        f->rThrowTime = T;
        LogPrintf("----------------------------------------------------------THROW AT THE STUMPS 1\n");
        return;
    }
    // True while the bowler is not yet back near his own stumps. With Z = 1, a bowler at z = -5
    // means a throw at the stumps and one at z = -9 a throw to him.
    if (Z * B.z > -6.85f && !bSpinner) {
        const float d = Dist((2.0f * e - 9.5f) * Z);
        *pvTarget = d < 5.0f && bRun ? RwV3d{0.045f, 0.105f, -10.06f * Z} : RwV3d{0.0f, 0.4f, (2.0f * e - 9.5f) * Z};
        FieldingMoveBowlerToStumps();
        f->iThrowEnd = kThrowEndStumps;
        f->iThrowKind = 11;
        f->rStumpTime = T;
        f->rThrowTime = T;
        LogPrintf("----------------------------------------------------------THROW AT THE STUMPS 2\n");
        return;
    }
    f->iThrowEnd = FIELD_SLOT_BOWLER;
    const float d = Dist(e - 9.5f * Z);
    if (d < 4.0f && bRun && bBothOut) {
        CloseThrowAtStumps(f, pvTarget, -10.06f * Z);
    } else {
        BandedThrowTarget(pvTarget, d, B, 0.75f, 0.05f, -9.5f, e, h, Z, NULL);
        // TakeArrives reads this at the next plain take and sends the bowler to his stumps.
        g_bOuterRing = 1;
    }
    FieldingMoveBowlerToStumps();
    f->iThrowKind = 11;
    LogPrintf("----------------------------------------------------------THROW AT THE BOWLER\n");
}

namespace {

void Throw(S_Field* f, int iChaser)
{
    LogPrintf(" g_psField->rFieldingTime   %.2f >= g_psField->totalThrow %.2f* g_psField->InterceptDifference %.2f  \n",
              f->rFieldingTime, f->totalThrow, f->InterceptDifference);
    const float m = FieldingThrowMargin(iChaser);
    // The better the margin, the smaller the spread: 0.35 gives a length error between -0.55 and
    // 0.55 and a height from 0.5 to 1.3, while -0.5 widens the length error to 1.4 either way.
    const float e = RandomFloat(m - 0.9f, 0.9f - m);
    const float h = RandomFloat(m + 0.15f, 1.65f - m);
    RwV3d vTarget = {0.0f, 0.0f, 0.0f};
    FieldingChooseThrowTarget(&vTarget, e, h);
    S_Ball* psBall = CatchBall();
    if (psBall == NULL)
        return;
    FieldingPrepareThrow(&psBall->vPos, &vTarget);
    f->vThrowTarget = vTarget;
    FieldingChooseThrowArrival();
    BallSetPhase(BP_RETURNED);
    if (BallGetHolder() > 0) {
        BallReleaseFromHand();
        f->bFielded = 0;
        RwV3d v = f->vThrowVelocity;
        // A ground speed of 1000 or more cannot be a real throw, so both ground components are set
        // to 20 and the vertical one is kept.
        if (std::sqrt(v.x * v.x + v.z * v.z) >= 1000.0f) {
            v.x = 20.0f;
            v.z = 20.0f;
        }
        psBall->vVel = v;
    }
    FieldingSetBallRollSpin();
    if (g_psFieldEngine != NULL)
        FieldingSetChaserAnimSpeed(g_psFieldEngine, iChaser, 1.0f);
    // Blocks another throw until the flag is set again.
    g_bThrowAllowed = 0;
}

}  // namespace

// Needs to be called again as the ball travels, since it acts on time windows. fSeconds feeds only
// the fumble and direct-throw counters; the fielding time itself comes from the engine's frame
// time.
void FieldingThrowAndCatch(float fSeconds)
{
    S_Field* f = g_psField;
    if (f == NULL)
        return;
    FieldingAdvanceFieldingTime();
    const float I = FieldingGetInterceptTime();
    if (f->bDropRecover) {
        LogPrintf("DROP CATHC RECOVER IN EFFECT\n");
        f->InterceptDifference = 1.0f;
    } else {
        // How much later or earlier the intercept is than the animation's own catch moment. An
        // intercept at 2.4 s against a moment of 2.0 gives 1.2, and a totalThrow of 3.0 is then
        // due at 3.6 s. A moment of zero gives 1 and avoids the division.
        f->InterceptDifference = f->rCatchMoment != 0.0f ? I / f->rCatchMoment : 1.0f;
    }
    const CRICKETMATCH* psMatch = MatchGetRecord();
    if (psMatch != NULL && (psMatch->m_ucDismissal == OUT_BOWLED || psMatch->m_ucDismissal == OUT_LBW)) {
        if (f->iCatchAnim > 0) {
            // The -1 makes later calls return just below, so the fielders are told to stand up
            // once.
            f->iCatchAnim = -1;
            FieldingStandUpFielders();
            return;
        }
        if (f->iCatchAnim < 0)
            return;
    }
    const int iChaser = CatchChaser();
    const float T = f->rFieldingTime;
    S_Ball* psBall = CatchBall();
    if (f->rCelebThrowTime > 0.0f && T >= f->rCelebThrowTime && psBall != NULL) {
        BallReleaseFromHand();
        psBall->vVel = RwV3d{1.2f, 10.0f, 1.2f};
        FieldingSetBallRollSpin();
        // A negative time turns the celebration off, so the ball is thrown up once.
        f->rCelebThrowTime = -1.0f;
        LogPrintf("\n\n\n\n\n\n----------------    THROW OF JOY!!!!!!!!!!!!!!!\n\n\n\n\n\n");
    }
    // Steps that wait on the batsmen setting off.
    if (f->bFielded && !f->bOnTheFull && CatchRunning() && RbwIsRunInProgress()) {
        // The throw was being held until the batsmen ran. Its timing is worked out again from now,
        // and clearing bWaitForRun opens the way to Throw at the end of this function.
        if (f->bWaitForRun) {
            LogPrintf("\n\n\n\n\n\n-------------------WHY ARE YOU RUNNING NOW.............YOU MAKE MY LIFE DIFFICULT!!!!!!!!!!!!!!!!!!\n\n\n\n\n\n");
            f->bThrowTimingDone = 0;
            FieldingThrowTiming();
            f->bThrowTimingDone = 1;
            f->bWaitForRun = 0;
        } else if (f->bRunRestart) {
            LogPrintf("\n\n\n\n\n\n-------------------WHY ARE YOU RUNNING NOW  AGAIN>?>?.............YOU MAKE MY LIFE DIFFICULT!!!!!!!!!!!!!!!!!!\n\n\n\n\n\n");
            f->bBowlerNearEnd = 1;
            FieldingMoveKeeperToStumps();
            f->bThrowTimingDone = 0;
            FieldingThrowTiming();
            f->bThrowTimingDone = 1;
            f->bRunRestart = 0;
        }
    }
    if (f->bWaitAtStumps && RbwIsSplitControl()) {
        f->rDirectThrowTime += fSeconds;
        // Four seconds with neither wicket broken mean the direct throw came to nothing, and the
        // ball is chased again.
        if (!WicketIsBroken(WicketGetPosZEnd()) && !WicketIsBroken(WicketGetNegZEnd()) && f->rDirectThrowTime > 4.0f) {
            FieldingStandUpOldChaser();
            f->bFieldRestarted = 1;
            RestartSearch(f);
            return;
        }
    }
    if (f->bRelaxedPickup && CatchRunning()) {
        LogPrintf("\n\n\n  BRING THE RUCKUS!!!!!  NO MORE RELAXED PICKUP \n\n\n\n");
        FieldingStandUpOldChaser();
        RestartSearch(f);
        return;
    }
    // Setting bBowlerNearEnd below makes this test fail from then on, so the bowler is let in once
    // and the search does not keep restarting.
    if (f->bBowlerMayField && !f->bBowlerNearEnd && iChaser != FIELD_SLOT_KEEPER && T > 0.6f) {
        LogPrintf("\n\n\n  BRING THE RUCKUS DOUBLE TIME!!!!!  START ALL OVER AND LET THE BOWLER FIELD \n\n\n\n");
        FieldingStandUpOldChaser();
        f->bBowlerNearEnd = 1;
        f->bRunRestart = 0;
        RestartSearch(f);
        return;
    }
    if (OverthrowRescue(f, T, I))
        return;
    if (f->iThrowEnd < 0 && f->iThrowEnd != kThrowEndStumps)
        f->iThrowEnd = InterceptOnKeeperSide(f) && iChaser != f->iLastFielder && iChaser != FIELD_SLOT_BOWLER
                           ? f->iLastFielder
                           : FIELD_SLOT_BOWLER;
    // From 0.2 s before the intercept, a missing throw kind is filled in: 10 towards the keeper's
    // end, 11 towards the bowler's. The keeper as chaser gives 11.
    if (T >= I - 0.2f && (f->iThrowEnd == -1 || f->iThrowKind == -1))
        f->iThrowKind = InterceptOnKeeperSide(f) && iChaser != FIELD_SLOT_KEEPER ? 10 : 11;
    // For an intercept at 4 s the ball's height is guided between 1.6 and 3.8 s; intercepts of 0.8
    // s or less are left alone.
    if (T < I - 0.2f && T > 0.9f * I - 2.0f && I > 0.8f)
        FieldingGuideBallHeight();

    if (iChaser > 0) {
        if (T >= I && T < I + 0.3f && f->bDropCatch && !g_bBallDropped)
            TakeDrop(f, iChaser);
        // Comes after the 0.3 s window in which the ball can be dropped, so the roll follows the
        // drop.
        if (T >= I + 0.525f && f->bDropCatch && !g_bBallRolled && f->iCatchAnim != ANIM_FIELD18)
            RollOut(f, iChaser);
        if (T >= I + f->rRecoverTime && BallGetPhase() == BP_THROWN && !f->bFielded && f->iCatchAnim == ANIM_FIELD18) {
            // The scoop: the ball runs into the hand over the animation before it is held.
            const RwV3d vHand = PredictedHand(f, iChaser, 2.27f);
            if (psBall != NULL)
                BallStartThrowPath(psBall, 2.27f, NULL, &vHand);
            FieldingMoveBowlerToStumps();
            // Set at the start of the scoop, which stops it from starting again. The ball is
            // actually given to the chaser by the later test at 2.23 s past the intercept.
            f->bFielded = 1;
        } else if (T >= I + f->rRecoverTime && BallGetPhase() == BP_THROWN && !f->bFielded) {
            TakeArrives(f, iChaser);
            if (f->iActiveFielder == 0)
                return;
        }
        // The reactions wait 0.2 s after the intercept, but 0.02 s for these animations or when
        // the intercept comes within the first second.
        const float w = (f->iCatchAnim == ANIM_CATCH06 || f->iCatchAnim == ANIM_CATCH10 || f->iCatchAnim == ANIM_KEEP05 ||
                         f->iCatchAnim == ANIM_KEEP06 || f->iCatchAnim == ANIM_KEEP07 || I < 1.0f)
                            ? 0.02f
                            : 0.2f;
        if (T >= I + w && f->bOnTheFull && !f->bCatchReactionsDone)
            FieldingCatchReactions();
        // A planned drop can never be a catch, so the ball is taken off the full before the throw
        // timing below asks about it.
        if (f->bDropCatch) {
            f->bBouncing = 0;
            f->bOnTheFull = 0;
        }
        if (T >= I + 2.23f && BallGetPhase() == BP_THROWN && !f->bDropCatch && f->bFielded && f->iCatchAnim == ANIM_FIELD18) {
            BallGiveToPlayer(iChaser, CatchHand(f));
            BallSetFielded();
            LogPrintf("MAKE BALL HELD 4\n");
            BallSetPhase(BP_HELD);
            f->bFour = 0;
            f->bSix = 0;
            f->bFielded = 1;
            if (f->iThrowCount == 0)
                GameAudioEvent(130);
        }
        if (Fumble(f, iChaser, fSeconds, I))
            return;
    }
    // Pick-up. Flagging the ball fielded before the take's own moment would stop the take
    // from ever giving it to the chaser, so it waits for the recovery time as well.
    if (f->rPickupTime <= 0.0f || f->iRecoverAnim < 0) {
        if (T >= I + f->rRecoverTime && !f->bDropCatch && !f->bFielded) {
            f->bFielded = 1;
            FieldingHandOverHeldBall();
        }
        // A window of 0.1 s after the animation's end, during which the standing animations are
        // queued.
        if (T >= f->rAnimTotalTime && T <= f->rAnimTotalTime + 0.1f && f->iAfterAnim != -1 && f->iFollowAnim != ANIM_WICK04 &&
            iChaser > 0 && g_psFieldEngine != NULL) {
            engineQueueAnimationAligned(g_psFieldEngine, iChaser, ANIM_FIELD42, f->iAnimFlags | 4);
            engineQueueAnimationAligned(g_psFieldEngine, iChaser, ANIM_BASIC04D, f->iAnimFlags | 2);
        }
    } else if (T >= I && T < f->totalThrow && !f->bDropCatch) {
        FieldingHandOverHeldBall();
    }
    // Works out the throw timing once. Either the intercept is under 5 frames, a tenth of a
    // second, and the play has just begun, or the recovery time has passed and the recovery has an
    // animation of its own.
    if (!f->bManualFielding && !f->bThrowTimingDone && !f->bOnTheFull && !f->bMisfield &&
        ((f->iInterceptFrames < 5 && T <= 0.3f) ||
         (T > I + f->rRecoverTime && f->iRecoverAnim != f->iCatchAnim && !f->bThrowTimingStarted))) {
        FieldingThrowTiming();
        f->bThrowTimingDone = 1;
        f->bThrowTimingStarted = 1;
    }
    if (iChaser <= 0 || g_psFieldEngine == NULL || f->bWaitForRun || !g_bThrowAllowed || f->bManualFielding)
        return;
    float fAnimTime = 0.0f;
    const int iAnim = engineGetPlayerAnimation(g_psFieldEngine, iChaser, &fAnimTime);
    // The throw leaves when the chaser is seen playing the recovery or throw-ready animation and
    // the scaled time has come. A totalThrow of zero or less means no throw has been timed.
    if ((iAnim == f->iRecoverAnim || (f->iThrowReadyAnim > 0 && iAnim == f->iThrowReadyAnim)) &&
        T >= f->totalThrow * f->InterceptDifference && f->totalThrow > 0.0f)
        Throw(f, iChaser);
}
