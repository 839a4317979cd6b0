// What one team render costs: 15 active players of a 25-node skeleton, each wearing three
// skinned elements of a few hundred triangles, drawn on the null device.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/os/os.h"
#include "tests/engine_team/team_engine.h"

namespace {

// Times repeated renders of one fully populated team, in two benchmarks that share a scene type.
// Building the scene starts the engine, then makes the camera, material, dictionary and team in
// that order, since each later object points at earlier ones; destroying it takes them down and
// stops the engine. The first benchmark times the bare team render inside one open camera update.
// The second times a whole OpenGL frame, once for each way of skinning.
constexpr RwInt32 kBenchPlayers = 15;
constexpr RwInt32 kBenchNodes = 25;
constexpr RwInt32 kBenchElements = 3;

struct TeamBenchScene {
  RwCamera* pCamera = nullptr;
  RpMaterial* pMaterial = nullptr;
  RpTeamDictionary* pDictionary = nullptr;
  RpTeam* pTeam = nullptr;
  std::vector<RpAtomic*> apSources;
  // How far the engine start got; the destructor passes these on so that only the steps that
  // succeeded are undone.
  bool bInited = false, bOpened = false, bStarted = false;

  PlatWindow* pWindow = nullptr;

  // On the null device, or on OpenGL with or without its vertex programs.
  explicit TeamBenchScene(bool bGl = false, bool bShaders = true) {
    // Both branches leave their progress in the same three flags, so the destructor needs no
    // record of which device was chosen.
    if (bGl) {
      StartGl(bShaders);
    } else {
      TeamTestEngineStart(&bInited, &bOpened, &bStarted);
    }
    pCamera = RwCameraCreate();
    RwCameraSetFrame(pCamera, RwFrameCreate());
    RwCameraSetRaster(pCamera, RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA));
    RwCameraSetZRaster(pCamera, RwRasterCreate(640, 480, 0, rwRASTERTYPEZBUFFER));
    RwCameraSetNearClipPlane(pCamera, 0.5f);
    RwCameraSetFarClipPlane(pCamera, 1500.0f);
    // Must exist before the loop below, because Body gives this material to each triangle.
    pMaterial = RpMaterialCreate();
    pDictionary = RpTeamDictionaryCreate(kBenchElements);
    for (RwInt32 e = 0; e < kBenchElements; ++e) {
      RpAtomic* pSource = RpAtomicCreate();
      // Gives 300, 400 and 500 triangles for the three elements: 1200 a player, 18000 for the
      // team.
      RpGeometry* pGeometry = Body(300 + 100 * e);
      RpAtomicSetGeometry(pSource, pGeometry, 0);
      // Drops only the creator's reference; the atomic holds its own and keeps the geometry alive.
      RpGeometryDestroy(pGeometry);
      apSources.push_back(pSource);
      RpTeamDictionarySetElement(pDictionary, pSource, rpTEAMELEMENTSKINNED, static_cast<RwUInt32>(e));
    }
    pTeam = RpTeamCreate(kBenchPlayers, kBenchElements);
    RpTeamSetDictionary(pTeam, pDictionary);
    RpTeamSetLODFarRange(pTeam, 1500.0f);
    std::vector<RwInt32> aiIds(kBenchNodes);
    for (RwInt32 i = 0; i < kBenchNodes; ++i) aiIds[i] = i;
    for (RwInt32 p = 0; p < kBenchPlayers; ++p) {
      RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, p);
      RpHAnimHierarchy* pHierarchy =
          RpHAnimHierarchyCreate(kBenchNodes, nullptr, aiIds.data(), 0, sizeof(RpHAnimStdKeyFrame));
      RwFrame* pRoot = RwFrameCreate();
      // Players stand in three rows of five, x from -8 to 8 and z at 20, 30 or 40. Player 7, for
      // example, gets x = 2 * 4 - 8 = 0 and z = 30.
      const RwV3d sPos = {static_cast<RwReal>(p % 5) * 4.0f - 8.0f, 0, 20.0f + static_cast<RwReal>(p / 5) * 10.0f};
      RwFrameTranslate(pRoot, &sPos, rwCOMBINEREPLACE);
      RpHAnimFrameSetHierarchy(pRoot, pHierarchy);
      // No animation runs here, so the node matrices are written by hand: a column of bones 0.07
      // apart, the last at 24 * 0.07 = 1.68 above the root.
      for (RwInt32 i = 0; i < kBenchNodes; ++i) {
        RwMatrixSetIdentity(&pHierarchy->matrices[i]);
        pHierarchy->matrices[i].pos = {sPos.x, sPos.y + 0.07f * static_cast<RwReal>(i), sPos.z};
        // The matrix now has a translation, so it must no longer be flagged as the identity that
        // RwMatrixSetIdentity left.
        pHierarchy->matrices[i].flags = rwMATRIXTYPEORTHONORMAL;
      }
      RpTeamPlayerSetHierarchyFrame(pPlayer, pRoot);
      *RpTeamPlayerGetBoundingSphere(pPlayer) = {{0, 1, 0}, 1.2f};
      RpTeamPlayerSetLODActivity(pPlayer, 1);
      for (RwInt32 e = 0; e < kBenchElements; ++e) RpTeamPlayerSetElement(pPlayer, static_cast<RwUInt32>(e), e);
      RpTeamPlayerSetActivity(pPlayer, TRUE);
    }
    RpTeamUnlock(pTeam);
  }

  // Users go before what they use: team, dictionary, then source atomics. The camera does not own
  // its frame and rasters, so their pointers are fetched before it is destroyed. The window
  // outlives the engine that was opened on it.
  ~TeamBenchScene() {
    RpTeamDestroy(pTeam);
    RpTeamDictionaryDestroy(pDictionary);
    for (RpAtomic* p : apSources) RpAtomicDestroy(p);
    RpMaterialDestroy(pMaterial);
    RwFrame* pFrame = RwCameraGetFrame(pCamera);
    RwRaster* pRaster = RwCameraGetRaster(pCamera);
    RwRaster* pZ = RwCameraGetZRaster(pCamera);
    RwCameraSetFrame(pCamera, nullptr);
    RwCameraDestroy(pCamera);
    RwFrameDestroy(pFrame);
    RwRasterDestroy(pRaster);
    RwRasterDestroy(pZ);
    TeamTestEngineStop(bInited, bOpened, bStarted);
    if (pWindow != nullptr) PlatDestroyWindow(pWindow);
    unsetenv(kPlatDeviceEnvShaders);
  }

  // Returns early at the first step that fails, leaving the later flags false; callers test
  // bStarted to learn whether there is a device.
  void StartGl(bool bShaders) {
    unsetenv(kPlatDeviceEnvFail);
    setenv(kPlatDeviceEnvSelect, "gl", 1);
    setenv(kPlatDeviceEnvShaders, bShaders ? "1" : "0", 1);
    PlatNullDeviceResetConfig();
    if (!PlatRegisterWindowClass("Team Bench", PlatDefWindowProc)) return;
    pWindow = PlatCreateWindow("Team Bench", "Team Bench", 0, 0, 640, 480);
    if (pWindow == nullptr) return;
    bInited = RwEngineInit(nullptr, 0, 0x400000);
    // Plugins have to be attached between engine init and open, and the && chain stops at the
    // first that fails.
    if (!bInited || !(RpWorldPluginAttach() && RtAnimInitialize() && RpHAnimPluginAttach() && RpSkinPluginAttach() &&
                      RpTeamPluginAttach() && RpMatFXPluginAttach())) {
      return;
    }
    RwEngineOpenParams sParams = {pWindow};
    bOpened = RwEngineOpen(&sParams);
    bStarted = bOpened && RwEngineStart();
  }

  // A prelit, lit fan skinned over the skeleton's bones, two to a vertex.
  RpGeometry* Body(RwInt32 iTriangles) {
    // A fan of n triangles shares vertex 0 and needs n + 2 vertices: 302 for 300 triangles.
    const RwInt32 iVertices = iTriangles + 2;
    RpGeometry* pGeometry =
        RpGeometryCreate(iVertices, iTriangles, rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYPRELIT);
    // The two weights in use sum to 1, so skinning does not scale the vertex.
    std::vector<RwMatrixWeights> asWeights(iVertices, RwMatrixWeights{0.75f, 0.25f, 0, 0});
    std::vector<RwUInt32> auBones(iVertices);
    for (RwInt32 v = 0; v < iVertices; ++v) {
      pGeometry->pMorphTargets[0].pVerts[v] = {0.01f * static_cast<RwReal>(v % 17), 0.01f * static_cast<RwReal>(v), 0};
      pGeometry->pMorphTargets[0].pNormals[v] = {0, 0, -1};
      pGeometry->pPreLitLum[v] = {200, 180, 160, 255};
      // Bone indices are packed a byte each, lowest first, matching the weights' order. The modulo
      // wraps the second one: vertex 24 uses bones 24 and 0.
      auBones[v] = static_cast<RwUInt32>(v % kBenchNodes) | static_cast<RwUInt32>((v + 1) % kBenchNodes) << 8;
    }
    for (RwInt32 t = 0; t < iTriangles; ++t) {
      RpTriangle* pTriangle = &RpGeometryGetTriangles(pGeometry)[t];
      RpGeometryTriangleSetVertexIndices(pGeometry, pTriangle, 0, static_cast<RwUInt16>(t + 1),
                                         static_cast<RwUInt16>(t + 2));
      RpGeometryTriangleSetMaterial(pGeometry, pTriangle, pMaterial);
    }
    // With identity inverse matrices the vertices count as already being in each bone's space.
    std::vector<RwMatrix> asInverse(kBenchNodes);
    for (RwMatrix& m : asInverse) RwMatrixSetIdentity(&m);
    RpSkinGeometrySetSkin(pGeometry,
                          RpSkinCreate(iVertices, kBenchNodes, asWeights.data(), auBones.data(), asInverse.data()));
    return RpGeometryUnlock(pGeometry);
  }
};

