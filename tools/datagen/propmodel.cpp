// The model kit of the pitch, prop, weather and flag generators.
#include "tools/datagen/propmodel.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tools/datagen/datagen.h"

// Turns RGBA pictures and hand-built triangle meshes into RenderWare textures, dictionaries and
// clumps, and writes them and PNG images to disk. A picture passes through mip reduction, then
// either a median-cut palette or 32-bit texels, into a raster that a texture takes over. A mesh is
// filled through its vertex, material and triangle calls, whose returned indices tie the parts
// together, and is then copied into a geometry. Textures must be in the dictionary before a mesh
// naming them is built, because materials look them up there by name. Failures print to stderr and
// come back as null, false or 0.
void DgPicture::Set(int x, int y, int r, int g, int b, int a) {
  uint8_t* p = At(x, y);
  p[0] = static_cast<uint8_t>(DgClampByte(r));
  p[1] = static_cast<uint8_t>(DgClampByte(g));
  p[2] = static_cast<uint8_t>(DgClampByte(b));
  p[3] = static_cast<uint8_t>(DgClampByte(a));
}

// Saturates instead of wrapping: a shade pushed to 270 by noise becomes 255, where a bare cast to
// a byte would give 14.
int DgClampByte(int i) { return i < 0 ? 0 : (i > 255 ? 255 : i); }

namespace {

// Clearing the lowest set bit leaves nothing only when there was just one: 64 & 63 is 0, while 96
// & 95 is 64. Zero would pass that test as well, hence the check for a positive value first.
bool IsPowerOfTwo(int i) { return i > 0 && (i & (i - 1)) == 0; }

// One texel that is not fully opaque is enough. The answer picks 32-bit texels over a palette in
// DgMakeDictionary, and four channels over three in DgSavePng.
bool HasAlpha(const DgPicture& sPicture) {
  for (size_t i = 3; i < sPicture.rgba.size(); i += 4)
    if (sPicture.rgba[i] != 255) return true;
  return false;
}

// The next smaller mip level by 2 x 2 box averages (a side of 1 stays 1).
DgPicture HalfSize(const DgPicture& big) {
  const int iW = big.iWidth > 1 ? big.iWidth / 2 : 1;
  const int iH = big.iHeight > 1 ? big.iHeight / 2 : 1;
  DgPicture small(iW, iH);
  // A side of 1 has no second texel to average, so its step is 1 and the offset below is held at
  // 0. The single row or column is then counted twice, which keeps the sum at four samples: a 4 x
  // 1 picture gives 2 x 1, each result being (2a + 2b) / 4.
  const int iStepX = big.iWidth > 1 ? 2 : 1;
  const int iStepY = big.iHeight > 1 ? 2 : 1;
  for (int y = 0; y < iH; ++y)
    for (int x = 0; x < iW; ++x)
      for (int c = 0; c < 4; ++c) {
        int iSum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            const int sx = x * iStepX + (dx < iStepX ? dx : 0);
            const int sy = y * iStepY + (dy < iStepY ? dy : 0);
            iSum += big.rgba[(static_cast<size_t>(sy) * big.iWidth + sx) * 4 + c];
          }
        // Adding 2 before dividing by 4 rounds to nearest; plain truncation would darken the
        // picture a little more at each level.
        small.rgba[(static_cast<size_t>(y) * iW + x) * 4 + c] = static_cast<uint8_t>((iSum + 2) / 4);
      }
  return small;
}

}  // namespace

