// Players/Models/Batsman_Bat.dff: the bat, origin at the top hand's grip, the blade along +z
// to 0.7 m, its face on -y (the face plane y = -0.06 m the batting code hits the ball with),
// its edges at x = +-0.06 m; a rounded handle, shoulders and a ridged back. Texture
// coordinates run down the whole bat (v 0 at the handle's top, 1 at the toe) so that the bat
// pictures, which the game puts on every material, wrap handle and blade alike.
#include <cmath>
#include <cstdio>

#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"

namespace {

constexpr float kTop = -0.10f;     // the handle's top, above the top hand
constexpr float kShoulder = 0.20f;  // where the blade begins
constexpr float kToe = 0.70f;
constexpr float kPi = 3.14159265358979f;

RwV3d M(float x, float y, float z) { return DgCharMetres(x, y, z); }
float V(float z) { return (z - kTop) / (kToe - kTop); }

// The blade's cross-section at distance z: points round it (face flat at y = -0.06).
struct SECTION {
  float fHalfWidth, fBack;  // edge half width, back's bulge behind the face
};
SECTION BladeAt(float z) {
  const float t = (z - kShoulder) / (kToe - kShoulder);
  const float fHalf = t < 0.08f ? 0.02f + (0.06f - 0.02f) * (t / 0.08f) : 0.06f;
  // The back is thickest a little below the middle.
  const float fBack = 0.035f + 0.03f * std::sin(std::min(1.0f, std::max(0.0f, t)) * kPi * 0.85f);
  return {fHalf, fBack};
}

DgPropMesh BatMesh(uint16_t* puGrip, uint16_t* puBlade) {
  DgPropMesh m;
  *puGrip = m.Material("batgrip");
  *puBlade = m.Material("willow");
  // The handle: a tube along z round the grip's axis.
  const int n = 8;
  const float kHandleRadius = 0.017f;
  const float afZ[3] = {kTop, 0.05f, kShoulder + 0.01f};
  uint16_t auRing[3];
  for (int r = 0; r < 3; ++r) {
    auRing[r] = static_cast<uint16_t>(m.NumVertices());
    for (int k = 0; k <= n; ++k) {
      const float a = 2.0f * kPi * k / n;
      const float c = std::cos(a), s = std::sin(a);
      m.Vertex(M(kHandleRadius * c, kHandleRadius * s, afZ[r]), {c, s, 0.0f}, static_cast<float>(k) / n,
               V(afZ[r]));
    }
  }
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < n; ++k) {
      const uint16_t a = static_cast<uint16_t>(auRing[r] + k), b = static_cast<uint16_t>(a + 1);
      const uint16_t d = static_cast<uint16_t>(auRing[r + 1] + k), c = static_cast<uint16_t>(d + 1);
      m.Quad(a, d, c, b, *puGrip);
    }
  // The blade: sections of face, two edges and a ridged back, from the shoulder to the toe.
  const int iSections = 8;
  const int iAround = 6;  // face left, face right, edge right, back right, ridge, back left (edge left closes)
  std::vector<uint16_t> auFirst;
  for (int i = 0; i <= iSections; ++i) {
    // The last section stops short of the toe, which the cap's point reaches.
    const float z = kShoulder + (kToe - 0.006f - kShoulder) * i / iSections;
    const SECTION s = BladeAt(z);
    const float y0 = -0.06f;
    const RwV3d avPoint[iAround + 1] = {
        M(-s.fHalfWidth, y0, z),  M(s.fHalfWidth, y0, z), M(s.fHalfWidth, y0 + 0.02f, z),
        M(s.fHalfWidth * 0.5f, y0 + s.fBack * 0.85f, z), M(0.0f, y0 + s.fBack, z),
        M(-s.fHalfWidth * 0.5f, y0 + s.fBack * 0.85f, z), M(-s.fHalfWidth, y0 + 0.02f, z)};
    const RwV3d avNormal[iAround + 1] = {{0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {0.6f, 0.8f, 0},
                                         {0, 1, 0},  {-0.6f, 0.8f, 0}, {-1, 0, 0}};
    auFirst.push_back(static_cast<uint16_t>(m.NumVertices()));
    for (int k = 0; k <= iAround; ++k)
      m.Vertex(avPoint[k], avNormal[k], static_cast<float>(k) / iAround, V(z));
  }
  for (int i = 0; i < iSections; ++i)
    for (int k = 0; k <= iAround; ++k) {
      const uint16_t a = static_cast<uint16_t>(auFirst[i] + k);
      const uint16_t b = static_cast<uint16_t>(auFirst[i] + (k + 1) % (iAround + 1));
      const uint16_t d = static_cast<uint16_t>(auFirst[i + 1] + k);
      const uint16_t c = static_cast<uint16_t>(auFirst[i + 1] + (k + 1) % (iAround + 1));
      m.Quad(a, b, c, d, *puBlade);
    }
  // The toe: a cap over the last section.
  const uint16_t uToe = m.Vertex(M(0.0f, -0.04f, kToe), {0, 0, 1}, 0.5f, 1.0f);
  for (int k = 0; k <= iAround; ++k)
    m.Triangle(uToe, static_cast<uint16_t>(auFirst.back() + (k + 1) % (iAround + 1)),
               static_cast<uint16_t>(auFirst.back() + k), *puBlade);
  return m;
}

}  // namespace

int DgGenerateBatModel(const char* pszOutDir) {
  RwTexDictionary* pDictionary = DgCharPlayerDictionary();
  if (pDictionary == nullptr) return 0;
  uint16_t uGrip = 0, uBlade = 0;
  const int bOk = DgSaveMesh(pszOutDir, "Players/Models/Batsman_Bat.dff", BatMesh(&uGrip, &uBlade), pDictionary);
  RwTexDictionaryDestroy(pDictionary);
  return bOk;
}
