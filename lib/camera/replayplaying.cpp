// Whether a replay plays back: asked by cameras, shadows, level of detail, animation and the
// ball. Kept apart from the recorder, which reaches far into the match, so that what only
// asks this links nothing more.
#include "lib/camera/replay_local.h"

int ReplayIsPlaying(void) { return g_psReplayBuffer != NULL && g_psReplayBuffer->iState == REPLAY_PLAYING ? 1 : 0; }
