// The skin node on the null device: instancing into one region, managed against dynamic
// buffers, the palette shared by two atomics, and a skin with fewer bones than its hierarchy.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/world/d3d8pipe/d3d8pipe.h"
#include "tests/engine_skin2/skin_test_util.h"

namespace {

// Calls the skin node directly on hand-made atomics and then looks into the vertex buffers, the
// buffer manager's free list and the render states to see what it did. The fixture's node has its
// render callback replaced by a counter, and the Make functions build geometries, atomics and
// hierarchies that the teardown destroys. Results depend on two pieces of shared state: the
// hardwareTnL switch, which the tests set themselves, and the bone palette, which is kept between
// draws until SkinPaletteInvalidate is called. A test that moves a bone and wants to see it drawn
// must invalidate the palette first.
class SkinNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SkinTestEngineStart(nullptr));
    // The switch is a global that the tests overwrite, so its value is kept here and put back in
    // the teardown.
    bSavedTnL = g_sSkinState.hardwareTnL;
    // The initialiser writes its defaults through pPrivateData, so the table has to be in place
    // before the call.
    sNode.pPrivateData = &sCallBacks;
    ASSERT_TRUE(SkinAtomicAllInOnePipelineNodeInit(&sNode));
    // Set after the initialiser, which would otherwise overwrite both callbacks with the world
    // defaults.
    sCallBacks.pfnRender = CountRender;
    sCallBacks.pfnLighting = nullptr;
    s_iSkinNodeRenders = 0;
    pMaterial = RpMaterialCreate();
    pOtherMaterial = RpMaterialCreate();
  }
  void TearDown() override {
    // Users go before what they use: atomics first, then the frames, hierarchies and geometries
    // they point to, then the materials of the triangles. The engine is stopped last.
    for (RpAtomic* p : apAtomics) RpAtomicDestroy(p);
    for (RwFrame* p : apFrames) RwFrameDestroy(p);
    for (RpHAnimHierarchy* p : apHierarchies) RpHAnimHierarchyDestroy(p);
    for (RpGeometry* p : apGeometries) RpGeometryDestroy(p);
    RpMaterialDestroy(pMaterial);
    RpMaterialDestroy(pOtherMaterial);
    RwD3D8SetRenderState(D3DRS_LIGHTING, FALSE);
    g_sSkinState.hardwareTnL = bSavedTnL;
    SkinTestEngineStop();
  }

  // The callback is a plain function pointer without a context for the fixture, so the counter is
  // static and SetUp resets it for each test.
  static void CountRender(RwResEntry*, void*, RwUInt8, RwUInt32) { ++s_iSkinNodeRenders; }

  // A prelit, textured triangle fan of iVertices vertices, skinned over iBones bones with
  // vertex v fully on bone v % iBones.
  // With bTwoMaterials the triangles alternate between two materials, so two meshes share
  // vertex 0 and their vertex counts add up to more than the geometry has.
  RpGeometry* MakeGeometry(RwInt32 iVertices, RwInt32 iBones, bool bTwoMaterials = false) {
    // A fan has two triangles fewer than vertices, so iVertices must be at least 3, and at least 4
    // for the second material to be used at all.
    RpGeometry* pGeometry = RpGeometryCreate(iVertices, iVertices - 2,
                                             rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYPRELIT |
                                                 rpGEOMETRYTEXTURED);
    std::vector<RwMatrixWeights> asWeights(iVertices, RwMatrixWeights{1, 0, 0, 0});
    std::vector<RwUInt32> auBones(iVertices);
    for (RwInt32 v = 0; v < iVertices; ++v) {
      // The bind pose has x equal to the vertex number and z equal to 0. As MakeHierarchy puts
      // bone i at z = i, the z of a blended vertex tells which bone moved it.
      pGeometry->pMorphTargets[0].pVerts[v] = {static_cast<RwReal>(v), 1, 0};
      pGeometry->pMorphTargets[0].pNormals[v] = {0, 0, 1};
      pGeometry->pPreLitLum[v] = {200, 100, 50, 255};
      pGeometry->apTexCoords[0][v] = {0.25f, 0.75f};
      auBones[v] = static_cast<RwUInt32>(v % iBones);
    }
    for (RwInt32 t = 0; t < iVertices - 2; ++t) {
      RpTriangle* pTriangle = &RpGeometryGetTriangles(pGeometry)[t];
      // Triangle t takes vertices 0, t + 1 and t + 2; with five vertices the last one is 0, 3, 4.
      RpGeometryTriangleSetVertexIndices(pGeometry, pTriangle, 0, static_cast<RwUInt16>(t + 1),
                                         static_cast<RwUInt16>(t + 2));
      RpGeometryTriangleSetMaterial(pGeometry, pTriangle, bTwoMaterials && (t & 1) ? pOtherMaterial : pMaterial);
    }
    std::vector<RwMatrix> asInverse(iBones);
    for (RwMatrix& m : asInverse) RwMatrixSetIdentity(&m);
    // The geometry takes over the skin, so the teardown only has to keep track of geometries.
    RpSkinGeometrySetSkin(pGeometry,
                          RpSkinCreate(iVertices, iBones, asWeights.data(), auBones.data(), asInverse.data()));
    // The meshes that the node instances are built from the triangles and their materials on
    // unlocking, so this has to follow the triangle loop.
    RpGeometryUnlock(pGeometry);
    apGeometries.push_back(pGeometry);
    return pGeometry;
  }

  // Passing a null hierarchy gives an atomic that is drawn in its bind pose.
  RpAtomic* MakeAtomic(RpGeometry* pGeometry, RpHAnimHierarchy* pHierarchy) {
    RpAtomic* pAtomic = RpAtomicCreate();
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    RwFrame* pFrame = RwFrameCreate();
    RpAtomicSetFrame(pAtomic, pFrame);
    if (pHierarchy != nullptr) RpSkinAtomicSetHAnimHierarchy(pAtomic, pHierarchy);
    apAtomics.push_back(pAtomic);
    apFrames.push_back(pFrame);
    return pAtomic;
  }

  RpHAnimHierarchy* MakeHierarchy(RwInt32 iNodes) {
    RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(iNodes, nullptr, nullptr, 0, sizeof(RpHAnimStdKeyFrame));
    for (RwInt32 i = 0; i < iNodes; ++i) {
      RwMatrixSetIdentity(&pHierarchy->matrices[i]);
      pHierarchy->matrices[i].pos = {0, 0, static_cast<RwReal>(i)};
      // The matrix is no identity once it has been moved, so what RwMatrixSetIdentity noted in the
      // flags must not stay.
      pHierarchy->matrices[i].flags = 0;
    }
    apHierarchies.push_back(pHierarchy);
    return pHierarchy;
  }

  // Runs the node without a pipeline around it, through the fixture's callbacks. The result is
  // false when the atomic could not be instanced.
  RwBool Draw(RpAtomic* pAtomic) {
    RxNodeParams sParams = {pAtomic, nullptr};
    return SkinAtomicAllInOneNode(&sNode, &sParams);
  }

  // The region of the first instance, locked (the caller unlocks).
  static RwUInt8* LockFirstRegion(RpGeometry* pGeometry) {
    const RxD3D8InstanceData* pInstance = FirstInstance(pGeometry);
    IDirect3DVertexBuffer8* pVb = pInstance->pVertexBuffer;
    RwUInt8* pData = nullptr;
    // uBaseIndex counts from the start of the buffer and includes the mesh's lowest vertex, so
    // taking uMinVert off gives the place of the geometry's vertex 0: base 12 with lowest vertex 2
    // means that the region starts at vertex 10. The length covers all the geometry's vertices,
    // not just those of the first mesh.
    if (pVb == nullptr || pVb->pFuncs->Lock(pVb, (pInstance->uBaseIndex - pInstance->uMinVert) * pInstance->uStride,
                                            pGeometry->iNumVertices * pInstance->uStride, &pData, 0) != D3D_OK) {
      return nullptr;
    }
    return pData;
  }

  // Returns a copy of the free list for one vertex format, so that lists from before and after a
  // step can be compared. At most 64 blocks are returned.
  static std::vector<RxD3D8VertexBufferFreeBlock> FreeBlocks(RwUInt32 uFVF) {
    std::vector<RxD3D8VertexBufferFreeBlock> a(64);
    const RwInt32 n = RxD3D8VertexBufferManagerGetFreeBlocks(uFVF, a.data(), 64);
    a.resize(n < 64 ? n : 64);
    return a;
  }

  // Needs a geometry that has been drawn, as pRepEntry is null before that. The pointer leads into
  // the entry and must be fetched again once the entry has been freed.
  static RxD3D8InstanceData* FirstInstance(RpGeometry* pGeometry) {
    return RxD3D8ResEntryGetInstances(pGeometry->pRepEntry);
  }

  static inline int s_iSkinNodeRenders = 0;
  RxPipelineNode sNode = {};
  SkinAllInOneCallBacks sCallBacks = {};
  RwBool bSavedTnL = FALSE;
  RpMaterial* pMaterial = nullptr;
  RpMaterial* pOtherMaterial = nullptr;
  std::vector<RpGeometry*> apGeometries;
  std::vector<RpAtomic*> apAtomics;
  std::vector<RwFrame*> apFrames;
  std::vector<RpHAnimHierarchy*> apHierarchies;
};

