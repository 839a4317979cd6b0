// What the camera director, the smoothing and the object positions share inside the module.
#pragma once

#include <cstring>

#include "engine/src/plcore/plcore.h"
#include "lib/camera/camera.h"

struct S_GameEngine;

constexpr float kCameraUnitsPerMetre = 0.111f;

// Exact, case-sensitive name comparison within an entry's name field.
inline bool CameraNameIs(const char* pszName, const char* pszWanted)
{
    return strncmp(pszName, pszWanted, kCameraEntryNameBytes) == 0;
}

// The main camera's placement; false (and nothing written) without a camera or frame.
bool CameraMainMatrix(S_GameEngine* psEngine, RwMatrix* pmOut);
bool CameraMainPosition(S_GameEngine* psEngine, RwV3d* pvOut);

// The entry the director shows, or NULL.
S_CameraDirectorEntry* CameraDirectorShown(S_CameraDirector* psDirector);
