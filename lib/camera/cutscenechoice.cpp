// The choice of cut-scenes by match event: which scene of the table plays for the walk-out,
// the milling between balls, the end of an over, an umpire's signal, a fall of wicket, a
// milestone, a break, the end of the match and rain, and the sequences that chain them
// with the audio, the overlay and the call that moves the match on.
#include <cstring>

#include "engine/plugin/random/random.h"
#include "lib/bowler/bowler.h"
#include "lib/batsman/batsman.h"
#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/clock/clock.h"
#include "lib/match/delivery/delivery.h"
#include "lib/match/endball/endball.h"
#include "lib/match/rain/rain.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/umpire/umpire.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/scene.h"
#include "lib/scene/scoreboard/scoreboard.h"
#include "lib/sound/sound.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"
#include "lib/tournament/tournament.h"

namespace {

// Carries the facts of one ball through the callbacks, which take no data of their own.
// CutSceneEndOfBall fills the batsmen and the two scene choices before it starts a step, and the
// later steps only read them. bBowlerChanged is separate: it is set from outside and cleared by
// CutSceneEndOfOver.
S_CutSceneInfo s_sInfo;
// The event the break scene raises at its start.
int s_iBreakEvent;

constexpr float kSignalSeconds = 20.0f;
constexpr int kSceneStadiumPan = 18;
constexpr int kSceneUmpires = 19;
constexpr int kSceneThirdUmpireCall = 122;
constexpr int kSceneThirdUmpireDecision = 123;
constexpr int kSceneTea = 125;
constexpr int kSceneLunch = 126;
constexpr int kSceneLeaveField = 127;
constexpr int kSceneShortFiller = 133;
constexpr int kSceneRainStart = 142;
constexpr int kSceneRainOn = 143;
// The match clock keeps minutes since midnight in its upper 16 bits and the fraction of a minute
// below. 18 * 60 = 1080 minutes is 18:00.
constexpr uint32_t kClockCloseOfPlay = (18u * 60u) << 16;

S_CutScene* Current(void) { return CutSceneGetCurrent(); }
bool Mirrored(void) { return theGame()->iZDir == -1; }

// An end callback that runs a plain continuation once.
template <CutSceneCallback F>
void EndThen(S_CutScene*)
{
    // The continuation is a template argument because an end callback receives the record while a
    // continuation takes nothing, and a plain function pointer has no room to carry F.
    F();
}

// The standard step: the scene for 20 s, mirrored for the playing direction -1, with the
// continuation as both its skip and its end.
template <CutSceneCallback F>
void PlaySignal(int iScene)
{
    // CutScenePlay must come first: it loads the cast that CutSceneMirror turns and clears the
    // callbacks that are set below. F runs once, since a skip drops the end callback before
    // calling F.
    S_CutScene* psScene = Current();
    CutScenePlay(psScene, iScene, kSignalSeconds);
    if (Mirrored())
        CutSceneMirror(psScene);
    CutSceneSetSkipCallback(psScene, F);
    CutSceneSetEndCallback(psScene, EndThen<F>);
}

// A skip that moves the match on leaves nothing queued behind the scene.
void StartDelivery(void)
{
    // Without this the queued scenes would still play after the skip, over the delivery that has
    // just been started.
    CutSceneFlushQueue(Current());
    BallStartDelivery();
}

void ProcessEnd(void)
{
    CutSceneFlushQueue(Current());
    BallProcessEnd();
}

void ForceSync(void)
{
    IgOverlayItemsForceSync();
    // Clears the timed slot, which would otherwise call this again on each following frame.
    CutSceneSetTimedCallback(Current(), NULL, 0.0f);
}

// Relies on the order of the dismissal values: whatever lies from OUT_BOWLED to OUT_RETIREDHURT
// counts as out, and 0 for no dismissal must stay outside that range.
bool IsOut(int iKind) { return iKind >= OUT_BOWLED && iKind <= OUT_RETIREDHURT; }

// ---------------------------------------------------------------------------------------
// The match introduction

int IntroDone(void)
{
    const S_CutScene* psScene = Current();
    // Both must hold, so a scene is never cut short by silence, and speech on channel 1 that
    // outlasts the duration keeps the scene up until it ends.
    return SoundIsChannelBusy(1) == 0 && psScene->fElapsed >= psScene->fDuration;
}

// Skipping an intro scene goes on to the next one queued.
void NextScene(void) {}

void UmpiresCue(void)
{
    GameAudioEvent(34);
    CutSceneSetTimedCallback(Current(), NULL, 0.0f);
}

void UmpiresStart(void)
{
    GameAudioEvent(33);
    // The cue falls on the cut to the second camera. The time can be read here because a start
    // callback runs after its scene has been loaded.
    CutSceneSetTimedCallback(Current(), UmpiresCue, CutSceneCameraStartTime(Current(), 1));
}

void WalkOutStart(void)
{
    GameAudioEvent(35);
    StartCrowdCheering(theGameEngine());
}

void PriorGameplay(void)
{
    IgShowGameplayScreen();
    CutSceneSetTimedCallback(Current(), NULL, 0.0f);
}

void PriorAwayLineup(void)
{
    GameAudioEvent(178);
    IgFillLineupScreen(0);
    CutSceneSetTimedCallback(Current(), PriorGameplay, CutSceneCameraStartTime(Current(), 4));
}

// The scene's overlays follow its camera cuts through the single timed slot: line-up 1 at the
// start, line-up 0 at camera 2, the gameplay screen at camera 4. Each callback puts its successor
// in the slot, and the last one clears it.
void PriorStart(void)
{
    GameAudioEvent(177);
    StopCrowdCheering(theGameEngine());
    IgFillLineupScreen(1);
    CutSceneSetTimedCallback(Current(), PriorAwayLineup, CutSceneCameraStartTime(Current(), 2));
}

void FirstBallEnd(S_CutScene*)
{
    GameAudioStopCommentary(1);
    BallStartOverDelivery();
}

// Serves as both skip and end of the last intro scene. The one-second filler it plays has no skip
// callback, so the first delivery starts from FirstBallEnd alone.
void FirstBall(void)
{
    CutScenePlay(Current(), kSceneShortFiller, 1.0f);
    IgShowGameplayScreen();
    CutSceneSetEndCallback(Current(), FirstBallEnd);
}

void StartMatchNow(void)
{
    GameAudioStopCommentary(1);
    OnIgeStartMatch(NULL);
}

// ---------------------------------------------------------------------------------------
// Between balls and the end of an over

void MillingStart(void) { GameAudioEvent(168); }
void ChangeBowlerStart(void) { GameAudioEvent(72); }

void PartnershipSecondSync(void) { ForceSync(); }

// Syncs the overlay items and shows the panel at 6.5 seconds, then books a second sync at 11. Both
// times count from the start of the scene, not from each other.
void PartnershipPanel(void)
{
    IgOverlayItemsForceSync();
    IgShowPartnershipPanel();
    CutSceneSetTimedCallback(Current(), PartnershipSecondSync, 11.0f);
}

void EndOfOverStart(void)
{
    GameAudioEvent(155);
    CutSceneSetTimedCallback(Current(), PartnershipPanel, 6.5f);
}

// ---------------------------------------------------------------------------------------
// The end of a ball

void BreakStep(void);
void MilestoneStep(void);
void DecisionStep(void);
void ReplayStep(void);
void WicketStep(void);

void MilestoneFillerEnd(S_CutScene*) { BreakStep(); }

// Puts one second of filler between the milestone scene and whatever BreakStep chooses.
void MilestoneFiller(void)
{
    CutScenePlay(Current(), kSceneShortFiller, 1.0f);
    CutSceneSetEndCallback(Current(), MilestoneFillerEnd);
}

// Hides the decision panel first, because this step is also the continuation of the third umpire's
// decision scene. CutSceneEndOfBall can enter the chain here directly, which leaves out the
// wicket, replay and decision steps.
void MilestoneStep(void)
{
    IgDecisionPanelHide();
    if (s_sInfo.iMilestoneScene == 0) {
        BreakStep();
        return;
    }
    PlaySignal<MilestoneFiller>(s_sInfo.iMilestoneScene);
    IgOverlayItemSwitch(13, 0);
}

void DecisionShown(void)
{
    if (IsOut(MatchGetRecord()->m_ucDismissal))
        IgDecisionPanelSelectSecond();
    else
        IgDecisionPanelSelectFirst();
    GameAudioEvent(113);
    CutSceneSetTimedCallback(Current(), NULL, 0.0f);
}

// Reached from the replay's end or straight from ReplayStep. Without a third umpire it only hides
// the pitch strip and passes on; otherwise the panel is up for 3 seconds before DecisionShown
// marks the result on it.
void DecisionStep(void)
{
    IgSetPitchStripVisible(0);
    if (!FieldingNeedThirdUmpire()) {
        MilestoneStep();
        return;
    }
    PlaySignal<MilestoneStep>(kSceneThirdUmpireDecision);
    IgDecisionPanelShow();
    CutSceneSetTimedCallback(Current(), DecisionShown, 3.0f);
}

void ReplayStep(void)
{
    if (UmpireStartDismissalReplay()) {
        // The chain is handed to the replay here: DecisionStep runs when the replay ends. If no
        // replay could be started it is called directly, so the match moves on either way.
        ReplaySetEndCallback(DecisionStep);
        GameAudioEvent(167);
    } else {
        DecisionStep();
    }
}

// First link of the chain that runs on through ReplayStep, DecisionStep, MilestoneStep and
// BreakStep. Each step either plays something with the next step as its continuation or calls the
// next step itself, so a step with nothing to show must still pass on or the ball never ends.
void WicketStep(void)
{
    const int iKind = MatchGetRecord()->m_ucDismissal;
    // With a third umpire the wicket scene is left out, since the decision has not been shown yet.
    if (!FieldingNeedThirdUmpire() && s_sInfo.iFowScene != 0 && iKind >= OUT_BOWLED && iKind <= OUT_STUMPED) {
        PlaySignal<ReplayStep>(s_sInfo.iFowScene);
        // A run out raises no event here, while a stumping raises 180 and then the 166 shared with
        // the other kinds.
        if (iKind != OUT_RUNOUT) {
            if (iKind == OUT_STUMPED)
                GameAudioEvent(180);
            GameAudioEvent(166);
        }
        return;
    }
    ReplayStep();
}

// The batsman's model and number on a batting slot.
void PutBatsmanOn(CRICKETPLAYER* pPlayer, int iSlot)
{
    if (pPlayer == NULL)
        return;
    PlayerSyncModelToData(pPlayer, iSlot);
    SetPlayerShirtNumber(theGameEngine(), iSlot, pPlayer);
}

void WalkInCue(void)
{
    GameAudioEvent(94);
    IgOverlayItemsForceSync();
    IgShowNewBatsmanPanel();
    CutSceneSetTimedCallback(Current(), ForceSync, 8.0f);
}

// The new batsman takes slot 0 and the one who stayed in takes slot 1; the reach is measured after
// both models are in place. BreakStep makes sure that there is a next batsman before this is used,
// directly or after WalkOff.
void WalkIn(void)
{
    PutBatsmanOn(s_sInfo.pNext, 0);
    PutBatsmanOn(s_sInfo.pOther, 1);
    BatsmanMeasureReach();
    CutScenePlay(Current(), CutSceneChooseNewBatsman(CutSceneReadInputs()), kSignalSeconds);
    CutSceneSetTimedCallback(Current(), WalkInCue, CutSceneCameraStartTime(Current(), 1));
    CutSceneSetSkipCallback(Current(), ProcessEnd);
    CutSceneSetEndCallback(Current(), EndThen<ProcessEnd>);
}

// Shows the dismissed batsman in slot 0, the slot WalkIn then gives to his successor. Skip and end
// both lead to WalkIn, so the new batsman is put in place even when this scene is skipped.
void WalkOff(void)
{
    PutBatsmanOn(s_sInfo.pOut, 0);
    PutBatsmanOn(s_sInfo.pOther, 1);
    BatsmanMeasureReach();
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iRuns = s_sInfo.pOut != NULL
                          ? MatchGetBatsmanRuns(s_sInfo.pOut->m_usId, (int)pMatch->m_iBattingTeam, pMatch->m_cInnings)
                          : 0;
    CutScenePlay(Current(), CutSceneChooseOldBatsman(CutSceneReadInputs(), iRuns), kSignalSeconds);
    GameAudioEvent(93);
    // A batsman out for nothing gets an extra event and the scrolling text before the usual panel.
    if (RunsForOutBatsman() == 0) {
        GameAudioEvent(179);
        IgShowScrollingText();
    }
    IgOverlayItemsForceSync();
    IgShowBatsmanOutPanel();
    CutSceneSetTimedCallback(Current(), ForceSync, 8.0f);
    CutSceneSetSkipCallback(Current(), WalkIn);
    CutSceneSetEndCallback(Current(), EndThen<WalkIn>);
}

void BreakStart(void) { GameAudioEvent(s_iBreakEvent); }

// Plays the walk off the field and queues the break scene behind it. The first scene has no skip
// callback, so the button works only in the break. The event waits in s_iBreakEvent because
// BreakStart takes no arguments.
void PlayBreak(int iScene, const char* pszMessage, int iEvent)
{
    S_CutScene* psScene = Current();
    CutScenePlay(psScene, kSceneLeaveField, kSignalSeconds);
    if (Mirrored())
        CutSceneMirror(psScene);
    s_iBreakEvent = iEvent;
    S_CutScene* psBreak = CutSceneQueue(psScene, iScene, 10.0f, 0);
    CutSceneSetStartCallback(psBreak, BreakStart);
    CutSceneSetSkipCallback(psBreak, ProcessEnd);
    CutSceneSetEndCallback(psBreak, EndThen<ProcessEnd>);
    IgSetEndOfOverMessage(pszMessage);
}

// Last link of the chain. A break outranks the walk-off, so a wicket on the last ball before tea
// goes to the tea scene. A batsman retired hurt is not walked off, and with nobody waiting to bat
// the ball simply ends.
void BreakStep(void)
{
    StadiumScoreboardUpdate();
    const int iKind = MatchGetRecord()->m_ucDismissal;
    if (MatchCheckCloseOfPlay())
        PlayBreak(kSceneLunch, "end of day", 154);
    else if (MatchCheckTea())
        PlayBreak(kSceneTea, "tea", 152);
    else if (MatchCheckLunch())
        PlayBreak(kSceneLunch, "lunch", 151);
    else if (IsOut(iKind) && s_sInfo.pNext != NULL)
        (iKind == OUT_RETIREDHURT ? WalkIn : WalkOff)();
    else
        BallProcessEnd();
}

// ---------------------------------------------------------------------------------------
// The end of the match and rain

void EndOfMatchEnd(S_CutScene*) { GameStateSet(GS_ENTER_END_OF_GAME); }

// Frame callback of both rain scenes. It runs the match clock forward quickly until the rain's
// end, then waits for channel 1 to fall silent before it stops the rain.
void RainStep(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    const uint32_t uEnd = pMatch->m_uRainEnd;
    if (pMatch->m_uClock < uEnd) {
        // The step is at most 4 * 31999 = 127996, a little under two minutes of match time per
        // frame.
        pMatch->m_uClock += 4u * (RpRandomMT() % 32000u);
        LogPrintf("%02d:%02d - %02d:%02d\n", (int)(pMatch->m_uClock >> 16) / 60, (int)(pMatch->m_uClock >> 16) % 60,
                  (int)(uEnd >> 16) / 60, (int)(uEnd >> 16) % 60);
    }
    const bool bOver = pMatch->m_uClock >= uEnd || pMatch->m_uClock >= kClockCloseOfPlay;
    if (!bOver || SoundIsChannelBusy(1))
        return;
    S_CutScene* psScene = Current();
    // The callback removes itself so that the ending runs once for this scene, which then has 4
    // more seconds from now. The clock is set to the exact end of the rain because the random
    // steps usually overshoot it.
    CutSceneSetFrameCallback(psScene, NULL);
    psScene->fElapsed = 0.0f;
    psScene->fDuration = 4.0f;
    pMatch->m_uClock = uEnd;
    RainStop();
}

void RainCoversOn(S_CutScene*) { CoversLoad(theGameEngine()); }

// Closes the rain: the covers loaded when the first rain scene ended are unloaded here, after the
// next ball has been set up.
void RainOver(S_CutScene*)
{
    GameAudioEvent(163);
    MatchEndRain();
    IgHideGameTimeItem();
    RainFinish(theGameEngine());
    BallSetUpNext();
    CoversUnload();
}

}  // namespace

