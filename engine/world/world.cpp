// The world library's attach step: its engine modules, registered in the order they open.

#include "engine/world/mesh_internal.h"

RwBool RpWorldPluginAttach(void) {
  // The geometry, clump, light, sector, world and stream modules join this list in their
  // order as they are built.
  return RwEngineRegisterPlugin(RpMaterialModuleBlockSize(), rwID_MATERIALMODULE, RpMaterialModuleOpen,
                                RpMaterialModuleClose) >= 0 &&
         RwEngineRegisterPlugin(rpMESHMODULEBLOCKSIZE, rwID_MESHMODULE, RpMeshModuleOpen, RpMeshModuleClose) >= 0;
}
