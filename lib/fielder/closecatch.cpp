// The keeper's take of a delivery that passes the bat, the standing-up take of a throw at
// the stumps, and the per-frame close-catch step that runs them. A take is chosen by trying
// each take animation of a table on the player, asking where his catching hand will be at
// the take's catch time and keeping the one whose hand comes nearest the ball's path.

#include <cmath>
#include <cstring>

#include "lib/ball/ball.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/maths/maths.h"
#include "lib/system/pad/pad.h"

const S_CatchTake g_aKeeperTakes[kKeeperTakes] = {
    {0, 376, 0.4566f},     {0, 371, 0.6066f},     {0, 372, 0.6053f},    {0, 369, 0.65f},      {0, 373, 0.61f},
    {0, 366, 0.64333f},    {0, 364, 0.6877f},     {0, 365, 0.5666f},    {0, 368, 1.0666f},    {0, 378, 0.66333f},
    {0, 359, 0.487f},      {0, 361, 0.506f},      {0, 360, 1.0f},       {0, 363, 0.5f},
    {2048, 376, 0.456f},   {2048, 371, 0.60666f}, {2048, 372, 0.6053f}, {2048, 369, 0.65f},   {2048, 373, 0.61f},
    {2048, 366, 0.6433f},  {2048, 364, 0.6877f},  {2048, 365, 0.5666f}, {2048, 368, 1.0666f}, {2048, 378, 0.66333f},
    {2048, 375, 0.58f},    {2048, 359, 0.487f},   {2048, 361, 0.506f},  {2048, 360, 1.0f},    {2048, 363, 0.5f},
};

const S_CatchTake g_aKeeperStandUpTakes[kKeeperStandUpTakes] = {
    {0, 364, 0.6677f},    {0, 365, 0.5666f},    {0, 366, 0.6333f},    {0, 367, 0.7666f},    {0, 371, 0.7666f},
    {0, 372, 0.6553f},    {0, 374, 0.73f},      {0, 369, 0.68f},      {0, 373, 0.65f},
    {2048, 364, 0.6677f}, {2048, 365, 0.5666f}, {2048, 366, 0.6333f}, {2048, 367, 0.7666f}, {2048, 371, 0.7666f},
    {2048, 372, 0.6553f}, {2048, 374, 0.73f},   {2048, 369, 0.68f},   {2048, 373, 0.65f},
};

