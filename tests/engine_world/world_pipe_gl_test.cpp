// Models and worlds drawn for real through the default pipelines on the OpenGL device under
// SDL's offscreen driver, and the same scenes' call logs on the null device.

#include "tests/engine_world/world_pipe_fixture.h"
#include "tests/support/skip.h"

namespace {

struct PipeGlScene {
  bool bRan = false;
  uint32_t uCentre = 0;
  uint32_t uOutside = 0;
  uint32_t uLeft = 0;
  uint32_t uRight = 0;
  std::vector<std::string> asLog;
};

// The calls of a frame without the addresses of device objects (which differ per run) and
// without surface queries (a window and full screen ask differently).
std::vector<std::string> PipeGlComparableLog(const std::vector<std::string>& asLog) {
  std::vector<std::string> as;
  for (const std::string& s : asLog) {
    const std::string sName = s.substr(0, s.find(' '));
    if (sName == "GetDesc") continue;
    if (sName == "Lock" || sName == "Unlock") {
      const size_t uArgs = s.find(' ', sName.size() + 1);
      as.push_back(sName + (uArgs == std::string::npos ? "" : s.substr(uArgs)));
      continue;
    }
    const bool bObjects = sName == "SetStreamSource" || sName == "SetIndices" || sName == "SetTexture" ||
                          sName == "GetBackBuffer" || sName == "SetRenderTarget" || sName == "GetDepthStencilSurface" ||
                          sName == "Release" || sName == "AddRef";
    as.push_back(bObjects ? sName : s);
  }
  return as;
}

class WorldPipeGlTest : public WorldPipeEngine {
 protected:
  // A white quad clump facing the camera under a directional light of (0.5, 0.25, 1.0),
  // no ambient light.
  PipeGlScene LitQuad(const char* pszDevice) {
    PipeGlScene sScene;
    if (!Start(pszDevice)) return sScene;
    RpWorld* pWorld = World(rpGEOMETRYLIGHT | rpGEOMETRYNORMALS);
    CameraIn(pWorld);
    RpLight* pLight = LightIn(pWorld, rpLIGHTDIRECTIONAL, {0.5f, 0.25f, 1.0f, 1.0f});
    RpLightSetFlags(pLight, rpLIGHTLIGHTATOMICS | rpLIGHTLIGHTWORLD);
    RpClump* pClump = ClumpOf(Quad(rpGEOMETRYLIGHT | rpGEOMETRYNORMALS | rpGEOMETRYPOSITIONS));
    RpWorldAddClump(pWorld, pClump);
    apClumps.clear();  // drawn by the world
    apClumps.push_back(pClump);
    PlatNullDeviceLogClear();
    DrawFrame(pWorld, false);
    sScene.asLog = CallLog();
    sScene.uCentre = PixelAt(320, 240);
    sScene.uOutside = PixelAt(20, 20);
    sScene.bRan = true;
    return sScene;
  }

  // A one-sector world of two prelit triangles: red on the left, green on the right.
  PipeGlScene PrelitSector(const char* pszDevice) {
    PipeGlScene sScene;
    if (!Start(pszDevice)) return sScene;
    RpWorld* pWorld = World(rpGEOMETRYPRELIT);
    FillSector(pWorld,
               {{-2.0f, -1.0f, 0}, {-0.5f, -1.0f, 0}, {-1.25f, 1.0f, 0}, {0.5f, -1.0f, 0}, {2.0f, -1.0f, 0}, {1.25f, 1.0f, 0}},
               {{255, 0, 0, 255}, {0, 255, 0, 255}}, pMaterial);
    CameraIn(pWorld);
    PlatNullDeviceLogClear();
    DrawFrame(pWorld);
    sScene.asLog = CallLog();
    // The camera looks along +z with x to the left on screen, as the view matrix mirrors it.
    sScene.uLeft = PixelAt(320 - 80, 240);
    sScene.uRight = PixelAt(320 + 80, 240);
    sScene.uOutside = PixelAt(20, 20);
    sScene.bRan = true;
    return sScene;
  }

  // A white quad without the light flag or prelit colours.
  PipeGlScene UnlitQuad(const char* pszDevice) {
    PipeGlScene sScene;
    if (!Start(pszDevice)) return sScene;
    RpWorld* pWorld = World(0);
    CameraIn(pWorld);
    ClumpOf(Quad(rpGEOMETRYNORMALS | rpGEOMETRYPOSITIONS));
    DrawFrame(pWorld, false);
    sScene.uCentre = PixelAt(320, 240);
    sScene.uOutside = PixelAt(20, 20);
    sScene.bRan = true;
    return sScene;
  }

  void Finish() {
    WorldPipeEngine::TearDown();
    apClumps.clear();
    apLights.clear();
    apWorlds.clear();
    pCamera = nullptr;
    pMaterial = nullptr;
    pWindow = nullptr;
    bInited = bOpened = bStarted = false;
    WorldPipeEngine::SetUp();
  }
};

bool PipeGlNear(uint32_t uPixel, uint32_t uExpected, int iTolerance) {
  for (int iShift = 0; iShift < 24; iShift += 8) {
    const int a = static_cast<int>((uPixel >> iShift) & 0xFF);
    const int b = static_cast<int>((uExpected >> iShift) & 0xFF);
    if (a - b > iTolerance || b - a > iTolerance) return false;
  }
  return true;
}

TEST_F(WorldPipeGlTest, ALitQuadReadsItsLightsColourAndTheNullDeviceSeesTheSameCalls) {
  const PipeGlScene sGl = LitQuad("gl");
  if (!sGl.bRan) TV_SKIP_WITHOUT("an OpenGL device");
  EXPECT_TRUE(PipeGlNear(sGl.uCentre, 0x8040FF, 3)) << std::hex << sGl.uCentre;
  EXPECT_EQ(sGl.uOutside, 0x000080u);
  Finish();
  const PipeGlScene sNull = LitQuad("null");
  ASSERT_TRUE(sNull.bRan);
  EXPECT_EQ(PipeGlComparableLog(sNull.asLog), PipeGlComparableLog(sGl.asLog));
}

TEST_F(WorldPipeGlTest, APrelitSectorReadsItsVertexColoursAndTheNullDeviceSeesTheSameCalls) {
  const PipeGlScene sGl = PrelitSector("gl");
  if (!sGl.bRan) TV_SKIP_WITHOUT("an OpenGL device");
  // The camera's x runs to the left on screen: the red triangle (at negative x) shows on the
  // right and the green one on the left. The mirror image would be a fault of the view.
  EXPECT_EQ(sGl.uLeft, 0x00FF00u) << std::hex << sGl.uLeft;
  EXPECT_EQ(sGl.uRight, 0xFF0000u) << std::hex << sGl.uRight;
  EXPECT_EQ(sGl.uOutside, 0x000080u);
  Finish();
  const PipeGlScene sNull = PrelitSector("null");
  ASSERT_TRUE(sNull.bRan);
  EXPECT_EQ(PipeGlComparableLog(sNull.asLog), PipeGlComparableLog(sGl.asLog));
}

TEST_F(WorldPipeGlTest, AnUnlitUnprelitQuadDrawsOpaqueBlack) {
  const PipeGlScene sGl = UnlitQuad("gl");
  if (!sGl.bRan) TV_SKIP_WITHOUT("an OpenGL device");
  EXPECT_EQ(sGl.uCentre, 0x000000u);
  EXPECT_EQ(sGl.uOutside, 0x000080u);
}

}  // namespace
