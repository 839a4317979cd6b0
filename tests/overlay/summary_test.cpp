// The match summary's texts in tables: the state of play and the result with and without an
// overs limit, the two score lines, and the competition's name; then the summary window of
// the pause menu filled from the record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/tournament/tournament.h"
#include "tests/overlay/overlay_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// England at home to Australia; England batted first.
constexpr uint32_t kHome = TEAM_ENGLAND, kAway = TEAM_AUSTRALIA;

// Fixture for the text functions that need no screen. They read the global match record,
// tournament and overlay, so the tests write those directly and compare the text that comes back.
class OverlaySummary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record is shared with other tests, so it is wiped before the teams go in; fields not
        // set below, such as the innings number and the scores, start at zero.
        Clear();
        CRICKETMATCH* m = MatchGetRecord();
        m->m_asTeam[0].m_iTeamId = kHome;
        m->m_asTeam[1].m_iTeamId = kAway;
        m->m_iStartBattingTeam = m->m_iFirstBattingTeam = kHome;
        m->m_iStartBowlingTeam = kAway;
        m->m_iBattingTeam = kHome;
        m->m_iBowlingTeam = kAway;
        // Zeroing would leave id 0 here, which is a team's id, so the value for no winner has to
        // be set explicitly.
        m->m_iWinner = kTeamNone;
    }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        memset(&FeGetRoot()->msTournament, 0, sizeof(CRICKETTOURNAMENT));
        *IgGetOverlay() = S_IgOverlay{};
    }
    // The side summaries: each side's runs and the wickets it took.
    static void Summaries(int iHomeRuns, int iAwayRuns, int iHomeTook = 0, int iAwayTook = 0)
    {
        // Four entries: home runs, wickets the home side took, away runs, wickets the away side
        // took. The wickets are those taken, not lost, so a larger number favours the side it
        // stands beside.
        uint16_t* pu = MatchGetRecord()->m_auAggregate;
        pu[0] = (uint16_t)iHomeRuns;
        pu[1] = (uint16_t)iHomeTook;
        pu[2] = (uint16_t)iAwayRuns;
        pu[3] = (uint16_t)iAwayTook;
    }
    // Moves on to the second innings, since m_cInnings counts from 0, and swaps the batting and
    // bowling sides. The start and first-batting fields keep England, as they record who began.
    static void Chasing()
    {
        CRICKETMATCH* m = MatchGetRecord();
        m->m_cInnings = 1;
        m->m_iBattingTeam = kAway;
        m->m_iBowlingTeam = kHome;
    }
    static std::string Limited()
    {
        // The buffer starts with a word so that an expected empty string proves the function wrote
        // one, rather than left the buffer alone.
        char sz[256] = "unchanged";
        IgSituationTextLimited(sz, sizeof(sz));
        return sz;
    }
    static std::string Multi()
    {
        char sz[256] = "unchanged";
        IgSituationTextMulti(sz, sizeof(sz));
        return sz;
    }
};

TEST_F(OverlaySummary, LimitedOversStateOfPlay)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_sOversLimit = 50;
    EXPECT_EQ(Limited(), "") << "the start of the match";
    Summaries(180, 0);
    EXPECT_EQ(Limited(), "") << "the first innings";
    Chasing();
    // The totals are the same as in the first innings, where the text was empty; moving to the
    // second innings is what turns them into a target.
    Summaries(180, 0);
    EXPECT_EQ(Limited(), "australia require 181 runs");
    // The target is one more than the first side's runs: 180 - 179 + 1 = 2. Level scores still
    // leave 1 to get, which also checks the singular "run".
    Summaries(180, 179);
    EXPECT_EQ(Limited(), "australia require 2 runs");
    Summaries(180, 180);
    EXPECT_EQ(Limited(), "australia require 1 run") << "a level chase";
    Summaries(180, 184);
    // Passing the target is announced while the state is still not end of game, and the wording is
    // "has won"; the results in the next test say "have won".
    EXPECT_EQ(Limited(), "australia has won");
}

