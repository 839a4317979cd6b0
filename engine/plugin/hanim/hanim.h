// hanim.h: hierarchical animation: skeletons of animation nodes attached to frames.
// Not built yet: only the attach step exists (see hanim_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpHAnimPluginAttach(void);

struct RpHAnimHierarchy;
// One matrix per skeleton node.
RwMatrix* RpHAnimHierarchyGetMatrixArray(RpHAnimHierarchy* pHierarchy);
