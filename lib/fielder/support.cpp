// What the rest of the side does while one fielder chases the ball: the reactions to a take,
// the fake chasers and far cover fielders who run at the ball, the covering fielder who
// dives or stops near its path, the close-in and slip starts after the stroke and the
// back-up run behind the keeper's stumps.

#include <cmath>
#include <initializer_list>
#include <utility>

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"

namespace {

// Works out which of the other fielders should move, in what direction and for how long, and
// queues their animations. Most of the running goes through FieldingSendFielderTo, which may
// replace the fielder it was asked to send with the nearest free one. The slots already used in a
// ball are kept in aiEndFielder, where -1 marks a free entry: 1 to 3 for the fake chasers, 6 and 7
// for far cover. Those entries and the once-only flags stop repeated calls from picking the same
// fielder again. The slip and close-in checks feed the same path through a point ahead of the
// ball.
constexpr float kSupportRadToDeg = 57.29578f;
constexpr int kSupportMirror = AC_MIRROR;
constexpr float kSupportPi = 3.14159265f;
constexpr float kPointLimit = 55.0f;
// Fielders' record types.
constexpr int kTypeCloseIn = 0;
// These two numbers must match the types that the stand-up routines in stumps.cpp write into the
// fielder records.
constexpr int kTypeSlip = 3;

S_GameEngine* SupportEngine(void)
{
    return g_psFieldEngine != NULL ? g_psFieldEngine : theGameEngine();
}

// A slot without a record gives -1, which is neither close-in nor slip, so the tests below treat
// it as an outfielder.
int SupportFielderType(int iSlot)
{
    const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
    return psFielder != NULL ? psFielder->type : -1;
}

bool StrikerPlayedShot(void)
{
    const S_Batsman* psStriker = BatsmanGetStriker();
    return psStriker != NULL && psStriker->pShot != NULL;
}

bool Boundary(const S_Field* f)
{
    return f->bFour || f->bSix;
}

float Clamp(float v, float fLimit)
{
    return v > fLimit ? fLimit : v < -fLimit ? -fLimit : v;
}

// Each axis is limited on its own, so the bound is a square and a corner point can still be about
// 78 m from the middle. The height is left alone.
void ClampPoint(RwV3d* pv)
{
    pv->x = Clamp(pv->x, kPointLimit);
    pv->z = Clamp(pv->z, kPointLimit);
}

// A point pushed away from the middle towards the rope, one axis at a time: well inside by
// 10 m, nearer the rope by 5 m; beyond the outer band it stays.
float PushOut(float v, float fPositiveOuter, float fNegativeOuter)
{
    // With outer limits of 50 and -50, 30 becomes 40, 45 becomes 50, 48 becomes 53, and 52 stays.
    // Zero is taken by the negative side and becomes -10.
    if (v > 0.0f && v < 45.0f)
        return v + 10.0f;
    if (v >= 45.0f && v < fPositiveOuter)
        return v + 5.0f;
    if (v <= 0.0f && v > -45.0f)
        return v - 10.0f;
    if (v <= -45.0f && v > fNegativeOuter)
        return v - 5.0f;
    return v;
}

void PushPoint(RwV3d* pv, float fPositiveOuter, float fNegativeOuter)
{
    pv->x = PushOut(pv->x, fPositiveOuter, fNegativeOuter);
    pv->z = PushOut(pv->z, fPositiveOuter, fNegativeOuter);
}

float FromMiddle(const RwV3d& v)
{
    return sqrtf(v.x * v.x + v.z * v.z);
}

float Between(const RwV3d& a, const RwV3d& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return sqrtf(dx * dx + dz * dz);
}

// The player's own place on the ground, engine units, for a start position.
RwV3d GroundAt(S_GameEngine* psEngine, int iSlot)
{
    // The position is returned by value, so a start point taken before a controller reset still
    // holds afterwards. A slot without a position gives the origin.
    const RwV3d* pv = engineGetPlayerPosition(psEngine, iSlot);
    return pv != NULL ? RwV3d{pv->x, 0.0f, pv->z} : RwV3d{0.0f, 0.0f, 0.0f};
}

bool MirroredDirection(int d)
{
    return d == 10 || d == 18 || d == 42 || d == 50;
}

float Duration(S_GameEngine* psEngine, int iAnim)
{
    return engineGetAnimationDuration(psEngine, iAnim);
}

// An animation without a timing entry gives 0, so a throw time built from it falls at the present
// fielding time.
float TimingCatch(int iAnim)
{
    const S_FieldingAnimTiming* psTiming = FieldingGetAnimTiming(iAnim);
    return psTiming != NULL ? psTiming->rCatchTime : 0.0f;
}

// Blends into a fresh controller and queues the items in turn.
void BlendIn(S_GameEngine* psEngine, int iSlot, float fBlend, std::initializer_list<std::pair<int, int>> asItems)
{
    engineCreateNextAnimationControl(psEngine, iSlot, fBlend);
    // Entries with an animation of 0 or less are skipped, so a caller can pass a follow-up that
    // may not be set. The items have no start position, so they carry on from where the player is.
    for (const auto& sItem : asItems)
        if (sItem.first > 0)
            engineQueueAnimation(psEngine, iSlot, sItem.first, sItem.second, 0.0f, NULL);
}

// ---------------------------------------------------------------------------------------
// Reactions to a take

void ChaserCatchCelebration(S_Field* f, S_GameEngine* psEngine, int iChaser, int iHand)
{
    f->bCatchReactionsDone = 1;
    // This celebration is started afresh from a new heading, so his slide is stopped and his
    // controller reset first. The other follow-ups blend out of the catch where he stands.
    if (f->iFollowAnim == ANIM_WICK03) {
        engineStopPlayerMove(psEngine, iChaser);
        const RwV3d vAt = FieldingPlayerPosMetres(iChaser);
        const RwV3d& b = psEngine->Ball.vPos;
        // A point at 0.35 of the ball's position lies towards the middle: a ball at x 20, z 40
        // gives x 7, z 14. He therefore celebrates facing the pitch.
        const RwV3d vLook = {b.x * 0.35f, b.y * 0.35f, b.z * 0.35f};
        const float fAngle = FieldingHeadingDegrees(&vAt, &vLook);
        f->iAnimFlagsUsed = iHand == 0 ? kSupportMirror : 0;
        engineResetAnimationControl(psEngine, iChaser);
        const RwV3d vStart = *engineGetPlayerPosition(psEngine, iChaser);
        engineQueueAnimation(psEngine, iChaser, ANIM_WICK03, f->iAnimFlagsUsed | AC_PLAY, fAngle, &vStart);
        engineQueueAnimation(psEngine, iChaser, ANIM_MILL02, AC_PLAY, 0.0f, NULL);
        engineQueueAnimation(psEngine, iChaser, ANIM_MILL02A, AC_CYCLE, 0.0f, NULL);
    } else {
        BlendIn(psEngine, iChaser, 0.05f,
                {{f->iFollowAnim, f->iAnimFlagsUsed | AC_PLAY}, {ANIM_MILL02, AC_PLAY}, {ANIM_MILL02A, AC_CYCLE}});
    }
    // The time at which the ball leaves his hand is the present fielding time plus the catch time
    // listed for the celebration.
    f->rCelebThrowTime = f->rFieldingTime + TimingCatch(f->iFollowAnim);
}

// Carries the chaser on from a take that is not a celebrated catch. It sets the same done flag as
// the celebration, but stores -1 in place of a throw time.
void ChaserTakeFollowUp(S_Field* f, S_GameEngine* psEngine, int iChaser)
{
    f->bCatchReactionsDone = 1;
    if (f->iFollowAnim == ANIM_WICK04) {
        engineStopPlayerMove(psEngine, iChaser);
        const int bMirror = f->iAnimFlags != 0 ? 1 : 0;
        // The difference between the two root headings turns him so that ANIM_WICK04 picks up from
        // the pose of ANIM_CATCH10, with 18 degrees more or less according to the mirroring.
        // Headings of 0.5 and 0.2 radians unmirrored give 17.2 - 18, about -0.8 degrees.
        const float fAngle = (engineGetAnimationRootHeading(ANIM_WICK04, bMirror) -
                              engineGetAnimationRootHeading(ANIM_CATCH10, bMirror)) *
                                 kSupportRadToDeg +
                             (f->iAnimFlags != 0 ? 18.0f : -18.0f);
        engineQueueAnimation(psEngine, iChaser, ANIM_WICK04, f->iAnimFlags | AC_PLAY, fAngle, NULL);
        engineQueueAnimation(psEngine, iChaser, ANIM_MILL02, AC_PLAY, 0.0f, NULL);
        engineQueueAnimation(psEngine, iChaser, ANIM_MILL02A, AC_CYCLE, 0.0f, NULL);
    } else {
        BlendIn(psEngine, iChaser, 0.01f, {{f->iFollowAnim, AC_PLAY}, {ANIM_MILL02, AC_PLAY}, {ANIM_MILL02A, AC_CYCLE}});
    }
    FieldingSetChaserAnimSpeed(psEngine, iChaser, 1.0f);
    f->rCelebThrowTime = -1.0f;
}

// Chooses a reaction by who is nearest: within 15 m of the stumps on the iZDir side a fielder
// celebrates there, within 15 m of the chaser he celebrates with him, and from farther off he
// turns according to his heading to the stumps. The stumps are tested first, so they win when both
// are close.
void BystanderReaction(S_GameEngine* psEngine, int iSlot, int iChaser)
{
    const RwV3d S = {0.0f, 0.0f, 10.0f * static_cast<float>(g_psGame->iZDir)};
    const RwV3d P = FieldingPlayerPosMetres(iSlot);
    if (Between(P, S) < 15.0f) {
        const int r = RandomInt(1, 10);
        BlendIn(psEngine, iSlot, 0.05f,
                {{r % 4 == 2 ? ANIM_WICK13 : ANIM_WICK15, AC_PLAY}, {ANIM_UMP01A, AC_PLAY}, {ANIM_UMP01B, AC_CYCLE}});
    } else if (iChaser > 0 && Between(P, FieldingPlayerPosMetres(iChaser)) < 15.0f) {
        const int r = RandomInt(1, 10);
        // Multiples of four give ANIM_KEEP27 and odd numbers ANIM_KEEP26, which leaves draws such
        // as 2 and 6 for ANIM_WICK13.
        const int iAnim = r % 4 == 0 ? ANIM_KEEP27 : (r % 2) == 1 ? ANIM_KEEP26 : ANIM_WICK13;
        BlendIn(psEngine, iSlot, 0.05f, {{iAnim, AC_PLAY}, {ANIM_BASIC08, AC_PLAY}, {ANIM_BASIC04D, AC_CYCLE}});
    } else {
        // Only the size of the heading counts, so left and right are treated alike. Below 50
        // degrees the slot number varies the animation: slot 6 gets ANIM_WICK07A and slot 7
        // ANIM_WICK07.
        const float a = fabsf(FieldingHeadingDegrees(&P, &S));
        if (a < 50.0f)
            BlendIn(psEngine, iSlot, 0.05f, {{iSlot % 3 != 0 ? ANIM_WICK07 : ANIM_WICK07A, AC_PLAY}, {ANIM_BASIC07, AC_CYCLE}});
        else if (a < 150.0f)
            BlendIn(psEngine, iSlot, 0.05f, {{ANIM_WICK08, AC_PLAY}, {ANIM_BASIC07, AC_CYCLE}});
        else
            BlendIn(psEngine, iSlot, 0.05f, {{ANIM_BASIC15, AC_PLAY}, {ANIM_WICK07A, AC_PLAY}, {ANIM_BASIC07, AC_CYCLE}});
    }
    engineSetAnimationSpeed(psEngine, iSlot, RandomFloat(0.7f, 1.35f));
}

// ---------------------------------------------------------------------------------------
// Sending fielders

// The nearest fielder to p who may run at the ball as a fake chaser; 0 when none.
int NearestFakeChaser(const S_Field* f, const RwV3d& p, int iChaser)
{
    int iBest = 0;
    float fBest = 0.0f;
    for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot) {
        // Passing over the slots in entries 1 to 3 is what makes repeated calls return different
        // fielders.
        if (iSlot == f->iLastFielder || iSlot == iChaser || iSlot == f->aiEndFielder[1] || iSlot == f->aiEndFielder[2] ||
            iSlot == f->aiEndFielder[3])
            continue;
        const int iType = SupportFielderType(iSlot);
        const bool bOutfielder = iType != kTypeCloseIn && iType != kTypeSlip;
        // A slip may go only when the second entry is filled and the striker has played no shot.
        // On a boundary the type does not matter, and close-in fielders may go as well.
        const bool bSlipAllowed = iType == kTypeSlip && f->aiEndFielder[2] != -1 && !StrikerPlayedShot();
        if (!bOutfielder && !Boundary(f) && !bSlipAllowed)
            continue;
        const float d = Between(FieldingPlayerPosMetres(iSlot), p);
        // Slot 0 serves as the mark for nobody found, so the first candidate is taken whatever his
        // distance. On a tie the lower slot stays.
        if (iBest == 0 || d < fBest) {
            iBest = iSlot;
            fBest = d;
        }
    }
    return iBest;
}

