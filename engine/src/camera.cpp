// Cameras: projection, view window and offset, clip distances, the mapping of depth to the
// device's Z range, and the view matrix and frustum rebuilt when the camera's frame is
// synchronised. Update, clear and show are the device's.

#include <cmath>
#include <cstring>

#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"
#include "engine/os/os.h"

namespace {

// Holds a camera's settings and derives from them what drawing and culling need. Setters store a
// value and, where the view depends on it, mark the attached frame, so the view matrix, corners
// and planes are rebuilt later in CameraSync; the Z scale and shift are recomputed at once.
// RwCameraBeginUpdate leads by default to a sync of dirty frames before the device is asked to
// start. Cameras come from a free list made when the module opens, so the module must be open
// before one is created. Streaming writes the plain settings and the plugin data, and reading
// rebuilds the derived values through the setters.
struct CameraModuleBlock {
  RwFreeList* pFreeList;
};
static_assert(sizeof(CameraModuleBlock) <= rwCAMERAMODULEBLOCKSIZE, "camera module block fits its size");

// Starts at the size of the bare camera; plugin data lies behind it in the same allocation. It is
// static rather than part of the module block, so plugins can be registered before the module is
// opened.
RwPluginRegistry s_sCameraRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RwCamera));
RwInt32 s_iCameraModuleOffset = -1;
RwInt32 s_iCameraModuleOpenCount = 0;
RwInt32 s_iCameraBlockSize = 4;
RwInt32 s_iCameraBlocksToPrealloc = 1;

constexpr RwUInt32 kCameraStructBytes = sizeof(RwCameraChunkInfo);

CameraModuleBlock* CameraBlock() {
  return static_cast<CameraModuleBlock*>(RwEngineGetModuleBlock(s_iCameraModuleOffset));
}

// Only marks the frame; the rebuild happens when frames are synchronised. A camera without a frame
// has nothing to mark, so its view matrix and frustum stay as they are until one is attached.
void RequestFrameUpdate(RwCamera* pCamera) {
  if (RwFrame* pFrame = RwObjectHasFrameGetFrame(&pCamera->sObject)) {
    RwFrameUpdateObjects(pFrame);
  }
}

// Depth (parallel) or reciprocal depth (perspective) of the near and far planes maps to the
// device's screen Z range pulled in by 0.01 % at each end.
void UpdateZScaleAndShift(RwCamera* pCamera) {
  const RwReal fNearZ = RwIm2DGetNearScreenZ();
  const RwReal fFarZ = RwIm2DGetFarScreenZ();
  const RwReal fEdge = (fFarZ - fNearZ) * 0.0001f;
  const RwReal fFar = fFarZ - fEdge;
  const RwReal fNear = fNearZ + fEdge;
  RwReal d = pCamera->fNearPlane;
  RwReal c = pCamera->fFarPlane;
  if (pCamera->iProjection != rwPARALLEL) {
    d = 1.0f / d;
    c = 1.0f / c;
  }
  const RwReal fSpan = c - d;
  // Equal planes leave no span to divide by. The scale is then 0 and the shift becomes the
  // midpoint of the device range, so every depth maps to the same Z.
  pCamera->fZScale = fSpan != 0.0f ? (fFar - fNear) / fSpan : 0.0f;
  pCamera->fZShift = (fFar + fNear - (c + d) * pCamera->fZScale) * 0.5f;
}

