// The screens between overs and innings over fixture screens: the manhattan's bars and
// wicket marks (with the bar counts a match without a limit and an empty match pass), the
// partnerships of an innings reached and not yet reached, the save description, leaving a
// replay, and the field editor's list, scrolling, preview and choice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "lib/system/flow/flow.h"
#include "tests/overlay/overlay_fixture.h"

namespace {

// Drives the overlay's fill and button handlers directly: a test builds a small screen of numbered
// windows and buttons, writes figures into the shared match record, calls the handler, then reads
// text, position, size and state back from the buttons. The two flow functions below are answered
// by this code, so a handler's state change lands in a list rather than moving a game along.
// Fixtures are layered: OverlayBreaks sets up a two-innings England and Australia match, and
// OverlayFieldEditor adds the editor's screen to it. The numbers given to screens, windows and
// buttons matter, because handlers find their widgets by them.
std::vector<E_GameState> g_aeBreakStates;
E_GameState g_ePreviousState = GS_PAUSED;

}  // namespace

// The flow's answers: the states set, and the state before the replay.
E_GameState GameStateSet(E_GameState eState)
{
    // Requests are kept in order and not just the last one, so a test can check that a handler
    // asked for exactly one change of state.
    g_aeBreakStates.push_back(eState);
    return eState;
}
// A test picks the answer by writing g_ePreviousState beforehand. SetUp does not put it back, so a
// test that depends on it must set it itself.
E_GameState GameStateGetPrevious(void) { return g_ePreviousState; }

namespace {

// Common ground for the break screens. England is side 0 and bats first, Australia is side 1, and
// the limit is 20 overs; tests that need other figures overwrite the record after SetUp.
class OverlayBreaks : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        // The list is a global and outlives a test, so requests from an earlier one would
        // otherwise be counted in the next.
        g_aeBreakStates.clear();
        CRICKETMATCH* m = MatchGetRecord();
        m->m_asTeam[0].m_iTeamId = TEAM_ENGLAND;
        m->m_asTeam[1].m_iTeamId = TEAM_AUSTRALIA;
        m->m_iStartBattingTeam = m->m_iFirstBattingTeam = m->m_iBattingTeam = TEAM_ENGLAND;
        m->m_iStartBowlingTeam = m->m_iBowlingTeam = TEAM_AUSTRALIA;
        m->m_sOversLimit = 20;
        m->m_ucInningsCount = 2;
    }

    static float X(const FeButton* ps) { return ps->sText.fX; }
    static float Y(const FeButton* ps) { return ps->sText.fY; }
    static std::string Text(const FeButton* ps)
    {
        // A null text is turned into an empty string, since building a std::string from a null
        // pointer is undefined. A comparison with "" therefore accepts both a button without text
        // and one with empty text.
        const char* psz = FeButtonGetText(ps);
        return psz != nullptr ? psz : "";
    }
    static bool Shown(const FeButton* ps) { return FeButtonIsVisible(ps) != 0; }

    // Window 15 of the manhattan: bars 0 to 59 hidden, wicket marks 100 to 109.
    struct S_Manhattan {
        FeWindow* psWindow;
        std::vector<FeButton*> apsBars;
        std::vector<FeButton*> apsMarks;
    };
    // Builds screen 23 afresh and returns pointers to its widgets, indexed from 0: apsBars[i] is
    // button i, apsMarks[i] is button 100 + i. The widgets stay in the screen's tree, so the
    // pointers are good only until that screen is freed.
    static S_Manhattan AddManhattan(void)
    {
        S_Manhattan s{};
        FeScreen* psScreen = AddScreen(23);
        s.psWindow = AddWindow(psScreen, 15);
        for (int i = 0; i < 60; ++i) {
            s.apsBars.push_back(AddButton(s.psWindow, i));
            // Bars start hidden, so a bar seen afterwards must have been shown by the fill under
            // test.
            FeButtonSetVisible(s.apsBars.back(), 0);
        }
        for (int i = 100; i <= 109; ++i)
            s.apsMarks.push_back(AddButton(s.psWindow, i));
        return s;
    }
};

}  // namespace

