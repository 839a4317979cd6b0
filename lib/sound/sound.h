// Audio and commentary: the sound engine (segments played through the platform's sound
// buffers, a load thread that decodes streams and an event thread that notices buffers that
// stopped), the sound pack's table, the counted pause, the numbered game audio events with
// their per-frame update, and the commentary's queue of delayed events and speech hook.
// The engine's one record, g_ss (SoundGetSystem), belongs to this module; the main thread
// calls every Sound* and GameAudio* function, and the engine's two threads share the record
// under its lock. The game audio record S_GameAudioState belongs here too.
// The crowd's reactions and the contact effects read the match through the situation
// quantities of crowd.cpp; the commentary's rules are a table loaded from the data pack and
// bound to the predicate table (rules.cpp), which nothing evaluates yet. The sound pack's
// table is generated with the pack (tools/soundpack).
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
// Game audio events (main thread)

// The game audio record, one for the whole run (GameAudioGetState). Mid-match saves copy
// its 68 bytes whole, so the layout is part of the save format: little-endian, every
// offset fixed.
struct S_GameAudioState {
    uint8_t aucReserved0[2];
    int16_t sCrowdBed;            // the crowd bed loaded for the match: 107 or 108
    float fLastAmbience;          // the ambience timer when the last ambience clip started
    int32_t bLoftedShot;          // the last contact sent the ball up steeply; no landing reaction yet
    int16_t sRunsAtReaction;      // the batting side's runs at the crowd's last wicket or runs reaction
    int16_t sQuietReactions;      // such reactions in a row with no runs between them
    int16_t sNamedTeam;           // team id of the side the commentary last named
    uint8_t aucReserved18[2];
    // The striker's shot at the last contact or swing, as a reference: its row of the shot
    // table + 1, 0 for none. The shot itself is kept outside the record; a restored value
    // is never followed (the next delivery start clears it).
    uint32_t pLastShot;
    uint8_t ucCrowdMood;          // 0 at delivery start, 4 after a four, 6 after a six, +1 per run
    uint8_t ucFoursThisOver;
    uint8_t ucFoursLastOver;
    uint8_t ucSixesThisOver;
    uint8_t ucSixesLastOver;
    uint8_t ucBallsThisOver;      // deliveries released this over
    uint8_t ucPendingEvent;       // raised when the pause menu closes; 0 none
    uint8_t ucReserved31;
    int16_t asFirstOverEnd[2];    // innings 0 and 1: completed overs at the first end-of-over scene
    int16_t sLastOverEnd;         // completed overs at the last end-of-over scene
    int16_t sRunsAtOverStart;     // the batting side's runs when the over started
    int32_t bCloseToStumps;       // the ball passed close to the stumps this delivery
    int32_t bEventsInSimulation;  // events pass the simulation filter while set
    int16_t sBigHits;             // fours and sixes the crowd cheered this innings
    int16_t sBigHitsAtDelivery;
    int16_t sRunsAtDelivery;      // the batting side's runs at the delivery start
    uint8_t ucWicketsAtDelivery;
    uint8_t aucReserved55[13];    // 0; the four bytes at offset 56 are read as a float by the commentary
};
static_assert(sizeof(S_GameAudioState) == 68, "S_GameAudioState is part of the save format");
static_assert(offsetof(S_GameAudioState, sCrowdBed) == 2);
static_assert(offsetof(S_GameAudioState, fLastAmbience) == 4);
static_assert(offsetof(S_GameAudioState, bLoftedShot) == 8);
static_assert(offsetof(S_GameAudioState, sRunsAtReaction) == 12);
static_assert(offsetof(S_GameAudioState, sQuietReactions) == 14);
static_assert(offsetof(S_GameAudioState, sNamedTeam) == 16);
static_assert(offsetof(S_GameAudioState, aucReserved18) == 18);
static_assert(offsetof(S_GameAudioState, pLastShot) == 20);
static_assert(offsetof(S_GameAudioState, ucCrowdMood) == 24);
static_assert(offsetof(S_GameAudioState, ucFoursThisOver) == 25);
static_assert(offsetof(S_GameAudioState, ucFoursLastOver) == 26);
static_assert(offsetof(S_GameAudioState, ucSixesThisOver) == 27);
static_assert(offsetof(S_GameAudioState, ucSixesLastOver) == 28);
static_assert(offsetof(S_GameAudioState, ucBallsThisOver) == 29);
static_assert(offsetof(S_GameAudioState, ucPendingEvent) == 30);
static_assert(offsetof(S_GameAudioState, ucReserved31) == 31);
static_assert(offsetof(S_GameAudioState, asFirstOverEnd) == 32);
static_assert(offsetof(S_GameAudioState, sLastOverEnd) == 36);
static_assert(offsetof(S_GameAudioState, sRunsAtOverStart) == 38);
static_assert(offsetof(S_GameAudioState, bCloseToStumps) == 40);
static_assert(offsetof(S_GameAudioState, bEventsInSimulation) == 44);
static_assert(offsetof(S_GameAudioState, sBigHits) == 48);
static_assert(offsetof(S_GameAudioState, sBigHitsAtDelivery) == 50);
static_assert(offsetof(S_GameAudioState, sRunsAtDelivery) == 52);
static_assert(offsetof(S_GameAudioState, ucWicketsAtDelivery) == 54);
static_assert(offsetof(S_GameAudioState, aucReserved55) == 55);

