// The overlay's life over a match: the menu set it loads (from a stand-in layout reader that
// files fixture screens), the screen it starts on, the items it switches, the knock-out
// winner it draws; the current screen and the input gate; the controllers' presses routed
// to the current screen (pads of the test's own); and the state machine with the
// computer-only self-advance of the breaks.
#include <array>
#include <cstring>
#include <utility>
#include <map>
#include <string>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/storage/storage.h"
#include "lib/system/pack/pack.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "platform/input/input.h"
#include "lib/tournament/tournament.h"
#include "tests/overlay/overlay_fixture.h"

namespace {

// The layout files read, by name, and the screens each one files.
std::vector<std::string> g_asLayoutsRead;
std::map<std::string, std::vector<int>> g_mLayoutScreens;
std::vector<std::string> g_asLayoutsMissing;

// The flow states set, and the controllers of the set-up (-1 free).
std::vector<E_GameState> g_aeStatesSet;
int g_aiControllers[2][2];

// The pads: this frame's new presses are the snapshot's button word.
S_Pad* g_pActivePad;
bool g_bEnter, g_bEscape, g_bAnyAssigned;
int g_iTypedChar;
std::vector<int> g_aiKeysToEditor;

// The messages the current screen took, in order.
std::vector<int> g_aiScreenMessages;

// The log lines so far. The listener's queue is short: the lines are taken in as the tests
// go (a line sent to a full queue is lost).
LogCapture* g_pLifecycleLog;
std::vector<std::string> g_asLifecycleLines;
void DrainLog(void)
{
    if (g_pLifecycleLog != nullptr)
        for (std::string& s : g_pLifecycleLog->Take())
            g_asLifecycleLines.push_back(std::move(s));
}

template <int M>
int RecordScreenMessage(void*)
{
    g_aiScreenMessages.push_back(M);
    return FE_HANDLED;
}
template <int... Ms>
constexpr std::array<FeHandler, sizeof...(Ms)> MakeRecorders(std::integer_sequence<int, Ms...>)
{
    return {RecordScreenMessage<Ms>...};
}
// One recorder a press or release message.
const std::array<FeHandler, MsgSelectRelease + 1> kapfnRecorders =
    MakeRecorders(std::make_integer_sequence<int, MsgSelectRelease + 1>());

}  // namespace

// A stand-in of the layout reader: the file's screens are filed in the root's list as the
// reader would file them; a missing file files nothing.
int FeLoadLayoutFile(const char* pszPath)
{
    std::string sPath = pszPath;
    const size_t uSlash = sPath.find_last_of('\\');
    std::string sName = sPath.substr(uSlash + 1);
    sName = sName.substr(0, sName.size() - 4);
    g_asLayoutsRead.push_back(sPath);
    DrainLog();
    for (const std::string& s : g_asLayoutsMissing)
        if (s == sName)
            return 0;
    for (int iId : g_mLayoutScreens[sName]) {
        FeRoot* psRoot = FeGetRoot();
        FeScreen* ps = (FeScreen*)RwMalloc(sizeof(FeScreen));
        FeScreenInit(ps, iId);
        FeListAddItem(psRoot->mpScreenList, ps, iId);
        psRoot->mpCurrentScreen = ps;
    }
    return 1;
}
void FeFontsLoadInGame(void) { PendingNoteCall("FeFontsLoadInGame"); }
E_GameState GameStateSet(E_GameState eState)
{
    DrainLog();
    g_aeStatesSet.push_back(eState);
    return eState;
}
int MatchSetupGetController(int iSide, int iSlot)
{
    return iSide >= 0 && iSide < 2 && iSlot >= 0 && iSlot < 2 ? g_aiControllers[iSide][iSlot] : -1;
}
S_Pad* PadFindActive(void) { return g_pActivePad; }
int PadWasPressed(const S_Pad* pPad, uint32_t uMask) { return pPad != nullptr && (pPad->sInput.uButtons & uMask) != 0; }
int PadKeyboardEnterPressed(void) { return g_bEnter; }
int PadKeyboardEscapePressed(void) { return g_bEscape; }
int PadAnyAssigned(void) { return g_bAnyAssigned; }
int PadKeyboardGetChar(void)
{
    const int i = g_iTypedChar;
    g_iTypedChar = 0;
    return i;
}
void FieldEditorOnKey(int iChar) { g_aiKeysToEditor.push_back(iChar); }

