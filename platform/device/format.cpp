// Facts about the layer's pixel, depth and vertex formats, shared by every device.
#include <cstring>

#include "platform/device/device.h"
#include "platform/device/device_local.h"

// Answers size and naming questions about pixel, depth and vertex formats, and decodes DXT images
// in software. Pitch and surface size are built on the bits-per-pixel table and the
// compressed-format test, so an uncompressed format added to the table gets its sizes from there,
// while a block format must enter the test as well. A format the table does not know has 0 bits
// and therefore pitch 0 and size 0. The DXT decoder walks 4 x 4 blocks, with one colour decoder
// shared by the five formats and an alpha coding chosen by format. Nothing is kept between calls.
uint32_t PlatD3DFormatBitsPerPixel(D3DFORMAT eFormat) {
    switch (eFormat) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_G16R16:
    case D3DFMT_X8L8V8U8:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16:
    case D3DFMT_W11V11U10:
    case D3DFMT_A2W10V10U10:
    case D3DFMT_D32:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_INDEX32:
        return 32;
    case D3DFMT_R8G8B8:
        return 24;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8P8:
    case D3DFMT_A8L8:
    case D3DFMT_V8U8:
    case D3DFMT_L6V5U5:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D15S1:
    case D3DFMT_D16:
    case D3DFMT_INDEX16:
    case D3DFMT_UYVY:
    case D3DFMT_YUY2:
        return 16;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_P8:
    case D3DFMT_L8:
    case D3DFMT_A4L4:
        return 8;
    // A DXT1 block spends 8 bytes on 16 texels, which is 4 bits each; the other DXT formats spend
    // 16 bytes, which is 8.
    case D3DFMT_DXT1:
        return 4;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        return 8;
    default:
        return 0;
    }
}

int PlatD3DFormatIsCompressed(D3DFORMAT eFormat) {
    return eFormat == D3DFMT_DXT1 || eFormat == D3DFMT_DXT2 || eFormat == D3DFMT_DXT3 ||
           eFormat == D3DFMT_DXT4 || eFormat == D3DFMT_DXT5;
}

// The stencil count is written for a non-depth format too, as 0, so a caller may read it without
// looking at the result. A NULL pointer skips it.
int PlatD3DFormatIsDepth(D3DFORMAT eFormat, uint32_t* puStencilBits) {
    uint32_t uStencil = 0;
    int bDepth = 1;
    switch (eFormat) {
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D32:
    case D3DFMT_D16:
    case D3DFMT_D24X8:
        break;
    case D3DFMT_D15S1:
        uStencil = 1;
        break;
    case D3DFMT_D24S8:
        uStencil = 8;
        break;
    case D3DFMT_D24X4S4:
        uStencil = 4;
        break;
    default:
        bDepth = 0;
        break;
    }
    if (puStencilBits) {
        *puStencilBits = uStencil;
    }
    return bDepth;
}

// For DXT formats this is the length of a row of blocks, not of texels: a DXT1 width of 10 makes
// (10 + 3) / 4 = 3 blocks, 24 bytes. The sum is done in 64 bits so that a huge width cannot wrap.
uint64_t PlatD3DFormatPitch(D3DFORMAT eFormat, uint32_t uWidth) {
    if (PlatD3DFormatIsCompressed(eFormat)) {
        const uint64_t uBlocks = ((uint64_t)uWidth + 3) / 4;
        return uBlocks * (eFormat == D3DFMT_DXT1 ? 8u : 16u);
    }
    // Rows are not padded: three R5G6B5 pixels take 6 bytes. Code that hands such rows to GL has
    // to set an alignment of 1.
    return (uint64_t)uWidth * (PlatD3DFormatBitsPerPixel(eFormat) / 8);
}

uint64_t PlatD3DFormatSurfaceSize(D3DFORMAT eFormat, uint32_t uWidth, uint32_t uHeight) {
    // A partly filled row of blocks is stored whole, so a DXT1 image of 10 x 6 has 2 rows of 24
    // bytes, 48 in total.
    const uint64_t uRows = PlatD3DFormatIsCompressed(eFormat) ? ((uint64_t)uHeight + 3) / 4 : uHeight;
    return PlatD3DFormatPitch(eFormat, uWidth) * uRows;
}

