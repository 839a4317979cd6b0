// The movie's screen quad drawn for real on the OpenGL device under SDL's offscreen driver
// and read back from the back buffer: the movie's first frame over the whole camera, only
// the part of raster A the quad's texture coordinates reach, and the quad's alpha blended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "lib/system/movie/movie.h"
#include "platform/device/device.h"
#include "platform/movieenc/movieenc.h"
#include "platform/os/os.h"
#include "tests/engine_driver/engine_scene_fixture.h"

namespace {

constexpr int kGlMovieWidth = 640;
constexpr int kGlMovieHeight = 480;
constexpr int kGlMovieClipSide = 256;

// A 256 x 256 clip of two frames, red on the top left, blue on the bottom left and green
// over the whole right half.
std::string WriteQuadrantClip()
{
    S_PlatMovieEncoder* psEncoder =
        PlatMovieEncoderCreate(kGlMovieClipSide, kGlMovieClipSide, 25, 2, PLATMOVIE_ELEMENTARY);
    if (psEncoder == nullptr)
        return "";
    std::vector<uint8_t> aRgb((size_t)kGlMovieClipSide * kGlMovieClipSide * 3);
    for (int y = 0; y < kGlMovieClipSide; ++y) {
        for (int x = 0; x < kGlMovieClipSide; ++x) {
            uint8_t* p = &aRgb[((size_t)y * kGlMovieClipSide + x) * 3];
            const bool bRight = x >= kGlMovieClipSide / 2, bBottom = y >= kGlMovieClipSide / 2;
            p[0] = (!bRight && !bBottom) ? 220 : 0;
            p[1] = bRight ? 220 : 0;
            p[2] = (!bRight && bBottom) ? 220 : 0;
        }
    }
    for (int i = 0; i < 2; ++i)
        PlatMovieEncoderAddFrame(psEncoder, aRgb.data(), kGlMovieClipSide * 3);
    uint8_t* pData = nullptr;
    size_t uSize = 0;
    if (!PlatMovieEncoderFinish(psEncoder, &pData, &uSize))
        return "";
    std::filesystem::create_directories("Movies");
    std::ofstream("Movies/quadrants.m1v", std::ios::binary).write(reinterpret_cast<const char*>(pData), (std::streamsize)uSize);
    free(pData);
    return "Movies\\quadrants.m1v";
}

// The engine scene with a far plane near enough for the quad's depth.
class GlMovieRenderTest : public EngineSceneFixture {
protected:
    void SetUp() override
    {
        EngineSceneFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RwCameraSetFarClipPlane(pCamera, 1000.0f);
    }

    // Clears to black and draws the movie's quad; the back buffer as 0xAARRGGBB, top row first.
    std::vector<RwUInt32> DrawAndRead(S_MpegTexture* psMovie)
    {
        RwRGBA sBlack = {0, 0, 0, 255};
        RwCameraClear(pCamera, &sBlack, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        if (RwCameraBeginUpdate(pCamera) == nullptr)
            return {};
        EXPECT_EQ(MpegTextureRender(psMovie, pCamera), 0);
        RwCameraEndUpdate(pCamera);
        return ReadBack();
    }
};

void ExpectColour(const std::vector<RwUInt32>& auPixels, int x, int y, int iRed, int iGreen, int iBlue)
{
    const RwUInt32 u = auPixels[(size_t)y * kGlMovieWidth + x];
    EXPECT_NEAR((int)(u >> 16 & 0xFF), iRed, 16) << x << "," << y;
    EXPECT_NEAR((int)(u >> 8 & 0xFF), iGreen, 16) << x << "," << y;
    EXPECT_NEAR((int)(u & 0xFF), iBlue, 16) << x << "," << y;
}

TEST_F(GlMovieRenderTest, TheQuadShowsTheLeftHalfOfRasterAOverTheCameraAndBlendsItsAlpha)
{
    const std::string sPath = WriteQuadrantClip();
    ASSERT_FALSE(sPath.empty());
    RwRaster* pOwn = RwRasterCreate(16, 16, 32, (RwInt32)rwRASTERTYPETEXTURE | (RwInt32)rwRASTERFORMAT8888);
    RwTexture* pTexture = RwTextureCreate(pOwn);
    S_MpegTexture* psMovie = MpegTextureCreate();
    ASSERT_EQ(MpegTextureOpen(psMovie, sPath.c_str(), pTexture, kGlMovieClipSide), 0);
    ASSERT_EQ(MpegTextureUpdate(psMovie), 0);  // the first frame, into raster A
    ASSERT_EQ(psMovie->iCurrent, 1);

    // u runs over the raster's left half only (to 256.5 / 512), v over all of it.
    std::vector<RwUInt32> auPixels = DrawAndRead(psMovie);
    ASSERT_EQ(auPixels.size(), (size_t)kGlMovieWidth * kGlMovieHeight);
    const struct {
        int x, y, r, g, b;
    } kPoints[] = {{8, 8, 220, 0, 0},       {320, 100, 220, 0, 0}, {560, 200, 220, 0, 0},
                   {8, 470, 0, 0, 220},     {320, 380, 0, 0, 220}, {560, 280, 0, 0, 220}};
    for (const auto& p : kPoints)
        ExpectColour(auPixels, p.x, p.y, p.r, p.g, p.b);

    // Half alpha over the black clear: half the colour.
    MpegTextureSetColour(psMovie, 255, 255, 255, 128);
    auPixels = DrawAndRead(psMovie);
    ASSERT_FALSE(auPixels.empty());
    ExpectColour(auPixels, 320, 100, 110, 0, 0);
    ExpectColour(auPixels, 320, 380, 0, 0, 110);

    MpegTextureDestroy(psMovie);
    EXPECT_EQ(RwTextureGetRaster(pTexture), pOwn);
    RwTextureDestroy(pTexture);
}

}  // namespace
