// Native rasters: the driver's extension of every raster, the choice of a device format for
// each raster type, the textures and surfaces behind rasters, 8-bit palettes in device
// palette slots, and the list of rasters whose device memory a reset destroys.
#include <cstring>
#include <initializer_list>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/os/os.h"
#include "platform/os/os.h"

namespace {

constexpr RwInt32 kRasterErrBadRaster = (RwInt32)0x8000000Du;
constexpr RwInt32 kRasterErrDriverMessage = 2;

// Ties one Direct3D format to the bits per pixel and the alpha flag that a raster of that format
// reports.
struct S_FormatEntry {
    D3DFORMAT eFormat;
    RwInt32 iDepth;
    RwUInt8 uAlpha;
};
// The index is the pixel-format number held in bits 8 to 11 of a raster format word, so the order
// of the rows is fixed. Index 5 is A8R8G8B8, for example, and a format word of 0x0500 selects it.
// Rows 7 and 9 stay UNKNOWN although z-buffer rasters use the codes 0x0700 and 0x0900: their depth
// comes from the device state, not from here.
const S_FormatEntry kFormats[11] = {
    {D3DFMT_UNKNOWN, 0, 0},  {D3DFMT_A1R5G5B5, 16, 1}, {D3DFMT_R5G6B5, 16, 0}, {D3DFMT_A4R4G4B4, 16, 1},
    {D3DFMT_L8, 8, 0},       {D3DFMT_A8R8G8B8, 32, 1}, {D3DFMT_X8R8G8B8, 32, 0}, {D3DFMT_UNKNOWN, 0, 0},
    {D3DFMT_UNKNOWN, 0, 0},  {D3DFMT_UNKNOWN, 0, 0},   {D3DFMT_X1R5G5B5, 16, 0},
};

// A node refers to a raster without owning it; freeing the node leaves the raster alone.
struct S_ListNode {
    RwRaster* pRaster;
    S_ListNode* pNext;
};

// Byte distance from the start of a raster to this driver's extension. It stays negative until the
// plugin is attached, and RwD3D8RasterGetExt returns null while it is.
RwInt32 g_iRasterExtOffset = -1;
RwFreeList* g_pListNodeFreeList = nullptr;
// Head of the rasters that a device reset concerns: textures with a palette, z-buffers, cameras
// and camera textures. Ordinary textures stay off it because they live in the managed pool, which
// Direct3D restores by itself.
S_ListNode* g_pRasterList = nullptr;
RwFreeList* g_pPaletteFreeList = nullptr;
// The next palette number never handed out so far. It grows only when no returned number is
// waiting in g_auFreePaletteNumbers.
RwInt32 g_iPaletteCounter = 0;
// A stack of palette numbers given back by destroyed rasters. The count is its top and the
// capacity its allocated length, both in entries.
RwUInt16* g_auFreePaletteNumbers = nullptr;
RwInt32 g_iFreePaletteCount = 0;
RwInt32 g_iFreePaletteCapacity = 0;

// Dereferences the pointer unchecked, so the device state has to exist before anything here runs.
RwD3D8DeviceState& RasterState() { return *RwD3D8GetDeviceState(); }
IDirect3DDevice8* RasterDevice() { return RasterState().pDevice; }

// Takes a whole format word: the mask drops mipmap and palette bits, and indices 11 to 15 fall
// back to the UNKNOWN row. For 0x0600 the index is 6, giving X8R8G8B8, 32 bits and no alpha.
const S_FormatEntry& FormatEntry(RwInt32 iFormatBits) { return kFormats[((iFormatBits >> 8) & 0xF) <= 10 ? ((iFormatBits >> 8) & 0xF) : 0]; }

void RaiseMessage(const char* pszMessage) { RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(kRasterErrDriverMessage, pszMessage)); }
void RaiseBadRaster() { RwErrorRaise(0, kRasterErrBadRaster); }

// The answer holds for the current adapter, device type and display format, so it can change with
// the display mode. Without a Direct3D object every format counts as unsupported.
bool CheckFormat(RwUInt32 uUsage, D3DRESOURCETYPE eType, D3DFORMAT eFormat) {
    RwD3D8DeviceState& s = RasterState();
    if (!s.pD3D) {
        return false;
    }
    return D3DSucceeded(s.pD3D->pFuncs->CheckDeviceFormat(s.pD3D, s.uAdapter, s.eDeviceType, s.sDisplayMode.Format, uUsage,
                                                          eType, eFormat));
}

// Uses pD3D without a test. Callers put it after CheckFormat in an && expression, and CheckFormat
// has already returned false if the object is missing.
bool DepthMatch(D3DFORMAT eTarget, D3DFORMAT eDepth) {
    RwD3D8DeviceState& s = RasterState();
    return D3DSucceeded(s.pD3D->pFuncs->CheckDepthStencilMatch(s.pD3D, s.uAdapter, s.eDeviceType, s.sDisplayMode.Format,
                                                               eTarget, eDepth));
}

bool TextureOk(D3DFORMAT eFormat) { return RwD3D8CheckTextureFormat(eFormat); }
bool AlphaPalette() { return (RasterState().sCaps.TextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE) != 0; }


// Prefers what the real back buffer reports and falls back to the display mode when there is no
// back buffer or it cannot be described.
D3DFORMAT BackBufferFormat() {
    RwD3D8DeviceState& s = RasterState();
    D3DSURFACE_DESC sDesc;
    if (s.pBackBuffer && D3DSucceeded(s.pBackBuffer->pFuncs->GetDesc(s.pBackBuffer, &sDesc))) {
        return sDesc.Format;
    }
    return s.sDisplayMode.Format;
}

// Puts the raster at the head, so the list runs from newest to oldest. It needs the node free list
// made by RwD3D8RasterOpen; without a node the list stays as it was.
void ListAdd(RwRaster* pRaster) {
    S_ListNode* pNode = g_pListNodeFreeList ? (S_ListNode*)RwFreeListAlloc(g_pListNodeFreeList) : nullptr;
    if (pNode) {
        pNode->pRaster = pRaster;
        pNode->pNext = g_pRasterList;
        g_pRasterList = pNode;
    }
}

void ListRemove(RwRaster* pRaster) {
    // Walking the address of each link, not the node, lets the head and a middle node be unlinked
    // by the same assignment. A raster that is not listed falls out of the loop with nothing
    // changed, so callers need not check first.
    for (S_ListNode** pp = &g_pRasterList; *pp; pp = &(*pp)->pNext) {
        if ((*pp)->pRaster == pRaster) {
            S_ListNode* pGone = *pp;
            *pp = pGone->pNext;
            RwFreeListFree(g_pListNodeFreeList, pGone);
            return;
        }
    }
}

