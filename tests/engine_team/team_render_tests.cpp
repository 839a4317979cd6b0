// The team render on the null device: batching by element, the lists kept until unlock,
// culling with shadows, pipeline records, the bone matrices and the team lights.

#include <cmath>

#include "tests/engine_team/team_fixture.h"

namespace {

// Entry 0: a skinned body of 3 triangles; entry 1: a skinned body of 5; entry 2: a rigid
// part of 7 following the skeleton's node 2.
class TeamRenderTest : public TeamTest {
 protected:
  // The triangle counts 3, 5 and 7 differ so that the primitive counts returned by Render tell
  // which entry each draw came from. The sources are created in entry order, so apSources[1] is
  // the body of 5 triangles.
  void SetUp() override {
    TeamTest::SetUp();
    pDictionary = RpTeamDictionaryCreate(3);
    RpTeamDictionarySetElement(pDictionary, Source(Geometry(3, 4)), rpTEAMELEMENTSKINNED, 0);
    RpTeamDictionarySetElement(pDictionary, Source(Geometry(5, 4)), rpTEAMELEMENTSKINNED, 1);
    RpTeamDictionarySetElement(pDictionary, Source(Geometry(7), kTeamTestFirstNodeId + 2), rpTEAMELEMENTRIGID, 2);
  }
  RpAtomic* Element(RwUInt32 uIndex, RwUInt32 uSlot = 0) {
    return RpTeamDictionaryGetLODElement(pDictionary, uSlot, uIndex);
  }
  RpTeamPlayer* Player(RwInt32 i) { return RpTeamGetPlayer(pTeam, i); }
  // The position in aiEntries is the player's slot and the value is the dictionary entry, with -1
  // for an empty slot. The draw lists do not follow until the team is unlocked.
  void Wear(RwInt32 iPlayer, std::vector<RwInt32> aiEntries) {
    for (size_t s = 0; s < aiEntries.size(); ++s) RpTeamPlayerSetElement(Player(iPlayer), s, aiEntries[s]);
    RpTeamPlayerSetActivity(Player(iPlayer), TRUE);
  }
};

TEST_F(TeamRenderTest, PlayersWearingOneEntryAreDrawnTogetherInPlayerOrder) {
  Team(3, 2);
  Wear(0, {1, 0});
  Wear(1, {0, -1});
  Wear(2, {2, 1});
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  // The order follows the dictionary and not the slots: entry 0 for players 0 and 1, entry 1 for
  // players 0 and 2, then the rigid entry 2 for player 2. Player 0 wears entry 1 in its first
  // slot, yet its 3-triangle body is drawn first.
  EXPECT_EQ(Render(), (std::vector<RwUInt32>{3, 3, 5, 5, 7}));
  const std::vector<Drawn> asExpected = {
      {0, Element(0)}, {1, Element(0)}, {0, Element(1)}, {2, Element(1)}, {2, Element(2)}};
  EXPECT_EQ(asDrawn, asExpected);
  for (RwInt32 i = 0; i < 3; ++i) EXPECT_TRUE(Player(i)->uFlags & rpTEAMPLAYERDRAWN) << i;
  EXPECT_EQ(TeamRenderContext()->pRecord, nullptr);
  // The rigid part was drawn at its bone: node 2 of player 2's skeleton.
  const RwMatrix* pLTM = &RpAtomicGetFrame(Element(2))->sLTM;
  EXPECT_EQ(pLTM->pos.y, 2.0f);
  EXPECT_EQ(pLTM->pos.z, 14.0f);
  // Skinned atomics hang on the frame only while they are drawn.
  EXPECT_EQ(RpAtomicGetFrame(Element(0)), nullptr);
}

TEST_F(TeamRenderTest, ListsChangeOnlyAtAnUnlockThatAsksForIt) {
  Team(1, 1);
  Wear(0, {0});
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  EXPECT_EQ(Render(), std::vector<RwUInt32>{3});
  // The team is not locked here, so the player's new element is stored but the list built by the
  // last unlock still names entry 0.
  RpTeamPlayerSetElement(Player(0), 0, 1);
  EXPECT_EQ(Render(), std::vector<RwUInt32>{3}) << "the old list until the unlock";
  RpTeamLock(pTeam, rpTEAMLOCKSHADOWS);
  // A null result says that the unlock rebuilt no lists. The element changed earlier stays pending
  // until the elements lock below is released.
  EXPECT_EQ(RpTeamUnlock(pTeam), nullptr);
  EXPECT_EQ(Render(), std::vector<RwUInt32>{3}) << "a shadow unlock rebuilds nothing";
  RpTeamLock(pTeam, rpTEAMLOCKELEMENTS);
  EXPECT_EQ(RpTeamUnlock(pTeam), pTeam);
  EXPECT_EQ(Render(), std::vector<RwUInt32>{5});
}

TEST_F(TeamRenderTest, NewSkeletonAfterTheUnlockIsTheOneDrawn) {
  Team(1, 2);
  Wear(0, {0, 2});
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  Render();
  // The old skeleton and matrices go; the lists must not keep pointing into them.
  ASSERT_EQ(RpTeamPlayerSetHierarchyFrame(Player(0), Skeleton(4, {3, 0, 20})), Player(0));
  // The new skeleton's frames need their world matrices before the render places the parts with
  // them.
  RwFrameSyncDirty();
  // There is no unlock between the new skeleton and this check, so setting the hierarchy frame
  // must itself redirect the list items to the player's new matrix array.
  EXPECT_EQ(pTeam->sSkinned.pEntries[0].pItems[0].pMatrix, Player(0)->pMatrices);
  EXPECT_EQ(Render(), (std::vector<RwUInt32>{3, 7}));
  const RwMatrix* pLTM = &RpAtomicGetFrame(Element(2))->sLTM;
  // Node i stands i units above its root, so node 2 on a root at (3, 0, 20) is at (3, 2, 20).
  EXPECT_EQ(pLTM->pos.x, 3.0f);
  EXPECT_EQ(pLTM->pos.y, 2.0f);
  EXPECT_EQ(pLTM->pos.z, 20.0f);
}

TEST_F(TeamRenderTest, NoActivePlayerDrawsNothing) {
  Team(2, 1);
  // The player wears an entry but is not made active, so the unlock succeeds and still leaves it
  // out of the skinned list.
  RpTeamPlayerSetElement(Player(0), 0, 0);
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  EXPECT_TRUE(Render().empty());
  EXPECT_TRUE(asDrawn.empty());
  EXPECT_EQ(pTeam->sSkinned.uNumEntries, 0u);
  EXPECT_EQ(TeamRenderContext()->pRecord, nullptr);
  // The default skin is the first skinned entry's, worn or not.
  EXPECT_EQ(pTeam->pDefaultSkin, RpSkinGeometryGetSkin(RpAtomicGetGeometry(Element(0))));
  // This rules out that the comparison above passed with null on both sides.
  EXPECT_NE(pTeam->pDefaultSkin, nullptr);
}

TEST_F(TeamRenderTest, LevelOfDetailPicksTheSlotDrawn) {
  // Level 3 of entry 0 gets the 5-triangle body while level 0 keeps the one of 3, so the primitive
  // count shows which level was drawn.
  RpTeamDictionarySetLODElement(pDictionary, apSources[1], rpTEAMELEMENTSKINNED, 3, 0);
  Team(2, 1);
  Wear(0, {0});
  Wear(1, {0});
  RpTeamPlayerSetLOD(Player(0), 3);
  RpTeamPlayerSetLOD(Player(1), 2);  // an empty slot at this level: skipped
  // The callback is asked for a level just for players whose level-of-detail activity is nonzero.
  // Both players still have 0 here, so player 0 stays at level 3 and player 1 at the empty level
  // 2.
  RpTeamSetLODCallBack(
      pTeam, [](RpTeam*, RwUInt32, void*) -> RwInt32 { return 0; }, nullptr);
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  EXPECT_EQ(Render(), std::vector<RwUInt32>{5}) << "activity 0 keeps the level set";
  EXPECT_EQ(asDrawn, (std::vector<Drawn>{{0, Element(0, 3)}}));
  RpTeamPlayerSetLODActivity(Player(1), 1);
  // No unlock was needed, since the level is chosen while rendering. Both players wear entry 0, so
  // they stay in player order although they now draw different geometries.
  EXPECT_EQ(Render(), (std::vector<RwUInt32>{5, 3})) << "the callback chose level 0 for player 1";
  RpTeamSetLODCallBack(pTeam, nullptr, nullptr);
  // Level 4 is empty, so player 1 would vanish if the level set here were used. The expected 3
  // shows that a player with activity 1 and no callback falls back to level 0.
  RpTeamPlayerSetLOD(Player(1), 4);
  EXPECT_EQ(Render(), (std::vector<RwUInt32>{5, 3})) << "no callback: level 0";
}

TEST_F(TeamRenderTest, CulledBodyWithVisibleShadowIsPreparedButItsRigidPartsAreNot) {
  Team(2, 2);
  Wear(0, {0, 2});
  Wear(1, {0, 2});
  // Player 1 far to the left; a low light further left throws its shadow back into view.
  const RwV3d sAside = {-100, 0, 10};
  RwFrameTranslate(RpTeamPlayerGetHierarchyFrame(Player(1)), &sAside, rwCOMBINEREPLACE);
  RwFrame* pGround = RwFrameCreate();
  RwFrame* pLight = RwFrameCreate();
  apFrames.push_back(pGround);
  apFrames.push_back(pLight);
  const RwV3d sGround = {0, -2, 0};
  // The light is at (-200, 2, 10) and the player at (-100, 0, 10): the ray drops 2 over 100 units
  // of x, so it meets the ground at y = -2 after another 100 units, at x = 0 in front of the
  // camera.
  const RwV3d sLight = {-200, 2, 10};
  RwFrameTranslate(pGround, &sGround, rwCOMBINEREPLACE);
  RwFrameTranslate(pLight, &sLight, rwCOMBINEREPLACE);
  RpTeamShadows sShadows = {{pLight, nullptr, nullptr, nullptr}, {0.5f, 0, 0, 0}, pGround, 1, rpTEAMELEMENTSHADOW2};
  // The player ends up with a pointer to this very structure, so the structure has to outlive the
  // renders that use it.
  RpTeamSetShadows(pTeam, &sShadows);
  RpTeamPlayerSetShadowActivity(Player(1), TRUE);
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);

