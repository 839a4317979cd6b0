// The tree walks and the collision queries. Walk state lives on the stack; a tree that
// would need more remembered nodes than the stack holds ends the walk with a log line.

#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/os/os.h"
#include "engine/plugin/collis/collis.h"
#include "engine/tool/intsec/intsec.h"

namespace {

RwReal Axis(const RwV3d& v, RwInt32 iAxis) { return iAxis == 0 ? v.x : iAxis == 4 ? v.y : v.z; }

// The point where the segment's line meets coordinate c on the axis.
RwV3d Crossing(const RwV3d& s, RwInt32 iAxis, RwReal c, const RpCollisionLineRatios& r) {
  // The coordinate on the axis is set to c itself, so a clipped end lies exactly on the plane.
  // From (1, 2, 3) to x = 5 with dydx 0.5, y becomes 2 + 4 * 0.5 = 4.
  if (iAxis == 0) return {c, s.y + (c - s.x) * r.dydx, s.z + (c - s.x) * r.dzdx};
  if (iAxis == 4) return {s.x + (c - s.y) * r.dxdy, c, s.z + (c - s.y) * r.dzdy};
  return {s.x + (c - s.z) * r.dxdz, s.y + (c - s.z) * r.dydz, c};
}

// A node of either tree as the walks see it.
struct SplitView {
  RwInt32 iAxis;
  // The left subtree holds what lies below fLeft and the right what lies from fRight up. The two
  // ranges may overlap (fRight below fLeft) or leave a gap (fRight above fLeft), and the walks
  // deal with both.
  RwReal fLeft;
  RwReal fRight;
};

// Adapter over a collision tree: a node is (type << 16 | index).
struct TreeNodes {
  const RpCollisionTree* pTree;
  using Node = RwUInt32;
  static constexpr int kStack = rpCOLLISIONTREESTACKSIZE;
  static constexpr const char* kName = "collision tree walk";
  Node Root() const {
    // A tree of one leaf has no splits to start from, so its root is leaf 0, packed as 0x10000;
    // otherwise it is split 0, packed as 0x20000.
    return pTree->uNumLeaves > 1 ? (RwUInt32{rpCOLLISIONSPLIT} << 16) : (RwUInt32{rpCOLLISIONLEAF} << 16);
  }
  bool IsLeaf(Node n) const { return (n >> 16) == rpCOLLISIONLEAF; }
  SplitView Split(Node n, Node* pLeft, Node* pRight) const {
    const RpCollisionSplit& s = pTree->pSplits[n & 0xFFFF];
    *pLeft = static_cast<RwUInt32>(s.uLeftType) << 16 | s.uLeftIndex;
    *pRight = static_cast<RwUInt32>(s.uRightType) << 16 | s.uRightIndex;
    return {s.uAxis, s.fLeftValue, s.fRightValue};
  }
};

struct WorldNodes {
  const RpWorld* pWorld;
  using Node = RpSector*;
  static constexpr int kStack = rpCOLLISIONWORLDSTACKSIZE;
  static constexpr const char* kName = "collision world walk";
  Node Root() const { return pWorld->pRootSector; }
  // A negative iType marks an atomic sector; otherwise it is the axis offset of a plane sector,
  // which is why Split may cast the node and hand iType on as the axis.
  bool IsLeaf(Node n) const { return n->iType < 0; }
  SplitView Split(Node n, Node* pLeft, Node* pRight) const {
    const auto* p = reinterpret_cast<const RpPlaneSector*>(n);
    *pLeft = p->apChildren[0];
    *pRight = p->apChildren[1];
    return {p->iType, p->fLeftValue, p->fRightValue};
  }
};

// Calls fnLeaf(node) for every leaf the box may reach; false when the callback or the
// stack stopped the walk.
template <typename Nodes, typename Fn>
bool WalkBox(const Nodes& nodes, const RwBBox& sBox, Fn fnLeaf) {
  typename Nodes::Node aStack[Nodes::kStack];
  int iDepth = 0;
  typename Nodes::Node n = nodes.Root();
  for (;;) {
    while (!nodes.IsLeaf(n)) {
      typename Nodes::Node left, right;
      const SplitView s = nodes.Split(n, &left, &right);
      // The box lies wholly at or above the left side's bound, so only the right is walked. With
      // fLeft 10 and fRight 8, a box from 10 to 12 goes right alone, while one from 9 to 12 takes
      // left and remembers right.
      if (Axis(sBox.inf, s.iAxis) >= s.fLeft) {
        n = right;
        continue;
      }
      if (Axis(sBox.sup, s.iAxis) >= s.fRight) {
        // Checked before the store, as the array has no slot beyond kStack. Giving up returns
        // false, which the callers cannot tell from a stop by the callback.
        if (iDepth == Nodes::kStack) {
          RwOsLogError("%s: more than %d nodes to remember; the query stops", Nodes::kName, Nodes::kStack);
          return false;
        }
        aStack[iDepth++] = right;
      }
      n = left;
    }
    if (!fnLeaf(n)) return false;
    if (iDepth == 0) return true;
    n = aStack[--iDepth];
  }
}

// The line walk: fnLeaf(node, clipped segment) for every leaf the segment may cross, nearest
// the start first.
template <typename Nodes, typename Fn>
bool WalkLine(const Nodes& nodes, const RwLine& sLine, const RpCollisionLineRatios& r, Fn fnLeaf) {
  struct Entry {
    typename Nodes::Node n;
    RwLine seg;
  };
  Entry aStack[Nodes::kStack];
  int iDepth = 0;
  typename Nodes::Node n = nodes.Root();
  RwLine seg = sLine;
  auto fnRemember = [&](typename Nodes::Node node, const RwV3d& a, const RwV3d& b) {
    if (iDepth == Nodes::kStack) {
      RwOsLogError("%s: more than %d nodes to remember; the query stops", Nodes::kName, Nodes::kStack);
      return false;
    }
    aStack[iDepth++] = {node, {a, b}};
    return true;
  };
  for (;;) {
    while (!nodes.IsLeaf(n)) {
      typename Nodes::Node left, right;
      const SplitView v = nodes.Split(n, &left, &right);
      const RwReal s = Axis(seg.start, v.iAxis);
      const RwReal e = Axis(seg.end, v.iAxis);
      // The signs tell which ends lie strictly below each plane; an end exactly on a plane counts
      // as above it, in line with the >= tests of WalkBox.
      const bool bSL = std::signbit(s - v.fLeft), bEL = std::signbit(e - v.fLeft);
      const bool bSR = std::signbit(s - v.fRight), bER = std::signbit(e - v.fRight);
      // Both ends are short of the right side's bound. This test comes before the next, so a
      // segment lying in a gap between the sides goes left.
      if (bSR && bER) {
        n = left;
      } else if (!bSL && !bEL) {
        n = right;
      } else if (bSL != bEL && !bSR && !bER) {
        // The sides overlap here and the segment crosses only fLeft, so all of it lies in the
        // right side and part of it in the left. With fLeft 10, fRight 4 and a segment from 6 to
        // 14, left is walked first with 6 to 10, and right is remembered with 6 to 14.
        const RwV3d x = Crossing(seg.start, v.iAxis, v.fLeft, r);
        if (bSL) {
          if (!fnRemember(right, seg.start, seg.end)) return false;
          seg.end = x;
          n = left;
        } else {
          if (!fnRemember(left, x, seg.end)) return false;
          n = right;
        }
      } else if (bSR != bER && bSL && bEL) {
        // The mirror case: only fRight is crossed, so the left side holds the whole segment. With
        // the same planes, a segment from 2 to 8 walks left with 2 to 8 and remembers right with 4
        // to 8.
        const RwV3d x = Crossing(seg.start, v.iAxis, v.fRight, r);
        if (bSR) {
          if (!fnRemember(right, x, seg.end)) return false;
          n = left;
        } else {
          if (!fnRemember(left, seg.start, seg.end)) return false;
          seg.end = x;
          n = right;
        }
      } else if (bSL != bEL || bSR != bER) {
        // Both planes are crossed. For 0 to 20 with fLeft 10 and fRight 4, left gets 0 to 10 and
        // right 4 to 20; with a gap, fLeft 4 and fRight 10, the stretch between them is dropped.
        const RwV3d xl = Crossing(seg.start, v.iAxis, v.fLeft, r);
        const RwV3d xr = Crossing(seg.start, v.iAxis, v.fRight, r);
        if (bSL) {
          if (!fnRemember(right, xr, seg.end)) return false;
          seg.end = xl;
          n = left;
        } else {
          if (!fnRemember(left, xl, seg.end)) return false;
          seg.end = xr;
          n = right;
        }
      } else if (s < e) {
        // Both ends lie in the overlap, so each side gets the whole segment and the direction
        // along the axis alone decides which is nearer. A segment with no extent on the axis takes
        // the right side first.
        if (!fnRemember(right, seg.start, seg.end)) return false;
        n = left;
      } else {
        if (!fnRemember(left, seg.start, seg.end)) return false;
        n = right;
      }
    }
    if (!fnLeaf(n, seg)) return false;
    if (iDepth == 0) return true;
    --iDepth;
    // Node and segment are restored together: seg was shortened for the near side and may no
    // longer cover the far one.
    n = aStack[iDepth].n;
    seg = aStack[iDepth].seg;
  }
}

RwV3d Sub(const RwV3d& a, const RwV3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
RwV3d Cross(const RwV3d& a, const RwV3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
RwReal Dot(const RwV3d& a, const RwV3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

RwV3d Normalised(const RwV3d& v) {
  RwV3d n = v;
  const RwReal fLength = std::sqrt(Dot(v, v));
  if (fLength > 0.0f) n = {v.x / fLength, v.y / fLength, v.z / fLength};
  return n;
}

// One query's shape as the triangle tests need it.
struct Shape {
  // Tells which members are valid: a line fills sLine alone, a sphere fills sSphere and sBox, a
  // box fills sBox. WalkBox needs sBox, so line queries must go through WalkLine.
  RwUInt32 uType;   // line, sphere or box
  RwLine sLine;
  RwSphere sSphere;
  RwBBox sBox;      // the sphere's box for spheres
};

// Tests one triangle; true with the normal and distance on a hit.
bool TestTriangle(const Shape& sShape, const RwV3d& p0, const RwV3d& p1, const RwV3d& p2, RwV3d* pNormal,
                  RwReal* pfDistance) {
  const RwV3d e1 = Sub(p1, p0), e2 = Sub(p2, p0);
  if (sShape.uType == rpINTERSECTLINE) {
    const RwV3d d = Sub(sShape.sLine.end, sShape.sLine.start);
    const RwV3d p = Cross(d, e2);
    // det is positive when the line runs against the normal e1 x e2, so a triangle is hit from its
    // front only. The negated comparison also turns away NaN, and the threshold drops triangles
    // met edge-on or without area.
    const RwReal det = Dot(e1, p);
    if (!(det > 1e-8f)) return false;
    // u, v and w stay multiplied by det and are compared with scaled limits, which puts the
    // division off until a hit is certain. For det 2 the limits are -0.00002 and 2.00002, a slack
    // that helps keep a line from slipping through the seam between two triangles.
    const RwReal lo = -1e-5f * det, hi = det - lo;
    const RwV3d q = Sub(sShape.sLine.start, p0);
    const RwReal u = Dot(q, p);
    if (u < lo || u > hi) return false;
    const RwV3d rr = Cross(q, e1);
    const RwReal v = Dot(d, rr);
    if (v < lo || u + v > hi) return false;
    // w / det is the fraction along the segment; with the slack it can come out a little below 0
    // or above 1, which callbacks must accept.
    const RwReal w = Dot(e2, rr);
    if (w < lo || w > hi) return false;
    *pfDistance = w / det;
    *pNormal = Normalised(Cross(e1, e2));
    return true;
  }
  if (sShape.uType == rpINTERSECTSPHERE) {
    // The routine supplies the normal and the distance from the plane, which is then given in
    // radii: 1.5 from the plane with radius 2 is reported as 0.75. Radius 0 reports 0 rather than
    // dividing by it.
    RwReal fDistance = 0.0f;
    if (!RtIntersectionSphereTriangle(&sShape.sSphere, &p0, &p1, &p2, pNormal, &fDistance)) return false;
    *pfDistance = sShape.sSphere.radius > 0.0f ? fDistance / sShape.sSphere.radius : 0.0f;
    return true;
  }
  if (!RtIntersectionBBoxTriangle(&sShape.sBox, &p0, &p1, &p2)) return false;
  *pNormal = Normalised(Cross(e1, e2));
  *pfDistance = 0.0f;
  return true;
}

// Sets up the shape of a line, sphere or box query; false for other types.
bool ShapeOf(const RpIntersection& sQuery, Shape* pShape) {
  pShape->uType = sQuery.type;
  switch (sQuery.type) {
    case rpINTERSECTLINE:
      pShape->sLine = sQuery.t.line;
      return true;
    case rpINTERSECTSPHERE: {
      pShape->sSphere = sQuery.t.sphere;
      const RwV3d& c = pShape->sSphere.center;
      const RwReal f = pShape->sSphere.radius;
      // The upper corner comes first, as in RwBBox: centre x 5 and radius 2 give sup 7 and inf 3.
      // With the corners swapped, the walk would pass over sides the sphere reaches.
      pShape->sBox = {{c.x + f, c.y + f, c.z + f}, {c.x - f, c.y - f, c.z - f}};
      return true;
    }
    case rpINTERSECTBOX:
      pShape->sBox = sQuery.t.box;
      return true;
    default:
      return false;
  }
}

void SphereShape(const RwSphere& sSphere, Shape* pShape) {
  RpIntersection sQuery = {};
  sQuery.type = rpINTERSECTSPHERE;
  sQuery.t.sphere = sSphere;
  ShapeOf(sQuery, pShape);
}

// ---- world queries ------------------------------------------------------------------------

struct WorldQuery {
  RpIntersection* pIntersection;
  RpIntersectionCallBackWorldTriangle pfnCallBack;
  void* pData;
  Shape sShape;
  RpCollisionLineRatios sRatios;
  bool bStopped;
};

// Tests the sector's polygons named by the map entries; false when the callback stopped.
bool WorldLeaf(WorldQuery& q, RpWorldSector* pSector, const RpCollisionData& sData, RwInt32 iCount,
               RwInt32 iFirst) {
  for (RwInt32 i = iFirst; i < iFirst + iCount; ++i) {
    const RwUInt16 uPolygon = sData.puTriangleMap[i];
    if (uPolygon >= pSector->uNumPolygons) continue;
    const RpPolygon& sPolygon = pSector->pPolygons[uPolygon];
    // TreeIsSound checks the map entries but does not look at vertex indices, so those are tested
    // here before pVertices is indexed. A bad polygon is passed over and the query goes on.
    if (sPolygon.auVertIndex[0] >= pSector->uNumVertices || sPolygon.auVertIndex[1] >= pSector->uNumVertices ||
        sPolygon.auVertIndex[2] >= pSector->uNumVertices) {
      continue;
    }
    RpCollisionTriangle sTriangle;
    for (int k = 0; k < 3; ++k) sTriangle.vertices[k] = &pSector->pVertices[sPolygon.auVertIndex[k]];
    RwReal fDistance = 0.0f;
    if (!TestTriangle(q.sShape, *sTriangle.vertices[0], *sTriangle.vertices[1], *sTriangle.vertices[2],
                      &sTriangle.normal, &fDistance)) {
      continue;
    }
    sTriangle.point = *sTriangle.vertices[0];
    sTriangle.index = uPolygon;
    if (q.pfnCallBack(q.pIntersection, pSector, &sTriangle, fDistance, q.pData) == nullptr) {
      q.bStopped = true;
      return false;
    }
  }
  return true;
}

// The sector's tree walked by the query's box.
bool WorldSectorByBox(WorldQuery& q, RpWorldSector* pSector) {
  const RpCollisionData* pData = RpCollisionWorldSectorGetData(pSector);
  // True, not false: a sector without a tree is passed over while the remaining sectors are still
  // visited.
  if (pData == nullptr) return true;
  const RpCollisionData& sData = *pData;
  return WalkBox(TreeNodes{&sData.sTree}, q.sShape.sBox, [&](RwUInt32 n) {
    const RpCollisionLeaf& sLeaf = sData.sTree.pLeaves[n & 0xFFFF];
    return WorldLeaf(q, pSector, sData, sLeaf.uNumTriangles, sLeaf.uFirstEntry);
  });
}

// ---- geometry queries ---------------------------------------------------------------------

struct GeometryQuery {
  RpIntersection* pIntersection;
  RpIntersectionCallBackGeometryTriangle pfnCallBack;
  void* pData;
  Shape sShape;
  const RpGeometry* pGeometry;
  const RwV3d* pStart;   // the vertices tested, or the start target's when interpolating
  const RwV3d* pEnd;     // NULL unless interpolating
  RwReal fBlend;
  bool bLineReach;       // a line query of one target whose reach below bounds what it can meet
  RwReal afReachLow[4];  // x, y, z and a 0
  RwReal afReachHigh[4];
};

// The line test widens each triangle and the segment by a hundred-thousandth of their own
// sizes (along an axis, a triangle by at most a few of them of its extent along that axis).
// A triangle whose box, widened by a thousandth of its extent on each axis, stays clear of
// the segment's box widened by a thousandth of its length and of its distance from the
// origin, is beyond what the test can meet (its rounding is far smaller than those
// widenings) and is passed over without it: a geometry spread over a stadium meets a short
// segment in a few triangles at most.
constexpr RwReal kReachShare = 1e-3f;

RwReal Lower(RwReal a, RwReal b) { return a < b ? a : b; }
RwReal Higher(RwReal a, RwReal b) { return a < b ? b : a; }

void SetLineReach(GeometryQuery& q) {
  // The reach test looks at pStart alone, which does not hold the blended positions, so
  // interpolated queries leave bLineReach false and put each triangle through the full test.
  if (q.pEnd != nullptr) return;
  const RwV3d& a = q.sShape.sLine.start;
  const RwV3d& b = q.sShape.sLine.end;
  const RwReal af[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
  RwReal fLargest = 0.0f;
  for (const RwReal f : af) {
    if (!std::isfinite(f)) return;
    fLargest = Higher(fLargest, std::fabs(f));
  }
  const RwV3d vLow = {Lower(a.x, b.x), Lower(a.y, b.y), Lower(a.z, b.z)};
  const RwV3d vHigh = {Higher(a.x, b.x), Higher(a.y, b.y), Higher(a.z, b.z)};
  const RwReal fLength = Higher(vHigh.x - vLow.x, Higher(vHigh.y - vLow.y, vHigh.z - vLow.z));
  // For a segment from the origin to (10, 0, 0) this is 0.001 * (1 + 10 + 10) = 0.021, so the
  // reach runs from -0.021 to 10.021 on x and 0.021 either side of 0 on y and z. The 1 keeps some
  // width even for a tiny segment at the origin.
  const RwReal fWiden = kReachShare * (1.0f + fLargest + fLength);
  const RwReal afLow[4] = {vLow.x - fWiden, vLow.y - fWiden, vLow.z - fWiden, 0.0f};
  const RwReal afHigh[4] = {vHigh.x + fWiden, vHigh.y + fWiden, vHigh.z + fWiden, 0.0f};
  for (int k = 0; k < 4; ++k) {
    q.afReachLow[k] = afLow[k];
    q.afReachHigh[k] = afHigh[k];
  }
  q.bLineReach = true;
}

// True when triangle i of the geometry (not interpolated) lies beyond the query's line reach,
// or names a vertex the geometry does not have (the test passes over those too); never for
// a triangle with an extent that is not finite: the test itself answers for those.
bool BeyondLineReach(const GeometryQuery& q, RwInt32 iTriangle) {
  const RpTriangle& sTri = q.pGeometry->pTriangles[iTriangle];
  const RwInt32 iVerts = q.pGeometry->iNumVertices;
  if (sTri.auVertIndex[0] >= iVerts || sTri.auVertIndex[1] >= iVerts || sTri.auVertIndex[2] >= iVerts) return true;
  const RwV3d& a = q.pStart[sTri.auVertIndex[0]];
  const RwV3d& b = q.pStart[sTri.auVertIndex[1]];
  const RwV3d& c = q.pStart[sTri.auVertIndex[2]];
#if defined(__SSE2__)
  const __m128 vA = _mm_setr_ps(a.x, a.y, a.z, 0.0f);
  const __m128 vB = _mm_setr_ps(b.x, b.y, b.z, 0.0f);
  const __m128 vC = _mm_setr_ps(c.x, c.y, c.z, 0.0f);
  // A NaN the minimum or maximum lets through leaves a triangle the test never meets.
  const __m128 vLow = _mm_min_ps(vA, _mm_min_ps(vB, vC));
  const __m128 vHigh = _mm_max_ps(vA, _mm_max_ps(vB, vC));
  const __m128 vExtent = _mm_sub_ps(vHigh, vLow);
  // The comparison is false for NaN and infinity, so such an extent on x, y or z hands the
  // triangle to the full test. The mask 7 leaves out the padding lane.
  if ((_mm_movemask_ps(_mm_cmple_ps(vExtent, _mm_set1_ps(3.4e38f))) & 7) != 7) return false;
  const __m128 vWiden = _mm_mul_ps(vExtent, _mm_set1_ps(kReachShare));
  // Being clear on a single axis is enough. Against a reach that ends at 10.021 on x, a triangle
  // from 20 to 30 is widened by 0.01 to start at 19.99 and is skipped.
  const __m128 vBeyond = _mm_or_ps(_mm_cmpgt_ps(_mm_sub_ps(vLow, vWiden), _mm_loadu_ps(q.afReachHigh)),
                                   _mm_cmplt_ps(_mm_add_ps(vHigh, vWiden), _mm_loadu_ps(q.afReachLow)));
  return (_mm_movemask_ps(vBeyond) & 7) != 0;
#else
  const RwReal afA[3] = {a.x, a.y, a.z}, afB[3] = {b.x, b.y, b.z}, afC[3] = {c.x, c.y, c.z};
  bool bBeyond = false;
  // Same rule as the SSE branch, one axis at a time; the two have to be changed together, or
  // builds with and without SSE2 could report different hits.
  for (int k = 0; k < 3; ++k) {
    const RwReal fLow = Lower(afA[k], Lower(afB[k], afC[k]));
    const RwReal fHigh = Higher(afA[k], Higher(afB[k], afC[k]));
    if (!(fHigh - fLow <= 3.4e38f)) return false;
    const RwReal fWiden = kReachShare * (fHigh - fLow);
    bBeyond = bBeyond || fLow - fWiden > q.afReachHigh[k] || fHigh + fWiden < q.afReachLow[k];
  }
  return bBeyond;
#endif
}

// Tests one triangle of the geometry; false when the callback stopped the query.
bool GeometryTriangle(GeometryQuery& q, RwInt32 iTriangle) {
  // Needed for triangles that come through a tree leaf; the plain loop over the geometry has
  // already made this test. A skipped triangle returns true, since false means stop.
  if (q.bLineReach && BeyondLineReach(q, iTriangle)) return true;
  const RpTriangle& sTri = q.pGeometry->pTriangles[iTriangle];
  const RwInt32 iVerts = q.pGeometry->iNumVertices;
  for (int k = 0; k < 3; ++k) {
    if (sTri.auVertIndex[k] >= iVerts) return true;
  }
  // Blended corners live in this frame and the callback gets pointers to them, so they must not be
  // kept after it returns.
  RwV3d asBlended[3];
  RpCollisionTriangle sTriangle;
  for (int k = 0; k < 3; ++k) {
    const RwV3d& a = q.pStart[sTri.auVertIndex[k]];
    if (q.pEnd == nullptr) {
      sTriangle.vertices[k] = const_cast<RwV3d*>(&a);
    } else {
      const RwV3d& b = q.pEnd[sTri.auVertIndex[k]];
      asBlended[k] = {a.x + (b.x - a.x) * q.fBlend, a.y + (b.y - a.y) * q.fBlend, a.z + (b.z - a.z) * q.fBlend};
      sTriangle.vertices[k] = &asBlended[k];
    }
  }
  RwReal fDistance = 0.0f;
  if (!TestTriangle(q.sShape, *sTriangle.vertices[0], *sTriangle.vertices[1], *sTriangle.vertices[2],
                    &sTriangle.normal, &fDistance)) {
    return true;
  }
  sTriangle.point = *sTriangle.vertices[0];
  sTriangle.index = iTriangle;
  return q.pfnCallBack(q.pIntersection, &sTriangle, fDistance, q.pData) != nullptr;
}

bool GeometryLeaf(GeometryQuery& q, const RpCollisionData& sData, RwUInt32 n) {
  const RpCollisionLeaf& sLeaf = sData.sTree.pLeaves[n & 0xFFFF];
  for (RwInt32 i = sLeaf.uFirstEntry; i < sLeaf.uFirstEntry + sLeaf.uNumTriangles; ++i) {
    const RwInt32 iTriangle = sData.puTriangleMap[i];
    if (iTriangle >= q.pGeometry->iNumTriangles) continue;
    if (!GeometryTriangle(q, iTriangle)) return false;
  }
  return true;
}

RwV3d TransformPoint(const RwV3d& v, const RwMatrix& m) {
  return {v.x * m.right.x + v.y * m.up.x + v.z * m.at.x + m.pos.x,
          v.x * m.right.y + v.y * m.up.y + v.z * m.at.y + m.pos.y,
          v.x * m.right.z + v.y * m.up.z + v.z * m.at.z + m.pos.z};
}

}  // namespace

// The ratios depend on the direction alone, so one set serves each clipped piece of the line. From
// (0, 0, 0) to (4, 2, 0), dydx is 0.5, dxdy is 2 and the two over z are 0. That 0 does no harm, as
// a segment level on an axis crosses no plane of that axis.
void RpCollisionLineRatiosCompute(RpCollisionLineRatios* pRatios, const RwLine* pLine) {
  const RwV3d d = Sub(pLine->end, pLine->start);
  pRatios->dydx = d.x != 0.0f ? d.y / d.x : 0.0f;
  pRatios->dzdx = d.x != 0.0f ? d.z / d.x : 0.0f;
  pRatios->dxdy = d.y != 0.0f ? d.x / d.y : 0.0f;
  pRatios->dzdy = d.y != 0.0f ? d.z / d.y : 0.0f;
  pRatios->dxdz = d.z != 0.0f ? d.x / d.z : 0.0f;
  pRatios->dydz = d.z != 0.0f ? d.y / d.z : 0.0f;
}

// NULL comes back both when the callback stops the walk and when the walk runs out of room for
// remembered nodes.
RpCollisionTree* RpCollisionTreeForAllBoxLeaves(RpCollisionTree* pTree, const RwBBox* pBox,
                                                RpCollisionLeafCallBack pfnCallBack, void* pData) {
  const bool bWhole = WalkBox(TreeNodes{pTree}, *pBox, [&](RwUInt32 n) {
    const RpCollisionLeaf& sLeaf = pTree->pLeaves[n & 0xFFFF];
    return pfnCallBack(sLeaf.uNumTriangles, sLeaf.uFirstEntry, pData) != nullptr;
  });
  return bWhole ? pTree : nullptr;
}

RpCollisionTree* RpCollisionTreeForAllLineLeaves(RpCollisionTree* pTree, const RwLine* pLine,
                                                 const RpCollisionLineRatios* pRatios,
                                                 RpCollisionLeafCallBack pfnCallBack, void* pData) {
  const bool bWhole = WalkLine(TreeNodes{pTree}, *pLine, *pRatios, [&](RwUInt32 n, const RwLine&) {
    const RpCollisionLeaf& sLeaf = pTree->pLeaves[n & 0xFFFF];
    return pfnCallBack(sLeaf.uNumTriangles, sLeaf.uFirstEntry, pData) != nullptr;
  });
  return bWhole ? pTree : nullptr;
}

RpWorld* RpCollisionWorldForAllSectorsInBox(RpWorld* pWorld, const RwBBox* pBox, RpWorldSectorCallBack pfnCallBack,
                                            void* pData) {
  const bool bWhole = WalkBox(WorldNodes{pWorld}, *pBox, [&](RpSector* n) {
    return pfnCallBack(reinterpret_cast<RpWorldSector*>(n), pData) != nullptr;
  });
  return bWhole ? pWorld : nullptr;
}

RpWorld* RpCollisionWorldForAllSectorsAlongLine(RpWorld* pWorld, const RwLine* pLine,
                                                const RpCollisionLineRatios* pRatios,
                                                RpWorldSectorCallBack pfnCallBack, void* pData,
                                                RwLine* pClipped) {
  const bool bWhole = WalkLine(WorldNodes{pWorld}, *pLine, *pRatios, [&](RpSector* n, const RwLine& seg) {
    *pClipped = seg;
    return pfnCallBack(reinterpret_cast<RpWorldSector*>(n), pData) != nullptr;
  });
  return bWhole ? pWorld : nullptr;
}

RpWorld* RpCollisionWorldForAllIntersections(RpWorld* pWorld, RpIntersection* pIntersection,
                                             RpIntersectionCallBackWorldTriangle pfnCallBack, void* pData) {
  WorldQuery q = {pIntersection, pfnCallBack, pData, {}, {}, false};
  if (pIntersection->type == rpINTERSECTATOMIC) {
    if (pIntersection->t.atomic == nullptr) {
      RwErrorRaise(rwID_COLLISIONPLUGIN, E_RW_NULLP);
      return nullptr;
    }
    SphereShape(*RpAtomicGetWorldBoundingSphere(pIntersection->t.atomic), &q.sShape);
    struct Visit {
      WorldQuery* pQuery;
    } sVisit = {&q};
    // The atomic's own sectors take the place of a walk of the world's tree, so pWorld is not
    // consulted here, merely returned.
    RpAtomicForAllWorldSectors(
        pIntersection->t.atomic,
        [](RpWorldSector* pSector, void* p) -> RpWorldSector* {
          return WorldSectorByBox(*static_cast<Visit*>(p)->pQuery, pSector) ? pSector : nullptr;
        },
        &sVisit);
    return pWorld;
  }
  if (!ShapeOf(*pIntersection, &q.sShape)) {
    RwErrorRaise(rwID_COLLISIONPLUGIN, 0);
    return nullptr;
  }
  if (q.sShape.uType == rpINTERSECTLINE) {
    RpCollisionLineRatiosCompute(&q.sRatios, &q.sShape.sLine);
    // The walk's result is dropped: a query stopped by its callback still returns the world, and
    // NULL stays reserved for a query that was refused.
    WalkLine(WorldNodes{pWorld}, q.sShape.sLine, q.sRatios, [&](RpSector* n, const RwLine& seg) {
      auto* pSector = reinterpret_cast<RpWorldSector*>(n);
      const RpCollisionData* pSectorData = RpCollisionWorldSectorGetData(pSector);
      if (pSectorData == nullptr) return true;
      const RpCollisionData& sData = *pSectorData;
      // The sector's own tree follows the clipped segment, but its triangles are met by the
      // whole line so that every t is measured on the caller's line.
      return WalkLine(TreeNodes{&sData.sTree}, seg, q.sRatios, [&](RwUInt32 leaf, const RwLine&) {
        const RpCollisionLeaf& sLeaf = sData.sTree.pLeaves[leaf & 0xFFFF];
        return WorldLeaf(q, pSector, sData, sLeaf.uNumTriangles, sLeaf.uFirstEntry);
      });
    });
    return pWorld;
  }
  WalkBox(WorldNodes{pWorld}, q.sShape.sBox,
          [&](RpSector* n) { return WorldSectorByBox(q, reinterpret_cast<RpWorldSector*>(n)); });
  return pWorld;
}

RpAtomic* RpCollisionGeometryForAllIntersections(RpAtomic* pAtomic, RpIntersection* pIntersection,
                                                 RpIntersectionCallBackGeometryTriangle pfnCallBack, void* pData) {
  GeometryQuery q = {};
  q.pIntersection = pIntersection;
  q.pfnCallBack = pfnCallBack;
  q.pData = pData;

  RwMatrix sInverse = {};
  sInverse.right.x = sInverse.up.y = sInverse.at.z = 1.0f;
  if (RwFrame* pFrame = RpAtomicGetFrame(pAtomic)) RwMatrixInvert(&sInverse, RwFrameGetLTM(pFrame));

  switch (pIntersection->type) {
    case rpINTERSECTLINE:
      q.sShape.uType = rpINTERSECTLINE;
      // Fractions along the line are the same in both spaces, so the reported distance holds for
      // the caller's line too.
      q.sShape.sLine = {TransformPoint(pIntersection->t.line.start, sInverse),
                        TransformPoint(pIntersection->t.line.end, sInverse)};
      break;
    case rpINTERSECTSPHERE:
    case rpINTERSECTATOMIC: {
      RwSphere sSphere;
      if (pIntersection->type == rpINTERSECTSPHERE) {
        sSphere = pIntersection->t.sphere;
      } else if (pIntersection->t.atomic == nullptr) {
        RwErrorRaise(rwID_COLLISIONPLUGIN, E_RW_NULLP);
        return nullptr;
      } else {
        sSphere = *RpAtomicGetWorldBoundingSphere(pIntersection->t.atomic);
      }
      sSphere.center = TransformPoint(sSphere.center, sInverse);
      // The scale is read from the at axis alone, which suits a matrix that scales all axes alike:
      // an atomic at twice the size has an inverse at of length 0.5, and radius 4 becomes 2.
      sSphere.radius *= std::sqrt(Dot(sInverse.at, sInverse.at));
      SphereShape(sSphere, &q.sShape);
      break;
    }
    default:
      RwErrorRaise(rwID_COLLISIONPLUGIN, 0);
      return nullptr;
  }

  const RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  if (pGeometry == nullptr || pGeometry->iNumMorphTargets < 1 || pGeometry->pTriangles == nullptr) return pAtomic;
  q.pGeometry = pGeometry;
  const RwInt32 iTargets = pGeometry->iNumMorphTargets;
  // The tree is used only with a single target: its splits are fixed, while blended vertices move
  // and could leave the ranges of their leaves.
  if (iTargets == 1) {
    q.pStart = pGeometry->pMorphTargets[0].pVerts;
    if (q.pStart == nullptr) return pAtomic;
    if (const RpCollisionData* pTreeData = RpCollisionGeometryGetData(pGeometry)) {
      const RpCollisionData& sData = *pTreeData;
      if (q.sShape.uType == rpINTERSECTLINE) {
        SetLineReach(q);
        RpCollisionLineRatios sRatios;
        RpCollisionLineRatiosCompute(&sRatios, &q.sShape.sLine);
        WalkLine(TreeNodes{&sData.sTree}, q.sShape.sLine, sRatios,
                 [&](RwUInt32 n, const RwLine&) { return GeometryLeaf(q, sData, n); });
      } else {
        WalkBox(TreeNodes{&sData.sTree}, q.sShape.sBox, [&](RwUInt32 n) { return GeometryLeaf(q, sData, n); });
      }
      return pAtomic;
    }
  } else {
    const RpInterpolator& sInterp = pAtomic->sInterpolator;
    const RwInt32 iStart = sInterp.iStartMorphTarget, iEnd = sInterp.iEndMorphTarget;
    // Indices outside the targets fall back to target 0 with no blending. With equal indices pEnd
    // stays null as well, so line queries can still use the reach test.
    if (iStart < 0 || iStart >= iTargets || iEnd < 0 || iEnd >= iTargets) {
      q.pStart = pGeometry->pMorphTargets[0].pVerts;
    } else if (iStart == iEnd) {
      q.pStart = pGeometry->pMorphTargets[iStart].pVerts;
    } else {
      q.pStart = pGeometry->pMorphTargets[iStart].pVerts;
      q.pEnd = pGeometry->pMorphTargets[iEnd].pVerts;
      // A position of 0.25 with a reciprocal time of 2 gives 0.5, halfway between the two targets.
      q.fBlend = sInterp.fPosition * sInterp.fRecipTime;
      if (q.pEnd == nullptr) return pAtomic;
    }
    if (q.pStart == nullptr) return pAtomic;
  }
  if (q.sShape.uType == rpINTERSECTLINE) SetLineReach(q);
  for (RwInt32 i = 0; i < pGeometry->iNumTriangles; ++i) {
    // Most triangles of a spread geometry are passed over here, without the call.
    if (q.bLineReach && BeyondLineReach(q, i)) continue;
    // A stop by the callback ends the loop, yet the atomic is still returned, as after the tree
    // walks above.
    if (!GeometryTriangle(q, i)) break;
  }
  return pAtomic;
}
