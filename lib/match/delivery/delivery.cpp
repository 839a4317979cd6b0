// One delivery's road from its set-up to the finished ball.

#include "lib/match/delivery/delivery.h"

#include <cmath>
#include <cstdint>

#include "engine/plugin/random/random.h"
#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/pending/pending.h"
#include "lib/match/practice/practice.h"
#include "lib/match/perball/perball.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/match/umpire/umpire.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/wicket/wicket.h"

// The match world's skip-render counter lives with the frame update.
void GameSkipRenderFrames(int iFrames);

namespace {

// Takes a ball from set-up through play to its closing records. OverSetUp lays out the scene,
// OverSetUpFirst adds the match's opening work, and BallSetUpNext readies a later ball, then
// starts it directly or hands over to a cut-scene. The two start methods prepare batsmen, bowler,
// field and camera and raise bDeliveryLive. BallPhaseStep then follows the phase until BP_DEAD,
// runs BallEndBookkeeping, which lowers the flag, and asks for the end-of-ball scene. The striker
// and bowler ids saved by that bookkeeping steer the next ball's scene and panel.
constexpr int kAudioDeliveryStart = 36;
constexpr int kBallsPerOver = 6;
constexpr float kBoundaryRadiusX = 63.99f;
constexpr float kBoundaryRadiusZ = 65.93f;
constexpr float kOpeningZoom = 4682.0f;
constexpr float kResumedZoom = 468.0f;
constexpr float kRestoreTolerance = 0.01f;
const char* const kEndOfOverText = "end of over";

struct S_DeliveryState {
    int32_t bAutoplay;
    int32_t iLastPanel;
};
// Both fields start at zero, so until a panel has been chosen iLastPanel matches none of the
// DELIVERY_PANEL values.
S_DeliveryState s_sDelivery;

// Reads the match's play mode, which is separate from s_sDelivery.bAutoplay. In mode 2
// OverSetUpFirst and BallSetUpNext stop right after MatchResetBall, with no scene and no delivery
// start.
bool IsAutoplay(const CRICKETMATCH* pMatch) { return pMatch->m_iPlayMode == 2; }

// NULL means the side has no pad; OverSetUp turns that into the side's CPU flag.
S_Pad* BattingPad(void) { return theGame()->apControllerPads[CONTROLLER_STRIKER]; }
S_Pad* BowlingPad(void) { return theGame()->apControllerPads[CONTROLLER_BOWLER]; }

void ReleaseControllerCursors(void)
{
    S_Game* psGame = theGame();
    for (int i = 0; i < CONTROLLER_COUNT; ++i)
        CursorRelease(psGame->apControllerPads[i]);
}

// A missing player becomes id 0, the value BallSetUpNext takes in m_sLastStriker as no striker
// recorded.
int PlayerId(CRICKETPLAYER* pPlayer) { return pPlayer != NULL ? pPlayer->m_usId : 0; }

void MeasureBothBatsmen(void) { BatsmanMeasureReach(); }

void ShowBatsmenOnScoreboard(CRICKETMATCH* pMatch)
{
    const CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
    const CRICKETPLAYER* pNonStriker = MatchGetBatsman2(pMatch);
    StadiumScoreboardSetBatsmen(pStriker != NULL ? pStriker->m_ucShirt : 0,
                                pNonStriker != NULL ? pNonStriker->m_ucShirt : 0);
}

void SelectBattingCamera(void)
{
    // A debug camera keeps its view; without this test each delivery start would pull it back to
    // the batting camera.
    if (!IgGetDebugCameraMode())
        IgSetUserBattingCamera();
}

// Fielders, running and close catches for the next ball.
void SetUpFieldForBall(S_GameEngine* psEngine, S_Game* psGame)
{
    FieldingClearData();
    FieldingBallInit();
}

}  // namespace

void BallSetAutoplayFlag(int bOn) { s_sDelivery.bAutoplay = bOn ? 1 : 0; }
int BallGetAutoplayFlag(void) { return s_sDelivery.bAutoplay; }
int BallGetLastDeliveryPanel(void) { return s_sDelivery.iLastPanel; }