  Render();
  EXPECT_EQ(Player(1)->uVisibility, static_cast<RwUInt32>(rpTEAMCULLED));
  EXPECT_EQ(Player(1)->uNumShadowLights, 1u);
  EXPECT_TRUE(Player(1)->uFlags & rpTEAMPLAYERDRAWN);
  EXPECT_EQ(Player(1)->pShadows, &sShadows);
  // Player 1's skinned body is still processed because its shadow is made from the body's
  // vertices. Its rigid part does not appear, as nothing of that part itself is in view.
  const std::vector<Drawn> asExpected = {{0, Element(0)}, {1, Element(0)}, {0, Element(2)}};
  EXPECT_EQ(asDrawn, asExpected);

  // Without its shadow the player is not drawn at all.
  RpTeamPlayerSetShadowActivity(Player(1), FALSE);
  // Switching off the shadow needs no unlock: visibility is worked out again at each render.
  Render();
  EXPECT_FALSE(Player(1)->uFlags & rpTEAMPLAYERDRAWN);
  EXPECT_EQ(asDrawn, (std::vector<Drawn>{{0, Element(0)}, {0, Element(2)}}));
}

TEST_F(TeamRenderTest, ShadowsAreCulledPerLightAndPacked) {
  Team(1, 1);
  Wear(0, {0});
  RwFrame* pGround = RwFrameCreate();
  apFrames.push_back(pGround);
  RwFrame* apLights[3];
  // Light 0 straight above, light 1 throws the shadow far behind the camera, light 2 low to
  // the side so that the footprint crosses a side plane.
  const RwV3d asLights[3] = {{0, 20, 10}, {0, 1, 60}, {-30, 2, 10}};
  for (int j = 0; j < 3; ++j) {
    apLights[j] = RwFrameCreate();
    apFrames.push_back(apLights[j]);
    RwFrameTranslate(apLights[j], &asLights[j], rwCOMBINEREPLACE);
  }
  const RwV3d sGround = {0, -2, 0};
  RwFrameTranslate(pGround, &sGround, rwCOMBINEREPLACE);
  RpTeamShadows sShadows = {{apLights[0], apLights[1], apLights[2], nullptr}, {0.25f, 0.5f, 0.75f, 0}, pGround, 3, 6};
  RpTeamSetShadows(pTeam, &sShadows);
  RpTeamPlayerSetShadowActivity(Player(0), TRUE);
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  Render();
  RpTeamPlayer* p = Player(0);
  // The ray from light 1 at (0, 1, 60) through the player at (0, 0, 10) falls 1 per 50 units of z,
  // so it reaches the ground at z = -90, behind the camera. Lights 0 and 2 remain.
  ASSERT_EQ(p->uNumShadowLights, 2u);
  EXPECT_EQ(p->afShadowStrengths[0], 0.25f);
  EXPECT_EQ(p->afShadowStrengths[1], 0.75f) << "the dropped light's successor takes its index";
  // The mask counts by packed index, not by the light's place in the description: light 2 is now
  // number 1, which gives bit 1, or 0x2.
  EXPECT_EQ(p->uShadowClipMask, 0x2u);
  // Directions are scaled so that their part along the ground normal is 1.
  EXPECT_NEAR(p->asWorldShadowDirections[0].y, 1.0f, 1e-5f);
  // The direction points from the player to the light: (-30, 2, 0) divided by its height of 2 is
  // (-15, 1, 0).
  EXPECT_NEAR(p->asWorldShadowDirections[1].x, -15.0f, 1e-4f);
  EXPECT_NEAR(p->sWorldGroundPoint.y, -2.0f, 1e-6f);
  // In the player's space (root at (0, 0, 10)) the ground point moves with the root.
  EXPECT_NEAR(p->sGroundPoint.z, -10.0f, 1e-5f);
  EXPECT_NEAR(p->sGroundNormal.y, 1.0f, 1e-6f);
}

