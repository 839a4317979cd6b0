// The scorecard pages over fixture screens (the batting card, the batsmen's figures and the
// bowling card of one innings, with the lines under them), the texts of a dismissal, and the
// records the charts draw from: the shots of each batsman, the runs of each over and of each
// partnership.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/system/game/game.h"
#include "tests/overlay/overlay_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Real team ids, because the headings and the badge are looked up from them: "australia", "b_aus".
constexpr uint32_t kCardHome = TEAM_ENGLAND, kCardAway = TEAM_AUSTRALIA;

// Players of the database by id, named for the tests (the slots are put back afterwards).
struct S_Named {
    int iId;
    const char* pszName;
};
// Entry k takes slot k of the player table. The dismissal tests refer to these players by id and
// expect the names back in lower case.
constexpr S_Named kaNamed[] = {{901, "Warne"}, {902, "Healy"}, {903, "Waugh"}, {904, "McGrath"}};

class OverlayScorecard : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        CRICKETPLAYER* pTable = PlayerDbGetTable();
        for (size_t k = 0; k < std::size(kaNamed); ++k) {
            // The whole slot is copied before its id and name are overwritten; the other fields
            // keep the database's values.
            m_asSaved.push_back(pTable[k]);
            pTable[k].m_usId = (uint16_t)kaNamed[k].iId;
            snprintf(pTable[k].m_szName, sizeof(pTable[k].m_szName), "%s", kaNamed[k].pszName);
        }
        CRICKETMATCH* m = MatchGetRecord();
        m->m_asTeam[0].m_iTeamId = kCardHome;
        m->m_asTeam[1].m_iTeamId = kCardAway;
        m->m_iStartBattingTeam = m->m_iFirstBattingTeam = m->m_iBattingTeam = kCardHome;
        m->m_iStartBowlingTeam = m->m_iBowlingTeam = kCardAway;
        // An overs limit with one innings a side is the default here; tests of a match without a
        // limit set -1 themselves.
        m->m_sOversLimit = 50;
        m->m_ucInningsCount = 2;
        // Set for every test because one of them turns the playing direction round and does not
        // turn it back.
        theGame()->iZDir = 1;
    }
    void TearDown() override
    {
        CRICKETPLAYER* pTable = PlayerDbGetTable();
        // Goes by the number of slots saved, so only slots that were changed are written.
        for (size_t k = 0; k < m_asSaved.size(); ++k)
            pTable[k] = m_asSaved[k];
        OverlayTest::TearDown();
    }

    // A batting card entry of innings i at position k.
    static CRICKETPLAYER& Batter(int i, int k, const char* pszName, uint32_t uStatus, int iRuns = 0)
    {
        // A reference into the match record itself, so a caller can go on to set who took the
        // wicket.
        CRICKETPLAYER& r = MatchGetRecord()->m_asBatting[i][k];
        // Eleven ids for each innings keep them apart: innings 0 uses 100 to 110, innings 1 uses
        // 111 to 121.
        r.m_usId = (uint16_t)(100 + 11 * i + k);
        snprintf(r.m_szName, sizeof(r.m_szName), "%s", pszName);
        ScorecardSetStatus(&r, uStatus);
        PlayerFieldSet(&r, matchfield::kRuns, (uint32_t)iRuns);
        return r;
    }
    static std::string Cell(const FeListControl* psList, int iColumn, int iLine)
    {
        // A cell without a text reads the same as one with an empty text.
        const char* psz = FeButtonGetText(FeListControlGetCell(psList, iColumn, iLine));
        return psz != nullptr ? psz : "";
    }
    static bool Orange(const FeListControl* psList, int iLine)
    {
        // Judges the line by its first column alone; a line that has no such cell counts as not
        // orange.
        const FeButton* ps = FeListControlGetCell(psList, 0, iLine);
        return ps != nullptr && ps->sText.sTextColour.red == 255 && ps->sText.sTextColour.green == 174 &&
               ps->sText.sTextColour.blue == 0;
    }
    static std::string Text(FeWindow* psWindow, int iId)
    {
        // "(none)" keeps a missing text apart from an empty one in a failure message.
        const char* psz = FeButtonGetText(IgFindButton(psWindow, iId));
        return psz != nullptr ? psz : "(none)";
    }
    // A scorecard screen with its list control.
    FeScreen* CardScreen(int iId)
    {
        FeScreen* ps = AddScreen(iId);
        FeListControl* psList = FeListControlCreate(24, 112, 592, 264, 7);
        FeScreenAddListControl(ps, psList);
        return ps;
    }

    // Entry k is the original content of slot k of the player table.
    std::vector<CRICKETPLAYER> m_asSaved;
};

