// The option files written from the batsmen's and bowlers' motion records, read back from the
// built pack through the game's own readers and checked against the animations the pack
// holds: the throw files let go of the ball where the delivery's arm is at the top, the shot
// files' key frames send the ball the way the bat's face looks at those frames, and the
// bat-held keys hold the bat where the records carry it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/scene/anim/anim_local.h"
#include "lib/scene/bones/bones.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "tests/support/log_capture.h"
#include "tests/support/animation_pack.h"
#include "tools/datagen/character.h"
#include "tools/datagen/motion.h"

namespace {

using anim_pack::kNodes;
using anim_pack::kUnits;
using anim_pack::P3;
constexpr double kPi = 3.14159265358979323846;


// The rows of a rotation (row vectors): x, y and z axes.
void RowsOf(const RtQuat& q, double am[3][3]) {
  const double x = q.imag.x, y = q.imag.y, z = q.imag.z, w = q.real;
  const double sc = 2.0 / (x * x + y * y + z * z + w * w);
  const double r[3][3] = {{1 - sc * (y * y + z * z), sc * (x * y + w * z), sc * (x * z - w * y)},
                          {sc * (x * y - w * z), 1 - sc * (x * x + z * z), sc * (y * z + w * x)},
                          {sc * (x * z + w * y), sc * (y * z - w * x), 1 - sc * (x * x + y * y)}};
  std::memcpy(am, r, sizeof(r));
}

double Degrees(double dCos) { return std::acos(std::clamp(dCos, -1.0, 1.0)) * 180.0 / kPi; }

double AngleDiff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return std::fabs(d);
}

std::string PackText(const std::string& sPath) {
  std::string s;
  S_HpfFile* ps = hpf_open(sPath.c_str(), "rb");
  if (ps == nullptr) return s;
  s.resize(ps->uSize);
  s.resize(hpf_read(s.data(), 1, s.size(), ps));
  hpf_close(ps);
  return s;
}

class DerivedDataTest : public AnimationPackFixture {
 protected:
  static void TearDownTestSuite() {
    if (s_psEngine != nullptr) UnloadBatHeldKeys(s_psEngine);
    AnimationPackFixture::TearDownTestSuite();
  }
  const S_AnimationBatKeys* BatKeys(int iAnim) {
    return static_cast<const S_AnimationBatKeys*>(E()->AnimationList[kAnimBatKeySlots + iAnim]);
  }
  // The 83 shot files read from the pack into the game's table, each with its key frames at
  // frames 11, 13, 15, 17 and 19 (late to early) in both halves.
  static bool LoadShotFiles() {
    for (int i = 0; i < kSafFileCount; ++i) {
      SCOPED_TRACE(BatsmanGetSafName(i));
      S_SafShot s{};
      const std::string sPath = std::string(PACK_DATA_ROOT) + "\\Saf\\" + BatsmanGetSafName(i) + ".saf";
      if (BatsmanLoadSafFile(&s, sPath.c_str()) != 0) {
        ADD_FAILURE() << "unreadable";
        return false;
      }
      for (int iMode = 0; iMode < 2; ++iMode)
        for (int k = 0; k < 5; ++k) EXPECT_EQ(s.asKey[iMode][k].iFrame - 1, dgmotion::kStrokeContactFrame - 4 + 2 * k);
      *BatsmanGetSafShot(i) = s;
    }
    return true;
  }
};

}  // namespace

