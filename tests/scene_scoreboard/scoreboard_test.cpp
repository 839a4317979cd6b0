// The stadium scoreboard read from a generated ground: its thirty panels found by their
// texture names and blanked; values written right-aligned into fields, cut to the field's
// width; the batsmen kept on their sides; the match state written from the match record;
// and nothing done, nothing broken, without a board.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/scene/scoreboard/scoreboard.h"
#include "tests/scene_weather/pack_engine.h"

// The match's runs as the end of the ball would count them, set by each test.
namespace {
int g_iBallRuns = 0;
int g_iTeamRuns = 0;
std::map<int, int> g_aiBatsmanRuns;
}  // namespace
int MatchGetBallRuns(void) { return g_iBallRuns; }
int MatchGetTeamRuns(int) { return g_iTeamRuns; }
int MatchGetBatsmanRuns(int iPlayerId, int, int) { return g_aiBatsmanRuns[iPlayerId]; }

namespace {

constexpr int kBoardVenue = 1;  // Adelaide has a scoreboard

class ScoreboardTest : public PackEngineTest {
protected:
    void SetUp() override
    {
        PackEngineTest::SetUp();
        g_iBallRuns = 0;
        g_iTeamRuns = 0;
        g_aiBatsmanRuns.clear();
    }
    void TearDown() override
    {
        StadiumScoreboardUnload();
        PackEngineTest::TearDown();
    }
    // The panels' textures from the field's first panel on: "" blank, else the digit.
    static std::vector<std::string> Shown(int iFirst, int iCount)
    {
        std::vector<std::string> as;
        for (int i = iFirst; i < iFirst + iCount; ++i) {
            const char* psz = StadiumScoreboardPanelTexture(i);
            const std::string s = psz != nullptr ? psz : "(none)";
            as.push_back(s == "blank" ? "" : (s.rfind("score", 0) == 0 ? s.substr(5) : s));
        }
        return as;
    }
};

using Panels = std::vector<std::string>;

TEST_F(ScoreboardTest, LoadsUprightOutOfTheWorldWithEveryPanelBlankAndTheFieldsAtNought)
{
    RwTexDictionary* pBefore = RwTexDictionaryGetCurrent();
    ASSERT_EQ(StadiumScoreboardLoad(kBoardVenue), 1);
    EXPECT_EQ(RwTexDictionaryGetCurrent(), pBefore);
    RpClump* pBoard = StadiumScoreboardGetModel();
    ASSERT_NE(pBoard, nullptr);
    EXPECT_EQ(RpClumpGetWorld(pBoard), nullptr);
    // Stood up: the model's own z axis now points along the world's y.
    const RwMatrix* pMatrix = RwFrameGetMatrix(RpClumpGetFrame(pBoard));
    EXPECT_NEAR(pMatrix->up.z, -1.0f, 1e-5f);
    // Every field written with 0: right-aligned noughts, the panels before them blank.
    EXPECT_EQ(Shown(1, 4), (Panels{"", "0", "", "0"}));
    EXPECT_EQ(Shown(5, 3), (Panels{"", "", "0"}));
    EXPECT_EQ(Shown(14, 1), (Panels{"0"}));
    EXPECT_EQ(Shown(15, 2), (Panels{"", ""}));  // no field: blank from the load
    EXPECT_EQ(Shown(20, 1), (Panels{"0"}));
    EXPECT_EQ(Shown(0, 1), (Panels{""}));
    EXPECT_EQ(StadiumScoreboardGetNumber1(), 0);
    EXPECT_EQ(StadiumScoreboardGetNumber3(), 0);
    // Loaded again: the first board's files are given back (checked by the memory count).
    ASSERT_EQ(StadiumScoreboardLoad(kBoardVenue), 1);
}

TEST_F(ScoreboardTest, ValuesAreWrittenRightAlignedAndCutToTheFieldsWidth)
{
    ASSERT_EQ(StadiumScoreboardLoad(kBoardVenue), 1);
    struct {
        int iField, iValue;
        Panels asShown;
    } const aCases[] = {
        {SCOREBOARD_TOTAL, 1234, {"1", "2", "3"}},  // only the first three characters
        {SCOREBOARD_TOTAL, 7, {"", "", "7"}},
        {SCOREBOARD_TOTAL, 56, {"", "5", "6"}},
        {SCOREBOARD_RUNS_A, -1, {"", "0", "1"}},    // the minus sign reads as 0
        {SCOREBOARD_WICKETS, 10, {"1"}},
        {SCOREBOARD_NUMBER_A, 123, {"1", "2"}},
        {SCOREBOARD_OVER, 0, {"", "", "0"}},
        {SCOREBOARD_BOWLER_WICKETS, 3, {"3"}},
    };
    for (const auto& c : aCases) {
        StadiumScoreboardSetField(c.iField, c.iValue);
        EXPECT_EQ(Shown(c.iField, (int)c.asShown.size()), c.asShown) << c.iField << " " << c.iValue;
    }
    EXPECT_EQ(StadiumScoreboardGetNumber1(), 123);
    // A field that is not one writes nothing.
    const Panels asBefore = Shown(0, kScoreboardPanels);
    StadiumScoreboardSetField(2, 99);
    StadiumScoreboardSetField(29, 5);
    EXPECT_EQ(Shown(0, kScoreboardPanels), asBefore);
    // Digits: -1 blank, a digit without a texture or a panel outside the board changes nothing.
    StadiumScoreboardSetDigit(9, 4);
    StadiumScoreboardSetDigit(9, 12);
    StadiumScoreboardSetDigit(30, 1);
    StadiumScoreboardSetDigit(-1, 1);
    EXPECT_EQ(Shown(9, 1), (Panels{"4"}));
    StadiumScoreboardSetDigit(9, -1);
    EXPECT_EQ(Shown(9, 1), (Panels{""}));
}

TEST_F(ScoreboardTest, BatsmenKeepTheirSidesAndClearLeavesTheBowlersWickets)
{
    ASSERT_EQ(StadiumScoreboardLoad(kBoardVenue), 1);
    StadiumScoreboardSetBatsmen(7, 12);
    EXPECT_EQ(StadiumScoreboardGetNumber1(), 7);
    EXPECT_EQ(StadiumScoreboardGetNumber3(), 12);
    StadiumScoreboardSetBatsmen(12, 7);  // strike changes: each stays where he stood
    EXPECT_EQ(StadiumScoreboardGetNumber1(), 7);
    EXPECT_EQ(StadiumScoreboardGetNumber3(), 12);
    StadiumScoreboardSetBatsmen(12, 4);  // 7 out, 4 comes in on his side
    EXPECT_EQ(StadiumScoreboardGetNumber1(), 4);
    EXPECT_EQ(StadiumScoreboardGetNumber3(), 12);
    EXPECT_EQ(Shown(1, 4), (Panels{"", "4", "1", "2"}));

    StadiumScoreboardSetField(SCOREBOARD_BOWLER_WICKETS, 3);
    StadiumScoreboardSetField(SCOREBOARD_TOTAL, 250);
    StadiumScoreboardClear();
    EXPECT_EQ(Shown(20, 1), (Panels{"3"}));
    EXPECT_EQ(Shown(8, 3), (Panels{"", "", "0"}));
    EXPECT_EQ(StadiumScoreboardGetNumber1(), 0);
    EXPECT_EQ(StadiumScoreboardGetNumber3(), 0);
}

TEST_F(ScoreboardTest, WithoutABoardEverythingIsQuietAndTheNumbersReadMinusOne)
{
    props_pack::Restore();
    EXPECT_EQ(StadiumScoreboardLoad(kBoardVenue), 0);
    props_pack::Install();
    EXPECT_EQ(StadiumScoreboardLoad(22), 0);  // a ground without a board
    EXPECT_EQ(StadiumScoreboardGetModel(), nullptr);
    StadiumScoreboardSetField(SCOREBOARD_TOTAL, 5);
    StadiumScoreboardSetDigit(3, 1);
    StadiumScoreboardClear();
    StadiumScoreboardSetBatsmen(1, 2);
    StadiumScoreboardUpdate();
    StadiumScoreboardUnload();
    EXPECT_EQ(StadiumScoreboardGetNumber1(), -1);
    EXPECT_EQ(StadiumScoreboardGetNumber3(), -1);
    EXPECT_EQ(StadiumScoreboardPanelTexture(8), nullptr);
}

TEST_F(ScoreboardTest, UpdateWritesTheMatchFromTheRecord)
{
    ASSERT_EQ(StadiumScoreboardLoad(kBoardVenue), 1);
    CRICKETMATCH* pMatch = MatchGetRecord();
    const CRICKETMATCH sSaved = *pMatch;
    pMatch->m_cInnings = 0;
    pMatch->m_ucInningsCount = 2;
    CRICKETPLAYER* pA = &pMatch->m_asBatting[0][0];
    CRICKETPLAYER* pB = &pMatch->m_asBatting[0][1];
    CRICKETPLAYER* pBowler = &pMatch->m_asBowling[0][9];
    pA->m_usId = 101;
    pA->m_ucShirt = 1;
    pB->m_usId = 102;
    pB->m_ucShirt = 2;
    // Nothing without a bowler.
    MatchSetBatsman1(pMatch, pA);
    MatchSetBatsman2(pMatch, pB);
    MatchSetBowler1(pMatch, nullptr);
    StadiumScoreboardUpdate();
    EXPECT_EQ(StadiumScoreboardGetNumber1(), 0);

    MatchSetBowler1(pMatch, pBowler);
    PlayerFieldSet(pBowler, matchfield::kWickets, 2);
    PlayerFieldSet(pBowler, matchfield::kRunsConceded, 47);
    pMatch->m_asWickets[0] = 3;
    pMatch->m_asOvers[0] = 17;
    pMatch->m_ucDismissal = 0;
    g_iTeamRuns = 140;
    g_iBallRuns = 4;
    g_aiBatsmanRuns = {{101, 55}, {102, 9}};
    StadiumScoreboardUpdate();
    EXPECT_EQ(StadiumScoreboardGetNumber1(), 1);
    EXPECT_EQ(StadiumScoreboardGetNumber3(), 2);
    EXPECT_EQ(Shown(5, 3), (Panels{"", "5", "9"}));   // the striker's 55 and this ball's 4
    EXPECT_EQ(Shown(8, 3), (Panels{"1", "4", "4"}));
    EXPECT_EQ(Shown(11, 3), (Panels{"", "", "9"}));
    EXPECT_EQ(Shown(14, 1), (Panels{"3"}));
    EXPECT_EQ(Shown(24, 3), (Panels{"", "1", "8"}));
    EXPECT_EQ(Shown(20, 4), (Panels{"2", "", "4", "7"}));

    // Strike changes and the new striker is out: each keeps his side, the last man shows.
    MatchSetBatsman1(pMatch, pB);
    MatchSetBatsman2(pMatch, pA);
    g_iBallRuns = 0;
    g_aiBatsmanRuns = {{101, 59}, {102, 9}};
    pMatch->m_ucDismissal = OUT_BOWLED;
    pMatch->m_ucOutBatsman = 1;
    StadiumScoreboardUpdate();
    EXPECT_EQ(StadiumScoreboardGetNumber1(), 1);
    EXPECT_EQ(StadiumScoreboardGetNumber3(), 2);
    EXPECT_EQ(Shown(5, 3), (Panels{"", "5", "9"}));
    EXPECT_EQ(Shown(11, 3), (Panels{"", "", "9"}));
    EXPECT_EQ(Shown(17, 3), (Panels{"", "", "9"}));
    EXPECT_EQ(Shown(27, 3), (Panels{"1", "4", "0"}));
    *pMatch = sSaved;
}

}  // namespace