namespace {

class OverlayLifecycle : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        g_asLayoutsRead.clear();
        g_mLayoutScreens.clear();
        g_asLayoutsMissing.clear();
        g_aeStatesSet.clear();
        memset(g_aiControllers, 0xFF, sizeof(g_aiControllers));
        g_pActivePad = nullptr;
        g_bEnter = g_bEscape = g_bAnyAssigned = false;
        g_iTypedChar = 0;
        g_aiKeysToEditor.clear();
        memset(m_asPads, 0, sizeof(m_asPads));
        memset(theGame()->apControllerPads, 0, sizeof(theGame()->apControllerPads));
        MatchGetRecord()->m_iWinner = kTeamNone;
        PendingCallsReset();
        m_sLog.Take();
        g_asLifecycleLines.clear();
        g_pLifecycleLog = &m_sLog;
    }
    void TearDown() override
    {
        g_pLifecycleLog = nullptr;
        MatchSetupGet()->m_sCompetition.eType = 0;
        memset(theGame()->apControllerPads, 0, sizeof(theGame()->apControllerPads));
        FeGetRoot()->miInGameMenuMode = 0;
        OverlayTest::TearDown();
    }
    // Lines logged since the test began that contain the text.
    static int Lines(const char* pszText)
    {
        DrainLog();
        int n = 0;
        for (const std::string& s : g_asLifecycleLines)
            n += s.find(pszText) != std::string::npos ? 1 : 0;
        return n;
    }
    static std::vector<std::string> NamesRead()
    {
        std::vector<std::string> as;
        for (const std::string& s : g_asLayoutsRead) {
            const size_t u = s.find_last_of('\\');
            as.push_back(s.substr(u + 1, s.size() - u - 5));
        }
        return as;
    }
    // A screen whose every press message is recorded.
    static FeScreen* ListeningScreen(int iId)
    {
        FeScreen* ps = AddScreen(iId);
        for (int iMsg = MsgDownPress; iMsg <= MsgSelectRelease; ++iMsg)
            ImpAddImpEx(&ps->pImps, iMsg, kapfnRecorders[iMsg]);
        return ps;
    }
    // The messages the current screen takes from this frame's presses: the pad's buttons
    // newly down, and the keyboard's Enter and Escape.
    static std::vector<int> Route(S_Pad* pPad, uint32_t uButtons, bool bEnter = false, bool bEscape = false)
    {
        if (pPad != nullptr)
            pPad->sInput.uButtons = uButtons;
        g_pActivePad = pPad;
        g_bEnter = bEnter;
        g_bEscape = bEscape;
        g_aiScreenMessages.clear();
        IgRouteControllers();
        g_bEnter = g_bEscape = false;
        return g_aiScreenMessages;
    }
    S_Pad m_asPads[4];
};

}  // namespace

