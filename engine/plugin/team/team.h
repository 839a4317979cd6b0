// team.h: teams of players drawn together with level of detail and planar shadows.
// Not built yet: only the attach step exists (see team_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpTeamPluginAttach(void);
