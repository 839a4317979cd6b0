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

// A screen-space vertex of immediate-mode 2D: pixel position, screen z, reciprocal of the
// camera-space z, ARGB colour and texture coordinates.
struct RwIm2DVertex {
  RwReal fX;
  RwReal fY;
  RwReal fZ;
  RwReal fRecipZ;
  RwUInt32 uColour;
  RwReal fU;
  RwReal fV;
};
static_assert(sizeof(RwIm2DVertex) == 28, "an immediate-mode 2D vertex is 28 bytes");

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

struct RwImage;
struct RwRaster;
typedef RwImage* (*RwImageCallBackRead)(const RwChar* pszImageName);
typedef RwImage* (*RwImageCallBackWrite)(RwImage* pImage, const RwChar* pszImageName);
// Adds or updates the reader and writer of a file extension (without the dot); a NULL
// function leaves the one registered before.
RwBool RwImageRegisterImageFormat(const RwChar* pszExtension, RwImageCallBackRead pfnRead,
                                  RwImageCallBackWrite pfnWrite);
// How a surface takes light: the ambient, specular and diffuse coefficients.
struct RwSurfaceProperties {
  RwReal fAmbient;
  RwReal fSpecular;
  RwReal fDiffuse;
};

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

// ---------------------------------------------------------------------------------------
// Camera update, clear and show (camera.cpp): each goes through the device and answers NULL
// when the device refuses.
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
  rwCAMERACLEARSTENCIL = 0x4,  // the stencil bits of the depth buffer
};

// Drawing happens between these two; each returns the camera, or NULL when the device
// refuses (nothing may be drawn then).
RwCamera* RwCameraBeginUpdate(RwCamera* pCamera);
RwCamera* RwCameraEndUpdate(RwCamera* pCamera);
// Clears the frame buffer and/or depth buffer to the colour; the camera or NULL.
RwCamera* RwCameraClear(RwCamera* pCamera, RwRGBA* pColour, RwInt32 iClearMode);
// Shows the camera's frame buffer in the window; the camera or NULL.
RwCamera* RwCameraShowRaster(RwCamera* pCamera, void* pDeviceWindow, RwUInt32 uFlags);

// ---------------------------------------------------------------------------------------
// Objects and frames (frame.cpp). A change to a frame only flags it and lists its root on
// the instance's dirty-frame list; world matrices are brought up to date by
// RwFrameSyncDirty (a camera's begin-update) or, for one hierarchy, by RwFrameGetLTM.
// ---------------------------------------------------------------------------------------
// The header of every engine object. For a frame the parent is its parent frame, for an
// object attached to a frame it is that frame.
struct RwObject {
  RwUInt8 uType;  // frames are 0
  RwUInt8 uSubType;
  RwUInt8 uFlags;
  RwUInt8 uPrivateFlags;
  void* pParent;
};

enum RwFramePrivateFlag {
  rwFRAMEPRIVATEHIERARCHYSYNCLTM = 0x01,  // on a root: some LTM of the hierarchy is stale
  rwFRAMEPRIVATEHIERARCHYSYNCOBJ = 0x02,  // on a root: some object needs its sync callback
  rwFRAMEPRIVATESUBTREESYNCLTM = 0x04,    // this frame's modelling matrix changed
  rwFRAMEPRIVATESUBTREESYNCOBJ = 0x08,    // this frame's objects need their sync callback
  rwFRAMEPRIVATESTATIC = 0x10,            // caller memory (RwFrameInit), not the free list
};

struct RwFrame {
  RwObject sObject;
  RwLLLink sInDirtyListLink;  // roots only
  RwMatrix sModelling;
  RwMatrix sLTM;              // world matrix
  RwLinkList sObjectList;     // RwObjectHasFrame::sLFrame links
  RwFrame* pChild;            // first child (children newest first)
  RwFrame* pNext;             // next sibling
  RwFrame* pRoot;
};

struct RwObjectHasFrame;
typedef RwObjectHasFrame* (*RwObjectHasFrameSyncFunction)(RwObjectHasFrame* pObject);
// The header of every frame-attached object (cameras, lights, atomics).
struct RwObjectHasFrame {
  RwObject sObject;  // parent: the frame
  RwLLLink sLFrame;  // in the frame's object list
  RwObjectHasFrameSyncFunction pfnSync;
};

struct RwFrameList {
  RwFrame** ppFrames;
  RwInt32 iNumFrames;
};

