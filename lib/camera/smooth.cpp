// Camera smoothing: the cameras look at weighted moving averages of the players and the
// ball, so that animation jitter and sudden root moves do not shake the picture. One history
// per player slot and one for the ball; the director feeds each one sample a frame.
#include <cmath>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/camera/camera_local.h"
#include "lib/system/game/game.h"

namespace {

// Above this camera height players are sampled at a fixed height, so that a high camera
// does not bob with their strides.
constexpr float kHighCameraHeight = 1.11f;
constexpr float kHighCameraPlayerHeight = 0.111f;
constexpr float kLowestPlayerHeight = 0.02f;
// A player who moves further than this in a frame (in x or z) was placed, not walked: the
// history starts again where he now is.
constexpr float kPlayerJump = 0.222f;
// Ball heights (engine units) between which the reported height moves from the smoothed one
// to the true one.
constexpr float kBallBlendLow = 0.5f;
constexpr float kBallBlendSpan = 1.0f;

S_CameraSmoothHistory s_asPlayerHistories[kEnginePlayerSlots];
S_CameraSmoothHistory s_sBallHistory;
// Fed a sample since its mean was last worked out: the director feeds every player each
// frame, and the cameras ask for one or two of them.
bool s_abPlayerMeanDue[kEnginePlayerSlots];

bool ValidSlot(int iSlot) { return iSlot >= 0 && iSlot < kEnginePlayerSlots; }

int ClampCount(int iCount)
{
    if (iCount < 2)
        return 2;
    return iCount > kCameraSmoothMaxSamples ? kCameraSmoothMaxSamples : iCount;
}

// The weights of a history of n samples and their sums, the ball's or a player's, as last
// worked out (they depend on n and the kind alone): a restart copies them.
struct S_Weights {
    int iCount;   // 0: none yet
    RwV3d vSum;
    RwV3d aWeights[kCameraSmoothMaxSamples];
};
S_Weights s_asWeights[2];

// q = (n / 2)^2 keeps the oldest samples from counting for nothing.
void InitHistory(RwV3d* pvOut, S_CameraSmoothHistory* psHistory, int iCount, const RwV3d* pvValue, bool bBall)
{
    const int n = ClampCount(iCount);
    psHistory->iCount = static_cast<int16_t>(n);
    S_Weights& sKept = s_asWeights[bBall ? 1 : 0];
    if (sKept.iCount != n) {
        const float q = (static_cast<float>(n) * 0.5f) * (static_cast<float>(n) * 0.5f);
        sKept.vSum = {0.0f, 0.0f, 0.0f};
        for (int i = 0; i < n; ++i) {
            const float f = static_cast<float>(i);
            RwV3d& w = sKept.aWeights[i];
            if (bBall) {
                w.x = w.y = w.z = f * f * f + q;
            } else {
                w.x = w.z = f * f + q;
                w.y = f + q;
            }
            sKept.vSum.x += w.x;
            sKept.vSum.y += w.y;
            sKept.vSum.z += w.z;
        }
        sKept.iCount = n;
    }
    psHistory->vWeightSum = sKept.vSum;
    memcpy(psHistory->aWeights, sKept.aWeights, sizeof(RwV3d) * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        psHistory->aSamples[i] = *pvValue;
    psHistory->vCurrent = *pvValue;
    if (pvOut != NULL)
        *pvOut = *pvValue;
}

void ShiftIn(S_CameraSmoothHistory* psHistory, const RwV3d& vValue)
{
    const int n = psHistory->iCount;
    memmove(&psHistory->aSamples[0], &psHistory->aSamples[1], sizeof(RwV3d) * static_cast<size_t>(n - 1));
    psHistory->aSamples[n - 1] = vValue;
}

RwV3d WeightedMean(const S_CameraSmoothHistory* psHistory)
{
    RwV3d vSum = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < psHistory->iCount; ++i) {
        vSum.x += psHistory->aWeights[i].x * psHistory->aSamples[i].x;
        vSum.y += psHistory->aWeights[i].y * psHistory->aSamples[i].y;
        vSum.z += psHistory->aWeights[i].z * psHistory->aSamples[i].z;
    }
    const RwV3d& w = psHistory->vWeightSum;
    return {vSum.x / w.x, vSum.y / w.y, vSum.z / w.z};
}

RwV3d PlainMean(const S_CameraSmoothHistory* psHistory)
{
    RwV3d vSum = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < psHistory->iCount; ++i) {
        vSum.x += psHistory->aSamples[i].x;
        vSum.y += psHistory->aSamples[i].y;
        vSum.z += psHistory->aSamples[i].z;
    }
    const float fN = static_cast<float>(psHistory->iCount);
    return {vSum.x / fN, vSum.y / fN, vSum.z / fN};
}

