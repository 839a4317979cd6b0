// Scene object names, animation names and the start positions of field files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "lib/camera/camera.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/textfile/textfile.h"
#include "tests/support/log_capture.h"

namespace {

// Checks the lookups from names to object ids and animation numbers, then the reader that takes
// start positions from the text of field files. The reader's tests pass a text through ReadText
// into an S_Places, whose constructor fills every slot with -99, so that slots written and slots
// left alone can be told apart. Where records are skipped or the file is missing, the captured log
// is checked as well. The animation test swaps the game's global engine pointer and puts it back
// at its end.
struct S_Places {
    float afX[14];
    float afZ[14];
    int32_t aiAnim[14];
    S_Places()
    {
        for (int i = 0; i < 14; ++i) {
            afX[i] = afZ[i] = -99.0f;
            aiAnim[i] = -99;
        }
    }
};

// Works on a copy, since S_TextFile takes a writable pointer. The size leaves out the string's
// closing zero, so the end of the text is given by the count alone. The result is the number of
// records stored; skipped ones are not in it.
int ReadText(const std::string& sText, S_Places* psOut)
{
    std::string s = sText;
    S_TextFile sFile = {reinterpret_cast<uint8_t*>(&s[0]), static_cast<uint32_t>(s.size()), 0};
    return CutSceneReadStartPositionsFrom(&sFile, psOut->afX, psOut->afZ, psOut->aiAnim);
}

}  // namespace

TEST(SceneObjects, NamesGiveTheirGameObjectIds)
{
    // For the players and umpires the low byte is a slot and the bits above it a kind: 515 is 2 *
    // 256 + 3 and 780 is 3 * 256 + 12. Case matters here, and an unknown name gives -2, apart from
    // the -1 of Fixed.
    const struct {
        const char* pszName;
        int iId;
    } acCases[] = {{"Fixed", -1},          {"Batsman", 0},       {"Bowler", 258},          {"Fielder_0", 515},
                   {"Fielder_8", 523},     {"Wicket_Keeper", 780}, {"Umpire_2", 1038},     {"Ball", 262144},
                   {"Stumps-Bowler's_end", 8388609}, {"None", -2}, {"fielder_0", -2},      {"Fielder_9", -2},
                   {"", -2}};
    for (const auto& c : acCases)
        EXPECT_EQ(SceneObjectIdFromName(c.pszName), c.iId) << c.pszName;
    EXPECT_EQ(SceneObjectIdFromName(nullptr), -2);
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(SceneObjectIdFromName(("Fielder_" + std::to_string(i)).c_str()) & 0xFF, 3 + i);
}

TEST(SceneObjects, AnimationsByFileNameExactThenIgnoringCase)
{
    // The extension is part of the name, so Slip01 alone gives -1.
    const struct {
        const char* pszName;
        int iAnim;
    } acCases[] = {{"Slip01.anm", ANIM_SLIP01}, {"Close01.anm", ANIM_CLOSE01}, {"Basic04b.anm", ANIM_BASIC04B},
                   {"Keep01a.anm", ANIM_KEEP01A}, {"figure_pose.anm", 0}, {"Wick17.anm", 472},
                   {"SLIP01.ANM", ANIM_SLIP01}, {"basic04b.anm", 6}, {"Slip01", -1}, {"", -1}};
    for (const auto& c : acCases)
        EXPECT_EQ(FindAnimationByName(c.pszName), c.iAnim) << c.pszName;
    EXPECT_EQ(ANIM_SLIP01, 407);
    EXPECT_EQ(ANIM_CLOSE01, 269);

    // Once the scene has its own list, its names count.
    auto psEngine = std::make_unique<S_GameEngine>();
    memset(psEngine.get(), 0, sizeof(S_GameEngine));
    static char szOwn[] = "Own.anm";
    // The names start at entry 2000 and the result counts from there, so entry 2012 is animation
    // 12.
    psEngine->AnimationList[2000 + 12] = szOwn;
    // Kept to be put back at the end: the test's engine is freed on return, and the global pointer
    // would be left dangling for later tests.
    S_GameEngine* psBefore = theGame()->Engine;
    theGame()->Engine = psEngine.get();
    EXPECT_EQ(FindAnimationByName("Own.anm"), 12);
    EXPECT_EQ(FindAnimationByName("own.ANM"), 12);
    EXPECT_EQ(FindAnimationByName("Basic05c.anm"), -1);
    // Every one of the registry's 600 name slots counts, the exact name before the other case.
    static char szLate[] = "Late.anm";
    static char szLateUpper[] = "LATE.anm";
    psEngine->AnimationList[2000 + 599] = szLate;
    // The upper-case name has the lower slot, so a single pass ignoring case would give 480 for
    // Late.anm. Getting 599 shows that the exact names are tried over the whole list first.
    // late.anm equals neither and takes the first in order.
    psEngine->AnimationList[2000 + 480] = szLateUpper;
    EXPECT_EQ(FindAnimationByName("Late.anm"), 599);
    EXPECT_EQ(FindAnimationByName("LATE.anm"), 480);
    EXPECT_EQ(FindAnimationByName("late.anm"), 480);
    theGame()->Engine = psBefore;
}

