// The fielding driver: the field state's set-up per match and per delivery, the per-frame
// step by ball phase and fielding stage, and the accessors the rest of the game reads.

#include <cmath>
#include <cstring>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/match/teams/teams.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/wicket/wicket.h"

// Drives the fielding side through a ball. FieldingInit binds the shared game, field and engine
// pointers for a match, FieldingBallInit readies a delivery, and FieldingClearData wipes the play
// state and is also used when a ball is fielded again. Each frame FieldingUpdate keeps the
// previous fielding time and then runs FieldingUpdatePhase, which tests the rope, advances the
// ball phase, chooses the throw end, checks for the end of the ball and lastly steps the fielding
// stage. Those steps talk through S_Field and the globals here, so their order matters: a phase or
// stage set early in a frame is acted on later in the same frame.
S_Game* g_psGame;
S_Field* g_psField;

// Bound by FieldingInit and refreshed on every FieldingUpdatePhase that gets past its null checks.
// Helpers that can run earlier test it for NULL.
S_GameEngine* g_psFieldEngine;
int g_bFieldingOn = 1;
int g_iFieldingFrame;
float g_rPrevFieldingTime;
// 999 stands for "not held yet". PhaseSwitch replaces it with the fielding time on the first frame
// of the hold, and FieldingClearData puts it back.
float g_rHeldSince = 999.0f;
float g_rKeeperHeldSince = 999.0f;
int g_bBatsman1Safe = 1, g_bBatsman2Safe = 1;
int g_bThirdUmpire;
int g_bSendToStumps;
int g_bInsideOverride;
int g_bRopeConceded;
// Fielding time at which the ball is due to end after crossing the rope; a negative value means no
// end is set.
float g_rEndBallAt = -1.0f;
float g_rTotalTime;
// FieldingSendBackUpFielder may run once the fielding time passes this. FieldingClearData sets it
// to 0 and the send raises it to a huge value, which makes the move happen once per clear.
float g_rBackUpTriggerTime;
int g_iLastRunState1 = -1, g_iLastRunState2 = -1;
int g_bWeakReflection;
int g_bResetFlag;
int g_iMovedDeepFielder = -1;
int g_bReceiverFumble;
int g_bOuterRing;
int g_bBowlerBackAtStumps, g_bKeeperBackAtStumps;
int g_bBallTouchedInAir;
int g_bFieldersStoodUp;
int g_aiStumpEndState[kFieldPathSlots];
int g_bLongChase;
int g_bWalkIn;
int g_bRunOutThrow;
float g_rThrowTimingStep = 0.065f;
float g_rDebugDiscRadius = 1.6f;
S_FieldingRunOut sFielding;

