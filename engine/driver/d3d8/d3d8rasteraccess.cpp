// Raster access: locking a mip level (or a sub-raster's rectangle), palette locks, clearing
// a rectangle of the raster context and drawing one raster onto it.
#include <cstring>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/pipe/p2/p2.h"

// Gives the engine pixel access to Direct3D 8 rasters and carries out clears and raster-to-raster
// drawing on the current context raster. A sub-raster has no storage of its own, so work on it
// starts from its top raster's texture and adds the sub-raster's offsets. Lock and unlock form a
// pair: the lock leaves the surface, level, mode flags and full size in the raster and its
// extension, and the unlock needs them to write back and restore. Texture levels are locked in
// place, while camera pixels pass through a temporary image surface. Clears and draws need the
// context set first; they then choose a device clear, a pixel loop, a surface copy or a textured
// quad by raster type.
RwRaster* RwD3D8RasterGetTop(RwRaster* pRaster) {
    while (pRaster->pParent && pRaster->pParent != pRaster) {
        pRaster = pRaster->pParent;
    }
    return pRaster;
}

// The surface comes back with a reference added by Direct3D, so the caller must release it. A
// missing texture or a failed call, such as a level beyond the mip chain, gives null. For a cube
// map the face stored in the extension chooses which of the six images is used.
IDirect3DSurface8* RwD3D8RasterGetLevelSurface(RwRaster* pTop, RwUInt32 uLevel) {
    const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pTop);
    IDirect3DSurface8* pSurface = nullptr;
    if (!pExt || !pExt->pTexture) {
        return nullptr;
    }
    const int32_t iResult = pExt->uCube ? pExt->pTexture->pFuncs->GetCubeMapSurface(
                                              pExt->pTexture, (D3DCUBEMAP_FACES)pExt->uFace, uLevel, &pSurface)
                                        : pExt->pTexture->pFuncs->GetSurfaceLevel(pExt->pTexture, uLevel, &pSurface);
    return D3DSucceeded(iResult) ? pSurface : nullptr;
}

namespace {

constexpr RwInt32 kRasterAccessErrBadRaster = (RwInt32)0x8000000Du;
constexpr RwInt32 kErrCannotLock = (RwInt32)0x8000000Eu;
constexpr RwInt32 kErrNotLocked = (RwInt32)0x80000011u;

// Target of the clear and render calls, null until one is set. It is a plain pointer that takes no
// ownership, so the raster has to outlive its time as context.
RwRaster* g_pContext = nullptr;

RwD3D8DeviceState& RasterAccessState() { return *RwD3D8GetDeviceState(); }
IDirect3DDevice8* RasterAccessDevice() { return RasterAccessState().pDevice; }
void Raise(RwInt32 iCode) { RwErrorRaise(0, iCode); }
void RaiseRenderCombination() {
    RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(2, "SRC, DST Raster render combination not supported"));
}

// A raster counts as top when its parent is itself or null, the same two endings that stop the
// walk in RwD3D8RasterGetTop.
bool IsTop(const RwRaster* pRaster) { return pRaster->pParent == pRaster || !pRaster->pParent; }

void RasterAccessReleaseSurface(IDirect3DSurface8* pSurface) {
    if (pSurface) {
        pSurface->pFuncs->Release(pSurface);
    }
}

// Right and bottom are exclusive, as Direct3D expects: offset (16, 8) with size 32 x 64 gives {16,
// 8, 48, 72}. The result is in the top raster's coordinates only because iOffsetX and iOffsetY are
// measured from there.
D3DRECT RectOf(const RwRaster* pRaster) {
    return {pRaster->iOffsetX, pRaster->iOffsetY, pRaster->iOffsetX + pRaster->iWidth,
            pRaster->iOffsetY + pRaster->iHeight};
}

// A raster created without device storage never got its object; refusing it keeps every
// later step away from a NULL object.
bool HasObject(RwRaster* pRaster) {
    // A camera raster is backed by the device's back buffer rather than by a texture in its
    // extension, so that buffer is what has to exist.
    if (pRaster->uType == rwRASTERTYPECAMERA) {
        return RasterAccessState().pBackBuffer != nullptr;
    }
    const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(RwD3D8RasterGetTop(pRaster));
    return pExt && pExt->pTexture;
}

// Records a successful lock in the raster. Until the unlock, iWidth and iHeight describe the
// locked level and not the full raster, so code running in between must not take them for the
// original size.
void FinishLock(RwRaster* pRaster, RwD3D8RasterExt* pExt, const D3DLOCKED_RECT& sLocked, RwInt32 iMode,
                RwUInt32 uLevel, void* pOut) {
    if (iMode & rwRASTERLOCKREAD) {
        pRaster->uPrivateFlags |= rwRASTERPIXELLOCKEDREAD;
    }
    if (iMode & rwRASTERLOCKWRITE) {
        pRaster->uPrivateFlags |= rwRASTERPIXELLOCKEDWRITE;
    }
    pExt->sLockedRect = sLocked;
    pRaster->pPixels = (RwUInt8*)sLocked.pBits;
    // The full size has to be saved before the shifts below overwrite it, since RestoreSize has no
    // other source for it.
    pRaster->iOriginalWidth = pRaster->iWidth;
    pRaster->iOriginalHeight = pRaster->iHeight;
    // Each level halves the size but stops at one pixel: width 64 at level 3 gives 8, while width
    // 4 at level 3 shifts to 0 and is raised to 1.
    pRaster->iWidth = (pRaster->iWidth >> uLevel) > 0 ? pRaster->iWidth >> uLevel : 1;
    pRaster->iHeight = (pRaster->iHeight >> uLevel) > 0 ? pRaster->iHeight >> uLevel : 1;
    pRaster->iStride = sLocked.Pitch;
    pExt->uLockedLevel = (RwUInt8)uLevel;
    *(RwUInt8**)pOut = pRaster->pPixels;
}

