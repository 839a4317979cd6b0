// Pixel conversion between the engine's images (RGBA, or palettised with an RGBA palette)
// and rasters in the device's formats, the choice of a raster format for an image, and the
// fitting of texture sizes to the device's rules.
//
// Unpacked channels keep their top bits only (no low-bit replication): a 565 white reads
// back as (248, 252, 248), which is what the rest of the engine has always compared with.

#include <cstring>

#include "engine/driver/common/common.h"
#include "engine/driver/d3d8/d3d8.h"

namespace {

// This code and the next have the top bit set, so they are written unsigned and cast. RaiseCode
// passes them on as they stand, while the third is a message number that RaiseMessage combines
// with its text through RwErrorMakeCode.
constexpr RwInt32 kConvRtErrBadRaster = (RwInt32)0x8000000Du;
constexpr RwInt32 kErrBadDepth = (RwInt32)0x8000000Cu;
constexpr RwInt32 kConvRtErrDriverMessage = 2;

RwD3D8DeviceState& ConvRtState() { return *RwD3D8GetDeviceState(); }

void RaiseMessage(const char* pszMessage) { RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(kConvRtErrDriverMessage, pszMessage)); }
void RaiseCode(RwInt32 iCode) { RwErrorRaise(rwID_COREPLUGIN, iCode); }

// The weights sum to 100, so white stays at 255, and the grey is then scaled by alpha because the
// single byte has no room for it. Opaque red gives 30 * 255 / 100 = 76; with alpha 128 that falls
// to 128 * 76 / 255 = 38. Both divisions round down.
RwUInt32 Luminance(const RwRGBA& c) {
    const RwUInt32 uL = (30u * c.red + 59u * c.green + 11u * c.blue) / 100u;
    return (RwUInt32)c.alpha * uL / 255u;
}

// The packed pixel of a colour, or false for a format without packing rules.
bool Pack(RwUInt32* puPixel, const RwRGBA& c, RwInt32 iFormat) {
    // Widened to 32 bits before shifting. The pixel is written only for a known format, so a
    // caller that ignores the answer must give it a value beforehand.
    const RwUInt32 r = c.red, g = c.green, b = c.blue, a = c.alpha;
    switch (iFormat & rwRASTERFORMATPIXELFORMATMASK) {
    // One bit of alpha survives: 128 and above set bit 15, 127 and below leave it clear.
    case rwRASTERFORMAT1555: *puPixel = ((a & 0x80u) << 8) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3); return true;
    // Alpha is dropped here. The colour (255, 128, 0) becomes 0xF800 | 0x0400 | 0 = 0xFC00.
    case rwRASTERFORMAT565: *puPixel = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3); return true;
    case rwRASTERFORMAT4444: *puPixel = ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4); return true;
    case rwRASTERFORMATLUM8: *puPixel = Luminance(c); return true;
    case rwRASTERFORMATDEFAULT:
    case rwRASTERFORMAT8888: *puPixel = (a << 24) | (r << 16) | (g << 8) | b; return true;
    // The top byte is filled with 255 whatever alpha the colour has, so the pixel also reads as
    // opaque when taken as 8888.
    case rwRASTERFORMAT888: *puPixel = 0xFF000000u | (r << 16) | (g << 8) | b; return true;
    case rwRASTERFORMAT555: *puPixel = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3); return true;
    default: return false;
    }
}