// The fielding and head cameras watch the ball from close by or turn with it: they take the
// plain mean, which trails a moving ball further and so turns the camera more calmly.
bool BallPlainMeanCamera()
{
    char szName[kCameraEntryNameBytes];
    CameraGetCurrentName(szName);
    return CameraNameIs(szName, "FieldingCamera") || CameraNameIs(szName, "FieldingCameraReverse") ||
           CameraNameIs(szName, "BatsmanHead") || CameraNameIs(szName, "FielderHead") ||
           (CameraNameIs(szName, "Default") && ReplayIsPlaying());
}

// A history that has never been started holds fewer than two samples.
bool NeedsRestart(const S_CameraSmoothHistory* psHistory)
{
    return g_bCameraFirstShot || psHistory->iCount < 2;
}

}  // namespace

void CameraSmoothBallInit(RwV3d* pvOut, S_CameraSmoothHistory* psHistory, int iCount, const RwV3d* pvValue)
{
    if (psHistory != NULL && pvValue != NULL)
        InitHistory(pvOut, psHistory, iCount, pvValue, true);
}

void CameraSmoothPlayerInit(RwV3d* pvOut, S_CameraSmoothHistory* psHistory, int iCount, const RwV3d* pvValue)
{
    if (psHistory != NULL && pvValue != NULL)
        InitHistory(pvOut, psHistory, iCount, pvValue, false);
}

void CameraSmoothBallAdd(RwV3d* pvOut, S_CameraSmoothHistory* psHistory, const RwV3d* pvValue)
{
    if (psHistory == NULL || pvValue == NULL)
        return;
    if (psHistory->iCount < 2) {
        CameraSmoothBallInit(pvOut, psHistory, psHistory->iCount, pvValue);
        return;
    }
    ShiftIn(psHistory, *pvValue);
    psHistory->vCurrent = BallPlainMeanCamera() ? PlainMean(psHistory) : WeightedMean(psHistory);
    if (pvOut != NULL)
        *pvOut = psHistory->vCurrent;
}

namespace {

// A player's sample taken in; true when the mean is to be worked out again (false when the
// history started afresh at the sample, which is then its value).
bool PlayerTakeSample(RwV3d* pvOut, S_CameraSmoothHistory* psHistory, const RwV3d* pvValue)
{
    const int n = psHistory->iCount;
    if (n < 2) {
        CameraSmoothPlayerInit(pvOut, psHistory, n, pvValue);
        return false;
    }
    const RwV3d& vNewest = psHistory->aSamples[n - 1];
    if (std::fabs(pvValue->x - vNewest.x) > kPlayerJump || std::fabs(pvValue->z - vNewest.z) > kPlayerJump) {
        for (int i = 0; i < n; ++i)
            psHistory->aSamples[i] = *pvValue;
    } else {
        ShiftIn(psHistory, *pvValue);
    }
    return true;
}

}  // namespace

void CameraSmoothPlayerAdd(RwV3d* pvOut, S_CameraSmoothHistory* psHistory, const RwV3d* pvValue)
{
    if (psHistory == NULL || pvValue == NULL)
        return;
    if (!PlayerTakeSample(pvOut, psHistory, pvValue))
        return;
    psHistory->vCurrent = WeightedMean(psHistory);
    if (pvOut != NULL)
        *pvOut = psHistory->vCurrent;
}