// Twenty bars share a width of 202, which gives 10.1 an over and 5.05 of height a run. Seven runs
// make a bar 35.35 high; 55 runs are held to 40, so 202 high.
TEST_F(OverlayBreaks, ATwentyOverManhattanPlacesItsBarsAndStacksAMaidensWickets)
{
    S_Manhattan s = AddManhattan();
    CRICKETMATCH* m = MatchGetRecord();
    m->m_asOverRuns[0][0][0] = 7;
    m->m_asOverRuns[0][0][1] = 0;    // a maiden with two wickets
    m->m_aucOverWickets[0][1] = 2;
    m->m_asOverRuns[0][0][2] = 55;   // held to 40
    m->m_asOverRuns[0][0][3] = -4;   // held to 0
    // Catches a mix-up of the sides: bar 0 must be 7 * 5.05 = 35.35 high, where this side's 12
    // runs would make it 60.6.
    m->m_asOverRuns[1][0][0] = 12;   // the other side's
    IgFillManhattanBars(s.psWindow, 20, 0);
    const float w = 202.0f / 20.0f;
    for (int i = 0; i < 20; ++i) {
        // Integer division, so q is 0 for bars 0 to 9 and 1 for bars 10 to 19: the second half of
        // the chart sits one unit further left. Bar 10 stands at 48 + 101 - 1 = 148.
        const int q = (i + 10) / 20;
        ASSERT_TRUE(Shown(s.apsBars[i])) << i;
        EXPECT_NEAR(X(s.apsBars[i]), 48.0f + w * (float)i - (float)q, 1e-4f) << i;
        EXPECT_NEAR(s.apsBars[i]->sText.fWidth, 9.1f, 1e-4f) << i;
        // Opaque and shown even where the height is 0, as for the maiden and the negative over: an
        // over without runs still has a bar, just a flat one.
        EXPECT_EQ(s.apsBars[i]->sText.sBackColour.alpha, 255) << i;
    }
    EXPECT_NEAR(X(s.apsBars[1]) - X(s.apsBars[0]), 10.1f, 1e-4f);
    EXPECT_NEAR(s.apsBars[0]->sText.fHeight, 7 * 5.05f, 1e-4f);
    EXPECT_EQ(s.apsBars[1]->sText.fHeight, 0.0f);
    EXPECT_NEAR(s.apsBars[2]->sText.fHeight, 40 * 5.05f, 1e-3f);
    EXPECT_EQ(s.apsBars[3]->sText.fHeight, 0.0f);
    EXPECT_FALSE(Shown(s.apsBars[20]));
    // The marks are handed out from 100 upwards as wickets are met, not one to an over. Both
    // wickets of over 1 share x = 10.1 + 5.05 - 8 + 47 = 54.15, and the second is stacked 15
    // further down, at 61 after 46.
    EXPECT_NEAR(X(s.apsMarks[0]), w + w / 2 - 8 + 47, 1e-4f);
    EXPECT_EQ(Y(s.apsMarks[0]), 46.0f);
    EXPECT_EQ(Y(s.apsMarks[1]), 61.0f);
    EXPECT_TRUE(Shown(s.apsMarks[1]));
    EXPECT_FALSE(Shown(s.apsMarks[2]));
    EXPECT_EQ(s.apsMarks[2]->sText.sBackColour.alpha, 0);
}

TEST_F(OverlayBreaks, TheManhattanDrawsAtMostFiftyBarsAndNoneForNoOvers)
{
    CRICKETMATCH* m = MatchGetRecord();
    for (int i = 0; i < kMatchGraphOvers; ++i) {
        m->m_asOverRuns[1][0][i] = 3;
        // Wickets are stored by innings, with two to a side, so index 2 is the first innings of
        // side 1, the side asked for below.
        m->m_aucOverWickets[2][i] = 1;   // more wickets than marks: the count stops at 109
    }
    const struct {
        int iBars;
        int iDrawn;
    } acCases[] = {{255, 50}, {(uint8_t)(int16_t)-1, 50}, {51, 50}, {50, 50}, {1, 1}, {0, 0}, {-3, 0}};
    // A limit of -1, meaning none, becomes 255 when narrowed to a byte, so the first two cases
    // pass the same number. 51 and 50 straddle the cap, and 0 and -3 must draw nothing.
    for (const auto& c : acCases) {
        S_Manhattan s = AddManhattan();
        IgFillManhattanBars(s.psWindow, c.iBars, 1);
        int iDrawn = 0;
        for (FeButton* ps : s.apsBars)
            iDrawn += Shown(ps) ? 1 : 0;
        EXPECT_EQ(iDrawn, c.iDrawn) << c.iBars;
        int iMarks = 0;
        for (FeButton* ps : s.apsMarks)
            iMarks += Shown(ps) ? 1 : 0;
        // With a wicket in every over the marks follow the bars until the ten run out: one bar
        // gives one mark, fifty bars give ten.
        EXPECT_EQ(iMarks, c.iDrawn < 10 ? c.iDrawn : 10) << c.iBars;
        if (c.iDrawn == 50)
            EXPECT_NEAR(s.apsBars[49]->sText.fWidth, 202.0f / 50.0f - 1.0f, 1e-4f);
        // Each case builds its own screen 23. The root's pointer is cleared before the list is
        // freed, so it does not point at freed screens, and the next case starts with an empty
        // list.
        FeListNode* psList = FeGetRoot()->mpScreenList;
        FeGetRoot()->mpScreenList = nullptr;
        FeScreenListFree(psList);
    }
    // Nothing to compare here: the call only has to return when there is no window.
    IgFillManhattanBars(nullptr, 20, 0);
}

