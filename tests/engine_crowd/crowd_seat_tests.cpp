// The crowd's geometry: seat rows and widths, the pairing of stand triangles into quads,
// the seats raised on them, the materials and the world box, and the refusals.

#include <cmath>

#include "tests/engine_crowd/crowd_bytes.h"
#include "tests/engine_crowd/crowd_fixture.h"

namespace {

TEST(CrowdSeatRows, RowsRunFromTheTopRowDownToTheRowAboveTheBottom) {
  struct Case {
    RwReal vT, vB;
    RwUInt32 d;
    RwInt32 iCount, iFirst, iLast;
  } const aCases[] = {
      {0.10f, 0.50f, 10, 4, 1, 4},   // rows 1, 2, 3 and 4
      {0.12f, 0.18f, 10, 0, 2, 0},   // too short for one row
      {0.0f, 1.0f, 5, 5, 0, 4},
      {0.25f, 0.25f, 10, 0, 0, -1},  // no height in v: no seats, no division
      {0.5f, 0.1f, 10, 0, 0, -1},    // upside down
      {0.0f, 1.0f, 0, 0, 0, -1},     // no rows per unit
  };
  for (const Case& c : aCases) {
    RwInt32 iFirst = -99, iLast = -99;
    EXPECT_EQ(CrowdSeatRows(c.vT, c.vB, c.d, &iFirst, &iLast), c.iCount) << c.vT << " " << c.vB;
    if (c.iCount > 0) {
      EXPECT_EQ(iFirst, c.iFirst);
      EXPECT_EQ(iLast, c.iLast);
    }
  }
}

TEST(CrowdSeatRows, WidthIsTheNearestWholeNumberOfFigures) {
  EXPECT_EQ(CrowdSeatWidth(0.0f, 0.26f, 8), 2);
  EXPECT_EQ(CrowdSeatWidth(0.5f, 0.8125f, 8), 3);  // 2.5 rounds up
  EXPECT_EQ(CrowdSeatWidth(0.1f, 0.1f, 8), 0);
}

TEST(CrowdSectionFrames, EightFramesSpreadTwoSectionsAFrame) {
  std::vector<RwInt32> ai;
  for (RwUInt32 i = 0; i < rpCROWDSECTIONS; ++i) ai.push_back(CrowdSectionFrame(0, i, 8));
  EXPECT_EQ(ai, (std::vector<RwInt32>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
  // At a time of the whole duration the base is n: every section wraps once.
  EXPECT_EQ(CrowdBaseFrame(1.0f, 1.0f, 8), 8);
  EXPECT_EQ(CrowdSectionFrame(8, 3, 8), 1);
  // A clock set far outside still shows one of the animation's frames.
  EXPECT_EQ(CrowdSectionFrame(CrowdBaseFrame(5.0f, 1.0f, 5), 0, 5), 0);
  EXPECT_EQ(CrowdBaseFrame(-1.0f, 1.0f, 5), 0);
  EXPECT_EQ(CrowdBaseFrame(0.5f, 0.0f, 5), 0);
}

using CrowdStandTest = CrowdEngine;

TEST_F(CrowdStandTest, TrianglesSharingADiagonalBecomeOneQuadInCornerOrder) {
  // Corners: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; the diagonal 0-2.
  RpAtomic* pStand = Block(0.1f, 0.5f, 1.0f);
  RpGeometry* pGeometry = RpAtomicGetGeometry(pStand);
  ASSERT_EQ(CrowdPrepareStand(pGeometry), 1);
  const RwUInt16* a = pGeometry->pTriangles[0].auVertIndex;
  const RwUInt16* b = pGeometry->pTriangles[1].auVertIndex;
  EXPECT_EQ((std::array<int, 3>{a[0], a[1], a[2]}), (std::array<int, 3>{3, 2, 0}));  // BL, BR, TL
  EXPECT_EQ((std::array<int, 3>{b[0], b[1], b[2]}), (std::array<int, 3>{1, 0, 2}));  // TR, TL, BR
  EXPECT_TRUE(CrowdStandQuadIsWhole(pGeometry, 0));
  // The mesh was rewritten with the quad.
  const RpMesh* pMesh = RpMeshHeaderGetMeshes(pGeometry->pMesh);
  ASSERT_EQ(pMesh->uNumIndices, 6u);
  EXPECT_EQ((std::vector<RwUInt16>(pMesh->puIndices, pMesh->puIndices + 6)),
            (std::vector<RwUInt16>{3, 2, 0, 1, 0, 2}));
  EXPECT_NE(pGeometry->uLockedSinceLastInst, 0);
}

TEST_F(CrowdStandTest, OnlyADiagonalEdgeInTextureSpacePairs) {
  const RwRGBA w = {255, 255, 255, 255};
  // Triangles (0, 1, 2) and (1, 0, 3) share the edge 0-1, whose ends lie as given in (u, v).
  struct Case {
    const char* pszName;
    RwReal u0, v0, u1, v1, u2, v2, u3, v3;
    bool bPaired;
  } const aCases[] = {
      {"diagonal", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, true},
      {"horizontal", 0.0f, 0.5f, 1.0f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f, false},
      {"vertical", 0.5f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.5f, false},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszName);
    RpAtomic* pStand = Stand({{{0, 0, 0}, c.u0, c.v0, w}, {{1, 1, 0}, c.u1, c.v1, w}, {{1, 0, 0}, c.u2, c.v2, w},
                              {{0, 1, 0}, c.u3, c.v3, w}},
                             {{0, 1, 2}, {1, 0, 3}});
    RpGeometry* pGeometry = RpAtomicGetGeometry(pStand);
    ASSERT_EQ(CrowdPrepareStand(pGeometry), 1);
    EXPECT_EQ(CrowdStandQuadIsWhole(pGeometry, 0), c.bPaired);
    if (!c.bPaired) EXPECT_EQ(CrowdCountSeats(pGeometry, 10), 0);
  }
}

TEST_F(CrowdStandTest, QuadsArePutInMaterialOrderAndPairWithTheFirstLaterPartner) {
  const RwRGBA w = {255, 255, 255, 255};
  // Two blocks side by side, their triangles interleaved: the right block (triangles 0 and 2)
  // of material 1, the left block (1 and 3) of material 0.
  std::vector<StandCorner> asCorners = {
      {{0, 1, 0}, 0.0f, 0.0f, w},  {{1, 1, 0}, 1.0f, 0.0f, w}, {{1, 0, 0}, 1.0f, 1.0f, w}, {{0, 0, 0}, 0.0f, 1.0f, w},
      {{-1, 1, 0}, 0.0f, 0.0f, w}, {{0, 1, 0}, 1.0f, 0.0f, w}, {{0, 0, 0}, 1.0f, 1.0f, w}, {{-1, 0, 0}, 0.0f, 1.0f, w}};
  RpAtomic* pStand =
      Stand(asCorners, {{0, 1, 2}, {4, 5, 6}, {0, 2, 3}, {4, 6, 7}}, {0, 0, 20}, {1, 0, 1, 0}, 2);
  RpGeometry* pGeometry = RpAtomicGetGeometry(pStand);
  ASSERT_EQ(CrowdPrepareStand(pGeometry), 2);
  EXPECT_EQ(pGeometry->pTriangles[0].iMatIndex, 0);
  EXPECT_EQ(pGeometry->pTriangles[2].iMatIndex, 1);
  EXPECT_TRUE(CrowdStandQuadIsWhole(pGeometry, 0));
  EXPECT_TRUE(CrowdStandQuadIsWhole(pGeometry, 1));
  const RwUInt16* a = pGeometry->pTriangles[0].auVertIndex;
  EXPECT_EQ((std::array<int, 3>{a[0], a[1], a[2]}), (std::array<int, 3>{7, 6, 4}));
  const RwUInt16* b = pGeometry->pTriangles[3].auVertIndex;
  EXPECT_EQ((std::array<int, 3>{b[0], b[1], b[2]}), (std::array<int, 3>{1, 0, 2}));
  // The two meshes (one per material) take the quads in order.
  const RpMesh* ps = RpMeshHeaderGetMeshes(pGeometry->pMesh);
  ASSERT_EQ(pGeometry->pMesh->uNumMeshes, 2u);
  EXPECT_EQ(ps[0].puIndices[0], 7);
  EXPECT_EQ(ps[1].puIndices[0], 3);
}

TEST_F(CrowdStandTest, StandWithoutTextureCoordinatesIsRefused) {
  const RwRGBA w = {255, 255, 255, 255};
  RpAtomic* pStand = Stand({{{0, 0, 0}, 0, 0, w}, {{1, 0, 0}, 1, 1, w}, {{0, 1, 0}, 0, 1, w}}, {{0, 1, 2}},
                           {0, 0, 20}, {}, 1, false);
  EXPECT_EQ(CrowdPrepareStand(RpAtomicGetGeometry(pStand)), -1);
  EXPECT_EQ(Crowd(Param(pStand)), nullptr);
}

using CrowdSeatTest = CrowdEngine;

TEST_F(CrowdSeatTest, SeatsStandOnTheirRowsWithFeetAtTheBottomOfTheFigures) {
  // 2 units across, u 0 to 0.26 (2 figures a seat at 8 a unit), v 0.1 to 0.5 at 10 rows a unit.
  RpAtomic* pStand = Block(0.1f, 0.5f, 0.26f);
  RpCrowd* pCrowd = Crowd(Param(pStand));
  ASSERT_NE(pCrowd, nullptr);
  EXPECT_EQ(RpCrowdGetParam(pCrowd)->pBase, nullptr);
  const RpGeometry* pSeats = Seats(pCrowd);
  ASSERT_EQ(pSeats->iNumVertices, 16);
  ASSERT_EQ(pSeats->iNumTriangles, 8);
  const RwV3d* pv = pSeats->pMorphTargets[0].pVerts;
  const RwTexCoords* puv = pSeats->apTexCoords[0];
  const RwRGBA* pc = pSeats->pPreLitLum;
  for (int s = 0; s < 4; ++s) {
    const int k = s + 1;
    const RwReal t = (static_cast<RwReal>(k) / 10.0f - 0.1f) / 0.4f;
    const RwReal y = 2.0f - 2.0f * t;  // the back (top of the stand) is at y 2
    SCOPED_TRACE(s);
    EXPECT_NEAR(pv[4 * s].x, 0.0f, 1e-5f);
    EXPECT_NEAR(pv[4 * s].y, y, 1e-5f);
    EXPECT_NEAR(pv[4 * s + 1].x, 2.0f, 1e-5f);
    EXPECT_NEAR(pv[4 * s + 2].y, y + 0.25f, 1e-5f);  // raised by the scaled height
    EXPECT_NEAR(pv[4 * s + 3].x, 2.0f, 1e-5f);
    // Feet at v 1, top at v 0; two figures of sixteen across.
    EXPECT_EQ(puv[4 * s].v, 1.0f);
    EXPECT_EQ(puv[4 * s + 1].v, 1.0f);
    EXPECT_EQ(puv[4 * s + 2].v, 0.0f);
    EXPECT_EQ(puv[4 * s + 3].v, 0.0f);
    EXPECT_NEAR(puv[4 * s + 1].u - puv[4 * s].u, 2.0f / 16.0f, 1e-6f);
    EXPECT_EQ(puv[4 * s].u, puv[4 * s + 2].u);
    const RwReal fSixteenths = puv[4 * s].u * 16.0f;
    EXPECT_EQ(fSixteenths, std::floor(fSixteenths));
    // Colours from the top's 100 toward the bottom's 200, truncated.
    EXPECT_NEAR(pc[4 * s].red, 100.0f + t * 100.0f, 1.0f);
    EXPECT_LE(pc[4 * s].red, 100.0f + t * 100.0f + 0.01f) << "truncated, not rounded";
    EXPECT_EQ(pc[4 * s + 2].blue, pc[4 * s].blue);
    EXPECT_EQ(pc[4 * s + 1].green, pc[4 * s].green);
  }
}

TEST_F(CrowdSeatTest, WindingFollowsTheSideTheFiguresFace) {
  // Seen from the front the seat triangles must turn the same way as the stand: the
  // stand's (top-left - bottom-left) x H . (bottom-right - bottom-left) decides.
  struct Case {
    RwReal fHeightSign;
    bool bSwapped;
  } const aCases[] = {{1.0f, false}, {-1.0f, true}};
  for (const Case& c : aCases) {
    RpAtomic* pStand = Block(0.1f, 0.5f, 0.26f);
    RpCrowdParam s = Param(pStand);
    // Lay the stand flat (back away along +z) so that H = y is out of its plane.
    RpGeometry* pGeometry = RpAtomicGetGeometry(pStand);
    for (int i = 0; i < 4; ++i) {
      RwV3d& v = pGeometry->pMorphTargets[0].pVerts[i];
      v = {v.x, 0.0f, v.y};
    }
    s.vHeight = {0.0f, c.fHeightSign, 0.0f};
    RpCrowd* pCrowd = Crowd(s);
    ASSERT_NE(pCrowd, nullptr);
    // Find seat 0's triangles (the meshes were sorted, the triangle array keeps seat order).
    const RpTriangle* ps = Seats(pCrowd)->pTriangles;
    const std::array<int, 3> aFirst = {ps[0].auVertIndex[0], ps[0].auVertIndex[1], ps[0].auVertIndex[2]};
    const std::array<int, 3> aSecond = {ps[1].auVertIndex[0], ps[1].auVertIndex[1], ps[1].auVertIndex[2]};
    // TL - BL = (0, 0, 2); x (0, +-1, 0) = (-+2, 0, 0); . BR - BL = (2, 0, 0): negative for up.
    if (c.fHeightSign > 0) {
      EXPECT_EQ(aFirst, (std::array<int, 3>{0, 2, 1}));
      EXPECT_EQ(aSecond, (std::array<int, 3>{3, 1, 2}));
    } else {
      EXPECT_EQ(aFirst, (std::array<int, 3>{0, 1, 2}));
      EXPECT_EQ(aSecond, (std::array<int, 3>{3, 2, 1}));
    }
  }
}

TEST_F(CrowdSeatTest, SeatsSpreadOverSixtyFourMaterialsEachMeshInSeatOrder) {
  // One block of 40 rows: 40 seats.
  RpAtomic* pStand = Block(0.0f, 1.0f, 1.0f);
  RpCrowd* pCrowd = Crowd(Param(pStand, 40));
  ASSERT_NE(pCrowd, nullptr);
  const RpGeometry* pSeats = Seats(pCrowd);
  EXPECT_EQ(pSeats->iNumTriangles, 80);
  EXPECT_EQ(pCrowd->sSections.uNumSections, rpCROWDSECTIONS);
  for (RwInt32 s = 0; s < 40; ++s) {
    EXPECT_EQ(pSeats->pTriangles[2 * s].iMatIndex, pSeats->pTriangles[2 * s + 1].iMatIndex) << s;
  }
  RwInt32 iIndices = 0;
  const RpMesh* ps = RpMeshHeaderGetMeshes(pSeats->pMesh);
  for (RwUInt32 m = 0; m < pSeats->pMesh->uNumMeshes; ++m) {
    const RpMesh& sMesh = ps[m];
    iIndices += static_cast<RwInt32>(sMesh.uNumIndices);
    EXPECT_EQ(sMesh.uNumIndices % 6, 0u);
    for (RwUInt32 i = 6; i < sMesh.uNumIndices; i += 6) {
      EXPECT_LT(sMesh.puIndices[i - 6] / 4, sMesh.puIndices[i] / 4) << "seats in generation order";
    }
    bool bKnown = false;
    for (RwUInt32 i = 0; i < rpCROWDMATERIALS; ++i) bKnown |= pCrowd->sSections.ppMaterials[i] == sMesh.pMaterial;
    EXPECT_TRUE(bKnown);
  }
  EXPECT_EQ(iIndices, 240);
  EXPECT_GT(pSeats->pMesh->uNumMeshes, 10u) << "40 seats land on many of the 64 materials";
}

TEST_F(CrowdSeatTest, WorldBoxHoldsTheSeatsWhereTheStandStands) {
  // The stand's frame scaled to a hundredth and moved: the crowd follows it, figures as tall
  // as the height asks in the world.
  RpAtomic* pStand = Block(0.0f, 1.0f, 1.0f, {0, 0, 0}, 200.0f, 200.0f);
  RwFrame* pFrame = RpAtomicGetFrame(pStand);
  const RwV3d vHundredth = {0.01f, 0.01f, 0.01f}, vAt = {-1.0f, -1.0f, 20.0f};
  RwFrameScale(pFrame, &vHundredth, rwCOMBINEPOSTCONCAT);
  RwFrameTranslate(pFrame, &vAt, rwCOMBINEPOSTCONCAT);
  RpCrowd* pCrowd = Crowd(Param(pStand, 5));
  ASSERT_NE(pCrowd, nullptr);
  const RwBBox& s = pCrowd->sSections.sWorldBox;
  EXPECT_NEAR(s.inf.x, -1.0f, 1e-4f);
  EXPECT_NEAR(s.sup.x, 1.0f, 1e-4f);
  EXPECT_NEAR(s.inf.z, 20.0f, 1e-4f);
  EXPECT_NEAR(s.sup.z, 20.0f, 1e-4f);
  // Top row k = 0 at the back (y 1 in the world), raised by 0.25 world units.
  EXPECT_NEAR(s.sup.y, 1.25f, 1e-4f);
  EXPECT_NEAR(s.inf.y, -1.0f + 0.4f, 1e-4f);  // the last row, k = 4 of 5
}

TEST_F(CrowdSeatTest, RefusalsMakeNoCrowdAndKeepNothing) {
  // Too many seats for 16-bit indices (16,384 rows), no seats at all, no texture columns.
  RpCrowdParam sMany = Param(Block(0.0f, 1.0f, 1.0f), 16384);
  EXPECT_EQ(Crowd(sMany), nullptr);
  RpCrowdParam sAtLimit = Param(Block(0.0f, 1.0f, 1.0f), 16383);
  RpCrowd* pLimit = Crowd(sAtLimit);
  ASSERT_NE(pLimit, nullptr) << "16,383 seats still fit";
  EXPECT_EQ(Seats(pLimit)->iNumVertices, 65532);
  Destroy(pLimit);
  EXPECT_EQ(Crowd(Param(Block(0.12f, 0.18f, 1.0f))), nullptr);
  RpCrowdParam sNoColumns = Param(Block(0.0f, 1.0f, 1.0f));
  sNoColumns.uTextureColumns = 0;
  EXPECT_EQ(Crowd(sNoColumns), nullptr);
  EXPECT_EQ(RpCrowdCreate(nullptr), nullptr);
  // Every texture reference taken on the way was given back.
  for (RwTexture* p : apParamTextures) EXPECT_EQ(p->iRefCount, 1);
}

TEST_F(CrowdSeatTest, OutOfMemoryIsRecordedUnderThePlugin) {
  RpCrowdParam s = Param(Block(0.1f, 0.5f, 0.26f));
  const size_t uCrowd = sizeof(RpCrowd) + 2 * sizeof(RwTexture*) + 2 * sizeof(RpCrowdAnimation*);
  TheCountedMemory().uRefuseSize = uCrowd;
  RwError sError;
  RwErrorGet(&sError);
  EXPECT_EQ(Crowd(s), nullptr);
  RwErrorGet(&sError);
  EXPECT_EQ(static_cast<RwUInt32>(sError.iErrorCode), 0x80000013u);
  // The material array.
  TheCountedMemory().uRefuseSize = sizeof(RpMaterial*) * rpCROWDMATERIALS;
  EXPECT_EQ(Crowd(s), nullptr);
  TheCountedMemory().uRefuseSize = 0;
  for (RwTexture* p : apParamTextures) EXPECT_EQ(p->iRefCount, 1);
}

TEST_F(CrowdSeatTest, TwoEngineStartsBuildTheSameCrowd) {
  auto build = [this]() {
    RpCrowd* pCrowd = Crowd(Param(Block(0.0f, 1.0f, 1.0f), 30));
    EXPECT_NE(pCrowd, nullptr);
    return CrowdGeometryBytes(pCrowd);
  };
  const std::vector<RwUInt8> auFirst = build();
  Stop();
  ASSERT_TRUE(Start());
  const std::vector<RwUInt8> auSecond = build();
  EXPECT_FALSE(auFirst.empty());
  EXPECT_EQ(auFirst, auSecond);
}

}  // namespace