RwV3d Sub(const RwV3d& a, const RwV3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
RwV3d Neg(const RwV3d& a) { return {-a.x, -a.y, -a.z}; }

// The order of the arguments decides which way the normal points. Parallel or zero edges give a
// zero cross product, which is returned unscaled instead of being divided by a zero length.
RwV3d PlaneNormal(const RwV3d& a, const RwV3d& b) {
  RwV3d n;
  RwV3dCrossProduct(&n, &a, &b);
  const RwReal fLength2 = RwV3dDotProduct(&n, &n);
  if (fLength2 > 0.0f) {
    const RwReal fInv = RwInvSqrt(fLength2);
    n = {n.x * fInv, n.y * fInv, n.z * fInv};
  }
  return n;
}

// A point p lies on the plane when dot(normal, p) equals distance, and a larger dot product is on
// the side the normal points to.
void SetPlane(RwFrustumPlane* pPlane, const RwV3d& sNormal, const RwV3d& sPoint) {
  pPlane->normal = sNormal;
  pPlane->distance = RwV3dDotProduct(&sNormal, &sPoint);
  // signbit tells -0.0 from 0.0, which a comparison with zero would not. A plane built from a
  // negated normal therefore gets the opposite flags even where a component is zero.
  pPlane->closestX = std::signbit(sNormal.x) ? 0 : 1;
  pPlane->closestY = std::signbit(sNormal.y) ? 0 : 1;
  pPlane->closestZ = std::signbit(sNormal.z) ? 0 : 1;
  pPlane->pad = 0;
}

// Installed as pfnSync by RwCameraCreate. It reads the frame's world matrix, so that has to be up
// to date before this runs, and it rewrites the view matrix, corners, planes and bounding box
// together so that they agree.
RwObjectHasFrame* CameraSync(RwObjectHasFrame* pObject) {
  RwCamera* pCamera = reinterpret_cast<RwCamera*>(pObject);
  RwFrame* pFrame = RwObjectHasFrameGetFrame(pObject);
  if (pFrame == nullptr) {
    return pObject;
  }
  const RwMatrix& m = pFrame->sLTM;
  const RwV3d& R = m.right;
  const RwV3d& U = m.up;
  const RwV3d& A = m.at;
  const RwV3d& P = m.pos;
  const RwReal wx = pCamera->sViewWindow.x;
  const RwReal wy = pCamera->sViewWindow.y;
  const RwReal ox = pCamera->sViewOffset.x;
  const RwReal oy = pCamera->sViewOffset.y;
  const bool bParallel = pCamera->iProjection == rwPARALLEL;

  // View matrix.
  const RwReal ex = -0.5f * pCamera->sRecipViewWindow.x;
  const RwReal ey = -0.5f * pCamera->sRecipViewWindow.y;
  const RwReal fx = bParallel ? -ex * ox : 0.5f - ex * ox;
  const RwReal fy = bParallel ? ey * oy : 0.5f + ey * oy;
  const RwV3d X = {fx * A.x + ex * R.x, fx * A.y + ex * R.y, fx * A.z + ex * R.z};
  const RwV3d Y = {fy * A.x + ey * U.x, fy * A.y + ey * U.y, fy * A.z + ey * U.z};
  RwMatrix& v = pCamera->sViewMatrix;
  // X, Y and A are laid across the rows, so a transformed point gets its dot products with them as
  // x, y and z. The third component is the depth along the camera's at axis.
  v.right = {X.x, Y.x, A.x};
  v.up = {X.y, Y.y, A.y};
  v.at = {X.z, Y.z, A.z};
  v.pos = {0.5f - (fx + RwV3dDotProduct(&P, &X)), 0.5f - (fy + RwV3dDotProduct(&P, &Y)), -RwV3dDotProduct(&P, &A)};
  v.flags = 0;
  RwMatrixOptimize(&v, nullptr);

  // Corners in camera space, then in the world.
  static const RwReal kSignX[4] = {1.0f, -1.0f, -1.0f, 1.0f};
  static const RwReal kSignY[4] = {1.0f, 1.0f, -1.0f, -1.0f};
  RwV3d aLocal[8];
  for (int k = 0; k < 8; ++k) {
    const RwReal z = k < 4 ? pCamera->fNearPlane : pCamera->fFarPlane;
    const RwReal fScale = bParallel ? 1.0f : z;
    // The offset shears the volume about depth 1: there (1 - z) is 0 and the window is centred on
    // the axis. The signs of ox and oy differ here just as they do in fx and fy, which keeps the
    // corners on the edges of the 0..1 view range. With a 1 x 1 window, no offset and planes 0.05
    // and 10, corner 0 is (0.05, 0.05, 0.05) and corner 6 is (-10, -10, 10) in perspective.
    aLocal[k] = {fScale * kSignX[k & 3] * wx + (1.0f - z) * -ox, fScale * kSignY[k & 3] * wy + (1.0f - z) * oy, z};
  }
  RwV3d* c = pCamera->asFrustumCorners;
  RwV3dTransformPoints(c, aLocal, 8, &m);

  // All normals point out of the volume, which the sphere test relies on. Plane 0 is the far plane
  // and plane 1 the near one; the four sides follow. Corner 1 lies on both sides 2 and 3, and
  // corner 3 on both sides 4 and 5, so one point serves each pair.
  SetPlane(&pCamera->asFrustumPlanes[0], A, c[4]);
  SetPlane(&pCamera->asFrustumPlanes[1], Neg(A), c[0]);
  const RwV3d n2 = PlaneNormal(Sub(c[1], c[5]), Sub(c[6], c[5]));
  const RwV3d n3 = PlaneNormal(Sub(c[4], c[5]), Sub(c[1], c[5]));
  SetPlane(&pCamera->asFrustumPlanes[2], n2, c[1]);
  SetPlane(&pCamera->asFrustumPlanes[3], n3, c[1]);
  // In parallel projection opposite sides are parallel, so negating the first two normals is
  // enough. In perspective the sides converge, and each normal needs its own cross product.
  if (bParallel) {
    SetPlane(&pCamera->asFrustumPlanes[4], Neg(n2), c[3]);
    SetPlane(&pCamera->asFrustumPlanes[5], Neg(n3), c[3]);
  } else {
    SetPlane(&pCamera->asFrustumPlanes[4], PlaneNormal(Sub(c[3], c[7]), Sub(c[4], c[7])), c[3]);
    SetPlane(&pCamera->asFrustumPlanes[5], PlaneNormal(Sub(c[6], c[7]), Sub(c[3], c[7])), c[3]);
  }
  RwBBoxCalculate(&pCamera->sFrustumBoundBox, c, 8);
  return pObject;
}

// A plane or window value a file may carry: finite and above zero.
bool UsableDistance(RwReal f) { return std::isfinite(f) && f > 0.0f; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Module

void* RwCameraModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  // The entry size is taken from the registry once, here, so the list's entries have room for the
  // plugin data registered up to this point. The offset and the open count change only after the
  // list exists, so a failed open leaves cameras uncreatable.
  CameraModuleBlock* pBlock = reinterpret_cast<CameraModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  pBlock->pFreeList = RwFreeListCreateAndPreallocateSpace(s_sCameraRegistry.iSizeOfStruct, s_iCameraBlockSize, 16,
                                                          s_iCameraBlocksToPrealloc, nullptr);
  if (pBlock->pFreeList == nullptr) {
    return nullptr;
  }
  s_iCameraModuleOffset = iOffset;
  ++s_iCameraModuleOpenCount;
  return pInstance;
}

void* RwCameraModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  CameraModuleBlock* pBlock = reinterpret_cast<CameraModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  if (pBlock->pFreeList != nullptr) {
    RwFreeListDestroy(pBlock->pFreeList);
    pBlock->pFreeList = nullptr;
  }
  --s_iCameraModuleOpenCount;
  return pInstance;
}

