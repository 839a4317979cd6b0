/*
 * Loads settings from ini files on disk and checks the values that land in the shared game record,
 * the path getters and the log. A case usually writes an ini into its own documents folder, calls
 * SettingsLoadIni and then reads theGame()->Settings. The loader finds that folder through
 * XDG_DOCUMENTS_DIR, so the variable must be set before the load. Default data paths come from the
 * working directory instead, which all cases share. The last part covers joining the root path
 * with a file name and opening the result.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "lib/system/game/game.h"
#include "lib/system/settings/settings.h"
#include "platform/files/files.h"
#include "platform/logsink/logsink.h"
#include "tests/support/runtime_dir.h"

namespace fs = std::filesystem;

namespace {

// Each case gets its own documents folder, so an ini left by one case never reaches another.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter lives as long as the process, giving docs0, docs1 and so on. A new run
        // starts again at docs0, which is why the folder is emptied before use.
        static int s_iNext = 0;
        m_docs = fs::current_path() / ("docs" + std::to_string(s_iNext++));
        fs::remove_all(m_docs);
        fs::create_directories(m_docs);
        setenv("XDG_DOCUMENTS_DIR", m_docs.c_str(), 1);
        // The fill makes a field that the loader skips stand out: an untouched 16-bit value reads
        // 0xCDCD, or 52685, instead of passing for a zero default.
        memset(&theGame()->Settings, 0xCD, sizeof(S_GameSettings));
    }

    // Each call replaces the whole ini. The stream is a temporary, closed at the end of its
    // statement, so the text is on disk before the caller starts the load. Binary mode keeps the
    // line ends exactly as the case wrote them.
    void WriteIni(const std::string& text)
    {
        fs::path dir = m_docs / "Quillary" / "Tarnvale Demo";
        fs::create_directories(dir);
        std::ofstream(dir / "TarnvaleDemo.ini", std::ios::binary) << text;
    }

    // The expected defaults join this host path to backslash parts, so they mix separators, as in
    // /work\Data\.
    static std::string Cwd() { return fs::current_path().string(); }

    fs::path m_docs;
};

}  // namespace

TEST_F(Settings, NoIniGivesTheDefaults)
{
    // A missing ini is not reported through the result: the call answers 0 here just as it does
    // for the odd files further down.
    EXPECT_EQ(SettingsLoadIni("TarnvaleDemo.ini"), 0);
    const S_GameSettings& s = theGame()->Settings;
    EXPECT_EQ(s.BufferWidth, 640);
    EXPECT_EQ(s.BufferHeight, 480);
    EXPECT_EQ(s.BufferDepth, 16);
    EXPECT_EQ(s.Frequency, 75);
    EXPECT_EQ(s.Gamma, 23000);
    EXPECT_EQ(s.TextureFilter, 1);
    EXPECT_EQ(s.Shadows, 2);
    EXPECT_EQ(s.LOD, 0);
    EXPECT_EQ(s.Shading, 1);
    EXPECT_EQ(s.Weather, 1);
    EXPECT_EQ(s.Crowd, 0);
    EXPECT_EQ(s.Pitch, 1);
    EXPECT_EQ(s.Antialiasing, 0);
    EXPECT_EQ(s.WindowX, 200);
    EXPECT_EQ(s.WindowY, 240);
    EXPECT_EQ(s.Refresh, 0);
    EXPECT_EQ(s.VideoScreens, 1);
    EXPECT_EQ(s.MouseOff, 1);
    EXPECT_EQ((uint32_t)s.iUnused, 0xCDCDCDCDu) << "the ini never sets this word";

    // Defaults keep their trailing separators and sit under the working directory.
    EXPECT_EQ(std::string(SettingsGetRootPath()), Cwd() + "\\Data\\");
    EXPECT_EQ(std::string(SettingsGetPackFile()), Cwd() + "\\Data\\cricket_pc.gob");
    EXPECT_EQ(std::string(SettingsGetSoundsPath()), Cwd() + "\\Data\\SND_PC.PAK");
}

TEST_F(Settings, DisplayValuesReadAsTheGameStoresThem)
{
    // Exactly one of the two member pointers is set in each row, naming a 16-bit or a 32-bit
    // field; the other is null. The width matters to the result: 70000 in a 16-bit field leaves
    // 4464, and -1 leaves 65535, while a 32-bit field keeps -7 as it is.
    struct Case {
        const char* pszLine;       // one line in [Display Options]
        uint16_t S_GameSettings::*pu16;
        int32_t S_GameSettings::*pi32;
        long lExpected;
    };
    const Case aCases[] = {
        {"Gamma=23000.00", &S_GameSettings::Gamma, nullptr, 23000},
        {"Refresh=Default", &S_GameSettings::Refresh, nullptr, 0},
        {"Refresh=85", &S_GameSettings::Refresh, nullptr, 85},
        {"BufferWidth=1024", &S_GameSettings::BufferWidth, nullptr, 1024},
        {"BufferWidth=70000", &S_GameSettings::BufferWidth, nullptr, 70000 - 65536},  // cut to 16 bits
        {"WindowX=-1", &S_GameSettings::WindowX, nullptr, 65535},
        {"BufferDepth=32", &S_GameSettings::BufferDepth, nullptr, 32},
        {"Shadows=0", nullptr, &S_GameSettings::Shadows, 0},
        {"LOD=3", nullptr, &S_GameSettings::LOD, 3},
        {"TextureFilter=-7", nullptr, &S_GameSettings::TextureFilter, -7},
        {"VideoScreens=0", nullptr, &S_GameSettings::VideoScreens, 0},
        {"Antialiasing=4", nullptr, &S_GameSettings::Antialiasing, 4},
        {"MouseOff=0", nullptr, &S_GameSettings::MouseOff, 1},  // lives in [Game Options]
    };
    for (const Case& c : aCases) {
        // SetUp runs once for the whole table, so every row writes a fresh one-line ini and loads
        // it over the values of the row before. The carriage return before the line feed must not
        // disturb the value.
        WriteIni(std::string("[Display Options]\r\n") + c.pszLine + "\r\n");
        SettingsLoadIni("TarnvaleDemo.ini");
        const S_GameSettings& s = theGame()->Settings;
        long lGot = c.pu16 ? (long)(s.*c.pu16) : (long)(s.*c.pi32);
        EXPECT_EQ(lGot, c.lExpected) << c.pszLine;
    }
}

TEST_F(Settings, GameOptionsAreUsedAsWritten)
{
    WriteIni(
        "[Game Options]\n"
        "RootPath=D:\\Games\\Tarnvale\\Data\n"
        "PackFile=/srv/tarnvale/cricket_pc.gob\n"
        "MouseOff=0\n"
        "[Display Options]\n"
        "BufferWidth=800\n"
        "BufferHeight=600\n");
    SettingsLoadIni("TarnvaleDemo.ini");
    // A path from the ini is taken literally: no separator is added at its end, and the working
    // directory is not put in front. Keys left out, such as the sound path and the buffer depth,
    // still get their defaults.
    EXPECT_STREQ(SettingsGetRootPath(), "D:\\Games\\Tarnvale\\Data");
    EXPECT_STREQ(SettingsGetPackFile(), "/srv/tarnvale/cricket_pc.gob");
    EXPECT_EQ(std::string(SettingsGetSoundsPath()), Cwd() + "\\Data\\SND_PC.PAK");
    EXPECT_EQ(theGame()->Settings.MouseOff, 0);
    EXPECT_EQ(theGame()->Settings.BufferWidth, 800);
    EXPECT_EQ(theGame()->Settings.BufferHeight, 600);
    EXPECT_EQ(theGame()->Settings.BufferDepth, 16);
}

TEST_F(Settings, OverlongPathIsCutToItsBuffer)
{
    // One byte of the buffer goes to the terminator, so kSettingsPathBytes - 1 characters remain.
    // The text has to stay longer than that for anything to be cut; if the constant grows past
    // 400, lengthen it too.
    std::string sLong(400, 'p');
    WriteIni("[Game Options]\nRootPath=" + sLong + "\n");
    SettingsLoadIni("TarnvaleDemo.ini");
    EXPECT_EQ(std::string(SettingsGetRootPath()), sLong.substr(0, kSettingsPathBytes - 1));
}

TEST_F(Settings, OtherFileNameIsLookedUpInTheSameFolder)
{
    // The usual ini holds a different gamma on purpose: 1 would mean the name argument was
    // ignored, and 23000 that no ini was read.
    WriteIni("[Display Options]\nGamma=1\n");
    fs::path other = m_docs / "Quillary" / "Tarnvale Demo" / "Other.ini";
    std::ofstream(other) << "[Display Options]\nGamma=2\n";
    SettingsLoadIni("Other.ini");
    EXPECT_EQ(theGame()->Settings.Gamma, 2);
}

TEST_F(Settings, UnusableDocumentsFolderGivesTheDefaults)
{
    // A documents "folder" that is a file cannot hold the ini.
    fs::path blocker = m_docs / "file";
    std::ofstream(blocker) << "x";
    // The parent of this path is a regular file, so the folder can be neither found nor created.
    setenv("XDG_DOCUMENTS_DIR", (blocker / "Documents").c_str(), 1);
    SettingsLoadIni("TarnvaleDemo.ini");
    EXPECT_EQ(theGame()->Settings.BufferWidth, 640);
    EXPECT_EQ(theGame()->Settings.Gamma, 23000);
}

TEST_F(Settings, LogsTheIniPathAndTheSoundPath)
{
    UseTestRuntimeDir("rt");
    // The listener is opened before the load, so it is already there when the two lines are sent.
    // They are expected in order, the ini path first and the sound path second.
    int iHandle = PlatLogSinkListen();
    ASSERT_GE(iHandle, 0);
    SettingsLoadIni("TarnvaleDemo.ini");

    char szLine[1024];
    uint32_t uColour = 0;
    ASSERT_EQ(PlatLogSinkReceive(iHandle, &uColour, szLine, sizeof(szLine), 5000), 1);
    EXPECT_EQ(uColour, 0xff0000u);
    EXPECT_EQ(std::string(szLine), m_docs.string() + "\\Quillary\\Tarnvale Demo\\TarnvaleDemo.ini");
    ASSERT_EQ(PlatLogSinkReceive(iHandle, &uColour, szLine, sizeof(szLine), 5000), 1);
    EXPECT_EQ(uColour, 0xff0000u);
    EXPECT_EQ(std::string(szLine), "SOUNDPATH: " + Cwd() + "\\Data\\SND_PC.PAK");
    PlatLogSinkClose(iHandle);
}

// A settings "file" that is a FIFO nobody writes to, or a folder, must not hold the start-up:
// the game goes on with its defaults and says why in the log.
TEST_F(Settings, AnIniThatIsNoFileGivesTheDefaultsWithALine)
{
    const fs::path dir = m_docs / "Quillary" / "Tarnvale Demo";
    fs::create_directories(dir);
    // Opening a FIFO for reading normally waits until some process opens it for writing, and
    // nobody does here.
    ASSERT_EQ(mkfifo((dir / "Fifo.ini").c_str(), 0600), 0);
    fs::create_directories(dir / "Folder.ini");
    UseTestRuntimeDir("rt-odd");
    int iHandle = PlatLogSinkListen();
    ASSERT_GE(iHandle, 0);
    for (const char* pszName : {"Fifo.ini", "Folder.ini"}) {
        // Both names run within one case, so the record is filled again; otherwise the defaults
        // from the first load would satisfy the checks for the second.
        memset(&theGame()->Settings, 0xCD, sizeof(S_GameSettings));
        alarm(20);  // an open that waited would end the program here
        EXPECT_EQ(SettingsLoadIni(pszName), 0);
        // Cancels the pending alarm, so that it cannot go off during later checks or another case.
        alarm(0);
        EXPECT_EQ(theGame()->Settings.BufferWidth, 640) << pszName;
        EXPECT_EQ(theGame()->Settings.Gamma, 23000) << pszName;
        EXPECT_EQ(std::string(SettingsGetRootPath()), Cwd() + "\\Data\\") << pszName;
        const std::string sWanted = "Error : (SettingsLoadIni) : " + m_docs.string() + "\\Quillary\\Tarnvale Demo\\" +
                                    pszName + " is not a readable settings file, the defaults are used\n";
        int iSeen = 0;
        char szLine[1024];
        uint32_t uColour = 0;
        // Reads until no further line arrives, counting exact matches, because the load may log
        // other lines too. This also empties the log before the next name, so each name must
        // produce its own message exactly once.
        while (PlatLogSinkReceive(iHandle, &uColour, szLine, sizeof(szLine), 200) == 1)
            iSeen += sWanted == szLine ? 1 : 0;
        EXPECT_EQ(iSeen, 1) << pszName;
    }
    PlatLogSinkClose(iHandle);
}

// The data folder as users write it, with or without its last separator, names the same
// files below it: the movies that are read from disk are found either way.
TEST_F(Settings, TheRootPathNamesTheSameFilesWithOrWithoutItsSeparator)
{
    // This folder is made under the working directory, not in m_docs, because the relative roots
    // below are resolved from there.
    fs::create_directories("Data/Movies");
    std::ofstream("Data/Movies/vidscreen.m1v") << "m";
    const std::string sAbsolute = Cwd() + "\\Data";
    for (const std::string& sRoot : {std::string("Data"), std::string("Data\\"), std::string("Data/"),
                                     std::string("Data\\\\"), sAbsolute, sAbsolute + "\\"}) {
        WriteIni("[Game Options]\nRootPath=" + sRoot + "\n");
        SettingsLoadIni("TarnvaleDemo.ini");
        // The 32 extra bytes hold what is joined to the longest root: a separator and the 20
        // characters of the movie name.
        char szPath[kSettingsPathBytes + 32];
        ASSERT_EQ(SettingsJoinRootPath(szPath, sizeof(szPath), "Movies\\vidscreen.m1v"), 1) << sRoot;
        // The check is that the file opens, not how the joined text looks, since the spellings of
        // the root may give different strings for the same file.
        FILE* pFile = PlatFileOpen(szPath, "rb");
        EXPECT_NE(pFile, nullptr) << sRoot << " gave " << szPath;
        if (pFile != nullptr)
            fclose(pFile);
    }
    WriteIni("[Game Options]\nRootPath=Data\n");
    SettingsLoadIni("TarnvaleDemo.ini");
    char szPath[kSettingsPathBytes + 32];
    // A separator at the start of the name is not doubled: the result has just one between Data
    // and Movies.
    ASSERT_EQ(SettingsJoinRootPath(szPath, sizeof(szPath), "\\Movies\\vidscreen.m1v"), 1);
    EXPECT_STREQ(szPath, "Data\\Movies\\vidscreen.m1v");
    // A path that does not fit is refused whole, never cut into another name.
    char szSmall[12];
    // The full result needs 26 bytes with its terminator and only 12 are offered. The answer is 0
    // and the buffer becomes an empty string, so a caller that misses the result does not hold
    // half a path. A null name is refused with 0 as well.
    EXPECT_EQ(SettingsJoinRootPath(szSmall, sizeof(szSmall), "Movies\\vidscreen.m1v"), 0);
    EXPECT_STREQ(szSmall, "");
    EXPECT_EQ(SettingsJoinRootPath(szSmall, sizeof(szSmall), nullptr), 0);
}
