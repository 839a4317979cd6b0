// The computer captains' field choices.
#include <gtest/gtest.h>

#include "lib/fielder/fielder.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"

namespace {

// Drives FieldingCaptainTest and FieldingCaptainOdi through the shared match record and game
// state, then checks the setting id or name that comes back. Neither call takes an argument, so a
// test writes the pad, bowling style, overs, runs and aggregates first and calls afterwards. An id
// is a block start plus a position: the block follows the bowler's style, the position follows the
// state of play.
class CaptainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HarnessStartMatch(20);
        m = MatchGetRecord();
        m->m_cInnings = 0;
        theGame()->apControllerPads[CONTROLLER_FIELDER] = nullptr;
    }
    // The pad slot lives in the global game and outlasts the fixture, whose member HumanFields
    // points it at; left set, it would dangle in the next test.
    void TearDown() override { theGame()->apControllerPads[CONTROLLER_FIELDER] = nullptr; }
    void HumanFields() { theGame()->apControllerPads[CONTROLLER_FIELDER] = reinterpret_cast<S_Pad*>(&m); }
    void Style(int iClass) { theGame()->sBowler.iStyleClass = iClass; }
    // The side in the field leads by iLead with the batting side on 100.
    void Lead(int iLead)
    {
        // Aggregates hold two entries per side: 0 and 1 for m_asTeam[0], 2 and 3 for the other.
        // The side in the field depends on m_cInnings, so set that before calling. Lead(301)
        // stores 401 against 100, and the equal entries 1 and 3 leave the difference alone.
        const bool bHome = MatchGetBowlingTeam(m, m->m_cInnings) == m->m_asTeam[0].m_iTeamId;
        m->m_auAggregate[bHome ? 0 : 2] = static_cast<uint16_t>(100 + iLead);
        m->m_auAggregate[bHome ? 2 : 0] = 100;
        m->m_auAggregate[1] = m->m_auAggregate[3] = 2;
    }
    CRICKETMATCH* m = nullptr;
};

}  // namespace

TEST_F(CaptainTest, AHumanSideGetsTheStandardAndTheOpenField)
{
    HumanFields();
    Style(1);
    EXPECT_STREQ(FieldSettingGetName(FieldingCaptainTest()), "standard2");
    EXPECT_EQ(FieldingCaptainTest(), 41);
    EXPECT_STREQ(FieldSettingGetName(FieldingCaptainOdi()), "open1");
    EXPECT_EQ(FieldingCaptainOdi(), 30);
}

TEST_F(CaptainTest, TheOneDayCaptainFollowsTheOversAndTheRuns)
{
    Style(3);
    const struct {
        int iLimit, iOvers, iRuns;
        const char* pszName;
    } acCases[] = {
        {10, 0, 0, "open4"},    {10, 1, 9, "open4"},   {10, 1, 14, "open3"},  {10, 1, 1, "open1"},
        {10, 3, 1, "normal2"},  {10, 6, 1, "defend2"}, {10, 9, 1, "defend1"}, {20, 3, 1, "open2"},
        {20, 12, 1, "defend2"}, {45, 31, 1, "defend1"}, {50, 41, 18, "defend4"}, {50, 20, 1, "normal2"},
        {30, 5, 1, "defend4"},  {-1, 5, 1, "defend4"},
    };
    for (const auto& c : acCases) {
        m->m_sOversLimit = static_cast<int16_t>(c.iLimit);
        m->m_asOvers[0] = static_cast<int16_t>(c.iOvers);
        m->m_asRuns[0] = static_cast<int16_t>(c.iRuns);
        const int iId = FieldingCaptainOdi();
        // The name alone would not show the block: open4 is 13 in the block at 0 and 33 in the
        // block at 20.
        EXPECT_LT(iId, 20) << c.iLimit << " " << c.iOvers;
        EXPECT_STREQ(FieldSettingGetName(iId), c.pszName) << c.iLimit << " " << c.iOvers << " " << c.iRuns;
    }
    Style(1);
    m->m_sOversLimit = 10;
    m->m_asOvers[0] = 0;
    m->m_asRuns[0] = 0;
    EXPECT_EQ(FieldingCaptainOdi(), 33);
}

TEST_F(CaptainTest, TheTestCaptainPressesWithABigLead)
{
    Style(1);
    m->m_sOversLimit = -1;
    Lead(301);
    m->m_asRuns[0] = 40;
    EXPECT_STREQ(FieldSettingGetName(FieldingCaptainTest()), "aggressive2");
    m->m_asRuns[0] = 17;
    EXPECT_STREQ(FieldSettingGetName(FieldingCaptainTest()), "aggressive1");
    EXPECT_EQ(FieldingCaptainTest(), 50);
    // Blocks by style: swing, wrist spin, anything else.
    Style(4);
    // The state of play still calls for position 10, so just the block moves: 100 + 10, then 60 +
    // 10 and 120 + 10.
    EXPECT_EQ(FieldingCaptainTest(), 110);
    Style(2);
    EXPECT_EQ(FieldingCaptainTest(), 70);
    Style(5);
    EXPECT_EQ(FieldingCaptainTest(), 130);
}

TEST_F(CaptainTest, TheTestCaptainNeverPicksWhatItMustNot)
{
    Style(1);
    m->m_sOversLimit = -1;
    for (int iInnings = 0; iInnings < 4; ++iInnings) {
        for (int iLead = -200; iLead <= 500; iLead += 37) {
            for (int iRuns = 0; iRuns < 60; iRuns += 7) {
                m->m_cInnings = static_cast<int8_t>(iInnings);
                Lead(iLead);
                m->m_asRuns[iInnings] = static_cast<int16_t>(iRuns);
                // Style 1 uses the block at 40; taking that off leaves the position, and 15 to 19
                // would be custom settings.
                const int iPos = FieldingCaptainTest() - 40;
                ASSERT_GE(iPos, 0);
                ASSERT_LT(iPos, 15);
                EXPECT_NE(iPos, 0);   // standard1
                EXPECT_NE(iPos, 5);   // attack3
                EXPECT_NE(iPos, 8);   // retreat1
                EXPECT_NE(iPos, 9);   // retreat2
                EXPECT_NE(iPos, 12);  // aggressive3
            }
        }
    }
}