// The rows pin the order of the deciders. Runs come first. When they are level, a league or group
// match is a tie at once; otherwise the wickets taken decide, then the early runs, then the coin
// in a knock-out. With nothing left to separate the sides it is a tie.
TEST_F(OverlaySummary, LimitedOversResults)
{
    CRICKETMATCH* m = MatchGetRecord();
    CRICKETTOURNAMENT& rCompetition = FeGetRoot()->msTournament;
    m->m_sOversLimit = 50;
    Chasing();
    // This state selects the result text instead of the state of play.
    IgGetOverlay()->eState = IGS_END_OF_GAME;
    const struct {
        const char* pszWhat;
        // The competition's type, its stage, and the type of the English season's current fixture.
        // The last one makes a season match follow league or knock-out rules: the season rows
        // differ in it and end in a tie or a coin toss.
        uint32_t eType, eStage, eCurrent;
        int aiRuns[2], aiTook[2], aiEarly[2];
        // Goes into m_iWinner. The last row sets it to Australia outside a knock-out and still
        // expects a tie, so the field alone does not decide a match.
        uint32_t iCoin;
        const char* pszExpected;
    } kCases[] = {
        {"more runs", TT_EXHIBITION, 0, 0, {201, 200}, {3, 10}, {0, 0}, kTeamNone, "england have won"},
        {"more runs away", TT_EXHIBITION, 0, 0, {200, 201}, {3, 10}, {0, 0}, kTeamNone, "australia have won"},
        {"level: more wickets", TT_EXHIBITION, 0, 0, {200, 200}, {6, 4}, {0, 0}, kTeamNone, "england have won"},
        {"a final level in runs and wickets goes by the early runs", TT_WORLD_SERIES, TST_FINALS, 0, {200, 200},
         {5, 5}, {40, 52}, kTeamNone, "australia have won"},
        {"early runs of the first innings", TT_WORLD_SERIES, TST_FINALS, 0, {200, 200}, {5, 5}, {60, 52}, kTeamNone,
         "england have won"},
        {"the league's level match is a tie whatever the wickets", TT_NATIONAL_LEAGUE, 0, 0, {200, 200}, {2, 9},
         {60, 52}, kTeamNone, "match was a tie"},
        {"the league inside an English season", TT_ENGLISH_COUNTY_SEASON, 0, TT_NATIONAL_LEAGUE, {200, 200}, {2, 9},
         {0, 0}, kTeamNone, "match was a tie"},
        {"a world series league match", TT_WORLD_SERIES, TST_PRELIMINARY, 0, {200, 200}, {2, 9}, {0, 0}, kTeamNone,
         "match was a tie"},
        {"a world championship group match", TT_WORLD_CHAMPIONSHIP, TST_PRELIMINARY, 0, {200, 200}, {2, 9}, {0, 0},
         kTeamNone, "match was a tie"},
        {"a world championship semi-final", TT_WORLD_CHAMPIONSHIP, TST_SEMIFINALS, 0, {200, 200}, {2, 9}, {0, 0},
         kTeamNone, "australia have won"},
        {"county knock-out level in everything", TT_COUNTY_KNOCKOUT, 0, 0, {200, 200}, {5, 5}, {50, 50}, kAway,
         "australia have won by coin toss."},
        {"a knock-out inside an English season", TT_ENGLISH_COUNTY_SEASON, 0, TT_COUNTY_KNOCKOUT, {200, 200}, {5, 5},
         {50, 50}, kHome, "england have won by coin toss."},
        {"no coin drawn", TT_INTERNATIONAL_KNOCKOUT, 0, 0, {200, 200}, {5, 5}, {50, 50}, kTeamNone, "match was a tie"},
        {"level in everything outside a knock-out", TT_EXHIBITION, 0, 0, {200, 200}, {5, 5}, {50, 50}, kAway,
         "match was a tie"},
    };
    for (const auto& c : kCases) {
        // Clears the type, stage and season fixture of the previous row, so that no row depends on
        // its place in the table.
        memset(&rCompetition, 0, sizeof(rCompetition));
        rCompetition.eType = c.eType;
        rCompetition.SubType = c.eStage;
        rCompetition.EnglishSeason.CurrentHead.eType = c.eCurrent;
        Summaries(c.aiRuns[0], c.aiRuns[1], c.aiTook[0], c.aiTook[1]);
        // Entry 0 is England's, which here is both the home side and the side that batted first.
        // With 40 against 52 Australia wins, with 60 against 52 England does.
        m->m_asEarlyScore[0] = (int16_t)c.aiEarly[0];
        m->m_asEarlyScore[1] = (int16_t)c.aiEarly[1];
        m->m_iWinner = c.iCoin;
        EXPECT_EQ(Limited(), c.pszExpected) << c.pszWhat;
    }
}