// Begin and end callbacks of a record run when drawing switches pipelines, not per draw.
std::vector<int> g_aiTeamRecordCalls;
// The record's callbacks are plain functions with no data argument, so they report through the
// global list, 1 for a begin and 2 for an end.
void TeamTestBegin() { g_aiTeamRecordCalls.push_back(1); }
void TeamTestEnd() { g_aiTeamRecordCalls.push_back(2); }

TEST_F(TeamRenderTest, RecordsSwitchWithTheirBeginAndEndCallBacks) {
  RxPipeline* pPipeline = RxPipelineCreate();
  RxPipeline* pLocked = RxPipelineLock(pPipeline);
  // The pipeline needs a drawing node between lock and unlock, because the two skinned entries are
  // really drawn through it.
  ASSERT_NE(RxLockedPipeAddFragment(pLocked, nullptr, RxNodeDefinitionGetD3D8AtomicAllInOne(), nullptr), nullptr);
  ASSERT_NE(RxLockedPipeUnlock(pLocked), nullptr);
  const RwInt32 iRecord = TeamPipelineRecordRegister(pPipeline, TeamTestBegin, TeamTestEnd);
  ASSERT_GE(iRecord, 0);
  // Both skinned entries share one pipeline, so going from entry 0 to entry 1 must not end and
  // begin the record again. This replaces the pipelines they got on entering the dictionary.
  RpAtomicSetPipeline(Element(0), pPipeline);
  RpAtomicSetPipeline(Element(1), pPipeline);
  Team(2, 3);
  Wear(0, {0, 1, 2});
  Wear(1, {0, 1, -1});
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  g_aiTeamRecordCalls.clear();
  EXPECT_EQ(Render(), (std::vector<RwUInt32>{3, 3, 5, 5, 7}));
  EXPECT_EQ(g_aiTeamRecordCalls, (std::vector<int>{1, 2})) << "begun before the first, ended for the rigid one";
  EXPECT_EQ(TeamRenderContext()->pRecord, nullptr);

  // The record ends the render when it is the last one drawn.
  RpTeamPlayerSetElement(Player(0), 2, -1);
  RpTeamLock(pTeam, rpTEAMLOCKELEMENTS);
  RpTeamUnlock(pTeam);
  g_aiTeamRecordCalls.clear();
  Render();
  EXPECT_EQ(g_aiTeamRecordCalls, (std::vector<int>{1, 2}));
  TeamPipelineRecordRemove(iRecord);
  // The entries get the team's skinned pipeline back so that the dictionary no longer refers to
  // the test's pipeline once its record is removed.
  RpAtomicSetPipeline(Element(0), TeamPipelineGet(rpTEAMPIPELINESKINNED));
  RpAtomicSetPipeline(Element(1), TeamPipelineGet(rpTEAMPIPELINESKINNED));
}