namespace {

// A palette of at most 256 colours for the pictures by median cut over the first one's
// texels (red, green, blue and alpha alike), each box's colour the mean of its texels.
struct DgPaletteBox {
  std::vector<uint32_t> auTexels;   // indices into the picture
  int iChannel = 0;                 // the channel its texels spread most in
  int iSpread = 0;                  // and by how much
};

// Also gives each texel of the picture its entry (the box it ended in).
std::vector<std::array<uint8_t, 4>> MedianCutPalette(const DgPicture& pic, std::vector<uint8_t>* pauEntries) {
  const uint8_t* pTexels = pic.rgba.data();
  auto measure = [pTexels](DgPaletteBox& b) {
    int aiLo[4] = {255, 255, 255, 255}, aiHi[4] = {0, 0, 0, 0};
    for (uint32_t t : b.auTexels)
      for (int c = 0; c < 4; ++c) {
        aiLo[c] = std::min<int>(aiLo[c], pTexels[4 * t + c]);
        aiHi[c] = std::max<int>(aiHi[c], pTexels[4 * t + c]);
      }
    // A box is measured again after it has been split, so the old spread has to be cleared or it
    // would survive as the maximum. The strict comparison below gives ties to the earlier channel.
    // With a spread of 0 the channel keeps its former value, which is not used.
    b.iSpread = 0;
    for (int c = 0; c < 4; ++c)
      if (aiHi[c] - aiLo[c] > b.iSpread) {
        b.iSpread = aiHi[c] - aiLo[c];
        b.iChannel = c;
      }
  };
  const size_t uCount = static_cast<size_t>(pic.iWidth) * pic.iHeight;
  std::vector<DgPaletteBox> boxes(1);
  for (size_t i = 0; i < uCount; ++i) boxes[0].auTexels.push_back(static_cast<uint32_t>(i));
  measure(boxes[0]);
  // Entries are stored as single bytes, so 256 boxes is the limit.
  while (boxes.size() < 256) {
    // Split the box with the widest spread in any channel, at the median of that channel.
    size_t uBest = 0;
    for (size_t b = 1; b < boxes.size(); ++b)
      if (boxes[b].iSpread > boxes[uBest].iSpread) uBest = b;
    if (boxes[uBest].iSpread == 0) break;  // every box holds one colour
    const int c = boxes[uBest].iChannel;
    // This reference points into boxes and is invalid once push_back reallocates, so the lower
    // half is trimmed and measured before the upper one is added.
    std::vector<uint32_t>& a = boxes[uBest].auTexels;
    // The stable sort keeps texels of equal value in their former order, so the same picture
    // yields the same palette on each run.
    std::stable_sort(a.begin(), a.end(), [pTexels, c](uint32_t x, uint32_t y) { return pTexels[4 * x + c] < pTexels[4 * y + c]; });
    // Cut between two different values nearest the middle, so both halves keep texels.
    size_t uCut = a.size() / 2;
    while (uCut > 0 && pTexels[4 * a[uCut - 1] + c] == pTexels[4 * a[uCut] + c]) --uCut;
    // Reaching 0 means every value from the start to the middle is equal, so the search turns
    // upward. Sorted values 5, 5, 5, 9 start at cut 2, fall to 0, then climb from 2 to 3, giving
    // {5, 5, 5} and {9}. A spread above 0 guarantees that such a step exists.
    if (uCut == 0) {
      uCut = a.size() / 2;
      while (uCut < a.size() && pTexels[4 * a[uCut - 1] + c] == pTexels[4 * a[uCut] + c]) ++uCut;
    }
    DgPaletteBox sUpper;
    sUpper.auTexels.assign(a.begin() + static_cast<std::ptrdiff_t>(uCut), a.end());
    a.resize(uCut);
    measure(boxes[uBest]);
    measure(sUpper);
    boxes.push_back(std::move(sUpper));
  }
  std::vector<std::array<uint8_t, 4>> palette;
  pauEntries->assign(uCount, 0);
  for (const DgPaletteBox& b : boxes) {
    // The palette's size before the push is the index this box's colour is about to get; it is at
    // most 255 and fits the byte.
    for (uint32_t t : b.auTexels) (*pauEntries)[t] = static_cast<uint8_t>(palette.size());
    uint32_t auSum[4] = {0, 0, 0, 0};
    for (uint32_t t : b.auTexels)
      for (int c = 0; c < 4; ++c) auSum[c] += pTexels[4 * t + c];
    std::array<uint8_t, 4> e;
    const uint32_t n = static_cast<uint32_t>(b.auTexels.size());
    // Adding half the count rounds the mean to nearest. The count cannot be 0 here, since each cut
    // leaves texels on both sides.
    for (int c = 0; c < 4; ++c) e[static_cast<size_t>(c)] = static_cast<uint8_t>((auSum[c] + n / 2) / n);
    palette.push_back(e);
  }
  return palette;
}

// Linear search by squared distance over all four channels; on a tie the lower index wins. The
// largest possible distance is 4 * 255 * 255 = 260100, well under the starting value, so a palette
// with at least one entry always yields a real match.
uint8_t NearestEntry(const std::vector<std::array<uint8_t, 4>>& palette, const uint8_t* p) {
  int iBest = 0, iBestDistance = 1 << 30;
  for (size_t e = 0; e < palette.size(); ++e) {
    int iDistance = 0;
    for (int c = 0; c < 4; ++c) {
      const int d = static_cast<int>(palette[e][static_cast<size_t>(c)]) - p[c];
      iDistance += d * d;
    }
    if (iDistance < iBestDistance) {
      iBestDistance = iDistance;
      iBest = static_cast<int>(e);
    }
  }
  return static_cast<uint8_t>(iBest);
}

// Locks each level in turn and has fnTexel write texel (x, y) of level l at its place.
template <typename FnTexel>
bool WriteLevels(RwRaster* pRaster, const std::vector<DgPicture>& levels, const char* pszName, size_t uTexelBytes,
                 FnTexel fnTexel) {
  // Each level is unlocked before the next is locked, so a failed lock leaves no earlier level
  // locked. Rows are stepped by the raster's own stride, read while the level is locked, because a
  // row may take more bytes than its texels.
  for (size_t l = 0; l < levels.size(); ++l) {
    RwUInt8* pPixels = RwRasterLock(pRaster, static_cast<RwUInt8>(l), rwRASTERLOCKWRITELEVEL);
    if (pPixels == nullptr) {
      fprintf(stderr, "datagen: level %zu of %s not locked\n", l, pszName);
      return false;
    }
    for (int y = 0; y < levels[l].iHeight; ++y)
      for (int x = 0; x < levels[l].iWidth; ++x)
        fnTexel(pPixels + static_cast<size_t>(y) * pRaster->iStride + static_cast<size_t>(x) * uTexelBytes, l, x, y);
    RwRasterUnlock(pRaster);
  }
  return true;
}

bool WritePalettedLevels(RwRaster* pRaster, const std::vector<DgPicture>& levels, const char* pszName) {
  std::vector<uint8_t> auFirstLevel;
  // The palette is built from the full-size level alone, which also records each texel's entry and
  // so needs no search. Smaller levels contain averaged colours that may not be in the palette, so
  // their texels go through NearestEntry.
  const std::vector<std::array<uint8_t, 4>> palette = MedianCutPalette(levels[0], &auFirstLevel);
  RwUInt8* pEntries = RwRasterLockPalette(pRaster, rwRASTERLOCKWRITE);
  if (pEntries == nullptr) {
    fprintf(stderr, "datagen: the palette of %s not locked\n", pszName);
    return false;
  }
  // Entries red, green, blue, alpha; the unused ones stay black.
  std::memset(pEntries, 0, 256 * 4);
  for (size_t e = 0; e < palette.size(); ++e) std::memcpy(pEntries + 4 * e, palette[e].data(), 4);
  RwRasterUnlockPalette(pRaster);
  return WriteLevels(pRaster, levels, pszName, 1, [&](RwUInt8* pTexel, size_t l, int x, int y) {
    const size_t uAt = static_cast<size_t>(y) * levels[l].iWidth + x;
    *pTexel = l == 0 ? auFirstLevel[uAt] : NearestEntry(palette, &levels[l].rgba[uAt * 4]);
  });
}

bool WriteTrueColourLevels(RwRaster* pRaster, const std::vector<DgPicture>& levels, const char* pszName) {
  return WriteLevels(pRaster, levels, pszName, 4, [&](RwUInt8* pTexel, size_t l, int x, int y) {
    // The device keeps each texel as one 32-bit value A, R, G, B from the top byte down.
    const uint8_t* p = &levels[l].rgba[(static_cast<size_t>(y) * levels[l].iWidth + x) * 4];
    // For example, red 30, green 70, blue 170 and alpha 180 pack to 0xB41E46AA. The value is
    // copied as a whole, so the byte order in memory is the machine's own.
    const uint32_t uTexel = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    std::memcpy(pTexel, &uTexel, 4);
  });
}

}  // namespace

