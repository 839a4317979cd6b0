// Fuzz target: the input's first byte picks the form (0 a geometry's sub-chunk, 1 a native
// geometry's, 2 an atomic's older sub-chunk), the next two give the geometry's vertex count
// and the rest is the payload. A skin that is read is written back and blended in both forms
// over a palette computed from a 25-node hierarchy.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/engine_skin2/skin_test_util.h"

namespace {

bool SkinFuzzStarted() {
  static const bool s_bStarted = SkinTestEngineStart(nullptr);
  return s_bStarted;
}

void SkinFuzzExercise(RpGeometry* pGeometry) {
  RpSkin* pSkin = RpSkinGeometryGetSkin(pGeometry);
  if (pSkin == nullptr) {
    return;
  }
  RwInt32 iSize = 0;
  SkinTestWriteGeometry(pGeometry, &iSize);
  if (pSkin->inverseMatrices == nullptr) {
    return;
  }
  static RpHAnimHierarchy* s_pHierarchy = RpHAnimHierarchyCreate(25, nullptr, nullptr, 0, sizeof(RpHAnimStdKeyFrame));
  for (RwInt32 i = 0; i < 25; ++i) RwMatrixSetIdentity(&s_pHierarchy->matrices[i]);
  RwMatrix sAtomic;
  RwMatrixSetIdentity(&sAtomic);
  const RwInt32 iVertices = pGeometry->iNumVertices;
  std::vector<RwV3d> asIn(static_cast<size_t>(iVertices), RwV3d{1, 2, 3});
  std::vector<RwV3d> asOut(static_cast<size_t>(iVertices) * 2);
  // An empty skin has no output buffer: its target stays null rather than one past nothing.
  SkinBlendTarget sTarget = {nullptr, nullptr, 2 * sizeof(RwV3d)};
  if (iVertices > 0) {
    sTarget.pPositions = reinterpret_cast<RwUInt8*>(asOut.data());
    sTarget.pNormals = reinterpret_cast<RwUInt8*>(asOut.data() + 1);
  }
  for (SkinPaletteLayout eLayout : {kSkinPalettePlain, kSkinPaletteSSE}) {
    SkinPaletteInvalidate();
    const RwMatrix* pPalette = SkinPaletteGet(pSkin, s_pHierarchy, &sAtomic, eLayout);
    if (iVertices > 0) {
      (eLayout == kSkinPalettePlain ? SkinBlendPlain : SkinBlendSSE)(pSkin, iVertices, pPalette, asIn.data(),
                                                                      asIn.data(), &sTarget);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (!SkinFuzzStarted() || uSize < 3 || uSize > (1u << 20)) {
    return 0;
  }
  const int iForm = pData[0] % 3;
  const RwInt32 iVertices = (pData[1] | pData[2] << 8) % 1024;
  SkinBytes aPayload(pData + 3, pData + uSize);
  RpGeometry* pGeometry = RpGeometryCreate(iVertices, 0, rpGEOMETRYPOSITIONS);
  if (pGeometry == nullptr) {
    return 0;
  }
  if (iForm == 1) {
    pGeometry->uFlags |= rpGEOMETRYNATIVE;
  }
  if (iForm == 2) {
    RpAtomic* pAtomic = RpAtomicCreate();
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    SkinTestReadAtomic(pAtomic, aPayload);
    SkinAtomicStreamAlways(pAtomic, g_sSkinState.atomicOffset, 0);
    RpAtomicDestroy(pAtomic);
  } else {
    SkinTestReadGeometry(pGeometry, aPayload);
  }
  SkinFuzzExercise(pGeometry);
  RpGeometryDestroy(pGeometry);
  RwError sError;
  RwErrorGet(&sError);
  return 0;
}
