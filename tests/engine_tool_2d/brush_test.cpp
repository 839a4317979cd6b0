// Brushes, fills and strokes, read back from the recorded immediate-mode calls.
#include <cmath>
#include <vector>

#include "tests/engine_tool_2d/tool2d_fixture.h"

namespace {

// Draws paths with brushes and checks the vertices, indices, colours and render states that reach
// the immediate-mode layer. A drawing test builds a brush and a path, fills or strokes, then reads
// the outcome from the recorder behind Tool2dCalls(), using Metric() to turn vertices back into
// metric units where positions matter. The recorder accumulates, so a test that draws again calls
// Tool2dResetCalls() first to find its new batch at index 0. Vertex order carries meaning: a
// stroke emits two vertices per path point, while a fill works inward from both ends of the point
// list. Tests on the brush alone check its fields, flags and reference counts instead.
class BrushTest : public Tool2dTest {};

// Vertex colours are packed with alpha at shift 24, red at 16, green at 8 and blue at 0. The cast
// drops the channels above the wanted one: 0xFFFF0000 shifted by 16 is 0xFFFF, which narrows to a
// red of 255.
RwUInt8 BrushChannel(RwUInt32 uColour, int iShift) { return static_cast<RwUInt8>(uColour >> iShift); }

// A convex polygon of iPoints corners on a circle.
Rt2dPath* BrushCircle(int iPoints, RwReal fRadius) {
  // The caller owns the returned path and has to destroy it.
  Rt2dPath* pPath = Rt2dPathCreate();
  for (int i = 0; i < iPoints; ++i) {
    const RwReal a = 6.2831853f * static_cast<RwReal>(i) / static_cast<RwReal>(iPoints);
    const RwReal x = 320.0f + fRadius * std::cos(a), y = 240.0f + fRadius * std::sin(a);
    if (i == 0) Rt2dPathMoveto(pPath, x, y);
    else Rt2dPathLineto(pPath, x, y);
  }
  // Closing adds a point to the list, so 300 corners become 301 points when filled.
  Rt2dPathClose(pPath);
  return pPath;
}

TEST_F(BrushTest, FreshBrushIsOpaqueWhiteAndUnshaded) {
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  ASSERT_NE(pBrush, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pBrush) % 16, 0u);
  EXPECT_EQ(pBrush->iFlags, 0);
  EXPECT_EQ(pBrush->sColour.red, 255);
  EXPECT_EQ(pBrush->sColour.alpha, 255);
  EXPECT_EQ(pBrush->fHalfWidth, 0.5f);
  EXPECT_EQ(pBrush->iRefCount, 1);
  const RwRGBA sGrey = {10, 20, 30, 40}, sRed = {255, 0, 0, 255};
  // Shading depends on the corners differing, not on a colour having been set: four equal greys
  // leave the flag clear.
  Rt2dBrushSetRGBA(pBrush, &sGrey, &sGrey, &sGrey, &sGrey);
  EXPECT_EQ(pBrush->iFlags & rt2dBRUSHSHADED, 0);
  Rt2dBrushSetRGBA(pBrush, &sGrey, &sGrey, &sRed, &sGrey);
  EXPECT_EQ(pBrush->iFlags & rt2dBRUSHSHADED, rt2dBRUSHSHADED);
  // The delta is a signed step between corner colours kept as a float, here 255 - 10 = 245.
  EXPECT_EQ(pBrush->sColourDeltaA.red, 245.0f);
  const RwV2d s0 = {0.0f, 0.0f}, s1 = {1.0f, 0.0f};
  Rt2dBrushSetUV(pBrush, &s0, &s1, &s1, &s0);
  EXPECT_EQ(pBrush->iFlags & rt2dBRUSHTEXTURED, rt2dBRUSHTEXTURED);
  // Four equal coordinates span no texture area, so the flag goes away again, even though these
  // are (1, 0) and not zero.
  Rt2dBrushSetUV(pBrush, &s1, &s1, &s1, &s1);
  EXPECT_EQ(pBrush->iFlags & rt2dBRUSHTEXTURED, 0);
  EXPECT_TRUE(Rt2dBrushDestroy(pBrush));
}

