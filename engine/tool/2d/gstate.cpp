// The 2D graphics state: the output camera, the transformation stack and the matrices that
// take 2D coordinates onto the camera's view, and the toolkit's open and close.
#include <cmath>

#include "engine/os/os.h"
#include "engine/tool/2d/2d.h"

namespace {

// Free lists the toolkit's scene objects are kept in (32 entries a block each).
constexpr RwInt32 kObjectFreeLists = 3;
constexpr RwInt32 kObjectEntrySize = 64;
constexpr RwInt32 kObjectEntriesPerBlock = 32;

struct GState {
  RwBool bOpen;
  // Levels are created on first push and kept after a pop for reuse, so entries above iCTM may be
  // set or null; Rt2dClose frees the whole array.
  RwMatrix* apCTM[rt2dCTMSTACKDEPTH];
  RwInt32 iCTM;
  RwMatrix sDevice;  // metric coordinates to base 2D space
  RwReal fMetricX, fMetricY, fMetricW, fMetricH;
  RwCamera* pCamera;
  // There is one slot, so it belongs to the camera in pCamera and has to be handed back before
  // another camera is hooked.
  RwCameraEndUpdateFunc pfnDisplacedEndUpdate;
  RwReal fViewW, fViewH;      // view size at distance 1
  RwReal fRasterW, fRasterH;  // frame buffer in pixels
  RwReal fLayerDepth;
  RwReal fTolerance;
  RwInt32 iDepthLimit;
  RwMatrix sToCamera;
  RwMatrix sFromCamera;
  // Covers sToCamera and sFromCamera together; sToWorld is worked out afresh on each request.
  RwBool bMatrixValid;
  RwMatrix sToWorld;
  // Squared flattening tolerance in 2D units, good only while bFlatValid is set. It depends on the
  // current transformation, so changes to the stack drop it too.
  RwReal fFlatSquared;
  RwBool bFlatValid;
  RwImVertexIndex auIndices[256];
  void* pScratch;
  RwInt32 iScratchSize;
  RwFreeList* apObjectLists[kObjectFreeLists];
};

GState g_sState;

// Marks cached results as stale without computing anything; BuildMatrix and
// Rt2dDeviceGetFlatSquared redo the work when a result is next wanted.
void Invalidate(RwBool bMatrix, RwBool bFlat) {
  if (bMatrix) {
    g_sState.bMatrixValid = FALSE;
  }
  if (bFlat) {
    g_sState.bFlatValid = FALSE;
  }
}

// Null while the toolkit is closed, which is how the Rt2dCTM functions detect that there is
// nothing to change.
RwMatrix* CurrentCTM(void) { return g_sState.apCTM[g_sState.iCTM]; }

// Under a parallel projection the view does not widen with distance, so the layer depth must not
// scale it and 1 is used instead.
RwReal LayerZ(void) {
  const RwCamera* pCamera = g_sState.pCamera;
  return (pCamera != nullptr && pCamera->iProjection == rwPARALLEL) ? 1.0f : g_sState.fLayerDepth;
}

// Chains current transformation, metric, then view. With a view of 2 by 1.5 at depth 1, m is 1.5,
// so base space runs from 0 to 1.333 in x and 0 to 1 in y: the shorter side is one unit and units
// stay square.
void BuildMatrix(void) {
  GState& s = g_sState;
  if (s.bMatrixValid) {
    return;
  }
  const RwReal z = LayerZ();
  const RwReal w = s.fViewW;
  const RwReal h = s.fViewH;
  const RwReal m = w < h ? w : h;
  RwMatrix sIdentity;
  RwMatrixSetIdentity(&sIdentity);
  RwMatrixMultiply(&s.sToCamera, CurrentCTM() != nullptr ? CurrentCTM() : &sIdentity, &s.sDevice);
  const RwV3d sDepth = {z, z, 1.0f};
  // Camera x runs opposite to 2D x, hence the negative factor. The corner offset that follows then
  // puts base point (0, 0) at (w * z / 2, -h * z / 2).
  const RwV3d sFlip = {-m, m, 1.0f};
  const RwV3d sCorner = {w * z / 2.0f, -h * z / 2.0f, 0.0f};
  RwMatrixScale(&s.sToCamera, &sDepth, rwCOMBINEPOSTCONCAT);
  RwMatrixScale(&s.sToCamera, &sFlip, rwCOMBINEPOSTCONCAT);
  RwMatrixTranslate(&s.sToCamera, &sCorner, rwCOMBINEPOSTCONCAT);
  // With no view size the scale above is zero and the matrix has no inverse.
  if (m > 0.0f) {
    RwMatrixInvert(&s.sFromCamera, &s.sToCamera);
  } else {
    // Without a device there is no view to map from: nothing maps back.
    RwMatrixSetIdentity(&s.sFromCamera);
  }
  s.bMatrixValid = TRUE;
}

// Maps a direction or length, so the translation part is left out. It also brings sFromCamera up
// to date, which Rt2dDeviceGetStep relies on.
RwV2d FromCameraVector(RwReal fX, RwReal fY) {
  BuildMatrix();
  const RwV3d sIn = {fX, fY, 0.0f};
  RwV3d sOut;
  RwV3dTransformVectors(&sOut, &sIn, 1, &g_sState.sFromCamera);
  return {sOut.x, sOut.y};
}

// The toolkit's end of update: the camera's own, passed through.
RwCamera* Rt2dCameraEndUpdate(RwCamera* pCamera) {
  const RwCameraEndUpdateFunc pfn = g_sState.pfnDisplacedEndUpdate;
  return pfn != nullptr ? pfn(pCamera) : pCamera;
}

// A camera that stops being the device gets its own end of update back, so that it never
// passes through the callback the toolkit displaced from another camera.
void ReleaseCamera(void) {
  GState& s = g_sState;
  // The callback is put back only if the toolkit's own is still installed; one that was set later
  // by other code is left alone.
  if (s.pCamera != nullptr && s.pCamera->pfnEndUpdate == Rt2dCameraEndUpdate) {
    s.pCamera->pfnEndUpdate = s.pfnDisplacedEndUpdate;
  }
  s.pCamera = nullptr;
  s.pfnDisplacedEndUpdate = nullptr;
}

void DestroyObjectLists(void) {
  for (RwFreeList*& pList : g_sState.apObjectLists) {
    if (pList != nullptr) {
      RwFreeListDestroy(pList);
      pList = nullptr;
    }
  }
}

}  // namespace