// The nine throw files as the bowling code reads them: every name resolves to a bowling
// animation, none names the end idle 9 (the delivery code appends it), the release slot holds
// the one record that lets go of the ball and the release frame is that record's, with the
// bowling hand at the top of the arm's circle 1.9 to 2.4 m up; pace styles follow through
// over a reaction cut point (193 or 196).
TEST_F(DerivedDataTest, TheThrowFilesReleaseWhereTheirDeliveriesDo) {
  BowlerResetThrowRecords();
  ASSERT_EQ(BowlerLoadThrowFiles(), 9);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(BowlerGetThrowFileName(i));
    const S_BowlerThrow* ps = BowlerGetThrowRecord(i);
    ASSERT_NE(ps, nullptr);
    int iNamed = 0, iReleasing = 0;
    for (int k = 0; k < kThrowAnims; ++k) {
      const int n = ps->aiThrowAnims[k];
      if (n == -1) continue;
      ++iNamed;
      EXPECT_TRUE(n >= 174 && n <= 237) << n;
      const dgmotion::Motion* psMotion = dgmotion::FindMotion(n);
      ASSERT_NE(psMotion, nullptr) << n;
      if (psMotion->dThrow >= 0.0) {
        ++iReleasing;
        EXPECT_EQ(k + 1, ps->iReleaseAnim);
      }
    }
    EXPECT_GE(iNamed, 3);
    EXPECT_EQ(iReleasing, 1);
    ASSERT_GE(ps->iReleaseAnim, 1);
    ASSERT_LE(ps->iReleaseAnim, kThrowAnims);
    const int iRelease = ps->aiThrowAnims[ps->iReleaseAnim - 1];
    ASSERT_GT(iRelease, 0);
    const double t = ps->iReleaseFrame / 30.0;
    EXPECT_NEAR(t, dgmotion::FindMotion(iRelease)->dThrow, 1e-6);
    EXPECT_LT(t, Duration(iRelease));
    P3 a[kNodes];
    Pose(iRelease, t, a);
    EXPECT_GE(a[DGNODE_RHAND].y, 1.9);
    EXPECT_LE(a[DGNODE_RHANDEND].y, 2.4);
    EXPECT_GT(a[DGNODE_RHAND].y, a[DGNODE_HEAD].y + 0.2);
    // A frame either side the hand is lower: the release is at the top.
    P3 b[kNodes], c[kNodes];
    Pose(iRelease, t - 3.0 / 30.0, b);
    Pose(iRelease, t + 3.0 / 30.0, c);
    EXPECT_LT(b[DGNODE_RHANDEND].y, a[DGNODE_RHANDEND].y + 0.02);
    EXPECT_LT(c[DGNODE_RHANDEND].y, a[DGNODE_RHANDEND].y);
    bool bCut = false;
    for (int k = 0; k < kFollowAnims; ++k) {
      const int n = ps->aiFollowAnims[k];
      EXPECT_NE(n, 0);
      EXPECT_NE(n, 9);
      bCut = bCut || n == 193 || n == 196;
    }
    const bool bPace = std::string(BowlerGetThrowFileName(i)).find("spin") == std::string::npos;
    if (bPace) {
      EXPECT_TRUE(bCut);
    }
  }
}

// The 83 shot files as the batting code reads them: ten key frames each, at frames 11, 13,
// 15, 17 and 19 (late to early) in both halves. For every row of the shot table the stroke
// has the bat in its file, lasts 0.9 s beyond contact, and at each key frame the face of the
// bat the game poses from its bat keys looks the way the file sends the ball (turned by the
// row's facing into the stroke's frame).
TEST_F(DerivedDataTest, TheShotFilesSendTheBallWhereTheFaceLooks) {
  ASSERT_TRUE(LoadShotFiles());
  int iRows = 0;
  for (int r = 0; r < kShotTableRows; ++r) {
    const S_BatsmanShot* psRow = BatsmanShotGetRow(r);
    ASSERT_NE(psRow, nullptr);
    const int iAnim = BatsmanShotGetAnim(psRow);
    SCOPED_TRACE("row " + std::to_string(r) + ", animation " + std::to_string(iAnim));
    const S_AnimationBatKeys* psKeys = BatKeys(iAnim);
    ASSERT_NE(psKeys, nullptr) << "no bat source";
    const S_SafShot* psShot = BatsmanShotGetSaf(psRow);
    if (psShot == nullptr || BatsmanShotIsLeave(psRow)) continue;
    ++iRows;
    EXPECT_GE(Duration(iAnim), dgmotion::kStrokeContactSeconds + 0.9);
    const double c = BatsmanShotGetFacing(psRow);
    const dgmotion::V3 vFwd = dgmotion::Facing(-c), vLeft = dgmotion::LeftOf(-c);
    for (int k = 0; k < 5; ++k) {
      const S_SafKeyFrame& sKey = psShot->asKey[SAF_BLOCK_NORMAL][k];
      const int f = sKey.iFrame - 1;
      ASSERT_LT(f, psKeys->iFrames);
      EXPECT_LT(f / 30.0, Duration(iAnim));
      double am[3][3];
      RowsOf(psKeys->pRotations[f], am);
      // The face normal (the bat's y axis) in the stroke's frame.
      const double x = -(am[1][0] * vFwd.x + am[1][2] * vFwd.z), z = am[1][0] * vLeft.x + am[1][2] * vLeft.z;
      const double dFace = std::atan2(x, z) * 180.0 / kPi;
      EXPECT_LT(AngleDiff(dFace, sKey.fDirection), 1.0) << "key " << k;
    }
  }
  EXPECT_GE(iRows, 55);
}

