// The players who are not chasing the ball: the keeper and the bowler going to their stumps
// to take a throw, the fielders settling after the delivery and standing up when the ball is
// dead, the chaser getting up after a dive, and the keeper's stumping against spin.

#include <cmath>
#include <initializer_list>

#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/match/umpire/umpire.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"
#include "lib/wicket/wicket.h"

// Poses and moves the players around the chaser by handing each one a fresh animation controller
// or a run of queued animations, then sliding his root so that he reaches his mark as the
// animations end. The keeper's and bowler's moves return their length in seconds, which is added
// to the fielding time and kept as an arrival time. Sending the bowler also sends the keeper, so
// the keeper's routine is built to be called repeatedly. One-shot flags, some here and some in the
// shared field state, let callers poll these functions during a ball. FieldingStumpsClearBall must
// run between balls to rearm the flags kept here.
int g_bStandUpDone;
int g_bKeeperReacted;
// Both arrival times are on the clock of rFieldingTime and hold 999 until a move to the stumps is
// started, so a comparison with the current fielding time reads as not yet there.
float g_rKeeperAtStumpsTime = 999.0f;
float g_rBowlerAtStumpsTime = 999.0f;

namespace {

constexpr float kStumpsDegToRad = 0.017453292f;
constexpr int kMirrorPlay = AC_MIRROR | AC_PLAY;   // 2052
constexpr int kAudioStumped = 90;
// Where the keeper and the bowler stand to take a throw, along the pitch (metres).
constexpr float kKeeperStandZ = 10.86f;
constexpr float kBowlerStandZ = 11.0f;
constexpr float kKeeperSpinRefZ = 8.25f;
constexpr float kStumpsZ = 10.06f;

S_GameEngine* StumpsEngine(void)
{
    return g_psFieldEngine != NULL ? g_psFieldEngine : theGameEngine();
}

// Always gives exactly 1 or -1, even with no game or a direction of zero, so callers can multiply
// a z coordinate or an angle by it without losing the value.
float StumpsZDir(void)
{
    return g_psGame != NULL && g_psGame->iZDir < 0 ? -1.0f : 1.0f;
}

// The time within the animation is fetched because the engine call wants somewhere to put it, then
// dropped. Callers treat a negative result as a slot with no animation to work on.
int CurrentAnim(S_GameEngine* psEngine, int iSlot)
{
    float fTime = 0.0f;
    return engineGetPlayerAnimation(psEngine, iSlot, &fTime);
}

float StumpsGroundDistance(const RwV3d& a, const RwV3d& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return sqrtf(dx * dx + dz * dz);
}

// With no match record this is false, so a missing record never counts as a dismissal.
bool BowledOrLbw(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    return pMatch != NULL && (pMatch->m_ucDismissal == OUT_BOWLED || pMatch->m_ucDismissal == OUT_LBW);
}

// Queues a run of animations in place, each once but the last, which repeats.
void QueueInPlace(S_GameEngine* psEngine, int iSlot, std::initializer_list<int> aiAnims)
{
    size_t n = 0;
    for (int iAnim : aiAnims) {
        // The counter is raised before the comparison, so with three animations it reads 3 on the
        // third, and that one is cycled. Without a cycling last entry the queue would run out and
        // leave the player nothing to play.
        const bool bLast = ++n == aiAnims.size();
        engineQueueAnimationAligned(psEngine, iSlot, iAnim, bLast ? AC_CYCLE : AC_PLAY);
    }
}

// The root of a player moved onto a ground point (metres) over that time.
void MoveRootTo(S_GameEngine* psEngine, int iSlot, float x, float z, float fSeconds)
{
    // Bone 0 is the root. Callers work in metres and the engine in scene units, so the conversion
    // is done here and must not be done again by a caller.
    engineMoveBoneToTarget(psEngine, iSlot, 0, x * kFieldMetresToScene, 0.0f, z * kFieldMetresToScene, 0.0f, fSeconds);
}

// One row of a turn table: the animation and its flags, where the root should finish in metres,
// and the log line. The animation and the end point belong together, since the root is slid to
// that point while the animation plays. pszLog is NULL in the rows of StandingBackTurn, whose
// callers do not print it.
struct S_TurnMove {
    int iAnim;
    int iFlags;
    float x, z;
    const char* pszLog;
};

// ---------------------------------------------------------------------------------------
// The keeper's set-up for the delivery

void StandUpSlip(S_GameEngine* psEngine, int iSlot, S_Fielder* psFielder)
{
    engineCreateNextAnimationControl(psEngine, iSlot, 0.1f);
    QueueInPlace(psEngine, iSlot, {ANIM_SLIP01, ANIM_SLIP04, ANIM_SLIP04, ANIM_SLIP04, ANIM_KEEP01C, ANIM_BASIC04D});
    // The record type written here is read again later: FieldingStandUpFielders looks for 3 to
    // find an appealing slip, and support.cpp holds the same number as kTypeSlip. The outfielders
    // get 2 and the close-in fielders 0, so these values must change together.
    psFielder->type = 3;
    engineSetAnimationSpeed(psEngine, iSlot, RandomFloat(0.68f, 0.97f));
    engineSetAnimationSpeed(psEngine, iSlot, RandomFloat(0.68f, 0.93f));
}

// Chooses the waiting routine by distance from the middle of the pitch. Fielders beyond 50 m or
// inside 12.5 m share one fixed run, while those between get a randomly picked stance and speed so
// that they do not move in step.
void StandUpOutfielder(S_GameEngine* psEngine, int iSlot, S_Fielder* psFielder)
{
    engineCreateNextAnimationControl(psEngine, iSlot, 0.1f);
    const RwV3d vAt = FieldingPlayerPosMetres(iSlot);
    const float d = sqrtf(vAt.x * vAt.x + vAt.z * vAt.z);
    if (d > 50.0f || d < 12.5f) {
        QueueInPlace(psEngine, iSlot, {ANIM_BASIC04D, ANIM_BASIC04A, ANIM_BASIC04B, ANIM_BASIC04BB, ANIM_BASIC04C,
                                       ANIM_BASIC04D});
    } else {
        const int r = RandomInt(1, 20);
        // Multiples of five are tested first, so r = 15 gives ANIM_STAND14 although it is odd. Of
        // the rest, 7 gives ANIM_STAND13 and 8 gives ANIM_STAND11.
        const int iStand = r % 5 == 0 ? ANIM_STAND14 : (r % 2 != 0 ? ANIM_STAND13 : ANIM_STAND11);
        QueueInPlace(psEngine, iSlot, {ANIM_BASIC04D, ANIM_BASIC02, iStand, ANIM_BASIC04BB, ANIM_BASIC04C, ANIM_BASIC04D});
        engineSetAnimationSpeed(psEngine, iSlot, RandomFloat(0.78f, 0.92f));
    }
    psFielder->type = 2;
}

// Gives a close-in fielder a long run of crouching loops before he relaxes. His type becomes 0,
// which support.cpp checks to keep him out of the ordinary running and covering.
void StandUpCloseIn(S_GameEngine* psEngine, int iSlot, S_Fielder* psFielder)
{
    engineCreateNextAnimationControl(psEngine, iSlot, 0.1f);
    QueueInPlace(psEngine, iSlot, {ANIM_CLOSE01, ANIM_CLOSE05, ANIM_CLOSE05, ANIM_CLOSE05, ANIM_CLOSE05, ANIM_CLOSE05,
                                   ANIM_CLOSE01A, ANIM_MILL02, ANIM_MILL02A});
    psFielder->type = 0;
    engineSetAnimationSpeed(psEngine, iSlot, RandomFloat(0.84f, 1.28f));
    engineSetAnimationSpeed(psEngine, iSlot, RandomFloat(0.84f, 1.28f));
}

// ---------------------------------------------------------------------------------------
// Standing up once the ball is dead

// Blended in and played at a random speed.
void StandUp(S_GameEngine* psEngine, int iSlot, const char* pszLog, std::initializer_list<int> aiAnims)
{
    LogPrintf("%s", pszLog);
    engineCreateNextAnimationControl(psEngine, iSlot, 0.1f);
    QueueInPlace(psEngine, iSlot, aiAnims);
    engineSetAnimationSpeed(psEngine, iSlot, RandomFloat(0.8f, 1.2f));
}

// Decides from the animation now playing how a distant fielder comes to rest. Those in the first
// list are still on the move or in an action and get a slowing-down animation first, those in the
// second are left to finish undisturbed, and the rest blend straight into standing.
void StandUpFar(S_GameEngine* psEngine, int iSlot, int iAnim)
{
    if (FieldingAnimIsOneOf(iAnim, {13, 14, 19, 20, 21, 22, 25, 27, 35, 321})) {
        LogPrintf("STAND UP 2\n");
        engineCreateNextAnimationControl(psEngine, iSlot, 0.1f);
        // A fielder already playing ANIM_FIELD21 is not given it a second time, which would make
        // him repeat the same movement.
        if (iAnim != ANIM_FIELD21)
            engineQueueAnimationAligned(psEngine, iSlot, ANIM_FIELD21, AC_PLAY);
        engineQueueAnimationAligned(psEngine, iSlot, ANIM_MILL02, AC_PLAY);
        engineQueueAnimationAligned(psEngine, iSlot, ANIM_MILL02A, AC_CYCLE);
        engineQueueAnimationAligned(psEngine, iSlot, ANIM_BASIC04D, AC_CYCLE);
        engineSetAnimationSpeed(psEngine, iSlot, RandomFloat(0.8f, 1.2f));
        return;
    }
    if (FieldingAnimIsOneOf(iAnim, {8, 9, 239, 246, 312, 315, 347, 348, 361, 362, 363, 458}))
        return;
    StandUp(psEngine, iSlot, "STAND UP 3\n", {ANIM_BASIC04C, ANIM_BASIC04D});
}

// Handles the fielders close to the play. The receiver and an appealing slip arrive with bKeptBack
// set and are left as they are, as is anyone in one of the listed animations.
void StandUpNear(S_GameEngine* psEngine, S_Field* f, int iSlot, int iAnim, bool bKeptBack)
{
    if (bKeptBack || FieldingAnimIsOneOf(iAnim, {8, 9, 246, 315, 347, 348}))
        return;
    // The active fielder is normally left to his own animations here. Only after a bowled or LBW,
    // when there is no ball for him to chase, is he stood up, and the wait flag is raised at the
    // same time.
    if (iSlot == FieldingGetActiveFielder()) {
        if (!BowledOrLbw())
            return;
        StandUp(psEngine, iSlot, "STAND UP 6\n", {ANIM_BASIC04C, ANIM_BASIC04D});
        f->bWaitForRun = 1;
        return;
    }
    if (RandomInt(2, 20) % 2 == 0)
        StandUp(psEngine, iSlot, "STAND UP 4\n", {ANIM_BASIC04BB, ANIM_BASIC04C, ANIM_BASIC04D});
    else
        StandUp(psEngine, iSlot, "STAND UP 5\n", {ANIM_BASIC04C, ANIM_BASIC04D});
}

// ---------------------------------------------------------------------------------------
// To the stumps

// The keeper standing up to a spinner: one side-step towards his stumps.
float KeeperSpinMove(S_GameEngine* psEngine, S_Field* f)
{
    // Picks a side-step from the angle between the intercept point and a reference point near the
    // stumps, queues it and slides the root to the row's end point. The return value is the length
    // of the side-step, which the caller turns into an arrival time.
    const float s = StumpsZDir();
    engineResetAnimationControl(psEngine, FIELD_SLOT_KEEPER);
    const RwV3d vRef = {0.5f, 0.0f, kKeeperSpinRefZ * s};
    const RwV3d vKeeper = FieldingPlayerPosMetres(FIELD_SLOT_KEEPER);
    // Multiplying by s flips the sign at the negative end, so the rows below are written for an
    // angle already adjusted to the end in use.
    const float a = AngleWrapDegrees(-FieldingTurnAngle(&f->vInterceptPoint, &vRef, &vKeeper)) * s;
    LogPrintf("KEEPER ANGLE FOR SPIN BOWLER IS %.2f\n", static_cast<double>(a));
    S_TurnMove sMove;
    if (s > 0.0f) {
        LogPrintf("-------------g_psGame->iZDir %d-----------------keep 1-\n", g_psGame->iZDir);
        // The wide bands must be tested before the narrow ones, since 150 also passes the test for
        // 40. An angle of 60 here gives ANIM_BOWL04D unmirrored, ending at x 1.02, z 9.78. In the
        // other branch the same 60 gives it mirrored, ending at x 1.02, z -9.78.
        if (a > 140.0f)
            sMove = {ANIM_BOWL04F, kMirrorPlay, 0.0f, 8.72f, "----------keep 2-\n"};
        else if (a > 40.0f)
            sMove = {ANIM_BOWL04D, AC_PLAY, 1.02f, 9.78f, "----------keep 3-\n"};
        else if (a < -140.0f)
            sMove = {ANIM_BOWL04F, AC_PLAY, 0.0f, 8.72f, "----------keep 4-\n"};
        else if (a < -40.0f)
            sMove = {ANIM_BOWL04D, kMirrorPlay, -1.02f, 9.78f, "----------keep 5-\n"};
        else
            sMove = {ANIM_REPOSF3, kMirrorPlay, 0.0f, 10.86f, "----------keep 6-\n"};
    } else {
        LogPrintf("----------g_psGame->iZDir %d------------------------keep 2-\n", g_psGame->iZDir);
        if (a > 140.0f)
            sMove = {ANIM_BOWL04F, kMirrorPlay, 0.0f, -8.728f, "----------keep 7-\n"};
        else if (a < -40.0f)
            sMove = {ANIM_BOWL04D, AC_PLAY, -1.02f, -9.78f, "----------keep 7.5-\n"};
        else if (a > 40.0f)
            sMove = {ANIM_BOWL04D, kMirrorPlay, 1.02f, -9.78f, "----------keep 9-\n"};
        else
            sMove = {ANIM_REPOSF3, kMirrorPlay, 0.0f, -10.86f, "----------keep 10-\n"};
    }
    LogPrintf("%s", sMove.pszLog);
    const RwV3d* pvAt = engineGetPlayerPosition(psEngine, FIELD_SLOT_KEEPER);
    // The side-step starts from a fixed heading that depends on the end alone, not from the
    // measured angle. The angle has already been used up in choosing the animation and its
    // mirroring.
    engineQueueAnimation(psEngine, FIELD_SLOT_KEEPER, sMove.iAnim, sMove.iFlags, s > 0.0f ? -90.0f : 90.0f, pvAt);
    engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, ANIM_SLIP04, AC_CYCLE);
    engineSetAnimationSpeed(psEngine, FIELD_SLOT_KEEPER, 1.3f);
    const float fMove = engineGetAnimationDuration(psEngine, sMove.iAnim);
    // An animation with no length gives no time to slide over, so the keeper then stays where he
    // is and the caller records an arrival time no later than now.
    if (fMove > 0.0f)
        MoveRootTo(psEngine, FIELD_SLOT_KEEPER, sMove.x, sMove.z, fMove);
    return fMove;
}