RwBool RwCameraSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc) {
  // The values are used only when the list is created, so a change while the module is open would
  // have no effect and is refused. Zero preallocated blocks is allowed; a block size of zero is
  // not.
  if (s_iCameraModuleOpenCount > 0 || iBlockSize <= 0 || iNumBlocksToPrealloc < 0) {
    return FALSE;
  }
  s_iCameraBlockSize = iBlockSize;
  s_iCameraBlocksToPrealloc = iNumBlocksToPrealloc;
  return TRUE;
}

RwInt32 RwCameraRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                               RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy) {
  return RwPluginRegistryAddPlugin(&s_sCameraRegistry, iSize, uPluginID, pfnConstruct, pfnDestruct, pfnCopy);
}
RwInt32 RwCameraGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sCameraRegistry, uPluginID);
}
RwInt32 RwCameraRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                     RwPluginDataChunkWriteCallBack pfnWrite,
                                     RwPluginDataChunkGetSizeCallBack pfnGetSize) {
  return RwPluginRegistryAddPluginStream(&s_sCameraRegistry, uPluginID, pfnRead, pfnWrite, pfnGetSize);
}
RwInt32 RwCameraSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways) {
  return RwPluginRegistryAddStreamAlwaysCallBack(&s_sCameraRegistry, uPluginID, pfnAlways);
}
RwBool RwCameraValidatePlugins(const RwCamera* pCamera) { return TRUE; }

