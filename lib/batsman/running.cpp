// Running between the wickets: both batsmen's running states, the human calls, stops and
// send-backs (one pad for both, or a pad each), the computer's run decision from the ball's
// estimated return time, and the runs completed.
#include <cmath>
#include <initializer_list>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/batsman/running_local.h"
#include "lib/bowler/bowler.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"

namespace {

S_Rbw g_Rbw;

// Beside the record: how far past the crease line a run counts (engine units) and
// the half-width of the send-back window about the centre.
float s_afCreaseOffset[2] = {0.4f, 0.4f};
constexpr float kSendBackWindow = 0.93f;
// The keep-apart circle of the striker's crease end; the non-striker's is the next one.
constexpr int kCreaseCircle = 5;

// Animation bookkeeping of each batsman (free to arrange as long as the states hold).
int32_t s_abStoppedPosed[2];
// The runs each batsman has finished this ball, at the crease or pulling up over it (a run
// he is sent back from is not one). Two batsmen with the same count are on the same run and
// must run opposite ways; one who has turned for the next run while his partner is still
// finishing this one runs the same way as him, as batsmen do.
int32_t s_aiRunsFinished[2];
RwV3d s_avRunUpPos[2];
float s_fSmallestFielderDistance = -1.0f;   // metres; since the match start
int s_iCpuPendingRuns;   // runs the computer has decided on and not yet set off for

constexpr float kEngineUnits = 0.111f;
constexpr float kRunLength = 0.67f;          // past the crease offset a run is complete
constexpr float kPullUpZ = 0.528f;
constexpr float kTurnInPlaceZ = 0.92f;
constexpr float kSentBackClearZ = 0.99f;
constexpr float kByeReturnTime = 4.13f;
constexpr float kSeparateSpeed = 0.52f * kEngineUnits;   // per second
constexpr float kSeparateDistance = 1.45f * kEngineUnits;
// Batsmen in pads, carrying the bat, run at this share of the run cycle's pace (the cycle is
// the fielders' too): a single then takes the 4.1 s the call's return-time rule allows for it.
constexpr float kBatsmanRunPace = 0.875f;

enum : int { AUDIO_CALL = 82, AUDIO_STOP = 83 };

// Animations of the scene's list.
enum : int {
    ANIM_STAND = 9,
    ANIM_SET_OFF = 19,
    ANIM_RUN = 25,
    ANIM_TURN = 28,
    ANIM_RUN_START = 46,
    ANIM_CREASE_TURN = 99,
    ANIM_PULL_UP_A = 102,
    ANIM_PULL_UP_B = 103,
    ANIM_PULL_UP_C = 104
};
constexpr int kAnimMirror = 0x800;
constexpr int kAnimCycle = 0x2;        // repeats until the next movement replaces it
constexpr int kAnimInPlace = 0x1000;   // no root travel
constexpr float kMoveBlend = 0.1f;     // seconds from one movement into the next

// The return-time thresholds of each extra run, seconds.
const float s_afRunTimes[8] = {4.13f, 8.975f, 14.3f, 18.8f, 22.6f, 28.5f, 33.0f, 36.5f};
// The computer's margin over the single's return time with an overs limit (now and then a
// riskier one is drawn), and the return time it wants for a single without one.
constexpr float kLimitedSingleMargin = 0.265f;
constexpr float kUnlimitedSingleTime = 4.48f;
// Without an overs limit the computer batsmen want time to spare for every further run too:
// the return time is read once, at the call, and a long throw from the deep beats it by a
// second and more, so a second or third run taken on the bare threshold ends in a run-out far
// more often than a side risks in a Test. With 0.2 s to spare the computer sides still ran two
// or three where a Test pair takes one, and Tests went at 3.5 runs an over (real Tests some
// 3.0-3.4); with half a second, 3.3 over twenty Tests.
constexpr float kUnlimitedRunSpare = 0.5f;

bool ValidState(int iState)
{
    switch (iState) {
    case RBW_IN_GROUND:
    case RBW_STOPPED:
    case RBW_SETTING_OFF:
    case RBW_RUNNING_NORTH:
    case RBW_RUNNING_SOUTH:
    case RBW_AT_CREASE:
    case RBW_SETTING_OFF_AGAIN: return true;
    default: return false;
    }
}

void SetState(int b, int iState)
{
    if (!ValidState(iState)) {
        LogPrintf(b == 0 ? "\n\n\n\n\n~~~~~~RBW-SET-STATE~~~1~~~~~NOT FINDING WHAT STATE YOU ARE SETTING IT TOO~~~~~~~~~~\n\n\n\n"
                         : "\n\n\n\n\n~~~~~~RBW-SET-STATE~~~~2~~~~NOT FINDING WHAT STATE YOU ARE SETTING IT TOO~~~~~~~~~~\n\n\n\n");
        iState = RBW_IN_GROUND;
    }
    g_Rbw.aeState[b] = iState;
}

S_Batsman* Batsman(int b)
{
    return b == 0 ? BatsmanGetStriker() : BatsmanGetNonStriker();
}

S_Pad* Pad(int b)
{
    return theGame()->apControllerPads[b == 0 ? CONTROLLER_STRIKER : CONTROLLER_NONSTRIKER];
}

RwV3d Position(int b)
{
    const RwV3d* pv = engineGetPlayerPosition(theGameEngine(), b);
    return pv != NULL ? *pv : RwV3d{0.0f, 0.0f, 0.0f};
}

int CurrentAnim(int b)
{
    float fTime = 0.0f;
    return engineGetPlayerAnimation(theGameEngine(), b, &fTime);
}

bool IsRunning(int iState)
{
    return iState == RBW_RUNNING_NORTH || iState == RBW_RUNNING_SOUTH;
}

// Past the centre in the way he runs.
bool PastCentre(int b)
{
    const float z = Position(b).z;
    return (g_Rbw.aeState[b] == RBW_RUNNING_NORTH && z > 0.0f) ||
           (g_Rbw.aeState[b] == RBW_RUNNING_SOUTH && z < 0.0f);
}

bool PhaseIn(int iPhase, std::initializer_list<int> aiPhases)
{
    for (int i : aiPhases)
        if (i == iPhase) return true;
    return false;
}

void Queue(int b, int iAnim, int iFlags, float fHeading)
{
    engineQueueAnimation(theGameEngine(), b, iAnim, iFlags, fHeading, NULL);
}

// A new movement: a fresh controller blended in, so that it starts now instead of after
// whatever he is playing (a stance or a run cycle repeats until it is replaced).
void StartMove(int b)
{
    engineCreateNextAnimationControl(theGameEngine(), b, kMoveBlend);
    engineSetAnimationSpeed(theGameEngine(), b, kBatsmanRunPace);
}

// The heading that runs him along the pitch, towards +z (north) or -z.
float RunHeading(bool bNorth)
{
    return bNorth ? 90.0f : -90.0f;
}

// The first item of a fresh movement at a heading of the field (queue angles are counted
// from the item he is playing).
void QueueFacing(int b, int iAnim, int iFlags, float fHeading)
{
    Queue(b, iAnim, iFlags, AngleWrapDegrees(fHeading - engineGetAnimationStartAngle(theGameEngine(), b)));
}

void AddQueuedRun(int b)
{
    if (g_Rbw.aiRunsQueued[b] < 2) ++g_Rbw.aiRunsQueued[b];
}

// Both batsmen (or, in split control, one) start the next run: from the ground, from a
// standing turn, or on from the crease.
void SetOff(int b, int iLeadAnim)
{
    const int iState = g_Rbw.aeState[b];
    if (g_Rbw.aiRunsQueued[b] > 0) --g_Rbw.aiRunsQueued[b];
    g_Rbw.abMayCall[b] = 0;
    g_Rbw.abStopHandled[b] = 0;
    g_Rbw.abStop[b] = 0;
    if (iState == RBW_IN_GROUND) {
        SetState(b, RBW_SETTING_OFF);
        BatsmanSetRunning(Batsman(b));
    } else if (iState == RBW_STOPPED) {
        if (iLeadAnim == ANIM_RUN_START || iLeadAnim == ANIM_STAND) {
            SetState(b, RBW_SETTING_OFF_AGAIN);
        } else {
            SetState(b, RBW_AT_CREASE);
            g_Rbw.abRunOn[b] = 1;
        }
    }
}

// A call (a pad press, a queued call or the computer's decision) acted on for batsmen
// aiWho (both, or one in split control).
void ActOnCall(const int* aiWho, int iCount, bool bNewPress)
{
    const int iLead = aiWho[0];
    const int iState = g_Rbw.aeState[iLead];
    const int iLeadAnim = CurrentAnim(iLead);
    if (iState == RBW_STOPPED) {
        if (bNewPress) GameAudioEvent(AUDIO_CALL);
        for (int i = 0; i < iCount; ++i) {
            AddQueuedRun(aiWho[i]);
            SetOff(aiWho[i], iLeadAnim);
        }
        return;
    }
    if (iState == RBW_IN_GROUND) {
        if (bNewPress) GameAudioEvent(AUDIO_CALL);
        const int iPhase = BallGetPhase();
        const bool bMayGo = g_Rbw.abReadyToRun[iLead] &&
                            (PhaseIn(iPhase, {BP_THROWN, BP_HELD, BP_RETURNED}) || FieldingIsBoundary());
        if (!bMayGo) {
            // The call waits until he has finished his stroke and the ball is loose.
            if (iLead == 0 && iCount == 2) g_Rbw.bQueuedCall1 = 1;
            else g_Rbw.abSplitQueuedCall[iLead] = 1;
            return;
        }
        for (int i = 0; i < iCount; ++i) {
            AddQueuedRun(aiWho[i]);
            SetOff(aiWho[i], iLeadAnim);
        }
        if (iLead == 0 && iCount == 2) g_Rbw.bQueuedCall1 = 0;
        else g_Rbw.abSplitQueuedCall[iLead] = 0;
        FieldingMoveBowlerToStumps();
        theGame()->sBowler.iState = BOWLER_STATE_HELD;
        return;
    }
    if (IsRunning(iState) && PastCentre(iLead)) {
        if (bNewPress) GameAudioEvent(AUDIO_CALL);
        for (int i = 0; i < iCount; ++i) {
            AddQueuedRun(aiWho[i]);
            g_Rbw.abMayCall[aiWho[i]] = 0;
        }
    }
}

// A stop (or send-back) for batsmen aiWho.
void ActOnStop(const int* aiWho, int iCount)
{
    bool bPast = false;
    for (int b = 0; b < 2; ++b) bPast = bPast || PastCentre(b);
    if (bPast) {
        // Too late to turn back: they finish this run and stop.
        for (int i = 0; i < iCount; ++i) {
            g_Rbw.abStop[aiWho[i]] = 1;
            g_Rbw.aiRunsQueued[aiWho[i]] = 0;
            g_Rbw.abStopHandled[aiWho[i]] = 1;
        }
        return;
    }
    const int s1 = g_Rbw.aeState[0];
    const int s2 = g_Rbw.aeState[1];
    const bool bSettled = s1 == RBW_STOPPED || s1 == RBW_AT_CREASE || s2 == RBW_STOPPED || s2 == RBW_AT_CREASE;
    const bool bInWindow = fabsf(Position(0).z) < kSendBackWindow && fabsf(Position(1).z) < kSendBackWindow;
    const bool bTowards = (s1 == RBW_RUNNING_NORTH && s2 == RBW_RUNNING_SOUTH) ||
                          (s1 == RBW_RUNNING_SOUTH && s2 == RBW_RUNNING_NORTH) ||
                          (s1 == RBW_SETTING_OFF && s2 == RBW_SETTING_OFF);
    const int a1 = CurrentAnim(0);
    const int a2 = CurrentAnim(1);
    const bool bRunningAnims = (a1 == ANIM_RUN || a1 == ANIM_SET_OFF) && (a2 == ANIM_RUN || a2 == ANIM_SET_OFF);
    if (!bSettled && bInWindow && bTowards && bRunningAnims) {
        LogPrintf("[] 1\n");
        for (int i = 0; i < iCount; ++i) {
            const int b = aiWho[i];
            g_Rbw.abSentBack[b] = 1;
            g_Rbw.abSendBackMark[b] = 1;
            g_Rbw.abStandingAfterSendBack[b] = 1;
            SetState(b, RBW_AT_CREASE);
            s_afCreaseOffset[b] = 0.4f;
            g_Rbw.aiRunsQueued[b] = 0;
            g_Rbw.abStopHandled[b] = 1;
        }
        GameAudioEvent(AUDIO_STOP);
    }
}

bool CanCall(int b, bool bNewPress)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const S_Batsman* psStriker = BatsmanGetStriker();
    if (g_Rbw.abSentBack[b] || pMatch->m_ucDismissal != 0) return false;
    if (psStriker != NULL && psStriker->bHitAnimPlayed) return false;
    if (bNewPress && g_Rbw.aiRunsQueued[b] >= 2) return false;
    if (FieldingBlocksRun()) return false;
    return g_Rbw.abMayCall[0] || g_Rbw.abMayCall[1];
}

