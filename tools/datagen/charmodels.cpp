// The player element models, Players/Models/: bodies of the batsman, bowler (and fielder),
// wicket keeper and umpire at three levels of detail, the heads, hair and hats. Every model
// is lofted from elliptical rings along the bones of the bind pose and skinned to the rig
// with at most two weights a vertex. Materials carry the names the game's swaps look for:
// kit01 shirt, kit02 trousers, kit03 sleeves, kit04 headwear and shoulder panels, kit05 trim,
// kit06 pads, gloves and boots, num00 the back number, arm1 the bare arms and neck, face and
// hair on the built-in low heads of the level-1 and level-2 bodies.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/skin2/skin2.h"
#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"

uint16_t DgCharMesh::Vertex(RwV3d vPosition, RwV3d vNormal, float fU, float fV, int iBone0, int iBone1,
                            float fWeight0) {
  if (fWeight0 < 0.5f) {
    std::swap(iBone0, iBone1);
    fWeight0 = 1.0f - fWeight0;
  }
  if (fWeight0 >= 1.0f) iBone1 = iBone0;
  auBone0.push_back(static_cast<uint8_t>(iBone0));
  auBone1.push_back(static_cast<uint8_t>(iBone1));
  afWeight0.push_back(fWeight0);
  return sMesh.Vertex(vPosition, vNormal, fU, fV);
}

const char* const kDgCharPlayerFaces[25] = {"1a", "1b", "1c", "1d", "1e", "1f", "1g", "1h", "1i",
                                            "1j", "1k", "2a", "2b", "2c", "2d", "2e", "2f", "2g",
                                            "3a", "3b", "3c", "3d", "3e", "3f", "3g"};