typedef RwFrame* (*RwFrameCallBack)(RwFrame* pFrame, void* pData);
typedef RwObject* (*RwObjectCallBack)(RwObject* pObject, void* pData);

inline RwFrame* RwFrameGetParent(const RwFrame* pFrame) { return static_cast<RwFrame*>(pFrame->sObject.pParent); }
inline RwFrame* RwObjectHasFrameGetFrame(const RwObjectHasFrame* pObject) {
  return static_cast<RwFrame*>(pObject->sObject.pParent);
}

RwFrame* RwFrameCreate(void);
RwFrame* RwFrameInit(RwFrame* pFrame);
RwBool RwFrameDeInit(RwFrame* pFrame);
RwBool RwFrameDestroy(RwFrame* pFrame);
RwBool RwFrameDestroyHierarchy(RwFrame* pFrame);
RwFrame* RwFrameCloneAndLinkClones(RwFrame* pRoot);
RwFrame* RwFramePurgeClone(RwFrame* pSource);
RwFrame* RwFrameCloneHierarchy(RwFrame* pRoot);

RwFrame* RwFrameAddChild(RwFrame* pParent, RwFrame* pChild);
RwFrame* RwFrameRemoveChild(RwFrame* pChild);
inline RwFrame* RwFrameGetRoot(const RwFrame* pFrame) { return pFrame->pRoot; }
RwFrame* RwFrameForAllChildren(RwFrame* pFrame, RwFrameCallBack pfnCallBack, void* pData);
RwFrame* RwFrameForAllObjects(RwFrame* pFrame, RwObjectCallBack pfnCallBack, void* pData);
RwInt32 RwFrameCount(RwFrame* pFrame);

// A frame's modelling matrix, and the transforms that combine into it (each flags the frame
// for update); NULL when the frame is NULL.
RwMatrix* RwFrameGetMatrix(RwFrame* pFrame);
RwFrame* RwFrameTranslate(RwFrame* pFrame, const RwV3d* pOffset, RwInt32 iCombine);
RwFrame* RwFrameScale(RwFrame* pFrame, const RwV3d* pScale, RwInt32 iCombine);
RwFrame* RwFrameRotate(RwFrame* pFrame, const RwV3d* pAxis, RwReal fDegrees, RwInt32 iCombine);
RwFrame* RwFrameTransform(RwFrame* pFrame, const RwMatrix* pMatrix, RwInt32 iCombine);
RwFrame* RwFrameSetIdentity(RwFrame* pFrame);
RwFrame* RwFrameOrthoNormalize(RwFrame* pFrame);

RwFrame* RwFrameUpdateObjects(RwFrame* pFrame);
// Whether the frame's hierarchy waits for its world matrices or its objects' sync.
inline RwUInt32 RwFrameDirty(const RwFrame* pFrame) {
  return pFrame->pRoot->sObject.uPrivateFlags & (rwFRAMEPRIVATEHIERARCHYSYNCLTM | rwFRAMEPRIVATEHIERARCHYSYNCOBJ);
}
// Brings the stale world matrices of the hierarchy under the root up to date (RwFrameGetLTM's
// work when there are any).
void RwFrameSyncHierarchyLTM(RwFrame* pRoot);
// The frame's world matrix, brought up to date first; NULL when the frame is NULL. Inline:
// it is asked for very often, and is mostly up to date already.
inline RwMatrix* RwFrameGetLTM(RwFrame* pFrame) {
  if (pFrame == nullptr) {
    return nullptr;
  }
  if (pFrame->pRoot->sObject.uPrivateFlags & rwFRAMEPRIVATEHIERARCHYSYNCLTM) {
    RwFrameSyncHierarchyLTM(pFrame->pRoot);
  }
  return &pFrame->sLTM;
}
RwBool RwFrameSyncDirty(void);

RwObjectHasFrame* RwObjectHasFrameSetFrame(RwObjectHasFrame* pObject, RwFrame* pFrame);
RwObjectHasFrame* RwObjectHasFrameReleaseFrame(RwObjectHasFrame* pObject);

RwInt32 RwFrameRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                              RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RwFrameGetPluginOffset(RwUInt32 uPluginID);
RwInt32 RwFrameRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                    RwPluginDataChunkWriteCallBack pfnWrite,
                                    RwPluginDataChunkGetSizeCallBack pfnGetSize);
