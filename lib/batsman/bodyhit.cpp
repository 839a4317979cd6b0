// The ball striking the batsman anywhere but the bat he is playing with: it is turned
// away off the body, the umpire judges leg before wicket, and the blow brings its
// injuries, reactions, sound and force feedback.
#include <cmath>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/umpire/umpire.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"

namespace {

constexpr float kBodyHitRadToDeg = 57.29578f;
constexpr float kDegreesOutOfRange = 45.0f;
constexpr float kDeflectPerDegree = 0.1388889f;
constexpr float kDeflectBase = 5.0f;
constexpr float kDeflectScale = 0.01f;
constexpr float kGlanceKeep = 0.3f;       // share of the pace along the struck surface kept
constexpr float kSidewaysPerStep = 0.2f;  // least sideways speed per blow, m/s

constexpr float kLbwWideRadius = 0.06f;
constexpr float kLbwRadius = 0.03f;
constexpr float kLbwFullZ = 8.5f;     // nearer the middle than this, the umpire doubts
constexpr float kLbwDoubtChance = 0.05f;
constexpr float kLbwDeadSeconds = 5.0f;
constexpr int kAudioLbw = 89;

constexpr float kBodySpinLow = 10.0f;
constexpr float kBodySpinHigh = 20.0f;

enum : int { RUMBLE_BLOW_HEAD = 11, RUMBLE_BLOW_BODY = 12, RUMBLE_BLOW_LEG = 13 };

float BodyHitDot(const RwV3d& a, const RwV3d& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
bool Normalise(RwV3d* pv)
{
    float fLength = sqrtf(BodyHitDot(*pv, *pv));
    if (!(fLength > 0.0f))
        return false;
    pv->x /= fLength;
    pv->y /= fLength;
    pv->z /= fLength;
    return true;
}

int LiveChance(float p)
{
    return RandomChance(p);
}

void PlayReaction(S_Batsman* psBatsman, const char* pszAnim, const char* pszFollow)
{
    int iAnim = AnimFindByName(pszAnim);
    if (iAnim <= 0)
        return;  // no such animation loaded: the batsman simply carries on
    int iFollow = pszFollow != NULL ? AnimFindByName(pszFollow) : 0;
    BatsmanPlayStroke(psBatsman, iAnim, iFollow > 0 ? iFollow : 0);
}

// A ball that glances off the pad or body runs on along the surface it struck, keeping
// part of its pace along the ground (the ball that runs away fine off the pads for leg
// byes); only a square-on blow drops at the batsman's feet.
void AddGlance(RwV3d* pvOut, const RwV3d* pvIn, const RwV3d* pvNormal)
{
    const float fIn = BodyHitDot(*pvIn, *pvNormal);
    RwV3d vAlong = {pvIn->x - fIn * pvNormal->x, 0.0f, pvIn->z - fIn * pvNormal->z};
    pvOut->x += kGlanceKeep * vAlong.x;
    pvOut->z += kGlanceKeep * vAlong.z;
}

}  // namespace

int BatsmanCapsuleInLegs(int iId)
{
    return iId == CAPSULE_ID_UPPER_LEG_2 || iId == CAPSULE_ID_LOWER_LEG_2 ||
           iId == CAPSULE_ID_FOOT_2 || iId == CAPSULE_ID_UPPER_LEG_1 ||
           iId == CAPSULE_ID_LOWER_LEG_1 || iId == CAPSULE_ID_FOOT_1;
}

int BatsmanCapsuleInForearmsAndHands(int iId)
{
    return iId == CAPSULE_ID_FOREARM_2 || iId == CAPSULE_ID_FOREARM_1 ||
           iId == CAPSULE_ID_HAND_2 || iId == CAPSULE_ID_HAND_1;
}

void BatsmanDeflectFromBody(RwV3d* pvOut, const RwV3d* pvNormal, int iSteps)
{
    (void)iSteps;
    if (pvOut == NULL || pvNormal == NULL)
        return;
    S_GameEngine* psEngine = theGameEngine();
    RwV3d vVel = psEngine != NULL ? psEngine->Ball.vVel : RwV3d{0.0f, 0.0f, 0.0f};
    float fSpeed = sqrtf(BodyHitDot(vVel, vVel));
    float fAngle = kDegreesOutOfRange;
    if (fSpeed > 0.0f) {
        RwV3d vBack = {-vVel.x / fSpeed, -vVel.y / fSpeed, -vVel.z / fSpeed};
        float fCos = BodyHitDot(vBack, *pvNormal);
        float fDegrees = acosf(fCos) * kBodyHitRadToDeg;
        if (fDegrees >= 0.0f && fDegrees <= 180.0f)
            fAngle = fDegrees;
    }
    float fScale = (fAngle * kDeflectPerDegree + kDeflectBase) * fSpeed * kDeflectScale;
    pvOut->x = pvNormal->x * fScale;
    pvOut->y = pvNormal->y * fScale;
    pvOut->z = pvNormal->z * fScale;
}

void BatsmanSpinAfterContact(const RwV3d* pvPoint, const RwV3d* pvNormal, void* pUnused,
                             float fLow, float fHigh, const RwV3d* pvVelocity)
{
    (void)pUnused;
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || pvPoint == NULL || pvNormal == NULL || pvVelocity == NULL)
        return;
    S_Ball* psBall = &psEngine->Ball;
    RwV3d vToHit = {pvPoint->x - psBall->vPos.x, pvPoint->y - psBall->vPos.y,
                    pvPoint->z - psBall->vPos.z};
    Normalise(&vToHit);
    RwV3d vAxis = {vToHit.y * pvNormal->z - vToHit.z * pvNormal->y,
                   vToHit.z * pvNormal->x - vToHit.x * pvNormal->z,
                   vToHit.x * pvNormal->y - vToHit.y * pvNormal->x};
    const RwV3d vSide = {-pvVelocity->z, 0.0f, pvVelocity->x};
    // The ball's spin axis is kept as a unit vector. A square-on contact gives no axis of
    // its own; the ball then rolls over about the level line across its new path.
    if (!Normalise(&vAxis)) {
        vAxis = vSide;
        if (!Normalise(&vAxis))
            vAxis = psBall->vSpinAxis;
    }
    float fRate = RandomFloat(fLow, fHigh);
    if (BodyHitDot(vAxis, vSide) < 0.0f) {
        vAxis.x = -vAxis.x;
        vAxis.y = -vAxis.y;
        vAxis.z = -vAxis.z;
        fRate = -fRate;
    }
    psBall->vSpinAxis = vAxis;
    BallSetSpin(psBall, fRate, 0.0f);
}

