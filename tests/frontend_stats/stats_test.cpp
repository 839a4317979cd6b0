// The statistics main screen's match classes, the scorecard screen's cards and innings
// choices, the match summary's lines, and the way back to a competition's day screen, on
// screens made in memory with the ids the layouts give them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/stats/stats.h"
#include "lib/match/record/record.h"
#include "lib/tournament/tournament.h"
#include "tests/frontend_common/screen_fixture.h"

namespace {

// Drives the statistics, scorecard and summary handlers directly and reads the results back from
// the buttons, toggles and list they fill. Each test first builds its screen with the fixture
// helpers, then fills the shared match record or the tournament in the front-end root, and only
// then calls a transition or button handler, since the handlers read that global state. Choices
// and Text turn the widgets into plain strings for comparison. Several tests call a handler again
// after changing one field, so later expectations depend on the state left by earlier steps.
constexpr int kAus = 0, kEng = 7;

std::vector<std::string> Choices(const FeButton* psToggle)
{
    std::vector<std::string> as;
    // The choices form a linked list, so the result keeps the toggle's own order, and a toggle
    // without choices gives an empty vector.
    for (const FeToggleChoice* ps = psToggle->sToggle.psChoices; ps != nullptr; ps = ps->psNext)
        as.emplace_back(ps->pszText);
    return as;
}

std::string Text(const FeButton* ps)
{
    const char* psz = FeButtonGetText(ps);
    // A std::string must not be built from a null pointer; "(none)" makes a button without text
    // fail its comparison readably instead.
    return psz != nullptr ? psz : "(none)";
}

class StatsScreenTest : public FeScreenFixture {
protected:
    // Screen 59: the match-class toggle 4 and its shoulder hints 15 and 16 in window 0.
    void MakeStatsMain(void)
    {
        m_psStats = NewScreen(59);
        FeWindow* ps = NewWindow(m_psStats, 0);
        m_psClass = NewToggle(ps, 4, "odi");
        m_psFifteen = NewText(ps, 15, "E");
        m_psSixteen = NewText(ps, 16, "F");
    }
    // Screen 100: toggles 5 (card) and 7 (innings) and button 9 in window 100, the texts of
    // window 200, and the card's list.
    void MakeScoreCard(void)
    {
        m_psCard = NewScreen(100);
        FeWindow* psTop = NewWindow(m_psCard, 100);
        m_psType = NewToggle(psTop, 5, "scorecard|batting|bowling");
        m_psInnings = NewToggle(psTop, 7, "none");
        m_psNine = NewText(psTop, 9, "summary");
        FeWindow* psTexts = NewWindow(m_psCard, 200);
        // The array is indexed by button id, which is why it has 152 entries for ids up to 151.
        // The old text shows whether a handler really wrote to a button.
        for (int i : {124, 126, 128, 150, 151})
            m_apsTexts[i] = NewText(psTexts, (uint16_t)i, "old");
        m_psList = FeListControlCreate(0, 0, 640, 300, 7);
        FeScreenAddListControl(m_psCard, m_psList);
        m_psCard->pCurrentWindow = psTop;
    }
    // A finished match of AUS (home, batting first) against ENG.
    static CRICKETMATCH* Match(int iInnings)
    {
        // This is the shared record, not a fresh one. Wickets, extras, declarations and the
        // follow-on flag are left as they were, so a test that builds a second match must clear
        // the record first.
        CRICKETMATCH* m = MatchGetRecord();
        m->m_asTeam[0].m_iTeamId = kAus, m->m_asTeam[1].m_iTeamId = kEng;
        m->m_iFirstBattingTeam = m->m_iStartBattingTeam = kAus;
        m->m_ucInningsCount = (uint8_t)iInnings;
        m->m_ucFinished = 1;
        // A two-innings match has no innings 2 and 3. Their runs are set to -1 because 0 is a
        // score an innings can have.
        if (iInnings == 2)
            m->m_asRuns[2] = m->m_asRuns[3] = -1;
        return m;
    }

