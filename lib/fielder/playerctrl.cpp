// The human fielder control: the fielding side's left stick read every frame into short
// histories, the stick turned into a world heading relative to the camera, and the fielder
// who chases the ball driven through a small state machine of moves (set off, turns, side
// steps, repositioning) chosen from three tables by the angle between his heading and the
// stick. One record for the whole match, reached through PlayerCtrlGet. Main thread only.

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"

namespace {

// Turns the pad's left stick into animations and headings for the fielder who is chasing.
// PlayerCtrlFieldingUpdate is the per-frame entry: it takes over a new chaser, runs
// PlayerCtrlStep, or stands the fielder down once nobody chases. The step refreshes the facing
// lock, then the stick histories, and only then hands over to one handler picked from the state
// bits, since the handlers read what the update has just written. Moves come from table look-ups
// on an angle and are queued by DoAction. PlayerCtrlInit has to run before a pad is assigned,
// because it zeroes the whole record.
constexpr float kRadToDeg = 57.29578f;
constexpr float kStickScale = 0.0097087f;    // 103 counts give a full push
// Compared with the mean of the last four stick readings when moves are decided, and with the
// latest reading when steering.
constexpr float kMoveThreshold = 0.1f;
constexpr float kBigMoveHeld = 0.75f;
constexpr float kRepositionHeld = 0.15f;
// Between the two limits the lock keeps its state, so a fielder hovering around one angle does not
// flicker in and out of it.
constexpr float kLockOn = 8.0f;               // degrees off the ball that set the facing lock
constexpr float kLockOff = 13.0f;             // and that release it
constexpr float kSteerKeep = 0.8f;
constexpr int kLookAheadSample = 30;          // 1.5 s at 0.05 s a sample
constexpr float kNextBlend = 0.1f;
constexpr float kStandDownBlend = 0.2f;
constexpr float kTurnStanceBlend = 0.15f;
constexpr int kPlayerCtrlStanceFlags = AC_NOBLEND | AC_CYCLE;   // 0x202: held in its last frame

// Null until PlayerCtrlInit has found memory, and again after PlayerCtrlFree.
S_PlayerCtrl* g_psPlayerCtrl;
bool s_bCtrlFromEngine;     // the record came from the engine's memory interface
// The smoothed ground direction of the view, of unit length once valid. Each call of
// PlayerCtrlStickHeading moves it, and only PlayerCtrlInit drops it, so it carries over from one
// chaser to the next.
RwV3d s_vCameraRef;
bool s_bCameraRefValid;
// PlayerCtrlInit does not reset it, so it holds until the next PlayerCtrlSetMirror.
int s_iMirror;              // of the last pick-up, hand run-out or throw

// The moves of the three tables.
enum E_PlayerCtrlAction : int {
    PCA_NONE = 0,
    PCA_SET_OFF,
    PCA_SIDE_STEP_LEFT,
    PCA_SIDE_STEP_RIGHT,
    PCA_TURN_BACK,
    PCA_BACK_TURN_RIGHT,
    PCA_BACK_TURN_LEFT,
    PCA_TURN_ABOUT,
    PCA_TURN_LEFT,
    PCA_TURN_RIGHT,
    PCA_STEP_BACK,
    PCA_STEP_FORWARD,
    PCA_STEP_LEFT,
    PCA_STEP_RIGHT
};
// Match kinds: within [low, high]; at or beyond either end (a range through +-180); any
// angle; the end of the table.
enum : int { MATCH_WITHIN = 0, MATCH_THROUGH_180 = 1, MATCH_ANY = 2, MATCH_END = 3 };

// Rows are tried from the top and the first match wins. In a row through +-180 rLow is the
// positive end and rHigh the negative one, so 170 and -170 accept 175 as well as -175.
struct S_PlayerCtrlMoveRow {
    int iAction;
    float rLow, rHigh;
    int iKind;
};

// Neighbouring rows share their end values, so order settles ties: exactly 170 is a turn back and
// exactly 125 a back turn. The last row takes what is left, the angles between -70 and 70.
const S_PlayerCtrlMoveRow kasBigMoves[] = {
    {PCA_TURN_BACK, 170.0f, -170.0f, MATCH_THROUGH_180},   {PCA_BACK_TURN_RIGHT, 125.0f, 170.0f, MATCH_WITHIN},
    {PCA_BACK_TURN_LEFT, -170.0f, -125.0f, MATCH_WITHIN},  {PCA_SIDE_STEP_LEFT, -125.0f, -70.0f, MATCH_WITHIN},
    {PCA_SIDE_STEP_RIGHT, 70.0f, 125.0f, MATCH_WITHIN},    {PCA_SET_OFF, -1000.0f, 1000.0f, MATCH_ANY},
};
// For a light push: less than 75 degrees off the heading falls through to the step forward.
const S_PlayerCtrlMoveRow kasRepositions[] = {
    {PCA_STEP_BACK, 150.0f, -150.0f, MATCH_THROUGH_180}, {PCA_STEP_LEFT, -150.0f, -75.0f, MATCH_WITHIN},
    {PCA_STEP_RIGHT, 75.0f, 150.0f, MATCH_WITHIN},       {PCA_STEP_FORWARD, -1000.0f, 1000.0f, MATCH_ANY},
};
// Looked up with the swing of the stick and not with the angle to the heading. Swings of less than
// 75 degrees reach the end row and start nothing.
const S_PlayerCtrlMoveRow kasTurns[] = {
    {PCA_TURN_ABOUT, 150.0f, -150.0f, MATCH_THROUGH_180}, {PCA_TURN_LEFT, -150.0f, -75.0f, MATCH_WITHIN},
    {PCA_TURN_RIGHT, 75.0f, 150.0f, MATCH_WITHIN},        {PCA_NONE, 0.0f, 0.0f, MATCH_END},
};

template <size_t N>
int LookUpMove(const S_PlayerCtrlMoveRow (&asRows)[N], float a)
{
    for (const S_PlayerCtrlMoveRow& r : asRows) {
        if (r.iAction == PCA_NONE || r.iKind == MATCH_END)
            return PCA_NONE;
        const bool bMatch = r.iKind == MATCH_ANY ||
                            (r.iKind == MATCH_WITHIN && a >= r.rLow && a <= r.rHigh) ||
                            (r.iKind == MATCH_THROUGH_180 && (a >= r.rLow || a <= r.rHigh));
        if (bMatch)
            return r.iAction;
    }
    return PCA_NONE;
}

// Accepts a null record. PlayerCtrlTakeFielder and PlayerCtrlStandDown count on that, as they call
// it before testing their own pointer.
S_GameEngine* PlayerCtrlEngine(const S_PlayerCtrl* psCtrl)
{
    if (psCtrl != NULL && psCtrl->pEngine != NULL)
        return psCtrl->pEngine;
    return g_psFieldEngine != NULL ? g_psFieldEngine : theGameEngine();
}

int CurrentAnim(const S_AnimationControl* psControl)
{
    return psControl != NULL && psControl->pCurrent != NULL ? psControl->pCurrent->iAnim : -1;
}

// A fielder plays an animation when it is the current item of his current or next controller.
bool PlaysOneOf(S_GameEngine* psEngine, int iSlot, std::initializer_list<int> aiAnims)
{
    if (psEngine == NULL || iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return false;
    // Both controllers are asked because a move queued through a next controller would otherwise
    // go unseen until it becomes the current one.
    const int iNow = engineGetPlayerAnimation(psEngine, iSlot, NULL);
    const int iNext = CurrentAnim(psEngine->EnginePlayers[iSlot].pNextAC);
    return (iNow >= 0 && FieldingAnimIsOneOf(iNow, aiAnims)) || (iNext >= 0 && FieldingAnimIsOneOf(iNext, aiAnims));
}

// While one of these plays, Turns starts no other and Moving uses the turn speed.
bool PlaysTurn(S_GameEngine* e, int i)
{
    return PlaysOneOf(e, i, {ANIM_BASIC15, ANIM_BASIC19, ANIM_BASIC23, ANIM_BASIC23_MIRROR});
}

bool PlaysReposition(S_GameEngine* e, int i)
{
    return PlaysOneOf(e, i, {ANIM_REPOSB2, ANIM_REPOSF3, ANIM_REPOSL2, ANIM_REPOSR2});
}

// The animations a big move or a reposition may start from. The run cycle ANIM_BASIC16 and the
// reposition steps are not among them, so BigMoves does nothing while only those play.
bool PlaysFree(S_GameEngine* e, int i)
{
    return PlaysOneOf(e, i,
                      {ANIM_BASIC02,  ANIM_BASIC03,  ANIM_BASIC04A, ANIM_BASIC04B, ANIM_BASIC04BB, ANIM_BASIC04C,
                       ANIM_BASIC04D, ANIM_BASIC06,  ANIM_BASIC07,  ANIM_BASIC08,  ANIM_BASIC17_USER, ANIM_BASIC18A,
                       ANIM_CLOSE01A, ANIM_CLOSE02,  ANIM_CLOSE03,  ANIM_CLOSE05,  ANIM_FIELD21,  ANIM_FIELD42,
                       ANIM_KEEP01C,  ANIM_KEEP51,   ANIM_MILL02A,  ANIM_MILL02,   ANIM_SLIP02,   ANIM_SLIP03,
                       ANIM_SLIP04,   ANIM_STAND11,  ANIM_STAND13});
}

bool PlaysThrow(S_GameEngine* e, int i)
{
    return PlaysOneOf(e, i, {ANIM_FIELD15, ANIM_FIELD39A, ANIM_FIELD39, ANIM_FIELD40A, ANIM_FIELD40});
}

bool PlaysWicket(S_GameEngine* e, int i)
{
    return PlaysOneOf(e, i, {ANIM_FIELD10A, ANIM_FIELD10});
}

RwV3d PlayerCtrlGroundScene(S_GameEngine* psEngine, int iSlot)
{
    const RwV3d* pv = engineGetPlayerPosition(psEngine, iSlot);
    return RwV3d{pv->x, 0.0f, pv->z};
}

// The speed rating of the chaser's record: the keeper's own, a fielder's, none for the rest.
int ChaserSpeedPercent(int iSlot)
{
    const CRICKETPLAYER* pPlayer = NULL;
    // The keeper's record is taken from the game when it is there; otherwise he is looked up by
    // slot like the others.
    if (iSlot == FIELD_SLOT_KEEPER && g_psGame != NULL && g_psGame->pKeeperPlayer != NULL) {
        pPlayer = g_psGame->pKeeperPlayer;
    } else {
        const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
        pPlayer = psFielder != NULL ? psFielder->psPlayer : NULL;
    }
    // A rating of 0 still gives a usable speed, since PlayerCtrlSpeedFactor lifts it to 1.08.
    if (pPlayer == NULL)
        return 0;
    return PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(pPlayer, playerfield::kRunningSpeed)));
}

