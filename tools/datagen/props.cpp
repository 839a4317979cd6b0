// The props of the match: the ball and its dictionaries, the boundary rope, the stumps and
// bails with their shadow casters and the stumps' dictionaries of every design, and the
// markers drawn on the ground (the bowling target and the five player cursors with their
// off-screen arrows).
//
// Axes: the ball is stored z up (its loader stands it upright by -90 degrees about x). The
// rope is stored so that the loader's quarter turn about y lays it on the boundary: a
// point of the ground (x, z) is stored at (-z, x). Stumps and bails are stored in the frame
// the stump motions pose them in: the motion's base turn takes the stored (x, y, z) to the
// ground's (-x, z, y), so a stump stands along stored +z from its base at the origin and a
// bail lies along stored x about its centre. The markers are stored as drawn, y up.
#include <cmath>
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/propmodel.h"

namespace {

constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------------------------------
// Ball
// ---------------------------------------------------------------------------------------

// The ball's radius as the flight and the bounces use it (metres).
constexpr float kBallRadius = 0.0542793f;

// A lathe: rings of (radius, height) along stored z (or x when iAxis is 0), iSides around, u
// around and v along. Ends are closed where the profile's first or last radius is 0.
void Lathe(DgPropMesh& m, const std::vector<std::pair<float, float>>& aProfile, int iSides, uint16_t uMaterial,
           int iAxis = 2) {
  const uint16_t uFirst = static_cast<uint16_t>(m.NumVertices());
  const size_t uRings = aProfile.size();
  for (size_t r = 0; r < uRings; ++r) {
    // The normal from the profile's slope between its neighbours.
    const auto& prev = aProfile[r > 0 ? r - 1 : r];
    const auto& next = aProfile[r + 1 < uRings ? r + 1 : r];
    const float fDr = next.first - prev.first, fDh = next.second - prev.second;
    for (int s = 0; s <= iSides; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / iSides;
      const float c = std::cos(a), sn = std::sin(a);
      const float fRadius = aProfile[r].first, fHeight = aProfile[r].second;
      RwV3d vNormal = DgNormalise({c * fDh, sn * fDh, -fDr});
      RwV3d vPos = {c * fRadius, sn * fRadius, fHeight};
      if (iAxis == 0) {  // along x instead of z
        vPos = {vPos.z, vPos.y, vPos.x};
        vNormal = {vNormal.z, vNormal.y, vNormal.x};
      }
      m.Vertex(vPos, vNormal, static_cast<float>(s) / iSides, static_cast<float>(r) / (uRings - 1));
    }
  }
  for (size_t r = 0; r + 1 < uRings; ++r)
    for (int s = 0; s < iSides; ++s) {
      const uint16_t a = static_cast<uint16_t>(uFirst + r * (iSides + 1) + s);
      const uint16_t b = static_cast<uint16_t>(a + 1), c = static_cast<uint16_t>(a + iSides + 2),
                     d = static_cast<uint16_t>(a + iSides + 1);
      if (iAxis == 0) {
        m.Quad(a, d, c, b, uMaterial);  // the swap of x and z mirrors the winding
      } else {
        m.Quad(a, b, c, d, uMaterial);
      }
    }
}

DgPropMesh BallMesh(bool bLowPoly) {
  DgPropMesh m;
  const uint16_t uBall = m.Material("ballA");
  const int iRings = bLowPoly ? 7 : 13;
  std::vector<std::pair<float, float>> aProfile;
  for (int r = 0; r < iRings; ++r) {
    const float fLat = kPi * static_cast<float>(r) / (iRings - 1) - 0.5f * kPi;
    aProfile.push_back({kBallRadius * std::cos(fLat) * kDgUnitsPerMetre, kBallRadius * std::sin(fLat) * kDgUnitsPerMetre});
  }
  Lathe(m, aProfile, bLowPoly ? 10 : 18, uBall);
  return m;
}

// Leather of the given colour with the seam: the great circle through the poles (u = 0.25
// and 0.75 of the way round), raised and stitched in six rows, and a little wear.
DgPicture BallPicture(int r, int g, int b, int iWear, uint64_t uSeed) {
  DgPicture pic(64, 32);
  DgRandom random(uSeed);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const int iDist = std::min(std::abs(x - 16), std::abs(x - 48));
      const int iGrain = random.Range(-6, 6);
      const int iScuff = random.Range(0, 99) < iWear ? 40 + random.Range(0, 30) : 0;
      if (iDist == 0) {
        pic.Set(x, y, r - 30 + iGrain, g - 30 + iGrain, b - 30 + iGrain);  // the seam's groove
      } else if (iDist <= 2 && (y % 3) == 0) {
        pic.Set(x, y, 236, 230, 214);  // the stitches
      } else {
        pic.Set(x, y, r + iGrain + iScuff, g + iGrain + iScuff * 3 / 4, b + iGrain + iScuff / 2);
      }
    }
  return pic;
}

