// Rain: the fade in and out over frames, the lights darkened and given back; the covers
// loaded from datagen's files through the engine's readers and placed on the pitch.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/world/world.h"
#include "lib/match/rain/rain.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "tests/engine_world/world_fixture.h"
#include "tools/datagen/datagen.h"

// The weather object here is a marker only: the weather's drawing has tests of its own.
void engineWeatherWiseRenderLevel(S_GameEngine*, float) { PendingNoteCall("engineWeatherWiseRenderLevel"); }

namespace {

// The game reads through the pack, whose keys drop the data root; here the files lie loose in
// the test's folder, so the stand-in file interface drops the root the same way.
RwFileFunctions s_sRainDefaultFiles;

const char* RainDropRoot(const RwChar* pszName) {
  if (std::strncmp(pszName, PACK_DATA_ROOT "\\", kPackDataRootLength + 1) == 0)
    return pszName + kPackDataRootLength + 1;
  return pszName;
}
RwBool RainExists(const RwChar* pszName) { return s_sRainDefaultFiles.pfnExists(RainDropRoot(pszName)); }
void* RainOpen(const RwChar* pszName, const RwChar* pszMode) {
  return s_sRainDefaultFiles.pfnOpen(RainDropRoot(pszName), pszMode);
}

class RainTest : public WorldEngine {
 protected:
  void SetUp() override {
    WorldEngine::SetUp();
    s_sRainDefaultFiles = *RwOsGetFileInterface();
    RwOsGetFileInterface()->pfnExists = RainExists;
    RwOsGetFileInterface()->pfnOpen = RainOpen;
    std::memset(&sEngine, 0, sizeof(sEngine));
    sEngine.LightSlots[0] = RpLightCreate(rpLIGHTAMBIENT);
    sEngine.LightSlots[1] = RpLightCreate(rpLIGHTDIRECTIONAL);
    RpLightSetColor(sEngine.LightSlots[0], &sAmbient);
    RpLightSetColor(sEngine.LightSlots[1], &sMain);
    for (int i = 0; i < kTeamLightFloats; i++) sEngine.TeamLightColours[i] = 0.5f + 0.05f * i;
    sEngine.pWeatherEffect = &iWeather;
    sEngine.FrameTime = 0.1f;
    PendingCallsReset();
  }
  void TearDown() override {
    RainFinish(&sEngine);
    CoversUnload();
    RpLightDestroy(sEngine.LightSlots[0]);
    RpLightDestroy(sEngine.LightSlots[1]);
    *RwOsGetFileInterface() = s_sRainDefaultFiles;
    WorldEngine::TearDown();
  }
  // Steps until the state leaves the given one; the frames taken (at most the limit).
  int StepWhile(int iState, int iLimit) {
    int iFrames = 0;
    while (RainGetState() == iState && iFrames < iLimit) {
      RainStep(&sEngine);
      iFrames++;
    }
    return iFrames;
  }