// The reverse of Pack. Alpha starts at 255 and is replaced only by the formats that carry it; for
// an unknown format the colour is left untouched.
bool Unpack(RwRGBA* pColour, RwUInt32 v, RwInt32 iFormat) {
    RwUInt32 r, g, b, a = 255;
    switch (iFormat & rwRASTERFORMATPIXELFORMATMASK) {
    case rwRASTERFORMAT1555:
        r = (v >> 7) & 0xF8; g = (v >> 2) & 0xF8; b = v << 3; a = (v & 0x8000u) ? 255 : 0;
        break;
    case rwRASTERFORMAT565: r = (v >> 8) & 0xF8; g = (v >> 3) & 0xFC; b = v << 3; break;
    case rwRASTERFORMAT4444:
        r = (v >> 4) & 0xF0; g = v & 0xF0; b = v << 4;
        // A full alpha nibble is widened to 255 instead of 240, otherwise an opaque pixel would
        // come back slightly translucent. The other values keep their top bits only: 0xE gives
        // 224.
        a = ((v & 0xFFFFu) >= 0xF000u) ? 255 : (v >> 8) & 0xF0;
        break;
    // The alpha that Luminance multiplied in cannot be recovered, so the grey comes back opaque.
    case rwRASTERFORMATLUM8: r = g = b = v; break;
    case rwRASTERFORMATDEFAULT:
    case rwRASTERFORMAT8888: r = v >> 16; g = v >> 8; b = v; a = v >> 24; break;
    case rwRASTERFORMAT888: r = v >> 16; g = v >> 8; b = v; break;
    case rwRASTERFORMAT555: r = (v >> 7) & 0xF8; g = (v >> 2) & 0xF8; b = v << 3; break;
    default: return false;
    }
    // The casts are part of the unpacking: shifts such as v << 3 and v >> 16 leave bits of
    // neighbouring channels above the low eight, and these are cut off here.
    pColour->red = (RwUInt8)r;
    pColour->green = (RwUInt8)g;
    pColour->blue = (RwUInt8)b;
    pColour->alpha = (RwUInt8)a;
    return true;
}

// Narrower than what Pack accepts: 888 and 8888 pack well enough, but their pixels would lose half
// their bits in a 16-bit store.
bool Is16BitPacked(RwInt32 iFormat) {
    const RwInt32 f = iFormat & rwRASTERFORMATPIXELFORMATMASK;
    return f == rwRASTERFORMAT4444 || f == rwRASTERFORMAT1555 || f == rwRASTERFORMAT565 || f == rwRASTERFORMAT555;
}

// The raster keeps only the high byte of its format flags. Shifting it back makes it comparable
// with the rwRASTERFORMAT constants; code that stores a format must shift right by 8 again.
RwInt32 RasterFormat(const RwRaster* pRaster) { return (RwInt32)pRaster->uFormat << 8; }

// The largest power of two not above u: 100 gives 64, 64 stays 64, and 0 stays 0. Comparing with u
// / 2 instead of doubling p keeps p from overflowing to zero, and so from looping forever, when u
// has its top bit set.
RwUInt32 RoundDownPow2(RwUInt32 u) {
    RwUInt32 p = 1;
    while (p <= u / 2) {
        p <<= 1;
    }
    return u == 0 ? 0 : p;
}

// Locks the top level and, for a palettised raster, the palette, unless the caller holds
// them already; remembers what to give back.
struct S_ConvLock {
    RwRaster* pRaster;
    // Both flags mean that ConvLock took the lock itself. A lock the caller already held leaves
    // them false, and ConvUnlock then leaves it in place.
    bool bPixels;
    bool bPalette;
};

// Only a lock in the wanted direction counts as held: a raster locked just for reading is still
// locked again for writing. On failure nothing taken here stays locked, so the caller must not
// follow a false answer with work on the pixels.
bool ConvLock(S_ConvLock* pLock, RwRaster* pRaster, bool bWrite) {
    pLock->pRaster = pRaster;
    pLock->bPixels = false;
    pLock->bPalette = false;
    const RwUInt8 uPixelFlag = bWrite ? rwRASTERPIXELLOCKEDWRITE : rwRASTERPIXELLOCKEDREAD;
    const RwUInt8 uPaletteFlag = bWrite ? rwRASTERPALETTELOCKEDWRITE : rwRASTERPALETTELOCKEDREAD;
    const RwInt32 iMode = bWrite ? (RwInt32)rwRASTERLOCKWRITELEVEL : (RwInt32)rwRASTERLOCKREAD;
    if (!(pRaster->uPrivateFlags & uPixelFlag)) {
        if (RwRasterLock(pRaster, 0, iMode) == nullptr) {
            return false;
        }
        pLock->bPixels = true;
    }
    if ((RasterFormat(pRaster) & (rwRASTERFORMATPAL4 | rwRASTERFORMATPAL8)) && !(pRaster->uPrivateFlags & uPaletteFlag)) {
        if (RwRasterLockPalette(pRaster, iMode) == nullptr) {
            // The pixel lock is undone only if it was taken a few lines above; one that belongs to
            // the caller has to survive the failure.
            if (pLock->bPixels) {
                RwRasterUnlock(pRaster);
                pLock->bPixels = false;
            }
            return false;
        }
        pLock->bPalette = true;
    }
    return true;
}

