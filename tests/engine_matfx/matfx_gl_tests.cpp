// Effect quads drawn for real on the OpenGL device under SDL's offscreen driver: the colours
// at the quad's centre show that the textures were combined as the effect says.

#include <cstdlib>

#include "tests/engine_matfx/matfx_fixture.h"
#include "tests/support/skip.h"

namespace {

// Each scene is drawn twice: with the device's pixel programs (the parameter true) and with
// them switched off, through the fixed-function passes; both give the same colours.
class MatFXGlTest : public MatFXEngine, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    MatFXEngine::TearDown();
    unsetenv(kPlatDeviceEnvShaders);
  }

  // The scene, or FALSE when the machine has no OpenGL device.
  bool StartScene() {
    setenv(kPlatDeviceEnvShaders, GetParam() ? "1" : "0", 1);
    if (!Start("gl")) return false;
    const D3DCAPS8* pCaps = RwD3D8GetCaps();
    EXPECT_EQ(pCaps != nullptr && (pCaps->PixelShaderVersion & 0xFFFF) >= 0x100, GetParam());
    pWorld = World(rpGEOMETRYPRELIT);
    CameraIn(pWorld);
    Dictionary();
    return true;
  }

  static void ExpectColour(uint32_t uPixel, int iRed, int iGreen, int iBlue, const char* pszWhat) {
    const int aiGot[3] = {static_cast<int>(uPixel >> 16 & 0xFF), static_cast<int>(uPixel >> 8 & 0xFF),
                          static_cast<int>(uPixel & 0xFF)};
    const int aiWant[3] = {iRed, iGreen, iBlue};
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(std::abs(aiGot[i] - aiWant[i]), 4)
          << pszWhat << ": channel " << i << " is " << aiGot[i] << ", not " << aiWant[i];
    }
  }

  RpWorld* pWorld = nullptr;
  static constexpr RwUInt32 kQuadFlags = rpGEOMETRYTEXTURED | rpGEOMETRYNORMALS | rpGEOMETRYPRELIT;
};

TEST_P(MatFXGlTest, DualTextureModulatesTheBase) {
  if (!StartScene()) TV_SKIP_WITHOUT("an OpenGL device");
  RpMaterial* pDualMaterial = Material(Texture("base", 4, 0xFFC86432));  // (200, 100, 50)
  RpMatFXMaterialSetEffects(pDualMaterial, rpMATFXEFFECTDUAL);
  RpMatFXMaterialSetupDualTexture(pDualMaterial, Texture("dual", 4, 0xFF80FF80), 9, 1);
  EffectQuad(pWorld, pDualMaterial, kQuadFlags);
  DrawFrame(pWorld, false);
  ExpectColour(PixelAt(320, 240), 100, 100, 25, "base x dual");
  EXPECT_EQ(PixelAt(20, 20), 0x000080u) << "outside the quad";
}

// The (5, 6) pair in one pass on a device of eight stages, in two passes on one of two.
TEST_P(MatFXGlTest, DualTextureBlendsByItsAlpha) {
  const RwUInt32 uStages = GetParam() ? 8 : 2;
  sConfig.asAdapters[0].sCaps.MaxTextureBlendStages = uStages;
  sConfig.asAdapters[0].sCaps.MaxSimultaneousTextures = uStages;
  if (!StartScene()) TV_SKIP_WITHOUT("an OpenGL device");
  PlatNullDeviceLogClear();
  RpMaterial* pDualMaterial = Material(Texture("base", 4, 0xFFC86432));
  RpMatFXMaterialSetEffects(pDualMaterial, rpMATFXEFFECTDUAL);
  // Half of the dual's white over the base.
  RpMatFXMaterialSetDualTexture(pDualMaterial, Texture("dual", 4, 0x80FFFFFF));
  EffectQuad(pWorld, pDualMaterial, kQuadFlags);
  DrawFrame(pWorld, false);
  ExpectColour(PixelAt(320, 240), 228, 178, 153, "base and white half and half");
  RwUInt32 uDraws = 0;
  for (uint32_t i = 0; i < PlatNullDeviceLogCount(); ++i) {
    uDraws += std::strcmp(PlatNullDeviceLogEntry(i)->pszName, "DrawIndexedPrimitive") == 0;
  }
  EXPECT_EQ(uDraws, GetParam() ? 1u : 2u) << "passes of the effect";
}

