// rwcore.h: the engine instance's lifecycle (init, open, start and their mirrors), the engine
// registry, the queries forwarded to the display driver and the immediate-mode entry points
// of the device block. The game's engine start-up drives the lifecycle; every engine module
// finds its data inside RwEngineInstance at the offset its registration returned.
//
// The display driver provides RwD3D8DeviceGetHandle and RwD3D8DeviceRegisterPlugin (declared
// below because the lifecycle calls them); a program links exactly one driver module.
#pragma once

#include "engine/src/plcore/plcore.h"

// The display identifier (the window handle) handed to the driver's open request.
struct RwEngineOpenParams {
  void* pDisplayID;
};

enum RwVideoModeFlag {
  rwVIDEOMODEEXCLUSIVE = 0x1,  // full screen
};

struct RwVideoMode {
  RwInt32 iWidth;
  RwInt32 iHeight;
  RwInt32 iDepth;
  RwInt32 iFlags;
  RwInt32 iRefRate;
  RwInt32 iFormat;
};

struct RwSubSystemInfo {
  RwChar szName[80];
};

enum RwEngineInitFlag {
  rwENGINEINITNOFREELISTS = 0x1,
};

// Lifecycle.
RwBool RwEngineInit(const RwMemoryFunctions* pMemFuncs, RwUInt32 uInitFlags, RwUInt32 uResArenaSize);
RwBool RwEngineOpen(RwEngineOpenParams* pParams);
RwBool RwEngineStart(void);
RwBool RwEngineStop(void);
RwBool RwEngineClose(void);
RwBool RwEngineTerm(void);

// The engine registry (the instance's extensions); no copy callback.
RwInt32 RwEngineRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnOpen,
                               RwPluginObjectDestructor pfnClose);
RwInt32 RwEngineGetPluginOffset(RwUInt32 uPluginID);

// Queries through the device.
RwBool RwDeviceSystemRequest(RwDevice* pDevice, RwInt32 iRequest, void* pOut, void* pInOut,
                             RwInt32 iNumber);
RwInt32 RwEngineGetNumSubSystems(void);
RwSubSystemInfo* RwEngineGetSubSystemInfo(RwSubSystemInfo* pInfo, RwInt32 iIndex);
RwInt32 RwEngineGetCurrentSubSystem(void);
RwBool RwEngineSetSubSystem(RwInt32 iIndex);
RwInt32 RwEngineGetNumVideoModes(void);
RwVideoMode* RwEngineGetVideoModeInfo(RwVideoMode* pMode, RwInt32 iIndex);
RwInt32 RwEngineGetCurrentVideoMode(void);
RwBool RwEngineSetVideoMode(RwInt32 iIndex);
RwInt32 RwEngineGetTextureMemorySize(void);
RwInt32 RwEngineGetMaxTextureSize(void);
RwBool RwEngineSetFocus(RwBool bFocus);
RwInt32 RwEngineGetVersion(void);
void* RwEngineGetMetrics(void);
RwInt32 RwEngineGetOpenCount(void);

// Immediate-mode entry points through the device block.
RwBool RwRenderStateSet(RwInt32 iState, void* pValue);
RwBool RwRenderStateGet(RwInt32 iState, void* pOutValue);
RwReal RwIm2DGetNearScreenZ(void);
RwReal RwIm2DGetFarScreenZ(void);
RwBool RwIm2DRenderLine(RwIm2DVertex* pVertices, RwInt32 iNumVertices, RwInt32 iVert1, RwInt32 iVert2);
RwBool RwIm2DRenderTriangle(RwIm2DVertex* pVertices, RwInt32 iNumVertices, RwInt32 iVert1,
                            RwInt32 iVert2, RwInt32 iVert3);
RwBool RwIm2DRenderPrimitive(RwInt32 iPrimType, RwIm2DVertex* pVertices, RwInt32 iNumVertices);
RwBool RwIm2DRenderIndexedPrimitive(RwInt32 iPrimType, RwIm2DVertex* pVertices, RwInt32 iNumVertices,
                                    RwImVertexIndex* pIndices, RwInt32 iNumIndices);

// ---------------------------------------------------------------------------------------
// Provided by the display driver
// ---------------------------------------------------------------------------------------
// The driver's device record (14 entries); RwEngineOpen needs it, and the register request
// copies it into the instance's device block.
RwDevice* RwD3D8DeviceGetHandle(void);
// Registers the driver's raster extension; the last step of RwEngineInit.
RwBool RwD3D8DeviceRegisterPlugin(void);