float Mean4(const float* pr)
{
    return (pr[0] + pr[1] + pr[2] + pr[3]) * 0.25f;
}

template <size_t N>
void Push(float (&ar)[N], float r)
{
    // The ranges overlap, hence memmove. Index 0 is the newest reading and the last index the
    // oldest, which falls out.
    memmove(&ar[1], &ar[0], sizeof(float) * (N - 1));
    ar[0] = r;
}

// Queues one move on the controlled fielder; the animation it queued.
int DoAction(S_PlayerCtrl* psCtrl, int iAction)
{
    S_GameEngine* e = PlayerCtrlEngine(psCtrl);
    const int i = psCtrl->iSlot;
    if (e == NULL || i < 0)
        return 0;
    // Heading and position are read before anything is queued, as Step resets the controller they
    // would be read from.
    const float h = PlayerCtrlAnimHeading(e, i);
    const RwV3d vAt = PlayerCtrlGroundScene(e, i);
    auto Next = [&](int iAnim, int iFlags, float fTurn) {
        // The next controller must exist before the angle is worked out: FieldingQueueAngleFor
        // picks its reference item by whether there is one.
        engineCreateNextAnimationControl(e, i, kNextBlend);
        engineQueueAnimation(e, i, iAnim, iFlags, FieldingQueueAngleFor(e, i, h + fTurn), &vAt);
        return iAnim;
    };
    // The run cycle goes in behind the opening move, so the fielder runs on without another
    // command.
    auto Run = [&](void) { engineQueueAnimationAligned(e, i, ANIM_BASIC16, kPlayerCtrlStanceFlags); };
    auto Step = [&](int iAnim) {
        // A reposition replaces the queue instead of blending, so its heading goes in as it
        // stands, not relative to an earlier item. The stance queued behind it is one PlaysFree
        // accepts, which lets the next move start from there.
        engineResetAnimationControl(e, i);
        engineQueueAnimation(e, i, iAnim, AC_PLAY, h, &vAt);
        engineQueueAnimationAligned(e, i, ANIM_BASIC04B, kPlayerCtrlStanceFlags);
        return iAnim;
    };
    int iAnim = 0;
    switch (iAction) {
    case PCA_SET_OFF: iAnim = Next(ANIM_BASIC13, AC_PLAY, 0.0f); Run(); break;
    // The turn added is the opposite of the angle looked up. Heading 30 with the stick at -60
    // gives 90, a side step right, and 30 - 90 is the stick's -60.
    case PCA_SIDE_STEP_RIGHT: iAnim = Next(ANIM_BASIC14, AC_PLAY, -90.0f); Run(); break;
    case PCA_SIDE_STEP_LEFT: iAnim = Next(ANIM_BASIC14M, AC_PLAY, 90.0f); Run(); break;
    case PCA_TURN_BACK: iAnim = Next(ANIM_BASIC15, AC_PLAY, 180.0f); Run(); break;
    case PCA_BACK_TURN_RIGHT: iAnim = Next(ANIM_BASIC15, AC_PLAY | AC_MIRROR, -135.0f); Run(); break;
    case PCA_BACK_TURN_LEFT: iAnim = Next(ANIM_BASIC15, AC_PLAY, 135.0f); Run(); break;
    case PCA_TURN_ABOUT: iAnim = Next(ANIM_BASIC19, AC_PLAY, 180.0f); Run(); break;
    case PCA_TURN_LEFT:
    case PCA_TURN_RIGHT:
        iAnim = iAction == PCA_TURN_LEFT ? Next(ANIM_BASIC23, AC_PLAY, 10.0f) : Next(ANIM_BASIC23_MIRROR, AC_PLAY, -10.0f);
        engineQueueNextAnimationAligned(e, i, ANIM_BASIC16, kPlayerCtrlStanceFlags, kTurnStanceBlend);
        break;
    case PCA_STEP_BACK: iAnim = Step(ANIM_REPOSB2); break;
    case PCA_STEP_FORWARD: iAnim = Step(ANIM_REPOSF3); break;
    case PCA_STEP_LEFT: iAnim = Step(ANIM_REPOSL2); break;
    case PCA_STEP_RIGHT: iAnim = Step(ANIM_REPOSR2); break;
    default: break;
    }
    // 0 when no move was queued, which iLastAction also uses for no stored move.
    return iAnim;
}

