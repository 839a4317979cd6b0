// Comment chains: the pool of ten, a current chain played segment by segment to its end, the
// queue moving up, flushing it, and stopping the commentary channel.
#include "tests/sound_engine/engine_fixture.h"

#include <cstring>

using namespace soundtest;

namespace {

// Drives comment chains step by step without the engine's own loader. The tests put chains
// straight into the engine's shared state, the current chain or the queue, holding m_csLock, and
// then call SoundProcess or a stop or flush call on the test's own thread. LoadChainSegment
// decodes at once, so a segment is ready when it returns. Playing time moves when
// PlatSndNullAdvance is called, and the tests then poll for the stopped state before the next
// SoundProcess, which acts on it.
class SoundChains : public SoundEngineTest {
protected:
    // A chain segment holding a decoded sound, ready to play.
    void LoadChainSegment(S_SoundSegment* psSegment, int iId)
    {
        // Clearing first leaves pBuffer and pNext null. The id must then be set before the decode,
        // because the decoder picks the sound by psSegment->iId; the file name passed to it is
        // merely recorded.
        memset(psSegment, 0, sizeof(*psSegment));
        psSegment->iId = iId;
        psSegment->iChannel = SOUND_CHANNEL_COMMENTARY;
        snprintf(psSegment->szName, sizeof(psSegment->szName), "%s", SoundGetFileInf(iId)->pszPath);
        ASSERT_EQ(CreateSoundSegmentFromFile(SoundGetSystem()->m_pDirectSound, psSegment, "comment.ogg"), PLATSND_OK);
        // The decoder fills in just the buffer, so the state is set by hand. A failed assertion
        // above leaves this helper but not the calling test, and the segment then stays at state
        // 0.
        psSegment->eState = SSS_LOADED;
    }
    int32_t ChainSegmentState(int i)
    {
        // Reads the segment inside the current chain, not its copy on the stream list, which
        // StreamState looks up.
        PlatSndMutexLock(SoundGetSystem()->m_csLock);
        const int32_t eState = SoundGetSystem()->m_sCurrentChain.asSegment[i].eState;
        PlatSndMutexUnlock(SoundGetSystem()->m_csLock);
        return eState;
    }
};

TEST_F(SoundChains, ChainsComeFromAPoolOfTen)
{
    S_SoundChain* apChains[kSoundChainPoolSize];
    for (int i = 0; i < kSoundChainPoolSize; ++i) {
        apChains[i] = SoundChainCreate(3, 7);
        ASSERT_NE(apChains[i], nullptr) << i;
    }
    EXPECT_EQ(m_log.Count("SoundChainCreate(): Initializing chain pool, first time."), 1);
    EXPECT_EQ(apChains[0]->eChainState, SOUND_CHAIN_CREATED);
    EXPECT_EQ(apChains[0]->ucCapacity, 3);
    EXPECT_EQ(apChains[0]->ucPriority, 7);
    EXPECT_EQ(apChains[0]->ucSegmentCount, 0);
    // With a capacity of 3, segments 0 to 2 are marked unused with -1, while segment 3 lies beyond
    // the capacity and keeps its 0.
    EXPECT_EQ(apChains[0]->asSegment[2].iId, -1);
    EXPECT_EQ(apChains[0]->asSegment[3].iId, 0);
    EXPECT_EQ(SoundChainCreate(1, 1), nullptr);
    EXPECT_EQ(m_log.Count("SoundChainCreate(): Error allocating from pool."), 1);
    // The log line names a chain by its first segment's id, which is -1 here because no segment
    // was filled.
    SoundChainDestroy(apChains[4]);
    EXPECT_EQ(m_log.Count("SoundChainDestroy(): Destroying chain -1 at priority 7"), 1);
    // The freed place serves a chain of another capacity, 8 after 3, so places are not tied to a
    // size.
    apChains[4] = SoundChainCreate(8, 2);
    EXPECT_NE(apChains[4], nullptr);
    for (S_SoundChain* psChain : apChains)
        SoundChainDestroy(psChain);
}

TEST_F(SoundChains, TheCurrentChainPlaysItsSegmentsInTurnAndCompletes)
{
    SoundSetGroupVolume(2, 2048);
    S_SoundChain sChain;
    memset(&sChain, 0, sizeof(sChain));
    LoadChainSegment(&sChain.asSegment[0], 0);
    LoadChainSegment(&sChain.asSegment[1], 2);
    sChain.ucSegmentCount = 2;
    sChain.ucCapacity = 2;
    sChain.eChainState = SOUND_CHAIN_READY;
    PlatSndMutexLock(SoundGetSystem()->m_csLock);
    // The whole struct is copied, buffer pointers included. From here on the engine's copy counts
    // and the local one goes stale, so the checks below read psCurrent.
    SoundGetSystem()->m_sCurrentChain = sChain;
    PlatSndMutexUnlock(SoundGetSystem()->m_csLock);
    S_SoundChain* psCurrent = &SoundGetSystem()->m_sCurrentChain;
    // A ready chain already makes the channel busy, before any segment plays.
    EXPECT_EQ(SoundIsChannelBusy(SOUND_CHANNEL_COMMENTARY), 1);

    SoundProcess();
    EXPECT_EQ(m_log.Count("SoundPlayComment(): Playing comment 0."), 1);
    EXPECT_EQ(psCurrent->eChainState, SOUND_CHAIN_PLAYING);
    EXPECT_EQ(ChainSegmentState(0), SSS_PLAYING);
    EXPECT_EQ(StreamState(0), SSS_PLAYING);  // the copy on the stream list
    EXPECT_EQ(Volume(psCurrent->asSegment[0].pBuffer), -1500);

    // Sound 0 lasts 100 ms, so this advance reaches its end exactly.
    PlatSndNullAdvance(SoundMs(0));
    ASSERT_TRUE(WaitFor([this] { return ChainSegmentState(0) == SSS_STOPPED; }));
    // One call does both steps: it sweeps the finished copy off the stream list and starts segment
    // 1.
    SoundProcess();
    EXPECT_EQ(StreamState(0), 0);  // swept
    EXPECT_EQ(psCurrent->ucCurrent, 1);
    EXPECT_EQ(ChainSegmentState(1), SSS_PLAYING);
    EXPECT_EQ(StreamState(2), SSS_PLAYING);

    PlatSndNullAdvance(SoundMs(2));
    ASSERT_TRUE(WaitFor([this] { return ChainSegmentState(1) == SSS_STOPPED; }));
    SoundProcess();
    EXPECT_EQ(m_log.Count("SoundProcess(): The comment chain 0 is complete."), 1);
    EXPECT_EQ(psCurrent->eChainState, SOUND_CHAIN_COMPLETE);
    // Completion also resets the chain: the segment id returns to -1 and the current index to 0.
    EXPECT_EQ(psCurrent->asSegment[0].iId, -1);
    EXPECT_EQ(psCurrent->ucCurrent, 0);
    EXPECT_EQ(SoundIsChannelBusy(SOUND_CHANNEL_COMMENTARY), 0);
    EXPECT_EQ(StreamCount(), 0);
}

TEST_F(SoundChains, WithNoCurrentChainTheQueueMovesUp)
{
    S_SoundChain* psFirst = SoundChainCreate(1, 1);
    S_SoundChain* psSecond = SoundChainCreate(1, 2);
    // These chains hold ids but no sounds. 11 and 12 lie outside the ten-row test table and serve
    // to tell the chains apart in the log.
    psFirst->asSegment[0].iId = 11;
    psSecond->asSegment[0].iId = 12;
    PlatSndMutexLock(SoundGetSystem()->m_csLock);
    SoundGetSystem()->m_aChainQueue[0] = psFirst;
    SoundGetSystem()->m_aChainQueue[1] = psSecond;
    SoundGetSystem()->m_ucChainQueueCount = 2;
    PlatSndMutexUnlock(SoundGetSystem()->m_csLock);

    SoundProcess();
    // The first chain leaves and the second shifts from place 1 to place 0. The log prints 12 for
    // the filled place and 0 for an empty one.
    EXPECT_EQ(SoundGetSystem()->m_ucChainQueueCount, 1);
    EXPECT_EQ(SoundGetSystem()->m_aChainQueue[0], psSecond);
    EXPECT_EQ(SoundGetSystem()->m_aChainQueue[1], nullptr);
    EXPECT_EQ(m_log.Count("g_ss.m_aChainQueue[0] = 12"), 1);
    EXPECT_EQ(m_log.Count("g_ss.m_aChainQueue[6] = 0"), 1);
    EXPECT_EQ(m_log.Count("SoundProcess(): Comment 11 finished. Moving on..."), 1);
    EXPECT_EQ(m_log.Count("SoundChainDestroy(): Destroying chain 11 at priority 1"), 1);

    SoundProcess();
    EXPECT_EQ(SoundGetSystem()->m_ucChainQueueCount, 0);
    EXPECT_EQ(SoundGetSystem()->m_aChainQueue[0], nullptr);
    // A third call finds the queue empty, so the count of moves stays at 2.
    SoundProcess();
    EXPECT_EQ(m_log.Count("finished. Moving on"), 2);
}

TEST_F(SoundChains, FlushingTheQueueReleasesItsSegmentsBuffers)
{
    S_SoundChain* psChain = SoundChainCreate(2, 3);
    LoadChainSegment(&psChain->asSegment[0], 0);
    LoadChainSegment(&psChain->asSegment[1], 2);
    // LoadChainSegment does not touch the chain, so the count is set by hand. Once queued, the
    // chain is the queue's to destroy, and the test does not call SoundChainDestroy.
    psChain->ucSegmentCount = 2;
    PlatSndMutexLock(SoundGetSystem()->m_csLock);
    SoundGetSystem()->m_aChainQueue[0] = psChain;
    SoundGetSystem()->m_ucChainQueueCount = 1;
    PlatSndMutexUnlock(SoundGetSystem()->m_csLock);
    SoundFlushChainQueue();
    EXPECT_EQ(SoundGetSystem()->m_ucChainQueueCount, 0);
    EXPECT_EQ(SoundGetSystem()->m_aChainQueue[0], nullptr);
    EXPECT_EQ(m_log.Count("SoundChainDestroy(): Destroying chain 0 at priority 3"), 1);
    // The leak check at exit sees that both buffers went.
}

TEST_F(SoundChains, StoppingTheCommentaryChannelEndsTheCurrentChain)
{
    // The stream has to start before the chain is installed: StartStream calls SoundProcess, which
    // would begin playing a ready chain.
    StartStream(3, SOUND_CHANNEL_COMMENTARY);
    S_SoundChain sChain;
    memset(&sChain, 0, sizeof(sChain));
    LoadChainSegment(&sChain.asSegment[0], 0);
    LoadChainSegment(&sChain.asSegment[1], 2);
    sChain.ucSegmentCount = 2;
    sChain.eChainState = SOUND_CHAIN_READY;
    PlatSndMutexLock(SoundGetSystem()->m_csLock);
    SoundGetSystem()->m_sCurrentChain = sChain;
    PlatSndMutexUnlock(SoundGetSystem()->m_csLock);

    // SoundProcess has not run since the chain was installed, so this stops a chain that is ready
    // but not yet playing, together with the stream. For the same reason stream 3 is still on the
    // list, stopped but not swept.
    SoundStopChannel(SOUND_CHANNEL_COMMENTARY);
    S_SoundChain* psCurrent = &SoundGetSystem()->m_sCurrentChain;
    EXPECT_EQ(StreamState(3), SSS_STOPPED);
    EXPECT_EQ(psCurrent->eChainState, SOUND_CHAIN_COMPLETE);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(psCurrent->asSegment[i].iId, -1);
        EXPECT_EQ(psCurrent->asSegment[i].eState, SSS_STOPPED);
        EXPECT_EQ(psCurrent->asSegment[i].pBuffer, nullptr);
    }
    EXPECT_EQ(SoundIsChannelBusy(SOUND_CHANNEL_COMMENTARY), 0);
}

}  // namespace
