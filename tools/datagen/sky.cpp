// A ground's skies: two domes, "Sky/sky.dff" (a high dome for clear days) and "sky2.dff"
// (a lower, flatter one under cloud, at night and in the evening), each drawn with "skyA"
// over the dome and "skyB" round the horizon; and the five dictionaries whose pairs the
// game renames to those two names: blue and sunny days, overcast, grey, night and evening.
//
// Each picture is a gradient from its top to its bottom row with clouds (or stars) over
// it: its palette is 16 steps of the gradient by 16 steps of cloud, so every texel is one
// byte. The domes face inwards, are not lit, and are stored z-up for the loader's turn.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/datagen/datagen.h"
#include "tools/datagen/venue.h"

namespace {

constexpr float kUnitsPerMetre = 0.111f;
constexpr float kPi = 3.14159265f;
constexpr float kRadius = 700.0f;       // metres
constexpr int kAround = 32;
constexpr float kHorizonTop = 14.0f;    // degrees: where the horizon band meets the dome
constexpr float kHorizonBottom = -12.0f;
constexpr int kSkyWidth = 128, kSkyHeight = 64;
constexpr uint64_t kSkySeed = 0x5C1E5ull;

struct SkyLook {
  const char* pszTop;      // texture names of the dome and the band
  const char* pszBand;
  uint32_t uZenith, uHigh, uHorizon, uBelow;  // dome top to bottom, band top to bottom
  uint32_t uCloud;         // colour of the clouds (or stars)
  float fCover;            // how much of the sky the clouds take, 0 to 1
  bool bStars;
  bool bSun;               // a sun in the dome's picture
};

// A value noise of iCells cells across that wraps across the picture's width.
struct Noise {
  int iCells;
  float afGrid[16][9];

