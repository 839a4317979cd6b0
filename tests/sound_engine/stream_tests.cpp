// Streams: a request loaded on the load thread, started by SoundProcess, ended, marked by the
// event thread and swept; ids refused while on the list; failed loads; stopping one stream
// or a channel, including a segment whose load never ends.
#include "tests/sound_engine/engine_fixture.h"

using namespace soundtest;

namespace {

// Follows stream segments through their states. SoundPlayStream puts a request on the list, the
// load thread decodes it to SSS_LOADED, SoundProcess starts it, the event thread marks it
// SSS_STOPPED when its buffer ends, and a later SoundProcess removes it. Steps taken by the other
// two threads are polled for with WaitForState or WaitFor, while those of SoundProcess can be
// checked at once. The gate holds the load thread inside a decode so that a stop can be tried on
// an unfinished load.
class SoundStreams : public SoundEngineTest {};

TEST_F(SoundStreams, AStreamIsLoadedPlayedEndedMarkedAndSwept)
{
    ASSERT_EQ(SoundPlayStream(0, 0, 0, SOUND_CHANNEL_CROWD), 0);
    EXPECT_EQ(m_log.Count("SoundPlayStream(): Loading & playing 0, file \\FE\\MOVE.OGG."), 1);
    // Refused in every state until the sweep takes it off the list.
    const char* pszRefused = "SoundPlayStream(): Id 0 is already playing, ignoring request.";
    EXPECT_EQ(SoundPlayStream(0, 0, 0, SOUND_CHANNEL_CROWD), -1);
    ASSERT_TRUE(WaitForState(0, SSS_LOADED));
    // Another channel makes no difference: the refusal goes by id alone.
    EXPECT_EQ(SoundPlayStream(0, 0, 0, SOUND_CHANNEL_EFFECTS), -1);
    EXPECT_EQ(DecodedNames().back(), "Sound\\Sounds\\FE\\MOVE.OGG");

    SoundProcess();
    EXPECT_EQ(StreamState(0), SSS_PLAYING);
    PlatSndBuffer* psBuffer = StreamBuffer(0);
    EXPECT_EQ(Status(psBuffer), PLATSND_STATUS_PLAYING);
    EXPECT_EQ(SoundPlayStream(0, 0, 0, SOUND_CHANNEL_CROWD), -1);
    EXPECT_EQ(SoundIsStreamActive(0), 1);
    EXPECT_EQ(SoundIsChannelBusy(SOUND_CHANNEL_CROWD), 1);
    EXPECT_EQ(SoundIsChannelBusy(SOUND_CHANNEL_EFFECTS), 0);

    EXPECT_EQ(PlatSndNullEndBuffer(psBuffer), 1);
    ASSERT_TRUE(WaitForState(0, SSS_STOPPED));
    EXPECT_EQ(SoundPlayStream(0, 0, 0, SOUND_CHANNEL_CROWD), -1);
    // One refusal each for the request just made, the loaded, the playing and the stopped segment.
    EXPECT_EQ(m_log.Count(pszRefused), 4);

    SoundProcess();
    EXPECT_EQ(SoundIsStreamActive(0), 0);
    EXPECT_EQ(StreamCount(), 0);
    EXPECT_EQ(m_log.Count("SoundProcess(): Unloading sound buffer 0 (\\FE\\MOVE.OGG)."), 1);
    EXPECT_EQ(SoundPlayStream(0, 0, 0, SOUND_CHANNEL_CROWD), 0);
}

TEST_F(SoundStreams, AStreamPlaysToItsEndOnTheClock)
{
    StartStream(2, SOUND_CHANNEL_EFFECTS);
    PlatSndBuffer* psBuffer = StreamBuffer(2);
    EXPECT_EQ(Volume(psBuffer), 0);  // the effects group at full volume
    // Stops 10 ms short of the end, so the SoundProcess that follows must leave the stream
    // playing; the last 10 ms then end it exactly.
    PlatSndNullAdvance(SoundMs(2) - 10);
    SoundProcess();
    EXPECT_EQ(StreamState(2), SSS_PLAYING);
    PlatSndNullAdvance(10);
    ASSERT_TRUE(WaitForState(2, SSS_STOPPED));
    SoundProcess();
    EXPECT_EQ(StreamCount(), 0);
}

// A single wake of the event thread has to mark every ended stream. If it handled one buffer per
// wake, the second segment would stay SSS_PLAYING and never be swept.
TEST_F(SoundStreams, TwoBuffersEndingInTheSameInstantAreBothSwept)
{
    StartStream(6, SOUND_CHANNEL_CROWD);
    StartStream(7, SOUND_CHANNEL_CROWD);
    // Both end in the same pass of the mixer: one setting of the event for the two.
    PlatSndNullAdvance(SoundMs(6));
    ASSERT_TRUE(WaitFor([] { return StreamState(6) == SSS_STOPPED && StreamState(7) == SSS_STOPPED; }));
    SoundProcess();
    EXPECT_EQ(StreamCount(), 0);
}

TEST_F(SoundStreams, RequestsOutsideTheTableAreRefused)
{
    // 10 is the first id past the table, -1 lies below it and 224 far beyond it. None may put a
    // segment on the list.
    for (int iId : {kSoundTestCount, -1, 224}) {
        EXPECT_EQ(SoundPlayStream(iId, 0, 0, SOUND_CHANNEL_CROWD), -1);
        EXPECT_EQ(m_log.Count(("SoundPlayStream(): Invalid file id " + std::to_string(iId) + ". Not info exists.").c_str()), 1);
    }
    EXPECT_EQ(StreamCount(), 0);
}

TEST_F(SoundStreams, AFailedLoadStaysOnTheListUnderNoIdUntilTheShutUp)
{
    ASSERT_EQ(SoundPlayStream(kBrokenId, 0, 0, SOUND_CHANNEL_EFFECTS), kBrokenId);
    // The failed segment gives up its id for -1, so a lookup by its old id finds nothing and
    // StreamState answers 0.
    ASSERT_TRUE(WaitForState(-1, SSS_FAILED));
    EXPECT_EQ(StreamState(kBrokenId), 0);
    // SoundProcess sweeps stopped segments, not failed ones, so the count stays at 1.
    SoundProcess();
    EXPECT_EQ(StreamCount(), 1);
    // Its id is free again.
    EXPECT_EQ(SoundPlayStream(kBrokenId, 0, 0, SOUND_CHANNEL_EFFECTS), kBrokenId);
    // Waiting for id -1 to reach SSS_FAILED would succeed at once on the first failed segment. The
    // second failure is recognised by two segments on the list with neither holding the id.
    ASSERT_TRUE(WaitFor([] { return StreamCount() == 2 && StreamState(kBrokenId) == 0; }));
    SoundShutUp();
    EXPECT_EQ(StreamCount(), 0);
}

TEST_F(SoundStreams, TheLoadThreadAsksItsTwoSourcesInTheOrderItsLastPickLeft)
{
    // Commentary never comes through the load thread: with the comment source asked first
    // the effects source answers, and the order stays.
    StartStream(0, SOUND_CHANNEL_CROWD);
    StartStream(2, SOUND_CHANNEL_EFFECTS);
    // Each of the two loads asks the comment source first, finds nothing and goes on to the
    // effects source, so each message appears twice. The crowd stream takes the same path as the
    // effects one.
    EXPECT_EQ(m_log.Count("SoundLoadThread(): Attempting to load comment first."), 2);
    EXPECT_EQ(m_log.Count("SoundLoadThread(): No comment, loading SFX."), 2);
    EXPECT_EQ(m_log.Count("SoundLoadThread(): Loading SFX..."), 2);
    // A request with nothing to load turns the order round.
    PlatSndSemaphoreRelease(SoundGetSystem()->m_hLoadSemaphore, 1, nullptr);
    ASSERT_TRUE(WaitFor([this] {
        return m_log.Count("SoundThread(): Got into semaphore without anything to load, skipped semaphore. :(") == 1;
    }));
    StartStream(3, SOUND_CHANNEL_EFFECTS);
    EXPECT_EQ(m_log.Count("SoundLoadThread(): Attempting to load SFX first."), 1);
    // This text is also the beginning of the "Loading SFX..." line logged twice above, so whole
    // lines must be counted here.
    EXPECT_EQ(m_log.CountLines("SoundLoadThread(): Loading SFX."), 1);
}

TEST_F(SoundStreams, StoppingAStreamRemovesItAtOnceExceptOnTheCrowdChannel)
{
    StartStream(1, SOUND_CHANNEL_CROWD, 1);
    StartStream(2, SOUND_CHANNEL_EFFECTS);
    // On the effects channel the segment has left the list by the time the call returns, with no
    // SoundProcess in between.
    EXPECT_EQ(SoundStopStream(2), 2);
    EXPECT_EQ(SoundIsStreamActive(2), 0);
    EXPECT_EQ(m_log.Count("SoundStopStream(): Stopped 2."), 1);

    EXPECT_EQ(SoundStopStream(1), 1);
    // The crowd stream is only stopped; it stays active until the sweep below.
    EXPECT_EQ(SoundIsStreamActive(1), 1);
    ASSERT_TRUE(WaitForState(1, SSS_STOPPED));
    SoundProcess();
    EXPECT_EQ(StreamCount(), 0);

    // Id 9 has a row in the table but no stream on the list, so the stop answers -1.
    EXPECT_EQ(SoundStopStream(9), -1);
    EXPECT_EQ(m_log.Count("SoundStopSound(): Unable to find sound that I was requested to stop (9)!"), 1);
    EXPECT_EQ(SoundStopStream(-1), -1);
    EXPECT_EQ(m_log.Count("SoundStopStream(): Stopping stream -1."), 1);
}

TEST_F(SoundStreams, ACrowdStreamStoppedBeforeItStartsNeverPlays)
{
    CloseGate();
    ASSERT_EQ(SoundPlayStream(kGatedId, 0, 0, SOUND_CHANNEL_CROWD), kGatedId);
    // Makes sure the load thread is already inside the decode, so the stop meets a load in
    // progress and not a request still waiting.
    ASSERT_TRUE(WaitFor([] { return DecodesStarted(kGatedId) == 1; }));
    EXPECT_EQ(SoundStopStream(kGatedId), kGatedId);
    OpenGate();
    ASSERT_TRUE(WaitFor([] { return DecodesEnded(kGatedId) == 1; }));
    // The finished decode must not make the stopped segment playable: this pass sweeps it instead
    // of starting it.
    SoundProcess();
    EXPECT_EQ(StreamCount(), 0);
    EXPECT_EQ(m_log.Count("SoundPlaySegment(): Playing sound id 5."), 0);
}

TEST_F(SoundStreams, StopChannelGivesUpOnALoadThatNeverEndsAfterThreeWaits)
{
    StartStream(2, SOUND_CHANNEL_EFFECTS, 1);
    StartStream(6, SOUND_CHANNEL_CROWD, 1);
    // Closed only after the other two streams are playing, since the one load thread will be held
    // at the gate and could load nothing else.
    CloseGate();
    ASSERT_EQ(SoundPlayStream(kGatedId, 0, 0, SOUND_CHANNEL_CROWD), kGatedId);
    ASSERT_TRUE(WaitFor([] { return DecodesStarted(kGatedId) == 1; }));

    const uint64_t uBefore = PlatSndNullNow();
    SoundStopChannel(SOUND_CHANNEL_CROWD);
    // Three waits of 100 ms for segment 5. Segment 6 is already loaded and adds none.
    EXPECT_EQ(PlatSndNullNow() - uBefore, 300u);
    EXPECT_EQ(m_log.Count("SoundStopChannel(): Waiting for load to complete on 5 (\\SLOW\\GATED.OGG)."), 3);
    EXPECT_EQ(m_log.Count("SoundStopChannel(): Value of buffer is"), 3);
    EXPECT_EQ(m_log.Count("SoundStopChannel(): Sound never loaded... I am failing it."), 1);
    EXPECT_EQ(m_log.Count("SoundStopChannel(): Stopped 5 (\\SLOW\\GATED.OGG)."), 1);
    EXPECT_EQ(m_log.Count("SoundStopChannel(): Stopped 6 (\\England\\AMB1A.OGG)."), 1);
    EXPECT_EQ(StreamState(kGatedId), SSS_STOPPED);
    EXPECT_EQ(StreamState(6), SSS_STOPPED);
    EXPECT_EQ(StreamState(2), SSS_PLAYING);  // another channel

    // The load ends later: the segment stays stopped and the sweep takes it.
    OpenGate();
    ASSERT_TRUE(WaitFor([] { return DecodesEnded(kGatedId) == 1; }));
    EXPECT_EQ(StreamState(kGatedId), SSS_STOPPED);
    // The late decode neither revives the segment nor leaves it a buffer.
    EXPECT_EQ(StreamBuffer(kGatedId), nullptr);
    SoundProcess();
    EXPECT_EQ(StreamState(kGatedId), 0);
    EXPECT_EQ(StreamState(6), 0);
    // What is left is stream 2, on the effects channel, which the stop did not touch.
    EXPECT_EQ(StreamCount(), 1);
}

}  // namespace
