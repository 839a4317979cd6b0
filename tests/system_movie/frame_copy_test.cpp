// The frame copy into a locked raster: the per-layout pixel rules, and copies bounded by
// both the frame's and the raster's width, height and pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "lib/system/movie/movie.h"
#include "tests/support/log_capture.h"

namespace {

// A frame of iWidth x iHeight whose pixel (x, y) is blue x, green y, red 200, with rows
// padded to a multiple of 4 bytes.
std::vector<uint8_t> MakeCopyFrame(int iWidth, int iHeight, int* piPitch)
{
    *piPitch = (iWidth * 3 + 3) / 4 * 4;
    std::vector<uint8_t> a((size_t)*piPitch * iHeight, 0xEE);
    for (int y = 0; y < iHeight; ++y)
        for (int x = 0; x < iWidth; ++x) {
            uint8_t* p = &a[(size_t)y * *piPitch + x * 3];
            p[0] = (uint8_t)(x * 8);
            p[1] = (uint8_t)(y * 8);
            p[2] = 200;
        }
    return a;
}

TEST(MpegFrameCopy, EachLayoutConvertsPixelsByItsRule)
{
    int iPitch = 0;
    const std::vector<uint8_t> aFrame = MakeCopyFrame(4, 3, &iPitch);
    // Pixel (3, 2): blue 24, green 16, red 200.
    {
        std::vector<uint8_t> aDest(4 * 4 * 3, 0);
        ASSERT_EQ(MpegFrameCopy(aFrame.data(), 4, 3, iPitch, aDest.data(), 4, 3, 16, MPEG_PIXELS_8888), 1);
        const uint8_t* p = &aDest[2 * 16 + 3 * 4];
        EXPECT_EQ(p[0], 24);
        EXPECT_EQ(p[1], 16);
        EXPECT_EQ(p[2], 200);
        EXPECT_EQ(p[3], 255);
    }
    const struct {
        int iPixels;
        uint16_t uExpected;
    } kCases[] = {
        {MPEG_PIXELS_1555, (uint16_t)(0x8000 | (200 >> 3) << 10 | (16 >> 3) << 5 | (24 >> 3))},
        {MPEG_PIXELS_565, (uint16_t)((200 >> 3) << 11 | (16 >> 2) << 5 | (24 >> 3))},
    };
    for (const auto& c : kCases) {
        std::vector<uint8_t> aDest(8 * 3, 0);
        ASSERT_EQ(MpegFrameCopy(aFrame.data(), 4, 3, iPitch, aDest.data(), 4, 3, 8, c.iPixels), 1);
        const uint16_t uPixel = (uint16_t)(aDest[2 * 8 + 6] | aDest[2 * 8 + 7] << 8);
        EXPECT_EQ(uPixel, c.uExpected) << c.iPixels;
    }
}

// A frame larger than the raster fills the raster and writes nothing past it; a smaller one
// fills its own part and leaves the rest as it was.
TEST(MpegFrameCopy, CopiesOnlyWhatBothTheFrameAndTheRasterHold)
{
    const struct {
        int iFrameWidth, iFrameHeight, iDestWidth, iDestHeight, iDestPitch, iPixels;
    } kCases[] = {
        {64, 48, 16, 16, 16 * 4, MPEG_PIXELS_8888}, {64, 48, 16, 16, 16 * 2 + 6, MPEG_PIXELS_565},
        {10, 6, 32, 32, 32 * 4, MPEG_PIXELS_8888},  {10, 6, 32, 32, 32 * 2, MPEG_PIXELS_1555},
        {33, 17, 33, 17, 33 * 4, MPEG_PIXELS_8888},
    };
    for (const auto& c : kCases) {
        int iPitch = 0;
        const std::vector<uint8_t> aFrame = MakeCopyFrame(c.iFrameWidth, c.iFrameHeight, &iPitch);
        const size_t uDest = (size_t)c.iDestPitch * c.iDestHeight;
        // The raster sits inside a larger block marked with a canary on both sides.
        std::vector<uint8_t> aBlock(uDest + 256, 0xA5);
        uint8_t* pDest = aBlock.data() + 128;
        memset(pDest, 0x11, uDest);
        ASSERT_EQ(MpegFrameCopy(aFrame.data(), c.iFrameWidth, c.iFrameHeight, iPitch, pDest, c.iDestWidth,
                                c.iDestHeight, c.iDestPitch, c.iPixels),
                  1);
        for (size_t i = 0; i < 128; ++i) {
            ASSERT_EQ(aBlock[i], 0xA5) << "before, case " << c.iFrameWidth << " " << c.iDestWidth;
            ASSERT_EQ(aBlock[128 + uDest + i], 0xA5) << "after, case " << c.iFrameWidth << " " << c.iDestWidth;
        }
        const int iBytes = c.iPixels == MPEG_PIXELS_8888 ? 4 : 2;
        const int iCopiedWidth = std::min(c.iFrameWidth, c.iDestWidth);
        const int iCopiedHeight = std::min(c.iFrameHeight, c.iDestHeight);
        for (int y = 0; y < c.iDestHeight; ++y)
            for (int x = 0; x < c.iDestPitch; ++x) {
                const bool bCopied = y < iCopiedHeight && x < iCopiedWidth * iBytes;
                if (!bCopied) {
                    ASSERT_EQ(pDest[(size_t)y * c.iDestPitch + x], 0x11) << x << "," << y;
                }
            }
        if (c.iPixels == MPEG_PIXELS_8888) {
            const int x = iCopiedWidth - 1, y = iCopiedHeight - 1;
            EXPECT_EQ(pDest[(size_t)y * c.iDestPitch + x * 4 + 0], (uint8_t)(x * 8));
            EXPECT_EQ(pDest[(size_t)y * c.iDestPitch + x * 4 + 1], (uint8_t)(y * 8));
        }
    }
}

TEST(MpegFrameCopy, UnknownLayoutsAndShortPitchesAreRefusedWithTheLogLine)
{
    LogCapture log;
    int iPitch = 0;
    const std::vector<uint8_t> aFrame = MakeCopyFrame(8, 8, &iPitch);
    std::vector<uint8_t> aDest(8 * 8 * 4, 0x11);
    log.Take();
    EXPECT_EQ(MpegFrameCopy(aFrame.data(), 8, 8, iPitch, aDest.data(), 8, 8, 32, 7), 0);
    EXPECT_TRUE(log.Saw("Error : CTextureRenderer::Unable to Fill Texture Buffer"));
    EXPECT_EQ(MpegFrameCopy(aFrame.data(), 8, 8, iPitch, aDest.data(), 8, 8, 31, MPEG_PIXELS_8888), 0);
    EXPECT_EQ(MpegFrameCopy(aFrame.data(), 8, 8, 23, aDest.data(), 8, 8, 32, MPEG_PIXELS_8888), 0);
    EXPECT_EQ(MpegFrameCopy(nullptr, 8, 8, iPitch, aDest.data(), 8, 8, 32, MPEG_PIXELS_8888), 0);
    for (uint8_t b : aDest)
        ASSERT_EQ(b, 0x11);
}

}  // namespace