TEST_F(TeamRenderTest, PostRenderRunsOnlyAfterANonzeroPreRender) {
  Team(2, 1);
  Wear(0, {0});
  Wear(1, {0});
  // A lambda without captures converts to the plain function pointer that the team takes, and it
  // can still reach a static. The list is cleared because a static outlives one run of the test.
  static std::vector<RwUInt32> s_auPosts;
  s_auPosts.clear();
  const auto Post = [](RpTeam*, RwUInt32 uPlayer, RpAtomic*, void*) { s_auPosts.push_back(uPlayer); };
  RpTeamPlayerSetRenderCallBacks(
      Player(0), [](RpTeam*, RwUInt32, RpAtomic*, void*) -> RwInt32 { return 0; }, Post, nullptr);
  RpTeamPlayerSetRenderCallBacks(
      Player(1), [](RpTeam*, RwUInt32, RpAtomic*, void*) -> RwInt32 { return 1; }, Post, nullptr);
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  EXPECT_EQ(Render(), (std::vector<RwUInt32>{3, 3})) << "a zero from the pre-render callback still draws";
  EXPECT_EQ(s_auPosts, std::vector<RwUInt32>{1});
}

TEST_F(TeamRenderTest, TeamLightsComeFirstThenTheWorldsAndLightingNeedsADirectionalLight) {
  Team(1, 1);
  Wear(0, {0});
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  // This is a reference to the render context's light state, so each Render below changes what the
  // later checks read through it.
  const RpTeamLightState& s = TeamRenderContext()->sLights;
  Render();
  EXPECT_FALSE(s.bDirectional);
  EXPECT_FALSE(s.bAmbient);
  EXPECT_EQ(s.afAmbient[3], 1.0f);
  // The start value 7 is neither on nor off, so a query that wrote nothing could not pass for a
  // lighting state of 0.
  RwUInt32 uLighting = 7;
  RwD3D8GetRenderState(D3DRS_LIGHTING, &uLighting);
  EXPECT_EQ(uLighting, 0u);

  RpLight* pSun = RpLightCreate(rpLIGHTDIRECTIONAL);
  RpLight* pSky = RpLightCreate(rpLIGHTAMBIENT);
  RwFrame* pSunFrame = RwFrameCreate();
  apFrames.push_back(pSunFrame);
  const RwV3d sAxis = {1, 0, 0};
  // The turn takes the frame's at axis off z, so the direction compared below is not that of an
  // untouched frame.
  RwFrameRotate(pSunFrame, &sAxis, 90.0f, rwCOMBINEREPLACE);
  RpLightSetFrame(pSun, pSunFrame);
  const RwRGBAReal sSunColour = {0.5f, 0.25f, 1.0f, 1.0f};
  const RwRGBAReal sSkyColour = {0.1f, 0.2f, 0.3f, 1.0f};
  RpLightSetColor(pSun, &sSunColour);
  RpLightSetColor(pSky, &sSkyColour);

  RpTeamSetLights(pTeam, nullptr, pSky);
  Render();
  EXPECT_TRUE(s.bAmbient);
  EXPECT_FALSE(s.bDirectional);
  EXPECT_EQ(s.afAmbient[2], 0.3f);
  EXPECT_EQ(s.afDirection[0], 0.0f);
  RwD3D8GetRenderState(D3DRS_LIGHTING, &uLighting);
  EXPECT_EQ(uLighting, 1u) << "an ambient light lights the elements";
  RwUInt32 uAmbient = 0;
  RwD3D8GetRenderState(D3DRS_AMBIENT, &uAmbient);
  // The render state is plain white although the sky light is (0.1, 0.2, 0.3). The light's own
  // colour is kept in afAmbient.
  EXPECT_EQ(uAmbient, 0xFFFFFFFFu);

  RpTeamSetLights(pTeam, pSun, pSky);
  Render();
  EXPECT_TRUE(s.bDirectional);
  EXPECT_EQ(s.afDirectional[1], 0.25f);
  const RwMatrix* pSunLTM = RwFrameGetLTM(pSunFrame);
  // The light's direction is the at axis of its frame's world matrix, with 0 as the fourth
  // component.
  EXPECT_EQ(s.afDirection[1], pSunLTM->at.y);
  EXPECT_EQ(s.afDirection[2], pSunLTM->at.z);
  EXPECT_EQ(s.afDirection[3], 0.0f);

  // From the world: the first directional and ambient lights that light atomics.
  RpTeamSetLights(pTeam, nullptr, nullptr);
  const RwBBox sBox = {{100, 100, 100}, {-100, -100, -100}};
  RpWorld* pWorld = RpWorldCreate(const_cast<RwBBox*>(&sBox));
  // Clearing the flags takes away the sky's permission to light atomics. It is added to the world
  // before the sun, so the search must step over it and go on.
  RpLightSetFlags(pSky, 0);
  RpWorldAddLight(pWorld, pSky);
  RpWorldAddLight(pWorld, pSun);
  // With no lights of its own the team looks to a world, and the camera has to belong to that
  // world for the render to find it.
  RpWorldAddCamera(pWorld, pCamera);
  Render();
  EXPECT_TRUE(s.bDirectional);
  EXPECT_FALSE(s.bAmbient) << "a light without the atomics flag is passed over";
  RwD3D8GetRenderState(D3DRS_AMBIENT, &uAmbient);
  EXPECT_EQ(uAmbient, 0u);
  RwD3D8GetRenderState(D3DRS_LIGHTING, &uLighting);
  EXPECT_EQ(uLighting, 1u) << "the directional light alone lights them";

  // The camera and the lights leave the world before it is destroyed, and the sun lets go of its
  // frame, which the fixture owns through apFrames.
  RpWorldRemoveCamera(pWorld, pCamera);
  RpWorldRemoveLight(pWorld, pSky);
  RpWorldRemoveLight(pWorld, pSun);
  RpWorldDestroy(pWorld);
  RpLightSetFrame(pSun, nullptr);
  RpLightDestroy(pSun);
  RpLightDestroy(pSky);
}

