// The umpires' calls, the lbw judgement, the umpire's signals and the replay markers.
#include "lib/match/umpire/umpire.h"

#include <cmath>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/match/umpire/umpire_local.h"
#include "lib/match/umpire/umpire_timing.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"
#include "lib/wicket/wicket.h"

namespace {

// The umpires' state, shared by the functions below. UmpirePlaceForDelivery clears both flags and
// all marks before each ball, UmpireUpdate polls the ball and the bowler's animation every frame,
// and the two flags make the crease test and the lbw signal happen once per delivery. The marks
// are replay times that UmpireStartDismissalReplay turns into a replay window.
struct S_Umpire {
    int32_t bCreaseChecked;
    int32_t bLbwSignalled;
    float fReplaySide;
    float fReplayCountdown;
    float afMarks[UMPIRE_MARKS];
};

// A mark below zero means not yet recorded. The array needs one -1 per mark: an entry left out
// would start at 0 and pass for a recorded time.
S_Umpire s_sUmpire = {0, 0, 1.0f, 0.0f, {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f}};

constexpr float kBattingCreaseZ = 8.84f;
constexpr float kBowlerEndUmpireZ = -12.5f;
constexpr float kSquareLegUmpireX = -30.0f;
constexpr float kSquareLegUmpireZ = 10.0f;
constexpr float kStumpHalfWidth = 0.11f;
constexpr float kLbwSampleStep = 0.02f;   // seconds between predicted positions
// The first sample is the starting position, so 25 samples make 24 steps of 0.02, a look-ahead of
// 0.48 seconds.
constexpr int kLbwSamples = 25;
constexpr int kAutoPoint = 1;

// Animations of the scene's list.
enum : int {
    ANIM_UMPIRE_STAND = 429,
    ANIM_UMPIRE_SIGNAL_END = 428,
    ANIM_UMPIRE_OUT_A = 436,
    ANIM_UMPIRE_OUT_B = 437,
    ANIM_UMPIRE_DUCK_HIGH = 451,
    ANIM_UMPIRE_DUCK_LOW = 452,
    ANIM_STEP_TURN = 32,
    ANIM_STEP = 33,
    ANIM_STEP_SIDE = 453,
    ANIM_STEP_STOP = 6
};
constexpr int kAnimMirror = 0x800;
// Player positions from the engine are in scene units while intercept points are in metres;
// multiply by this before comparing the two.
constexpr float kUmpireSceneToMetres = 9.009009f;
constexpr float kUmpireRadToDeg = 57.29578f;
constexpr float kUmpireWatchTurnSeconds = 0.5f;

enum : int { AUDIO_NO_BALL = 110, AUDIO_WIDE = 111, AUDIO_LBW_SIGNAL = 174 };

// Ball-event reaction outcomes that are lbw appeals.
enum : int { REACTION_LBW_GIVEN = 2, REACTION_LBW_NOT_GIVEN = 9 };

// Reduces the direction of play to exactly 1 or -1, so callers can multiply by it to mirror
// positions and angles. Zero counts as 1.
int Direction(void)
{
    return theGame()->iZDir < 0 ? -1 : 1;
}

bool StrikerIsLeftHanded(void)
{
    // With no striker the answer is false, so side-dependent code treats him as right-handed.
    const S_Batsman* psStriker = BatsmanGetStriker();
    return psStriker != NULL && psStriker->iMirror != 0;
}

// True when the off side of the striker is towards +x (a right-hander facing -z or a
// left-hander facing +z are the other way round).
bool OffSideIsPositiveX(void)
{
    const bool bLeft = StrikerIsLeftHanded();
    return (Direction() == 1 && !bLeft) || (Direction() == -1 && bLeft);
}

// Brings an angle into -180..180. Dropping whole turns leaves a value between -360 and 360 with
// its sign kept, so one correction is enough: 270 becomes -90, -190 becomes 170, and 540 becomes
// 180.
float WrapDegrees(float a)
{
    a -= 360.0f * truncf(a / 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

// ---------------------------------------------------------------------------------------
// Replay camera chains: each camera of the chain shows the whole replayed point; when the
// replay reaches its end the director shows the point again and this end handler moves on
// to the next camera, clearing itself at the last.

constexpr int kChainMax = 4;
// The chain in progress. It has to outlive StartChain because ChainCallback reads it each time the
// replay reaches its end. Only the name pointers are kept, so the strings must live as long as the
// chain; the callers pass literals.
S_CameraList* s_psChainList;
const char* s_apszChain[kChainMax];
int s_iChainLength;
int s_iChainIndex;

void ChainCallback(void)
{
    // Covers a call with no camera left: the handler is removed and the current camera stays.
    if (s_iChainIndex + 1 >= s_iChainLength) {
        ReplaySetCameraCallback(NULL);
        return;
    }
    ++s_iChainIndex;
    CameraSet(s_psChainList, s_apszChain[s_iChainIndex]);
    // Removing the handler as the last camera is set stops the chain there. With four cameras,
    // three calls move the index from 0 to 3, and the third call clears the handler.
    if (s_iChainIndex + 1 >= s_iChainLength) ReplaySetCameraCallback(NULL);
}

// Shows the first camera at once and leaves the rest to ChainCallback. iCount must be at least 1,
// because the first entry is used unconditionally; names beyond kChainMax are dropped.
void StartChain(S_CameraList* psList, const char* const* apszNames, int iCount)
{
    s_psChainList = psList;
    s_iChainLength = iCount < kChainMax ? iCount : kChainMax;
    for (int i = 0; i < s_iChainLength; ++i) s_apszChain[i] = apszNames[i];
    s_iChainIndex = 0;
    CameraSet(psList, s_apszChain[0]);
    // A single camera needs no handler, and passing NULL also removes one left behind by an
    // earlier chain.
    ReplaySetCameraCallback(s_iChainLength > 1 ? ChainCallback : NULL);
}

// The bowler's appeal animations and the moment of the umpire's decision in each.
float LbwDecisionMoment(int iAnim)
{
    for (const S_UmpireDecisionMoment& r : g_asUmpireDecisionMoments)
        if (r.iAnim == iAnim)
            return r.fMoment;
    // Moments are compared as non-negative times, so -1 tells LbwSignalStep that the bowler is not
    // in one of the listed appeal animations.
    return -1.0f;
}

// Ties the umpire's raised finger to the bowler's appeal. It polls how far the appeal animation
// has run and signals once its decision moment is reached, but only after the dismissal has been
// recorded as lbw.
void LbwSignalStep(float fFrameTime)
{
    if (MatchGetRecord()->m_ucDismissal != OUT_LBW) return;
    S_GameEngine* psEngine = theGameEngine();
    float fTime = 0.0f;
    const int iAnim = engineGetPlayerAnimation(psEngine, SLOT_BOWLER, &fTime);
    const float fMoment = LbwDecisionMoment(iAnim);
    if (fMoment < 0.0f) return;
    // The camera and overlays change only once the appeal has run past 1.0, and are left alone if
    // the fielding camera is already active.
    if (fTime > 1.0f && !IgIsUserFieldingCameraActive()) {
        IgSetUserFieldingCamera(1);
        IgSetRunningOverlay(1);
        IgShowBowlingOverlays(psEngine);
    }
    // Crossing the moment this frame or already past it: either way the signal is due.
    (void)fFrameTime;
    // The time stays past the moment on later frames, so without the flag the signal and its sound
    // would restart every frame.
    if (fTime >= fMoment && !s_sUmpire.bLbwSignalled) {
        engineCreateNextAnimationControl(psEngine, SLOT_BOWLER_END_UMPIRE, 0.1f);
        const int iSignal = RandomInt(0, 1) == 0 ? ANIM_UMPIRE_OUT_B : ANIM_UMPIRE_OUT_A;
        // The first item of a blended-in controller turns from where he faces now.
        engineQueueAnimation(psEngine, SLOT_BOWLER_END_UMPIRE, iSignal, 0, 0.0f, NULL);
        engineQueueAnimationAligned(psEngine, SLOT_BOWLER_END_UMPIRE, ANIM_UMPIRE_STAND, 0);
        GameAudioEvent(AUDIO_LBW_SIGNAL);
        s_sUmpire.bLbwSignalled = 1;
    }
}

void CreaseCheck(const S_Ball* psBall)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    // Once bat or body has touched the ball, its line no longer counts for a wide or a near miss,
    // so the test is skipped for the rest of the delivery.
    if (s_sUmpire.bCreaseChecked || pMatch->m_ucBatTouched || pMatch->m_ucBodyTouched) return;
    // The wicket plane lies at +kWicketZ or -kWicketZ depending on the direction of play. The ball
    // is judged where it is on the first frame at or beyond that plane, not at the exact crossing
    // point.
    const bool bReached = Direction() == 1 ? psBall->vPos.z >= kWicketZ : psBall->vPos.z <= -kWicketZ;
    if (!bReached) return;
    s_sUmpire.bCreaseChecked = 1;
    const float fX = psBall->vPos.x;
    const float fHeight = psBall->vPos.y;
    UmpireWideTest(fX, fHeight);
    // The sound has looser limits than the near-stumps event below. A ball at x 0.32 and height
    // 0.9 triggers the sound but is not reported as near the stumps.
    if (fabsf(fX) < 0.35f && fHeight < 1.25f) GameAudioCloseToStumps();
    if (fabsf(fX) < 0.3f && fHeight < 1.0f) BallEventSetNearStumps(1);
}

struct S_PathSamples {
    RwV3d avPos[kLbwSamples];
};

// Handed to BallPredictOnCopy by UmpireWouldHitStumps. pData must point to an S_PathSamples, which
// is filled with the position before the first step and after each one.
void SamplePath(S_Ball* psCopy, void* pData)
{
    S_PathSamples* psSamples = static_cast<S_PathSamples*>(pData);
    psSamples->avPos[0] = psCopy->vPos;
    for (int i = 1; i < kLbwSamples; ++i) {
        BallStep(psCopy, kLbwSampleStep);
        psSamples->avPos[i] = psCopy->vPos;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Calls and the dismissal

int UmpireSetDismissal(int iKind)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    // The first dismissal stands: later attempts return 0 and change nothing until the record's
    // field is cleared.
    if (pMatch->m_ucDismissal != 0) return 0;
    // A no-ball rules out every dismissal except run out and retired hurt.
    if (pMatch->m_ucNoBall && iKind != OUT_RUNOUT && iKind != OUT_RETIREDHURT) return 0;
    pMatch->m_ucDismissal = static_cast<uint8_t>(iKind);
    // A wicket time already marked is kept, so the replay centres on the earlier event and not on
    // this decision.
    if (s_sUmpire.afMarks[UMPIRE_MARK_WICKET] < 0.0f) UmpireMarkWicketTime();
    // The timer is armed only while the ball is live and no countdown is running, so a second
    // event cannot prolong the wait.
    if (BallGetPhase() != BP_DEAD && !BallIsDeadTimerArmed()) BallSetDeadTimer(kUmpireDeadSeconds);
    return 1;
}

int UmpireGetDismissal(void)
{
    return MatchGetRecord()->m_ucDismissal;
}

void UmpireCallNoBall(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_ucNoBall = 1;
    GameAudioEvent(AUDIO_NO_BALL);
    // A no-ball overrides a wide already called. The reverse cannot come from UmpireWideTest,
    // which returns early once either call stands.
    pMatch->m_ucWide = 0;
}

void UmpireCallWide(void)
{
    MatchGetRecord()->m_ucWide = 1;
    GameAudioEvent(AUDIO_WIDE);
}

void UmpireWideTest(float fX, float fHeight)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    if (pMatch->m_ucWide || pMatch->m_ucNoBall) return;
    // A negative overs limit means an unlimited match; zero or more selects the limited-overs
    // distances.
    const bool bLimited = pMatch->m_sOversLimit >= 0;
    const float fInner = bLimited ? kWideInnerLimited : kWideInnerUnlimited;
    const float fOuter = bLimited ? kWideOuterLimited : kWideOuterUnlimited;
    bool bWide;
    // The inner distance applies on the off side and the outer one on the leg side, so the signs
    // swap with the striker's hand and the direction of play. A ball exactly on a limit is not
    // wide.
    if (OffSideIsPositiveX()) {
        bWide = fX > fInner || fX < -fOuter;
    } else {
        bWide = fX < -fInner || fX > fOuter;
    }
    // Height alone makes a wide only in limited-overs matches.
    if (bLimited && fHeight > kWideHeightLimited) bWide = true;
    if (bWide) UmpireCallWide();
}

int UmpireWouldHitStumps(float fRadius, float fIgnored, const RwV3d* pvImpact)
{
    (void)fIgnored;
    // Half the wicket's width plus the ball's radius, so a ball that only clips the outer stump
    // still counts as in line. A radius of 0.04 gives 0.15.
    const float w = fRadius + kStumpHalfWidth;
    // The pitching point is taken from the bowling aim, not from a recorded bounce.
    const RwV3d vPitch = theGame()->sBowlingAim.vAimPoint;
    const S_Batsman* psStriker = BatsmanGetStriker();
    // No striker, no chosen shot and a deliberate leave all count as offering no stroke.
    const bool bNoShot = psStriker == NULL || psStriker->pShot == NULL || BatsmanShotIsLeave(psStriker->pShot);
    // The lbw position rules need an impact point. With NULL they are skipped and only the
    // predicted path decides.
    if (pvImpact != NULL) {
        // Never out when the ball pitched outside leg or struck him outside the leg stump;
        // struck outside off, only when he offered no stroke.
        const float fSide = OffSideIsPositiveX() ? 1.0f : -1.0f;
        // Multiplying by the side makes positive mean off and negative mean leg for either hand.
        // With the off side towards -x, an impact at x -0.3 becomes 0.3, which is outside off when
        // w is 0.15.
        const float fPitchOff = vPitch.x * fSide, fImpactOff = pvImpact->x * fSide;
        if (fPitchOff < -w || fImpactOff < -w) return 0;
        if (fImpactOff > w && !bNoShot) return 0;
    }

    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL) return 0;
    S_PathSamples sSamples;
    S_Ball sFinal;
    BallPredictOnCopy(&sFinal, &psEngine->Ball, SamplePath, &sSamples);

    // Stumps at both ends are collected, so the test needs no knowledge of which end is being
    // attacked.
    const S_BatsmanCapsule* apStumps[2 * kWicketStumps];
    for (int i = 0; i < kWicketStumps; ++i) {
        apStumps[i] = WicketGetStump(WicketGetPosZEnd(), i);
        apStumps[kWicketStumps + i] = WicketGetStump(WicketGetNegZEnd(), i);
    }
    // Each pair of neighbouring positions is joined into a capsule as thick as the ball. Testing
    // the points alone could step over a stump: at 30 metres a second the ball covers 0.6 metres
    // between samples.
    for (int i = 0; i + 1 < kLbwSamples; ++i) {
        S_BatsmanCapsule sSegment = {};
        sSegment.fRadius = fRadius;
        sSegment.vStart = sSamples.avPos[i];
        sSegment.vAxis = {sSamples.avPos[i + 1].x - sSamples.avPos[i].x,
                          sSamples.avPos[i + 1].y - sSamples.avPos[i].y,
                          sSamples.avPos[i + 1].z - sSamples.avPos[i].z};
        for (const S_BatsmanCapsule* psStump : apStumps) {
            if (CapsuleOverlapTest(&sSegment, psStump)) return 1;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// Placing, signals and the per-frame step

void UmpirePlaceForDelivery(void)
{
    s_sUmpire.bCreaseChecked = 0;
    s_sUmpire.bLbwSignalled = 0;
    const float fDir = static_cast<float>(Direction());
    S_GameEngine* psEngine = theGameEngine();

    // The bowler's end mirrors with play: direction 1 puts him at z -12.5 with heading 90, and
    // direction -1 at z 12.5 with heading -90.
    const RwV3d vBowlerEnd = {0.0f, 0.0f, kBowlerEndUmpireZ * fDir * kMetresToEngine};
    engineResetAnimationControl(psEngine, SLOT_BOWLER_END_UMPIRE);
    engineQueueAnimation(psEngine, SLOT_BOWLER_END_UMPIRE, ANIM_UMPIRE_STAND, 0, fDir * 90.0f, &vBowlerEnd);

    float fSquareLegX = kSquareLegUmpireX * fDir;
    // Gives 180 for direction 1 and 0 for direction -1. For a left-hander the umpire crosses to
    // the other side, so both the x position and the heading are reversed below.
    float fHeading = WrapDegrees(fDir * 90.0f + 90.0f);
    if (StrikerIsLeftHanded()) {
        fSquareLegX = -fSquareLegX;
        fHeading = WrapDegrees(fHeading + 180.0f);
    }
    const RwV3d vSquareLeg = {fSquareLegX * kMetresToEngine, 0.0f, kSquareLegUmpireZ * fDir * kMetresToEngine};
    engineResetAnimationControl(psEngine, SLOT_SQUARE_LEG_UMPIRE);
    engineQueueAnimation(psEngine, SLOT_SQUARE_LEG_UMPIRE, ANIM_UMPIRE_STAND, 0, fHeading, &vSquareLeg);

    // Old marks must go before the ball is bowled; otherwise the first-contact and wicket times,
    // which are kept once set, would still belong to the previous delivery.
    for (float& fMark : s_sUmpire.afMarks) fMark = -1.0f;
    s_sUmpire.fReplaySide = fDir;
}

void UmpireSignalHeight(void)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL) return;
    engineCreateNextAnimationControl(psEngine, SLOT_BOWLER_END_UMPIRE, 0.05f);
    // The ball's height at the moment of the call picks the animation; exactly 0.8 takes the low
    // one.
    const int iAnim = psEngine->Ball.vPos.y > 0.8f ? ANIM_UMPIRE_DUCK_HIGH : ANIM_UMPIRE_DUCK_LOW;
    engineQueueAnimation(psEngine, SLOT_BOWLER_END_UMPIRE, iAnim, 0, 0.0f, NULL);
    engineQueueAnimationAligned(psEngine, SLOT_BOWLER_END_UMPIRE, ANIM_UMPIRE_SIGNAL_END, 0);
    engineQueueAnimationAligned(psEngine, SLOT_BOWLER_END_UMPIRE, ANIM_UMPIRE_STAND, 0);
}

void UmpireStepAside(void)
{
    S_GameEngine* psEngine = theGameEngine();
    RwV3d vIntercept = {0.0f, 0.0f, 0.0f};
    FieldingGetInterceptPoint(&vIntercept);
    // Multiplying by the direction turns the intercept's x into a side relative to play. With
    // direction -1, x 5 gives -5 and the left branch; an intercept straight down the middle also
    // goes left.
    const bool bLeft = vIntercept.x * static_cast<float>(Direction()) <= 0.0f;
    const int iFlags = bLeft ? kAnimMirror : 0;
    engineCreateNextAnimationControl(psEngine, SLOT_BOWLER_END_UMPIRE, 0.05f);
    // Each angle is a turn from the item before; the first turns from where he faces now.
    engineQueueAnimation(psEngine, SLOT_BOWLER_END_UMPIRE, ANIM_STEP_TURN, iFlags, bLeft ? -45.0f : 45.0f, NULL);
    for (int i = 0; i < 3; ++i) engineQueueAnimationAligned(psEngine, SLOT_BOWLER_END_UMPIRE, ANIM_STEP, iFlags);
    engineQueueAnimation(psEngine, SLOT_BOWLER_END_UMPIRE, ANIM_STEP_SIDE, iFlags, bLeft ? 75.0f : -75.0f, NULL);
    // This last item plays unmirrored on both sides, so its two turns are not opposites. The
    // queued turns add up to -80 on the left and -230 on the right.
    engineQueueAnimation(psEngine, SLOT_BOWLER_END_UMPIRE, ANIM_STEP_STOP, 0, bLeft ? -110.0f : -200.0f, NULL);
}

void UmpireWatchIntercept(void)
{
    S_GameEngine* psEngine = theGameEngine();
    const RwV3d* pvAt = psEngine != NULL ? engineGetPlayerPosition(psEngine, SLOT_BOWLER_END_UMPIRE) : NULL;
    if (pvAt == NULL) return;
    RwV3d vIntercept = {0.0f, 0.0f, 0.0f};
    FieldingGetInterceptPoint(&vIntercept);
    const float dx = vIntercept.x - pvAt->x * kUmpireSceneToMetres;
    const float dz = vIntercept.z - pvAt->z * kUmpireSceneToMetres;
    // With the umpire exactly on the intercept point there is no direction to face, so he stays as
    // he is.
    if (dx == 0.0f && dz == 0.0f) return;
    // In this heading convention 0 faces -x and 90 faces +z, hence the negated dx.
    const float fHeading = atan2f(dz, -dx) * kUmpireRadToDeg;
    // Wrapping picks the shorter way round: from heading -170 to 170 the raw difference is 340,
    // but he turns -20.
    const float fTurn = WrapDegrees(fHeading - engineGetPlayerHeading(psEngine, SLOT_BOWLER_END_UMPIRE));
    engineMovePlayerBy(psEngine, SLOT_BOWLER_END_UMPIRE, 0.0f, 0.0f, fTurn, kUmpireWatchTurnSeconds);
}

void UmpireUpdate(void)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL) return;
    const float fFrameTime = psEngine->FrameTime;