// A lofted stroke played early or late is not middled: it climbs more steeply than the ideal
// one and carries less, so it comes down short of the rope where the deep fielders stand;
// the ideal lofted stroke is not always middled either, its power reaching well below its
// best. A ground stroke mistimed rises only a few degrees: five-day batsmen play mostly
// those, and a mistimed push must not pop up to the close fielders.
TEST_F(DerivedDataTest, AMistimedLoftedStrokeGoesUpAndShortOfTheIdealOne) {
  ASSERT_TRUE(LoadShotFiles());
  for (int i = 0; i < kSafFileCount; ++i) {
    SCOPED_TRACE(BatsmanGetSafName(i));
    const S_SafShot* ps = BatsmanGetSafShot(i);
    ASSERT_NE(ps, nullptr);
    const S_SafKeyFrame& sIdeal = ps->asKey[SAF_BLOCK_6HIT][2];
    EXPECT_LT(sIdeal.fPower, 0.75f * (sIdeal.fPower + sIdeal.fPowerArea));
    for (int k : {0, 1, 3, 4}) {
      const S_SafKeyFrame& sKey = ps->asKey[SAF_BLOCK_6HIT][k];
      EXPECT_GT(sKey.fElevation, sIdeal.fElevation + 10.0f) << "key " << k;
      EXPECT_LT(sKey.fPower + sKey.fPowerArea, 0.9f * (sIdeal.fPower + sIdeal.fPowerArea)) << "key " << k;
    }
    // Early (key 4) and late (key 0) against the ideal ground stroke.
    const S_SafKeyFrame* asNormal = ps->asKey[SAF_BLOCK_NORMAL];
    for (int k : {0, 4}) {
      EXPECT_GE(asNormal[k].fElevation, asNormal[2].fElevation + 3.0f) << "key " << k;
      EXPECT_LE(asNormal[k].fElevation, asNormal[2].fElevation + 8.5f) << "key " << k;
    }
  }
}

