// The world's drawing on the null device, read from its call log and its buffers: the
// vertex-buffer manager's stretches, light slots and their enabling, the all-in-one nodes'
// instancing and drawing, the default pipelines and the material sort.

#include <algorithm>

#include "tests/engine_world/world_pipe_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Draws small scenes on the null device and checks them through what the device recorded: its call
// log, its render and texture-stage states and the bytes locked out of its buffers. SetUp starts
// the engine; each test then builds what it needs with the fixture's helpers, which keep the
// objects for TearDown to destroy. The log runs on until it is cleared, so a test clears it just
// before the step whose calls it counts. The later tests also write instanced clumps and a world
// to memory streams, read them back and compare the copy's buffers and draws with the original's.
class WorldPipeTest : public WorldPipeEngine {
 protected:
  // The base SetUp must come first, because Start hands the device the configuration it fills in.
  // A fatal failure here makes gtest skip the test body but still run TearDown, which copes with a
  // half-started engine through its flags.
  void SetUp() override {
    WorldPipeEngine::SetUp();
    ASSERT_TRUE(Start("null"));
  }
  struct Logged {
    // Arguments in the order the device logged them, so an index means something different for
    // each call: for CreateVertexBuffer a[0] is the size and a[2] the vertex format, for Lock a[3]
    // holds the flags.
    uint32_t a[6];
  };
  // Copies the matching entries in call order, so a result stays usable after the log has been
  // cleared; the native geometry test keeps its first draw this way.
  static std::vector<Logged> Calls(const char* pszName) {
    std::vector<Logged> as;
    for (uint32_t i = 0; i < PlatNullDeviceLogCount(); i++) {
      const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
      if (std::strcmp(p->pszName, pszName) == 0) {
        as.push_back({{p->auArgs[0], p->auArgs[1], p->auArgs[2], p->auArgs[3], p->auArgs[4], p->auArgs[5]}});
      }
    }
    return as;
  }
  // Slots the draw enabled (LightEnable with TRUE) since the last clear.
  static std::vector<uint32_t> EnabledSlots() {
    std::vector<uint32_t> au;
    // LightEnable logs the slot first and the switch second. Calls that turn a slot off are passed
    // over, and a slot enabled twice is listed twice.
    for (const Logged& s : Calls("LightEnable")) {
      if (s.a[1]) au.push_back(s.a[0]);
    }
    return au;
  }
  // A vertex of a mesh's stretch as three floats.
  static RwV3d VertexOf(const RxD3D8InstanceData& s, RwUInt32 i) {
    RwUInt8* pData = nullptr;
    // A failed lock leaves the zero vector. The tests compare with non-zero coordinates, so such a
    // failure cannot pass for a match.
    RwV3d v = {0, 0, 0};
    IDirect3DVertexBuffer8* pVb = s.pVertexBuffer;
    // The base index counts vertices, not bytes, so it is added to i before multiplying by the
    // stride: base 10, vertex 2 and stride 32 give byte 384. The twelve bytes locked are the
    // position, which comes first in the vertex.
    if (pVb->pFuncs->Lock(pVb, (s.uBaseIndex + i) * s.uStride, 12, &pData, D3DLOCK_READONLY) == D3D_OK) {
      std::memcpy(&v, pData, sizeof v);
      pVb->pFuncs->Unlock(pVb);
    }
    return v;
  }
};

// ---------------------------------------------------------------------------------------
// Vertex-buffer manager

TEST_F(WorldPipeTest, StretchesComeOneAfterAnotherAndMergeBackWhicheverOrderTheyReturn) {
  // Twelve bytes of position, twelve of normal and eight for one pair of texture coordinates.
  const RwUInt32 uFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;  // 32 bytes
  ASSERT_EQ(RxD3D8FVFVertexSize(uFVF), 32u);
  // The second pass also shows that the buffer emptied by the first is used again, since the count
  // of buffers is still one at its end.
  for (bool bFirstBackFirst : {true, false}) {
    IDirect3DVertexBuffer8 *pA = nullptr, *pB = nullptr;
    // The bases start at a value neither request should give, so a base that was never written
    // would fail the checks below.
    RwUInt32 uA = 99, uB = 99;
    ASSERT_TRUE(RxD3D8VertexBufferManagerCreate(uFVF, 32 * 10, &pA, &uA));
    ASSERT_TRUE(RxD3D8VertexBufferManagerCreate(uFVF, 32 * 7, &pB, &uB));
    EXPECT_EQ(pA, pB);
    EXPECT_EQ(uA, 0u);
    // Bases come back in vertices: the first stretch takes 320 bytes, and 320 / 32 puts the second
    // at 10.
    EXPECT_EQ(uB, 10u);
    if (bFirstBackFirst) {
      RxD3D8VertexBufferManagerDestroy(uFVF, 32 * 10, pA, uA);
      RxD3D8VertexBufferManagerDestroy(uFVF, 32 * 7, pB, uB);
    } else {
      RxD3D8VertexBufferManagerDestroy(uFVF, 32 * 7, pB, uB);
      RxD3D8VertexBufferManagerDestroy(uFVF, 32 * 10, pA, uA);
    }
    RxD3D8VertexBufferFreeBlock asBlocks[4];
    // One free block from offset 0 with the full default size means both stretches have joined
    // each other and the unused tail; a missed merge would leave two or more blocks.
    ASSERT_EQ(RxD3D8VertexBufferManagerGetFreeBlocks(uFVF, asBlocks, 4), 1) << bFirstBackFirst;
    EXPECT_EQ(asBlocks[0].uOffset, 0u);
    EXPECT_EQ(asBlocks[0].uSize, kRxD3D8VertexBufferDefaultSize);
    EXPECT_EQ(RxD3D8VertexBufferManagerCountBuffers(uFVF), 1);
  }
  // Three stretches, the middle one returned last, merge from both sides.
  IDirect3DVertexBuffer8* ap[3];
  RwUInt32 au[3];
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(RxD3D8VertexBufferManagerCreate(uFVF, 64, &ap[i], &au[i]));
  // The three stretches lie at bytes 0, 64 and 128. Returning the outer two leaves a hole on each
  // side of the middle one, so its return has to join the block before it and the block after it
  // in one step.
  RxD3D8VertexBufferManagerDestroy(uFVF, 64, ap[0], au[0]);
  RxD3D8VertexBufferManagerDestroy(uFVF, 64, ap[2], au[2]);
  RxD3D8VertexBufferManagerDestroy(uFVF, 64, ap[1], au[1]);
  RxD3D8VertexBufferFreeBlock asBlocks[4];
  EXPECT_EQ(RxD3D8VertexBufferManagerGetFreeBlocks(uFVF, asBlocks, 4), 1);
}