void OverSetUp(void)
{
    S_Game* psGame = theGame();
    S_GameEngine* psEngine = theGameEngine();
    CRICKETMATCH* pMatch = MatchGetRecord();

    const RwV3d vCameraPos = {0.016443f, 0.642628f, -6.216421f};
    const RwV3d vCameraTarget = {0.0f, 0.0f, 0.58f};
    const float fZoom = pMatch->m_iResumed ? kResumedZoom : kOpeningZoom;

    // Each match start reads the tuning, shot and throw files afresh.
    GameSetNewMatchDefaults(psGame);
    FieldingInit();
    RbwInitForMatch();

    engineCameraSetPosition(psEngine, &vCameraPos);
    engineCameraLookAt(psEngine, &vCameraTarget);
    engineCameraSetZoom(psEngine, fZoom);

    PitchBuildZones();
    CutSceneSetBowlerChanged(0);
    IgSetPitchStripVisible(0);

    // The keyless cursor marks the ball, spinning on the spot.
    CursorAssign(SLOT_NOBODY, NULL, CursorSpin, CursorAtBall, CursorDefaultScale);
    ReleaseControllerCursors();

    BoundarySetRadii(kBoundaryRadiusX, kBoundaryRadiusZ);

    if (psEngine != NULL) {
        BallReset(&psEngine->Ball);
    }
    S_BallFlow* psFlow = BallFlowGet();
    psFlow->bDeliveryLive = 0;
    OverClearRuns();
    BowlingResetRoundTheWicket();
    WicketReset();
    if (psEngine != NULL) {
        // Field physics and the bounce callback go on after BallReset, so the reset cannot undo
        // them.
        BallApplyFieldPhysics(&psEngine->Ball);
        psEngine->Ball.pfnBounce = BallBounceCallback;
    }
    psFlow->iBallsPerOver = kBallsPerOver;

    const int bPractice = MatchSetupIsPractice();
    if (bPractice) {
        PracticeReset();
        PracticeApplyToPlayers();
    }
    // The collision region test itself tells the nets box from the outside of the boundary.
    BallSetCollisionFilter(BallIsInCollisionRegion);
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
        const bool bInNets = iSlot == SLOT_STRIKER || iSlot == SLOT_BOWLER;
        // The conditional applies to the whole || expression: a match activates every slot,
        // practice only the striker's and the bowler's.
        engineSetPlayerActive(psEngine, iSlot, !bPractice || bInNets ? 1 : 0);
    }

    // A valid direction is kept and anything else becomes 1. Code that multiplies by this sign
    // relies on it: with 0, ReplaySideIsStrikersEnd would get a product of 0 and could never
    // answer true.
    if (psGame->iZDir != 1 && psGame->iZDir != -1)
        psGame->iZDir = 1;

    BowlingClearAimHistory();

    // The CPU flags reflect the pads bound at this moment. BallSetUpNext does not refresh them,
    // whereas BallEndBookkeeping looks at the batting pad itself.
    psGame->abSideCpu[SIDE_BATTING] = BattingPad() == NULL ? 1 : 0;
    psGame->abSideCpu[SIDE_BOWLING] = BowlingPad() == NULL ? 1 : 0;
}

void OverSetUpFirst(void)
{
    const int bPractice = MatchSetupIsPractice();
    if (!bPractice)
        IgSetEndOfOverMessage(kEndOfOverText);
    OverSetUp();
    CRICKETMATCH* pMatch = MatchGetRecord();
    MatchResetBall(pMatch);
    if (IsAutoplay(pMatch))
        return;
    ShowBatsmenOnScoreboard(pMatch);
    MeasureBothBatsmen();
    BallEventClearAll();
    pMatch->m_iPitchType = static_cast<uint32_t>(PitchChooseType());
    PickUmpires();
    MatchSyncAllPlayers();
    // Measured a second time so that the reach is taken from the players as MatchSyncAllPlayers
    // leaves them.
    MeasureBothBatsmen();
    // Practice goes straight into its first ball. A match leaves here with bDeliveryLive still 0
    // and waits for a separate call to BallStartOverDelivery.
    if (bPractice)
        BallStartOverDelivery();
}

