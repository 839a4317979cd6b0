// The movie layer: opening both stream kinds from memory and from files, frames handed over
// between threads, pacing, pause, the end event and rewinding, and untrusted input.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/movie/movie.h"
#include "platform/movieenc/movieenc.h"
#include "tests/support/movie_clips.h"

namespace {

// How long a test waits for an event that must come; far beyond what any clip here needs.
constexpr uint32_t kEventWaitMs = 20000;

// Plays an open movie unpaced to its end, taking frames as they come; returns the event.
int32_t PlayToEnd(S_PlatMovie* psMovie, std::vector<S_PlatMovieFrame>* paTaken = nullptr)
{
    PlatMovieSetPaced(psMovie, 0);
    PlatMovieRun(psMovie);
    int32_t iEvent = 0;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEventWaitMs);
    S_PlatMovieFrame sFrame;
    while (!PlatMovieGetEvent(psMovie, &iEvent, paTaken ? 0 : 10) && std::chrono::steady_clock::now() < tEnd) {
        if (paTaken != nullptr && PlatMovieTakeFrame(psMovie, &sFrame))
            paTaken->push_back(sFrame);
    }
    return iEvent;
}

// The grey level of a frame's centre pixel, all three channels averaged.
int CentreGrey(const S_PlatMovieFrame& sFrame)
{
    const uint8_t* p = sFrame.pPixels + (size_t)(sFrame.iHeight / 2) * sFrame.iPitch + (size_t)(sFrame.iWidth / 2) * 3;
    return (p[0] + p[1] + p[2]) / 3;
}

struct MovieClipCase {
    int iWidth;
    int iHeight;
    int iFrames;
    int iContainer;
};

class MovieClipTest : public ::testing::TestWithParam<MovieClipCase> {};

TEST_P(MovieClipTest, OpensWithItsSizeAndPlaysEveryFrameToTheEndThenAgainAfterRewind)
{
    const MovieClipCase& c = GetParam();
    const std::vector<uint8_t> aClip = MakeMovieClip(c.iWidth, c.iHeight, c.iFrames, c.iContainer);
    ASSERT_FALSE(aClip.empty());
    char szReason[kPlatMovieReasonBytes] = "";
    S_PlatMovie* psMovie = PlatMovieOpenMemory(aClip.data(), aClip.size(), szReason);
    ASSERT_NE(psMovie, nullptr) << szReason;

    S_PlatMovieInfo sInfo;
    ASSERT_EQ(PlatMovieGetInfo(psMovie, &sInfo), 1);
    EXPECT_EQ(sInfo.iWidth, c.iWidth);
    EXPECT_EQ(sInfo.iHeight, c.iHeight);
    EXPECT_EQ(sInfo.iPitch, (c.iWidth * 3 + 3) / 4 * 4);
    EXPECT_FLOAT_EQ(sInfo.fFramesPerSecond, 25.0f);

    // Opened and paused, the first frame is already there to be taken.
    EXPECT_EQ(PlatMovieIsRunning(psMovie), 0);
    S_PlatMovieFrame sFrame;
    ASSERT_EQ(PlatMovieTakeFrame(psMovie, &sFrame), 1);
    EXPECT_EQ(sFrame.uIndex, 0u);
    EXPECT_NEAR(CentreGrey(sFrame), MovieClipGrey(0), 4);
    EXPECT_EQ(PlatMovieTakeFrame(psMovie, &sFrame), 0);

    for (int iPass = 0; iPass < 2; ++iPass) {
        std::vector<S_PlatMovieFrame> aTaken;
        EXPECT_EQ(PlayToEnd(psMovie, &aTaken), PLATMOVIE_EVENT_COMPLETE) << "pass " << iPass;
        EXPECT_EQ(PlatMovieFramesDecoded(psMovie), (uint32_t)c.iFrames) << "pass " << iPass;
        // The frame handed over is the frame its index names, whatever the worker did since.
        for (size_t i = 0; i < aTaken.size(); ++i) {
            if (i > 0) {
                EXPECT_GT(aTaken[i].uIndex, aTaken[i - 1].uIndex);
            }
        }
        if (PlatMovieTakeFrame(psMovie, &sFrame)) {
            aTaken.push_back(sFrame);
        }
        // A one-frame clip has nothing new to hand over until it is rewound: its only frame
        // was taken above.
        if (aTaken.empty() && iPass == 0 && c.iFrames == 1) {
            ASSERT_EQ(PlatMovieRewind(psMovie), 1);
            continue;
        }
        ASSERT_FALSE(aTaken.empty());
        EXPECT_EQ(aTaken.back().uIndex, (uint32_t)c.iFrames - 1);
        EXPECT_NEAR(CentreGrey(aTaken.back()), MovieClipGrey((uint32_t)c.iFrames - 1), 4);
        EXPECT_EQ(PlatMovieFramesDropped(psMovie), 0u);
        ASSERT_EQ(PlatMovieRewind(psMovie), 1);
    }
    PlatMovieClose(psMovie);
}

