// The sound engine's test table and decoder, and the fixture's helpers. The decoder makes
// each sound's buffer as the pack's decoder does (the whole sound, PCM, the stop notification
// on the engine's event), filled with a constant sample.
#include "tests/sound_engine/engine_fixture.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>


namespace soundtest {
namespace {

// Stands in for the sound pack with ten short generated sounds, so that the engine can be tested
// on the null device. The engine asks SoundGetFileInf for a row and CreateSoundSegmentFromFile for
// a buffer; both take their data from g_asSounds by sound id. Each accepted decode is counted at
// its start and end under g_decodeLock, and one sound can be held at a gate between the two. The
// stream helpers read the engine's list under its own lock, m_csLock. SetUp selects the null
// device before SoundInit, and TearDown opens the gate before SoundClose.
struct S_TestSound {
    const char* pszPath;
    uint32_t uMs;
    uint32_t uRate;
    uint16_t usChannels;
};

// A row's index is the sound's id, and kBrokenId and kGatedId also pick sounds by it, so
// reordering rows changes which sound fails or waits.
const S_TestSound g_asSounds[kSoundTestCount] = {
    {"\\FE\\MOVE.OGG", 100, 22050, 1},
    {"\\England\\LOOP1.OGG", 1000, 44100, 2},
    {"\\INGAME\\action\\HIT1.OGG", 200, 22050, 1},
    {"\\INGAME\\action\\HIT6.OGG", 200, 22050, 1},
    {"\\BAD\\BROKEN.OGG", 100, 22050, 1},
    {"\\SLOW\\GATED.OGG", 100, 22050, 1},
    {"\\England\\AMB1A.OGG", 300, 44100, 2},
    {"\\England\\AMB1B.OGG", 300, 44100, 2},
    {"\\FE\\ALERT.OGG", 50, 22050, 1},
    {"\\FE\\ERROR.OGG", 50, 22050, 1},
};

// Rows are filled when asked for. Static storage keeps the returned pointers valid after the call.
S_SoundFileInf g_asTable[kSoundTestCount];

// Guards the gate flag, both counters and the names, since a decode and the test reading them may
// be on different threads.
std::mutex g_decodeLock;
std::condition_variable g_gateWake;
bool g_bGateClosed;
int g_aiStarted[kSoundTestCount];
int g_aiEnded[kSoundTestCount];
std::vector<std::string> g_asNames;

}  // namespace

uint32_t SoundMs(int iId)
{
    return g_asSounds[iId].uMs;
}

// Samples are 16-bit, hence the 2: sound 1 gives 44100 * 2 * 2 = 176400 bytes a second.
uint32_t SoundBytesPerSecond(int iId)
{
    return g_asSounds[iId].uRate * g_asSounds[iId].usChannels * 2;
}

// The gate is left as it is. A decode still running here would later count an end without a start,
// so SetUp calls this before SoundInit.
void ResetDecodes(void)
{
    std::lock_guard<std::mutex> lock(g_decodeLock);
    memset(g_aiStarted, 0, sizeof(g_aiStarted));
    memset(g_aiEnded, 0, sizeof(g_aiEnded));
    g_asNames.clear();
}

void CloseGate(void)
{
    std::lock_guard<std::mutex> lock(g_decodeLock);
    g_bGateClosed = true;
}

void OpenGate(void)
{
    {
        std::lock_guard<std::mutex> lock(g_decodeLock);
        g_bGateClosed = false;
    }
    // Waiters are woken after the lock is released, so they can take it at once and check the flag
    // again.
    g_gateWake.notify_all();
}

int DecodesStarted(int iId)
{
    std::lock_guard<std::mutex> lock(g_decodeLock);
    return g_aiStarted[iId];
}

int DecodesEnded(int iId)
{
    std::lock_guard<std::mutex> lock(g_decodeLock);
    return g_aiEnded[iId];
}

std::vector<std::string> DecodedNames(void)
{
    std::lock_guard<std::mutex> lock(g_decodeLock);
    return g_asNames;
}

namespace {

// The caller must hold m_csLock, as the list can change without it. The first match wins if a
// sound is on the list twice.
S_SoundSegment* FindStream(int iId)
{
    for (S_SoundSegment* psSegment = SoundGetSystem()->m_pStreamList; psSegment != nullptr; psSegment = psSegment->pNext)
        if (psSegment->iId == iId)
            return psSegment;
    return nullptr;
}

}  // namespace

// Returns 0 when the sound is not on the list, which is how tests see that a stream was swept.
int32_t StreamState(int iId)
{
    PlatSndMutexLock(SoundGetSystem()->m_csLock);
    S_SoundSegment* psSegment = FindStream(iId);
    const int32_t eState = psSegment != nullptr ? psSegment->eState : 0;
    PlatSndMutexUnlock(SoundGetSystem()->m_csLock);
    return eState;
}

PlatSndBuffer* StreamBuffer(int iId)
{
    PlatSndMutexLock(SoundGetSystem()->m_csLock);
    S_SoundSegment* psSegment = FindStream(iId);
    PlatSndBuffer* psBuffer = psSegment != nullptr ? psSegment->pBuffer : nullptr;
    PlatSndMutexUnlock(SoundGetSystem()->m_csLock);
    return psBuffer;
}

// Stopped streams count too until SoundProcess sweeps them.
int StreamCount(void)
{
    PlatSndMutexLock(SoundGetSystem()->m_csLock);
    int iCount = 0;
    for (S_SoundSegment* psSegment = SoundGetSystem()->m_pStreamList; psSegment != nullptr; psSegment = psSegment->pNext)
        ++iCount;
    PlatSndMutexUnlock(SoundGetSystem()->m_csLock);
    return iCount;
}

// Polls every millisecond for up to ten seconds. No lock is held while bDone runs, so it may take
// m_csLock itself. The last check after the deadline catches a condition that came true during the
// final sleep.
bool WaitFor(const std::function<bool()>& bDone)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!bDone()) {
        if (std::chrono::steady_clock::now() > tEnd)
            return bDone();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool WaitForState(int iId, int32_t eState)
{
    return WaitFor([=] { return StreamState(iId) == eState; });
}

uint32_t PlayCursor(PlatSndBuffer* psBuffer)
{
    // The starting value is what the caller gets if the call writes nothing; Status and Volume
    // work the same way.
    uint32_t uPlay = 0xffffffffu;
    PlatSndBufferGetCurrentPosition(psBuffer, &uPlay, nullptr);
    return uPlay;
}

uint32_t Status(PlatSndBuffer* psBuffer)
{
    uint32_t uStatus = 0xffffffffu;
    PlatSndBufferGetStatus(psBuffer, &uStatus);
    return uStatus;
}

int32_t Volume(PlatSndBuffer* psBuffer)
{
    int32_t iVolume = 1;
    PlatSndBufferGetVolume(psBuffer, &iVolume);
    return iVolume;
}

void SoundEngineTest::SetUp()
{
    OpenGate();
    ResetDecodes();
    PlatSndSelectNullDevice(1);
    ASSERT_EQ(SoundInit("\\SOUND\\SND_CRKT.PAK;1", 1, nullptr, "Sound\\Sounds"), 1);
}

void SoundEngineTest::TearDown()
{
    // A decode still waiting at the gate could not finish, so the gate opens before the engine
    // closes.
    OpenGate();
    SoundClose();
    PlatSndSelectNullDevice(0);
}

// Waits for the decode, then lets SoundProcess start the loaded stream. That call also moves
// chains on. The gated sound needs an open gate here, or the wait runs out.
void SoundEngineTest::StartStream(int iId, int iChannel, int bLoop)
{
    ASSERT_EQ(SoundPlayStream(iId, 0, bLoop, iChannel), iId);
    ASSERT_TRUE(WaitForState(iId, SSS_LOADED)) << iId;
    SoundProcess();
    ASSERT_EQ(StreamState(iId), SSS_PLAYING) << iId;
}

}  // namespace soundtest

