// Paths: points, joins, closing, rectangles, round rectangles, flattening and the lone
// points left by repeated moves.
#include <cmath>
#include <vector>

#include "tests/engine_tool_2d/tool2d_fixture.h"

namespace {

class PathTest : public Tool2dTest {};

// Copies the nodes out, so a test can compare them with the path after it has been changed,
// unlocked or flattened.
std::vector<Rt2dPathNode> PathNodes(const Rt2dPath* pSub) {
  RwInt32 iCount = 0;
  const Rt2dPathNode* p = Rt2dSubPathGetNodes(pSub, &iCount);
  return std::vector<Rt2dPathNode>(p, p + iCount);
}

// Counts along the pNext chain, the head included; a null path gives 0.
int SubPathCount(const Rt2dPath* pPath) {
  int i = 0;
  for (; pPath != nullptr; pPath = pPath->pNext) ++i;
  return i;
}

// The unit normal of the segment from a to b.
RwV2d SegmentNormal(const Rt2dPathNode& a, const Rt2dPathNode& b) {
  const RwReal fDx = b.fX - a.fX, fDy = b.fY - a.fY;
  const RwReal fL = std::sqrt(fDx * fDx + fDy * fDy);
  // The direction (dx, dy) is turned to (dy, -dx) and divided by its length: a segment of (3, 4)
  // gives (0.8, -0.6). The two points must differ, or the length is zero.
  return {fDy / fL, -fDx / fL};
}

// Length of the node's normal along n, a dot product. At a mitered corner the node's normal is
// longer than 1, but it measures 1 along the normal of each segment meeting there, which keeps a
// stroke's width even.
RwReal Project(const Rt2dPathNode& r, const RwV2d& n) { return r.fNormalX * n.x + r.fNormalY * n.y; }

TEST_F(PathTest, RectangleIsOneClosedSubPathOfFiveMiteredPoints) {
  Rt2dPath* pPath = Rt2dPathCreate();
  ASSERT_NE(Rt2dPathRect(pPath, 10.0f, 20.0f, 30.0f, 40.0f), nullptr);
  EXPECT_EQ(SubPathCount(pPath), 1);
  EXPECT_TRUE(pPath->bClosed);
  const std::vector<Rt2dPathNode> a = PathNodes(pPath);
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[0].iKind, rt2dPATHNODEMOVE);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(a[i].iKind, rt2dPATHNODELINE);
  // The fifth point repeats the first, so the outline ends exactly where it began.
  EXPECT_EQ(a[4].fX, a[0].fX);
  EXPECT_EQ(a[4].fY, a[0].fY);
  // Every point's miter projects to 1 on both segments that meet there.
  for (int i = 0; i < 4; ++i) {
    // Steps back one corner: for point 0 it gives point 3, not point 4, which lies on point 0 and
    // would make a segment of no length.
    const RwV2d sIn = SegmentNormal(a[(i + 3) % 4], a[i]);
    const RwV2d sOut = SegmentNormal(a[i], a[i + 1]);
    EXPECT_NEAR(Project(a[i], sIn), 1.0f, 1e-5f) << "point " << i;
    EXPECT_NEAR(Project(a[i], sOut), 1.0f, 1e-5f) << "point " << i;
  }
  EXPECT_NEAR(a[4].fNormalX, a[0].fNormalX, 1e-6f);
  EXPECT_NEAR(a[4].fNormalY, a[0].fNormalY, 1e-6f);
  // The distance runs along the outline, so the last point holds the perimeter, 2 * (30 + 40) =
  // 140.
  EXPECT_FLOAT_EQ(a[4].fDist, 140.0f);
  Rt2dPathDestroy(pPath);
}

