// Worlds, their sectors and the ties of objects to them: creation and destruction, the tree
// walks, rendering through a camera (renders recorded by the atomics' and sectors' own
// callbacks), clumps, lights and cameras in a world, and running out of ties.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/world/mesh_internal.h"
#include "tests/engine_world/world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// The maximum corner comes first and the minimum second, so the box runs from -100 to 100 on each
// axis. The plane values and most object positions in the tests are picked against these bounds.
const RwBBox kWorldBox = {{100.0f, 100.0f, 100.0f}, {-100.0f, -100.0f, -100.0f}};

// Atomics in the order they were drawn, one entry per draw. SetUp clears it but RenderFrame does
// not, so counts add up over several frames unless a test clears it in between.
std::vector<RpAtomic*> g_apWorldRendered;
// SphereClump installs this as the atomic's render callback, so a draw leaves a record here and
// needs no real geometry output.
RpAtomic* RecordWorldRender(RpAtomic* pAtomic) {
  g_apWorldRendered.push_back(pAtomic);
  return pAtomic;
}

// Global because the sector callback that reads it is a lambda turned into a plain function
// pointer, which cannot capture. It has to be set before the frame that should skip the sector.
RpWorldSector* g_pWorldSkippedSector = nullptr;

// Fills the device's camera begin and end slots. The TRUE result lets RwCameraBeginUpdate succeed
// without a device that draws, which RenderFrame asserts.
RwBool WorldTestSlotSucceeds(void*, void*, RwInt32) { return TRUE; }

// Allocations of ties fail while this is set (the ties are the only 48-byte entries taken
// while a frame is synchronised in these tests).
bool g_bWorldTiesRefused = false;
// The engine's own allocator, saved before WorldTestFreeListAlloc is installed. The hook forwards
// to it, so it must be set first or the first forwarded call would go through a null pointer.
RwFreeListAllocFn g_pfnWorldRealAlloc = nullptr;
// Tells tie requests apart by entry size, not by list, so another list with entries of the same
// size would be refused as well. Requests of other sizes go through to the real allocator even
// while ties are refused.
void* WorldTestFreeListAlloc(RwFreeList* pList) {
  if (g_bWorldTiesRefused && pList->iEntrySize == static_cast<RwInt32>(sizeof(RpTie))) {
    return nullptr;
  }
  return g_pfnWorldRealAlloc(pList);
}

// Fixture that builds small worlds with known splits, puts cameras, clumps and lights at known
// places, and turns the engine's walks into vectors that can be compared. The usual order in a
// test is to build the world, add objects, call RenderFrame so that ties and frustum lists are
// brought up to date, and then look at the results.
class WorldTest : public WorldEngine {
 protected:
  // The slots live in the engine instance, so they are replaced after the base class has done its
  // set-up.
  void SetUp() override {
    WorldEngine::SetUp();
    g_apWorldRendered.clear();
    RwEngineInstance->apfnStdFunc[rwSTANDARD_CAMERABEGINUPDATE] = WorldTestSlotSucceeds;
    RwEngineInstance->apfnStdFunc[rwSTANDARD_CAMERAENDUPDATE] = WorldTestSlotSucceeds;
  }
  void TearDown() override {
    // Frees the frames of cameras and lights while the engine is still up. Tests must have
    // destroyed the objects attached to these frames by then. Clump frames are not kept in this
    // list.
    for (RwFrame* pFrame : m_apFrames) RwFrameDestroy(pFrame);
    WorldEngine::TearDown();
  }

  // RpWorldCreate takes a pointer to a box that is not const, so it gets a local copy of the
  // shared constant.
  static RpWorld* NewWorld() {
    RwBBox sBox = kWorldBox;
    return RpWorldCreate(&sBox);
  }

  // Makes a plane that splits on x (the leading 0) with both overlap bounds equal to the plane
  // value, so the two sides meet without overlapping. The memory comes from RwMalloc because the
  // plane is linked into a world, and RpWorldDestroy frees it with the rest of the tree.
  static RpPlaneSector* Plane(RwReal fValue, RpSector* pLeft, RpSector* pRight) {
    auto* pPlane = static_cast<RpPlaneSector*>(RwMalloc(sizeof(RpPlaneSector)));
    *pPlane = {0, fValue, {pLeft, pRight}, fValue, fValue};
    return pPlane;
  }

  // Plane A at x = 0: left sector 1; right plane B at x = 50: left sector 2, right sector 3.
  RpWorld* TreeWorld() {
    // The sector the new world already has becomes leaf 1. Reusing it under plane A keeps it in
    // the tree, so it is freed with the world instead of leaking when the root is replaced.
    RpWorld* pWorld = NewWorld();
    m_apLeaves[0] = reinterpret_cast<RpWorldSector*>(pWorld->pRootSector);
    m_apLeaves[1] = RpWorldSectorCreateEmpty(&kWorldBox);
    m_apLeaves[2] = RpWorldSectorCreateEmpty(&kWorldBox);
    RpPlaneSector* pB = Plane(50.0f, AsSector(m_apLeaves[1]), AsSector(m_apLeaves[2]));
    pWorld->pRootSector = reinterpret_cast<RpSector*>(Plane(0.0f, AsSector(m_apLeaves[0]), reinterpret_cast<RpSector*>(pB)));
    // The new leaves were created with the whole world box. This call cuts the boxes down to the
    // splits, giving x ranges of -100 to 0, 0 to 50 and 50 to 100.
    RpWorldSetSectorBoxes(pWorld);
    return pWorld;
  }
  static RpSector* AsSector(RpWorldSector* p) { return reinterpret_cast<RpSector*>(p); }

  // Turns a sector pointer into the number used in the expected lists, 1 to 3. A sector that is
  // not one of this tree's leaves gives 0, so a stray one shows up in the comparison.
  int LeafIndex(const RpWorldSector* pSector) const {
    for (int i = 0; i < 3; ++i) {
      if (m_apLeaves[i] == pSector) return i + 1;
    }
    return 0;
  }

  static std::vector<RpWorldSector*> Sectors(RpWorld* pWorld) {
    std::vector<RpWorldSector*> ap;
    RpWorldForAllWorldSectors(pWorld, CollectSector, &ap);
    return ap;
  }
  // Shared callback for the sector walks, with the target vector passed as the data pointer. It
  // returns the sector because a NULL would end the walk early.
  static RpWorldSector* CollectSector(RpWorldSector* pSector, void* pData) {
    static_cast<std::vector<RpWorldSector*>*>(pData)->push_back(pSector);
    return pSector;
  }
  std::vector<int> Indices(const std::vector<RpWorldSector*>& ap) const {
    std::vector<int> ai;
    for (RpWorldSector* p : ap) ai.push_back(LeafIndex(p));
    return ai;
  }
  // Sorted, so that tests compare which sectors the atomic is tied to and do not depend on the
  // order in which the ties were made.
  std::vector<int> AtomicSectors(RpAtomic* pAtomic) const {
    std::vector<RpWorldSector*> ap;
    RpAtomicForAllWorldSectors(pAtomic, CollectSector, &ap);
    std::vector<int> ai = Indices(ap);
    std::sort(ai.begin(), ai.end());
    return ai;
  }
  // Left in walk order, unlike AtomicSectors, because the render order test compares exactly that
  // order.
  std::vector<int> FrustumSectors(RwCamera* pCamera) const {
    std::vector<RpWorldSector*> ap;
    RwCameraForAllSectorsInFrustum(pCamera, CollectSector, &ap);
    return Indices(ap);
  }