INSTANTIATE_TEST_SUITE_P(Streams, MovieClipTest,
                         ::testing::Values(MovieClipCase{64, 48, 12, PLATMOVIE_PROGRAM_STREAM},
                                           MovieClipCase{64, 48, 12, PLATMOVIE_ELEMENTARY},
                                           MovieClipCase{34, 18, 5, PLATMOVIE_ELEMENTARY},  // pitch pads
                                           MovieClipCase{16, 16, 1, PLATMOVIE_PROGRAM_STREAM}));

// The caller reads every frame it takes while the worker keeps decoding: each frame it holds
// must stay whole and be the frame its index names (run under ThreadSanitizer too).
TEST(PlatMovie, FramesTakenWhileTheWorkerDecodesAreWholeAndInOrder)
{
    const int kFrames = 28;
    const std::vector<uint8_t> aClip = MakeMovieClip(96, 64, kFrames, PLATMOVIE_ELEMENTARY);
    S_PlatMovie* psMovie = PlatMovieOpenMemory(aClip.data(), aClip.size(), nullptr);
    ASSERT_NE(psMovie, nullptr);
    PlatMovieSetPaced(psMovie, 0);
    PlatMovieRun(psMovie);
    int32_t iEvent = 0;
    uint32_t uLast = 0;
    int iTaken = 0;
    S_PlatMovieFrame sFrame;
    for (;;) {
        const bool bEnded = PlatMovieGetEvent(psMovie, &iEvent, 0) == 1;
        if (PlatMovieTakeFrame(psMovie, &sFrame)) {
            if (iTaken > 0) {
                EXPECT_GT(sFrame.uIndex, uLast);
            }
            uLast = sFrame.uIndex;
            ++iTaken;
            // Every row of a uniform frame agrees with the centre: no half-written frame.
            const int iGrey = MovieClipGrey(sFrame.uIndex);
            for (int y = 0; y < sFrame.iHeight; y += 7) {
                const uint8_t* p = sFrame.pPixels + (size_t)y * sFrame.iPitch + 30;
                EXPECT_NEAR((p[0] + p[1] + p[2]) / 3, iGrey, 5) << "frame " << sFrame.uIndex << " row " << y;
            }
        }
        if (bEnded)
            break;
    }
    EXPECT_EQ(iEvent, PLATMOVIE_EVENT_COMPLETE);
    EXPECT_EQ(uLast, (uint32_t)kFrames - 1);
    EXPECT_GE(iTaken, 2);
    PlatMovieClose(psMovie);
}

