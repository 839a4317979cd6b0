// The world series and the international knockout on screens made in memory with the ids the
// layouts give them, over the generated database: the nation choices and their message
// boxes, the start, the recorders fixture by fixture to the end of each competition, the
// finals' status and score, the standings list, the map of the host regions, the bracket
// and the winner screens, and controls the layouts leave out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/intl/intl.h"
#include "lib/frontend/intl/intlcomp_local.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"
#include "lib/system/movie/movie.h"
#include "lib/tournament/tournament.h"
#include "tests/frontend_common/screen_fixture.h"
#include "tests/match_sim/sim_fixture.h"

namespace {

// Plays the world series and the international knockout through their screen handlers, from the
// nation toggles to the winner screen, with match results written by hand. A test builds a set-up
// screen, calls the start handler, then repeatedly fills the global match record for the next
// fixture and calls the competition's update, which records the result and chooses the next
// screen. Tournament, current screen, squad queue and match record are shared state, so the
// fixtures reset or restore them. Expected values are read back from control texts, textures and
// slider targets, and from the captured log for messages.
std::string WsTextOf(const FeButton* ps)
{
    const char* psz = FeButtonGetText(ps);
    return psz != nullptr ? psz : "(none)";
}

// Gives "(none)" both for no control and for a control without a picture, so a failed lookup shows
// up as a readable mismatch and not as a crash.
std::string WsTexture(const FeButton* ps)
{
    return ps != nullptr && ps->sText.pszTexture != nullptr ? ps->sText.pszTexture : "(none)";
}

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF, which a plain char can hold. Null gives an empty string.
std::string Lower(const char* psz)
{
    std::string s = psz != nullptr ? psz : "";
    for (char& c : s)
        c = (char)tolower((unsigned char)c);
    return s;
}

// A message box's frames answer its first choice at once, noting the screen it stood over.
int s_iBoxScreen = -1;
// Installed as the message pump's watch, so s_iBoxScreen holds the screen of the latest call. A
// test that reads it sets it to -1 first, to tell a new box from an old one.
void AnswerFirst(void)
{
    const FeScreen* ps = FeGetRoot()->mpCurrentScreen;
    s_iBoxScreen = ps != nullptr ? ps->usId : -1;
    FeGetRoot()->miMessageBoxResult = 1;
}

// The toggle's choice of exactly that text (the engine's own choice ignores case).
void SelectExact(FeButton* ps, const char* pszText)
{
    // Walks the linked choices and sets the current one directly. The toggles hold both "user" and
    // "USER" or "User", and a choice that ignores case could stop at the wrong one, hiding the
    // difference that several tests are about.
    for (FeToggleChoice* psChoice = ps->sToggle.psChoices; psChoice != nullptr; psChoice = psChoice->psNext)
        if (strcmp(psChoice->pszText, pszText) == 0) {
            ps->sToggle.psCurrent = psChoice;
            return;
        }
    // Not fatal: the test goes on with the toggle's former choice, but is marked as failed.
    ADD_FAILURE() << "no choice " << pszText;
}

// The world series' nation toggles and the knockout's, in control order.
const int kWsToggles[] = {5, 15, 25, 35, 45, 55, 65, 75, 85, 95};
// The order matters, because the knockout set-up puts the first so many entries of this array on
// "cpu". Id 39 is the eighth entry, and 54 and 59 are the eleventh and twelfth.
const int kIkToggles[] = {4, 9, 14, 19, 24, 29, 34, 39, 44, 49, 54, 59, 64, 69};

// Shared ground for both competitions: a loaded database, automatic answers to message boxes,
// helpers that find or create screens, and a way to write a finished match. Derived fixtures add
// their own screens by overriding MakeScreens and calling the base version first.
class CompetitionScreenTest : public FeScreenFixture {
protected:
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
        m_pSavedMenuFont = FeGetRoot()->mpMenuFont;
        FeGetRoot()->mpMenuFont = &m_sFont;
        // The queue of squads still to be picked is global, so entries left behind would send the
        // next start to the wrong nation.
        SquadSelectQueueReset();
        PumpMessagesSetWatch(AnswerFirst);
        // Called from SetUp and not from a constructor, so the virtual call reaches the derived
        // fixture's version and its screens exist before the test body.
        MakeScreens();
    }
    // The screens every test has; a test's own add to them.
    virtual void MakeScreens(void)
    {
        // These are screens the handlers can switch to: the main menu, the squad choice and the
        // two winner screens. They get a bare window here, and a test adds controls when it needs
        // to read them.
        for (int i : {0, kSquadSelectScreen, kWorldSeriesWinnerScreen, kIntlKnockoutWinnerScreen})
            Window(i);
    }
    // All screens made anew, for the next case of a table.
    void ResetScreens(void)
    {
        // The current screen is cleared before the list is freed, since it points into that list.
        // The new list node gives the screens made below a fresh head to hang on.
        FeGetRoot()->mpCurrentScreen = nullptr;
        FeScreenListFree(FeGetRoot()->mpScreenList);
        FeGetRoot()->mpScreenList = FeListNodeAlloc();
        // A zeroed record has competition type 0, which the table tests take as the sign that a
        // refused start wrote nothing.
        memset(&Comp(), 0, sizeof(CRICKETTOURNAMENT));
        SquadSelectQueueReset();
        MakeScreens();
    }
    void TearDown() override
    {
        // Undoes the set-up in the shared state first and leaves the base fixture's own clean-up
        // for last, while the root it belongs to is still in use.
        PumpMessagesSetWatch(nullptr);
        SquadSelectQueueReset();
        FeGetRoot()->mpMenuFont = m_pSavedMenuFont;
        SimRestoreDemoDatabase();
        FeScreenFixture::TearDown();
    }

    // Finds the screen or makes it, so helpers can ask for a screen repeatedly without adding a
    // second one with the same id.
    FeScreen* Screen(int iScreen)
    {
        FeScreen* ps = FeFindScreen(FeGetRoot()->mpScreenList, iScreen);
        return ps != nullptr ? ps : NewScreen(iScreen);
    }
    // A newly made screen has no window list yet, so that is checked before the search.
    FeWindow* Window(int iScreen, int iWindow = 0)
    {
        FeScreen* ps = Screen(iScreen);
        FeWindow* psWindow = ps->pWindows != nullptr ? FeFindWindow(ps->pWindows, iWindow) : nullptr;
        return psWindow != nullptr ? psWindow : NewWindow(ps, iWindow);
    }
    // Looks in window 0. The result can be null when the screen or control hasn't been made, which
    // the overs test uses to decide whether to create its toggle.
    FeButton* Control(int iScreen, int iId) { return FeGetScreenButton(iScreen, 0, iId); }
    int Current(void)
    {
        FeScreen* ps = FeGetRoot()->mpCurrentScreen;
        return ps != nullptr ? ps->usId : -1;
    }
    // Sets the screen and its current window together, because the start handlers refuse to run
    // when either is null. It writes the pointers directly, so no entry handler runs.
    void MakeCurrent(int iScreen)
    {
        FeScreen* ps = Screen(iScreen);
        FeGetRoot()->mpCurrentScreen = ps;
        ps->pCurrentWindow = Window(iScreen);
    }
    // The memory is zeroed and the type set before the slider is initialised, then the button is
    // added to the window. The id goes in after FeSliderInit so that the initialiser can't
    // overwrite it.
    FeButton* NewSlider(FeWindow* psWindow, int iId)
    {
        FeButton* ps = (FeButton*)RwMalloc(sizeof(FeButton));
        memset(ps, 0, sizeof(*ps));
        ps->eType = FEBT_SLIDER;
        FeSliderInit(ps);
        ps->sSlider.iId = iId;
        Add(psWindow, ps);
        return ps;
    }
    void NewTexts(int iScreen, std::initializer_list<int> aiIds)
    {
        for (int i : aiIds)
            NewText(Window(iScreen), (uint16_t)i);
    }
    // A rating panel: three sliders and the number.
    void NewPanel(int iScreen, int iSliderA, int iNumber)
    {
        // The three sliders have consecutive ids: a panel starting at 110 uses 110, 111 and 112,
        // with the overall number in a separate text.
        for (int i = 0; i < 3; ++i)
            NewSlider(Window(iScreen), iSliderA + i);
        NewText(Window(iScreen), (uint16_t)iNumber);
    }
    // Reads where the slider is heading and not its present value, since the handlers set a target
    // and a tick moves the bar towards it.
    static int Target(const FeButton* ps) { return ps->sSlider.sTarget; }