// In a second innings the chart opens on the batting side's bars under its name, and a side's
// button shows that side's bars under that side's name.
TEST_F(OverlayBreaks, TheManhattanShowsTheBarsOfTheSideItNames)
{
    S_Manhattan s = AddManhattan();
    // AddManhattan hands back the window but not its screen, so the screen is looked up by its
    // number to hang the title window on it.
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, 23);
    ASSERT_NE(psScreen, nullptr);
    FeWindow* psTitle = AddWindow(psScreen, 102);
    FeButton* psName = AddButton(psTitle, 8);
    FeButton* psHome = AddButton(psTitle, 11);
    CRICKETMATCH* m = MatchGetRecord();
    m->m_asOverRuns[0][0][0] = 4;    // the home side's first over
    m->m_asOverRuns[1][0][0] = 12;   // the away side's
    // The away side now bats, so the chart must open on its 12 runs (60.6 high). The button then
    // has to switch both the name and the bars to the home side's 4 runs (20.2 high), not just one
    // of the two.
    m->m_iBattingTeam = TEAM_AUSTRALIA;
    OnIgeManhattanTransIn(psScreen);
    EXPECT_EQ(Text(psName), "australia");
    EXPECT_NEAR(s.apsBars[0]->sText.fHeight, 12 * 5.05f, 1e-4f);
    OnIgeManhattanTeam1(psHome);
    EXPECT_EQ(Text(psName), "england");
    EXPECT_NEAR(s.apsBars[0]->sText.fHeight, 4 * 5.05f, 1e-4f);
    m->m_iBattingTeam = TEAM_ENGLAND;
    OnIgeManhattanTransIn(psScreen);
    EXPECT_EQ(Text(psName), "england");
    EXPECT_NEAR(s.apsBars[0]->sText.fHeight, 4 * 5.05f, 1e-4f);
}