TEST_F(OverlayScorecard, TheTwoHalvesOfEachDismissal)
{
    // The ids are resolved through the player table that SetUp filled. When catcher and bowler are
    // the same man, 901 and 901, the first half becomes "c.& b." and the second is his bare name;
    // with 902 and 901 they are "c. healy" and "b. warne".
    const struct {
        uint32_t uKind;
        int iDismissedBy, iBowler;
        const char* pszOut;
        const char* pszBowler;
    } kCases[] = {
        {BATTER_WAITING, 0, 0, "   ", "not out"},
        {BATTER_STRIKER, 0, 0, "   ", "not out"},
        {OUT_BOWLED, 0, 904, "   ", "b. mcgrath"},
        {OUT_CAUGHT, 901, 901, "c.& b.", "warne"},
        {OUT_CAUGHT, 902, 901, "c. healy", "b. warne"},
        {OUT_RUNOUT, 903, 0, "runout", "  "},
        {OUT_LBW, 0, 901, "lbw", "b. warne"},
        {OUT_STUMPED, 902, 901, "st. healy", "b. warne"},
        {OUT_RETIREDHURT, 0, 0, "   ", ""},
    };
    for (const auto& c : kCases) {
        CRICKETPLAYER s{};
        ScorecardSetStatus(&s, c.uKind);
        s.m_sDismissedById = (int16_t)c.iDismissedBy;
        s.m_sBowlerCreditedId = (int16_t)c.iBowler;
        // Filled beforehand, so that a function which writes nothing fails, even where the
        // expected text is empty.
        char szOut[64] = "x", szBowler[64] = "x";
        IgScoreCardOutText(szOut, sizeof(szOut), &s);
        IgScoreCardBowlerText(szBowler, sizeof(szBowler), &s);
        EXPECT_STREQ(szOut, c.pszOut) << c.uKind;
        EXPECT_STREQ(szBowler, c.pszBowler) << c.uKind;
    }
}

