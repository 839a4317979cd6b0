/*
 * Checks the tokenizer on literal strings and then on files opened from a pack. Tokens() gathers a
 * whole text into kind and string pairs, which the first tests compare with expected lists. The
 * TextFilePack tests build and install a small pack first, then follow a record through open, read
 * and close, including a failed open and a repeated close.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lib/system/pack/pack.h"
#include "lib/system/textfile/textfile.h"
#include "tests/support/log_capture.h"
#include "tools/packbuild/packwrite.h"

namespace {

using Token = std::pair<int, std::string>;

// Every token of sText, the closing 999 included.
std::vector<Token> Tokens(const std::string& sText)
{
    std::vector<uint8_t> aucData(sText.begin(), sText.end());
    S_TextFile sFile = {aucData.data(), (uint32_t)aucData.size(), 0};
    std::vector<Token> tokens;
    char szToken[kTextTokenBytes];
    // Allows two calls more than there are bytes, enough for one token per byte plus the end. A
    // scanner that never reached the end would therefore give a wrong list instead of hanging the
    // test.
    for (size_t i = 0; i <= sText.size() + 1; ++i) {
        const int iKind = TextFileGetToken(szToken, &sFile);
        tokens.emplace_back(iKind, szToken);
        if (iKind == TEXT_TOKEN_END)
            break;
    }
    return tokens;
}

constexpr int W = TEXT_TOKEN_WORD;
constexpr int R = TEXT_TOKEN_REAL;
constexpr int I = TEXT_TOKEN_INTEGER;
constexpr int B = TEXT_TOKEN_BRACKET;
constexpr int E = TEXT_TOKEN_END;

}  // namespace

// Many rows differ only in where a comment starts. In "10// note\n20" the comment touches the
// digits and vanishes together with its newline, so the halves join as 1020; with a blank before
// the slashes, 10 and 20 stay apart.
TEST(TextFileTokens, FollowTheSeparatorAndCommentRules)
{
    // A hex escape takes in every hex digit that follows it, so the letters after the escapes here
    // are x, y and z. A zero byte in a literal would cut sText short.
    const struct {
        const char* pszWhat;
        std::string sText;
        std::vector<Token> expected;
    } kCases[] = {
        {"kinds", "width 640, depth 16.5 {",
         {{W, "width"}, {I, "640"}, {W, "depth"}, {R, "16.5"}, {B, "{"}, {E, ""}}},
        {"an exponent is a word", "-1.0e3", {{W, "-1.0e3"}, {E, ""}}},
        {"several points make a real", "1.2.3", {{R, "1.2.3"}, {E, ""}}},
        {"minus signs alone are integers", "- --5", {{I, "-"}, {I, "--5"}, {E, ""}}},
        {"brackets end tokens", "abc{def}", {{W, "abc"}, {B, "{"}, {W, "def"}, {B, "}"}, {E, ""}}},
        {"brackets stand alone", "[1]}{", {{B, "["}, {I, "1"}, {B, "]"}, {B, "}"}, {B, "{"}, {E, ""}}},
        {"line comment after a blank", "10 // note\n20", {{I, "10"}, {I, "20"}, {E, ""}}},
        {"line comment inside a token", "10// note\n20", {{I, "1020"}, {E, ""}}},
        {"last line a comment", "5\n// the end\n", {{I, "5"}, {E, ""}}},
        {"a comment ending the text drops the token", "20// last", {{E, ""}}},
        {"only comments and blanks", "  // one\n  /* two */\n\t// three\n   ", {{E, ""}}},
        {"a second line comment in column one is text", "// first\n// second line\n",
         {{W, "//"}, {W, "second"}, {W, "line"}, {E, ""}}},
        {"a block comment after a line comment is skipped", "// a\n/* b */c", {{W, "c"}, {E, ""}}},
        {"slash star slash is a whole comment", "a /*/ b", {{W, "a"}, {W, "b"}, {E, ""}}},
        {"block comment inside a token", "ab/* x */cd", {{W, "abcd"}, {E, ""}}},
        {"nothing is looked for right after a block comment", "/* c *//* d */x",
         {{W, "/*"}, {W, "d"}, {W, "*/x"}, {E, ""}}},
        {"an unclosed block comment ends the text", "5 /* open", {{I, "5"}, {E, ""}}},
        {"a block comment closing at the very end ends the text", "7 /* x */", {{I, "7"}, {E, ""}}},
        {"commas and control bytes separate", "1,2\x01x\x7fy",
         {{I, "1"}, {I, "2"}, {W, "x\x7fy"}, {E, ""}}},
        {"bytes from 128 separate", "x\xa0y\xffz", {{W, "x"}, {W, "y"}, {W, "z"}, {E, ""}}},
        {"a single slash is a word", "a / b", {{W, "a"}, {W, "/"}, {W, "b"}, {E, ""}}},
        {"empty text", "", {{E, ""}}},
        {"CR LF lines", "BEGIN\r\n 1.5\r\nEND\r\n", {{W, "BEGIN"}, {R, "1.5"}, {W, "END"}, {E, ""}}},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and pszWhat names the row that
    // failed.
    for (const auto& c : kCases)
        EXPECT_EQ(Tokens(c.sText), c.expected) << c.pszWhat;
}

