// The engine as the team tests and benchmark run it: the null device at 640 x 480 x 32 full
// screen, the plugins attached in the game's order.
#pragma once

#include <cstdlib>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/team/team.h"
#include "engine/world/world.h"
#include "platform/device/device.h"

// Each step's result goes to its flag, so that a failed start is taken down as far as it got.
// A vertex-shader version above 0 makes the null device report it with that many constants.
inline bool TeamTestEngineStart(bool* pbInited, bool* pbOpened, bool* pbStarted,
                                const RwMemoryFunctions* pMemory = nullptr, uint32_t uVertexShaderVersion = 0,
                                uint32_t uVertexShaderConstants = 0) {
  unsetenv(kPlatDeviceEnvFail);
  setenv(kPlatDeviceEnvSelect, "null", 1);
  PlatNullDeviceResetConfig();
  if (uVertexShaderVersion != 0) {
    S_PlatNullDeviceConfig sConfig = *PlatNullDeviceGetConfig();
    sConfig.asAdapters[0].sCaps.VertexShaderVersion = uVertexShaderVersion;
    sConfig.asAdapters[0].sCaps.MaxVertexShaderConst = uVertexShaderConstants;
    PlatNullDeviceSetConfig(&sConfig);
  }
  RwEngineOpenParams sParams = {nullptr};
  *pbInited = RwEngineInit(pMemory, 0, 0x400000);
  if (!*pbInited || !(RpWorldPluginAttach() && RtAnimInitialize() && RpHAnimPluginAttach() && RpSkinPluginAttach() &&
                      RpTeamPluginAttach() && RpMatFXPluginAttach())) {
    return false;
  }
  *pbOpened = RwEngineOpen(&sParams);
  if (!*pbOpened) return false;
  for (RwInt32 i = 0; i < RwEngineGetNumVideoModes(); i++) {
    RwVideoMode sMode;
    if (RwEngineGetVideoModeInfo(&sMode, i) && sMode.iWidth == 640 && sMode.iDepth == 32 &&
        (sMode.iFlags & rwVIDEOMODEEXCLUSIVE)) {
      RwEngineSetVideoMode(i);
      break;
    }
  }
  *pbStarted = RwEngineStart();
  return *pbStarted;
}

inline void TeamTestEngineStop(bool bInited, bool bOpened, bool bStarted) {
  if (bStarted) RwEngineStop();
  if (bOpened) RwEngineClose();
  if (bInited) RwEngineTerm();
  PlatNullDeviceResetConfig();
}

// Takes down what a team test made: the team, the dictionary, the source atomics with their
// frames, then the loose frames (with whatever hangs below them).
inline void TeamTestDestroyModels(RpTeam* pTeam, RpTeamDictionary* pDictionary, const std::vector<RpAtomic*>& apSources,
                                  const std::vector<RwFrame*>& apFrames) {
  if (pTeam != nullptr) RpTeamDestroy(pTeam);
  if (pDictionary != nullptr) RpTeamDictionaryDestroy(pDictionary);
  for (RpAtomic* p : apSources) {
    RwFrame* pFrame = RpAtomicGetFrame(p);
    RpAtomicSetFrame(p, nullptr);
    RpAtomicDestroy(p);
    if (pFrame != nullptr) RwFrameDestroy(pFrame);
  }
  for (RwFrame* p : apFrames) RwFrameDestroyHierarchy(p);
}

// A 640 x 480 camera at the origin looking along +z, near 1, far 50, view window 1 x 1: at
// depth z the view spans -z to z across and up.
inline RwCamera* TeamTestCamera(void) {
  RwCamera* pCamera = RwCameraCreate();
  RwCameraSetFrame(pCamera, RwFrameCreate());
  RwCameraSetRaster(pCamera, RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA));
  RwCameraSetZRaster(pCamera, RwRasterCreate(640, 480, 0, rwRASTERTYPEZBUFFER));
  RwCameraSetNearClipPlane(pCamera, 1.0f);
  RwCameraSetFarClipPlane(pCamera, 50.0f);
  const RwV2d sWindow = {1.0f, 1.0f};
  RwCameraSetViewWindow(pCamera, &sWindow);
  return pCamera;
}
