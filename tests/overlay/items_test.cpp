// The timed overlay items over fixture screens: the score box, the later-innings and over
// panels in tables, the time-out of a panel whose screen is away, the profile's gating of
// the radar, the bowling gauge's fill, the rotator's facts over seeded draws, the dismissal
// texts, the nets' timing gauge, and the triggers' busy, practice and game-time rules with
// the line-up screen.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/plugin/random/random.h"
#include "lib/femenu/femenu.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/overlay/overlay.h"
#include "lib/system/storage/storage.h"
#include "tests/overlay/overlay_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// England is team 0 of the record and bats first; Australia is team 1.
constexpr uint32_t kItemsHome = TEAM_ENGLAND, kItemsAway = TEAM_AUSTRALIA;

// Fixture for the overlay items over one gameplay screen. Items, options, competition type, menu
// mode and ball phase are shared by the whole program, so SetUp starts them from known values and
// TearDown puts them back.
class OverlayItems : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        for (int i = 0; i < kIgOverlayItems; ++i) {
            // State 1 is hidden and 0 is shown. Each item starts hidden with its timer at 0, so an
            // earlier test cannot leave a panel running.
            IgGetOverlayItem(i)->iState = 1;
            IgGetOverlayItem(i)->fTimer = 0.0f;
        }
        m_uOptions = UserGetCurrent()->m_uOptions;
        m_iCompetition = MatchSetupGet()->m_sCompetition.eType;
        BallSetPhase(BP_IDLE);
        CRICKETMATCH* m = MatchGetRecord();
        // The record is filled by hand as a match of two innings and 50 overs in which England
        // bats first.
        m->m_asTeam[0].m_iTeamId = kItemsHome;
        m->m_asTeam[1].m_iTeamId = kItemsAway;
        m->m_iFirstBattingTeam = m->m_iStartBattingTeam = kItemsHome;
        m->m_iStartBowlingTeam = kItemsAway;
        m->m_iBattingTeam = kItemsHome;
        m->m_iBowlingTeam = kItemsAway;
        m->m_ucInningsCount = 2;
        m->m_sOversLimit = 50;
        FeRoot* psRoot = FeGetRoot();
        m_iMenuMode = psRoot->miInGameMenuMode;
        // Mode 1 is the match; in mode 2, the nets, the clock and the rotator do not appear.
        psRoot->miInGameMenuMode = 1;
        m_psGameplay = AddScreen(1);
        // Each window an item may write to gets buttons 0 to 14, so the tests can read any of them
        // by number. Windows 805, 905 and 1005 get the same buttons.
        for (int iWindow : {100, 101, 103, 105, 106, 107, 109, 110, 116, 117, 118, 119, 150, 151, 805, 905, 1005}) {
            FeWindow* psWindow = AddWindow(m_psGameplay, iWindow);
            for (int iButton = 0; iButton <= 14; ++iButton)
                AddButton(psWindow, iButton);
        }
        psRoot->mpCurrentScreen = m_psGameplay;
    }
    void TearDown() override
    {
        for (int i = 0; i < kIgOverlayItems; ++i)
            IgGetOverlayItem(i)->iState = 1;
        UserGetCurrent()->m_uOptions = m_uOptions;
        MatchSetupGet()->m_sCompetition.eType = m_iCompetition;
        FeGetRoot()->miInGameMenuMode = m_iMenuMode;
        BallSetPhase(BP_IDLE);
        OverlayTest::TearDown();
    }
    std::string Text(int iWindow, int iButton)
    {
        // A button without a text reads as an empty string, since a std::string must not be made
        // from a null pointer.
        const char* psz = FeButtonGetText(IgFindScreenButton(m_psGameplay, iWindow, iButton));
        return psz != nullptr ? psz : "";
    }
    // Shown goes by the item's state and not by its window, so an item can count as shown while
    // its screen is away.
    static bool Shown(int iItem) { return IgGetOverlayItem(iItem)->iState == 0; }
    // England's (home) runs and the wickets they lost, Australia's runs.
    static void Score(int iHomeRuns, int iHomeWickets, int iAwayRuns = 0)
    {
        // The totals lie crosswise: 0 is England's runs and 3 the wickets England lost, 2 is
        // Australia's runs and 1 the wickets Australia lost. The wickets of the current innings
        // are set too, so that both records agree. Leaving out the last argument sets Australia's
        // runs to 0.
        CRICKETMATCH* m = MatchGetRecord();
        m->m_auAggregate[0] = (uint16_t)iHomeRuns;
        m->m_auAggregate[3] = (uint16_t)iHomeWickets;
        m->m_auAggregate[2] = (uint16_t)iAwayRuns;
        m->m_asWickets[MatchCurrentInnings(m)] = (int16_t)iHomeWickets;
    }

    FeScreen* m_psGameplay = nullptr;
    uint32_t m_uOptions = 0;
    int m_iCompetition = 0;
    int m_iMenuMode = 0;
};