RwCamera* Rt2dOpen(RwCamera* pCamera) {
  // Opening again closes first, because the reset below would otherwise lose the matrices and
  // lists still held.
  if (g_sState.bOpen) {
    Rt2dClose();
  }
  GState& s = g_sState;
  s = GState{};
  if (!Rt2dPathModuleOpen() || !Rt2dBrushModuleOpen() || !Rt2dFontModuleOpen()) {
    RwOsLogError("Rt2dOpen: the 2D modules could not be set up");
    // All three are closed whichever one failed, so each close has to cope with a module that is
    // only partly open or not open at all.
    Rt2dFontModuleClose();
    Rt2dBrushModuleClose();
    Rt2dPathModuleClose();
    return nullptr;
  }
  for (RwFreeList*& pList : s.apObjectLists) {
    pList = RwFreeListCreate(kObjectEntrySize, kObjectEntriesPerBlock, 4);
  }
  s.apCTM[0] = RwMatrixCreate();
  if (s.apCTM[0] == nullptr) {
    DestroyObjectLists();
    Rt2dFontModuleClose();
    Rt2dBrushModuleClose();
    Rt2dPathModuleClose();
    return nullptr;
  }
  RwMatrixSetIdentity(s.apCTM[0]);
  s.iCTM = 0;
  RwMatrixSetIdentity(&s.sDevice);
  s.fMetricX = 0.0f;
  s.fMetricY = 0.0f;
  s.fMetricW = 1.0f;
  s.fMetricH = 1.0f;
  s.fLayerDepth = 1.0f;
  s.fTolerance = 0.5f;
  s.iDepthLimit = rt2dFLATDEPTHLIMIT;
  // Entry i holds i, so vertices drawn through the table are taken in stored order.
  for (RwInt32 i = 0; i < 256; ++i) {
    s.auIndices[i] = static_cast<RwImVertexIndex>(i);
  }
  s.bOpen = TRUE;
  // The toolkit is already open here: without a camera, null is returned although the setup
  // succeeded, and Rt2dDeviceSetCamera can supply one later.
  if (pCamera == nullptr) {
    return nullptr;
  }
  Rt2dDeviceSetCamera(pCamera);
  return pCamera;
}