// A far cover fielder's start and mirror for a run at p.
void FarCoverStart(int iSlot, const RwV3d& p, int* piStart, int* piMirror)
{
    // The angle is brought within half a turn either way before its size is compared with 0.8. An
    // angle of 5.5 becomes about -0.78, a slight turn, where the raw value would have counted as a
    // wide one.
    float phi = FieldingAngleToPoint(iSlot, &p);
    while (phi > kSupportPi)
        phi -= 2.0f * kSupportPi;
    while (phi < -kSupportPi)
        phi += 2.0f * kSupportPi;
    const int e = FieldingClassifyRunDirection(iSlot, &p, phi);
    const bool bWide = e == 18 || e == 21 || e == 50 || e == 52 || e == 12 || e == 10 || fabsf(phi) > 0.8f;
    *piStart = bWide ? ANIM_BASIC14 : ANIM_BASIC13;
    *piMirror = MirroredDirection(e) ? kSupportMirror : 0;
}

// The two far cover fielders run in from the deep, once a ball before any throw.
void SendFarCover(S_Field* f, S_GameEngine* psEngine, RwV3d p, int iChaser, int M)
{
    // Picks up to two fielders from beyond 50 m and runs them at the ball. p is a copy, so the
    // changes made to it here do not reach the caller.
    LogPrintf("\nCHECK 1\n");
    int iSharedStart = -1;
    int aiMirror[2] = {0, 0};
    if (!f->bFarCoverSent) {
        LogPrintf("\nCHECK 2\n");
        for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot) {
            if (SupportFielderType(iSlot) == kTypeCloseIn || iSlot == iChaser || iSlot == f->iLastFielder)
                continue;
            const float fOut = FromMiddle(FieldingPlayerPosMetres(iSlot));
            int iEntry = -1;
            // The first fielder found beyond 50 m takes entry 6. Entry 7 then needs one who is
            // also within 50 m of p, which by that time has been replaced by the clamped intercept
            // point. The search ends when entry 7 is filled.
            if (f->aiEndFielder[6] == -1) {
                if (fOut > 50.0f)
                    iEntry = 6;
            } else if (f->aiEndFielder[7] == -1) {
                if (fOut > 50.0f && Between(FieldingPlayerPosMetres(iSlot), p) < 50.0f)
                    iEntry = 7;
            }
            if (iEntry < 0)
                continue;
            f->aiEndFielder[iEntry] = iSlot;
            p = f->vInterceptPoint;
            ClampPoint(&p);
            FarCoverStart(iSlot, p, &iSharedStart, &aiMirror[iEntry - 6]);
            if (iEntry == 7)
                break;
        }
    }
    for (int k = 0; k < 2; ++k) {
        const int iSlot = f->aiEndFielder[6 + k];
        if (iSlot == -1 || iSlot == iChaser || iSlot == f->iLastFielder)
            continue;
        // The point is pushed again for the second man, so he aims farther out than the first.
        // From x 30, z 38 the first gets x 40, z 48 and the second x 50, z 53.
        PushPoint(&p, 50.0f, -50.0f);
        // A point still within 50 m of the middle after the push is not one for the deep fielders,
        // so they stay put.
        if (f->bFarCoverSent || FromMiddle(p) <= 50.0f)
            continue;
        const int iStart = !Boundary(f) ? ANIM_BASIC13 : iSharedStart;
        const int m = aiMirror[k];
        const RwV3d vAt = FieldingPlayerPosMetres(iSlot);
        engineResetAnimationControl(psEngine, iSlot);
        const RwV3d vStart = GroundAt(psEngine, iSlot);
        if (iStart > 0)
            engineQueueAnimation(psEngine, iSlot, iStart, m | AC_PLAY, FieldingHeadingDegrees(&vAt, &p), &vStart);
        if (k == 0)
            LogPrintf("FAKE? ---------------------------   1\n");
        engineQueueAnimationAligned(psEngine, iSlot, ANIM_BASIC30, m | AC_PLAY);
        engineQueueAnimationAligned(psEngine, iSlot, ANIM_BASIC30, m | AC_PLAY);
        engineQueueAnimationAligned(psEngine, iSlot, ANIM_FIELD42, M | AC_PLAY);
        engineQueueAnimationAligned(psEngine, iSlot, ANIM_BASIC04D, m | AC_CYCLE);
        engineSetAnimationSpeed(psEngine, iSlot, 0.73f);
        if (k == 1)
            f->bFarCoverSent = 1;
    }
    // Set even when nobody was sent, so far cover gets one attempt a ball.
    f->bFarCoverSent = 1;
}