// ---------------------------------------------------------------------------------------
// Stand-ins for the sound pack's table and decoder.

const S_SoundFileInf* SoundGetFileInf(int iId)
{
    using namespace soundtest;
    if (iId < 0 || iId >= kSoundTestCount)
        return nullptr;
    S_SoundFileInf* psRow = &g_asTable[iId];
    psRow->pszPath = g_asSounds[iId].pszPath;
    psRow->uSampleRate = 44100;
    psRow->uId = (uint32_t)iId;
    return psRow;
}

int32_t CreateSoundSegmentFromFile(PlatSndDevice* psDevice, S_SoundSegment* psSegment, const char* pszFullName)
{
    using namespace soundtest;
    const int iId = psSegment->iId;
    if (iId < 0 || iId >= kSoundTestCount)
        return PLATSND_E_FAIL;
    {
        // A unique_lock is needed because the wait must release it for OpenGate to get in. The
        // start is counted before the wait, so a test can see that a decode has reached the gate.
        std::unique_lock<std::mutex> lock(g_decodeLock);
        ++g_aiStarted[iId];
        g_asNames.push_back(pszFullName);
        if (iId == kGatedId)
            g_gateWake.wait(lock, [] { return !g_bGateClosed; });
    }
    // The destructor counts the end on every return below, failures included. It takes
    // g_decodeLock itself, so the object must live outside the locked block above.
    struct Ended {
        int iId;
        ~Ended()
        {
            std::lock_guard<std::mutex> lock(g_decodeLock);
            ++g_aiEnded[iId];
        }
    } ended{iId};
    if (iId == kBrokenId)
        return PLATSND_E_FAIL;
    const S_TestSound& sSound = g_asSounds[iId];
    S_PlatWaveFormat sFormat = {};
    sFormat.usFormatTag = PLATSND_FORMAT_PCM;
    sFormat.usChannels = sSound.usChannels;
    sFormat.uSamplesPerSec = sSound.uRate;
    sFormat.usBitsPerSample = 16;
    sFormat.usBlockAlign = (uint16_t)(2 * sSound.usChannels);
    sFormat.uAvgBytesPerSec = sFormat.usBlockAlign * sSound.uRate;
    S_PlatSndBufferDesc sDesc = {};
    sDesc.uSize = kPlatSndBufferDescSize;
    sDesc.uFlags = PLATSND_BUFFER_CTRLFREQUENCY | PLATSND_BUFFER_CTRLVOLUME | PLATSND_BUFFER_CTRLPOSITIONNOTIFY |
                   PLATSND_BUFFER_GETCURRENTPOSITION2 | PLATSND_BUFFER_LOCDEFER;
    // Whole frames are worked out first, so the size is always a multiple of the block: sound 0
    // has 22050 * 100 / 1000 = 2205 frames, or 4410 bytes. Sound 8 rounds 1102.5 down to 1102
    // frames, a little under its 50 ms.
    sDesc.uBufferBytes = sSound.uRate * sSound.uMs / 1000 * sFormat.usBlockAlign;
    sDesc.psFormat = &sFormat;
    const int32_t iResult = PlatSndCreateBuffer(psDevice, &sDesc, &psSegment->pBuffer);
    if (iResult != PLATSND_OK)
        return iResult;
    void* pvPart = nullptr;
    uint32_t uBytes = 0;
    if (PlatSndBufferLock(psSegment->pBuffer, 0, 0, &pvPart, &uBytes, nullptr, nullptr, PLATSND_LOCK_ENTIREBUFFER) != PLATSND_OK)
        return -1;
    int16_t* pSamples = static_cast<int16_t*>(pvPart);
    // Each sound gets its own level, 1200 for sound 2 for example, and the highest, 1900, fits in
    // 16 bits.
    for (uint32_t i = 0; i < uBytes / 2; ++i)
        pSamples[i] = (int16_t)(1000 + 100 * iId);
    PlatSndBufferUnlock(psSegment->pBuffer, pvPart, uBytes, nullptr, 0);
    // The event is the engine's own, so the engine must be initialised before a decode.
    S_PlatSndNotifyPosition sStop = {PLATSND_OFFSET_STOP, SoundGetSystem()->m_hNotifyEvent};
    if (PlatSndBufferSetNotificationPositions(psSegment->pBuffer, 1, &sStop) != PLATSND_OK)
        return -1;
    return PLATSND_OK;
}
