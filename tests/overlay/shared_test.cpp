// The operations the overlay and the match share: the format tests, the bowlers used, the
// player-name test, the scorecard count, the gauges, the decision panel and the end-of-over
// line on fixture screens, and the shift of the text controls after the layouts load.
#include <cstring>
#include <string>

#include "lib/match/setup/setup.h"
#include "tests/overlay/overlay_fixture.h"

namespace {

class OverlayShared : public OverlayTest {
protected:
    // The competition type lives in the setup returned by MatchSetupGet, outside the fixture
    // object, and the practice test changes it. It goes back to 0 here so that a later layout test
    // does not take the practice path.
    void TearDown() override
    {
        MatchSetupGet()->m_sCompetition.eType = 0;
        OverlayTest::TearDown();
    }
};

// Reads the text part of the control without checking its kind, so pass it text controls such as
// those AddButton makes.
int AlphaOf(const FeButton* psButton)
{
    return psButton->sText.sBackColour.alpha;
}

}  // namespace

TEST_F(OverlayShared, FieldingRestrictionsByOversLimit)
{
    // Each limit is tried on both sides of its edge. The count is of overs already bowled, so with
    // a limit of 20 a count of 3 is still restricted and 4 is not; for 45 and 50 the change falls
    // between 14 and 15. Limits of 40 and -1 give no restriction even at 0 overs.
    const struct {
        int iLimit;
        int iOvers;
        int iExpected;
    } kCases[] = {{10, 0, 1}, {10, 1, 1}, {10, 2, 0}, {20, 3, 1}, {20, 4, 0},  {45, 0, 1},
                  {45, 14, 1}, {45, 15, 0}, {50, 14, 1}, {50, 15, 0}, {40, 0, 0}, {-1, 0, 0}};
    CRICKETMATCH* pMatch = MatchGetRecord();
    // The overs are kept per innings, so the slot written in the loop, m_asOvers[2], has to match
    // this innings number.
    pMatch->m_cInnings = 2;
    for (const auto& c : kCases) {
        pMatch->m_sOversLimit = (int16_t)c.iLimit;
        pMatch->m_asOvers[2] = (int16_t)c.iOvers;
        EXPECT_EQ(IgFieldingRestrictionsInForce(), c.iExpected) << c.iLimit << " overs, " << c.iOvers << " bowled";
    }
    // A limit of 40 has no fielding restrictions in the table above yet still counts as limited
    // overs; -1 is what marks a multi-day match.
    pMatch->m_sOversLimit = 40;
    EXPECT_EQ(IgIsLimitedOversMatch(), 1);
    EXPECT_EQ(IgIsMultiDayMatch(), 0);
    pMatch->m_sOversLimit = -1;
    EXPECT_EQ(IgIsLimitedOversMatch(), 0);
    EXPECT_EQ(IgIsMultiDayMatch(), 1);
}

// In m_asBowlersUsed the first index is the place in the list and the second the half of the
// match: innings 0 and 1 use half 0, innings 3 uses half 1. An id of 0 marks a free place.
TEST_F(OverlayShared, BowlersUsedTakeEachIdOnceInTheListOfTheHalfOfTheMatch)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    MATCHTEAM* pSide = &pMatch->m_asTeam[1];
    pMatch->m_cInnings = 1;
    IgAddToBowlersUsed(pSide, 40);
    IgAddToBowlersUsed(pSide, 41);
    IgAddToBowlersUsed(pSide, 40);  // present: unchanged
    EXPECT_EQ(pSide->m_asBowlersUsed[0][0], 40);
    EXPECT_EQ(pSide->m_asBowlersUsed[1][0], 41);
    EXPECT_EQ(pSide->m_asBowlersUsed[2][0], 0);
    // The second half of the match fills the interleaved second list.
    pMatch->m_cInnings = 3;
    // Bowler 40 is already in the first list, but duplicates are looked for within one half, so he
    // takes place 0 of the second list as well.
    IgAddToBowlersUsed(pSide, 40);
    EXPECT_EQ(pSide->m_asBowlersUsed[0][1], 40);
    EXPECT_EQ(pSide->m_asBowlersUsed[1][0], 41);
    EXPECT_EQ(pSide->m_asBowlersUsed[1][1], 0);
    // Eleven bowlers fill the list; a twelfth changes nothing.
    pMatch->m_cInnings = 0;
    MATCHTEAM* pHome = &pMatch->m_asTeam[0];
    for (int i = 0; i < 11; ++i)
        IgAddToBowlersUsed(pHome, 100 + i);
    // The whole side is copied, not just the list, so a write past the eleventh place into a
    // neighbouring field would show up in the comparison too.
    MATCHTEAM sBefore;
    memcpy(&sBefore, pHome, sizeof(sBefore));
    IgAddToBowlersUsed(pHome, 200);
    // 105 is already in the full list, while 200 above is new to it; both calls must leave every
    // byte as it was.
    IgAddToBowlersUsed(pHome, 105);
    EXPECT_EQ(memcmp(&sBefore, pHome, sizeof(sBefore)), 0);
    EXPECT_EQ(pHome->m_asBowlersUsed[10][0], 110);
    IgAddToBowlersUsed(nullptr, 5);
}