S_CutSceneInfo* CutSceneGetInfo(void) { return &s_sInfo; }

void CutSceneSetBowlerChanged(int bChanged) { s_sInfo.bBowlerChanged = bChanged; }

// Returns the row number plus one, or 0 for a stadium not listed: 33 is in the third row and gives
// 3. The choosers add the result to a first scene number, so it must stay within 0 to 7 or it runs
// into the next group of scenes.
int CutSceneDirectionClass(int iStadium)
{
    static const int s_aaiClasses[7][16] = {
        {7, 17, 19, 28, 50, 63, 75},
        {4, 16, 20, 24, 46},
        {5, 9, 33, 62, 68, 77},
        {8, 23, 25, 29, 36, 47, 49, 53, 54, 57, 58, 61, 64, 65, 69, 80},
        {3, 15, 70, 76},
        {1, 18, 48},
        {2, 6, 10, 30, 34, 37, 74},
    };
    for (int iClass = 0; iClass < 7; ++iClass)
        for (int iId : s_aaiClasses[iClass])
            if (iId != 0 && iId == iStadium)
                return iClass + 1;
    return 0;
}

S_CutSceneInputs CutSceneReadInputs(void)
{
    S_CutSceneInputs s = {};
    const S_Bowler* psBowler = &theGame()->sBowler;
    s.bPace = BowlerIsPace() != 0;
    s.bRightArm = BowlerIsRightArm() != 0;
    // True for right arm over and left arm round the wicket, false for the other two: the two
    // flags differ exactly when the ball comes from that side.
    s.bOverSide = (psBowler->bRightArm != 0) != (psBowler->bRoundTheWicket != 0);
    const CRICKETPLAYER* pStriker = MatchGetBatsman1(MatchGetRecord());
    // Bit 0x100 marks a left-hander. Without a striker the answer is false, so the left-hander's
    // scenes are chosen.
    s.bRightHanded = pStriker != NULL && (pStriker->m_uType & 0x100u) == 0;
    s.iDirection = CutSceneDirectionClass(MatchSetupGetStadium());
    return s;
}