RwInt32 RwFrameSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways);
RwBool RwFrameSetStaticPluginsSize(RwInt32 iSize);
RwBool RwFrameValidatePlugins(const RwFrame* pFrame);
RwBool RwFrameSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc);

// ---------------------------------------------------------------------------------------
// Cameras (camera.cpp): an object on a frame with its projection, view window and offset,
// clip distances, Z mapping and a frustum rebuilt whenever its frame is synchronised.
// ---------------------------------------------------------------------------------------
enum RwCameraProjection {
  rwPERSPECTIVE = 1,
  rwPARALLEL = 2,
};
enum { rwCAMERA = 4 };

// A frustum plane: outward normal, normal . a point of the plane, and per axis 1 when that
// normal component is not negative (which box extreme lies furthest along the normal).
struct RwFrustumPlane {
  RwV3d normal;
  RwReal distance;
  RwUInt8 closestX;
  RwUInt8 closestY;
  RwUInt8 closestZ;
  RwUInt8 pad;
};
static_assert(sizeof(RwFrustumPlane) == 20, "RwFrustumPlane is 20 bytes");

typedef RwCamera* (*RwCameraBeginUpdateFunc)(RwCamera* pCamera);
typedef RwCamera* (*RwCameraEndUpdateFunc)(RwCamera* pCamera);

struct RwCamera {
  RwObjectHasFrame sObject;
  RwInt32 iProjection;
  RwCameraBeginUpdateFunc pfnBeginUpdate;
  RwCameraEndUpdateFunc pfnEndUpdate;
  RwMatrix sViewMatrix;
  RwRaster* pFrameBuffer;
  RwRaster* pZBuffer;
  RwV2d sViewWindow;
  RwV2d sRecipViewWindow;
  RwV2d sViewOffset;
  RwReal fNearPlane;
  RwReal fFarPlane;
  RwReal fFogPlane;
  RwReal fZScale;
  RwReal fZShift;
  RwFrustumPlane asFrustumPlanes[6];  // far, near, then the four sides
  RwBBox sFrustumBoundBox;
  RwV3d asFrustumCorners[8];          // 0-3 on the near plane, 4-7 on the far plane
};

// The camera chunk's struct, little-endian on file.
struct RwCameraChunkInfo {
  RwV2d sViewWindow;
  RwV2d sViewOffset;
  RwReal fNearPlane;
  RwReal fFarPlane;
  RwReal fFogPlane;
  RwInt32 iProjection;
};
static_assert(sizeof(RwCameraChunkInfo) == 32, "the camera struct is 32 bytes");

RwCamera* RwCameraCreate(void);
RwBool RwCameraDestroy(RwCamera* pCamera);
RwCamera* RwCameraClone(RwCamera* pCamera);
RwCamera* RwCameraSetProjection(RwCamera* pCamera, RwInt32 iProjection);
RwCamera* RwCameraSetViewWindow(RwCamera* pCamera, const RwV2d* pViewWindow);
RwCamera* RwCameraSetViewOffset(RwCamera* pCamera, const RwV2d* pOffset);
RwCamera* RwCameraSetNearClipPlane(RwCamera* pCamera, RwReal fNear);
RwCamera* RwCameraSetFarClipPlane(RwCamera* pCamera, RwReal fFar);
RwCamera* RwCameraSetFogDistance(RwCamera* pCamera, RwReal fFog);
RwCamera* RwCameraSetRaster(RwCamera* pCamera, RwRaster* pRaster);
RwCamera* RwCameraSetZRaster(RwCamera* pCamera, RwRaster* pRaster);
RwRaster* RwCameraGetRaster(const RwCamera* pCamera);
RwRaster* RwCameraGetZRaster(const RwCamera* pCamera);
RwReal RwCameraGetNearClipPlane(const RwCamera* pCamera);
RwReal RwCameraGetFarClipPlane(const RwCamera* pCamera);
RwCamera* RwCameraSetFrame(RwCamera* pCamera, RwFrame* pFrame);
RwFrame* RwCameraGetFrame(const RwCamera* pCamera);
// 0 outside, 1 touching a plane, 2 inside.
RwInt32 RwCameraFrustumTestSphere(const RwCamera* pCamera, const RwSphere* pSphere);

