// The keeper's take of a delivery that passes the bat, the standing-up take of a throw at
// the stumps, and the per-frame close-catch step that runs them. A take is chosen by trying
// each take animation of a table on the player, asking where his catching hand will be at
// the take's catch time and keeping the one whose hand comes nearest the ball's path.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/match/umpire/umpire.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/maths/maths.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"

namespace {

constexpr int kLongSamples = 100;
constexpr int kShortSamples = 50;
constexpr float kSampleStep = 0.05f;
constexpr float kNoTakeDistance = 1.85f;
constexpr float kGoodEnough = 0.25f;
constexpr float kDecideAfterRelease = 0.4f;
constexpr float kLevelWithHand = 1.46f;
constexpr int kCloseCatchAudioKeeperTake = 120;
constexpr int kNoTakeStance = ANIM_KEEP01C;
constexpr int kWaitingCrouch = ANIM_SLIP04;
constexpr int kDiveGetUp = 348;
constexpr int kTakeFollow = 400;
constexpr int kShortestTake = 376;
constexpr float kDiveScale = 0.6060606f;

// The block at rest: no take chosen, nobody catching.
constexpr S_KeeperTake kKeeperTakeAtRest = {0.0f, KT_IDLE, 0.0f, 0, 0, 0.0f, 0, 0, {0.0f, 0.0f, 0.0f}, 0.0f, 0, 0,
                                            0.0f, 0.0f, 999.0f, 0, 0, 0.0f, 0, 0.0f, 0.0f};
constexpr S_CloseTakes kCloseTakesAtRest = {0, 0, -1, 0, -1.0f, 0, 0, 0.0f, 0, 0, 0, -1, 0, {0.0f, 0.0f, 0.0f}, -1.0f,
                                            0, 0, {0.0f, 0.0f, 0.0f}, 0, 0, 0, -1};

// The delivery's catch state lives in the game record's close-catch block, so that a new or
// resumed match starts from the record's rest; the paths are scratch, predicted afresh before
// each use.
S_KeeperTake& Keeper(void)
{
    return theGame()->sCloseCatch.sKeeper;
}

S_CloseTakes& Close(void)
{
    return theGame()->sCloseCatch.sClose;
}

S_BallSample s_aLongPath[kLongSamples];
S_BallSample s_aShortPath[kShortSamples];

struct S_SampleFill {
    S_BallSample* psSamples;
    int iCount;
};

// Steps the copy through the sample times, writing each; the last time (-1) ends the list.
void FillSamples(S_Ball* psCopy, void* pData)
{
    S_SampleFill* ps = static_cast<S_SampleFill*>(pData);
    float t = 0.0f;
    for (int i = 0; i < ps->iCount; ++i) {
        S_BallSample& r = ps->psSamples[i];
        if (r.fTime < 0.0f)
            break;
        while (t + 1e-4f < r.fTime) {
            BallStep(psCopy, kBallSubstepS);
            t += kBallSubstepS;
        }
        r.vPos = psCopy->vPos;
        r.vVel = psCopy->vVel;
    }
}

void Predict(const S_Ball* psBall, S_BallSample* psSamples, int iCount)
{
    if (psBall == NULL || psSamples == NULL)
        return;
    for (int i = 0; i < iCount; ++i)
        psSamples[i] = S_BallSample{static_cast<float>(i) * kSampleStep, {}, {}};
    psSamples[iCount - 1].fTime = -1.0f;
    S_SampleFill sFill = {psSamples, iCount};
    S_Ball sOut;
    BallPredictOnCopy(&sOut, psBall, FillSamples, &sFill);
}

RwV3d Metres(const RwV3d& v)
{
    return RwV3d{v.x * kFieldSceneToMetres, v.y * kFieldSceneToMetres, v.z * kFieldSceneToMetres};
}

// Where the player's bone will be after that many seconds of his queue (metres).
bool PredictedBone(S_GameEngine* psEngine, int iSlot, int iBone, float fSeconds, RwV3d* pvOut)
{
    const RwMatrix* pm = enginePredictBoneMatrix(psEngine, iSlot, iBone, fSeconds);
    if (pm == NULL)
        return false;
    *pvOut = Metres(pm->pos);
    return true;
}

int HandBone(const S_CatchTake& r)
{
    return r.iMirror != 0 ? FIELD_BONE_RIGHT_HAND : FIELD_BONE_LEFT_HAND;
}

const char* TakeName(int iAnim)
{
    switch (iAnim) {
    case 351: return "01C";
    case 359: return "03";
    case 360: return "04";
    case 361: return "05";
    case 362: return "06";
    case 363: return "07";
    case 364: return "08";
    case 365: return "09";
    case 366: return "10";
    case 367: return "11";
    case 368: return "12";
    case 369: return "13";
    case 371:
    case 372: return "14";
    case 373: return "16";
    case 374: return "17A";
    case 375: return "17";
    case 376: return "18A";
    case 378: return "20A";
    default: return NULL;
    }
}

void LogTake(int iAnim)
{
    LogPrintf("\n\n---------------------------#####------------------ANIM_KEEP%s\n", TakeName(iAnim));
}

void LogNoTake(int iAnim)
{
    LogPrintf("NO NO NO---------- your screw'n up stuff, look'n for keepercatches that don't exits %d \n", iAnim);
}

float KeeperTakeSpeed(int iAnim)
{
    switch (iAnim) {
    case 351: return 1.3f;
    case 359: return 0.92f;
    case 360:
    case 361:
    case 362: return 1.05f;
    case 363: return 1.0f;
    case 364: return 1.62f;
    case 365: return 1.3f;
    case 366: return 1.1f;
    case 367:
    case 368: return 1.45f;
    case 369: return 1.26f;
    case 371: return 1.42f;
    case 372: return 1.12f;
    case 373: return 1.4f;
    case 374: return 1.38f;
    case 375: return 1.35f;
    case 376: return 1.28f;
    case 378: return 1.2f;
    default: return 0.0f;
    }
}

float StandUpTakeSpeed(int iAnim)
{
    switch (iAnim) {
    case 364:
    case 367:
    case 369:
    case 371:
    case 373:
    case 374:
    case 375: return 1.37f;
    case 365:
    case 372: return 1.32f;
    case 366: return 1.25f;
    default: return 0.0f;
    }
}

// Moves the value by what is left of its correction, at most m a call.
void NudgeToward(float* pfValue, float* pfLeft, float m)
{
    if (*pfLeft > m) {
        *pfValue += m;
        *pfLeft -= m;
    } else if (*pfLeft < -m) {
        *pfValue -= m;
        *pfLeft += m;
    } else {
        *pfValue += *pfLeft;
        *pfLeft = 0.0f;
    }
}

// How near the ball passes the hand: its path over a frame either side of where it is now,
// at the point nearest the hand. A fast edge covers 0.4-0.8 m a frame, so the ball where a
// frame happens to find it can be that far past hands it went straight into.
float PassingDistance(const S_Ball& rBall, const RwV3d& vHand, float fFrame)
{
    const RwV3d& p = rBall.vPos;
    const RwV3d& v = rBall.vVel;
    const RwV3d a = {p.x - v.x * fFrame, p.y - v.y * fFrame, p.z - v.z * fFrame};
    const RwV3d d = {2.0f * v.x * fFrame, 2.0f * v.y * fFrame, 2.0f * v.z * fFrame};
    const float fLength2 = d.x * d.x + d.y * d.y + d.z * d.z;
    float t = 0.0f;
    if (fLength2 > 0.0f)
        t = std::clamp(((vHand.x - a.x) * d.x + (vHand.y - a.y) * d.y + (vHand.z - a.z) * d.z) / fLength2, 0.0f, 1.0f);
    const RwV3d vNear = {a.x + d.x * t, a.y + d.y * t, a.z + d.z * t};
    return MathVec3Distance(&vNear, &vHand);
}

RwV3d CloseCatchGroundScene(S_GameEngine* psEngine, int iSlot)
{
    const RwV3d* pv = engineGetPlayerPosition(psEngine, iSlot);
    return pv != NULL ? RwV3d{pv->x, 0.0f, pv->z} : RwV3d{0.0f, 0.0f, 0.0f};
}

RwV3d Normalised(const RwV3d& v)
{
    const float f = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    return f > 0.0f ? RwV3d{v.x / f, v.y / f, v.z / f} : RwV3d{0.0f, 0.0f, 0.0f};
}

void ResetCloseState(void);

// Everything back to rest but the delivered-frame count: the waiting state resets every
// frame, and that count is what moves the keeper on to choosing his take.
void ResetState(void)
{
    const int iDelivered = Keeper().iDeliveredFrames;
    Keeper() = kKeeperTakeAtRest;
    Keeper().iDeliveredFrames = iDelivered;
    ResetCloseState();
}

struct S_TakeTrial {
    float fBest;
    int iRow;
    float fCrossTime;
    RwV3d vHand;  // the best row's hand when it meets the ball (metres)
    float fHold;  // how long the best row waits before it is played (s)
};

// How far a take's hand at its catch time misses where the path crosses the plane through
// that hand (metres, each axis weighted for how far a catcher can still reach).
typedef float (*TakeMissFn)(const RwV3d& vHand, const RwV3d& vCross);

// The clock of a take that must meet the ball in time as well as in place: the path's age
// (seconds since its first sample) and the speed each take is played at.
struct S_TakeClock {
    float fPathAge;
    float (*pfnSpeed)(int iAnim);
};

// The time the predicted copy had reached at a sample: it steps whole substeps up to each
// sample's time, as the live ball does.
float SampleStepTime(float fTime)
{
    return ceilf((fTime - 1e-4f) / kBallSubstepS) * kBallSubstepS;
}

// Where and when the path crosses the plane through the point, between the sample found past
// it (at that time) and the one before. A sample is a twentieth of a second of flight, over a
// metre for a fast ball: too coarse to time a take by.
float CrossBetween(const S_BallSample* psPath, float fTime, const RwV3d& vNormal, const RwV3d& vPoint, RwV3d* pvCross)
{
    const int i = static_cast<int>(lroundf(fTime / kSampleStep));
    if (i < 1 || i >= kLongSamples)
        return SampleStepTime(fTime);
    const S_BallSample& a = psPath[i - 1];
    const S_BallSample& b = psPath[i];
    const float fPlane = sqrtf(vPoint.x * vPoint.x + vPoint.y * vPoint.y + vPoint.z * vPoint.z);
    auto Side = [&](const RwV3d& v) { return v.x * vNormal.x + v.y * vNormal.y + v.z * vNormal.z - fPlane; };
    const float da = Side(a.vPos), db = Side(b.vPos);
    const float f = da != db ? da / (da - db) : 1.0f;
    *pvCross = RwV3d{a.vPos.x + (b.vPos.x - a.vPos.x) * f, a.vPos.y + (b.vPos.y - a.vPos.y) * f,
                     a.vPos.z + (b.vPos.z - a.vPos.z) * f};
    const float ta = SampleStepTime(a.fTime), tb = SampleStepTime(b.fTime);
    return ta + (tb - ta) * f;
}

// Each row queued on the player in turn from his place, with that heading; the row whose
// hand comes nearest the ball's path wins, and one that is good enough ends the search. His
// queue is cleared afterwards for the take that is chosen.
// With a clock, a take is played faster than its catch time reads, so each row is timed too:
// one whose hand would be at its catch point before the ball waits until the two meet, and
// one whose hand cannot get there in time is judged where it is when the ball comes.
S_TakeTrial TryTakes(S_GameEngine* psEngine, int iSlot, const RwV3d& vAt, float fHeading, const S_CatchTake* psRows,
                     int iRows, const S_BallSample* psPath, TakeMissFn pfnMiss, float fGood, bool bLogBest,
                     const S_TakeClock* psClock = nullptr)
{
    S_TakeTrial sTrial = {1e9f, 0, -1.0f, {0.0f, 0.0f, 0.0f}, 0.0f};
    const RwV3d vNormal = Normalised(Metres(vAt));
    for (int i = 0; i < iRows; ++i) {
        const S_CatchTake& r = psRows[i];
        engineResetAnimationControl(psEngine, iSlot);
        engineQueueAnimation(psEngine, iSlot, r.iAnim, r.iMirror | AC_PLAY, fHeading, &vAt);
        RwV3d vHand, vCross;
        float fTime;
        if (!PredictedBone(psEngine, iSlot, HandBone(r), r.rCatchTime, &vHand) ||
            (fTime = BallPathCrossPlane(&vCross, &vNormal, &vHand, psPath)) < 0.0f)
            continue;
        float fHold = 0.0f;
        const float fSpeed = psClock != nullptr ? psClock->pfnSpeed(r.iAnim) : 0.0f;
        if (fSpeed > 0.0f) {
            fTime = CrossBetween(psPath, fTime, vNormal, vHand, &vCross);
            const float fArrive = fTime - psClock->fPathAge;
            const float fCatch = r.rCatchTime / fSpeed;
            if (fArrive >= fCatch) {
                fHold = fArrive - fCatch;
            } else if (fArrive > 0.0f) {
                if (!PredictedBone(psEngine, iSlot, HandBone(r), fArrive * fSpeed, &vHand) ||
                    (fTime = BallPathCrossPlane(&vCross, &vNormal, &vHand, psPath)) < 0.0f)
                    continue;
                fTime = CrossBetween(psPath, fTime, vNormal, vHand, &vCross);
            }
            // A path that crossed before now has no time left to meet: only its place counts.
        }
        const float fDist = pfnMiss(vHand, vCross);
        if (fDist < sTrial.fBest) {
            sTrial = S_TakeTrial{fDist, i, fTime, vHand, fHold};
            if (bLogBest)
                LogPrintf("------------------ %.2f rTemDist -----------\n", static_cast<double>(fDist));
            if (fDist < fGood)
                break;
        }
    }
    engineResetAnimationControl(psEngine, iSlot);
    return sTrial;
}

// The keeper's own drift is added to where the ball comes; a sideways miss counts double.
float KeeperMiss(const RwV3d& vHand, const RwV3d& vCross)
{
    const float dx = 2.0f * (vHand.x - (vCross.x + BallGetKeeperLateralOffset())), dy = vHand.y - vCross.y;
    return sqrtf(dx * dx + dy * dy);
}

// Standing up at the stumps he can reach sideways better than up or down.
float StandUpMiss(const RwV3d& vHand, const RwV3d& vCross)
{
    const float dx = vHand.x - vCross.x, dy = 1.75f * (vHand.y - vCross.y);
    return sqrtf(dx * dx + dy * dy);
}

float CloseMiss(const RwV3d& vHand, const RwV3d& vCross)
{
    const float dx = 1.5f * (vHand.x - vCross.x), dy = vHand.y - vCross.y, dz = 0.5f * (vHand.z - vCross.z);
    return sqrtf(dx * dx + dy * dy + dz * dz);
}

// ---------------------------------------------------------------------------------------
// The keeper

void ChooseKeeperTake(S_GameEngine* psEngine, float fDir)
{
    Keeper().iDeliveredFrames = 0;
    if (!Keeper().bLongPredicted) {
        Keeper().bLongPredicted = 1;
        Keeper().rPathAt = Keeper().rClock;
        CloseCatchPredictLong(psEngine, &psEngine->Ball, s_aLongPath);
    }
    if (!(Keeper().rClock > Keeper().rReleaseTime + kDecideAfterRelease))
        return;
    const S_TakeClock sClock = {Keeper().rClock - Keeper().rPathAt, KeeperTakeSpeed};
    const S_TakeTrial sTrial = TryTakes(psEngine, FIELD_SLOT_KEEPER, CloseCatchGroundScene(psEngine, FIELD_SLOT_KEEPER),
                                        fDir * -90.0f, g_aKeeperTakes, kKeeperTakes, s_aLongPath, KeeperMiss,
                                        kGoodEnough, true, &sClock);
    const float fBest = sTrial.fBest;
    const int iRow = sTrial.iRow;
    Keeper().vHand = sTrial.vHand;
    LogPrintf("----------------------------------------------------------------- %.2f rTemDist "
              "-----------------------------------------------------\n",
              static_cast<double>(fBest));
    const S_CatchTake& r = g_aKeeperTakes[iRow];
    Keeper().rBest = fBest;
    Keeper().iRow = iRow;
    Keeper().iHandBone = HandBone(r);
    const bool bDive = r.iAnim >= 359 && r.iAnim <= 363;
    // A take whose hand would be at its catch point before the ball waits, he crouched; the
    // last half frame is not worth waiting for.
    const float fHold = fBest > kNoTakeDistance || sTrial.fHold < 0.5f * psEngine->FrameTime ? 0.0f : sTrial.fHold;
    if (fBest > kNoTakeDistance) {
        Keeper().bMissed = 1;
        KeeperTakePlay(kNoTakeStance, iRow);
    } else {
        if (bDive)
            LogPrintf("DIVE\n");
        if (fHold > 0.0f) {
            // He waits crouched, as he stood after his first reaction to the bowl.
            const RwV3d vAt = CloseCatchGroundScene(psEngine, FIELD_SLOT_KEEPER);
            engineQueueAnimation(psEngine, FIELD_SLOT_KEEPER, kWaitingCrouch, AC_CYCLE, fDir * -90.0f, &vAt);
            Keeper().iWaitingAnim = r.iAnim;
            Keeper().rStartAt = Keeper().rClock + fHold;
            Keeper().rHold = fHold;
        } else {
            KeeperTakePlay(r.iAnim, iRow);
        }
    }
    const float fLength = engineGetAnimationDuration(psEngine, r.iAnim);
    const float fStart = Keeper().rClock + fHold;
    Keeper().rEndTime = fStart + fLength;
    if (bDive)
        Keeper().rEndTime = fStart + (fLength + engineGetAnimationDuration(psEngine, kDiveGetUp)) * kDiveScale;
    Keeper().iState = KT_TAKING;
}

// A take held back starts once its time comes, while the ball still comes on unstruck. A ball
// struck or off the body in the meantime is no longer his to take: the take is dropped, and
// his take ends when it would have ended had it been played at once.
void StartWaitingTake(S_GameEngine* psEngine)
{
    if (Keeper().iWaitingAnim == 0)
        return;
    const int iPhase = BallGetPhase();
    if (iPhase != BP_DELIVERED && iPhase != BP_PASTBAT) {
        Keeper().iWaitingAnim = 0;
        Keeper().rEndTime -= Keeper().rHold;
        return;
    }
    if (Keeper().rClock + 0.5f * psEngine->FrameTime < Keeper().rStartAt)
        return;
    engineResetAnimationControl(psEngine, FIELD_SLOT_KEEPER);
    KeeperTakePlay(Keeper().iWaitingAnim, Keeper().iRow);
    Keeper().iWaitingAnim = 0;
}

void KeeperTakeTest(S_GameEngine* psEngine)
{
    StartWaitingTake(psEngine);
    RwV3d vHand;
    if (!Keeper().bDecided && PredictedBone(psEngine, FIELD_SLOT_KEEPER, Keeper().iHandBone, 0.01f, &vHand)) {
        const RwV3d& b = psEngine->Ball.vPos;
        const RwV3d vToHand = {vHand.x - b.x, vHand.y - b.y, vHand.z - b.z};
        if (MathVec3AngleBetween(&vToHand, &psEngine->Ball.vVel) > kLevelWithHand) {
            Keeper().bDecided = 1;
            const CRICKETMATCH* pMatch = MatchGetRecord();
            const float dx = b.x - vHand.x, dz = b.z - vHand.z;
            const bool bMiss = Keeper().rBest > kNoTakeDistance || (pMatch != NULL && pMatch->m_ucDismissal != 0) ||
                               MathVec3DistanceXY(&b, &vHand) >= 0.45f || BallIsStruckOrLive() ||
                               sqrtf(dx * dx + dz * dz) >= 3.0f;
            if (bMiss) {
                if (BallGetPhase() == BP_PASTBAT)
                    BallSetPhase(BP_FIELDING);
                Keeper().iState = KT_FINISHING;
                return;
            }
            FieldingSetCloseCatchPlay();
            S_Pad* pPad = g_psGame != NULL ? g_psGame->apControllerPads[CONTROLLER_FIELDER] : NULL;
            if (BallGetHolder() < 0 && pPad != NULL)
                RumbleEvent(pPad, 3);
            BallGiveToPlayer(FIELD_SLOT_KEEPER, 1);
            BallSetFielded();
            BallSetPhase(BP_KEEPERHELD);
            GameAudioEvent(kCloseCatchAudioKeeperTake);
            FieldingStandUpFielders();
        }
    }
    if (Keeper().rClock >= Keeper().rEndTime - engineGetAnimationDuration(psEngine, kShortestTake) + 1.1f)
        Keeper().iState = KT_FINISHING;
}

// ---------------------------------------------------------------------------------------
// The receiver at the stumps

void ChooseStandUpTake(S_GameEngine* psEngine)
{
    const int iReceiver = FieldingGetThrowEnd();
    if (iReceiver < 1 || iReceiver > FIELD_SLOT_KEEPER)
        return;
    RwV3d vQ = {0.0f, 0.0f, 0.0f};
    FieldingGetInterceptPoint(&vQ);
    if (!Keeper().bLongPredicted) {
        Keeper().bLongPredicted = 1;
        CloseCatchPredictLong(psEngine, &psEngine->Ball, s_aLongPath);
    }
    const RwV3d vAtScene = CloseCatchGroundScene(psEngine, iReceiver);
    const RwV3d vAt = Metres(vAtScene);
    const int iRow = TryTakes(psEngine, iReceiver, vAtScene, FieldingHeadingDegrees(&vAt, &vQ), g_aKeeperStandUpTakes,
                              kKeeperStandUpTakes, s_aLongPath, StandUpMiss, -1.0f, false)
                         .iRow;
    const S_CatchTake& r = g_aKeeperStandUpTakes[iRow];
    KeeperStandUpTakePlay(r.iAnim, iRow);
    Keeper().rHeldTime = FieldingGetFieldingTime() + r.rCatchTime;
    if (r.iMirror != 0)
        FieldingSetCloseCatchMirror(1);
    Keeper().iState = KT_STANDUP_TAKING;
}

// ---------------------------------------------------------------------------------------
// Close-in and slip catching

constexpr float kCloseTakeGood = 0.2f;
constexpr float kCloseInEdgeLimit = 10.0f;
constexpr float kCloseInNoEdgeLimit = 0.85f;
constexpr float kCloseInTakeWithin = 4.0f;
constexpr float kCloseInDiveWithin = 4.7f;
constexpr float kCloseInSlowBall = 10.0f;
constexpr float kSlipLimit = 1.4f;
// How much nearer than the keeper a slip must reach an edge to take it from him (metres).
constexpr float kKeeperCallMargin = 0.1f;
constexpr float kGonePast = 1.9f;
constexpr float kLevelWithCloseHand = 1.485f;
constexpr float kCloseInHandReach = 0.75f;
// How near his hand an edge must pass for a slip (or the keeper taking an edge as one) to
// hold it. Judged where the ball passed the hand, not where a frame found it. At 0.28 m
// Test cordons put down fewer than one edge in five; 0.265 m puts down between one in
// five and one in four, as international slips and keepers do (0.25 m, more than one in
// four).
constexpr float kSlipHandReach = 0.265f;
constexpr float kSlipNudgeRate = 1.2f;
constexpr int kAudioCloseCatch = 88;
constexpr int kRandomDive = 365;

void ResetCloseState(void)
{
    Close() = kCloseTakesAtRest;
}
S_BallSample s_aChoicePath[kShortSamples];
S_BallSample s_aSlipPath[kShortSamples];

// A close fielder tries his table facing the striker's end, on the path predicted once a
// ball for each kind of close catch.
S_TakeTrial TryCloseTakes(S_GameEngine* psEngine, int iSlot, const S_CatchTake* psRows, int iRows, int* pbPredicted)
{
    if (!*pbPredicted) {
        *pbPredicted = 1;
        CloseCatchPredictShort(psEngine, &psEngine->Ball, s_aChoicePath);
    }
    const float fDir = g_psGame != NULL && g_psGame->iZDir < 0 ? -1.0f : 1.0f;
    const RwV3d* pvAt = engineGetPlayerPosition(psEngine, iSlot);
    const RwV3d vAt = pvAt != NULL ? *pvAt : RwV3d{0.0f, 0.0f, 0.0f};
    // Metres, as the played take faces: tried facing anywhere else, his hands would not be
    // where the take he plays puts them.
    const RwV3d vAtMetres = Metres(vAt);
    const RwV3d vMiddle = {0.0f, 0.0f, 10.0f * fDir};
    return TryTakes(psEngine, iSlot, vAt, FieldingHeadingDegrees(&vAtMetres, &vMiddle), psRows, iRows, s_aChoicePath,
                    CloseMiss, kCloseTakeGood, false);
}

float BallSpeed(const S_Ball& rBall)
{
    const RwV3d& v = rBall.vVel;
    return sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
}

bool StrikerHas(uint32_t S_Batsman::*pField)
{
    const S_Batsman* ps = BatsmanGetStriker();
    return ps != NULL && ps->*pField != 0;
}

// Where the close edge is read: the edge that actually took effect on the ball.
bool CloseEdge(void)
{
    return StrikerHas(&S_Batsman::bEdgeApplied);
}

bool BallTouchedBat(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    return (pMatch != NULL && pMatch->m_ucBatTouched != 0) || StrikerHas(&S_Batsman::bBatHit);
}

void SwitchToFieldingCamera(bool bLog)
{
    if (IgIsUserFieldingCameraActive())
        return;
    if (bLog)
        LogPrintf(" SWITCHING CAMERA TO FIELDING CAMERA\n");
    IgSetUserFieldingCamera(1);
    IgSetRunningOverlay(1);
    IgShowBowlingOverlays(nullptr);
}

void GiveBackToFielders(void)
{
    FieldingClearData();
    BallSetPhase(BP_FIELDING);
    FieldingResetFielder();
}

// The angle between the way to the fielder (metres) and the ball's flight: past pi/2 the
// ball has come level with him.
float GonePastAngle(S_GameEngine* psEngine, int iSlot)
{
    const RwV3d vAt = FieldingPlayerPosMetres(iSlot);
    const RwV3d& b = psEngine->Ball.vPos;
    const RwV3d vTo = {vAt.x - b.x, vAt.y - b.y, vAt.z - b.z};
    return MathVec3AngleBetween(&vTo, &psEngine->Ball.vVel);
}

// Shared set-up of a close take: his ground position, facing a point 9.5 m up the pitch.
void QueueCloseTake(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags)
{
    const float fDir = g_psGame != NULL && g_psGame->iZDir < 0 ? -1.0f : 1.0f;
    const RwV3d vAtScene = CloseCatchGroundScene(psEngine, iSlot);
    const RwV3d vAt = Metres(vAtScene);
    const RwV3d vTarget = {0.0f, 0.0f, 9.5f * fDir};
    engineQueueAnimation(psEngine, iSlot, iAnim, iFlags,
                         FieldingQueueAngleFor(psEngine, iSlot, FieldingHeadingDegrees(&vAt, &vTarget)), &vAtScene);
}

int RandomCloseDive(void)
{
    const int r = RandomInt(1, 20);
    static const int aiDives[][2] = {{10, 365}, {9, 376}, {8, 378}, {7, 368}, {6, 373}, {5, 377}, {4, 367}, {3, 366}};
    for (const auto& a : aiDives)
        if (r % a[0] == 0)
            return a[1];
    return 368;
}

S_GameEngine* CloseEngine(void)
{
    return g_psFieldEngine != NULL ? g_psFieldEngine : theGameEngine();
}

bool CloseSlotOk(int iSlot)
{
    return iSlot >= 1 && iSlot <= FIELD_SLOT_KEEPER;
}

// The slip's catch under way: the ball's path is corrected once onto his catch point,
// then nudged there a little each frame while he follows it in.
void SlipStep(S_GameEngine* psEngine)
{
    if (!Close().bSlipCorrected) {
        Close().bSlipCorrected = 1;
        const RwV3d& v = psEngine->Ball.vVel;
        const RwV3d vNormal = Normalised(RwV3d{v.x, 0.0f, v.z});
        CloseCatchPredictShort(psEngine, &psEngine->Ball, s_aSlipPath);
        RwV3d vCross = Close().vSlipPoint;
        BallPathCrossPlane(&vCross, &vNormal, &Close().vSlipPoint, s_aSlipPath);
        const RwV3d& p = Close().vSlipPoint;
        Close().vSlipCorrection = RwV3d{p.x - vCross.x, p.y - vCross.y, p.z - vCross.z};
        Close().rSlipTime = 0.0f;
    }
    if (BallGetHolder() < 0)
        SlipBallNudge();
    SlipFollow(Close().iSlipCatcher);
    if (++Close().iSlipFrames == 15 && !IgIsUserFieldingCameraActive()) {
        LogPrintf(" SWITCHING CAMERA TO FIELDING CAMERA\n");
        IgSetUserFieldingCamera(1);
        IgSetRunningOverlay(1);
        IgShowBowlingOverlays(nullptr);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Services

void KeeperTakeSetState(int iState)
{
    Keeper().iState = iState;
}

int KeeperTakeGetState(void)
{
    return Keeper().iState;
}

void CloseCatchInitForMatch(void)
{
    // The delivered-frame count rides through the waiting state from one ball to the next;
    // a new match starts it, and the rest of the keeper's and close fielders' state, afresh.
    ResetState();
    Keeper().iDeliveredFrames = 0;
}

float KeeperGetHeldTime(void)
{
    return Keeper().rHeldTime;
}

int BallIsStruckOrLive(void)
{
    const int iPhase = BallGetPhase();
    return iPhase == BP_STRUCK || iPhase == BP_INPLAY || iPhase == BP_OFFBODY || iPhase == BP_OFFBODYLOOSE ||
                   iPhase == BP_FIELDING || iPhase == BP_THROWN
               ? 1
               : 0;
}

void CloseCatchPredictLong(S_GameEngine* psEngine, const S_Ball* psBall, S_BallSample* psSamples)
{
    (void)psEngine;
    Predict(psBall, psSamples, kLongSamples);
}

void CloseCatchPredictShort(S_GameEngine* psEngine, const S_Ball* psBall, S_BallSample* psSamples)
{
    (void)psEngine;
    Predict(psBall, psSamples, kShortSamples);
}

void CloseCatchBallInit(S_GameEngine* psEngine, S_CloseCatch* psCatch)
{
    (void)psEngine;
    if (psCatch == NULL)
        return;
    const int iDelivered = psCatch->sKeeper.iDeliveredFrames;
    psCatch->sKeeper = kKeeperTakeAtRest;
    psCatch->sKeeper.iDeliveredFrames = iDelivered;
    psCatch->sClose = kCloseTakesAtRest;
}

void KeeperTakePlay(int iAnim, int iRow)
{
    S_GameEngine* psEngine = g_psFieldEngine != NULL ? g_psFieldEngine : theGameEngine();
    if (psEngine == NULL || g_psGame == NULL || iRow < 0 || iRow >= kKeeperTakes)
        return;
    LogPrintf("KEEPER CATCH IS\n");
    const float fSpeed = KeeperTakeSpeed(iAnim);
    if (fSpeed <= 0.0f) {
        LogNoTake(iAnim);
        return;
    }
    LogTake(iAnim);
    const int iFlags = g_aKeeperTakes[iRow].iMirror != 0 ? (AC_MIRROR | AC_PLAY) : AC_PLAY;
    const RwV3d vAt = CloseCatchGroundScene(psEngine, FIELD_SLOT_KEEPER);
    const float fDir = g_psGame->iZDir < 0 ? -1.0f : 1.0f;
    engineQueueAnimation(psEngine, FIELD_SLOT_KEEPER, iAnim, iFlags, fDir * -90.0f, &vAt);
    if (iAnim >= 359 && iAnim <= 363)
        engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, kDiveGetUp, iFlags);
    if (iAnim != kNoTakeStance)
        engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, kTakeFollow, AC_PLAY);
    engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, ANIM_BASIC04D, AC_CYCLE);
    engineSetAnimationSpeed(psEngine, FIELD_SLOT_KEEPER, fSpeed);
}