// The point ahead of the ball (one second on), where the next fielder runs to cover a
// close catch that beats the catcher.
void SendNextAfterCatcher(int c)
{
    // Works out where a missed close catch would go and sends fielders there. A negative c means
    // there is no catcher and nothing is done.
    S_GameEngine* psEngine = SupportEngine();
    if (g_psField == NULL || psEngine == NULL || c < 0)
        return;
    // The next slot up is asked for, so 7 gives 8, while 8 and above go round to 4.
    const int n = c < 8 ? c + 1 : 4;
    const S_Ball& rBall = psEngine->Ball;
    RwV3d vAhead = {rBall.vPos.x + rBall.vVel.x, rBall.vPos.y + rBall.vVel.y, rBall.vPos.z + rBall.vVel.z};
    // The shared intercept has to be changed as well as the argument, because
    // FieldingSendFielderTo heads its runners for vInterceptPoint.
    g_psField->vInterceptPoint = vAhead;
    // While entries 1 to 3 are free, each call fills the next one with the nearest fielder, so the
    // three calls with one slot can send three different men.
    for (int i = 0; i < 3; ++i)
        FieldingSendFielderTo(n, &vAhead, 50);
}

}  // namespace

void FieldingCatchReactions(void)
{
    S_Field* f = g_psField;
    S_GameEngine* psEngine = SupportEngine();
    if (f == NULL || psEngine == NULL || g_psGame == NULL)
        return;
    const int iChaser = FieldingGetActiveFielder();
    const int iReceiver = f->iLastFielder;
    const int iHand = BallGetHolderHand();
    // The animations are mirrored to suit the hand holding the ball. ANIM_WICK10 is taken the
    // other way round, so its test is reversed.
    f->iAnimFlagsUsed = iHand != 0 ? kSupportMirror : 0;
    if (f->iFollowAnim == ANIM_WICK10)
        f->iAnimFlagsUsed = iHand == 0 ? kSupportMirror : 0;
    for (int iSlot = FIELD_SLOT_BOWLER; iSlot <= FIELD_SLOT_KEEPER; ++iSlot) {
        // The chaser is tested before the receiver, so a fielder who is both reacts as the chaser.
        // A chaser with no follow-up animation keeps what he is playing.
        if (iSlot == iChaser) {
            const bool bCatch = f->bOnTheFull && f->bFielded &&
                                FieldingAnimIsOneOf(f->iFollowAnim, {ANIM_CATCH08, ANIM_WICK03, ANIM_WICK05, ANIM_WICK10,
                                                                     ANIM_WICK12});
            if (bCatch)
                ChaserCatchCelebration(f, psEngine, iSlot, iHand);
            else if (f->iFollowAnim >= 1)
                ChaserTakeFollowUp(f, psEngine, iSlot);
        } else if (iSlot == iReceiver) {
            const int r = RandomInt(1, 10);
            const float s = RandomFloat(0.7f, 1.35f);
            BlendIn(psEngine, iSlot, 0.05f,
                    {{(r % 2) == 0 ? ANIM_KEEP25A : ANIM_KEEP25, AC_PLAY}, {ANIM_MILL02, AC_PLAY}, {ANIM_MILL02A, AC_CYCLE}});
            engineSetAnimationSpeed(psEngine, iSlot, s);
        } else {
            BystanderReaction(psEngine, iSlot, iChaser);
        }
    }
}