// Undoes the size change of FinishLock. Clearing pPixels is also what marks the raster as
// unlocked, because both lock and unlock test that pointer.
void RestoreSize(RwRaster* pRaster) {
    pRaster->iWidth = pRaster->iOriginalWidth;
    pRaster->iHeight = pRaster->iOriginalHeight;
    pRaster->iStride = 0;
    pRaster->pPixels = nullptr;
}

// Finds the palette entry with the smallest squared distance over four channels, reading red from
// the value's low byte and alpha from its high byte. Wanted (10, 0, 0, 255) against an entry (13,
// 4, 0, 255) gives 9 + 16 = 25. On a tie the lower index wins, because the comparison is strict.
RwUInt8 NearestPaletteIndex(const RwD3D8Palette* pPalette, RwUInt32 uValue) {
    const RwInt32 aiWanted[4] = {(RwInt32)(uValue & 0xFF), (RwInt32)((uValue >> 8) & 0xFF),
                                 (RwInt32)((uValue >> 16) & 0xFF), (RwInt32)(uValue >> 24)};
    RwInt32 iBest = 0;
    // Negative means that no entry has been measured yet, so entry 0 is accepted whatever its
    // distance.
    int64_t iBestDistance = -1;
    for (RwInt32 i = 0; i < 256; i++) {
        const D3DPALETTEENTRY& e = pPalette->asEntries[i];
        // The palette entry's peFlags byte holds alpha here, which is why it is compared with the
        // top byte of the value.
        const RwInt32 aiHave[4] = {e.peRed, e.peGreen, e.peBlue, e.peFlags};
        int64_t iDistance = 0;
        for (int c = 0; c < 4; c++) {
            iDistance += (int64_t)(aiWanted[c] - aiHave[c]) * (aiWanted[c] - aiHave[c]);
        }
        if (iBestDistance < 0 || iDistance < iBestDistance) {
            iBest = i;
            iBestDistance = iDistance;
            if (iDistance == 0) {
                break;
            }
        }
    }
    return (RwUInt8)iBest;
}

// Fills by writing pixels through the module's own lock, so it fails if the raster is already
// locked. The value is taken to be in the raster's own pixel format, except at depth 8 with a
// palette, where it is a colour to be matched.
RwBool ClearTexture(RwRaster* pRaster, const RwRect& sRect, RwUInt32 uValue) {
    RwUInt8* pPixels = nullptr;
    // The level sits in the second byte of the lock argument, so passing the bare mode locks level
    // 0.
    if (!RwD3D8RasterLock(&pPixels, pRaster, rwRASTERLOCKWRITE)) {
        Raise(kRasterAccessErrBadRaster);
        return FALSE;
    }
    const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(RwD3D8RasterGetTop(pRaster));
    // The rectangle is clipped to the raster: a clear never writes outside it.
    const RwInt32 x0 = sRect.x < 0 ? 0 : sRect.x, y0 = sRect.y < 0 ? 0 : sRect.y;
    // With x = -4 and w = 10 on a 64-wide raster, columns 0 to 5 are filled. A rectangle wholly
    // outside, such as x = 70, gives x0 = 70 and x1 = 64, so the loops do nothing and the clear
    // still succeeds.
    const RwInt32 x1 = sRect.x + sRect.w > pRaster->iWidth ? pRaster->iWidth : sRect.x + sRect.w;
    const RwInt32 y1 = sRect.y + sRect.h > pRaster->iHeight ? pRaster->iHeight : sRect.y + sRect.h;
    RwBool bResult = TRUE;
    const RwInt32 iDepth = pRaster->iDepth;
    // Other depths write nothing, but control still has to reach the unlock below, so the failure
    // is only remembered here.
    if (iDepth != 8 && iDepth != 16 && iDepth != 32) {
        bResult = FALSE;
    } else {
        RwUInt8 uIndex = (RwUInt8)(uValue & 0xFF);  // without a palette: the value's low byte
        if (iDepth == 8 && pExt->pPalette) {
            uIndex = NearestPaletteIndex(pExt->pPalette, uValue);
        }
        for (RwInt32 y = y0; y < y1; y++) {
            // Rows are stepped by the pitch the lock returned, in bytes, which can be larger than
            // width times pixel size.
            RwUInt8* pRow = pPixels + (size_t)y * pRaster->iStride;
            for (RwInt32 x = x0; x < x1; x++) {
                if (iDepth == 32) {
                    memcpy(pRow + x * 4, &uValue, 4);
                } else if (iDepth == 16) {
                    const RwUInt16 u16 = (RwUInt16)uValue;
                    memcpy(pRow + x * 2, &u16, 2);
                } else {
                    pRow[x] = uIndex;
                }
            }
        }
    }
    // Runs on the unsupported-depth path too; otherwise the raster would stay locked and later
    // locks would be refused. For a raster with automatic mipmaps, this unlock also rebuilds the
    // lower levels from the cleared one.
    RwD3D8RasterUnlock(nullptr, pRaster, 0);
    if (!bResult) {
        Raise(kRasterAccessErrBadRaster);
    }
    return bResult;
}

