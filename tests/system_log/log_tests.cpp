#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lib/system/log/log.h"
#include "platform/logsink/logsink.h"
#include "tests/system_log/log_support.h"

namespace {

struct Received {
    uint32_t uColour = 0;
    std::string text;
};

// Takes one line that is already queued (the sender returns once the line is queued).
bool TakeLine(int iHandle, Received* psOut)
{
    char szLine[2048];
    int iGot = PlatLogSinkReceive(iHandle, &psOut->uColour, szLine, sizeof(szLine), 5000);
    if (iGot != 1)
        return false;
    psOut->text = szLine;
    return true;
}

class LogWithViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        UsePrivateRuntimeDir();
        m_iHandle = PlatLogSinkListen();
        ASSERT_GE(m_iHandle, 0);
    }
    void TearDown() override { PlatLogSinkClose(m_iHandle); }
    int m_iHandle = -1;
};

}  // namespace

TEST(LogWithoutViewer, ReturnsZeroAndLeavesArgumentsUnread)
{
    UsePrivateRuntimeDir();
    ASSERT_EQ(PlatLogSinkPresent(), 0);
    // Formatting any of these would read through a wild pointer and crash.
    const char* pszWild = reinterpret_cast<const char*>(16);
    EXPECT_EQ(LogPrintf("%s\n", pszWild), 0);
    EXPECT_EQ(LogPrintfError("%s %s\n", pszWild, pszWild), 0);
    EXPECT_EQ(LogPrintfColour(0xff0000, "%s\n", pszWild), 0);
}

TEST(LogWithoutViewer, StaleSocketOfADeadViewerDeliversNothing)
{
    UsePrivateRuntimeDir();
    int iHandle = PlatLogSinkListen();
    ASSERT_GE(iHandle, 0);
    char szPath[256];
    ASSERT_EQ(PlatLogSinkPath(szPath, sizeof(szPath)), 1);
    // Keep the name but drop the listener, as a viewer that was killed leaves it.
    std::filesystem::path keep = std::string(szPath) + ".keep";
    std::filesystem::create_hard_link(szPath, keep);
    PlatLogSinkClose(iHandle);
    std::filesystem::rename(keep, szPath);

    EXPECT_EQ(LogPrintfError("nobody hears this\n"), 0);
    EXPECT_EQ(LogPrintf("nor this\n"), 0);

    // A new viewer takes the leftover name over.
    int iAgain = PlatLogSinkListen();
    ASSERT_GE(iAgain, 0);
    EXPECT_EQ(LogPrintfError("heard\n"), 1);
    Received sLine;
    ASSERT_TRUE(TakeLine(iAgain, &sLine));
    EXPECT_EQ(sLine.text, "heard\n");
    PlatLogSinkClose(iAgain);
}

TEST_F(LogWithViewer, LinesArriveWithTheirColourWords)
{
    struct Case {
        int iKind;  // 0 LogPrintf, 1 LogPrintfError, 2 LogPrintfColour
        uint32_t uColour;
        const char* pszExpected;
    };
    const Case aCases[] = {
        {0, 0x000000, "plain 7\n"},
        {1, 0x0000ff, "error 7\n"},
        {2, 0xff0000, "colour 7\n"},
        {2, 0xffff00, "colour 7\n"},
    };
    for (const Case& c : aCases) {
        int iResult = -1;
        switch (c.iKind) {
        case 0: iResult = LogPrintf("plain %d\n", 7); break;
        case 1: iResult = LogPrintfError("error %d\n", 7); break;
        default: iResult = LogPrintfColour(c.uColour, "colour %d\n", 7); break;
        }
        EXPECT_EQ(iResult, c.iKind == 1 ? 1 : 0);
        Received sLine;
        ASSERT_TRUE(TakeLine(m_iHandle, &sLine));
        EXPECT_EQ(sLine.uColour, c.uColour);
        EXPECT_EQ(sLine.text, c.pszExpected);
    }
}

TEST_F(LogWithViewer, LongMessageIsCutToTheLine)
{
    std::string sLong(5000, 'x');
    sLong[4999] = 'E';
    EXPECT_EQ(LogPrintfError("%s", sLong.c_str()), 1);
    Received sLine;
    ASSERT_TRUE(TakeLine(m_iHandle, &sLine));
    EXPECT_EQ(sLine.text.size(), kLogLineBytes - 1);
    EXPECT_EQ(sLine.text, std::string(kLogLineBytes - 1, 'x'));

    // The same through a format whose output, not its text, is long.
    EXPECT_EQ(LogPrintfError("%04000d|tail", 5), 1);
    ASSERT_TRUE(TakeLine(m_iHandle, &sLine));
    EXPECT_EQ(sLine.text.size(), kLogLineBytes - 1);
}