TEST_F(SkinNodeTest, InitialiserStoresTheWorldDefaults) {
  SkinAllInOneCallBacks sFresh = {};
  RxPipelineNode sFreshNode = {};
  sFreshNode.pPrivateData = &sFresh;
  EXPECT_TRUE(SkinAtomicAllInOnePipelineNodeInit(&sFreshNode));
  EXPECT_EQ(sFresh.pfnRender, &RxD3D8DefaultRenderCallBack);
  EXPECT_EQ(sFresh.pfnLighting, &RxD3D8AtomicDefaultLightingCallBack);
}

// Even with hardware T&L on, an atomic without a hierarchy gets a managed region, since its
// vertices do not change from frame to frame.
TEST_F(SkinNodeTest, WithoutHierarchyTheBindPoseIsDrawnFromOneManagedRegion) {
  g_sSkinState.hardwareTnL = TRUE;
  RpGeometry* pGeometry = MakeGeometry(5, 2);
  RpAtomic* pAtomic = MakeAtomic(pGeometry, nullptr);
  ASSERT_TRUE(Draw(pAtomic));
  EXPECT_EQ(s_iSkinNodeRenders, 1);
  ASSERT_NE(pGeometry->pRepEntry, nullptr);
  const RxD3D8InstanceData* pInstance = FirstInstance(pGeometry);
  ASSERT_TRUE(pInstance->bManaged);
  ASSERT_NE(pInstance->pVertexBuffer, nullptr);
  const SkinVertexFormat sFormat = SkinVertexFormatOf(pGeometry);
  EXPECT_EQ(pInstance->uStride, sFormat.uStride);
  RwUInt8* pData = LockFirstRegion(pGeometry);
  ASSERT_NE(pData, nullptr);
  for (RwInt32 v = 0; v < 5; ++v) {
    RwReal af[3];
    std::memcpy(af, pData + v * sFormat.uStride, sizeof af);
    EXPECT_EQ(af[0], static_cast<RwReal>(v)) << v;
    RwUInt32 uColour;
    std::memcpy(&uColour, pData + v * sFormat.uStride + sFormat.uColourOffset, 4);
    // The prelit colour 200, 100, 50 with alpha 255 is C8, 64, 32 and FF in hexadecimal, stored
    // with alpha in the top byte.
    EXPECT_EQ(uColour, 0xFFC86432u);
    RwReal afUv[2];
    std::memcpy(afUv, pData + v * sFormat.uStride + sFormat.uTexCoordOffset, sizeof afUv);
    EXPECT_EQ(afUv[1], 0.75f);
  }
  pInstance->pVertexBuffer->pFuncs->Unlock(pInstance->pVertexBuffer);
  RwResourcesFreeResEntry(pGeometry->pRepEntry);
  // Freeing the entry also clears the geometry's pointer to it, which is what makes the next draw
  // instance again.
  EXPECT_EQ(pGeometry->pRepEntry, nullptr);
}