// The rectangle is relative to the context raster, not to its top raster. How the value is read
// depends on the type: a pixel for textures, a colour for cameras, and unused for a z-buffer.
RwBool ClearRect(const RwRect& sRect, RwUInt32 uValue) {
    RwRaster* pRaster = g_pContext;
    if (!pRaster) {
        Raise(kRasterAccessErrBadRaster);
        return FALSE;
    }
    if (!HasObject(pRaster)) {
        Raise(kRasterAccessErrBadRaster);
        return FALSE;
    }
    IDirect3DDevice8* pDevice = RasterAccessDevice();
    // The device clears with an 8888 colour; a shallower camera's pixel value is widened.
    if ((pRaster->uType == rwRASTERTYPECAMERA || pRaster->uType == rwRASTERTYPECAMERATEXTURE) && pRaster->iDepth != 32) {
        RwRGBA sColour = {0, 0, 0, 0};
        const RwUInt32 uPixel = uValue;
        // uFormat holds the format flags shifted down by 8, so they are shifted back up for the
        // converter: a stored 0x05 becomes 0x0500. If the conversion fails, the value is used as
        // it came.
        if (RwD3D8PixelToRGBA(&sColour, const_cast<RwUInt32*>(&uPixel), (RwInt32)pRaster->uFormat << 8)) {
            RwD3D8RGBAToPixel(&uValue, &sColour, rwRASTERFORMAT8888);
        }
    }
    // Device clears work in target coordinates, so the raster's offset is added: offset 100 with x
    // = 10 and w = 20 clears columns 110 to 129. The texture path takes the untranslated rectangle
    // instead, because its locked pixels already start at the sub-raster's corner.
    const D3DRECT sClear = {pRaster->iOffsetX + sRect.x, pRaster->iOffsetY + sRect.y,
                            pRaster->iOffsetX + sRect.x + sRect.w, pRaster->iOffsetY + sRect.y + sRect.h};
    switch (pRaster->uType) {
    case rwRASTERTYPENORMAL:
    case rwRASTERTYPETEXTURE:
        return ClearTexture(pRaster, sRect, uValue);
    case rwRASTERTYPEZBUFFER: {
        // For a z-buffer raster the pTexture field holds a depth surface and not a texture, hence
        // the cast. It is borrowed from the extension, so it is not released below.
        IDirect3DSurface8* pZ = (IDirect3DSurface8*)RwD3D8RasterGetExt(RwD3D8RasterGetTop(pRaster))->pTexture;
        IDirect3DSurface8* pTarget = nullptr;
        IDirect3DSurface8* pOldZ = nullptr;
        // Both getters add a reference to what they return, and the two releases at the end
        // balance them.
        pDevice->pFuncs->GetRenderTarget(pDevice, &pTarget);
        pDevice->pFuncs->GetDepthStencilSurface(pDevice, &pOldZ);
        // Clear acts on the depth surface bound to the device, so this raster's surface is bound
        // for the call when another one is in place. The colour target stays the same.
        const bool bSwap = pOldZ != pZ;
        if (bSwap) {
            pDevice->pFuncs->SetRenderTarget(pDevice, pTarget, pZ);
        }
        // Depth is set to 1.0, the far end of the range, whatever value the caller passed.
        pDevice->pFuncs->Clear(pDevice, 1, &sClear, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        if (bSwap) {
            pDevice->pFuncs->SetRenderTarget(pDevice, pTarget, pOldZ);
        }
        RasterAccessReleaseSurface(pTarget);
        RasterAccessReleaseSurface(pOldZ);
        return TRUE;
    }
    case rwRASTERTYPECAMERA:
        // No target is bound here: the clear goes to whichever render target the device has at
        // this moment.
        pDevice->pFuncs->Clear(pDevice, 1, &sClear, D3DCLEAR_TARGET, uValue, 1.0f, 0);
        return TRUE;
    case rwRASTERTYPECAMERATEXTURE: {
        IDirect3DSurface8* pSurface = RwD3D8RasterGetLevelSurface(RwD3D8RasterGetTop(pRaster), 0);
        IDirect3DSurface8* pTarget = nullptr;
        IDirect3DSurface8* pOldZ = nullptr;
        pDevice->pFuncs->GetRenderTarget(pDevice, &pTarget);
        pDevice->pFuncs->GetDepthStencilSurface(pDevice, &pOldZ);
        D3DSURFACE_DESC sDesc = {};
        bool bBecameTarget = false;
        // The texture surface is bound only if it isn't the target already and was created with
        // render-target usage, since Direct3D refuses other textures as targets. It is bound
        // without a depth surface, which a colour-only clear doesn't need and whose size might not
        // fit.
        if (pSurface && pSurface != pTarget && D3DSucceeded(pSurface->pFuncs->GetDesc(pSurface, &sDesc)) &&
            (sDesc.Usage & D3DUSAGE_RENDERTARGET)) {
            bBecameTarget = D3DSucceeded(pDevice->pFuncs->SetRenderTarget(pDevice, pSurface, nullptr));
        }
        pDevice->pFuncs->Clear(pDevice, 1, &sClear, D3DCLEAR_TARGET, uValue, 1.0f, 0);
        if (bBecameTarget) {
            pDevice->pFuncs->SetRenderTarget(pDevice, pTarget, pOldZ);
        } else if (pSurface && pSurface != pTarget && RasterAccessState().pBackBuffer) {
            // Fallback when the surface could not be bound: the raster's area is copied from the
            // back buffer to the same position in the texture.
            const D3DRECT sArea = RectOf(pRaster);
            const D3DPOINT sAt = {pRaster->iOffsetX, pRaster->iOffsetY};
            pDevice->pFuncs->CopyRects(pDevice, RasterAccessState().pBackBuffer, &sArea, 1, pSurface, &sAt);
        }
        RasterAccessReleaseSurface(pSurface);
        RasterAccessReleaseSurface(pTarget);
        RasterAccessReleaseSurface(pOldZ);
        return TRUE;
    }
    default:
        Raise(kRasterAccessErrBadRaster);
        return FALSE;
    }
}

// The surface a raster's top raster renders from or to: the render target for a camera,
// level 0 (or its face) otherwise. With a reference.
IDirect3DSurface8* CopySurface(RwRaster* pTop) {
    if (pTop->uType == rwRASTERTYPECAMERA) {
        IDirect3DSurface8* pTarget = nullptr;
        RasterAccessDevice()->pFuncs->GetRenderTarget(RasterAccessDevice(), &pTarget);
        return pTarget;
    }
    return RwD3D8RasterGetLevelSurface(pTop, 0);
}

// Copies the source's rectangle between the two top surfaces. CopyRects neither stretches nor
// converts pixels, so scaling or differing formats are refused before a surface is fetched.
RwBool RenderCopy(RwRaster* pSource, RwRaster* pDest, RwInt32 x, RwInt32 y, bool bScaled) {
    RwRaster* pSourceTop = RwD3D8RasterGetTop(pSource);
    RwRaster* pDestTop = RwD3D8RasterGetTop(pDest);
    if (bScaled || pSourceTop->uFormat != pDestTop->uFormat) {
        RaiseRenderCombination();
        return FALSE;
    }
    IDirect3DSurface8* pFrom = CopySurface(pSourceTop);
    IDirect3DSurface8* pTo = CopySurface(pDestTop);
    bool bDone = false;
    if (pFrom && pTo) {
        const D3DRECT sArea = RectOf(pSource);
        // The point is relative to the destination sub-raster: offset 64 with x = 10 writes from
        // column 74 of the top surface. Nothing is clipped here; if CopyRects refuses the area,
        // that is reported as an unsupported combination.
        const D3DPOINT sAt = {pDest->iOffsetX + x, pDest->iOffsetY + y};
        bDone = D3DSucceeded(RasterAccessDevice()->pFuncs->CopyRects(RasterAccessDevice(), pFrom, &sArea, 1, pTo, &sAt));
    }
    // Reached on success and failure alike, because one surface may have been obtained when the
    // other was not.
    RasterAccessReleaseSurface(pFrom);
    RasterAccessReleaseSurface(pTo);
    if (!bDone) {
        RaiseRenderCombination();
        return FALSE;
    }
    return TRUE;
}

// Engine render states the textured quad saves and sets (stage 0's raster, addressing,
// filter, blending, vertex alpha, fog).
enum E_QuadState : RwInt32 {
    // These are the engine's own state numbers, passed to RwD3D8RWSetRenderState and its getter,
    // not D3DRS values. They have to stay equal to the engine's numbering.
    kQuadRaster = 1,
    kQuadAddress = 2,
    kQuadAddressU = 3,
    kQuadAddressV = 4,
    kQuadFilter = 9,
    kQuadSrcBlend = 10,
    kQuadDestBlend = 11,
    kQuadVertexAlpha = 12,
    kQuadFog = 14,
};
constexpr RwInt32 kQuadFilterNearest = 1;
constexpr RwInt32 kQuadFilterLinear = 2;
constexpr RwInt32 kQuadAddressClamp = 3;
constexpr RwInt32 kQuadBlendSrcAlpha = 5;
constexpr RwInt32 kQuadBlendInvSrcAlpha = 6;

// The setter takes the value itself inside the pointer argument, while the getter below writes
// through a real address; mixing the two up would store an address as the state.
void SetQuadState(RwInt32 iState, RwInt32 iValue) { RwD3D8RWSetRenderState(iState, (void*)(intptr_t)iValue); }
RwInt32 QuadState(RwInt32 iState) {
    RwInt32 iValue = 0;
    RwD3D8RWGetRenderState(iState, &iValue);
    return iValue;
}

// Draws the source as a textured quad at the area of the context raster (a camera or a
// camera texture), with the states it needs and those it found put back after.
RwBool RenderQuad(RwRaster* pSource, RwRaster* pDest, const RwRect& sArea, bool bScaled, bool bBlend) {
    IDirect3DDevice8* pDevice = RasterAccessDevice();
    IDirect3DSurface8* pSurface = nullptr;
    IDirect3DSurface8* pOldTarget = nullptr;
    IDirect3DSurface8* pOldDepth = nullptr;
    bool bBecameTarget = false;
    const bool bCameraTexture = pDest->uType == rwRASTERTYPECAMERATEXTURE;
    if (bCameraTexture) {
        pSurface = RwD3D8RasterGetLevelSurface(RwD3D8RasterGetTop(pDest), 0);
        pDevice->pFuncs->GetRenderTarget(pDevice, &pOldTarget);
        pDevice->pFuncs->GetDepthStencilSurface(pDevice, &pOldDepth);
        D3DSURFACE_DESC sDesc = {};
        if (pSurface && pSurface != pOldTarget && D3DSucceeded(pSurface->pFuncs->GetDesc(pSurface, &sDesc)) &&
            (sDesc.Usage & D3DUSAGE_RENDERTARGET)) {
            // On success the texture becomes the target with no depth surface, and the flag tells
            // the end of the function to put the old pair back.
            bBecameTarget = D3DSucceeded(pDevice->pFuncs->SetRenderTarget(pDevice, pSurface, nullptr));
        }
    }
    const D3DVIEWPORT8 sViewport = {(RwUInt32)pDest->iOffsetX, (RwUInt32)pDest->iOffsetY, (RwUInt32)pDest->iWidth,
                                    (RwUInt32)pDest->iHeight, 0.0f, 1.0f};
    // Has to follow the target change, because SetRenderTarget resets the viewport to cover the
    // whole new target.
    pDevice->pFuncs->SetViewport(pDevice, &sViewport);
    if (RwD3D8DeviceBeginScene()) {
        RwRaster* pTop = RwD3D8RasterGetTop(pSource);
        const RwReal fX = (RwReal)sArea.x;
        const RwReal fY = (RwReal)sArea.y;
        // An unscaled draw takes its size from the source raster and ignores the size in sArea.
        const RwReal fW = (RwReal)(bScaled ? sArea.w : pSource->iWidth);
        const RwReal fH = (RwReal)(bScaled ? sArea.h : pSource->iHeight);
        // The bound texture is the top raster's, so coordinates are fractions of the top's size. A
        // sub-raster at x = 32, 64 wide, in a 256-wide top runs from u = 0.125 to 0.375.
        const RwReal fU0 = (RwReal)pSource->iOffsetX / (RwReal)pTop->iWidth;
        const RwReal fU1 = (RwReal)(pSource->iOffsetX + pSource->iWidth) / (RwReal)pTop->iWidth;
        const RwReal fV0 = (RwReal)pSource->iOffsetY / (RwReal)pTop->iHeight;
        const RwReal fV1 = (RwReal)(pSource->iOffsetY + pSource->iHeight) / (RwReal)pTop->iHeight;
        // Corners go top left, bottom left, top right, bottom right, the order in which a strip's
        // two triangles cover the rectangle.
        RwIm2DVertex asQuad[4] = {{fX, fY, 0.0f, 1.0f, 0xFFFFFFFFu, fU0, fV0},
                                  {fX, fY + fH, 0.0f, 1.0f, 0xFFFFFFFFu, fU0, fV1},
                                  {fX + fW, fY, 0.0f, 1.0f, 0xFFFFFFFFu, fU1, fV0},
                                  {fX + fW, fY + fH, 0.0f, 1.0f, 0xFFFFFFFFu, fU1, fV1}};

        // Everything is read before the first change below, or the values put back would be the
        // quad's own. Addressing is saved separately for U and V because the two may differ, which
        // the combined state can't express.
        const RwInt32 iSrcBlend = QuadState(kQuadSrcBlend);
        const RwInt32 iDestBlend = QuadState(kQuadDestBlend);
        const RwInt32 iVertexAlpha = QuadState(kQuadVertexAlpha);
        const RwInt32 iFog = QuadState(kQuadFog);
        const RwInt32 iFilter = QuadState(kQuadFilter);
        const RwInt32 iAddressU = QuadState(kQuadAddressU);
        const RwInt32 iAddressV = QuadState(kQuadAddressV);
        RwRaster* pOldRaster = nullptr;
        RwD3D8RWGetRenderState(kQuadRaster, &pOldRaster);
        RwUInt32 uZEnable = 0;
        RwUInt32 uCullMode = 0;
        RwD3D8GetRenderState(D3DRS_ZENABLE, &uZEnable);
        RwD3D8GetRenderState(D3DRS_CULLMODE, &uCullMode);

        RwD3D8RWSetRenderState(kQuadRaster, pTop);
        // The colour is taken from the texture alone and is not multiplied by the vertex colour.
        RwD3D8SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        RwD3D8SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        // Blending needs both the caller's request and a source with alpha. Then a texel with
        // alpha 0.25 contributes a quarter of its colour over three quarters of the destination;
        // otherwise it replaces the destination.
        if (bBlend && RwD3D8RasterHasAlpha(pTop)) {
            SetQuadState(kQuadVertexAlpha, TRUE);
            SetQuadState(kQuadSrcBlend, kQuadBlendSrcAlpha);
            SetQuadState(kQuadDestBlend, kQuadBlendInvSrcAlpha);
        } else {
            SetQuadState(kQuadVertexAlpha, FALSE);
        }
        SetQuadState(kQuadFog, FALSE);
        // Linear filtering is kept for stretched draws; at one texel per pixel, nearest avoids
        // blending neighbours together.
        SetQuadState(kQuadFilter, bScaled ? kQuadFilterLinear : kQuadFilterNearest);
        // Clamping keeps linear filtering at the border from mixing in texels from the opposite
        // edge. This one call sets both directions, which are restored separately below.
        SetQuadState(kQuadAddress, kQuadAddressClamp);
        RwD3D8SetRenderState(D3DRS_ZENABLE, 0);
        // With culling off, the winding of the strip doesn't matter.
        RwD3D8SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

        RwD3D8Im2DRenderPrimitive(rwPRIMTYPETRISTRIP, asQuad, 4);

        RwD3D8SetRenderState(D3DRS_ZENABLE, uZEnable);
        RwD3D8SetRenderState(D3DRS_CULLMODE, uCullMode);
        SetQuadState(kQuadSrcBlend, iSrcBlend);
        SetQuadState(kQuadDestBlend, iDestBlend);
        SetQuadState(kQuadVertexAlpha, iVertexAlpha);
        SetQuadState(kQuadFog, iFog);
        SetQuadState(kQuadFilter, iFilter);
        RwD3D8RWSetRenderState(kQuadRaster, pOldRaster);
        SetQuadState(kQuadAddressU, iAddressU);
        SetQuadState(kQuadAddressV, iAddressV);
    }
    if (bCameraTexture) {
        if (!bBecameTarget && pSurface && pSurface != pOldTarget && RasterAccessState().pBackBuffer) {
            // Taken when the texture could not be made the target: the destination's area is
            // copied into it from the back buffer.
            const D3DRECT sRect = RectOf(pDest);
            const D3DPOINT sAt = {pDest->iOffsetX, pDest->iOffsetY};
            pDevice->pFuncs->CopyRects(pDevice, RasterAccessState().pBackBuffer, &sRect, 1, pSurface, &sAt);
        } else if (bBecameTarget) {
            // The old pair must be bound again before the references taken at the start are
            // released below.
            pDevice->pFuncs->SetRenderTarget(pDevice, pOldTarget, pOldDepth);
        }
    }
    RasterAccessReleaseSurface(pSurface);
    RasterAccessReleaseSurface(pOldTarget);
    RasterAccessReleaseSurface(pOldDepth);
    return TRUE;
}

// Chooses the method for the current context. A null source fails without raising an error, while
// a missing context raises one.
RwBool Render(RwRaster* pSource, const RwRect& sArea, bool bScaled, bool bBlend) {
    RwRaster* pDest = g_pContext;
    if (!pSource) {
        return FALSE;
    }
    if (!pDest) {
        RaiseRenderCombination();
        return FALSE;
    }
    const RwInt32 iDestType = pDest->uType;
    const RwInt32 iSourceType = pSource->uType;
    const bool bDestTexture = iDestType == rwRASTERTYPENORMAL || iDestType == rwRASTERTYPETEXTURE;
    const bool bDestCamera = iDestType == rwRASTERTYPECAMERA || iDestType == rwRASTERTYPECAMERATEXTURE;
    if ((!bDestTexture && !bDestCamera) || iSourceType == rwRASTERTYPEZBUFFER) {
        RaiseRenderCombination();
        return FALSE;
    }
    // Sources of these types draw nothing, yet count as success. The test precedes the object
    // check, so they succeed even without device storage.
    if (iSourceType == 3 || iSourceType > 5) {
        return TRUE;
    }
    if (!HasObject(pSource) || !HasObject(pDest)) {
        Raise(kRasterAccessErrBadRaster);
        return FALSE;
    }
    // A camera source has no texture to put on a quad, and a plain texture destination is not
    // drawn to as a target, so both are copied. A scaled draw in either case therefore ends in the
    // combination error.
    if (iSourceType == rwRASTERTYPECAMERA || bDestTexture) {
        return RenderCopy(pSource, pDest, sArea.x, sArea.y, bScaled);
    }
    return RenderQuad(pSource, pDest, sArea, bScaled, bBlend);
}

}  // namespace