    // A one-day match of the next fixture into the match record: the side named bats first
    // and wins by 50 runs; kTeamNone ties it, with level wickets and early scores; -1 ends
    // it by time.
    void PlayOneDay(int iWinner)
    {
        // Asks the tournament for the fixture so that the sides in the record match the one the
        // update will store. The question can itself move the competition on to its next stage.
        GENERICMATCH* ps = TournamentNextUnplayedGame(&FeGetRoot()->msTournament);
        ASSERT_NE(ps, nullptr);
        CRICKETMATCH* m = MatchGetRecord();
        // The match record is one global, cleared so that nothing from the previous match, such as
        // a coin's winner, carries over.
        memset(m, 0, sizeof(*m));
        m->m_asTeam[0].m_iTeamId = (uint32_t)ps->TeamB;
        m->m_asTeam[1].m_iTeamId = (uint32_t)ps->TeamA;
        // Side B bats first unless side A is the named winner, which covers the tie and the match
        // ended by time as well.
        m->m_iFirstBattingTeam = (uint32_t)(iWinner == ps->TeamA ? ps->TeamA : ps->TeamB);
        // The winner is left open even when one is named, so the recorder has to work it out from
        // the innings: 250 against 200 gives the side batting first a win by 50.
        m->m_iWinner = kTeamNone;
        m->m_sOversLimit = 50;
        m->m_ucInningsCount = 2;
        const bool bTie = iWinner == kTeamNone;
        m->m_asRuns[0] = 250;
        m->m_asRuns[1] = bTie ? 250 : 200;
        m->m_asRuns[2] = m->m_asRuns[3] = -1;
        // For an iWinner of -1 the runs stay at 250 and 200; the -11 in the wickets is what marks
        // the match as ended by time, so the lead must not count as a win.
        m->m_asWickets[0] = iWinner == -1 ? -11 : 10;
        m->m_asWickets[1] = 10;
        // The aggregates are stored at index 0 for the first innings and index 2 for the second,
        // and must agree with the runs above. In a tie both are 250.
        m->m_auAggregate[0] = 250;
        m->m_auAggregate[2] = (uint16_t)m->m_asRuns[1];
        m->m_ucFinished = 1;
    }

    CRICKETTOURNAMENT& Comp() { return FeGetRoot()->msTournament; }

    Rt2dFont* m_pSavedMenuFont = nullptr;
};

// ---------------------------------------------------------------------------------------
// The world series

class WorldSeriesTest : public CompetitionScreenTest {
protected:
    void MakeScreens(void) override
    {
        CompetitionScreenTest::MakeScreens();
        // The league's day screen and the finals screen share these texts and the two rating
        // panels, one for each side; the finals add their status, score and button.
        for (int iDay : {kWorldSeriesLeagueScreen, kWorldSeriesFinalsScreen}) {
            NewTexts(iDay, {200, 201, 22, 24, 25, 19, 21, 30, 31});
            NewPanel(iDay, 110, 105);
            NewPanel(iDay, 124, 120);
        }
        NewTexts(kWorldSeriesFinalsScreen, {1, 2, 3});
    }
    // The set-up screen with each listed toggle on its choice (the others on "none").
    void MakeSetup(const std::map<int, const char*>& asChoices)
    {
        FeWindow* ps = Window(kWorldSeriesSetupScreen);
        for (int iId : kWsToggles) {
            // The same words appear in different cases so that a test can set exact captions and
            // check whether the handlers care about the case.
            FeButton* psToggle = NewToggle(ps, (uint16_t)iId, "none|cpu|user|CPU|USER|User");
            auto it = asChoices.find(iId);
            SelectExact(psToggle, it != asChoices.end() ? it->second : "none");
        }
        NewPanel(kWorldSeriesSetupScreen, 110, 105);
        NewTexts(kWorldSeriesSetupScreen, {100, 120});
        // Done last, once the controls are in place, because the start handler reads the toggles
        // through the current screen's window.
        MakeCurrent(kWorldSeriesSetupScreen);
    }
    // Keeps the log lines written during the start in m_asLines, where Seen counts them. The
    // result begins at -1, so it doesn't depend on an unset variable if the handler isn't reached.
    int Start(const std::map<int, const char*>& asChoices)
    {
        MakeSetup(asChoices);
        int iResult = -1;
        m_asLines = m_sLog.TakeDuring([&] { iResult = OnGoToWorldSeriesDay(nullptr); });
        return iResult;
    }
    int Seen(const char* pszText) const
    {
        int n = 0;
        for (const std::string& s : m_asLines)
            n += s.find(pszText) != std::string::npos ? 1 : 0;
        return n;
    }
    // Plays and records the next fixture.
    void Play(int iWinner)
    {
        // Two steps that belong together: the first writes the match record, the second stores it
        // in the tournament. The argument 1 means a match was played; 0 is the call after a load,
        // which records nothing.
        PlayOneDay(iWinner);
        m_asLines = m_sLog.TakeDuring([] { WorldSeriesUpdateAfterMatch(1); });
    }
    // Points into the live tournament, so values read through it change with each Play.
    GENERICMATCH* Finals() { return FeGetRoot()->msTournament.WorldSeries.Finals; }
    std::string Code(int iTeam) { return Lower(TeamGetById(iTeam)->m_pszCode); }

    std::vector<std::string> m_asLines;
};

