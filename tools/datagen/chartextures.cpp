// The players' textures, Players/Textures/combined_pc.txd: every texture a player model binds
// by default (kit01 to kit06 in a plain white kit, num00, arm1, the faces and hair), the
// faces and arms in three skin tones (face1* light, face2* medium, face3* dark, the umpires'
// face4* as their arms), nine hair colours and a turban, the second-pass faces (stubble,
// zinc cream, sweat), a transparent "dual_dummy", the umpire's white coat "ump" and the dark
// limited-overs shirt "umpx", and the small textures of boots, slacks, hat, helmet grille and
// bat. The roster screens' copy, combined2_pc.txd, holds the same.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"

namespace {

// Light, medium and dark skin.
const DgCharColour kSkin[3] = {{226, 184, 150}, {176, 124, 84}, {104, 68, 44}};

DgPicture Flat(int iSide, DgCharColour c, uint64_t uSeed, float fNoise) {
  DgPicture p(iSide, iSide);
  for (int y = 0; y < iSide; ++y)
    for (int x = 0; x < iSide; ++x) {
      const float n = (DgTileNoise(uSeed, static_cast<float>(x), static_cast<float>(y), iSide) - 0.5f) * fNoise;
      p.Set(x, y, DgClampByte(static_cast<int>(c.r * (1.0f + n))), DgClampByte(static_cast<int>(c.g * (1.0f + n))),
            DgClampByte(static_cast<int>(c.b * (1.0f + n))));
    }
  return p;
}

void Ellipse(DgPicture& p, float cx, float cy, float rx, float ry, DgCharColour c) {
  for (int y = 0; y < p.iHeight; ++y)
    for (int x = 0; x < p.iWidth; ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) p.Set(x, y, c.r, c.g, c.b);
    }
}

// A face: the head's texture wraps round it with the seam behind and the face in the middle
// (u = 0.5), the crown in the top row and the neck in the bottom one: v = 1 - (height -
// 1.53 m) / 0.30 m, so the eyes (1.705 m) sit at v = 0.42 and the mouth (1.615 m) at 0.72.
DgPicture FacePicture(int iTone, uint64_t uSeed) {
  const int n = 64;
  DgRandom r(uSeed);
  DgPicture p = Flat(n, kSkin[iTone], uSeed, 0.08f);
  const DgCharColour cEye = {245, 245, 240}, cIris = {static_cast<int>(60 + r.Range(0, 60)), 50, 30};
  const DgCharColour cBrow = {static_cast<int>(40 + 20 * iTone), 28, 20};
  const DgCharColour cLips = {static_cast<int>(kSkin[iTone].r * 0.8f), static_cast<int>(kSkin[iTone].g * 0.55f),
                              static_cast<int>(kSkin[iTone].b * 0.55f)};
  const float fEyeY = 0.42f * n, fEyeGap = (0.055f + 0.01f * static_cast<float>(r.Unit())) * n;
  for (int s = -1; s <= 1; s += 2) {
    const float cx = 0.5f * n + s * fEyeGap;
    Ellipse(p, cx, fEyeY, 2.6f, 1.4f, cEye);
    Ellipse(p, cx, fEyeY, 1.2f, 1.2f, cIris);
    Ellipse(p, cx, fEyeY - 3.0f, 3.2f, 0.8f, cBrow);
  }
  Ellipse(p, 0.5f * n, 0.72f * n, 4.5f + static_cast<float>(r.Unit()), 1.1f, cLips);
  // Ears either side, a little darker.
  const DgCharColour cEar = {kSkin[iTone].r * 9 / 10, kSkin[iTone].g * 9 / 10, kSkin[iTone].b * 9 / 10};
  Ellipse(p, 0.25f * n, 0.5f * n, 2.0f, 4.0f, cEar);
  Ellipse(p, 0.75f * n, 0.5f * n, 2.0f, 4.0f, cEar);
  return p;
}