  // Replaces the matrix instead of adding to it, so the position is absolute. The caller has to
  // see to the frame's destruction, which the tests do by adding it to m_apFrames.
  RwFrame* FrameAt(RwReal x, RwReal y, RwReal z) {
    RwFrame* pFrame = RwFrameCreate();
    const RwV3d sPos = {x, y, z};
    RwFrameTranslate(pFrame, &sPos, rwCOMBINEREPLACE);
    return pFrame;
  }

  // A camera at (x, 0, -50) looking along +z, 90 degrees wide, in the world.
  RwCamera* CameraIn(RpWorld* pWorld, RwReal x) {
    // With a 90 degree view the half width equals the distance: at z = 20, 70 units ahead, a
    // camera at x = 25 sees from x = -45 to 95. The far plane lies at z = 950, well outside the
    // world box.
    RwCamera* pCamera = RwCameraCreate();
    RwFrame* pFrame = FrameAt(x, 0.0f, -50.0f);
    // DestroyCamera leaves the frame alone, so it is handed to the fixture for TearDown to
    // destroy.
    m_apFrames.push_back(pFrame);
    RwCameraSetFrame(pCamera, pFrame);
    RwCameraSetNearClipPlane(pCamera, 0.1f);
    RwCameraSetFarClipPlane(pCamera, 1000.0f);
    EXPECT_EQ(RpWorldAddCamera(pWorld, pCamera), pWorld);
    return pCamera;
  }
  // The camera leaves the world before it is destroyed, so the world holds no link to freed
  // memory. Use this only for a camera that is still in the world.
  void DestroyCamera(RpWorld* pWorld, RwCamera* pCamera) {
    RpWorldRemoveCamera(pWorld, pCamera);
    RwCameraDestroy(pCamera);
  }

  // A clump of one atomic (a sphere of the radius) on a frame at the position.
  static RpClump* SphereClump(RwReal x, RwReal z, RwReal fRadius, RwUInt32 uFlags = rpATOMICCOLLISIONTEST | rpATOMICRENDER) {
    const RwV3d sPos = {x, 0.0f, z};
    RpClump* pClump = RpClumpCreateBoundingSphere(&sPos, fRadius);
    RpAtomic* pAtomic = OnlyAtomic(pClump);
    // Replaces the atomic's flags as a whole. Dropping the collision flag moves it to a sector's
    // second list, and dropping the render flag keeps it tied but not drawn.
    RpAtomicSetFlags(pAtomic, uFlags);
    RpAtomicSetRenderCallBack(pAtomic, RecordWorldRender);
    return pClump;
  }
  // The list links are embedded in the atomics, so the macro steps back from the link to the
  // object that holds it. The clump must have an atomic: on an empty list the first link is the
  // terminator, and the result would not point to an atomic.
  static RpAtomic* OnlyAtomic(RpClump* pClump) {
    return RwLLLinkGetData(RwLinkListGetFirstLLLink(&pClump->sAtomicList), RpAtomic, sInClumpLink);
  }
  // The clump carries its own link in the world's list, so it must be unlinked before its memory
  // goes.
  static void RemoveAndDestroy(RpWorld* pWorld, RpClump* pClump) {
    RpWorldRemoveClump(pWorld, pClump);
    RpClumpDestroy(pClump);
  }

  static int TimesRendered(const RpAtomic* pAtomic) {
    return static_cast<int>(std::count(g_apWorldRendered.begin(), g_apWorldRendered.end(), pAtomic));
  }

  // One camera update that draws the world.
  static void RenderFrame(RpWorld* pWorld, RwCamera* pCamera) {
    // A failed ASSERT in this helper leaves only the helper, and the calling test carries on. The
    // update also brings changed frames up to date, which is when atomics and lights are tied to
    // sectors, so tests call RenderFrame before they look at ties.
    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    EXPECT_EQ(RwEngineInstance->pCurWorld, pWorld);
    RpWorldRender(pWorld);
    RwCameraEndUpdate(pCamera);
    EXPECT_EQ(RwEngineInstance->pCurWorld, nullptr);
  }

  // Reading the error also clears it. Tests therefore call this once before a step that should
  // fail, to be sure that the error they read afterwards comes from that step.
  static RwError TakeWorldError() {
    RwError sError = {0, 0};
    RwErrorGet(&sError);
    return sError;
  }

  // Set by TreeWorld and null in tests that use NewWorld alone. The world owns the sectors, so
  // these pointers are stale once it is destroyed.
  RpWorldSector* m_apLeaves[3] = {nullptr, nullptr, nullptr};
  std::vector<RwFrame*> m_apFrames;
};

TEST_F(WorldTest, CreateGivesOneEmptySectorSpanningTheBox) {
  // The count of live allocations is taken before the world exists and compared after it is
  // destroyed, so a sector, mesh header or list entry left behind fails the test.
  const MemoryMark sMark = Mark();
  RpWorld* pWorld = NewWorld();
  ASSERT_NE(pWorld, nullptr);
  EXPECT_EQ(pWorld->sObject.uType, rpWORLD);
  EXPECT_EQ(RpWorldGetRenderOrder(pWorld), rpWORLDRENDERBACK2FRONT);
  EXPECT_EQ(RpWorldGetNumClumps(pWorld), 0);
  // With no clumps the cursor of the clump walk rests on the list's terminator, not on null.
  EXPECT_EQ(pWorld->pCurrentClumpLink, RwLinkListGetTerminator(&pWorld->sClumpList));
  EXPECT_EQ(RpWorldGetSectorRenderCallBack(pWorld), RpWorldDefaultSectorRenderCallBack);
  std::vector<RpWorldSector*> apSectors = Sectors(pWorld);
  ASSERT_EQ(apSectors.size(), 1u);
  RpWorldSector* pSector = apSectors[0];
  EXPECT_EQ(pSector->iType, rpWORLDATOMICSECTOR);
  for (const RwBBox* pBox : {RpWorldGetBBox(pWorld), RpWorldSectorGetBBox(pSector), RpWorldSectorGetTightBBox(pSector)}) {
    EXPECT_EQ(std::memcmp(pBox, &kWorldBox, sizeof(RwBBox)), 0);
  }
  // Even a sector without polygons gets a mesh header, one that holds zero meshes, so code can
  // read the count without a null test.
  ASSERT_NE(pSector->pMeshHeader, nullptr);
  EXPECT_EQ(pSector->pMeshHeader->uNumMeshes, 0);
  EXPECT_EQ(RpWorldSectorGetNumPolygons(pSector), 0);
  // No polygons: the default callback has nothing to draw and says so by returning it.
  EXPECT_EQ(RpWorldSectorRender(pSector), pSector);

  EXPECT_EQ(RpWorldFindSectorWorld(pSector), pWorld);
  int iUnrelated = 0;
  // The address of a plain int shows that the lookup goes by address: it must answer null for
  // something that is not a sector at all.
  EXPECT_EQ(RpWorldFindSectorWorld(reinterpret_cast<RpWorldSector*>(&iUnrelated)), nullptr);
  EXPECT_TRUE(RpWorldDestroy(pWorld));
  // The sector is freed by now and its pointer serves as a mere address. The world's entry must
  // have gone with it for this to give null.
  EXPECT_EQ(RpWorldFindSectorWorld(pSector), nullptr);
  EXPECT_EQ(TheCountedMemory().iLive, sMark.iLive);
}