// RandomInt includes both ends, as the tests for the upper value below rely on, so this gives
// scenes 132 to 141.
int CutSceneChooseFiller(void) { return 132 + RandomInt(0, 9); }
int CutSceneChooseWalkOut(const S_CutSceneInputs& s) { return 20 + s.iDirection; }

int CutSceneChoosePriorToStart(const S_CutSceneInputs& s)
{
    if (s.bRightHanded)
        return s.bOverSide ? 28 : 30;
    return s.bOverSide ? 29 : 31;
}

// Pace uses scenes 5 to 10 and other bowling the same layout six higher, 11 to 16. From the over
// side there are two scenes to pick from for each batting hand, from the other side one.
int CutSceneChooseMilling(const S_CutSceneInputs& s)
{
    if (s.bPace) {
        if (s.bRightHanded)
            return s.bOverSide ? (RandomInt(1, 2) == 2 ? 6 : 5) : 9;
        return s.bOverSide ? (RandomInt(3, 4) == 4 ? 8 : 7) : 10;
    }
    if (s.bRightHanded)
        return s.bOverSide ? (RandomInt(1, 2) == 2 ? 12 : 11) : 15;
    return s.bOverSide ? (RandomInt(3, 4) == 4 ? 14 : 13) : 16;
}

int CutSceneChooseEndOfOver(const S_CutSceneInputs& s)
{
    if (s.bRightArm)
        return RandomInt(1, 2) == 2 ? 3 : 2;
    return 4;
}

