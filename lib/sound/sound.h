// Audio and commentary: the sound engine (segments played through the platform's sound
// buffers, a load thread that decodes streams and an event thread that notices buffers that
// stopped), the sound pack's table, game audio events and the counted pause.
// The engine's one record, g_ss (SoundGetSystem), belongs to this module; the main thread
// calls every Sound* function, and the engine's two threads share the record under its lock.
// Game audio events and commentary are not built yet: their services are placeholders
// (sound_pending.cpp). The sound pack's table is generated with the pack (tools/soundpack).
#pragma once

#include <cstdint>

struct PlatWindow;
struct PlatSndDevice;
struct PlatSndBuffer;
struct PlatSndMutex;
struct PlatSndEvent;
struct PlatSndSemaphore;
struct PlatSndThread;
struct S_Pool;

// ---------------------------------------------------------------------------------------
// The sound file table

// One row of the sound file table; the sound id is the row's index.
struct S_SoundFileInf {
    const char* pszPath;   // such as "\\England\\AwayBat\\APPEAL1.OGG"; the extension picks the decoder
    uint32_t uSampleRate;  // 44,100 in every row
    uint32_t uReserved1;
    uint32_t uId;          // the row's own index
    uint32_t uSector;      // start in the pack, in 2,048-byte sectors
    uint32_t uSize;        // length in bytes
    uint32_t uOffset;      // start in bytes, uSector x 2,048
    uint32_t uReserved2;
};

// The sounds of the pack: ids 0 to 223.
constexpr int kSoundFileCount = 224;

// The table compiled into the game, generated with the pack.
const S_SoundFileInf* SoundGetFileTable(void);
// The row of a sound id in the table the pack was opened with (the compiled one before),
// or NULL (logged) outside 0 to 223.
const S_SoundFileInf* SoundGetFileInf(int iId);
// Opens the sound pack (read-only, shared) and remembers the table it is read through;
// 1 on success. SoundPackClose closes it (at program exit).
int SoundPackOpen(const char* pszPath, const S_SoundFileInf* psTable);
void SoundPackClose(void);

// ---------------------------------------------------------------------------------------
// Segments, chains and the engine's record

// Where a segment is in its life.
enum E_SoundSegState : int32_t {
    SSS_LOADING = 1,   // waits for the load thread
    SSS_LOADED = 2,    // buffer ready, not started
    SSS_PLAYING = 4,
    SSS_STOPPED = 8,   // ended; the next sweep removes it
    SSS_PAUSED = 32,
    SSS_FAILED = 64,   // decoding failed; its id is -1
};

// Channels, and the volume groups they play in.
enum : int32_t {
    SOUND_CHANNEL_COMMENTARY = 1,  // group 2
    SOUND_CHANNEL_MUSIC = 2,       // group 1
    SOUND_CHANNEL_CROWD = 4,       // group 0, as is any channel other than 1, 2 and 8
    SOUND_CHANNEL_EFFECTS = 8,     // group 3
};
constexpr int kSoundGroupCount = 4;
// A group's volume runs from 0 (silent) to 4,096 (full); as attenuation in hundredths of a
// decibel, from -9,600 to 0.
constexpr int32_t kSoundVolumeFull = 4096;
constexpr int32_t kSoundAttenuationSilent = -9600;

constexpr int kSoundNameBytes = 256;
constexpr int kSoundResidentMax = 120;    // resident segments at once
constexpr int kSoundLoadRequestsMax = 100;  // outstanding load requests

// One sound instance: a buffer holding the whole decoded sound.
struct S_SoundSegment {
    int32_t iId;               // sound id (row of the table); -1 for a free chain slot or a failed load
    int32_t bLoop;             // played looping
    int32_t eState;            // E_SoundSegState
    S_SoundSegment* pNext;     // next segment of the same list
    int32_t iChannel;          // SOUND_CHANNEL_*
    char szName[kSoundNameBytes];  // the table path (for logs)
    uint32_t uPausePosition;   // play cursor saved by SoundPause, bytes
    PlatSndBuffer* pBuffer;    // NULL until loaded
};