// Both animations queued here count as free, so a big move can break out of them and IdleOrReady
// does not queue the stance again while they play. Storing the animation in iLastAction holds
// Turns back.
void QueueReadyStance(S_PlayerCtrl* psCtrl)
{
    S_GameEngine* e = PlayerCtrlEngine(psCtrl);
    const int i = psCtrl->iSlot;
    if (e == NULL || i < 0)
        return;
    const RwV3d vAt = PlayerCtrlGroundScene(e, i);
    engineCreateNextAnimationControl(e, i, kNextBlend);
    engineQueueAnimation(e, i, ANIM_BASIC17_USER, AC_PLAY, FieldingQueueAngleFor(e, i, PlayerCtrlAnimHeading(e, i)), &vAt);
    engineQueueAnimationAligned(e, i, ANIM_BASIC04B, kPlayerCtrlStanceFlags);
    PlayerCtrlSetState(PLYR_READY);
    psCtrl->iLastAction = ANIM_BASIC17_USER;
}

// b: the fielder's heading less the stick's heading.
float StickOffHeading(S_PlayerCtrl* psCtrl)
{
    S_GameEngine* e = PlayerCtrlEngine(psCtrl);
    return AngleWrapDegrees(PlayerCtrlAnimHeading(e, psCtrl->iSlot) - PlayerCtrlStickHeading(psCtrl, psCtrl->rStickAngle));
}