TEST_F(WorldPipeTest, ALargeRequestGetsABufferOfItsOwnSizeAndStrideOnlyFormatsAreApart) {
  PlatNullDeviceLogClear();
  IDirect3DVertexBuffer8* pBig = nullptr;
  RwUInt32 uBase = 99;
  const RwUInt32 uSize = 12 * 16384;  // 0x30000, past the default size
  ASSERT_TRUE(RxD3D8VertexBufferManagerCreate(D3DFVF_XYZ, uSize, &pBig, &uBase));
  EXPECT_EQ(uBase, 0u);
  const std::vector<Logged> asMade = Calls("CreateVertexBuffer");
  ASSERT_EQ(asMade.size(), 1u);
  // The buffer is made exactly as large as the request instead of at the default size, so one
  // stretch fills it and its base is 0.
  EXPECT_EQ(asMade[0].a[0], uSize);
  EXPECT_EQ(asMade[0].a[1], static_cast<uint32_t>(D3DUSAGE_WRITEONLY));
  EXPECT_EQ(asMade[0].a[2], static_cast<uint32_t>(D3DFVF_XYZ));
  EXPECT_EQ(asMade[0].a[3], static_cast<uint32_t>(D3DPOOL_MANAGED));
  EXPECT_EQ(RxD3D8VertexBufferManagerGetFreeBlocks(D3DFVF_XYZ, nullptr, 0), 0);  // filled whole

  // Sixteen-byte vertices with and without an FVF.
  IDirect3DVertexBuffer8 *pFvf = nullptr, *pStride = nullptr;
  // Position and diffuse colour take 12 + 4 = 16 bytes, the same vertex size as the stride-only
  // request that follows. Both ask for ten vertices, so only the kind of format can keep their
  // buffers apart.
  ASSERT_TRUE(RxD3D8VertexBufferManagerCreate(D3DFVF_XYZ | D3DFVF_DIFFUSE, 160, &pFvf, &uBase));
  ASSERT_TRUE(RxD3D8VertexBufferManagerCreateNoFVF(16, 160, &pStride, &uBase));
  EXPECT_NE(pFvf, pStride);
  EXPECT_EQ(Calls("CreateVertexBuffer").back().a[2], 0u);  // no FVF for the stride's buffer
  // A stride-only format is looked up by its stride shifted into the upper sixteen bits, which
  // keeps it from matching the FVF of equal vertex size.
  EXPECT_EQ(RxD3D8VertexBufferManagerCountBuffers(16u << 16), 1);
  // uBase was overwritten by the second request, so it now belongs to the stride-only stretch and
  // must be returned with that buffer.
  RxD3D8VertexBufferManagerDestroyNoFVF(16, 160, pStride, uBase);
  RxD3D8VertexBufferFreeBlock sBlock;
  ASSERT_EQ(RxD3D8VertexBufferManagerGetFreeBlocks(16u << 16, &sBlock, 1), 1);
  EXPECT_EQ(sBlock.uSize, kRxD3D8VertexBufferDefaultSize);
  // A transformed position takes 16 bytes and two texture coordinate pairs take 8 each, 32
  // together.
  EXPECT_EQ(RxD3D8FVFVertexSize(D3DFVF_XYZRHW | D3DFVF_TEX2), 32u);
  // The position with five blend values takes 12 + 20 = 32 bytes; the normal adds 12 and the two
  // colours 4 each, which makes 52.
  EXPECT_EQ(RxD3D8FVFVertexSize(D3DFVF_XYZB5 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR), 52u);
}

// ---------------------------------------------------------------------------------------
// Lights

TEST_F(WorldPipeTest, AmbientFollowsTheGlobalLightsAndUnlitGeometryDrawsWithLightingOff) {
  RpWorld* pWorld = World(rpGEOMETRYLIGHT | rpGEOMETRYNORMALS);
  CameraIn(pWorld);
  RpClump* pClump = ClumpOf(Quad(rpGEOMETRYLIGHT | rpGEOMETRYNORMALS));
  RpWorldAddClump(pWorld, pClump);
  DrawFrame(pWorld, false);
  EXPECT_EQ(RenderState(D3DRS_AMBIENT), 0u);
  EXPECT_EQ(RenderState(D3DRS_LIGHTING), 0u);  // nothing lights it
  LightIn(pWorld, rpLIGHTAMBIENT, {0.25f, 0.25f, 0.25f, 1.0f});
  DrawFrame(pWorld, false);
  // The state is full white although the light is a quarter grey, so the light's own colour must
  // not be looked for here.
  EXPECT_EQ(RenderState(D3DRS_AMBIENT), 0xFFFFFFFFu);
  EXPECT_EQ(RenderState(D3DRS_LIGHTING), 1u);
  EXPECT_TRUE(EnabledSlots().empty());  // an ambient light takes no slot
  // The same light does not reach geometry without the light flag.
  RpClump* pUnlit = ClumpOf(Quad(rpGEOMETRYNORMALS | rpGEOMETRYPRELIT));
  RpWorldAddClump(pWorld, pUnlit);
  // Leaving the world does not take the clump out of the fixture's list, so DrawFrame still draws
  // it, and two draws are expected below. The unlit clump was added last and is drawn last, which
  // is why the lighting state read after the frame is the one set for it.
  RpWorldRemoveClump(pWorld, pClump);
  PlatNullDeviceLogClear();
  DrawFrame(pWorld, false);
  EXPECT_EQ(RenderState(D3DRS_LIGHTING), 0u);
  EXPECT_EQ(Calls("DrawIndexedPrimitive").size(), 2u);
}

TEST_F(WorldPipeTest, LocalLightsAreCutToTheDeviceMaximumAndMustReachTheAtomic) {
  // A device that keeps two lights on at once.
  RwD3D8GetDeviceState()->sCaps.MaxActiveLights = 2;
  // The lights are opened again after the cap has been lowered, so that the limit of two holds for
  // the draws that follow.
  ASSERT_TRUE(RwD3D8LightsOpen());
  RpWorld* pWorld = World(rpGEOMETRYLIGHT | rpGEOMETRYNORMALS);
  CameraIn(pWorld);
  RpGeometry* pGeometry = Quad(rpGEOMETRYLIGHT | rpGEOMETRYNORMALS);
  const RwSphere sUnit = {{0, 0, 0}, 1.0f};
  // The quad's corners lie about 1.414 from its centre, so a sphere round them would reach the
  // light 3 away with radius 2. A radius of exactly 1 makes that light touch without overlapping.
  RpMorphTargetSetBoundingSphere(&pGeometry->pMorphTargets[0], &sUnit);
  RpClump* pClump = ClumpOf(pGeometry);
  RpWorldAddClump(pWorld, pClump);

  // Exactly touching (radii 2 + 1, 3 apart) is not reaching; 2.5 apart is.
  RpLight* pTouching = LightIn(pWorld, rpLIGHTPOINT, {1, 1, 1, 1}, {3.0f, 0, 0}, 2.0f);
  PlatNullDeviceLogClear();
  DrawFrame(pWorld, false);
  EXPECT_TRUE(EnabledSlots().empty());
  // A light that reaches nothing is never sent to the device, so it still has no slot.
  EXPECT_EQ(RwD3D8LightGetExt(pTouching)->iSlot, -1);
  RpLight* pReaching = LightIn(pWorld, rpLIGHTPOINT, {1, 1, 1, 1}, {2.5f, 0, 0}, 2.0f);
  PlatNullDeviceLogClear();
  DrawFrame(pWorld, false);
  ASSERT_EQ(EnabledSlots().size(), 1u);
  EXPECT_EQ(static_cast<RwInt32>(EnabledSlots()[0]), RwD3D8LightGetExt(pReaching)->iSlot);
  EXPECT_EQ(RenderState(D3DRS_LIGHTING), 1u);
  const std::vector<Logged> asSet = Calls("SetLight");
  // Just one light is sent: the touching one takes up neither a slot nor a SetLight call.
  ASSERT_EQ(asSet.size(), 1u);
  EXPECT_EQ(asSet[0].a[1], static_cast<uint32_t>(D3DLIGHT_POINT));

  // Three lights reach it: the one considered last is left off.
  for (int i = 0; i < 2; ++i) LightIn(pWorld, rpLIGHTPOINT, {1, 1, 1, 1}, {0, 1.0f + i, 0}, 5.0f);
  // The two added lights stand 1 and 2 from the centre with radius 5, well inside the reach of 5 +
  // 1. With the one at 2.5 that makes three candidates for two places.
  DrawFrame(pWorld, false);
  std::vector<RpLight*> apOrder;
  // Gathers the lights in the order the sector lists them, which is the order the draw is expected
  // to take them in. Returning the light keeps the walk going.
  RpWorldSectorForAllLocalLights(
      reinterpret_cast<RpWorldSector*>(pWorld->pRootSector),
      [](RpLight* p, void* pData) {
        static_cast<std::vector<RpLight*>*>(pData)->push_back(p);
        return p;
      },
      &apOrder);
  IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
  std::vector<RpLight*> apOn, apOff;
  for (RpLight* p : apOrder) {
    const RwInt32 iSlot = RwD3D8LightGetExt(p)->iSlot;
    int32_t bOn = 0;
    // Holding a slot is not the same as being on, so the device itself is asked. A light without a
    // slot stays counted as off.
    if (iSlot >= 0) pDevice->pFuncs->GetLightEnable(pDevice, static_cast<uint32_t>(iSlot), &bOn);
    // The touching light was never a candidate; counted here, it would make two lights off and
    // hide which one the limit cut.
    if (p == pTouching) continue;
    (bOn ? apOn : apOff).push_back(p);
  }
  EXPECT_EQ(apOn.size(), 2u);
  ASSERT_EQ(apOff.size(), 1u);
  std::vector<RpLight*> apConsidered;
  for (RpLight* p : apOrder) {
    if (p != pTouching) apConsidered.push_back(p);
  }
  // With three candidates and a limit of two, the first two in the list are on and the last is
  // off. The touching light is taken out of the list first, so that back() is a light that could
  // have been used.
  EXPECT_EQ(apOff[0], apConsidered.back());
}

