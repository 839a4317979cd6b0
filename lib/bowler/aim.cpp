// The aim marker: where the bowler means to pitch the ball. A human places it with the
// stick while he may aim; a computer bowler's marker glides along a short spline to the
// point he chose. Once the aim is committed the true pitching point drifts away from the
// marker by up to the bowler's accuracy radius, less for a delivery he is good at.
#include <cmath>
#include <cstring>

#include "engine/plugin/spline/spline.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/bowler/bowler_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kAimEngineUnitsPerMetre = 0.111f;

// The random first aim point: either side of the stumps, anywhere up the pitch.
constexpr float kAimInnerX = 0.3f;
constexpr float kAimOuterX = 1.13f;
constexpr float kAimMaxZ = 9.0f;
// The human's marker: metres per second per unit of marker speed at a full stick, and how
// quickly it picks up and loses that speed (per second).
constexpr float kMarkerSpeedScale = 0.15f;
constexpr float kMarkerDamping = 10.0f;
// How far a human may still bend the stick offset each second while the aim drifts.
constexpr float kStickNudgePerS = 25.0f / 28.0f;
// A bouncer aims at most this far up the pitch from the middle.
constexpr float kBouncerMaxZ = 3.5f;
// Blinking: frames counted at 30 a second in the last part of the aiming window.
constexpr float kBlinkFramesPerS = 30.0f;
constexpr float kBlinkSlowFrom = 0.72f;
constexpr float kBlinkFastFrom = 0.12f;
// The computer's marker path bows out sideways by this much between its ends.
constexpr float kCpuPathBowM = 0.25f;
// Used when no difficulty file has given the accuracy bounds.
constexpr float kDefaultAccuracyLowM = 0.1f;
constexpr float kDefaultAccuracyHighM = 0.65f;

// The human marker's current velocity (metres per second, x and z) and the computer
// marker's first point.
float s_afMarkerVel[2];
RwV3d s_vCpuMarkerStart;

float Clamp(float fValue, float fLow, float fHigh)
{
    return fValue < fLow ? fLow : (fValue > fHigh ? fHigh : fValue);
}

float AimDir(const S_Game* psGame)
{
    return psGame->iZDir < 0 ? -1.0f : 1.0f;
}

// Keeps a point on the part of the pitch the marker may use: |x| up to 1.13 and from the
// middle up to 9 m towards the batsman.
void ClampToPitch(const S_Game* psGame, RwV3d* pvPoint)
{
    const float fDir = AimDir(psGame);
    pvPoint->x = Clamp(pvPoint->x, -kAimOuterX, kAimOuterX);
    pvPoint->z = fDir * Clamp(pvPoint->z * fDir, 0.0f, kAimMaxZ);
    pvPoint->y = 0.0f;
}

// How much a delivery the bowler is good at tightens his drift: 1 - rating / 63 when that
// lies in (0, 1], else no change.
float SpecialDeliveryFactor(const S_Bowler* psBowler, const RwV3d* pvAim)
{
    const CRICKETPLAYER* pPlayer = psBowler->pPlayer;
    if (pPlayer == nullptr)
        return 1.0f;
    int iRating = -1;
    switch (psBowler->iDeliveryKind) {
    case 2:
        iRating = (int)PlayerFieldGet(pPlayer, playerfield::kArmBall);
        break;
    case 4:
        iRating = (int)PlayerFieldGet(pPlayer, playerfield::kGoogly);
        break;
    case 5:
        iRating = (int)PlayerFieldGet(pPlayer, playerfield::kFlipper);
        break;
    case 6:
    case 10:
        if (std::fabs(pvAim->z) <= kBouncerMaxZ)
            iRating = (int)PlayerFieldGet(pPlayer, playerfield::kBouncer);
        break;
    case 9:
    case 13:
        iRating = (int)PlayerFieldGet(pPlayer, playerfield::kSlowerBall);
        break;
    default:
        break;
    }
    if (iRating < 0)
        return 1.0f;
    const float fFactor = 1.0f - (float)iRating / 63.0f;
    return fFactor > 0.0f && fFactor <= 1.0f ? fFactor : 1.0f;
}

