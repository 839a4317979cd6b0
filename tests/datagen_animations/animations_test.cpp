// The generated player animations read back from the built pack through the game's registry
// and posed by the game's own path: every file of the groups built here loads into a valid
// cache slot and keeps the file rules; starts, stops and turns end at the headings the code's
// queues assume; cycles close; feet stay on the ground; the catching hand is at the take
// point through each catch window the fielding tables give, at the height its take is chosen
// for; throws leave the hand above the shoulder moving forward; the keeper's takes cover the
// plane the ball crosses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/tool/anim/anim.h"
#include "lib/fielder/fieldtiming.h"
#include "lib/scene/anim/anim_local.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "tests/support/animation_pack.h"
#include "tools/datagen/character.h"
#include "tools/datagen/motion.h"

namespace {

using anim_pack::kNodes;
using anim_pack::kUnits;
using anim_pack::Metres;
using anim_pack::P3;
constexpr double kPi = 3.14159265358979323846;

// Every group: Basic, the batsman's groups, the bowling groups, Catch, Close, Fielder, Keeper, Milling,
// Slip, Stand, Umpire, Wicket.
std::vector<int> OurAnimations() {
  std::vector<int> a;
  for (int n = 1; n <= 472; ++n) a.push_back(n);
  return a;
}

double Dist(P3 a, P3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

std::vector<uint8_t> PackFile(const std::string& sPath) {
  std::vector<uint8_t> bytes;
  S_HpfFile* ps = hpf_open(sPath.c_str(), "rb");
  if (ps == nullptr) return bytes;
  bytes.resize(ps->uSize);
  bytes.resize(hpf_read(bytes.data(), 1, bytes.size(), ps));
  hpf_close(ps);
  return bytes;
}
float F32(const std::vector<uint8_t>& b, size_t o) {
  float f;
  std::memcpy(&f, &b[o], 4);
  return f;
}
uint32_t U32(const std::vector<uint8_t>& b, size_t o) {
  uint32_t u;
  std::memcpy(&u, &b[o], 4);
  return u;
}

class AnimationPackTest : public AnimationPackFixture {
 protected:
  // The shared load, and a team whose players carry the rig, as the team's set-up leaves them.
  static void SetUpTestSuite() {
    AnimationPackFixture::SetUpTestSuite();
    if (s_psEngine != nullptr) AddTeam();
  }
  static void TearDownTestSuite() {
    RemoveTeam();
    AnimationPackFixture::TearDownTestSuite();
  }

  P3 Node(int iAnim, double t, int iNode) {
    P3 a[kNodes];
    Pose(iAnim, t, a);
    return a[iNode];
  }
  // The model heading of the root (degrees): its y axis is the facing.
  double Heading(int iAnim, double t) {
    P3 a[kNodes];
    RwMatrix m;
    Pose(iAnim, t, a, &m);
    return std::atan2(m.up.z, -m.up.x) * 180.0 / kPi;
  }
};

double AngleDiff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return std::fabs(d);
}

// Every file of the groups: loaded into a valid cache slot, and as written: chunk, version,
// scheme, every node keyed at every frame in frame order at f / 30, the last time bit-equal
// to the duration, unit rotations, the root on the position grid, starting at x = z = 0.
TEST_F(AnimationPackTest, EveryFileLoadsAndKeepsTheFileRules) {
  for (int n : OurAnimations()) {
    SCOPED_TRACE("animation " + std::to_string(n));
    ASSERT_NE(E()->AnimationList[n], nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(E()->AnimationList[kAnimNameSlots + n])),
              std::string(AnimationFileGet(n)->pszStem) + ".anm");
    const S_BoneKeyCacheSlot* psSlot = BoneKeyCacheGetSlot(n);
    ASSERT_NE(psSlot, nullptr);
    EXPECT_EQ(psSlot->bInvalid, 0);
    const S_AnimationFile* psFile = AnimationFileGet(n);
    const std::vector<uint8_t> b = PackFile(std::string(AnimationGroupFolder(psFile->iGroup)) + psFile->pszStem + ".anm");
    ASSERT_GT(b.size(), 32u);
    EXPECT_EQ(U32(b, 0), 0x1Bu);
    EXPECT_EQ(U32(b, 12), 0x100u);
    EXPECT_EQ(U32(b, 16), 1u);
    const uint32_t uKeys = U32(b, 20);
    ASSERT_EQ(b.size(), 32u + 36u * uKeys);
    // Files with the bat carry it as a 26th node.
    const uint32_t iNodes = dgmotion::FindMotion(n)->bBat ? kNodes + 1 : kNodes;
    ASSERT_EQ(uKeys % iNodes, 0u);
    const int iFrames = static_cast<int>(uKeys / iNodes);
    ASSERT_GE(iFrames, 2);
    const float fDuration = F32(b, 28);
    EXPECT_EQ(fDuration, static_cast<float>(iFrames - 1) / 30.0f);
    for (uint32_t k = 0; k < uKeys; ++k) {
      const size_t o = 32 + 36 * k;
      const int f = static_cast<int>(k / iNodes);
      const float t = F32(b, o);
      if (f == iFrames - 1) {
        EXPECT_EQ(t, fDuration);
      } else {
        EXPECT_EQ(t, static_cast<float>(f) / 30.0f);
      }
      const double q = std::sqrt(F32(b, o + 4) * F32(b, o + 4) + F32(b, o + 8) * F32(b, o + 8) +
                                 F32(b, o + 12) * F32(b, o + 12) + F32(b, o + 16) * F32(b, o + 16));
      EXPECT_NEAR(q, 1.0, 1e-4);
      EXPECT_EQ(U32(b, o + 32), 36u * (f == 0 ? k : k - iNodes));
      if (k % iNodes == 0) {
        for (int c = 0; c < 3; ++c) {
          const float v = F32(b, o + 20 + 4 * c);
          EXPECT_LE(std::fabs(v), 16.0f);
          const double dSteps = static_cast<double>(v) * 2047.0;
          const double dFrac = std::fabs(dSteps - std::trunc(dSteps));
          EXPECT_TRUE(v == 0.0f || std::fabs(dFrac - 0.25) < 0.01) << "key " << k << " " << v;
          if (f == 0 && c != 1) {
            EXPECT_EQ(v, 0.0f);
          }
        }
      }
    }
    EXPECT_LT(std::fabs((iFrames - 1) / fDuration - 30.0f), 0.1f);
  }
}

