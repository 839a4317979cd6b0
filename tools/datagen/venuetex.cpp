// The venue generators' writers: palette pictures into platform-independent dictionaries,
// RGBA pictures into PNG files, and meshes into clumps and worlds, every one through the
// engine's objects and stream writers so that what the game reads is what the engine wrote.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "engine/plugin/collis/collis.h"
#include "engine/world/world.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/venue.h"

// Turns the generators' in-memory pictures and meshes into file bytes. Palette pictures pass
// through engine images into one dictionary chunk, and RGBA pictures go through libpng into a byte
// vector. A DgMesh is filled through Material, Vertex, Triangle and Quad, then becomes either a
// geometry inside a clump or a world chunk assembled by hand, which the engine reads and writes
// again. Both mesh paths make their materials with MakeMaterial, whose textures carry names rather
// than pictures. Engine calls run throughout these paths, so the engine must be started first.
std::vector<uint32_t> DgRamp(uint32_t uFrom, uint32_t uTo, int iCount) {
  std::vector<uint32_t> ramp;
  for (int i = 0; i < iCount; ++i) {
    // Dividing by iCount - 1 makes the first and last shades exactly the two given colours. A
    // single shade takes uFrom and avoids a division by zero; a count of zero or less gives an
    // empty ramp.
    const float t = iCount > 1 ? static_cast<float>(i) / static_cast<float>(iCount - 1) : 0.0f;
    uint32_t u = 0;
    for (int c = 0; c < 4; ++c) {
      const float a = static_cast<float>((uFrom >> (8 * c)) & 255);
      const float b = static_cast<float>((uTo >> (8 * c)) & 255);
      // Each byte is blended and rounded on its own, so nothing carries into the next channel.
      // Five shades of a channel running from 0 to 255 come out as 0, 64, 128, 191 and 255.
      u |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << (8 * c);
    }
    ramp.push_back(u);
  }
  return ramp;
}

DgPalettePicture DgBlankPicture(int iWidth, int iHeight, std::vector<uint32_t> palette) {
  DgPalettePicture picture;
  picture.iWidth = iWidth;
  picture.iHeight = iHeight;
  // The width is widened before the multiplication so that the product is not formed in int. Both
  // sizes must be non-negative.
  picture.texels.assign(static_cast<size_t>(iWidth) * iHeight, 0);
  picture.palette = std::move(palette);
  return picture;
}

namespace {

// Bytes an engine writer puts into a memory stream; empty when it fails.
template <typename F>
std::vector<uint8_t> EngineBytes(F fnWrite) {
  // With no start address the engine allocates the memory itself. The address and length are
  // filled in by RwStreamClose, so the stream must be closed before sOut is read, and the buffer
  // is then released with the engine's RwFree.
  RwMemory sOut = {nullptr, 0};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
  if (pStream == nullptr) return {};
  const bool bOk = fnWrite(pStream);
  RwStreamClose(pStream, &sOut);
  std::vector<uint8_t> bytes;
  // Bytes from a writer that failed part way are dropped, so callers need only test for an empty
  // vector.
  if (bOk && sOut.pStart != nullptr) bytes.assign(sOut.pStart, sOut.pStart + sOut.uLength);
  RwFree(sOut.pStart);
  return bytes;
}

// libpng calls this for each piece of output; the io pointer is the vector given to
// png_set_write_fn, which must outlive the writing.
void PngToVector(png_structp pPng, png_bytep pData, png_size_t uLength) {
  auto* pOut = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(pPng));
  pOut->insert(pOut->end(), pData, pData + uLength);
}
// An empty function is passed instead of null because libpng would otherwise use its default
// flush, which treats the io pointer as a FILE.
void PngNoFlush(png_structp) {}

}  // namespace