int CutSceneChooseChangeBowler(const S_CutSceneInputs& s)
{
    // Gives 102 to 106 for a right-arm bowler; the left-arm ones are 107 and 108.
    if (s.bRightArm)
        return 101 + RandomInt(1, 5);
    return RandomInt(6, 7) == 7 ? 108 : 107;
}

int CutSceneChooseEndOfMatch(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iWinner = TournamentGetCurrentMatchWinner();
    if (iWinner == (int)pMatch->m_iBattingTeam)
        return 128;
    if (iWinner == (int)pMatch->m_iBowlingTeam)
        return 129;
    // Reached when the winner is neither side of this match.
    return 130;
}

int CutSceneChooseOldBatsman(const S_CutSceneInputs& s, int iRuns)
{
    // Two groups of eight, one for each direction class: 78 to 85 below fifty runs and 86 to 93
    // from fifty up. An innings of 50 at class 3 gives 89.
    return (iRuns >= 50 ? 86 : 78) + s.iDirection;
}

int CutSceneChooseNewBatsman(const S_CutSceneInputs& s) { return 94 + s.iDirection; }

// Returns 0 for a dismissal without a scene of its own, and also when nobody is out, which
// WicketStep takes as nothing to play. The random picks choose among equal variants: bowled by
// pace from the over side gives 32 to 34 for a right-hander and 35 to 37 for a left-hander.
int CutSceneChooseFallOfWicket(const S_CutSceneInputs& s, int iKind, int iReplaySign)
{
    const bool bRight = s.bRightHanded != 0, bOver = s.bOverSide != 0;
    switch (iKind) {
    case OUT_BOWLED:
        if (s.bPace) {
            if (bRight)
                return bOver ? 31 + RandomInt(1, 3) : 39;
            return bOver ? 34 + RandomInt(1, 3) : 38;
        } else {
            const int iSecond = RandomInt(1, 2) == 2 ? 1 : 0;
            if (bRight)
                return (bOver ? 40 : 46) + iSecond;
            return (bOver ? 42 : 44) + iSecond;
        }
    case OUT_CAUGHT:
        if (bRight)
            return 47 + RandomInt(1, 3);
        return RandomInt(1, 2) == 2 ? 52 : 51;
    case OUT_RUNOUT:
        // Five scenes for each side of the replay: 68 to 72 for a negative sign, 73 to 77
        // otherwise.
        return (iReplaySign < 0 ? 68 : 73) + RandomInt(0, 4);
    case OUT_LBW:
        if (s.bPace) {
            if (bRight)
                return bOver ? (RandomInt(1, 2) == 2 ? 54 : 53) : 55;
            return bOver ? 56 : 57;
        }
        if (bRight)
            return bOver ? (RandomInt(0, 1) == 0 ? 59 : 58) : 60;
        return bOver ? 61 : 62;
    case OUT_STUMPED:
        if (bRight)
            return 62 + RandomInt(1, 3);
        return RandomInt(1, 2) == 2 ? 67 : 66;
    default:
        return 0;
    }
}