// The caller's point is left as it was: changed in place, a caller sending the next fielder
// with the same vector would send him to a point in the wrong units.
void FieldingSendFielderTo(int iSlot, RwV3d* pvPoint, int iSample)
{
    S_Field* f = g_psField;
    S_GameEngine* psEngine = SupportEngine();
    // Drawn before the early returns, so each call uses up a random number. It only varies how
    // long the later fielders run on a boundary.
    const int k = RandomInt(1, 3);
    if (f == NULL || psEngine == NULL || g_psGame == NULL || pvPoint == NULL)
        return;
    RwV3d p = *pvPoint;
    ClampPoint(&p);
    if (f->bBowlerNearEnd)
        return;
    int a = iSlot;
    // A close-in fielder is swapped for slot 3, or for slot 4 if he is slot 3 himself. The slip
    // test that follows is made on the new slot.
    if (SupportFielderType(a) == kTypeCloseIn)
        a = a == 3 ? 4 : 3;
    if ((SupportFielderType(a) == kTypeSlip && StrikerPlayedShot()) || a == f->iLastFielder)
        return;
    const int iChaser = FieldingGetActiveFielder();
    const bool bBoundary = Boundary(f) != 0;

    // Fake chasers: the first three sent each ball run at the intercept itself.
    if (f->aiEndFielder[3] == -1) {
        p = f->vInterceptPoint;
        ClampPoint(&p);
        // The asked slot is replaced by the nearest free fielder, who is written into the first
        // free entry. If the chaser was asked for, no entry is used and he is turned away further
        // down.
        if (a != iChaser) {
            a = NearestFakeChaser(f, p, iChaser);
            for (int e = 1; e <= 3; ++e) {
                if (f->aiEndFielder[e] == -1) {
                    f->aiEndFielder[e] = a;
                    break;
                }
            }
        }
    }
    if (bBoundary)
        PushPoint(&p, 55.0f, -55.0f);

    // Which way he turns: a fielder set facing well off the line turns by the difference.
    float theta = FieldingAngleToPoint(a, &p);
    const S_Fielder* psFielder = FieldingFielderOfSlot(a);
    const float fHeading = psFielder != NULL ? psFielder->rHeading : 0.0f;
    // Subtracting his set heading leaves the turn he really has to make. On a boundary, or when
    // the heading is half a radian or less, the plain angle is used.
    if (!bBoundary && (fHeading > 0.5f || fHeading < -0.5f))
        theta -= fHeading;
    const int d = FieldingClassifyRunDirection(a, &p, theta);
    const float L = FromMiddle(FieldingPlayerPosMetres(a));
    const float t = fabsf(theta);
    int B = -1;
    // The sharpest turns are tested first, and the first two starts are kept for fielders within
    // 50 m. A turn of 2.5 therefore gives ANIM_BASIC15 at 30 m from the middle but falls through
    // to ANIM_BASIC14 at 60 m.
    if ((t > 2.42f || d == 18 || d == 21) && L < 50.0f)
        B = ANIM_BASIC15;
    else if ((d == 50 || d == 52 || t > 1.9f) && L < 50.0f)
        B = ANIM_BASIC14A;
    else if (d == 12 || d == 10 || t > 0.8f)
        B = ANIM_BASIC14;
    else if (d == 42 || d == 44 || t > 0.68f)
        B = ANIM_BASIC14E;
    else if (t < 0.68f)
        B = ANIM_BASIC13;
    const int M = MirroredDirection(d) ? kSupportMirror : 0;

    int n = 0;
    if (B != -1) {
        // Counts the running loops that fit before the intercept. The start is expressed in loops
        // and two are held back: an intercept time of 6 with a start of 1.2 and a loop of 0.6
        // gives 6 - 2 - 2 = 2.
        n = static_cast<int>(FieldingGetInterceptTime() - Duration(psEngine, B) / Duration(psEngine, ANIM_BASIC30) - 2.0f);
        if (f->bBackUpPlanned) {
            if (n < 1 && iSample > 24)
                n = 1;
            if (n < 2 && iSample > 50)
                n = 2;
        } else {
            // The second and third men sent run longer, which spreads their stops. Boundary counts
            // replace this sum, and the limit of five applies only when there is no boundary.
            if (f->iFieldersSent == 1)
                n += 2;
            else if (f->iFieldersSent == 2)
                n += 3;
            if (bBoundary)
                n = f->iFieldersSent <= 0 ? 4 : k + 8;
            if (bBoundary && a == 9)
                n = 0;
            if (!bBoundary && n > 5)
                n = 5;
        }
        if (n < 0)
            n = 0;
    }
    // Turns away the low slots, among them the 0 that NearestFakeChaser returns when it finds
    // nobody.
    if (a <= FIELD_SLOT_BOWLER)
        return;

    // The run is aimed at the intercept point rather than the caller's point. It is pushed out on
    // a boundary and clamped afterwards, so the push cannot carry it past 55 m on either axis.
    RwV3d q = f->vInterceptPoint;
    if (bBoundary)
        PushPoint(&q, 50.0f, -55.0f);
    ClampPoint(&q);
    const RwV3d vAt = FieldingPlayerPosMetres(a);
    const float h = FieldingHeadingDegrees(&vAt, &q);
    if (bBoundary) {
        const float fToQ = Between(vAt, q);
        // On a boundary the distance sets the number of loops, so he does not run far past the
        // point: 22 m gives 5. From 35 m up the earlier count stands.
        n = fToQ < 7.0f ? 1 : fToQ < 15.0f ? 2 : fToQ < 20.0f ? 4 : fToQ < 25.0f ? 5 : fToQ < 30.0f ? 6 : fToQ < 35.0f ? 7 : n;
    }
    // These tests are repeated because the slot may have been swapped since the first ones. The
    // controller is reset only below this point, so a fielder turned away here keeps his
    // animation.
    if (a == iChaser || SupportFielderType(a) == kTypeCloseIn || (SupportFielderType(a) == kTypeSlip && StrikerPlayedShot()) ||
        a == f->iFlagPlayer)
        return;
    const RwV3d vStart = GroundAt(psEngine, a);

    // After a six one fielder reacts to the ball going over instead of running. The flag then
    // sends later calls on to the ordinary runs.
    if (f->bSix && !f->bSixReactionDone && a != f->iLastFielder) {
        engineResetAnimationControl(psEngine, a);
        const int iAnim = RandomFloat(0.1f, 1.0f) > 0.85f ? ANIM_FIELD20C : ANIM_FIELD20B;
        engineQueueAnimation(psEngine, a, iAnim, M | AC_PLAY, h, &vStart);
        engineQueueAnimationAligned(psEngine, a, ANIM_UMP01A, M | AC_PLAY);
        engineQueueAnimationAligned(psEngine, a, ANIM_UMP01B, M | AC_CYCLE);
        f->bSixReactionDone = 1;
        return;
    }
    // The third fake chaser makes only a short start and pulls up. His slot is copied over the
    // first entry as well.
    if (a == f->aiEndFielder[3] && a != f->iLastFielder) {
        engineResetAnimationControl(psEngine, a);
        f->aiEndFielder[1] = a;
        engineQueueAnimation(psEngine, a, ANIM_BASIC13, AC_PLAY, h, &vStart);
        engineQueueAnimationAligned(psEngine, a, ANIM_BASIC18A, M | AC_PLAY);
        engineQueueAnimationAligned(psEngine, a, ANIM_BASIC07, M | AC_PLAY);
        engineQueueAnimationAligned(psEngine, a, ANIM_BASIC08, M | AC_PLAY);
        engineQueueAnimationAligned(psEngine, a, ANIM_BASIC04D, M | AC_CYCLE);
        engineSetAnimationSpeed(psEngine, a, 0.85f);
        return;
    }
    if (f->iThrowCount < 1 && !g_bRefielding && !f->bBowlerNearEnd)
        SendFarCover(f, psEngine, p, iChaser, M);

    if (a == f->iLastFielder)
        return;
    engineResetAnimationControl(psEngine, a);
    if (B != -1) {
        // Within 30 m of the middle there is little room for a turning start, so the straight one
        // is used. The loop count above was still worked out from the original start.
        if (L < 30.0f && !bBoundary)
            B = ANIM_BASIC13;
        engineQueueAnimation(psEngine, a, B, M | AC_PLAY, h, &vStart);
    }
    const float R = RandomFloat(0.8f, 10.8f);
    for (int i = 0; i < n; ++i) {
        const bool bFirstAfterStart = i == 0 && B != ANIM_BASIC13;
        // One draw fixes the pattern for the whole run. After a turning start, an R of 7 gives
        // ANIM_BASIC30 and then ANIM_BASIC16 for the rest, while an R of 3 gives the reverse.
        const int iLoop = bFirstAfterStart ? (R > 5.8f ? ANIM_BASIC30 : ANIM_BASIC16) : (R < 5.8f ? ANIM_BASIC30 : ANIM_BASIC16);
        engineQueueAnimationAligned(psEngine, a, iLoop, M | AC_PLAY);
    }
    ++f->iFieldersSent;
    engineQueueAnimationAligned(psEngine, a, ANIM_FIELD21, M | AC_PLAY);
    engineQueueAnimationAligned(psEngine, a, ANIM_BASIC04D, M | AC_CYCLE);

    engineSetAnimationSpeed(psEngine, a, RandomFloat(0.74f, 0.772f));
    if (!bBoundary) {
        // An entry can hold 0 when no fielder was free: that slot is the striker.
        for (int e = 1; e <= 3; ++e)
            if (f->aiEndFielder[e] >= FIELD_SLOT_FIRST_FIELDER)
                engineSetAnimationSpeed(psEngine, f->aiEndFielder[e], RandomFloat(0.74f, 0.772f));
    }
}

