// What the camera director, the smoothing and the object positions share inside the module.
#pragma once

#include <cstring>

#include "engine/src/plcore/plcore.h"
#include "lib/camera/camera.h"

struct S_GameEngine;

// Numbers of option and scene files: decimal text read as far as it goes, 0 for a token that
// does not begin with a number or is too large; whole numbers cut and held to 32 bits.
float CameraRealFrom(const char* psz);
int32_t CameraIntegerFrom(const char* psz);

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