TEST_F(OverlayLifecycle, AMatchLoadsItsTwentyNineMenusInOrderAndAMissingOneStopsNothing)
{
    g_mLayoutScreens["pausemenu"] = {0};
    g_mLayoutScreens["gameplay"] = {1};
    g_mLayoutScreens["endofover2"] = {3};
    g_mLayoutScreens["endofday"] = {40};
    g_asLayoutsMissing = {"worm"};
    for (int i = 0; i < kIgOverlayItems; ++i)
        IgGetOverlayItem(i)->iState = 0;
    const uint32_t uOptions = UserGetCurrent()->m_uOptions;
    UserGetCurrent()->m_uOptions |= 0x80;  // the fielding radar
    IgOverlayInit();
    UserGetCurrent()->m_uOptions = uOptions;
    const std::vector<std::string> asExpected = {
        "pausemenu",   "gameplay",  "endofover2",  "endofinnings", "endofgame",   "s_scorecard2", "stats",
        "matchconds2", "batswap",   "spidergraph", "settings",     "worm",        "heartbeat",    "partnership",
        "manhattan",   "autoplay",  "field_edit",  "replay_pc",    "savegame_pc", "wagonwheel",   "bowlswap",
        "startmatch",  "cointoss",  "camera",      "lineup",       "teamlineup",  "batstats",     "bowlstats",
        "endofday"};
    EXPECT_EQ(NamesRead(), asExpected);
    ASSERT_FALSE(g_asLayoutsRead.empty());
    EXPECT_EQ(g_asLayoutsRead[0], std::string(PACK_DATA_ROOT) + "\\Overlays\\rfe\\pausemenu.rfe");
    EXPECT_EQ(Lines("LOADING REGULAR RFE'S!"), 29);
    EXPECT_EQ(FeFindScreen(FeGetRoot()->mpScreenList, 40) != nullptr, true) << "the files after the missing one load";
    FeRoot* psRoot = FeGetRoot();
    EXPECT_EQ(psRoot->miInGameMenuMode, 1);
    EXPECT_EQ(IgGetOverlayState(), IGS_PLAY);
    ASSERT_NE(psRoot->mpCurrentScreen, nullptr);
    EXPECT_EQ(psRoot->mpCurrentScreen->usId, 1);
    EXPECT_EQ(IgGetOverlay()->bInputEnabled, 0) << "the pause menu shown by the load closed the gate";
    EXPECT_NE(std::string(TextureStreamGetState()->szImagePath).find("Overlays\\Textures"), std::string::npos);
    EXPECT_EQ(TextureStreamGetState()->iBudget, 33554432);
    // Every match item off, then the constant panels on.
    for (int i = 0; i <= 21; ++i)
        EXPECT_EQ(IgGetOverlayItem(i)->iState, i == 0 || i == 1 || i == 11 || i == 2 || i == 20 ? 0 : 1)
            << "item " << i;
    for (int i = 22; i <= 24; ++i)
        EXPECT_EQ(IgGetOverlayItem(i)->iState, 0) << "the nets' items are left as they were";
    EXPECT_EQ(Lines("TURNING ON GAME OVERLAYS"), 1);

    IgOverlayShutdown();
    EXPECT_EQ(psRoot->mpScreenList, nullptr);
    EXPECT_EQ(psRoot->mpCurrentScreen, nullptr);
    EXPECT_EQ(IgGetOverlayState(), IGS_NONE);
    EXPECT_EQ(psRoot->miInGameMenuMode, 1) << "the front end's load sets the mode back";
}

TEST_F(OverlayLifecycle, ThePracticeNetsLoadTheirTwoMenusAndStartOnTheirGameplayScreen)
{
    MatchSetupGet()->m_sCompetition.eType = kSetupPracticeCompetition;
    g_mLayoutScreens["practicex"] = {252};
    g_mLayoutScreens["practicegame"] = {253};
    for (int i = 0; i < kIgOverlayItems; ++i)
        IgGetOverlayItem(i)->iState = 0;
    IgOverlayInit();
    EXPECT_EQ(NamesRead(), (std::vector<std::string>{"practicex", "practicegame"}));
    EXPECT_EQ(Lines("IGOVERLAY - Loading Practice Menus"), 1);
    EXPECT_EQ(FeGetRoot()->miInGameMenuMode, 2);
    ASSERT_NE(FeGetRoot()->mpCurrentScreen, nullptr);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen->usId, 253);
    for (int i = 0; i <= 21; ++i)
        EXPECT_EQ(IgGetOverlayItem(i)->iState, 0) << "item " << i << " is left as it was";
    for (int i = 22; i <= 24; ++i)
        EXPECT_EQ(IgGetOverlayItem(i)->iState, 1) << "item " << i;
    EXPECT_EQ(Lines("TURNING ON GAME OVERLAYS"), 0);
    // The pause menu of the nets is their menu screen.
    IgSetOverlayState(IGS_PAUSE);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen->usId, 252);
    EXPECT_EQ(Lines("Setting current screen to practice"), 1);
    IgOverlayShutdown();
}

