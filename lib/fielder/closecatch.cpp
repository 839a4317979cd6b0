// The keeper's takes: the take tables, playing a take on the keeper or on the receiver at
// the stumps, the correction that draws a delivery into the keeper's hands, and the short
// and long paths of the ball the takes are chosen against.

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
constexpr int kNoTakeStance = ANIM_KEEP01C;
constexpr int kDiveGetUp = 348;
constexpr int kTakeFollow = 400;

// The take state, the correction still to be made to the ball and the receiver's held time.
struct S_CloseCatchState {
    int iState;
    float rNudgeX, rNudgeY;
    float rHeldTime;
};
S_CloseCatchState s_sCatch = {KT_IDLE, 0.0f, 0.0f, 999.0f};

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