// Where each stroke's bat meets the ball, as the game poses it at the contact frame: the point
// 0.8 of the bat's length down the blade from the top hand (where the batting code puts the
// contact), measured from the batsman's ready stance across the line (towards the off side)
// and up from the ground. It lies in the reach band of the row's shot file: across, the band
// of the ball's line against the batsman the file is chosen for (well wide of him, at him or
// down the leg side); up, the heights a ball of the file's length has as it reaches the bat.
TEST_F(DerivedDataTest, EveryStrokeMeetsTheBallInItsRowsReachBand) {
  ASSERT_TRUE(LoadShotFiles());
  // Line classes: 0 more than 0.45 m wide of him on the off side, 1 more than 0.1 m down the
  // leg side, 2 in between, 3 any.
  const double kadAcross[4][2] = {{0.45, 1.2}, {-0.8, -0.1}, {-0.1, 0.45}, {-0.8, 1.2}};
  // Length classes: 0 short, 1 good, 2 full, 3 any, 4 good or full, 5 short or good.
  const double kadUp[6][2] = {{0.6, 1.8}, {0.3, 0.9}, {0.05, 0.45}, {0.05, 1.8}, {0.05, 0.7}, {0.3, 1.3}};
  P3 aStance[kNodes];
  Pose(9, 0.1, aStance);
  const double dBat = aStance[DGNODE_RHANDEND].y;
  int iRows = 0;
  for (int r = 0; r < kShotTableRows; ++r) {
    const S_BatsmanShot* psRow = BatsmanShotGetRow(r);
    ASSERT_NE(psRow, nullptr);
    const S_SafShot* psShot = BatsmanShotGetSaf(psRow);
    const int iAnim = BatsmanShotGetAnim(psRow);
    if (psShot == nullptr || BatsmanShotIsLeave(psRow) || BatKeys(iAnim) == nullptr) continue;
    SCOPED_TRACE("row " + std::to_string(r) + ", animation " + std::to_string(iAnim));
    ++iRows;
    const double t = dgmotion::kStrokeContactSeconds;
    P3 a[kNodes];
    Pose(iAnim, t, a);
    double am[3][3];
    RowsOf(BatKeys(iAnim)->pRotations[dgmotion::kStrokeContactFrame], am);
    const P3 p = {(a[DGNODE_LHANDEND].x + a[DGNODE_LHAND].x) * 0.5 + am[0][0] * 0.8 * dBat,
                  (a[DGNODE_LHANDEND].y + a[DGNODE_LHAND].y) * 0.5 + am[0][1] * 0.8 * dBat,
                  (a[DGNODE_LHANDEND].z + a[DGNODE_LHAND].z) * 0.5 + am[0][2] * 0.8 * dBat};
    const dgmotion::V3 vOff = dgmotion::Facing(-BatsmanShotGetFacing(psRow));
    const double dAcross = p.x * vOff.x + p.z * vOff.z;
    ASSERT_GE(psShot->iBallBatsman, 0);
    ASSERT_LE(psShot->iBallBatsman, 3);
    ASSERT_GE(psShot->iBallLength, 0);
    ASSERT_LE(psShot->iBallLength, 5);
    const double* pdAcross = kadAcross[psShot->iBallBatsman];
    const double* pdUp = kadUp[psShot->iBallLength];
    EXPECT_GE(dAcross, pdAcross[0]) << "line class " << psShot->iBallBatsman;
    EXPECT_LE(dAcross, pdAcross[1]) << "line class " << psShot->iBallBatsman;
    EXPECT_GE(p.y, pdUp[0]) << "length class " << psShot->iBallLength;
    EXPECT_LE(p.y, pdUp[1]) << "length class " << psShot->iBallLength;
  }
  EXPECT_GE(iRows, 55);
}

