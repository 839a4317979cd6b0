// Frontend/MODELS: the models of the menus' 3D buttons.
//
// bat.dff is the bat the player editor turns to show its face and back: its length along z,
// centred on the origin so that it turns about its own axis, 72 units long (at 100 units in
// front of the menus' camera it spans two thirds of the screen's width). Its first material
// is the willow and the handle, which the menus cover with the chosen bat picture ("bat01"
// to "bat34", the pictures of the match bat: the handle's top at v 0, the shoulder at 0.375,
// the toe at 1); its second is the twine bound round the handle's foot, which they cover with
// "b_stitch".
//
// s_adelaide.rws to s_harare.rws (one for each ground of the stadium table, named by its
// text key) are small grounds on a turntable, made from the shapes of the match grounds: the
// outfield, the square and its pitch, a ring of stands in the ground's seat colour (higher
// with two tiers), under its roof when it has one, and four or six light towers when it has
// floodlights; z up like every model of the pack, about 24 units across. The clump's frame
// places it where the location screen shows it (the menus load a ground's model without
// placing it): 100 units in front of the menus' camera, right of the texts, tipped towards
// the camera. Each file holds its platform-independent texture dictionary and then the
// clump.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/match/venue/venue.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/frontend.h"
#include "tools/datagen/propmodel.h"
#include "tools/datagen/venue.h"