// ---------------------------------------------------------------------------------------
// Bone matrices

class TeamBoneTest : public TeamTest {
 protected:
  // A skin of two bones whose inverse bind matrices move by -1 along x, a skeleton whose
  // root frame stands at (0, 0, 10) with node i at (5, i, 0) in world space.
  void SetUp() override {
    TeamTest::SetUp();
    pGeometry = Geometry(1, 2);
    RpSkin* pSkin = RpSkinGeometryGetSkin(pGeometry);
    // The positions are written directly, so the flags are set by hand as well. Without the
    // identity mark, RenderWare's multiplication cannot skip the matrix and lose the translation.
    for (RwUInt32 i = 0; i < 2; ++i) {
      pSkin->inverseMatrices[i].pos = {-1, 0, 0};
      pSkin->inverseMatrices[i].flags = rwMATRIXTYPEORTHONORMAL;
    }
    pRoot = Skeleton(2, {0, 0, 10});
    apFrames.push_back(pRoot);
    pHierarchy = RpHAnimFrameGetHierarchy(pRoot);
    for (RwInt32 i = 0; i < 2; ++i) {
      // The world matrices are filled in by hand instead of by an animation, which makes the
      // expected products simple sums of translations.
      pHierarchy->matrices[i].pos = {5, static_cast<RwReal>(i), 0};
      pHierarchy->matrices[i].flags = rwMATRIXTYPEORTHONORMAL;
    }
    RwFrameSyncDirty();
  }
  void TearDown() override {
    RpGeometryDestroy(pGeometry);
    TeamTest::TearDown();
  }
  RpGeometry* pGeometry = nullptr;
  RwFrame* pRoot = nullptr;
  RpHAnimHierarchy* pHierarchy = nullptr;
  // The buffer is aligned to 16 bytes for the SSE layout. Its third matrix is spare, as the skin
  // has two bones.
  alignas(16) RwMatrix asOut[3] = {};
};

