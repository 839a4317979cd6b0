// The match's replay buffer pointer, alone in its file so that asking whether a replay plays
// links nothing of the recorder.
#include "lib/camera/replay_local.h"

S_ReplayBuffer* g_psReplayBuffer;
