// The delivery machine: from the set-up of a delivery until the ball leaves the hand and
// the follow-through ends. Stepped once a frame by BowlerUpdate.
//
// 1 wait at the top of the run-up, 2 the delivery is chosen, 3 aim with the marker, 4 run
// up, 5 the delivery stride with the gauge, 6 the follow-through, 20 done; 21 is held by
// the running code. A human chooses and times with the face buttons; the computer through
// its own choice of delivery.
#include <cmath>

#include "lib/bowler/bowler.h"
#include "lib/bowler/bowler_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/fielder/fielder.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"

namespace {

constexpr float kRunUpEngineUnitsPerMetre = 0.111f;
constexpr float kRunUpMetresPerEngineUnit = 9.009009f;
constexpr float kBowlingCreaseZ = 8.84f;
constexpr int kBatsmanReady = 2;           // the striker's state from which he is ready
constexpr float kFollowAngleInPractice = 0.75f;
constexpr float kBlendToRunUpS = 0.2f;

// Animation item flags of the scene's controllers.
constexpr int kAnimFlagCycle = 0x0002;
constexpr int kRunUpAnimFlagPlay = 0x0004;
constexpr int kRunUpAnimFlagMirror = 0x0800;

// The front foot at the release: the left foot's bone for a throw played as written (right
// arm), the right foot's when a left-armer plays it mirrored. A start whose front foot would
// come down on or over the popping crease, or further behind it than the slack, is moved so
// the heel lands a little behind it; never further than the limit on its account.
constexpr int kLeftFootBone = 19;
constexpr int kRightFootBone = 23;
constexpr float kFrontFootBehindM = 0.05f;
constexpr float kFrontFootSlackM = 0.3f;
constexpr float kFrontFootShiftLimitM = 1.5f;

// In practice the bowler stays in his net lane and out of the batsman's half (metres).
constexpr float kPracticeLaneX = 2.5f;
constexpr float kPracticeFurthestZ = -3.0f;   // times iZDir


// Per delivery: the button that chose it, whether the rain draw was made and whether it
// brought rain, the front-foot call and the slide that shows it.
struct S_DeliveryLocal {
    uint32_t uButton;
    int bRainDrawn;
    int bRainStarted;
    int bNoBallCalled;
    int bSlidePending;
};
S_DeliveryLocal s_sLocal;
// How much further back than the run-up's ground the start is, so that the front foot comes
// down behind the popping crease (metres; found as the bowler is placed).
float s_fFrontFootShift = 0.0f;

struct S_ButtonKind {
    uint32_t uButton;
    int iKind;
};

// The throw record and bowling arm of each bowler type.
const int s_aiTypeThrow[BOWLER_TYPE_COUNT] = {
    THROW_LEGSPIN_NORMAL, THROW_OFFSPIN_NORMAL, THROW_OFFSPIN_NORMAL, THROW_LEGSPIN_NORMAL,
    THROW_SWING_OUT,      THROW_FAST_NORMAL,    THROW_FAST_NORMAL,    THROW_SWING_OUT,
    THROW_FAST_NORMAL,    THROW_FAST_NORMAL};

float RunUpDir(const S_Game* psGame)
{
    return psGame->iZDir < 0 ? -1.0f : 1.0f;
}

float AnimDuration(int iAnim)
{
    S_GameEngine* psEngine = theGameEngine();
    return psEngine != nullptr ? engineGetAnimationDuration(psEngine, iAnim) : 0.0f;
}

// The ground the run-up covers before the ball leaves the hand (metres): the root travel of
// the throw animations before the release one and of the release one up to its frame.
float RunUpDistance(S_GameEngine* psEngine, const S_BowlerThrow* psThrow)
{
    if (psEngine == nullptr || psThrow == nullptr)
        return 0.0f;
    int iRelease = psThrow->iReleaseAnim;
    iRelease = iRelease < 1 ? 1 : (iRelease > kThrowAnims ? kThrowAnims : iRelease);
    float fDistance = 0.0f;
    for (int i = 0; i < iRelease; ++i) {
        const int iAnim = psThrow->aiThrowAnims[i];
        if (iAnim == kAnimNone)
            continue;
        const float fTime = i + 1 < iRelease ? AnimDuration(iAnim)
                                             : (float)psThrow->iReleaseFrame / kAnimFramesPerSecond;
        RwV3d vRoot;
        if (engineGetAnimationRootPosition(psEngine, &vRoot, iAnim, fTime) == 0)
            fDistance += std::sqrt(vRoot.x * vRoot.x + vRoot.z * vRoot.z) * kRunUpMetresPerEngineUnit;
    }
    return fDistance;
}

// The run-up direction of this bowler from this side of the wicket (degrees), and the
// point he starts from (metres).
float RunUpStart(S_GameEngine* psEngine, const S_Game* psGame, const S_Bowler* psBowler, RwV3d* pvStart)
{
    const S_BowlerThrow* psThrow = psBowler->psThrow;
    float fDirection = 90.0f, fOffset = 0.0f;
    if (psThrow != nullptr) {
        const float* pfPair = psBowler->bRoundTheWicket ? psThrow->afAround : psThrow->afOver;
        fDirection = pfPair[0];
        fOffset = pfPair[1];
    }
    if (!psBowler->bRightArm) {
        fOffset = -fOffset;
        fDirection = 180.0f - fDirection;
    }
    const float fDir = RunUpDir(psGame);
    pvStart->x = fOffset * fDir;
    pvStart->y = 0.0f;
    pvStart->z = -(kBowlingCreaseZ + RunUpDistance(psEngine, psThrow) + s_fFrontFootShift) * fDir;
    // Bowling from the other end turns the whole run-up round.
    return fDir < 0.0f ? fDirection + 180.0f : fDirection;
}

// The throw's animations from the start as they will be queued: the run-up and delivery
// only, the first turned by fFirstAngle and placed at the start. On a fresh controller that
// angle is the run-up direction itself; on a blended-in one it is taken from the heading of
// the item playing now.
void QueueThrowAnimations(S_GameEngine* psEngine, const S_Bowler* psBowler, float fFirstAngle, const RwV3d* pvScene)
{
    const int iMirror = psBowler->bRightArm ? 0 : kRunUpAnimFlagMirror;
    bool bFirst = true;
    for (int iAnim : psBowler->psThrow->aiThrowAnims) {
        if (iAnim == kAnimNone)
            continue;
        engineQueueAnimation(psEngine, SLOT_BOWLER, iAnim, kRunUpAnimFlagPlay | iMirror, bFirst ? fFirstAngle : 0.0f,
                             bFirst ? pvScene : nullptr);
        bFirst = false;
    }
}

// How far to move the start back (metres) for the front foot to come down behind the popping
// crease when the run-up starts from where RunUpStart puts it: the throw is played ahead on
// the bowler to the release and his front foot read from the posed skeleton. 0 when the foot
// already lands behind the crease within the slack, or the scene cannot pose him.
float FrontFootOverrun(S_GameEngine* psEngine, const S_Game* psGame, const S_Bowler* psBowler)
{
    if (psEngine == nullptr || psBowler->psThrow == nullptr)
        return 0.0f;
    RwV3d vStart;
    const float fDirection = RunUpStart(psEngine, psGame, psBowler, &vStart);
    const RwV3d vScene = {vStart.x * kRunUpEngineUnitsPerMetre, 0.0f, vStart.z * kRunUpEngineUnitsPerMetre};
    if (engineResetAnimationControl(psEngine, SLOT_BOWLER) == nullptr)
        return 0.0f;
    engineSetPlayerPosition(psEngine, SLOT_BOWLER, &vScene, fDirection);
    QueueThrowAnimations(psEngine, psBowler, fDirection, &vScene);
    const int iFoot = psBowler->bRightArm ? kLeftFootBone : kRightFootBone;
    const RwMatrix* pmFoot = enginePredictBoneMatrix(psEngine, SLOT_BOWLER, iFoot, psBowler->fRunUpLength);
    if (pmFoot == nullptr || !std::isfinite(pmFoot->pos.z))
        return 0.0f;
    // Past the popping crease towards the batsman (negative: behind it).
    const float fPast = pmFoot->pos.z * kRunUpMetresPerEngineUnit * RunUpDir(psGame) + kBowlingCreaseZ;
    if (fPast < 0.0f && fPast > -kFrontFootSlackM)
        return 0.0f;
    const float fOver = fPast + kFrontFootBehindM;
    return fOver < -kFrontFootShiftLimitM ? -kFrontFootShiftLimitM
                                          : (fOver > kFrontFootShiftLimitM ? kFrontFootShiftLimitM : fOver);
}

// Stands the bowler at the top of his run-up, facing along the pitch, so far back that his
// front foot will come down just behind the popping crease.
void PlaceBowler(S_GameEngine* psEngine, S_Game* psGame, S_Bowler* psBowler)
{
    s_fFrontFootShift = 0.0f;
    s_fFrontFootShift = FrontFootOverrun(psEngine, psGame, psBowler);
    RwV3d vStart;
    RunUpStart(psEngine, psGame, psBowler, &vStart);
    const float fFacing = RunUpDir(psGame) < 0.0f ? -90.0f : 90.0f;
    const RwV3d vUp = {0.0f, 1.0f, 0.0f};
    RwMatrixRotate(&psBowler->mWorld, &vUp, fFacing, rwCOMBINEREPLACE);
    psBowler->mWorld.pos = vStart;
    if (psEngine == nullptr)
        return;
    const RwV3d vScene = {vStart.x * kRunUpEngineUnitsPerMetre, 0.0f, vStart.z * kRunUpEngineUnitsPerMetre};
    engineResetAnimationControl(psEngine, SLOT_BOWLER);
    engineSetPlayerPosition(psEngine, SLOT_BOWLER, &vScene, fFacing);
    engineQueueAnimation(psEngine, SLOT_BOWLER, kAnimBowlerIdle,
                         kAnimFlagCycle | (psBowler->bRightArm ? 0 : kRunUpAnimFlagMirror), fFacing, &vScene);
}

// The run-up, delivery and follow-through of the chosen throw record, then the idle.
void StartThrow(S_GameEngine* psEngine, S_Game* psGame, S_Bowler* psBowler)
{
    const S_BowlerThrow* psThrow = psBowler->psThrow;
    if (psEngine == nullptr || psThrow == nullptr)
        return;
    RwV3d vStart;
    const float fDirection = RunUpStart(psEngine, psGame, psBowler, &vStart);
    const RwV3d vScene = {vStart.x * kRunUpEngineUnitsPerMetre, 0.0f, vStart.z * kRunUpEngineUnitsPerMetre};
    const int iMirror = psBowler->bRightArm ? 0 : kRunUpAnimFlagMirror;
    // The first item of the blended-in controller is turned from the heading of the item the
    // bowler stands in now: its angle is the run-up direction less that heading.
    const float fFirstAngle = AngleWrapDegrees(fDirection - engineGetAnimationStartAngle(psEngine, SLOT_BOWLER));
    engineCreateNextAnimationControl(psEngine, SLOT_BOWLER, kBlendToRunUpS);
    QueueThrowAnimations(psEngine, psBowler, fFirstAngle, &vScene);
    // The run-up's first item starts once the blend into it has run, and the ball leaves the
    // hand at the release frame: the clock counts down to that moment from now, however much
    // of the aiming window was left.
    psBowler->fRunUpClock = psBowler->fRunUpLength + kBlendToRunUpS;
    const float fScale = MatchSetupIsPractice() ? kFollowAngleInPractice : 1.0f;
    for (int i = 0; i < kFollowAnims; ++i) {
        if (psThrow->aiFollowAnims[i] == kAnimNone)
            continue;
        float fAngle = psThrow->afFollowAngles[i] * fScale;
        if (!psBowler->bRightArm)
            fAngle = -fAngle;
        engineQueueAnimation(psEngine, SLOT_BOWLER, psThrow->aiFollowAnims[i], kRunUpAnimFlagPlay | iMirror, fAngle,
                             nullptr);
    }
    engineQueueAnimation(psEngine, SLOT_BOWLER, kAnimBowlerIdle, kAnimFlagCycle | iMirror, 0.0f, nullptr);
}

int BowlingSideIndex(void)
{
    return MatchIsHomeTeamBatting(MatchGetRecord()) ? 1 : 0;
}

S_Pad* BowlerPad(const S_Game* psGame)
{
    return psGame->apControllerPads[CONTROLLER_BOWLER];
}

// The wait at the top of the run-up, the rain draw and the choice of delivery.
void StepWaiting(S_GameEngine* psEngine, S_Game* psGame, S_Bowler* psBowler, float fDt)
{
    psBowler->fWaitClock += fDt;
    if (psGame->asBatsmen[0].iState < kBatsmanReady) {
        if (psGame->apControllerPads[CONTROLLER_STRIKER] != nullptr)
            return;
        if (psBowler->fWaitClock <= kBowlerCpuWaitS)
            return;
    }
    const int bPractice = MatchSetupIsPractice();
    // Rain ends this delivery: the rain scene sets up the next ball when it is over, so
    // the bowler stays at the top of his run-up until then.
    if (s_sLocal.bRainStarted)
        return;
    // One draw per delivery, however long a human takes to choose.
    if (!s_sLocal.bRainDrawn && !bPractice) {
        s_sLocal.bRainDrawn = 1;
        if (MatchTryStartRain()) {
            s_sLocal.bRainStarted = 1;
            CutSceneRain();
            return;
        }
    }
    if (psBowler->iStyleClass == BOWLER_STYLE_INVALID)
        return;

    const S_Pad* pPad = BowlerPad(psGame);
    if (pPad != nullptr) {
        uint32_t uButton = 0;
        const int iKind = BowlerHumanDeliveryKind(BowlerGetType(psBowler->pPlayer), PadGetPressed(pPad), &uButton);
        if (iKind == 0)
            return;
        psBowler->iDeliveryKind = iKind;
        s_sLocal.uButton = uButton;
    } else {
        BowlerCpuChooseDelivery(psEngine, psGame, psBowler);
        if (psBowler->iDeliveryKind < 1 || psBowler->iDeliveryKind > kDeliveryKinds)
            return;
    }

    psBowler->psDeliveryType = DeliveryTypeFind(psBowler->iDeliveryKind);
    const float fSpread = psGame->sBowlingAim.fSpread;
    psBowler->fSpinOffset = RandomFloat(-0.25f, 0.25f) * fSpread;
    psBowler->fAimOffset = RandomFloat(-0.25f, 0.25f) * fSpread;
    // A computer bowler's hand on the ball: the offsets are his stick.
    if (pPad == nullptr)
        BowlerCpuStick(psBowler->psDeliveryType, psBowler->fSpinOffset, psBowler->fAimOffset, fSpread,
                       !psBowler->bRightArm, psGame->sBowlingAim.afStick);
    if (!bPractice) {
        IgShowBowlingOverlays(psEngine);
        IgShowScoreboardRotator();
    }
    psBowler->psThrow = BowlerGetThrowRecord(DeliveryKindThrowRecord(psBowler->iDeliveryKind));
    psBowler->fRunUpLength = BowlerThrowRunUpSeconds(psBowler->psThrow, AnimDuration);
    psBowler->fRunUpClock = psBowler->fRunUpLength + kBowlerAimWindowS;
    psBowler->fAimWindow = kBowlerAimWindowS;
    psBowler->fMarkerDelay = 0.0f;
    if (pPad == nullptr)
        BowlingPlaceCpuMarker(psGame);
    psBowler->iState = BOWLER_STATE_CHOSEN;
}

void StepAiming(S_GameEngine* psEngine, S_Game* psGame, S_Bowler* psBowler, float fDt)
{
    S_BowlingAim* psAim = &psGame->sBowlingAim;
    psBowler->fRunUpClock -= fDt;
    psBowler->fAimWindow -= fDt;
    psAim->fBlinkTimer += fDt;
    if (BowlingMarkerBlinkVisible(psBowler->fAimWindow, psAim->fBlinkTimer))
        BowlingMarkerShow();
    else
        BowlingMarkerHide();

    const S_Pad* pPad = BowlerPad(psGame);
    const bool bCommit = (pPad != nullptr && s_sLocal.uButton != 0 && PadWasPressed(pPad, s_sLocal.uButton)) ||
                         psBowler->fAimWindow <= 0.0f;
    if (!bCommit)
        return;
    BowlingMarkerShow();
    psAim->iState = AIM_COMMITTED;
    StartThrow(psEngine, psGame, psBowler);
    FieldingKeeperStandUp();
    psBowler->iState = BOWLER_STATE_RUNUP;
}

void StepStride(S_GameEngine* psEngine, S_Game* psGame, S_Bowler* psBowler, float fDt)
{
    psBowler->fRunUpClock -= fDt;
    if (!psBowler->bGaugeFrozen && psBowler->fRunUpClock < psBowler->fGaugeWindow) {
        psBowler->fGaugeTime += fDt;
        const float fExponent = BowlerStaminaGaugeExponent(BowlerGetStamina(psBowler->pPlayer));
        psBowler->fGauge = BowlerGaugeValue(psBowler->fGaugeTime, psBowler->fGaugeWindow, fExponent);
        const S_Pad* pPad = BowlerPad(psGame);
        if (pPad != nullptr) {
            if (s_sLocal.uButton != 0 && PadIsHeld(pPad, s_sLocal.uButton))
                psBowler->bGaugeFrozen = 1;
        } else if (psBowler->fGauge >= psBowler->fCpuGaugeTarget) {
            psBowler->fGauge = psBowler->fCpuGaugeTarget;
            psBowler->bGaugeFrozen = 1;
        }
    }
    if (psBowler->fGauge > kBowlerNoBallGauge && !s_sLocal.bNoBallCalled && !MatchGetRecord()->m_ucNoBall) {
        s_sLocal.bNoBallCalled = 1;
        UmpireCallNoBall();
        s_sLocal.bSlidePending = 1;
    }
    psGame->sBowlingAim.fGaugeShown = psBowler->fGauge;
    if (psBowler->fRunUpClock > 0.0f)
        return;
    BallReleaseFromHand();
    BowlerRelease(psEngine, psGame, psBowler);
    BallSetPhase(BP_DELIVERED);
    psGame->sBowlingAim.bReleased = 1;
    psBowler->iState = BOWLER_STATE_RELEASED;
}

void KeepInPracticeArea(S_GameEngine* psEngine, const S_Game* psGame)
{
    RwV3d* pvPos = psEngine != nullptr ? engineGetPlayerPosition(psEngine, SLOT_BOWLER) : nullptr;
    if (pvPos == nullptr)
        return;
    const float fLane = kPracticeLaneX * kRunUpEngineUnitsPerMetre;
    if (pvPos->x > fLane)
        pvPos->x = fLane;
    if (pvPos->x < -fLane)
        pvPos->x = -fLane;
    const float fDir = RunUpDir(psGame);
    const float fFurthest = kPracticeFurthestZ * kRunUpEngineUnitsPerMetre;
    if (pvPos->z * fDir > fFurthest)
        pvPos->z = fFurthest * fDir;
}

}  // namespace

