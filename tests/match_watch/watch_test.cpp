// The program's start-up and main loop run here as the program runs them, on the OpenGL
// device under SDL's offscreen driver, beside the build's generated data. Nothing is
// pressed: the front end starts a match between two computer sides. Every frame of play is
// read back from the device's back buffer; the ground, the pitch and the players are looked
// for where the main camera projects them, and the picture must change as play goes on. A
// few frames are saved as PNG files in the test's folder for a person to look at.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "lib/ball/ball.h"
#include "lib/camera/camera.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/system/app/app.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "platform/device/device.h"

// Every pass advances the match by one 30th of a second, however long the machine takes to
// draw it, so that the same stretch of play is seen on a slow machine as on a fast one.
float TimerFrameDelta(void)
{
    return 1.0f / 30.0f;
}

namespace {

constexpr float kEngineUnitsPerMetre = 0.111f;
constexpr int kPassesToPlay = 2000;   // boot, publisher card, front end and the match load
constexpr int kFramesWatched = 2400;  // at most 80 s of the match
constexpr int kSampleEvery = 35;
constexpr int kSamplesWanted = kFramesWatched / kSampleEvery;

struct S_Frame {
    uint32_t uWidth = 0, uHeight = 0;
    std::vector<uint32_t> auPixels;  // 0xRRGGBB, top row first
    uint32_t At(int iX, int iY) const { return auPixels[(size_t)iY * uWidth + (size_t)iX]; }
    bool Inside(int iX, int iY) const { return iX >= 0 && iY >= 0 && iX < (int)uWidth && iY < (int)uHeight; }
};

// The device's back buffer: the frame just shown.
S_Frame ReadBackBuffer()
{
    S_Frame sFrame;
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    IDirect3DSurface8* pBack = nullptr;
    pDevice->pFuncs->GetBackBuffer(pDevice, 0, D3DBACKBUFFER_TYPE_MONO, &pBack);
    if (pBack == nullptr)
        return sFrame;
    D3DSURFACE_DESC sDesc = {};
    pBack->pFuncs->GetDesc(pBack, &sDesc);
    D3DLOCKED_RECT sLocked = {};
    if (pBack->pFuncs->LockRect(pBack, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        sFrame.uWidth = sDesc.Width;
        sFrame.uHeight = sDesc.Height;
        sFrame.auPixels.resize((size_t)sDesc.Width * sDesc.Height);
        for (uint32_t y = 0; y < sDesc.Height; ++y)
            for (uint32_t x = 0; x < sDesc.Width; ++x) {
                uint32_t u;
                std::memcpy(&u, static_cast<const uint8_t*>(sLocked.pBits) + (size_t)y * sLocked.Pitch + x * 4, 4);
                sFrame.auPixels[(size_t)y * sDesc.Width + x] = u & 0xFFFFFFu;
            }
        pBack->pFuncs->UnlockRect(pBack, 0, 0);
    }
    pBack->pFuncs->Release(pBack);
    return sFrame;
}

void SavePng(const S_Frame& sFrame, const std::string& sPath)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile == nullptr)
        return;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    if (setjmp(png_jmpbuf(pPng)) == 0) {
        png_init_io(pPng, pFile);
        png_set_IHDR(pPng, pInfo, sFrame.uWidth, sFrame.uHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(pPng, pInfo);
        std::vector<png_byte> aRow(sFrame.uWidth * 3);
        for (uint32_t y = 0; y < sFrame.uHeight; ++y) {
            for (uint32_t x = 0; x < sFrame.uWidth; ++x) {
                const uint32_t u = sFrame.At((int)x, (int)y);
                aRow[x * 3] = (png_byte)(u >> 16);
                aRow[x * 3 + 1] = (png_byte)(u >> 8);
                aRow[x * 3 + 2] = (png_byte)u;
            }
            png_write_row(pPng, aRow.data());
        }
        png_write_end(pPng, nullptr);
    }
    png_destroy_write_struct(&pPng, &pInfo);
    fclose(pFile);
}

int Red(uint32_t u) { return (int)(u >> 16 & 0xFF); }
int Green(uint32_t u) { return (int)(u >> 8 & 0xFF); }
int Blue(uint32_t u) { return (int)(u & 0xFF); }

// Mown grass: green above red and blue.
bool IsGrass(uint32_t u) { return Green(u) > Red(u) + 8 && Green(u) > Blue(u) + 8; }
// The worn pitch: earth brown, red and green near each other, above blue, not grass.
bool IsPitch(uint32_t u) { return Red(u) > Blue(u) + 4 && !IsGrass(u) && Red(u) < 200; }

// Any pixel within iRadius of (iX, iY) that passes the test.
template <typename Test>
bool Near(const S_Frame& sFrame, int iX, int iY, int iRadius, Test fnTest)
{
    for (int dy = -iRadius; dy <= iRadius; ++dy)
        for (int dx = -iRadius; dx <= iRadius; ++dx)
            if (sFrame.Inside(iX + dx, iY + dy) && fnTest(sFrame.At(iX + dx, iY + dy)))
                return true;
    return false;
}

// Where a point (metres) lands on the frame; false when behind the camera or off the frame.
bool Project(const RwV3d& vPoint, const S_Frame& sFrame, int* piX, int* piY)
{
    RwV3d v = vPoint;
    return engineProjectToScreen(theGameEngine()->MainCamera, &v, piX, piY) == 1 && sFrame.Inside(*piX, *piY);
}

// A player's middle, half way up from the root towards the next bone, in metres.
RwV3d PlayerMiddle(int iSlot)
{
    RwV3d v;
    PlayerGetBoneLerpPosition(&v, 0.0f, theGameEngine(), iSlot, 0);
    v.x /= kEngineUnitsPerMetre;
    v.y /= kEngineUnitsPerMetre;
    v.z /= kEngineUnitsPerMetre;
    return v;
}

class MatchWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char szCwd[4096];
        ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
        m_sWork = szCwd;
        const char* pszBuild = std::getenv("TV_BUILD_DIR");
        ASSERT_NE(pszBuild, nullptr);
        // Beside the generated data, as `make run` starts it.
        ASSERT_EQ(chdir(pszBuild), 0);
        const int iStart = AppStartUp(nullptr);
        ASSERT_EQ(chdir(szCwd), 0);
        if (iStart != 1 && RwD3D8GetCurrentD3DDevice() == nullptr)
            GTEST_SKIP() << "no OpenGL device on this machine";
        ASSERT_EQ(iStart, 1);
        g_iAppActive = 1;
    }
    void TearDown() override { AppShutDown(); }
    std::string m_sWork;
};