// An empty result means failure: even a dictionary without textures has a header and a count. One
// texture that cannot be made abandons the whole dictionary.
std::vector<uint8_t> DgPIDictionaryBytes(const std::vector<DgDictTexture>& textures) {
  std::vector<uint8_t> payload;
  DgChunkPut32(payload, static_cast<uint32_t>(textures.size()));
  for (const DgDictTexture& rTexture : textures) {
    const DgPalettePicture& rPicture = rTexture.picture;
    RwImage* pImage = RwImageCreate(rPicture.iWidth, rPicture.iHeight, 8);
    if (pImage == nullptr || RwImageAllocatePixels(pImage) == nullptr) {
      if (pImage != nullptr) RwImageDestroy(pImage);
      return {};
    }
    // Rows are copied one at a time because the picture packs them iWidth apart while the image
    // spaces them iStride apart. The texels must already number iWidth times iHeight.
    for (int y = 0; y < rPicture.iHeight; ++y) {
      std::memcpy(pImage->pPixels + static_cast<size_t>(y) * pImage->iStride,
                  &rPicture.texels[static_cast<size_t>(y) * rPicture.iWidth], static_cast<size_t>(rPicture.iWidth));
    }
    // Clearing first gives unused entries a fixed value, so the bytes written do not depend on old
    // memory. A 16-colour palette fills 64 bytes and leaves 240 entries zero; colours past 256 are
    // ignored.
    std::memset(pImage->pPalette, 0, 256 * sizeof(RwRGBA));
    std::memcpy(pImage->pPalette, rPicture.palette.data(), std::min<size_t>(rPicture.palette.size(), 256) * 4);
    DgPITextureHeader(payload, rTexture.sName.c_str(), "", 1, rTexture.uFilterAddressing);
    const std::vector<uint8_t> image =
        EngineBytes([pImage](RwStream* pStream) { return RwImageStreamWrite(pImage, pStream) != nullptr; });
    // Destroyed before the result is tested, so success and failure both release the image.
    RwImageDestroy(pImage);
    if (image.empty()) return {};
    payload.insert(payload.end(), image.begin(), image.end());
  }
  std::vector<uint8_t> out;
  DgChunkHeader(out, kDgChunkPITexDictionary, static_cast<uint32_t>(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

int DgWritePIDictionary(const char* pszOutDir, const std::string& sRelPath, const std::vector<DgDictTexture>& textures) {
  const std::vector<uint8_t> bytes = DgPIDictionaryBytes(textures);
  if (bytes.empty()) {
    fprintf(stderr, "datagen: dictionary %s not made\n", sRelPath.c_str());
    return 0;
  }
  return DgWriteFile(pszOutDir, sRelPath.c_str(), bytes.data(), bytes.size());
}

// The input must hold iWidth * iHeight * 4 bytes. No time or text chunk is added, so equal
// pictures give equal bytes with the same libraries.
std::vector<uint8_t> DgEncodePngRgba(const std::vector<uint8_t>& rgba, int iWidth, int iHeight) {
  std::vector<uint8_t> out;
  png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (pPng == nullptr) return out;
  png_infop pInfo = png_create_info_struct(pPng);
  // libpng reports an error by jumping back to this setjmp, so a failure in any later call lands
  // in this block, which frees both structures and returns nothing instead of a partial file.
  if (pInfo == nullptr || setjmp(png_jmpbuf(pPng))) {
    png_destroy_write_struct(&pPng, pInfo != nullptr ? &pInfo : nullptr);
    return {};
  }
  png_set_write_fn(pPng, &out, PngToVector, PngNoFlush);
  png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(iWidth), static_cast<png_uint_32>(iHeight), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(pPng, 9);
  png_write_info(pPng, pInfo);
  for (int y = 0; y < iHeight; ++y) {
    png_write_row(pPng, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * iWidth * 4]));
  }
  png_write_end(pPng, pInfo);
  png_destroy_write_struct(&pPng, &pInfo);
  return out;
}

// ---------------------------------------------------------------------------------------
// Meshes

int DgMesh::Material(const std::string& sTexture, uint32_t uColour) {
  // A match needs both name and colour, so one texture in two tints makes two materials. Entries
  // are only appended, which keeps numbers already stored in triangles valid.
  for (size_t i = 0; i < materials.size(); ++i) {
    if (materials[i].sTexture == sTexture && materials[i].uColour == uColour) return static_cast<int>(i);
  }
  materials.push_back({sTexture, uColour});
  return static_cast<int>(materials.size() - 1);
}

// Appends to all four arrays together, since readers index them by the same vertex number. Equal
// vertices are not merged, so faces meeting at an edge can keep different normals and coordinates.
int DgMesh::Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v, uint32_t uPrelit) {
  positions.insert(positions.end(), {x, y, z});
  normals.insert(normals.end(), {nx, ny, nz});
  uvs.insert(uvs.end(), {u, v});
  prelit.push_back(uPrelit);
  return static_cast<int>(VertexCount() - 1);
}

