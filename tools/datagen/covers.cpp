// The rain covers: the texture dictionary with one texture "covers", a pale grey-blue
// tarpaulin with a faint weave and darker seams every 16 texels, 128 x 128 with every mip
// level; and the covers model, one sheet of that canvas lying over the pitch.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/world/world.h"
#include "tools/datagen/datagen.h"

namespace {

constexpr int kCoversSide = 128;
constexpr int kSeamSpacing = 16;        // texels between the sewn seams of the sheets
constexpr uint32_t kFilterLinearMipLinear = 6;
constexpr uint32_t kAddressWrap = 1;
constexpr uint64_t kCoversSeed = 0xC0FE125;

}  // namespace

std::vector<uint8_t> DgCoversCanvas(int iSide) {
  DgRandom random(kCoversSeed);
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(iSide) * iSide * 4);
  for (int y = 0; y < iSide; ++y) {
    for (int x = 0; x < iSide; ++x) {
      // Pale grey-blue canvas; the weave lifts and lowers alternate threads a little, and a
      // speck of grime varies it further.
      int iShade = ((x + y) & 1) ? 5 : -5;
      iShade += random.Range(-3, 3);
      if (x % kSeamSpacing == 0 || y % kSeamSpacing == 0) {
        iShade -= 34;  // the seam's doubled fabric and stitching
      } else if (x % kSeamSpacing == 1 || y % kSeamSpacing == 1) {
        iShade -= 12;
      }
      auto channel = [iShade](int iBase) {
        const int i = iBase + iShade;
        return static_cast<uint8_t>(i < 0 ? 0 : (i > 255 ? 255 : i));
      };
      rgba.push_back(channel(176));
      rgba.push_back(channel(188));
      rgba.push_back(channel(204));
      rgba.push_back(255);
    }
  }
  return rgba;
}

std::vector<std::vector<uint8_t>> DgMipChain(const std::vector<uint8_t>& level0, int iSide) {
  std::vector<std::vector<uint8_t>> levels = {level0};
  for (int iSize = iSide; iSize > 1; iSize /= 2) {
    const std::vector<uint8_t>& big = levels.back();
    const int iHalf = iSize / 2;
    std::vector<uint8_t> small(static_cast<size_t>(iHalf) * iHalf * 4);
    for (int y = 0; y < iHalf; ++y)
      for (int x = 0; x < iHalf; ++x)
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int xx, int yy) { return big[(static_cast<size_t>(yy) * iSize + xx) * 4 + c]; };
          const int iSum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
          small[(static_cast<size_t>(y) * iHalf + x) * 4 + c] = static_cast<uint8_t>((iSum + 2) / 4);
        }
    levels.push_back(small);
  }
  return levels;
}

