// d3d8.h: the engine's display driver over the Direct3D-8-shaped device layer. The engine
// core reaches it through one device block whose central entry, RwD3D8System, answers the
// lifecycle requests (register, open, standard functions, video modes, start, finalise
// start, stop, close); the game reads capabilities and chooses multisampling and refresh
// rate between the engine's open and start.
//
// State: one static RwD3D8DeviceState (the adapter object, the device, the mode list, the
// creation parameters), reached through RwD3D8GetDeviceState. Main thread only.
#pragma once

#include "engine/src/plcore/plcore.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"

// One entry of the mode list.
struct RwD3D8VideoMode {
  RwInt32 iWidth;
  RwInt32 iHeight;
  RwUInt32 uRefreshRate;  // Hz
  D3DFORMAT eFormat;
  RwInt32 iFlags;         // rwVIDEOMODEEXCLUSIVE: full screen; 0: the windowed desktop mode
};

// The driver's one device record.
struct RwD3D8DeviceState {
  IDirect3D8* pD3D;
  IDirect3DDevice8* pDevice;
  void* pWindow;                // the PlatWindow given at open, or NULL

  RwUInt32 uAdapter;
  D3DDEVTYPE eDeviceType;
  D3DCAPS8 sCaps;
  RwUInt32 uAdapterModeCount;

  D3DDISPLAYMODE sDisplayMode;  // the current mode's width, height, refresh rate and format
  RwInt32 iDisplayDepth;        // 32, 16 or 0, from the format
  RwInt32 iModeFlags;           // rwVIDEOMODEEXCLUSIVE when full screen
  RwInt32 iCurrentMode;

  RwD3D8VideoMode* pasModes;    // built on first need, from the engine's allocator
  RwInt32 iModeCount;

  RwBool bStarted;
  D3DPRESENT_PARAMETERS sPresentParams;  // used for creation and every reset
  RwInt32 iZBufferDepth;        // 32 or 16
  RwBool bStencil;              // the depth-stencil format has stencil bits

  IDirect3DSurface8* pBackBuffer;    // held without a reference
  IDirect3DSurface8* pDepthStencil;  // held without a reference, or NULL

  RwBool bInScene;
  RwBool bCopyToTexture;

  RwUInt32 uMaxMultiSamplingLevels;  // 1 = none
  RwUInt32 uMultiSamplingLevels;     // chosen for the next creation; 1 = none
  RwUInt32 uRefreshRate;             // requested; kRwD3D8RefreshNotSet or 0 = adapter default

  RwBool bCpuMMX;
  RwBool bCpuSSE;
  RwBool bCpuSSE2;
  RwBool bCpu3DNow;

  // The draw cache; kRwD3D8NotSent (or that value as a pointer) for what the device has
  // not been given.
  RwUInt32 uVertexShader;
  RwUInt32 uPixelShader;
  IDirect3DVertexBuffer8* pStreamSource;
  RwUInt32 uStreamStride;
  IDirect3DIndexBuffer8* pIndexBuffer;
  RwUInt32 uBaseVertexIndex;
  RwInt32 iWorldIsIdentity;

  RwCamera* pCurrentCamera;  // between the driver's camera begin and end update
};

constexpr RwUInt32 kRwD3D8NotSent = 0xFFFFFFFFu;

constexpr RwUInt32 kRwD3D8RefreshNotSet = 0xFFFFFFFFu;
constexpr RwInt32 kRwD3D8StandardFunctionCount = 29;

// The device-system function: (request, out, in-out, number) → TRUE or FALSE.
RwBool RwD3D8System(RwInt32 iRequest, void* pOut, void* pInOut, RwInt32 iNumber);
// Fills the standard-function table (at least 29 slots): every slot answers FALSE, then the
// driver's 27 functions go in (slots 0 and 22 stay FALSE). FALSE for a shorter table.
RwBool RwD3D8SetStandardFunctions(RwStandardFunc* apfnTable, RwInt32 iSlots);

