// The screen jumps of the menus, the play-now entry with its sample save, and the
// controller-select screen of play now, over screens built here and pads injected through
// the input layer.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/venue/venue.h"
#include "lib/tournament/tournament.h"
#include "lib/system/pack/pack.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "platform/input/input.h"
#include "tests/femenu/menu_engine_fixture.h"
#include "tools/packbuild/packwrite.h"

// The standings screen's parts, as a test sets them.
static std::string g_sStandingsTitle, g_sStandingsGroups;
// Pages and groups are answers handed out through the functions' pointer arguments. The fill count
// runs the other way: FillListControlWithStandings raises it and the test zeroes it before the
// call it watches.
static int g_iStandingsPages = 0, g_iStandingsGroups = 0, g_iStandingsFills = 0;
// The tournament is ignored, so the caption and the page count come from the globals alone. The
// pointer returned leads into the global string and holds until a test assigns that string again.
const char* FeGetStandingsTitle(const CRICKETTOURNAMENT*, int* piPages)
{
    *piPages = g_iStandingsPages;
    return g_sStandingsTitle.c_str();
}
const char* FeGetStandingsGroupCaptions(const CRICKETTOURNAMENT*, int* piGroups)
{
    *piGroups = g_iStandingsGroups;
    return g_sStandingsGroups.c_str();
}
// Just counts the call and leaves the list and the toggles alone, so a test can tell whether the
// transition got as far as filling the standings.
void FillListControlWithStandings(CRICKETTOURNAMENT*, FeListControl*, FeButton*, FeButton*, FeButton*)
{
    ++g_iStandingsFills;
}

// The digest "play now" expects: the shipped sample save's unless a test says otherwise.
static std::string g_sNavigateDigest;
// Hands out the global's own characters, so a test that edits the string in place changes the
// digest expected by the next "play now".
const char* FeDemoSaveDigest(void)
{
    return g_sNavigateDigest.c_str();
}

namespace {

// The digest the game is built with, from the header the build generated beside the pack.
std::string BuiltDigest(void)
{
    // Without the variable the path starts at "/generated", the open fails, the text stays empty
    // and the search below finds nothing. The result is then an empty string, which SetUp stops on
    // by its length check.
    const char* pszBuild = std::getenv("TV_BUILD_DIR");
    std::ifstream sFile(std::string(pszBuild != nullptr ? pszBuild : "") + "/generated/demo_save_digest.h");
    std::stringstream sText;
    sText << sFile.rdbuf();
    const std::string s = sText.str();
    const size_t uAt = s.find("TV_DEMO_SAVE_DIGEST \"");
    // The text searched for is 21 characters long, its opening quote included, so the digest
    // starts at uAt + 21. It is 32 hex digits, the length of an MD5 written out.
    return uAt == std::string::npos ? std::string() : s.substr(uAt + 21, 32);
}

// Each test starts with the player database read from the built pack, seventeen empty screens in
// the root's list, screen 0 current and an exhibition as the competition. No pack is left
// installed, so a test installs the one it needs.
class NavigateTest : public MenuPoolTest {
protected:
    void SetUp() override
    {
        MenuPoolTest::SetUp();
        // An ASSERT in the base SetUp returns from that function alone. Without this check the
        // steps below would run on an engine or a pool that did not start.
        if (HasFatalFailure())
            return;
        g_sNavigateDigest = BuiltDigest();
        // Catches a header that is missing or has no digest here, before a test could take the
        // failed comparison for a refused save.
        ASSERT_EQ(g_sNavigateDigest.size(), 32u);
        // The generated player database, from the built pack.
        const char* pszBuild = std::getenv("TV_BUILD_DIR");
        // A std::string must not be built from a null pointer, so the variable is checked before
        // it is joined to the pack's path.
        ASSERT_NE(pszBuild, nullptr);
        m_sPack = std::string(pszBuild) + "/Data/cricket_pc.gob";
        ASSERT_EQ(hpf_install(m_sPack.c_str()), 1);
        // TearDown leaves the player and team tables as they are, and the play-now test reads a
        // whole save over them. They are cleared here so that the load starts from the same state
        // in every test.
        PlayerDbClear();
        TeamListResetAll();
        ASSERT_EQ(PlayerDbLoad((std::string(FeGetDataRoot()) + kPlayerDbFileName).c_str()), 0);
        // The database is in memory by now. The pack is closed because the tests install packs of
        // their own and check that the install answers 1.
        hpf_shutdown();
        FeRoot* psRoot = FeGetRoot();
        // The ring's nodes come from the small-block pool, so the list can be made only after
        // MenuPoolTest::SetUp has set the pool up.
        psRoot->mpScreenList = FeListNodeAlloc();
        for (int iId : {0, 11, 13, 14, 27, 28, 29, 48, 49, 64, 65, 75, 86, 193, 194, 237, 246})
            AddScreen(iId);
        // Has to follow the loop, as the screen is looked up in the list just filled. Tests that
        // expect a refused jump compare against this screen 0.
        psRoot->mpCurrentScreen = FeFindScreen(psRoot->mpScreenList, 0);
        psRoot->msTournament.eType = TT_EXHIBITION;
        MatchSetupReset();
    }
    // Undoes SetUp from the outside in: the pads, then the screens and the root's fields, then the
    // pack, and last the pool and the engine that the screens' memory came from.
    void TearDown() override
    {
        // Set by Pads() once PadInit has succeeded, so a test that uses no controllers skips this
        // part.
        if (m_bPads) {
            PadShutdown();
            PlatInputInjectEnable(0);
        }
        FeRoot* psRoot = FeGetRoot();
        // Must come before the base TearDown, which takes away the pool and the engine's memory
        // functions. The root outlives the test, so its pointers are cleared as well and the next
        // test cannot meet a freed screen.
        FeScreenListFree(psRoot->mpScreenList);
        psRoot->mpScreenList = nullptr;
        psRoot->mpCurrentScreen = nullptr;
        // The jump tests change the boot flag and the competition. Both live in the root and would
        // otherwise carry over into the next test.
        psRoot->miFirstBoot = 0;
        memset(&psRoot->msTournament, 0, sizeof(psRoot->msTournament));
        hpf_shutdown();
        MenuPoolTest::TearDown();
    }

    // Makes a screen with an empty window ring and hands it to the root's list, which owns it from
    // then on: TearDown frees it with the list, so a test must not destroy it. The screen is not
    // made current.
    FeScreen* AddScreen(int iId)
    {
        FeScreen* ps = (FeScreen*)RwMalloc(sizeof(FeScreen));
        FeScreenInit(ps, iId);
        ps->pWindows = FeListNodeAlloc();
        FeListAddItem(FeGetRoot()->mpScreenList, ps, iId);
        return ps;
    }

    static int Current()
    {
        FeScreen* ps = FeGetRoot()->mpCurrentScreen;
        // Screen 0 is a real screen here, so having no current screen is shown by -1.
        return ps != nullptr ? ps->usId : -1;
    }