// The headings the planner's queue angles assume, within 2 degrees.
TEST_F(AnimationPackTest, StartsStopsAndTurnsEndAtTheHeadingsTheQueuesAssume) {
  struct ROW {
    int n;
    double dStart, dEnd;
  };
  const ROW kRows[] = {{21, 0, -90}, {25, 0, 0},  {34, -90, 0}, {32, 0, -90}, {33, -90, -90}, {19, 0, 0},
                       {13, 0, 0},   {14, 0, 0},  {26, 0, 0},   {15, 0, 0},   {16, 0, 0},     {17, 0, 0},
                       {18, 0, 0},   {48, 0, 90}, {49, 0, 180}, {28, 0, 180}, {35, 0, 0}};
  for (const ROW& r : kRows) {
    SCOPED_TRACE("animation " + std::to_string(r.n));
    EXPECT_LE(AngleDiff(Heading(r.n, 0.0), r.dStart), 2.0);
    EXPECT_LE(AngleDiff(Heading(r.n, Duration(r.n)), r.dEnd), 2.0);
  }
  // The turns to the stumps, as the code picks them by the turn it needs (a left turn is
  // positive): 178 from 45 to 120 degrees, 179 beyond 120 either way, 181 from 40 to 140 and
  // 183 beyond 140 to the right (mirrored for the left); each ends standing where it began.
  const ROW kTurns[] = {{178, 0, 90}, {179, 0, 180}, {181, 0, 90}, {183, 0, 180}};
  for (const ROW& r : kTurns) {
    SCOPED_TRACE("turn " + std::to_string(r.n));
    EXPECT_LE(AngleDiff(Heading(r.n, 0.0), r.dStart), 2.0);
    EXPECT_LE(AngleDiff(Heading(r.n, Duration(r.n)), r.dEnd), 2.0) << Heading(r.n, Duration(r.n));
    const P3 v = Node(r.n, Duration(r.n), 0);
    EXPECT_LE(std::hypot(v.x, v.z), 0.3);
  }
  // Backwards jogging moves +x; steps move +x, -x, +z and -z.
  const ROW kMoves[] = {{17, 1, 0}, {50, 1, 0}, {51, -1, 0}, {52, 0, 1}, {55, 0, -1}};
  for (const ROW& r : kMoves) {
    const P3 v = Node(r.n, Duration(r.n), 0);
    EXPECT_GT(v.x * r.dStart + v.z * r.dEnd, 0.3) << "animation " << r.n;
  }
}