// The record; never NULL.
S_GameAudioState* GameAudioGetState(void);

// Raises a numbered game audio event. Numbers 1 to 180 reach the dispatcher (and the
// watcher of raised events, GameSetAudioEventWatch); 0 and 181 upward are dropped, as is
// every event of a simulated match outside the front end and the match's load and unload
// unless bEventsInSimulation is set. Numbers the game gives no action do nothing.
void GameAudioEvent(int iEvent);
// Once a frame from the main loop: the engine's frame step, then during play the timers,
// the crowd's ambience, the run-up and bat-tap events, the queue of delayed events and the
// crowd's reactions to fours and sixes.
void GameAudioUpdate(void);

// The event to raise when the pause menu closes (kept as a byte), and its raising (the
// game's resume step): a pending event other than 0 is raised, then forgotten.
void GameAudioSetPendingEvent(int iEvent);
void GameAudioFirePendingEvent(void);
// The side the commentary names (the coin toss).
void GameAudioSetNamedTeam(int iTeamId);
// Clears the record, unless the match was restored from a save (its copy stands), and
// empties the queue (without destroying chains).
void GameAudioReset(void);

// Bookkeeping of the match code. An over ended: this over's fours and sixes become the last
// over's. Undone: the two swap back. An over starts: both overs' counts and the deliveries
// released go to 0, and the runs at the over's start are taken.
void GameAudioOverEnded(void);
void GameAudioOverUndo(void);
void GameAudioOverStarted(void);
// The end-of-over (or change-of-bowler) scene: the completed overs, kept for the first such
// scene of innings 0 and 1 and as the last.
void GameAudioEndOfOverScene(void);
// The umpire saw the ball pass close to the stumps.
void GameAudioCloseToStumps(void);
// The batsmen's running: the crowd's mood rises by one.
void GameAudioRunningTick(void);

// The sound of the ball meeting bat, pad or body, by the capsule it hit.
void GameAudioBallContact(int iCapsuleId);
// 1 on the last ball of the innings; the runs of the batsman out on this ball (0 for a duck).
int LastBallOfInnings(void);
int RunsForOutBatsman(void);

// ---------------------------------------------------------------------------------------
// The commentary's queue and speech (main thread)

// One entry of the queue: a comment chain waiting to play, or an event to raise when its
// delay runs out. Free when it has neither.
struct S_SpeechQueueEntry {
    S_SoundChain* pChain;
    int16_t sNumber;   // the event; 0 none
    float fDelay;      // seconds left before the entry is due
};
constexpr int kSpeechQueueSlots = 10;

// Queues an event after a delay in the lowest free slot; dropped when all ten are taken.
void GameAudioQueueEvent(int16_t sNumber, float fDelay);
// 1 when the front slot is taken; 1 when the front's delay has run out (0 or below); the
// front's event.
int GameAudioQueueNotEmpty(void);
int GameAudioQueueFrontDue(void);
int GameAudioQueueFrontEvent(void);
// Removes the front: the others move up one place.
void GameAudioQueuePop(void);
// Every slot's delay drops by the scene's frame time.
void GameAudioQueueTick(void);
// Destroys every queued chain and frees every slot.
void GameAudioClearQueue(void);
// The ten slots, front first (what the queue holds, for the debug tools and tests).
const S_SpeechQueueEntry* GameAudioQueueEntries(void);