RwTexture* DgMakeTexture(const char* pszName, const DgPicture& sPicture, bool bMipmaps, uint32_t uAddress,
                         bool bTrueColour) {
  // HalfSize relies on this: a power-of-two side halves evenly down to 1, whereas an odd side
  // would lose its last row or column.
  if (!IsPowerOfTwo(sPicture.iWidth) || !IsPowerOfTwo(sPicture.iHeight)) {
    fprintf(stderr, "datagen: %s is not a power of two in size\n", pszName);
    return nullptr;
  }
  // With mipmaps the chain runs until both sides are 1, the shorter one staying at 1 meanwhile. A
  // 64 x 256 picture gives nine levels: 64 x 256, 32 x 128, and so on to 1 x 4, 1 x 2 and 1 x 1.
  std::vector<DgPicture> levels = {sPicture};
  while (bMipmaps && (levels.back().iWidth > 1 || levels.back().iHeight > 1)) levels.push_back(HalfSize(levels.back()));
  // The devices' palettes carry no alpha: a palette is for opaque pictures.
  RwInt32 iFormat = static_cast<RwInt32>(rwRASTERTYPETEXTURE) |
                    (bTrueColour ? rwRASTERFORMAT8888 : rwRASTERFORMAT888 | rwRASTERFORMATPAL8);
  if (bMipmaps) iFormat |= rwRASTERFORMATMIPMAP;
  RwRaster* pRaster = RwRasterCreate(sPicture.iWidth, sPicture.iHeight, bTrueColour ? 32 : 8, iFormat);
  // The raster must have exactly as many levels as were prepared, since WriteLevels locks one
  // raster level for each picture.
  if (pRaster == nullptr || RwRasterGetNumLevels(pRaster) != static_cast<RwInt32>(levels.size())) {
    fprintf(stderr, "datagen: no raster for %s\n", pszName);
    if (pRaster != nullptr) RwRasterDestroy(pRaster);
    return nullptr;
  }
  const bool bWritten = bTrueColour ? WriteTrueColourLevels(pRaster, levels, pszName)
                                    : WritePalettedLevels(pRaster, levels, pszName);
  RwTexture* pTexture = bWritten ? RwTextureCreate(pRaster) : nullptr;
  // Until a texture exists the raster still belongs to this function, so it is released here.
  // Afterwards the texture owns it.
  if (pTexture == nullptr) {
    RwRasterDestroy(pRaster);
    return nullptr;
  }
  RwTextureSetName(pTexture, pszName);
  RwTextureSetFilterMode(pTexture, bMipmaps ? kDgFilterLinearMipLinear : kDgFilterLinear);
  RwTextureSetAddressingU(pTexture, uAddress);
  RwTextureSetAddressingV(pTexture, uAddress);
  return pTexture;
}

