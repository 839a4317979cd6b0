// The release: what the chosen delivery, the gauge, the stick and the bowler's skills make
// of the ball, and the launch towards the aimed pitching point.
//
// Turn and seam go onto the ball as spin: turn about the pitch's axis, so the bounce kicks
// the ball sideways, and seam about the cross-pitch axis, so it hurries on or holds back.
// Both are signed by the playing direction so that the same delivery does the same thing
// to the batsman from either end.
#include <cmath>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/bowler/bowler_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"

namespace {

constexpr int kAudioRelease = 70;
constexpr float kRatingScale = 63.0f;
constexpr float kSwingScale = 0.01f;
constexpr float kSwingThreshold = 0.01f;
constexpr float kSwingReaimS = 0.1f;
// The side the swing pushes the ball to: a positive amount (the outswinger's) curves it
// towards the off side of a right-hander facing a right-arm bowler.
constexpr int16_t kSwingMode = 1;
// Rounds of aiming a swinging ball off its line; the second leaves it within a centimetre.
constexpr int kSwingAimRounds = 2;
constexpr float kGaugeTurnLoss = 0.6f;
constexpr float kReleaseMetresPerEngineUnit = 9.009009f;
constexpr float kDisplayedSpeedSpread = 0.05f;

// The bones the hand placement of the ball carries it at: hand 0's and hand 1's.
constexpr int kHandBones[2] = {11, 16};
// Where the ball leaves the hand when the scene cannot pose the bowler: above his root.
constexpr float kReleaseHeightM = 2.1f;

float Lerp3(const int16_t* psValues, float fOffset)
{
    const float fLow = psValues[0];
    const float fMid = psValues[1];
    const float fHigh = psValues[2];
    if (fOffset < 0.0f)
        return fMid - std::fabs(fOffset) * (fMid - fLow);
    return fMid + fOffset * (fHigh - fMid);
}

int Rating(const CRICKETPLAYER* pPlayer, const PLAYERFIELD& sField)
{
    return pPlayer != nullptr ? (int)PlayerFieldGet(pPlayer, sField) : 0;
}

// The point the ball leaves the hand from, in metres.
void ReleasePoint(S_GameEngine* psEngine, const S_Ball* psBall, RwV3d* pvOut)
{
    if (psEngine != nullptr) {
        const int iBone = kHandBones[BowlerBallHand(&theGame()->sBowler)];
        const RwMatrix* pmHand = enginePredictBoneMatrix(psEngine, SLOT_BOWLER, iBone, 0.0f);
        if (pmHand != nullptr) {
            pvOut->x = pmHand->pos.x * kReleaseMetresPerEngineUnit;
            pvOut->y = pmHand->pos.y * kReleaseMetresPerEngineUnit;
            pvOut->z = pmHand->pos.z * kReleaseMetresPerEngineUnit;
            return;
        }
        const RwV3d* pvRoot = engineGetPlayerPosition(psEngine, SLOT_BOWLER);
        if (pvRoot != nullptr) {
            pvOut->x = pvRoot->x * kReleaseMetresPerEngineUnit;
            pvOut->y = kReleaseHeightM;
            pvOut->z = pvRoot->z * kReleaseMetresPerEngineUnit;
            return;
        }
    }
    // No scene at all: the ball is where the hand placement left it, at release height.
    *pvOut = psBall->vPos;
    pvOut->y = kReleaseHeightM;
}

}  // namespace

int BowlerBallHand(const S_Bowler* psBowler)
{
    // The throw animations bowl right-handed; a left-armer plays them mirrored, which puts
    // the bowling arm on the other side's bones.
    return psBowler != nullptr && psBowler->bRightArm ? 1 : 0;
}

float BowlerReleaseSpeed(const DELIVERY_TYPE* psType, float fGauge)
{
    if (psType == nullptr)
        return 0.0f;
    return psType->fSpeedLow + (psType->fSpeedHigh - psType->fSpeedLow) * fGauge;
}