void DgMesh::Triangle(int a, int b, int c, int iMaterial) {
  triangles.insert(triangles.end(), {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c),
                                     static_cast<uint32_t>(iMaterial)});
}

void DgMesh::Quad(const float* p0, const float* p1, const float* p2, const float* p3, int iMaterial, float u0,
                  float v0, float u1, float v1, uint32_t uPrelit) {
  // The normal is the cross product of the edge p0 to p1 and the diagonal p0 to p2. Corners
  // (0,0,0), (1,0,0), (1,1,0) give (0,0,1): counter-clockwise seen from +z, facing +z.
  const float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
  float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
  const float fLength = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // If p0, p1 and p2 lie on one line the normal stays zero; the test keeps a division by zero from
  // putting NaNs into the mesh.
  if (fLength > 0.0f) {
    for (float& f : n) f /= fLength;
  }
  const int a = Vertex(p0[0], p0[1], p0[2], n[0], n[1], n[2], u0, v0, uPrelit);
  const int b = Vertex(p1[0], p1[1], p1[2], n[0], n[1], n[2], u1, v0, uPrelit);
  const int c = Vertex(p2[0], p2[1], p2[2], n[0], n[1], n[2], u1, v1, uPrelit);
  const int d = Vertex(p3[0], p3[1], p3[2], n[0], n[1], n[2], u0, v1, uPrelit);
  // Both triangles share the diagonal from a to c and keep the quad's winding, so they face the
  // same way.
  Triangle(a, b, c, iMaterial);
  Triangle(a, c, d, iMaterial);
}

// Normals are left alone: a positive uniform factor does not change their direction or length.
void DgMesh::Scale(float fFactor) {
  for (float& f : positions) f *= fFactor;
}

void DgMesh::ToZUp(void) {
  // Positions and normals must turn together or the lighting would no longer fit the shape. It is
  // a pure rotation, so winding is kept: (1, 2, 3) becomes (1, -3, 2). Calling it twice turns the
  // mesh twice.
  for (std::vector<float>* pArray : {&positions, &normals}) {
    for (size_t i = 0; i + 2 < pArray->size(); i += 3) {
      const float y = (*pArray)[i + 1];
      const float z = (*pArray)[i + 2];
      (*pArray)[i + 1] = -z;
      (*pArray)[i + 2] = y;
    }
  }
}