// Chain states.
enum : int32_t {
    SOUND_CHAIN_CREATED = 1,
    SOUND_CHAIN_READY = 2,
    SOUND_CHAIN_PLAYING = 4,
    SOUND_CHAIN_COMPLETE = 8,
};
constexpr int kSoundChainSegments = 8;
constexpr int kSoundChainQueueSlots = 8;
constexpr int kSoundChainPoolSize = 10;

// A comment chain: commentary segments played one after another.
struct S_SoundChain {
    S_SoundSegment asSegment[kSoundChainSegments];
    uint8_t ucSegmentCount;  // segments to play (the producer fills it)
    uint8_t ucPriority;
    uint8_t ucCapacity;      // the count given at creation
    uint8_t ucCurrent;       // the segment now playing
    int32_t eChainState;     // SOUND_CHAIN_*
};

// The sound engine's record. The lock guards the stream list's links and every segment's
// state, id and buffer against the load and event threads, the current chain and the chain
// queue, and the stop flag.
struct S_SoundSystem {
    char* m_pszPackName;                    // copy of the first SoundInit's pack name
    S_SoundChain m_sCurrentChain;           // none current while its first segment's id is -1
    S_SoundChain* m_aChainQueue[kSoundChainQueueSlots];  // waiting chains, front first
    uint8_t m_ucChainQueueCount;
    int32_t m_aiGroupVolume[kSoundGroupCount];       // 0 to 4,096
    int32_t m_aiGroupAttenuation[kSoundGroupCount];  // hundredths of a decibel
    uint8_t m_ucPauseCount;                 // paused while above 0
    S_Pool* m_pChainPool;                   // NULL until the first chain
    char m_szSoundRoot[kSoundNameBytes];    // put before every table path
    S_SoundSegment* m_pStreamList;
    S_SoundSegment* m_pResidentList;
    int32_t m_iResidentCount;
    PlatSndSemaphore* m_hLoadSemaphore;     // one count per load request
    PlatSndThread* m_hThread;               // the last thread made (the event thread)
    uint32_t m_uLoadThreadId;
    uint32_t m_uEventThreadId;
    int32_t m_bStopThreads;                 // 1 ends both threads
    S_SoundSegment* m_pAmbientLoop;         // resident segment last started looping by SoundPlaySFX
    PlatSndDevice* m_pDirectSound;          // the output device
    PlatSndEvent* m_hNotifyEvent;           // "SoundNotify": set by every buffer's stop notification
    PlatSndMutex* m_csLock;                 // the engine's one lock
};

S_SoundSystem* SoundGetSystem(void);

// ---------------------------------------------------------------------------------------
// Set-up and shutdown (main thread)

// Starts the engine (bFirstTime 1: device, event, threads) or re-initialises it between the
// front end and a match (0). 1 on success, 0 on failure. With no sound output the engine
// runs on a silent device and answers 1.
int SoundInit(const char* pszPackName, int bFirstTime, PlatWindow* hWindow, const char* pszSoundRoot);
// Stops every sound and waits for the stream list to empty; resident segments stay.
void SoundShutUp(void);
// Stops both threads, waits for them, and releases every segment, the device and the pack
// name. SoundInit may start the engine again afterwards.
void SoundClose(void);
// Tells both threads to end and wakes them.
void SoundKillLoadThread(void);
// 1 after SoundInit until SoundClose.
int SoundIsInitialised(void);

// ---------------------------------------------------------------------------------------
// Playing (main thread). Results are the sound id, or -1.

// Streams a sound: decoded on the load thread, started by the next SoundProcess after that.
int SoundPlayStream(int iId, int iReserved, int bLoop, int iChannel);
// Plays a resident sound at the effects group's attenuation; looping makes it the ambient loop.
int SoundPlaySFX(int iId, int iReserved, int bLoop);
// Plays a resident sound once, even while paused, at the volume it has.
int SoundPlayIgSFX(int iId);
// Decodes a sound into the resident list at once.
int SoundDataLoadResident(int iId);
// Starts one loaded stream segment at its group's attenuation.
int SoundPlaySegment(S_SoundSegment* psSegment);
int SoundStopStream(int iId);
int SoundStopDeadAndUnload(int iId);
void SoundStopChannel(int iChannel);
// Unlinks a segment from a list, releases its buffer and frees it: 1, or 0 when it is not there.
int SoundSegListRemove(S_SoundSegment** ppList, S_SoundSegment* psSegment);
// 1 when a stream segment has the id.
int SoundIsStreamActive(int iId);
// Channel 1: 1 while a comment chain is current; others: 1 while a stream segment of the
// channel is on the list.
int SoundIsChannelBusy(int iChannel);
// Once a frame: removes stopped streams, moves the comment chains on, starts loaded streams.
void SoundProcess(void);

