// Runs the viewer program as a user would: start it, log, interrupt it, read what it printed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/system/log/log.h"
#include "platform/clock/clock.h"
#include "platform/logsink/logsink.h"
#include "tests/system_log/log_support.h"
#include "tests/support/test_paths.h"

namespace {

std::string ViewerProgram()
{
    return std::string(TestBuildDir()) + "/logwindow";
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Waits for a condition the viewer brings about; the bound is generous and only guards
// against a viewer that never starts or never stops.
template <typename F>
bool WaitFor(F condition)
{
    for (int i = 0; i < 3000; ++i) {
        if (condition())
            return true;
        PlatSleep(10);
    }
    return false;
}

}  // namespace

TEST(LogWindow, PrintsLinesWithColourWordsAndStopsOnInterrupt)
{
    std::string sDir = UsePrivateRuntimeDir();
    std::filesystem::path out = std::filesystem::path(sDir) / "out.txt";
    std::filesystem::path pidFile = std::filesystem::path(sDir) / "pid";
    std::filesystem::path rcFile = std::filesystem::path(sDir) / "rc";
    std::string sCommand = "(\"" + ViewerProgram() + "\" > \"" + out.string() + "\" 2>&1 & pid=$!; echo $pid > \"" +
                           pidFile.string() + "\"; wait $pid; echo $? > \"" + rcFile.string() + "\") &";
    // The game was logging before the viewer started: it looked, and found nobody.
    EXPECT_EQ(LogPrintfError("before the viewer\n"), 0);
    ASSERT_EQ(std::system(sCommand.c_str()), 0);

    // Once the viewer's socket is there, the game finds it within a second.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(std::filesystem::path(sDir) / "tarnvale-log.sock"); }))
        << ReadFile(out);
    const double dReady = PlatClockSeconds();
    ASSERT_TRUE(WaitFor([] { return PlatLogSinkPresent() == 1; })) << ReadFile(out);
    EXPECT_LT(PlatClockSeconds() - dReady, 1.0);
    EXPECT_EQ(LogPrintfError("first %d\n", 1), 1);
    LogPrintf("second\n");
    LogPrintfColour(0xff0000, "SOUNDPATH: %s", "Data\\SND_PC.PAK");

    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(pidFile) && ReadFile(pidFile).size() > 1; }));
    std::string sKill = "kill -INT " + ReadFile(pidFile);
    ASSERT_EQ(std::system(sKill.c_str()), 0);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(rcFile) && ReadFile(rcFile).size() > 1; }));

    EXPECT_EQ(ReadFile(rcFile), "0\n");
    EXPECT_EQ(ReadFile(out), "0000ff first 1\n000000 second\nff0000 SOUNDPATH: Data\\SND_PC.PAK\n");
    // The viewer removed its socket on the way out, and the game notices.
    EXPECT_TRUE(WaitFor([] { return PlatLogSinkPresent() == 0; }));
}

TEST(LogWindow, UsageLine)
{
    std::string sDir = UsePrivateRuntimeDir();
    std::filesystem::path out = std::filesystem::path(sDir) / "usage.txt";
    std::string sHelp = "\"" + ViewerProgram() + "\" --help > \"" + out.string() + "\"";
    EXPECT_EQ(std::system(sHelp.c_str()), 0);
    EXPECT_EQ(ReadFile(out).rfind("usage: logwindow\n", 0), 0u);

    std::string sBad = "\"" + ViewerProgram() + "\" --bogus 2> \"" + out.string() + "\"";
    int iStatus = std::system(sBad.c_str());
    EXPECT_NE(iStatus, 0);
    EXPECT_EQ(ReadFile(out).rfind("usage: logwindow\n", 0), 0u);
}