// Starts a move from a standing animation only. The animation is not stored in iLastAction, so
// Turns is not held back by it through that field.
void BigMoves(S_PlayerCtrl* psCtrl)
{
    if (!PlaysFree(PlayerCtrlEngine(psCtrl), psCtrl->iSlot))
        return;
    // A stick on its way back to the centre must not start a step. Let go from a full push, the
    // held value runs 1, 0.75, 0.5, 0.25, 0 and would otherwise pass through the reposition band.
    const bool bRising = psCtrl->rHeldMag >= psCtrl->rPrevHeldMag;
    if (!bRising)
        return;
    if (psCtrl->rHeldMag > kBigMoveHeld) {
        DoAction(psCtrl, LookUpMove(kasBigMoves, StickOffHeading(psCtrl)));
        PlayerCtrlSetState(PLYR_MOVING);
    } else if (psCtrl->rHeldMag > kRepositionHeld) {
        // The state is left alone here, so a small step keeps the fielder idle or ready.
        DoAction(psCtrl, LookUpMove(kasRepositions, StickOffHeading(psCtrl)));
    }
}

// Starts a turn from the swing of the stick across its sixteen readings, unless a stored move or a
// turn already playing holds it back. Idle and ready ask for a pushed stick; Moving has made that
// test before it calls.
void Turns(S_PlayerCtrl* psCtrl, bool bNeedMagnitude)
{
    if (psCtrl->iLastAction > 0 || PlaysTurn(PlayerCtrlEngine(psCtrl), psCtrl->iSlot))
        return;
    if (bNeedMagnitude && !(psCtrl->rMeanMag > kMoveThreshold))
        return;
    const int iAction = LookUpMove(kasTurns, psCtrl->rStickTurn);
    if (iAction == PCA_NONE)
        return;
    // PlayerControlUpdate compares this with the animation playing and freezes the long history
    // while they agree.
    psCtrl->iLastAction = DoAction(psCtrl, iAction);
    PlayerCtrlSetState(PLYR_MOVING);
}

// The heading blended a fifth of the way towards the target along the shorter arc.
float BlendHeading(float fCurrent, float fTarget)
{
    if (fCurrent < 0.0f)
        fCurrent += 360.0f;
    if (fTarget < 0.0f)
        fTarget += 360.0f;
    // Lifts the smaller value by a full circle when the direct way is the long one. From 170 to
    // -170 the target becomes 190 and the blend 174; from 10 to -10 the values are 370 and 350,
    // and 366 wraps to 6.
    if (fabsf(fCurrent - fTarget) >= 180.0f) {
        if (fCurrent < fTarget)
            fCurrent += 360.0f;
        else
            fTarget += 360.0f;
    }
    return AngleWrapDegrees(kSteerKeep * fCurrent + (1.0f - kSteerKeep) * fTarget);
}

// The facing lock beats the stick: while it is on, the fielder is turned towards the ball wherever
// the stick points. With neither lock nor push his heading stays as it is.
void Steer(S_PlayerCtrl* psCtrl)
{
    S_GameEngine* e = PlayerCtrlEngine(psCtrl);
    const int i = psCtrl->iSlot;
    float fTarget;
    if (psCtrl->uState & PLYR_FACE_BALL) {
        const RwV3d vFielder = FieldingPlayerPosMetres(i);
        const RwV3d vBall = e->Ball.vPos;
        fTarget = FieldingHeadingDegrees(&vFielder, &vBall);
    } else if (psCtrl->rStickMag > kMoveThreshold) {
        fTarget = PlayerCtrlStickHeading(psCtrl, psCtrl->rStickAngle);
    } else {
        return;
    }
    // A fifth of the gap closes per call, so about half of it is left after three frames.
    const float fHeading = BlendHeading(PlayerCtrlAnimHeading(e, i), fTarget);
    // The position is written back unchanged; only the heading moves.
    const RwV3d vAt = *engineGetPlayerPosition(e, i);
    engineSetPlayerPositionAndAngle(e, i, &vAt, fHeading);
}