    bool m_bPads = false;
    std::string m_sPack;
};

TEST_F(NavigateTest, EachJumpGoesToItsScreen)
{
    struct S_Jump {
        const char* pszName;
        FeHandler pfn;
        int iScreen;
    };
    const S_Jump asJumps[] = {
        {"OnGoToGameModes", OnGoToGameModes, 11},
        {"OnGoToEnglishCountyMain", OnGoToEnglishCountyMain, 14},
        {"OnGoToAustralianStateMain", OnGoToAustralianStateMain, 13},
        {"OnGoToEnglishChampionshipSettings", OnGoToEnglishChampionshipSettings, 27},
        {"OnGoToEnglish1DaySettings", OnGoToEnglish1DaySettings, 28},
        {"OnGoToEnglishKnockoutSettings", OnGoToEnglishKnockoutSettings, 29},
        {"OnGoToAustralianStateShieldSettings", OnGoToAustralianStateShieldSettings, 64},
        {"OnGoToAustralianState1DaySettings", OnGoToAustralianState1DaySettings, 65},
        {"OnPressStartX", OnPressStartX, 0},
    };
    for (const S_Jump& s : asJumps) {
        // Screen 246 is the target of no row in the table, so a handler that stays where it is
        // shows up as a wrong screen. It is set again for each row because the jump before has
        // moved on.
        SetCurrentScreen(246);
        EXPECT_EQ(s.pfn(nullptr), FE_HANDLED) << s.pszName;
        EXPECT_EQ(Current(), s.iScreen) << s.pszName;
    }
    // The quit handlers of the county and state competitions are the press-start handler.
    for (const char* pszName : {"OnQuitEnglishCountyChampionship", "OnQuitEnglishCounty1Day",
                                "OnQuitEnglishCountyKnockout", "OnQuitAustralianStateShield",
                                "OnQuitAustralianState1Day"}) {
        // The handler is found by its name and compared by address. Its jump to screen 0 needs no
        // check of its own, as OnPressStartX is the last row of the table above.
        const S_FeHandlerName* ps = FeFindHandlerByName(pszName);
        ASSERT_NE(ps, nullptr) << pszName;
        EXPECT_EQ(ps->pfnHandler, OnPressStartX) << pszName;
    }
}

TEST_F(NavigateTest, JumpsThatDependOnTheBootAndTheCompetition)
{
    // The name entry's back goes to the user choice until the main menu was shown.
    FeGetRoot()->miFirstBoot = 1;
    // With the boot flag at 1 the way back leads to screen 75, with 0 to screen 193. The same
    // handler is called both times and nothing but the flag differs.
    EXPECT_EQ(OnProfileNameEntryTriangle(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), 75);
    FeGetRoot()->miFirstBoot = 0;
    EXPECT_EQ(OnProfileNameEntryTriangle(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), 193);

    // Outside the county season the standings' square stays and the knockout's back goes
    // to the fixtures.
    SetCurrentScreen(246);
    // The press is reported as handled even when it leads nowhere, so the current screen is what
    // tells the two cases apart.
    EXPECT_EQ(OnStandingsSquarePress(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), 246);
    EXPECT_EQ(OnEcKnockoutFixturesTriangle(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), 48);
    // The same two presses now lead to 49 and 194 where they gave 246 and 48 before; the
    // competition type is the only thing changed.
    FeGetRoot()->msTournament.eType = TT_ENGLISH_COUNTY_SEASON;
    EXPECT_EQ(OnStandingsSquarePress(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), 49);
    EXPECT_EQ(OnEcKnockoutFixturesTriangle(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), 194);
}

// The live records a save writes, as bytes.
std::vector<uint8_t> LiveRecords()
{
    std::vector<uint8_t> auc;
    // Appends the raw bytes of one record. Pointers inside a record are copied as they stand, so
    // two results can be compared within one run but not kept for another.
    auto Add = [&](const void* p, size_t u) {
        auc.insert(auc.end(), (const uint8_t*)p, (const uint8_t*)p + u);
    };
    // The match, the tournament, all the players and all the teams go into one vector, so a single
    // comparison covers everything a load could touch.
    Add(MatchGetRecord(), sizeof(CRICKETMATCH));
    Add(&FeGetRoot()->msTournament, sizeof(CRICKETTOURNAMENT));
    Add(PlayerDbGetTable(), sizeof(CRICKETPLAYER) * kPlayerDbCount);
    Add(TeamListGetTable(), sizeof(CRICKETTEAMLIST) * kTeamCount);
    return auc;
}

TEST_F(NavigateTest, PlayNowLoadsOnlyTheSampleSaveItExpects)
{
    // The shipped sample save: the digest the game is built with is the file's.
    const std::string sPath = std::string(FeGetDataRoot()) + kFeDemoSaveName;
    ASSERT_EQ(hpf_install(m_sPack.c_str()), 1);
    char szDigest[kFeMd5HexBytes];
    EXPECT_EQ(FeFileMd5Hex(sPath.c_str(), szDigest), g_sNavigateDigest);
    // Sized for exactly one save block. The read below asks for items of one byte and must return
    // the full count, so a file that is too short fails there.
    std::vector<uint8_t> aucSave(sizeof(S_UserSaveBlock));
    S_HpfFile* psFile = hpf_open(sPath.c_str(), "rb");
    ASSERT_NE(psFile, nullptr);
    ASSERT_EQ(hpf_read(aucSave.data(), 1, aucSave.size(), psFile), aucSave.size());
    hpf_close(psFile);
    hpf_shutdown();
    // Points into aucSave, whose bytes are compared again at the end of the test. That vector must
    // therefore be neither changed nor resized; the spoilt version is made in a copy.
    S_UserSaveBlock* psShipped = (S_UserSaveBlock*)aucSave.data();
    EXPECT_EQ(psShipped->m_iKind, USER_SAVE_KIND_BETWEEN);
    EXPECT_EQ(psShipped->m_iVersion, kUserSaveVersion);

    // A copy that differs in one byte, and a pack without the file: nothing is read and the
    // main menu stays.
    std::vector<uint8_t> aucBad = aucSave;
    // Flips one bit inside the match record. The length, kind and version stay right, so the
    // digest is what gives the copy away.
    aucBad[offsetof(S_UserSaveBlock, m_sMatch) + 100] ^= 1;
    const std::string sKey = std::string("\\Frontend\\") + kFeDemoSaveName;
    std::string sError;
    ASSERT_TRUE(PackWriteMembers({{sKey, aucBad}}, "navigate_bad.gob", &sError)) << sError;
    ASSERT_TRUE(PackWriteMembers({{"\\Frontend\\other.sav", aucSave}}, "navigate_none.gob", &sError)) << sError;
    // Values the sample save does not hold: its ground is 23 and its competition an exhibition. A
    // load that went ahead would be seen in both.
    MatchGetRecord()->m_usStadium = 5;
    FeGetRoot()->msTournament.eType = TT_WORLD_CHAMPIONSHIP;
    for (const char* pszPack : {"navigate_bad.gob", "navigate_none.gob"}) {
        SCOPED_TRACE(pszPack);
        ASSERT_EQ(hpf_install(pszPack), 1);
        // Taken after the two marks above and anew for each pack, so the comparison covers just
        // the one call to OnGoToPlayNow.
        const std::vector<uint8_t> aucBefore = LiveRecords();
        // The log is counted from the last call to Logged, so this one discards what came before
        // and the check below sees the lines of OnGoToPlayNow alone.
        Logged("");
        EXPECT_EQ(OnGoToPlayNow(nullptr), FE_HANDLED);
        EXPECT_EQ(Current(), 0);
        // Compared with == inside EXPECT_TRUE so that a failure does not print lists of record
        // bytes.
        EXPECT_TRUE(LiveRecords() == aucBefore);
        EXPECT_EQ(Logged("(OnGoToPlayNow)"), 1);
        hpf_shutdown();
    }

    // The sample save itself, its digest compared without regard to case: read into the
    // records, and the controller choice opens.
    for (char& c : g_sNavigateDigest)
        c = (char)toupper((unsigned char)c);
    // The digest was raised to capitals in place, so FeDemoSaveDigest already returns the new
    // spelling. SetUp reads it from the header again for the next test.
    ASSERT_EQ(hpf_install(m_sPack.c_str()), 1);
    EXPECT_EQ(OnGoToPlayNow(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), 86);
    // The record is the file's, marked resumed, with the current innings' cards pointed at.
    CRICKETMATCH sExpected;
    // Copied as bytes, padding included, because the memcmp below compares padding too. The steps
    // that follow make the changes a load makes on top of what the file holds.
    memcpy(&sExpected, &psShipped->m_sMatch, sizeof sExpected);
    sExpected.m_iResumed = 1;
    // Worked out first, as both cards and both team fields are chosen by this innings number.
    const int iInnings = MatchCurrentInnings(&sExpected);
    MatchSetBattingCard(&sExpected, iInnings);
    MatchSetBowlingCard(&sExpected, iInnings);
    sExpected.m_iBattingTeam = MatchGetBattingTeam(&sExpected, iInnings);
    sExpected.m_iBowlingTeam = MatchGetBowlingTeam(&sExpected, iInnings);
    EXPECT_EQ(memcmp(MatchGetRecord(), &sExpected, sizeof(CRICKETMATCH)), 0);
    EXPECT_EQ(memcmp(PlayerDbGetTable(), psShipped->m_asPlayers, sizeof(psShipped->m_asPlayers)), 0);
    // Was set to the world championship before the refused packs, so finding an exhibition proves
    // that the tournament record was read along with the match.
    EXPECT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_EXHIBITION);
}

