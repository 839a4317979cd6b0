// Not built yet. The engine start-up attaches this module in its fixed place among the
// others; until it exists the attach registers nothing and succeeds, so that the modules
// attached after it still start.

#include "engine/plugin/hanim/hanim.h"

RwBool RpHAnimPluginAttach(void) { return TRUE; }

RW_PENDING RwMatrix* RpHAnimHierarchyGetMatrixArray(RpHAnimHierarchy* pHierarchy) { return NULL; }
