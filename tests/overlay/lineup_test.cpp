// The team line-up screen over a fixture screen 35: names and reserves, the marks, the
// changes before the first ball, the profile pages and their paging.
#include "tests/overlay/overlay_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "lib/frontend/common/common.h"
#include "lib/match/database/database.h"
#include "lib/system/flow/flow.h"
#include "tests/support/log_capture.h"

// Drives the line-up screen's functions against a hand-built screen and checks what they leave in
// the match record, in the line-up state and on the controls. SetUp builds the windows, fills a
// squad and hands out the roles; a test then opens the screen, makes picks or turns pages, and
// reads the outcome through the small lookup helpers. The match record, the line-up state, the
// current screen and the flow state below are shared globals, so they are set afresh before a
// test. Opening has to come before picks and paging, since it ties the line-up to a side; the
// maintenance, caption and text functions are also called without it.
extern E_GameState g_eOverlayTestState;  // the flow state the overlay's tests report

namespace {

constexpr int kNames = 102;
constexpr int kMarks = 33;
constexpr int kHelp = 34;
constexpr int kToggle = 600;
// This is the order in which ShownPages reports windows, not the order of the tabs: tab 4 shows
// window 101 again, although 203 stands fourth here.
constexpr int kaiPageWindows[] = {105, 101, 103, 203, 205, 104, 204, 201};

// Gives the tests a complete screen 35 and a side whose ids are easy to trace: name control 10 + k
// shows slot k of the eleven, whose player has id k + 1 until a swap. Control 14 is therefore
// player 5, the keeper.
class Lineup : public OverlayTest {
protected:
    size_t PoolBytes(void) const override { return 1 << 20; }

