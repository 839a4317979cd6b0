// Camera update, camera clear and presentation, and the device reset that keeps the device
// usable: after a loss, when the window of a windowed device changes size, and when
// vertical synchronisation is switched, every default-pool resource is given back, the
// device is reset and everything is made and set again.
#include "engine/driver/d3d8/d3d8.h"
#include "platform/os/os.h"

namespace {

RwD3D8DeviceState& CameraState() { return *RwD3D8GetDeviceState(); }
IDirect3DDevice8* CameraDevice() { return CameraState().pDevice; }

void CameraReleaseSurface(IDirect3DSurface8* pSurface) {
    if (pSurface) {
        pSurface->pFuncs->Release(pSurface);
    }
}

// Everything of the default pool and every kept shader is given back: a device refuses to
// reset while any of them lives.
void ReleasePhase() {
    IDirect3DDevice8* pDevice = CameraDevice();
    RwD3D8DrawStateCachesInvalidate();
    for (RwUInt32 uStage = 0; uStage < 8; uStage++) {
        pDevice->pFuncs->SetTexture(pDevice, uStage, nullptr);
    }
    pDevice->pFuncs->SetStreamSource(pDevice, 0, nullptr, 0);
    pDevice->pFuncs->SetIndices(pDevice, nullptr, 0);
    RwD3D8Im2DClose();
    RwD3D8Im3DReleaseIndexBuffer();
    RwD3D8ShadersRelease();
    RwD3D8DynamicVertexBuffersRelease();
    RwD3D8VertexBufferPoolRelease();
    RwD3D8RasterReleaseVideoMemory();
    RwFreeListPurgeAllFreeLists();
}

// The device owns both surfaces; they are kept without a reference.
RwBool FetchSurfaces() {
    RwD3D8DeviceState& s = CameraState();
    IDirect3DDevice8* pDevice = s.pDevice;
    IDirect3DSurface8* pSurface = nullptr;
    s.pBackBuffer = nullptr;
    s.pDepthStencil = nullptr;
    if (D3DFailed(pDevice->pFuncs->GetRenderTarget(pDevice, &pSurface)) || !pSurface) {
        return FALSE;
    }
    s.pBackBuffer = pSurface;
    CameraReleaseSurface(pSurface);
    pSurface = nullptr;
    if (D3DSucceeded(pDevice->pFuncs->GetDepthStencilSurface(pDevice, &pSurface)) && pSurface) {
        s.pDepthStencil = pSurface;
        CameraReleaseSurface(pSurface);
    }
    return TRUE;
}

// Each step runs only when every earlier one succeeded.
RwBool RestorePhase() {
    return FetchSurfaces() && RwD3D8RasterRestoreVideoMemory() && RwD3D8VertexBufferPoolRestore() &&
           RwD3D8ShadersRestore() && RwD3D8RenderStateReset() && RwD3D8LightsRestore() && RwD3D8Im2DOpen() &&
           RwD3D8Im3DCreateIndexBuffer() && RwD3D8DynamicVertexBuffersCreate();
}

int32_t ResetDevice() {
    IDirect3DDevice8* pDevice = CameraDevice();
    return pDevice->pFuncs->Reset(pDevice, &CameraState().sPresentParams);
}

// The window-resize reset: the back buffer follows the window's new client size; when the
// device will not take it, the window goes back to the old size instead.
RwBool ResizeReset(RwInt32 iWidth, RwInt32 iHeight) {
    RwD3D8DeviceState& s = CameraState();
    IDirect3DDevice8* pDevice = s.pDevice;
    D3DPRESENT_PARAMETERS& sParams = s.sPresentParams;
    ReleasePhase();
    if (D3DSucceeded(pDevice->pFuncs->TestCooperativeLevel(pDevice)) && sParams.Windowed) {
        sParams.BackBufferWidth = (RwUInt32)iWidth;
        sParams.BackBufferHeight = (RwUInt32)iHeight;
    }
    if (D3DSucceeded(ResetDevice())) {
        if (RestorePhase()) {
            s.sDisplayMode.Width = (RwUInt32)iWidth;
            s.sDisplayMode.Height = (RwUInt32)iHeight;
            return TRUE;
        }
        ReleasePhase();
    }
    if (!sParams.Windowed) {
        return FALSE;
    }
    sParams.BackBufferWidth = s.sDisplayMode.Width;
    sParams.BackBufferHeight = s.sDisplayMode.Height;
    if (D3DFailed(ResetDevice())) {
        return FALSE;
    }
    if (s.pWindow) {
        PlatSetClientSize((PlatWindow*)s.pWindow, (int)s.sDisplayMode.Width, (int)s.sDisplayMode.Height);
    }
    RestorePhase();
    return TRUE;
}

// A window that cannot show anything (minimised, or without area) fails the update before
// the device is touched; a window whose size changed resets the device first.
RwBool WindowReady() {
    RwD3D8DeviceState& s = CameraState();
    if (s.pWindow && PlatIsIconic((PlatWindow*)s.pWindow)) {
        return FALSE;
    }
    RwInt32 iWidth = 0;
    RwInt32 iHeight = 0;
    RwD3D8GetClientSize(&iWidth, &iHeight);
    if (iWidth <= 0 || iHeight <= 0) {
        return FALSE;
    }
    if ((RwUInt32)iWidth != s.sDisplayMode.Width || (RwUInt32)iHeight != s.sDisplayMode.Height) {
        return ResizeReset(iWidth, iHeight);
    }
    return TRUE;
}

// A camera texture becomes the render target, with the camera's own z-buffer; FALSE when it
// cannot (not a render target, or the device refused), and the frame then goes to the back
// buffer.
RwBool TargetCameraTexture(IDirect3DSurface8* pSurface, const RwCamera* pCamera) {
    IDirect3DDevice8* pDevice = CameraDevice();
    D3DSURFACE_DESC sDesc = {};
    if (!pSurface || D3DFailed(pSurface->pFuncs->GetDesc(pSurface, &sDesc)) ||
        !(sDesc.Usage & D3DUSAGE_RENDERTARGET)) {
        return FALSE;
    }
    IDirect3DSurface8* pDepth = nullptr;
    if (pCamera->pZBuffer) {
        const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(RwD3D8RasterGetTop(pCamera->pZBuffer));
        pDepth = pExt ? (IDirect3DSurface8*)pExt->pTexture : nullptr;
    }
    return D3DSucceeded(pDevice->pFuncs->SetRenderTarget(pDevice, pSurface, pDepth));
}

void BackBufferTarget() {
    IDirect3DDevice8* pDevice = CameraDevice();
    pDevice->pFuncs->SetRenderTarget(pDevice, CameraState().pBackBuffer, CameraState().pDepthStencil);
}

// The frame raster's rectangle of the back buffer copied into the texture at the same place.
void CopyToTexture(const RwRaster* pRaster, IDirect3DSurface8* pSurface) {
    IDirect3DDevice8* pDevice = CameraDevice();
    if (!pSurface || !CameraState().pBackBuffer) {
        return;
    }
    const D3DRECT sArea = {pRaster->iOffsetX, pRaster->iOffsetY, pRaster->iOffsetX + pRaster->iWidth,
                           pRaster->iOffsetY + pRaster->iHeight};
    const D3DPOINT sAt = {pRaster->iOffsetX, pRaster->iOffsetY};
    pDevice->pFuncs->CopyRects(pDevice, CameraState().pBackBuffer, &sArea, 1, pSurface, &sAt);
}

void SetViewport(const RwRaster* pRaster) {
    IDirect3DDevice8* pDevice = CameraDevice();
    const D3DVIEWPORT8 sViewport = {(RwUInt32)pRaster->iOffsetX, (RwUInt32)pRaster->iOffsetY,
                                    (RwUInt32)pRaster->iWidth, (RwUInt32)pRaster->iHeight, 0.0f, 1.0f};
    pDevice->pFuncs->SetViewport(pDevice, &sViewport);
}

// The view transform: the inverse of the camera's world placement, x negated (the device's
// camera space has the opposite handedness).
void SetViewTransform(RwCamera* pCamera) {
    RwFrame* pFrame = RwCameraGetFrame(pCamera);
    RwMatrix sInverse;
    const RwMatrix* pLTM = pFrame ? RwFrameGetLTM(pFrame) : nullptr;
    if (pLTM) {
        RwMatrixInvert(&sInverse, pLTM);
    } else {
        RwMatrixSetIdentity(&sInverse);
    }
    const D3DMATRIX sView = {{{-sInverse.right.x, sInverse.right.y, sInverse.right.z, 0.0f},
                              {-sInverse.up.x, sInverse.up.y, sInverse.up.z, 0.0f},
                              {-sInverse.at.x, sInverse.at.y, sInverse.at.z, 0.0f},
                              {-sInverse.pos.x, sInverse.pos.y, sInverse.pos.z, 1.0f}}};
    RwD3D8SetTransform(D3DTS_VIEW, &sView);
}

}  // namespace