TEST_F(BrushTest, SecondReferenceKeepsTheBrushUntilItsDestroyReleasesTheTexture) {
  RwRaster* pRaster = RwRasterCreate(8, 8, 0, rwRASTERTYPETEXTURE);
  RwTexture* pTexture = RwTextureCreate(pRaster);
  ASSERT_NE(pTexture, nullptr);
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  Rt2dBrushSetTexture(pBrush, pTexture);
  // One reference belongs to the test and one to the brush.
  EXPECT_EQ(pTexture->iRefCount, 2);
  // Setting a texture raises the flag by itself; no coordinates were given here.
  EXPECT_EQ(pBrush->iFlags & rt2dBRUSHTEXTURED, rt2dBRUSHTEXTURED);
  Rt2dBrushAddRef(pBrush);
  // FALSE means the brush lives on: this call gave up the added reference, so the texture count
  // below has to stay at 2.
  EXPECT_FALSE(Rt2dBrushDestroy(pBrush));
  EXPECT_EQ(pTexture->iRefCount, 2);
  EXPECT_TRUE(Rt2dBrushDestroy(pBrush));
  // The brush gave back its own reference and no more, so the test still has to destroy the
  // texture.
  EXPECT_EQ(pTexture->iRefCount, 1);
  RwTextureDestroy(pTexture);
}

TEST_F(BrushTest, OpenSubPathIsNotFilledButIsStroked) {
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathMoveto(pPath, 0.0f, 0.0f);
  Rt2dPathLineto(pPath, 10.0f, 0.0f);
  Rt2dPathLineto(pPath, 10.0f, 10.0f);
  // The return value reports success, not that something was drawn: an unclosed sub-path gives the
  // path back and records no batch. That is also why the stroke's batch is at index 0.
  EXPECT_EQ(Rt2dPathFill(pPath, pBrush), pPath);
  EXPECT_TRUE(Tool2dCalls().aBatches.empty());
  EXPECT_EQ(Rt2dPathStroke(pPath, pBrush), pPath);
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 1u);
  const Tool2dBatch& rBatch = Tool2dCalls().aBatches[0];
  // Three points with two vertices each.
  EXPECT_EQ(rBatch.aVertices.size(), 6u);
  EXPECT_EQ(rBatch.iPrimType, 4);  // triangle strip
  EXPECT_EQ(rBatch.aIndices.size(), 6u);
  EXPECT_EQ(rBatch.uFlags, 0u);
  EXPECT_TRUE(rBatch.bEnded);
  EXPECT_EQ(rBatch.pRaster, nullptr);
  Rt2dPathDestroy(pPath);
  Rt2dBrushDestroy(pBrush);
}

TEST_F(BrushTest, StrokeOfAHorizontalLineSpansHalfAWidthEachSide) {
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathMoveto(pPath, 0.0f, 0.0f);
  Rt2dPathLineto(pPath, 10.0f, 0.0f);
  Rt2dPathStroke(pPath, pBrush);
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 1u);
  const Tool2dBatch& rBatch = Tool2dCalls().aBatches[0];
  ASSERT_EQ(rBatch.aVertices.size(), 4u);
  RwReal fMin = 1e9f, fMax = -1e9f;
  for (const RwIm3DVertex& v : rBatch.aVertices) {
    // Vertices are stored in the layer's own space, so they go back to metric units before being
    // compared with the path.
    const RwV2d s = Metric(rBatch, v);
    fMin = std::fmin(fMin, s.y);
    fMax = std::fmax(fMax, s.y);
    // With no layer depth set by the test, vertices lie at depth 1.
    EXPECT_EQ(v.objVertex.z, 1.0f);
    EXPECT_EQ(v.uColour, 0xFFFFFFFFu);
  }
  // The fresh brush has a half width of 0.5, which is the offset to either side of the line y = 0.
  EXPECT_NEAR(fMin, -0.5f, 1e-3f);
  EXPECT_NEAR(fMax, 0.5f, 1e-3f);
  // Vertices 0 and 1 belong to the first point, 2 and 3 to the second, so index 2 sits at the
  // line's far end.
  EXPECT_NEAR(Metric(rBatch, rBatch.aVertices[2]).x, 10.0f, 1e-3f);
  Rt2dPathDestroy(pPath);
  Rt2dBrushDestroy(pBrush);
}