TEST(FieldFiles, RecordsAreStoredByTheFieldersSlots)
{
    S_Places s;
    // The records mix the forms the reader has to take: a comment line, an extra Kind field, a
    // whole number, a comma between the places and stray words before Player.
    EXPECT_EQ(ReadText("// slips first\n"
                       "Player Fielder_0 Kind Slip StartXZ 1.5 -3.25 NumAnim 1 Slip01.anm\n"
                       "Player Fielder_8 StartXZ -20.0 4 NumAnim 1 Basic04b.anm\n"
                       "Player Wicket_Keeper StartXZ 0.0, 2.2 NumAnim 1 Keep01a.anm\n"
                       "stray tokens Player Fielder_4 StartXZ 3.0 3.0 NumAnim 1 Unknown.anm\n",
                       &s),
              4);
    // The slot is the low byte of the object id: 515 & 0xFF = 3 for Fielder_0, 11 for Fielder_8
    // and 12 for the keeper.
    EXPECT_FLOAT_EQ(s.afX[3], 1.5f);
    EXPECT_FLOAT_EQ(s.afZ[3], -3.25f);
    EXPECT_EQ(s.aiAnim[3], ANIM_SLIP01);
    EXPECT_FLOAT_EQ(s.afX[11], -20.0f);
    EXPECT_FLOAT_EQ(s.afZ[11], 4.0f);
    EXPECT_EQ(s.aiAnim[11], ANIM_BASIC04B);
    EXPECT_FLOAT_EQ(s.afZ[12], 2.2f);
    EXPECT_EQ(s.aiAnim[12], ANIM_KEEP01A);
    // Slot 7 is Fielder_4, whose unknown animation is stored as -1 without losing the record. Slot
    // 4 is named by no record and keeps its -99.
    EXPECT_EQ(s.aiAnim[7], -1);
    EXPECT_EQ(s.aiAnim[4], -99);
}

TEST(FieldFiles, OtherObjectsAndBadPlacesAreSkippedWithALogLine)
{
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    S_Places s;
    // Drops the lines captured so far, so the counts below come from this read alone.
    sLog.Take();
    // The first three are known objects but no fielders, 1e40 is beyond the range of a float, and
    // Fielder_2 has no numbers after StartXZ.
    EXPECT_EQ(ReadText("Player Umpire_2 StartXZ 1.0 1.0 NumAnim 1 Basic04b.anm\n"
                       "Player Ball StartXZ 2.0 2.0 NumAnim 1 Basic04b.anm\n"
                       "Player Batsman StartXZ 2.0 2.0 NumAnim 1 Basic04b.anm\n"
                       "Player Fielder_1 StartXZ 1e40 2.0 NumAnim 1 Basic04b.anm\n"
                       "Player Fielder_2 StartXZ NumAnim 1 Basic04b.anm\n"
                       "Player Fielder_3 StartXZ 5.0 6.0 NumAnim 2 Close01.anm\n",
                       &s),
              1);
    for (int i = 0; i < 14; ++i) {
        // Slot 6 is Fielder_3, the one record that is stored.
        if (i == 6)
            continue;
        EXPECT_EQ(s.aiAnim[i], -99) << i;
        EXPECT_FLOAT_EQ(s.afX[i], -99.0f) << i;
    }
    // A count other than 1 is only a warning.
    EXPECT_FLOAT_EQ(s.afX[6], 5.0f);
    EXPECT_EQ(s.aiAnim[6], ANIM_CLOSE01);
    int iSkipped = 0, iWarn = 0;
    for (const std::string& sLine : sLog.Take()) {
        iSkipped += sLine.find("(CutSceneReadStartPositions)") != std::string::npos;
        iWarn += sLine == "warn\n";
    }
    EXPECT_EQ(iSkipped, 5);
    EXPECT_EQ(iWarn, 1);
}

TEST(FieldFiles, ATruncatedRecordStoresNothing)
{
    // Even the last text, which has both places and the count, lacks the animation name, so
    // nothing may be stored before the record is read to its end.
    const char* const apszTexts[] = {"Player", "Player Fielder_0", "Player Fielder_0 StartXZ 1.0",
                                     "Player Fielder_0 StartXZ 1.0 2.0 NumAnim", "Player Fielder_0 StartXZ 1.0 2.0 NumAnim 1"};
    for (const char* psz : apszTexts) {
        S_Places s;
        EXPECT_EQ(ReadText(psz, &s), 0) << psz;
        EXPECT_EQ(s.aiAnim[3], -99) << psz;
    }
}

TEST(FieldFiles, AMissingFileLeavesThePlacesAndSaysSo)
{
    LogCapture sLog;
    S_Places s;
    s.afX[5] = 7.0f;
    // A writable array and not a literal, because the reader turns the slashes into backslashes in
    // the caller's own buffer.
    char szPath[] = "C:/Nowhere/Fielding/FastTest/none.opt";
    sLog.Take();
    EXPECT_EQ(CutSceneReadStartPositions(szPath, s.afX, s.afZ, s.aiAnim), 0);
    EXPECT_STREQ(szPath, "C:\\Nowhere\\Fielding\\FastTest\\none.opt");
    EXPECT_FLOAT_EQ(s.afX[5], 7.0f);
    EXPECT_EQ(s.aiAnim[5], -99);
    EXPECT_TRUE(sLog.Saw("(CutSceneReadStartPositions)"));
}