TEST_F(WorldTest, WalksGoLeftFirstAndBoxesFollowTheSplits) {
  const MemoryMark sMark = Mark();
  RpWorld* pWorld = TreeWorld();
  // Plane A's left child is leaf 1; its right child is plane B, whose left child is leaf 2 and
  // right child leaf 3. Going left first therefore gives 1, 2, 3.
  EXPECT_EQ(Indices(Sectors(pWorld)), (std::vector<int>{1, 2, 3}));
  // A NULL from the callback ends the walk.
  int iCalls = 0;
  // The data pointer doubles as a non-null result that lets the walk go on. The first call counts
  // 1 and continues, the second counts 2 and returns NULL, so the third leaf is not reached.
  RpWorldForAllWorldSectors(
      pWorld, [](RpWorldSector*, void* pData) -> RpWorldSector* { return ++*static_cast<int*>(pData) == 2 ? nullptr : reinterpret_cast<RpWorldSector*>(pData); },
      &iCalls);
  EXPECT_EQ(iCalls, 2);

  const RwReal afMinX[3] = {-100.0f, 0.0f, 50.0f};
  const RwReal afMaxX[3] = {0.0f, 50.0f, 100.0f};
  for (int i = 0; i < 3; ++i) {
    const RwBBox* pBox = RpWorldSectorGetBBox(m_apLeaves[i]);
    EXPECT_EQ(pBox->inf.x, afMinX[i]) << i;
    EXPECT_EQ(pBox->sup.x, afMaxX[i]) << i;
    // Both planes split on x, so y and z keep the full extent of the world box in each leaf.
    EXPECT_EQ(pBox->inf.y, -100.0f);
    EXPECT_EQ(pBox->sup.z, 100.0f);
    EXPECT_EQ(RpWorldFindSectorWorld(m_apLeaves[i]), pWorld);
  }
  // Another world's sectors are found in that world.
  RpWorld* pOther = NewWorld();
  // With two worlds alive the lookup has to pick the right one for each sector, and not simply the
  // newest.
  EXPECT_EQ(RpWorldFindSectorWorld(Sectors(pOther)[0]), pOther);
  EXPECT_EQ(RpWorldFindSectorWorld(m_apLeaves[2]), pWorld);
  RpWorldDestroy(pOther);
  RpWorldDestroy(pWorld);
  EXPECT_EQ(TheCountedMemory().iLive, sMark.iLive);
}

TEST_F(WorldTest, OneAllocationWorldIsFoundByAddressAndFreedWhole) {
  const MemoryMark sMark = Mark();
  // The registry sizes include the space that plugins have added, which sizeof would miss. The
  // block holds the world first and its only sector straight after it.
  const RwInt32 iWorldBytes = RpWorldRegistrySize();
  const RwUInt32 uSize = static_cast<RwUInt32>(iWorldBytes + RpWorldSectorRegistrySize());
  auto* pBlock = static_cast<RwUInt8*>(RwMalloc(uSize));
  std::memset(pBlock, 0, uSize);
  auto* pWorld = reinterpret_cast<RpWorld*>(pBlock);
  auto* pSector = reinterpret_cast<RpWorldSector*>(pBlock + iWorldBytes);
  pSector->iType = rpWORLDATOMICSECTOR;
  // Zeroed memory is not an empty list: an empty list's terminator points to itself. Each list
  // must be initialised before anything links to it or walks it.
  RwLinkListInitialize(&pSector->sCollAtomicsInWorldSector);
  RwLinkListInitialize(&pSector->sNoCollAtomicsInWorldSector);
  RwLinkListInitialize(&pSector->sLightsInWorldSector);
  ASSERT_NE(RpWorldSectorInitExtensions(pSector), nullptr);
  pWorld->sObject.uType = rpWORLD;
  // Marks the world and its sectors as one block, so that destruction frees the block once and
  // does not free the sector by itself.
  pWorld->sObject.uPrivateFlags = rpWORLDSINGLEMALLOC;
  pWorld->pRootSector = AsSector(pSector);
  pWorld->sBoundingBox = kWorldBox;
  RpMaterialListInitialize(&pWorld->sMatList);
  RwLinkListInitialize(&pWorld->sClumpList);
  RwLinkListInitialize(&pWorld->sLightList);
  RwLinkListInitialize(&pWorld->sDirectionalLightList);
  // Passing the block's size lets the lookup match an address range. The checks below show that
  // the range is half open: the last byte belongs to the world and the byte after it does not.
  ASSERT_TRUE(RpWorldListAdd(pWorld, uSize));
  ASSERT_NE(RpWorldInitExtensions(pWorld), nullptr);
  ASSERT_TRUE(RpWorldBuildSectorMeshes(pWorld));
  RpWorldSetSectorBoxes(pWorld);
  EXPECT_EQ(std::memcmp(RpWorldSectorGetBBox(pSector), &kWorldBox, sizeof(RwBBox)), 0);

  EXPECT_EQ(RpWorldFindSectorWorld(pSector), pWorld);
  EXPECT_EQ(RpWorldFindSectorWorld(reinterpret_cast<RpWorldSector*>(pBlock + uSize - 1)), pWorld);
  EXPECT_EQ(RpWorldFindSectorWorld(reinterpret_cast<RpWorldSector*>(pBlock + uSize)), nullptr);
  EXPECT_TRUE(RpWorldDestroy(pWorld));
  EXPECT_EQ(TheCountedMemory().iLive, sMark.iLive);
}

// The walks keep pending right children on a 64-entry stack: a tree of 63 planes on one path
// is walked whole; one of 64 is not walked past the stack, and is still freed whole.
TEST_F(WorldTest, DeepTreesStopAtTheStackAndAreStillFreed) {
  const MemoryMark sMark = Mark();
  LogCapture log;
  ASSERT_TRUE(log.Listening());
  // The depth that fits must come first. One log capture spans both rounds, so the message from
  // the deeper tree would spoil the check that nothing was logged.
  for (int iDepth : {static_cast<int>(rpWORLDMAXPLANEDEPTH), rpWORLDMAXPLANEDEPTH + 1}) {
    RpWorld* pWorld = NewWorld();
    RpSector* pNode = pWorld->pRootSector;
    for (int i = 0; i < iDepth; ++i) {
      // Each round puts the tree so far on the left of a new plane, with a fresh leaf on the
      // right. All planes thus lie on one path, and a walk going left leaves one right child
      // pending per plane. N planes give N + 1 leaves, so 63 planes give 64.
      pNode = reinterpret_cast<RpSector*>(Plane(-static_cast<RwReal>(i), pNode, AsSector(RpWorldSectorCreateEmpty(&kWorldBox))));
    }
    pWorld->pRootSector = pNode;
    const size_t uVisited = Sectors(pWorld).size();
    if (iDepth == rpWORLDMAXPLANEDEPTH) {
      EXPECT_EQ(uVisited, static_cast<size_t>(iDepth + 1));
      EXPECT_FALSE(log.Saw("plane sectors on one path"));
    } else {
      EXPECT_LT(uVisited, static_cast<size_t>(iDepth + 1));
      EXPECT_TRUE(log.Saw("RpWorldForAllWorldSectors: more than 63 plane sectors on one path"));
    }
    // Setting the boxes must also cope with a tree that is too deep for the stack. The test goes
    // on to destroy it and checks that no node is left behind.
    RpWorldSetSectorBoxes(pWorld);
    RpWorldDestroy(pWorld);
  }
  EXPECT_EQ(TheCountedMemory().iLive, sMark.iLive);
}

