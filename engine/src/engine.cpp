// The engine instance and its lifecycle: init builds the static record and the registry of
// core modules, open moves the instance to the heap with room for every module block, start
// runs every module's open step, and stop, close and term undo them in reverse.

#include <cstring>

#include "engine/os/os.h"
#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"

namespace {

// Serves as the instance from init until open and again after close. Open copies its fixed part to
// the heap and close copies it back, so settings made at init survive an open and close cycle.
RwGlobals s_sStaticGlobals;
// The registry's struct size starts at the fixed part, so plugin blocks are laid out behind
// RwGlobals. Open allocates iSizeOfStruct bytes in one piece for both.
RwPluginRegistry s_sEngineRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RwGlobals));

const RwChar kOnlySubSystemName[] = "Only rendering sub system";

// One row holds the arguments of one RwEngineRegisterPlugin call. A block size of 0, as in the
// colour row, registers open and close steps without reserving room in the instance.
struct CoreModule {
  RwUInt32 uPluginID;
  RwInt32 iBlockSize;
  RwPluginObjectConstructor pfnOpen;
  RwPluginObjectDestructor pfnClose;
};

// Registration order is also the order of the open steps at start (and the reverse of the
// close steps at stop): later modules use the errors, vectors and matrices of earlier ones.
const CoreModule kModulesBeforeAttach[] = {
    {rwID_ERRORMODULE, rwERRORMODULEBLOCKSIZE, RwErrorModuleOpen, RwErrorModuleClose},
    {rwID_VECTORMODULE, rwVECTORMODULEBLOCKSIZE, RwVectorModuleOpen, RwVectorModuleClose},
    {rwID_COLORMODULE, 0, RwColourModuleOpen, RwColourModuleClose},
    {rwID_MATRIXMODULE, rwMATRIXMODULEBLOCKSIZE, RwMatrixModuleOpen, RwMatrixModuleClose},
    {rwID_FRAMEMODULE, rwFRAMEMODULEBLOCKSIZE, RwFrameModuleOpen, RwFrameModuleClose},
    {rwID_STREAMMODULE, rwSTREAMMODULEBLOCKSIZE, RwStreamModuleOpen, RwStreamModuleClose},
    {rwID_CAMERAMODULE, rwCAMERAMODULEBLOCKSIZE, RwCameraModuleOpen, RwCameraModuleClose},
    {rwID_IMAGEMODULE, rwIMAGEMODULEBLOCKSIZE, RwImageModuleOpen, RwImageModuleClose},
    {rwID_RASTERMODULE, rwRASTERMODULEBLOCKSIZE, RwRasterModuleOpen, RwRasterModuleClose},
    {rwID_TEXTUREMODULE, rwTEXTUREMODULEBLOCKSIZE, RwTextureModuleOpen, RwTextureModuleClose},
    {rwID_PIPEMODULE, rxPIPELINEMODULEBLOCKSIZE, RxPipelineModuleOpen, RxPipelineModuleClose},
};
// Kept apart from the first table because RxPipelineModuleAttach has to run between the two
// registrations.
const CoreModule kModulesAfterAttach[] = {
    {rwID_IMMEDIATEMODULE, rwIM3DMODULEBLOCKSIZE, RwIm3DModuleOpen, RwIm3DModuleClose},
    {rwID_RESOURCESMODULE, rwRESOURCESMODULEBLOCKSIZE, RwResourcesModuleOpen, RwResourcesModuleClose},
};

// A failure does not end the loop: the remaining rows are still registered, and the result only
// tells whether every one of them succeeded.
RwBool RegisterModules(const CoreModule* pModules, size_t uCount) {
  RwBool bResult = TRUE;
  for (size_t i = 0; i < uCount; ++i) {
    // Registration yields the block's offset in the instance, so a negative value means failure.
    // The offset is not kept here.
    if (RwEngineRegisterPlugin(pModules[i].iBlockSize, pModules[i].uPluginID, pModules[i].pfnOpen,
                               pModules[i].pfnClose) < 0) {
      bResult = FALSE;
    }
  }
  return bResult;
}

// The copy of the fixed part carries the dirty-frame list head, whose links would still point
// into the record it was copied from.
void CopyFixedPart(RwGlobals* pDst, const RwGlobals* pSrc) {
  // Copies sizeof(RwGlobals) bytes and no more: the static record has no room for the module
  // blocks that follow the fixed part on the heap.
  std::memcpy(static_cast<void*>(pDst), pSrc, sizeof(RwGlobals));
  RwLinkListInitialize(&pDst->sDirtyFrameList);
}

