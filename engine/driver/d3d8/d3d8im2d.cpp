// Immediate-mode 2D: screen-space vertices drawn as lines, triangles and primitives. Batches
// are appended to a vertex buffer with no-overwrite locks and the buffer is discarded only
// when the next batch does not fit, so the device never waits for earlier 2D draws.
#include <cstring>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/pipe/p2/p2.h"

namespace {

// Size of one vertex in bytes. Offsets in this code count vertices, so they are multiplied by this
// wherever a lock needs a byte position.
constexpr RwUInt32 kStride = sizeof(RwIm2DVertex);
constexpr RwUInt32 kUsage = D3DUSAGE_WRITEONLY | D3DUSAGE_DONOTCLIP | D3DUSAGE_DYNAMIC;
// No-overwrite promises the driver that nothing already handed to a draw will be touched, so the
// lock need not wait. That holds only while each batch starts at or after the end of the last one
// drawn.
constexpr RwUInt32 kAppendLock = D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK;
// Discard gives up the old contents. The driver can supply fresh memory while earlier draws finish
// with the old, which is what makes writing from offset 0 again possible.
constexpr RwUInt32 kRestartLock = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;
// A device that transforms in software and has room to spare gets a buffer of its own.
constexpr RwUInt32 kOwnBufferMinTextureMemory = 8388608;

// State shared by every draw here. Between TakeRoom and the draw, uVertexOffset is the first
// vertex of the current batch; after the draw it is moved past that batch. uIndexOffset does the
// same for the index buffer.
RwD3D8Im2DBuffers g_sIm2D = {FALSE, nullptr, 0, nullptr, 0};

RwD3D8DeviceState& Im2dState() { return *RwD3D8GetDeviceState(); }
IDirect3DDevice8* Im2dDevice() { return Im2dState().pDevice; }

// The device's primitive type for an engine one, or 0 for a type it does not know.
RwUInt32 Im2dDeviceType(RwInt32 iPrimType) {
    switch (iPrimType) {
    case rwPRIMTYPELINELIST:
        return D3DPT_LINELIST;
    case rwPRIMTYPEPOLYLINE:
        return D3DPT_LINESTRIP;
    case rwPRIMTYPETRILIST:
        return D3DPT_TRIANGLELIST;
    case rwPRIMTYPETRISTRIP:
        return D3DPT_TRIANGLESTRIP;
    case rwPRIMTYPETRIFAN:
        return D3DPT_TRIANGLEFAN;
    case rwPRIMTYPEPOINTLIST:
        return D3DPT_POINTLIST;
    default:
        return 0;
    }
}

// How many primitives iCount vertices or indices make. Lists round down, so 7 entries in a
// triangle list give 2 triangles and the last entry is not drawn. Strips and fans share vertices,
// so 5 entries give 3 triangles. Too few entries give zero or less (1 in a strip gives -1), which
// callers must reject before converting to unsigned.
RwInt32 Im2dPrimitiveCount(RwInt32 iPrimType, RwInt32 iCount) {
    switch (iPrimType) {
    case rwPRIMTYPELINELIST:
        return iCount / 2;
    case rwPRIMTYPEPOLYLINE:
        return iCount - 1;
    case rwPRIMTYPETRILIST:
        return iCount / 3;
    case rwPRIMTYPETRISTRIP:
    case rwPRIMTYPETRIFAN:
        return iCount - 2;
    default:
        return iCount;
    }
}

// Room for k vertices: in the own buffer after what earlier batches wrote (from its start,
// discarding them, when the batch does not fit), or in the shared dynamic buffers. The
// buffer's first vertex of the batch becomes the vertex offset.
RwIm2DVertex* TakeRoom(RwUInt32 uCount, IDirect3DVertexBuffer8** ppBuffer) {
    uint8_t* pData = nullptr;
    if (g_sIm2D.bOwnBuffer) {
        // A batch bigger than the whole buffer would be locked past its end.
        if (uCount > kRwD3D8Im2DOwnBufferVertices) {
            return nullptr;
        }
        RwUInt32 uFlags = kAppendLock;
        // An exact fit still appends. If the buffer held 100 vertices and the offset were 90, a
        // batch of 10 would go in at 90, while a batch of 20 would restart at 0 with a discard.
        if (g_sIm2D.uVertexOffset + uCount > kRwD3D8Im2DOwnBufferVertices) {
            g_sIm2D.uVertexOffset = 0;
            uFlags = kRestartLock;
        }
        IDirect3DVertexBuffer8* pBuffer = g_sIm2D.pVertexBuffer;
        if (D3DFailed(pBuffer->pFuncs->Lock(pBuffer, g_sIm2D.uVertexOffset * kStride, uCount * kStride, &pData,
                                            uFlags))) {
            return nullptr;
        }
        *ppBuffer = pBuffer;
        // The buffer is returned still locked, so the caller must unlock it before drawing. The
        // offset is not advanced here, because the draw still needs it as its start.
        return (RwIm2DVertex*)pData;
    }
    void* pLocked = nullptr;
    RwUInt32 uBase = 0;
    if (!RwD3D8DynamicVertexBufferLock(kStride, uCount, ppBuffer, &pLocked, &uBase)) {
        return nullptr;
    }
    // In the shared buffers the position comes from the lock, so whatever offset the previous
    // batch left is replaced.
    g_sIm2D.uVertexOffset = uBase;
    return (RwIm2DVertex*)pLocked;
}

// Where the raster being drawn to sits inside its top raster: the current camera's frame
// raster, or (for the primitive entry) the raster context when no camera is in update.
void DrawOffset(bool bUseContext, RwReal* pfX, RwReal* pfY) {
    const RwCamera* pCamera = Im2dState().pCurrentCamera;
    const RwRaster* pRaster = pCamera ? pCamera->pFrameBuffer : nullptr;
    if (!pRaster && bUseContext) {
        pRaster = RwRasterGetCurrentContext();
    }
    *pfX = pRaster ? (RwReal)pRaster->iOffsetX : 0.0f;
    *pfY = pRaster ? (RwReal)pRaster->iOffsetY : 0.0f;
}

// Works on the copy in the buffer, leaving the caller's array unchanged. With a raster offset of
// (64, 32), a vertex at (10, 5) lands at (74, 37).
void PlaceVertex(RwIm2DVertex* pTo, const RwIm2DVertex& sFrom, RwReal fX, RwReal fY) {
    *pTo = sFrom;
    pTo->fX += fX;
    pTo->fY += fY;
}

// Call after the buffer is unlocked and just before the draw. The vertex format code stands in for
// a shader handle and pixel shader 0 turns pixel shaders off, so the fixed pipeline draws the
// batch. Clipping is off to match the do-not-clip usage of the own buffer. The flush comes last so
// that the states set above it are included.
void SetRenderStates(IDirect3DVertexBuffer8* pBuffer) {
    RwD3D8SetVertexShader(kRwD3D8Im2DFVF);
    RwD3D8SetPixelShader(0);
    RwD3D8SetRenderState(D3DRS_CLIPPING, FALSE);
    RwD3D8SetRenderState(D3DRS_LIGHTING, FALSE);
    RwD3D8SetStreamSource(0, pBuffer, kStride);
    RwD3D8RenderStateFlushCache();
}

// Draws the chosen vertices (by index into the array) unindexed; every index must name a
// vertex of the array.
RwBool DrawChosen(RwInt32 iPrimType, const RwIm2DVertex* pVertices, RwInt32 iNumVertices,
                  const RwImVertexIndex* pIndices, RwInt32 iCount, bool bUseContext) {
    const RwUInt32 uType = Im2dDeviceType(iPrimType);
    const RwInt32 iPrimitives = Im2dPrimitiveCount(iPrimType, iCount);
    if (!pVertices || uType == 0 || iCount <= 0 || iPrimitives <= 0 || !Im2dDevice()) {
        return FALSE;
    }
    // All indices are checked before any room is taken, so a bad one fails without leaving a
    // buffer locked or a batch half written.
    if (pIndices) {
        for (RwInt32 i = 0; i < iCount; i++) {
            if ((RwInt32)pIndices[i] >= iNumVertices) {
                return FALSE;
            }
        }
    } else if (iCount > iNumVertices) {
        return FALSE;
    }
    IDirect3DVertexBuffer8* pBuffer = nullptr;
    RwIm2DVertex* pRoom = TakeRoom((RwUInt32)iCount, &pBuffer);
    if (!pRoom) {
        return FALSE;
    }
    RwReal fX = 0.0f;
    RwReal fY = 0.0f;
    DrawOffset(bUseContext, &fX, &fY);
    for (RwInt32 i = 0; i < iCount; i++) {
        // Indices are resolved here: entry i of the batch is the vertex that index i names. A
        // vertex named twice is written twice, and no index buffer is needed.
        PlaceVertex(&pRoom[i], pVertices[pIndices ? pIndices[i] : i], fX, fY);
    }
    pBuffer->pFuncs->Unlock(pBuffer);
    SetRenderStates(pBuffer);
    IDirect3DDevice8* pDevice = Im2dDevice();
    const int32_t iResult = pDevice->pFuncs->DrawPrimitive(pDevice, (D3DPRIMITIVETYPE)uType, g_sIm2D.uVertexOffset,
                                                           (RwUInt32)iPrimitives);
    // Advanced only now because the draw above starts at the old value. It moves even if the draw
    // failed, so those vertices are simply skipped.
    g_sIm2D.uVertexOffset += (RwUInt32)iCount;
    return D3DSucceeded(iResult);
}

}  // namespace