// The bat-held keys as the scene reads them: every name is an animation of the registry, no
// animation has more than 100 keys, their times rise within its duration, and the grip they
// blend to holds the bat as the record carries it. Every animation the batsmen's slots play
// has a bat: its own bat keys or bat-held keys.
TEST_F(DerivedDataTest, TheBatHeldKeysHoldTheBatWhereTheRecordsCarryIt) {
  LogCapture sLog;
  ASSERT_TRUE(sLog.Listening());
  char* pszPath = GetDataPath(SCENE_BAT_HELD_FILE);
  ASSERT_NE(pszPath, nullptr);
  LoadBatHeldKeys(E(), pszPath);
  RwFree(pszPath);
  for (const std::string& s : sLog.Take()) EXPECT_EQ(s.find("Unknow Animation Name"), std::string::npos) << s;

  // The file's own order: per animation, counted and rising in time within the duration.
  std::istringstream sText(PackText(std::string(PACK_DATA_ROOT) + "\\" + SCENE_BAT_HELD_FILE));
  ASSERT_FALSE(sText.str().empty());
  std::map<std::string, std::vector<double>> aTimes;
  std::string sLine;
  while (std::getline(sText, sLine)) {
    std::istringstream sWords(sLine);
    std::string sBegin, sName, sLabel, sMode, sHand, sTail;
    double t = -1.0;
    sWords >> sBegin >> sName >> sLabel >> t >> sMode >> sHand;
    if (sBegin != "BEGIN") continue;
    aTimes[sName].push_back(t);
    EXPECT_TRUE(sLine.find(" RotateXYZ ") != std::string::npos) << sLine;
  }
  EXPECT_FALSE(aTimes.empty());
  for (const auto& [sName, adTimes] : aTimes) {
    SCOPED_TRACE(sName);
    int iAnim = -1;
    for (int n = 0; n < 473; ++n)
      if (AnimationFileGet(n) != nullptr && sName == std::string(AnimationFileGet(n)->pszStem) + ".anm") iAnim = n;
    ASSERT_GT(iAnim, 0);
    EXPECT_LE(adTimes.size(), 100u);
    for (size_t i = 0; i < adTimes.size(); ++i) {
      EXPECT_GE(adTimes[i], 0.0);
      EXPECT_LE(adTimes[i], Duration(iAnim) + 1e-4);
      if (i > 0) {
        EXPECT_GT(adTimes[i], adTimes[i - 1]);
      }
    }
  }

  // The grip at a spread of times turns the bat (relative to the model frame) as the record does.
  int iHeld = 0;
  for (const dgmotion::Motion& m : dgmotion::AllMotions()) {
    if (!m.bBatHeld) continue;
    ++iHeld;
    SCOPED_TRACE("animation " + std::to_string(m.iAnim));
    EXPECT_EQ(BatKeys(m.iAnim), nullptr);
    for (double t = 0.0; t <= m.Duration(); t += 0.13) {
      S_BatHeldPose sPose{};
      ASSERT_EQ(BatHeldInterpolateKey(&sPose, E(), m.iAnim, static_cast<float>(t)), 1);
      double am[3][3];
      RowsOf(sPose.qRotation, am);
      const dgmotion::Solved s = dgmotion::Solve(m, t);
      for (int r = 0; r < 3; ++r) {
        const dgmotion::V3 v = s.amBat[r];
        EXPECT_LT(Degrees(am[r][0] * v.x + am[r][1] * v.y + am[r][2] * v.z), 0.5) << "t " << t << " axis " << r;
      }
      EXPECT_NEAR(sPose.fBoneFraction, 0.5f, 1e-6f);
    }
  }
  EXPECT_GE(iHeld, 5);

  // The running batsman's animations and every batting group.
  std::vector<int> aiBatsmen = {9, 19, 25, 28, 46};
  for (int n = 58; n <= 173; ++n) aiBatsmen.push_back(n);
  for (int n : aiBatsmen) {
    S_BatHeldKey sA{}, sB{};
    const bool bHeld = BatHeldFindKeys(&sA, &sB, E(), n, 0.0f) == 0;
    EXPECT_TRUE(BatKeys(n) != nullptr || bHeld) << "animation " << n << " has no bat";
  }
}

// The bat's length the batting code measures (the right hand's end above the ground in the
// end idle, 0.1 s in) stays within a real bat's for every body type of the pack.
TEST_F(DerivedDataTest, EveryBodyTypeHoldsABatOfARealLength) {
  BoneSizesReset();
  LoadBoneSizes();
  const int iTypes = BoneSizesGetTypeCount();
  EXPECT_GE(iTypes, 16);
  for (int t = 0; t < iTypes; ++t) {
    SCOPED_TRACE("body type " + std::to_string(t));
    engineApplyAnimationFrame(E(), s_pSkeleton, 9, 0.1f);
    engineApplyBoneSizes(BoneSizesGetType(t), s_pSkeleton, 0);
    const RwMatrix* pm = RpHAnimHierarchyGetMatrixArray(s_pSkeleton);
    const double dLength = pm[DGNODE_RHANDEND].pos.y / kUnits;
    EXPECT_GE(dLength, 0.70);
    EXPECT_LE(dLength, 0.82);
  }
  BoneSizesReset();
}