TEST_F(PathTest, LineNormalsAndLengthsAndTheFirstPointTakesTheFirstNormal) {
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathMoveto(pPath, 0.0f, 0.0f);
  Rt2dPathLineto(pPath, 3.0f, 4.0f);
  const std::vector<Rt2dPathNode> a = PathNodes(pPath);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_FLOAT_EQ(a[1].fNormalX, 0.8f);
  EXPECT_FLOAT_EQ(a[1].fNormalY, -0.6f);
  // No segment leads into the first point, so it takes the normal of the one that leaves it.
  EXPECT_FLOAT_EQ(a[0].fNormalX, 0.8f);
  EXPECT_FLOAT_EQ(a[0].fNormalY, -0.6f);
  EXPECT_FLOAT_EQ(a[1].fDist, 5.0f);
  EXPECT_FALSE(pPath->bClosed);
  Rt2dPathDestroy(pPath);
}

TEST_F(PathTest, ClosingAtTheFirstPointAddsNoLine) {
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathMoveto(pPath, 0.0f, 0.0f);
  Rt2dPathLineto(pPath, 10.0f, 0.0f);
  Rt2dPathLineto(pPath, 10.0f, 10.0f);
  // This line already returns to the start, so closing only has to mark the path: one move and
  // three lines remain.
  Rt2dPathLineto(pPath, 0.0f, 0.0f);
  Rt2dPathClose(pPath);
  EXPECT_EQ(PathNodes(pPath).size(), 4u);
  EXPECT_TRUE(pPath->bClosed);
  Rt2dPathDestroy(pPath);
}

TEST_F(PathTest, SecondMoveStartsASubPathAndLonePointsAreRemoved) {
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathMoveto(pPath, 0.0f, 0.0f);
  Rt2dPathMoveto(pPath, 5.0f, 5.0f);
  Rt2dPathLineto(pPath, 6.0f, 5.0f);
  // The path is now a lone point, a line of two points and another lone point.
  Rt2dPathMoveto(pPath, 9.0f, 9.0f);
  ASSERT_EQ(SubPathCount(pPath), 3);
  // The head is itself a lone point here, so the head changes. From this call on only the returned
  // pointer may be used.
  Rt2dPath* pHead = Rt2dPathRemoveSinglePoints(pPath);
  ASSERT_NE(pHead, nullptr);
  EXPECT_EQ(SubPathCount(pHead), 1);
  EXPECT_EQ(PathNodes(pHead).size(), 2u);
  // The sub-path that was taking new points, the one at (9, 9), is gone, so pCurrent must have
  // moved to the survivor.
  EXPECT_EQ(pHead->pCurrent, pHead);
  // New points go to the surviving sub-path.
  Rt2dPathLineto(pHead, 7.0f, 5.0f);
  EXPECT_EQ(PathNodes(pHead).size(), 3u);
  Rt2dPathDestroy(pHead);

  Rt2dPath* pLone = Rt2dPathCreate();
  Rt2dPathMoveto(pLone, 1.0f, 1.0f);
  // With no sub-path left there is no head to return.
  EXPECT_EQ(Rt2dPathRemoveSinglePoints(pLone), nullptr);
}

TEST_F(PathTest, RoundRectangleSidesAppearOnlyWhereTheyFit) {
  struct Case {
    RwReal fW, fH, fR;
    int iLines;
  };
  // A straight side is left only where the size exceeds two radii. At 20 x 10 with radius 5 the
  // width leaves 10 and the height 0, so just the two horizontal sides appear.
  const Case aCases[] = {{10.0f, 10.0f, 5.0f, 0}, {20.0f, 10.0f, 5.0f, 2}, {20.0f, 30.0f, 5.0f, 4}, {10.0f, 30.0f, 5.0f, 2}};
  for (const Case& c : aCases) {
    Rt2dPath* pPath = Rt2dPathCreate();
    Rt2dPathRoundRect(pPath, 0.0f, 0.0f, c.fW, c.fH, c.fR);
    const std::vector<Rt2dPathNode> a = PathNodes(pPath);
    int iLines = 0, iCurves = 0;
    for (const Rt2dPathNode& r : a) {
      iLines += r.iKind == rt2dPATHNODELINE;
      iCurves += r.iKind == rt2dPATHNODECURVE;
    }
    // Four corners of one curve each, and a curve takes three nodes: two control points and its
    // end.
    EXPECT_EQ(iCurves, 12) << c.fW << " x " << c.fH;
    EXPECT_EQ(iLines, c.iLines) << c.fW << " x " << c.fH;
    EXPECT_TRUE(pPath->bClosed);
    EXPECT_FALSE(pPath->bFlat);
    Rt2dPathDestroy(pPath);
  }
  // No radius: a plain rectangle.
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathRoundRect(pPath, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
  EXPECT_EQ(PathNodes(pPath).size(), 5u);
  EXPECT_TRUE(pPath->bFlat);
  Rt2dPathDestroy(pPath);
}

TEST_F(PathTest, StraightCurveFlattensToOneLine) {
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathMoveto(pPath, 0.0f, 0.0f);
  // Both control points lie on the line from start to end, so the curve needs no split and its
  // three nodes become one line node.
  Rt2dPathCurveto(pPath, 10.0f, 0.0f, 20.0f, 0.0f, 30.0f, 0.0f);
  Rt2dPathFlatten(pPath);
  const std::vector<Rt2dPathNode> a = PathNodes(pPath);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[1].iKind, rt2dPATHNODELINE);
  EXPECT_EQ(a[1].fX, 30.0f);
  EXPECT_TRUE(pPath->bFlat);
  Rt2dPathDestroy(pPath);
}

