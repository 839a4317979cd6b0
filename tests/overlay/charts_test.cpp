// The statistics charts over fixture screens: the wagon wheel's sectors and totals, the
// spider graph's spokes, the batsman's figures, the worm and the run rate with their
// switches, and every read of the per-over tables kept inside the fifty overs they hold.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tool/2d/2d.h"
#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "tests/overlay/overlay_fixture.h"
#include "tests/support/log_capture.h"

namespace overlay_charts_test {

// England at home to Australia; England batted first.
constexpr uint32_t kHome = TEAM_ENGLAND, kAway = TEAM_AUSTRALIA;

// A plain copy of one path node, so a test can index points without walking the linked paths.
struct S_Point {
    int iKind;  // rt2dPATHNODEMOVE or rt2dPATHNODELINE
    float fX, fY;
};

// Every point of a line control's path, sub-path after sub-path.
std::vector<S_Point> Points(const FeButton* psLine)
{
    std::vector<S_Point> as;
    // A missing control or one of another type gives an empty list, so a size check fails before
    // any point is indexed.
    if (psLine == nullptr || psLine->eType != FEBT_PATHBUTTON)
        return as;
    for (const Rt2dPath* p = psLine->sPath.pPath; p != nullptr; p = p->pNext)
        for (int i = 0; i < p->iNumPoints; ++i)
            as.push_back({p->uPoints.pNodes[i].iKind, p->uPoints.pNodes[i].fX, p->uPoints.pNodes[i].fY});
    return as;
}

// Fixture for the four chart screens. PlayerChart and GraphChart build a screen with the control
// ids the chart code looks up, and a test then fills the match record, calls a chart function and
// reads the controls back. Info and Chart search the windows of the screen built last, so building
// a second screen in a test redirects both.
class OverlayCharts : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        SetUpLimitedMatch(kHome, kAway, 50);
    }

    static FeButton* AddLine(FeWindow* psWindow, int iId)
    {
        // The memory comes back raw, so the init call must run before the control is linked into
        // the window.
        FeButton* ps = (FeButton*)RwMalloc(sizeof(FeButton));
        FePathButtonInit(ps, (uint16_t)iId);
        // A new window may have no button list yet; it is made on first use. The count is kept by
        // hand and has to grow with the list.
        if (psWindow->pButtons == nullptr)
            psWindow->pButtons = FeListNodeAlloc();
        FeButtonListAdd(psWindow->pButtons, ps);
        ++psWindow->usButtonCount;
        return ps;
    }

    // Screen 14 or 19: captions, the eleven names, the figures, and the chart's controls.
    FeScreen* PlayerChart(int iScreen)
    {
        FeScreen* psScreen = AddScreen(iScreen);
        m_psInfo = AddWindow(psScreen, 102);
        for (int iId : {6, 7, 8, 9, 21})
            AddButton(m_psInfo, iId);
        // Ids 10 to 20 are the eleven names, and id minus 10 is the batsman's index in the record:
        // button 14 means batsman 4.
        for (int iId = 10; iId <= 20; ++iId)
            AddButton(m_psInfo, iId);
        // These captions are input as well as display: the chart code reads the side and the
        // innings from their text, so a test picks another card by changing them.
        IgButtonSetText(IgFindButton(m_psInfo, 8), "england");
        IgButtonSetText(IgFindButton(m_psInfo, 9), "1st innings");
        m_psChart = AddWindow(psScreen, 104);
        // The spider graph on screen 14 draws into path controls, while the wagon wheel on screen
        // 19 writes one text total for each of its eight sectors.
        if (iScreen == 14)
            for (int iId = 1; iId <= 6; ++iId)
                AddLine(m_psChart, iId);
        else
            for (int iId = 0; iId < 8; ++iId)
                AddButton(m_psChart, iId);
        return psScreen;
    }

    // Screen 16 or 17: names, innings caption and summary; codes, lines and dots.
    FeScreen* GraphChart(int iScreen)
    {
        FeScreen* psScreen = AddScreen(iScreen);
        m_psInfo = AddWindow(psScreen, 102);
        for (int iId : {6, 10, 11, 12})
            AddButton(m_psInfo, iId);
        IgButtonSetText(IgFindButton(m_psInfo, 10), "1st innings");
        m_psChart = AddWindow(psScreen, 104);
        AddButton(m_psChart, 1);
        AddButton(m_psChart, 2);
        // The sides come in pairs: 108 and 109 are the curves of the first and second side, 110
        // and 111 the averages of the run rate chart.
        for (int iId = 106; iId <= 111; ++iId)
            AddLine(m_psChart, iId);
        // The wicket dots start hidden, so one found visible later was shown by the chart code.
        for (int iId = 3; iId <= 22; ++iId)
            FeButtonSetVisible(AddButton(m_psChart, iId), 0);
        return psScreen;
    }

    FeButton* Info(int iId) { return IgFindButton(m_psInfo, iId); }
    FeButton* Chart(int iId) { return IgFindButton(m_psChart, iId); }

    // Returns a reference into the live record, so shots added through it are what the charts
    // read. Side 0 is home and 1 away; innings and batsman count from 0.
    static MATCHWAGONWHEEL& Shots(int iSide, int iInnings, int iBatsman)
    {
        return MatchGetRecord()->m_asWagonWheel[iSide][iInnings][iBatsman];
    }
    // The kind goes in the low four bits of the flag byte and the runs in the high four: kind 2
    // with 6 runs is 2 | 96 = 98. Positions are narrowed to signed bytes, and the count isn't
    // checked against the table's size, so callers add just a few shots.
    static void AddShot(MATCHWAGONWHEEL& r, int iX, int iZ, int iKind, int iRuns)
    {
        r.m_acShot[r.m_uCount][0] = (int8_t)iX;
        r.m_acShot[r.m_uCount][1] = (int8_t)iZ;
        r.m_aucFlags[r.m_uCount] = (uint8_t)(iKind | iRuns << 4);
        ++r.m_uCount;
    }

    FeWindow* m_psInfo = nullptr;
    FeWindow* m_psChart = nullptr;
};