// One controller for both batsmen.
void SharedCommands(void)
{
    S_Pad* psPad = Pad(0);
    const int iPhase = BallGetPhase();
    const bool bCircle = PadWasPressed(psPad, PAD_CIRCLE) != 0;
    const bool bSquare = PadWasPressed(psPad, PAD_SQUARE) != 0;
    const S_Batsman* psStriker = BatsmanGetStriker();
    const S_Batsman* psOther = BatsmanGetNonStriker();

    if (PhaseIn(iPhase, {BP_FIELDING, BP_THROWN}) && !BatsmanIsRunningOrReady(psStriker)) {
        if (bSquare && g_Rbw.bQueuedCall1) {
            g_Rbw.bQueuedCall1 = 0;
            GameAudioEvent(AUDIO_STOP);
        }
        if (bCircle && g_Rbw.aeState[0] == RBW_IN_GROUND && !g_Rbw.bQueuedCall1) {
            g_Rbw.bQueuedCall1 = 1;
            GameAudioEvent(AUDIO_CALL);
        }
    }
    const bool bEitherReady = BatsmanIsRunningOrReady(psStriker) || BatsmanIsRunningOrReady(psOther);
    if (!bEitherReady || !PhaseIn(iPhase, {BP_INPLAY, BP_FIELDING, BP_THROWN, BP_HELD, BP_RETURNED, 14, BP_ATSTUMPS}))
        return;
    static const int s_aiBoth[2] = {0, 1};
    if ((bSquare || g_Rbw.bQueuedStop1) && g_Rbw.aeState[0] != RBW_IN_GROUND) {
        g_Rbw.bQueuedStop1 = 0;
        ActOnStop(s_aiBoth, 2);
        return;
    }
    if ((bCircle || g_Rbw.bQueuedCall1) && CanCall(0, bCircle)) {
        g_Rbw.bQueuedStop1 = 0;
        ActOnCall(s_aiBoth, 2, bCircle);
    }
}