// Gives the extension a palette block and a device palette number. The block's free list is made
// on first use, so a program without palettized textures never allocates it.
bool PaletteTake(RwD3D8RasterExt* pExt) {
    if (!g_pPaletteFreeList) {
        g_pPaletteFreeList = RwFreeListCreate(sizeof(RwD3D8Palette), 64, 4);
        if (!g_pPaletteFreeList) {
            return false;
        }
    }
    RwD3D8Palette* pPalette = (RwD3D8Palette*)RwFreeListAlloc(g_pPaletteFreeList);
    if (!pPalette) {
        return false;
    }
    // A block from the free list may still hold an earlier palette's colours. They are cleared
    // because RwD3D8RasterRestoreVideoMemory sends these entries to the device as they stand.
    memset(pPalette->asEntries, 0, sizeof pPalette->asEntries);
    // Returned numbers go out first, latest return first, which keeps the range in use small. With
    // 0, 1 and 2 taken and 1 given back, the next palette gets 1 and the one after it gets 3.
    pPalette->iNumber = g_iFreePaletteCount > 0 ? g_auFreePaletteNumbers[--g_iFreePaletteCount] : g_iPaletteCounter++;
    pExt->pPalette = pPalette;
    return true;
}

// Undoes PaletteTake. A raster without a palette is accepted, which lets CreateTexture call this
// on its failure path whether or not it took one.
void PaletteGive(RwD3D8RasterExt* pExt) {
    RwD3D8Palette* pPalette = pExt->pPalette;
    if (!pPalette) {
        return;
    }
    // The stack grows by 512 entries when full: 0, 512, 1024 and so on. The new pointer is kept
    // apart until it is known to be good, so a failed allocation leaves the old array and capacity
    // in use.
    if (g_iFreePaletteCount == g_iFreePaletteCapacity) {
        const RwInt32 iCapacity = g_iFreePaletteCapacity + 512;
        RwUInt16* auGrown = g_auFreePaletteNumbers
                                ? (RwUInt16*)RwRealloc(g_auFreePaletteNumbers, sizeof(RwUInt16) * iCapacity)
                                : (RwUInt16*)RwMalloc(sizeof(RwUInt16) * iCapacity);
        if (auGrown) {
            g_auFreePaletteNumbers = auGrown;
            g_iFreePaletteCapacity = iCapacity;
        }
    }
    // Still false if the stack was full and could not grow. The number is then not offered again,
    // and later palettes take theirs from the counter.
    if (g_iFreePaletteCount < g_iFreePaletteCapacity) {
        g_auFreePaletteNumbers[g_iFreePaletteCount++] = (RwUInt16)pPalette->iNumber;
    }
    RwFreeListFree(g_pPaletteFreeList, pPalette);
    pExt->pPalette = nullptr;
}

// Writes type, flag byte, format byte and depth; FALSE when the type cannot have the format.
RwBool ChooseFormat(RwRaster* pRaster, RwInt32 iFlags) {
    // The request packs three things into one word: the raster type in the low bits, creation
    // flags in the rest of the low byte, and the pixel format with its palette and mipmap bits
    // above. This function refuses what the device cannot do, while RwD3D8RasterFindFormat looks
    // for a substitute.
    const RwInt32 iType = iFlags & rwRASTERTYPEMASK;
    RwInt32 iFormat = iFlags & rwRASTERFORMATMASK;
    const RwInt32 iColour = iFormat & rwRASTERFORMATPIXELFORMATMASK;
    RwD3D8DeviceState& s = RasterState();
    pRaster->uType = (RwUInt8)iType;
    pRaster->uFlags = (RwUInt8)(iFlags & 0xF8);
    RwInt32 iDepth = 0;
    switch (iType) {
    case rwRASTERTYPENORMAL:
    case rwRASTERTYPETEXTURE:
        // A zero pixel format leaves the choice to the driver. The chosen code is then ORed into
        // iFormat, which keeps the mipmap and palette bits of the request.
        if (iColour == 0) {
            if (iFormat & rwRASTERFORMATPAL8) {
                if (!TextureOk(D3DFMT_P8)) {
                    return FALSE;
                }
                // For a palettized raster the colour code describes the palette entries, not the
                // pixels. It is 8888 only if the device honours alpha in palettes; the pixels are
                // 8-bit indices either way.
                iFormat |= AlphaPalette() ? rwRASTERFORMAT8888 : rwRASTERFORMAT888;
                iDepth = 8;
            } else if (s.iDisplayDepth > 16 && TextureOk(D3DFMT_A8R8G8B8)) {
                iFormat |= rwRASTERFORMAT8888;
                iDepth = 32;
            } else {
                iFormat |= TextureOk(D3DFMT_A4R4G4B4) ? rwRASTERFORMAT4444 : rwRASTERFORMAT1555;
                iDepth = 16;
            }
        } else if (iFormat & rwRASTERFORMATPAL4) {
            RaiseBadRaster();
            return FALSE;
        } else if (iFormat & rwRASTERFORMATPAL8) {
            // P8 must be supported, and the palette must be 888, or 8888 on a device with alpha
            // palettes. An 8888 palette on a device without them returns FALSE with no error
            // raised here.
            if (!TextureOk(D3DFMT_P8) ||
                !(iColour == rwRASTERFORMAT888 || (iColour == rwRASTERFORMAT8888 && AlphaPalette()))) {
                // A palette the device cannot take: the texture Part's own message follows.
                if (TextureOk(D3DFMT_P8) && iColour != rwRASTERFORMAT888 && iColour != rwRASTERFORMAT8888) {
                    iDepth = 8;
                    break;
                }
                return FALSE;
            }
            iDepth = 8;
        } else {
            const S_FormatEntry& e = FormatEntry(iColour);
            // Catches both codes with no colour format, such as 0x0700, and known formats that the
            // device cannot use for textures.
            if (e.eFormat == D3DFMT_UNKNOWN || !TextureOk(e.eFormat)) {
                return FALSE;
            }
            iDepth = e.iDepth;
        }
        break;
    case rwRASTERTYPEZBUFFER:
        if (iColour == 0) {
            // A z-buffer raster takes the depth of the device's own z-buffer. An explicit request
            // passes only if it names that same depth: 0x0700 with 16 bits, 0x0900 with 32.
            iFormat |= s.iZBufferDepth == 16 ? 0x0700 : 0x0900;
            iDepth = s.iZBufferDepth;
        } else if ((iColour == 0x0700 && s.iZBufferDepth == 16) || (iColour == 0x0900 && s.iZBufferDepth == 32)) {
            iDepth = s.iZBufferDepth;
        } else {
            RaiseBadRaster();
            return FALSE;
        }
        break;
    case rwRASTERTYPECAMERA: {
        // A camera raster stands for the back buffer, so its format can be no other than the
        // display's. An explicit colour is accepted only when it equals it.
        const RwInt32 iDisplay = RwD3D8FormatToRasterFormat(s.sDisplayMode.Format);
        if (iColour == 0) {
            iFormat |= iDisplay;
        } else if (iColour != iDisplay) {
            RaiseBadRaster();
            return FALSE;
        }
        iDepth = s.iDisplayDepth;
        break;
    }
    case rwRASTERTYPECAMERATEXTURE:
        if (iColour == 0) {
            // On a display that is not 16 bits deep, 888 is taken if it can be rendered to
            // together with the device's depth buffer; otherwise the choice is 565.
            const RwInt32 iChosen = s.iDisplayDepth == 16 ? rwRASTERFORMAT565
                                    : RwD3D8CheckRenderTargetFormat(D3DFMT_X8R8G8B8) ? rwRASTERFORMAT888
                                                                                      : rwRASTERFORMAT565;
            iFormat |= iChosen;
            iDepth = FormatEntry(iChosen).iDepth;
        } else {
            const S_FormatEntry& e = FormatEntry(iColour);
            if (e.eFormat == D3DFMT_UNKNOWN || !RwD3D8CheckRenderTargetFormat(e.eFormat)) {
                RaiseBadRaster();
                return FALSE;
            }
            iDepth = e.iDepth;
        }
        break;
    default:
        RaiseBadRaster();
        return FALSE;
    }
    // Only bits 8 to 15 are stored, so 0x0600 becomes 0x06. Code that reads uFormat shifts it left
    // by 8 again before comparing it with the format constants.
    pRaster->uFormat = (RwUInt8)(iFormat >> 8);
    pRaster->iDepth = iDepth;
    return TRUE;
}

