// Starting and ending the engine: nothing before the first start, the start and its record,
// the re-initialisation between front end and match, the sound root, and no output device.
#include "tests/sound_engine/engine_fixture.h"

#include <cstdlib>
#include <string>

using namespace soundtest;

namespace {

// Starts and ends the engine by hand instead of through the shared fixture, so that each test
// decides when SoundInit runs and with which arguments. The null device is selected before any
// start, and the engine is closed before that choice is undone. The second argument of SoundInit
// separates a first start (1) from a re-initialisation (0), which needs a running engine. The
// record read through SoundGetSystem outlives a close, so tests check it on both sides of one.
class SoundInitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDecodes();
        PlatSndSelectNullDevice(1);
    }
    void TearDown() override
    {
        // Runs even when a failed ASSERT left a test early, so no engine stays up for the next
        // test. Closing an engine that is not running is harmless, as the first test shows.
        SoundClose();
        PlatSndSelectNullDevice(0);
    }
    LogLines m_log;
};

// Without an engine, plays and loads answer -1, the queries answer 0, and the calls without a
// result must simply return.
TEST_F(SoundInitTest, BeforeTheFirstStartNothingHappens)
{
    EXPECT_EQ(SoundIsInitialised(), 0);
    EXPECT_EQ(SoundPlayStream(0, 0, 0, SOUND_CHANNEL_CROWD), -1);
    EXPECT_EQ(SoundDataLoadResident(0), -1);
    SoundPause();
    EXPECT_EQ(SoundIsPaused(), 0);
    SoundResume();
    SoundShutUp();
    SoundProcess();
    EXPECT_EQ(SoundIsChannelBusy(SOUND_CHANNEL_CROWD), 0);
    EXPECT_EQ(SoundIsChannelBusy(SOUND_CHANNEL_COMMENTARY), 0);
    EXPECT_EQ(PlatSndNullNow(), 0u);  // no device, no waits
    SoundClose();
    // A second argument of 0 asks for a re-initialisation, which is refused with 0 while there is
    // no engine to re-initialise.
    EXPECT_EQ(SoundInit("pack", 0, nullptr, "root"), 0);
}

TEST_F(SoundInitTest, TheFirstStartMakesTheEngineAndCloseUndoesIt)
{
    // The second run shows that a close leaves nothing behind that would hinder another start. The
    // log is cleared for each run, so the counts below are for one start and one close.
    for (int iRun = 0; iRun < 2; ++iRun) {
        m_log.Clear();
        ASSERT_EQ(SoundInit("\\SOUND\\SND_CRKT.PAK;1", 1, nullptr, "Sound\\Sounds"), 1);
        EXPECT_EQ(SoundIsInitialised(), 1);
        const S_SoundSystem* psSystem = SoundGetSystem();
        EXPECT_STREQ(psSystem->m_pszPackName, "\\SOUND\\SND_CRKT.PAK;1");
        EXPECT_STREQ(psSystem->m_szSoundRoot, "Sound\\Sounds");
        EXPECT_EQ(psSystem->m_sCurrentChain.asSegment[0].iId, -1);
        EXPECT_EQ(psSystem->m_sCurrentChain.eChainState, SOUND_CHAIN_READY);
        EXPECT_NE(psSystem->m_hLoadSemaphore, nullptr);
        EXPECT_NE(psSystem->m_uLoadThreadId, psSystem->m_uEventThreadId);
        EXPECT_EQ(PlatSndDeviceKind(psSystem->m_pDirectSound), PLATSND_DEVICE_NULL);
        EXPECT_EQ(m_log.Count("SoundInit(): Initializing..."), 1);
        EXPECT_EQ(m_log.Count("SoundInit(): Initializing COM interface."), 1);
        // One first start logs this text twice; the re-initialisation test relies on the same
        // count.
        EXPECT_EQ(m_log.Count("SoundInit(): Loading thread created as"), 2);
        EXPECT_EQ(m_log.Count("SoundInit(): Initializing data load manager to 0 items..."), 1);
        EXPECT_EQ(m_log.Count("No sound output"), 0);

        SoundClose();
        EXPECT_EQ(SoundIsInitialised(), 0);
        EXPECT_EQ(SoundGetSystem()->m_pDirectSound, nullptr);
        // The counts are read straight after SoundClose with no polling, so the close may return
        // only once both threads have logged their end.
        EXPECT_EQ(m_log.Count("SoundKillLoadThread(): Stopping the loader."), 1);
        EXPECT_EQ(m_log.Count("SoundLoadThread(): Gracefull shutdown of the loading thread."), 1);
        EXPECT_EQ(m_log.Count("SoundEventThread(): Shutting down event thread."), 1);
    }
}

// No pause is left between the start and the request, so a request made before the load thread
// first waits must not be lost. SoundProcess is not called, so the segment stays at SSS_LOADED.
TEST_F(SoundInitTest, ARequestMadeAtOnceAfterTheStartIsLoaded)
{
    ASSERT_EQ(SoundInit("pack", 1, nullptr, "Sound\\Sounds"), 1);
    ASSERT_EQ(SoundPlayStream(0, 0, 0, SOUND_CHANNEL_EFFECTS), 0);
    EXPECT_TRUE(WaitForState(0, SSS_LOADED));
}