const RwD3D8Im2DBuffers* RwD3D8Im2DGetBuffers(void) { return &g_sIm2D; }

// Needs a device, and a matching RwD3D8Im2DClose before it is called again, since the buffer
// pointers are overwritten without being released. Failing to get an own vertex buffer is not an
// error, because TakeRoom then uses the shared ones. Failing to get the index buffer is, and
// undoes the whole open.
RwBool RwD3D8Im2DOpen(void) {
    RwD3D8DeviceState& s = Im2dState();
    IDirect3DDevice8* pDevice = s.pDevice;
    g_sIm2D.bOwnBuffer = FALSE;
    if (!pDevice) {
        return FALSE;
    }
    if (!(s.sCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) &&
        pDevice->pFuncs->GetAvailableTextureMem(pDevice) > kOwnBufferMinTextureMemory) {
        IDirect3DVertexBuffer8* pBuffer = nullptr;
        if (D3DSucceeded(pDevice->pFuncs->CreateVertexBuffer(pDevice, kRwD3D8Im2DOwnBufferVertices * kStride, kUsage,
                                                             kRwD3D8Im2DFVF, D3DPOOL_DEFAULT, &pBuffer))) {
            g_sIm2D.pVertexBuffer = pBuffer;
            g_sIm2D.bOwnBuffer = TRUE;
            g_sIm2D.uVertexOffset = 0;
        }
    }
    g_sIm2D.uIndexOffset = 0;
    if (D3DFailed(pDevice->pFuncs->CreateIndexBuffer(pDevice, kRwD3D8Im2DIndices * sizeof(RwImVertexIndex), kUsage,
                                                     D3DFMT_INDEX16, D3DPOOL_DEFAULT, &g_sIm2D.pIndexBuffer))) {
        // Cleared first so that the close below releases only the vertex buffer, if one was
        // created.
        g_sIm2D.pIndexBuffer = nullptr;
        RwD3D8Im2DClose();
        return FALSE;
    }
    return TRUE;
}

