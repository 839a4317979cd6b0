// The test series as the generated layouts make it, loaded from the build's pack by the front
// end's own screen-set loader over the generated database: from the main menu through the
// game modes to the number of tests and the sides, a series started with the home side
// played by a user, its squad chosen on screen 97, and the series screen it leads to.
// Messages go to the real controls, so the handlers their bindings name run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/intl/intl.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/pack/pack.h"
#include "lib/tournament/tournament.h"
#include "tests/femenu/menu_engine_fixture.h"
#include "tests/match_sim/sim_fixture.h"

namespace {

std::string Shown(const FeButton* ps)
{
    const char* psz = FeButtonGetText(ps);
    return psz != nullptr ? psz : "(none)";
}

class TestSeriesLayoutTest : public MenuEngineTest {
protected:
    static void SetUpTestSuite()
    {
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
        ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
        m_pPool.reset(new uint8_t[kPoolBytes]);
        ZarnMemSysInit(m_pPool.get(), kPoolBytes);
        memset(&FeGetRoot()->msTournament, 0, sizeof(CRICKETTOURNAMENT));
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        FeSetCommandHook(FeExecuteCommand);
        // The loader logs every screen it reads, and finishing a squad its line-up picks: the
        // lines are taken as they come, so that a full log queue never holds them up.
        m_sDrain = std::thread([this] {
            while (!m_bStop.load())
                if (m_sLog.Take().empty())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        FeLoadRequest sRequest;
        FeSetLoadRequest(&sRequest, "frame|mainmenu", 0, FELOAD_MAKE_CURRENT | FELOAD_FREE_OLD);
        ASSERT_EQ(FeLoadScreenSet(&sRequest), 2);
    }
    void TearDown() override
    {
        FeRoot* ps = FeGetRoot();
        FeScreenListFree(ps->mpScreenList);
        ps->mpScreenList = nullptr;
        ps->mpCurrentScreen = nullptr;
        ps->mpFrameScreen = nullptr;
        ps->mpSquadHoverList = nullptr;
        ZarnMemSysInit(nullptr, 0);
        FeSetCommandHook(nullptr);
        SimRestoreDemoDatabase();
        if (m_sDrain.joinable()) {
            m_bStop.store(true);
            m_sDrain.join();
        }
        MenuEngineTest::TearDown();
    }

    static int Current(void)
    {
        const FeScreen* ps = FeGetRoot()->mpCurrentScreen;
        return ps != nullptr ? ps->usId : -1;
    }
    static FeButton* Control(int iScreen, int iId)
    {
        FeButton* ps = FeGetScreenButton(iScreen, 0, iId);
        EXPECT_NE(ps, nullptr) << "screen " << iScreen << " control " << iId;
        return ps;
    }

    static constexpr size_t kPoolBytes = 4u << 20;
    std::unique_ptr<uint8_t[]> m_pPool;
    std::thread m_sDrain;
    std::atomic<bool> m_bStop{false};
};

// One test: loading the set is most of its time.
TEST_F(TestSeriesLayoutTest, FromTheMainMenuToASeriesWithTheHomeSidePlayedByAUser)
{
    SCOPED_TRACE("the way in");
    SetCurrentScreen(0);
    FeButtonSendMsg(Control(0, 2), MsgXPress);
    ASSERT_EQ(Current(), 11);
    FeButtonSendMsg(Control(11, 4), MsgXPress);
    ASSERT_EQ(Current(), kTestSeriesSettingsScreen);
    FeButton* psCount = Control(kTestSeriesSettingsScreen, 15);
    EXPECT_EQ(Shown(psCount), "5 matches");
    FeButtonSendMsg(psCount, MsgL1Press);
    FeButtonSendMsg(psCount, MsgL1Press);
    EXPECT_EQ(Shown(psCount), "3 matches");
    FeButtonSendMsg(Control(kTestSeriesSettingsScreen, 20), MsgXPress);
    ASSERT_EQ(Current(), kTestSeriesSetupScreen);

    SCOPED_TRACE("the sides");
    const int iEngland = TeamFind(TeamCompareName, "england");
    const int iAustralia = TeamFind(TeamCompareName, "australia");
    EXPECT_EQ(Shown(Control(kTestSeriesSetupScreen, 23)), "england");
    EXPECT_EQ(Shown(Control(kTestSeriesSetupScreen, 2)), "australia");
    EXPECT_STREQ(Control(kTestSeriesSetupScreen, 201)->sText.pszTexture,
                 FeLowerText(TeamGetById(iEngland)->m_pszBadge));
    // The host chooser offers the two sides' codes, the layout's first (the home side's)
    // shown on arrival although the entry steps each side away and back; R1 takes the other.
    FeButton* psHost = Control(kTestSeriesSetupScreen, 12);
    const std::string sFirstHost = Shown(psHost);
    EXPECT_EQ(sFirstHost, "eng");
    FeButtonSendMsg(psHost, MsgR1Press);
    const std::string sHost = Shown(psHost);
    EXPECT_NE(sHost, sFirstHost);
    EXPECT_TRUE(sHost == "eng" || sHost == "aus") << sHost;
    EXPECT_EQ(Shown(Control(kTestSeriesSetupScreen, 115)), "user");
    EXPECT_EQ(Shown(Control(kTestSeriesSetupScreen, 105)), "cpu");
    FeButtonSendMsg(Control(kTestSeriesSetupScreen, 20), MsgXPress);
    ASSERT_EQ(Current(), kSquadSelectScreen);
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    EXPECT_EQ(r.eType, (uint32_t)TT_TEST_SERIES);
    EXPECT_EQ(r.TestSeries.MatchCount, 3);
    EXPECT_EQ((int)r.TestSeries.TeamA, iEngland);
    EXPECT_EQ((int)r.TestSeries.HostNation, sHost == "aus" ? iAustralia : iEngland);
    EXPECT_EQ(r.TestSeries.HumanA, 1u);
    EXPECT_EQ(r.TestSeries.HumanB, 0u);

    SCOPED_TRACE("the squad");
    EXPECT_EQ(Shown(Control(kSquadSelectScreen, 1)), "england");
    EXPECT_FALSE(FeButtonIsVisible(Control(kSquadSelectScreen, 21)));
    ASSERT_NE(SquadSelectGetPlayerList(), nullptr);
    EXPECT_GT(SquadSelectGetPlayerList()->uLineCount, 20u);
    FeButtonSendMsg(Control(kSquadSelectScreen, 91), MsgXPress);  // auto fill
    ASSERT_TRUE(SquadSelectIsSquadFull());
    FeButtonSendMsg(Control(kSquadSelectScreen, 93), MsgXPress);  // continue
    ASSERT_EQ(Current(), kTestSeriesScreen);

    SCOPED_TRACE("the series screen");
    EXPECT_TRUE(FeButtonIsEnabled(Control(kTestSeriesScreen, 12)) > 0) << "a user may re-select";
    EXPECT_TRUE(FeButtonIsEnabled(Control(kTestSeriesScreen, 5)) > 0);
    const std::string sVenue = Shown(Control(kTestSeriesScreen, 17));
    EXPECT_EQ(sVenue.rfind("at ", 0), 0u) << sVenue;
    EXPECT_EQ(Shown(Control(kTestSeriesScreen, 25)), FeLowerText(TeamGetById(iEngland)->m_pszShortName));
    FeButtonSendMsg(Control(kTestSeriesScreen, 12), MsgXPress);
    ASSERT_EQ(Current(), kTestSeriesReselectScreen);
    EXPECT_EQ(Shown(Control(kTestSeriesReselectScreen, 1)), "england");
    EXPECT_FALSE(FeButtonIsEnabled(Control(kTestSeriesReselectScreen, 2)) > 0) << "a computer side";
    FeButtonSendMsg(Control(kTestSeriesReselectScreen, 1), MsgXPress);
    ASSERT_EQ(Current(), kSquadSelectScreen);
    EXPECT_TRUE(SquadSelectIsSquadFull()) << "the stored squad";
    FeButtonSendMsg(Control(kSquadSelectScreen, 93), MsgXPress);
    EXPECT_EQ(Current(), kTestSeriesReselectScreen);
}

}  // namespace