// Second-pass faces: mostly clear, with stubble, zinc cream, sunburn, sweat or war paint.
DgPicture SecondPassFace(int iKind) {
  const int n = 64;
  DgPicture p(n, n);
  for (uint8_t* q = p.rgba.data(); q < p.rgba.data() + p.rgba.size(); q += 4) q[3] = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      const bool bFront = std::fabs(u - 0.5f) < 0.2f;
      switch (iKind) {
        case 0:  // stubble round the jaw
          if (bFront && v > 0.62f && v < 0.95f && DgTileNoise(71, x, y, n) > 0.5f) p.Set(x, y, 40, 32, 26, 150);
          break;
        case 1:  // zinc cream on the nose and cheeks
          if (bFront && v > 0.48f && v < 0.62f && std::fabs(u - 0.5f) < 0.12f) p.Set(x, y, 240, 240, 245, 220);
          break;
        case 2:  // sunburnt nose
          if (bFront && v > 0.5f && v < 0.64f && std::fabs(u - 0.5f) < 0.05f) p.Set(x, y, 210, 90, 80, 120);
          break;
        case 3:  // sweat on the brow
          if (bFront && v > 0.3f && v < 0.36f && DgTileNoise(73, x, y, n) > 0.6f) p.Set(x, y, 255, 255, 255, 90);
          break;
        default:  // coloured cream under the eyes
          if (bFront && v > 0.45f && v < 0.5f && std::fabs(u - 0.5f) > 0.04f) p.Set(x, y, 30, 30, 30, 200);
          break;
      }
    }
  return p;
}

const DgCharColour kHair[9] = {{22, 18, 16}, {58, 38, 24}, {96, 64, 36}, {196, 160, 96}, {150, 146, 140},
                               {150, 70, 30}, {34, 28, 26}, {120, 90, 60}, {230, 226, 218}};

DgPicture HairPicture(DgCharColour c, uint64_t uSeed) {
  const int n = 32;
  DgPicture p(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Strands: noise stretched along v.
      const float s = DgTileNoise(uSeed, static_cast<float>(x) * 2.0f, static_cast<float>(y) * 0.25f, n);
      const float k = 0.7f + 0.6f * s;
      p.Set(x, y, DgClampByte(static_cast<int>(c.r * k)), DgClampByte(static_cast<int>(c.g * k)),
            DgClampByte(static_cast<int>(c.b * k)));
    }
  return p;
}

DgPicture Stripes(int iSide, DgCharColour a, DgCharColour b, int iPeriod, bool bAcross) {
  DgPicture p(iSide, iSide);
  for (int y = 0; y < iSide; ++y)
    for (int x = 0; x < iSide; ++x) {
      const DgCharColour& c = (((bAcross ? y : x) / iPeriod) % 2 == 0) ? a : b;
      p.Set(x, y, c.r, c.g, c.b);
    }
  return p;
}

DgPicture Grille() {
  const int n = 32;
  DgPicture p(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const bool bBar = x % 8 < 2 || y % 8 < 2;
      p.Set(x, y, 170, 172, 178, bBar ? 255 : 0);
    }
  return p;
}

// Willow for the bat model's own look (the game puts a bat picture on it after loading).
DgPicture Willow() {
  const int n = 32;
  DgPicture p(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float g = DgTileNoise(91, static_cast<float>(x) * 3.0f, static_cast<float>(y) * 0.3f, n);
      p.Set(x, y, DgClampByte(static_cast<int>(226 - 30 * g)), DgClampByte(static_cast<int>(196 - 30 * g)),
            DgClampByte(static_cast<int>(140 - 26 * g)));
    }
  return p;
}

// Names kept alive for the dictionary's records.
std::vector<std::string>& Names() {
  static std::vector<std::string> s_asNames;
  return s_asNames;
}

}  // namespace

DgCharColour DgCharTeamColour(uint32_t uColour) {
  return {static_cast<int>(uColour & 0xFF), static_cast<int>((uColour >> 8) & 0xFF),
          static_cast<int>((uColour >> 16) & 0xFF)};
}

