// The team pipelines on the null device: the records, the six pipelines with their nodes and
// callbacks, the choice of one per dictionary atomic, the device capability for skinning on
// the graphics card, and the players' textures in the skinned and material-effects draws.

#include "tests/engine_team/team_fixture.h"

namespace {

// The helpers share the fixture's pTeam, pDictionary and pMaterial. A drawing test fills entry 0
// of pDictionary first, then calls TwoPlayersWearEntry0, then compares TexturesAtDraws before and
// after it gives one player a texture of its own.
class TeamPipeTest : public TeamTest {
 protected:
  RpTeamPlayer* Player(RwInt32 i) { return RpTeamGetPlayer(pTeam, i); }

  // A textured fan of iTriangles triangles alternating between the two materials (two
  // meshes); skinned to bone 0 when iBones is above 0.
  RpGeometry* TwoMaterialGeometry(RpMaterial* pFirst, RpMaterial* pSecond, RwInt32 iTriangles, RwInt32 iBones) {
    // Geometry takes its first material from the fixture's pMaterial, so that member is swapped
    // for the one call. Without the restore, later plain geometries in the same test would be
    // built with pFirst.
    RpMaterial* pFixtureMaterial = pMaterial;
    pMaterial = pFirst;
    RpGeometry* pGeometry = Geometry(iTriangles, iBones, rpGEOMETRYTEXTURED, pSecond);
    pMaterial = pFixtureMaterial;
    return pGeometry;
  }

  // The stage's texture as the device saw it at each indexed draw of one render.
  std::vector<RwUInt32> TexturesAtDraws(RwUInt32 uStage) {
    // The function returns a vector, so it has to use EXPECT here: gtest's ASSERT macros return
    // from the function and compile only in void ones. The log is cleared after the update begins,
    // which keeps the camera's own calls out of the result.
    EXPECT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    PlatNullDeviceLogClear();
    EXPECT_EQ(RpTeamRender(pTeam), pTeam);
    std::vector<RwUInt32> au;
    // A bound texture stays in force until the next SetTexture on that stage, so the value carries
    // over from draw to draw. A draw before the first SetTexture of this render is recorded as 0,
    // whatever was bound earlier.
    RwUInt32 uTexture = 0;
    for (uint32_t i = 0; i < PlatNullDeviceLogCount(); ++i) {
      const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
      if (std::strcmp(p->pszName, "SetTexture") == 0 && p->auArgs[0] == uStage) uTexture = p->auArgs[1];
      if (std::strcmp(p->pszName, "DrawIndexedPrimitive") == 0) au.push_back(uTexture);
    }
    RwCameraEndUpdate(pCamera);
    return au;
  }