TEST_F(MatchWatchTest, TheMatchIsDrawnWithGroundPitchAndPlayersAndMoves)
{
    // The data is read from the build folder while the loop runs.
    const char* pszBuild = std::getenv("TV_BUILD_DIR");
    ASSERT_EQ(chdir(pszBuild), 0);
    int iPass = 0;
    for (; iPass < kPassesToPlay && GameStateGet() != GS_PLAY_GAME; ++iPass)
        AppMainLoopPass();
    ASSERT_EQ(GameStateGet(), GS_PLAY_GAME) << "no match after " << iPass << " passes";

    int iFramesWithGround = 0, iFramesWithPitch = 0, iFramesWithPlayers = 0, iSamples = 0, iPitchSamples = 0;
    int iLiveSamples = 0, iLivePitchSamples = 0;
    int iChangedPairs = 0;
    S_Frame sPrevious;
    std::vector<E_GameState> aeStates;
    for (int iFrame = 0; iFrame < kFramesWatched && iSamples < kSamplesWanted; ++iFrame) {
        AppMainLoopPass();
        if (iFrame % kSampleEvery != kSampleEvery - 1)
            continue;
        S_Frame sFrame = ReadBackBuffer();
        ASSERT_EQ(sFrame.uWidth, 640u);
        ASSERT_EQ(sFrame.uHeight, 480u);
        ++iSamples;
        SavePng(sFrame, m_sWork + "/frame" + std::to_string(iSamples) + ".png");

        // The cameras follow play, so only frames that show the pitch are judged: its worn
        // strip a metre either side of the middle, the mown grass two and a half metres out,
        // and the players where they are projected (neither grass nor bare pitch there). Any
        // one point may be hidden by a player standing in front of it.
        int iX, iY;
        int iPitch = 0, iGround = 0, iInView = 0;
        for (float fZ : {-6.0f, 5.0f, 10.0f})
            for (float fX : {-1.0f, 1.0f})
                if (Project(RwV3d{fX, 0.0f, fZ}, sFrame, &iX, &iY)) {
                    ++iInView;
                    iPitch += Near(sFrame, iX, iY, 1, IsPitch) ? 1 : 0;
                }
        for (float fZ : {-6.0f, 10.0f, 16.0f})
            for (float fX : {-2.5f, 2.5f})
                if (Project(RwV3d{fX, 0.0f, fZ}, sFrame, &iX, &iY) && Near(sFrame, iX, iY, 1, IsGrass))
                    ++iGround;
        // Between the scenes play is watched from the batting camera, down the pitch.
        const bool bLive = !CutSceneCastIsActive();
        iLiveSamples += bLive ? 1 : 0;
        if (iInView >= 4) {
            ++iPitchSamples;
            iLivePitchSamples += bLive ? 1 : 0;
            iFramesWithPitch += iPitch >= 3;
            iFramesWithGround += iGround >= 3;
            int iPlayersSeen = 0;
            for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
                const RwV3d v = PlayerMiddle(iSlot);
                if (Project(v, sFrame, &iX, &iY) &&
                    Near(sFrame, iX, iY, 2, [](uint32_t u) { return !IsGrass(u) && !IsPitch(u); }))
                    ++iPlayersSeen;
            }
            if (iPlayersSeen >= 3)
                ++iFramesWithPlayers;
        }

        if (!sPrevious.auPixels.empty()) {
            size_t uChanged = 0;
            for (size_t i = 0; i < sFrame.auPixels.size(); ++i)
                uChanged += sFrame.auPixels[i] != sPrevious.auPixels[i];
            if (uChanged > 500)
                ++iChangedPairs;
        }
        sPrevious = std::move(sFrame);
    }
    ASSERT_GT(iSamples, 0);
    ASSERT_GE(iPitchSamples, 4) << "the pitch was in view in too few frames";
    EXPECT_GE(iLiveSamples, 4) << "no play after the scenes";
    EXPECT_GE(iLivePitchSamples, iLiveSamples / 2) << "play not watched down the pitch";
    EXPECT_GE(iFramesWithGround, iPitchSamples * 3 / 4);
    EXPECT_GE(iFramesWithPitch, iPitchSamples * 3 / 4);
    EXPECT_GE(iFramesWithPlayers, iPitchSamples / 2);
    EXPECT_GE(iChangedPairs, (iSamples - 1) / 2);
}

}  // namespace
