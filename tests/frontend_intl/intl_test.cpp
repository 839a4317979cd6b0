// The squad selection screen and the test series on screens made in memory with the ids the
// layouts give them, over the generated database: adding and removing players, the
// statistics panel, continuing with and without a full squad and the chains of human sides;
// starting a series from its set-up screen, recording its tests through the recorder, the
// winner and re-selection screens, and a finished series loaded again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/intl/intl.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "tests/frontend_common/screen_fixture.h"
#include "tests/match_sim/sim_fixture.h"

namespace {

// A null text becomes "(none)", because building a std::string from a null pointer is undefined,
// and a failed comparison then prints something readable.
std::string TextOf(const FeButton* ps)
{
    const char* psz = FeButtonGetText(ps);
    return psz != nullptr ? psz : "(none)";
}

// Accepts a null control as well as one without a texture, so a check on a control that was not
// laid out fails on the text "(none)" instead of crashing.
std::string Texture(const FeButton* ps)
{
    return ps != nullptr && ps->sText.pszTexture != nullptr ? ps->sText.pszTexture : "(none)";
}

// The engine's answer is an int, and only a positive one counts as enabled; zero and negative
// answers both read as not enabled.
bool Enabled(const FeButton* ps)
{
    return FeButtonIsEnabled(ps) > 0;
}

// Shared ground for the series and squad tests. A test lays out screens with the Make helpers,
// lets Start run the real start handler, then ends tests with PlayTest and reads the outcome from
// the root's tournament record, the current screen and the controls. A second thread moves log
// lines into m_asLines, where Logged counts them.
class IntlScreenTest : public FeScreenFixture {
protected:
    // A fatal assertion in the base SetUp returns only from that function, hence the check after
    // it. When a later assertion here fails, gtest skips the test body but still runs TearDown,
    // which stops the thread started here. The database must be loaded before the two team
    // look-ups.
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Finishing a squad logs its line-up picks, more lines than the log socket queues (a
        // line that finds it full waits a second): they are taken as they come.
        m_sDrain = std::thread([this] {
            while (!m_bStop.load()) {
                std::vector<std::string> as = m_sLog.Take();
                std::lock_guard<std::mutex> sLock(m_sLinesMutex);
                m_asLines.insert(m_asLines.end(), as.begin(), as.end());
                if (as.empty())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
        m_iAustralia = TeamFind(TeamCompareName, "australia");
        m_iEngland = TeamFind(TeamCompareName, "england");
        ASSERT_NE(m_iAustralia, kTeamNone);
        ASSERT_NE(m_iEngland, kTeamNone);
        // Sides still queued by an earlier test would otherwise come up when this one continues
        // from the squad screen.
        SquadSelectQueueReset();
    }
    void TearDown() override
    {
        FeGetRoot()->mpSquadHoverList = nullptr;
        SimRestoreDemoDatabase();
        // The thread does not exist if SetUp gave up early. If it does, the stop flag must be set
        // before the join, or the join never returns. It must be joined before the base TearDown,
        // since it reads the base's log, and before the fixture is destroyed, since destroying a
        // joinable std::thread ends the program.
        if (m_sDrain.joinable()) {
            m_bStop.store(true);
            m_sDrain.join();
        }
        FeScreenFixture::TearDown();
    }

    // The lines logged since the last call that hold the text; the others are dropped.
    int Logged(const char* pszText)
    {
        // The mark is logged after the lines of interest, so once it reaches m_asLines everything
        // this thread logged before it is there too. Without it a count could be taken while lines
        // are still on their way.
        const char* const pszMark = "intl_test: mark";
        LogPrintf("%s\n", pszMark);
        // The wait is bounded, so a lost mark fails the test after ten seconds instead of hanging
        // it. The -1 returned then matches no expected count.
        const auto sGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < sGiveUp) {
            {
                std::lock_guard<std::mutex> sLock(m_sLinesMutex);
                for (size_t u = 0; u < m_asLines.size(); ++u) {
                    if (m_asLines[u].find(pszMark) == std::string::npos)
                        continue;
                    int iCount = 0;
                    // Counts only the lines before the mark, then drops them and the mark. With
                    // the lines "x", "y", "x", mark and the text "x", u is 3, the count is 2 and
                    // four lines are erased, so the next call starts fresh.
                    for (size_t k = 0; k < u; ++k)
                        iCount += m_asLines[k].find(pszText) != std::string::npos ? 1 : 0;
                    m_asLines.erase(m_asLines.begin(), m_asLines.begin() + static_cast<std::ptrdiff_t>(u) + 1);
                    return iCount;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the log's mark never came";
        return -1;
    }
    // Called for its side effect: all lines up to the new mark are dropped and the count is
    // ignored.
    void ForgetLog(void) { Logged(""); }

    // Reuses the screen and its window 0 if they exist, so several helpers can add controls to one
    // window. Control looks in window 0 too, so controls placed elsewhere would not be found by
    // it.
    FeWindow* Window(int iScreen)
    {
        FeScreen* ps = FeFindScreen(FeGetRoot()->mpScreenList, iScreen);
        if (ps == nullptr)
            ps = NewScreen(iScreen);
        FeWindow* psWindow = ps->pWindows != nullptr ? FeFindWindow(ps->pWindows, 0) : nullptr;
        return psWindow != nullptr ? psWindow : NewWindow(ps, 0);
    }
    FeScreen* Screen(int iScreen) { return FeFindScreen(FeGetRoot()->mpScreenList, iScreen); }
    FeButton* Control(int iScreen, int iId) { return FeGetScreenButton(iScreen, 0, iId); }
    // Answers -1 without a current screen, which the squad handler tests rely on to show that
    // nothing was entered.
    int Current(void)
    {
        FeScreen* ps = FeGetRoot()->mpCurrentScreen;
        return ps != nullptr ? ps->usId : -1;
    }
    // Sets the pointers directly and sends no transition message, so a test that needs the
    // screen's entry work calls the handler itself. The screen must already exist, as the result
    // of the look-up is used unchecked.
    void MakeCurrent(int iScreen)
    {
        FeScreen* ps = Screen(iScreen);
        FeGetRoot()->mpCurrentScreen = ps;
        ps->pCurrentWindow = FeFindWindow(ps->pWindows, 0);
    }
    // Reading the text back catches a choice the toggle does not hold. The assertion leaves only
    // this function, so the caller carries on after a failure.
    static void Select(FeButton* ps, const char* pszChoice)
    {
        FeToggleButtonSelect(ps, pszChoice);
        ASSERT_EQ(TextOf(ps), pszChoice);
    }

    // Set-up screen 89 made current: England in control 23 (team 1), Australia in control 2
    // (team 2), England hosting, the two controller toggles as given.
    // iLeaveOut: a control not laid out.
    void MakeSetup(const char* pszTeam2Controller, const char* pszTeam1Controller, int iLeaveOut = -1)
    {
        FeWindow* ps = Window(kTestSeriesSetupScreen);
        // The controller toggles cross over: 105 belongs to team 2 in control 2, and 115 to team 1
        // in control 23. The parameters follow the same order, team 2 first.
        const struct {
            int iId;
            const char* pszChoices;
            const char* pszChoice;
        } asToggles[] = {{2, "australia|england|india", "australia"},
                         {23, "australia|england|india", "england"},
                         {12, "aus|eng", "eng"},
                         {105, "cpu|user", pszTeam2Controller},
                         {115, "cpu|user", pszTeam1Controller}};
        for (const auto& t : asToggles)
            if (t.iId != iLeaveOut)
                Select(NewToggle(ps, (uint16_t)t.iId, t.pszChoices), t.pszChoice);
        for (int i : {16, 200, 201})
            if (i != iLeaveOut)
                NewText(ps, (uint16_t)i);
        MakeCurrent(kTestSeriesSetupScreen);
    }
    void MakeSeriesScreen(void)
    {
        FeWindow* ps = Window(kTestSeriesScreen);
        for (int i : {12, 5, 201, 200, 16, 15, 25, 24, 17, 30, 31})
            NewText(ps, (uint16_t)i);
        // Binds the real entry handler, so that changing to this screen through the engine fills
        // in the badges, names and venue the tests read. Without it the controls would stay as
        // NewText made them.
        ImpAddImpEx(&Screen(kTestSeriesScreen)->pImps, MsgTransitionIn, OnTestSeriesMainTransitionIn);
    }
    // Squad selection: the title, the hints, the category chooser, "pick players", and the
    // three lists in the screen's chain.
    void MakeSquadScreen(void)
    {
        FeWindow* ps = Window(kSquadSelectScreen);
        for (int i : {1, 20, 22, 90})
            NewText(ps, (uint16_t)i);
        // The order of the choices matters to the chooser test: R1 goes from batting to bowling,
        // and L1 from batting wraps round to general.
        NewToggle(ps, 21, "batting|bowling|fielding|general");
        FeScreen* psScreen = Screen(kSquadSelectScreen);
        ImpAddImpEx(&psScreen->pImps, MsgTransitionIn, OnSquadSelectTransitionIn);
        for (int i = 0; i < 3; ++i) {
            FeListControl* psList = FeListControlCreate(0, 0, 300, 200, 3);
            // The tests move through the lists by setting the cursor's line, so the cursor works
            // on whole lines.
            psList->iCursorMode = FELIST_LINE;
            FeScreenAddListControl(psScreen, psList);
        }
    }
    // No entry handler is bound here, unlike on the series and squad screens. A test sees the
    // switch through Current() and then calls OnTestSeriesWinnerTransitionIn itself to have the
    // controls filled.
    void MakeWinnerScreen(void)
    {
        FeWindow* ps = Window(kTestSeriesWinnerScreen);
        for (int i : {5, 7, 11})
            NewText(ps, (uint16_t)i);
    }

    // Starts a series of that many tests with the chosen controllers; answers the record.
    CRICKETTOURNAMENT& Start(const char* pszCount, const char* pszTeam2Controller, const char* pszTeam1Controller)
    {
        // Both possible destinations must exist before the start handler runs, since it makes one
        // of them current: the series screen with two computer sides, the squad screen as soon as
        // one side is human. Start("3 matches", "cpu", "user") thus makes England human and opens
        // the squad screen for it.
        MakeSeriesScreen();
        MakeSquadScreen();
        const char* pszCounts = "1 match|2 matches|3 matches|4 matches|5 matches|6 matches";
        Select(NewToggle(Window(kTestSeriesSettingsScreen), 15, pszCounts), pszCount);
        MakeSetup(pszTeam2Controller, pszTeam1Controller);
        EXPECT_EQ(OnTestGoToSquadSelect(nullptr), FE_HANDLED);
        // A reference to the live record, not a copy, so what later handlers write shows through
        // it.
        return FeGetRoot()->msTournament;
    }

    // The next test ends: 'A' team 1 wins, 'B' team 2 wins, 'D' drawn; then it is recorded.
    // bThroughUpdate: recorded as the play-next handlers and the flow machine record a test,
    // through the competitions' after-match update (trophies and win counts with it).
    void PlayTest(char cOutcome, int bRecord = 1, bool bThroughUpdate = false)
    {
        // Taking the next unplayed fixture makes successive calls walk through the series in
        // order. The assertion returns only from this helper, so calling it with no test left
        // fails without ending the caller.
        GENERICMATCH* psTest = TournamentNextUnplayedGame(&FeGetRoot()->msTournament);
        ASSERT_NE(psTest, nullptr);
        CRICKETMATCH* m = MatchGetRecord();
        memset(m, 0, sizeof(*m));
        m->m_asTeam[0].m_iTeamId = (uint32_t)psTest->TeamA;
        m->m_asTeam[1].m_iTeamId = (uint32_t)psTest->TeamB;
        m->m_iFirstBattingTeam = (uint32_t)psTest->TeamA;
        // The record names no winner for any outcome. The three outcomes differ only in the runs
        // and wickets below, so the update has to work out the result from those.
        m->m_iWinner = kTeamNone;
        m->m_sOversLimit = -1;
        m->m_ucInningsCount = 4;
        // Innings 0 and 2 are the first side's, 1 and 3 the second's. asWin gives 300 + 150 = 450
        // against 200 + 100 = 300, a win by 150 runs; asLoss gives 200 + 150 = 350 against 250 +
        // 120 = 370.
        const int16_t asWin[4] = {300, 200, 150, 100}, asLoss[4] = {200, 250, 150, 120};
        const int16_t* ps = cOutcome == 'B' ? asLoss : asWin;
        for (int i = 0; i < 4; ++i) {
            m->m_asRuns[i] = ps[i];
            // When the second side wins it passes the target in the last innings with wickets in
            // hand, so that innings ends on 5 wickets; the others are all out.
            m->m_asWickets[i] = i == 3 && cOutcome == 'B' ? 5 : 10;
        }
        // A drawn test has the same runs as a win for team 1, so this one value is all that tells
        // the two apart.
        if (cOutcome == 'D')
            m->m_asWickets[0] = -11;  // ended by time
        // The totals go to indexes 0 and 2, not 0 and 1: 450 and 300 for 'A' and 'D', 350 and 370
        // for 'B'.
        m->m_auAggregate[0] = (uint16_t)(ps[0] + ps[2]);
        m->m_auAggregate[2] = (uint16_t)(ps[1] + ps[3]);
        m->m_ucFinished = 1;
        if (bThroughUpdate)
            TournamentUpdateAfterMatch(bRecord);
        else
            TestSeriesUpdateAfterMatch(bRecord);
    }

    // A full squad of the team's own list, through the engine's auto fill.
    static void FillSquad(void)
    {
        // Fills whichever team the squad selection has open, so the selection must have been begun
        // first, by Start with a human side or by the derived fixture's SetUp.
        SquadSelectAutoFill();
        ASSERT_TRUE(SquadSelectIsSquadFull());
    }

    int m_iAustralia = kTeamNone;
    int m_iEngland = kTeamNone;
    std::thread m_sDrain;
    // Atomic because the test's thread sets it while the log thread polls it.
    std::atomic<bool> m_bStop{false};
    // Guards m_asLines, which the log thread appends to while Logged searches and erases.
    std::mutex m_sLinesMutex;
    std::vector<std::string> m_asLines;
};

// ---------------------------------------------------------------------------------------
// The number of tests

TEST(TestSeriesSettings, EveryCaptionButTheSixListedGivesFiveTests)
{
    // "6 MATCHES" shows that case is ignored, and "1 matches" that the whole caption is compared:
    // it begins with 1 and still gives 5, as do an empty and a null caption.
    const struct {
        const char* pszCaption;
        int iTests;
    } asCases[] = {{"1 match", 1},   {"2 matches", 2}, {"3 matches", 3}, {"4 matches", 4}, {"5 matches", 5},
                   {"6 matches", 6}, {"6 MATCHES", 6}, {"7 matches", 5}, {"1 matches", 5}, {"", 5},
                   {nullptr, 5}};
    for (const auto& c : asCases)
        EXPECT_EQ(TestSeriesMatchCountFromCaption(c.pszCaption), c.iTests) << (c.pszCaption ? c.pszCaption : "NULL");
}

// ---------------------------------------------------------------------------------------
// Starting a series

TEST_F(IntlScreenTest, NeitherSideHumanStartsOnTheSeriesScreenWithReselectionGreyed)
{
    CRICKETTOURNAMENT& r = Start("3 matches", "cpu", "cpu");
    EXPECT_EQ(r.eType, (uint32_t)TT_TEST_SERIES);
    EXPECT_EQ(Current(), kTestSeriesScreen) << "no squad selection";
    // The record's team A comes from control 23, although control 2 has the lower id and is laid
    // out first. Swapping them would exchange the sides on every later screen.
    EXPECT_EQ((int)r.TestSeries.TeamA, m_iEngland) << "team 1 is control 23's";
    EXPECT_EQ((int)r.TestSeries.TeamB, m_iAustralia);
    EXPECT_EQ((int)r.TestSeries.HostNation, m_iEngland) << "the host by its code";
    EXPECT_EQ(r.TestSeries.MatchCount, 3);
    EXPECT_EQ(MatchSetupGetOvers(), -1);
    EXPECT_EQ(MatchSetupGetTeamId(0), m_iEngland);
    EXPECT_EQ(r.TestSeries.HumanA, 0u);
    EXPECT_EQ(r.TestSeries.HumanB, 0u);
    EXPECT_FALSE(Enabled(Control(kTestSeriesScreen, 12)));
    EXPECT_TRUE(Enabled(Control(kTestSeriesScreen, 5)));
    EXPECT_EQ(Texture(Control(kTestSeriesScreen, 201)), FeLowerText(TeamGetById(m_iEngland)->m_pszBadge));
    EXPECT_EQ(Texture(Control(kTestSeriesScreen, 200)), FeLowerText(TeamGetById(m_iAustralia)->m_pszBadge));
    EXPECT_EQ(TextOf(Control(kTestSeriesScreen, 25)), FeLowerText(TeamGetById(m_iEngland)->m_pszShortName));
    const std::string sVenue = TextOf(Control(kTestSeriesScreen, 17));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The size check after it makes sure that a name follows the three characters of "at ".
    EXPECT_EQ(sVenue.rfind("at ", 0), 0u) << sVenue;
    EXPECT_GT(sVenue.size(), 3u);
}

TEST_F(IntlScreenTest, AnUnknownCountCaptionOrNoSettingsScreenGivesFiveTests)
{
    CRICKETTOURNAMENT& r = Start("6 matches", "cpu", "cpu");
    EXPECT_EQ(r.TestSeries.MatchCount, 6);
    // Adds a caption outside the six known ones to the same toggle. The first start has left the
    // set-up screen, so it is made current again before the second, which must bring the count
    // down from 6 to 5.
    FeToggleButtonAddChoice(Control(kTestSeriesSettingsScreen, 15), "a dozen");
    Select(Control(kTestSeriesSettingsScreen, 15), "a dozen");
    MakeCurrent(kTestSeriesSetupScreen);
    OnTestGoToSquadSelect(nullptr);
    EXPECT_EQ(r.TestSeries.MatchCount, 5);
}

TEST_F(IntlScreenTest, TheStartDoesNothingWithoutTheControlsItReads)
{
    // Each pass leaves out one control the start handler reads. The record's type staying 0 and
    // the set-up screen staying current show that it gave up before changing either.
    for (int iMissing : {2, 23, 16, 12, 105, 115}) {
        SCOPED_TRACE(iMissing);
        MakeSetup("user", "user", iMissing);
        EXPECT_EQ(OnTestGoToSquadSelect(nullptr), FE_HANDLED);
        EXPECT_EQ(FeGetRoot()->msTournament.eType, 0u);
        EXPECT_EQ(Current(), kTestSeriesSetupScreen);
        // Each pass needs an empty screen list, since Window would otherwise find the previous
        // set-up screen and the control missing now would still be there from the pass before. The
        // current screen is cleared first so that it does not point into the freed list, and a new
        // list head is made for the next screens.
        FeGetRoot()->mpCurrentScreen = nullptr;
        FeScreenListFree(FeGetRoot()->mpScreenList);
        FeGetRoot()->mpScreenList = FeListNodeAlloc();
    }
}

TEST_F(IntlScreenTest, BothHumanChooseTeamOneThenTeamTwoThenTheSeries)
{
    CRICKETTOURNAMENT& r = Start("2 matches", "user", "user");
    ASSERT_EQ(Current(), kSquadSelectScreen);
    EXPECT_EQ(SquadSelectGetTeamId(), m_iEngland);
    EXPECT_EQ(SquadSelectGetBackScreen(), kTestSeriesSetupScreen);
    EXPECT_EQ(SquadSelectGetContinueScreen(), kTestSeriesScreen);
    EXPECT_EQ(TextOf(Control(kSquadSelectScreen, 1)), FeLowerText(TeamGetById(m_iEngland)->m_pszName));
    // Continuing is refused without a full squad, so each side has to be filled before the chain
    // can move on.
    FillSquad();
    EXPECT_EQ(OnSquadSelectContinue(nullptr), FE_HANDLED);
    ASSERT_EQ(Current(), kSquadSelectScreen) << "the screen again, for team 2";
    EXPECT_EQ(SquadSelectGetTeamId(), m_iAustralia);
    EXPECT_EQ(TextOf(Control(kSquadSelectScreen, 1)), FeLowerText(TeamGetById(m_iAustralia)->m_pszName));
    EXPECT_FALSE(SquadSelectIsSquadFull()) << "team 2 starts from an empty squad";
    FillSquad();
    OnSquadSelectContinue(nullptr);
    EXPECT_EQ(Current(), kTestSeriesScreen);
    EXPECT_TRUE(Enabled(Control(kTestSeriesScreen, 12)));

    // Re-selection: both choices stay selectable; each starts from the team's stored squad.
    FeWindow* ps = Window(kTestSeriesReselectScreen);
    FeButton* psHome = NewText(ps, 1);
    FeButton* psAway = NewText(ps, 2);
    // Window made this screen without binding an entry handler, so the handler is called directly
    // to fill in the two names.
    EXPECT_EQ(OnTestSeriesSquadSelectTransitionIn(Screen(kTestSeriesReselectScreen)), FE_HANDLED);
    EXPECT_EQ(TextOf(psHome), FeLowerText(TeamGetById(m_iEngland)->m_pszName));
    EXPECT_EQ(TextOf(psAway), FeLowerText(TeamGetById(m_iAustralia)->m_pszName));
    EXPECT_TRUE(Enabled(psHome));
    EXPECT_TRUE(Enabled(psAway));
    OnTestSeriesAwayTeamSquadReselect(psAway);
    EXPECT_EQ(Current(), kSquadSelectScreen);
    EXPECT_EQ(SquadSelectGetTeamId(), m_iAustralia);
    EXPECT_EQ(SquadSelectGetBackScreen(), kTestSeriesReselectScreen);
    EXPECT_EQ(SquadSelectGetContinueScreen(), kTestSeriesReselectScreen);
    // The full squad comes from what the first continue stored for Australia. From here continuing
    // returns to the re-selection screen and does not enter the chain of sides again.
    EXPECT_TRUE(SquadSelectIsSquadFull()) << "mode 1: the stored squad";
    OnSquadSelectContinue(nullptr);
    EXPECT_EQ(Current(), kTestSeriesReselectScreen);
    (void)r;
}

TEST_F(IntlScreenTest, OnlyTeamTwoHumanChoosesOnceWithoutAChain)
{
    CRICKETTOURNAMENT& r = Start("2 matches", "user", "cpu");
    EXPECT_EQ(r.TestSeries.HumanA, 0u);
    EXPECT_EQ(r.TestSeries.HumanB, 1u);
    ASSERT_EQ(Current(), kSquadSelectScreen);
    EXPECT_EQ(SquadSelectGetTeamId(), m_iAustralia);
    FillSquad();
    OnSquadSelectContinue(nullptr);
    EXPECT_EQ(Current(), kTestSeriesScreen);

    // On the re-selection screen the human side's choice takes the focus, the other greys.
    FeWindow* ps = Window(kTestSeriesReselectScreen);
    FeButton* psHome = NewText(ps, 1);
    FeButton* psAway = NewText(ps, 2);
    OnTestSeriesSquadSelectTransitionIn(Screen(kTestSeriesReselectScreen));
    EXPECT_EQ(Screen(kTestSeriesReselectScreen)->pFocusedButton, psAway);
    EXPECT_FALSE(Enabled(psHome));
    EXPECT_TRUE(Enabled(psAway));
}

TEST_F(IntlScreenTest, TheReselectionScreenLogsAMissingScreenOrWindow)
{
    FeGetRoot()->mpCurrentScreen = nullptr;
    OnTestSeriesSquadSelectTransitionIn(nullptr);
    // Logged drops what it has read, so the count of 1 for the second message cannot include
    // anything from the first call.
    EXPECT_EQ(Logged("(OnTestSeriesSquadSelectTransitionInp) : Invalid Screen Pointer"), 1);
    // A new screen has no window yet, which takes the handler past its screen check and into the
    // window check.
    OnTestSeriesSquadSelectTransitionIn(NewScreen(kTestSeriesReselectScreen));
    EXPECT_EQ(Logged("(OnTestSeriesSquadSelectTransitionInp) : Invalid Window Pointer"), 1);
}

// ---------------------------------------------------------------------------------------
// Recording the tests

TEST_F(IntlScreenTest, ALevelSeriesEndsWithoutAWinnerScreen)
{
    // Made although it should not be entered: with the screen in the list, a wrong switch to it
    // would show in Current().
    MakeWinnerScreen();
    CRICKETTOURNAMENT& r = Start("4 matches", "cpu", "cpu");
    ForgetLog();
    int iOver = 0;
    // Two wins each leave the series level at 2-2. Counting the log after each test and also
    // checking the sum shows that the end was announced once in all.
    for (char c : {'A', 'B', 'A', 'B'}) {
        PlayTest(c);
        EXPECT_EQ(Current(), kTestSeriesScreen);
        iOver += Logged("[Test Series Over]");
    }
    EXPECT_EQ(iOver, 1) << "logged after the last test only";
    EXPECT_EQ(r.TestSeries.MatchesDone, 4);
    EXPECT_EQ(r.bEndShown, 0u);
    EXPECT_EQ(TextOf(Control(kTestSeriesScreen, 17)), "test series over");
    EXPECT_FALSE(FeButtonIsVisible(Control(kTestSeriesScreen, 201)));
    EXPECT_FALSE(Enabled(Control(kTestSeriesScreen, 5))) << "no test left to play";
    // Reached anyway, the winner screen goes to the main menu.
    NewWindow(NewScreen(0), 0);
    OnTestSeriesWinnerTransitionIn(Screen(kTestSeriesWinnerScreen));
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(Texture(Control(kTestSeriesWinnerScreen, 5)), "w_test05");
}

TEST_F(IntlScreenTest, ASeriesAHumanSideWinsShowsTheWinnerOnceAndCountsWhenOver)
{
    MakeWinnerScreen();
    CRICKETTOURNAMENT& r = Start("3 matches", "cpu", "user");
    ASSERT_EQ(Current(), kSquadSelectScreen);
    FillSquad();
    OnSquadSelectContinue(nullptr);
    std::vector<int> aiScreens, aiWon;
    // England leads 1-0 after the first test and still after the draw, with one left to play, so
    // neither may count as a won series. The third makes it 2-0 and over.
    for (char c : {'A', 'D', 'A'}) {
        PlayTest(c);
        aiScreens.push_back(Current());
        aiWon.push_back(TestSeriesHumanWon());
    }
    EXPECT_EQ(aiScreens, (std::vector<int>{kTestSeriesScreen, kTestSeriesScreen, kTestSeriesWinnerScreen}));
    EXPECT_EQ(aiWon, (std::vector<int>{0, 0, 1})) << "a series leader has not won yet";
    EXPECT_EQ(r.bEndShown, 1u);
    EXPECT_FALSE(Enabled(Control(kTestSeriesScreen, 5)));
    OnTestSeriesWinnerTransitionIn(Screen(kTestSeriesWinnerScreen));
    EXPECT_EQ(TextOf(Control(kTestSeriesWinnerScreen, 11)), FeLowerText(TeamGetById(m_iEngland)->m_pszName));
    EXPECT_EQ(Texture(Control(kTestSeriesWinnerScreen, 7)), FeLowerText(TeamGetById(m_iEngland)->m_pszBadge));
    EXPECT_EQ(Texture(Control(kTestSeriesWinnerScreen, 5)), "w_test05");

    // The finished series loaded again: nothing recorded, the series screen rebuilt, and the
    // winner screen not shown a second time.
    r.bEndShown = 0;  // even a record that lost the flag
    ForgetLog();
    TestSeriesUpdateAfterMatch(0);
    EXPECT_EQ(Current(), kTestSeriesScreen);
    EXPECT_EQ(TextOf(Control(kTestSeriesScreen, 17)), "test series over");
    EXPECT_EQ(r.TestSeries.MatchesDone, 3);
    EXPECT_EQ(Logged("[Test Series Over]"), 0);
}

TEST_F(IntlScreenTest, ASeriesAHumanSideWinsCountsOnceInTheHallOfFamesTestSeriesColumn)
{
    // The hall of fame's "test series" row reads win counter 3 of the difficulty's trophies.
    constexpr int kTestSeriesCounter = 3;
    constexpr uint32_t kTestSeriesTrophy = 1u << 4;
    MakeWinnerScreen();
    S_UserTrophies* psTrophies = TournamentCurrentTrophies();
    ASSERT_NE(psTrophies, nullptr);
    // A copy taken before the series, so the checks below compare against whatever the trophies
    // already held instead of assuming zero counts.
    const S_UserTrophies sBefore = *psTrophies;
    CRICKETTOURNAMENT& r = Start("3 matches", "cpu", "user");
    ASSERT_EQ(Current(), kSquadSelectScreen);
    FillSquad();
    OnSquadSelectContinue(nullptr);
    std::vector<int> aiCounts;
    for (char c : {'A', 'D', 'A'}) {
        // Goes through the competitions' update, because the trophies and win counts are kept
        // there; the direct series update used by the other tests would not exercise them.
        PlayTest(c, 1, true);
        aiCounts.push_back(psTrophies->m_aucWinCounts[kTestSeriesCounter] - sBefore.m_aucWinCounts[kTestSeriesCounter]);
    }
    EXPECT_EQ(aiCounts, (std::vector<int>{0, 0, 1})) << "counted when the series is won, once";
    EXPECT_EQ(Current(), kTestSeriesWinnerScreen);
    EXPECT_NE(psTrophies->m_uTrophyFlags & kTestSeriesTrophy, 0u);
    // The other 23 counters must not move, which catches a win booked to another competition's
    // counter.
    for (int k = 0; k < 24; ++k)
        if (k != kTestSeriesCounter)
            EXPECT_EQ(psTrophies->m_aucWinCounts[k], sBefore.m_aucWinCounts[k]) << "counter " << k;

    // The finished series loaded from a slot: the trophy stays, no second count.
    TournamentUpdateAfterMatch(0);
    EXPECT_EQ(psTrophies->m_aucWinCounts[kTestSeriesCounter], sBefore.m_aucWinCounts[kTestSeriesCounter] + 1);
    EXPECT_EQ(r.TestSeries.MatchesDone, 3);
}

TEST_F(IntlScreenTest, ALoadInTheMiddleOfASeriesRecordsNothing)
{
    CRICKETTOURNAMENT& r = Start("3 matches", "cpu", "cpu");
    PlayTest('A');
    // A full copy, since the record itself is reached by reference and would change along with it.
    const CRICKETTOURNAMENT sBefore = r;
    // Alters the finished match in memory, so that an update which wrongly recorded it on loading
    // would be working from a different total.
    MatchGetRecord()->m_auAggregate[0] = 999;
    TestSeriesUpdateAfterMatch(0);
    EXPECT_EQ(memcmp(&sBefore, &r, sizeof(r)), 0);
    EXPECT_EQ(Current(), kTestSeriesScreen);
    EXPECT_TRUE(Enabled(Control(kTestSeriesScreen, 5)));
}

TEST_F(IntlScreenTest, ASavedCountBeyondTheFixtureTableReadsNoFurther)
{
    CRICKETTOURNAMENT& r = Start("6 matches", "cpu", "cpu");
    // The count claims 200 tests while all the fixtures are marked played, so a search for the
    // next test that trusted the count would run past the table. The number done must stay at 6
    // even though recording is asked for.
    r.TestSeries.MatchCount = 200;
    r.TestSeries.MatchesDone = 6;
    for (GENERICMATCH& s : r.TestSeries.Fixtures)
        s.Info |= GENERICMATCH_INFO_PLAYED;
    TestSeriesUpdateAfterMatch(1);
    EXPECT_EQ(Current(), kTestSeriesScreen);
    EXPECT_EQ(r.TestSeries.MatchesDone, 6);
}

// ---------------------------------------------------------------------------------------
// The squad selection screen

class SquadScreenHandlersTest : public IntlScreenTest {
protected:
    void SetUp() override
    {
        IntlScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeSquadScreen();
        // Back goes to screen 92 and continue to 93, and mode 0 starts from an empty squad. The
        // entry handler then fills the lists, so the list pointers are fetched only after it has
        // run.
        SquadSelectBegin(m_iEngland, 92, 93, 0);
        MakeCurrent(kSquadSelectScreen);
        OnSquadSelectTransitionIn(Screen(kSquadSelectScreen));
        m_psPlayers = SquadSelectGetPlayerList();
        m_psSquad = SquadSelectGetSquadList();
        ASSERT_NE(m_psPlayers, nullptr);
        ASSERT_GT(m_psPlayers->uLineCount, 20u) << "England has more players than a squad";
        // A message box with a screen under it runs frames until a press: none here.
        FeGetRoot()->mpCurrentScreen = nullptr;
    }
    // X on the player list's line n.
    void Add(int iLine)
    {
        // Repeats what a press does: the list is active, the cursor is on the line and the handler
        // runs. An added player stays in the list greyed, so line numbers do not shift and Add(0)
        // to Add(19) pick twenty different players.
        FeListControlActivate(m_psPlayers);
        m_psPlayers->sCursor.iLine = iLine;
        OnSquadNationsListX(m_psPlayers);
    }
    FeListControl* m_psPlayers = nullptr;
    FeListControl* m_psSquad = nullptr;
};

TEST_F(SquadScreenHandlersTest, EnteringHidesThePanelAndFillsBothLists)
{
    for (int i : {20, 21, 22})
        EXPECT_FALSE(FeButtonIsVisible(Control(kSquadSelectScreen, i))) << i;
    EXPECT_EQ(TextOf(Control(kSquadSelectScreen, 1)), FeLowerText(TeamGetById(m_iEngland)->m_pszName));
    EXPECT_EQ(m_psSquad->uLineCount, 0u);
}

TEST_F(SquadScreenHandlersTest, AnAddedPlayerIsGreyedUntilRemovedAndTheTwentyFirstIsRefused)
{
    for (int i = 0; i < 20; ++i)
        Add(i);
    EXPECT_TRUE(SquadSelectIsSquadFull());
    EXPECT_EQ(m_psSquad->uLineCount, 20u);
    EXPECT_FALSE(Enabled(FeListControlGetCell(m_psPlayers, 0, 3)));
    // Proves that the first twenty raised no message, and also clears the log so that the next
    // count belongs to the refused player alone.
    EXPECT_EQ(Logged("only 20 players can be added"), 0);
    Add(20);
    EXPECT_EQ(Logged("FeMessageBox : only 20 players can be added to a team!"), 1);
    EXPECT_EQ(m_psPlayers->iActive, 1) << "active again after the box";
    // The refused player must stay selectable, since he is not in the squad.
    EXPECT_TRUE(Enabled(FeListControlGetCell(m_psPlayers, 0, 20)));

    // Removing player 3 makes his line selectable again and puts the squad's cursor first.
    const int iThird = FeListControlGetLineValue(m_psPlayers, 0, 3);
    FeListControlActivate(m_psSquad);
    int iSquadLine = -1;
    for (uint32_t u = 0; u < m_psSquad->uLineCount; ++u)
        if (FeListControlGetLineValue(m_psSquad, 0, (int)u) == iThird)
            iSquadLine = (int)u;
    ASSERT_GE(iSquadLine, 0);
    m_psSquad->sCursor.iLine = iSquadLine;
    OnSquadTeamListX(m_psSquad);
    EXPECT_TRUE(Enabled(FeListControlGetCell(m_psPlayers, 0, 3)));
    EXPECT_EQ(m_psSquad->iActive, 1);
    EXPECT_EQ(m_psSquad->sCursor.iLine, 0);
    EXPECT_FALSE(SquadSelectIsSquadFull());
}

TEST_F(SquadScreenHandlersTest, RemovingTheLastPlayerMovesToThePlayerList)
{
    Add(5);
    // Hands control to the squad list, as if the user had moved there, so that the player list
    // being active afterwards can only come from the handler.
    FeListControlDeactivate(m_psPlayers);
    FeListControlActivate(m_psSquad);
    OnSquadTeamListX(m_psSquad);
    EXPECT_EQ(m_psSquad->uLineCount, 0u);
    EXPECT_EQ(m_psSquad->iActive, 0);
    EXPECT_EQ(m_psPlayers->iActive, 1);
    EXPECT_TRUE(Enabled(FeListControlGetCell(m_psPlayers, 0, 5)));
}

TEST_F(SquadScreenHandlersTest, TheCategoryChooserStepsOnlyWhileTheStatisticsShow)
{
    FeButton* psCategory = Control(kSquadSelectScreen, 21);
    OnSquadSelectToggleR1(nullptr);
    EXPECT_EQ(TextOf(psCategory), "batting") << "the panel is closed";

    FeButton* psPick = Control(kSquadSelectScreen, 90);
    EXPECT_EQ(OnSquadSelectEditX(psPick), FE_HANDLED);
    for (int i : {20, 21, 22})
        EXPECT_TRUE(FeButtonIsVisible(Control(kSquadSelectScreen, i))) << i;
    EXPECT_EQ(m_psPlayers->iActive, 1);
    EXPECT_EQ(m_psPlayers->sCursor.iLine, (int)m_psPlayers->uFirstLine);
    OnSquadSelectToggleR1(nullptr);
    EXPECT_EQ(TextOf(psCategory), "bowling");
    // Two steps back from bowling pass batting and wrap round to general, so one check covers both
    // the direction and the wrap.
    OnSquadSelectToggleL1(nullptr);
    OnSquadSelectToggleL1(nullptr);
    EXPECT_EQ(TextOf(psCategory), "general");

    EXPECT_EQ(OnSquadSelectListTriangle(m_psPlayers), FE_HANDLED);
    for (int i : {20, 21, 22})
        EXPECT_FALSE(FeButtonIsVisible(Control(kSquadSelectScreen, i))) << i;
    EXPECT_EQ(m_psPlayers->iActive, 0);
    EXPECT_EQ(SquadSelectGetStatsList()->uLineCount, 0u);
    EXPECT_EQ(Screen(kSquadSelectScreen)->pFocusedButton, psPick);
    OnSquadSelectToggleR1(nullptr);
    EXPECT_EQ(TextOf(psCategory), "general");
}

TEST_F(SquadScreenHandlersTest, ContinuingWithNineteenStaysAndChangesNothing)
{
    for (int i = 0; i < 19; ++i)
        Add(i);
    const CRICKETTEAMLIST sStored = *TeamListGetById(m_iEngland);
    // Screen 93 exists before the refused attempt, so staying put is the handler's decision and
    // not the lack of a target.
    NewWindow(NewScreen(93), 0);
    OnSquadSelectContinue(nullptr);
    EXPECT_EQ(Logged("FeMessageBox : unable to continue without a full squad."), 1);
    EXPECT_EQ(Current(), -1);
    // Nothing may reach the stored team list until the squad is complete. After the twentieth
    // player the same call stores it, with the first player added in place 0.
    EXPECT_EQ(memcmp(&sStored, TeamListGetById(m_iEngland), sizeof(sStored)), 0);
    Add(19);
    OnSquadSelectContinue(nullptr);
    EXPECT_EQ(Current(), 93);
    EXPECT_EQ(TeamListGetById(m_iEngland)->m_ausSquad[0], (uint16_t)FeListControlGetLineValue(m_psPlayers, 0, 0));
}

TEST_F(SquadScreenHandlersTest, QueuedSidesOfTheOtherCompetitionsChooseInTurn)
{
    // A queued side takes precedence over the continue screen: the first continue opens the squad
    // screen for Australia with the same back and continue screens, and the second, with the queue
    // empty, reaches 93.
    SquadSelectQueuePush(m_iAustralia);
    FillSquad();
    NewWindow(NewScreen(93), 0);
    OnSquadSelectContinue(nullptr);
    EXPECT_EQ(Current(), kSquadSelectScreen);
    EXPECT_EQ(SquadSelectGetTeamId(), m_iAustralia);
    EXPECT_EQ(SquadSelectGetBackScreen(), 92);
    EXPECT_EQ(SquadSelectGetContinueScreen(), 93);
    FillSquad();
    OnSquadSelectContinue(nullptr);
    EXPECT_EQ(Current(), 93) << "the queue is empty";
}

}  // namespace