// Shares are indexed by innings, batsman and stand, and the partners by innings and stand. Stand 0
// thus adds batsmen 0 and 1 (20 + 13 = 33), and stand 1 adds batsmen 1 and 2 (0 + 11 = 11).
TEST_F(OverlayBreaks, PartnershipsOfAnInningsNotReachedHaveEmptyLabelsButTheirBars)
{
    FeScreen* psScreen = AddScreen(20);
    FeWindow* psTitle = AddWindow(psScreen, 102);
    FeButton* psName = AddButton(psTitle, 8);
    FeWindow* psChart = AddWindow(psScreen, 104);
    std::vector<FeButton*> apsBars, apsLabels;
    for (int p = 0; p < 10; ++p) {
        apsBars.push_back(AddButton(psChart, 10 + p));
        apsLabels.push_back(AddButton(psChart, 50 + p));
    }
    CRICKETMATCH* m = MatchGetRecord();
    snprintf(m->m_asBatting[0][0].m_szName, sizeof(m->m_asBatting[0][0].m_szName), "A.Strauss");
    snprintf(m->m_asBatting[0][1].m_szName, sizeof(m->m_asBatting[0][1].m_szName), "M.Trescothick");
    snprintf(m->m_asBatting[0][2].m_szName, sizeof(m->m_asBatting[0][2].m_szName), "M.Vaughan");
    // One wicket down means two stands, 0 and 1, have a label; stand 2 and above have none.
    m->m_asWickets[0] = 1;
    m->m_aucBatsmanShare[0][0][0] = 20;   // the openers' stand: (0, 0) read as (0, 1)
    m->m_aucBatsmanShare[0][1][0] = 13;
    m->m_asPartners[0][1][0] = 1;
    m->m_asPartners[0][1][1] = 2;
    m->m_aucBatsmanShare[0][2][1] = 11;
    m->m_asPartners[0][2][0] = 200;       // a damaged entry: read as the first batsman
    m->m_aucBatsmanShare[2][0][0] = 22;   // the away side's innings, not reached yet

    IgFillPartnerships(0);
    EXPECT_EQ(Text(psName), "england");
    // A run is 0.72727275 wide, so the stand of 33 is about 24 wide and the stand of 11 about 8.
    EXPECT_NEAR(apsBars[0]->sText.fWidth, 33 * 0.72727275f, 1e-4f);
    EXPECT_NEAR(apsBars[1]->sText.fWidth, 11 * 0.72727275f, 1e-4f);
    EXPECT_EQ(apsBars[0]->sText.sBackColour.green, 100);
    EXPECT_EQ(apsBars[0]->sText.sBackColour.blue, 200);
    // The label drops the initial and cuts the surname to eight letters, so "trescothick" becomes
    // "trescoth" while "strauss" fits whole.
    EXPECT_EQ(Text(apsLabels[0]), "strauss - trescoth");
    EXPECT_EQ(Text(apsLabels[1]), "trescoth - vaughan");
    EXPECT_EQ(Text(apsLabels[2]), "");   // above the wickets fallen
    EXPECT_EQ(apsLabels[0]->sText.sTextColour.red, 255);
    EXPECT_EQ(apsLabels[0]->sText.sTextColour.green, 165);
    EXPECT_EQ(apsLabels[0]->sText.sTextColour.blue, 0);
    EXPECT_EQ(X(apsLabels[0]), 0.0f);

    // The argument counts innings in playing order, while the shares are stored by side: 1 asks
    // for the second innings, which is Australia's first and sits at index 2. Its 22 runs draw a
    // bar although the labels stay empty.
    IgFillPartnerships(1);
    EXPECT_EQ(Text(psName), "australia");
    EXPECT_NEAR(apsBars[0]->sText.fWidth, 22 * 0.72727275f, 1e-4f);
    EXPECT_EQ(apsBars[1]->sText.fWidth, 0.0f);
    for (FeButton* ps : apsLabels)
        EXPECT_EQ(Text(ps), "");
    // Neither call has a result to check; an index below or beyond the four innings must simply be
    // turned away.
    IgFillPartnerships(4);   // outside the match: nothing
    IgFillPartnerships(-1);
}

TEST_F(OverlayBreaks, TheSaveDescriptionEndsInTheComingOver)
{
    CRICKETMATCH* m = MatchGetRecord();
    char sz[kIgSaveDescriptionBytes];
    // The over named is the one about to start, so 12 overs bowled gives the 13th. The counts also
    // exercise the endings: 13 takes "th" though it ends in 3, while 21 takes "st" and 102 takes
    // "nd".
    const struct {
        int iInnings, iOvers;
        const char* pszEnd;
    } acCases[] = {{0, 0, " 1st innings \n1st over"},
                   {1, 12, " 2nd innings \n13th over"},
                   {2, 20, " 3rd innings \n21st over"},
                   {3, 101, " 4th innings \n102nd over"},
                   {7, 1, " 4th innings \n2nd over"}};
    for (const auto& c : acCases) {
        m->m_cInnings = (int8_t)c.iInnings;
        // Innings 7 lies outside the match: the text calls it the 4th, but the overs come from
        // entry 0. Entries 1 to 3 still hold 12, 20 and 101 from the earlier cases, so "2nd over"
        // can come only from the 1 written here.
        m->m_asOvers[c.iInnings < 4 ? c.iInnings : 0] = (int16_t)c.iOvers;
        BuildSaveGameDescription(sz, sizeof(sz));
        const std::string s = sz;
        ASSERT_GE(s.size(), strlen(c.pszEnd));
        EXPECT_EQ(s.substr(s.size() - strlen(c.pszEnd)), c.pszEnd) << s;
        EXPECT_NE(s.find("eng v aus"), std::string::npos) << s;
    }
    char szSmall[12];
    memset(szSmall, 'x', sizeof(szSmall));
    // The buffer is larger than the size passed, so an overrun would show: seven characters and
    // the terminator fill bytes 0 to 7, and byte 8 must still be the 'x'.
    BuildSaveGameDescription(szSmall, 8);
    EXPECT_EQ(strlen(szSmall), 7u);
    EXPECT_EQ(szSmall[8], 'x');
    BuildSaveGameDescription(nullptr, 100);
    EXPECT_EQ(Logged("Passing null buffer to BuildSaveGameDescription.  DONT"), 1);
}