// Null is accepted and leaves no context, after which clears and draws of a real source raise an
// error.
RwBool RwD3D8SetRasterContext(void* pOut, void* pInOut, RwInt32 iNumber) {
    g_pContext = (RwRaster*)pInOut;
    return TRUE;
}

RwRaster* RwD3D8GetRasterContext(void) { return g_pContext; }

// The low byte of iNumber is the mode and the next byte the mip level, so 0x0201 means mode 0x01
// on level 2. A raster that still has pPixels set is refused, so locks don't nest and each needs
// its own unlock.
RwBool RwD3D8RasterLock(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwRaster* pRaster = (RwRaster*)pInOut;
    if (!pOut || !pRaster || pRaster->pPixels) {
        Raise(kErrCannotLock);
        return FALSE;
    }
    // The lock record goes into this raster's own extension, while the pixels come from the top
    // raster's texture. Unlock must therefore be given the same raster that was locked.
    RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    RwRaster* pTop = RwD3D8RasterGetTop(pRaster);
    const RwInt32 iMode = iNumber & 0xFF;
    const RwUInt32 uLevel = (RwUInt32)(iNumber >> 8) & 0xFF;
    const bool bWrite = (iMode & rwRASTERLOCKWRITE) != 0;
    const bool bRead = (iMode & rwRASTERLOCKREAD) != 0;
    // A read-only lock also asks Direct3D not to mark the area dirty, which avoids a needless
    // texture update. A combined read and write lock uses the writing flags.
    const RwUInt32 uFlags =
        bWrite ? D3DLOCK_NOSYSLOCK : (D3DLOCK_NOSYSLOCK | D3DLOCK_READONLY | D3DLOCK_NO_DIRTY_UPDATE);
    if (!pExt || !HasObject(pRaster)) {
        Raise(kErrCannotLock);
        return FALSE;
    }
    IDirect3DDevice8* pDevice = RasterAccessDevice();
    D3DLOCKED_RECT sLocked = {0, nullptr};
    switch (pRaster->uType) {
    case rwRASTERTYPENORMAL:
    case rwRASTERTYPETEXTURE: {
        // A level that can't be obtained, and the device failures below, return FALSE without
        // raising an error, unlike the argument checks above.
        IDirect3DSurface8* pSurface = RwD3D8RasterGetLevelSurface(pTop, uLevel);
        if (!pSurface) {
            return FALSE;
        }
        const D3DRECT sRect = RectOf(pRaster);
        // A null rectangle locks the whole level; a sub-raster locks just its part, so the
        // returned pointer is its own first pixel.
        if (D3DFailed(pSurface->pFuncs->LockRect(pSurface, 0, 0, &sLocked, IsTop(pRaster) ? nullptr : &sRect,
                                                 uFlags))) {
            RasterAccessReleaseSurface(pSurface);
            return FALSE;
        }
        // The reference from RwD3D8RasterGetLevelSurface now belongs to the lock and is released
        // by the unlock.
        pExt->pLockSurface = pSurface;
        break;
    }
    case rwRASTERTYPECAMERA:
    case rwRASTERTYPECAMERATEXTURE: {
        IDirect3DSurface8* pSource = nullptr;
        if (pRaster->uType == rwRASTERTYPECAMERA) {
            // The back buffer is borrowed from the device state, whereas a camera texture's
            // surface carries a new reference. That is why the releases below test the raster
            // type.
            pSource = RasterAccessState().pBackBuffer;
        } else {
            pSource = RwD3D8RasterGetLevelSurface(pTop, uLevel);
        }
        D3DSURFACE_DESC sDesc;
        if (!pSource || D3DFailed(pSource->pFuncs->GetDesc(pSource, &sDesc))) {
            if (pRaster->uType == rwRASTERTYPECAMERATEXTURE) RasterAccessReleaseSurface(pSource);
            return FALSE;
        }
        const RwUInt32 uWidth = IsTop(pRaster) ? sDesc.Width : (RwUInt32)pRaster->iWidth;
        const RwUInt32 uHeight = IsTop(pRaster) ? sDesc.Height : (RwUInt32)pRaster->iHeight;
        IDirect3DSurface8* pImage = nullptr;
        bool bOk = D3DSucceeded(pDevice->pFuncs->CreateImageSurface(pDevice, uWidth, uHeight, sDesc.Format, &pImage));
        // Existing pixels are fetched only when reading was asked for. After a write-only lock the
        // image's contents are undefined, and the unlock copies the entire image back, so the
        // writer must fill every pixel or lock for reading as well.
        if (bOk && bRead) {
            const D3DRECT sRect = IsTop(pRaster) ? D3DRECT{0, 0, (int32_t)uWidth, (int32_t)uHeight} : RectOf(pRaster);
            const D3DPOINT sAt = {0, 0};
            bOk = D3DSucceeded(pDevice->pFuncs->CopyRects(pDevice, pSource, &sRect, 1, pImage, &sAt));
        }
        if (bOk) {
            bOk = D3DSucceeded(pImage->pFuncs->LockRect(pImage, 0, 0, &sLocked, nullptr, uFlags));
        }
        if (pRaster->uType == rwRASTERTYPECAMERATEXTURE) {
            RasterAccessReleaseSurface(pSource);
        }
        if (!bOk) {
            RasterAccessReleaseSurface(pImage);
            return FALSE;
        }
        pExt->pLockSurface = pImage;
        break;
    }
    default:
        Raise(kErrCannotLock);
        return FALSE;
    }
    // Raster fields change only after the device calls have succeeded, so a failed lock leaves the
    // raster as it was.
    FinishLock(pRaster, pExt, sLocked, iMode, uLevel, pOut);
    return TRUE;
}

