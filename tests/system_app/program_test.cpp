// The Tarnvale program itself, headless, started in the build folder beside the generated
// data: it plays the publisher movie full screen, reaches the front end, logging each state
// change with its banner, and waits in its menus for a player; a second copy says so and ends
// with 0 without touching the first; a terminate request closes the window's way and ends
// with 0. Started where its data is missing, it ends by itself with the reason and a failure
// code. (Nothing can be pressed in a child process: the walk through the menus into a match
// is the driver's, in the match-watching tests and matchwatch, which the damaged installs
// run.)
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/logsink/logsink.h"
#include "tools/packbuild/packwrite.h"
#include "tests/support/damaged_pack.h"
#include "tests/support/program_log.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/test_paths.h"

namespace {

// Long enough for a slow sanitizer build; only reached when something is broken.
constexpr int kGiveUpMs = 60000;

std::string ProgramPath(const char* pszProgram = "Tarnvale")
{
    return std::string(TestBuildDir()) + "/" + pszProgram;
}

// The program (the game, or matchwatch with --quiet), started in pszFolder when one is given
// (its data folder is Data/ there), its error output into pszErrors when one is given. The
// game's start-up movie and legal notice (about eleven seconds of the clock) are shown a
// frame each unless bStartPictures.
pid_t StartProgram(const char* pszFolder = nullptr, const char* pszErrors = nullptr,
                   const char* pszProgram = "Tarnvale", bool bStartPictures = false)
{
    pid_t iChild = fork();
    if (iChild == 0) {
        if (!bStartPictures)
            setenv("TV_PICTURE_FRAMES", "1", 1);
        if (pszErrors != nullptr && freopen(pszErrors, "w", stderr) == nullptr)
            _exit(125);
        if (pszFolder != nullptr && chdir(pszFolder) != 0)
            _exit(126);
        std::string sPath = ProgramPath(pszProgram);
        // matchwatch goes to the build folder when it is named; here it runs where it is started.
        if (strcmp(pszProgram, "matchwatch") == 0 && unsetenv("TV_BUILD_DIR") == 0)
            execl(sPath.c_str(), pszProgram, "--quiet", (char*)NULL);
        else
            execl(sPath.c_str(), pszProgram, (char*)NULL);
        _exit(127);
    }
    return iChild;
}

std::string FileText(const std::string& sPath)
{
    std::ifstream sFile(sPath);
    return std::string((std::istreambuf_iterator<char>(sFile)), std::istreambuf_iterator<char>());
}

class ProgramTest : public LoggedProgramTest {
protected:
    ProgramTest() : LoggedProgramTest(kGiveUpMs) {}
    void SetUp() override
    {
        // A runtime folder of its own: its lock and its log socket are this test's alone.
        char szCwd[4096];
        ASSERT_NE(getcwd(szCwd, sizeof(szCwd)), nullptr);
        m_sRuntime = UseTestRuntimeDir("run").string();
        std::string sHome = std::string(szCwd) + "/home";
        mkdir(sHome.c_str(), 0700);
        setenv("HOME", sHome.c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (sHome + "/Documents").c_str(), 1);
        ASSERT_TRUE(ListenForLog());
    }
    // Whether a line containing pszWanted was collected already (while waiting for
    // something else), else reads on until it comes.
    bool SeenOrReadUntil(const char* pszWanted)
    {
        for (const std::string& sLine : m_asLines)
            if (sLine.find(pszWanted) != std::string::npos)
                return true;
        return ReadUntil(pszWanted);
    }
    // The states named by the banners, in order.
    std::vector<std::string> States() const
    {
        std::vector<std::string> asStates;
        const std::string sMark = "// GAME STATE CHANGED TO : ";
        for (size_t i = 0; i < m_asLines.size(); ++i) {
            const std::string& sLine = m_asLines[i];
            if (sLine.compare(0, sMark.size(), sMark) != 0)
                continue;
            std::string sState = sLine.substr(sMark.size());
            while (!sState.empty() && sState.back() == '\n')
                sState.pop_back();
            asStates.push_back(sState);
            // Each name sits between two lines of 59 slashes.
            std::string sBanner = std::string(59, '/') + "\n";
            EXPECT_TRUE(i > 0 && m_asLines[i - 1] == sBanner) << sState;
            if (i + 1 < m_asLines.size()) {  // the last one read may not have its closing line yet
                EXPECT_EQ(m_asLines[i + 1], sBanner) << sState;
            }
        }
        return asStates;
    }