    void SetUp() override
    {
        OverlayTest::SetUp();
        // The start of the match is the state in which the screen offers changes; the opening test
        // switches to GS_PLAY_GAME to get the information-only heading.
        g_eOverlayTestState = GS_START_OF_MATCH;
        *IgGetLineup() = S_IgLineup{};
        m_psScreen = AddScreen(35);
        FeWindow* ps = AddWindow(m_psScreen, kNames);
        // Two columns of eleven rows: control 10 lies at y 400, 20 at 200, and 21 starts the
        // reserves at 400 again. Rows within a column need different heights because MarkedName
        // recognises a row by its y.
        for (int iId = 10; iId <= 29; ++iId)
            AddButton(ps, iId, iId < 21 ? 20 : 200, 400 - 20 * ((iId - 10) % 11));
        // These lie at y 440, above the rows. Controls 7 and 8 receive the batting and bowling
        // descriptions, 51 the page title and 52 the heading that depends on the flow state.
        for (int iId : {7, 8, 51, 52, 53})
            AddButton(ps, iId, 400, 440);
        // The marks start at y 10, level with no name, so a mark that is never placed makes
        // MarkedName return -1 instead of matching by chance.
        ps = AddWindow(m_psScreen, kMarks);
        for (int iId = 0; iId < 4; ++iId)
            AddButton(ps, iId, 160 + iId, 10);
        ps = AddWindow(m_psScreen, kHelp);
        for (int iId : {3, 4, 8, 9, 10, 11, 12, 13})
            AddButton(ps, iId);
        // Opening depends on this window; the bare screen of a later test lacks it and is refused.
        ps = AddWindow(m_psScreen, kToggle);
        AddControl(ps, FEBT_TOGGLEBUTTON, 0);
        for (int iWindow : kaiPageWindows)
            AddWindow(m_psScreen, iWindow);
        FeWindow* psGeneral = IgFindWindow(m_psScreen, 105);
        for (int iId : {39, 40, 41, 43, 45, 47, 48})
            AddButton(psGeneral, iId);
        // Row r takes up to three ids: slider r, caption 29 + r and, from row 2 on, a further
        // control r * 100. Row 12 thus has 12, 41 and 1200. The bounds must cover all thirteen
        // rows that the rating tests read.
        for (int iWindow : {101, 201}) {
            FeWindow* psRatings = IgFindWindow(m_psScreen, iWindow);
            for (int r = 0; r <= 12; ++r) {
                AddControl(psRatings, FEBT_SLIDER, r)->sSlider.sMax = 100;
                AddButton(psRatings, 29 + r);
                if (r >= 2)
                    AddButton(psRatings, r * 100);
            }
        }
        // One control for a special skill, numbered in hundreds plus ten; the profile test expects
        // 410 to appear for the slugger while 110 stays hidden.
        for (int iId = 110; iId <= 710; iId += 100)
            AddButton(IgFindWindow(m_psScreen, 103), iId);
        for (int iId = 110; iId <= 510; iId += 100)
            AddButton(IgFindWindow(m_psScreen, 203), iId);
        FeWindow* psFielding = IgFindWindow(m_psScreen, 205);
        for (int i = 1; i <= 5; ++i)
            AddControl(psFielding, FEBT_SLIDER, i)->sSlider.sMax = 100;
        for (int iId : {1200, 1300, 1400})
            AddButton(psFielding, iId);
        for (int iWindow : {104, 204})
            for (int iId = 0; iId <= 7; ++iId)
                AddButton(IgFindWindow(m_psScreen, iWindow), iId);
        // Paging looks at the root's current screen and not just at the screen passed in, so it
        // has to be 35 for all eight tabs to be reachable.
        FeGetRoot()->mpCurrentScreen = m_psScreen;

        // The home side: a squad of twenty (ids 1 to 20, "player a" to "player t"), the first
        // eleven playing; player 1 captains, 5 keeps wicket, 7 and 8 open the bowling.
        MATCHTEAM& r = Side();
        // Ids start at 1 because an id of 0 marks an empty squad place. The names are stored with
        // capitals, while the screen is expected to show them in lower case.
        for (int k = 0; k < kSquadSize; ++k) {
            CRICKETPLAYER& p = r.m_asSquad[k];
            p.m_usId = (uint16_t)(k + 1);
            snprintf(p.m_szName, sizeof(p.m_szName), "Player %c", 'A' + k);
        }
        // The eleven are copies of the squad records, not references. A role is therefore stored
        // twice for a playing member, and the tests check both places.
        for (int k = 0; k < kLineupSize; ++k)
            r.m_asPlaying[k] = r.m_asSquad[k];
        r.m_sCaptainId = 1;
        // The first two entries open the bowling. Player 6 fills the sixth and last place, so
        // players 1 to 5 are not bowlers, which the replacement cases rely on.
        const int16_t asBowlers[kLineupBowlers] = {7, 8, 9, 10, 11, 6};
        memcpy(r.m_asBowlerIds, asBowlers, sizeof(asBowlers));
        IgSetKeeper(&r, 5);
        IgFlagOpeningBowlers(&r);
    }
    void TearDown() override
    {
        *IgGetLineup() = S_IgLineup{};
        // The flow state is a global that outlives the fixture, so it is put back; the line-up is
        // cleared as well, because its side pointer refers into the match record.
        g_eOverlayTestState = GS_PLAY_GAME;
        OverlayTest::TearDown();
    }

    static MATCHTEAM& Side(void) { return MatchGetRecord()->m_asTeam[0]; }
    // The button list is allocated with the first control a window gets, and the window's count is
    // raised by hand to stay in step with the list.
    static FeButton* AddControl(FeWindow* psWindow, uint32_t eKind, int iId)
    {
        FeButton* ps = MenuTestNewControl(eKind, (uint16_t)iId);
        if (psWindow->pButtons == nullptr)
            psWindow->pButtons = FeListNodeAlloc();
        FeButtonListAdd(psWindow->pButtons, ps);
        ++psWindow->usButtonCount;
        return ps;
    }
    FeButton* Control(int iWindow, int iId) const { return IgFindScreenButton(m_psScreen, iWindow, iId); }
    FeButton* Name(int iId) const { return Control(kNames, iId); }
    std::string Text(int iWindow, int iId) const
    {
        // A control without text gives an empty string, because building a std::string from a null
        // pointer is undefined. Blank and missing text thus compare alike.
        const char* psz = FeButtonGetText(Control(iWindow, iId));
        return psz != nullptr ? psz : "";
    }
    // The ids of the eleven in batting order.
    static std::vector<int> Eleven(void)
    {
        std::vector<int> a;
        for (const CRICKETPLAYER& p : Side().m_asPlaying)
            a.push_back(p.m_usId);
        return a;
    }
    static uint32_t Role(const CRICKETPLAYER& p) { return PlayerFieldGet(&p, playerfield::kFieldRole); }
    // The name control beside which a mark stands.
    int MarkedName(int iMark) const
    {
        // Compares heights for exact equality, so a mark has to be placed at precisely the y of
        // its name.
        const int iY = YOf(Control(kMarks, iMark));
        // The search stops at 20 because the reserves repeat the same heights: control 21 shares y
        // 400 with control 10.
        for (int iId = 10; iId <= 20; ++iId)
            if (YOf(Name(iId)) == iY)
                return iId;
        return -1;
    }
    std::vector<int> ShownPages(void) const
    {
        std::vector<int> a;
        for (int iWindow : kaiPageWindows)
            if (IgFindWindow(m_psScreen, iWindow)->iState == FEWS_SHOWN)
                a.push_back(iWindow);
        return a;
    }
    // The argument is not the team index: 1 opens m_asTeam[0], the side filled above, and 0 opens
    // m_asTeam[1].
    void Open(void) { IgLineupOpen(m_psScreen, 1); }