RwTexDictionary* DgMakeDictionary(const std::vector<DgNamedPicture>& asTextures) {
  RwTexDictionary* pDictionary = RwTexDictionaryCreate();
  if (pDictionary == nullptr) return nullptr;
  for (const DgNamedPicture& s : asTextures) {
    // Pictures with any transparency are stored as 32-bit texels; opaque ones take the smaller
    // 8-bit palette form.
    RwTexture* pTexture = DgMakeTexture(s.pszName, s.sPicture, s.bMipmaps, s.uAddress, HasAlpha(s.sPicture));
    if (pTexture == nullptr) {
      // Destroying the dictionary also destroys the textures already added, so a failure part way
      // leaves nothing behind.
      RwTexDictionaryDestroy(pDictionary);
      return nullptr;
    }
    RwTexDictionaryAddTexture(pDictionary, pTexture);
  }
  return pDictionary;
}

// Positions, normals and coordinates grow together, so one index serves all three. The index is 16
// bits wide and would restart at 0 for vertex number 65537; MakeGeometry refuses meshes of more
// than 65535 vertices.
uint16_t DgPropMesh::Vertex(RwV3d vPosition, RwV3d vNormal, float fU, float fV) {
  avPositions.push_back(vPosition);
  avNormals.push_back(vNormal);
  asCoords.push_back({fU, fV});
  return static_cast<uint16_t>(avPositions.size() - 1);
}