// Kept apart from other failures because it is the one that evicting managed resources can cure.
bool OutOfVideoMemory(int32_t iResult) { return iResult == D3DERR_OUTOFVIDEOMEMORY; }

// Creates the flat or cube texture for a raster and stores it in the extension, or stores null on
// failure. It overwrites pTexture without releasing it, so the field must hold nothing that is
// still owned.
int32_t MakeTexture(RwRaster* pRaster, RwD3D8RasterExt* pExt, D3DFORMAT eFormat, RwUInt32 uUsage, D3DPOOL ePool) {
    IDirect3DDevice8* pDevice = RasterDevice();
    // Zero asks Direct3D for the full mipmap chain down to one texel; one asks for the top level
    // alone.
    const RwUInt32 uLevels = (pRaster->uFormat << 8) & rwRASTERFORMATMIPMAP ? 0 : 1;
    if (pExt->uCube) {
        // A cube has a single edge length, so the width serves for it and the height is ignored.
        IDirect3DCubeTexture8* pCube = nullptr;
        const int32_t iResult = pDevice->pFuncs->CreateCubeTexture(pDevice, (RwUInt32)pRaster->iWidth, uLevels, uUsage,
                                                                   eFormat, ePool, &pCube);
        pExt->pTexture = D3DSucceeded(iResult) ? pCube : nullptr;
        return iResult;
    }
    IDirect3DTexture8* pTexture = nullptr;
    const int32_t iResult = pDevice->pFuncs->CreateTexture(pDevice, (RwUInt32)pRaster->iWidth,
                                                           (RwUInt32)pRaster->iHeight, uLevels, uUsage, eFormat, ePool,
                                                           &pTexture);
    pExt->pTexture = D3DSucceeded(iResult) ? pTexture : nullptr;
    return iResult;
}

// Builds the managed texture of a normal or texture raster, after ChooseFormat has filled in the
// format byte. A palette is taken first and given back if the texture cannot be made, so a failure
// leaves nothing held.
RwBool CreateTexture(RwRaster* pRaster, RwD3D8RasterExt* pExt) {
    const RwInt32 iFormat = pRaster->uFormat << 8;
    const RwInt32 iColour = iFormat & rwRASTERFORMATPIXELFORMATMASK;
    D3DFORMAT eFormat = FormatEntry(iColour).eFormat;
    if (iFormat & (rwRASTERFORMATPAL4 | rwRASTERFORMATPAL8)) {
        if (iColour != rwRASTERFORMAT888 && iColour != rwRASTERFORMAT8888) {
            RaiseMessage("Palletized texture can only be rwRASTERFORMAT888 or rwRASTERFORMAT8888.");
            return FALSE;
        }
        if (!PaletteTake(pExt)) {
            RwErrorRaise(0, E_RW_NOMEM);
            return FALSE;
        }
        // The table gave the format of the palette colours; the texture itself holds indices.
        eFormat = D3DFMT_P8;
    }
    // Taken from the colour code, not from eFormat, so a palettized raster with an 8888 palette
    // counts as having alpha although P8 has no alpha of its own.
    pExt->uAlpha = FormatEntry(iColour).uAlpha;
    // May change the raster's width and height through the pointers, so it has to run before
    // MakeTexture reads them.
    RwD3D8FitTextureSize(&pRaster->iWidth, &pRaster->iHeight, pRaster);
    if (D3DFailed(MakeTexture(pRaster, pExt, eFormat, 0, D3DPOOL_MANAGED))) {
        PaletteGive(pExt);
        RaiseMessage("Failed to create texture.");
        return FALSE;
    }
    return TRUE;
}