TEST_F(OverlayScorecard, TheBowlingCardShowsOversAsTheBallsOfTheUnfinishedOver)
{
    FeScreen* ps = CardScreen(37);
    FeWindow* psUnder = AddWindow(ps, 200);
    AddButton(psUnder, 0);
    FeButton* psWickets = AddButton(psUnder, 1);
    CRICKETMATCH* m = MatchGetRecord();
    // The overs text joins the completed overs and the balls left over: 44 balls with 7 overs
    // leave 44 - 42 = 2, so "7.2", and 60 balls with 10 overs give "10.0".
    const struct {
        int iId, iBalls, iOvers, iMaidens, iRuns, iWickets;
        const char* pszOvers;
    } kBowlers[] = {{901, 4, 0, 0, 7, 1, "0.4"}, {904, 44, 7, 2, 31, 3, "7.2"}, {903, 60, 10, 0, 55, 0, "10.0"}};
    for (int k = 0; k < 3; ++k) {
        const auto& b = kBowlers[k];
        // The order of use decides the order of the lines. The figures are put two places further
        // down the card, so each bowler has to be found by id and not by position.
        m->m_asTeam[1].m_asBowlersUsed[k][0] = (int16_t)b.iId;
        CRICKETPLAYER& r = m->m_asBowling[0][k + 2];
        r.m_usId = (uint16_t)b.iId;
        snprintf(r.m_szName, sizeof(r.m_szName), "%s", k == 0 ? "Warne" : k == 1 ? "McGrath" : "Waugh");
        PlayerFieldSet(&r, matchfield::kBallsBowled, (uint32_t)b.iBalls);
        PlayerFieldSet(&r, matchfield::kOvers, (uint32_t)b.iOvers);
        PlayerFieldSet(&r, matchfield::kMaidens, (uint32_t)b.iMaidens);
        PlayerFieldSet(&r, matchfield::kRunsConceded, (uint32_t)b.iRuns);
        PlayerFieldSet(&r, matchfield::kWickets, (uint32_t)b.iWickets);
    }
    m->m_asTeam[1].m_asBowlersUsed[3][0] = 999;  // named among the bowlers but not on this card
    // Entry 3 is k = 1, McGrath, so the second line is the orange one.
    MatchSetBowler1(m, &m->m_asBowling[0][3]);
    m->m_asFallOfWicket[0][0] = 12;
    m->m_asFallOfWicket[0][1] = 40;
    // Entry 2 is left at zero on purpose: the text skips it but keeps the numbering, giving "3 -
    // 77" after "1 - 40".
    m->m_asFallOfWicket[0][3] = 77;

    FeListControl* psList = ps->pListControls;
    // The second argument picks the page: 0 the batting card, 1 the batsmen's figures, 2 the
    // bowling card. The innings is counted from 1 here, while the record's arrays count from 0.
    IgFillScoreCard(psList, 2, 1);
    ASSERT_EQ(psList->uLineCount, 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Cell(psList, 2, k), kBowlers[k].pszOvers) << k;
        EXPECT_EQ(Orange(psList, k), k == 1) << "the bowler of this over";
    }
    EXPECT_EQ(Cell(psList, 0, 0), "warne");
    EXPECT_EQ(Cell(psList, 3, 1), "2");
    EXPECT_EQ(Cell(psList, 4, 1), "31");
    EXPECT_EQ(Cell(psList, 5, 1), "3");
    EXPECT_EQ(psList->aiColumnX[3], 258);
    EXPECT_EQ(psList->aiColumnX[6], 516);
    EXPECT_STREQ(FeButtonGetText(psWickets), "0 - 12,1 - 40,3 - 77");
    // The line under the bowling card cannot be highlighted; those under the batting card can.
    EXPECT_FALSE(FeButtonIsHighlightable(psWickets));
    // Filling the same control again must first drop the three lines it holds.
    IgFillScoreCard(psList, 2, 2);
    EXPECT_EQ(psList->uLineCount, 0u) << "nobody bowled in the second innings";
    IgFillScoreCard(psList, 2, 7);
    EXPECT_EQ(psList->uLineCount, 0u) << "no such innings";
}