void DgPropMesh::Triangle(uint16_t a, uint16_t b, uint16_t c, uint16_t uMaterial) {
  auTriangles.insert(auTriangles.end(), {a, b, c});
  auTriangleMaterial.push_back(uMaterial);
}

// The corners go round the outline in order. Both triangles share the diagonal from a to c and
// keep the quad's winding, so passing the corners in reverse turns the face over.
void DgPropMesh::Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t uMaterial) {
  Triangle(a, b, c, uMaterial);
  Triangle(a, c, d, uMaterial);
}

// The returned index is what Triangle and Quad expect. A null texture name makes a material of
// plain colour. Names are not compared, so adding one twice makes two materials.
uint16_t DgPropMesh::Material(const char* pszTexture, RwRGBA sColour) {
  asMaterials.push_back({pszTexture, sColour});
  return static_cast<uint16_t>(asMaterials.size() - 1);
}

// Normals are left alone, as a uniform positive factor does not change their direction. Morph
// targets are passed separately when the clump is made, so they have to be scaled by the caller.
void DgPropMesh::Scale(float fFactor) {
  for (RwV3d& v : avPositions) v = {v.x * fFactor, v.y * fFactor, v.z * fFactor};
}

RwV3d DgNormalise(RwV3d v) {
  const float fLength = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero vector has no direction and is returned unchanged, which avoids dividing by zero.
  return fLength > 0.0f ? RwV3d{v.x / fLength, v.y / fLength, v.z / fLength} : v;
}

namespace {

RpGeometry* MakeGeometry(const DgPropMesh& sMesh, RwTexDictionary* pDictionary,
                         const std::vector<std::vector<RwV3d>>& asTargets) {
  const int iVertices = static_cast<int>(sMesh.NumVertices());
  const int iTriangles = static_cast<int>(sMesh.NumTriangles());
  if (iVertices == 0 || iVertices > 65535 || iTriangles == 0) {
    fprintf(stderr, "datagen: a mesh of %d vertices and %d triangles\n", iVertices, iTriangles);
    return nullptr;
  }
  RwUInt32 uFlags = rpGEOMETRYPOSITIONS | rpGEOMETRYTEXTURED | rpGEOMETRYNORMALS | rpGEOMETRYLIGHT |
                    rpGEOMETRYMODULATEMATERIALCOLOR;
  // The flags decide which arrays the geometry allocates, so prelit colours must be asked for
  // before it is created.
  if (!sMesh.asPrelit.empty()) uFlags |= rpGEOMETRYPRELIT;
  RpGeometry* pGeometry = RpGeometryCreate(iVertices, iTriangles, uFlags);
  if (pGeometry == nullptr) return nullptr;
  if (!asTargets.empty() && RpGeometryAddMorphTargets(pGeometry, static_cast<RwInt32>(asTargets.size())) < 0) {
    RpGeometryDestroy(pGeometry);
    return nullptr;
  }
  std::vector<RpMaterial*> apMaterials;
  for (const DgMaterialLook& s : sMesh.asMaterials) {
    RpMaterial* pMaterial = RpMaterialCreate();
    // Leaving the loop early makes the list shorter than the mesh's own, and the size comparison
    // after the loop turns that into a failure.
    if (pMaterial == nullptr) break;
    if (s.pszTexture != nullptr) {
      RwTexture* pTexture =
          pDictionary != nullptr ? RwTexDictionaryFindNamedTexture(pDictionary, s.pszTexture) : nullptr;
      if (pTexture == nullptr) {
        fprintf(stderr, "datagen: no texture %s for a model\n", s.pszTexture);
        RpMaterialDestroy(pMaterial);
        break;
      }
      RpMaterialSetTexture(pMaterial, pTexture);
    }
    RpMaterialSetColor(pMaterial, &s.sColour);
    apMaterials.push_back(pMaterial);
  }
  bool bOk = apMaterials.size() == sMesh.asMaterials.size();
  // Target 0 is the mesh itself, present from the geometry's creation; the extra ones follow from
  // 1, hence asTargets[t - 1]. Each must have as many vertices as the mesh, because the triangles
  // are shared. All targets get the base mesh's normals, and each gets its own bounding sphere.
  for (size_t t = 0; bOk && t <= asTargets.size(); ++t) {
    RpMorphTarget* pTarget = RpGeometryGetMorphTarget(pGeometry, static_cast<RwInt32>(t));
    RwV3d* pPositions = RpMorphTargetGetVertices(pTarget);
    const std::vector<RwV3d>& avSource = t == 0 ? sMesh.avPositions : asTargets[t - 1];
    if (avSource.size() != sMesh.avPositions.size()) {
      fprintf(stderr, "datagen: a morph target of %zu vertices for %d\n", avSource.size(), iVertices);
      bOk = false;
      break;
    }
    std::memcpy(pPositions, avSource.data(), avSource.size() * sizeof(RwV3d));
    RwV3d* pNormals = RpMorphTargetGetVertexNormals(pTarget);
    if (pNormals != nullptr) std::memcpy(pNormals, sMesh.avNormals.data(), sMesh.avNormals.size() * sizeof(RwV3d));
    RwSphere sSphere;
    RpMorphTargetCalcBoundingSphere(pTarget, &sSphere);
    RpMorphTargetSetBoundingSphere(pTarget, &sSphere);
  }
  if (bOk) {
    std::memcpy(RpGeometryGetVertexTexCoords(pGeometry, 0), sMesh.asCoords.data(),
                sMesh.asCoords.size() * sizeof(RwTexCoords));
    if (!sMesh.asPrelit.empty())
      std::memcpy(RpGeometryGetPreLightColors(pGeometry), sMesh.asPrelit.data(), sMesh.asPrelit.size() * sizeof(RwRGBA));
    RpTriangle* pTriangles = RpGeometryGetTriangles(pGeometry);
    for (int t = 0; t < iTriangles; ++t) {
      RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[t], sMesh.auTriangles[3 * t],
                                         sMesh.auTriangles[3 * t + 1], sMesh.auTriangles[3 * t + 2]);
      RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[t], apMaterials[sMesh.auTriangleMaterial[t]]);
    }
  }
  // This has to follow the triangle loop: it drops only the references taken at creation, and a
  // material released earlier would be gone before the geometry could hold it.
  for (RpMaterial* p : apMaterials) RpMaterialDestroy(p);  // the geometry's list keeps those in use
  // A geometry is created locked, and unlocking it builds the mesh data needed for drawing, so
  // this step comes after all arrays and triangles are filled.
  if (!bOk || RpGeometryUnlock(pGeometry) == nullptr) {
    RpGeometryDestroy(pGeometry);
    return nullptr;
  }
  return pGeometry;
}