namespace {

// A material's texture name that outlives the mesh under construction.
const char* Interned(const std::string& sName) {
  static std::set<std::string> s_asNames;
  return s_asNames.insert(sName).first->c_str();
}

constexpr float kPi = 3.14159265358979f;
// Everything sits as high as the skeleton, which the game lifts by this much.
constexpr float kLift = 0.0003f;

struct V {
  float x, y, z;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator*(V a, float s) { return {a.x * s, a.y * s, a.z * s}; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V Unit(V a) {
  const float l = std::sqrt(Dot(a, a));
  return l > 0.0f ? a * (1.0f / l) : a;
}
V Node(int i) {
  const RwV3d& v = DgCharGetRig()->avDesignMetres[i];
  return {v.x, v.y, v.z};
}
RwV3d Units(V p) { return {p.x * kDgUnitsPerMetre, p.y * kDgUnitsPerMetre + kLift, p.z * kDgUnitsPerMetre}; }
RwV3d Rw(V v) { return {v.x, v.y, v.z}; }

struct SKIN {
  int b0, b1;
  float w0;
};

// One ring of a loft: its centre (metres), the two axes of its plane (front and side), the
// radii along them, and its skinning.
struct RING {
  V c;
  V f, l;
  float rf, rl;
  SKIN s;
  float v;  // texture coordinate along the loft
};

// Lofts the rings into bands: band j (between rings j and j + 1) takes material auBand[j].
// Sides vertices round (the seam behind, the front at u = 0.5); an angle range keeps only
// part of the round (shells such as pads). Caps close the first and last ring when asked.
struct LOFT {
  std::vector<RING> rings;
  std::vector<uint16_t> bands;
  int iSides = 8;
  float fFrom = 0.0f, fTo = 1.0f;  // part of the round, in turns from behind
  bool bCapStart = false, bCapEnd = false;
  uint16_t uCapMaterial = 0;
};

V RingPoint(const RING& r, float fTurn, V* pvNormal) {
  const float a = kPi + 2.0f * kPi * fTurn;  // 0 turns behind, 0.5 in front
  const float cs = std::cos(a), sn = std::sin(a);
  *pvNormal = Unit(r.f * (cs / (r.rf > 1e-4f ? r.rf : 1e-4f)) + r.l * (sn / (r.rl > 1e-4f ? r.rl : 1e-4f)));
  return r.c + r.f * (r.rf * cs) + r.l * (r.rl * sn);
}

// Adds the triangle turned so that its front faces along the outward direction.
void OrientedTriangle(DgCharMesh& m, uint16_t a, uint16_t b, uint16_t c, V vOut, uint16_t uMaterial) {
  const RwV3d& pa = m.sMesh.avPositions[a];
  const RwV3d& pb = m.sMesh.avPositions[b];
  const RwV3d& pc = m.sMesh.avPositions[c];
  const V n = Cross(V{pb.x - pa.x, pb.y - pa.y, pb.z - pa.z}, V{pc.x - pa.x, pc.y - pa.y, pc.z - pa.z});
  if (Dot(n, vOut) >= 0.0f)
    m.sMesh.Triangle(a, b, c, uMaterial);
  else
    m.sMesh.Triangle(a, c, b, uMaterial);
}

void AddLoft(DgCharMesh& m, const LOFT& L) {
  const int n = L.iSides;
  std::vector<uint16_t> first;
  for (const RING& r : L.rings) {
    first.push_back(static_cast<uint16_t>(m.sMesh.NumVertices()));
    for (int k = 0; k <= n; ++k) {
      const float t = L.fFrom + (L.fTo - L.fFrom) * static_cast<float>(k) / n;
      V vN;
      const V p = RingPoint(r, t, &vN);
      m.Vertex(Units(p), Rw(vN), t, r.v, r.s.b0, r.s.b1, r.s.w0);
    }
  }
  for (size_t j = 0; j + 1 < L.rings.size(); ++j) {
    const uint16_t uMat = L.bands[std::min(j, L.bands.size() - 1)];
    for (int k = 0; k < n; ++k) {
      const uint16_t a = static_cast<uint16_t>(first[j] + k), b = static_cast<uint16_t>(a + 1);
      const uint16_t d = static_cast<uint16_t>(first[j + 1] + k), c = static_cast<uint16_t>(d + 1);
      const RwV3d& na = m.sMesh.avNormals[a];
      const RwV3d& nc = m.sMesh.avNormals[c];
      const V vOut = V{na.x + nc.x, na.y + nc.y, na.z + nc.z};
      OrientedTriangle(m, a, b, c, vOut, uMat);
      OrientedTriangle(m, a, c, d, vOut, uMat);
    }
  }
  // Caps: a fan round the ring's centre, facing away from the loft.
  for (int e = 0; e < 2; ++e) {
    if (!(e == 0 ? L.bCapStart : L.bCapEnd) || L.rings.size() < 2) continue;
    const RING& r = e == 0 ? L.rings.front() : L.rings.back();
    const RING& o = e == 0 ? L.rings[1] : L.rings[L.rings.size() - 2];
    const V vOut = Unit(r.c - o.c);
    const uint16_t uCentre = m.Vertex(Units(r.c), Rw(vOut), 0.5f, r.v, r.s.b0, r.s.b1, r.s.w0);
    const uint16_t uRing = e == 0 ? first.front() : first.back();
    for (int k = 0; k < n; ++k)
      OrientedTriangle(m, uCentre, static_cast<uint16_t>(uRing + k), static_cast<uint16_t>(uRing + k + 1), vOut,
                       L.uCapMaterial);
  }
}

// ---------------------------------------------------------------------------------------
// Bodies
// ---------------------------------------------------------------------------------------
enum E_Kind { KIND_BATSMAN, KIND_BOWLER, KIND_KEEPER, KIND_UMPIRE };

struct MATERIALS {
  uint16_t shirt, trousers, sleeves, headwear, trim, kit06, number, arm, face, hair, grille, hat;
};

MATERIALS BodyMaterials(DgCharMesh& m, E_Kind eKind) {
  MATERIALS s{};
  const bool bUmpire = eKind == KIND_UMPIRE;
  s.shirt = m.sMesh.Material(bUmpire ? "ump" : "kit01");
  s.trousers = m.sMesh.Material(bUmpire ? "slacks" : "kit02");
  s.sleeves = bUmpire ? s.shirt : m.sMesh.Material("kit03");
  s.headwear = bUmpire ? s.shirt : m.sMesh.Material("kit04");
  s.trim = bUmpire ? s.trousers : m.sMesh.Material("kit05");
  s.kit06 = m.sMesh.Material(bUmpire ? "boots" : "kit06");
  s.number = bUmpire ? s.shirt : m.sMesh.Material("num00");
  s.arm = m.sMesh.Material("arm1");
  return s;
}

constexpr V kFront = {-1.0f, 0.0f, 0.0f};
constexpr V kSide = {0.0f, 0.0f, 1.0f};
constexpr V kUp = {0.0f, 1.0f, 0.0f};

// The torso's rings: height, half depth, half width, skinning (the umpire's coat is fuller).
struct TORSORING {
  float y, rf, rl;
  SKIN s;
};
const TORSORING kTorso[] = {
    {0.84f, 0.095f, 0.155f, {1, 1, 1.0f}}, {0.96f, 0.100f, 0.160f, {1, 1, 1.0f}},
    {1.00f, 0.100f, 0.158f, {1, 2, 0.8f}}, {1.08f, 0.105f, 0.155f, {2, 1, 0.5f}},
    {1.20f, 0.110f, 0.165f, {3, 2, 0.5f}}, {1.34f, 0.120f, 0.180f, {4, 3, 0.5f}},
    {1.43f, 0.110f, 0.200f, {4, 4, 1.0f}}, {1.48f, 0.080f, 0.140f, {4, 5, 0.6f}},
    {1.50f, 0.058f, 0.062f, {5, 4, 0.5f}}, {1.58f, 0.052f, 0.056f, {5, 6, 0.7f}},
};
constexpr int kTorsoRings = sizeof(kTorso) / sizeof(kTorso[0]);

// Texture rows run down the torso from the top of the neck (0) to the hips (1).
RING TorsoRing(const TORSORING& t, float fScale) {
  const float v = (kTorso[kTorsoRings - 1].y - t.y) / (kTorso[kTorsoRings - 1].y - kTorso[0].y);
  return {{0.0f, t.y, 0.0f}, kFront, kSide, t.rf * fScale, t.rl * fScale, t.s, v};
}

void AddTorso(DgCharMesh& m, const MATERIALS& s, int iSides, bool bUmpire) {
  LOFT L;
  L.iSides = iSides;
  const float fScale = bUmpire ? 1.08f : 1.0f;
  for (const TORSORING& t : kTorso) L.rings.push_back(TorsoRing(t, fScale));
  // Bands: trousers, waistband, shirt up to the shoulders, shoulder panels, collar, neck.
  L.bands = {s.trousers, s.trim, s.shirt, s.shirt, s.shirt, s.headwear, s.headwear, s.trim, s.arm};
  L.bCapStart = true;
  L.uCapMaterial = s.trousers;
  AddLoft(m, L);
}

// The number patch: a curved panel over the back between the shoulder blades.
void AddNumberPatch(DgCharMesh& m, const MATERIALS& s, int iColumns) {
  const TORSORING& a = kTorso[4];  // 1.20
  const TORSORING& b = kTorso[5];  // 1.34
  const int iRows = 2;
  const uint16_t uFirst = static_cast<uint16_t>(m.sMesh.NumVertices());
  for (int j = 0; j <= iRows; ++j) {
    const float t = static_cast<float>(j) / iRows;
    const float y = 1.19f + 0.17f * t;
    const float f = std::min(1.0f, std::max(0.0f, (y - a.y) / (b.y - a.y)));
    const float rf = a.rf + (b.rf - a.rf) * f + 0.004f, rl = a.rl + (b.rl - a.rl) * f + 0.004f;
    for (int i = 0; i <= iColumns; ++i) {
      const float u = static_cast<float>(i) / iColumns;
      const float ang = (u - 0.5f) * 0.9f;  // radians either side of the back's centre
      const V p = {rf * std::cos(ang), y, rl * std::sin(ang)};
      const V n = Unit(V{std::cos(ang) / rf, 0.0f, std::sin(ang) / rl});
      m.Vertex(Units(p), Rw(n), 1.0f - u, 1.0f - t, y < 1.27f ? 3 : 4, y < 1.27f ? 4 : 3, 0.6f);
    }
  }
  for (int j = 0; j < iRows; ++j)
    for (int i = 0; i < iColumns; ++i) {
      const uint16_t p0 = static_cast<uint16_t>(uFirst + j * (iColumns + 1) + i);
      const uint16_t p1 = static_cast<uint16_t>(p0 + 1), p3 = static_cast<uint16_t>(p0 + iColumns + 1),
                     p2 = static_cast<uint16_t>(p3 + 1);
      const RwV3d& n = m.sMesh.avNormals[p0];
      OrientedTriangle(m, p0, p1, p2, V{n.x, n.y, n.z}, s.number);
      OrientedTriangle(m, p0, p2, p3, V{n.x, n.y, n.z}, s.number);
    }
}

// One arm: sleeve, bare forearm (or the umpire's long coat sleeve), hand or glove.
void AddArm(DgCharMesh& m, const MATERIALS& s, int iSides, bool bLeft, E_Kind eKind) {
  const int o = bLeft ? 0 : 5;
  const int iClav = DGNODE_LCLAVICLE + o, iUpper = DGNODE_LUPPERARM + o, iFore = DGNODE_LFOREARM + o,
            iHand = DGNODE_LHAND + o, iEnd = DGNODE_LHANDEND + o;
  const V p8 = Node(iUpper), p9 = Node(iFore), p10 = Node(iHand), p11 = Node(iEnd);
  const V d = Unit(p9 - p8);
  const V f = kFront;
  const V l = Unit(Cross(d, f));
  const bool bGloves = eKind == KIND_BATSMAN || eKind == KIND_KEEPER;
  const float g = bGloves ? 1.3f : 1.0f;
  LOFT A;
  A.iSides = iSides;
  A.rings = {
      {p8 - d * 0.03f, f, l, 0.060f, 0.060f, {iUpper, iClav, 0.6f}, 0.0f},
      {p8 + d * 0.05f, f, l, 0.052f, 0.050f, {iUpper, iUpper, 1.0f}, 0.2f},
      {p8 + d * 0.17f, f, l, 0.047f, 0.045f, {iUpper, iUpper, 1.0f}, 0.5f},
      {p9, f, l, 0.040f, 0.040f, {iFore, iUpper, 0.5f}, 0.7f},
      {p10 - d * 0.03f, f, l, 0.032f, 0.030f, {iFore, iHand, 0.7f}, 0.9f},
      {p10, f, l, 0.030f, 0.028f, {iHand, iFore, 0.5f}, 1.0f},
  };
  const uint16_t uLower = eKind == KIND_UMPIRE ? s.sleeves : s.arm;
  A.bands = {s.sleeves, s.sleeves, uLower, uLower, uLower};
  AddLoft(m, A);
  // The hand: flat across the knuckles, y out of the palm.
  const RwMatrix& mHand = DgCharGetRig()->amWorld[iHand];
  const V palm = Unit(V{mHand.up.x, mHand.up.y, mHand.up.z});
  const V across = Unit(Cross(d, palm));
  LOFT H;
  H.iSides = iSides;
  H.rings = {
      {p10 - d * 0.01f, palm, across, 0.022f * g, 0.032f * g, {iHand, iFore, 0.7f}, 0.0f},
      {p10 + d * 0.05f, palm, across, 0.020f * g, 0.045f * g, {iHand, iHand, 1.0f}, 0.5f},
      {p11, palm, across, 0.016f * g, 0.042f * g, {iEnd, iHand, 0.5f}, 0.8f},
      {p11 + d * 0.025f, palm, across, 0.010f * g, 0.030f * g, {iEnd, iEnd, 1.0f}, 1.0f},
  };
  const uint16_t uHand = bGloves ? s.kit06 : s.arm;
  H.bands = {uHand};
  H.bCapEnd = true;
  H.uCapMaterial = uHand;
  AddLoft(m, H);
}

// One leg: trousers down to the ankle, pads on the shins, the boot.
void AddLeg(DgCharMesh& m, const MATERIALS& s, int iSides, bool bLeft, E_Kind eKind) {
  const int o = bLeft ? 0 : 4;
  const int iThigh = DGNODE_LTHIGH + o, iCalf = DGNODE_LCALF + o, iFoot = DGNODE_LFOOT + o, iToe = DGNODE_LTOE + o;
  const float z = Node(iThigh).z;
  const float fFull = eKind == KIND_UMPIRE ? 1.1f : 1.0f;
  LOFT T;
  T.iSides = iSides;
  T.rings = {
      {{0, 0.90f, z}, kFront, kSide, 0.085f * fFull, 0.085f * fFull, {iThigh, DGNODE_PELVIS, 0.6f}, 0.0f},
      {{0, 0.78f, z}, kFront, kSide, 0.080f * fFull, 0.078f * fFull, {iThigh, iThigh, 1.0f}, 0.3f},
      {{0, 0.50f, z}, kFront, kSide, 0.056f * fFull, 0.055f * fFull, {iCalf, iThigh, 0.5f}, 0.6f},
      {{0, 0.32f, z}, kFront, kSide, 0.052f * fFull, 0.050f * fFull, {iCalf, iCalf, 1.0f}, 0.8f},
      {{0, 0.12f, z}, kFront, kSide, 0.040f * fFull, 0.040f * fFull, {iCalf, iFoot, 0.8f}, 1.0f},
  };
  T.bands = {s.trousers};
  AddLoft(m, T);
  if (eKind == KIND_BATSMAN || eKind == KIND_KEEPER) {
    LOFT P;  // a shell over the front of the shin and knee
    P.iSides = iSides;
    P.fFrom = 0.2f;
    P.fTo = 0.8f;
    P.rings = {
        {{0, 0.60f, z}, kFront, kSide, 0.072f, 0.066f, {iCalf, iThigh, 0.6f}, 0.0f},
        {{0, 0.50f, z}, kFront, kSide, 0.076f, 0.070f, {iCalf, iThigh, 0.8f}, 0.2f},
        {{0, 0.32f, z}, kFront, kSide, 0.070f, 0.066f, {iCalf, iCalf, 1.0f}, 0.6f},
        {{0, 0.13f, z}, kFront, kSide, 0.060f, 0.058f, {iCalf, iFoot, 0.8f}, 1.0f},
    };
    P.bands = {s.kit06};
    AddLoft(m, P);
  }
  // The boot, lofted from heel to toe; its sole lies on the ground.
  LOFT B;
  B.iSides = iSides;
  struct BOOTRING {
    float x, cy, hh, hw;
    SKIN s;
  };
  const BOOTRING kBoot[] = {
      {0.065f, 0.050f, 0.050f, 0.038f, {iFoot, iFoot, 1.0f}}, {0.0f, 0.060f, 0.060f, 0.045f, {iFoot, iFoot, 1.0f}},
      {-0.10f, 0.045f, 0.045f, 0.050f, {iFoot, iFoot, 1.0f}}, {-0.14f, 0.036f, 0.036f, 0.050f, {iToe, iFoot, 0.5f}},
      {-0.215f, 0.024f, 0.021f, 0.038f, {iToe, iToe, 1.0f}},
  };
  for (const BOOTRING& r : kBoot) B.rings.push_back({{r.x, r.cy, z}, kUp, kSide, r.hh, r.hw, r.s, 0.5f - r.x});
  B.bands = {s.kit06};
  B.bCapStart = B.bCapEnd = true;
  B.uCapMaterial = s.kit06;
  AddLoft(m, B);
}

// ---------------------------------------------------------------------------------------
// Heads and headwear
// ---------------------------------------------------------------------------------------
constexpr float kHeadCentre = 1.69f;
constexpr float kHeadHalfHeight = 0.12f;
constexpr float kHeadHalfDepth = 0.105f;
constexpr float kHeadHalfWidth = 0.085f;

// The head's shape from its code: jaw width, nose, brow and overall size.
struct HEADSHAPE {
  float fJaw, fNose, fBrow, fSize;
};
HEADSHAPE ShapeOf(const char* pszCode) {
  uint64_t uSeed = 0x4845414453ull;
  for (const char* p = pszCode; *p != '\0'; ++p) uSeed = uSeed * 131 + static_cast<unsigned char>(*p);
  DgRandom r(uSeed);
  return {1.0f + 0.08f * static_cast<float>(r.Bell()), 0.010f + 0.006f * static_cast<float>(r.Unit()),
          0.004f + 0.004f * static_cast<float>(r.Unit()), 1.0f + 0.03f * static_cast<float>(r.Bell())};
}

// The head's rings from the neck up to the crown; phi is the angle down from the crown.
void AddHead(DgCharMesh& m, const HEADSHAPE& h, int iSides, int iRings, uint16_t uMaterial) {
  LOFT L;
  L.iSides = iSides;
  L.rings.push_back({{0, 1.53f, 0}, kFront, kSide, 0.052f, 0.055f, {DGNODE_NECK, DGNODE_NECK, 1.0f}, 1.0f});
  for (int j = 0; j <= iRings; ++j) {
    const float phi = (150.0f - 142.0f * static_cast<float>(j) / iRings) * kPi / 180.0f;
    const float y = kHeadCentre + kHeadHalfHeight * h.fSize * std::cos(phi);
    const float jaw = y < 1.64f ? h.fJaw : 1.0f;
    const SKIN s = y < 1.60f ? SKIN{DGNODE_HEAD, DGNODE_NECK, 0.6f} : SKIN{DGNODE_HEAD, DGNODE_HEAD, 1.0f};
    L.rings.push_back({{-0.005f, y, 0}, kFront, kSide, kHeadHalfDepth * h.fSize * std::sin(phi),
                       kHeadHalfWidth * h.fSize * jaw * std::sin(phi), s, 1.0f - (y - 1.53f) / 0.30f});
  }
  L.bands = {uMaterial};
  L.bCapEnd = true;
  L.uCapMaterial = uMaterial;
  const size_t uFirst = m.sMesh.NumVertices();
  AddLoft(m, L);
  // Features: the nose and the brow pushed forward near the front.
  for (size_t i = uFirst; i < m.sMesh.NumVertices(); ++i) {
    RwV3d& p = m.sMesh.avPositions[i];
    const float y = (p.y - kLift) / kDgUnitsPerMetre, x = p.x / kDgUnitsPerMetre, z = p.z / kDgUnitsPerMetre;
    if (x > -0.05f) continue;
    const float fAcross = std::fabs(z) / kHeadHalfWidth;
    float dx = 0.0f;
    if (y > 1.64f && y < 1.70f && fAcross < 0.35f) dx += h.fNose * (1.0f - fAcross / 0.35f);
    if (y > 1.71f && y < 1.74f && fAcross < 0.8f) dx += h.fBrow;
    p.x -= dx * kDgUnitsPerMetre;
  }
}

// A shell over the top of the head out to angle fDown (degrees from the crown), fScale times
// the head's size; front-lower (degrees) trims the front edge higher for hair.
void AddCap(DgCharMesh& m, int iSides, int iRings, float fDown, float fScale, uint16_t uMaterial) {
  LOFT L;
  L.iSides = iSides;
  for (int j = 0; j <= iRings; ++j) {
    const float phi = (fDown - (fDown - 4.0f) * static_cast<float>(j) / iRings) * kPi / 180.0f;
    const float y = kHeadCentre + kHeadHalfHeight * fScale * std::cos(phi);
    L.rings.push_back({{-0.005f, y, 0}, kFront, kSide, kHeadHalfDepth * fScale * std::sin(phi),
                       kHeadHalfWidth * fScale * std::sin(phi), {DGNODE_HEAD, DGNODE_HEAD, 1.0f},
                       static_cast<float>(j) / iRings});
  }
  L.bands = {uMaterial};
  L.bCapEnd = true;
  L.uCapMaterial = uMaterial;
  AddLoft(m, L);
}

// A flat ring round the head at height y (a brim, or the peak when only the front is kept).
void AddBrim(DgCharMesh& m, int iSides, float y, float fInner, float fOuter, float fFrom, float fTo,
             uint16_t uMaterial) {
  LOFT L;
  L.iSides = iSides;
  L.fFrom = fFrom;
  L.fTo = fTo;
  L.rings = {{{-0.005f, y, 0}, kFront, kSide, kHeadHalfDepth * fInner, kHeadHalfWidth * fInner,
              {DGNODE_HEAD, DGNODE_HEAD, 1.0f}, 0.0f},
             {{-0.005f, y - 0.012f, 0}, kFront, kSide, kHeadHalfDepth * fOuter, kHeadHalfWidth * fOuter,
              {DGNODE_HEAD, DGNODE_HEAD, 1.0f}, 1.0f}};
  L.bands = {uMaterial};
  AddLoft(m, L);
}

// The batsman's helmet: a kit-coloured shell, a peak and the grille in front of the face.
void AddHelmet(DgCharMesh& m, int iSides, uint16_t uShell, uint16_t uGrille) {
  AddCap(m, iSides, 4, 105.0f, 1.13f, uShell);
  AddBrim(m, iSides, 1.735f, 1.10f, 1.45f, 0.3f, 0.7f, uShell);
  LOFT G;  // the grille: a partial ring from the peak down past the chin
  G.iSides = iSides;
  G.fFrom = 0.32f;
  G.fTo = 0.68f;
  G.rings = {{{-0.005f, 1.72f, 0}, kFront, kSide, 0.128f, 0.100f, {DGNODE_HEAD, DGNODE_HEAD, 1.0f}, 0.0f},
             {{-0.005f, 1.58f, 0}, kFront, kSide, 0.120f, 0.090f, {DGNODE_HEAD, DGNODE_HEAD, 1.0f}, 1.0f}};
  G.bands = {uGrille};
  AddLoft(m, G);
}

void AddPeakedCap(DgCharMesh& m, int iSides, uint16_t uShell) {
  AddCap(m, iSides, 3, 92.0f, 1.06f, uShell);
  AddBrim(m, iSides, 1.705f, 1.04f, 1.55f, 0.3f, 0.7f, uShell);
}

void AddWideHat(DgCharMesh& m, int iSides, uint16_t uShell, uint16_t uBand) {
  AddCap(m, iSides, 3, 95.0f, 1.08f, uShell);
  AddBrim(m, iSides, 1.695f, 1.05f, 1.22f, 0.0f, 1.0f, uBand);
  AddBrim(m, iSides, 1.683f, 1.22f, 1.75f, 0.0f, 1.0f, uShell);
}

// ---------------------------------------------------------------------------------------
// Element files
// ---------------------------------------------------------------------------------------
int SidesOf(int iLevel) { return iLevel == 0 ? 10 : (iLevel == 1 ? 6 : 4); }

DgCharMesh BodyMesh(E_Kind eKind, int iLevel) {
  DgCharMesh m;
  MATERIALS s = BodyMaterials(m, eKind);
  const int n = SidesOf(iLevel);
  AddTorso(m, s, n, eKind == KIND_UMPIRE);
  if (eKind != KIND_UMPIRE) AddNumberPatch(m, s, iLevel == 0 ? 4 : 2);
  AddArm(m, s, n, true, eKind);
  AddArm(m, s, n, false, eKind);
  AddLeg(m, s, n, true, eKind);
  AddLeg(m, s, n, false, eKind);
  if (iLevel > 0) {
    // The built-in low head and what it wears.
    s.face = m.sMesh.Material(eKind == KIND_UMPIRE ? "face4a" : "face1a");
    s.hair = m.sMesh.Material("hair1");
    AddHead(m, ShapeOf(eKind == KIND_UMPIRE ? "4a" : "1a"), n, iLevel == 1 ? 5 : 3, s.face);
    AddCap(m, n, 2, eKind == KIND_BATSMAN ? 112.0f : 100.0f, 1.03f, s.hair);
    if (eKind == KIND_BATSMAN) {
      s.grille = m.sMesh.Material("grille");
      AddHelmet(m, n, s.headwear, s.grille);
    } else if (eKind == KIND_KEEPER) {
      AddPeakedCap(m, n, s.headwear);
    }
  }
  if (eKind == KIND_UMPIRE) {
    s.hat = m.sMesh.Material("brimhat");
    AddWideHat(m, n, s.hat, s.hat);
  }
  return m;
}

struct HEADWEAR {
  const char* pszFile;
  int iLevel;
  int iStyle;  // 0..8 hair styles 1a..9a; 10 cap, 11 sun hat, 12 helmet, 13 floppy hat, 20 keeper's cap
};

DgCharMesh HeadwearMesh(int iStyle, int iLevel) {
  DgCharMesh m;
  const int n = iLevel == 0 ? 10 : (iLevel == 1 ? 6 : 4);
  if (iStyle < 9) {
    char szTexture[16];
    snprintf(szTexture, sizeof(szTexture), "hair%d", iStyle + 1);
    const uint16_t uHair = m.sMesh.Material(Interned(szTexture));
    // Short crops, longer backs and fuller tops by style.
    const float afDown[9] = {96, 104, 90, 110, 100, 94, 115, 98, 106};
    const float afScale[9] = {1.04f, 1.05f, 1.03f, 1.07f, 1.05f, 1.04f, 1.06f, 1.09f, 1.06f};
    AddCap(m, n, iLevel == 0 ? 4 : 2, afDown[iStyle], afScale[iStyle], uHair);
    return m;
  }
  const uint16_t uShell = m.sMesh.Material("kit04");
  if (iStyle == 12) {
    AddHelmet(m, n, uShell, m.sMesh.Material("grille"));
  } else if (iStyle == 11 || iStyle == 13) {
    AddWideHat(m, n, uShell, m.sMesh.Material("kit05"));
  } else {
    AddPeakedCap(m, n, uShell);
  }
  return m;
}

// The players' dictionary the models are built against, while the generator runs.
RwTexDictionary* s_pDictionary = nullptr;

int SaveModel(const char* pszOutDir, const std::string& sRelPath, const DgCharMesh& sMesh, bool bHierarchy) {
  RpClump* pClump = DgCharMakeClump(sMesh, s_pDictionary, bHierarchy);
  const int bOk = DgSaveClump(pszOutDir, sRelPath, pClump);
  if (pClump != nullptr) RpClumpDestroy(pClump);
  if (!bOk) fprintf(stderr, "datagen: %s not written\n", sRelPath.c_str());
  return bOk;
}

}  // namespace

DgCharMesh DgCharHeadMesh(const char* pszCode) {
  DgCharMesh m;
  char szTexture[16];
  snprintf(szTexture, sizeof(szTexture), "face%s", pszCode);
  AddHead(m, ShapeOf(pszCode), 12, 9, m.sMesh.Material(Interned(szTexture)));
  return m;
}

RpClump* DgCharMakeClump(const DgCharMesh& sMesh, RwTexDictionary* pDictionary, bool bHierarchy,
                         const std::vector<std::vector<RwV3d>>& asTargets) {
  const DgCharRig* psRig = DgCharGetRig();
  if (psRig == nullptr) return nullptr;
  RpClump* pClump = DgMakeClump(sMesh.sMesh, pDictionary, asTargets);
  if (pClump == nullptr) return nullptr;
  RpAtomic* pAtomic = nullptr;
  RpClumpForAllAtomics(
      pClump, [](RpAtomic* a, void* p) { *static_cast<RpAtomic**>(p) = a; return a; }, &pAtomic);
  const size_t n = sMesh.sMesh.NumVertices();
  std::vector<RwMatrixWeights> asWeights(n);
  std::vector<RwUInt32> auBones(n);
  for (size_t i = 0; i < n; ++i) {
    const float w0 = sMesh.afWeight0[i];
    asWeights[i] = {w0, 1.0f - w0, 0.0f, 0.0f};
    auBones[i] = sMesh.auBone0[i] | (static_cast<RwUInt32>(sMesh.auBone1[i]) << 8);
  }
  RpSkin* pSkin = pAtomic != nullptr ? RpSkinCreate(static_cast<RwUInt32>(n), kDgCharNodes, asWeights.data(),
                                                    auBones.data(), psRig->amInverse)
                                     : nullptr;
  if (pSkin == nullptr) {
    fprintf(stderr, "datagen: no skin for a player model\n");
    RpClumpDestroy(pClump);
    return nullptr;
  }
  RpSkinGeometrySetSkin(RpAtomicGetGeometry(pAtomic), pSkin);
  if (bHierarchy) {
    RpHAnimHierarchy* pSkeleton = DgCharMakeHierarchy();
    if (pSkeleton == nullptr) {
      RpClumpDestroy(pClump);
      return nullptr;
    }
    RwFrame* pFrame = RpClumpGetFrame(pClump);
    RpHAnimFrameSetHierarchy(pFrame, pSkeleton);
    RpHAnimFrameSetID(pFrame, 0);
  }
  return pClump;
}

namespace {

int SaveAllModels(const char* pszOutDir) {
  const std::string sFolder = "Players/Models/";
  struct BODY {
    E_Kind eKind;
    const char* apszFiles[3];
  };
  const BODY kBodies[] = {
      {KIND_BATSMAN, {"Batsman_H_Body00.dff", "Batsman_M_Body00.dff", "Batsman_L_Body00.dff"}},
      {KIND_BOWLER, {"Bowler_H_Body00.dff", "Bowler_M_Body00.dff", "Bowler_L_Body00.dff"}},
      {KIND_KEEPER, {"Keeper_H_Body00.dff", "Keeper_M_Body00.dff", "Keeper_L_Body00.dff"}},
      {KIND_UMPIRE, {"ump_hi.DFF", "ump_med.DFF", "ump_low.DFF"}},
  };
  for (const BODY& b : kBodies)
    for (int l = 0; l < 3; ++l)
      if (!SaveModel(pszOutDir, sFolder + b.apszFiles[l], BodyMesh(b.eKind, l), true)) return 0;
  // Heads: the 25 player faces and the six umpires' (face1a.DFF is face1a.dff in the pack).
  const char* const kUmpireFaces[6] = {"4a", "4b", "4c", "4d", "4e", "4f"};
  for (int i = 0; i < 31; ++i) {
    const char* pszCode = i < 25 ? kDgCharPlayerFaces[i] : kUmpireFaces[i - 25];
    if (!SaveModel(pszOutDir, sFolder + "face" + pszCode + ".dff", DgCharHeadMesh(pszCode), false)) return 0;
  }
  const HEADWEAR kHeadwear[] = {
      {"hair10.dff", 0, 10},   {"hair10_m.dff", 1, 10}, {"hair11.dff", 0, 11},   {"hair11_m.dff", 1, 11},
      {"hair11_l.dff", 2, 11}, {"hair12.dff", 0, 12},   {"hair12_m.dff", 1, 12}, {"hair13.dff", 0, 13},
      {"hair13_m.dff", 1, 13}, {"hair13_l.dff", 2, 13}, {"hat_hi.dff", 0, 20},
  };
  for (const HEADWEAR& h : kHeadwear)
    if (!SaveModel(pszOutDir, sFolder + h.pszFile, HeadwearMesh(h.iStyle, h.iLevel), false)) return 0;
  for (int i = 0; i < 9; ++i) {
    char szName[32];
    snprintf(szName, sizeof(szName), "hair%da.dff", i + 1);
    if (!SaveModel(pszOutDir, sFolder + szName, HeadwearMesh(i, 0), false)) return 0;
    snprintf(szName, sizeof(szName), "hair%da_m.dff", i + 1);
    if (!SaveModel(pszOutDir, sFolder + szName, HeadwearMesh(i, 1), false)) return 0;
  }
  return 1;
}

}  // namespace

int DgGenerateCharacterModels(const char* pszOutDir) {
  if (DgCharGetRig() == nullptr) return 0;
  s_pDictionary = DgCharPlayerDictionary();
  const int bOk = s_pDictionary != nullptr && SaveAllModels(pszOutDir);
  if (s_pDictionary != nullptr) RwTexDictionaryDestroy(s_pDictionary);
  s_pDictionary = nullptr;
  return bOk;
}