TEST_F(OverlayShared, AControlShowsAPlayersNameWholeOrShortened)
{
    FeWindow* psWindow = AddWindow(AddScreen(10), 102);
    FeButton* psControl = AddButton(psWindow, 4);
    CRICKETPLAYER sPlayer = {};
    snprintf(sPlayer.m_szName, sizeof(sPlayer.m_szName), "%s", "maximilianbrown");  // 15 characters
    char szShort[kPlayerNameSize];
    snprintf(szShort, sizeof(szShort), "%s", sPlayer.m_szName);
    // The name is shortened in place, hence the copy. Going from 15 to 13 characters drops the
    // second "i" and the "o". The assertion that follows stops the test if this changes, since the
    // table relies on the short form.
    IgAbbreviateName(szShort, 13);
    ASSERT_STREQ(szShort, "maximlianbrwn");
    const struct {
        const char* pszText;
        int iExpected;
    } kCases[] = {{"maximilianbrown", 1}, {"MaximilianBrown", 1}, {szShort, 1}, {"maximlianbrown", 0},
                  {"maximilian", 0}, {"", 0}};
    // A match needs the full name or the 13-character form, with case ignored. The 14-character
    // text with just one letter dropped is neither, and a leading part of the name or an empty
    // text does not count.
    for (const auto& c : kCases) {
        FeButtonSetText(psControl, c.pszText);
        EXPECT_EQ(IgButtonTextIsPlayerName(psControl, &sPlayer), c.iExpected) << c.pszText;
    }
    // Upper case of the short form counts too.
    std::string sUpper = szShort;
    for (char& c : sUpper)
        c = (char)toupper((unsigned char)c);
    FeButtonSetText(psControl, sUpper.c_str());
    EXPECT_EQ(IgButtonTextIsPlayerName(psControl, &sPlayer), 1);
    EXPECT_EQ(IgButtonTextIsPlayerName(nullptr, &sPlayer), 0);
    EXPECT_EQ(IgButtonTextIsPlayerName(psControl, nullptr), 0);
}

TEST_F(OverlayShared, TheScorecardCountReadsTheCardOfTheSideAsked)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_asTeam[0].m_iTeamId = 1;
    pMatch->m_asTeam[1].m_iTeamId = 2;
    // This is a team id, not an index: id 1 belongs to m_asTeam[0], so that side bats in innings 0
    // and m_asTeam[1] in innings 1.
    pMatch->m_iFirstBattingTeam = 1;
    pMatch->m_cInnings = 1;  // the away side bats
    EXPECT_EQ(IgGetBattingTeam(), &pMatch->m_asTeam[1]);
    EXPECT_EQ(IgGetBowlingTeam(), &pMatch->m_asTeam[0]);
    // Statuses 3, 4 and 5 all count as out, whereas the 2 given to the fourth batsman does not, so
    // the batting count is 3.
    for (int k = 0; k < 3; ++k)
        PlayerFieldSet(&pMatch->m_asBatting[1][k], matchfield::kStatus, 3 + k);
    PlayerFieldSet(&pMatch->m_asBatting[1][3], matchfield::kStatus, 2);  // batting now
    // Both cards are indexed by innings, not by side. Asking for the bowling side in innings 1
    // therefore reads m_asBowling[1], although that side is m_asTeam[0].
    PlayerFieldSet(&pMatch->m_asBowling[1][0], matchfield::kStatus, 4);
    EXPECT_EQ(IgCountScorecard(IgGetBattingTeam(), IgPlayerIsOut), 3);
    EXPECT_EQ(IgCountScorecard(IgGetBowlingTeam(), IgPlayerIsOut), 1);
    EXPECT_EQ(IgCountScorecard(IgGetBattingTeam(), nullptr), 0);
    // An innings number out of range reads innings 0.
    pMatch->m_cInnings = 9;
    PlayerFieldSet(&pMatch->m_asBowling[0][5], matchfield::kStatus, 5);
    EXPECT_EQ(IgCountScorecard(IgGetBowlingTeam(), IgPlayerIsOut), 1);
}