namespace {

constexpr int kLongSamples = 100;
constexpr int kShortSamples = 50;
constexpr float kSampleStep = 0.05f;
constexpr float kNoTakeDistance = 1.85f;
constexpr float kGoodEnough = 0.25f;
constexpr float kDecideAfterRelease = 0.4f;
constexpr float kLevelWithHand = 1.46f;
constexpr int kAudioKeeperTake = 120;
constexpr int kNoTakeStance = ANIM_KEEP01C;
constexpr int kDiveGetUp = 348;
constexpr int kTakeFollow = 400;
constexpr int kShortestTake = 376;
constexpr float kDiveScale = 0.6060606f;

struct S_CloseCatchState {
    float rClock;
    int iState;
    float rReleaseTime;
    int iDeliveredFrames;
    int iPastBatFrames;
    float rBest;
    int iRow;
    int iHandBone;
    RwV3d vHand;
    float rEndTime;
    int bMissed;
    int bDecided;
    float rNudgeX, rNudgeY;
    float rHeldTime;
    int bLongPredicted;
    int bNudgePlanned;
};
S_CloseCatchState s_sCatch = {0.0f, KT_IDLE, 0.0f, 0, 0, 0.0f, 0, 0, {}, 0.0f, 0, 0, 0.0f, 0.0f, 999.0f, 0, 0};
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

RwV3d GroundScene(S_GameEngine* psEngine, int iSlot)
{
    const RwV3d* pv = engineGetPlayerPosition(psEngine, iSlot);
    return pv != NULL ? RwV3d{pv->x, 0.0f, pv->z} : RwV3d{0.0f, 0.0f, 0.0f};
}

RwV3d Normalised(const RwV3d& v)
{
    const float f = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    return f > 0.0f ? RwV3d{v.x / f, v.y / f, v.z / f} : RwV3d{0.0f, 0.0f, 0.0f};
}

// Everything back to rest but the delivered-frame count: the waiting state resets every
// frame, and that count is what moves the keeper on to choosing his take.
void ResetState(void)
{
    const int iDelivered = s_sCatch.iDeliveredFrames;
    s_sCatch = S_CloseCatchState{};
    s_sCatch.iDeliveredFrames = iDelivered;
    s_sCatch.iState = KT_IDLE;
    s_sCatch.rHeldTime = 999.0f;
}

// ---------------------------------------------------------------------------------------
// The keeper

void ChooseKeeperTake(S_GameEngine* psEngine, float fDir)
{
    s_sCatch.iDeliveredFrames = 0;
    if (!s_sCatch.bLongPredicted) {
        s_sCatch.bLongPredicted = 1;
        CloseCatchPredictLong(psEngine, &psEngine->Ball, s_aLongPath);
    }
    if (!(s_sCatch.rClock > s_sCatch.rReleaseTime + kDecideAfterRelease))
        return;
    const RwV3d vKeeperScene = GroundScene(psEngine, FIELD_SLOT_KEEPER);
    const RwV3d vNormal = Normalised(Metres(vKeeperScene));
    float fBest = 1e9f;
    int iRow = 0;
    for (int i = 0; i < kKeeperTakes; ++i) {
        const S_CatchTake& r = g_aKeeperTakes[i];
        engineResetAnimationControl(psEngine, FIELD_SLOT_KEEPER);
        engineQueueAnimation(psEngine, FIELD_SLOT_KEEPER, r.iAnim, r.iMirror | AC_PLAY, fDir * -90.0f, &vKeeperScene);
        RwV3d vHand, vCross;
        if (!PredictedBone(psEngine, FIELD_SLOT_KEEPER, HandBone(r), r.rCatchTime, &vHand) ||
            BallPathCrossPlane(&vCross, &vNormal, &vHand, s_aLongPath) < 0.0f)
            continue;
        vCross.x += BallGetKeeperLateralOffset();
        const float dx = 2.0f * (vHand.x - vCross.x), dy = vHand.y - vCross.y;
        const float fDist = sqrtf(dx * dx + dy * dy);
        if (fDist < fBest) {
            fBest = fDist;
            iRow = i;
            s_sCatch.vHand = vHand;
            LogPrintf("------------------ %.2f rTemDist -----------\n", static_cast<double>(fDist));
            if (fDist < kGoodEnough)
                break;
        }
    }
    engineResetAnimationControl(psEngine, FIELD_SLOT_KEEPER);
    LogPrintf("----------------------------------------------------------------- %.2f rTemDist "
              "-----------------------------------------------------\n",
              static_cast<double>(fBest));
    const S_CatchTake& r = g_aKeeperTakes[iRow];
    s_sCatch.rBest = fBest;
    s_sCatch.iRow = iRow;
    s_sCatch.iHandBone = HandBone(r);
    const bool bDive = r.iAnim >= 359 && r.iAnim <= 363;
    if (fBest > kNoTakeDistance) {
        s_sCatch.bMissed = 1;
        KeeperTakePlay(kNoTakeStance, iRow);
    } else {
        if (bDive)
            LogPrintf("DIVE\n");
        KeeperTakePlay(r.iAnim, iRow);
    }
    const float fLength = engineGetAnimationDuration(psEngine, r.iAnim);
    s_sCatch.rEndTime = s_sCatch.rClock + fLength;
    if (bDive)
        s_sCatch.rEndTime = s_sCatch.rClock + (fLength + engineGetAnimationDuration(psEngine, kDiveGetUp)) * kDiveScale;
    s_sCatch.iState = KT_TAKING;
}

void KeeperTakeTest(S_GameEngine* psEngine)
{
    RwV3d vHand;
    if (!s_sCatch.bDecided && PredictedBone(psEngine, FIELD_SLOT_KEEPER, s_sCatch.iHandBone, 0.01f, &vHand)) {
        const RwV3d& b = psEngine->Ball.vPos;
        const RwV3d vToHand = {vHand.x - b.x, vHand.y - b.y, vHand.z - b.z};
        if (MathVec3AngleBetween(&vToHand, &psEngine->Ball.vVel) > kLevelWithHand) {
            s_sCatch.bDecided = 1;
            const CRICKETMATCH* pMatch = MatchGetRecord();
            const float dx = b.x - vHand.x, dz = b.z - vHand.z;
            const bool bMiss = s_sCatch.rBest > kNoTakeDistance || (pMatch != NULL && pMatch->m_ucDismissal != 0) ||
                               MathVec3DistanceXY(&b, &vHand) >= 0.45f || BallIsStruckOrLive() ||
                               sqrtf(dx * dx + dz * dz) >= 3.0f;
            if (bMiss) {
                if (BallGetPhase() == BP_PASTBAT)
                    BallSetPhase(BP_FIELDING);
                s_sCatch.iState = KT_FINISHING;
                return;
            }
            FieldingSetCloseCatchPlay();
            S_Pad* pPad = g_psGame != NULL ? g_psGame->apControllerPads[CONTROLLER_FIELDER] : NULL;
            if (BallGetHolder() < 0 && pPad != NULL)
                RumbleEvent(pPad, 3);
            BallGiveToPlayer(FIELD_SLOT_KEEPER, 1);
            BallSetFielded();
            BallSetPhase(BP_KEEPERHELD);
            GameAudioEvent(kAudioKeeperTake);
            FieldingStandUpFielders();
        }
    }
    if (s_sCatch.rClock >= s_sCatch.rEndTime - engineGetAnimationDuration(psEngine, kShortestTake) + 1.1f)
        s_sCatch.iState = KT_FINISHING;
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
    if (!s_sCatch.bLongPredicted) {
        s_sCatch.bLongPredicted = 1;
        CloseCatchPredictLong(psEngine, &psEngine->Ball, s_aLongPath);
    }
    float fBest = 1e9f;
    int iRow = 0;
    for (int i = 0; i < kKeeperStandUpTakes; ++i) {
        const S_CatchTake& r = g_aKeeperStandUpTakes[i];
        const RwV3d vAtScene = GroundScene(psEngine, iReceiver);
        const RwV3d vAt = Metres(vAtScene);
        const RwV3d vNormal = Normalised(vAt);
        engineResetAnimationControl(psEngine, iReceiver);
        engineQueueAnimation(psEngine, iReceiver, r.iAnim, r.iMirror | AC_PLAY, FieldingHeadingDegrees(&vAt, &vQ),
                             &vAtScene);
        RwV3d vHand, vCross;
        if (!PredictedBone(psEngine, iReceiver, HandBone(r), r.rCatchTime, &vHand) ||
            BallPathCrossPlane(&vCross, &vNormal, &vHand, s_aLongPath) < 0.0f)
            continue;
        const float dx = vHand.x - vCross.x, dy = 1.75f * (vHand.y - vCross.y);
        const float fDist = sqrtf(dx * dx + dy * dy);
        if (fDist < fBest) {
            fBest = fDist;
            iRow = i;
        }
    }
    engineResetAnimationControl(psEngine, iReceiver);
    const S_CatchTake& r = g_aKeeperStandUpTakes[iRow];
    KeeperStandUpTakePlay(r.iAnim, iRow);
    s_sCatch.rHeldTime = FieldingGetFieldingTime() + r.rCatchTime;
    if (r.iMirror != 0)
        FieldingSetCloseCatchMirror(1);
    s_sCatch.iState = KT_STANDUP_TAKING;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Services

void KeeperTakeSetState(int iState)
{
    s_sCatch.iState = iState;
}

int KeeperTakeGetState(void)
{
    return s_sCatch.iState;
}

float KeeperGetHeldTime(void)
{
    return s_sCatch.rHeldTime;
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
    memset(psCatch, 0, sizeof(*psCatch));
    psCatch->aiWords[5] = -1;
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
    const RwV3d vAt = GroundScene(psEngine, FIELD_SLOT_KEEPER);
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
        const RwV3d vAtScene = GroundScene(psEngine, iReceiver);
        const RwV3d vAt = Metres(vAtScene);
        engineQueueAnimation(psEngine, iReceiver, iAnim, iMirror | AC_PLAY, FieldingHeadingDegrees(&vAt, &vQ), &vAtScene);
        engineQueueAnimationAligned(psEngine, iReceiver, kTakeFollow, AC_PLAY);
        engineQueueAnimationAligned(psEngine, iReceiver, ANIM_BASIC04D, AC_CYCLE);
        engineSetAnimationSpeed(psEngine, iReceiver, fSpeed);
    }
    const int iOther = iReceiver == FIELD_SLOT_KEEPER ? FIELD_SLOT_BOWLER : FIELD_SLOT_KEEPER;
    if (iOther == FieldingGetActiveFielder())
        return;
    LogPrintf("\n\n---------------------------#####----------------OTHER STAND UP\n");
    engineResetAnimationControl(psEngine, iOther);
    const RwV3d vOtherScene = GroundScene(psEngine, iOther);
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
    auto Nudge = [](float* pfValue, float* pfLeft, float m) {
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
    };
    Nudge(&psEngine->Ball.vPos.x, &s_sCatch.rNudgeX, 0.2f * dt);
    Nudge(&psEngine->Ball.vPos.y, &s_sCatch.rNudgeY, 1.25f * dt);
}

void KeeperSetBallCorrection(float fX, float fHeight)
{
    s_sCatch.rNudgeX = fX;
    s_sCatch.rNudgeY = fHeight;
}

// ---------------------------------------------------------------------------------------
// The frame step

void CloseCatchUpdate(S_Game* psGame, S_CloseCatch* psCatch)
{
    (void)psGame;
    (void)psCatch;
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || g_psGame == NULL)
        return;
    const float fDir = g_psGame->iZDir < 0 ? -1.0f : 1.0f;
    s_sCatch.rClock += psEngine->FrameTime;
    const RwV3d vKeeper = Metres(GroundScene(psEngine, FIELD_SLOT_KEEPER));
    const RwV3d vNormal = Normalised(vKeeper);

