// Decoding a sound of the pack into one block (the 44-byte RIFF/WAVE header, then 16-bit
// PCM) and turning the block into a buffer with a stop notification. The pack is untrusted
// beyond the table: every size is checked before anything is allocated or copied.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/sound/sound_local.h"
#include "lib/system/log/log.h"
#include "platform/audio/audio.h"

namespace {

// 12 bytes of RIFF and WAVE, 24 of the fmt chunk and 8 for the head of the data chunk.
constexpr uint32_t kWavHeaderBytes = 44;
// The largest block a sound may decode to (header included), and its channels.
constexpr uint64_t kMaxBlockBytes = 64u << 20;
constexpr int kMaxChannels = 2;

// Stored low byte first, as WAV requires, whatever the machine's own order; p needs no alignment,
// and bits above the sixteenth are dropped.
void PutU16(uint8_t* p, uint32_t u)
{
    p[0] = (uint8_t)u;
    p[1] = (uint8_t)(u >> 8);
}

void PutU32(uint8_t* p, uint32_t u)
{
    PutU16(p, u & 0xffff);
    PutU16(p + 2, u >> 16);
}

uint32_t GetU16(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8);
}

uint32_t GetU32(const uint8_t* p)
{
    return GetU16(p) | (GetU16(p + 2) << 16);
}

// The sound's bytes from the pack: the row's size at its offset, read whole. NULL (logged by
// the caller) when the memory or the bytes cannot be had; *pbShort tells a pack that ends
// early from a read that failed.
uint8_t* ReadPackBytes(const S_SoundFileInf* psInf, bool* pbShort)
{
    *pbShort = false;
    // An empty row still asks for one byte, so that NULL means out of memory and not a zero-length
    // request.
    uint8_t* pucData = static_cast<uint8_t*>(calloc(1, psInf->uSize > 0 ? psInf->uSize : 1));
    if (pucData == NULL)
        return NULL;
    const int64_t iRead = SoundPackRead(psInf->uOffset, pucData, psInf->uSize);
    // A short count is a pack that ends early, a negative one a failed read; either way the
    // partial bytes are freed. On success the caller owns the block.
    if (iRead != (int64_t)psInf->uSize) {
        *pbShort = iRead >= 0;
        free(pucData);
        return NULL;
    }
    return pucData;
}

}  // namespace

void SoundWavHeaderWrite(uint8_t* pucHeader, uint32_t uChannels, uint32_t uRate, uint32_t uBits, uint32_t uDataBytes)
{
    memcpy(pucHeader, "RIFF", 4);
    // A RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes, plus the
    // samples.
    PutU32(pucHeader + 4, uDataBytes + 36);
    memcpy(pucHeader + 8, "WAVE", 4);
    memcpy(pucHeader + 12, "fmt ", 4);
    PutU32(pucHeader + 16, 16);
    PutU16(pucHeader + 20, 1);
    PutU16(pucHeader + 22, uChannels);
    PutU32(pucHeader + 24, uRate);
    // Divided last, from bits to whole bytes: 2 channels of 16 bits at 44100 Hz is 1411200 / 8 =
    // 176400 bytes a second, and 4 bytes a frame on the next line.
    PutU32(pucHeader + 28, uChannels * uBits * uRate / 8);
    PutU16(pucHeader + 32, uChannels * uBits / 8);
    PutU16(pucHeader + 34, uBits);
    memcpy(pucHeader + 36, "data", 4);
    PutU32(pucHeader + 40, uDataBytes);
}

