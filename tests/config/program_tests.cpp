// TarnvaleConfig and the game as a person runs them, one after the other on one home: the real
// TarnvaleConfig program on a private X server (the OpenGL device lists the server's modes)
// is driven by a dialog script to choose 800 x 600 and press Apply; the real game then starts
// on the same home and takes that mode where the display offers it, and its window's own mode
// where the display does not. What the game presents is read back from its frame snapshot.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.h"
#include "lib/system/settings/settings.h"
#include "platform/logsink/logsink.h"
#include "tests/support/private_display.h"
#include "tests/support/program_log.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Long enough for a slow sanitizer build; only reached when something is broken.
constexpr int kGiveUpMs = 90000;

std::string FileText(const fs::path& path)
{
    std::ifstream sIn(path, std::ios::binary);
    std::stringstream sAll;
    sAll << sIn.rdbuf();
    return sAll.str();
}

// The keys of one ini section, as written.
std::map<std::string, std::string> SectionKeys(const std::string& sText, const std::string& sSection)
{
    std::map<std::string, std::string> aKeys;
    std::istringstream sIn(sText);
    std::string sLine;
    bool bIn = false;
    while (std::getline(sIn, sLine)) {
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        if (!sLine.empty() && sLine[0] == '[') {
            bIn = sLine == "[" + sSection + "]";
            continue;
        }
        size_t uEquals = sLine.find('=');
        if (bIn && uEquals != std::string::npos)
            aKeys[sLine.substr(0, uEquals)] = sLine.substr(uEquals + 1);
    }
    return aKeys;
}

// A binary PPM's width and height; false while the file is missing or half written.
bool PpmSize(const fs::path& path, int* piWidth, int* piHeight)
{
    std::ifstream sIn(path, std::ios::binary);
    std::string sMagic;
    int iMax = 0;
    if (!(sIn >> sMagic >> *piWidth >> *piHeight >> iMax))
        return false;
    return sMagic == "P6" && *piWidth > 0 && *piHeight > 0;
}

// In a test body: a private X server whose one screen has that size, or a skip when the
// machine lacks Xvfb (a failure under CI, and whenever the server does not start).
#define START_DISPLAY(rServer, pszScreen)                           \
    PrivateDisplay rServer;                                         \
    PrivateDisplayStart(&rServer, pszScreen);                       \
    if (rServer.sDisplay.empty()) {                                 \
        if (rServer.bMissing)                                       \
            TV_SKIP_WITHOUT("Xvfb (make deps installs it)");        \
        FAIL() << rServer.sWhyNot;                                  \
    }

class ConfigProgramTest : public LoggedProgramTest {
protected:
    ConfigProgramTest() : LoggedProgramTest(kGiveUpMs) {}
    void SetUp() override
    {
        const ::testing::TestInfo* psInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Home = fs::current_path() / (std::string("home.") + psInfo->name());
        fs::remove_all(m_Home);
        fs::create_directories(m_Home / "Documents");
        m_sRuntime = UseTestRuntimeDir(std::string("run.") + psInfo->name()).string();
        ASSERT_TRUE(ListenForLog());
    }
    // A program of the build folder, started there on the test's home and that display with
    // the OpenGL device; more variables as "NAME=value".
    pid_t Start(const char* pszProgram, const PrivateDisplay& sDisplay, const std::vector<std::string>& asEnv,
                const std::vector<std::string>& asArgs, const fs::path& errors)
    {
        pid_t iChild = fork();
        if (iChild == 0) {
            if (!freopen(errors.c_str(), "w", stderr) || chdir(TestBuildDir()) != 0)
                _exit(126);
            setenv("HOME", m_Home.c_str(), 1);
            setenv("XDG_DOCUMENTS_DIR", (m_Home / "Documents").c_str(), 1);
            setenv("DISPLAY", sDisplay.sDisplay.c_str(), 1);
            setenv("GDK_BACKEND", "x11", 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("TV_DEVICE", "gl", 1);
            // The game's start-up movie and legal notice (about eleven seconds of the clock)
            // a frame each: the cases read the front end's frames only.
            setenv("TV_PICTURE_FRAMES", "1", 1);
            unsetenv("WAYLAND_DISPLAY");
            // Under the sanitizers: the X, GTK and Mesa libraries of a real display keep what
            // they allocate for the life of the process. The game's own code is checked for
            // leaks by the tests that run it on the null device.
            const char* pszAsan = getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS", (std::string(pszAsan ? pszAsan : "") + ":detect_leaks=0").c_str(), 1);
            for (const std::string& sVar : asEnv)
                putenv(strdup(sVar.c_str()));
            std::string sPath = std::string(TestBuildDir()) + "/" + pszProgram;
            std::vector<char*> apszArgs = {(char*)pszProgram};
            for (const std::string& sArg : asArgs)
                apszArgs.push_back((char*)sArg.c_str());
            apszArgs.push_back(nullptr);
            execv(sPath.c_str(), apszArgs.data());
            _exit(127);
        }
        m_aiStarted.push_back(iChild);
        return iChild;
    }

    std::string LineWith(const char* pszText) const
    {
        for (const std::string& sLine : m_asLines)
            if (sLine.find(pszText) != std::string::npos)
                return sLine;
        return "";
    }

    // TarnvaleConfig on that display: the script's lines carried out; its exit code.
    int RunConfig(const PrivateDisplay& sDisplay, const std::string& sScript)
    {
        const fs::path script = m_Home / "apply.script";
        std::ofstream(script) << sScript;
        const fs::path errors = m_Home / "config.err";
        pid_t iConfig = Start("TarnvaleConfig", sDisplay, {"TV_DIALOG_SCRIPT=" + script.string()}, {}, errors);
        int iExit = WaitExitReading(iConfig);
        m_sConfigErrors = FileText(errors);
        return iExit;
    }

    // The game on that display until its front end shows; the size of what it presents
    // there, through its frame snapshot. It is ended as the window manager's close would.
    void RunGameToFrontEnd(const PrivateDisplay& sDisplay, int* piWidth, int* piHeight)
    {
        *piWidth = *piHeight = 0;
        const fs::path snapshot = m_Home / "frame.ppm";
        const fs::path errors = m_Home / "game.err";
        pid_t iGame = Start("Tarnvale", sDisplay, {"TV_GL_SNAPSHOT=" + snapshot.string()}, {}, errors);
        ASSERT_TRUE(ReadUntil("GAME STATE CHANGED TO : GS_FRONT_END")) << FileText(errors);
        // A frame of the front end itself, not the movie's last: the snapshot the frames shown
        // so far left is removed, and the next one shown is read.
        fs::remove(snapshot);
        const auto tGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!PpmSize(snapshot, piWidth, piHeight) && std::chrono::steady_clock::now() < tGiveUp)
            ReadUntil(nullptr, 100);
        ASSERT_EQ(kill(iGame, SIGTERM), 0);
        EXPECT_EQ(WaitExitReading(iGame), 0) << FileText(errors);
    }

