// datagen <outdir>: writes every generated data file under <outdir> at its path inside the
// game data pack (for example <outdir>/Frontend/cricket.0.0.10.0.cdf).
// datagen <outdir> --part rest | --part pictures <k> <n>: a part of it, so that the build can
// run the parts side by side: the front end's pictures (most of the time) in n shares, and
// everything else. The runs of the rest and of the n shares write between them the files
// that one whole run writes.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/frontend.h"
#include "tools/datagen/motion.h"
#include "tools/datagen/overlay/overlay.h"

namespace {

struct DGGENERATOR {
  const char* pszName;
  int (*pfnGenerate)(const char* pszOutDir);
};

// The font files come from the system's fonts package, found when the build is configured.
int GenerateFonts(const char* pszOutDir) { return DgGenerateFonts(pszOutDir, DG_FONT_SANS); }
int GenerateFrontEndFonts(const char* pszOutDir) {
  return DgGenerateFrontEndFonts(pszOutDir, DG_FONT_SANS, DG_FONT_SANS_BOLD);
}
int GenerateFrontEndPictures(const char* pszOutDir) {
  return DgGenerateFrontEndPictures(pszOutDir, DG_FONT_SANS, DG_FONT_SANS_BOLD);
}
int GenerateOverlayTextures(const char* pszOutDir) {
  return DgGenerateOverlayTextures(pszOutDir, DG_FONT_SANS, DG_FONT_SANS_BOLD);
}

// Run in this order; each generator is independent of the others.
const DGGENERATOR kGenerators[] = {
    {"player and team database", DgGenerateDatabase},
    {"commentary rules", DgGenerateCommentaryRules},
    {"stump motions", DgGenerateStumpMotions},
    {"rain covers model and texture dictionary", DgGenerateCovers},
    {"field settings", DgGenerateFieldSettings},
    {"pitches", DgGeneratePitches},
    {"ball, rope, stumps and markers", DgGenerateProps},
    {"weather and flags", DgGenerateWeather},
    {"lighting file", DgGenerateLighting},
    {"front-end fonts", GenerateFonts},
    {"stadiums", DgGenerateStadiums},
    {"front-end fonts of the menus", GenerateFrontEndFonts},
    {"front-end pictures", GenerateFrontEndPictures},
    {"front-end models", DgGenerateFrontEndModels},
    {"front-end texts", DgGenerateFrontEndTexts},
    {"front-end layouts", DgGenerateLayouts},
    {"overlay layouts", DgGenerateOverlayLayouts},
    {"overlay pictures", GenerateOverlayTextures},
};

// The characters need the skeleton and skin plugins, whose extensions would change the other
// generators' files: they run in an engine of their own after the rest. The cut-scenes read
// the motion records (walk lengths, bat sources, the umpire's signals), which pose the rig.
const DGGENERATOR kCharacterGenerators[] = {
    {"cut-scenes", DgGenerateScenes},
    {"character rig and base pose", DgGenerateCharacterRig},
    {"player textures", DgGeneratePlayerTextures},
    {"player models", DgGenerateCharacterModels},
    {"face morphs", DgGenerateFaceMorphs},
    {"bat model", DgGenerateBatModel},
    {"kits", DgGenerateKits},
    {"shirt numbers", DgGenerateKitNumbers},
    {"bat pictures", DgGenerateBatImages},
    {"body types", DgGenerateBoneSizes},
    {"player animations", DgGenerateAnimations},
    {"throw files, shot files and bat-held keys", DgGenerateAnimationData},
};

int RunAll(const DGGENERATOR* psGenerators, size_t uCount, const char* pszOutDir) {
  for (size_t i = 0; i < uCount; ++i) {
    if (!psGenerators[i].pfnGenerate(pszOutDir)) {
      fprintf(stderr, "datagen: %s failed\n", psGenerators[i].pszName);
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The configuration tool's icons, compiled into that program.
  if (argc == 3 && strcmp(argv[1], "--config-icons") == 0) {
    return DgGenerateConfigIcons(argv[2]) ? 0 : 1;
  }
  const bool bRest = argc == 4 && strcmp(argv[2], "--part") == 0 && strcmp(argv[3], "rest") == 0;
  const bool bPictures = argc == 6 && strcmp(argv[2], "--part") == 0 && strcmp(argv[3], "pictures") == 0;
  if (argc != 2 && !bRest && !bPictures) {
    fprintf(stderr,
            "usage: datagen <outdir> [--part rest | --part pictures <k> <n>]\n"
            "       datagen --config-icons <file.cpp>\n");
    return 2;
  }
  if (bPictures) {
    const int iShare = atoi(argv[4]), iShares = atoi(argv[5]);
    return DgGenerateFrontEndPictures(argv[1], DG_FONT_SANS, DG_FONT_SANS_BOLD, iShare, iShares) ? 0 : 1;
  }
  if (!DgEngineStart()) {
    return 1;
  }
  int iResult = 0;
  for (const DGGENERATOR& s : kGenerators) {
    if (bRest && s.pfnGenerate == GenerateFrontEndPictures) continue;
    iResult = RunAll(&s, 1, argv[1]);
    if (iResult != 0) break;
  }
  DgEngineStop();
  if (iResult == 0) {
    if (!DgEngineStartCharacters()) return 1;
    DgCharSetNumberFont(DG_FONT_SANS);
    iResult = RunAll(kCharacterGenerators, sizeof(kCharacterGenerators) / sizeof(kCharacterGenerators[0]), argv[1]);
    DgEngineStop();
  }
  return iResult;
}