  S_GameEngine sEngine;
  int iWeather = 0;
  const RwRGBAReal sAmbient = {0.4f, 0.5f, 0.6f, 1.0f};
  const RwRGBAReal sMain = {1.0f, 0.9f, 0.8f, 1.0f};
};

TEST_F(RainTest, FadesInOverFiveSecondsDarkeningTheLightsAndOutAgain) {
  RainStart(&sEngine);
  EXPECT_EQ(RainGetState(), RAIN_STARTING);
  EXPECT_EQ(RainGetLevel(), 0.0f);
  // 50 frames of 0.1 s reach 1 (within rounding); the frame after passes it.
  const int iFrames = StepWhile(RAIN_STARTING, 100);
  EXPECT_GE(iFrames, 50);
  EXPECT_LE(iFrames, 51);
  EXPECT_EQ(RainGetState(), RAIN_RAINING);
  EXPECT_EQ(RainGetLevel(), 1.0f);
  RainStep(&sEngine);  // full rain: the lights at 70%
  EXPECT_NEAR(RpLightGetColor(sEngine.LightSlots[0])->green, 0.5f * 0.7f, 1e-5f);
  EXPECT_NEAR(RpLightGetColor(sEngine.LightSlots[1])->alpha, 1.0f * 0.7f, 1e-5f);
  EXPECT_NEAR(sEngine.TeamLightColours[7], (0.5f + 0.35f) * 0.7f, 1e-5f);
  EXPECT_GE(PendingCallCount("engineWeatherWiseRenderLevel"), 50);

  RainStop();
  EXPECT_EQ(RainGetState(), RAIN_STOPPING);
  StepWhile(RAIN_STOPPING, 100);
  // The fade ran out: finished, level 0 and the lights' own colours back.
  EXPECT_EQ(RainGetState(), RAIN_NONE);
  EXPECT_EQ(RainGetLevel(), 0.0f);
  EXPECT_EQ(RpLightGetColor(sEngine.LightSlots[0])->green, 0.5f);
  EXPECT_EQ(RpLightGetColor(sEngine.LightSlots[1])->red, 1.0f);
  EXPECT_EQ(sEngine.TeamLightColours[0], 0.5f);
}

TEST_F(RainTest, RestartWhileRainingKeepsTheFirstSavedColours) {
  RainStart(&sEngine);
  StepWhile(RAIN_STARTING, 100);
  RainStep(&sEngine);
  ASSERT_LT(RpLightGetColor(sEngine.LightSlots[0])->red, sAmbient.red);
  RainStart(&sEngine);
  EXPECT_EQ(RainGetLevel(), 0.0f);
  EXPECT_EQ(RainGetState(), RAIN_STARTING);
  RainFinish(&sEngine);
  EXPECT_EQ(RpLightGetColor(sEngine.LightSlots[0])->red, sAmbient.red);
  EXPECT_EQ(RpLightGetColor(sEngine.LightSlots[1])->blue, sMain.blue);
}

TEST_F(RainTest, FinishWithNothingSavedOnlyResetsLevelAndState) {
  RainStop();
  RpLightSetColor(sEngine.LightSlots[0], &sMain);
  RainFinish(&sEngine);
  EXPECT_EQ(RainGetState(), RAIN_NONE);
  EXPECT_EQ(RainGetLevel(), 0.0f);
  EXPECT_EQ(RpLightGetColor(sEngine.LightSlots[0])->red, sMain.red);
}

TEST_F(RainTest, NoWeatherObjectNoStep) {
  sEngine.pWeatherEffect = nullptr;
  RainStart(&sEngine);
  RainStep(&sEngine);
  EXPECT_EQ(RainGetLevel(), 0.0f);
  EXPECT_EQ(PendingCallCount("engineWeatherWiseRenderLevel"), 0);
}

TEST_F(RainTest, CoversLoadFromDatagenFilesAndLieFlatJustAboveThePitch) {
  ASSERT_TRUE(DgGenerateCovers("."));
  RwTexDictionary* pBefore = RwTexDictionaryGetCurrent();
  CoversLoad(&sEngine);
  RpClump* pCovers = CoversGetModel();
  ASSERT_NE(pCovers, nullptr);
  EXPECT_GE(RpClumpGetNumAtomics(pCovers), 1);
  EXPECT_EQ(RwTexDictionaryGetCurrent(), pBefore);
  // Turned -90 degrees about x (the model's own y axis now lies along the scene's -z) and
  // raised by 0.001.
  const RwMatrix* pMatrix = RwFrameGetMatrix(RpClumpGetFrame(pCovers));
  EXPECT_NEAR(pMatrix->up.z, -1.0f, 1e-5f);
  EXPECT_NEAR(pMatrix->at.y, 1.0f, 1e-5f);
  EXPECT_NEAR(pMatrix->pos.y, 0.001f, 1e-6f);
  CoversRender();  // draws through the world's pipelines; nothing to see on the null device
  CoversUnload();
  EXPECT_EQ(CoversGetModel(), nullptr);
  CoversUnload();  // twice is harmless
}

TEST_F(RainTest, MissingCoversFilesLoadNothingAndDrawNothing) {
  std::remove("Covers/covers.dff");
  std::remove("Covers/covers_pc.txd");
  CoversLoad(&sEngine);
  EXPECT_EQ(CoversGetModel(), nullptr);
  CoversRender();
  CoversUnload();
}

}  // namespace
