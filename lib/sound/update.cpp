// The per-frame audio update: the engine's frame step, then during play the timers, the
// crowd's ambience, the bowler's run-up and the striker's bat tap, the queue of delayed
// events, and the crowd's reaction to a ball going for four or six.
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound_local.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"

namespace {

constexpr float kSilenceRestart = 65.0f;   // seconds
constexpr float kRunUpMoment = 5.25f;      // seconds into the run-up
constexpr float kBatTapHeight = 0.1f;      // metres
constexpr int kStanceAnimA = 168;          // the stances in which the striker taps his bat
constexpr int kStanceAnimB = 169;
// The crowd's four and six: distances from the pitch centre (metres) and speeds (m/s).
constexpr float kFourFar = 25.0f;
constexpr int kFourFarSpeed = 12;
constexpr float kFourCertain = 50.0f;
constexpr float kFourOpen = 20.0f;
constexpr int kFourOpenSpeed = 10;
constexpr float kFourOpenFielder = 15.0f;
constexpr float kSixFar = 35.0f;
constexpr float kBigHitGone = 55.0f;
constexpr float kBigHitFast = 40.0f;
constexpr int kBigHitFastSpeed = 17;
constexpr float kNearMissDistance = 10.0f;

// The striker taps his bat at the crease while he waits: a tap each time its end comes down.
void BatTap(S_GameEngine* psEngine)
{
    S_GameAudioRun* psRun = GameAudioRun();
    const S_Batsman* psStriker = BatsmanGetStriker();
    if (psStriker == NULL)
        return;
    const int iAnim = engineGetPlayerAnimation(psEngine, psStriker->iPlayerSlot, NULL);
    if (iAnim != kStanceAnimA && iAnim != kStanceAnimB)
        return;
    RwV3d vEnd = {0.0f, 0.0f, 0.0f};
    BatsmanGetBat1End(&vEnd);
    if (vEnd.y < kBatTapHeight) {
        if (!psRun->bBatTapDown) {
            psRun->bBatTapDown = 1;
            GameAudioEvent(81);
        }
    } else {
        psRun->bBatTapDown = 0;
    }
}

// The queue of delayed events: a due front is raised (the front first leaves the queue),
// otherwise every delay runs down.
void ServeQueue(void)
{
    if (!GameAudioQueueNotEmpty())
        return;
    if (GameAudioQueueFrontDue()) {
        const int iEvent = GameAudioQueueFrontEvent();
        GameAudioQueuePop();
        if (iEvent != 0)
            GameAudioEvent(iEvent);
    } else {
        GameAudioQueueTick();
    }
}

// A ball not struck that runs away for four (byes, or off the pad).
void NearMiss(void)
{
    S_GameAudioRun* psRun = GameAudioRun();
    if (psRun->bBallStruck || !theGame()->sField.bFour || BallDistanceFromCentre() <= kNearMissDistance ||
        psRun->bCrowdReacted)
        return;
    if (NotOut())
        GameAudioSpeakTimes(SPEECH_NEAR_MISS, 3);
    psRun->bCrowdReacted = 1;
    CrowdNearMiss();
    GameAudioGetState()->ucCrowdMood = 4;
    GameAudioEvent(38);
}

// A struck ball in flight: the crowd roars for a four or a six once, and when the ball is
// surely gone the side's fifty is looked at, the ball is no longer watched and a six is
// cheered.
void BigHit(void)
{
    S_GameAudioRun* psRun = GameAudioRun();
    S_GameAudioState* psState = GameAudioGetState();
    const S_Field& sField = theGame()->sField;
    const float fDistance = BallDistanceFromCentre();
    const int iSpeed = BallSpeed();
    RwV3d vIntercept = {0.0f, 0.0f, 0.0f};
    FieldingGetInterceptPoint(&vIntercept);
    const float fFielder = NearestFielderDistance(&vIntercept);
    if (!psRun->bCrowdReacted) {
        int bFourReaction = 0;
        if (sField.bFour && ((fDistance > kFourFar && iSpeed >= kFourFarSpeed) || fDistance > kFourCertain ||
                             (fDistance > kFourOpen && iSpeed >= kFourOpenSpeed && fFielder > kFourOpenFielder))) {
            ++psState->ucFoursThisOver;
            psState->ucCrowdMood = 4;
            ++psState->sBigHits;
            GameAudioSpeak(SPEECH_FOUR, 0.0f);
            if (AudioHomeBats())
                CrowdFourHome();
            else
                CrowdFourAway();
            psRun->bCrowdReacted = 1;
            bFourReaction = 1;
        }
        if (sField.bSix && fDistance > kSixFar && !bFourReaction) {
            ++psState->ucSixesThisOver;
            psState->ucCrowdMood = 6;
            ++psState->sBigHits;
            GameAudioSpeak(SPEECH_SIX, 0.0f);
            psRun->bCrowdReacted = 1;
        }
    }
    if (!(sField.bFour || sField.bSix) || !psRun->bCrowdReacted)
        return;
    if (fDistance > kBigHitGone || (fDistance > kBigHitFast && iSpeed >= kBigHitFastSpeed)) {
        GameAudioEvent(38);
        psRun->bBallStruck = 0;
        if (sField.bSix) {
            SoundPlayStream(AudioHomeBats() ? 58 : 18, 0, 0, SOUND_CHANNEL_CROWD);
            if (S_GameEngine* psEngine = theGameEngine())
                StartCrowdCheering(psEngine);
        }
        GameAudioSpeakTimes(SPEECH_BIG_HIT, 5);
    }
}

}  // namespace

void GameAudioUpdate(void)
{
    SoundProcess();
    // The match's sounds follow play only: not the front end, the breaks, the replays, or
    // a match the computer simulates.
    S_GameEngine* psEngine = theGameEngine();
    if (GameStateGet() != GS_PLAY_GAME || MatchIsSimulated() || psEngine == NULL)
        return;
    S_GameAudioRun* psRun = GameAudioRun();
    psRun->fAmbienceTimer += psEngine->FrameTime;
    psRun->fSilenceTimer += psEngine->FrameTime;
    CrowdAmbience();
    if (psRun->fSilenceTimer > kSilenceRestart)
        psRun->fSilenceTimer = 0.0f;
    if (BowlerTimeCrossed(kRunUpMoment))
        GameAudioEvent(71);
    BatTap(psEngine);
    ServeQueue();
    NearMiss();
    if (psRun->bBallStruck && !MatchSetupIsPractice() && NotOut())
        BigHit();
}