    // Zero or less means no countdown is running. Once it drops below zero this test fails, so
    // recording is stopped only once.
    if (s_sUmpire.fReplayCountdown > 0.0f) {
        s_sUmpire.fReplayCountdown -= fFrameTime;
        if (s_sUmpire.fReplayCountdown < 0.0f) ReplayRecordStop();
    }

    const S_Ball* psBall = &psEngine->Ball;
    CreaseCheck(psBall);

    CRICKETMATCH* pMatch = MatchGetRecord();
    // A delivery that bounces at least twice before the batting crease is a no-ball. The check on
    // the existing call keeps this from repeating each frame, and a wicket already broken at the
    // batting end rules it out.
    if (BallGetPhase() == BP_DELIVERED && fabsf(psBall->vPos.z) < kBattingCreaseZ && psBall->BounceCounter > 1 &&
        !pMatch->m_ucNoBall && !WicketIsBroken(WicketGetBattingEnd())) {
        UmpireCallNoBall();
        BallSetDeadTimer(kUmpireDeadSeconds);
    }

    LbwSignalStep(fFrameTime);

    // A decision for the third umpire also ends the play, but an armed timer is left to run.
    if (FieldingNeedThirdUmpire() && BallGetPhase() != BP_DEAD && !BallIsDeadTimerArmed())
        BallSetDeadTimer(kUmpireDeadSeconds);
}