void RwD3D8CameraProjection(const RwCamera* pCamera, D3DMATRIX* pMatrix) {
    const RwV2d& r = pCamera->sRecipViewWindow;
    const RwV2d& o = pCamera->sViewOffset;
    const RwReal fNear = pCamera->fNearPlane;
    const RwReal fFar = pCamera->fFarPlane;
    const bool bParallel = pCamera->iProjection == rwPARALLEL;
    const RwReal q = bParallel ? 1.0f / (fFar - fNear) : fFar / (fFar - fNear);
    const RwReal w = bParallel ? 0.0f : 1.0f;
    *pMatrix = {{{r.x, 0.0f, 0.0f, 0.0f},
                 {0.0f, r.y, 0.0f, 0.0f},
                 {o.x * r.x, o.y * r.y, q, w},
                 {-o.x * r.x, -o.y * r.y, -q * fNear, 1.0f - w}}};
}

RwBool RwD3D8DeviceBeginScene(void) {
    RwD3D8DeviceState& s = CameraState();
    IDirect3DDevice8* pDevice = s.pDevice;
    if (s.bInScene) {
        return TRUE;
    }
    int32_t iResult = pDevice->pFuncs->TestCooperativeLevel(pDevice);
    if (iResult == D3DERR_DEVICENOTRESET) {
        iResult = RwD3D8DeviceReset();
        if (iResult == D3DERR_INVALIDCALL && s.sPresentParams.Windowed) {
            // The desktop may have changed depth while the device was lost.
            D3DDISPLAYMODE sDesktop = {0, 0, 0, D3DFMT_UNKNOWN};
            s.pD3D->pFuncs->GetAdapterDisplayMode(s.pD3D, s.uAdapter, &sDesktop);
            s.sDisplayMode.Format = sDesktop.Format;
            s.sPresentParams.BackBufferFormat = sDesktop.Format;
            s.iDisplayDepth = RwD3D8DepthOfFormat(sDesktop.Format);
            iResult = ResetDevice();
            if (D3DSucceeded(iResult)) {
                RestorePhase();
            }
        }
    }
    if (D3DFailed(iResult) || D3DFailed(pDevice->pFuncs->BeginScene(pDevice))) {
        return FALSE;
    }
    s.bInScene = TRUE;
    return TRUE;
}