float BowlerReleaseTurn(const DELIVERY_TYPE* psType, float fStickX, int bLeftArm, float fGauge,
                        int iSpinRating)
{
    if (psType == nullptr)
        return 0.0f;
    // The stick is read from the bowling hand's side, so a left-armer mirrors it.
    const float fX = bLeftArm ? -fStickX : fStickX;
    float fTurn = Lerp3(psType->asTurn, fX);
    if (bLeftArm)
        fTurn = -fTurn;
    fTurn *= 1.0f - kGaugeTurnLoss * fGauge;
    if (psType->iKind != 14 && psType->iKind != 15)
        fTurn *= (float)iSpinRating / kRatingScale;
    return fTurn;
}

float BowlerReleaseSeam(const DELIVERY_TYPE* psType, float fStickZ)
{
    if (psType == nullptr)
        return 0.0f;
    return Lerp3(psType->asSeam, fStickZ);
}

float BowlerReleaseSwing(int iKind, float fTurn, int iInswing, int iOutswing)
{
    if (iKind == 14)
        return fTurn * (float)iInswing / kRatingScale * kSwingScale;
    if (iKind == 15)
        return fTurn * (float)iOutswing / kRatingScale * kSwingScale;
    return 0.0f;
}

void BowlerCpuStick(const DELIVERY_TYPE* psType, float fSpinOffset, float fAimOffset, float fSpread,
                    int bLeftArm, float afStick[2])
{
    const float fFull = 0.25f * fSpread;
    float fX = 0.0f, fY = 0.0f;
    if (fFull > 0.0f) {
        fX = std::fmax(-1.0f, std::fmin(1.0f, fSpinOffset / fFull));
        fY = std::fmax(-1.0f, std::fmin(1.0f, fAimOffset / fFull));
    }
    if (psType != nullptr && (psType->iKind == 14 || psType->iKind == 15)) {
        // The row's turn away from its middle value on either side of the stick, read in the
        // bowling hand's frame as the release reads it.
        const float fBelow = std::fabs((float)psType->asTurn[0] - (float)psType->asTurn[1]);
        const float fAbove = std::fabs((float)psType->asTurn[2] - (float)psType->asTurn[1]);
        const float fHand = fAbove >= fBelow ? std::fabs(fX) : -std::fabs(fX);
        fX = bLeftArm ? -fHand : fHand;
    }
    // The stick's own limit: just inside the unit circle.
    const float fLength = std::sqrt(fX * fX + fY * fY);
    constexpr float kStickReach = 0.999f;
    if (fLength > kStickReach) {
        fX *= kStickReach / fLength;
        fY *= kStickReach / fLength;
    }
    afStick[0] = fX;
    afStick[1] = fY;
}

void BowlerBallAgeFactors(int iBallAge, float* pfSeam, float* pfTurn, float* pfSwing)
{
    float fSeam = 1.0f, fTurn = 1.0f, fSwing = 1.0f;
    if (iBallAge <= 10) {
        fSeam = fTurn = 1.2f;
    } else if (iBallAge <= 25) {
        fSwing = 0.8f;
    } else if (iBallAge <= 50) {
        fSeam = fTurn = fSwing = 0.8f;
    } else if (iBallAge <= 65) {
        fSeam = fTurn = 0.0f;
        fSwing = 0.6f;
    }
    *pfSeam = fSeam;
    *pfTurn = fTurn;
    *pfSwing = fSwing;
}

void BowlerDisplayedSpeedRange(int iKind, float* pfLow, float* pfHigh)
{
    float fA = 50.0f, fB = 60.0f;
    switch (iKind) {
    case 1:
    case 2:
        fA = 45.0f, fB = 62.0f;
        break;
    case 3:
    case 4:
        fA = 43.0f, fB = 63.0f;
        break;
    case 5:
        fA = 52.0f, fB = 65.0f;
        break;
    case 6:
    case 7:
    case 8:
        fA = 68.0f, fB = 93.0f;
        break;
    case 9:
    case 13:
        fA = 55.0f, fB = 68.0f;
        break;
    case 10:
    case 11:
    case 12:
        fA = 68.0f, fB = 88.0f;
        break;
    case 14:
    case 15:
    case 16:
        fA = 60.0f, fB = 75.0f;
        break;
    default:
        break;
    }
    *pfLow = fA;
    *pfHigh = fB;
}

