// Sound output for the game's sound engine, in the shape the engine was written for: one
// output device, secondary buffers that each hold a whole PCM sound and play it once or
// looping at a volume in hundredths of a decibel, a stop notification per buffer, and the
// few thread primitives of the engine's load and event threads (a lock, an auto-reset
// event, a counting semaphore, threads, sleep).
//
// Devices:
// - SDL2 audio: one output stream at 44,100 Hz, 16-bit stereo; SDL's callback mixes every
//   playing buffer at its gain, converting its rate and channels on the way.
// - The null device, for tests (PlatSndSelectNullDevice, or TV_AUDIO=null in the
//   environment): nothing is heard; buffers are consumed by a virtual clock that only
//   PlatSndNullAdvance and PlatSndSleep move, so stop notifications fall at known moments
//   and nobody waits.
// - The silent device: when no output opens (no driver, no card), buffers are consumed on
//   the real clock and nothing is heard, so the engine above works unchanged.
//
// Every call is safe from any thread. The layer never logs: PlatSndCreate hands back why
// output did not open, and failures are result codes. One device exists at a time.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlatWindow;
struct PlatSndDevice;
struct PlatSndBuffer;
struct PlatSndMutex;
struct PlatSndEvent;
struct PlatSndSemaphore;
struct PlatSndThread;

// ---------------------------------------------------------------------------------------
// Result codes: 0 is success, failures are negative.

constexpr int32_t PLATSND_OK = 0;
constexpr int32_t PLATSND_E_FAIL = (int32_t)0x80004005;
constexpr int32_t PLATSND_E_OUTOFMEMORY = (int32_t)0x8007000E;
constexpr int32_t PLATSND_E_INVALIDARG = (int32_t)0x80070057;
// The call is not allowed now (notifications set on a playing buffer, a buffer locked twice).
constexpr int32_t PLATSND_E_INVALIDCALL = (int32_t)0x88780032;

// Longest reason handed back by PlatSndCreate, terminator included.
constexpr size_t kPlatSndReasonBytes = 160;

// ---------------------------------------------------------------------------------------
// The device

// The rate and layout everything is mixed to.
constexpr uint32_t kPlatSndOutputRate = 44100;
constexpr uint32_t kPlatSndOutputChannels = 2;

enum E_PlatSndDeviceKind : int32_t {
    PLATSND_DEVICE_SDL = 1,     // heard through SDL
    PLATSND_DEVICE_NULL = 2,    // virtual clock, for tests
    PLATSND_DEVICE_SILENT = 3,  // real clock, nothing heard (no output opened)
};

// Cooperative levels; every level is accepted, since nothing else shares the output here.
constexpr uint32_t PLATSND_COOP_NORMAL = 1;
constexpr uint32_t PLATSND_COOP_PRIORITY = 2;
constexpr uint32_t PLATSND_COOP_EXCLUSIVE = 3;

// The device's capabilities: 96 bytes, uSize set by the caller.
struct S_PlatSndCaps {
    uint32_t uSize;
    uint32_t uFlags;
    uint32_t uMinSecondaryRate;
    uint32_t uMaxSecondaryRate;
    uint32_t uPrimaryBuffers;
    uint32_t uMaxHwMixingAllBuffers;
    uint32_t uMaxHwMixingStaticBuffers;
    uint32_t uMaxHwMixingStreamingBuffers;
    uint32_t uFreeHwMixingAllBuffers;
    uint32_t uFreeHwMixingStaticBuffers;
    uint32_t uFreeHwMixingStreamingBuffers;
    uint32_t uMaxHw3DAllBuffers;
    uint32_t uMaxHw3DStaticBuffers;
    uint32_t uMaxHw3DStreamingBuffers;
    uint32_t uFreeHw3DAllBuffers;
    uint32_t uFreeHw3DStaticBuffers;
    uint32_t uFreeHw3DStreamingBuffers;
    uint32_t uTotalHwMemBytes;
    uint32_t uFreeHwMemBytes;
    uint32_t uMaxContigFreeHwMemBytes;
    uint32_t uUnlockTransferRateHwBuffers;
    uint32_t uPlayCpuOverheadSwBuffers;
    uint32_t uReserved1;
    uint32_t uReserved2;
};
static_assert(sizeof(S_PlatSndCaps) == 96, "the capability record is 96 bytes");
// Capability flags: software mixing of 8 and 16-bit, mono and stereo secondary buffers.
constexpr uint32_t PLATSND_CAPS_SECONDARYMONO = 0x100;
constexpr uint32_t PLATSND_CAPS_SECONDARYSTEREO = 0x200;
constexpr uint32_t PLATSND_CAPS_SECONDARY8BIT = 0x400;
constexpr uint32_t PLATSND_CAPS_SECONDARY16BIT = 0x800;