TEST_F(SoundInitTest, TheReinitialisationEndsThePauseAndTheQueueButKeepsTheLists)
{
    ASSERT_EQ(SoundInit("pack", 1, nullptr, "Sound\\Sounds"), 1);
    ASSERT_EQ(SoundDataLoadResident(0), 0);
    ASSERT_EQ(SoundPlayStream(6, 0, 1, SOUND_CHANNEL_CROWD), 6);
    ASSERT_TRUE(WaitForState(6, SSS_LOADED));
    SoundProcess();
    // The queue is filled by hand, under the engine's lock, to give the re-initialisation
    // something to drop.
    S_SoundChain* psQueued = SoundChainCreate(1, 1);
    PlatSndMutexLock(SoundGetSystem()->m_csLock);
    SoundGetSystem()->m_aChainQueue[0] = psQueued;
    SoundGetSystem()->m_ucChainQueueCount = 1;
    PlatSndMutexUnlock(SoundGetSystem()->m_csLock);
    // Three pauses would need three resumes. One re-initialisation must clear the whole count, not
    // take one off it.
    SoundPause();
    SoundPause();
    SoundPause();

    // The new pack name and root differ on purpose: both are ignored, and the record keeps the
    // values of the first start.
    ASSERT_EQ(SoundInit("other", 0, nullptr, "elsewhere"), 1);
    EXPECT_EQ(m_log.Count("SoundInit(): Reinitializing..."), 1);
    EXPECT_EQ(m_log.Count("SoundInit(): Reinitializing Sound Engine..."), 1);
    EXPECT_EQ(SoundIsPaused(), 0);
    EXPECT_EQ(StreamState(6), SSS_PLAYING);
    EXPECT_EQ(SoundGetSystem()->m_iResidentCount, 1);
    EXPECT_EQ(SoundGetSystem()->m_ucChainQueueCount, 0);
    EXPECT_EQ(SoundGetSystem()->m_aChainQueue[0], nullptr);
    EXPECT_STREQ(SoundGetSystem()->m_pszPackName, "pack");
    EXPECT_STREQ(SoundGetSystem()->m_szSoundRoot, "Sound\\Sounds");

    // A second first-time start on a running engine re-initialises it too.
    ASSERT_EQ(SoundInit("pack", 1, nullptr, "Sound\\Sounds"), 1);
    EXPECT_EQ(m_log.Count("SoundInit(): Reinitializing Sound Engine..."), 2);
    // Still the two lines of the first start: neither re-initialisation created threads.
    EXPECT_EQ(m_log.Count("SoundInit(): Loading thread created as"), 2);
}

TEST_F(SoundInitTest, TheSoundRootIsJoinedToTheTablePathWithOneBackslash)
{
    for (const char* pszRoot : {"Sound\\Sounds", "Sound\\Sounds\\"}) {
        ASSERT_EQ(SoundInit("pack", 1, nullptr, pszRoot), 1);
        // A resident load decodes before it returns, so the decoder's last name can be read
        // without waiting.
        ASSERT_EQ(SoundDataLoadResident(8), 8);
        EXPECT_EQ(DecodedNames().back(), "Sound\\Sounds\\FE\\ALERT.OGG") << pszRoot;
        // The close is needed inside the loop, because a start on a running engine would keep the
        // first root and the second one would go untested.
        SoundClose();
    }
}

TEST_F(SoundInitTest, WithNoOutputDeviceTheGameRunsSilentAfterOneLogLine)
{
    PlatSndSelectNullDevice(0);
    const char* pszOld = getenv("SDL_AUDIODRIVER");
    // Copied into a string, since setenv may invalidate the pointer that getenv returned.
    const std::string sOld = pszOld != nullptr ? pszOld : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The result is kept and asserted only after the variable is restored. A failing ASSERT leaves
    // the test at once and would pass the bad driver name on to later tests.
    const int iStarted = SoundInit("pack", 1, nullptr, "Sound\\Sounds");
    if (pszOld != nullptr)
        setenv("SDL_AUDIODRIVER", sOld.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(iStarted, 1);
    EXPECT_EQ(PlatSndDeviceKind(SoundGetSystem()->m_pDirectSound), PLATSND_DEVICE_SILENT);
    EXPECT_EQ(m_log.Count("SoundInit(): No sound output ("), 1);
    // The engine works on the real clock: a 50 ms effect plays, ends and is swept.
    ASSERT_EQ(SoundPlayStream(8, 0, 0, SOUND_CHANNEL_EFFECTS), 8);
    ASSERT_TRUE(WaitForState(8, SSS_LOADED));
    SoundProcess();
    ASSERT_TRUE(WaitForState(8, SSS_STOPPED));
    SoundProcess();
    EXPECT_EQ(StreamCount(), 0);
}

}  // namespace