TEST_F(BrushTest, FillAlternatesEndsAndShadesFromBottomToTop) {
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  const RwRGBA sRed = {255, 0, 0, 255}, sBlue = {0, 0, 255, 255};
  // Corners are given as bottom-left, bottom-right, top-right, top-left, so this is red below and
  // blue above.
  Rt2dBrushSetRGBA(pBrush, &sRed, &sRed, &sBlue, &sBlue);
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathRect(pPath, 100.0f, 100.0f, 200.0f, 50.0f);
  Rt2dPathFill(pPath, pBrush);
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 1u);
  const Tool2dBatch& rBatch = Tool2dCalls().aBatches[0];
  // The closed rectangle has five points, its first corner being repeated at the end. Drawn from
  // both ends inward, the strip starts with that corner twice, which makes its first triangle
  // degenerate and harmless.
  ASSERT_EQ(rBatch.aVertices.size(), 5u);
  // Last, first, second-to-last, second, middle.
  const RwReal afX[5] = {100.0f, 100.0f, 100.0f, 300.0f, 300.0f};
  const RwReal afY[5] = {100.0f, 100.0f, 150.0f, 100.0f, 150.0f};
  for (int i = 0; i < 5; ++i) {
    const RwV2d s = Metric(rBatch, rBatch.aVertices[i]);
    EXPECT_NEAR(s.x, afX[i], 1e-3f) << i;
    EXPECT_NEAR(s.y, afY[i], 1e-3f) << i;
    const RwUInt32 uColour = rBatch.aVertices[i].uColour;
    // Shading is relative to the path's bounding box: y = 100 is its bottom edge and takes pure
    // red, y = 150 its top edge and takes pure blue.
    if (afY[i] == 100.0f) {
      EXPECT_EQ(uColour, 0xFFFF0000u) << i;
    } else {
      EXPECT_EQ(uColour, 0xFF0000FFu) << i;
    }
  }
  EXPECT_EQ(rBatch.aIndices, (std::vector<RwImVertexIndex>{0, 1, 2, 3, 4}));
  Rt2dPathDestroy(pPath);
  Rt2dBrushDestroy(pBrush);
}

TEST_F(BrushTest, ShadingInterpolatesAcrossTheBox) {
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  const RwRGBA sBlack = {0, 0, 0, 255}, sWhite = {255, 255, 255, 255}, sGreen = {0, 200, 0, 100};
  // Bottom-left black, bottom-right white, top both green.
  Rt2dBrushSetRGBA(pBrush, &sBlack, &sWhite, &sGreen, &sGreen);
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathMoveto(pPath, 0.0f, 0.0f);
  Rt2dPathLineto(pPath, 10.0f, 0.0f);
  Rt2dPathLineto(pPath, 5.0f, 10.0f);
  Rt2dPathClose(pPath);
  Rt2dPathFill(pPath, pBrush);
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 1u);
  const Tool2dBatch& rBatch = Tool2dCalls().aBatches[0];
  for (const RwIm3DVertex& v : rBatch.aVertices) {
    const RwV2d s = Metric(rBatch, v);
    // The corner (10, 0) is s = 1, t = 0 in the box from (0, 0) to (10, 10), so it takes the
    // bottom-right colour unmixed.
    if (std::fabs(s.x - 10.0f) < 1e-3f) {
      EXPECT_EQ(v.uColour, 0xFFFFFFFFu);
    } else if (std::fabs(s.y - 10.0f) < 1e-3f) {
      // s = 0.5, t = 1: the top colour.
      EXPECT_EQ(BrushChannel(v.uColour, 8), 200);
      // Alpha is interpolated along with the colour channels.
      EXPECT_EQ(BrushChannel(v.uColour, 24), 100);
    }
  }
  Rt2dPathDestroy(pPath);
  Rt2dBrushDestroy(pBrush);
}

TEST_F(BrushTest, LongFillContinuesItsStripFromTheLastPairDrawn) {
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  Rt2dPath* pPath = BrushCircle(300, 100.0f);
  Rt2dPathFill(pPath, pBrush);
  const std::vector<Tool2dBatch>& aBatches = Tool2dCalls().aBatches;
  ASSERT_EQ(aBatches.size(), 2u);
  EXPECT_EQ(aBatches[0].aVertices.size(), 254u);
  // 301 points, 254 in the first batch, 47 more after the repeated pair.
  EXPECT_EQ(aBatches[1].aVertices.size(), 49u);
  // A strip needs its last two vertices to form the next triangle, so vertices 252 and 253
  // reappear as 0 and 1 of the next batch; without them a gap would show between the batches.
  // Because 252 is even, the strip's alternating winding carries on unchanged.
  const RwV3d& a = aBatches[0].aVertices[252].objVertex;
  const RwV3d& b = aBatches[1].aVertices[0].objVertex;
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(aBatches[0].aVertices[253].objVertex.x, aBatches[1].aVertices[1].objVertex.x);
  for (const Tool2dBatch& r : aBatches) {
    EXPECT_EQ(r.aIndices.size(), r.aVertices.size());
    EXPECT_TRUE(r.bEnded);
  }
  Rt2dPathDestroy(pPath);
  Rt2dBrushDestroy(pBrush);
}