void KeeperStandUpTakePlay(int iAnim, int iRow)
{
    S_GameEngine* psEngine = g_psFieldEngine != NULL ? g_psFieldEngine : theGameEngine();
    const int iReceiver = FieldingGetThrowEnd();
    if (psEngine == NULL || iRow < 0 || iRow >= kKeeperStandUpTakes || iReceiver < 1 || iReceiver > FIELD_SLOT_KEEPER)
        return;
    const int iMirror = g_aKeeperStandUpTakes[iRow].iMirror;
    LogPrintf("KEEPER CATCH IS is is and mirror value of that baby is %d\n", iMirror);
    RwV3d vQ = {0.0f, 0.0f, 0.0f};
    FieldingGetInterceptPoint(&vQ);
    const float fSpeed = StandUpTakeSpeed(iAnim);
    if (fSpeed <= 0.0f) {
        LogNoTake(iAnim);
    } else {
        LogTake(iAnim);
        const RwV3d vAtScene = CloseCatchGroundScene(psEngine, iReceiver);
        const RwV3d vAt = Metres(vAtScene);
        engineQueueAnimation(psEngine, iReceiver, iAnim, iMirror | AC_PLAY,
                             FieldingQueueAngleFor(psEngine, iReceiver, FieldingHeadingDegrees(&vAt, &vQ)), &vAtScene);
        engineQueueAnimationAligned(psEngine, iReceiver, kTakeFollow, AC_PLAY);
        engineQueueAnimationAligned(psEngine, iReceiver, ANIM_BASIC04D, AC_CYCLE);
        engineSetAnimationSpeed(psEngine, iReceiver, fSpeed);
    }
    const int iOther = iReceiver == FIELD_SLOT_KEEPER ? FIELD_SLOT_BOWLER : FIELD_SLOT_KEEPER;
    if (iOther == FieldingGetActiveFielder())
        return;
    LogPrintf("\n\n---------------------------#####----------------OTHER STAND UP\n");
    engineResetAnimationControl(psEngine, iOther);
    const RwV3d vOtherScene = CloseCatchGroundScene(psEngine, iOther);
    const RwV3d vOther = Metres(vOtherScene);
    engineQueueAnimation(psEngine, iOther, kNoTakeStance, AC_PLAY, FieldingHeadingDegrees(&vOther, &vQ), &vOtherScene);
    engineQueueAnimationAligned(psEngine, iOther, ANIM_BASIC04D, AC_CYCLE);
}

