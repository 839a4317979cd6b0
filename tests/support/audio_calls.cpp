// Stand-ins for the game audio events and the commentary's entry points, for the tests of the
// code that raises them: each notes its call (the event's number, the channel), so that a test
// asks what was raised without starting the sound engine. The events themselves have tests of
// their own (tests/sound_events). The raised events still reach the watcher, as they do in
// the game.
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"

void GameAudioEvent(int iEvent)
{
    if (iEvent < 1 || iEvent > 180)
        return;
    PendingNoteCall("GameAudioEvent", iEvent);
    GameNoteAudioEvent(iEvent);
}

void GameAudioFirePendingEvent(void)
{
    PendingNoteCall("GameAudioFirePendingEvent");
}

void GameAudioUpdate(void)
{
    PendingNoteCall("GameAudioUpdate");
}

void GameAudioEndOfOverScene(void)
{
    PendingNoteCall("GameAudioEndOfOverScene");
}

void GameAudioStopCommentary(int iChannel)
{
    PendingNoteCall("GameAudioStopCommentary", iChannel);
}

void GameAudioPlaySpeechStream(int iStream)
{
    PendingNoteCall("GameAudioPlaySpeechStream", iStream);
}

void GameAudioCloseToStumps(void)
{
    PendingNoteCall("GameAudioCloseToStumps");
}

void GameAudioRunningTick(void)
{
    PendingNoteCall("GameAudioRunningTick");
}

void GameAudioOverStarted(void)
{
    PendingNoteCall("GameAudioOverStarted");
}