RwInt32 RwCameraRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                               RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RwCameraGetPluginOffset(RwUInt32 uPluginID);
RwInt32 RwCameraRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                     RwPluginDataChunkWriteCallBack pfnWrite,
                                     RwPluginDataChunkGetSizeCallBack pfnGetSize);
RwInt32 RwCameraSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways);
RwBool RwCameraValidatePlugins(const RwCamera* pCamera);
RwBool RwCameraSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc);

RwUInt32 RwCameraStreamGetSize(const RwCamera* pCamera);
const RwCamera* RwCameraStreamWrite(const RwCamera* pCamera, RwStream* pStream);
RwCamera* RwCameraStreamRead(RwStream* pStream);
RwCameraChunkInfo* RwCameraChunkInfoRead(RwStream* pStream, RwCameraChunkInfo* pInfo, RwInt32* piLength);

// Frame lists (the clump stream's frame-list chunk 0x0E).
RwFrameList* RwFrameListInitialize(RwFrameList* pList, RwFrame* pRoot);
RwFrameList* RwFrameListDeinitialize(RwFrameList* pList);
RwBool RwFrameListFindFrame(const RwFrameList* pList, const RwFrame* pFrame, RwInt32* piIndex);
RwUInt32 RwFrameListStreamGetSize(const RwFrameList* pList);
const RwFrameList* RwFrameListStreamWrite(const RwFrameList* pList, RwStream* pStream);
// Called after the 0x0E header has been found; the frames are made and linked.
RwFrameList* RwFrameListStreamRead(RwStream* pStream, RwFrameList* pList);

RwBBox* RwBBoxCalculate(RwBBox* pBox, const RwV3d* pPoints, RwInt32 iCount);
RwBBox* RwBBoxInitialize(RwBBox* pBox, const RwV3d* pPoint);
RwBBox* RwBBoxAddPoint(RwBBox* pBox, const RwV3d* pPoint);
RwBool RwBBoxContainsPoint(const RwBBox* pBox, const RwV3d* pPoint);

// ---------------------------------------------------------------------------------------
// Images (image.cpp): pictures in main memory, 4- or 8-bit palette indices (one byte a
// pixel either way) or 32-bit RGBA; the registry of image file formats, the search path,
// gamma tables, conversions, masks, resampling and the image chunk 0x18.
// ---------------------------------------------------------------------------------------
enum RwImageFlag {
  rwIMAGEALLOCATED = 0x1,    // the image owns its pixel block
  rwIMAGEGAMMARASTER = 0x2,  // the pixels (or palette) are gamma-corrected
};

struct RwImage {
  RwInt32 iFlags;
  RwInt32 iWidth;
  RwInt32 iHeight;
  RwInt32 iDepth;   // 4, 8 or 32; other values are stored but not converted
  RwInt32 iStride;  // bytes from one row to the next, a multiple of 4
  RwUInt8* pPixels;
  RwRGBA* pPalette; // just past the rows (1 << depth entries) for depths 4 and 8
};

// One registered file type: "." + up to 18 characters, lower- and upper-case.
struct RwImageFormat {
  RwChar szLowerCaseExtension[20];
  RwChar szUpperCaseExtension[20];
  RwImageCallBackRead pfnRead;
  RwImageCallBackWrite pfnWrite;
  RwImageFormat* pNext;
};

RwImage* RwImageCreate(RwInt32 iWidth, RwInt32 iHeight, RwInt32 iDepth);
RwBool RwImageDestroy(RwImage* pImage);
RwImage* RwImageAllocatePixels(RwImage* pImage);
RwImage* RwImageFreePixels(RwImage* pImage);
RwImage* RwImageResize(RwImage* pImage, RwInt32 iWidth, RwInt32 iHeight);
RwImage* RwImageCopy(RwImage* pDst, const RwImage* pSrc);
RwImage* RwImageMakeMask(RwImage* pImage);
RwImage* RwImageApplyMask(RwImage* pImage, const RwImage* pMask);

// Folders separated by ";", each ending in a backslash (the name is appended directly).
const RwChar* RwImageSetPath(const RwChar* pszPath);
const RwChar* RwImageGetPath(void);
RwChar* RwImageGetPathBuffer(RwChar** ppszBuffer, RwInt32* piCapacity);

RwImage* RwImageRead(const RwChar* pszName);
RwImage* RwImageReadWithMask(const RwChar* pszName, const RwChar* pszMaskName);
// The registered extension under which the name exists on the search path, or NULL.
const RwChar* RwImageFindFileExtension(const RwChar* pszName);
RwImage* RwImageWrite(RwImage* pImage, const RwChar* pszName);