    std::string m_sRuntime;
};

TEST_F(ProgramTest, ReachesTheFrontEndRefusesASecondCopyAndClosesOnTerminate)
{
    pid_t iFirst = StartProgram(TestBuildDir());
    ASSERT_GT(iFirst, 0);
    m_aiStarted.push_back(iFirst);
    ASSERT_TRUE(ReadUntil("GAME STATE CHANGED TO : GS_FRONT_END")) << "no front end";
    std::vector<std::string> asBoot = {"GS_INITIALIZE", "GS_MEMCARD_BOOT_CHECK_START",
                                       "GS_MEMCARD_BOOT_CHECK", "GS_MEMCARD_BOOT_CHECK_END",
                                       "GS_PLAY_MOVIE", "GS_PLAY_MOVIE",
                                       "GS_LOADING_FRONT_END", "GS_FRONT_END"};
    EXPECT_EQ(States(), asBoot);
    // Started by a test (TV_PICTURE_FRAMES=1): the publisher's movie ended after its first
    // frame shown.
    EXPECT_TRUE(SeenOrReadUntil("(MpegTexturePlayFullScreen) : 1 frames shown"));

    // A second copy: no display here, so its message becomes a log line.
    pid_t iSecond = StartProgram();
    ASSERT_GT(iSecond, 0);
    m_aiStarted.push_back(iSecond);
    EXPECT_EQ(WaitExitReading(iSecond), 0);
    EXPECT_TRUE(SeenOrReadUntil("Tarnvale Demo is all ready running."));
    int iStatus = 0;
    EXPECT_EQ(waitpid(iFirst, &iStatus, WNOHANG), 0) << "the first copy must still run";

    // Nobody presses anything: the program stays in its menus, at press start, and starts no
    // match by itself.
    ReadUntil(nullptr, 3000);
    EXPECT_EQ(States(), asBoot);
    EXPECT_EQ(waitpid(iFirst, &iStatus, WNOHANG), 0) << "the first copy must still run";

    // What the window manager's close and a terminate signal both come to: the front end is
    // left first.
    ASSERT_EQ(kill(iFirst, SIGTERM), 0);
    EXPECT_EQ(WaitExitReading(iFirst), 0);
    ASSERT_TRUE(SeenOrReadUntil("GAME STATE CHANGED TO : GS_GAME_SHUTDOWN"));
    std::vector<std::string> asStates = States();
    ASSERT_GE(asStates.size(), 3u);
    std::vector<std::string> asClose(asStates.end() - 3, asStates.end());
    std::vector<std::string> asExpected = {"GS_UNLOADING_FRONT_END", "GS_LOADING_GAME", "GS_GAME_SHUTDOWN"};
    EXPECT_EQ(asClose, asExpected);
}

// About 3 s of the card at a pass every 20 ms: about 150 frames, then the front end. The card is
// paced by the clock, so a loaded machine shows fewer frames over the same time, never more.
TEST_F(ProgramTest, PlaysThePublisherMovieFromTheBuildsDataBeforeTheFrontEnd)
{
    pid_t iProgram = StartProgram(TestBuildDir(), nullptr, "Tarnvale", true);
    ASSERT_GT(iProgram, 0);
    m_aiStarted.push_back(iProgram);
    ASSERT_TRUE(ReadUntil("about to add : ")) << "no movie played";
    const auto tStart = std::chrono::steady_clock::now();
    EXPECT_NE(m_asLines.back().find("Data\\Movies\\quillarypc.mpg"), std::string::npos) << m_asLines.back();
    ASSERT_TRUE(ReadUntil("frames shown"));
    const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    int iFrames = 0;
    ASSERT_EQ(sscanf(m_asLines.back().c_str(), "(MpegTexturePlayFullScreen) : %d frames shown", &iFrames), 1)
        << m_asLines.back();
    EXPECT_GE(iFrames, 20);
    EXPECT_LE(iFrames, 160);
    EXPECT_GT(fSeconds, 2.5);
    EXPECT_LT(fSeconds, 30.0);
    EXPECT_TRUE(ReadUntil("GAME STATE CHANGED TO : GS_FRONT_END"));
    ASSERT_EQ(kill(iProgram, SIGTERM), 0);
    EXPECT_EQ(WaitExitReading(iProgram), 0);
}

// Started where its data is missing or incomplete, the program does not carry on into a
// match it cannot show: it tells the user why (a log line and, with no display for a
// message box, its error output) and ends by itself with a failure code.
TEST_F(ProgramTest, EndsWithTheReasonWhenItsDataIsMissing)
{
    struct {
        const char* pszName;
        bool bEmptyPack;  // a pack with nothing in it, else no pack at all
        std::vector<std::string> asStates;
        const char* pszLoaderLine;
        const char* pszReason;
    } asCases[] = {
        {"no-pack", false, {"GS_INITIALIZE", "GS_GAME_SHUTDOWN"},
         "Error : (GameStartUp) : Failed to open the data pack ", "The game's data cannot be opened: "},
        {"empty-pack", true,
         {"GS_INITIALIZE", "GS_MEMCARD_BOOT_CHECK_START", "GS_MEMCARD_BOOT_CHECK", "GS_MEMCARD_BOOT_CHECK_END",
          "GS_PLAY_MOVIE", "GS_PLAY_MOVIE", "GS_LOADING_FRONT_END", "GS_FRONT_END", "GS_GAME_SHUTDOWN"},
         "Frontend\\rfe\\press_start.rfe in gob file.", "The menus could not be loaded: "},
    };
    for (const auto& sCase : asCases) {
        SCOPED_TRACE(sCase.pszName);
        m_asLines.clear();
        const std::filesystem::path sFolder = std::filesystem::absolute(sCase.pszName);
        std::filesystem::remove_all(sFolder);
        std::filesystem::create_directories(sFolder / "Data");
        if (sCase.bEmptyPack) {
            std::string sError;
            ASSERT_TRUE(PackWriteMembers({}, (sFolder / "Data" / "cricket_pc.gob").string(), &sError)) << sError;
        }
        const std::string sErrors = (sFolder / "errors.txt").string();
        pid_t iProgram = StartProgram(sFolder.c_str(), sErrors.c_str());
        ASSERT_GT(iProgram, 0);
        m_aiStarted.push_back(iProgram);
        EXPECT_EQ(WaitExitReading(iProgram), 255);  // WinMain's -1
        EXPECT_EQ(States(), sCase.asStates);
        EXPECT_TRUE(SeenOrReadUntil(sCase.pszLoaderLine));
        EXPECT_TRUE(SeenOrReadUntil((std::string("Fatal Error : ") + sCase.pszReason).c_str()));
        std::ifstream sFile(sErrors);
        const std::string sText((std::istreambuf_iterator<char>(sFile)), std::istreambuf_iterator<char>());
        EXPECT_NE(sText.find(std::string("Tarnvale Demo: Fatal Error: ") + sCase.pszReason), std::string::npos)
            << sText;
    }
}

// A damaged install: the demo pack copied with what a match cannot do without left out or
// broken (the menus are whole). matchwatch walks the menus into the match as a player would,
// and the match load refuses it as it refuses a missing stadium: the program ends with the
// reason, matchwatch with 1, instead of a match that never moves. (The game's own message
// and exit code for a data failure are the cases above. A cut player database is no such
// install any more: "play now" reads the sample save, which brings its own; the load's
// refusal of a side without its eleven is a test of the match world's.)
struct S_DamagedInstall {
    const char* pszName;
    damaged_pack::MemberEdit fnEdit;
    const char* pszLoaderLine;  // the match load's own line
};

void PrintTo(const S_DamagedInstall& s, std::ostream* pOut) { *pOut << s.pszName; }

bool CutInHalf(uint32_t* puSize)
{
    *puSize /= 2;
    return true;
}

bool IsPlayerModel(const std::string& sKey)
{
    const std::string sFolder = "\\players\\models\\";
    std::string sLower = sKey;
    for (char& c : sLower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return sLower.compare(0, sFolder.size(), sFolder) == 0 && sLower.find('\\', sFolder.size()) == std::string::npos &&
           sLower.size() > 4 && sLower.compare(sLower.size() - 4, 4, ".dff") == 0;
}

const S_DamagedInstall kasDamagedInstalls[] = {
    {"NoBasePose",
     [](const std::string& sKey, uint32_t*) {
         return !damaged_pack::SameKey(sKey, "\\MCapCric\\players\\figure_pose.anm");
     },
     "Error : (GameLoadAll) : Failed to load the base pose!"},
    {"PlayerModelsCut",
     [](const std::string& sKey, uint32_t* puSize) { return IsPlayerModel(sKey) ? CutInHalf(puSize) : true; },
     "Error : (gameLoadAll) : Failed to load team data!"},
};

class DamagedInstallTest : public ProgramTest, public ::testing::WithParamInterface<S_DamagedInstall> {};

TEST_P(DamagedInstallTest, EndsWithTheReasonInsteadOfAMatchThatNeverMoves)
{
    const S_DamagedInstall& sCase = GetParam();
    const std::filesystem::path sFolder = std::filesystem::absolute(std::string("damaged-") + sCase.pszName);
    std::filesystem::remove_all(sFolder);
    std::filesystem::create_directories(sFolder / "Data");
    std::string sError;
    ASSERT_TRUE(damaged_pack::WriteDemoCopy((sFolder / "Data" / "cricket_pc.gob").string(), sCase.fnEdit, &sError))
        << sError;

    const std::string sErrors = (sFolder / "errors.txt").string();
    pid_t iWatch = StartProgram(sFolder.c_str(), sErrors.c_str(), "matchwatch");
    ASSERT_GT(iWatch, 0);
    m_aiStarted.push_back(iWatch);
    EXPECT_EQ(WaitExitReading(iWatch), 1);
    const std::vector<std::string> asStates = States();
    const std::vector<std::string> asEnd = {"GS_LOADING_GAME", "GS_UNLOADING_GAME", "GS_GAME_SHUTDOWN"};
    ASSERT_GE(asStates.size(), asEnd.size());
    EXPECT_EQ(std::vector<std::string>(asStates.end() - 3, asStates.end()), asEnd);
    EXPECT_TRUE(SeenOrReadUntil(sCase.pszLoaderLine));
    EXPECT_NE(FileText(sErrors).find("matchwatch: the program stopped: The match could not be loaded: "),
              std::string::npos)
        << FileText(sErrors);
    std::filesystem::remove_all(sFolder);
}

INSTANTIATE_TEST_SUITE_P(Damaged, DamagedInstallTest, ::testing::ValuesIn(kasDamagedInstalls),
                         [](const ::testing::TestParamInfo<S_DamagedInstall>& sInfo) {
                             return std::string(sInfo.param.pszName);
                         });

// A settings file that is a FIFO nobody writes to does not hold the start-up: the program says
// so in its log and goes on, on its defaults, to the front end.
TEST_F(ProgramTest, ASettingsFileThatIsAFifoDoesNotHoldTheStartUp)
{
    const std::filesystem::path sFolder = std::filesystem::absolute("fifo-ini");
    std::filesystem::remove_all(sFolder);
    std::filesystem::create_directories(sFolder / "Data");
    std::filesystem::create_symlink(std::string(TestBuildDir()) + "/Data/cricket_pc.gob",
                                    sFolder / "Data" / "cricket_pc.gob");
    const std::filesystem::path sIni = std::filesystem::path(getenv("XDG_DOCUMENTS_DIR")) / "Quillary" /
                                       "Tarnvale Demo" / "TarnvaleDemo.ini";
    std::filesystem::create_directories(sIni.parent_path());
    std::filesystem::remove(sIni);
    ASSERT_EQ(mkfifo(sIni.c_str(), 0600), 0);
    pid_t iProgram = StartProgram(sFolder.c_str());
    ASSERT_GT(iProgram, 0);
    m_aiStarted.push_back(iProgram);
    EXPECT_TRUE(ReadUntil("is not a readable settings file, the defaults are used"));
    EXPECT_TRUE(SeenOrReadUntil("GAME STATE CHANGED TO : GS_FRONT_END"));
    ASSERT_EQ(kill(iProgram, SIGTERM), 0);
    EXPECT_EQ(WaitExitReading(iProgram), 0);
    std::filesystem::remove(sIni);
    std::filesystem::remove_all(sFolder);
}

}  // namespace