// Checks both limits: one nation is too few, six are too many, and two to five start. With two
// there is nothing for a league to sort out, so the competition opens at the finals. Captions in
// capitals count as taking part.
TEST_F(WorldSeriesTest, TheNumberOfNationsTakingPartDecidesTheStart)
{
    const struct {
        const char* pszCase;
        std::map<int, const char*> asChoices;
        const char* pszBox;    // or nullptr: started
        int iScreen;
    } asCases[] = {
        {"one user", {{5, "user"}}, "not enough teams selected.  please select at least one more team.", -1},
        {"none", {}, "not enough teams selected.  please select at least one more team.", -1},
        {"six",
         {{5, "cpu"}, {15, "cpu"}, {25, "cpu"}, {35, "cpu"}, {45, "cpu"}, {55, "cpu"}},
         "too many teams selected.  no more than five teams can play in the tournament.",
         -1},
        {"two in capitals: the finals", {{5, "CPU"}, {25, "CPU"}}, nullptr, kWorldSeriesFinalsScreen},
        {"five: the league", {{5, "cpu"}, {15, "cpu"}, {25, "cpu"}, {35, "cpu"}, {95, "cpu"}}, nullptr,
         kWorldSeriesLeagueScreen},
    };
    for (const auto& c : asCases) {
        SCOPED_TRACE(c.pszCase);
        // Each case gets new screens and a zeroed tournament; otherwise the toggles of the case
        // before would still be in the window and a refused start couldn't be told from an old
        // one.
        ResetScreens();
        EXPECT_EQ(Start(c.asChoices), FE_HANDLED);
        if (c.pszBox != nullptr) {
            EXPECT_EQ(Seen((std::string("FeMessageBox : ") + c.pszBox).c_str()), 1);
            EXPECT_EQ(Comp().eType, 0u) << "the record is left alone";
            EXPECT_EQ(Current(), kWorldSeriesSetupScreen);
            continue;
        }
        EXPECT_EQ(Comp().eType, (uint32_t)TT_WORLD_SERIES);
        EXPECT_EQ(Current(), c.iScreen);
        // Unused places hold kTeamNone, so counting the others must give the number of toggles
        // that were set.
        int iTeams = 0;
        for (uint32_t u : Comp().WorldSeries.Teams)
            iTeams += u != (uint32_t)kTeamNone ? 1 : 0;
        EXPECT_EQ(iTeams, (int)c.asChoices.size());
    }
}

TEST_F(WorldSeriesTest, HumanNationsAreQueuedInControlOrderAndTheFirstPicksItsSquad)
{
    // The map sorts by control id, and the handler goes in control order too: 15, 35 and 95 are
    // human. The first goes straight to the squad screen and the other two wait in the queue,
    // while 45 is a computer side and is not queued.
    EXPECT_EQ(Start({{95, "user"}, {15, "USER"}, {45, "cpu"}, {35, "User"}}), FE_HANDLED);
    ASSERT_EQ(Current(), kSquadSelectScreen);
    // Toggle 15's nation is the one whose squad is being picked, so it has already left the queue
    // when the pops below begin.
    EXPECT_EQ(SquadSelectGetTeamId(), TEAM_BANGLADESH);
    EXPECT_EQ(SquadSelectGetBackScreen(), kWorldSeriesSetupScreen);
    EXPECT_EQ(SquadSelectGetContinueScreen(), kWorldSeriesLeagueScreen);
    EXPECT_EQ(SquadSelectQueuePop(), TEAM_INDIA);
    EXPECT_EQ(SquadSelectQueuePop(), TEAM_ZIMBABWE);
    EXPECT_FALSE(SquadSelectQueueIsPending());
    CRICKETTOURNAMENT& r = Comp();
    for (int iTeam : {TEAM_BANGLADESH, TEAM_INDIA, TEAM_ZIMBABWE})
        EXPECT_NE(TournamentIsHuman(&r, iTeam), 0u) << iTeam;
    EXPECT_EQ(TournamentIsHuman(&r, TEAM_NEW_ZEALAND), 0u);
}

TEST_F(WorldSeriesTest, WithoutACurrentWindowNothingStarts)
{
    // Two nations would be enough to start, so the refusals below can be due just to the null
    // window and then the null screen.
    MakeSetup({{5, "cpu"}, {15, "cpu"}});
    FeGetRoot()->mpCurrentScreen->pCurrentWindow = nullptr;
    EXPECT_EQ(OnGoToWorldSeriesDay(nullptr), FE_REFUSED);
    FeGetRoot()->mpCurrentScreen = nullptr;
    EXPECT_EQ(OnGoToWorldSeriesDay(nullptr), FE_REFUSED);
    EXPECT_EQ(Comp().eType, 0u);
}

TEST_F(WorldSeriesTest, TheOversComeFromTheirScreen)
{
    const struct {
        const char* pszChoice;   // nullptr: no overs screen
        // Choices of 10, 20 and 50 overs are taken as they are. "45 overs" is a choice the toggle
        // offers but the handler doesn't accept, and it gives 20, the same as having no overs
        // screen.
        int iOvers;
    } asCases[] = {{nullptr, 20}, {"10 overs", 10}, {"50 overs", 50}, {"20 overs", 20}, {"45 overs", 20}};
    for (const auto& c : asCases) {
        SCOPED_TRACE(c.pszChoice != nullptr ? c.pszChoice : "none");
        if (c.pszChoice != nullptr) {
            // The screens are not reset between these cases. The first case runs before the overs
            // screen exists, the second creates the toggle, and later ones find and reuse it.
            FeButton* ps = Control(kWorldSeriesOversScreen, 15);
            if (ps == nullptr)
                ps = NewToggle(Window(kWorldSeriesOversScreen), 15, "10 overs|20 overs|50 overs|45 overs");
            FeToggleButtonSelect(ps, c.pszChoice);
        }
        Start({{5, "cpu"}, {25, "cpu"}, {35, "cpu"}});
        EXPECT_EQ(Comp().WorldSeries.League[0].Overs, c.iOvers);
    }
}

TEST_F(WorldSeriesTest, TheLeagueFillsTheTableToItsLastFixtureThenTheFinalsAreDrawn)
{
    Start({{5, "cpu"}, {25, "cpu"}, {35, "cpu"}});
    ASSERT_EQ(Comp().SubType, (uint32_t)TST_FIRSTROUND);
    int iPlayed = 0;
    // The cap of 30 ends the loop if the league never closes. Asking for the next fixture can
    // return null and change the stage at the same moment, and the condition then sees the new
    // stage and stops.
    while (Comp().SubType == TST_FIRSTROUND && iPlayed < 30) {
        const GENERICMATCH* ps = TournamentNextUnplayedGame(&Comp());
        if (ps == nullptr)
            continue;  // the league closed on this question
        // Side B wins each fixture, so there are no ties and the number of wins must equal the
        // number of matches.
        Play(ps->TeamB);
        ++iPlayed;
        EXPECT_EQ(Current(), kWorldSeriesLeagueScreen);
    }
    ASSERT_EQ(Comp().SubType, (uint32_t)TST_FINALS);
    int iRows = 0, iWins = 0, iPoints = 0;
    for (const GENERICSTANDING& r : Comp().WorldSeries.Standings) {
        iRows += (int)r.Played;
        iWins += r.Won;
        iPoints += r.Points;
    }
    // A match adds one to Played in two rows, so the column adds up to twice the number of
    // fixtures.
    EXPECT_EQ(iRows, 2 * iPlayed) << "every league fixture, the last included, is in the table";
    EXPECT_EQ(iWins, iPlayed);
    EXPECT_GE(iPoints, 5 * iPlayed) << "five a win, and the run-rate bonus";
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesLeagueScreen, 22)), "world series round over");
    EXPECT_FALSE(FeButtonIsVisible(Control(kWorldSeriesLeagueScreen, 200)));
    // The leader and the second meet in the finals.
    const GENERICSTANDING* pas = Comp().WorldSeries.Standings;
    // The draw may put either of the two leaders first, so both orders are accepted.
    EXPECT_TRUE((Finals()[0].TeamA == (int)pas[0].Team && Finals()[0].TeamB == (int)pas[1].Team) ||
                (Finals()[0].TeamA == (int)pas[1].Team && Finals()[0].TeamB == (int)pas[0].Team));

    // A load records nothing.
    const S_WorldSeriesPart sBefore = Comp().WorldSeries;
    WorldSeriesUpdateAfterMatch(0);
    EXPECT_EQ(memcmp(&sBefore, &Comp().WorldSeries, sizeof(sBefore)), 0);
}