namespace {
// Declared ahead because RwCameraCreate stores their addresses, while the definitions stand
// further down with the other device calls.
RwCamera* CameraBeginUpdateDefault(RwCamera* pCamera);
RwCamera* CameraEndUpdateDefault(RwCamera* pCamera);
}  // namespace

// ---------------------------------------------------------------------------------------
// Cameras

RwCamera* RwCameraCreate(void) {
  if (s_iCameraModuleOpenCount <= 0) {
    return nullptr;
  }
  RwCamera* pCamera = static_cast<RwCamera*>(RwFreeListAlloc(CameraBlock()->pFreeList));
  if (pCamera == nullptr) {
    return nullptr;
  }
  // Clears only the core struct; the plugin bytes behind it are left to the plugin constructors.
  // The zeroes also mean no frame, no rasters and no view offset.
  std::memset(pCamera, 0, sizeof(RwCamera));
  pCamera->sObject.sObject.uType = rwCAMERA;
  pCamera->sObject.pfnSync = CameraSync;
  pCamera->iProjection = rwPERSPECTIVE;
  pCamera->pfnBeginUpdate = CameraBeginUpdateDefault;
  pCamera->pfnEndUpdate = CameraEndUpdateDefault;
  pCamera->sViewWindow = {1.0f, 1.0f};
  pCamera->sRecipViewWindow = {1.0f, 1.0f};
  pCamera->fNearPlane = 0.05f;
  pCamera->fFarPlane = 10.0f;
  pCamera->fFogPlane = 5.0f;
  RwMatrixSetIdentity(&pCamera->sViewMatrix);
  // Needs the clip planes and the projection set above. The plugin constructors run after it, so
  // they see a camera whose settings are complete.
  UpdateZScaleAndShift(pCamera);
  RwPluginRegistryInitObject(&s_sCameraRegistry, pCamera);
  return pCamera;
}

RwBool RwCameraDestroy(RwCamera* pCamera) {
  if (pCamera == nullptr) {
    return FALSE;
  }
  // Plugin destructors run first, while the camera still has its frame and its memory. The memory
  // goes back to the list last.
  RwPluginRegistryDeInitObject(&s_sCameraRegistry, pCamera);
  RwObjectHasFrameReleaseFrame(&pCamera->sObject);
  RwFreeListFree(CameraBlock()->pFreeList, pCamera);
  return TRUE;
}