TEST_P(MatFXGlTest, EnvironmentMapIsAddedToTheVertexColour) {
  if (!StartScene()) TV_SKIP_WITHOUT("an OpenGL device");
  RpMaterial* pEnvMaterial = Material();
  RpMatFXMaterialSetEffects(pEnvMaterial, rpMATFXEFFECTENVMAP);
  RpMatFXMaterialSetupEnvMap(pEnvMaterial, Texture("env", 4, 0xFF0000C8), nullptr, FALSE, 1.0f);
  EffectQuad(pWorld, pEnvMaterial, kQuadFlags, {100, 0, 0, 255});
  DrawFrame(pWorld, false);
  ExpectColour(PixelAt(320, 240), 100, 0, 200, "vertex colour + reflection");
}

TEST_P(MatFXGlTest, EnvironmentMapOverTheBaseInASecondPass) {
  if (!StartScene()) TV_SKIP_WITHOUT("an OpenGL device");
  RpMaterial* pEnvMaterial = Material(Texture("base", 4, 0xFF643200));  // (100, 50, 0)
  const RwRGBA sSeeThrough = {255, 255, 255, 254};
  RpMaterialSetColor(pEnvMaterial, &sSeeThrough);
  RpMatFXMaterialSetEffects(pEnvMaterial, rpMATFXEFFECTENVMAP);
  RpMatFXMaterialSetupEnvMap(pEnvMaterial, Texture("env", 4, 0xFF0000C8), nullptr, FALSE, 0.5f);
  EffectQuad(pWorld, pEnvMaterial, kQuadFlags);
  DrawFrame(pWorld, false);
  // The base (nearly opaque), then half the reflection added.
  ExpectColour(PixelAt(320, 240), 100, 50, 100, "base + half the reflection");
}

TEST_P(MatFXGlTest, BumpMapPassesAddUpToTheBaseOnAFlatBump) {
  if (!StartScene()) TV_SKIP_WITHOUT("an OpenGL device");
  RpMaterial* pBumpMaterial = Material(Texture("base", 4, 0xFFC86432));
  RpMatFXMaterialSetEffects(pBumpMaterial, rpMATFXEFFECTBUMPMAP);
  ASSERT_NE(RpMatFXMaterialSetupBumpMap(pBumpMaterial, Texture("bump", 4, 0xFF808080), nullptr, 1.0f), nullptr);
  EffectQuad(pWorld, pBumpMaterial, kQuadFlags);
  DrawFrame(pWorld, false);
  // The first pass leaves the base darkened by the height (about half); the second adds the
  // base weighted by the same height back.
  ExpectColour(PixelAt(320, 240), 200, 100, 50, "both emboss passes");
}

// An environment map with alpha over an opaque base: one pass through the program, or the
// base and then the reflection weighted by its alpha.
TEST_P(MatFXGlTest, EnvironmentWithAlphaOverTheBase) {
  if (!StartScene()) TV_SKIP_WITHOUT("an OpenGL device");
  RpMaterial* pEnvMaterial = Material(Texture("base", 4, 0xFF643200));  // (100, 50, 0)
  RpMatFXMaterialSetEffects(pEnvMaterial, rpMATFXEFFECTENVMAP);
  RpMatFXMaterialSetupEnvMap(pEnvMaterial, Texture("env", 4, 0x800000C8), nullptr, FALSE, 1.0f);
  EffectQuad(pWorld, pEnvMaterial, kQuadFlags);
  DrawFrame(pWorld, false);
  ExpectColour(PixelAt(320, 240), 100, 50, 100, "base + the reflection at half its strength");
}

// A flat bump with a half-strength reflection of alpha one half: the base plus a quarter of
// the reflection, in one pass or in the emboss passes and a reflection pass.
TEST_P(MatFXGlTest, BumpWithEnvironmentAddsTheReflection) {
  if (!StartScene()) TV_SKIP_WITHOUT("an OpenGL device");
  RpMaterial* pMaterial = Material(Texture("base", 4, 0xFFC86432));
  RpMatFXMaterialSetEffects(pMaterial, rpMATFXEFFECTBUMPENVMAP);
  ASSERT_NE(RpMatFXMaterialSetupBumpMap(pMaterial, Texture("bump", 4, 0xFF808080), nullptr, 1.0f), nullptr);
  ASSERT_NE(RpMatFXMaterialSetupEnvMap(pMaterial, Texture("env", 4, 0x800000C8), nullptr, FALSE, 0.5f), nullptr);
  EffectQuad(pWorld, pMaterial, kQuadFlags);
  DrawFrame(pWorld, false);
  ExpectColour(PixelAt(320, 240), 200, 100, 100, "base + a quarter of the reflection");
}

INSTANTIATE_TEST_SUITE_P(Shaders, MatFXGlTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Programs" : "Passes"; });

}  // namespace
