// The wicket records, the stumps test with the ball's deflection, breaking a wicket and the
// choice of its motion.
#include "lib/wicket/wicket.h"

#include <cmath>
#include <cstring>

#include "lib/ball/ball.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/umpire/umpire.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"
#include "lib/wicket/wicket_local.h"

namespace {

// Keeps the two wickets and carries a hit from contact to deflection. WicketStumpsHitTest offers
// the stump capsules to the ball code, works back from the answered id to a wicket and stump, and
// calls WicketBreak, which settles a bowled decision, picks a motion and marks the wicket broken;
// the test then gives the ball its new flight. WicketAdvance moves the motion's time on. The
// records are statics built on first use through EnsureBuilt or by WicketReset, and a broken
// wicket ignores further hits.
S_Wicket s_asWickets[2];        // [0] the +z end, [1] the -z end
// All zeros, stump sizes and ids included, until the first WicketSaveState, so a save must come
// before a restore.
S_Wicket s_asSavedWickets[2];   // replay copy

constexpr float kStumpsExtraRadius = 0.035f;   // the ball's reach added to each stump
constexpr float kLowContactHeight = 0.3668f;
constexpr float kWicketDegToRad = 0.017453292f;

// Audio events.
enum : int { AUDIO_STUMPS_HIT = 51, AUDIO_BOWLED_A = 85, AUDIO_BOWLED_B = 100 };

void BuildWicket(S_Wicket* psWicket, float fZ, int32_t iFirstId)
{
    memset(psWicket, 0, sizeof(*psWicket));
    psWicket->vPos = {0.0f, 0.0f, fZ};
    for (int i = 0; i < kWicketStumps; ++i) {
        S_BatsmanCapsule* psStump = &psWicket->asStumps[i];
        psStump->fRadius = kStumpRadius;
        // x runs 0.11, 0, -0.11 for stumps 0, 1, 2. The ids run in the same order, which lets
        // WicketStumpsHitTest find the stump by subtracting the wicket's first id.
        psStump->vStart = {kStumpOffsetX - kStumpOffsetX * static_cast<float>(i), 0.0f, fZ};
        psStump->vAxis = {0.0f, kStumpHeight, 0.0f};
        psStump->uHit = 0;
        psStump->iId = iFirstId + i;
    }
    psWicket->iMotion = STUMPS_NO_MOTION;
    psWicket->fMotionSpeed = 1.0f;
}

// The wickets must exist before the first over set-up resets them (tests, tools).
bool s_bBuilt = false;
void EnsureBuilt(void)
{
    if (!s_bBuilt) {
        s_bBuilt = true;
        WicketReset();
    }
}

int PlayingDirection(void)
{
    // A direction of 0 counts as +1.
    return theGame()->iZDir < 0 ? -1 : 1;
}

int CurrentPhase(void)
{
    return BallGetPhase();
}

float MotionLength(int iIndex)
{
    const S_StumpMotion* psMotion = WicketGetMotionRecord(iIndex);
    const int iFrames = psMotion != NULL ? psMotion->iFrames : 1;
    // Ending 0.01 s short of the full length keeps time / 0.04 below the frame count: 57 frames
    // give 2.27 s, and 2.27 / 0.04 is 56.75, still in the last frame, 56.
    return static_cast<float>(iFrames) * kStumpMotionFrameSeconds - 0.01f;
}

float ClampMotionTime(int iIndex, float fTime)
{
    const float fEnd = MotionLength(iIndex);
    if (fTime > fEnd) fTime = fEnd;
    if (fTime < 0.0f) fTime = 0.0f;
    return fTime;
}

// v turned by fDegrees about the y axis, then about the x axis (right-handed).
void TurnAboutY(RwV3d* pv, float fDegrees)
{
    const float c = cosf(fDegrees * kWicketDegToRad);
    const float s = sinf(fDegrees * kWicketDegToRad);
    // Both results need the old x and z, so the vector is copied first. At +90 degrees (0, 0, 1)
    // becomes (1, 0, 0).
    const RwV3d v = *pv;
    pv->x = v.x * c + v.z * s;
    pv->z = -v.x * s + v.z * c;
}
void TurnAboutX(RwV3d* pv, float fDegrees)
{
    const float c = cosf(fDegrees * kWicketDegToRad);
    const float s = sinf(fDegrees * kWicketDegToRad);
    const RwV3d v = *pv;
    pv->y = v.y * c - v.z * s;
    pv->z = v.y * s + v.z * c;
}

float Length(const RwV3d& v)
{
    return sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The records

S_Wicket* WicketGetPosZEnd(void)
{
    EnsureBuilt();
    return &s_asWickets[0];
}

S_Wicket* WicketGetNegZEnd(void)
{
    EnsureBuilt();
    return &s_asWickets[1];
}

S_Wicket* WicketGetBattingEnd(void)
{
    // The end is looked up from the playing direction on each call, so a pointer kept across a
    // change of direction may name the other end.
    return PlayingDirection() == 1 ? WicketGetPosZEnd() : WicketGetNegZEnd();
}

S_Wicket* WicketGetBowlerEnd(void)
{
    return PlayingDirection() == 1 ? WicketGetNegZEnd() : WicketGetPosZEnd();
}

int WicketIsBattingEnd(const S_Wicket* psWicket)
{
    return psWicket != NULL && psWicket == WicketGetBattingEnd() ? 1 : 0;
}

void WicketGetBattingEndPos(RwV3d* pvOut)
{
    const S_Wicket* psWicket = WicketGetBattingEnd();
    pvOut->x = psWicket->vPos.x * kMetresToEngine;
    pvOut->y = psWicket->vPos.y * kMetresToEngine;
    pvOut->z = psWicket->vPos.z * kMetresToEngine;
}

void WicketGetBowlerEndPos(RwV3d* pvOut)
{
    const S_Wicket* psWicket = WicketGetBowlerEnd();
    pvOut->x = psWicket->vPos.x * kMetresToEngine;
    pvOut->y = psWicket->vPos.y * kMetresToEngine;
    pvOut->z = psWicket->vPos.z * kMetresToEngine;
}

S_BatsmanCapsule* WicketGetStump(S_Wicket* psWicket, int i)
{
    if (psWicket == NULL || i < 0 || i >= kWicketStumps) return NULL;
    return &psWicket->asStumps[i];
}

int WicketIsBroken(const S_Wicket* psWicket)
{
    return psWicket != NULL ? psWicket->bBroken : 0;
}

int WicketIsBrokenInPlay(const S_Wicket* psWicket)
{
    return psWicket != NULL ? psWicket->bBrokenInPlay : 0;
}

int WicketGetMotion(const S_Wicket* psWicket)
{
    if (psWicket == NULL) return 0;
    return psWicket->bMirrored ? -psWicket->iMotion : psWicket->iMotion;
}

float WicketGetMotionTime(const S_Wicket* psWicket)
{
    return psWicket != NULL ? psWicket->fMotionTime : 0.0f;
}

void WicketSaveState(void)
{
    EnsureBuilt();
    memcpy(s_asSavedWickets, s_asWickets, sizeof(s_asWickets));
}

void WicketRestoreState(void)
{
    EnsureBuilt();
    memcpy(s_asWickets, s_asSavedWickets, sizeof(s_asWickets));
}

void WicketReset(void)
{
    s_bBuilt = true;
    BuildWicket(&s_asWickets[0], kWicketZ, STUMP_ID_POSZ_FIRST);
    BuildWicket(&s_asWickets[1], -kWicketZ, STUMP_ID_NEGZ_FIRST);
}

// ---------------------------------------------------------------------------------------
// Motions

void WicketStartMotion(S_Wicket* psWicket, int iIndex, float fStart)
{
    if (psWicket == NULL) return;
    // The sign must be read before the next line removes it: -12 is stored as motion 12 with
    // bMirrored 1.
    psWicket->bMirrored = iIndex < 0 ? 1 : 0;
    iIndex = iIndex < 0 ? -iIndex : iIndex;
    if (iIndex >= kStumpMotions) {
        // A replay carrying a damaged motion number shows the rest pose.
        iIndex = STUMPS_NO_MOTION;
    }
    psWicket->iMotion = iIndex;
    psWicket->fMotionSpeed = 1.0f;
    psWicket->fMotionTime = ClampMotionTime(iIndex, fStart);
}

void WicketAdvance(S_Wicket* psWicket)
{
    if (psWicket == NULL) return;
    const S_GameEngine* psEngine = theGameEngine();
    // The comparison is for equality, so time is held only when contact is the sole flag set.
    if (psEngine == NULL || psEngine->Ball.uFlags == BALL_FLAG_CONTACT) return;
    const float fTime = psWicket->fMotionTime + psEngine->FrameTime * psWicket->fMotionSpeed;
    psWicket->fMotionTime = ClampMotionTime(psWicket->iMotion, fTime);
}

int WicketChooseMotion(int iStump, float fSpeed, float fHeight, int bPractice)
{
    if (iStump < 0) iStump = 0;
    if (iStump > 2) iStump = 2;
    // Each family's left, middle and right must stay consecutive in the enum, since iStump is
    // added to the left one.
    const int iSlightly = STUMPS_SLIGHTLY_OUT_LEFT + iStump;
    const int iPinned = STUMPS_PINNED_BACK_LEFT + iStump;
    if (fSpeed < 17.0f || bPractice) return iSlightly;
    if (fSpeed < 23.0f) return fHeight >= 0.525f ? iPinned : iSlightly;
    // From 23 m/s up the height alone picks the family. Stump 1 at 30 m/s and 0.40 m gives 12 + 1
    // = STUMPS_WHEEL_MIDDLE; at 0.60 m it gives STUMPS_SPLAYED_LEFT, as there is no middle splay.
    if (fHeight < 0.315f) return iSlightly;
    if (fHeight < 0.385f) return iPinned;
    if (fHeight < 0.45499998f) return STUMPS_WHEEL_LEFT + iStump;
    if (fHeight < 0.525f) return STUMPS_KNOCKED_OUT_LEFT + iStump;
    return iStump == 2 ? STUMPS_SPLAYED_RIGHT : STUMPS_SPLAYED_LEFT;
}

void WicketBreak(S_Wicket* psWicket, int iStump, const RwV3d* pvVelocity, const RwV3d* pvPoint,
                 const RwV3d* pvNormal)
{
    if (psWicket == NULL || psWicket->bBroken) return;
    const int iPhase = CurrentPhase();
    if (iPhase == BP_IDLE || iPhase == BP_RUNUP) return;
    // While the phase is BP_DELIVERED only the batting end can be broken.
    if (iPhase == BP_DELIVERED && psWicket == WicketGetBowlerEnd()) return;

    int bMirrored = 0;
    // A ball moving towards -z sees the outer stumps the other way round, so they swap and the
    // motion is mirrored. Stump 0 hit at 30 m/s and 0.50 m becomes stump 2, picks 1 + 2 = 3 and is
    // started as -3.
    if (pvVelocity != NULL && pvVelocity->z < 0.0f) {
        bMirrored = 1;
        if (iStump == 0) {
            iStump = 2;
        } else if (iStump == 2) {
            iStump = 0;
        }
    }

    CRICKETMATCH* pMatch = MatchGetRecord();
    if ((iPhase >= BP_DELIVERED && iPhase <= BP_OFFBODY) ||
        (iPhase >= BP_OFFBODYLOOSE && iPhase <= BP_THROWN)) {
        // A touch does not rule out bowled: a ball off the bat that breaks the batting end still
        // reaches the test below.
        if (pMatch->m_ucBatTouched || pMatch->m_ucBodyTouched) {
            psWicket->bBrokenInPlay = 1;
            FieldingResetFielder();
        }
        // No audio event is raised on this branch, but the break and its motion still follow
        // below.
        if (BallWasFielded()) {
            // Broken after a fielder had the ball: the throw's own run-out test decides.
        } else if ((pMatch->m_ucDismissal == 0 || pMatch->m_ucDismissal == OUT_LBW) &&
                   !pMatch->m_ucWide && !pMatch->m_ucNoBall && WicketIsBattingEnd(psWicket)) {
            // Bowled stands above an lbw already given on the same ball.
            pMatch->m_ucDismissal = 0;
            BallSetDeadTimer(kUmpireDeadSeconds);
            UmpireSetDismissal(OUT_BOWLED);
            GameAudioEvent(AUDIO_BOWLED_B);
            GameAudioEvent(AUDIO_BOWLED_A);
        } else {
            GameAudioEvent(AUDIO_STUMPS_HIT);
        }
    } else if (iPhase == BP_RETURNED) {
        // Runs before bBroken is set at the end, so WicketIsBroken still answers 0 for this wicket
        // here.
        FieldingCheckBatsmenSafe();
        GameAudioEvent(AUDIO_STUMPS_HIT);
    } else {
        GameAudioEvent(AUDIO_STUMPS_HIT);
    }

    int iMotion;
    // The contact normal is only checked for being there. A break by hand lacks all three, so
    // iStump plays no part and the splay is picked at random.
    if (pvVelocity != NULL && pvPoint != NULL && pvNormal != NULL) {
        iMotion = WicketChooseMotion(iStump, Length(*pvVelocity), pvPoint->y, MatchSetupIsPractice());
    } else {
        iMotion = RandomInt(0, 1) == 0 ? STUMPS_SPLAYED_LEFT : STUMPS_SPLAYED_RIGHT;
    }
    psWicket->bBroken = 1;
    WicketStartMotion(psWicket, bMirrored ? -iMotion : iMotion, 0.0f);
}

// ---------------------------------------------------------------------------------------
// The stumps test

void WicketStumpsHitTest(void)
{
    const int iPhase = CurrentPhase();
    if (iPhase == BP_RUNUP) return;
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL) return;
    S_Ball* psBall = &psEngine->Ball;
    if ((psBall->uFlags & (BALL_FLAG_FREE | BALL_FLAG_THROW_PATH)) == 0) return;
    if (iPhase < BP_DELIVERED || iPhase > BP_ATSTUMPS) return;

    EnsureBuilt();
    S_BatsmanCapsule asList[2 * kWicketStumps];
    memcpy(&asList[0], s_asWickets[0].asStumps, sizeof(s_asWickets[0].asStumps));
    memcpy(&asList[kWicketStumps], s_asWickets[1].asStumps, sizeof(s_asWickets[1].asStumps));
    // The +z capsules lead the list, so cutting the count to 3 in practice leaves out the -z end.
    const int iCount = MatchSetupIsPractice() ? kWicketStumps : 2 * kWicketStumps;

    RwV3d vPoint = {0.0f, 0.0f, 0.0f};
    RwV3d vNormal = {0.0f, 0.0f, 0.0f};
    const int iId = BallTestCapsules(asList, iCount, &vPoint, &vNormal, NULL, kStumpsExtraRadius);
    S_Wicket* psWicket;
    int iStump;
    // Ids 17 to 19 are the +z end and 20 to 22 the -z end: 21 is the middle stump at -z. Any other
    // answer counts as no hit.
    if (iId >= STUMP_ID_POSZ_FIRST && iId < STUMP_ID_POSZ_FIRST + kWicketStumps) {
        psWicket = &s_asWickets[0];
        iStump = iId - STUMP_ID_POSZ_FIRST;
    } else if (iId >= STUMP_ID_NEGZ_FIRST && iId < STUMP_ID_NEGZ_FIRST + kWicketStumps) {
        psWicket = &s_asWickets[1];
        iStump = iId - STUMP_ID_NEGZ_FIRST;
    } else {
        return;
    }
    if (psWicket->bBroken) return;

    // Copied so that nothing WicketBreak sets off can change the incoming velocity the deflection
    // starts from. The deflection follows even when WicketBreak turns the break down, as at the
    // bowler's end in BP_DELIVERED.
    const RwV3d vVelocity = psBall->vVel;
    WicketBreak(psWicket, iStump, &vVelocity, &vPoint, &vNormal);

    const float fSpeed = Length(vVelocity);
    RwV3d vNew = vVelocity;
    if (FieldingGetWeakReflection()) {
        vNew = {vNew.x * -0.05f, vNew.y * -0.05f, vNew.z * -0.05f};
        TurnAboutY(&vNew, RandomFloat(-10.0f, 10.0f));
        TurnAboutX(&vNew, RandomFloat(-10.0f, 10.0f));
        psBall->fSpin *= 0.5f;
    } else if (vPoint.y < kLowContactHeight && fSpeed < 30.0f) {
        // Tested before the slow case, so a 4 m/s ball touching 0.2 m up takes this one; at 25 m/s
        // it comes back at 2 m/s.
        vNew = {vNew.x * -0.08f, vNew.y * -0.08f, vNew.z * -0.08f};
        TurnAboutY(&vNew, RandomFloat(-15.0f, 15.0f));
        TurnAboutX(&vNew, RandomFloat(-5.0f, 5.0f));
        psBall->fSpin *= 0.25f;
    } else if (fSpeed < 5.0f) {
        vNew = {vNew.x * -0.01f, vNew.y * -0.01f, vNew.z * -0.01f};
        psBall->fSpin *= 0.25f;
    } else {
        // The ball carries on past the stumps with its spin kept: 32 m/s becomes 24 m/s, turned by
        // up to 20 degrees sideways.
        vNew = {vNew.x * 0.75f, vNew.y * 0.75f, vNew.z * 0.75f};
        TurnAboutY(&vNew, RandomFloat(-20.0f, 20.0f));
        TurnAboutX(&vNew, RandomFloat(-5.0f, 5.0f));
    }
    BallSetFlightRestoring(&vPoint, &vNew);
    BallSetFlight(&vPoint, &vNew);
}