TEST_F(OverlayItems, TheScoreBoxShowsWicketsUntilTheSideIsAllOut)
{
    // Nine wickets show as "120/9", while ten mean all out and leave the runs alone, "120". Eleven
    // is out of range and shows as "33/0".
    const struct {
        int iRuns, iWickets;
        const char* pszText;
    } acCases[] = {{120, 9, "120/9"}, {120, 10, "120"}, {0, 0, "0/0"}, {33, 11, "33/0"}};
    for (const auto& c : acCases) {
        Score(c.iRuns, c.iWickets);
        // The second argument is the hidden state: 0 shows the item and fills its texts, 1 hides
        // it.
        IgOverlayItemSwitch(0, 0);
        EXPECT_EQ(Text(100, 0), c.pszText) << c.iRuns << " for " << c.iWickets;
        EXPECT_EQ(Text(100, 1), "eng");
    }
}

TEST_F(OverlayItems, FromTheThirdInningsTheScoreIsTheCurrentInningsAlone)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_ucInningsCount = 4;
    m->m_sOversLimit = -1;
    // Innings count from 0, so 2 is the third.
    m->m_cInnings = 2;
    // England 300 all out and Australia 250 all out; England 80 for 2 in the third innings.
    m->m_asRuns[0] = 300;
    m->m_asWickets[0] = 10;
    m->m_asRuns[1] = 250;
    m->m_asWickets[1] = 10;
    m->m_asRuns[2] = 80;
    m->m_asWickets[2] = 2;
    // England's total covers both of its innings, 300 + 80 = 380, and its lost wickets are 10 + 2
    // = 12.
    m->m_auAggregate[0] = 380;
    m->m_auAggregate[1] = 10;  // Australia's wickets England took
    m->m_auAggregate[2] = 250;
    m->m_auAggregate[3] = 12;  // England's wickets Australia took
    // The score is that of the running innings, 80 and not 380. The wickets stand under the side
    // that took them, so England's 2 are read from Australia.
    EXPECT_EQ(IgInningsScore((int)kItemsHome).sRuns, 80);
    EXPECT_EQ(IgInningsScore((int)kItemsAway).sWickets, 2);
    IgOverlayItemSwitch(0, 0);
    EXPECT_EQ(Text(100, 0), "80/2");
}

TEST_F(OverlayItems, TheLaterInningsPanelsCountRunsAndWicketsLeft)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_cInnings = 1;
    m->m_iBattingTeam = kItemsAway;
    m->m_iBowlingTeam = kItemsHome;
    // Australia has 150 against 200, so the panel says 200 - 150 + 1 = 51. The wickets left are 10
    // less those down: 9 down leaves 1, which takes the singular "wicket".
    const struct {
        int iDown;
        const char* pszTrail;
    } acCases[] = {{9, "trail by 51 runs with 1 wicket remaining"},
                   {8, "trail by 51 runs with 2 wickets remaining"},
                   {0, "trail by 51 runs with 10 wickets remaining"}};
    for (const auto& c : acCases) {
        m->m_auAggregate[0] = 200;  // England's runs
        m->m_auAggregate[2] = 150;  // Australia's
        // The wickets are set in the match totals as well as in the innings, as Score does for
        // England.
        m->m_auAggregate[1] = (uint16_t)c.iDown;
        m->m_asWickets[1] = (int16_t)c.iDown;
        IgOverlayItemSwitch(16, 0);
        EXPECT_EQ(Text(109, 3), c.pszTrail);
        EXPECT_EQ(Text(109, 0), std::to_string(150) + "/" + std::to_string(c.iDown));
    }
    IgOverlayItemSwitch(17, 0);
    EXPECT_EQ(Text(110, 3), "require 51 runs");
    EXPECT_EQ(Text(110, 4), "second innings target: 200");
    // 45 overs of 50 done and no bowler of the next yet: the panel counts 4 overs and 6 balls.
    m->m_asOvers[1] = 45;
    IgOverlayItemSwitch(15, 0);
    EXPECT_EQ(Text(116, 3), "require 51 runs off 4.6 overs");
}