// A controller each: the same commands, each acting on his own batsman.
void SplitCommands(void)
{
    const int iPhase = BallGetPhase();
    for (int b = 0; b < 2; ++b) {
        S_Pad* psPad = Pad(b);
        if (psPad == NULL) continue;
        const bool bCircle = PadWasPressed(psPad, PAD_CIRCLE) != 0;
        const bool bSquare = PadWasPressed(psPad, PAD_SQUARE) != 0;
        if (!BatsmanIsRunningOrReady(Batsman(b))) {
            if (PhaseIn(iPhase, {BP_FIELDING, BP_THROWN})) {
                if (bSquare && g_Rbw.abSplitQueuedCall[b]) {
                    g_Rbw.abSplitQueuedCall[b] = 0;
                    GameAudioEvent(AUDIO_STOP);
                }
                if (bCircle && g_Rbw.aeState[b] == RBW_IN_GROUND && !g_Rbw.abSplitQueuedCall[b]) {
                    g_Rbw.abSplitQueuedCall[b] = 1;
                    GameAudioEvent(AUDIO_CALL);
                }
            }
            continue;
        }
        if (!PhaseIn(iPhase, {BP_INPLAY, BP_FIELDING, BP_THROWN, BP_HELD, BP_RETURNED, 14, BP_ATSTUMPS})) continue;
        const int aiOne[1] = {b};
        if ((bSquare || g_Rbw.abSplitQueuedStop[b]) && g_Rbw.aeState[b] != RBW_IN_GROUND) {
            g_Rbw.abSplitQueuedStop[b] = 0;
            ActOnStop(aiOne, 1);
            continue;
        }
        if ((bCircle || g_Rbw.abSplitQueuedCall[b]) && CanCall(b, bCircle)) {
            g_Rbw.abSplitQueuedStop[b] = 0;
            ActOnCall(aiOne, 1, bCircle);
        }
    }
    for (int b = 0; b < 2; ++b)
        if (g_Rbw.aiRunsQueued[b] < 0) g_Rbw.aiRunsQueued[b] = 0;
}