// Render-target textures and their fallback; bRaise: the creation's messages.
RwBool CreateRenderTargetTexture(RwRaster* pRaster, RwD3D8RasterExt* pExt) {
    // Tries in order: a render target in the wanted format, the same again after freeing video
    // memory, and last a plain texture. The default pool is needed because Direct3D does not allow
    // render targets in the managed pool, and it is why these rasters must be listed for a reset.
    const RwInt32 iColour = (pRaster->uFormat << 8) & rwRASTERFORMATPIXELFORMATMASK;
    D3DFORMAT eFormat = FormatEntry(iColour).eFormat;
    int32_t iResult = MakeTexture(pRaster, pExt, eFormat, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
    if (OutOfVideoMemory(iResult)) {
        // Zero bytes means everything: all managed resources leave video memory, and Direct3D
        // loads them again when they are next used.
        RasterDevice()->pFuncs->ResourceManagerDiscardBytes(RasterDevice(), 0);
        iResult = MakeTexture(pRaster, pExt, eFormat, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
        if (OutOfVideoMemory(iResult)) {
            RaiseMessage("Out of video memory. Failed to create raster.");
            return FALSE;
        }
    }
    // Reached for failures other than lack of memory, on the first or second attempt. The last
    // attempt drops the render-target usage and gives a flat texture the display's format.
    if (D3DFailed(iResult)) {
        if (!pExt->uCube) {
            eFormat = RasterState().sDisplayMode.Format;
        }
        if (D3DFailed(MakeTexture(pRaster, pExt, eFormat, 0, D3DPOOL_DEFAULT))) {
            RaiseMessage("Failed to create raster.");
            return FALSE;
        }
        // The raster must describe what was created, not what was asked for. On an R5G6B5 display
        // the format byte becomes 0x02, and the depth follows the display.
        pRaster->uFormat = (RwUInt8)(RwD3D8FormatToRasterFormat(RasterState().sDisplayMode.Format) >> 8);
        pRaster->iDepth = RasterState().iDisplayDepth;
    }
    return TRUE;
}

// Formats with stencil bits are tried first. D15S1 goes before D16 at 16 bits, and D24S8 and
// D24X4S4 before D32 otherwise. D16 and D24X8 are last resorts returned without asking the device,
// so creating the surface is what proves them.
D3DFORMAT DepthSurfaceFormat() {
    if (RasterState().iZBufferDepth == 16) {
        return RwD3D8CheckDepthFormat(D3DFMT_D15S1) ? D3DFMT_D15S1 : D3DFMT_D16;
    }
    for (D3DFORMAT e : {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32}) {
        if (RwD3D8CheckDepthFormat(e)) {
            return e;
        }
    }
    return D3DFMT_D24X8;
}

int32_t MakeDepthSurface(RwRaster* pRaster, RwD3D8RasterExt* pExt) {
    IDirect3DDevice8* pDevice = RasterDevice();
    IDirect3DSurface8* pSurface = nullptr;
    // Sizes below one are raised to one. RwD3D8RasterCreate never gets here with a zero size, but
    // a later restore reuses whatever size the raster then has.
    const RwUInt32 uWidth = pRaster->iWidth > 0 ? (RwUInt32)pRaster->iWidth : 1;
    const RwUInt32 uHeight = pRaster->iHeight > 0 ? (RwUInt32)pRaster->iHeight : 1;
    const int32_t iResult = pDevice->pFuncs->CreateDepthStencilSurface(pDevice, uWidth, uHeight, DepthSurfaceFormat(),
                                                                       D3DMULTISAMPLE_NONE, &pSurface);
    // The surface is kept in the texture field under a cast. Only the methods common to every COM
    // object, such as Release, may be called through it; texture methods such as GetLevelCount
    // must not be.
    pExt->pTexture = D3DSucceeded(iResult) ? (IDirect3DBaseTexture8*)pSurface : nullptr;
    return iResult;
}

RwBool CreateDepthSurface(RwRaster* pRaster, RwD3D8RasterExt* pExt) {
    pExt->uAlpha = 0;
    RwInt32 iWidth, iHeight;
    RwD3D8GetClientSize(&iWidth, &iHeight);
    // A raster as large as the client area shares the device's own depth surface. No reference is
    // added, so this pointer must never be released through the raster; IsDeviceDepthSurface is
    // the test for that.
    if (pRaster->iWidth == iWidth && pRaster->iHeight == iHeight && RasterState().pDepthStencil) {
        pExt->pTexture = (IDirect3DBaseTexture8*)RasterState().pDepthStencil;
        return TRUE;
    }
    // A depth surface is no larger than the device's largest texture, which is what the
    // device accepts for any surface of its own making.
    const D3DCAPS8& sCaps = RasterState().sCaps;
    // The casts to unsigned also turn away negative sizes: -1 becomes 4294967295, which is above
    // any limit.
    if ((RwUInt32)pRaster->iWidth > sCaps.MaxTextureWidth || (RwUInt32)pRaster->iHeight > sCaps.MaxTextureHeight) {
        RaiseMessage("Failed to create raster.");
        return FALSE;
    }
    // Lack of memory gets the same treatment as for render targets: one eviction of managed
    // resources and one more attempt. There is no substitute format here.
    int32_t iResult = MakeDepthSurface(pRaster, pExt);
    if (OutOfVideoMemory(iResult)) {
        RasterDevice()->pFuncs->ResourceManagerDiscardBytes(RasterDevice(), 0);
        iResult = MakeDepthSurface(pRaster, pExt);
        if (OutOfVideoMemory(iResult)) {
            RaiseMessage("Out of video memory. Failed to create raster.");
            return FALSE;
        }
    }
    if (D3DFailed(iResult)) {
        RaiseMessage("Failed to create raster.");
        return FALSE;
    }
    return TRUE;
}

// Compares with the depth surface the device state holds at this moment, so the answer is
// meaningful only while that field still names the surface the raster was given.
bool IsDeviceDepthSurface(const RwD3D8RasterExt* pExt) {
    return pExt->pTexture && pExt->pTexture == (IDirect3DBaseTexture8*)RasterState().pDepthStencil;
}

// Clearing the pointer matters as much as the release: RwD3D8RasterRestoreVideoMemory takes null
// to mean that the object must be made again.
void ReleaseObject(RwD3D8RasterExt* pExt) {
    if (pExt->pTexture) {
        pExt->pTexture->pFuncs->Release(pExt->pTexture);
        pExt->pTexture = nullptr;
    }
}

// Overwrites the texture and palette pointers without releasing them, so it is meant for a raster
// that owns nothing yet.
void ExtToDefaults(RwD3D8RasterExt* pExt) {
    memset(pExt, 0, sizeof *pExt);
    pExt->uMaxAnisotropy = 1;
    pExt->uLockedLevel = 255;
}

// The core runs the extension's constructor after the device's raster create has filled
// the extension, so neither touches it: the create and destroy functions own its fields.
void* RasterExtConstruct(void* pObject, RwInt32, RwInt32) { return pObject; }
void* RasterExtDestruct(void* pObject, RwInt32, RwInt32) { return pObject; }

}  // namespace

// The extension lies inside the raster's own memory block, so it lives exactly as long as the
// raster. A sub-raster has its own extension; its parent's has to be fetched through the parent.
RwD3D8RasterExt* RwD3D8RasterGetExt(const RwRaster* pRaster) {
    if (!pRaster || g_iRasterExtOffset < 0) {
        return nullptr;
    }
    return (RwD3D8RasterExt*)((RwUInt8*)pRaster + g_iRasterExtOffset);
}

// Reserves room for the extension in every raster. It has to run before the first raster is
// created, since the offset is valid only for rasters allocated with that room.
RwBool RwD3D8RasterPluginAttach(void) {
    g_iRasterExtOffset = RwRasterRegisterPlugin(sizeof(RwD3D8RasterExt), kRwD3D8RasterPluginID, RasterExtConstruct,
                                                RasterExtDestruct, nullptr);
    return g_iRasterExtOffset >= 0;
}

// Must come before the first raster creation, because ListAdd takes its nodes from this free list.
// Calling it again while open changes nothing.
void RwD3D8RasterOpen(void) {
    if (!g_pListNodeFreeList) {
        g_pListNodeFreeList = RwFreeListCreate(sizeof(S_ListNode), 127, 4);
    }
}

// Returns the module to its state before RwD3D8RasterOpen. The rasters themselves are not touched,
// so those with palettes should be destroyed first: their palette blocks go away with the free
// list below.
void RwD3D8RasterClose(void) {
    // Nodes go back one by one before their free list is destroyed. The head moves on before the
    // node is freed, because its link cannot be read afterwards.
    while (g_pRasterList) {
        S_ListNode* p = g_pRasterList;
        g_pRasterList = p->pNext;
        RwFreeListFree(g_pListNodeFreeList, p);
    }
    if (g_pListNodeFreeList) {
        RwFreeListDestroy(g_pListNodeFreeList);
        g_pListNodeFreeList = nullptr;
    }
    // Numbering starts again at 0, which is right only because the stack of returned numbers is
    // emptied along with it.
    g_iPaletteCounter = 0;
    if (g_auFreePaletteNumbers) {
        RwFree(g_auFreePaletteNumbers);
        g_auFreePaletteNumbers = nullptr;
    }
    g_iFreePaletteCount = 0;
    g_iFreePaletteCapacity = 0;
    if (g_pPaletteFreeList) {
        RwFreeListDestroy(g_pPaletteFreeList);
        g_pPaletteFreeList = nullptr;
    }
}

// Reports the flag set from the raster's format at creation; the pixels are not looked at. An
// opaque picture in an 8888 raster still counts as having alpha until RwD3D8RasterClearAlpha
// lowers the flag.
RwBool RwD3D8RasterHasAlpha(const RwRaster* pRaster) {
    const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    return pExt && pExt->uAlpha;
}
RwBool RwD3D8TextureHasAlpha(const RwTexture* pTexture) {
    return pTexture && pTexture->pRaster ? RwD3D8RasterHasAlpha(pTexture->pRaster) : FALSE;
}
void RwD3D8RasterClearAlpha(RwRaster* pRaster) {
    if (RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster)) {
        pExt->uAlpha = 0;
    }
}
RwBool RwD3D8RasterIsCubeRaster(const RwRaster* pRaster) {
    const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    return pExt && pExt->uCube;
}
// Attaches a managed cube texture to a raster that was created without storage. The raster's
// format byte and depth are left as they are, and the raster is not listed, since managed textures
// survive a reset.
RwBool RwD3D8RasterCreateCubeTexture(RwRaster* pRaster, D3DFORMAT eFormat, RwInt32 iLevels) {
    RwD3D8RasterExt* pExt = pRaster ? RwD3D8RasterGetExt(pRaster) : nullptr;
    IDirect3DDevice8* pDevice = RasterDevice();
    // An existing texture is a reason to refuse: storing the cube over it would lose the only
    // pointer to it. Zero levels is allowed and asks for the full chain.
    if (!pExt || !pDevice || pExt->pTexture || pRaster->iWidth <= 0 || iLevels < 0) {
        return FALSE;
    }
    // Levels only where the device keeps them for cube textures: a device that merely wants
    // cubes a power of two on a side refuses a cube with levels.
    const RwUInt32 uLevels = (RasterState().sCaps.TextureCaps & D3DPTEXTURECAPS_MIPCUBEMAP) ? (RwUInt32)iLevels : 1u;
    IDirect3DCubeTexture8* pCube = nullptr;
    if (D3DFailed(pDevice->pFuncs->CreateCubeTexture(pDevice, (RwUInt32)pRaster->iWidth, uLevels, 0, eFormat,
                                                     D3DPOOL_MANAGED, &pCube))) {
        RwOsLogError("RwD3D8RasterCreateCubeTexture: no %d-texel cube texture of format %s", pRaster->iWidth,
                     PlatD3DFormatName(eFormat));
        return FALSE;
    }
    pExt->pTexture = pCube;
    pExt->uCube = 1;
    // From here on the raster owns a texture. RwD3D8RasterDestroy skips the release while this
    // flag is set, so the cube would otherwise stay alive after the raster.
    pRaster->uFlags &= (RwUInt8)~rwRASTERDONTALLOCATE;
    return TRUE;
}