TEST_F(OverlayItems, TheOverSummaryNamesTheComingOverByTheEnglishRule)
{
    // The panel names the over to come, one more than those done. 11, 12, 13 and 111 take "th"
    // although they end in 1, 2 or 3, while 21, 22 and 23 take "st", "nd" and "rd".
    const struct {
        int iDone;
        const char* pszText;
    } acCases[] = {{0, "1st over"}, {1, "2nd over"}, {2, "3rd over"}, {10, "11th over"}, {11, "12th over"},
                   {12, "13th over"}, {20, "21st over"}, {21, "22nd over"}, {22, "23rd over"}, {110, "111th over"}};
    for (const auto& c : acCases) {
        MatchGetRecord()->m_asOvers[0] = (int16_t)c.iDone;
        // The panel is hidden before it is shown again, so each row starts from a fresh switch.
        IgOverlayItemSwitch(6, 1);
        IgOverlayItemSwitch(6, 0);
        EXPECT_EQ(Text(107, 0), c.pszText);
        EXPECT_EQ(Text(107, 3), "");
    }
}

TEST_F(OverlayItems, APanelWhoseScreenIsAwayTimesOutOnTheFirstFrameItIsBack)
{
    FeScreen* psPause = AddScreen(0);
    IgOverlayItemSwitch(6, 0);
    ASSERT_TRUE(Shown(6));
    // Showing the panel also shows window 805, the frame drawn with it.
    EXPECT_EQ(IgFindWindow(m_psGameplay, 805)->iState, FEWS_SHOWN) << "the panel's frame";
    // With another screen current the timer still runs, but the panel is not closed.
    FeGetRoot()->mpCurrentScreen = psPause;
    // 600 frames of a sixtieth of a second make ten seconds.
    for (int i = 0; i < 600; ++i)
        IgOverlayItemsTick(1.0f / 60.0f);
    EXPECT_TRUE(Shown(6)) << "ten seconds away";
    // The bound is a little under 10 because adding 1/60 six hundred times is not exact.
    EXPECT_GT(IgGetOverlayItem(6)->fTimer, 9.9f);
    FeGetRoot()->mpCurrentScreen = m_psGameplay;
    // One frame back on its own screen is enough: the time is long up, so the panel and its frame
    // are hidden and the constant items return.
    IgOverlayItemsTick(1.0f / 60.0f);
    EXPECT_FALSE(Shown(6));
    EXPECT_EQ(IgFindWindow(m_psGameplay, 107)->iState, FEWS_HIDDEN);
    EXPECT_EQ(IgFindWindow(m_psGameplay, 805)->iState, FEWS_HIDDEN);
    EXPECT_TRUE(Shown(1)) << "the constant items come back";
    EXPECT_TRUE(Shown(20));

    // Seen the whole time, the panel stays for its period.
    IgOverlayItemSwitch(5, 0);
    // 269 frames come to about 4.48 seconds and the panel still shows. The last tick brings it to
    // about 4.52, so its period ends between the two.
    for (int i = 0; i < 269; ++i)
        IgOverlayItemsTick(1.0f / 60.0f);
    EXPECT_TRUE(Shown(5));
    IgOverlayItemsTick(2.0f / 60.0f);
    EXPECT_FALSE(Shown(5));
}

