/*
 * Checks the pack reader from the outside: a small pack is written to disk, installed, and then
 * opened, read, sought and closed through the hpf_ calls. The installed pack and the open hook are
 * shared by the whole process, so the fixture sets them up before each test and clears them after
 * it. Most tests go through Open, which puts the data root in front of a member path. Log lines
 * are captured as well, because some refusals are meant to log and others to stay silent; taking
 * the lines also empties the capture for the next check.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/system/pack/pack.h"
#include "tests/support/log_capture.h"
#include "tools/packbuild/packwrite.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Adds no separator, so the relative part has to bring its own leading backslash.
std::string DataPath(const std::string& sRelative)
{
    return PACK_DATA_ROOT + sRelative;
}

// A pack built the way the build makes the game's, installed for each test.
class PackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_log.Listening());
        std::vector<S_PackMember> asMembers = {
            {"\\Frontend\\Ten.bin", Bytes("0123456789")},
            {"\\Lines\\crlf.txt", Bytes("a\r\nb")},
            {"\\Lines\\cr.txt", Bytes("a\rb\n")},
            {"\\Lines\\long.txt", Bytes("abcdefghij\nk")},
            {"\\Empty.txt", {}},
            {"\\configs\\oneday10.cfg", Bytes("Overs 10\n")},
        };
        std::string sError;
        ASSERT_TRUE(PackWriteMembers(asMembers, "test.gob", &sError)) << sError;
        ASSERT_EQ(hpf_install("test.gob"), 1);
        // Throws away whatever building and installing logged, so a test sees just the lines it
        // caused itself.
        m_log.Take();
    }
    // The hook goes first: it would otherwise outlive a test that stopped at a failed ASSERT and
    // be called by the next one.
    void TearDown() override
    {
        hpf_set_open_hook(nullptr);
        hpf_shutdown();
    }

    // The full path is a temporary that dies on return, so tests that compare szName afterwards
    // rely on the handle holding its own copy of the name.
    S_HpfFile* Open(const std::string& sRelative, const char* pszMode = "rb")
    {
        return hpf_open(DataPath(sRelative).c_str(), pszMode);
    }

    LogCapture m_log;
};

}  // namespace

TEST_F(PackTest, OpensAMemberByAnyLetterCaseOfItsPath)
{
    for (const char* pszPath : {"\\Frontend\\Ten.bin", "\\FRONTEND\\TEN.BIN", "\\frontend\\ten.bin",
                                "\\fRoNtEnD\\tEn.BiN"}) {
        S_HpfFile* psFile = Open(pszPath);
        ASSERT_NE(psFile, nullptr) << pszPath;
        char acBuffer[16] = {};
        // Asks for 16 bytes of a 10-byte member; the count that comes back is what was there.
        EXPECT_EQ(hpf_read(acBuffer, 1, sizeof(acBuffer), psFile), 10u);
        EXPECT_EQ(std::string(acBuffer, 10), "0123456789");
        // The handle keeps the path in the caller's letter case, not in the case stored in the
        // pack.
        EXPECT_STREQ(psFile->szName, DataPath(pszPath).c_str());
        EXPECT_EQ(hpf_close(psFile), 0);
        EXPECT_EQ(hpf_exists(DataPath(pszPath).c_str()), 1);
    }
    EXPECT_TRUE(m_log.Take().empty());
}

TEST_F(PackTest, ForwardSlashesAndAWrongPrefixAreNotFound)
{
    const std::string asPaths[] = {
        DataPath("/Frontend/Ten.bin"),
        // One character short of the data root: the key then loses its leading backslash.
        std::string(PACK_DATA_ROOT).substr(1) + "\\Frontend\\Ten.bin",
        DataPath("\\Frontend\\Ten.bin.bak"),
    };
    for (const std::string& sPath : asPaths) {
        EXPECT_EQ(hpf_exists(sPath.c_str()), 0);
        EXPECT_EQ(hpf_find(sPath.c_str()), -1);
        EXPECT_EQ(hpf_open(sPath.c_str(), "rb"), nullptr);
        const std::vector<std::string> lines = m_log.Take();
        // Three lookups failed but one line was logged: hpf_exists and hpf_find stay silent and
        // hpf_open does the reporting.
        ASSERT_EQ(lines.size(), 1u) << sPath;
        EXPECT_EQ(lines[0], "hpf_open(): Unable to locate file " + sPath + " in gob file.\n");
    }
}

TEST_F(PackTest, ReadsStopAtTheEndAndTheNextReadSetsEof)
{
    S_HpfFile* psFile = Open("\\Frontend\\Ten.bin");
    ASSERT_NE(psFile, nullptr);
    char acBuffer[16];
    // Each read asks for 2 * 2 = 4 bytes of a 10-byte member, so the cursor goes 0, 4, 8, 10, 10.
    // The third read gets 2 bytes, and falling short is what sets eof.
    const size_t kExpected[] = {4, 4, 2, 0};
    const int kEof[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hpf_read(acBuffer, 2, 2, psFile), kExpected[i]) << "read " << i;
        EXPECT_EQ(hpf_eof(psFile), kEof[i]) << "read " << i;
    }
    EXPECT_EQ(hpf_tell(psFile), 10);

    // Exactly the member's size: no eof yet; the next read gives 0 and sets it.
    hpf_seek(psFile, 0, 0);
    EXPECT_EQ(hpf_read(acBuffer, 10, 1, psFile), 10u);
    EXPECT_EQ(hpf_eof(psFile), 0);
    EXPECT_EQ(hpf_read(acBuffer, 1, 1, psFile), 0u);
    EXPECT_EQ(hpf_eof(psFile), 1);
    EXPECT_EQ(hpf_close(psFile), 0);
}

TEST_F(PackTest, ReadReturnsBytesNotElements)
{
    S_HpfFile* psFile = Open("\\Frontend\\Ten.bin");
    ASSERT_NE(psFile, nullptr);
    uint32_t auWords[4];
    // 16 bytes are asked for and 10 arrive. The answer is 10, where fread would say 2 whole
    // elements.
    EXPECT_EQ(hpf_read(auWords, sizeof(uint32_t), 4, psFile), 10u);
    // A product that overflows is as good as "everything".
    hpf_seek(psFile, 0, 0);
    // auWords holds 16 bytes, so the request has to be cut to the 10 bytes left in the member
    // before anything is copied.
    EXPECT_EQ(hpf_read(auWords, SIZE_MAX, 2, psFile), 10u);
    hpf_close(psFile);
}

TEST_F(PackTest, SeekAndTell)
{
    S_HpfFile* psFile = Open("\\Frontend\\Ten.bin");
    ASSERT_NE(psFile, nullptr);
    char c = 0;

    // Unlike fseek, a seek to the end sets eof by itself, with no read needed, and a seek back
    // clears it.
    EXPECT_EQ(hpf_seek(psFile, 0, 2), 0);
    EXPECT_EQ(hpf_eof(psFile), 1);
    EXPECT_EQ(hpf_tell(psFile), 10);
    EXPECT_EQ(hpf_seek(psFile, 0, 0), 0);
    EXPECT_EQ(hpf_eof(psFile), 0);
    EXPECT_EQ(hpf_tell(psFile), 0);

    EXPECT_EQ(hpf_seek(psFile, 3, 0), 0);
    EXPECT_EQ(hpf_seek(psFile, 2, 1), 0);
    EXPECT_EQ(hpf_tell(psFile), 5);
    EXPECT_EQ(hpf_read(&c, 1, 1, psFile), 1u);
    EXPECT_EQ(c, '5');
    // Two before the end is offset 8; the read that follows leaves the cursor at 9, the value the
    // refused seek below must preserve.
    EXPECT_EQ(hpf_seek(psFile, -2, 2), 0);
    EXPECT_EQ(hpf_read(&c, 1, 1, psFile), 1u);
    EXPECT_EQ(c, '8');

    // Before the start: refused, nothing moves. Past the end: stops at the end.
    EXPECT_EQ(hpf_seek(psFile, -100, 1), -1);
    EXPECT_EQ(hpf_tell(psFile), 9);
    EXPECT_EQ(hpf_seek(psFile, 1000, 0), 0);
    EXPECT_EQ(hpf_tell(psFile), 10);
    EXPECT_EQ(hpf_eof(psFile), 1);
    // 10 + LONG_MAX does not fit in a long, so this checks that the sum is clamped to the end and
    // does not wrap to a negative position.
    EXPECT_EQ(hpf_seek(psFile, LONG_MAX, 1), 0);
    EXPECT_EQ(hpf_tell(psFile), 10);
    EXPECT_EQ(hpf_seek(psFile, LONG_MIN, 2), -1);

    // An unknown origin leaves the cursor but still updates eof.
    hpf_seek(psFile, 4, 0);
    EXPECT_EQ(hpf_seek(psFile, 7, 9), 0);
    EXPECT_EQ(hpf_tell(psFile), 4);
    EXPECT_EQ(hpf_eof(psFile), 0);
    hpf_close(psFile);
}

TEST_F(PackTest, LineReads)
{
    struct Case {
        const char* pszMember;
        int iLength;
        std::vector<std::string> lines;  // until NULL
    };
    // The long line shows the split: with length 5 each call gives at most 4 characters, so
    // abcdefghij and its newline come as abcd, efgh, and ij with the newline. CR LF and a lone CR
    // both arrive as one newline.
    const Case kCases[] = {
        {"\\Lines\\crlf.txt", 64, {"a\n", "b"}},
        // A lone CR ends a line too, and the byte after it is kept.
        {"\\Lines\\cr.txt", 64, {"a\n", "b\n"}},
        // At most length - 1 characters per call.
        {"\\Lines\\long.txt", 5, {"abcd", "efgh", "ij\n", "k"}},
        {"\\Empty.txt", 64, {}},
    };
    for (const Case& c : kCases) {
        S_HpfFile* psFile = Open(c.pszMember);
        ASSERT_NE(psFile, nullptr);
        char szLine[64];
        for (const std::string& sLine : c.lines) {
            // Success answers with the caller's own buffer, as fgets does.
            ASSERT_EQ(hpf_gets(szLine, c.iLength, psFile), szLine) << c.pszMember;
            EXPECT_EQ(std::string(szLine), sLine) << c.pszMember;
        }
        EXPECT_EQ(hpf_gets(szLine, c.iLength, psFile), nullptr) << c.pszMember;
        EXPECT_EQ(hpf_eof(psFile), 1) << c.pszMember;
        hpf_close(psFile);
    }

    S_HpfFile* psFile = Open("\\Lines\\crlf.txt");
    char szLine[4];
    // Length 1 has room for the terminator alone and length 0 not even for that. Both give NULL
    // without setting eof, so NULL does not by itself mean the member has ended.
    EXPECT_EQ(hpf_gets(szLine, 1, psFile), nullptr);
    EXPECT_EQ(hpf_gets(szLine, 0, psFile), nullptr);
    EXPECT_EQ(hpf_eof(psFile), 0);
    hpf_close(psFile);
}

// A refused mode gives a null handle and no log line, unlike a path that is not found. A plus sign
// anywhere in the mode is enough to refuse it, and so is a null mode.
TEST_F(PackTest, ModesThatWriteAreRefusedSilently)
{
    for (const char* pszMode : {"r", "rb", "rt"}) {
        S_HpfFile* psFile = Open("\\Frontend\\Ten.bin", pszMode);
        EXPECT_NE(psFile, nullptr) << pszMode;
        hpf_close(psFile);
    }
    for (const char* pszMode : {"w", "wb", "r+", "rb+", "r+b", "a", "ab", "a+", "w+"})
        EXPECT_EQ(Open("\\Frontend\\Ten.bin", pszMode), nullptr) << pszMode;
    EXPECT_EQ(Open("\\Frontend\\Ten.bin", nullptr), nullptr);
    EXPECT_TRUE(m_log.Take().empty());
}

TEST_F(PackTest, ClosingAHandleThatWasNeverReadAnswersMinusOne)
{
    // The handle is freed all the same; the leak checker holds us to it.
    EXPECT_EQ(hpf_close(Open("\\Frontend\\Ten.bin")), -1);
    EXPECT_EQ(hpf_close(nullptr), -1);

    S_HpfFile* psFile = Open("\\Frontend\\Ten.bin");
    EXPECT_EQ(hpf_tell(psFile), 0);
    // Opening and hpf_tell load nothing. The first read fetches the member, sets uLoaded and
    // clears uOpen, and hpf_close answers 0 from then on and -1 before.
    EXPECT_EQ(psFile->uOpen, 1u);
    EXPECT_EQ(psFile->uLoaded, 0u);
    EXPECT_EQ(psFile->pucBuffer, nullptr);
    char c;
    hpf_read(&c, 1, 1, psFile);
    EXPECT_EQ(psFile->uOpen, 0u);
    EXPECT_EQ(psFile->uLoaded, 1u);
    EXPECT_EQ(hpf_close(psFile), 0);
}

TEST_F(PackTest, OpenWithBufferLoadsIntoTheCallersBufferAndLeavesItThere)
{
    // Exactly the member's size: a load that wrote one byte more would run off the end of the
    // array.
    char acBuffer[10] = {};
    S_HpfFile* psFile = PackOpenWithBuffer(DataPath("\\frontend\\ten.bin").c_str(), "rb", acBuffer);
    ASSERT_NE(psFile, nullptr);
    EXPECT_EQ(psFile->uOwnsBuffer, 0u);
    char acOut[10];
    EXPECT_EQ(hpf_read(acOut, 1, 10, psFile), 10u);
    EXPECT_EQ(std::string(acBuffer, 10), "0123456789");
    EXPECT_EQ(hpf_close(psFile), 0);  // a stack buffer: freeing it would be caught

    EXPECT_EQ(PackOpenWithBuffer(DataPath("\\nothing.bin").c_str(), "rb", acBuffer), nullptr);
    const std::vector<std::string> lines = m_log.Take();
    // One failed call leaves two lines; the second is PackOpenWithBuffer's own, after the one from
    // the open beneath it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "PackOpenWithBuffer(): Failed to open " + DataPath("\\nothing.bin") + "\n");
}

TEST_F(PackTest, ExtractWritesTheWholeMember)
{
    FILE* pFile = tmpfile();
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(hpf_extract(DataPath("\\CONFIGS\\oneday10.cfg").c_str(), pFile), 1);
    EXPECT_EQ(hpf_extract(DataPath("\\configs\\missing.cfg").c_str(), pFile), 0);
    EXPECT_EQ(hpf_extract(DataPath("\\Empty.txt").c_str(), pFile), 1);
    rewind(pFile);
    char acText[32] = {};
    // The file holds 9 bytes after three calls: the missing member and the empty one added
    // nothing. Their answers differ, though, 0 for missing and 1 for empty.
    EXPECT_EQ(fread(acText, 1, sizeof(acText), pFile), 9u);
    EXPECT_STREQ(acText, "Overs 10\n");
    fclose(pFile);
}

TEST_F(PackTest, TheOpenHookSeesEveryHandle)
{
    // Static so that the lambda can reach it without a capture, and cleared first because it keeps
    // its contents if the test is run again in the same process.
    static std::vector<std::string> s_seen;
    s_seen.clear();
    hpf_set_open_hook([](S_HpfFile* psFile) { s_seen.push_back(psFile->szName); });
    hpf_close(Open("\\Frontend\\Ten.bin"));
    EXPECT_EQ(Open("\\Frontend\\Missing.bin"), nullptr);
    hpf_set_open_hook(nullptr);
    hpf_close(Open("\\Empty.txt"));
    // One entry from three opens: the hook is not called for a failed open, and the last open came
    // after it was removed.
    ASSERT_EQ(s_seen.size(), 1u);
    EXPECT_EQ(s_seen[0], DataPath("\\Frontend\\Ten.bin"));
}

TEST_F(PackTest, AnEmptyMemberReadsAsEnded)
{
    S_HpfFile* psFile = Open("\\Empty.txt");
    ASSERT_NE(psFile, nullptr);
    char c;
    // A request for no bytes falls short of nothing, so eof stays 0 even though the member is
    // empty; asking for one byte sets it.
    EXPECT_EQ(hpf_read(&c, 1, 0, psFile), 0u);
    EXPECT_EQ(hpf_eof(psFile), 0);
    EXPECT_EQ(hpf_read(&c, 1, 1, psFile), 0u);
    EXPECT_EQ(hpf_eof(psFile), 1);
    EXPECT_EQ(hpf_close(psFile), 0);
}

// Two handles on one member each have their own cursor: the seek to 5 on one leaves the other at
// 3.
TEST_F(PackTest, HandlesAreIndependent)
{
    S_HpfFile* psA = Open("\\Frontend\\Ten.bin");
    S_HpfFile* psB = Open("\\Frontend\\Ten.bin");
    char a[3] = {}, b[3] = {};
    hpf_read(a, 1, 3, psA);
    hpf_seek(psB, 5, 0);
    hpf_read(b, 1, 3, psB);
    EXPECT_EQ(std::string(a, 3), "012");
    EXPECT_EQ(std::string(b, 3), "567");
    EXPECT_EQ(hpf_tell(psA), 3);
    hpf_close(psA);
    hpf_close(psB);
}

TEST_F(PackTest, PathsOfTheRootLengthOrTooLongAreRefused)
{
    const std::string sLong = DataPath("\\" + std::string(300, 'x'));
    EXPECT_EQ(hpf_open(sLong.c_str(), "rb"), nullptr);
    EXPECT_EQ(hpf_open(PACK_DATA_ROOT, "rb"), nullptr);
    EXPECT_EQ(hpf_open("Ten.bin", "rb"), nullptr);
    EXPECT_EQ(hpf_open(nullptr, "rb"), nullptr);
    const std::vector<std::string> lines = m_log.Take();
    // One line per refused path, the null one included.
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& sLine : lines)
        EXPECT_EQ(sLine.rfind("hpf_open(): Unable to locate file ", 0), 0u) << sLine;
}

TEST_F(PackTest, AfterShutdownNothingIsFound)
{
    S_HpfFile* psLoaded = Open("\\Frontend\\Ten.bin");
    char c;
    // This read loads the member and moves the cursor to 1, which is why the read after the
    // shutdown gives '1'.
    hpf_read(&c, 1, 1, psLoaded);
    S_HpfFile* psUnloaded = Open("\\Frontend\\Ten.bin");
    hpf_shutdown();

    EXPECT_EQ(hpf_exists(DataPath("\\Frontend\\Ten.bin").c_str()), 0);
    EXPECT_EQ(Open("\\Frontend\\Ten.bin"), nullptr);
    // A loaded handle keeps its copy; one that never loaded now cannot.
    EXPECT_EQ(hpf_read(&c, 1, 1, psLoaded), 1u);
    EXPECT_EQ(c, '1');
    EXPECT_EQ(hpf_read(&c, 1, 1, psUnloaded), 0u);
    EXPECT_EQ(hpf_eof(psUnloaded), 1);
    EXPECT_EQ(hpf_close(psLoaded), 0);
    EXPECT_EQ(hpf_close(psUnloaded), -1);
    // A second install of the same pack works, and a repeated one does not leak.
    EXPECT_EQ(hpf_install("test.gob"), 1);
    // Installing again without a shutdown in between has to replace the pack already installed.
    EXPECT_EQ(hpf_install("test.gob"), 1);
    EXPECT_EQ(hpf_exists(DataPath("\\Frontend\\Ten.bin").c_str()), 1);
}