// Cycles: the pose at the end is the pose at the start (within 1 degree at every node, the
// travel apart) and the root's speed at the end is its speed at the start within 5 %.
TEST_F(AnimationPackTest, CyclesCloseInPoseAndSpeed) {
  for (int n : {14, 17, 25, 27, 29, 33, 35, 44, 57, 1, 3, 6, 9, 269, 349, 407, 411, 428}) {
    SCOPED_TRACE("animation " + std::to_string(n));
    const double D = Duration(n);
    const int iLast = engineGetAnimationFrameCount(E(), n) - 1;
    for (int i = 1; i < kNodes; ++i) {
      RtQuat a, b;
      ASSERT_EQ(engineGetAnimationBoneFrameQuat(E(), &a, n, i, 0), 0);
      ASSERT_EQ(engineGetAnimationBoneFrameQuat(E(), &b, n, i, iLast), 0);
      // The cache decodes rotations a little short of unit length.
      const double dA = std::sqrt(a.real * a.real + a.imag.x * a.imag.x + a.imag.y * a.imag.y + a.imag.z * a.imag.z);
      const double dB = std::sqrt(b.real * b.real + b.imag.x * b.imag.x + b.imag.y * b.imag.y + b.imag.z * b.imag.z);
      const double c =
          std::fabs(a.real * b.real + a.imag.x * b.imag.x + a.imag.y * b.imag.y + a.imag.z * b.imag.z) / (dA * dB);
      EXPECT_LE(2.0 * std::acos(std::min(1.0, c)) * 180.0 / kPi, 1.0) << "node " << i;
    }
    // Speeds over a fifth of a second: the root's grid is 4.4 mm.
    const double dSpan = 0.2;
    const P3 p0 = Node(n, 0.0, 0), p1 = Node(n, dSpan, 0);
    const P3 q0 = Node(n, D - dSpan, 0), q1 = Node(n, D, 0);
    const double dMean = std::hypot(q1.x - p0.x, q1.z - p0.z) / D;
    const double dStart = std::hypot(p1.x - p0.x, p1.z - p0.z) / dSpan, dEnd = std::hypot(q1.x - q0.x, q1.z - q0.z) / dSpan;
    if (dMean > 0.2) {
      EXPECT_NEAR(dStart, dMean, 0.05 * dMean);
      EXPECT_NEAR(dEnd, dMean, 0.05 * dMean);
    }
    EXPECT_NEAR(p0.y, q1.y, 0.01);
  }
}

// Soles never more than 1 cm under the ground; a planted foot slides at most 2 cm.
TEST_F(AnimationPackTest, FeetStayOnTheGround) {
  for (int n : OurAnimations()) {
    SCOPED_TRACE("animation " + std::to_string(n));
    const double D = Duration(n);
    const int iFrames = static_cast<int>(std::lround(D * 30.0)) + 1;
    P3 aPlant[2];
    bool abPlanted[2] = {false, false};
    double dWorstSole = 0.0, dWorstSlide = 0.0;
    for (int f = 0; f < iFrames; ++f) {
      P3 a[kNodes];
      Pose(n, f / 30.0, a);
      for (int k = 0; k < 2; ++k) {
        const P3 vAnkle = a[k == 0 ? DGNODE_LFOOT : DGNODE_RFOOT];
        const P3 vToe = a[k == 0 ? DGNODE_LTOE : DGNODE_RTOE];
        dWorstSole = std::min({dWorstSole, vAnkle.y - 0.09, vToe.y - 0.03});
        const bool bDown = vAnkle.y < 0.095;
        if (bDown && !abPlanted[k]) aPlant[k] = vAnkle;
        if (bDown) dWorstSlide = std::max(dWorstSlide, std::hypot(vAnkle.x - aPlant[k].x, vAnkle.z - aPlant[k].z));
        abPlanted[k] = bDown;
      }
    }
    EXPECT_GE(dWorstSole, -0.01);
    EXPECT_LE(dWorstSlide, 0.02);
  }
}

// The heights each take is chosen for (metres): the hand's height at the catch time is inside.
struct BAND {
  int n;
  double dLow, dHigh;
};
const BAND kBands[] = {{378, 0, 0.4},     {377, 0.4, 0.65},   {376, 0.65, 1.35}, {371, 1.35, 1.65}, {263, 1.85, 2.3},
                       {259, 1.75, 1.85}, {240, 1.3, 1.75},   {252, 1.2, 1.4},   {256, 0.95, 1.2},  {254, 0.75, 0.95},
                       {261, 0.0, 0.95},  {249, 0.2, 0.75},   {265, 0.1, 0.75},  {363, 0.0, 0.3},   {246, 0.0, 0.7},
                       {361, 0.0, 0.15},  {276, 0.0, 0.15},   {279, 0.0, 0.15},  {282, 0.0, 0.15},  {283, 0.0, 0.15},
                       {286, 0.0, 0.15},  {288, 0.0, 0.15},   {290, 0.0, 0.15},  {297, 0.0, 0.15},  {312, 0.0, 0.15},
                       {315, 0.0, 0.15},  {316, 0.0, 0.15},   {323, 0.0, 0.15}};