TEST_F(OverlayItems, TheProfileGatesTheRadarTheRunningPanelAndTheBroadcastMark)
{
    // Each pair is an item and the profile bit that allows it.
    for (const auto& c : {std::pair<int, uint32_t>{2, 0x80}, {3, 0x100}, {7, 0x200}}) {
        // All the other bits are on, so a refusal can come only from the one under test.
        UserGetCurrent()->m_uOptions = ~c.second;
        S_InGameOverlayItem* psItem = IgGetOverlayItem(c.first);
        FeWindow* psWindow = IgFindWindow(m_psGameplay, psItem->iWindow);
        // An item's window may be missing from the fixture's screen; then only its state is
        // checked.
        if (psWindow != nullptr)
            psWindow->iState = FEWS_SHOWN;
        IgOverlayItemSwitch(c.first, 0);
        EXPECT_EQ(psItem->iState, 1) << c.first;
        if (psWindow != nullptr)
            EXPECT_EQ(psWindow->iState, FEWS_HIDDEN) << c.first;
        // Now only the item's own bit is on, and that alone must be enough to show it.
        UserGetCurrent()->m_uOptions = c.second;
        IgOverlayItemSwitch(c.first, 0);
        EXPECT_EQ(psItem->iState, 0) << c.first;
    }
    // Off, the radar's routine never ran: its hidden dot was never touched.
    IgOverlayItemSwitch(2, 1);
    FeButton* psHidden = IgFindScreenButton(m_psGameplay, 103, 14);
    // The dot is made visible as a mark: the radar's routine hides it, so it stays visible only as
    // long as the routine has not run.
    FeButtonSetVisible(psHidden, 1);
    UserGetCurrent()->m_uOptions = 0;
    IgOverlayItemSwitch(2, 0);
    // Six seconds of ticks with the bit off must leave the mark alone.
    for (int i = 0; i < 60; ++i)
        IgOverlayItemsTick(0.1f);
    EXPECT_EQ(FeButtonIsVisible(psHidden), 1);
    // With the bit on, one switch runs the routine and the dot disappears, which shows that the
    // mark does react.
    UserGetCurrent()->m_uOptions = 0x80;
    IgOverlayItemSwitch(2, 0);
    EXPECT_EQ(FeButtonIsVisible(psHidden), 0);
}

TEST_F(OverlayItems, TheBowlingGaugeFillsSteeplyAboveNineTenths)
{
    // Two straight parts meet at 0.9: up to there the fill is 8/9 of the value, so 0.45 gives 0.4,
    // and the last tenth covers the remaining fifth, so 0.95 gives 0.9.
    const float afCases[][2] = {{0.0f, 0.0f}, {0.45f, 0.4f}, {0.9f, 0.8f}, {0.95f, 0.9f}, {1.0f, 1.0f}};
    for (const auto& c : afCases)
        EXPECT_NEAR(IgBowlingGaugeFill(c[0]), c[1], 1e-5f) << c[0];
}

TEST_F(OverlayItems, TheRotatorShowsOnlyTheFactsThatFitTheMatch)
{
    CRICKETMATCH* m = MatchGetRecord();
    // Each refresh draws one fact at random and writes it to the same button. Many draws collected
    // in a set show which facts can come up at all.
    const auto Facts = [&](int iDraws) {
        std::set<std::string> as;
        for (int i = 0; i < iDraws; ++i) {
            IgSyncScoreboardRotator(IgGetOverlayItem(18));
            as.insert(Text(150, 0));
        }
        return as;
    };
    const auto Has = [](const std::set<std::string>& as, const std::string& sPart) {
        for (const std::string& s : as)
            if (s.find(sPart) != std::string::npos)
                return true;
        return false;
    };
    // A fixed seed makes the draws the same on each run, so a fact cannot be missing just by
    // chance on one of them.
    RpRandomSeedMT(1234);
    // The first innings of a limited match, runs on the board.
    Score(40, 1);
    std::set<std::string> as = Facts(300);
    EXPECT_FALSE(Has(as, " lead") || Has(as, "the scores") || Has(as, " need")) << "no lead in the first innings";
    EXPECT_FALSE(Has(as, "required"));
    EXPECT_TRUE(Has(as, "overs"));
    EXPECT_TRUE(Has(as, "current run"));
    // The second and last innings: the chase and the required rate.
    m->m_cInnings = 1;
    m->m_iBattingTeam = kItemsAway;
    m->m_iBowlingTeam = kItemsHome;
    // 200 against 150 leaves 200 - 150 + 1 = 51 for Australia to win.
    m->m_auAggregate[0] = 200;
    m->m_auAggregate[2] = 150;
    as = Facts(300);
    EXPECT_TRUE(Has(as, "aus need 51"));
    EXPECT_TRUE(Has(as, "required"));
    EXPECT_TRUE(Has(as, "runs req. 50"));
    // The third innings of a match without a limit: the lead, never the required rate.
    m->m_sOversLimit = -1;
    m->m_ucInningsCount = 4;
    m->m_cInnings = 2;
    as = Facts(300);
    EXPECT_TRUE(Has(as, "eng lead"));
    EXPECT_FALSE(Has(as, "required"));
}