int SoundWavHeaderRead(const uint8_t* pucBlock, uint32_t uBlockBytes, S_SoundWavFormat* psFormat)
{
    // The length is tested first because the fields below sit at fixed offsets up to byte 43.
    if (pucBlock == NULL || uBlockBytes < kWavHeaderBytes)
        return 0;
    // Accepts one layout: a 16-byte PCM fmt chunk followed at once by the data chunk. A WAV with a
    // longer fmt or another chunk between them is refused, because the samples are later taken
    // from byte 44.
    if (memcmp(pucBlock, "RIFF", 4) != 0 || memcmp(pucBlock + 8, "WAVE", 4) != 0 ||
        memcmp(pucBlock + 12, "fmt ", 4) != 0 || GetU32(pucBlock + 16) != 16 || GetU16(pucBlock + 20) != 1 ||
        memcmp(pucBlock + 36, "data", 4) != 0)
        return 0;
    S_SoundWavFormat s;
    s.uChannels = GetU16(pucBlock + 22);
    s.uRate = GetU32(pucBlock + 24);
    s.uBlockAlign = GetU16(pucBlock + 32);
    s.uBits = GetU16(pucBlock + 34);
    s.uDataBytes = GetU32(pucBlock + 40);
    if (s.uChannels < 1 || s.uChannels > (uint32_t)kMaxChannels || (s.uBits != 8 && s.uBits != 16))
        return 0;
    // The derived fields must agree with the basic ones, since the buffer's format is filled from
    // the header: 16-bit stereo has to state 4 bytes a frame.
    if (s.uRate == 0 || s.uBlockAlign != s.uChannels * s.uBits / 8 || GetU32(pucBlock + 28) != s.uBlockAlign * s.uRate)
        return 0;
    // The subtraction cannot wrap, as the block is known to hold the header. Spare bytes after the
    // data pass, provided the RIFF size does not count them.
    if (s.uDataBytes > uBlockBytes - kWavHeaderBytes || GetU32(pucBlock + 4) != s.uDataBytes + 36)
        return 0;
    if (psFormat != NULL)
        *psFormat = s;
    return 1;
}

// ---------------------------------------------------------------------------------------
// The memory source the Vorbis reader reads from

size_t SoundVorbisMemRead(void* pvBuffer, size_t uSize, size_t uCount, void* pvSource)
{
    // Works like fread over memory, except that the result counts bytes, which equals the item
    // count only when uSize is 1. At the end of the data it gives 0.
    S_SoundVorbisMemSource* psSource = static_cast<S_SoundVorbisMemSource*>(pvSource);
    if (psSource->iPosition >= psSource->iSize || uSize == 0)
        return 0;
    const uint64_t uRemaining = (uint64_t)(psSource->iSize - psSource->iPosition);
    uint64_t uWanted = (uint64_t)uSize * uCount;
    if (uCount != 0 && uWanted / uCount != uSize)
        uWanted = uRemaining;  // the product overflowed: as much as there is
    const uint64_t uBytes = uWanted < uRemaining ? uWanted : uRemaining;
    memcpy(pvBuffer, psSource->pucData + psSource->iPosition, (size_t)uBytes);
    psSource->iPosition += (int64_t)uBytes;
    return (size_t)uBytes;
}

int SoundVorbisMemSeek(void* pvSource, int64_t iOffset, int iOrigin)
{
    // The origins are those of fseek: 0 the start, 1 the current position, 2 the end. A refused
    // seek leaves the position as it was; a seek to the very end is allowed.
    S_SoundVorbisMemSource* psSource = static_cast<S_SoundVorbisMemSource*>(pvSource);
    int64_t iBase;
    switch (iOrigin) {
    case 0:
        iBase = 0;
        break;
    case 1:
        iBase = psSource->iPosition;
        break;
    case 2:
        iBase = psSource->iSize;
        break;
    default:
        return -1;
    }
    // Offsets come from the stream's own pages: a position outside the data is refused.
    if ((iOffset > 0 && iBase > psSource->iSize - iOffset) || (iOffset < 0 && iBase < -iOffset))
        return -1;
    psSource->iPosition = iBase + iOffset;
    return 0;
}

// Frees nothing: the source is a local of GetVorbisFile2WavBuffer, which releases the bytes itself
// after PlatVorbisClear.
int SoundVorbisMemClose(void* pvSource)
{
    return 0;
}

long SoundVorbisMemTell(void* pvSource)
{
    return (long)static_cast<S_SoundVorbisMemSource*>(pvSource)->iPosition;
}

// ---------------------------------------------------------------------------------------