TEST_F(OverlayBreaks, LeavingAReplayReturnsToTheMenuItCameFrom)
{
    // The three break menus are returned to directly, with their own overlay. From a pause the
    // flow goes through GS_PAUSE_ENTER instead, and the overlay state is left at IGS_REPLAY.
    const struct {
        E_GameState ePrevious, eBack;
        int iOverlay;
    } acCases[] = {{GS_END_OF_OVER, GS_END_OF_OVER, IGS_END_OF_OVER},
                   {GS_END_OF_INNINGS, GS_END_OF_INNINGS, IGS_END_OF_INNINGS},
                   {GS_END_OF_GAME, GS_END_OF_GAME, IGS_END_OF_GAME},
                   {GS_PAUSED, GS_PAUSE_ENTER, IGS_REPLAY}};
    for (const auto& c : acCases) {
        IgGetOverlay()->eState = IGS_REPLAY;
        g_aeBreakStates.clear();
        g_ePreviousState = c.ePrevious;
        EXPECT_EQ(OnIgeActionReplayExit(nullptr), 0);
        ASSERT_EQ(g_aeBreakStates.size(), 1u);
        EXPECT_EQ(g_aeBreakStates[0], c.eBack) << c.ePrevious;
        EXPECT_EQ(IgGetOverlayState(), c.iOverlay) << c.ePrevious;
        EXPECT_EQ(Logged("exiting replay and previous gamestate is"), 1);
    }
    g_aeBreakStates.clear();
    OnIgeActionReplayEnter(nullptr);
    ASSERT_EQ(g_aeBreakStates.size(), 1u);
    EXPECT_EQ(g_aeBreakStates[0], GS_REPLAY);
    EXPECT_EQ(IgGetOverlayState(), IGS_REPLAY);
    ReplayDropRequests();
}

// ---------------------------------------------------------------------------------------
// The field editor's list

namespace {

// Adds the field editor's screen: twelve list rows (buttons 10 to 21), the two scroll buttons 22
// and 23, and a preview window with nine dots. The handlers see just the twelve rows, while the
// list behind them has twenty entries.
class OverlayFieldEditor : public OverlayBreaks {
protected:
    void SetUp() override
    {
        OverlayBreaks::SetUp();
        m_psScreen = AddScreen(22);
        m_psList = AddWindow(m_psScreen, 102);
        for (int r = 0; r < 12; ++r) {
            m_apsRows.push_back(AddButton(m_psList, 10 + r));
            // usDown holds the number of the button below, and the rows form a ring: row 0 leads
            // to button 11, and row 11 back to button 10.
            m_apsRows.back()->sText.usDown = (uint16_t)(10 + (r + 1) % 12);
        }
        m_psDown = AddButton(m_psList, 22);
        m_psUp = AddButton(m_psList, 23);
        m_psPreview = AddWindow(m_psScreen, 104);
        for (int i = 0; i < 9; ++i)
            m_apsDots.push_back(AddButton(m_psPreview, i));
        MatchGetRecord()->m_sOversLimit = 50;
    }
    // The restrictions are not a flag but follow from the overs bowled in the first innings: 3 of
    // the 50 falls within them, 30 after them.
    void SetRestrictions(bool bOn) { MatchGetRecord()->m_asOvers[0] = bOn ? 3 : 30; }
    int Block(void) const { return FieldSettingBlockForCurrentBowler(); }
    bool Enabled(const FeButton* ps) const { return FeButtonGetState(ps, FES_ENABLED) != 0; }
    // The editor's nine fielders: so many on outfield spots, the rest inside.
    static void PlaceFielders(int iOut)
    {
        S_FieldEditor* psEditor = FieldEditorGet();
        // The outfield takes fielders 0 to iOut - 1 and the inner spots go on from iOut, so no
        // number is used twice. With three out, 0 to 2 stand on spots labelled below 12 and 3 to 8
        // on the others.
        int iPlacedOut = 0, iNext = iOut;
        for (int j = 0; j < psEditor->ucSpotCount; ++j) {
            S_FieldGridSpot& r = psEditor->aSpots[j];
            r.iFielder = kFieldSpotFree;
            if (r.iLabel < 12 && iPlacedOut < iOut)
                r.iFielder = (uint8_t)iPlacedOut++;
            else if (r.iLabel >= 12 && iNext < 9)
                r.iFielder = (uint8_t)iNext++;
        }
    }