// Opens the default output. PLATSND_OK and *ppDevice set, also when no output opened and the
// silent device stands in: pszReason (kPlatSndReasonBytes, may be NULL) then says why, and
// is empty otherwise. PLATSND_E_INVALIDARG for a NULL ppDevice, PLATSND_E_FAIL when a device
// is open already.
int32_t PlatSndCreate(PlatSndDevice** ppDevice, char* pszReason);
// Closes the output (SDL's callback has ended when this returns) and releases every buffer
// still made on it. NULL is ignored.
void PlatSndRelease(PlatSndDevice* psDevice);
int32_t PlatSndSetCooperativeLevel(PlatSndDevice* psDevice, PlatWindow* hWindow, uint32_t uLevel);
// PLATSND_E_INVALIDARG unless psCaps->uSize is 96.
int32_t PlatSndGetCaps(PlatSndDevice* psDevice, S_PlatSndCaps* psCaps);
// E_PlatSndDeviceKind, or 0 for NULL.
int32_t PlatSndDeviceKind(const PlatSndDevice* psDevice);

// ---------------------------------------------------------------------------------------
// Buffers

// PCM format of a buffer (format tag 1): 1 or 2 channels, 8-bit unsigned or 16-bit signed
// little-endian samples, 100 to 192,000 frames a second, block align = channels x bits / 8.
struct S_PlatWaveFormat {
    uint16_t usFormatTag;
    uint16_t usChannels;
    uint32_t uSamplesPerSec;
    uint32_t uAvgBytesPerSec;
    uint16_t usBlockAlign;
    uint16_t usBitsPerSample;
    uint16_t usExtraSize;  // ignored for PCM
};
constexpr uint16_t PLATSND_FORMAT_PCM = 1;

// Buffer flags the callers set; all are accepted, only the position notification is checked.
constexpr uint32_t PLATSND_BUFFER_CTRLFREQUENCY = 0x20;
constexpr uint32_t PLATSND_BUFFER_CTRLPAN = 0x40;
constexpr uint32_t PLATSND_BUFFER_CTRLVOLUME = 0x80;
constexpr uint32_t PLATSND_BUFFER_CTRLPOSITIONNOTIFY = 0x100;
constexpr uint32_t PLATSND_BUFFER_GETCURRENTPOSITION2 = 0x10000;
constexpr uint32_t PLATSND_BUFFER_LOCDEFER = 0x40000;

// What a buffer is made from. uSize is the descriptor's size word as the callers write it.
constexpr uint32_t kPlatSndBufferDescSize = 36;
struct S_PlatSndBufferDesc {
    uint32_t uSize;          // kPlatSndBufferDescSize
    uint32_t uFlags;
    uint32_t uBufferBytes;   // 4 to kPlatSndMaxBufferBytes
    uint32_t uReserved;
    const S_PlatWaveFormat* psFormat;
};
constexpr uint32_t kPlatSndMaxBufferBytes = 0x0FFFFFFF;

// A secondary buffer, silent (zeros) and stopped at position 0.
int32_t PlatSndCreateBuffer(PlatSndDevice* psDevice, const S_PlatSndBufferDesc* psDesc,
                            PlatSndBuffer** ppBuffer);
// Stops (without a notification) and frees the buffer. NULL is ignored.
void PlatSndBufferRelease(PlatSndBuffer* psBuffer);

// Lock the whole buffer, whatever the offset and length say.
constexpr uint32_t PLATSND_LOCK_ENTIREBUFFER = 0x2;
// Gives the caller the buffer's bytes to write: one part (*ppvPart1, *puBytes1) from uOffset
// (or the whole buffer), the second part for a range that wraps past the end (else NULL and 0).
// While a buffer is locked the mixer plays it as silence. PLATSND_E_INVALIDCALL when it is
// locked already, PLATSND_E_INVALIDARG for a range outside the buffer.
int32_t PlatSndBufferLock(PlatSndBuffer* psBuffer, uint32_t uOffset, uint32_t uBytes, void** ppvPart1,
                          uint32_t* puBytes1, void** ppvPart2, uint32_t* puBytes2, uint32_t uFlags);
