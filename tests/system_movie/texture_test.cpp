// Movies on a started engine over the null device: frames reaching the two rasters in turn,
// the texture's own raster given back, the screen quad's vertices and states, and
// full-screen playback (its size, skipping, input left alone when it cannot be skipped,
// files that cannot play, a broken stream, a close request).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/tool/2d/2d.h"
#include "lib/system/movie/movie.h"
#include "lib/system/pad/pad.h"
#include "platform/device/device.h"
#include "platform/movie/movie.h"
#include "platform/os/os.h"
#include "tests/support/log_capture.h"
#include "tests/support/movie_clips.h"

namespace {

// What the stand-ins below saw and answer.
struct S_MovieInputScript {
    // Counts the calls of PadUpdate, which playback makes once a pass for a skippable movie.
    int iPadUpdates = 0;
    // The count is never negative, so the default of -1 means that no skip is ever reported.
    int iSkipAtPass = -1;  // PadAnyPressed answers 1 on this pad update (counted from 1)
    // Starts at a value playback does not pass, so a later 0.0 proves that PadUpdate was called.
    float fLastFrameTime = -1.0f;
    int32_t iCameraWidth = 0;  // the 2D camera's raster during playback
    int32_t iCameraHeight = 0;
    // Not 0 makes playback use a 640 x 480 camera; 0 makes it take the size of the current video
    // mode.
    int32_t bNoModeMatched = 1;
};
S_MovieInputScript g_sMovieScript;

}  // namespace

// Stand-ins: input scripted per test, and whether the start-up found a video mode.
int PadUpdate(float fFrameTime)
{
    g_sMovieScript.iPadUpdates++;
    g_sMovieScript.fLastFrameTime = fFrameTime;
    // Playback swaps in its own 2D camera and puts the old one back before it returns, so its size
    // can only be sampled from inside a pass.
    RwCamera* pCamera = Rt2dDeviceGetCamera();
    RwRaster* pRaster = pCamera != nullptr ? RwCameraGetRaster(pCamera) : nullptr;
    if (pRaster != nullptr) {
        g_sMovieScript.iCameraWidth = RwRasterGetWidth(pRaster);
        g_sMovieScript.iCameraHeight = RwRasterGetHeight(pRaster);
    }
    return 1;
}

int PadAnyPressed(uint32_t uMask, int bHold, S_Pad** ppPad)
{
    // Relies on PadUpdate having run earlier in the same pass: with iSkipAtPass at 3, the answer
    // is 1 only while the count is 3, and only for a fresh press with X in the mask.
    return g_sMovieScript.iSkipAtPass == g_sMovieScript.iPadUpdates && (uMask & PAD_X) != 0 && !bHold;
}

int PadKeyboardEscapePressed(void)
{
    // Escape is never down, so the scripted pad is the only input that can skip a movie here.
    return 0;
}

int32_t engineNoModeMatched(void)
{
    return g_sMovieScript.bNoModeMatched;
}