namespace {

// Whether the main camera stands high enough for players to be sampled at a fixed height.
bool HighCamera(S_GameEngine* psEngine)
{
    RwV3d vCamera;
    return CameraMainPosition(psEngine, &vCamera) && vCamera.y > kHighCameraHeight;
}

// CameraSmoothPlayerSample for a valid slot, the camera's height already judged (the origin
// without an engine).
void PlayerSample(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot, bool bHighCamera)
{
    if (psEngine == NULL) {
        *pvOut = {0.0f, 0.0f, 0.0f};
        return;
    }
    *pvOut = *engineGetPlayerPosition(psEngine, iSlot);
    if (bHighCamera)
        pvOut->y = kHighCameraPlayerHeight;
    else if (pvOut->y < kLowestPlayerHeight)
        pvOut->y = kLowestPlayerHeight;
}

void ResetPlayer(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot, bool bHighCamera)
{
    RwV3d vSample;
    PlayerSample(&vSample, psEngine, iSlot, bHighCamera);
    CameraSmoothPlayerInit(pvOut, &s_asPlayerHistories[iSlot], kCameraSmoothPlayerSamples, &vSample);
    s_abPlayerMeanDue[iSlot] = false;
}

void UpdatePlayer(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot, bool bHighCamera)
{
    if (NeedsRestart(&s_asPlayerHistories[iSlot]))
        ResetPlayer(NULL, psEngine, iSlot, bHighCamera);
    RwV3d vSample;
    PlayerSample(&vSample, psEngine, iSlot, bHighCamera);
    if (pvOut != NULL) {
        CameraSmoothPlayerAdd(pvOut, &s_asPlayerHistories[iSlot], &vSample);
        s_abPlayerMeanDue[iSlot] = false;
    } else {
        s_abPlayerMeanDue[iSlot] = PlayerTakeSample(NULL, &s_asPlayerHistories[iSlot], &vSample);
    }
}

}  // namespace

void CameraSmoothPlayerSample(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot)
{
    if (pvOut == NULL)
        return;
    if (!ValidSlot(iSlot)) {
        *pvOut = {0.0f, 0.0f, 0.0f};
        return;
    }
    PlayerSample(pvOut, psEngine, iSlot, psEngine != NULL && HighCamera(psEngine));
}

void CameraSmoothResetBall(RwV3d* pvOut, S_GameEngine* psEngine)
{
    const RwV3d vBall = CameraGetBallPosition(psEngine);
    CameraSmoothBallInit(pvOut, &s_sBallHistory, kCameraSmoothBallSamples, &vBall);
}

void CameraSmoothResetPlayer(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot)
{
    if (!ValidSlot(iSlot)) {
        if (pvOut != NULL)
            *pvOut = {0.0f, 0.0f, 0.0f};
        return;
    }
    ResetPlayer(pvOut, psEngine, iSlot, psEngine != NULL && HighCamera(psEngine));
}

void CameraSmoothUpdateBall(RwV3d* pvOut, S_GameEngine* psEngine)
{
    if (NeedsRestart(&s_sBallHistory))
        CameraSmoothResetBall(NULL, psEngine);
    const RwV3d vBall = CameraGetBallPosition(psEngine);
    CameraSmoothBallAdd(pvOut, &s_sBallHistory, &vBall);
}

void CameraSmoothUpdatePlayer(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot)
{
    if (!ValidSlot(iSlot)) {
        if (pvOut != NULL)
            *pvOut = {0.0f, 0.0f, 0.0f};
        return;
    }
    UpdatePlayer(pvOut, psEngine, iSlot, psEngine != NULL && HighCamera(psEngine));
}

void CameraSmoothUpdatePlayers(S_GameEngine* psEngine)
{
    // The camera stands still while the players take their samples.
    const bool bHighCamera = psEngine != NULL && HighCamera(psEngine);
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot)
        UpdatePlayer(NULL, psEngine, iSlot, bHighCamera);
}

void CameraSmoothGetPlayerPosition(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot)
{
    if (pvOut == NULL)
        return;
    if (!ValidSlot(iSlot)) {
        *pvOut = {0.0f, 0.0f, 0.0f};
        return;
    }
    S_CameraSmoothHistory& sHistory = s_asPlayerHistories[iSlot];
    if (NeedsRestart(&sHistory))
        CameraSmoothResetPlayer(NULL, psEngine, iSlot);
    if (s_abPlayerMeanDue[iSlot]) {
        sHistory.vCurrent = WeightedMean(&sHistory);
        s_abPlayerMeanDue[iSlot] = false;
    }
    *pvOut = sHistory.vCurrent;
}

void CameraSmoothGetBallPosition(RwV3d* pvOut, S_GameEngine* psEngine)
{
    if (pvOut == NULL)
        return;
    if (NeedsRestart(&s_sBallHistory))
        CameraSmoothResetBall(NULL, psEngine);
    const RwV3d vBall = CameraGetBallPosition(psEngine);
    float a = 0.0f;
    if (vBall.y > kBallBlendLow)
        a = vBall.y - kBallBlendLow < kBallBlendSpan ? vBall.y - kBallBlendLow : kBallBlendSpan;
    *pvOut = {vBall.x, (1.0f - a) * s_sBallHistory.vCurrent.y + a * vBall.y, vBall.z};
}