// The sample save's match: a one-day international of two strong test nations at Lord's in
// the sun, between computer sides.
TEST_F(NavigateTest, TheSampleSaveHoldsAOneDayInternationalAtLords)
{
    ASSERT_EQ(hpf_install(m_sPack.c_str()), 1);
    // Reads the save directly instead of through OnGoToPlayNow, so this test looks at the contents
    // alone and no screen or controller choice is involved.
    ASSERT_EQ(UserReadSaveFromPack((std::string(FeGetDataRoot()) + kFeDemoSaveName).c_str()), 1);
    const CRICKETMATCH* psMatch = MatchGetRecord();
    EXPECT_EQ(psMatch->m_usStadium, 23);
    EXPECT_EQ(psMatch->m_asTeam[0].m_iTeamId, TEAM_AUSTRALIA);
    EXPECT_EQ(psMatch->m_asTeam[1].m_iTeamId, TEAM_ENGLAND);
    EXPECT_EQ(psMatch->m_iSky, (uint32_t)kSkySunny);
    EXPECT_EQ(psMatch->m_ucInningsCount, 2);
    EXPECT_EQ(psMatch->m_ucDays, 1);
    // The match record gives the team ids; the level is looked up in the team table, which this
    // test has just had read from the save.
    EXPECT_EQ(TeamGetById(TEAM_AUSTRALIA)->m_uLevel, 0u);
    EXPECT_EQ(TeamGetById(TEAM_ENGLAND)->m_uLevel, 0u);
}

// Screen 86's window 0: the badges, names and the four controllers' icons.
class ControllerSelectTest : public NavigateTest {
protected:
    // Builds the window by hand on screen 86 of the list NavigateTest made, so the base SetUp has
    // to run first.
    void SetUp() override
    {
        NavigateTest::SetUp();
        if (HasFatalFailure())
            return;
        m_psScreen = FeFindScreen(FeGetRoot()->mpScreenList, 86);
        m_psWindow = (FeWindow*)RwMalloc(sizeof(FeWindow));
        FeWindowInit(m_psWindow);
        m_psWindow->iId = 0;
        m_psWindow->pButtons = FeListNodeAlloc();
        FeListAddItem(m_psScreen->pWindows, m_psWindow, 0);
        // FeListAddItem is given the ring and not the screen, so the screen's own window count has
        // to be raised separately.
        m_psScreen->ucWindowCount++;
        m_psScreen->pCurrentWindow = m_psWindow;
        // 200 and 201 are the badges and 4 and 5 the names. The icons go up in twos from 11, so
        // controller n has icon 11 + 2n: controller 2 has icon 15.
        for (int iId : {200, 201, 4, 5, 11, 13, 15, 17}) {
            FeButton* ps = MenuTestNewControl(iId == 4 || iId == 5 ? FEBT_TEXTBUTTON : FEBT_IMAGEBUTTON, iId);
            // An x of 256 is the middle column. The ticks move an icon to 128 for the left side
            // and to 384 for the right, so an icon still at 256 is either free or untouched.
            FeButtonSetPosition(ps, 256, 100);
            FeButtonListAdd(m_psWindow->pButtons, ps);
        }
    }

    FeButton* Control(int iId) { return ListFindButton(m_psWindow->pButtons, iId); }

    // A keyboard and a pad for controllers 0 and 1; controllers 2 and 3 have none.
    void Pads()
    {
        // Injection is turned on and both devices are added before PadInit, so that the pad layer
        // finds them when it starts.
        PlatInputInjectEnable(1);
        m_iKeyboard = PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "keyboard", 0);
        m_iJoystick = PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "pad", 0);
        // Also tells TearDown that there are pads to shut down and injection to turn off.
        m_bPads = PadInit(nullptr, nullptr) != nullptr;
        ASSERT_TRUE(m_bPads);
        // All four controllers are set outright, so the tests do not depend on how PadInit shares
        // the devices out.
        PadSetPlayerPad(0, PadFindByDevice(kPadDeviceKeyboard));
        PadSetPlayerPad(1, PadFindByDevice(kPadDeviceJoystick));
        PadSetPlayerPad(2, nullptr);
        PadSetPlayerPad(3, nullptr);
        ASSERT_NE(PadGetPlayerPad(0), nullptr);
        ASSERT_NE(PadGetPlayerPad(1), nullptr);
    }

    // The keyboard's arrow held for one update (scan codes 203 left, 205 right).
    void Key(int iScanCode, FeHandler pfn)
    {
        // The handlers read the pad's state and not the key, so an update must come between the
        // press and the call. The release needs an update too, or the arrow would still count as
        // held in the next step.
        PlatInputInjectKey(m_iKeyboard, iScanCode, 1);
        PadUpdate(0.0f);
        EXPECT_EQ(pfn(nullptr), FE_HANDLED);
        PlatInputInjectKey(m_iKeyboard, iScanCode, 0);
        PadUpdate(0.0f);
    }

    void Tick()
    {
        // The window has no tick until a transition handler installs one, so a test has to run the
        // transition first. The tick is called with no time passed.
        ASSERT_NE(m_psWindow->pfnTick, nullptr);
        m_psWindow->pfnTick(m_psWindow, 0.0f);
    }

    FeScreen* m_psScreen = nullptr;
    FeWindow* m_psWindow = nullptr;
    int m_iKeyboard = -1, m_iJoystick = -1;
};