// The meshes share one region, so it must be given back once and at its full size. Handing back
// each mesh's own vertices would free the shared ones twice.
TEST_F(SkinNodeTest, DestroyNotificationGivesBackTheWholeSharedRegion) {
  g_sSkinState.hardwareTnL = FALSE;
  RpGeometry* pGeometry = MakeGeometry(6, 2, true);
  ASSERT_EQ(pGeometry->pMesh->uNumMeshes, 2u);
  const RwUInt32 uFVF = SkinVertexFormatOf(pGeometry).uFVF;
  const std::vector<RxD3D8VertexBufferFreeBlock> aBefore = FreeBlocks(uFVF);
  RpAtomic* pAtomic = MakeAtomic(pGeometry, MakeHierarchy(2));
  ASSERT_TRUE(Draw(pAtomic));
  const RxD3D8InstanceData* pInstances = FirstInstance(pGeometry);
  EXPECT_EQ(pInstances[0].pVertexBuffer, pInstances[1].pVertexBuffer) << "one region for every mesh";
  // The even triangles use vertices 0 to 4 and the odd ones 0 and 2 to 5. That is five vertices
  // for each mesh, ten together for a geometry of six.
  EXPECT_GT(pInstances[0].uNumVertices + pInstances[1].uNumVertices, 6u);
  RwResourcesFreeResEntry(pGeometry->pRepEntry);
  // The region went back whole: the free list is one block covering the buffer, as a fresh
  // buffer's would be (neither a stretch lost nor one given back twice).
  const std::vector<RxD3D8VertexBufferFreeBlock> aAfter = FreeBlocks(uFVF);
  ASSERT_EQ(aAfter.size(), aBefore.empty() ? 1u : aBefore.size());
  EXPECT_EQ(aAfter[0].uOffset, 0u);
  const RwUInt32 uStride = SkinVertexFormatOf(pGeometry).uStride;
  // The buffer size is the default rounded up to a whole number of vertices: a size of 100 with a
  // stride of 24 would become 120.
  EXPECT_EQ(aAfter[0].uSize, (kRxD3D8VertexBufferDefaultSize + uStride - 1) / uStride * uStride);
}