TEST_F(OverlayItems, TheRotatorsBatsmanLineDropsTheInitialAndMarksTheStriker)
{
    CRICKETMATCH* m = MatchGetRecord();
    CRICKETPLAYER* pCard = m->m_asBatting[0];
    // The initial goes, the letters become small and the name is cut to nine of them: "A.
    // Cunninghamson" gives "cunningha". The asterisk marks batsman 1, who is on strike.
    snprintf(pCard[0].m_szName, kPlayerNameSize, "%s", "A. Cunninghamson");
    snprintf(pCard[1].m_szName, kPlayerNameSize, "%s", "Smith");
    PlayerFieldSet(&pCard[0], matchfield::kRuns, 12);
    MatchSetBatsman1(m, &pCard[0]);
    MatchSetBatsman2(m, &pCard[1]);
    char szLine[64], szColumn[64];
    IgBatsmanLineText(szLine, szColumn, sizeof(szLine), &pCard[0]);
    EXPECT_STREQ(szLine, " cunningha*");
    EXPECT_STREQ(szColumn, "12 ");
    // The other batsman has a short name: it is kept whole and gets no asterisk.
    IgBatsmanLineText(szLine, szColumn, sizeof(szLine), &pCard[1]);
    EXPECT_STREQ(szLine, " smith");
    EXPECT_STREQ(szColumn, "0 ");
}

TEST_F(OverlayItems, TheDismissalPanelSaysHowTheBatsmanWasOut)
{
    CRICKETMATCH* m = MatchGetRecord();
    CRICKETPLAYER* pBat = m->m_asBatting[0];
    CRICKETPLAYER* pBowl = m->m_asBowling[0];
    snprintf(pBat[0].m_szName, kPlayerNameSize, "%s", "Cook");
    snprintf(pBat[1].m_szName, kPlayerNameSize, "%s", "Root");
    snprintf(pBowl[0].m_szName, kPlayerNameSize, "%s", "Warne");
    PlayerFieldSet(&pBat[0], matchfield::kRuns, 40);
    PlayerFieldSet(&pBat[0], matchfield::kBallsFaced, 60);
    PlayerFieldSet(&pBat[0], matchfield::kFours, 5);
    MatchSetBatsman1(m, &pBat[0]);
    MatchSetBatsman2(m, &pBat[1]);
    MatchSetBowler1(m, &pBowl[0]);
    Score(120, 3);
    // 1 picks batsman 1, so the panel has to be about Cook and not Root.
    m->m_ucOutBatsman = 1;
    // He had faced 60 balls. For each way of getting out in the table the panel shows 61, one more
    // than the card; only "not out" leaves 60. The bowler is named for kinds 3 and 6 but not for a
    // run out or a retirement.
    const struct {
        int iKind;
        const char* pszHow;
        const char* pszBalls;
    } acCases[] = {{0, "not out", "60"}, {3, "b. warne", "61"}, {5, "run out", "61"}, {6, "lbw  b. warne", "61"},
                   {9, "retired hurt", "61"}};
    for (const auto& c : acCases) {
        m->m_ucDismissal = (uint8_t)c.iKind;
        // The item is not hidden between the rows: switching it on again fills in its texts anew.
        IgOverlayItemSwitch(12, 0);
        EXPECT_EQ(Text(117, 3), c.pszHow) << c.iKind;
        EXPECT_EQ(Text(117, 7), c.pszBalls) << c.iKind;
        EXPECT_EQ(Text(117, 2), "cook");
        EXPECT_EQ(Text(117, 8), "5");
        EXPECT_EQ(Text(117, 10), "eng 120/3");
    }
}

TEST_F(OverlayItems, TheNetsTimingGaugeSharesItsRangeBetweenTwoBars)
{
    FeScreen* psNets = AddScreen(253);
    FeWindow* psWindow = AddWindow(psNets, 200);
    FeButton* apSliders[2];
    for (int i = 0; i < 2; ++i) {
        apSliders[i] = (FeButton*)RwMalloc(sizeof(FeButton));
        // RwMalloc gives raw memory, so the slider is initialised before its id and maximum are
        // written.
        FeSliderInit(apSliders[i]);
        // The two bars are the buttons 5 and 6 of window 200.
        apSliders[i]->sSlider.iId = 5 + i;
        apSliders[i]->sSlider.sMax = 100;
        // The window starts without a button list: the first slider creates its head and the
        // second is added to the same one.
        FeButtonListAdd(psWindow->pButtons != nullptr ? psWindow->pButtons : (psWindow->pButtons = FeListNodeAlloc()),
                        apSliders[i]);
    }
    // With the ball idle there is no timing to show, and both bars read 0 after the refresh.
    IgSyncTimingGauge(IgGetOverlayItem(23));
    EXPECT_EQ(IgButtonGetGauge(apSliders[0]), 0);
    EXPECT_EQ(IgButtonGetGauge(apSliders[1]), 0);
}