// Every catch time of the fielding table and the take tables: the hand is on the take point
// (held still where an animation has several), at its band's height, at least 0.05 s before
// the end.
TEST_F(AnimationPackTest, TheCatchingHandIsAtTheTakePointThroughEachWindow) {
  std::map<int, std::vector<double>> times;
  for (const S_FieldingAnimTiming& r : g_aFieldingAnimTiming)
    if (r.rCatchTime >= 0.0f) times[r.iAnim].push_back(r.rCatchTime);
  auto Add = [&times](const S_CatchTake* ps, int n) {
    for (int i = 0; i < n; ++i) times[ps[i].iAnim].push_back(ps[i].rCatchTime);
  };
  Add(g_aKeeperTakes, kKeeperTakes);
  Add(g_aKeeperStandUpTakes, kKeeperStandUpTakes);
  Add(g_aCloseInTakes, kCloseInTakes);
  Add(g_aSlipRecieve, kSlipTakes);
  for (const auto& [n, at] : times) {
    SCOPED_TRACE("animation " + std::to_string(n));
    ASSERT_NE(E()->AnimationList[n], nullptr);
    const dgmotion::Motion* psRecord = dgmotion::FindMotion(n);
    ASSERT_NE(psRecord, nullptr);
    const P3 vTake = {psRecord->vTake.x, psRecord->vTake.y, psRecord->vTake.z};
    const double D = Duration(n);
    const double t0 = *std::min_element(at.begin(), at.end()), t1 = *std::max_element(at.begin(), at.end());
    EXPECT_LE(t1, D - 0.05);
    for (int s = 0; s <= 4; ++s) {
      const double t = t0 + (t1 - t0) * s / 4.0;
      EXPECT_LE(Dist(Node(n, t, DGNODE_RHAND), vTake), 0.05) << "at " << t;
    }
    for (const BAND& b : kBands)
      if (b.n == n) {
        const double y = Node(n, t0, DGNODE_RHAND).y;
        EXPECT_GE(y, b.dLow);
        EXPECT_LE(y, b.dHigh);
      }
  }
}

// At every throw time the throwing hand is above the shoulder and moving forward, at least
// 0.05 s before the end.
TEST_F(AnimationPackTest, ThrowsLeaveTheHandAboveTheShoulderMovingForward) {
  for (const S_FieldingAnimTiming& r : g_aFieldingAnimTiming) {
    if (r.rThrowFrame < 0.0f) continue;
    const int n = r.iAnim;
    SCOPED_TRACE("animation " + std::to_string(n));
    const double t = r.rThrowFrame;
    EXPECT_LE(t, Duration(n) - 0.05);
    P3 a[kNodes];
    Pose(n, t, a);
    EXPECT_GT(a[DGNODE_RHAND].y, a[DGNODE_RUPPERARM].y);
    const double h = Heading(n, t) * kPi / 180.0;
    const P3 vBefore = Node(n, t - 1.0 / 30.0, DGNODE_RHAND), vAfter = Node(n, t + 1.0 / 30.0, DGNODE_RHAND);
    const double dForward = (vAfter.x - vBefore.x) * -std::cos(h) + (vAfter.z - vBefore.z) * std::sin(h);
    EXPECT_GT(dForward, 0.02);
  }
}

// 90 % of a grid over the plane the ball crosses (1.5 m either side, 0.1 to 2 m high) have a
// keeper's take (his hand at its catch time, mirrored rows reflected) within 0.45 m.
TEST_F(AnimationPackTest, TheKeepersTakesCoverThePlaneTheBallCrosses) {
  std::vector<P3> aHands;
  for (const S_CatchTake& r : g_aKeeperTakes) {
    P3 v = Node(r.iAnim, r.rCatchTime, DGNODE_RHAND);
    if (r.iMirror != 0) v.z = -v.z;
    aHands.push_back(v);
  }
  int iCovered = 0, iAll = 0;
  for (int i = 0; i <= 30; ++i)
    for (int j = 0; j <= 19; ++j) {
      const double dLateral = -1.5 + 0.1 * i, dHeight = 0.1 + 0.1 * j;
      double dBest = 1e9;
      for (const P3& v : aHands) dBest = std::min(dBest, std::hypot(v.z - dLateral, v.y - dHeight));
      ++iAll;
      if (dBest <= 0.45) ++iCovered;
    }
  EXPECT_GE(iCovered, iAll * 9 / 10) << iCovered << " of " << iAll;
}

// Every file of the table is a motion of its own: no two files hold the same bytes (the table
// names no motion twice; a mirrored file is the mirror image, not a copy). The keeper's
// moves, the fielders' reactions, the celebrations and the bowlers' reactions each look
// different from their neighbours.
TEST_F(AnimationPackTest, NoTwoFilesHoldTheSameMotion) {
  std::map<std::vector<uint8_t>, int> mFirstWith;
  for (int n = 0; n < ANIM_COUNT; ++n) {
    const S_AnimationFile* psFile = AnimationFileGet(n);
    ASSERT_NE(psFile, nullptr) << n;
    const std::vector<uint8_t> b = PackFile(std::string(AnimationGroupFolder(psFile->iGroup)) + psFile->pszStem + ".anm");
    ASSERT_FALSE(b.empty()) << psFile->pszStem;
    const auto [it, bNew] = mFirstWith.emplace(b, n);
    EXPECT_TRUE(bNew) << psFile->pszStem << " (" << n << ") holds the same motion as "
                      << AnimationFileGet(it->second)->pszStem << " (" << it->second << ")";
  }
}