TEST_F(WorldTest, FrustumSectorsFollowTheRenderOrder) {
  RpWorld* pWorld = TreeWorld();
  // The camera at x = 25: right of plane A, left of plane B.
  RwCamera* pCamera = CameraIn(pWorld, 25.0f);
  // At x = 25 the far side of plane A is the left, so leaf 1 comes first. Within plane B the
  // camera is on the left, so leaf 3 comes before leaf 2. Front to back turns both choices round
  // and gives 2, 3, 1.
  RenderFrame(pWorld, pCamera);
  // Back to front: the far side of each plane first.
  EXPECT_EQ(FrustumSectors(pCamera), (std::vector<int>{1, 3, 2}));
  RpWorldSetRenderOrder(pWorld, rpWORLDRENDERFRONT2BACK);
  // The sector list belongs to the camera and is rebuilt when its frame is brought up to date.
  // Marking the frame as changed makes the next update use the new order.
  RwFrameUpdateObjects(RwCameraGetFrame(pCamera));
  RenderFrame(pWorld, pCamera);
  EXPECT_EQ(FrustumSectors(pCamera), (std::vector<int>{2, 3, 1}));
  // A narrow view from x = 25 sees only the middle sector, though its bounding box (out to
  // the far plane) straddles both splits.
  const RwV2d sNarrow = {0.1f, 0.1f};
  // A window of 0.1 gives a half width of a tenth of the distance. At the world's back face, 150
  // units away, the view spans x = 10 to 40, inside the middle sector. At the far plane it spans
  // -75 to 125, which is why a test by bounding box alone would also take the other two.
  RwCameraSetViewWindow(pCamera, &sNarrow);
  RwFrameUpdateObjects(RwCameraGetFrame(pCamera));
  RenderFrame(pWorld, pCamera);
  EXPECT_EQ(FrustumSectors(pCamera), (std::vector<int>{2}));
  DestroyCamera(pWorld, pCamera);
  RpWorldDestroy(pWorld);
}

// The camera's list grows 50 entries at a time; when it cannot grow the walk keeps what it
// found and the allocation failure is recorded.
TEST_F(WorldTest, FrustumListGrowsAndSurvivesAFailedGrowth) {
  RpWorld* pWorld = NewWorld();
  RpSector* pNode = pWorld->pRootSector;
  // 59 planes make 60 leaves, more than the first 50 entries hold, so the list must grow once. The
  // depth stays below the limit of the walk's stack.
  for (int i = 0; i < 59; ++i) {
    pNode = reinterpret_cast<RpSector*>(Plane(-static_cast<RwReal>(i), pNode, AsSector(RpWorldSectorCreateEmpty(&kWorldBox))));
  }
  pWorld->pRootSector = pNode;
  RwCamera* pCamera = CameraIn(pWorld, 25.0f);
  RenderFrame(pWorld, pCamera);
  EXPECT_EQ(FrustumSectors(pCamera).size(), 60u);

  // Leaving the world drops the camera's list, so after it joins again the walk must allocate the
  // first 50 entries anew. That is the size refused here, and because not even the first block is
  // obtained, the list ends up empty.
  RpWorldRemoveCamera(pWorld, pCamera);
  TakeWorldError();
  TheCountedMemory().uRefuseSize = sizeof(RpWorldSector*) * 50;
  RpWorldAddCamera(pWorld, pCamera);
  RenderFrame(pWorld, pCamera);
  // Lifted before anything else is allocated, so that only the frustum walk sees the failure.
  TheCountedMemory().uRefuseSize = 0;
  EXPECT_TRUE(FrustumSectors(pCamera).empty());
  EXPECT_EQ(TakeWorldError().iErrorCode, E_RW_NOMEM);
  DestroyCamera(pWorld, pCamera);
  RpWorldDestroy(pWorld);
}