// Ends a lock; the parts must be the ones the lock gave.
int32_t PlatSndBufferUnlock(PlatSndBuffer* psBuffer, void* pvPart1, uint32_t uBytes1, void* pvPart2,
                            uint32_t uBytes2);

constexpr uint32_t PLATSND_PLAY_LOOPING = 0x1;
// Plays from the current position, once or looping. One voice per buffer: playing a buffer
// that is playing starts it again from its beginning (no notification).
int32_t PlatSndBufferPlay(PlatSndBuffer* psBuffer, uint32_t uReserved, uint32_t uPriority, uint32_t uFlags);
// Stops where it is (the position stays); a playing buffer's stop notification is set.
int32_t PlatSndBufferStop(PlatSndBuffer* psBuffer);
// Moves the play position (bytes, rounded down to a whole frame); PLATSND_E_INVALIDARG beyond
// the end.
int32_t PlatSndBufferSetCurrentPosition(PlatSndBuffer* psBuffer, uint32_t uBytes);
// The play position in bytes; the write position is where a safe write could begin (the
// same here: the mixer reads under a lock).
int32_t PlatSndBufferGetCurrentPosition(PlatSndBuffer* psBuffer, uint32_t* puPlay, uint32_t* puWrite);

constexpr uint32_t PLATSND_STATUS_PLAYING = 0x1;
constexpr uint32_t PLATSND_STATUS_LOOPING = 0x4;
int32_t PlatSndBufferGetStatus(PlatSndBuffer* psBuffer, uint32_t* puStatus);

// Volume in hundredths of a decibel, -10,000 to 0 (gain 10^(volume / 2000); -9,600 is the
// quietest the callers ask for); PLATSND_E_INVALIDARG outside.
constexpr int32_t kPlatSndVolumeMin = -10000;
constexpr int32_t kPlatSndVolumeMax = 0;
int32_t PlatSndBufferSetVolume(PlatSndBuffer* psBuffer, int32_t iVolume);
int32_t PlatSndBufferGetVolume(PlatSndBuffer* psBuffer, int32_t* piVolume);

// Position notifications. Only the stop position is kept: its event is set when a one-shot
// play reaches the end and when a playing buffer is stopped. The buffer must have been made
// with PLATSND_BUFFER_CTRLPOSITIONNOTIFY and be stopped; a count of 0 clears it.
constexpr uint32_t PLATSND_OFFSET_STOP = 0xFFFFFFFFu;
struct S_PlatSndNotifyPosition {
    uint32_t uOffset;  // PLATSND_OFFSET_STOP
    PlatSndEvent* hEvent;
};
int32_t PlatSndBufferSetNotificationPositions(PlatSndBuffer* psBuffer, uint32_t uCount,
                                              const S_PlatSndNotifyPosition* psPositions);

// ---------------------------------------------------------------------------------------
// The null device (tests)

// 1: the next PlatSndCreate makes the null device (as TV_AUDIO=null does); 0: SDL again.
void PlatSndSelectNullDevice(int bNull);
// Moves the open null device's clock on by uMs milliseconds, consuming every playing buffer;
// buffers that reach their end stop and set their notifications. Nothing without a null device.
void PlatSndNullAdvance(uint32_t uMs);
// The same by output frames, mixing them into pStereo (uFrames x 2 samples; may be NULL).
void PlatSndNullRender(int16_t* pStereo, uint32_t uFrames);
// The null device's clock in milliseconds since it opened (0 without one).
uint64_t PlatSndNullNow(void);
// Ends a playing buffer at once as if it had played to its end (stopped at position 0, its
// notification set). 1 when it was playing, else 0.
int PlatSndNullEndBuffer(PlatSndBuffer* psBuffer);

// ---------------------------------------------------------------------------------------
// Thread primitives

// Sleeps uMs milliseconds; with the null device open it moves the virtual clock instead.
void PlatSndSleep(uint32_t uMs);

// A lock that the holding thread may take again (each take undone by one unlock).
PlatSndMutex* PlatSndMutexCreate(void);
void PlatSndMutexDestroy(PlatSndMutex* psMutex);
void PlatSndMutexLock(PlatSndMutex* psMutex);
void PlatSndMutexUnlock(PlatSndMutex* psMutex);

// Answers of the waits.
constexpr uint32_t kPlatSndInfinite = 0xFFFFFFFFu;
constexpr int32_t PLATSND_WAIT_OBJECT = 0;     // the event or a count was taken
constexpr int32_t PLATSND_WAIT_TIMEOUT = 258;  // the time ran out
constexpr int32_t PLATSND_WAIT_FAILED = -1;    // a NULL handle