TEST_F(OverlayScorecard, TheBattingCardListsWhoBattedThenWhoDidNot)
{
    FeScreen* ps = CardScreen(6);
    FeWindow* psUnder = AddWindow(ps, 200);
    // These have to exist before the card is filled, since the fill writes its lines into them by
    // id.
    for (int iId : {2, 3, 123, 124, 125, 126, 127, 128})
        AddButton(psUnder, iId);
    CRICKETMATCH* m = MatchGetRecord();
    CRICKETPLAYER& rOut = Batter(0, 0, "Atherton", OUT_CAUGHT, 31);
    // Caught by the bowler himself, so this line shows the "c.& b." form.
    rOut.m_sDismissedById = 901;
    rOut.m_sBowlerCreditedId = 901;
    Batter(0, 1, "Stewart", BATTER_NONSTRIKER, 44);
    Batter(0, 2, "Hussain", OUT_LBW, 3).m_sBowlerCreditedId = 904;
    Batter(0, 3, "Thorpe", BATTER_STRIKER, 12);
    Batter(0, 4, "Collingwood", BATTER_WAITING);
    Batter(0, 5, "Crawley", BATTER_WAITING);
    // The total agrees with the card: 31 + 44 + 3 + 12 runs off the bat and 5 + 2 + 1 + 3 = 11
    // extras make 101. Control 2 shows the 11 and control 3 the 101.
    m->m_asRuns[0] = 101;
    m->m_asWickets[0] = 2;
    m->m_asOvers[0] = 23;
    // The cleared record leaves innings 0 as the one being played, so these balls count and the
    // line reads 23.4 overs.
    m->m_sOverBalls = 4;
    m->m_asWides[0] = 5;
    m->m_asNoBalls[0] = 2;
    m->m_asByes[0] = 1;
    m->m_asLegByes[0] = 3;
    m->m_asFallOfWicket[0][0] = 50;
    m->m_asFallOfWicket[0][1] = 61;

    FeListControl* psList = ps->pListControls;
    IgFillScoreCard(psList, 0, 1);
    ASSERT_EQ(psList->uLineCount, 6u) << "the empty entries are left out";
    EXPECT_EQ(Cell(psList, 0, 0), "atherton");
    EXPECT_EQ(Cell(psList, 3, 0), "c.& b.");
    EXPECT_EQ(Cell(psList, 4, 0), "warne");
    EXPECT_EQ(Cell(psList, 5, 0), "31");
    EXPECT_EQ(Cell(psList, 4, 1), "not out");
    EXPECT_EQ(Cell(psList, 4, 2), "b. mcgrath");
    EXPECT_EQ(Cell(psList, 0, 3), "thorpe*") << "the striker";
    // The 11 letters lose their first "i" to fit. The figures page further down shows the same
    // name in full.
    EXPECT_EQ(Cell(psList, 0, 4), "collngwood") << "shortened to 10";
    // Blanks rather than a nought, so that he is not taken for a batsman out without scoring.
    EXPECT_EQ(Cell(psList, 5, 4), "  ") << "did not bat";
    EXPECT_EQ(Cell(psList, 5, 5), "  ");
    // Orange marks the two men at the crease, striker and non-striker; only the striker also has
    // the star.
    const bool abOrange[6] = {false, true, false, true, false, false};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Orange(psList, k), abOrange[k]) << k;
    EXPECT_EQ(psList->aiColumnX[3], 173);
    EXPECT_EQ(psList->aiColumnX[6], 622);
    EXPECT_EQ(Text(psUnder, 124), " (w 5, nb 2, b 1, lb 3)");
    // Only the scores here, without the wicket numbers that the bowling card puts before them.
    EXPECT_EQ(Text(psUnder, 126), "50,61");
    EXPECT_EQ(Text(psUnder, 128), "after 23.4 overs");
    EXPECT_EQ(Text(psUnder, 2), "11");
    EXPECT_EQ(Text(psUnder, 3), "101");
    for (int iId : {2, 3, 123, 124, 125, 126, 127, 128})
        EXPECT_TRUE(FeButtonIsHighlightable(IgFindButton(psUnder, iId))) << iId;

    // The batsmen's figures: after the second batsman in, the names alone.
    FeScreen* psStats = CardScreen(36);
    IgFillScoreCard(psStats->pListControls, 1, 1);
    // The batting card leaves out entries without a name, but this page keeps a line for each of
    // the eleven.
    ASSERT_EQ(psStats->pListControls->uLineCount, 11u) << "every entry, named or not";
    EXPECT_EQ(Cell(psStats->pListControls, 5, 1), "44");
    EXPECT_EQ(Cell(psStats->pListControls, 5, 3), "12");
    EXPECT_EQ(Cell(psStats->pListControls, 0, 3), "thorpe*");
    EXPECT_EQ(Cell(psStats->pListControls, 0, 4), "collingwood");
    EXPECT_EQ(Cell(psStats->pListControls, 5, 4), " ");
}