    FeScreen* m_psScreen = nullptr;
};

}  // namespace

TEST_F(Lineup, OpeningNamesTheSideMarksItsRolesAndShowsTheGeneralPage)
{
    Open();
    EXPECT_EQ(IgGetLineup()->pSide, &Side());
    EXPECT_EQ(IgGetLineup()->iTab, 1);
    EXPECT_EQ(Text(kNames, 10), "player a");
    EXPECT_EQ(Text(kNames, 20), "player k");
    EXPECT_EQ(Text(kNames, 21), "player l");
    EXPECT_EQ(Text(kNames, 52), "change line-up");
    EXPECT_EQ(m_psScreen->pFocusedButton, Name(10));
    EXPECT_EQ(MarkedName(2), 10);  // captain
    EXPECT_EQ(MarkedName(0), 16);  // first opening bowler
    EXPECT_EQ(MarkedName(1), 17);  // second
    EXPECT_EQ(MarkedName(3), 14);  // keeper
    EXPECT_EQ(ShownPages(), std::vector<int>{105});
    FeButton* psToggle = Control(kToggle, 0);
    // An assertion that ends the test, since the std::string built from the next text relies on
    // the toggle having one.
    ASSERT_NE(FeButtonGetText(psToggle), nullptr);
    FeToggleButtonNext(psToggle);
    EXPECT_NE(std::string(FeButtonGetText(psToggle)).find("bowling"), std::string::npos);

    // During play the same screen merely informs: the heading changes and the swap help hides its
    // controls. Going back to the start of the match brings the help back without reopening.
    g_eOverlayTestState = GS_PLAY_GAME;
    IgLineupOpen(m_psScreen, 0);
    EXPECT_EQ(IgGetLineup()->pSide, &MatchGetRecord()->m_asTeam[1]);
    EXPECT_EQ(Text(kNames, 52), "team information");
    IgLineupShowSwapHelp(m_psScreen);
    EXPECT_FALSE(FeButtonIsVisible(Control(kHelp, 3)));
    g_eOverlayTestState = GS_START_OF_MATCH;
    IgLineupShowSwapHelp(m_psScreen);
    EXPECT_TRUE(FeButtonIsVisible(Control(kHelp, 13)));
}

TEST_F(Lineup, WithoutTheSideToggleNothingOpens)
{
    FeScreen* psBare = AddScreen(36);
    AddWindow(psBare, kNames);
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    // Empties the log first, so that the count below covers only the lines written by the opening
    // call.
    sLog.Take();
    IgLineupOpen(psBare, 1);
    int iLines = 0;
    for (const std::string& s : sLog.Take())
        iLines += s.find("there is a window missing!!") != std::string::npos;
    EXPECT_EQ(iLines, 1);
    // The refusal must come before a side is bound. SetUp cleared the state, so a null pointer
    // here means that nothing was stored.
    EXPECT_EQ(IgGetLineup()->pSide, nullptr);
}