// Mirror pair: Basic23_mirror is the mirror image of Basic23.
TEST_F(AnimationPackTest, TheMirrorAnimationIsTheMirrorImage) {
  for (double t : {0.0, 0.3, 0.6}) {
    P3 a[kNodes], b[kNodes];
    Pose(ANIM_BASIC23, t, a);
    Pose(ANIM_BASIC23_MIRROR, t, b);
    for (int i = 0; i < kNodes; ++i) {
      int j = i;
      if (i >= 7 && i <= 11) j = i + 5;
      else if (i >= 12 && i <= 16) j = i - 5;
      else if (i >= 17 && i <= 20) j = i + 4;
      else if (i >= 21) j = i - 4;
      EXPECT_NEAR(a[i].x, b[j].x, 0.005) << i;
      EXPECT_NEAR(a[i].y, b[j].y, 0.005) << i;
      EXPECT_NEAR(a[i].z, -b[j].z, 0.005) << i;
    }
  }
}

// The batting code measures the bat from node 16 of the universal end idle 0.1 s in.
TEST_F(AnimationPackTest, TheEndIdleHoldsTheHandAtTheBatsLength) {
  EXPECT_NEAR(Node(ANIM_BASIC04D, 0.1, DGNODE_RHANDEND).y, 0.76, 0.02);
}

// The fielding code's queues replayed on the real controller: at each change of item the
// player moves no more than 5 cm beyond his stride and turns no more than 5 degrees beyond his
// turning.
TEST_F(AnimationPackTest, QueuesJoinWithoutAJumpAtItemBoundaries) {
  struct QUEUE {
    std::vector<int> aiAnims;
    int iLastFlags;
  };
  const QUEUE kQueues[] = {
      {{21, 25}, AC_CYCLE},       {{19, 25}, AC_CYCLE},      {{13, 14}, AC_CYCLE},     {{19, 25, 26, 9}, AC_LOOP},
      {{32, 33}, AC_CYCLE},       {{32, 33, 34, 9}, AC_LOOP}, {{16, 17, 18, 6}, AC_LOOP}, {{13, 14, 15, 9}, AC_LOOP},
      {{21, 25, 246, 348}, AC_PAUSE}, {{48, 49, 6}, AC_LOOP},  {{50, 51, 52, 55, 6}, AC_LOOP},
      {{13, 14, 290, 9}, AC_LOOP}, {{349, 359, 400, 349}, AC_LOOP}, {{428, 436, 428}, AC_LOOP},
      {{451, 428, 429}, AC_LOOP}, {{349, 361, 348, 349}, AC_LOOP}, {{32, 33, 33, 33, 453, 6}, AC_LOOP}, {{25, 25, 246, 348}, AC_PAUSE},
      // At the stumps: the pace bowler's and the keeper's jog in and turn, the spinner's turn.
      {{24, 35, 178, 407, 411}, AC_CYCLE}, {{19, 35, 35, 179, 407, 411}, AC_CYCLE}, {{181, 411}, AC_CYCLE},
      {{183, 411}, AC_CYCLE},
  };
  const int iSlot = 5;
  for (const QUEUE& q : kQueues) {
    std::string sWhat = "queue";
    for (int n : q.aiAnims) sWhat += " " + std::to_string(n);
    SCOPED_TRACE(sWhat);
    ASSERT_NE(engineResetAnimationControl(E(), iSlot), nullptr);
    const RwV3d vStart = {1.0f, 0.0f, 2.0f};
    for (size_t i = 0; i < q.aiAnims.size(); ++i) {
      const int iFlags = AC_PLAY | (i + 1 == q.aiAnims.size() ? q.iLastFlags : 0);
      if (i == 0) {
        ASSERT_NE(engineQueueAnimation(E(), iSlot, q.aiAnims[i], iFlags, 30.0f, &vStart), nullptr);
      } else {
        ASSERT_NE(engineQueueAnimationAligned(E(), iSlot, q.aiAnims[i], iFlags), nullptr);
      }
    }
    const float fStep = 1.0f / 60.0f;
    std::vector<P3> av;
    std::vector<double> ad;
    std::vector<int> ai;
    double dTotal = 0.0;
    for (int n : q.aiAnims) dTotal += Duration(n);
    for (int k = 0; k < static_cast<int>(dTotal / fStep) - 2; ++k) {
      engineUpdateAnimationControlAC(E(), iSlot, fStep);
      RpHAnimHierarchyUpdateMatrices(engineGetPlayerHierarchy(E(), iSlot));
      RwV3d v, d;
      engineGetPlayerBonePosition(&v, E(), iSlot, 0);
      engineGetPlayerRootDirection(&d, E(), iSlot);
      av.push_back(Metres(v));
      ad.push_back(std::atan2(d.z, -d.x) * 180.0 / kPi);
      ai.push_back(engineGetPlayerAnimation(E(), iSlot, nullptr));
    }
    for (size_t k = 2; k < av.size(); ++k) {
      if (ai[k] == ai[k - 1]) continue;
      const double dMove = std::hypot(av[k].x - av[k - 1].x, av[k].z - av[k - 1].z);
      const double dStride = std::hypot(av[k - 1].x - av[k - 2].x, av[k - 1].z - av[k - 2].z);
      EXPECT_LE(std::fabs(dMove - dStride), 0.05) << "into " << ai[k] << ": " << dMove << " after " << dStride;
      EXPECT_LE(std::fabs(AngleDiff(ad[k], ad[k - 1]) - AngleDiff(ad[k - 1], ad[k - 2])), 5.0) << "into " << ai[k];
    }
  }
}