TEST_F(WorldSeriesTest, FinalsWonTwoNilEndEarlyAndShowTheWinnerOnce)
{
    // Toggles 5 and 25 are the two finalists, so the league is skipped and the first Play is
    // already a final.
    Start({{5, "cpu"}, {25, "cpu"}});
    ASSERT_EQ(Comp().SubType, (uint32_t)TST_FINALS);
    Play(TEAM_AUSTRALIA);
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesFinalsScreen, 1)), "aus leads");
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesFinalsScreen, 2)), "1-0");
    EXPECT_EQ(Current(), kWorldSeriesFinalsScreen);
    Play(TEAM_AUSTRALIA);
    // After 2-0 the third final can't change anything. It is marked as played so that no fixture
    // is left, with a special winner value so that it doesn't count as a win for either side.
    EXPECT_NE(Finals()[2].Info & GENERICMATCH_INFO_PLAYED, 0u);
    EXPECT_EQ(Finals()[2].Winner, TOURNAMENT_WINNER_NOT_PLAYED);
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesFinalsScreen, 22)), "world series over");
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesFinalsScreen, 1)), "aus won");
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesFinalsScreen, 2)), "2-0");
    EXPECT_FALSE(FeButtonIsVisible(Control(kWorldSeriesFinalsScreen, 19)));
    EXPECT_FALSE(FeButtonIsEnabled(Control(kWorldSeriesFinalsScreen, 3)) > 0);
    EXPECT_EQ(Current(), kWorldSeriesWinnerScreen);
    // This flag is stored in the tournament itself, which is what stops the winner screen from
    // coming up again on the update after a load.
    EXPECT_EQ(Comp().bEndShown, 1u);
    WorldSeriesUpdateAfterMatch(0);
    EXPECT_EQ(Current(), kWorldSeriesFinalsScreen) << "the winner screen shows once";

    // The winner screen names Australia.
    NewTexts(kWorldSeriesWinnerScreen, {11, 7});
    OnWorldSeriesWinnerTransitionIn(Screen(kWorldSeriesWinnerScreen));
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesWinnerScreen, 11)), "australia");
    EXPECT_EQ(WsTexture(Control(kWorldSeriesWinnerScreen, 7)), Lower(TeamGetById(TEAM_AUSTRALIA)->m_pszBadge));
}

TEST_F(WorldSeriesTest, ALevelSeriesAfterTwoFinalsGoesToTheThird)
{
    Start({{45, "cpu"}, {65, "cpu"}});
    // The sides are read back from the fixture because the draw, not the toggles, decides which is
    // A and which is B.
    const int iB = Finals()[0].TeamB, iA = Finals()[0].TeamA;
    // One win each makes 1-1, so the third final stays open and its controls stay visible.
    Play(iB);
    Play(iA);
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesFinalsScreen, 1)), "series tied");
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesFinalsScreen, 2)), "1-1");
    EXPECT_EQ(Current(), kWorldSeriesFinalsScreen);
    EXPECT_EQ(Finals()[2].Info & GENERICMATCH_INFO_PLAYED, 0u);
    EXPECT_TRUE(FeButtonIsVisible(Control(kWorldSeriesFinalsScreen, 19)));

    // The entry of the finals screen reads the same.
    FeButtonSetText(Control(kWorldSeriesFinalsScreen, 1), "x");
    OnWorldSeriesFinalsTransitionIn(Screen(kWorldSeriesFinalsScreen));
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesFinalsScreen, 1)), "series tied");

    Play(iA);
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesFinalsScreen, 1)), Code(iA) + " won");
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesFinalsScreen, 2)), "2-1") << "team A leads: its wins first";
    EXPECT_EQ(Current(), kWorldSeriesWinnerScreen);
    // The finalists' panels: team B's on 110 to 112 and 105, team A's on 124 to 126 and 120.
    const uint8_t* pucB = TeamListGetRatings(iB);
    const uint8_t* pucA = TeamListGetRatings(iA);
    EXPECT_EQ(Target(Control(kWorldSeriesFinalsScreen, 110)), pucB[3]);
    EXPECT_EQ(Target(Control(kWorldSeriesFinalsScreen, 112)), pucB[1]);
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesFinalsScreen, 105)), std::to_string(pucB[0]));
    EXPECT_EQ(Target(Control(kWorldSeriesFinalsScreen, 124)), pucA[3]);
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesFinalsScreen, 120)), std::to_string(pucA[0]));
}

TEST_F(WorldSeriesTest, TheStandingsListHasARowATeamAndHidesEmptyRows)
{
    NewTexts(kWorldSeriesStandingsScreen, {50, 51, 52, 53, 54});
    FeScreen* psScreen = Screen(kWorldSeriesStandingsScreen);
    psScreen->pCurrentWindow = Window(kWorldSeriesStandingsScreen);

    // The handler checks in a fixed order, screen, then list, then window, and each step below
    // supplies what the one before lacked, so each log line comes from its own check.
    std::vector<std::string> as = m_sLog.TakeDuring([&] { OnWorldSeriesStandingsTransitionIn(nullptr); });
    EXPECT_EQ(std::count(as.begin(), as.end(), "(OnWorldSeriesStandingsTransitionInp) : Invalid screen!!!\n"), 1);
    as = m_sLog.TakeDuring([&] { OnWorldSeriesStandingsTransitionIn(psScreen); });
    EXPECT_EQ(std::count(as.begin(), as.end(), "(OnWorldSeriesStandingsTransitionInp) : Invalid list control!!!\n"),
              1);
    FeListControl* psList = NewList();
    FeScreenAddListControl(psScreen, psList);
    // The list helper registered this list for the fixture to free. Now that the screen holds it,
    // leaving the entry in would free it twice.
    m_apsLists.pop_back();  // the screen owns it now
    psScreen->pCurrentWindow = nullptr;
    as = m_sLog.TakeDuring([&] { OnWorldSeriesStandingsTransitionIn(psScreen); });
    EXPECT_EQ(std::count(as.begin(), as.end(), "(OnWorldSeriesStandingsTransitionInp) : Invalid window!!!\n"), 1);
    psScreen->pCurrentWindow = Window(kWorldSeriesStandingsScreen);

    GENERICSTANDING* pas = Comp().WorldSeries.Standings;
    // Rows start as empty, and then three of the five are filled: row 0 with England, row 2 with
    // an id outside the team table and row 3 with India. Just the first and last of these may give
    // a line.
    for (int i = 0; i < kWorldSeriesTeams; ++i)
        pas[i].Team = kTeamNone;
    pas[0] = {};
    pas[0].Team = TEAM_ENGLAND;
    pas[0].Played = 4;
    pas[0].Won = 3;
    pas[0].Lost = 1;
    pas[0].RateBonus = 1;
    pas[0].Points = 16;
    // The net rate is runs per over scored less runs per over conceded: 1000 / 200 - 900 / 200 =
    // 5.00 - 4.50 = 0.50, shown with a leading space in place of a sign.
    pas[0].RunsFor = 1000;
    pas[0].OversFor = 200;
    pas[0].RunsAgainst = 900;
    pas[0].OversAgainst = 200;
    pas[2] = {};
    pas[2].Team = 120;  // a damaged save
    pas[3] = {};
    pas[3].Team = TEAM_INDIA;
    OnWorldSeriesStandingsTransitionIn(psScreen);
    ASSERT_EQ(psList->uLineCount, 2u);
    const std::vector<std::string> asRow = Row(psList, 0);
    ASSERT_GE(asRow.size(), 7u);
    EXPECT_EQ(asRow[0], "england");
    EXPECT_EQ((std::vector<std::string>{asRow[1], asRow[2], asRow[3], asRow[4], asRow[5], asRow[6]}),
              (std::vector<std::string>{"4", "3", "1", "1", "16", " 0.50"}));
    EXPECT_EQ(Row(psList, 1)[0], "india");
    const bool abShown[5] = {true, false, false, true, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FeButtonIsVisible(Control(kWorldSeriesStandingsScreen, 50 + i)) != 0, abShown[i]) << i;
    EXPECT_EQ(WsTexture(Control(kWorldSeriesStandingsScreen, 50)), TeamGetById(TEAM_ENGLAND)->m_pszLogo);
    EXPECT_EQ(WsTexture(Control(kWorldSeriesStandingsScreen, 53)), TeamGetById(TEAM_INDIA)->m_pszLogo);
}

