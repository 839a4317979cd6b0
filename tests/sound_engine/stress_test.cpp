// Streams started, stopped, paused and swept from the main thread while the load thread
// decodes, SDL's output thread (the dummy driver, in real time) ends buffers and the event
// thread marks them: the engine's locking under ThreadSanitizer (make test-tsan).
#include "tests/sound_engine/engine_fixture.h"

#include <chrono>
#include <random>
#include <thread>

using namespace soundtest;

namespace {

TEST(SoundStress, StreamsComeAndGoWhileBuffersEndOnTheOtherThreads)
{
    PlatSndSelectNullDevice(0);
    ASSERT_EQ(SoundInit("pack", 1, nullptr, "Sound\\Sounds"), 1);
    const int32_t iKind = PlatSndDeviceKind(SoundGetSystem()->m_pDirectSound);
    EXPECT_TRUE(iKind == PLATSND_DEVICE_SDL || iKind == PLATSND_DEVICE_SILENT);
    SoundSetGroupVolume(0, 4096);
    ASSERT_EQ(SoundDataLoadResident(8), 8);

    // The short sounds, so that many end during the run.
    const int aiIds[] = {0, 2, 3, 8, 9, kBrokenId};
    const int aiChannels[] = {SOUND_CHANNEL_CROWD, SOUND_CHANNEL_EFFECTS, SOUND_CHANNEL_MUSIC, SOUND_CHANNEL_COMMENTARY};
    std::mt19937 rng(114);
    int iStarted = 0;
    int iSwept = 0;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < tEnd) {
        const int iId = aiIds[rng() % 6];
        switch (rng() % 10) {
        case 0:
        case 1:
        case 2:
            if (SoundPlayStream(iId, 0, (int)(rng() % 4 == 0), aiChannels[rng() % 4]) == iId)
                ++iStarted;
            break;
        case 3:
            SoundStopStream(iId);
            break;
        case 4:
            SoundPause();
            SoundProcess();
            SoundResume();
            break;
        case 5:
            SoundSetGroupVolume((int)(rng() % 4), (int)(rng() % 4097));
            break;
        case 6:
            SoundPlayIgSFX(8);
            SoundIsChannelBusy(aiChannels[rng() % 4]);
            SoundIsStreamActive(iId);
            break;
        default: {
            const int iBefore = StreamCount();
            SoundProcess();
            iSwept += iBefore > StreamCount() ? 1 : 0;
            break;
        }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    EXPECT_GT(iStarted, 50);
    EXPECT_GT(iSwept, 10);
    SoundShutUp();
    EXPECT_EQ(StreamCount(), 0);
    SoundClose();
}

}  // namespace