TEST_F(Lineup, AnInjuredReserveShowsQCannotBePickedAndKeepsItsPlace)
{
    // Set before opening, because the names and the hover state are worked out when the lists are
    // filled. Squad index 13 is two places after the first reserve at index 11, hence control 21 +
    // 2 = 23.
    Side().m_asSquad[13].m_uInjury = 1;  // player n, the third reserve
    Open();
    EXPECT_EQ(Text(kNames, 23), "player nQ");
    EXPECT_EQ(Text(kNames, 24), "player o");
    EXPECT_FALSE(FeButtonGetState(Name(23), FES_HOVER));
    EXPECT_TRUE(FeButtonGetState(Name(24), FES_HOVER));

    IgLineupSwapPick(Name(23));  // ignored: no first pick
    // The pending pick holds the id of the chosen control. Zero can stand for none because the
    // name controls start at 10.
    EXPECT_EQ(IgGetLineup()->iPendingPick, 0);
    IgLineupSwapPick(Name(12));
    IgLineupSwapPick(Name(23));  // ignored: the pick stays pending, nobody comes in
    EXPECT_EQ(IgGetLineup()->iPendingPick, 12);
    EXPECT_EQ(Side().m_asPlaying[2].m_usId, 3);
    EXPECT_EQ(Text(kNames, 23), "player nQ");
}

TEST_F(Lineup, OnlyTheFirstNineReservesAreShownAndEmptyPlacesStayBlank)
{
    // An eleven from outside the squad: all twenty squad players are reserves.
    for (int k = 0; k < kLineupSize; ++k)
        Side().m_asPlaying[k].m_usId = (uint16_t)(101 + k);
    // The ids 101 to 111 match nobody in the squad, and a reserve is a squad member whose id is
    // not in the eleven. Twenty qualify, but controls 21 to 29 hold nine.
    Open();
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(Text(kNames, 21 + k), std::string("player ") + char('a' + k));

    // Six players outside the eleven: three reserve places stay empty.
    for (int k = 0; k < kLineupSize; ++k)
        Side().m_asPlaying[k] = Side().m_asSquad[k];
    // Clearing indexes 17 to 19 leaves seventeen players, and 17 - 11 = 6 reserves. They fill
    // controls 21 to 26, so player q (id 17) is the last and 27 is blank.
    for (int k = 17; k < kSquadSize; ++k)
        Side().m_asSquad[k].m_usId = 0;
    // Refills the lists without reopening; the side bound by Open stays in use.
    IgLineupFill();
    EXPECT_EQ(Text(kNames, 26), "player q");
    EXPECT_EQ(Text(kNames, 27), "");
    EXPECT_FALSE(FeButtonGetState(Name(29), FES_HOVER));
    IgLineupSwapPick(Name(29));
    EXPECT_EQ(IgGetLineup()->iPendingPick, 0);
}

TEST_F(Lineup, SwappingTwoOfTheElevenChangesTheOrderAndTheMarksFollowThePlayers)
{
    Open();
    IgLineupSwapPick(Name(10));
    EXPECT_EQ(IgGetLineup()->iPendingPick, 10);
    // The first pick is disabled while it waits for its partner and must be enabled again once the
    // swap is done.
    EXPECT_FALSE(FeButtonIsEnabled(Name(10)));
    IgLineupSwapPick(Name(14));
    EXPECT_EQ(IgGetLineup()->iPendingPick, 0);
    // Controls 10 and 14 are slots 0 and 4, so ids 1 and 5 trade places and the other nine stay
    // put.
    EXPECT_EQ(Eleven(), (std::vector<int>{5, 2, 3, 4, 1, 6, 7, 8, 9, 10, 11}));
    // The captain is stored as a player id, not as a slot. That is why a change of order leaves
    // the value alone and only the mark has to move.
    EXPECT_EQ(Side().m_sCaptainId, 1);
    EXPECT_EQ(Text(kNames, 10), "player e");
    EXPECT_EQ(Text(kNames, 14), "player a");
    EXPECT_EQ(MarkedName(2), 14);  // the captain's mark went with him
    EXPECT_EQ(MarkedName(3), 10);  // and the keeper's with the keeper
    EXPECT_TRUE(FeButtonIsEnabled(Name(10)));
}