void BallSetUpNext(void)
{
    S_GameEngine* psEngine = theGameEngine();
    CRICKETMATCH* pMatch = MatchGetRecord();
    const int bPractice = MatchSetupIsPractice();

    if (psEngine != NULL)
        BallApplyFieldPhysics(&psEngine->Ball);
    S_BallFlow* psFlow = BallFlowGet();
    // BallPhaseStep returns at once on BP_IDLE, so nothing advances while the rest of the set-up
    // runs. Clearing bRestorePending next keeps the last ball's contact point from being forced
    // onto the new one.
    BallSetPhase(BP_IDLE);
    psFlow->bRestorePending = 0;
    psFlow->bFielded = 0;
    BallReleaseFromHand();

    BallEventClearAll();
    WicketReset();

    if (!bPractice)
        IgSetEndOfOverMessage(kEndOfOverText);
    MatchResetBall(pMatch);
    // Leaves before the autoplay flag is cleared below, so a flag raised during mode 2 survives
    // until the next ball set up in another mode.
    if (IsAutoplay(pMatch))
        return;

    GameSkipRenderFrames(1);

    if (bPractice) {
        PracticeApplyToPlayers();
    } else {
        ShowBatsmenOnScoreboard(pMatch);
        MeasureBothBatsmen();
    }

    // Wides and no-balls do not raise m_sOverBalls, so all three counts are needed: after an
    // opening wide the over has 0 balls but 1 wide, and the next ball is not its first.
    const bool bFirstOfOver = pMatch->m_sOverBalls == 0 && pMatch->m_sOverWides == 0 && pMatch->m_sOverNoBalls == 0;
    const int iStriker = PlayerId(MatchGetBatsman1(pMatch));
    // Known means one of the last two different strikers, or none recorded yet. With last 7 and
    // previous 4, ids 7 and 4 get the between-balls scene, while 9 goes straight to
    // BallStartDelivery unless the autoplay flag was set.
    const bool bKnownStriker = pMatch->m_sLastStriker == 0 || iStriker == pMatch->m_sLastStriker ||
                               iStriker == pMatch->m_sPrevStriker;
    const bool bAutoplay = s_sDelivery.bAutoplay != 0;
    // The flag belongs to this set-up only; clear it before a scene can start the next ball.
    s_sDelivery.bAutoplay = 0;
    // The order of the tests decides: practice never gets a scene, and the first ball of an over
    // gets the end-of-over scene even when the autoplay flag was set.
    if (bPractice)
        BallStartDelivery();
    else if (bFirstOfOver)
        CutSceneEndOfOver();
    else if (bAutoplay || bKnownStriker)
        CutSceneBetweenBalls();
    else
        BallStartDelivery();
}

// Depends on its arguments alone, so a given draw always gives the same panel. The draw matters
// only when both players are known or both are new: with both known, 9 gives the partnership panel
// and 10 the default; with both new, 9 gives the new-bowler panel.
int BallChooseDeliveryPanel(int bStrikerKnown, int bBowlerKnown, unsigned uRandom)
{
    const bool bOneInThree = uRandom % 3u == 0;
    if (bStrikerKnown && bBowlerKnown)
        return bOneInThree ? DELIVERY_PANEL_PARTNERSHIP : DELIVERY_PANEL_DEFAULT;
    if (bStrikerKnown)
        return DELIVERY_PANEL_NEW_BOWLER;
    if (bBowlerKnown)
        return DELIVERY_PANEL_PARTNERSHIP;
    return bOneInThree ? DELIVERY_PANEL_NEW_BOWLER : DELIVERY_PANEL_DEFAULT;
}

void BallShowDeliveryPanels(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    FieldingClearBoundary();
    const int iStriker = PlayerId(MatchGetBatsman1(pMatch));
    const int iBowler = PlayerId(MatchGetBowler1(pMatch));
    bool bStrikerKnown = true;
    // Unlike the test in BallSetUpNext, a recorded id of 0 does not make the striker known: with
    // both ids 0, striker 12 counts as new and his counter is cleared.
    if (iStriker != pMatch->m_sLastStriker && iStriker != pMatch->m_sPrevStriker) {
        // A new batsman: nothing since his last scoring stroke yet.
        bStrikerKnown = false;
        pMatch->m_aucSinceBatTouch[0] = 0;
    }
    const bool bBowlerKnown = iBowler == pMatch->m_sLastBowlerId || iBowler == pMatch->m_sPrevBowlerId;
    // Drawn even when the choice will ignore it, so every call uses up exactly one random number.
    const unsigned uRandom = RpRandomMT();
    s_sDelivery.iLastPanel = BallChooseDeliveryPanel(bStrikerKnown, bBowlerKnown, uRandom);
    if (s_sDelivery.iLastPanel == DELIVERY_PANEL_PARTNERSHIP)
        IgShowPartnershipPanelReset();
    else if (s_sDelivery.iLastPanel == DELIVERY_PANEL_NEW_BOWLER)
        IgShowNewBowlerPanel();
    else
        IgOverlayItemSwitch(DELIVERY_PANEL_DEFAULT, 0);
}