TEST_F(OverlayScorecard, OversInWords)
{
    CRICKETMATCH* m = MatchGetRecord();
    const struct {
        // Innings count from 0 here. The record has one ball count, that of the innings being
        // played, so for any other innings it must be left out: innings 0 during innings 1 reads
        // 47 overs, not 47.2.
        int iInnings, iCurrent, iOvers, iBalls, iWickets;
        const char* pszSummary;
    } kCases[] = {
        {0, 0, 12, 3, 4, "after 12.3 overs"},
        {0, 0, 1, 0, 4, "after 1 over"},
        {0, 1, 47, 2, 10, "all out after 47 overs"},   // a finished innings shows no balls
        {1, 1, 0, 0, 0, "after 0 overs"},
    };
    for (const auto& c : kCases) {
        m->m_cInnings = (int8_t)c.iCurrent;
        m->m_asOvers[c.iInnings] = (int16_t)c.iOvers;
        m->m_asWickets[c.iInnings] = (int16_t)c.iWickets;
        m->m_sOverBalls = (int16_t)c.iBalls;
        char sz[64];
        IgInningsSummaryText(sz, sizeof(sz), c.iInnings);
        EXPECT_STREQ(sz, c.pszSummary);
    }
    // The last case left innings 1 as the one being played, so the 5 balls appear in "9.5".
    m->m_asRuns[1] = 87;
    m->m_asWickets[1] = 2;
    m->m_asOvers[1] = 9;
    m->m_sOverBalls = 5;
    char sz[64];
    IgScoreLineText(sz, sizeof(sz), 1);
    EXPECT_STREQ(sz, "87/2 off 9.5 overs");
    // An innings without a wicket gives a single space, not an empty text.
    IgFallOfWicketsText(sz, sizeof(sz), 3);
    EXPECT_STREQ(sz, " ");
}

TEST_F(OverlayScorecard, ShotRecordsKeepAtMost599ShotsTurnedToThePlayingDirection)
{
    MATCHWAGONWHEEL s{};
    // The fractions are chosen to show that the values are cut towards zero: 31.6 is stored as 31
    // where rounding would give 32. With the direction at -1 both signs turn, giving -31 and 52.
    const RwV3d v = {31.6f, 0.0f, -52.2f};
    theGame()->iZDir = -1;
    IgWagonWheelAddShot(&s, &v, 4, 4);
    EXPECT_EQ(s.m_uCount, 1u);
    EXPECT_EQ(s.m_acShot[0][0], -31);
    EXPECT_EQ(s.m_acShot[0][1], 52);
    // The low bits tell a boundary, 1 for a four and 2 for a six, and the runs start at bit 4: a
    // four is 1 + 64 = 65, a six 2 + 96 = 98, and two runs that were run 32.
    EXPECT_EQ(s.m_aucFlags[0], 1 | (4 << 4));
    theGame()->iZDir = 1;
    IgWagonWheelAddShot(&s, &v, 6, 6);
    EXPECT_EQ(s.m_acShot[1][0], 31);
    EXPECT_EQ(s.m_aucFlags[1], 2 | (6 << 4));
    IgWagonWheelAddShot(&s, &v, 0, 2);
    EXPECT_EQ(s.m_aucFlags[2], 2 << 4);
    // Jumps to one below the limit: the next shot fills the last place and the one after it is
    // refused.
    s.m_uCount = 598;
    IgWagonWheelAddShot(&s, &v, 0, 1);
    EXPECT_EQ(s.m_uCount, 599u);
    IgWagonWheelAddShot(&s, &v, 0, 3);
    EXPECT_EQ(s.m_uCount, 599u) << "the 600th shot is not stored";
    // The entry exists but stays untouched, so the refused shot was not written past the count.
    EXPECT_EQ(s.m_aucFlags[599], 0);
}