void Rt2dClose(void) {
  GState& s = g_sState;
  if (!s.bOpen) {
    return;
  }
  for (RwMatrix*& pMatrix : s.apCTM) {
    if (pMatrix != nullptr) {
      RwMatrixDestroy(pMatrix);
      pMatrix = nullptr;
    }
  }
  if (s.pScratch != nullptr) {
    RwFree(s.pScratch);
    s.pScratch = nullptr;
    s.iScratchSize = 0;
  }
  DestroyObjectLists();
  // The modules close in the reverse of the order in which Rt2dOpen opened them.
  Rt2dFontModuleClose();
  Rt2dBrushModuleClose();
  Rt2dPathModuleClose();
  ReleaseCamera();
  s.bOpen = FALSE;
}

RwBool Rt2dDeviceSetCamera(RwCamera* pCamera) {
  GState& s = g_sState;
  if (pCamera == nullptr) {
    ReleaseCamera();
    Invalidate(TRUE, FALSE);
    return FALSE;
  }
  RwRaster* pRaster = RwCameraGetRaster(pCamera);
  // A camera without a raster is refused before anything changes, so the previous device stays in
  // use.
  if (pRaster == nullptr) {
    return FALSE;
  }
  s.fRasterW = static_cast<RwReal>(RwRasterGetWidth(pRaster));
  s.fRasterH = static_cast<RwReal>(RwRasterGetHeight(pRaster));
  // The view window holds half extents, so a window of (1, 0.75) gives a view of 2 by 1.5.
  s.fViewW = 2.0f * pCamera->sViewWindow.x;
  s.fViewH = 2.0f * pCamera->sViewWindow.y;
  // Hooking a camera that already carries the toolkit's callback would save that callback as the
  // displaced one, and Rt2dCameraEndUpdate would then call itself without end.
  if (pCamera != s.pCamera && pCamera->pfnEndUpdate != Rt2dCameraEndUpdate) {
    ReleaseCamera();
    s.pfnDisplacedEndUpdate = pCamera->pfnEndUpdate;
    pCamera->pfnEndUpdate = Rt2dCameraEndUpdate;
  }
  s.pCamera = pCamera;
  Invalidate(TRUE, FALSE);
  return TRUE;
}

RwCamera* Rt2dDeviceGetCamera(void) { return g_sState.pCamera; }