TEST_F(OverlayShared, GaugesAreSliderValuesAndSlidesHeadForTheirTarget)
{
    FeButton sSlider;
    FeSliderInit(&sSlider);
    sSlider.sSlider.sMax = 100;
    // Setting a gauge moves value and target together, so no slide is left pending;
    // IgSliderSlideTo below sets a new target and installs the tick function.
    IgButtonSetGauge(&sSlider, 35);
    EXPECT_EQ(IgButtonGetGauge(&sSlider), 35);
    EXPECT_EQ(sSlider.sSlider.sTarget, 35);
    IgSliderSlideTo(&sSlider, 80);
    EXPECT_EQ(sSlider.sSlider.sTarget, 80);
    EXPECT_EQ(sSlider.sSlider.pfnTick, &FeSliderSlideTick);
    EXPECT_TRUE(FeButtonGetState(&sSlider, FES_DIRTY));
    // This slider is a local that belongs to no window, so the test has to clear it itself.
    FeSliderClear(&sSlider);
    // Other kinds and no control: nothing.
    FeWindow* psWindow = AddWindow(AddScreen(252), 102);
    FeButton* psText = AddButton(psWindow, 1);
    IgButtonSetGauge(psText, 5);
    EXPECT_EQ(IgButtonGetGauge(psText), 0);
    EXPECT_EQ(IgButtonGetGauge(nullptr), 0);
    IgButtonSetGauge(nullptr, 3);
    IgSliderSlideTo(nullptr, 3);
}

TEST_F(OverlayShared, FindersAndSettersIgnoreWhatIsMissing)
{
    FeScreen* psScreen = AddScreen(1);
    FeWindow* psWindow = AddWindow(psScreen, 105);
    FeButton* psControl = AddButton(psWindow, 7);
    AddWindow(psScreen, 106);  // no controls
    EXPECT_EQ(IgFindWindow(psScreen, 105), psWindow);
    EXPECT_EQ(IgFindWindow(psScreen, 99), nullptr);
    EXPECT_EQ(IgFindWindow(nullptr, 105), nullptr);
    EXPECT_EQ(IgFindButton(psWindow, 7), psControl);
    EXPECT_EQ(IgFindButton(psWindow, 8), nullptr);
    EXPECT_EQ(IgFindScreenButton(psScreen, 105, 7), psControl);
    EXPECT_EQ(IgFindScreenButton(psScreen, 106, 7), nullptr);
    EXPECT_EQ(Logged("NULL Pointer"), 0) << "a window without controls is no fault";
    IgWindowSetButtonText(psWindow, 7, "twelve");
    EXPECT_STREQ(FeButtonGetText(psControl), "twelve");
    IgButtonSetInt(psControl, -42);
    EXPECT_STREQ(FeButtonGetText(psControl), "-42");
    // Reals are shown with two decimals, rounded: 4.567 becomes "4.57".
    IgButtonSetReal(psControl, 4.567f);
    EXPECT_STREQ(FeButtonGetText(psControl), "4.57");
    IgButtonSetVisible(psControl, 0);
    EXPECT_FALSE(FeButtonIsVisible(psControl));
    IgButtonToggleVisible(psControl);
    EXPECT_TRUE(FeButtonIsVisible(psControl));
    IgButtonSetEnabled(psControl, 0);
    EXPECT_FALSE(FeButtonIsEnabled(psControl));
    IgButtonSetEnabled(psControl, 1);
    EXPECT_TRUE(FeButtonIsEnabled(psControl));
    IgWindowShow(psWindow);
    EXPECT_EQ(psWindow->iState, FEWS_SHOWN);
    IgWindowHide(psWindow);
    EXPECT_EQ(psWindow->iState, FEWS_HIDDEN);
    int iWindows = 0;
    // A lambda without captures converts to a plain function pointer, so the count is reached
    // through a static pointer. It is assigned separately because a static initialiser runs once,
    // while the local count is new on each run.
    static int* s_piWindows;
    s_piWindows = &iWindows;
    IgForEachWindow(psScreen, [](FeWindow*) { ++*s_piWindows; });
    EXPECT_EQ(iWindows, 2);
    IgWindowSetButtonText(nullptr, 7, "x");
    IgButtonSetText(nullptr, "x");
    IgButtonToggleVisible(nullptr);
    IgWindowShow(nullptr);
    IgForEachWindow(nullptr, [](FeWindow*) {});
}