// Reads through RwEngineInstance without a test, so callers need an instance. The device block
// belongs to the fixed part and therefore exists in the static record as well.
RwDevice* LiveDevice() { return &RwEngineInstance->sDevice; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Lifecycle

RwBool RwEngineInit(const RwMemoryFunctions* pMemFuncs, RwUInt32 uInitFlags, RwUInt32 uResArenaSize) {
  // A second init would re-point a live instance and could switch the free-list mode under
  // lists already allocated the other way, so the state is tested before anything changes.
  if (g_iRwEngineOpenCount != 0 || s_sStaticGlobals.iEngineStatus != rwENGINESTATUS_IDLE) {
    return FALSE;
  }
  // Comes first because the steps below write their settings through RwEngineInstance.
  RwEngineInstance = &s_sStaticGlobals;
  RwLinkListInitialize(&RwEngineInstance->sDirtyFrameList);
  RwFreeListInstallFunctions((uInitFlags & rwENGINEINITNOFREELISTS) != 0);
  RwEngineInstance->uResArenaInitSize = uResArenaSize;
  RwStringInstallDefaultFunctions(&RwEngineInstance->sStringFuncs);
  if (!RwMemoryModuleOpen(pMemFuncs)) {
    return FALSE;
  }
  RwOsInstallDefaultFileFunctions(&RwEngineInstance->sFileFuncs);
  if (!RwPluginRegistryModuleOpen()) {
    RwMemoryModuleClose();
    return FALSE;
  }
  // The && chain fixes the order: first table, pipeline attach, second table. A failing step keeps
  // the later ones from running.
  const RwBool bRegistered =
      RegisterModules(kModulesBeforeAttach, sizeof(kModulesBeforeAttach) / sizeof(kModulesBeforeAttach[0])) &&
      RxPipelineModuleAttach() &&
      RegisterModules(kModulesAfterAttach, sizeof(kModulesAfterAttach) / sizeof(kModulesAfterAttach[0]));
  // The device driver is registered last, once the core modules are in. On failure the two modules
  // opened above are closed in reverse order, and the status stays idle, so init may be called
  // again.
  if (!bRegistered || !RwD3D8DeviceRegisterPlugin()) {
    RwPluginRegistryModuleClose();
    RwMemoryModuleClose();
    return FALSE;
  }
  RwEngineInstance->iEngineStatus = rwENGINESTATUS_INITED;
  return TRUE;
}

RwBool RwEngineOpen(RwEngineOpenParams* pParams) {
  // Without a preceding init the pointer may be null. Pointing it at the static record gives the
  // status test below something to read, and that test then refuses the call.
  if (RwEngineInstance == nullptr) {
    RwEngineInstance = &s_sStaticGlobals;
  }
  // Open is accepted only between init and the next open. An instance that is already opened or
  // started is refused, so its heap block cannot be replaced and lost.
  if (RwEngineInstance->iEngineStatus != rwENGINESTATUS_INITED) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADENGINESTATE));
    return FALSE;
  }
  if (pParams == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NULLP));
    return FALSE;
  }
  // Fetched before the allocation, so a missing driver leaves nothing to undo.
  RwDevice* pDriver = RwD3D8DeviceGetHandle();
  if (pDriver == nullptr) {
    return FALSE;
  }
  // The size is fixed here: the block is not enlarged later, so engine plugins must be registered
  // before open to get room in it.
  const size_t uSize = static_cast<size_t>(s_sEngineRegistry.iSizeOfStruct);
  RwGlobals* pLive = static_cast<RwGlobals*>(RwMalloc(uSize));
  if (pLive == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uSize));
    return FALSE;
  }
  // The module blocks start out zeroed; the fixed part is overwritten by the copy that follows.
  std::memset(static_cast<void*>(pLive), 0, uSize);
  CopyFixedPart(pLive, &s_sStaticGlobals);
  // Switched only after the copy, so code that goes through RwEngineInstance finds a filled
  // record.
  RwEngineInstance = pLive;

  // The driver fills the live device block; until it has, requests go to its own record.
  RwDeviceSystemRequest(pDriver, rwDEVICEREQ_REGISTER, &pLive->sDevice, &pLive->sMemoryFuncs, 0);
  // If the driver cannot open, the state is copied back and the static record becomes the instance
  // again before the heap block is freed. Nothing reached through RwEngineInstance then points
  // into freed memory.
  if (!RwDeviceSystemRequest(pDriver, rwDEVICEREQ_OPEN, nullptr, pParams, 0)) {
    CopyFixedPart(&s_sStaticGlobals, pLive);
    RwEngineInstance = &s_sStaticGlobals;
    RwErrorModuleInstanceGone();
    RwFree(pLive);
    return FALSE;
  }
  RwDeviceSystemRequest(pDriver, rwDEVICEREQ_STANDARDS, pLive->apfnStdFunc, nullptr, rwSTANDARDNUMOFSTANDARD);
  // Counted only after the driver has opened. While the count is not zero, both RwEngineInit and
  // RwEngineTerm refuse to run.
  ++g_iRwEngineOpenCount;
  pLive->iEngineStatus = rwENGINESTATUS_OPENED;
  return TRUE;
}