// Decides what an outfielder near the ball's path does. If he can reach it he jumps, stops or
// dives, and otherwise runners are sent. The chaser, slips and close-in fielders have their own
// handling and are left out.
void FieldingFielderReactToBall(int iSlot, RwV3d* pvPoint, int iSample)
{
    S_Field* f = g_psField;
    S_GameEngine* psEngine = SupportEngine();
    if (f == NULL || psEngine == NULL || pvPoint == NULL)
        return;
    const int iType = SupportFielderType(iSlot);
    if (iSlot == FieldingGetActiveFielder() || iType == kTypeSlip || iType == kTypeCloseIn)
        return;
    const RwV3d p = *pvPoint;
    const float theta = FieldingAngleToPoint(iSlot, &p);
    const RwV3d vAt = FieldingPlayerPosMetres(iSlot);
    const float D = Between(vAt, p);
    const int d = FieldingClassifyRunDirection(iSlot, &p, theta);
    const int M = MirroredDirection(d) ? kSupportMirror : 0;
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const bool bTouched = pMatch != NULL && (pMatch->m_ucBatTouched != 0 || pMatch->m_ucBodyTouched != 0);
    // The repeats are there because a single call sends at most one new fake chaser. Three fill
    // the entries, and a fourth runs with them already taken.
    auto SendFourTimes = [&](const char* pszLine) {
        LogPrintf("%s", pszLine);
        for (int i = 0; i < 4; ++i)
            FieldingSendFielderTo(iSlot, pvPoint, iSample - 8);
    };
    // A ball that touched neither bat nor body gets only the fake run. A missing match record
    // counts as untouched.
    if (!bTouched) {
        SendFourTimes("?????? -------------1----->>>>>>  FAKERS \n");
        return;
    }
    const RwV3d vStart = GroundAt(psEngine, iSlot);
    // The reactions' start angle is the heading to the point, in the degrees the queue takes.
    const float fFacing = theta * kSupportRadToDeg;
    // The order matters, since the ranges overlap. A height of 2.5 at 1.5 m takes the jump, 1.0 at
    // 1.5 m takes the second reaction, and 1.0 at 5 m takes the dive. Each of the three stores his
    // slot in entry 1, so he is not picked again as a fake chaser.
    if (p.y > 2.08f && D < 10.5f) {
        f->aiEndFielder[1] = iSlot;
        engineResetAnimationControl(psEngine, iSlot);
        engineQueueAnimation(psEngine, iSlot, ANIM_FIELD20A, M | AC_PLAY, -90.0f, &vStart);
        engineQueueAnimationAligned(psEngine, iSlot, ANIM_BASIC04B, M | AC_CYCLE);
        engineSetAnimationSpeed(psEngine, iSlot, 3.0f);
    } else if (p.y > 0.08f && D < 2.0f) {
        LogPrintf("SOMEONE DOING SOMETHING I WANNA SEE\n");
        f->aiEndFielder[1] = iSlot;
        engineResetAnimationControl(psEngine, iSlot);
        engineQueueAnimation(psEngine, iSlot, ANIM_FIELD35, M | AC_PLAY, fFacing, &vStart);
        engineQueueAnimationAligned(psEngine, iSlot, ANIM_BASIC04B, M | AC_CYCLE);
        engineSetAnimationSpeed(psEngine, iSlot, 1.0f);
    } else if (D < 6.9f) {
        f->aiEndFielder[1] = iSlot;
        engineResetAnimationControl(psEngine, iSlot);
        engineQueueAnimation(psEngine, iSlot, ANIM_KEEP05, M | AC_PLAY, fFacing, &vStart);
        engineQueueAnimationAligned(psEngine, iSlot, ANIM_FIELD_Y, M | AC_PLAY);
        engineQueueAnimationAligned(psEngine, iSlot, ANIM_BASIC04B, M | AC_CYCLE);
        engineSetAnimationSpeed(psEngine, iSlot, 0.95f);
    } else {
        SendFourTimes("?????? ----------2-------->>>>>>  FAKERS \n");
    }
}