// Covers the lead, the deficit and the target over four innings, then the results. In the third
// innings the sentence is about the batting side: 420 - 250 gives a lead of 170, 290 against 350
// gives 60 behind.
TEST_F(OverlaySummary, MatchesWithoutALimit)
{
    CRICKETMATCH* m = MatchGetRecord();
    // A limit of -1 means the match has no overs limit.
    m->m_sOversLimit = -1;
    m->m_ucInningsCount = 4;
    const struct {
        const char* pszWhat;
        int iInnings;
        bool bHomeBatting;
        int aiInnings[2];   // runs of the first two innings
        int aiSummary[2];   // home, away
        const char* pszExpected;
    } kCases[] = {
        {"nothing scored", 0, true, {0, 0}, {0, 0}, ""},
        {"first innings", 0, true, {120, 0}, {120, 0}, ""},
        {"second innings behind", 1, false, {300, 120}, {300, 120}, "england lead by 180 runs"},
        {"second innings ahead", 1, false, {300, 301}, {300, 301}, "australia lead by 1 run"},
        {"level", 1, false, {300, 300}, {300, 300}, "the scores are level"},
        {"third innings ahead", 2, true, {300, 250}, {420, 250}, "england lead by 170 runs"},
        {"third innings behind", 2, true, {200, 350}, {290, 350}, "england are 60 runs behind"},
        {"the chase", 3, false, {300, 250}, {500, 400}, "australia require 101 runs"},
        {"the innings before the chase", 3, true, {300, 250}, {500, 400}, "australia require 101 runs"},
    };
    for (const auto& c : kCases) {
        m->m_cInnings = (int8_t)c.iInnings;
        m->m_iBattingTeam = c.bHomeBatting ? kHome : kAway;
        m->m_iBowlingTeam = c.bHomeBatting ? kAway : kHome;
        m->m_asRuns[0] = (int16_t)c.aiInnings[0];
        m->m_asRuns[1] = (int16_t)c.aiInnings[1];
        // The totals cover the whole match, while m_asRuns above holds single innings. In the
        // chase England has 500 and Australia 400, so 500 - 400 + 1 = 101 are required; the last
        // row swaps the batting side and the text stays the same.
        Summaries(c.aiSummary[0], c.aiSummary[1]);
        EXPECT_EQ(Multi(), c.pszExpected) << c.pszWhat;
    }

    IgGetOverlay()->eState = IGS_END_OF_GAME;
    Summaries(500, 480);
    EXPECT_EQ(Multi(), "england have won");
    Summaries(470, 480);
    EXPECT_EQ(Multi(), "australia have won");
    Summaries(480, 480);
    EXPECT_EQ(Multi(), "match was a tie");
    // Stores the complement of 6 wickets, -7. A negative count marks a match that ended on time,
    // and subtracting from -1 keeps even 0 wickets negative. The scores are still level at 480,
    // yet the result turns from a tie into a draw.
    m->m_asWickets[0] = -1 - 6;  // out of time
    EXPECT_EQ(Multi(), "match was drawn");
}

