// The demo movies: the generator writes the same bytes on every run, and the movie layer
// plays each file the build made with its size and its whole length.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/movie/movie.h"
#include "tests/support/file_bytes.h"

namespace {

std::string BuildDir()
{
    const char* pszBuild = getenv("TV_BUILD_DIR");
    return pszBuild != nullptr ? pszBuild : "";
}

std::vector<char> ReadBytes(const std::filesystem::path& path)
{
    return FileBytes<std::vector<char>>(path);
}

struct MgExpected {
    const char* pszName;
    int iWidth;
    int iHeight;
    uint32_t uFrames;  // 25 a second
};

const MgExpected kExpected[] = {
    {"quillarypc.mpg", 512, 512, 75},  {"inpc.mpg", 512, 512, 200},      {"mkpc.mpg", 256, 256, 150},
    {"bg1000.m1v", 256, 256, 100},     {"vidscreen.m1v", 256, 256, 100}, {"osperinpc.m1v", 256, 256, 50},
};

// The build ran the generator once into its Data/Movies; a second run here writes the same
// files.
TEST(MovieGen, TwoRunsWriteIdenticalFiles)
{
    ASSERT_FALSE(BuildDir().empty());
    const std::string sTool = BuildDir() + "/moviegen";
    const char* pszRun = "run";
    std::filesystem::remove_all(pszRun);
    std::filesystem::create_directories(pszRun);
    ASSERT_EQ(std::system((sTool + " " + pszRun).c_str()), 0);
    for (const MgExpected& e : kExpected) {
        const std::vector<char> a = ReadBytes(std::filesystem::path(pszRun) / e.pszName);
        EXPECT_FALSE(a.empty()) << e.pszName;
        EXPECT_TRUE(a == ReadBytes(std::filesystem::path(BuildDir()) / "Data" / "Movies" / e.pszName)) << e.pszName;
    }
}

TEST(MovieGen, TheBuildsMoviesPlayWithTheirSizeAndLengthAndFitTheBudget)
{
    ASSERT_FALSE(BuildDir().empty());
    uintmax_t uTotal = 0;
    for (const MgExpected& e : kExpected) {
        const std::filesystem::path path = std::filesystem::path(BuildDir()) / "Data" / "Movies" / e.pszName;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        uTotal += std::filesystem::file_size(path);
        char szReason[kPlatMovieReasonBytes] = "";
        S_PlatMovie* psMovie = PlatMovieOpenFile(path.c_str(), szReason);
        ASSERT_NE(psMovie, nullptr) << e.pszName << ": " << szReason;
        S_PlatMovieInfo sInfo;
        PlatMovieGetInfo(psMovie, &sInfo);
        EXPECT_EQ(sInfo.iWidth, e.iWidth) << e.pszName;
        EXPECT_EQ(sInfo.iHeight, e.iHeight) << e.pszName;
        EXPECT_FLOAT_EQ(sInfo.fFramesPerSecond, 25.0f) << e.pszName;
        PlatMovieSetPaced(psMovie, 0);
        PlatMovieRun(psMovie);
        int32_t iEvent = 0;
        ASSERT_EQ(PlatMovieGetEvent(psMovie, &iEvent, 60000), 1) << e.pszName;
        EXPECT_EQ(iEvent, PLATMOVIE_EVENT_COMPLETE) << e.pszName;
        EXPECT_EQ(PlatMovieFramesDecoded(psMovie), e.uFrames) << e.pszName;
        EXPECT_EQ(PlatMovieFramesDropped(psMovie), 0u) << e.pszName;
        PlatMovieClose(psMovie);
    }
    EXPECT_LT(uTotal, 4u * 1024 * 1024);
}

// The publisher's card is a white ball on a deep-blue field: halfway through, the left edge
// is the field's colour and the centre is the ball's.
TEST(MovieGen, ThePublishersCardShowsAWhiteBallOnDeepBlue)
{
    const std::filesystem::path path = std::filesystem::path(BuildDir()) / "Data" / "Movies" / "quillarypc.mpg";
    S_PlatMovie* psMovie = PlatMovieOpenFile(path.c_str(), nullptr);
    ASSERT_NE(psMovie, nullptr);
    PlatMovieSetPaced(psMovie, 0);
    PlatMovieRun(psMovie);
    S_PlatMovieFrame sFrame = {};
    int32_t iEvent = 0;
    while (sFrame.uIndex < 37 && !PlatMovieGetEvent(psMovie, &iEvent, 0))
        PlatMovieTakeFrame(psMovie, &sFrame);
    PlatMoviePause(psMovie);
    ASSERT_GE(sFrame.uIndex, 37u);
    const uint8_t* pCorner = sFrame.pPixels + (size_t)(sFrame.iHeight / 2) * sFrame.iPitch + 6;
    EXPECT_GT(pCorner[0], 80);  // blue, green, red
    EXPECT_LT(pCorner[1], 60);
    EXPECT_LT(pCorner[2], 40);
    const uint8_t* pCentre = sFrame.pPixels + (size_t)(sFrame.iHeight / 2 + 40) * sFrame.iPitch + (size_t)(sFrame.iWidth / 2) * 3;
    EXPECT_GT(pCentre[0], 120);
    EXPECT_GT(pCentre[1], 120);
    EXPECT_GT(pCentre[2], 120);
    PlatMovieClose(psMovie);
}

}  // namespace
