// The game audio events: the filter every event passes, the action of each handled number
// (an effect from the resident bank, a crowd stream, a crowd reaction, a delayed event or
// bookkeeping), the banks the front end and the match load, and the game audio record with
// its bookkeeping entries.
#include <cstdio>
#include <cstring>

#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/endball/endball.h"
#include "lib/match/endover/endover.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound_local.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/settings/settings.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

namespace {

// This record outlives a resumed match: GameAudioReset clears it only for a match that was not
// resumed, so what must survive a restore belongs here. Pointers do not, which is why the last
// shot is also kept here as a row number.
S_GameAudioState s_sState;
// State of the running program only: the match bank flag, the silence timer, the shot pointer and
// the latches that let a comment or effect happen once per delivery. DeliveryReset reopens those
// latches.
S_GameAudioRun s_sRun;

// GameAudioEvent drops numbers above this before Dispatch sees them, so a new case with a higher
// number needs this limit raised too.
constexpr int kLastEvent = 180;
constexpr const char* kszSoundPackName = "\\SOUND\\SND_CRKT.PAK;1";
constexpr const char* kszSoundRoot = "Sound\\Sounds";

// Sound ids of the match.
enum : int {
    // LoadMatchBank picks one of the two beds for a match and stores the id, because event 30
    // plays it and UnloadMatchBank must unload that same one.
    SND_CROWD_BED_A = 107,
    SND_CROWD_BED_B = 108,
    SND_PRACTICE_LOOP = 3415,  // not in the pack: the engine refuses it
    SND_RAIN_LOOP = 3418,      // not in the pack either
};

// Volumes the game starts with (groups 0 to 3) and the front end's effects volume.
constexpr int kStartVolumeCrowd = 3328;
constexpr int kStartVolumeEffects = 2048;
constexpr int kFrontEndEffectsVolume = 2048;

// Delays of the queued events, seconds.
constexpr float kShortDelay = 1.0f;
constexpr float kLongDelay = 3.0f;
// BallReaction queues this beside a one-second event, so the follow-up comes 2.5 seconds after the
// first comment.
constexpr float kAppealDelay = 3.5f;

int Effect(int iId)
{
    return SoundPlaySFX(iId, 0, 0);
}

int EventsCrowd(int iId)
{
    return SoundPlayStream(iId, 0, 0, SOUND_CHANNEL_CROWD);
}

void Speak(int16_t sSpeech)
{
    GameAudioSpeak(sSpeech, 0.0f);
}

int EventsInPractice(void)
{
    return MatchSetupIsPractice();
}

int Draw100(void)
{
    return AudioRandomInt(0, 100);
}

// The over in progress is not counted: over number 12 gives 11. A test for more than 10 completed
// overs therefore first holds in over 12.
int EventsCompletedOvers(void)
{
    return OverGetNumber() - 1;
}

S_GameEngine* Scene(void)
{
    return theGameEngine();
}

// Events can arrive while there is no engine object, so the pointer is tested before the cheering
// is stopped.
void StopCheering(void)
{
    if (S_GameEngine* psEngine = Scene())
        StopCrowdCheering(psEngine);
}

int16_t BattingTeam(void)
{
    return (int16_t)MatchGetRecord()->m_iBattingTeam;
}

int16_t BowlingTeam(void)
{
    return (int16_t)MatchGetRecord()->m_iBowlingTeam;
}

// The crowd's reaction to a wicket or runs, by the side that bats.
void CrowdReaction(int iEvent)
{
    // The number passed is the kind of reaction, not necessarily the event being handled:
    // ThrowCaught passes 86, 87 or 88, event 165 passes 89, event 180 passes 90 and event 113
    // passes 91.
    if (AudioHomeBats())
        CrowdReactHomeBats(iEvent);
    else
        CrowdReactAwayBats(iEvent);
}

void CrowdRunsBySide(void)
{
    if (AudioHomeBats())
        CrowdRunsHome();
    else
        CrowdRunsAway();
}

void CrowdCatchBySide(void)
{
    if (AudioHomeBats())
        CrowdCatchHome();
    else
        CrowdCatchAway();
}

// The event filter: a simulated match raises events only while the front end runs or the
// match loads or unloads, unless the record lets them through.
int EventPassesSimulation(void)
{
    const E_GameState eState = GameStateGet();
    if (eState == GS_FRONT_END || eState == GS_LOADING_GAME || eState == GS_UNLOADING_GAME)
        return 1;
    // The conditional operator binds last, so this reads as (not simulated, or allowed by the
    // record) ? 1 : 0. Event 8 and UnloadMatchBank set the allowance, event 9 clears it.
    return !MatchIsSimulated() || s_sState.bEventsInSimulation ? 1 : 0;
}

// The sound root below the data root.
void SoundRoot(char* pszOut, size_t uSize)
{
    // No separator is put between the two parts, so a root path that is not empty has to end in
    // one. A result too long for the buffer is cut.
    snprintf(pszOut, uSize, "%s%s", SettingsGetRootPath(), kszSoundRoot);
}

// ---------------------------------------------------------------------------------------
// Banks

void StartEngine(void)
{
    // A repeated event 10 finds the engine running and only sets the volumes again.
    if (!SoundIsInitialised()) {
        char szRoot[kSoundNameBytes];
        SoundRoot(szRoot, sizeof(szRoot));
        if (!SoundInit(kszSoundPackName, 1, g_hAppWindow, szRoot))
            LogPrintf("GameAudioEvent(): The sound engine did not start; the game plays silently.\n");
    }
    SoundSetGroupVolume(0, kStartVolumeCrowd);
    SoundSetGroupVolume(3, kStartVolumeEffects);
    SoundSetGroupVolume(2, kSoundVolumeFull);
    SoundSetGroupVolume(1, kSoundVolumeFull);
}

// The match's resident sounds, in the order they load.
void ForMatchBank(int (*pfnEach)(int))
{
    // One list serves both loading and unloading, so the two cannot drift apart. It covers every
    // id from 129 to 221 once, 93 sounds, with 208 moved to the front and 129 placed after 207.
    pfnEach(208);
    for (int iId = 130; iId <= 207; ++iId)
        pfnEach(iId);
    pfnEach(129);
    for (int iId = 209; iId <= 221; ++iId)
        pfnEach(iId);
}

void LoadMatchBank(void)
{
    char szRoot[kSoundNameBytes];
    SoundRoot(szRoot, sizeof(szRoot));
    // With 0 as the second argument a running engine takes the re-initialising path: a pause ends
    // and the chain queue empties, while the loaded sounds stay. The pack, window and root are
    // read only by a first start.
    SoundInit(kszSoundPackName, 0, g_hAppWindow, szRoot);
    ForMatchBank(SoundDataLoadResident);
    // This has to come before the crowd bed is chosen: for a match that is not resumed it zeroes
    // the whole record, and would wipe the bed's id with it.
    GameAudioReset();
    // The user's volumes are not in group order: entry 2 goes to group 0, entry 1 to group 3 and
    // entry 0 to group 2. Practice ignores entry 0 and plays group 2 at full volume. Without a
    // user the volumes stay as they are.
    if (const S_UserProfile* psUser = UserGetCurrent()) {
        SoundSetGroupVolume(0, psUser->m_ausVolume[2]);
        SoundSetGroupVolume(3, psUser->m_ausVolume[1]);
        SoundSetGroupVolume(2, EventsInPractice() ? kSoundVolumeFull : psUser->m_ausVolume[0]);
    }
    s_sState.sCrowdBed = (int16_t)(AudioRandomInt(0, 1) == 0 ? SND_CROWD_BED_B : SND_CROWD_BED_A);
    SoundDataLoadResident(s_sState.sCrowdBed);
    FeEffectsLoad();
    s_sRun.bMatchBankLoaded = 1;
}

// The program's exit unloads the match whether or not one is loaded: the match's sounds are
// unloaded only when they were loaded, so that the engine is not asked for sounds it does
// not hold.
void UnloadMatchBank(void)
{
    // Waiting events go first, since the sounds they could ask for are unloaded below.
    GameAudioClearQueue();
    FeEffectsUnload();
    if (s_sRun.bMatchBankLoaded) {
        ForMatchBank(SoundStopDeadAndUnload);
        SoundStopDeadAndUnload(s_sState.sCrowdBed);
        s_sRun.bMatchBankLoaded = 0;
    }
    // From here events pass the filter even for a simulated match, until event 9 or a cleared
    // record takes the allowance away.
    s_sState.bEventsInSimulation = 1;
    // The delivery in play is over with the match.
    s_sRun.bBallStruck = 0;
}

// ---------------------------------------------------------------------------------------
// Menu effects

void FrontEndEffect(int iEvent)
{
    // The event number is the index, with entry 0 as padding: event 1 plays 125 and event 7 plays
    // 123. Dispatch sends only 1 to 7, and any other number would read outside the table.
    static const int kaiEffect[] = {0, 125, 127, 126, 122, 124, 121, 123};
    if (!AudioEffectsOn())
        return;
    // The focused control of the name-entry screen keeps its key clicks to itself.
    if (AudioScreenId() == 206 && (AudioFocusedControlKind() & 0x1FFFE000u) == 0x272000u)
        return;
    // The mask in the test above drops the low 13 bits and the top three bits of the control's
    // kind, so the whole range 0x272000 to 0x273FFF is silent on that screen.
    Effect(kaiEffect[iEvent]);
}

// Plays for events 22 to 29 the same ids the front end uses, but through SoundPlayIgSFX, and stays
// silent on the listed screens, in overlay state 3 or with effects off.
void InGameMenuEffect(int iEvent)
{
    const int iScreen = AudioScreenId();
    if (iScreen == 1 || iScreen == 253 || iScreen == 33 || IgGetOverlayState() == 3 || !AudioEffectsOn())
        return;
    switch (iEvent) {
    // Here and for event 27 a failed screen test still makes the call, with -1 as the id; for
    // events 25 and 26 it makes no call.
    case 22: SoundPlayIgSFX(ScreenIsNot8() ? 125 : -1); break;
    case 23: SoundPlayIgSFX(127); break;
    case 24: SoundPlayIgSFX(126); break;
    case 25: if (ScreenAllowsChangeEffect()) SoundPlayIgSFX(122); break;
    case 26: if (ScreenIs14()) SoundPlayIgSFX(122); break;
    case 27: SoundPlayIgSFX(ScreenIsNot8() ? 124 : -1); break;
    case 28: SoundPlayIgSFX(121); break;
    case 29: SoundPlayIgSFX(123); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------
// Play

void DeliveryReset(void)
{
    CrowdNoteWickets();
    StopCheering();
    GameAudioClearQueue();
    const CRICKETMATCH* pMatch = MatchGetRecord();
    s_sState.sNamedTeam = BattingTeam();
    // These totals are taken before the ball is played, so that what the delivery added can be
    // told from the later totals.
    s_sState.sBigHitsAtDelivery = s_sState.sBigHits;
    s_sState.sRunsAtDelivery = (int16_t)BattingSideRuns();
    s_sState.ucWicketsAtDelivery = (uint8_t)MatchGetWicketsDown(pMatch);
    const uint8_t ucNoCalls = s_sRun.ucNoCalls;
    // Each of these is a latch set by a later event of the same delivery. One left set would
    // silence that comment or effect for the next ball.
    s_sRun.bBallStruck = s_sRun.bBodyHit = s_sRun.bCrowdReacted = s_sRun.bFirstRunCall = 0;
    s_sRun.bRunsComment = s_sRun.bThrowCaught = s_sRun.bOverEnd = s_sRun.bCatchEffect = 0;
    s_sRun.bFieldComment = 0;
    s_sRun.ucNoCalls = ucNoCalls;
    s_sState.bLoftedShot = 0;
    s_sState.bCloseToStumps = 0;
    GameAudioSetLastShot(NULL);
    s_sState.ucCrowdMood = 0;
    // Fills in a ball counter that stands at 0 in the middle of an over. With ball number 4 three
    // balls are gone, so the counter becomes 3 and event 70 then counts the fourth. A counter that
    // is already running is left alone.
    const int iLegalBalls = OverGetBallNumber() - 1;
    if (iLegalBalls != 0 && s_sState.ucBallsThisOver == 0)
        s_sState.ucBallsThisOver = (uint8_t)iLegalBalls;
    GameAudioSpeakTimes(SPEECH_DELIVERY, 4);
}

void Contact(void)
{
    const S_Batsman* psStriker = BatsmanGetStriker();
    // The shot is stored before the effect and the edge test ask about the contact. Without a
    // striker no shot is recorded.
    GameAudioSetLastShot(psStriker != NULL ? psStriker->pShot : NULL);
    s_sRun.bBallStruck = 1;
    Effect(ContactEffectForShot());
    const int bEdged = Edged();
    // A steep ball that is still under 40 by BallGoingToLand counts as lofted. The flag stays set
    // for later events: BallComesDown and ThrowCaught both choose their comments by it. An edged
    // one gets the delayed fielding comment on a draw of 49 or less, and the lofted comment at
    // once otherwise.
    if (BallRisesSteeply(48.0f) && BallGoingToLand() < 40) {
        s_sState.bLoftedShot = 1;
        if (bEdged && Draw100() <= 49)
            GameAudioQueueEvent(176, kShortDelay);
        else
            Speak(SPEECH_LOFTED);
    } else if (bEdged) {
        GameAudioQueueEvent(176, kShortDelay);
    } else {
        // A contact without an edge that is not lofted waits a second for AfterContact, when more
        // is known about where the ball went.
        GameAudioQueueEvent(169, kShortDelay);
    }
    if (BallRisesSteeply(30.0f) && !EventsInPractice())
        EventsCrowd(106);
    if (BallLandsInDeepInfield() && !EventsInPractice())
        Effect(AudioRandomPick(6, 201, 202, 203, 204, 205, 206));
}

// The ball comes down after a shot.
void BallComesDown(void)
{
    if (s_sState.bLoftedShot) {
        const S_Field& sField = theGame()->sField;
        if (NotOut() && !s_sRun.bThrowCaught && !sField.bFour && !sField.bSix)
            Speak(SPEECH_LOFTED);
        // Cleared so that a second event 52 in the same delivery does not repeat the lofted
        // reaction.
        s_sState.bLoftedShot = 0;
        if (!EventsInPractice())
            EventsCrowd(AudioHomeBats() ? 63 : 22);
    } else if (Edged()) {
        CrowdNearMiss();
    }
}

// The comment step of the over's end: a situation comment half the time.
void CommentStep(void)
{
    if (Draw100() > 49)
        MatchSituationComment();
    else
        GameAudioSpeakTimes(SPEECH_OVER_END, 2);
}

void OverEnd(void)
{
    s_sRun.bOverEnd = 1;
    GameAudioClearQueue();
    if (AudioHomeBats())
        CrowdOverEndHome();
    else
        CrowdOverEndAway();
    if (OverIsLimitReached() || MatchIsEndOfInnings() || MatchIsEndOfMatch()) {
        // Holds only when another innings is to follow: with an innings count of 2, innings number
        // 1 passes (2 >= 2) and number 2 does not (2 >= 3). The big hits then start again from 0.
        if (MatchGetInningsCount() >= MatchGetInningsNumber() + 1 && !MatchIsEndOfMatch()) {
            s_sState.sBigHits = 0;
            GameAudioSpeakTimes(SPEECH_INNINGS_END, 3);
        }
        return;
    }
    // Below 40 a second draw decides: under 20 gives the over comment and the comment step and
    // ends here; above 80 names the bowling side; 20 to 80 names whichever team was stored last,
    // normally the batting side from DeliveryReset.
    if (Draw100() < 40) {
        const int iDraw = Draw100();
        if (iDraw < 20) {
            GameAudioSpeakTimes(SPEECH_OVER_END, 2);
            CommentStep();
            return;
        }
        if (iDraw > 80)
            s_sState.sNamedTeam = BowlingTeam();
        Speak(SPEECH_NAMED_SIDE);
    }
    if (EventsCompletedOvers() % 5 != 0)
        (void)Draw100();  // the draw is made; nothing reads it
    GameAudioSpeakTimes(SPEECH_OVER_END, 2);
    // Puts the batting side back, as the draw above may have left the bowling side named.
    s_sState.sNamedTeam = BattingTeam();
    CommentStep();
}

// Event 131: the crowd at the end of a ball, and the appeal's follow-up.
void BallReaction(void)
{
    if (!EventsInPractice())
        EventsCrowd(AudioHomeBats() ? AudioRandomPick(4, 0, 1, 2, 3) : AudioRandomPick(5, 36, 37, 38, 39, 40));
    // Reaction 2 alone queues only event 173. The flag is enough by itself and also queues event
    // 165, which handles the leg-before reaction and the dismissal comments.
    const int bFlag = BallEventGetReactionFlag();
    if (BallEventGetReaction() != 2 && !bFlag)
        return;
    GameAudioQueueEvent(173, kShortDelay);
    if (bFlag)
        GameAudioQueueEvent(165, kAppealDelay);
}

// Events 86, 87, 91 and 92: the batsmen safe, or a run-out.
void BallSettled(int iEvent)
{
    // The queue must be emptied before event 131 is raised, because 131 queues its own follow-ups
    // and they would be lost the other way round.
    GameAudioClearQueue();
    s_sState.ucCrowdMood = 0;
    GameAudioEvent(131);
    if (iEvent == 91)
        GameAudioSpeakTimes(SPEECH_RUN_OUT, 4);
    CrowdReaction(iEvent);
}

void ThrowCaught(void)
{
    Effect(133);
    // Keeps BallComesDown from speaking the lofted comment for a ball that has already been held.
    s_sRun.bThrowCaught = 1;
    if (s_sState.bLoftedShot) {
        GameAudioSpeakTimes(SPEECH_CAUGHT_LOFTED, 3);
        EventsCrowd(AudioHomeBats() ? AudioRandomPick(2, 67, 61) : AudioRandomPick(2, 27, 29));
        return;
    }
    GameAudioSpeakTimes(SPEECH_CAUGHT, Edged() ? 4 : 3);
    // The catcher's kind selects the reaction number: 4 gives 87, 0 gives 86 and anything else
    // gives 88.
    switch (FieldingGetCatcherKind()) {
    case 4: CrowdReaction(87); break;
    case 0: CrowdReaction(86); break;
    default: CrowdReaction(88); break;
    }
}

// The batsman's "yes": a call from the range of calls, unless they are already running.
void YesCall(void)
{
    if (Rbw1GetState() != 0)
        return;
    // The fifteen ids are 207 to 221, each listed once, all of them in the resident match bank.
    Effect(AudioRandomPick(15, 207, 214, 215, 216, 217, 218, 219, 220, 221, 208, 209, 210, 211, 212, 213));
    // The first call of a delivery gets the yes comment. Later ones get a comment only when the
    // fielding reset flag is set, unless NoCall has reopened the latch in between.
    if (s_sRun.bFirstRunCall) {
        if (FieldingGetResetFlag())
            GameAudioSpeakTimes(SPEECH_BACK_FOR_MORE, 2);
    } else {
        Speak(SPEECH_YES_CALL);
        s_sRun.bFirstRunCall = 1;
    }
}

// Answers only an earlier yes, and never on a no-ball. Clearing the latch makes the next yes count
// as a first call again, while the count of refusals carries over from ball to ball.
void NoCall(void)
{
    if (!s_sRun.bFirstRunCall || NoBall())
        return;
    ++s_sRun.ucNoCalls;
    s_sRun.bFirstRunCall = 0;
    Effect(AudioRandomPick(7, 174, 175, 176, 178, 179, 180, 181));
}

void RunsCompleted(void)
{
    if (MatchGetBallBatRuns() <= 0)
        return;
    // Raised on each call that finds runs off the bat, before the latch is tested, so the crowd
    // can react again when the comment has already been made.
    GameAudioEvent(38);
    if (s_sRun.bRunsComment || NoBall())
        return;
    // After a called run the comment is fuller, and three or more runs raise event 170 for the
    // crowd as well. With no call outstanding there is a single runs comment.
    if (s_sRun.bFirstRunCall) {
        if (BallRuns() >= 3)
            GameAudioEvent(170);
        GameAudioSpeakTimes(SPEECH_RUNS, 4);
    } else {
        Speak(SPEECH_RUNS);
    }
    s_sRun.bRunsComment = 1;
}

void NoBallCalled(void)
{
    if (!EventsInPractice()) {
        SoundPlayStream(109, 0, 0, SOUND_CHANNEL_EFFECTS);
        Effect(182);
    }
    if (NotOut()) {
        Speak(SPEECH_NO_BALL);
        if (Draw100() < 40)
            Speak(SPEECH_NO_BALL);
    }
}

// The latch allows one catch effect per delivery. A bouncer comment takes precedence; otherwise a
// ball left alone gets the catch comment, provided no other comment has claimed bCrowdReacted,
// which event 73 shares.
void CloseCatch(void)
{
    if (s_sRun.bCatchEffect)
        return;
    s_sRun.bCatchEffect = 1;
    Effect(BallGetLastHolder() == 2 ? 157 : 156);
    const int bBouncer = Bouncer();
    if (DodgedBouncer() || bBouncer) {
        GameAudioSpeakTimes(SPEECH_BOUNCER, 2);
    } else if (NoShot() && !s_sRun.bCrowdReacted) {
        Speak(SPEECH_CATCH);
        s_sRun.bCrowdReacted = 1;
    }
    if (BallGoing() >= 45)
        CrowdCatchBySide();
}

void CatchAttempt(void)
{
    const float fIntercept = FieldingGetInterceptTime();
    // The crowd reacts only when the interception lies strictly between 0 and 3, and the ball is
    // fast or the catch a dive. The comment is spoken in either case.
    if (fIntercept > 0.0f && fIntercept < 3.0f && (BallMovingFast() || DivingCatch()))
        CrowdCatchBySide();
    Speak(SPEECH_CATCH);
}

void FieldComment(void)
{
    const S_Field& sField = theGame()->sField;
    // A six, or a four at speed 13 or more, needs no word on the fielding; a four at speed 12
    // still gets one. The latch limits it to once per delivery.
    if (s_sRun.bFieldComment || sField.bSix || (sField.bFour && BallSpeed() >= 13))
        return;
    Speak(SPEECH_FIELDING);
    s_sRun.bFieldComment = 1;
}

void MatchResult(void)
{
    GameAudioSpeakTimes(SPEECH_RESULT, 2);
    // Only a win by the first team in the match record gets the home crowd's reaction. Every other
    // winner value takes the second branch.
    if (TournamentGetCurrentMatchWinner() == (int)MatchGetRecord()->m_asTeam[0].m_iTeamId)
        CrowdFourHome();
    else
        CrowdRunsAway();
}

void Milling(void)
{
    StopCheering();
    // From 80 percent of the overs on the limit is 100 instead of 40, which makes the comment
    // close to certain.
    const int iChance = OversPercentage() >= 80 ? 100 : 40;
    if (Draw100() < iChance) {
        Speak(SPEECH_MILLING);
        // The commentary names the side a person plays.
        const S_Game* psGame = theGame();
        // The bowling side is named only when the computer bats and a person bowls. With two
        // people, two computer sides or a person batting, it is the batting side.
        s_sState.sNamedTeam = psGame->abSideCpu[SIDE_BATTING] && !psGame->abSideCpu[SIDE_BOWLING] ? BowlingTeam()
                                                                                                  : BattingTeam();
        Speak(SPEECH_NAMED_SIDE);
    }
    // Rare filler, on a draw of 0 or 1, and only while the commentary channel is quiet, so it does
    // not compete with the comments above.
    if (!SoundIsChannelBusy(SOUND_CHANNEL_COMMENTARY) && EventsCompletedOvers() > 10 && Draw100() < 2)
        Speak(SPEECH_SITUATION);
}

// Event 169, a second after a contact.
void AfterContact(void)
{
    const S_Field& sField = theGame()->sField;
    // A six, and a four that is fast or rises steeply, gets neither the boundary-chance comment
    // nor event 170 here.
    if (sField.bSix || (sField.bFour && (BallSpeed() >= 17 || BallRisesSteeply(30.0f))))
        return;
    if (!s_sRun.bCrowdReacted)
        Speak(SPEECH_RUNS_BOUNDARY_CHANCE);
    if (RunsPossible())
        GameAudioQueueEvent(170, 0.0f);
}

// Runs the action of one event that has passed the filter. Some actions raise or queue further
// numbers, which come back through GameAudioEvent, so a case must not lead back to itself without
// a delay.
void Dispatch(int iEvent)
{
    switch (iEvent) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7:
        FrontEndEffect(iEvent);
        break;
    case 8:
        FeEffectsLoad();
        SoundSetGroupVolume(3, kFrontEndEffectsVolume);
        SoundResume();
        s_sState.bEventsInSimulation = 1;
        break;
    case 9:
        // Playing sounds are silenced before the front end's effects are unloaded.
        SoundShutUp();
        FeEffectsUnload();
        s_sState.bEventsInSimulation = 0;
        break;
    case 10:
        StartEngine();
        break;
    case 20:
        LoadMatchBank();
        break;
    case 21:
        UnloadMatchBank();
        break;
    case 22: case 23: case 24: case 25: case 26: case 27: case 28: case 29:
        InGameMenuEffect(iEvent);
        break;
    // The crowd bed plays from the resident bank, so event 20 has to come first to choose and load
    // it.
    case 30:
        if (EventsInPractice()) {
            SoundPlayStream(SND_PRACTICE_LOOP, 0, 1, SOUND_CHANNEL_CROWD);
        } else {
            SoundPlaySFX(s_sState.sCrowdBed, 0, 1);
            Speak(SPEECH_MATCH_WELCOME);
        }
        break;
    case 31: case 32: case 34:
        Speak(SPEECH_MATCH_INTRO);
        break;
    case 33:
        GameAudioStopCommentary(SOUND_CHANNEL_COMMENTARY);
        Speak(SPEECH_MATCH_DELAY);
        break;
    case 35:
        GameAudioStopCommentary(SOUND_CHANNEL_COMMENTARY);
        EventsCrowd(45);
        Speak(SPEECH_TEAMS);
        break;
    case 36:
        DeliveryReset();
        break;
    case 37:
        if (AudioHomeBats())
            CrowdBatsmanMilestoneHome();
        else
            CrowdBatsmanMilestoneAway();
        Speak(SPEECH_BATSMAN_MILESTONE);
        break;
    case 38:
        if (AudioHomeBats())
            CrowdTeamFiftyHome();
        else
            CrowdTeamFiftyAway();
        break;
    case 50:
        Contact();
        break;
    case 51:
        Effect(198);
        break;
    case 52:
        BallComesDown();
        break;
    case 56:
        Effect(NoBall() ? 184 : AudioRandomPick(2, 183, 184));
        s_sRun.bBodyHit = 1;
        if (Bouncer())
            GameAudioSpeakTimes(SPEECH_BOUNCER, 2);
        break;
    case 57:
        s_sRun.bBodyHit = 1;
        Effect(149);
        if (Bouncer())
            GameAudioSpeakTimes(SPEECH_BOUNCER, 2);
        break;
    case 70:
        ++s_sState.ucBallsThisOver;
        if (!AudioBowlerIsSpinner())
            Effect(193);
        break;
    case 71:
        if (!AudioHomeBats() && FastBowler())
            CrowdRunUp();
        break;
    case 72:
        Speak(SPEECH_ROUND_THE_WICKET);
        break;
    case 73:
        // Event 84 queues this three seconds after a play and miss. A bouncer takes precedence,
        // and the outside comment is made only if nothing else has claimed the delivery.
        if (Bouncer()) {
            GameAudioSpeakTimes(SPEECH_BOUNCER, 2);
        } else if (BowlSide() == 1 && !s_sRun.bCrowdReacted) {
            Speak(SPEECH_BEATEN_OUTSIDE);
            s_sRun.bCrowdReacted = 1;
        }
        break;
    case 74:
        Speak(SPEECH_ROUND_THE_WICKET);
        if (SpinBowler() && PitchGetWearLevel() > 5)
            Speak(SPEECH_SPIN_ON_WORN_PITCH);
        break;
    case 75:
        Effect(133);
        break;
    case 80:
        Effect(148);
        break;
    case 81:
        Effect(AudioRandomPick(2, 187, 188));
        break;
    case 82:
        YesCall();
        break;
    case 83:
        NoCall();
        break;
    // The braces are needed: without them the later case labels would jump past the initialised
    // psStriker, which C++ does not allow.
    case 84: {
        const S_Batsman* psStriker = BatsmanGetStriker();
        GameAudioSetLastShot(psStriker != NULL ? psStriker->pShot : NULL);
        CrowdPlayAndMiss();
        GameAudioQueueEvent(73, kLongDelay);
        break;
    }
    case 85:
        GameAudioSpeakTimes(SPEECH_WICKET, 3);
        CrowdReaction(85);
        break;
    case 86: case 87: case 91: case 92:
        BallSettled(iEvent);
        break;
    case 88:
        ThrowCaught();
        break;
    case 89:
        GameAudioClearQueue();
        s_sState.ucCrowdMood = 0;
        break;
    case 90:
        Effect(196);
        BallReaction();
        break;
    case 93:
        GameAudioSpeakTimes(SPEECH_BATSMAN_LEAVES, 2);
        CrowdBatsmanLeaves();
        break;
    case 94:
        Speak(SPEECH_RETURN_RUNS);
        CrowdReturnRuns();
        break;
    case 95:
        RunsCompleted();
        break;
    case 96:
        // Unlike BallSettled this leaves the queue as it is. Event 175 follows a second later and
        // speaks only if a run was called or commented on.
        GameAudioEvent(131);
        GameAudioQueueEvent(175, kShortDelay);
        break;
    case 100:
        Effect(AudioRandomPick(3, 197, 199, 200));
        break;
    case 110:
        NoBallCalled();
        break;
    case 111:
        GameAudioQueueEvent(114, kLongDelay);
        break;
    case 112:
        Speak(SPEECH_END_OF_BALL);
        break;
    case 113:
        Speak(SPEECH_END_OF_BALL);
        if (!NotOut())
            CrowdReaction(91);
        else
            CrowdRunsBySide();
        break;
    case 114:
        // Tested when the event fires, three seconds after event 111 queued it, so a wicket or a
        // four in the meantime suppresses the wide comment.
        if (NotOut() && !theGame()->sField.bFour && WideBall())
            GameAudioSpeakTimes(SPEECH_WIDE, 2);
        break;
    case 120:
        CloseCatch();
        break;
    case 130:
        CatchAttempt();
        break;
    case 131:
        BallReaction();
        break;
    case 132:
        GameAudioQueueEvent(172, kLongDelay);
        break;
    case 133: case 135: case 155: case 173: case 176:
        Speak(SPEECH_FIELDING);
        break;
    case 134:
        FieldComment();
        break;
    case 140:
        Effect(194);
        break;
    case 141:
        Effect(AudioRandomPick(6, 140, 141, 142, 143, 144, 145));
        break;
    case 150:
        OverEnd();
        break;
    case 151: case 152: case 154:
        CrowdRunsHome();
        Speak(SPEECH_INNINGS_END);
        break;
    case 153:
        MatchResult();
        break;
    case 160:
        EventsCrowd(AudioHomeBats() ? 50 : 13);
        GameAudioSpeakTimes(SPEECH_FIELDING, 2);
        break;
    case 162:
        // Comments still waiting from the last ball are dropped so that they do not follow the
        // rain.
        GameAudioClearQueue();
        SoundPlayStream(SND_RAIN_LOOP, 0, 1, SOUND_CHANNEL_EFFECTS);
        Speak(SPEECH_RAIN);
        break;
    case 163:
        SoundStopStream(SND_RAIN_LOOP);
        break;
    case 164:
        SoundResume();
        Speak(SPEECH_DECLARATION);
        break;
    case 165:
        if (LBW())
            CrowdReaction(89);
        GameAudioSpeakTimes(SPEECH_DISMISSAL_REPLAY, 4);
        break;
    case 166:
        // A run-out is left out here; event 91 has its own speech for it.
        if (MatchGetRecord()->m_ucDismissal != OUT_RUNOUT)
            GameAudioSpeakTimes(SPEECH_DISMISSAL_REPLAY, 2);
        break;
    case 167:
        if (!NotOut())
            Speak(SPEECH_NOT_OUT);
        break;
    case 168:
        Milling();
        break;
    case 169:
        AfterContact();
        break;
    case 170:
        CrowdRunsBySide();
        break;
    case 171:
        s_sState.sNamedTeam = BowlingTeam();
        Speak(SPEECH_NAMED_SIDE);
        break;
    case 172:
        if (theGame()->sField.bFour)
            GameAudioSpeakTimes(SPEECH_FOUR, 2);
        break;
    case 174:
        GameAudioQueueEvent(165, kShortDelay);
        break;
    case 175:
        if (s_sRun.bFirstRunCall || s_sRun.bRunsComment)
            Speak(SPEECH_RUNS);
        break;
    case 177:
        // Event 177 cuts off running commentary before the line-up, while event 178 adds to it
        // without stopping anything.
        GameAudioStopCommentary(SOUND_CHANNEL_COMMENTARY);
        Speak(SPEECH_LINEUP);
        GameAudioChainProbe();
        break;
    case 178:
        Speak(SPEECH_LINEUP);
        GameAudioChainProbe();
        break;
    case 179:
        SoundPlayStream(223, 0, 0, SOUND_CHANNEL_EFFECTS);
        break;
    case 180:
        GameAudioSpeakTimes(SPEECH_WICKET, 2);
        CrowdReaction(90);
        break;
    default:
        break;  // no action for this number
    }
}

}  // namespace

S_GameAudioState* GameAudioGetState(void)
{
    return &s_sState;
}

S_GameAudioRun* GameAudioRun(void)
{
    return &s_sRun;
}

// Keeps the shot in two forms: the pointer for this run, and a row number plus one that can be
// stored. Row 0 is kept as 1 and row 4 as 5, so that 0 is free to mean no shot.
void GameAudioSetLastShot(const S_BatsmanShot* psShot)
{
    s_sRun.psLastShot = psShot;
    const int iRow = BatsmanShotRowIndex(psShot);
    s_sState.pLastShot = iRow >= 0 ? (uint32_t)iRow + 1u : 0u;
}

void GameAudioEvent(int iEvent)
{
    // Reset before any test, so even a number that is out of range or filtered out ends the
    // silence. Numbers in range are also noted before the filter, whether or not they go on to
    // play.
    s_sRun.fSilenceTimer = 0.0f;
    if (iEvent < 1 || iEvent > kLastEvent)
        return;
    GameNoteAudioEvent(iEvent);
    if (!EventPassesSimulation())
        return;
    Dispatch(iEvent);
}

void GameAudioSetPendingEvent(int iEvent)
{
    // There is a single slot and a later number replaces an earlier one. The byte holds every
    // number up to 180, and 0 means that nothing is pending.
    s_sState.ucPendingEvent = (uint8_t)iEvent;
}

void GameAudioFirePendingEvent(void)
{
    if (s_sState.ucPendingEvent != 0)
        GameAudioEvent(s_sState.ucPendingEvent);
    s_sState.ucPendingEvent = 0;
}

void GameAudioSetNamedTeam(int iTeamId)
{
    s_sState.sNamedTeam = (int16_t)iTeamId;
}

void GameAudioReset(void)
{
    // A resumed match keeps the record it was restored with. The event queue and the crowd's
    // wicket notes are dropped in both cases.
    if (MatchGetRecord()->m_iResumed == 0)
        memset(&s_sState, 0, sizeof(s_sState));
    // A restored record's shot reference names nothing of this run.
    s_sRun.psLastShot = NULL;
    GameAudioQueueForget();
    CrowdForgetWickets();
}

void GameAudioOverEnded(void)
{
    // The finished over's counts are moved before they are zeroed. With 2 fours in this over and 1
    // in the last, the result is 0 and 2.
    s_sState.ucFoursLastOver = s_sState.ucFoursThisOver;
    s_sState.ucSixesLastOver = s_sState.ucSixesThisOver;
    s_sState.ucFoursThisOver = 0;
    s_sState.ucSixesThisOver = 0;
}

void GameAudioOverUndo(void)
{
    // Swaps the two pairs, which takes back one GameAudioOverEnded: 0 and 2 become 2 and 0. The
    // count of the over before that was overwritten and does not return.
    const uint8_t ucFours = s_sState.ucFoursThisOver;
    const uint8_t ucSixes = s_sState.ucSixesThisOver;
    s_sState.ucFoursThisOver = s_sState.ucFoursLastOver;
    s_sState.ucSixesThisOver = s_sState.ucSixesLastOver;
    s_sState.ucFoursLastOver = ucFours;
    s_sState.ucSixesLastOver = ucSixes;
}

void GameAudioOverStarted(void)
{
    // Both pairs are cleared, so the counts kept by GameAudioOverEnded last only until this call,
    // and an undo has to come before it.
    s_sState.ucFoursThisOver = 0;
    s_sState.ucFoursLastOver = 0;
    s_sState.ucSixesThisOver = 0;
    s_sState.ucSixesLastOver = 0;
    s_sState.ucBallsThisOver = 0;
    s_sState.sRunsAtOverStart = (int16_t)BattingSideRuns();
}

void GameAudioEndOfOverScene(void)
{
    const int iInnings = MatchGetRecord()->m_cInnings;
    const int16_t sOvers = (int16_t)EventsCompletedOvers();
    // Only innings 0 and 1 have an entry, and the index must be tested before the array is read.
    // The first count other than 0 is kept for the innings, as 0 stands for not yet set.
    if ((iInnings == 0 || iInnings == 1) && s_sState.asFirstOverEnd[iInnings] == 0)
        s_sState.asFirstOverEnd[iInnings] = sOvers;
    s_sState.sLastOverEnd = sOvers;
}

void GameAudioCloseToStumps(void)
{
    // Holds for one delivery, as DeliveryReset clears it.
    s_sState.bCloseToStumps = 1;
}

void GameAudioRunningTick(void)
{
    // Counts the ticks since the last reset, which comes with a new delivery, a settled ball or
    // event 89.
    ++s_sState.ucCrowdMood;
}