int UmpireIsCreaseChecked(void)
{
    return s_sUmpire.bCreaseChecked;
}

int UmpireIsLbwSignalled(void)
{
    return s_sUmpire.bLbwSignalled;
}

// ---------------------------------------------------------------------------------------
// Replay markers and the dismissal replay

void UmpireMarkReleaseTime(void) { s_sUmpire.afMarks[UMPIRE_MARK_RELEASE] = ReplayGetTime(); }
void UmpireMarkSwingTime(void) { s_sUmpire.afMarks[UMPIRE_MARK_SWING] = ReplayGetTime(); }
void UmpireMarkFirstContactTime(void)
{
    // Only the first touch of a delivery is kept, since later contacts would move the replay's
    // pause point. The other markers overwrite their time on each call.
    if (s_sUmpire.afMarks[UMPIRE_MARK_FIRST_CONTACT] < 0.0f)
        s_sUmpire.afMarks[UMPIRE_MARK_FIRST_CONTACT] = ReplayGetTime();
}
void UmpireMarkStrokeEndTime(void) { s_sUmpire.afMarks[UMPIRE_MARK_STROKE_END] = ReplayGetTime(); }
void UmpireMarkCatchTime(void) { s_sUmpire.afMarks[UMPIRE_MARK_CATCH] = ReplayGetTime(); }
void UmpireMarkWicketTime(void) { s_sUmpire.afMarks[UMPIRE_MARK_WICKET] = ReplayGetTime(); }

