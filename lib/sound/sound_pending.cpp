// Placeholders: game audio events and commentary are not built yet, so nothing starts the
// sound engine and nothing is heard.
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

PENDING_FN void GameAudioEvent(int iEvent)
{
    if (iEvent < 1 || iEvent > 180)
        return;
    PendingNoteCall("GameAudioEvent", iEvent);
    PENDING_LOG_ONCE("GameAudioEvent");
    GameNoteAudioEvent(iEvent);
}

PENDING_FN void GameAudioFirePendingEvent(void)
{
    PendingNoteCall("GameAudioFirePendingEvent");
}

PENDING_FN void GameAudioUpdate(void)
{
    PendingNoteCall("GameAudioUpdate");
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