// Releases only what RwD3D8Im2DOpen created; the shared dynamic buffers are left alone. Pointers
// are cleared as they are released, so a second call does nothing.
void RwD3D8Im2DClose(void) {
    if (g_sIm2D.bOwnBuffer && g_sIm2D.pVertexBuffer) {
        g_sIm2D.pVertexBuffer->pFuncs->Release(g_sIm2D.pVertexBuffer);
    }
    g_sIm2D.pVertexBuffer = nullptr;
    g_sIm2D.bOwnBuffer = FALSE;
    if (g_sIm2D.pIndexBuffer) {
        g_sIm2D.pIndexBuffer->pFuncs->Release(g_sIm2D.pIndexBuffer);
        g_sIm2D.pIndexBuffer = nullptr;
    }
}

RwBool RwD3D8Im2DRenderLine(RwIm2DVertex* pVertices, RwInt32 iNumVertices, RwInt32 iVert1, RwInt32 iVert2) {
    if (iVert1 < 0 || iVert2 < 0) {
        return FALSE;
    }
    const RwImVertexIndex aIndices[2] = {(RwImVertexIndex)iVert1, (RwImVertexIndex)iVert2};
    // An index too large for RwImVertexIndex changes value in the cast and is caught here. With
    // 16-bit indices, 65536 would become 0 and silently draw from the wrong vertex. The check
    // against iNumVertices is left to DrawChosen.
    if (iVert1 != aIndices[0] || iVert2 != aIndices[1]) {
        return FALSE;
    }
    return DrawChosen(rwPRIMTYPELINELIST, pVertices, iNumVertices, aIndices, 2, false);
}

RwBool RwD3D8Im2DRenderTriangle(RwIm2DVertex* pVertices, RwInt32 iNumVertices, RwInt32 iVert1, RwInt32 iVert2,
                                RwInt32 iVert3) {
    if (iVert1 < 0 || iVert2 < 0 || iVert3 < 0) {
        return FALSE;
    }
    const RwImVertexIndex aIndices[3] = {(RwImVertexIndex)iVert1, (RwImVertexIndex)iVert2,
                                         (RwImVertexIndex)iVert3};
    // Same check for values lost in the narrowing cast as in RwD3D8Im2DRenderLine.
    if (iVert1 != aIndices[0] || iVert2 != aIndices[1] || iVert3 != aIndices[2]) {
        return FALSE;
    }
    return DrawChosen(rwPRIMTYPETRILIST, pVertices, iNumVertices, aIndices, 3, false);
}