void RwD3D8RasterSetCubeFace(RwRaster* pRaster, RwInt32 iFace) {
    if (RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster)) {
        pExt->uFace = (RwUInt8)iFace;
    }
}
// Stores the value unchecked in one byte and reports TRUE even when the raster has no extension.
RwBool RwD3D8RasterSetMaxAnisotropy(RwRaster* pRaster, RwInt32 iValue) {
    if (RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster)) {
        pExt->uMaxAnisotropy = (RwUInt8)iValue;
    }
    return TRUE;
}

// The reverse of FormatEntry: the row number becomes the format code, so X8R8G8B8 in row 6 gives
// 0x0600. UNKNOWN is excluded because several rows hold it and none could be preferred. A format
// not in the table raises an error and yields 0.
RwInt32 RwD3D8FormatToRasterFormat(D3DFORMAT eFormat) {
    for (RwInt32 i = 0; i < 11; i++) {
        if (kFormats[i].eFormat == eFormat && eFormat != D3DFMT_UNKNOWN) {
            return i << 8;
        }
    }
    RaiseBadRaster();
    return 0;
}

RwBool RwD3D8CheckTextureFormat(D3DFORMAT eFormat) { return CheckFormat(0, D3DRTYPE_TEXTURE, eFormat); }
RwBool RwD3D8CheckCubeTextureFormat(D3DFORMAT eFormat) { return CheckFormat(0, D3DRTYPE_CUBETEXTURE, eFormat); }
// Being renderable is not enough: the format must also work with the depth buffer that the device
// creates automatically, because the two are used together.
RwBool RwD3D8CheckRenderTargetFormat(D3DFORMAT eFormat) {
    return CheckFormat(D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, eFormat) &&
           DepthMatch(eFormat, RasterState().sPresentParams.AutoDepthStencilFormat);
}
// The same pairing seen from the other side: the depth format must work with a target in the
// display's format.
RwBool RwD3D8CheckDepthFormat(D3DFORMAT eFormat) {
    return CheckFormat(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, eFormat) &&
           DepthMatch(RasterState().sDisplayMode.Format, eFormat);
}