RwBool RwD3D8RasterUnlock(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwRaster* pRaster = (RwRaster*)pInOut;
    if (!pRaster || !pRaster->pPixels) {
        Raise(kErrNotLocked);
        return FALSE;
    }
    RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    RwRaster* pTop = RwD3D8RasterGetTop(pRaster);
    IDirect3DSurface8* pSurface = pExt->pLockSurface;
    // These values are taken now because the flags and the level are reset before the mipmap test
    // at the end uses them.
    const bool bWritten = (pRaster->uPrivateFlags & rwRASTERPIXELLOCKEDWRITE) != 0;
    const bool bLevelZero = pExt->uLockedLevel == 0;
    const bool bAutoMip = ((pRaster->uFormat << 8) & rwRASTERFORMATAUTOMIPMAP) != 0;
    switch (pRaster->uType) {
    case rwRASTERTYPENORMAL:
    case rwRASTERTYPETEXTURE:
        pSurface->pFuncs->UnlockRect(pSurface, 0, 0);
        RasterAccessReleaseSurface(pSurface);
        break;
    case rwRASTERTYPECAMERA:
    case rwRASTERTYPECAMERATEXTURE: {
        pSurface->pFuncs->UnlockRect(pSurface, 0, 0);
        if (bWritten) {
            IDirect3DSurface8* pDest = pRaster->uType == rwRASTERTYPECAMERA ? RasterAccessState().pBackBuffer
                                                                            : RwD3D8RasterGetLevelSurface(pTop, pExt->uLockedLevel);
            if (pDest) {
                const D3DPOINT sAt = {IsTop(pRaster) ? 0 : pRaster->iOffsetX, IsTop(pRaster) ? 0 : pRaster->iOffsetY};
                // A null rectangle list with count 0 copies the whole image. It lands at the
                // sub-raster's offset, or at the origin for a top raster, mirroring the copy made
                // by the lock.
                RasterAccessDevice()->pFuncs->CopyRects(RasterAccessDevice(), pSurface, nullptr, 0, pDest, &sAt);
            }
            if (pRaster->uType == rwRASTERTYPECAMERATEXTURE) {
                RasterAccessReleaseSurface(pDest);
            }
        }
        RasterAccessReleaseSurface(pSurface);
        break;
    }
    default:
        Raise(kErrNotLocked);
        return FALSE;
    }
    pExt->pLockSurface = nullptr;
    RestoreSize(pRaster);
    pRaster->uPrivateFlags &= (RwUInt8) ~(rwRASTERPIXELLOCKEDREAD | rwRASTERPIXELLOCKEDWRITE);
    // 255 stands for no locked level, so it can't be confused with level 0.
    pExt->uLockedLevel = 255;
    // Lower levels are rebuilt only after a write to level 0; writing another level leaves the
    // chain alone. This comes last, when the raster has its full size back and is no longer marked
    // as locked.
    if (bWritten && bAutoMip && bLevelZero && pRaster->uType != rwRASTERTYPECAMERA) {
        RwTextureRasterGenerateMipmaps(pTop, nullptr);
    }
    return TRUE;
}

