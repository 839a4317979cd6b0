// Not built yet: the display driver. This stand-in answers the requests the engine core sends
// so that the engine can be initialised, opened, started, stopped and closed without a
// device: one 640x480x32 windowed mode, no sub-systems of its own, and standard functions that
// refuse every operation. It draws nothing. A program links either this module or the real
// driver, never both.

#include <cstring>

#include "engine/src/rwcore.h"

namespace {

constexpr RwInt32 kModeWidth = 640;
constexpr RwInt32 kModeHeight = 480;
constexpr RwInt32 kModeDepth = 32;
constexpr RwInt32 kMaxTextureSize = 2048;

RwBool RefuseStandard(void*, void*, RwInt32) { return FALSE; }

RwBool StandInSystem(RwInt32 iRequest, void* pOut, void* pInOut, RwInt32 iNumber);

RwDevice s_sDevice = {1.0f, StandInSystem, 0.0f, 1.0f, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      {nullptr, nullptr, nullptr, nullptr}};

RwBool StandInSystem(RwInt32 iRequest, void* pOut, void* pInOut, RwInt32 iNumber) {
  switch (iRequest) {
    case rwDEVICEREQ_OPEN:
    case rwDEVICEREQ_CLOSE:
    case rwDEVICEREQ_START:
    case rwDEVICEREQ_FOCUS:
      return TRUE;
    case rwDEVICEREQ_STOP:
      RwFpuRestoreControlWord();
      return TRUE;
    case rwDEVICEREQ_FINALIZESTART:
      RwFpuForceSinglePrecision();
      return TRUE;
    case rwDEVICEREQ_REGISTER:
      *static_cast<RwDevice*>(pOut) = s_sDevice;
      return TRUE;
    case rwDEVICEREQ_STANDARDS: {
      RwStandardFunc* ppfn = static_cast<RwStandardFunc*>(pOut);
      for (RwInt32 i = 0; i < iNumber; ++i) {
        ppfn[i] = RefuseStandard;
      }
      return TRUE;
    }
    case rwDEVICEREQ_GETNUMVIDEOMODES:
      *static_cast<RwInt32*>(pOut) = 1;
      return TRUE;
    case rwDEVICEREQ_GETVIDEOMODEINFO: {
      if (iNumber != 0) {
        return FALSE;
      }
      RwVideoMode* pMode = static_cast<RwVideoMode*>(pOut);
      std::memset(pMode, 0, sizeof(*pMode));
      pMode->iWidth = kModeWidth;
      pMode->iHeight = kModeHeight;
      pMode->iDepth = kModeDepth;
      return TRUE;
    }
    case rwDEVICEREQ_USEVIDEOMODE:
      return iNumber == 0;
    case rwDEVICEREQ_GETCURRENTVIDEOMODE:
      *static_cast<RwInt32*>(pOut) = 0;
      return TRUE;
    case rwDEVICEREQ_GETMAXTEXTURESIZE:
      *static_cast<RwInt32*>(pOut) = kMaxTextureSize;
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

RwDevice* RwD3D8DeviceGetHandle(void) { return &s_sDevice; }

RwBool RwD3D8DeviceRegisterPlugin(void) { return TRUE; }