namespace {

constexpr RwInt32 kMovieTestTextureFlags = (RwInt32)rwRASTERTYPETEXTURE | (RwInt32)rwRASTERFORMAT8888;

std::string WriteTextureClip(const char* pszName, const std::vector<uint8_t>& aClip)
{
    // Clips go under the working directory, in the folder that the returned path names.
    std::filesystem::create_directories("Movies");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // clip is complete before anything opens it.
    std::ofstream(std::string("Movies/") + pszName, std::ios::binary)
        .write(reinterpret_cast<const char*>(aClip.data()), (std::streamsize)aClip.size());
    // The path is returned with a backslash, the form in which the tests hand paths to the movie
    // calls.
    return std::string("Movies\\") + pszName;
}

bool LogHas(const std::vector<std::string>& asLines, const char* pszPart)
{
    for (const std::string& s : asLines)
        if (s.find(pszPart) != std::string::npos)
            return true;
    return false;
}

// The first pixel of a raster as blue, green, red (8888).
int RasterGrey(RwRaster* pRaster)
{
    RwUInt8* pPixels = RwRasterLock(pRaster, 0, rwRASTERLOCKREAD);
    // A failed lock gives -1, which no real channel value can equal.
    if (pPixels == nullptr)
        return -1;
    // One channel stands for the pixel; the tests compare it with MovieClipGrey.
    const int iGrey = pPixels[1];
    RwRasterUnlock(pRaster);
    return iGrey;
}

// Starts the engine on the null device with a 2D camera and an empty movie for each test, and
// takes it all down in the opposite order. A test that destroys the movie itself must set
// m_psMovie to null.
class MovieEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_sMovieScript = S_MovieInputScript{};
        ASSERT_TRUE(RwEngineInit(nullptr, 0, 0x180000));
        RwEngineOpenParams sParams = {nullptr};
        ASSERT_TRUE(RwEngineOpen(&sParams));
        // An 800 x 600 full-screen mode when the device has one, to tell it from 640 x 480.
        for (RwInt32 i = 0; i < RwEngineGetNumVideoModes(); i++) {
            RwVideoMode sMode;
            // Only an exclusive mode counts. Its size has to differ from 640 x 480, or the skip
            // test could not tell a camera of the mode's size from the fixed one.
            if (RwEngineGetVideoModeInfo(&sMode, i) && sMode.iWidth == 800 && sMode.iHeight == 600 &&
                (sMode.iFlags & rwVIDEOMODEEXCLUSIVE)) {
                // The mode has to be chosen between opening and starting the engine, because the
                // start brings the device up in the selected mode.
                RwEngineSetVideoMode(i);
                m_bHas800 = true;
                break;
            }
        }
        ASSERT_TRUE(RwEngineStart());
        m_pMainCamera = RwCameraCreate();
        ASSERT_NE(m_pMainCamera, nullptr);
        m_pMainRaster = RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA);
        ASSERT_NE(m_pMainRaster, nullptr);
        // The 2D layer is opened on this camera, so the raster is attached first. Playback tests
        // later expect this same camera to be current again.
        RwCameraSetRaster(m_pMainCamera, m_pMainRaster);
        ASSERT_EQ(Rt2dOpen(m_pMainCamera), m_pMainCamera);
        m_psMovie = MpegTextureCreate();
        ASSERT_NE(m_psMovie, nullptr);
    }
    void TearDown() override
    {
        // Goes first, while the engine still runs, because the movie owns rasters. A null movie is
        // accepted, which covers the tests that have already destroyed theirs.
        MpegTextureDestroy(m_psMovie);
        Rt2dClose();
        // TearDown also runs when an ASSERT in SetUp has failed, so the camera and the raster may
        // still be null.
        if (m_pMainCamera != nullptr) {
            // Detached first, so that the camera holds no raster when it goes; the raster is
            // destroyed on its own below.
            RwCameraSetRaster(m_pMainCamera, nullptr);
            RwCameraDestroy(m_pMainCamera);
        }
        if (m_pMainRaster != nullptr)
            RwRasterDestroy(m_pMainRaster);
        RwEngineStop();
        RwEngineClose();
        RwEngineTerm();
    }
    // Updates until the texture's raster changes (or a second passes); the new raster.
    RwRaster* UpdateUntilNewRaster(RwTexture* pTexture)
    {
        RwRaster* pBefore = RwTextureGetRaster(pTexture);
        const int iCurrent = m_psMovie->iCurrent;
        // A change of iCurrent marks a newly delivered frame. At 25 frames a second one is due
        // every 40 ms, about eight sleeps of 5 ms, so 200 tries leave ample room.
        for (int i = 0; i < 200 && m_psMovie->iCurrent == iCurrent; ++i) {
            MpegTextureUpdate(m_psMovie);
            if (m_psMovie->iCurrent == iCurrent)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        RwRaster* pAfter = RwTextureGetRaster(pTexture);
        // If the tries run out, the raster is unchanged and the failure is reported here.
        EXPECT_NE(pAfter, pBefore);
        return pAfter;
    }

    // Owned by the fixture, which destroys it in TearDown unless the test has set it to null.
    S_MpegTexture* m_psMovie = nullptr;
    RwCamera* m_pMainCamera = nullptr;
    RwRaster* m_pMainRaster = nullptr;
    // Set when SetUp found and selected the 800 x 600 mode; the skip test requires it.
    bool m_bHas800 = false;
};