TEST_F(WorldSeriesTest, TheWinnerScreenOfALevelSeriesGoesToTheMainMenu)
{
    // With no final won the handler goes to the main menu even though the screen is null, so the
    // winner is looked up before the screen is checked.
    std::vector<std::string> as = m_sLog.TakeDuring([] { OnWorldSeriesWinnerTransitionIn(nullptr); });
    EXPECT_EQ(Current(), 0) << "no winner: the main menu";
    // One played final gives a leader, which is enough to get past the winner check. The same call
    // with a null screen now reaches the screen check and logs it.
    Finals()[0].TeamA = TEAM_INDIA;
    Finals()[0].TeamB = TEAM_ENGLAND;
    Finals()[0].Info |= GENERICMATCH_INFO_PLAYED;
    Finals()[0].Winner = TEAM_INDIA;
    FeGetRoot()->mpCurrentScreen = nullptr;
    as = m_sLog.TakeDuring([] { OnWorldSeriesWinnerTransitionIn(nullptr); });
    EXPECT_EQ(std::count(as.begin(), as.end(), "(OnWorldSeriesWinnerTransitionInp) : Invalid Screen!!!\n"), 1);
    // The handler must cope with a winner screen that has neither the name nor the badge control.
    OnWorldSeriesWinnerTransitionIn(Screen(kWorldSeriesWinnerScreen));  // no controls: nothing
    NewTexts(kWorldSeriesWinnerScreen, {11, 7});
    OnWorldSeriesWinnerTransitionIn(Screen(kWorldSeriesWinnerScreen));
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesWinnerScreen, 11)), "india");
}

TEST_F(WorldSeriesTest, ThePanelShowsTheNationUnderThePointerAndClearsOnContinue)
{
    MakeSetup({});
    FeButton* psIndia = Control(kWorldSeriesSetupScreen, 35);
    // Toggle 35 stands for India; the handler goes from the control's id to the nation, and the
    // caption on the toggle plays no part in the expected values.
    OnWSMouseOver(psIndia);
    const uint8_t* puc = TeamListGetRatings(TEAM_INDIA);
    EXPECT_EQ(Target(Control(kWorldSeriesSetupScreen, 110)), puc[3]);
    EXPECT_EQ(Target(Control(kWorldSeriesSetupScreen, 111)), puc[2]);
    EXPECT_EQ(Target(Control(kWorldSeriesSetupScreen, 112)), puc[1]);
    // The target alone wouldn't move the bar, so the handler must also install the tick that
    // slides it.
    EXPECT_EQ(Control(kWorldSeriesSetupScreen, 110)->sSlider.pfnTick, FeSliderSlideTick);
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesSetupScreen, 105)), std::to_string(puc[0]));
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesSetupScreen, 100)), "india");
    // A control that is not a nation toggle changes nothing.
    OnWSMouseOver(Control(kWorldSeriesSetupScreen, 120));
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesSetupScreen, 100)), "india");
    OnWSContinueMouseOver(Control(kWorldSeriesSetupScreen, 120));
    for (int i : {110, 111, 112})
        EXPECT_EQ(Target(Control(kWorldSeriesSetupScreen, i)), 0);
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesSetupScreen, 105)), "0");
    // The name is cleared to a single space and the number to "0".
    EXPECT_EQ(WsTextOf(Control(kWorldSeriesSetupScreen, 100)), " ");
    // Without a current screen nothing is shown.
    FeGetRoot()->mpCurrentScreen = nullptr;
    // The panel was cleared just before, so a target still at 0 shows that the hover did nothing
    // without a current screen.
    OnWSMouseOver(psIndia);
    EXPECT_EQ(Target(Control(kWorldSeriesSetupScreen, 110)), 0);
    EXPECT_EQ(OnWCMouseOff(nullptr), FE_HANDLED);
}

// ---------------------------------------------------------------------------------------
// The international knockout

class KnockoutTest : public CompetitionScreenTest {
protected:
    // Adds the day screen and the region screen. The region toggle starts on "england & wales",
    // which is why a plain start ends with host region 2.
    void MakeScreens(void) override
    {
        CompetitionScreenTest::MakeScreens();
        NewTexts(kIntlKnockoutDayScreen, {2, 200, 201, 22, 24, 25, 30, 31, 19, 21, 50});
        // The region screen: the toggle, the map's highlights and the six panels.
        FeButton* psRegion = NewToggle(Window(kIntlKnockoutRegionScreen), 2,
                                       "australia & new zealand|england & wales|india, pakistan & sri lanka|"
                                       "south africa & zimbabwe|west indies|elsewhere");
        FeToggleButtonSelect(psRegion, "england & wales");
        // Controls 10 to 19 are the highlights in window 0, while the loop below makes separate
        // windows that reuse some of those numbers as panel ids. The two sets of ids don't clash
        // because they are looked up in different ways.
        for (int i = 10; i < 20; ++i)
            NewText(Window(kIntlKnockoutRegionScreen), (uint16_t)i);
        for (int i : {10, 11, 13, 14, 16, 17})
            Window(kIntlKnockoutRegionScreen, i);
    }
    // The nation screen: the first eight toggles (or as many as given) on "cpu", the rest on
    // "none", then the choices given.
    void MakeSetup(int iTaking, const std::map<int, const char*>& asChoices = {})
    {
        FeWindow* ps = Window(kIntlKnockoutSetupScreen);
        for (int k = 0; k < 14; ++k) {
            const int iId = kIkToggles[k];
            FeButton* psToggle = NewToggle(ps, (uint16_t)iId, "none|cpu|user|User|NONE");
            auto it = asChoices.find(iId);
            // A choice given for the id wins; otherwise the first iTaking toggles are on "cpu" and
            // the rest on "none". For example, 8 with {39, "NONE"} turns the eighth one off and
            // leaves seven nations.
            SelectExact(psToggle, it != asChoices.end() ? it->second : k < iTaking ? "cpu" : "none");
        }
        NewPanel(kIntlKnockoutSetupScreen, 110, 105);
        NewTexts(kIntlKnockoutSetupScreen, {75, 80});
        MakeCurrent(kIntlKnockoutSetupScreen);
    }
    int Start(int iTaking, const std::map<int, const char*>& asChoices = {})
    {
        MakeSetup(iTaking, asChoices);
        int iResult = -1;
        m_asLines = m_sLog.TakeDuring([&] { iResult = OnGoToIntlKnockoutDay(nullptr); });
        return iResult;
    }
    int Seen(const char* pszText) const
    {
        int n = 0;
        for (const std::string& s : m_asLines)
            n += s.find(pszText) != std::string::npos ? 1 : 0;
        return n;
    }
    void Play(int iWinner)
    {
        PlayOneDay(iWinner);
        m_asLines = m_sLog.TakeDuring([] { IntlKnockoutUpdateAfterMatch(1); });
    }
    // A reference into the shared tournament, so it shows the state after each update and also
    // lets a test write to it.
    S_IntlKnockoutPart& Cup() { return FeGetRoot()->msTournament.IntlKnockout; }