// For the game, after the engine's open and before its start.
RwUInt32 RwD3D8EngineGetMaxMultiSamplingLevels(void);
void RwD3D8EngineSetMultiSamplingLevels(RwUInt32 uLevels);
void RwD3D8EngineSetRefreshRate(RwUInt32 uRefreshRate);
const D3DCAPS8* RwD3D8GetCaps(void);

// The driver's state, for the driver's other modules and for tests.
RwD3D8DeviceState* RwD3D8GetDeviceState(void);
IDirect3DDevice8* RwD3D8GetCurrentD3DDevice(void);

// Creates the device from the current mode and choices (start request).
RwBool RwD3D8DeviceCreate(void);
// 32, 16 or 0 for a display or back-buffer format.
RwInt32 RwD3D8DepthOfFormat(D3DFORMAT eFormat);
// The device window's client size; without a window, the back buffer's.
void RwD3D8GetClientSize(RwInt32* piWidth, RwInt32* piHeight);

// Camera update and presentation: begins the scene (resetting a lost device first) unless
// one is open; FALSE when the device cannot draw this frame.
RwBool RwD3D8DeviceBeginScene(void);
// Releases every default-pool resource, resets the device with the current presentation
// parameters and, when that succeeds, creates and sets everything again; the result of Reset.
int32_t RwD3D8DeviceReset(void);
// The projection transform a camera's begin update sets.
void RwD3D8CameraProjection(const RwCamera* pCamera, D3DMATRIX* pMatrix);

// ---------------------------------------------------------------------------------------
// Driver functions owned by the driver's other modules (render states, draw state and
// device resources, rasters, Im2D, presentation, pixel conversion, native textures).
// ---------------------------------------------------------------------------------------

// Render-state cache and engine render states.
RwBool RwD3D8RenderStateOpen(void);
RwBool RwD3D8RWSetRenderState(RwInt32 iState, void* pValue);
RwBool RwD3D8RWGetRenderState(RwInt32 iState, void* pOutValue);

// Draw state and device resources: forgets every cached value and hands out the device.
IDirect3DDevice8* RwD3D8DeviceResetStateCache(void);
// Before a device reset: the shader, stream, index, transform and material caches start
// over; the lights are kept to be sent again.
void RwD3D8DrawStateCachesInvalidate(void);
// Device stop: the transform and light caches are released.
void RwD3D8DrawStateCachesClose(void);
// Creates the four shared dynamic vertex buffers (device creation and after a reset).
RwBool RwD3D8DynamicVertexBuffersCreate(void);
// Gives the shared dynamic vertex buffers back to the pool.
void RwD3D8DynamicVertexBuffersRelease(void);
// Device stop: kept shaders deleted, pool buffers released, record free lists destroyed.
void RwD3D8DeviceResourcesClose(void);
// Device creation: the free list of dynamic-vertex-buffer pool nodes.
RwBool RwD3D8DynamicVertexBufferPoolOpen(void);

// Native rasters.
RwBool RwD3D8RasterPluginAttach(void);
void RwD3D8RasterOpen(void);
void RwD3D8RasterClose(void);

// Immediate-mode 2D: FVF, stride and the own buffer's capacity; the module's buffers for
// tests.
constexpr RwUInt32 kRwD3D8Im2DFVF = 0x144;
constexpr RwUInt32 kRwD3D8Im2DOwnBufferVertices = 0x40000 / sizeof(RwIm2DVertex);  // 9,362
constexpr RwUInt32 kRwD3D8Im2DIndices = 10000;
struct RwD3D8Im2DBuffers {
  RwBool bOwnBuffer;
  IDirect3DVertexBuffer8* pVertexBuffer;  // the own buffer, or NULL
  RwUInt32 uVertexOffset;
  IDirect3DIndexBuffer8* pIndexBuffer;
  RwUInt32 uIndexOffset;
};
const RwD3D8Im2DBuffers* RwD3D8Im2DGetBuffers(void);
RwBool RwD3D8Im2DOpen(void);
void RwD3D8Im2DClose(void);
RwBool RwD3D8Im2DRenderLine(RwIm2DVertex* pVertices, RwInt32 iNumVertices, RwInt32 iVert1, RwInt32 iVert2);
RwBool RwD3D8Im2DRenderTriangle(RwIm2DVertex* pVertices, RwInt32 iNumVertices, RwInt32 iVert1,
                                RwInt32 iVert2, RwInt32 iVert3);
