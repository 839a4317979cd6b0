// The cache the build runs its data generators through (cmake/data_cache.sh): a step whose
// tool and inputs are byte for byte those of an earlier run takes that run's files, in any
// build folder; any change to the tool, an input or the arguments runs the tool again, and a
// failed run stores nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

std::string CacheReadText(const fs::path& sPath)
{
    std::ifstream sIn(sPath, std::ios::binary);
    std::ostringstream sText;
    sText << sIn.rdbuf();
    return sText.str();
}

void CacheWriteText(const fs::path& sPath, const std::string& sText)
{
    fs::create_directories(sPath.parent_path());
    std::ofstream(sPath, std::ios::binary) << sText;
}

std::string ShellQuoted(const fs::path& sPath)
{
    return "'" + sPath.string() + "'";
}

class DataCacheTest : public ::testing::Test {
public:
    void SetUp() override
    {
        const auto* psInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_sRoot = fs::current_path() / "data_cache" / psInfo->name();
        fs::remove_all(m_sRoot);
        fs::create_directories(m_sRoot / "cache");
        // The tool counts its runs beside the build folders, copies its input into its output
        // folder and adds its last argument, so every input shows in what it makes.
        WriteTool("tool 1");
        CacheWriteText(m_sRoot / "input.txt", "input 1\n");
    }

    void WriteTool(const std::string& sVersion)
    {
        const fs::path sTool = m_sRoot / "tool.sh";
        CacheWriteText(sTool, "#!/bin/sh\n# " + sVersion + "\necho run >> " + ShellQuoted(m_sRoot / "runs") +
                             "\n[ \"$3\" = fail ] && exit 3\nmkdir -p \"$2\" && cat \"$1\" > \"$2/made.txt\" && "
                             "echo \"$3\" >> \"$2/made.txt\"\n");
        fs::permissions(sTool, fs::perms::owner_all, fs::perm_options::add);
    }

    // Runs the step in <build folder name> with the tool's last argument <sArgument>.
    int RunStep(const std::string& sBuild, const std::string& sArgument = "plain")
    {
        const fs::path sBuildDir = m_sRoot / sBuild;
        fs::create_directories(sBuildDir);
        // The tool runs from the build folder, as the build's own do, beside one that does
        // not (the libraries a program loads): their order must not depend on where the build
        // folder lies.
        const fs::path sTool = sBuildDir / "bin/tool.sh";
        fs::create_directories(sTool.parent_path());
        fs::copy_file(m_sRoot / "tool.sh", sTool, fs::copy_options::overwrite_existing);
        const std::string sCommand = "TV_DATA_CACHE_DIR=" + ShellQuoted(m_sRoot / "cache") + " sh " +
                                     ShellQuoted(fs::path(TestSourceDir()) / "cmake/data_cache.sh") + " " +
                                     ShellQuoted(sBuildDir) + " made --tool " + ShellQuoted(sTool) + " --tool " +
                                     ShellQuoted(m_sRoot / "tool.sh") + " --input " +
                                     ShellQuoted(m_sRoot / "input.txt") + " --output " + ShellQuoted(sBuildDir / "out") +
                                     " -- " + ShellQuoted(sTool) + " " + ShellQuoted(m_sRoot / "input.txt") + " " +
                                     ShellQuoted(sBuildDir / "out") + " " + sArgument + " > /dev/null; echo $? > " +
                                     ShellQuoted(m_sRoot / "status");
        if (std::system(sCommand.c_str()) != 0)
            return -1;
        return std::atoi(CacheReadText(m_sRoot / "status").c_str());
    }

    bool Stored() const
    {
        bool bStored = false;
        for (const auto& sEntry : fs::directory_iterator(m_sRoot / "cache"))
            bStored = bStored || sEntry.path().extension() == ".tar";
        return bStored;
    }

    int Runs() const
    {
        const std::string sRuns = CacheReadText(m_sRoot / "runs");
        return static_cast<int>(std::count(sRuns.begin(), sRuns.end(), '\n'));
    }

