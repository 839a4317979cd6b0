// The small model kit of the pitch, prop, weather and flag generators: pictures made into
// textures and dictionaries, meshes built up triangle by triangle and made into one-atomic
// clumps, and the files written with the engine's stream writers. Needs the started engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"

// Engine units per metre.
constexpr float kDgUnitsPerMetre = 0.111f;

// An RGBA picture, rows top first.
struct DgPicture {
  int iWidth = 0;
  int iHeight = 0;
  std::vector<uint8_t> rgba;

  DgPicture() = default;
  DgPicture(int iW, int iH) : iWidth(iW), iHeight(iH), rgba(static_cast<size_t>(iW) * iH * 4, 255) {}
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * iWidth + x) * 4]; }
  void Set(int x, int y, int r, int g, int b, int a = 255);
};

// Clamps to 0..255.
int DgClampByte(int i);

// Filter and addressing of a generated texture.
enum : uint32_t { kDgFilterLinear = 2, kDgFilterLinearMipLinear = 6 };
enum : uint32_t { kDgAddressWrap = 1, kDgAddressClamp = 3 };

// A texture of the picture (both sides powers of two), with every mip level when bMipmaps,
// named and filtered; 32-bit when bTrueColour, else 8-bit through a palette of the 256
// colours that fit the picture best (all levels share it). NULL after a line on stderr.
RwTexture* DgMakeTexture(const char* pszName, const DgPicture& sPicture, bool bMipmaps, uint32_t uAddress,
                         bool bTrueColour);
// A dictionary of the textures (created here): 8-bit pictures where they are opaque, 32-bit
// where they need alpha. NULL when any failed.
struct DgNamedPicture {
  const char* pszName;
  DgPicture sPicture;
  bool bMipmaps;
  uint32_t uAddress;
};
RwTexDictionary* DgMakeDictionary(const std::vector<DgNamedPicture>& asTextures);

// A mesh under construction: vertices with normals, texture coordinates and (optionally)
// pre-lit colours; triangles with a material each. A material names a texture of the
// dictionary the model is built against (nullptr: untextured) and a colour.
struct DgMaterialLook {
  const char* pszTexture;
  RwRGBA sColour;
};

struct DgPropMesh {
  std::vector<RwV3d> avPositions;
  std::vector<RwV3d> avNormals;
  std::vector<RwTexCoords> asCoords;
  std::vector<RwRGBA> asPrelit;   // empty: no pre-lit colours
  std::vector<uint16_t> auTriangles;
  std::vector<uint16_t> auTriangleMaterial;
  std::vector<DgMaterialLook> asMaterials;

  uint16_t Vertex(RwV3d vPosition, RwV3d vNormal, float fU, float fV);
  void Triangle(uint16_t a, uint16_t b, uint16_t c, uint16_t uMaterial);
  // Two triangles a b c and a c d.
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t uMaterial);
  uint16_t Material(const char* pszTexture, RwRGBA sColour = {255, 255, 255, 255});
  size_t NumVertices() const { return avPositions.size(); }
  size_t NumTriangles() const { return auTriangles.size() / 3; }
  // Scales every position (metres to engine units, say).
  void Scale(float fFactor);
};

// The unit vector along v (v itself when it has no length).
RwV3d DgNormalise(RwV3d v);

// A clump of one atomic on one frame whose geometry is the mesh, with extra morph targets
// whose positions come from asTargets (each as many positions as the mesh has vertices);
// textures are found by name in the dictionary (NULL: every material untextured). NULL after
// a line on stderr.
RpClump* DgMakeClump(const DgPropMesh& sMesh, RwTexDictionary* pDictionary,
                     const std::vector<std::vector<RwV3d>>& asTargets = {});

// Writes the clump or dictionary at the relative path ('/' separators). 1 on success.
int DgSaveClump(const char* pszOutDir, const std::string& sRelPath, RpClump* pClump);
int DgSaveDictionary(const char* pszOutDir, const std::string& sRelPath, RwTexDictionary* pDictionary);
// Builds the clump, writes it and destroys it. 1 on success.
int DgSaveMesh(const char* pszOutDir, const std::string& sRelPath, const DgPropMesh& sMesh, RwTexDictionary* pDictionary,
               const std::vector<std::vector<RwV3d>>& asTargets = {});
// A PNG file of the picture (RGBA, or RGB when every alpha is 255), compressed at zlib's
// level (9 the smallest, lower levels much quicker on busy pictures). 1 on success.
int DgSavePng(const char* pszOutDir, const std::string& sRelPath, const DgPicture& sPicture, int iCompression = 9);

// Smooth tileable noise in 0..1 at (x, y), repeating every iPeriod units each way, from the
// seed (the same inputs always give the same value).
float DgTileNoise(uint64_t uSeed, float x, float y, int iPeriod);
