// Secondary buffers on the null device: mixing each format at its gain, rate conversion,
// one-shot and looping play, the stop notification, stop, rewind, the virtual clock, locks,
// and what the layer refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/audio/audio.h"
#include "tests/platform_audio/audio_test_helpers.h"

using namespace audiotest;

namespace {

// Drives the mixer on a device without real output, where sound moves on when a test asks for it,
// so cursors, status and notifications can be checked to the exact frame. The usual path is
// MakeBuffer, Play, then Render for samples or PlatSndNullAdvance for time alone, and last the
// helpers that read back position, status and event. Each test gets its own device and event from
// SetUp. The layer allows one device at a time, so TearDown has to release it before the next test
// can create another.
class NullAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The choice comes before PlatSndCreate, which settles the kind of device; the check of
        // the kind below ends the test if it did not take.
        PlatSndSelectNullDevice(1);
        char szReason[kPlatSndReasonBytes];
        ASSERT_EQ(PlatSndCreate(&m_psDevice, szReason), PLATSND_OK);
        EXPECT_STREQ(szReason, "");
        ASSERT_EQ(PlatSndDeviceKind(m_psDevice), PLATSND_DEVICE_NULL);
        m_hEvent = PlatSndEventCreate(0);
    }
    void TearDown() override
    {
        // The device goes before the event: a test may leave a buffer on it, even a playing one,
        // whose stop notification still names m_hEvent.
        PlatSndRelease(m_psDevice);
        PlatSndEventDestroy(m_hEvent);
        PlatSndSelectNullDevice(0);
    }
    // Mixes uFrames output frames.
    std::vector<int16_t> Render(uint32_t uFrames)
    {
        // Two samples per output frame, left then right. The odd fill value makes a sample the
        // mixer failed to write stand out, where zero would pass for silence.
        std::vector<int16_t> a(uFrames * 2, 12345);
        PlatSndNullRender(a.data(), uFrames);
        return a;
    }
    // Polls without waiting. A successful wait also resets the event, so a call that returns true
    // uses up the notification and a second call tells whether there was another.
    bool EventWasSet() { return PlatSndEventWait(m_hEvent, 0) == PLATSND_WAIT_OBJECT; }

    PlatSndDevice* m_psDevice = nullptr;
    PlatSndEvent* m_hEvent = nullptr;
};

TEST_F(NullAudio, EachFormatIsMixedToStereoAtItsGain)
{
    // Volumes are hundredths of a decibel, so the gain is 10^(volume/2000): -600 gives 0.501187
    // and -2000 gives 0.1. 8-bit samples are unsigned around 0x80 and are scaled by 256: 0xC0 is
    // (192 - 128) * 256 = 16384, 0x40 is -16384 and 0x80 is silence. At -9600 even 20000 shrinks
    // to about 0.3, which the tolerance of 1 lets round to zero.
    struct {
        uint16_t usChannels;
        uint16_t usBits;
        uint32_t uRate;
        std::vector<uint8_t> aucFrame;  // one frame's bytes
        int32_t iVolume;
        float fLeft;
        float fRight;
    } asCases[] = {
        {1, 16, 44100, Pcm16({8000}), 0, 8000.0f, 8000.0f},
        {2, 16, 44100, Pcm16({1000, -2000}), 0, 1000.0f, -2000.0f},
        {2, 16, 11025, Pcm16({-300, 700}), 0, -300.0f, 700.0f},
        {1, 8, 22050, {0xC0}, -600, 16384.0f * 0.501187f, 16384.0f * 0.501187f},
        {2, 8, 8000, {0x40, 0x80}, -2000, -16384.0f * 0.1f, 0.0f},
        {1, 16, 44100, Pcm16({20000}), -9600, 20000.0f * 1.5849e-5f, 20000.0f * 1.5849e-5f},
    };
    for (const auto& sCase : asCases) {
        std::vector<uint8_t> aucBytes;
        // Every frame is the same, so interpolation and the loop's wrap cannot change the value,
        // and the comparison sees only format, channel mapping and gain.
        for (int i = 0; i < 2000; ++i)
            aucBytes.insert(aucBytes.end(), sCase.aucFrame.begin(), sCase.aucFrame.end());
        PlatSndBuffer* psBuffer = MakeBuffer(m_psDevice, Format(sCase.usChannels, sCase.usBits, sCase.uRate), aucBytes, nullptr);
        ASSERT_NE(psBuffer, nullptr);
        ASSERT_EQ(PlatSndBufferSetVolume(psBuffer, sCase.iVolume), PLATSND_OK);
        ASSERT_EQ(PlatSndBufferPlay(psBuffer, 0, 0, PLATSND_PLAY_LOOPING), PLATSND_OK);
        const std::vector<int16_t> a = Render(300);
        for (int i = 0; i < 300; ++i) {
            ASSERT_NEAR(a[2 * i], sCase.fLeft, 1.0f) << sCase.usChannels << "ch " << sCase.usBits << "-bit frame " << i;
            ASSERT_NEAR(a[2 * i + 1], sCase.fRight, 1.0f) << sCase.usChannels << "ch " << sCase.usBits << "-bit frame " << i;
        }
        PlatSndBufferRelease(psBuffer);
    }
}

