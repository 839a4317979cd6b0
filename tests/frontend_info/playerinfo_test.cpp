// The player-information pages over a list screen: opening and closing, the page switch, and
// what each page shows of a player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/info/info.h"
#include "lib/match/database/database.h"
#include "tests/frontend_info/info_fixture.h"

namespace {

using namespace playerfield;

class PlayerInfoTest : public InfoScreenFixture {
protected:
    void SetUp() override
    {
        InfoScreenFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // tested here before its screens are used.
        if (HasFatalFailure())
            return;
        MakeTemplate();
        // The screen the pages open over: two windows and two lists, the second the
        // squad list the user came from.
        m_psScreen = NewScreen(102);
        m_psWindow0 = NewWindow(m_psScreen, 0);
        NewWindow(m_psScreen, 1);
        m_psFocus = NewText(m_psWindow0, 5, "focus");
        // A current window and a focused button are set so that the close has something definite
        // to restore.
        m_psScreen->pCurrentWindow = m_psWindow0;
        m_psScreen->pFocusedButton = m_psFocus;
        m_psOther = ScreenList(m_psScreen, 2);
        m_psList = ScreenList(m_psScreen, 2);
        for (int i = 0; i < 8; ++i) {
            NewPlayer(100 + i, ("player " + std::to_string(i)).c_str());
            // The value given to the line is the player's id, which is how the pages find whom to
            // show; the text has one part for each of the two columns.
            FeListControlAddLine(m_psList, ("name|" + std::to_string(i)).c_str(), &m_sFont, &m_sFont, &m_sFont,
                                 100 + i);
        }
        FeListControlActivate(m_psList);
        FeListControlUnhighlightLine(m_psList, &m_psList->sCursor);
        FeListControlSetCursor(m_psList, 0, 4);
        FeListControlHighlightLine(m_psList, &m_psList->sCursor);
        // Scrolled to a line other than 0, so that a close which reset the scroll position instead
        // of keeping it would show.
        m_psList->uFirstLine = 2;
        FeGetRoot()->mpCurrentScreen = m_psScreen;
    }

    // Screen 245 with the 93 windows, each page's first window holding its tab control
    // (window + 1) and the controls the pages fill.
    void MakeTemplate()
    {
        m_psTemplate = NewScreen(kPlayerInfoTemplateScreen);
        for (int p = 0; p < kPlayerInfoPages; ++p) {
            int iCount = 0;
            // The window ids come from the pages' own table, so the template follows it when a
            // page gains or loses a window.
            const uint16_t* pus = PlayerInfoPageWindows(p, &iCount);
            for (int i = 0; i < iCount; ++i) {
                FeWindow* psWindow = NewWindow(m_psTemplate, pus[i]);
                if (i == 0)
                    NewText(psWindow, (uint16_t)(pus[i] + 1), "tab");
            }
        }
        // These four windows belong to no page, yet they count towards kPlayerInfoWindows and are
        // linked and unlinked with the rest.
        for (int i = 20001; i <= 20004; ++i)
            NewWindow(m_psTemplate, i);
        for (int id : {1011, 1016, 1021, 1031, 1036, 1041, 1051, 1056})
            NewText(Window(1000), (uint16_t)id);
        for (int id = 2006; id <= 2066; id += 5)
            NewControl(Window(2000), FEBT_SLIDER, (uint16_t)id);
        for (int id = 3021; id <= 3051; id += 5)
            NewText(Window(3000), (uint16_t)id, "skill");
        NewText(Window(4000), 4005);
        for (int id : {4016, 4021, 4026, 4031, 4061})
            NewControl(Window(4000), FEBT_SLIDER, (uint16_t)id);
        // Five rows, each a caption, a slider at caption + 1 and a text at caption + 2: the first
        // is 4035, 4036 and 4037, the last 4055, 4056 and 4057. Which rows are shown depends on
        // the bowler type.
        for (int iCaption = 4035; iCaption <= 4055; iCaption += 5) {
            NewText(Window(4000), (uint16_t)iCaption);
            NewControl(Window(4000), FEBT_SLIDER, (uint16_t)(iCaption + 1));
            NewText(Window(4000), (uint16_t)(iCaption + 2));
        }
        for (int id = 5026; id <= 5046; id += 5)
            NewText(Window(5000), (uint16_t)id, "skill");
        for (int id = 6011; id <= 6031; id += 5)
            NewControl(Window(6000), FEBT_SLIDER, (uint16_t)id);
        for (int id : {6041, 6046, 6051})
            NewText(Window(6000), (uint16_t)id, "skill");
        // The four career windows share one layout of 14 figures at window + 21 to window + 86 in
        // steps of 5, so one offset names the same figure in each class.
        for (int w : {7000, 8000, 9000, 10000})
            for (int k = 21; k <= 86; k += 5)
                NewText(Window(w), (uint16_t)(w + k));
    }
    // Searches the template's ring, where the windows are still found while they are also linked
    // into the screen under the pages.
    FeWindow* Window(int iId) { return FeFindWindow(m_psTemplate->pWindows, iId); }
    // The window must exist, since its button list is read without a check; a control missing from
    // it is left to the caller.
    FeButton* Control(int iWindow, int iId) { return ListFindButton(Window(iWindow)->pButtons, iId); }
    std::string ControlText(int iWindow, int iId) { return Text(Control(iWindow, iId)); }

