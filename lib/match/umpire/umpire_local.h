// Private to the umpires: the other modules' services the umpire code calls.
#pragma once

#include "engine/src/plcore/plcore.h"

struct S_Game;
struct S_GameEngine;
struct S_CameraList;

#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/overlay/overlay.h"
#include "lib/sound/sound.h"