TEST_F(OverlayLifecycle, ALimitedOversKnockOutWithoutATieBreakWinnerGetsOneDrawn)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_asTeam[0].m_iTeamId = 4;
    pMatch->m_asTeam[1].m_iTeamId = 9;
    const struct {
        uint32_t eType;
        uint32_t eSeasonNext;
        int iOvers;
        uint32_t uStored;
        bool bDrawn;
    } kCases[] = {
        {TT_INTERNATIONAL_KNOCKOUT, 0, 50, (uint32_t)kTeamNone, true},
        {TT_COUNTY_KNOCKOUT, 0, 50, (uint32_t)kTeamNone, true},
        {TT_ENGLISH_COUNTY_SEASON, TT_COUNTY_KNOCKOUT, 50, (uint32_t)kTeamNone, true},
        {TT_ENGLISH_COUNTY_SEASON, TT_NATIONAL_LEAGUE, 50, (uint32_t)kTeamNone, false},
        {TT_INTERNATIONAL_KNOCKOUT, 0, -1, (uint32_t)kTeamNone, false},  // no overs limit
        {TT_INTERNATIONAL_KNOCKOUT, 0, 50, 9u, false},                    // a winner stored
        {TT_NATIONAL_LEAGUE, 0, 50, (uint32_t)kTeamNone, false},
    };
    for (const auto& c : kCases) {
        CRICKETTOURNAMENT& rCompetition = FeGetRoot()->msTournament;
        rCompetition.eType = c.eType;
        rCompetition.EnglishSeason.CurrentHead.eType = c.eSeasonNext;
        pMatch->m_sOversLimit = (int16_t)c.iOvers;
        pMatch->m_iWinner = c.uStored;
        IgOverlayInit();
        DrainLog();
        if (c.bDrawn)
            EXPECT_TRUE(pMatch->m_iWinner == 4u || pMatch->m_iWinner == 9u) << c.eType;
        else
            EXPECT_EQ(pMatch->m_iWinner, c.uStored) << c.eType;
        IgOverlayShutdown();
    }
}

TEST_F(OverlayLifecycle, AScreenSwitchClosesTheGateAndAHeldXWaitsForHalfASecondOfDrawing)
{
    FeScreen* psGameplay = ListeningScreen(1);
    ListeningScreen(3);
    FeRoot* psRoot = FeGetRoot();
    psRoot->mpCurrentScreen = psGameplay;
    IgInputGateOpen();
    S_Pad* pPad = &m_asPads[0];
    EXPECT_EQ(Route(pPad, PAD_X), (std::vector<int>{MsgXPress}));
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 22), 1);

    EXPECT_EQ(IgSetCurrentScreen_(3), 3);
    EXPECT_EQ(psRoot->mpCurrentScreen->usId, 3);
    EXPECT_EQ(IgGetOverlay()->bInputEnabled, 0);
    EXPECT_TRUE(Route(pPad, PAD_X).empty()) << "the X still held from the screen before";
    EXPECT_TRUE(Route(pPad, 0, true, true).empty());
    // Without a camera no frame is drawn, and the gate stays shut.
    OverlayRender(1.0f);
    EXPECT_TRUE(Route(pPad, PAD_X).empty());
    // A missing screen keeps the one shown.
    EXPECT_EQ(IgSetCurrentScreen_(77), 3);
    EXPECT_EQ(psRoot->mpCurrentScreen->usId, 3);
    // Only the listed screens close the gate.
    IgInputGateOpen();
    IgSetCurrentScreen_(1);
    EXPECT_EQ(IgGetOverlay()->bInputEnabled, 1);
}