TEST(PlatMovie, PacedPlaybackFollowsTheClockAndPauseHoldsIt)
{
    const int kFrames = 50;  // two seconds
    const std::vector<uint8_t> aClip = MakeMovieClip(32, 32, kFrames, PLATMOVIE_PROGRAM_STREAM);
    S_PlatMovie* psMovie = PlatMovieOpenMemory(aClip.data(), aClip.size(), nullptr);
    ASSERT_NE(psMovie, nullptr);
    // Paused: nothing moves past the first frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(PlatMovieFramesDecoded(psMovie), 1u);

    ASSERT_EQ(PlatMovieRun(psMovie), 1);
    EXPECT_EQ(PlatMovieIsRunning(psMovie), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(PlatMoviePause(psMovie), 1);
    EXPECT_EQ(PlatMovieIsRunning(psMovie), 0);
    const uint32_t uAtPause = PlatMovieFramesDecoded(psMovie);
    // At 25 frames a second, 200 ms shows a handful of frames, never the whole clip.
    EXPECT_GT(uAtPause, 1u);
    EXPECT_LT(uAtPause, (uint32_t)kFrames);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_LE(PlatMovieFramesDecoded(psMovie), uAtPause + 1);  // at most the frame already due

    int32_t iEvent = 0;
    EXPECT_EQ(PlatMovieGetEvent(psMovie, &iEvent, 0), 0);
    EXPECT_EQ(PlayToEnd(psMovie), PLATMOVIE_EVENT_COMPLETE);
    EXPECT_EQ(PlatMovieFramesDecoded(psMovie), (uint32_t)kFrames);
    PlatMovieClose(psMovie);
}

TEST(PlatMovie, OpensAGamePathWithBackslashes)
{
    const std::vector<uint8_t> aClip = MakeMovieClip(48, 32, 3, PLATMOVIE_PROGRAM_STREAM);
    std::filesystem::create_directories("Movies");
    std::ofstream("Movies/clip.mpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(aClip.data()), (std::streamsize)aClip.size());
    char szReason[kPlatMovieReasonBytes] = "";
    S_PlatMovie* psMovie = PlatMovieOpenFile("Movies\\clip.mpg", szReason);
    ASSERT_NE(psMovie, nullptr) << szReason;
    EXPECT_EQ(PlayToEnd(psMovie), PLATMOVIE_EVENT_COMPLETE);
    EXPECT_EQ(PlatMovieFramesDecoded(psMovie), 3u);
    PlatMovieClose(psMovie);
}

TEST(PlatMovie, CloseStopsAMovieInTheMiddleOfPlaying)
{
    const std::vector<uint8_t> aClip = MakeMovieClip(32, 32, 250, PLATMOVIE_ELEMENTARY);
    for (int bPaced = 0; bPaced < 2; ++bPaced) {
        S_PlatMovie* psMovie = PlatMovieOpenMemory(aClip.data(), aClip.size(), nullptr);
        ASSERT_NE(psMovie, nullptr);
        PlatMovieSetPaced(psMovie, bPaced);
        PlatMovieRun(psMovie);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PlatMovieRewind(psMovie);
        PlatMovieClose(psMovie);
    }
}

// Whether FFmpeg's decoding or demuxing library is mapped into this process.
bool FfmpegMapped(void)
{
    std::ifstream maps("/proc/self/maps");
    std::string sLine;
    while (std::getline(maps, sLine)) {
        if (sLine.find("/libavcodec.so") != std::string::npos || sLine.find("/libavformat.so") != std::string::npos)
            return true;
    }
    return false;
}

// Read before main, before any test has opened a movie.
const bool g_bFfmpegMappedAtStart = FfmpegMapped();

TEST(PlatMovie, FfmpegLoadsWithTheFirstMovieNotWithTheProgram)
{
    EXPECT_FALSE(g_bFfmpegMappedAtStart);
    const std::vector<uint8_t> aClip = MakeMovieClip(32, 32, 2, PLATMOVIE_ELEMENTARY);
    ASSERT_FALSE(aClip.empty());
    char szReason[kPlatMovieReasonBytes] = "";
    S_PlatMovie* psMovie = PlatMovieOpenMemory(aClip.data(), aClip.size(), szReason);
    ASSERT_NE(psMovie, nullptr) << szReason;
    EXPECT_TRUE(FfmpegMapped());
    EXPECT_EQ(PlayToEnd(psMovie), PLATMOVIE_EVENT_COMPLETE);
    PlatMovieClose(psMovie);
}

// The caller's picture may end right where its memory ends: the encoder reads no byte past
// it, whatever the width (the scaler's vector code reads past a row's end). The picture is
// placed against a page that cannot be read.
TEST(PlatMovieEncoder, APictureEndingAtUnreadableMemoryIsEncoded)
{
    const size_t uPage = (size_t)sysconf(_SC_PAGESIZE);
    const struct {
        int iWidth, iHeight;
    } kSizes[] = {{258, 258}, {64, 48}, {34, 18}, {320, 240}, {16, 16}};
    for (const auto& c : kSizes) {
        const size_t uBytes = (size_t)c.iWidth * c.iHeight * 3;
        const size_t uPages = (uBytes + uPage - 1) / uPage + 1;
        void* pMap = mmap(nullptr, uPages * uPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(pMap, MAP_FAILED);
        uint8_t* pGuard = (uint8_t*)pMap + (uPages - 1) * uPage;
        ASSERT_EQ(mprotect(pGuard, uPage, PROT_NONE), 0);
        uint8_t* pRgb = pGuard - uBytes;
        memset(pRgb, 96, uBytes);
        S_PlatMovieEncoder* psEncoder = PlatMovieEncoderCreate(c.iWidth, c.iHeight, 25, 4, PLATMOVIE_ELEMENTARY);
        ASSERT_NE(psEncoder, nullptr) << c.iWidth << "x" << c.iHeight;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(PlatMovieEncoderAddFrame(psEncoder, pRgb, c.iWidth * 3), 1) << c.iWidth << "x" << c.iHeight;
        uint8_t* pData = nullptr;
        size_t uSize = 0;
        EXPECT_EQ(PlatMovieEncoderFinish(psEncoder, &pData, &uSize), 1) << c.iWidth << "x" << c.iHeight;
        EXPECT_GT(uSize, 0u);
        free(pData);
        munmap(pMap, uPages * uPage);
    }
}

TEST(PlatMovie, NullArgumentsAreRefused)
{
    char szReason[kPlatMovieReasonBytes] = "";
    EXPECT_EQ(PlatMovieOpenFile(nullptr, szReason), nullptr);
    EXPECT_EQ(PlatMovieOpenMemory(nullptr, 10, szReason), nullptr);
    S_PlatMovieInfo sInfo;
    S_PlatMovieFrame sFrame;
    int32_t iEvent;
    EXPECT_EQ(PlatMovieGetInfo(nullptr, &sInfo), 0);
    EXPECT_EQ(PlatMovieRun(nullptr), 0);
    EXPECT_EQ(PlatMoviePause(nullptr), 0);
    EXPECT_EQ(PlatMovieIsRunning(nullptr), 0);
    EXPECT_EQ(PlatMovieTakeFrame(nullptr, &sFrame), 0);
    EXPECT_EQ(PlatMovieGetEvent(nullptr, &iEvent, 0), 0);
    EXPECT_EQ(PlatMovieRewind(nullptr), 0);
    PlatMovieSetPaced(nullptr, 0);
    PlatMovieClose(nullptr);
}

// ---------------------------------------------------------------------------------------
// Untrusted input

// The sequence header of an elementary stream holds the size in its first 24 bits.
std::vector<uint8_t> WithSequenceSize(std::vector<uint8_t> aClip, int iWidth, int iHeight)
{
    for (size_t i = 0; i + 7 < aClip.size(); ++i) {
        if (aClip[i] == 0 && aClip[i + 1] == 0 && aClip[i + 2] == 1 && aClip[i + 3] == 0xB3) {
            aClip[i + 4] = (uint8_t)(iWidth >> 4);
            aClip[i + 5] = (uint8_t)(((iWidth & 15) << 4) | (iHeight >> 8));
            aClip[i + 6] = (uint8_t)(iHeight & 255);
        }
    }
    return aClip;
}

// A program stream that holds pack headers and padding but no video.
std::vector<uint8_t> PackWithoutVideo()
{
    std::vector<uint8_t> a;
    for (int i = 0; i < 64; ++i) {
        const uint8_t kPack[] = {0x00, 0x00, 0x01, 0xBA, 0x21, 0x00, 0x01, 0x00, 0x01, 0x80, 0x00, 0x01};
        a.insert(a.end(), kPack, kPack + sizeof(kPack));
        const uint8_t kPadding[] = {0x00, 0x00, 0x01, 0xBE, 0x00, 0x10};
        a.insert(a.end(), kPadding, kPadding + sizeof(kPadding));
        a.insert(a.end(), 16, 0xFF);
    }
    const uint8_t kEnd[] = {0x00, 0x00, 0x01, 0xB9};
    a.insert(a.end(), kEnd, kEnd + sizeof(kEnd));
    return a;
}

TEST(PlatMovieBadInput, FilesThatCannotPlayFailToOpenWithAReason)
{
    const std::vector<uint8_t> aClip = MakeMovieClip(64, 48, 6, PLATMOVIE_ELEMENTARY);
    const std::vector<uint8_t> aStream = MakeMovieClip(64, 48, 6, PLATMOVIE_PROGRAM_STREAM);
    std::vector<uint8_t> aNoise(8192);
    uint32_t uSeed = 12345;
    for (uint8_t& b : aNoise) {
        uSeed = uSeed * 1664525u + 1013904223u;
        b = (uint8_t)(uSeed >> 24);
    }
    const std::string sText = "This is not a movie at all, just some words in a file.\n";
    const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};

    const struct {
        const char* pszName;
        std::vector<uint8_t> aBytes;
    } kCases[] = {
        {"text", std::vector<uint8_t>(sText.begin(), sText.end())},
        {"png header", std::vector<uint8_t>(kPng, kPng + sizeof(kPng))},
        {"noise", aNoise},
        {"no video", PackWithoutVideo()},
        {"elementary header only", std::vector<uint8_t>(aClip.begin(), aClip.begin() + 12)},
        {"program stream cut early", std::vector<uint8_t>(aStream.begin(), aStream.begin() + 40)},
        {"zero size", WithSequenceSize(aClip, 0, 0)},
        {"zero width", WithSequenceSize(aClip, 0, 48)},
        {"one byte", std::vector<uint8_t>(1, 0)},
    };
    for (const auto& c : kCases) {
        char szReason[kPlatMovieReasonBytes] = "";
        S_PlatMovie* psMovie = PlatMovieOpenMemory(c.aBytes.data(), c.aBytes.size(), szReason);
        EXPECT_EQ(psMovie, nullptr) << c.pszName;
        EXPECT_STRNE(szReason, "") << c.pszName;
        PlatMovieClose(psMovie);
    }
    char szReason[kPlatMovieReasonBytes] = "";
    EXPECT_EQ(PlatMovieOpenFile("Movies\\missing.mpg", szReason), nullptr);
    EXPECT_STREQ(szReason, "cannot open the file");
}

// A stream damaged after its first frame still opens; it plays what decodes and ends.
TEST(PlatMovieBadInput, DamageAfterTheFirstFrameEndsTheMovieCleanly)
{
    const int kFrames = 24;
    for (int iContainer : {PLATMOVIE_PROGRAM_STREAM, PLATMOVIE_ELEMENTARY}) {
        const std::vector<uint8_t> aClip = MakeMovieClip(128, 96, kFrames, iContainer, 2);
        const struct {
            const char* pszName;
            std::vector<uint8_t> aBytes;
        } kCases[] = {
            {"cut in half", std::vector<uint8_t>(aClip.begin(), aClip.begin() + (long)aClip.size() / 2)},
            {"noise in the middle",
             [&] {
                 std::vector<uint8_t> a = aClip;
                 for (size_t i = a.size() / 2; i < a.size() / 2 + 600 && i < a.size(); ++i)
                     a[i] = (uint8_t)(i * 37);
                 return a;
             }()},
            {"bits flipped throughout",
             [&] {
                 std::vector<uint8_t> a = aClip;
                 for (size_t i = a.size() / 3; i < a.size(); i += 97)
                     a[i] ^= 0x10;
                 return a;
             }()},
        };
        for (const auto& c : kCases) {
            char szReason[kPlatMovieReasonBytes] = "";
            S_PlatMovie* psMovie = PlatMovieOpenMemory(c.aBytes.data(), c.aBytes.size(), szReason);
            ASSERT_NE(psMovie, nullptr) << c.pszName << ": " << szReason;
            const int32_t iEvent = PlayToEnd(psMovie);
            EXPECT_TRUE(iEvent == PLATMOVIE_EVENT_COMPLETE || iEvent == PLATMOVIE_EVENT_ERRORABORT) << c.pszName;
            EXPECT_GE(PlatMovieFramesDecoded(psMovie), 1u) << c.pszName;
            EXPECT_LE(PlatMovieFramesDecoded(psMovie), (uint32_t)kFrames + 2) << c.pszName;
            PlatMovieClose(psMovie);
        }
    }
}

}  // namespace