TEST_F(OverlaySummary, LimitedScoreLinesCountTheLastOverAtTheEndButNotPastTheLimit)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_sOversLimit = 20;
    m->m_asRuns[0] = 132;
    m->m_asWickets[0] = 4;
    m->m_asOvers[0] = 12;
    Summaries(132, 0);
    // Both buffers start with text, so the empty second line expected below shows that it is
    // cleared while the second side has yet to bat.
    char sz1[256] = "x", sz2[256] = "x";
    IgScoreLinesLimited(sz1, sz2);
    EXPECT_STREQ(sz1, "england 132/4 off 12 overs");
    EXPECT_STREQ(sz2, "");

    Chasing();
    // With ten wickets down the wicket count is dropped, and the finished first innings no longer
    // shows its overs.
    m->m_asWickets[0] = 10;
    m->m_asRuns[1] = 87;
    m->m_asWickets[1] = 2;
    m->m_asOvers[1] = 1;
    Summaries(132, 87);
    IgScoreLinesLimited(sz1, sz2);
    EXPECT_STREQ(sz1, "england 132");
    EXPECT_STREQ(sz2, "australia 87/2 off 1 over");

    IgGetOverlay()->eState = IGS_END_OF_GAME;
    // m_asOvers counts completed overs. At the end of the game the unfinished over is counted too,
    // so 17 reads as 18.
    m->m_asOvers[1] = 17;  // out in the 18th over
    m->m_asWickets[1] = 10;
    IgScoreLinesLimited(sz1, sz2);
    EXPECT_STREQ(sz2, "australia 87 off 18 overs");
    // Here the same addition would give 21, so the text is held at the limit of 20.
    m->m_asOvers[1] = 20;  // the overs ran out
    IgScoreLinesLimited(sz1, sz2);
    EXPECT_STREQ(sz2, "australia 87 off 20 overs");

    LogCapture sLog;
    // A third innings cannot occur with an overs limit. The test checks the log message and leaves
    // the text of the lines open.
    m->m_cInnings = 2;
    IgScoreLinesLimited(sz1, sz2);
    EXPECT_TRUE(sLog.Saw("YOU ARE IN THE AT LEAST 3RD INNINGS OF A 1 INNING GAME.  WHAT ARE YOU DOING?"));
}

// Runs, wickets and declarations are indexed by innings, and a tab separates a side's two innings.
// Once a side's second innings is shown, its first is reduced to the runs: 410/7 dec becomes 410.
TEST_F(OverlaySummary, ScoreLinesOfFourInnings)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_sOversLimit = -1;
    m->m_ucInningsCount = 4;
    const struct {
        const char* pszWhat;
        int iInnings;
        // Decides which line the later innings join. Normally the third belongs to the side that
        // batted first; after a follow-on it goes to the other side, and the fourth returns to the
        // first.
        bool bFollowOn;
        int aiRuns[4], aiWickets[4];
        uint8_t aucDeclared[4];
        const char* pszLine1;
        const char* pszLine2;
    } kCases[] = {
        {"first innings", 0, false, {210, 0, 0, 0}, {6, 0, 0, 0}, {}, "england 210/6", "before"},
        {"first innings all out", 0, false, {210, 0, 0, 0}, {10, 0, 0, 0}, {}, "england 210", "before"},
        {"second innings", 1, false, {410, 80, 0, 0}, {7, 2, 0, 0}, {1, 0, 0, 0}, "england 410/7 dec",
         "australia 80/2"},
        {"third innings", 2, false, {410, 300, 40, 0}, {7, 10, 1, 0}, {1, 0, 0, 0}, "england 410 \t 40/1",
         "australia 300"},
        {"following on", 2, true, {410, 150, 40, 0}, {10, 10, 1, 0}, {}, "england 410", "australia 150 \t 40/1"},
        {"the chase not begun", 3, false, {410, 300, 180, 0}, {10, 10, 5, 0}, {0, 0, 1, 0},
         "england 410 \t 180/5 dec", "australia 300 \t"},
        {"the chase", 3, false, {410, 300, 180, 91}, {10, 10, 5, 3}, {0, 0, 1, 0}, "england 410 \t 180/5 dec",
         "australia 300 \t 91/3"},
        {"after the follow-on", 3, true, {410, 150, 300, 12}, {10, 10, 10, 0}, {}, "england 410 \t 12/0",
         "australia 150 \t 300"},
    };
    for (const auto& c : kCases) {
        m->m_cInnings = (int8_t)c.iInnings;
        m->m_ucFollowOn = c.bFollowOn ? 1 : 0;
        for (int i = 0; i < 4; ++i) {
            m->m_asRuns[i] = (int16_t)c.aiRuns[i];
            m->m_asWickets[i] = (int16_t)c.aiWickets[i];
            m->m_aucDeclared[i] = c.aucDeclared[i];
        }
        // Refilled for each row. The first-innings rows expect "before" on the second line: this
        // function leaves it untouched, whereas the limited one empties it.
        char sz1[256] = "before", sz2[256] = "before";
        IgScoreLinesMulti(sz1, sz2);
        EXPECT_STREQ(sz1, c.pszLine1) << c.pszWhat;
        EXPECT_STREQ(sz2, c.pszLine2) << c.pszWhat;
    }
    LogCapture sLog;
    // Index 4 would be a fifth innings, one past the four the match has, and is reported in the
    // log.
    m->m_cInnings = 4;
    char sz1[256] = "", sz2[256] = "";
    IgScoreLinesMulti(sz1, sz2);
    EXPECT_TRUE(sLog.Saw("YOU HAVE MANAGED TO GET IN THE 3RD/5TH INNING."));
}