TEST_F(LogWithViewer, ManyThreadsEachLineArrivesWhole)
{
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 200;
    std::atomic<int> iDelivered{0};
    std::atomic<bool> bSendersDone{false};
    std::vector<std::string> received;

    std::thread reader([&] {
        char szLine[2048];
        for (;;) {
            uint32_t uColour = 0;
            int iGot = PlatLogSinkReceive(m_iHandle, &uColour, szLine, sizeof(szLine), 50);
            if (iGot == 1) {
                received.push_back(szLine);
                continue;
            }
            if (iGot < 0 || bSendersDone.load())
                break;
        }
    });

    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([t, &iDelivered] {
            // Each thread writes its own long, recognisable lines, so any sharing of a buffer
            // between threads would show up as mixed characters.
            std::string sBody(300, (char)('a' + t));
            for (int i = 0; i < kLinesEach; ++i)
                iDelivered += LogPrintfError("T%d L%03d %s\n", t, i, sBody.c_str());
        });
    }
    for (std::thread& s : senders)
        s.join();
    bSendersDone = true;
    reader.join();
    // Lines the reader missed after the senders finished are still queued.
    char szLine[2048];
    uint32_t uColour = 0;
    while (PlatLogSinkReceive(m_iHandle, &uColour, szLine, sizeof(szLine), 0) == 1)
        received.push_back(szLine);

    EXPECT_EQ((int)received.size(), iDelivered.load());
    EXPECT_GT(iDelivered.load(), 0);
    std::set<std::string> unique;
    for (const std::string& s : received) {
        int t = -1, i = -1;
        ASSERT_EQ(sscanf(s.c_str(), "T%d L%d", &t, &i), 2) << s;
        ASSERT_TRUE(t >= 0 && t < kThreads);
        EXPECT_EQ(s, "T" + std::to_string(t) + " L" + (i < 10 ? "00" : i < 100 ? "0" : "") +
                         std::to_string(i) + " " + std::string(300, (char)('a' + t)) + "\n");
        unique.insert(s);
    }
    EXPECT_EQ(unique.size(), received.size());
}

// A viewer that stops reading: the line that finds its queue full waits (a second) and is
// lost; the lines after it are lost at once rather than a second each. Once the viewer has
// read its queue, lines arrive again, and nothing it had queued was lost or reordered.
TEST_F(LogWithViewer, AViewerThatStopsReadingCostsOneWaitNotOneALine)
{
    int iQueued = 0;
    while (iQueued < 100000 && PlatLogSinkSend(0, ("queued " + std::to_string(iQueued)).c_str()) == 1)
        ++iQueued;
    ASSERT_GT(iQueued, 0);
    ASSERT_LT(iQueued, 100000) << "the queue never filled";
    constexpr int kDropped = 200;
    const auto tStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kDropped; ++i)
        EXPECT_EQ(PlatLogSinkSend(0, "dropped"), 0);
    // Waiting a second a line would take minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - tStart, std::chrono::seconds(20));

    for (int i = 0; i < iQueued; ++i) {
        Received sLine;
        ASSERT_TRUE(TakeLine(m_iHandle, &sLine)) << i;
        ASSERT_EQ(sLine.text, "queued " + std::to_string(i));
    }
    EXPECT_EQ(PlatLogSinkSend(0, "heard again"), 1);
    Received sLine;
    ASSERT_TRUE(TakeLine(m_iHandle, &sLine));
    EXPECT_EQ(sLine.text, "heard again");
}

TEST_F(LogWithViewer, SecondViewerStepsAside)
{
    EXPECT_EQ(PlatLogSinkListen(), -1);
    // The first still works.
    EXPECT_EQ(LogPrintfError("still here\n"), 1);
    Received sLine;
    ASSERT_TRUE(TakeLine(m_iHandle, &sLine));
    EXPECT_EQ(sLine.text, "still here\n");
}

TEST_F(LogWithViewer, ReceiveCutsToTheCallersBuffer)
{
    ASSERT_EQ(PlatLogSinkSend(5, "abcdefgh"), 1);
    char szSmall[4];
    uint32_t uColour = 0;
    ASSERT_EQ(PlatLogSinkReceive(m_iHandle, &uColour, szSmall, sizeof(szSmall), 5000), 1);
    EXPECT_STREQ(szSmall, "abc");
    EXPECT_EQ(uColour, 5u);
}