// Finds the nearest format the device can take, without touching any raster. Unsupported texture
// and camera-texture requests are degraded step by step; cameras and z-buffers accept no explicit
// colour, and there the flags come back unchanged after an error is raised.
RwInt32 RwD3D8RasterFindFormat(RwInt32 iType, RwInt32 iFlags) {
    RwD3D8DeviceState& s = RasterState();
    RwInt32 iFormat = iFlags & rwRASTERFORMATMASK;
    RwInt32 iColour = iFormat & rwRASTERFORMATPIXELFORMATMASK;
    // Everything besides the colour code, such as the mipmap and palette bits. It is carried along
    // so that a substitute colour keeps these properties.
    const RwInt32 iExtra = iFormat & ~rwRASTERFORMATPIXELFORMATMASK;
    auto WithColour = [&](RwInt32 iNewColour, RwInt32 iBits) { return iBits | iNewColour; };
    // Prefers to keep alpha over keeping precision: 8888, then 4444, then 1555. The last is
    // returned without asking the device.
    auto Degrade8888 = [&]() {
        return TextureOk(D3DFMT_A8R8G8B8)   ? rwRASTERFORMAT8888
               : TextureOk(D3DFMT_A4R4G4B4) ? rwRASTERFORMAT4444
                                            : rwRASTERFORMAT1555;
    };
    switch (iType) {
    case rwRASTERTYPENORMAL:
    case rwRASTERTYPETEXTURE: {
        if (iColour == 0) {
            if ((iFormat & rwRASTERFORMATPAL8) && TextureOk(D3DFMT_P8)) {
                return WithColour(AlphaPalette() ? rwRASTERFORMAT8888 : rwRASTERFORMAT888, iExtra);
            }
            // Without P8 the palette bit has to go too, or the result would describe an 8-bit
            // raster with a true-colour format.
            return WithColour(Degrade8888(), iExtra & ~rwRASTERFORMATPAL8);
        }
        RwInt32 iBits = iExtra;
        // Four-bit palettes are widened to eight bits, since P8 is the only palettized format this
        // driver creates.
        if (iBits & rwRASTERFORMATPAL4) {
            iBits = (iBits & ~rwRASTERFORMATPAL4) | rwRASTERFORMATPAL8;
        }
        if (iBits & rwRASTERFORMATPAL8) {
            // The palette survives if the device has P8 and, for 8888 entries, alpha palettes too.
            // Otherwise the raster becomes true colour: 8888 with PAL8 on a device without alpha
            // palettes turns into plain 8888 if A8R8G8B8 is supported.
            if (TextureOk(D3DFMT_P8) && !(iColour == rwRASTERFORMAT8888 && !AlphaPalette())) {
                return WithColour(iColour, iBits);
            }
            iBits &= ~rwRASTERFORMATPAL8;
            if (iColour == rwRASTERFORMAT888) {
                return WithColour(TextureOk(D3DFMT_X8R8G8B8) ? rwRASTERFORMAT888 : rwRASTERFORMAT565, iBits);
            }
            if (iColour == rwRASTERFORMAT8888) {
                return WithColour(Degrade8888(), iBits);
            }
        }
        switch (iColour) {
        case rwRASTERFORMAT8888:
            return WithColour(Degrade8888(), iBits);
        case rwRASTERFORMAT888:
            return WithColour(TextureOk(D3DFMT_X8R8G8B8) ? rwRASTERFORMAT888 : rwRASTERFORMAT565, iBits);
        case rwRASTERFORMAT4444:
            return WithColour(TextureOk(D3DFMT_A4R4G4B4) ? rwRASTERFORMAT4444 : rwRASTERFORMAT1555, iBits);
        // Luminance has no close relative in the table, so it is widened to 888, or to 565 if that
        // is missing too.
        case rwRASTERFORMATLUM8:
            if (TextureOk(D3DFMT_L8)) {
                return WithColour(iColour, iBits);
            }
            return WithColour(TextureOk(D3DFMT_X8R8G8B8) ? rwRASTERFORMAT888 : rwRASTERFORMAT565, iBits);
        // The 1555, 565 and 555 formats pass through without a device check.
        default:
            return WithColour(iColour, iBits);
        }
    }
    case rwRASTERTYPECAMERATEXTURE:
        // The depth buffer decides here, not the display: a render target must be usable together
        // with it.
        if (iColour == 0) {
            return WithColour(s.iZBufferDepth == 16                                ? rwRASTERFORMAT565
                              : RwD3D8CheckRenderTargetFormat(D3DFMT_X8R8G8B8) ? rwRASTERFORMAT888
                                                                                 : rwRASTERFORMAT565,
                              iExtra);
        }
        // With a 16-bit depth buffer the target is brought down to 16 bits. The order of these
        // tests matters, because each works on the result of the one before: 8888 becomes 4444,
        // then 1555 if 4444 cannot be rendered to, then 565 if 1555 cannot either.
        if (s.iZBufferDepth == 16) {
            if (iColour == rwRASTERFORMAT8888) iColour = rwRASTERFORMAT4444;
            if (iColour == rwRASTERFORMAT888) iColour = rwRASTERFORMAT565;
            if (iColour == rwRASTERFORMAT4444 && !RwD3D8CheckRenderTargetFormat(D3DFMT_A4R4G4B4)) iColour = rwRASTERFORMAT1555;
            if (iColour == rwRASTERFORMAT1555 && !RwD3D8CheckRenderTargetFormat(D3DFMT_A1R5G5B5)) iColour = rwRASTERFORMAT565;
            return WithColour(iColour, iExtra);
        }
        if (iColour == rwRASTERFORMAT555) {
            return rwRASTERFORMAT888;
        }
        // With a deeper depth buffer, 16-bit colours are raised to 32 bits instead, keeping alpha
        // where there was some. The check for 8888 comes last so that it also covers a raised
        // 1555, which ends as 888 if 8888 cannot be rendered to.
        if (iColour == rwRASTERFORMAT4444 || iColour == rwRASTERFORMAT1555) iColour = rwRASTERFORMAT8888;
        if (iColour == rwRASTERFORMAT565) iColour = rwRASTERFORMAT888;
        if (iColour == rwRASTERFORMAT8888 && !RwD3D8CheckRenderTargetFormat(D3DFMT_A8R8G8B8)) iColour = rwRASTERFORMAT888;
        return WithColour(iColour, iExtra);
    case rwRASTERTYPECAMERA:
        if (iColour == 0) {
            return RwD3D8FormatToRasterFormat(s.sDisplayMode.Format);
        }
        RaiseBadRaster();
        return iFlags;
    case rwRASTERTYPEZBUFFER:
        if (iColour == 0) {
            return s.iZBufferDepth == 16 ? 0x0700 : s.iZBufferDepth == 32 ? 0x0900 : 0;
        }
        RaiseBadRaster();
        return iFlags;
    default:
        RaiseBadRaster();
        return iFlags;
    }
}

// Fills in only the raster's description; no texture or surface is made. The result is TRUE even
// if RwD3D8RasterFindFormat raised an error, in which case the format byte is that of the request.
RwBool RwD3D8RasterSetFormat(RwRaster* pRaster, RwInt32 iFlags) {
    pRaster->uType = (RwUInt8)(iFlags & rwRASTERTYPEMASK);
    pRaster->uFlags = (RwUInt8)(iFlags & 0xF8);
    const RwInt32 iFormat = RwD3D8RasterFindFormat(iFlags & rwRASTERTYPEMASK, iFlags);
    pRaster->uFormat = (RwUInt8)(iFormat >> 8);
    pRaster->iDepth = FormatEntry(iFormat).iDepth;
    return TRUE;
}