    // The ids of the screen's window ring, in order.
    static std::vector<int> RingIds(const FeScreen* psScreen)
    {
        // Stays empty for a screen without windows, so a ring can be compared as a whole with an
        // earlier one, order included.
        std::vector<int> ai;
        const FeListNode* psHead = psScreen->pWindows;
        if (psHead == nullptr || psHead->pItem == nullptr)
            return ai;
        const FeListNode* ps = psHead;
        do {
            ai.push_back(((const FeWindow*)ps->pItem)->iId);
            ps = FeListNodeNext(ps);
        } while (ps != nullptr && ps != psHead);
        return ai;
    }
    // The page whose windows are all shown while every other page's are hidden; -1 when no
    // page shows, -2 for a mixture.
    int ShownPage()
    {
        // Counts the shown windows page by page. The first page with all of its windows on is
        // kept; a later window on, or a page partly on, makes a mixture. With page 3 complete and
        // one window of page 5 on, p = 3 sets iShown to 3 and p = 5 finds iOn = 1 and returns -2.
        int iShown = -1;
        for (int p = 0; p < kPlayerInfoPages; ++p) {
            int iCount = 0, iOn = 0;
            const uint16_t* pus = PlayerInfoPageWindows(p, &iCount);
            for (int i = 0; i < iCount; ++i)
                iOn += Window(pus[i])->iState == FEWS_SHOWN;
            if (iOn == iCount && iShown == -1)
                iShown = p;
            else if (iOn != 0)
                return -2;
        }
        return iShown;
    }
    // The first cell stands for the whole line, and a line that does not exist counts as not
    // highlighted.
    static bool LineHighlighted(const FeListControl* psList, int iLine)
    {
        const FeListLine* ps = FeListControlGetLine(psList, iLine);
        return ps != nullptr && FeButtonIsHighlighted(&ps->pCells[0]);
    }