    fs::path Ini() const { return m_Home / "Documents" / "Quillary" / "Tarnvale Demo" / "TarnvaleDemo.ini"; }

    fs::path m_Home;
    std::string m_sRuntime;
    std::string m_sConfigErrors;
};

std::string ApplyScript(const char* pszResolution)
{
    char szScript[256];
    snprintf(szScript, sizeof(szScript), "# a person picks the resolution and applies it\nchoose %u %s\nclick %u\n",
             (unsigned)IDC_RESOLUTION, pszResolution, (unsigned)IDC_APPLY);
    return szScript;
}

TEST_F(ConfigProgramTest, ApplyingEightHundredBySixHundredIsTheModeOfTheGamesNextStart)
{
    START_DISPLAY(sDisplay, "800x600x24");
    ASSERT_EQ(RunConfig(sDisplay, ApplyScript("800 X 600 - 32 bits")), 0) << m_sConfigErrors;
    std::map<std::string, std::string> aKeys = SectionKeys(FileText(Ini()), kSettingsDisplaySection);
    EXPECT_EQ(aKeys.size(), kSettingsDisplayWrittenCount) << FileText(Ini());
    for (const char* pszKey : kSettingsDisplayWritten)
        EXPECT_EQ(aKeys.count(pszKey), 1u) << pszKey;
    EXPECT_EQ(aKeys["BufferWidth"], "800");
    EXPECT_EQ(aKeys["BufferHeight"], "600");
    EXPECT_EQ(aKeys["BufferDepth"], "32");

    int iWidth = 0, iHeight = 0;
    RunGameToFrontEnd(sDisplay, &iWidth, &iHeight);
    const std::string sTaken = LineWith("Video mode for 800x600x32: ");
    EXPECT_NE(sTaken.find(": 800x600x32 (EXCLUSIVE)"), std::string::npos) << sTaken;
    EXPECT_EQ(iWidth, 800);
    EXPECT_EQ(iHeight, 600);
}

TEST_F(ConfigProgramTest, AModeTheDisplayDoesNotOfferLeavesTheGameStartingAsBefore)
{
    START_DISPLAY(sSmall, "800x600x24");
    START_DISPLAY(sLarge, "1024x768x24");
    ASSERT_EQ(RunConfig(sSmall, ApplyScript("800 X 600 - 32 bits")), 0) << m_sConfigErrors;
    ASSERT_EQ(SectionKeys(FileText(Ini()), kSettingsDisplaySection)["BufferWidth"], "800");

    // The same home on a display without 800 x 600: the game takes its window's mode.
    int iWidth = 0, iHeight = 0;
    RunGameToFrontEnd(sLarge, &iWidth, &iHeight);
    const std::string sTaken = LineWith("Video mode for 800x600x32: ");
    EXPECT_NE(sTaken.find(": 0: "), std::string::npos) << sTaken;
    EXPECT_NE(sTaken.find("(WINDOW)"), std::string::npos) << sTaken;
    EXPECT_EQ(iWidth, 640);
    EXPECT_EQ(iHeight, 480);
}

TEST_F(ConfigProgramTest, AScriptLineThatCannotBeCarriedOutEndsTheProgramWithAFailure)
{
    START_DISPLAY(sDisplay, "800x600x24");
    EXPECT_EQ(RunConfig(sDisplay, ApplyScript("4096 X 4096 - 32 bits")), 3);
    EXPECT_NE(m_sConfigErrors.find("line 2: cannot be carried out"), std::string::npos) << m_sConfigErrors;
    EXPECT_FALSE(fs::exists(Ini()));
}

}  // namespace