void FieldingSlipsBackUp(void)
{
    for (int iSlot = FIELD_SLOT_LAST_FIELDER; iSlot >= FIELD_SLOT_FIRST_FIELDER; --iSlot) {
        // Once a catcher is set, the remaining close-in fielders are passed over, so at most one
        // makes the attempt. The slots are tried from the highest down.
        if (SupportFielderType(iSlot) != kTypeCloseIn || CloseInGetCatcher() != -1)
            continue;
        LogPrintf("\n-------------------------->           INTRO OF CLOSE IN's CALLED   %d \n", iSlot);
        CloseCatchCloseIn(iSlot);
    }
    if (CloseInTakeIsActive())
        SendNextAfterCatcher(CloseInGetCatcher());
}

void FieldingSlipCheck(void)
{
    S_Field* f = g_psField;
    if (f == NULL)
        return;
    const bool bShot = StrikerPlayedShot();
    if (bShot) {
        // The keeper and the slips not yet asked this ball, keeper first; the one of them
        // who reaches the edge best takes it.
        int aiSlots[FIELD_SLOT_KEEPER + 1];
        int n = 0;
        for (int iSlot = FIELD_SLOT_KEEPER; iSlot >= FIELD_SLOT_FIRST_FIELDER; --iSlot) {
            if (SupportFielderType(iSlot) != kTypeSlip && iSlot != FIELD_SLOT_KEEPER)
                continue;
            LogPrintf("SLIP CHECK 1\n");
            // A slot's own number stored at its index marks it as already asked this ball, so
            // repeated checks do not give the same man another chance.
            if (f->aiSlipChecked[iSlot] == iSlot || SlipGetCatcher() != -1)
                continue;
            LogPrintf("SLIP CHECK 2\n");
            f->aiSlipChecked[iSlot] = iSlot;
            aiSlots[n++] = iSlot;
        }
        CloseCatchSlips(aiSlots, n);
    }
    LogPrintf("SLIP CHECK 3   %d \n", bShot ? 1 : 0);
    // Stands outside the shot test, so a catch left pending by an earlier call still sends the
    // covering fielders.
    if (SlipCatchIsPending())
        SendNextAfterCatcher(SlipGetCatcher());
}

