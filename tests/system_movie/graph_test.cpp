// The decoding graph: building it from a movie file logs the negotiated size, the end of
// the stream rewinds the movie and sets the finished flag, pause and resume, and files
// that cannot play.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "lib/system/movie/movie.h"
#include "platform/movie/movie.h"
#include "tests/support/log_capture.h"
#include "tests/support/movie_clips.h"

namespace {

// Writes a test clip under Movies/ and returns its game path.
std::string WriteGraphClip(const char* pszName, int iWidth, int iHeight, int iFrames, int iContainer)
{
    const std::vector<uint8_t> aClip = MakeMovieClip(iWidth, iHeight, iFrames, iContainer);
    std::filesystem::create_directories("Movies");
    std::ofstream(std::string("Movies/") + pszName, std::ios::binary)
        .write(reinterpret_cast<const char*>(aClip.data()), (std::streamsize)aClip.size());
    return std::string("Movies\\") + pszName;
}

bool HasLine(const std::vector<std::string>& asLines, const std::string& sLine)
{
    for (const std::string& s : asLines)
        if (s == sLine || s == sLine + "\n" || s + "\n" == sLine)
            return true;
    return false;
}

struct GraphFixture {
    S_MpegTexture* psMovie = MpegTextureCreate();
    S_DShowMpeg* psGraph = nullptr;
    GraphFixture()
    {
        psGraph = S_DShowMpegCreate(psMovie);
        psMovie->psGraph = psGraph;
    }
    ~GraphFixture() { MpegTextureDestroy(psMovie); }
};

// A movie is large when it is above 256 on both sides: 320 x 240 is not, 320 x 320 is.
TEST(MpegGraph, BuildLogsTheNegotiatedSizeAndWarnsForALargeMovie)
{
    LogCapture log;
    ASSERT_TRUE(log.Listening());
    const struct {
        int iWidth, iHeight;
        bool bWarn;
    } kCases[] = {{320, 240, false}, {320, 320, true}, {256, 256, false}, {64, 48, false}, {258, 64, false},
                   {64, 258, false}, {258, 258, true}};
    for (const auto& c : kCases) {
        const std::string sPath = WriteGraphClip("size.m1v", c.iWidth, c.iHeight, 2, PLATMOVIE_ELEMENTARY);
        GraphFixture f;
        log.Take();
        ASSERT_EQ(MpegGraphBuild(f.psGraph, sPath.c_str()), 1);
        const std::vector<std::string> asLines = log.Take();
        char szLine[128];
        snprintf(szLine, sizeof(szLine), "SetMediaType(m_lVidWidth : %d, m_lVidHeight : %d\n", c.iWidth, c.iHeight);
        EXPECT_TRUE(HasLine(asLines, szLine)) << c.iWidth << "x" << c.iHeight;
        snprintf(szLine, sizeof(szLine), "SetMediaType(m_lVidPitch : %d\n", (c.iWidth * 3 + 3) / 4 * 4);
        EXPECT_TRUE(HasLine(asLines, szLine)) << c.iWidth << "x" << c.iHeight;
        EXPECT_EQ(HasLine(asLines, "Warning : Playing large movie\n"), c.bWarn) << c.iWidth << "x" << c.iHeight;
        EXPECT_EQ(f.psGraph->iVidWidth, c.iWidth);
        EXPECT_EQ(f.psGraph->iVidHeight, c.iHeight);
    }
}

TEST(MpegGraph, MoviesThatCannotPlayFailTheBuildWithALogLine)
{
    LogCapture log;
    std::filesystem::create_directories("Movies");
    std::ofstream("Movies/words.mpg") << "not a movie";
    for (const char* pszPath : {"Movies\\missing.mpg", "Movies\\words.mpg"}) {
        GraphFixture f;
        log.Take();
        EXPECT_EQ(MpegGraphBuild(f.psGraph, pszPath), 0) << pszPath;
        EXPECT_TRUE(log.Saw("(MpegGraphBuild) : Cannot play")) << pszPath;
        EXPECT_EQ(MpegGraphRun(f.psGraph), 0);
    }
    GraphFixture f;
    EXPECT_EQ(MpegGraphBuild(f.psGraph, nullptr), 0);
    EXPECT_EQ(MpegGraphBuild(nullptr, "Movies\\missing.mpg"), 0);
}

TEST(MpegGraph, CreateNeedsAParent)
{
    LogCapture log;
    EXPECT_EQ(S_DShowMpegCreate(nullptr), nullptr);
    EXPECT_TRUE(log.Saw("[mpegtex] : Error : (S_DShowMpegCreate) : Cannot create S_DShowMpeg without parent!!!"));
}

// Polls a movie the way its owner's frame does until the finished flag is set.
bool UpdateUntilFinished(S_MpegTexture* psMovie)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!psMovie->psGraph->bFinished && std::chrono::steady_clock::now() < tEnd) {
        EXPECT_EQ(MpegTextureUpdate(psMovie), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return psMovie->psGraph->bFinished != 0;
}

TEST(MpegGraph, TheEndOfTheStreamRewindsAndSetsTheFinishedFlag)
{
    const int kFrames = 10;
    const std::string sPath = WriteGraphClip("loop.mpg", 48, 32, kFrames, PLATMOVIE_PROGRAM_STREAM);
    GraphFixture f;
    ASSERT_EQ(MpegGraphBuild(f.psGraph, sPath.c_str()), 1);
    // At its own pace (0.4 s a pass), so that the second pass is seen from its start.
    ASSERT_EQ(MpegGraphRun(f.psGraph), 1);
    ASSERT_TRUE(UpdateUntilFinished(f.psMovie));
    // Rewound: the movie plays again from its first frame, and the flag stays set.
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    S_PlatMovieFrame sFrame = {};
    bool bSawRestart = false;
    while (!bSawRestart && std::chrono::steady_clock::now() < tEnd) {
        if (PlatMovieTakeFrame(f.psGraph->psMovie, &sFrame) && sFrame.uIndex < (uint32_t)kFrames - 1)
            bSawRestart = true;
    }
    EXPECT_TRUE(bSawRestart);
    EXPECT_EQ(f.psGraph->bFinished, 1);
    MpegTextureUpdate(f.psMovie);
    EXPECT_EQ(f.psGraph->bFinished, 1);
}

TEST(MpegGraph, PauseHoldsTheMovieAndResumeRunsIt)
{
    const std::string sPath = WriteGraphClip("pause.m1v", 32, 32, 100, PLATMOVIE_ELEMENTARY);
    GraphFixture f;
    ASSERT_EQ(MpegGraphBuild(f.psGraph, sPath.c_str()), 1);
    ASSERT_EQ(MpegGraphRun(f.psGraph), 1);
    EXPECT_EQ(PlatMovieIsRunning(f.psGraph->psMovie), 1);
    MpegTexturePause(f.psMovie);
    EXPECT_EQ(PlatMovieIsRunning(f.psGraph->psMovie), 0);
    MpegTextureResume(f.psMovie);
    EXPECT_EQ(PlatMovieIsRunning(f.psGraph->psMovie), 1);
    MpegTextureResume(f.psMovie);  // already running: stays so
    EXPECT_EQ(PlatMovieIsRunning(f.psGraph->psMovie), 1);
    // Building again replaces the movie; destroying a playing movie stops it.
    ASSERT_EQ(MpegGraphBuild(f.psGraph, sPath.c_str()), 1);
    EXPECT_EQ(PlatMovieIsRunning(f.psGraph->psMovie), 0);
    MpegGraphRun(f.psGraph);
}

}  // namespace
