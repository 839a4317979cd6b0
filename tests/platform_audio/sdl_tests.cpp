// The SDL backend: the dummy driver opens and plays in real time, the disk driver records
// what the mixer made of two buffers at their gains, and with no driver the silent device
// stands in on the real clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "tests/platform_audio/audio_test_helpers.h"

using namespace audiotest;

namespace {

// How long a test waits for a notification that must come; far beyond the sounds here.
constexpr uint32_t kWaitMs = 10000;

// The audio driver SDL is asked for during one test.
class AudioDriver {
public:
    explicit AudioDriver(const char* pszDriver)
    {
        const char* pszOld = getenv("SDL_AUDIODRIVER");
        m_bHad = pszOld != nullptr;
        if (m_bHad)
            m_sOld = pszOld;
        setenv("SDL_AUDIODRIVER", pszDriver, 1);
        PlatSndSelectNullDevice(0);
    }
    ~AudioDriver()
    {
        if (m_bHad)
            setenv("SDL_AUDIODRIVER", m_sOld.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    bool m_bHad = false;
    std::string m_sOld;
};

TEST(AudioSdl, TheDummyDriverOpensAndPlaysInRealTime)
{
    AudioDriver driver("dummy");
    PlatSndDevice* psDevice = nullptr;
    char szReason[kPlatSndReasonBytes];
    ASSERT_EQ(PlatSndCreate(&psDevice, szReason), PLATSND_OK);
    EXPECT_EQ(PlatSndDeviceKind(psDevice), PLATSND_DEVICE_SDL) << szReason;
    EXPECT_STREQ(szReason, "");
    PlatSndEvent* hEvent = PlatSndEventCreate(0);
    // 50 ms at 22,050 Hz.
    PlatSndBuffer* psBuffer = MakeBuffer(psDevice, Format(1, 16, 22050), Constant16(1102, {1000}), hEvent);
    ASSERT_EQ(PlatSndBufferPlay(psBuffer, 0, 0, 0), PLATSND_OK);
    EXPECT_EQ(PlatSndEventWait(hEvent, kWaitMs), PLATSND_WAIT_OBJECT);
    EXPECT_EQ(Status(psBuffer), 0u);
    PlatSndBufferRelease(psBuffer);
    PlatSndRelease(psDevice);
    PlatSndEventDestroy(hEvent);
}

TEST(AudioSdl, TheDiskDriverRecordsTwoBuffersAtTheirGains)
{
    const std::filesystem::path output = std::filesystem::current_path() / "disk-driver-output.raw";
    std::filesystem::remove(output);
    AudioDriver driver("disk");
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    PlatSndDevice* psDevice = nullptr;
    char szReason[kPlatSndReasonBytes];
    ASSERT_EQ(PlatSndCreate(&psDevice, szReason), PLATSND_OK);
    ASSERT_EQ(PlatSndDeviceKind(psDevice), PLATSND_DEVICE_SDL) << szReason;
    // A mono 22,050 Hz loop at -6 dB and a stereo 44,100 Hz loop at full volume.
    PlatSndBuffer* psMono = MakeBuffer(psDevice, Format(1, 16, 22050), Constant16(2205, {10000}), nullptr);
    PlatSndBuffer* psStereo = MakeBuffer(psDevice, Format(2, 16, 44100), Constant16(4410, {-4000, 2000}), nullptr);
    PlatSndBufferSetVolume(psMono, -600);
    PlatSndBufferPlay(psMono, 0, 0, PLATSND_PLAY_LOOPING);
    PlatSndBufferPlay(psStereo, 0, 0, PLATSND_PLAY_LOOPING);
    // The driver writes in real time, silence until the buffers played: what it writes from
    // two of its buffers after now on is the steady mix. Wait until enough of that is on disk.
    constexpr size_t kFrameBytes = 4;
    constexpr size_t kSlackFrames = 4096;
    constexpr size_t kCheckedFrames = 8192;
    std::error_code ec;
    const size_t uStartFrame = std::filesystem::file_size(output, ec) / kFrameBytes + kSlackFrames;
    for (int i = 0; i < 1000; ++i) {
        const size_t uBytes = std::filesystem::file_size(output, ec);
        if (!ec && uBytes / kFrameBytes >= uStartFrame + kCheckedFrames + kSlackFrames)
            break;
        PlatSndSleep(10);
    }
    PlatSndRelease(psDevice);
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(output, std::ios::binary);
    std::vector<char> acBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t uFrames = acBytes.size() / kFrameBytes;
    ASSERT_GE(uFrames, uStartFrame + kCheckedFrames);
    const int16_t* pSamples = reinterpret_cast<const int16_t*>(acBytes.data());
    // 10,000 x 10^(-600/2000) + (-4,000) on the left, + 2,000 on the right.
    const float fMono = 10000.0f * 0.5011872f;
    for (size_t i = uStartFrame; i < uStartFrame + kCheckedFrames; ++i) {
        ASSERT_NEAR(pSamples[2 * i], fMono - 4000.0f, 1.0f) << "frame " << i << " of " << uFrames;
        ASSERT_NEAR(pSamples[2 * i + 1], fMono + 2000.0f, 1.0f) << "frame " << i << " of " << uFrames;
    }
}

TEST(AudioSdl, WithNoDriverTheSilentDeviceConsumesBuffersOnTheRealClock)
{
    AudioDriver driver("no-such-driver");
    PlatSndDevice* psDevice = nullptr;
    char szReason[kPlatSndReasonBytes];
    ASSERT_EQ(PlatSndCreate(&psDevice, szReason), PLATSND_OK);
    EXPECT_EQ(PlatSndDeviceKind(psDevice), PLATSND_DEVICE_SILENT);
    EXPECT_STRNE(szReason, "");
    PlatSndEvent* hEvent = PlatSndEventCreate(0);
    PlatSndBuffer* psBuffer = MakeBuffer(psDevice, Format(2, 16, 44100), Constant16(2205, {1, 1}), hEvent);
    ASSERT_EQ(PlatSndBufferPlay(psBuffer, 0, 0, 0), PLATSND_OK);
    EXPECT_EQ(PlatSndEventWait(hEvent, kWaitMs), PLATSND_WAIT_OBJECT);
    EXPECT_EQ(Status(psBuffer), 0u);
    PlatSndRelease(psDevice);  // the buffer goes with the device
    PlatSndEventDestroy(hEvent);
}

}  // namespace