int BatsmanLbwJudge(int iCapsuleId, const RwV3d* pvPoint, BatsmanChanceFn pfnChance,
                    int* pbWider)
{
    if (pfnChance == NULL)
        pfnChance = LiveChance;
    // s1: a pad or foot, tested with the wider stumps.
    int bWider = BatsmanCapsuleInLegs(iCapsuleId)
                     ? UmpireWouldHitStumps(kLbwWideRadius, 0.0f, pvPoint) != 0
                     : 0;
    // s2: anything but the forearms and gloves.
    int bStrict = 0;
    if (!BatsmanCapsuleInForearmsAndHands(iCapsuleId)) {
        bStrict = UmpireWouldHitStumps(kLbwRadius, 0.0f, pvPoint) != 0;
        float fZ = pvPoint != NULL ? fabsf(pvPoint->z) : kLbwFullZ;
        if (bStrict && fZ < kLbwFullZ) {
            // Struck well down the pitch: the further, the more the umpire doubts.
            float fDoubt = kLbwFullZ - fZ;
            if (fDoubt > 1.0f || pfnChance(fDoubt))
                bStrict = 0;
        }
    }
    if (pbWider != NULL)
        *pbWider = bWider;
    if (bStrict && pfnChance(kLbwDoubtChance))
        return 0;  // reprieved
    return bStrict || (bWider && pfnChance(kLbwDoubtChance));
}