// Makes the rectangle at (fX, fY) of the given size cover the view. The result is fixed from the
// raster and view current at this call; setting another camera does not recompute it.
RwBool Rt2dDeviceSetMetric(RwReal fX, RwReal fY, RwReal fWidth, RwReal fHeight) {
  GState& s = g_sState;
  if (!s.bOpen) {
    return FALSE;
  }
  // The pixel steps must be measured in plain base space, so both the metric and the current
  // transformation are set to identity first. Rt2dCTMSetIdentity also drops the cached matrix,
  // without which the steps would still follow the old metric.
  RwMatrixSetIdentity(&s.sDevice);
  Rt2dCTMPush();
  Rt2dCTMSetIdentity();
  RwV2d sXStep, sYStep, sOrigin;
  Rt2dDeviceGetStep(&sXStep, &sYStep, &sOrigin);
  // A zero-sized metric would scale by infinity: it leaves the base space as it is.
  const RwReal fScaleX = fWidth != 0.0f ? s.fRasterW / fWidth : 0.0f;
  const RwReal fScaleY = fHeight != 0.0f ? s.fRasterH / fHeight : 0.0f;
  // One pixel's step times pixels per metric unit gives base units per metric unit. With a
  // 640-pixel raster, a 2 by 1.5 view and a metric width of 320, the step is 0.002083, the factor
  // 2 and the scale 0.004167, so 320 units span 1.333.
  sXStep.x *= fScaleX;
  sXStep.y *= fScaleX;
  sYStep.x *= fScaleY;
  sYStep.y *= fScaleY;
  const RwReal fSx = RwV2dLength(&sXStep);
  const RwReal fSy = RwV2dLength(&sYStep);
  // Without a raster the factors are zero and the metric stays identity, though the requested
  // values are still recorded below.
  if (fSx > 0.0f && fSy > 0.0f) {
    const RwV3d sOriginV = {sOrigin.x, sOrigin.y, 0.0f};
    const RwV3d sScale = {fSx, fSy, 1.0f};
    const RwV3d sStart = {-fX, -fY, 0.0f};
    // Each step is applied before the ones already there, so a coordinate has the metric's start
    // subtracted first, is then scaled, and is moved to the origin last.
    RwMatrixTranslate(&s.sDevice, &sOriginV, rwCOMBINEPRECONCAT);
    RwMatrixScale(&s.sDevice, &sScale, rwCOMBINEPRECONCAT);
    RwMatrixTranslate(&s.sDevice, &sStart, rwCOMBINEPRECONCAT);
  }
  s.fMetricX = fX;
  s.fMetricY = fY;
  s.fMetricW = fWidth;
  s.fMetricH = fHeight;
  // The step query cached matrices built with the identity metric, and these must not outlive it.
  Invalidate(TRUE, TRUE);
  Rt2dCTMPop();
  return TRUE;
}

RwBool Rt2dDeviceGetMetric(RwReal* pfX, RwReal* pfY, RwReal* pfWidth, RwReal* pfHeight) {
  *pfX = g_sState.fMetricX;
  *pfY = g_sState.fMetricY;
  *pfWidth = g_sState.fMetricW;
  *pfHeight = g_sState.fMetricH;
  return TRUE;
}

RwBool Rt2dDeviceSetFlat(RwReal fTolerance) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(fTolerance > 0.0f)) {
    return FALSE;
  }
  g_sState.fTolerance = fTolerance;
  Invalidate(FALSE, TRUE);
  return TRUE;
}

RwBool Rt2dDeviceSetLayerDepth(RwReal fDepth) {
  if (!(fDepth > 0.0f)) {
    return FALSE;
  }
  g_sState.fLayerDepth = fDepth;
  Invalidate(TRUE, FALSE);
  return TRUE;
}

RwReal Rt2dDeviceGetLayerDepth(void) { return g_sState.fLayerDepth; }

// Returns the 2D vectors that move one pixel along each raster axis, and the 2D point at the view
// corner. All three are in the coordinates of the current transformation.
RwBool Rt2dDeviceGetStep(RwV2d* pXStep, RwV2d* pYStep, RwV2d* pOrigin) {
  GState& s = g_sState;
  const RwReal z = LayerZ();
  // A missing raster counts as one pixel, which avoids dividing by zero.
  const RwReal fRasterW = s.fRasterW > 0.0f ? s.fRasterW : 1.0f;
  const RwReal fRasterH = s.fRasterH > 0.0f ? s.fRasterH : 1.0f;
  *pXStep = FromCameraVector(-s.fViewW * z / fRasterW, 0.0f);
  *pYStep = FromCameraVector(0.0f, s.fViewH * z / fRasterH);
  const RwV3d sCorner = {s.fViewW * z / 2.0f, -s.fViewH * z / 2.0f, 0.0f};
  RwV3d sOut;
  // A position, unlike the steps, needs the translation too. sFromCamera is current because
  // FromCameraVector has just run.
  RwV3dTransformPoints(&sOut, &sCorner, 1, &s.sFromCamera);
  *pOrigin = {sOut.x, sOut.y};
  return TRUE;
}

