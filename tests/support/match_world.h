// The start of a test that loads the whole match world over the demo pack on the null
// device: the engine started, the pack installed behind the engine's file functions, the
// player and team database read, and a scene record of the test's own with an empty world
// and a main camera made the game's. Failures are reported where they happen; the scene
// record, or NULL.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/scene/scene.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/gamestart/gamestart_local.h"
#include "lib/system/pack/pack.h"

namespace match_world {

inline void StartInto(S_GameEngine** ppsEngine)
{
    ASSERT_EQ(engineStart(640, 480, 32, 0), 1);
    GameInstallPackFileFunctions(RwOsGetFileInterface());
    const char* pszBuild = std::getenv("TV_BUILD_DIR");
    ASSERT_NE(pszBuild, nullptr);
    ASSERT_EQ(hpf_install((std::string(pszBuild) + "/Data/cricket_pc.gob").c_str()), 1) << "the demo pack";
    ASSERT_EQ(GameLoadPlayerTeamDatabase(), 1);
    S_GameEngine* psEngine = static_cast<S_GameEngine*>(std::calloc(1, sizeof(S_GameEngine)));
    ASSERT_NE(psEngine, nullptr);
    psEngine->iTeamPartWord = -1;
    engineClearCrowd(psEngine);
    engineCreateEmptyWorld(psEngine);
    psEngine->MainCamera = engineCameraCreateForWorld(psEngine->World);
    theGame()->Engine = psEngine;
    *ppsEngine = psEngine;
}

}  // namespace match_world