RwBool RwD3D8Im2DRenderPrimitive(RwInt32 iPrimType, RwIm2DVertex* pVertices, RwInt32 iNumVertices) {
    // With no indices, the vertices are taken in array order and the count serves as both batch
    // size and limit.
    return DrawChosen(iPrimType, pVertices, iNumVertices, nullptr, iNumVertices, true);
}

RwBool RwD3D8Im2DRenderIndexedPrimitive(RwInt32 iPrimType, RwIm2DVertex* pVertices, RwInt32 iNumVertices,
                                        RwImVertexIndex* pIndices, RwInt32 iNumIndices) {
    if (!pIndices) {
        return FALSE;
    }
    // Picks whichever way writes fewer vertices. Six indices into 24 vertices write just 6
    // vertices, unindexed. A quad of 4 vertices and 6 indices goes on to the indexed path and
    // writes 4 vertices plus 6 indices for its 2 triangles.
    if (iNumIndices <= iNumVertices) {
        // No more indices than vertices: the chosen vertices are written out in order.
        return DrawChosen(iPrimType, pVertices, iNumVertices, pIndices, iNumIndices, false);
    }
    const RwUInt32 uType = Im2dDeviceType(iPrimType);
    const RwInt32 iPrimitives = Im2dPrimitiveCount(iPrimType, iNumIndices);
    // The index buffer is required only on this path. A batch with more indices than the whole
    // buffer holds is refused, as restarting at 0 could not make it fit.
    if (!pVertices || uType == 0 || iNumVertices <= 0 || iPrimitives <= 0 || !Im2dDevice() || !g_sIm2D.pIndexBuffer ||
        (RwUInt32)iNumIndices > kRwD3D8Im2DIndices) {
        return FALSE;
    }
    for (RwInt32 i = 0; i < iNumIndices; i++) {
        if ((RwInt32)pIndices[i] >= iNumVertices) {
            return FALSE;
        }
    }
    IDirect3DVertexBuffer8* pBuffer = nullptr;
    RwIm2DVertex* pRoom = TakeRoom((RwUInt32)iNumVertices, &pBuffer);
    if (!pRoom) {
        return FALSE;
    }
    RwReal fX = 0.0f;
    RwReal fY = 0.0f;
    DrawOffset(false, &fX, &fY);
    for (RwInt32 i = 0; i < iNumVertices; i++) {
        PlaceVertex(&pRoom[i], pVertices[i], fX, fY);
    }
    pBuffer->pFuncs->Unlock(pBuffer);

    const RwUInt32 uIndices = (RwUInt32)iNumIndices;
    RwUInt32 uFlags = kAppendLock;
    // The index buffer wraps on its own, independently of the vertex buffer, so either may restart
    // while the other appends.
    if (g_sIm2D.uIndexOffset + uIndices > kRwD3D8Im2DIndices) {
        g_sIm2D.uIndexOffset = 0;
        uFlags = kRestartLock;
    }
    IDirect3DIndexBuffer8* pIndexBuffer = g_sIm2D.pIndexBuffer;
    uint8_t* pData = nullptr;
    if (D3DFailed(pIndexBuffer->pFuncs->Lock(pIndexBuffer, g_sIm2D.uIndexOffset * sizeof(RwImVertexIndex),
                                             uIndices * sizeof(RwImVertexIndex), &pData, uFlags))) {
        return FALSE;
    }
    memcpy(pData, pIndices, uIndices * sizeof(RwImVertexIndex));
    pIndexBuffer->pFuncs->Unlock(pIndexBuffer);

    SetRenderStates(pBuffer);
    // The vertex offset is passed as the base added to each index, so the caller's indices can be
    // copied unchanged. With the batch at vertex 40, index 3 fetches vertex 43.
    RwD3D8SetIndices(pIndexBuffer, g_sIm2D.uVertexOffset);
    IDirect3DDevice8* pDevice = Im2dDevice();
    // The vertex range starts at 0 because it is relative to the base set above, while the index
    // start is an absolute position in the index buffer.
    const int32_t iResult = pDevice->pFuncs->DrawIndexedPrimitive(pDevice, (D3DPRIMITIVETYPE)uType, 0,
                                                                  (RwUInt32)iNumVertices, g_sIm2D.uIndexOffset,
                                                                  (RwUInt32)iPrimitives);
    // Both offsets move together once the draw has used them, so the next append lands after this
    // batch in each buffer.
    g_sIm2D.uIndexOffset += uIndices;
    g_sIm2D.uVertexOffset += (RwUInt32)iNumVertices;
    return D3DSucceeded(iResult);
}