TEST_F(Lineup, AReserveTakesTheRolesOfThePlayerHeReplaces)
{
    // Player 5 keeps wicket; make him captain and the sixth bowling option too.
    Side().m_sCaptainId = 5;
    // Replaces id 6 in the last bowling place, so player 5 now holds three roles that must all
    // pass on in a single swap.
    Side().m_asBowlerIds[5] = 5;
    Open();
    // Picking the reserve first shows that the order of the picks does not matter: the reserve
    // comes in whichever control was pressed first.
    IgLineupSwapPick(Name(22));  // player m (13), a reserve, picked first
    IgLineupSwapPick(Name(14));  // player e (5)
    EXPECT_EQ(Side().m_asPlaying[4].m_usId, 13);
    EXPECT_EQ(Side().m_sCaptainId, 13);
    EXPECT_EQ(Side().m_asBowlerIds[5], 13);
    EXPECT_EQ(Side().m_asBowlerIds[0], 7);
    EXPECT_EQ(Role(Side().m_asPlaying[4]), (uint32_t)kRoleWicketKeeper);
    // The role must leave the dropped player's squad record too, or two squad members would be
    // marked as keeper.
    EXPECT_EQ(Role(Side().m_asSquad[4]), 0u);
    EXPECT_EQ(Role(Side().m_asSquad[12]), (uint32_t)kRoleWicketKeeper);
    EXPECT_EQ(Text(kNames, 14), "player m");
    // The reserves are listed in squad order and do not inherit the control of the player who came
    // in. Player 5 has the lowest id outside the eleven, so he goes to 21 and not to 22.
    EXPECT_EQ(Text(kNames, 21), "player e");  // the dropped player is the first reserve now
    EXPECT_EQ(MarkedName(2), 14);
    EXPECT_EQ(MarkedName(3), 14);

    // Two reserves change nothing.
    const std::vector<int> aBefore = Eleven();
    // Two reserves are not exchanged, but the second pick still ends the selection, so nothing
    // stays pending.
    IgLineupSwapPick(Name(21));
    IgLineupSwapPick(Name(23));
    EXPECT_EQ(Eleven(), aBefore);
    EXPECT_EQ(IgGetLineup()->iPendingPick, 0);
}

TEST_F(Lineup, KeeperAndOpeningBowlersExcludeEachOther)
{
    Open();
    // The keeper (player 5, control 14) cannot open the bowling.
    IgLineupMakeOpeningBowler(Name(14));
    // Both places are checked, because an accepted request could have replaced the first bowler or
    // made the two change places.
    EXPECT_EQ(Side().m_asBowlerIds[0], 7);
    EXPECT_EQ(Side().m_asBowlerIds[1], 8);
    // Neither opening bowler can take the gloves.
    IgLineupMakeKeeper(Name(16));
    IgLineupMakeKeeper(Name(17));
    EXPECT_EQ(Role(Side().m_asPlaying[4]), (uint32_t)kRoleWicketKeeper);
    EXPECT_EQ(MarkedName(3), 14);
    // Anyone else can.
    IgLineupMakeKeeper(Name(12));
    // The gloves must move in both copies, the eleven and the squad, and the former keeper must
    // lose the role.
    EXPECT_EQ(Role(Side().m_asPlaying[2]), (uint32_t)kRoleWicketKeeper);
    EXPECT_EQ(Role(Side().m_asPlaying[4]), 0u);
    EXPECT_EQ(Role(Side().m_asSquad[2]), (uint32_t)kRoleWicketKeeper);
    EXPECT_EQ(MarkedName(3), 12);
}

TEST_F(Lineup, TheOpeningBowlerTakesTheFirstPlace)
{
    struct Case {
        int iControl;
        std::vector<int> aExpected;
    };
    // Control c stands for player c - 9 here. For 19 that is player 10, fourth in the list, so he
    // and 7 trade places; player 2 at control 11 is not listed, so he overwrites 7, who drops out.
    const Case kaCases[] = {
        {17, {8, 7, 9, 10, 11, 6}},   // the second opener: the two change places
        {16, {8, 7, 9, 10, 11, 6}},   // the first: the same
        {19, {10, 8, 9, 7, 11, 6}},   // bowler 4 changes places with the first
        {11, {2, 8, 9, 10, 11, 6}},   // not a bowler: replaces the first
        {21, {7, 8, 9, 10, 11, 6}},   // a reserve: nothing
        {14, {7, 8, 9, 10, 11, 6}},   // the keeper: nothing
    };
    for (const Case& c : kaCases) {
        // The list is restored for each case because a successful call rearranges it, and the
        // expected orders all start from 7, 8, 9, 10, 11, 6.
        const int16_t asBowlers[kLineupBowlers] = {7, 8, 9, 10, 11, 6};
        memcpy(Side().m_asBowlerIds, asBowlers, sizeof(asBowlers));
        Open();
        IgLineupMakeOpeningBowler(Name(c.iControl));
        EXPECT_EQ(std::vector<int>(Side().m_asBowlerIds, Side().m_asBowlerIds + kLineupBowlers), c.aExpected)
            << "control " << c.iControl;
    }
}

