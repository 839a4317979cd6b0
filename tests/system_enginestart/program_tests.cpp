// The Tarnvale program when its graphics cannot start: the start-up's failure message and
// exit code -1 (255 as the parent sees it); and when they can.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/device/device.h"
#include "platform/logsink/logsink.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/skip.h"
#include "tests/support/test_paths.h"

namespace {

// The program's start-up runs to the menus through the publisher movie and the front end's
// load: under the sanitizers, beside a busy suite, the start-up has taken more than a minute.
constexpr int kGiveUpMs = 180000;
constexpr int kStoppedRunning = -1003;  // the program was still running when it logged pszStopAt

bool Has(const std::vector<std::string>& asLines, const std::string& sWanted);

bool FileExists(const std::string& sPath) {
    struct stat sInfo;
    return stat(sPath.c_str(), &sInfo) == 0;
}

// Runs the program on the device until it ends or logs pszStopAt; with pszSnapshot, until
// it has then also shown a frame, written to that file.
int RunProgram(const char* pszDevice, const char* pszFail, std::vector<std::string>* pasLines,
               const char* pszStopAt = nullptr, const char* pszSnapshot = nullptr,
               const char* pszFolder = nullptr) {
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
        if (pszSnapshot) setenv("TV_GL_SNAPSHOT", pszSnapshot, 1);
        // The start-up's movie and legal notice, about eleven seconds of the clock, shown a
        // frame each: nothing here looks at them.
        setenv("TV_PICTURE_FRAMES", "1", 1);
        if (pszFolder && chdir(pszFolder) != 0) _exit(126);
        execl(sPath.c_str(), "Tarnvale", (char*)NULL);
        _exit(127);
    }
    int iStatus = 0;
    bool bDone = false;
    bool bReached = false;
    for (int iWaited = 0; iWaited < kGiveUpMs && !bDone; iWaited += 50) {
        char szLine[kLogSinkLineBytes];
        uint32_t uColour = 0;
        while (PlatLogSinkReceive(iLog, &uColour, szLine, sizeof szLine, 0) == 1) pasLines->push_back(szLine);
        bDone = waitpid(iChild, &iStatus, WNOHANG) == iChild;
        if (!bDone && pszStopAt && pszSnapshot && !bReached && Has(*pasLines, pszStopAt)) {
            // Frames shown before the line do not count.
            bReached = true;
            remove(pszSnapshot);
        }
        const bool bStop = pszSnapshot ? bReached && FileExists(pszSnapshot) : pszStopAt && Has(*pasLines, pszStopAt);
        if (!bDone && bStop) {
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

// The game's own device draws through OpenGL, here under SDL's offscreen driver: it starts,
// runs on into its menus and shows their frames: once the front end is up, a frame holds
// press start over the menus' background movie, not one flat colour.
TEST(EngineStartProgram, StartsOnTheOpenGLDeviceHeadless) {
    // The program's own start fails without an OpenGL device, as it should: asked first.
    const char* pszKept = getenv(kPlatDeviceEnvSelect);
    const std::string sKept = pszKept ? pszKept : "";
    setenv(kPlatDeviceEnvSelect, "gl", 1);
    IDirect3D8* psGl = Direct3DCreate8(D3D_SDK_VERSION);
    if (pszKept) setenv(kPlatDeviceEnvSelect, sKept.c_str(), 1); else unsetenv(kPlatDeviceEnvSelect);
    if (!psGl) TV_SKIP_WITHOUT("an OpenGL device");
    psGl->pFuncs->Release(psGl);
    std::vector<std::string> asLines;
    char szCwd[4096];
    ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
    const std::string sSnapshot = std::string(szCwd) + "/frame.ppm";
    remove(sSnapshot.c_str());
    // Started beside the build's generated data.
    EXPECT_EQ(RunProgram("gl", nullptr, &asLines, "GAME STATE CHANGED TO : GS_FRONT_END", sSnapshot.c_str(),
                         TestBuildDir()),
              kStoppedRunning);
    EXPECT_TRUE(Has(asLines, "Video Mode 0: "));
    EXPECT_FALSE(Has(asLines, "Error, unable to initialize."));
    EXPECT_TRUE(Has(asLines, "RES 640 X 480"));
    EXPECT_FALSE(Has(asLines, "Failed to create the main camera!"));

    std::ifstream sFile(sSnapshot, std::ios::binary);
    ASSERT_TRUE(sFile.good()) << "no frame was shown";
    std::string sMagic;
    int iWidth = 0, iHeight = 0, iMax = 0;
    sFile >> sMagic >> iWidth >> iHeight >> iMax;
    sFile.get();
    ASSERT_EQ(sMagic, "P6");
    ASSERT_EQ(iWidth, 640);
    ASSERT_EQ(iHeight, 480);
    std::vector<unsigned char> aucPixels((size_t)iWidth * iHeight * 3);
    ASSERT_TRUE(sFile.read((char*)aucPixels.data(), (std::streamsize)aucPixels.size()));
    std::set<uint32_t> setColours;
    for (size_t i = 0; i < aucPixels.size(); i += 3)
        setColours.insert((uint32_t)aucPixels[i] << 16 | (uint32_t)aucPixels[i + 1] << 8 | aucPixels[i + 2]);
    EXPECT_GT(setColours.size(), 100u) << "a flat frame";
}

// One start on the null device to the front end, beside the generated data (without it the
// program ends before the front end), made by the first test that reads it: the tests below
// each check their own lines of the same start-up, which the program logs whatever is read.
struct NullDeviceStart {
    int iResult = 0;
    std::vector<std::string> asLines;
};

const NullDeviceStart& StartToFrontEndOnTheNullDevice() {
    static const NullDeviceStart s_sStart = [] {
        NullDeviceStart s;
        s.iResult = RunProgram("null", nullptr, &s.asLines, "GAME STATE CHANGED TO : GS_FRONT_END", nullptr,
                               TestBuildDir());
        return s;
    }();
    return s_sStart;
}

// Headless on the null device the main camera exists at the window's size.
TEST(EngineStartProgram, MakesTheMainCameraOnTheNullDevice) {
    const NullDeviceStart& sStart = StartToFrontEndOnTheNullDevice();
    const std::vector<std::string>& asLines = sStart.asLines;
    EXPECT_EQ(sStart.iResult, kStoppedRunning);
    EXPECT_TRUE(Has(asLines, "RES 640 X 480"));
    EXPECT_FALSE(Has(asLines, "Failed to create the main camera!"));
}

// On the null device the scene gets its empty world at start-up.
TEST(EngineStartProgram, MakesTheEmptyWorldOnTheNullDevice) {
    const NullDeviceStart& sStart = StartToFrontEndOnTheNullDevice();
    const std::vector<std::string>& asLines = sStart.asLines;
    EXPECT_EQ(sStart.iResult, kStoppedRunning);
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