TEST_F(BrushTest, LongStrokeStartsEachBatchAtTheLastPointDrawn) {
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathMoveto(pPath, 0.0f, 0.0f);
  // Together with the moveto this makes 200 points, zigzagging between y = 0 and y = 1.
  for (int i = 1; i < 200; ++i) Rt2dPathLineto(pPath, static_cast<RwReal>(i), (i % 2) ? 1.0f : 0.0f);
  Rt2dPathStroke(pPath, pBrush);
  const std::vector<Tool2dBatch>& aBatches = Tool2dCalls().aBatches;
  ASSERT_EQ(aBatches.size(), 2u);
  EXPECT_EQ(aBatches[0].aVertices.size(), 254u);
  // The first batch holds 254 / 2 = 127 points. The second repeats the last pair and adds the
  // other 73 points: 2 + 146 = 148 vertices.
  EXPECT_EQ(aBatches[1].aVertices.size(), 2u + 2u * (200u - 127u));
  EXPECT_EQ(aBatches[1].aVertices[0].objVertex.x, aBatches[0].aVertices[252].objVertex.x);
  EXPECT_EQ(aBatches[1].aVertices[1].objVertex.y, aBatches[0].aVertices[253].objVertex.y);
  Rt2dPathDestroy(pPath);
  Rt2dBrushDestroy(pBrush);
}

TEST_F(BrushTest, StrokeShadesAlongThePathAndTexturedBrushesSetTheirStates) {
  RwRaster* pRaster = RwRasterCreate(8, 8, 0, rwRASTERTYPETEXTURE);
  RwTexture* pTexture = RwTextureCreate(pRaster);
  RwTextureSetFilterMode(pTexture, rwFILTERLINEAR);
  RwTextureSetAddressingU(pTexture, rwTEXTUREADDRESSCLAMP);
  RwTextureSetAddressingV(pTexture, rwTEXTUREADDRESSCLAMP);
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  Rt2dBrushSetTexture(pBrush, pTexture);
  const RwRGBA sBlack = {0, 0, 0, 255}, sWhite = {255, 255, 255, 255};
  // Left corners black and right corners white: the colour changes with s alone, so it varies
  // along the stroke and is equal on its two sides.
  Rt2dBrushSetRGBA(pBrush, &sBlack, &sWhite, &sWhite, &sBlack);
  const RwV2d s00 = {0.0f, 0.0f}, s10 = {1.0f, 0.0f}, s11 = {1.0f, 1.0f}, s01 = {0.0f, 1.0f};
  Rt2dBrushSetUV(pBrush, &s00, &s10, &s11, &s01);
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathMoveto(pPath, 0.0f, 0.0f);
  Rt2dPathLineto(pPath, 10.0f, 0.0f);
  Rt2dPathLineto(pPath, 20.0f, 0.0f);
  Rt2dPathStroke(pPath, pBrush);
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 1u);
  const Tool2dBatch& rBatch = Tool2dCalls().aBatches[0];
  EXPECT_EQ(rBatch.uFlags, static_cast<RwUInt32>(rwIM3D_VERTEXUV));
  EXPECT_EQ(rBatch.pRaster, pRaster);
  // Halfway along: grey on both sides, u halfway.
  EXPECT_EQ(BrushChannel(rBatch.aVertices[2].uColour, 16), 127);
  EXPECT_EQ(BrushChannel(rBatch.aVertices[3].uColour, 16), 127);
  EXPECT_FLOAT_EQ(rBatch.aVertices[2].u, 0.5f);
  // The even vertex of a pair lies on the v = 1 side of the stroke, the odd one on the v = 0 side.
  EXPECT_FLOAT_EQ(rBatch.aVertices[2].v, 1.0f);
  EXPECT_FLOAT_EQ(rBatch.aVertices[3].v, 0.0f);
  bool bFilter = false, bAddress = false;
  for (const Tool2dRenderState& r : Tool2dCalls().aStates) {
    // The whole list is searched because other states are recorded too and their order does not
    // matter here. State values travel as pointers, hence the casts.
    bFilter = bFilter || (r.iState == 9 && r.pValue == reinterpret_cast<void*>(rwFILTERLINEAR));
    bAddress = bAddress || (r.iState == 2 && r.pValue == reinterpret_cast<void*>(rwTEXTUREADDRESSCLAMP));
  }
  EXPECT_TRUE(bFilter);
  EXPECT_TRUE(bAddress);
  Rt2dPathDestroy(pPath);
  Rt2dBrushDestroy(pBrush);
  RwTextureDestroy(pTexture);
}