int BallStartDelivery(void)
{
    S_Game* psGame = theGame();
    S_GameEngine* psEngine = theGameEngine();
    S_BallFlow* psFlow = BallFlowGet();

    // Disarms a countdown left from the previous ball; otherwise BallPhaseStep would keep running
    // it down and end this ball early.
    psFlow->bDeadArmed = 0;
    BatsmanDeliveryInit(psGame, &psGame->asBatsmen[0], &psGame->asBatsmen[1]);
    const int iBit = BowlerDeliveryInit(psEngine, &psGame->sBowler);
    // Practice skips the overlays and the panel choice, so iLastPanel keeps its earlier value
    // there.
    if (!MatchSetupIsPractice()) {
        IgPreloadOverlayTextures();
        IgConstantOverlaysOn();
        BallShowDeliveryPanels();
    }
    BowlingAimInit(psEngine, &psGame->sBowlingAim);
    UmpirePlaceForDelivery();
    SetUpFieldForBall(psEngine, psGame);
    CloseCatchBallInit(psEngine, &psGame->sCloseCatch);
    SelectBattingCamera();
    psFlow->bDeliveryLive = 1;
    GameAudioEvent(kAudioDeliveryStart);
    return iBit;
}

// Beyond what BallStartDelivery does, this resets confidence and fatigue, calls RbwInit and syncs
// the players. It shows overlays and panels without a practice test, though OverSetUpFirst also
// calls it in practice.
int BallStartOverDelivery(void)
{
    S_Game* psGame = theGame();
    S_GameEngine* psEngine = theGameEngine();
    S_BallFlow* psFlow = BallFlowGet();
    CRICKETMATCH* pMatch = MatchGetRecord();

    psFlow->bDeadArmed = 0;
    // OverSetUp does not clear these two flags, so the opening ball clears them here; for later
    // balls BallSetUpNext does it.
    psFlow->bRestorePending = 0;
    psFlow->bFielded = 0;
    IgPreloadOverlayTextures();
    IgConstantOverlaysOn();
    BatsmanResetConfidence(pMatch);
    BowlerFatigueResetAll();
    BatsmanDeliveryInit(psGame, &psGame->asBatsmen[0], &psGame->asBatsmen[1]);
    BallShowDeliveryPanels();
    const int iBit = BowlerDeliveryInit(psEngine, &psGame->sBowler);
    BowlingAimInit(psEngine, &psGame->sBowlingAim);
    UmpirePlaceForDelivery();
    SetUpFieldForBall(psEngine, psGame);
    RbwInit();
    CloseCatchBallInit(psEngine, &psGame->sCloseCatch);
    SelectBattingCamera();
    psFlow->bDeliveryLive = 1;
    GameAudioEvent(kAudioDeliveryStart);
    MatchSyncAllPlayers();
    return iBit;
}