bool MaySetOffNow(void)
{
    return g_Rbw.abReadyToRun[0] &&
           (PhaseIn(BallGetPhase(), {BP_THROWN, BP_HELD, BP_RETURNED}) || FieldingIsBoundary());
}

void CpuRunning(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const S_Batsman* psStriker = BatsmanGetStriker();
    const bool bMay = g_Rbw.bCpuRunDecided && pMatch->m_ucDismissal == 0 && !FieldingBlocksRun() &&
                      (psStriker == NULL || !psStriker->bHitAnimPlayed);
    if ((!bMay && !g_Rbw.bCpuForced) || s_iCpuPendingRuns <= 0) return;
    const int iState = g_Rbw.aeState[0];
    // Still finishing the stroke, or the ball not yet loose: the decision waits.
    if (iState == RBW_IN_GROUND && !MaySetOffNow()) return;
    g_Rbw.bCpuRunDecided = 0;
    g_Rbw.bCpuForced = 0;
    const int iRuns = s_iCpuPendingRuns;
    s_iCpuPendingRuns = 0;
    static const int s_aiBoth[2] = {0, 1};
    int iQueue = iRuns;
    if (iState == RBW_IN_GROUND || iState == RBW_STOPPED) {
        ActOnCall(s_aiBoth, 2, true);   // starts the first of them
        --iQueue;
    }
    for (int i = 0; i < iQueue; ++i) {
        AddQueuedRun(0);
        AddQueuedRun(1);
    }
}

void EstimateReturnTime(void)
{
    float fExtra = 0.0f;
    const int iFielder = FieldingGetActiveFielder();
    S_GameEngine* psEngine = theGameEngine();
    if (iFielder != 0 && FieldingIsManual()) {
        const RwV3d* pvFielder = engineGetPlayerPosition(psEngine, iFielder);
        if (pvFielder != NULL) {
            const float dx = psEngine->Ball.vPos.x - pvFielder->x / kEngineUnits;
            const float dz = psEngine->Ball.vPos.z - pvFielder->z / kEngineUnits;
            const float d = sqrtf(dx * dx + dz * dz);
            if (s_fSmallestFielderDistance < 0.0f) s_fSmallestFielderDistance = d;
            if (d > s_fSmallestFielderDistance) {
                fExtra = (d - s_fSmallestFielderDistance) * 0.1f;
            } else {
                s_fSmallestFielderDistance = d;
            }
        }
    }
    const float fIntercept = FieldingGetInterceptTime();
    if (fIntercept > 0.05f) {
        RwV3d vPoint = {0.0f, 0.0f, 0.0f};
        FieldingGetInterceptPoint(&vPoint);
        fExtra += sqrtf(vPoint.x * vPoint.x + vPoint.z * vPoint.z) * 0.05882353f;
        if ((g_Rbw.fReturnTime < 0.2f || FieldingIsManual()) && BallGetPhase() == BP_THROWN)
            g_Rbw.fReturnTime = fIntercept + fExtra + 0.5f;
    }
}