TEST_F(SkinNodeTest, WithoutHardwareTnLStaticDataAreWrittenOnceAndPositionsEveryFrame) {
  g_sSkinState.hardwareTnL = FALSE;
  RpGeometry* pGeometry = MakeGeometry(4, 2);
  RpHAnimHierarchy* pHierarchy = MakeHierarchy(2);
  RpAtomic* pAtomic = MakeAtomic(pGeometry, pHierarchy);
  SkinPaletteInvalidate();
  ASSERT_TRUE(Draw(pAtomic));
  const SkinVertexFormat sFormat = SkinVertexFormatOf(pGeometry);
  RwUInt8* pData = LockFirstRegion(pGeometry);
  ASSERT_NE(pData, nullptr);
  RwReal afPosition[3];
  std::memcpy(afPosition, pData + 1 * sFormat.uStride, sizeof afPosition);
  EXPECT_EQ(afPosition[2], 1.0f) << "vertex 1 moved by bone 1";
  const RwUInt32 uMark = 0x12345678;
  // Marks vertex 0's colour in the buffer itself. If the second draw wrote the static data again,
  // the prelit colour would replace the mark.
  std::memcpy(pData + sFormat.uColourOffset, &uMark, 4);
  FirstInstance(pGeometry)->pVertexBuffer->pFuncs->Unlock(FirstInstance(pGeometry)->pVertexBuffer);

  pHierarchy->matrices[1].pos = {0, 0, 5};
  // Without this the second draw would reuse the palette of the first, and vertex 1 would stay at
  // z = 1.
  SkinPaletteInvalidate();
  ASSERT_TRUE(Draw(pAtomic));
  pData = LockFirstRegion(pGeometry);
  ASSERT_NE(pData, nullptr);
  RwUInt32 uColour;
  std::memcpy(&uColour, pData + sFormat.uColourOffset, 4);
  EXPECT_EQ(uColour, uMark) << "colours were not written again";
  std::memcpy(afPosition, pData + 1 * sFormat.uStride, sizeof afPosition);
  EXPECT_EQ(afPosition[2], 5.0f);
  FirstInstance(pGeometry)->pVertexBuffer->pFuncs->Unlock(FirstInstance(pGeometry)->pVertexBuffer);
}

// Scaled matrices stretch the normals, so the node turns normalisation on once the atomic's scale
// is far enough from one. A squared length of 1.05 is still accepted as unscaled, 1.2 is not.
TEST_F(SkinNodeTest, NormalisationFollowsTheAtomicsScaleWithoutHardwareTnL) {
  g_sSkinState.hardwareTnL = FALSE;
  RpGeometry* pGeometry = MakeGeometry(3, 1);
  RpAtomic* pAtomic = MakeAtomic(pGeometry, MakeHierarchy(1));
  RwD3D8SetRenderState(D3DRS_LIGHTING, TRUE);
  const struct {
    RwReal fSquaredLength;
    RwUInt32 uExpected;
  } asCases[] = {{1.05f, 0}, {1.2f, 1}};
  for (const auto& c : asCases) {
    // The cases give squared lengths, while the frame takes the scale itself: 1.2 becomes about
    // 1.095 on each axis.
    const RwReal f = std::sqrt(c.fSquaredLength);
    const RwV3d sScale = {f, f, f};
    // Replacing keeps the scales from building up; combined with the first, the second case would
    // have a squared length of 1.26.
    RwFrameScale(RpAtomicGetFrame(pAtomic), &sScale, rwCOMBINEREPLACE);
    ASSERT_TRUE(Draw(pAtomic));
    RwUInt32 uState = 99;
    RwD3D8GetRenderState(D3DRS_NORMALIZENORMALS, &uState);
    EXPECT_EQ(uState, c.uExpected) << c.fSquaredLength;
  }
}