RwBool RwEngineStart(void) {
  // The request raises the device error itself; the window keeps it readable although the
  // error module is not open yet.
  RwErrorStartWindow(TRUE);
  // The device is started before the module open steps, and a failure here returns at once because
  // no module has been opened yet.
  const RwBool bDeviceStarted = RwDeviceSystemRequest(LiveDevice(), rwDEVICEREQ_START, nullptr, nullptr, 0);
  RwErrorStartWindow(FALSE);
  if (!bDeviceStarted) {
    return FALSE;
  }
  // Runs the open step of each registered module on the instance. If that fails the device is
  // stopped again and the status is left unchanged, so the instance does not count as started.
  if (RwPluginRegistryInitObject(&s_sEngineRegistry, RwEngineInstance) == nullptr) {
    RwDeviceSystemRequest(LiveDevice(), rwDEVICEREQ_STOP, nullptr, nullptr, 0);
    return FALSE;
  }
  // Has to wait until the image module is open, and takes its value from the live device block.
  RwImageSetGamma(RwEngineInstance->sDevice.fGammaCorrection);
  RwDeviceSystemRequest(LiveDevice(), rwDEVICEREQ_FINALIZESTART, nullptr, nullptr, 0);
  RwEngineInstance->iEngineStatus = rwENGINESTATUS_STARTED;
  return TRUE;
}

RwBool RwEngineStop(void) {
  // Sent while the modules are still open, mirroring the finalize request that start sends after
  // they have opened.
  RwDeviceSystemRequest(LiveDevice(), rwDEVICEREQ_INITIATESTOP, nullptr, nullptr, 0);
  RwPluginRegistryDeInitObject(&s_sEngineRegistry, RwEngineInstance);
  const RwBool bStopped = RwDeviceSystemRequest(LiveDevice(), rwDEVICEREQ_STOP, nullptr, nullptr, 0);
  // The status goes back to opened only when the device confirms the stop.
  if (bStopped) {
    RwEngineInstance->iEngineStatus = rwENGINESTATUS_OPENED;
  }
  return bStopped;
}

RwBool RwEngineClose(void) {
  // The static record being current means that open has not succeeded since the last close.
  if (RwEngineInstance == &s_sStaticGlobals || RwEngineInstance == nullptr) {
    return FALSE;  // no live instance to close
  }
  // If the driver refuses, the function returns before changing anything: instance, count and
  // status stay as they were.
  if (!RwDeviceSystemRequest(LiveDevice(), rwDEVICEREQ_CLOSE, nullptr, nullptr, 0)) {
    return FALSE;
  }
  RwGlobals* pLive = RwEngineInstance;
  // Must precede the free: the static record takes over the current settings, and RwEngineInstance
  // is moved to it before the block goes.
  CopyFixedPart(&s_sStaticGlobals, pLive);
  RwEngineInstance = &s_sStaticGlobals;
  RwErrorModuleInstanceGone();
  RwFree(pLive);
  --g_iRwEngineOpenCount;
  // The copy brought the live status along, so it is set back here. The engine can then be opened
  // again without another init.
  RwEngineInstance->iEngineStatus = rwENGINESTATUS_INITED;
  return TRUE;
}

RwBool RwEngineTerm(void) {
  if (g_iRwEngineOpenCount != 0) {
    return FALSE;
  }
  // After a close this changes nothing; it matters when no instance was ever set, since the status
  // is written through the pointer below.
  RwEngineInstance = &s_sStaticGlobals;
  RwPluginRegistryModuleClose();
  RwMemoryModuleClose();
  // Idle is the status RwEngineInit asks for, so a new init is possible from here on.
  RwEngineInstance->iEngineStatus = rwENGINESTATUS_IDLE;
  return TRUE;
}

