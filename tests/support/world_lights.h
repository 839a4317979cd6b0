// The number of lights a world holds.
#pragma once

#include "engine/world/world.h"

inline int CountWorldLights(RpWorld* pWorld)
{
    int iCount = 0;
    RpWorldForAllLights(
        pWorld,
        [](RpLight* pLight, void* pData) {
            ++*static_cast<int*>(pData);
            return pLight;
        },
        &iCount);
    return iCount;
}