std::vector<DgNamedPicture> DgCharPlayerPictures(void) {
  std::vector<std::string>& asNames = Names();
  asNames.clear();
  asNames.reserve(128);
  std::vector<DgNamedPicture> asOut;
  auto add = [&](const std::string& sName, DgPicture sPicture) {
    asNames.push_back(sName);
    asOut.push_back({nullptr, std::move(sPicture), true, kDgAddressWrap});
  };
  const DgCharColour cWhite = {236, 234, 226}, cNavy = {30, 40, 80};
  for (int k = 1; k <= 6; ++k) {
    char sz[8];
    snprintf(sz, sizeof(sz), "kit%02d", k);
    add(sz, DgCharKitPicture(k, cWhite, cNavy, 1));
  }
  add("num00", DgCharNumberPicture(0, true));
  for (int t = 0; t < 3; ++t) add("arm" + std::to_string(t + 1), Flat(32, kSkin[t], 11 + t, 0.08f));
  // Player faces 1a-1k, 2a-2g, 3a-3g by skin tone; umpires' 4a-4f as their arm textures.
  const struct {
    char cGroup;
    int iCount;
    int iTone;
  } kGroups[3] = {{'1', 11, 0}, {'2', 7, 1}, {'3', 7, 2}};
  for (const auto& g : kGroups)
    for (int i = 0; i < g.iCount; ++i) {
      const std::string sName = std::string("face") + g.cGroup + static_cast<char>('a' + i);
      add(sName, FacePicture(g.iTone, 0xFACE0000u + (g.cGroup - '0') * 64 + i));
    }
  const int kUmpireTone[6] = {0, 0, 1, 0, 0, 1};
  for (int i = 0; i < 6; ++i)
    add(std::string("face4") + static_cast<char>('a' + i), FacePicture(kUmpireTone[i], 0xFACE4000u + i));
  for (int i = 0; i < 5; ++i) add(std::string("face5") + static_cast<char>('a' + i), SecondPassFace(i));
  for (int i = 0; i < 9; ++i) add("hair" + std::to_string(i + 1), HairPicture(kHair[i], 0x4A1200u + i));
  add("turban", Stripes(32, {40, 50, 110}, {30, 38, 90}, 4, true));
  DgPicture sClear(8, 8);
  for (uint8_t* q = sClear.rgba.data(); q < sClear.rgba.data() + sClear.rgba.size(); q += 4) q[3] = 0;
  add("dual_dummy", sClear);
  add("ump", Flat(32, {240, 240, 236}, 21, 0.04f));
  add("umpx", Flat(32, {50, 52, 60}, 22, 0.05f));  // the limited-overs shirt
  add("slacks", Flat(16, {52, 54, 62}, 23, 0.06f));
  add("boots", Flat(16, {36, 30, 28}, 24, 0.06f));
  add("brimhat", Flat(16, {238, 236, 228}, 25, 0.04f));
  add("grille", Grille());
  add("willow", Willow());
  add("batgrip", Stripes(16, {30, 30, 34}, {60, 60, 66}, 2, true));
  for (size_t i = 0; i < asOut.size(); ++i) asOut[i].pszName = asNames[i].c_str();
  return asOut;
}

RwTexDictionary* DgCharPlayerDictionary(void) {
  RwTexDictionary* p = DgMakeDictionary(DgCharPlayerPictures());
  if (p == nullptr) fprintf(stderr, "datagen: no players' dictionary\n");
  return p;
}

int DgGeneratePlayerTextures(const char* pszOutDir) {
  RwTexDictionary* pDictionary = DgCharPlayerDictionary();
  const int bOk = pDictionary != nullptr &&
                  DgSaveDictionary(pszOutDir, "Players/Textures/combined_pc.txd", pDictionary) &&
                  DgSaveDictionary(pszOutDir, "Players/Textures/combined2_pc.txd", pDictionary);
  if (pDictionary != nullptr) RwTexDictionaryDestroy(pDictionary);
  return bOk;
}
