// The debug shape registry: discs and circles built into their slot groups, the circle
// limit, colours in vertex order, and releases that free each shape once.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/src/rwcore.h"
#include "lib/system/debugdraw/debugdraw.h"
#include "tests/support/counted_memory.h"

namespace {

// Exercises the debug shape registry inside a fully started engine, which the fixture brings up
// and takes down around each test, so no shape or slot carries over. Shapes are created through
// the public calls, then read back both through the returned pointer and through the numbered
// slots, which must agree. The engine runs on counting memory functions, so the tests can also
// tell how many blocks the registry holds or has given back.
class DebugDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RwEngineInit(CountedMemoryFunctions(), 0, 0x180000));
    RwEngineOpenParams sParams = {nullptr};
    ASSERT_TRUE(RwEngineOpen(&sParams));
    ASSERT_TRUE(RwEngineStart());
    ASSERT_EQ(DebugDrawInit(), 1);
  }
  // Undoes SetUp in reverse, so the shapes go while the engine's memory functions still work.
  // EXPECT rather than ASSERT lets the later steps run when an earlier one fails.
  void TearDown() override {
    EXPECT_EQ(DebugDrawShutdown(), 1);
    EXPECT_TRUE(RwEngineStop());
    EXPECT_TRUE(RwEngineClose());
    EXPECT_TRUE(RwEngineTerm());
  }
};

TEST_F(DebugDrawTest, SetUpMakesTheScaleMatrix) {
  const RwMatrix* pScale = DebugDrawGetScaleMatrix();
  ASSERT_NE(pScale, nullptr);
  EXPECT_FLOAT_EQ(pScale->right.x, 0.111f);
  EXPECT_FLOAT_EQ(pScale->up.y, 0.111f);
  EXPECT_FLOAT_EQ(pScale->at.z, 0.111f);
  EXPECT_EQ(DebugDrawKindCount(), 0);
}

TEST_F(DebugDrawTest, DiscsGoInTheirGroupWithTheirKindAndSwappedColour) {
  S_DebugDisc* psFilled = DebugDrawCreateDisc(0.0f, 2.0f, 16, 2, 1.0f, 0.0f, 3.0f, 0xFF102030u, 1, nullptr);
  S_DebugDisc* psRing = DebugDrawCreateDisc(1.0f, 2.0f, 8, 1, 0.0f, 0.0f, 0.0f, 0x80AABBCCu, 0, nullptr);
  ASSERT_NE(psFilled, nullptr);
  ASSERT_NE(psRing, nullptr);
  // Filled and outline discs share one slot group and take its slots in order of creation.
  EXPECT_EQ(DebugDrawGetSlot(150), psFilled);
  EXPECT_EQ(DebugDrawGetSlot(151), psRing);
  ASSERT_EQ(DebugDrawKindCount(), 2);
  EXPECT_EQ(DebugDrawGetKind(0), kDebugDrawKindFilled);
  EXPECT_EQ(DebugDrawGetKind(1), kDebugDrawKindOutline);
  // Red and blue change places while alpha and green stay: 0xFF102030 becomes 0xFF302010.
  EXPECT_EQ(psFilled->uColour, 0xFF302010u);
  EXPECT_EQ(psFilled->aTop[0][0].uColour, 0xFF302010u);
  EXPECT_EQ(psRing->uColour, 0x80CCBBAAu);
  // Outer ring, a quarter of the way round: (sin, 0, cos) x radius; each ring closes on its
  // first vertex; the faces face apart.
  EXPECT_NEAR(psFilled->aTop[2][4].objVertex.x, 2.0f, 1e-5f);
  EXPECT_NEAR(psFilled->aTop[2][4].objVertex.z, 0.0f, 1e-5f);
  // Two rings between radius 0 and 2 put ring 1 at 0 + 2 x 1/2 = 1.
  EXPECT_NEAR(psFilled->aTop[1][0].objVertex.z, 1.0f, 1e-5f);
  // Compared exactly, not within a tolerance: 16 segments take 17 vertices, and the last must meet
  // the first.
  EXPECT_EQ(psFilled->aTop[2][16].objVertex.z, psFilled->aTop[2][0].objVertex.z);
  EXPECT_EQ(psFilled->aTop[0][0].objNormal.z, -1.0f);
  EXPECT_EQ(psFilled->aBottom[0][0].objNormal.z, 1.0f);
  EXPECT_EQ(psFilled->aTop[0][0].u, 1.0f);
  EXPECT_EQ(psFilled->auTopIndices[16], 16);
  EXPECT_EQ(psFilled->vPosition.x, 1.0f);

  // A rebuild changes the object in place and registers nothing.
  EXPECT_EQ(DebugDrawCreateDisc(0.0f, 4.0f, 16, 2, 0.0f, 0.0f, 0.0f, 0xFF000000u, 1, psFilled), psFilled);
  EXPECT_EQ(DebugDrawGetSlot(152), nullptr);
  EXPECT_EQ(DebugDrawKindCount(), 2);
  EXPECT_NEAR(psFilled->aTop[2][4].objVertex.x, 4.0f, 1e-5f);

  const RwV3d vOrigin = {5.0f, 6.0f, 7.0f};
  DebugDrawSetOrigin(psFilled, &vOrigin);
  EXPECT_EQ(psFilled->vOrigin.y, 6.0f);
}