namespace {

// Where a ball launched at the velocity first lands, with or without the swing.
RwV3d FirstLanding(const S_Ball* psBall, const RwV3d& vVel, float fSwing)
{
    S_Ball sTrial = *psBall;
    sTrial.vVel = vVel;
    if (fSwing != 0.0f)
        BallStartSwing(&sTrial, kSwingMode, fSwing, nullptr, 0.0f);
    S_BallQuery sQuery = {};
    sQuery.uMode = BALL_QUERY_FIRST_LANDING;
    sQuery.fLimit = 10.0f;
    S_Ball sCopy;
    BallPredictOnCopy(&sCopy, &sTrial, BallPredictQuery, &sQuery);
    return sQuery.vResultPos;
}

// Solves the launch of a swinging ball: each round moves the aim by how far the swing takes
// the landing from where the same launch lands unswung. Leaves the velocity on the ball and
// in *pvVel; 1 when no launch reaches the aim.
int AimOffForSwing(S_Ball* psBall, const RwV3d& vStart, const RwV3d& vTarget, float fSpeed, float fSwing,
                   RwV3d* pvVel)
{
    RwV3d vAim = vTarget;
    RwV3d vStartCopy = vStart;
    for (int i = 0; i < kSwingAimRounds; ++i) {
        const RwV3d vSwung = FirstLanding(psBall, *pvVel, fSwing);
        const RwV3d vPlain = FirstLanding(psBall, *pvVel, 0.0f);
        const RwV3d vLanded = {vSwung.x - vPlain.x, 0.0f, vSwung.z - vPlain.z};
        const RwV3d vMiss = {vTarget.x - (vAim.x + vLanded.x), 0.0f, vTarget.z - (vAim.z + vLanded.z)};
        vAim.x += vMiss.x;
        vAim.z += vMiss.z;
        RwV3d vVel = {0.0f, 0.0f, 0.0f};
        if (BallSolveLaunchVelocity(&vAim, &vStartCopy, fSpeed, &vVel) != 0)
            return 1;
        *pvVel = vVel;
        psBall->vVel = vVel;
    }
    return 0;
}

}  // namespace

int BowlerLaunchBall(const RwV3d* pvAim, float fSpeed, float fSeam, float fTurn, float fSwing,
                     float fBounce1, float fBounce2)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == nullptr || pvAim == nullptr)
        return 0;
    S_Game* psGame = theGame();
    S_Ball* psBall = &psEngine->Ball;

    RwV3d vStart;
    ReleasePoint(psEngine, psBall, &vStart);

    BallReset(psBall);
    psBall->vPos = vStart;
    psBall->uFlags = BALL_STATE_FLYING;
    psBall->iHolder = BALL_HOLDER_RELEASED;

    // The delivery's own bounce on the pitch; after a contact the pitch's field row holds,
    // and a fast-falling ball off it keeps the pitch's share of its pace.
    psBall->psSurface = &psBall->asSurface[BALL_SURFACE_DELIVERY];
    psBall->psSurface->fHardness = fBounce1;
    psBall->psSurface->fVelocityReduce = fBounce2;
    const S_FieldPhysics* psField = BallGetFieldPhysics();
    if (psField != nullptr)
        psBall->asSurface[BALL_SURFACE_AFTER_CONTACT].fHorizontalBounceMin =
            psField[BallFieldPhysicsRow(psGame->iPitchCondition)].fHorizontalBounceMin;

    // The aimed point is where the ball's centre meets the ground, so the ball pitches on
    // the marker and not short of it.
    RwV3d vTarget = *pvAim;
    vTarget.y = psBall->fRestHeight;
    RwV3d vVel = {0.0f, 0.0f, 0.0f};
    int bFailed = BallSolveLaunchVelocity(&vTarget, &vStart, fSpeed, &vVel) != 0;
    psBall->vVel = vVel;

    // Facing: the ball's drawn orientation starts square to the bowler's run.
    psBall->vSpinAxis = {0.0f, 1.0f, 0.0f};
    BallSetOrientationFromSpinAxis(psBall);
    const RwV3d vUp = {0.0f, 1.0f, 0.0f};
    const float fHeading = std::atan2(vVel.z, vVel.x) * 57.29578f;
    RwMatrixRotate(&psBall->mOrient, &vUp, fHeading, rwCOMBINEPOSTCONCAT);

    // Seam about the cross-pitch axis, turn about the pitch's axis, both signed by the end.
    const float fDir = psGame->iZDir < 0 ? -1.0f : 1.0f;
    const RwV3d vSpin = {fSeam * fDir, 0.0f, fTurn * fDir};
    const float fRate = RwV3dLength(&vSpin);
    if (fRate > 1e-6f) {
        psBall->vSpinAxis = {vSpin.x / fRate, 0.0f, vSpin.z / fRate};
        psBall->fSpin = fRate;
    } else {
        psBall->fSpin = 0.0f;
    }

    // A swinging ball curves one way all the way down; it is launched off the aimed line by
    // as far as it will curve, so that it still pitches where it was aimed.
    const bool bSwing = !bFailed && std::fabs(fSwing) > kSwingThreshold;
    if (bSwing)
        bFailed = AimOffForSwing(psBall, vStart, vTarget, fSpeed, fSwing, &vVel);
    if (bFailed) {
        LogPrintf("(BowlerLaunchBall) : no flight reaches the aim point at %.2f m/s\n", (double)fSpeed);
        return 0;
    }
    if (bSwing)
        BallStartSwing(psBall, kSwingMode, fSwing, &vTarget, kSwingReaimS);
    return 1;
}