// ---------------------------------------------------------------------------------------

int BowlerHumanDeliveryKind(int iType, uint32_t uButtons, uint32_t* puButton)
{
    static const S_ButtonKind s_asWrist[] = {{PAD_X, 3}, {PAD_SQUARE, 3}, {PAD_CIRCLE, 4}, {PAD_TRIANGLE, 5}};
    static const S_ButtonKind s_asFinger[] = {{PAD_X, 1}, {PAD_CIRCLE, 1}, {PAD_TRIANGLE, 2}};
    static const S_ButtonKind s_asSwing[] = {{PAD_X, 16}, {PAD_SQUARE, 15}, {PAD_CIRCLE, 14}};
    static const S_ButtonKind s_asMedium[] = {{PAD_X, 10}, {PAD_TRIANGLE, 13}, {PAD_CIRCLE, 12}, {PAD_SQUARE, 11}};
    static const S_ButtonKind s_asFast[] = {{PAD_X, 6}, {PAD_TRIANGLE, 9}, {PAD_CIRCLE, 8}, {PAD_SQUARE, 7}};
    const S_ButtonKind* psRows = nullptr;
    int iRows = 0;
    switch (BowlerTypeGetStyleClass(iType)) {
    case BOWLER_STYLE_WRISTSPIN:
        psRows = s_asWrist, iRows = 4;
        break;
    case BOWLER_STYLE_FINGERSPIN:
        psRows = s_asFinger, iRows = 3;
        break;
    case BOWLER_STYLE_SWING:
        psRows = s_asSwing, iRows = 3;
        break;
    case BOWLER_STYLE_MEDIUMFAST:
        psRows = s_asMedium, iRows = 4;
        break;
    case BOWLER_STYLE_FAST:
        psRows = s_asFast, iRows = 4;
        break;
    default:
        return 0;
    }
    for (int i = 0; i < iRows; ++i) {
        if ((uButtons & psRows[i].uButton) != 0) {
            if (puButton != nullptr)
                *puButton = psRows[i].uButton;
            return psRows[i].iKind;
        }
    }
    return 0;
}