// Where a commentator would speak: a phrase number and a delay. The game holds no speech
// bank, so nothing is said.
void GameAudioSpeak(int16_t sSpeech, float fDelay);
// Stops the commentary channel (the cut-scenes name it: 1) and drops every queued comment
// chain.
void GameAudioStopCommentary(int iChannel);
// Stops the commentary and plays the sound once on the commentary channel.
void GameAudioPlaySpeechStream(int iStream);
// A player's name as the commentary would say it: group 2 at full volume and the name's
// stream on the commentary channel. The names are not in this pack, so the engine refuses
// the id.
void GameAudioPlayNameSample(int iSpeech);
// The stream of a player's name: n + 4,541 with bit 1 of the flags set, else n + 3,526.
int SpeechNameSampleId(int iSpeech, int iFlags);
// Creates a comment chain of 8 segments at priority 3 and destroys it at once.
void GameAudioChainProbe(void);
// Decides whether the state of the match is worth a comment and, when it is, speaks;
// 1 when it spoke.
int MatchSituationComment(void);
// The last of the bowling side's 100 remembered bowlers (the playing direction's end) who
// is a spinner (kind 0) or of bowler type 4 or 7 (kind 1): his position, -1 for none.
int MatchSituationFindBowler(int iKind);

// ---------------------------------------------------------------------------------------
// The commentary's rules (main thread)

// One condition of a rule: a row of the predicate table. The file's first four bytes held
// the predicate's address on the original machine; they are kept as read and never used
// (the binding is kept beside the table, CommentaryRuleCondition).
struct S_RuleCondition {
    uint32_t pPredicate;        // as in the file; ignored
    uint8_t ucData4;            // carried, not interpreted
    uint8_t ucConditionIndex;   // row of the predicate table
    uint8_t aucData6[2];        // carried, not interpreted
};
static_assert(sizeof(S_RuleCondition) == 8);
static_assert(offsetof(S_RuleCondition, ucConditionIndex) == 5);

constexpr int kCommentaryRuleCount = 900;
constexpr int kRuleConditionCount = 16;

// One rule of "Sound\commentary_pc.bin" (216 bytes, no header; 900 of them).
struct S_CommentaryRule {
    uint8_t aucData0[6];        // carried, not interpreted
    uint8_t ucConditionCount;   // conditions in use, 0 to 16 (a larger count is taken as 16)
    uint8_t aucData7[81];       // carried, not interpreted
    S_RuleCondition asCondition[kRuleConditionCount];
};
static_assert(sizeof(S_CommentaryRule) == 216);
static_assert(offsetof(S_CommentaryRule, ucConditionCount) == 6);
static_assert(offsetof(S_CommentaryRule, asCondition) == 88);
constexpr size_t kCommentaryRulesBytes = sizeof(S_CommentaryRule) * kCommentaryRuleCount;
static_assert(kCommentaryRulesBytes == 194400);

// A predicate: no arguments, a whole number about the match as it stands.
typedef int (*ConditionPredicateFn)(void);
struct S_ConditionPredicate {
    const char* pszName;
    ConditionPredicateFn pfnPredicate;   // NULL for the last row only
};
// 175 named rows (0 to 174) and "END_OF_DATA".
constexpr int kConditionTableRows = 176;
constexpr int kConditionLastNamed = 174;
const S_ConditionPredicate* ConditionPredicateTable(void);
// The predicate of a row; NULL beyond row 174.
ConditionPredicateFn ConditionHandlerByIndex(uint8_t ucIndex);

// Clears the rules, reads the file from the pack (194,400 bytes at most; a short file
// leaves the rest zero; a missing one is logged and leaves the table empty) and binds each
// rule's conditions. The debug menu's refresh calls it.
void GameAudioLoadCommentaryRules(void);
// The 900 rules as read, and the predicate bound to condition i of rule r (NULL for none).
const S_CommentaryRule* CommentaryRules(void);
ConditionPredicateFn CommentaryRuleCondition(int iRule, int iCondition);