namespace {

// A texture that only carries a name: the models store names, and the game binds them to
// the dictionary's textures while it reads.
RwTexture* NamedTexture(const std::string& sName) {
  RwRaster* pRaster = RwRasterCreate(1, 1, 32, static_cast<RwInt32>(rwRASTERTYPETEXTURE) | rwRASTERFORMAT8888);
  if (pRaster == nullptr) return nullptr;
  RwTexture* pTexture = RwTextureCreate(pRaster);
  // Until a texture has taken the raster nothing else owns it, so this path must destroy it by
  // itself.
  if (pTexture == nullptr) {
    RwRasterDestroy(pRaster);
    return nullptr;
  }
  RwTextureSetName(pTexture, sName.c_str());
  RwTextureSetFilterMode(pTexture, rwFILTERLINEARMIPLINEAR);
  RwTextureSetAddressingU(pTexture, rwTEXTUREADDRESSWRAP);
  RwTextureSetAddressingV(pTexture, rwTEXTUREADDRESSWRAP);
  return pTexture;
}

RpMaterial* MakeMaterial(const DgMaterialSpec& rSpec) {
  RpMaterial* pMaterial = RpMaterialCreate();
  if (pMaterial == nullptr) return nullptr;
  const RwRGBA sColour = {static_cast<RwUInt8>(rSpec.uColour & 255), static_cast<RwUInt8>((rSpec.uColour >> 8) & 255),
                          static_cast<RwUInt8>((rSpec.uColour >> 16) & 255),
                          static_cast<RwUInt8>((rSpec.uColour >> 24) & 255)};
  // The colour is unpacked with red in the lowest byte, the order DgRgba packs.
  RpMaterialSetColor(pMaterial, &sColour);
  if (!rSpec.sTexture.empty()) {
    RwTexture* pTexture = NamedTexture(rSpec.sTexture);
    if (pTexture == nullptr) {
      RpMaterialDestroy(pMaterial);
      return nullptr;
    }
    RpMaterialSetTexture(pMaterial, pTexture);
    RwTextureDestroy(pTexture);  // the material keeps its reference
  }
  return pMaterial;
}

RwRGBA Rgba(uint32_t u) {
  return {static_cast<RwUInt8>(u & 255), static_cast<RwUInt8>((u >> 8) & 255), static_cast<RwUInt8>((u >> 16) & 255),
          static_cast<RwUInt8>((u >> 24) & 255)};
}

bool AnyTexture(const DgMesh& rMesh) {
  return std::any_of(rMesh.materials.begin(), rMesh.materials.end(),
                     [](const DgMaterialSpec& r) { return !r.sTexture.empty(); });
}

// Returns an unlocked geometry whose one reference belongs to the caller, or null with everything
// made so far released. Triangle vertex numbers are narrowed to 16 bits here, so the caller must
// check the vertex count first, as DgWriteModel does.
RpGeometry* MakeGeometry(const DgMesh& rMesh, uint32_t uFlags) {
  RwUInt32 uFormat = rpGEOMETRYPOSITIONS | rpGEOMETRYMODULATEMATERIALCOLOR;
  // One textured material is enough to give the whole geometry coordinates; DGMODEL_TEXCOORDS
  // forces them when there is none.
  if (AnyTexture(rMesh) || (uFlags & DGMODEL_TEXCOORDS)) uFormat |= rpGEOMETRYTEXTURED;
  if (uFlags & DGMODEL_LIT) uFormat |= rpGEOMETRYLIGHT;
  if (uFlags & DGMODEL_PRELIT) uFormat |= rpGEOMETRYPRELIT;
  if (uFlags & DGMODEL_NORMALS) uFormat |= rpGEOMETRYNORMALS;
  const int iVerts = static_cast<int>(rMesh.VertexCount());
  const int iTris = static_cast<int>(rMesh.TriangleCount());
  RpGeometry* pGeometry = RpGeometryCreate(iVerts, iTris, uFormat);
  if (pGeometry == nullptr) return nullptr;
  std::vector<RpMaterial*> materials;
  for (const DgMaterialSpec& rSpec : rMesh.materials) {
    RpMaterial* pMaterial = MakeMaterial(rSpec);
    if (pMaterial == nullptr) {
      for (RpMaterial* p : materials) RpMaterialDestroy(p);
      RpGeometryDestroy(pGeometry);
      return nullptr;
    }
    materials.push_back(pMaterial);
  }
  RpMorphTarget* pTarget = RpGeometryGetMorphTarget(pGeometry, 0);
  RwV3d* pPositions = RpMorphTargetGetVertices(pTarget);
  // Normals, coordinates and prelight colours exist only when the format asks for them, hence the
  // null tests in the loop below.
  RwV3d* pNormals = RpMorphTargetGetVertexNormals(pTarget);
  RwTexCoords* pCoords = (uFormat & rpGEOMETRYTEXTURED) ? RpGeometryGetVertexTexCoords(pGeometry, 0) : nullptr;
  RwRGBA* pPrelit = RpGeometryGetPreLightColors(pGeometry);
  for (int v = 0; v < iVerts; ++v) {
    pPositions[v] = {rMesh.positions[3 * v], rMesh.positions[3 * v + 1], rMesh.positions[3 * v + 2]};
    if (pNormals != nullptr) pNormals[v] = {rMesh.normals[3 * v], rMesh.normals[3 * v + 1], rMesh.normals[3 * v + 2]};
    if (pCoords != nullptr) pCoords[v] = {rMesh.uvs[2 * v], rMesh.uvs[2 * v + 1]};
    if (pPrelit != nullptr) pPrelit[v] = Rgba(rMesh.prelit[v]);
  }
  RpTriangle* pTriangles = RpGeometryGetTriangles(pGeometry);
  for (int t = 0; t < iTris; ++t) {
    const uint32_t* p = &rMesh.triangles[4 * static_cast<size_t>(t)];
    RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[t], static_cast<RwUInt16>(p[0]),
                                       static_cast<RwUInt16>(p[1]), static_cast<RwUInt16>(p[2]));
    // The materials were made in the order of the mesh's list, so the fourth number of a triangle
    // indexes them directly and must be below the list's size.
    RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[t], materials[p[3]]);
  }
  for (RpMaterial* p : materials) RpMaterialDestroy(p);  // the geometry's list keeps them
  RwSphere sSphere;
  // The sphere is measured from the positions, so it has to follow the loop that fills them.
  RpMorphTargetCalcBoundingSphere(pTarget, &sSphere);
  RpMorphTargetSetBoundingSphere(pTarget, &sSphere);
  if (RpGeometryUnlock(pGeometry) == nullptr) {
    RpGeometryDestroy(pGeometry);
    return nullptr;
  }
  return pGeometry;
}