    FeScreen* m_psStats = nullptr;
    FeButton *m_psClass = nullptr, *m_psFifteen = nullptr, *m_psSixteen = nullptr;
    FeScreen* m_psCard = nullptr;
    FeButton *m_psType = nullptr, *m_psInnings = nullptr, *m_psNine = nullptr;
    FeButton* m_apsTexts[152] = {};
    FeListControl* m_psList = nullptr;
};

TEST_F(StatsScreenTest, MatchClassesByCompetition)
{
    MakeStatsMain();
    FeRoot* psRoot = FeGetRoot();
    psRoot->msTournament.eType = TT_TEST_SERIES;
    // Starts from a value other than the expected 3, so the check after the transition out proves
    // that the type was stored.
    psRoot->miStatsMatchType = 0;
    OnStatisticsMainTransitionIn(m_psStats);
    EXPECT_EQ(Choices(m_psClass), std::vector<std::string>{"test"});
    // With a single choice there is nothing to switch, so the toggle and both shoulder hints are
    // disabled.
    EXPECT_FALSE(FeButtonIsEnabled(m_psClass) > 0);
    EXPECT_FALSE(FeButtonIsEnabled(m_psFifteen) > 0);
    EXPECT_FALSE(FeButtonIsEnabled(m_psSixteen) > 0);
    OnStatisticsMainTransitionOut(m_psStats);
    EXPECT_EQ(psRoot->miStatsMatchType, 3);

    psRoot->msTournament.eType = TT_ENGLISH_COUNTY_SEASON;
    OnStatisticsMainTransitionIn(m_psStats);
    EXPECT_EQ(Choices(m_psClass), (std::vector<std::string>{"one day", "first class"}));
    EXPECT_EQ(Text(m_psClass), "one day");
    EXPECT_TRUE(FeButtonIsEnabled(m_psClass) > 0);
    EXPECT_TRUE(FeButtonIsEnabled(m_psSixteen) > 0);
    // Moves from "one day" to "first class"; leaving the screen then stores 2, the number of the
    // chosen class and not its position in the list, which is 1.
    FeToggleButtonNext(m_psClass);
    OnStatisticsMainTransitionOut(m_psStats);
    EXPECT_EQ(psRoot->miStatsMatchType, 2);

    psRoot->msTournament.eType = TT_CARIBBEAN_TOUR;
    OnStatisticsMainTransitionIn(m_psStats);
    EXPECT_EQ(Choices(m_psClass), (std::vector<std::string>{"odi", "test", "one day", "first class"}));
    // The stored type is still 2 from the county season, and "first class" is among these choices,
    // yet the toggle opens on the first one.
    EXPECT_EQ(Text(m_psClass), "odi");
    EXPECT_TRUE(FeButtonIsEnabled(m_psClass) > 0);
    OnStatisticsMainTransitionOut(m_psStats);
    EXPECT_EQ(psRoot->miStatsMatchType, 1);

    psRoot->msTournament.eType = TT_NATIONAL_LEAGUE;
    OnStatisticsMainTransitionIn(m_psStats);
    EXPECT_EQ(Choices(m_psClass), std::vector<std::string>{"one day"});
    EXPECT_FALSE(FeButtonIsEnabled(m_psClass) > 0);
    OnStatisticsMainTransitionOut(m_psStats);
    EXPECT_EQ(psRoot->miStatsMatchType, 0);
}

TEST_F(StatsScreenTest, OneDayMatchOffersTwoInningsAndTheBowlersOfTheFieldingSide)
{
    MakeScoreCard();
    CRICKETMATCH* m = Match(2);
    m->m_asRuns[0] = 250, m->m_asRuns[1] = 251;
    m->m_asWickets[0] = 8, m->m_asWickets[1] = 4;
    // The extras of innings 1 add up to 3 + 1 + 0 + 2 = 6, the figure expected in text 150; byes
    // are left at 0.
    m->m_asWides[1] = 3, m->m_asNoBalls[1] = 1, m->m_asLegByes[1] = 2;
    // Innings 1: England bat, Australia bowl (the home side's order, column 0).
    CRICKETPLAYER& sBowler = m->m_asBowling[1][0];
    sBowler.m_usId = 501;
    strcpy(sBowler.m_szName, "Home Quick");
    PlayerFieldSet(&sBowler, matchfield::kBallsBowled, 60);
    PlayerFieldSet(&sBowler, matchfield::kOvers, 10);
    m->m_asTeam[0].m_asBowlersUsed[0][0] = 501;
    // A bowler of the batting side. If the card took its bowlers from the wrong team, it would
    // look for 777 instead of 501.
    m->m_asTeam[1].m_asBowlersUsed[0][0] = 777;

    OnScoreCardTransitionIn(m_psCard);
    EXPECT_EQ(Choices(m_psInnings), (std::vector<std::string>{"aus innings", "eng innings"}));
    EXPECT_EQ(Text(m_psInnings), "aus innings");
    EXPECT_EQ(Text(m_psType), "scorecard");
    EXPECT_TRUE(FeButtonIsEnabled(m_psNine) > 0);

    OnScoreCardInningsR1(m_psInnings);
    EXPECT_EQ(Text(m_psInnings), "eng innings");
    EXPECT_EQ(Text(m_apsTexts[124]), " (w 3, nb 1, b 0, lb 2)");
    EXPECT_EQ(Text(m_apsTexts[150]), "6");
    EXPECT_EQ(Text(m_apsTexts[151]), "251");
    // The bowler's 60 balls do not feed this line: the over count stays 0 because the test sets
    // none for the innings itself.
    EXPECT_EQ(Text(m_apsTexts[128]), "for 4, after 0 overs");
    // Stepping left from the first card, "scorecard", wraps round to the last, "bowling", and
    // redraws the list.
    OnScoreCardTypeL1(m_psType);
    EXPECT_EQ(Text(m_psType), "bowling");
    ASSERT_EQ(m_psList->uLineCount, 1u);
    // The record holds "Home Quick"; the list shows names in lower case.
    EXPECT_STREQ(FeButtonGetText(FeListControlGetCell(m_psList, 1, 0)), "home quick");
    const int32_t aiColumns[7] = {0, 38, 238, 338, 438, 538, 638};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(m_psList->aiColumnX[i], aiColumns[i]) << i;
}

TEST_F(StatsScreenTest, FourInningsChoicesStartWithTheSideThatBattedFirst)
{
    MakeScoreCard();
    CRICKETMATCH* m = Match(4);
    // Only the starting side changes. The choices keep their order with aus first, while the
    // toggle opens on England's first innings.
    m->m_iStartBattingTeam = kEng;
    OnScoreCardTransitionIn(m_psCard);
    EXPECT_EQ(Choices(m_psInnings), (std::vector<std::string>{"aus, 1st innings", "eng, 1st innings",
                                                              "aus, 2nd innings", "eng, 2nd innings"}));
    EXPECT_EQ(Text(m_psInnings), "eng, 1st innings");

    // Three is neither a one-day nor a four-innings count, so the labels fall back to two without
    // team names, and the toggle opens on the first although England is still the starting side.
    m->m_ucInningsCount = 3;  // damaged
    OnScoreCardTransitionIn(m_psCard);
    EXPECT_EQ(Choices(m_psInnings), (std::vector<std::string>{"1st innings", "2nd innings"}));
    EXPECT_EQ(Text(m_psInnings), "1st innings");
}

TEST_F(StatsScreenTest, ScoreCardBeforeAnyMatchIsEmptyAndMovesTheFocus)
{
    MakeScoreCard();
    // A leftover row, so that a line count of 0 proves the list was cleared.
    FeListControlAddPlainLine(m_psList, "old|row", &m_sFont, 0);
    // Focus starts on the button that is about to be disabled; it has to move to the card toggle,
    // or it would rest on a disabled button.
    m_psCard->pFocusedButton = m_psNine;
    ScoreCardShowSelection(m_psList, m_psType, m_psInnings);
    EXPECT_EQ(m_psList->uLineCount, 0u);
    for (int i : {124, 126, 128})
        EXPECT_EQ(Text(m_apsTexts[i]), " ") << i;
    EXPECT_FALSE(FeButtonIsEnabled(m_psNine) > 0);
    EXPECT_EQ(m_psCard->pFocusedButton, m_psType);
    ScoreCardShowSelection(nullptr, m_psType, m_psInnings);  // nothing to draw into
}

TEST_F(StatsScreenTest, SummaryLinesAfterAFollowOnAndOfAOneDayMatch)
{
    FeScreen* ps = NewScreen(101);
    FeWindow* psWindow = NewWindow(ps, 100);
    FeButton* apsButtons[13] = {};
    for (int i = 5; i <= 12; ++i)
        apsButtons[i] = NewText(psWindow, (uint16_t)i, "old");
    FeButton* psHomeBadge = NewText(psWindow, 200, "");
    NewText(psWindow, 201, "");
    CRICKETMATCH* m = Match(4);
    m->m_usStadium = 1;
    // With the follow-on, innings 2 belongs to England again, so the batting order is aus, eng,
    // eng, aus.
    m->m_ucFollowOn = 1;
    // Australia 450 all out; England 150 all out and 280 all out following on; Australia won
    // by an innings and 20 runs.
    m->m_asRuns[0] = 450, m->m_asWickets[0] = 10;
    m->m_asRuns[1] = 150, m->m_asWickets[1] = 10;
    m->m_asRuns[2] = 280, m->m_asWickets[2] = 10;
    // No runs and no wickets count as an innings that was not played, which leaves its line blank.
    m->m_asRuns[3] = 0, m->m_asWickets[3] = 0;
    OnSummaryTransitionIn(ps);
    EXPECT_EQ(Text(apsButtons[5]), "australia");
    EXPECT_EQ(Text(apsButtons[7]), "england");
    EXPECT_STREQ(psHomeBadge->sText.pszTexture, "b_aus");
    EXPECT_EQ(Text(apsButtons[6]), "1st aus 450");
    EXPECT_EQ(Text(apsButtons[8]), "2nd eng 150");
    EXPECT_EQ(Text(apsButtons[11]), "3rd eng 280") << "the following-on side's second innings";
    EXPECT_EQ(Text(apsButtons[12]), " ") << "the other side did not bat again";
    // England's two innings make 150 + 280 = 430, which is 20 short of Australia's single 450.
    EXPECT_EQ(Text(apsButtons[10]), "aus won by an innings and 20 runs");
    // Searching backwards from position 0 can only match at the start, so this checks the prefix
    // and leaves the ground's name open.
    EXPECT_EQ(Text(apsButtons[9]).rfind("at ", 0), 0u);

    // Without the follow-on, innings 2 is Australia's, so the same slot now appears under the
    // other side.
    m->m_ucFollowOn = 0;
    m->m_asRuns[2] = 300, m->m_asWickets[2] = 4, m->m_aucDeclared[2] = 1;
    m->m_asRuns[3] = 120, m->m_asWickets[3] = 3;
    OnSummaryTransitionIn(ps);
    // An innings that is not all out shows wickets before runs, and a declared one adds "dec"; ten
    // wickets down shows the runs alone.
    EXPECT_EQ(Text(apsButtons[11]), "3rd aus 4-300 dec");
    EXPECT_EQ(Text(apsButtons[12]), "4th eng 3-120");

    // Clears the declaration and the wickets of the four-innings match, which Match would leave in
    // place.
    memset(m, 0, sizeof(*m));
    Match(2);
    m->m_asRuns[0] = 250, m->m_asWickets[0] = 6;
    m->m_asRuns[1] = 251, m->m_asWickets[1] = 4;
    OnSummaryTransitionIn(ps);
    EXPECT_EQ(Text(apsButtons[6]), "1st aus 6-250");
    EXPECT_EQ(Text(apsButtons[8]), "2nd eng 4-251");
    EXPECT_EQ(Text(apsButtons[11]), " ");
    EXPECT_EQ(Text(apsButtons[12]), " ");
    // England passed 250 with four wickets down, so 10 - 4 = 6 remained.
    EXPECT_EQ(Text(apsButtons[10]), "eng won by 6 wickets");
}

TEST_F(StatsScreenTest, BackGoesToTheCompetitionsDayScreen)
{
    FeScreen* psSeries = NewScreen(108);
    FeScreen* psCard = NewScreen(100);
    FeGetRoot()->mpCurrentScreen = psCard;
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    r.eType = TT_WORLD_SERIES;
    // The second round has no day screen to return to, so the current screen must stay rather than
    // become null.
    r.SubType = TST_SECONDROUND;
    OnScoreCardTriangle(nullptr);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, psCard) << "a world series stage without a day screen";
    r.SubType = TST_FIRSTROUND;
    OnScoreCardTriangle(nullptr);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, psSeries);

    FeScreen* psTour = NewScreen(143);
    r.eType = TT_CARIBBEAN_TOUR;
    OnScoreCardTriangle(nullptr);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, psTour);
}

TEST_F(StatsScreenTest, InningsLabelsShowOnHover)
{
    FeScreen* ps = NewScreen(100);
    FeWindow* psWindow = NewWindow(ps, 100);
    ps->pCurrentWindow = psWindow;
    FeGetRoot()->mpCurrentScreen = ps;
    FeButton* psInnings = NewText(psWindow, 20, "1st");
    FeButton* psFirst = NewText(psWindow, 21, "aus");
    FeButton* psSecond = NewText(psWindow, 23, "450");
    OnScoreCardInningsMouseOver(psInnings);
    EXPECT_EQ(psFirst->sText.sTextColour.alpha, 255);
    EXPECT_EQ(psSecond->sText.sTextColour.alpha, 255);
    // Runs after the hover has raised both alphas to 255, so the zeros below show a real change
    // and not a starting value.
    OnScoreCardInningsMouseOff(psInnings);
    EXPECT_EQ(psFirst->sText.sTextColour.alpha, 0);
    EXPECT_EQ(psSecond->sText.sTextColour.alpha, 0);
}

}  // namespace