int32_t RwD3D8DeviceReset(void) {
    ReleasePhase();
    const int32_t iResult = ResetDevice();
    if (D3DSucceeded(iResult)) {
        RestorePhase();
    }
    return iResult;
}

RwBool RwD3D8CameraBeginUpdate(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwD3D8DeviceState& s = CameraState();
    RwCamera* pCamera = (RwCamera*)pInOut;
    if (!pCamera || !pCamera->pFrameBuffer || !s.pDevice) {
        return FALSE;
    }
    RwFpuReforceSinglePrecision();
    // The window is looked at first, so that a minimised window leaves the device alone.
    if (!WindowReady()) {
        return FALSE;
    }
    // The scene begins first: a lost device is reset there, and a reset forgets the
    // transforms, the render target and the viewport this update is about to set.
    if (!RwD3D8DeviceBeginScene()) {
        return FALSE;
    }
    s.pCurrentCamera = pCamera;
    RwD3D8RenderStateSetCameraFogRange(pCamera->fFogPlane, pCamera->fFarPlane);
    SetViewTransform(pCamera);
    D3DMATRIX sProjection;
    RwD3D8CameraProjection(pCamera, &sProjection);
    RwD3D8SetTransform(D3DTS_PROJECTION, &sProjection);

    RwRaster* pRaster = pCamera->pFrameBuffer;
    if (pRaster->uType == rwRASTERTYPECAMERATEXTURE) {
        IDirect3DSurface8* pSurface = RwD3D8RasterGetLevelSurface(RwD3D8RasterGetTop(pRaster), 0);
        s.bCopyToTexture = TargetCameraTexture(pSurface, pCamera) ? FALSE : TRUE;
        CameraReleaseSurface(pSurface);
    }
    SetViewport(pRaster);
    return TRUE;
}