TEST_F(TeamBoneTest, LayoutFollowsTheBoneLimitAndTheProcessor) {
  // The arguments are the bone count, the device's limit and whether the processor has SSE. A
  // count equal to the limit still fits the vertex shader; one more goes to the processor, where
  // SSE decides the layout.
  EXPECT_EQ(TeamBoneLayoutFor(25, 29, TRUE), kTeamBonesVertexShader);
  EXPECT_EQ(TeamBoneLayoutFor(29, 29, FALSE), kTeamBonesVertexShader);
  EXPECT_EQ(TeamBoneLayoutFor(30, 29, TRUE), kTeamBonesSSE);
  EXPECT_EQ(TeamBoneLayoutFor(30, 29, FALSE), kTeamBonesTransposed);
  EXPECT_EQ(TeamBoneLayoutFor(1, 0, FALSE), kTeamBonesTransposed) << "no vertex-shader path";
}

TEST_F(TeamBoneTest, VertexShaderLayoutPacksWorldRows) {
  // The fill pattern marks the memory so that a write past the skin's last bone can be seen.
  for (RwMatrix& m : asOut) std::memset(&m, 0x7F, sizeof m);
  TeamBoneMatricesCompute(asOut, 3, RpSkinGeometryGetSkin(pGeometry), pRoot, pHierarchy, kTeamBonesVertexShader);
  const RwReal* pf = reinterpret_cast<const RwReal*>(asOut);
  // Bone 1: translate (-1, 0, 0) then (5, 1, 0) = (4, 1, 0), in three packed rows.
  const RwReal afBone1[12] = {1, 0, 0, 4, 0, 1, 0, 1, 0, 0, 1, 0};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(pf[12 + k], afBone1[k]) << k;
  // Bone 0 moves by -1 and then by (5, 0, 0), so the fourth value of its first row is 4.
  EXPECT_EQ(pf[3], 4.0f);
  EXPECT_EQ(pf[7], 0.0f);
  RwUInt32 uUntouched;
  // A bone takes 12 floats here, so index 24 is the first one after two bones, although room for 3
  // was passed. It is compared as bits, which keeps float rules out of it.
  std::memcpy(&uUntouched, pf + 24, 4);
  EXPECT_EQ(uUntouched, 0x7F7F7F7Fu) << "only as many bones as the skin has";

  // Local matrices: the root frame's world matrix applied after.
  pHierarchy->flags |= rpHANIMLOCALMATRICES;
  TeamBoneMatricesCompute(asOut, 3, RpSkinGeometryGetSkin(pGeometry), pRoot, pHierarchy, kTeamBonesVertexShader);
  // Index 11 within a bone is the z translation. It was 0 with world matrices and is now the
  // root's 10.
  EXPECT_EQ(pf[12 + 11], 10.0f);
}