RwBool RwD3D8Im2DRenderPrimitive(RwInt32 iPrimType, RwIm2DVertex* pVertices, RwInt32 iNumVertices);
RwBool RwD3D8Im2DRenderIndexedPrimitive(RwInt32 iPrimType, RwIm2DVertex* pVertices, RwInt32 iNumVertices,
                                        RwImVertexIndex* pIndices, RwInt32 iNumIndices);

// The standard functions (target, object, integer), by slot.
RwBool RwD3D8CameraBeginUpdate(void* pOut, void* pInOut, RwInt32 iNumber);          // 1
RwBool RwD3D8RGBAToPixel(void* pOut, void* pInOut, RwInt32 iNumber);                // 2
RwBool RwD3D8PixelToRGBA(void* pOut, void* pInOut, RwInt32 iNumber);                // 3
RwBool RwD3D8RasterCreate(void* pOut, void* pInOut, RwInt32 iNumber);               // 4
RwBool RwD3D8RasterDestroy(void* pOut, void* pInOut, RwInt32 iNumber);              // 5
RwBool RwD3D8ImageFromRaster(void* pOut, void* pInOut, RwInt32 iNumber);            // 6
RwBool RwD3D8RasterSetFromImage(void* pOut, void* pInOut, RwInt32 iNumber);         // 7
RwBool RwD3D8TextureSetRaster(void* pOut, void* pInOut, RwInt32 iNumber);           // 8
RwBool RwD3D8ImageFindRasterFormat(void* pOut, void* pInOut, RwInt32 iNumber);      // 9
RwBool RwD3D8CameraEndUpdate(void* pOut, void* pInOut, RwInt32 iNumber);            // 10
RwBool RwD3D8SetRasterContext(void* pOut, void* pInOut, RwInt32 iNumber);           // 11
RwBool RwD3D8RasterSubRaster(void* pOut, void* pInOut, RwInt32 iNumber);            // 12
RwBool RwD3D8RasterClearRect(void* pOut, void* pInOut, RwInt32 iNumber);            // 13
RwBool RwD3D8RasterClear(void* pOut, void* pInOut, RwInt32 iNumber);                // 14
RwBool RwD3D8RasterLock(void* pOut, void* pInOut, RwInt32 iNumber);                 // 15
RwBool RwD3D8RasterUnlock(void* pOut, void* pInOut, RwInt32 iNumber);               // 16
RwBool RwD3D8RasterRender(void* pOut, void* pInOut, RwInt32 iNumber);               // 17
RwBool RwD3D8RasterRenderScaled(void* pOut, void* pInOut, RwInt32 iNumber);         // 18
RwBool RwD3D8RasterRenderFast(void* pOut, void* pInOut, RwInt32 iNumber);           // 19
RwBool RwD3D8RasterShowRaster(void* pOut, void* pInOut, RwInt32 iNumber);           // 20
RwBool RwD3D8CameraClear(void* pOut, void* pInOut, RwInt32 iNumber);                // 21
RwBool RwD3D8RasterLockPalette(void* pOut, void* pInOut, RwInt32 iNumber);          // 23
RwBool RwD3D8RasterUnlockPalette(void* pOut, void* pInOut, RwInt32 iNumber);        // 24
RwBool RwD3D8NativeTextureGetSize(void* pOut, void* pInOut, RwInt32 iNumber);       // 25
RwBool RwD3D8NativeTextureRead(void* pOut, void* pInOut, RwInt32 iNumber);          // 26
RwBool RwD3D8NativeTextureWrite(void* pOut, void* pInOut, RwInt32 iNumber);         // 27
RwBool RwD3D8RasterGetMipLevels(void* pOut, void* pInOut, RwInt32 iNumber);         // 28
// Native textures whose stored format the device cannot hold as it is are converted only
// with this switch on (it is off at start, and the program leaves it off).
void RwD3D8NativeTextureSetConversion(RwBool bOn);

