// The commentary's queue of delayed events as the per-frame update serves it, the update's
// own events and reactions, and the commentary channel's services.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "platform/audio/audio.h"
#include "tests/sound_events/events_fixture.h"

using namespace audiotest;

namespace {

class AudioQueue : public AudioEventsTest {
protected:
    // One frame of play (the fixture's frame time is 0.5 s).
    void Frame(void) { GameAudioUpdate(); }
};

// Waits (up to 10 s) until iCount stream segments are in the state.
bool WaitForStreams(int32_t eState, int iCount)
{
    for (int iTry = 0; iTry < 10000; ++iTry) {
        PlatSndMutexLock(SoundGetSystem()->m_csLock);
        int iIn = 0;
        for (const S_SoundSegment* ps = SoundGetSystem()->m_pStreamList; ps != nullptr; ps = ps->pNext)
            iIn += ps->eState == eState ? 1 : 0;
        PlatSndMutexUnlock(SoundGetSystem()->m_csLock);
        if (iIn == iCount)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int Taken(void)
{
    int iCount = 0;
    for (int i = 0; i < kSpeechQueueSlots; ++i)
        iCount += GameAudioQueueEntries()[i].sNumber != 0 ? 1 : 0;
    return iCount;
}

TEST_F(AudioQueue, AnEleventhEventIsDropped)
{
    for (int i = 0; i < kSpeechQueueSlots; ++i)
        GameAudioQueueEvent((int16_t)(101 + i), 5.0f);
    EXPECT_EQ(Taken(), kSpeechQueueSlots);
    GameAudioQueueEvent(172, 1.0f);
    for (int i = 0; i < kSpeechQueueSlots; ++i)
        EXPECT_EQ(GameAudioQueueEntries()[i].sNumber, 101 + i);
    // Popping makes room at the back.
    GameAudioQueuePop();
    EXPECT_EQ(GameAudioQueueFrontEvent(), 102);
    GameAudioQueueEvent(172, 1.0f);
    EXPECT_EQ(GameAudioQueueEntries()[kSpeechQueueSlots - 1].sNumber, 172);
    GameAudioClearQueue();
    EXPECT_EQ(Taken(), 0);
    EXPECT_EQ(GameAudioQueueNotEmpty(), 0);
}

TEST_F(AudioQueue, OnlyTheFrontIsServedSoALongDelayHoldsUpAShortOne)
{
    LoadMatch();
    GameAudioQueueEvent(172, 3.0f);
    GameAudioQueueEvent(175, 1.0f);
    // Frames of 0.5 s: both delays run down together until the front is due (6 frames).
    for (int i = 0; i < 6; ++i) {
        Frame();
        EXPECT_TRUE(EventsSeen().empty()) << i;
    }
    EXPECT_FLOAT_EQ(GameAudioQueueEntries()[0].fDelay, 0.0f);
    EXPECT_FLOAT_EQ(GameAudioQueueEntries()[1].fDelay, -2.0f);
    Frame();
    EXPECT_EQ(EventsSeen(), std::vector<int>({172}));
    Frame();
    EXPECT_EQ(EventsSeen(), std::vector<int>({172, 175}));
    EXPECT_EQ(GameAudioQueueNotEmpty(), 0);
    // Outside play nothing runs down.
    GameAudioQueueEvent(172, 0.5f);
    Script().eState = GS_END_OF_OVER;
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(EventsSeen().size(), 2u);
    EXPECT_FLOAT_EQ(GameAudioQueueEntries()[0].fDelay, 0.5f);
}

TEST_F(AudioQueue, ADueEntryWithoutAnEventLeavesSilently)
{
    LoadMatch();
    // An event numbered 0 takes no slot: the next entry is stored over it.
    GameAudioQueueEvent(0, 1.0f);
    EXPECT_EQ(GameAudioQueueNotEmpty(), 0);
    GameAudioQueueEvent(175, 0.5f);
    EXPECT_EQ(GameAudioQueueFrontEvent(), 175);
    GameAudioClearQueue();
    // A chain's entry has no event: when it is due it is popped and nothing is raised; the
    // entry behind it is raised in the next frame.
    S_SoundChain* psChain = SoundChainCreate(2, 1);
    ASSERT_NE(psChain, nullptr);
    S_SpeechQueueEntry* psSlots = const_cast<S_SpeechQueueEntry*>(GameAudioQueueEntries());
    psSlots[0] = S_SpeechQueueEntry{psChain, 0, 0.0f};
    GameAudioQueueEvent(175, 0.0f);
    EXPECT_EQ(psSlots[1].sNumber, 175);
    Frame();
    EXPECT_TRUE(EventsSeen().empty());
    EXPECT_EQ(GameAudioQueueFrontEvent(), 175);
    Frame();
    EXPECT_EQ(EventsSeen(), std::vector<int>({175}));
    SoundChainDestroy(psChain);
    // Clearing destroys a queued chain.
    psSlots[0] = S_SpeechQueueEntry{SoundChainCreate(2, 1), 0, 4.0f};
    m_log.Clear();
    GameAudioClearQueue();
    EXPECT_EQ(m_log.Count("SoundChainDestroy(): Destroying chain"), 1);
    EXPECT_EQ(GameAudioQueueNotEmpty(), 0);
}

TEST_F(AudioQueue, ANameSampleIsRefusedByTheEngine)
{
    SoundSetGroupVolume(2, 1000);
    m_log.Clear();
    GameAudioPlayNameSample(5);
    EXPECT_EQ(m_log.Count("SoundPlayStream(): Invalid file id 3531. Not info exists."), 1);
    EXPECT_TRUE(Streams().empty());
    EXPECT_EQ(SoundGetVolume(2), 4096);
    EXPECT_EQ(SpeechNameSampleId(5, 0), 3531);
    EXPECT_EQ(SpeechNameSampleId(5, 2), 4546);
    EXPECT_EQ(SpeechNameSampleId(5, 1), 3531);
    EXPECT_EQ(SpeechNameSampleId(70000, 0), 4464 + 3526) << "the number is taken as 16 bits";
}

TEST_F(AudioQueue, TheCommentaryChannelStopsForASpeechStream)
{
    ASSERT_EQ(SoundPlayStream(3, 0, 0, SOUND_CHANNEL_COMMENTARY), 3);
    ASSERT_EQ(SoundPlayStream(4, 0, 0, SOUND_CHANNEL_CROWD), 4);
    ASSERT_TRUE(WaitForStreams(SSS_LOADED, 2));
    SoundProcess();
    GameAudioPlaySpeechStream(5);
    // Stopped streams leave the list at the next sweep.
    SoundProcess();
    std::vector<int> aiIds;
    for (const S_StreamSeen& s : Streams())
        aiIds.push_back(s.iId);
    std::sort(aiIds.begin(), aiIds.end());
    EXPECT_EQ(aiIds, std::vector<int>({4, 5}));
    EXPECT_EQ(StreamsOnChannel(SOUND_CHANNEL_COMMENTARY), 1);
    // The chain probe of the line-up scenes leaves nothing behind.
    m_log.Clear();
    GameAudioEvent(178);
    EXPECT_EQ(m_log.Count("SoundChainCreate( "), 1);
    EXPECT_EQ(m_log.Count("SoundChainDestroy(): Destroying chain"), 1);
}

TEST_F(AudioQueue, TheRunUpAndTheBatTapRaiseTheirEvents)
{
    LoadMatch();
    // The run-up's moment, with the away side batting and a fast bowler.
    CRICKETPLAYER sBowler{};
    sBowler.m_uType = 9;
    theGame()->sBowler.pPlayer = &sBowler;
    MatchGetRecord()->m_iBattingTeam = kAwayTeam;
    Script().bRunUpCrossed = 1;
    Frame();
    EXPECT_EQ(EventsSeen(), std::vector<int>({71}));
    EXPECT_EQ(CrowdStreams({115, 116, 117}), 1) << "the first over's run-up";
    // A spinner's run-up does not stir the crowd.
    sBowler.m_uType = 1;
    Script().bRunUpCrossed = 1;
    Frame();
    EXPECT_EQ(StreamsOnChannel(SOUND_CHANNEL_CROWD), 1);
    theGame()->sBowler.pPlayer = nullptr;

    // The bat tap: once each time the bat's end comes down in the stance.
    EventsSeen().clear();
    Script().iStrikerAnim = 168;
    const float kafHeights[] = {0.3f, 0.05f, 0.02f, 0.2f, 0.08f, 0.08f};
    for (float fHeight : kafHeights) {
        Script().vBatEnd.y = fHeight;
        Frame();
    }
    EXPECT_EQ(EventsSeen(), std::vector<int>({81, 81}));
    // Out of the stance, no tap.
    Script().iStrikerAnim = 20;
    Script().vBatEnd.y = 0.3f;
    Frame();
    Script().vBatEnd.y = 0.0f;
    Frame();
    EXPECT_EQ(EventsSeen().size(), 2u);
}

TEST_F(AudioQueue, TheCrowdRoarsOnceForAFourAndASix)
{
    LoadMatch();
    S_Field& sField = theGame()->sField;
    S_Ball& sBall = theGameEngine()->Ball;
    const S_Field sFieldBefore = sField;
    GameAudioEvent(36);
    EventsSeen().clear();
    GameAudioRun()->bBallStruck = 1;
    // Going for four, 30 m out at 14 m/s: the four's roar, once.
    sField.bFour = 1;
    sBall.vPos = RwV3d{0.0f, 1.0f, 30.0f};
    sBall.vVel = RwV3d{0.0f, 0.0f, 14.0f};
    Frame();
    Frame();
    const S_GameAudioState* psState = GameAudioGetState();
    EXPECT_EQ(CrowdStreams({58}), 1) << "a four well short of the target";
    EXPECT_EQ(psState->ucFoursThisOver, 1);
    EXPECT_EQ(psState->sBigHits, 1);
    EXPECT_EQ(psState->ucCrowdMood, 4);
    EXPECT_EQ(std::count(Speech().begin(), Speech().end(), SPEECH_FOUR), 1);
    // Nearly at the rope: the side's fifty is looked at and the ball is no longer watched.
    sBall.vPos = RwV3d{0.0f, 0.5f, 56.0f};
    Frame();
    EXPECT_EQ(EventsSeen(), std::vector<int>({38}));
    EXPECT_EQ(GameAudioRun()->bBallStruck, 0);
    EXPECT_EQ(Streams().size(), 1u) << "no six";

    // A six with the away side batting: the crowd's six and a cheer.
    GameAudioEvent(36);
    MatchGetRecord()->m_iBattingTeam = kAwayTeam;
    GameAudioRun()->bBallStruck = 1;
    sField.bFour = 0;
    sField.bSix = 1;
    sBall.vPos = RwV3d{0.0f, 10.0f, 36.0f};
    sBall.vVel = RwV3d{0.0f, 5.0f, 20.0f};
    Frame();
    EXPECT_EQ(psState->ucSixesThisOver, 1);
    EXPECT_EQ(psState->ucCrowdMood, 6);
    EXPECT_EQ(psState->sBigHits, 2);
    EXPECT_EQ(Streams().size(), 1u);
    const int iCheersBefore = Script().iCheerStarts;
    sBall.vPos = RwV3d{0.0f, 8.0f, 42.0f};
    Frame();
    ASSERT_EQ(Streams().size(), 2u);
    EXPECT_EQ(CrowdStreams({18}), 1);
    EXPECT_EQ(Script().iCheerStarts, iCheersBefore + 1);
    EXPECT_EQ(CrowdStreams({4, 45}), 0) << "no side's fifty at six runs";

    // In practice the crowd keeps quiet.
    GameAudioEvent(36);
    Script().bPractice = 1;
    GameAudioRun()->bBallStruck = 1;
    sBall.vPos = RwV3d{0.0f, 10.0f, 45.0f};
    Frame();
    EXPECT_EQ(psState->sBigHits, 2);
    sField = sFieldBefore;
}

TEST_F(AudioQueue, ABallNotStruckRunningAwayForFourIsANearMiss)
{
    LoadMatch();
    S_Field& sField = theGame()->sField;
    const S_Field sFieldBefore = sField;
    GameAudioEvent(36);
    EventsSeen().clear();
    sField.bFour = 1;
    theGameEngine()->Ball.vPos = RwV3d{0.0f, 0.0f, 8.0f};
    Frame();
    EXPECT_EQ(CrowdStreams({62, 63}), 0) << "still close to the pitch";
    theGameEngine()->Ball.vPos = RwV3d{0.0f, 0.0f, 12.0f};
    Frame();
    Frame();
    EXPECT_EQ(CrowdStreams({62, 63}), 1);
    EXPECT_EQ(GameAudioGetState()->ucCrowdMood, 4);
    EXPECT_EQ(EventsSeen(), std::vector<int>({38}));
    sField = sFieldBefore;
}

TEST_F(AudioQueue, ASituationCommentNeedsSomethingToSay)
{
    // A quiet start: nothing worth a comment.
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_asOvers[0] = 2;
    pMatch->m_asRuns[0] = 8;
    pMatch->m_iPitchType = 8;
    pMatch->m_iSky = 2;
    EXPECT_EQ(MatchSituationComment(), 0);
    EXPECT_TRUE(Speech().empty());
    // A collapse is.
    pMatch->m_asWickets[0] = 6;
    pMatch->m_asRuns[0] = 60;
    EXPECT_EQ(MatchSituationComment(), 1);
    EXPECT_EQ(Speech().size(), 1u);
    // A chase that runs away from the batting side, in the second innings.
    pMatch->m_asWickets[0] = 0;
    pMatch->m_asRuns[0] = 180;
    pMatch->m_cInnings = 1;
    pMatch->m_iBattingTeam = kAwayTeam;
    pMatch->m_iBowlingTeam = kHomeTeam;
    pMatch->m_asOvers[1] = 15;
    pMatch->m_asRuns[1] = 60;
    EXPECT_EQ(MatchSituationComment(), 1);
    EXPECT_NE(Speech().back(), Speech().front());
}

TEST_F(AudioQueue, TheSpinnerOfTheSideIsFoundInItsBowlersHistory)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    MATCHTEAM& sBowling = pMatch->m_asTeam[1];
    sBowling.m_asSquad[0].m_usId = 11;
    sBowling.m_asSquad[0].m_uType = 8;  // fast
    sBowling.m_asSquad[1].m_usId = 12;
    sBowling.m_asSquad[1].m_uType = 2;  // slow left arm
    sBowling.m_asSquad[2].m_usId = 13;
    sBowling.m_asSquad[2].m_uType = 7;  // medium
    theGame()->iZDir = 1;
    int16_t* psHistory = sBowling.m_asEndHistory[1];
    EXPECT_EQ(MatchSituationFindBowler(0), -1);
    psHistory[0] = 11;
    psHistory[4] = 12;
    psHistory[9] = 12;
    psHistory[20] = 13;
    EXPECT_EQ(MatchSituationFindBowler(0), 9);
    EXPECT_EQ(MatchSituationFindBowler(1), 20);
    psHistory[30] = 99;  // not in the squad
    EXPECT_EQ(MatchSituationFindBowler(1), 20);
    memset(sBowling.m_asEndHistory, 0, sizeof(sBowling.m_asEndHistory));
}

}  // namespace