// An auto-reset event: a set wakes one waiter and clears; sets that come together before a
// waiter takes them count as one.
PlatSndEvent* PlatSndEventCreate(int bInitiallySet);
void PlatSndEventDestroy(PlatSndEvent* psEvent);
int PlatSndEventSet(PlatSndEvent* psEvent);
int32_t PlatSndEventWait(PlatSndEvent* psEvent, uint32_t uTimeoutMs);

// A counting semaphore between 0 and its maximum.
PlatSndSemaphore* PlatSndSemaphoreCreate(int32_t iInitial, int32_t iMaximum);
void PlatSndSemaphoreDestroy(PlatSndSemaphore* psSemaphore);
// Adds iCount (at least 1). 1 ok (*piPrevious, may be NULL, gets the count before); 0 when the
// count would pass the maximum, and nothing is added.
int PlatSndSemaphoreRelease(PlatSndSemaphore* psSemaphore, int32_t iCount, int32_t* piPrevious);
// Takes one count, waiting up to uTimeoutMs for one.
int32_t PlatSndSemaphoreWait(PlatSndSemaphore* psSemaphore, uint32_t uTimeoutMs);

// A thread with the default stack running pfnEntry(pArg). NULL on failure. *puId (may be
// NULL) gets a small id, unique for the run.
typedef uint32_t (*PlatSndThreadEntry)(void* pArg);
PlatSndThread* PlatSndThreadCreate(PlatSndThreadEntry pfnEntry, void* pArg, uint32_t* puId);
// Waits for the thread to end and frees the handle; 1 and *puExitCode (may be NULL) its
// result, 0 for NULL or the calling thread itself.
int PlatSndThreadJoin(PlatSndThread* psThread, uint32_t* puExitCode);

// The per-thread set-up the engine's threads ask for; nothing to do here, always 0 (ok).
int32_t PlatSndComInitialize(void);
void PlatSndComUninitialize(void);

// ---------------------------------------------------------------------------------------
// Ogg Vorbis decoding (libvorbisfile), shaped like the calls the sound decoder makes

struct PlatVorbisFile;

// The caller's source: read (like fread: the bytes copied, 0 at the end), seek (origin 0
// from the start, 1 from the position, 2 from the end; 0 ok, -1 refused), close (0) and
// tell (the position).
struct S_PlatVorbisCallbacks {
    size_t (*pfnRead)(void* pvBuffer, size_t uSize, size_t uCount, void* pvSource);
    int (*pfnSeek)(void* pvSource, int64_t iOffset, int iOrigin);
    int (*pfnClose)(void* pvSource);
    long (*pfnTell)(void* pvSource);
};

// Failure codes, as the decoder reports them.
constexpr int PLATVORBIS_EREAD = -128;       // a read from the source failed
constexpr int PLATVORBIS_EFAULT = -129;      // internal fault
constexpr int PLATVORBIS_EINVAL = -131;      // an invalid argument or an unseekable source
constexpr int PLATVORBIS_ENOTVORBIS = -132;  // not Vorbis data
constexpr int PLATVORBIS_EBADHEADER = -133;  // an invalid Vorbis header
constexpr int PLATVORBIS_EVERSION = -134;    // a Vorbis version mismatch

// Opens a stream over the source (no initial data: pInitial NULL, 0 bytes). 0 and *ppFile, or
// a negative code.
int PlatVorbisOpenCallbacks(void* pvSource, PlatVorbisFile** ppFile, const char* pInitial, long lInitialBytes,
                            const S_PlatVorbisCallbacks* psCallbacks);
// Channels and frames a second of the stream: 1, or 0 for NULL.
int PlatVorbisInfo(PlatVorbisFile* psFile, int* piChannels, long* plRate);
// Frames of the stream (iLink -1) or of one link; negative on failure.
int64_t PlatVorbisPcmTotal(PlatVorbisFile* psFile, int iLink);
// Decodes up to iLength bytes of interleaved samples: the bytes written, 0 at the end of the
// stream, negative on a fault in the stream.
long PlatVorbisRead(PlatVorbisFile* psFile, char* pBuffer, int iLength, int bBigEndian, int iWordSize, int bSigned,
                    int* piBitstream);
// Closes the stream (through the source's close callback) and frees it. NULL is ignored.
void PlatVorbisClear(PlatVorbisFile* psFile);
