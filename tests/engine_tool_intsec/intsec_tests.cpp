/*
 * Drives the sphere-triangle and box-triangle intersection routines with tables of hand-placed
 * shapes, then sweeps a plane through a box. The tilted sphere cases step from a known point along
 * the unit normal or along an in-plane direction, so the expected distance can be read off the
 * step. The sphere table also fixes which outputs are written on each kind of miss, which callers
 * could come to depend on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tool/intsec/intsec.h"
#include "tests/engine_plcore/engine_fixture.h"

namespace {

using IntsecTest = StartedEngine;

// The vertex order carries the winding: the expected normal points along (v1 - v0) x (v2 - v0), so
// swapping two vertices would flip it and the sign of the distance.
struct IntsecTriangle {
  RwV3d v0, v1, v2;
};

// Returns a + b * s, which is a step of s units from a when b has unit length.
RwV3d IntsecAdd(const RwV3d& a, const RwV3d& b, float s) { return RwV3d{a.x + b.x * s, a.y + b.y * s, a.z + b.z * s}; }

// A large triangle (vertices 20 from its centre) in the plane through sCentre with the unit
// normal (0, 0.6, 0.8), wound so that its normal is that one. Tilted, so that no axis holds
// all three vertices on one side of a sphere near the centre.
constexpr RwV3d kTiltNormal = {0.0f, 0.6f, 0.8f};
// The corners are (-17.3, -10), (17.3, -10) and (0, 20) in sU, sW coordinates, nearly equilateral.
// The edge v0-v1 therefore runs 10 from the centre on the side away from v2, which the edge cases
// below rely on.
IntsecTriangle IntsecTilted(const RwV3d& sCentre) {
  const RwV3d sU = {1, 0, 0};
  const RwV3d sW = {0, 0.8f, -0.6f};  // in the plane, sU x sW = normal
  return IntsecTriangle{IntsecAdd(IntsecAdd(sCentre, sU, -17.3f), sW, -10.0f),
                        IntsecAdd(IntsecAdd(sCentre, sU, 17.3f), sW, -10.0f), IntsecAdd(sCentre, sW, 20.0f)};
}

TEST_F(IntsecTest, SphereAgainstTriangle) {
  const RwV3d kOrigin = {0, 0, 0};
  const IntsecTriangle sBig = IntsecTilted(kOrigin);
  // In-plane directions: towards vertex 2, and away from it (through the edge v0-v1).
  const RwV3d sToV2 = {0, 0.8f, -0.6f};
  const IntsecTriangle sFlat = {{-10, 0, -10}, {0, 0, 10}, {10, 0, -10}};
  // The three points lie on one line, so the cross product of the edges is zero and there is no
  // normal to report.
  const IntsecTriangle sSliver = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
  const IntsecTriangle sBeyondX = {{1, -5, -5}, {1, 5, -5}, {1, 0, 5}};
  struct Case {
    const char* pszWhat;
    IntsecTriangle sTri;
    RwV3d sCentre;
    float fRadius;
    bool bTouches;
    bool bNormalWritten;
    bool bDistanceWritten;
    float fDistance;
  };
  // The flags show how far a case gets. Rejection on an axis, or a triangle without area, writes
  // neither output; a plane out of reach writes the normal alone; once the plane is in reach both
  // are written, even if the sphere then misses the triangle. For the edge cases, 10 + 0.8 from
  // the centre is 0.8 past the edge and touches with radius 1, while 10 + 1.2 is clear.
  const Case aCases[] = {
      {"0.5 above the middle", sBig, IntsecAdd(kOrigin, kTiltNormal, 0.5f), 1, true, true, true, 0.5f},
      {"0.5 below the middle", sBig, IntsecAdd(kOrigin, kTiltNormal, -0.5f), 1, true, true, true, -0.5f},
      {"1.5 above the middle: the plane is out of reach", sBig, IntsecAdd(kOrigin, kTiltNormal, 1.5f), 1, false, true,
       false, 0},
      {"1.5 above a flat triangle: all below on y", sFlat, RwV3d{0, 1.5f, -3}, 1, false, false, false, 0},
      {"a vertex exactly one radius beyond on x", sBeyondX, RwV3d{0, 0, 0}, 1, false, false, false, 0},
      {"degenerate triangle", sSliver, RwV3d{1, 1, 1}, 1, false, false, false, 0},
      {"vertex inside", sBig, IntsecAdd(sBig.v2, kTiltNormal, 0.3f), 1, true, true, true, 0.3f},
      {"beyond a vertex", sBig, IntsecAdd(sBig.v2, sToV2, 1.2f), 1, false, true, true, 0},
      {"touching an edge", sBig, IntsecAdd(IntsecAdd(kOrigin, sToV2, -10.0f), sToV2, -0.8f), 1, true, true, true, 0},
      {"just clear of an edge", sBig, IntsecAdd(IntsecAdd(kOrigin, sToV2, -10.0f), sToV2, -1.2f), 1, false, true, true,
       0},
  };
  for (const Case& sCase : aCases) {
    SCOPED_TRACE(sCase.pszWhat);
    const RwSphere sSphere = {sCase.sCentre, sCase.fRadius};
    // Preset to values that no case expects, so that an output left alone can be told from one
    // that was computed.
    RwV3d sNormal = {9, 9, 9};
    RwReal fDistance = 99.0f;
    EXPECT_EQ(RtIntersectionSphereTriangle(&sSphere, &sCase.sTri.v0, &sCase.sTri.v1, &sCase.sTri.v2, &sNormal,
                                           &fDistance),
              sCase.bTouches ? TRUE : FALSE);
    if (sCase.bNormalWritten) {
      EXPECT_NEAR(sNormal.x, kTiltNormal.x, 2e-3f);
      EXPECT_NEAR(sNormal.y, kTiltNormal.y, 2e-3f);
      EXPECT_NEAR(sNormal.z, kTiltNormal.z, 2e-3f);
    } else {
      EXPECT_EQ(sNormal.x, 9.0f);
    }
    if (sCase.bDistanceWritten) {
      EXPECT_NEAR(fDistance, sCase.fDistance, 2e-3f);
    } else {
      EXPECT_EQ(fDistance, 99.0f);
    }
  }
}

TEST_F(IntsecTest, BoxAgainstTriangle) {
  // The maximum corner comes first in RwBBox, then the minimum.
  const RwBBox sBox = {{1, 1, 1}, {-1, -1, -1}};
  struct Case {
    const char* pszWhat;
    IntsecTriangle sTri;
    bool bOverlaps;
  };
  // The large tilted triangles lie in planes x + y + z = constant. 100 - 50 - 47.5 = 2.5 is below
  // the 3 reached by the corner (1, 1, 1), so it cuts; 100 - 50 - 46.5 = 3.5 is clear. Both
  // windings are tried because the answer must not depend on which way the normal points.
  const Case aCases[] = {
      {"a vertex inside", {{0.5f, 0.5f, 0.5f}, {10, 0, 0}, {10, 10, 0}}, true},
      {"a vertex on the boundary", {{1, 1, 1}, {10, 0, 0}, {10, 10, 0}}, true},
      {"wholly beyond the box's maximum x", {{1.01f, -5, -5}, {8, 5, -5}, {3, 0, 5}}, false},
      {"wholly below the box's minimum z", {{-5, -5, -3}, {5, -5, -2}, {0, 5, -1.5f}}, false},
      {"an edge through a face", {{-5, 0, 0}, {5, 0, 0}, {0, 5, 5}}, true},
      {"edges crossing face planes outside the faces", {{-5, 3, 0}, {5, 3, 0}, {0, 8, 5}}, false},
      {"a large triangle through the box, no vertex or edge inside", {{-100, -100, 0}, {100, -100, 0}, {0, 100, 0}},
       true},
      {"a large tilted triangle cutting a corner", {{100, -50, -47.5f}, {-50, 100, -47.5f}, {-50, -50, 102.5f}}, true},
      {"a large tilted triangle clear of the corner", {{100, -50, -46.5f}, {-50, 100, -46.5f}, {-50, -50, 103.5f}},
       false},
      {"the same, wound the other way", {{-50, 100, -46.5f}, {100, -50, -46.5f}, {-50, -50, 103.5f}}, false},
      {"cutting the corner, wound the other way", {{-50, 100, -47.5f}, {100, -50, -47.5f}, {-50, -50, 102.5f}}, true},
  };
  for (const Case& sCase : aCases) {
    EXPECT_EQ(RtIntersectionBBoxTriangle(&sBox, &sCase.sTri.v0, &sCase.sTri.v1, &sCase.sTri.v2),
              sCase.bOverlaps ? TRUE : FALSE)
        << sCase.pszWhat;
  }
}

// A triangle sweeping through the box at many offsets agrees with where its plane is.
TEST_F(IntsecTest, BoxDiagonalTestFollowsThePlane) {
  const RwBBox sBox = {{1, 2, 3}, {-1, -2, -3}};
  // The offsets run from -9.875 to 10.125 in steps of 0.25, passing both limits: 5.875 still
  // crosses the box and 6.125 does not.
  for (int i = -40; i <= 40; ++i) {
    const float fOffset = 0.25f * static_cast<float>(i) + 0.125f;  // never exactly on a corner
    // Plane x + y + z = fOffset, far larger than the box.
    const RwV3d sV0 = {200, -100, fOffset - 100};
    const RwV3d sV1 = {-100, 200, fOffset - 100};
    const RwV3d sV2 = {-100, -100, fOffset + 200};
    const bool bCrosses = std::fabs(fOffset) < 6.0f;  // the corners reach +-6
    EXPECT_EQ(RtIntersectionBBoxTriangle(&sBox, &sV0, &sV1, &sV2), bCrosses ? TRUE : FALSE) << fOffset;
  }
}

}  // namespace
