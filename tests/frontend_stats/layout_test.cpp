// The three screens as the generated layouts make them, loaded from the build's pack by the
// front end's own screen-set loader and entered with SetCurrentScreen: the handlers bound
// by name run on the real controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/system/pack/pack.h"
#include "lib/tournament/tournament.h"
#include "tests/femenu/menu_engine_fixture.h"

namespace {

// Collects the texts of a toggle's linked choices in order. A null button gives an empty vector,
// so the comparison fails instead of crashing.
std::vector<std::string> LoadedChoices(const FeButton* psToggle)
{
    std::vector<std::string> as;
    for (const FeToggleChoice* ps = psToggle != nullptr ? psToggle->sToggle.psChoices : nullptr; ps != nullptr;
         ps = ps->psNext)
        as.emplace_back(ps->pszText);
    return as;
}

// Fixture that works on loaded layouts. The pack is opened once for the suite, while the memory
// pool and the screens in it are made anew for each test, so changes to the controls do not carry
// over.
class StatsLayoutTest : public MenuEngineTest {
protected:
    static void SetUpTestSuite()
    {
        // The pack is found through TV_BUILD_DIR; without that variable the suite fails here and
        // does not go looking elsewhere.
        const char* pszBuild = std::getenv("TV_BUILD_DIR");
        ASSERT_NE(pszBuild, nullptr);
        ASSERT_EQ(hpf_install((std::string(pszBuild) + "/Data/cricket_pc.gob").c_str()), 1);
    }
    static void TearDownTestSuite() { hpf_shutdown(); }

    void SetUp() override
    {
        MenuEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        // The pool has to be in place before the screen set is loaded, and must last until the
        // screens are freed.
        m_pPool.reset(new uint8_t[kPoolBytes]);
        ZarnMemSysInit(m_pPool.get(), kPoolBytes);
        FeRoot* ps = FeGetRoot();
        // The tournament and the match record are shared by the whole program, so values from an
        // earlier test are wiped before a screen can read them.
        memset(&ps->msTournament, 0, sizeof(ps->msTournament));
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        FeLoadRequest sRequest;
        // The bar separates two set names, which is why the loader must report two files.
        FeSetLoadRequest(&sRequest, "frame|mainmenu", 0, FELOAD_MAKE_CURRENT | FELOAD_FREE_OLD);
        int iFiles = 0;
        // The lambda returns nothing, so the file count comes out through the captured reference.
        m_sLog.TakeDuring([&] { iFiles = FeLoadScreenSet(&sRequest); });
        ASSERT_EQ(iFiles, 2);
    }
    void TearDown() override
    {
        FeRoot* ps = FeGetRoot();
        // The order matters: the screens are freed while the pool is still set, the root's
        // pointers to them are cleared, and only then is the pool taken away.
        FeScreenListFree(ps->mpScreenList);
        ps->mpScreenList = nullptr;
        ps->mpCurrentScreen = nullptr;
        ps->mpFrameScreen = nullptr;
        ZarnMemSysInit(nullptr, 0);
        MenuEngineTest::TearDown();
    }