void PoseStopped(int b, float z)
{
    if (!s_abStoppedPosed[b]) {
        s_abStoppedPosed[b] = 1;
        // Turns round where he pulled up (the start's stride stays in his ground) and waits.
        Queue(b, ANIM_RUN_START, kAnimInPlace, 180.0f);
        Queue(b, ANIM_STAND, (z < 0.0f ? kAnimMirror : 0) | kAnimInPlace | kAnimCycle, 0.0f);
    }
    if (fabsf(z) > kSentBackClearZ) g_Rbw.abSentBack[b] = 0;
}

void Running(int b, float z, float c, bool bNorth)
{
    const float zAlong = bNorth ? z : -z;   // distance along his way from the centre
    const int iToward = bNorth ? RBW_RUNNING_NORTH : RBW_RUNNING_SOUTH;
    (void)iToward;
    if (zAlong > c + kRunLength && !g_Rbw.abStop[b]) {
        // The crease step (next) turns him for the next run.
        ++s_aiRunsFinished[b];
        SetState(b, RBW_AT_CREASE);
        GameAudioRunningTick();
        LogPrintf(bNorth ? "    INCREMENT SCORE BY RUNN NORTH\n" : "    INCREMENT SCORE BY RUN SOUTH\n");
        // The next run is complete past the other popping crease too: the line stays.
        g_Rbw.abRunningAnim[b] = 0;
        return;
    }
    if (g_Rbw.abStop[b] && zAlong > kPullUpZ) {
        const bool bTurnDone = !g_Rbw.abTurning[b] || g_Rbw.fRunClock - g_Rbw.afTurnTime[b] >= 0.6f;
        if (bTurnDone) {
            // Slows from the run and pulls up over the line.
            StartMove(b);
            Queue(b, ANIM_PULL_UP_A, 0, 0.0f);
            Queue(b, ANIM_PULL_UP_B, 0, 0.0f);
            Queue(b, ANIM_PULL_UP_C, 0, 0.0f);
            g_Rbw.abTurning[b] = 0;
            g_Rbw.abRunningAnim[b] = 0;
            s_abStoppedPosed[b] = 0;
            ++s_aiRunsFinished[b];
            SetState(b, RBW_STOPPED);
        }
        return;
    }
    if (g_Rbw.abRunningAnim[b]) return;
    // Called on from a standing turn: the run cycle towards the other end.
    g_Rbw.abRunningAnim[b] = 1;
    StartMove(b);
    QueueFacing(b, ANIM_RUN, kAnimCycle, RunHeading(bNorth));
}

void AtCrease(int b, float z)
{
    if (g_Rbw.abRunOn[b]) {
        // Called on from a standing turn: the run goes on from here.
        g_Rbw.abRunOn[b] = 0;
        SetState(b, z > 0.0f ? RBW_RUNNING_SOUTH : RBW_RUNNING_NORTH);
        return;
    }
    if (g_Rbw.abSentBack[b]) {
        // Turns round where he is and runs back.
        StartMove(b);
        Queue(b, ANIM_TURN, 0, 0.0f);
        Queue(b, ANIM_RUN, kAnimCycle, 180.0f);
        g_Rbw.abRunningAnim[b] = 1;
        g_Rbw.abSentBackSucceeded[b] = 1;
        // Back to the end he left (towards +z when he is on the +z side of the centre, as a
        // batsman turned back short of the centre always is): the stop pulls him up there.
        SetState(b, z > 0.0f ? RBW_RUNNING_NORTH : RBW_RUNNING_SOUTH);
        g_Rbw.abStop[b] = 1;
        return;
    }
    // Turns at the crease (in place short of the turning line, else the running turn) and
    // runs the next one.
    const float fAbs = fabsf(z);
    StartMove(b);
    Queue(b, fAbs > kRunLength && fAbs < kTurnInPlaceZ ? ANIM_CREASE_TURN : ANIM_TURN, 0, 0.0f);
    Queue(b, ANIM_RUN, kAnimCycle, 180.0f);
    g_Rbw.abRunningAnim[b] = 1;
    SetState(b, z > 0.0f ? RBW_RUNNING_SOUTH : RBW_RUNNING_NORTH);
    if (g_Rbw.aiRunsQueued[b] > 0) --g_Rbw.aiRunsQueued[b];
    g_Rbw.afTurnTime[b] = g_Rbw.fRunClock;
    g_Rbw.abTurning[b] = 1;
}