// iBefore must not yet include this ball's runs. Going from 48 to 52 passes fifty and gives 109.
int CutSceneChooseMilestone(int iBefore, int iRuns, int bBatTouched)
{
    if (!bBatTouched)
        return 0;
    const int iAfter = iBefore + iRuns;
    if (iBefore < 50 && iAfter >= 50)
        return 109;
    // A smaller remainder means that a hundred was passed: 98 and 4 make 102, and 2 is less than
    // 98, so one of 110 to 112 plays. Going from 148 to 152 gives nothing, as 52 is more than 48.
    if (iAfter % 100 < iBefore % 100)
        return 109 + RandomInt(1, 3);
    return 0;
}

// The order decides when several apply: a no-ball hit for four shows the no-ball signal. Runs
// without a touch of the bat come before the boundary tests, so 116, 117 and 121 are left for runs
// off the bat.
int CutSceneChooseSignal(const CRICKETMATCH* pMatch)
{
    if (pMatch->m_ucNoBall)
        return 120;
    if (pMatch->m_ucWide)
        return 124;
    if (pMatch->m_usBallRuns > 0 && !pMatch->m_ucBatTouched) {
        if (pMatch->m_ucBodyTouched)
            return pMatch->m_ucBoundary != 0 ? 119 : 118;
        return pMatch->m_ucBoundary != 0 ? 114 : 113;
    }
    if (pMatch->m_ucBoundary == 4)
        return RandomInt(0, 1) == 0 ? 117 : 116;
    if (pMatch->m_ucBoundary == 6)
        return 121;
    return 0;
}

