// Skinning players on the graphics card, on a null device that reports vertex shaders: the
// bone limit and the shaders the device keeps, the choice between the shader and processor
// paths, the skinned vertex layout with its remapped bone indices, and the constants.

#include "tests/engine_team/team_fixture.h"

namespace {

// Fixture whose null device reports the given vertex shader version and constant count, both fixed
// at compile time so that each combination is a fixture type of its own. Tests dress one player
// with OnePlayerWearing, draw it, and then look at the device's call log, the shader state or the
// instanced vertices.
template <uint32_t kVersion, uint32_t kConstants>
class TeamShaderTestOf : public TeamTest {
 protected:
  uint32_t VertexShaderVersion() override { return kVersion; }
  uint32_t VertexShaderConstants() override { return kConstants; }

  // A fan of iTriangles triangles whose vertex v is wholly on bone aiUsed[v % count] and names
  // uUnused as its second bone with weight 0.
  RpGeometry* SkinnedFan(RwInt32 iTriangles, RwInt32 iBones, const std::vector<RwUInt32>& auUsed, RwUInt32 uUnused) {
    // The fan has two more vertices than triangles, so 38 triangles give 40 vertices. A bone in
    // auUsed is only truly used if there are at least as many vertices as list entries.
    RpGeometry* pGeometry = Geometry(iTriangles, 0, rpGEOMETRYTEXTURED);
    RpGeometryLock(pGeometry, rpGEOMETRYLOCKALL);
    const RwInt32 iVertices = pGeometry->iNumVertices;
    for (RwInt32 v = 0; v < iVertices; ++v) pGeometry->apTexCoords[0][v] = {0.5f, 0.5f};
    std::vector<RwMatrixWeights> asWeights(iVertices, RwMatrixWeights{1, 0, 0, 0});
    std::vector<RwUInt32> auBones(iVertices);
    // Each byte of the word is one bone index, the first bone lowest. With bone 2 and unused bone
    // 39 the word is 2 + 39 * 256 = 0x2702.
    for (RwInt32 v = 0; v < iVertices; ++v) auBones[v] = auUsed[v % auUsed.size()] | (uUnused << 8);
    std::vector<RwMatrix> asInverse(iBones);
    for (RwMatrix& m : asInverse) RwMatrixSetIdentity(&m);
    RpSkinGeometrySetSkin(pGeometry, RpSkinCreate(iVertices, iBones, asWeights.data(), auBones.data(), asInverse.data()));
    return RpGeometryUnlock(pGeometry);
  }

  // Builds the dictionary and a team of one player with one element, then makes the player active
  // before the unlock. The assertion only leaves this helper, so a failure here does not stop the
  // calling test.
  void OnePlayerWearing(RpGeometry* pGeometry, RwInt32 iNodes) {
    pDictionary = RpTeamDictionaryCreate(1);
    RpTeamDictionarySetElement(pDictionary, Source(pGeometry), rpTEAMELEMENTSKINNED, 0);
    Team(1, 1, iNodes);
    RpTeamPlayerSetElement(RpTeamGetPlayer(pTeam, 0), 0, 0);
    RpTeamPlayerSetActivity(RpTeamGetPlayer(pTeam, 0), TRUE);
    ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  }

  // The instance data of the dictionary's drawn clone.
  RwResEntry* Instances() {
    // Null if the slot is empty. The entry hangs on the clone's geometry, not on the geometry
    // passed in, and tests ask for it after Render has had the chance to make it.
    RpAtomic* pClone = RpTeamDictionaryGetLODElement(pDictionary, 0, 0);
    return pClone != nullptr ? RpAtomicGetGeometry(pClone)->pRepEntry : nullptr;
  }

