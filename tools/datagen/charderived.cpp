// The option files that describe the batsmen's and bowlers' animations, written from the same
// motion records the animations are made from, so the files and the animations cannot drift
// apart:
// - the bowlers' throw files (BowlerThrows/<style>.txt): the run-up and delivery animations,
//   which of them lets go of the ball and at which frame;
// - the shot files (Saf/<name>.saf): five key frames a stroke around its contact frame (late
//   to early), each sending the ball the way the bat's face looks at that frame;
// - the bat-held keys (BatHeld/BatHeld.opt): how the bat sits in the hand for the animations
//   a batsman plays that carry no bat of their own.
// What the records do not decide (follow-through angles, run-up start offsets, the shot files'
// tuning words, power and elevation) is kept in the tables below.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/scene/scene.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/motion.h"

namespace {

using dgmotion::Motion;
using dgmotion::V3;

constexpr double kCharDerivedPi = 3.14159265358979323846;

// A number as the option files write it: at least one decimal, no trailing zeros beyond it.
std::string Num(double d) {
  char ac[32];
  snprintf(ac, sizeof(ac), "%.3f", d);
  std::string s(ac);
  while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  if (s == "-0.0") s = "0.0";
  return s;
}

const char* Stem(int iAnim) {
  const S_AnimationFile* ps = AnimationFileGet(iAnim);
  return ps != nullptr ? ps->pszStem : nullptr;
}

int WriteText(const char* pszOutDir, const std::string& sPath, const std::string& sText) {
  return DgWriteFile(pszOutDir, sPath.c_str(), sText.data(), sText.size());
}

// ---------------------------------------------------------------------------------------
// Throw files
// ---------------------------------------------------------------------------------------
struct THROWSTYLE {
  const char* pszName;
  int aiThrow[8];    // run-up stretches then the delivery; 0 ends the list
  int aiFollow[4];   // follow-throughs; 0 ends the list
  double adFollowAngle[4];
  // Over and round the wicket: the run-up's direction (degrees; 90 straight down the pitch
  // for a right-armer at the end bowling towards +z) and where the ball leaves the hand
  // across the pitch (metres from the middle-stump line, + to the bowler's left). The start
  // offset the file carries is found from them and the run-up's root travel.
  double dOverAngle, dOverRelease, dAroundAngle, dAroundRelease;
};
// Pace: walk-in, gathering speed, full pace, last strides, the delivery; the follow-throughs
// hold the reactions' cut points (fast06a, fast06c). Spin: walk-in, approach, delivery.
// A right-armer bowling over the wicket lets go close to the stumps on his left, the
// striker's off side for a right-hander; round the wicket wider on his right. Both run-ups
// angle in a little towards the stumps.
const THROWSTYLE kThrowStyles[] = {
    {"fast_normal", {174, 176, 177, 190, 192}, {194, 193, 196}, {0.0, -20.0, -10.0, 0.0}, 89.0, 0.45, 91.5, -0.85},
    {"fast_slower", {174, 176, 177, 190, 191}, {195, 193, 196}, {0.0, -20.0, -10.0, 0.0}, 89.0, 0.45, 91.5, -0.85},
    {"legspin_flipper", {213, 214, 233}, {230}, {-15.0, 0.0, 0.0, 0.0}, 88.5, 0.35, 92.0, -0.7},
    {"legspin_googly", {213, 214, 232}, {230}, {-15.0, 0.0, 0.0, 0.0}, 88.5, 0.35, 92.0, -0.7},
    {"legspin_normal", {213, 214, 228}, {230}, {-15.0, 0.0, 0.0, 0.0}, 88.5, 0.35, 92.0, -0.7},
    {"offspin_arm", {213, 214, 231}, {229}, {-10.0, 0.0, 0.0, 0.0}, 88.5, 0.35, 92.0, -0.7},
    {"offspin_normal", {213, 214, 234}, {229}, {-10.0, 0.0, 0.0, 0.0}, 88.5, 0.35, 92.0, -0.7},
    {"swing_in", {174, 176, 177, 235}, {237, 193, 196}, {0.0, -15.0, -10.0, 0.0}, 89.0, 0.45, 91.5, -0.85},
    {"swing_out", {174, 176, 177, 236}, {237, 193, 196}, {0.0, -15.0, -10.0, 0.0}, 89.0, 0.45, 91.5, -0.85},
};

// The ball's hand at the release, from the start of the run-up, in the model space of the
// first animation (metres): the run-up animations' root travel, then the delivery's hand at
// its release time. Each later animation is queued at the first one's heading from where
// the one before it ended.
constexpr int kBallHandNode = 16;
bool ReleaseFromStart(const THROWSTYLE& r, V3* pvHand) {
  V3 v{0, 0, 0};
  for (int n : r.aiThrow) {
    const Motion* psMotion = n != 0 ? dgmotion::FindMotion(n) : nullptr;
    if (psMotion == nullptr) break;
    const V3 vStart = dgmotion::RootAt(*psMotion, 0.0);
    if (psMotion->dThrow >= 0.0) {
      const dgmotion::Solved sPose = dgmotion::Solve(*psMotion, psMotion->dThrow);
      const V3& vAt = sPose.avPos[kBallHandNode];
      *pvHand = {v.x + vAt.x - vStart.x, vAt.y, v.z + vAt.z - vStart.y};
      return true;
    }
    const V3 vEnd = dgmotion::RootAt(*psMotion, psMotion->Duration());
    v.x += vEnd.x - vStart.x;
    v.z += vEnd.y - vStart.y;
  }
  return false;
}

// The lateral start offset (metres, + to the bowler's left) from which a run-up in that
// direction lets the ball go at the wanted point across the pitch. The model faces -x with
// its left towards +z; turned to heading h, the world's x (the bowler's left at heading 90)
// gains x cos h + z sin h.
double StartOffset(const V3& vHand, double dHeading, double dRelease) {
  const double h = dHeading * kCharDerivedPi / 180.0;
  return dRelease - (vHand.x * std::cos(h) + vHand.z * std::sin(h));
}

bool ThrowFileText(const THROWSTYLE& r, std::string* psText) {
  std::string sThrow = "THROWANIMS", sFollow = "FOLLOWANIMS";
  int iRelease = 0, iFrame = -1;
  for (int i = 0; i < 8; ++i) {
    const int n = r.aiThrow[i];
    if (n == 0) {
      sThrow += " NONE";
      continue;
    }
    const Motion* psMotion = dgmotion::FindMotion(n);
    if (psMotion == nullptr || Stem(n) == nullptr) {
      fprintf(stderr, "datagen: %s names animation %d, which has no record\n", r.pszName, n);
      return false;
    }
    sThrow += std::string(" ") + Stem(n);
    // The one record that lets go of the ball gives the release slot and frame.
    if (psMotion->dThrow >= 0.0) {
      if (iRelease != 0) {
        fprintf(stderr, "datagen: %s releases twice\n", r.pszName);
        return false;
      }
      iRelease = i + 1;
      iFrame = static_cast<int>(std::lround(psMotion->dThrow * 30.0));
    }
  }
  if (iRelease == 0) {
    fprintf(stderr, "datagen: %s never releases the ball\n", r.pszName);
    return false;
  }
  std::string sAngles = "FOLLOWANGLES";
  for (int i = 0; i < 4; ++i) {
    const int n = r.aiFollow[i];
    sFollow += std::string(" ") + (n != 0 && Stem(n) != nullptr ? Stem(n) : "NONE");
    sAngles += " " + Num(r.adFollowAngle[i]);
  }
  V3 vHand;
  if (!ReleaseFromStart(r, &vHand)) {
    fprintf(stderr, "datagen: %s: the release cannot be posed\n", r.pszName);
    return false;
  }
  const double dOverOffset = StartOffset(vHand, r.dOverAngle, r.dOverRelease);
  const double dAroundOffset = StartOffset(vHand, r.dAroundAngle, r.dAroundRelease);
  *psText = sThrow + "\nRELEASEANIM " + std::to_string(iRelease) + "\nTHROWFRAME " + std::to_string(iFrame) + "\n" +
            sFollow + "\n" + sAngles + "\nOVER " + Num(r.dOverAngle) + " " + Num(dOverOffset) + "\nAROUND " +
            Num(r.dAroundAngle) + " " + Num(dAroundOffset) + "\nEND\n";
  return true;
}

// ---------------------------------------------------------------------------------------
// Shot files
// ---------------------------------------------------------------------------------------
// The tuning of each shot file, in the game's file order. Difficulty, reward and edge chance
// are 16.16 values (plain, 3, 6). The direction (degrees, 0 back at the bowler, -90 square
// on the off side) and its turn through contact are used only where no stroke's bat gives
// them (the edges, the bat-pad and the leaves); area is the direction's spread at the ideal
// timing, power and elevation the normal and lofted (6Hit) launches at the ideal timing, and
// the last column turns the lofted direction from the normal one.
struct SAFROW {
  const char* pszName;
  const char* pszType;
  int iEdge, iEdge6;
  int aiDifficulty[3], aiReward[3], aiEdgeProb[3];
  int iBowlerTypes, iBallStumps, iBallBatsman, iBallLength;
  double dDirection, dTurn, dArea, dPower, dPower6, dElevation, dElevation6, dDirection6;
};
const SAFROW kSafRows[] = {
    {"batpad", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 15, 3, 3, 3, 25.0, -15.0, 25.0, 6.0, 6.0, 38.0, 45.0, 0.0},
    // The thin edge off pace flies 10 degrees either side of a line 10 degrees off straight
    // behind, to the keeper's gloves and first slip. At 15 degrees off the keeper held about a
    // quarter of the catches in played matches (real Tests some third, one-day matches 25-28 %),
    // and many edges flew between him and first slip; at 8 degrees he held over 40 % in Tests.
    {"edge_fast_01", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 15, 3, 3, 3, -170.0, -15.0, 10.0, 22.0, 22.0, 12.0, 16.0, 0.0},
    {"edge_fast_02", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 15, 3, 3, 3, -155.0, -15.0, 12.0, 18.0, 20.0, 6.0, 14.0, 0.0},
    {"edge_fast_03", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 15, 3, 3, 3, 165.0, -15.0, 15.0, 20.0, 20.0, 45.0, 50.0, 0.0},
    {"edge_spin_01", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 6, 3, 3, 3, -170.0, -15.0, 8.0, 10.0, 10.0, 8.0, 12.0, 0.0},
    {"edge_spin_02", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 6, 3, 3, 3, 150.0, -15.0, 15.0, 7.0, 7.0, 4.0, 10.0, 0.0},
    {"Leave01a", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 15, 3, 3, 2, -20.0, -9.0, 20.0, 2.0, 2.0, -15.0, -10.0, 0.0},
    {"Leave01", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 15, 3, 3, 2, -20.0, -9.0, 20.0, 2.0, 2.0, -15.0, -10.0, 0.0},
    {"Leave02", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 15, 3, 3, 1, -20.0, -9.0, 20.0, 2.0, 2.0, -15.0, -10.0, 0.0},
    {"Leave03a", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 15, 3, 3, 0, -20.0, -9.0, 20.0, 2.0, 2.0, -15.0, -10.0, 0.0},
    {"Leave03c", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 15, 3, 3, 0, -20.0, -9.0, 20.0, 2.0, 2.0, -15.0, -10.0, 0.0},
    {"Leave03d", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 15, 3, 3, 0, -20.0, -9.0, 20.0, 2.0, 2.0, -15.0, -10.0, 0.0},
    {"Leave04a", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 15, 3, 3, 0, -20.0, -9.0, 20.0, 2.0, 2.0, -15.0, -10.0, 0.0},
    {"Leave04b", "Defensive", 1, 2, {0, 0, 0}, {0, 0, 0}, {3277, 5243, 7209}, 15, 3, 3, 0, -20.0, -9.0, 20.0, 2.0, 2.0, -15.0, -10.0, 0.0},
    {"shot01a", "Defensive", 2, 3, {6554, 13107, 19661}, {3277, 9830, 16384}, {6554, 8520, 10486}, 15, 3, 3, 4, -5.0, -9.0, 20.0, 5.0, 10.0, -12.0, 14.0, 0.0},
    {"shot01d", "Defensive", 2, 3, {7864, 14418, 20972}, {3277, 9830, 16384}, {6554, 8520, 10486}, 15, 3, 3, 4, -10.0, -9.0, 20.0, 5.0, 10.0, -12.0, 14.0, 0.0},
    {"shot01", "Defensive", 2, 3, {6554, 13107, 19661}, {3277, 9830, 16384}, {6554, 8520, 10486}, 15, 3, 3, 4, 0.0, -9.0, 18.0, 5.0, 10.0, -12.0, 14.0, 0.0},
    {"shot02a", "Defensive", 2, 3, {7864, 14418, 20972}, {5243, 10813, 16384}, {6554, 8520, 10486}, 15, 3, 3, 4, 8.0, -9.0, 18.0, 6.0, 11.0, -12.0, 14.0, 0.0},
    {"shot03a", "Defensive", 2, 3, {7864, 14418, 20972}, {3277, 9830, 16384}, {6554, 8520, 10486}, 15, 3, 3, 5, -5.0, -9.0, 20.0, 4.0, 9.0, -10.0, 14.0, 0.0},
    {"shot03", "Defensive", 2, 3, {6554, 13107, 19661}, {3277, 9830, 16384}, {6554, 8520, 10486}, 15, 3, 3, 5, 0.0, -9.0, 20.0, 4.0, 9.0, -10.0, 14.0, 0.0},
    {"Shot04a", "Defensive", 2, 3, {16384, 22938, 29491}, {1311, 8847, 16384}, {6554, 8520, 10486}, 15, 3, 2, 0, -30.0, -9.0, 30.0, 3.0, 6.0, -20.0, 12.0, 0.0},
    {"Shot04b", "Defensive", 2, 3, {13107, 19661, 26214}, {1311, 8847, 16384}, {6554, 8520, 10486}, 15, 3, 2, 0, 20.0, -9.0, 30.0, 3.0, 6.0, -20.0, 12.0, 0.0},
    {"Shot04c", "Defensive", 2, 3, {16384, 22938, 29491}, {1311, 8847, 16384}, {6554, 8520, 10486}, 15, 3, 2, 0, -30.0, -9.0, 30.0, 3.0, 6.0, -20.0, 12.0, 0.0},
    {"Shot04", "Defensive", 2, 3, {16384, 22938, 29491}, {1311, 8847, 16384}, {6554, 8520, 10486}, 15, 3, 2, 0, -20.0, -9.0, 30.0, 3.0, 6.0, -25.0, 12.0, 0.0},
    {"shot05a", "Defensive", 2, 3, {6554, 13107, 19661}, {3277, 9830, 16384}, {6554, 8520, 10486}, 15, 3, 3, 5, 0.0, -9.0, 20.0, 4.0, 9.0, -10.0, 14.0, 0.0},
    {"shot06a", "Moderate", 4, 5, {26214, 32768, 39322}, {22938, 32768, 42598}, {13107, 15073, 17039}, 15, 1, 0, 5, -140.0, -24.0, 12.0, 20.0, 24.0, -3.0, 30.0, 5.0},
    {"shot07b", "Moderate", 4, 5, {26214, 32768, 39322}, {22938, 32768, 42598}, {13107, 15073, 17039}, 15, 1, 0, 5, -150.0, -24.0, 12.0, 18.0, 22.0, -3.0, 28.0, 0.0},
    {"shot07c", "Moderate", 4, 5, {26214, 32768, 39322}, {22938, 32768, 42598}, {13107, 15073, 17039}, 15, 1, 0, 5, -145.0, -24.0, 12.0, 19.0, 22.0, -2.0, 28.0, 0.0},
    {"shot07e", "Moderate", 4, 5, {22938, 29491, 36045}, {22938, 32768, 42598}, {13107, 15073, 17039}, 14, 1, 0, 5, -145.0, -24.0, 12.0, 17.0, 22.0, -2.0, 28.0, 0.0},
    {"shot07", "Moderate", 4, 5, {26214, 32768, 39322}, {22938, 32768, 42598}, {13107, 15073, 17039}, 15, 1, 0, 5, -160.0, -24.0, 12.0, 19.0, 22.0, -2.0, 28.0, 0.0},
    {"Shot08a", "Aggressive", 5, 6, {32768, 39322, 45875}, {39322, 49152, 58982}, {16384, 18350, 20316}, 15, 1, 0, 5, -95.0, -24.0, 10.0, 28.0, 30.0, -4.0, 28.0, 0.0},
    {"Shot09a", "Aggressive", 5, 6, {32768, 39322, 45875}, {39322, 49152, 58982}, {16384, 18350, 20316}, 15, 1, 0, 5, -105.0, -24.0, 10.0, 27.0, 29.0, -3.0, 30.0, 5.0},
    {"Shot09b", "Aggressive", 6, 7, {39322, 45875, 52429}, {45875, 55706, 65536}, {19661, 21627, 23593}, 15, 1, 0, 0, -100.0, -24.0, 10.0, 27.0, 30.0, 6.0, 32.0, 0.0},
    {"Shot09c", "Aggressive", 6, 7, {36045, 42598, 49152}, {42598, 52429, 62259}, {19661, 21627, 23593}, 15, 1, 0, 5, -95.0, -24.0, 10.0, 24.0, 28.0, 6.0, 30.0, 0.0},
    {"Shot09e", "Aggressive", 5, 6, {29491, 36045, 42598}, {36045, 45875, 55706}, {16384, 18350, 20316}, 15, 1, 0, 5, -95.0, -24.0, 10.0, 24.0, 26.0, -3.0, 28.0, 0.0},
    {"Shot09", "Aggressive", 5, 6, {32768, 39322, 45875}, {39322, 49152, 58982}, {16384, 18350, 20316}, 15, 1, 0, 5, -100.0, -24.0, 10.0, 27.0, 29.0, -3.0, 30.0, 0.0},
    {"Shot10a", "Aggressive", 5, 6, {32768, 39322, 45875}, {39322, 49152, 58982}, {16384, 18350, 20316}, 15, 1, 0, 0, -80.0, -24.0, 10.0, 27.0, 29.0, -3.0, 30.0, 0.0},
    {"Shot12", "Aggressive", 3, 4, {32768, 39322, 45875}, {39322, 49152, 58982}, {9830, 11796, 13763}, 15, 1, 0, 4, -55.0, -30.0, 8.0, 28.0, 31.0, -2.0, 32.0, 5.0},
    {"Shot13b", "Aggressive", 4, 5, {42598, 49152, 55706}, {55706, 60621, 65536}, {13107, 15073, 17039}, 15, 1, 0, 2, -45.0, -30.0, 8.0, 27.0, 31.0, 6.0, 34.0, 0.0},
    {"Shot13", "Aggressive", 3, 4, {29491, 36045, 42598}, {39322, 49152, 58982}, {9830, 11796, 13763}, 15, 1, 0, 4, -35.0, -30.0, 8.0, 28.0, 31.0, -2.0, 33.0, 0.0},
    {"Shot14a", "Moderate", 3, 4, {26214, 32768, 39322}, {29491, 39322, 49152}, {9830, 11796, 13763}, 15, 1, 0, 5, -60.0, -30.0, 10.0, 24.0, 28.0, -3.0, 30.0, 0.0},
    {"Shot15c", "Aggressive", 3, 4, {29491, 36045, 42598}, {39322, 49152, 58982}, {9830, 11796, 13763}, 15, 2, 0, 4, -5.0, -30.0, 6.0, 28.0, 32.0, -2.0, 34.0, 0.0},
    {"Shot15d", "Aggressive", 3, 4, {29491, 36045, 42598}, {39322, 49152, 58982}, {9830, 11796, 13763}, 15, 2, 0, 4, -8.0, -30.0, 6.0, 27.0, 32.0, -2.0, 34.0, 0.0},
    {"Shot15", "Aggressive", 3, 4, {29491, 36045, 42598}, {39322, 49152, 58982}, {9830, 11796, 13763}, 15, 2, 0, 4, 0.0, -30.0, 6.0, 28.0, 32.0, -2.0, 34.0, 0.0},
    {"Shot16a", "Moderate", 3, 4, {22938, 29491, 36045}, {26214, 36045, 45875}, {9830, 11796, 13763}, 15, 2, 0, 5, 5.0, -30.0, 8.0, 22.0, 28.0, -3.0, 30.0, 0.0},
    {"Shot17a", "Aggressive", 3, 4, {32768, 39322, 45875}, {39322, 49152, 58982}, {9830, 11796, 13763}, 15, 3, 0, 4, 25.0, -30.0, 8.0, 27.0, 31.0, -2.0, 33.0, 0.0},
    {"Shot17b", "Aggressive", 3, 4, {32768, 39322, 45875}, {39322, 49152, 58982}, {9830, 11796, 13763}, 15, 3, 0, 4, 30.0, -30.0, 8.0, 27.0, 31.0, -2.0, 33.0, 0.0},
    {"Shot17", "Aggressive", 3, 4, {32768, 39322, 45875}, {39322, 49152, 58982}, {9830, 11796, 13763}, 15, 3, 0, 4, 20.0, -30.0, 8.0, 27.0, 31.0, -2.0, 33.0, 0.0},
    {"Shot18a", "Moderate", 4, 5, {26214, 32768, 39322}, {29491, 39322, 49152}, {13107, 15073, 17039}, 15, 0, 2, 5, 50.0, 24.0, 10.0, 24.0, 28.0, -2.0, 30.0, 0.0},
    {"Shot18", "Moderate", 4, 5, {26214, 32768, 39322}, {29491, 39322, 49152}, {13107, 15073, 17039}, 15, 0, 2, 5, 55.0, 24.0, 10.0, 25.0, 29.0, -2.0, 30.0, 0.0},
    {"Shot19c", "Moderate", 3, 4, {19661, 26214, 32768}, {26214, 36045, 45875}, {9830, 11796, 13763}, 15, 0, 2, 4, 65.0, 24.0, 10.0, 22.0, 27.0, -3.0, 30.0, 0.0},
    {"Shot19d", "Moderate", 3, 4, {19661, 26214, 32768}, {26214, 36045, 45875}, {9830, 11796, 13763}, 15, 0, 2, 4, 75.0, 24.0, 10.0, 22.0, 27.0, -3.0, 30.0, 0.0},
    {"Shot19", "Moderate", 3, 4, {19661, 26214, 32768}, {26214, 36045, 45875}, {9830, 11796, 13763}, 15, 0, 2, 4, 70.0, 24.0, 10.0, 22.0, 27.0, -3.0, 30.0, 0.0},
    {"Shot20a", "Moderate", 3, 4, {19661, 26214, 32768}, {22938, 32768, 42598}, {9830, 11796, 13763}, 15, 3, 2, 3, 90.0, 24.0, 10.0, 20.0, 26.0, -3.0, 28.0, 0.0},
    {"Shot20", "Moderate", 3, 4, {19661, 26214, 32768}, {22938, 32768, 42598}, {9830, 11796, 13763}, 15, 3, 2, 3, 85.0, 24.0, 10.0, 20.0, 26.0, -3.0, 28.0, 0.0},
    {"Shot21a", "Aggressive", 4, 5, {32768, 39322, 45875}, {42598, 52429, 62259}, {13107, 15073, 17039}, 15, 3, 2, 0, 85.0, 24.0, 10.0, 26.0, 29.0, 2.0, 30.0, -5.0},
    {"Shot21", "Aggressive", 5, 6, {36045, 42598, 49152}, {45875, 55706, 65536}, {16384, 18350, 20316}, 15, 3, 2, 0, 90.0, 24.0, 10.0, 28.0, 30.0, 2.0, 30.0, -5.0},
    // The pull behind square is a back-foot stroke across the line: offered to a short or
    // good-length ball, never a full one, which it misses onto the pad.
    {"Shot22", "Moderate", 3, 4, {16384, 22938, 29491}, {19661, 29491, 39322}, {9830, 11796, 13763}, 15, 0, 2, 5, 145.0, 24.0, 12.0, 16.0, 22.0, -3.0, 25.0, 0.0},
    {"Shot23", "Moderate", 3, 4, {16384, 22938, 29491}, {19661, 29491, 39322}, {9830, 11796, 13763}, 15, 0, 2, 5, 150.0, 24.0, 12.0, 16.0, 22.0, -3.0, 25.0, 0.0},
    {"Shot23a", "Moderate", 3, 4, {16384, 22938, 29491}, {19661, 29491, 39322}, {9830, 11796, 13763}, 15, 0, 2, 5, 140.0, 24.0, 12.0, 16.0, 22.0, -3.0, 25.0, 0.0},
    // The sweeps are played across a ball from outside the line: the stumps weight goes to a
    // ball on leg stump (a straight one is played straight), and the full sweep, lofted too,
    // is a controlled stroke to a ball at the body, not a slog at one wide of it.
    {"Shot24a", "Moderate", 4, 5, {32768, 39322, 45875}, {32768, 42598, 52429}, {13107, 15073, 17039}, 15, 0, 3, 4, 155.0, 24.0, 12.0, 18.0, 24.0, -2.0, 30.0, -5.0},
    {"Shot24", "Moderate", 4, 5, {36045, 42598, 49152}, {45875, 55706, 65536}, {13107, 15073, 17039}, 15, 0, 2, 4, 115.0, 24.0, 12.0, 24.0, 30.0, -2.0, 32.0, -20.0},
    {"Shot25a", "Aggressive", 6, 7, {39322, 45875, 52429}, {45875, 55706, 65536}, {19661, 21627, 23593}, 15, 3, 2, 0, 120.0, 24.0, 12.0, 28.0, 30.0, 4.0, 32.0, 5.0},
    {"Shot25b", "Aggressive", 6, 7, {39322, 45875, 52429}, {45875, 55706, 65536}, {19661, 21627, 23593}, 15, 3, 2, 0, 110.0, 24.0, 12.0, 28.0, 30.0, 2.0, 32.0, 5.0},
    {"Shot25c", "Aggressive", 6, 7, {39322, 45875, 52429}, {45875, 55706, 65536}, {19661, 21627, 23593}, 15, 3, 2, 0, 115.0, 24.0, 12.0, 28.0, 30.0, 4.0, 32.0, 5.0},
    {"Shot25e", "Aggressive", 6, 7, {39322, 45875, 52429}, {45875, 55706, 65536}, {19661, 21627, 23593}, 15, 3, 2, 0, 125.0, 24.0, 12.0, 28.0, 30.0, 4.0, 32.0, 5.0},
    {"Shot25g", "Aggressive", 6, 7, {42598, 49152, 55706}, {52429, 58982, 65536}, {19661, 21627, 23593}, 15, 3, 2, 0, 135.0, 24.0, 12.0, 28.0, 30.0, 10.0, 33.0, 0.0},
    {"Shot26", "Aggressive", 5, 6, {36045, 42598, 49152}, {42598, 52429, 62259}, {16384, 18350, 20316}, 15, 3, 2, 0, 100.0, 24.0, 12.0, 28.0, 30.0, 2.0, 32.0, 5.0},
    {"Shot27", "Aggressive", 4, 5, {42598, 49152, 55706}, {58982, 62259, 65536}, {13107, 15073, 17039}, 15, 2, 0, 2, 0.0, -30.0, 6.0, 27.0, 32.0, 6.0, 34.0, 0.0},
    {"Shot28", "Aggressive", 4, 5, {42598, 49152, 55706}, {58982, 62259, 65536}, {13107, 15073, 17039}, 15, 3, 0, 2, 30.0, -30.0, 8.0, 27.0, 31.0, 6.0, 34.0, 0.0},
    {"Shot29", "Aggressive", 5, 6, {39322, 45875, 52429}, {55706, 60621, 65536}, {16384, 18350, 20316}, 15, 0, 2, 2, 65.0, 24.0, 10.0, 24.0, 30.0, 6.0, 33.0, 0.0},
    {"Shot30", "Aggressive", 5, 6, {36045, 42598, 49152}, {49152, 57344, 65536}, {16384, 18350, 20316}, 15, 0, 2, 0, 140.0, 24.0, 12.0, 22.0, 27.0, 8.0, 30.0, 0.0},
    {"Shot31", "Aggressive", 6, 7, {39322, 45875, 52429}, {45875, 55706, 65536}, {19661, 21627, 23593}, 15, 1, 0, 0, -125.0, -24.0, 12.0, 26.0, 28.0, 8.0, 35.0, 0.0},
    {"Shot32a", "Aggressive", 4, 5, {39322, 45875, 52429}, {45875, 55706, 65536}, {13107, 15073, 17039}, 15, 3, 3, 3, 0.0, -30.0, 8.0, 29.0, 33.0, -2.0, 35.0, 0.0},
    {"Shot32b", "Aggressive", 4, 5, {39322, 45875, 52429}, {45875, 55706, 65536}, {13107, 15073, 17039}, 15, 3, 3, 3, 30.0, -30.0, 8.0, 28.0, 32.0, -2.0, 34.0, 0.0},
    {"Shot32c", "Aggressive", 4, 5, {39322, 45875, 52429}, {45875, 55706, 65536}, {13107, 15073, 17039}, 15, 3, 3, 3, 75.0, -30.0, 10.0, 26.0, 31.0, -2.0, 33.0, 0.0},
    {"Shot32d", "Aggressive", 4, 5, {39322, 45875, 52429}, {45875, 55706, 65536}, {13107, 15073, 17039}, 15, 3, 3, 3, -45.0, -30.0, 8.0, 28.0, 32.0, -2.0, 34.0, 0.0},
    {"Shot32e", "Aggressive", 5, 6, {42598, 49152, 55706}, {45875, 55706, 65536}, {16384, 18350, 20316}, 15, 3, 3, 3, -80.0, -30.0, 10.0, 26.0, 31.0, -2.0, 33.0, 0.0},
    {"Shot32f", "Aggressive", 5, 6, {45875, 52429, 58982}, {58982, 62259, 65536}, {16384, 18350, 20316}, 15, 3, 3, 3, 35.0, -30.0, 8.0, 28.0, 33.0, 6.0, 35.0, 0.0},
    {"Shot32g", "Aggressive", 5, 6, {45875, 52429, 58982}, {62259, 63898, 65536}, {16384, 18350, 20316}, 15, 3, 3, 3, 0.0, -30.0, 8.0, 29.0, 34.0, 6.0, 36.0, 0.0},
    {"Shot32h", "Aggressive", 5, 6, {49152, 55706, 62259}, {58982, 62259, 65536}, {16384, 18350, 20316}, 15, 3, 3, 3, -40.0, -30.0, 8.0, 28.0, 33.0, 6.0, 35.0, 0.0},
    {"Shot32i", "Aggressive", 5, 6, {45875, 52429, 58982}, {58982, 62259, 65536}, {16384, 18350, 20316}, 15, 3, 3, 3, 70.0, -30.0, 10.0, 27.0, 33.0, 6.0, 35.0, 0.0},
    {"Shot35", "Defensive", 1, 2, {13107, 19661, 26214}, {3277, 9830, 16384}, {3277, 5243, 7209}, 15, 2, 3, 2, 0.0, -9.0, 12.0, 6.0, 10.0, -20.0, 12.0, 0.0},
};

constexpr double kAreaScale[5] = {2.2, 1.4, 1.0, 1.4, 2.2};
constexpr double kPowerScale[5] = {0.55, 0.8, 1.0, 0.85, 0.6};
constexpr double kPowerScale6[5] = {0.42, 0.5, 1.0, 0.52, 0.44};
// A stroke played early or late comes off the face higher than the middled one: a ground
// stroke a few degrees, a lofted one steeply, a skier that carries short of the rope (keys
// late to early).
constexpr double kElevationStep[5] = {4.0, 0.0, 0.0, 3.0, 8.0};
constexpr double kElevationStep6[5] = {26.0, 20.0, 0.0, 20.0, 28.0};
constexpr double kTurnWeight[5] = {1.0, 0.4, 0.0, -0.4, -1.0};
// A lofted stroke is not always middled: its power runs from well short of the full hit
// (a skier or a ball held up in the deep) to a little beyond it, where a normal stroke's
// power spreads only 12% above its own.
constexpr double kLoftedPowerLow = 0.75;
constexpr double kLoftedPowerHigh = 1.12;

long Fixed(double v) { return std::lround(v * 65536.0); }
double Wrap(double d) {
  while (d >= 180.0) d -= 360.0;
  while (d < -180.0) d += 360.0;
  return d;
}

// The way the bat's face looks at a time of a stroke, as a direction of the stance frame
// (degrees, 0 back at the bowler, +90 square on the leg side): the face normal in the
// model frame turned back by the row's facing.
double FaceDirection(const Motion& m, const dgmotion::StrokeRow& r, double t) {
  const dgmotion::Solved s = dgmotion::Solve(m, t);
  const V3 f = s.amBat[1];
  const V3 vFwd = dgmotion::Facing(-r.dFacing), vLeft = dgmotion::LeftOf(-r.dFacing);
  const double x = -(f.x * vFwd.x + f.z * vFwd.z), z = f.x * vLeft.x + f.z * vLeft.z;
  return std::atan2(x, z) * 180.0 / kCharDerivedPi;
}

bool SameName(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

// The stroke a shot file serves: the shot table names its file after its animation.
const dgmotion::StrokeRow* StrokeOf(const char* pszSaf) {
  for (int i = 0; i < dgmotion::kStrokeRowCount; ++i) {
    const char* pszStem = Stem(dgmotion::kStrokeRows[i].iAnim);
    if (pszStem != nullptr && SameName(pszStem, pszSaf)) return &dgmotion::kStrokeRows[i];
  }
  return nullptr;
}

std::string ShotFileText(const SAFROW& r) {
  char ac[256];
  std::string s;
  auto Line = [&s, &ac](const char* pszKey, long v) {
    snprintf(ac, sizeof(ac), "%s %ld\n", pszKey, v);
    s += ac;
  };
  s += std::string("Type ") + r.pszType + "\n";
  Line("EdgeModifier", r.iEdge);
  Line("EdgeModifier6", r.iEdge6);
  const char* const apszSuffix[3] = {"", "3", "6"};
  for (int i = 0; i < 3; ++i) Line((std::string("Difficulty") + apszSuffix[i]).c_str(), r.aiDifficulty[i]);
  for (int i = 0; i < 3; ++i) Line((std::string("Reward") + apszSuffix[i]).c_str(), r.aiReward[i]);
  for (int i = 0; i < 3; ++i) Line((std::string("EdgeProb") + apszSuffix[i]).c_str(), r.aiEdgeProb[i]);
  Line("BowlerTypes", r.iBowlerTypes);
  Line("BallStumps", r.iBallStumps);
  Line("BallBatsman", r.iBallBatsman);
  Line("BallLength", r.iBallLength);
  // Key frame k at frame c - 4 + 2k: the late stroke first.
  const dgmotion::StrokeRow* psStroke = StrokeOf(r.pszName);
  const Motion* psMotion = psStroke != nullptr ? dgmotion::FindMotion(psStroke->iAnim) : nullptr;
  double adDirection[5];
  int aiFrame[5];
  for (int k = 0; k < 5; ++k) {
    aiFrame[k] = dgmotion::kStrokeContactFrame - 4 + 2 * k;
    adDirection[k] = psMotion != nullptr ? FaceDirection(*psMotion, *psStroke, aiFrame[k] / 30.0)
                                         : r.dDirection + r.dTurn * kTurnWeight[k];
  }
  for (int iMode = 0; iMode < 2; ++iMode) {
    for (int k = 0; k < 5; ++k) {
      const double dPower = iMode == 0 ? r.dPower * kPowerScale[k] : r.dPower6 * kPowerScale6[k];
      const double dElevation = iMode == 0 ? r.dElevation + kElevationStep[k] : r.dElevation6 + kElevationStep6[k];
      const double dDirection = Wrap(adDirection[k] + (iMode == 0 ? 0.0 : r.dDirection6));
      snprintf(ac, sizeof(ac),
               "Mode %s KeyFrame %d Frame %d Elevation %ld Direction %ld DirectionArea %ld Power %ld PowerArea %ld\n",
               iMode == 0 ? "Normal" : "6Hit", k, aiFrame[k], Fixed(2048.0 - dElevation / 0.0439453125),
               Fixed((dDirection + 180.0) / 0.087890625), Fixed(r.dArea * kAreaScale[k] / 0.087890625),
               Fixed(dPower * 2.0 * (iMode == 0 ? 1.0 : kLoftedPowerLow)),
               Fixed(dPower * 2.0 * (iMode == 0 ? 0.12 : kLoftedPowerHigh - kLoftedPowerLow)));
      s += ac;
    }
  }
  return s;
}

// ---------------------------------------------------------------------------------------
// Bat-held keys
// ---------------------------------------------------------------------------------------
// The rotation (degrees about x, then y, then z) whose row-vector matrix has the bat's axes
// as its rows: x along the blade to the toe, y out of the face.
void EulerOf(const V3 amBat[3], double* pdX, double* pdY, double* pdZ) {
  const double s = std::clamp(-amBat[0].z, -1.0, 1.0);
  *pdY = std::asin(s) * 180.0 / kCharDerivedPi;
  *pdZ = std::atan2(amBat[0].y, amBat[0].x) * 180.0 / kCharDerivedPi;
  *pdX = std::atan2(amBat[1].z, amBat[2].z) * 180.0 / kCharDerivedPi;
}

// The grip: the bat carried in the top (left) hand, halfway along the hand; keys every
// quarter second and at the end, the bat's turn from the record's own carry pose.
bool BatHeldText(std::string* psText) {
  std::string s;
  for (const Motion& m : dgmotion::AllMotions()) {
    if (!m.bBatHeld) continue;
    const char* pszStem = Stem(m.iAnim);
    if (pszStem == nullptr) {
      fprintf(stderr, "datagen: bat-held animation %d has no file\n", m.iAnim);
      return false;
    }
    const double D = m.Duration();
    std::vector<double> adTimes;
    for (double t = 0.0; t < D - 1e-6 && adTimes.size() < 99; t += 0.25) adTimes.push_back(t);
    adTimes.push_back(D);
    for (double t : adTimes) {
      const dgmotion::Solved sPose = dgmotion::Solve(m, t);
      double x, y, z;
      EulerOf(sPose.amBat, &x, &y, &z);
      char ac[256];
      snprintf(ac, sizeof(ac), "BEGIN %s.anm Time %.4f HM_DEFAULT HM_LHAND Offset 0.0 Fraction 0.5 RotateXYZ %.3f %.3f %.3f\n",
               pszStem, t, x, y, z);
      s += ac;
    }
  }
  *psText = s;
  return true;
}

}  // namespace

int DgGenerateAnimationData(const char* pszOutDir) {
  for (const THROWSTYLE& r : kThrowStyles) {
    std::string sText;
    if (!ThrowFileText(r, &sText)) return 0;
    if (!WriteText(pszOutDir, std::string("BowlerThrows/") + r.pszName + ".txt", sText)) return 0;
  }
  for (const SAFROW& r : kSafRows)
    if (!WriteText(pszOutDir, std::string("Saf/") + r.pszName + ".saf", ShotFileText(r))) return 0;
  std::string sBatHeld;
  if (!BatHeldText(&sBatHeld)) return 0;
  return WriteText(pszOutDir, "BatHeld/BatHeld.opt", sBatHeld);
}