namespace {

constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------------------------------
// The bat

constexpr float kBatUnitsPerMetre = 74.6f;  // 0.965 m of bat over 72 units
constexpr float kBatTop = -0.4825f;         // metres along z: the handle's top ...
constexpr float kBatShoulder = kBatTop + 0.965f * 0.375f;  // ... the shoulder (v 0.375) ...
constexpr float kBatToe = 0.4825f;          // ... and the toe
constexpr int kAround = 8;

struct SECTION {
  float z;
  float ax[kAround], ay[kAround];  // the outline round the axis, in metres
  uint16_t uMaterial;              // of the band from this section to the next
};

SECTION Ring(float z, float fRadius, uint16_t uMaterial) {
  SECTION s{z, {}, {}, uMaterial};
  for (int k = 0; k < kAround; ++k) {
    const float a = 2.0f * kPi * static_cast<float>(k) / kAround;
    s.ax[k] = fRadius * std::cos(a);
    s.ay[k] = fRadius * std::sin(a);
  }
  return s;
}

// The blade's outline: a flat face on -y, square edges and a back that rises to a ridge.
SECTION Blade(float z, float fHalfWidth, float fBack, uint16_t uMaterial) {
  const float fFace = -0.03f;
  const float afX[kAround] = {fHalfWidth, fHalfWidth, fHalfWidth * 0.55f, 0.0f,
                              -fHalfWidth * 0.55f, -fHalfWidth, -fHalfWidth, 0.0f};
  const float afY[kAround] = {fFace, fFace + 0.018f, fFace + fBack * 0.8f, fFace + fBack,
                              fFace + fBack * 0.8f, fFace + 0.018f, fFace, fFace};
  SECTION s{z, {}, {}, uMaterial};
  for (int k = 0; k < kAround; ++k) {
    s.ax[k] = afX[k];
    s.ay[k] = afY[k];
  }
  return s;
}

float BatV(float z) { return (z - kBatTop) / (kBatToe - kBatTop); }

RwV3d BatPoint(float x, float y, float z) { return {x * kBatUnitsPerMetre, y * kBatUnitsPerMetre, z * kBatUnitsPerMetre}; }

DgPropMesh BatMesh(void) {
  DgPropMesh m;
  const uint16_t uWillow = m.Material("bat01");
  const uint16_t uTwine = m.Material("b_stitch");
  std::vector<SECTION> asSections = {
      Ring(kBatTop, 0.017f, uWillow),         Ring(kBatShoulder - 0.06f, 0.0175f, uTwine),
      Ring(kBatShoulder - 0.02f, 0.019f, uWillow), Blade(kBatShoulder + 0.03f, 0.035f, 0.03f, uWillow),
  };
  for (int i = 0; i <= 6; ++i) {
    const float t = static_cast<float>(i) / 6.0f;
    const float z = kBatShoulder + 0.08f + (kBatToe - 0.01f - kBatShoulder - 0.08f) * t;
    asSections.push_back(Blade(z, 0.054f, 0.035f + 0.022f * std::sin(t * kPi * 0.8f), uWillow));
  }
  // Each section's ring of vertices (one extra to close the seam of u), then the bands.
  std::vector<uint16_t> auFirst;
  for (const SECTION& s : asSections) {
    auFirst.push_back(static_cast<uint16_t>(m.NumVertices()));
    for (int k = 0; k <= kAround; ++k) {
      const int j = k % kAround;
      m.Vertex(BatPoint(s.ax[j], s.ay[j], s.z), DgNormalise({s.ax[j], s.ay[j] + 0.01f, 0.0f}),
               static_cast<float>(k) / kAround, BatV(s.z));
    }
  }
  for (size_t i = 0; i + 1 < asSections.size(); ++i)
    for (int k = 0; k < kAround; ++k) {
      const uint16_t a = static_cast<uint16_t>(auFirst[i] + k), b = static_cast<uint16_t>(a + 1);
      const uint16_t d = static_cast<uint16_t>(auFirst[i + 1] + k), c = static_cast<uint16_t>(d + 1);
      m.Quad(a, d, c, b, asSections[i].uMaterial);
    }
  // Caps on the handle's top and under the toe.
  const uint16_t uTop = m.Vertex(BatPoint(0.0f, 0.0f, kBatTop - 0.004f), {0, 0, -1}, 0.5f, 0.0f);
  const uint16_t uToe = m.Vertex(BatPoint(0.0f, -0.005f, kBatToe), {0, 0, 1}, 0.5f, 1.0f);
  for (int k = 0; k < kAround; ++k) {
    m.Triangle(uTop, static_cast<uint16_t>(auFirst.front() + k + 1), static_cast<uint16_t>(auFirst.front() + k), uTwine);
    m.Triangle(uToe, static_cast<uint16_t>(auFirst.back() + k), static_cast<uint16_t>(auFirst.back() + k + 1), uWillow);
  }
  return m;
}

// Stand-ins with the textures' names, so that the model's materials name them: the menus
// put the real pictures on at run time.
DgPicture Swatch(int r, int g, int b) {
  DgPicture p(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) p.Set(x, y, r, g, b);
  return p;
}

int WriteBat(const char* pszOutDir) {
  RwTexDictionary* pDictionary = DgMakeDictionary(
      {{"bat01", Swatch(220, 192, 140), false, kDgAddressWrap}, {"b_stitch", Swatch(200, 180, 130), false, kDgAddressWrap}});
  if (pDictionary == nullptr) return 0;
  const int bOk = DgSaveMesh(pszOutDir, "Frontend/MODELS/bat.dff", BatMesh(), pDictionary);
  RwTexDictionaryDestroy(pDictionary);
  return bOk;
}

// ---------------------------------------------------------------------------------------
// The stadium

constexpr float kFieldR = 30.0f;   // units: the outfield's radius
constexpr float kStandIn = 31.0f;  // the stands' front ...
constexpr float kStandOut = 38.0f; // ... and back
constexpr float kStandTop = 7.0f;
constexpr int kSlices = 32;
constexpr float kMenuScale = 0.3f;                    // about 24 units across on the menus
constexpr float kMenuTilt = -125.0f;                  // degrees about x: z up and towards the camera
constexpr RwV3d kMenuPlace = {-31.0f, -12.0f, 100.0f};  // right of the location screen's texts, 100 in front

// What a ground's model takes from its match ground.
struct GROUNDLOOK {
  uint32_t uSeat;  // 0xRRGGBB
  uint32_t uRoof;
  bool bRoof;
  bool bTwoTiers;
  int iTowers;     // 0, 4 or 6
};

uint32_t Rgb(uint32_t u) { return DgRgba(static_cast<int>(u >> 16), static_cast<int>((u >> 8) & 255), static_cast<int>(u & 255)); }

// The ground's textures: few colours each, as the dictionary keeps them with a palette.
std::vector<DgDictTexture> StadiumTextures(const GROUNDLOOK& g) {
  std::vector<DgDictTexture> asOut;
  {
    // Grass mown in stripes.
    DgPalettePicture p = DgBlankPicture(64, 64, {DgRgba(60, 138, 56), DgRgba(76, 160, 66)});
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) p.At(x, y) = static_cast<uint8_t>((x / 8) % 2);
    asOut.push_back({"fe_turf", p, kDgWrapLinear});
  }
  {
    // The pitch with its creases.
    DgPalettePicture p = DgBlankPicture(16, 64, {DgRgba(196, 170, 116), DgRgba(244, 244, 236)});
    for (int x = 0; x < 16; ++x) p.At(x, 6) = p.At(x, 57) = 1;
    asOut.push_back({"fe_strip", p, kDgClampLinear});
  }
  {
    // Seats and the crowd in them.
    // Seats and the crowd in them: mostly the ground's seat colour.
    std::vector<uint32_t> palette = {DgRgba(70, 76, 82),   DgRgba(232, 228, 220), Rgb(g.uSeat),
                                     DgRgba(208, 160, 48), DgRgba(176, 58, 48),   DgRgba(60, 138, 72)};
    DgPalettePicture p = DgBlankPicture(64, 64, palette);
    DgRandom r(0x5EA75u);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const int k = r.Range(0, 9);
        p.At(x, y) = static_cast<uint8_t>(y % 4 == 0 ? 0 : (k < 5 ? 2 : (k < 7 ? 1 : k - 4)));
      }
    asOut.push_back({"fe_seats", p, kDgWrapLinear});
  }
  {
    DgPalettePicture p = DgBlankPicture(8, 8, {Rgb(g.uRoof)});
    asOut.push_back({"fe_roof", p, kDgWrapLinear});
  }
  {
    DgPalettePicture p = DgBlankPicture(8, 8, {DgRgba(96, 104, 110), DgRgba(255, 250, 224)});
    for (int x = 0; x < 8; ++x) p.At(x, 0) = p.At(x, 1) = 1;
    asOut.push_back({"fe_tower", p, kDgClampLinear});
  }
  return asOut;
}