int WriteClumpTo(RwStream* pStream, void* pData) {
  return RpClumpStreamWrite(static_cast<RpClump*>(pData), pStream) != nullptr;
}

}  // namespace

int DgWriteModel(const char* pszOutDir, const std::string& sRelPath, const DgMesh& rMesh, uint32_t uFlags) {
  // Triangles hold 16-bit vertex numbers, so a larger mesh would wrap round to wrong vertices; an
  // empty mesh is refused too.
  if (rMesh.VertexCount() == 0 || rMesh.VertexCount() > 65535) {
    fprintf(stderr, "datagen: %s has %zu vertices\n", sRelPath.c_str(), rMesh.VertexCount());
    return 0;
  }
  RpGeometry* pGeometry = MakeGeometry(rMesh, uFlags);
  RpClump* pClump = RpClumpCreate();
  RwFrame* pFrame = RwFrameCreate();
  RpAtomic* pAtomic = RpAtomicCreate();
  // All four objects are made before one shared test, so a single block can release whichever of
  // them exist.
  if (pGeometry == nullptr || pClump == nullptr || pFrame == nullptr || pAtomic == nullptr) {
    if (pGeometry != nullptr) RpGeometryDestroy(pGeometry);
    if (pAtomic != nullptr) RpAtomicDestroy(pAtomic);
    if (pFrame != nullptr) RwFrameDestroy(pFrame);
    if (pClump != nullptr) RpClumpDestroy(pClump);
    fprintf(stderr, "datagen: model %s not made\n", sRelPath.c_str());
    return 0;
  }
  // The matrix flags a frame read from a file gets, so that a model read back writes the
  // same bytes.
  RwFrameGetMatrix(pFrame)->flags = rwMATRIXTYPEORTHONORMAL;
  // Clump and atomic share one frame, so the atomic sits at the clump's own origin.
  RpClumpSetFrame(pClump, pFrame);
  RpAtomicSetFrame(pAtomic, pFrame);
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  // The atomic holds its own reference by now; this gives up the creator's, leaving the geometry
  // to go with the clump.
  RpGeometryDestroy(pGeometry);
  RpClumpAddAtomic(pClump, pAtomic);
  const int bOk = DgWriteEngineFile(pszOutDir, sRelPath.c_str(), WriteClumpTo, pClump);
  RpClumpDestroy(pClump);
  return bOk;
}

// ---------------------------------------------------------------------------------------
// Worlds