void PngToVector(png_structp pPng, png_bytep pData, png_size_t uLength) {
  auto* pOut = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(pPng));
  pOut->insert(pOut->end(), pData, pData + uLength);
}

// There is nothing to flush in memory, but the function must be given: with a null pointer libpng
// falls back to its own flush, which would treat the vector as a FILE.
void PngNoFlush(png_structp) {}


}  // namespace

RpClump* DgMakeClump(const DgPropMesh& sMesh, RwTexDictionary* pDictionary,
                     const std::vector<std::vector<RwV3d>>& asTargets) {
  RpGeometry* pGeometry = MakeGeometry(sMesh, pDictionary, asTargets);
  return pGeometry != nullptr ? DgClumpOfGeometry(pGeometry) : nullptr;
}

int DgSaveClump(const char* pszOutDir, const std::string& sRelPath, RpClump* pClump) {
  return DgWriteClumpFile(pszOutDir, sRelPath.c_str(), pClump);
}

int DgSaveDictionary(const char* pszOutDir, const std::string& sRelPath, RwTexDictionary* pDictionary) {
  return DgWriteDictionaryFile(pszOutDir, sRelPath.c_str(), pDictionary);
}

// The clump lives only for the duration of the write and is destroyed whether or not it succeeded.
// The dictionary remains the caller's, so several meshes can be saved against the same one.
int DgSaveMesh(const char* pszOutDir, const std::string& sRelPath, const DgPropMesh& sMesh, RwTexDictionary* pDictionary,
               const std::vector<std::vector<RwV3d>>& asTargets) {
  RpClump* pClump = DgMakeClump(sMesh, pDictionary, asTargets);
  const int bOk = DgSaveClump(pszOutDir, sRelPath, pClump);
  if (pClump != nullptr) RpClumpDestroy(pClump);
  if (!bOk) fprintf(stderr, "datagen: %s not written\n", sRelPath.c_str());
  return bOk;
}