int WriteBall(const char* pszOutDir) {
  // Variant 1 is new, 2 to 4 older and more scuffed. The red ball is named "ballA", the
  // white one "ballB" (the loader renames it to the name the model uses).
  RwTexDictionary* pModelDictionary = nullptr;
  for (int iVariant = 1; iVariant <= 4; ++iVariant) {
    const int iWear = (iVariant - 1) * 4;
    const std::string sSuffix = iVariant == 1 ? "" : std::to_string(iVariant);
    RwTexDictionary* pRed = DgMakeDictionary(
        {{"ballA", BallPicture(150 - iVariant * 8, 22, 26, iWear, 0xBA11A0u + iVariant), true, kDgAddressWrap}});
    RwTexDictionary* pWhite = DgMakeDictionary(
        {{"ballB", BallPicture(238 - iVariant * 6, 236 - iVariant * 7, 226 - iVariant * 9, iWear, 0xBA11B0u + iVariant),
          true, kDgAddressWrap}});
    const int bOk = DgSaveDictionary(pszOutDir, "Ball/Textures/ballA" + sSuffix + "_pc.txd", pRed) &&
                    DgSaveDictionary(pszOutDir, "Ball/Textures/ballB" + sSuffix + "_pc.txd", pWhite);
    if (pWhite != nullptr) RwTexDictionaryDestroy(pWhite);
    if (iVariant == 1 && bOk) {
      pModelDictionary = pRed;
    } else if (pRed != nullptr) {
      RwTexDictionaryDestroy(pRed);
    }
    if (!bOk) return 0;
  }
  const int bOk = DgSaveMesh(pszOutDir, "Ball/ball.dff", BallMesh(false), pModelDictionary) &&
                  DgSaveMesh(pszOutDir, "Ball/LowPoly/ball.dff", BallMesh(true), pModelDictionary);
  RwTexDictionaryDestroy(pModelDictionary);
  return bOk;
}

// ---------------------------------------------------------------------------------------
// Rope
// ---------------------------------------------------------------------------------------

// The boundary ellipse's radii (metres) along the ground's x and z.
constexpr float kBoundaryX = 63.99f;
constexpr float kBoundaryZ = 65.93f;
constexpr float kRopeRadius = 0.07f;

DgPropMesh RopeMesh(bool bLowPoly) {
  DgPropMesh m;
  const uint16_t uRope = m.Material("rope");
  const int iAlong = bLowPoly ? 96 : 320;
  const int iAround = bLowPoly ? 4 : 6;
  for (int i = 0; i <= iAlong; ++i) {
    const float t = 2.0f * kPi * static_cast<float>(i) / iAlong;
    const float fX = kBoundaryX * std::cos(t), fZ = kBoundaryZ * std::sin(t);
    // The outward normal of the ellipse on the ground.
    const RwV3d vOut = DgNormalise({std::cos(t) / kBoundaryX, 0.0f, std::sin(t) / kBoundaryZ});
    // One texture repeat per metre of rope, near enough: the ellipse is almost a circle.
    const float fU = t * 0.5f * (kBoundaryX + kBoundaryZ);
    for (int k = 0; k <= iAround; ++k) {
      const float a = 2.0f * kPi * static_cast<float>(k) / iAround;
      const RwV3d vN = {vOut.x * std::cos(a), std::sin(a), vOut.z * std::cos(a)};
      const RwV3d vGround = {fX + kRopeRadius * vN.x, kRopeRadius + kRopeRadius * vN.y, fZ + kRopeRadius * vN.z};
      // Ground (x, y, z) stored as (-z, y, x).
      m.Vertex({-vGround.z * kDgUnitsPerMetre, vGround.y * kDgUnitsPerMetre, vGround.x * kDgUnitsPerMetre},
               {-vN.z, vN.y, vN.x}, fU, static_cast<float>(k) / iAround);
    }
  }
  for (int i = 0; i < iAlong; ++i)
    for (int k = 0; k < iAround; ++k) {
      const uint16_t a = static_cast<uint16_t>(i * (iAround + 1) + k);
      const uint16_t b = static_cast<uint16_t>(a + 1), c = static_cast<uint16_t>(a + iAround + 2),
                     d = static_cast<uint16_t>(a + iAround + 1);
      m.Quad(a, b, c, d, uRope);
    }
  return m;
}

