// Not built yet: the render-pipeline system and immediate-mode 3D. Their modules only open
// and close, so that the engine starts with every core module registered, and the
// per-camera hook has nothing to prepare.

#include "engine/src/pipe/p2/p2.h"

RwBool RxPipelineModuleAttach(void) { return TRUE; }

void* RxPipelineModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }

void* RxPipelineModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }

void* RwIm3DModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }

void* RwIm3DModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }

RW_PENDING void RxPipelineInitForCamera(RwCamera* pCamera) { RW_PENDING_LOG_ONCE("RxPipelineInitForCamera"); }