void KeeperBallNudge(void)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL)
        return;
    const float dt = psEngine->FrameTime;
    NudgeToward(&psEngine->Ball.vPos.x, &Keeper().rNudgeX, 0.2f * dt);
    NudgeToward(&psEngine->Ball.vPos.y, &Keeper().rNudgeY, 1.25f * dt);
}

void KeeperSetBallCorrection(float fX, float fHeight)
{
    Keeper().rNudgeX = fX;
    Keeper().rNudgeY = fHeight;
}

// ---------------------------------------------------------------------------------------
// The frame step

void CloseCatchUpdate(S_Game* psGame, S_CloseCatch* psCatch)
{
    // The block handed in is the game record's, where Keeper() and Close() find the state for
    // the services that are called without it.
    (void)psGame;
    (void)psCatch;
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || g_psGame == NULL)
        return;
    const float fDir = g_psGame->iZDir < 0 ? -1.0f : 1.0f;
    Keeper().rClock += psEngine->FrameTime;
    const RwV3d vKeeper = Metres(CloseCatchGroundScene(psEngine, FIELD_SLOT_KEEPER));
    const RwV3d vNormal = Normalised(vKeeper);

    const int iPhase = BallGetPhase();
    if (iPhase == BP_DELIVERED) {
        if (Keeper().iState != KT_CHOOSE && Keeper().iState != KT_TAKING && Keeper().iDeliveredFrames > 3)
            Keeper().iState = KT_CHOOSE;
        ++Keeper().iDeliveredFrames;
    } else if (iPhase == BP_RUNUP) {
        Keeper().rReleaseTime = Keeper().rClock;
        Keeper().iState = KT_IDLE;
    }

    if (iPhase > BP_DELIVERED && iPhase != BP_DEAD) {
        if (Close().bCloseInFollow) {
            if (Close().rCloseInTime < 0.0f)
                Close().rCloseInTime = FieldingGetFieldingTime();
            CloseInFollow(Close().iCloseInCatcher);
        }
        if (Close().bSlipActive)
            SlipStep(psEngine);
    }

    if (iPhase == BP_PASTBAT && !Keeper().bMissed) {
        ++Keeper().iPastBatFrames;
        if (Keeper().iPastBatFrames >= 3 && Keeper().iPastBatFrames <= 34) {
            if (!Keeper().bNudgePlanned) {
                Keeper().bNudgePlanned = 1;
                CloseCatchPredictShort(psEngine, &psEngine->Ball, s_aShortPath);
                RwV3d vCross = Keeper().vHand;
                if (BallPathCrossPlane(&vCross, &vNormal, &Keeper().vHand, s_aShortPath) >= 0.0f)
                    KeeperSetBallCorrection(Keeper().vHand.x - vCross.x, Keeper().vHand.y - vCross.y);
            }
            if (BallGetHolder() < 0)
                KeeperBallNudge();
        }
    }

    switch (Keeper().iState) {
    case KT_IDLE:
        ResetState();
        break;
    case KT_CHOOSE:
        ChooseKeeperTake(psEngine, fDir);
        break;
    case KT_TAKING:
        KeeperTakeTest(psEngine);
        break;
    case KT_FINISHING:
        if (Keeper().rClock >= Keeper().rEndTime)
            Keeper().iState = KT_DONE;
        break;
    case KT_STANDUP_CHOOSE:
        ChooseStandUpTake(psEngine);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Close-in and slip catching

int CloseCatchChanceDownSlot(void)
{
    return Close().iChanceDownSlot;
}

int SlipCatchIsPending(void)
{
    return Close().bSlipPending;
}

int SlipGetCatcher(void)
{
    return Close().iSlipCatcher;
}

int CloseInTakeIsActive(void)
{
    return Close().bCloseInActive;
}

int CloseInGetCatcher(void)
{
    return Close().iCloseInCatcher;
}

void CloseInTakePlay(int iAnim, int iRow, int iSlot)
{
    S_GameEngine* psEngine = CloseEngine();
    if (psEngine == NULL || !CloseSlotOk(iSlot) || iRow < 0 || iRow >= kCloseInTakes)
        return;
    const int iFlags = g_aCloseInTakes[iRow].iMirror | AC_PLAY;
    const char* pszLog = NULL;
    float fSpeed = 1.6f;
    int iTake = iAnim;
    bool bGetUp = false, bFollow = true;
    switch (iAnim) {
    case 268:
        pszLog = "\n\n----------CLOSE IN-----------#####------------------ANIM_CLOSE01A\n";
        fSpeed = RandomFloat(1.4f, 2.15f);
        bFollow = false;
        break;
    case 270:
        pszLog = "\n\n------------CLOSE IN---------------#####------------------ANIM_CLOSE02\n";
        fSpeed = RandomFloat(1.9f, 2.2f);
        bFollow = false;
        break;
    case 271:
        pszLog = "\n\n----------CLOSE IN-----------#####------------------ANIM_CLOSE03\n";
        fSpeed = RandomFloat(1.9f, 2.2f);
        bFollow = false;
        break;
    case 272:
        pszLog = "\n\n--------CLOSE IN-----------------#####------------------ANIM_CLOSE04\n";
        bGetUp = true;
        break;
    case 351:
        pszLog = "\n\n------------CLOSE IN--------------#####------------------ANIM_KEEP01C\n";
        fSpeed = 1.0f;
        bFollow = false;
        break;
    case 359:
        pszLog = "\n\n--------CLOSE IN-----------------#####------------------ANIM_KEEP03\n";
        fSpeed = 1.4f;
        bGetUp = true;
        break;
    case kRandomDive:
        iTake = RandomCloseDive();
        break;
    case 366: pszLog = "\n\n----------CLOSE IN--------------------#####------------------ANIM_KEEP10\n"; break;
    case 367: pszLog = "\n\n----------CLOSE IN--------------------#####------------------ANIM_KEEP11\n"; break;
    case 373: pszLog = "\n\n----------CLOSE IN--------------------#####------------------ANIM_KEEP16\n"; break;
    default: LogNoTake(iAnim); return;
    }
    if (pszLog != NULL)
        LogPrintf("%s", pszLog);
    QueueCloseTake(psEngine, iSlot, iTake, iFlags);
    if (bGetUp)
        engineQueueAnimationAligned(psEngine, iSlot, kDiveGetUp, iFlags);
    if (bFollow)
        engineQueueAnimationAligned(psEngine, iSlot, kTakeFollow, AC_PLAY);
    engineQueueAnimationAligned(psEngine, iSlot, ANIM_BASIC04D, AC_CYCLE);
    engineSetAnimationSpeed(psEngine, iSlot, fSpeed);
}

void SlipTakePlay(int iAnim, int iRow, int iSlot)
{
    S_GameEngine* psEngine = CloseEngine();
    if (psEngine == NULL || !CloseSlotOk(iSlot) || iRow < 0 || iRow >= kSlipTakes)
        return;
    LogPrintf("KEEPER CATCH IS\n");
    const int iMirror = g_aSlipRecieve[iRow].iMirror;
    int iFlags = iMirror | AC_PLAY;
    const char* pszLog = NULL;
    float fSpeed = 1.1f;
    enum { kStand, kDive, kTake, kSlip02 } eFollow = kTake;
    switch (iAnim) {
    case 351:
        pszLog = "\n\n------------SLIP---------------#####------------------ANIM_KEEP01C\n";
        fSpeed = RandomFloat(0.85f, 1.55f);
        eFollow = kStand;
        break;
    case 359:
        pszLog = "\n\n-----------SLIP----------------#####------------------ANIM_KEEP03\n";
        fSpeed = 0.97f;
        eFollow = kDive;
        break;
    case 361:
        pszLog = "\n\n-----------SLIP----------------#####------------------ANIM_KEEP05\n";
        fSpeed = 0.93f;
        eFollow = kDive;
        break;
    case 364: pszLog = "\n\n----------SLIP-----------------#####------------------ANIM_KEEP08\n"; break;
    case 366: pszLog = "\n\n---------------------------#####------------------ANIM_KEEP10\n"; break;
    case 371: pszLog = "\n\n---------SLIP------------------#####------------------ANIM_KEEP14\n"; break;
    case 374:
        pszLog = "\n\n--------SLIP-------------------#####------------------ANIM_KEEP17A\n";
        fSpeed = 1.15f;
        break;
    case 377: pszLog = "\n\n---------------------------#####------------------ANIM_KEEP19\n"; break;
    case 409:
        // This one is drawn for the other hand.
        pszLog = "\n\n------------SLIP---------------#####------------------ANIM_SLIP02\n";
        iFlags = (iMirror != 0 ? 0 : static_cast<int>(AC_MIRROR)) | AC_PLAY;
        fSpeed = RandomFloat(0.85f, 1.55f);
        eFollow = kSlip02;
        break;
    case 410:
        pszLog = "\n\n------------SLIP---------------#####------------------ANIM_SLIP03\n";
        fSpeed = RandomFloat(0.85f, 1.55f);
        eFollow = kStand;
        break;
    default: LogNoTake(iAnim); return;
    }
    LogPrintf("%s", pszLog);
    QueueCloseTake(psEngine, iSlot, iAnim, iFlags);
    switch (eFollow) {
    case kDive:
        engineQueueAnimationAligned(psEngine, iSlot, 458, iFlags);
        engineQueueAnimationAligned(psEngine, iSlot, 329, iFlags);
        engineQueueAnimationAligned(psEngine, iSlot, kTakeFollow, AC_PLAY);
        break;
    case kTake: engineQueueAnimationAligned(psEngine, iSlot, 464, AC_PLAY); break;
    case kSlip02: engineQueueAnimationAligned(psEngine, iSlot, ANIM_BASIC04C, AC_PLAY); break;
    case kStand: break;
    }
    engineQueueAnimationAligned(psEngine, iSlot, ANIM_BASIC04D, AC_CYCLE);
    engineSetAnimationSpeed(psEngine, iSlot, fSpeed);
}

void SlipGetUp(int iSlot)
{
    S_GameEngine* psEngine = CloseEngine();
    if (psEngine == NULL || !CloseSlotOk(iSlot))
        return;
    const int iNow = engineGetPlayerAnimation(psEngine, iSlot, NULL);
    if (iNow < 0)
        return;
    const bool bDived = iNow == 359 || iNow == 361;
    const float fHeading = engineGetPlayerHeading(psEngine, iSlot) + (bDived ? 180.0f : 0.0f);
    const int iFlags = (Close().iSlipHand == 2048 ? static_cast<int>(AC_MIRROR) : 0) | AC_PLAY;
    const RwV3d vAt = CloseCatchGroundScene(psEngine, iSlot);
    engineResetAnimationControl(psEngine, iSlot);
    engineQueueAnimation(psEngine, iSlot, bDived ? kDiveGetUp : 345, iFlags, fHeading, &vAt);
    // Angles after the first are turns from the item before: these stand where he got up.
    engineQueueAnimation(psEngine, iSlot, 428, AC_PLAY, 0.0f, &vAt);
    engineQueueAnimation(psEngine, iSlot, 429, AC_CYCLE, 0.0f, &vAt);
}

void CloseCatchCloseIn(int iSlot)
{
    S_GameEngine* psEngine = CloseEngine();
    if (psEngine == NULL || !CloseSlotOk(iSlot))
        return;
    LogPrintf("\n\n ------ ? CLOSE IN CATCH?\n");
    const bool bCloseEdge = CloseEdge();
    const S_TakeTrial sTrial =
        TryCloseTakes(psEngine, iSlot, g_aCloseInTakes, bCloseEdge ? kCloseInTakes : 6, &Close().bCloseInPredicted);
    Close().rSlipIntercept = sTrial.fCrossTime;
    float fLimit = kCloseInNoEdgeLimit;
    if (bCloseEdge) {
        fLimit = kCloseInEdgeLimit;
        LogPrintf("\n CLOSE IN EDGE TEMP DIST %.2f \n", static_cast<double>(sTrial.fBest));
    } else {
        LogPrintf("\n CLOSE IN NO-EDGE   TEMP DIST %.2f \n", static_cast<double>(sTrial.fBest));
    }
    const float fSpeed = BallSpeed(psEngine->Ball);
    if (sTrial.fBest < fLimit && !Close().bCloseInActive && !Close().bCloseJudged) {
        int iPlay = 0;
        if (fSpeed <= kCloseInSlowBall || bCloseEdge) {
            LogPrintf("CLOSE IN BALL SPEED %.2f   and time to g_rSlipIntercept %.2f\n", static_cast<double>(fSpeed),
                      static_cast<double>(Close().rSlipIntercept));
            if (sTrial.fBest <= kCloseInTakeWithin && bCloseEdge) {
                engineResetAnimationControl(psEngine, iSlot);
                CloseInTakePlay(g_aCloseInTakes[sTrial.iRow].iAnim, sTrial.iRow, iSlot);
                Close().iCloseInHand = g_aCloseInTakes[sTrial.iRow].iMirror;
                Close().bCloseInActive = 1;
                Close().bCloseInFollow = 1;
                Close().iCloseInCatcher = iSlot;
                LogPrintf("\n\n ----------------------CLOSE IN SUCCESS------------------------------------     CLOSE "
                          "IN CATCH STEP ONE\n");
                return;
            }
            if (sTrial.fBest <= kCloseInDiveWithin)
                iPlay = kRandomDive;
        }
        if (iPlay == 0) {
            const int r = RandomInt(1, 9);
            LogPrintf("CLOSE IN FAST BALL %.2f \n", static_cast<double>(fSpeed));
            iPlay = r % 2 == 0 ? 271 : 270;
        }
        engineResetAnimationControl(psEngine, iSlot);
        CloseInTakePlay(iPlay, sTrial.iRow, iSlot);
        return;
    }
    const int r = RandomInt(0, 10);
    LogPrintf("\n--rTempDist %.2f-------- NO CATCH, DO A FAKE, FOR THE CLOSE IN............\n",
              static_cast<double>(sTrial.fBest));
    const S_Batsman* psStriker = BatsmanGetStriker();
    if (psStriker == NULL || psStriker->pShot == NULL)
        return;
    const bool bPlain = !BatsmanShotIsClass4(psStriker->pShot) && !BatsmanShotIsClass8(psStriker->pShot) &&
                        (bCloseEdge || psStriker->bEdge != 0);
    engineResetAnimationControl(psEngine, iSlot);
    CloseInTakePlay(bPlain && r % 3 == 0 ? 271 : bPlain && r % 2 == 0 ? 270 : 268, sTrial.iRow, iSlot);
}

namespace {

bool SlipCanReach(const S_TakeTrial& sTrial)
{
    return sTrial.fBest < kSlipLimit && sTrial.iRow >= 1;
}

// The slip's (or the keeper's) answer to the edge with his best take already tried: he
// takes it when he may and can reach it, else he goes through the motions.
void SlipTakeOrFake(S_GameEngine* psEngine, int iSlot, const S_TakeTrial& sTrial, bool bMayTake)
{
    const bool bEdge = StrikerHas(&S_Batsman::bEdge);
    LogPrintf("HOW FAR IS THE SLIP AWAY %.2f,  is edge: %d is Already Caught: %d\n", static_cast<double>(sTrial.fBest),
              bEdge ? 1 : 0, Close().bCaught);
    if (bMayTake && SlipCanReach(sTrial) && !Close().bSlipPending && bEdge && !Close().bCaught) {
        const S_CatchTake& r = g_aSlipRecieve[sTrial.iRow];
        SlipTakePlay(r.iAnim, sTrial.iRow, iSlot);
        Close().iSlipHand = r.iMirror;
        RwV3d vPoint = {0.0f, 0.0f, 0.0f};
        PredictedBone(psEngine, iSlot, HandBone(r), r.rCatchTime, &vPoint);
        Close().vSlipPoint = vPoint;
        LogPrintf(" iSlip %d  g_iSlipHand %d  iBestIndex %d  g_aSlipRecieve[iBestIndex].rCatchTime %.2f\n", iSlot,
                  Close().iSlipHand, sTrial.iRow, static_cast<double>(r.rCatchTime));
        BallFollowPath(&psEngine->Ball, 0, 0.0f, NULL);
        Close().bSlipPending = 1;
        Close().bSlipActive = 1;
        Close().iSlipCatcher = iSlot;
        LogPrintf("\n\n SLIP CATCH STEP ONE\n");
        return;
    }
    LogPrintf("\n psBatsman1->m_bEdge %d --rTempDist %.2f-------- NO CATCH, DO A FAKE, FOR THE SLIP...............\n",
              bEdge ? 1 : 0, static_cast<double>(sTrial.fBest));
    const int r = RandomInt(0, 100);
    SlipTakePlay(r % 50 == 0 ? 361 : r % 20 == 0 ? 366 : 410, sTrial.iRow, iSlot);
}

S_TakeTrial TrySlipTakes(S_GameEngine* psEngine, int iSlot)
{
    LogPrintf("\n----SLIP is %d\n", iSlot);
    return TryCloseTakes(psEngine, iSlot, g_aSlipRecieve, kSlipTakes, &Close().bSlipPredicted);
}

}  // namespace

void CloseCatchSlip(int iSlot)
{
    S_GameEngine* psEngine = CloseEngine();
    if (psEngine == NULL || !CloseSlotOk(iSlot))
        return;
    SlipTakeOrFake(psEngine, iSlot, TrySlipTakes(psEngine, iSlot), true);
}

void CloseCatchSlips(const int* aiSlots, int iCount)
{
    S_GameEngine* psEngine = CloseEngine();
    if (psEngine == NULL || aiSlots == NULL || iCount <= 0)
        return;
    // Every one of them tries first, and the edge is his who reaches it best: the keeper
    // does not dive across a slip who has it coming at him, nor a slip across the keeper.
    // The gloved keeper keeps one that he reaches about as well as a slip does.
    S_TakeTrial asTrials[FIELD_SLOT_KEEPER + 1];
    const int n = iCount < FIELD_SLOT_KEEPER + 1 ? iCount : FIELD_SLOT_KEEPER + 1;
    int iTaker = -1;
    for (int i = 0; i < n; ++i) {
        if (!CloseSlotOk(aiSlots[i]))
            continue;
        asTrials[i] = TrySlipTakes(psEngine, aiSlots[i]);
        if (!SlipCanReach(asTrials[i]))
            continue;
        const float fToBeat = iTaker < 0 ? 0.0f
                                         : asTrials[iTaker].fBest -
                                               (aiSlots[iTaker] == FIELD_SLOT_KEEPER ? kKeeperCallMargin : 0.0f);
        if (iTaker < 0 || asTrials[i].fBest < fToBeat)
            iTaker = i;
    }
    // Each was tried, so each answers: the taker with his take, the others going through
    // the motions.
    for (int i = 0; i < n; ++i)
        if (CloseSlotOk(aiSlots[i]))
            SlipTakeOrFake(psEngine, aiSlots[i], asTrials[i], i == iTaker);
}

void SlipBallNudge(void)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL)
        return;
    const float m = kSlipNudgeRate * psEngine->FrameTime;
    RwV3d& v = psEngine->Ball.vPos;
    RwV3d& c = Close().vSlipCorrection;
    NudgeToward(&v.x, &c.x, m);
    NudgeToward(&v.y, &c.y, m);
    NudgeToward(&v.z, &c.z, m);
}