// A caller may ask again after the end: each further call gives the end kind and an empty string,
// and leaves the position at the size.
TEST(TextFileTokens, TheEndRepeats)
{
    // A single byte with no terminator after it, so the scanner has to stop by the size field.
    std::vector<uint8_t> aucData = {'x'};
    S_TextFile sFile = {aucData.data(), 1, 0};
    char szToken[kTextTokenBytes];
    EXPECT_EQ(TextFileGetToken(szToken, &sFile), W);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TextFileGetToken(szToken, &sFile), E);
        EXPECT_STREQ(szToken, "");
        EXPECT_EQ(sFile.position, sFile.size);
    }
}

// The first token is 1002 characters long, a thousand sevens and ".5". The buffer keeps
// kTextTokenBytes - 1 of them plus the terminator, and the rest is consumed, not handed out as
// another token, which is why three tokens come back.
TEST(TextFileTokens, OverlongTokensAreCutToTheBuffer)
{
    const std::string sLong(1000, '7');
    const std::vector<Token> tokens = Tokens(sLong + ".5 next");
    // Fatal on mismatch, because the lines below index into the list.
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].first, R);  // the point past the cut still counts
    EXPECT_EQ(tokens[0].second, std::string(kTextTokenBytes - 1, '7'));
    EXPECT_EQ(tokens[1], Token(W, "next"));
}

class TextFilePack : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<S_PackMember> asMembers = {
            {"\\Camera\\cricketcam.opt", {'C', 'a', 'm', ' ', '1', '{', '}'}},
            {"\\empty.opt", {}},
        };
        std::string sError;
        // The pack must be written before it can be installed. A failed ASSERT here keeps the test
        // body from running.
        ASSERT_TRUE(PackWriteMembers(asMembers, "text.gob", &sError)) << sError;
        ASSERT_EQ(hpf_install("text.gob"), 1);
    }
    // Uninstalls the pack so that the next test's SetUp starts without one.
    void TearDown() override { hpf_shutdown(); }
};

TEST_F(TextFilePack, OpenReadsAWholeMember)
{
    S_TextFile sFile;
    // The case differs from the member name given in SetUp, so this also checks that lookup
    // ignores case. The size expected below is the seven bytes of "Cam 1{}".
    ASSERT_EQ(TextFileOpen(&sFile, PACK_DATA_ROOT "\\CAMERA\\CricketCam.opt"), 0);
    EXPECT_EQ(sFile.size, 7u);
    EXPECT_EQ(sFile.position, 0u);
    char szToken[kTextTokenBytes];
    EXPECT_EQ(TextFileGetToken(szToken, &sFile), W);
    EXPECT_STREQ(szToken, "Cam");
    EXPECT_EQ(TextFileGetToken(szToken, &sFile), I);
    EXPECT_EQ(TextFileGetToken(szToken, &sFile), B);
    EXPECT_EQ(TextFileGetToken(szToken, &sFile), B);
    EXPECT_EQ(TextFileGetToken(szToken, &sFile), E);
    EXPECT_EQ(TextFileClose(&sFile), 0);
    // The record is emptied, so a second close cannot free twice.
    EXPECT_EQ(TextFileClose(&sFile), -1);

    // An empty member still opens with 0, unlike a missing one, and its first token is already the
    // end.
    ASSERT_EQ(TextFileOpen(&sFile, PACK_DATA_ROOT "\\empty.opt"), 0);
    EXPECT_EQ(TextFileGetToken(szToken, &sFile), E);
    EXPECT_EQ(TextFileClose(&sFile), 0);
}

TEST_F(TextFilePack, AMissingFileReadsAsEmpty)
{
    // Has to exist before the open, or the logged line would not be captured.
    LogCapture log;
    S_TextFile sFile;
    // sFile starts uninitialised, so a failed open must itself set the fields that the token and
    // close calls below depend on.
    EXPECT_EQ(TextFileOpen(&sFile, PACK_DATA_ROOT "\\Camera\\missing.opt"), -1);
    EXPECT_EQ(sFile.data, nullptr);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "hpf_open(): Unable to locate file " PACK_DATA_ROOT "\\Camera\\missing.opt in gob file.\n");
    // Filled beforehand to show that the end token really writes an empty string.
    char szToken[kTextTokenBytes] = "junk";
    EXPECT_EQ(TextFileGetToken(szToken, &sFile), E);
    EXPECT_STREQ(szToken, "");
    EXPECT_EQ(TextFileClose(&sFile), -1);
    // A null record is refused even though the named member exists.
    EXPECT_EQ(TextFileOpen(nullptr, PACK_DATA_ROOT "\\empty.opt"), -1);
}