TEST_F(ControllerSelectTest, TheTransitionShowsBothTeamsAndFreesEveryController)
{
    Pads();
    MatchSetupSetTeam(0, TEAM_AUSTRALIA);
    MatchSetupSetTeam(1, TEAM_ENGLAND);
    // The side comes first and the controller second. Both controllers are given a side here so
    // that the -1 expected after the transition is a real change.
    MatchSetupAssignController(0, 0);
    MatchSetupAssignController(1, 1);
    SetCurrentScreen(86);
    EXPECT_EQ(OnControllerSelectTransitionIn(m_psScreen), FE_HANDLED);
    // -1 stands for the middle, 0 for the left team and 1 for the right.
    for (int i = 0; i < kFeControllers; ++i)
        EXPECT_EQ(MatchSetupGetControllerSide(i), -1) << i;
    EXPECT_STREQ(Control(200)->sText.pszTexture, TeamGetById(TEAM_AUSTRALIA)->m_pszBadge);
    EXPECT_STREQ(Control(201)->sText.pszTexture, TeamGetById(TEAM_ENGLAND)->m_pszBadge);
    EXPECT_STREQ(Control(4)->sText.pszText, "australia");
    EXPECT_STREQ(Control(5)->sText.pszText, "england");
    EXPECT_EQ(m_psWindow->pfnTick, ControllerSelectTick);
    // Up, down and X only take the press.
    EXPECT_EQ(OnControllerSelectUp(nullptr), FE_HANDLED);
    for (int i = 0; i < kFeControllers; ++i)
        EXPECT_EQ(MatchSetupGetControllerSide(i), -1) << i;
}

TEST_F(ControllerSelectTest, LeftAndRightMoveTheControllersThatPressThemOneColumnAtATime)
{
    Pads();
    OnControllerSelectTransitionIn(m_psScreen);
    // Nobody pressing: nothing moves.
    EXPECT_EQ(OnControllerSelectLeft(nullptr), FE_HANDLED);
    EXPECT_EQ(MatchSetupGetControllerSide(0), -1);

    const int kLeft = 203, kRight = 205;
    // The columns run 0, -1, 1 from left to right. From the left side one right press therefore
    // gives -1 and a second gives 1, while a left press at 0 changes nothing.
    Key(kLeft, OnControllerSelectLeft);
    EXPECT_EQ(MatchSetupGetControllerSide(0), 0);
    EXPECT_EQ(MatchSetupGetControllerSide(1), -1) << "the pad did not press";
    // The handler changes only the side kept in the match setup. The icon follows when the
    // window's tick runs, so each check of a position needs a tick before it.
    Tick();
    float fX = Control(11)->sText.fX;
    EXPECT_EQ(fX, 128.0f);
    Key(kLeft, OnControllerSelectLeft);
    EXPECT_EQ(MatchSetupGetControllerSide(0), 0) << "already on the left";
    Key(kRight, OnControllerSelectRight);
    EXPECT_EQ(MatchSetupGetControllerSide(0), -1);
    Key(kRight, OnControllerSelectRight);
    EXPECT_EQ(MatchSetupGetControllerSide(0), 1);
    Tick();
    EXPECT_EQ(Control(11)->sText.fX, 384.0f);
    Key(kLeft, OnControllerSelectLeft);
    EXPECT_EQ(MatchSetupGetControllerSide(0), -1);
    Key(kLeft, OnControllerSelectLeft);
    EXPECT_EQ(MatchSetupGetControllerSide(0), 0);

    // The pad's stick pushed past half way moves it too, with the keyboard's press.
    S_Pad* psPad = PadGetPlayerPad(1);
    // The key stays down for both calls below, so controller 0 moves twice, from 0 to -1 and then
    // to 1.
    PlatInputInjectKey(m_iKeyboard, kRight, 1);
    PadUpdate(0.0f);
    // Written into the pad after the update, and no other update comes before the handler, so the
    // handler reads exactly this value.
    psPad->sInput.iLeftX = 100;
    EXPECT_EQ(OnControllerSelectRight(nullptr), FE_HANDLED);
    EXPECT_EQ(MatchSetupGetControllerSide(0), -1);
    EXPECT_EQ(MatchSetupGetControllerSide(1), 1);
    psPad->sInput.iLeftX = 60;  // not past half way
    EXPECT_EQ(OnControllerSelectRight(nullptr), FE_HANDLED);
    EXPECT_EQ(MatchSetupGetControllerSide(1), 1);
    EXPECT_EQ(MatchSetupGetControllerSide(0), 1);
}

TEST_F(ControllerSelectTest, TheTickPlacesEachIconInItsDevicesPictureAndDropsAMissingDevice)
{
    Pads();
    OnControllerSelectTransitionIn(m_psScreen);
    // The sides are given after the transition, which would have put every controller back in the
    // middle.
    MatchSetupAssignController(0, 0);
    MatchSetupAssignController(1, 1);
    MatchSetupAssignController(1, 2);  // no device: leaves at the next tick
    Tick();
    struct S_Icon {
        int iId;
        float fX;
        const char* pszTexture;
        int iAlpha;
    };
    // One tick places an icon by the side held when it starts and only then drops a controller
    // without a device. Controller 2 is therefore still at 384 here, though already faded to 64.
    // The keyboard has the "key" picture; the others, with or without a device, have "pc".
    const S_Icon asIcons[] = {
        {11, 128.0f, "controler1key", 255},
        {13, 384.0f, "controler2pc", 255},
        {15, 384.0f, "controler3pc", 64},
        {17, 256.0f, "controler4pc", 64},
    };
    for (const S_Icon& s : asIcons) {
        const FeButton* ps = Control(s.iId);
        EXPECT_EQ(ps->sText.fX, s.fX) << s.iId;
        EXPECT_STREQ(ps->sText.pszTexture, s.pszTexture) << s.iId;
        EXPECT_EQ(ps->sText.sBackColour.alpha, s.iAlpha) << s.iId;
        EXPECT_NE(ps->sText.uFlags & FEBF_DIRTY, 0u) << s.iId;
    }
    // The controller without a device left its side in that tick; its icon goes to the
    // middle in the next.
    EXPECT_EQ(MatchSetupGetControllerSide(2), -1);
    Tick();
    EXPECT_EQ(Control(15)->sText.fX, 256.0f);

    // A pad unplugged on the screen leaves its side; the keyboard's place shows its own
    // picture faded.
    PlatInputInjectAttached(m_iJoystick, 0);
    PadUpdate(0.0f);
    // Two ways of having no device are set up: controller 1 keeps a pad that is no longer present,
    // and controller 0 has no pad at all.
    PadGetPlayerPad(1)->bPresent = 0;
    PadSetPlayerPad(0, nullptr);
    // The first tick takes the controllers off their sides and the second moves the icons to the
    // middle, so the positions checked below need both.
    Tick();
    Tick();
    EXPECT_EQ(MatchSetupGetControllerSide(1), -1);
    EXPECT_EQ(MatchSetupGetControllerSide(0), -1);
    EXPECT_STREQ(Control(11)->sText.pszTexture, "controler1key");
    EXPECT_EQ(Control(11)->sText.sBackColour.alpha, 64);
    EXPECT_EQ(Control(13)->sText.fX, 256.0f);
    EXPECT_EQ(Control(13)->sText.sBackColour.alpha, 64);
}