TEST_F(WorldTest, AtomicsAreTiedWhereTheyReachAndDrawnOncePerUpdate) {
  RpWorld* pWorld = TreeWorld();
  RwCamera* pCamera = CameraIn(pWorld, 25.0f);
  // The spheres are placed by their x range: -5 to 5 crosses plane A and reaches leaves 1 and 2,
  // -55 to -45 lies in leaf 1, and 70 to 80 lies in leaf 3. The one at z = -80 is behind the
  // camera, which stands at z = -50.
  RpClump* pStraddling = SphereClump(0.0f, 20.0f, 5.0f);
  RpClump* pLeftOnly = SphereClump(-50.0f, 20.0f, 5.0f);
  RpClump* pBehind = SphereClump(0.0f, -80.0f, 5.0f);
  RpClump* pNoCollision = SphereClump(75.0f, 20.0f, 5.0f, rpATOMICRENDER);
  RpClump* pHidden = SphereClump(75.0f, 30.0f, 5.0f, rpATOMICCOLLISIONTEST);
  for (RpClump* p : {pStraddling, pLeftOnly, pBehind, pNoCollision, pHidden}) {
    ASSERT_EQ(RpWorldAddClump(pWorld, p), pWorld);
    EXPECT_EQ(RpClumpGetWorld(p), pWorld);
    EXPECT_EQ(RpAtomicGetWorld(OnlyAtomic(p)), pWorld);
  }
  EXPECT_EQ(RpWorldGetNumClumps(pWorld), 5);

  RenderFrame(pWorld, pCamera);
  RpAtomic* pStraddlingAtomic = OnlyAtomic(pStraddling);
  EXPECT_EQ(AtomicSectors(pStraddlingAtomic), (std::vector<int>{1, 2}));
  EXPECT_EQ(AtomicSectors(OnlyAtomic(pNoCollision)), (std::vector<int>{3}));
  EXPECT_EQ(TimesRendered(pStraddlingAtomic), 1);
  // The centre at x = -50 is just outside the view, whose left edge at z = 20 is x = -45. It is
  // about 3.5 units from the slanted side plane, less than the radius of 5, so the sphere still
  // counts as visible.
  EXPECT_EQ(TimesRendered(OnlyAtomic(pLeftOnly)), 1);
  EXPECT_EQ(TimesRendered(OnlyAtomic(pNoCollision)), 1);
  EXPECT_EQ(TimesRendered(OnlyAtomic(pHidden)), 0);  // no render flag
  // Behind the camera: tested, not drawn, but stamped like the others.
  EXPECT_EQ(TimesRendered(OnlyAtomic(pBehind)), 0);
  // The stamp is what limits an atomic to one draw per update: once it equals the engine's
  // counter, a second sector holding the same atomic passes over it.
  EXPECT_EQ(OnlyAtomic(pBehind)->uRenderFrame, RwEngineInstance->uRenderFrame);
  EXPECT_EQ(pStraddlingAtomic->uRenderFrame, RwEngineInstance->uRenderFrame);

  // Collision atomics in the first list, the other in the second.
  std::vector<RpAtomic*> apAll;
  std::vector<RpAtomic*> apCollision;
  auto fnCollect = [](RpAtomic* pAtomic, void* pData) {
    static_cast<std::vector<RpAtomic*>*>(pData)->push_back(pAtomic);
    return pAtomic;
  };
  RpWorldSectorForAllAtomics(m_apLeaves[2], fnCollect, &apAll);
  RpWorldSectorForAllCollisionAtomics(m_apLeaves[2], fnCollect, &apCollision);
  // Both atomics sit in leaf 3. The full walk goes through the collision list before the other
  // one, so the hidden atomic comes first although it was added last.
  EXPECT_EQ(apAll, (std::vector<RpAtomic*>{OnlyAtomic(pHidden), OnlyAtomic(pNoCollision)}));
  EXPECT_EQ(apCollision, (std::vector<RpAtomic*>{OnlyAtomic(pHidden)}));
  EXPECT_TRUE(RwLinkListEmpty(&m_apLeaves[1]->sNoCollAtomicsInWorldSector));

  // The same update again draws nothing; the next update draws again.
  ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
  // Cleared inside the update, so the single draw counted below covers both calls of
  // RpWorldRender.
  g_apWorldRendered.clear();
  RpWorldRender(pWorld);
  RpWorldRender(pWorld);
  RwCameraEndUpdate(pCamera);
  EXPECT_EQ(TimesRendered(pStraddlingAtomic), 1);

  // A sector that is not drawn takes its atomics with it; one tied elsewhere too is drawn.
  g_pWorldSkippedSector = m_apLeaves[0];
  // NULL from the sector callback means the sector was not drawn, and its atomics are passed over
  // too. The straddling atomic is still reached through leaf 2.
  RpWorldSetSectorRenderCallBack(pWorld, [](RpWorldSector* pSector) -> RpWorldSector* {
    return pSector == g_pWorldSkippedSector ? nullptr : pSector;
  });
  g_apWorldRendered.clear();
  RenderFrame(pWorld, pCamera);
  EXPECT_EQ(TimesRendered(OnlyAtomic(pLeftOnly)), 0);
  EXPECT_EQ(TimesRendered(pStraddlingAtomic), 1);
  // A null callback restores the default one and is not stored as null.
  RpWorldSetSectorRenderCallBack(pWorld, nullptr);
  EXPECT_EQ(RpWorldGetSectorRenderCallBack(pWorld), RpWorldDefaultSectorRenderCallBack);

  // Moving an atomic re-ties it at the next synchronisation.
  const RwV3d sRight = {80.0f, 0.0f, 20.0f};
  // Moves the sphere to x = 75 to 85, wholly beyond plane B. The old tie to leaf 1 must go as the
  // new one to leaf 3 is made.
  RwFrameTranslate(RpClumpGetFrame(pLeftOnly), &sRight, rwCOMBINEREPLACE);
  RenderFrame(pWorld, pCamera);
  EXPECT_EQ(AtomicSectors(OnlyAtomic(pLeftOnly)), (std::vector<int>{3}));

  for (RpClump* p : {pStraddling, pLeftOnly, pBehind, pNoCollision, pHidden}) {
    RemoveAndDestroy(pWorld, p);
  }
  for (RpWorldSector* pSector : m_apLeaves) {
    // Removing a clump must take its atomics' ties out of the sector lists as well, or these lists
    // would point to freed atomics.
    EXPECT_TRUE(RwLinkListEmpty(&pSector->sCollAtomicsInWorldSector));
    EXPECT_TRUE(RwLinkListEmpty(&pSector->sNoCollAtomicsInWorldSector));
  }
  DestroyCamera(pWorld, pCamera);
  RpWorldDestroy(pWorld);
}

TEST_F(WorldTest, ClumpsJoinOneWorldAndTheCursorNeverRestsOnARemovedOne) {
  RpWorld* pWorld = TreeWorld();
  RpWorld* pOther = NewWorld();
  RpClump* pClump = SphereClump(-50.0f, 0.0f, 1.0f);
  ASSERT_EQ(RpWorldAddClump(pWorld, pClump), pWorld);
  // Clears any earlier error, so the code read below comes from the refused second add. The
  // refusal must leave both worlds' counts and the clump's own world as they were.
  TakeWorldError();
  EXPECT_EQ(RpWorldAddClump(pOther, pClump), nullptr);
  RwError sError = TakeWorldError();
  EXPECT_EQ(sError.iPluginID, rwID_WORLDPLUGIN);
  EXPECT_EQ(sError.iErrorCode, E_RP_WORLD_CLUMPINWORLD);
  EXPECT_EQ(RpWorldGetNumClumps(pWorld), 1);
  EXPECT_EQ(RpWorldGetNumClumps(pOther), 0);
  EXPECT_EQ(RpClumpGetWorld(pClump), pWorld);

  EXPECT_EQ(RpWorldRemoveClump(pWorld, pClump), pWorld);
  EXPECT_EQ(RpWorldGetNumClumps(pWorld), 0);
  EXPECT_EQ(RpClumpGetWorld(pClump), nullptr);
  EXPECT_EQ(RpAtomicGetWorld(OnlyAtomic(pClump)), nullptr);
  EXPECT_EQ(RpWorldRemoveClump(pWorld, pClump), nullptr);
  sError = TakeWorldError();
  EXPECT_EQ(sError.iErrorCode, E_RP_WORLD_CLUMPNOTINWORLD);
  RpClumpDestroy(pClump);

  // Three clumps off screen, walked two at a time in rotation from the cursor.
  RwCamera* pCamera = CameraIn(pWorld, 25.0f);
  std::vector<RpClump*> apClumps;
  for (int i = 0; i < 3; ++i) {
    apClumps.push_back(SphereClump(0.0f, -90.0f, 1.0f));
    RpWorldAddClump(pWorld, apClumps.back());
  }
  // Static so that the callbacks, which cannot capture, can reach it. It outlives a run of the
  // test, hence the clear.
  static std::vector<RpClump*> s_apVisited;
  s_apVisited.clear();
  for (RpClump* p : apClumps) {
    RpClumpSetCallBack(p, [](RpClump* pVisited, void*) {
      s_apVisited.push_back(pVisited);
      return pVisited;
    });
  }
  RenderFrame(pWorld, pCamera);
  RwCameraForAllClumpsInFrustum(pCamera, nullptr);
  EXPECT_TRUE(s_apVisited.empty());  // all behind the camera
  // Each call visits at most two clumps and the world's cursor keeps the place between calls. Two
  // calls over three clumps therefore make four visits, the last of them back at the first clump.
  RwCameraForAllClumpsNotInFrustum(pCamera, 2, nullptr);
  RwCameraForAllClumpsNotInFrustum(pCamera, 2, nullptr);
  // Newest first: 2, 1, then 0 and round to 2.
  EXPECT_EQ(s_apVisited, (std::vector<RpClump*>{apClumps[2], apClumps[1], apClumps[0], apClumps[2]}));

  // A callback that ends the walk leaves the cursor on its clump; removing that clump moves
  // the cursor on.
  RpClumpSetCallBack(apClumps[1], [](RpClump*, void*) -> RpClump* { return nullptr; });
  // The four visits above ended with clump 2, so the walk resumes at clump 1, whose callback now
  // returns NULL at once. After its removal the next link in the list is clump 0.
  RwCameraForAllClumpsNotInFrustum(pCamera, 3, nullptr);
  EXPECT_EQ(pWorld->pCurrentClumpLink, &apClumps[1]->sInWorldLink);
  RpWorldRemoveClump(pWorld, apClumps[1]);
  EXPECT_NE(pWorld->pCurrentClumpLink, &apClumps[1]->sInWorldLink);
  EXPECT_EQ(pWorld->pCurrentClumpLink, &apClumps[0]->sInWorldLink);
  RpClumpDestroy(apClumps[1]);

  // A callback may take its own clump out of the world; the walk goes on with the next.
  s_apVisited.clear();
  RpClumpSetCallBack(apClumps[0], [](RpClump* pVisited, void*) {
    s_apVisited.push_back(pVisited);
    RpWorldRemoveClump(RpClumpGetWorld(pVisited), pVisited);
    return pVisited;
  });
  // Clump 0 removes itself during its own visit, so the walk cannot step on through that clump's
  // link afterwards. The second visit wraps round to clump 2, the one clump left.
  RwCameraForAllClumpsNotInFrustum(pCamera, 2, nullptr);
  EXPECT_EQ(s_apVisited, (std::vector<RpClump*>{apClumps[0], apClumps[2]}));
  EXPECT_EQ(RpWorldGetNumClumps(pWorld), 1);
  // Already out of the world through its own callback, so it is destroyed directly, whereas the
  // last clump still has to be removed first.
  RpClumpDestroy(apClumps[0]);
  RemoveAndDestroy(pWorld, apClumps[2]);
  DestroyCamera(pWorld, pCamera);
  RpWorldDestroy(pOther);
  RpWorldDestroy(pWorld);
}