TEST_F(OverlaySummary, CompetitionNames)
{
    CRICKETMATCH* m = MatchGetRecord();
    const struct {
        uint32_t uType;
        const char* pszExpected;
    } kCases[] = {
        {TT_EXHIBITION, "exhibition match"},
        {TT_INTERNATIONAL_KNOCKOUT, "knockout match"},
        {TT_SHARJAH, "sharjah cup match"},
        {TT_ENGLISH_COUNTY_SEASON, "english county match"},
        {TT_COUNTY_KNOCKOUT, "county knockout cup match"},
        {TT_STATE_SHIELD, "state championship match"},
        {TT_STATE_ONE_DAY_CUP, "state one-day cup match"},
        {TT_CHALLENGES, "historic match"},
        {TT_AUSTRALIA_SHORT_TOUR, "australia tour match"},
        {TT_FULL_ASHES_ENGLAND_TOUR, "ashes tour match"},
        {TT_NEW_ZEALAND_ZIMBABWE_TOUR, "new zealand & zim tour match"},
        {TT_PRACTICE, "practice match"},
        {28, "kept match"},   // an unknown type keeps the text there was
    };
    for (const auto& c : kCases) {
        m->m_iCompetitionType = c.uType;
        // The text must be a valid string before the call, because an unknown type keeps it and "
        // match" is still appended, giving "kept match".
        char sz[128] = "kept";
        IgCompetitionName(sz, sizeof(sz));
        EXPECT_STREQ(sz, c.pszExpected) << c.uType;
    }
    m->m_iCompetitionType = TT_TEST_SERIES;
    // One match done means the second is being played, so the ordinal is the count plus one. A
    // test series name has no " match" after it.
    FeGetRoot()->msTournament.TestSeries.MatchesDone = 1;
    char sz[128] = "";
    IgCompetitionName(sz, sizeof(sz));
    EXPECT_STREQ(sz, "2nd test");
}

class OverlaySummaryWindow : public OverlayTest {};

