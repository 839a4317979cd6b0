// Private to the bowling code: the other modules' services it calls.
#pragma once

#include "engine/src/plcore/plcore.h"

#include "lib/fielder/fielder.h"
#include "lib/match/pending/pending.h"
#include "lib/match/clock/clock.h"
#include "lib/scene/scene.h"

// --- Services the delivery machine calls (owners' names and forms) ---

// Umpire: the front-foot no-ball (flag and its sound) and the replay's release stamp.
void UmpireCallNoBall(void);
void UmpireMarkReleaseTime(void);

// The scene, camera, fielding, overlay and rain services it calls live in their owners'
// headers (included above).
#include "lib/camera/camera.h"
#include "lib/overlay/overlay.h"

// --- Inside the delivery machine ---

// Lays the computer bowler's marker path from the marker to his chosen point (aim.cpp).
void BowlingPlaceCpuMarker(S_Game* psGame);
// Forgets whose the batsman's two bowler-memory blocks are (a new match's first delivery
// fills them afresh).
void BowlerMemoryReset(void);