// The human's stick (or direction buttons) as -1..1 on each axis; up is negative y.
void ReadStick(const S_Pad* pPad, float* pfX, float* pfY)
{
    float fX = 0.0f, fY = 0.0f;
    PadGetStick(pPad, PAD_LSTICK, &fX, &fY);
    if (PadIsHeld(pPad, PAD_LEFT))
        fX = -1.0f;
    if (PadIsHeld(pPad, PAD_RIGHT))
        fX = 1.0f;
    if (PadIsHeld(pPad, PAD_UP))
        fY = -1.0f;
    if (PadIsHeld(pPad, PAD_DOWN))
        fY = 1.0f;
    *pfX = Clamp(fX, -1.0f, 1.0f);
    *pfY = Clamp(fY, -1.0f, 1.0f);
}

// The bowling side plays by hand exactly when it has a controller.
S_Pad* HumanBowlerPad(const S_Game* psGame)
{
    return psGame->apControllerPads[CONTROLLER_BOWLER];
}

void PlaceHumanMarker(S_Game* psGame, S_BowlingAim* psAim, const S_Pad* pPad, float fDt)
{
    float fX, fY;
    ReadStick(pPad, &fX, &fY);
    // Screen right and up as the main camera sees the pitch.
    const float fSign = psAim->fAimSign != 0.0f ? psAim->fAimSign : 1.0f;
    const float fTargetVx = fX * fSign * psAim->fMarkerSpeed * kMarkerSpeedScale;
    const float fTargetVz = fY * fSign * psAim->fMarkerSpeed * kMarkerSpeedScale;
    const float fBlend = Clamp(fDt * kMarkerDamping, 0.0f, 1.0f);
    s_afMarkerVel[0] += (fTargetVx - s_afMarkerVel[0]) * fBlend;
    s_afMarkerVel[1] += (fTargetVz - s_afMarkerVel[1]) * fBlend;
    psAim->vAimPoint.x += s_afMarkerVel[0] * fDt;
    psAim->vAimPoint.z += s_afMarkerVel[1] * fDt;
    ClampToPitch(psGame, &psAim->vAimPoint);
}

void NudgeStick(S_BowlingAim* psAim, const S_Pad* pPad, float fDt)
{
    float fX, fY;
    ReadStick(pPad, &fX, &fY);
    const float fStep = kStickNudgePerS * fDt;
    // Horizontal: right is positive; vertical: up is positive.
    const float afDelta[2] = {fX > 0.0f ? fStep : (fX < 0.0f ? -fStep : 0.0f),
                              fY < 0.0f ? fStep : (fY > 0.0f ? -fStep : 0.0f)};
    for (int i = 0; i < 2; ++i) {
        float afTry[2] = {psAim->afStick[0], psAim->afStick[1]};
        afTry[i] += afDelta[i];
        if (afTry[0] * afTry[0] + afTry[1] * afTry[1] < 1.0f) {
            psAim->afStick[0] = afTry[0];
            psAim->afStick[1] = afTry[1];
        }
    }
}

void StartDrift(S_Game* psGame, S_BowlingAim* psAim)
{
    const S_Bowler* psBowler = &psGame->sBowler;
    const float fD = psAim->fAccuracy * SpecialDeliveryFactor(psBowler, &psAim->vAimPoint);
    const float fRadius = RandomFloat(fD * 0.5f, fD);
    const float fAngle = RandomFloat(-kPi, kPi);
    psAim->vDriftStart = psAim->vAimPoint;
    psAim->vDriftEnd = psAim->vAimPoint;
    psAim->vDriftEnd.x += fRadius * std::cos(fAngle);
    psAim->vDriftEnd.z += fRadius * std::sin(fAngle);
    // The drift runs out as the ball leaves the hand.
    psAim->fDriftDuration = psBowler->fRunUpClock > 0.01f ? psBowler->fRunUpClock : 0.01f;
    psAim->fDriftTime = 0.0f;
    psAim->iState = AIM_DRIFTING;
}