// Driver entry for creating a raster: pInOut is the raster, with its size already set, and iNumber
// the packed type, flags and format. Once the format is settled, the type decides which device
// object is made and whether the raster joins the list for resets.
RwBool RwD3D8RasterCreate(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwRaster* pRaster = (RwRaster*)pInOut;
    RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    if (!pRaster || !pExt) {
        return FALSE;
    }
    pRaster->pPixels = nullptr;
    pRaster->pPalette = nullptr;
    // Has to come first: the fields hold nothing meaningful yet, and the functions below read
    // uCube and write the pointers.
    ExtToDefaults(pExt);
    if (!ChooseFormat(pRaster, iNumber)) {
        return FALSE;
    }
    const RwInt32 iType = pRaster->uType;
    const bool bNoStorage = (pRaster->uFlags & rwRASTERDONTALLOCATE) != 0;
    // A raster with no area never gets a device object, whatever its type. Marking it as having no
    // storage also tells RwD3D8RasterDestroy that there is nothing to release.
    if (pRaster->iWidth == 0 || pRaster->iHeight == 0) {
        pRaster->uFlags = rwRASTERDONTALLOCATE;
        pRaster->iStride = 0;
        if (pRaster->iDepth == 0) {
            pRaster->iDepth = 16;
        }
        // Cameras are listed even when empty, matching RwD3D8RasterDestroy, which takes every
        // camera raster off the list.
        if (iType == rwRASTERTYPECAMERA) {
            ListAdd(pRaster);
        }
        return TRUE;
    }
    switch (iType) {
    case rwRASTERTYPENORMAL:
    case rwRASTERTYPETEXTURE:
        if (bNoStorage) {
            return TRUE;
        }
        if (!CreateTexture(pRaster, pExt)) {
            return FALSE;
        }
        // The texture itself is managed and needs no care, but its palette has to be sent to the
        // device again after a reset.
        if (pExt->pPalette) {
            ListAdd(pRaster);
        }
        return TRUE;
    case rwRASTERTYPEZBUFFER:
        if (bNoStorage) {
            return TRUE;
        }
        if (!CreateDepthSurface(pRaster, pExt)) {
            return FALSE;
        }
        // Listed even when it shares the device's depth surface, because a reset replaces that
        // surface and the raster must then be pointed to the new one.
        ListAdd(pRaster);
        return TRUE;
    case rwRASTERTYPECAMERA: {
        RwInt32 iWidth, iHeight;
        RwD3D8GetClientSize(&iWidth, &iHeight);
        // A camera raster is a view of the back buffer, so it must fit the window's client area.
        // With the no-storage flag the size is not checked.
        if (!bNoStorage && (iWidth < pRaster->iWidth || iHeight < pRaster->iHeight)) {
            RaiseMessage("Camera raster is too big.");
            return FALSE;
        }
        const D3DFORMAT eBack = BackBufferFormat();
        // Any other back-buffer format is one of the 16-bit ones the display can have.
        pRaster->iDepth = (eBack == D3DFMT_A8R8G8B8 || eBack == D3DFMT_X8R8G8B8) ? 32 : 16;
        pRaster->iStride = 0;
        pRaster->pPixels = nullptr;
        // The pixels belong to the back buffer, so the raster is marked as owning none whatever
        // flags were asked for.
        pRaster->uFlags = rwRASTERDONTALLOCATE;
        pRaster->iOriginalWidth = pRaster->iWidth;
        pRaster->iOriginalHeight = pRaster->iHeight;
        ListAdd(pRaster);
        return TRUE;
    }
    case rwRASTERTYPECAMERATEXTURE:
        if (bNoStorage) {
            return TRUE;
        }
        if ((pRaster->uFormat << 8) & (rwRASTERFORMATPAL4 | rwRASTERFORMATPAL8)) {
            RaiseMessage("rwRASTERTYPECAMERATEXTURE can not be palletized.");
            return FALSE;
        }
        pExt->uAlpha = FormatEntry(pRaster->uFormat << 8).uAlpha;
        // The size must be settled before the texture is made, as CreateRenderTargetTexture reads
        // it from the raster.
        RwD3D8FitTextureSize(&pRaster->iWidth, &pRaster->iHeight, pRaster);
        if (!CreateRenderTargetTexture(pRaster, pExt)) {
            return FALSE;
        }
        ListAdd(pRaster);
        return TRUE;
    default:
        return TRUE;
    }
}

// Releases what RwD3D8RasterCreate made, by type. The raster's own memory is not freed here.
RwBool RwD3D8RasterDestroy(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwRaster* pRaster = (RwRaster*)pInOut;
    RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    if (!pRaster || !pExt) {
        return FALSE;
    }
    // The raster is taken off stage 0 before its texture is released, so the driver's record does
    // not go on naming a raster that is gone. If it had a palette, the device is switched to
    // palette 0, because the raster's number may soon go to another one.
    if (RwD3D8GetRasterStage(0) == pRaster) {
        RwD3D8SetRasterStage(nullptr, 0);
        if (pExt->pPalette && RasterDevice()) {
            RasterDevice()->pFuncs->SetCurrentTexturePalette(RasterDevice(), 0);
        }
    }
    // A sub-raster shares its parent's storage. Releasing anything here would take it away from
    // the parent and its other sub-rasters.
    if (pRaster->pParent != pRaster) {
        return TRUE;
    }
    const bool bNoStorage = (pRaster->uFlags & rwRASTERDONTALLOCATE) != 0;
    switch (pRaster->uType) {
    case rwRASTERTYPENORMAL:
    case rwRASTERTYPETEXTURE:
        if (!bNoStorage) {
            if (pExt->pPalette) {
                // Removed from the list while the palette still exists, so no listed texture
                // raster is ever without one.
                ListRemove(pRaster);
                PaletteGive(pExt);
            }
            ReleaseObject(pExt);
        }
        return TRUE;
    case rwRASTERTYPEZBUFFER:
        if (!bNoStorage) {
            ListRemove(pRaster);
            // The shared depth surface belongs to the device state, and no reference was added for
            // the raster. It is forgotten, not released.
            if (IsDeviceDepthSurface(pExt)) {
                pExt->pTexture = nullptr;
            } else {
                ReleaseObject(pExt);
            }
        }
        return TRUE;
    case rwRASTERTYPECAMERA:
        ListRemove(pRaster);
        return TRUE;
    case rwRASTERTYPECAMERATEXTURE:
        if (!bNoStorage) {
            ListRemove(pRaster);
            ReleaseObject(pExt);
        }
        return TRUE;
    default:
        RaiseBadRaster();
        return FALSE;
    }
}

// Here pOut is the texture and pInOut the raster. A null raster is accepted and detaches the
// current one, which is not released.
RwBool RwD3D8TextureSetRaster(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwTexture* pTexture = (RwTexture*)pOut;
    if (!pTexture) {
        return FALSE;
    }
    pTexture->pRaster = (RwRaster*)pInOut;
    return TRUE;
}