// Gives the locks back in the reverse order of taking them. The flags are not cleared, so it is
// meant to run once for each successful ConvLock.
void ConvUnlock(S_ConvLock* pLock) {
    if (pLock->bPalette) {
        RwRasterUnlockPalette(pLock->pRaster);
    }
    if (pLock->bPixels) {
        RwRasterUnlock(pLock->pRaster);
    }
}

// The parent's flag is raised but not lowered: an opaque sub-raster says nothing about the rest of
// its parent's pixels. A raster that is its own parent has nobody else to tell.
void SetAlphaFlag(RwRaster* pRaster, RwUInt8 uAlpha) {
    RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    pExt->uAlpha = uAlpha;
    if (uAlpha && pRaster->pParent && pRaster->pParent != pRaster) {
        RwD3D8RasterGetExt(pRaster->pParent)->uAlpha = 1;
    }
}

// The mask removes the palette and mipmap bits first, so a palettised format answers for the
// colours of its palette: PAL8 with 8888 gives 1, PAL8 with 888 gives 0.
RwUInt8 FormatHasAlpha(RwInt32 iFormat) {
    switch (iFormat & rwRASTERFORMATPIXELFORMATMASK) {
    case rwRASTERFORMAT1555:
    case rwRASTERFORMAT4444:
    case rwRASTERFORMAT8888: return 1;
    default: return 0;
    }
}

// The colour of image pixel x of a row: through the palette for 4- and 8-bit images.
inline RwRGBA ImagePixel(const RwImage* pImage, const RwUInt8* pRow, RwInt32 x) {
    // Copied bytewise, since the row is only a byte pointer; the four bytes are already in RwRGBA
    // order.
    if (pImage->iDepth == 32) {
        RwRGBA c;
        std::memcpy(&c, pRow + 4 * x, 4);
        return c;
    }
    // A 4-bit image also spends a whole byte on each pixel. The mask, 15 or 255, keeps the index
    // inside the palette whatever the upper bits hold.
    return pImage->pPalette[pRow[x] & ((1 << pImage->iDepth) - 1)];
}

// Copies indices unchanged, one byte a pixel, so the image must already be palettised. The palette
// follows only when the caller says it is locked for writing.
void WritePalettised(RwRaster* pRaster, const RwImage* pImage, bool bPaletteLocked) {
    const RwInt32 iW = pRaster->iWidth, iH = pRaster->iHeight;
    // One block copy is right only when both strides agree and the raster's rows have no padding;
    // otherwise each row is copied by its width, and the padding is left alone.
    if (pImage->iStride == pRaster->iStride && pRaster->iWidth == pRaster->iStride) {
        std::memcpy(pRaster->pPixels, pImage->pPixels, (size_t)pRaster->iStride * (size_t)iH);
    } else {
        for (RwInt32 y = 0; y < iH; y++) {
            std::memcpy(pRaster->pPixels + (size_t)y * pRaster->iStride, pImage->pPixels + (size_t)y * pImage->iStride,
                        (size_t)iW);
        }
    }
    if (bPaletteLocked && pRaster->pPalette) {
        // Four bytes for each entry: 64 bytes for a 4-bit image, 1024 for an 8-bit one.
        std::memcpy(pRaster->pPalette, pImage->pPalette, 4u << pImage->iDepth);
    }
}

