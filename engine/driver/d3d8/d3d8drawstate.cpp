// The draw-state caches (shaders, stream, indices, transforms, lights) and the driver's
// vertex-buffer resources: the dynamic-buffer pool that survives device resets, the four
// shared dynamic buffers filled in turn, managed index buffers and the kept shaders that a
// reset must create again.
#include <cstring>
#include <initializer_list>

#include "engine/driver/d3d8/d3d8.h"

namespace {

// Sits between the engine and the Direct3D device and drops calls that would set what is already
// set: the caching setters compare with the last recorded value, call the device on a difference
// and record the new value. This holds only as long as such state is changed through these
// functions. Vertex buffers and shaders are kept in linked lists together with the address of the
// owner's variable, so the release and restore functions can clear and refill that variable around
// a device reset. RwD3D8DynamicVertexBufferLock hands out space from shared buffers taken from the
// same pool.
IDirect3DVertexBuffer8* const kStreamNotSent = (IDirect3DVertexBuffer8*)(uintptr_t)kRwD3D8NotSent;
// Null is a real value for a binding, since it unbinds the buffer, so "nothing sent yet" needs a
// pointer that matches no buffer. It is compared and must not be dereferenced.
IDirect3DIndexBuffer8* const kIndicesNotSent = (IDirect3DIndexBuffer8*)(uintptr_t)kRwD3D8NotSent;

// What was last sent for one light, kept so that RwD3D8LightsRestore can send it again. iEnabled
// holds exactly 0 or 1, which lets RwD3D8EnableLight compare it directly.
struct S_Light {
    D3DLIGHT8 sLight;
    RwInt32 iEnabled;
};

// Enough to create the shader a second time. The declaration and function are pointers to the
// creator's data and not copies, so that data has to outlive the record.
struct S_KeptVertexShader {
    const RwUInt32* puDeclaration;
    const RwUInt32* puFunction;
    // The address of the creator's handle variable. The current handle is read through it and a
    // new one is written through it, and the value 0 marks a shader that has been released and
    // awaits its restoration.
    RwUInt32* puHandle;
    RwUInt32 uUsage;
    S_KeptVertexShader* pNext;
};

struct S_KeptPixelShader {
    const RwUInt32* puFunction;
    RwUInt32* puHandle;
    S_KeptPixelShader* pNext;
};

// The last matrix recorded for each transform state, indexed by the state number itself.
// D3DTS_WORLD is 256 in Direct3D 8, so the table has to reach beyond that. A null entry means
// nothing is recorded and the next RwD3D8SetTransform goes to the device.
D3DMATRIX* g_apTransforms[kRwD3D8TransformSlots];
RwFreeList* g_pMatrixFreeList = nullptr;
D3DMATERIAL8 g_sMaterial;
// Multiplied into the ambient colour of each material, so a change shows with the next
// RwD3D8SetSurfaceProperties and not before.
D3DCOLORVALUE g_sAmbientSum = {0.0f, 0.0f, 0.0f, 1.0f};
// Indexed by light number and grown to the highest number set so far; g_iLightCount is the number
// of entries, not of lights that are on.
S_Light* g_asLights = nullptr;
RwInt32 g_iLightCount = 0;

RwFreeList* g_pPoolNodeFreeList = nullptr;
// All pooled buffers, both those in use and those free for reuse. The iInUse flag tells them
// apart.
RwD3D8PooledVertexBuffer* g_pPool = nullptr;
RwD3D8SharedVertexBuffer g_asShared[4];
// The slot that was filled last, and the first one RwD3D8DynamicVertexBufferLock tries.
RwUInt32 g_uCurrentShared = 0;

RwFreeList* g_pVertexShaderFreeList = nullptr;
RwFreeList* g_pPixelShaderFreeList = nullptr;
S_KeptVertexShader* g_pVertexShaders = nullptr;
S_KeptPixelShader* g_pPixelShaders = nullptr;

const D3DMATRIX kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

RwD3D8DeviceState& DrawStateState() { return *RwD3D8GetDeviceState(); }
IDirect3DDevice8* DrawStateDevice() { return DrawStateState().pDevice; }
// Decides where pooled buffers live. With hardware transform they are in the default pool, which
// does not survive a device reset; without it they are in system memory, and the pool's release
// and restore functions have nothing to do.
bool HardwareTnL() { return (DrawStateState().sCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0; }

void ReleaseBuffer(IDirect3DVertexBuffer8* pBuffer) {
    if (pBuffer) {
        pBuffer->pFuncs->Release(pBuffer);
    }
}

// Without a device the call reports an error code as a failed creation would, so callers need a
// single test.
int32_t CreatePoolBuffer(RwUInt32 uSize, RwUInt32 uFVF, D3DPOOL ePool, IDirect3DVertexBuffer8** ppBuffer) {
    IDirect3DDevice8* pDevice = DrawStateDevice();
    if (!pDevice) {
        return D3DERR_INVALIDCALL;
    }
    return pDevice->pFuncs->CreateVertexBuffer(pDevice, uSize, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, uFVF, ePool,
                                               ppBuffer);
}

// Gives the matrices back before the free list is purged or destroyed. Every slot is set to null,
// so no slot points into memory the list has let go.
void EmptyTransformSlots() {
    for (RwUInt32 i = 0; i < kRwD3D8TransformSlots; i++) {
        if (g_apTransforms[i] && g_pMatrixFreeList) {
            RwFreeListFree(g_pMatrixFreeList, g_apTransforms[i]);
        }
        g_apTransforms[i] = nullptr;
    }
}

// Takes a matrix from the free list on first use, and its contents are undefined until the caller
// writes them. The result can be null, in which case the state simply goes uncached and is sent on
// each call. The caller has to check uState.
D3DMATRIX* SlotMatrix(RwUInt32 uState) {
    if (!g_apTransforms[uState] && g_pMatrixFreeList) {
        g_apTransforms[uState] = (D3DMATRIX*)RwFreeListAlloc(g_pMatrixFreeList);
    }
    return g_apTransforms[uState];
}

// Changes the record alone and sends nothing to the device.
void WorldSlotIdentity() {
    D3DMATRIX* pWorld = SlotMatrix(D3DTS_WORLD);
    if (pWorld) {
        *pWorld = kIdentity;
    }
}

void FreeLights() {
    if (g_asLights) {
        RwFree(g_asLights);
        g_asLights = nullptr;
    }
    g_iLightCount = 0;
}

RwD3D8PooledVertexBuffer* PoolNodeOf(IDirect3DVertexBuffer8* pBuffer) {
    for (RwD3D8PooledVertexBuffer* p = g_pPool; p; p = p->pNext) {
        if (p->pBuffer == pBuffer) {
            return p;
        }
    }
    return nullptr;
}

// Walks the links by address, so the head of the list needs no special case. It frees the node but
// not a buffer in it, which must have been released before.
void UnlinkPoolNode(RwD3D8PooledVertexBuffer* pNode) {
    for (RwD3D8PooledVertexBuffer** pp = &g_pPool; *pp; pp = &(*pp)->pNext) {
        if (*pp == pNode) {
            *pp = pNode->pNext;
            break;
        }
    }
    RwFreeListFree(g_pPoolNodeFreeList, pNode);
}

// Converts a vertex or index count into a primitive count: 10 vertices make 3 triangles as a list
// and 8 as a strip or fan. The lower bounds keep the unsigned subtraction from wrapping to a huge
// count on empty input. Point lists count as 0 for indexed drawing, which Direct3D 8 does not
// offer for points.
RwUInt32 DrawStatePrimitiveCount(RwUInt32 uType, RwUInt32 uCount, bool bPointsCount) {
    switch (uType) {
    case D3DPT_POINTLIST:
        return bPointsCount ? uCount : 0;
    case D3DPT_LINELIST:
        return uCount / 2;
    case D3DPT_LINESTRIP:
        return uCount >= 1 ? uCount - 1 : 0;
    case D3DPT_TRIANGLELIST:
        return uCount / 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return uCount >= 2 ? uCount - 2 : 0;
    default:
        return 0;
    }
}

// Compares bits and not values. Zero and minus zero therefore differ, which costs one extra device
// call at worst, while a NaN equals itself and is not sent again and again.
bool SameFloat(float a, float b) { return memcmp(&a, &b, sizeof a) == 0; }
bool SameVector(const D3DVECTOR& a, const D3DVECTOR& b) { return memcmp(&a, &b, sizeof a) == 0; }

// Only what shapes the lighting of the engine's lights is compared.
bool SameLight(const D3DLIGHT8& a, const D3DLIGHT8& b) {
    if (a.Type != b.Type || !SameFloat(a.Diffuse.r, b.Diffuse.r) || !SameFloat(a.Diffuse.g, b.Diffuse.g) ||
        !SameFloat(a.Diffuse.b, b.Diffuse.b)) {
        return false;
    }
    switch (a.Type) {
    case D3DLIGHT_POINT:
        return SameVector(a.Position, b.Position) && SameFloat(a.Range, b.Range);
    case D3DLIGHT_SPOT:
        return SameVector(a.Position, b.Position) && SameVector(a.Direction, b.Direction) &&
               SameFloat(a.Range, b.Range) && SameFloat(a.Theta, b.Theta) && SameFloat(a.Phi, b.Phi);
    case D3DLIGHT_DIRECTIONAL:
        return SameVector(a.Direction, b.Direction);
    default:
        return true;
    }
}

}  // namespace

RwD3D8SharedVertexBuffer* RwD3D8GetSharedVertexBuffers(RwUInt32* puCurrent) {
    if (puCurrent) {
        *puCurrent = g_uCurrentShared;
    }
    return g_asShared;
}

RwD3D8PooledVertexBuffer* RwD3D8GetVertexBufferPool(void) { return g_pPool; }

// Makes the caches forget what the device holds, without calling it. The sentinels match no real
// handle or buffer, so the next setter call for each goes through.
void RwD3D8DrawStateCachesInvalidate(void) {
    RwD3D8DeviceState& s = DrawStateState();
    s.uVertexShader = kRwD3D8NotSent;
    s.uPixelShader = kRwD3D8NotSent;
    s.pStreamSource = kStreamNotSent;
    s.uStreamStride = 0;
    s.pIndexBuffer = kIndicesNotSent;
    s.uBaseVertexIndex = 0;
    RwD3D8TransformCacheReset();
    memset(&g_sMaterial, 0, sizeof g_sMaterial);
}

// Goes further than the invalidation by dropping the recorded lights as well. RwD3D8EnableLight
// then ignores a light until RwD3D8SetLight has described it again.
IDirect3DDevice8* RwD3D8DeviceResetStateCache(void) {
    RwD3D8DrawStateCachesInvalidate();
    FreeLights();
    return DrawStateState().pDevice;
}

void RwD3D8TransformCacheReset(void) {
    EmptyTransformSlots();
    // The slots have been emptied by now, so the purge finds the matrices already returned. The
    // first call has no list yet and creates it.
    if (g_pMatrixFreeList) {
        RwFreeListPurge(g_pMatrixFreeList);
    } else {
        g_pMatrixFreeList = RwFreeListCreate(sizeof(D3DMATRIX), 15, 16);
    }
    WorldSlotIdentity();
    // The slot holds identity but the flag says otherwise on purpose: the device has not been
    // told, so the next request for an identity world matrix is sent and not skipped.
    DrawStateState().iWorldIsIdentity = 0;
}

// The matrices go back to the free list before it is destroyed. A later RwD3D8TransformCacheReset
// creates the list again, so the driver can be stopped and started repeatedly.
void RwD3D8DrawStateCachesClose(void) {
    EmptyTransformSlots();
    if (g_pMatrixFreeList) {
        RwFreeListDestroy(g_pMatrixFreeList);
        g_pMatrixFreeList = nullptr;
    }
    FreeLights();
}

RwBool RwD3D8SetVertexShader(RwUInt32 uHandle) {
    RwD3D8DeviceState& s = DrawStateState();
    if (s.uVertexShader == uHandle) {
        return TRUE;
    }
    if (D3DFailed(s.pDevice->pFuncs->SetVertexShader(s.pDevice, uHandle))) {
        // After a failure it is unclear what the device holds, so the cache forgets the handle. A
        // second call with the same or the earlier handle then reaches the device.
        s.uVertexShader = kRwD3D8NotSent;
        return FALSE;
    }
    s.uVertexShader = uHandle;
    return TRUE;
}

RwBool RwD3D8SetPixelShader(RwUInt32 uHandle) {
    RwD3D8DeviceState& s = DrawStateState();
    if (s.uPixelShader == uHandle) {
        return TRUE;
    }
    if (D3DFailed(s.pDevice->pFuncs->SetPixelShader(s.pDevice, uHandle))) {
        s.uPixelShader = kRwD3D8NotSent;
        return FALSE;
    }
    s.uPixelShader = uHandle;
    return TRUE;
}

RwBool RwD3D8SetStreamSource(RwUInt32 uStream, IDirect3DVertexBuffer8* pBuffer, RwUInt32 uStride) {
    RwD3D8DeviceState& s = DrawStateState();
    // Buffer and stride are compared together, because the same buffer read with another stride
    // yields different vertices.
    if (s.pStreamSource == pBuffer && s.uStreamStride == uStride) {
        return TRUE;
    }
    const int32_t iResult = s.pDevice->pFuncs->SetStreamSource(s.pDevice, uStream, pBuffer, uStride);
    s.pStreamSource = pBuffer;
    s.uStreamStride = uStride;
    return D3DSucceeded(iResult);
}

RwBool RwD3D8SetIndices(IDirect3DIndexBuffer8* pBuffer, RwUInt32 uBaseVertexIndex) {
    RwD3D8DeviceState& s = DrawStateState();
    // In Direct3D 8 the base vertex belongs to this call and not to the draw call. Meshes that
    // share an index buffer but start at different vertices, as RwD3D8DynamicVertexBufferLock
    // reports them, therefore need a new call.
    if (s.pIndexBuffer == pBuffer && s.uBaseVertexIndex == uBaseVertexIndex) {
        return TRUE;
    }
    const int32_t iResult = s.pDevice->pFuncs->SetIndices(s.pDevice, pBuffer, uBaseVertexIndex);
    s.pIndexBuffer = pBuffer;
    s.uBaseVertexIndex = uBaseVertexIndex;
    return D3DSucceeded(iResult);
}

// A null matrix stands for identity. The comparison comes before SlotMatrix on purpose: a slot
// allocated first would hold undefined contents and could not be compared.
RwBool RwD3D8SetTransform(RwUInt32 uState, const D3DMATRIX* pMatrix) {
    if (uState >= kRwD3D8TransformSlots) {
        return FALSE;
    }
    const D3DMATRIX& sNew = pMatrix ? *pMatrix : kIdentity;
    if (g_apTransforms[uState] && memcmp(g_apTransforms[uState], &sNew, sizeof sNew) == 0) {
        return TRUE;
    }
    D3DMATRIX* pSlot = SlotMatrix(uState);
    IDirect3DDevice8* pDevice = DrawStateDevice();
    const int32_t iResult = pDevice->pFuncs->SetTransform(pDevice, (D3DTRANSFORMSTATETYPE)uState, &sNew);
    if (pSlot) {
        *pSlot = sNew;
    }
    // The flag is set for a null matrix alone. A matrix that happens to equal identity leaves it
    // at 0, which at worst makes RwD3D8SetTransformWorld send identity once more.
    if (uState == D3DTS_WORLD) {
        DrawStateState().iWorldIsIdentity = pMatrix ? 0 : 1;
    }
    return D3DSucceeded(iResult);
}

// Answers from the record, because a device created with D3DCREATE_PUREDEVICE does not support
// reading transforms back. A state that is out of range or has nothing recorded reads as identity.
void RwD3D8GetTransform(RwUInt32 uState, D3DMATRIX* pMatrix) {
    if (!pMatrix) {
        return;
    }
    *pMatrix = (uState < kRwD3D8TransformSlots && g_apTransforms[uState]) ? *g_apTransforms[uState] : kIdentity;
}

RwBool RwD3D8SetTransformWorld(const RwMatrix* pMatrix) {
    RwD3D8DeviceState& s = DrawStateState();
    IDirect3DDevice8* pDevice = s.pDevice;
    // The identity case costs a flag test instead of a matrix comparison. It depends on the
    // engine's identity flag in the matrix being up to date.
    if (!pMatrix || (pMatrix->flags & rwMATRIXINTERNALIDENTITY)) {
        if (s.iWorldIsIdentity) {
            return TRUE;
        }
        const int32_t iResult = pDevice->pFuncs->SetTransform(pDevice, D3DTS_WORLD, &kIdentity);
        WorldSlotIdentity();
        s.iWorldIsIdentity = 1;
        return D3DSucceeded(iResult);
    }
    // The rows are right, up, at and pos, and the fourth column is written here as 0, 0, 0, 1. A
    // position of 5, 0, 2 becomes the last row 5, 0, 2, 1.
    const D3DMATRIX sWorld = {{{pMatrix->right.x, pMatrix->right.y, pMatrix->right.z, 0.0f},
                               {pMatrix->up.x, pMatrix->up.y, pMatrix->up.z, 0.0f},
                               {pMatrix->at.x, pMatrix->at.y, pMatrix->at.z, 0.0f},
                               {pMatrix->pos.x, pMatrix->pos.y, pMatrix->pos.z, 1.0f}}};
    D3DMATRIX* pSlot = SlotMatrix(D3DTS_WORLD);
    // While the identity flag is set the comparison is skipped and the matrix is sent, which also
    // clears the flag.
    if (!s.iWorldIsIdentity && pSlot && memcmp(pSlot, &sWorld, sizeof sWorld) == 0) {
        return TRUE;
    }
    const int32_t iResult = pDevice->pFuncs->SetTransform(pDevice, D3DTS_WORLD, &sWorld);
    if (pSlot) {
        *pSlot = sWorld;
    }
    s.iWorldIsIdentity = 0;
    return D3DSucceeded(iResult);
}

void RwD3D8SetAmbientLightSum(RwReal fRed, RwReal fGreen, RwReal fBlue) { g_sAmbientSum = {fRed, fGreen, fBlue, 1.0f}; }

// Builds a material from a colour and the surface's coefficients and sends it if it differs from
// the last one. With modulation, a red of 128 and a diffuse coefficient of 0.5 give 128 * 0.5 /
// 255, about 0.251. Ambient is also multiplied by the ambient sum.
RwBool RwD3D8SetSurfaceProperties(const RwRGBA* pColour, const RwSurfaceProperties* pProps, RwBool bModulate) {
    if (!pColour || !pProps) {
        return FALSE;
    }
    constexpr RwReal kByte = 0.003921569f;  // 1 / 255
    const D3DCOLORVALUE& a = g_sAmbientSum;
    D3DMATERIAL8 sMaterial = {};
    // Multiplying by opaque white changes nothing, so that colour takes the shorter branch even
    // when modulation is asked for.
    const bool bOpaqueWhite =
        pColour->red == 255 && pColour->green == 255 && pColour->blue == 255 && pColour->alpha == 255;
    if (bModulate && !bOpaqueWhite) {
        const RwReal fAlpha = pColour->alpha * kByte;
        sMaterial.Diffuse = {pColour->red * pProps->fDiffuse * kByte, pColour->green * pProps->fDiffuse * kByte,
                             pColour->blue * pProps->fDiffuse * kByte, fAlpha};
        sMaterial.Ambient = {pColour->red * pProps->fAmbient * kByte * a.r,
                             pColour->green * pProps->fAmbient * kByte * a.g,
                             pColour->blue * pProps->fAmbient * kByte * a.b, fAlpha};
    } else {
        sMaterial.Diffuse = {pProps->fDiffuse, pProps->fDiffuse, pProps->fDiffuse, 1.0f};
        if (pProps->fAmbient == 1.0f) {
            sMaterial.Ambient = {a.r, a.g, a.b, 1.0f};
        } else {
            sMaterial.Ambient = {a.r * pProps->fAmbient, a.g * pProps->fAmbient, a.b * pProps->fAmbient, 1.0f};
        }
    }
    sMaterial.Specular = {0.0f, 0.0f, 0.0f, 1.0f};
    sMaterial.Emissive = {0.0f, 0.0f, 0.0f, 1.0f};
    sMaterial.Power = 0.0f;
    // The specular, emissive and power values above are the same on each call, so the two colours
    // that vary decide. If another field is ever made variable, it has to join this comparison.
    if (memcmp(&sMaterial.Diffuse, &g_sMaterial.Diffuse, sizeof sMaterial.Diffuse) == 0 &&
        memcmp(&sMaterial.Ambient, &g_sMaterial.Ambient, sizeof sMaterial.Ambient) == 0) {
        return TRUE;
    }
    IDirect3DDevice8* pDevice = DrawStateDevice();
    const int32_t iResult = pDevice->pFuncs->SetMaterial(pDevice, &sMaterial);
    g_sMaterial = sMaterial;
    return D3DSucceeded(iResult);
}

// The plane normals point out of the frustum, so a point inside has a negative distance. A sphere
// of radius 2 whose centre lies at -3 passes, at -1 it fails, and at exactly -2 it touches the
// plane and still counts as inside.
RwBool RwD3D8CameraIsSphereFullyInsideFrustum(const RwCamera* pCamera, const RwSphere* pSphere) {
    for (const RwFrustumPlane& sPlane : pCamera->asFrustumPlanes) {
        if (RwV3dDotProduct(&sPlane.normal, &pSphere->center) - sPlane.distance > -pSphere->radius) {
            return FALSE;
        }
    }
    return TRUE;
}

// One corner per plane is enough: if the corner farthest along the outward normal is not beyond
// the plane, the other seven are not either. A box that touches a plane counts as inside.
RwBool RwD3D8CameraIsBBoxFullyInsideFrustum(const RwCamera* pCamera, const RwBBox* pBox) {
    for (const RwFrustumPlane& sPlane : pCamera->asFrustumPlanes) {
        // The corner farthest along the normal: on each axis the one the closest corner
        // does not use (index 0 is the maximum corner).
        const RwV3d sFar = {sPlane.closestX ? pBox->sup.x : pBox->inf.x, sPlane.closestY ? pBox->sup.y : pBox->inf.y,
                            sPlane.closestZ ? pBox->sup.z : pBox->inf.z};
        if (RwV3dDotProduct(&sPlane.normal, &sFar) > sPlane.distance) {
            return FALSE;
        }
    }
    return TRUE;
}

RwBool RwD3D8SetLight(RwInt32 iIndex, const D3DLIGHT8* pLight) {
    if (iIndex < 0 || !pLight) {
        return FALSE;
    }
    // An index past the end grows the array to fit it: with 2 entries, index 5 makes 6. The grown
    // block goes into a local first, so a failure leaves the old array and count in place.
    if (iIndex >= g_iLightCount) {
        S_Light* asGrown = g_asLights ? (S_Light*)RwRealloc(g_asLights, sizeof(S_Light) * (iIndex + 1))
                                      : (S_Light*)RwMalloc(sizeof(S_Light) * (iIndex + 1));
        if (!asGrown) {
            return FALSE;
        }
        // The new entries are zeroed, so they start as disabled. Their light type is 0, which is
        // none of the Direct3D types, so a real light set later in a skipped entry differs from it
        // and is sent.
        memset(asGrown + g_iLightCount, 0, sizeof(S_Light) * (iIndex + 1 - g_iLightCount));
        g_asLights = asGrown;
        g_iLightCount = iIndex + 1;
    } else if (SameLight(g_asLights[iIndex].sLight, *pLight)) {
        return TRUE;
    }
    IDirect3DDevice8* pDevice = DrawStateDevice();
    const int32_t iResult = pDevice->pFuncs->SetLight(pDevice, (RwUInt32)iIndex, pLight);
    g_asLights[iIndex].sLight = *pLight;
    return D3DSucceeded(iResult);
}

RwBool RwD3D8EnableLight(RwInt32 iIndex, RwBool bEnable) {
    // A light that was not described by RwD3D8SetLight has no entry, and enabling or disabling it
    // is accepted without any effect.
    if (iIndex < 0 || iIndex >= g_iLightCount) {
        return TRUE;
    }
    const RwInt32 iEnable = bEnable ? 1 : 0;
    if (g_asLights[iIndex].iEnabled == iEnable) {
        return TRUE;
    }
    IDirect3DDevice8* pDevice = DrawStateDevice();
    const int32_t iResult = pDevice->pFuncs->LightEnable(pDevice, (RwUInt32)iIndex, iEnable);
    g_asLights[iIndex].iEnabled = iEnable;
    return D3DSucceeded(iResult);
}

// Sends each recorded light and its on or off state without comparing, since after a device reset
// the record is right and the device is not. With no lights recorded it succeeds.
RwBool RwD3D8LightsRestore(void) {
    IDirect3DDevice8* pDevice = DrawStateDevice();
    int32_t iResult = D3D_OK;
    for (RwInt32 i = 0; i < g_iLightCount; i++) {
        pDevice->pFuncs->SetLight(pDevice, (RwUInt32)i, &g_asLights[i].sLight);
        iResult = pDevice->pFuncs->LightEnable(pDevice, (RwUInt32)i, g_asLights[i].iEnabled);
    }
    return D3DSucceeded(iResult);
}

RwBool RwD3D8DrawIndexedPrimitive(RwUInt32 uType, RwUInt32 uMinIndex, RwUInt32 uVertexCount, RwUInt32 uStartIndex,
                                  RwUInt32 uIndexCount) {
    const RwUInt32 uPrimitives = DrawStatePrimitiveCount(uType, uIndexCount, false);
    // The render states are flushed right before the draw, so that changes still waiting in their
    // cache apply to it.
    RwD3D8RenderStateFlushCache();
    IDirect3DDevice8* pDevice = DrawStateDevice();
    return D3DSucceeded(pDevice->pFuncs->DrawIndexedPrimitive(pDevice, (D3DPRIMITIVETYPE)uType, uMinIndex, uVertexCount,
                                                              uStartIndex, uPrimitives));
}

RwUInt32 RwD3D8PrimitiveCount(RwUInt32 uType, RwUInt32 uCount) { return DrawStatePrimitiveCount(uType, uCount, true); }

// uVertexCount is a number of vertices. Vertices left over that do not complete a primitive are
// not drawn, such as the eleventh in a triangle list of 11.
RwBool RwD3D8DrawPrimitive(RwUInt32 uType, RwUInt32 uStartVertex, RwUInt32 uVertexCount) {
    const RwUInt32 uPrimitives = DrawStatePrimitiveCount(uType, uVertexCount, true);
    RwD3D8RenderStateFlushCache();
    IDirect3DDevice8* pDevice = DrawStateDevice();
    return D3DSucceeded(
        pDevice->pFuncs->DrawPrimitive(pDevice, (D3DPRIMITIVETYPE)uType, uStartVertex, uPrimitives));
}

RwBool RwD3D8DynamicVertexBufferPoolOpen(void) {
    // An existing list is kept, because nodes in the pool were allocated from it. Until this has
    // run, RwD3D8DynamicVertexBufferCreate fails.
    if (!g_pPoolNodeFreeList) {
        g_pPoolNodeFreeList = RwFreeListCreate(sizeof(RwD3D8PooledVertexBuffer), 42, 4);
    }
    return g_pPoolNodeFreeList != nullptr;
}

// Prefers a free buffer with the same format and size, then replaces the buffer of the largest
// free node, and adds a node only when none is free. With free buffers of 4096 and 16384 bytes, a
// request for 8192 releases the larger and creates its successor in the same node. The address in
// ppBuffer is kept as the owner, so the variable has to stay in place until the buffer is given
// back.
RwBool RwD3D8DynamicVertexBufferCreate(RwUInt32 uFVF, RwUInt32 uSize, IDirect3DVertexBuffer8** ppBuffer) {
    if (!ppBuffer || !g_pPoolNodeFreeList) {
        return FALSE;
    }
    RwD3D8PooledVertexBuffer* pLargest = nullptr;
    for (RwD3D8PooledVertexBuffer* p = g_pPool; p; p = p->pNext) {
        if (p->iInUse) {
            continue;
        }
        if (p->uFVF == uFVF && p->uSize == uSize && p->pBuffer) {
            p->iInUse = 1;
            p->ppOwner = ppBuffer;
            *ppBuffer = p->pBuffer;
            return TRUE;
        }
        // Remembered during the same walk in case no exact match turns up.
        if (!pLargest || p->uSize > pLargest->uSize) {
            pLargest = p;
        }
    }
    RwD3D8PooledVertexBuffer* pNode = pLargest;
    if (pNode) {
        ReleaseBuffer(pNode->pBuffer);
        pNode->pBuffer = nullptr;
    } else {
        pNode = (RwD3D8PooledVertexBuffer*)RwFreeListAlloc(g_pPoolNodeFreeList);
        if (!pNode) {
            return FALSE;
        }
        pNode->pNext = g_pPool;
        g_pPool = pNode;
    }
    IDirect3DVertexBuffer8* pBuffer = nullptr;
    // With software vertex processing the processor reads the vertices itself, so system memory
    // suits it. The default pool serves hardware processing.
    if (D3DFailed(CreatePoolBuffer(uSize, uFVF, HardwareTnL() ? D3DPOOL_DEFAULT : D3DPOOL_SYSTEMMEM, &pBuffer))) {
        // The node has no buffer left to offer: it leaves the pool rather than be handed out.
        UnlinkPoolNode(pNode);
        return FALSE;
    }
    // The fields are filled only after the creation succeeded. The size and format are what
    // RwD3D8VertexBufferPoolRestore uses to create the buffer again.
    pNode->uFVF = uFVF;
    pNode->uSize = uSize;
    pNode->iInUse = 1;
    pNode->pBuffer = pBuffer;
    pNode->ppOwner = ppBuffer;
    *ppBuffer = pBuffer;
    return TRUE;
}

// Marks the node as free and keeps the buffer for a later request. The owner's address is
// forgotten, so the caller's variable is no longer updated and the caller has to clear it. A
// buffer that is not in the pool is ignored.
void RwD3D8DynamicVertexBufferDestroy(IDirect3DVertexBuffer8* pBuffer) {
    RwD3D8PooledVertexBuffer* pNode = pBuffer ? PoolNodeOf(pBuffer) : nullptr;
    if (pNode) {
        pNode->iInUse = 0;
        pNode->ppOwner = nullptr;
    }
}

RwBool RwD3D8DynamicVertexBuffersCreate(void) {
    g_uCurrentShared = 0;
    // Four buffers let the hardware read one while the next is filled. Without hardware transform
    // a single buffer is used.
    const int iSlots = HardwareTnL() ? 4 : 1;
    for (int i = 0; i < 4; i++) {
        // The slots are cleared without giving anything back, so buffers from an earlier call must
        // have gone through RwD3D8DynamicVertexBuffersRelease before.
        g_asShared[i] = {0, 0, nullptr};
    }
    for (int i = 0; i < iSlots; i++) {
        g_asShared[i].uSize = kRwD3D8SharedVertexBufferSize;
        // A format of 0 ties the buffer to no vertex layout, so vertices of any size can share it.
        // The slot's own pBuffer is registered as the owner, which lets the pool clear and refill
        // it around a reset.
        if (!RwD3D8DynamicVertexBufferCreate(0, kRwD3D8SharedVertexBufferSize, &g_asShared[i].pBuffer)) {
            g_asShared[i].uSize = 0;
            return FALSE;
        }
    }
    return TRUE;
}

void RwD3D8DynamicVertexBuffersRelease(void) {
    g_uCurrentShared = 0;
    for (RwD3D8SharedVertexBuffer& s : g_asShared) {
        s.uOffset = 0;
        s.uSize = 0;
        if (s.pBuffer) {
            RwD3D8DynamicVertexBufferDestroy(s.pBuffer);
            s.pBuffer = nullptr;
        }
    }
}

// Reserves room for uVertexCount vertices in a shared buffer, locks it and reports the buffer, the
// write address and the index of the first vertex. The current slot is tried first, then the
// others, and if none has room the next slot starts over. The caller writes the vertices, unlocks,
// and passes the base index on when drawing.
RwBool RwD3D8DynamicVertexBufferLock(RwUInt32 uVertexSize, RwUInt32 uVertexCount, IDirect3DVertexBuffer8** ppBuffer,
                                     void** ppData, RwUInt32* puBaseVertexIndex) {
    if (uVertexSize == 0 || !ppBuffer || !ppData || !puBaseVertexIndex) {
        return FALSE;
    }
    // The product is formed in 64 bits so that a large request is rejected here and does not wrap
    // to a small size.
    const uint64_t uBytes64 = (uint64_t)uVertexSize * uVertexCount;
    if (uBytes64 > 0x7FFFFFFFu) {
        return FALSE;
    }
    const RwUInt32 uBytes = (RwUInt32)uBytes64;
    auto Fits = [&](RwUInt32 uSlot, RwUInt32* puOffset) {
        const RwD3D8SharedVertexBuffer& s = g_asShared[uSlot];
        // Rounds the offset up to a multiple of the vertex size, because the result is reported as
        // a vertex index. With an offset of 100 and 28-byte vertices, (100 + 27) / 28 gives 4, so
        // the data starts at byte 112. The offset is written even when the request does not fit.
        const uint64_t uRaised = ((uint64_t)s.uOffset + uVertexSize - 1) / uVertexSize * uVertexSize;
        *puOffset = (RwUInt32)uRaised;
        return uRaised + uBytes <= s.uSize;
    };
    RwUInt32 uOffset = 0;
    if (HardwareTnL()) {
        if (!Fits(g_uCurrentShared, &uOffset)) {
            bool bFound = false;
            for (RwUInt32 i = 0; i < 4 && !bFound; i++) {
                if (i != g_uCurrentShared && Fits(i, &uOffset)) {
                    g_uCurrentShared = i;
                    bFound = true;
                }
            }
            if (!bFound) {
                // No slot has room, so the one after the current is reused from its start; the
                // mask wraps 3 to 0 and depends on there being four slots. The offset has to be
                // reset because the failed attempts have changed it.
                g_uCurrentShared = (g_uCurrentShared + 1) & 3;
                uOffset = 0;
            }
        }
    } else {
        // The offset stays 0 here, so each lock takes the discarding path and starts the single
        // buffer afresh.
        g_uCurrentShared = 0;
    }
    RwD3D8SharedVertexBuffer& s = g_asShared[g_uCurrentShared];
    // Reached when the request is larger than the whole slot or the slot lost its buffer. The old
    // buffer goes back to the pool before a new one is requested, so its node can be used again.
    if (uBytes > s.uSize || !s.pBuffer) {
        if (s.pBuffer) {
            RwD3D8DynamicVertexBufferDestroy(s.pBuffer);
            s.pBuffer = nullptr;
        }
        // A slot does not shrink: a slot of 1000 bytes grows to 1500 for a request of 1500, while
        // a request of 200 for a slot without a buffer still creates 1000.
        const RwUInt32 uSize = uBytes > s.uSize ? uBytes : s.uSize;
        if (!RwD3D8DynamicVertexBufferCreate(0, uSize, &s.pBuffer)) {
            s.uSize = 0;
            s.uOffset = 0;
            return FALSE;
        }
        s.uSize = uSize;
        uOffset = 0;
    }
    uint8_t* pData = nullptr;
    int32_t iResult;
    // At offset 0 the old contents are discarded, and the driver can supply fresh memory while the
    // hardware still reads the previous vertices. Without that flag the lock might have to wait
    // for it.
    if (uOffset == 0) {
        iResult = s.pBuffer->pFuncs->Lock(s.pBuffer, 0, uBytes, &pData, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK);
        s.uOffset = uBytes;
        *puBaseVertexIndex = 0;
    } else {
        // The no-overwrite flag is a promise to leave earlier vertices alone, which lets the lock
        // return at once. It holds because the offset of a slot only moves forward between two
        // discards.
        iResult = s.pBuffer->pFuncs->Lock(s.pBuffer, uOffset, uBytes, &pData, D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK);
        s.uOffset = uOffset + uBytes;
        *puBaseVertexIndex = uOffset / uVertexSize;
    }
    *ppBuffer = s.pBuffer;
    *ppData = pData;
    return D3DSucceeded(iResult);
}

// Has to follow each successful lock before the vertices are drawn. A null buffer gives FALSE.
RwBool RwD3D8DynamicVertexBufferUnlock(IDirect3DVertexBuffer8* pBuffer) {
    return pBuffer && D3DSucceeded(pBuffer->pFuncs->Unlock(pBuffer));
}

// Called before a device reset, which Direct3D refuses while default-pool buffers exist. The nodes
// stay in the list with their size, format and owner, and the owners' variables become null, so a
// buffer that is gone is not used by accident.
void RwD3D8VertexBufferPoolRelease(void) {
    if (!HardwareTnL()) {
        return;
    }
    for (RwD3D8PooledVertexBuffer* p = g_pPool; p; p = p->pNext) {
        ReleaseBuffer(p->pBuffer);
        p->pBuffer = nullptr;
        if (p->ppOwner) {
            *p->ppOwner = nullptr;
        }
    }
}

RwBool RwD3D8VertexBufferPoolRestore(void) {
    if (!HardwareTnL()) {
        return TRUE;
    }
    for (RwD3D8PooledVertexBuffer* p = g_pPool; p; p = p->pNext) {
        // Nodes that still have a buffer are passed over, so a call after a partial failure
        // continues where the last one stopped. The new buffers have undefined contents and their
        // owners must fill them again.
        if (p->pBuffer) {
            continue;
        }
        if (D3DFailed(CreatePoolBuffer(p->uSize, p->uFVF, D3DPOOL_DEFAULT, &p->pBuffer))) {
            p->pBuffer = nullptr;
            return FALSE;
        }
        if (p->ppOwner) {
            *p->ppOwner = p->pBuffer;
        }
    }
    return TRUE;
}

RwBool RwD3D8IndexBufferCreate(RwUInt32 uIndexCount, IDirect3DIndexBuffer8** ppBuffer) {
    IDirect3DDevice8* pDevice = DrawStateDevice();
    // An index takes two bytes, so the limit of half of 0x7FFFFFFF keeps the byte size from
    // overflowing. The buffer is managed, so Direct3D itself brings it back after a reset and it
    // needs no entry in a list here.
    if (!pDevice || !ppBuffer || uIndexCount > 0x7FFFFFFFu / 2) {
        return FALSE;
    }
    return D3DSucceeded(pDevice->pFuncs->CreateIndexBuffer(pDevice, uIndexCount * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                                           D3DPOOL_MANAGED, ppBuffer));
}

RwBool RwD3D8CreateVertexShader(const RwUInt32* puDeclaration, const RwUInt32* puFunction, RwUInt32* puHandle,
                                RwUInt32 uUsage) {
    IDirect3DDevice8* pDevice = DrawStateDevice();
    if (!pDevice || !puHandle ||
        D3DFailed(pDevice->pFuncs->CreateVertexShader(pDevice, puDeclaration, puFunction, puHandle, uUsage))) {
        return FALSE;
    }
    // Direct3D may give a new shader the number of a deleted one. Forgetting the cached handle
    // keeps RwD3D8SetVertexShader from taking the new shader for the one already set.
    DrawStateState().uVertexShader = kRwD3D8NotSent;
    if (!g_pVertexShaderFreeList) {
        g_pVertexShaderFreeList = RwFreeListCreate(sizeof(S_KeptVertexShader), 50, 4);
    }
    S_KeptVertexShader* pKept =
        g_pVertexShaderFreeList ? (S_KeptVertexShader*)RwFreeListAlloc(g_pVertexShaderFreeList) : nullptr;
    // Without a record the shader can still be used, but the release and restore functions do not
    // know of it.
    if (pKept) {
        *pKept = {puDeclaration, puFunction, puHandle, uUsage, g_pVertexShaders};
        g_pVertexShaders = pKept;
    }
    return TRUE;
}

// Finds the record by comparing the handle with the creator's variable, so that variable must
// still hold the handle during this call. The variables of the other kept shaders are read on the
// way and have to be valid too.
void RwD3D8DeleteVertexShader(RwUInt32 uHandle) {
    IDirect3DDevice8* pDevice = DrawStateDevice();
    pDevice->pFuncs->DeleteVertexShader(pDevice, uHandle);
    for (S_KeptVertexShader** pp = &g_pVertexShaders; *pp; pp = &(*pp)->pNext) {
        if (*(*pp)->puHandle == uHandle) {
            S_KeptVertexShader* pGone = *pp;
            *pp = pGone->pNext;
            RwFreeListFree(g_pVertexShaderFreeList, pGone);
            break;
        }
    }
}

// Works like the vertex shader version: the function pointer and the address of the handle are
// kept and not copied, so both must stay valid until the shader is deleted or the resources are
// closed.
RwBool RwD3D8CreatePixelShader(const RwUInt32* puFunction, RwUInt32* puHandle) {
    IDirect3DDevice8* pDevice = DrawStateDevice();
    if (!pDevice || !puHandle || D3DFailed(pDevice->pFuncs->CreatePixelShader(pDevice, puFunction, puHandle))) {
        return FALSE;
    }
    if (!g_pPixelShaderFreeList) {
        g_pPixelShaderFreeList = RwFreeListCreate(sizeof(S_KeptPixelShader), 40, 4);
    }
    S_KeptPixelShader* pKept =
        g_pPixelShaderFreeList ? (S_KeptPixelShader*)RwFreeListAlloc(g_pPixelShaderFreeList) : nullptr;
    if (pKept) {
        *pKept = {puFunction, puHandle, g_pPixelShaders};
        g_pPixelShaders = pKept;
    }
    return TRUE;
}

void RwD3D8DeletePixelShader(RwUInt32 uHandle) {
    IDirect3DDevice8* pDevice = DrawStateDevice();
    pDevice->pFuncs->DeletePixelShader(pDevice, uHandle);
    for (S_KeptPixelShader** pp = &g_pPixelShaders; *pp; pp = &(*pp)->pNext) {
        if (*(*pp)->puHandle == uHandle) {
            S_KeptPixelShader* pGone = *pp;
            *pp = pGone->pNext;
            RwFreeListFree(g_pPixelShaderFreeList, pGone);
            break;
        }
    }
}

// Constants are not cached, so each call reaches the device. uCount is the number of registers of
// four floats, not of bytes or floats.
RwBool RwD3D8SetVertexShaderConstant(RwUInt32 uRegister, const void* pData, RwUInt32 uCount) {
    IDirect3DDevice8* pDevice = DrawStateDevice();
    return D3DSucceeded(pDevice->pFuncs->SetVertexShaderConstant(pDevice, uRegister, pData, uCount));
}

RwBool RwD3D8SetPixelShaderConstant(RwUInt32 uRegister, const void* pData, RwUInt32 uCount) {
    IDirect3DDevice8* pDevice = DrawStateDevice();
    return D3DSucceeded(pDevice->pFuncs->SetPixelShaderConstant(pDevice, uRegister, pData, uCount));
}

// Deletes the shaders but keeps their records, and sets each creator's handle to 0 as the mark
// that RwD3D8ShadersRestore looks for. The cached handles are dropped because the shaders they
// name are gone.
void RwD3D8ShadersRelease(void) {
    IDirect3DDevice8* pDevice = DrawStateDevice();
    for (S_KeptVertexShader* p = g_pVertexShaders; p; p = p->pNext) {
        if (*p->puHandle) {
            pDevice->pFuncs->DeleteVertexShader(pDevice, *p->puHandle);
            *p->puHandle = 0;
        }
    }
    DrawStateState().uVertexShader = kRwD3D8NotSent;
    for (S_KeptPixelShader* p = g_pPixelShaders; p; p = p->pNext) {
        if (*p->puHandle) {
            pDevice->pFuncs->DeletePixelShader(pDevice, *p->puHandle);
            *p->puHandle = 0;
        }
    }
    DrawStateState().uPixelShader = kRwD3D8NotSent;
}

// Creates again every shader whose handle is 0 and stops at the first failure; a further call
// skips those already done. The handles may have new numbers, so users have to read them from
// their variables again after a reset.
RwBool RwD3D8ShadersRestore(void) {
    IDirect3DDevice8* pDevice = DrawStateDevice();
    for (S_KeptVertexShader* p = g_pVertexShaders; p; p = p->pNext) {
        if (*p->puHandle == 0 &&
            D3DFailed(pDevice->pFuncs->CreateVertexShader(pDevice, p->puDeclaration, p->puFunction, p->puHandle,
                                                          p->uUsage))) {
            return FALSE;
        }
    }
    for (S_KeptPixelShader* p = g_pPixelShaders; p; p = p->pNext) {
        if (*p->puHandle == 0 && D3DFailed(pDevice->pFuncs->CreatePixelShader(pDevice, p->puFunction, p->puHandle))) {
            return FALSE;
        }
    }
    return TRUE;
}

// Empties the shader lists and the buffer pool for good. It has to run while the device is still
// in the state record, as Stop arranges, because otherwise the shaders are not deleted and just
// their records are freed.
void RwD3D8DeviceResourcesClose(void) {
    IDirect3DDevice8* pDevice = DrawStateDevice();
    while (g_pVertexShaders) {
        S_KeptVertexShader* p = g_pVertexShaders;
        g_pVertexShaders = p->pNext;
        if (pDevice && *p->puHandle) {
            pDevice->pFuncs->DeleteVertexShader(pDevice, *p->puHandle);
        }
        RwFreeListFree(g_pVertexShaderFreeList, p);
    }
    while (g_pPixelShaders) {
        S_KeptPixelShader* p = g_pPixelShaders;
        g_pPixelShaders = p->pNext;
        if (pDevice && *p->puHandle) {
            pDevice->pFuncs->DeletePixelShader(pDevice, *p->puHandle);
        }
        RwFreeListFree(g_pPixelShaderFreeList, p);
    }
    while (g_pPool) {
        RwD3D8PooledVertexBuffer* p = g_pPool;
        g_pPool = p->pNext;
        ReleaseBuffer(p->pBuffer);
        // An owner that did not give its buffer back finds its variable null and not pointing at a
        // released buffer.
        if (p->ppOwner) {
            *p->ppOwner = nullptr;
        }
        RwFreeListFree(g_pPoolNodeFreeList, p);
    }
    // The lists are destroyed after the loops above have returned their nodes. Setting the
    // pointers to null lets the create functions and RwD3D8DynamicVertexBufferPoolOpen build them
    // again on the next start.
    for (RwFreeList** pp : {&g_pVertexShaderFreeList, &g_pPixelShaderFreeList, &g_pPoolNodeFreeList}) {
        if (*pp) {
            RwFreeListDestroy(*pp);
            *pp = nullptr;
        }
    }
}