// ---------------------------------------------------------------------------------------
// The driver's extension of every raster.
// ---------------------------------------------------------------------------------------

struct RwD3D8Palette {
  D3DPALETTEENTRY asEntries[256];
  RwInt32 iNumber;  // the device's palette number
};

struct RwD3D8RasterExt {
  IDirect3DBaseTexture8* pTexture;  // a texture, a cube texture, or a surface for z-buffers
  RwD3D8Palette* pPalette;
  RwUInt8 uAlpha;
  RwUInt8 uMaxAnisotropy;
  RwUInt8 uCube;
  RwUInt8 uFace;
  IDirect3DSurface8* pLockSurface;
  D3DLOCKED_RECT sLockedRect;
  RwUInt8 uLockedLevel;  // 255 when none
  RwUInt32 uCompressedFormat;
};

constexpr RwUInt32 kRwD3D8RasterPluginID = 0x40C;
// The extension of a raster; NULL before the extension is registered.
RwD3D8RasterExt* RwD3D8RasterGetExt(const RwRaster* pRaster);

// ---------------------------------------------------------------------------------------
// Render-state cache and engine render states.
// ---------------------------------------------------------------------------------------

struct RwD3D8RenderStateEntry {
  RwUInt32 uValue;
  RwUInt32 uPending;
};
struct RwD3D8StageStateQueueEntry {
  RwUInt32 uStage;
  RwUInt32 uType;
};

struct RwD3D8RenderStateCache {
  RwD3D8RenderStateEntry asRenderStates[D3DRS_COUNT];
  RwUInt32 auRenderStatesSent[D3DRS_COUNT];
  RwUInt32 auRenderStateQueue[D3DRS_COUNT];
  RwUInt32 uRenderStateQueueCount;
  RwD3D8RenderStateEntry asStageStates[D3DTSS_STAGES][D3DTSS_COUNT];
  RwUInt32 auStageStatesSent[D3DTSS_STAGES][D3DTSS_COUNT];
  RwD3D8StageStateQueueEntry asStageStateQueue[D3DTSS_STAGES * D3DTSS_COUNT];
  RwUInt32 uStageStateQueueCount;
};

struct RwD3D8TextureStageRecord {
  RwRaster* pRaster;
  RwInt32 iFilterMode;  // -1: forgotten, the next filter set is sent
  RwInt32 iAddressU;
  RwInt32 iAddressV;
  RwUInt32 uBorderColour;
  RwInt8 iMaxAnisotropy;
};

struct RwD3D8EngineRenderState {
  RwInt32 iZWriteEnable;
  RwInt32 iZTestEnable;
  RwInt32 iStencilEnable;
  RwInt32 iStencilFail;
  RwInt32 iStencilZFail;
  RwInt32 iStencilPass;
  RwInt32 iStencilFunction;
  RwInt32 iStencilRef;
  RwInt32 iStencilMask;
  RwInt32 iStencilWriteMask;
  RwInt32 iVertexAlphaEnable;
  RwInt32 iTextureAlpha;  // stage 0's raster has a texture with alpha
  RwInt32 iCullMode;
  RwInt32 iFogEnable;
  RwInt32 iFogType;
  RwReal fFogDensity;
  RwUInt32 uFogColour;
  RwInt32 iShadeMode;
  RwD3D8TextureStageRecord asStages[8];
  RwInt32 iSrcBlend;
  RwInt32 iDestBlend;
};