TEST_F(WorldTest, ClumpsInTheFrustumAreVisitedOnceEach) {
  RpWorld* pWorld = TreeWorld();
  RwCamera* pCamera = CameraIn(pWorld, 25.0f);
  RpClump* pSeen = SphereClump(0.0f, 20.0f, 5.0f);  // in sectors 1 and 2
  RpClump* pBehind = SphereClump(0.0f, -90.0f, 5.0f);
  static std::vector<RpClump*> s_apVisited;
  s_apVisited.clear();
  for (RpClump* p : {pSeen, pBehind}) {
    RpWorldAddClump(pWorld, p);
    RpClumpSetCallBack(p, [](RpClump* pVisited, void*) {
      s_apVisited.push_back(pVisited);
      return pVisited;
    });
  }
  RenderFrame(pWorld, pCamera);
  // The clump is tied to two visible sectors, yet its callback must run once, not once per sector.
  RwCameraForAllClumpsInFrustum(pCamera, nullptr);
  EXPECT_EQ(s_apVisited, (std::vector<RpClump*>{pSeen}));
  s_apVisited.clear();
  // The limit of 5 exceeds the number of clumps. The walk stops after one full round, so the clump
  // behind the camera is not visited again to make up the count.
  RwCameraForAllClumpsNotInFrustum(pCamera, 5, nullptr);
  EXPECT_EQ(s_apVisited, (std::vector<RpClump*>{pBehind}));
  RemoveAndDestroy(pWorld, pSeen);
  RemoveAndDestroy(pWorld, pBehind);
  DestroyCamera(pWorld, pCamera);
  RpWorldDestroy(pWorld);
}

TEST_F(WorldTest, LocalLightsAreTiedAndGlobalLightsReachEverySector) {
  RpWorld* pWorld = TreeWorld();
  RwCamera* pCamera = CameraIn(pWorld, 25.0f);
  RpLight* pSun = RpLightCreate(rpLIGHTDIRECTIONAL);
  RpLight* pLamp = RpLightCreate(rpLIGHTPOINT);
  RwFrame* pSunFrame = FrameAt(0.0f, 50.0f, 0.0f);
  RwFrame* pLampFrame = FrameAt(75.0f, 0.0f, 0.0f);
  m_apFrames.push_back(pSunFrame);
  m_apFrames.push_back(pLampFrame);
  RpLightSetFrame(pSun, pSunFrame);
  RpLightSetFrame(pLamp, pLampFrame);
  // At x = 75 a radius of 5 reaches from 70 to 80, entirely within leaf 3.
  RpLightSetRadius(pLamp, 5.0f);
  EXPECT_EQ(RpWorldAddLight(pWorld, pSun), pWorld);
  EXPECT_EQ(RpWorldAddLight(pWorld, pLamp), pWorld);
  EXPECT_EQ(RpLightGetWorld(pLamp), pWorld);
  RenderFrame(pWorld, pCamera);

  // A directional light gets no ties. The walk from the light below still yields every sector,
  // because it takes them from the world's tree.
  EXPECT_TRUE(RwLinkListEmpty(&pSun->sWorldSectorsInLight));
  std::vector<RpWorldSector*> apSectors;
  RpLightForAllWorldSectors(pSun, CollectSector, &apSectors);
  EXPECT_EQ(Indices(apSectors), (std::vector<int>{1, 2, 3}));
  apSectors.clear();
  RpLightForAllWorldSectors(pLamp, CollectSector, &apSectors);
  EXPECT_EQ(Indices(apSectors), (std::vector<int>{3}));

  std::vector<RpLight*> apLights;
  auto fnCollect = [](RpLight* pLight, void* pData) {
    static_cast<std::vector<RpLight*>*>(pData)->push_back(pLight);
    return pLight;
  };
  RpWorldSectorForAllLights(m_apLeaves[2], fnCollect, &apLights);
  // A sector lists its own tied lights first and then the world's global ones, so the lamp
  // precedes the sun here. The walk over the whole world below gives the sun first.
  EXPECT_EQ(apLights, (std::vector<RpLight*>{pLamp, pSun}));
  apLights.clear();
  RpWorldSectorForAllLights(m_apLeaves[0], fnCollect, &apLights);
  EXPECT_EQ(apLights, (std::vector<RpLight*>{pSun}));
  apLights.clear();
  RpWorldForAllLights(pWorld, fnCollect, &apLights);
  EXPECT_EQ(apLights, (std::vector<RpLight*>{pSun, pLamp}));
  apLights.clear();
  // The global light walk takes its world from the engine's current one, which is set only between
  // begin and end of a camera update.
  ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
  RpWorldForAllGlobalLightsInCurrentWorld(fnCollect, &apLights);
  RwCameraEndUpdate(pCamera);
  EXPECT_EQ(apLights, (std::vector<RpLight*>{pSun}));

  // Moved across the split, the lamp reaches sectors 1 and 2 instead.
  const RwV3d sOrigin = {0.0f, 0.0f, 0.0f};
  RwFrameTranslate(pLampFrame, &sOrigin, rwCOMBINEREPLACE);
  RenderFrame(pWorld, pCamera);
  apSectors.clear();
  RpLightForAllWorldSectors(pLamp, CollectSector, &apSectors);
  // Sorted because the order of the lamp's ties is not what is being checked.
  std::vector<int> aiLamp = Indices(apSectors);
  std::sort(aiLamp.begin(), aiLamp.end());
  EXPECT_EQ(aiLamp, (std::vector<int>{1, 2}));

  EXPECT_EQ(RpWorldRemoveLight(pWorld, pLamp), pWorld);
  // Removal has to unlink each tie from both sides, the lamp's list of sectors and the sector's
  // list of lights. Leaf 1 had the lamp as its only tied light, so its list must be empty again.
  EXPECT_TRUE(RwLinkListEmpty(&pLamp->sWorldSectorsInLight));
  EXPECT_TRUE(RwLinkListEmpty(&m_apLeaves[0]->sLightsInWorldSector));
  EXPECT_EQ(RpLightGetWorld(pLamp), nullptr);
  RpWorldRemoveLight(pWorld, pSun);
  EXPECT_TRUE(RwLinkListEmpty(&pWorld->sDirectionalLightList));
  RpLightDestroy(pSun);
  RpLightDestroy(pLamp);
  DestroyCamera(pWorld, pCamera);
  RpWorldDestroy(pWorld);
}