namespace {

// Each player slot's own point for its path; the reposition table's ten start points.
RwV3d s_avPlayerPathPoint[kFieldPathSlots];
RwV3d s_avRepositionStart[kFielderRecords];
bool s_bRepositionConverted;
// The slip check's and the slips' back-up's runs this ball. Counted over the whole match,
// the slips and close fielders would try for the first struck ball of the match only.
int s_iSlipCheckRuns;
int s_iSlipsBackUpRuns;
float s_rInterceptTimeAtPlan;

S_ChaseCandidateList s_sCandidates;

// The per-side setting is indexed 0 when the home team bowls and 1 when the away team does. With
// no match record the side counts as not manual.
bool IsManualSide(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    if (pMatch == NULL)
        return false;
    return pMatch->m_aiManualFielding[MatchIsHomeTeamBowling(pMatch) ? 0 : 1] != 0;
}

S_Pad* FieldFielderPad(void)
{
    return g_psGame != NULL ? g_psGame->apControllerPads[CONTROLLER_FIELDER] : NULL;
}

// Returns the dismissal code itself, so callers can test it for non-zero or compare it with one
// kind, as ChaseStage does with OUT_BOWLED.
int DismissalGiven(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    return pMatch != NULL ? pMatch->m_ucDismissal : 0;
}

// A negative animation id means the slot is playing nothing. The id is written through piAnim in
// that case too, so check the return value before using it.
bool PlayerHasAnimation(S_GameEngine* psEngine, int iSlot, int* piAnim)
{
    float fTime = 0.0f;
    const int iAnim = engineGetPlayerAnimation(psEngine, iSlot, &fTime);
    if (piAnim != NULL)
        *piAnim = iAnim;
    return iAnim >= 0;
}

int ChaserSlot(void)
{
    return FieldingGetActiveFielder();
}

// Answers true when there is no chaser, no engine or a slot out of range, so a missing player
// can't concede a boundary. The engine gives bone positions in scene units, and they are scaled to
// metres before the polygon test.
bool BoneInside(int iBone)
{
    const int iSlot = ChaserSlot();
    if (iSlot <= 0 || iSlot >= kEnginePlayerSlots || g_psFieldEngine == NULL)
        return true;
    RwV3d v;
    engineGetPlayerBonePosition(&v, g_psFieldEngine, iSlot, iBone);
    v.x *= kFieldSceneToMetres;
    v.y *= kFieldSceneToMetres;
    v.z *= kFieldSceneToMetres;
    return BoundaryPolygonContains(&v) != 0;
}

// Callers may ask for this on every frame: once the fielding camera is active the call does
// nothing, so the overlays aren't switched again.
void CameraSwitch(void)
{
    if (IgIsUserFieldingCameraActive())
        return;
    IgSetUserFieldingCamera(1);
    IgSetRunningOverlay(1);
    IgShowBowlingOverlays(nullptr);
}

void StandUpForRope(void)
{
    FieldingStandUpFielders();
    g_bFieldersStoodUp = 1;
}

// The ball, or a fielder carrying it, has crossed the rope: four or six.
void ConcedeRope(S_Field* psField)
{
    // The first result stands: once a four or six is set, later frames leave it alone. A fielding
    // time of zero, which ChaseStage holds while the chase is being planned, concedes nothing.
    if (psField->bFour || psField->bSix || psField->rFieldingTime <= 0.0f)
        return;
    // Under manual fielding a four is recorded whether or not the ball has bounced.
    // g_bRopeConceded stays clear on this path, and RopeTests relies on that further down to set
    // the end of the ball.
    if (psField->bManualFielding) {
        psField->bFour = 1;
        return;
    }
    // Six needs a ball still on the full that nobody touched in the air. Otherwise it is four, and
    // both flight flags are cleared so that the ball reads as rolling from then on.
    if (psField->bOnTheFull && !g_bBallTouchedInAir) {
        psField->bSix = 1;
    } else {
        psField->bOnTheFull = 0;
        psField->bBouncing = 0;
        psField->bFour = 1;
    }
    g_bRopeConceded = 1;
    StandUpForRope();
}

// Both the chaser's feet inside the rope.
bool ChaserInside(void)
{
    return FieldingIsChaserBoneInside() && FieldingIsChaserBoneInside2();
}

// Runs every frame, before the phase switch. bBallOverRope and g_bFieldersStoodUp are latches, so
// the fielders are stood up once per ball even though the ball stays outside for many frames.
void RopeTests(S_Field* psField)
{
    const bool bBallInside = FieldingIsBallInside() != 0;
    // The feet count only for a chaser holding the ball. They are measured here, before the
    // fielders may be stood up below, unless nothing below can move anybody first: then only
    // when they count (the chaser's legs are left unposed otherwise).
    const bool bStandsUp = !bBallInside || (psField->bBallOverRope && !g_bFieldersStoodUp);
    const bool bChaserInside = bStandsUp ? ChaserInside() : true;
    if (!bBallInside && !psField->bBallOverRope)
        psField->bBallOverRope = 1;
    if (psField->bBallOverRope && !g_bFieldersStoodUp) {
        LogPrintf("  STAND EM UP THE BALL HAS GONE OVER THE ROPE\n\n\n\n");
        StandUpForRope();
    }
    if (!bBallInside)
        ConcedeRope(psField);
    // A fielder carrying the ball concedes the boundary when either foot is outside, even with the
    // ball itself inside. The earlier foot test is reused if the fielders could have been stood up
    // since; otherwise the feet are measured here, and only for a chaser who is the holder.
    if (BallGetHolder() == ChaserSlot() && ChaserSlot() > 0 && !(bStandsUp ? bChaserInside : ChaserInside()))
        ConcedeRope(psField);
    // Leaves two seconds of play after the ball goes out: noticed at fielding time 3.4, the end is
    // set to 5.4. The test for a negative g_rEndBallAt keeps later frames from pushing that moment
    // back.
    if (!bBallInside && g_rEndBallAt < 0.0f && psField->rFieldingTime > 1.0f && !psField->bManualFielding) {
        g_bRopeConceded = 1;
        g_rEndBallAt = psField->rFieldingTime + 2.0f;
    }
    // Reached with g_bRopeConceded still clear mainly under manual fielding, where ConcedeRope
    // returns before setting it and the block above is skipped. Setting the flag here makes this a
    // single assignment as well.
    if (!bBallInside && psField->rFieldingTime > 1.0f && !g_bRopeConceded) {
        g_bRopeConceded = 1;
        g_rEndBallAt = psField->rFieldingTime + 2.0f;
    }
    if (!bBallInside && psField->rFieldingTime > 1.0f)
        psField->bBallLeftField = 1;
}

// Hands the ball from the bat to the fielders. Stage is called later in the same frame, so the
// first ChaseStage pass normally follows at once, without waiting a frame.
void BeginFielding(S_Field* psField)
{
    BallReleaseFromHand();
    LogPrintf("\n\n\n\n\n\n\n-------NEW------------------FIELDING_WAIT %d FIELDING_FIELD %d FIELDING_LOOP %d"
              "------------------------------------------------------\n",
              FIELDING_WAIT, FIELDING_FIELD, FIELDING_LOOP);
    psField->bDropCatch = 0;
    BallReleaseFromHand();
    BallSetPhase(BP_THROWN);
    psField->iFieldingStage = FIELDING_FIELD;
    if (!s_bRepositionConverted) {
        s_bRepositionConverted = true;
        for (RwV3d& v : s_avRepositionStart) {
            v.x *= kFieldMetresToScene;
            v.y *= kFieldMetresToScene;
            v.z *= kFieldMetresToScene;
        }
    }
}

// The automatic switch is held back while a debug camera is in use or a ball event reaction is
// showing, and until the given time has passed.
bool CameraSwitchAllowed(float fTime, float fAfter)
{
    return IgGetDebugCameraMode() == 0 && fTime > fAfter && BallEventGetReaction() == 0;
}

// Does the work belonging to the ball's current phase and may move it to another. The caller must
// read the phase again afterwards, because iPhase is only the value from before the switch.
void PhaseSwitch(S_Field* psField, int iPhase, float dt)
{
    switch (iPhase) {
    case BP_PASTBAT:
        FieldingAdvanceFieldingTime();
        // Boundary flags are wiped on every frame of this phase, so a four or six set by RopeTests
        // just before doesn't last while the ball is still passing the bat.
        psField->bFour = psField->bSix = 0;
        psField->iThrowEnd = FIELD_SLOT_KEEPER;
        psField->rEventTime = 0.0f;
        psField->bCountHeldTime = 1;
        if (CameraSwitchAllowed(psField->rFieldingTime, 1.075f))
            CameraSwitch();
        break;
    case BP_INPLAY:
    case BP_OFFBODYLOOSE:
        // The event time is zeroed here and grows by dt in the BP_FIELDING case, so fielding
        // begins on the next frame that has a positive frame time.
        BallSetPhase(BP_FIELDING);
        psField->bCountHeldTime = 1;
        psField->rEventTime = 0.0f;
        break;
    case BP_FIELDING:
        psField->rEventTime += dt;
        psField->bCountHeldTime = 1;
        if (psField->rEventTime > 0.0f)
            BeginFielding(psField);
        if (CameraSwitchAllowed(psField->rEventTime, 1.075f))
            CameraSwitch();
        break;
    case BP_THROWN:
        psField->bCountHeldTime = 1;
        if (psField->rFieldingTime > 0.075f && psField->rFieldingTime < 0.7f)
            CameraSwitch();
        break;
    case BP_HELD:
        if (g_rHeldSince >= 999.0f)
            g_rHeldSince = psField->rFieldingTime;
        // Stops a ball from hanging when a fielder keeps hold of it. Held from fielding time 4.0,
        // it is scored and made dead once the time passes 19.0. A dismissal or manual fielding
        // switches this limit off.
        if (psField->rFieldingTime > g_rHeldSince + 15.0f && !DismissalGiven() && !psField->bManualFielding) {
            LogPrintf("\n\n\n  ENDING BALL DIRECTLY FROM FIELDING  --- \n\n\n");
            FieldingScoreBall();
            IgSetRunningOverlay(0);
            BallSetPhase(BP_DEAD);
        }
        break;
    case BP_KEEPERHELD:
        FieldingAdvanceFieldingTime();
        if (g_rKeeperHeldSince >= 999.0f)
            g_rKeeperHeldSince = psField->rFieldingTime;
        if (KeeperTakeGetState() == KT_DONE && !psField->bCloseCatchPlay)
            g_aiStumpEndState[FIELD_SLOT_KEEPER] = 5;
        // The stumping attempt is offered on each frame the keeper holds the ball, but only to a
        // spinner's bowling.
        if (BowlerIsSpinner())
            FieldingKeeperStumping();
        break;
    case BP_ATSTUMPS:
        if (g_rKeeperHeldSince >= 999.0f)
            g_rKeeperHeldSince = psField->rFieldingTime;
        FieldingAdvanceFieldingTime();
        break;
    case BP_DEAD:
        CursorRelease(FieldFielderPad());
        break;
    default:
        break;
    }
}

// Chooses which player the throw goes to. It runs after PhaseSwitch, so it can replace the keeper
// default set in the BP_PASTBAT case. An end already marked kThrowEndLocked is left alone.
void ThrowEnd(S_Field* psField)
{
    if (psField->iThrowEnd == kThrowEndLocked)
        return;
    const bool bBowlerStumpsBroken = WicketIsBrokenInPlay(WicketGetBowlerEnd()) != 0;
    const int iZDir = g_psGame->iZDir;
    if (IsManualSide()) {
        // Broken stumps at the bowler's end are no use for a direct run out, so the throw is
        // turned to the keeper.
        if (bBowlerStumpsBroken) {
            psField->iThrowEnd = FIELD_SLOT_KEEPER;
            psField->iThrowKind = 10;
            return;
        }
        // True when the intercept point lies more than 8 m towards the bowler's end. With iZDir at
        // 1 that end is at -z: an intercept at z = -12 sends the throw to the bowler, while z = -5
        // falls back to the last fielder, who is the keeper after a clear.
        const bool bFar = (iZDir < 0 && psField->vInterceptPoint.z > 8.0f) ||
                          (iZDir >= 0 && psField->vInterceptPoint.z < -8.0f);
        const bool bTaken = psField->iThrowEnd == -1 && KeeperTakeGetState() == KT_DONE;
        if (bFar && bTaken)
            psField->iThrowEnd = FIELD_SLOT_BOWLER;
        else if (bTaken)
            psField->iThrowEnd = psField->iLastFielder & 0xFF;
        return;
    }
    if (psField->bManualFielding)
        return;
    // A player who is fielding the ball can't also receive it, so a chasing keeper throws to the
    // bowler and a chasing bowler to the keeper. For other chasers the end chosen earlier is kept.
    if (bBowlerStumpsBroken) {
        psField->iThrowEnd = FIELD_SLOT_KEEPER;
        psField->iThrowKind = 10;
    } else if (ChaserSlot() == FIELD_SLOT_KEEPER) {
        psField->iThrowEnd = FIELD_SLOT_BOWLER;
        psField->iThrowKind = 11;
    } else if (ChaserSlot() == FIELD_SLOT_BOWLER) {
        psField->iThrowEnd = FIELD_SLOT_KEEPER;
        psField->iThrowKind = 10;
    }
}

// The bowler and keeper count as back at their stumps once they stand just behind them.
void NoteBackAtStumps(S_Field* psField, int iPhase)
{
    // Early positions don't count: the ball must be past the run-up, not dead, at least a second
    // into fielding, and the keeper must have finished his take.
    if (psField->rFieldingTime < 1.0f || iPhase == BP_DEAD || iPhase <= BP_RUNUP ||
        KeeperTakeGetState() < KT_DONE)
        return;
    const int iZDir = g_psGame->iZDir;
    const float zBowler = FieldingPlayerPosMetres(FIELD_SLOT_BOWLER).z;
    const float zKeeper = FieldingPlayerPosMetres(FIELD_SLOT_KEEPER).z;
    // Multiplying by the sign folds both ends onto one window from 10.2 to 11.3 m. With iZDir at
    // 1, a bowler at z = -10.6 gives 10.6 and counts as back, while one at z = 10.6 gives -10.6
    // and doesn't. Sideways distance isn't tested.
    auto NearEnd = [](float z, float fSign) { return z * fSign > 10.2f && z * fSign < 11.3f; };
    // The bowler's end is at -z when the batting end is at +z.
    if (NearEnd(zBowler, iZDir > 0 ? -1.0f : 1.0f))
        g_bBowlerBackAtStumps = 1;
    if (NearEnd(zKeeper, iZDir > 0 ? 1.0f : -1.0f))
        g_bKeeperBackAtStumps = 1;
}

bool AnyEndAssignment(const S_Field* psField)
{
    for (int i : psField->aiEndFielder)
        if (i != -1)
            return true;
    return false;
}

// Runs once per frame while the stage is FIELDING_FIELD. g_iFieldingFrame counts the passes: the
// slips react on the early ones, the ball path is predicted on the first ten, and the chase is
// planned on the eleventh. Planning sooner would rest on fewer prediction passes.
void ChaseStage(S_Field* psField)
{
    FieldingCandidateListClear(&s_sCandidates);
    for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot)
        FieldingCandidateListAdd(&s_sCandidates, iSlot);
    FieldingCandidateListAdd(&s_sCandidates, FIELD_SLOT_BOWLER);

