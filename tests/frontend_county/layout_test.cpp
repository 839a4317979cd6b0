// The county screens as the generated layouts make them, loaded from the build's pack by the
// front end's own screen-set loader: the way in from the main menu through the game modes,
// the championship's settings toggles, the team select screen and the start of a
// championship with Kent played by a user, the day screen it shows, and the scorecard
// reached from it. Messages go to the real controls, so the handlers their bindings name run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/match/record/record.h"
#include "lib/system/pack/pack.h"
#include "lib/tournament/tournament.h"
#include "tests/femenu/menu_engine_fixture.h"

namespace {

// Walks a single path through the county screens by sending button messages to controls and
// checking the current screen id, control texts and tournament record after each step. The fixture
// installs the data pack once for the suite, then gives each test a fresh memory pool, zeroed
// tournament and match records and a newly loaded screen set. The steps depend on each other: a
// press leaves the screen that the next lookup needs, so screen changes are asserted before going
// on.
std::string Shown(const FeButton* ps)
{
    const char* psz = FeButtonGetText(ps);
    // A std::string cannot be built from a null pointer, so a control without text compares as
    // "(none)" and a mismatch prints readably.
    return psz != nullptr ? psz : "(none)";
}

class CountyLayoutTest : public MenuEngineTest {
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
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be checked here before building on it.
        if (HasFatalFailure())
            return;
        // The pool must be in place before the screen set is loaded, and it outlives the screens:
        // TearDown frees them first and only then detaches it.
        m_pPool.reset(new uint8_t[kPoolBytes]);
        ZarnMemSysInit(m_pPool.get(), kPoolBytes);
        memset(&FeGetRoot()->msTournament, 0, sizeof(CRICKETTOURNAMENT));
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        FeSetCommandHook(FeExecuteCommand);
        FeLoadRequest sRequest;
        // The bar separates two set names, which is why the loader is expected to report 2.
        FeSetLoadRequest(&sRequest, "frame|mainmenu", 0, FELOAD_MAKE_CURRENT | FELOAD_FREE_OLD);
        int iLoaded = 0;
        m_sLog.TakeDuring([&] { iLoaded = FeLoadScreenSet(&sRequest); });
        ASSERT_EQ(iLoaded, 2);
    }
    void TearDown() override
    {
        FeRoot* ps = FeGetRoot();
        // Free the list while the pool is still installed, then clear the root's pointers so that
        // none is left aimed at a freed screen.
        FeScreenListFree(ps->mpScreenList);
        ps->mpScreenList = nullptr;
        ps->mpCurrentScreen = nullptr;
        ps->mpFrameScreen = nullptr;
        ZarnMemSysInit(nullptr, 0);
        FeSetCommandHook(nullptr);
        MenuEngineTest::TearDown();
    }

    // Gives -1 when no screen is current, so a comparison with an expected id fails instead of
    // dereferencing null.
    static int Current(void)
    {
        const FeScreen* ps = FeGetRoot()->mpCurrentScreen;
        return ps != nullptr ? ps->usId : -1;
    }
    // The control of window 0 of the screen, which must be laid out.
    static FeButton* Control(int iScreen, int iId)
    {
        FeButton* ps = FeGetScreenButton(iScreen, 0, iId);
        // ASSERT macros cannot be used in a function that returns a value, so a missing control is
        // recorded as a failure and null still goes back to the caller.
        EXPECT_NE(ps, nullptr) << "screen " << iScreen << " control " << iId;
        return ps;
    }

    // 4u << 20 is 4,194,304 bytes, or 4 MiB.
    static constexpr size_t kPoolBytes = 4u << 20;
    std::unique_ptr<uint8_t[]> m_pPool;
};