RwBool RwD3D8SetRenderState(RwUInt32 uState, RwUInt32 uValue);
RwBool RwD3D8GetRenderState(RwUInt32 uState, RwUInt32* puValue);
RwBool RwD3D8SetTextureStageState(RwUInt32 uStage, RwUInt32 uType, RwUInt32 uValue);
RwBool RwD3D8GetTextureStageState(RwUInt32 uStage, RwUInt32 uType, RwUInt32* puValue);
RwBool RwD3D8RenderStateFlushCache(void);
RwBool RwD3D8RenderStateReset(void);
RwBool RwD3D8SetRasterStage(RwRaster* pRaster, RwUInt32 uStage);
RwRaster* RwD3D8GetRasterStage(RwUInt32 uStage);
RwBool RwD3D8SetTexture(RwTexture* pTexture, RwUInt32 uStage);
RwBool RwD3D8RenderStateVertexAlphaEnable(RwBool bEnable);
RwBool RwD3D8RenderStateIsVertexAlphaEnable(void);
RwBool RwD3D8RenderStateSrcBlend(RwInt32 iBlend);
RwBool RwD3D8RenderStateDestBlend(RwInt32 iBlend);
// The fog distance and far clip of the camera in update, recorded at its begin update.
void RwD3D8RenderStateSetCameraFogRange(RwReal fFogDistance, RwReal fFarClip);
// The caches and the engine record, for the driver's other modules and for tests.
RwD3D8RenderStateCache* RwD3D8GetRenderStateCache(void);
RwD3D8EngineRenderState* RwD3D8GetEngineRenderState(void);

// ---------------------------------------------------------------------------------------
// Draw state and device resources.
// ---------------------------------------------------------------------------------------

struct RwD3D8PooledVertexBuffer {
  RwUInt32 uFVF;
  RwUInt32 uSize;
  RwInt32 iInUse;
  IDirect3DVertexBuffer8* pBuffer;
  IDirect3DVertexBuffer8** ppOwner;  // the user's buffer pointer, or NULL
  RwD3D8PooledVertexBuffer* pNext;
};

struct RwD3D8SharedVertexBuffer {
  RwUInt32 uOffset;  // fill offset in bytes
  RwUInt32 uSize;
  IDirect3DVertexBuffer8* pBuffer;
};

constexpr RwUInt32 kRwD3D8SharedVertexBufferSize = 0x40000;
constexpr RwUInt32 kRwD3D8TransformSlots = 260;

RwBool RwD3D8SetVertexShader(RwUInt32 uHandle);
RwBool RwD3D8SetPixelShader(RwUInt32 uHandle);
RwBool RwD3D8SetStreamSource(RwUInt32 uStream, IDirect3DVertexBuffer8* pBuffer, RwUInt32 uStride);
RwBool RwD3D8SetIndices(IDirect3DIndexBuffer8* pBuffer, RwUInt32 uBaseVertexIndex);
RwBool RwD3D8SetTransform(RwUInt32 uState, const D3DMATRIX* pMatrix);
void RwD3D8GetTransform(RwUInt32 uState, D3DMATRIX* pMatrix);
RwBool RwD3D8SetTransformWorld(const RwMatrix* pMatrix);
// Sends the material a surface of this colour and these coefficients needs (the colour
// counts when bModulate is set and it is not opaque white); unchanged diffuse and ambient
// colours send nothing.
RwBool RwD3D8SetSurfaceProperties(const RwRGBA* pColour, const RwSurfaceProperties* pProps, RwBool bModulate);
// The sum of the world's ambient lights, kept by the world's light set-up for the materials.
void RwD3D8SetAmbientLightSum(RwReal fRed, RwReal fGreen, RwReal fBlue);
RwBool RwD3D8SetLight(RwInt32 iIndex, const D3DLIGHT8* pLight);
RwBool RwD3D8EnableLight(RwInt32 iIndex, RwBool bEnable);
RwBool RwD3D8DrawIndexedPrimitive(RwUInt32 uType, RwUInt32 uMinIndex, RwUInt32 uVertexCount, RwUInt32 uStartIndex,
                                  RwUInt32 uIndexCount);