void StateStep(int b)
{
    const float z = Position(b).z;
    const float c = s_afCreaseOffset[b];
    S_GameEngine* psEngine = theGameEngine();
    switch (g_Rbw.aeState[b]) {
    case RBW_IN_GROUND:
        g_Rbw.abSentBack[b] = g_Rbw.abStop[b] = g_Rbw.abSetOffTurn[b] = 0;
        g_Rbw.abTurning[b] = g_Rbw.abRunningAnim[b] = g_Rbw.abRunCyclesQueued[b] = 0;
        g_Rbw.abStopHandled[b] = g_Rbw.abStartAnim[b] = g_Rbw.abSendBackMark[b] = 0;
        g_Rbw.aiRunsQueued[b] = 0;
        g_Rbw.abStandingAfterSendBack[b] = g_Rbw.abSentBackSucceeded[b] = g_Rbw.abRunOn[b] = 0;
        g_Rbw.abMayCall[b] = 1;
        g_Rbw.aiRunsCompleted[b] = 0;
        s_abStoppedPosed[b] = 0;
        s_aiRunsFinished[b] = 0;
        PlayerCtrlSetSlotOff(kCreaseCircle + b);
        if (b == 0) {
            g_Rbw.iBatsmanScore = 0;
            g_Rbw.iCpuDecision = 0;
            s_iCpuPendingRuns = 0;
            g_Rbw.bByeLatch = 0;
            g_Rbw.fReturnTime = 0.0f;
        }
        break;
    case RBW_STOPPED:
        PoseStopped(b, z);
        break;
    case RBW_SETTING_OFF:
    case RBW_SETTING_OFF_AGAIN:
        if (g_Rbw.aeState[b] == RBW_SETTING_OFF) PlayerCtrlSetSlotOn(kCreaseCircle + b);
        // Off towards the other end, into the run cycle.
        StartMove(b);
        QueueFacing(b, ANIM_SET_OFF, 0, RunHeading(z <= 0.0f));
        Queue(b, ANIM_RUN, kAnimCycle, 0.0f);
        engineSetAnimationSpeed(psEngine, b, (g_Rbw.aeState[b] == RBW_SETTING_OFF ? 1.051f : 1.02f) * kBatsmanRunPace);
        g_Rbw.abStartAnim[b] = 0;
        g_Rbw.abRunningAnim[b] = 1;
        SetState(b, z > 0.0f ? RBW_RUNNING_SOUTH : RBW_RUNNING_NORTH);
        break;
    case RBW_RUNNING_NORTH:
        Running(b, z, c, true);
        break;
    case RBW_RUNNING_SOUTH:
        Running(b, z, c, false);
        break;
    case RBW_AT_CREASE:
        AtCrease(b, z);
        break;
    default:
        break;
    }
}

// The striker moves away from the non-striker's side of the centre line and the non-striker
// outwards on his own, so that they pass without running into each other.
void KeepApart(float fDt)
{
    const bool bRunning = g_Rbw.aeState[0] != RBW_IN_GROUND && g_Rbw.aeState[0] != RBW_STOPPED &&
                          g_Rbw.aeState[1] != RBW_IN_GROUND && g_Rbw.aeState[1] != RBW_STOPPED;
    if (!bRunning) return;
    S_GameEngine* psEngine = theGameEngine();
    RwV3d* pvStriker = engineGetPlayerPosition(psEngine, 0);
    RwV3d* pvOther = engineGetPlayerPosition(psEngine, 1);
    if (pvStriker == NULL || pvOther == NULL) return;
    const float fSide = pvOther->x < 0.0f ? -1.0f : 1.0f;
    const float fStep = kSeparateSpeed * fDt;
    const float fStrikerTarget = -fSide * kSeparateDistance;
    if (fabsf(pvStriker->x - fStrikerTarget) > fStep)
        pvStriker->x += pvStriker->x < fStrikerTarget ? fStep : -fStep;
    if (fabsf(pvOther->x) < kSeparateDistance) pvOther->x += fSide * fStep;
}

}  // namespace

// ---------------------------------------------------------------------------------------

S_Rbw* RbwGet(void)
{
    return &g_Rbw;
}

int Rbw1GetState(void) { return g_Rbw.aeState[0]; }
int Rbw2GetState(void) { return g_Rbw.aeState[1]; }
void Rbw1SetState(int iState) { SetState(0, iState); }
void Rbw2SetState(int iState) { SetState(1, iState); }

void RbwInit(void)
{
    g_Rbw.aiRunsCompleted[0] = g_Rbw.aiRunsCompleted[1] = 0;
    s_aiRunsFinished[0] = s_aiRunsFinished[1] = 0;
    g_Rbw.iBatsmanScore = 0;
    g_Rbw.abSentBack[0] = g_Rbw.abSentBack[1] = 0;
    g_Rbw.bSplitControl = 0;
    g_Rbw.fRunClock = 0.0f;
    g_Rbw.bQueuedCall1 = g_Rbw.bQueuedStop1 = 0;
    g_Rbw.abSplitQueuedCall[0] = g_Rbw.abSplitQueuedCall[1] = 0;
    g_Rbw.abSplitQueuedStop[0] = g_Rbw.abSplitQueuedStop[1] = 0;
    g_Rbw.aiRunsQueued[0] = g_Rbw.aiRunsQueued[1] = 0;
    g_Rbw.bByeLatch = 0;
    g_Rbw.iCpuDecision = 0;
    g_Rbw.bCpuForced = 0;
    g_Rbw.bCpuRunDecided = 0;
    s_iCpuPendingRuns = 0;
    g_Rbw.abRunningAnim[0] = g_Rbw.abRunningAnim[1] = 0;
    g_Rbw.abStartAnim[0] = g_Rbw.abStartAnim[1] = 0;
    g_Rbw.abMayCall[0] = g_Rbw.abMayCall[1] = 1;
    if (FieldingIsManual()) g_Rbw.fReturnTime = 0.0f;
    LogPrintf("---- ---- --- ---  ---- RBW_INIT BEING CALLED  g_Rbw.iBatsmanScore is %d\n", g_Rbw.iBatsmanScore);
}