void StepDrift(S_Game* psGame, S_BowlingAim* psAim, float fDt)
{
    psAim->fDriftTime += fDt;
    const float fAlpha = Clamp(psAim->fDriftTime / psAim->fDriftDuration, 0.0f, 1.0f);
    psAim->vAimPoint.x = psAim->vDriftStart.x + (psAim->vDriftEnd.x - psAim->vDriftStart.x) * fAlpha;
    psAim->vAimPoint.y = 0.0f;
    psAim->vAimPoint.z = psAim->vDriftStart.z + (psAim->vDriftEnd.z - psAim->vDriftStart.z) * fAlpha;
    const S_Pad* pPad = HumanBowlerPad(psGame);
    if (pPad != nullptr && BallGetPhase() == BP_RUNUP)
        NudgeStick(psAim, pPad, fDt);
}

// The computer's marker at a fraction of its path.
void CpuMarkerAt(S_Game* psGame, float fFraction, RwV3d* pvOut)
{
    if (psGame->pRunUpSpline != nullptr &&
        RpSplineFindPosition(psGame->pRunUpSpline, rpSPLINEPATHEASED, fFraction, pvOut, nullptr) != nullptr) {
        pvOut->y = 0.0f;
        return;
    }
    const RwV3d& vEnd = psGame->sBowlingAim.vCpuAim;
    pvOut->x = s_vCpuMarkerStart.x + (vEnd.x - s_vCpuMarkerStart.x) * fFraction;
    pvOut->y = 0.0f;
    pvOut->z = s_vCpuMarkerStart.z + (vEnd.z - s_vCpuMarkerStart.z) * fFraction;
}

}  // namespace

// ---------------------------------------------------------------------------------------

int BowlingMarkerBlinkVisible(float fAimWindow, float fBlinkTimer)
{
    const int iFrame = (int)std::floor(fBlinkTimer * kBlinkFramesPerS);
    if (fAimWindow > kBlinkFastFrom && fAimWindow <= kBlinkSlowFrom)
        return iFrame % 3 != 0;
    if (fAimWindow > 0.0f && fAimWindow < kBlinkFastFrom)
        return (iFrame & 1) != 0;
    return 1;
}

int BowlingAimInit(S_GameEngine* psEngine, S_BowlingAim* psAim)
{
    (void)psEngine;
    if (psAim == nullptr)
        return 0;
    S_Game* psGame = theGame();
    const float fDir = AimDir(psGame);
    CRICKETMATCH* pMatch = MatchGetRecord();
    const CRICKETPLAYER* pBowler = MatchGetBowler1(pMatch);

    psAim->iState = AIM_IDLE;
    const float fSide = RandomInt(0, 1) == 0 ? -1.0f : 1.0f;
    psAim->vAimPoint.x = fSide * RandomFloat(kAimInnerX, kAimOuterX);
    psAim->vAimPoint.y = 0.0f;
    psAim->vAimPoint.z = RandomFloat(0.0f, kAimMaxZ) * fDir;

    const int iStamina = pBowler != nullptr ? BowlerGetStamina(pBowler) : kStaminaFresh;
    const int iDifficulty = (int)pMatch->m_iDifficulty;
    const int iAccuracy = pBowler != nullptr
                              ? PlayerRatingToPercent((int)PlayerFieldGet(pBowler, playerfield::kAccuracy))
                              : 0;
    float fLow = kDefaultAccuracyLowM, fHigh = kDefaultAccuracyHighM;
    const S_DifficultyConfig* psTuning = BatsmanCurrentDifficulty();
    if (psTuning != nullptr && psTuning->fTargetSizeMax > 0.0f) {
        fLow = psTuning->fTargetSizeMin;
        fHigh = psTuning->fTargetSizeMax;
    }
    psAim->fAccuracy = BowlerAccuracyValue(iAccuracy, iStamina, fLow, fHigh);
    psAim->fMarkerSize = psAim->fAccuracy;
    psAim->fMarkerSpeed = BowlerMarkerSpeed(iDifficulty);
    psAim->fDriftFactor = BowlerDriftFactor(iDifficulty, iStamina);
    psAim->fSpread = BowlerStaminaAimSpread(iStamina);
    psAim->fOffsetX = RandomFloat(-0.25f, 0.25f) * psAim->fSpread;
    psAim->fOffsetZ = RandomFloat(-0.25f, 0.25f) * psAim->fSpread;

    psAim->vDriftStart = psAim->vAimPoint;
    psAim->vDriftEnd = psAim->vAimPoint;
    psAim->fDriftDuration = 0.0f;
    psAim->fDriftTime = 0.0f;
    psAim->fBlinkTimer = 0.0f;
    psAim->afStick[0] = psAim->afStick[1] = 0.0f;
    psAim->vCpuAim = psAim->vAimPoint;
    psAim->bReleased = 0;
    psAim->fGaugeShown = 0.0f;
    s_afMarkerVel[0] = s_afMarkerVel[1] = 0.0f;
    s_vCpuMarkerStart = psAim->vAimPoint;
    BowlingMarkerHide();
    return 0;
}