bool WriteIntoPalettised(RwRaster* pRaster, const RwImage* pImage, bool bTopLocked) {
    const RwInt32 iFormat = RasterFormat(pRaster);
    const RwInt32 iW = pRaster->iWidth, iH = pRaster->iHeight;
    // A luminance raster has no palette to go through: the stored byte is itself the grey value,
    // so every image depth is converted pixel by pixel.
    if ((iFormat & rwRASTERFORMATPIXELFORMATMASK) == rwRASTERFORMATLUM8) {
        for (RwInt32 y = 0; y < iH; y++) {
            const RwUInt8* pSrc = pImage->pPixels + (size_t)y * pImage->iStride;
            RwUInt8* pDst = pRaster->pPixels + (size_t)y * pRaster->iStride;
            for (RwInt32 x = 0; x < iW; x++) {
                pDst[x] = (RwUInt8)Luminance(ImagePixel(pImage, pSrc, x));
            }
        }
        return true;
    }
    // The palette is shared by all levels, so it is replaced only while the top level is the
    // locked one; writing a lower level leaves it as it was.
    const bool bPaletteLocked = bTopLocked && (pRaster->uPrivateFlags & rwRASTERPALETTELOCKEDWRITE);
    if (pImage->iDepth != 32) {
        WritePalettised(pRaster, pImage, bPaletteLocked);
        return true;
    }
    RwImage* pQuantised = RwD3D8ImageQuantize(pImage, pRaster->iDepth);
    if (pQuantised == nullptr) {
        return false;
    }
    RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    // The raster was marked as having alpha before the colours were reduced. If no pixel of the
    // reduced image uses a translucent entry, the format drops to 888 and the mark is cleared. The
    // palette and mipmap bits are kept, so PAL8 with 8888 becomes PAL8 with 888.
    if (pExt->uAlpha &&
        (RwD3D8ImageChooseRasterFormat(pQuantised) & rwRASTERFORMATPIXELFORMATMASK) == rwRASTERFORMAT888) {
        pRaster->uFormat = (RwUInt8)(((iFormat & ~rwRASTERFORMATPIXELFORMATMASK) | rwRASTERFORMAT888) >> 8);
        pExt->uAlpha = 0;
    }
    WritePalettised(pRaster, pQuantised, bPaletteLocked);
    RwImageDestroy(pQuantised);
    return true;
}

void WriteInto16(RwRaster* pRaster, const RwImage* pImage) {
    const RwInt32 iFormat = RasterFormat(pRaster);
    const RwInt32 iW = pRaster->iWidth, iH = pRaster->iHeight;
    if (pImage->iDepth != 32) {
        // Each palette entry is packed once and the pixels then only look it up. 256 entries cover
        // the deepest palettised image; a 4-bit one fills the first 16.
        RwUInt32 auTable[256];
        const RwInt32 n = 1 << pImage->iDepth;
        for (RwInt32 i = 0; i < n; i++) {
            // Pack leaves its output alone for a format it does not know, so the entry must not
            // start out undefined.
            auTable[i] = 0;
            Pack(&auTable[i], pImage->pPalette[i], iFormat);
        }
        for (RwInt32 y = 0; y < iH; y++) {
            const RwUInt8* pSrc = pImage->pPixels + (size_t)y * pImage->iStride;
            RwUInt16* pDst = reinterpret_cast<RwUInt16*>(pRaster->pPixels + (size_t)y * pRaster->iStride);
            for (RwInt32 x = 0; x < iW; x++) {
                pDst[x] = (RwUInt16)auTable[pSrc[x] & (n - 1)];
            }
        }
        return;
    }
    if (!Is16BitPacked(iFormat)) {
        return;
    }
    for (RwInt32 y = 0; y < iH; y++) {
        const RwUInt8* pSrc = pImage->pPixels + (size_t)y * pImage->iStride;
        RwUInt16* pDst = reinterpret_cast<RwUInt16*>(pRaster->pPixels + (size_t)y * pRaster->iStride);
        for (RwInt32 x = 0; x < iW; x++) {
            RwUInt32 u = 0;
            Pack(&u, ImagePixel(pImage, pSrc, x), iFormat);
            pDst[x] = (RwUInt16)u;
        }
    }
}

void WriteInto32(RwRaster* pRaster, const RwImage* pImage) {
    const RwInt32 iFormat = RasterFormat(pRaster);
    const RwInt32 iColour = iFormat & rwRASTERFORMATPIXELFORMATMASK;
    const RwInt32 iW = pRaster->iWidth, iH = pRaster->iHeight;
    if (iColour == rwRASTERFORMAT888 || iColour == rwRASTERFORMAT8888) {
        for (RwInt32 y = 0; y < iH; y++) {
            const RwUInt8* pSrc = pImage->pPixels + (size_t)y * pImage->iStride;
            RwUInt32* pDst = reinterpret_cast<RwUInt32*>(pRaster->pPixels + (size_t)y * pRaster->iStride);
            for (RwInt32 x = 0; x < iW; x++) {
                Pack(&pDst[x], ImagePixel(pImage, pSrc, x), iColour);
            }
        }
    }
    // Decided by the raster's own format, this replaces the flag that RwD3D8RasterSetFromImage set
    // earlier, which for a normal raster came from the image instead.
    SetAlphaFlag(pRaster, iColour == rwRASTERFORMAT888 ? 0 : 1);
}

}  // namespace