TEST(OverlayChartSectors, ShotsFallInTheirSectors)
{
    // The rows sit on both sides of the dividing lines. Straight ahead, z 8 still counts as behind
    // (sector 4) and 9 as in front (sector 0); at x 10 the same step goes from sector 5 to 6, and
    // at x -10 from 2 to 1.
    const struct {
        float fX, fZ;
        int iSector;
    } kas[] = {{0, 8, 4}, {0, 0, 4}, {0, -40, 4}, {0, 9, 0}, {0, 60, 0}, {10, 9, 6},
               {10, 8, 5}, {-10, 9, 1}, {-10, 8, 2}, {-60, -60, 3}, {60, -60, 4}};
    for (const auto& r : kas)
        EXPECT_EQ(IgWagonWheelSector(r.fX, r.fZ), r.iSector) << r.fX << ", " << r.fZ;
}

TEST_F(OverlayCharts, ABatsmanWithoutShotsDrawsNothing)
{
    PlayerChart(14);
    IgUpdateSpiderGraph(Info(10));
    // Expected strokes for items 1 to 3: white for other shots, yellow for fours, red for sixes.
    // Alpha is left out of the comparison.
    const RwRGBA kasColours[] = {{255, 255, 255, 0}, {255, 255, 0, 0}, {255, 0, 0, 0}};
    for (int iItem = 1; iItem <= 3; ++iItem) {
        const std::vector<S_Point> as = Points(Chart(iItem));
        // An emptied item keeps two points, both at the origin, so it draws nothing visible; the
        // spoke test counts on this pair too.
        ASSERT_EQ(as.size(), 2u) << iItem;
        for (const S_Point& r : as)
            EXPECT_TRUE(r.fX == 0.0f && r.fY == 0.0f) << iItem;
        const RwRGBA& s = Chart(iItem)->sPath.sStroke;
        EXPECT_TRUE(s.red == kasColours[iItem - 1].red && s.green == kasColours[iItem - 1].green &&
                    s.blue == kasColours[iItem - 1].blue)
            << iItem;
    }
    EXPECT_EQ(TextOf(Info(6)), "(0 balls, 0 fours, 0 sixes)");

    PlayerChart(19);
    IgFillWagonWheel(Info(10));
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(TextOf(Chart(k)), "0") << k;
}