    // 4 << 20 is 4,194,304 bytes, or 4 MB.
    static constexpr size_t kPoolBytes = 4u << 20;
    std::unique_ptr<uint8_t[]> m_pPool;
};

// One test: loading the set is most of its time.
TEST_F(StatsLayoutTest, StatisticsScorecardAndSummaryScreensRunTheirBoundHandlers)
{
    SCOPED_TRACE("statistics main");
    FeRoot* ps = FeGetRoot();
    // The pointer is kept through many screen changes; that works because the loaded screens stay
    // in the list until TearDown.
    FeButton* psClass = FeGetScreenButton(59, 0, 4);
    ASSERT_NE(psClass, nullptr);
    ps->msTournament.eType = TT_TEST_SERIES;
    // Set to 0 so that the 3 found after leaving can only have been written by the screen.
    ps->miStatsMatchType = 0;
    SetCurrentScreen(59);
    EXPECT_EQ(LoadedChoices(psClass), std::vector<std::string>{"test"});
    EXPECT_FALSE(FeButtonIsEnabled(psClass) > 0);
    // Moving to another screen runs the exit handler, which stores the chosen class: 3 for "test"
    // here and 2 for "first class" below.
    SetCurrentScreen(0);
    EXPECT_EQ(ps->miStatsMatchType, 3) << "stored on leaving";

    ps->msTournament.eType = TT_ENGLISH_COUNTY_SEASON;
    SetCurrentScreen(59);
    EXPECT_EQ(LoadedChoices(psClass), (std::vector<std::string>{"one day", "first class"}));
    EXPECT_TRUE(FeButtonIsEnabled(psClass) > 0);
    // The button message goes through the toggle as a real press would, moving it from "one day"
    // to the second choice.
    FeButtonSendMsg(psClass, MsgR1Press);
    EXPECT_STREQ(FeButtonGetText(psClass), "first class");
    SetCurrentScreen(0);
    EXPECT_EQ(ps->miStatsMatchType, 2);

    ps->msTournament.eType = TT_SOUTH_AFRICA_TOUR;
    SetCurrentScreen(59);
    EXPECT_EQ(LoadedChoices(psClass).size(), 4u);
    // The toggle shows "odi" although the type stored just before was 2, first class.
    EXPECT_STREQ(FeButtonGetText(psClass), "odi");
    EXPECT_TRUE(FeButtonIsEnabled(psClass) > 0);
    SetCurrentScreen(0);

    // A one-class competition locks the chooser and its two shoulder hints, never the way
    // to the records: the focus steps down to "player records".
    ps->msTournament.eType = TT_NATIONAL_LEAGUE;
    SetCurrentScreen(59);
    EXPECT_EQ(LoadedChoices(psClass), std::vector<std::string>{"one day"});
    // The chooser itself is button 4; 15 and 16 are the shoulder hints beside it.
    for (int iId : {4, 15, 16}) {
        FeButton* psLocked = FeGetScreenButton(59, 0, iId);
        ASSERT_NE(psLocked, nullptr) << iId;
        EXPECT_FALSE(FeButtonIsEnabled(psLocked) > 0) << iId;
    }
    // The first pair spells out its type because a braced list alone gives the loop nothing to
    // deduce from.
    for (const auto& [iId, pszText] : {std::pair<int, const char*>{5, "player records"}, {6, "team records"}}) {
        FeButton* psOpen = FeGetScreenButton(59, 0, iId);
        ASSERT_NE(psOpen, nullptr) << pszText;
        EXPECT_STREQ(FeButtonGetText(psOpen), pszText);
        EXPECT_TRUE(FeButtonIsEnabled(psOpen) > 0) << pszText;
    }
    ASSERT_NE(ps->mpCurrentScreen, nullptr);
    EXPECT_EQ(ps->mpCurrentScreen->pFocusedButton, FeGetScreenButton(59, 0, 5));

    // A trace lasts until the end of its scope, so a failure from here on also prints the label
    // set at the top of the test.
    SCOPED_TRACE("scorecard and summary of a one-day match");
    ps->msTournament.eType = TT_EXHIBITION;
    CRICKETMATCH* m = MatchGetRecord();
    // Teams 0 and 7 are the ones shown as "aus" and "eng" below.
    m->m_asTeam[0].m_iTeamId = 0, m->m_asTeam[1].m_iTeamId = 7;
    m->m_iFirstBattingTeam = m->m_iStartBattingTeam = 0;
    m->m_ucInningsCount = 2;
    m->m_ucFinished = 1;
    // No winner is recorded, yet the summary names one, so the result has to come from the
    // innings: 251 beats 250 for the side batting second, with 10 - 4 = 6 wickets in hand.
    m->m_iWinner = kTeamNone;
    // The -1 marks the third and fourth innings as not played, which leaves their summary lines,
    // buttons 11 and 12, blank.
    m->m_asRuns[0] = 250, m->m_asRuns[1] = 251, m->m_asRuns[2] = m->m_asRuns[3] = -1;
    m->m_asWickets[0] = 6, m->m_asWickets[1] = 4;
    strcpy(m->m_asBatting[0][0].m_szName, "Opener");
    // With a name and a status this batsman is the only one to list, so the card has exactly one
    // line.
    PlayerFieldSet(&m->m_asBatting[0][0], matchfield::kStatus, OUT_BOWLED);
    SetCurrentScreen(100);
    EXPECT_EQ(LoadedChoices(FeGetScreenButton(100, 100, 7)), (std::vector<std::string>{"aus innings", "eng innings"}));
    FeScreen* psCard = FeFindScreen(FeGetRoot()->mpScreenList, 100);
    ASSERT_NE(psCard, nullptr);
    ASSERT_NE(psCard->pListControls, nullptr);
    EXPECT_EQ(psCard->pListControls->uLineCount, 1u);
    EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(100, 200, 151)), "250");
    EXPECT_TRUE(FeButtonIsEnabled(FeGetScreenButton(100, 100, 9)) > 0);

    SetCurrentScreen(101);
    // Scores read wickets first, then runs: 6 and 250 give "6-250".
    EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(101, 100, 6)), "1st aus 6-250");
    EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(101, 100, 8)), "2nd eng 4-251");
    EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(101, 100, 11)), " ");
    EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(101, 100, 12)), " ");
    EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(101, 100, 10)), "eng won by 6 wickets");

    SCOPED_TRACE("back from a world series scorecard between its stages");
    ps->msTournament.eType = TT_WORLD_SERIES;
    ps->msTournament.SubType = TST_SEMIFINALS;
    SetCurrentScreen(100);
    // Confirms that the card was really entered; otherwise the check after the key press would
    // prove nothing.
    ASSERT_EQ(ps->mpCurrentScreen, psCard);
    FeScreenSendMsg(psCard, MsgTrianglePress);
    EXPECT_EQ(ps->mpCurrentScreen, psCard);
}