TEST_F(NullAudio, SlowerRatesAreInterpolatedBetweenTheirFrames)
{
    // At 22,050 Hz each output frame moves half a source frame. Output frame 1 falls midway
    // between 0 and 100 and gives 50, and frame 99 falls between 4900 and 5000 and gives 4950,
    // hence i * 50.
    std::vector<int> aiRamp;
    for (int i = 0; i < 100; ++i)
        aiRamp.push_back(i * 100);
    PlatSndBuffer* psBuffer = MakeBuffer(m_psDevice, Format(1, 16, 22050), Pcm16(aiRamp), nullptr);
    ASSERT_EQ(PlatSndBufferPlay(psBuffer, 0, 0, 0), PLATSND_OK);
    const std::vector<int16_t> a = Render(100);
    for (int i = 0; i < 100; ++i)
        EXPECT_NEAR(a[2 * i], i * 50, 1) << i;
    // Half of the source is played.
    EXPECT_EQ(PlayCursor(psBuffer), 50u * 2);
    PlatSndBufferRelease(psBuffer);
}

TEST_F(NullAudio, BuffersAddUpAndTheSumIsClipped)
{
    PlatSndBuffer* psA = MakeBuffer(m_psDevice, Format(1, 16, 44100), Constant16(500, {20000}), nullptr);
    PlatSndBuffer* psB = MakeBuffer(m_psDevice, Format(2, 16, 44100), Constant16(500, {20000, -30000}), nullptr);
    PlatSndBufferPlay(psA, 0, 0, 0);
    PlatSndBufferPlay(psB, 0, 0, 0);
    // Left is 20000 + 20000 = 40000, held at 32767 rather than wrapping to a negative sample.
    // Right is 20000 - 30000 = -10000; the mono buffer feeds both sides.
    const std::vector<int16_t> a = Render(10);
    EXPECT_EQ(a[0], 32767);
    EXPECT_EQ(a[1], -10000);
    PlatSndBufferRelease(psA);
    PlatSndBufferRelease(psB);
}

TEST_F(NullAudio, AOneShotEndsAtItsLengthRewoundAndNotifies)
{
    for (uint32_t uRate : {44100u, 22050u}) {
        // 1,000 source frames: 1,000 output frames at 44,100 Hz, 2,000 at 22,050 Hz.
        const uint32_t uOutput = 1000 * 44100 / uRate;
        PlatSndBuffer* psBuffer = MakeBuffer(m_psDevice, Format(1, 16, uRate), Constant16(1000, {100}), m_hEvent);
        ASSERT_EQ(PlatSndBufferPlay(psBuffer, 0, 0, 0), PLATSND_OK);
        // Stops one output frame short of the end. At 22,050 Hz that is 1,999 frames, or source
        // position 999.5, still inside the buffer, so it must be playing with no notification yet.
        std::vector<int16_t> a = Render(uOutput - 1);
        EXPECT_EQ(Status(psBuffer), PLATSND_STATUS_PLAYING);
        EXPECT_FALSE(EventWasSet());
        EXPECT_EQ(a[2 * (uOutput - 2)], 100);
        // This single frame reaches the end: the buffer stops, its cursor goes back to 0 and the
        // event is set, all within the same render.
        Render(1);
        EXPECT_EQ(Status(psBuffer), 0u) << uRate;
        EXPECT_EQ(PlayCursor(psBuffer), 0u);
        EXPECT_TRUE(EventWasSet());
        EXPECT_FALSE(EventWasSet());  // once
        // Nothing more is heard.
        a = Render(10);
        EXPECT_EQ(a[0], 0);
        PlatSndBufferRelease(psBuffer);
    }
}