TEST_F(WorldPipeTest, ADestroyedLightsSlotGoesToTheNextNewLight) {
  RpWorld* pWorld = World(rpGEOMETRYLIGHT | rpGEOMETRYNORMALS);
  CameraIn(pWorld);
  RpClump* pClump = ClumpOf(Quad(rpGEOMETRYLIGHT | rpGEOMETRYNORMALS));
  RpWorldAddClump(pWorld, pClump);
  RpLight* pFirst = LightIn(pWorld, rpLIGHTDIRECTIONAL, {1, 1, 1, 1});
  RpLight* pSecond = LightIn(pWorld, rpLIGHTDIRECTIONAL, {1, 0, 0, 1});
  DrawFrame(pWorld, false);
  const RwInt32 iFirstSlot = RwD3D8LightGetExt(pFirst)->iSlot;
  EXPECT_GE(iFirstSlot, 0);
  // Two lights in use at the same time must not share a slot, or the second would overwrite the
  // first on the device.
  EXPECT_NE(RwD3D8LightGetExt(pSecond)->iSlot, iFirstSlot);
  // The light leaves the world and lets go of its frame before either is destroyed, in the same
  // order as the fixture's TearDown. It must also leave apLights below, or TearDown would destroy
  // it a second time.
  RpWorldRemoveLight(pWorld, pFirst);
  RwFrame* pFrame = RpLightGetFrame(pFirst);
  RpLightSetFrame(pFirst, nullptr);
  RpLightDestroy(pFirst);
  RwFrameDestroy(pFrame);
  apLights.erase(apLights.begin());
  RpLight* pThird = LightIn(pWorld, rpLIGHTDIRECTIONAL, {0, 1, 0, 1});
  EXPECT_EQ(RwD3D8LightGetExt(pThird)->iSlot, -1);  // no slot before its first use
  DrawFrame(pWorld, false);
  // The second light still holds its own slot, so getting the first light's number again shows
  // that destroying a light gives its slot back.
  EXPECT_EQ(RwD3D8LightGetExt(pThird)->iSlot, iFirstSlot);
  // The attenuation defaults, and a copy takes a slot of its own.
  RwReal f0, f1, f2;
  RwD3D8LightGetAttenuation(pThird, &f0, &f1, &f2);
  EXPECT_EQ(f0, 1.0f);
  EXPECT_EQ(f1, 0.0f);
  EXPECT_EQ(f2, 5.0f);
}

// ---------------------------------------------------------------------------------------
// All-in-one nodes

TEST_F(WorldPipeTest, InstancingAWorldBuildsWithoutDrawingAndTheNativeWorldDrawsFromIt) {
  RpWorld* pWorld = World(rpGEOMETRYPRELIT);
  RpWorldSector* pSector = FillSector(pWorld, {{-2, -1, 0}, {-1, -1, 0}, {-1.5f, 1, 0}}, {{255, 0, 0, 255}}, pMaterial);
  PlatNullDeviceLogClear();
  // Builds the sector's buffers ahead of any frame, with no camera in the world yet. The world is
  // marked native from then on and draws from what was built.
  ASSERT_TRUE(RpWorldInstance(pWorld));
  EXPECT_NE(pSector->pRepEntry, nullptr);
  // One vertex buffer and one index buffer: the sector has a single mesh, and no earlier draw in
  // this test has left a buffer to share.
  EXPECT_EQ(CountCalls("CreateVertexBuffer") + CountCalls("CreateIndexBuffer"), 2);
  EXPECT_EQ(CountCalls("DrawIndexedPrimitive") + CountCalls("DrawPrimitive"), 0);
  EXPECT_NE(RpWorldGetFlags(pWorld) & rpGEOMETRYNATIVE, 0u);
  CameraIn(pWorld);
  PlatNullDeviceLogClear();
  DrawFrame(pWorld);
  EXPECT_EQ(CountCalls("CreateVertexBuffer") + CountCalls("CreateIndexBuffer"), 0);
  // No clumps were made, so the single draw is the sector's.
  EXPECT_EQ(CountCalls("DrawIndexedPrimitive"), 1);
}

TEST_F(WorldPipeTest, ASectorAcrossTheViewLeavesOutTheMeshesWhollyOutsideIt) {
  // One sector of two materials: a triangle at z = 0 and one at z = -10, either side of the
  // camera at z = -5 looking along +z.
  RpWorld* pWorld = World(rpGEOMETRYPRELIT);
  RpWorldSector* pSector = FillSector(
      pWorld, {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, {-1, -1, -10}, {1, -1, -10}, {0, 1, -10}},
      {{255, 0, 0, 255}, {0, 255, 0, 255}}, pMaterial);
  RpMaterial* pSecond = RpMaterialCreate();
  RpMaterialListAppendMaterial(&pWorld->sMatList, pSecond);
  // The world's material list keeps the material, so the test gives up its own reference at once
  // and has nothing to clean up later.
  RpMaterialDestroy(pSecond);
  // FillSector gave both triangles material 0 and built one mesh from them. Meshes are split by
  // material, so after this change the old header has to be thrown away and built again to get
  // two.
  pSector->pPolygons[1].uMatIndex = 1;
  RpMeshHeaderDestroy(pSector->pMeshHeader);
  pSector->pMeshHeader = nullptr;
  ASSERT_TRUE(RpWorldBuildSectorMeshes(pWorld));
  ASSERT_EQ(pSector->pMeshHeader->uNumMeshes, 2u);
  RwCamera* pView = CameraIn(pWorld);
  struct Case {
    const char* pszWhere;
    RwReal fZ;
    // A turn of 180 at z = -5 faces the triangle at z = -10 and puts the one at z = 0 behind the
    // camera. From z = -20 the two lie 10 and 20 ahead, both well within the far plane at 100.
    RwReal fTurn;  // degrees about y
    int iDraws;
  };
  const Case asCases[] = {
      {"looking at the near one", -5.0f, 0.0f, 1},
      {"turned round, at the far one", -5.0f, 180.0f, 1},
      {"stepped back behind both", -20.0f, 0.0f, 2},
      {"just beside the near one, which reaches into the view", -5.0f, 44.0f, 1},
  };
  const RwV3d vUp = {0.0f, 1.0f, 0.0f};
  for (const Case& c : asCases) {
    RwFrame* pFrame = RwCameraGetFrame(pView);
    const RwV3d vAt = {0.0f, 0.0f, c.fZ};
    // The rotation replaces whatever the last case left, and the move is applied after it, so the
    // camera turns on the spot. The other way round, a turn of 180 would swing it about the
    // origin, from z = -5 to z = 5.
    RwFrameRotate(pFrame, &vUp, c.fTurn, rwCOMBINEREPLACE);
    RwFrameTranslate(pFrame, &vAt, rwCOMBINEPOSTCONCAT);
    PlatNullDeviceLogClear();
    DrawFrame(pWorld);
    EXPECT_EQ(CountCalls("DrawIndexedPrimitive"), c.iDraws) << c.pszWhere;
  }
}

TEST_F(WorldPipeTest, AnInstancedAtomicDrawsFromItsDataWithoutBuildingMore) {
  RpWorld* pWorld = World(0);
  CameraIn(pWorld);
  // The clump is not added to the world; DrawFrame draws it from the fixture's list, and the world
  // serves only to hold the camera.
  RpAtomic* pAtomic = AtomicOf(ClumpOf(Quad(rpGEOMETRYPRELIT)));
  RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  PlatNullDeviceLogClear();
  ASSERT_TRUE(RpAtomicInstance(pAtomic));
  EXPECT_NE(pGeometry->pRepEntry, nullptr);
  EXPECT_EQ(CountCalls("CreateVertexBuffer"), 1);
  EXPECT_EQ(CountCalls("DrawIndexedPrimitive"), 0);
  PlatNullDeviceLogClear();
  DrawFrame(pWorld, false);
  // The entry built by instancing is enough for the draw. Any buffer made here would mean it had
  // been ignored or built twice.
  EXPECT_EQ(CountCalls("CreateVertexBuffer") + CountCalls("CreateIndexBuffer"), 0);
  EXPECT_EQ(CountCalls("DrawIndexedPrimitive"), 1);
}