const char* PlatD3DFormatName(D3DFORMAT eFormat) {
    switch (eFormat) {
// The case label and the text come from the same token, so a name cannot drift from its
// enumerator.
#define TV_FORMAT_NAME(name) \
    case name:               \
        return #name;
        TV_FORMAT_NAME(D3DFMT_UNKNOWN)
        TV_FORMAT_NAME(D3DFMT_R8G8B8)
        TV_FORMAT_NAME(D3DFMT_A8R8G8B8)
        TV_FORMAT_NAME(D3DFMT_X8R8G8B8)
        TV_FORMAT_NAME(D3DFMT_R5G6B5)
        TV_FORMAT_NAME(D3DFMT_X1R5G5B5)
        TV_FORMAT_NAME(D3DFMT_A1R5G5B5)
        TV_FORMAT_NAME(D3DFMT_A4R4G4B4)
        TV_FORMAT_NAME(D3DFMT_R3G3B2)
        TV_FORMAT_NAME(D3DFMT_A8)
        TV_FORMAT_NAME(D3DFMT_A8R3G3B2)
        TV_FORMAT_NAME(D3DFMT_X4R4G4B4)
        TV_FORMAT_NAME(D3DFMT_A2B10G10R10)
        TV_FORMAT_NAME(D3DFMT_G16R16)
        TV_FORMAT_NAME(D3DFMT_A8P8)
        TV_FORMAT_NAME(D3DFMT_P8)
        TV_FORMAT_NAME(D3DFMT_L8)
        TV_FORMAT_NAME(D3DFMT_A8L8)
        TV_FORMAT_NAME(D3DFMT_A4L4)
        TV_FORMAT_NAME(D3DFMT_V8U8)
        TV_FORMAT_NAME(D3DFMT_L6V5U5)
        TV_FORMAT_NAME(D3DFMT_X8L8V8U8)
        TV_FORMAT_NAME(D3DFMT_Q8W8V8U8)
        TV_FORMAT_NAME(D3DFMT_V16U16)
        TV_FORMAT_NAME(D3DFMT_W11V11U10)
        TV_FORMAT_NAME(D3DFMT_A2W10V10U10)
        TV_FORMAT_NAME(D3DFMT_D16_LOCKABLE)
        TV_FORMAT_NAME(D3DFMT_D32)
        TV_FORMAT_NAME(D3DFMT_D15S1)
        TV_FORMAT_NAME(D3DFMT_D24S8)
        TV_FORMAT_NAME(D3DFMT_D16)
        TV_FORMAT_NAME(D3DFMT_D24X8)
        TV_FORMAT_NAME(D3DFMT_D24X4S4)
        TV_FORMAT_NAME(D3DFMT_VERTEXDATA)
        TV_FORMAT_NAME(D3DFMT_INDEX16)
        TV_FORMAT_NAME(D3DFMT_INDEX32)
        TV_FORMAT_NAME(D3DFMT_UYVY)
        TV_FORMAT_NAME(D3DFMT_YUY2)
        TV_FORMAT_NAME(D3DFMT_DXT1)
        TV_FORMAT_NAME(D3DFMT_DXT2)
        TV_FORMAT_NAME(D3DFMT_DXT3)
        TV_FORMAT_NAME(D3DFMT_DXT4)
        TV_FORMAT_NAME(D3DFMT_DXT5)
#undef TV_FORMAT_NAME
    default:
        return "";
    }
}