// The sub-raster takes over the parent's description but no pixels and no extension data. Code
// that needs the texture goes through pParent, as RwD3D8RasterGetMipLevels does.
RwBool RwD3D8RasterSubRaster(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwRaster* pSub = (RwRaster*)pOut;
    const RwRaster* pParent = (const RwRaster*)pInOut;
    if (!pSub || !pParent) {
        return FALSE;
    }
    pSub->iStride = pParent->iStride;
    pSub->iDepth = pParent->iDepth;
    pSub->uType = pParent->uType;
    pSub->uFormat = pParent->uFormat;
    pSub->pPixels = nullptr;
    return TRUE;
}

RwBool RwD3D8RasterGetMipLevels(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwRaster* pRaster = (RwRaster*)pInOut;
    if (!pOut || !pRaster) {
        return FALSE;
    }
    // The levels belong to the raster that holds the texture, so a sub-raster answers for its
    // parent.
    RwRaster* pTop = pRaster->pParent ? pRaster->pParent : pRaster;
    const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pTop);
    RwInt32 iLevels = 1;
    // The type test does more than choose the answer: a z-buffer raster keeps a surface in
    // pTexture, on which GetLevelCount must not be called. Z-buffers and cameras report one level.
    if (pTop->uType == rwRASTERTYPENORMAL || pTop->uType == rwRASTERTYPETEXTURE ||
        pTop->uType == rwRASTERTYPECAMERATEXTURE) {
        if (pExt && pExt->pTexture) {
            iLevels = (RwInt32)pExt->pTexture->pFuncs->GetLevelCount(pExt->pTexture);
        } else {
            // Without a texture the length of a full chain is worked out from the longer side. For
            // 256 by 64 the size runs 256, 128, 64, 32, 16, 8, 4, 2, 1, which makes 9 levels.
            RwInt32 iSize = pTop->iWidth > pTop->iHeight ? pTop->iWidth : pTop->iHeight;
            iLevels = 0;
            while (iSize > 0) {
                iLevels++;
                iSize >>= 1;
            }
        }
    }
    *(RwInt32*)pOut = iLevels;
    return TRUE;
}

// Run before a device reset, which Direct3D refuses while default-pool objects are alive. The
// nodes stay in the list, because RwD3D8RasterRestoreVideoMemory walks the same list to rebuild
// what is released here.
RwBool RwD3D8RasterReleaseVideoMemory(void) {
    for (S_ListNode* p = g_pRasterList; p; p = p->pNext) {
        RwRaster* pRaster = p->pRaster;
        RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
        if (pRaster->pParent != pRaster) {
            continue;
        }
        // A raster sharing the device's depth surface keeps its pointer. That old value is not
        // used again as a surface; being non-null, it tells the restore that the raster was a
        // sharing one.
        if (pRaster->uType == rwRASTERTYPEZBUFFER && !IsDeviceDepthSurface(pExt)) {
            ReleaseObject(pExt);
        } else if (pRaster->uType == rwRASTERTYPECAMERATEXTURE) {
            ReleaseObject(pExt);
        }
    }
    return TRUE;
}

// Run after the reset, once the device state holds the new depth surface and display format. One
// failure does not stop the loop: the other rasters are still restored, and the result is FALSE if
// any of them failed.
RwBool RwD3D8RasterRestoreVideoMemory(void) {
    RwBool bResult = TRUE;
    IDirect3DDevice8* pDevice = RasterDevice();
    for (S_ListNode* p = g_pRasterList; p; p = p->pNext) {
        RwRaster* pRaster = p->pRaster;
        RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
        if (pRaster->pParent != pRaster) {
            continue;
        }
        switch (pRaster->uType) {
        case rwRASTERTYPENORMAL:
        case rwRASTERTYPETEXTURE:
            // The extension keeps its own copy of the entries, so the palette can be sent again
            // under the same number without help from the application.
            if (pExt->pPalette &&
                D3DFailed(pDevice->pFuncs->SetPaletteEntries(pDevice, (RwUInt32)pExt->pPalette->iNumber,
                                                             pExt->pPalette->asEntries))) {
                bResult = FALSE;
            }
            break;
        case rwRASTERTYPEZBUFFER:
            // Non-null means the raster shared the old depth surface, as the private ones were
            // released and cleared. It now takes the new one, along with the new client size,
            // which may differ after a change of mode.
            if (pExt->pTexture) {
                pExt->pTexture = (IDirect3DBaseTexture8*)RasterState().pDepthStencil;
                RwD3D8GetClientSize(&pRaster->iWidth, &pRaster->iHeight);
            } else if (D3DFailed(MakeDepthSurface(pRaster, pExt))) {
                bResult = FALSE;
            }
            break;
        case rwRASTERTYPECAMERATEXTURE:
            // The format is read back from the raster, so a raster that had fallen back to the
            // display's format at creation asks for that one first.
            if (!pExt->pTexture && !(pRaster->uFlags & rwRASTERDONTALLOCATE)) {
                const D3DFORMAT eFormat = FormatEntry(pRaster->uFormat << 8).eFormat;
                const int32_t iResult = MakeTexture(pRaster, pExt, eFormat, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
                if (D3DFailed(iResult)) {
                    // Running out of memory counts as failure at once, with no eviction and second
                    // attempt. Other failures get the plain texture in the display's format, and
                    // the raster is relabelled to match.
                    if (OutOfVideoMemory(iResult) ||
                        D3DFailed(MakeTexture(pRaster, pExt, RasterState().sDisplayMode.Format, 0, D3DPOOL_DEFAULT))) {
                        bResult = FALSE;
                    } else {
                        pRaster->uFormat = (RwUInt8)(RwD3D8FormatToRasterFormat(RasterState().sDisplayMode.Format) >> 8);
                        pRaster->iDepth = RasterState().iDisplayDepth;
                    }
                }
            }
            break;
        default:
            break;
        }
    }
    return bResult;
}

// Gives the size that camera and z-buffer rasters are measured against. The window's client area
// comes first and the back buffer is used if it cannot be had; with neither, both results are 0.
// Both pointers must be valid, as they are written at once.
void RwD3D8GetClientSize(RwInt32* piWidth, RwInt32* piHeight) {
    RwD3D8DeviceState& s = RasterState();
    *piWidth = 0;
    *piHeight = 0;
    S_PlatRect sRect = {0, 0, 0, 0};
    if (s.pWindow && PlatGetClientRect((PlatWindow*)s.pWindow, &sRect)) {
        *piWidth = sRect.right - sRect.left;
        *piHeight = sRect.bottom - sRect.top;
        // A client area that was read successfully is final, even when it is empty; the back
        // buffer is not consulted then.
        return;
    }
    D3DSURFACE_DESC sDesc;
    if (s.pBackBuffer && D3DSucceeded(s.pBackBuffer->pFuncs->GetDesc(s.pBackBuffer, &sDesc))) {
        *piWidth = (RwInt32)sDesc.Width;
        *piHeight = (RwInt32)sDesc.Height;
    }
}