// A twisted white rope with a blue strand: diagonal bands along u.
DgPicture RopePicture() {
  DgPicture pic(32, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x) {
      const int iBand = (x + y * 2) % 16;
      const int iEdge = (iBand == 0 || iBand == 7) ? -40 : 0;
      if (iBand >= 12) {
        pic.Set(x, y, 40 + iEdge, 70 + iEdge, 160 + iEdge);
      } else {
        pic.Set(x, y, 236 + iEdge, 234 + iEdge, 226 + iEdge);
      }
    }
  return pic;
}

int WriteRope(const char* pszOutDir) {
  RwTexDictionary* pDictionary = DgMakeDictionary({{"rope", RopePicture(), true, kDgAddressWrap}});
  const int bOk = DgSaveDictionary(pszOutDir, "Rope/Textures/rope_pc.txd", pDictionary) &&
                  DgSaveMesh(pszOutDir, "Rope/rope.dff", RopeMesh(false), pDictionary) &&
                  DgSaveMesh(pszOutDir, "Rope/LowPoly/rope.dff", RopeMesh(true), pDictionary);
  if (pDictionary != nullptr) RwTexDictionaryDestroy(pDictionary);
  return bOk;
}

// ---------------------------------------------------------------------------------------
// Stumps
// ---------------------------------------------------------------------------------------

// As the stump motions have them (metres).
constexpr float kStumpLength = 0.711f;
constexpr float kStumpRadius = 0.019f;
constexpr float kBailLength = 0.11f;
constexpr float kBailRadius = 0.008f;

// A stump from its base up: the round post with a domed top (the grooves for the bails
// are too small to model).
DgPropMesh StumpMesh(bool bLowPoly, const char* pszTexture) {
  DgPropMesh m;
  const uint16_t uWood = m.Material(pszTexture);
  const float u = kDgUnitsPerMetre, r = kStumpRadius, h = kStumpLength;
  std::vector<std::pair<float, float>> aProfile = {{0.0f, 0.0f}, {r * u, 0.0f}, {r * u, (h - 0.012f) * u},
                                                   {r * 0.8f * u, (h - 0.004f) * u}, {0.0f, h * u}};
  if (!bLowPoly) aProfile.insert(aProfile.begin() + 2, {r * u, 0.5f * h * u});
  Lathe(m, aProfile, bLowPoly ? 6 : 10, uWood);
  return m;
}

// A bail along x about its centre: a barrel in the middle, thinner spigots at the ends.
DgPropMesh BailMesh(bool bLowPoly, const char* pszTexture) {
  DgPropMesh m;
  const uint16_t uWood = m.Material(pszTexture);
  const float u = kDgUnitsPerMetre, r = kBailRadius, l = 0.5f * kBailLength;
  std::vector<std::pair<float, float>> aProfile = {{0.0f, -l * u},           {r * 0.55f * u, -l * u},
                                                   {r * 0.55f * u, -0.6f * l * u}, {r * u, -0.45f * l * u},
                                                   {r * u, 0.45f * l * u},   {r * 0.55f * u, 0.6f * l * u},
                                                   {r * 0.55f * u, l * u},   {0.0f, l * u}};
  Lathe(m, aProfile, bLowPoly ? 5 : 8, uWood, 0);
  return m;
}

// The stumps' dictionary of one design: wood grain along v, natural under "Red", painted
// white with nothing on them under "White"; a coloured band near the top for the designs
// that carry one.
struct DgStumpDesign {
  const char* pszFolder;
  int r, g, b;        // base colour
  int iGrain;         // how much grain shows through
  int br, bg, bb;     // band colour, or -1 for none
};