// Returns a pointer straight into the stored entries, without a copy, so changes are visible to
// the nearest-colour search at once. The device receives them only when the palette is unlocked.
RwBool RwD3D8RasterLockPalette(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwRaster* pRaster = (RwRaster*)pInOut;
    RwD3D8RasterExt* pExt = pRaster ? RwD3D8RasterGetExt(RwD3D8RasterGetTop(pRaster)) : nullptr;
    if (!pOut || !pExt || !pExt->pPalette ||
        !(pRaster->uType == rwRASTERTYPENORMAL || pRaster->uType == rwRASTERTYPETEXTURE ||
          pRaster->uType == rwRASTERTYPECAMERATEXTURE)) {
        Raise(kErrCannotLock);
        return FALSE;
    }
    pRaster->pPalette = (RwUInt8*)pExt->pPalette->asEntries;
    if (iNumber & rwRASTERLOCKREAD) {
        pRaster->uPrivateFlags |= rwRASTERPALETTELOCKEDREAD;
    }
    if (iNumber & rwRASTERLOCKWRITE) {
        pRaster->uPrivateFlags |= rwRASTERPALETTELOCKEDWRITE;
    }
    *(RwUInt8**)pOut = pRaster->pPalette;
    return TRUE;
}

RwBool RwD3D8RasterUnlockPalette(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwRaster* pRaster = (RwRaster*)pInOut;
    RwD3D8RasterExt* pExt = pRaster ? RwD3D8RasterGetExt(RwD3D8RasterGetTop(pRaster)) : nullptr;
    if (!pExt || !pExt->pPalette ||
        !(pRaster->uType == rwRASTERTYPENORMAL || pRaster->uType == rwRASTERTYPETEXTURE ||
          pRaster->uType == rwRASTERTYPECAMERATEXTURE)) {
        Raise(kErrNotLocked);
        return FALSE;
    }
    // Entries are sent to the device only after a write lock, under the palette number kept with
    // them; a read lock costs no upload.
    if ((pRaster->uPrivateFlags & rwRASTERPALETTELOCKEDWRITE) && RasterAccessDevice()) {
        RasterAccessDevice()->pFuncs->SetPaletteEntries(RasterAccessDevice(), (RwUInt32)pExt->pPalette->iNumber, pExt->pPalette->asEntries);
    }
    pRaster->pPalette = nullptr;
    pRaster->uPrivateFlags &= (RwUInt8)~rwRASTERPALETTELOCKED;
    return TRUE;
}

