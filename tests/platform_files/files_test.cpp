// Files the game reads from outside (the data pack, the movies, the settings and saves)
// open only when they are regular files: a FIFO, a folder or a device never holds the open
// or the read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files/files.h"

namespace {

// An open that waited would never return: the alarm then ends the program with a failure
// instead of holding the suite to its time limit.
class FilesOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::remove_all("files");
        std::filesystem::create_directories("files/folder");
        ASSERT_EQ(mkfifo("files/fifo", 0600), 0) << "mkfifo: " << errno;
        alarm(20);
    }
    void TearDown() override { alarm(0); }
};

}  // namespace

TEST_F(FilesOpen, RegularFilesOpenInEveryMode)
{
    const char* const kapszModes[] = {"wb", "ab", "rb", "r", "r+b", "w+", "a+b"};
    for (const char* pszMode : kapszModes) {
        FILE* pFile = PlatFileOpenNative("files/plain.txt", pszMode);
        ASSERT_NE(pFile, nullptr) << pszMode;
        if (pszMode[0] != 'r' || pszMode[1] == '+')
            EXPECT_EQ(fputs("x", pFile), 1) << pszMode;
        fclose(pFile);
    }
    // "w+" emptied the file again and "a+b" added one byte to its one.
    FILE* pFile = PlatFileOpen("files\\plain.txt", "rb");
    ASSERT_NE(pFile, nullptr);
    char acText[8] = {};
    EXPECT_EQ(fread(acText, 1, sizeof(acText), pFile), 2u);
    fclose(pFile);
    // A missing file does not open for reading, and a write mode makes it.
    EXPECT_EQ(PlatFileOpenNative("files/missing.txt", "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    pFile = PlatFileOpenNative("files/made.txt", "wb");
    ASSERT_NE(pFile, nullptr);
    fclose(pFile);
    EXPECT_TRUE(std::filesystem::is_regular_file("files/made.txt"));
}

TEST_F(FilesOpen, AFifoAFolderOrADeviceIsRefusedAtOnce)
{
    const struct {
        const char* pszPath;
        int iErrno;
    } kCases[] = {
        {"files/fifo", EINVAL},
        {"files/folder", EISDIR},
        {"/dev/null", EINVAL},
    };
    for (const auto& c : kCases) {
        for (const char* pszMode : {"rb", "r", "r+b"}) {
            errno = 0;
            EXPECT_EQ(PlatFileOpenNative(c.pszPath, pszMode), nullptr) << c.pszPath << " " << pszMode;
            EXPECT_EQ(errno, c.iErrno) << c.pszPath << " " << pszMode;
        }
    }
    // Nothing is written into a FIFO or a folder either, nor is the FIFO replaced.
    EXPECT_EQ(PlatFileOpenNative("files/fifo", "wb"), nullptr);
    EXPECT_EQ(PlatFileOpenNative("files/folder", "ab"), nullptr);
    struct stat sInfo;
    ASSERT_EQ(stat("files/fifo", &sInfo), 0);
    EXPECT_TRUE(S_ISFIFO(sInfo.st_mode));
    // The game's own paths arrive with backslashes.
    EXPECT_EQ(PlatFileOpen("files\\fifo", "rb"), nullptr);
    EXPECT_EQ(PlatFileOpen(nullptr, "rb"), nullptr);
    EXPECT_EQ(PlatFileOpenNative("files/plain.txt", "q"), nullptr);
}
