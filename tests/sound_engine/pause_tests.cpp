// The counted pause: refused plays, the saved cursors and the ambient loop, the resume that
// ends it, and SoundShutUp while paused.
#include "tests/sound_engine/engine_fixture.h"

using namespace soundtest;

namespace {

// Checks the pause count and what it does to streams, resident effects and the ambient loop. The
// null device's clock moves only when a test advances it or the engine waits, so cursors and waits
// can be compared exactly. Changes made by SoundPause, SoundResume and SoundProcess are read at
// once, while the end of a buffer is marked by the event thread and may have to be polled for.
class SoundPauseTest : public SoundEngineTest {};

TEST_F(SoundPauseTest, WhilePausedEveryPlayIsRefusedButTheInGameEffect)
{
    ASSERT_EQ(SoundDataLoadResident(0), 0);
    StartStream(2, SOUND_CHANNEL_EFFECTS);
    SoundPause();
    EXPECT_EQ(SoundIsPaused(), 1);
    EXPECT_EQ(StreamState(2), SSS_PAUSED);
    // A status of 0 means the buffer itself has stopped; the segment stays on the list as
    // SSS_PAUSED so that the resume can find it.
    EXPECT_EQ(Status(StreamBuffer(2)), 0u);

    EXPECT_EQ(SoundPlayStream(3, 0, 0, SOUND_CHANNEL_EFFECTS), -1);
    EXPECT_EQ(m_log.Count("SoundPlayStream(): Sound is paused, so we can't play."), 1);
    EXPECT_EQ(SoundPlaySFX(0, 0, 0), -1);
    EXPECT_EQ(m_log.Count("SoundPlaySFX(): Sound is paused, so we can't play."), 1);
    EXPECT_EQ(SoundPlayIgSFX(0), 0);
    // Only one resident segment is loaded, so the list's head is the one the in-game effect
    // played.
    PlatSndBuffer* psResident = SoundGetSystem()->m_pResidentList->pBuffer;
    EXPECT_EQ(Status(psResident), PLATSND_STATUS_PLAYING);
    // Nothing moves on while paused.
    SoundProcess();
    EXPECT_EQ(StreamState(2), SSS_PAUSED);
    SoundResume();
    EXPECT_EQ(SoundIsPaused(), 0);
}

TEST_F(SoundPauseTest, PauseTwiceResumeOnceIsStillPausedAndTheSecondResumeGoesOnFromTheCursors)
{
    StartStream(6, SOUND_CHANNEL_CROWD);
    ASSERT_EQ(SoundDataLoadResident(1), 1);
    ASSERT_EQ(SoundPlaySFX(1, 0, 1), 1);
    S_SoundSegment* psAmbient = SoundGetSystem()->m_pAmbientLoop;
    ASSERT_NE(psAmbient, nullptr);
    PlatSndNullAdvance(100);

    SoundPause();
    // A cursor is a byte offset: 100 ms at 176,400 bytes per second gives 100 * 176400 / 1000 =
    // 17640, the number in the log lines.
    const uint32_t uStream = 100 * SoundBytesPerSecond(6) / 1000;
    const uint32_t uAmbient = 100 * SoundBytesPerSecond(1) / 1000;
    EXPECT_EQ(m_log.Count("SoundPause(): Pausing 6 (\\England\\AMB1A.OGG) at 17640."), 1);
    EXPECT_EQ(uStream, 17640u);
    EXPECT_EQ(psAmbient->uPausePosition, uAmbient);
    EXPECT_EQ(Status(psAmbient->pBuffer), 0u);
    SoundPause();
    EXPECT_EQ(m_log.Count("SoundPause(): Already paused, counting request."), 1);
    // A second passes on the clock while the buffers are stopped. The cursors checked after the
    // last resume must not have moved with it.
    PlatSndNullAdvance(1000);

    // The count goes from 2 to 1, so nothing restarts yet.
    SoundResume();
    EXPECT_EQ(m_log.Count("SoundResume(): Still paused, ignorning resume request."), 1);
    EXPECT_EQ(SoundIsPaused(), 1);
    EXPECT_EQ(StreamState(6), SSS_PAUSED);

    SoundResume();
    EXPECT_EQ(SoundIsPaused(), 0);
    EXPECT_EQ(StreamState(6), SSS_PLAYING);
    EXPECT_EQ(PlayCursor(StreamBuffer(6)), uStream);
    EXPECT_EQ(Status(StreamBuffer(6)), PLATSND_STATUS_PLAYING);
    EXPECT_EQ(PlayCursor(psAmbient->pBuffer), uAmbient);
    // The ambient loop must come back with its looping flag, or it would fall silent after one
    // pass.
    EXPECT_EQ(Status(psAmbient->pBuffer), PLATSND_STATUS_PLAYING | PLATSND_STATUS_LOOPING);
    EXPECT_EQ(m_log.Count("SoundPause(): Resuming 6 (\\England\\AMB1A.OGG) at 17640."), 1);

    // The rest of the stream plays out and it is swept.
    PlatSndNullAdvance(SoundMs(6) - 100);
    // Only the full length less the 100 ms already played was left, which shows that the paused
    // second did not count as playing time. The event thread sets the state, hence the wait.
    ASSERT_TRUE(WaitForState(6, SSS_STOPPED));
    SoundProcess();
    EXPECT_EQ(StreamCount(), 0);
    // A resume with nothing paused does nothing.
    SoundResume();
    EXPECT_EQ(SoundIsPaused(), 0);
}

// The buffer ends just before the pause, so the event thread and the pause race to notice it.
// Either way the segment must be SSS_STOPPED when SoundPause returns, and SoundResume must leave
// it so.
TEST_F(SoundPauseTest, AStreamThatHadJustEndedIsNotStartedAgainByTheResume)
{
    StartStream(0, SOUND_CHANNEL_CROWD);
    PlatSndNullEndBuffer(StreamBuffer(0));
    // Whether the event thread marked it first or the pause finds it ended, it is over.
    SoundPause();
    EXPECT_EQ(StreamState(0), SSS_STOPPED);
    SoundResume();
    EXPECT_EQ(StreamState(0), SSS_STOPPED);
    EXPECT_EQ(Status(StreamBuffer(0)), 0u);
}

TEST_F(SoundPauseTest, ShutUpWhilePausedEmptiesTheStreamListOneSegmentAPass)
{
    ASSERT_EQ(SoundDataLoadResident(0), 0);
    StartStream(2, SOUND_CHANNEL_EFFECTS);
    StartStream(6, SOUND_CHANNEL_CROWD, 1);
    StartStream(7, SOUND_CHANNEL_MUSIC);
    SoundPause();
    m_log.Clear();
    // Taken after the starts and the pause, so the difference holds only the waits of SoundShutUp:
    // 4 channels at 500 ms each make 2000.
    const uint64_t uBefore = PlatSndNullNow();
    SoundShutUp();
    EXPECT_EQ(StreamCount(), 0);
    // Four channels stopped with a wait after each; the paused sweep does nothing, so every
    // segment leaves through a removal of the list's head.
    EXPECT_EQ(PlatSndNullNow() - uBefore, 2000u);
    // One removal for each of the three streams started above.
    EXPECT_EQ(m_log.Count("SoundSegListRemove(): Deleting item"), 3);
    EXPECT_EQ(m_log.Count("SoundProcess(): Unloading sound buffer"), 0);
    EXPECT_EQ(m_log.Count("SoundShutUp(): All playing sounds released."), 1);
    // Resident segments survive.
    EXPECT_EQ(SoundGetSystem()->m_iResidentCount, 1);
    EXPECT_EQ(SoundPlayIgSFX(0), 0);
    SoundResume();
}

TEST_F(SoundPauseTest, ShutUpStopsTheChannelsAndTheAmbientLoopAndSweeps)
{
    ASSERT_EQ(SoundDataLoadResident(1), 1);
    ASSERT_EQ(SoundPlaySFX(1, 0, 1), 1);
    StartStream(2, SOUND_CHANNEL_EFFECTS);
    StartStream(6, SOUND_CHANNEL_CROWD, 1);
    // The buffer is kept because SoundShutUp clears m_pAmbientLoop. The resident segment survives,
    // so its status can still be read afterwards.
    PlatSndBuffer* psAmbient = SoundGetSystem()->m_pAmbientLoop->pBuffer;
    const uint64_t uBefore = PlatSndNullNow();
    SoundShutUp();
    // 500 ms more than the 2000 of the paused test, which had no ambient loop to stop.
    EXPECT_EQ(PlatSndNullNow() - uBefore, 2500u);
    EXPECT_EQ(StreamCount(), 0);
    // The engine is not paused here, so the sweep in SoundProcess takes both streams.
    EXPECT_EQ(m_log.Count("SoundProcess(): Unloading sound buffer"), 2);
    EXPECT_EQ(SoundGetSystem()->m_pAmbientLoop, nullptr);
    EXPECT_EQ(Status(psAmbient), 0u);
}

}  // namespace
