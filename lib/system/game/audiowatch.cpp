// The watcher of raised game audio events. Main thread only, like the audio events.
#include "lib/system/game/game.h"

namespace {
GameAudioEventWatch g_pfnAudioEventWatch;
}  // namespace

void GameSetAudioEventWatch(GameAudioEventWatch pfnWatch)
{
    g_pfnAudioEventWatch = pfnWatch;
}

void GameNoteAudioEvent(int iEvent)
{
    if (g_pfnAudioEventWatch != nullptr)
        g_pfnAudioEventWatch(iEvent);
}