namespace {

bool EncodePng(const DgPicture& sPicture, int iChannels, int iCompression, std::vector<uint8_t>* pOut) {
  png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop pInfo = pPng != nullptr ? png_create_info_struct(pPng) : nullptr;
  if (pInfo == nullptr) {
    png_destroy_write_struct(&pPng, nullptr);
    return false;
  }
  // libpng reports errors by jumping back to this point, so it is set before the calls that write,
  // and the structures are released here.
  if (setjmp(png_jmpbuf(pPng))) {
    png_destroy_write_struct(&pPng, &pInfo);
    return false;
  }
  png_set_write_fn(pPng, pOut, PngToVector, PngNoFlush);
  png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(sPicture.iWidth), static_cast<png_uint_32>(sPicture.iHeight), 8,
               iChannels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(pPng, iCompression);
  png_write_info(pPng, pInfo);
  // Sized for four channels in either case; with three, each texel's alpha is skipped and only the
  // first three quarters of the row are used.
  std::vector<uint8_t> row(static_cast<size_t>(sPicture.iWidth) * 4);
  for (int y = 0; y < sPicture.iHeight; ++y) {
    for (int x = 0; x < sPicture.iWidth; ++x)
      std::memcpy(&row[static_cast<size_t>(x) * iChannels],
                  &sPicture.rgba[(static_cast<size_t>(y) * sPicture.iWidth + x) * 4], static_cast<size_t>(iChannels));
    png_write_row(pPng, row.data());
  }
  png_write_end(pPng, pInfo);
  png_destroy_write_struct(&pPng, &pInfo);
  return true;
}

}  // namespace

int DgSavePng(const char* pszOutDir, const std::string& sRelPath, const DgPicture& sPicture, int iCompression) {
  std::vector<uint8_t> file;
  if (!EncodePng(sPicture, HasAlpha(sPicture) ? 4 : 3, iCompression, &file)) {
    fprintf(stderr, "datagen: %s not encoded\n", sRelPath.c_str());
    return 0;
  }
  return DgWriteFile(pszOutDir, sRelPath.c_str(), file.data(), file.size());
}

namespace {

// Hashes the seed and lattice point into a repeatable value from 0 up to but not including 1. The
// multiply and shift steps spread each input bit, so neighbouring points look unrelated. The top
// 24 bits are kept because a float holds 24 bits exactly, and 16777216 is 2 to the 24th.
float LatticeValue(uint64_t uSeed, int x, int y) {
  uint64_t z = uSeed ^ (static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0x9E3779B97F4A7C15ull) ^
               (static_cast<uint64_t>(static_cast<uint32_t>(y)) * 0xC2B2AE3D27D4EB4Full);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

}  // namespace

// Smooth value noise between 0 and 1 that repeats every iPeriod lattice cells. A 64-texel picture
// sampled at x / 8 with period 8 spans exactly one repeat, so its opposite edges join without a
// seam. The period must be positive, as it is used as a divisor.
float DgTileNoise(uint64_t uSeed, float x, float y, int iPeriod) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  // The second remainder brings negatives into range: with period 8, -1 becomes 7, and 8 becomes
  // 0, so the last cell blends towards the first.
  auto wrap = [iPeriod](int i) { return ((i % iPeriod) + iPeriod) % iPeriod; };
  const float tx = x - fx, ty = y - fy;
  // Eases the blend so that the slope is zero at lattice points and no creases show between cells:
  // 0.25 becomes 0.15625, while 0, 0.5 and 1 stay as they are.
  const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
  const float a = LatticeValue(uSeed, wrap(x0), wrap(y0)), b = LatticeValue(uSeed, wrap(x0 + 1), wrap(y0));
  const float c = LatticeValue(uSeed, wrap(x0), wrap(y0 + 1)), d = LatticeValue(uSeed, wrap(x0 + 1), wrap(y0 + 1));
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
