// The replay's held playback as the crowd tests set it.
#include "tests/scene_crowd/crowd_scene.h"

int g_bTestReplayHeld = 0;
int ReplayIsPlayingNormally(void) { return g_bTestReplayHeld; }