// The clone shares the original's frame and rasters, since only the pointers are copied. The view
// matrix and frustum are not copied; they come from the clone's own sync.
RwCamera* RwCameraClone(RwCamera* pCamera) {
  if (pCamera == nullptr) {
    return nullptr;
  }
  RwCamera* pClone = RwCameraCreate();
  if (pClone == nullptr) {
    return nullptr;
  }
  RwObjectHasFrameSetFrame(&pClone->sObject, RwObjectHasFrameGetFrame(&pCamera->sObject));
  pClone->pfnBeginUpdate = pCamera->pfnBeginUpdate;
  pClone->pfnEndUpdate = pCamera->pfnEndUpdate;
  pClone->sViewWindow = pCamera->sViewWindow;
  pClone->sRecipViewWindow = pCamera->sRecipViewWindow;
  pClone->sViewOffset = pCamera->sViewOffset;
  pClone->fNearPlane = pCamera->fNearPlane;
  pClone->fFarPlane = pCamera->fFarPlane;
  pClone->fFogPlane = pCamera->fFogPlane;
  pClone->pFrameBuffer = pCamera->pFrameBuffer;
  pClone->pZBuffer = pCamera->pZBuffer;
  pClone->iProjection = pCamera->iProjection;
  UpdateZScaleAndShift(pClone);
  // Plugin data is copied after the core settings, so copy callbacks can read them from the clone.
  // If a plugin fails, the half-made clone is destroyed and the original is left to the caller.
  if (RwPluginRegistryCopyObject(&s_sCameraRegistry, pClone, pCamera) == nullptr) {
    RwCameraDestroy(pClone);
    return nullptr;
  }
  return pClone;
}

RwCamera* RwCameraSetProjection(RwCamera* pCamera, RwInt32 iProjection) {
  // Checked before anything is stored, so a refused value leaves the camera unchanged. The
  // projection affects both the frame-driven view and the Z mapping, hence the two updates below.
  if (iProjection != rwPERSPECTIVE && iProjection != rwPARALLEL) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADPARAM, "Invalid projection type specified"));
    RwOsLogError("RwCameraSetProjection: Invalid projection type specified");
    return nullptr;
  }
  pCamera->iProjection = iProjection;
  RequestFrameUpdate(pCamera);
  UpdateZScaleAndShift(pCamera);
  return pCamera;
}

// The window holds half extents: at depth 1, x = 0.5 covers -0.5 to 0.5 and its reciprocal is 2.
// Both components must be non-zero. The two fields have to change together because CameraSync uses
// the reciprocal for the matrix and the window for the corners.
RwCamera* RwCameraSetViewWindow(RwCamera* pCamera, const RwV2d* pViewWindow) {
  pCamera->sViewWindow = *pViewWindow;
  pCamera->sRecipViewWindow = {1.0f / pViewWindow->x, 1.0f / pViewWindow->y};
  RequestFrameUpdate(pCamera);
  return pCamera;
}

RwCamera* RwCameraSetViewOffset(RwCamera* pCamera, const RwV2d* pOffset) {
  pCamera->sViewOffset = *pOffset;
  RequestFrameUpdate(pCamera);
  return pCamera;
}

// The Z mapping changes at once, while the frustum follows at the next sync. When both planes are
// set one after the other, the mapping passes through an intermediate state that the second call
// replaces.
RwCamera* RwCameraSetNearClipPlane(RwCamera* pCamera, RwReal fNear) {
  pCamera->fNearPlane = fNear;
  UpdateZScaleAndShift(pCamera);
  RequestFrameUpdate(pCamera);
  return pCamera;
}

RwCamera* RwCameraSetFarClipPlane(RwCamera* pCamera, RwReal fFar) {
  pCamera->fFarPlane = fFar;
  UpdateZScaleAndShift(pCamera);
  RequestFrameUpdate(pCamera);
  return pCamera;
}

// Neither the view nor the Z mapping uses the fog distance, so no update is requested.
RwCamera* RwCameraSetFogDistance(RwCamera* pCamera, RwReal fFog) {
  pCamera->fFogPlane = fFog;
  return pCamera;
}