TEST_F(WorldTest, CamerasJoinAndLeaveAndTheirCopiesFollow) {
  RpWorld* pWorld = TreeWorld();
  EXPECT_EQ(RpWorldRemoveCamera(pWorld, nullptr), nullptr);
  RwCamera* pCamera = CameraIn(pWorld, 25.0f);
  EXPECT_EQ(RwCameraGetWorld(pCamera), pWorld);
  RenderFrame(pWorld, pCamera);
  EXPECT_EQ(FrustumSectors(pCamera).size(), 3u);
  // The counter is 16 bits wide. The cast below wraps the expected value in the same width, since
  // 65535 + 1 would otherwise be compared as the int 65536.
  const RwUInt16 uBefore = RwEngineInstance->uRenderFrame;
  RenderFrame(pWorld, pCamera);
  EXPECT_EQ(RwEngineInstance->uRenderFrame, static_cast<RwUInt16>(uBefore + 1));

  RwCamera* pCopy = RwCameraClone(pCamera);
  ASSERT_NE(pCopy, nullptr);
  // Cloning adds the copy to the original's world, so the copy has to be removed on its own before
  // it is destroyed.
  EXPECT_EQ(RwCameraGetWorld(pCopy), pWorld);
  DestroyCamera(pWorld, pCopy);

  EXPECT_EQ(RpWorldRemoveCamera(pWorld, pCamera), pWorld);
  EXPECT_EQ(RwCameraGetWorld(pCamera), nullptr);
  // Leaving the world empties the frustum list, so the camera keeps no pointers to sectors that
  // the world may free.
  EXPECT_TRUE(FrustumSectors(pCamera).empty());
  EXPECT_EQ(RpWorldRemoveCamera(pWorld, pCamera), nullptr);
  // Out of the world, an update makes no world current.
  ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
  EXPECT_EQ(RwEngineInstance->pCurWorld, nullptr);
  RwCameraEndUpdate(pCamera);
  RwCameraDestroy(pCamera);
  RpWorldDestroy(pWorld);
}

TEST_F(WorldTest, AnExhaustedTieListStopsTyingWithoutACrash) {
  RpWorld* pWorld = TreeWorld();
  RwCamera* pCamera = CameraIn(pWorld, 25.0f);
  RpClump* pClump = SphereClump(0.0f, 20.0f, 5.0f);
  RpWorldAddClump(pWorld, pClump);
  LogCapture log;
  ASSERT_TRUE(log.Listening());
  // Saved before the hook goes in, because the hook forwards to this pointer. The clump has
  // already been added, so the refusal strikes when the frame is synchronised and the ties are
  // made.
  g_pfnWorldRealAlloc = RwEngineInstance->pfnFreeListAlloc;
  RwEngineInstance->pfnFreeListAlloc = WorldTestFreeListAlloc;
  g_bWorldTiesRefused = true;
  RenderFrame(pWorld, pCamera);
  g_bWorldTiesRefused = false;
  // Put back straight after the frame, before any check can end the test and leave the hook in the
  // engine.
  RwEngineInstance->pfnFreeListAlloc = g_pfnWorldRealAlloc;
  EXPECT_TRUE(log.Saw("RpAtomic world sync: no tie left"));
  // Untied, the atomic is not found through any sector and so not drawn.
  EXPECT_TRUE(AtomicSectors(OnlyAtomic(pClump)).empty());
  EXPECT_EQ(TimesRendered(OnlyAtomic(pClump)), 0);
  // Ties again once there are ties to be had.
  RwFrameUpdateObjects(RpClumpGetFrame(pClump));
  // The failed update had already dealt with the clump's frame. Marking it as changed again is
  // what makes this update retry the ties, now for both leaves.
  RenderFrame(pWorld, pCamera);
  EXPECT_EQ(AtomicSectors(OnlyAtomic(pClump)), (std::vector<int>{1, 2}));
  EXPECT_EQ(TimesRendered(OnlyAtomic(pClump)), 1);
  RemoveAndDestroy(pWorld, pClump);
  DestroyCamera(pWorld, pCamera);
  RpWorldDestroy(pWorld);
}

TEST_F(WorldTest, SectorWalksLetTheCallbackUntieItsAtomic) {
  RpWorld* pWorld = TreeWorld();
  RwCamera* pCamera = CameraIn(pWorld, 25.0f);
  std::vector<RpClump*> apClumps;
  // The spheres reach from x = -52 to -48, so each is tied to leaf 1 alone and all three share its
  // collision list.
  for (int i = 0; i < 3; ++i) {
    apClumps.push_back(SphereClump(-50.0f, static_cast<RwReal>(i * 10), 2.0f));
    RpWorldAddClump(pWorld, apClumps.back());
  }
  RenderFrame(pWorld, pCamera);
  std::vector<RpAtomic*> apVisited;
  RpWorldSectorForAllAtomics(
      m_apLeaves[0],
      [](RpAtomic* pAtomic, void* pData) {
        static_cast<std::vector<RpAtomic*>*>(pData)->push_back(pAtomic);
        // Removing the clump unlinks the very tie that the walk stands on. The walk must have
        // fetched the next link before the call, or it would stop short or follow a freed tie.
        RpWorldRemoveClump(RpAtomicGetWorld(pAtomic), RpAtomicGetClump(pAtomic));
        return pAtomic;
      },
      &apVisited);
  EXPECT_EQ(apVisited.size(), 3u);
  EXPECT_TRUE(RwLinkListEmpty(&m_apLeaves[0]->sCollAtomicsInWorldSector));
  for (RpClump* p : apClumps) RpClumpDestroy(p);
  DestroyCamera(pWorld, pCamera);
  RpWorldDestroy(pWorld);
}