float UmpireGetMark(int iMark)
{
    // An invalid index gives the same -1 as a mark not yet recorded, so callers need only one
    // check.
    if (iMark < 0 || iMark >= UMPIRE_MARKS) return -1.0f;
    return s_sUmpire.afMarks[iMark];
}

void UmpireStartReplayCountdown(float fSeconds) { s_sUmpire.fReplayCountdown = fSeconds; }
void UmpireSetReplaySide(float fSide) { s_sUmpire.fReplaySide = fSide; }
float UmpireGetReplaySide(void) { return s_sUmpire.fReplaySide; }

void UmpireSetReplaySideFromStriker(void)
{
    const int iDir = Direction();
    const S_Batsman* psStriker = BatsmanGetStriker();
    const int iEnd = psStriker != NULL ? psStriker->cEnd : 0;
    // The side equals the play direction when the striker is at the end play runs towards, and is
    // its opposite otherwise. With direction -1 and the striker at the plus-z end the side becomes
    // 1, which UmpireIsReplaySideReversed reports as reversed.
    const bool bSame = (iDir == 1 && iEnd == BATSMAN_END_PLUS_Z) || (iDir == -1 && iEnd == BATSMAN_END_MINUS_Z);
    s_sUmpire.fReplaySide = static_cast<float>(bSame ? iDir : -iDir);
}