// The county day screens lead to their standings and fixtures screens and back.
TEST_F(StatsLayoutTest, DayScreensLeadToTheTablesAndFixtures)
{
    // The day screens' buttons jump by command.
    FeSetCommandHook(FeExecuteCommand);
    FeRoot* ps = FeGetRoot();
    CRICKETTOURNAMENT& t = ps->msTournament;
    t.eType = TT_COUNTY_CHAMPIONSHIP;
    for (int iDivision = 0; iDivision < kCountyDivisions; ++iDivision)
        for (int i = 0; i < kCountyDivisionTeams; ++i) {
            // Gives the divisions separate teams: ids from 9 in the first and, as 9 + 9 * 1, from
            // 18 in the second.
            t.CountyChampionship.Standings[iDivision][i].Team = (uint32_t)(9 + 9 * iDivision + i);
            // Only the first few fixtures of each division are set; the rest stay zeroed from
            // SetUp, and the fixtures list still counts them.
            GenericMatchInit(3, 1 + i, &t.CountyChampionship.Fixtures[iDivision][i], 9 + i, 10 + i, 4);
        }
    struct S_Way {
        int iDay, iButton, iScreen;
    };
    // Two day screens, each with two ways out: button 42 leads to standings and button 43 to
    // fixtures.
    for (const S_Way& w : {S_Way{31, 42, 39}, S_Way{31, 43, 99}, S_Way{40, 42, 44}, S_Way{40, 43, 45}}) {
        SCOPED_TRACE(w.iScreen);
        FeScreen* psDay = FeFindScreen(ps->mpScreenList, w.iDay);
        ASSERT_NE(psDay, nullptr);
        // The pointer is set directly, so the test starts on the day screen without going through
        // SetCurrentScreen.
        ps->mpCurrentScreen = psDay;
        FeButton* psWay = FeGetScreenButton(w.iDay, 0, w.iButton);
        ASSERT_NE(psWay, nullptr);
        FeButtonSendMsg(psWay, MsgXPress);
        ASSERT_NE(ps->mpCurrentScreen, nullptr);
        ASSERT_EQ(ps->mpCurrentScreen->usId, w.iScreen);
        FeListControl* psList = ps->mpCurrentScreen->pListControls;
        ASSERT_NE(psList, nullptr);
        if (w.iButton == 42) {
            EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(w.iScreen, 2, 30)), "county championship");
            EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(w.iScreen, 2, 31)), "division 1");
            EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(w.iScreen, 2, 9)),
                         "points system:   12-game win    6-game draw    0-game loss");
            EXPECT_EQ(psList->uLineCount, 9u);
            EXPECT_FALSE(FeButtonIsVisible(FeGetScreenButton(w.iScreen, 2, 50)));
            // R1 on the division toggle must refill the list and not add to it, so the count stays
            // at nine.
            FeButtonSendMsg(FeGetScreenButton(w.iScreen, 2, 31), MsgR1Press);
            EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(w.iScreen, 2, 31)), "division 2");
            EXPECT_EQ(psList->uLineCount, 9u);
        } else {
            // Nine teams that meet twice play 9 * 8 = 72 matches in a division. Two divisions and
            // three further lines make 147.
            EXPECT_EQ(psList->uLineCount, 2u + 1u + 2u * 72u);
            EXPECT_EQ(psList->iActive, 1);
            EXPECT_FALSE(FeButtonIsVisible(FeGetScreenButton(99, 0, 21)));
        }
        // Triangle must return to the screen the visit came from, which differs between rounds: 31
        // for the first two and 40 for the others.
        FeScreenSendMsg(ps->mpCurrentScreen, MsgTrianglePress);
        EXPECT_EQ(ps->mpCurrentScreen->usId, w.iDay) << "back to the day screen";
    }
    FeSetCommandHook(nullptr);
}

}  // namespace