float BowlerGaugeValue(float fGaugeTime, float fWindow, float fExponent)
{
    if (fWindow <= 0.0f || fGaugeTime <= 0.0f)
        return fWindow <= 0.0f ? 1.0f : 0.0f;
    float fS = fGaugeTime / fWindow;
    if (fS > 1.0f)
        fS = 1.0f;
    const float fGauge = std::pow(fS, fExponent);
    return fGauge > 1.0f ? 1.0f : fGauge;
}

int BowlerDeliveryInit(S_GameEngine* psEngine, S_Bowler* psBowler)
{
    if (psBowler == nullptr)
        return 0;
    S_Game* psGame = theGame();
    CRICKETMATCH* pMatch = MatchGetRecord();
    s_sLocal = S_DeliveryLocal{};

    psBowler->iSlot = SLOT_BOWLER;
    psBowler->fRunUpClock = 0.0f;
    psBowler->fGauge = 0.0f;
    psBowler->fGaugeTime = 0.0f;
    psBowler->bGaugeFrozen = 0;
    psBowler->iCpuVariation = -1;
    psBowler->iCpuZone = -1;
    psBowler->fSpeedMph = 0.0f;
    psBowler->fSpeedKph = 0.0f;
    psBowler->fMarkerDelay = 0.0f;
    psBowler->fWaitClock = 0.0f;
    psBowler->fCpuGaugeTarget = 0.0f;
    psBowler->fSpinOffset = 0.0f;
    psBowler->fAimOffset = 0.0f;
    psBowler->fElapsed = 0.0f;
    psBowler->fAimWindow = 0.0f;
    psBowler->iDeliveryKind = 0;
    psBowler->psDeliveryType = nullptr;
    psBowler->fGaugeWindow = kBowlerGaugeWindowS;
    psBowler->pPlayer = MatchGetBowler1(pMatch);
    psBowler->iRating100 = psBowler->pPlayer != nullptr ? PlayerGetRating(psBowler->pPlayer) * 100 : 0;
    psBowler->bRoundTheWicket = BowlingGetRoundTheWicket(BowlingSideIndex());

    S_Pad* pBowlerPad = BowlerPad(psGame);
    S_Pad* pBatterPad = psGame->apControllerPads[CONTROLLER_STRIKER];
    if (pBowlerPad != nullptr && pBatterPad != nullptr && pBowlerPad != pBatterPad)
        CursorAssign(SLOT_BOWLER, pBowlerPad, CursorHeadingForBowler, nullptr, nullptr);

    const int iType = BowlerGetType(psBowler->pPlayer);
    const bool bValid = iType >= 0 && iType < BOWLER_TYPE_COUNT;
    psBowler->bRightArm = BowlerTypeIsRightArm(iType);
    psBowler->psThrow = BowlerGetThrowRecord(bValid ? s_aiTypeThrow[iType] : THROW_FAST_NORMAL);
    psBowler->fRunUpLength = BowlerThrowRunUpSeconds(psBowler->psThrow, AnimDuration);
    PlaceBowler(psEngine, psGame, psBowler);

    BallSetPhase(BP_RUNUP);
    BallGiveToPlayer(SLOT_BOWLER, BowlerBallHand(psBowler));
    psBowler->iState = BOWLER_STATE_WAITING;
    psBowler->iStyleClass = BowlerTypeGetStyleClass(iType);
    BowlingMarkerHide();
    psBowler->fBounceFactor = 1.0f;
    psBowler->fTurnFactor = 1.0f;
    psBowler->fSeamDeviation = 0.0f;

    if (pBowlerPad == nullptr && !MatchSetupIsPractice() && bValid) {
        if ((BowlerCpuRoundTheWicket(psBowler) != 0) != (psBowler->bRoundTheWicket != 0))
            BowlerToggleRoundTheWicket();
    }
    return 0;
}