void FieldingBackUpStumps(void)
{
    S_Field* f = g_psField;
    S_GameEngine* psEngine = SupportEngine();
    if (f == NULL || psEngine == NULL || g_psGame == NULL || f->bBackUpStumpsDone)
        return;
    // Set before the slot is checked, so the back-up is tried once a ball even if nobody suitable
    // is found.
    f->bBackUpStumpsDone = 1;
    // Only the low byte is kept, so a -1 would become 255 and be turned away by the range test
    // below.
    const int iSlot = f->iLastFielder & 0xFF;
    // The chaser himself never leaves the ball to back up.
    if (iSlot < FIELD_SLOT_BOWLER || iSlot > FIELD_SLOT_KEEPER || iSlot == FieldingGetActiveFielder())
        return;
    // The spot is about a metre behind the keeper's stand at 10.86, so he can stop a throw that
    // passes the stumps.
    const RwV3d B = {-0.15f, 0.0f, 11.85f * static_cast<float>(g_psGame->iZDir)};
    const RwV3d vAt = FieldingPlayerPosMetres(iSlot);
    const float h = FieldingHeadingDegrees(&vAt, &B);
    const float D = Between(vAt, B);
    // The number of running loops grows with the distance, so 12 m gives 3. It need only be
    // roughly right, as the slide below makes up the difference.
    const int n = D < 4.0f ? 0 : D < 6.5f ? 1 : D < 10.0f ? 2 : D < 14.0f ? 3 : D < 20.0f ? 4 : D < 24.0f ? 5 : 6;
    engineResetAnimationControl(psEngine, iSlot);
    const RwV3d vStart = *engineGetPlayerPosition(psEngine, iSlot);
    engineQueueAnimation(psEngine, iSlot, ANIM_BASIC13, AC_PLAY, h, &vStart);
    for (int i = 0; i < n; ++i)
        engineQueueAnimation(psEngine, iSlot, ANIM_BASIC30, AC_PLAY, 0.0f, NULL);
    engineQueueAnimation(psEngine, iSlot, ANIM_BASIC17_USER, AC_PLAY, 0.0f, NULL);
    engineQueueAnimation(psEngine, iSlot, ANIM_BASIC04D, AC_PLAY, 0.0f, NULL);
    engineQueueAnimation(psEngine, iSlot, ANIM_BASIC04A, AC_PLAY, 0.0f, NULL);
    engineQueueAnimation(psEngine, iSlot, ANIM_BASIC04B, AC_CYCLE, 0.0f, NULL);
    // The time to the end of the stopping animation: the start, n loops and the stop. The idle
    // animations after it do not count.
    const float T = Duration(psEngine, ANIM_BASIC13) + Duration(psEngine, ANIM_BASIC17_USER) +
                    static_cast<float>(n) * Duration(psEngine, ANIM_BASIC30);
    // Looks ahead to where his left hand will be at time T and shifts him by what is missing. If
    // the hand would finish at x -20 with the target at -15, he is moved by 5 scene units. The
    // shift is complete 0.2 seconds before he stops.
    const RwMatrix* pm = enginePredictBoneMatrix(psEngine, iSlot, FIELD_BONE_LEFT_HAND, T);
    if (pm != NULL)
        engineMovePlayerBy(psEngine, iSlot, B.x * kFieldMetresToScene - pm->pos.x, B.z * kFieldMetresToScene - pm->pos.z,
                           0.0f, T - 0.2f);
    // Recorded on the fielding clock even when the hand could not be predicted and no shift was
    // made.
    g_rBackUpTriggerTime = f->rFieldingTime + T;
}