void CloseInFollow(int iSlot)
{
    S_GameEngine* psEngine = CloseEngine();
    if (psEngine == NULL || !CloseSlotOk(iSlot))
        return;
    const float fAngle = GonePastAngle(psEngine, iSlot);
    Close().rCloseInTime += psEngine->FrameTime;
    LogPrintf("CLOSE IN WHAT IS THE ANGLE   %.2f   g_bKeepCloseInCatch  %d  g_rCloseInTime %.2f \n",
              static_cast<double>(fAngle), Close().bKeepCloseInCatch, static_cast<double>(Close().rCloseInTime));
    const S_Ball& rBall = psEngine->Ball;
    const float fFlat = sqrtf(rBall.vVel.x * rBall.vVel.x + rBall.vVel.z * rBall.vVel.z);
    if (Close().rCloseInTime > 0.8f && (fFlat < 1.0f || (fAngle > kGonePast && BallGetHolder() < 0))) {
        Close().bCloseInFollow = 0;
        Close().bCloseInActive = 0;
        Close().iCloseInCatcher = -1;
        GiveBackToFielders();
        LogPrintf("BALL HAS EDGE, COULD GO TO A CLOSE IN, BUT IS BALL IS SLOW........????  Tell fielders to go get it\n");
        return;
    }
    if (!(fAngle > kLevelWithCloseHand && !Close().bKeepCloseInCatch && Close().rCloseInTime > 0.15f &&
          BallSpeed(rBall) < kCloseInSlowBall))
        return;
    const bool bNear = FieldingPlayerPosMetres(iSlot).z > 0.0f;
    const S_CatchTake sHand = {Close().iCloseInHand, 0, 0.0f};
    RwV3d vHand = {0.0f, 0.0f, 0.0f};
    PredictedBone(psEngine, iSlot, HandBone(sHand), 0.01f, &vHand);
    const float fDist = PassingDistance(rBall, vHand, psEngine->FrameTime);
    if (fDist >= kCloseInHandReach) {
        if (psEngine->Ball.BounceCounter == 0 && BallTouchedBat())
            Close().iChanceDownSlot = iSlot;
        LogPrintf(bNear ? "\n\n\n\n\n\n-------111-------CLOSE INS ARE:  Set the ball in fielder locate  rGonePastAngle %.2f  "
                          "Dist3XYZ(&vBPos,&vFutureHandPosAbs)   %.2f\n\n\n"
                        : "\n\n\n\n\n\n-----222---------CLOSE INS: Set the ball in fielder locate  rGonePastAngle %.2f    "
                          "Dist3XYZ(&vBPos,&vFutureHandPosAbs)   %.2f\n\n\n",
                  static_cast<double>(fAngle), static_cast<double>(fDist));
        Close().bCloseInFollow = 0;
        Close().bCloseInActive = 0;
        Close().iCloseInCatcher = -1;
        GiveBackToFielders();
    } else {
        BallGiveToPlayer(iSlot, Close().iCloseInHand != 0 ? 0 : 1);
        BallSetFielded();
        if (psEngine->Ball.BounceCounter == 0 && BallTouchedBat()) {
            FieldingSetCloseInTake2();
            BallEventSetCatch(1);
            UmpireSetReplaySideFromStriker();
            GameAudioEvent(kAudioCloseCatch);
            LogPrintf("BALL HAS NOT000 -----------------------------------CLOSE IN!~!!!- BOUNCED\n");
        } else {
            LogPrintf("BALL HAS BOUNCED\n");
        }
        FieldingSetCloseCatchPlay();
        BallSetPhase(BP_KEEPERHELD);
        FieldingSetCloseInTake();
        FieldingSetCloseTake();
        UmpireMarkWicketTime();
        Close().bSlipActive = 0;
        LogPrintf(bNear ? "\n\n\n\n111-------theGameEngine()->Ball.theBall.BounceCounter %d --------------SUCCESS!!!!!! "
                          "FOR THE -CLOSE INS............\n\n\n"
                        : "\n\n\n\n222-------theGameEngine()->Ball.theBall.BounceCounter   %d--------------------------"
                          "SUCCESS!!!!!! FOR THE -CLOSE INS............\n\n\n",
                  psEngine->Ball.BounceCounter);
    }
    Close().bKeepCloseInCatch = 1;
    Close().bCloseJudged = 1;
    SwitchToFieldingCamera(bNear);
}

