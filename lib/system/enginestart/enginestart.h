// The game's engine layer: starting the rendering engine on the game window with the game's
// memory functions, its resource arena and its plugins in their fixed order; the video-mode
// choice from the settings; the empty world the scene record starts with; and what the
// start-up learnt for others (the display size, whether a mode matched, the graphics vendor).
// Main thread only. The module owns the 256-byte scratch block of the memory functions.
#pragma once

#include <cstddef>
#include <cstdint>

struct S_GameEngine;
struct RwCamera;
struct RwRaster;
struct RwImage;
struct RwMemoryFunctions;

// Starts the engine with the video mode that matches the settings; 1, or 0 on failure (the
// engine is then taken down as far as it came up, except after the image readers).
int engineStart(int iWidth, int iHeight, int iDepth, int iRefresh);

// The game's memory functions. Installing takes the scratch block; a non-NULL record gets
// the four functions below. Returns the record.
RwMemoryFunctions* engineInstallMemoryFunctions(RwMemoryFunctions* psFunctions);
// Blocks of at most 256 bytes come from the scratch block while it is free; everything
// else from the C heap.
void* engineMalloc(size_t uSize);
void engineFree(void* pBlock);
void* engineRealloc(void* pBlock, size_t uSize);
void* engineCalloc(size_t uCount, size_t uSize);
// At shutdown, after the engine: the scratch block goes back to the C heap.
void engineReleaseScratchBlock(void);
// Logs how many blocks of each size from 4 KB to 1 MB the C heap can still give.
void engineMemoryDump(void);

// Attaches the world library and the plugins in their fixed order; 1, or 0 at the first
// that fails.
int engineRegisterPlugins(void);
// Selects the last video mode whose width, height and depth equal the wanted ones (mode 0
// when none does) and hands the driver the refresh rate; shows the window. 1 or 0.
int engineSelectVideoMode(int iWidth, int iHeight, int iDepth, int iRefresh);

// Creates the empty world into the scene record and sets its clear colour.
void engineCreateEmptyWorld(S_GameEngine* psEngine);

// Reads the graphics adapters' vendor and device ids (the last adapter's are kept).
void DetectGpuVendor(void);
// The kept vendor id; -1 before detection or when no adapter answered.
int32_t GetGpuVendor(void);
int32_t GetGpuDevice(void);
// 1 until engineSelectVideoMode finds a mode matching the settings.
int32_t engineNoModeMatched(void);