void BM_TeamRenderFifteenSkinnedPlayers(benchmark::State& state) {
  TeamBenchScene sScene;
  // Opened once around the loop, so the cost of beginning and ending an update stays out of the
  // timing.
  RwCameraBeginUpdate(sScene.pCamera);
  RpTeamRender(sScene.pTeam);  // the first render instances the elements
  for (auto _ : state) {
    benchmark::DoNotOptimize(RpTeamRender(sScene.pTeam));
  }
  // Every element of every player is drawn: the figure is not that of a culled team.
  PlatNullDeviceLogClear();
  // Runs after the timed loop, so gathering the statistics adds nothing to the measured time.
  RpTeamRender(sScene.pTeam);
  S_PlatNullStats sStats;
  PlatNullDeviceGetStats(&sStats);
  RwCameraEndUpdate(sScene.pCamera);
  state.counters["draws"] = sStats.uDrawCalls;
}
BENCHMARK(BM_TeamRenderFifteenSkinnedPlayers);

// A frame of the fifteen skinned players drawn for real under OpenGL (offscreen Mesa): the
// camera's update, the team render and the frame shown, with the players skinned by the
// device's vertex programs (argument 1) or on the processor (argument 0).
void BM_TeamFrameOnOpenGl(benchmark::State& state) {
  const bool bShaders = state.range(0) != 0;
  TeamBenchScene sScene(true, bShaders);
  // Returning before the loop is required once the run is marked as skipped.
  if (!sScene.bStarted) {
    state.SkipWithError("no OpenGL device on this machine");
    return;
  }
  for (auto _ : state) {
    RwCameraBeginUpdate(sScene.pCamera);
    const RwRGBA sClear = {60, 120, 60, 255};
    RwCameraClear(sScene.pCamera, const_cast<RwRGBA*>(&sClear), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    benchmark::DoNotOptimize(RpTeamRender(sScene.pTeam));
    RwCameraEndUpdate(sScene.pCamera);
    RwCameraShowRaster(sScene.pCamera, nullptr, 0);
  }
  state.SetLabel(bShaders ? "skinned by vertex programs" : "skinned on the processor");
}
// The argument is read back through state.range(0); the vertex program run comes first.
BENCHMARK(BM_TeamFrameOnOpenGl)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