namespace {

constexpr uint32_t kWorldFormat = rpGEOMETRYPOSITIONS | rpGEOMETRYTEXTURED | rpGEOMETRYNORMALS | rpGEOMETRYLIGHT |
                                  rpGEOMETRYMODULATEMATERIALCOLOR;
constexpr uint32_t kSeparatePlaneValues = 0x40000000u;
constexpr uint32_t kChunkPlaneSector = 0x0A;
constexpr uint32_t kChunkAtomicSector = 0x09;
constexpr uint32_t kChunkWorld = 0x0B;

void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  DgChunkPut32(out, u);
}
// The header states the payload's length, so chunks are built from the inside out: a payload must
// be complete before it is wrapped.
void PutWrapped(std::vector<uint8_t>& out, uint32_t uType, const std::vector<uint8_t>& payload) {
  DgChunkHeader(out, uType, static_cast<uint32_t>(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
}

// One atomic sector's chunk: its own vertices, its polygons and its collision tree.
std::vector<uint8_t> SectorChunk(const DgMesh& rMesh, const std::vector<uint32_t>& tris, uint32_t* puVertices) {
  // Vertices are renumbered in order of first use. Triangles (7,3,9) and (9,3,4) give order 7, 3,
  // 9, 4 and local indices 0,1,2 and 2,1,3. A vertex used in two sectors is stored in both.
  std::map<uint32_t, uint16_t> local;
  std::vector<uint32_t> order;
  for (uint32_t t : tris) {
    for (int c = 0; c < 3; ++c) {
      const uint32_t v = rMesh.triangles[4 * t + c];
      if (local.emplace(v, static_cast<uint16_t>(order.size())).second) order.push_back(v);
    }
  }
  *puVertices += static_cast<uint32_t>(order.size());
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  std::vector<float> verts;
  for (size_t i = 0; i < order.size(); ++i) {
    for (int a = 0; a < 3; ++a) {
      const float f = rMesh.positions[3 * order[i] + a];
      verts.push_back(f);
      // The first vertex seeds the box, so it fits the sector tightly instead of reaching to the
      // origin. A sector without triangles keeps a box of zeros.
      lo[a] = i == 0 ? f : std::min(lo[a], f);
      hi[a] = i == 0 ? f : std::max(hi[a], f);
    }
  }
  std::vector<uint16_t> indices;
  for (uint32_t t : tris) {
    for (int c = 0; c < 3; ++c) indices.push_back(local[rMesh.triangles[4 * t + c]]);
  }
  std::vector<uint8_t> body;
  for (uint32_t u : {0u, static_cast<uint32_t>(tris.size()), static_cast<uint32_t>(order.size())}) DgChunkPut32(body, u);
  for (float f : {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]}) PutFloat(body, f);
  DgChunkPut32(body, 0);
  DgChunkPut32(body, 0);
  for (float f : verts) PutFloat(body, f);
  for (uint32_t v : order) {
    for (int a = 0; a < 3; ++a) {
      // Normals shrink to one signed byte per axis: 1.0 becomes 127 and -0.5 becomes -64. The
      // clamp keeps overlong normals from wrapping to the opposite sign.
      const float f = std::clamp(rMesh.normals[3 * v + a] * 127.0f, -127.0f, 127.0f);
      body.push_back(static_cast<uint8_t>(static_cast<int8_t>(std::lround(f))));
    }
    body.push_back(0);
  }
  for (uint32_t v : order) {
    PutFloat(body, rMesh.uvs[2 * v]);
    PutFloat(body, rMesh.uvs[2 * v + 1]);
  }
  for (size_t i = 0; i < tris.size(); ++i) {
    // Each polygon is four 16-bit words, low byte first, with the material ahead of the three
    // local indices. The indices list was filled in the order of tris, so entry 3 * i belongs to
    // triangle i.
    const uint16_t aWords[4] = {static_cast<uint16_t>(rMesh.triangles[4 * tris[i] + 3]), indices[3 * i],
                                indices[3 * i + 1], indices[3 * i + 2]};
    for (uint16_t w : aWords) {
      body.push_back(static_cast<uint8_t>(w));
      body.push_back(static_cast<uint8_t>(w >> 8));
    }
  }
  // The tree is built from the same local vertices and polygon order that the body stores, so its
  // polygon numbers fit this sector only.
  const std::vector<uint8_t> tree = DgBuildCollisionTree(verts.data(), indices.data(), tris.size());
  std::vector<uint8_t> extension;
  PutWrapped(extension, rwID_COLLISIONPLUGIN, tree);
  std::vector<uint8_t> payload;
  DgChunkStructOf(payload, body);
  PutWrapped(payload, kDgChunkExtension, extension);
  std::vector<uint8_t> out;
  PutWrapped(out, kChunkAtomicSector, payload);
  return out;
}

// The mean of the three corners along axis a; SectorTree uses it to put each triangle on exactly
// one side.
float Centre(const DgMesh& rMesh, uint32_t t, int a) {
  float f = 0.0f;
  for (int c = 0; c < 3; ++c) f += rMesh.positions[3 * rMesh.triangles[4 * t + c] + a];
  return f / 3.0f;
}

// The subtree over the triangles: split at 0 along each axis of the list in turn, or an
// atomic sector when the axes are used up. Counts the planes and sectors made.
std::vector<uint8_t> SectorTree(const DgMesh& rMesh, const std::vector<uint32_t>& tris, const std::vector<int>& axes,
                                size_t uAxis, int* piPlanes, int* piSectors, uint32_t* puVertices, bool* pbAtomic) {
  if (uAxis >= axes.size()) {
    ++*piSectors;
    *pbAtomic = true;
    return SectorChunk(rMesh, tris, puVertices);
  }
  const int a = axes[uAxis];
  std::vector<uint32_t> left, right;
  // Triangles are never cut: the centre picks the side, and a centre exactly at 0 goes right.
  for (uint32_t t : tris) (Centre(rMesh, t, a) < 0.0f ? left : right).push_back(t);
  // How far each side reaches across the plane. A left triangle with x of -4, -1 and 2 has its
  // centre at -1 and raises fLeft to 2; with nothing crossing, both values stay 0.
  float fLeft = 0.0f, fRight = 0.0f;
  for (uint32_t t : left)
    for (int c = 0; c < 3; ++c) fLeft = std::max(fLeft, rMesh.positions[3 * rMesh.triangles[4 * t + c] + a]);
  for (uint32_t t : right)
    for (int c = 0; c < 3; ++c) fRight = std::min(fRight, rMesh.positions[3 * rMesh.triangles[4 * t + c] + a]);
  ++*piPlanes;
  bool bLeftAtomic = false, bRightAtomic = false;
  const std::vector<uint8_t> l =
      SectorTree(rMesh, left, axes, uAxis + 1, piPlanes, piSectors, puVertices, &bLeftAtomic);
  const std::vector<uint8_t> r =
      SectorTree(rMesh, right, axes, uAxis + 1, piPlanes, piSectors, puVertices, &bRightAtomic);
  std::vector<uint8_t> body;
  // The axis is stored as a byte offset into three floats: 0 for x, 8 for z.
  DgChunkPut32(body, static_cast<uint32_t>(a * 4));
  PutFloat(body, 0.0f);
  DgChunkPut32(body, bLeftAtomic ? 1 : 0);
  DgChunkPut32(body, bRightAtomic ? 1 : 0);
  PutFloat(body, fLeft);
  PutFloat(body, fRight);
  std::vector<uint8_t> payload;
  DgChunkStructOf(payload, body);
  // The left subtree must come before the right, matching the order of the two atomic flags and
  // the two plane values above.
  payload.insert(payload.end(), l.begin(), l.end());
  payload.insert(payload.end(), r.begin(), r.end());
  std::vector<uint8_t> out;
  PutWrapped(out, kChunkPlaneSector, payload);
  *pbAtomic = false;
  return out;
}

int WriteWorldTo(RwStream* pStream, void* pData) {
  return RpWorldStreamWrite(static_cast<RpWorld*>(pData), pStream) != nullptr;
}

}  // namespace

