// datagen <outdir>: writes every generated data file under <outdir> at its path inside the
// game data pack (for example <outdir>/Frontend/cricket.0.0.10.0.cdf).
#include <cstdio>

#include "tools/datagen/datagen.h"

namespace {

struct DGGENERATOR {
  const char* pszName;
  int (*pfnGenerate)(const char* pszOutDir);
};

// The font files come from the system's fonts package, found when the build is configured.
int GenerateFonts(const char* pszOutDir) { return DgGenerateFonts(pszOutDir, DG_FONT_SANS); }

// Run in this order; each generator is independent of the others.
const DGGENERATOR kGenerators[] = {
    {"player and team database", DgGenerateDatabase},
    {"stump motions", DgGenerateStumpMotions},
    {"rain covers model and texture dictionary", DgGenerateCovers},
    {"field settings", DgGenerateFieldSettings},
    {"cut-scenes", DgGenerateScenes},
    {"pitches", DgGeneratePitches},
    {"ball, rope, stumps and markers", DgGenerateProps},
    {"weather and flags", DgGenerateWeather},
    {"lighting file", DgGenerateLighting},
    {"front-end fonts", GenerateFonts},
    {"stadiums", DgGenerateStadiums},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: datagen <outdir>\n");
    return 2;
  }
  if (!DgEngineStart()) {
    return 1;
  }
  int iResult = 0;
  for (const DGGENERATOR& sGen : kGenerators) {
    if (!sGen.pfnGenerate(argv[1])) {
      fprintf(stderr, "datagen: %s failed\n", sGen.pszName);
      iResult = 1;
      break;
    }
  }
  DgEngineStop();
  return iResult;
}