TEST_F(OverlayCharts, FiguresTakeTheirPluralEndings)
{
    PlayerChart(14);
    const struct {
        int iBalls, iFours, iSixes;
        const char* pszText;
    } kas[] = {{1, 1, 1, "(1 ball, 1 four, 1 six)"},
               {2, 0, 2, "(2 balls, 0 fours, 2 sixes)"},
               {12, 3, 0, "(12 balls, 3 fours, 0 sixes)"}};
    // Card 0 is England's first innings and index 4 is the fifth batsman, the one button 14
    // selects.
    CRICKETPLAYER& rCard = MatchGetRecord()->m_asBatting[0][4];
    for (const auto& r : kas) {
        PlayerFieldSet(&rCard, matchfield::kBallsFaced, r.iBalls);
        PlayerFieldSet(&rCard, matchfield::kFours, r.iFours);
        PlayerFieldSet(&rCard, matchfield::kSixes, r.iSixes);
        IgUpdateSpiderGraph(Info(14));
        EXPECT_EQ(TextOf(Info(6)), r.pszText);
    }
}

TEST_F(OverlayCharts, SpokesGoByKindAndRunsBySector)
{
    // The away side's second batsman in its first innings: the card of innings 1.
    MATCHWAGONWHEEL& r = Shots(1, 0, 1);
    AddShot(r, 10, 9, 1, 4);     // a four, sector 6
    AddShot(r, -10, 9, 2, 6);    // a six, sector 1
    AddShot(r, 0, 0, 0, 2);      // two behind, sector 4
    AddShot(r, 0, 3, 0, 1);      // one behind, sector 4
    PlayerFieldSet(&MatchGetRecord()->m_asBatting[1][1], matchfield::kBallsFaced, 7);
    PlayerChart(14);
    IgButtonSetText(Info(8), "australia");
    IgUpdateSpiderGraph(Info(11));
    // The figures come from the batting card, not from the recorded shots: a four and a six were
    // added above, but the card holds just the balls faced.
    EXPECT_EQ(TextOf(Info(6)), "(7 balls, 0 fours, 0 sixes)");
    // Shot positions are scaled so that 65 units become 100 on the chart, and x is mirrored. The
    // four at (10, 9) ends at x 126 - 15.38 = 110.62 and y 127 + 13.85 = 140.85.
    const float kScale = 100.0f / 65.0f;
    const std::vector<S_Point> asFours = Points(Chart(2)), asSixes = Points(Chart(3)), asOthers = Points(Chart(1));
    // Two points are the empty pair and each shot adds a move to the batsman and a line outwards,
    // so one shot gives 4 points and the two white ones give 6. Index 2 is therefore the first
    // real point.
    ASSERT_EQ(asFours.size(), 4u);
    EXPECT_EQ(asFours[2].iKind, rt2dPATHNODEMOVE);
    EXPECT_FLOAT_EQ(asFours[2].fX, 126.0f);
    EXPECT_FLOAT_EQ(asFours[2].fY, 143.0f);
    EXPECT_FLOAT_EQ(asFours[3].fX, 126.0f - 10.0f * kScale);
    EXPECT_FLOAT_EQ(asFours[3].fY, 127.0f + 9.0f * kScale);
    ASSERT_EQ(asSixes.size(), 4u);
    EXPECT_FLOAT_EQ(asSixes[3].fX, 126.0f + 10.0f * kScale);
    ASSERT_EQ(asOthers.size(), 6u) << "both other shots share the white item";

    PlayerChart(19);
    IgButtonSetText(Info(8), "australia");
    IgFillWagonWheel(Info(11));
    // Sector 4 adds up its two shots, 2 + 1 = 3; the six lands in sector 1 and the four in sector
    // 6.
    const char* kapszTotals[] = {"0", "6", "0", "0", "3", "0", "4", "0"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(TextOf(Chart(k)), kapszTotals[k]) << k;
}

TEST_F(OverlayCharts, CaptionsNamingNoTeamOrInningsDrawNothing)
{
    // This shot would put 4 in sector 6 if a chart were drawn, so finding the fixture's own "text"
    // there proves that the fill stopped early.
    AddShot(Shots(0, 0, 0), 10, 9, 1, 4);
    PlayerChart(19);
    LogCapture sLog;
    IgButtonSetText(Info(8), "narnia");
    IgFillWagonWheel(Info(10));
    EXPECT_TRUE(sLog.Saw("ERROR, TEAM DOES NOT EXIST"));
    // The team is made valid again first, so the innings caption is the single thing wrong in the
    // next call.
    IgButtonSetText(Info(8), "england");
    IgButtonSetText(Info(9), "3rd innings");
    IgFillWagonWheel(Info(10));
    EXPECT_TRUE(sLog.Saw("ERROR, WHAT INNINGS?"));
    EXPECT_EQ(TextOf(Chart(6)), "text") << "the totals stay as they were";
    // A button outside the eleven's range draws nothing either.
    IgButtonSetText(Info(9), "1st innings");
    // Id 21 exists in the window but would give batsman index 11, one past the last of the eleven.
    IgFillWagonWheel(Info(21));
    EXPECT_EQ(TextOf(Chart(6)), "text");
}

TEST_F(OverlayCharts, ScorecardInningsFollowTheStartAndTheFollowOn)
{
    CRICKETMATCH* m = MatchGetRecord();
    // The arguments are the side's innings and the side, and the result is the place in the
    // match's batting order, here with home batting first.
    EXPECT_EQ(IgGetScorecardInnings(0, 0), 0);
    EXPECT_EQ(IgGetScorecardInnings(0, 1), 1);
    EXPECT_EQ(IgGetScorecardInnings(1, 0), 2);
    EXPECT_EQ(IgGetScorecardInnings(1, 1), 3);
    m->m_ucFollowOn = 1;
    // After a follow-on the side that batted second bats again straight away, so the third innings
    // belongs to side 1 and the fourth to side 0.
    EXPECT_EQ(IgGetScorecardInnings(1, 0), 3);
    EXPECT_EQ(IgGetScorecardInnings(1, 1), 2);
    m->m_ucFollowOn = 0;
    m->m_iStartBattingTeam = kAway;
    EXPECT_EQ(IgGetScorecardInnings(0, 0), 1);
    EXPECT_EQ(IgGetScorecardInnings(0, 1), 0);
}

TEST_F(OverlayCharts, TheWormFillsEachSidesCurveAndWickets)
{
    CRICKETMATCH* m = MatchGetRecord();
    // Ten overs share a plot 160 wide, which gives the step of 16 used below.
    m->m_sOversLimit = 10;
    m->m_cInnings = 0;
    m->m_asOvers[0] = 3;  // England's first innings, three overs bowled
    const int16_t asRuns[] = {5, 7, 2};
    for (int i = 0; i < 3; ++i)
        m->m_asOverRuns[0][0][i] = asRuns[i];
    m->m_aucOverWickets[0][0] = 1;
    m->m_aucOverWickets[0][1] = 1;
    FeScreen* psScreen = GraphChart(16);
    LogCapture sLog;
    IgFillGraph(psScreen);
    EXPECT_TRUE(sLog.Saw("it is over 3"));

    // The plot starts at (58, 53), and 285 runs fill its height of 160.
    const float fStep = 16.0f, fRun = 160.0f / 285.0f;
    const std::vector<S_Point> as = Points(Chart(108));
    // One starting point plus one for each over bowled. Heights use the running total, 5, 12 and
    // 14 runs, so the last point is at y 53 + 7.86 = 60.86.
    ASSERT_EQ(as.size(), 4u);
    EXPECT_FLOAT_EQ(as[0].fX, 58.0f);
    EXPECT_FLOAT_EQ(as[0].fY, 53.0f);
    EXPECT_FLOAT_EQ(as[1].fX, 58.0f + fStep);
    EXPECT_FLOAT_EQ(as[1].fY, 53.0f + 5 * fRun);
    EXPECT_FLOAT_EQ(as[3].fX, 58.0f + 3 * fStep);
    EXPECT_FLOAT_EQ(as[3].fY, 53.0f + 14 * fRun);
    // The away side has bowled no overs to it: its curve stays emptied.
    for (const S_Point& r : Points(Chart(109)))
        EXPECT_TRUE(r.fX == 0.0f && r.fY == 0.0f);
    // The wickets of overs 0 and 1 share over 0's x.
    EXPECT_FLOAT_EQ(Chart(3)->sText.fX, 58.0f + fStep);
    EXPECT_FLOAT_EQ(Chart(4)->sText.fX, 58.0f + fStep);
    // The second wicket fell in over 1, when the total was 12, and its dot sits one unit above the
    // curve: 53 + 6.74 + 1 = 60.74.
    EXPECT_FLOAT_EQ(Chart(4)->sText.fY, 53.0f + 12 * fRun + 1.0f);
    EXPECT_EQ(Chart(3)->sText.sBackColour.red, 255);
    EXPECT_FALSE(FeButtonIsVisible(Chart(5)));
    EXPECT_STREQ(FeButtonGetText(Info(11)), "england");
    EXPECT_STREQ(FeButtonGetText(Info(12)), "australia");

    // The switch twice: back at the first innings, over 0's wickets at the left edge, and
    // runs not held to 285.
    m->m_asOverRuns[0][0][0] = 300;
    IgWormToggleInnings();
    EXPECT_EQ(TextOf(Info(10)), "2nd innings");
    IgWormToggleInnings();
    EXPECT_EQ(TextOf(Info(10)), "1st innings");
    EXPECT_FLOAT_EQ(Chart(3)->sText.fX, 58.0f);
    EXPECT_FLOAT_EQ(Chart(4)->sText.fX, 58.0f + fStep);
    const std::vector<S_Point> asAgain = Points(Chart(108));
    ASSERT_GE(asAgain.size(), 2u);
    // 300 runs give y 53 + 168.42 = 221.42, beyond the 213 that marks 285 runs.
    EXPECT_FLOAT_EQ(asAgain[1].fY, 53.0f + 300 * fRun);

    // A side's switch hides its curve, key, code and dots, and shows them again.
    IgWormToggleTeam1();
    EXPECT_FALSE(FeButtonIsVisible(Chart(108)));
    EXPECT_FALSE(FeButtonIsVisible(Chart(106)));
    EXPECT_FALSE(FeButtonIsVisible(Chart(1)));
    EXPECT_FALSE(FeButtonIsVisible(Chart(3)));
    EXPECT_TRUE(FeButtonIsVisible(Chart(109)));
    IgWormToggleTeam1();
    EXPECT_TRUE(FeButtonIsVisible(Chart(108)));
    EXPECT_TRUE(FeButtonIsVisible(Chart(3)));
}

// A whole 50-over innings each: the fill, the switches and the run rate read overs 0..49
// only (the sanitizer build catches a read past the table).
TEST_F(OverlayCharts, AFiftyOverInningsReadsNothingPastItsTables)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_cInnings = 1;
    m->m_asOvers[0] = m->m_asOvers[1] = 50;
    // Filling the per-over table to its end with equal scores makes the totals easy to check: 300
    // runs for home and 200 for away.
    for (int i = 0; i < kMatchGraphOvers; ++i) {
        m->m_asOverRuns[0][0][i] = 6;
        m->m_asOverRuns[1][0][i] = 4;
    }
    FeScreen* psWorm = GraphChart(16);
    IgFillGraph(psWorm);
    // A start point plus 50 overs at 160 / 50 = 3.2 each, ending at x 58 + 160 = 218.
    EXPECT_EQ(Points(Chart(108)).size(), 51u);
    EXPECT_FLOAT_EQ(Points(Chart(108)).back().fX, 218.0f);
    IgWormToggleInnings();
    // The switches redraw the curves themselves, so flipping there and back tests their reading of
    // the tables as well as that of the first fill.
    IgWormToggleInnings();
    const std::vector<S_Point> as = Points(Chart(109));
    ASSERT_EQ(as.size(), 51u) << "overs 0 to 49, not to the 50 completed";
    EXPECT_FLOAT_EQ(as.back().fY, 53.0f + 200.0f * 160.0f / 285.0f);

    FeScreen* psRate = GraphChart(17);
    IgFillGraph(psRate);
    const std::vector<S_Point> asRate = Points(Chart(108));
    ASSERT_EQ(asRate.size(), 51u);
    // The rate chart plots each over's own runs, not a running total, and 38 an over fills the
    // height: 6 gives y 53 + 25.26 = 78.26.
    EXPECT_FLOAT_EQ(asRate.back().fY, 53.0f + 6.0f * 160.0f / 38.0f);
    // The dashed average at the side's 6 an over, from x 58 to 218 in steps of 10.
    const std::vector<S_Point> asAverage = Points(Chart(110));
    ASSERT_GT(asAverage.size(), 4u);
    for (const S_Point& r : asAverage) {
        EXPECT_FLOAT_EQ(r.fY, 53.0f + 6.0f * 160.0f / 38.0f);
        EXPECT_LE(r.fX, 218.0f);
    }
    IgHeartbeatToggleInnings();
    IgHeartbeatToggleInnings();
    EXPECT_EQ(Points(Chart(109)).size(), 51u);
}

