// Team shadows on the null device: the flattening matrix, the grey of a strength, the states
// a shadow draw sets and gives back, which atomics cast which shadows, and lights that cast
// none.

#include <cmath>
#include <random>

#include "tests/engine_team/team_fixture.h"

namespace {

// The matrix takes every point along v onto the plane, over seeded random planes, directions
// and points.
TEST(TeamShadowMatrixTest, MapsPointsOntoTheGroundAlongTheDirection) {
  std::mt19937 sRandom(20261214);
  std::uniform_real_distribution<float> sUnit(-1.0f, 1.0f);
  for (int iCase = 0; iCase < 200; ++iCase) {
    RwV3d n = {sUnit(sRandom), sUnit(sRandom), sUnit(sRandom)};
    const RwReal fLength = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (fLength < 0.1f) continue;
    n = {n.x / fLength, n.y / fLength, n.z / fLength};
    const RwV3d g = {10 * sUnit(sRandom), 10 * sUnit(sRandom), 10 * sUnit(sRandom)};
    RwV3d d = {sUnit(sRandom), sUnit(sRandom), sUnit(sRandom)};
    const RwReal fAlong = RwV3dDotProduct(&n, &d);
    if (std::fabs(fAlong) < 0.2f) continue;  // nearly level lights are refused before this
    const RwV3d v = {d.x / fAlong, d.y / fAlong, d.z / fAlong};
    RwMatrix sShadow;
    TeamShadowMatrix(&sShadow, &n, &g, &v);
    const RwReal fPlane = RwV3dDotProduct(&n, &g);
    for (int iPoint = 0; iPoint < 4; ++iPoint) {
      const RwV3d q = {10 * sUnit(sRandom), 10 * sUnit(sRandom), 10 * sUnit(sRandom)};
      RwV3d p;
      RwV3dTransformPoints(&p, &q, 1, &sShadow);
      EXPECT_NEAR(RwV3dDotProduct(&n, &p), fPlane, 2e-3f) << "case " << iCase << ": not on the ground";
      // p - q = -t v for the point's height t above the plane.
      const RwReal t = RwV3dDotProduct(&n, &q) - fPlane;
      EXPECT_NEAR(p.x, q.x - t * v.x, 2e-3f * (1 + std::fabs(t * v.x))) << "case " << iCase;
      EXPECT_NEAR(p.y, q.y - t * v.y, 2e-3f * (1 + std::fabs(t * v.y))) << "case " << iCase;
      EXPECT_NEAR(p.z, q.z - t * v.z, 2e-3f * (1 + std::fabs(t * v.z))) << "case " << iCase;
    }
  }
}

TEST(TeamShadowGreyTest, StrengthGivesTheGreyInEveryChannel) {
  const struct {
    RwReal fStrength;
    RwUInt32 uFactor;
  } asCases[] = {
      {1.0f, 0x00000000u}, {0.0f, 0xFFFFFFFFu}, {0.5f, 0x80808080u},  // 127.5 goes to the even 128
      {0.25f, 0xBFBFBFBFu},                                           // 191.25
      {2.0f, 0x00000000u}, {-1.0f, 0xFFFFFFFFu},                      // out of range: no carry
  };
  for (const auto& c : asCases) EXPECT_EQ(TeamShadowTextureFactor(c.fStrength), c.uFactor) << c.fStrength;
}

// Entry 0: a skinned body of 3 triangles with a skinned shadow of 11 in slot 6; entry 1: a
// rigid part of 7 on node 2 with a rigid shadow of 2 in slot 6.
class TeamShadowTest : public TeamTest {
 protected:
  void SetUp() override {
    TeamTest::SetUp();
    pDictionary = RpTeamDictionaryCreate(2);
    RpTeamDictionarySetElement(pDictionary, Source(Geometry(3, 4)), rpTEAMELEMENTSKINNED, 0);
    RpTeamDictionarySetLODElement(pDictionary, Source(Geometry(11, 4)), rpTEAMELEMENTSKINNED, rpTEAMELEMENTSHADOW2, 0);
    RpTeamDictionarySetElement(pDictionary, Source(Geometry(7), kTeamTestFirstNodeId + 2), rpTEAMELEMENTRIGID, 1);
    RpTeamDictionarySetLODElement(pDictionary, Source(Geometry(2), kTeamTestFirstNodeId + 2), rpTEAMELEMENTRIGID,
                                  rpTEAMELEMENTSHADOW2, 1);
    pGround = RwFrameCreate();
    apFrames.push_back(pGround);
    const RwV3d sGround = {0, -2, 0};
    RwFrameTranslate(pGround, &sGround, rwCOMBINEREPLACE);
  }
  RpTeamPlayer* Player(RwInt32 i) { return RpTeamGetPlayer(pTeam, i); }
  void Wear(RwInt32 iPlayer, std::vector<RwInt32> aiEntries) {
    for (size_t s = 0; s < aiEntries.size(); ++s) RpTeamPlayerSetElement(Player(iPlayer), s, aiEntries[s]);
    RpTeamPlayerSetActivity(Player(iPlayer), TRUE);
    RpTeamPlayerSetShadowActivity(Player(iPlayer), TRUE);
  }
  RwFrame* Light(RwV3d sPos) {
    RwFrame* pFrame = RwFrameCreate();
    apFrames.push_back(pFrame);
    RwFrameTranslate(pFrame, &sPos, rwCOMBINEREPLACE);
    return pFrame;
  }
  // The shadow description over the lights with their strengths, on the team.
  void Shadows(std::vector<RwV3d> asLights, std::vector<RwReal> afStrengths) {
    sShadows = {{nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0}, pGround, static_cast<RwUInt32>(asLights.size()),
                rpTEAMELEMENTSHADOW2};
    for (size_t j = 0; j < asLights.size(); ++j) {
      sShadows.apLightFrames[j] = Light(asLights[j]);
      sShadows.afStrengths[j] = afStrengths[j];
    }
    RwFrameSyncDirty();
    RpTeamLock(pTeam, 0x20);
    RpTeamSetShadows(pTeam, &sShadows);
    RpTeamUnlock(pTeam);
  }
  // The texture factors set for each draw of the last render, in draw order (0 for a draw
  // with no factor set before it), next to the primitive counts.
  struct Draw {
    RwUInt32 uPrimitives;
    RwUInt32 uFactor;
    RwUInt32 uClipping;
  };
  // pfnBefore runs inside the camera's update, before the log starts.
  std::vector<Draw> RenderDraws(void (*pfnBefore)() = nullptr) {
    asDrawn.clear();
    EXPECT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    if (pfnBefore != nullptr) pfnBefore();
    PlatNullDeviceLogClear();
    EXPECT_EQ(RpTeamRender(pTeam), pTeam);
    RwD3D8RenderStateFlushCache();
    std::vector<Draw> asDraws;
    RwUInt32 uFactor = 0, uClipping = 0;
    for (uint32_t i = 0; i < PlatNullDeviceLogCount(); ++i) {
      const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
      if (std::strcmp(p->pszName, "SetRenderState") == 0 && p->auArgs[0] == D3DRS_TEXTUREFACTOR) uFactor = p->auArgs[1];
      if (std::strcmp(p->pszName, "SetRenderState") == 0 && p->auArgs[0] == D3DRS_CLIPPING) uClipping = p->auArgs[1];
      if (std::strcmp(p->pszName, "DrawIndexedPrimitive") == 0) asDraws.push_back({p->auArgs[4], uFactor, uClipping});
    }
    RwCameraEndUpdate(pCamera);
    return asDraws;
  }
  static std::vector<RwUInt32> Primitives(const std::vector<Draw>& asDraws) {
    std::vector<RwUInt32> au;
    for (const Draw& d : asDraws) au.push_back(d.uPrimitives);
    return au;
  }

