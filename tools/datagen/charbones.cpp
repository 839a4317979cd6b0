// Players/Models/bones.txt: the body types, 17 blocks of 25 rows "n name length width". Types
// 0 to 15 are what a player's 4-bit body-type byte picks (a standard build, tall, short,
// heavy, slim and their mixtures); a slot copies 32 pairs, so type 15 runs on into the
// seventeenth block, which is a real type of its own. Umpires use 8, 9 and 11. The root's
// pair is (1.0, s) and the pelvis and every leg bone have length s, so that a taller or
// shorter man still stands with his soles on the ground.
#include <cstdio>
#include <string>

#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"

namespace {

struct BUILD {
  const char* pszLabel;
  float fLegs;    // pelvis and legs length, root height
  float fTorso;   // spine and neck length
  float fArms;    // arm length
  float fWidth;   // girth of body and limbs
};

const BUILD kBuilds[17] = {
    {"Standard", 1.00f, 1.00f, 1.00f, 1.00f},    {"Tall", 1.07f, 1.05f, 1.06f, 1.00f},
    {"Short", 0.93f, 0.95f, 0.94f, 1.00f},       {"Heavy", 1.00f, 1.00f, 1.00f, 1.12f},
    {"Slim", 1.01f, 1.02f, 1.01f, 0.90f},        {"TallSlim", 1.06f, 1.05f, 1.05f, 0.91f},
    {"ShortHeavy", 0.93f, 0.96f, 0.95f, 1.12f},  {"TallHeavy", 1.06f, 1.04f, 1.05f, 1.10f},
    {"UmpireAverage", 0.99f, 1.00f, 1.00f, 1.06f}, {"UmpireHeavy", 0.97f, 0.99f, 0.98f, 1.13f},
    {"Athletic", 1.03f, 1.02f, 1.04f, 0.96f},    {"UmpireTall", 1.05f, 1.04f, 1.04f, 1.04f},
    {"ShortSlim", 0.94f, 0.95f, 0.95f, 0.91f},   {"Stocky", 0.96f, 0.98f, 0.97f, 1.08f},
    {"Lanky", 1.07f, 1.06f, 1.07f, 0.88f},       {"Big", 1.06f, 1.05f, 1.05f, 1.11f},
    {"Medium", 1.02f, 1.01f, 1.02f, 1.03f},
};

std::string BoneSizesText() {
  std::string s = "// Body types: per node, a length factor and a width factor.\n";
  char sz[128];
  for (int t = 0; t < 17; ++t) {
    const BUILD& b = kBuilds[t];
    snprintf(sz, sizeof(sz), "\nTypeID %s\nBoneSizeBegin\n", b.pszLabel);
    s += sz;
    for (int n = 0; n < kDgCharNodes; ++n) {
      float fLength = 1.0f, fWidth = b.fWidth;
      if (n == DGNODE_ROOT) {
        fLength = 1.0f;
        fWidth = b.fLegs;
      } else if (n == DGNODE_PELVIS || n >= DGNODE_LTHIGH) {
        fLength = b.fLegs;
        // The toes' width carries their height above the sole.
        if (n == DGNODE_LTOE || n == DGNODE_RTOE) fWidth = b.fLegs;
      } else if (n <= DGNODE_CHEST) {
        fLength = b.fTorso;
      } else if (n == DGNODE_NECK || n == DGNODE_HEAD) {
        fLength = 1.0f;
        fWidth = 1.0f;
      } else {
        fLength = b.fArms;
      }
      snprintf(sz, sizeof(sz), "%2d %-10s %.3f %.3f\n", n, kDgCharNodeNames[n], fLength, fWidth);
      s += sz;
    }
  }
  return s;
}

}  // namespace

int DgGenerateBoneSizes(const char* pszOutDir) {
  const std::string s = BoneSizesText();
  return DgWriteFile(pszOutDir, "Players/Models/bones.txt", s.data(), s.size());
}