RwBool RwD3D8DrawPrimitive(RwUInt32 uType, RwUInt32 uStartVertex, RwUInt32 uVertexCount);
// Primitives of a Direct3D primitive type drawn from this many vertices or indices.
RwUInt32 RwD3D8PrimitiveCount(RwUInt32 uType, RwUInt32 uCount);
RwBool RwD3D8DynamicVertexBufferCreate(RwUInt32 uFVF, RwUInt32 uSize, IDirect3DVertexBuffer8** ppBuffer);
void RwD3D8DynamicVertexBufferDestroy(IDirect3DVertexBuffer8* pBuffer);
RwBool RwD3D8DynamicVertexBufferLock(RwUInt32 uVertexSize, RwUInt32 uVertexCount, IDirect3DVertexBuffer8** ppBuffer,
                                     void** ppData, RwUInt32* puBaseVertexIndex);
RwBool RwD3D8DynamicVertexBufferUnlock(IDirect3DVertexBuffer8* pBuffer);
RwBool RwD3D8IndexBufferCreate(RwUInt32 uIndexCount, IDirect3DIndexBuffer8** ppBuffer);
RwBool RwD3D8CreateVertexShader(const RwUInt32* puDeclaration, const RwUInt32* puFunction, RwUInt32* puHandle,
                                RwUInt32 uUsage);
void RwD3D8DeleteVertexShader(RwUInt32 uHandle);
RwBool RwD3D8CreatePixelShader(const RwUInt32* puFunction, RwUInt32* puHandle);
void RwD3D8DeletePixelShader(RwUInt32 uHandle);
RwBool RwD3D8SetVertexShaderConstant(RwUInt32 uRegister, const void* pData, RwUInt32 uCount);
RwBool RwD3D8SetPixelShaderConstant(RwUInt32 uRegister, const void* pData, RwUInt32 uCount);

// Whether a sphere or a box lies wholly inside the camera's frustum (touching a plane from
// inside counts as inside).
RwBool RwD3D8CameraIsSphereFullyInsideFrustum(const RwCamera* pCamera, const RwSphere* pSphere);
RwBool RwD3D8CameraIsBBoxFullyInsideFrustum(const RwCamera* pCamera, const RwBBox* pBox);

// Around a device reset.
void RwD3D8VertexBufferPoolRelease(void);
RwBool RwD3D8VertexBufferPoolRestore(void);
void RwD3D8ShadersRelease(void);
RwBool RwD3D8ShadersRestore(void);
RwBool RwD3D8LightsRestore(void);
void RwD3D8TransformCacheReset(void);

// For tests and the driver's other modules.
RwD3D8SharedVertexBuffer* RwD3D8GetSharedVertexBuffers(RwUInt32* puCurrent);
RwD3D8PooledVertexBuffer* RwD3D8GetVertexBufferPool(void);

// Native rasters.
RwBool RwD3D8RasterHasAlpha(const RwRaster* pRaster);
RwBool RwD3D8TextureHasAlpha(const RwTexture* pTexture);
void RwD3D8RasterClearAlpha(RwRaster* pRaster);
RwBool RwD3D8RasterIsCubeRaster(const RwRaster* pRaster);
void RwD3D8RasterSetCubeFace(RwRaster* pRaster, RwInt32 iFace);
RwBool RwD3D8RasterSetMaxAnisotropy(RwRaster* pRaster, RwInt32 iValue);
// Gives a raster made without storage a managed cube texture of its width and the format:
// the levels asked for where the device keeps levels of cube textures
// (D3DPTEXTURECAPS_MIPCUBEMAP), else one. The raster becomes a cube raster with storage.
// FALSE, with a log line when the device refuses, when it refuses the texture or the raster
// already owns one.
RwBool RwD3D8RasterCreateCubeTexture(RwRaster* pRaster, D3DFORMAT eFormat, RwInt32 iLevels);
RwInt32 RwD3D8RasterFindFormat(RwInt32 iType, RwInt32 iFlags);
RwBool RwD3D8RasterSetFormat(RwRaster* pRaster, RwInt32 iFlags);
RwInt32 RwD3D8FormatToRasterFormat(D3DFORMAT eFormat);
RwBool RwD3D8CheckTextureFormat(D3DFORMAT eFormat);
RwBool RwD3D8CheckCubeTextureFormat(D3DFORMAT eFormat);
RwBool RwD3D8CheckRenderTargetFormat(D3DFORMAT eFormat);
RwBool RwD3D8CheckDepthFormat(D3DFORMAT eFormat);
RwBool RwD3D8RasterReleaseVideoMemory(void);
RwBool RwD3D8RasterRestoreVideoMemory(void);
// Adjusts a texture's size to the device's rules (largest size, power of two, square); the
// raster's type decides whether conditional non-powers of two are allowed.
void RwD3D8FitTextureSize(RwInt32* piWidth, RwInt32* piHeight, const RwRaster* pRaster);

