// p2.h: the render-pipeline system and immediate-mode 3D. The engine lifecycle registers the
// pipeline module and the immediate-mode module on the instance and attaches the pipeline
// system between them.
#pragma once

#include "engine/src/plcore/plcore.h"

// Instance block sizes registered by RwEngineInit (the module's block must fit).
enum RxP2ModuleBlockSize {
  rxPIPELINEMODULEBLOCKSIZE = 192,
  rwIM3DMODULEBLOCKSIZE = 232,
};

// Called after the pipeline module's registration.
RwBool RxPipelineModuleAttach(void);
void* RxPipelineModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RxPipelineModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);

void* RwIm3DModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwIm3DModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);

struct RwCamera;
// The pipelines' per-camera hook, run at the end of every successful camera begin-update.
void RxPipelineInitForCamera(RwCamera* pCamera);

enum RwPrimitiveType {
  rwPRIMTYPENAPRIMTYPE = 0,
  rwPRIMTYPELINELIST = 1,
  rwPRIMTYPEPOLYLINE = 2,
  rwPRIMTYPETRILIST = 3,
  rwPRIMTYPETRISTRIP = 4,
  rwPRIMTYPETRIFAN = 5,
  rwPRIMTYPEPOINTLIST = 6,
};