RwCamera* RwCameraSetRaster(RwCamera* pCamera, RwRaster* pRaster) {
  pCamera->pFrameBuffer = pRaster;
  return pCamera;
}
RwCamera* RwCameraSetZRaster(RwCamera* pCamera, RwRaster* pRaster) {
  pCamera->pZBuffer = pRaster;
  return pCamera;
}
RwRaster* RwCameraGetRaster(const RwCamera* pCamera) { return pCamera != nullptr ? pCamera->pFrameBuffer : nullptr; }
RwRaster* RwCameraGetZRaster(const RwCamera* pCamera) { return pCamera != nullptr ? pCamera->pZBuffer : nullptr; }
RwReal RwCameraGetNearClipPlane(const RwCamera* pCamera) { return pCamera != nullptr ? pCamera->fNearPlane : 0.0f; }
RwReal RwCameraGetFarClipPlane(const RwCamera* pCamera) { return pCamera != nullptr ? pCamera->fFarPlane : 0.0f; }

RwCamera* RwCameraSetFrame(RwCamera* pCamera, RwFrame* pFrame) {
  RwObjectHasFrameSetFrame(&pCamera->sObject, pFrame);
  // Requested after the attachment so that it reaches the new frame. Passing null detaches the
  // camera and requests nothing.
  RequestFrameUpdate(pCamera);
  return pCamera;
}
RwFrame* RwCameraGetFrame(const RwCamera* pCamera) { return RwObjectHasFrameGetFrame(&pCamera->sObject); }

// Returns 0 when the sphere is outside, 1 when it touches or crosses a plane and 2 when it is
// wholly inside. With radius 2, a signed distance of 3 to one plane gives 0, -1 gives 1, and -3
// leaves the result as it was. The planes date from the last sync, so a setter's change is not
// seen before the next one.
RwInt32 RwCameraFrustumTestSphere(const RwCamera* pCamera, const RwSphere* pSphere) {
  RwInt32 iResult = 2;
  for (const RwFrustumPlane& sPlane : pCamera->asFrustumPlanes) {
    const RwReal d = RwV3dDotProduct(&sPlane.normal, &pSphere->center) - sPlane.distance;
    // One plane is enough to reject, so the loop can stop. A crossing cannot end it, because a
    // later plane may still put the sphere outside. Near an edge or corner a sphere can be outside
    // the volume yet beyond no single plane by its radius, and then gets 1.
    if (d > pSphere->radius) {
      return 0;
    }
    if (d > -pSphere->radius) {
      iResult = 1;
    }
  }
  return iResult;
}

// ---------------------------------------------------------------------------------------
// Update, clear and show

namespace {

// A missing engine, an empty slot and a refusal by the device all come back as FALSE, so callers
// handle one kind of failure. The slot must lie within the engine's table.
RwBool CameraStandard(RwInt32 iSlot, void* pOut, void* pInOut, RwInt32 iNumber) {
  RwStandardFunc pfn = RwEngineInstance != nullptr ? RwEngineInstance->apfnStdFunc[iSlot] : nullptr;
  return pfn != nullptr && pfn(pOut, pInOut, iNumber);
}

// The default begin-update. A camera the device refused is not left current, so nothing
// takes it for a camera in update.
RwCamera* CameraBeginUpdateDefault(RwCamera* pCamera) {
  RwEngineInstance->pCurCamera = pCamera;
  // Carries out the updates the setters requested. It has to come before the device call, which
  // would otherwise start with the old view matrix and frustum.
  RwFrameSyncDirty();
  if (!CameraStandard(rwSTANDARD_CAMERABEGINUPDATE, nullptr, pCamera, 0)) {
    RwEngineInstance->pCurCamera = nullptr;
    return nullptr;
  }
  RxPipelineInitForCamera(pCamera);
  return pCamera;
}

RwCamera* CameraEndUpdateDefault(RwCamera* pCamera) {
  // The result is kept because the current camera is cleared even when the device reports failure;
  // otherwise the camera would still look as if it were in update.
  const RwBool bDone = CameraStandard(rwSTANDARD_CAMERAENDUPDATE, nullptr, pCamera, 0);
  RwEngineInstance->pCurCamera = nullptr;
  return bDone ? pCamera : nullptr;
}

}  // namespace