// The pace bowler's or the keeper's walk back with a turn to face the ball at the end.
S_TurnMove StandingBackTurn(float t, float s, bool bKeeper)
{
    // Turns the angle t in degrees and the end's sign s into a row. Beyond 120 either way he turns
    // right round, between 45 and 120 he turns to a side, mirrored when t is negative, and within
    // 45 he pulls up straight. A keeper with t = 90 and s = -1 gets ANIM_BOWL04A ending at x
    // -1.02, z -9.78.
    if (bKeeper) {
        if (t > 120.0f || t < -120.0f)
            return {ANIM_BOWL04B, AC_PLAY, 0.0f, 8.2f * s, NULL};
        if (t > 45.0f)
            return {ANIM_BOWL04A, AC_PLAY, 1.02f * s, 9.78f * s, NULL};
        if (t < -45.0f)
            return {ANIM_BOWL04A, kMirrorPlay, -1.02f * s, 9.78f * s, NULL};
        return {ANIM_BASIC17_USER, AC_PLAY, 0.0f, 10.86f * s, NULL};
    }
    // The bowler's bands match the keeper's, but his end points differ, and his sideways offsets
    // have the opposite sign for the same s.
    if (t > 120.0f || t < -120.0f)
        return {ANIM_BOWL04B, AC_PLAY, 0.2f, 11.45f * s, NULL};
    if (t > 45.0f)
        return {ANIM_BOWL04A, AC_PLAY, -1.02f * s, 9.78f * s, NULL};
    if (t < -45.0f)
        return {ANIM_BOWL04A, kMirrorPlay, 1.02f * s, 9.78f * s, NULL};
    // This row takes the end from StumpsZDir and not from s. The two agree, because the bowler's s
    // is the sign of a stand placed at the opposite end: with a direction of 1, s is -1 and z is
    // -9.2.
    return {ANIM_BASIC17_USER, AC_PLAY, 0.2f, -9.2f * StumpsZDir(), NULL};
}