    const S_Batsman* psStriker = BatsmanGetStriker();
    const bool bEdge = psStriker != NULL && psStriker->bEdge != 0;
    // The frame number is tested before it is raised, so these are the second to fourth passes.
    // FieldingClearData resets the frame number but not the run counters, so a ball that is
    // fielded again doesn't send the slips a second time.
    if (g_iFieldingFrame >= 1 && g_iFieldingFrame <= 3 && s_iSlipCheckRuns < 3) {
        FieldingSlipCheck();
        ++s_iSlipCheckRuns;
    }
    // Without an edge the slips back up on the first pass. After an edge they wait for the fifth,
    // behind the three slip checks.
    if (s_iSlipsBackUpRuns < 1 && ((g_iFieldingFrame == 0 && !bEdge) || (g_iFieldingFrame == 4 && bEdge))) {
        FieldingSlipsBackUp();
        ++s_iSlipsBackUpRuns;
    }

    ++g_iFieldingFrame;
    if (g_iFieldingFrame >= 1 && g_iFieldingFrame <= 10)
        FieldingPredictBallPath();

    // bChaseStarted is set before the inner tests, so this is one chance per clear: if a slip
    // catch is pending, a close-in take is active or fielding is switched off on this pass, no
    // later pass plans the chase.
    if (g_iFieldingFrame >= 11 && !psField->bChaseStarted && !psField->bFour && !psField->bSix &&
        DismissalGiven() != OUT_BOWLED) {
        psField->bChaseStarted = 1;
        if (g_bFieldingOn > 0 && !SlipCatchIsPending() && !CloseInTakeIsActive()) {
            // The old chaser is stopped first, because planning may pick someone else and leave
            // him running.
            const int iOld = ChaserSlot();
            if (iOld > 0)
                engineStopPlayerMove(g_psFieldEngine, iOld);
            FieldingPlanChase(g_psFieldEngine, &s_sCandidates);
            // Tested again because planning can itself find that the ball will go for four, and
            // then the keeper isn't sent to the stumps.
            if (!psField->bFour)
                FieldingMoveKeeperToStumps();
        }
    }

