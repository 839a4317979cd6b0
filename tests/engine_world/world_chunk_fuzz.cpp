// Fuzz target: the material, material-list and bin-mesh readers over a memory stream. The
// first byte picks the reader; the bin mesh is read for a fixed owner of two materials and
// sixteen vertices (bit 1 of the first byte makes the owner native).

#include <cstddef>
#include <cstdint>

#include "engine/world/world.h"

namespace {

RpMaterialList* FuzzOwnerMaterials() {
  static RpMaterialList s_sList;
  static bool s_bStarted = false;
  if (!s_bStarted) {
    RwEngineOpenParams sParams = {nullptr};
    if (!RwEngineInit(nullptr, 0, 0) || !RpWorldPluginAttach() || !RwEngineOpen(&sParams) || !RwEngineStart()) {
      return nullptr;
    }
    RpMaterialListInitialize(&s_sList);
    for (int i = 0; i < 2; ++i) {
      RpMaterial* pMaterial = RpMaterialCreate();
      RpMaterialListAppendMaterial(&s_sList, pMaterial);
      RpMaterialDestroy(pMaterial);
    }
    s_bStarted = true;
  }
  return &s_sList;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  RpMaterialList* pOwner = FuzzOwnerMaterials();
  if (pOwner == nullptr || pData == nullptr || uSize < 1 || uSize > (1u << 20)) {
    return 0;
  }
  const uint8_t uChoice = pData[0];
  RwMemory sMemory = {const_cast<RwUInt8*>(pData + 1), static_cast<RwUInt32>(uSize - 1)};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) {
    return 0;
  }
  switch (uChoice % 3) {
    case 0:
      if (RwStreamFindChunk(pStream, rwID_MATERIAL, nullptr, nullptr)) {
        if (RpMaterial* pMaterial = RpMaterialStreamRead(pStream)) {
          RpMaterialDestroy(pMaterial);
        }
      }
      break;
    case 1:
      if (RwStreamFindChunk(pStream, rwID_MATLIST, nullptr, nullptr)) {
        RpMaterialList sList;
        RpMaterialListInitialize(&sList);
        if (RpMaterialListStreamRead(pStream, &sList) != nullptr) {
          RpMaterialListDeinitialize(&sList);
        }
      }
      break;
    default: {
      const RwBool bNative = (uChoice & 2) != 0;
      RpMeshHeader* pHeader =
          RpBinMeshStreamRead(pStream, static_cast<RwInt32>(uSize - 1), pOwner, bNative, 16);
      if (pHeader != nullptr) {
        // Everything the header claims must be readable.
        RwUInt32 uSum = 0;
        RpMesh* pMeshes = RpMeshHeaderGetMeshes(pHeader);
        for (RwUInt32 i = 0; i < pHeader->uNumMeshes; ++i) {
          for (RwUInt32 j = 0; pMeshes[i].puIndices != nullptr && j < pMeshes[i].uNumIndices; ++j) {
            uSum += pMeshes[i].puIndices[j];
          }
          uSum += pMeshes[i].pMaterial->sColor.red;
        }
        RpMeshHeaderDestroy(pHeader);
        (void)uSum;
      }
      break;
    }
  }
  RwStreamClose(pStream, nullptr);
  RwError sError;
  RwErrorGet(&sError);
  return 0;
}