// Starts the stadium scene and queues the other three at once, so the walk-out and the last scene
// are chosen from the match as it stands now. The first two wait for their speech through
// IntroDone; the last two go by time. Only the last leads to the first ball, and skipping an
// earlier one just moves along the queue.
void CutSceneMatchIntro(void)
{
    GameAudioEvent(32);
    BallSetPhase(BP_FINISHED);
    S_CutScene* psScene = Current();
    CutScenePlay(psScene, kSceneStadiumPan, 10.0f);
    CutSceneSetDoneTest(psScene, IntroDone);
    CutSceneSetSkipCallback(psScene, NextScene);

    S_CutScene* psUmpires = CutSceneQueue(psScene, kSceneUmpires, 10.0f, 0);
    CutSceneSetStartCallback(psUmpires, UmpiresStart);
    CutSceneSetDoneTest(psUmpires, IntroDone);
    CutSceneSetSkipCallback(psUmpires, NextScene);

    const S_CutSceneInputs sInputs = CutSceneReadInputs();
    S_CutScene* psWalk = CutSceneQueue(psScene, CutSceneChooseWalkOut(sInputs), 12.5f, 0);
    CutSceneSetStartCallback(psWalk, WalkOutStart);
    CutSceneSetSkipCallback(psWalk, NextScene);

    S_CutScene* psPrior = CutSceneQueue(psScene, CutSceneChoosePriorToStart(sInputs), 30.0f, 0);
    CutSceneSetStartCallback(psPrior, PriorStart);
    CutSceneSetSkipCallback(psPrior, FirstBall);
    CutSceneSetEndCallback(psPrior, EndThen<FirstBall>);
}