// Takes a keeper who was standing back up to his stumps, and returns how long that lasts. The run
// is a start, two running loops and a turn towards the ball.
float KeeperPaceMove(S_GameEngine* psEngine, S_Field* f)
{
    const float s = StumpsZDir();
    const RwV3d vStand = {0.0f, 0.0f, kKeeperStandZ * s};
    const RwV3d vKeeper = FieldingPlayerPosMetres(FIELD_SLOT_KEEPER);
    // Within 3 m the run would be longer than the ground to cover, so he is given a path to walk
    // instead. Returning 0 makes the caller set his arrival time to the present fielding time.
    // This test comes before the controller reset, so the short walk does not wipe his animations.
    if (StumpsGroundDistance(vKeeper, vStand) < 3.0f) {
        PPathGo(&g_aFieldPPaths[FIELD_SLOT_KEEPER], &vStand, 1.85f);
        return 0.0f;
    }
    engineResetAnimationControl(psEngine, FIELD_SLOT_KEEPER);
    const RwV3d* pvAt = engineGetPlayerPosition(psEngine, FIELD_SLOT_KEEPER);
    engineQueueAnimation(psEngine, FIELD_SLOT_KEEPER, ANIM_BASIC13, AC_PLAY, FieldingHeadingDegrees(&vKeeper, &vStand),
                         pvAt);
    engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, ANIM_BASIC30, AC_PLAY);
    engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, ANIM_BASIC30, AC_PLAY);
    const float t = FieldingTurnAngle(&vKeeper, &vStand, &f->vInterceptPoint);
    const S_TurnMove sMove = StandingBackTurn(t, s, true);
    engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, sMove.iAnim, sMove.iFlags);
    engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, ANIM_SLIP01, AC_PLAY);
    engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, ANIM_SLIP04, AC_CYCLE);
    // Adds up the start, both loops and the turn, but not the two closing stances, since he is in
    // place by then. With lengths of 0.5, 0.6 and 0.8 the sum is 0.5 + 1.2 + 0.8 = 2.5 seconds,
    // and the root slide below is spread over that time.
    const float fMove = engineGetAnimationDuration(psEngine, ANIM_BASIC13) +
                        2.0f * engineGetAnimationDuration(psEngine, ANIM_BASIC30) +
                        engineGetAnimationDuration(psEngine, sMove.iAnim);
    engineSetAnimationSpeed(psEngine, FIELD_SLOT_KEEPER, 1.3f);
    MoveRootTo(psEngine, FIELD_SLOT_KEEPER, sMove.x, sMove.z, fMove);
    return fMove;
}