int UmpireIsReplaySideReversed(void)
{
    return s_sUmpire.fReplaySide * static_cast<float>(Direction()) < 0.0f ? 1 : 0;
}

int UmpireStartDismissalReplay(void)
{
    S_GameEngine* psEngine = theGameEngine();
    S_Game* psGame = theGame();
    // Replay points are given relative to now, so past moments are negative: a release marked at
    // 10 with the clock at 14 begins at -4.
    const float fNow = ReplayGetTime();
    const float* afMark = s_sUmpire.afMarks;
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iReaction = BallEventGetReaction();

    // The cases run in order and the first match wins. This one tests the appeal's outcome and not
    // the dismissal, so an appeal turned down is replayed too.
    if (iReaction == REACTION_LBW_NOT_GIVEN || iReaction == REACTION_LBW_GIVEN) {
        ReplayClearAutoPoints();
        ReplaySetAutoBegin(psEngine, kAutoPoint, afMark[UMPIRE_MARK_RELEASE] - fNow);
        ReplaySetAutoEnd(psEngine, kAutoPoint, afMark[UMPIRE_MARK_FIRST_CONTACT] + 0.1f - fNow);
        ReplaySetAutoPause(psEngine, kAutoPoint, afMark[UMPIRE_MARK_FIRST_CONTACT] - fNow, 3.0f);
        // This replay uses a single camera set directly, so a handler left from an earlier chain
        // must be removed or it would switch cameras at the end.
        ReplaySetCameraCallback(NULL);
        CameraSet(ReplayGetAutoReplayCameras(), "LBW");
        IgSetPitchStripVisible(1);
        ReplayQueueAutoReplay(psGame, kAutoPoint, 0);
        return 1;
    }

    if (FieldingNeedThirdUmpire()) {
        // The window runs half a second either side of the wicket. A wicket at 20 is shown from
        // 19.5 to 20.5 and held at 20.1, just after the event.
        const float fWicket = afMark[UMPIRE_MARK_WICKET];
        ReplayClearAutoPoints();
        ReplaySetAutoBegin(psEngine, kAutoPoint, fWicket - 0.5f - fNow);
        ReplaySetAutoRewind(psEngine, kAutoPoint, fWicket - 0.5f - fNow);
        ReplaySetAutoEnd(psEngine, kAutoPoint, fWicket + 0.5f - fNow);
        ReplaySetAutoPause(psEngine, kAutoPoint, fWicket + 0.1f - fNow, 2.0f);
        static const char* const s_apszSide[] = {"Bowled_Side_1", "Bowled_Side_2"};
        static const char* const s_apszReversed[] = {"Bowled_Side_1_Reversed", "Bowled_Side_2_Reversed"};
        StartChain(ReplayGetAutoReplayCameras(), UmpireIsReplaySideReversed() ? s_apszReversed : s_apszSide, 2);
        ReplayQueueAutoReplay(psGame, kAutoPoint, 0);
        return 1;
    }

    const int iKind = pMatch->m_ucDismissal;
    if (iKind == OUT_BOWLED || iKind == OUT_CAUGHT || iKind == OUT_RUNOUT || iKind == OUT_STUMPED) {
        const S_Batsman* psStriker = BatsmanGetStriker();
        const bool bCaught = FieldingGetCaughtFlag() != 0;
        // An edge counts only when a catch was made. The replay then starts at the swing instead
        // of the release, to concentrate on the contact.
        const bool bEdge = bCaught && psStriker != NULL && psStriker->bEdgeApplied;
        const float fBegin = bEdge ? afMark[UMPIRE_MARK_SWING] : afMark[UMPIRE_MARK_RELEASE];
        const float fEnd = afMark[UMPIRE_MARK_WICKET] + 1.0f;
        ReplayClearAutoPoints();
        ReplaySetAutoBegin(psEngine, kAutoPoint, fBegin - fNow);
        ReplaySetAutoEnd(psEngine, kAutoPoint, fEnd - fNow);
        if (bEdge) {
            const char* pszCamera;
            if (!StrikerIsLeftHanded()) {
                pszCamera = RandomInt(0, 1) == 0 ? "Left_Handed_1" : "Left_Handed_2";
            } else {
                pszCamera = RandomInt(0, 1) == 0 ? "Right_Handed_1" : "Right_Handed_2";
            }
            StartChain(ReplayGetAutoReplayCameras(), &pszCamera, 1);
        } else if (iKind == OUT_BOWLED) {
            // Four names fill the chain to kChainMax; a fifth would be dropped unless that limit
            // is raised.
            static const char* const s_apszBowled[] = {"Bowled_Side_1", "Bowled_Side_2", "Bowled_Straight",
                                                       "Bowled_StumpCam"};
            StartChain(ReplayGetAutoReplayCameras(), s_apszBowled, 4);
        } else if (bCaught) {
            const char* pszCamera = RandomInt(0, 1) == 0 ? "Slip1" : "Slip2";
            StartChain(ReplayGetUserCameras(), &pszCamera, 1);
        } else {
            // What remains here is a dismissal with no catch flagged, such as a run out or
            // stumping, which uses the user camera list.
            const char* pszCamera = "Default";
            StartChain(ReplayGetUserCameras(), &pszCamera, 1);
        }
        ReplayQueueAutoReplay(psGame, kAutoPoint, 0);
        return 1;
    }

    // Boundaries are replayed only when the bat touched the ball, because the window is built from
    // the first contact and the end of the stroke.
    if (FieldingIsBoundary() && pMatch->m_ucBatTouched) {
        const float fBegin = afMark[UMPIRE_MARK_FIRST_CONTACT] - 0.5f;
        const float fEnd = afMark[UMPIRE_MARK_STROKE_END];
        ReplayClearAutoPoints();
        ReplaySetAutoBegin(psEngine, kAutoPoint, fBegin - fNow);
        ReplaySetAutoEnd(psEngine, kAutoPoint, fEnd - fNow);
        const char* pszCamera;
        // The range includes both ends; a draw of 1 has no case of its own and falls to the
        // default, so the six cameras share the draw.
        switch (RandomInt(1, 6)) {
        case 2: pszCamera = "SideTwo"; break;
        case 3: pszCamera = "Slip1"; break;
        case 4: pszCamera = "Slip2"; break;
        case 5: pszCamera = "Batsman_1"; break;
        case 6: pszCamera = "Batsman_2"; break;
        default: pszCamera = "SideOne"; break;
        }
        StartChain(ReplayGetAutoReplayCameras(), &pszCamera, 1);
        ReplayQueueAutoReplay(psGame, kAutoPoint, 0);
        return 1;
    }
    // Zero tells the caller that no replay was queued and no replay points were changed.
    return 0;
}