// The pack holds what the records give, byte for byte, and writing them again gives the same
// bytes; the umpire's signal table names animations of his group that hold their pose.
TEST_F(AnimationPackTest, ThePackHoldsTheRecordsAsWrittenAndTheSignalsAreTheUmpires) {
  for (int n : {3, 25, 33, 246, 290, 359, 411, 436, 466}) {
    const dgmotion::Motion* ps = dgmotion::FindMotion(n);
    ASSERT_NE(ps, nullptr);
    const std::vector<uint8_t> a = dgmotion::AnimationFile(*ps);
    EXPECT_EQ(a, dgmotion::AnimationFile(*ps)) << n;
    const S_AnimationFile* psFile = AnimationFileGet(n);
    EXPECT_EQ(a, PackFile(std::string(AnimationGroupFolder(psFile->iGroup)) + psFile->pszStem + ".anm")) << n;
  }
  for (int i = 0; i < dgmotion::kUmpireSignalCount; ++i) {
    const int n = dgmotion::kUmpireSignals[i].iAnim;
    EXPECT_EQ(AnimationFileGet(n)->iGroup, 23) << n;
    EXPECT_NE(E()->AnimationList[n], nullptr) << n;
  }
}

}  // namespace

namespace {

// A bowler's throw file as the pack holds it: the throw and follow-through animations by
// number (-1 for NONE, 0 for a name that resolves to nothing), the release slot and frame.
struct THROWFILE {
  std::vector<int> aiThrow, aiFollow;
  int iRelease = 0, iFrame = -1;
};
int AnimByStem(const std::string& s) {
  if (s == "NONE") return -1;
  for (int n = 1; n < 473; ++n)
    if (AnimationFileGet(n) != nullptr && s == AnimationFileGet(n)->pszStem) return n;
  return 0;
}
THROWFILE ReadThrowFile(const std::string& sName) {
  THROWFILE r;
  const std::vector<uint8_t> b = PackFile(std::string(PACK_DATA_ROOT) + "\\BowlerThrows\\" + sName + ".txt");
  std::string sText(b.begin(), b.end());
  size_t o = 0;
  while (o < sText.size()) {
    size_t e = sText.find('\n', o);
    if (e == std::string::npos) e = sText.size();
    std::vector<std::string> asWords;
    std::string w;
    for (size_t i = o; i <= e; ++i) {
      const char c = i < e ? sText[i] : ' ';
      if (c == ' ' || c == '\t' || c == '\r') {
        if (!w.empty()) asWords.push_back(w);
        w.clear();
      } else {
        w += c;
      }
    }
    if (!asWords.empty()) {
      if (asWords[0] == "THROWANIMS")
        for (size_t i = 1; i < asWords.size(); ++i) r.aiThrow.push_back(AnimByStem(asWords[i]));
      if (asWords[0] == "FOLLOWANIMS")
        for (size_t i = 1; i < asWords.size(); ++i) r.aiFollow.push_back(AnimByStem(asWords[i]));
      if (asWords[0] == "RELEASEANIM" && asWords.size() > 1) r.iRelease = std::atoi(asWords[1].c_str());
      if (asWords[0] == "THROWFRAME" && asWords.size() > 1) r.iFrame = std::atoi(asWords[1].c_str());
    }
    o = e + 1;
  }
  return r;
}

}  // namespace

// The nine throw files name bowling animations the pack holds; the ball leaves the hand inside
// the release animation, with the hand at the top of the arm's circle; no slot names the end
// idle 9, which the delivery code appends itself; pace follow-throughs hold a reaction cut
// point (193 or 196).
TEST_F(AnimationPackTest, TheThrowFilesReleaseAtTheTopOfTheArmsCircle) {
  const char* const apszFiles[] = {"fast_normal",    "fast_slower",     "legspin_flipper", "legspin_googly", "legspin_normal",
                                   "offspin_arm",    "offspin_normal",  "swing_in",        "swing_out"};
  for (const char* psz : apszFiles) {
    SCOPED_TRACE(psz);
    const THROWFILE r = ReadThrowFile(psz);
    ASSERT_FALSE(r.aiThrow.empty());
    for (int n : r.aiThrow) {
      EXPECT_NE(n, 0);
      EXPECT_NE(n, 9);
      if (n > 0) {
        EXPECT_TRUE(n >= 174 && n <= 237) << n;
      }
    }
    for (int n : r.aiFollow) EXPECT_NE(n, 0);
    ASSERT_GE(r.iRelease, 1);
    ASSERT_LE(r.iRelease, static_cast<int>(r.aiThrow.size()));
    const int iRelease = r.aiThrow[r.iRelease - 1];
    ASSERT_GT(iRelease, 0);
    const double tRelease = r.iFrame / 30.0;
    EXPECT_GE(r.iFrame, 1);
    EXPECT_LT(tRelease, Duration(iRelease));
    P3 a[kNodes];
    Pose(iRelease, tRelease, a);
    EXPECT_GE(a[DGNODE_RHAND].y, 1.9);
    EXPECT_LE(a[DGNODE_RHANDEND].y, 2.4);
    EXPECT_GT(a[DGNODE_RHAND].y, a[DGNODE_HEAD].y + 0.2);
    // The front (left) foot is down ahead of the root.
    EXPECT_LT(a[DGNODE_LFOOT].y, 0.1);
    EXPECT_LT(a[DGNODE_LFOOT].x, a[0].x);
    const bool bPace = std::string(psz).find("spin") == std::string::npos;
    if (bPace) {
      bool bCut = false;
      for (int n : r.aiFollow) bCut = bCut || n == 193 || n == 196;
      EXPECT_TRUE(bCut);
    }
  }
}