// Queues the bowler's animations and returns their length without moving his root. The caller
// makes the slide, using the row it gets from StandingBackTurn with the same t and sign. If the
// two calls were given different values, he would play one turn and slide to the end point of
// another.
float BowlerPaceMove(S_GameEngine* psEngine, const RwV3d& vBowler, const RwV3d& vStand, float t)
{
    const float s = vStand.z > 0.0f ? 1.0f : -1.0f;
    engineResetAnimationControl(psEngine, FIELD_SLOT_BOWLER);
    const RwV3d* pvAt = engineGetPlayerPosition(psEngine, FIELD_SLOT_BOWLER);
    engineQueueAnimation(psEngine, FIELD_SLOT_BOWLER, ANIM_BASIC15, AC_PLAY, FieldingHeadingDegrees(&vBowler, &vStand),
                         pvAt);
    engineQueueAnimationAligned(psEngine, FIELD_SLOT_BOWLER, ANIM_BASIC30, AC_PLAY);
    const S_TurnMove sMove = StandingBackTurn(t, s, false);
    engineQueueAnimationAligned(psEngine, FIELD_SLOT_BOWLER, sMove.iAnim, sMove.iFlags);
    engineQueueAnimationAligned(psEngine, FIELD_SLOT_BOWLER, ANIM_SLIP01, AC_PLAY);
    engineQueueAnimationAligned(psEngine, FIELD_SLOT_BOWLER, ANIM_SLIP04, AC_CYCLE);
    return engineGetAnimationDuration(psEngine, ANIM_BASIC15) + engineGetAnimationDuration(psEngine, ANIM_BASIC30) +
           engineGetAnimationDuration(psEngine, sMove.iAnim);
}