TEST_F(OverlayCharts, RatesAreHeldTo38AndAMatchWithoutLimitSpreadsItsOvers)
{
    CRICKETMATCH* m = MatchGetRecord();
    // With -1 there is no limit to divide the plot by, so the overs bowled are used: 160 / 5 = 32
    // for each.
    m->m_sOversLimit = -1;
    m->m_asOvers[0] = 5;
    m->m_asOverRuns[0][0][0] = 40;
    FeScreen* psRate = GraphChart(17);
    IgFillGraph(psRate);
    const std::vector<S_Point> as = Points(Chart(108));
    ASSERT_EQ(as.size(), 6u);
    EXPECT_FLOAT_EQ(as[1].fY, 53.0f + 160.0f) << "40 an over held to 38";
    EXPECT_FLOAT_EQ(as[1].fX, 58.0f + 32.0f) << "five overs across the plot";
    EXPECT_FLOAT_EQ(as.back().fX, 218.0f);

    // Hiding the second side takes its curve, average and code with it and must leave the first
    // side's curve alone.
    IgHeartbeatToggleTeam2();
    EXPECT_FALSE(FeButtonIsVisible(Chart(109)));
    EXPECT_FALSE(FeButtonIsVisible(Chart(111)));
    EXPECT_FALSE(FeButtonIsVisible(Chart(2)));
    EXPECT_TRUE(FeButtonIsVisible(Chart(108)));
}

TEST_F(OverlayCharts, TheInningsCaptionOfAPlayerChart)
{
    FeScreen* psScreen = PlayerChart(14);
    psScreen->pFocusedButton = Info(10);
    IgSpiderToggleInnings();
    EXPECT_EQ(TextOf(Info(9)), "1st innings") << "a limited-overs match has one innings a side";
    // Dropping the overs limit gives each side a second innings, so the same switch now changes
    // the caption.
    MatchGetRecord()->m_sOversLimit = -1;
    IgSpiderToggleInnings();
    EXPECT_EQ(TextOf(Info(9)), "2nd innings");
    // Emptying the chart also resets the innings caption, so the screen starts from the first
    // innings again.
    IgEmptyGraph(psScreen);
    EXPECT_EQ(TextOf(Info(9)), "1st innings");
}

}  // namespace overlay_charts_test