TEST(LogDeepRuntimeFolder, EachFolderKeepsItsOwnChannel)
{
    // Two runtime folders far deeper than a socket name can hold, as in a test build below
    // a long path: each has its own channel, and nothing goes through a shared /tmp name.
    const std::filesystem::path base = std::filesystem::current_path() / std::string(120, 'd');
    std::filesystem::path aDirs[2] = {base / "first", base / "second"};
    int aiHandles[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        std::filesystem::remove_all(aDirs[k]);
        std::filesystem::create_directories(aDirs[k]);
        setenv("XDG_RUNTIME_DIR", aDirs[k].c_str(), 1);
        char szPath[256];
        ASSERT_EQ(PlatLogSinkPath(szPath, sizeof(szPath)), 1);
        EXPECT_NE(std::string(szPath).rfind("/tmp/", 0), 0u) << szPath;
        aiHandles[k] = PlatLogSinkListen();
        ASSERT_GE(aiHandles[k], 0) << k;
        EXPECT_TRUE(std::filesystem::exists(aDirs[k] / "tarnvale-log.sock"));
    }
    // The second folder is the current one: only its viewer hears the line.
    EXPECT_EQ(LogPrintfError("to the second\n"), 1);
    Received sLine;
    ASSERT_TRUE(TakeLine(aiHandles[1], &sLine));
    EXPECT_EQ(sLine.text, "to the second\n");
    char szNothing[64];
    EXPECT_EQ(PlatLogSinkReceive(aiHandles[0], nullptr, szNothing, sizeof(szNothing), 0), 0);

    // Closing the first viewer removes its own name, not the current folder's.
    PlatLogSinkClose(aiHandles[0]);
    EXPECT_FALSE(std::filesystem::exists(aDirs[0] / "tarnvale-log.sock"));
    EXPECT_TRUE(std::filesystem::exists(aDirs[1] / "tarnvale-log.sock"));
    EXPECT_EQ(LogPrintfError("still heard\n"), 1);
    ASSERT_TRUE(TakeLine(aiHandles[1], &sLine));
    EXPECT_EQ(sLine.text, "still heard\n");
    PlatLogSinkClose(aiHandles[1]);
    EXPECT_FALSE(std::filesystem::exists(aDirs[1] / "tarnvale-log.sock"));
    EXPECT_EQ(LogPrintfError("nobody\n"), 0);
}

TEST(LogRememberedViewer, AChangedRuntimeFolderIsLookedAtAtOnce)
{
    // The answer is remembered between lines, but never across a change of runtime folder.
    const std::string sWithViewer = UsePrivateRuntimeDir();
    const int iHandle = PlatLogSinkListen();
    ASSERT_GE(iHandle, 0);
    ASSERT_EQ(PlatLogSinkPresent(), 1);
    UsePrivateRuntimeDir();
    EXPECT_EQ(PlatLogSinkPresent(), 0);
    const char* pszWild = reinterpret_cast<const char*>(16);
    EXPECT_EQ(LogPrintfError("%s\n", pszWild), 0);   // not formatted: nobody listens here
    setenv("XDG_RUNTIME_DIR", sWithViewer.c_str(), 1);
    EXPECT_EQ(PlatLogSinkPresent(), 1);
    EXPECT_EQ(LogPrintfError("back\n"), 1);
    Received sLine;
    ASSERT_TRUE(TakeLine(iHandle, &sLine));
    EXPECT_EQ(sLine.text, "back\n");
    PlatLogSinkClose(iHandle);
    EXPECT_EQ(PlatLogSinkPresent(), 0);
}

TEST(LogUtilities, StrLowerChangesOnlyAsciiCapitals)
{
    struct Case {
        const char* pszIn;
        const char* pszOut;
    };
    const Case aCases[] = {
        {"", ""},
        {"ABCXYZ", "abcxyz"},
        {"Data\\Frontend\\FE.GOB", "data\\frontend\\fe.gob"},
        {"@[`{ 09 az", "@[`{ 09 az"},
        {"\xC4\xD6\xDC\xFF\x80", "\xC4\xD6\xDC\xFF\x80"},
    };
    for (const Case& c : aCases) {
        char szBuf[64];
        strcpy(szBuf, c.pszIn);
        EXPECT_EQ(UtilStrLower(szBuf), szBuf);
        EXPECT_STREQ(szBuf, c.pszOut);
    }
    EXPECT_EQ(UtilStrLower(nullptr), nullptr);
}

TEST(LogUtilities, ZeroMemoryClearsExactlyTheRange)
{
    unsigned char aucBuf[16];
    memset(aucBuf, 0xAB, sizeof(aucBuf));
    EXPECT_EQ(UtilZeroMemory(aucBuf + 4, 8), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(aucBuf[i], (i >= 4 && i < 12) ? 0 : 0xAB) << i;
    EXPECT_EQ(UtilZeroMemory(nullptr, 0), 0);
}