void SlipFollow(int iSlot)
{
    S_GameEngine* psEngine = CloseEngine();
    if (psEngine == NULL || !CloseSlotOk(iSlot))
        return;
    const float fAngle = GonePastAngle(psEngine, iSlot);
    Close().rSlipTime += psEngine->FrameTime;
    const S_Ball& rBall = psEngine->Ball;
    if (Close().rSlipTime > 1.5f && fAngle > kGonePast && BallGetHolder() < 0) {
        Close().bSlipActive = 0;
        Close().bSlipPending = 0;
        Close().iSlipCatcher = -1;
        LogPrintf("BALL HAS EDGE, COULD GO THROW A SLIP, BUT IS BALL IS SLOW........????  Tell fielders to go get it\n");
        GiveBackToFielders();
        return;
    }
    if (!(fAngle > kLevelWithCloseHand && !Close().bSlipJudged && Close().rSlipTime > 0.15f))
        return;
    const bool bNear = FieldingPlayerPosMetres(iSlot).z > 0.0f;
    const S_CatchTake sHand = {Close().iSlipHand, 0, 0.0f};
    RwV3d vHand = {0.0f, 0.0f, 0.0f};
    PredictedBone(psEngine, iSlot, HandBone(sHand), 0.01f, &vHand);
    if (PassingDistance(rBall, vHand, psEngine->FrameTime) >= kSlipHandReach) {
        if (rBall.BounceCounter == 0 && BallTouchedBat())
            Close().iChanceDownSlot = iSlot;
        LogPrintf(bNear ? "\n\n\n\n\n\n-------111-------SLIPS ARE:  Set the ball in fielder locate  rGonePastAngle %.2f\n\n\n"
                        : "\n\n\n\n\n\n-----222---------SLIPS ARE: Set the ball in fielder locate  rGonePastAngle %.2f\n\n\n",
                  static_cast<double>(fAngle));
        Close().bSlipActive = 0;
        Close().bSlipPending = 0;
        Close().iSlipCatcher = -1;
        GiveBackToFielders();
    } else {
        BallGiveToPlayer(iSlot, Close().iSlipHand != 0 ? 0 : 1);
        BallSetFielded();
        if (psEngine->Ball.BounceCounter == 0 && BallTouchedBat()) {
            FieldingSetSlipTake();
            if (iSlot == FIELD_SLOT_KEEPER)
                BallEventSetSlipCatch(1);
            else
                BallEventSetCatch(1);
            UmpireSetReplaySideFromStriker();
            GameAudioEvent(kAudioCloseCatch);
            LogPrintf("BALL HAS NOT000 ---- BOUNCED\n");
        } else {
            SlipGetUp(iSlot);
            LogPrintf("BALL HAS BOUNCED\n");
        }
        FieldingSetCloseCatchPlay();
        BallSetPhase(BP_KEEPERHELD);
        FieldingSetCloseTake();
        UmpireMarkWicketTime();
        Close().bSlipActive = 0;
        LogPrintf(bNear ? "\n\n\n\n111-------theGameEngine()->Ball.theBall.BounceCounter %d --------------SUCCESS!!!!!! "
                          "FOR THE SLIP...............\n\n\n"
                        : "\n\n\n\n222-------theGameEngine()->Ball.theBall.BounceCounter   %d--------------------------"
                          "SUCCESS!!!!!! FOR THE SLIP...............\n\n\n",
                  psEngine->Ball.BounceCounter);
    }
    Close().bCaught = 1;
    Close().bSlipJudged = 1;
    SwitchToFieldingCamera(bNear);
}