void RbwInitForMatch(void)
{
    g_Rbw = S_Rbw{};
    s_afCreaseOffset[0] = s_afCreaseOffset[1] = 0.4f;
    s_abStoppedPosed[0] = s_abStoppedPosed[1] = 0;
    s_aiRunsFinished[0] = s_aiRunsFinished[1] = 0;
    s_avRunUpPos[0] = s_avRunUpPos[1] = RwV3d{0.0f, 0.0f, 0.0f};
    // The best distance of the last match's fielders would cut this match's first return
    // times short.
    s_fSmallestFielderDistance = -1.0f;
    s_iCpuPendingRuns = 0;
    g_Rbw.abMayCall[0] = g_Rbw.abMayCall[1] = 1;
}

int RbwGetScore(void)
{
    if (!g_Rbw.bSplitControl) return g_Rbw.iBatsmanScore;
    int iRuns = g_Rbw.aiRunsCompleted[0] < g_Rbw.aiRunsCompleted[1] ? g_Rbw.aiRunsCompleted[0]
                                                                    : g_Rbw.aiRunsCompleted[1];
    if (iRuns < 0) iRuns = 0;
    g_Rbw.iBatsmanScore = iRuns;
    return iRuns;
}

int RbwIsRunCalled(void)
{
    return g_Rbw.aiRunsQueued[0] > 0 || g_Rbw.aiRunsQueued[1] > 0 ? 1 : 0;
}

int RbwIsSplitControl(void)
{
    return g_Rbw.bSplitControl;
}

int RbwRunsForReturnTime(float t)
{
    int iRuns = 0;
    for (float fLimit : s_afRunTimes)
        if (t > fLimit) ++iRuns;
    return iRuns;
}

int RbwRunsPossible(void)
{
    if (FieldingIsBoundary()) return 2;
    return RbwRunsForReturnTime(g_Rbw.fReturnTime);
}

int RbwRunsStillPossible(void)
{
    if (FieldingIsBoundary()) return 2;
    if (g_Rbw.fReturnTime <= kByeReturnTime) return 0;
    const int iLeft = RbwRunsForReturnTime(g_Rbw.fReturnTime) - g_Rbw.iBatsmanScore;
    return iLeft > 0 ? iLeft : 0;
}

int RbwCpuDecideRun(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const float t = g_Rbw.fReturnTime;
    const int b = g_Rbw.iCpuDecision;
    int iNew = b;

    const int iBehind = MatchGetDeficit(pMatch);
    const bool bLimited = pMatch->m_sOversLimit >= 0;
    const float fSpare = bLimited ? 0.0f : kUnlimitedRunSpare;
    if (bLimited && LastBallOfInnings() && iBehind >= 1 && iBehind <= 3) {
        static const char* const s_apszLastBall[3] = {
            "\n\n\n\n\n CPU RBW THINKS ITS THE LAST BALL OF THE INNINGS 1 runs\n\n\n\n",
            "\n\n\n\n\n CPU RBW THINKS ITS THE LAST BALL OF THE INNINGS 2 runs\n\n\n\n",
            "\n\n\n\n\n CPU RBW THINKS ITS THE LAST BALL OF THE INNINGS 3 runs\n\n\n\n"};
        if (b < 2) LogPrintf("%s", s_apszLastBall[iBehind - 1]);
        iNew = 2;
    } else if ((pMatch->m_ucWide && BallGetPhase() == BP_ATSTUMPS) || g_Rbw.bCpuForced || g_Rbw.bByeLatch) {
        return 0;
    } else if (FieldingIsBoundary()) {
        iNew = 2;
    } else if (!pMatch->m_ucBatTouched && t > kByeReturnTime) {
        LogPrintf("\n\n\n\n\n POSSIBLE SLOW BALL  \n\n\n\n");
        iNew = 1;
        g_Rbw.bByeLatch = 1;
    } else if (FieldingBlocksRun()) {
        return 0;
    } else if (b >= 1 && b <= 7 && t > s_afRunTimes[b] + fSpare) {
        iNew = b + 1;
    } else if (b <= 0 && t > kByeReturnTime) {
        if (bLimited) {
            const int r = RandomInt(1, 30);
            const float fMargin = r == 20 ? RandomFloat(0.075f, 0.32f) : kLimitedSingleMargin;
            if (t > kByeReturnTime + fMargin) {
                LogPrintf("\n\n\n\n\n CPU THINKS IT IS OK TO RUN ----------rRand %.2f-----if this is less than 0.2 it "
                          "is getting risky--------------  \n",
                          static_cast<double>(fMargin));
                iNew = 1;
            }
        } else if (t > kUnlimitedSingleTime) {
            iNew = 1;
        }
    } else if (b <= 0 && FieldingIsBallOnTheFull() && FieldingGetFieldingTime() > 0.5f) {
        iNew = 1;
    }
    if (iNew <= b) return 0;
    g_Rbw.iCpuDecision = iNew;
    g_Rbw.bCpuRunDecided = 1;
    return 1;
}

