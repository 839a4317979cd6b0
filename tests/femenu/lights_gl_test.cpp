// The front end's lights drawn for real on the OpenGL device under SDL's offscreen driver: a
// white lit quad facing the camera shows white in them and black without them.
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/system/game/game.h"
#include "tests/engine_world/world_pipe_fixture.h"
#include "tests/support/skip.h"

namespace {

class FeLightsGlTest : public WorldPipeEngine {
protected:
    void SetUp() override
    {
        WorldPipeEngine::SetUp();
        memset(static_cast<void*>(&m_sScene), 0, sizeof(m_sScene));
        m_psSavedEngine = theGame()->Engine;
        theGame()->Engine = &m_sScene;
    }
    void TearDown() override
    {
        FeLightsDestroy();
        theGame()->Engine = m_psSavedEngine;
        WorldPipeEngine::TearDown();
    }
    // The centre of a frame of the lit quad, with or without the front end's lights.
    uint32_t Centre(bool bLights)
    {
        RpWorld* pWorld = World(rpGEOMETRYLIGHT | rpGEOMETRYNORMALS);
        CameraIn(pWorld);
        m_sScene.World = pWorld;
        if (bLights)
            FeLightsCreate();
        RpClump* pClump = ClumpOf(Quad(rpGEOMETRYLIGHT | rpGEOMETRYNORMALS | rpGEOMETRYPOSITIONS));
        RpWorldAddClump(pWorld, pClump);
        DrawFrame(pWorld, false);
        return PixelAt(320, 240);
    }

    S_GameEngine m_sScene;
    S_GameEngine* m_psSavedEngine = nullptr;
};

TEST_F(FeLightsGlTest, ALitModelShowsWhiteInTheFrontEndsLights)
{
    if (!Start("gl"))
        TV_SKIP_WITHOUT("an OpenGL device");
    EXPECT_EQ(Centre(true), 0xFFFFFFu);
}

TEST_F(FeLightsGlTest, WithoutThemTheSameModelIsBlack)
{
    if (!Start("gl"))
        TV_SKIP_WITHOUT("an OpenGL device");
    EXPECT_EQ(Centre(false), 0x000000u);
}

}  // namespace