namespace {

// Where a right-armer bowling towards +z lets go of the ball, from a throw record and one of
// its sides (the over or round pair), as the delivery code places and plays it: the start
// offset across the pitch, then the run-up animations' root travel and the delivery's hand
// at the release frame, all turned to the run-up's direction. Metres, + to the bowler's left.
double ReleaseAcross(S_GameEngine* psEngine, const S_BowlerThrow* ps, const float* pfSide,
                     const std::function<void(int, double, P3*)>& fnPose) {
  double vx = 0.0, vz = 0.0;
  for (int k = 0; k < ps->iReleaseAnim; ++k) {
    const int n = ps->aiThrowAnims[k];
    if (n == -1) continue;
    RwV3d v0 = {0, 0, 0};
    engineGetAnimationRootPosition(psEngine, &v0, n, 0.0f);
    if (k + 1 == ps->iReleaseAnim) {
      P3 a[kNodes];
      fnPose(n, ps->iReleaseFrame / 30.0, a);
      vx += a[DGNODE_RHANDEND].x - v0.x / kUnits;
      vz += a[DGNODE_RHANDEND].z - v0.z / kUnits;
      break;
    }
    RwV3d v1 = {0, 0, 0};
    engineGetAnimationRootPosition(psEngine, &v1, n, engineGetAnimationDuration(psEngine, n));
    vx += (v1.x - v0.x) / kUnits;
    vz += (v1.z - v0.z) / kUnits;
  }
  // The model runs along -x with his left towards +z; at heading h its x and z add
  // x cos h + z sin h to the world's x (the bowler's left at heading 90).
  const double h = pfSide[0] * kPi / 180.0;
  return pfSide[1] + vx * std::cos(h) + vz * std::sin(h);
}

}  // namespace

// A bowler is placed at the top of his run-up for his usual delivery and runs in from there
// whatever he bowls, so the throws of one kind of bowler (pace, swing, leg-spin, off-spin)
// carry his front foot over the same ground from the start to the release.
TEST_F(DerivedDataTest, EveryVariationLandsTheFrontFootWhereTheUsualDeliveryDoes) {
  BowlerResetThrowRecords();
  ASSERT_EQ(BowlerLoadThrowFiles(), 9);
  std::map<std::string, std::vector<std::pair<std::string, double>>> aFamilies;
  for (int i = 0; i < 9; ++i) {
    const S_BowlerThrow* ps = BowlerGetThrowRecord(i);
    ASSERT_NE(ps, nullptr);
    ASSERT_GE(ps->iReleaseAnim, 1);
    // The model runs along -x: the ground covered is the root's travel through the run-up
    // and the front (left) foot's place ahead of the delivery's first root at the release.
    double dGround = 0.0;
    for (int k = 0; k < ps->iReleaseAnim; ++k) {
      const int n = ps->aiThrowAnims[k];
      if (n == -1) continue;
      RwV3d v0 = {0, 0, 0};
      engineGetAnimationRootPosition(E(), &v0, n, 0.0f);
      if (k + 1 == ps->iReleaseAnim) {
        P3 a[kNodes];
        Pose(n, ps->iReleaseFrame / 30.0, a);
        dGround -= a[DGNODE_LFOOT].x - v0.x / kUnits;
        break;
      }
      RwV3d v1 = {0, 0, 0};
      engineGetAnimationRootPosition(E(), &v1, n, engineGetAnimationDuration(E(), n));
      dGround -= (v1.x - v0.x) / kUnits;
    }
    const std::string sName = BowlerGetThrowFileName(i);
    aFamilies[sName.substr(0, sName.find('_'))].push_back({sName, dGround});
  }
  EXPECT_EQ(aFamilies.size(), 4u);
  for (const auto& [sFamily, aThrows] : aFamilies) {
    EXPECT_GE(aThrows.size(), 2u) << sFamily;
    for (const auto& [sName, dGround] : aThrows) {
      EXPECT_GT(dGround, 5.0) << sName;
      EXPECT_NEAR(dGround, aThrows[0].second, 0.02) << sName << " against " << aThrows[0].first;
    }
  }
}