// Builds the screen by hand with the window and button ids the fill looks up, sets a chase in
// progress, and checks the texts, badges, enabled buttons and focus after one call.
TEST_F(OverlaySummaryWindow, ThePauseMenuShowsTheSummaryAndDisablesWhatItCannotDo)
{
    FeScreen* ps = AddScreen(0);
    FeWindow* psBadges = AddWindow(ps, 802);
    FeButton* psAwayBadge = AddButton(psBadges, 25);
    FeButton* psHomeBadge = AddButton(psBadges, 26);
    FeWindow* psWindow = AddWindow(ps, 102);
    for (int iId : {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 22, 23})
        AddButton(psWindow, iId);
    // The focus starts on a button that the fill will disable, so it has to move.
    FeButton* psFocused = IgFindButton(psWindow, 12);
    ps->pFocusedButton = psFocused;
    FeButtonSetHighlighted(psFocused, 1);

    CRICKETMATCH* m = MatchGetRecord();
    m->m_asTeam[0].m_iTeamId = TEAM_ENGLAND;
    m->m_asTeam[1].m_iTeamId = TEAM_AUSTRALIA;
    // England has batted first and now bowls: 150 all out, with Australia 100/3 after 10 of 20
    // overs. The side totals are not set here, so the expected figures follow from the innings'
    // runs.
    m->m_iStartBattingTeam = m->m_iFirstBattingTeam = m->m_iBowlingTeam = TEAM_ENGLAND;
    m->m_iStartBowlingTeam = m->m_iBattingTeam = TEAM_AUSTRALIA;
    m->m_sOversLimit = 20;
    m->m_ucInningsCount = 2;
    m->m_cInnings = 1;
    m->m_asRuns[0] = 150;
    m->m_asWickets[0] = 10;
    m->m_asOvers[0] = 19;
    m->m_asRuns[1] = 100;
    m->m_asWickets[1] = 3;
    m->m_asOvers[1] = 10;
    m->m_iWinner = kTeamNone;
    m->m_usStadium = 1;
    m->m_ucDays = 1;

    IgFillPauseMenu();
    // This entry is the one whose sign marks a match ended on time, so a changed value would alter
    // the result texts.
    EXPECT_EQ(m->m_asWickets[0], 10) << "showing the summary changes nothing of the match";
    auto Text = [&](int iId) {
        // A null text becomes "(none)", since a std::string cannot be built from a null pointer
        // and an empty text should stay distinguishable.
        const char* psz = FeButtonGetText(IgFindButton(psWindow, iId));
        return std::string(psz != nullptr ? psz : "(none)");
    };
    EXPECT_EQ(Text(1), "england   v   australia");
    EXPECT_EQ(Text(4), "australia require 51 runs");
    // 150 - 100 + 1 = 51 runs from the 10 overs left gives 5.10.
    EXPECT_EQ(Text(5), "required run rate: 5.10");
    EXPECT_EQ(Text(6), "exhibition match");
    // Tests the prefix alone, as the ground's name comes from the database; the size check below
    // makes sure a name follows it.
    EXPECT_EQ(Text(7).rfind("at ", 0), 0u) << Text(7);
    EXPECT_GT(Text(7).size(), 3u) << "the ground's name";
    EXPECT_EQ(Text(8), "england 150");
    EXPECT_EQ(Text(9), "australia 100/3 off 10 overs");
    int16_t sX = 0;
    FeButtonGetX(IgFindButton(psWindow, 8), &sX);
    EXPECT_EQ(sX, 323 - 456 / 2) << "the lines are placed across the board";
    EXPECT_STREQ(psHomeBadge->sText.pszTexture, "b_eng");
    EXPECT_STREQ(psAwayBadge->sText.pszTexture, "b_aus");
    for (int iId : {11, 12, 13, 14, 15, 16, 20, 22, 23})
        EXPECT_FALSE(FeButtonIsEnabled(IgFindButton(psWindow, iId))) << iId;
    // These two are hidden as well as disabled.
    for (int iId : {22, 23})
        EXPECT_FALSE(FeButtonIsVisible(IgFindButton(psWindow, iId))) << iId;
    EXPECT_TRUE(FeButtonIsEnabled(IgFindButton(psWindow, 10)));
    EXPECT_EQ(ps->pFocusedButton, IgFindButton(psWindow, 10)) << "the focus goes to resume";
    // Moving the focus must also take the highlight off the old button, or two buttons could look
    // selected.
    EXPECT_FALSE(FeButtonIsHighlighted(psFocused));
}

}  // namespace