void VorbisLogError(int iCode)
{
    switch (iCode) {
    case PLATVORBIS_EREAD:
        LogPrintf("OV_EREAD - A read from media returned an error.\n");
        break;
    case PLATVORBIS_EFAULT:
        LogPrintf("OV_EFAULT - Internal logic fault; indicates a bug or heap/stack corruption.\n");
        break;
    case PLATVORBIS_ENOTVORBIS:
        LogPrintf("OV_ENOTVORBIS - Bitstream is not Vorbis data.\n");
        break;
    case PLATVORBIS_EBADHEADER:
        LogPrintf("OV_EBADHEADER - Invalid Vorbis bitstream header.\n");
        break;
    case PLATVORBIS_EVERSION:
        LogPrintf("OV_EVERSION - Vorbis version mismatch.\n");
        break;
    default:
        LogPrintf("OV_UNKNOWN - Unknown error.\n");
        break;
    }
}

uint8_t* GetVorbisFile2WavBuffer(const char* pszFullName, uint32_t* puTotalBytes, S_SoundSegment* psSegment)
{
    if (psSegment == NULL)
        return NULL;
    const S_SoundFileInf* psInf = SoundGetFileInf(psSegment->iId);
    if (psInf == NULL)
        return NULL;
    // Bounds the stored size before it becomes an allocation size. The decoded size needs its own
    // test further down, as a small stream can unpack to a large one.
    if (psInf->uSize > kMaxBlockBytes) {
        LogPrintf("(GetVorbisFile2WavBuffer) : Refused : %u bytes in the pack : %s\n", psInf->uSize, pszFullName);
        return NULL;
    }
    bool bShort = false;
    S_SoundVorbisMemSource sSource;
    sSource.pucData = ReadPackBytes(psInf, &bShort);
    if (sSource.pucData == NULL) {
        if (bShort)
            LogPrintf("(GetVorbisFile2WavBuffer) : The pack ends before the %u bytes at %u : %s\n", psInf->uSize,
                      psInf->uOffset, pszFullName);
        return NULL;
    }
    sSource.iPosition = 0;
    sSource.iSize = psInf->uSize;

    const S_PlatVorbisCallbacks sCallbacks = {SoundVorbisMemRead, SoundVorbisMemSeek, SoundVorbisMemClose,
                                              SoundVorbisMemTell};
    PlatVorbisFile* psFile = NULL;
    const int iOpen = PlatVorbisOpenCallbacks(&sSource, &psFile, NULL, 0, &sCallbacks);
    if (iOpen != 0) {
        LogPrintf("(GetVorbisFile2WavBuffer) : Failed to open vorbis file : %s\n", pszFullName);
        VorbisLogError(iOpen);
        free(sSource.pucData);
        return NULL;
    }

    int iChannels = 0;
    long lRate = 0;
    PlatVorbisInfo(psFile, &iChannels, &lRate);
    const int64_t iFrames = PlatVorbisPcmTotal(psFile, -1);
    // Two bytes a sample: 441000 stereo frames make 1764000 bytes. A negative total is turned into
    // 0 here and refused below.
    const uint64_t uDataBytes = iFrames >= 0 ? (uint64_t)iFrames * (uint64_t)(iChannels > 0 ? iChannels : 0) * 2 : 0;
    // iFrames is bounded on its own because a huge count could wrap uDataBytes and look small;
    // within the bound, two channels give at most 2^28. The last test also ensures that the sizes
    // below fit in 32 bits.
    if (iChannels < 1 || iChannels > kMaxChannels || lRate <= 0 || lRate > 0x7fffffff || iFrames < 0 ||
        (uint64_t)iFrames > kMaxBlockBytes || uDataBytes + kWavHeaderBytes > kMaxBlockBytes) {
        LogPrintf("(GetVorbisFile2WavBuffer) : Refused : %d channels, %ld Hz, %lld frames : %s\n", iChannels, lRate,
                  (long long)iFrames, pszFullName);
        // The reader still refers to sSource and its bytes, so it is cleared before they are
        // freed.
        PlatVorbisClear(psFile);
        free(sSource.pucData);
        return NULL;
    }
    const uint32_t uTotal = (uint32_t)uDataBytes + kWavHeaderBytes;
    // Zeroed, so that a stream shorter than its stated length ends in silence.
    uint8_t* pucBlock = static_cast<uint8_t*>(calloc(1, uTotal));
    if (pucBlock == NULL) {
        LogPrintf("(GetVorbisFile2WavBuffer) : Failed to Allocate the wavebuffer\n");
        PlatVorbisClear(psFile);
        free(sSource.pucData);
        return NULL;
    }
    SoundWavHeaderWrite(pucBlock, (uint32_t)iChannels, (uint32_t)lRate, 16, (uint32_t)uDataBytes);
    *puTotalBytes = uTotal;

    uint32_t uFilled = 0;
    // One read may give less than was asked, so the loop goes on from uFilled. The arguments after
    // the length ask for little-endian, two-byte, signed samples, to match the header.
    while (uFilled < uDataBytes) {
        const uint32_t uLeft = (uint32_t)uDataBytes - uFilled;
        const long lRead = PlatVorbisRead(psFile, reinterpret_cast<char*>(pucBlock + kWavHeaderBytes + uFilled),
                                          (int)uLeft, 0, 2, 1, NULL);
        // The end and an error both stop the loop; the part not reached keeps its zeros.
        if (lRead <= 0)
            break;
        uFilled += (uint32_t)lRead < uLeft ? (uint32_t)lRead : uLeft;
    }
    PlatVorbisClear(psFile);
    free(sSource.pucData);
    return pucBlock;
}