// Screen 87's three toggles, as the match-conditions screen has them.
// The fixture's screen: the same moves and icons, the sides' extra controls shown only while
// the side has a controller, and the coloured badges in the national league.
TEST_F(ControllerSelectTest, TheFixtureScreenShowsEachSidesControlsWhileItHasAControllerAndColoursTheLeague)
{
    // 30 to 32 are the extra controls of the left side and 35 to 37 those of the right. The tick
    // shows and hides them, so they must be in the window before it runs.
    for (int iId : {30, 31, 32, 35, 36, 37})
        FeButtonListAdd(m_psWindow->pButtons, MenuTestNewControl(FEBT_TEXTBUTTON, iId));
    Pads();
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    const uint32_t eOld = r.eType;
    // Controller 3 starts on the left so that the first transition has something to undo.
    MatchSetupAssignController(0, 3);
    for (const auto& [eType, bColoured] :
         {std::pair<uint32_t, bool>{TT_EXHIBITION, false}, {TT_NATIONAL_LEAGUE, true}}) {
        r.eType = eType;
        EXPECT_EQ(OnTmntControllerSelectTransitionIn(m_psScreen), FE_HANDLED);
        EXPECT_EQ(MatchSetupGetControllerSide(3), -1) << "every controller starts in the middle";
        EXPECT_EQ(m_psWindow->pfnTick, TmntControllerSelectTick);
        // Looked up again after each transition. If the setup names no team there is no badge to
        // compare, and the check is passed over.
        const CRICKETTEAM* psTeam = TeamGetById(MatchSetupGetTeamId(0));
        if (psTeam != nullptr)
            EXPECT_STREQ(Control(200)->sText.pszTexture, bColoured ? psTeam->m_pszBadgeAlt : psTeam->m_pszBadge);
    }
    r.eType = eOld;
    const int kLeft = 203, kRight = 205;
    auto Visible = [&](int iId) { return (Control(iId)->sText.uFlags & FEBF_VISIBLE) != 0; };
    // One press from the middle puts controller 0 on the right, so 35 appears and 30 is hidden.
    // The two left presses further down take it through the middle to the left, where the groups
    // change places.
    Key(kRight, OnControllerSelectRight);
    Tick();
    EXPECT_EQ(Control(11)->sText.fX, 384.0f);
    EXPECT_FALSE(Visible(30));
    EXPECT_TRUE(Visible(35));
    Key(kLeft, OnControllerSelectLeft);
    Tick();
    EXPECT_EQ(Control(11)->sText.fX, 256.0f);
    Key(kLeft, OnControllerSelectLeft);
    Tick();
    EXPECT_EQ(Control(11)->sText.fX, 128.0f);
    for (int iId : {30, 31, 32})
        EXPECT_TRUE(Visible(iId)) << iId;
    for (int iId : {35, 36, 37})
        EXPECT_FALSE(Visible(iId)) << iId;
    // The pad that disappears leaves its side within the frame, its icon faded.
    MatchSetupAssignController(1, 1);
    PadGetPlayerPad(1)->bPresent = 0;
    Tick();
    EXPECT_EQ(MatchSetupGetControllerSide(1), -1);
    EXPECT_EQ(Control(13)->sText.sBackColour.alpha, 64);
    EXPECT_STREQ(Control(13)->sText.pszTexture, "controler2pc");
}

TEST_F(ControllerSelectTest, PracticeTakesOneControllerASideAndRefusesASecond)
{
    Pads();
    EXPECT_EQ(OnPracticeControllerSelectTransitionIn(m_psScreen), FE_HANDLED);
    EXPECT_EQ(m_psWindow->pfnTick, PracticeControllerSelectTick);
    // Takes the left side before anyone presses, so controller 1's push to the left below meets an
    // occupied side and its push to the right a free one.
    MatchSetupAssignController(0, 0);
    PlatInputInjectKey(m_iKeyboard, 57, 1);  // some input for the active-device test
    PadUpdate(0.0f);
    S_Pad* psPad = PadGetPlayerPad(1);
    psPad->sInput.iLeftX = -100;
    // The refusal is told by the return value as well as by the side, which stays at -1.
    EXPECT_EQ(OnPracticeControllerSelectLeft(nullptr), FE_REFUSED);
    EXPECT_EQ(MatchSetupGetControllerSide(1), -1);
    psPad->sInput.iLeftX = 100;
    EXPECT_EQ(OnPracticeControllerSelectRight(nullptr), FE_HANDLED);
    EXPECT_EQ(MatchSetupGetControllerSide(1), 1);
    EXPECT_EQ(MatchSetupGetControllerSide(0), 0);
    // The stick is let go before the tick, so the positions below come from the sides alone.
    psPad->sInput.iLeftX = 0;
    Tick();
    EXPECT_EQ(Control(11)->sText.fX, 128.0f);
    EXPECT_EQ(Control(13)->sText.fX, 384.0f);
    // 256 is where SetUp put the icon, so this shows that the practice tick did not move it.
    EXPECT_EQ(Control(15)->sText.fX, 256.0f) << "practice leaves controllers 2 and 3 alone";
}

// Adds screen 87 with the sky, temperature and length toggles as controls 13, 23 and 33. The
// current screen stays 0, and ValidateChangeDetails is handed no screen or control, so it has to
// find the toggles itself.
class ConditionsTest : public NavigateTest {
protected:
    void SetUp() override
    {
        NavigateTest::SetUp();
        if (HasFatalFailure())
            return;
        FeScreen* psScreen = AddScreen(87);
        FeWindow* psWindow = (FeWindow*)RwMalloc(sizeof(FeWindow));
        FeWindowInit(psWindow);
        psWindow->pButtons = FeListNodeAlloc();
        FeListAddItem(psScreen->pWindows, psWindow, 0);
        m_psSky = Toggle(psWindow, 13, "sunny|overcast|grey|night|evening");
        m_psTemperature = Toggle(psWindow, 23, "hot|warm|mild|cool|humid");
        if (WithLength())
            m_psLength = Toggle(psWindow, 33, "50 overs|4 day|5 day");
    }
    // Called from SetUp and not from a constructor, so the override in the derived fixture takes
    // effect.
    virtual bool WithLength() const { return true; }
    // The choices are one string parted by "|". The toggle joins the window's ring, and the
    // pointer returned is kept just for setting and reading it.
    static FeButton* Toggle(FeWindow* psWindow, uint16_t usId, const char* pszChoices)
    {
        FeButton* ps = MenuTestNewControl(FEBT_TOGGLEBUTTON, usId);
        FeToggleButtonSetChoices(ps, pszChoices);
        FeButtonListAdd(psWindow->pButtons, ps);
        return ps;
    }
    // Follows the toggle's current choice, so the choices must have been set before this is
    // called.
    static std::string Shown(const FeButton* ps) { return ps->sToggle.psCurrent->pszText; }

    FeButton* m_psSky = nullptr;
    FeButton* m_psTemperature = nullptr;
    FeButton* m_psLength = nullptr;
};

TEST_F(ConditionsTest, ACoolEveningIsANightMatchOnlyWhereNightsAreCool)
{
    struct S_Case {
        int iStadium;
        const char* pszSky;
        const char* pszTemperature;
        const char* pszSkyAfter;
    };
    // The ground and the temperature decide together. Cool makes a night match at 2 and 80 but not
    // at 20 or 11, ground 5 turns to night when hot, and 2 stays sunny when warm. At 63 the sky is
    // night already and must stay so.
    const S_Case asCases[] = {
        {2, "sunny", "cool", "night"},   {20, "sunny", "cool", "sunny"}, {5, "sunny", "hot", "night"},
        {80, "grey", "cool", "night"},   {63, "night", "cool", "night"}, {11, "sunny", "cool", "sunny"},
        {2, "sunny", "warm", "sunny"},
    };
    for (const S_Case& c : asCases) {
        // The toggles keep their choice from one case to the next, so both are set again for each
        // row.
        FeToggleButtonSelect(m_psSky, c.pszSky);
        FeToggleButtonSelect(m_psTemperature, c.pszTemperature);
        MatchSetupSetStadium(c.iStadium);
        ValidateChangeDetails(1);
        EXPECT_EQ(Shown(m_psSky), c.pszSkyAfter) << c.iStadium << " " << c.pszTemperature;
    }
    // Other values of which change nothing.
    FeToggleButtonSelect(m_psSky, "sunny");
    MatchSetupSetStadium(2);
    ValidateChangeDetails(3);
    EXPECT_EQ(Shown(m_psSky), "sunny");
}