TEST_F(MovieEngineTest, FramesGoToRasterAFirstThenAlternateAndDestroyGivesTheOwnRasterBack)
{
    const std::string sPath = WriteTextureClip("grey.m1v", MakeMovieClip(64, 48, 6, PLATMOVIE_ELEMENTARY));
    RwRaster* pOwn = RwRasterCreate(32, 32, 32, kMovieTestTextureFlags);
    RwTexture* pTexture = RwTextureCreate(pOwn);
    ASSERT_NE(pTexture, nullptr);

    // The last argument is the side of the square rasters, so a clip of 64 x 48 still gets rasters
    // of 64 x 64.
    ASSERT_EQ(MpegTextureOpen(m_psMovie, sPath.c_str(), pTexture, 64), 0);
    EXPECT_EQ(m_psMovie->iMode, MPEG_MODE_TEXTURE);
    // The texture's first raster is remembered here so that it can be given back later.
    EXPECT_EQ(m_psMovie->pOwnRaster, pOwn);
    ASSERT_NE(m_psMovie->pRasterA, nullptr);
    ASSERT_NE(m_psMovie->pRasterB, nullptr);
    EXPECT_EQ(RwRasterGetWidth(m_psMovie->pRasterA), 64);
    EXPECT_EQ(RwRasterGetHeight(m_psMovie->pRasterB), 64);
    EXPECT_EQ(RwRasterGetFormat(m_psMovie->pRasterA) & rwRASTERFORMATPIXELFORMATMASK, rwRASTERFORMAT8888);
    // The texture already shows raster A before any frame has been delivered.
    EXPECT_EQ(RwTextureGetRaster(pTexture), m_psMovie->pRasterA);
    EXPECT_EQ(RwTextureGetFilterMode(pTexture), rwFILTERLINEAR);

    // The first frame is waiting at open: it lands in raster A.
    ASSERT_EQ(MpegTextureUpdate(m_psMovie), 0);
    // iCurrent names the raster that takes the next frame: 0 for A, 1 for B. It is 1 now because A
    // has just been filled, and the texture shows A.
    EXPECT_EQ(m_psMovie->iCurrent, 1);
    EXPECT_EQ(RwTextureGetRaster(pTexture), m_psMovie->pRasterA);
    // MPEG coding is lossy, so the grey may be off by a few steps.
    EXPECT_NEAR(RasterGrey(m_psMovie->pRasterA), MovieClipGrey(0), 4);

    RwRaster* pSecond = UpdateUntilNewRaster(pTexture);
    EXPECT_EQ(pSecond, m_psMovie->pRasterB);
    // The clip gets brighter as it runs. Asking only for a brighter pixel, not for the exact grey
    // of frame 1, also accepts a late update that shows a later frame.
    EXPECT_GT(RasterGrey(pSecond), MovieClipGrey(0) + 4);
    RwRaster* pThird = UpdateUntilNewRaster(pTexture);
    EXPECT_EQ(pThird, m_psMovie->pRasterA);
    EXPECT_GT(RasterGrey(pThird), RasterGrey(pSecond));

    // Has to come before the texture is destroyed, since the movie puts pOwn back into the
    // texture.
    MpegTextureDestroy(m_psMovie);
    // Keeps TearDown from destroying the movie a second time.
    m_psMovie = nullptr;
    EXPECT_EQ(RwTextureGetRaster(pTexture), pOwn);
    RwTextureDestroy(pTexture);  // takes its own raster with it
}