TEST_F(OverlayScorecard, OverRunsGoToTheOverGraphOnceWhateverTheLimit)
{
    CRICKETMATCH* m = MatchGetRecord();
    // A full copy for comparing bytes: memcpy also takes the padding, which memcmp looks at.
    CRICKETMATCH* pBefore = new CRICKETMATCH;
    // The striker, England's fourth man, in at the fall of the second wicket.
    m->m_asTeam[0].m_asPlaying[3].m_usId = 311;
    CRICKETPLAYER& rStriker = Batter(0, 3, "Thorpe", BATTER_STRIKER);
    rStriker.m_usId = 311;
    MatchSetBatsman1(m, &rStriker);
    // Two wickets down makes this partnership 2, the last index of m_aucBatsmanShare below; the
    // over count of 7 picks the over.
    m->m_asWickets[0] = 2;
    m->m_asOvers[0] = 7;
    m->m_usBallRuns = 3;
    m->m_ucBatTouched = 1;
    const RwV3d v = {10.0f, 0.0f, 20.0f};

    // With a limit: the shot records the over, the partnership and the shot.
    m->m_asOverRuns[0][0][7] = -1;
    // Taken after the last change to the record, or the comparison would report the test's own
    // writes.
    memcpy(pBefore, m, sizeof(*m));
    IgAddOverRuns(3);
    EXPECT_EQ(memcmp(pBefore, m, sizeof(*m)), 0) << "IgAddOverRuns leaves a limited match alone";
    IgRecordShot(&v);
    EXPECT_EQ(m->m_asOverRuns[0][0][7], 3) << "an unset over takes the runs";
    IgRecordShot(&v);
    EXPECT_EQ(m->m_asOverRuns[0][0][7], 6);
    EXPECT_EQ(m->m_aucBatsmanShare[0][3][2], 6);
    EXPECT_EQ(m->m_asWagonWheel[0][0][3].m_uCount, 2u);
    m->m_ucBatTouched = 0;  // byes: no shot
    IgRecordShot(&v);
    EXPECT_EQ(m->m_asWagonWheel[0][0][3].m_uCount, 2u);
    // The ball still has its 3 runs; they do not count as a shot's because the bat did not touch
    // it.
    EXPECT_EQ(IgGetLastShotRuns(), 0);
    m->m_ucBatTouched = 1;
    EXPECT_EQ(IgGetLastShotRuns(), 3);
    EXPECT_EQ(IgBatsmanSlot(&rStriker), 3);

    // Without a limit: only IgAddOverRuns counts the over.
    m->m_sOversLimit = -1;
    // Starts at 0 and not at -1 this time, so the untouched over reads 0 after the shot.
    memset(m->m_asOverRuns, 0, sizeof(m->m_asOverRuns));
    IgRecordShot(&v);
    EXPECT_EQ(m->m_asOverRuns[0][0][7], 0);
    IgAddOverRuns(3);
    EXPECT_EQ(m->m_asOverRuns[0][0][7], 3);
    // The third innings is the second pair; an over past the table is not kept.
    m->m_cInnings = 2;
    // Over 50 is refused and its runs are lost. The over 0 that follows holds 4 and not 8, which
    // shows that they did not end up in the next free place either.
    m->m_asOvers[2] = 50;
    IgAddOverRuns(4);
    m->m_asOvers[2] = 0;
    IgAddOverRuns(4);
    EXPECT_EQ(m->m_asOverRuns[0][1][0], 4);
    delete pBefore;
}