class ConditionsWithoutLengthTest : public ConditionsTest {
protected:
    bool WithLength() const override { return false; }
};

TEST_F(ConditionsWithoutLengthTest, AMissingToggleIsLoggedAndNothingChanges)
{
    // The same ground, sky and temperature as the first row of the table above, which ends in a
    // night match. The missing length toggle is what keeps the sky sunny here.
    FeToggleButtonSelect(m_psSky, "sunny");
    FeToggleButtonSelect(m_psTemperature, "cool");
    MatchSetupSetStadium(2);
    Logged("");
    ValidateChangeDetails(1);
    EXPECT_EQ(Logged("(ValidateChangeDetails) : Invalid pointer!!!"), 1);
    EXPECT_EQ(Shown(m_psSky), "sunny");
}

TEST_F(NavigateTest, TheChosenTeamsRatingsAndBadgeAndAFixturesTeamsAndGround)
{
    FeButton* psA = MenuTestNewControl(FEBT_SLIDER, 1);
    FeButton* psB = MenuTestNewControl(FEBT_SLIDER, 2);
    FeButton* psC = MenuTestNewControl(FEBT_SLIDER, 3);
    FeButton* psText = MenuTestNewControl(FEBT_TEXTBUTTON, 4);
    FeButton* psBadge = MenuTestNewControl(FEBT_IMAGEBUTTON, 5);
    FeButton* psToggle = MenuTestNewControl(FEBT_TOGGLEBUTTON, 6);
    // One caption that belongs to no team and one that does, so the same toggle serves both halves
    // of the test.
    FeToggleButtonSetChoices(psToggle, "nowhere xi|australia");
    FeButtonSetText(psText, "--");
    // A caption naming no team leaves every control as it was.
    FeToggleButtonSelect(psToggle, "nowhere xi");
    FeShowTeamRatings(psA, psB, psToggle, psC, psText);
    FeShowTeamBadge(psToggle, psBadge);
    for (FeButton* ps : {psA, psB, psC}) {
        // A target of 0 and no tick are how the slider stood after its initialiser, so both show
        // that it was not touched.
        EXPECT_EQ(ps->sSlider.sTarget, 0);
        EXPECT_EQ(ps->sSlider.pfnTick, nullptr);
    }
    EXPECT_STREQ(psText->sText.pszText, "--");
    EXPECT_EQ(psBadge->sText.pszTexture, nullptr);

    FeToggleButtonSelect(psToggle, "australia");
    const uint8_t* pucRatings = TeamListGetRatings(TEAM_AUSTRALIA);
    ASSERT_NE(pucRatings, nullptr);
    FeShowTeamRatings(psA, psB, psToggle, psC, psText);
    // The ratings are spread in reverse: entry 3 goes to the first slider, 2 to the second, 1 to
    // the third, and entry 0 is written out as the text.
    EXPECT_EQ(psA->sSlider.sTarget, pucRatings[3]);
    EXPECT_EQ(psB->sSlider.sTarget, pucRatings[2]);
    EXPECT_EQ(psC->sSlider.sTarget, pucRatings[1]);
    EXPECT_EQ(psA->sSlider.pfnTick, FeSliderSlideTick);
    EXPECT_EQ(std::string(psText->sText.pszText), std::to_string(pucRatings[0]));
    FeShowTeamRatings(nullptr, nullptr, psToggle, nullptr, nullptr);  // missing controls are skipped
    FeShowTeamBadge(psToggle, psBadge);
    EXPECT_STREQ(psBadge->sText.pszTexture, "b_aus");

    // A fixture: its second team on the first badge and name, its ground after the prefix.
    GENERICMATCH sFixture = {};
    sFixture.TeamA = TEAM_AUSTRALIA;
    sFixture.TeamB = TEAM_ENGLAND;
    // The ground number sits in the bits from 12 up, so ground 23 is stored as 23 x 4096 = 94208.
    // It is shown below as "lord's".
    sFixture.Info = 23u << 12;
    FeButton* psBadge2 = MenuTestNewControl(FEBT_IMAGEBUTTON, 7);
    FeButton* psName1 = MenuTestNewControl(FEBT_TEXTBUTTON, 8);
    FeButton* psName2 = MenuTestNewControl(FEBT_TEXTBUTTON, 9);
    // The badges and names are passed in screen order, and the fixture's TeamB goes to the first
    // of each. England therefore lands on psBadge and psName1, and Australia on psBadge2.
    SyncTeamLogosAndStadiumWithMatch_("at ", &sFixture, psBadge, psBadge2, psText, psName1, psName2);
    EXPECT_STREQ(psBadge->sText.pszTexture, TeamGetById(TEAM_ENGLAND)->m_pszBadge);
    EXPECT_STREQ(psBadge2->sText.pszTexture, "b_aus");
    EXPECT_STREQ(psText->sText.pszText, "at lord's");
    EXPECT_STREQ(psName1->sText.pszText, FeLowerText(TeamGetById(TEAM_ENGLAND)->m_pszShortName));
    // The same fixture with the alternative badges. Without a prefix the ground's name stands
    // alone, and the controls passed as null are skipped.
    SyncTeamAltLogosAndStadiumWithMatch_(nullptr, &sFixture, psBadge, nullptr, psText, nullptr, nullptr);
    EXPECT_STREQ(psBadge->sText.pszTexture, TeamGetById(TEAM_ENGLAND)->m_pszBadgeAlt);
    EXPECT_STREQ(psText->sText.pszText, "lord's");
    Logged("");
    SyncTeamAltLogosAndStadiumWithMatch_(nullptr, nullptr, psBadge, nullptr, psText, nullptr, nullptr);
    EXPECT_EQ(Logged("(SyncTeamAltLogosAndStadiumWithMatch_) : Invalid GENERICMATCH pointer"), 1);
    // These controls were never put in a window, so TearDown would not reach them and they are
    // destroyed one by one here.
    for (FeButton* ps : {psA, psB, psC, psText, psBadge, psToggle, psBadge2, psName1, psName2})
        FeButtonDestroy(ps);
}

// ---------------------------------------------------------------------------------------
// The credits and rules pages over a small text of their own: a heading, plain lines, a blank
// line and an aside, twelve lines in all.