// Position, normal and diffuse with one coordinate set give 12 + 12 + 4 + 8 = 36 bytes. Each
// coordinate set counts as two floats.
uint32_t PlatD3DFvfVertexSize(uint32_t uFvf) {
    uint32_t uSize = 0;
    // The position is a numbered field, not a set of flags, so it is compared as a whole. XYZB1 to
    // XYZB5 add one 4-byte weight per step.
    switch (uFvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
        uSize = 12;
        break;
    case D3DFVF_XYZRHW:
        uSize = 16;
        break;
    case D3DFVF_XYZB1:
        uSize = 16;
        break;
    case D3DFVF_XYZB2:
        uSize = 20;
        break;
    case D3DFVF_XYZB3:
        uSize = 24;
        break;
    case D3DFVF_XYZB4:
        uSize = 28;
        break;
    case D3DFVF_XYZB5:
        uSize = 32;
        break;
    default:
        break;
    }
    if (uFvf & D3DFVF_NORMAL) uSize += 12;
    if (uFvf & D3DFVF_PSIZE) uSize += 4;
    if (uFvf & D3DFVF_DIFFUSE) uSize += 4;
    if (uFvf & D3DFVF_SPECULAR) uSize += 4;
    uSize += ((uFvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT) * 8;
    return uSize;
}

namespace {

// A 5:6:5 colour as bytes R, G, B.
void Expand565(uint16_t uColour, uint8_t* pRgb) {
    const uint32_t r = (uColour >> 11) & 31, g = (uColour >> 5) & 63, b = uColour & 31;
    // The top bits are repeated at the bottom so that full scale stays full scale: 31 becomes 248
    // | 7 = 255, and 0 stays 0.
    pRgb[0] = (uint8_t)((r << 3) | (r >> 2));
    pRgb[1] = (uint8_t)((g << 2) | (g >> 4));
    pRgb[2] = (uint8_t)((b << 3) | (b >> 2));
}

// The colour half of a block: four colours, or three and transparent black in DXT1's
// three-colour mode (bFourOnly forces four, as the alpha formats do).
void DecodeColourBlock(const uint8_t* pBlock, bool bFourOnly, uint8_t aauOut[16][4]) {
    const uint16_t uC0 = (uint16_t)(pBlock[0] | (pBlock[1] << 8));
    const uint16_t uC1 = (uint16_t)(pBlock[2] | (pBlock[3] << 8));
    uint8_t aauPalette[4][4];
    Expand565(uC0, aauPalette[0]);
    Expand565(uC1, aauPalette[1]);
    aauPalette[0][3] = aauPalette[1][3] = 255;
    for (int c = 0; c < 3; c++) {
        // The mode is chosen by the raw 16-bit values, before expansion. In four-colour mode, ends
        // of 255 and 0 give 170 and 85 between them.
        if (bFourOnly || uC0 > uC1) {
            aauPalette[2][c] = (uint8_t)((2 * aauPalette[0][c] + aauPalette[1][c]) / 3);
            aauPalette[3][c] = (uint8_t)((aauPalette[0][c] + 2 * aauPalette[1][c]) / 3);
        } else {
            aauPalette[2][c] = (uint8_t)((aauPalette[0][c] + aauPalette[1][c]) / 2);
            aauPalette[3][c] = 0;
        }
    }
    aauPalette[2][3] = 255;
    aauPalette[3][3] = (bFourOnly || uC0 > uC1) ? 255 : 0;
    // Two bits a texel, the first texel in the lowest bits.
    const uint32_t uIndices = (uint32_t)pBlock[4] | ((uint32_t)pBlock[5] << 8) | ((uint32_t)pBlock[6] << 16) |
                              ((uint32_t)pBlock[7] << 24);
    for (int i = 0; i < 16; i++) {
        memcpy(aauOut[i], aauPalette[(uIndices >> (2 * i)) & 3], 4);
    }
}

}  // namespace

int DevDecodeDxt(D3DFORMAT eFormat, const uint8_t* pBlocks, uint32_t uWidth, uint32_t uHeight, uint8_t* pRgba) {
    if (!PlatD3DFormatIsCompressed(eFormat) || !pBlocks || !pRgba) {
        return 0;
    }
    const uint32_t uBlockBytes = eFormat == D3DFMT_DXT1 ? 8 : 16;
    const uint32_t uBlocksWide = (uWidth + 3) / 4, uBlocksHigh = (uHeight + 3) / 4;
    for (uint32_t by = 0; by < uBlocksHigh; by++) {
        for (uint32_t bx = 0; bx < uBlocksWide; bx++) {
            // Blocks lie row after row without gaps, and the colour half of a 16-byte block
            // follows its 8 bytes of alpha.
            const uint8_t* pBlock = pBlocks + ((size_t)by * uBlocksWide + bx) * uBlockBytes;
            uint8_t aauTexels[16][4];
            if (eFormat == D3DFMT_DXT1) {
                DecodeColourBlock(pBlock, false, aauTexels);
            } else {
                DecodeColourBlock(pBlock + 8, true, aauTexels);
                if (eFormat == D3DFMT_DXT2 || eFormat == D3DFMT_DXT3) {
                    for (int i = 0; i < 16; i++) {
                        // Two texels share a byte, the low nibble first. Multiplying by 17 spreads
                        // 0..15 over 0..255, so 8 becomes 136.
                        const uint32_t uAlpha = (pBlock[i / 2] >> ((i & 1) * 4)) & 15;
                        aauTexels[i][3] = (uint8_t)(uAlpha * 17);
                    }
                } else {
                    const uint32_t a0 = pBlock[0], a1 = pBlock[1];
                    uint8_t auAlphas[8] = {(uint8_t)a0, (uint8_t)a1};
                    for (uint32_t i = 2; i < 8; i++) {
                        // The order of the two ends picks the table. With 255 and 0, entry 2 is 6
                        // * 255 / 7 = 218; otherwise four steps lie between the ends and entries 6
                        // and 7 are fixed at 0 and 255.
                        if (a0 > a1) {
                            auAlphas[i] = (uint8_t)(((8 - i) * a0 + (i - 1) * a1) / 7);
                        } else if (i < 6) {
                            auAlphas[i] = (uint8_t)(((6 - i) * a0 + (i - 1) * a1) / 5);
                        } else {
                            auAlphas[i] = i == 6 ? 0 : 255;
                        }
                    }
                    // The 3-bit indices cross byte borders (texel 2 uses bits 6 to 8), so the six
                    // bytes are joined first.
                    uint64_t uBits = 0;
                    for (int i = 0; i < 6; i++) uBits |= (uint64_t)pBlock[2 + i] << (8 * i);
                    for (int i = 0; i < 16; i++) aauTexels[i][3] = auAlphas[(uBits >> (3 * i)) & 7];
                }
            }
            for (uint32_t i = 0; i < 16; i++) {
                const uint32_t x = bx * 4 + (i & 3), y = by * 4 + i / 4;
                // A level smaller than a block, such as 2 x 2, still stores a whole one; the
                // texels outside the image are dropped here.
                if (x < uWidth && y < uHeight) {
                    memcpy(pRgba + ((size_t)y * uWidth + x) * 4, aauTexels[i], 4);
                }
            }
        }
    }
    return 1;
}