TEST_F(OverlayLifecycle, PressesBecomeMessagesByScreen)
{
    FeRoot* psRoot = FeGetRoot();
    FeScreen* psGameplay = ListeningScreen(1);
    FeScreen* psReplay = ListeningScreen(18);
    FeScreen* psSpider = ListeningScreen(14);
    FeScreen* psEditor = ListeningScreen(22);
    S_Pad* pPad = &m_asPads[0];
    IgInputGateOpen();
    psRoot->mpCurrentScreen = psGameplay;
    // Left and Right also step the shoulder controls.
    EXPECT_EQ(Route(pPad, PAD_LEFT), (std::vector<int>{MsgL1Press, MsgLeftPress}));
    EXPECT_EQ(Route(pPad, PAD_RIGHT), (std::vector<int>{MsgR1Press, MsgRightPress}));
    EXPECT_EQ(Route(pPad, PAD_UP | PAD_CIRCLE | PAD_SQUARE | PAD_START | PAD_SELECT),
              (std::vector<int>{MsgCirclePress, MsgSquarePress, MsgSelectPress, MsgStartPress, MsgUpPress}));
    // The shoulders go nowhere on the gameplay screen.
    EXPECT_TRUE(Route(pPad, PAD_L1 | PAD_R1 | PAD_L2 | PAD_R2).empty());
    // Enter accepts and ends the frame's routing; Escape goes back.
    EXPECT_EQ(Route(pPad, PAD_DOWN, true), (std::vector<int>{MsgXPress}));
    EXPECT_EQ(Route(pPad, PAD_DOWN, false, true), (std::vector<int>{MsgTrianglePress}));
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 24), 1);
    // X and Enter together: one accept, and the routing goes on.
    EXPECT_EQ(Route(pPad, PAD_X | PAD_DOWN, true), (std::vector<int>{MsgXPress, MsgDownPress}));

    psRoot->mpCurrentScreen = psReplay;
    EXPECT_EQ(Route(pPad, PAD_LEFT), (std::vector<int>{MsgLeftPress}));
    EXPECT_EQ(Route(pPad, PAD_L1 | PAD_R1 | PAD_L2 | PAD_R2),
              (std::vector<int>{MsgL1Press, MsgR1Press, MsgL2Press, MsgR2Press}));
    EXPECT_TRUE(Route(pPad, 0, true).empty()) << "Enter does not accept on the replay";

    psRoot->mpCurrentScreen = psSpider;
    EXPECT_EQ(Route(pPad, PAD_L1 | PAD_R1), (std::vector<int>{MsgL2Press, MsgR2Press}));

    // The scorecard pages: Left and Right only move along the innings buttons, and the
    // pad's own L1 and R1 turn the pages.
    for (int iPage : {6, 36, 37}) {
        psRoot->mpCurrentScreen = ListeningScreen(iPage);
        EXPECT_EQ(Route(pPad, PAD_LEFT), (std::vector<int>{MsgLeftPress})) << iPage;
        EXPECT_EQ(Route(pPad, PAD_RIGHT), (std::vector<int>{MsgRightPress})) << iPage;
        EXPECT_EQ(Route(pPad, PAD_L1), (std::vector<int>{MsgL1Press})) << iPage;
        EXPECT_EQ(Route(pPad, PAD_R1 | PAD_L2 | PAD_R2), (std::vector<int>{MsgR1Press})) << iPage;
    }

    psRoot->mpCurrentScreen = psEditor;
    EXPECT_EQ(Route(pPad, PAD_RIGHT), (std::vector<int>{MsgRightPress}));
    // The front end's mouse pad drives nothing here.
    psRoot->mpMousePad = &m_asPads[3];
    EXPECT_TRUE(Route(&m_asPads[3], PAD_X).empty());
    EXPECT_EQ(IgGetRoutedPad(), pPad) << "the routed pad stays the last one routed";
    psRoot->mpMousePad = nullptr;
    // Typing goes to the field editor, on its screen only.
    g_iTypedChar = 'k';
    Route(nullptr, 0);
    psRoot->mpCurrentScreen = psGameplay;
    g_iTypedChar = 'm';
    Route(nullptr, 0);
    EXPECT_EQ(g_aiKeysToEditor, (std::vector<int>{'k'}));
    EXPECT_EQ(IgGetRoutedPad(), nullptr) << "a frame without an active pad";
}

