// Stand-ins for the sound engine's pause, shut-up and close, for the tests of the flows that
// call them: each notes its call, and the pause is counted as the engine counts it. (The
// engine has tests of its own; it does nothing before it is started.)
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"

namespace {
int s_iSoundCallsPauseCount;
}

void SoundPause(void)
{
    PendingNoteCall("SoundPause");
    ++s_iSoundCallsPauseCount;
}

void SoundResume(void)
{
    PendingNoteCall("SoundResume");
    if (s_iSoundCallsPauseCount > 0)
        --s_iSoundCallsPauseCount;
}

int SoundIsPaused(void)
{
    return s_iSoundCallsPauseCount > 0 ? 1 : 0;
}

void SoundShutUp(void)
{
    PendingNoteCall("SoundShutUp");
}

void SoundClose(void)
{
    PendingNoteCall("SoundClose");
    s_iSoundCallsPauseCount = 0;
}