TEST_F(BrushTest, CurvesAreDrawnFlattenedAndThePathKeepsThem) {
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathRoundRect(pPath, 100.0f, 100.0f, 200.0f, 100.0f, 30.0f);
  Rt2dPathFill(pPath, pBrush);
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 1u);
  // A plain rectangle would give 5 vertices; more than 20 shows that the corner arcs were split
  // into segments.
  EXPECT_GT(Tool2dCalls().aBatches[0].aVertices.size(), 20u);
  for (const RwIm3DVertex& v : Tool2dCalls().aBatches[0].aVertices) {
    const RwV2d s = Metric(Tool2dCalls().aBatches[0], v);
    EXPECT_GE(s.x, 100.0f - 1e-3f);
    EXPECT_LE(s.x, 300.0f + 1e-3f);
    EXPECT_GE(s.y, 100.0f - 1e-3f);
    EXPECT_LE(s.y, 200.0f + 1e-3f);
  }
  // Filling must not flatten the caller's path in place; it still counts as holding curves
  // afterwards.
  EXPECT_FALSE(pPath->bFlat);
  Rt2dPathDestroy(pPath);
  Rt2dBrushDestroy(pBrush);
}

TEST_F(BrushTest, LayerDepthAndInsetMoveTheVerticesButNotWhereTheyShow) {
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  Rt2dPath* pPath = Rt2dPathCreate();
  Rt2dPathRect(pPath, 10.0f, 10.0f, 20.0f, 20.0f);
  struct Case {
    RwInt32 iProjection;
    RwReal fDepth;
  };
  for (const Case& c : {Case{rwPERSPECTIVE, 2.0f}, Case{rwPARALLEL, 3.0f}}) {
    // Without this the second case would find two batches and would look at the first case's
    // vertices.
    Tool2dResetCalls();
    RwCameraSetProjection(m_pCamera, c.iProjection);
    ASSERT_TRUE(Rt2dDeviceSetCamera(m_pCamera));
    ASSERT_TRUE(Rt2dDeviceSetLayerDepth(c.fDepth));
    Rt2dPathFill(pPath, pBrush);
    ASSERT_EQ(Tool2dCalls().aBatches.size(), 1u);
    const Tool2dBatch& rBatch = Tool2dCalls().aBatches[0];
    EXPECT_EQ(rBatch.aVertices[0].objVertex.z, c.fDepth);
    // A perspective layer is scaled by its depth so it covers the same view; a parallel one
    // keeps its size at any depth.
    RwV3d sWorld;
    // Vertex 3 is the path's second point, (30, 10), following the fill's order from both ends.
    // The batch's own matrix takes it into world space.
    RwV3dTransformPoints(&sWorld, &rBatch.aVertices[3].objVertex, 1, &rBatch.sMatrix);
    const RwReal fScale = c.iProjection == rwPERSPECTIVE ? c.fDepth : 1.0f;
    // World x runs against metric x, from 0.5 at metric 0 to -0.5 at 640. For x = 30 that gives
    // 0.453125, doubled to 0.90625 at perspective depth 2 and left as it is for the parallel case.
    EXPECT_NEAR(sWorld.x, fScale * (0.5f - 30.0f / 640.0f), 1e-4f);
    EXPECT_NEAR(sWorld.z, c.fDepth, 1e-5f);
  }
  // An inset of 2 moves every fill vertex two units inward along its miter.
  Tool2dResetCalls();
  pPath->fInset = 2.0f;
  Rt2dPathFill(pPath, pBrush);
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 1u);
  const Tool2dBatch& rInset = Tool2dCalls().aBatches[0];
  // Vertex 1 is the path's first point, (10, 10); it moves by 2 on both axes.
  const RwV2d sCorner = Metric(rInset, rInset.aVertices[1]);
  EXPECT_NEAR(sCorner.x, 12.0f, 1e-3f);
  EXPECT_NEAR(sCorner.y, 12.0f, 1e-3f);
  Rt2dPathDestroy(pPath);
  Rt2dBrushDestroy(pBrush);
}

}  // namespace