TEST_F(DebugDrawTest, NinetyNineCirclesAtMostAndPositionsOverTheGivenWords) {
  int iPointA = 0;
  S_DebugCircle* psFirst = DebugDrawCreateCircle(1.5f, 12, 0xFF0000FFu, &iPointA, nullptr, 2.0f);
  ASSERT_NE(psFirst, nullptr);
  EXPECT_EQ(DebugDrawGetSlot(kDebugDrawCircleFirst), psFirst);
  EXPECT_EQ(psFirst->sGiven.pPointA, &iPointA);
  EXPECT_EQ(psFirst->uColour, 0xFFFF0000u);
  // Vertex 3 of 12 is a quarter turn, so x is the full radius; vertex 12 is the full turn, back at
  // z = radius.
  EXPECT_NEAR(psFirst->aVertices[3].objVertex.x, 1.5f, 1e-5f);
  EXPECT_NEAR(psFirst->aVertices[12].objVertex.z, 1.5f, 1e-5f);
  // Starts at 1 because psFirst already counts: 98 more make 99.
  for (int i = 1; i < kDebugDrawCircleLimit; i++)
    ASSERT_NE(DebugDrawCreateCircle(1.0f, 8, 0, nullptr, nullptr, 0.0f), nullptr) << i;
  const int iLive = TheCountedMemory().iLive;
  // 99 circles held: the 100th request is refused and takes nothing.
  EXPECT_EQ(DebugDrawCreateCircle(1.0f, 8, 0, nullptr, nullptr, 0.0f), nullptr);
  // A request that allocated before checking the limit would leave the count higher here.
  EXPECT_EQ(TheCountedMemory().iLive, iLive);
  EXPECT_EQ(DebugDrawGetSlot(kDebugDrawCircleFirst + kDebugDrawCircleLimit), nullptr);

  const RwV3d vAt = {1.0f, 2.0f, 3.0f};
  EXPECT_EQ(DebugDrawSetCirclePosition(psFirst, &vAt), 1);
  EXPECT_EQ(psFirst->vPosition.z, 3.0f);
}

TEST_F(DebugDrawTest, ReleaseAllFreesEachShapeOnce) {
  // Taken after SetUp, so the engine's own blocks are left out and each shape must account for
  // exactly one.
  const int iBefore = TheCountedMemory().iLive;
  DebugDrawCreateDisc(0.0f, 1.0f, 8, 1, 0.0f, 0.0f, 0.0f, 0, 1, nullptr);
  DebugDrawCreateCircle(1.0f, 8, 0, nullptr, nullptr, 0.0f);
  EXPECT_EQ(TheCountedMemory().iLive, iBefore + 2);
  EXPECT_EQ(DebugDrawReleaseAll(), 1);
  EXPECT_EQ(TheCountedMemory().iLive, iBefore);
  EXPECT_EQ(DebugDrawGetSlot(150), nullptr);
  EXPECT_EQ(DebugDrawKindCount(), 0);
  // Allocations less live blocks gives the frees so far. The second release must leave it
  // unchanged, which a stale slot pointer freed again would not.
  const int iFrees = TheCountedMemory().iAllocs - TheCountedMemory().iLive;
  EXPECT_EQ(DebugDrawReleaseAll(), 1);
  EXPECT_EQ(TheCountedMemory().iAllocs - TheCountedMemory().iLive, iFrees);
  // The slots are free again.
  S_DebugDisc* psAgain = DebugDrawCreateDisc(0.0f, 1.0f, 8, 1, 0.0f, 0.0f, 0.0f, 0, 0, nullptr);
  EXPECT_EQ(DebugDrawGetSlot(150), psAgain);
}

}  // namespace