TEST_F(MovieEngineTest, OpeningAgainReplacesTheRastersAndAMissingMovieShowsNothing)
{
    const std::string sPath = WriteTextureClip("again.m1v", MakeMovieClip(32, 32, 3, PLATMOVIE_ELEMENTARY));
    RwRaster* pOwn = RwRasterCreate(16, 16, 32, kMovieTestTextureFlags);
    RwTexture* pTexture = RwTextureCreate(pOwn);
    ASSERT_EQ(MpegTextureOpen(m_psMovie, sPath.c_str(), pTexture, 32), 0);
    // At this point the texture holds raster A of the first open. The second open must put pOwn
    // back before it notes the texture's raster, or it would remember one of the movie's own
    // rasters.
    ASSERT_EQ(MpegTextureOpen(m_psMovie, sPath.c_str(), pTexture, 32), 0);
    EXPECT_EQ(m_psMovie->pOwnRaster, pOwn) << "the texture's own raster, not the first movie's";

    LogCapture log;
    // A missing file is no error for a texture movie: the open answers 0 and logs a line, and the
    // rasters are made and bound all the same.
    EXPECT_EQ(MpegTextureOpen(m_psMovie, "Movies\\absent.mpg", pTexture, 32), 0);
    EXPECT_TRUE(LogHas(log.Take(), "Cannot play"));
    EXPECT_EQ(RwTextureGetRaster(pTexture), m_psMovie->pRasterA);
    EXPECT_EQ(MpegTextureUpdate(m_psMovie), 0);
    EXPECT_EQ(m_psMovie->iCurrent, 0) << "no frame, no flip";

    // Moving to another texture gives the first its own raster back, also when the new
    // rasters cannot be made.
    RwRaster* pOtherOwn = RwRasterCreate(16, 16, 32, kMovieTestTextureFlags);
    RwTexture* pOther = RwTextureCreate(pOtherOwn);
    // A raster side of 0 makes the creation of the rasters fail. The open answers -1, but the old
    // texture has been released by then and the new one is left as it was.
    EXPECT_EQ(MpegTextureOpen(m_psMovie, sPath.c_str(), pOther, 0), -1);
    EXPECT_EQ(RwTextureGetRaster(pTexture), pOwn);
    EXPECT_EQ(RwTextureGetRaster(pOther), pOtherOwn);
    // The movie holds nothing of this texture after the failed open, so it can go now, together
    // with pOtherOwn.
    RwTextureDestroy(pOther);
    // Opened again so that the refused calls below meet a movie in use; the destroy after them
    // must still give pOwn back.
    ASSERT_EQ(MpegTextureOpen(m_psMovie, sPath.c_str(), pTexture, 32), 0);

    EXPECT_EQ(MpegTextureOpen(nullptr, sPath.c_str(), pTexture, 32), -1);
    EXPECT_EQ(MpegTextureOpen(m_psMovie, nullptr, pTexture, 32), -1);
    EXPECT_EQ(MpegTextureOpen(m_psMovie, sPath.c_str(), nullptr, 32), -1);

    MpegTextureDestroy(m_psMovie);
    m_psMovie = nullptr;
    EXPECT_EQ(RwTextureGetRaster(pTexture), pOwn);
    RwTextureDestroy(pTexture);
}

TEST_F(MovieEngineTest, RenderBuildsTheQuadOverTheCameraRasterAndRestoresTheStates)
{
    // Fixes the depth value expected below: each vertex has an fRecipZ of 1 / 500.
    RwCameraSetFarClipPlane(m_pMainCamera, 500.0f);
    EXPECT_EQ(MpegTextureRender(nullptr, m_pMainCamera), -1);
    EXPECT_EQ(MpegTextureRender(m_psMovie, nullptr), -1);

    const std::string sPath = WriteTextureClip("quad.m1v", MakeMovieClip(32, 32, 2, PLATMOVIE_ELEMENTARY));
    RwRaster* pOwn = RwRasterCreate(16, 16, 32, kMovieTestTextureFlags);
    RwTexture* pTexture = RwTextureCreate(pOwn);
    ASSERT_EQ(MpegTextureOpen(m_psMovie, sPath.c_str(), pTexture, 256), 0);
    MpegTextureSetColour(m_psMovie, 10, 20, 30, 40);
    // Immediate mode drawing needs a camera update in progress, so the render call sits between
    // begin and end.
    ASSERT_EQ(RwCameraBeginUpdate(m_pMainCamera), m_pMainCamera);
    EXPECT_EQ(MpegTextureRender(m_psMovie, m_pMainCamera), 0);
    RwCameraEndUpdate(m_pMainCamera);

    // Corners run top left, bottom left, bottom right, top right, which suits the index order 0,
    // 1, 2, 0, 2, 3. Positions come from the 640 x 480 camera raster, not from the 32 x 32 clip.
    // fU runs from 0.5 / 512 (1 / 1024) to 256.5 / 512.
    const struct {
        float fX, fY, fU, fV;
    } kCorners[4] = {{0, 0, 1.0f / 1024.0f, 0},
                     {0, 480, 1.0f / 1024.0f, 256.5f / 256.0f},
                     {640, 480, 256.5f / 512.0f, 256.5f / 256.0f},
                     {640, 0, 256.5f / 512.0f, 0}};
    for (int i = 0; i < 4; ++i) {
        const RwIm2DVertex& v = m_psMovie->asQuad[i];
        EXPECT_FLOAT_EQ(v.fX, kCorners[i].fX) << i;
        EXPECT_FLOAT_EQ(v.fY, kCorners[i].fY) << i;
        EXPECT_FLOAT_EQ(v.fU, kCorners[i].fU) << i;
        EXPECT_FLOAT_EQ(v.fV, kCorners[i].fV) << i;
        EXPECT_FLOAT_EQ(v.fZ, RwIm2DGetNearScreenZ()) << i;
        EXPECT_FLOAT_EQ(v.fRecipZ, 1.0f / 500.0f) << i;
        // The colour 10, 20, 30, 40 is 0A, 14, 1E, 28 in hex and is packed with alpha in the top
        // byte, then red, green and blue.
        EXPECT_EQ(v.uColour, 0x280A141Eu) << i;
    }
    // Afterwards: Z test and write on, no texture, vertex alpha off, fog off, alpha blending.
    const struct {
        RwInt32 iState;
        intptr_t iValue;
    } kAfter[] = {{6, 1}, {8, 1}, {12, 0}, {14, 0}, {10, 5}, {11, 6}, {9, rwFILTERNEAREST}};
    for (const auto& c : kAfter) {
        // Starts at -1, which no entry expects, so a query that wrote nothing would fail the
        // comparison.
        RwInt32 iValue = -1;
        ASSERT_TRUE(RwRenderStateGet(c.iState, &iValue)) << c.iState;
        EXPECT_EQ(iValue, c.iValue) << "state " << c.iState;
    }
    // Starts as a raster that is not null, so the null found below must have been written by the
    // query. This state holds a pointer and cannot go through the integer table above.
    RwRaster* pBound = m_psMovie->pRasterA;
    ASSERT_TRUE(RwRenderStateGet(1, &pBound));
    EXPECT_EQ(pBound, nullptr);
    // The movie goes before its texture, so that pOwn is back in place and is destroyed with the
    // texture.
    MpegTextureDestroy(m_psMovie);
    m_psMovie = nullptr;
    RwTextureDestroy(pTexture);
}