TEST_F(WorldTest, SectorsDrawThroughTheirWorldAndInstanceOnce) {
  RpWorld* pWorld = NewWorld();
  RpWorldSector* pSector = Sectors(pWorld)[0];
  // A count above zero keeps the sector from being passed over as empty. There are no real
  // polygons behind it, so the world's callback is replaced below by one that reads no geometry,
  // and the count is put back before the world is destroyed.
  pSector->uNumPolygons = 1;

  // Instancing draws each sector once, with the instance-only flag up and through this world
  // even outside a camera update; the world then counts as native.
  static int s_iInstanced = 0;
  s_iInstanced = 0;
  // Counts a draw only when a world is current and has the instance-only flag up, so an ordinary
  // draw leaves the count alone.
  RpWorldSetSectorRenderCallBack(pWorld, [](RpWorldSector* pDrawn) -> RpWorldSector* {
    const RpWorld* pCurrent = RwEngineInstance->pCurWorld;
    if (pCurrent != nullptr && (RpWorldGetFlags(pCurrent) & rpGEOMETRYNATIVEINSTANCE) != 0) ++s_iInstanced;
    return pDrawn;
  });
  EXPECT_TRUE(RpWorldInstance(pWorld));
  EXPECT_EQ(s_iInstanced, 1);
  EXPECT_EQ(RpWorldGetFlags(pWorld) & (rpGEOMETRYNATIVE | rpGEOMETRYNATIVEINSTANCE),
            static_cast<RwUInt32>(rpGEOMETRYNATIVE));
  EXPECT_EQ(RwEngineInstance->pCurWorld, nullptr);
  // The world is native by now, so instancing it again succeeds without drawing and the count
  // stays at 1.
  EXPECT_TRUE(RpWorldInstance(pWorld));
  EXPECT_EQ(s_iInstanced, 1);
  // Outside a camera update a sector is drawn through its own world's callback.
  EXPECT_EQ(RpWorldSectorRender(pSector), pSector);
  pSector->uNumPolygons = 0;
  RpWorldDestroy(pWorld);
}

// The bin-mesh extension on geometry: its data is written from the mesh header and read
// back into the geometry's header; bytes beyond what it claims are skipped, and bad data
// leaves the geometry as it was.
TEST_F(WorldTest, GeometryBinMeshDataBecomesTheMeshHeader) {
  // The callbacks are called directly through the registry entry, without the rest of the geometry
  // stream around them. The ID check makes sure that the first entry is the one wanted.
  const RwPluginRegEntry* pEntry = RpGeometryFirstPluginEntry();
  ASSERT_NE(pEntry, nullptr);
  ASSERT_EQ(pEntry->uPluginID, static_cast<RwUInt32>(rwID_BINMESHPLUGIN));
  RpMaterial* pMaterial = RpMaterialCreate();
  RpGeometry* pGeometry = RpGeometryCreate(4, 2, rpGEOMETRYPOSITIONS);
  ASSERT_NE(pGeometry, nullptr);
  // Two triangles that share the edge between vertices 1 and 2 and use all four vertices.
  const RwUInt16 auCorners[2][3] = {{0, 1, 2}, {2, 1, 3}};
  for (int i = 0; i < 2; ++i) {
    RpGeometryTriangleSetVertexIndices(pGeometry, &pGeometry->pTriangles[i], auCorners[i][0], auCorners[i][1],
                                       auCorners[i][2]);
    RpGeometryTriangleSetMaterial(pGeometry, &pGeometry->pTriangles[i], pMaterial);
  }
  // Unlocking builds the mesh header from the triangles. The sizes and the data written below are
  // taken from it.
  ASSERT_EQ(RpGeometryUnlock(pGeometry), pGeometry);
  const RwInt32 iSize = pEntry->pfnGetSizeCB(pGeometry, pEntry->iOffset, pEntry->iSize);
  // 12 bytes of header, 8 for the single mesh (both triangles share a material) and 4 per index,
  // since the 16-bit indices are written as 32-bit values. Six indices, for example, make 12 + 8 +
  // 24 = 44 bytes.
  EXPECT_EQ(iSize, 12 + 8 + 4 * static_cast<RwInt32>(pGeometry->pMesh->uTotalIndicesInMesh));
  WorldBytes bytes = Written([&](RwStream* pOut) {
    return pEntry->pfnWriteCB(pOut, iSize, pGeometry, pEntry->iOffset, pEntry->iSize) != nullptr;
  });
  ASSERT_EQ(bytes.size(), static_cast<size_t>(iSize));
  const RwUInt16 uOldSerial = pGeometry->pMesh->uSerialNum;
  // Copied out because reading replaces the mesh header, after which the old indices can no longer
  // be used for the comparison.
  const std::vector<RwUInt16> auIndices(RpMeshHeaderGetMeshes(pGeometry->pMesh)[0].puIndices,
                                        RpMeshHeaderGetMeshes(pGeometry->pMesh)[0].puIndices +
                                            pGeometry->pMesh->uTotalIndicesInMesh);
  // Four bytes of padding after the data are passed over.
  bytes.insert(bytes.end(), 4, 0xEE);
  // A marker behind the padding. Reading it back intact shows that the callback left the stream
  // exactly at the end of the length it was given.
  PutWord(bytes, 0x12345678);
  RwMemory sMemory;
  RwStream* pIn = ReadStream(bytes, &sMemory);
  ASSERT_EQ(pEntry->pfnReadCB(pIn, iSize + 4, pGeometry, pEntry->iOffset, pEntry->iSize), pIn);
  RwInt32 iAfter = 0;
  RwStreamReadInt32(pIn, &iAfter, 4);
  EXPECT_EQ(iAfter, 0x12345678);
  RwStreamClose(pIn, &sMemory);
  ASSERT_NE(pGeometry->pMesh, nullptr);
  EXPECT_NE(pGeometry->pMesh->uSerialNum, uOldSerial);
  const RpMesh& sMesh = RpMeshHeaderGetMeshes(pGeometry->pMesh)[0];
  EXPECT_EQ(sMesh.pMaterial, pMaterial);
  EXPECT_EQ(std::vector<RwUInt16>(sMesh.puIndices, sMesh.puIndices + sMesh.uNumIndices), auIndices);

  // An index past the vertices fails the read and keeps the header the geometry had.
  RpMeshHeader* pKept = pGeometry->pMesh;
  WorldBytes bad = bytes;
  // Offset 20 is the low byte of the first index, after the 12-byte header and the 8-byte mesh
  // entry. The value becomes 9, while the four vertices allow 0 to 3.
  bad[12 + 8] = 9;
  pIn = ReadStream(bad, &sMemory);
  EXPECT_EQ(pEntry->pfnReadCB(pIn, iSize, pGeometry, pEntry->iOffset, pEntry->iSize), nullptr);
  RwStreamClose(pIn, &sMemory);
  // The same pointer as before shows that the bad data was rejected before the old header was
  // given up.
  EXPECT_EQ(pGeometry->pMesh, pKept);
  RpGeometryDestroy(pGeometry);
  RpMaterialDestroy(pMaterial);
}

}  // namespace
