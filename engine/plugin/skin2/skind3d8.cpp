// What the skin node does to an atomic's vertices besides drawing them: the vertex layout of
// the buffer, the skinned positions and normals each frame, the static texture coordinates
// and colours, and whether the device must renormalise the normals.

#include <cstring>

#include "engine/driver/common/common.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/skin2/skin2_local.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"

namespace {

// Direct3D flexible-vertex-format bits.
constexpr RwUInt32 kFVFPosition = 0x002;
constexpr RwUInt32 kFVFNormal = 0x010;
constexpr RwUInt32 kFVFDiffuse = 0x040;
// The set count is stored as a number from bit 8 up, not as one bit per set: two sets add 0x200.
constexpr RwUInt32 kFVFTexCountShift = 8;

// A world matrix flagged as identity or normal needs no renormalisation.
constexpr RwUInt32 kUnscaledMatrixFlags = rwMATRIXINTERNALIDENTITY | rwMATRIXTYPENORMAL;
// These bounds apply to squared lengths, so an axis between about 0.949 and 1.049 long counts as
// unscaled.
constexpr RwReal kMinAxisLengthSquared = 0.9f;
constexpr RwReal kMaxAxisLengthSquared = 1.1f;

// Works on the squared length, which needs no square root. A NaN component fails both comparisons
// and so counts as scaled.
bool AxisUnscaled(const RwV3d& v) {
  const RwReal fLength = v.x * v.x + v.y * v.y + v.z * v.z;
  return fLength >= kMinAxisLengthSquared && fLength <= kMaxAxisLengthSquared;
}

}  // namespace

// uStride serves as a running total: each optional field takes the current stride as its offset,
// then adds its own size. With normals, prelit colours and two texture sets the normal lands at
// 12, the colour at 24, the coordinates at 28, and the stride ends at 44 with format 0x252.
SkinVertexFormat SkinVertexFormatOf(const RpGeometry* pGeometry) {
  SkinVertexFormat sFormat = {kFVFPosition, 12, 0, 0, 0, 0};
  const RwUInt32 uFlags = pGeometry->uFlags;
  if (uFlags & rpGEOMETRYNORMALS) {
    sFormat.uFVF |= kFVFNormal;
    sFormat.uNormalOffset = sFormat.uStride;
    sFormat.uStride += 12;
  }
  if (uFlags & rpGEOMETRYPRELIT) {
    sFormat.uFVF |= kFVFDiffuse;
    sFormat.uColourOffset = sFormat.uStride;
    sFormat.uStride += 4;
  }
  RwInt32 iSets = pGeometry->iNumTexCoordSets;
  // Clamping keeps the count within the geometry's coordinate arrays, which SkinCopyTexCoords
  // later indexes with it, and stops a negative count from turning into a huge unsigned one.
  iSets = iSets < 0 ? 0 : (iSets > rwMAXTEXTURECOORDS ? rwMAXTEXTURECOORDS : iSets);
  sFormat.uTexCoordOffset = sFormat.uStride;
  sFormat.uTexCoordSets = static_cast<RwUInt32>(iSets);
  sFormat.uFVF |= sFormat.uTexCoordSets << kFVFTexCountShift;
  sFormat.uStride += 8 * sFormat.uTexCoordSets;
  return sFormat;
}

// Adding 1 to the material channel lets a shift replace a division by 255 and keeps 255 neutral:
// 200 with 255 stays 200, with 128 gives 200 * 129 >> 8 = 100, and with 0 gives 0. The colour
// comes in by value, so the caller's copy is untouched.
RwUInt32 SkinVertexColour(RwRGBA sColour, const RwRGBA* pMaterial) {
  if (pMaterial != nullptr &&
      !(pMaterial->red == 255 && pMaterial->green == 255 && pMaterial->blue == 255 && pMaterial->alpha == 255)) {
    sColour.red = static_cast<RwUInt8>(sColour.red * (pMaterial->red + 1) >> 8);
    sColour.green = static_cast<RwUInt8>(sColour.green * (pMaterial->green + 1) >> 8);
    sColour.blue = static_cast<RwUInt8>(sColour.blue * (pMaterial->blue + 1) >> 8);
    sColour.alpha = static_cast<RwUInt8>(sColour.alpha * (pMaterial->alpha + 1) >> 8);
  }
  return static_cast<RwUInt32>(sColour.alpha) << 24 | static_cast<RwUInt32>(sColour.red) << 16 |
         static_cast<RwUInt32>(sColour.green) << 8 | sColour.blue;
}

