// The events' fixture, its helpers, and the scripted stand-ins for the services the events
// read (the test's own definitions come first on the link and are the ones kept).
#include "tests/sound_events/events_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "platform/audio/audio.h"
#include "tests/support/test_paths.h"

namespace audiotest {
namespace {

S_AudioScript g_sScript;
std::vector<int> g_aiEvents;
std::vector<int> g_aiSpeech;

void WatchEvent(int iEvent)
{
    g_aiEvents.push_back(iEvent);
}

// Several resident segments may share an id; the first in list order decides, and an id that is
// not resident gives null.
const S_SoundSegment* FirstResident(int iId)
{
    for (const S_SoundSegment* ps = SoundGetSystem()->m_pResidentList; ps != nullptr; ps = ps->pNext)
        if (ps->iId == iId)
            return ps;
    return nullptr;
}

// A null segment or one without a buffer yields status 0, so the playing and looping queries
// answer false for an id that is not loaded.
uint32_t StatusOf(const S_SoundSegment* psSegment)
{
    uint32_t uStatus = 0;
    if (psSegment != nullptr && psSegment->pBuffer != nullptr)
        PlatSndBufferGetStatus(psSegment->pBuffer, &uStatus);
    return uStatus;
}

}  // namespace

S_AudioScript& Script(void)
{
    return g_sScript;
}

std::vector<int>& EventsSeen(void)
{
    return g_aiEvents;
}

std::vector<int>& Speech(void)
{
    return g_aiSpeech;
}

std::vector<int> ResidentIds(void)
{
    std::vector<int> ai;
    for (const S_SoundSegment* ps = SoundGetSystem()->m_pResidentList; ps != nullptr; ps = ps->pNext)
        ai.push_back(ps->iId);
    // Sorted so that expectations do not depend on the order of the engine's list.
    std::sort(ai.begin(), ai.end());
    return ai;
}

bool ResidentPlaying(int iId)
{
    return (StatusOf(FirstResident(iId)) & PLATSND_STATUS_PLAYING) != 0;
}

bool ResidentLooping(int iId)
{
    return (StatusOf(FirstResident(iId)) & PLATSND_STATUS_LOOPING) != 0;
}

int ResidentsPlaying(void)
{
    int iCount = 0;
    for (const S_SoundSegment* ps = SoundGetSystem()->m_pResidentList; ps != nullptr; ps = ps->pNext)
        if ((StatusOf(ps) & PLATSND_STATUS_PLAYING) != 0)
            ++iCount;
    return iCount;
}

// Only the buffers stop; the segments stay on the list, so ResidentIds is unchanged.
void StopResidents(void)
{
    for (const S_SoundSegment* ps = SoundGetSystem()->m_pResidentList; ps != nullptr; ps = ps->pNext)
        if (ps->pBuffer != nullptr)
            PlatSndBufferStop(ps->pBuffer);
}

// Takes whatever is on the list, playing or not: a stopped stream still counts until SoundProcess
// sweeps it out.
std::vector<S_StreamSeen> Streams(void)
{
    std::vector<S_StreamSeen> as;
    for (const S_SoundSegment* ps = SoundGetSystem()->m_pStreamList; ps != nullptr; ps = ps->pNext)
        as.push_back(S_StreamSeen{ps->iId, ps->iChannel, ps->bLoop});
    return as;
}

int StreamsOnChannel(int iChannel)
{
    int iCount = 0;
    for (const S_StreamSeen& s : Streams())
        if (s.iChannel == iChannel)
            ++iCount;
    return iCount;
}

int CrowdStreams(std::initializer_list<int> aiIds)
{
    int iCount = 0;
    // Both tests must hold: for ids {115, 116, 117}, stream 116 on the crowd channel counts 1, but
    // on the commentary channel 0.
    for (const S_StreamSeen& s : Streams())
        if (s.iChannel == SOUND_CHANNEL_CROWD && std::find(aiIds.begin(), aiIds.end(), s.iId) != aiIds.end())
            ++iCount;
    return iCount;
}

void AudioEventsTest::SetUp()
{
    // Replaces the whole script, so no answer or cheer count carries over from the previous test;
    // the user's settings below must follow it.
    g_sScript = S_AudioScript{};
    g_sScript.sUser.m_uOptions = USER_OPT_DEFAULTS;
    g_sScript.sUser.m_ausVolume[0] = 4096;
    g_sScript.sUser.m_ausVolume[1] = 4000;
    g_sScript.sUser.m_ausVolume[2] = 3328;
    g_aiEvents.clear();
    g_aiSpeech.clear();
    PendingCallsReset();
    CRICKETMATCH* pMatch = MatchGetRecord();
    memset(pMatch, 0, sizeof(*pMatch));
    pMatch->m_asTeam[0].m_iTeamId = kHomeTeam;
    pMatch->m_asTeam[1].m_iTeamId = kAwayTeam;
    pMatch->m_iFirstBattingTeam = kHomeTeam;
    pMatch->m_iBattingTeam = kHomeTeam;
    pMatch->m_iBowlingTeam = kAwayTeam;
    pMatch->m_sOversLimit = 20;
    pMatch->m_ucInningsCount = 2;
    pMatch->m_ucDays = 1;
    memset(GameAudioGetState(), 0, sizeof(S_GameAudioState));
    memset(GameAudioRun(), 0, sizeof(S_GameAudioRun));
    GameAudioClearQueue();
    CrowdForgetWickets();
    // A fixed seed makes the random choices repeat from run to run.
    AudioRandomSeed(4357u);
    // Saved before the first assertion, because TearDown runs even when SetUp stops early and puts
    // this pointer back.
    m_psEngineBefore = theGame()->Engine;
    m_psEngine = static_cast<S_GameEngine*>(calloc(1, sizeof(S_GameEngine)));
    ASSERT_NE(m_psEngine, nullptr);
    // Delays run down by this much a frame: a 3.0 s delay reaches zero after 6 updates.
    m_psEngine->FrameTime = 0.5f;
    theGame()->Engine = m_psEngine;
    GameSetAudioEventWatch(WatchEvent);

    // The null device has to be chosen and the pack opened before event 10 starts the engine.
    PlatSndSelectNullDevice(1);
    ASSERT_EQ(SoundPackOpen((std::string(TestBuildDir()) + "/Data/SND_PC.PAK").c_str(), SoundGetFileTable()), 1);
    GameAudioEvent(10);
    ASSERT_EQ(SoundIsInitialised(), 1);
    // The watcher is already installed, so event 10 was recorded; dropping it lets each test start
    // from an empty list.
    g_aiEvents.clear();
}

// The watcher goes first, so nothing raised during shutdown is recorded, and the engine closes
// before its pack and device choice are undone.
void AudioEventsTest::TearDown()
{
    GameSetAudioEventWatch(nullptr);
    GameAudioClearQueue();
    SoundClose();
    SoundPackClose();
    PlatSndSelectNullDevice(0);
    // The game must stop pointing at the test's scene record before that is freed.
    theGame()->Engine = m_psEngineBefore;
    free(m_psEngine);
}

// Relies on SetUp having raised event 10. The log and the events of the load are dropped, so tests
// see only what follows.
void AudioEventsTest::LoadMatch(void)
{
    GameAudioEvent(20);
    m_log.Clear();
    g_aiEvents.clear();
}

}  // namespace audiotest