RwReal RwImageGetGamma(void);
RwImage* RwImageGammaCorrect(RwImage* pImage);
RwRGBA* RwRGBAGammaCorrect(RwRGBA* pColour);
// The module's gamma tables (256 entries each).
const RwUInt8* RwImageGetGammaTable(void);
const RwUInt8* RwImageGetInverseGammaTable(void);

// Box-filter resampling of 32-bit images (16.16 steps).
RwImage* RwImageResample(RwImage* pDst, const RwImage* pSrc);
RwImage* RwImageCreateResample(const RwImage* pImage, RwInt32 iWidth, RwInt32 iHeight);

// Through the device's standard functions 2 and 3.
RwUInt32 RwRGBAToPixel(const RwRGBA* pColour, RwInt32 iFormat);
RwRGBA* RwRGBASetFromPixel(RwRGBA* pColour, RwUInt32 uPixel, RwInt32 iFormat);

RwInt32 RwImageRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                              RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RwImageGetPluginOffset(RwUInt32 uPluginID);
RwBool RwImageValidatePlugins(void);
RwBool RwImageSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc);
RwBool RwImageFormatSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc);

// The image chunk: payload bytes, write (header included), read (the stream inside the
// chunk, before its struct).
RwUInt32 RwImageStreamGetSize(const RwImage* pImage);
const RwImage* RwImageStreamWrite(const RwImage* pImage, RwStream* pStream);
RwImage* RwImageStreamRead(RwStream* pStream);

// ---------------------------------------------------------------------------------------
// Rasters (raster.cpp): pictures the device owns. Every pixel operation goes through one of
// the device's standard functions; the core keeps the record, the free list and the stack
// of render contexts (the base entry and at most 9 pushed rasters).
// ---------------------------------------------------------------------------------------
enum RwRasterType {
  rwRASTERTYPENORMAL = 0x00,
  rwRASTERTYPEZBUFFER = 0x01,
  rwRASTERTYPECAMERA = 0x02,
  rwRASTERTYPETEXTURE = 0x04,
  rwRASTERTYPECAMERATEXTURE = 0x05,
  rwRASTERTYPEMASK = 0x07,
  rwRASTERDONTALLOCATE = 0x80,  // no pixels of its own (a sub-raster shell)
};

enum RwRasterFormat {
  rwRASTERFORMATDEFAULT = 0x0000,
  rwRASTERFORMAT1555 = 0x0100,
  rwRASTERFORMAT565 = 0x0200,
  rwRASTERFORMAT4444 = 0x0300,
  rwRASTERFORMATLUM8 = 0x0400,
  rwRASTERFORMAT8888 = 0x0500,
  rwRASTERFORMAT888 = 0x0600,
  rwRASTERFORMAT555 = 0x0A00,
  rwRASTERFORMATPIXELFORMATMASK = 0x0F00,
  rwRASTERFORMATAUTOMIPMAP = 0x1000,
  rwRASTERFORMATPAL8 = 0x2000,
  rwRASTERFORMATPAL4 = 0x4000,
  rwRASTERFORMATMIPMAP = 0x8000,
  rwRASTERFORMATMASK = 0xFF00,
};

// Lock modes (the low byte of a lock argument; the mip level goes in bits 8 to 15). Every
// caller and the driver use these names.
enum RwRasterLockMode {
  rwRASTERLOCKREAD = 0x1,
  rwRASTERLOCKWRITE = 0x2,
  rwRASTERLOCKREADWRITE = 0x3,
  rwRASTERLOCKNOFETCH = 0x4,  // with write: the old pixels need not be fetched
  rwRASTERLOCKWRITELEVEL = rwRASTERLOCKWRITE | rwRASTERLOCKNOFETCH,  // a whole mip level written
};

enum RwRasterPrivateFlag {
  rwRASTERGAMMACORRECTED = 0x01,
  rwRASTERPIXELLOCKEDWRITE = 0x02,
  rwRASTERPIXELLOCKEDREAD = 0x04,
  rwRASTERPALETTELOCKEDWRITE = 0x08,
  rwRASTERPALETTELOCKEDREAD = 0x10,
  rwRASTERPALETTELOCKED = 0x18,
};

