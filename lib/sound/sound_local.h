// Inside the sound engine: the record, the lock helpers and what the engine's files share.
// Private to lib/sound.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/sound/sound.h"

extern S_SoundSystem g_ss;
// 1 from the first SoundInit until SoundClose; SoundPause and the other entry points do
// nothing while it is 0. Main thread only.
extern int m_bSoundReady;
// The stream segment the load thread is decoding, or NULL; a removal of that segment clears
// it, so the load thread knows its result has nowhere to go. Under the lock.
extern S_SoundSegment* g_psSoundDecoding;

// The engine's lock (the platform's lock may be taken again by its holder).
void SoundLock(void);
void SoundUnlock(void);

// The volume group a channel plays in.
int SoundGroupOfChannel(int iChannel);

// The sound's full name: the sound root followed by the table path, the path's leading
// backslash dropped when the root already ends with one.
constexpr size_t kSoundFullNameBytes = 2 * kSoundNameBytes;
void SoundBuildFullName(char* pszOut, const char* pszPath);

// Copies the table path into a segment's name, cut to fit.
void SoundSetSegmentName(S_SoundSegment* psSegment, const char* pszPath);

// Hands the load thread iCount more requests; logs when the queue is full.
void SoundReleaseLoadRequests(int iCount);

// Memory of segments, chains and the pack name: the C heap, which the load thread may use
// beside the main thread.
S_SoundSegment* SoundAllocSegment(void);
void SoundFreeSegment(S_SoundSegment* psSegment);

// The engine's threads.
uint32_t SoundLoadThread(void* pArg);
uint32_t SoundEventThread(void* pArg);

// ---------------------------------------------------------------------------------------
// The pack and the decoders

// The table generated with the pack (sound_table.cpp in the build folder).
extern const S_SoundFileInf g_asSoundFileTable[kSoundFileCount];

// 1 while the pack is open.
int SoundPackIsOpen(void);
// Reads uBytes at uOffset of the pack, from any thread (no shared file position): the bytes
// read (fewer where the pack ends), or -1 when it is not open or the read fails.
int64_t SoundPackRead(uint32_t uOffset, void* pBuffer, uint32_t uBytes);

// What the 44-byte header of a decoded block says.
struct S_SoundWavFormat {
    uint32_t uChannels;
    uint32_t uRate;
    uint32_t uBlockAlign;
    uint32_t uBits;
    uint32_t uDataBytes;
};
// Writes the header of a block of uDataBytes of samples.
void SoundWavHeaderWrite(uint8_t* pucHeader, uint32_t uChannels, uint32_t uRate, uint32_t uBits, uint32_t uDataBytes);
// 1 when the block starts with the 44-byte header of PCM (1 or 2 channels, 8 or 16 bits)
// whose sizes fit uBlockBytes; *psFormat (may be NULL) gets what it says.
int SoundWavHeaderRead(const uint8_t* pucBlock, uint32_t uBlockBytes, S_SoundWavFormat* psFormat);

// The Vorbis reader's source: the sound's bytes in memory and the read position.
struct S_SoundVorbisMemSource {
    uint8_t* pucData;
    int64_t iPosition;
    int64_t iSize;
};
// Its callbacks: read copies what remains up to the size asked (the bytes copied); seek
// from the start (0), the position (1) or the end (2), refusing (-1) a position outside the
// data; tell gives the position; close does nothing.
size_t SoundVorbisMemRead(void* pvBuffer, size_t uSize, size_t uCount, void* pvSource);
int SoundVorbisMemSeek(void* pvSource, int64_t iOffset, int iOrigin);
int SoundVorbisMemClose(void* pvSource);
long SoundVorbisMemTell(void* pvSource);