TEST_F(TeamBoneTest, SoftwareLayoutsAreRelativeToTheRootFrame) {
  // The processor's layouts give bones in the root frame's space, so the root's inverse is applied
  // last: z becomes 0 - 10 = -10.
  TeamBoneMatricesCompute(asOut, 3, RpSkinGeometryGetSkin(pGeometry), pRoot, pHierarchy, kTeamBonesSSE);
  EXPECT_EQ(asOut[1].pos.x, 4.0f);
  EXPECT_EQ(asOut[1].pos.y, 1.0f);
  EXPECT_EQ(asOut[1].pos.z, -10.0f);
  EXPECT_EQ(asOut[1].right.x, 1.0f);
  // The fourth column, which holds RenderWare's flags and padding, comes out as zeros.
  EXPECT_EQ(asOut[1].flags | asOut[1].pad1 | asOut[1].pad2 | asOut[1].pad3, 0u);

  TeamBoneMatricesCompute(asOut, 3, RpSkinGeometryGetSkin(pGeometry), pRoot, pHierarchy, kTeamBonesTransposed);
  const RwReal* pf = reinterpret_cast<const RwReal*>(&asOut[1]);
  const RwReal afRows[12] = {1, 0, 0, 4, 0, 1, 0, 1, 0, 0, 1, -10};
  // The rows are the same as in the vertex-shader layout, but each bone here keeps a whole
  // RwMatrix of space: bone 1 starts at asOut[1] and not 12 floats in.
  for (int k = 0; k < 12; ++k) EXPECT_EQ(pf[k], afRows[k]) << k;

  // Local matrices are already relative to the root: no inverse applied.
  pHierarchy->flags |= rpHANIMLOCALMATRICES;
  TeamBoneMatricesCompute(asOut, 3, RpSkinGeometryGetSkin(pGeometry), pRoot, pHierarchy, kTeamBonesSSE);
  EXPECT_EQ(asOut[1].pos.z, 0.0f);
}