TEST_F(Lineup, SideMaintenance)
{
    // The captain: kept while he plays; else the best captain of the eleven, the earlier on
    // a tie; none when nobody has a captaincy rating.
    struct Case {
        int iCaptain;
        std::vector<int> aiRatings;  // of slots 0, 1, 2 ...
        int iExpected;
    };
    // With ratings 5, 9, 9, 2, slots 1 and 2 tie and the earlier wins, giving id 2. With 0, 4, 0,
    // 7, 7 it is slot 3, giving id 4. In the first case id 3 is playing, so he stays although
    // others match his rating.
    const Case kaCases[] = {
        {3, {9, 9, 9}, 3},
        {99, {5, 9, 9, 2}, 2},
        {0, {0, 4, 0, 7, 7}, 4},
        {99, {}, 0},
    };
    for (const Case& c : kaCases) {
        // Slots beyond the end of the case's list are set to zero, which also wipes the ratings
        // left by the case before.
        for (int k = 0; k < kLineupSize; ++k)
            PlayerFieldSet(&Side().m_asPlaying[k], playerfield::kCaptaincy,
                           k < (int)c.aiRatings.size() ? (uint32_t)c.aiRatings[k] : 0u);
        Side().m_sCaptainId = (int16_t)c.iCaptain;
        IgEnsureCaptain(&Side());
        EXPECT_EQ(Side().m_sCaptainId, c.iExpected) << "captain " << c.iCaptain;
    }

    // The keeper's role on every copy of one player only; the first bowler's on his.
    IgSetKeeper(&Side(), 3);
    Side().m_asBowlerIds[0] = 4;
    IgFlagOpeningBowlers(&Side());
    for (int k = 0; k < kSquadSize; ++k) {
        // Players 5 and 7 had these roles from SetUp and must have lost them. Player 8 is still
        // second in the bowling list and yet expects 0: only the first bowler is flagged.
        const uint32_t uExpected = k == 2 ? kRoleWicketKeeper : k == 3 ? FIELDROLE_BOWLING : 0;
        EXPECT_EQ(Role(Side().m_asSquad[k]), uExpected) << k;
        if (k < kLineupSize)
            EXPECT_EQ(Role(Side().m_asPlaying[k]), uExpected) << k;
    }
}

TEST_F(Lineup, TheCaptainShortcutAndACancelledPick)
{
    Open();
    IgLineupSetCaptainFromButton(Name(18));
    EXPECT_EQ(Side().m_sCaptainId, 9);
    EXPECT_EQ(MarkedName(2), 18);
    IgLineupSetCaptainFromButton(Name(24));  // a reserve: the captain stays
    EXPECT_EQ(Side().m_sCaptainId, 9);

    // The cancel call is given neither a screen nor a window, so the names window is made the
    // current one first.
    m_psScreen->pCurrentWindow = IgFindWindow(m_psScreen, kNames);
    IgLineupSwapPick(Name(13));
    EXPECT_FALSE(FeButtonIsEnabled(Name(13)));
    IgLineupCancelPick();
    EXPECT_TRUE(FeButtonIsEnabled(Name(13)));
    EXPECT_EQ(IgGetLineup()->iPendingPick, 0);
}