    std::string Made(const std::string& sBuild) const
    {
        return CacheReadText(m_sRoot / sBuild / "out/made.txt");
    }

    fs::path m_sRoot;
};

TEST_F(DataCacheTest, SameToolAndInputsTakeTheStoredFilesInAnyBuildFolder)
{
    ASSERT_EQ(RunStep("build"), 0);
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(Made("build"), "input 1\nplain\n");

    // The outputs are replaced whole: a file the step did not make is gone.
    CacheWriteText(m_sRoot / "build/out/made.txt", "edited\n");
    CacheWriteText(m_sRoot / "build/out/stray.txt", "stray\n");
    ASSERT_EQ(RunStep("build"), 0);
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(Made("build"), "input 1\nplain\n");
    EXPECT_FALSE(fs::exists(m_sRoot / "build/out/stray.txt"));

    // A clone elsewhere, deeper: the same step, the same files, no run.
    ASSERT_EQ(RunStep("z/clone/of/the/tree/build"), 0);
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(Made("z/clone/of/the/tree/build"), "input 1\nplain\n");
}

TEST_F(DataCacheTest, AnyChangeRunsTheToolAgain)
{
    struct Change {
        const char* pszWhat;
        void (*pfnApply)(DataCacheTest*);
        const char* pszArgument;
        const char* pszMade;
    };
    const Change asChanges[] = {
        {"an input's bytes", [](DataCacheTest* p) { CacheWriteText(p->m_sRoot / "input.txt", "input 2\n"); }, "plain",
         "input 2\nplain\n"},
        {"the tool's bytes", [](DataCacheTest* p) { p->WriteTool("tool 2"); }, "plain", "input 1\nplain\n"},
        {"an argument", [](DataCacheTest*) {}, "other", "input 1\nother\n"},
    };
    for (const Change& sChange : asChanges) {
        SCOPED_TRACE(sChange.pszWhat);
        fs::remove_all(m_sRoot / "cache");
        fs::remove(m_sRoot / "runs");
        WriteTool("tool 1");
        CacheWriteText(m_sRoot / "input.txt", "input 1\n");
        ASSERT_EQ(RunStep("build"), 0);
        sChange.pfnApply(this);
        ASSERT_EQ(RunStep("build", sChange.pszArgument), 0);
        EXPECT_EQ(Runs(), 2);
        EXPECT_EQ(Made("build"), sChange.pszMade);
        // The new result is stored beside the old one: each is served to its own step.
        ASSERT_EQ(RunStep("build", sChange.pszArgument), 0);
        EXPECT_EQ(Runs(), 2);
        EXPECT_EQ(Made("build"), sChange.pszMade);
    }
}

TEST_F(DataCacheTest, FailedRunFailsTheStepAndStoresNothing)
{
    EXPECT_EQ(RunStep("build", "fail"), 3);
    EXPECT_EQ(RunStep("build", "fail"), 3);
    EXPECT_EQ(Runs(), 2);
    EXPECT_FALSE(Stored());
}

TEST_F(DataCacheTest, CacheSwitchedOffAlwaysRuns)
{
    for (int i = 0; i < 2; ++i) {
        const std::string sCommand = "TV_DATA_CACHE_DIR=off sh " +
                                     ShellQuoted(fs::path(TestSourceDir()) / "cmake/data_cache.sh") + " " +
                                     ShellQuoted(m_sRoot / "build") + " made --tool " + ShellQuoted(m_sRoot / "tool.sh") +
                                     " --output " + ShellQuoted(m_sRoot / "build/out") + " -- " +
                                     ShellQuoted(m_sRoot / "tool.sh") + " " + ShellQuoted(m_sRoot / "input.txt") + " " +
                                     ShellQuoted(m_sRoot / "build/out") + " plain > /dev/null";
        ASSERT_EQ(std::system(sCommand.c_str()), 0);
    }
    EXPECT_EQ(Runs(), 2);
    EXPECT_FALSE(Stored());
}

}  // namespace