TEST_F(NullAudio, ALoopWrapsAroundWithoutEnding)
{
    std::vector<int> aiRamp;
    for (int i = 0; i < 100; ++i)
        aiRamp.push_back(i);
    PlatSndBuffer* psBuffer = MakeBuffer(m_psDevice, Format(1, 16, 44100), Pcm16(aiRamp), m_hEvent);
    ASSERT_EQ(PlatSndBufferPlay(psBuffer, 0, 0, PLATSND_PLAY_LOOPING), PLATSND_OK);
    EXPECT_EQ(Status(psBuffer), PLATSND_STATUS_PLAYING | PLATSND_STATUS_LOOPING);
    // 250 frames are two full rounds of 100 and 50 more, so sample 249 is 49 and the cursor stands
    // at 50 frames of 2 bytes. Passing the end in a loop must not set the stop event.
    const std::vector<int16_t> a = Render(250);
    EXPECT_EQ(a[2 * 99], 99);
    EXPECT_EQ(a[2 * 100], 0);
    EXPECT_EQ(a[2 * 249], 49);
    EXPECT_EQ(PlayCursor(psBuffer), 50u * 2);
    EXPECT_FALSE(EventWasSet());
    // The virtual clock moves a loop on as well, for ever.
    PlatSndNullAdvance(60000);
    EXPECT_EQ(Status(psBuffer), PLATSND_STATUS_PLAYING | PLATSND_STATUS_LOOPING);
    EXPECT_FALSE(EventWasSet());
    PlatSndBufferRelease(psBuffer);
}

TEST_F(NullAudio, PlayingAPlayingBufferStartsItOverAndStopKeepsThePosition)
{
    PlatSndBuffer* psBuffer = MakeBuffer(m_psDevice, Format(2, 16, 44100), Constant16(1000, {1, 2}), m_hEvent);
    PlatSndBufferPlay(psBuffer, 0, 0, 0);
    Render(300);
    // Positions are in bytes, and a 16-bit stereo frame takes 4, so 300 frames read as 1200.
    EXPECT_EQ(PlayCursor(psBuffer), 300u * 4);
    // Playing again rewinds without a stop in between, so the event must stay unset even though
    // the first run was cut short.
    PlatSndBufferPlay(psBuffer, 0, 0, 0);
    EXPECT_EQ(PlayCursor(psBuffer), 0u);
    EXPECT_FALSE(EventWasSet());

    Render(200);
    // Unlike running to the end, an explicit stop keeps the cursor where it is, but it notifies
    // all the same. Only a buffer that was playing does so, which the second stop shows.
    EXPECT_EQ(PlatSndBufferStop(psBuffer), PLATSND_OK);
    EXPECT_TRUE(EventWasSet());
    EXPECT_EQ(PlayCursor(psBuffer), 200u * 4);
    EXPECT_EQ(PlatSndBufferStop(psBuffer), PLATSND_OK);
    EXPECT_FALSE(EventWasSet());  // it was not playing
    Render(100);
    EXPECT_EQ(PlayCursor(psBuffer), 200u * 4);

    // A paused sound goes on from where it was put.
    EXPECT_EQ(PlatSndBufferSetCurrentPosition(psBuffer, 701), PLATSND_OK);
    // 701 / 4 is 175 whole frames, or byte 700. A position inside a frame is rounded down, not
    // refused.
    EXPECT_EQ(PlayCursor(psBuffer), 700u);  // whole frames
    PlatSndBufferPlay(psBuffer, 0, 0, 0);
    Render(10);
    EXPECT_EQ(PlayCursor(psBuffer), 700u + 40u);
    PlatSndBufferRelease(psBuffer);
}

