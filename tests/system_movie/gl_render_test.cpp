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

intptr_t GlMovieWindowProc(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam, intptr_t lParam)
{
    return PlatDefWindowProc(hWindow, uMessage, wParam, lParam);
}

class GlMovieRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv(kPlatDeviceEnvSelect, "gl", 1);
        IDirect3D8* pProbe = Direct3DCreate8(D3D_SDK_VERSION);
        if (pProbe == nullptr)
            GTEST_SKIP() << "no OpenGL context on this machine";
        pProbe->pFuncs->Release(pProbe);
        ASSERT_EQ(PlatRegisterWindowClass("GL Movie Test", GlMovieWindowProc), 1);
        m_hWindow = PlatCreateWindow("GL Movie Test", "GL Movie Test", 0, 0, kGlMovieWidth, kGlMovieHeight);
        ASSERT_NE(m_hWindow, nullptr);
        PlatShowWindow(m_hWindow, PLAT_SW_SHOW);
        m_bInited = RwEngineInit(nullptr, 0, 1572864);
        RwEngineOpenParams sParams = {m_hWindow};
        m_bOpened = m_bInited && RwEngineOpen(&sParams);
        m_bStarted = m_bOpened && RwEngineStart();
        ASSERT_TRUE(m_bStarted);
        m_pCamera = RwCameraCreate();
        m_pFrame = RwFrameCreate();
        m_pRaster = RwRasterCreate(kGlMovieWidth, kGlMovieHeight, 0, rwRASTERTYPECAMERA);
        m_pZRaster = RwRasterCreate(kGlMovieWidth, kGlMovieHeight, 0, rwRASTERTYPEZBUFFER);
        ASSERT_NE(m_pCamera, nullptr);
        ASSERT_NE(m_pRaster, nullptr);
        ASSERT_NE(m_pZRaster, nullptr);
        RwCameraSetFrame(m_pCamera, m_pFrame);
        RwCameraSetRaster(m_pCamera, m_pRaster);
        RwCameraSetZRaster(m_pCamera, m_pZRaster);
        RwCameraSetFarClipPlane(m_pCamera, 1000.0f);
    }
    void TearDown() override
    {
        if (m_pCamera != nullptr) {
            RwCameraSetFrame(m_pCamera, nullptr);
            RwCameraDestroy(m_pCamera);
        }
        if (m_pFrame != nullptr)
            RwFrameDestroy(m_pFrame);
        if (m_pRaster != nullptr)
            RwRasterDestroy(m_pRaster);
        if (m_pZRaster != nullptr)
            RwRasterDestroy(m_pZRaster);
        if (m_bStarted)
            RwEngineStop();
        if (m_bOpened)
            RwEngineClose();
        if (m_bInited)
            RwEngineTerm();
        if (m_hWindow != nullptr)
            PlatDestroyWindow(m_hWindow);
    }

    // Clears to black and draws the movie's quad; the back buffer as 0xAARRGGBB, top row first.
    std::vector<RwUInt32> DrawAndRead(S_MpegTexture* psMovie)
    {
        std::vector<RwUInt32> auPixels;
        RwRGBA sBlack = {0, 0, 0, 255};
        RwCameraClear(m_pCamera, &sBlack, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        if (RwCameraBeginUpdate(m_pCamera) == nullptr)
            return auPixels;
        EXPECT_EQ(MpegTextureRender(psMovie, m_pCamera), 0);
        RwCameraEndUpdate(m_pCamera);
        IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
        IDirect3DSurface8* pBack = nullptr;
        if (pDevice->pFuncs->GetBackBuffer(pDevice, 0, D3DBACKBUFFER_TYPE_MONO, &pBack) != D3D_OK)
            return auPixels;
        D3DLOCKED_RECT sLocked = {};
        if (pBack->pFuncs->LockRect(pBack, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            auPixels.resize((size_t)kGlMovieWidth * kGlMovieHeight);
            for (int y = 0; y < kGlMovieHeight; y++)
                memcpy(&auPixels[(size_t)y * kGlMovieWidth], (const RwUInt8*)sLocked.pBits + (size_t)y * sLocked.Pitch,
                       kGlMovieWidth * 4);
            pBack->pFuncs->UnlockRect(pBack, 0, 0);
        }
        pBack->pFuncs->Release(pBack);
        return auPixels;
    }

    PlatWindow* m_hWindow = nullptr;
    bool m_bInited = false, m_bOpened = false, m_bStarted = false;
    RwCamera* m_pCamera = nullptr;
    RwFrame* m_pFrame = nullptr;
    RwRaster* m_pRaster = nullptr;
    RwRaster* m_pZRaster = nullptr;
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