class PagesTest : public NavigateTest {
protected:
    void SetUp() override
    {
        NavigateTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string sText = "$The Game\nline 1\n\n#An Aside\nline 4\nline 5\nline 6\nline 7\nline 8\n"
                                  "line 9\nline 10\nline 11\n";
        const std::vector<uint8_t> aucText(sText.begin(), sText.end());
        std::string sError;
        // The rules and the credits get the same text, so the same expected strings serve both
        // pages.
        ASSERT_TRUE(PackWriteMembers({{"\\Frontend\\skill_lvl_info.txt", aucText},
                                      {"\\Frontend\\credits.txt", aucText}},
                                     "pages.gob", &sError))
            << sError;
        // A second pack that holds neither of the two files, for the case where the text cannot be
        // opened.
        ASSERT_TRUE(PackWriteMembers({{"\\Frontend\\other.txt", aucText}}, "pages_none.gob", &sError)) << sError;
        ASSERT_EQ(hpf_install("pages.gob"), 1);
    }
    void TearDown() override
    {
        // Run before the base TearDown, while the screens whose lines were filled still exist.
        CreditsControlShutdown();
        NavigateTest::TearDown();
    }
    // The screen's own text lines with these ids.
    static void AddLines(int iScreen, std::vector<int> aiIds)
    {
        FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, iScreen);
        // The lines hang on the screen itself and not on one of its windows. The ring is replaced
        // by a new one, so call this once for each screen.
        psScreen->pButtons = FeListNodeAlloc();
        for (int iId : aiIds)
            FeButtonListAdd(psScreen->pButtons, MenuTestNewControl(FEBT_TEXTBUTTON, (uint16_t)iId));
    }
    static FeButton* LineOf(int iScreen, int iId)
    {
        return ListFindButton(FeFindScreen(FeGetRoot()->mpScreenList, iScreen)->pButtons, iId);
    }
    // The texts the element numbers show (-1 for the last element).
    static std::vector<std::string> Texts(std::vector<int> aiElements)
    {
        std::vector<std::string> as;
        for (int i : aiElements) {
            if (i < 0)
                i = 11;
            // The expected form of each element: the marks are gone, the letters are small, and
            // the blank line is a single space.
            as.push_back(i == 0 ? "the game" : i == 2 ? " " : i == 3 ? "an aside" : "line " + std::to_string(i));
        }
        return as;
    }
    static std::vector<std::string> Shown(int iScreen, int iLines)
    {
        std::vector<std::string> as;
        for (int iId = 1; iId <= iLines; ++iId) {
            const FeButton* ps = LineOf(iScreen, iId);
            // A control that is missing or has no text gives "(none)", so a gap in the ids cannot
            // be mistaken for a blank line.
            as.push_back(ps != nullptr && FeButtonGetText(ps) != nullptr ? FeButtonGetText(ps) : "(none)");
        }
        return as;
    }
};