struct RwRaster {
  RwRaster* pParent;    // itself, or the top-level owner of a sub-raster
  RwUInt8* pPixels;     // while locked
  RwUInt8* pPalette;    // while the palette is locked
  RwInt32 iWidth;
  RwInt32 iHeight;
  RwInt32 iDepth;       // set by the device
  RwInt32 iStride;      // set by the device while locked
  RwInt16 iOffsetX;     // inside the top-level raster
  RwInt16 iOffsetY;
  RwUInt8 uType;        // RwRasterType
  RwUInt8 uFlags;       // rwRASTERDONTALLOCATE
  RwUInt8 uPrivateFlags;  // RwRasterPrivateFlag
  RwUInt8 uFormat;      // RwRasterFormat >> 8
  // Kept by the device layer.
  RwUInt8* pOriginalPixels;
  RwInt32 iOriginalWidth;
  RwInt32 iOriginalHeight;
  RwInt32 iOriginalStride;
};

struct RwRect {
  RwInt32 x;
  RwInt32 y;
  RwInt32 w;
  RwInt32 h;
};

RwInt32 RwRasterGetWidth(const RwRaster* pRaster);
RwInt32 RwRasterGetHeight(const RwRaster* pRaster);
RwInt32 RwRasterGetDepth(const RwRaster* pRaster);
RwInt32 RwRasterGetStride(const RwRaster* pRaster);
RwInt32 RwRasterGetType(const RwRaster* pRaster);
RwInt32 RwRasterGetFormat(const RwRaster* pRaster);  // RwRasterFormat bits
RwRaster* RwRasterGetParent(const RwRaster* pRaster);

RwRaster* RwRasterCreate(RwInt32 iWidth, RwInt32 iHeight, RwInt32 iDepth, RwInt32 iFlags);
RwBool RwRasterDestroy(RwRaster* pRaster);
RwRaster* RwRasterSubRaster(RwRaster* pSubRaster, RwRaster* pParent, const RwRect* pRect);
RwUInt8* RwRasterLock(RwRaster* pRaster, RwUInt8 uLevel, RwInt32 iLockMode);
RwRaster* RwRasterUnlock(RwRaster* pRaster);
RwUInt8* RwRasterLockPalette(RwRaster* pRaster, RwInt32 iLockMode);
RwRaster* RwRasterUnlockPalette(RwRaster* pRaster);
RwInt32 RwRasterGetNumLevels(RwRaster* pRaster);
RwRaster* RwRasterGetOffset(RwRaster* pRaster, RwInt16* piX, RwInt16* piY);
// A push beyond the ninth raster and a pop at the base entry are refused (NULL).
RwRaster* RwRasterPushContext(RwRaster* pRaster);
RwRaster* RwRasterPopContext(void);
RwRaster* RwRasterGetCurrentContext(void);
RwBool RwRasterClear(RwInt32 iPixelValue);
RwBool RwRasterClearRect(RwRect* pRect, RwInt32 iPixelValue);
RwRaster* RwRasterRender(RwRaster* pRaster, RwInt32 x, RwInt32 y);
RwRaster* RwRasterRenderFast(RwRaster* pRaster, RwInt32 x, RwInt32 y);
RwRaster* RwRasterRenderScaled(RwRaster* pRaster, RwRect* pRect);
// Passes the resource arena's frame boundary, then presents.
RwRaster* RwRasterShowRaster(RwRaster* pRaster, void* pDeviceWindow, RwUInt32 uFlags);

RwInt32 RwRasterRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                               RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RwRasterGetPluginOffset(RwUInt32 uPluginID);
RwBool RwRasterValidatePlugins(const RwRaster* pRaster);
RwBool RwRasterSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc);

// The image bridge.
RwImage* RwImageSetFromRaster(RwImage* pImage, RwRaster* pRaster);
RwRaster* RwRasterSetFromImage(RwRaster* pRaster, RwImage* pImage);
RwImage* RwImageFindRasterFormat(RwImage* pImage, RwInt32 iRasterType, RwInt32* piWidth, RwInt32* piHeight,
                                 RwInt32* piDepth, RwInt32* piFormat);
RwRaster* RwRasterRead(const RwChar* pszName);
RwRaster* RwRasterReadWithMask(const RwChar* pszName, const RwChar* pszMaskName);
RwRGBA* RwRasterReadPixel(RwRGBA* pColour, RwRaster* pRaster, RwInt32 x, RwInt32 y);

