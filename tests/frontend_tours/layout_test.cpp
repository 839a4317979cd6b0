// The foreign tours as the generated layouts make them, loaded from the build's pack by the
// front end's own screen-set loader over the generated database: from the main menu through
// the game modes to the tour map, the caribbean tour chosen and started for India, its day
// screen, every fixture simulated and recorded to the end, and the completed tour's screen.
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
#include "lib/frontend/tourney/tourney.h"
#include "lib/frontend/tours/tours.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/sim/sim.h"
#include "lib/system/pack/pack.h"
#include "lib/tournament/tournament.h"
#include "tests/femenu/menu_engine_fixture.h"
#include "tests/frontend_tours/simulate.h"
#include "tests/match_sim/sim_fixture.h"

namespace {

// One long test presses the real controls and then reads back what the screens show, so each step
// depends on the state left by the one before. The fixture installs the pack once for the suite,
// and for each test loads the database, gives the game a memory pool and loads the screens into
// the global root that the helpers look controls up in. A background thread empties the log from
// before the load until TearDown. Shown, LaidTexture and LaidLit turn a control into values that
// can be compared.
std::string Shown(const FeButton* ps)
{
    const char* psz = FeButtonGetText(ps);
    return psz != nullptr ? psz : "(none)";
}

class ToursLayoutTest : public MenuEngineTest {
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
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked for here.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
        m_pPool.reset(new uint8_t[kPoolBytes]);
        ZarnMemSysInit(m_pPool.get(), kPoolBytes);
        memset(&FeGetRoot()->msTournament, 0, sizeof(CRICKETTOURNAMENT));
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        // Commands sent by the buttons reach the front end through this hook; TearDown takes it
        // out again.
        FeSetCommandHook(FeExecuteCommand);
        // The loader logs every screen it reads, and each recorded fixture its lines: the
        // lines are taken as they come, so that a full log queue never holds them up.
        m_sDrain = std::thread([this] {
            // Sleeps for a millisecond when the log is empty and otherwise takes again at once.
            // Since the lines are thrown away here, a test of this class cannot check for
            // messages.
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
        // The screens are freed while the memory pool is still in place, and the root's pointers
        // are cleared so that nothing reaches a freed screen.
        FeScreenListFree(ps->mpScreenList);
        ps->mpScreenList = nullptr;
        ps->mpCurrentScreen = nullptr;
        ps->mpFrameScreen = nullptr;
        ps->mpSquadHoverList = nullptr;
        ZarnMemSysInit(nullptr, 0);
        FeSetCommandHook(nullptr);
        SimRestoreDemoDatabase();
        // SetUp may have returned before the thread was started, hence the check. The flag is set
        // before the join, or the join would wait for ever; a thread left unjoined would end the
        // program when the fixture is destroyed.
        if (m_sDrain.joinable()) {
            m_bStop.store(true);
            m_sDrain.join();
        }
        MenuEngineTest::TearDown();
    }

    static int Current(void)
    {
        // With no current screen the answer is -1, so a failed comparison prints a number and does
        // not crash.
        const FeScreen* ps = FeGetRoot()->mpCurrentScreen;
        return ps != nullptr ? ps->usId : -1;
    }
    static FeButton* Control(int iScreen, int iId)
    {
        FeButton* ps = FeGetScreenButton(iScreen, 0, iId);
        // Reports a missing control without ending the test, so the null is still returned to the
        // caller.
        EXPECT_NE(ps, nullptr) << "screen " << iScreen << " control " << iId;
        return ps;
    }

    // 4 MiB, or 4,194,304 bytes.
    static constexpr size_t kPoolBytes = 4u << 20;
    std::unique_ptr<uint8_t[]> m_pPool;
    std::thread m_sDrain;
    // Atomic because the test's thread sets it while the drain thread reads it.
    std::atomic<bool> m_bStop{false};
};

std::string LaidTexture(const FeButton* ps)
{
    return ps != nullptr && ps->sText.pszTexture != nullptr ? ps->sText.pszTexture : "(none)";
}

bool LaidLit(const FeButton* ps)
{
    // Lit means the text colour 255, 174, 0; alpha is not compared.
    return ps != nullptr && ps->sText.sTextColour.red == 255 && ps->sText.sTextColour.green == 174 &&
           ps->sText.sTextColour.blue == 0;
}

// One test: loading the set is most of its time.
TEST_F(ToursLayoutTest, FromTheMainMenuThroughTheCaribbeanTourToItsEnd)
{
    // The traces share the function's scope and pile up, so a late failure also lists the earlier
    // stages; the last one named is where it happened.
    SCOPED_TRACE("the way in");
    SetCurrentScreen(0);
    FeButtonSendMsg(Control(0, 2), MsgXPress);
    ASSERT_EQ(Current(), 11);
    FeButtonSendMsg(Control(11, 7), MsgXPress);
    ASSERT_EQ(Current(), kTourSelectScreen);
    FeButton* psTour = Control(kTourSelectScreen, 2);
    EXPECT_EQ(Shown(psTour), "long australia tour");
    EXPECT_TRUE(FeButtonIsVisible(Control(kTourSelectScreen, 14)));
    EXPECT_FALSE(FeButtonIsVisible(Control(kTourSelectScreen, 10)));
    // Two presses to the right move the choice from the first tour to the third.
    FeButtonSendMsg(psTour, MsgR1Press);
    FeButtonSendMsg(psTour, MsgR1Press);
    EXPECT_EQ(Shown(psTour), "caribbean tour");
    EXPECT_TRUE(FeButtonIsVisible(Control(kTourSelectScreen, 10)));
    EXPECT_EQ(FeGetScreenWindow(kTourSelectScreen, 10)->pfnTick, FeWindowGrowTick);
    // Five more to the right and then five back to the left must end on the caribbean tour again,
    // as that is the one the X press below starts.
    for (int i = 0; i < 5; ++i)
        FeButtonSendMsg(psTour, MsgR1Press);
    EXPECT_EQ(Shown(psTour), "one day circuit tour");
    EXPECT_EQ(LaidTexture(Control(kTourSelectScreen, 13)), "ft_map_h");
    for (int i = 0; i < 5; ++i)
        FeButtonSendMsg(psTour, MsgL1Press);
    EXPECT_EQ(LaidTexture(Control(kTourSelectScreen, 13)), "ft_map_d");
    FeButtonSendMsg(psTour, MsgXPress);
    ASSERT_EQ(Current(), 154);

    SCOPED_TRACE("the touring side");
    FeButton* psSide = Control(154, 2);
    EXPECT_EQ(Shown(psSide), "england");
    FeButtonSendMsg(psSide, MsgR1Press);
    EXPECT_EQ(Shown(psSide), "india");
    FeButtonSendMsg(Control(154, 20), MsgXPress);
    ASSERT_EQ(Current(), kSquadSelectScreen);
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    ASSERT_EQ(r.eType, (uint32_t)TT_CARIBBEAN_TOUR);
    // The team is looked up by name, so the check does not depend on its number in the generated
    // database.
    EXPECT_EQ((int)r.CaribbeanTour.TouringTeam, TeamFind(TeamCompareName, "india"));

    SCOPED_TRACE("the day screen");
    constexpr int kDay = 143;
    // The squad screen is still the current one; starting the tour has already filled the day
    // screen, which is read here before it is shown.
    EXPECT_EQ(Shown(Control(kDay, 17)), "at kingston");
    EXPECT_EQ(Shown(Control(kDay, 18)), "jan 22");
    EXPECT_EQ(Shown(Control(kDay, 21)), "january");
    EXPECT_TRUE(LaidLit(Control(kDay, 72)));
    EXPECT_EQ(Shown(FeGetScreenButton(kDay, kTourMeterText, 2)), "0.0%");
    EXPECT_GT(FeButtonIsEnabled(Control(kDay, 9)), 0);

    SCOPED_TRACE("every fixture simulated and recorded");
    int iFixtures = 0;
    // Recording a fixture makes the next call return a later one, and null ends the loop. The
    // limit of 40 stops it if a fixture never becomes played.
    for (const GENERICMATCH* ps = TournamentNextUnplayedGame(&r); ps != nullptr && iFixtures < 40;
         ps = TournamentNextUnplayedGame(&r), ++iFixtures) {
        SimulateTourFixture(ps);
        // Records the simulated match in the tour and goes back to the day screen, which has to be
        // current again after each fixture.
        FTourCaribbeanUpdateAfterMatch(1);
        ASSERT_EQ(Current(), kDay);
    }
    EXPECT_EQ(iFixtures, 17);
    EXPECT_EQ(Shown(Control(kDay, 17)), "finished");
    // With no fixture left to describe, the controls that describe one have to be hidden.
    for (int iId : {15, 16, 18, 19, 21, 24, 25, 200, 201})
        EXPECT_FALSE(FeButtonIsVisible(Control(kDay, iId))) << iId;
    const float fRate = FTourGetSuccessRate();
    char szRate[16];
    // The rate comes out of the simulated results, so the expected text is formatted from it and
    // not written down.
    snprintf(szRate, sizeof(szRate), "%.1f%%", fRate);
    EXPECT_EQ(Shown(FeGetScreenButton(kDay, kTourMeterText, 2)), szRate);
    // The bar is two units wide for each percent: a rate of 58 gives a width of 116.
    EXPECT_FLOAT_EQ(FeGetScreenWindow(kDay, kTourMeterBar)->fWidth, 2.0f * fRate);

    SCOPED_TRACE("the completed tour");
    // FTourGetSuccessRate never returns less than the stored best, so this holds the rate at 80 or
    // more whatever the simulated matches gave, before the button leads on to the completed tour's
    // screen.
    r.CaribbeanTour.m_fBestSuccessRate = 80.0f;
    FeButtonSendMsg(Control(kDay, 9), MsgXPress);
    ASSERT_EQ(Current(), 222);
    EXPECT_EQ(Shown(Control(222, 11)), "india");
    EXPECT_EQ(LaidTexture(Control(222, 7)), TeamGetById(TeamFind(TeamCompareName, "india"))->m_pszBadge);
}

}  // namespace
