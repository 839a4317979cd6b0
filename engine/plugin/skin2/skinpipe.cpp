// The skin pipeline: one node that skins and draws an atomic, made at the first engine start
// and kept in slot 0 of the plugin's pipeline slots.

#include "engine/driver/d3d8/d3d8.h"
#include "engine/os/os.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/skin2/skin2_local.h"
#include "engine/src/pipe/p2/p2.h"

namespace {

// Makes and frees the plugin's pipelines. Creation also records in the shared skin state whether
// the device does transform and lighting in hardware, and it returns the pipeline instead of
// storing it. Destruction works on the slots of that same state.
RxNodeDefinition s_sSkinAllInOneNode = {
    "nodeD3D8SkinAtomicAllInOne.csl",
    {SkinAtomicAllInOneNode, nullptr, nullptr, SkinAtomicAllInOnePipelineNodeInit, nullptr, nullptr, nullptr},
    0,
    nullptr,
    nullptr,
    0,
    nullptr,
    sizeof(SkinAllInOneCallBacks),
    FALSE,
    0,
};

}  // namespace

RxPipeline* SkinPipelineCreate(void) {
  const D3DCAPS8* pCaps = RwD3D8GetCaps();
  // Missing caps count as no hardware transform and lighting.
  g_sSkinState.hardwareTnL = pCaps != nullptr && (pCaps->DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
  RxPipeline* pPipeline = RxPipelineCreate();
  if (pPipeline == nullptr) {
    RwOsLogError("RpSkinPluginAttach: the skin pipeline could not be made");
    return nullptr;
  }
  pPipeline->uPluginId = rwID_SKINPLUGIN;
  pPipeline->uPluginData = rpSKINTYPEGENERIC;
  RxPipeline* pLocked = RxPipelineLock(pPipeline);
  // The steps short-circuit, so a failed lock, fragment or unlock ends in the same cleanup and the
  // half-built pipeline does not leak.
  if (pLocked == nullptr || RxLockedPipeAddFragment(pLocked, nullptr, &s_sSkinAllInOneNode, nullptr) == nullptr ||
      RxLockedPipeUnlock(pLocked) == nullptr) {
    RwOsLogError("RpSkinPluginAttach: the skin pipeline could not be built");
    RxPipelineDestroy(pPipeline);
    return nullptr;
  }
  return pPipeline;
}

void SkinPipelinesDestroy(void) {
  // The loop variable is a reference, so clearing it empties the slot itself and a second call
  // finds nothing to destroy.
  for (RxPipeline*& pPipeline : g_sSkinState.pipelines) {
    if (pPipeline != nullptr) {
      RxPipelineDestroy(pPipeline);
      pPipeline = nullptr;
    }
  }
}