TEST_F(Lineup, ShoulderButtonsTurnThePagesAndTheBowlerSelectionSkipsFour)
{
    Open();
    std::vector<int> aSeen;
    for (int i = 0; i < 8; ++i) {
        IgLineupNextTab(m_psScreen);
        aSeen.push_back(IgGetLineup()->iTab);
    }
    // Eight steps forward visit every tab once and wrap from 8 to 1; the steps back then wrap from
    // 1 to 8.
    EXPECT_EQ(aSeen, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 1}));
    aSeen.clear();
    for (int i = 0; i < 3; ++i) {
        IgLineupPrevTab(m_psScreen);
        aSeen.push_back(IgGetLineup()->iTab);
    }
    EXPECT_EQ(aSeen, (std::vector<int>{8, 7, 6}));
    EXPECT_EQ(ShownPages(), std::vector<int>{205});

    // The root moves to screen 25 while m_psScreen is still passed in, so the shorter cycle comes
    // from the current screen. It runs through 4, 5, 8 and 1, leaving out 2, 3, 6 and 7.
    FeGetRoot()->mpCurrentScreen = AddScreen(25);
    IgGetLineup()->iTab = 4;
    aSeen.clear();
    for (int i = 0; i < 4; ++i) {
        IgLineupNextTab(m_psScreen);
        aSeen.push_back(IgGetLineup()->iTab);
    }
    EXPECT_EQ(aSeen, (std::vector<int>{5, 8, 1, 4}));
    aSeen.clear();
    for (int i = 0; i < 4; ++i) {
        IgLineupPrevTab(m_psScreen);
        aSeen.push_back(IgGetLineup()->iTab);
    }
    EXPECT_EQ(aSeen, (std::vector<int>{1, 8, 5, 4}));
    EXPECT_EQ(ShownPages(), std::vector<int>{101});
}

TEST_F(Lineup, TheBowlingPageListsTheRatingsOfTheBowlersKind)
{
    struct Case {
        int iStyle;
        std::vector<std::string> aCaptions;  // rows 0 to 12
    };
    const std::vector<std::string> kCommon = {"accuracy", "vs. right", "vs. left", "discipline"};
    // Builds the thirteen expected captions: four common rows, those of the bowler's kind, two
    // closing rows, then blanks. Style 1 has 4 + 3 + 2 = 9 captions and four blanks.
    auto Rows = [&](std::vector<std::string> aMiddle) {
        std::vector<std::string> a = kCommon;
        a.insert(a.end(), aMiddle.begin(), aMiddle.end());
        a.push_back("special ball");
        a.push_back("stamina");
        a.resize(13);
        return a;
    };
    const Case kaCases[] = {
        {0, Rows({"spin rating", "arm ball", "googly", "flipper"})},
        {1, Rows({"spin rating", "arm ball", "googly"})},
        {3, Rows({"spin rating", "arm ball", "googly", "flipper"})},
        {6, Rows({"seam rating", "bouncer", "slow ball", "inswing", "outswing"})},
    };
    CRICKETPLAYER sPlayer = {};
    PlayerFieldSet(&sPlayer, playerfield::kAccuracy, 62);
    PlayerFieldSet(&sPlayer, playerfield::kStamina, 17);
    FeWindow* psPage = IgFindWindow(m_psScreen, 101);
    // The cases share one window, so rows left from the previous style must be cleared: row 9 is
    // stamina for style 0 and has to be blank and hidden for style 1.
    for (const Case& c : kaCases) {
        PlayerFieldSet(&sPlayer, playerfield::kBowlerType, (uint32_t)c.iStyle);
        IgLineupFillBowlingTab(psPage, 0, 29, &sPlayer);
        for (int r = 0; r < 13; ++r) {
            EXPECT_EQ(Text(101, 29 + r), c.aCaptions[r]) << "style " << c.iStyle << " row " << r;
            if (r >= 2)
                EXPECT_EQ(FeButtonIsVisible(Control(101, r)), c.aCaptions[r].empty() ? 0 : 1) << r;
        }
        EXPECT_EQ(Control(101, 0)->sSlider.sTarget, 100);
        // Stamina moves with the number of middle rows: row 9 for style 0, 8 for style 1 and 10
        // for style 6. A rating of 17 must give 85, five per point.
        const int iStamina = std::find(c.aCaptions.begin(), c.aCaptions.end(), "stamina") - c.aCaptions.begin();
        EXPECT_EQ(Control(101, iStamina)->sSlider.sTarget, 85);
    }
}