TEST_F(NullAudio, TheVirtualClockConsumesBuffersAndSleepsDoNotWait)
{
    // Earlier tests in the same process may have moved the virtual clock, so a new fixture has to
    // start again from zero.
    EXPECT_EQ(PlatSndNullNow(), 0u);
    // Half a second at 22,050 Hz.
    PlatSndBuffer* psBuffer = MakeBuffer(m_psDevice, Format(1, 16, 22050), Constant16(11025, {5}), m_hEvent);
    PlatSndBufferPlay(psBuffer, 0, 0, 0);
    PlatSndNullAdvance(499);
    EXPECT_EQ(Status(psBuffer), PLATSND_STATUS_PLAYING);
    // The division comes before the doubling, so the result is a whole number of frames: 499 *
    // 22050 / 1000 = 11002 frames, or byte 22004. The remaining 23 frames are used up by the last
    // millisecond.
    EXPECT_EQ(PlayCursor(psBuffer), 499u * 22050 / 1000 * 2);
    PlatSndNullAdvance(1);
    EXPECT_EQ(Status(psBuffer), 0u);
    EXPECT_TRUE(EventWasSet());
    EXPECT_EQ(PlatSndNullNow(), 500u);

    // Two clocks are compared: the real one must show less than 5 seconds, while the virtual one
    // moves from 500 to 60500.
    const auto tStart = std::chrono::steady_clock::now();
    PlatSndSleep(60000);
    EXPECT_LT(std::chrono::steady_clock::now() - tStart, std::chrono::seconds(5));
    EXPECT_EQ(PlatSndNullNow(), 60500u);

    // Ending a buffer on demand.
    PlatSndBufferPlay(psBuffer, 0, 0, PLATSND_PLAY_LOOPING);
    PlatSndNullAdvance(100);
    // Ends even a looping buffer as if it had reached its length: stopped, rewound and notified.
    // It returns 1 if the buffer was playing; the second call finds it stopped, returns 0 and sets
    // nothing.
    EXPECT_EQ(PlatSndNullEndBuffer(psBuffer), 1);
    EXPECT_EQ(Status(psBuffer), 0u);
    EXPECT_EQ(PlayCursor(psBuffer), 0u);
    EXPECT_TRUE(EventWasSet());
    EXPECT_EQ(PlatSndNullEndBuffer(psBuffer), 0);
    EXPECT_FALSE(EventWasSet());
    PlatSndBufferRelease(psBuffer);
}

TEST_F(NullAudio, ALockedBufferPlaysSilenceAndItsRangeWraps)
{
    PlatSndBuffer* psBuffer = MakeBuffer(m_psDevice, Format(1, 16, 44100), Constant16(8, {1000}), nullptr);
    void* pv1 = nullptr;
    void* pv2 = nullptr;
    uint32_t u1 = 0;
    uint32_t u2 = 0;
    // The buffer is 16 bytes long, so 16 bytes from offset 8 come in two parts: bytes 8 to 15 in
    // pv1, then bytes 0 to 7 in pv2. That is why pv1 lies 8 bytes after pv2.
    ASSERT_EQ(PlatSndBufferLock(psBuffer, 8, 16, &pv1, &u1, &pv2, &u2, 0), PLATSND_OK);
    EXPECT_EQ(u1, 8u);
    EXPECT_EQ(u2, 8u);
    EXPECT_EQ(static_cast<uint8_t*>(pv1) - static_cast<uint8_t*>(pv2), 8);
    // A second lock is refused while the first is held. It is given the same pv1 and u1, and the
    // unlock further down passes on whatever this call leaves in them.
    EXPECT_EQ(PlatSndBufferLock(psBuffer, 0, 0, &pv1, &u1, nullptr, nullptr, PLATSND_LOCK_ENTIREBUFFER),
              PLATSND_E_INVALIDCALL);
    PlatSndBufferPlay(psBuffer, 0, 0, PLATSND_PLAY_LOOPING);
    std::vector<int16_t> a = Render(4);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(PlayCursor(psBuffer), 8u);  // time passes all the same
    EXPECT_EQ(PlatSndBufferUnlock(psBuffer, pv1, u1, pv2, u2), PLATSND_OK);
    EXPECT_EQ(PlatSndBufferUnlock(psBuffer, pv1, u1, pv2, u2), PLATSND_E_INVALIDCALL);
    a = Render(4);
    EXPECT_EQ(a[0], 1000);
    PlatSndBufferRelease(psBuffer);
}

