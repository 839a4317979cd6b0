// Pixel conversion over the null device: packing and unpacking, the format an image needs,
// texture size fitting, and images written into rasters and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"
#include "tests/engine_driver/null_driver_fixture.h"

namespace {

// Checks pixel conversion between engine colours, images and rasters, both in the driver's
// functions and through the core calls that reach them. SetUp widens the device's texture formats,
// each test then starts the engine, and the two image makers supply inputs whose alpha and palette
// use are known exactly. Round trips write an image into a raster and read it into a second image,
// so the expected values show the loss of each format. Tests destroy their own images and rasters,
// and changes to sConfig have to come before Start unless the configuration is set on the device
// again.
class ConvertTest : public NullDriverFixture {
protected:
    void SetUp() override {
        NullDriverFixture::SetUp();
        // Added before a test calls Start, so the device it opens offers palettised and luminance
        // textures.
        PlatNullFormatListAdd(&sConfig.sTextureFormats, D3DFMT_P8);
        PlatNullFormatListAdd(&sConfig.sTextureFormats, D3DFMT_L8);
    }
    // A 32-bit image filled with one colour, with one pixel of another alpha.
    static RwImage* MakeImage(RwInt32 iWidth, RwInt32 iHeight, RwRGBA sColour, RwUInt8 uOddAlpha) {
        RwImage* pImage = RwImageCreate(iWidth, iHeight, 32);
        if (pImage == nullptr || RwImageAllocatePixels(pImage) == nullptr) return nullptr;
        for (RwInt32 y = 0; y < iHeight; y++) {
            for (RwInt32 x = 0; x < iWidth; x++) {
                // Rows are addressed by stride, which may be larger than four bytes per pixel
                // times the width.
                std::memcpy(pImage->pPixels + y * pImage->iStride + 4 * x, &sColour, 4);
            }
        }
        // The odd pixel is the first one of the last row, and byte 3 is its alpha. A scan for
        // alpha has to go beyond the first rows to find it.
        pImage->pPixels[pImage->iStride * (iHeight - 1) + 3] = uOddAlpha;
        return pImage;
    }
    // Fills an opaque palette and a pattern of indices below 200. Entries 200 to 255 are therefore
    // in the palette but used by no pixel.
    static RwImage* MakePalettised(RwInt32 iWidth, RwInt32 iHeight) {
        RwImage* pImage = RwImageCreate(iWidth, iHeight, 8);
        if (pImage == nullptr || RwImageAllocatePixels(pImage) == nullptr) return nullptr;
        for (RwInt32 i = 0; i < 256; i++) {
            pImage->pPalette[i] = RwRGBA{(RwUInt8)i, (RwUInt8)(255 - i), (RwUInt8)(i / 2), 255};
        }
        for (RwInt32 y = 0; y < iHeight; y++) {
            for (RwInt32 x = 0; x < iWidth; x++) {
                pImage->pPixels[y * pImage->iStride + x] = (RwUInt8)((x * 7 + y * 3) % 200);
            }
        }
        return pImage;
    }

};

TEST_F(ConvertTest, PacksAndUnpacksWithoutLowBitReplication) {
    ASSERT_TRUE(Start());
    // Low bits are cut off, not rounded: 4444 keeps the high halves of 0x10, 0x20, 0x30 and 0x40
    // and gives 0x4123 with alpha on top. The single alpha bit of 1555 is set from 128 upwards.
    // Luminance is scaled by alpha, so 100 at alpha 51 becomes 100 * 51 / 255 = 20.
    struct {
        RwRGBA sColour;
        RwInt32 iFormat;
        RwUInt32 uPixel;
    } const asPack[] = {
        {{255, 255, 255, 127}, rwRASTERFORMAT1555, 0x7FFF},
        {{255, 255, 255, 128}, rwRASTERFORMAT1555, 0xFFFF},
        {{0xF8, 0xFC, 0xF8, 0}, rwRASTERFORMAT565, 0xFFFF},
        {{0x10, 0x20, 0x30, 0x40}, rwRASTERFORMAT4444, 0x4123},
        {{0x12, 0x34, 0x56, 0x78}, rwRASTERFORMAT8888, 0x78123456},
        {{0x12, 0x34, 0x56, 0x78}, rwRASTERFORMATDEFAULT, 0x78123456},
        {{0x12, 0x34, 0x56, 0x78}, rwRASTERFORMAT888, 0xFF123456},
        {{255, 255, 255, 255}, rwRASTERFORMAT555, 0x7FFF},
        {{100, 100, 100, 255}, rwRASTERFORMATLUM8, 100},
        {{100, 100, 100, 51}, rwRASTERFORMATLUM8, 20},
    };
    for (const auto& c : asPack) {
        // Starts with all four bytes in use, so a 16-bit or 8-bit format that left the upper bytes
        // alone would fail the comparison.
        RwUInt32 uPixel = 0xDEADBEEF;
        RwRGBA sColour = c.sColour;
        ASSERT_TRUE(RwD3D8RGBAToPixel(&uPixel, &sColour, c.iFormat)) << std::hex << c.iFormat;
        EXPECT_EQ(uPixel, c.uPixel) << std::hex << c.iFormat;
    }

    // Missing low bits come back as zero, so a full five-bit channel gives 0xF8 and not 0xFF.
    // Four-bit alpha is the exception at its top value: 0xF gives 255, while 0xE gives 224.
    // Formats without alpha give 255. With the palette flag the pixel is read as a palette entry
    // with red in the lowest byte, and its alpha is kept even for 888.
    struct {
        RwUInt32 uPixel;
        RwInt32 iFormat;
        RwRGBA sColour;
    } const asUnpack[] = {
        {0xF000, rwRASTERFORMAT4444, {0, 0, 0, 255}},
        {0xE000, rwRASTERFORMAT4444, {0, 0, 0, 224}},
        {0x0FFF, rwRASTERFORMAT4444, {0xF0, 0xF0, 0xF0, 0}},
        {0xFFFF, rwRASTERFORMAT565, {0xF8, 0xFC, 0xF8, 255}},
        {0x7FFF, rwRASTERFORMAT1555, {0xF8, 0xF8, 0xF8, 0}},
        {0x8000, rwRASTERFORMAT1555, {0, 0, 0, 255}},
        {0x7FFF, rwRASTERFORMAT555, {0xF8, 0xF8, 0xF8, 255}},
        {0x80, rwRASTERFORMATLUM8, {0x80, 0x80, 0x80, 255}},
        {0x11223344, rwRASTERFORMAT888, {0x22, 0x33, 0x44, 255}},
        {0x11223344, rwRASTERFORMAT8888, {0x22, 0x33, 0x44, 0x11}},
        {0x11223344, rwRASTERFORMATPAL8 | rwRASTERFORMAT888, {0x44, 0x33, 0x22, 0x11}},
    };
    for (const auto& c : asUnpack) {
        // Distinct starting values reveal a channel that the conversion did not write.
        RwRGBA sColour = {1, 2, 3, 4};
        RwUInt32 uPixel = c.uPixel;
        ASSERT_TRUE(RwD3D8PixelToRGBA(&sColour, &uPixel, c.iFormat)) << std::hex << c.uPixel;
        EXPECT_EQ(std::memcmp(&sColour, &c.sColour, 4), 0)
            << std::hex << c.uPixel << " " << c.iFormat << ": " << (int)sColour.red << "," << (int)sColour.green << ","
            << (int)sColour.blue << "," << (int)sColour.alpha;
    }

    // Through the core, and a format without rules.
    RwRGBA sWhite = {255, 255, 255, 127};
    EXPECT_EQ(RwRGBAToPixel(&sWhite, rwRASTERFORMAT1555), 0x7FFFu);
    RwUInt32 uPixel = 0;
    // These two formats have no conversion rule, so both directions refuse them. The error is
    // taken after each call, so the second check sees its own error.
    EXPECT_FALSE(RwD3D8RGBAToPixel(&uPixel, &sWhite, 0x700));
    EXPECT_EQ(TakeError().iErrorCode, (RwInt32)0x8000000Du);
    EXPECT_FALSE(RwD3D8PixelToRGBA(&sWhite, &uPixel, 0x900));
    EXPECT_EQ(TakeError().iErrorCode, (RwInt32)0x8000000Du);
}

TEST_F(ConvertTest, PalettisedImagesNeedAlphaOnlyWhenAPixelUsesIt) {
    ASSERT_TRUE(Start());
    RwImage* pImage = MakePalettised(16, 8);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(RwD3D8ImageChooseRasterFormat(pImage), 0x2600);
    pImage->pPalette[255].alpha = 100;  // no pixel uses index 255
    EXPECT_EQ(RwD3D8ImageChooseRasterFormat(pImage), 0x2600);
    // This is the last pixel of the 16 x 8 image. Only now does a pixel refer to the entry with
    // alpha 100, and the chosen format changes.
    pImage->pPixels[pImage->iStride * 7 + 15] = 255;
    EXPECT_EQ(RwD3D8ImageChooseRasterFormat(pImage), 0x2500);
    RwImageDestroy(pImage);

    RwImage* p4 = RwImageCreate(4, 4, 4);
    ASSERT_NE(p4, nullptr);
    ASSERT_NE(RwImageAllocatePixels(p4), nullptr);
    // Every pixel uses index 0, so the alpha of palette entry 0 alone decides the format.
    std::memset(p4->pPixels, 0, p4->iStride * 4);
    for (RwInt32 i = 0; i < 16; i++) p4->pPalette[i] = RwRGBA{0, 0, 0, 255};
    EXPECT_EQ(RwD3D8ImageChooseRasterFormat(p4), 0x4600);
    p4->pPalette[0].alpha = 0;
    EXPECT_EQ(RwD3D8ImageChooseRasterFormat(p4), 0x4500);
    RwImageDestroy(p4);
}

TEST_F(ConvertTest, TrueColourImagesOnADeepDisplay) {
    ASSERT_TRUE(Start(32));
    // On a 32-bit display a single pixel below 255 is enough to choose 8888, whatever its alpha
    // is; an opaque image gets 888.
    struct {
        RwUInt8 uOddAlpha;
        RwInt32 iFormat;
    } const asCases[] = {{255, rwRASTERFORMAT888}, {10, rwRASTERFORMAT8888}, {0, rwRASTERFORMAT8888}, {128, rwRASTERFORMAT8888}};
    for (const auto& c : asCases) {
        RwImage* pImage = MakeImage(8, 8, RwRGBA{10, 20, 30, 255}, c.uOddAlpha);
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(RwD3D8ImageChooseRasterFormat(pImage), c.iFormat) << (int)c.uOddAlpha;
        RwImageDestroy(pImage);
    }
}

TEST_F(ConvertTest, TrueColourImagesOnASixteenBitDisplay) {
    ASSERT_TRUE(Start(16));
    // Here the alpha value matters: 10 is close enough to transparent for the one alpha bit of
    // 1555, while 128 needs the steps of 4444. If the device doesn't offer 4444, the same image
    // falls back to 1555.
    struct {
        RwUInt8 uOddAlpha;
        bool bWith4444;
        RwInt32 iFormat;
    } const asCases[] = {{255, true, rwRASTERFORMAT565}, {10, true, rwRASTERFORMAT1555}, {128, true, rwRASTERFORMAT4444},
                         {128, false, rwRASTERFORMAT1555}};
    for (const auto& c : asCases) {
        // A copy is edited so that the removal lasts for one case. The configuration is replaced
        // while the engine runs, so the choice of format depends on what the device offers at that
        // moment.
        S_PlatNullDeviceConfig sNow = sConfig;
        if (!c.bWith4444) PlatNullFormatListRemove(&sNow.sTextureFormats, D3DFMT_A4R4G4B4);
        PlatNullDeviceSetConfig(&sNow);
        RwImage* pImage = MakeImage(8, 8, RwRGBA{10, 20, 30, 255}, c.uOddAlpha);
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(RwD3D8ImageChooseRasterFormat(pImage), c.iFormat) << (int)c.uOddAlpha;
        RwImageDestroy(pImage);
    }
}

TEST_F(ConvertTest, FitsTextureSizesToTheDeviceRules) {
    ASSERT_TRUE(Start());
    // A reference to the driver's live record: the loop below changes the limits the driver itself
    // reads, so the saved copy is put back at the end of the test.
    D3DCAPS8& sCaps = RwD3D8GetDeviceState()->sCaps;
    const D3DCAPS8 sSaved = sCaps;
    // Sizes go down to a power of two, never up: 300 becomes 256 and 100 becomes 64. Square-only
    // devices take the smaller side for both, giving 64 x 64. The conditional flag lifts the
    // power-of-two rule for normal rasters but not for textures. With no flags the size is just
    // cut to the maximum, so 300 x 1000 becomes 256 x 256.
    struct {
        RwUInt32 uTextureCaps;
        RwUInt32 uMax;
        RwUInt8 uType;
        RwInt32 iWidth, iHeight, iFitWidth, iFitHeight;
    } const asCases[] = {
        {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY, 2048, rwRASTERTYPETEXTURE, 300, 100, 64, 64},
        {D3DPTEXTURECAPS_POW2, 2048, rwRASTERTYPETEXTURE, 300, 100, 256, 64},
        {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 2048, rwRASTERTYPENORMAL, 300, 100, 300, 100},
        {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 2048, rwRASTERTYPETEXTURE, 300, 100, 256, 64},
        {D3DPTEXTURECAPS_POW2, 2048, rwRASTERTYPENORMAL, 300, 100, 256, 64},
        {0, 256, rwRASTERTYPETEXTURE, 300, 1000, 256, 256},
        {0, 2048, rwRASTERTYPETEXTURE, 300, 100, 300, 100},
    };
    for (const auto& c : asCases) {
        sCaps.TextureCaps = c.uTextureCaps;
        sCaps.MaxTextureWidth = sCaps.MaxTextureHeight = c.uMax;
        RwRaster sRaster;
        // The raster is never created in the engine; it is a zeroed record that carries nothing
        // but its type into the fitting.
        std::memset(static_cast<void*>(&sRaster), 0, sizeof(sRaster));
        sRaster.uType = c.uType;
        RwInt32 iWidth = c.iWidth, iHeight = c.iHeight;
        RwD3D8FitTextureSize(&iWidth, &iHeight, &sRaster);
        EXPECT_EQ(iWidth, c.iFitWidth) << std::hex << c.uTextureCaps;
        EXPECT_EQ(iHeight, c.iFitHeight) << std::hex << c.uTextureCaps;
    }

    // The core's format query fits the size and keeps only the mipmap flags of a texture.
    sCaps.TextureCaps = D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY;
    RwImage* pImage = MakeImage(300, 100, RwRGBA{1, 2, 3, 255}, 255);
    ASSERT_NE(pImage, nullptr);
    RwInt32 iWidth = 0, iHeight = 0, iDepth = 0, iFormat = 0;
    ASSERT_NE(RwImageFindRasterFormat(pImage, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATMIPMAP | rwRASTERFORMAT4444, &iWidth,
                                      &iHeight, &iDepth, &iFormat),
              nullptr);
    EXPECT_EQ(iWidth, 64);
    EXPECT_EQ(iHeight, 64);
    EXPECT_EQ(iDepth, 32);
    // The request named 4444, but the opaque image decides on 888; the type and the mipmap flag
    // are carried over.
    EXPECT_EQ(iFormat, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATMIPMAP | rwRASTERFORMAT888);
    // A type of 3 is refused with a null result and an error.
    EXPECT_EQ(RwImageFindRasterFormat(pImage, 3, &iWidth, &iHeight, &iDepth, &iFormat), nullptr);
    EXPECT_EQ(TakeError().iErrorCode, (RwInt32)0x8000000Du);
    RwImageDestroy(pImage);
    sCaps = sSaved;
}

TEST_F(ConvertTest, TrueColourImagesRoundTripThroughSixteenBitTextures) {
    ASSERT_TRUE(Start());
    // Each channel keeps its top bits: 0x87 becomes 0x84 with the six green bits of 565 and 0x80
    // with five or four bits. Alpha 0x80 sets the one bit of 1555 and comes back as 255, survives
    // in 4444 and 8888, and is replaced by 255 in the formats without alpha.
    struct {
        RwInt32 iFormat;
        RwRGBA sIn;
        RwRGBA sOut;
    } const asCases[] = {
        {rwRASTERFORMAT565, {0xFF, 0x87, 0x13, 0x80}, {0xF8, 0x84, 0x10, 255}},
        {rwRASTERFORMAT1555, {0xFF, 0x87, 0x13, 0x80}, {0xF8, 0x80, 0x10, 255}},
        {rwRASTERFORMAT4444, {0xFF, 0x87, 0x13, 0x80}, {0xF0, 0x80, 0x10, 0x80}},
        {rwRASTERFORMAT8888, {0xFF, 0x87, 0x13, 0x80}, {0xFF, 0x87, 0x13, 0x80}},
        {rwRASTERFORMAT888, {0xFF, 0x87, 0x13, 0x80}, {0xFF, 0x87, 0x13, 255}},
    };
    for (const auto& c : asCases) {
        // The odd pixel gets the same alpha as the rest, so the image is uniform and any pixel can
        // be compared.
        RwImage* pIn = MakeImage(16, 4, c.sIn, c.sIn.alpha);
        RwRaster* pRaster = RwRasterCreate(16, 4, 0, (RwInt32)rwRASTERTYPETEXTURE | c.iFormat);
        ASSERT_NE(pRaster, nullptr);
        ASSERT_NE(RwRasterSetFromImage(pRaster, pIn), nullptr);
        EXPECT_EQ(RwD3D8RasterHasAlpha(pRaster), c.iFormat != rwRASTERFORMAT565 && c.iFormat != rwRASTERFORMAT888)
            << std::hex << c.iFormat;
        RwImage* pOut = RwImageCreate(16, 4, 32);
        ASSERT_NE(RwImageAllocatePixels(pOut), nullptr);
        ASSERT_NE(RwImageSetFromRaster(pOut, pRaster), nullptr);
        RwRGBA sGot;
        // The last pixel of the last row is read, so a wrong row stride on either side of the trip
        // is likely to show.
        std::memcpy(&sGot, pOut->pPixels + pOut->iStride * 3 + 4 * 15, 4);
        EXPECT_EQ(std::memcmp(&sGot, &c.sOut, 4), 0) << std::hex << c.iFormat << ": " << (int)sGot.red << ","
                                                      << (int)sGot.green << "," << (int)sGot.blue << "," << (int)sGot.alpha;
        RwImageDestroy(pOut);
        RwImageDestroy(pIn);
        RwRasterDestroy(pRaster);
    }
}

TEST_F(ConvertTest, PalettisedImagesKeepIndicesAndPalette) {
    ASSERT_TRUE(Start());
    RwImage* pIn = MakePalettised(20, 6);
    ASSERT_NE(pIn, nullptr);
    RwRaster* pRaster = RwRasterCreate(20, 6, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATPAL8 | rwRASTERFORMAT888);
    ASSERT_NE(pRaster, nullptr);
    ASSERT_NE(RwRasterSetFromImage(pRaster, pIn), nullptr);
    RwImage* pOut = RwImageCreate(20, 6, 8);
    ASSERT_NE(RwImageAllocatePixels(pOut), nullptr);
    ASSERT_NE(RwImageSetFromRaster(pOut, pRaster), nullptr);
    for (RwInt32 y = 0; y < 6; y++) {
        // Only the 20 index bytes of each row are compared, since padding up to the stride has no
        // defined content.
        EXPECT_EQ(std::memcmp(pOut->pPixels + y * pOut->iStride, pIn->pPixels + y * pIn->iStride, 20), 0) << y;
    }
    // The full palette is 256 entries of 4 bytes, which makes 1024, and it covers the entries no
    // pixel uses.
    EXPECT_EQ(std::memcmp(pOut->pPalette, pIn->pPalette, 1024), 0);

    // A palettised image into a 16-bit texture goes through its packed palette.
    RwRaster* p565 = RwRasterCreate(20, 6, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT565);
    ASSERT_NE(RwRasterSetFromImage(p565, pIn), nullptr);
    RwImage* pTrue = RwImageCreate(20, 6, 32);
    ASSERT_NE(RwImageAllocatePixels(pTrue), nullptr);
    ASSERT_NE(RwImageSetFromRaster(pTrue, p565), nullptr);
    // The pixel at x 19, y 5 has index (133 + 15) % 200 = 148, whose colour is 148, 107, 74.
    // Masked to 5, 6 and 5 bits that gives 144, 104 and 72.
    const RwRGBA sSource = pIn->pPalette[pIn->pPixels[pIn->iStride * 5 + 19]];
    RwRGBA sGot;
    std::memcpy(&sGot, pTrue->pPixels + pTrue->iStride * 5 + 4 * 19, 4);
    EXPECT_EQ(sGot.red, sSource.red & 0xF8);
    EXPECT_EQ(sGot.green, sSource.green & 0xFC);
    EXPECT_EQ(sGot.blue, sSource.blue & 0xF8);
    RwImageDestroy(pTrue);
    RwRasterDestroy(p565);
    RwImageDestroy(pOut);
    RwImageDestroy(pIn);
    RwRasterDestroy(pRaster);
}

TEST_F(ConvertTest, TrueColourImagesAreQuantisedForEightBitRasters) {
    // Set before Start so that the device claims palettes with alpha and the raster below may ask
    // for one.
    sConfig.asAdapters[0].sCaps.TextureCaps |= D3DPTEXTURECAPS_ALPHAPALETTE;
    ASSERT_TRUE(Start());
    RwImage* pIn = RwImageCreate(8, 8, 32);
    ASSERT_NE(RwImageAllocatePixels(pIn), nullptr);
    const RwRGBA asColours[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (RwInt32 y = 0; y < 8; y++) {
        // The three opaque colours run in diagonals, far fewer than a palette can hold.
        for (RwInt32 x = 0; x < 8; x++) std::memcpy(pIn->pPixels + y * pIn->iStride + 4 * x, &asColours[(x + y) % 3], 4);
    }
    // The raster asked for alpha; the colours need none, so the palette's format drops it.
    RwRaster* pRaster = RwRasterCreate(8, 8, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATPAL8 | rwRASTERFORMAT8888);
    ASSERT_NE(pRaster, nullptr);
    ASSERT_NE(RwRasterSetFromImage(pRaster, pIn), nullptr);
    EXPECT_EQ(RwRasterGetFormat(pRaster) & rwRASTERFORMATPIXELFORMATMASK, rwRASTERFORMAT888);
    EXPECT_FALSE(RwD3D8RasterHasAlpha(pRaster));
    RwImage* pOut = RwImageCreate(8, 8, 32);
    ASSERT_NE(RwImageAllocatePixels(pOut), nullptr);
    ASSERT_NE(RwImageSetFromRaster(pOut, pRaster), nullptr);
    for (RwInt32 y = 0; y < 8; y++) {
        for (RwInt32 x = 0; x < 8; x++) {
            const RwUInt8* p = pOut->pPixels + y * pOut->iStride + 4 * x;
            const RwRGBA& c = asColours[(x + y) % 3];
            // Quantising may shift a colour slightly, so each channel may differ by up to 8. The
            // order of the diagonals still has to match, as the source colours are 255 apart.
            EXPECT_NEAR(p[0], c.red, 8) << x << "," << y;
            EXPECT_NEAR(p[1], c.green, 8) << x << "," << y;
            EXPECT_NEAR(p[2], c.blue, 8) << x << "," << y;
        }
    }
    RwImageDestroy(pOut);
    RwImageDestroy(pIn);
    RwRasterDestroy(pRaster);

    // A null image is turned down with a null result.
    EXPECT_EQ(RwD3D8ImageQuantize(nullptr, 8), nullptr);
}

TEST_F(ConvertTest, LuminanceRastersTakeWeightedGrey) {
    ASSERT_TRUE(Start());
    // Equal channels give a grey of 100 however they are weighted, so the difference in the result
    // comes from alpha alone. The pixel with alpha 51 starts the last row and is expected as 20.
    RwImage* pIn = MakeImage(4, 4, RwRGBA{100, 100, 100, 255}, 51);
    RwRaster* pRaster = RwRasterCreate(4, 4, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATLUM8);
    ASSERT_NE(pRaster, nullptr);
    ASSERT_NE(RwRasterSetFromImage(pRaster, pIn), nullptr);
    RwUInt8* pPixels = RwRasterLock(pRaster, 0, rwRASTERLOCKREAD);
    ASSERT_NE(pPixels, nullptr);
    EXPECT_EQ(pPixels[0], 100);
    EXPECT_EQ(pPixels[pRaster->iStride * 3], 20);
    RwRasterUnlock(pRaster);
    RwImageDestroy(pIn);
    RwRasterDestroy(pRaster);
}

TEST_F(ConvertTest, ReadingATrueColourRasterIntoAPalettisedImageFails) {
    ASSERT_TRUE(Start());
    RwRaster* pRaster = RwRasterCreate(4, 4, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT888);
    ASSERT_NE(pRaster, nullptr);
    struct {
        RwInt32 iDepth;
    } const asCases[] = {{8}, {4}};
    for (const auto& c : asCases) {
        RwImage* pImage = RwImageCreate(4, 4, c.iDepth);
        ASSERT_NE(RwImageAllocatePixels(pImage), nullptr);
        // A known fill shows whether a failed read has written anything into the image.
        std::memset(pImage->pPixels, 0x5A, pImage->iStride * 4);
        // The driver's function is tried first, for its error code, and the core call after it has
        // to fail as well. The error of the second call is taken and dropped, so it doesn't carry
        // over to the next depth.
        EXPECT_FALSE(RwD3D8ImageFromRaster(pImage, pRaster, 0));
        EXPECT_EQ(TakeError().iErrorCode, 2);
        EXPECT_EQ(RwImageSetFromRaster(pImage, pRaster), nullptr);
        TakeError();
        EXPECT_EQ(pImage->pPixels[0], 0x5A);
        // The refusal must not leave the raster locked, because the same raster serves the next
        // case.
        EXPECT_EQ(pRaster->uPrivateFlags & (rwRASTERPIXELLOCKEDREAD | rwRASTERPIXELLOCKEDWRITE), 0);
        RwImageDestroy(pImage);
    }
    RwRasterDestroy(pRaster);
}

TEST_F(ConvertTest, ShallowCameraTexturesClearWithTheWidenedColour) {
    // The format has to be both a render target and a texture format for the driver to make a 565
    // camera texture of it.
    PlatNullFormatListAdd(&sConfig.sRenderTargetFormats, D3DFMT_R5G6B5);
    PlatNullFormatListAdd(&sConfig.sTextureFormats, D3DFMT_R5G6B5);
    ASSERT_TRUE(Start());
    // The clear value is a pixel in the raster's own format, and the device wants 32 bits. In 565,
    // 0xF800 is red 31, which widens to 0xF8 with full alpha and gives 0xFFF80000. The 888 value
    // already has 32 bits and passes unchanged, with its top byte still 0.
    struct {
        RwInt32 iFormat;
        RwUInt32 uValue;
        RwUInt32 uColour;
    } const asCases[] = {{rwRASTERFORMAT565, 0xF800, 0xFFF80000u}, {rwRASTERFORMAT888, 0x00123456, 0x00123456u}};
    for (const auto& c : asCases) {
        RwRaster* pTarget = RwRasterCreate(32, 32, 0, (RwInt32)rwRASTERTYPECAMERATEXTURE | c.iFormat);
        ASSERT_NE(pTarget, nullptr);
        // Checks that the raster really got the requested format, as the expected colour depends
        // on it.
        ASSERT_EQ(RwRasterGetFormat(pTarget) & rwRASTERFORMATPIXELFORMATMASK, c.iFormat);
        // Makes the raster the target of the clear. It is popped again before it is destroyed, so
        // the context stack doesn't keep a raster that is gone.
        RwRasterPushContext(pTarget);
        PlatNullDeviceLogClear();
        EXPECT_TRUE(RwRasterClear((RwInt32)c.uValue));
        const S_PlatNullCall* pClear = PlatNullDeviceLogEntry(PlatNullDeviceLogFind("Clear", 0));
        ASSERT_NE(pClear, nullptr);
        EXPECT_EQ(pClear->auArgs[2], c.uColour) << std::hex << c.iFormat;
        RwRasterPopContext();
        RwRasterDestroy(pTarget);
    }
}

}  // namespace
