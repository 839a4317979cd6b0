// The engine as the team tests and benchmark run it: the null device at 640 x 480 x 32 full
// screen, the plugins attached in the game's order.
#pragma once

#include <cstdlib>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/team/team.h"
#include "engine/world/world.h"
#include "platform/device/device.h"

// Each step's result goes to its flag, so that a failed start is taken down as far as it got.
inline bool TeamTestEngineStart(bool* pbInited, bool* pbOpened, bool* pbStarted,
                                const RwMemoryFunctions* pMemory = nullptr) {
  unsetenv(kPlatDeviceEnvFail);
  setenv(kPlatDeviceEnvSelect, "null", 1);
  PlatNullDeviceResetConfig();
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