RwInt32 RwEngineRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnOpen,
                               RwPluginObjectDestructor pfnClose) {
  // No copy callback is passed, because the instance moves by CopyFixedPart and not through the
  // registry. The result is the block's offset, negative on failure.
  return RwPluginRegistryAddPlugin(&s_sEngineRegistry, iSize, uPluginID, pfnOpen, pfnClose, nullptr);
}

RwInt32 RwEngineGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sEngineRegistry, uPluginID);
}

// ---------------------------------------------------------------------------------------
// Device queries

RwBool RwDeviceSystemRequest(RwDevice* pDevice, RwInt32 iRequest, void* pOut, void* pInOut, RwInt32 iNumber) {
  RwBool bResult = FALSE;
  // The driver is asked first. A null device or an empty system function counts as an unanswered
  // request and goes on to the core's own answers.
  if (pDevice != nullptr && pDevice->pfnSystem != nullptr) {
    bResult = pDevice->pfnSystem(iRequest, pOut, pInOut, iNumber);
  }
  if (!bResult) {
    // The core answers the sub-system and start/stop hand-over requests for a driver that
    // does not: there is always exactly one rendering sub-system.
    switch (iRequest) {
      case rwDEVICEREQ_GETNUMSUBSYSTEMS:
        *static_cast<RwInt32*>(pOut) = 1;
        bResult = TRUE;
        break;
      case rwDEVICEREQ_GETSUBSYSTEMINFO:
        // Index 0 is the only sub-system the core can describe. Index 1, for example, leaves the
        // result FALSE and ends in the device error below.
        if (iNumber == 0) {
          RwEngineInstance->sStringFuncs.pfnStrcpy(static_cast<RwSubSystemInfo*>(pOut)->szName, kOnlySubSystemName);
          bResult = TRUE;
        }
        break;
      case rwDEVICEREQ_GETCURRENTSUBSYSTEM:
        *static_cast<RwInt32*>(pOut) = 0;
        bResult = TRUE;
        break;
      case rwDEVICEREQ_SETSUBSYSTEM:
        // Selecting sub-system 0 succeeds without any effect, as it is the current one already;
        // any other index fails.
        bResult = iNumber == 0;
        break;
      case rwDEVICEREQ_FINALIZESTART:
      case rwDEVICEREQ_INITIATESTOP:
        bResult = TRUE;
        break;
      default:
        break;
    }
  }
  // Tested after the fallback, so an error is raised only for requests that neither the driver nor
  // the core could answer. The request number goes into the error.
  if (!bResult) {
    RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(E_RW_DEVICEERROR, iRequest));
  }
  return bResult;
}

namespace {

// A number the device answers, or -1 when it does not.
RwInt32 QueryInt(RwInt32 iRequest) {
  // Failure is reported as -1 because 0 is a valid answer, for instance as an index.
  RwInt32 iValue = 0;
  return RwDeviceSystemRequest(LiveDevice(), iRequest, &iValue, nullptr, 0) ? iValue : -1;
}

}  // namespace

// The core answers this request itself when the driver does not, so the result is then 1 and not
// -1.
RwInt32 RwEngineGetNumSubSystems(void) {
  return QueryInt(rwDEVICEREQ_GETNUMSUBSYSTEMS);
}

RwSubSystemInfo* RwEngineGetSubSystemInfo(RwSubSystemInfo* pInfo, RwInt32 iIndex) {
  // Checked up front because the core's fallback answer writes the name straight through this
  // pointer.
  if (pInfo == nullptr) {
    return nullptr;
  }
  return RwDeviceSystemRequest(LiveDevice(), rwDEVICEREQ_GETSUBSYSTEMINFO, pInfo, nullptr, iIndex) ? pInfo : nullptr;
}

RwInt32 RwEngineGetCurrentSubSystem(void) {
  return QueryInt(rwDEVICEREQ_GETCURRENTSUBSYSTEM);
}

RwBool RwEngineSetSubSystem(RwInt32 iIndex) {
  return RwDeviceSystemRequest(LiveDevice(), rwDEVICEREQ_SETSUBSYSTEM, nullptr, nullptr, iIndex);
}

// The core has no fallback for the video mode requests: if the driver does not answer, the device
// error is raised and the result is -1.
RwInt32 RwEngineGetNumVideoModes(void) {
  return QueryInt(rwDEVICEREQ_GETNUMVIDEOMODES);
}

