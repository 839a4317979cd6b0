// Shot files: keys, fixed-point values and the Mode blocks of key frames.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "lib/batsman/batsman.h"
#include "tests/batsman/text_file.h"
#include "tests/support/log_capture.h"

namespace {

// The shot starts zeroed, so a field the text never sets reads back as 0, and the tests below rely
// on that to show "not written". EXPECT is used because gtest's ASSERT works only in functions
// returning void.
S_SafShot Parse(const std::string& sText)
{
    S_SafShot sShot = {};
    TestCfgFile sFile(sText);
    EXPECT_EQ(SafParse(sFile.Get(), &sShot, "test.saf"), 0);
    return sShot;
}

// A block of key frame k with the given file values (whole units, not yet 16.16).
std::string Block(const char* pszMode, int k, int iFrame, int iElev, int iDir, int iArea,
                  int iPower, int iPowerArea)
{
    // Widened before the multiplication, since an int would overflow from 32768 up. 2048 becomes
    // "134217728".
    auto Fixed = [](int v) { return std::to_string((long long)v * 65536); };
    return std::string("Mode ") + pszMode + " KeyFrame " + std::to_string(k) + " Frame " +
           std::to_string(iFrame) + " Elevation " + Fixed(iElev) + " Direction " + Fixed(iDir) +
           " DirectionArea " + Fixed(iArea) + " Power " + Fixed(iPower) + " PowerArea " +
           Fixed(iPowerArea) + "\n";
}

}  // namespace

TEST(SafKeys, ScalarFields)
{
    // Pointers to members let one loop check a different field per row. The expected value is the
    // file's integer over 65536: 49152 / 65536 = 0.75.
    const struct {
        const char* pszWhat;
        const char* pszText;
        float S_SafShot::*pfField;
        float fExpected;
    } kFloatCases[] = {
        {"16.16 value", "Difficulty 49152", &S_SafShot::fDifficulty, 0.75f},
        {"a real is not taken", "Difficulty 0.75", &S_SafShot::fDifficulty, 0.0f},
        {"the 6 variant", "Reward6 65536", &S_SafShot::fReward6, 1.0f},
        {"the 3 variant", "EdgeProb3 6553", &S_SafShot::fEdgeProb3, 6553.0f / 65536.0f},
        {"negative", "Reward -32768", &S_SafShot::fReward, -0.5f},
    };
    for (const auto& c : kFloatCases)
        EXPECT_FLOAT_EQ(Parse(c.pszText).*c.pfField, c.fExpected) << c.pszWhat;

    // In the lower-case row the first pair sets 2 and the second must not disturb it, so 2 rather
    // than 0 shows the bad word was skipped.
    const struct {
        const char* pszWhat;
        const char* pszText;
        int32_t S_SafShot::*piField;
        int32_t iExpected;
    } kIntCases[] = {
        {"aggressive", "Type Attack", &S_SafShot::iType, 2},
        {"moderate", "Type M", &S_SafShot::iType, 1},
        {"a lower-case d leaves the field", "Type Aggressive Type defend", &S_SafShot::iType, 2},
        {"a number is not a type", "Type 1", &S_SafShot::iType, 0},
        {"integer key", "BowlerTypes 15", &S_SafShot::iBowlerTypes, 15},
        {"a real is not taken", "BallLength 2.0", &S_SafShot::iBallLength, 0},
        {"edge modifier 6", "EdgeModifier6 4", &S_SafShot::iEdgeModifier6, 4},
        {"clamped beyond 32 bits", "BallStumps 99999999999", &S_SafShot::iBallStumps, INT32_MAX},
    };
    for (const auto& c : kIntCases)
        EXPECT_EQ(Parse(c.pszText).*c.piField, c.iExpected) << c.pszWhat;
}

TEST(SafKeys, KeywordTable)
{
    // The result is the word's index, and -1 means no match. Matching is case-sensitive, and
    // PowerArea has to come after Mode at 16.
    EXPECT_EQ(SafKeyword("Type"), 0);
    EXPECT_EQ(SafKeyword("Mode"), 16);
    EXPECT_GE(SafKeyword("PowerArea"), 17);
    EXPECT_EQ(SafKeyword("type"), -1);
    EXPECT_EQ(SafKeyword(""), -1);
}

TEST(SafBlocks, KeyFramesConvert)
{
    // Frames are stored plus one, and powers are halved (40 gives 20). Angles are centred on 2048:
    // direction 1536 is 512 below it and gives -45, while elevation 1024 is 1024 below it and
    // gives +45, so the two differ in both sign and scale.
    S_SafShot sShot = Parse(Block("Normal", 2, 14, 2048, 2048, 256, 40, 8) +
                            Block("6Hit", 4, 0, 1024, 1536, 0, 60, 10));
    const S_SafKeyFrame& k = sShot.asKey[SAF_BLOCK_NORMAL][2];
    EXPECT_EQ(k.iFrame, 15);
    EXPECT_FLOAT_EQ(k.fElevation, 0.0f);
    EXPECT_FLOAT_EQ(k.fDirection, 0.0f);
    EXPECT_FLOAT_EQ(k.fDirectionArea, 22.5f);
    EXPECT_FLOAT_EQ(k.fPower, 20.0f);
    EXPECT_FLOAT_EQ(k.fPowerArea, 4.0f);
    const S_SafKeyFrame& h = sShot.asKey[SAF_BLOCK_6HIT][4];
    EXPECT_EQ(h.iFrame, 1);  // frame 0 is stored as 1: written
    EXPECT_FLOAT_EQ(h.fElevation, 45.0f);
    EXPECT_FLOAT_EQ(h.fDirection, -45.0f);
    EXPECT_FLOAT_EQ(h.fPower, 30.0f);
    EXPECT_EQ(sShot.asKey[SAF_BLOCK_NORMAL][0].iFrame, 0);  // never written
    // Key frame 2 was written in the Normal block only, so the blocks do not share storage.
    EXPECT_EQ(sShot.asKey[SAF_BLOCK_6HIT][2].iFrame, 0);
}