RwBool RwD3D8CameraEndUpdate(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwD3D8DeviceState& s = CameraState();
    RwCamera* pCamera = (RwCamera*)pInOut;
    RwRaster* pRaster = pCamera ? pCamera->pFrameBuffer : nullptr;
    if (pRaster && pRaster->uType == rwRASTERTYPECAMERATEXTURE && s.pDevice) {
        if (s.bCopyToTexture) {
            IDirect3DSurface8* pSurface = RwD3D8RasterGetLevelSurface(RwD3D8RasterGetTop(pRaster), 0);
            CopyToTexture(pRaster, pSurface);
            CameraReleaseSurface(pSurface);
            s.bCopyToTexture = FALSE;
        }
        BackBufferTarget();
    }
    s.pCurrentCamera = nullptr;
    return TRUE;
}

RwBool RwD3D8CameraClear(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwD3D8DeviceState& s = CameraState();
    IDirect3DDevice8* pDevice = s.pDevice;
    RwCamera* pCamera = (RwCamera*)pOut;
    const RwRGBA* pColour = (const RwRGBA*)pInOut;
    if (!pCamera || !pCamera->pFrameBuffer || !pDevice) {
        return FALSE;
    }
    RwUInt32 uColour = 0;
    if ((iNumber & rwCAMERACLEARIMAGE) && pColour) {
        uColour = ((RwUInt32)pColour->alpha << 24) | ((RwUInt32)pColour->red << 16) |
                  ((RwUInt32)pColour->green << 8) | pColour->blue;
    }
    if (!WindowReady()) {
        return FALSE;
    }
    RwRaster* pRaster = pCamera->pFrameBuffer;
    if (pRaster->uType == rwRASTERTYPECAMERATEXTURE) {
        IDirect3DSurface8* pSurface = RwD3D8RasterGetLevelSurface(RwD3D8RasterGetTop(pRaster), 0);
        const RwBool bTarget = TargetCameraTexture(pSurface, pCamera);
        SetViewport(pRaster);
        RwUInt32 uFlags = (RwUInt32)iNumber & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
        if (!pCamera->pZBuffer) {
            uFlags &= ~(RwUInt32)(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
        }
        if (!s.bStencil) {
            uFlags &= ~(RwUInt32)D3DCLEAR_STENCIL;
        }
        pDevice->pFuncs->Clear(pDevice, 0, nullptr, uFlags, uColour, 1.0f, 0);
        if (!bTarget) {
            CopyToTexture(pRaster, pSurface);
        }
        BackBufferTarget();
        CameraReleaseSurface(pSurface);
        return TRUE;
    }
    SetViewport(pRaster);
    RwUInt32 uFlags = 0;
    if (iNumber & rwCAMERACLEARIMAGE) {
        uFlags |= D3DCLEAR_TARGET;
    }
    if (iNumber & rwCAMERACLEARZ) {
        uFlags |= D3DCLEAR_ZBUFFER;
    }
    if ((iNumber & (rwCAMERACLEARZ | rwCAMERACLEARSTENCIL)) && s.bStencil) {
        uFlags |= D3DCLEAR_STENCIL;
    }
    pDevice->pFuncs->Clear(pDevice, 0, nullptr, uFlags, uColour, 1.0f, 0);
    return TRUE;
}

RwBool RwD3D8RasterShowRaster(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwD3D8DeviceState& s = CameraState();
    IDirect3DDevice8* pDevice = s.pDevice;
    if (!pDevice) {
        return FALSE;
    }
    if (s.bInScene) {
        pDevice->pFuncs->EndScene(pDevice);
        s.bInScene = FALSE;
    }
    const bool bVSync = (iNumber & 1) != 0;
    D3DPRESENT_PARAMETERS& sParams = s.sPresentParams;
    bool bChanged = false;
    if (sParams.Windowed) {
        if (bVSync && sParams.SwapEffect == D3DSWAPEFFECT_COPY) {
            sParams.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
            bChanged = true;
        } else if (!bVSync && sParams.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC) {
            sParams.SwapEffect = D3DSWAPEFFECT_COPY;
            bChanged = true;
        }
    } else if (bVSync && sParams.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE) {
        sParams.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
        bChanged = true;
    } else if (!bVSync && sParams.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_ONE) {
        sParams.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        bChanged = true;
    }
    if (bChanged) {
        RwD3D8DeviceReset();
    }
    int32_t iResult = pDevice->pFuncs->Present(pDevice, nullptr, nullptr, nullptr, nullptr);
    if (iResult == D3DERR_DEVICELOST) {
        iResult = pDevice->pFuncs->TestCooperativeLevel(pDevice);
        if (iResult == D3DERR_DEVICENOTRESET) {
            RwD3D8DeviceReset();
        }
    }
    return D3DSucceeded(iResult);
}
