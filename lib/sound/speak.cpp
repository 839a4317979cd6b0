// The speech hook: where a commentator would say a phrase. The game holds no speech bank,
// so nothing is said; the events and the crowd call it wherever a comment belongs.
#include "lib/sound/sound.h"

void GameAudioSpeak(int16_t sSpeech, float fDelay)
{
    (void)sSpeech;
    (void)fDelay;
}