// ---------------------------------------------------------------------------------------
// Volumes and pause (main thread)

void SoundSetGroupVolume(int iGroup, int iVolume);
int SoundGetVolume(int iGroup);
// Attenuation of a volume: 0 gives -9,600, 4,096 gives 0, v gives v / 4,096 x 3,000 - 3,000.
int32_t SoundVolumeToAttenuation(int32_t iVolume);

// Counted pause and resume of every playing sound: each pause is undone by one resume.
void SoundPause(void);
void SoundResume(void);
// 1 while the counted pause is in force.
int SoundIsPaused(void);

// ---------------------------------------------------------------------------------------
// Comment chains (the commentary queue makes and queues them)

S_SoundChain* SoundChainCreate(int iSegmentCount, int iPriority);
void SoundChainDestroy(S_SoundChain* psChain);
void SoundFlushChainQueue(void);
// Plays a chain's segment once and tracks a copy of it on the stream list: 1 when it played.
int SoundPlayComment(S_SoundSegment* psSegment);

// ---------------------------------------------------------------------------------------
// The decoders

// Fills psSegment->pBuffer with the sound named by psSegment->iId, decoded from the pack:
// the buffer holds the samples and ends in 44 bytes of silence, and its stop notification
// sets the engine's event. pszFullName (the sound root and the table path) picks the
// decoder by its extension (".ogg" or ".wav", in any case) and names the sound in the logs.
// 0, or a negative code.
int32_t CreateSoundSegmentFromFile(PlatSndDevice* psDevice, S_SoundSegment* psSegment, const char* pszFullName);
// The sound decoded into one block: the 44-byte RIFF/WAVE header, then 16-bit PCM (a WAV
// sound: its bytes as stored). NULL (logged) on failure; *puTotalBytes gets the block's size.
// The block is the caller's, freed with free().
uint8_t* GetVorbisFile2WavBuffer(const char* pszFullName, uint32_t* puTotalBytes, S_SoundSegment* psSegment);
uint8_t* GetWavFile2WavBuffer(const char* pszFullName, uint32_t* puTotalBytes, S_SoundSegment* psSegment);
// Logs the name of a Vorbis failure code.
void VorbisLogError(int iCode);

// ---------------------------------------------------------------------------------------
// Game audio events

// Raises a numbered game audio event (1 to 180; others are ignored).
void GameAudioEvent(int iEvent);
// Raises the pending event stored earlier and clears it.
void GameAudioFirePendingEvent(void);
// One step of the audio system's per-frame update.
void GameAudioUpdate(void);

// The game audio state that mid-match saves keep whole (68 bytes). Placeholder: the audio
// system lays it out; until then it is plain bytes.
struct S_GameAudioState {
    uint8_t aucPending[68];
};
static_assert(sizeof(S_GameAudioState) == 68, "S_GameAudioState is part of the save format");
S_GameAudioState* GameAudioGetState(void);

// The sound of the ball meeting bat, pad or body, by the capsule it hit.
void GameAudioBallContact(int iCapsuleId);

// Plays a speech stream (the practice coach's comments).
void GameAudioPlaySpeechStream(int iStream);

// Commentary: the ball passed close to the stumps; a run was completed; 1 when this is the
// last ball of the innings.
void CommentaryNearStumps(void);
void CommentaryCountRun(void);
int LastBallOfInnings(void);
// Commentary: the per-over counters cleared.
void CommentaryOverReset(void);

// Commentary services the cut-scenes use: the over count at a bowling change, stopping a
// commentary channel (and its queued comments), the runs of the batsman out on this ball
// (0 for a duck).
void GameAudioNoteBowlerChange(void);
void GameAudioStopCommentary(int iChannel);
int RunsForOutBatsman(void);