TEST_F(NullAudio, WhatTheLayerRefuses)
{
    S_PlatWaveFormat sGood = Format(1, 16, 22050);
    // Used only for requests that must fail. The pointer starts as a non-null dummy, so finding
    // nullptr afterwards proves that a refused create clears its output.
    auto Create = [this](uint32_t uSize, S_PlatWaveFormat sFormat, uint32_t uBytes) {
        S_PlatSndBufferDesc sDesc = {uSize, kBufferFlags, uBytes, 0, &sFormat};
        PlatSndBuffer* psBuffer = reinterpret_cast<PlatSndBuffer*>(1);
        const int32_t iResult = PlatSndCreateBuffer(m_psDevice, &sDesc, &psBuffer);
        EXPECT_EQ(psBuffer, nullptr);
        return iResult;
    };
    S_PlatWaveFormat sFloat = sGood;
    sFloat.usFormatTag = 3;
    S_PlatWaveFormat sThree = Format(3, 16, 22050);
    S_PlatWaveFormat s24 = Format(1, 24, 22050);
    S_PlatWaveFormat sAlign = sGood;
    sAlign.usBlockAlign = 4;
    S_PlatWaveFormat sRate = Format(1, 16, 50);
    EXPECT_EQ(Create(40, sGood, 100), PLATSND_E_INVALIDARG);
    EXPECT_EQ(Create(kPlatSndBufferDescSize, sFloat, 100), PLATSND_E_INVALIDARG);
    // 120 bytes are 20 whole frames of three 16-bit channels, and 40 of one 24-bit channel below,
    // so the size gives no reason for the refusal and the format must.
    EXPECT_EQ(Create(kPlatSndBufferDescSize, sThree, 120), PLATSND_E_INVALIDARG);
    EXPECT_EQ(Create(kPlatSndBufferDescSize, s24, 120), PLATSND_E_INVALIDARG);
    EXPECT_EQ(Create(kPlatSndBufferDescSize, sAlign, 100), PLATSND_E_INVALIDARG);
    EXPECT_EQ(Create(kPlatSndBufferDescSize, sRate, 100), PLATSND_E_INVALIDARG);
    // Two bytes are a single 16-bit mono frame, which is too little for a buffer.
    EXPECT_EQ(Create(kPlatSndBufferDescSize, sGood, 2), PLATSND_E_INVALIDARG);
    EXPECT_EQ(Create(kPlatSndBufferDescSize, sGood, kPlatSndMaxBufferBytes + 1), PLATSND_E_INVALIDARG);

    // Ten mono frames make 20 bytes, so position 21 below lies past the end.
    PlatSndBuffer* psBuffer = MakeBuffer(m_psDevice, sGood, Constant16(10, {1}), nullptr);
    // The volume can only lower the sound: 0 is full, -10000 is the lowest value taken, and one
    // step beyond either end is refused.
    EXPECT_EQ(PlatSndBufferSetVolume(psBuffer, 1), PLATSND_E_INVALIDARG);
    EXPECT_EQ(PlatSndBufferSetVolume(psBuffer, -10001), PLATSND_E_INVALIDARG);
    EXPECT_EQ(PlatSndBufferSetVolume(psBuffer, -10000), PLATSND_OK);
    int32_t iVolume = 0;
    EXPECT_EQ(PlatSndBufferGetVolume(psBuffer, &iVolume), PLATSND_OK);
    EXPECT_EQ(iVolume, -10000);
    EXPECT_EQ(PlatSndBufferSetCurrentPosition(psBuffer, 21), PLATSND_E_INVALIDARG);
    S_PlatSndNotifyPosition sAt100 = {100, m_hEvent};
    EXPECT_EQ(PlatSndBufferSetNotificationPositions(psBuffer, 1, &sAt100), PLATSND_E_INVALIDARG);
    S_PlatSndNotifyPosition sStop = {PLATSND_OFFSET_STOP, m_hEvent};
    PlatSndBufferPlay(psBuffer, 0, 0, PLATSND_PLAY_LOOPING);
    // The same request fails while the buffer plays and succeeds once it is stopped, so
    // notifications have to be set before Play. A count of zero with no array is accepted too.
    EXPECT_EQ(PlatSndBufferSetNotificationPositions(psBuffer, 1, &sStop), PLATSND_E_INVALIDCALL);
    PlatSndBufferStop(psBuffer);
    EXPECT_EQ(PlatSndBufferSetNotificationPositions(psBuffer, 1, &sStop), PLATSND_OK);
    EXPECT_EQ(PlatSndBufferSetNotificationPositions(psBuffer, 0, nullptr), PLATSND_OK);
    PlatSndBufferRelease(psBuffer);

    // No notification without the flag that asks for it.
    S_PlatSndBufferDesc sPlain = {kPlatSndBufferDescSize, PLATSND_BUFFER_CTRLVOLUME, 100, 0, &sGood};
    ASSERT_EQ(PlatSndCreateBuffer(m_psDevice, &sPlain, &psBuffer), PLATSND_OK);
    EXPECT_EQ(PlatSndBufferSetNotificationPositions(psBuffer, 1, &sStop), PLATSND_E_INVALIDCALL);
    PlatSndBufferRelease(psBuffer);

    S_PlatSndCaps sCaps = {};
    // The caller states the structure's size, and a wrong one is refused before the right one is
    // tried.
    sCaps.uSize = 92;
    EXPECT_EQ(PlatSndGetCaps(m_psDevice, &sCaps), PLATSND_E_INVALIDARG);
    sCaps.uSize = sizeof(sCaps);
    EXPECT_EQ(PlatSndGetCaps(m_psDevice, &sCaps), PLATSND_OK);
    EXPECT_EQ(sCaps.uFlags & PLATSND_CAPS_SECONDARY16BIT, PLATSND_CAPS_SECONDARY16BIT);
    EXPECT_EQ(PlatSndSetCooperativeLevel(m_psDevice, nullptr, PLATSND_COOP_EXCLUSIVE), PLATSND_OK);

    // One device at a time.
    PlatSndDevice* psSecond = nullptr;
    EXPECT_EQ(PlatSndCreate(&psSecond, nullptr), PLATSND_E_FAIL);
    EXPECT_EQ(psSecond, nullptr);
}

TEST_F(NullAudio, BuffersReleasedWhilePlayingOrLeftOnTheDeviceAreGone)
{
    PlatSndBuffer* psPlaying = MakeBuffer(m_psDevice, Format(1, 16, 44100), Constant16(1000, {7}), m_hEvent);
    PlatSndBuffer* psOther = MakeBuffer(m_psDevice, Format(1, 16, 44100), Constant16(1000, {9}), m_hEvent);
    PlatSndBufferPlay(psPlaying, 0, 0, 0);
    PlatSndBufferPlay(psOther, 0, 0, 0);
    PlatSndBufferRelease(psPlaying);
    EXPECT_FALSE(EventWasSet());  // a release is not a stop
    // Only the 9 may be heard; if the released buffer were still mixed, the sample would be 16.
    const std::vector<int16_t> a = Render(10);
    EXPECT_EQ(a[0], 9);
    // psOther is left for the device's release (TearDown); the leak check sees to it.
}

}  // namespace