// ---------------------------------------------------------------------------------------
// Open and close steps of the core modules specified with frames, cameras, images, rasters
// and textures (instance, block offset, block size) → instance or NULL, and the block sizes
// RwEngineInit registers for them. A module's block must fit its size (static_assert it in
// the module); these are the 32-bit layouts with every field widened to 64 bits.
// ---------------------------------------------------------------------------------------
enum RwSrcModuleBlockSize {
  rwFRAMEMODULEBLOCKSIZE = 8,
  rwCAMERAMODULEBLOCKSIZE = 8,
  rwIMAGEMODULEBLOCKSIZE = 1088,
  rwRASTERMODULEBLOCKSIZE = 200,
  rwTEXTUREMODULEBLOCKSIZE = 96,
};
void* RwFrameModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwFrameModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwCameraModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwCameraModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwImageModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwImageModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwRasterModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwRasterModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwTextureModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwTextureModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
// The image module applies the device's gamma when the engine starts.
RwBool RwImageSetGamma(RwReal fGamma);

// Images, rasters and cameras are not built yet: the calls the start-up makes answer
// neutral values (src_pending.cpp).
struct RwImage;
struct RwRaster;
typedef RwImage* (*RwImageCallBackRead)(const RwChar* pszImageName);
typedef RwImage* (*RwImageCallBackWrite)(RwImage* pImage, const RwChar* pszImageName);
// Adds or updates the reader and writer of a file extension (without the dot).
RwBool RwImageRegisterImageFormat(const RwChar* pszExtension, RwImageCallBackRead pfnRead,
                                  RwImageCallBackWrite pfnWrite);
// Bounding volumes: an axis-aligned box by its corners, and a sphere.
struct RwBBox {
  RwV3d sup;  // maximum corner
  RwV3d inf;  // minimum corner
};
struct RwSphere {
  RwV3d center;
  RwReal radius;
};

struct RwFrame;
struct RwTexture;
struct RwTexDictionary;
// Textures and dictionaries are not built yet: no dictionary holds a texture.
RwTexture* RwTexDictionaryFindNamedTexture(RwTexDictionary* pDictionary, const RwChar* pszName);
RwBool RwTexDictionaryDestroy(RwTexDictionary* pDictionary);
const RwChar* RwTextureGetName(const RwTexture* pTexture);
// A frame's world matrix (the frame list is not built yet: NULL).
RwMatrix* RwFrameGetLTM(RwFrame* pFrame);
RwRaster* RwCameraGetRaster(const RwCamera* pCamera);
RwReal RwCameraGetNearClipPlane(const RwCamera* pCamera);
RwInt32 RwRasterGetWidth(const RwRaster* pRaster);
RwInt32 RwRasterGetHeight(const RwRaster* pRaster);

// ---------------------------------------------------------------------------------------
// Cameras, frames and textures as the match render and the player cursors draw with them.
// Not built yet: no camera update can begin, so nothing is drawn or shown (src_pending.cpp).
// ---------------------------------------------------------------------------------------
struct RwRGBA {
  RwUInt8 red;
  RwUInt8 green;
  RwUInt8 blue;
  RwUInt8 alpha;
};

// What RwCameraClear clears.
enum RwCameraClearMode {
  rwCAMERACLEARIMAGE = 0x1,  // the frame buffer
  rwCAMERACLEARZ = 0x2,      // the depth buffer
};

// Drawing happens between these two; each returns the camera, or NULL when the device
// refuses (nothing may be drawn then).
RwCamera* RwCameraBeginUpdate(RwCamera* pCamera);
RwCamera* RwCameraEndUpdate(RwCamera* pCamera);
// Clears the frame buffer and/or depth buffer to the colour; the camera or NULL.
RwCamera* RwCameraClear(RwCamera* pCamera, RwRGBA* pColour, RwInt32 iClearMode);
// Shows the camera's frame buffer in the window; the camera or NULL.
RwCamera* RwCameraShowRaster(RwCamera* pCamera, void* pDeviceWindow, RwUInt32 uFlags);
// A frame's modelling matrix, and the transforms that combine into it (each marks the
// frame for update); NULL when the frame is NULL.
RwMatrix* RwFrameGetMatrix(RwFrame* pFrame);
RwFrame* RwFrameRotate(RwFrame* pFrame, const RwV3d* pAxis, RwReal fDegrees, RwInt32 iCombine);
RwFrame* RwFrameScale(RwFrame* pFrame, const RwV3d* pScale, RwInt32 iCombine);
RwFrame* RwFrameTranslate(RwFrame* pFrame, const RwV3d* pOffset, RwInt32 iCombine);
// The raster a texture draws from.
RwRaster* RwTextureGetRaster(const RwTexture* pTexture);
