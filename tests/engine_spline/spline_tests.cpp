/*
 * Checks that splines pass through the user points they were created from, and how they behave at
 * their ends, on bad input and across engine restarts. Creation turns user points into control
 * points, and the position lookup then blends control points at a parameter that runs from 0 to 1
 * along the curve. Expected values come from the user points themselves or from a separate double
 * precision solver, so the plugin's tables are not checked against themselves. The plugin is
 * attached between engine init and open, and curves can be created only once the engine has
 * started.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/plugin/spline/spline.h"
#include "engine/src/rwcore.h"

namespace {

RwEngineOpenParams s_sParams = {nullptr};

// Brings the engine up in the order the plugin needs: init, attach, open, start. Any error left
// over from that is taken out at the end, so a test that reads an error sees one raised by its own
// calls.
class SplineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0x180000));
    ASSERT_TRUE(RpSplinePluginAttach());
    ASSERT_TRUE(RwEngineOpen(&s_sParams));
    ASSERT_TRUE(RwEngineStart());
    ClearError();
  }
  void TearDown() override {
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
  }
  // Serves two uses: dropping a pending error, and handing the latest one to a test that checks
  // it.
  static RwError ClearError() {
    RwError sError;
    RwErrorGet(&sError);
    return sError;
  }
};

// Gives the same uneven points on each call: x climbs by about 1.5 a step, y jumps with i % 3 and
// z grows with the square of i. Point 0 is (0, 0.5, -4). The uneven spacing keeps a swapped or
// shifted weight from cancelling out.
std::vector<RwV3d> Wiggle(int n) {
  std::vector<RwV3d> v;
  for (int i = 0; i < n; ++i)
    v.push_back({static_cast<RwReal>(i) * 1.5f + 0.3f * std::sin(i * 1.7f), 0.5f * std::cos(i * 0.9f) + i % 3,
                 static_cast<RwReal>(i * i) * 0.2f - 4.0f});
  return v;
}

// The position starts at -99 on each axis, so a lookup that fails without writing gives a result
// far from the test curves. The lookup reports success by returning the output pointer it was
// given. The check is not fatal, so the caller goes on with whatever came back.
RwV3d At(const RpSpline* pSpline, RwInt32 iPath, RwReal u, RwV3d* pTangent = nullptr) {
  RwV3d sPos = {-99.0f, -99.0f, -99.0f};
  EXPECT_EQ(RpSplineFindPosition(pSpline, iPath, u, &sPos, pTangent), &sPos) << "u=" << u;
  return sPos;
}

// A tolerance of 0 demands equal values, because EXPECT_NEAR accepts a difference up to and
// including the tolerance.
void ExpectNear(const RwV3d& a, const RwV3d& b, float fTolerance, const char* pszWhat) {
  EXPECT_NEAR(a.x, b.x, fTolerance) << pszWhat;
  EXPECT_NEAR(a.y, b.y, fTolerance) << pszWhat;
  EXPECT_NEAR(a.z, b.z, fTolerance) << pszWhat;
}

// Control points of an open curve solved directly in double precision:
// (P[j] + 4 P[j+1] + P[j+2]) / 6 = Q[j], P[0] = P[2], P[n+1] = P[n-1].
std::vector<double> SolveOpenReference(const std::vector<double>& q) {
  const int n = static_cast<int>(q.size());
  // Each row holds n coefficients and, in column n, the right side 6 Q[j]. Unknown j stands for
  // control point j + 1, as the two reflected end points are not solved for. The function needs at
  // least two points, because the end rows write to a neighbour.
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  for (int j = 0; j < n; ++j) {
    a[j][j] = 4.0;
    if (j > 0) a[j][j - 1] = 1.0;
    if (j < n - 1) a[j][j + 1] = 1.0;
    a[j][n] = 6.0 * q[j];
  }
  // Putting P[0] = P[2] into the first equation gives 4 P[1] + 2 P[2] = 6 Q[0], so the neighbour's
  // weight doubles. The last row does the same with P[n+1] = P[n-1].
  a[0][1] = 2.0;
  a[n - 1][n - 2] = 2.0;
  // Forward elimination without row swaps. The diagonal 4 outweighs the other coefficients of its
  // row, which add up to 2, so no pivot gets near zero.
  for (int c = 0; c < n; ++c) {
    for (int r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (int k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
    }
  }
  std::vector<double> p(n);
  // Back substitution from the last row, where one unknown is left, up to the first.
  for (int r = n - 1; r >= 0; --r) {
    double s = a[r][n];
    for (int k = r + 1; k < n; ++k) s -= a[r][k] * p[k];
    p[r] = s / a[r][r];
  }
  return p;
}

}  // namespace

TEST_F(SplineTest, FourPointOpenCurvePassesItsPoints) {
  const RwV3d aQ[4] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, -2}};
  RpSpline* pSpline = RpSplineCreate(4, rpSPLINEOPENCURVE, aQ);
  ASSERT_NE(pSpline, nullptr);
  // Four user points plus one reflected point at each end.
  EXPECT_EQ(pSpline->pointCount, 6);
  EXPECT_EQ(pSpline->type, rpSPLINEOPENCURVE);
  EXPECT_EQ(pSpline->object.type, rpSPLINEOBJECTTYPE);
  EXPECT_EQ(pSpline->attachment, nullptr);
  EXPECT_EQ(pSpline->name[0], '\0');
  EXPECT_EQ(RpSplineGetNumUserPoints(pSpline), 4);
  for (int i = 0; i < 4; ++i)
    ExpectNear(pSpline->userPoints[i], aQ[i], 0.0f, "user copy");
  const RwV3d* pP = RpSplineGetControlPoints(pSpline);
  ExpectNear(pP[0], pP[2], 0.0f, "first control point reflects the third");
  ExpectNear(pP[5], pP[3], 0.0f, "last control point reflects the last but two");

  // An open curve of n points has n - 1 stretches between them, so point i lies at i / (n - 1),
  // here in thirds.
  const RwReal afU[4] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
  for (int i = 0; i < 4; ++i)
    ExpectNear(At(pSpline, rpSPLINEPATHPLAIN, afU[i]), aQ[i], 2e-5f, "passes its point");
  EXPECT_TRUE(RpSplineDestroy(pSpline));
}

TEST_F(SplineTest, OpenCurvesUpToTenPointsAreExact) {
  for (int n = 4; n <= 10; ++n) {
    const std::vector<RwV3d> q = Wiggle(n);
    RpSpline* pSpline = RpSplineCreate(n, rpSPLINEOPENCURVE, q.data());
    ASSERT_NE(pSpline, nullptr) << n;
    std::vector<double> qx(n);
    for (int i = 0; i < n; ++i) qx[i] = q[i].x;
    const std::vector<double> px = SolveOpenReference(qx);
    const RwV3d* pP = RpSplineGetControlPoints(pSpline);
    for (int i = 0; i < n; ++i) {
      // The solver's entry i is control point i + 1, because control point 0 is the reflection.
      // Only x is compared with the solver; the next check covers all three axes through the curve
      // itself.
      EXPECT_NEAR(pP[i + 1].x, px[i], 1e-4) << "n=" << n << " control " << i + 1;
      ExpectNear(At(pSpline, rpSPLINEPATHPLAIN, static_cast<RwReal>(i) / (n - 1)), q[i], 1e-4f, "through point");
    }
    RpSplineDestroy(pSpline);
  }
}

TEST_F(SplineTest, LongOpenCurveTakesRowsFromTheTenPointTable) {
  // Beyond ten points each control point is weighted over its ten nearest points: the first
  // five from the table's first rows, the last five from its last rows, the rest its middle
  // row. Rebuild that from the exact ten-point solution of unit impulses.
  const int n = 12;
  const std::vector<RwV3d> q = Wiggle(n);
  RpSpline* pSpline = RpSplineCreate(n, rpSPLINEOPENCURVE, q.data());
  ASSERT_NE(pSpline, nullptr);
  // aT[j][k] is the weight of user point k in control point j + 1. Solving for a set of points
  // that is 1 at k and 0 elsewhere yields column k, because the system is linear.
  double aT[10][10];
  for (int k = 0; k < 10; ++k) {
    std::vector<double> e(10, 0.0);
    e[k] = 1.0;
    const std::vector<double> col = SolveOpenReference(e);
    for (int j = 0; j < 10; ++j) aT[j][k] = col[j];
  }
  const RwV3d* pP = RpSplineGetControlPoints(pSpline);
  for (int i = 0; i < n; ++i) {
    int iRow, iFirst;
    // With n = 12, i = 0 to 4 use rows 0 to 4 over points 0 to 9. Then i = 5 and 6 use row 5 over
    // windows starting at 0 and 1, and i = 7 to 11 use rows 5 to 9 over points 2 to 11. No window
    // reaches outside the points.
    if (i < 5) {
      iRow = i;
      iFirst = 0;
    } else if (i < n - 5) {
      iRow = 5;
      iFirst = i - 5;
    } else {
      iRow = 10 - n + i;
      iFirst = n - 10;
    }
    double fExpected = 0.0;
    for (int k = 0; k < 10; ++k) fExpected += aT[iRow][k] * q[iFirst + k].z;
    EXPECT_NEAR(pP[i + 1].z, fExpected, 1e-3) << "control " << i + 1;
  }
  // Still close to every point: the far weights are tiny.
  for (int i = 0; i < n; ++i)
    ExpectNear(At(pSpline, rpSPLINEPATHPLAIN, static_cast<RwReal>(i) / (n - 1)), q[i], 0.02f, "near point");
  RpSplineDestroy(pSpline);
}

TEST_F(SplineTest, ClosedLoopsPassTheirPointsAndWrap) {
  // Unlike open curves, loops are accepted from a single point upwards.
  for (int n = 1; n <= 14; ++n) {
    const std::vector<RwV3d> q = Wiggle(n);
    RpSpline* pSpline = RpSplineCreate(n, rpSPLINECLOSEDLOOP, q.data());
    ASSERT_NE(pSpline, nullptr) << n;
    // A loop of n points has n segments, each blending four consecutive control points, which
    // takes n + 3 of them. The extra segment back to the start is also why point i lies at i / n
    // and not at i / (n - 1).
    EXPECT_EQ(pSpline->pointCount, n + 3);
    EXPECT_EQ(RpSplineGetNumUserPoints(pSpline), n);
    // Exact up to ten points; beyond, the weights are cut to ten points of influence, which
    // shows where these points jump back from the far end (z from 34 to -4).
    const float fTolerance = n <= 10 ? 2e-4f : 0.2f;
    for (int i = 0; i < n; ++i)
      ExpectNear(At(pSpline, rpSPLINEPATHPLAIN, static_cast<RwReal>(i) / n), q[i], fTolerance, "through point");
    ExpectNear(At(pSpline, rpSPLINEPATHPLAIN, 1.0f), At(pSpline, rpSPLINEPATHPLAIN, 0.0f), 0.0f, "u=1 wraps");
    RpSplineDestroy(pSpline);
  }
}

TEST_F(SplineTest, ShortOrUnknownCurvesAreRefused) {
  const std::vector<RwV3d> q = Wiggle(4);
  // Too few points is reported under plugin id 0 with the same code as a null pointer, while an
  // unknown type, below, carries the spline plugin's own id and code.
  EXPECT_EQ(RpSplineCreate(3, rpSPLINEOPENCURVE, q.data()), nullptr);
  RwError sError = ClearError();
  EXPECT_EQ(sError.iPluginID, 0);
  EXPECT_EQ(sError.iErrorCode, E_RW_NULLP);

  EXPECT_EQ(RpSplineCreate(4, 3, q.data()), nullptr);
  sError = ClearError();
  EXPECT_EQ(sError.iPluginID, static_cast<RwInt32>(rwID_SPLINEPLUGIN));
  EXPECT_EQ(sError.iErrorCode, E_RP_SPLINE_BADTYPE);

  EXPECT_EQ(RpSplineCreate(4, rpSPLINEOPENCURVE, nullptr), nullptr);
  EXPECT_EQ(RpSplineCreate(0, rpSPLINECLOSEDLOOP, q.data()), nullptr);
  EXPECT_EQ(RpSplineCreate(-5, rpSPLINECLOSEDLOOP, q.data()), nullptr);
  // The array holds only four points, so the count must be refused before any point is read.
  EXPECT_EQ(RpSplineCreate(rpSPLINEMAXPOINTS + 1, rpSPLINEOPENCURVE, q.data()), nullptr);
}

TEST_F(SplineTest, PathTypesAndParameterFolding) {
  const std::vector<RwV3d> q = Wiggle(6);
  RpSpline* pSpline = RpSplineCreate(6, rpSPLINEOPENCURVE, q.data());
  ASSERT_NE(pSpline, nullptr);

  struct Case {
    RwInt32 iPath;
    RwReal fU;
    RwReal fPlainU;
  };
  // Easing follows 2u² in the first half and 1 - 2(1 - u)² in the second: 0.25 gives 0.125 and
  // 0.75 gives 0.875. Plain parameters outside 0 to 1 lose their sign and whole part, so -1.25
  // becomes 0.25 and 2.0 becomes 0. Exactly 1.0 is not folded and stays the end of an open curve.
  const Case aCases[] = {
      {rpSPLINEPATHEASED, 0.25f, 0.125f}, {rpSPLINEPATHEASED, 0.5f, 0.5f},  {rpSPLINEPATHEASED, 0.75f, 0.875f},
      {rpSPLINEPATHEASED, 1.0f, 1.0f},    {rpSPLINEPATHEASED, 0.0f, 0.0f},  {rpSPLINEPATHPLAIN, -0.3f, 0.3f},
      {rpSPLINEPATHPLAIN, 1.25f, 0.25f},  {rpSPLINEPATHPLAIN, -1.25f, 0.25f}, {rpSPLINEPATHPLAIN, 2.0f, 0.0f},
  };
  for (const Case& c : aCases)
    ExpectNear(At(pSpline, c.iPath, c.fU), At(pSpline, rpSPLINEPATHPLAIN, c.fPlainU), 1e-5f, "folded");

  RwV3d sPos;
  EXPECT_EQ(RpSplineFindPosition(pSpline, 12, 0.5f, &sPos, nullptr), nullptr);
  const RwError sError = ClearError();
  EXPECT_EQ(sError.iPluginID, static_cast<RwInt32>(rwID_SPLINEPLUGIN));
  EXPECT_EQ(sError.iErrorCode, E_RP_SPLINE_BADTYPE);
  EXPECT_EQ(RpSplineFindPosition(nullptr, rpSPLINEPATHPLAIN, 0.5f, &sPos, nullptr), nullptr);
  EXPECT_EQ(RpSplineFindPosition(pSpline, rpSPLINEPATHPLAIN, 0.5f, nullptr, nullptr), nullptr);

  // A parameter that is not a number walks to the start instead of indexing at random.
  ExpectNear(At(pSpline, rpSPLINEPATHPLAIN, NAN), q[0], 1e-5f, "NaN");
  ExpectNear(At(pSpline, rpSPLINEPATHPLAIN, INFINITY), q[0], 1e-5f, "infinity");
  RpSplineDestroy(pSpline);
}

TEST_F(SplineTest, ParametersJustBelowOneStayOnTheLastSegment) {
  // The control points end the allocation, so a read past the last one shows under the
  // address sanitizer; the position must also be the end of the curve.
  const RwReal fJustBelow = std::nextafter(1.0f, 0.0f);
  for (int n = 4; n <= 40; ++n) {
    const std::vector<RwV3d> q = Wiggle(n);
    for (RwInt32 iType : {rpSPLINEOPENCURVE, rpSPLINECLOSEDLOOP}) {
      RpSpline* pSpline = RpSplineCreate(n, iType, q.data());
      ASSERT_NE(pSpline, nullptr);
      RwV3d sTangent;
      const RwV3d sEnd = At(pSpline, rpSPLINEPATHPLAIN, fJustBelow, &sTangent);
      // A loop ends where it began, so its reference is the start; an open curve's is its last
      // point.
      const RwV3d sRef = iType == rpSPLINEOPENCURVE ? At(pSpline, rpSPLINEPATHPLAIN, 1.0f)
                                                    : At(pSpline, rpSPLINEPATHPLAIN, 0.0f);
      ExpectNear(sEnd, sRef, 0.01f, "end of the curve");
      // Only the success of the lookup and its memory reads matter here; the position is not
      // compared.
      At(pSpline, rpSPLINEPATHEASED, fJustBelow);
      RpSplineDestroy(pSpline);
    }
  }
}

TEST_F(SplineTest, TangentsAreUnitAndCoincidingPointsPointUp) {
  const RwV3d aLine[5] = {{0, 1, 0}, {2, 1, 0}, {4, 1, 0}, {6, 1, 0}, {8, 1, 0}};
  RpSpline* pSpline = RpSplineCreate(5, rpSPLINEOPENCURVE, aLine);
  ASSERT_NE(pSpline, nullptr);
  for (RwReal u : {0.05f, 0.1f, 0.5f, 0.9f, 0.95f}) {
    RwV3d sTangent;
    At(pSpline, rpSPLINEPATHPLAIN, u, &sTangent);
    ExpectNear(sTangent, RwV3d{1.0f, 0.0f, 0.0f}, 2e-3f, "along the line");
  }
  // The reflected ends make an open curve stand still at its first and last point.
  for (RwReal u : {0.0f, 1.0f}) {
    RwV3d sTangent;
    At(pSpline, rpSPLINEPATHPLAIN, u, &sTangent);
    // At the start the curve's direction is proportional to P[2] - P[0], which is zero because the
    // two are equal. With no direction to scale to unit length, the lookup returns (0, 1, 0)
    // exactly.
    ExpectNear(sTangent, RwV3d{0.0f, 1.0f, 0.0f}, 0.0f, "still at the end");
  }
  RpSplineDestroy(pSpline);

  // Four control points around the parameter coinciding: the curve stands still there.
  const std::vector<RwV3d> q = Wiggle(6);
  pSpline = RpSplineCreate(6, rpSPLINEOPENCURVE, q.data());
  ASSERT_NE(pSpline, nullptr);
  // This points at the spline's own control points, so writing through it changes the curve
  // without solving again.
  RwV3d* pP = RpSplineGetControlPoints(pSpline);
  for (int k = 1; k <= 4; ++k)
    pP[k] = RwV3d{3.0f, -2.0f, 7.0f};
  // Six points make five segments of 0.2 each, so these parameters lie in segment 1, up to just
  // below 0.4. The four weights add up to one, so equal control points give back that very point.
  for (RwReal u : {0.2f, 0.21f, 0.3999f}) {  // segment 1: control points 1 to 4
    RwV3d sTangent;
    ExpectNear(At(pSpline, rpSPLINEPATHPLAIN, u, &sTangent), pP[1], 1e-5f, "still");
    ExpectNear(sTangent, RwV3d{0.0f, 1.0f, 0.0f}, 0.0f, "default tangent");
  }
  RpSplineDestroy(pSpline);
}

TEST_F(SplineTest, DestroyFreesTheAttachment) {
  const std::vector<RwV3d> q = Wiggle(5);
  RpSpline* pSpline = RpSplineCreate(5, rpSPLINECLOSEDLOOP, q.data());
  ASSERT_NE(pSpline, nullptr);
  // The spline takes over this block, so it must come from the engine's allocator and must not be
  // freed here as well.
  pSpline->attachment = RwMalloc(64);  // the leak checker catches it if the destroy does not
  EXPECT_TRUE(RpSplineDestroy(pSpline));
  EXPECT_TRUE(RpSplineDestroy(nullptr));
}

// Does not use the fixture, because it has to stop between the engine's stages. Creation is
// refused while the engine is open but not started, and lookups are refused after a stop, even on
// a spline that still exists.
TEST(SplineLifecycle, TablesLiveFromStartToStop) {
  const std::vector<RwV3d> q = Wiggle(5);
  RwV3d sPos;
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0x180000));
  ASSERT_TRUE(RpSplinePluginAttach());
  ASSERT_TRUE(RwEngineOpen(&s_sParams));
  EXPECT_EQ(RpSplineCreate(5, rpSPLINEOPENCURVE, q.data()), nullptr);  // no tables yet
  ASSERT_TRUE(RwEngineStart());
  RpSpline* pSpline = RpSplineCreate(5, rpSPLINEOPENCURVE, q.data());
  ASSERT_NE(pSpline, nullptr);
  ASSERT_TRUE(RwEngineStop());
  EXPECT_EQ(RpSplineFindPosition(pSpline, rpSPLINEPATHPLAIN, 0.5f, &sPos, nullptr), nullptr);
  // A second start builds the tables again and the spline walks as before.
  ASSERT_TRUE(RwEngineStart());
  EXPECT_EQ(RpSplineFindPosition(pSpline, rpSPLINEPATHPLAIN, 0.0f, &sPos, nullptr), &sPos);
  ExpectNear(sPos, q[0], 1e-5f, "after restart");
  RpSplineDestroy(pSpline);
  RwEngineStop();
  RwEngineClose();
  RwEngineTerm();
}