TEST_F(SkinNodeTest, HardwareTnLGivesBackTheManagedRegionOnTheFirstSkinnedFrame) {
  g_sSkinState.hardwareTnL = FALSE;
  RpGeometry* pGeometry = MakeGeometry(4, 2);
  RpHAnimHierarchy* pHierarchy = MakeHierarchy(2);
  RpAtomic* pAtomic = MakeAtomic(pGeometry, pHierarchy);
  ASSERT_TRUE(Draw(pAtomic));
  RxD3D8InstanceData* pInstance = FirstInstance(pGeometry);
  EXPECT_TRUE(pInstance->bManaged) << "without hardware T&L the region stays";
  IDirect3DVertexBuffer8* pManaged = pInstance->pVertexBuffer;
  ASSERT_TRUE(Draw(pAtomic));
  EXPECT_EQ(pInstance->pVertexBuffer, pManaged);
  // Drops the entry made without hardware T&L, so that the next draw creates a new one under the
  // other setting.
  RwResourcesFreeResEntry(pGeometry->pRepEntry);

  g_sSkinState.hardwareTnL = TRUE;
  SkinPaletteInvalidate();
  // An entry made without a hierarchy is managed; the first skinned frame gives it back.
  RpSkinAtomicSetHAnimHierarchy(pAtomic, nullptr);
  ASSERT_TRUE(Draw(pAtomic));
  // The old pointer went with the freed entry. This one stays valid through the next draw, which
  // changes the instance in place.
  pInstance = FirstInstance(pGeometry);
  ASSERT_TRUE(pInstance->bManaged);
  RpSkinAtomicSetHAnimHierarchy(pAtomic, pHierarchy);
  ASSERT_TRUE(Draw(pAtomic));
  EXPECT_FALSE(pInstance->bManaged);
  EXPECT_NE(pInstance->pVertexBuffer, nullptr) << "a dynamic buffer was locked";
  // LockFirstRegion and its like subtract the two unsigned values, which would wrap round if the
  // base were the smaller.
  EXPECT_EQ(pInstance->uBaseIndex >= pInstance->uMinVert, true);
  EXPECT_EQ(s_iSkinNodeRenders, 4);
}

TEST_F(SkinNodeTest, TwoAtomicsOfOneHierarchyShareOnePalette) {
  RpGeometry* pGeometry = MakeGeometry(3, 1);
  RpHAnimHierarchy* pHierarchy = MakeHierarchy(1);
  RpAtomic* pFirst = MakeAtomic(pGeometry, pHierarchy);
  RpAtomic* pSecond = MakeAtomic(pGeometry, pHierarchy);
  SkinPaletteInvalidate();
  ASSERT_TRUE(Draw(pFirst));
  // Copied by value, because a recomputed palette could be written to the same memory and would
  // then compare equal to itself.
  RwMatrix sAfterFirst = RpSkinGetBoneMatrixPalette()[0];
  // The bone moves without the palette being invalidated, so a palette computed anew for the
  // second atomic would differ from the copy.
  pHierarchy->matrices[0].pos = {9, 9, 9};
  ASSERT_TRUE(Draw(pSecond));
  EXPECT_EQ(std::memcmp(&sAfterFirst, &RpSkinGetBoneMatrixPalette()[0], sizeof(RwMatrix)), 0);
}