void IdleOrReady(S_PlayerCtrl* psCtrl, bool bReady)
{
    S_GameEngine* e = PlayerCtrlEngine(psCtrl);
    const int i = psCtrl->iSlot;
    engineSetAnimationSpeed(e, i, PlaysReposition(e, i) ? psCtrl->rTurnSpeed : psCtrl->rIdleSpeed);
    // Only when no free animation plays, otherwise the stance would be queued afresh each frame.
    if (bReady && !PlaysFree(e, i))
        QueueReadyStance(psCtrl);
    BigMoves(psCtrl);
    Turns(psCtrl, true);
}

void Moving(S_PlayerCtrl* psCtrl)
{
    S_GameEngine* e = PlayerCtrlEngine(psCtrl);
    const int i = psCtrl->iSlot;
    engineSetAnimationSpeed(e, i, PlaysTurn(e, i) ? psCtrl->rTurnSpeed : psCtrl->rRunSpeed);
    if (psCtrl->rMeanMag > kMoveThreshold) {
        Steer(psCtrl);
        Turns(psCtrl, false);
        // Kept only while the stick is pushed, so it still holds the last real move after the
        // stick is let go, when sMove is cleared.
        psCtrl->sLastMove = psCtrl->sMove;
    } else if (PlaysFree(e, i)) {
        PlayerCtrlSetState(PLYR_READY);
    } else if (engineGetPlayerAnimation(e, i, NULL) != psCtrl->iLastAction) {
        QueueReadyStance(psCtrl);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------

void PlayerCtrlInit(void)
{
    // A second call keeps the allocation but clears it, so the pad has to be assigned again
    // afterwards.
    if (g_psPlayerCtrl == NULL) {
        s_bCtrlFromEngine = RwEngineInstance != NULL && RwEngineInstance->sMemoryFuncs.pfnAlloc != NULL;
        void* p = s_bCtrlFromEngine ? RwMalloc(sizeof(S_PlayerCtrl)) : malloc(sizeof(S_PlayerCtrl));
        if (p == NULL) {
            LogPrintf("PlayerCtrlInit: no memory for the fielder control\n");
            return;
        }
        g_psPlayerCtrl = static_cast<S_PlayerCtrl*>(p);
    }
    memset(g_psPlayerCtrl, 0, sizeof(*g_psPlayerCtrl));
    // -1 stands for no fielder; the 0 left by the clearing would read as a slot number.
    g_psPlayerCtrl->iSlot = -1;
    g_psPlayerCtrl->iSpeedSlot = -1;
    g_psPlayerCtrl->pEngine = g_psGame != NULL && g_psGame->Engine != NULL ? g_psGame->Engine : theGameEngine();
    s_bCameraRefValid = false;
    s_vCameraRef = RwV3d{0.0f, 0.0f, 0.0f};
    PlayerCtrlSlotInit();
}

// Only the pointer is kept, so the pad must outlive its use here. With a null pad
// PlayerControlUpdate returns before it touches the histories.
void PlayerCtrlAssignController(S_Pad* psPad)
{
    if (g_psPlayerCtrl == NULL) {
        LogPrintf("Please Call PlayerCtrlInit before calling PlayerCtrlAssignController becuase the gosh darn "
                  "structure needs to be there in order to assign a controller too it.. this as they say in England "
                  "is a BUG!\n");
        return;
    }
    g_psPlayerCtrl->pPad = psPad;
}

// Null before PlayerCtrlInit and after PlayerCtrlFree, so callers have to test it.
S_PlayerCtrl* PlayerCtrlGet(void)
{
    return g_psPlayerCtrl;
}

void PlayerCtrlFree(void)
{
    if (g_psPlayerCtrl == NULL)
        return;
    // A record of the engine's memory goes back to it; once the engine is gone it can only be
    // let go of, never handed to the C heap.
    if (!s_bCtrlFromEngine)
        free(g_psPlayerCtrl);
    else if (RwEngineInstance != NULL && RwEngineInstance->sMemoryFuncs.pfnFree != NULL)
        RwFree(g_psPlayerCtrl);
    else
        LogPrintf("PlayerCtrlFree: the engine has stopped, the fielder control record is dropped\n");
    // Makes a second call harmless and lets PlayerCtrlInit allocate again.
    g_psPlayerCtrl = NULL;
}

void PlayerCtrlSetState(uint32_t uBit)
{
    S_PlayerCtrl* psCtrl = g_psPlayerCtrl;
    if (psCtrl == NULL)
        return;
    // PLYR_FACE_BALL is in none of the masks, so the lock outlives changes of state. PLYR_PICKUP
    // and PLYR_THROW passed alone clear nothing: they lie on top of the present state, and
    // PlayerCtrlStep tests them first.
    uint32_t uClear = 0;
    switch (uBit) {
    case PLYR_IDLE: uClear = PLYR_READY | 8u | PLYR_MOVING | PLYR_PICKUP | PLYR_THROW | PLYR_WICKET; break;
    case PLYR_READY: uClear = 8u | PLYR_MOVING | PLYR_PICKUP | PLYR_THROW | PLYR_WICKET; break;
    case 8u: uClear = PLYR_IDLE | PLYR_READY | PLYR_MOVING | PLYR_PICKUP | PLYR_THROW | PLYR_WICKET; break;
    case PLYR_MOVING: uClear = PLYR_IDLE | PLYR_READY | 8u | PLYR_PICKUP | PLYR_THROW | PLYR_WICKET; break;
    // With both bits passed the pick-up is set and then cleared below, so only the wicket bit
    // remains.
    case PLYR_WICKET | PLYR_PICKUP:
    case PLYR_WICKET: uClear = PLYR_PICKUP | PLYR_THROW; break;
    default: break;
    }
    psCtrl->uState |= uBit;
    psCtrl->uState &= ~uClear;
}

void PlayerCtrlReleaseFaceLock(void)
{
    if (g_psPlayerCtrl != NULL)
        g_psPlayerCtrl->uState &= ~PLYR_FACE_BALL;
}

int PlayerCtrlFieldingUpdate(void)
{
    S_PlayerCtrl* psCtrl = g_psPlayerCtrl;
    if (psCtrl == NULL)
        return 0;
    // Slot 0 counts as nobody chasing, just as a negative one does.
    const int iChaser = FieldingGetActiveFielder() > 0 ? FieldingGetActiveFielder() : -1;
    if (iChaser != -1) {
        // The take-over comes before the step, so the new chaser already answers the stick in this
        // frame.
        if (iChaser != psCtrl->iSlot) {
            PlayerCtrlReleaseFaceLock();
            PlayerCtrlTakeFielder(iChaser);
        }
        PlayerCtrlStep(psCtrl);
        PlayerCtrlSlotRefresh();
        PlayerCtrlSlotApplyHuman(psCtrl);
        return 1;
    }
    // Runs once per chase, since standing down sets the slot to -1.
    if (psCtrl->iSlot != -1)
        PlayerCtrlStandDown();
    return 0;
}

void PlayerCtrlTakeFielder(int iSlot)
{
    S_PlayerCtrl* psCtrl = g_psPlayerCtrl;
    S_GameEngine* e = PlayerCtrlEngine(psCtrl);
    if (psCtrl == NULL || e == NULL || iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return;
    // A player without a controller gets one with his stance where he stands.
    if (e->EnginePlayers[iSlot].pAC == NULL) {
        const RwV3d vAt = PlayerCtrlGroundScene(e, iSlot);
        engineResetAnimationControl(e, iSlot);
        engineQueueAnimation(e, iSlot, ANIM_BASIC04D, AC_PLAY, engineGetPlayerHeading(e, iSlot), &vAt);
    }
    psCtrl->iSlot = iSlot;
    // Assigned outright and not through PlayerCtrlSetState, so no bit of the previous fielder
    // survives, the facing lock included.
    psCtrl->uState = PLYR_IDLE;
    // A new control turns on the stick again: the move stored by the last one (a turn or the
    // ready stance) only holds the turn table back while it plays out.
    psCtrl->iLastAction = 0;
}

void PlayerCtrlStandDown(void)
{
    S_PlayerCtrl* psCtrl = g_psPlayerCtrl;
    S_GameEngine* e = PlayerCtrlEngine(psCtrl);
    if (psCtrl == NULL || e == NULL)
        return;
    const int i = psCtrl->iSlot;
    // Slots outside the fielders' range are let go of without a new animation.
    if (i >= FIELD_SLOT_FIRST_FIELDER && i <= FIELD_SLOT_KEEPER) {
        const RwV3d vAt = PlayerCtrlGroundScene(e, i);
        engineCreateNextAnimationControl(e, i, kStandDownBlend);
        engineQueueAnimation(e, i, ANIM_FIELD42, AC_PLAY, FieldingQueueAngleFor(e, i, PlayerCtrlAnimHeading(e, i)), &vAt);
        engineQueueAnimationAligned(e, i, ANIM_BASIC04D, AC_CYCLE);
    }
    // The state bits stay as they are; PlayerCtrlTakeFielder overwrites them for the next chaser.
    psCtrl->iSlot = -1;
    psCtrl->iLastAction = 0;
}

// Gives the world heading, in degrees, of a stick angle as seen from the camera. Each call also
// moves the smoothed reference, so a further call in the same frame can give a slightly different
// result.
float PlayerCtrlStickHeading(S_PlayerCtrl* psCtrl, float fStickAngle)
{
    S_GameEngine* e = PlayerCtrlEngine(psCtrl);
    RwV3d v = {1.0f, 0.0f, 0.0f};
    RwFrame* pFrame = e != NULL && e->MainCamera != NULL ? RwCameraGetFrame(e->MainCamera) : NULL;
    if (pFrame != NULL) {
        const RwMatrix* pm = RwFrameGetMatrix(pFrame);
        char szName[kCameraEntryNameBytes] = "";
        CameraGetCurrentName(szName);
        // This camera's own view direction is used; for the others it is the line from the camera
        // to the fielder, or to the origin when there is none.
        if (strncmp(szName, "FielderHead", sizeof(szName)) == 0) {
            v = pm->at;
        } else {
            const RwV3d* pvFielder = psCtrl != NULL && psCtrl->iSlot >= 0 ? engineGetPlayerPosition(e, psCtrl->iSlot) : NULL;
            const RwV3d vFielder = pvFielder != NULL ? *pvFielder : RwV3d{0.0f, 0.0f, 0.0f};
            v = RwV3d{vFielder.x - pm->pos.x, 0.0f, vFielder.z - pm->pos.z};
        }
    }
    auto Normalise = [](RwV3d* pv) {
        pv->y = 0.0f;
        const float l = sqrtf(pv->x * pv->x + pv->z * pv->z);
        // A view straight down leaves no ground direction to divide by, so +x stands in for it.
        if (l > 1e-6f) {
            pv->x /= l;
            pv->z /= l;
        } else {
            *pv = RwV3d{1.0f, 0.0f, 0.0f};
        }
    };
    Normalise(&v);
    // The new direction counts three quarters and the kept one a quarter, which softens camera
    // cuts. New (1, 0) with kept (0, 1) gives (0.75, 0.25), brought back to unit length as the
    // acosf below needs.
    if (s_bCameraRefValid) {
        v.x += 0.25f * (s_vCameraRef.x - v.x);
        v.z += 0.25f * (s_vCameraRef.z - v.z);
        Normalise(&v);
    }
    s_vCameraRef = v;
    s_bCameraRefValid = true;
    // Rounding can push v.x just past 1, where acosf has no result, hence the clamp. acosf covers
    // only 0 to 180, so the sign comes from z. Looking along +x the yaw is 0, and a stick angle of
    // 180 stays 180, which FieldingHeadingDegrees also gives for a point towards +x.
    float fYaw = acosf(fmaxf(-1.0f, fminf(1.0f, v.x))) * kRadToDeg;
    if (v.z > 0.0f)
        fYaw = -fYaw;
    return AngleWrapDegrees(fStickAngle + fYaw);
}

void PlayerControlUpdate(S_PlayerCtrl* psCtrl)
{
    if (psCtrl == NULL) {
        LogPrintf("NO PLAYER SETUP YET AND PLAYERCONTROLUPDATE IS BEING CALLED!!!!\n");
        return;
    }
    const S_Pad* pPad = psCtrl->pPad;
    if (pPad == NULL)
        return;
    psCtrl->rStickX = static_cast<float>(pPad->sInput.iLeftX);
    psCtrl->rStickY = static_cast<float>(pPad->sInput.iLeftY);
    // The low byte is read as signed, so 200 becomes -56. rStickX and rStickY above keep the value
    // unconverted.
    const float x = static_cast<float>(static_cast<int8_t>(pPad->sInput.iLeftX & 0xFF));
    const float y = static_cast<float>(static_cast<int8_t>(pPad->sInput.iLeftY & 0xFF));
    // Measured from +y towards +x: (1, 0) is 90 degrees, and a centred stick gives 0.
    psCtrl->rStickAngle = atan2f(x, y) * kRadToDeg;
    psCtrl->rStickMag = fminf(1.0f, sqrtf(x * x + y * y) * kStickScale);

    psCtrl->rStickTurn = 0.0f;
    Push(psCtrl->arAngle4, psCtrl->rStickAngle);
    Push(psCtrl->arMag4, psCtrl->rStickMag);
    // While the stored move plays, the newest entry is repeated in place of the live stick, so
    // wobbling during a turn does not count as a new swing. The short histories go on recording.
    if (psCtrl->iLastAction > 0 && psCtrl->iCurAnim == psCtrl->iLastAction) {
        Push(psCtrl->arAngle16, psCtrl->arAngle16[0]);
        Push(psCtrl->arMag16, psCtrl->arMag16[0]);
    } else {
        Push(psCtrl->arAngle16, psCtrl->rStickAngle);
        Push(psCtrl->arMag16, psCtrl->rStickMag);
    }
    // A centred stick has angle 0, which would pass for a swing, so both ends of the history must
    // hold a push.
    if (psCtrl->arMag16[0] >= 0.001f && psCtrl->arMag16[15] >= 0.001f) {
        const float fNewest = PlayerCtrlStickHeading(psCtrl, psCtrl->arAngle16[0]);
        const float fOldest = PlayerCtrlStickHeading(psCtrl, psCtrl->arAngle16[15]);
        psCtrl->rStickTurn = AngleWrapDegrees(fNewest - fOldest);
    }

    psCtrl->rMeanMag = Mean4(psCtrl->arMag4);
    psCtrl->rPrevHeldMag = psCtrl->rHeldMag;
    // Stays 0 until all four readings are filled. A sudden full push reads 0, 0, 0, 1 and so goes
    // straight to a big move without setting off a reposition on the way.
    psCtrl->rHeldMag = psCtrl->arMag4[3] == 0.0f ? 0.0f : psCtrl->rMeanMag;
    if (psCtrl->rMeanMag > kMoveThreshold)
        psCtrl->sMove = S_PlayerCtrlMove{psCtrl->rStickX, 0.0f, psCtrl->rStickY, psCtrl->rStickAngle, psCtrl->rStickMag, 0.0f};
    else
        psCtrl->sMove = S_PlayerCtrlMove{};
}

float PlayerCtrlSpeedFactor(int iPercent)
{
    // Ratings up to 61 all give 1.08, as the half is a whole number. 80 gives 1.18 and 100 gives
    // 1.28; the upper limit needs 124.
    const float f = 0.01f * static_cast<float>(78 + iPercent / 2);
    return fminf(1.4f, fmaxf(1.08f, f));
}

// At 10 degrees off, a lock already on stays on and one that is off stays off.
int PlayerCtrlFacingLock(S_PlayerCtrl* psCtrl, float fOffBall)
{
    const float d = fabsf(fOffBall);
    if (d > kLockOff)
        psCtrl->uState &= ~PLYR_FACE_BALL;
    else if (d < kLockOn)
        psCtrl->uState |= PLYR_FACE_BALL;
    return (psCtrl->uState & PLYR_FACE_BALL) != 0;
}

void PlayerCtrlStep(S_PlayerCtrl* psCtrl)
{
    if (psCtrl == NULL)
        return;
    S_GameEngine* e = PlayerCtrlEngine(psCtrl);
    if (e == NULL)
        return;
    // Cleared first, so without a pad the stick reads as centred.
    psCtrl->rStickAngle = psCtrl->rStickMag = psCtrl->rStickX = psCtrl->rStickY = 0.0f;
    // Must be set before PlayerControlUpdate, which compares it with iLastAction.
    psCtrl->iCurAnim = psCtrl->iSlot >= 0 ? engineGetPlayerAnimation(e, psCtrl->iSlot, NULL) : -1;
    const int iChaser = FieldingGetActiveFielder();
    if (psCtrl->iSpeedSlot != psCtrl->iSlot) {
        const float f = PlayerCtrlSpeedFactor(iChaser > 0 ? ChaserSpeedPercent(iChaser) : 0);
        psCtrl->rRunSpeed = psCtrl->rIdleSpeed = psCtrl->rTurnSpeed = f;
    }

    // The facing lock: on while the chaser faces where the ball will be in 1.5 s.
    float a = 90.0f, b = 180.0f;
    // With no chaser or a held ball the starting values give -270 below, well past the release
    // limit, so the lock goes off.
    if (iChaser > 0 && BallGetPhase() != BP_HELD) {
        S_BallSample asPath[kPlayerCtrlPredictSamples];
        PlayerCtrlPredictBall(asPath);
        const RwV3d vChaser = FieldingPlayerPosMetres(iChaser);
        // Read by index without a check, so kPlayerCtrlPredictSamples has to stay above
        // kLookAheadSample.
        const RwV3d vAhead = asPath[kLookAheadSample].vPos;
        a = PlayerCtrlAnimHeading(e, iChaser) - 180.0f;
        b = FieldingHeadingDegrees(&vAhead, &vChaser) - 180.0f;
    }
    PlayerCtrlFacingLock(psCtrl, AngleWrapDegrees(a - b) - 180.0f);

    PlayerControlUpdate(psCtrl);
    if (psCtrl->iSlot < 0)
        return;

    // The order of the tests is the priority, as several bits can be set at once. One handler runs
    // per frame, and a state it sets is acted on in the next.
    const uint32_t u = psCtrl->uState;
    if (u & PLYR_PICKUP) {
        // The pick-up is over once he is in the run cycle or holds the ball.
        if (PlaysOneOf(e, psCtrl->iSlot, {ANIM_BASIC16}) || BallGetHolder() == psCtrl->iSlot)
            PlayerCtrlSetState(PLYR_MOVING);
    } else if (u & PLYR_THROW) {
        // A throw in the next controller counts as playing, so the state does not end while it is
        // still blending in.
        if (!PlaysThrow(e, psCtrl->iSlot))
            PlayerCtrlSetState(PLYR_MOVING);
    } else if (u & PLYR_WICKET) {
        if (!PlaysWicket(e, psCtrl->iSlot))
            PlayerCtrlSetState(PLYR_MOVING);
    } else if (u & PLYR_IDLE) {
        IdleOrReady(psCtrl, false);
    } else if (u & PLYR_READY) {
        IdleOrReady(psCtrl, true);
    } else if (u & 8u) {
        // Nothing sets this state; it has no handler of its own.
    } else if (u & PLYR_MOVING) {
        Moving(psCtrl);
    } else {
        LogPrintf("PLYR_NOTHING??\n");
    }
}

// The caller's array needs room for kPlayerCtrlPredictSamples entries. Without an engine they are
// all zeroed, so the caller never reads unset samples.
void PlayerCtrlPredictBall(S_BallSample* psSamples)
{
    S_GameEngine* e = g_psFieldEngine != NULL ? g_psFieldEngine : theGameEngine();
    if (psSamples == NULL)
        return;
    if (e == NULL) {
        memset(psSamples, 0, sizeof(S_BallSample) * kPlayerCtrlPredictSamples);
        return;
    }
    CloseCatchPredictShort(e, &e->Ball, psSamples);
}

int PlayerCtrlGetMirror(void)
{
    return s_iMirror;
}

void PlayerCtrlSetMirror(int iMirror)
{
    s_iMirror = iMirror;
}

// A bad slot gives 0, which cannot be told from a real heading of 0.
float PlayerCtrlAnimHeading(S_GameEngine* psEngine, int iSlot)
{
    if (psEngine == NULL || iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return 0.0f;
    return engineGetAnimationStartAngle(psEngine, iSlot);
}