    std::vector<std::string> m_asLines;
};

// The start needs eight nations, no more and no fewer. "NONE" in capitals counts as not taking
// part, which brings the third case down to seven.
TEST_F(KnockoutTest, EightNationsExactlyStartTheKnockout)
{
    const struct {
        int iTaking;
        std::map<int, const char*> asChoices;
        const char* pszBox;
    } asCases[] = {
        {7, {}, "not enough teams selected.  please select eight teams."},
        {9, {}, "too many teams selected.  please select only eight teams."},
        {8, {{39, "NONE"}}, "not enough teams selected.  please select eight teams."},
        {8, {}, nullptr},
    };
    for (const auto& c : asCases) {
        SCOPED_TRACE(c.iTaking);
        ResetScreens();
        EXPECT_EQ(Start(c.iTaking, c.asChoices), FE_HANDLED);
        if (c.pszBox != nullptr) {
            EXPECT_EQ(Seen((std::string("FeMessageBox : ") + c.pszBox).c_str()), 1);
            EXPECT_EQ(Comp().eType, 0u);
            EXPECT_EQ(Current(), kIntlKnockoutSetupScreen);
            continue;
        }
        EXPECT_EQ(Comp().eType, (uint32_t)TT_INTERNATIONAL_KNOCKOUT);
        EXPECT_EQ(Current(), kIntlKnockoutDayScreen);
        const int aiTeams[8] = {TEAM_AUSTRALIA, TEAM_ENGLAND, TEAM_NEW_ZEALAND, TEAM_SOUTH_AFRICA,
                                TEAM_PAKISTAN,  TEAM_INDIA,   TEAM_SRI_LANKA,   TEAM_WEST_INDIES};
        // The seeds follow control order, so the nation on the first toggle is in Teams[0].
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(Cup().Teams[k], (uint32_t)aiTeams[k]) << k;
        EXPECT_EQ(Cup().HostRegion, 2u) << "england & wales";
        EXPECT_TRUE(FeButtonIsEnabled(Control(kIntlKnockoutDayScreen, 2)) > 0);
        // rfind with position 0 can match just at the beginning, so this checks that the venue
        // line starts with "at ".
        EXPECT_EQ(WsTextOf(Control(kIntlKnockoutDayScreen, 22)).rfind("at ", 0), 0u);
    }
}

TEST_F(KnockoutTest, OnlyTheExactCaptionUserMakesAHumanSide)
{
    // Six computer sides plus toggles 54 and 59 make eight. The knockout compares the caption for
    // a human side exactly, unlike the world series, where "USER" and "User" are human too.
    Start(6, {{54, "User"}, {59, "user"}});
    ASSERT_EQ(Comp().eType, (uint32_t)TT_INTERNATIONAL_KNOCKOUT);
    EXPECT_EQ(Cup().Teams[6], (uint32_t)TEAM_CANADA) << "\"User\" takes part";
    EXPECT_EQ(TournamentIsHuman(&Comp(), TEAM_CANADA), 0u) << "as a computer side";
    EXPECT_NE(TournamentIsHuman(&Comp(), TEAM_KENYA), 0u);
    EXPECT_EQ(Current(), kSquadSelectScreen);
    EXPECT_EQ(SquadSelectGetTeamId(), TEAM_KENYA);
    EXPECT_EQ(SquadSelectGetBackScreen(), kIntlKnockoutSetupScreen);
    EXPECT_EQ(SquadSelectGetContinueScreen(), kIntlKnockoutDayScreen);
}

TEST_F(KnockoutTest, TheRegionCaptionGivesTheHostRegion)
{
    const struct {
        const char* pszLabel;
        // Case doesn't matter here. "elsewhere" and a null caption fall to region 5, the same
        // number as the West Indies.
        int iRegion;
    } asCases[] = {{"australia & new zealand", 1}, {"England & Wales", 2}, {"india, pakistan & sri lanka", 3},
                   {"south africa & zimbabwe", 4}, {"west indies", 5},     {"elsewhere", 5},
                   {nullptr, 5}};
    for (const auto& c : asCases)
        EXPECT_EQ(IntlKnockoutRegionOfLabel(c.pszLabel), c.iRegion) << (c.pszLabel ? c.pszLabel : "NULL");
    FeToggleButtonSelect(Control(kIntlKnockoutRegionScreen, 2), "elsewhere");
    Start(8);
    EXPECT_EQ(Cup().HostRegion, 5u);
}