    const int iChaser = ChaserSlot();
    S_Pad* pPad = FieldFielderPad();
    if (iChaser >= 1 && iChaser <= FIELD_SLOT_KEEPER && psField->bManualFielding && pPad != NULL)
        CursorAssign(iChaser, pPad, CursorFollowActorHeading, NULL, NULL);
    CursorSetCpuSlotActive(1);

    g_rThrowTimingStep = 0.065f;
    g_rDebugDiscRadius = 1.6f;
    g_bThrowAllowed = 1;
    g_bBallDropped = 0;
    g_bBallRolled = 0;
    // Held at zero while this stage lasts, so the fielding time counts from the end of planning.
    // After a four or six the clock is left alone, since the end of the ball is timed on it.
    if (!psField->bFour && !psField->bSix)
        psField->rFieldingTime = 0.0f;
    psField->bFielded = 0;
    s_rInterceptTimeAtPlan = FieldingGetInterceptTime();
}

// Steps the fielding stage, reading it fresh from the field state, so a stage set by BeginFielding
// earlier in the frame is picked up here.
void Stage(S_Field* psField, int iPhase, float dt)
{
    switch (psField->iFieldingStage) {
    case FIELDING_WAIT:
        if (iPhase == BP_DELIVERED)
            FieldingKeeperReactToBowl();
        break;
    case FIELDING_LOOP: {
        const bool bPad = FieldFielderPad() != NULL;
        // The user takes over only once the ball is no longer on the full; until then even a
        // manual side is driven by FieldingThrowAndCatch.
        if (!psField->bOnTheFull && IsManualSide() && bPad) {
            FieldingManualUpdate(dt);
        } else {
            // The manual flag survives a ball in the air if a pad is present, so the rest of the
            // driver still treats the play as manual. In the other cases that reach this branch it
            // is dropped.
            if (!(psField->bManualFielding && psField->bOnTheFull && bPad))
                psField->bManualFielding = 0;
            FieldingThrowAndCatch(dt);
        }
        PlayerCtrlSlotRefresh();
        PlayerCtrlSlotUpdateAll();
        break;
    }
    case FIELDING_FIELD:
        ChaseStage(psField);
        break;
    default:
        break;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Helpers of the module

RwV3d FieldingPlayerPosMetres(int iSlot)
{
    // Falls back to the global engine so it can be used before FieldingInit. The origin is
    // returned when no position is available, and callers can't tell that from a player who really
    // stands there.
    S_GameEngine* psEngine = g_psFieldEngine != NULL ? g_psFieldEngine : theGameEngine();
    if (psEngine == NULL)
        return RwV3d{0.0f, 0.0f, 0.0f};
    const RwV3d* pv = engineGetPlayerPosition(psEngine, iSlot);
    if (pv == NULL)
        return RwV3d{0.0f, 0.0f, 0.0f};
    return RwV3d{pv->x * kFieldSceneToMetres, pv->y * kFieldSceneToMetres, pv->z * kFieldSceneToMetres};
}

S_Fielder* FieldingFielderOfSlot(int iSlot)
{
    // The keeper's slot is accepted because the last record is his. The bowler has none, so code
    // that needs his player must get it from the match record.
    if (g_psGame == NULL || iSlot < FIELD_SLOT_FIRST_FIELDER || iSlot > FIELD_SLOT_KEEPER)
        return NULL;
    return &g_psGame->fielder[iSlot - FIELD_SLOT_FIRST_FIELDER];
}

// ---------------------------------------------------------------------------------------
// Set-up

void FieldingInit(void)
{
    // Must run before the first FieldingUpdate of a match, which does nothing until g_psField is
    // set below.
    FieldSettingInitForMatch();
    g_aiStumpEndState[FIELD_SLOT_BOWLER] = 0;
    g_aiStumpEndState[FIELD_SLOT_KEEPER] = 0;
    BatsmanSyncStrikerAndBowler();
    S_Game* psGame = theGame();
    for (int i = 0; i < 9; ++i)
        reinterpret_cast<uint8_t*>(&psGame->fielder[i])[0] = 0;
    g_psFieldEngine = psGame->Engine;
    g_psField = &psGame->sField;
    g_psGame = psGame;
    // Where the last boundary of an earlier match went has no say in this one's field.
    g_psField->vLastBoundaryPoint = {0.0f, 0.0f, 0.0f};
    BallSetHolder(FIELD_SLOT_BOWLER, 0);
    CloseCatchInitForMatch();
    ManualInitForMatch();
    RepositionInit();
    for (int iSlot = 0; iSlot < kFieldPathSlots; ++iSlot)
        FieldingPlayerPathInit(iSlot, &s_avPlayerPathPoint[iSlot]);
    LogPrintf("Init player control\n");
    PlayerCtrlInit();
    if (psGame->apControllerPads[CONTROLLER_FIELDER] != NULL) {
        LogPrintf("Assign controller\n");
        PlayerCtrlAssignController(psGame->apControllerPads[CONTROLLER_FIELDER]);
    }
    s_iSlipCheckRuns = 0;
    s_iSlipsBackUpRuns = 0;
}

void FieldingClearData(void)
{
    // Also called in the middle of a ball by FieldingResetFielder. State that must outlive such a
    // restart, such as the slip counters and the held time, is therefore reset in FieldingBallInit
    // instead.
    S_Game* psGame = g_psGame != NULL ? g_psGame : theGame();
    S_Field* f = g_psField != NULL ? g_psField : &psGame->sField;
    f->bManualFielding = IsManualSide() && psGame->apControllerPads[CONTROLLER_FIELDER] != NULL ? 1 : 0;
    g_bManualToggle = f->bManualFielding;

    // A chaser still running from the last plan stops before the field is set again.
    S_GameEngine* psEngine = g_psFieldEngine != NULL ? g_psFieldEngine : psGame->Engine;
    // Must come before iActiveFielder is zeroed below, since the slot to stop is read from it. The
    // low byte of the value is the slot number.
    if (f->iActiveFielder > 0 && psEngine != NULL)
        engineStopPlayerMove(psEngine, f->iActiveFielder & 0xFF);
    f->iActiveFielder = 0;
    f->iThrowEnd = -1;
    f->bFielded = 0;
    f->bCloseCatchPlay = 0;
    f->bBackUpPlanned = 0;
    f->iBackUpSlot = 0;
    f->iInterceptFrames = -1;
    f->rCatchTime = -1.0f;
    f->rPickupTime = -1.0f;
    f->rRecoverTime = 0.0f;
    f->rAnimTotalTime = -1.0f;
    f->rCatchMoment = -1.0f;
    f->totalThrow = -1.0f;
    f->InterceptDifference = -1.0f;
    f->rThrowTime = -1.0f;
    f->rThrowTimeAim = -1.0f;
    f->bBallReachesRope = 0;
    f->rStumpTime = 2.6f;
    f->rKeepBowlThrowToCatchTim = 999.0f;
    f->iFieldersSent = 0;
    f->iRunDirection = -1;
    f->bDropCatch = 0;
    f->bKeepAnimQueue = 0;
    // Together with bOnTheFull below, this starts the ball as one that hasn't yet touched the
    // ground. FieldingIsBallRolling answers 1 only when both are clear.
    f->bBouncing = 1;
    f->bFour = 0;
    f->bSix = 0;
    f->iFieldingStage = FIELDING_WAIT;
    f->bMisfield = 0;
    f->iThrowKind = -1;
    f->rFieldingTime = 0.0f;
    f->iAnimFlags = 0;
    f->iStartAnim = f->iRunAnim = f->iRunLoops = f->iCatchAnim = -1;
    f->iDropAnim = f->iRecoverAnim = f->iFollowAnim = f->iAfterAnim = -1;
    f->bOnTheFull = 1;
    f->bThrowTimingDone = 0;
    f->bWaitForRun = 0;
    f->bChaseStarted = 0;
    f->bCatchReactionsDone = 0;
    f->rCelebThrowTime = -1.0f;
    f->bCelebrating = 0;
    f->bRunToStumps = 0;
    // Makes the keeper the fallback receiver in ThrowEnd until another fielder is recorded.
    f->iLastFielder = FIELD_SLOT_KEEPER;
    f->bSixReactionDone = 0;
    f->iBowlerChaseSample = 0;
    f->iCloseCatchAnimFlags = 0;
    f->bAppealDone = 0;
    f->bKeeperSettled = 0;
    f->bStumpingStarted = 0;
    f->bBounceThrow = 0;
    // -1 marks an entry as free; AnyEndAssignment and the send in FieldingUpdatePhase both depend
    // on it.
    for (int& i : f->aiEndFielder)
        i = -1;
    f->bBallOverRope = 0;
    f->rOverthrowTime = -1.0f;
    f->bRelaxedPickup = 0;
    f->bPickupStarted = 0;
    f->bManualThrowPending = 0;
    f->bAnimTooSlow = 0;
    f->bDropRecover = 0;
    f->bCatchAllowed = 0;
    f->bThrowTimingStarted = 0;
    f->rDirectThrowTime = 0.0f;
    f->bWaitAtStumps = 0;

    g_iFieldingFrame = 0;
    g_rHeldSince = 999.0f;
    g_rKeeperHeldSince = 999.0f;
    g_bInsideOverride = 0;
    g_bRopeConceded = 0;
    g_bThirdUmpire = 0;
    g_rTotalTime = 0.0f;
    g_rBackUpTriggerTime = 0.0f;
    FieldingPredictionCopyBall();
    g_bLongChase = 0;
    g_bWalkIn = 0;
    g_bRefielding = 0;
    g_bThrowArrivalDrawn = 0;
    g_bStumpsHit = 0;
    g_iRunSoundGuard = -1;
    // A clear made once the ball is past the bat keeps the run-out mark, so fielding the ball
    // again doesn't lose a run out already given in that play.
    if (BallGetPhase() < BP_PASTBAT)
        g_bRunOutGiven = 0;

    g_bBallTouchedInAir = 0;
    g_bFieldersStoodUp = 0;
    g_aiStumpEndState[FIELD_SLOT_BOWLER] = 0;
    g_aiStumpEndState[FIELD_SLOT_KEEPER] = 0;
    g_bBowlerBackAtStumps = 0;
    g_bKeeperBackAtStumps = 0;
    sFielding.rStumpTim = 999.9f;
    FieldingRunOutClearBall();
    FieldingStumpsClearBall();
    LogPrintf("-----FIELDER\x1b[44m~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~DATA\x1b[0m \x1b[44mCLEARED\x1b[0m\n");
}

void FieldingBallInit(void)
{
    S_Game* psGame = g_psGame != NULL ? g_psGame : theGame();
    S_Field* f = g_psField != NULL ? g_psField : &psGame->sField;
    S_GameEngine* psEngine = psGame->Engine;
    f->iThrowCount = 0;
    f->iBatsman1EndFrames = 0;
    f->iBatsman2EndFrames = 0;
    f->bBowlerAtStumps = 0;
    f->bKeeperAtStumps = 0;
    f->bBallLeftField = 0;
    g_iLastRunState1 = -1;
    g_iLastRunState2 = -1;
    g_bWeakReflection = 0;
    // A restart belongs to the ball it happened in: kept on, it would bar the bowler from
    // fielding and change the pick-up choice for the rest of the match.
    g_bResetFlag = 0;
    s_iSlipCheckRuns = 0;
    s_iSlipsBackUpRuns = 0;

    // The bowler's and keeper's paths start with opposite headings. With iZDir at 1 they are a
    // quarter turn positive and a quarter turn negative, and both flip when the batting end
    // changes.
    PPathInit(&g_aFieldPPaths[FIELD_SLOT_BOWLER], &g_aFieldPaths[FIELD_SLOT_BOWLER], FIELD_SLOT_BOWLER, 8.0f, 4.0f,
              static_cast<float>(psGame->iZDir) * 1.5707964f);
    PPathInit(&g_aFieldPPaths[FIELD_SLOT_KEEPER], &g_aFieldPaths[FIELD_SLOT_KEEPER], FIELD_SLOT_KEEPER, 8.0f, 4.0f,
              static_cast<float>(psGame->iZDir) * -1.5707964f);

    BatsmanSyncStrikerAndBowler();
    LogPrintf("--------------------------------------------------WOOOOOOOOOOOOOOOOO\n");
    // Starts at -1, so a second of counted holding is needed to bring it up to zero.
    f->rHeldTime = -1.0f;
    g_bSendToStumps = 0;
    g_rEndBallAt = -1.0f;
    g_rPrevFieldingTime = 0.0f;
    g_iMovedDeepFielder = -1;
    g_bReceiverFumble = 0;
    g_bOuterRing = 0;
    if (Rbw1GetState() == 0 && Rbw2GetState() == 0)
        RbwInit();

    KeeperTakeSetState(KT_IDLE);
    f->bCloseTake = f->bSlipTake = 0;
    f->bCloseInTake = f->bCloseInTake2 = 0;
    f->bCountHeldTime = 0;
    f->bFieldRestarted = 0;
    for (int& i : f->aiSlipChecked)
        i = -1;
    f->bFarCoverSent = 0;
    f->bBowlerUmpireTurned = 0;
    f->bUmpireDucked = 0;
    f->bRunOutJudged = 0;
    f->bCloseThrowAtStumps = 0;
    f->vShotPoint = RwV3d{0.0f, 0.0f, 0.0f};
    f->iDirectThrowEnd = -1;
    f->bDirectThrowRequest = 0;
    f->bBackUpStumpsDone = 0;
    f->bBowlerMayField = 0;
    f->bBowlerNearEnd = 0;

    // The fielders' own records follow the players the teams code put on their models, so
    // catches and ratings belong to the side in the field in every innings.
    for (int i = 0; i < 9; ++i)
        psGame->fielder[i].psPlayer = MatchGetFielderEntry(i);
    // The tenth record is the keeper's and is filled from pKeeperPlayer, as the loop covers just
    // the nine other fielders.
    psGame->fielder[9].psPlayer = psGame->pKeeperPlayer;

    FieldingLoadFieldSetting();
    f->iFlagPlayer = -1;
    RbwInit();

    f->bFumbleStarted = 0;
    f->rMisFieldCounter = 0.0f;
    g_bBatsman1Safe = 1;
    g_bBatsman2Safe = 1;
    PlayerCtrlSetSlotOn(0);
    PlayerCtrlSetSlotOn(1);
    FieldingPredictionClear();
    (void)psEngine;
}

// ---------------------------------------------------------------------------------------
// The frame step

void FieldingUpdate(void)
{
    if (g_psField == NULL)
        return;
    // Saved before the step, which may advance or reset the fielding time, so that code comparing
    // the two sees the value from the end of the last frame.
    g_rPrevFieldingTime = g_psField->rFieldingTime;
    FieldingUpdatePhase();
}

void FieldingUpdatePhase(void)
{
    // The order below is deliberate: the rope is judged on the ball as it stands, then the phase
    // may change, and the stage runs last with the newest phase.
    S_Field* f = g_psField;
    S_GameEngine* psEngine = theGameEngine();
    if (f == NULL || psEngine == NULL || g_psGame == NULL)
        return;
    g_psFieldEngine = psEngine;
    const float dt = psEngine->FrameTime;

    g_rTotalTime += dt;
    FieldingPathsUpdate(dt);

    // Keeps the last 4 or 5 seen for each runner, so the value can still be read after the running
    // state has moved on.
    const int iRun1 = Rbw1GetState(), iRun2 = Rbw2GetState();
    if (iRun1 == 4 || iRun1 == 5)
        g_iLastRunState1 = iRun1;
    if (iRun2 == 4 || iRun2 == 5)
        g_iLastRunState2 = iRun2;

    if (f->rFieldingTime > 0.5f && g_bSendToStumps) {
        FieldingMoveKeeperToStumps();
        FieldingMoveBowlerToStumps();
    }
    // bCountHeldTime stays clear from FieldingBallInit until the ball is past the bat, which keeps
    // the bowler's own hold before delivery out of the count.
    if (BallGetHolder() >= 0 && f->bCountHeldTime)
        f->rHeldTime += dt;
    if (f->rFieldingTime > 0.0f && psEngine->Ball.BounceCounter == 1)
        BallEventSetFieldBounce(1);
    // Counting stops as soon as either flag is cleared.
    if (g_bBatsman1Safe && g_bBatsman2Safe)
        FieldingCountBatsmenAtEnds();
    if ((f->rFieldingTime > 0.5f || f->bFour) && f->aiEndFielder[3] == -1 && f->aiEndFielder[6] == -1 &&
        BallGetHolder() < 0) {
        for (int i = 0; i < 4; ++i) {
            // The callee gets a pointer it may write through, so it is handed a copy and the
            // field's own intercept point stays unchanged.
            RwV3d v = f->vInterceptPoint;
            FieldingSendFielderTo(FIELD_SLOT_FIRST_FIELDER, &v, 0);
        }
    }
    // When the keeper has left the stumps to chase, somebody else has to cover them. The raised
    // trigger time stops this from repeating on the next frame.
    if (ChaserSlot() == FIELD_SLOT_KEEPER && f->rFieldingTime > g_rBackUpTriggerTime)
        FieldingSendBackUpFielder();
    if (f->bFour || f->bSix || AnyEndAssignment(f) || BallIsStruckOrLive()) {
        PlayerCtrlSlotRefresh();
        PlayerCtrlSlotUpdateAll();
    }
    int iPhase = BallGetPhase();
    NoteBackAtStumps(f, iPhase);

    RopeTests(f);
    PhaseSwitch(f, iPhase, dt);
    // Read again here and after FieldingCheckEndBall, because either step can change the phase and
    // the tests below must not use an old one.
    iPhase = BallGetPhase();
    ThrowEnd(f);
    FieldingCheckEndBall();
    iPhase = BallGetPhase();

    if (iPhase == BP_DELIVERED) {
        PlayerCtrlSetSlotOn(4);
        PlayerCtrlSlotRefresh();
        PlayerCtrlSlotUpdateAll();
    } else {
        PlayerCtrlSetSlotOff(4);
    }
    const int iReaction = BallEventGetReaction();
    // A reaction starts one celebration; the two flags keep the later frames, on which the same
    // reaction is still reported, from starting it again.
    if (iReaction != 0 && !f->bCelebrating && !f->bAppealDone)
        FieldingCelebrate(iReaction);
    // While the side celebrates, neither the run-out checks nor the fielding stage run, so nobody
    // is sent off to field in the middle of it.
    if (f->bCelebrating)
        return;
    FieldingStumpEndRunOut(FIELD_SLOT_KEEPER);
    FieldingStumpEndRunOut(FIELD_SLOT_BOWLER);
    // A late fallback for balls on which no earlier phase switched the camera. It is skipped when
    // the keeper has the ball or it is at the stumps, as the play is then close to the wicket.
    if (IgGetDebugCameraMode() == 0 && f->rFieldingTime > 1.575f && (iReaction == 0 || iReaction == 2) &&
        iPhase != BP_KEEPERHELD && iPhase != BP_ATSTUMPS)
        CameraSwitch();
    Stage(f, iPhase, dt);
}

// ---------------------------------------------------------------------------------------
// Fielder moves of the driver

void FieldingSendBackUpFielder(void)
{
    // Raised before the null checks, so even an attempt that returns early uses up the single send
    // for this clear.
    g_rBackUpTriggerTime = 100000000.0f;
    S_Field* f = g_psField;
    S_GameEngine* psEngine = g_psFieldEngine;
    if (f == NULL || psEngine == NULL)
        return;
    const int iSlot = f->iLastFielder & 0xFF;
    // The spot is beside the stumps at the batting end: with iZDir at 1 it is x 0.5, z 10.25, and
    // with -1 the z becomes -10.25.
    const RwV3d vSpot = {0.5f, 0.0f, 10.25f * static_cast<float>(g_psGame->iZDir)};
    const RwV3d vFrom = FieldingPlayerPosMetres(iSlot);
    engineResetAnimationControl(psEngine, iSlot);
    const RwV3d* pvAt = engineGetPlayerPosition(psEngine, iSlot);
    engineQueueAnimation(psEngine, iSlot, ANIM_REPOSF3, AC_PLAY, FieldingHeadingDegrees(&vFrom, &vSpot), pvAt);
    engineQueueAnimation(psEngine, iSlot, ANIM_BASIC04B, AC_CYCLE, 0.0f, NULL);
    // Turns the fielder to face the intercept point from the new spot. The angle is wrapped so
    // that he turns the short way round.
    const float fTurn = AngleWrapDegrees(FieldingTurnAngle(&vFrom, &vSpot, &f->vInterceptPoint));
    LogPrintf("Angle 3 after clamp for backup fielder to face ball: %.2f   \n", fTurn);
    engineMovePlayerBy(psEngine, iSlot, 0.0f, 0.0f, fTurn, engineGetAnimationDuration(psEngine, ANIM_REPOSB2) - 0.15f);
}

void FieldingStandUpOldChaser(void)
{
    // Works on whoever is still recorded as chaser, so it has to be called before a new active
    // fielder is set. A player with no animation playing is left alone.
    const int iSlot = ChaserSlot();
    LogPrintf("\nFIELDER NEEDS TO STAND UP:  %d\n\n", iSlot);
    S_GameEngine* psEngine = g_psFieldEngine;
    int iAnim = -1;
    if (psEngine == NULL || iSlot <= 0 || iSlot >= kEnginePlayerSlots || !PlayerHasAnimation(psEngine, iSlot, &iAnim))
        return;
    LogPrintf("\n\n\n\n There is a fielder, who isn't the fielder anymore, stand him up\n\n\n\n\n");
    engineCreateNextAnimationControl(psEngine, iSlot, 0.2f);
    // The way up depends on the animation being played: two particular ones lead into
    // ANIM_FIELD42, others into ANIM_BASIC08. Both end in the same idle cycle.
    engineQueueAnimation(psEngine, iSlot, (iAnim == ANIM_BASIC16 || iAnim == ANIM_BASIC30) ? ANIM_FIELD42 : ANIM_BASIC08, AC_PLAY,
                         0.0f, NULL);
    engineQueueAnimation(psEngine, iSlot, ANIM_BASIC04D, AC_CYCLE, 0.0f, NULL);
}

int FieldingResetFielder(void)
{
    LogPrintf("\n\n\n FIELDER RESET\n\n\n");
    S_Field* f = g_psField;
    if (f == NULL)
        return 0;
    const int iChaser = ChaserSlot();
    // The chaser is stopped here because ClearFlags zeroes iActiveFielder, and the stop inside
    // FieldingClearData would then find nobody.
    if (iChaser > 0 && g_psFieldEngine != NULL)
        engineStopPlayerMove(g_psFieldEngine, iChaser);
    auto ClearFlags = [f]() {
        f->iActiveFielder = 0;
        f->bBouncing = 0;
        f->bOnTheFull = 0;
        f->bFielded = 0;
        f->bThrowTimingStarted = 0;
    };
    ClearFlags();
    // FieldingClearData sets bBouncing and bOnTheFull back to 1, which is why ClearFlags runs a
    // second time below. Without that, a ball lying on the ground would count as a catch chance or
    // a six.
    FieldingClearData();
    // The ball is fielded again; a restart that is no overthrow takes the mark back.
    g_bRefielding = 1;
    BallSetPhase(BP_THROWN);
    // Goes straight to the chase, without BeginFielding. The cleared frame count means the path is
    // predicted for ten passes again before a new chaser is planned.
    f->iFieldingStage = FIELDING_FIELD;
    BallSetPhase(BP_THROWN);
    f->bDropCatch = 0;
    ClearFlags();
    g_rThrowTimingStep = 0.065f;
    // Returns 1 if the first runner is still running. Only when he isn't does the restart leave
    // its mark in g_bResetFlag, which lasts until the next FieldingBallInit.
    const int bRunning = Rbw1GetState() != 0 ? 1 : 0;
    if (!bRunning)
        g_bResetFlag = 1;
    return bRunning;
}

// ---------------------------------------------------------------------------------------
// Accessors

int FieldingGetActiveFielder(void)
{
    // Returns 0 for no chaser, whether the stored value is zero or negative. Otherwise the low
    // byte is the slot, so a stored 261 gives 5.
    if (g_psField == NULL || g_psField->iActiveFielder <= 0)
        return 0;
    return g_psField->iActiveFielder & 0xFF;
}

void FieldingSetActiveFielder(int iValue)
{
    if (g_psField != NULL)
        g_psField->iActiveFielder = iValue;
}

float FieldingGetFieldingTime(void)
{
    return g_psField != NULL ? g_psField->rFieldingTime : 0.0f;
}

float FieldingGetInterceptTime(void)
{
    // One intercept frame is 0.02 s, so 75 frames give 1.5 s. The cleared value of -1 gives -0.02,
    // and a negative time therefore means no intercept has been planned.
    return g_psField != NULL ? static_cast<float>(g_psField->iInterceptFrames) * 0.02f : 0.0f;
}

RwV3d* FieldingGetInterceptPoint(RwV3d* pvOut)
{
    // With no field state the caller's point is left as it was, so it should hold a sensible value
    // beforehand.
    if (pvOut != NULL && g_psField != NULL)
        *pvOut = g_psField->vInterceptPoint;
    return pvOut;
}

float FieldingGetChaserDistance(void)
{
    const int iSlot = ChaserSlot();
    // 999 means no chaser, which reads as "far away" to callers that compare distances. The height
    // difference is left out of the result.
    if (iSlot <= 0 || g_psField == NULL)
        return 999.0f;
    const RwV3d v = FieldingPlayerPosMetres(iSlot);
    const float dx = v.x - g_psField->vInterceptPoint.x;
    const float dz = v.z - g_psField->vInterceptPoint.z;
    return sqrtf(dx * dx + dz * dz);
}

int FieldingIsBallOnTheFull(void)
{
    return g_psField != NULL && g_psField->bOnTheFull != 0 ? 1 : 0;
}

int FieldingIsBallRolling(void)
{
    return g_psField != NULL && !g_psField->bBouncing && !g_psField->bOnTheFull ? 1 : 0;
}

void FieldingClearBoundary(void)
{
    if (g_psField != NULL)
        g_psField->bFour = g_psField->bSix = 0;
}

int FieldingGetCaughtFlag(void)
{
    // Reports the slip take alone; a catch marked through FieldingSetCloseTake doesn't show up
    // here.
    return g_psField != NULL ? g_psField->bSlipTake : 0;
}

int FieldingGetWeakReflection(void)
{
    LogPrintf("\n\n  WEAK REFLECTION??  %d\n", g_bWeakReflection);
    return g_bWeakReflection;
}

int FieldingGetResetFlag(void)
{
    return g_bResetFlag;
}

int FieldingGetBatsman1Safe(void)
{
    return g_bBatsman1Safe;
}

int FieldingNeedThirdUmpire(void)
{
    return g_bThirdUmpire;
}

int FieldingGetCatcherKind(void)
{
    // Codes are 4 for the keeper, 3 for the bowler, 1 for a fielder of type 0 and 0 for one of
    // type 3. The final 2 covers the other types and slots that have no fielder record.
    const int iSlot = ChaserSlot();
    if (iSlot == FIELD_SLOT_KEEPER)
        return 4;
    if (iSlot == FIELD_SLOT_BOWLER)
        return 3;
    const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
    if (psFielder != NULL && psFielder->type == 0)
        return 1;
    if (psFielder != NULL && psFielder->type == 3)
        return 0;
    return 2;
}

void FieldingSetEnabled(int iOn)
{
    // Anything but 0 or 1 is logged and turns fielding on, so a bad argument can't leave the side
    // standing still.
    if (iOn == 0 || iOn == 1) {
        g_bFieldingOn = iOn;
        return;
    }
    LogPrintf("! MIS-USE OF FIELDING ON/OFF SWITCH SWITCH, THERE STAYING ON !\n");
    g_bFieldingOn = 1;
}

void FieldingSetCloseCatchPlay(void) { if (g_psField) g_psField->bCloseCatchPlay = 1; }
void FieldingSetCloseTake(void) { if (g_psField) g_psField->bCloseTake = 1; }
void FieldingSetSlipTake(void) { if (g_psField) g_psField->bSlipTake = 1; }
void FieldingSetCloseInTake(void) { if (g_psField) g_psField->bCloseInTake = 1; }
void FieldingSetCloseInTake2(void) { if (g_psField) g_psField->bCloseInTake2 = 1; }

void FieldingSetCloseCatchMirror(int bFlag)
{
    // Can only switch mirroring on. Passing 0 keeps an earlier mirror, which lasts until
    // FieldingClearData.
    if (g_psField != NULL && bFlag != 0)
        g_psField->iCloseCatchAnimFlags = AC_MIRROR;
}

void FieldingSetRecoverAnim(int iAnim)
{
    if (g_psField != NULL)
        g_psField->iRecoverAnim = iAnim;
}

namespace {
bool IsKeeperTakeStance(int iAnim)
{
    // The range test needs the ids from ANIM_KEEP03 to ANIM_KEEP07 to stay consecutive in the
    // animation list.
    return iAnim == ANIM_FIELD_Y || (iAnim >= ANIM_KEEP03 && iAnim <= ANIM_KEEP07);
}
}  // namespace

int FieldingIsKeeperSettled(void)
{
    int iAnim = -1;
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || !PlayerHasAnimation(psEngine, FIELD_SLOT_KEEPER, &iAnim) || !IsKeeperTakeStance(iAnim))
        return 0;
    // This query has a side effect: the first time the keeper is seen in a take stance, the flag
    // is latched and stays set until the next clear, even if he leaves the stance.
    if (g_psField != NULL)
        g_psField->bKeeperSettled = 1;
    return 1;
}

int FieldingIsPlayerBusy(int iSlot)
{
    int iAnim = -1;
    S_GameEngine* psEngine = theGameEngine();
    // Slots outside this range, and players with no animation, count as not busy.
    if (iSlot < FIELD_SLOT_BOWLER || iSlot > FIELD_SLOT_LAST_FIELDER || psEngine == NULL ||
        !PlayerHasAnimation(psEngine, iSlot, &iAnim))
        return 0;
    return (iAnim >= ANIM_CLOSE02 && iAnim <= ANIM_CLOSE04) || IsKeeperTakeStance(iAnim) ? 1 : 0;
}

int FieldingIsChaserFarAndLate(void)
{
    S_GameEngine* psEngine = theGameEngine();
    const int iSlot = ChaserSlot();
    if (g_psField == NULL || psEngine == NULL || iSlot <= 0)
        return 0;
    const int iPhase = BallGetPhase();
    if (iPhase != BP_FIELDING && iPhase != BP_THROWN && iPhase != BP_RETURNED)
        return 0;
    const RwV3d v = FieldingPlayerPosMetres(iSlot);
    // The ball's position is already in metres, unlike a player's, so it is compared with the
    // converted position directly.
    const RwV3d& b = psEngine->Ball.vPos;
    const float dx = v.x - b.x, dy = v.y - b.y, dz = v.z - b.z;
    return sqrtf(dx * dx + dy * dy + dz * dz) > 5.0f && g_psField->rFieldingTime > 12.0f ? 1 : 0;
}

void FieldingSetCatcherId(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    if (pMatch == NULL || g_psField == NULL || g_psGame == NULL)
        return;
    const CRICKETPLAYER* pCatcher = NULL;
    // Close catches have their own catcher, who need not be the chaser. The slip take wins if both
    // flags are set.
    if (g_psField->bCloseTake || g_psField->bSlipTake) {
        const int iSlot = g_psField->bSlipTake ? SlipGetCatcher() : CloseInGetCatcher();
        pCatcher = iSlot == FIELD_SLOT_KEEPER ? g_psGame->pKeeperPlayer
                   : FieldingFielderOfSlot(iSlot) != NULL ? FieldingFielderOfSlot(iSlot)->psPlayer
                                                          : NULL;
    } else {
        const int iSlot = ChaserSlot();
        if (iSlot == FIELD_SLOT_BOWLER)
            pCatcher = MatchGetBowler1(pMatch);
        else if (iSlot == FIELD_SLOT_KEEPER)
            pCatcher = g_psGame->pKeeperPlayer;
        else if (FieldingFielderOfSlot(iSlot) != NULL)
            pCatcher = FieldingFielderOfSlot(iSlot)->psPlayer;
    }
    // If no player is found, the id already in the match record stays as it was.
    if (pCatcher != NULL)
        pMatch->m_sCatcherId = static_cast<int16_t>(pCatcher->m_usId);
}

int FieldingIsChaserBoneInside(void)
{
    return BoneInside(FIELD_BONE_FOOT_A) ? 1 : 0;
}

int FieldingIsChaserBoneInside2(void)
{
    return BoneInside(FIELD_BONE_FOOT_B) ? 1 : 0;
}

int FieldingIsBallInside(void)
{
    // The override and a missing engine both count the ball as inside, so RopeTests can't concede
    // a boundary on the ball's position in either case.
    if (g_bInsideOverride)
        return 1;
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL)
        return 1;
    return BoundaryPolygonContains(&psEngine->Ball.vPos);
}

int FieldingDebugRender(void)
{
    return 0;
}