    const int iPhase = BallGetPhase();
    if (iPhase == BP_DELIVERED) {
        if (s_sCatch.iState != KT_CHOOSE && s_sCatch.iState != KT_TAKING && s_sCatch.iDeliveredFrames > 3)
            s_sCatch.iState = KT_CHOOSE;
        ++s_sCatch.iDeliveredFrames;
    } else if (iPhase == BP_RUNUP) {
        s_sCatch.rReleaseTime = s_sCatch.rClock;
        s_sCatch.iState = KT_IDLE;
    }

    if (iPhase > BP_DELIVERED && iPhase != BP_DEAD) {
        if (CloseInTakeIsActive()) {
            CloseInFollow();
        } else if (SlipCatchIsPending()) {
            SlipBallNudge();
            SlipFollow();
        }
    }

    if (iPhase == BP_PASTBAT && !s_sCatch.bMissed) {
        ++s_sCatch.iPastBatFrames;
        if (s_sCatch.iPastBatFrames >= 3 && s_sCatch.iPastBatFrames <= 34) {
            if (!s_sCatch.bNudgePlanned) {
                s_sCatch.bNudgePlanned = 1;
                CloseCatchPredictShort(psEngine, &psEngine->Ball, s_aShortPath);
                RwV3d vCross = s_sCatch.vHand;
                if (BallPathCrossPlane(&vCross, &vNormal, &s_sCatch.vHand, s_aShortPath) >= 0.0f)
                    KeeperSetBallCorrection(s_sCatch.vHand.x - vCross.x, s_sCatch.vHand.y - vCross.y);
            }
            if (BallGetHolder() < 0)
                KeeperBallNudge();
        }
    }

    switch (s_sCatch.iState) {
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
        if (s_sCatch.rClock >= s_sCatch.rEndTime)
            s_sCatch.iState = KT_DONE;
        break;
    case KT_STANDUP_CHOOSE:
        ChooseStandUpTake(psEngine);
        break;
    default:
        break;
    }
}