// Pixel conversion: the raster format (with palette flags) an image needs on this device,
// and a palettised copy of a 32-bit image with 2^depth colours (NULL on failure).
RwInt32 RwD3D8ImageChooseRasterFormat(const RwImage* pImage);
RwImage* RwD3D8ImageQuantize(const RwImage* pImage, RwInt32 iDepth);

// Compressed textures. The decoders write whole 4 x 4 blocks (width / 4 across, height / 4
// down) as RGBA bytes into an image of the given width; DXT1's result is TRUE when a texel
// was transparent. DXT2 decodes as DXT3 and DXT4 as DXT5.
RwBool RwD3D8DecompressDXT1(RwInt32 iWidth, RwInt32 iHeight, RwUInt8* puPixels, const RwUInt8* puBlocks);
void RwD3D8DecompressDXT3(RwInt32 iWidth, RwInt32 iHeight, RwUInt8* puPixels, const RwUInt8* puBlocks);
void RwD3D8DecompressDXT5(RwInt32 iWidth, RwInt32 iHeight, RwUInt8* puPixels, const RwUInt8* puBlocks);
RwBool RwD3D8RasterIsCompressed(const RwRaster* pRaster);
// Bytes of a level: whole blocks (at least one each way) for compressed rasters.
RwInt32 RwD3D8RasterGetLevelSize(const RwRaster* pRaster, RwInt32 iLevel);
// TRUE (and the raster's alpha flag set) when a level of a DXT1 raster has a transparent texel.
RwBool RwD3D8RasterDXT1HasAlpha(RwRaster* pRaster);
// A texture from name + ".dds", found along the image path unless the name is absolute;
// NULL with a log line when no file gives one.
RwTexture* RwD3D8TextureReadDDS(const RwChar* pszName);
// The reader behind it over an open stream, which the caller closes; the texture is named
// pszTextureName.
RwTexture* RwD3D8TextureReadDDSFromStream(RwStream* pStream, const RwChar* pszTextureName);

// Raster access: the raster that clear and render draw into.
RwRaster* RwD3D8GetRasterContext(void);

// ---------------------------------------------------------------------------------------
// Immediate-mode 3D pipelines (the pipeline module asks for them when it opens).
// ---------------------------------------------------------------------------------------
struct RxNodeDefinition;
struct RxPipelineNode;
struct RxNodeParams;

RxNodeDefinition* RxNodeDefinitionGetImmInstance(void);
RxNodeDefinition* RxNodeDefinitionGetD3D8SubmitNoLight(void);
// Keeps the batch being transformed; TRUE.
RwBool RxImmInstanceNodeBody(RxPipelineNode* pNode, const RxNodeParams* pParams);
// Draws the kept batch without lighting; TRUE.
RwBool RxD3D8SubmitNoLightNodeBody(RxPipelineNode* pNode, const RxNodeParams* pParams);
// The shared 65,535-index buffer: made with the render pipelines and released with them,
// and dropped and made again around a device reset.
RwBool RwD3D8Im3DCreateIndexBuffer(void);
void RwD3D8Im3DReleaseIndexBuffer(void);
// The top-level raster that owns a raster's storage.
RwRaster* RwD3D8RasterGetTop(RwRaster* pRaster);
// A level (or the current cube face) of a top raster's texture, with a reference; NULL
// when it has none.
IDirect3DSurface8* RwD3D8RasterGetLevelSurface(RwRaster* pTop, RwUInt32 uLevel);