// ---------------------------------------------------------------------------------------
// Textures and texture dictionaries (texture.cpp): named, counted wrappers of rasters with
// filter and addressing modes, kept in dictionaries; one dictionary is current.
// RwTextureRead looks in the dictionaries first and only then builds a texture from image
// files through a replaceable read callback.
// ---------------------------------------------------------------------------------------
enum RwTextureFilterMode {
  rwFILTERNEAREST = 1,
  rwFILTERLINEAR = 2,
  rwFILTERMIPNEAREST = 3,
  rwFILTERMIPLINEAR = 4,
  rwFILTERLINEARMIPNEAREST = 5,
  rwFILTERLINEARMIPLINEAR = 6,
};

enum RwTextureAddressMode {
  rwTEXTUREADDRESSWRAP = 1,
  rwTEXTUREADDRESSMIRROR = 2,
  rwTEXTUREADDRESSCLAMP = 3,
  rwTEXTUREADDRESSBORDER = 4,
};

// The filter and addressing word: filter in bits 0-7, U addressing 8-11, V addressing 12-15.
enum {
  rwTEXTUREFILTERMODEMASK = 0x000000FF,
  rwTEXTUREADDRESSINGUMASK = 0x00000F00,
  rwTEXTUREADDRESSINGVMASK = 0x0000F000,
  rwTEXTUREDEFAULTFILTERADDRESSING = 0x00001101,  // nearest, wrap, wrap
};

enum { rwTEXTURENAMELENGTH = 32, rwTEXTUREFILENAMELENGTH = 256 };

struct RwTexDictionary;
struct RwTexture {
  RwRaster* pRaster;
  RwTexDictionary* pDictionary;
  RwLLLink sLInDictionary;
  RwChar szName[rwTEXTURENAMELENGTH];
  RwChar szMask[rwTEXTURENAMELENGTH];
  RwUInt32 uFilterAddressing;
  RwInt32 iRefCount;
};

enum { rwTEXDICTIONARYOBJECTTYPE = 6 };
struct RwTexDictionary {
  RwObject sObject;
  RwLinkList sTextures;    // RwTexture::sLInDictionary, newest first
  RwLLLink sLInInstance;   // in the module's list of dictionaries, newest first
};

typedef RwTexture* (*RwTextureCallBackRead)(const RwChar* pszName, const RwChar* pszMaskName);
typedef RwTexture* (*RwTextureCallBack)(RwTexture* pTexture, void* pData);
typedef RwTexDictionary* (*RwTexDictionaryCallBack)(RwTexDictionary* pDictionary, void* pData);
typedef RwRaster* (*RwTextureCallBackMipmapGeneration)(RwRaster* pRaster, RwImage* pImage);
typedef RwBool (*RwTextureCallBackMipmapName)(RwChar* pszName, RwChar* pszMaskName, RwUInt8 uLevel, RwInt32 iFormat);

RwTexture* RwTextureCreate(RwRaster* pRaster);
RwBool RwTextureDestroy(RwTexture* pTexture);
RwTexture* RwTextureAddRef(RwTexture* pTexture);
RwTexture* RwTextureSetName(RwTexture* pTexture, const RwChar* pszName);
RwTexture* RwTextureSetMaskName(RwTexture* pTexture, const RwChar* pszMaskName);
const RwChar* RwTextureGetName(const RwTexture* pTexture);
const RwChar* RwTextureGetMaskName(const RwTexture* pTexture);
RwTexture* RwTextureSetRaster(RwTexture* pTexture, RwRaster* pRaster);
// The raster a texture draws from.
RwRaster* RwTextureGetRaster(const RwTexture* pTexture);
RwTexDictionary* RwTextureGetDictionary(const RwTexture* pTexture);
RwTexture* RwTextureSetFilterMode(RwTexture* pTexture, RwInt32 iFilter);
RwInt32 RwTextureGetFilterMode(const RwTexture* pTexture);
RwTexture* RwTextureSetAddressingU(RwTexture* pTexture, RwInt32 iAddressing);
RwTexture* RwTextureSetAddressingV(RwTexture* pTexture, RwInt32 iAddressing);
RwInt32 RwTextureGetAddressingU(const RwTexture* pTexture);
RwInt32 RwTextureGetAddressingV(const RwTexture* pTexture);