TEST_F(OverlayScorecard, TheInningsButtonsNameTheSideOfThatInnings)
{
    FeScreen* ps = CardScreen(6);
    FeWindow* psHeading = AddWindow(ps, 401);
    for (int iId : {1, 2, 3})
        AddButton(psHeading, iId);
    FeButton* psBadge = AddButton(AddWindow(ps, 802), 26);
    FeWindow* psInnings = AddWindow(ps, 402);
    // Buttons 404 to 407 stand for innings 0 to 3.
    for (int iId = 404; iId <= 407; ++iId)
        AddButton(psInnings, iId);
    // The handlers look at the current screen, so it has to be set before they are called.
    FeGetRoot()->mpCurrentScreen = ps;
    CRICKETMATCH* m = MatchGetRecord();
    m->m_iCompetitionType = 0;
    m->m_sOversLimit = -1;
    m->m_ucInningsCount = 4;
    m->m_cInnings = 2;
    // Days count from 0, so 2 is shown as day 3.
    m->m_cDay = 2;
    // The minutes since midnight lie in the upper 16 bits: 14 * 60 + 5 = 845, shown as 2:05 pm.
    m->m_uClock = (14u * 60u + 5u) << 16;
    // With the follow-on the sides bat home, away, away, home, so button 406 belongs to Australia
    // and 407 to England.
    m->m_ucFollowOn = 1;
    m->m_iBattingTeam = kCardAway;
    m->m_iBowlingTeam = kCardHome;

    EXPECT_EQ(OnIgeScoreCardTransitionIn(ps), FE_HANDLED);
    EXPECT_EQ(Text(psHeading, 1), "exhibition match");
    EXPECT_EQ(Text(psHeading, 2), "australia, 1st innings");
    EXPECT_EQ(Text(psHeading, 3), "2:05 pm day 3");
    EXPECT_STREQ(psBadge->sText.pszTexture, "b_aus");
    EXPECT_TRUE(FeButtonIsEnabled(IgFindButton(psInnings, 407)));
    EXPECT_EQ(ps->pCurrentWindow, psInnings);
    // The focus goes to 404 plus the innings being played: 404 + 2.
    EXPECT_EQ(FeButtonGetId(ps->pFocusedButton), 406) << "the innings being played";

    const struct {
        int iButton;
        const char* pszBatting;
        const char* pszBowling;
    } kCases[] = {{404, "england, 1st innings", "australia, 1st innings"},
                  {405, "australia, 1st innings", "england, 1st innings"},
                  {406, "australia, 2nd innings", "england, 2nd innings"},   // following on
                  {407, "england, 2nd innings", "australia, 2nd innings"}};
    FeScreen* psBowling = CardScreen(37);
    FeWindow* psBowlingHeading = AddWindow(psBowling, 401);
    AddButton(psBowlingHeading, 2);
    for (const auto& c : kCases) {
        // The same buttons serve both pages. The current screen decides which heading is written
        // and whether it names the batting or the bowling side, so it is switched before each
        // call.
        FeGetRoot()->mpCurrentScreen = ps;
        OnIgeScoreCardInningsOver(IgFindButton(psInnings, c.iButton));
        EXPECT_EQ(Text(psHeading, 2), c.pszBatting) << c.iButton;
        FeGetRoot()->mpCurrentScreen = psBowling;
        OnIgeScoreCardInningsOver(IgFindButton(psInnings, c.iButton));
        EXPECT_EQ(Text(psBowlingHeading, 2), c.pszBowling) << c.iButton;
    }
    // A control whose id is not one of the innings buttons is turned down.
    EXPECT_EQ(OnIgeScoreCardInningsOver(IgFindButton(psHeading, 1)), FE_NOT_HANDLED);

    // The same record turned into a limited match: the two later innings lose their buttons and
    // the clock its day.
    m->m_sOversLimit = 20;
    m->m_ucInningsCount = 2;
    FeGetRoot()->mpCurrentScreen = ps;
    OnIgeScoreCardTransitionIn(ps);
    EXPECT_FALSE(FeButtonIsEnabled(IgFindButton(psInnings, 406)));
    EXPECT_FALSE(FeButtonIsEnabled(IgFindButton(psInnings, 407)));
    EXPECT_EQ(Text(psHeading, 3), "2:05 pm");
    OnIgeScoreCardInningsOver(IgFindButton(psInnings, 405));
    EXPECT_EQ(Text(psHeading, 2), "australia") << "no innings number with an overs limit";
}

TEST_F(OverlayScorecard, ThePageTabsMoveTheirMarkers)
{
    FeScreen* ps = CardScreen(6);
    FeWindow* psTabs = AddWindow(ps, 100);
    FeButton* psLeft = AddButton(psTabs, 4);
    FeButton* psPrevious = AddButton(psTabs, 5);
    FeButton* psRight = AddButton(psTabs, 6);
    FeButton* psNext = AddButton(psTabs, 7);
    // Gives both coordinates as one text, so a failure shows the whole position.
    auto At = [](FeButton* psButton) {
        int16_t sX = 0, sY = 0;
        FeButtonGetX(psButton, &sX);
        FeButtonGetY(psButton, &sY);
        return std::to_string(sX) + "," + std::to_string(sY);
    };
    // The markers start at AddButton's default of 10,40, so every value below was set by the
    // handler. Each tab places both markers, not just the one on its own side.
    OnIgeScoreCardMouseOver(psNext);
    EXPECT_EQ(At(psRight), "608,24");
    EXPECT_EQ(At(psLeft), "347,24");
    // The second call starts from moved markers and must still give fixed positions, not steps
    // from where they were.
    OnIgeScoreCardMouseOver(psPrevious);
    EXPECT_EQ(At(psRight), "568,4");
    EXPECT_EQ(At(psLeft), "378,4");
}

}  // namespace