TEST_F(OverlayLifecycle, AnUnclaimedPadAmongClaimedOnesOnlyClosesFromTheKeyboard)
{
    FeRoot* psRoot = FeGetRoot();
    psRoot->mpCurrentScreen = ListeningScreen(0);
    IgInputGateOpen();
    m_asPads[0].bAssigned = 1;
    m_asPads[1].bAssigned = 1;
    g_bAnyAssigned = true;
    EXPECT_EQ(Route(&m_asPads[0], PAD_DOWN), (std::vector<int>{MsgDownPress}));
    EXPECT_EQ(Route(&m_asPads[1], PAD_X), (std::vector<int>{MsgXPress}));
    S_Pad* pThird = &m_asPads[2];
    EXPECT_TRUE(Route(pThird, PAD_X).empty());
    EXPECT_TRUE(Route(pThird, PAD_DOWN | PAD_START).empty());
    EXPECT_EQ(Route(pThird, 0, false, true), (std::vector<int>{MsgTrianglePress}));
}

TEST_F(OverlayLifecycle, OnlyTheFieldingSideMovesTheBowlerList)
{
    FeRoot* psRoot = FeGetRoot();
    psRoot->mpCurrentScreen = ListeningScreen(25);
    IgInputGateOpen();
    S_Game* psGame = theGame();
    psGame->apControllerPads[CONTROLLER_STRIKER] = &m_asPads[0];
    psGame->apControllerPads[CONTROLLER_BOWLER] = &m_asPads[1];
    EXPECT_TRUE(Route(&m_asPads[0], PAD_DOWN).empty()) << "the batting side's pad";
    EXPECT_TRUE(Route(&m_asPads[2], PAD_DOWN).empty()) << "a pad of neither side";
    EXPECT_EQ(Route(&m_asPads[1], PAD_DOWN), (std::vector<int>{MsgDownPress}));
    // Escape on the keyboard passes the filter.
    EXPECT_EQ(Route(&m_asPads[0], PAD_DOWN, false, true), (std::vector<int>{MsgTrianglePress}));
}

TEST_F(OverlayLifecycle, SettingTheStateShowsItsScreenOnceAndStateFourOnlyTheWord)
{
    const struct {
        int iState;
        int iScreen;
    } kCases[] = {{IGS_PAUSE, 0}, {IGS_PLAY, 1}, {IGS_REPLAY, 18}, {IGS_END_OF_OVER, 3}, {IGS_END_OF_INNINGS, 4},
                  {IGS_END_OF_GAME, 5}, {IGS_START_OF_MATCH, 27}, {IGS_END_OF_DAY, 40}};
    for (const auto& c : kCases)
        AddScreen(c.iScreen);
    // A keyboard (player 0) and a pad (player 1) on their default maps, for play to put the
    // profile's back: the pad's triangle is button 4 by default, 1 in the profile.
    PlatInputInjectEnable(1);
    PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "Keyboard", 0);
    PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "Pad", 0);
    ASSERT_NE(PadInit(nullptr, nullptr), nullptr);
    S_UserProfile* psUser = UserGetCurrent();
    const S_UserProfile sKept = *psUser;
    UserSetDefaultControls();
    ASSERT_NE(PadGetPlayerPad(1), nullptr);
    EXPECT_EQ(PadMapGet(PadGetPlayerPad(1), 0), 4);
    FeRoot* psRoot = FeGetRoot();
    for (const auto& c : kCases) {
        IgSetOverlayState(c.iState);
        DrainLog();
        EXPECT_EQ(IgGetOverlayState(), c.iState);
        ASSERT_NE(psRoot->mpCurrentScreen, nullptr);
        EXPECT_EQ(psRoot->mpCurrentScreen->usId, c.iScreen) << "state " << c.iState;
    }
    EXPECT_EQ(PadMapGet(PadGetPlayerPad(1), 0), 1) << "play puts the profile's key maps back";
    *psUser = sKept;
    PadShutdown();
    PlatInputInjectEnable(0);
    // The same state again: no log, and the screen shown now stays.
    DrainLog();
    g_asLifecycleLines.clear();
    IgSetCurrentScreen_(1);
    IgSetOverlayState(IGS_END_OF_DAY);
    EXPECT_EQ(Lines("SETTING OVERLAY STATE"), 0);
    EXPECT_EQ(psRoot->mpCurrentScreen->usId, 1);
    // State 4 and an unknown state change only the word.
    IgSetOverlayState(4);
    EXPECT_EQ(IgGetOverlayState(), 4);
    EXPECT_EQ(psRoot->mpCurrentScreen->usId, 1);
    EXPECT_EQ(Lines("SETTING OVERLAY STATE TO 4"), 1);
    IgSetOverlayState(12);
    EXPECT_EQ(psRoot->mpCurrentScreen->usId, 1);
}

