// The Tarnvale program when its graphics cannot start: the start-up's failure message and
// exit code -1 (255 as the parent sees it); and when they can.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/logsink/logsink.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/test_paths.h"

namespace {

constexpr int kGiveUpMs = 60000;
constexpr int kStoppedRunning = -1003;  // the program was still running when it logged pszStopAt

bool Has(const std::vector<std::string>& asLines, const std::string& sWanted);

int RunProgram(const char* pszDevice, const char* pszFail, std::vector<std::string>* pasLines,
               const char* pszStopAt = nullptr) {
    char szCwd[4096];
    if (!getcwd(szCwd, sizeof szCwd)) return -1000;
    UseTestRuntimeDir("run");
    const std::string sHome = std::string(szCwd) + "/home";
    mkdir(sHome.c_str(), 0700);
    setenv("HOME", sHome.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (sHome + "/Documents").c_str(), 1);
    const int iLog = PlatLogSinkListen();
    if (iLog < 0) return -1001;

    const std::string sPath = std::string(TestBuildDir()) + "/Tarnvale";
    pid_t iChild = fork();
    if (iChild == 0) {
        if (pszDevice) setenv("TV_DEVICE", pszDevice, 1);
        if (pszFail) setenv("TV_DEVICE_FAIL", pszFail, 1);
        execl(sPath.c_str(), "Tarnvale", (char*)NULL);
        _exit(127);
    }
    int iStatus = 0;
    bool bDone = false;
    for (int iWaited = 0; iWaited < kGiveUpMs && !bDone; iWaited += 50) {
        char szLine[kLogSinkLineBytes];
        uint32_t uColour = 0;
        while (PlatLogSinkReceive(iLog, &uColour, szLine, sizeof szLine, 0) == 1) pasLines->push_back(szLine);
        bDone = waitpid(iChild, &iStatus, WNOHANG) == iChild;
        if (!bDone && pszStopAt && Has(*pasLines, pszStopAt)) {
            kill(iChild, SIGKILL);
            waitpid(iChild, &iStatus, 0);
            PlatLogSinkClose(iLog);
            return kStoppedRunning;
        }
        if (!bDone) usleep(50000);
    }
    char szLine[kLogSinkLineBytes];
    uint32_t uColour = 0;
    while (PlatLogSinkReceive(iLog, &uColour, szLine, sizeof szLine, 50) == 1) pasLines->push_back(szLine);
    PlatLogSinkClose(iLog);
    if (!bDone) {
        kill(iChild, SIGKILL);
        waitpid(iChild, &iStatus, 0);
        return -1002;
    }
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -WTERMSIG(iStatus);
}

bool Has(const std::vector<std::string>& asLines, const std::string& sWanted) {
    for (const std::string& s : asLines) {
        if (s.find(sWanted) != std::string::npos) return true;
    }
    return false;
}

TEST(EngineStartProgram, NoGraphicsEndsStartUpWithTheFatalMessage) {
    std::vector<std::string> asLines;
    EXPECT_EQ(RunProgram("none", nullptr, &asLines), 255);
    EXPECT_TRUE(Has(asLines, "Registering Plugins"));
    EXPECT_TRUE(Has(asLines, "Error, unable to initialize."));
}

// The game's own device draws through OpenGL, here under SDL's offscreen driver: it starts
// and runs on into the front end.
TEST(EngineStartProgram, StartsOnTheOpenGLDeviceHeadless) {
    std::vector<std::string> asLines;
    EXPECT_EQ(RunProgram("gl", nullptr, &asLines, "GAME STATE CHANGED TO : GS_FRONT_END"), kStoppedRunning);
    EXPECT_TRUE(Has(asLines, "Video Mode 0: "));
    EXPECT_FALSE(Has(asLines, "Error, unable to initialize."));
}

// On the null device the scene gets its empty world at start-up.
TEST(EngineStartProgram, MakesTheEmptyWorldOnTheNullDevice) {
    std::vector<std::string> asLines;
    EXPECT_EQ(RunProgram("null", nullptr, &asLines, "GAME STATE CHANGED TO : GS_FRONT_END"), kStoppedRunning);
    EXPECT_TRUE(Has(asLines, "Registering Plugins"));
    EXPECT_FALSE(Has(asLines, "unable to create empty world"));
    EXPECT_FALSE(Has(asLines, "Error, unable to initialize."));
}

TEST(EngineStartProgram, DeviceThatCannotStartEndsStartUpWithTheFatalMessage) {
    std::vector<std::string> asLines;
    EXPECT_EQ(RunProgram("null", "device", &asLines), 255);
    EXPECT_TRUE(Has(asLines, "Video Mode 0: "));
    EXPECT_TRUE(Has(asLines, "RwEngineStart 0 Failed: 24, plugin: 1"));
    EXPECT_TRUE(Has(asLines, "Error, unable to initialize."));
}

}  // namespace