// The spinner's version hands its row back through psMove, because the caller needs the end point
// for the root slide. The table is written for the positive end and adjusted below it.
float BowlerSpinMove(S_GameEngine* psEngine, const RwV3d& vStand, float t, S_TurnMove* psMove)
{
    const bool bPlus = vStand.z > 0.0f;
    const float fLastZ = -9.2f * StumpsZDir();
    S_TurnMove sMove;
    if (t > 140.0f)
        sMove = {ANIM_BOWL04F, AC_PLAY, 0.2f, 11.42f, bPlus ? "----------BOWL 1-\n" : "----------BOWL 6-\n"};
    else if (t > 40.0f)
        sMove = {ANIM_BOWL04D, AC_PLAY, -1.02f, 9.78f, bPlus ? "----------BOWL 2-\n" : "----------BOWL 7-\n"};
    else if (t < -140.0f)
        sMove = {ANIM_BOWL04F, kMirrorPlay, 0.2f, 11.42f, bPlus ? "----------BOWL 3-\n" : "----------BOWL 8-\n"};
    else if (t < -40.0f)
        sMove = {ANIM_BOWL04D, kMirrorPlay, 1.02f, 9.78f, bPlus ? "----------BOWL 4-\n" : "----------BOWL 9-\n"};
    else
        sMove = {ANIM_BASIC17_USER, AC_PLAY, 0.2f, 0.0f, bPlus ? "----------BOWL 5-\n" : "----------BOWL 10-\n"};
    // The side-steps mirror across the pitch at the other end; the last row stands at the
    // bowler's end whichever way.
    if (sMove.iAnim == ANIM_BASIC17_USER) {
        sMove.z = fLastZ;
    } else if (!bPlus) {
        // At the negative end, a t of 90 starts as ANIM_BOWL04D with x -1.02, z 9.78 and becomes x
        // 1.02, z -9.78. The ANIM_BOWL04F rows keep their x of 0.2 at both ends.
        sMove.z = -sMove.z;
        if (sMove.iAnim == ANIM_BOWL04D)
            sMove.x = -sMove.x;
    }
    LogPrintf("%s", sMove.pszLog);
    engineResetAnimationControl(psEngine, FIELD_SLOT_BOWLER);
    const RwV3d* pvAt = engineGetPlayerPosition(psEngine, FIELD_SLOT_BOWLER);
    engineQueueAnimation(psEngine, FIELD_SLOT_BOWLER, sMove.iAnim, sMove.iFlags, t, pvAt);
    if (sMove.iAnim == ANIM_BASIC17_USER)
        engineQueueAnimationAligned(psEngine, FIELD_SLOT_BOWLER, ANIM_SLIP01, AC_PLAY);
    engineQueueAnimationAligned(psEngine, FIELD_SLOT_BOWLER, ANIM_SLIP04, AC_CYCLE);
    *psMove = sMove;
    return engineGetAnimationDuration(psEngine, sMove.iAnim);
}

}  // namespace

// Rearms the once-a-ball stand-up and keeper reaction and puts the arrival times back to 999. If
// it were skipped, the next ball would find both flags used up and the times of the last one still
// in place.
void FieldingStumpsClearBall(void)
{
    g_bStandUpDone = 0;
    g_bKeeperReacted = 0;
    g_rKeeperAtStumpsTime = 999.0f;
    g_rBowlerAtStumpsTime = 999.0f;
}

// ---------------------------------------------------------------------------------------
// The delivery

void FieldingKeeperStandUp(void)
{
    S_GameEngine* psEngine = StumpsEngine();
    if (psEngine == NULL || g_psGame == NULL)
        return;
    // The routine is chosen from the animation each slot was set up with. The three helpers write
    // to the fielder record, so a slot starting with one of these animations must have one. Slots
    // with another starting animation are left alone.
    for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_KEEPER; ++iSlot) {
        S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
        switch (g_aFielderStartAnim[iSlot]) {
        case ANIM_SLIP01:
            StandUpSlip(psEngine, iSlot, psFielder);
            break;
        case ANIM_BASIC04B:
            StandUpOutfielder(psEngine, iSlot, psFielder);
            break;
        case ANIM_CLOSE01:
            StandUpCloseIn(psEngine, iSlot, psFielder);
            break;
        default:
            break;
        }
    }
    LogPrintf("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ ~~~~~~~~~~~~ KEEP STAND UP\n");
    // The keeper is dealt with after the loop, so this controller is the one he ends up with
    // whatever his slot matched above.
    engineCreateNextAnimationControl(psEngine, FIELD_SLOT_KEEPER, 0.2f);
    QueueInPlace(psEngine, FIELD_SLOT_KEEPER, {ANIM_KEEP01A, ANIM_KEEP01D});
}

void FieldingKeeperReactToBowl(void)
{
    S_GameEngine* psEngine = StumpsEngine();
    // The flag is raised only once the engine and the game are known to exist, so a call made too
    // early does not use up the keeper's one reaction.
    if (g_bKeeperReacted || psEngine == NULL || g_psGame == NULL)
        return;
    g_bKeeperReacted = 1;
    engineCreateNextAnimationControl(psEngine, FIELD_SLOT_KEEPER, 0.1f);
    const RwV3d vKeeper = FieldingPlayerPosMetres(FIELD_SLOT_KEEPER);
    // The angle between the ball and the aim point is turned into radians, the unit of the 0.075
    // limits below, which is about 4.3 degrees. Five degrees is 0.087 and passes the limit, while
    // three degrees is 0.052 and does not.
    const float fAngle =
        AngleWrapDegrees(FieldingTurnAngle(&psEngine->Ball.vPos, &g_psGame->sBowlingAim.vAimPoint, &vKeeper)) *
        kStumpsDegToRad;
    const int iCode = FieldingSetRunDirection(fAngle);
    LogPrintf("KEEP REACT TO BOWL\n");
    // For these direction codes he moves only when the angle is below -0.075. Otherwise he moves,
    // mirrored, when it is above 0.075. In the remaining cases he stays central with ANIM_KEEP01B.
    if (FieldingAnimIsOneOf(iCode, {12, 13, 21, 44, 52})) {
        engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, fAngle < -0.075f ? ANIM_KEEP23 : ANIM_KEEP01B, AC_PLAY);
    } else if (fAngle > 0.075f) {
        engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, ANIM_KEEP23, kMirrorPlay);
    } else {
        engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, ANIM_KEEP01B, AC_PLAY);
    }
    engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, ANIM_SLIP04, AC_CYCLE);
    engineSetAnimationSpeed(psEngine, FIELD_SLOT_KEEPER, 1.85f);
}

