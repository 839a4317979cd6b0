// Game paths to native ones, and where the documents folder is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/os.h"

namespace {

// The 64-byte buffer leaves room to spare, since the longest result has 34 characters, so only the
// replacement of separators is tested here. A path that is already native and an empty one both
// count as converted.
TEST(PlatPathToNative, ConvertsBackslashesAndKeepsTheRest)
{
    struct {
        const char* pszIn;
        const char* pszOut;
    } asCases[] = {
        {"Data\\Frontend\\cricket.0.0.10.0.cdf", "Data/Frontend/cricket.0.0.10.0.cdf"},
        {"\\Camera\\cricketcam.opt", "/Camera/cricketcam.opt"},
        {"already/native", "already/native"},
        {"", ""},
        {"\\\\", "//"},
    };
    for (const auto& sCase : asCases) {
        char szOut[64];
        EXPECT_EQ(PlatPathToNative(sCase.pszIn, szOut, sizeof(szOut)), 1) << sCase.pszIn;
        EXPECT_STREQ(szOut, sCase.pszOut);
    }
}

TEST(PlatPathToNative, RefusesWhatDoesNotFitAndBadArguments)
{
    // Eight bytes hold seven characters and the terminator: "1234567" just fits, while "12345678"
    // would need nine.
    char szOut[8];
    EXPECT_EQ(PlatPathToNative("1234567", szOut, sizeof(szOut)), 1);  // exactly fits
    EXPECT_STREQ(szOut, "1234567");
    EXPECT_EQ(PlatPathToNative("12345678", szOut, sizeof(szOut)), 0);
    // A refusal leaves an empty string, not a path cut short.
    EXPECT_STREQ(szOut, "");
    EXPECT_EQ(PlatPathToNative(NULL, szOut, sizeof(szOut)), 0);
    EXPECT_EQ(PlatPathToNative("a", NULL, 8), 0);
    EXPECT_EQ(PlatPathToNative("a", szOut, 0), 0);
}

// Sets environment variables for one test and puts them back afterwards.
class ScopedEnv {
public:
    // A null pszValue removes the variable for the lifetime of the object. The old value is copied
    // before the change, because the pointer from getenv may not survive a later setenv or
    // unsetenv.
    ScopedEnv(const char* pszName, const char* pszValue) : m_sName(pszName)
    {
        const char* pszOld = getenv(pszName);
        // Tells a variable that was unset from one that was set but empty; m_sOld is empty in both
        // cases.
        m_bHad = pszOld != NULL;
        if (m_bHad)
            m_sOld = pszOld;
        if (pszValue)
            setenv(pszName, pszValue, 1);
        else
            unsetenv(pszName);
    }
    // Runs on an early return from a failed ASSERT too, so later tests still find the environment
    // as it was.
    ~ScopedEnv()
    {
        if (m_bHad)
            setenv(m_sName.c_str(), m_sOld.c_str(), 1);
        else
            unsetenv(m_sName.c_str());
    }

private:
    std::string m_sName, m_sOld;
    bool m_bHad = false;
};

// A missing path gives false. stat follows links, so a link to a folder counts as one.
bool IsFolder(const std::string& sPath)
{
    struct stat sInfo;
    return stat(sPath.c_str(), &sInfo) == 0 && S_ISDIR(sInfo.st_mode);
}

// Builds an absolute path under the working directory without creating anything there.
std::string WorkFolder(const char* pszName)
{
    char szCwd[4096];
    EXPECT_NE(getcwd(szCwd, sizeof(szCwd)), nullptr);
    return std::string(szCwd) + "/" + pszName;
}

TEST(PlatGetDocumentsFolder, UsesXdgDocumentsDirAndCreatesIt)
{
    std::string sFolder = WorkFolder("xdg/deep/Docs");
    ScopedEnv sXdg("XDG_DOCUMENTS_DIR", (sFolder + "/").c_str());
    char szOut[4096];
    ASSERT_EQ(PlatGetDocumentsFolder(szOut, sizeof(szOut)), 1);
    EXPECT_EQ(std::string(szOut), sFolder);  // no trailing separator
    EXPECT_TRUE(IsFolder(sFolder));
}

TEST(PlatGetDocumentsFolder, FallsBackToHomeDocuments)
{
    std::string sHome = WorkFolder("home1");
    // Removed so that a value from the user's own environment cannot win over the HOME fallback.
    ScopedEnv sXdg("XDG_DOCUMENTS_DIR", NULL);
    ScopedEnv sHomeEnv("HOME", sHome.c_str());
    char szOut[4096];
    ASSERT_EQ(PlatGetDocumentsFolder(szOut, sizeof(szOut)), 1);
    EXPECT_EQ(std::string(szOut), sHome + "/Documents");
    EXPECT_TRUE(IsFolder(sHome + "/Documents"));
}

TEST(PlatGetDocumentsFolder, ExpandsTheUnexpandedHomeForm)
{
    std::string sHome = WorkFolder("home2");
    // No shell is involved, so the function receives the literal text $HOME and has to replace it
    // itself.
    ScopedEnv sXdg("XDG_DOCUMENTS_DIR", "$HOME/Papers");
    ScopedEnv sHomeEnv("HOME", sHome.c_str());
    char szOut[4096];
    ASSERT_EQ(PlatGetDocumentsFolder(szOut, sizeof(szOut)), 1);
    EXPECT_EQ(std::string(szOut), sHome + "/Papers");
}

TEST(PlatGetDocumentsFolder, FailsWithoutAnyUsableFolder)
{
    char szOut[4096];
    {
        // A relative path is not accepted, and with HOME removed there is nothing to fall back on.
        ScopedEnv sXdg("XDG_DOCUMENTS_DIR", "relative/docs");
        ScopedEnv sHomeEnv("HOME", NULL);
        EXPECT_EQ(PlatGetDocumentsFolder(szOut, sizeof(szOut)), 0);
        EXPECT_STREQ(szOut, "");
    }
    {
        // A file where the folder should be cannot become the folder.
        std::string sFile = WorkFolder("plainfile");
        FILE* pFile = fopen(sFile.c_str(), "w");
        ASSERT_NE(pFile, nullptr);
        fclose(pFile);
        ScopedEnv sXdg("XDG_DOCUMENTS_DIR", sFile.c_str());
        EXPECT_EQ(PlatGetDocumentsFolder(szOut, sizeof(szOut)), 0);
    }
    {
        std::string sFolder = WorkFolder("small");
        ScopedEnv sXdg("XDG_DOCUMENTS_DIR", sFolder.c_str());
        // "/small" and its terminator already take seven of the eight bytes, leaving one for the
        // working directory.
        char szSmall[8];
        EXPECT_EQ(PlatGetDocumentsFolder(szSmall, sizeof(szSmall)), 0);
    }
}

}  // namespace