// Lays the computer's marker path from where the marker stands to his chosen point and puts
// the marker at its start.
void BowlingPlaceCpuMarker(S_Game* psGame)
{
    S_BowlingAim* psAim = &psGame->sBowlingAim;
    BowlerFreeRunUpSpline();
    s_vCpuMarkerStart = psAim->vAimPoint;
    const RwV3d& vA = s_vCpuMarkerStart;
    const RwV3d& vB = psAim->vCpuAim;
    // Bow the path out to one side, the far side of the stumps from the end point.
    const float fBow = vB.x > 0.0f ? -kCpuPathBowM : kCpuPathBowM;
    RwV3d avPoints[4];
    for (int i = 0; i < 4; ++i) {
        const float fT = (float)i / 3.0f;
        avPoints[i].x = vA.x + (vB.x - vA.x) * fT + (i == 1 || i == 2 ? fBow : 0.0f);
        avPoints[i].y = 0.0f;
        avPoints[i].z = vA.z + (vB.z - vA.z) * fT;
    }
    // Without the spline tables (no engine started) the marker goes straight.
    psGame->pRunUpSpline = RpSplineCreate(4, rpSPLINEOPENCURVE, avPoints);
    CpuMarkerAt(psGame, 0.0f, &psAim->vAimPoint);
}

void BowlingMarkerUpdate(S_GameEngine* psEngine, S_Game* psGame, float fDt)
{
    (void)psEngine;
    if (psGame == nullptr)
        return;
    S_BowlingAim* psAim = &psGame->sBowlingAim;
    const S_Bowler* psBowler = &psGame->sBowler;
    switch (psAim->iState) {
    case AIM_PLACING: {
        const S_Pad* pPad = HumanBowlerPad(psGame);
        if (pPad != nullptr) {
            PlaceHumanMarker(psGame, psAim, pPad, fDt);
        } else {
            // Done as the aiming window runs out, so the marker is on his point when he
            // commits to it.
            const float fFraction = Clamp(1.0f - psBowler->fAimWindow / kBowlerAimWindowS, 0.0f, 1.0f);
            CpuMarkerAt(psGame, fFraction, &psAim->vAimPoint);
        }
        break;
    }
    case AIM_COMMITTED:
        StartDrift(psGame, psAim);
        break;
    case AIM_DRIFTING:
        StepDrift(psGame, psAim, fDt);
        break;
    default:
        break;
    }
}

void BowlingMarkerRender(S_GameEngine* psEngine)
{
    const S_BowlingAim* psAim = &theGame()->sBowlingAim;
    if (psEngine == nullptr || !psAim->bMarkerVisible || GameStateGet() != GS_PLAY_GAME)
        return;
    const RwV3d vPos = {psAim->vAimPoint.x * kAimEngineUnitsPerMetre, 0.0f,
                        psAim->vAimPoint.z * kAimEngineUnitsPerMetre};
    engineRenderBowlingCursor(psEngine, &vPos, psAim->fMarkerSize);
}
