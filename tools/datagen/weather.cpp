// Weather and flags: the rain, splash and dust textures with the rain-drop model, the
// screen streaks of heavy rain, the four snow flakes and the distance fog (all under
// "Weatherwise"), and the stadium flag with its four waving morphs (under "MorphedFlags").
// Everything is stored as drawn, y up.
#include <cmath>
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/propmodel.h"

namespace {

constexpr float kPi = 3.14159265f;
const RwV3d kFacingZ = {0.0f, 0.0f, 1.0f};

// ---------------------------------------------------------------------------------------
// Rain, splashes, dust
// ---------------------------------------------------------------------------------------

// A falling drop seen as a short streak: bright in the middle, fading to the sides and
// towards its tail at the top.
DgPicture DropPicture() {
  DgPicture pic(8, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 8; ++x) {
      const float fAcross = 1.0f - std::fabs(x + 0.5f - 4.0f) / 4.0f;
      const float fAlong = static_cast<float>(y) / 31.0f;
      pic.Set(x, y, 200, 210, 225, static_cast<int>(170.0f * fAcross * fAcross * fAlong));
    }
  return pic;
}

// A splash: a thin bright crown, transparent inside and out.
DgPicture SplashPicture() {
  DgPicture pic(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float fRing = std::exp(-(d - 0.7f) * (d - 0.7f) / 0.012f);
      pic.Set(x, y, 220, 228, 240, static_cast<int>(200.0f * fRing));
    }
  return pic;
}

// A soft puff of dry soil for the dust kicked up on the pitch.
DgPicture DustPicture() {
  DgPicture pic(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float n = DgTileNoise(0xD057, x / 4.0f, y / 4.0f, 8);
      const float a = std::fmax(0.0f, 1.0f - d) * (0.6f + 0.6f * n);
      pic.Set(x, y, 196, 172, 132, static_cast<int>(230.0f * std::fmin(a, 1.0f)));
    }
  return pic;
}

// Rain over the lens: long thin bright streaks slanting a little, different in each of the
// four pictures so that cycling them makes the rain move.
DgPicture StreakPicture(uint64_t uSeed) {
  DgPicture pic(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) pic.Set(x, y, 210, 215, 225, 0);
  DgRandom random(uSeed);
  for (int s = 0; s < 70; ++s) {
    const int x0 = random.Range(0, 127), y0 = random.Range(0, 127), iLength = random.Range(12, 40);
    const int iAlpha = random.Range(70, 160);
    for (int k = 0; k < iLength; ++k) {
      const int x = (x0 + k / 6) & 127, y = (y0 + k) & 127;
      const int iFade = iAlpha * (iLength - k) / iLength;
      uint8_t* p = pic.At(x, y);
      p[3] = static_cast<uint8_t>(std::max<int>(p[3], iFade));
    }
  }
  return pic;
}

// The drop: one tall thin triangle, tip at the bottom, facing +z (the game turns it to
// face the camera and scales it); its three vertices are the drop the game copies.
DgPropMesh DropMesh() {
  DgPropMesh m;
  const uint16_t uDrop = m.Material("raindrp");
  const uint16_t a = m.Vertex({-0.03f, 1.0f, 0.0f}, kFacingZ, 0.0f, 0.0f);
  const uint16_t b = m.Vertex({0.0f, 0.0f, 0.0f}, kFacingZ, 0.5f, 1.0f);
  const uint16_t c = m.Vertex({0.03f, 1.0f, 0.0f}, kFacingZ, 1.0f, 0.0f);
  m.Triangle(a, b, c, uDrop);
  return m;
}

// ---------------------------------------------------------------------------------------
// Snow
// ---------------------------------------------------------------------------------------

// A flat six-armed flake about one unit across, white and pre-lit, with arms of the given
// width and side twigs at the given fraction of their length (0 for none).
DgPropMesh FlakeMesh(float fArmWidth, float fTwigAt, float fTwigLength) {
  DgPropMesh m;
  const RwRGBA sWhite = {246, 248, 255, 255};
  const uint16_t uSnow = m.Material(nullptr, sWhite);
  auto bar = [&](float x0, float y0, float x1, float y1, float w) {
    const float dx = x1 - x0, dy = y1 - y0, l = std::sqrt(dx * dx + dy * dy);
    const float nx = -dy / l * w * 0.5f, ny = dx / l * w * 0.5f;
    const uint16_t a = m.Vertex({x0 + nx, y0 + ny, 0.0f}, kFacingZ, 0.0f, 0.0f);
    const uint16_t b = m.Vertex({x0 - nx, y0 - ny, 0.0f}, kFacingZ, 0.0f, 1.0f);
    const uint16_t c = m.Vertex({x1 - nx, y1 - ny, 0.0f}, kFacingZ, 1.0f, 1.0f);
    const uint16_t d = m.Vertex({x1 + nx, y1 + ny, 0.0f}, kFacingZ, 1.0f, 0.0f);
    m.asPrelit.insert(m.asPrelit.end(), {sWhite, sWhite, sWhite, sWhite});
    m.Quad(a, b, c, d, uSnow);
  };
  for (int k = 0; k < 6; ++k) {
    const float a = kPi / 3.0f * k, c = std::cos(a), s = std::sin(a);
    bar(0.0f, 0.0f, 0.5f * c, 0.5f * s, fArmWidth);
    if (fTwigAt > 0.0f) {
      const float px = fTwigAt * 0.5f * c, py = fTwigAt * 0.5f * s;
      for (float fSide : {-1.0f, 1.0f}) {
        const float t = a + fSide * kPi / 4.0f;
        bar(px, py, px + fTwigLength * std::cos(t), py + fTwigLength * std::sin(t), fArmWidth * 0.7f);
      }
    }
  }
  return m;
}

// Haze rising from the ground: opaque at the bottom row (v = 1), clear at the top, gently
// uneven across.
DgPicture FogPicture() {
  DgPicture pic(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float fUp = 1.0f - static_cast<float>(y) / 63.0f;
      const float n = DgTileNoise(0xF06, x / 8.0f, y / 16.0f, 8);
      const float a = std::pow(1.0f - fUp, 1.6f) * (0.75f + 0.25f * n);
      pic.Set(x, y, 214, 218, 222, static_cast<int>(255.0f * a));
    }
  return pic;
}

int WriteWeather(const char* pszOutDir) {
  RwTexDictionary* pMain = DgMakeDictionary({{"raindrp", DropPicture(), false, kDgAddressClamp},
                                             {"rainspls", SplashPicture(), false, kDgAddressClamp},
                                             {"dust", DustPicture(), true, kDgAddressClamp}});
  RwTexDictionary* pStreaks = DgMakeDictionary({{"rain_1", StreakPicture(0x5A1), false, kDgAddressWrap},
                                                {"rain_2", StreakPicture(0x5A2), false, kDgAddressWrap},
                                                {"rain_3", StreakPicture(0x5A3), false, kDgAddressWrap},
                                                {"rain_4", StreakPicture(0x5A4), false, kDgAddressWrap}});
  int bOk = DgSaveDictionary(pszOutDir, "Weatherwise/weatherw1_pc.txd", pMain) &&
            DgSaveDictionary(pszOutDir, "Weatherwise/weatherw2_pc.txd", pStreaks) &&
            DgSaveMesh(pszOutDir, "Weatherwise/raindrop.dff", DropMesh(), pMain) &&
            DgSaveMesh(pszOutDir, "Weatherwise/snow1.dff", FlakeMesh(0.08f, 0.0f, 0.0f), nullptr) &&
            DgSaveMesh(pszOutDir, "Weatherwise/snow2.dff", FlakeMesh(0.06f, 0.6f, 0.15f), nullptr) &&
            DgSaveMesh(pszOutDir, "Weatherwise/snow3.dff", FlakeMesh(0.05f, 0.45f, 0.22f), nullptr) &&
            DgSaveMesh(pszOutDir, "Weatherwise/snow4.dff", FlakeMesh(0.12f, 0.7f, 0.1f), nullptr) &&
            DgSavePng(pszOutDir, "Weatherwise/fog.png", FogPicture());
  if (pMain != nullptr) RwTexDictionaryDestroy(pMain);
  if (pStreaks != nullptr) RwTexDictionaryDestroy(pStreaks);
  return bOk;
}

// ---------------------------------------------------------------------------------------
// Flags
// ---------------------------------------------------------------------------------------

// Model units (the game draws the flag at 0.28125 of its size in engine units): a pole of
// 6 m with a flag of 1.8 x 1.2 m at its top; the cloth lies in the x-y plane, out along +x.
constexpr float kFlagScale = kDgUnitsPerMetre / 0.28125f;
constexpr float kPoleHeight = 6.0f;
constexpr float kPoleRadius = 0.05f;
constexpr float kClothLength = 1.8f;
constexpr float kClothHeight = 1.2f;
constexpr int kClothColumns = 9;
constexpr int kClothRows = 4;
constexpr int kWaveTargets = 9;   // the last equals the first

// A wave: how far the cloth swings out of its plane (m, at the free end), how many ripples
// run along it, and how much the free end sags.
struct DgWave {
  const char* pszName;
  float fAmplitude, fRipples, fSag;
};

const DgWave kWaves[] = {
    {"N", 0.04f, 0.5f, 0.35f},   // calm: hanging, hardly moving
    {"L", 0.12f, 1.0f, 0.18f},
    {"M", 0.22f, 1.5f, 0.08f},
    {"H", 0.34f, 2.0f, 0.02f},   // strong wind: flat out and snapping
};

// The flag's vertices: the pole (a square tube), then the cloth grid in three coloured
// bands (vertices repeated at the band edges), as one list the morphs share.
struct DgFlagLayout {
  DgPropMesh sMesh;
  std::vector<float> afAlong;   // per vertex: 0 at the pole to 1 at the free end; -1 the pole
  std::vector<float> afDown;    // per vertex: 0 at the top edge to 1 at the bottom
};

DgFlagLayout FlagLayout() {
  DgFlagLayout f;
  DgPropMesh& m = f.sMesh;
  const RwRGBA sPole = {210, 210, 205, 255};
  const uint16_t uPole = m.Material(nullptr, sPole);
  // Three horizontal bands: a plain tricolour of the demo's own.
  const uint16_t auBand[3] = {m.Material(nullptr, {30, 60, 150, 255}), m.Material(nullptr, {245, 245, 240, 255}),
                              m.Material(nullptr, {30, 130, 70, 255})};
  for (int k = 0; k < 4; ++k) {
    const float a = kPi / 2.0f * k, c = std::cos(a) * kPoleRadius, s = std::sin(a) * kPoleRadius;
    const RwV3d vOut = {std::cos(a), 0.0f, std::sin(a)};
    m.Vertex({c, 0.0f, s}, vOut, 0.0f, 0.0f);
    m.Vertex({c, kPoleHeight, s}, vOut, 0.0f, 1.0f);
    f.afAlong.insert(f.afAlong.end(), {-1.0f, -1.0f});
    f.afDown.insert(f.afDown.end(), {0.0f, 0.0f});
  }
  for (int k = 0; k < 4; ++k) {
    const uint16_t a = static_cast<uint16_t>(2 * k), b = static_cast<uint16_t>(2 * ((k + 1) % 4));
    m.Quad(a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(b + 1), b, uPole);
  }
  for (int iBand = 0; iBand < 3; ++iBand) {
    const uint16_t uFirst = static_cast<uint16_t>(m.NumVertices());
    for (int r = 0; r <= kClothRows; ++r) {
      const float fDown = (iBand + static_cast<float>(r) / kClothRows) / 3.0f;
      for (int c = 0; c <= kClothColumns; ++c) {
        const float fAlong = static_cast<float>(c) / kClothColumns;
        m.Vertex({kPoleRadius + fAlong * kClothLength, kPoleHeight - fDown * kClothHeight, 0.0f}, kFacingZ, fAlong,
                 fDown);
        f.afAlong.push_back(fAlong);
        f.afDown.push_back(fDown);
      }
    }
    for (int r = 0; r < kClothRows; ++r)
      for (int c = 0; c < kClothColumns; ++c) {
        const uint16_t a = static_cast<uint16_t>(uFirst + r * (kClothColumns + 1) + c);
        const uint16_t b = static_cast<uint16_t>(a + 1), d = static_cast<uint16_t>(a + kClothColumns + 1),
                       cc = static_cast<uint16_t>(d + 1);
        // Both faces: the cloth is seen from either side.
        m.Quad(a, d, cc, b, auBand[iBand]);
        m.Quad(a, b, cc, d, auBand[iBand]);
      }
  }
  return f;
}

// The vertices at one moment of the wave (fPhase in turns): the cloth swings out of its
// plane more towards the free end, ripples travel outwards, and a slack flag sags.
std::vector<RwV3d> WavePositions(const DgFlagLayout& f, const DgWave& w, float fPhase) {
  std::vector<RwV3d> av = f.sMesh.avPositions;
  for (size_t i = 0; i < av.size(); ++i) {
    const float fAlong = f.afAlong[i];
    if (fAlong < 0.0f) continue;
    const float fWave = std::sin(2.0f * kPi * (w.fRipples * fAlong - fPhase) + f.afDown[i] * 0.6f);
    av[i].z += w.fAmplitude * fAlong * fWave;
    av[i].y -= w.fSag * kClothHeight * fAlong * fAlong;
    av[i].x -= 0.5f * w.fAmplitude * fAlong * std::fabs(fWave) * 0.3f;
  }
  return av;
}

// The positions of one moment of the wave in model units.
std::vector<RwV3d> ScaledWave(const DgFlagLayout& f, const DgWave& w, float fPhase) {
  std::vector<RwV3d> av = WavePositions(f, w, fPhase);
  for (RwV3d& v : av) v = {v.x * kFlagScale, v.y * kFlagScale, v.z * kFlagScale};
  return av;
}

int WriteFlags(const char* pszOutDir) {
  const DgFlagLayout f = FlagLayout();
  // The still flag is the moderate wave's first moment, so a wave starts from it smoothly.
  DgPropMesh sStill = f.sMesh;
  sStill.avPositions = ScaledWave(f, kWaves[2], 0.0f);
  int bOk = DgSaveMesh(pszOutDir, "MorphedFlags/flag_static.dff", sStill, nullptr);
  for (const DgWave& w : kWaves) {
    // Targets round one whole wave; the last is the first again, so the loop wraps smoothly.
    DgPropMesh sFirst = f.sMesh;
    sFirst.avPositions = ScaledWave(f, w, 0.0f);
    std::vector<std::vector<RwV3d>> asTargets;
    for (int t = 1; t < kWaveTargets - 1; ++t)
      asTargets.push_back(ScaledWave(f, w, static_cast<float>(t) / (kWaveTargets - 1)));
    asTargets.push_back(sFirst.avPositions);
    bOk = bOk && DgSaveMesh(pszOutDir, std::string("MorphedFlags/flag_morph_") + w.pszName + ".dff", sFirst, nullptr,
                            asTargets);
  }
  return bOk;
}

}  // namespace

int DgGenerateWeather(const char* pszOutDir) { return WriteWeather(pszOutDir) && WriteFlags(pszOutDir); }