  RwFrame* pGround = nullptr;
  RpTeamShadows sShadows = {};
};

TEST_F(TeamShadowTest, RigidShadowsFollowTheirBoneAndSkinnedBodiesCastTheirOwn) {
  Team(2, 2);
  Wear(0, {0, 1});
  Wear(1, {0, 1});
  RpTeamPlayerSetShadowActivity(Player(1), FALSE);
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  Shadows({{0, 20, 10}, {0, 20, 30}}, {0.5f, 0.25f});
  ASSERT_EQ(TeamSkinBoneLimit(), 0u) << "the null device reports no vertex shaders";
  const std::vector<Draw> asDraws = RenderDraws();
  // Player 0's skinned body, then its two shadows drawn with the body's own vertices; player 1
  // casts none; the rigid parts; then player 0's rigid shadow twice. The 11-triangle skinned
  // shadow geometry is never drawn on this path.
  EXPECT_EQ(Primitives(asDraws), (std::vector<RwUInt32>{3, 3, 3, 3, 7, 7, 2, 2}));
  ASSERT_EQ(asDraws.size(), 8u);
  EXPECT_EQ(asDraws[1].uFactor, 0x80808080u);
  EXPECT_EQ(asDraws[2].uFactor, 0xBFBFBFBFu);
  EXPECT_EQ(asDraws[6].uFactor, 0x80808080u);
  EXPECT_EQ(asDraws[7].uFactor, 0xBFBFBFBFu);
  // The rigid shadow atomic's frame took the player's bone world matrix.
  RpAtomic* pShadow = RpTeamDictionaryGetLODElement(pDictionary, rpTEAMELEMENTSHADOW2, 1);
  EXPECT_EQ(std::memcmp(&RpAtomicGetFrame(pShadow)->sLTM.pos,
                        &RpHAnimFrameGetHierarchy(RpTeamPlayerGetHierarchyFrame(Player(0)))->matrices[2].pos,
                        sizeof(RwV3d)),
            0);
  // The shadow draw's world transform flattens the player onto y = -2.
  D3DMATRIX sWorld;
  RwD3D8GetTransform(D3DTS_WORLD, &sWorld);
  EXPECT_NEAR(sWorld.m[1][1], 0.0f, 1e-5f) << "y collapses onto the ground";
  EXPECT_NEAR(sWorld.m[3][1], -2.0f, 1e-4f);
}

TEST_F(TeamShadowTest, CulledLightHandsItsIndexOnAndClippingFollowsTheFootprint) {
  Team(1, 2);
  Wear(0, {-1, 1});
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  // Behind the camera's back plane, then low to the side so that the footprint crosses a side
  // plane.
  Shadows({{0, 1, 60}, {-30, 2, 10}}, {0.5f, 0.25f});
  const std::vector<Draw> asDraws = RenderDraws();
  ASSERT_EQ(Primitives(asDraws), (std::vector<RwUInt32>{7, 2}));
  EXPECT_EQ(Player(0)->uNumShadowLights, 1u);
  EXPECT_EQ(asDraws[1].uFactor, 0xBFBFBFBFu) << "the second light's shadow took index 0";
  EXPECT_EQ(asDraws[1].uClipping, 1u) << "its footprint crosses a plane";
  Shadows({{0, 20, 10}}, {1.0f});
  const std::vector<Draw> asInside = RenderDraws();
  ASSERT_EQ(asInside.size(), 2u);
  EXPECT_EQ(asInside[1].uFactor, 0u);
  EXPECT_EQ(asInside[1].uClipping, 0u) << "wholly inside: no clipping";
}

TEST_F(TeamShadowTest, NoLightsDrawNoShadowsAndOnlyVisibleBodies) {
  Team(2, 2);
  Wear(0, {0, 1});
  Wear(1, {0, 1});
  const RwV3d sAside = {-100, 0, 10};
  RwFrameTranslate(RpTeamPlayerGetHierarchyFrame(Player(1)), &sAside, rwCOMBINEREPLACE);
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  Shadows({}, {});
  EXPECT_EQ(Primitives(RenderDraws()), (std::vector<RwUInt32>{3, 7}));
  EXPECT_TRUE(Player(0)->uFlags & rpTEAMPLAYERDRAWN);
  EXPECT_FALSE(Player(1)->uFlags & rpTEAMPLAYERDRAWN) << "out of view and no shadow to show";
}

TEST_F(TeamShadowTest, LightLevelWithTheGroundCastsNothingAndLeavesNoNaN) {
  Team(1, 2);
  Wear(0, {-1, 1});
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  // The player's sphere centre is at y = 0 on a ground whose normal is y: a light at y = 0
  // is level with it; the light after it still casts.
  Shadows({{-5, 0, 10}, {0, 20, 10}}, {0.5f, 0.25f});
  const std::vector<Draw> asDraws = RenderDraws();
  RpTeamPlayer* p = Player(0);
  ASSERT_EQ(p->uNumShadowLights, 1u);
  EXPECT_EQ(p->afShadowStrengths[0], 0.25f);
  for (int k = 0; k < 1; ++k) {
    EXPECT_TRUE(std::isfinite(p->asWorldShadowDirections[k].x) && std::isfinite(p->asShadowDirections[k].x));
  }
  EXPECT_EQ(Primitives(asDraws), (std::vector<RwUInt32>{7, 2}));
}

// The render states of a shadow draw as the device sees them.
struct StateSet {
  RwUInt32 uState;
  RwUInt32 uValue;
  bool operator==(const StateSet& o) const { return uState == o.uState && uValue == o.uValue; }
};

TEST_F(TeamShadowTest, StatesAreSetAndGivenBackInOrderWithWhiteFog) {
  Team(1, 2);
  Wear(0, {-1, 1});
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  Shadows({{0, 20, 10}}, {0.5f});
  // States a shadow changes, all set to something else first.
  const StateSet asBefore[] = {{D3DRS_SHADEMODE, D3DSHADE_GOURAUD},   {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
                               {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},   {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
                               {D3DRS_ALPHABLENDENABLE, FALSE},       {D3DRS_ALPHATESTENABLE, TRUE},
                               {D3DRS_FOGENABLE, TRUE},               {D3DRS_FOGCOLOR, 0x00123456u}};
  for (const StateSet& s : asBefore) RwD3D8SetRenderState(s.uState, s.uValue);
  RwD3D8RenderStateFlushCache();
  RenderDraws([] {
    // The stencil states stay as a shadow leaves them (an earlier engine in this process may
    // have left them so): start from the device's defaults.
    RwRenderStateSet(24, reinterpret_cast<void*>(static_cast<intptr_t>(D3DSTENCILOP_KEEP)));
    RwRenderStateSet(25, reinterpret_cast<void*>(static_cast<intptr_t>(D3DCMP_ALWAYS)));
    RwRenderStateSet(26, reinterpret_cast<void*>(static_cast<intptr_t>(0)));
    RwD3D8RenderStateFlushCache();
  });
  std::vector<StateSet> asSeen;
  bool bDrawn = false;
  for (uint32_t i = 0; i < PlatNullDeviceLogCount(); ++i) {
    const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
    if (std::strcmp(p->pszName, "SetRenderState") == 0) asSeen.push_back({p->auArgs[0], p->auArgs[1]});
    if (std::strcmp(p->pszName, "DrawIndexedPrimitive") == 0 && p->auArgs[4] == 2) {
      asSeen.push_back({0xFFFFFFFFu, 0});  // the shadow's draw
      bDrawn = true;
    }
  }
  ASSERT_TRUE(bDrawn);
  const std::vector<StateSet> asExpected = {
      {D3DRS_SHADEMODE, D3DSHADE_FLAT},     {D3DRS_ZFUNC, D3DCMP_LESS},          {D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR},
      {D3DRS_DESTBLEND, D3DBLEND_ZERO},     {D3DRS_ALPHABLENDENABLE, TRUE},      {D3DRS_ALPHATESTENABLE, FALSE},
      {D3DRS_FOGCOLOR, 0xFFFFFFFFu},        {D3DRS_STENCILENABLE, TRUE},         {D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE},
      {D3DRS_STENCILFUNC, D3DCMP_NOTEQUAL}, {D3DRS_STENCILREF, 1},               {D3DRS_TEXTUREFACTOR, 0x80808080u},
      {0xFFFFFFFFu, 0},                     {D3DRS_STENCILENABLE, FALSE},        {D3DRS_FOGCOLOR, 0x00123456u},
      {D3DRS_ALPHABLENDENABLE, FALSE},      {D3DRS_ALPHATESTENABLE, TRUE},       {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},      {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
  };
  // Each expected set in turn, from where the last one was found (other states may come between).
  size_t uAt = 0;
  for (const StateSet& s : asExpected) {
    while (uAt < asSeen.size() && !(asSeen[uAt] == s)) ++uAt;
    ASSERT_LT(uAt, asSeen.size()) << "state " << s.uState << " = " << s.uValue << " missing or out of order";
    ++uAt;
  }
  // Nothing of the set-up is left behind but what is not given back.
  for (const StateSet& s : asBefore) {
    RwUInt32 u = 0;
    RwD3D8GetRenderState(s.uState, &u);
    EXPECT_EQ(u, s.uValue) << s.uState;
  }
}

TEST_F(TeamShadowTest, FogOffLeavesTheFogColourAlone) {
  Team(1, 2);
  Wear(0, {-1, 1});
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  Shadows({{0, 20, 10}}, {0.5f});
  RwD3D8SetRenderState(D3DRS_FOGENABLE, FALSE);
  RwD3D8SetRenderState(D3DRS_FOGCOLOR, 0x00123456u);
  RwD3D8RenderStateFlushCache();
  ASSERT_EQ(RenderDraws().size(), 2u);
  for (uint32_t i = 0; i < PlatNullDeviceLogCount(); ++i) {
    const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
    EXPECT_FALSE(std::strcmp(p->pszName, "SetRenderState") == 0 && p->auArgs[0] == D3DRS_FOGCOLOR);
  }
}

TEST_F(TeamShadowTest, SkinnedBodyClipsOnlyWhenItCrossesThePlanes) {
  Team(1, 1);
  Wear(0, {0});
  RpTeamPlayerSetShadowActivity(Player(0), FALSE);
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  std::vector<Draw> asDraws = RenderDraws();
  ASSERT_EQ(asDraws.size(), 1u);
  EXPECT_EQ(asDraws[0].uClipping, 0u) << "wholly inside";
  // At x = 9.5 and depth 10 the sphere of radius 1 crosses a side plane.
  const RwV3d sEdge = {9.5f, 0, 10};
  RwFrameTranslate(RpTeamPlayerGetHierarchyFrame(Player(0)), &sEdge, rwCOMBINEREPLACE);
  asDraws = RenderDraws();
  ASSERT_EQ(asDraws.size(), 1u);
  EXPECT_EQ(Player(0)->uVisibility, static_cast<RwUInt32>(rpTEAMCLIPPED));
  EXPECT_EQ(asDraws[0].uClipping, 1u);
}

}  // namespace
