// The pitches: for every condition folder (and the practice ground's), at both levels of
// detail, the strip model "pitch.dff", its dictionary "Textures/pitch_pc.txd", the painted
// outfield logos "pitch_ad.dff" at the grounds that sell them, and the loose grass images
// "grass11" and "grass10" of the outfield.
//
// The strip is the 3.05 m wide prepared pitch with the wickets at z = +-10.06 m: the bowling
// creases through the stumps, the popping creases 1.22 m in front of them and the return
// creases 1.32 m either side of the middle, painted as thin strips of their own just above
// the surface. Models are stored z up (the loader stands them upright by turning them -90
// degrees about x), so a point at height h and ground position (x, z) is stored (x, -z, h).
#include <cmath>
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/propmodel.h"

namespace {

constexpr float kHalfWidth = 1.525f;
constexpr float kHalfLength = 11.6f;   // the mown strip runs a little past the bowling creases
constexpr float kWicketZ = 10.06f;
constexpr float kPoppingZ = kWicketZ - 1.22f;
constexpr float kReturnX = 1.32f;
constexpr float kReturnBehind = 1.22f;   // how far the return creases run behind the stumps
constexpr float kCreaseWidth = 0.05f;
// The strip sits a little above the outfield it is drawn before, and its paint a little above
// it; both stay under the lowest ground layer the shadows are laid on (0.001 engine units,
// 9 mm), so the shadows cover them.
constexpr float kStripHeight = 0.004f;
constexpr float kPaintHeight = 0.007f;

// How a condition looks: the surface's base colour, how much grass shows, how cracked,
// how worn and how shiny (hard, rolled) it is.
struct DgPitchLook {
  const char* pszFolder;
  int r, g, b;
  float fGrass, fCracks, fWear, fShine;
  bool bAdvertising;
};

// Green tops, the ordinary surfaces, hard pale ones, dusty cracked turners, wet dark ones
// and the dry Asian strips.
const DgPitchLook kLooks[] = {
    {"Green", 128, 138, 84, 0.50f, 0.00f, 0.20f, 0.1f, true},
    {"GrenEng", 118, 134, 80, 0.58f, 0.00f, 0.15f, 0.1f, true},
    {"Normal1", 176, 160, 112, 0.35f, 0.10f, 0.35f, 0.3f, true},
    {"Normal2", 164, 154, 108, 0.45f, 0.05f, 0.35f, 0.2f, true},
    {"Hard1", 212, 196, 150, 0.15f, 0.15f, 0.30f, 0.7f, true},
    {"Hard2", 204, 192, 150, 0.20f, 0.10f, 0.30f, 0.6f, true},
    {"WinHard", 214, 190, 140, 0.12f, 0.20f, 0.30f, 0.8f, true},
    {"Dusty", 196, 164, 118, 0.05f, 0.70f, 0.70f, 0.0f, true},
    {"DustEng", 186, 166, 122, 0.10f, 0.55f, 0.60f, 0.0f, false},
    {"WinDust", 200, 160, 112, 0.05f, 0.65f, 0.70f, 0.0f, false},
    {"Wet", 104, 92, 66, 0.40f, 0.00f, 0.25f, 0.5f, false},
    {"Damp", 116, 108, 74, 0.55f, 0.00f, 0.20f, 0.4f, false},
    {"Asian", 206, 176, 128, 0.05f, 0.45f, 0.55f, 0.2f, true},
    {"Dry", 214, 184, 140, 0.02f, 0.80f, 0.60f, 0.0f, false},
    {"Practice", 150, 140, 96, 0.40f, 0.20f, 0.80f, 0.0f, false},
};

constexpr int kPitchTexWidth = 64;
constexpr int kPitchTexLength = 256;

// The strip's picture: u across, v along the whole length. Grass shows through more away
// from the ends; the bowlers' and batsmen's feet wear the surface bare around the creases.
DgPicture PitchPicture(const DgPitchLook& look, uint64_t uSeed) {
  DgPicture pic(kPitchTexWidth, kPitchTexLength);
  DgRandom random(uSeed);
  for (int y = 0; y < kPitchTexLength; ++y) {
    const float fZ = (static_cast<float>(y) + 0.5f) / kPitchTexLength * 2.0f * kHalfLength - kHalfLength;
    const float fFromCrease = std::fabs(std::fabs(fZ) - (kPoppingZ + 0.4f));
    const float fWear = look.fWear * std::exp(-fFromCrease * fFromCrease / 1.6f);
    for (int x = 0; x < kPitchTexWidth; ++x) {
      const float fX = (static_cast<float>(x) + 0.5f) / kPitchTexWidth * 2.0f * kHalfWidth - kHalfWidth;
      const float fWorn = fWear * std::exp(-fX * fX / 1.2f);
      const float n = DgTileNoise(uSeed, x / 4.0f, y / 4.0f, 64);
      const float nFine = static_cast<float>(random.Range(-9, 9));
      const float fGrass = look.fGrass * (0.6f + 0.8f * n) * (1.0f - fWorn);
      float r = look.r * (1.0f - fGrass) + 92.0f * fGrass;
      float g = look.g * (1.0f - fGrass) + 132.0f * fGrass;
      float b = look.b * (1.0f - fGrass) + 60.0f * fGrass;
      // Bare worn soil is a little darker and redder; a rolled hard strip has a sheen.
      r += fWorn * -10.0f + nFine + look.fShine * 14.0f * n;
      g += fWorn * -18.0f + nFine + look.fShine * 12.0f * n;
      b += fWorn * -22.0f + nFine + look.fShine * 10.0f * n;
      pic.Set(x, y, static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
    }
  }
  // Cracks: short wandering dark lines, more of them on the worn dry surfaces.
  const int iCracks = static_cast<int>(look.fCracks * 90.0f);
  for (int c = 0; c < iCracks; ++c) {
    float fx = static_cast<float>(random.Range(2, kPitchTexWidth - 3));
    float fy = static_cast<float>(random.Range(0, kPitchTexLength - 1));
    float fAngle = static_cast<float>(random.Unit() * 6.2831853);
    const int iSteps = random.Range(6, 22);
    for (int s = 0; s < iSteps; ++s) {
      const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
      if (ix < 0 || ix >= kPitchTexWidth || iy < 0 || iy >= kPitchTexLength) break;
      uint8_t* p = pic.At(ix, iy);
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(p[k] * 0.62f);
      fAngle += static_cast<float>(random.Bell() * 0.9);
      fx += std::cos(fAngle);
      fy += std::sin(fAngle);
    }
  }
  return pic;
}

DgPicture CreasePicture() {
  DgPicture pic(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pic.Set(x, y, 244 - (x + y) % 3 * 4, 244 - (x + y) % 3 * 4, 238);
  return pic;
}

// A sponsor's circle painted on the grass: white ring and lettering-like bars over a
// coloured disc, transparent outside.
DgPicture LogoPicture() {
  constexpr int kSide = 64;
  DgPicture pic(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float dx = (x + 0.5f) / kSide * 2.0f - 1.0f, dy = (y + 0.5f) / kSide * 2.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d > 0.98f) {
        pic.Set(x, y, 40, 90, 40, 0);
      } else if (d > 0.86f) {
        pic.Set(x, y, 240, 240, 240, 200);
      } else if (std::fabs(dy) < 0.2f && std::fabs(dx) < 0.62f && (x / 5) % 2 == 0) {
        pic.Set(x, y, 250, 250, 250, 200);
      } else {
        pic.Set(x, y, 30, 70, 170, 180);
      }
    }
  return pic;
}

// The outfield grass, light (grass11) or dark (grass10), tinted by the condition: lush for
// green and wet surfaces, straw-coloured on dry grounds.
DgPicture GrassPicture(const DgPitchLook& look, bool bLight, uint64_t uSeed) {
  constexpr int kSide = 64;
  DgPicture pic(kSide, kSide);
  DgRandom random(uSeed);
  const float fDry = look.fCracks;
  const int r0 = static_cast<int>(70 + 50 * fDry), g0 = static_cast<int>(128 + 8 * fDry), b0 = static_cast<int>(52 + 14 * fDry);
  const int iLift = bLight ? 14 : -8;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float n = DgTileNoise(uSeed, x / 8.0f, y / 8.0f, 8);
      const int iBlade = random.Range(-12, 12);
      const int iShade = static_cast<int>((n - 0.5f) * 26.0f) + iBlade + iLift;
      pic.Set(x, y, r0 + iShade, g0 + iShade + iBlade / 2, b0 + iShade / 2);
    }
  return pic;
}

// Ground position (metres) to the stored z-up model point (engine units).
RwV3d Stored(float fX, float fHeight, float fZ) {
  return {fX * kDgUnitsPerMetre, -fZ * kDgUnitsPerMetre, fHeight * kDgUnitsPerMetre};
}

const RwV3d kStoredUp = {0.0f, 0.0f, 1.0f};

// A flat rectangle on the ground from (x0, z0) to (x1, z1), cut into iAcross x iAlong
// quads, textured u across x and v along z over the given ranges.
void GroundPatch(DgPropMesh& m, float x0, float z0, float x1, float z1, float fHeight, int iAcross, int iAlong,
                 float u0, float u1, float v0, float v1, uint16_t uMaterial) {
  const uint16_t uFirst = static_cast<uint16_t>(m.NumVertices());
  for (int j = 0; j <= iAlong; ++j)
    for (int i = 0; i <= iAcross; ++i) {
      const float s = static_cast<float>(i) / iAcross, t = static_cast<float>(j) / iAlong;
      m.Vertex(Stored(x0 + (x1 - x0) * s, fHeight, z0 + (z1 - z0) * t), kStoredUp, u0 + (u1 - u0) * s,
               v0 + (v1 - v0) * t);
    }
  for (int j = 0; j < iAlong; ++j)
    for (int i = 0; i < iAcross; ++i) {
      const uint16_t a = static_cast<uint16_t>(uFirst + j * (iAcross + 1) + i);
      const uint16_t b = static_cast<uint16_t>(a + 1), c = static_cast<uint16_t>(a + iAcross + 2),
                     d = static_cast<uint16_t>(a + iAcross + 1);
      // Counter-clockwise seen from above once stood upright.
      m.Quad(a, d, c, b, uMaterial);
    }
}

DgPropMesh PitchMesh(bool bLowPoly) {
  DgPropMesh m;
  const uint16_t uPitch = m.Material("pitch");
  const uint16_t uCrease = m.Material("crease");
  GroundPatch(m, -kHalfWidth, -kHalfLength, kHalfWidth, kHalfLength, kStripHeight, bLowPoly ? 1 : 4, bLowPoly ? 2 : 24, 0.0f,
              1.0f, 0.0f, 1.0f, uPitch);
  const float w = kCreaseWidth * 0.5f;
  for (float fEnd : {-1.0f, 1.0f}) {
    // Bowling crease between the return creases, popping crease across the whole strip.
    GroundPatch(m, -kReturnX - w, fEnd * kWicketZ - w, kReturnX + w, fEnd * kWicketZ + w, kPaintHeight, 1, 1, 0, 1, 0,
                1, uCrease);
    GroundPatch(m, -kHalfWidth, fEnd * kPoppingZ - w, kHalfWidth, fEnd * kPoppingZ + w, kPaintHeight, 1, 1, 0, 1, 0, 1,
                uCrease);
    for (float fSide : {-1.0f, 1.0f}) {
      const float zA = fEnd * kPoppingZ, zB = fEnd * std::fmin(kWicketZ + kReturnBehind, kHalfLength);
      GroundPatch(m, fSide * kReturnX - w, std::fmin(zA, zB), fSide * kReturnX + w, std::fmax(zA, zB), kPaintHeight, 1,
                  1, 0, 1, 0, 1, uCrease);
    }
  }
  return m;
}

// Two logos square of the pitch on each side, painted flat on the outfield (the game lifts
// the model to its ground layer as it draws it).
DgPropMesh AdvertisingMesh() {
  DgPropMesh m;
  const uint16_t uLogo = m.Material("pitchlogo");
  constexpr float kLogoHalf = 1.6f;
  for (float fX : {-6.0f, 6.0f})
    for (float fZ : {-4.0f, 4.0f})
      GroundPatch(m, fX - kLogoHalf, fZ - kLogoHalf, fX + kLogoHalf, fZ + kLogoHalf, 0.0f, 1, 1, 0, 1, 0, 1, uLogo);
  return m;
}

// Both levels of detail share the look's dictionary and images; only the strip's mesh is
// coarser in the low one.
int WritePitchFolders(const char* pszOutDir, const DgPitchLook& look, uint64_t uSeed) {
  RwTexDictionary* pDictionary = DgMakeDictionary({
      {"pitch", PitchPicture(look, uSeed), true, kDgAddressClamp},
      {"crease", CreasePicture(), true, kDgAddressWrap},
      {"pitchlogo", LogoPicture(), true, kDgAddressClamp},
  });
  const DgPicture sLight = GrassPicture(look, true, uSeed + 11), sDark = GrassPicture(look, false, uSeed + 10);
  int bOk = pDictionary != nullptr;
  for (bool bLowPoly : {false, true}) {
    const std::string sFolder = std::string("Pitches/") + (bLowPoly ? "LowPoly/" : "") + look.pszFolder + "/";
    bOk = bOk && DgSaveDictionary(pszOutDir, sFolder + "Textures/pitch_pc.txd", pDictionary) &&
          DgSaveMesh(pszOutDir, sFolder + "pitch.dff", PitchMesh(bLowPoly), pDictionary) &&
          (!look.bAdvertising || DgSaveMesh(pszOutDir, sFolder + "pitch_ad.dff", AdvertisingMesh(), pDictionary)) &&
          DgSavePng(pszOutDir, sFolder + "grass11.png", sLight) && DgSavePng(pszOutDir, sFolder + "grass10.png", sDark);
  }
  if (pDictionary != nullptr) RwTexDictionaryDestroy(pDictionary);
  return bOk;
}

}  // namespace

int DgGeneratePitches(const char* pszOutDir) {
  uint64_t uSeed = 0x917C4E5ull;
  for (const DgPitchLook& look : kLooks) {
    uSeed += 0x1000;
    if (!WritePitchFolders(pszOutDir, look, uSeed)) return 0;
  }
  return 1;
}