TEST_F(OverlayLifecycle, BreaksOfAComputerOnlyMatchLeaveAfterThirtySecondsOfFrames)
{
    const struct {
        int iState;
        E_GameState eNext;
    } kCases[] = {{IGS_END_OF_OVER, GS_EXIT_END_OF_OVER},
                  {IGS_END_OF_INNINGS, GS_EXIT_END_OF_INNINGS},
                  {IGS_END_OF_GAME, GS_EXIT_END_OF_GAME},
                  {IGS_START_OF_MATCH, GS_PLAY_GAME}};
    for (const auto& c : kCases) {
        IgSetOverlayState(IGS_PLAY);
        IgSetOverlayState(c.iState);
        DrainLog();
        g_aeStatesSet.clear();
        for (int i = 0; i < 899; ++i)
            IgOverlayUpdate(1.0f / 30.0f);
        EXPECT_TRUE(g_aeStatesSet.empty()) << "state " << c.iState << " left early";
        // A return to the break starts the count again.
        IgSetOverlayState(IGS_PLAY);
        IgSetOverlayState(c.iState);
        IgOverlayUpdate(20.0f);
        EXPECT_TRUE(g_aeStatesSet.empty());
        IgOverlayUpdate(10.0f);
        ASSERT_FALSE(g_aeStatesSet.empty()) << "state " << c.iState;
        EXPECT_EQ(g_aeStatesSet[0], c.eNext);
    }
    // The start of the match begins it through the start-match action: play, its input open.
    EXPECT_EQ(IgGetOverlayState(), IGS_PLAY);
    EXPECT_EQ(IgGetOverlay()->bInputEnabled, 1);
    EXPECT_EQ(Lines("This should only be called in cpu cpu!!"), 4);
    // The end of the day only starts its count again; play and the pause never leave.
    for (int iState : {(int)IGS_END_OF_DAY, (int)IGS_PAUSE, (int)IGS_PLAY}) {
        IgSetOverlayState(iState);
        g_aeStatesSet.clear();
        IgOverlayUpdate(100.0f);
        EXPECT_TRUE(g_aeStatesSet.empty()) << "state " << iState;
    }
}

TEST_F(OverlayLifecycle, AMatchWithAHumanSideWaitsAtItsBreaks)
{
    for (int iSide = 0; iSide < 2; ++iSide) {
        memset(g_aiControllers, 0xFF, sizeof(g_aiControllers));
        g_aiControllers[iSide][1] = 0;
        IgSetOverlayState(IGS_PLAY);
        IgSetOverlayState(IGS_END_OF_OVER);
        DrainLog();
        g_aeStatesSet.clear();
        for (int i = 0; i < 10; ++i)
            IgOverlayUpdate(30.0f);
        EXPECT_TRUE(g_aeStatesSet.empty()) << "side " << iSide;
    }
}

TEST_F(OverlayLifecycle, TheCommandInterpreterSwitchesInGameScreensWhileTheMenusRunOverAMatch)
{
    AddScreen(1);
    AddScreen(3);
    FeRoot* psRoot = FeGetRoot();
    IgSetCurrentScreen_(1);
    IgInputGateOpen();
    FeButton sReceiver;
    FeTextButtonInit(&sReceiver, 9);
    psRoot->miInGameMenuMode = 1;
    FeExecuteCommand(&sReceiver, FELEVEL_CONTROL, "GoToScreen(3)");
    ASSERT_NE(psRoot->mpCurrentScreen, nullptr);
    EXPECT_EQ(psRoot->mpCurrentScreen->usId, 3);
    EXPECT_EQ(IgGetOverlay()->bInputEnabled, 0) << "no MsgTransitionOut, but the gate closes";
}