TEST_F(Lineup, TheProfilePagesShowThePlayer)
{
    Open();
    // A reference into the eleven, so the fields set below do not reach the squad copy.
    CRICKETPLAYER& p = Side().m_asPlaying[3];
    PlayerFieldSet(&p, playerfield::kBatMentality, 0);
    PlayerFieldSet(&p, playerfield::kBatPositionClass, 1);
    PlayerFieldSet(&p, playerfield::kLeftHandBat, 1);
    PlayerFieldSet(&p, playerfield::kBowlerType, 7);
    PlayerFieldSet(&p, playerfield::kAgainstSwing, 62);
    PlayerFieldSet(&p, playerfield::kCatching, 62);
    p.m_uSpecial = SPECIAL_SLUGGER | SPECIAL_MISER | SPECIAL_ACROBAT;

    // The pointer over a name shows that player, one of the eleven or a reserve.
    IgLineupPlayerOver(Name(13));
    EXPECT_EQ(Text(105, 40), "left handed");
    IgLineupPlayerOver(Name(21));
    // A reserve is read from the squad, where nobody was made left-handed, so the text must change
    // back.
    EXPECT_EQ(Text(105, 40), "right handed");

    IgLineupShowPlayer(&p);
    EXPECT_EQ(Text(kNames, 7), std::string(FeGetMentalityName(0)) + " middle order");
    EXPECT_EQ(Text(kNames, 8), IgBowlerTypeName(7));
    EXPECT_EQ(Text(kNames, 51), "general");
    EXPECT_EQ(Text(105, 40), "left handed");
    EXPECT_EQ(IgFindWindow(m_psScreen, 105)->fX, 350.0f);

    IgLineupNextTab(m_psScreen);  // batting
    // Turning the page does not replace showing the player: each page is filled for p again before
    // its controls are read.
    IgLineupShowPlayer(&p);
    EXPECT_EQ(Text(kNames, 51), "batting");
    EXPECT_EQ(Text(101, 29 + 12), "vs. swing");
    EXPECT_EQ(Control(101, 12)->sSlider.sTarget, 100);
    EXPECT_TRUE(FeButtonIsVisible(Control(101, 12)));

    IgLineupNextTab(m_psScreen);  // special batting
    IgLineupShowPlayer(&p);
    EXPECT_TRUE(FeButtonIsVisible(Control(103, 410)));
    EXPECT_FALSE(FeButtonIsVisible(Control(103, 110)));

    // Two steps, since the bowling ratings on tab 4 lie between the special batting and the
    // special bowling page.
    IgLineupNextTab(m_psScreen);
    IgLineupNextTab(m_psScreen);  // special bowling
    IgLineupShowPlayer(&p);
    EXPECT_TRUE(FeButtonIsVisible(Control(203, 310)));
    EXPECT_FALSE(FeButtonIsVisible(Control(203, 110)));

    IgLineupNextTab(m_psScreen);  // fielding
    IgLineupShowPlayer(&p);
    EXPECT_EQ(Control(205, 5)->sSlider.sTarget, 100);
    EXPECT_TRUE(FeButtonIsVisible(Control(205, 1400)));
    EXPECT_FALSE(FeButtonIsVisible(Control(205, 1200)));

    IgLineupNextTab(m_psScreen);  // batting career
    p.m_asCareer[0].m_usInnings = 12;
    IgLineupShowPlayer(&p);
    EXPECT_EQ(Text(104, 0), "batting");
    EXPECT_FALSE(Text(kNames, 51).empty());
    IgLineupNextTab(m_psScreen);  // bowling career
    IgLineupShowPlayer(&p);
    EXPECT_EQ(Text(204, 0), "bowling");
    // No bowling figures were set for this player, and the page is expected to print zeros instead
    // of leaving the fields empty.
    EXPECT_EQ(Text(204, 5), "0-0");
    EXPECT_EQ(Text(204, 6), "0.00");
}

TEST_F(Lineup, BattingOrderTexts)
{
    const char* const kapsz[] = {"opening", "middle order", "lower order", "tail ender", "opening", "opening"};
    // Orders 0 to 3 have their own texts; 4 and -1 lie just outside that range and fall back to
    // the opening text.
    const int kaiOrders[] = {0, 1, 2, 3, 4, -1};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_STREQ(IgGetBattingOrderText(kaiOrders[i]), kapsz[i]);
}
