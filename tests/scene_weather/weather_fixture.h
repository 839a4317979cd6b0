// The weather effects over the built pack's Weatherwise files: a scene record with a main
// camera at a chosen place, direction and zoom.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "lib/camera/camera.h"
#include "lib/scene/scene.h"
#include "lib/scene/weather/weather.h"
#include "lib/system/game/game.h"
#include "tests/scene_weather/pack_engine.h"

class WeatherTest : public PackEngineTest {
protected:
    void SetUp() override
    {
        PackEngineTest::SetUp();
        m_psScene.reset(new S_GameEngine);
        std::memset(static_cast<void*>(m_psScene.get()), 0, sizeof(S_GameEngine));
        m_psScene->FrameTime = 0.02f;
    }
    void TearDown() override
    {
        DustDestroy();
        engineWeatherWiseFogOff(m_psScene.get());
        engineWeatherWiseDestroy(m_psScene.get(), m_psScene->pWeatherEffect);
        if (m_pCamera != nullptr) {
            RwFrame* pFrame = RwCameraGetFrame(m_pCamera);
            RwCameraSetFrame(m_pCamera, nullptr);
            RwCameraDestroy(m_pCamera);
            RwFrameDestroy(pFrame);
        }
        PackEngineTest::TearDown();
    }

    // The scene's main camera at the position looking along the direction (level when it
    // has no height), at the zoom.
    void Camera(RwV3d vPos, RwV3d vAt, float fZoom)
    {
        if (m_pCamera == nullptr) {
            m_pCamera = RwCameraCreate();
            RwCameraSetFrame(m_pCamera, RwFrameCreate());
            m_psScene->MainCamera = m_pCamera;
        }
        RwMatrix* pMatrix = RwFrameGetMatrix(RwCameraGetFrame(m_pCamera));
        RwV3d vUnit;
        RwV3dNormalize(&vUnit, &vAt);
        const RwV3d vUp = {0.0f, 1.0f, 0.0f};
        RwV3d vRight;
        RwV3dCrossProduct(&vRight, &vUp, &vUnit);
        RwV3dNormalize(&vRight, &vRight);
        RwV3d vTrueUp;
        RwV3dCrossProduct(&vTrueUp, &vUnit, &vRight);
        pMatrix->right = vRight;
        pMatrix->up = vTrueUp;
        pMatrix->at = vUnit;
        pMatrix->pos = vPos;
        RwFrameUpdateObjects(RwCameraGetFrame(m_pCamera));
        engineCameraSetZoom(m_psScene.get(), fZoom);
    }

    S_WeatherWise* Create(int iType)
    {
        auto* psWeather = engineWeatherWiseCreate(m_psScene.get(), iType);
        m_psScene->pWeatherEffect = psWeather;
        return psWeather;
    }

    std::unique_ptr<S_GameEngine> m_psScene;
    RwCamera* m_pCamera = nullptr;
};