  // Looks for a call anywhere in the log since it was last cleared, matching the name and first
  // two arguments exactly; for constants these are the first register and the register count.
  static bool Logged(const char* pszName, uint32_t uArg0, uint32_t uArg1) {
    for (uint32_t i = 0; i < PlatNullDeviceLogCount(); ++i) {
      const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
      if (std::strcmp(p->pszName, pszName) == 0 && p->auArgs[0] == uArg0 && p->auArgs[1] == uArg1) return true;
    }
    return false;
  }
};

using TeamShaderTest = TeamShaderTestOf<0xFFFE0101u, 96>;
using TeamShader10Test = TeamShaderTestOf<0xFFFE0100u, 96>;

// Bone matrices start at c9 and take three registers each, so 96 constants leave (96 - 9) / 3 = 29
// bones.
TEST_F(TeamShaderTest, NinetySixConstantsGiveTwentyNineBonesAndTheFiveProgramsAreKept) {
  EXPECT_EQ(TeamSkinBoneLimit(), 29u);
  const TeamSkinning* pState = TeamSkinningState();
  for (RwUInt32 i = 0; i < kShaderCount; ++i) {
    ASSERT_NE(pState->auShaders[i], 0u) << i;
    EXPECT_NE(PlatNullDeviceVertexShaderProgram(RwD3D8GetCurrentD3DDevice(), pState->auShaders[i]), nullptr)
        << "shader " << i << " kept with its program";
  }
}

// The constant count is the same 96 as in the other fixture, so the version alone takes the limit
// to 0 and leaves no skinning shader.
TEST_F(TeamShader10Test, VertexShaders10GiveNoBoneLimit) {
  EXPECT_EQ(TeamSkinBoneLimit(), 0u);
  EXPECT_EQ(TeamSkinningState()->auShaders[kShaderSkin], 0u);
}

TEST_F(TeamShaderTest, ThirtyUsedBonesOnLimitTwentyNineSkinOnTheProcessor) {
  // One bone over the limit: 30 would need registers up to 9 + 90 = 99. The fan's 32 vertices
  // reach all 30 list entries.
  std::vector<RwUInt32> auUsed(30);
  for (RwUInt32 i = 0; i < 30; ++i) auUsed[i] = i;
  OnePlayerWearing(SkinnedFan(30, 30, auUsed, 0), 30);
  ASSERT_EQ(Render().size(), 1u);
  EXPECT_FALSE(TeamSkinVertexShaderPathInUse());
  // -1 means not found: the processor path uploads no shader constants at all.
  EXPECT_EQ(PlatNullDeviceLogFind("SetVertexShaderConstant", 0), -1);
}

// 40 nodes, 20 used bones (every second one): the shader path with root-relative matrices
// and the vertex data naming registers 0 to 19; the unused second bone names register 0.
TEST_F(TeamShaderTest, FortyNodesWithTwentyUsedBonesRemapTheIndices) {
  std::vector<RwUInt32> auUsed(20);
  for (RwUInt32 i = 0; i < 20; ++i) auUsed[i] = 2 * i;
  // 40 vertices go through the 20 even bones twice. Bone 39 is odd, so it is named by the vertices
  // but is not in the used list.
  OnePlayerWearing(SkinnedFan(38, 40, auUsed, 39), 40);
  ASSERT_EQ(Render().size(), 1u);
  EXPECT_TRUE(TeamSkinVertexShaderPathInUse());
  EXPECT_TRUE(TeamSkinningState()->bRootRelative);
  EXPECT_TRUE(Logged("SetVertexShaderConstant", 0, 4)) << "the root's world x view x projection";
  // Either upload is accepted: one run of 20 * 3 = 60 registers, or one call per bone, of which
  // the first and the last, at 9 + 19 * 3 = 66, are checked.
  const bool bRuns = Logged("SetVertexShaderConstant", 9, 60);
  const bool bEach = Logged("SetVertexShaderConstant", 9, 3) && Logged("SetVertexShaderConstant", 9 + 57, 3);
  EXPECT_TRUE(bRuns || bEach) << "the 20 used bones packed from c9";

  RwResEntry* pEntry = Instances();
  ASSERT_NE(pEntry, nullptr);
  const RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
  EXPECT_EQ(pInstance->uStride, 44u);
  EXPECT_EQ(pInstance->uVertexShader, TeamSkinningState()->auShaders[kShaderSkin]);
  IDirect3DVertexBuffer8* pBuffer = pInstance->pVertexBuffer;
  // The draw adds uBaseIndex to indices that begin at uMinVert, so the difference is where this
  // geometry's first vertex lies in the buffer. Lock takes bytes, hence the factor 44.
  const RwUInt32 uBase = pInstance->uBaseIndex - pInstance->uMinVert;
  RwUInt8* pData = nullptr;
  ASSERT_EQ(pBuffer->pFuncs->Lock(pBuffer, uBase * 44, 40 * 44, &pData, 0), D3D_OK);
  for (RwUInt32 v = 0; v < 40; ++v) {
    // Within the 44-byte vertex the two weights are at byte 12 and the two 16-bit indices at byte
    // 20.
    RwInt16 aiIndices[2];
    RwReal afWeights[2];
    std::memcpy(aiIndices, pData + v * 44 + 20, sizeof aiIndices);
    std::memcpy(afWeights, pData + v * 44 + 12, sizeof afWeights);
    // The index is the bone's place in the used list times three, counted from c9. Vertex 21 is on
    // bone 2, which has place 1, so it holds 3.
    EXPECT_EQ(aiIndices[0], static_cast<RwInt16>(3 * (v % 20))) << v;
    EXPECT_EQ(aiIndices[1], 0) << "a bone outside the used list names register 0, not 255";
    EXPECT_EQ(afWeights[0], 1.0f);
    EXPECT_EQ(afWeights[1], 0.0f);
  }
  pBuffer->pFuncs->Unlock(pBuffer);
}

// A lost device's reset makes the five shaders again with their programs, and the player is
// drawn through them as before.
TEST_F(TeamShaderTest, ResetAfterLossRecreatesTheShaders) {
  std::vector<RwUInt32> auUsed = {0, 1};
  OnePlayerWearing(SkinnedFan(4, 2, auUsed, 0), 4);
  ASSERT_EQ(Render().size(), 1u);
  // Ends the frame before the loss, so that the next update starts a new one.
  RwCameraShowRaster(pCamera, nullptr, 0);  // the frame ends
  PlatNullDeviceSimulateLost(1);
  EXPECT_EQ(RwCameraBeginUpdate(pCamera), nullptr) << "no frame while lost";
  // Cleared between the failed and the successful update, so the Reset and the creations found
  // below belong to the recovery.
  PlatNullDeviceLogClear();
  ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera) << "the update resets the device";
  RwCameraEndUpdate(pCamera);
  const int iReset = PlatNullDeviceLogFind("Reset", 0);
  ASSERT_GE(iReset, 0);
  // The search starts at the Reset and moves one past each hit. Only creations that succeeded
  // count, and the check allows more than five because other shaders may be made as well.
  int iCreated = 0;
  for (int i = PlatNullDeviceLogFind("CreateVertexShader", static_cast<uint32_t>(iReset)); i >= 0;
       i = PlatNullDeviceLogFind("CreateVertexShader", static_cast<uint32_t>(i) + 1)) {
    iCreated += PlatNullDeviceLogEntry(static_cast<uint32_t>(i))->iResult == D3D_OK;
  }
  EXPECT_GE(iCreated, 5);
  const TeamSkinning* pState = TeamSkinningState();
  // The handles are read from the state again after the reset, as the new shaders need not have
  // the old handles.
  for (RwUInt32 i = 0; i < kShaderCount; ++i) {
    EXPECT_NE(PlatNullDeviceVertexShaderProgram(RwD3D8GetCurrentD3DDevice(), pState->auShaders[i]), nullptr) << i;
  }
  ASSERT_EQ(Render().size(), 1u);
  EXPECT_TRUE(TeamSkinVertexShaderPathInUse());
  EXPECT_GE(PlatNullDeviceLogFind("SetVertexShader", 0), 0);
}

