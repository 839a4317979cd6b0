// The screen quad on a started device, the screen's metrics set to 640 x 480 for the test
// and given back after it with the quad's colour and coordinates.
#pragma once

#include "lib/scene/screen/screen.h"
#include "lib/system/game/game.h"
#include "tests/engine_world/world_pipe_fixture.h"

class ScreenQuadTest : public WorldPipeEngine {
protected:
    void SetUp() override
    {
        WorldPipeEngine::SetUp();
        m_sSaved = *ScreenMetricsGet();
        *ScreenMetricsGet() = S_ScreenMetrics{640.0f, 480.0f, 10.0f};
    }
    void TearDown() override
    {
        *ScreenMetricsGet() = m_sSaved;
        ScreenQuadSetColour(255, 255, 255, 255);
        ScreenQuadSetUV(0.0f, 0.0f, 1.0f, 1.0f);
        WorldPipeEngine::TearDown();
    }
    S_ScreenMetrics m_sSaved = {};
};