    FeScreen* m_psScreen = nullptr;
    FeWindow* m_psList = nullptr;
    FeWindow* m_psPreview = nullptr;
    FeButton* m_psDown = nullptr;
    FeButton* m_psUp = nullptr;
    std::vector<FeButton*> m_apsRows, m_apsDots;
};

}  // namespace

TEST_F(OverlayFieldEditor, TheListOrderFollowsTheRestrictions)
{
    // Maps a list entry to a set-up's position in the bowler's block. Without restrictions,
    // positions 10 to 14 are moved to the top and the custom ones, 15 to 19, stay last.
    const int aiFree[20] = {10, 11, 12, 13, 14, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 18, 19};
    for (int e = 0; e < 20; ++e) {
        EXPECT_EQ(IgFieldEditorEntryPosition(e, 0), aiFree[e]) << e;
        EXPECT_EQ(IgFieldEditorEntryPosition(e, 1), e < 10 ? e + 10 : e - 10) << e;
    }
    SetRestrictions(true);
    OnIgeFillFieldEditor(m_psScreen);
    EXPECT_EQ(IgFieldEditorScrollOffset(), 0);
    EXPECT_EQ(m_psScreen->pFocusedButton, m_apsRows[0]);
    for (int r = 0; r < 12; ++r) {
        // Under the restrictions positions 10 to 19 come first, so the set-ups that may be chosen
        // fill rows 0 to 9. Rows 10 and 11 show positions 0 and 1, disabled.
        const int iPosition = r < 10 ? r + 10 : r - 10;
        EXPECT_EQ(Text(m_apsRows[r]), FieldSettingGetName(Block() + iPosition)) << r;
        const std::string s = Text(m_apsRows[r]);
        const bool bAllowed = s.find("open") != std::string::npos || s.find("custom") != std::string::npos;
        EXPECT_EQ(Enabled(m_apsRows[r]), bAllowed) << s;
        EXPECT_EQ(Enabled(m_apsRows[r]), r < 10) << s;
    }
    SetRestrictions(false);
    // The list does not follow the overs by itself; it has to be filled again after the
    // restrictions change.
    IgFieldEditorFillList(m_psScreen);
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(Text(m_apsRows[r]), FieldSettingGetName(Block() + aiFree[r])) << r;
        EXPECT_TRUE(Enabled(m_apsRows[r])) << r;
    }
}

TEST_F(OverlayFieldEditor, ScrollingStopsAtTheEndsOfTheList)
{
    SetRestrictions(false);
    OnIgeFillFieldEditor(m_psScreen);
    IgFieldEditorFocus(m_apsRows[0]);
    EXPECT_FALSE(Enabled(m_psUp));
    EXPECT_TRUE(Enabled(m_psDown));
    // Twenty entries in twelve rows leave 8 steps of scrolling. Ten presses are made, so the last
    // two must leave the offset at 8, with entry 19 in the bottom row.
    for (int i = 1; i <= 10; ++i) {
        OnIgeFieldEditorDown(m_apsRows[11]);
        EXPECT_EQ(IgFieldEditorScrollOffset(), i < 8 ? i : 8) << i;
    }
    EXPECT_FALSE(Enabled(m_psDown));
    EXPECT_TRUE(Enabled(m_psUp));
    EXPECT_EQ(Text(m_apsRows[11]), FieldSettingGetName(Block() + 19));
    // Ten presses again: the offset reaches 0 at the eighth, and the two after it must not take it
    // below.
    for (int i = 7; i >= -2; --i) {
        OnIgeFieldEditorUp(m_apsRows[0]);
        EXPECT_EQ(IgFieldEditorScrollOffset(), i > 0 ? i : 0) << i;
    }
    EXPECT_FALSE(Enabled(m_psUp));

    // Under the restrictions the last row that can be chosen is the tenth; a press down
    // on the last row goes back up instead of scrolling.
    SetRestrictions(true);
    IgFieldEditorFillList(m_psScreen);
    IgFieldEditorFocus(m_apsRows[9]);
    EXPECT_FALSE(Enabled(m_psDown));
    IgFieldEditorFocus(m_apsRows[8]);
    EXPECT_TRUE(Enabled(m_psDown));
    OnIgeFieldEditorDown(m_apsRows[11]);
    EXPECT_EQ(IgFieldEditorScrollOffset(), 0);
}

