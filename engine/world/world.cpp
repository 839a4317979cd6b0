// The world library's attach step: its engine modules, registered in the order they open,
// then the extensions its objects keep in other classes.

#include "engine/world/mesh_internal.h"

RwBool RpWorldPluginAttach(void) {
  // The sector, world and stream modules join this list in their order as they are built,
  // and the ties' extensions and the pipelines' attach step after the modules.
  return RwEngineRegisterPlugin(RpMaterialModuleBlockSize(), rwID_MATERIALMODULE, RpMaterialModuleOpen,
                                RpMaterialModuleClose) >= 0 &&
         RwEngineRegisterPlugin(rpMESHMODULEBLOCKSIZE, rwID_MESHMODULE, RpMeshModuleOpen, RpMeshModuleClose) >= 0 &&
         RwEngineRegisterPlugin(rpGEOMETRYMODULEBLOCKSIZE, rwID_GEOMETRYMODULE, RpGeometryModuleOpen,
                                RpGeometryModuleClose) >= 0 &&
         RwEngineRegisterPlugin(RpClumpModuleBlockSize(), rwID_CLUMPMODULE, RpClumpModuleOpen, RpClumpModuleClose) >=
             0 &&
         RwEngineRegisterPlugin(RpLightModuleBlockSize(), rwID_LIGHTMODULE, RpLightModuleOpen, RpLightModuleClose) >=
             0 &&
         RpClumpMemberPluginAttach() && RpGeometryBinMeshPluginAttach() && RpAtomicRightsPluginAttach();
}