RwCamera* RwCameraBeginUpdate(RwCamera* pCamera) {
  // The engine is checked here because the default callbacks write to RwEngineInstance without
  // testing it. The call goes through the camera's pointer, so a camera can carry its own
  // callback, and RwCameraClone passes it on.
  if (pCamera == nullptr || pCamera->pfnBeginUpdate == nullptr || RwEngineInstance == nullptr) {
    return nullptr;
  }
  return pCamera->pfnBeginUpdate(pCamera);
}

RwCamera* RwCameraEndUpdate(RwCamera* pCamera) {
  if (pCamera == nullptr || pCamera->pfnEndUpdate == nullptr || RwEngineInstance == nullptr) {
    return nullptr;
  }
  return pCamera->pfnEndUpdate(pCamera);
}

RwCamera* RwCameraClear(RwCamera* pCamera, RwRGBA* pColour, RwInt32 iClearMode) {
  if (pCamera == nullptr) {
    return nullptr;
  }
  return CameraStandard(rwSTANDARD_CAMERACLEAR, pCamera, pColour, iClearMode) ? pCamera : nullptr;
}

RwCamera* RwCameraShowRaster(RwCamera* pCamera, void* pDeviceWindow, RwUInt32 uFlags) {
  // Only the frame buffer is shown, so a camera without a Z raster will do.
  if (pCamera == nullptr || pCamera->pFrameBuffer == nullptr) {
    return nullptr;
  }
  return RwRasterShowRaster(pCamera->pFrameBuffer, pDeviceWindow, uFlags) != nullptr ? pCamera : nullptr;
}

// ---------------------------------------------------------------------------------------
// The camera chunk

RwUInt32 RwCameraStreamGetSize(const RwCamera* pCamera) {
  return 2 * static_cast<RwUInt32>(sizeof(RwChunkHeader)) + kCameraStructBytes +
         static_cast<RwUInt32>(RwPluginRegistryGetSize(&s_sCameraRegistry, pCamera));
}

const RwCamera* RwCameraStreamWrite(const RwCamera* pCamera, RwStream* pStream) {
  // A local copy, because the byte order is converted in place and the camera must keep its native
  // values. The order of the initialisers is the order of the fields in the stream.
  RwCameraChunkInfo sInfo = {pCamera->sViewWindow, pCamera->sViewOffset, pCamera->fNearPlane,
                             pCamera->fFarPlane,   pCamera->fFogPlane,   pCamera->iProjection};
  RwMemLittleEndian32(&sInfo, sizeof(sInfo));
  // The chain stops at the first failure. What was written up to then stays in the stream, so
  // after a null return the chunk may be incomplete.
  if (RwStreamWriteChunkHeader(pStream, rwID_CAMERA, static_cast<RwInt32>(RwCameraStreamGetSize(pCamera)),
                               rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteChunkHeader(pStream, rwID_STRUCT, kCameraStructBytes, rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWrite(pStream, &sInfo, sizeof(sInfo)) == nullptr ||
      RwPluginRegistryWriteDataChunks(&s_sCameraRegistry, pStream, pCamera) == nullptr) {
    return nullptr;
  }
  return pCamera;
}

namespace {

// Finds the struct chunk and reads at most 32 bytes of it (the rest stays 0), skipping any
// excess. Returns the struct's length, or false.
bool ReadCameraStruct(RwStream* pStream, RwCameraChunkInfo* pInfo, RwUInt32* puLength, const char* pszCaller) {
  RwUInt32 uLength = 0;
  RwUInt32 uVersion = 0;
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, &uLength, &uVersion)) {
    RwOsLogError("%s: no struct chunk", pszCaller);
    return false;
  }
  if (uVersion < rwLIBRARYMINVERSION || uVersion > rwLIBRARYMAXVERSION) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADVERSION));
    RwOsLogError("%s: version 0x%X not read", pszCaller, uVersion);
    return false;
  }
  std::memset(pInfo, 0, sizeof(*pInfo));
  // A 24-byte struct is read whole and leaves the fog distance and projection at 0; a 40-byte one
  // has 32 bytes read and 8 skipped. The skip leaves the stream at the chunk that follows, where
  // the plugin data is read from.
  const RwUInt32 uRead = uLength < kCameraStructBytes ? uLength : kCameraStructBytes;
  if (RwStreamRead(pStream, pInfo, uRead) != uRead ||
      (uLength > uRead && RwStreamSkip(pStream, uLength - uRead) == nullptr)) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("%s: short struct of %u bytes", pszCaller, uLength);
    return false;
  }
  RwMemNative32(pInfo, sizeof(*pInfo));
  *puLength = uLength;
  return true;
}

}  // namespace