// ---------------------------------------------------------------------------------------
// Standing up

void FieldingStandUpFielders(void)
{
    S_Field* f = g_psField;
    S_GameEngine* psEngine = StumpsEngine();
    if (g_bStandUpDone || f == NULL || psEngine == NULL)
        return;
    // Nothing happens until the ball is held, the striker is bowled or LBW, or the ball has
    // crossed the rope. Returning before the flag is set lets the caller keep asking until one of
    // these is true.
    if (!(BallGetHolder() > 0 || BowledOrLbw() || f->bBallOverRope))
        return;
    g_bStandUpDone = 1;
    const int iChaser = FieldingGetActiveFielder();
    const int iReceiver = f->iLastFielder & 0xFF;
    for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot) {
        const int iAnim = CurrentAnim(psEngine, iSlot);
        if (iAnim < 0)
            return;
        // The slip and close-in catchers have their own sequences, which a fresh controller here
        // would cut off.
        if (iSlot == SlipGetCatcher() || iSlot == CloseInGetCatcher())
            continue;
        if (iSlot == iChaser && FieldingAnimIsOneOf(f->iCatchAnim, {246, 361, 362, 363}))
            continue;
        const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
        const bool bAppealingSlip = psFielder != NULL && psFielder->type == 3 && f->bAppealDone;
        const RwV3d vAt = FieldingPlayerPosMetres(iSlot);
        // The receiver, an appealing slip and the chaser count as near at whatever distance. For
        // the first two this is only a way to have StandUpNear leave them alone; a receiver 40 m
        // out would otherwise be stood up by StandUpFar.
        const bool bNear = iSlot == iReceiver || bAppealingSlip || iSlot == iChaser ||
                           sqrtf(vAt.x * vAt.x + vAt.z * vAt.z) < 25.0f;
        if (bNear)
            StandUpNear(psEngine, f, iSlot, iAnim, iSlot == iReceiver || bAppealingSlip);
        else
            StandUpFar(psEngine, iSlot, iAnim);
    }
    const float fIntercept = sqrtf(f->vInterceptPoint.x * f->vInterceptPoint.x + f->vInterceptPoint.z * f->vInterceptPoint.z);
    // The keeper and the bowler relax only after a ball was fielded inside 60 m and no boundary
    // was scored. Their animations are added behind whatever they are playing, with no new
    // controller, so a move to the stumps in progress is not interrupted.
    if (f->bFielded && !f->bFour && !f->bSix && fIntercept < 60.0f) {
        LogPrintf("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ ~~~~~~OTHER ~~~ KEEP STAND UP\n");
        for (int iSlot : {FIELD_SLOT_KEEPER, FIELD_SLOT_BOWLER}) {
            engineQueueAnimationAligned(psEngine, iSlot, ANIM_BASIC04C, AC_PLAY);
            engineQueueAnimationAligned(psEngine, iSlot, ANIM_BASIC04D, AC_CYCLE);
        }
        f->bWaitForRun = 1;
    }
}

// Gets the active fielder back on his feet. After a dive or catch he restarts with a get-up
// animation that suits it; otherwise he blends out of what he was doing. Both ways lead into the
// same idle animations.
void FieldingChaserStandUp(void)
{
    S_Field* f = g_psField;
    S_GameEngine* psEngine = StumpsEngine();
    const int iSlot = FieldingGetActiveFielder();
    LogPrintf("\nFIELDER NEEDS TO STAND UP:  %d\n\n", iSlot);
    if (f == NULL || psEngine == NULL || iSlot <= 0 || iSlot >= kEnginePlayerSlots || CurrentAnim(psEngine, iSlot) < 0)
        return;
    LogPrintf("\n\n\n\n There is a fielder, who should never field again g_psField->iFlagPlayer  %d  !!!!\n\n\n\n\n",
              f->iFlagPlayer);
    if (f->iCatchAnim > 0) {
        int iGetUp = ANIM_CATCH07;
        float fScale = 0.9f;
        // The sum acts like an OR only as long as iAnimFlags does not already hold AC_PLAY. With
        // just the mirror bit set it gives 2052, the value of kMirrorPlay, so he gets up on the
        // side he dived to.
        int iFlags = f->iAnimFlags + AC_PLAY;
        if (f->iCatchAnim == ANIM_FIELD17) {
            iGetUp = ANIM_FIELD_YA;
        } else if (f->iCatchAnim == ANIM_FIELD16) {
            iGetUp = ANIM_BASIC37H;
            fScale = 0.75f;
        } else if (f->iRecoverAnim <= 0) {
            iFlags = AC_PLAY;
        }
        const RwV3d& b = psEngine->Ball.vPos;
        // Scaling the ball's position pulls the point towards the middle. With the ball at x 40, z
        // -20 and a scale of 0.9 he faces x 36, z -18, so a fielder lying beside the ball rises
        // looking in towards the pitch.
        const RwV3d vFace = {b.x * fScale, 0.0f, b.z * fScale};
        const RwV3d vFrom = FieldingPlayerPosMetres(iSlot);
        engineResetAnimationControl(psEngine, iSlot);
        const RwV3d* pvAt = engineGetPlayerPosition(psEngine, iSlot);
        engineQueueAnimation(psEngine, iSlot, iGetUp, iFlags, FieldingHeadingDegrees(&vFrom, &vFace), pvAt);
        // FieldingSendFielderTo refuses the slot held in iFlagPlayer, so after either of the two
        // special get-ups he is not sent running again.
        if (iGetUp != ANIM_CATCH07)
            f->iFlagPlayer = iSlot;
    } else {
        engineCreateNextAnimationControl(psEngine, iSlot, 0.2f);
    }
    engineQueueAnimationAligned(psEngine, iSlot, ANIM_MILL02, AC_PLAY);
    engineQueueAnimationAligned(psEngine, iSlot, ANIM_MILL02A, AC_CYCLE);
}

