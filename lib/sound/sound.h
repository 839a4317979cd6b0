// Audio and commentary: game audio events, the sound pack and the counted pause.
// Not built yet: what exists are the services the start-up, the window and the game flow
// call, as placeholders (sound_pending.cpp).
#pragma once

#include <cstdint>

// One row of the sound file table (laid out by the sound engine).
struct S_SoundFileInf;

// Raises a numbered game audio event (1 to 180; others are ignored).
void GameAudioEvent(int iEvent);
// Raises the pending event stored earlier and clears it.
void GameAudioFirePendingEvent(void);
// One step of the audio system's per-frame update.
void GameAudioUpdate(void);

// The sound file table the pack is read through.
const S_SoundFileInf* SoundGetFileTable(void);
// Opens the sound pack; 1 on success.
int SoundPackOpen(const char* pszPath, const S_SoundFileInf* psTable);
void SoundPackClose(void);

// Counted pause and resume of every playing sound: each pause is undone by one resume.
void SoundPause(void);
void SoundResume(void);
// 1 while the counted pause is in force.
int SoundIsPaused(void);
// Stops every sound (match unload).
void SoundShutUp(void);
// Stops the sound system (program end).
void SoundClose(void);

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
// (0 for a duck) and whether a channel is playing.
void GameAudioNoteBowlerChange(void);
void GameAudioStopCommentary(int iChannel);
int RunsForOutBatsman(void);
int SoundIsChannelBusy(int iChannel);