// Does not call CutScenePlay: the scene already in the record stays loaded and is given 7 seconds
// from now. The match then starts once channel 1 is silent as well, or at once on a skip.
void CutSceneStartMatchDelay(void)
{
    S_CutScene* psScene = Current();
    GameAudioEvent(31);
    psScene->fDuration = 7.0f;
    psScene->fElapsed = 0.0f;
    CutSceneSetDoneTest(psScene, IntroDone);
    CutSceneSetSkipCallback(psScene, StartMatchNow);
    CutSceneSetEndCallback(psScene, EndThen<StartMatchNow>);
}

// The filler has no end callback, so when its time is up the queue moves on to the milling scene,
// whose end starts the delivery. A skip in either scene goes straight to the delivery.
void CutSceneBetweenBalls(void)
{
    S_CutScene* psScene = Current();
    CutScenePlay(psScene, CutSceneChooseFiller(), 1.0f);
    StopCrowdCheering(theGameEngine());
    CutSceneSetSkipCallback(psScene, StartDelivery);
    S_CutScene* psMilling = CutSceneQueue(psScene, CutSceneChooseMilling(CutSceneReadInputs()), 12.0f, Mirrored());
    CutSceneSetStartCallback(psMilling, MillingStart);
    CutSceneSetSkipCallback(psMilling, StartDelivery);
    CutSceneSetEndCallback(psMilling, EndThen<StartDelivery>);
    BallSetPhase(BP_FINISHED);
}

void CutSceneEndOfOver(void)
{
    S_CutScene* psScene = Current();
    const S_CutSceneInputs sInputs = CutSceneReadInputs();
    CutScenePlay(psScene, CutSceneChooseFiller(), 2.0f);
    CutSceneSetSkipCallback(psScene, StartDelivery);
    S_CutScene* psOver;
    if (s_sInfo.bBowlerChanged) {
        GameAudioEndOfOverScene();
        IgShowNewBowlerPanel();
        CutSceneSetTimedCallback(psScene, ForceSync, 8.0f);
        psOver = CutSceneQueue(psScene, CutSceneChooseChangeBowler(sInputs), 12.0f, Mirrored());
        CutSceneSetStartCallback(psOver, ChangeBowlerStart);
    } else {
        psOver = CutSceneQueue(psScene, CutSceneChooseEndOfOver(sInputs), 12.0f, Mirrored());
        CutSceneSetStartCallback(psOver, EndOfOverStart);
    }
    CutSceneSetSkipCallback(psOver, StartDelivery);
    CutSceneSetEndCallback(psOver, EndThen<StartDelivery>);
    BallSetPhase(BP_FINISHED);
    // Used up here, so the next end of over counts as unchanged unless CutSceneSetBowlerChanged is
    // called again.
    s_sInfo.bBowlerChanged = 0;
}