// ---------------------------------------------------------------------------------------
// The stumping

void FieldingKeeperStumping(void)
{
    // The motion is drawn before the early returns, so each call takes a number from the random
    // sequence. Polled during the ball, the function first starts the keeper's reach and on a
    // later call breaks the wicket.
    const int iMotion = RandomInt(0, 2);
    S_Field* f = g_psField;
    S_GameEngine* psEngine = StumpsEngine();
    S_Batsman* psStriker = BatsmanGetStriker();
    if (f == NULL || psEngine == NULL || g_psGame == NULL || psStriker == NULL || !BatsmanShotIsAdvance(psStriker->pShot))
        return;
    const float s = StumpsZDir();
    // The reach starts once, while the striker is out of his ground and the keeper has not
    // settled. The wicket is broken further down, after a delay, so this block must not return.
    if (!BatsmanIsInGround(psStriker, psStriker->cEnd) && !f->bStumpingStarted && !FieldingIsKeeperSettled()) {
        const RwV3d vKeeper = FieldingPlayerPosMetres(FIELD_SLOT_KEEPER);
        const bool bOffSide = vKeeper.x >= 0.0f;
        const RwV3d vFace = {bOffSide ? 0.392f : -0.392f, 0.0f, kStumpsZ * s};
        int iFlags = AC_PLAY;
        float fTargetX = 0.05f;
        if (bOffSide) {
            iFlags = kMirrorPlay;
            fTargetX = -0.05f;
            LogPrintf("\n\n\n\n ------g_psGame->iZDir %d------------OUT STUMP ANGLE 1\n", g_psGame->iZDir);
        } else {
            LogPrintf("\n\n\n\n ------g_psGame->iZDir %d------------OUT STUMP ANGLE 2\n", g_psGame->iZDir);
        }
        engineResetAnimationControl(psEngine, FIELD_SLOT_KEEPER);
        const RwV3d* pvAt = engineGetPlayerPosition(psEngine, FIELD_SLOT_KEEPER);
        engineQueueAnimation(psEngine, FIELD_SLOT_KEEPER, ANIM_KEEP24, iFlags, FieldingHeadingDegrees(&vKeeper, &vFace),
                             pvAt);
        engineQueueAnimationAligned(psEngine, FIELD_SLOT_KEEPER, ANIM_BASIC04D, AC_CYCLE);
        PlayerCtrlSetSlotOff(0);
        PlayerCtrlSetSlotOff(1);
        // The hand holding the ball is the one driven to the stumps, so that ball and bails meet.
        const int iBone = BallGetHolderHand() ? FIELD_BONE_LEFT_HAND : FIELD_BONE_RIGHT_HAND;
        engineMoveBoneToTargetTracked(psEngine, FIELD_SLOT_KEEPER, iBone, fTargetX * kFieldMetresToScene, 0.0f,
                                      kStumpsZ * s * kFieldMetresToScene, 0.0f, 0.7f);
        f->bStumpingStarted = 1;
        // This deadline is on the total-time clock, not the fielding clock used for the arrival
        // times. Started at 100.0, the wicket can break after 100.53, while the 0.7 second hand
        // move is still under way.
        sFielding.rStumpTim = g_rTotalTime + 0.53f;
    }
    // The bails go only after the deadline, only once, and only if the keeper still has the ball.
    if (g_rTotalTime <= sFielding.rStumpTim || g_bWicketDown || BallGetHolder() != FIELD_SLOT_KEEPER)
        return;
    engineStopPlayerMove(psEngine, FIELD_SLOT_KEEPER);
    const RwV3d vDir = {0.0f, 0.0f, 1.0f};
    WicketBreak(s > 0.0f ? WicketGetPosZEnd() : WicketGetNegZEnd(), iMotion, &vDir);
    g_bWicketDown = 1;
    CRICKETMATCH* pMatch = MatchGetRecord();
    if (pMatch == NULL)
        return;
    // The absolute value lets one range serve both ends. A striker at z -9.2 gives 9.2, close
    // enough to the crease for a replay, while one at 6.0 is far enough down the pitch to need
    // none.
    const float fStrikerZ = fabsf(FieldingPlayerPosMetres(FIELD_SLOT_STRIKER).z);
    if (!pMatch->m_ucNoBall && fStrikerZ > 7.0f && fStrikerZ < 9.58f) {
        UmpireSetReplaySide(psEngine->Ball.vPos.z > 0.0f ? 1.0f : -1.0f);
        UmpireMarkWicketTime();
        if (psStriker->bTurned)
            g_bThirdUmpire = 1;
    }
    GameAudioEvent(kAudioStumped);
    UmpireSetDismissal(OUT_STUMPED);
    BallSetDeadTimer(2.0f);
    UmpireStartReplayCountdown(1.0f);
    CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
    // The low six bits of the batsman's scorecard status are stored as the one who is out, with
    // BATTER_STRIKER as the fallback when the record has no batsman.
    pMatch->m_ucOutBatsman =
        static_cast<uint8_t>(pStriker != NULL ? static_cast<int>(ScorecardGetStatus(pStriker) & 0x3F) : static_cast<int>(BATTER_STRIKER));
    if (g_psGame->pKeeperPlayer != NULL)
        pMatch->m_sCatcherId = static_cast<int16_t>(g_psGame->pKeeperPlayer->m_usId);
    // The runs are cleared together with the dismissal, so nothing run on this ball is left in the
    // record beside the stumping.
    pMatch->m_usBallRuns = 0;
    pMatch->m_ucRunsRun = 0;
}