// Bones and nodes need not match in number: the skin uses 20 of 25 matrices. Drawing twice in each
// mode covers both the creation of an entry and its reuse, which makes four renders.
TEST_F(SkinNodeTest, TwentyBonesOnTwentyFiveNodesDrawCleanly) {
  for (RwBool bTnL : {FALSE, TRUE}) {
    g_sSkinState.hardwareTnL = bTnL;
    SkinPaletteInvalidate();
    RpGeometry* pGeometry = MakeGeometry(40, 20);
    RpAtomic* pAtomic = MakeAtomic(pGeometry, MakeHierarchy(25));
    ASSERT_TRUE(Draw(pAtomic));
    ASSERT_TRUE(Draw(pAtomic));
  }
  EXPECT_EQ(s_iSkinNodeRenders, 4);
}

}  // namespace

namespace {

// Goes through RpAtomicRender and the atomic's own pipeline, not the fixture's node, so the render
// counter says nothing here and the geometry's entry is the evidence.
TEST_F(SkinNodeTest, SkinnedAtomicRendersThroughTheSkinPipeline) {
  g_sSkinState.hardwareTnL = FALSE;
  RpGeometry* pGeometry = MakeGeometry(25, 20);
  RpAtomic* pAtomic = MakeAtomic(pGeometry, MakeHierarchy(25));
  ASSERT_NE(RpSkinAtomicSetType(pAtomic, rpSKINTYPEGENERIC), nullptr);
  ASSERT_NE(RpAtomicRender(pAtomic), nullptr);
  ASSERT_NE(pGeometry->pRepEntry, nullptr) << "the skin node instanced the atomic";
  EXPECT_EQ(RxD3D8ResEntryGetHeader(pGeometry->pRepEntry)->uPad, 25u);
  EXPECT_TRUE(FirstInstance(pGeometry)->bManaged);
}

}  // namespace

namespace {

// Index 400 in a geometry of four vertices would make the node read far past the vertex arrays. It
// has to refuse before it creates an entry or renders, and the draw after the index is restored
// shows that the refusal left nothing in the way.
TEST_F(SkinNodeTest, MeshNamingAVertexPastTheGeometryIsNotInstanced) {
  g_sSkinState.hardwareTnL = FALSE;
  RpGeometry* pGeometry = MakeGeometry(4, 2);
  RpMesh* pMesh = RpMeshHeaderGetMeshes(pGeometry->pMesh);
  const RwUInt16 uSaved = pMesh->puIndices[1];
  pMesh->puIndices[1] = 400;
  RpAtomic* pAtomic = MakeAtomic(pGeometry, MakeHierarchy(2));
  EXPECT_FALSE(Draw(pAtomic));
  EXPECT_EQ(pGeometry->pRepEntry, nullptr);
  EXPECT_EQ(s_iSkinNodeRenders, 0);
  pMesh->puIndices[1] = uSaved;
  EXPECT_TRUE(Draw(pAtomic));
}

// Follows one region through the free list: taken by the bind-pose draw, given back by the first
// skinned draw, and left alone when the entry is destroyed.
TEST_F(SkinNodeTest, RegionGivenBackOnTheFirstSkinnedFrameIsFreeAgain) {
  g_sSkinState.hardwareTnL = TRUE;
  RpGeometry* pGeometry = MakeGeometry(5, 2);
  const RwUInt32 uFVF = SkinVertexFormatOf(pGeometry).uFVF;
  RpAtomic* pAtomic = MakeAtomic(pGeometry, nullptr);
  ASSERT_TRUE(Draw(pAtomic));
  // Read while the region is still taken, so the block describes what is left of the buffer; its
  // offset plus its size is the buffer's end.
  const std::vector<RxD3D8VertexBufferFreeBlock> aTaken = FreeBlocks(uFVF);
  ASSERT_FALSE(aTaken.empty());
  RpSkinAtomicSetHAnimHierarchy(pAtomic, MakeHierarchy(2));
  ASSERT_TRUE(Draw(pAtomic));
  const std::vector<RxD3D8VertexBufferFreeBlock> aFree = FreeBlocks(uFVF);
  ASSERT_EQ(aFree.size(), 1u);
  EXPECT_EQ(aFree[0].uOffset, 0u);
  EXPECT_EQ(aFree[0].uSize, aTaken[0].uOffset + aTaken[0].uSize) << "the whole buffer is free again";
  // The entry's destroy notification must not give the region back a second time.
  RwResourcesFreeResEntry(pGeometry->pRepEntry);
  // A second return would show up as an extra block or a different size.
  EXPECT_EQ(FreeBlocks(uFVF).size(), 1u);
  EXPECT_EQ(FreeBlocks(uFVF)[0].uSize, aFree[0].uSize);
}

}  // namespace