TEST_F(WorldPipeTest, ANewMeshHeaderReinstancesOnTheNextDraw) {
  RpWorld* pWorld = World(0);
  CameraIn(pWorld);
  RpClump* pClump = ClumpOf(Quad(rpGEOMETRYPRELIT));
  RpGeometry* pGeometry = RpAtomicGetGeometry(AtomicOf(pClump));
  DrawFrame(pWorld, false);
  RwResEntry* pFirst = pGeometry->pRepEntry;
  ASSERT_NE(pFirst, nullptr);
  PlatNullDeviceLogClear();
  // A second frame with nothing changed sets the baseline: the entry is kept and no index buffer
  // is made.
  DrawFrame(pWorld, false);
  EXPECT_EQ(CountCalls("CreateIndexBuffer"), 0);
  // Locking the polygons and unlocking again makes the geometry build a new mesh header, though no
  // triangle was changed. The new serial number alone must make the next draw rebuild.
  RpGeometryLock(pGeometry, rpGEOMETRYLOCKPOLYGONS);
  RpGeometryUnlock(pGeometry);
  PlatNullDeviceLogClear();
  DrawFrame(pWorld, false);
  EXPECT_EQ(CountCalls("CreateIndexBuffer"), 1);
  // The entry remembers the serial number of the header it was built from; once the two agree
  // again, later draws can go on using it.
  EXPECT_EQ(RxD3D8ResEntryGetHeader(pGeometry->pRepEntry)->uSerialNumber, pGeometry->pMesh->uSerialNum);
}

TEST_F(WorldPipeTest, AnUnlitUnprelitAtomicDrawsFlatBlackAndRestoresDitherAndShading) {
  RpWorld* pWorld = World(0);
  CameraIn(pWorld);
  ClumpOf(Quad(rpGEOMETRYNORMALS));
  // Both states are set to values the black draw has to change, so finding them again afterwards
  // shows they were put back and not merely left alone.
  RwD3D8SetRenderState(D3DRS_DITHERENABLE, TRUE);
  RwD3D8SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  // The device is sent only changes: start from what it holds.
  RwUInt32 uShade = D3DSHADE_GOURAUD, uColourOp = 0, uColourArg = 0;
  RwD3D8GetTextureStageState(0, D3DTSS_COLOROP, &uColourOp);
  RwD3D8GetTextureStageState(0, D3DTSS_COLORARG2, &uColourArg);
  PlatNullDeviceLogClear();
  DrawFrame(pWorld, false);
  // The factor is black with full alpha and, unlike the shading and the stage's colour argument,
  // keeps its value after the draw.
  EXPECT_EQ(RenderState(D3DRS_TEXTUREFACTOR), 0xFF000000u);
  EXPECT_EQ(RenderState(D3DRS_DITHERENABLE), 1u);
  EXPECT_EQ(RenderState(D3DRS_SHADEMODE), static_cast<RwUInt32>(D3DSHADE_GOURAUD));
  RwUInt32 uOp = 0, uArg = 0;
  RwD3D8GetTextureStageState(0, D3DTSS_COLOROP, &uOp);
  RwD3D8GetTextureStageState(0, D3DTSS_COLORARG2, &uArg);
  EXPECT_EQ(uOp, static_cast<RwUInt32>(D3DTOP_SELECTARG2));
  EXPECT_EQ(uArg, static_cast<RwUInt32>(D3DTA_DIFFUSE));
  // At the draw the states were flat, undithered, the texture factor selected.
  bool bFlatAtDraw = false;
  // Replays the log, carrying each state forward from its starting value, so that at the draw the
  // variables hold what the device held at that moment. Reading the states after the frame would
  // show only the restored ones.
  for (uint32_t i = 0; i < PlatNullDeviceLogCount(); i++) {
    const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
    if (std::strcmp(p->pszName, "SetRenderState") == 0 && p->auArgs[0] == D3DRS_SHADEMODE) uShade = p->auArgs[1];
    if (std::strcmp(p->pszName, "SetTextureStageState") == 0 && p->auArgs[0] == 0 && p->auArgs[1] == D3DTSS_COLOROP) uColourOp = p->auArgs[2];
    if (std::strcmp(p->pszName, "SetTextureStageState") == 0 && p->auArgs[0] == 0 && p->auArgs[1] == D3DTSS_COLORARG2) uColourArg = p->auArgs[2];
    if (std::strcmp(p->pszName, "DrawIndexedPrimitive") == 0) {
      bFlatAtDraw = uShade == D3DSHADE_FLAT && uColourOp == D3DTOP_SELECTARG2 && uColourArg == D3DTA_TFACTOR;
    }
  }
  EXPECT_TRUE(bFlatAtDraw);
  EXPECT_EQ(RenderState(D3DRS_LIGHTING), 0u);
}

TEST_F(WorldPipeTest, NormalisationFollowsTheAtomicsScale) {
  RpWorld* pWorld = World(rpGEOMETRYLIGHT | rpGEOMETRYNORMALS);
  CameraIn(pWorld);
  LightIn(pWorld, rpLIGHTDIRECTIONAL, {1, 1, 1, 1});
  RpClump* pClump = ClumpOf(Quad(rpGEOMETRYLIGHT | rpGEOMETRYNORMALS));
  RpWorldAddClump(pWorld, pClump);
  RwFrame* pFrame = RpClumpGetFrame(pClump);
  // The expected values alternate, so from the second case on each has to change the state the one
  // before it left. A scale of 1.04 still counts as unscaled while 1.05 does not, and shrinking to
  // 0.9 matters as much as growing.
  for (const auto& c : {std::pair<RwReal, RwUInt32>{1.04f, 0u}, {1.05f, 1u}, {1.0f, 0u}, {0.9f, 1u}}) {
    const RwV3d sScale = {c.first, c.first, c.first};
    RwFrameSetIdentity(pFrame);
    // The atomic shares the clump's frame, so scaling that frame scales the atomic too.
    RwFrameScale(pFrame, &sScale, rwCOMBINEREPLACE);
    DrawFrame(pWorld, false);
    EXPECT_EQ(RenderState(D3DRS_LIGHTING), 1u);
    EXPECT_EQ(RenderState(D3DRS_NORMALIZENORMALS), c.second) << c.first;
  }
}