void BowlerRelease(S_GameEngine* psEngine, S_Game* psGame, S_Bowler* psBowler)
{
    if (psGame == nullptr || psBowler == nullptr)
        return;
    const DELIVERY_TYPE* psType =
        psBowler->psDeliveryType != nullptr ? psBowler->psDeliveryType : DeliveryTypeFind(psBowler->iDeliveryKind);
    const CRICKETPLAYER* pPlayer = psBowler->pPlayer;
    const S_BowlingAim* psAim = &psGame->sBowlingAim;
    const float fGauge = psBowler->fGauge;
    const int bLeftArm = psBowler->bRightArm ? 0 : 1;

    const float fSpeed = BowlerReleaseSpeed(psType, fGauge);
    float fTurn = BowlerReleaseTurn(psType, psAim->afStick[0], bLeftArm, fGauge, Rating(pPlayer, playerfield::kSpin));
    float fSeam = BowlerReleaseSeam(psType, psAim->afStick[1]);
    float fSwing = BowlerReleaseSwing(psBowler->iDeliveryKind, fTurn, Rating(pPlayer, playerfield::kInswing),
                                      Rating(pPlayer, playerfield::kOutswing));

    const CRICKETMATCH* pMatch = MatchGetRecord();
    if (pMatch->m_sOversLimit == -1) {
        float fSeamF, fTurnF, fSwingF;
        BowlerBallAgeFactors(pMatch->m_sBallAge, &fSeamF, &fTurnF, &fSwingF);
        fSeam *= fSeamF;
        fTurn *= fTurnF;
        fSwing *= fSwingF;
    }

    // A worn patch grips more; the factor is 1 until the stride has drawn it.
    if (psBowler->fTurnFactor > 0.0f)
        fTurn *= psBowler->fTurnFactor;
    BowlerLaunchBall(&psAim->vAimPoint, fSpeed, fSeam, fTurn, fSwing,
                     psType->afBounce[0], psType->afBounce[1]);

    float fLow, fHigh;
    BowlerDisplayedSpeedRange(psBowler->iDeliveryKind, &fLow, &fHigh);
    psBowler->fSpeedMph = RandomFloat(1.0f - kDisplayedSpeedSpread, 1.0f + kDisplayedSpeedSpread) *
                          (fLow + (fHigh - fLow) * fGauge);
    psBowler->fSpeedKph = psBowler->fSpeedMph * kMphToKph;

    GameAudioEvent(kAudioRelease);
    UmpireMarkReleaseTime();
    IgShowClockItem();
    CRICKETMATCH* pWritable = MatchGetRecord();
    MATCHTEAM* pSide = MatchGetSide(pWritable, pWritable->m_iBowlingTeam);
    if (pSide != nullptr && pPlayer != nullptr)
        IgAddToBowlersUsed(pSide, pPlayer->m_usId);
    (void)psEngine;
}