// ---------------------------------------------------------------------------------------
// To the stumps

void FieldingMoveKeeperToStumps(void)
{
    S_Field* f = g_psField;
    S_GameEngine* psEngine = StumpsEngine();
    if (f == NULL || psEngine == NULL || g_psGame == NULL || f->bKeeperAtStumps)
        return;
    // A keeper who is chasing cannot also guard his stumps, so another fielder is sent behind
    // them. bKeeperAtStumps stays clear on this path, and FieldingBackUpStumps has its own flag
    // against repeats.
    if (FieldingGetActiveFielder() == FIELD_SLOT_KEEPER) {
        FieldingBackUpStumps();
        return;
    }
    if (FieldingIsKeeperSettled())
        return;
    f->bKeeperAtStumps = 1;
    // Standing up to a spinner he needs only a side-step. During close-catch play the longer run
    // is used whoever is bowling.
    const bool bSpin = BowlerIsSpinner() && !f->bCloseCatchPlay;
    const float fMove = bSpin ? KeeperSpinMove(psEngine, f) : KeeperPaceMove(psEngine, f);
    g_rKeeperAtStumpsTime = f->rFieldingTime + fMove;
    // A locked throw end keeps its stump state; otherwise this end is marked for the keeper's
    // arrival.
    if (f->iThrowEnd != kThrowEndLocked)
        g_aiStumpEndState[FIELD_SLOT_KEEPER] = 4;
    LogPrintf(bSpin ? "Move into stump pause--keep 2-\n" : "Move into stump pause--Keeper 1-\n");
}

// Sends the bowler to the stumps at his own end when there is a reason to: a batsman running,
// manual fielding, or one of the two global flags. With no such reason the keeper goes alone,
// unless the keeper is himself the chaser.
void FieldingMoveBowlerToStumps(void)
{
    S_Field* f = g_psField;
    S_GameEngine* psEngine = StumpsEngine();
    if (f == NULL || psEngine == NULL || g_psGame == NULL)
        return;
    const bool bRunning = Rbw1GetState() != 0 || Rbw2GetState() != 0;
    const bool bManual = f->bManualFielding != 0;
    const int iChaser = FieldingGetActiveFielder();
    if (!bRunning && !bManual && !g_bOuterRing && !g_bSendToStumps && iChaser != FIELD_SLOT_KEEPER) {
        FieldingMoveKeeperToStumps();
        return;
    }
    if (f->bBowlerAtStumps || iChaser == FIELD_SLOT_BOWLER || f->bBowlerMayField)
        return;
    // The keeper is asked on each pass that gets this far. Once he has been sent, the call returns
    // at once.
    FieldingMoveKeeperToStumps();
    if (!f->bBowlerUmpireTurned) {
        f->bBowlerUmpireTurned = 1;
        UmpireWatchIntercept();
    }
    // With none of the four reasons set, this point is reached only when the keeper is the chaser.
    // The back-up and the umpire have then been dealt with, and the bowler stays where he is.
    if (!(bRunning || g_bOuterRing || g_bSendToStumps || bManual))
        return;
    LogPrintf("\n\n\n1111111111   BOWLER HAS BEWEN FORCED TO THE STUMPS  %d g_bOuterRing\n", g_bOuterRing);
    f->bBowlerAtStumps = 1;
    const RwV3d vBowler = FieldingPlayerPosMetres(FIELD_SLOT_BOWLER);
    // The bowler's stand is at the opposite end from the keeper's: with a direction of 1 the
    // keeper goes to z 10.86 and the bowler to -11.
    const RwV3d vStand = {0.0f, 0.0f, -kBowlerStandZ * StumpsZDir()};
    const float t = FieldingTurnAngle(&vBowler, &vStand, &f->vInterceptPoint);
    S_TurnMove sMove;
    float fMove;
    const bool bSpin = BowlerIsSpinner() && !f->bCloseCatchPlay;
    if (bSpin) {
        fMove = BowlerSpinMove(psEngine, vStand, t, &sMove);
    } else {
        // The row is worked out here for the slide because BowlerPaceMove does not return it. Both
        // must use the same t and the same sign of vStand.z.
        sMove = StandingBackTurn(t, vStand.z > 0.0f ? 1.0f : -1.0f, false);
        fMove = BowlerPaceMove(psEngine, vBowler, vStand, t);
    }
    engineSetAnimationSpeed(psEngine, FIELD_SLOT_BOWLER, 1.25f);
    // The slide ends a tenth of a second before the animations do, so his feet are already in
    // place when he settles into his stance.
    if (fMove > 0.0f)
        MoveRootTo(psEngine, FIELD_SLOT_BOWLER, sMove.x, sMove.z, fMove - 0.1f);
    g_rBowlerAtStumpsTime = f->rFieldingTime + fMove;
    if (f->iThrowEnd != kThrowEndLocked) {
        g_aiStumpEndState[FIELD_SLOT_BOWLER] = 4;
        LogPrintf(bSpin ? "Move into stump pause--Bowl spin-\n" : "Move into stump pause--Bowl Fast-\n");
    }
}