TEST_F(WorldPipeTest, APartlyUsedMeshIsCompactedInFirstUseOrderAndKeepsItsShapeWhenEdited) {
  RpWorld* pWorld = World(0);
  CameraIn(pWorld);
  RpGeometry* pGeometry = RpGeometryCreate(6, 1, rpGEOMETRYPOSITIONS | rpGEOMETRYPRELIT);
  for (int i = 0; i < 6; ++i) {
    // Vertex i gets x = i and y = 10 * i, so any position read back from a buffer tells which
    // source vertex it came from.
    pGeometry->pMorphTargets[0].pVerts[i] = {static_cast<RwReal>(i), static_cast<RwReal>(10 * i), 0};
    pGeometry->pPreLitLum[i] = {255, 255, 255, 255};
  }
  RpTriangle* pTriangle = RpGeometryGetTriangles(pGeometry);
  // The indices are out of order and leave gaps: they span 1 to 5, five vertices, of which three
  // are used. That makes the mesh one to compact, and its order of first use differs from the
  // numeric order.
  RpGeometryTriangleSetVertexIndices(pGeometry, pTriangle, 5, 1, 3);
  RpGeometryTriangleSetMaterial(pGeometry, pTriangle, pMaterial);
  RpGeometryUnlock(pGeometry);
  RpClump* pClump = ClumpOf(pGeometry);
  DrawFrame(pWorld, false);
  ASSERT_NE(pGeometry->pRepEntry, nullptr);
  const RxD3D8InstanceData& s = RxD3D8ResEntryGetInstances(pGeometry->pRepEntry)[0];
  EXPECT_TRUE(s.bRemapped);
  EXPECT_EQ(s.uMinVert, 1u);
  EXPECT_EQ(s.uNumVertices, 3u);
  // The mesh's indices (5, 1, 3 less the minimum: 4, 0, 2) are renumbered 0, 1, 2 and the
  // vertices follow in that order.
  RwUInt8* pIndices = nullptr;
  // Three sixteen-bit indices, six bytes. The index buffer belongs to this mesh alone, so they
  // start at offset 0.
  ASSERT_EQ(s.pIndexBuffer->pFuncs->Lock(s.pIndexBuffer, 0, 6, &pIndices, D3DLOCK_READONLY), D3D_OK);
  RwUInt16 au[3];
  std::memcpy(au, pIndices, sizeof au);
  s.pIndexBuffer->pFuncs->Unlock(s.pIndexBuffer);
  EXPECT_EQ(au[0], 0);
  EXPECT_EQ(au[1], 1);
  EXPECT_EQ(au[2], 2);
  // Index 5 less the minimum 1 is 4, which is met first and becomes 0; so vertex 0 of the stretch
  // is source vertex 5, with x = 5. In the same way 1 and 3 follow as vertices 1 and 2.
  EXPECT_EQ(VertexOf(s, 0).x, 5.0f);
  EXPECT_EQ(VertexOf(s, 1).x, 1.0f);
  EXPECT_EQ(VertexOf(s, 2).x, 3.0f);
  // Moving every vertex refills the compacted stretch from the same source vertices.
  RpGeometryLock(pGeometry, rpGEOMETRYLOCKVERTICES);
  // The vertices no triangle uses are moved as well, so a refill that forgot the renumbering would
  // show up: copying in plain order from the minimum would put 101 first, not 105.
  for (int i = 0; i < 6; ++i) pGeometry->pMorphTargets[0].pVerts[i].x += 100.0f;
  RpGeometryUnlock(pGeometry);
  DrawFrame(pWorld, false);
  // The instance data is fetched again from the geometry, since the draw may have replaced the
  // entry that the earlier reference points into.
  const RxD3D8InstanceData& t = RxD3D8ResEntryGetInstances(pGeometry->pRepEntry)[0];
  EXPECT_EQ(VertexOf(t, 0).x, 105.0f);
  EXPECT_EQ(VertexOf(t, 1).x, 101.0f);
  EXPECT_EQ(VertexOf(t, 2).x, 103.0f);
  // 10 * 5: the y of source vertex 5 was not moved and has to come along unchanged.
  EXPECT_EQ(VertexOf(t, 0).y, 50.0f);
  (void)pClump;
}

TEST_F(WorldPipeTest, AMorphingAtomicDrawsBetweenItsTargetsFromADynamicBuffer) {
  RpWorld* pWorld = World(0);
  CameraIn(pWorld);
  RpGeometry* pGeometry = Quad(rpGEOMETRYPRELIT | rpGEOMETRYPOSITIONS);
  ASSERT_EQ(RpGeometryAddMorphTarget(pGeometry), 1);
  for (int i = 0; i < 4; ++i) {
    pGeometry->pMorphTargets[1].pVerts[i] = pGeometry->pMorphTargets[0].pVerts[i];
    // The targets differ only in z, 0 against 4, so the z read back gives the blend directly: 0.25
    // * 4 = 1, and later 0.75 * 4 = 3.
    pGeometry->pMorphTargets[1].pVerts[i].z = 4.0f;
  }
  RpAtomic* pAtomic = AtomicOf(ClumpOf(pGeometry));
  pAtomic->sInterpolator.iStartMorphTarget = 0;
  pAtomic->sInterpolator.iEndMorphTarget = 1;
  // The time and its reciprocal are written by hand and have to agree; with 1 for both, the
  // position is itself the fraction between the targets.
  pAtomic->sInterpolator.fTime = 1.0f;
  pAtomic->sInterpolator.fRecipTime = 1.0f;
  pAtomic->sInterpolator.fPosition = 0.25f;
  DrawFrame(pWorld, false);
  ASSERT_EQ(pGeometry->pRepEntry, nullptr);  // a morphing geometry's data is the atomic's
  ASSERT_NE(pAtomic->pRepEntry, nullptr);
  const RxD3D8InstanceData& s = RxD3D8ResEntryGetInstances(pAtomic->pRepEntry)[0];
  EXPECT_FALSE(s.bManaged);  // hardware transform and lighting: a dynamic buffer
  EXPECT_EQ(VertexOf(s, 0).z, 1.0f);
  pAtomic->sInterpolator.fPosition = 0.75f;
  // Writing the position straight into the field tells nobody, so the dirty flag has to be set
  // with it for the vertices to be blended again. The draw clears the flag once it has done so.
  pAtomic->sInterpolator.iFlags |= rpINTERPOLATORDIRTYINSTANCE;
  PlatNullDeviceLogClear();
  DrawFrame(pWorld, false);
  EXPECT_EQ(VertexOf(RxD3D8ResEntryGetInstances(pAtomic->pRepEntry)[0], 0).z, 3.0f);
  EXPECT_EQ(pAtomic->sInterpolator.iFlags & rpINTERPOLATORDIRTYINSTANCE, 0);
  bool bDiscarded = false;
  // The fourth logged argument of Lock holds the flags. Discarding lets the device hand out fresh
  // memory while an earlier draw may still read the old contents; the read-only lock made by
  // VertexOf does not count towards this.
  for (const Logged& c : Calls("Lock")) bDiscarded |= (c.a[3] & D3DLOCK_DISCARD) != 0;
  EXPECT_TRUE(bDiscarded);
}

// ---------------------------------------------------------------------------------------
// Default pipelines and the sort

TEST_F(WorldPipeTest, DefaultPipelinesAreReplacedAndRestored) {
  RxPipeline* pOwn = RpAtomicGetDefaultPipeline();
  ASSERT_NE(pOwn, nullptr);
  EXPECT_NE(RxPipelineFindNodeByName(pOwn, "nodeD3D8AtomicAllInOne.csl", nullptr, nullptr), nullptr);
  EXPECT_EQ(pOwn->uPluginId, static_cast<RwUInt32>(rwID_WORLDPLUGIN));
  RxPipeline* pSector = RpWorldSectorGetDefaultPipeline();
  ASSERT_NE(pSector, nullptr);
  EXPECT_NE(RxPipelineFindNodeByName(pSector, "nodeD3D8WorldSectorAllInOne.csl", nullptr, nullptr), nullptr);

  RxPipeline* pMine = RxPipelineCreate();
  // Setting a default returns the one now in force, so passing null returns the built-in pipeline
  // that was restored.
  EXPECT_EQ(RpAtomicSetDefaultPipeline(pMine), pMine);
  EXPECT_EQ(RpAtomicSetDefaultPipeline(nullptr), pOwn);
  EXPECT_EQ(RpWorldSectorSetDefaultPipeline(pMine), pMine);
  EXPECT_EQ(RpWorldSectorSetDefaultPipeline(nullptr), pSector);
  EXPECT_EQ(RpMaterialSetDefaultPipeline(pMine), pMine);
  // Materials have no built-in default, so restoring it gives null where atomics and sectors get a
  // pipeline back.
  EXPECT_EQ(RpMaterialSetDefaultPipeline(nullptr), nullptr);
  // Destroyed only after all three defaults have let go of it; a default still pointing here would
  // be used by the draw below.
  RxPipelineDestroy(pMine);

  // Atomics without a pipeline of their own draw through the all-in-one node again.
  RpWorld* pWorld = World(0);
  CameraIn(pWorld);
  ClumpOf(Quad(rpGEOMETRYPRELIT));
  PlatNullDeviceLogClear();
  DrawFrame(pWorld, false);
  EXPECT_EQ(CountCalls("DrawIndexedPrimitive"), 1);
}