TEST_F(PagesTest, TheRulesPageMovesALineAPressRoundTheText)
{
    AddLines(246, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(OnPlayGameRules(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), 246);
    // Three modes appear in these tests: 0 scrolls the credits, 1 is their preview and 2 is the
    // rules page, moved by presses.
    EXPECT_EQ(CreditsControlGetState()->iMode, 2);
    EXPECT_EQ(Shown(246, 9), Texts({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (int iId = 1; iId <= 9; ++iId) {
        EXPECT_EQ(LineOf(246, iId)->sText.fY, 355.0f - 32.0f * (float)(iId - 1)) << iId;
        EXPECT_EQ(LineOf(246, iId)->sText.pfnTick, nullptr) << iId;
    }
    // Each kind in its font, colour and alignment.
    EXPECT_EQ(LineOf(246, 1)->sText.pFont, FeGetRoot()->mpTitleFont);
    EXPECT_EQ(LineOf(246, 1)->sText.sTextColour.green, 156);
    EXPECT_EQ(LineOf(246, 1)->sText.iAlign, 1);
    EXPECT_EQ(LineOf(246, 4)->sText.iAlign, 0);
    EXPECT_EQ(LineOf(246, 5)->sText.sTextColour.green, 255);

    OnGameRulesPageDown(nullptr);
    EXPECT_EQ(Shown(246, 9), Texts({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    OnGameRulesPageUp(nullptr);
    EXPECT_EQ(Shown(246, 9), Texts({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Up from the first element wraps to the last, so element 11 comes on top with 0 below it.
    OnGameRulesPageUp(nullptr);
    EXPECT_EQ(Shown(246, 9), Texts({-1, 0, 1, 2, 3, 4, 5, 6, 7}));
    OnGameRulesPageDown(nullptr);
    EXPECT_EQ(Shown(246, 9), Texts({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Four presses put element 4 on top. The ninth line would be element 12, which wraps round the
    // twelve elements to 0.
    for (int i = 0; i < 4; ++i)
        OnGameRulesPageDown(nullptr);
    EXPECT_EQ(Shown(246, 9), Texts({4, 5, 6, 7, 8, 9, 10, 11, 0})) << "round the end of the text";

    // The credits' scrolling mode leaves the page alone.
    CreditsControlSetMode(0);
    OnGameRulesPageDown(nullptr);
    EXPECT_EQ(Shown(246, 9), Texts({4, 5, 6, 7, 8, 9, 10, 11, 0}));
}

TEST_F(PagesTest, AMissingLineTakesNoElementAndNoTextShowsBlanks)
{
    // Control 3 is left out. The elements are dealt to the lines that are found, so control 4
    // takes element 2, the blank, and the nine ids show eight elements, 0 to 7.
    AddLines(246, {1, 2, 4, 5, 6, 7, 8, 9});
    OnPlayGameRules(nullptr);
    EXPECT_EQ(Shown(246, 9), (std::vector<std::string>{"the game", "line 1", "(none)", " ", "an aside", "line 4",
                                                        "line 5", "line 6", "line 7"}));
    // Two lines of 32 below 355, which is 291. The place is counted over the lines found, not
    // taken from the id.
    EXPECT_EQ(LineOf(246, 4)->sText.fY, 355.0f - 64.0f) << "the third line found is the third from the top";

    // Without the rules file every line shows a blank, and so does each page.
    hpf_shutdown();
    ASSERT_EQ(hpf_install("pages_none.gob"), 1);
    Logged("");
    OnPlayGameRules(nullptr);
    EXPECT_EQ(Logged("(CreditsControlSetup) : Unable to open file : "), 1);
    std::vector<std::string> asBlank(9, " ");
    // Index 2 is id 3, the control that does not exist.
    asBlank[2] = "(none)";
    EXPECT_EQ(Shown(246, 9), asBlank);
    // With no elements there is nothing to go round, and both presses must leave the blanks as
    // they are.
    OnGameRulesPageDown(nullptr);
    OnGameRulesPageUp(nullptr);
    EXPECT_EQ(Shown(246, 9), asBlank);

    // A current screen the screen list does not hold: nothing is filled.
    FeScreen* psLoose = (FeScreen*)RwMalloc(sizeof(FeScreen));
    FeScreenInit(psLoose, 999);
    FeGetRoot()->mpCurrentScreen = psLoose;
    CreditsControlSetMode(2);
    FeCreditsStart();
    // The root is pointed back at a listed screen first, or it would be left holding the screen
    // destroyed on the next line.
    FeGetRoot()->mpCurrentScreen = FeFindScreen(FeGetRoot()->mpScreenList, 0);
    FeScreenDestroy(psLoose);
}

TEST_F(PagesTest, TheCreditsStartTwelveLinesALineApartFromTheBottom)
{
    // Id 4 is left out, so there are eleven lines for the twelve elements, and k counts the lines
    // found.
    AddLines(237, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(OnPlayCreditsMovie(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), 237);
    EXPECT_EQ(CreditsControlGetState()->iMode, 0);
    int k = 0;
    for (int iId : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}) {
        const FeButton* ps = LineOf(237, iId);
        // The first line starts at 35 and each one after it 32 lower. Id 5 is the fourth line
        // found, so k is 3 and it starts at 35 - 96 = -61, showing element 3.
        EXPECT_EQ(ps->sText.fY, 35.0f - 32.0f * (float)k) << iId;
        EXPECT_EQ(ps->sText.pfnTick, FeCreditsScrollTick) << iId;
        EXPECT_EQ(std::string(FeButtonGetText(ps)), Texts({k})[0]) << iId;
        ++k;
    }
    // The preview runs the same lines ahead and back, then scrolls four times as fast.
    CreditsControlSetMode(1);
    FeCreditsStart();
    EXPECT_EQ(CreditsControlGetSpeed(), 128.0f);
    EXPECT_EQ(CreditsControlGetDirection(), kCreditsBackward);
}

// A screen of a test's own, not in the screen list.
FeScreen* LooseScreen(int iId)
{
    // The caller owns this screen and has to destroy it, as TearDown frees only what is in the
    // root's list.
    FeScreen* ps = (FeScreen*)RwMalloc(sizeof(FeScreen));
    FeScreenInit(ps, iId);
    ps->pWindows = FeListNodeAlloc();
    return ps;
}

// The standings' window 2, with no controls yet.
FeWindow* StandingsWindow(FeScreen* psScreen)
{
    FeWindow* psWindow = (FeWindow*)RwMalloc(sizeof(FeWindow));
    FeWindowInit(psWindow);
    // The id is given both in the window and as the key in the ring, and the two must agree.
    psWindow->iId = 2;
    psWindow->pButtons = FeListNodeAlloc();
    FeListAddItem(psScreen->pWindows, psWindow, 2);
    return psWindow;
}

// The standings: which toggle leads and how the pad moves between them follow the pages and
// the groups of the competition.
TEST_F(NavigateTest, TheStandingsFillBothTogglesAndChooseTheFocusByPagesAndGroups)
{
    struct S_Case {
        const char* pszName;
        int iPages, iGroups;
        const char* pszTitle;
        const char* pszGroups;
        int iFocus;             // -1: the focus stays
        uint16_t usTitleUpDown, usGroupUpDown;
        bool bTitleArrows, bGroupArrows;
    };
    // With one of the toggles in use, it takes the focus and its up and down lead back to itself.
    // With both, each leads to the other: 30 names 31 and 31 names 30. With no page the focus is
    // left alone, so the zeros in that row are not compared.
    const S_Case asCases[] = {
        {"one page, no groups", 1, 0, "test series", " ", 30, 30, 0, false, false},
        {"one page, two divisions", 1, 2, "county championship", "division 1|division 2", 31, 30, 31, false, true},
        {"two pages, two divisions", 2, 2, "championship|league", "division 1|division 2", 30, 31, 30, true, true},
        {"no page, two groups", 0, 2, "", "group 1|group 2", -1, 0, 0, false, true},
    };
    for (const S_Case& c : asCases) {
        SCOPED_TRACE(c.pszName);
        // Every row gets a screen of its own, so no focus, link or visible arrow carries over from
        // the row before.
        FeScreen* psScreen = LooseScreen(300);
        FeWindow* psWindow = StandingsWindow(psScreen);
        FeButton* psTitle = MenuTestNewControl(FEBT_TOGGLEBUTTON, 30);
        FeButton* psGroup = MenuTestNewControl(FEBT_TOGGLEBUTTON, 31);
        FeButton* psOther = MenuTestNewControl(FEBT_TEXTBUTTON, 7);
        for (FeButton* ps : {psTitle, psGroup, psOther})
            FeButtonListAdd(psWindow->pButtons, ps);
        // 28 and 29 are the title's arrows and 32 and 33 the groups'. 50 and 51 are to be seen
        // only when there are two pages.
        for (int iId : {9, 28, 29, 32, 33, 50, 51})
            FeButtonListAdd(psWindow->pButtons, MenuTestNewControl(FEBT_TEXTBUTTON, (uint16_t)iId));
        // A choice that appears in no row, so a title that was not replaced is noticed.
        FeToggleButtonSetChoices(psTitle, "old");
        // The focus starts on a control that is neither toggle, which makes both moving it and
        // leaving it visible.
        psScreen->pFocusedButton = psOther;
        g_sStandingsTitle = c.pszTitle;
        g_sStandingsGroups = c.pszGroups;
        g_iStandingsPages = c.iPages;
        g_iStandingsGroups = c.iGroups;
        g_iStandingsFills = 0;
        FeGetRoot()->msTournament.eType = c.iPages == 2 ? TT_ENGLISH_COUNTY_SEASON : TT_COUNTY_CHAMPIONSHIP;

        EXPECT_EQ(OnStandingsTransitionIn(psScreen), FE_HANDLED);
        EXPECT_EQ(g_iStandingsFills, 1);
        if (c.pszTitle[0] != '\0') {
            const std::string sTitle = c.pszTitle;
            ASSERT_NE(FeButtonGetText(psTitle), nullptr);
            // The toggle opens on its first choice, the part before the "|". For a title without
            // one, find gives npos and substr returns the whole string.
            EXPECT_EQ(std::string(FeButtonGetText(psTitle)), sTitle.substr(0, sTitle.find('|')));
        }
        const FeButton* psFocus = c.iFocus == 30 ? psTitle : c.iFocus == 31 ? psGroup : psOther;
        EXPECT_EQ(psScreen->pFocusedButton, psFocus);
        if (c.iFocus >= 0) {
            EXPECT_EQ(psTitle->sToggle.usUp, c.usTitleUpDown);
            EXPECT_EQ(psTitle->sToggle.usDown, c.usTitleUpDown);
            EXPECT_EQ(psTitle->sToggle.usLeft, 30);
            EXPECT_EQ(psTitle->sToggle.usRight, 30);
        }
        // Without groups the second toggle's links are of no use, so they are compared only when
        // there are groups and the focus has moved.
        if (c.iGroups != 0 && c.iFocus >= 0) {
            EXPECT_EQ(psGroup->sToggle.usUp, c.usGroupUpDown);
            EXPECT_EQ(psGroup->sToggle.usLeft, 31);
        }
        for (int iId : {28, 29})
            EXPECT_EQ(FeButtonIsVisible(ListFindButton(psWindow->pButtons, iId)) != 0, c.bTitleArrows) << iId;
        for (int iId : {32, 33})
            EXPECT_EQ(FeButtonIsVisible(ListFindButton(psWindow->pButtons, iId)) != 0, c.bGroupArrows) << iId;
        for (int iId : {50, 51})
            EXPECT_EQ(FeButtonIsVisible(ListFindButton(psWindow->pButtons, iId)) != 0, c.iPages == 2) << iId;
        FeScreenDestroy(psScreen);
    }
    // Without the caption control nothing is set up and nothing filled.
    FeScreen* psScreen = LooseScreen(301);
    FeWindow* psWindow = StandingsWindow(psScreen);
    FeButton* psTitle = MenuTestNewControl(FEBT_TOGGLEBUTTON, 30);
    FeButtonListAdd(psWindow->pButtons, psTitle);
    FeButtonListAdd(psWindow->pButtons, MenuTestNewControl(FEBT_TOGGLEBUTTON, 31));
    FeToggleButtonSetChoices(psTitle, "old");
    g_iStandingsFills = 0;
    EXPECT_EQ(OnStandingsTransitionIn(psScreen), FE_HANDLED);
    // The handler still answers that the event was handled, so the untouched count and the old
    // caption are what show that it stopped early.
    EXPECT_EQ(g_iStandingsFills, 0);
    EXPECT_STREQ(FeButtonGetText(psTitle), "old");
    EXPECT_EQ(OnStandingsTransitionIn(nullptr), FE_HANDLED);
    FeScreenDestroy(psScreen);
}

}  // namespace
