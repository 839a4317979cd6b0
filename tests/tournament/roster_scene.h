// The roster-management screens and the player viewer as the game enters them: the real
// program started by the front-end driver (on the null or the OpenGL device) up to its loaded
// front end, then roster management's screen set, the roster's player textures and the
// viewer's scene, as the roster entry does them. Inline, for the test programs that share it.
#pragma once

#include <string>

#include "lib/femenu/femenu.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/scene.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/tournament/tournament.h"
#include "tests/support/fedrive/fedrive.h"

namespace roster_scene {

constexpr int kRosterSetString = 35;
constexpr int kPersonalPage = 197;
constexpr int kRosterMenu = 244;
constexpr uint32_t kRosterLoadFlags = FELOAD_MAKE_CURRENT | FELOAD_FRAME | FELOAD_BACKDROP | FELOAD_FREE_OLD;

// Layout files of the set that were read.
inline int g_iFilesRead = 0;

inline bool Start(const char* pszDevice, std::string* psWhy)
{
    S_FeDriveOptions sOptions;
    sOptions.pszDevice = pszDevice;
    if (!FeDriveStart(sOptions, psWhy))
        return false;
    // The loaded front end, before its first tick.
    for (int i = 0; i < 3000 && GameStateGet() != GS_FRONT_END; ++i)
        if (!FeDriveFrame())
            break;
    if (GameStateGet() != GS_FRONT_END) {
        *psWhy = "the front end did not load";
        return false;
    }
    FeLoadRequest sRequest;
    FeSetLoadRequest(&sRequest, FeStringsGetString(kRosterSetString), kPersonalPage, kRosterLoadFlags);
    g_iFilesRead = FeLoadScreenSet(&sRequest);
    S_GameEngine* psEngine = theGameEngine();
    LoadPlayerTextures2(psEngine);
    engineDestroyAllLights(psEngine);
    PlayerViewerLoadScene();
    SetCurrentScreen(kRosterMenu);
    PlayerViewerSetBodyType(1);
    PlayerViewerSyncModel();
    return true;
}

inline void Stop(void)
{
    PlayerViewerRelease();
    FeDriveStop();
}

}  // namespace roster_scene