// ---------------------------------------------------------------------------------------
// The triggers.

TEST_F(OverlayItems, WhileAPanelShowsTheOtherPanelTriggersOnlySetTheirFlags)
{
    IgShowOverSummaryPanel();
    ASSERT_TRUE(Shown(6));
    EXPECT_FALSE(Shown(1)) << "the constant items make way";
    // The flags are cleared after the panel is up, so the 1s checked below can come only from the
    // two triggers.
    IgGetOverlay()->bNewBatsman = 0;
    IgGetOverlay()->bNewBowler = 0;
    IgShowNewBatsmanPanel();
    IgShowNewBowlerPanel();
    IgShowPartnershipPanel();
    IgShowDismissalPanel();
    EXPECT_EQ(IgGetOverlay()->bNewBatsman, 1);
    EXPECT_EQ(IgGetOverlay()->bNewBowler, 1);
    // These are the panels of the triggers just called; none of them may open over the over
    // summary.
    for (int iItem : {4, 5, 12, 13, 14})
        EXPECT_FALSE(Shown(iItem)) << iItem;
    EXPECT_TRUE(Shown(6));
    // Once it has gone, the next trigger shows its panel alone.
    IgOverlayItemSwitch(6, 1);
    // This trigger opens the partnership panel and also drops the new-bowler flag that was set
    // while the way was blocked.
    IgShowPartnershipPanelReset();
    EXPECT_TRUE(Shown(14));
    EXPECT_EQ(IgGetOverlay()->bNewBowler, 0);
}

TEST_F(OverlayItems, InTheNetsOnlyTheOverSummaryTriggerShowsItsPanel)
{
    // The competition type alone marks the nets here; the rest of the match record stays as SetUp
    // made it.
    MatchSetupGet()->m_sCompetition.eType = kSetupPracticeCompetition;
    IgShowNewBatsmanPanel();
    IgShowDismissalPanel();
    IgShowPartnershipPanel();
    IgShowNewBowlerPanel();
    IgShowPartnershipPanelReset();
    IgShowBatsmanOutPanel();
    // The whole range of items is checked, so a trigger that opened a panel other than its own
    // would be caught too.
    for (int i = 0; i < kIgOverlayItems; ++i)
        EXPECT_FALSE(Shown(i)) << i;
    IgShowOverSummaryPanel();
    EXPECT_TRUE(Shown(6));
}

TEST_F(OverlayItems, GameTimeShowsOnlyInMatchesOfMoreThanTwoInnings)
{
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    MatchGetRecord()->m_ucInningsCount = 2;
    // Lines logged earlier are dropped, so the count below belongs to this trigger.
    sLog.Take();
    IgShowGameTime();
    EXPECT_FALSE(Shown(8));
    int iLines = 0;
    // Each comparison adds 0 or 1. The trigger logs its line even though a match of two innings
    // keeps the panel hidden.
    for (const std::string& s : sLog.Take())
        iLines += s.find("SHOWING GAME TIME") != std::string::npos;
    EXPECT_EQ(iLines, 1);
    MatchGetRecord()->m_ucInningsCount = 4;
    IgShowGameTime();
    EXPECT_TRUE(Shown(8));
    IgOverlayItemsForceSync();
    EXPECT_FALSE(Shown(8)) << "a forced refresh hides the game time";
    // The forced refresh leaves the timer of item 9 at its full period instead of at 0.
    EXPECT_EQ(IgGetOverlayItem(9)->fTimer, IgGetOverlayItem(9)->fPeriod);
}