TEST_F(TeamShaderTest, GeometryWithoutCoordinatesGetsTheBlendingFormat) {
  OnePlayerWearing(Geometry(4, 2), 4);
  Render();
  EXPECT_TRUE(TeamSkinVertexShaderPathInUse());
  RwResEntry* pEntry = Instances();
  ASSERT_NE(pEntry, nullptr);
  // Direct3D 8 takes either a shader handle or a vertex format code in this place, and here it is
  // a format code. The stride is 44 - 8 = 36, less by the size of one coordinate pair.
  EXPECT_EQ(RxD3D8ResEntryGetInstances(pEntry)->uVertexShader, 0x101Au);
  EXPECT_EQ(RxD3D8ResEntryGetInstances(pEntry)->uStride, 36u);
}

// A white material takes the light's colours unchanged: c4 = ambient x coefficient with
// alpha 1, c6 = directional x coefficient with alpha 1.
TEST_F(TeamShaderTest, WhiteMaterialGivesTheLightsColours) {
  // Writes the render context's lights directly, so no light objects are needed and the colours
  // are known exactly.
  RpTeamLightState* pLights = &TeamRenderContext()->sLights;
  *pLights = {TRUE, TRUE, {0.2f, 0.4f, 0.6f, 1.0f}, {1.0f, 0.5f, 0.25f, 1.0f}, {0, 0, 1, 0}};
  RpMaterial* pWhite = RpMaterialCreate();
  // The fields run ambient, specular, diffuse, so 0.5 scales the ambient light and 0.8 the
  // directional one.
  const RwSurfaceProperties sProps = {0.5f, 0.0f, 0.8f};
  RpMaterialSetSurfaceProperties(pWhite, &sProps);
  ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
  TeamSkinMaterialConstants(pWhite);
  RwCameraEndUpdate(pCamera);
  float afAmbient[4], afDiffuse[4];
  ASSERT_TRUE(PlatNullDeviceShaderConstant(RwD3D8GetCurrentD3DDevice(), 0, 4, afAmbient));
  ASSERT_TRUE(PlatNullDeviceShaderConstant(RwD3D8GetCurrentD3DDevice(), 0, 6, afDiffuse));
  // Ambient is 0.2, 0.4, 0.6 times 0.5, and directional is 1.0, 0.5, 0.25 times 0.8. Alpha stays 1
  // and is not scaled by either coefficient.
  const float afWantAmbient[4] = {0.1f, 0.2f, 0.3f, 1.0f};
  const float afWantDiffuse[4] = {0.8f, 0.4f, 0.2f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(afAmbient[i], afWantAmbient[i]) << i;
    EXPECT_FLOAT_EQ(afDiffuse[i], afWantDiffuse[i]) << i;
  }
  RpMaterialDestroy(pWhite);
}

}  // namespace