// iNumber carries the clear value, and the rectangle is relative to the context raster.
RwBool RwD3D8RasterClearRect(void* pOut, void* pInOut, RwInt32 iNumber) {
    const RwRect* pRect = (const RwRect*)pInOut;
    if (!pRect) {
        Raise(kRasterAccessErrBadRaster);
        return FALSE;
    }
    return ClearRect(*pRect, (RwUInt32)iNumber);
}

RwBool RwD3D8RasterClear(void* pOut, void* pInOut, RwInt32 iNumber) {
    if (!g_pContext) {
        Raise(kRasterAccessErrBadRaster);
        return FALSE;
    }
    // The origin is (0, 0) even for a sub-raster, because ClearRect or the lock adds the offset.
    const RwRect sAll = {0, 0, g_pContext->iWidth, g_pContext->iHeight};
    return ClearRect(sAll, (RwUInt32)iNumber);
}

// Despite its name, pOut is the source raster and is only read. A null point means (0, 0), and
// fractions are cut off toward zero, so 10.7 becomes 10.
RwBool RwD3D8RasterRender(void* pOut, void* pInOut, RwInt32 iNumber) {
    const RwV2d* pPoint = (const RwV2d*)pInOut;
    RwRaster* pSource = (RwRaster*)pOut;
    const RwRect sArea = {pPoint ? (RwInt32)pPoint->x : 0, pPoint ? (RwInt32)pPoint->y : 0,
                          pSource ? pSource->iWidth : 0, pSource ? pSource->iHeight : 0};
    return Render(pSource, sArea, false, true);
}

// Differs from RwD3D8RasterRender in passing no blending, so a source with alpha overwrites the
// destination.
RwBool RwD3D8RasterRenderFast(void* pOut, void* pInOut, RwInt32 iNumber) {
    const RwV2d* pPoint = (const RwV2d*)pInOut;
    RwRaster* pSource = (RwRaster*)pOut;
    const RwRect sArea = {pPoint ? (RwInt32)pPoint->x : 0, pPoint ? (RwInt32)pPoint->y : 0,
                          pSource ? pSource->iWidth : 0, pSource ? pSource->iHeight : 0};
    return Render(pSource, sArea, false, false);
}

RwBool RwD3D8RasterRenderScaled(void* pOut, void* pInOut, RwInt32 iNumber) {
    const RwRect* pRect = (const RwRect*)pInOut;
    // A null rectangle becomes an empty area at the origin, so a quad drawn from it covers no
    // pixels.
    const RwRect sArea = pRect ? *pRect : RwRect{0, 0, 0, 0};
    return Render((RwRaster*)pOut, sArea, true, true);
}