const DgStumpDesign kDesigns[] = {
    {"Red/Zize", 214, 178, 124, 22, 150, 30, 30},
    {"Red/Practice", 186, 150, 104, 30, -1, 0, 0},
    {"Red/default1", 212, 176, 122, 24, -1, 0, 0},
    {"White/VOD", 246, 244, 236, 5, -1, 0, 0},
    {"White/Practice", 226, 224, 216, 10, -1, 0, 0},
    {"White/default1", 242, 242, 238, 6, -1, 0, 0},
};

DgPicture WoodPicture(const DgStumpDesign& d, bool bBail, uint64_t uSeed) {
  DgPicture pic(16, 64);
  DgRandom random(uSeed);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 16; ++x) {
      const float n = DgTileNoise(uSeed, x / 4.0f, y / 16.0f, 4);
      const int iShade = static_cast<int>((n - 0.5f) * 2.0f * d.iGrain) + random.Range(-3, 3);
      // The band sits just below the top of a stump (v runs from the base up).
      if (!bBail && d.br >= 0 && y >= 50 && y < 58) {
        pic.Set(x, y, d.br + iShade / 3, d.bg + iShade / 3, d.bb + iShade / 3);
      } else {
        pic.Set(x, y, d.r + iShade, d.g + iShade, d.b + iShade * 3 / 4);
      }
    }
  return pic;
}

int WriteStumps(const char* pszOutDir) {
  uint64_t uSeed = 0x57A3B5ull;
  RwTexDictionary* pModelDictionary = nullptr;
  for (const DgStumpDesign& d : kDesigns) {
    uSeed += 2;
    RwTexDictionary* pDictionary = DgMakeDictionary({{"stump", WoodPicture(d, false, uSeed), true, kDgAddressWrap},
                                                     {"bail", WoodPicture(d, true, uSeed + 1), true, kDgAddressWrap}});
    if (!DgSaveDictionary(pszOutDir, std::string("Stumps/") + d.pszFolder + "/stumps_pc.txd", pDictionary)) {
      if (pDictionary != nullptr) RwTexDictionaryDestroy(pDictionary);
      if (pModelDictionary != nullptr) RwTexDictionaryDestroy(pModelDictionary);
      return 0;
    }
    if (pModelDictionary == nullptr) {
      pModelDictionary = pDictionary;
    } else {
      RwTexDictionaryDestroy(pDictionary);
    }
  }
  int bOk = 1;
  for (bool bLowPoly : {false, true}) {
    const std::string sFolder = bLowPoly ? "Stumps/LowPoly/" : "Stumps/";
    bOk = bOk && DgSaveMesh(pszOutDir, sFolder + "stumps01.dff", StumpMesh(bLowPoly, "stump"), pModelDictionary) &&
          DgSaveMesh(pszOutDir, sFolder + "bail01.dff", BailMesh(bLowPoly, "bail"), pModelDictionary);
  }
  RwTexDictionaryDestroy(pModelDictionary);
  // The shadow casters are drawn unlit and only their outline counts: plain, few sides.
  for (const char* pszBail : {"Stumps/Shadow/Bail01.dff", "Stumps/Shadow/Bail02.dff"})
    bOk = bOk && DgSaveMesh(pszOutDir, pszBail, BailMesh(true, nullptr), nullptr);
  for (const char* pszStump : {"Stumps/Shadow/Stump01.dff", "Stumps/Shadow/Stump02.dff", "Stumps/Shadow/Stump03.dff"})
    bOk = bOk && DgSaveMesh(pszOutDir, pszStump, StumpMesh(true, nullptr), nullptr);
  return bOk;
}

// ---------------------------------------------------------------------------------------
// Markers
// ---------------------------------------------------------------------------------------

// A flat ring on the ground (metres), pre-lit in its colour so that it shows at any light.
void Ring(DgPropMesh& m, float fInner, float fOuter, float fHeight, int iSides, uint16_t uMaterial, RwRGBA sColour) {
  const uint16_t uFirst = static_cast<uint16_t>(m.NumVertices());
  for (int s = 0; s <= iSides; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / iSides;
    for (float fR : {fInner, fOuter}) {
      m.Vertex({fR * std::cos(a) * kDgUnitsPerMetre, fHeight * kDgUnitsPerMetre, fR * std::sin(a) * kDgUnitsPerMetre},
               {0.0f, 1.0f, 0.0f}, static_cast<float>(s) / iSides, fR == fInner ? 0.0f : 1.0f);
      m.asPrelit.push_back(sColour);
    }
  }
  for (int s = 0; s < iSides; ++s) {
    const uint16_t a = static_cast<uint16_t>(uFirst + 2 * s);
    m.Quad(a, static_cast<uint16_t>(a + 2), static_cast<uint16_t>(a + 3), static_cast<uint16_t>(a + 1), uMaterial);
  }
}

