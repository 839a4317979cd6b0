// The setting table, the block and path rules and each bowler's setting.
#include <gtest/gtest.h>

#include <string>

#include "lib/fielder/fielder.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"

namespace {

// Checks how setting ids from 0 to 139 map to names, custom slots, folders and bowlers. The ids
// form seven blocks of twenty, with fifteen named settings and then five custom ones in each. The
// table tests need no match; the fixture tests start one and write the current bowler's type and
// the overs limit first, since block choice, path building and name search all depend on these
// two.
class FieldSettingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HarnessStartMatch(20);
        m = MatchGetRecord();
        pBowler = MatchGetBowler1(m);
        // A fatal failure in SetUp keeps the test body from running, so Bowler can use pBowler
        // without a check.
        ASSERT_NE(pBowler, nullptr);
    }
    // The current bowler's type and the match's overs limit (-1 unlimited).
    void Bowler(int iType, int iOversLimit)
    {
        PlayerFieldSet(pBowler, playerfield::kBowlerType, static_cast<uint32_t>(iType));
        m->m_sOversLimit = static_cast<int16_t>(iOversLimit);
    }

    CRICKETMATCH* m = nullptr;
    CRICKETPLAYER* pBowler = nullptr;
};

}  // namespace

TEST(FieldSettingTable, NamesByBlockAndPosition)
{
    // Equal positions can differ in name between blocks: 14 and 94 are open5, while 54, also
    // position 14, is tight2. Ids outside the table give an empty string, not null.
    const struct {
        int iId;
        const char* pszName;
    } acCases[] = {{0, "normal1"},   {14, "open5"},      {15, "custom1"},   {19, "custom5"},  {25, "defend1"},
                   {40, "standard1"}, {50, "aggressive1"}, {53, "tight1"},   {54, "tight2"},   {89, "defend5"}, {94, "open5"},
                   {113, "tight1"},  {139, "custom5"},  {140, ""},         {-1, ""}};
    for (const auto& c : acCases)
        EXPECT_STREQ(FieldSettingGetName(c.iId), c.pszName) << c.iId;
}

TEST(FieldSettingTable, CustomSlotsOnlyForCustomSettings)
{
    const struct {
        int iId, iSlot;
    } acCases[] = {{15, 0}, {19, 4}, {75, 0}, {139, 4}, {14, -1}, {0, -1}, {40, -1}, {-1, -1}, {140, -1}};
    for (const auto& c : acCases) {
        EXPECT_EQ(FieldSettingCustomSlot(c.iId), c.iSlot) << c.iId;
        EXPECT_EQ(FieldSettingIsCustom(c.iId) != 0, c.iSlot >= 0) << c.iId;
    }
    // 7 and -20 are not block starts and fall back to index 0, so a result of 0 does not prove the
    // block valid.
    const int aiBlocks[] = {0, 20, 40, 60, 80, 100, 120, 7, -20};
    const int aiIndex[] = {0, 1, 2, 3, 4, 5, 6, 0, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(FieldSettingProfileBlockIndex(aiBlocks[i]), aiIndex[i]) << aiBlocks[i];
}

TEST_F(FieldSettingTest, TheBowlersKindAndTheMatchKindChooseTheBlock)
{
    // The two columns do not group alike: types 5 and 10 share block 40 in a Test but part into 20
    // and 80 in a one-day match.
    const struct {
        int iType, iTest, iOdi;
    } acCases[] = {{0, 60, 0},  {2, 60, 0},  {1, 120, 0}, {3, 120, 0}, {4, 100, 80}, {7, 100, 80},
                   {5, 40, 20}, {9, 40, 20}, {10, 40, 80}, {15, 40, 80}};
    char szPath[64];
    for (const auto& c : acCases) {
        Bowler(c.iType, -1);
        EXPECT_EQ(FieldSettingBlockForCurrentBowler(), c.iTest) << c.iType;
        Bowler(c.iType, 50);
        EXPECT_EQ(FieldSettingBlockForCurrentBowler(), c.iOdi) << c.iType;
    }
    Bowler(2, -1);
    ASSERT_EQ(FieldSettingBuildPath(szPath, 60), 1);
    EXPECT_STREQ(szPath, "LSpinTest\\standard1.opt");
    Bowler(2, 20);
    ASSERT_EQ(FieldSettingBuildPath(szPath, 3), 1);
    EXPECT_STREQ(szPath, "SlowOdi\\normal4.opt");
    // The folder follows the bowler, not the setting; a custom setting has none.
    ASSERT_EQ(FieldSettingBuildPath(szPath, 53), 1);
    EXPECT_STREQ(szPath, "SlowOdi\\tight1.opt");
    ASSERT_EQ(FieldSettingBuildPath(szPath, 16), 1);
    EXPECT_STREQ(szPath, "custom2.opt");
    EXPECT_EQ(FieldSettingBuildPath(nullptr, 3), 0);
    EXPECT_EQ(FieldSettingFolderName(nullptr, 3), 0);
}

TEST_F(FieldSettingTest, NamesAreFoundFromTheBowlersBlockOn)
{
    Bowler(5, -1);
    EXPECT_EQ(FieldSettingFindByName("tight1"), 53);
    EXPECT_EQ(FieldSettingFindByName("TIGHT1"), 53);
    Bowler(4, -1);
    EXPECT_EQ(FieldSettingFindByName("tight1"), 113);
    // An unknown or null name yields the first id of the bowler's block, so a caller cannot tell a
    // miss from a real match on that setting.
    EXPECT_EQ(FieldSettingFindByName("nonesuch"), 100);
    EXPECT_EQ(FieldSettingFindByName(nullptr), 100);
    Bowler(0, 20);
    EXPECT_EQ(FieldSettingFindByName("open1"), 10);
}

TEST_F(FieldSettingTest, EachBowlerKeepsHisOwnSetting)
{
    Bowler(5, -1);
    // The bowler's type must be set before this call, which gives each player position 10 of his
    // own block: type 5 without a limit starts at 40, hence 50.
    FieldSettingInitForMatch();
    EXPECT_EQ(FieldSettingGetCurrent(), 50);  // aggressive1 of FastTest
    for (int iSide = 0; iSide < 2; ++iSide)
        for (int k = 0; k < kLineupSize; ++k) {
            const CRICKETPLAYER* p = &m->m_asTeam[iSide].m_asPlaying[k];
            EXPECT_EQ(FieldSettingGetForBowler(p), FieldSettingBlockForBowler(p) + 10) << iSide << " " << k;
        }
    FieldSettingSetForCurrentBowler(44);
    EXPECT_EQ(FieldSettingGetCurrent(), 44);
    CRICKETPLAYER sStranger = {};
    // An id chosen to match nobody in either line-up. Setting a field for such a player is
    // ignored, and reading it gives -1 because 0 is a real setting.
    sStranger.m_usId = 60000;
    EXPECT_EQ(FieldSettingGetForBowler(&sStranger), -1);
    FieldSettingSetForBowler(&sStranger, 3);
    EXPECT_EQ(FieldSettingGetForBowler(&sStranger), -1);
    EXPECT_EQ(FieldSettingGetForBowler(nullptr), -1);
}
