// Inside the sound engine: the record, the lock helpers and what the engine's files share.
// Private to lib/sound.
#pragma once

#include <cstddef>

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