// The appeals outlast the umpire's decision moments by at least 0.3 s.
TEST_F(AnimationPackTest, TheBowlersAppealsOutlastTheUmpiresDecision) {
  const struct {
    int n;
    double dDecision;
  } kAppeals[] = {{199, 1.8333334}, {200, 1.6666666}, {219, 2.1666667}, {220, 1.8333334}, {221, 1.6}};
  for (const auto& r : kAppeals) EXPECT_GE(Duration(r.n), r.dDecision + 0.3) << r.n;
}

// The bat keys the import takes out of each 26-node file: one a frame, and the bat they pose
// (relative to the model frame, through the left hand's chain) is the record's within half a
// degree; files without the bat leave no bat keys.
TEST_F(AnimationPackTest, TheBatKeysPoseTheRecordsBat) {
  int iWithBat = 0;
  for (int n : OurAnimations()) {
    SCOPED_TRACE("animation " + std::to_string(n));
    const dgmotion::Motion* psMotion = dgmotion::FindMotion(n);
    ASSERT_NE(psMotion, nullptr);
    const S_AnimationBatKeys* psKeys = static_cast<const S_AnimationBatKeys*>(E()->AnimationList[kAnimBatKeySlots + n]);
    if (!psMotion->bBat) {
      EXPECT_EQ(psKeys, nullptr);
      continue;
    }
    ++iWithBat;
    ASSERT_NE(psKeys, nullptr);
    ASSERT_EQ(psKeys->iFrames, psMotion->iFrames);
    for (int f = 0; f < psKeys->iFrames; ++f) {
      const RtQuat& q = psKeys->pRotations[f];
      const double x = q.imag.x, y = q.imag.y, z = q.imag.z, w = q.real;
      const double n2 = x * x + y * y + z * z + w * w;
      const double sc = 2.0 / n2;
      const double am[3][3] = {{1 - sc * (y * y + z * z), sc * (x * y + w * z), sc * (x * z - w * y)},
                               {sc * (x * y - w * z), 1 - sc * (x * x + z * z), sc * (y * z + w * x)},
                               {sc * (x * z + w * y), sc * (y * z - w * x), 1 - sc * (x * x + y * y)}};
      const dgmotion::Solved s = dgmotion::Solve(*psMotion, f / 30.0);
      for (int r = 0; r < 3; ++r) {
        const dgmotion::V3 v = s.amBat[r];
        const double c = std::clamp(am[r][0] * v.x + am[r][1] * v.y + am[r][2] * v.z, -1.0, 1.0);
        EXPECT_LT(std::acos(c) * 180.0 / kPi, 0.5) << "frame " << f << " axis " << r;
      }
    }
  }
  EXPECT_GT(iWithBat, 0);
}

// In the stance the bat is grounded just behind the back (right) toe, its face to the bowler.
TEST_F(AnimationPackTest, TheStanceGroundsTheBatBehindTheBackToe) {
  const dgmotion::Motion* psMotion = dgmotion::FindMotion(166);
  ASSERT_NE(psMotion, nullptr);
  P3 a[kNodes];
  Pose(166, 0.5, a);
  const dgmotion::Solved s = dgmotion::Solve(*psMotion, 0.5);
  // The grip between the left hand's two nodes; the toe a bat's length along the blade.
  const P3 vGrip = {(a[DGNODE_LHAND].x + a[DGNODE_LHANDEND].x) / 2, (a[DGNODE_LHAND].y + a[DGNODE_LHANDEND].y) / 2,
                    (a[DGNODE_LHAND].z + a[DGNODE_LHANDEND].z) / 2};
  const double dLength = 0.76;
  const P3 vToe = {vGrip.x + s.amBat[0].x * dLength, vGrip.y + s.amBat[0].y * dLength, vGrip.z + s.amBat[0].z * dLength};
  EXPECT_NEAR(vToe.y, 0.0, 0.08) << "grip at " << vGrip.x << ", " << vGrip.y << ", " << vGrip.z;
  // Behind the back toe: towards the keeper (-z) of the right foot, near it across the crease.
  EXPECT_LT(vToe.z, a[DGNODE_RFOOT].z + 0.05);
  EXPECT_LT(std::fabs(vToe.x - a[DGNODE_RTOE].x), 0.2);
  // The face looks up the pitch, towards the bowler (+z).
  EXPECT_GT(s.amBat[1].z, 0.8);
}