// A right-armer over the wicket lets go close to the stumps on his left (a right-hander's off
// side), round the wicket wider on his right; each run-up angles in towards the stumps. A
// left-armer plays the same mirrored, so this holds for him the other way round.
TEST_F(DerivedDataTest, EveryThrowLetsGoOnItsSideOfTheStumps) {
  BowlerResetThrowRecords();
  ASSERT_EQ(BowlerLoadThrowFiles(), 9);
  auto fnPose = [this](int n, double t, P3* a) { Pose(n, t, a); };
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(BowlerGetThrowFileName(i));
    const S_BowlerThrow* ps = BowlerGetThrowRecord(i);
    const double dOver = ReleaseAcross(E(), ps, ps->afOver, fnPose);
    const double dRound = ReleaseAcross(E(), ps, ps->afAround, fnPose);
    printf("%-16s over %+.2f m, round %+.2f m\n", BowlerGetThrowFileName(i), dOver, dRound);
    EXPECT_GT(dOver, 0.25);
    EXPECT_LT(dOver, 0.6);
    EXPECT_LT(dRound, -0.55);
    EXPECT_GT(dRound, -1.0);
    EXPECT_LT(ps->afOver[0], 90.0f);
    EXPECT_GT(ps->afAround[0], 90.0f);
  }
}

// From where each throw file lets go of the ball (the bowling hand at the release frame, the
// front foot just behind the popping crease, over and round the wicket), every delivery kind
// it animates reaches the corners of the aim area at its lowest and highest release speed.
TEST_F(DerivedDataTest, EveryDeliveryReachesTheAimAreasCorners) {
  BowlerResetThrowRecords();
  ASSERT_EQ(BowlerLoadThrowFiles(), 9);
  constexpr double kHeelZ = -(8.84 + 0.05);
  constexpr float kAimX = 1.13f, kAimZ = 9.0f;
  auto fnPose = [this](int n, double t, P3* a) { Pose(n, t, a); };
  int iKinds = 0;
  for (int iKind = 1; iKind <= kDeliveryKinds; ++iKind) {
    const int iRecord = DeliveryKindThrowRecord(iKind);
    const S_BowlerThrow* ps = BowlerGetThrowRecord(iRecord);
    ASSERT_NE(ps, nullptr);
    const int iRelease = ps->aiThrowAnims[ps->iReleaseAnim - 1];
    P3 a[kNodes];
    Pose(iRelease, ps->iReleaseFrame / 30.0, a);
    // The model runs along -x; the pitch's way is +z.
    const double dAhead = -(a[DGNODE_RHANDEND].x - a[DGNODE_LFOOT].x);
    for (const float* pfSide : {ps->afOver, ps->afAround}) {
      const RwV3d vStart = {static_cast<float>(ReleaseAcross(E(), ps, pfSide, fnPose)),
                            static_cast<float>(a[DGNODE_RHANDEND].y), static_cast<float>(kHeelZ + dAhead)};
      for (int r = 0; r < kDeliveryRows; ++r) {
        const DELIVERY_TYPE& sRow = DeliveryTypeTable()[r];
        if (sRow.iKind != iKind) continue;
        ++iKinds;
        for (float fSpeed : {sRow.fSpeedLow, sRow.fSpeedHigh})
          for (float fX : {-kAimX, kAimX})
            for (float fZ : {0.0f, kAimZ}) {
              const RwV3d vAim = {fX, 0.0f, fZ};
              RwV3d vVelocity;
              EXPECT_EQ(BallSolveLaunchVelocity(&vAim, &vStart, fSpeed, &vVelocity), 0)
                  << "kind " << iKind << " at " << fSpeed << " m/s to " << fX << ", " << fZ;
            }
      }
    }
  }
  EXPECT_GE(iKinds, 16);
}