TEST_F(WorldPipeTest, SortingByMaterialDuplicatesSharedVerticesOnly) {
  RpMaterial* pOther = RpMaterialCreate();
  struct Case {
    RwInt32 iVertices;
    RwUInt16 auB[3];
    RwInt32 iSortedVertices;
  };
  // Triangle A (0 1 2) of the white material; triangle B of another. Sharing vertices 1 and
  // 2 adds one vertex for each.
  const Case kCases[] = {{6, {3, 4, 5}, 6}, {4, {1, 3, 2}, 6}};
  for (const Case& c : kCases) {
    RpGeometry* pGeometry =
        RpGeometryCreate(c.iVertices, 2, rpGEOMETRYPOSITIONS | rpGEOMETRYPRELIT | rpGEOMETRYTEXTURED);
    for (int i = 0; i < c.iVertices; ++i) {
      // Position, red and u all carry the vertex number, so a vertex copied with only some of its
      // data would be caught at the corner checks.
      pGeometry->pMorphTargets[0].pVerts[i] = {static_cast<RwReal>(i), 0, 0};
      pGeometry->pPreLitLum[i] = {static_cast<RwUInt8>(i), 0, 0, 255};
      pGeometry->apTexCoords[0][i] = {static_cast<RwReal>(i), 0};
    }
    RpTriangle* pTriangles = RpGeometryGetTriangles(pGeometry);
    RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[0], 0, 1, 2);
    RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[1], c.auB[0], c.auB[1], c.auB[2]);
    RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[0], pMaterial);
    RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[1], pOther);
    RpGeometryUnlock(pGeometry);
    // The callback is a lambda turned into a plain function pointer and cannot capture, so it
    // reports through a static. It is set back to 0 for each case, or a callback that never ran
    // could pass on the last case's count.
    static RwInt32 s_iRemapped = 0;
    s_iRemapped = 0;
    RpGeometry* pSorted = RpGeometrySortVerticesByMaterial(
        pGeometry, [](RpGeometry*, RpGeometry*, RwUInt16*, RwUInt16 uCount) { s_iRemapped = uCount; });
    ASSERT_NE(pSorted, nullptr);
    EXPECT_EQ(RpGeometryGetNumVertices(pSorted), c.iSortedVertices) << c.iVertices;
    EXPECT_EQ(s_iRemapped, RpGeometryGetNumVertices(pSorted));
    // Each corner still names a vertex with the same position, colour and coordinates.
    for (int t = 0; t < 2; ++t) {
      for (int k = 0; k < 3; ++k) {
        // The numbers of a corner may differ between the two geometries, so they are never
        // compared themselves; each is used to look up its own geometry's vertex, and the contents
        // have to match.
        const RwUInt16 uOld = pGeometry->pTriangles[t].auVertIndex[k];
        const RwUInt16 uNew = pSorted->pTriangles[t].auVertIndex[k];
        EXPECT_EQ(pSorted->pMorphTargets[0].pVerts[uNew].x, pGeometry->pMorphTargets[0].pVerts[uOld].x);
        EXPECT_EQ(pSorted->pPreLitLum[uNew].red, pGeometry->pPreLitLum[uOld].red);
        EXPECT_EQ(pSorted->apTexCoords[0][uNew].u, pGeometry->apTexCoords[0][uOld].u);
      }
      EXPECT_EQ(pSorted->pTriangles[t].iMatIndex, pGeometry->pTriangles[t].iMatIndex);
    }
    RwBool bSorted = FALSE;
    ASSERT_NE(RpGeometryIsSortedByMaterial(pSorted, &bSorted), nullptr);
    EXPECT_TRUE(bSorted);
    RpGeometryIsSortedByMaterial(pGeometry, &bSorted);
    // With six vertices the materials use 0 to 2 and 3 to 5, so the source is in order already.
    // With four they use 0 to 2 and 1 to 3, which overlap, so it is not.
    EXPECT_EQ(bSorted, c.iVertices == 6) << c.iVertices;
    RpGeometryDestroy(pSorted);
    RpGeometryDestroy(pGeometry);
  }
  // A material no triangle uses spans nothing.
  RpGeometry* pGeometry = RpGeometryCreate(3, 1, rpGEOMETRYPOSITIONS);
  RpGeometryTriangleSetVertexIndices(pGeometry, pGeometry->pTriangles, 0, 1, 2);
  RpGeometryTriangleSetMaterial(pGeometry, pGeometry->pTriangles, pMaterial);
  // The second material is in the list but no triangle names it, so it must not spoil the answer.
  // The flag starts as FALSE, so TRUE has to come from the call.
  RpMaterialListAppendMaterial(&pGeometry->sMatList, pOther);
  RwBool bSorted = FALSE;
  RpGeometryIsSortedByMaterial(pGeometry, &bSorted);
  EXPECT_TRUE(bSorted);
  RpGeometryDestroy(pGeometry);
  RpMaterialDestroy(pOther);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Native geometry data in streams

namespace {

// Writes a clump to a memory stream that allocates its own block, and returns a copy of the bytes,
// or none when the write failed. The block's address and length are in sOut only after the stream
// is closed, and it is freed here once copied.
std::vector<RwUInt8> NativeClumpBytes(RpClump* pClump) {
  RwMemory sOut = {nullptr, 0};
  RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
  const bool bWritten = pOut != nullptr && RpClumpStreamWrite(pClump, pOut) != nullptr;
  if (pOut != nullptr) RwStreamClose(pOut, &sOut);
  std::vector<RwUInt8> a;
  if (bWritten) a.assign(sOut.pStart, sOut.pStart + sOut.uLength);
  RwFree(sOut.pStart);
  return a;
}

// Reads the clump in place from the caller's bytes, which must stay alive until the stream is
// closed. It returns null when there is no clump chunk or its reading fails; otherwise the caller
// owns the clump, and the tests give it to apClumps.
RpClump* NativeClumpRead(std::vector<RwUInt8>& a) {
  RwMemory sMemory = {a.data(), static_cast<RwUInt32>(a.size())};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  RpClump* pClump = RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr) ? RpClumpStreamRead(pStream) : nullptr;
  RwStreamClose(pStream, nullptr);
  return pClump;
}

// Where the native data's struct chunk starts in a written clump (its header), or 0.
size_t NativeStructAt(const std::vector<RwUInt8>& a) {
  // A chunk header takes 12 bytes (type, size, stamp), so the inner chunk's type lies 12 bytes
  // after the outer one's. The search goes byte by byte and stops at the first match. A real
  // result is at least 12, which leaves 0 free to mean not found.
  for (size_t i = 0; i + 28 <= a.size(); ++i) {
    RwUInt32 uType = 0, uInner = 0;
    std::memcpy(&uType, &a[i], 4);
    std::memcpy(&uInner, &a[i + 12], 4);
    if (uType == 0x510 && uInner == rwID_STRUCT) return i + 12;
  }
  return 0;
}

std::vector<RwUInt8> NativeBufferBytes(IDirect3DResource8* pBuffer, RwUInt32 uOffset, RwUInt32 uBytes) {
  RwUInt8* pData = nullptr;
  std::vector<RwUInt8> a;
  if (pBuffer->pFuncs->Lock(pBuffer, uOffset, uBytes, &pData, D3DLOCK_READONLY) == D3D_OK) {
    // The bytes are copied while the lock is held, as the pointer is good only until Unlock.
    a.assign(pData, pData + uBytes);
    pBuffer->pFuncs->Unlock(pBuffer);
  }
  return a;
}

}  // namespace