// Every stroke meets the ball at frame 15 with the face (as the game's bat keys pose it)
// towards the stroke's direction, turned by the row's facing, and lasts 0.9 s beyond contact;
// the sweet spot is in front of the batsman, below his head.
TEST_F(AnimationPackTest, StrokesMeetTheBallAtFrameFifteenFacingTheirDirection) {
  for (int i = 0; i < dgmotion::kStrokeRowCount; ++i) {
    const dgmotion::StrokeRow& r = dgmotion::kStrokeRows[i];
    SCOPED_TRACE("animation " + std::to_string(r.iAnim));
    EXPECT_GE(Duration(r.iAnim), dgmotion::kStrokeContactSeconds + 0.9);
    const S_AnimationBatKeys* psKeys =
        static_cast<const S_AnimationBatKeys*>(E()->AnimationList[kAnimBatKeySlots + r.iAnim]);
    ASSERT_NE(psKeys, nullptr);
    ASSERT_GT(psKeys->iFrames, 15);
    const RtQuat& q = psKeys->pRotations[15];
    const double x = q.imag.x, y = q.imag.y, z = q.imag.z, w = q.real;
    const double sc = 2.0 / (x * x + y * y + z * z + w * w);
    // The face normal: the bat's y axis, in the model frame.
    const double fx = sc * (x * y - w * z), fz = sc * (y * z + w * x);
    // The stroke's direction in the stance frame, turned to the model heading -c.
    const double a = r.dDirection * kPi / 180.0, c = -r.dFacing * kPi / 180.0;
    const double sx = std::sin(a), sz = std::cos(a);
    const double mx = -std::cos(c) * (-sx) + std::sin(c) * sz, mz = std::sin(c) * (-sx) + std::cos(c) * sz;
    const double dAngle = std::acos(std::clamp((fx * mx + fz * mz) / std::hypot(fx, fz), -1.0, 1.0)) * 180.0 / kPi;
    EXPECT_LT(dAngle, 15.0);
    // The sweet spot at contact: from the grip along the blade, in front of the batsman.
    P3 p[kNodes];
    Pose(r.iAnim, dgmotion::kStrokeContactSeconds, p);
    const double bx = 1 - sc * (y * y + z * z), by = sc * (x * y + w * z), bz = sc * (x * z - w * y);
    const P3 vGrip = {(p[DGNODE_LHAND].x + p[DGNODE_LHANDEND].x) / 2, (p[DGNODE_LHAND].y + p[DGNODE_LHANDEND].y) / 2,
                      (p[DGNODE_LHAND].z + p[DGNODE_LHANDEND].z) / 2};
    const P3 vSweet = {vGrip.x + bx * 0.58, vGrip.y + by * 0.58, vGrip.z + bz * 0.58};
    EXPECT_GT(vSweet.y, 0.0);
    EXPECT_LT(vSweet.y, p[DGNODE_HEAD].y);
    EXPECT_LT(std::hypot(vSweet.x - p[0].x, vSweet.z - p[0].z), 1.6);
  }
}

// The stroke table's directions are the shot files' (the middle key of the normal block), and
// every key frame of the file lies inside the stroke it serves.
TEST_F(AnimationPackTest, TheStrokesGoWhereTheirShotFilesSend) {
  int iFiles = 0;
  for (int i = 0; i < dgmotion::kStrokeRowCount; ++i) {
    const dgmotion::StrokeRow& r = dgmotion::kStrokeRows[i];
    SCOPED_TRACE("animation " + std::to_string(r.iAnim));
    const std::vector<uint8_t> b =
        PackFile(std::string(PACK_DATA_ROOT) + "\\Saf\\" + AnimationFileGet(r.iAnim)->pszStem + ".saf");
    if (b.empty()) continue;  // the strokes no row plays have no file
    ++iFiles;
    const std::string sText(b.begin(), b.end());
    int iKeys = 0;
    for (size_t o = sText.find("KeyFrame "); o != std::string::npos; o = sText.find("KeyFrame ", o + 1)) {
      int k = -1, f = -1;
      long long e = 0, d = 0;
      ASSERT_EQ(std::sscanf(sText.c_str() + o, "KeyFrame %d Frame %d Elevation %lld Direction %lld", &k, &f, &e, &d), 4);
      EXPECT_LT(f / 30.0, Duration(r.iAnim));
      const bool bNormal = o >= 12 && sText.compare(o - 12, 12, "Mode Normal ") == 0;
      if (k == 2 && bNormal) {
        EXPECT_NEAR(d / 65536.0 * 0.087890625 - 180.0, r.dDirection, 1.0);
      }
      ++iKeys;
    }
    EXPECT_GE(iKeys, 10);
  }
  EXPECT_GE(iFiles, 55);
}
