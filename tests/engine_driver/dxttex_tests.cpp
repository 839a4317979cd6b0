// Compressed textures: the DXT decoders' colour and alpha rules, and the DDS reader's direct
// loads, conversions and refusals on the null device. Every DDS file is laid out here.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/engine_driver/null_driver_fixture.h"

namespace {

using DdsBytes = std::vector<RwUInt8>;

// One DXT1-style colour block: c0, c1 and the 16 two-bit indices, texel 0 first.
DdsBytes DxtColourBlock(RwUInt16 c0, RwUInt16 c1, const int (&aiIndex)[16]) {
    // The two end colours are stored low byte first, followed by four index bytes that start at
    // zero so the loop can OR into them.
    DdsBytes a = {(RwUInt8)c0, (RwUInt8)(c0 >> 8), (RwUInt8)c1, (RwUInt8)(c1 >> 8), 0, 0, 0, 0};
    // Each row of four texels fills one byte, with the leftmost texel in the lowest bits. Texel 5
    // with index 1 sets bit 2 of byte 5, and a row of 0, 1, 2, 3 becomes 0xE4.
    for (int t = 0; t < 16; t++) a[4 + t / 4] |= (RwUInt8)(aiIndex[t] << (2 * (t % 4)));
    return a;
}

// Column x takes index x in every row, so reading the texel at column x shows palette entry x.
const int kDxtIndexRamp[16] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
// Every texel takes index 0, so the whole block shows its first end colour.
const int kDxtIndexZero[16] = {};

// One decoded pixel in the byte order the decoders write: red, green, blue, alpha.
struct DxtTexel {
    RwUInt8 r, g, b, a;
    bool operator==(const DxtTexel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
// Lets a failed comparison print the four values. The casts matter because a byte-sized value
// would otherwise be written as a character.
std::ostream& operator<<(std::ostream& os, const DxtTexel& t) {
    return os << "(" << int(t.r) << ", " << int(t.g) << ", " << int(t.b) << ", " << int(t.a) << ")";
}

DxtTexel TexelAt(const std::vector<RwUInt8>& aPixels, int iWidth, int x, int y) {
    // Rows are packed without padding at four bytes a pixel, so in an image 4 wide the pixel at
    // (1, 1) starts at byte (4 + 1) x 4 = 20. The caller keeps x and y inside the image.
    const RwUInt8* p = &aPixels[((size_t)y * iWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(DxtDecodeTest, Dxt1EqualEndsGiveTheColourAndTransparentBlack) {
    // Filled with a value that no expected texel has, so a transparent black texel that was
    // skipped instead of written would show.
    std::vector<RwUInt8> aPixels(4 * 4 * 4, 0x55);
    const DdsBytes aBlock = DxtColourBlock(0xF800, 0xF800, kDxtIndexRamp);
    // The result says whether some texel came out transparent, which here is all of column 3.
    EXPECT_TRUE(RwD3D8DecompressDXT1(4, 4, aPixels.data(), aBlock.data()));
    // 0xF800 is full red in five bits, and 31 x 8 = 248: the low three bits stay zero instead of
    // repeating the high ones, which would give 255.
    EXPECT_EQ(TexelAt(aPixels, 4, 0, 0), (DxtTexel{248, 0, 0, 255}));
    // With equal ends the block is in the three-colour case, where index 2 is the average of the
    // two ends and so the same red.
    EXPECT_EQ(TexelAt(aPixels, 4, 2, 0), (DxtTexel{248, 0, 0, 255}));
    EXPECT_EQ(TexelAt(aPixels, 4, 3, 0), (DxtTexel{0, 0, 0, 0}));
    EXPECT_EQ(TexelAt(aPixels, 4, 3, 3), (DxtTexel{0, 0, 0, 0}));
}

TEST(DxtDecodeTest, Dxt1FourColoursInterpolateByThirdsWithoutReplication) {
    std::vector<RwUInt8> aPixels(4 * 4 * 4);
    // c0 white > c1 black: the four-colour case, nothing transparent.
    const DdsBytes aBlock = DxtColourBlock(0xFFFF, 0x0000, kDxtIndexRamp);
    EXPECT_FALSE(RwD3D8DecompressDXT1(4, 4, aPixels.data(), aBlock.data()));
    EXPECT_EQ(TexelAt(aPixels, 4, 0, 1), (DxtTexel{248, 252, 248, 255}));
    EXPECT_EQ(TexelAt(aPixels, 4, 1, 1), (DxtTexel{0, 0, 0, 255}));
    // Two thirds of the way to white, rounded down: 2 x 248 / 3 = 165 for red and blue, and 2 x
    // 252 / 3 = 168 for green, which has six bits and so starts from 252. Index 3 takes one third,
    // 82 and 84.
    EXPECT_EQ(TexelAt(aPixels, 4, 2, 1), (DxtTexel{165, 168, 165, 255}));
    EXPECT_EQ(TexelAt(aPixels, 4, 3, 1), (DxtTexel{82, 84, 82, 255}));
    // Three colours without index 3: still nothing transparent.
    const DdsBytes aThree = DxtColourBlock(0x001F, 0xF800, kDxtIndexZero);
    EXPECT_FALSE(RwD3D8DecompressDXT1(4, 4, aPixels.data(), aThree.data()));
}

TEST(DxtDecodeTest, Dxt5AlphaRampsBySeventhsAndFifths) {
    struct Case {
        RwUInt8 a0, a1;
        RwUInt8 auExpected[8];
    };
    // With the first end larger, six steps of a seventh lie between them, rounded down: 6 x 255 /
    // 7 = 218, then 182, 145 and so on. Otherwise there are four steps of a fifth, 51 to 204, and
    // indices 6 and 7 are fixed at 0 and 255.
    const Case aCases[] = {{255, 0, {255, 0, 218, 182, 145, 109, 72, 36}},
                           {0, 255, {0, 255, 51, 102, 153, 204, 0, 255}}};
    for (const Case& c : aCases) {
        // Texels 0 to 7 take indices 0 to 7, texels 8 to 15 index 7 then 0 to 6.
        DdsBytes aBlock = {c.a0, c.a1};
        uint64_t uBits = 0;
        // Three bits a texel make 48 bits in all. Shifting the second half by one place keeps it
        // different from the first, so a decoder that read the same 24 bits twice would fail.
        for (int t = 0; t < 16; t++) uBits |= (uint64_t)((t < 8 ? t : (t + 7) % 8)) << (3 * t);
        // The bits are stored low byte first, and some indices cross a byte boundary: texel 2
        // takes bits 6 to 8.
        for (int i = 0; i < 6; i++) aBlock.push_back((RwUInt8)(uBits >> (8 * i)));
        const DdsBytes aColour = DxtColourBlock(0xFFFF, 0x0000, kDxtIndexZero);
        // The alpha half comes first and the colour half follows, making 16 bytes.
        aBlock.insert(aBlock.end(), aColour.begin(), aColour.end());
        std::vector<RwUInt8> aPixels(4 * 4 * 4);
        RwD3D8DecompressDXT5(4, 4, aPixels.data(), aBlock.data());
        for (int t = 0; t < 8; t++) {
            EXPECT_EQ(aPixels[t * 4 + 3], c.auExpected[t]) << "a0 " << int(c.a0) << ", index " << t;
            EXPECT_EQ(aPixels[(t + 8) * 4 + 3], c.auExpected[(t + 7) % 8]) << "second half, texel " << t + 8;
        }
        // The colour must come from the second half of the block: the white end gives 248,
        // whatever the alpha bits say.
        EXPECT_EQ(TexelAt(aPixels, 4, 0, 0).r, 248);
    }
}

TEST(DxtDecodeTest, Dxt3AlphaIsTheNibbleTimesSeventeen) {
    // Explicit alpha: texel 0 0xF, texel 1 0x8, the rest 0; colours in the three-colour case
    // with index 3 everywhere, whose fourth colour is (0, 255, 255) in these formats.
    DdsBytes aBlock = {0x8F, 0, 0, 0, 0, 0, 0, 0};
    const int aiThree[16] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    // Equal ends choose the three-colour case, so index 3 reaches the special fourth colour. DXT1
    // would give transparent black here, but in this format alpha comes only from the nibbles.
    const DdsBytes aColour = DxtColourBlock(0x0000, 0x0000, aiThree);
    aBlock.insert(aBlock.end(), aColour.begin(), aColour.end());
    std::vector<RwUInt8> aPixels(4 * 4 * 4);
    RwD3D8DecompressDXT3(4, 4, aPixels.data(), aBlock.data());
    EXPECT_EQ(TexelAt(aPixels, 4, 0, 0), (DxtTexel{0, 255, 255, 255}));
    EXPECT_EQ(TexelAt(aPixels, 4, 1, 0), (DxtTexel{0, 255, 255, 136}));
    EXPECT_EQ(TexelAt(aPixels, 4, 2, 0), (DxtTexel{0, 255, 255, 0}));
}

TEST(DxtDecodeTest, PartialBlocksAreLeftAlone) {
    // A 6 x 6 image holds one whole block; exactly one block's bytes are given.
    for (int iFormat : {1, 3, 5}) {
        // The fill value marks pixels that were not written; the loop below expects it everywhere
        // outside the top left 4 x 4.
        std::vector<RwUInt8> aPixels(6 * 6 * 4, 0xAB);
        const DdsBytes aColour = DxtColourBlock(0x07E0, 0x07E0, kDxtIndexZero);
        // DXT3 and DXT5 blocks have eight alpha bytes before the colour half, and DXT1 has none.
        DdsBytes aBlock(iFormat == 1 ? 0 : 8, 0xFF);
        aBlock.insert(aBlock.end(), aColour.begin(), aColour.end());
        if (iFormat == 1) RwD3D8DecompressDXT1(6, 6, aPixels.data(), aBlock.data());
        if (iFormat == 3) RwD3D8DecompressDXT3(6, 6, aPixels.data(), aBlock.data());
        if (iFormat == 5) RwD3D8DecompressDXT5(6, 6, aPixels.data(), aBlock.data());
        for (int y = 0; y < 6; y++) {
            for (int x = 0; x < 6; x++) {
                const DxtTexel t = TexelAt(aPixels, 6, x, y);
                if (x < 4 && y < 4) {
                    // 0x07E0 is full green in six bits, and 63 x 4 = 252.
                    EXPECT_EQ(t.g, 252) << "DXT" << iFormat << " at " << x << ", " << y;
                } else {
                    EXPECT_EQ(t, (DxtTexel{0xAB, 0xAB, 0xAB, 0xAB})) << "DXT" << iFormat << " at " << x << ", " << y;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// DDS files

constexpr RwUInt32 kDdsFlagsBasic = 0x1 | 0x2 | 0x4 | 0x1000;
// The level count counts only with this bit: the default header has a count of 0 and loads, while
// a count of 0 with the bit set is refused.
constexpr RwUInt32 kDdsFlagMipCount = 0x20000;
// Marks the pitch field as the length of a row in bytes, which may be longer than the pixels need.
constexpr RwUInt32 kDdsFlagPitch = 0x8;

// The values that go into a DDS header. The defaults describe a valid 4 x 4 DXT1 image with one
// level, so a test changes just the fields it is about and a refusal can be blamed on them.
struct DdsHeaderFields {
    RwUInt32 uWidth = 4;
    RwUInt32 uHeight = 4;
    RwUInt32 uFlags = kDdsFlagsBasic;
    RwUInt32 uPitchOrLinear = 0;
    RwUInt32 uMipCount = 0;
    RwUInt32 uPfFlags = 0x4;  // four-character code
    RwUInt32 uFourCC = D3DFMT_DXT1;
    RwUInt32 uBits = 0;
    RwUInt32 auMasks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    RwUInt32 uCaps = 0x1000;
    RwUInt32 uCaps2 = 0;
    // This and the pixel format size are only written into the file. Changing them does not change
    // how many bytes DdsFile lays out, so they can be made wrong on their own.
    RwUInt32 uHeaderSize = 124;
    RwUInt32 uPfSize = 32;
};

// Describes an uncompressed image. Green and blue masks stay zero, so files built from this can
// only be told apart by depth, red mask, alpha mask and the alpha flag.
DdsHeaderFields RgbFields(RwUInt32 uBits, RwUInt32 uRed, RwUInt32 uAlpha, bool bAlphaFlag) {
    DdsHeaderFields s;
    s.uPfFlags = 0x40 | (bAlphaFlag ? 0x1 : 0);
    // Clears the DXT1 code that the defaults carry, since these pixels are not compressed.
    s.uFourCC = 0;
    s.uBits = uBits;
    s.auMasks[0] = uRed;
    s.auMasks[3] = uAlpha;
    return s;
}

// Lays out a whole file: the four magic bytes, 31 words of header (124 bytes) and then the data as
// given. The pixels therefore start at byte 128, and nothing here checks that the data suits the
// header.
DdsBytes DdsFile(const DdsHeaderFields& s, const DdsBytes& aData) {
    DdsBytes a = {'D', 'D', 'S', ' '};
    // Writes a word low byte first whatever the machine's own byte order.
    auto put = [&](RwUInt32 u) {
        for (int i = 0; i < 4; i++) a.push_back((RwUInt8)(u >> (8 * i)));
    };
    put(s.uHeaderSize);
    put(s.uFlags);
    // The format puts height before width.
    put(s.uHeight);
    put(s.uWidth);
    put(s.uPitchOrLinear);
    put(0);
    put(s.uMipCount);
    // Eleven reserved words lie between the level count and the pixel format.
    for (int i = 0; i < 11; i++) put(0);
    put(s.uPfSize);
    put(s.uPfFlags);
    put(s.uFourCC);
    put(s.uBits);
    for (RwUInt32 u : s.auMasks) put(u);
    put(s.uCaps);
    put(s.uCaps2);
    put(0);
    put(0);
    put(0);
    a.insert(a.end(), aData.begin(), aData.end());
    return a;
}

DdsBytes Repeated(const DdsBytes& aBlock, int n) {
    DdsBytes a;
    for (int i = 0; i < n; i++) a.insert(a.end(), aBlock.begin(), aBlock.end());
    return a;
}

class DdsReadTest : public NullDriverFixture {
protected:
    // Runs the reader over a file held in memory and gives back its texture, or null when the file
    // is refused. The caller destroys the texture.
    RwTexture* ReadBytes(const DdsBytes& aFile) {
        // The memory block takes a pointer that is not const, but the stream is opened for reading
        // only. It points straight at the caller's bytes, which outlive the stream because it is
        // closed before returning.
        RwMemory sMemory = {const_cast<RwUInt8*>(aFile.data()), (RwUInt32)aFile.size()};
        RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
        EXPECT_NE(pStream, nullptr);
        RwTexture* pTexture = RwD3D8TextureReadDDSFromStream(pStream, "dds");
        RwStreamClose(pStream, nullptr);
        TakeError();
        return pTexture;
    }
    // Masks off the other format bits, such as the mipmap one, so the result compares directly
    // with a single pixel format.
    static RwInt32 PixelFormat(const RwTexture* pTexture) {
        return RwRasterGetFormat(RwTextureGetRaster(pTexture)) & rwRASTERFORMATPIXELFORMATMASK;
    }
    // The first bytes of a level as the device holds them.
    static DdsBytes LevelBytes(RwRaster* pRaster, RwUInt8 uLevel, size_t uBytes) {
        const RwUInt8* p = RwRasterLock(pRaster, uLevel, rwRASTERLOCKREAD);
        DdsBytes a;
        // A failed lock leaves the result without bytes, so the comparison fails instead of
        // reading through null.
        if (p) a.assign(p, p + uBytes);
        RwRasterUnlock(pRaster);
        return a;
    }
};

TEST_F(DdsReadTest, Dxt1LoadsDirectlyWith1555OnlyWhenATexelIsTransparent) {
    ASSERT_TRUE(Start());
    struct Case {
        const char* pszName;
        DdsBytes aBlock;
        RwInt32 iFormat;
        bool bAlpha;
    };
    // Equal ends with index 3 in use give transparent texels, which need the alpha bit of 1555.
    // White above black is the four-colour case, where index 3 is an ordinary grey, so 565 is
    // enough.
    const Case aCases[] = {{"transparent texel", DxtColourBlock(0x1234, 0x1234, kDxtIndexRamp), rwRASTERFORMAT1555, true},
                           {"opaque", DxtColourBlock(0xFFFF, 0x0000, kDxtIndexRamp), rwRASTERFORMAT565, false}};
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        RwTexture* pTexture = ReadBytes(DdsFile(DdsHeaderFields(), c.aBlock));
        ASSERT_NE(pTexture, nullptr);
        RwRaster* pRaster = RwTextureGetRaster(pTexture);
        EXPECT_EQ(PixelFormat(pTexture), c.iFormat);
        EXPECT_EQ(RwD3D8RasterHasAlpha(pRaster) != 0, c.bAlpha);
        EXPECT_EQ(RwRasterGetDepth(pRaster), 16);
        EXPECT_TRUE(RwD3D8RasterIsCompressed(pRaster));
        // One 4 x 4 DXT1 block is 8 bytes, and it must arrive exactly as it was in the file,
        // without being decoded and packed again.
        EXPECT_EQ(RwD3D8RasterGetLevelSize(pRaster, 0), 8);
        EXPECT_EQ(LevelBytes(pRaster, 0, 8), c.aBlock);
        EXPECT_STREQ(RwTextureGetName(pTexture), "dds");
        RwTextureDestroy(pTexture);
    }
}

TEST_F(DdsReadTest, MipmappedDxt5FillsEachLevelAndSkipsNone) {
    ASSERT_TRUE(Start());
    DdsHeaderFields s;
    s.uWidth = s.uHeight = 8;
    s.uFourCC = D3DFMT_DXT5;
    s.uFlags |= kDdsFlagMipCount;
    // The full chain for 8 x 8: 8, 4, 2 and 1.
    s.uMipCount = 4;
    // 8x8: four blocks; then one block for each of 4x4, 2x2 and 1x1; a byte per level to tell
    // them apart.
    DdsBytes aData;
    const int aiBlocks[4] = {4, 1, 1, 1};
    for (int iLevel = 0; iLevel < 4; iLevel++) {
        for (int b = 0; b < aiBlocks[iLevel]; b++) {
            // The levels are filled with 0x10, 0x20, 0x30 and 0x40, so a level read from the wrong
            // place in the file shows the wrong value.
            DdsBytes aBlock(16, (RwUInt8)(0x10 * (iLevel + 1)));
            aData.insert(aData.end(), aBlock.begin(), aBlock.end());
        }
    }
    RwTexture* pTexture = ReadBytes(DdsFile(s, aData));
    ASSERT_NE(pTexture, nullptr);
    RwRaster* pRaster = RwTextureGetRaster(pTexture);
    EXPECT_EQ(RwRasterGetNumLevels(pRaster), 4);
    EXPECT_EQ(PixelFormat(pTexture), rwRASTERFORMAT4444);
    EXPECT_TRUE(RwD3D8RasterHasAlpha(pRaster));
    EXPECT_TRUE(RwRasterGetFormat(pRaster) & rwRASTERFORMATMIPMAP);
    for (int iLevel = 0; iLevel < 4; iLevel++) {
        // Levels smaller than a block still take a whole one, so the sizes are 64, 16, 16 and 16
        // bytes.
        EXPECT_EQ(RwD3D8RasterGetLevelSize(pRaster, iLevel), aiBlocks[iLevel] * 16);
        EXPECT_EQ(LevelBytes(pRaster, (RwUInt8)iLevel, 16), DdsBytes(16, (RwUInt8)(0x10 * (iLevel + 1)))) << iLevel;
    }
    RwTextureDestroy(pTexture);
}

TEST_F(DdsReadTest, CubeMapsReadTheirNamedFaces) {
    ASSERT_TRUE(Start());
    DdsHeaderFields s;
    s.uCaps |= 0x8;
    // The cube bit together with all six face bits.
    s.uCaps2 = 0x200 | 0xFC00;
    DdsBytes aData;
    for (int f = 0; f < 6; f++) {
        // The face number goes into the first end colour, which is stored low byte first: face 3
        // begins with 0x03, 0x10.
        const DdsBytes aBlock = DxtColourBlock((RwUInt16)(0x1000 + f), 0, kDxtIndexZero);
        aData.insert(aData.end(), aBlock.begin(), aBlock.end());
    }
    RwTexture* pTexture = ReadBytes(DdsFile(s, aData));
    ASSERT_NE(pTexture, nullptr);
    RwRaster* pRaster = RwTextureGetRaster(pTexture);
    EXPECT_TRUE(RwD3D8RasterIsCubeRaster(pRaster));
    for (int f = 0; f < 6; f++) {
        // A lock works on the face that is currently selected, so it is chosen before the bytes
        // are read.
        RwD3D8RasterSetCubeFace(pRaster, f);
        EXPECT_EQ(LevelBytes(pRaster, 0, 2), (DdsBytes{(RwUInt8)f, 0x10})) << "face " << f;
    }
    RwTextureDestroy(pTexture);
    // The cube bit alone names no face: the first face is read all the same, and only it.
    DdsHeaderFields sBare = s;
    sBare.uCaps2 = 0x200;
    // The file has the bytes of a single face, so a reader that went on to a second one would run
    // out of data and fail.
    pTexture = ReadBytes(DdsFile(sBare, DdsBytes(aData.begin(), aData.begin() + 8)));
    ASSERT_NE(pTexture, nullptr);
    EXPECT_TRUE(RwD3D8RasterIsCubeRaster(RwTextureGetRaster(pTexture)));
    EXPECT_EQ(LevelBytes(RwTextureGetRaster(pTexture), 0, 2), (DdsBytes{0, 0x10}));
    RwTextureDestroy(pTexture);
    // A device without DXT cube textures refuses the file.
    PlatNullFormatListRemove(&sConfig.sTextureFormats, D3DFMT_DXT1);
    PlatNullDeviceSetConfig(&sConfig);
    // A flat DXT1 image is decoded when the device lacks the format, but a cube map has no such
    // way out.
    EXPECT_EQ(ReadBytes(DdsFile(s, aData)), nullptr);
}

TEST_F(DdsReadTest, Dxt1WithoutDeviceSupportIsDecodedIntoA16BitRaster) {
    // Taken away before the start, so the engine opens on a device that does not offer the format.
    PlatNullFormatListRemove(&sConfig.sTextureFormats, D3DFMT_DXT1);
    ASSERT_TRUE(Start());
    struct Case {
        const char* pszName;
        DdsBytes aBlock;
        RwInt32 iFormat;
        RwUInt16 uTexel0, uTexel3;  // the raster's pixels 0 and 3
    };
    // Red in 1555 is 31 x 1024 = 0x7C00 plus the alpha bit, 0xFC00. In the opaque block, index 3
    // is a third of red and two thirds of blue, 82 and 165; dropping three bits leaves 10 and 20,
    // which pack into 565 as 0x5014.
    const Case aCases[] = {{"transparent texel", DxtColourBlock(0xF800, 0xF800, kDxtIndexRamp), rwRASTERFORMAT1555, 0xFC00, 0},
                           {"opaque", DxtColourBlock(0xF800, 0x001F, kDxtIndexRamp), rwRASTERFORMAT565, 0xF800, 0x5014}};
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        RwTexture* pTexture = ReadBytes(DdsFile(DdsHeaderFields(), c.aBlock));
        ASSERT_NE(pTexture, nullptr);
        RwRaster* pRaster = RwTextureGetRaster(pTexture);
        EXPECT_EQ(PixelFormat(pTexture), c.iFormat);
        EXPECT_FALSE(RwD3D8RasterIsCompressed(pRaster));
        const DdsBytes aPixels = LevelBytes(pRaster, 0, 8);
        ASSERT_EQ(aPixels.size(), 8u);
        EXPECT_EQ(aPixels[0] | (aPixels[1] << 8), c.uTexel0);
        // Pixels are two bytes each, low byte first, so pixel 3 of the top row is in bytes 6 and
        // 7.
        EXPECT_EQ(aPixels[6] | (aPixels[7] << 8), c.uTexel3);
        RwTextureDestroy(pTexture);
    }
}

TEST_F(DdsReadTest, AConvertedTopLevelMustHoldItsPixels) {
    PlatNullFormatListRemove(&sConfig.sTextureFormats, D3DFMT_DXT1);
    // Needed by the second half of the test, where a 4444 file must be converted as well.
    PlatNullFormatListRemove(&sConfig.sTextureFormats, D3DFMT_A4R4G4B4);
    ASSERT_TRUE(Start());
    const DdsBytes aBlocks = Repeated(DxtColourBlock(0xFFFF, 0, kDxtIndexZero), 4);
    DdsHeaderFields s;
    s.uWidth = s.uHeight = 8;
    // All four blocks are present in the file, so the refusal comes from the stated size and not
    // from missing data: 8 x 8 needs 4 x 8 = 32 bytes.
    s.uPitchOrLinear = 16;  // two of the four blocks
    EXPECT_EQ(ReadBytes(DdsFile(s, aBlocks)), nullptr);
    s.uPitchOrLinear = 32;
    RwTexture* pTexture = ReadBytes(DdsFile(s, aBlocks));
    EXPECT_NE(pTexture, nullptr);
    if (pTexture) RwTextureDestroy(pTexture);
    // RGB rows: a pitch shorter than a row is refused; a longer one spaces the rows.
    DdsHeaderFields r = RgbFields(16, 0xF000, 0xF000, true);
    r.uWidth = 2;
    r.uHeight = 2;
    r.uFlags |= kDdsFlagPitch;
    // Two 16-bit pixels need 4 bytes a row, so 2 is too short. The later pitch of 6 leaves two
    // bytes of padding after each row.
    r.uPitchOrLinear = 2;
    EXPECT_EQ(ReadBytes(DdsFile(r, DdsBytes(8, 0xFF))), nullptr);
    r.uPitchOrLinear = 6;
    // Two rows of 6 bytes, each ending in 0xEE padding. The first pixel is 0x8F00, stored low byte
    // first.
    const DdsBytes aRows = {0x00, 0x8F, 0x00, 0x00, 0xEE, 0xEE, 0x0F, 0x00, 0x00, 0x00, 0xEE, 0xEE};
    pTexture = ReadBytes(DdsFile(r, aRows));
    ASSERT_NE(pTexture, nullptr);
    // 4444 without device support becomes 1555: 0x8F00 is alpha 0x80 and full red.
    EXPECT_EQ(PixelFormat(pTexture), rwRASTERFORMAT1555);
    const DdsBytes aPixels = LevelBytes(RwTextureGetRaster(pTexture), 0, 2);
    ASSERT_EQ(aPixels.size(), 2u);
    // The red nibble becomes 0xF0, whose top five bits are 30 rather than 31: 30 x 1024 = 0x7800,
    // and with the alpha bit 0xF800.
    EXPECT_EQ(aPixels[0] | (aPixels[1] << 8), 0xF800);
    RwTextureDestroy(pTexture);
}

TEST_F(DdsReadTest, RgbFilesLoadByTheirMasks) {
    ASSERT_TRUE(Start());
    struct Case {
        const char* pszName;
        DdsHeaderFields sFields;
        RwInt32 iFormat;  // 0: refused
        bool bAlpha;
    };
    // A format is chosen from depth, red mask, alpha mask and alpha flag together. The last three
    // rows each miss a known combination in one respect, and such a file is refused rather than
    // loaded as the nearest format.
    const Case aCases[] = {
        {"565", RgbFields(16, 0xF800, 0, false), rwRASTERFORMAT565, false},
        {"888", RgbFields(32, 0xFF0000, 0, false), rwRASTERFORMAT888, false},
        {"8888", RgbFields(32, 0xFF0000, 0xFF000000, true), rwRASTERFORMAT8888, true},
        {"1555", RgbFields(16, 0x7C00, 0x8000, true), rwRASTERFORMAT1555, true},
        {"4444", RgbFields(16, 0xF000, 0xF000, true), rwRASTERFORMAT4444, true},
        {"0x7C00 without the alpha flag", RgbFields(16, 0x7C00, 0, false), 0, false},
        {"an unknown mask", RgbFields(16, 0x3F, 0, false), 0, false},
        {"888 at 24 bits a pixel", RgbFields(24, 0xFF0000, 0, false), 0, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Enough for 4 x 4 at 32 bits a pixel. The 16-bit files use only the first half, and the
        // bytes left over do not cause a refusal.
        const DdsBytes aPixels(4 * 4 * 4, 0x5A);
        RwTexture* pTexture = ReadBytes(DdsFile(c.sFields, aPixels));
        if (c.iFormat == 0) {
            EXPECT_EQ(pTexture, nullptr);
            continue;
        }
        ASSERT_NE(pTexture, nullptr);
        EXPECT_EQ(PixelFormat(pTexture), c.iFormat);
        EXPECT_EQ(RwD3D8RasterHasAlpha(RwTextureGetRaster(pTexture)) != 0, c.bAlpha);
        // The bytes in one row of four pixels, 8 at 16 bits and 16 at 32 bits. Comparing a single
        // row avoids depending on the pitch of the locked level.
        const size_t uRow = (size_t)RwRasterGetDepth(RwTextureGetRaster(pTexture)) / 8 * 4;
        EXPECT_EQ(LevelBytes(RwTextureGetRaster(pTexture), 0, uRow), DdsBytes(uRow, 0x5A));
        RwTextureDestroy(pTexture);
    }
}

TEST_F(DdsReadTest, BadHeadersAndShortFilesGiveNothing) {
    ASSERT_TRUE(Start());
    const DdsBytes aBlock = DxtColourBlock(0xFFFF, 0, kDxtIndexZero);
    DdsBytes aNotDds = DdsFile(DdsHeaderFields(), aBlock);
    // Spoils only the last of the four magic bytes, so a check of the first three would let the
    // file through.
    aNotDds[3] = 'X';
    EXPECT_EQ(ReadBytes(aNotDds), nullptr);
    struct Case {
        const char* pszName;
        DdsHeaderFields sFields;
        DdsBytes aData;
    };
    // Starts from the valid default header and applies one change, so the rows below say only what
    // differs.
    auto fields = [](auto fnChange) {
        DdsHeaderFields s;
        fnChange(s);
        return s;
    };
    const Case aCases[] = {
        {"header size 120", fields([](DdsHeaderFields& s) { s.uHeaderSize = 120; }), aBlock},
        {"pixel format size 24", fields([](DdsHeaderFields& s) { s.uPfSize = 24; }), aBlock},
        {"no header flags", fields([](DdsHeaderFields& s) { s.uFlags = 0; }), aBlock},
        {"zero width", fields([](DdsHeaderFields& s) { s.uWidth = 0; }), aBlock},
        {"wider than the device takes", fields([](DdsHeaderFields& s) { s.uWidth = 4096; }), aBlock},
        {"more levels than the size has", fields([](DdsHeaderFields& s) {
             s.uFlags |= kDdsFlagMipCount;
             // A 4 x 4 image has three levels: 4, 2 and 1. Four blocks of data are supplied, so
             // the count itself is what gets refused.
             s.uMipCount = 4;
         }), Repeated(aBlock, 4)},
        {"zero levels", fields([](DdsHeaderFields& s) { s.uFlags |= kDdsFlagMipCount; }), aBlock},
        {"four-character code DXT9", fields([](DdsHeaderFields& s) { s.uFourCC = D3DMakeFourCC('D', 'X', 'T', '9'); }), aBlock},
        {"neither DXT nor RGB", fields([](DdsHeaderFields& s) { s.uPfFlags = 0x20000; }), aBlock},
        {"a cube map with oblong faces", fields([](DdsHeaderFields& s) {
             s.uCaps |= 0x8;
             s.uCaps2 = 0xFE00;
             // Faces of 8 x 4 take two blocks each, and six faces take twelve. The data is
             // complete, leaving the unequal sides as the reason to refuse.
             s.uWidth = 8;
         }), Repeated(aBlock, 12)},
        {"a short level", fields([](DdsHeaderFields& s) { s.uWidth = 8; }), aBlock},
        {"a missing face", fields([](DdsHeaderFields& s) {
             s.uCaps |= 0x8;
             // Names two faces while the data holds only one.
             s.uCaps2 = 0x200 | 0x400 | 0x800;
         }), aBlock},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(ReadBytes(DdsFile(c.sFields, c.aData)), nullptr);
    }
    // Every cut of a good file fails.
    const DdsBytes aGood = DdsFile(DdsHeaderFields(), aBlock);
    // The whole file is 128 + 8 = 136 bytes. The cuts from 0 to 135 end in the magic, the header
    // or the block, so every read in the reader has to notice a short result.
    for (size_t n = 0; n < aGood.size(); n++) {
        EXPECT_EQ(ReadBytes(DdsBytes(aGood.begin(), aGood.begin() + n)), nullptr) << n << " bytes";
    }
}

TEST_F(DdsReadTest, ADeviceThatWouldResizeGetsAConvertedTexture) {
    // Such a device takes only sizes that are powers of two, and 6 is not one, so the file's rows
    // cannot be copied straight into the raster.
    sConfig.asAdapters[0].sCaps.TextureCaps |= D3DPTEXTURECAPS_POW2;
    ASSERT_TRUE(Start());
    DdsHeaderFields s = RgbFields(16, 0xF800, 0, false);
    s.uWidth = 6;
    s.uHeight = 4;
    RwTexture* pTexture = ReadBytes(DdsFile(s, DdsBytes(6 * 4 * 2, 0x00)));
    ASSERT_NE(pTexture, nullptr);
    // The width goes down to 4 and not up to 8, while the pixel format stays that of the file.
    EXPECT_EQ(RwRasterGetWidth(RwTextureGetRaster(pTexture)), 4);
    EXPECT_EQ(PixelFormat(pTexture), rwRASTERFORMAT565);
    RwTextureDestroy(pTexture);
}

// Returns nothing because ASSERT_NE needs a void function. A failed open marks the test as failed
// but leaves only this helper, so the caller carries on.
void WriteDdsFile(const std::string& sPath, const DdsBytes& a) {
    FILE* pFile = std::fopen(sPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite(a.data(), 1, a.size(), pFile);
    std::fclose(pFile);
}

TEST_F(DdsReadTest, FilesAreFoundAlongTheImagePathOrByTheirName) {
    ASSERT_TRUE(Start());
    ::mkdir("ddsfolder", 0755);
    WriteDdsFile("ddsfolder/pitch.dds", DdsFile(DdsHeaderFields(), DxtColourBlock(0xFFFF, 0, kDxtIndexZero)));
    // Copied into a string because the path is about to be replaced.
    const std::string sOldPath = RwImageGetPath();
    // The first folder does not exist, so the search has to move on to the second. The entries are
    // joined to the name as they stand and so end in a separator of their own.
    RwImageSetPath("nowhere\\;ddsfolder\\");
    // The name is given without its extension, which the reader adds.
    RwTexture* pTexture = RwD3D8TextureReadDDS("pitch");
    ASSERT_NE(pTexture, nullptr);
    EXPECT_STREQ(RwTextureGetName(pTexture), "pitch");
    RwTextureDestroy(pTexture);
    // No folder on the path has this file, which gives null.
    EXPECT_EQ(RwD3D8TextureReadDDS("stumps"), nullptr);
    RwImageSetPath("");
    // Here the name carries the folder itself, and the texture must keep only the last part of it
    // as its name.
    pTexture = RwD3D8TextureReadDDS("ddsfolder\\pitch");
    ASSERT_NE(pTexture, nullptr);
    EXPECT_STREQ(RwTextureGetName(pTexture), "pitch");
    RwTextureDestroy(pTexture);
    // The image path is shared by the whole engine, so the old one is put back.
    RwImageSetPath(sOldPath.c_str());
    TakeError();
    // The file goes first, since a folder can only be removed once nothing is left in it.
    std::remove("ddsfolder/pitch.dds");
    ::rmdir("ddsfolder");
}

}  // namespace