TEST_F(OverlayItems, TheClockRotatorRunningAndBowlingTriggers)
{
    // Without the bit 0x1000 the speed is in miles an hour; with it, further down, in kilometres.
    UserGetCurrent()->m_uOptions = 0x100;  // the running panel, speeds in miles an hour
    IgShowClockItem();
    EXPECT_EQ(Text(150, 0), "0 mph");
    UserGetCurrent()->m_uOptions = 0x100 | 0x1000;
    IgShowScoreboardRotator();
    EXPECT_TRUE(Shown(18));
    // The clock and the rotator write to the same button of window 150, so showing one has to hide
    // the other.
    IgShowClockItem();
    EXPECT_FALSE(Shown(18));
    EXPECT_TRUE(Shown(10));
    EXPECT_EQ(Text(150, 0), "0 kmh");
    IgHideClockItem();
    EXPECT_FALSE(Shown(10));
    IgOverlayItemSwitch(20, 0);
    // The running panel takes the place of item 20, which was switched on just before to show
    // this.
    IgSetRunningOverlay(1);
    EXPECT_TRUE(Shown(3));
    EXPECT_FALSE(Shown(20));
    IgSetRunningOverlay(0);
    EXPECT_FALSE(Shown(3));
    // Any scene shows them: only its presence counts.
    static char s_cScene;
    // The address is that of a single char, so it may be compared with null but must never be read
    // as a scene.
    IgShowBowlingOverlays(reinterpret_cast<S_GameEngine*>(&s_cScene));
    EXPECT_TRUE(Shown(1));
    EXPECT_TRUE(Shown(11));
    IgShowBowlingOverlays(nullptr);
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(11));
    // The nets' menu mode leaves the clock and the rotator alone.
    FeGetRoot()->miInGameMenuMode = 2;
    IgShowScoreboardRotator();
    IgShowClockItem();
    EXPECT_FALSE(Shown(18));
    EXPECT_FALSE(Shown(10));
    // During the between-ball scenes (the ball finished) the constants stay off; the
    // delivery start, with the ball in the run-up, shows them.
    FeGetRoot()->miInGameMenuMode = 1;
    // The ball phase decides: the same call does nothing when the ball has finished and shows the
    // constant items during the run-up.
    BallSetPhase(BP_FINISHED);
    IgConstantOverlaysOn();
    EXPECT_FALSE(Shown(1));
    BallSetPhase(BP_RUNUP);
    IgConstantOverlaysOn();
    EXPECT_TRUE(Shown(1));
    EXPECT_TRUE(Shown(11));
    IgOverlayItemsAllOff();
    // The check covers items 0 to 21; the nets' timing gauge, item 23, lies outside it.
    for (int i = 0; i <= 21; ++i)
        EXPECT_FALSE(Shown(i)) << i;
}

TEST_F(OverlayItems, TheLineUpScreenShowsOneSidesElevenAndBecomesCurrent)
{
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    sLog.Take();
    // There is no screen 33 yet, so the call logs one line and leaves the current screen as it
    // was.
    IgFillLineupScreen(0);
    int iLines = 0;
    for (const std::string& s : sLog.Take())
        iLines += s.find("cant find line up screen") != std::string::npos;
    EXPECT_EQ(iLines, 1);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, m_psGameplay);

    FeScreen* psLineup = AddScreen(33);
    FeWindow* psList = AddWindow(psLineup, 102);
    // Buttons 10 to 20 take the eleven names and button 21 the name of the side.
    for (int i = 10; i <= 21; ++i)
        AddButton(psList, i);
    AddButton(AddWindow(psLineup, 100), 0);
    CRICKETMATCH* m = MatchGetRecord();
    // The names run from "Player A" to "Player K", so the first and last buttons show whether the
    // order is kept.
    for (int k = 0; k < kLineupSize; ++k)
        snprintf(m->m_asTeam[1].m_asPlaying[k].m_szName, kPlayerNameSize, "Player %c", 'A' + k);
    // This name has 15 letters and must come out with no more than 13.
    snprintf(m->m_asTeam[1].m_asPlaying[3].m_szName, kPlayerNameSize, "%s", "Cunninghamsonly");
    // The argument 0 brings up the eleven of m_asTeam[1], Australia.
    IgFillLineupScreen(0);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, psLineup);
    EXPECT_STREQ(FeButtonGetText(IgFindButton(psList, 10)), "player a");
    EXPECT_STREQ(FeButtonGetText(IgFindButton(psList, 20)), "player k");
    EXPECT_LE(strlen(FeButtonGetText(IgFindButton(psList, 13))), 13u);
    EXPECT_STREQ(FeButtonGetText(IgFindButton(psList, 21)), "australia");
}

}  // namespace