TEST_F(PathTest, CurveFlattensWithinTheToleranceAndAClosedLoopIsSplit) {
  // A quarter circle of radius 100 around the origin.
  Rt2dPath* pPath = Rt2dPathCreate();
  // 0.5522847 is the usual control distance for drawing a quarter circle with one cubic, as a
  // fraction of the radius; here it puts the control points at about (100, 55.2) and (55.2, 100).
  const RwReal r = 100.0f, k = 0.5522847f * r;
  Rt2dPathMoveto(pPath, r, 0.0f);
  Rt2dPathCurveto(pPath, r, k, k, r, 0.0f, r);
  Rt2dPathFlatten(pPath);
  const std::vector<Rt2dPathNode> a = PathNodes(pPath);
  EXPECT_GT(a.size(), 4u);
  // At most 128 lines, plus the move that starts them.
  EXPECT_LE(a.size(), 129u);
  for (size_t i = 1; i < a.size(); ++i) {
    EXPECT_EQ(a[i].iKind, rt2dPATHNODELINE);
    // Each chord's middle stays near the arc (0.5 pixel tolerance, a little for the cubic).
    const RwReal fMx = (a[i].fX + a[i - 1].fX) / 2, fMy = (a[i].fY + a[i - 1].fY) / 2;
    EXPECT_NEAR(std::sqrt(fMx * fMx + fMy * fMy), r, 0.6f);
  }
  // The exact arc is about 157.08 long. The sum of the chords comes out a little shorter, hence
  // the tolerance.
  EXPECT_NEAR(a.back().fDist, 3.14159265f * r / 2, 0.5f);
  Rt2dPathDestroy(pPath);

  Rt2dPath* pLoop = Rt2dPathCreate();
  Rt2dPathMoveto(pLoop, 0.0f, 0.0f);
  // Start and end are the same point, so the chord from one to the other has no length although
  // the curve goes far from it.
  Rt2dPathCurveto(pLoop, 50.0f, 50.0f, -50.0f, 50.0f, 0.0f, 0.0f);
  Rt2dPathFlatten(pLoop);
  // A zero chord can never pass as flat: the loop is split, at most 128 lines.
  EXPECT_GT(PathNodes(pLoop).size(), 8u);
  EXPECT_LE(PathNodes(pLoop).size(), 129u);
  Rt2dPathDestroy(pLoop);
}