// iNumber is the raster format. A full 32-bit value is written even for 16-bit formats, so pOut
// must have room for it; on failure it is left unwritten.
RwBool RwD3D8RGBAToPixel(void* pOut, void* pInOut, RwInt32 iNumber) {
    if (!Pack(static_cast<RwUInt32*>(pOut), *static_cast<const RwRGBA*>(pInOut), iNumber)) {
        RaiseCode(kConvRtErrBadRaster);
        return FALSE;
    }
    return TRUE;
}

RwBool RwD3D8PixelToRGBA(void* pOut, void* pInOut, RwInt32 iNumber) {
    const RwUInt32 uPixel = *static_cast<const RwUInt32*>(pInOut);
    // A palette entry is stored in RwRGBA byte order, not as a packed 8888 pixel, so its bytes are
    // copied straight over. Going through Unpack would swap red and blue.
    if (iNumber & rwRASTERFORMATPAL8) {
        std::memcpy(pOut, &uPixel, 4);
        return TRUE;
    }
    if (!Unpack(static_cast<RwRGBA*>(pOut), uPixel, iNumber)) {
        RaiseCode(kConvRtErrBadRaster);
        return FALSE;
    }
    return TRUE;
}

// Looks at the alpha values the image really uses. Palettised images keep their depth and choose
// only the palette's colour format; 32-bit images also depend on the display depth and on what the
// device supports.
RwInt32 RwD3D8ImageChooseRasterFormat(const RwImage* pImage) {
    if (pImage->iDepth == 4 || pImage->iDepth == 8) {
        const RwInt32 n = 1 << pImage->iDepth;
        const RwInt32 iPalette = pImage->iDepth == 4 ? rwRASTERFORMATPAL4 : rwRASTERFORMATPAL8;
        bool bAnyTranslucent = false;
        for (RwInt32 i = 0; i < n; i++) {
            bAnyTranslucent |= pImage->pPalette[i].alpha != 255;
        }
        // The pixels are searched only if the palette holds a translucent entry at all, and such
        // an entry counts only when some pixel refers to it. An unused one must not cost the
        // raster its opaque format.
        if (bAnyTranslucent) {
            for (RwInt32 y = 0; y < pImage->iHeight; y++) {
                const RwUInt8* pRow = pImage->pPixels + (size_t)y * pImage->iStride;
                for (RwInt32 x = 0; x < pImage->iWidth; x++) {
                    if (pImage->pPalette[pRow[x] & (n - 1)].alpha != 255) {
                        return iPalette | rwRASTERFORMAT8888;
                    }
                }
            }
        }
        return iPalette | rwRASTERFORMAT888;
    }
    bool bMasked = false, bTranslucent = false;
    for (RwInt32 y = 0; y < pImage->iHeight && !bTranslucent; y++) {
        const RwUInt8* pRow = pImage->pPixels + (size_t)y * pImage->iStride;
        for (RwInt32 x = 0; x < pImage->iWidth; x++) {
            const RwUInt8 a = pRow[4 * x + 3];
            if (a == 255) {
                continue;
            }
            // Alpha below 16 counts as fully transparent, for which one bit of alpha is enough.
            // From 16 to 254 it counts as real translucency, and that settles the answer, so the
            // search stops.
            if (a < 16) {
                bMasked = true;
            } else {
                bTranslucent = true;
                break;
            }
        }
    }
    const bool bDeep = ConvRtState().iDisplayDepth > 16;
    if (bTranslucent) {
        // Translucent images prefer 8888 on a display deeper than 16 bits, then 4444. 1555 is the
        // last resort and is returned without asking the device.
        if (bDeep && RwD3D8CheckTextureFormat(D3DFMT_A8R8G8B8)) {
            return rwRASTERFORMAT8888;
        }
        if (RwD3D8CheckTextureFormat(D3DFMT_A4R4G4B4)) {
            return rwRASTERFORMAT4444;
        }
        return rwRASTERFORMAT1555;
    }
    // Without translucency 16 bits suffice when the display is no deeper or the device lacks the
    // 32-bit format. An image with alpha 0 and 255 on a 16-bit display gets 1555; a wholly opaque
    // one gets 565.
    if (!bDeep || !RwD3D8CheckTextureFormat(bMasked ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8)) {
        return bMasked ? rwRASTERFORMAT1555 : rwRASTERFORMAT565;
    }
    return bMasked ? rwRASTERFORMAT8888 : rwRASTERFORMAT888;
}

