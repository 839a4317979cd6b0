// The kits: Kits/{Colored, White, Sweater}/<kit group>/<kit name>/team_pc.txd for every team
// of the team table with kit folders, and Kits/Practice/team_pc.txd. Each holds kit01 shirt,
// kit02 trousers, kit03 sleeves, kit04 headwear and shoulder panels, kit05 trim, kit06 pads,
// gloves and boots: coloured clothing in the team's colour for limited-overs matches, whites
// with the team's colour on caps and trim, cream sweaters with the colour in the V-neck
// stripes, and a plain navy training kit.
#include <cmath>
#include <cstdio>
#include <string>

#include "lib/match/database/database.h"
#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"

namespace {

constexpr int kSide = 32;
const DgCharColour kCream = {238, 234, 218};
const DgCharColour kPadWhite = {244, 244, 240};

DgCharColour Shade(DgCharColour c, float k) {
  return {DgClampByte(static_cast<int>(c.r * k)), DgClampByte(static_cast<int>(c.g * k)),
          DgClampByte(static_cast<int>(c.b * k))};
}

int Luma(DgCharColour c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

// A trim colour that shows against the main one.
DgCharColour Contrast(DgCharColour c) {
  return Luma(c) > 150 ? DgCharColour{24, 30, 60} : DgCharColour{246, 214, 64};
}

}  // namespace

DgPicture DgCharKitPicture(int iKit, DgCharColour cMain, DgCharColour cTrim, int iStyle) {
  DgPicture p(kSide, kSide);
  const bool bWhites = iStyle == 1 || iStyle == 2;
  const DgCharColour cCloth = bWhites ? kCream : cMain;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float u = (x + 0.5f) / kSide, v = (y + 0.5f) / kSide;
      // A little weave so the cloth is not a flat colour.
      const float fWeave = 1.0f + 0.04f * static_cast<float>(((x + y) & 1) * 2 - 1);
      DgCharColour c = cCloth;
      switch (iKit) {
        case 1:  // shirt: a lighter chest panel in coloured clothing, knit in sweaters
          if (iStyle == 0 && std::fabs(u - 0.5f) < 0.18f) c = Shade(cMain, 1.15f);
          if (iStyle == 2 && (x % 4 == 0)) c = Shade(kCream, 0.92f);
          if (iStyle == 2 && v > 0.12f && v < 0.18f) c = cMain;  // the stripe round the V-neck
          break;
        case 2:  // trousers: a darker shade, a stripe down the side
          c = bWhites ? kCream : Shade(cMain, 0.8f);
          if (!bWhites && std::fabs(u - 0.25f) < 0.03f) c = cTrim;
          break;
        case 3:  // sleeves: a band near the cuff
          if (iStyle == 2 && (x % 4 == 0)) c = Shade(kCream, 0.92f);
          if (v > 0.3f && v < 0.38f) c = bWhites ? cMain : cTrim;
          break;
        case 4:  // headwear and shoulder panels: always the team's colour
          c = cMain;
          break;
        case 5:  // trim
          c = bWhites ? cMain : cTrim;
          break;
        default:  // pads, gloves, boots: white with a coloured stripe
          c = kPadWhite;
          if (std::fabs(u - 0.5f) < 0.05f) c = cMain;
          break;
      }
      p.Set(x, y, DgClampByte(static_cast<int>(c.r * fWeave)), DgClampByte(static_cast<int>(c.g * fWeave)),
            DgClampByte(static_cast<int>(c.b * fWeave)));
    }
  return p;
}

namespace {

int SaveKit(const char* pszOutDir, const std::string& sRelPath, DgCharColour cMain, DgCharColour cTrim, int iStyle) {
  std::vector<DgNamedPicture> asPictures;
  static const char* const kNames[6] = {"kit01", "kit02", "kit03", "kit04", "kit05", "kit06"};
  for (int k = 0; k < 6; ++k)
    asPictures.push_back({kNames[k], DgCharKitPicture(k + 1, cMain, cTrim, iStyle), true, kDgAddressWrap});
  RwTexDictionary* pDictionary = DgMakeDictionary(asPictures);
  const int bOk = pDictionary != nullptr && DgSaveDictionary(pszOutDir, sRelPath, pDictionary);
  if (pDictionary != nullptr) RwTexDictionaryDestroy(pDictionary);
  return bOk;
}

}  // namespace

int DgGenerateKits(const char* pszOutDir) {
  static const char* const kKinds[3] = {"Colored", "White", "Sweater"};
  for (int iTeam = 0; iTeam < kTeamCount; ++iTeam) {
    const CRICKETTEAM* psTeam = TeamGetById(iTeam);
    // The user teams have no kit folders.
    if (psTeam->m_pszKitGroup[0] == '\0' || psTeam->m_pszKitName[0] == '\0') continue;
    const DgCharColour cMain = DgCharTeamColour(psTeam->m_uColour);
    for (int k = 0; k < 3; ++k) {
      const std::string sPath = std::string("Kits/") + kKinds[k] + "/" + psTeam->m_pszKitGroup + "/" +
                                psTeam->m_pszKitName + "/team_pc.txd";
      const int iStyle = k == 0 ? 0 : (k == 1 ? 1 : 2);
      if (!SaveKit(pszOutDir, sPath, cMain, Contrast(cMain), iStyle)) return 0;
    }
  }
  return SaveKit(pszOutDir, "Kits/Practice/team_pc.txd", {34, 44, 86}, {200, 200, 206}, 3);
}