TEST_F(KnockoutTest, TheMapShowsTheHighlightsAndOpensThePanelOfTheRegion)
{
    const struct {
        const char* pszLabel;
        std::vector<int> aiShown;
        // The caption decides the map, not the region number: "elsewhere" and "west indies" both
        // host as region 5, but "elsewhere" lights nothing and opens no panel.
        int iPanel;  // 0: none opens
    } asCases[] = {{"australia & new zealand", {14, 15}, 14}, {"england & wales", {11}, 11},
                   {"india, pakistan & sri lanka", {13, 18, 19}, 13}, {"south africa & zimbabwe", {12, 16}, 16},
                   {"west indies", {10}, 10}, {"elsewhere", {}, 0}};
    FeScreen* psScreen = Screen(kIntlKnockoutRegionScreen);
    for (const auto& c : asCases) {
        SCOPED_TRACE(c.pszLabel);
        FeToggleButtonSelect(Control(kIntlKnockoutRegionScreen, 2), c.pszLabel);
        OnItKoRegionSelectTransitionIn(psScreen);
        for (int i = 10; i < 20; ++i) {
            const bool bShown = std::find(c.aiShown.begin(), c.aiShown.end(), i) != c.aiShown.end();
            EXPECT_EQ(FeButtonIsVisible(Control(kIntlKnockoutRegionScreen, i)) != 0, bShown) << i;
        }
        // Panels open and close by animation, so the tick function each window was given tells
        // which way it is going. All six are checked, as the one from the case before has to start
        // closing.
        for (int i : {10, 11, 13, 14, 16, 17})
            EXPECT_EQ(Window(kIntlKnockoutRegionScreen, i)->pfnTick,
                      i == c.iPanel ? FeWindowGrowTick : FeWindowShrinkTick)
                << i;
    }
    // R1 steps the toggle first, then the map follows.
    MakeCurrent(kIntlKnockoutRegionScreen);
    // Starts one step before the West Indies, so the highlights that follow show whether the map
    // was updated after the toggle moved or still for the old caption.
    FeToggleButtonSelect(Control(kIntlKnockoutRegionScreen, 2), "south africa & zimbabwe");
    OnItKoRegionSelectR1(Control(kIntlKnockoutRegionScreen, 2));
    EXPECT_EQ(WsTextOf(Control(kIntlKnockoutRegionScreen, 2)), "west indies");
    EXPECT_TRUE(FeButtonIsVisible(Control(kIntlKnockoutRegionScreen, 10)));
    OnItKoRegionSelectL1(Control(kIntlKnockoutRegionScreen, 2));
    EXPECT_TRUE(FeButtonIsVisible(Control(kIntlKnockoutRegionScreen, 16)));
    // The set-up screen has to exist before X is pressed, because the handler switches to it.
    Window(kIntlKnockoutSetupScreen);
    EXPECT_EQ(OnItKoRegionSelectX(Control(kIntlKnockoutRegionScreen, 2)), FE_HANDLED);
    EXPECT_EQ(Current(), kIntlKnockoutSetupScreen);

    // A missing highlight of a region with a panel: logged, nothing changes.
    FeButton* apsHighlights[10];
    // Entry i is control 10 + i, so the null entry 3 is control 13. The toggle is back on "south
    // africa & zimbabwe", which uses 12 and 16, and the call is still refused as a whole.
    for (int i = 0; i < 10; ++i)
        apsHighlights[i] = i == 3 ? nullptr : Control(kIntlKnockoutRegionScreen, 10 + i);
    FeButtonSetVisible(Control(kIntlKnockoutRegionScreen, 16), 1);
    std::vector<std::string> as = m_sLog.TakeDuring(
        [&] { IntlKnockoutSyncMapWithLabel(Control(kIntlKnockoutRegionScreen, 2), apsHighlights); });
    EXPECT_EQ(std::count(as.begin(), as.end(), "(IntlKnockoutSyncMapWithLabel) : Inavlid Pointer!!!\n"), 1);
    EXPECT_TRUE(FeButtonIsVisible(Control(kIntlKnockoutRegionScreen, 16)));
    // The region handlers' own checks.
    FeGetRoot()->mpCurrentScreen = nullptr;
    as = m_sLog.TakeDuring([&] {
        OnItKoRegionSelectR1(nullptr);
        OnItKoRegionSelectL1(nullptr);
        OnItKoRegionSelectTransitionIn(nullptr);
    });
    EXPECT_EQ(std::count(as.begin(), as.end(), "(OnIntlKnockoutRegionSelectR1p) : Invalid Screen Pointer!!!\n"), 1);
    EXPECT_EQ(std::count(as.begin(), as.end(), "(OnIntlKnockoutRegionSelectL1p) : Invalid Screen Pointer!!!\n"), 1);
    EXPECT_EQ(
        std::count(as.begin(), as.end(), "(OnIntlKnockoutRegionSelectTransitionInp) : Invalid Screen Pointer!!!\n"), 1);
}

TEST_F(KnockoutTest, AKnockoutPlayedToTheFinalEndsOnceWithItsWinner)
{
    // The twenties and seventies are the sides of the quarter-finals, 31, 33, 81 and 83 their
    // winners, and 41 and 91 the winners of the semi-finals.
    NewTexts(kIntlKnockoutStagesScreen, {21, 23, 25, 27, 71, 73, 75, 77, 31, 33, 81, 83, 41, 91});
    FeScreen* psStages = Screen(kIntlKnockoutStagesScreen);
    psStages->pCurrentWindow = Window(kIntlKnockoutStagesScreen);
    Start(8);
    // Side B wins each quarter-final, so the expected winners can be read from TeamB of each
    // fixture.
    for (int k = 0; k < 4; ++k)
        Play(TournamentNextUnplayedGame(&Comp())->TeamB);
    // The quarter-finals are decided, the semi-finals not yet.
    OnInternationalCountyKnockoutStagesTransitionIn(psStages);
    // Side B takes the first slot of a pair and side A the second, so 21 is B and 23 is A.
    EXPECT_EQ(WsTexture(Control(kIntlKnockoutStagesScreen, 21)),
              Lower(TeamGetById((int)Cup().QuarterFinals[0].TeamB)->m_pszBadge));
    EXPECT_EQ(WsTexture(Control(kIntlKnockoutStagesScreen, 23)),
              Lower(TeamGetById((int)Cup().QuarterFinals[0].TeamA)->m_pszBadge));
    // Listed in the order of the quarter-finals, so entry k is where the winner of fixture k goes.
    const int aiSlots[4] = {31, 33, 81, 83};
    for (int k = 0; k < 4; ++k) {
        const FeButton* ps = Control(kIntlKnockoutStagesScreen, aiSlots[k]);
        EXPECT_EQ(WsTexture(ps), Lower(TeamGetById((int)Cup().QuarterFinals[k].TeamB)->m_pszBadge)) << k;
        EXPECT_EQ(ps->sText.sBackColour.alpha, 255) << k;
    }
    // An undecided slot has no picture and a zero alpha, where a decided one has its badge and an
    // alpha of 255.
    for (int i : {41, 91}) {
        EXPECT_EQ(WsTexture(Control(kIntlKnockoutStagesScreen, i)), "(none)") << i;
        EXPECT_EQ(Control(kIntlKnockoutStagesScreen, i)->sText.sBackColour.alpha, 0) << i;
    }

    // Two semi-finals and the final, won by side A this time. The day screen must be back before
    // each one; after the last the winner screen takes its place.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Current(), kIntlKnockoutDayScreen);
        Play(TournamentNextUnplayedGame(&Comp())->TeamA);
    }
    EXPECT_NE(Cup().Final.Info & GENERICMATCH_INFO_PLAYED, 0u);
    EXPECT_EQ(Current(), kIntlKnockoutWinnerScreen);
    EXPECT_EQ(WsTextOf(Control(kIntlKnockoutDayScreen, 22)), "knockout over");
    EXPECT_TRUE(FeButtonIsVisible(Control(kIntlKnockoutDayScreen, 22)));
    // With no fixture left, the day screen keeps just its message and hides the sides, the venue
    // details and the other controls.
    for (int i : {200, 201, 24, 25, 30, 31, 19, 21, 50})
        EXPECT_FALSE(FeButtonIsVisible(Control(kIntlKnockoutDayScreen, i))) << i;
    EXPECT_FALSE(FeButtonIsEnabled(Control(kIntlKnockoutDayScreen, 2)) > 0);
    IntlKnockoutUpdateAfterMatch(0);
    EXPECT_EQ(Current(), kIntlKnockoutDayScreen) << "the winner screen shows once";
    // The entry handler works from shared state, so a null screen doesn't stop it and the closing
    // message stays.
    OnItKoMainTransitionIn(nullptr);
    EXPECT_EQ(WsTextOf(Control(kIntlKnockoutDayScreen, 22)), "knockout over");

    NewTexts(kIntlKnockoutWinnerScreen, {11, 7});
    OnItKoWinnerTranstionIn(Screen(kIntlKnockoutWinnerScreen));
    const int iWinner = Cup().Final.Winner;
    EXPECT_EQ(WsTextOf(Control(kIntlKnockoutWinnerScreen, 11)), Lower(TeamGetById(iWinner)->m_pszName));
    EXPECT_EQ(WsTexture(Control(kIntlKnockoutWinnerScreen, 7)), Lower(TeamGetById(iWinner)->m_pszBadge));
    std::vector<std::string> as = m_sLog.TakeDuring([] { OnItKoWinnerTranstionIn(nullptr); });
    EXPECT_EQ(std::count(as.begin(), as.end(), "(OnItKoWinnerTranstionInp) : Invalid Screen!!!\n"), 1);
}