void RwD3D8FitTextureSize(RwInt32* piWidth, RwInt32* piHeight, const RwRaster* pRaster) {
    const D3DCAPS8& sCaps = ConvRtState().sCaps;
    // A negative size becomes 0 before the cast; as an unsigned number it would be huge and end up
    // clamped to the device's maximum.
    RwUInt32 uW = *piWidth > 0 ? (RwUInt32)*piWidth : 0;
    RwUInt32 uH = *piHeight > 0 ? (RwUInt32)*piHeight : 0;
    // A limit of zero in the caps is taken as no limit. Clamping comes before the rounding, which
    // only goes down, so the result still respects the maximum.
    if (sCaps.MaxTextureWidth && uW > sCaps.MaxTextureWidth) uW = sCaps.MaxTextureWidth;
    if (sCaps.MaxTextureHeight && uH > sCaps.MaxTextureHeight) uH = sCaps.MaxTextureHeight;
    const bool bPow2 = (sCaps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    const bool bConditional = (sCaps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0;
    const bool bNormal = (pRaster->uType & rwRASTERTYPEMASK) == rwRASTERTYPENORMAL;
    // The conditional cap permits other sizes only under restrictions, among them no mipmaps. Only
    // normal rasters use it, and RwD3D8ImageFindRasterFormat removes their mipmap flags.
    if (bPow2 && (!bNormal || !bConditional)) {
        uW = RoundDownPow2(uW);
        uH = RoundDownPow2(uH);
    }
    // Taken after the rounding, the smaller side is still a power of two: 1000 x 300 becomes 512 x
    // 256 and then 256 x 256.
    if (sCaps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) {
        uW = uH = uW < uH ? uW : uH;
    }
    *piWidth = (RwInt32)uW;
    *piHeight = (RwInt32)uH;
}

// Fills the raster's size, type and format to suit the image; no pixels are converted here.
// Z-buffer and camera rasters take the image's size unfitted and the caller's format as given.
RwBool RwD3D8ImageFindRasterFormat(void* pOut, void* pInOut, RwInt32 iNumber) {
    RwRaster* pRaster = static_cast<RwRaster*>(pOut);
    const RwImage* pImage = static_cast<const RwImage*>(pInOut);
    pRaster->iWidth = pImage->iWidth;
    pRaster->iHeight = pImage->iHeight;
    pRaster->iDepth = 0;
    const RwInt32 iType = iNumber & rwRASTERTYPEMASK;
    RwInt32 iKept = 0;
    switch (iType) {
    case rwRASTERTYPEZBUFFER:
    case rwRASTERTYPECAMERA: return RwD3D8RasterSetFormat(pRaster, iNumber);
    // A normal raster loses any mipmap request, while the texture types below keep nothing but
    // that request and leave the pixel format to the image.
    case rwRASTERTYPENORMAL: iKept = iNumber & ~(rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP); break;
    case rwRASTERTYPETEXTURE:
    case rwRASTERTYPECAMERATEXTURE: iKept = iNumber & (rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP); break;
    default: RaiseCode(kConvRtErrBadRaster); return FALSE;
    }
    // Has to be stored before the size is fitted, because RwD3D8FitTextureSize reads the type from
    // the raster.
    pRaster->uType = (RwUInt8)iType;
    RwD3D8FitTextureSize(&pRaster->iWidth, &pRaster->iHeight, pRaster);
    iKept &= ~rwRASTERTYPEMASK;
    return RwD3D8RasterSetFormat(pRaster, iKept | RwD3D8ImageChooseRasterFormat(pImage) | iType);
}

// Reduces a 32-bit image to a new 4- or 8-bit one, which the caller must destroy. Any other depth,
// or a failed allocation, gives null with nothing left behind.
RwImage* RwD3D8ImageQuantize(const RwImage* pImage, RwInt32 iDepth) {
    if (pImage == nullptr || pImage->iDepth != 32 || (iDepth != 4 && iDepth != 8)) {
        return nullptr;
    }
    RwImage* pResult = RwImageCreate(pImage->iWidth, pImage->iHeight, iDepth);
    if (pResult == nullptr) {
        return nullptr;
    }
    if (RwImageAllocatePixels(pResult) == nullptr) {
        RwImageDestroy(pResult);
        return nullptr;
    }
    RwPalQuant sQuant;
    if (!RwPalQuantInit(&sQuant)) {
        RwImageDestroy(pResult);
        return nullptr;
    }
    // The order matters: the image's colours are gathered first, the palette is worked out from
    // them, and only then can each pixel be matched to an entry.
    RwPalQuantAddImage(&sQuant, pImage, 1.0f);
    // Entries the quantiser may leave unfilled are zero and so have alpha 0.
    // RwD3D8ImageChooseRasterFormat is not misled by them, as it counts only entries that pixels
    // use.
    std::memset(pResult->pPalette, 0, 4u << iDepth);
    RwPalQuantResolvePalette(pResult->pPalette, 1 << iDepth, &sQuant);
    RwPalQuantMatchImage(pResult->pPixels, pResult->iStride, iDepth, FALSE, &sQuant, pImage);
    RwPalQuantTerm(&sQuant);
    return pResult;
}

RwBool RwD3D8RasterSetFromImage(void* pOut, void* pInOut, RwInt32 /*iNumber*/) {
    RwRaster* pRaster = static_cast<RwRaster*>(pOut);
    RwImage* pImage = static_cast<RwImage*>(pInOut);
    RwInt32 iFormat = RasterFormat(pRaster);
    if ((pRaster->uType & rwRASTERTYPEMASK) == rwRASTERTYPENORMAL) {
        iFormat = RwD3D8ImageChooseRasterFormat(pImage);
    }
    // Set before the pixels are written, since WriteIntoPalettised reads the flag to decide
    // whether the format can drop to 888.
    SetAlphaFlag(pRaster, FormatHasAlpha(iFormat));

    RwImage* pResampled = nullptr;
    // The writers walk the raster's width and height over the image's rows, so the sizes must
    // agree. Resampling before the lock means a failure here has nothing to unlock; the caller's
    // own image is not changed.
    if (pImage->iWidth != pRaster->iWidth || pImage->iHeight != pRaster->iHeight) {
        pResampled = RwImageCreateResample(pImage, pRaster->iWidth, pRaster->iHeight);
        if (pResampled == nullptr) {
            return FALSE;
        }
        pImage = pResampled;
    }
    S_ConvLock sLock;
    if (!ConvLock(&sLock, pRaster, true)) {
        if (pResampled) RwImageDestroy(pResampled);
        return FALSE;
    }
    // A raster left unwritten (no memory to quantise, a depth without rules) is a failure,
    // not a success with stale pixels.
    bool bDone = true;
    switch (pRaster->iDepth) {
    case 4:
    // The last argument tells the writer whether the top level is the one locked, which decides
    // whether the palette may be replaced.
    case 8: bDone = WriteIntoPalettised(pRaster, pImage, RwD3D8RasterGetExt(pRaster)->uLockedLevel == 0); break;
    case 16: WriteInto16(pRaster, pImage); break;
    case 24:
    case 32: WriteInto32(pRaster, pImage); break;
    default: RaiseCode(kErrBadDepth); bDone = false; break;
    }
    ConvUnlock(&sLock);
    if (pResampled) RwImageDestroy(pResampled);
    return bDone ? TRUE : FALSE;
}

// Answers FALSE whenever nothing was converted, so that the core's caller does not hand an
// untouched image back as the raster's picture.
RwBool RwD3D8ImageFromRaster(void* pOut, void* pInOut, RwInt32 /*iNumber*/) {
    RwImage* pImage = static_cast<RwImage*>(pOut);
    RwRaster* pRaster = static_cast<RwRaster*>(pInOut);
    S_ConvLock sLock;
    if (!ConvLock(&sLock, pRaster, false)) {
        return FALSE;
    }
    // Depends on the palette lock and not on the format, so a raster without a palette, such as a
    // luminance one, falls through to the grey conversions below.
    const bool bPalette = (pRaster->uPrivateFlags & rwRASTERPALETTELOCKEDREAD) && pRaster->pPalette != nullptr;
    const RwInt32 iFormat = RasterFormat(pRaster);
    // Only the area common to both is converted, so neither side is overrun; whatever a larger
    // image has beyond it keeps its old contents.
    const RwInt32 iW = pRaster->iWidth < pImage->iWidth ? pRaster->iWidth : pImage->iWidth;
    const RwInt32 iH = pRaster->iHeight < pImage->iHeight ? pRaster->iHeight : pImage->iHeight;
    bool bDone = false;
    if (pImage->iDepth == 32) {
        bDone = true;
        for (RwInt32 y = 0; y < iH && bDone; y++) {
            const RwUInt8* pSrc = pRaster->pPixels + (size_t)y * pRaster->iStride;
            RwRGBA* pDst = reinterpret_cast<RwRGBA*>(pImage->pPixels + (size_t)y * pImage->iStride);
            for (RwInt32 x = 0; x < iW; x++) {
                switch (pRaster->iDepth) {
                case 4:
                case 8:
                    if (bPalette) {
                        std::memcpy(&pDst[x], pRaster->pPalette + 4 * pSrc[x], 4);
                    } else {
                        pDst[x] = RwRGBA{pSrc[x], pSrc[x], pSrc[x], 255};
                    }
                    break;
                case 16:
                    if (Is16BitPacked(iFormat)) {
                        RwUInt16 u;
                        std::memcpy(&u, pSrc + 2 * x, 2);
                        Unpack(&pDst[x], u, iFormat);
                    }
                    break;
                case 24:
                case 32: {
                    RwUInt32 u;
                    std::memcpy(&u, pSrc + 4 * x, 4);
                    // Everything but 8888 is read as 888, which yields alpha 255 instead of
                    // whatever the unused top byte contains.
                    Unpack(&pDst[x], u,
                           (iFormat & rwRASTERFORMATPIXELFORMATMASK) == rwRASTERFORMAT8888 ? rwRASTERFORMAT8888
                                                                                          : rwRASTERFORMAT888);
                    break;
                }
                default: bDone = false; break;
                }
                // The break inside the switch leaves only the switch. This one ends the row, and
                // the outer loop's condition ends the rest.
                if (!bDone) break;
            }
        }
        if (!bDone) {
            RaiseCode(kErrBadDepth);
        }
    } else if (pImage->iDepth == 8) {
        if (pRaster->iDepth == 8) {
            for (RwInt32 y = 0; y < iH; y++) {
                std::memcpy(pImage->pPixels + (size_t)y * pImage->iStride, pRaster->pPixels + (size_t)y * pRaster->iStride,
                            (size_t)iW);
            }
            // All 256 entries are filled. Without a raster palette they form a grey ramp in which
            // entry i is the grey i, so the copied luminance bytes show their own values.
            for (RwInt32 i = 0; i < 256; i++) {
                if (bPalette) {
                    std::memcpy(&pImage->pPalette[i], pRaster->pPalette + 4 * i, 4);
                } else {
                    pImage->pPalette[i] = RwRGBA{(RwUInt8)i, (RwUInt8)i, (RwUInt8)i, 255};
                }
            }
            bDone = true;
        } else if (pRaster->iDepth == 16 || pRaster->iDepth == 24 || pRaster->iDepth == 32) {
            RaiseMessage("Conversion from non palettised rasters to 8bit images is not supported");
        } else {
            RaiseCode(kErrBadDepth);
        }
    } else {
        // Reached by every image depth other than 32 and 8; bDone is still false, so the locks are
        // given back and the answer is FALSE.
        RaiseMessage("Conversion from rasters to 4bit images is not supported");
    }
    ConvUnlock(&sLock);
    return bDone ? TRUE : FALSE;
}
