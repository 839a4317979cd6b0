// The game's engine layer: starting the rendering engine on the game window, the engine's
// memory functions, the empty world the scene record starts with. Not built yet: what
// exists are the services the start-up calls, as placeholders (enginestart_pending.cpp),
// including the few engine calls the start-up makes directly until the engine provides
// them.
#pragma once

#include <cstddef>

struct S_GameEngine;
struct RwCamera;
struct RwRaster;

// Starts the engine with the video mode nearest the settings; 1, or 0 on failure.
int engineStart(int iWidth, int iHeight, int iDepth, int iRefresh);

// The allocator the engine and the game's long-lived blocks share.
void* engineMalloc(size_t uSize);
void engineFree(void* pBlock);
void* engineRealloc(void* pBlock, size_t uSize);
void* engineCalloc(size_t uCount, size_t uSize);

// Creates the empty world into the scene record and sets its clear colour.
void engineCreateEmptyWorld(S_GameEngine* psEngine);

// Engine calls made directly by the start-up, not provided by the engine yet.
int RwImageSetGamma(float fGamma);
int Rt2dOpen(RwCamera* pCamera);
int Rt2dDeviceSetMetric(float fX, float fY, float fWidth, float fHeight);
int Rt2dDeviceSetFlat(float fTolerance);
RwRaster* RwCameraGetRaster(const RwCamera* pCamera);
int RwRasterGetWidth(const RwRaster* pRaster);
int RwRasterGetHeight(const RwRaster* pRaster);
float RwCameraGetNearClipPlane(const RwCamera* pCamera);