  Noise(DgRandom& rRandom, int iAcross) : iCells(iAcross) {
    for (auto& row : afGrid)
      for (float& f : row) f = static_cast<float>(rRandom.Unit());
  }
  float At(float x, float y) const {  // x in cells (wraps at iCells), y in cells (0 to 8)
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto g = [this](int i, int j) { return afGrid[((i % iCells) + iCells) % iCells][std::clamp(j, 0, 8)]; };
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * sx;
    const float b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
  }
};

uint32_t Mix(uint32_t a, uint32_t b, float t) {
  uint32_t u = 0;
  for (int c = 0; c < 4; ++c) {
    const float fa = static_cast<float>((a >> (8 * c)) & 255), fb = static_cast<float>((b >> (8 * c)) & 255);
    u |= static_cast<uint32_t>(std::lround(fa + (fb - fa) * t)) << (8 * c);
  }
  return u;
}

DgPalettePicture SkyPicture(uint32_t uTop, uint32_t uBottom, const SkyLook& rLook, DgRandom& rRandom, bool bBand) {
  std::vector<uint32_t> palette;
  for (int g = 0; g < 16; ++g) {
    const uint32_t uBase = Mix(uTop, uBottom, static_cast<float>(g) / 15.0f);
    for (int c = 0; c < 16; ++c) palette.push_back(Mix(uBase, rLook.uCloud, static_cast<float>(c) / 15.0f));
  }
  DgPalettePicture p = DgBlankPicture(kSkyWidth, kSkyHeight, palette);
  const Noise coarse(rRandom, 6), fine(rRandom, 16);
  for (int y = 0; y < kSkyHeight; ++y) {
    const float fy = static_cast<float>(y) / static_cast<float>(kSkyHeight - 1);
    const int g = std::clamp(static_cast<int>(fy * 15.0f + 0.5f), 0, 15);
    for (int x = 0; x < kSkyWidth; ++x) {
      float fCloud = 0.0f;
      if (rLook.bStars) {
        fCloud = (!bBand && rRandom.Chance(0.012)) ? static_cast<float>(rRandom.Range(8, 15)) / 15.0f : 0.0f;
      } else {
        const float fx = static_cast<float>(x) / kSkyWidth;
        const float n = 0.65f * coarse.At(fx * 6.0f, fy * 3.0f) + 0.35f * fine.At(fx * 16.0f, fy * 8.0f);
        fCloud = std::clamp((n - (1.0f - rLook.fCover)) / std::max(0.15f, rLook.fCover), 0.0f, 1.0f);
        if (bBand) fCloud *= 1.0f - fy;  // the haze at the horizon hides them
      }
      if (rLook.bSun && !bBand) {
        // A bright disc with a soft glow, a third of the way down the dome.
        const float dx = std::min(std::fabs(x - 40.0f), kSkyWidth - std::fabs(x - 40.0f)), dy = y - 22.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        fCloud = std::max(fCloud, r < 3.5f ? 1.0f : std::max(0.0f, 0.75f - r / 24.0f));
      }
      const int c = std::clamp(static_cast<int>(fCloud * 15.0f + 0.5f), 0, 15);
      p.At(x, y) = static_cast<uint8_t>(g * 16 + c);
    }
  }
  return p;
}

const SkyLook kLooks[] = {
    {"blueA", "blueB", DgRgba(38, 88, 178), DgRgba(112, 164, 226), DgRgba(150, 192, 232), DgRgba(196, 214, 226),
     DgRgba(250, 250, 252), 0.4f, false, false},
    {"sunA", "sunB", DgRgba(52, 110, 200), DgRgba(130, 182, 238), DgRgba(170, 206, 240), DgRgba(214, 226, 232),
     DgRgba(255, 255, 255), 0.28f, false, true},
    {"overA", "overB", DgRgba(150, 160, 176), DgRgba(184, 190, 200), DgRgba(196, 200, 206), DgRgba(206, 208, 210),
     DgRgba(226, 228, 232), 0.7f, false, false},
    {"grayA", "grayB", DgRgba(92, 96, 104), DgRgba(118, 122, 128), DgRgba(132, 136, 140), DgRgba(140, 142, 144),
     DgRgba(78, 82, 88), 0.8f, false, false},
    {"niteA", "niteB", DgRgba(4, 6, 18), DgRgba(12, 18, 40), DgRgba(22, 30, 56), DgRgba(58, 50, 52),
     DgRgba(255, 255, 240), 0.0f, true, false},
    {"sunsA", "sunsB", DgRgba(46, 58, 128), DgRgba(196, 120, 110), DgRgba(246, 150, 72), DgRgba(250, 190, 110),
     DgRgba(255, 190, 150), 0.4f, false, false},
};

std::vector<DgDictTexture> SkyPair(const SkyLook& rLook, DgRandom& rRandom) {
  return {{rLook.pszTop, SkyPicture(rLook.uZenith, rLook.uHigh, rLook, rRandom, false), kDgWrapLinear},
          {rLook.pszBand, SkyPicture(rLook.uHigh, rLook.uBelow, rLook, rRandom, true), kDgWrapLinear}};
}

// A dome of the given height over the horizon (as a fraction of the radius), the band
// from kHorizonBottom to kHorizonTop, facing inwards.
DgMesh Dome(float fHeight) {
  DgMesh m;
  const int iTop = m.Material("skyA");
  const int iBand = m.Material("skyB");
  auto at = [fHeight](float fAzimuth, float fElevation) {
    const float fFlat = std::cos(fElevation) * kRadius;
    const float fUp = std::sin(fElevation) * kRadius * (fElevation > 0.0f ? fHeight : 1.0f);
    return std::array<float, 3>{fFlat * std::cos(fAzimuth), fUp, fFlat * std::sin(fAzimuth)};
  };
  const float afBand[] = {kHorizonBottom, 0.0f, kHorizonTop};
  const float afDome[] = {kHorizonTop, 28.0f, 45.0f, 62.0f, 78.0f, 89.0f};
  auto strip = [&](const float* pfRows, int iRows, int iMaterial, bool bDome) {
    for (int r = 0; r + 1 < iRows; ++r) {
      const float e0 = pfRows[r] * kPi / 180.0f, e1 = pfRows[r + 1] * kPi / 180.0f;
      const float v0 = bDome ? 1.0f - (pfRows[r] - kHorizonTop) / (90.0f - kHorizonTop)
                             : (kHorizonTop - pfRows[r]) / (kHorizonTop - kHorizonBottom);
      const float v1 = bDome ? 1.0f - (pfRows[r + 1] - kHorizonTop) / (90.0f - kHorizonTop)
                             : (kHorizonTop - pfRows[r + 1]) / (kHorizonTop - kHorizonBottom);
      for (int i = 0; i < kAround; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / kAround;
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / kAround;
        // The dome's picture goes round once (one sun); the band's twice, for finer haze.
        const float fRepeats = bDome ? 1.0f : 2.0f;
        const float u0 = fRepeats * static_cast<float>(i) / kAround, u1 = fRepeats * static_cast<float>(i + 1) / kAround;
        // Wound to be seen from inside.
        const auto p0 = at(a0, e0), p1 = at(a1, e0), p2 = at(a1, e1), p3 = at(a0, e1);
        m.Quad(p0.data(), p1.data(), p2.data(), p3.data(), iMaterial, u0, v0, u1, v1);
      }
    }
  };
  strip(afBand, 3, iBand, false);
  strip(afDome, 6, iTop, true);
  m.Scale(kUnitsPerMetre);
  m.ToZUp();
  return m;
}

}  // namespace

int DgGenerateSky(const char* pszOutDir, const std::string& sGroundFolder, int iVenueId) {
  DgRandom random(kSkySeed ^ static_cast<uint64_t>(iVenueId) * 0x51ull);
  const std::string sSky = sGroundFolder + "Sky/";
  std::vector<DgDictTexture> sun = SkyPair(kLooks[0], random);
  const std::vector<DgDictTexture> sunny = SkyPair(kLooks[1], random);
  sun.insert(sun.end(), sunny.begin(), sunny.end());
  return DgWriteModel(pszOutDir, sSky + "sky.dff", Dome(0.45f), DGMODEL_PRELIT) &&
         DgWriteModel(pszOutDir, sSky + "sky2.dff", Dome(0.25f), DGMODEL_PRELIT) &&
         DgWritePIDictionary(pszOutDir, sSky + "Textures/sun_pc.txd", sun) &&
         DgWritePIDictionary(pszOutDir, sSky + "Textures/over_pc.txd", SkyPair(kLooks[2], random)) &&
         DgWritePIDictionary(pszOutDir, sSky + "Textures/gray_pc.txd", SkyPair(kLooks[3], random)) &&
         DgWritePIDictionary(pszOutDir, sSky + "Textures/nite_pc.txd", SkyPair(kLooks[4], random)) &&
         DgWritePIDictionary(pszOutDir, sSky + "Textures/sun2_pc.txd", SkyPair(kLooks[5], random));
}