// A flat triangle on the ground pointing along +z from the given distance.
void Arrow(DgPropMesh& m, float fFrom, float fLength, float fHalfWidth, float fHeight, uint16_t uMaterial, RwRGBA sColour) {
  const RwV3d vUp = {0.0f, 1.0f, 0.0f};
  const float u = kDgUnitsPerMetre;
  const uint16_t a = m.Vertex({-fHalfWidth * u, fHeight * u, fFrom * u}, vUp, 0.0f, 0.0f);
  const uint16_t b = m.Vertex({0.0f, fHeight * u, (fFrom + fLength) * u}, vUp, 0.5f, 1.0f);
  const uint16_t c = m.Vertex({fHalfWidth * u, fHeight * u, fFrom * u}, vUp, 1.0f, 0.0f);
  m.asPrelit.insert(m.asPrelit.end(), {sColour, sColour, sColour});
  m.Triangle(a, b, c, uMaterial);
}

// Player cursor colours, slot by slot.
const RwRGBA kCursorColours[5] = {
    {255, 214, 40, 255}, {60, 140, 255, 255}, {240, 60, 50, 255}, {70, 210, 90, 255}, {245, 245, 245, 255}};

// The off-screen indicator: an arrow pointing up in the cursor's colour, dark edged.
DgPicture OffscreenPicture(const RwRGBA& c) {
  DgPicture pic(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float fx = std::fabs(x + 0.5f - 16.0f);
      const bool bHead = y >= 3 && y < 17 && fx < (y - 3) * 0.9f + 0.5f;
      const bool bShaft = y >= 17 && y < 29 && fx < 4.0f;
      const bool bInside = bHead || bShaft;
      const bool bEdge = bInside && (fx > (bHead ? (y - 3) * 0.9f - 1.0f : 3.0f) || y == 3 || y == 28);
      if (!bInside) {
        pic.Set(x, y, c.red, c.green, c.blue, 0);
      } else if (bEdge) {
        pic.Set(x, y, c.red / 3, c.green / 3, c.blue / 3, 255);
      } else {
        pic.Set(x, y, c.red, c.green, c.blue, 230);
      }
    }
  return pic;
}

int WriteMarkers(const char* pszOutDir) {
  // The bowling target: a white ring with a red centre spot on the pitch.
  DgPropMesh target;
  const RwRGBA sWhite = {250, 250, 250, 255}, sRed = {220, 30, 30, 255};
  const uint16_t uWhite = target.Material(nullptr, sWhite), uRed = target.Material(nullptr, sRed);
  Ring(target, 0.11f, 0.15f, 0.006f, 24, uWhite, sWhite);
  Ring(target, 0.004f, 0.03f, 0.006f, 12, uRed, sRed);
  int bOk = DgSaveMesh(pszOutDir, "Misc/marker.dff", target, nullptr);
  for (int n = 1; n <= 5 && bOk; ++n) {
    // A ring round the player's feet with a pointer ahead of him.
    const RwRGBA& c = kCursorColours[n - 1];
    DgPropMesh cursor;
    const uint16_t uColour = cursor.Material(nullptr, c);
    Ring(cursor, 0.48f, 0.58f, 0.008f, 32, uColour, c);
    Arrow(cursor, 0.62f, 0.25f, 0.15f, 0.008f, uColour, c);
    bOk = DgSaveMesh(pszOutDir, "Misc/Models/marker" + std::to_string(n) + ".dff", cursor, nullptr) &&
          DgSavePng(pszOutDir, "Misc/Models/offscrn" + std::to_string(n) + "c.png", OffscreenPicture(c));
  }
  return bOk;
}

}  // namespace

int DgGenerateProps(const char* pszOutDir) {
  return WriteBall(pszOutDir) && WriteRope(pszOutDir) && WriteStumps(pszOutDir) && WriteMarkers(pszOutDir);
}