void SkinCopyTexCoords(const RpGeometry* pGeometry, RwUInt8* pVertices, const SkinVertexFormat& sFormat) {
  for (RwUInt32 s = 0; s < sFormat.uTexCoordSets; ++s) {
    const RwTexCoords* pCoords = pGeometry->apTexCoords[s];
    // A set without data is skipped, and its bytes in each vertex keep whatever the buffer held.
    if (pCoords == nullptr) {
      continue;
    }
    RwUInt8* pOut = pVertices + sFormat.uTexCoordOffset + 8 * s;
    for (RwInt32 i = 0; i < pGeometry->iNumVertices; ++i, pOut += sFormat.uStride) {
      std::memcpy(pOut, &pCoords[i], sizeof(RwTexCoords));
    }
  }
}

// The tests run from cheapest to dearest, and pWorld is read only when lighting is on and the
// processor does the transform. In that case the caller must pass a matrix.
RwUInt32 SkinNormalizeNormalsState(RwBool bLighting, RwBool bHardwareTnL, const RwMatrix* pWorld) {
  if (!bLighting) {
    return 0;
  }
  if (bHardwareTnL) {
    return 1;
  }
  if ((pWorld->flags & kUnscaledMatrixFlags) != 0) {
    return 0;
  }
  return AxisUnscaled(pWorld->right) && AxisUnscaled(pWorld->up) && AxisUnscaled(pWorld->at) ? 0 : 1;
}

RwBool SkinAtomicBlend(RpAtomic* pAtomic, RwUInt8* pVertices, RwUInt32 uStride, const SkinPaletteGiven* pGiven) {
  RpGeometry* pGeometry = pAtomic->pGeometry;
  // A missing geometry yields a null skin, so the check below stops before it reads anything
  // through pGeometry.
  RpSkin* pSkin = pGeometry != nullptr ? RpSkinGeometryGetSkin(pGeometry) : nullptr;
  RpHAnimHierarchy* pHierarchy = RpSkinAtomicGetHAnimHierarchy(pAtomic);
  if (pSkin == nullptr || pHierarchy == nullptr || pGeometry->pMorphTargets == nullptr ||
      pGeometry->pMorphTargets[0].pVerts == nullptr) {
    return FALSE;
  }
  RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
  // Without a frame the matrix stays null, and SkinPaletteCompute then uses an identity in place
  // of the inverse world matrix.
  const RwMatrix* pLTM = pFrame != nullptr ? RwFrameGetLTM(pFrame) : nullptr;
  SkinPaletteLayout eLayout = RwCpuHasSSE() ? kSkinPaletteSSE : kSkinPalettePlain;
  const RwMatrix* pPalette = nullptr;
  // A given palette brings its own layout, because the blending routine must read the slots the
  // way they were stored. The processor's preference counts only for a palette computed here.
  if (pGiven != nullptr) {
    eLayout = pGiven->eLayout;
    pPalette = pGiven->pPalette;
  } else {
    pPalette = SkinPaletteGet(pSkin, pHierarchy, pLTM, eLayout);
  }
  if (pPalette == nullptr) {
    return FALSE;
  }
  const RpMorphTarget* pTarget = &pGeometry->pMorphTargets[0];
  const RwV3d* pNormals = (pGeometry->uFlags & rpGEOMETRYNORMALS) != 0 ? pTarget->pNormals : nullptr;
  // Offset 12 matches SkinVertexFormatOf, which puts the normal straight after the three position
  // reals; the two must change together.
  const SkinBlendTarget sOut = {pVertices, pNormals != nullptr ? pVertices + 12 : nullptr, uStride};
  (eLayout == kSkinPaletteSSE ? SkinBlendSSE : SkinBlendPlain)(pSkin, pGeometry->iNumVertices, pPalette,
                                                               pTarget->pVerts, pNormals, &sOut);
  return TRUE;
}
