// The token reader and the three tuning formats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "lib/batsman/batsman.h"
#include "tests/batsman/text_file.h"
#include "tests/support/log_capture.h"

namespace {

using Token = std::pair<int, std::string>;

// Collects the kind and text of each token up to and including the end token. The reader keeps its
// place between calls only through uPos, so one variable has to serve the whole loop.
std::vector<Token> Tokens(const std::string& sText)
{
    std::vector<Token> tokens;
    uint64_t uPos = 0;
    char szToken[kCfgTokenBytes];
    // A token takes at least one byte, so n bytes give at most n tokens and the end: "a;b" gives 3
    // and the end. The bound of n + 2 calls lets a reader that stops advancing fail the comparison
    // instead of hanging the test.
    for (size_t i = 0; i <= sText.size() + 1; ++i) {
        int iKind = CfgNextToken(szToken, sText.size(), (const uint8_t*)sText.data(), &uPos);
        // The text is kept for the end token too, so the expected empty string checks that the
        // reader clears the buffer there.
        tokens.emplace_back(iKind, szToken);
        if (iKind == CFG_TOKEN_END)
            break;
    }
    return tokens;
}

constexpr int I = CFG_TOKEN_INTEGER;
constexpr int R = CFG_TOKEN_REAL;
constexpr int W = CFG_TOKEN_WORD;
constexpr int S = CFG_TOKEN_SEMICOLON;
constexpr int E = CFG_TOKEN_END;

// Both strings must stand in the same line. A file name in one message and the key in another do
// not count.
bool Mentions(const std::vector<std::string>& asLines, const char* pszA, const char* pszB)
{
    for (const std::string& s : asLines) {
        if (s.find(pszA) != std::string::npos && s.find(pszB) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

TEST(CfgTokens, KindsAndSeparators)
{
    // The text is a std::string with an explicit length because one case holds a NUL: "\000" takes
    // exactly three octal digits, so the 2 after it is a character of its own and the text has 7
    // bytes. The high-byte literal is split in two because a hex escape would otherwise take in
    // the "cd" as well.
    const struct {
        const char* pszWhat;
        std::string sText;
        std::vector<Token> expected;
    } kCases[] = {
        {"a minus alone is an integer", "-", {{I, "-"}, {E, ""}}},
        {"reals need a point", "1.5 . 12", {{R, "1.5"}, {R, "."}, {I, "12"}, {E, ""}}},
        {"a digit then letters is a word", "6Hit", {{W, "6Hit"}, {E, ""}}},
        {"a semicolon stands alone", "a;b", {{W, "a"}, {S, ";"}, {W, "b"}, {E, ""}}},
        {"a comma separates", "x,y", {{W, "x"}, {W, "y"}, {E, ""}}},
        {"high bytes separate", "ab\xe9" "cd", {{W, "ab"}, {W, "cd"}, {E, ""}}},
        {"control bytes and NUL separate", std::string("1\0002\t3\r\n", 7),
         {{I, "1"}, {I, "2"}, {I, "3"}, {E, ""}}},
        {"only separators is the end", "  \n\t ", {{E, ""}}},
        {"empty text", "", {{E, ""}}},
        {"semicolons back to back", ";;", {{S, ";"}, {S, ";"}, {E, ""}}},
        {"a keyword after a semicolon still reads", "; Six 5", {{S, ";"}, {W, "Six"}, {I, "5"}, {E, ""}}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Tokens(c.sText), c.expected) << c.pszWhat;
}

TEST(CfgTokens, LongTokensAreCutWithoutOverrun)
{
    // 100 digits then a letter: the kind follows the whole token, the text the first 63.
    std::string sLong(100, '7');
    // The x is the 101st character, well past the 63 that are stored. The stored text is therefore
    // all digits, and only a reader that classifies the full token answers word.
    sLong += "x next";
    // The 8 spare bytes filled with '#' show a write past the size the reader is allowed,
    // including a terminator placed one too far.
    char szToken[kCfgTokenBytes + 8];
    memset(szToken, '#', sizeof(szToken));
    uint64_t uPos = 0;
    int bCut = 0;
    int iKind = CfgNextToken(szToken, sLong.size(), (const uint8_t*)sLong.data(), &uPos, &bCut);
    EXPECT_EQ(iKind, CFG_TOKEN_WORD);
    EXPECT_EQ(bCut, 1);
    EXPECT_EQ(strlen(szToken), kCfgTokenBytes - 1);
    EXPECT_EQ(szToken[kCfgTokenBytes], '#');  // nothing written past the buffer
    // The second call must start after the whole 101-byte token. Had the position moved only by
    // the 63 stored characters, the remaining digits would come back here instead of "next". The
    // cut flag must also drop back to 0 for a token that fits.
    iKind = CfgNextToken(szToken, sLong.size(), (const uint8_t*)sLong.data(), &uPos, &bCut);
    EXPECT_EQ(iKind, CFG_TOKEN_WORD);
    EXPECT_STREQ(szToken, "next");
    EXPECT_EQ(bCut, 0);
}

TEST(CfgTokens, ANullBufferOrPositionIsTheEnd)
{
    char szToken[kCfgTokenBytes];
    // Position 5 lies beyond the 3 bytes given, so the first call checks a start that is already
    // outside the text.
    uint64_t uPos = 5;
    EXPECT_EQ(CfgNextToken(szToken, 3, (const uint8_t*)"abc", &uPos), CFG_TOKEN_END);
    EXPECT_EQ(CfgNextToken(szToken, 3, NULL, &uPos), CFG_TOKEN_END);
    EXPECT_EQ(CfgNextToken(szToken, 3, (const uint8_t*)"abc", NULL), CFG_TOKEN_END);
    EXPECT_EQ(CfgNextToken(NULL, 3, (const uint8_t*)"abc", &uPos), CFG_TOKEN_END);
}

TEST(FieldPhysics, ValuesNeedAPointAndRowsGoInFileOrder)
{
    // iRow is the row to look at, not the number written after Condition: "Condition 3" as the
    // first entry is checked in row 0. An expected 0 means that nothing was stored, since the rows
    // start zeroed.
    const struct {
        const char* pszWhat;
        const char* pszText;
        int iRow;
        float fVelToSpin;
        float fHardness;
    } kCases[] = {
        {"a real sets the value", "Condition 0 VelToSpin 0.2", 0, 0.2f, 0.0f},
        {"an integer does not", "Condition 0 VelToSpin 1", 0, 0.0f, 0.0f},
        {"the number labels, the order decides", "Condition 3 Hardness 0.5", 0, 0.0f, 0.5f},
        {"the second Condition is row 1", "Condition 7 Condition 7 Hardness 0.25", 1, 0.0f, 0.25f},
        {"values before any Condition go nowhere", "Hardness 0.9 Condition 0", 0, 0.0f, 0.0f},
        {"a Condition without a number selects nothing", "Condition x Hardness 0.9", 0, 0.0f, 0.0f},
    };
    for (const auto& c : kCases) {
        S_FieldPhysics asRows[kFieldPhysicsRows] = {};
        TestCfgFile sFile(c.pszText);
        // Ignored values and stray words are not failures: the parser returns 0 for all of these
        // texts.
        EXPECT_EQ(FieldPhysicsParse(sFile.Get(), asRows, "test"), 0);
        EXPECT_FLOAT_EQ(asRows[c.iRow].fVelToSpin, c.fVelToSpin) << c.pszWhat;
        EXPECT_FLOAT_EQ(asRows[c.iRow].fHardness, c.fHardness) << c.pszWhat;
    }
}

TEST(FieldPhysics, ASixthConditionSelectsNothing)
{
    S_FieldPhysics asRows[kFieldPhysicsRows] = {};
    std::string sText;
    // Writes 0.1 to 0.5 into rows 0 to 4. Joining "0." and the digit works only while i + 1 has a
    // single digit.
    for (int i = 0; i < 5; ++i)
        sText += "Condition " + std::to_string(i) + " SpinReduce 0." + std::to_string(i + 1) + "\n";
    // This value must vanish. If the extra Condition left the previous row selected, row 4 would
    // read 0.9 instead of 0.5.
    sText += "Condition 5 SpinReduce 0.9\n";
    TestCfgFile sFile(sText);
    FieldPhysicsParse(sFile.Get(), asRows, "test");
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(asRows[i].fSpinReduce, 0.1f * (i + 1)) << i;
}

TEST(OneDay, FixedPointRowsAndTheirLimit)
{
    S_OneDayConfig sRecord = {};
    // The integers are in units of 1/65536, so 16384 becomes 0.25. Six closes a row, which is why
    // the second Def lands in row 1.
    TestCfgFile sFile("Def 16384 Mod 32768 Agg 0.5 Six 65536\nDef 65536 Six 0\n");
    OneDayConfigParse(sFile.Get(), &sRecord, "test");
    EXPECT_FLOAT_EQ(sRecord.asRows[0].fDef, 0.25f);
    EXPECT_FLOAT_EQ(sRecord.asRows[0].fMod, 0.5f);
    EXPECT_FLOAT_EQ(sRecord.asRows[0].fAgg, 0.0f);  // 0.5 is not an integer: nothing stored
    EXPECT_FLOAT_EQ(sRecord.asRows[0].fSix, 1.0f);
    EXPECT_FLOAT_EQ(sRecord.asRows[1].fDef, 1.0f);

    // Rows beyond the 42nd are dropped, nothing is written past the record.
    S_OneDayConfig asTwo[2] = {};
    std::string sRows;
    for (int i = 0; i < 50; ++i)
        sRows += "Six " + std::to_string((i + 1) * 100) + "\n";
    TestCfgFile sMany(sRows);
    OneDayConfigParse(sMany.Get(), &asTwo[0], "test");
    EXPECT_FLOAT_EQ(asTwo[0].asRows[41].fSix, 4200.0f / 65536.0f);
    EXPECT_EQ(asTwo[1].aiRunRate[0], 0);
}

TEST(OneDay, RunRateLinesKeepTheirSecondNumber)
{
    // The first number of a pair is needed but not kept: "RunRate 1 6" stores 6. In "RunRate 1 x
    // 7" the x ends the entry before its second number, so the 7 is stray and nothing is stored.
    const struct {
        const char* pszWhat;
        const char* pszText;
        std::vector<int> expected;
    } kCases[] = {
        {"two lines", "RunRate 1 6\nRunRate 2 8\n", {6, 8}},
        // A one-number line swallows the next RunRate as its ending word; that line's
        // numbers are stray, and the pending first number pairs with the next line's first.
        {"a short line", "RunRate 1\nRunRate 2 8\nRunRate 3 9\n", {3}},
        {"a word ends the line", "RunRate 1 x 7\n", {}},
        {"at most seven", "RunRate 0 1 RunRate 0 2 RunRate 0 3 RunRate 0 4 RunRate 0 5 "
                          "RunRate 0 6 RunRate 0 7 RunRate 0 8",
         {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : kCases) {
        S_OneDayConfig sRecord = {};
        TestCfgFile sFile(c.pszText);
        OneDayConfigParse(sFile.Get(), &sRecord, "test");
        std::vector<int> stored;
        // The record starts zeroed, so the first 0 marks the end of what was stored. The cases
        // therefore use only nonzero second numbers.
        for (int i = 0; i < kOneDayRunRates && sRecord.aiRunRate[i] != 0; ++i)
            stored.push_back(sRecord.aiRunRate[i]);
        EXPECT_EQ(stored, c.expected) << c.pszWhat;
    }
}

TEST(OneDay, StrokeProbIsSkipped)
{
    S_OneDayConfig sRecord = {};
    // After three numbers StrokeProb is complete and the next word, Six, is read as a key again.
    // With a single number it is still waiting when Def arrives. That first Six has closed row 0,
    // so a Def that was read would show up in row 1.
    TestCfgFile sFile("StrokeProb 1 2 3 Six 65536 StrokeProb 4 Def 32768");
    OneDayConfigParse(sFile.Get(), &sRecord, "test");
    EXPECT_FLOAT_EQ(sRecord.asRows[0].fSix, 1.0f);
    // "StrokeProb 4 Def" ends at the word Def, which is consumed with it.
    EXPECT_FLOAT_EQ(sRecord.asRows[1].fDef, 0.0f);
}

TEST(Difficulty, EveryKeyFillsItsSlot)
{
    std::string sText;
    const char* apszKeys[] = {"DiffLevel", "CpuBatsmanType2", "Normal", "MaxTrajAdjust",
                              "BallSwingNightL"};
    for (const char* pszKey : apszKeys)
        ASSERT_GE(DifficultyKeyword(pszKey), 0) << pszKey;
    // Exact indices are checked, not just a match, so a change that renumbers the keys fails here.
    EXPECT_EQ(DifficultyKeyword("Normal"), 33);
    EXPECT_EQ(DifficultyKeyword("BallSwingNightL"), 61);
    EXPECT_EQ(DifficultyKeyword("normal"), -1);  // keys are case-sensitive

    S_DifficultyConfig sRecord = {};
    // Four values have a point and are stored. MaxTrajAdjust has the plain integer 3, so its field
    // keeps the 0 it started with.
    TestCfgFile sFile("DiffLevel 1.5\nCpuBatsmanType2 0.08\nNormal 2.25\nMaxTrajAdjust 3\n"
                      "BallSwingNightL -0.5\n");
    DifficultyConfigParse(sFile.Get(), &sRecord, "test");
    EXPECT_FLOAT_EQ(sRecord.fDiffLevel, 1.5f);
    EXPECT_FLOAT_EQ(sRecord.fCpuBatsmanType2, 0.08f);
    EXPECT_FLOAT_EQ(sRecord.fNormal, 2.25f);
    EXPECT_FLOAT_EQ(sRecord.fMaxTrajAdjust, 0.0f);  // an integer value is ignored
    EXPECT_FLOAT_EQ(sRecord.fBallSwingNightL, -0.5f);
}

TEST(Difficulty, HugeValuesStayFinite)
{
    S_DifficultyConfig sRecord = {};
    // Each number is exactly 63 characters long, the most a token holds uncut: 61 nines and ".0",
    // or a minus, 60 nines and ".0". The values, near 1e61 and -1e60, are far beyond the float
    // range of about 3.4e38, so a plain conversion would give infinity.
    TestCfgFile sFile("ScoreBias 9" + std::string(60, '9') + ".0 Fast -" + std::string(60, '9') + ".0");
    DifficultyConfigParse(sFile.Get(), &sRecord, "test");
    EXPECT_TRUE(std::isfinite(sRecord.fScoreBias));
    EXPECT_GT(sRecord.fScoreBias, 1e30f);
    EXPECT_LT(sRecord.fFast, -1e30f);
}

TEST(Difficulty, ProblemsAreLoggedWithTheFileAndKey)
{
    LogCapture sLog;
    // Without a working capture the missing messages below would be blamed on the parser, so the
    // test stops here.
    ASSERT_TRUE(sLog.Listening());
    S_DifficultyConfig sRecord = {};
    // Slow does not appear in the text. A nonzero start tells a field left alone from one reset to
    // 0.
    sRecord.fSlow = 7.0f;
    // Two different problems: DiffLvl is not a known key, and Fast is known but has an integer
    // where a real is needed. Each must be logged with the file name, next to a line that sums up
    // further problems.
    TestCfgFile sFile("DiffLvl 1.0 Fast 3\n");
    DifficultyConfigParse(sFile.Get(), &sRecord, "configs\\u_hard.cfg");
    std::vector<std::string> asLines = sLog.Take();
    EXPECT_TRUE(Mentions(asLines, "u_hard.cfg", "DiffLvl"));
    EXPECT_TRUE(Mentions(asLines, "u_hard.cfg", "Fast"));
    EXPECT_TRUE(Mentions(asLines, "u_hard.cfg", "more problems"));
    EXPECT_FLOAT_EQ(sRecord.fSlow, 7.0f);  // a missing key keeps what was there
}
