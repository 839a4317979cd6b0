// The scene id whose file a path names (0 for none), for tests that note the scenes read.
#pragma once

#include <cstring>

#include "lib/camera/camera.h"

namespace cutscene_test {

inline int SceneIdOfPath(const char* pszPath)
{
    for (int i = 2; i < 144; ++i) {
        char sz[256];
        if (CutSceneBuildPath(sz, sizeof(sz), i) != 0 && strcmp(sz, pszPath) == 0)
            return i;
    }
    return 0;
}

}  // namespace cutscene_test