RwVideoMode* RwEngineGetVideoModeInfo(RwVideoMode* pMode, RwInt32 iIndex) {
  if (pMode == nullptr) {
    return nullptr;
  }
  return RwDeviceSystemRequest(LiveDevice(), rwDEVICEREQ_GETVIDEOMODEINFO, pMode, nullptr, iIndex) ? pMode : nullptr;
}

RwInt32 RwEngineGetCurrentVideoMode(void) {
  return QueryInt(rwDEVICEREQ_GETCURRENTVIDEOMODE);
}

RwBool RwEngineSetVideoMode(RwInt32 iIndex) {
  return RwDeviceSystemRequest(LiveDevice(), rwDEVICEREQ_USEVIDEOMODE, nullptr, nullptr, iIndex);
}

RwInt32 RwEngineGetTextureMemorySize(void) {
  return QueryInt(rwDEVICEREQ_GETTEXMEMSIZE);
}

RwInt32 RwEngineGetMaxTextureSize(void) {
  return QueryInt(rwDEVICEREQ_GETMAXTEXTURESIZE);
}

RwBool RwEngineSetFocus(RwBool bFocus) {
  // The focus flag travels in the request's number argument.
  return RwDeviceSystemRequest(LiveDevice(), rwDEVICEREQ_FOCUS, nullptr, nullptr, bFocus);
}

// A build constant, so it can be asked for before init.
RwInt32 RwEngineGetVersion(void) { return rwLIBRARYVERSION; }

void* RwEngineGetMetrics(void) { return RwEngineInstance != nullptr ? RwEngineInstance->pMetrics : nullptr; }

RwInt32 RwEngineGetOpenCount(void) { return g_iRwEngineOpenCount; }

// ---------------------------------------------------------------------------------------
// Immediate-mode entry points

RwBool RwRenderStateSet(RwInt32 iState, void* pValue) {
  // Setting a state needs a current camera and raises an error without one; RwRenderStateGet has
  // no such condition.
  if (RwEngineInstance->pCurCamera == nullptr) {
    RwErrorRaise(rwID_COREPLUGIN, E_RW_NOCAMERAUPDATE);
    return FALSE;
  }
  const RwRenderStateSetFunction pfn = LiveDevice()->pfnRenderStateSet;
  // An empty driver slot gives FALSE without raising an error. The other immediate-mode calls
  // below treat empty slots the same way.
  return pfn != nullptr ? pfn(iState, pValue) : FALSE;
}

RwBool RwRenderStateGet(RwInt32 iState, void* pOutValue) {
  const RwRenderStateGetFunction pfn = LiveDevice()->pfnRenderStateGet;
  return pfn != nullptr ? pfn(iState, pOutValue) : FALSE;
}

RwReal RwIm2DGetNearScreenZ(void) { return LiveDevice()->fNearScreenZ; }

RwReal RwIm2DGetFarScreenZ(void) { return LiveDevice()->fFarScreenZ; }

RwBool RwIm2DRenderLine(RwIm2DVertex* pVertices, RwInt32 iNumVertices, RwInt32 iVert1, RwInt32 iVert2) {
  const RwIm2DRenderLineFunction pfn = LiveDevice()->pfnIm2DRenderLine;
  return pfn != nullptr ? pfn(pVertices, iNumVertices, iVert1, iVert2) : FALSE;
}

RwBool RwIm2DRenderTriangle(RwIm2DVertex* pVertices, RwInt32 iNumVertices, RwInt32 iVert1, RwInt32 iVert2,
                            RwInt32 iVert3) {
  const RwIm2DRenderTriangleFunction pfn = LiveDevice()->pfnIm2DRenderTriangle;
  return pfn != nullptr ? pfn(pVertices, iNumVertices, iVert1, iVert2, iVert3) : FALSE;
}

RwBool RwIm2DRenderPrimitive(RwInt32 iPrimType, RwIm2DVertex* pVertices, RwInt32 iNumVertices) {
  const RwIm2DRenderPrimitiveFunction pfn = LiveDevice()->pfnIm2DRenderPrimitive;
  return pfn != nullptr ? pfn(iPrimType, pVertices, iNumVertices) : FALSE;
}

RwBool RwIm2DRenderIndexedPrimitive(RwInt32 iPrimType, RwIm2DVertex* pVertices, RwInt32 iNumVertices,
                                    RwImVertexIndex* pIndices, RwInt32 iNumIndices) {
  const RwIm2DRenderIndexedPrimitiveFunction pfn = LiveDevice()->pfnIm2DRenderIndexedPrimitive;
  return pfn != nullptr ? pfn(iPrimType, pVertices, iNumVertices, pIndices, iNumIndices) : FALSE;
}