TEST_F(MovieEngineTest, FullScreenPlaysToTheEndWithoutReadingInputWhenNotSkippable)
{
    const std::string sPath = WriteTextureClip("card.mpg", MakeMovieClip(64, 64, 10, PLATMOVIE_PROGRAM_STREAM));
    // Clears the device's counters, so that uPresents counts this playback alone.
    PlatNullDeviceLogClear();
    LogCapture log;
    const auto tStart = std::chrono::steady_clock::now();
    EXPECT_EQ(MpegTexturePlayFullScreen(m_psMovie, sPath.c_str(), 0, 64), 0);
    const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    // Ten frames at 25 a second take 0.4 s; the lower bound leaves some slack and still proves
    // that playback is paced by the clip.
    EXPECT_GT(fSeconds, 0.3) << "ten frames at 25 a second";
    EXPECT_LT(fSeconds, 10.0);
    EXPECT_EQ(g_sMovieScript.iPadUpdates, 0);
    S_PlatNullStats sStats;
    PlatNullDeviceGetStats(&sStats);
    // A pass every 20 ms at most, each one shown; an instrumented build on a loaded machine
    // may manage only a pass or two over the clip's 0.4 s.
    EXPECT_GE(sStats.uPresents, 1u);
    // 0.4 s in passes of 20 ms makes about 20 presents, so 25 allows for a little overrun but not
    // for a loop that never waits.
    EXPECT_LE(sStats.uPresents, 25u);
    EXPECT_TRUE(LogHas(log.Take(), ("(MpegTexturePlayFullScreen) : " + std::to_string(sStats.uPresents) +
                                    " frames shown").c_str()));
    EXPECT_EQ(Rt2dDeviceGetCamera(), m_pMainCamera) << "the previous 2D camera is back";
    // The movie keeps its rasters, texture and graph until it is destroyed.
    EXPECT_EQ(m_psMovie->iMode, MPEG_MODE_FULLSCREEN);
    ASSERT_NE(m_psMovie->pTexture, nullptr);
    // iCurrent names the raster for the next frame, so the last one shown is the other: A when it
    // is 1, B when it is 0.
    EXPECT_EQ(RwTextureGetRaster(m_psMovie->pTexture), m_psMovie->iCurrent == 1 ? m_psMovie->pRasterA
                                                                                : m_psMovie->pRasterB);
    ASSERT_NE(m_psMovie->psGraph, nullptr);
    EXPECT_EQ(m_psMovie->psGraph->bFinished, 1);
}