void BatsmanBodyHit(S_Batsman* psBatsman, const RwV3d* pvPoint, const RwV3d* pvNormal,
                    int iCapsuleId, void* pUser)
{
    (void)pUser;
    S_GameEngine* psEngine = theGameEngine();
    CRICKETMATCH* pMatch = MatchGetRecord();
    if (psBatsman == NULL || pvPoint == NULL || pvNormal == NULL || psEngine == NULL ||
        pMatch == NULL)
        return;
    S_Game* psGame = theGame();
    S_Ball* psBall = &psEngine->Ball;
    const bool bFirstBlow = pMatch->m_ucBodyTouched == 0;
    const bool bUntouched = pMatch->m_ucBodyTouched == 0 && pMatch->m_ucBatTouched == 0;

    // 1. A ball that reaches the batsman is not a wide.
    pMatch->m_ucWide = 0;

    // 2. Away off the body, always with some sideways speed so the ball cannot settle
    // against the pads.
    RwV3d vTravel = psBall->vVel;
    Normalise(&vTravel);
    vTravel.z = -vTravel.z;
    RwV3d vNormal = {(pvNormal->x + vTravel.x) * 0.5f, (pvNormal->y + vTravel.y) * 0.5f,
                     (pvNormal->z + vTravel.z) * 0.5f};
    if (!Normalise(&vNormal))
        vNormal = *pvNormal;
    psBatsman->iBodyHitSteps++;
    RwV3d vVel;
    BatsmanDeflectFromBody(&vVel, &vNormal, psBatsman->iBodyHitSteps);
    AddGlance(&vVel, &psBall->vVel, pvNormal);
    const float fLeast = kSidewaysPerStep * (float)psBatsman->iBodyHitSteps;
    float* apfSideways[2] = {&vVel.x, &vVel.z};
    for (float* pf : apfSideways) {
        if (fabsf(*pf) < fLeast)
            *pf = *pf >= 0.0f ? -fLeast : fLeast;  // against its own sign; 0 goes negative
    }

    // 3. Leg before wicket.
    if (pMatch->m_ucNoBall == 0 && bFirstBlow && !MatchSetupIsPractice()) {
        int bWider = 0;
        if (BatsmanLbwJudge(iCapsuleId, pvPoint, LiveChance, &bWider)) {
            // The long countdown first, so the umpire's usual one does not replace it.
            BallSetDeadTimer(kLbwDeadSeconds);
            UmpireSetDismissal(OUT_LBW);
            GameAudioEvent(kAudioLbw);
            BallEventSetLbwGiven(1);
        } else if (bWider && BallEventGetReaction() == REACTION_NONE) {
            BallEventSetLbwNotGiven(1);
        }
    }

    // 4. Blows from the quicker bowlers hurt.
    if (BowlerIsPace()) {
        const S_BatsmanShot* psShot = psBatsman->pShot;
        const bool bBlocking =
            psShot != NULL && (BatsmanShotIsClass4(psShot) || BatsmanShotIsClass8(psShot));
        const bool bReact = bBlocking && bFirstBlow;
        switch (iCapsuleId) {
        case CAPSULE_ID_UPPER_ARM_2:
        case CAPSULE_ID_UPPER_ARM_1:
            BatsmanConfidenceEvent(CONFIDENCE_EVENT_ARM);
            if (bReact) {
                psBatsman->iInjury = InjuryRollElbow();
                PlayReaction(psBatsman, "hit03", NULL);
            }
            break;
        case CAPSULE_ID_FOREARM_2:
        case CAPSULE_ID_FOREARM_1:
            BatsmanConfidenceEvent(CONFIDENCE_EVENT_ARM);
            if (bReact) {
                psBatsman->iInjury = InjuryRollArm();
                PlayReaction(psBatsman, "hit03", NULL);
            }
            break;
        case CAPSULE_ID_HAND_2:
        case CAPSULE_ID_HAND_1:
            BatsmanConfidenceEvent(CONFIDENCE_EVENT_ARM);
            if (bReact) {
                psBatsman->iInjury = InjuryRollHand();
                PlayReaction(psBatsman, "hit03", NULL);
            }
            break;
        case CAPSULE_ID_FOOT_2:
        case CAPSULE_ID_FOOT_1:
            psBatsman->iInjury = InjuryRollFoot();
            break;
        case CAPSULE_ID_TRUNK:
            psBatsman->iInjury = InjuryRollRibs();
            if (bFirstBlow) {
                PlayReaction(psBatsman, "hit02", NULL);
                psBatsman->bHitAnimPlayed = 1;
            }
            break;
        case CAPSULE_ID_HEAD:
            BatsmanConfidenceEvent(CONFIDENCE_EVENT_HEAD);
            if (bFirstBlow) {
                PlayReaction(psBatsman, "hit01", "hit01a");
                psBatsman->bHitAnimPlayed = 1;
            }
            psBatsman->iInjury = InjuryGetNone();
            break;
        default:
            psBatsman->iInjury = InjuryGetNone();
            break;
        }
    }

    // 5. Sound, and a jolt in the batting player's hands.
    GameAudioBallContact(iCapsuleId);
    S_Pad* pPad = psGame->apControllerPads[CONTROLLER_STRIKER];
    if (BatsmanBattingSideIsHuman(psGame) && bFirstBlow && pPad != NULL) {
        int iRumble = RUMBLE_BLOW_BODY;
        if (iCapsuleId == CAPSULE_ID_LOWER_LEG_2 || iCapsuleId == CAPSULE_ID_LOWER_LEG_1)
            iRumble = RUMBLE_BLOW_LEG;
        else if (iCapsuleId == CAPSULE_ID_HEAD)
            iRumble = RUMBLE_BLOW_HEAD;
        RumbleEvent(pPad, iRumble);
    }

    // 6. The ball's new flight.
    BatsmanSpinAfterContact(pvPoint, &vNormal, NULL, kBodySpinLow, kBodySpinHigh, &vVel);
    BallSetPhase(BP_OFFBODY);
    BowlingMarkerHide();
    BallSetFlight(pvPoint, &vVel);
    if (bUntouched)
        psBall->BounceCounter = 0;
    pMatch->m_ucBodyTouched = 1;
    BallStep(psBall, kBallSubstepS);
}