// One test: loading the set is most of its time.
TEST_F(CountyLayoutTest, FromTheMainMenuToAChampionshipWithKentPlayedByAUser)
{
    SCOPED_TRACE("the county menu");
    SetCurrentScreen(0);
    ASSERT_NE(Control(0, 2), nullptr);
    FeButtonSendMsg(Control(0, 2), MsgXPress);
    ASSERT_EQ(Current(), 11) << "the game modes";
    FeButtonSendMsg(Control(11, 5), MsgXPress);
    ASSERT_EQ(Current(), 15);
    EXPECT_STREQ(Control(15, 10)->sText.pszTexture, "ec_champ") << "the focused entry's picture";
    // Hovering alone must change the picture; no press is sent and the screen stays 15.
    FeButtonSendMsg(Control(15, 6), MsgMouseOver);
    EXPECT_STREQ(Control(15, 10)->sText.pszTexture, "ec_ncl");
    FeButtonSendMsg(Control(15, 5), MsgXPress);
    ASSERT_EQ(Current(), 27);

    SCOPED_TRACE("the championship's settings");
    FeButton* psSeason = Control(27, 15);
    FeButton* psDivisions = Control(27, 7);
    ASSERT_EQ(Shown(psSeason), "2003");
    FeButtonSendMsg(psSeason, MsgL1Press);
    EXPECT_EQ(Shown(psSeason), "custom");
    // The custom season unlocks these three settings.
    for (int iId : {7, 6, 8})
        EXPECT_TRUE(FeButtonIsEnabled(Control(27, iId)) > 0) << iId;
    // Move the divisions off "2003" first, so that the season's return below is seen to reset them
    // as well as lock them.
    FeButtonSendMsg(psDivisions, MsgR1Press);
    EXPECT_EQ(Shown(psDivisions), "random");
    FeButtonSendMsg(psSeason, MsgR1Press);
    EXPECT_EQ(Shown(psSeason), "2003");
    EXPECT_EQ(Shown(psDivisions), "2003");
    for (int iId : {7, 6, 8})
        EXPECT_FALSE(FeButtonIsEnabled(Control(27, iId)) > 0) << iId;
    FeButtonSendMsg(Control(27, 20), MsgXPress);
    ASSERT_EQ(Current(), 30);

    SCOPED_TRACE("team select and the start");
    FeButton* psKent = Control(30, 4);
    ASSERT_EQ(Shown(psKent), "cpu");
    FeButtonSendMsg(psKent, MsgXPress);
    EXPECT_EQ(Shown(psKent), "user");
    FeButtonSendMsg(Control(30, 95), MsgMouseOver);
    EXPECT_EQ(Shown(Control(30, 105)), "0");
    FeButtonSendMsg(Control(30, 95), MsgXPress);
    ASSERT_EQ(Current(), 31);
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    EXPECT_EQ(r.eType, (uint32_t)TT_COUNTY_CHAMPIONSHIP);
    EXPECT_EQ(r.eMode, (uint32_t)TM_DEFAULT);
    EXPECT_EQ(TournamentIsHuman(&r, 14), 1u);
    const std::string sDivision = Shown(Control(31, 19));
    EXPECT_TRUE(sDivision == "division 1" || sDivision == "division 2") << sDivision;
    const std::string sVenue = Shown(Control(31, 18));
    // rfind with position 0 matches only at the start, making this a prefix test; a size above 3
    // then proves that a ground's name follows "at ".
    EXPECT_EQ(sVenue.rfind("at ", 0), 0u) << sVenue;
    EXPECT_GT(sVenue.size(), 3u);
    // Expected values come from the tournament's own next game, so no particular fixture is
    // assumed: control 200 carries TeamB's badge, control 25 TeamA's short name in lower case.
    const GENERICMATCH* psFirst = TournamentNextUnplayedGame(&r);
    ASSERT_NE(psFirst, nullptr);
    EXPECT_STREQ(Control(31, 200)->sText.pszTexture, TeamGetById(psFirst->TeamB)->m_pszBadge);
    EXPECT_EQ(Shown(Control(31, 25)), FeLowerText(TeamGetById(psFirst->TeamA)->m_pszShortName));

    SCOPED_TRACE("the scorecard and back");
    FeButtonSendMsg(Control(31, 41), MsgXPress);
    ASSERT_EQ(Current(), 38);
    FeButtonSendMsg(Control(38, 1), MsgR1Press);
    EXPECT_EQ(Shown(Control(38, 1)), "batting");
    // Triangle goes to the screen itself rather than to a control, and must lead back to the day
    // screen.
    FeScreenSendMsg(FeGetRoot()->mpCurrentScreen, MsgTrianglePress);
    EXPECT_EQ(Current(), 31);
}

}  // namespace
