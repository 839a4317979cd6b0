// Private to the weather folder: the shared drawing buffers, render-state helpers and the
// camera the effects follow.
#pragma once

#include "lib/scene/weather/weather.h"

namespace weather {

// Render states by number, and the values used here.
constexpr RwInt32 kRsTextureRaster = 1;
constexpr RwInt32 kRsZTestEnable = 6;
constexpr RwInt32 kRsZWriteEnable = 8;
constexpr RwInt32 kRsTextureFilter = 9;
constexpr RwInt32 kRsSrcBlend = 10;
constexpr RwInt32 kRsDestBlend = 11;
constexpr RwInt32 kRsVertexAlphaEnable = 12;
constexpr RwInt32 kRsFogEnable = 14;
constexpr RwInt32 kRsCullMode = 20;
constexpr intptr_t kBlendSrcAlpha = 5;
constexpr intptr_t kBlendInvSrcAlpha = 6;
constexpr intptr_t kCullNone = 1;
constexpr intptr_t kFilterNearest = 1;

constexpr float kRadiansToDegrees = 57.29564747f;
constexpr RwUInt32 kIm3DFlags = rwIM3D_VERTEXUV | rwIM3D_VERTEXXYZ | rwIM3D_VERTEXRGBA;

inline void SetState(RwInt32 iState, intptr_t iValue) { RwRenderStateSet(iState, reinterpret_cast<void*>(iValue)); }

// The buffers every effect fills from the start each frame: drop triangles, splash triangles
// (also the emitters' particles) and the fog's quads.
RwIm3DVertex* DropBuffer(void);
RwIm3DVertex* SplashBuffer(void);
RwIm3DVertex* FogBuffer(void);

// Draws the first iVertices of the buffer as one triangle list with the raster (NULL: no
// texture), under the current blend states.
void DrawTriangleList(RwIm3DVertex* pVertices, int iVertices, RwRaster* pRaster);

// The main camera's modelling matrix; NULL without a camera or its frame.
const RwMatrix* CameraMatrix(S_GameEngine* psEngine);

// ARGB as the immediate-mode vertices take it.
inline RwUInt32 Argb(RwUInt32 uAlpha, RwUInt32 uRed, RwUInt32 uGreen, RwUInt32 uBlue)
{
    return (uAlpha & 0xFFu) << 24 | (uRed & 0xFFu) << 16 | (uGreen & 0xFFu) << 8 | (uBlue & 0xFFu);
}

}  // namespace weather