TEST_F(OverlayFieldEditor, ThePreviewPlacesTheFieldersOfTheRow)
{
    const struct {
        float x, z, fScreenX, fScreenY;
    } acCases[] = {{0.0f, 0.0f, 126.0f, 127.0f}, {1.0f, 2.0f, 126.0f - 17.76f, 127.0f + 35.52f}, {-5.0f, -5.0f, 214.8f, 38.2f}};
    for (const auto& c : acCases) {
        float x = 0.0f, y = 0.0f;
        // The map scales by 17.76 about (126, 127) and mirrors x: a place at x = 1, z = 2 lands
        // 17.76 to the left and 35.52 further down.
        IgFieldPosToScreen(c.x, c.z, &x, &y);
        EXPECT_NEAR(x, c.fScreenX, 1e-3f);
        EXPECT_NEAR(y, c.fScreenY, 1e-3f);
    }
    SetRestrictions(false);
    OnIgeFillFieldEditor(m_psScreen);
    // No setting files in this test: every fielder of a file's set-up stands at the centre.
    IgFieldEditorShowSetup(m_apsRows[0]);
    for (FeButton* ps : m_apsDots) {
        // The centre maps to (126, 127); the dot is then shifted by 80 - 40 and 100 - 10, which
        // puts it at (166, 217).
        EXPECT_NEAR(X(ps), 126.0f + 80.0f - 40.0f, 1e-4f);
        EXPECT_NEAR(Y(ps), 127.0f + 100.0f - 10.0f, 1e-4f);
    }
    // A row naming no set-up leaves the preview as it was.
    m_apsDots[0]->sText.fX = 3.0f;
    // The set-up is looked up by the row's text, so changing the text is enough to make the row
    // name nothing, or, further down, a custom set-up.
    IgButtonSetText(m_apsRows[0], "no such field");
    IgFieldEditorShowSetup(m_apsRows[0]);
    EXPECT_EQ(X(m_apsDots[0]), 3.0f);
    // A custom set-up's fielders stand at their grid spots' places in the scene, mapped as a
    // file's are (the same map, the same scale), not at the grid's own display places.
    IgButtonSetText(m_apsRows[0], FieldSettingGetName(Block() + 15));
    IgFieldEditorShowSetup(m_apsRows[0]);
    for (int i = 0; i < 9; ++i) {
        // Position 15 is the first custom set-up, so it pairs with g_aCustomFieldSpots[0] below.
        const S_FieldSettingRecord* ps = FieldEditorGetFielderPos(15, i);
        ASSERT_NE(ps, nullptr);
        float x = 0.0f, y = 0.0f;
        IgFieldPosToScreen(ps->rX, ps->rZ, &x, &y);
        EXPECT_NEAR(X(m_apsDots[i]), x + 80.0f - 40.0f, 1e-3f) << i;
        EXPECT_NEAR(Y(m_apsDots[i]), y + 100.0f - 10.0f, 1e-3f) << i;
        float fDotX = 0.0f, fDotY = 0.0f;
        ASSERT_EQ(FieldEditorGridToDot(g_aCustomFieldSpots[0][i], &fDotX, &fDotY), 1);
        EXPECT_NE(X(m_apsDots[i]), fDotX) << i;
    }
}

