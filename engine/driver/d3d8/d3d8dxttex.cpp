// Compressed textures: decoding DXT1 to DXT5 blocks into RGBA images for devices that cannot
// take them, the level sizes and transparency of compressed rasters, and a reader of
// DirectDraw Surface files that loads DXT, RGB and cube-map data straight into a texture
// when the device takes the format, and converts plain textures otherwise.
//
// Colours expand by shifting only (no low-bit replication), like the rest of the driver.

#include <cstring>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/os/os.h"

namespace {

// ---------------------------------------------------------------------------------------
// Block decoding

struct S_BlockColours {
    // Each entry is laid out like an image texel, so WriteColourBlock can copy four bytes for a
    // two-bit index without reordering channels.
    RwUInt8 aauColour[4][4];  // red, green, blue, alpha per index
};

// Builds the value from single bytes, low byte first, so pBlock may have any alignment.
RwUInt16 Read16(const RwUInt8* p) { return (RwUInt16)(p[0] | (p[1] << 8)); }

// The low bits of each channel stay zero: 0xFFFF becomes (248, 252, 248, 255), not pure white.
void Expand565(RwUInt16 u, RwUInt8* pOut) {
    pOut[0] = (RwUInt8)(((u >> 11) & 0x1F) << 3);
    pOut[1] = (RwUInt8)(((u >> 5) & 0x3F) << 2);
    pOut[2] = (RwUInt8)((u & 0x1F) << 3);
    pOut[3] = 255;
}

// The four colours of a colour block. bDxt1 picks the fourth colour of the three-colour case:
// transparent black for DXT1, (0, 255, 255) with alpha 0 for the formats with an alpha block.
void BlockColours(const RwUInt8* pBlock, bool bDxt1, S_BlockColours* ps) {
    const RwUInt16 c0 = Read16(pBlock);
    const RwUInt16 c1 = Read16(pBlock + 2);
    Expand565(c0, ps->aauColour[0]);
    Expand565(c1, ps->aauColour[1]);
    const RwUInt8* a = ps->aauColour[0];
    const RwUInt8* b = ps->aauColour[1];
    for (int k = 0; k < 3; k++) {
        // The order of the two raw 16-bit values, not of the expanded colours, selects the mode.
        // With c0 = 0xF800 and c1 = 0x001F the ends are (248, 0, 0) and (0, 0, 248), c1 is lower,
        // and the two blends come out as (165, 0, 82) and (82, 0, 165), rounded down. Equal values
        // fall into the three-colour case.
        if (c1 < c0) {
            ps->aauColour[2][k] = (RwUInt8)((2 * a[k] + b[k]) / 3);
            ps->aauColour[3][k] = (RwUInt8)((a[k] + 2 * b[k]) / 3);
        } else {
            ps->aauColour[2][k] = (RwUInt8)((a[k] + b[k]) / 2);
        }
    }
    ps->aauColour[2][3] = 255;
    ps->aauColour[3][3] = 255;
    // Entry 3 was left unset by the loop in this case, apart from the alpha just written, so all
    // four of its bytes are filled here.
    if (c1 >= c0) {
        const RwUInt8 uMiddle = bDxt1 ? 0 : 255;
        ps->aauColour[3][0] = 0;
        ps->aauColour[3][1] = uMiddle;
        ps->aauColour[3][2] = uMiddle;
        ps->aauColour[3][3] = 0;
    }
}

// Writes the colour block's 16 texels into the image at block (bx, by); TRUE when one of
// them took the transparent fourth colour of the three-colour case.
bool WriteColourBlock(const RwUInt8* pBlock, bool bDxt1, RwUInt8* pPixels, RwInt32 iWidth, RwInt32 bx, RwInt32 by) {
    S_BlockColours s;
    BlockColours(pBlock, bDxt1, &s);
    // Must stay the same test as in BlockColours, since index 3 means transparent only in the
    // three-colour case; in the four-colour case it is an ordinary opaque blend.
    const bool bThreeColour = Read16(pBlock + 2) >= Read16(pBlock);
    bool bTransparent = false;
    for (RwInt32 y = 0; y < 4; y++) {
        const RwUInt8 uRow = pBlock[4 + y];
        // Rows are taken to be iWidth * 4 bytes apart, so the image must have no padding between
        // rows. For iWidth = 8, bx = 1, by = 0 and y = 2 the offset is (2 * 8 + 4) * 4 = 80 bytes.
        RwUInt8* pOut = pPixels + ((size_t)(by * 4 + y) * iWidth + (size_t)bx * 4) * 4;
        for (RwInt32 x = 0; x < 4; x++) {
            // The leftmost texel sits in the lowest two bits: a row byte of 0xE4 gives the indices
            // 0, 1, 2, 3 from left to right.
            const RwUInt32 uIndex = (uRow >> (2 * x)) & 3;
            std::memcpy(pOut + x * 4, s.aauColour[uIndex], 4);
            bTransparent |= bThreeColour && uIndex == 3;
        }
    }
    return bTransparent;
}

// The alpha values of an interpolated alpha block.
void AlphaTable(RwUInt32 a0, RwUInt32 a1, RwUInt8* pTable) {
    pTable[0] = (RwUInt8)a0;
    pTable[1] = (RwUInt8)a1;
    // With a0 above a1 the table holds six blends between the ends: 255 and 0 give 218, 182, 145,
    // 109, 72 and 36 in entries 2 to 7. Otherwise, equal ends included, it holds four blends plus
    // fixed 0 and 255: ends 0 and 255 give 51, 102, 153 and 204 in entries 2 to 5.
    if (a1 < a0) {
        for (RwUInt32 i = 1; i <= 6; i++) {
            pTable[i + 1] = (RwUInt8)(((7 - i) * a0 + i * a1) / 7);
        }
    } else {
        for (RwUInt32 i = 1; i <= 4; i++) {
            pTable[i + 1] = (RwUInt8)(((5 - i) * a0 + i * a1) / 5);
        }
        pTable[6] = 0;
        pTable[7] = 255;
    }
}

// Shared walk over the 16-byte blocks of DXT2 to DXT5. The formats differ only in how
// alphaOf(block, t) finds the alpha of texel t, counted 0 to 15 row by row, so texel 6 is x = 2, y
// = 1 within its block.
template <typename AlphaOf>
void DecodeWithAlpha(RwInt32 iWidth, RwInt32 iHeight, RwUInt8* pPixels, const RwUInt8* pBlocks, AlphaOf alphaOf) {
    const RwInt32 iAcross = iWidth / 4;
    const RwInt32 iDown = iHeight / 4;
    for (RwInt32 by = 0; by < iDown; by++) {
        for (RwInt32 bx = 0; bx < iAcross; bx++, pBlocks += 16) {
            // The first 8 bytes of a block hold alpha and the last 8 colour. The colour has to be
            // written first, because it copies an alpha byte as well, which the loop below then
            // replaces. The result is dropped since transparency comes from the alpha block here.
            WriteColourBlock(pBlocks + 8, false, pPixels, iWidth, bx, by);
            for (RwInt32 t = 0; t < 16; t++) {
                const RwInt32 x = bx * 4 + (t & 3);
                const RwInt32 y = by * 4 + (t >> 2);
                pPixels[((size_t)y * iWidth + x) * 4 + 3] = alphaOf(pBlocks, t);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// DDS files

constexpr RwUInt32 kDdsMagic = 0x20534444;  // "DDS "
constexpr RwUInt32 kDdsHeaderSize = 124;
constexpr RwUInt32 kDdsPixelFormatSize = 32;

// Header flags.
constexpr RwUInt32 kDdsdCaps = 0x1;
constexpr RwUInt32 kDdsdHeight = 0x2;
constexpr RwUInt32 kDdsdWidth = 0x4;
constexpr RwUInt32 kDdsdPitch = 0x8;
constexpr RwUInt32 kDdsdPixelFormat = 0x1000;
constexpr RwUInt32 kDdsdMipMapCount = 0x20000;
// Pixel-format flags.
constexpr RwUInt32 kDdpfAlphaPixels = 0x1;
constexpr RwUInt32 kDdpfFourCC = 0x4;
constexpr RwUInt32 kDdpfRGB = 0x40;
// Caps.
constexpr RwUInt32 kDdsCapsComplex = 0x8;
constexpr RwUInt32 kDdsCaps2CubeFaces = 0xFE00;  // the cube bit and the six faces
// Shifted left by the face number to test for a face: 0x400 << 5 = 0x8000 is the last one.
constexpr RwUInt32 kDdsCaps2FirstFace = 0x400;   // +X; the others follow in face order

// The header as stored after the magic (little-endian words).
struct S_DdsHeader {
    RwUInt32 uSize;
    RwUInt32 uFlags;
    RwUInt32 uHeight;
    RwUInt32 uWidth;
    RwUInt32 uPitchOrLinearSize;
    RwUInt32 uDepth;
    RwUInt32 uMipMapCount;
    RwUInt32 auReserved1[11];
    RwUInt32 uPfSize;
    RwUInt32 uPfFlags;
    RwUInt32 uFourCC;
    RwUInt32 uRGBBitCount;
    RwUInt32 uRedMask;
    RwUInt32 uGreenMask;
    RwUInt32 uBlueMask;
    RwUInt32 uAlphaMask;
    RwUInt32 uCaps;
    RwUInt32 uCaps2;
    RwUInt32 uCaps3;
    RwUInt32 uCaps4;
    RwUInt32 uReserved2;
};
// ReadLayout reads the file straight into this struct, so its size and offsets must match the
// stored bytes. The 18 words before uPfSize make 72 bytes, and the 32-byte pixel format then puts
// uCaps at 104.
static_assert(sizeof(S_DdsHeader) == kDdsHeaderSize, "the DDS header is a file format");
static_assert(offsetof(S_DdsHeader, uPfSize) == 72, "the DDS header is a file format");
static_assert(offsetof(S_DdsHeader, uCaps) == 104, "the DDS header is a file format");

// What the header says about the pixels, once checked.
struct S_DdsLayout {
    RwInt32 iWidth;
    RwInt32 iHeight;
    RwInt32 iLevels;          // stored levels
    bool bMipmapped;
    bool bCube;
    RwUInt32 uFaces;          // the cube faces stored (bit n: face n); bit 0 always
    D3DFORMAT eFormat;        // DXT1 to DXT5, or the RGB format
    RwInt32 iRasterFormat;    // the RGB raster format; 0 for DXT data
    bool bCompressed;
    bool bAlpha;              // RGB data with alpha
    // Used only by LoadConverted, where 0 means that the size worked out from the format is taken
    // instead.
    uint64_t uStatedTopBytes; // the header's count for the top level, 0 when not given
};

void LogFail(const char* pszWhy) { RwOsLogError("RwD3D8TextureReadDDS: %s", pszWhy); }

bool IsDxt(D3DFORMAT e) {
    return e == D3DFMT_DXT1 || e == D3DFMT_DXT2 || e == D3DFMT_DXT3 || e == D3DFMT_DXT4 || e == D3DFMT_DXT5;
}

RwUInt32 BlockBytes(D3DFORMAT e) { return e == D3DFMT_DXT1 ? 8u : 16u; }

// Bytes of a DXT level as the engine counts them: whole blocks, at least one each way.
RwUInt32 DxtLevelBytes(RwInt32 iWidth, RwInt32 iHeight, D3DFORMAT e) {
    const RwUInt32 uAcross = iWidth / 4 > 0 ? (RwUInt32)(iWidth / 4) : 1u;
    const RwUInt32 uDown = iHeight / 4 > 0 ? (RwUInt32)(iHeight / 4) : 1u;
    return uAcross * uDown * BlockBytes(e);
}

// Counts halvings of the longer side down to 1: 256 x 64 allows 9 levels, from 256 to 1.
RwInt32 LevelsAllowed(RwInt32 iWidth, RwInt32 iHeight) {
    RwInt32 iSize = iWidth > iHeight ? iWidth : iHeight;
    RwInt32 iLevels = 0;
    while (iSize > 0) {
        iLevels++;
        iSize >>= 1;
    }
    return iLevels;
}

// A short read counts as a failure, though the bytes that did arrive are already in the buffer and
// the stream has moved on.
bool ReadExact(RwStream* pStream, void* pBuffer, RwUInt32 uBytes) {
    return RwStreamRead(pStream, pBuffer, uBytes) == uBytes;
}

// Checks the magic and the header and works out the layout; false with a log line.
bool ReadLayout(RwStream* pStream, S_DdsLayout* pLayout) {
    RwUInt32 uMagic = 0;
    S_DdsHeader h;
    if (!ReadExact(pStream, &uMagic, 4) || uMagic != kDdsMagic) {
        LogFail("not a DDS file");
        return false;
    }
    if (!ReadExact(pStream, &h, sizeof h)) {
        LogFail("the header is cut short");
        return false;
    }
    if (h.uSize != kDdsHeaderSize || h.uPfSize != kDdsPixelFormatSize) {
        LogFail("the header or its pixel format has the wrong size");
        return false;
    }
    // Any one of the four flags is enough to pass; the size and the pixel format get their own
    // checks below.
    if (!(h.uFlags & (kDdsdCaps | kDdsdHeight | kDdsdWidth | kDdsdPixelFormat))) {
        LogFail("the header describes nothing");
        return false;
    }
    const D3DCAPS8& sCaps = RwD3D8GetDeviceState()->sCaps;
    // A limit of zero in the caps counts as not given, and 0x8000 stands in for it. Checking the
    // unsigned sizes here comes before they are cast to signed ones and used in products.
    const RwUInt32 uMaxWidth = sCaps.MaxTextureWidth ? sCaps.MaxTextureWidth : 0x8000;
    const RwUInt32 uMaxHeight = sCaps.MaxTextureHeight ? sCaps.MaxTextureHeight : 0x8000;
    if (h.uWidth == 0 || h.uHeight == 0 || h.uWidth > uMaxWidth || h.uHeight > uMaxHeight) {
        RwOsLogError("RwD3D8TextureReadDDS: a size of %u x %u is outside the device's limits", h.uWidth, h.uHeight);
        return false;
    }
    S_DdsLayout& s = *pLayout;
    std::memset(&s, 0, sizeof s);
    s.iWidth = (RwInt32)h.uWidth;
    s.iHeight = (RwInt32)h.uHeight;
    s.bMipmapped = (h.uFlags & kDdsdMipMapCount) != 0;
    s.iLevels = 1;
    // The stored count is used only when its flag is set; without the flag there is one level
    // whatever the field says. With the flag, a count of 0 is refused.
    if (s.bMipmapped) {
        if (h.uMipMapCount == 0 || h.uMipMapCount > (RwUInt32)LevelsAllowed(s.iWidth, s.iHeight)) {
            RwOsLogError("RwD3D8TextureReadDDS: %u levels do not fit a %d x %d texture", h.uMipMapCount, s.iWidth,
                         s.iHeight);
            return false;
        }
        s.iLevels = (RwInt32)h.uMipMapCount;
    }
    // Needs the complex cap and at least one of the cube bits. The loop starts at face 1 because
    // face 0 is taken as present without a test; uCaps2 = 0xFE00 sets all six bits, so uFaces
    // becomes 0x3F.
    s.bCube = (h.uCaps & kDdsCapsComplex) && (h.uCaps2 & kDdsCaps2CubeFaces);
    s.uFaces = 1;
    if (s.bCube) {
        for (RwUInt32 f = 1; f < 6; f++) {
            if (h.uCaps2 & (kDdsCaps2FirstFace << f)) s.uFaces |= 1u << f;
        }
        // The device makes a cube map from a single edge length, and MakeOwnTexture passes the
        // width for it.
        if (s.iWidth != s.iHeight) {
            LogFail("a cube map's faces are not square");
            return false;
        }
    }
    if (h.uPfFlags & kDdpfFourCC) {
        // Direct3D defines its DXT format values as these same four-character codes, so the header
        // field can be cast and then checked against the list.
        s.eFormat = (D3DFORMAT)h.uFourCC;
        if (!IsDxt(s.eFormat)) {
            LogFail("the four-character code is not DXT1 to DXT5");
            return false;
        }
        s.bCompressed = true;
    } else if (h.uPfFlags & kDdpfRGB) {
        s.bAlpha = (h.uPfFlags & kDdpfAlphaPixels) != 0;
        // The alpha flag and the red mask together choose the format. 0xFF0000 means 888 without
        // alpha and 8888 with it, while 0x7C00 is taken only with alpha, so 555 data without alpha
        // are refused. The 16-bit cases keep this starting value.
        RwUInt32 uBits = 16;
        if (!s.bAlpha && h.uRedMask == 0xFF0000) {
            s.eFormat = D3DFMT_X8R8G8B8, s.iRasterFormat = rwRASTERFORMAT888, uBits = 32;
        } else if (!s.bAlpha && h.uRedMask == 0xF800) {
            s.eFormat = D3DFMT_R5G6B5, s.iRasterFormat = rwRASTERFORMAT565;
        } else if (s.bAlpha && h.uRedMask == 0xFF0000) {
            s.eFormat = D3DFMT_A8R8G8B8, s.iRasterFormat = rwRASTERFORMAT8888, uBits = 32;
        } else if (s.bAlpha && h.uRedMask == 0x7C00) {
            s.eFormat = D3DFMT_A1R5G5B5, s.iRasterFormat = rwRASTERFORMAT1555;
        } else if (s.bAlpha && h.uRedMask == 0xF000) {
            s.eFormat = D3DFMT_A4R4G4B4, s.iRasterFormat = rwRASTERFORMAT4444;
        } else {
            RwOsLogError("RwD3D8TextureReadDDS: RGB data with red mask 0x%X%s are not taken", h.uRedMask,
                         s.bAlpha ? " and alpha" : "");
            return false;
        }
        // Pixels are read at the format's own size; another stated size would misread them.
        if (h.uRGBBitCount != uBits) {
            RwOsLogError("RwD3D8TextureReadDDS: %u bits a pixel do not match the masks", h.uRGBBitCount);
            return false;
        }
    } else {
        LogFail("the pixel format is neither DXT nor RGB");
        return false;
    }
    // A pitch counts one row of RGB data; a linear size the whole level.
    if (h.uPitchOrLinearSize != 0) {
        // Brings both meanings of the field to bytes for the whole top level: a pitch of 256 for
        // 64 rows becomes 16384. The product is 64-bit because the pitch comes unchecked from the
        // file.
        s.uStatedTopBytes = (!s.bCompressed && (h.uFlags & kDdsdPitch)) ? (uint64_t)h.uPitchOrLinearSize * h.uHeight
                                                                         : h.uPitchOrLinearSize;
    }
    return true;
}

}  // namespace

namespace {

enum E_DdsRoute { kDdsRefuse, kDdsDirect, kDdsConvert };

// Whether the device takes the data as they are stored, or a plain texture is converted.
E_DdsRoute ChooseRoute(const S_DdsLayout& s) {
    // A cube map is either loaded directly or refused, since LoadConverted goes through a single
    // flat image and could not keep the faces. A flat texture in a format the device lacks is
    // converted instead.
    if (s.bCube) {
        if (!RwD3D8CheckCubeTextureFormat(s.eFormat)) {
            RwOsLogError("RwD3D8TextureReadDDS: the device takes no cube map in format %s", PlatD3DFormatName(s.eFormat));
            return kDdsRefuse;
        }
    } else if (s.bCompressed) {
        return RwD3D8CheckTextureFormat(s.eFormat) ? kDdsDirect : kDdsConvert;
    } else if (!RwD3D8CheckTextureFormat(s.eFormat)) {
        return kDdsConvert;
    }
    // Reached here only by compressed cube maps the device takes. Compressed data skip the size
    // probe below, as their texture is made by MakeOwnTexture at exactly the file's size.
    if (s.bCompressed) {
        return kDdsDirect;
    }
    // Asks what size the device would really give a texture raster. FillLevel copies stored rows
    // without scaling, so any change of size rules out direct loading: a flat texture is converted
    // and a cube map is refused.
    RwRaster sProbe;
    std::memset(&sProbe, 0, sizeof sProbe);
    sProbe.uType = rwRASTERTYPETEXTURE;
    RwInt32 iWidth = s.iWidth, iHeight = s.iHeight;
    RwD3D8FitTextureSize(&iWidth, &iHeight, &sProbe);
    if (iWidth == s.iWidth && iHeight == s.iHeight) {
        return kDdsDirect;
    }
    if (s.bCube) {
        LogFail("the device would resize the cube map");
        return kDdsRefuse;
    }
    return kDdsConvert;
}

// Makes the device texture of a raster created without storage; the raster then owns it.
bool MakeOwnTexture(RwRaster* pRaster, const S_DdsLayout& s) {
    RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    IDirect3DDevice8* pDevice = RwD3D8GetDeviceState()->pDevice;
    if (!pExt || !pDevice) {
        return false;
    }
    int32_t iResult;
    if (s.bCube) {
        // Without mip filtering for cube maps the device texture gets one level, even when the
        // file has more. LoadDirect then skips the surplus levels in the stream.
        const bool bMipFilter =
            (RwD3D8GetDeviceState()->sCaps.CubeTextureFilterCaps & (D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR)) != 0;
        IDirect3DCubeTexture8* pCube = nullptr;
        iResult = pDevice->pFuncs->CreateCubeTexture(pDevice, (RwUInt32)s.iWidth, bMipFilter ? (RwUInt32)s.iLevels : 1u, 0,
                                                     s.eFormat, D3DPOOL_MANAGED, &pCube);
        pExt->pTexture = D3DSucceeded(iResult) ? pCube : nullptr;
    } else {
        IDirect3DTexture8* pTexture = nullptr;
        iResult = pDevice->pFuncs->CreateTexture(pDevice, (RwUInt32)s.iWidth, (RwUInt32)s.iHeight, (RwUInt32)s.iLevels, 0,
                                                 s.eFormat, D3DPOOL_MANAGED, &pTexture);
        pExt->pTexture = D3DSucceeded(iResult) ? pTexture : nullptr;
    }
    if (!pExt->pTexture) {
        LogFail("the device texture could not be made");
        return false;
    }
    pExt->uCube = s.bCube ? 1 : 0;
    // Clearing the flag marks the raster as having storage, now that a texture is attached; this
    // must not happen on the failure paths above.
    pRaster->uFlags &= (RwUInt8)~rwRASTERDONTALLOCATE;
    return true;
}

// Reads one stored level into the raster's level, as the device lays it out.
bool FillLevel(RwStream* pStream, RwRaster* pRaster, RwInt32 iLevel, const S_DdsLayout& s) {
    RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    D3DSURFACE_DESC sDesc;
    if (D3DFailed(pExt->pTexture->pFuncs->GetLevelDesc(pExt->pTexture, (RwUInt32)iLevel, &sDesc))) {
        LogFail("a level of the device texture is missing");
        return false;
    }
    // Compressed data are handled in rows of blocks. A 16 x 16 DXT1 level of 128 bytes has 4 such
    // rows of 32 bytes, while a 64 x 64 level at 16 bits has 64 rows of 128 bytes.
    const RwUInt32 uRows = s.bCompressed ? (sDesc.Height + 3) / 4 : sDesc.Height;
    const RwUInt32 uBytes = s.bCompressed ? sDesc.Size : sDesc.Width * sDesc.Height * (RwUInt32)pRaster->iDepth / 8;
    RwUInt8* pPixels = RwRasterLock(pRaster, (RwUInt8)iLevel, rwRASTERLOCKWRITELEVEL);
    if (!pPixels) {
        LogFail("a level could not be locked");
        return false;
    }
    const RwUInt32 uRowBytes = uRows ? uBytes / uRows : 0;
    // The stride is looked at after the lock, and a stored row wider than it is refused, since it
    // would run into the next row or past the end.
    bool bOk = uRows > 0 && uRowBytes <= (RwUInt32)pRaster->iStride;
    for (RwUInt32 y = 0; bOk && y < uRows; y++) {
        // Read row by row because the locked rows may be further apart than the packed rows of the
        // file.
        bOk = ReadExact(pStream, pPixels + (size_t)y * pRaster->iStride, uRowBytes);
    }
    // Runs whether or not the read worked, so a short file does not leave the level locked when
    // LoadDirect destroys the raster.
    RwRasterUnlock(pRaster);
    if (!bOk) {
        RwOsLogError("RwD3D8TextureReadDDS: level %d is cut short", iLevel);
    }
    return bOk;
}

// Fills a raster with the stored bytes unchanged, face by face with all levels of one face
// together, as the file has them. The caller owns the result; on failure the raster is destroyed
// here and null is returned.
RwRaster* LoadDirect(RwStream* pStream, const S_DdsLayout& s) {
    const bool bOwnTexture = s.bCompressed || s.bCube;
    RwInt32 iFlags = rwRASTERTYPETEXTURE | (s.bMipmapped ? rwRASTERFORMATMIPMAP : 0) | s.iRasterFormat;
    // Compressed and cube rasters are created empty, and MakeOwnTexture then attaches a texture of
    // the right kind. Plain RGB rasters get their storage from RwRasterCreate through the format
    // flags.
    if (bOwnTexture) {
        iFlags |= rwRASTERDONTALLOCATE;
    }
    RwRaster* pRaster = RwRasterCreate(s.iWidth, s.iHeight, 0, iFlags);
    if (!pRaster) {
        LogFail("the raster could not be made");
        return nullptr;
    }
    RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    if (!pExt || (bOwnTexture && !MakeOwnTexture(pRaster, s))) {
        RwRasterDestroy(pRaster);
        return nullptr;
    }
    // Must be set before the loop: RwD3D8RasterGetLevelSize uses it to count skipped levels in
    // blocks rather than in pixels.
    pExt->uCompressedFormat = s.bCompressed ? (RwUInt32)s.eFormat : 0;
    const RwInt32 iRasterLevels = RwRasterGetNumLevels(pRaster);
    for (RwInt32 iFace = 0; iFace < 6; iFace++) {
        if (!(s.uFaces & (1u << iFace))) {
            continue;
        }
        if (s.bCube) {
            RwD3D8RasterSetCubeFace(pRaster, iFace);
        }
        for (RwInt32 iLevel = 0; iLevel < s.iLevels; iLevel++) {
            // Levels the raster does not have are still passed over in the stream, otherwise the
            // next face would start in the middle of this one's data.
            const bool bOk = iLevel < iRasterLevels
                                 ? FillLevel(pStream, pRaster, iLevel, s)
                                 : RwStreamSkip(pStream, (RwUInt32)RwD3D8RasterGetLevelSize(pRaster, iLevel)) != nullptr;
            if (!bOk) {
                LogFail("the pixel data are cut short");
                RwRasterDestroy(pRaster);
                return nullptr;
            }
        }
    }
    if (s.bCube) {
        // Goes back to face 0 after loading; the transparency scan below chooses no face of its
        // own, so it runs with this one selected.
        RwD3D8RasterSetCubeFace(pRaster, 0);
    }
    if (s.bCompressed) {
        // A DXT raster reports the 16-bit format nearest to its alpha: 565 for none, 1555 for DXT1
        // with transparent texels, 4444 for the formats with an alpha block. The scan sets uAlpha
        // itself when it finds transparency, so only the other branch sets it here.
        RwInt32 iColour = rwRASTERFORMAT4444;
        if (s.eFormat == D3DFMT_DXT1) {
            iColour = RwD3D8RasterDXT1HasAlpha(pRaster) ? rwRASTERFORMAT1555 : rwRASTERFORMAT565;
        } else {
            pExt->uAlpha = 1;
        }
        // uFormat keeps the format flags shifted down by 8 bits. Only the pixel-format bits are
        // exchanged, so the mipmap flags given at creation survive.
        const RwInt32 iFormat = ((pRaster->uFormat << 8) & ~rwRASTERFORMATPIXELFORMATMASK) | iColour;
        pRaster->uFormat = (RwUInt8)(iFormat >> 8);
        pRaster->iDepth = 16;
    } else if (s.bAlpha) {
        pExt->uAlpha = 1;
    }
    return pRaster;
}

// The RGBA of one stored RGB pixel.
void UnpackRGB(RwUInt32 v, RwInt32 iRasterFormat, RwUInt8* p) {
    switch (iRasterFormat) {
    case rwRASTERFORMAT888:
        // The top byte of a 32-bit pixel without alpha is ignored and the texel made opaque.
        p[0] = (RwUInt8)(v >> 16), p[1] = (RwUInt8)(v >> 8), p[2] = (RwUInt8)v, p[3] = 255;
        break;
    case rwRASTERFORMAT8888:
        p[0] = (RwUInt8)(v >> 16), p[1] = (RwUInt8)(v >> 8), p[2] = (RwUInt8)v, p[3] = (RwUInt8)(v >> 24);
        break;
    case rwRASTERFORMAT565:
        Expand565((RwUInt16)v, p);
        break;
    case rwRASTERFORMAT1555:
        p[0] = (RwUInt8)(((v >> 10) & 0x1F) << 3), p[1] = (RwUInt8)(((v >> 5) & 0x1F) << 3);
        p[2] = (RwUInt8)((v & 0x1F) << 3), p[3] = (v & 0x8000) ? 255 : 0;
        break;
    default:  // 4444
        // Four-bit channels are shifted too, so full alpha becomes 240, not 255: 0xF80F unpacks to
        // red 128, green 0, blue 240 and alpha 240.
        p[0] = (RwUInt8)(((v >> 8) & 0xF) << 4), p[1] = (RwUInt8)(((v >> 4) & 0xF) << 4);
        p[2] = (RwUInt8)((v & 0xF) << 4), p[3] = (RwUInt8)(((v >> 12) & 0xF) << 4);
        break;
    }
}

// Decodes the top level into the image; the raster format it is to take, or 0.
RwInt32 DecodeTop(const RwUInt8* pData, RwUInt32 uStride, const S_DdsLayout& s, RwImage* pImage) {
    RwUInt8* pPixels = pImage->pPixels;
    switch (s.eFormat) {
    case D3DFMT_DXT1:
        return RwD3D8DecompressDXT1(s.iWidth, s.iHeight, pPixels, pData) ? rwRASTERFORMAT1555 : rwRASTERFORMAT565;
    // DXT2 stores its blocks like DXT3, and DXT4 like DXT5; they differ in that the colours are
    // already multiplied by alpha, and they stay so here.
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        RwD3D8DecompressDXT3(s.iWidth, s.iHeight, pPixels, pData);
        return RwD3D8CheckTextureFormat(D3DFMT_A4R4G4B4) ? rwRASTERFORMAT4444 : rwRASTERFORMAT1555;
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        RwD3D8DecompressDXT5(s.iWidth, s.iHeight, pPixels, pData);
        return RwD3D8CheckTextureFormat(D3DFMT_A4R4G4B4) ? rwRASTERFORMAT4444 : rwRASTERFORMAT1555;
    default:
        break;
    }
    // The RGB formats leave the switch and are unpacked here. The source rows follow uStride,
    // which may include padding, and the output rows follow the image's own stride.
    const RwInt32 iBytes = s.iRasterFormat == rwRASTERFORMAT888 || s.iRasterFormat == rwRASTERFORMAT8888 ? 4 : 2;
    for (RwInt32 y = 0; y < s.iHeight; y++) {
        const RwUInt8* pRow = pData + (size_t)y * uStride;
        RwUInt8* pOut = pPixels + (size_t)y * pImage->iStride;
        for (RwInt32 x = 0; x < s.iWidth; x++) {
            // Cleared for each pixel because a 16-bit format fills only the low two bytes.
            RwUInt32 v = 0;
            std::memcpy(&v, pRow + x * iBytes, (size_t)iBytes);
            UnpackRGB(v, s.iRasterFormat, pOut + x * 4);
        }
    }
    // Picks a format the device takes that keeps as much as possible: 8888 falls back to 4444 and
    // then to 1555, which holds a single alpha bit. 565 and 1555 themselves are returned without
    // asking the device.
    switch (s.iRasterFormat) {
    case rwRASTERFORMAT888:
        return RwD3D8CheckTextureFormat(D3DFMT_X8R8G8B8) ? rwRASTERFORMAT888 : rwRASTERFORMAT565;
    case rwRASTERFORMAT8888:
        return RwD3D8CheckTextureFormat(D3DFMT_A8R8G8B8)   ? rwRASTERFORMAT8888
               : RwD3D8CheckTextureFormat(D3DFMT_A4R4G4B4) ? rwRASTERFORMAT4444
                                                           : rwRASTERFORMAT1555;
    case rwRASTERFORMAT4444:
        return RwD3D8CheckTextureFormat(D3DFMT_A4R4G4B4) ? rwRASTERFORMAT4444 : rwRASTERFORMAT1555;
    default:
        return s.iRasterFormat;
    }
}

// Gets flat textures only, as ChooseRoute never sends a cube map here. Lower levels in the file
// are left unread.
RwRaster* LoadConverted(RwStream* pStream, const S_DdsLayout& s) {
    // Only the top level is read; its stated size must hold all of its pixels.
    const RwUInt32 uPixelBytes =
        s.iRasterFormat == rwRASTERFORMAT888 || s.iRasterFormat == rwRASTERFORMAT8888 ? 4 : 2;
    const uint64_t uNeeded = s.bCompressed ? DxtLevelBytes(s.iWidth, s.iHeight, s.eFormat)
                                           : (uint64_t)s.iWidth * uPixelBytes * (RwUInt32)s.iHeight;
    const uint64_t uStated = s.uStatedTopBytes ? s.uStatedTopBytes : uNeeded;
    // RGB rows are (stated bytes / height) apart; blocks are read as many as there are.
    const uint64_t uStride = s.bCompressed ? 0 : uStated / (RwUInt32)s.iHeight;
    const uint64_t uRead = s.bCompressed ? uNeeded : uStride * (RwUInt32)s.iHeight;
    if (uStated < uNeeded || uRead < uNeeded) {
        RwOsLogError("RwD3D8TextureReadDDS: the top level's %llu bytes do not hold its %llu bytes of pixels",
                     (unsigned long long)uStated, (unsigned long long)uNeeded);
        return nullptr;
    }
    RwUInt32 uLeft = 0;
    // ReadExact takes a 32-bit count, hence the first limit. Comparing with the bytes left before
    // allocating refuses an oversized claim without reserving memory for it; when the stream
    // cannot tell, the read itself finds the shortage.
    if (uRead > 0xFFFFFFFFu || (RwStreamBytesLeft(pStream, &uLeft) && uRead > uLeft)) {
        LogFail("the top level is cut short");
        return nullptr;
    }
    RwUInt8* pData = (RwUInt8*)RwMalloc((size_t)uRead);
    RwImage* pImage = RwImageCreate(s.iWidth, s.iHeight, 32);
    RwRaster* pRaster = nullptr;
    if (!pData || !pImage || !RwImageAllocatePixels(pImage)) {
        LogFail("no memory for the conversion");
    } else if (!ReadExact(pStream, pData, (RwUInt32)uRead)) {
        LogFail("the top level is cut short");
    } else {
        // The block decoders write whole 4 x 4 blocks only, so texels beyond the last multiple of
        // four keep these zeros instead of stray memory.
        std::memset(pImage->pPixels, 0, (size_t)pImage->iStride * (RwUInt32)s.iHeight);
        const RwInt32 iColour = DecodeTop(pData, (RwUInt32)uStride, s, pImage);
        // As the stored lower levels were not read, a mipmapped file asks for automatic mipmaps to
        // be built from the top level.
        const RwInt32 iFlags = rwRASTERTYPETEXTURE | iColour |
                               (s.bMipmapped ? rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP : 0);
        pRaster = RwRasterCreate(s.iWidth, s.iHeight, 0, iFlags);
        if (!pRaster) {
            LogFail("the raster could not be made");
        } else if (!RwRasterSetFromImage(pRaster, pImage)) {
            LogFail("the converted pixels could not be written");
            RwRasterDestroy(pRaster);
            pRaster = nullptr;
        }
    }
    // Every outcome after the allocations comes through here, so the image and the file data are
    // released on success and on failure alike; only the raster goes to the caller.
    if (pImage) {
        RwImageDestroy(pImage);
    }
    RwFree(pData);
    return pRaster;
}

// Reads a file by its path; NULL when it cannot be opened or read.
RwTexture* ReadFile(const RwChar* pszPath, const RwChar* pszTextureName) {
    RwStream* pStream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, pszPath);
    if (!pStream) {
        return nullptr;
    }
    RwTexture* pTexture = RwD3D8TextureReadDDSFromStream(pStream, pszTextureName);
    RwStreamClose(pStream, nullptr);
    return pTexture;
}

}  // namespace

// Every block is decoded even after a transparent texel is found, since the result is a by-product
// of writing the image. DecodeTop uses it to choose between 1555 and 565.
RwBool RwD3D8DecompressDXT1(RwInt32 iWidth, RwInt32 iHeight, RwUInt8* puPixels, const RwUInt8* puBlocks) {
    const RwInt32 iAcross = iWidth / 4;
    const RwInt32 iDown = iHeight / 4;
    bool bTransparent = false;
    for (RwInt32 by = 0; by < iDown; by++) {
        for (RwInt32 bx = 0; bx < iAcross; bx++, puBlocks += 8) {
            bTransparent |= WriteColourBlock(puBlocks, true, puPixels, iWidth, bx, by);
        }
    }
    return bTransparent ? TRUE : FALSE;
}

void RwD3D8DecompressDXT3(RwInt32 iWidth, RwInt32 iHeight, RwUInt8* puPixels, const RwUInt8* puBlocks) {
    DecodeWithAlpha(iWidth, iHeight, puPixels, puBlocks, [](const RwUInt8* pBlock, RwInt32 t) {
        // Each row of four texels has its own 16-bit word, with the leftmost in the low bits.
        // Texel 6 reads the word at byte 2 and shifts by 8. Multiplying by 17 stretches 0 to 15
        // over 0 to 255, so 8 becomes 136 and 15 becomes 255.
        const RwUInt16 uRow = Read16(pBlock + 2 * (t >> 2));
        return (RwUInt8)(((uRow >> (4 * (t & 3))) & 0xF) * 17);
    });
}

void RwD3D8DecompressDXT5(RwInt32 iWidth, RwInt32 iHeight, RwUInt8* puPixels, const RwUInt8* puBlocks) {
    DecodeWithAlpha(iWidth, iHeight, puPixels, puBlocks, [](const RwUInt8* pBlock, RwInt32 t) {
        RwUInt8 auTable[8];
        AlphaTable(pBlock[0], pBlock[1], auTable);
        // Two runs of 24 bits: texels 0 to 7, then 8 to 15.
        const RwUInt8* pBits = pBlock + 2 + (t >= 8 ? 3 : 0);
        // Each texel has a 3-bit index into the table. Texel 9 takes its three bytes from byte 5
        // of the block and shifts by 3 * 1, since 9 & 7 is 1.
        const RwUInt32 uBits = pBits[0] | (pBits[1] << 8) | (pBits[2] << 16);
        return auTable[(uBits >> (3 * (t & 7))) & 7];
    });
}

RwBool RwD3D8RasterIsCompressed(const RwRaster* pRaster) {
    const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    return pExt && pExt->uCompressedFormat != 0;
}

RwInt32 RwD3D8RasterGetLevelSize(const RwRaster* pRaster, RwInt32 iLevel) {
    // Keeps the shifts below within the width of a 32-bit integer. Each side then stops at 1: a 64
    // x 16 raster at level 5 is 2 x 1, which is 4 bytes at 16 bits or one 8-byte block in DXT1.
    if (iLevel < 0 || iLevel > 30) {
        return 0;
    }
    const RwInt32 iWidth = (pRaster->iWidth >> iLevel) > 0 ? pRaster->iWidth >> iLevel : 1;
    const RwInt32 iHeight = (pRaster->iHeight >> iLevel) > 0 ? pRaster->iHeight >> iLevel : 1;
    if (RwD3D8RasterIsCompressed(pRaster)) {
        return (RwInt32)DxtLevelBytes(iWidth, iHeight, (D3DFORMAT)RwD3D8RasterGetExt(pRaster)->uCompressedFormat);
    }
    return iWidth * iHeight * pRaster->iDepth / 8;
}

// Reads the data as 8-byte blocks without checking the format, so the caller must know that the
// raster holds DXT1; LoadDirect calls it only then. uAlpha is set when transparency is found and
// left alone otherwise.
RwBool RwD3D8RasterDXT1HasAlpha(RwRaster* pRaster) {
    RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    if (!pExt) {
        return FALSE;
    }
    const RwInt32 iLevels = RwRasterGetNumLevels(pRaster);
    for (RwInt32 iLevel = 0; iLevel < iLevels; iLevel++) {
        const RwUInt8* pPixels = RwRasterLock(pRaster, (RwUInt8)iLevel, rwRASTERLOCKREAD);
        // A level that cannot be locked is passed over and does not count as transparent.
        if (!pPixels) {
            continue;
        }
        // Size and stride are taken while the lock is held and describe the level being scanned;
        // the stride counts bytes per row of blocks.
        const RwInt32 iWidth = pRaster->iWidth, iHeight = pRaster->iHeight;
        bool bFound = false;
        for (RwInt32 by = 0; !bFound && by < (iHeight + 3) / 4; by++) {
            for (RwInt32 bx = 0; !bFound && bx < (iWidth + 3) / 4; bx++) {
                const RwUInt8* pBlock = pPixels + (size_t)by * pRaster->iStride + (size_t)bx * 8;
                // A four-colour block cannot be transparent, so its indices need no look. Its
                // index 3 would otherwise be mistaken for the transparent colour.
                if (Read16(pBlock + 2) < Read16(pBlock)) {
                    continue;
                }
                // Only the texels inside a level smaller than a block count.
                for (RwInt32 y = 0; y < 4 && by * 4 + y < iHeight; y++) {
                    for (RwInt32 x = 0; x < 4 && bx * 4 + x < iWidth; x++) {
                        bFound |= ((pBlock[4 + y] >> (2 * x)) & 3) == 3;
                    }
                }
            }
        }
        // A find ends the loops through bFound rather than by returning from inside them, so the
        // level is unlocked first.
        RwRasterUnlock(pRaster);
        if (bFound) {
            pExt->uAlpha = 1;
            return TRUE;
        }
    }
    return FALSE;
}

// Expects the stream at the magic and leaves it open for the caller to close. The header has to be
// read first, as the route depends on it and both loaders continue from where it ends.
RwTexture* RwD3D8TextureReadDDSFromStream(RwStream* pStream, const RwChar* pszTextureName) {
    S_DdsLayout s;
    if (!ReadLayout(pStream, &s)) {
        return nullptr;
    }
    const E_DdsRoute eRoute = ChooseRoute(s);
    if (eRoute == kDdsRefuse) {
        return nullptr;
    }
    RwRaster* pRaster = eRoute == kDdsDirect ? LoadDirect(pStream, s) : LoadConverted(pStream, s);
    if (!pRaster) {
        return nullptr;
    }
    RwTexture* pTexture = RwTextureCreate(pRaster);
    if (!pTexture) {
        LogFail("the texture could not be made");
        // Without a texture to hold it, the raster still belongs to this function and has to be
        // destroyed here.
        RwRasterDestroy(pRaster);
        return nullptr;
    }
    RwTextureSetName(pTexture, pszTextureName);
    return pTexture;
}

RwTexture* RwD3D8TextureReadDDS(const RwChar* pszName) {
    if (!pszName) {
        return nullptr;
    }
    const RwChar* pszPath = RwImageGetPath();
    const size_t uNameLength = std::strlen(pszName);
    RwTexture* pTexture = nullptr;
    // An absolute name, or an empty search path, goes to the other branch, which opens the name as
    // given.
    if (!RwOsPathIsAbsolute(pszName) && pszPath && pszPath[0] != '\0') {
        for (const RwChar* pszEntry = pszPath; !pTexture;) {
            const RwChar* pszEnd = std::strchr(pszEntry, ';');
            const size_t uEntryLength = pszEnd ? (size_t)(pszEnd - pszEntry) : std::strlen(pszEntry);
            // The 5 extra bytes are \".dds\" and its terminating zero, which the last copy brings
            // along.
            RwChar* pszFile = (RwChar*)RwMalloc(uEntryLength + uNameLength + 5);
            if (!pszFile) {
                break;
            }
            // Nothing is put between entry and name, so each entry must end in its own separator:
            // \"a\\;b\\\" with the name \"sky\" tries \"a\\sky.dds\" and then \"b\\sky.dds\". An
            // empty entry tries the bare name.
            std::memcpy(pszFile, pszEntry, uEntryLength);
            std::memcpy(pszFile + uEntryLength, pszName, uNameLength);
            std::memcpy(pszFile + uEntryLength + uNameLength, ".dds", 5);
            // A file that opens but cannot be loaded also gives null, so the search goes on to the
            // next entry.
            pTexture = ReadFile(pszFile, pszName);
            RwFree(pszFile);
            if (!pszEnd) {
                break;
            }
            pszEntry = pszEnd + 1;
        }
    } else {
        RwChar* pszFile = (RwChar*)RwMalloc(uNameLength + 5);
        if (pszFile) {
            std::memcpy(pszFile, pszName, uNameLength);
            std::memcpy(pszFile + uNameLength, ".dds", 5);
            // The texture is named after the part behind the last backslash, whereas the search
            // above keeps the whole name as passed.
            const RwChar* pszBase = std::strrchr(pszName, '\\');
            pTexture = ReadFile(pszFile, pszBase ? pszBase + 1 : pszName);
            RwFree(pszFile);
        }
    }
    if (!pTexture) {
        RwOsLogError("RwD3D8TextureReadDDS: no texture from %s.dds", pszName);
    }
    return pTexture;
}