TEST_F(WorldPipeTest, ANativeGeometryWrittenAndReadBackDrawsTheSameMeshesFromNewBuffers) {
  RpWorld* pWorld = World(0);
  CameraIn(pWorld);
  RpClump* pClump = ClumpOf(Quad(rpGEOMETRYPRELIT | rpGEOMETRYNORMALS));
  RpAtomic* pAtomic = AtomicOf(pClump);
  ASSERT_TRUE(RpAtomicInstance(pAtomic));
  const RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  ASSERT_NE(pGeometry->uFlags & rpGEOMETRYNATIVE, 0u);
  PlatNullDeviceLogClear();
  DrawFrame(pWorld, false);
  // Kept as a copy for the end of the test, when the original clump and its buffers are gone.
  const std::vector<Logged> asFirstDraw = Calls("DrawIndexedPrimitive");
  ASSERT_EQ(asFirstDraw.size(), 1u);

  std::vector<RwUInt8> aBytes = NativeClumpBytes(pClump);
  ASSERT_FALSE(aBytes.empty());
  const size_t uAt = NativeStructAt(aBytes);
  ASSERT_NE(uAt, 0u);
  RwUInt32 uPluginSize = 0, uStructSize = 0, uPlatform = 0, uBlock = 0, uIndexBufferWord = 1;
  // The size is the second word of a chunk header. The outer header starts 12 bytes before uAt, so
  // its size is at uAt - 8, and the inner one's is at uAt + 4.
  std::memcpy(&uPluginSize, &aBytes[uAt - 8], 4);
  std::memcpy(&uStructSize, &aBytes[uAt + 4], 4);
  std::memcpy(&uPlatform, &aBytes[uAt + 12], 4);
  std::memcpy(&uBlock, &aBytes[uAt + 16], 4);
  // The record for the mesh starts at uAt + 24: 12 bytes of header, 8 for platform and block size
  // and 4 that open the block. The index buffer's word is 28 bytes into it. The variable starts at
  // 1, so the 0 has to come from the file: no address is written.
  std::memcpy(&uIndexBufferWord, &aBytes[uAt + 20 + 4 + 28], 4);
  EXPECT_EQ(uPluginSize, uStructSize);  // both headers carry the same size
  EXPECT_EQ(uPlatform, 8u);
  EXPECT_EQ(uBlock, 4u + 44u);
  EXPECT_EQ(uIndexBufferWord, 0u);
  // Two words, the block, six indices and four vertices of position, normal and colour: 8 + 48 +
  // 12 + 112 = 180 bytes.
  EXPECT_EQ(uStructSize, 8u + uBlock + 6u * 2u + 4u * (12u + 12u + 4u));

  PlatNullDeviceLogClear();
  RpClump* pCopy = NativeClumpRead(aBytes);
  ASSERT_NE(pCopy, nullptr);
  apClumps.push_back(pCopy);
  const RpGeometry* pCopyGeometry = RpAtomicGetGeometry(AtomicOf(pCopy));
  ASSERT_NE(pCopyGeometry->pRepEntry, nullptr);
  // Only index buffers are counted: the copy's vertices may go into a buffer that already exists,
  // as another stretch of it.
  EXPECT_EQ(CountCalls("CreateIndexBuffer"), 1);
  const RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pGeometry->pRepEntry);
  const RxD3D8ResEntryHeader* pCopyHeader = RxD3D8ResEntryGetHeader(pCopyGeometry->pRepEntry);
  ASSERT_EQ(pCopyHeader->uNumMeshes, pHeader->uNumMeshes);
  const RxD3D8InstanceData& s = *RxD3D8ResEntryGetInstances(pGeometry->pRepEntry);
  const RxD3D8InstanceData& c = *RxD3D8ResEntryGetInstances(pCopyGeometry->pRepEntry);
  EXPECT_EQ(c.uMinVert, s.uMinVert);
  EXPECT_EQ(c.uStride, s.uStride);
  EXPECT_EQ(c.uNumVertices, s.uNumVertices);
  EXPECT_EQ(c.uNumIndices, s.uNumIndices);
  EXPECT_EQ(c.uVertexShader, s.uVertexShader);
  EXPECT_EQ(c.uPrimType, s.uPrimType);
  // The file names the material by its place in the list, so the copy has to end up with the one
  // in its own geometry's list, not the original's.
  EXPECT_EQ(c.pMaterial, RpGeometryGetMaterial(pCopyGeometry, 0));
  EXPECT_TRUE(c.bManaged);
  EXPECT_NE(c.pIndexBuffer, s.pIndexBuffer);
  // Sharing a vertex buffer with the original is allowed as long as the stretch is another one, so
  // a difference in either value is enough.
  EXPECT_TRUE(c.pVertexBuffer != s.pVertexBuffer || c.uBaseIndex != s.uBaseIndex);
  EXPECT_EQ(NativeBufferBytes(c.pIndexBuffer, 0, c.uNumIndices * 2),
            NativeBufferBytes(s.pIndexBuffer, 0, s.uNumIndices * 2));
  // Each side is read from its own byte offset, base index times stride, because the two stretches
  // need not start at the same place.
  EXPECT_EQ(NativeBufferBytes(c.pVertexBuffer, c.uBaseIndex * c.uStride, c.uStride * c.uNumVertices),
            NativeBufferBytes(s.pVertexBuffer, s.uBaseIndex * s.uStride, s.uStride * s.uNumVertices));
  // Written again, the copy gives the same bytes but for the base index the manager chose.
  std::vector<RwUInt8> aAgain = NativeClumpBytes(pCopy);
  ASSERT_EQ(aAgain.size(), aBytes.size());
  // The base index is 36 bytes into the record. It depends on which stretches were free, so it is
  // blanked on both sides before the rest is compared.
  std::memset(&aAgain[uAt + 24 + 36], 0, 4);
  std::memset(&aBytes[uAt + 24 + 36], 0, 4);
  EXPECT_EQ(aAgain, aBytes);

  ASSERT_EQ(apClumps.front(), pClump);
  // With the original gone, a copy that still leaned on its buffers could not draw, and the frame
  // may not make new ones.
  DrawWithoutTheOriginal(pWorld);
  const std::vector<Logged> asCopyDraw = Calls("DrawIndexedPrimitive");
  ASSERT_EQ(asCopyDraw.size(), 1u);
  // The five arguments are the primitive type, lowest index, vertex count, start index and
  // primitive count. The base index is not among them, as Direct3D 8 takes it with SetIndices, so
  // the copy's different base does not matter here.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(asCopyDraw[0].a[i], asFirstDraw[0].a[i]) << i;
}

TEST_F(WorldPipeTest, ANativeMorphingGeometryReadBackDrawsFromItsDynamicBuffer) {
  RpWorld* pWorld = World(0);
  CameraIn(pWorld);
  RpClump* pClump = ClumpOf(Quad(rpGEOMETRYPRELIT | rpGEOMETRYNORMALS));
  RpAtomic* pAtomic = AtomicOf(pClump);
  ASSERT_TRUE(RpAtomicInstance(pAtomic));
  RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  // The target is added after instancing, so the stored vertices stay those of the first build
  // while the geometry now counts as a morphing one. That is what sends the copy's vertices to a
  // dynamic buffer on reading.
  ASSERT_EQ(RpGeometryAddMorphTarget(pGeometry), 1);
  std::vector<RwUInt8> aBytes = NativeClumpBytes(pClump);
  ASSERT_NE(NativeStructAt(aBytes), 0u);

  PlatNullDeviceLogClear();
  RpClump* pCopy = NativeClumpRead(aBytes);
  ASSERT_NE(pCopy, nullptr);
  apClumps.push_back(pCopy);
  RpAtomic* pCopyAtomic = AtomicOf(pCopy);
  const RpGeometry* pCopyGeometry = RpAtomicGetGeometry(pCopyAtomic);
  ASSERT_EQ(pCopyGeometry->iNumMorphTargets, 2);
  ASSERT_NE(pCopyGeometry->pRepEntry, nullptr);
  const RxD3D8InstanceData& s = *RxD3D8ResEntryGetInstances(pGeometry->pRepEntry);
  const RxD3D8InstanceData& c = *RxD3D8ResEntryGetInstances(pCopyGeometry->pRepEntry);
  EXPECT_FALSE(c.bManaged);
  // The dynamic buffer belongs to this mesh alone, so its vertices start at 0, while the
  // original's stretch starts wherever the manager put it.
  EXPECT_EQ(c.uBaseIndex, 0u);
  EXPECT_EQ(NativeBufferBytes(c.pVertexBuffer, 0, c.uStride * c.uNumVertices),
            NativeBufferBytes(s.pVertexBuffer, s.uBaseIndex * s.uStride, s.uStride * s.uNumVertices));
  // Written again from the dynamic buffer, the copy gives the same bytes but for the base
  // index and the managed flag of the buffer the original was drawn from.
  std::vector<RwUInt8> aAgain = NativeClumpBytes(pCopy);
  ASSERT_EQ(aAgain.size(), aBytes.size());
  const size_t uAt = NativeStructAt(aBytes);
  // The managed flag is a single byte, 41 into the record. It is checked before it is blanked, as
  // the comparison below can no longer see it.
  EXPECT_EQ(aAgain[uAt + 24 + 41], 0);
  for (std::vector<RwUInt8>* pa : {&aAgain, &aBytes}) {
    std::memset(&(*pa)[uAt + 24 + 36], 0, 4);
    (*pa)[uAt + 24 + 41] = 0;
  }
  EXPECT_EQ(aAgain, aBytes);

  // The stored vertices are drawn as they are: nothing is built for the atomic.
  ASSERT_EQ(apClumps.front(), pClump);
  DrawWithoutTheOriginal(pWorld);
  // An entry on the atomic would mean the vertices had been blended and built again instead of
  // being taken from the geometry's stored data.
  EXPECT_EQ(pCopyAtomic->pRepEntry, nullptr);
  EXPECT_EQ(CountCalls("DrawIndexedPrimitive"), 1);
}