uint8_t* GetWavFile2WavBuffer(const char* pszFullName, uint32_t* puTotalBytes, S_SoundSegment* psSegment)
{
    LogPrintf("(GetWavFile2WavBuffer) : %s\n", pszFullName);
    if (psSegment == NULL)
        return NULL;
    const S_SoundFileInf* psInf = SoundGetFileInf(psSegment->iId);
    if (psInf == NULL)
        return NULL;
    uint8_t* pucBlock =
        psInf->uSize <= kMaxBlockBytes ? static_cast<uint8_t*>(malloc(psInf->uSize > 0 ? psInf->uSize : 1)) : NULL;
    if (pucBlock == NULL) {
        LogPrintf("(GetWavFile2WavBuffer) : Unable to allocate : %d : bytes\n", (int)psInf->uSize);
        return NULL;
    }
    *puTotalBytes = psInf->uSize;
    const int64_t iRead = SoundPackRead(psInf->uOffset, pucBlock, psInf->uSize);
    if (iRead < 0) {
        LogPrintf("(GetWavFile2WavBuffer) : ReadFile failed!!!\n");
        free(pucBlock);
        return NULL;
    }
    // The block came from malloc, so after a short read its tail would hold undefined bytes; only
    // a whole read is accepted.
    if (iRead != (int64_t)psInf->uSize) {
        LogPrintf("(GetWavFile2WavBuffer) : Unable to read : %d : bytes\n", (int)psInf->uSize);
        free(pucBlock);
        return NULL;
    }
    // The block is used as it is stored, so it must be a PCM WAV with exactly the 44-byte
    // header.
    if (!SoundWavHeaderRead(pucBlock, psInf->uSize, NULL)) {
        LogPrintf("(GetWavFile2WavBuffer) : Not a PCM WAV with a 44-byte header : %s\n", pszFullName);
        free(pucBlock);
        return NULL;
    }
    return pucBlock;
}

