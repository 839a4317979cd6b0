// A started engine with a 640 x 480 camera opened as the 2D device on the metric
// (0, 0, 640, 480), and helpers that read the recorded drawing calls back in metric units.
#pragma once

#include <gtest/gtest.h>

#include "engine/tool/2d/2d.h"
#include "tests/engine_plcore/engine_fixture.h"
#include "tests/engine_tool_2d/standins.h"

class Tool2dTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Full screen at 640 x 480, so that the device makes a camera raster of that size.
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0x180000));
    RwEngineOpenParams sParams = {nullptr};
    ASSERT_TRUE(RwEngineOpen(&sParams));
    for (RwInt32 i = 0; i < RwEngineGetNumVideoModes(); i++) {
      RwVideoMode sMode;
      if (RwEngineGetVideoModeInfo(&sMode, i) && sMode.iWidth == 640 && sMode.iHeight == 480 &&
          (sMode.iFlags & rwVIDEOMODEEXCLUSIVE)) {
        RwEngineSetVideoMode(i);
        break;
      }
    }
    ASSERT_TRUE(RwEngineStart());
    m_pFrame = RwFrameCreate();
    m_pCamera = RwCameraCreate();
    ASSERT_NE(m_pFrame, nullptr);
    ASSERT_NE(m_pCamera, nullptr);
    RwCameraSetFrame(m_pCamera, m_pFrame);
    const RwV2d sWindow = {0.5f, 0.375f};
    RwCameraSetViewWindow(m_pCamera, &sWindow);
    m_pRaster = RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA);
    ASSERT_NE(m_pRaster, nullptr);
    RwCameraSetRaster(m_pCamera, m_pRaster);
    ASSERT_EQ(Rt2dOpen(m_pCamera), m_pCamera);
    ASSERT_TRUE(Rt2dDeviceSetMetric(0.0f, 0.0f, 640.0f, 480.0f));
    Tool2dResetCalls();
  }

  void TearDown() override {
    Rt2dClose();
    RwCameraSetRaster(m_pCamera, nullptr);
    RwRasterDestroy(m_pRaster);
    RwCameraDestroy(m_pCamera);
    RwFrameDestroy(m_pFrame);
    Tool2dResetCalls();
    StopTestEngine();
  }

  // A recorded vertex in metric units: through the batch's matrix to the world, and back
  // through the 2D-to-world matrix of an identity CTM.
  static RwV2d Metric(const Tool2dBatch& rBatch, const RwIm3DVertex& rVertex) {
    RwV3d sWorld;
    RwV3dTransformPoints(&sWorld, &rVertex.objVertex, 1, &rBatch.sMatrix);
    Rt2dCTMPush();
    Rt2dCTMSetIdentity();
    RwMatrix sInverse;
    RwMatrixInvert(&sInverse, Rt2dDeviceGetWorldMatrix());
    Rt2dCTMPop();
    RwV3d sOut;
    RwV3dTransformPoints(&sOut, &sWorld, 1, &sInverse);
    return {sOut.x, sOut.y};
  }

  RwFrame* m_pFrame = nullptr;
  RwCamera* m_pCamera = nullptr;
  RwRaster* m_pRaster = nullptr;
};