void BowlerToggleRoundTheWicket(void)
{
    S_Game* psGame = theGame();
    S_Bowler* psBowler = &psGame->sBowler;
    if (psBowler->iState != BOWLER_STATE_WAITING)
        return;
    psBowler->bRoundTheWicket = psBowler->bRoundTheWicket ? 0 : 1;
    BowlingSetRoundTheWicket(BowlingSideIndex(), psBowler->bRoundTheWicket);
    S_GameEngine* psEngine = theGameEngine();
    PlaceBowler(psEngine, psGame, psBowler);
    // The non-striker stands aside on the other side of his crease.
    RwV3d* pvNonStriker = psEngine != nullptr ? engineGetPlayerPosition(psEngine, SLOT_NONSTRIKER) : nullptr;
    if (pvNonStriker != nullptr)
        pvNonStriker->x = -pvNonStriker->x;
}

void BowlerHold(void)
{
    theGame()->sBowler.iState = BOWLER_STATE_HELD;
}

void BowlerDeliveryUpdate(S_GameEngine* psEngine, S_Game* psGame, S_Bowler* psBowler, float fDt)
{
    if (psGame == nullptr || psBowler == nullptr)
        return;
    psBowler->fElapsed += fDt;
    switch (psBowler->iState) {
    case BOWLER_STATE_WAITING:
        StepWaiting(psEngine, psGame, psBowler, fDt);
        break;
    case BOWLER_STATE_CHOSEN:
        psBowler->fMarkerDelay -= fDt;
        psBowler->fAimWindow -= fDt;
        if (psBowler->fMarkerDelay <= 0.0f) {
            BowlingMarkerShow();
            psGame->sBowlingAim.iState = AIM_PLACING;
            psGame->sBowlingAim.fBlinkTimer = 0.0f;
            psBowler->iState = BOWLER_STATE_AIMING;
        }
        break;
    case BOWLER_STATE_AIMING:
        StepAiming(psEngine, psGame, psBowler, fDt);
        break;
    case BOWLER_STATE_RUNUP:
        psBowler->fRunUpClock -= fDt;
        if (psBowler->fRunUpClock <= psBowler->fGaugeWindow) {
            ReplayRecordStart();
            PitchBounceFactors(&psBowler->fBounceFactor, &psBowler->fTurnFactor);
            PitchSeamDeviation(psBowler);
            psBowler->iState = BOWLER_STATE_STRIDE;
        }
        break;
    case BOWLER_STATE_STRIDE:
        StepStride(psEngine, psGame, psBowler, fDt);
        break;
    case BOWLER_STATE_RELEASED:
        if (psEngine != nullptr) {
            float fTime = 0.0f;
            if (engineGetPlayerAnimation(psEngine, SLOT_BOWLER, &fTime) == kAnimBowlerIdle)
                psBowler->iState = BOWLER_STATE_FINISHED;
        }
        break;
    default:
        break;
    }
}

void BowlerUpdate(S_GameEngine* psEngine, S_Game* psGame, S_Bowler* psBowler)
{
    if (psGame == nullptr || psBowler == nullptr)
        return;
    const float fDt = psEngine != nullptr ? psEngine->FrameTime : 0.0f;
    psGame->sBowlingAim.fAimSign = psGame->iCameraZDir < 0 ? -1.0f : 1.0f;
    if (psBowler->iState != BOWLER_STATE_HELD) {
        BowlingMarkerUpdate(psEngine, psGame, fDt);
        BowlerDeliveryUpdate(psEngine, psGame, psBowler, fDt);
    }
    if (MatchSetupIsPractice())
        KeepInPracticeArea(psEngine, psGame);
    if (s_sLocal.bSlidePending && psEngine != nullptr) {
        s_sLocal.bSlidePending = 0;
        engineMovePlayerBy(psEngine, SLOT_BOWLER, 0.0f, kBowlerNoBallSlideM * RunUpDir(psGame) * kRunUpEngineUnitsPerMetre, 0.0f,
                           kBowlerNoBallSlideS);
    }
}