TEST_F(PathTest, LockUnlockAndCopyKeepThePoints) {
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathRect(pPath, 0.0f, 0.0f, 4.0f, 2.0f);
  Rt2dPathRect(pPath, 10.0f, 0.0f, 4.0f, 2.0f);
  // Taken from the second sub-path, so the comparison after unlocking covers more than the head.
  const std::vector<Rt2dPathNode> aBefore = PathNodes(pPath->pNext);
  ASSERT_EQ(Rt2dPathUnlock(pPath), pPath);
  EXPECT_FALSE(Rt2dPathIsLocked(pPath));
  EXPECT_EQ(pPath->iNumPoints, 5);
  EXPECT_EQ(pPath->pNext->iNumPoints, 5);
  Rt2dPathUnlock(pPath);  // already unlocked: unchanged
  const std::vector<Rt2dPathNode> aUnlocked = PathNodes(pPath->pNext);
  ASSERT_EQ(aUnlocked.size(), aBefore.size());
  EXPECT_EQ(aUnlocked[2].fX, aBefore[2].fX);
  Rt2dPath* pCopy = Rt2dPathCreate();
  // The source is a sub-path of an unlocked path; its points and its closed mark must both arrive
  // in the copy.
  Rt2dPathCopy(pCopy, pPath->pNext);
  EXPECT_TRUE(pCopy->bClosed);
  EXPECT_EQ(PathNodes(pCopy).size(), 5u);
  ASSERT_EQ(Rt2dPathLock(pPath), pPath);
  // Locking through the head must reach the sub-paths that follow it.
  EXPECT_TRUE(Rt2dPathIsLocked(pPath->pNext));
  EXPECT_EQ(PathNodes(pPath).size(), 5u);
  Rt2dPathEmpty(pPath);
  // Emptying keeps the head as a sub-path without points and drops the others, so the path can
  // still be used and must still be destroyed.
  EXPECT_EQ(SubPathCount(pPath), 1);
  EXPECT_EQ(PathNodes(pPath).size(), 0u);
  EXPECT_FALSE(pPath->bClosed);
  EXPECT_TRUE(Rt2dPathDestroy(pPath));
  EXPECT_TRUE(Rt2dPathDestroy(pCopy));
  EXPECT_FALSE(Rt2dPathDestroy(nullptr));
}

TEST_F(PathTest, UnlockedPathsFlattenInPlaceAndStayUnlocked) {
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathRect(pPath, 0.0f, 0.0f, 5.0f, 5.0f);
  Rt2dPathRoundRect(pPath, 10.0f, 0.0f, 40.0f, 20.0f, 8.0f);
  Rt2dPathUnlock(pPath);
  Rt2dPath* pRound = pPath->pNext;
  ASSERT_NE(pRound, nullptr);
  // One move, twelve curve nodes and four lines: 40 x 20 with radius 8 leaves straight sides of 24
  // and 4.
  EXPECT_EQ(pRound->iNumPoints, 17);
  ASSERT_EQ(Rt2dPathFlatten(pPath), pPath);
  EXPECT_FALSE(Rt2dPathIsLocked(pPath));
  EXPECT_FALSE(Rt2dPathIsLocked(pRound));
  // The sub-path must stay the same object, because pRound is read again below.
  EXPECT_EQ(pPath->pNext, pRound);
  // The plain rectangle has no curves to replace, so its count stays as it was.
  EXPECT_EQ(pPath->iNumPoints, 5);
  EXPECT_GT(pRound->iNumPoints, 17);
  EXPECT_TRUE(pRound->bFlat);
  EXPECT_TRUE(pRound->bClosed);
  for (const Rt2dPathNode& r : PathNodes(pRound)) EXPECT_NE(r.iKind, rt2dPATHNODECURVE);
  Rt2dPathDestroy(pPath);
}

TEST_F(PathTest, BoxGrowsByEveryPoint) {
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathRect(pPath, -5.0f, 2.0f, 10.0f, 3.0f);
  // The order is least x, least y, greatest x, greatest y. The box starts as the single point (0,
  // 3) and the rectangle covers x from -5 to 5 and y from 2 to 5, so all four values have to move.
  RwReal afBox[4] = {0.0f, 3.0f, 0.0f, 3.0f};
  Rt2dSubPathExtendBBox(pPath, afBox);
  EXPECT_EQ(afBox[0], -5.0f);
  EXPECT_EQ(afBox[1], 2.0f);
  EXPECT_EQ(afBox[2], 5.0f);
  EXPECT_EQ(afBox[3], 5.0f);
  Rt2dPathDestroy(pPath);
}

}  // namespace