  std::vector<RpMaterial*> apMaterials;
  RpMaterial* Material(RwTexture* pTexture) {
    RpMaterial* p = RpMaterialCreate();
    RpMaterialSetTexture(p, pTexture);
    apMaterials.push_back(p);
    return p;
  }
  // The test's own references to its materials go first, while the engine that the fixture set up
  // is still running.
  void TearDown() override {
    for (RpMaterial* p : apMaterials) RpMaterialDestroy(p);  // the geometries keep theirs
    TeamTest::TearDown();
  }
  // Two players wearing entry 0 in their one slot.
  void TwoPlayersWearEntry0() {
    // This comes after the dictionary has its entry 0. The unlock at the end builds the draw
    // lists, so elements and activity must be set before it.
    Team(2, 1);
    for (RwInt32 i = 0; i < 2; ++i) {
      RpTeamPlayerSetElement(Player(i), 0, 0);
      RpTeamPlayerSetActivity(Player(i), TRUE);
    }
    ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  }
};

// Each case checks a pipeline's tag, its record and its node. The callbacks are compared just for
// the standard all-in-one node, since the team's skinning nodes leave the loop early.
TEST_F(TeamPipeTest, SixPipelinesHaveTheirNodesAndCallBacks) {
  const struct {
    RwInt32 iIndex;
    const char* pszNode;
    RxD3D8AllInOneRenderCallBack pfnRender;  // NULL: the team's own node
    bool bLit;
  } asCases[] = {
      {rpTEAMPIPELINERIGID, "nodeD3D8AtomicAllInOne.csl", RxD3D8DefaultRenderCallBack, true},
      {rpTEAMPIPELINESKINNED, "nodeTeamSkinAtomicAllInOne.csl", nullptr, true},
      {rpTEAMPIPELINERIGIDMATFX, "nodeD3D8AtomicAllInOne.csl", nullptr, true},
      {rpTEAMPIPELINESKINNEDMATFX, "nodeTeamMatFXSkinAtomicAllInOne.csl", nullptr, true},
      {rpTEAMPIPELINERIGIDSHADOW, "nodeD3D8AtomicAllInOne.csl", TeamRigidShadowRenderCallBack, false},
      {rpTEAMPIPELINESKINNEDSHADOW, "nodeTeamShadowSkinAtomicAllInOne.csl", nullptr, false},
  };
  // The first lit case on the standard node (rigid) fills this in, and the next one (rigid with
  // material effects) must then give the same pointer.
  RxD3D8AllInOneLightingCallBack pfnTeamLighting = nullptr;
  for (const auto& c : asCases) {
    RxPipeline* pPipeline = TeamPipelineGet(c.iIndex);
    ASSERT_NE(pPipeline, nullptr) << c.iIndex;
    EXPECT_EQ(pPipeline->uPluginId, rwID_TEAMPLUGIN);
    EXPECT_EQ(pPipeline->uPluginData, static_cast<RwUInt32>(c.iIndex));
    EXPECT_NE(TeamPipelineRecordFind(pPipeline), nullptr);
    RxPipelineNode* pNode = RxPipelineFindNodeByName(pPipeline, c.pszNode, nullptr, nullptr);
    ASSERT_NE(pNode, nullptr) << c.pszNode;
    if (std::strcmp(c.pszNode, "nodeD3D8AtomicAllInOne.csl") != 0) continue;
    // The rigid material-effects case uses the standard node but lists no callback to compare
    // with. For it the loop checks that one is set, and the end of the test checks that it is not
    // the default one.
    if (c.pfnRender != nullptr) {
      EXPECT_EQ(RxD3D8AllInOneGetRenderCallBack(pNode), c.pfnRender) << c.iIndex;
    }
    EXPECT_NE(RxD3D8AllInOneGetRenderCallBack(pNode), nullptr);
    RxD3D8AllInOneLightingCallBack pfnLighting = RxD3D8AllInOneGetLightingCallBack(pNode);
    if (!c.bLit) {
      EXPECT_EQ(pfnLighting, nullptr) << "shadows are not lit";
      continue;
    }
    ASSERT_NE(pfnLighting, nullptr);
    EXPECT_NE(pfnLighting, RxD3D8AtomicDefaultLightingCallBack);
    if (pfnTeamLighting == nullptr) pfnTeamLighting = pfnLighting;
    EXPECT_EQ(pfnLighting, pfnTeamLighting) << "one team lighting callback";
  }
  EXPECT_NE(RxD3D8AllInOneGetRenderCallBack(
                RxPipelineFindNodeByName(TeamPipelineGet(rpTEAMPIPELINERIGIDMATFX), "nodeD3D8AtomicAllInOne.csl",
                                         nullptr, nullptr)),
            RxD3D8DefaultRenderCallBack);
}

// The table has room for ten: the six team pipelines leave four places, which the loop fills. The
// next registration must be refused with -1 and must not disturb the others.
TEST_F(TeamPipeTest, TenRecordsAndNoMore) {
  // The team's six pipelines hold six records.
  std::vector<RwInt32> aiRecords;
  for (int i = 0; i < 4; ++i) {
    const RwInt32 iRecord = TeamPipelineRecordRegister(RxPipelineCreate(), nullptr, nullptr);
    ASSERT_GE(iRecord, 0);
    aiRecords.push_back(iRecord);
  }
  RxPipeline* pEleventh = RxPipelineCreate();
  EXPECT_EQ(TeamPipelineRecordRegister(pEleventh, nullptr, nullptr), -1);
  RxPipelineDestroy(pEleventh);
  // Removing one frees its record for the next.
  TeamPipelineRecordRemove(aiRecords[1]);
  // The table was full before the removal, so the freed place is the one place left and the new
  // pipeline has to get the same index back.
  const RwInt32 iAgain = TeamPipelineRecordRegister(RxPipelineCreate(), nullptr, nullptr);
  EXPECT_EQ(iAgain, aiRecords[1]);
  aiRecords[1] = iAgain;
  for (RwInt32 i : aiRecords) TeamPipelineRecordRemove(i);
  EXPECT_NE(TeamPipelineGet(rpTEAMPIPELINERIGID), nullptr) << "the team's own records are untouched";
}

// The slot decides first: 5 and 6 give a shadow pipeline with or without effects. In the body
// slots the effects pick the material-effects variant. Element types 0 and 3 get the answer 0, in
// a body slot as in a shadow slot.
TEST_F(TeamPipeTest, ChoiceByTypeSlotAndEffects) {
  RpMaterial* pEffect = Material(nullptr);
  ASSERT_NE(RpMatFXMaterialSetEffects(pEffect, rpMATFXEFFECTENVMAP), nullptr);
  RpAtomic* pPlain = Source(Geometry(2));
  // The effect is on the second material alone, so the choice has to look at all of a geometry's
  // materials and not just the first.
  RpAtomic* pWithEffect = Source(TwoMaterialGeometry(pMaterial, pEffect, 2, 0));
  const struct {
    RpAtomic* pAtomic;
    RwInt32 iType;
    RwUInt32 uSlot;
    RwInt32 iPipeline;
  } asCases[] = {
      {pPlain, rpTEAMELEMENTRIGID, 0, rpTEAMPIPELINERIGID},
      {pPlain, rpTEAMELEMENTSKINNED, 4, rpTEAMPIPELINESKINNED},
      {pPlain, rpTEAMELEMENTRIGID, 5, rpTEAMPIPELINERIGIDSHADOW},
      {pPlain, rpTEAMELEMENTSKINNED, 6, rpTEAMPIPELINESKINNEDSHADOW},
      {pWithEffect, rpTEAMELEMENTRIGID, 0, rpTEAMPIPELINERIGIDMATFX},
      {pWithEffect, rpTEAMELEMENTSKINNED, 3, rpTEAMPIPELINESKINNEDMATFX},
      {pWithEffect, rpTEAMELEMENTRIGID, 6, rpTEAMPIPELINERIGIDSHADOW},  // shadows take no effects
      {pWithEffect, rpTEAMELEMENTSKINNED, 5, rpTEAMPIPELINESKINNEDSHADOW},
      {pPlain, 0, 0, 0},
      {pPlain, 3, 6, 0},
  };
  for (const auto& c : asCases) {
    EXPECT_EQ(TeamPipelineChoose(c.pAtomic, c.iType, c.uSlot), c.iPipeline) << c.iType << " in slot " << c.uSlot;
  }
}

// A bone takes three constants, one for each packed matrix row. With 96 constants, 29 bones use 87
// and leave 9; with 256, 82 bones use 246 and leave 10. One constant fewer than 96, or shader
// version 1.0, gives a limit of 0. The function works on plain numbers, so the test needs no
// engine.
TEST(TeamSkinCapsTest, BoneLimitNeedsVertexShaders11AndNinetySixConstants) {
  const struct {
    RwUInt32 uVersion;
    RwUInt32 uConstants;
    RwUInt32 uLimit;
  } asCases[] = {
      {0xFFFE0101u, 96, 29}, {0xFFFE0101u, 95, 0}, {0xFFFE0100u, 96, 0},
      {0xFFFE0101u, 256, 82}, {0, 0, 0},
  };
  for (const auto& c : asCases) {
    EXPECT_EQ(TeamSkinBoneLimitOfCaps(c.uVersion, c.uConstants), c.uLimit) << std::hex << c.uVersion << " " << std::dec
                                                                           << c.uConstants;
  }
}

TEST_F(TeamPipeTest, DeviceWithoutVertexShadersSkinsOnTheProcessor) {
  EXPECT_EQ(TeamSkinBoneLimit(), 0u);
  EXPECT_FALSE(TeamSkinUsesVertexShaders(nullptr));
}

TEST_F(TeamPipeTest, SkinnedBodiesWearTheirPlayersTextures) {
  RwTexture* pOwnA = Texture();
  RwTexture* pOwnB = Texture();
  RwTexture* pShirt = Texture();
  RpMaterial* pA = Material(pOwnA);
  RpMaterial* pB = Material(pOwnB);
  pDictionary = RpTeamDictionaryCreate(1);
  RpTeamDictionarySetElement(pDictionary, Source(TwoMaterialGeometry(pA, pB, 4, 4)), rpTEAMELEMENTSKINNED, 0);
  TwoPlayersWearEntry0();
  // This first render is the baseline. Its draws come as player 0's two meshes and then player 1's
  // two, so index 2 is the first mesh of player 1.
  const std::vector<RwUInt32> auOwn = TexturesAtDraws(0);
  ASSERT_EQ(auOwn.size(), 4u) << "two meshes for each of two players";
  EXPECT_NE(auOwn[0], auOwn[1]) << "each mesh its material's texture";
  EXPECT_EQ(auOwn[2], auOwn[0]);
  EXPECT_EQ(auOwn[3], auOwn[1]);

  // The replacement belongs to one material and one player, and it shows at the next render
  // without a lock or unlock of the team.
  RpTeamMaterialSetPlayerTexture(pA, Player(1), pShirt);
  const std::vector<RwUInt32> auShirt = TexturesAtDraws(0);
  ASSERT_EQ(auShirt.size(), 4u);
  EXPECT_EQ(auShirt[0], auOwn[0]) << "player 0 keeps the material's texture";
  // The shirt's device texture is not known to the test, so it is recognised by differing from
  // both of the materials' own textures.
  EXPECT_NE(auShirt[2], auOwn[0]) << "player 1 wears its shirt";
  EXPECT_NE(auShirt[2], auOwn[1]);
  EXPECT_EQ(auShirt[3], auOwn[1]) << "the other material is not replaced";
}

TEST_F(TeamPipeTest, DualPassTakesThePlayersSecondTexture) {
  RwTexture* pBase = Texture();
  RwTexture* pDual = Texture();
  RwTexture* pPlayerDual = Texture();
  RpMaterial* pA = Material(pBase);
  // The effect goes on the material before the atomic enters the dictionary, and the entry is then
  // checked to have the material-effects pipeline. With the plain rigid pipeline the comparison
  // below would say nothing about the dual pass.
  ASSERT_NE(RpMatFXMaterialSetEffects(pA, rpMATFXEFFECTDUAL), nullptr);
  RpMatFXMaterialSetupDualTexture(pA, pDual, 9, 1);
  pDictionary = RpTeamDictionaryCreate(1);
  RpTeamDictionarySetElement(pDictionary, Source(TwoMaterialGeometry(pA, pA, 2, 0), kTeamTestFirstNodeId + 1),
                             rpTEAMELEMENTRIGID, 0);
  ASSERT_EQ(RpTeamDictionaryGetLODElement(pDictionary, 0, 0)->pPipeline, TeamPipelineGet(rpTEAMPIPELINERIGIDMATFX));
  TwoPlayersWearEntry0();
  // Stage 1 is where the second texture is looked for.
  const std::vector<RwUInt32> auOwn = TexturesAtDraws(1);
  ASSERT_FALSE(auOwn.empty());
  RpTeamMaterialSetPlayerDualTexture(pA, Player(1), pPlayerDual);
  const std::vector<RwUInt32> auPlayers = TexturesAtDraws(1);
  ASSERT_EQ(auPlayers.size(), auOwn.size());
  // Both players wear the same entry and are drawn in player order, so the first half of the draws
  // belongs to player 0 and the second half to player 1. An odd count would break that split.
  ASSERT_EQ(auOwn.size() % 2, 0u);
  const size_t uHalf = auOwn.size() / 2;
  // Player 0's passes are unchanged; player 1's second pass binds another texture.
  for (size_t i = 0; i < uHalf; ++i) EXPECT_EQ(auPlayers[i], auOwn[i]) << i;
  // One differing draw in player 1's half is enough, because not each of its passes has to bind
  // the player's texture.
  bool bChanged = false;
  for (size_t i = uHalf; i < auOwn.size(); ++i) bChanged |= auPlayers[i] != auOwn[i];
  EXPECT_TRUE(bChanged);
}

}  // namespace
