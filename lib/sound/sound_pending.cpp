// Placeholders: the sound pack and its decoders, game audio events and commentary are not
// built yet. Without the pack no sound decodes, so the engine plays nothing.
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "platform/audio/audio.h"

PENDING_FN void GameAudioEvent(int iEvent)
{
    if (iEvent < 1 || iEvent > 180)
        return;
    PendingNoteCall("GameAudioEvent", iEvent);
    PENDING_LOG_ONCE("GameAudioEvent");
}

PENDING_FN void GameAudioFirePendingEvent(void)
{
    PendingNoteCall("GameAudioFirePendingEvent");
}

PENDING_FN void GameAudioUpdate(void)
{
    PendingNoteCall("GameAudioUpdate");
}

PENDING_FN const S_SoundFileInf* SoundGetFileTable(void)
{
    return NULL;
}

PENDING_FN const S_SoundFileInf* SoundGetFileInf(int iId)
{
    return NULL;
}

PENDING_FN int32_t CreateSoundSegmentFromFile(PlatSndDevice* psDevice, S_SoundSegment* psSegment,
                                              const char* pszFullName)
{
    PENDING_LOG_ONCE("CreateSoundSegmentFromFile");
    return PLATSND_E_FAIL;
}

PENDING_FN int SoundPackOpen(const char* pszPath, const S_SoundFileInf* psTable)
{
    PendingNoteCall("SoundPackOpen");
    PENDING_LOG_ONCE("SoundPackOpen");
    return 0;
}

PENDING_FN void SoundPackClose(void)
{
    PendingNoteCall("SoundPackClose");
}

PENDING_FN S_GameAudioState* GameAudioGetState(void)
{
    static S_GameAudioState s_sState;
    return &s_sState;
}

PENDING_FN void GameAudioBallContact(int iCapsuleId)
{
    PendingNoteCall("GameAudioBallContact", iCapsuleId);
}

PENDING_FN void GameAudioPlaySpeechStream(int iStream)
{
    PendingNoteCall("GameAudioPlaySpeechStream", iStream);
    PENDING_LOG_ONCE("GameAudioPlaySpeechStream");
}

PENDING_FN void CommentaryNearStumps(void) { PendingNoteCall("CommentaryNearStumps"); }
PENDING_FN void CommentaryCountRun(void) { PendingNoteCall("CommentaryCountRun"); }
PENDING_FN int LastBallOfInnings(void) { return 0; }

PENDING_FN void CommentaryOverReset(void) {}

// No commentary plays yet: channels are silent and there is nothing to stop or note. The
// out batsman's runs are not known here; 1 keeps the duck's extra text away.
PENDING_FN void GameAudioNoteBowlerChange(void) { PendingNoteCall("GameAudioNoteBowlerChange"); }
PENDING_FN void GameAudioStopCommentary(int iChannel) { PendingNoteCall("GameAudioStopCommentary", iChannel); }
PENDING_FN int RunsForOutBatsman(void) { return 1; }