int DgWriteWorld(const char* pszOutDir, const std::string& sRelPath, const DgMesh& rMesh) {
  // The material list, written by the engine from materials that carry the names.
  RpMaterialList sList;
  RpMaterialListInitialize(&sList);
  RwTexDictionary* pNames = RwTexDictionaryCreate();
  bool bOk = pNames != nullptr;
  for (const DgMaterialSpec& rSpec : rMesh.materials) {
    RpMaterial* pMaterial = bOk ? MakeMaterial(rSpec) : nullptr;
    // Once a step fails bOk stays false, so the remaining turns make no more materials.
    bOk = pMaterial != nullptr && RpMaterialListAppendMaterial(&sList, pMaterial) >= 0;
    if (pMaterial != nullptr) RpMaterialDestroy(pMaterial);
    // The same names, for the read below to bind.
    if (bOk && !rSpec.sTexture.empty() && RwTexDictionaryFindNamedTexture(pNames, rSpec.sTexture.c_str()) == nullptr) {
      RwTexture* pTexture = NamedTexture(rSpec.sTexture);
      bOk = pTexture != nullptr;
      if (bOk) RwTexDictionaryAddTexture(pNames, pTexture);
    }
  }
  const std::vector<uint8_t> matList =
      bOk ? EngineBytes([&sList](RwStream* pStream) { return RpMaterialListStreamWrite(&sList, pStream) != nullptr; })
          : std::vector<uint8_t>();
  RpMaterialListDeinitialize(&sList);

  std::vector<uint32_t> all(rMesh.TriangleCount());
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint32_t>(i);
  int iPlanes = 0, iSectors = 0;
  uint32_t uVertices = 0;
  bool bRootAtomic = false;
  // Two axes always give three planes and four sectors, even when some sectors are empty. The
  // vertex total comes from the sectors, so it can exceed the mesh's own count.
  const std::vector<uint8_t> tree = SectorTree(rMesh, all, {0, 2}, 0, &iPlanes, &iSectors, &uVertices, &bRootAtomic);
  // This box starts at zero and so always contains the origin, where the planes cross: x from 5 to
  // 9 is stored as 0 to 9.
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (size_t i = 0; i < rMesh.positions.size(); ++i) {
    lo[i % 3] = std::min(lo[i % 3], rMesh.positions[i]);
    hi[i % 3] = std::max(hi[i % 3], rMesh.positions[i]);
  }
  std::vector<uint8_t> info;
  DgChunkPut32(info, bRootAtomic ? 1 : 0);
  for (int i = 0; i < 3; ++i) PutFloat(info, 0.0f);
  for (uint32_t u : {static_cast<uint32_t>(rMesh.TriangleCount()), uVertices,
                     static_cast<uint32_t>(iPlanes), static_cast<uint32_t>(iSectors), 0u,
                     kWorldFormat | (1u << 16) | kSeparatePlaneValues}) {
    DgChunkPut32(info, u);
  }
  // The world stores its maximum corner first, whereas the sectors put the minimum first.
  for (float f : {hi[0], hi[1], hi[2], lo[0], lo[1], lo[2]}) PutFloat(info, f);
  std::vector<uint8_t> payload;
  DgChunkStructOf(payload, info);
  payload.insert(payload.end(), matList.begin(), matList.end());
  payload.insert(payload.end(), tree.begin(), tree.end());
  DgChunkHeader(payload, kDgChunkExtension, 0);
  std::vector<uint8_t> file;
  PutWrapped(file, kChunkWorld, payload);

  // Read by the engine, then written by it: the file is what the engine makes of it.
  RpWorld* pWorld = nullptr;
  if (bOk && !matList.empty()) {
    RwTexDictionary* pPrevious = RwTexDictionaryGetCurrent();
    // The reader looks texture names up in the current dictionary, so pNames is made current for
    // the read and the earlier one is put back afterwards.
    RwTexDictionarySetCurrent(pNames);
    RwMemory sIn = {file.data(), static_cast<RwUInt32>(file.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sIn);
    if (pStream != nullptr) {
      if (RwStreamFindChunk(pStream, rwID_WORLD, nullptr, nullptr)) pWorld = RpWorldStreamRead(pStream);
      RwStreamClose(pStream, &sIn);
    }
    RwTexDictionarySetCurrent(pPrevious);
  }
  if (pNames != nullptr) RwTexDictionaryDestroy(pNames);
  // A null world stands for every earlier failure, from the material list to the read, so one
  // message covers them all.
  if (pWorld == nullptr) {
    fprintf(stderr, "datagen: world %s not made\n", sRelPath.c_str());
    return 0;
  }
  const int bWritten = DgWriteEngineFile(pszOutDir, sRelPath.c_str(), WriteWorldTo, pWorld);
  RpWorldDestroy(pWorld);
  return bWritten;
}
