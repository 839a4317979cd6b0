/*
 * Checks reading and editing of ini files through the PlatIni calls, always on real files in the
 * working directory. Each test first sets up the files it needs, so no test depends on what
 * another left behind. The read tests compare returned numbers and strings with expected ones,
 * covering defaults, cut values and malformed text. The write tests also read the file back byte
 * by byte, because an edit has to leave the other lines, their order and their line endings alone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ini/ini.h"

namespace {

// Binary mode and the string's own length carry CRLF pairs and embedded NUL bytes to disk
// unchanged. An existing file is emptied first, so names can be reused between cases.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A file that can't be opened comes back as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The order matters to the write test: the second BufferWidth is the last key of its section, and
// [Other] is the last section, so the places where new lines land can be checked exactly. Gamma
// stands in two sections to show that lookups and edits stay within the named one.
const char* const kSample =
    "; written by the configuration tool\r\n"
    "[Game Options]\r\n"
    "RootPath=C:\\Games\\Tarnvale\\Data\\\r\n"
    "PackFile = \"D:\\Pack\\cricket_pc.gob\" \r\n"
    "MouseOff=0\r\n"
    "\r\n"
    "[Display Options]\r\n"
    "BufferWidth=800\r\n"
    "Gamma=23000.00\r\n"
    "Refresh=Default\r\n"
    "Shadows=\r\n"
    "WindowX=  -12abc\r\n"
    "Huge=99999999999999\r\n"
    "Tiny=-99999999999999\r\n"
    "Plus=+7\r\n"
    "BufferWidth=1024\r\n"
    "[Other]\r\n"
    "Gamma=1\r\n";

}  // namespace

TEST(IniRead, IntegersTakeTheLeadingNumber)
{
    WriteFile("sample.ini", kSample);
    struct Case {
        const char* pszSection;
        const char* pszKey;
        int iDefault;
        int iExpected;
    };
    // The default is returned only when the key isn't found. A key that is present without a
    // leading number gives 0, so Refresh yields 0 and not 5. Numbers beyond the int range stop at
    // its ends, and "  -12abc" skips the blanks and ends at the letter. The lowest int is written
    // as a subtraction so that each literal fits an int.
    const Case aCases[] = {
        {"Display Options", "BufferWidth", 640, 800},  // first of two wins
        {"Display Options", "Gamma", 1, 23000},        // "23000.00"
        {"Display Options", "Refresh", 5, 0},          // "Default"
        {"Display Options", "Shadows", 2, 0},          // present but empty
        {"Display Options", "WindowX", 200, -12},
        {"Display Options", "Huge", 0, 2147483647},
        {"Display Options", "Tiny", 0, -2147483647 - 1},
        {"Display Options", "Plus", 0, 7},
        {"display OPTIONS", "bufferwidth", 640, 800},  // names ignore case
        {"Display Options", "Missing", 75, 75},
        {"No Such Section", "Gamma", 23000, 23000},
        {"Other", "Gamma", 9, 1},
        {"Game Options", "Gamma", 9, 9},  // keys do not leak between sections
    };
    for (const Case& c : aCases)
        EXPECT_EQ(PlatIniGetInt(c.pszSection, c.pszKey, c.iDefault, "sample.ini"), c.iExpected)
            << c.pszSection << "/" << c.pszKey;
    EXPECT_EQ(PlatIniGetInt("Display Options", "Gamma", 23000, "no_such_file.ini"), 23000);
}

TEST(IniRead, StringsAreBoundedTrimmedAndDefaulted)
{
    WriteFile("sample.ini", kSample);
    char szOut[260];
    // The returned length leaves out the terminator: the path has 23 characters, its final
    // backslash included.
    EXPECT_EQ(PlatIniGetString("Game Options", "RootPath", "x", szOut, sizeof(szOut), "sample.ini"), 23u);
    EXPECT_STREQ(szOut, "C:\\Games\\Tarnvale\\Data\\");
    // Blanks around the equals sign, the enclosing quotes and the blank after the closing quote
    // are all dropped.
    PlatIniGetString("Game Options", "PackFile", "x", szOut, sizeof(szOut), "sample.ini");
    EXPECT_STREQ(szOut, "D:\\Pack\\cricket_pc.gob");
    PlatIniGetString("Game Options", "Sounds", "def\\SND_PC.PAK", szOut, sizeof(szOut), "sample.ini");
    EXPECT_STREQ(szOut, "def\\SND_PC.PAK");
    PlatIniGetString("Game Options", "Sounds", nullptr, szOut, sizeof(szOut), "sample.ini");
    EXPECT_STREQ(szOut, "");
    PlatIniGetString("Game Options", "RootPath", "x", szOut, sizeof(szOut), "no_such_file.ini");
    EXPECT_STREQ(szOut, "x");

    // A value longer than the buffer is cut, and nothing past the buffer is touched.
    char szSmall[8 + 4];
    // Four marker bytes follow the 8 that the call is told about; they must still be '#'
    // afterwards. Of those 8, one goes to the terminator, which leaves 7 characters.
    memset(szSmall, '#', sizeof(szSmall));
    EXPECT_EQ(PlatIniGetString("Game Options", "RootPath", "x", szSmall, 8, "sample.ini"), 7u);
    EXPECT_STREQ(szSmall, "C:\\Game");
    EXPECT_EQ(std::string(szSmall + 8, 4), "####");
    memset(szSmall, '#', sizeof(szSmall));
    EXPECT_EQ(PlatIniGetString("Game Options", "Missing", "a long default", szSmall, 8, "sample.ini"), 7u);
    EXPECT_STREQ(szSmall, "a long ");
    EXPECT_EQ(std::string(szSmall + 8, 4), "####");
}

TEST(IniRead, GamePathsWithBackslashesReachTheFile)
{
    std::filesystem::create_directories("Sub Folder/Deeper");
    WriteFile("Sub Folder/Deeper/game.ini", "[A]\nB=3\n");
    EXPECT_EQ(PlatIniGetInt("A", "B", 0, "Sub Folder\\Deeper\\game.ini"), 3);
}

TEST(IniRead, OddFilesGiveValuesOrDefaults)
{
    struct Case {
        const char* pszName;
        std::string text;
        int iExpected;
    };
    // The two strings with an explicit length of 12 need it for the NUL case: built from the bare
    // literal, that text would end at the NUL and lose K=3. An unclosed header still names its
    // section, taken up to the line end.
    const Case aCases[] = {
        {"empty", "", 42},
        {"bom", "\xEF\xBB\xBF[S]\nK=5\n", 5},
        {"unix and no final newline", "[S]\nK=6", 6},
        {"unclosed section header", "[S\nK=7\n", 7},
        {"comment line", "[S]\n;K=8\nK=9\n", 9},
        {"key before any section", "K=1\n[S]\n", 42},
        {"line without equals", "[S]\nK\n", 42},
        {"nul bytes", std::string("[S]\nX=\0\nK=3\n", 12), 3},
        {"binary junk", std::string("\x01\x02[\xff]]]==\n\n\n", 12), 42},
    };
    for (const Case& c : aCases) {
        WriteFile("odd.ini", c.text);
        EXPECT_EQ(PlatIniGetInt("S", "K", 42, "odd.ini"), c.iExpected) << c.pszName;
    }
}

TEST(IniWrite, ReplacesAddsAndKeepsTheRest)
{
    WriteFile("w.ini", kSample);
    ASSERT_EQ(PlatIniWriteString("Display Options", "Gamma", "18000.00", "w.ini"), 1);
    // LOD isn't in the section yet, so it's added after the section's last key, just ahead of
    // [Other].
    ASSERT_EQ(PlatIniWriteString("Display Options", "LOD", "2", "w.ini"), 1);
    ASSERT_EQ(PlatIniWriteString("New Section", "Key", "v", "w.ini"), 1);

    EXPECT_EQ(PlatIniGetInt("Display Options", "Gamma", 0, "w.ini"), 18000);
    EXPECT_EQ(PlatIniGetInt("Display Options", "LOD", 0, "w.ini"), 2);
    EXPECT_EQ(PlatIniGetInt("Other", "Gamma", 0, "w.ini"), 1);
    char szOut[64];
    PlatIniGetString("New Section", "Key", "", szOut, sizeof(szOut), "w.ini");
    EXPECT_STREQ(szOut, "v");

    std::string text = ReadFile("w.ini");
    EXPECT_NE(text.find("; written by the configuration tool\r\n"), std::string::npos);
    EXPECT_NE(text.find("Gamma=18000.00\r\n"), std::string::npos);
    EXPECT_NE(text.find("Plus=+7\r\nBufferWidth=1024\r\nLOD=2\r\n[Other]"), std::string::npos);
    EXPECT_EQ(text.find("23000.00"), std::string::npos);
    // A new section goes to the end after a blank line, with the CRLF endings the file already
    // uses.
    const std::string tail = "Gamma=1\r\n\r\n[New Section]\r\nKey=v\r\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(IniWrite, MakesANewFileAndRefusesUnsafeText)
{
    // Starting without the file makes the first write create it; a new file gets plain LF endings.
    std::filesystem::remove("fresh.ini");
    ASSERT_EQ(PlatIniWriteString("Display Options", "BufferWidth", "640", "fresh.ini"), 1);
    EXPECT_EQ(ReadFile("fresh.ini"), "[Display Options]\nBufferWidth=640\n");

    // A value cannot smuggle in other keys or sections.
    EXPECT_EQ(PlatIniWriteString("Display Options", "Gamma", "1\n[Game Options]\nRootPath=/", "fresh.ini"), 0);
    // Written out, this line would read back as key "Ga" with value "mma=1"; a ']' in a section
    // name would likewise close the header early.
    EXPECT_EQ(PlatIniWriteString("Display Options", "Ga=mma", "1", "fresh.ini"), 0);
    EXPECT_EQ(PlatIniWriteString("Display]Options", "Gamma", "1", "fresh.ini"), 0);
    EXPECT_EQ(PlatIniWriteString("Display Options", "", "1", "fresh.ini"), 0);
    EXPECT_EQ(PlatIniWriteString("Display Options", "Gamma", "1", "No Such Folder\\fresh.ini"), 0);
    EXPECT_EQ(ReadFile("fresh.ini"), "[Display Options]\nBufferWidth=640\n");
}

TEST(IniWrite, SeveralKeysLandTogetherOrNotAtAll)
{
    WriteFile("several.ini", "[Display Options]\r\nWindowX=9\r\nLOD=0\r\n[Game Options]\r\nSounds=x\r\n");
    // LOD exists and is replaced where it stands; the other two are appended in array order.
    const char* const apszKeys[] = {"BufferWidth", "LOD", "Gamma"};
    const char* const apszValues[] = {"800", "3", "17020.00"};
    ASSERT_EQ(PlatIniWriteStrings("Display Options", apszKeys, apszValues, 3, "several.ini"), 1);
    EXPECT_EQ(ReadFile("several.ini"), "[Display Options]\r\nWindowX=9\r\nLOD=3\r\nBufferWidth=800\r\nGamma=17020.00\r\n"
                                       "[Game Options]\r\nSounds=x\r\n");
    // One refused value (or a missing one) leaves the file as it was, the keys before it too.
    const std::string sBefore = ReadFile("several.ini");
    // The bad value sits in the middle, so a writer that saved key by key would already have
    // changed BufferWidth to 5.
    const char* const apszBad[] = {"5", "1\nRootPath=/", "7"};
    EXPECT_EQ(PlatIniWriteStrings("Display Options", apszKeys, apszBad, 3, "several.ini"), 0);
    const char* const apszMissing[] = {"5", nullptr, "7"};
    EXPECT_EQ(PlatIniWriteStrings("Display Options", apszKeys, apszMissing, 3, "several.ini"), 0);
    EXPECT_EQ(PlatIniWriteStrings("Display Options", apszKeys, apszValues, 3, "No Such Folder\\several.ini"), 0);
    EXPECT_EQ(ReadFile("several.ini"), sBefore);
    EXPECT_FALSE(std::filesystem::exists("several.ini.new"));
}

// A name that is no ini file (a FIFO nobody writes to, a folder, one too large to be an ini)
// gives the defaults at once, is told apart from a missing file, and is never written over.
TEST(IniRead, ANameThatIsNoIniFileGivesTheDefaultsAtOnce)
{
    // A FIFO left from an earlier run would make mkfifo fail.
    std::filesystem::remove_all("odd names");
    std::filesystem::create_directories("odd names/folder.ini");
    ASSERT_EQ(mkfifo("odd names/fifo.ini", 0600), 0);
    // The valid K=5 comes first, so getting 42 shows that the file is refused whole, not read up
    // to a limit.
    WriteFile("odd names/huge.ini", "[S]\nK=5\n" + std::string(2 << 20, ';'));
    WriteFile("odd names/plain.ini", "[S]\nK=5\n");
    alarm(20);  // a read that waited would end the program here rather than hold the suite
    for (const char* pszName : {"odd names\\fifo.ini", "odd names\\folder.ini", "odd names\\huge.ini"}) {
        EXPECT_EQ(PlatIniFileState(pszName), -1) << pszName;
        EXPECT_EQ(PlatIniGetInt("S", "K", 42, pszName), 42) << pszName;
        char szOut[16];
        EXPECT_EQ(PlatIniGetString("S", "K", "dflt", szOut, sizeof(szOut), pszName), 4u) << pszName;
        EXPECT_STREQ(szOut, "dflt") << pszName;
        EXPECT_EQ(PlatIniWriteString("S", "K", "6", pszName), 0) << pszName;
    }
    // Cancels the alarm, which would otherwise end the program during a later test.
    alarm(0);
    EXPECT_EQ(PlatIniFileState("odd names\\plain.ini"), 1);
    EXPECT_EQ(PlatIniFileState("odd names\\missing.ini"), 0);
    // A path that runs through a regular file as if it were a folder counts as missing (0), not as
    // a wrong kind of file (-1).
    EXPECT_EQ(PlatIniFileState("odd names\\plain.ini\\below.ini"), 0);
    struct stat sInfo;
    // Checks the type on disk, since a write that put a new file in the FIFO's place would leave a
    // regular file here.
    ASSERT_EQ(stat("odd names/fifo.ini", &sInfo), 0);
    EXPECT_TRUE(S_ISFIFO(sInfo.st_mode));
    EXPECT_TRUE(std::filesystem::is_directory("odd names/folder.ini"));
}