TEST(SafBlocks, TheModeWordAndKeyFrameNumber)
{
    // A mode word starting with 6 may be a number; N must start a word.
    S_SafShot sShot = Parse(Block("6", 1, 3, 2048, 2048, 0, 1, 0));
    EXPECT_EQ(sShot.asKey[SAF_BLOCK_6HIT][1].iFrame, 4);

    // Key frame 0 must be an integer 0; 1 to 4 may be read from any token.
    sShot = Parse(Block("Normal", 0, 5, 2048, 2048, 0, 1, 0));
    EXPECT_EQ(sShot.asKey[SAF_BLOCK_NORMAL][0].iFrame, 6);
    // E, D, A, P and PA stand where the full key names would, and the block is still stored: its
    // pairs are taken by position.
    sShot = Parse("Mode Normal KeyFrame 3x Frame 7 E 0 D 0 A 0 P 0 PA 0");
    EXPECT_EQ(sShot.asKey[SAF_BLOCK_NORMAL][3].iFrame, 8);
    // The loop below looks at each key frame, so a bad number must be refused, not moved to a
    // neighbouring slot.
    for (const char* pszK : {"5", "-1", "0.0", "x"}) {
        sShot = Parse(std::string("Mode Normal KeyFrame ") + pszK +
                      " Frame 7 E 0 D 0 A 0 P 0 PA 0 BallLength 2");
        for (int k = 0; k < kSafKeyFrames; ++k)
            EXPECT_EQ(sShot.asKey[SAF_BLOCK_NORMAL][k].iFrame, 0) << pszK;
        EXPECT_EQ(sShot.iBallLength, 2) << pszK;  // the rest still reads
    }
}

TEST(SafBlocks, ASpecialBlockChangesNothing)
{
    // The block's values are all nonzero, and memcmp covers the whole shot, so a stray write to
    // any field would show. BowlerTypes after it proves that reading goes on.
    S_SafShot sShot = Parse("Mode Special KeyFrame 2 Frame 9 Elevation 5 Direction 6 "
                            "DirectionArea 7 Power 8 PowerArea 9\nBowlerTypes 3");
    S_SafShot sExpected = {};
    sExpected.iBowlerTypes = 3;
    EXPECT_EQ(memcmp(&sShot, &sExpected, sizeof(sShot)), 0);
}

TEST(SafBlocks, FivePairsSwallowTheNextBlock)
{
    // A block takes six pairs after its key frame number, and this one has only Frame, E, D, A and
    // P. 134217728 is 2048 in 16.16, the angle that converts to 0.
    std::string sShort = "Mode Normal KeyFrame 1 Frame 2 E 134217728 D 134217728 A 0 P 65536\n";
    S_SafShot sShot = Parse(sShort + Block("Normal", 3, 20, 2048, 2048, 0, 10, 0));
    // The next block's Mode and Normal made the sixth pair; key frame 3 is lost.
    EXPECT_EQ(sShot.asKey[SAF_BLOCK_NORMAL][1].iFrame, 3);
    // The word Normal was read as the power area, and a word that is no number gives 0.
    EXPECT_FLOAT_EQ(sShot.asKey[SAF_BLOCK_NORMAL][1].fPowerArea, 0.0f);
    EXPECT_EQ(sShot.asKey[SAF_BLOCK_NORMAL][3].iFrame, 0);
}

TEST(SafBlocks, ABlockCutByTheEndIsDropped)
{
    // The capture must exist before Parse runs, or the message would be missed. Parse still
    // expects a result of 0, so a block cut off after three pairs is logged but does not fail the
    // file.
    LogCapture sLog;
    S_SafShot sShot = Parse("Mode Normal KeyFrame 2 Frame 2 E 0 D 0");
    EXPECT_EQ(sShot.asKey[SAF_BLOCK_NORMAL][2].iFrame, 0);
    bool bLogged = false;
    for (const std::string& s : sLog.Take())
        bLogged |= s.find("test.saf") != std::string::npos && s.find("cut short") != std::string::npos;
    EXPECT_TRUE(bLogged);
}

TEST(SafBlocks, HugeFrameNumberDoesNotOverflow)
{
    // Adding one to this frame would overflow a signed 32-bit integer, so the stored value has to
    // stay at the maximum.
    S_SafShot sShot = Parse("Mode Normal KeyFrame 2 Frame 2147483647 E 0 D 0 A 0 P 0 PA 0");
    EXPECT_EQ(sShot.asKey[SAF_BLOCK_NORMAL][2].iFrame, INT32_MAX);
}