RwReal Rt2dDeviceGetFlatSquared(void) {
  GState& s = g_sState;
  if (!s.bFlatValid) {
    if (s.fRasterW > 0.0f && s.fViewW > 0.0f) {
      const RwV2d sStep = FromCameraVector(s.fViewW / s.fRasterW * s.fTolerance * s.fLayerDepth, 0.0f);
      s.fFlatSquared = sStep.x * sStep.x + sStep.y * sStep.y;
    } else {
      // No device: the tolerance is taken in 2D units.
      s.fFlatSquared = s.fTolerance * s.fTolerance;
    }
    s.bFlatValid = TRUE;
  }
  return s.fFlatSquared;
}

// The result lives in the shared state and is overwritten by the next call. It is rebuilt each
// time because the camera's frame can move without the toolkit being told.
RwMatrix* Rt2dDeviceGetWorldMatrix(void) {
  GState& s = g_sState;
  BuildMatrix();
  RwFrame* pFrame = s.pCamera != nullptr ? RwCameraGetFrame(s.pCamera) : nullptr;
  const RwMatrix* pLTM = pFrame != nullptr ? RwFrameGetLTM(pFrame) : nullptr;
  if (pLTM != nullptr) {
    RwMatrixMultiply(&s.sToWorld, &s.sToCamera, pLTM);
  } else {
    // With no frame, camera space itself stands in for world space.
    RwMatrixCopy(&s.sToWorld, &s.sToCamera);
  }
  return &s.sToWorld;
}

// The new level starts as a copy of the one below, so the combined matrix does not change and the
// caches stay valid.
RwBool Rt2dCTMPush(void) {
  GState& s = g_sState;
  if (!s.bOpen || s.iCTM + 1 >= rt2dCTMSTACKDEPTH) {
    return FALSE;
  }
  RwMatrix*& pNext = s.apCTM[s.iCTM + 1];
  if (pNext == nullptr) {
    pNext = RwMatrixCreate();
    if (pNext == nullptr) {
      return FALSE;
    }
  }
  RwMatrixCopy(pNext, s.apCTM[s.iCTM]);
  s.iCTM++;
  return TRUE;
}

RwBool Rt2dCTMPop(void) {
  GState& s = g_sState;
  // The bottom level is never popped, so an open toolkit always has a current matrix.
  if (s.iCTM <= 0) {
    return FALSE;
  }
  s.iCTM--;
  Invalidate(TRUE, TRUE);
  return TRUE;
}

RwBool Rt2dCTMSetIdentity(void) {
  if (CurrentCTM() == nullptr) {
    return FALSE;
  }
  RwMatrixSetIdentity(CurrentCTM());
  Invalidate(TRUE, TRUE);
  return TRUE;
}

// Translate, scale and rotate all act on coordinates before the transformations already present:
// Translate(10, 0) followed by Scale(2, 2) takes (1, 1) to (12, 2).
RwBool Rt2dCTMTranslate(RwReal fX, RwReal fY) {
  if (CurrentCTM() == nullptr) {
    return FALSE;
  }
  const RwV3d sOffset = {fX, fY, 0.0f};
  RwMatrixTranslate(CurrentCTM(), &sOffset, rwCOMBINEPRECONCAT);
  Invalidate(TRUE, TRUE);
  return TRUE;
}

RwBool Rt2dCTMScale(RwReal fX, RwReal fY) {
  if (CurrentCTM() == nullptr) {
    return FALSE;
  }
  const RwV3d sScale = {fX, fY, 1.0f};
  RwMatrixScale(CurrentCTM(), &sScale, rwCOMBINEPRECONCAT);
  Invalidate(TRUE, TRUE);
  return TRUE;
}

RwBool Rt2dCTMRotate(RwReal fDegrees) {
  if (CurrentCTM() == nullptr) {
    return FALSE;
  }
  const RwV3d sAxis = {0.0f, 0.0f, 1.0f};
  RwMatrixRotate(CurrentCTM(), &sAxis, fDegrees, rwCOMBINEPRECONCAT);
  Invalidate(TRUE, TRUE);
  return TRUE;
}

const RwMatrix* Rt2dCTMGet(void) { return CurrentCTM(); }

RwImVertexIndex* Rt2dGetIndexTable(void) { return g_sState.auIndices; }

RwInt32 Rt2dDeviceGetFlatDepthLimit(void) { return g_sState.iDepthLimit; }
