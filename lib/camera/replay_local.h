// What the replay recorder's files share inside the module.
#pragma once

#include "lib/camera/camera.h"

// The match's replay buffer (ReplayCreate to ReplayDestroy), NULL outside.
extern S_ReplayBuffer* g_psReplayBuffer;
