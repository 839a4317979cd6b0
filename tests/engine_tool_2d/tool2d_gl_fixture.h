// The 2D toolkit on the OpenGL device under SDL's offscreen driver: a started engine with a
// 640 x 480 camera opened as the 2D device on the metric (0, 0, 640, 480), the PNG reader
// registered, and the camera's update opened over black by Begin().
#pragma once

#include "engine/tool/2d/2d.h"
#include "engine/tool/png/png.h"
#include "tests/engine_driver/engine_scene_fixture.h"

class Tool2dGlTest : public EngineSceneFixture {
 protected:
  void SetUp() override {
    EngineSceneFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr));
    const RwV2d sWindow = {0.5f, 0.375f};
    RwCameraSetViewWindow(pCamera, &sWindow);
    ASSERT_EQ(Rt2dOpen(pCamera), pCamera);
    m_bToolOpen = true;
    ASSERT_TRUE(Rt2dDeviceSetMetric(0.0f, 0.0f, 640.0f, 480.0f));
  }
  void TearDown() override {
    if (m_bToolOpen) Rt2dClose();
    EngineSceneFixture::TearDown();
  }

  // Clears the camera to black and opens its update.
  bool Begin() {
    RwRGBA sBlack = {0, 0, 0, 255};
    return RwCameraClear(pCamera, &sBlack, rwCAMERACLEARIMAGE | rwCAMERACLEARZ) != nullptr &&
           RwCameraBeginUpdate(pCamera) != nullptr;
  }

  bool m_bToolOpen = false;
};