RwTexDictionary* RwTexDictionaryCreate(void);
RwBool RwTexDictionaryDestroy(RwTexDictionary* pDictionary);
RwTexture* RwTexDictionaryAddTexture(RwTexDictionary* pDictionary, RwTexture* pTexture);
RwTexture* RwTexDictionaryRemoveTexture(RwTexture* pTexture);
// Whole-name lookup without regard to ASCII case; the newest texture of a name wins.
RwTexture* RwTexDictionaryFindNamedTexture(RwTexDictionary* pDictionary, const RwChar* pszName);
const RwTexDictionary* RwTexDictionaryForAllTextures(const RwTexDictionary* pDictionary, RwTextureCallBack pfnCallBack,
                                                     void* pData);
RwBool RwTexDictionaryForAllTexDictionaries(RwTexDictionaryCallBack pfnCallBack, void* pData);
RwTexDictionary* RwTexDictionarySetCurrent(RwTexDictionary* pDictionary);
RwTexDictionary* RwTexDictionaryGetCurrent(void);

RwTexture* RwTextureRead(const RwChar* pszName, const RwChar* pszMaskName);
RwBool RwTextureSetReadCallBack(RwTextureCallBackRead pfnCallBack);
RwTextureCallBackRead RwTextureGetReadCallBack(void);
RwBool RwTextureSetMipmapping(RwBool bEnable);
RwBool RwTextureGetMipmapping(void);
RwBool RwTextureSetAutoMipmapping(RwBool bEnable);
RwBool RwTextureGetAutoMipmapping(void);
// Both mip-level flags at once, and the second getter of the automatic flag.
RwBool RwTextureSetMipmappingAndAutoMipmapping(RwBool bEnable);
RwBool RwTextureGetAutoMipmappingFlag(void);
RwBool RwTextureSetMipmapGenerationCallBack(RwTextureCallBackMipmapGeneration pfnCallBack);
RwTextureCallBackMipmapGeneration RwTextureGetMipmapGenerationCallBack(void);
RwBool RwTextureSetMipmapNameCallBack(RwTextureCallBackMipmapName pfnCallBack);
RwTextureCallBackMipmapName RwTextureGetMipmapNameCallBack(void);
RwBool RwTextureRasterGenerateMipmaps(RwRaster* pRaster, RwImage* pImage);

RwInt32 RwTextureRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                                RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RwTextureGetPluginOffset(RwUInt32 uPluginID);
RwBool RwTextureValidatePlugins(const RwTexture* pTexture);
RwInt32 RwTexDictionaryRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                                      RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RwTexDictionaryGetPluginOffset(RwUInt32 uPluginID);
RwBool RwTexDictionaryValidatePlugins(const RwTexDictionary* pDictionary);
RwBool RwTextureSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc);
RwBool RwTexDictionarySetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc);

// Texture streams: the texture chunk 0x06 (inside materials), the dictionary chunk 0x16 of
// native texture chunks 0x15 (the device's own data). Each reader is called after its
// chunk's header has been found.
struct RwTextureChunkInfo {
  RwInt32 iFilterMode;
  RwInt32 iAddressingU;
  RwInt32 iAddressingV;
};
enum { rwTEXTURESTREAMNOAUTOMIPMAP = 0x00010000 };  // flags-word bit 16

RwUInt32 RwTextureStreamGetSize(const RwTexture* pTexture);
const RwTexture* RwTextureStreamWrite(const RwTexture* pTexture, RwStream* pStream);
RwTexture* RwTextureStreamRead(RwStream* pStream);
RwStream* RwTextureChunkInfoRead(RwStream* pStream, RwTextureChunkInfo* pInfo, RwInt32* piBytesRead);
RwUInt32 RwTexDictionaryStreamGetSize(const RwTexDictionary* pDictionary);
const RwTexDictionary* RwTexDictionaryStreamWrite(const RwTexDictionary* pDictionary, RwStream* pStream);
RwTexDictionary* RwTexDictionaryStreamRead(RwStream* pStream);
RwInt32 RwTextureRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                      RwPluginDataChunkWriteCallBack pfnWrite,
                                      RwPluginDataChunkGetSizeCallBack pfnGetSize);
RwInt32 RwTextureSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways);
RwInt32 RwTexDictionaryRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                            RwPluginDataChunkWriteCallBack pfnWrite,
                                            RwPluginDataChunkGetSizeCallBack pfnGetSize);
RwInt32 RwTexDictionarySetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways);