int32_t CreateSoundSegmentFromFile(PlatSndDevice* psDevice, S_SoundSegment* psSegment, const char* pszFullName)
{
    if (psSegment == NULL || pszFullName == NULL)
        return PLATSND_E_FAIL;
    // Lower-cased in a copy, so .OGG and .ogg both match and the caller's name stays as given. A
    // name longer than the array is cut, and one that loses its extension that way is refused.
    char szLower[kSoundFullNameBytes];
    snprintf(szLower, sizeof(szLower), "%s", pszFullName);
    UtilStrLower(szLower);
    const bool bOgg = strstr(szLower, ".ogg") != NULL;
    if (!bOgg && strstr(szLower, ".wav") == NULL)
        return PLATSND_E_FAIL;
    if (!SoundPackIsOpen()) {
        LogPrintf("(CreateSoundSegmentFromFile) : INVALID_HANDLE_VALUE : %s\n", pszFullName);
        return PLATSND_E_FAIL;
    }
    uint32_t uTotal = 0;
    // Either loader returns a heap block that starts with the 44-byte header, or NULL. The fixed
    // offsets below therefore suit both formats, and each exit before the final free has to
    // release the block.
    uint8_t* pucBlock = bOgg ? GetVorbisFile2WavBuffer(pszFullName, &uTotal, psSegment)
                             : GetWavFile2WavBuffer(pszFullName, &uTotal, psSegment);
    if (pucBlock == NULL)
        return PLATSND_E_FAIL;

    S_PlatWaveFormat sFormat = {};
    sFormat.usFormatTag = PLATSND_FORMAT_PCM;
    sFormat.usChannels = (uint16_t)GetU16(pucBlock + 22);
    sFormat.uSamplesPerSec = GetU32(pucBlock + 24);
    sFormat.usBlockAlign = (uint16_t)GetU16(pucBlock + 32);
    sFormat.usBitsPerSample = (uint16_t)GetU16(pucBlock + 34);
    sFormat.uAvgBytesPerSec = sFormat.usBlockAlign * sFormat.uSamplesPerSec;
    sFormat.usExtraSize = 18;
    S_PlatSndBufferDesc sDesc = {};
    sDesc.uSize = kPlatSndBufferDescSize;
    sDesc.uFlags = PLATSND_BUFFER_CTRLFREQUENCY | PLATSND_BUFFER_CTRLVOLUME | PLATSND_BUFFER_CTRLPOSITIONNOTIFY |
                   PLATSND_BUFFER_GETCURRENTPOSITION2 | PLATSND_BUFFER_LOCDEFER;
    sDesc.uBufferBytes = uTotal;
    sDesc.psFormat = &sFormat;
    const int32_t iCreated = PlatSndCreateBuffer(psDevice, &sDesc, &psSegment->pBuffer);
    if (iCreated != PLATSND_OK) {
        free(pucBlock);
        return iCreated;
    }

    // The buffer is the whole block long: the samples, then 44 bytes of silence.
    void* pvPart = NULL;
    uint32_t uBytes = 0;
    // The flag locks the whole buffer, so the size is passed as 0 and no second part is asked for.
    if (PlatSndBufferLock(psSegment->pBuffer, 0, 0, &pvPart, &uBytes, NULL, NULL, PLATSND_LOCK_ENTIREBUFFER) != PLATSND_OK) {
        free(pucBlock);
        return -1;
    }
    memset(pvPart, 0, uBytes);
    const uint32_t uSamples = uTotal - kWavHeaderBytes;
    // For a block of 1764044 bytes, 1764000 are copied and the last 44 keep the zeros of the
    // memset. Taking the smaller size keeps the copy inside the locked part.
    memcpy(pvPart, pucBlock + kWavHeaderBytes, uSamples < uBytes ? uSamples : uBytes);
    if (PlatSndBufferUnlock(psSegment->pBuffer, pvPart, uBytes, NULL, 0) != PLATSND_OK) {
        free(pucBlock);
        return -1;
    }
    // The buffer has its own copy of the samples by now.
    free(pucBlock);

    // Asks for a signal when playback stops. Buffers made here share the sound system's one event,
    // so the event alone does not tell which of them stopped.
    S_PlatSndNotifyPosition sStop = {PLATSND_OFFSET_STOP, SoundGetSystem()->m_hNotifyEvent};
    if (PlatSndBufferSetNotificationPositions(psSegment->pBuffer, 1, &sStop) != PLATSND_OK)
        return -1;
    return PLATSND_OK;
}