    FeScreen* m_psTemplate = nullptr;
    FeScreen* m_psScreen = nullptr;
    FeWindow* m_psWindow0 = nullptr;
    FeButton* m_psFocus = nullptr;
    FeListControl* m_psOther = nullptr;
    FeListControl* m_psList = nullptr;
};

TEST_F(PlayerInfoTest, OpensOnTheCursorLinesPlayerAndClosesBackToTheList)
{
    // The ids are kept in order, so the comparison after the close also catches a ring that has
    // the right windows in the wrong places.
    const std::vector<int> aiBefore = RingIds(m_psScreen);
    EXPECT_EQ(OnActivatePlayerInfo(m_psList), FE_HANDLED);
    FeRoot* psRoot = FeGetRoot();
    EXPECT_EQ(psRoot->miInfoShown, 1);
    EXPECT_TRUE(Logged(m_sLog.Take(), "(PlayerInfoFillPagesWithPlayer) : player 4"));
    EXPECT_EQ(RingIds(m_psScreen).size(), aiBefore.size() + kPlayerInfoWindows);
    EXPECT_EQ(m_psScreen->ucWindowCount, aiBefore.size() + kPlayerInfoWindows);
    EXPECT_EQ(ShownPage(), 0);
    EXPECT_EQ(m_psScreen->pCurrentWindow, Window(1000));
    // The focus goes to the page's tab control, whose id is the window's plus 1.
    EXPECT_EQ(m_psScreen->pFocusedButton, Control(1000, 1001));
    EXPECT_EQ(m_psOther->iVisible, 0) << "the screen's lists are not drawn under the pages";
    EXPECT_EQ(m_psList->iActive, 0);
    // The highlight goes while the pages are open, though the cursor keeps its line for the close
    // to light again.
    EXPECT_FALSE(LineHighlighted(m_psList, 4));

    // A second activation while open links nothing more.
    OnActivatePlayerInfo(m_psList);
    EXPECT_EQ(RingIds(m_psScreen).size(), aiBefore.size() + kPlayerInfoWindows);

    // The close is given no list: it has to restore the one the pages were opened from.
    EXPECT_EQ(OnDeactivatePlayerInfo(nullptr), FE_HANDLED);
    EXPECT_EQ(psRoot->miInfoShown, 0);
    EXPECT_EQ(RingIds(m_psScreen), aiBefore);
    EXPECT_EQ(m_psScreen->ucWindowCount, aiBefore.size());
    EXPECT_EQ(m_psScreen->pCurrentWindow, m_psWindow0);
    EXPECT_EQ(m_psScreen->pFocusedButton, m_psFocus);
    EXPECT_EQ(m_psOther->iVisible, 1);
    EXPECT_EQ(m_psList->iActive, 1);
    EXPECT_EQ(m_psList->sCursor.iLine, 4);
    EXPECT_EQ(m_psList->uFirstLine, 2u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(LineHighlighted(m_psList, i), i == 4) << "line " << i;

    // Closing again, with the pages closed, changes no screen's windows.
    OnDeactivatePlayerInfo(nullptr);
    EXPECT_EQ(RingIds(m_psScreen), aiBefore);
    // The windows are shared between two rings, so the closes must take them out of the list
    // screen's ring and leave the template's complete for the next opening.
    EXPECT_EQ(RingIds(m_psTemplate).size(), (size_t)kPlayerInfoWindows);
}

TEST_F(PlayerInfoTest, ReopensOnThePageShownLastAndAStrayPageOnlyHides)
{
    OnActivatePlayerInfo(m_psList);
    PlayerInfoSetPage(3);
    EXPECT_EQ(ShownPage(), 3);
    EXPECT_EQ(m_psScreen->pCurrentWindow, Window(4000));
    // Noted before the stray pages, which must hide windows without moving the current window or
    // the focus.
    FeWindow* psWindow = m_psScreen->pCurrentWindow;
    FeButton* psFocus = m_psScreen->pFocusedButton;

    // The valid pages are 0 to 9, so 10 and -1 are the nearest values outside them at either end.
    for (int iStray : {10, -1, 1000}) {
        PlayerInfoSetPage(iStray);
        EXPECT_EQ(ShownPage(), -1) << iStray;
        EXPECT_EQ(m_psScreen->pCurrentWindow, psWindow) << iStray;
        EXPECT_EQ(m_psScreen->pFocusedButton, psFocus) << iStray;
        // The remembered page stays 3, which is what lets the next opening show a real page after
        // a stray one.
        EXPECT_EQ(FeGetRoot()->miInfoPage, 3) << iStray;
    }
    OnDeactivatePlayerInfo(nullptr);
    // Another player's line is chosen, to show that the remembered page does not depend on the
    // player.
    FeListControlSetCursor(m_psList, 0, 6);
    OnActivatePlayerInfo(m_psList);
    EXPECT_EQ(ShownPage(), 3);
    EXPECT_EQ(m_psScreen->pFocusedButton, Control(4000, 4001));
    // 20001-20004 are never hidden by a page switch.
    Window(20002)->iState = FEWS_SHOWN;
    PlayerInfoSetPage(7);
    EXPECT_EQ(Window(20002)->iState, FEWS_SHOWN);
}

TEST_F(PlayerInfoTest, ClosingUnlinksFromTheScreenTheWindowsWentInto)
{
    // A screen without windows: the first linked window fills the ring's head.
    FeScreen* psBare = NewScreen(7);
    FeGetRoot()->mpCurrentScreen = psBare;
    // No list is passed, so opening and closing must both manage without one to put to sleep or
    // wake.
    PlayerInfoBuildUp(101, nullptr);
    EXPECT_EQ(RingIds(psBare).size(), (size_t)kPlayerInfoWindows);
    // Another screen became current meanwhile: the close still takes the pages off the
    // screen they were linked into, and leaves the current one alone.
    const std::vector<int> aiScreen = RingIds(m_psScreen);
    FeGetRoot()->mpCurrentScreen = m_psScreen;
    OnDeactivatePlayerInfo(nullptr);
    // Taking out the last window must leave the ring as it began, with nothing at its head, or a
    // later walk would still find a window there.
    EXPECT_TRUE(RingIds(psBare).empty());
    EXPECT_EQ(psBare->ucWindowCount, 0);
    EXPECT_EQ(RingIds(m_psScreen), aiScreen);
}

TEST_F(PlayerInfoTest, AnotherScreenBecomingCurrentClosesThePagesFirst)
{
    const std::vector<int> aiBefore = RingIds(m_psScreen);
    FeScreen* psOther = NewScreen(7);
    OnActivatePlayerInfo(m_psList);
    ASSERT_EQ(FeGetRoot()->miInfoShown, 1);
    // Changing screen has to close the pages itself: nothing else in this case does, and the old
    // screen's ring would otherwise keep the template's windows.
    SetCurrentScreen(7);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, psOther);
    EXPECT_EQ(FeGetRoot()->miInfoShown, 0);
    EXPECT_EQ(RingIds(m_psScreen), aiBefore);
    EXPECT_EQ(m_psScreen->pCurrentWindow, m_psWindow0);
}

TEST_F(PlayerInfoTest, MissingScreensAndPlayersAreLogged)
{
    // No current screen, or no template: nothing opens.
    FeGetRoot()->mpCurrentScreen = nullptr;
    PlayerInfoBuildUp(101, m_psList);
    EXPECT_TRUE(Logged(m_sLog.Take(), "(PlayerInfoBuildUp) : Invalid Screen Pointer"));
    FeGetRoot()->mpCurrentScreen = m_psScreen;
    FeListNode* psNode = FeGetRoot()->mpScreenList;
    // The loop has no end test of its own; it relies on SetUp having put the template in the
    // screen list.
    while (psNode->pItem != m_psTemplate)
        psNode = FeListNodeNext(psNode);
    // Changing the id on the list node makes the template impossible to find without destroying
    // it. The id is put back straight after the call, because the rest of the case opens the
    // pages.
    psNode->usId = 9999;
    PlayerInfoBuildUp(101, m_psList);
    EXPECT_TRUE(Logged(m_sLog.Take(), "(PlayerInfoBuildUp) : Invalid Screen Pointer"));
    psNode->usId = kPlayerInfoTemplateScreen;
    EXPECT_EQ(FeGetRoot()->miInfoShown, 0);
    // A refused opening must leave the list active and the lists visible, so both screens have to
    // be found before anything is switched off.
    EXPECT_EQ(m_psList->iActive, 1);
    EXPECT_EQ(m_psOther->iVisible, 1);

    // No player of the line's id (or no line at all): the pages open with what they held.
    FeButton* psStyle = Control(1000, 1011);
    FeButtonSetText(psStyle, "before");
    FeListControlSetCursor(m_psList, 0, 40);
    OnActivatePlayerInfo(m_psList);
    // Despite its wording, this is the message logged when the player is not found; the current
    // screen is valid here.
    EXPECT_TRUE(Logged(m_sLog.Take(), "(PlayerInfoFillPagesWithPlayer) : Invalid Current Screen!"));
    EXPECT_EQ(FeGetRoot()->miInfoShown, 1);
    EXPECT_EQ(Text(psStyle), "before");
}

TEST_F(PlayerInfoTest, RolesRatingsAndSkills)
{
    // This points at the stored player, so the fields must be set before the pages open, which is
    // when they are read.
    CRICKETPLAYER* ps = PlayerDbFindById(104);
    PlayerFieldSet(ps, kBatMentality, 0);
    PlayerFieldSet(ps, kLeftHandBat, 1);
    PlayerFieldSet(ps, kBowlerType, 7);
    PlayerFieldSet(ps, kFieldPos1, kFieldWicketKeeper);
    PlayerFieldSet(ps, kBattingSkill, 62);
    PlayerFieldSet(ps, kAgainstSwing, 31);
    PlayerFieldSet(ps, kCatching, 20);
    ps->m_uSpecial = SPECIAL_DRIVER | SPECIAL_MISER | SPECIAL_ACROBAT;
    OnActivatePlayerInfo(m_psList);

    EXPECT_EQ(ControlText(1000, 1011), "aggressive");
    EXPECT_EQ(ControlText(1000, 1016), "left handed");
    // The left-handed bat set above must not carry over to this control.
    EXPECT_EQ(ControlText(1000, 1036), "right handed");
    EXPECT_EQ(ControlText(1000, 1041), FeGetBowlingStyleName(7));
    EXPECT_EQ(ControlText(1000, 1051), FeGetFieldingPositionName(kFieldWicketKeeper, 0));

    struct RATING {
        int iWindow, iControl, iPercent;
    };
    // The ratings are turned into percentages: 62 gives 100 and a field left at zero gives 0. The
    // slider's target is compared, not its present position, because the tick function checked
    // with it does the moving.
    for (const RATING& r : {RATING{2000, 2006, 100}, RATING{2000, 2066, PlayerRatingToPercent(31)},
                            RATING{2000, 2011, 0}, RATING{6000, 6031, PlayerRatingToPercent(20)}}) {
        const FeButton* psSlider = Control(r.iWindow, r.iControl);
        EXPECT_EQ(psSlider->sSlider.sTarget, r.iPercent) << r.iControl;
        EXPECT_EQ(psSlider->sSlider.pfnTick, &FeSliderSlideTick) << r.iControl;
    }
    struct SKILL {
        int iWindow, iControl;
        bool bShown;
    };
    // Windows 3000, 5000 and 6000 are each checked for a control that is shown and one that is
    // hidden, so showing or hiding all of them would fail. The three shown match the three flags
    // set above.
    for (const SKILL& s : {SKILL{3000, 3021, false}, SKILL{3000, 3026, true}, SKILL{3000, 3051, false},
                           SKILL{5000, 5036, true}, SKILL{5000, 5026, false}, SKILL{6000, 6051, true},
                           SKILL{6000, 6041, false}})
        EXPECT_EQ(FeButtonIsVisible(Control(s.iWindow, s.iControl)) != 0, s.bShown) << s.iControl;
}

TEST_F(PlayerInfoTest, BowlingRowsFollowTheBowlerType)
{
    struct CASE {
        int iType;
        std::vector<std::string> asCaptions;  // the shown rows' captions, top down
    };
    // The cases go from four rows to three and then to five, so rows hidden for one type must be
    // brought back for a later one.
    const CASE kCases[] = {
        {0, {"spin rating", "arm ball", "googly", "flipper"}},
        {3, {"spin rating", "arm ball", "googly", "flipper"}},
        {1, {"spin rating", "arm ball", "googly"}},
        {2, {"spin rating", "arm ball", "googly"}},
        {5, {"seam rating", "bouncer", "slow ball", "inswing", "outswing"}},
        {9, {"seam rating", "bouncer", "slow ball", "inswing", "outswing"}},
    };
    CRICKETPLAYER* ps = PlayerDbFindById(104);
    PlayerFieldSet(ps, kFlipper, 40);
    PlayerFieldSet(ps, kOutswing, 50);
    OnActivatePlayerInfo(m_psList);
    for (const CASE& c : kCases) {
        PlayerFieldSet(ps, kBowlerType, c.iType);
        // Changing the stored player does not alter pages already open, so they are filled again
        // for each type.
        PlayerInfoFillPagesWithPlayer(104);
        std::vector<std::string> asShown;
        for (int iCaption = 4035; iCaption <= 4055; iCaption += 5) {
            const bool bShown = FeButtonIsVisible(Control(4000, iCaption)) != 0;
            // A row's slider and its second text must come and go with its caption, or a bar would
            // be left without a name.
            EXPECT_EQ(FeButtonIsVisible(Control(4000, iCaption + 1)) != 0, bShown);
            EXPECT_EQ(FeButtonIsVisible(Control(4000, iCaption + 2)) != 0, bShown);
            if (bShown)
                asShown.push_back(ControlText(4000, iCaption));
        }
        EXPECT_EQ(asShown, c.asCaptions) << "type " << c.iType;
        EXPECT_EQ(ControlText(4000, 4005), FeGetBowlingStyleName(c.iType));
    }
    // The last case was type 9, whose fifth row is the outswing, with its slider at 4055 + 1.
    EXPECT_EQ(Control(4000, 4056)->sSlider.sTarget, PlayerRatingToPercent(50));
    PlayerFieldSet(ps, kBowlerType, 0);
    PlayerInfoFillPagesWithPlayer(104);
    // The fourth row is shared: its slider at 4050 + 1 carries the flipper for type 0 and the
    // inswing for type 9, so the refill has to replace the value as well as the caption.
    EXPECT_EQ(Control(4000, 4051)->sSlider.sTarget, PlayerRatingToPercent(40));
}

TEST_F(PlayerInfoTest, CareerFiguresOfTheFourClasses)
{
    CRICKETPLAYER* ps = PlayerDbFindById(104);
    // A reference, so the figures go straight into the stored player and not into a copy.
    CAREERBLOCK& sTest = ps->m_asCareer[kMatchTypeTest];
    sTest.m_usInnings = 40;
    sTest.m_usNotOuts = 4;
    sTest.m_usRuns = 1650;
    sTest.m_ucHundreds = 3;
    sTest.m_ucFifties = 9;
    sTest.m_usOvers = 100;
    sTest.m_usRunsConceded = 450;
    sTest.m_usWickets = 20;
    // A not-out score is held as a negative number, and the page must show it as plain 187 without
    // the sign.
    PlayerFieldSet(ps, kHighScoreTest, (uint32_t)-187);  // a not-out 187
    // The averages agree with the figures above when rounded down: 1650 runs over 40 - 4 completed
    // innings is 45.83, and 450 runs for 20 wickets is 22.5.
    PlayerFieldSet(ps, kAverageTest, 45);
    PlayerFieldSet(ps, kBowlAverageTest, 22);
    PlayerFieldSet(ps, kBestWicketsTest, 6);
    PlayerFieldSet(ps, kBestRunsTest, 54);
    // One day: overs but no wickets; odi: nothing bowled.
    ps->m_asCareer[kMatchTypeOneDay].m_usOvers = 12;
    ps->m_asCareer[kMatchTypeOneDay].m_usRunsConceded = 60;
    PlayerFieldSet(ps, kHighScoreOneDay, 1023);
    OnActivatePlayerInfo(m_psList);

    // The last two are worked out from the block: 100 overs are 600 balls, which for 20 wickets is
    // a strike rate of 30.00, and 450 runs in 100 overs is an economy of 4.50. Best bowling joins
    // two fields as wickets/runs.
    const std::map<int, std::string> kTest = {{21, "40"},   {26, "4"},   {31, "1650"}, {36, "187"},
                                             {41, "45"},   {46, "3"},   {51, "9"},    {56, "100"},
                                             {61, "450"},  {66, "20"},  {71, "22"},   {76, "6/54"},
                                             {81, "30.00"}, {86, "4.50"}};
    for (const auto& [iOffset, sText] : kTest)
        EXPECT_EQ(ControlText(7000, 7000 + iOffset), sText) << "test w + " << iOffset;
    EXPECT_EQ(ControlText(10000, 10036), "1023");
    EXPECT_EQ(ControlText(10000, 10081), "0.00") << "no wickets: no strike rate";
    // 60 runs in 12 overs. The economy needs overs but no wickets, so it is given although the
    // strike rate beside it is zero.
    EXPECT_EQ(ControlText(10000, 10086), "5.00");
    EXPECT_EQ(ControlText(9000, 9081), "0.00");
    EXPECT_EQ(ControlText(9000, 9086), "0.00") << "no overs: no economy rate";
    // Nothing was set for this class, so the best bowling must still be written, as two zeros.
    EXPECT_EQ(ControlText(8000, 8076), "0/0");
}

}  // namespace