TEST_F(MovieEngineTest, XEndsASkippableMovieAtTheNextPassOnACameraOfTheModesSize)
{
    // 250 frames run for ten seconds, so an end within two seconds can only come from the skip.
    const std::string sPath = WriteTextureClip("long.mpg", MakeMovieClip(32, 32, 250, PLATMOVIE_PROGRAM_STREAM, 16));
    for (const int32_t bNoMode : {1, 0}) {
        // Without this reset the second run would count on from 3, never meet pass 3 again and
        // play the whole clip.
        g_sMovieScript = S_MovieInputScript{};
        g_sMovieScript.bNoModeMatched = bNoMode;
        g_sMovieScript.iSkipAtPass = 3;
        const auto tStart = std::chrono::steady_clock::now();
        EXPECT_EQ(MpegTexturePlayFullScreen(m_psMovie, sPath.c_str(), 1, 32), 0);
        const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        EXPECT_EQ(g_sMovieScript.iPadUpdates, 3) << "no pass after the one that saw X";
        EXPECT_EQ(g_sMovieScript.fLastFrameTime, 0.0f);
        EXPECT_LT(fSeconds, 2.0);
        EXPECT_EQ(m_psMovie->psGraph->bFinished, 1);
        // The fixed size wins here even though SetUp has selected the 800 x 600 mode.
        if (bNoMode) {
            EXPECT_EQ(g_sMovieScript.iCameraWidth, 640);
            EXPECT_EQ(g_sMovieScript.iCameraHeight, 480);
        } else {
            ASSERT_TRUE(m_bHas800) << "the null device lists 800 x 600 full screen";
            EXPECT_EQ(g_sMovieScript.iCameraWidth, 800);
            EXPECT_EQ(g_sMovieScript.iCameraHeight, 600);
        }
    }
}

// A driver's frame limit ends any full-screen movie, skippable or not, after that many frames
// shown, without reading the pads; back at 0 a movie plays to its end again.
TEST_F(MovieEngineTest, AFrameLimitEndsEveryFullScreenMovieAfterItsFramesShown)
{
    const std::string sPath = WriteTextureClip("long.mpg", MakeMovieClip(32, 32, 250, PLATMOVIE_PROGRAM_STREAM, 16));
    const struct {
        int32_t iLimit;
        int32_t bSkippable;
    } kCases[] = {{1, 0}, {3, 0}, {2, 1}};
    // One movie object plays every case, so each run also shows that a finished movie can be
    // played again.
    for (const auto& c : kCases) {
        g_sMovieScript = S_MovieInputScript{};
        // The limit is not tied to a movie: it stays in force for later playbacks until it is set
        // again.
        MpegTextureSetFullScreenFrameLimit(c.iLimit);
        PlatNullDeviceLogClear();
        LogCapture log;
        const auto tStart = std::chrono::steady_clock::now();
        EXPECT_EQ(MpegTexturePlayFullScreen(m_psMovie, sPath.c_str(), c.bSkippable, 32), 0);
        const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        // Put back before the checks, so that no later playback is cut short.
        MpegTextureSetFullScreenFrameLimit(0);
        EXPECT_LT(fSeconds, 2.0) << "a clip of ten seconds, limit " << c.iLimit;
        EXPECT_EQ(m_psMovie->psGraph->bFinished, 1);
        // A skippable movie still updates the pads once a pass, so a limit of 2 gives two updates.
        // The scripted skip is off after the reset, which leaves the limit as the only thing to
        // end it.
        EXPECT_EQ(g_sMovieScript.iPadUpdates, c.bSkippable ? c.iLimit : 0) << c.iLimit;
        S_PlatNullStats sStats;
        PlatNullDeviceGetStats(&sStats);
        EXPECT_EQ(sStats.uPresents, (uint32_t)c.iLimit);
        EXPECT_TRUE(LogHas(log.Take(), ("(MpegTexturePlayFullScreen) : " + std::to_string(c.iLimit) +
                                        " frames shown").c_str()));
    }
    // No limit: a short clip plays to its end (its ten frames take 0.4 s at 25 a second).
    const std::string sShort = WriteTextureClip("card.mpg", MakeMovieClip(64, 64, 10, PLATMOVIE_PROGRAM_STREAM));
    const auto tStart = std::chrono::steady_clock::now();
    EXPECT_EQ(MpegTexturePlayFullScreen(m_psMovie, sShort.c_str(), 0, 64), 0);
    EXPECT_GT(std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count(), 0.3);
}