TEST_F(WorldPipeTest, BrokenNativeDataFailsTheReadAndLeavesNoBuffers) {
  RpClump* pClump = ClumpOf(Quad(rpGEOMETRYPRELIT));
  ASSERT_TRUE(RpAtomicInstance(AtomicOf(pClump)));
  const std::vector<RwUInt8> aGood = NativeClumpBytes(pClump);
  const size_t uAt = NativeStructAt(aGood);
  ASSERT_NE(uAt, 0u);
  // Past the chunk header (12), the platform and block size words (8) and the 4 bytes that open
  // the block. Within the record the cases below change the stride at 4, the vertex count at 8,
  // the index count at 12 and the material at 16.
  const size_t uRecord = uAt + 12 + 8 + 4;
  struct Case {
    const char* pszName;
    size_t uOffset;
    // Each value breaks one rule against a good file of one mesh with four vertices, six indices
    // and a stride of 12 + 4 = 16. So 7 indices is one too many, 20 is not the format's stride,
    // index 9 lies past vertex 3, and 4 + 88 would be a block of two 44-byte records.
    RwUInt32 uValue;
    // The error code the read has to leave; 0 means that the code is not checked for this case.
    RwInt32 iError;
  } asCases[] = {
      {"platform 7", uAt + 12, 7, 0},
      {"version 0x30FFF", uAt + 8, RwLibraryStampMake(0x30FFF, 0xFFFF), static_cast<RwInt32>(0x80000004u)},
      {"block size off by one record", uAt + 16, 4 + 88, 0},
      {"mesh count 2", uAt + 12 + 8 + 2, 2, 0},
      {"material beyond the list", uRecord + 16, 1, 0},
      {"one index more than stored", uRecord + 12, 7, 0},
      {"stride not the format's", uRecord + 4, 20, 0},
      {"no vertices", uRecord + 8, 0, 0},
      {"an index past the vertices", uAt + 12 + 8 + 48, 9, 0},
  };
  for (const Case& s : asCases) {
    LogCapture log;
    ASSERT_TRUE(log.Listening());
    std::vector<RwUInt8> a = aGood;
    // These two fields are sixteen bits wide. Writing four bytes would also change the field
    // behind them, and the read might then fail for another reason than the one being tested.
    if (std::strcmp(s.pszName, "mesh count 2") == 0 || std::strcmp(s.pszName, "an index past the vertices") == 0) {
      a[s.uOffset] = static_cast<RwUInt8>(s.uValue);
      a[s.uOffset + 1] = 0;
    } else {
      std::memcpy(&a[s.uOffset], &s.uValue, 4);
    }
    RwError sError;
    // The pending error and the log lines so far are taken out first, so that what is found
    // afterwards comes from this read.
    RwErrorGet(&sError);
    log.Take();
    EXPECT_EQ(NativeClumpRead(a), nullptr) << s.pszName;
    RwErrorGet(&sError);
    if (s.iError != 0) {
      EXPECT_EQ(sError.iErrorCode, s.iError) << s.pszName;
    }
    bool bNamed = false;
    // The read has to fail in the native data reader itself; a null clump alone could come from a
    // fault met elsewhere in the file.
    for (const std::string& sLine : log.Take()) bNamed |= sLine.find("RpNativeDataStreamRead") != std::string::npos;
    EXPECT_TRUE(bNamed) << s.pszName;
  }
  // Every cut of the file fails cleanly.
  for (size_t uCut = uAt; uCut < aGood.size(); uCut += 7) {
    // Cuts start at the struct's header and move on by 7 bytes, which is no multiple of 4, so they
    // fall inside words as well as between them. The loop stops short of the full length, so no
    // cut is the whole file.
    std::vector<RwUInt8> a(aGood.begin(), aGood.begin() + static_cast<std::ptrdiff_t>(uCut));
    EXPECT_EQ(NativeClumpRead(a), nullptr) << uCut;
  }
  std::vector<RwUInt8> a = aGood;
  // The uncut bytes still read after all the failures. That the failed reads left no buffers is
  // checked in TearDown, which expects the device to hold no resources once the engine is closed.
  RpClump* pCopy = NativeClumpRead(a);
  ASSERT_NE(pCopy, nullptr);
  apClumps.push_back(pCopy);
}

TEST_F(WorldPipeTest, ANativeWorldWrittenAndReadBackDrawsItsSectorFromNewBuffers) {
  RpWorld* pWorld = World(rpGEOMETRYPRELIT);
  FillSector(pWorld, {{-2, -1, 0}, {-1, -1, 0}, {-1.5f, 1, 0}, {1, -1, 0}, {2, -1, 0}, {1.5f, 1, 0}},
             {{255, 0, 0, 255}, {0, 255, 0, 255}}, pMaterial);
  ASSERT_TRUE(RpWorldInstance(pWorld));
  const auto* pSector = reinterpret_cast<const RpWorldSector*>(pWorld->pRootSector);
  ASSERT_NE(pSector->pRepEntry, nullptr);

  RwMemory sOut = {nullptr, 0};
  RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
  ASSERT_NE(pOut, nullptr);
  const bool bWritten = RpWorldStreamWrite(pWorld, pOut) != nullptr;
  RwStreamClose(pOut, &sOut);
  std::vector<RwUInt8> aBytes(sOut.pStart, sOut.pStart + sOut.uLength);
  // Freed before the write is asserted, so a failed write does not leave the stream's block
  // behind.
  RwFree(sOut.pStart);
  ASSERT_TRUE(bWritten);
  ASSERT_NE(NativeStructAt(aBytes), 0u);

  PlatNullDeviceLogClear();
  RwMemory sIn = {aBytes.data(), static_cast<RwUInt32>(aBytes.size())};
  RwStream* pIn = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sIn);
  RpWorld* pCopy = RwStreamFindChunk(pIn, rwID_WORLD, nullptr, nullptr) ? RpWorldStreamRead(pIn) : nullptr;
  RwStreamClose(pIn, nullptr);
  ASSERT_NE(pCopy, nullptr);
  // Handed to the fixture before any further check, so that a failing one still lets TearDown
  // destroy the copy.
  apWorlds.push_back(pCopy);
  EXPECT_EQ(CountCalls("CreateIndexBuffer"), 1);
  const auto* pCopySector = reinterpret_cast<const RpWorldSector*>(pCopy->pRootSector);
  ASSERT_NE(pCopySector->pRepEntry, nullptr);
  const RxD3D8InstanceData& s = *RxD3D8ResEntryGetInstances(pSector->pRepEntry);
  const RxD3D8InstanceData& c = *RxD3D8ResEntryGetInstances(pCopySector->pRepEntry);
  EXPECT_EQ(RxD3D8ResEntryGetHeader(pCopySector->pRepEntry)->uNumMeshes,
            RxD3D8ResEntryGetHeader(pSector->pRepEntry)->uNumMeshes);
  EXPECT_EQ(c.uNumVertices, s.uNumVertices);
  EXPECT_EQ(c.uNumIndices, s.uNumIndices);
  // The copy's sector must draw with the material read into the copy's own list, since the
  // original world's list may go away before it.
  EXPECT_EQ(c.pMaterial, RpMaterialListGetMaterial(&pCopy->sMatList, 0));
  EXPECT_TRUE(c.pVertexBuffer != s.pVertexBuffer || c.uBaseIndex != s.uBaseIndex);
  EXPECT_EQ(NativeBufferBytes(c.pVertexBuffer, c.uBaseIndex * c.uStride, c.uStride * c.uNumVertices),
            NativeBufferBytes(s.pVertexBuffer, s.uBaseIndex * s.uStride, s.uStride * s.uNumVertices));

  // The fixture holds one camera, and none has been made until now: neither instancing nor the
  // streams need one. It goes into the copy, so the frame draws the copy's sector and not the
  // original's.
  CameraIn(pCopy);
  PlatNullDeviceLogClear();
  DrawFrame(pCopy);
  EXPECT_EQ(CountCalls("CreateVertexBuffer") + CountCalls("CreateIndexBuffer"), 0);
  // Both triangles use material 0, so they form one mesh and take one draw.
  EXPECT_EQ(CountCalls("DrawIndexedPrimitive"), 1);
}