TEST_F(TeamBoneTest, NodeFramesStandInForTheMatrixArray) {
  RwFrame* pNode = RwFrameCreate();
  const RwV3d sPos = {2, 3, 4};
  RwFrameTranslate(pNode, &sPos, rwCOMBINEREPLACE);
  apFrames.push_back(pNode);
  pHierarchy->flags |= rpHANIMNOMATRICES;
  pHierarchy->nodes[0].frame = pNode;
  pHierarchy->nodes[1].frame = nullptr;
  TeamBoneMatricesCompute(asOut, 3, RpSkinGeometryGetSkin(pGeometry), pRoot, pHierarchy, kTeamBonesSSE);
  // The inverse bind's -1 plus the frame's 2 gives x = 1, and the frame's z of 4 less the root's
  // 10 gives -6.
  EXPECT_EQ(asOut[0].pos.x, 1.0f);
  EXPECT_EQ(asOut[0].pos.z, -6.0f);
  EXPECT_EQ(asOut[1].pos.x, -1.0f) << "a node without a frame stands at the origin";
  // The hierarchy lets go of the frame, which apFrames also holds, so neither clean-up depends on
  // the other.
  pHierarchy->nodes[0].frame = nullptr;
}

TEST_F(TeamRenderTest, RenderComputesEachDrawnPlayersBonesInTheProcessorsLayout) {
  Team(2, 1, 4);
  Wear(0, {0});
  Wear(1, {0});
  const RwV3d sAway = {0, 0, -30};
  // The second player is put behind the camera, so the render culls it and should compute no
  // matrices for it.
  RwFrameTranslate(RpTeamPlayerGetHierarchyFrame(Player(1)), &sAway, rwCOMBINEREPLACE);
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  Render();
  // Player 0's node 3 at (0, 3, 10), its root at (0, 0, 10): bone 3 is (0, 3, 0) from the root.
  const RwReal* pf = reinterpret_cast<const RwReal*>(&Player(0)->pMatrices[3]);
  // The render picks the layout by processor, so both are accepted. Transposed rows hold the
  // translation in every fourth float: index 7 is y and index 11 is z.
  if (TeamRenderContext()->bTransposedMatrices) {
    EXPECT_EQ(pf[7], 3.0f);
    EXPECT_EQ(pf[11], 0.0f);
  } else {
    EXPECT_EQ(Player(0)->pMatrices[3].pos.y, 3.0f);
    EXPECT_EQ(Player(0)->pMatrices[3].pos.z, 0.0f);
  }
  EXPECT_FALSE(Player(1)->uFlags & rpTEAMPLAYERDRAWN);
  // Bone 3 would have y = 3 if it had been computed. The zeros here and in the right axis show
  // that the matrix was left unwritten.
  EXPECT_EQ(Player(1)->pMatrices[3].pos.y, 0.0f) << "a player not drawn gets no bones";
  EXPECT_EQ(Player(1)->pMatrices[3].right.x, 0.0f);
}

}  // namespace