// Collects the ball's facts first, then picks the entry into the chain: a decided match skips all
// scenes, a milestone without review goes to MilestoneStep, a review plays the umpire's call
// first, and the rest go to WicketStep, with a signal scene before it if nobody is out.
void CutSceneEndOfBall(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
    CRICKETPLAYER* pNonStriker = MatchGetBatsman2(pMatch);
    // Filled even when nobody is out, so pOut means something only after a check of the dismissal,
    // as BreakStep makes.
    s_sInfo.pOut = pMatch->m_ucOutBatsman == 1 ? pStriker : pNonStriker;
    s_sInfo.pOther = pMatch->m_ucOutBatsman == 1 ? pNonStriker : pStriker;
    s_sInfo.pNext = FindBatterOfType(BATTER_WAITING);
    s_sInfo.iFowScene = 0;
    s_sInfo.iMilestoneScene = 0;
    if (pStriker != NULL && pNonStriker != NULL) {
        const S_CutSceneInputs sInputs = CutSceneReadInputs();
        const int iBefore = MatchGetBatsmanRuns(pStriker->m_usId, (int)pMatch->m_iBattingTeam, pMatch->m_cInnings);
        s_sInfo.iMilestoneScene = CutSceneChooseMilestone(iBefore, pMatch->m_usBallRuns, pMatch->m_ucBatTouched);
        // Multiplying by the playing direction turns the side into the scenes' own frame: a side
        // of 2 with iZDir -1 gives -2 and so the sign -1.
        const float fSide = UmpireGetReplaySide() * (float)theGame()->iZDir;
        s_sInfo.iFowScene = CutSceneChooseFallOfWicket(sInputs, pMatch->m_ucDismissal, fSide < 0.0f ? -1 : 1);
    }

    if (MatchIsDecidedThisBall(pMatch)) {
        BallProcessEnd();
        return;
    }
    const bool bReview = FieldingNeedThirdUmpire() != 0;
    // A review holds the milestone back, because the runs may still depend on the decision;
    // DecisionStep leads to it afterwards.
    if (!bReview && s_sInfo.iMilestoneScene != 0) {
        MilestoneStep();
        return;
    }
    if (bReview) {
        S_CutScene* psScene = Current();
        CutScenePlay(psScene, kSceneThirdUmpireCall, 5.0f);
        GameAudioEvent(112);
        CutSceneSetSkipCallback(psScene, WicketStep);
        CutSceneSetEndCallback(psScene, EndThen<WicketStep>);
        return;
    }
    if (pMatch->m_ucDismissal != 0) {
        WicketStep();
        return;
    }
    const int iSignal = CutSceneChooseSignal(pMatch);
    if (iSignal != 0)
        PlaySignal<WicketStep>(iSignal);
    else
        WicketStep();
}

void CutSceneEndOfMatch(void)
{
    S_CutScene* psScene = Current();
    CutScenePlay(psScene, CutSceneChooseEndOfMatch(), kSignalSeconds);
    if (Mirrored())
        CutSceneMirror(psScene);
    // No skip callback is set, so the button does not end this scene; its end moves the game state
    // on.
    CutSceneSetEndCallback(psScene, EndOfMatchEnd);
    GameAudioEvent(153);
    BallSetPhase(BP_FINISHED);
}

// Both scenes carry RainStep, so the clock keeps running across the change from one to the other.
// The covers go on between them, and neither scene can be skipped.
void CutSceneRain(void)
{
    S_CutScene* psScene = Current();
    CutScenePlay(psScene, kSceneRainStart, 4.0f);
    CutSceneSetFrameCallback(psScene, RainStep);
    CutSceneSetEndCallback(psScene, RainCoversOn);
    S_CutScene* psRain = CutSceneQueue(psScene, kSceneRainOn, 11.0f, 0);
    CutSceneSetFrameCallback(psRain, RainStep);
    CutSceneSetEndCallback(psRain, RainOver);
    BallSetPhase(BP_FINISHED);
    RainStart(theGameEngine());
    GameAudioEvent(162);
    IgShowGameTimeItem();
}