TEST_F(OverlayShared, TheDecisionPanelLightsOneIconAtATime)
{
    FeScreen* psGameplay = AddScreen(1);
    FeWindow* psPanel = AddWindow(psGameplay, 2);
    FeButton* psFirst = AddButton(psPanel, 0);
    FeButton* psSecond = AddButton(psPanel, 1);
    // Showing the panel also clears both icons to alpha 0, so neither choice looks selected until
    // one of the select calls raises its own icon to 255 and drops the other to 0.
    IgDecisionPanelShow();
    EXPECT_EQ(psPanel->iState, FEWS_SHOWN);
    EXPECT_EQ(AlphaOf(psFirst), 0);
    EXPECT_EQ(AlphaOf(psSecond), 0);
    IgDecisionPanelSelectFirst();
    EXPECT_EQ(AlphaOf(psFirst), 255);
    EXPECT_EQ(AlphaOf(psSecond), 0);
    IgDecisionPanelSelectSecond();
    EXPECT_EQ(AlphaOf(psFirst), 0);
    EXPECT_EQ(AlphaOf(psSecond), 255);
    IgDecisionPanelHide();
    EXPECT_EQ(psPanel->iState, FEWS_HIDDEN);
    EXPECT_EQ(AlphaOf(psFirst), 0);
    EXPECT_EQ(AlphaOf(psSecond), 255) << "hiding leaves the second icon as it was";
}

TEST_F(OverlayShared, TheEndOfOverLineTakesTheMessageWhenItsScreenIsLoaded)
{
    IgSetEndOfOverMessage("end of over");  // no screen: nothing happens
    // The line is looked up as control 200 of window 105 on screen 3; all three ids must agree for
    // the message to arrive.
    FeButton* psLine = AddButton(AddWindow(AddScreen(3), 105), 200);
    IgSetEndOfOverMessage("tea");
    EXPECT_STREQ(FeButtonGetText(psLine), "tea");
}

TEST_F(OverlayShared, TheLayoutShiftMovesTheListedControlsAndSkipsMissingOnes)
{
    // Screen 3, window 102: controls 1 to 6, 8 and 9 are listed, 7 is not.
    FeWindow* psOver = AddWindow(AddScreen(3), 102);
    FeButton* apsOver[10] = {};
    // Each control gets its own height, 100 plus its id, so a listed one ends at 98 plus its id:
    // control 3 goes from 103 to 101, while control 7 stays at 107.
    for (int i = 1; i <= 9; ++i)
        apsOver[i] = AddButton(psOver, i, 10, 100 + i);
    // Screen 1: window 105 lists 0, 2 to 4 (not 1); windows 112 and 689 move up by one.
    FeScreen* psGameplay = AddScreen(1);
    FeWindow* psPanel = AddWindow(psGameplay, 105);
    FeButton* psListed = AddButton(psPanel, 3, 5, 60);
    FeButton* psUnlisted = AddButton(psPanel, 1, 5, 60);
    FeWindow* ps112 = AddWindow(psGameplay, 112, 200.0f);
    FeWindow* ps689 = AddWindow(psGameplay, 689, 300.0f);
    // Window 690 is not listed and serves as the check that its neighbour 689 moves by its id
    // alone.
    FeWindow* ps690 = AddWindow(psGameplay, 690, 300.0f);
    IgAdjustMenuLayout();
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(YOf(apsOver[i]), i == 7 ? 100 + i : 98 + i) << "control " << i;
    EXPECT_EQ(YOf(psListed), 58);
    EXPECT_EQ(YOf(psUnlisted), 60);
    EXPECT_FLOAT_EQ(ps112->fY, 201.0f);
    EXPECT_FLOAT_EQ(ps689->fY, 301.0f);
    EXPECT_FLOAT_EQ(ps690->fY, 300.0f);
}

TEST_F(OverlayShared, InPracticeOnlyThePracticeMenuShifts)
{
    // The type must be set before IgAdjustMenuLayout runs, as it decides which set of controls is
    // shifted.
    MatchSetupGet()->m_sCompetition.eType = kSetupPracticeCompetition;
    FeWindow* psMenu = AddWindow(AddScreen(252), 102);
    FeButton* psSix = AddButton(psMenu, 6, 10, 50);
    FeButton* psSeven = AddButton(psMenu, 7, 10, 50);
    // Control 1 here and window 112 below are both moved in the ordinary case, so their unchanged
    // positions show that practice skips the match layouts.
    FeWindow* psOver = AddWindow(AddScreen(3), 102);
    FeButton* psOverLine = AddButton(psOver, 1, 10, 50);
    FeWindow* ps112 = AddWindow(AddScreen(1), 112, 200.0f);
    IgAdjustMenuLayout();
    EXPECT_EQ(YOf(psSix), 48);
    EXPECT_EQ(YOf(psSeven), 50);
    EXPECT_EQ(YOf(psOverLine), 50);
    EXPECT_FLOAT_EQ(ps112->fY, 200.0f);
}