void RbwForceCpuRun(void)
{
    if (Pad(0) != NULL) return;
    LogPrintf("\n\n\n\n  RISKY.....CPU HAVE BEEN TOLD TO RUN \n\n\n\n");
    ++g_Rbw.iCpuDecision;
    ++s_iCpuPendingRuns;
    g_Rbw.bCpuRunDecided = 1;
    g_Rbw.bCpuForced = 1;
}

int RbwIsRunInProgress(void)
{
    const int a1 = CurrentAnim(0);
    const int a2 = CurrentAnim(1);
    if (a1 < 0 || a2 < 0) return 0;
    if (g_Rbw.aeState[0] == RBW_STOPPED &&
        (a2 == ANIM_STAND || a2 == ANIM_RUN_START || a2 == ANIM_PULL_UP_B || a2 == ANIM_PULL_UP_C))
        return 0;
    return 1;
}

void RbwUpdate(void)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL) return;
    const float fDt = psEngine->FrameTime;
    g_Rbw.fRunClock += fDt;
    const int iPhase = BallGetPhase();
    if (iPhase == BP_DEAD) return;

    g_Rbw.bSplitControl = Pad(0) != Pad(1) ? 1 : 0;
    if (!g_Rbw.bSplitControl) {
        if (BatsmanReachedFarEnd(Batsman(0))) ++g_Rbw.iBatsmanScore;
    } else {
        for (int b = 0; b < 2; ++b)
            if (BatsmanReachedFarEnd(Batsman(b))) ++g_Rbw.aiRunsCompleted[b];
    }

    for (int b = 0; b < 2; ++b) {
        const int iAnim = CurrentAnim(b);
        if (iAnim == ANIM_RUN_START) g_Rbw.abMayCall[b] = 1;
        if (g_Rbw.abStandingAfterSendBack[b] && (iAnim == ANIM_STAND || iAnim == ANIM_RUN_START))
            g_Rbw.abStandingAfterSendBack[b] = 0;
    }

    EstimateReturnTime();

    for (int b = 0; b < 2; ++b) {
        g_Rbw.abHuman[b] = Pad(b) != NULL ? 1 : 0;
        if (g_Rbw.bSplitControl && g_Rbw.aiRunsQueued[b] < 0) g_Rbw.aiRunsQueued[b] = 0;
        if (g_Rbw.aeState[b] == RBW_IN_GROUND) g_Rbw.abReadyToRun[b] = BatsmanIsReadyToRun(Batsman(b));
        if (PastCentre(b)) g_Rbw.abMayCall[b] = 1;
    }

    if (iPhase == BP_RUNUP) {
        for (int b = 0; b < 2; ++b) {
            SetState(b, RBW_IN_GROUND);
            s_avRunUpPos[b] = Position(b);
        }
    }

    if (g_Rbw.abHuman[0] && !g_Rbw.bSplitControl) {
        SharedCommands();
    } else if (g_Rbw.bSplitControl) {
        SplitCommands();
    }
    if (!g_Rbw.abHuman[0]) {
        const int iBefore = g_Rbw.iCpuDecision;
        if (RbwCpuDecideRun()) s_iCpuPendingRuns += g_Rbw.iCpuDecision - iBefore;
        CpuRunning();
    }

    // Stop flags.
    const bool bBlocked = FieldingBlocksRun() != 0;
    const bool bAnyCall = g_Rbw.aiRunsQueued[0] > 0 || g_Rbw.aiRunsQueued[1] > 0 || g_Rbw.bQueuedCall1 ||
                          g_Rbw.abSplitQueuedCall[0] || g_Rbw.abSplitQueuedCall[1];
    if (bBlocked && !bAnyCall) g_Rbw.aiRunsQueued[0] = g_Rbw.aiRunsQueued[1] = 0;
    for (int b = 0; b < 2; ++b) {
        if (IsRunning(g_Rbw.aeState[b]) || g_Rbw.aeState[b] == RBW_AT_CREASE)
            g_Rbw.abStop[b] = g_Rbw.aiRunsQueued[b] > 0 ? 0 : 1;
        if (bBlocked || g_Rbw.bByeLatch) g_Rbw.abStop[b] = 1;
    }

    for (int b = 0; b < 2; ++b) StateStep(b);

    KeepApart(fDt);
    // Only two batsmen on the same run running one way are at fault (they make for the same
    // end).
    const int s1 = g_Rbw.aeState[0];
    if (s1 == g_Rbw.aeState[1] && IsRunning(s1) && s_aiRunsFinished[0] == s_aiRunsFinished[1]) {
        LogPrintf(s1 == RBW_RUNNING_NORTH ? "\nWARN  BOTH BATSMAN ARE RUNNING SAME DIRECTION 1\n"
                                          : "\nWARN  BOTH BATSMAN ARE RUNNING SAME DIRECTION 2\n");
        g_Rbw.abStop[0] = g_Rbw.abStop[1] = 0;
    }
}