TEST_F(OverlayFieldEditor, ChoosingASetUpChecksTheOutfieldAndLeavesTheEventPending)
{
    SetRestrictions(true);
    OnIgeFillFieldEditor(m_psScreen);
    // Three fielders out: too many while the restrictions are in force.
    PlaceFielders(3);
    // Confirms that the placing really breaks the limit, so that the refusal below is due to the
    // fielders.
    ASSERT_EQ(FieldEditorTooManyOutfield(), 1);
    FieldingSetFieldChanged(0);
    GameAudioGetState()->ucPendingEvent = 0;
    const int iBefore = FieldSettingGetCurrent();
    // Logged drops what it has searched as well as counting it, so an empty search clears messages
    // left from filling the screen. For the same reason the second search further down proves that
    // no other box was opened.
    Logged("");
    OnIgeFieldEditorX(m_apsRows[0]);
    const std::string sFirst = FieldSettingGetName(Block() + 10), sSecond = FieldSettingGetName(Block() + 11);
    EXPECT_EQ(Logged(("FeMessageBox : setup " + sFirst + " has too many fielders in the outfield").c_str()), 1);
    EXPECT_EQ(Logged("FeMessageBox"), 0);
    EXPECT_EQ(GameAudioGetState()->ucPendingEvent, 0);
    EXPECT_EQ(FieldSettingGetCurrent(), iBefore);

    // Two out: the question; no answer here (no screen for the box) keeps the field, and
    // the event is still left for the end of the pause.
    PlaceFielders(2);
    ASSERT_EQ(FieldEditorTooManyOutfield(), 0);
    // Row 1 holds position 11, the second set-up allowed under the restrictions.
    OnIgeFieldEditorX(m_apsRows[1]);
    EXPECT_EQ(Logged(("FeMessageBox : select fielding setup " + sSecond + "?").c_str()), 1);
    EXPECT_EQ(GameAudioGetState()->ucPendingEvent, 171);
    EXPECT_EQ(FieldingGetFieldChanged(), 0);
    EXPECT_EQ(FieldSettingGetCurrent(), iBefore);
    GameAudioGetState()->ucPendingEvent = 0;
}

TEST_F(OverlayBreaks, TheBreakScreensOpenTheirChoicesByTheMatch)
{
    FeScreen* psOver = AddScreen(3);
    FeWindow* psMenu = AddWindow(psOver, 102);
    std::vector<FeButton*> aps;
    for (int i = 0; i <= 9; ++i)
        aps.push_back(AddButton(psMenu, i));
    S_Game* psGame = theGame();
    S_Pad* apsSaved[CONTROLLER_COUNT];
    // The pads belong to the one global game. They are saved and put back after the loop, since
    // sPad is a local and a pointer to it must not outlive this test.
    memcpy(apsSaved, psGame->apControllerPads, sizeof(apsSaved));
    S_Pad sPad{};
    for (int iPads = 0; iPads < 3; ++iPads) {
        memset(psGame->apControllerPads, 0, sizeof(psGame->apControllerPads));
        if (iPads == 1)
            psGame->apControllerPads[CONTROLLER_STRIKER] = &sPad;   // a batting pad only
        if (iPads == 2)
            psGame->apControllerPads[CONTROLLER_FIELDER] = &sPad;
        OnIgeFillEndOfOver(psOver);
        EXPECT_EQ(Logged("showing the end of over menu.  Can you see it?"), 1);
        // Button 2 needs a pad on the fielding side: it stays disabled with no pad and with a
        // batting pad alone. Buttons 3 and 4 are disabled in all three passes.
        EXPECT_EQ(FeButtonGetState(aps[2], FES_ENABLED) != 0, iPads == 2) << iPads;
        EXPECT_FALSE(FeButtonGetState(aps[3], FES_ENABLED));
        EXPECT_FALSE(FeButtonGetState(aps[4], FES_ENABLED));
        EXPECT_EQ(FeButtonGetState(aps[9], FES_ENABLED) != 0, UserIsNoneCurrent() == 0);
    }
    memcpy(psGame->apControllerPads, apsSaved, sizeof(apsSaved));

    FeScreen* psStart = AddScreen(27);
    FeWindow* psTeams = AddWindow(psStart, 2);
    FeButton* psHomeBadge = AddButton(psTeams, 1);
    FeButton* psHome = AddButton(psTeams, 4);
    FeButton* psAway = AddButton(psTeams, 5);
    FeWindow* psHead = AddWindow(psStart, 0);
    FeButton* psTitle = AddButton(psHead, 0);
    FeButton* ps26 = AddButton(psHead, 26);
    IgFillStartOfMatch(psStart);
    EXPECT_EQ(Text(psHome), "england");
    EXPECT_EQ(Text(psAway), "australia");
    EXPECT_STREQ(psHomeBadge->sText.pszTexture, IgTeamBadgeTexture(TEAM_ENGLAND));
    // Checks just the joining word, so the test does not depend on which ground the record names.
    EXPECT_NE(Text(psTitle).find(" at "), std::string::npos) << Text(psTitle);
    EXPECT_FALSE(FeButtonGetState(ps26, FES_ENABLED));
}
