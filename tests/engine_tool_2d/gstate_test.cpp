// The graphics state: the transformation stack, the metric and its steps, the flattening
// tolerance and the camera's end of update.
#include <cmath>

#include "tests/engine_tool_2d/tool2d_fixture.h"

namespace {

class GStateTest : public Tool2dTest {};

// Shared with the callback below, which gets only the camera and so has nowhere else to count. The
// test sets it to zero before use.
int g_iGStateEndUpdates = 0;
RwCamera* GStateCountingEndUpdate(RwCamera* pCamera) {
  ++g_iGStateEndUpdates;
  return pCamera;
}

// Takes a camera-space point at depth 1 back to 2D units by inverting the device's 2D-to-world
// matrix. That matrix includes the current transformation, so the result is in metric units only
// while the top of the stack is the identity.
RwV2d GStateToMetric(RwReal fCameraX, RwReal fCameraY) {
  RwMatrix sInverse;
  RwMatrixInvert(&sInverse, Rt2dDeviceGetWorldMatrix());
  const RwV3d sIn = {fCameraX, fCameraY, 1.0f};
  RwV3d sOut;
  RwV3dTransformPoints(&sOut, &sIn, 1, &sInverse);
  return {sOut.x, sOut.y};
}

TEST_F(GStateTest, StackHoldsThirtyTwoMatricesAndPopStopsAtTheFirst) {
  EXPECT_FALSE(Rt2dCTMPop());
  // The starting matrix already takes one slot, so one push fewer than the depth fills the stack.
  for (int i = 0; i < rt2dCTMSTACKDEPTH - 1; ++i) {
    ASSERT_TRUE(Rt2dCTMPush()) << "push " << i + 1;
  }
  const RwMatrix* pTop = Rt2dCTMGet();
  ASSERT_TRUE(Rt2dCTMTranslate(5.0f, 0.0f));
  // A refused push must leave the top where it was, with its contents. The translation by 5 would
  // show a reset.
  EXPECT_FALSE(Rt2dCTMPush());
  EXPECT_EQ(Rt2dCTMGet(), pTop);
  EXPECT_FLOAT_EQ(Rt2dCTMGet()->pos.x, 5.0f);
  for (int i = 0; i < rt2dCTMSTACKDEPTH - 1; ++i) {
    ASSERT_TRUE(Rt2dCTMPop());
  }
  EXPECT_FALSE(Rt2dCTMPop());
  // The first slot never saw the translation pushed above it.
  EXPECT_FLOAT_EQ(Rt2dCTMGet()->pos.x, 0.0f);
}

TEST_F(GStateTest, OperationsApplyToLocalCoordinatesFirst) {
  // Translate then scale: a point is scaled first, then moved.
  ASSERT_TRUE(Rt2dCTMTranslate(10.0f, 20.0f));
  // The point (1, 1) is scaled to (2, 3), then moved by (10, 20) to (12, 23).
  ASSERT_TRUE(Rt2dCTMScale(2.0f, 3.0f));
  const RwV3d sIn = {1.0f, 1.0f, 0.0f};
  RwV3d sOut;
  RwV3dTransformPoints(&sOut, &sIn, 1, Rt2dCTMGet());
  EXPECT_NEAR(sOut.x, 12.0f, 1e-4f);
  EXPECT_NEAR(sOut.y, 23.0f, 1e-4f);
  // The rotation is now applied first: (1, 1) turns to (-1, 1), is scaled to (-2, 3) and lands on
  // (8, 23).
  ASSERT_TRUE(Rt2dCTMRotate(90.0f));
  RwV3dTransformPoints(&sOut, &sIn, 1, Rt2dCTMGet());
  EXPECT_NEAR(sOut.x, 8.0f, 1e-4f);
  EXPECT_NEAR(sOut.y, 23.0f, 1e-4f);
}

TEST_F(GStateTest, MetricStepsAreOnePixelAndTheOriginIsTheBottomLeftCorner) {
  RwV2d sX, sY, sOrigin;
  ASSERT_TRUE(Rt2dDeviceGetStep(&sX, &sY, &sOrigin));
  EXPECT_NEAR(RwV2dLength(&sX), 1.0f, 1e-4f);
  EXPECT_NEAR(RwV2dLength(&sY), 1.0f, 1e-4f);
  EXPECT_NEAR(sX.x, 1.0f, 1e-4f);
  EXPECT_NEAR(sY.y, 1.0f, 1e-4f);
  EXPECT_NEAR(sOrigin.x, 0.0f, 1e-3f);
  EXPECT_NEAR(sOrigin.y, 0.0f, 1e-3f);
  // The view's corners at the layer depth (x grows to the left in camera space).
  const RwV2d sBottomLeft = GStateToMetric(0.5f, -0.375f);
  // The fixture's view window is 0.5 by 0.375, and at depth 1 the view reaches exactly that far to
  // each side of the axis.
  const RwV2d sTopRight = GStateToMetric(-0.5f, 0.375f);
  EXPECT_NEAR(sBottomLeft.x, 0.0f, 1e-3f);
  EXPECT_NEAR(sBottomLeft.y, 0.0f, 1e-3f);
  EXPECT_NEAR(sTopRight.x, 640.0f, 0.05f);  // the engine's square roots are table ones
  EXPECT_NEAR(sTopRight.y, 480.0f, 0.05f);
  RwReal fX, fY, fW, fH;
  ASSERT_TRUE(Rt2dDeviceGetMetric(&fX, &fY, &fW, &fH));
  EXPECT_EQ(fW, 640.0f);
  EXPECT_EQ(fH, 480.0f);
}

TEST_F(GStateTest, HalfMetricMakesStepsHalfAUnitAndTheStackIsLeftAsItWas) {
  ASSERT_TRUE(Rt2dCTMTranslate(7.0f, 0.0f));
  ASSERT_TRUE(Rt2dDeviceSetMetric(100.0f, 50.0f, 320.0f, 240.0f));
  // Changing the metric must not touch the transformation stack, so the earlier translation is
  // still there.
  EXPECT_FLOAT_EQ(Rt2dCTMGet()->pos.x, 7.0f);
  // Clears the translation by 7, so that the origin below is the metric's own corner.
  Rt2dCTMSetIdentity();
  RwV2d sX, sY, sOrigin;
  Rt2dDeviceGetStep(&sX, &sY, &sOrigin);
  // 320 units across 640 pixels make one pixel half a unit.
  EXPECT_NEAR(RwV2dLength(&sX), 0.5f, 1e-4f);
  EXPECT_NEAR(RwV2dLength(&sY), 0.5f, 1e-4f);
  EXPECT_NEAR(sOrigin.x, 100.0f, 1e-3f);
  EXPECT_NEAR(sOrigin.y, 50.0f, 1e-3f);
}

TEST_F(GStateTest, FlatToleranceIsRefusedUnlessPositiveAndFollowsTheCTM) {
  // The starting tolerance is half a pixel, and the getter returns its square.
  EXPECT_NEAR(Rt2dDeviceGetFlatSquared(), 0.25f, 1e-4f);
  EXPECT_FALSE(Rt2dDeviceSetFlat(0.0f));
  EXPECT_FALSE(Rt2dDeviceSetFlat(-1.0f));
  EXPECT_NEAR(Rt2dDeviceGetFlatSquared(), 0.25f, 1e-4f);
  ASSERT_TRUE(Rt2dDeviceSetFlat(2.0f));
  EXPECT_NEAR(Rt2dDeviceGetFlatSquared(), 4.0f, 1e-3f);
  // Under a scale of 4 a pixel is a quarter of a unit.
  Rt2dCTMScale(4.0f, 4.0f);
  // Two pixels are now 2 / 4 = 0.5 units, and the square of that is 0.25.
  EXPECT_NEAR(Rt2dDeviceGetFlatSquared(), 0.25f, 1e-4f);
  EXPECT_FALSE(Rt2dDeviceSetLayerDepth(0.0f));
  EXPECT_TRUE(Rt2dDeviceSetLayerDepth(2.0f));
}

TEST_F(GStateTest, EndOfUpdatePassesThroughOnceAndCloseGivesItBack) {
  // The fixture has already opened the toolkit on this camera. It is closed first so that the
  // counting callback is in place when the toolkit opens again and puts its own in front.
  Rt2dClose();
  m_pCamera->pfnEndUpdate = GStateCountingEndUpdate;
  g_iGStateEndUpdates = 0;
  ASSERT_EQ(Rt2dOpen(m_pCamera), m_pCamera);
  EXPECT_TRUE(Rt2dDeviceSetCamera(m_pCamera));
  // Setting the same camera again must not hook it twice. The single count below shows that the
  // camera's own callback still runs once per update.
  EXPECT_TRUE(Rt2dDeviceSetCamera(m_pCamera));
  EXPECT_NE(m_pCamera->pfnEndUpdate, GStateCountingEndUpdate);
  EXPECT_EQ(m_pCamera->pfnEndUpdate(m_pCamera), m_pCamera);
  EXPECT_EQ(g_iGStateEndUpdates, 1);
  Rt2dClose();
  EXPECT_EQ(m_pCamera->pfnEndUpdate, GStateCountingEndUpdate);
  // Opened again because the fixture's TearDown closes the toolkit.
  ASSERT_EQ(Rt2dOpen(m_pCamera), m_pCamera);
}

TEST_F(GStateTest, OpeningWithoutACameraOrAFrameBuffer) {
  Rt2dClose();
  // The return value is the camera passed in, so null here does not mean that opening failed.
  EXPECT_EQ(Rt2dOpen(nullptr), nullptr);
  EXPECT_EQ(Rt2dDeviceGetCamera(), nullptr);
  // The toolkit is open all the same: paths can be built.
  Rt2dPath* pPath = Rt2dPathCreate();
  ASSERT_NE(pPath, nullptr);
  Rt2dPathDestroy(pPath);
  Rt2dClose();
  RwCamera* pBare = RwCameraCreate();
  ASSERT_NE(pBare, nullptr);
  // This camera has no raster. Opening still returns it, but the device does not take it as its
  // camera.
  EXPECT_EQ(Rt2dOpen(pBare), pBare);
  EXPECT_EQ(Rt2dDeviceGetCamera(), nullptr);
  EXPECT_FALSE(Rt2dDeviceSetCamera(pBare));
  EXPECT_TRUE(Rt2dDeviceSetCamera(m_pCamera));
  EXPECT_EQ(Rt2dDeviceGetCamera(), m_pCamera);
  // Null is refused, yet it also drops the camera that was set.
  EXPECT_FALSE(Rt2dDeviceSetCamera(nullptr));
  EXPECT_EQ(Rt2dDeviceGetCamera(), nullptr);
  RwCameraDestroy(pBare);
  Rt2dClose();
  ASSERT_EQ(Rt2dOpen(m_pCamera), m_pCamera);
}

}  // namespace