TEST_F(KnockoutTest, AnUndecidedFixtureBetweenAHumanAndAComputerSideGoesToTheComputer)
{
    // Australia (seed 1, human) meets the West Indies (seed 8) first; the match ends by time.
    Start(8, {{4, "user"}});
    // A human side sends the start to the squad choice, so the day screen is set by hand before a
    // match is recorded.
    SetCurrentScreen(kIntlKnockoutDayScreen);
    const GENERICMATCH* ps = TournamentNextUnplayedGame(&Comp());
    // The draw may put either nation first, so the ids are added up and compared without regard to
    // the order.
    ASSERT_EQ(ps->TeamA + ps->TeamB, TEAM_AUSTRALIA + TEAM_WEST_INDIES);
    // A knockout needs a winner even when time ran out. The human side loses such a match to the
    // computer side, whichever of them batted first.
    Play(-1);
    EXPECT_EQ(Cup().QuarterFinals[0].Winner, TEAM_WEST_INDIES);
    // Between two computer sides a draw decides between the two.
    Play(-1);
    EXPECT_TRUE(Cup().QuarterFinals[1].Winner == Cup().QuarterFinals[1].TeamA ||
                Cup().QuarterFinals[1].Winner == Cup().QuarterFinals[1].TeamB);
}

TEST_F(KnockoutTest, ATieGoesBackToTheDayScreenBeforeTheCoinAndASecondTieKeepsTheCoin)
{
    Start(8);
    // The current screen is moved away from the day screen on purpose. The box being seen over the
    // day screen then proves that the update switched back before it showed the message.
    MakeCurrent(kIntlKnockoutSetupScreen);
    s_iBoxScreen = -1;
    Play(kTeamNone);
    const GENERICMATCH& sFirst = Cup().QuarterFinals[0];
    ASSERT_TRUE(sFirst.Winner == sFirst.TeamA || sFirst.Winner == sFirst.TeamB);
    // The coin's result is written back into the match record as well as the fixture, which the
    // second half of the test relies on.
    EXPECT_EQ((int)MatchGetRecord()->m_iWinner, (int)sFirst.Winner);
    // The day screen came back, then the coin's message.
    EXPECT_EQ(Seen("has been awarded victory by the flip of a coin."), 1);
    EXPECT_EQ(s_iBoxScreen, kIntlKnockoutDayScreen);
    EXPECT_EQ(Current(), kIntlKnockoutDayScreen);

    // The same match recorded again for the next fixture: its coin stands, no new message.
    const int iCoin = (int)MatchGetRecord()->m_iWinner;
    GENERICMATCH* psNext = TournamentNextUnplayedGame(&Comp());
    // The next fixture is given the same two sides, so the winner still in the match record is one
    // of them. PlayOneDay is not called here, because it would clear that winner.
    psNext->TeamA = sFirst.TeamA;
    psNext->TeamB = sFirst.TeamB;
    m_asLines = m_sLog.TakeDuring([] { IntlKnockoutUpdateAfterMatch(1); });
    EXPECT_EQ(Cup().QuarterFinals[1].Winner, iCoin);
    EXPECT_EQ(Seen("flip of a coin"), 0);
}

TEST_F(KnockoutTest, ThePanelShowsTheNationUnderThePointer)
{
    MakeSetup(8);
    // Toggle 64 is the Netherlands. The panel has the same layout as in the world series, but the
    // name goes to control 75 and the continue button is 80.
    OnItKoMouseOver(Control(kIntlKnockoutSetupScreen, 64));
    const uint8_t* puc = TeamListGetRatings(TEAM_NETHERLANDS);
    EXPECT_EQ(Target(Control(kIntlKnockoutSetupScreen, 110)), puc[3]);
    EXPECT_EQ(WsTextOf(Control(kIntlKnockoutSetupScreen, 105)), std::to_string(puc[0]));
    EXPECT_EQ(WsTextOf(Control(kIntlKnockoutSetupScreen, 75)), "netherlands");
    OnItKoMouseOver(Control(kIntlKnockoutSetupScreen, 80));
    EXPECT_EQ(WsTextOf(Control(kIntlKnockoutSetupScreen, 75)), "netherlands");
    OnIKContinueMouseOver(Control(kIntlKnockoutSetupScreen, 80));
    EXPECT_EQ(Target(Control(kIntlKnockoutSetupScreen, 110)), 0);
    EXPECT_EQ(WsTextOf(Control(kIntlKnockoutSetupScreen, 105)), "0");
    EXPECT_EQ(WsTextOf(Control(kIntlKnockoutSetupScreen, 75)), " ");
}

TEST_F(KnockoutTest, SavedTeamIdsOutsideTheTableShowTheNullTeam)
{
    NewTexts(kIntlKnockoutStagesScreen, {21, 23, 31, 41});
    FeScreen* psStages = Screen(kIntlKnockoutStagesScreen);
    psStages->pCurrentWindow = Window(kIntlKnockoutStagesScreen);
    // The competition is written directly into the record without a start, as if loaded from a
    // save, so that no earlier check can reject the ids.
    Comp().eType = TT_INTERNATIONAL_KNOCKOUT;
    // The ids lie on both sides of the table's range, one too large and one negative, and the
    // lookups for the bracket must not index with them.
    Cup().QuarterFinals[0].TeamA = 100;
    Cup().QuarterFinals[0].TeamB = -5;
    Cup().QuarterFinals[0].Info |= GENERICMATCH_INFO_PLAYED;
    Cup().QuarterFinals[0].Winner = 99;
    OnInternationalCountyKnockoutStagesTransitionIn(psStages);
    // The fixture counts as played, so the winner's slot is looked up, but the id 99 yields no
    // picture.
    EXPECT_EQ(WsTexture(Control(kIntlKnockoutStagesScreen, 31)), "(none)");
    Cup().Final.Info |= GENERICMATCH_INFO_PLAYED;
    Cup().Final.Winner = 120;
    NewTexts(kIntlKnockoutWinnerScreen, {11, 7});
    OnItKoWinnerTranstionIn(Screen(kIntlKnockoutWinnerScreen));
    // "old" is the name that an id outside the table reads as, so the winner screen still shows a
    // text.
    EXPECT_EQ(WsTextOf(Control(kIntlKnockoutWinnerScreen, 11)), "old");
}

}  // namespace