// The same pictures as RGBA textures, for the model's materials to find by name.
RwTexDictionary* StadiumDictionary(const std::vector<DgDictTexture>& asTextures) {
  std::vector<DgNamedPicture> asPictures;
  for (const DgDictTexture& rTexture : asTextures) {
    DgPicture p(rTexture.picture.iWidth, rTexture.picture.iHeight);
    for (int y = 0; y < p.iHeight; ++y)
      for (int x = 0; x < p.iWidth; ++x) {
        const uint32_t c = rTexture.picture.palette[rTexture.picture.texels[static_cast<size_t>(y) * p.iWidth + x]];
        p.Set(x, y, static_cast<int>(c & 255), static_cast<int>((c >> 8) & 255), static_cast<int>((c >> 16) & 255));
      }
    asPictures.push_back({rTexture.sName.c_str(), p, false, kDgAddressWrap});
  }
  return DgMakeDictionary(asPictures);
}

DgPropMesh StadiumMesh(const GROUNDLOOK& g) {
  DgPropMesh m;
  const uint16_t uTurf = m.Material("fe_turf");
  const uint16_t uStrip = m.Material("fe_strip");
  const uint16_t uSeats = m.Material("fe_seats");
  const uint16_t uRoof = m.Material("fe_roof");
  const uint16_t uTower = m.Material("fe_tower");
  const RwV3d vUp = {0, 0, 1};
  // The outfield: a fan from the middle.
  const uint16_t uMiddle = m.Vertex({0, 0, 0}, vUp, 0.0f, 0.0f);
  std::vector<uint16_t> auRim;
  for (int i = 0; i <= kSlices; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / kSlices;
    auRim.push_back(m.Vertex({kFieldR * std::cos(a), kFieldR * std::sin(a), 0}, vUp, kFieldR * std::cos(a) / 8.0f,
                             kFieldR * std::sin(a) / 8.0f));
  }
  for (int i = 0; i < kSlices; ++i) m.Triangle(uMiddle, auRim[i], auRim[i + 1], uTurf);
  // The pitch, a little above the grass.
  const float fHalfW = 1.5f, fHalfL = 10.0f, z = 0.05f;
  m.Quad(m.Vertex({-fHalfW, -fHalfL, z}, vUp, 0, 1), m.Vertex({fHalfW, -fHalfL, z}, vUp, 1, 1),
         m.Vertex({fHalfW, fHalfL, z}, vUp, 1, 0), m.Vertex({-fHalfW, fHalfL, z}, vUp, 0, 0), uStrip);
  // The stands: a raked ring facing the middle, a back wall and a roof above.
  struct RING {
    float r, z;
  };
  const float fTop = g.bTwoTiers ? kStandTop * 1.5f : kStandTop;
  const RING asProfile[4] = {{kStandIn, 0.6f}, {kStandOut, fTop}, {kStandOut + 0.3f, fTop + 3.5f},
                             {kStandIn + 1.5f, fTop + 4.5f}};
  const uint16_t auProfileMaterial[3] = {uSeats, uRoof, uRoof};
  const int iProfiles = g.bRoof ? 4 : 2;  // without a roof only the raked seats
  std::vector<uint16_t> auRing[4];
  for (int p = 0; p < iProfiles; ++p)
    for (int i = 0; i <= kSlices; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / kSlices;
      const RwV3d vIn = {-std::cos(a), -std::sin(a), 0.0f};
      auRing[p].push_back(m.Vertex({asProfile[p].r * std::cos(a), asProfile[p].r * std::sin(a), asProfile[p].z},
                                   DgNormalise({vIn.x, vIn.y, 0.8f}), static_cast<float>(i) * 2.0f,
                                   static_cast<float>(p)));
    }
  for (int p = 0; p + 1 < iProfiles; ++p)
    for (int i = 0; i < kSlices; ++i)
      m.Quad(auRing[p][i], auRing[p + 1][i], auRing[p + 1][i + 1], auRing[p][i + 1], auProfileMaterial[p]);
  // The towers round the stands, each a tall thin box with its lamps at the top.
  for (int t = 0; t < g.iTowers; ++t) {
    const float a = kPi * 0.25f + 2.0f * kPi * static_cast<float>(t) / static_cast<float>(g.iTowers);
    const float cx = (kStandOut + 2.5f) * std::cos(a), cy = (kStandOut + 2.5f) * std::sin(a), s = 0.5f;
    const float fHeight = fTop + 13.0f;
    const float afCornerX[4] = {-s, s, s, -s}, afCornerY[4] = {-s, -s, s, s};
    for (int k = 0; k < 4; ++k) {
      const int j = (k + 1) % 4;
      const RwV3d vN = DgNormalise({afCornerX[k] + afCornerX[j], afCornerY[k] + afCornerY[j], 0.0f});
      m.Quad(m.Vertex({cx + afCornerX[k], cy + afCornerY[k], 0.0f}, vN, 0.5f, 0.9f),
             m.Vertex({cx + afCornerX[j], cy + afCornerY[j], 0.0f}, vN, 0.5f, 0.9f),
             m.Vertex({cx + afCornerX[j] * 3.0f, cy + afCornerY[j] * 3.0f, fHeight}, vN, 0.5f, 0.0f),
             m.Vertex({cx + afCornerX[k] * 3.0f, cy + afCornerY[k] * 3.0f, fHeight}, vN, 0.5f, 0.0f), uTower);
    }
  }
  return m;
}