// Meant to run once per frame. The order matters: contact is handled first, then the pending
// restore, then the countdown, so a ball can die in the same step its countdown runs out.
void BallPhaseStep(void)
{
    S_GameEngine* psEngine = theGameEngine();
    S_BallFlow* psFlow = BallFlowGet();
    int iPhase = BallGetPhase();
    if (iPhase == BP_IDLE || iPhase == BP_FINISHED)
        return;

    // Moving on to BP_INPLAY makes this branch run once per stroke. BP_OFFBODY is not advanced
    // here, so its branch repeats on each step that finds that phase.
    if (iPhase == BP_STRUCK) {
        BallReleaseFromHand();
        BallSetPhase(BP_INPLAY);
        UmpireMarkFirstContactTime();
    } else if (iPhase == BP_OFFBODY) {
        BallReleaseFromHand();
        UmpireMarkFirstContactTime();
    }
    iPhase = BallGetPhase();

    // The restore waits while the phase is BP_RUNUP and is then used up in one step, whether or
    // not the ball has to be moved.
    if (psFlow->bRestorePending && iPhase != BP_RUNUP) {
        psFlow->bRestorePending = 0;
        if (psEngine != NULL) {
            S_Ball* psBall = &psEngine->Ball;
            const float fDx = psBall->vPos.x - psFlow->vContactPos.x;
            const float fDy = psBall->vPos.y - psFlow->vContactPos.y;
            const float fDz = psBall->vPos.z - psFlow->vContactPos.z;
            // Position and velocity go back together, and only after a real drift: offsets of 0.03
            // and 0.04 on two axes give 0.05 and restore the ball, while 0.006 on both gives about
            // 0.0085 and leaves it alone.
            if (std::sqrt(fDx * fDx + fDy * fDy + fDz * fDz) > kRestoreTolerance) {
                psBall->vPos = psFlow->vContactPos;
                psBall->vVel = psFlow->vContactVel;
            }
        }
        BallReleaseFromHand();
    }

    // This branch always returns, so a practice ball never reaches the countdown,
    // BallEndBookkeeping or the end-of-ball scene below.
    if (MatchSetupIsPractice()) {
        // Practice balls have no dead countdown: only the restart key ends one.
        if (BatsmanIsReadyToRun(BatsmanGetStriker())) {
            S_Pad* psPad = BattingPad() != NULL ? BattingPad() : BowlingPad();
            if (psPad != NULL && PadWasPressed(psPad, PAD_X))
                PracticeRestart();  // which sets up the next ball
        }
        return;
    }

    if (psFlow->bDeadArmed) {
        // Without an engine the countdown stands still. From 0.05 with frames of 0.02 it passes
        // 0.03 and 0.01, then falls below zero on the third step.
        psFlow->fDeadCountdown -= psEngine != NULL ? psEngine->FrameTime : 0.0f;
        if (psFlow->fDeadCountdown <= 0.0f)
            BallSetPhase(BP_DEAD);
    }

    if (BallGetPhase() == BP_DEAD) {
        BallEndBookkeeping();
        // Set before the scene is requested: later steps then return early, so the bookkeeping
        // runs once, and if the scene sets up the next ball at once, its BP_IDLE is not
        // overwritten.
        BallSetPhase(BP_FINISHED);
        CutSceneEndOfBall();
    }
}

// Closes the live side of the ball first, then updates confidence, the streaks and the remembered
// ids. The ids must be saved before the next set-up, which compares the new striker against them.
void BallEndBookkeeping(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();

    BallFlowGet()->bDeliveryLive = 0;
    ReleaseControllerCursors();
    CursorSetCpuSlotActive(0);
    BowlingMarkerHide();
    ReplayRecordStop();
    IgSetRunningOverlay(0);
    IgConstantOverlaysOff();
    IgHideClockItem();

    CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
    if (pStriker != NULL)
        BatsmanUpdateConfidence(pMatch, pStriker, BattingPad() != NULL ? 1 : 0);

    // A run-out breaks the streak just as a ball without a wicket does, in line with
    // MatchEndOfBall, which gives the bowler no wicket for one.
    if (pMatch->m_ucDismissal == 0 || pMatch->m_ucDismissal == OUT_RUNOUT)
        BallClearDismissalStreak();
    else
        BallCountDismissal();
    if (pMatch->m_ucBoundary == 0)
        BallClearBoundaryStreak();
    else
        BallCountBoundary();

    const int iStriker = PlayerId(pStriker);
    // The pair shifts only when the striker changes, so facing several balls in a row does not
    // push his partner out. From last 7 and previous 4, striker 7 changes nothing, while 9 leaves
    // last 9 and previous 7.
    if (iStriker != pMatch->m_sLastStriker) {
        pMatch->m_sPrevStriker = pMatch->m_sLastStriker;
        pMatch->m_sLastStriker = static_cast<int16_t>(iStriker);
    }
    const int iBowler = PlayerId(MatchGetBowler1(pMatch));
    // The same shift for bowlers: two who alternate overs both stay known, and only a third id
    // brings up the new-bowler case.
    if (iBowler != pMatch->m_sLastBowlerId) {
        pMatch->m_sPrevBowlerId = pMatch->m_sLastBowlerId;
        pMatch->m_sLastBowlerId = static_cast<int16_t>(iBowler);
    }
}