namespace {

// The sheet in metres: 6 across (x), 26 along (y), drawn as a grid of 8 x 32 quads. The
// game turns the model's frame -90 degrees about x, so the model's x-y plane is the ground.
constexpr float kEngineUnitsPerMetre = 0.111f;
constexpr float kCoversWidth = 6.0f;
constexpr float kCoversLength = 26.0f;
constexpr int kQuadsAcross = 8;
constexpr int kQuadsAlong = 32;
constexpr float kCanvasRepeat = 2.0f;  // metres of sheet one copy of the canvas covers
constexpr float kEdgeDrop = 0.05f;     // how much lower the edges lie than the middle
constexpr float kRipple = 0.01f;       // the rise and fall of the folds along the sheet
constexpr float kRippleWave = 4.0f;    // metres between folds
constexpr float kPi = 3.14159265f;

// Height of the sheet (metres) at a point of it, and its slope.
float SheetHeight(float fX, float fY) {
  const float fAcross = fX / (kCoversWidth * 0.5f);
  return -kEdgeDrop * fAcross * fAcross + kRipple * std::sin(2.0f * kPi * fY / kRippleWave);
}

RwTexture* MakeCoversTexture(void) {
  const std::vector<std::vector<uint8_t>> levels = DgMipChain(DgCoversCanvas(kCoversSide), kCoversSide);
  RwRaster* pRaster = RwRasterCreate(kCoversSide, kCoversSide, 32,
                                     static_cast<RwInt32>(rwRASTERTYPETEXTURE) | rwRASTERFORMAT8888 | rwRASTERFORMATMIPMAP);
  if (pRaster == nullptr || RwRasterGetNumLevels(pRaster) != static_cast<RwInt32>(levels.size())) {
    fprintf(stderr, "datagen: no mipmapped 8888 raster for the covers\n");
    if (pRaster != nullptr) RwRasterDestroy(pRaster);
    return nullptr;
  }
  int iSide = kCoversSide;
  for (size_t l = 0; l < levels.size(); ++l) {
    RwUInt8* pPixels = RwRasterLock(pRaster, static_cast<RwUInt8>(l), rwRASTERLOCKWRITELEVEL);
    if (pPixels == nullptr) {
      fprintf(stderr, "datagen: covers level %zu not locked\n", l);
      RwRasterDestroy(pRaster);
      return nullptr;
    }
    for (int y = 0; y < iSide; ++y) {
      for (int x = 0; x < iSide; ++x) {
        // The device keeps each texel as one 32-bit value A, R, G, B from the top byte down.
        const uint8_t* p = &levels[l][(static_cast<size_t>(y) * iSide + x) * 4];
        const uint32_t uTexel = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        std::memcpy(pPixels + static_cast<size_t>(y) * pRaster->iStride + static_cast<size_t>(x) * 4, &uTexel, 4);
      }
    }
    RwRasterUnlock(pRaster);
    iSide = iSide > 1 ? iSide / 2 : 1;
  }
  RwTexture* pTexture = RwTextureCreate(pRaster);
  if (pTexture == nullptr) {
    RwRasterDestroy(pRaster);
    return nullptr;
  }
  RwTextureSetName(pTexture, "covers");
  RwTextureSetFilterMode(pTexture, kFilterLinearMipLinear);
  RwTextureSetAddressingU(pTexture, kAddressWrap);
  RwTextureSetAddressingV(pTexture, kAddressWrap);
  return pTexture;
}

RpGeometry* MakeCoversGeometry(RwTexture* pTexture) {
  constexpr int kColumns = kQuadsAcross + 1;
  constexpr int kRows = kQuadsAlong + 1;
  RpGeometry* pGeometry =
      RpGeometryCreate(kColumns * kRows, 2 * kQuadsAcross * kQuadsAlong,
                       rpGEOMETRYTRISTRIP | rpGEOMETRYPOSITIONS | rpGEOMETRYTEXTURED | rpGEOMETRYNORMALS |
                           rpGEOMETRYLIGHT);
  RpMaterial* pMaterial = RpMaterialCreate();
  if (pGeometry == nullptr || pMaterial == nullptr) {
    if (pGeometry != nullptr) RpGeometryDestroy(pGeometry);
    if (pMaterial != nullptr) RpMaterialDestroy(pMaterial);
    return nullptr;
  }
  RpMaterialSetTexture(pMaterial, pTexture);
  RpMorphTarget* pTarget = RpGeometryGetMorphTarget(pGeometry, 0);
  RwV3d* pPositions = RpMorphTargetGetVertices(pTarget);
  RwV3d* pNormals = RpMorphTargetGetVertexNormals(pTarget);
  RwTexCoords* pCoords = RpGeometryGetVertexTexCoords(pGeometry, 0);
  const float fStepX = kCoversWidth / kQuadsAcross;
  const float fStepY = kCoversLength / kQuadsAlong;
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < kColumns; ++i) {
      const int v = j * kColumns + i;
      const float fX = -0.5f * kCoversWidth + fStepX * static_cast<float>(i);
      const float fY = -0.5f * kCoversLength + fStepY * static_cast<float>(j);
      pPositions[v] = {fX * kEngineUnitsPerMetre, fY * kEngineUnitsPerMetre, SheetHeight(fX, fY) * kEngineUnitsPerMetre};
      // The normal from the sheet's slopes, both in metres (the scale is the same each way).
      const float fSlopeX = -2.0f * kEdgeDrop * fX / ((kCoversWidth * 0.5f) * (kCoversWidth * 0.5f));
      const float fSlopeY = kRipple * 2.0f * kPi / kRippleWave * std::cos(2.0f * kPi * fY / kRippleWave);
      const float fLength = std::sqrt(fSlopeX * fSlopeX + fSlopeY * fSlopeY + 1.0f);
      pNormals[v] = {-fSlopeX / fLength, -fSlopeY / fLength, 1.0f / fLength};
      pCoords[v] = {(fX + 0.5f * kCoversWidth) / kCanvasRepeat, (fY + 0.5f * kCoversLength) / kCanvasRepeat};
    }
  }
  RpTriangle* pTriangles = RpGeometryGetTriangles(pGeometry);
  int t = 0;
  for (int j = 0; j < kQuadsAlong; ++j) {
    for (int i = 0; i < kQuadsAcross; ++i) {
      const RwUInt16 a = static_cast<RwUInt16>(j * kColumns + i);
      const RwUInt16 b = static_cast<RwUInt16>(a + 1);
      const RwUInt16 c = static_cast<RwUInt16>(a + kColumns);
      const RwUInt16 d = static_cast<RwUInt16>(c + 1);
      // Counter-clockwise seen from +z, the side the sheet shows.
      RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[t], a, b, d);
      RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[t++], pMaterial);
      RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[t], a, d, c);
      RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[t++], pMaterial);
    }
  }
  RpMaterialDestroy(pMaterial);  // the geometry's list keeps it
  RwSphere sSphere;
  RpMorphTargetCalcBoundingSphere(pTarget, &sSphere);
  RpMorphTargetSetBoundingSphere(pTarget, &sSphere);
  if (RpGeometryUnlock(pGeometry) == nullptr) {
    RpGeometryDestroy(pGeometry);
    return nullptr;
  }
  return pGeometry;
}

RpClump* MakeCoversClump(RwTexture* pTexture) {
  RpGeometry* pGeometry = MakeCoversGeometry(pTexture);
  return pGeometry != nullptr ? DgClumpOfGeometry(pGeometry) : nullptr;
}

}  // namespace

int DgGenerateCovers(const char* pszOutDir) {
  RwTexDictionary* pDictionary = RwTexDictionaryCreate();
  RwTexture* pTexture = pDictionary != nullptr ? MakeCoversTexture() : nullptr;
  if (pTexture == nullptr) {
    fprintf(stderr, "datagen: the covers texture was not made\n");
    if (pDictionary != nullptr) RwTexDictionaryDestroy(pDictionary);
    return 0;
  }
  RwTexDictionaryAddTexture(pDictionary, pTexture);
  RpClump* pClump = MakeCoversClump(pTexture);
  int bOk = pClump != nullptr && DgWriteDictionaryFile(pszOutDir, "Covers/covers_pc.txd", pDictionary) &&
            DgWriteClumpFile(pszOutDir, "Covers/covers.dff", pClump);
  if (pClump == nullptr) {
    fprintf(stderr, "datagen: the covers model was not made\n");
  } else {
    RpClumpDestroy(pClump);
  }
  RwTexDictionaryDestroy(pDictionary);
  return bOk;
}