struct STADIUMFILE {
  const std::vector<uint8_t>* pDictionary;
  RpClump* pClump;
};

int WriteStadiumStream(RwStream* pStream, void* pData) {
  const auto* ps = static_cast<const STADIUMFILE*>(pData);
  return RwStreamWrite(pStream, ps->pDictionary->data(), static_cast<RwUInt32>(ps->pDictionary->size())) != nullptr &&
         RpClumpStreamWrite(ps->pClump, pStream) != nullptr;
}

int WriteStadium(const char* pszOutDir, const char* pszKey, const GROUNDLOOK& g) {
  const std::vector<DgDictTexture> asTextures = StadiumTextures(g);
  const std::vector<uint8_t> dictionary = DgPIDictionaryBytes(asTextures);
  RwTexDictionary* pDictionary = StadiumDictionary(asTextures);
  if (dictionary.empty() || pDictionary == nullptr) {
    if (pDictionary != nullptr) RwTexDictionaryDestroy(pDictionary);
    fprintf(stderr, "datagen: the front end's stadium textures are not made\n");
    return 0;
  }
  DgPropMesh sMesh = StadiumMesh(g);
  sMesh.Scale(kMenuScale);
  RpClump* pClump = DgMakeClump(sMesh, pDictionary);
  // The clump's frame places it on the location screen: beside the ground's texts, tipped
  // towards the menus' camera so that it is seen from a stand; the menus turn it about its
  // own z axis, which stays its turntable's axis.
  if (RwFrame* pFrame = pClump != nullptr ? RpClumpGetFrame(pClump) : nullptr) {
    const RwV3d vAcross = {1.0f, 0.0f, 0.0f};
    RwFrameRotate(pFrame, &vAcross, kMenuTilt, rwCOMBINEREPLACE);
    RwFrameTranslate(pFrame, &kMenuPlace, rwCOMBINEPOSTCONCAT);
  }
  STADIUMFILE sFile = {&dictionary, pClump};
  const std::string sPath = std::string("Frontend/MODELS/") + pszKey + ".rws";
  const int bOk = pClump != nullptr && DgWriteEngineFile(pszOutDir, sPath.c_str(), WriteStadiumStream, &sFile);
  if (pClump != nullptr) RpClumpDestroy(pClump);
  RwTexDictionaryDestroy(pDictionary);
  return bOk;
}

// Every ground of the stadium table, in the look of its match ground.
int WriteStadiums(const char* pszOutDir) {
  for (const DgVenue& rVenue : DgVenues()) {
    const char* const* ppszRow = StadiumGetInfo(rVenue.iId);
    if (ppszRow == nullptr) continue;  // the practice nets have no row
    const bool bLights = std::string(ppszRow[STADIUM_FLOODLIGHTS]) == "Yes";
    const GROUNDLOOK g = {rVenue.uSeat, rVenue.uRoof, rVenue.eRoof != DGROOF_NONE, rVenue.iTiers > 1,
                          !bLights ? 0 : ((rVenue.uFlags & DGVENUE_SIXTOWERS) != 0 ? 6 : 4)};
    if (!WriteStadium(pszOutDir, ppszRow[STADIUM_KEY], g)) return 0;
  }
  return 1;
}

}  // namespace

int DgGenerateFrontEndModels(const char* pszOutDir) { return WriteBat(pszOutDir) && WriteStadiums(pszOutDir); }