// A file that is missing or not a movie fails at once; one damaged after its first frames
// plays what it can (damaged frames are dropped) and ends.
TEST_F(MovieEngineTest, FullScreenMoviesThatCannotPlayEndPromptlyWithALogLine)
{
    std::vector<uint8_t> aBroken = MakeMovieClip(64, 64, 200, PLATMOVIE_PROGRAM_STREAM);
    // Makes sure that at least 512 bytes at the front stay whole when the damage starts at an
    // eighth of the clip.
    ASSERT_GT(aBroken.size(), 4096u);
    // The first eighth keeps the start of the stream readable. The rest is overwritten by a fixed
    // formula, so the damage is the same in each run.
    for (size_t i = aBroken.size() / 8; i < aBroken.size(); ++i)
        aBroken[i] = (uint8_t)(i * 131u + 7u);
    const struct {
        const char* pszName;
        std::vector<uint8_t> aBytes;
        // False leaves the file unwritten, which is the missing file case.
        bool bWrite;
        int iResult;
        const char* pszLogged;
    } kCases[] = {
        {"absent.mpg", {}, false, -1, "Cannot play"},
        {"words.mpg", {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e'}, true, -1, "Cannot play"},
        {"broken.mpg", aBroken, true, 0, "SetMediaType(m_lVidWidth : 64"},
    };
    for (const auto& c : kCases) {
        std::string sPath = std::string("Movies\\") + c.pszName;
        if (c.bWrite)
            sPath = WriteTextureClip(c.pszName, c.aBytes);
        // A new capture for each case, so that a line logged by one cannot satisfy the next.
        LogCapture log;
        const auto tStart = std::chrono::steady_clock::now();
        EXPECT_EQ(MpegTexturePlayFullScreen(m_psMovie, sPath.c_str(), 0, 64), c.iResult) << c.pszName;
        const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        // A refused file must return within half a second. The broken clip would last eight
        // seconds if whole (200 frames at 25 a second), so six also shows that it ends early.
        EXPECT_LT(fSeconds, c.iResult < 0 ? 0.5 : 6.0) << c.pszName;
        EXPECT_TRUE(LogHas(log.Take(), c.pszLogged)) << c.pszName;
        // The previous 2D camera must be current again on the failure paths too.
        EXPECT_EQ(Rt2dDeviceGetCamera(), m_pMainCamera) << c.pszName;
    }
    EXPECT_EQ(MpegTexturePlayFullScreen(nullptr, "Movies\\absent.mpg", 0, 64), -1);
    EXPECT_EQ(MpegTexturePlayFullScreen(m_psMovie, nullptr, 0, 64), -1);
}

TEST_F(MovieEngineTest, ACloseRequestEndsTheMovieAndIsLeftForTheMainLoop)
{
    const std::string sPath = WriteTextureClip("closed.mpg", MakeMovieClip(32, 32, 250, PLATMOVIE_PROGRAM_STREAM, 16));
    S_PlatMessage sStale;
    // Empties the queue, so that the message found after playback can only be the close posted
    // below.
    while (PlatPeekMessage(&sStale)) {
    }
    // Posted before playback starts, so the movie meets it in its early passes. The movie is not
    // skippable, which shows that a close ends it regardless.
    ASSERT_EQ(PlatPostMessage(nullptr, PLAT_WM_CLOSE, 0, 0), 1);
    const auto tStart = std::chrono::steady_clock::now();
    EXPECT_EQ(MpegTexturePlayFullScreen(m_psMovie, sPath.c_str(), 0, 32), 0);
    // The clip runs for seconds; the close ends it at its first frames (allowing for a loaded
    // machine and the thread sanitizer).
    const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    EXPECT_LT(fSeconds, 3.0);
    S_PlatMessage sMsg;
    // The request must still be in the queue after playback, or the main loop would never learn
    // that it has to quit.
    ASSERT_EQ(PlatPeekMessage(&sMsg), 1);
    EXPECT_EQ(sMsg.uMessage, (uint32_t)PLAT_WM_CLOSE);
}

}  // namespace