// ---------------------------------------------------------------------------------------
// Stand-ins

using audiotest::Script;

E_GameState GameStateGet(void) { return Script().eState; }
int MatchSetupIsPractice(void) { return Script().bPractice; }
S_Batsman* BatsmanGetStriker(void) { return Script().bStriker ? &Script().sStriker : nullptr; }
void BallGetContactVelocity(RwV3d* pvOut) { *pvOut = Script().vContactVelocity; }
float BallPredictLanding(RwV3d* pvOut, const S_Ball* psBall)
{
    // The output is optional here; the ball is ignored and the returned time is a constant 1.0.
    if (pvOut != nullptr)
        *pvOut = Script().vLanding;
    return 1.0f;
}
RwV3d* FieldingGetInterceptPoint(RwV3d* pvOut)
{
    *pvOut = Script().vIntercept;
    return pvOut;
}
float FieldingGetInterceptTime(void) { return Script().fInterceptTime; }
int FieldingGetCatcherKind(void) { return Script().iCatcherKind; }
int FieldingGetResetFlag(void) { return Script().bResetFlag; }
int BallEventGetReaction(void) { return Script().iReaction; }
int BallEventGetReactionFlag(void) { return Script().bReactionFlag; }
int Rbw1GetState(void) { return Script().iRbw1State; }
int RbwRunsPossible(void) { return Script().iRunsPossible; }
int BallGetLastHolder(void) { return Script().iLastHolder; }
int PitchGetWearLevel(void) { return Script().iWearLevel; }
int BowlerTimeCrossed(float fTime)
{
    const int bCrossed = Script().bRunUpCrossed;
    // Cleared on reading, so one setting gives one crossing: the next frame answers 0 unless the
    // test sets it again.
    Script().bRunUpCrossed = 0;
    return bCrossed;
}
int engineGetPlayerAnimation(S_GameEngine* psEngine, int iSlot, float* pfTime)
{
    // Only the scripted striker's slot has an animation; other slots answer -1.
    return iSlot == Script().sStriker.iPlayerSlot ? Script().iStrikerAnim : -1;
}
void BatsmanGetBat1End(RwV3d* pvOut) { *pvOut = Script().vBatEnd; }
int MatchGetBallBatRuns(void) { return Script().iBallBatRuns; }
int MatchGetBallRuns(void) { return Script().iBallRuns; }
int TournamentGetCurrentMatchWinner(void) { return Script().iMatchWinner; }
int IgGetOverlayState(void) { return Script().iOverlayState; }
int AudioScreenId(void) { return Script().iScreen; }
uint32_t AudioFocusedControlKind(void) { return Script().uFocusedKind; }
S_UserProfile* UserGetCurrent(void) { return Script().bUser ? &Script().sUser : nullptr; }
int StartCrowdCheering(S_GameEngine* psEngine)
{
    ++Script().iCheerStarts;
    return 0;
}
int StopCrowdCheering(S_GameEngine* psEngine)
{
    ++Script().iCheerStops;
    return 0;
}
// The phrase is only recorded, in call order and without its delay; nothing is played.
void GameAudioSpeak(int16_t sSpeech, float fDelay) { audiotest::Speech().push_back(sSpeech); }
