// The venue generators' shared pieces: the table of the 63 grounds, the small palette
// pictures their dictionaries hold, and the meshes their models and worlds are built from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------
// The grounds (venues.cpp)
// ---------------------------------------------------------------------------------------
enum E_DgRoof : int { DGROOF_NONE = 0, DGROOF_FLAT, DGROOF_SLOPED, DGROOF_CURVED };
enum : uint32_t {
  DGVENUE_VIDEO = 1u << 0,     // a video screen over one stand
  DGVENUE_SCORE = 1u << 1,     // a scoreboard with digit panels
  DGVENUE_SIXTOWERS = 1u << 2, // six floodlight towers instead of four
};

struct DgVenue {
  int iId;
  const char* pszCountry;
  const char* pszGround;  // folder
  const char* pszFile;    // base name of the world, extra model and dictionary
  int iDirection;         // compass class of the pavilion: 0 n (+z), 1 ne, 2 e (+x), ... 7 nw
  int bThreeRows;         // the crowd is laid out at 3 seat rows per unit of v, else 5
  int iTiers;             // 1 or 2 tiers of seats
  int iRows;              // seat rows per tier
  float fRise;            // metres each row climbs
  float fBoardGap;        // metres from the rope to the advertising boards
  E_DgRoof eRoof;
  uint32_t uSeat;         // 0xRRGGBB of the seats
  uint32_t uRoof;         // of the roofs
  uint32_t uBuilding;     // of the pavilion's walls and the stands' concrete
  uint32_t uFlags;
};

// All 63 grounds in venue-id order.
const std::vector<DgVenue>& DgVenues(void);
// "Stadiums/<country>/<ground>/" (with '/' separators, as datagen writes files).
std::string DgVenueFolder(const DgVenue& rVenue);

// ---------------------------------------------------------------------------------------
// Pictures and dictionaries (venuetex.cpp)
// ---------------------------------------------------------------------------------------
// A palette picture: one byte per texel, rows top first, and up to 256 RGBA colours. Named
// apart from propmodel.h's RGBA DgPicture: both are linked into the one datagen program, and
// two classes of one name would share (one of) their inline members and copies.
struct DgPalettePicture {
  int iWidth = 0;
  int iHeight = 0;
  std::vector<uint8_t> texels;
  std::vector<uint32_t> palette;  // 0xAABBGGRR (bytes R, G, B, A in memory order)

  uint8_t& At(int x, int y) { return texels[static_cast<size_t>(y) * iWidth + x]; }
};

constexpr uint32_t DgRgba(int r, int g, int b, int a = 255) {
  return static_cast<uint32_t>(r & 255) | static_cast<uint32_t>(g & 255) << 8 | static_cast<uint32_t>(b & 255) << 16 |
         static_cast<uint32_t>(a & 255) << 24;
}
// A palette of iCount shades from one colour to another (alpha included).
std::vector<uint32_t> DgRamp(uint32_t uFrom, uint32_t uTo, int iCount);
// A picture of one size, every texel 0.
DgPalettePicture DgBlankPicture(int iWidth, int iHeight, std::vector<uint32_t> palette);

struct DgDictTexture {
  std::string sName;
  DgPalettePicture picture;
  uint32_t uFilterAddressing;  // filter in bits 0-7, addressing in bits 8-11
};
constexpr uint32_t kDgWrapLinear = 6u | (1u << 8);
constexpr uint32_t kDgClampLinear = 6u | (3u << 8);

// Writes a platform-independent dictionary (one image level per texture, 8-bit with its
// palette, through the engine's image writer). 1, or 0 after printing the reason.
int DgWritePIDictionary(const char* pszOutDir, const std::string& sRelPath, const std::vector<DgDictTexture>& textures);
// The same bytes, for a caller that writes them more than once.
std::vector<uint8_t> DgPIDictionaryBytes(const std::vector<DgDictTexture>& textures);
// An RGBA picture (rows top first) as PNG bytes, the same on every run.
std::vector<uint8_t> DgEncodePngRgba(const std::vector<uint8_t>& rgba, int iWidth, int iHeight);

// ---------------------------------------------------------------------------------------
// Meshes and models (venuetex.cpp)
// ---------------------------------------------------------------------------------------
struct DgMaterialSpec {
  std::string sTexture;  // empty: untextured
  uint32_t uColour = DgRgba(255, 255, 255);
};

// Triangles over their own vertices; each triangle names a material of the mesh's list.
struct DgMesh {
  std::vector<DgMaterialSpec> materials;
  std::vector<float> positions;  // x, y, z
  std::vector<float> normals;    // x, y, z
  std::vector<float> uvs;        // u, v
  std::vector<uint32_t> prelit;  // 0xAABBGGRR, one per vertex when used
  std::vector<uint32_t> triangles;  // a, b, c, material

  // The material's number, added when new.
  int Material(const std::string& sTexture, uint32_t uColour = DgRgba(255, 255, 255));
  int Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v,
             uint32_t uPrelit = 0xFFFFFFFFu);
  void Triangle(int a, int b, int c, int iMaterial);
  // A flat quad of corners p0, p1, p2, p3 in order around it, its normal from the winding
  // (counter-clockwise seen from the side it faces), mapped (u0, v0) at p0 to (u1, v1) at p2.
  void Quad(const float* p0, const float* p1, const float* p2, const float* p3, int iMaterial, float u0, float v0,
            float u1, float v1, uint32_t uPrelit = 0xFFFFFFFFu);
  size_t TriangleCount() const { return triangles.size() / 4; }
  size_t VertexCount() const { return positions.size() / 3; }
  // Multiplies every position by the factor.
  void Scale(float fFactor);
  // Stored z-up for a loader that turns the model -90 degrees about x: (x, y, z) drawn
  // becomes (x, -z, y).
  void ToZUp(void);
};

// Geometry flags of a model: positions always; the rest as asked.
enum : uint32_t {
  DGMODEL_LIT = 1u << 0,
  DGMODEL_PRELIT = 1u << 1,
  DGMODEL_NORMALS = 1u << 2,
  DGMODEL_TEXCOORDS = 1u << 3,  // texture coordinates even when no material is textured
};
// Writes the mesh as a clump of one atomic (needs the started engine). 1, or 0 after
// printing the reason.
int DgWriteModel(const char* pszOutDir, const std::string& sRelPath, const DgMesh& rMesh, uint32_t uFlags);
// The world chunk of the mesh (engine units), its atomic sectors cut by the planes x = 0
// and z = 0, each sector with its collision tree; read back and written by the engine.
int DgWriteWorld(const char* pszOutDir, const std::string& sRelPath, const DgMesh& rMesh);

// Skies (sky.cpp): the two domes and five dictionaries of one ground's "Sky" folder.
int DgGenerateSky(const char* pszOutDir, const std::string& sGroundFolder, int iVenueId);