// Expects the stream to be inside the camera chunk, with the struct chunk still ahead. The values
// are checked before a camera is allocated, so a refused file has nothing to free.
RwCamera* RwCameraStreamRead(RwStream* pStream) {
  RwCameraChunkInfo sInfo;
  RwUInt32 uLength = 0;
  if (!ReadCameraStruct(pStream, &sInfo, &uLength, "RwCameraStreamRead")) {
    return nullptr;
  }
  // A zero near plane would divide by zero in the Z mapping, a zero window in its reciprocal.
  if (!UsableDistance(sInfo.fNearPlane) || !UsableDistance(sInfo.fFarPlane) ||
      !UsableDistance(sInfo.sViewWindow.x) || !UsableDistance(sInfo.sViewWindow.y) ||
      !std::isfinite(sInfo.sViewOffset.x) || !std::isfinite(sInfo.sViewOffset.y) || !std::isfinite(sInfo.fFogPlane)) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("RwCameraStreamRead: near %g, far %g or view window %g x %g refused", sInfo.fNearPlane,
                 sInfo.fFarPlane, sInfo.sViewWindow.x, sInfo.sViewWindow.y);
    return nullptr;
  }
  RwCamera* pCamera = RwCameraCreate();
  if (pCamera == nullptr) {
    return nullptr;
  }
  // Plugin readers run while the camera still has the defaults from RwCameraCreate; the file's
  // settings are applied afterwards. A failure destroys the camera together with any plugin data
  // already read.
  if (RwPluginRegistryReadDataChunks(&s_sCameraRegistry, pStream, pCamera) == nullptr) {
    RwCameraDestroy(pCamera);
    return nullptr;
  }
  // Going through the setters also fills in the reciprocal window and the Z mapping, which are not
  // stored in the stream. The view matrix and frustum wait until the camera has a frame and is
  // synchronised.
  RwCameraSetViewWindow(pCamera, &sInfo.sViewWindow);
  RwCameraSetViewOffset(pCamera, &sInfo.sViewOffset);
  RwCameraSetNearClipPlane(pCamera, sInfo.fNearPlane);
  RwCameraSetFarClipPlane(pCamera, sInfo.fFarPlane);
  pCamera->fFogPlane = sInfo.fFogPlane;
  // A projection value that the setter refuses leaves the perspective default in place, and the
  // camera is still returned.
  RwCameraSetProjection(pCamera, sInfo.iProjection);
  return pCamera;
}

// Reads the raw settings without making a camera. Plugin data is left unread and the range checks
// of RwCameraStreamRead are not applied, so the caller must check values before dividing by them.
// The length reported is the struct's full length in the stream plus its header, even where part
// of it was skipped.
RwCameraChunkInfo* RwCameraChunkInfoRead(RwStream* pStream, RwCameraChunkInfo* pInfo, RwInt32* piLength) {
  RwUInt32 uLength = 0;
  if (!ReadCameraStruct(pStream, pInfo, &uLength, "RwCameraChunkInfoRead")) {
    return nullptr;
  }
  if (piLength != nullptr) {
    *piLength = static_cast<RwInt32>(uLength + sizeof(RwChunkHeader));
  }
  return pInfo;
}
