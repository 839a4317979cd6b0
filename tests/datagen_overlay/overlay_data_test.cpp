// The overlay's generated data, read from the built pack: the overlay's own loader reads the
// 29 layout files of a match (and the nets' two) without a line telling of a failure, and
// every control of its shift table is found; rfe_dump's listing of the pack holds every
// screen, window and control id the overlay's code looks up, and every handler a layout
// binds is one of the handler tables'; every picture the overlay names reads through the
// texture stream from the overlay's folder, and the worm's background has its axes on the
// plot area's edges.
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/tool/2d/2d.h"
#include "engine/tool/png/png.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/sim/sim.h"
#include "lib/overlay/overlay.h"
#include "lib/system/gamestart/gamestart_local.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"
#include "lib/system/pad/pad.h"
#include "platform/input/input.h"
#include "tests/match_sim/sim_fixture.h"
#include "tests/overlay/overlay_fixture.h"
#include "tests/support/scorecard_checks.h"
#include "tests/support/test_paths.h"

namespace {

// The files of the two sets, in the order the overlay loads them.
const char* const kapszIgMatchFiles[29] = {
    "pausemenu", "gameplay", "endofover2",  "endofinnings", "endofgame",  "s_scorecard2", "stats",     "matchconds2",
    "batswap",   "spidergraph", "settings", "worm",         "heartbeat",  "partnership",  "manhattan", "autoplay",
    "field_edit", "replay_pc", "savegame_pc", "wagonwheel", "bowlswap",  "startmatch",   "cointoss",  "camera",
    "lineup",    "teamlineup", "batstats",  "bowlstats",    "endofday"};
const char* const kapszIgPracticeFiles[2] = {"practicex", "practicegame"};

// The screens each set must hold (the ids the overlay's code goes to).
const int kaiIgMatchScreens[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                 24, 25, 27, 32, 33, 34, 35, 36, 37, 40, 255};
const int kaiIgPracticeScreens[] = {252, 253, 18};

// The controls the overlay shifts after loading: {screen, window, first id, last id}.
struct IG_SHIFT {
    int iScreen, iWindow, iFirst, iLast;
};
const IG_SHIFT kasIgShiftMatch[] = {
    {21, 102, 1, 3},    {9, 102, 10, 20},   {25, 102, 10, 20},  {34, 102, 1, 4},    {32, 800, 2, 3},
    {32, 800, 5, 5},    {5, 0, 1, 2},       {5, 0, 4, 5},       {4, 0, 1, 8},       {3, 102, 1, 6},
    {3, 102, 8, 9},     {22, 102, 10, 21},  {17, 102, 11, 12},  {33, 102, 10, 20},  {1, 105, 0, 0},
    {1, 105, 2, 4},     {1, 106, 0, 0},     {1, 106, 2, 4},     {1, 107, 0, 0},     {1, 107, 2, 4},
    {1, 109, 0, 0},     {1, 109, 2, 3},     {1, 110, 0, 0},     {1, 110, 2, 4},     {1, 116, 0, 0},
    {1, 116, 2, 4},     {1, 117, 0, 0},     {1, 117, 2, 10},    {1, 118, 0, 0},     {1, 118, 2, 10},
    {1, 119, 0, 0},     {1, 119, 2, 12},    {23, 102, 11, 12},  {20, 102, 21, 21},  {0, 102, 10, 10},
    {0, 102, 17, 19},   {0, 102, 21, 21},
    {18, 101, 1, 1},    {24, 102, 8, 10},   {15, 102, 10, 10},  {15, 102, 12, 19},  {15, 103, 10, 10},
    {15, 103, 12, 19},  {15, 103, 152, 153}, {14, 102, 10, 20}, {14, 102, 7, 7},    {27, 0, 25, 28},
    {10, 102, 10, 10},  {10, 102, 17, 18},  {19, 102, 10, 20},  {16, 102, 11, 12}};

// rfe_dump's listing of a layout of the pack, as {screen, window, control} ids (window -1
// for the screen's own controls, control -1 for the window itself) and the bindings.
struct IG_DUMP {
    std::set<std::tuple<int, int, int>> asIds;
    std::vector<std::string> asHandlers;  // names after "->"
    std::vector<std::string> asCommands;  // "fez:..." texts
    std::set<std::string> asTextures;     // the pictures of windows and text controls
    std::string sText;
};

// rfe_dump started on layouts of the pack, their listings (one after another) to be read
// from the pipe.
FILE* IgDumpStart(const char* const* apszFiles, size_t uCount)
{
    std::string sCommand = std::string(TestBuildDir()) + "/rfe_dump --pack " + TestBuildDir() + "/Data/cricket_pc.gob";
    for (size_t i = 0; i < uCount; ++i)
        sCommand += std::string(" 'Overlays\\rfe\\") + apszFiles[i] + ".rfe'";
    return popen(sCommand.c_str(), "r");
}

void IgDumpAdd(IG_DUMP* ps, const std::string& sFile, FILE* pPipe)
{
    ASSERT_NE(pPipe, nullptr) << sFile;
    std::string sText;
    char ac[4096];
    size_t u;
    while ((u = fread(ac, 1, sizeof(ac), pPipe)) > 0)
        sText.append(ac, u);
    ASSERT_EQ(pclose(pPipe), 0) << sFile;
    ps->sText += sText;
    std::istringstream in(sText);
    std::string sLine;
    int iScreen = -1, iWindow = -1;
    while (std::getline(in, sLine)) {
        const size_t uIndent = sLine.find_first_not_of(' ');
        if (uIndent == std::string::npos)
            continue;
        const size_t uTexture = sLine.find(" texture \"");
        if (uTexture != std::string::npos) {
            const size_t uEnd = sLine.find('"', uTexture + 10);
            ps->asTextures.insert(sLine.substr(uTexture + 10, uEnd - uTexture - 10));
        }
        std::istringstream w(sLine.substr(uIndent));
        std::string sWord;
        w >> sWord;
        if (sWord == "Screen") {
            w >> iScreen;
            iWindow = -1;
            ps->asIds.insert({iScreen, -1, -1});
        } else if (sWord == "Window") {
            w >> iWindow;
            ps->asIds.insert({iScreen, iWindow, -1});
        } else if (sWord == "on") {
            const size_t uArrow = sLine.find(" -> ");
            const size_t uCommand = sLine.find(" command \"");
            if (uArrow != std::string::npos)
                ps->asHandlers.push_back(sLine.substr(uArrow + 4));
            else if (uCommand != std::string::npos)
                ps->asCommands.push_back(sLine.substr(uCommand + 10, sLine.size() - uCommand - 11));
        } else if (sWord == "TextButton" || sWord == "Slider" || sWord == "ToggleButton" || sWord == "PathButton" ||
                   sWord == "AnimButton" || sWord == "TextEntry" || sWord == "3DButton") {
            int iId = -1;
            w >> iId;
            // Controls indented once belong to the screen, twice to the window.
            ps->asIds.insert({iScreen, uIndent >= 4 ? iWindow : -1, iId});
        } else if (sWord == "ListControl") {
            ps->asIds.insert({iScreen, uIndent >= 4 ? iWindow : -1, 0x10000});  // a list
        }
    }
}

// A set's listing, made once a run.
const IG_DUMP& IgDumpSet(const char* const* apszFiles, size_t uCount)
{
    static std::map<const char* const*, IG_DUMP> s_mDumps;
    auto it = s_mDumps.find(apszFiles);
    if (it != s_mDumps.end())
        return it->second;
    IG_DUMP& s = s_mDumps[apszFiles];
    // One run lists the whole set: most of a run is its start and end.
    IgDumpAdd(&s, std::string("the set from ") + apszFiles[0], IgDumpStart(apszFiles, uCount));
    return s;
}

// The engine on the null device with the menus' pool, the demo pack as its files.
class OverlayDataTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        if (HasFatalFailure())
            return;
        GameInstallPackFileFunctions(RwOsGetFileInterface());
        const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
        ASSERT_EQ(hpf_install(sPack.c_str()), 1) << sPack;
        m_bPack = true;
        ASSERT_TRUE(RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr));
        // The small-block pool of the size the game gives the menus once the front end has
        // let go of its own (the overlay's screens live in it during a match).
        m_pGamePool.reset(new uint8_t[kIgGamePoolBytes]);
        ZarnMemSysInit(m_pGamePool.get(), kIgGamePoolBytes);
    }
    void TearDown() override
    {
        FeGetRoot()->miInGameMenuMode = 0;
        MatchSetupGet()->m_sCompetition.eType = 0;
        FeFontsRelease();
        if (m_bPack)
            hpf_shutdown();
        OverlayTest::TearDown();
    }

    // IgLoadMenus for a match or the nets, with every line it logged (the loader logs more
    // than the log's socket queues: a thread takes them as they come).
    std::vector<std::string> LoadMenus(bool bPractice)
    {
        MatchSetupGet()->m_sCompetition.eType = bPractice ? kSetupPracticeCompetition : 0;
        FeGetRoot()->miInGameMenuMode = bPractice ? 2 : 1;
        m_sLog.Take();
        std::mutex sMutex;
        std::vector<std::string> asLines;
        std::atomic<bool> bStop{false};
        std::thread sReader([&] {
            while (!bStop.load()) {
                std::vector<std::string> as = m_sLog.Take();
                std::lock_guard<std::mutex> sLock(sMutex);
                asLines.insert(asLines.end(), as.begin(), as.end());
                if (as.empty())
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        IgLoadMenus();
        const char* const pszMark = "overlay_data_test: the menus are loaded";
        LogPrintf("%s\n", pszMark);
        const auto sGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            {
                std::lock_guard<std::mutex> sLock(sMutex);
                bool bMarked = false;
                for (const std::string& s : asLines)
                    bMarked = bMarked || s.find(pszMark) != std::string::npos;
                if (bMarked || std::chrono::steady_clock::now() > sGiveUp)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        bStop.store(true);
        sReader.join();
        return asLines;
    }

    // England v Australia over twenty overs, simulated. The match logs more than the log's
    // socket queues: its lines are taken as they come.
    void SimulateTwentyOverMatch()
    {
        SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 20, 1, 2026);
        std::atomic<bool> bStop{false};
        std::thread sReader([&] {
            while (!bStop.load())
                if (m_sLog.Take().empty())
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
        MatchSimulateMatch();
        bStop.store(true);
        sReader.join();
    }

    static int Count(const std::vector<std::string>& as, const char* psz)
    {
        int n = 0;
        for (const std::string& s : as)
            n += s.find(psz) != std::string::npos ? 1 : 0;
        return n;
    }

    // The blocks of the pool still free (taken and given back again).
    static int FreeBlocks()
    {
        std::vector<void*> ap;
        for (void* p = ZarnMemSysAlloc(kZarnBlockBytes); p != nullptr; p = ZarnMemSysAlloc(kZarnBlockBytes))
            ap.push_back(p);
        for (void* p : ap)
            ZarnMemSysFree(p);
        return (int)ap.size();
    }

    static constexpr size_t kIgGamePoolBytes = 512000;
    std::unique_ptr<uint8_t[]> m_pGamePool;
    bool m_bPack = false;
};

TEST_F(OverlayDataTest, AMatchReadsItsTwentyNineFilesWholeAndEveryShiftedControlIsThere)
{
    const std::vector<std::string> asLines = LoadMenus(false);
    EXPECT_EQ(Count(asLines, "IGOVERLAY - Loading Game Menus"), 1);
    EXPECT_EQ(Count(asLines, "LOADING REGULAR RFE'S!"), 29);
    EXPECT_EQ(Count(asLines, "overlay_data_test: the menus are loaded"), 1) << "the log was read to its end";
    for (const std::string& s : asLines)
        for (const char* psz : {"Not Found", "Error", "Failed", "Unable", "no Screen", "cannot", "missing"})
            EXPECT_EQ(s.find(psz), std::string::npos) << s;
    FeRoot* psRoot = FeGetRoot();
    for (int iId : kaiIgMatchScreens)
        EXPECT_NE(FeFindScreen(psRoot->mpScreenList, iId), nullptr) << "screen " << iId;
    // The pause menu is current, and both fonts of the overlay were read.
    ASSERT_NE(psRoot->mpCurrentScreen, nullptr);
    EXPECT_EQ(psRoot->mpCurrentScreen->usId, 0);
    EXPECT_NE(psRoot->mpBodyFont, nullptr);
    EXPECT_NE(psRoot->mpMenuFont, nullptr);
    // Each is there and, moved two units down, still on the screen (the move writes the
    // position as whole units from 0 up).
    for (const IG_SHIFT& r : kasIgShiftMatch)
        for (int iId = r.iFirst; iId <= r.iLast; ++iId) {
            const FeButton* ps = IgFindScreenButton(FeFindScreen(psRoot->mpScreenList, r.iScreen), r.iWindow, iId);
            EXPECT_NE(ps, nullptr) << "screen " << r.iScreen << " window " << r.iWindow << " control " << iId;
            if (ps != nullptr)
                EXPECT_TRUE(YOf(ps) >= 0 && YOf(ps) < 480)
                    << "screen " << r.iScreen << " window " << r.iWindow << " control " << iId << " at " << YOf(ps);
        }
    // The windows of the gameplay screen moved one unit up after loading.
    FeScreen* psPlay = FeFindScreen(psRoot->mpScreenList, 1);
    for (int iWindow : {112, 113, 114, 115, 688, 689})
        EXPECT_NE(IgFindWindow(psPlay, iWindow), nullptr) << iWindow;
    // The 29 files leave room in the pool for what the menus make as they run (list rows,
    // message windows): at least a fifth of its 32,000 blocks.
    const int iFree = FreeBlocks();
    EXPECT_GT(iFree, 6400);
    printf("the overlay's screens leave %d of the pool's %d blocks free\n", iFree, (int)(kIgGamePoolBytes / 16));
    IgUnloadMenus();
}

// The pause menu and the statistics menu as their fills leave them: the arrow keys and a
// pad's d-pad walk the focus over every entry (a player picks each one), and the two columns
// stay in line.
TEST_F(OverlayDataTest, TheArrowKeysAndTheDPadWalkEveryEntryOfThePauseAndStatisticsMenus)
{
    SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 20, 1, 2026);
    LoadMenus(false);
    PlatInputInjectEnable(1);
    const int iKeyboard = PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "Keyboard", 0);
    const int iPad = PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "Pad", 0);
    ASSERT_NE(PadInit(nullptr, nullptr), nullptr);
    // A player on each side: the keyboard and the pad.
    PadAssignNext(PadFindByDevice(kPadDeviceKeyboard));
    PadAssignNext(PadFindByDevice(kPadDeviceJoystick));
    FeRoot* psRoot = FeGetRoot();
    const auto Focus = [&] {
        const FeScreen* ps = psRoot->mpCurrentScreen;
        return ps != nullptr && ps->pFocusedButton != nullptr ? FeButtonGetId(ps->pFocusedButton) : -1;
    };
    const auto Route = [] {
        PadUpdate(1.0f / 30.0f);
        IgRouteControllers();
    };
    // One press, down for a frame and up for a frame, of an arrow key or of the d-pad (its
    // hat at 0 up or 18000 down); the focus after it.
    const auto Press = [&](bool bPad, bool bDown) {
        if (bPad) {
            S_PlatJoystickState s = {};
            for (uint32_t& uHat : s.auPov)
                uHat = kPlatHatCentred;
            s.auPov[0] = bDown ? 18000u : 0u;
            PlatInputInjectJoystick(iPad, &s);
            Route();
            s.auPov[0] = kPlatHatCentred;
            PlatInputInjectJoystick(iPad, &s);
            Route();
        } else {
            const int iScanCode = bDown ? 208 : 200;
            PlatInputInjectKey(iKeyboard, iScanCode, 1);
            Route();
            PlatInputInjectKey(iKeyboard, iScanCode, 0);
            Route();
        }
        return Focus();
    };
    const struct {
        int iScreen;
        std::vector<int> aiWalk;  // the focus after each press of down from entry 10
    } kCases[] = {{0, {24, 25, 26, 27, 28, 29, 17, 18, 19, 30, 21, 10}}, {10, {24, 25, 26, 27, 28, 29, 17, 18, 10}}};
    for (const auto& c : kCases) {
        IgSetCurrentScreen_(c.iScreen);
        IgInputGateOpen();
        ASSERT_EQ(Focus(), 10) << "screen " << c.iScreen;
        for (bool bPad : {false, true}) {
            const char* pszWith = bPad ? " with the d-pad" : " with the keys";
            std::vector<int> aiWalk;
            for (size_t i = 0; i < c.aiWalk.size(); ++i)
                aiWalk.push_back(Press(bPad, true));
            EXPECT_EQ(aiWalk, c.aiWalk) << "screen " << c.iScreen << pszWith;
            EXPECT_EQ(Press(bPad, false), c.aiWalk[c.aiWalk.size() - 2])
                << "screen " << c.iScreen << pszWith << ": up goes round the other way";
            EXPECT_EQ(Press(bPad, true), 10) << "screen " << c.iScreen << pszWith;
        }
    }
    // The pause menu's rows: each entry of the left column beside its partner on the right.
    FeScreen* psPause = FeFindScreen(psRoot->mpScreenList, 0);
    for (auto [iLeft, iRight] : {std::pair{10, 29}, {24, 17}, {25, 18}, {26, 19}, {27, 30}, {28, 21}}) {
        const FeButton* psLeft = IgFindScreenButton(psPause, 102, iLeft);
        const FeButton* psRight = IgFindScreenButton(psPause, 102, iRight);
        ASSERT_TRUE(psLeft != nullptr && psRight != nullptr) << iLeft << " " << iRight;
        EXPECT_EQ(YOf(psLeft), YOf(psRight)) << iLeft << " beside " << iRight;
    }
    PadShutdown();
    PlatInputInjectEnable(0);
    IgUnloadMenus();
}

TEST_F(OverlayDataTest, TheNetsReadTheirTwoFilesAndStartOnThePracticeMenu)
{
    const std::vector<std::string> asLines = LoadMenus(true);
    EXPECT_EQ(Count(asLines, "IGOVERLAY - Loading Practice Menus"), 1);
    EXPECT_EQ(Count(asLines, "LOADING REGULAR RFE'S!"), 2);
    for (const std::string& s : asLines)
        for (const char* psz : {"Not Found", "Error", "Failed", "Unable", "no Screen"})
            EXPECT_EQ(s.find(psz), std::string::npos) << s;
    FeRoot* psRoot = FeGetRoot();
    for (int iId : kaiIgPracticeScreens)
        EXPECT_NE(FeFindScreen(psRoot->mpScreenList, iId), nullptr) << "screen " << iId;
    ASSERT_NE(psRoot->mpCurrentScreen, nullptr);
    EXPECT_EQ(psRoot->mpCurrentScreen->usId, 252);
    for (int iId = 1; iId <= 6; ++iId)
        EXPECT_NE(IgFindScreenButton(FeFindScreen(psRoot->mpScreenList, 252), 102, iId), nullptr) << iId;
    IgUnloadMenus();
}

// Every handler a layout binds is found by name in the handler tables (the in-game table
// third), and every screen a command goes to is one of its set's.
TEST(OverlayLayoutDump, EveryBindingNamesAHandlerOfTheTablesOrAScreenOfItsSet)
{
    struct SET {
        const char* const* apszFiles;
        size_t uCount;
        const int* aiScreens;
        size_t uScreens;
    };
    const SET asSets[2] = {{kapszIgMatchFiles, 29, kaiIgMatchScreens, std::size(kaiIgMatchScreens)},
                           {kapszIgPracticeFiles, 2, kaiIgPracticeScreens, std::size(kaiIgPracticeScreens)}};
    size_t uBindings = 0;
    std::set<std::string> asSeen;
    for (const SET& rSet : asSets) {
        const IG_DUMP& s = IgDumpSet(rSet.apszFiles, rSet.uCount);
        std::set<int> aiScreens;
        for (const auto& t : s.asIds)
            aiScreens.insert(std::get<0>(t));
        for (size_t i = 0; i < rSet.uScreens; ++i)
            EXPECT_EQ(aiScreens.count(rSet.aiScreens[i]), 1u) << rSet.aiScreens[i];
        for (const std::string& sName : s.asHandlers) {
            const S_FeHandlerName* ps = FeFindHandlerByName(sName.c_str());
            EXPECT_TRUE(ps != nullptr && strcasecmp(ps->pszName, sName.c_str()) == 0) << sName;
            asSeen.insert(sName);
        }
        for (const std::string& sCommand : s.asCommands) {
            EXPECT_EQ(s.sText.find("binds nothing"), std::string::npos);
            const size_t u = sCommand.find("GoToScreen(");
            if (u != std::string::npos)
                EXPECT_EQ(aiScreens.count(std::atoi(sCommand.c_str() + u + 11)), 1u) << sCommand;
        }
        uBindings += s.asHandlers.size() + s.asCommands.size();
    }
    EXPECT_GT(uBindings, 400u);
    // The overlay's own handlers are bound, not only the front end's shared ones.
    for (const char* psz : {"OnIgePauseMenu", "OnIgeFillEndOfOver", "OnIgeScoreCardTransitionIn", "OnIgeFillGraph",
                            "OnIgeCoinChoice", "OnIgeTeamLineup", "OnIgeReplayControlPause", "OnIgePracticeMenu"})
        EXPECT_EQ(asSeen.count(psz), 1u) << psz;
}

// The ids the overlay's code looks up, by screen: each window with the controls it needs.
struct IG_NEED {
    int iScreen;
    int iWindow;
    std::vector<int> aiControls;
};

std::vector<int> IgRange(int iFirst, int iLast, std::vector<int> aiMore = {})
{
    for (int i = iFirst; i <= iLast; ++i)
        aiMore.push_back(i);
    return aiMore;
}

const std::vector<IG_NEED>& IgNeeds(void)
{
    static const std::vector<IG_NEED> s_as = {
        // Gameplay: the items' windows and their controls, the decision panel, the gauge fill.
        {1, 1, {0, 1}},
        {1, 2, {0, 1}},
        {1, 22, {}},
        {1, 34, {0}},
        {1, 100, {0, 1}},
        {1, 101, {2, 3}},
        {1, 102, {}},
        {1, 103, IgRange(3, 14, {0})},
        {1, 105, {0, 1, 2, 3, 4}},
        {1, 106, {0, 1, 2, 3, 4}},
        {1, 107, {0, 2, 3, 4}},
        {1, 108, {2, 3, 5, 6, 7, 8}},
        {1, 109, {0, 2, 3}},
        {1, 110, {0, 2, 3, 4}},
        {1, 111, {0}},
        {1, 116, {0, 2, 3, 4}},
        {1, 117, IgRange(0, 10)},
        {1, 118, IgRange(0, 10)},
        {1, 119, IgRange(0, 12)},
        {1, 150, {0, 1}},
        {1, 151, {0, 1}},
        {1, 152, {0}},
        {1, 155, {0}},
        {1, 805, {}},
        {1, 905, {}},
        {1, 1005, {}},
        {1, 112, {}},
        {1, 113, {}},
        {1, 114, {}},
        {1, 115, {}},
        {1, 688, {}},
        {1, 689, {}},
        // Pause menu, statistics and the break screens: summaries, badges, menus.
        // The fills disable controls 11 to 16 (and 20 on the pause menu): the demo's entries
        // stand clear of those ids, so a player can pick them.
        {0, 102, IgRange(4, 10, {1, 17, 18, 19, 21, 22, 23})},
        {0, 802, {25, 26}},
        {10, 102, IgRange(4, 10, {1, 17, 18})},
        {10, 802, {25, 26}},
        {3, 105, {1, 4, 5, 6, 7, 8, 9, 200}},
        {3, 102, {1, 2, 3, 4, 5, 6, 8, 9}},
        {3, 802, {25, 26}},
        {4, 102, {1, 4, 5, 6, 7, 8, 9}},
        {4, 0, IgRange(1, 8)},
        {4, 802, {25, 26}},
        {5, 102, {1, 4, 5, 6, 7, 8, 9}},
        {5, 0, {1, 2, 4, 5}},
        {5, 802, {25, 26}},
        {27, 2, {1, 2, 4, 5}},
        {27, 0, {0, 25, 26, 27, 28}},
        // The toss.
        {32, 800, {0, 2, 3, 5}},
        {32, 803, {1, 2, 3, 4}},
        {32, 804, {1, 2, 3, 4}},
        {32, 11, {}},
        // Selections: bowler and batsman lists with their pages.
        {25, 102, IgRange(10, 20, {7, 8, 9, 25})},
        {25, 101, IgRange(0, 12)},
        {25, 103, {1, 2, 3, 4, 5, 110, 210, 310, 410, 510}},
        {9, 102, IgRange(10, 20, {7, 8, 9, 25})},
        {9, 101, IgRange(1, 12)},
        {9, 103, {110, 210, 310, 410, 510, 610, 710}},
        {8, 104, IgRange(1, 6)},
        {8, 102, IgRange(10, 15)},
        // Settings and cameras.
        {15, 102, IgRange(10, 20)},
        {15, 103, IgRange(10, 20, {152, 153})},
        {34, 102, {1, 2, 3, 4}},
        {34, 100, {1}},
        {34, 106, {11, 13}},
        // Charts.
        {14, 102, IgRange(6, 21, {108, 109, 110})},
        {14, 104, IgRange(1, 6)},
        {14, 805, {2, 3, 4}},
        {19, 102, IgRange(6, 20)},
        {19, 104, IgRange(0, 7)},
        {19, 805, {2, 3, 4}},
        {16, 102, {6, 10, 11, 12}},
        {16, 104, IgRange(1, 22, {106, 107, 108, 109})},
        {17, 102, {6, 10, 11, 12}},
        {17, 104, {1, 2, 106, 107, 108, 109, 110, 111}},
        {20, 102, {8, 21}},
        {20, 104, IgRange(10, 19, IgRange(50, 59))},
        {20, 402, {404, 405, 406, 407}},
        {23, 102, {8, 11, 12, 21}},
        {23, 104, {}},
        {23, 15, IgRange(0, 49, IgRange(100, 109))},
        // Scorecards.
        {6, 401, {1, 2, 3}},
        {6, 402, {404, 405, 406, 407}},
        {6, 802, {26}},
        {6, 100, {4, 5, 6, 7}},
        {6, 200, {2, 3, 123, 124, 125, 126, 127, 128}},
        {36, 401, {1, 2, 3}},
        {36, 402, {404, 405, 406, 407}},
        {36, 802, {26}},
        {37, 401, {1, 2, 3}},
        {37, 402, {404, 405, 406, 407}},
        {37, 802, {26}},
        {37, 200, {0, 1}},
        // Line-ups.
        {33, 102, IgRange(10, 21)},
        {33, 100, {0}},
        {35, 102, IgRange(10, 29, {7, 8, 51, 52, 53})},
        {35, 33, {0, 1, 2, 3}},
        {35, 34, {3, 4, 8, 9, 10, 11, 12, 13}},
        {35, 600, {0}},
        {35, 105, {39, 40, 41, 43, 45, 47, 48}},
        {35, 101, IgRange(0, 12, IgRange(29, 41, {200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200}))},
        {35, 201, {}},
        {35, 103, {110, 210, 310, 410, 510, 610, 710}},
        {35, 203, {110, 210, 310, 410, 510}},
        {35, 205, {1, 2, 3, 4, 5, 1200, 1300, 1400}},
        {35, 104, IgRange(0, 7)},
        {35, 204, IgRange(0, 7)},
        // Autoplay, field editor, replay, save.
        {21, 102, {1, 2, 3}},
        {21, 805, {2, 3, 4}},
        {22, 102, IgRange(10, 23)},
        {22, 104, IgRange(0, 8)},
        {22, 105, {}},
        {18, 100, {}},
        {18, 101, {1}},
        {18, 102, {}},
        {24, 102, {1, 3, 8, 9, 10}},
        {24, 200, {0}},
        // The debug page and the shot editor's list of shots.
        {255, 1, {3}},
        {2, 102, {}},
        {40, 102, {1, 4, 5, 6, 7, 8, 9}},
    };
    return s_as;
}

TEST(OverlayLayoutDump, EveryIdTheOverlaysCodeLooksUpIsInThePacksLayouts)
{
    const IG_DUMP& sMatch = IgDumpSet(kapszIgMatchFiles, 29);
    for (const IG_NEED& r : IgNeeds()) {
        EXPECT_EQ(sMatch.asIds.count({r.iScreen, r.iWindow, -1}), 1u)
            << "screen " << r.iScreen << " window " << r.iWindow;
        for (int iId : r.aiControls)
            EXPECT_EQ(sMatch.asIds.count({r.iScreen, r.iWindow, iId}), 1u)
                << "screen " << r.iScreen << " window " << r.iWindow << " control " << iId;
    }
    // Each scorecard page has its list control.
    for (int iScreen : {6, 36, 37})
        EXPECT_EQ(sMatch.asIds.count({iScreen, -1, 0x10000}), 1u) << iScreen;
    const IG_DUMP& sNets = IgDumpSet(kapszIgPracticeFiles, 2);
    const std::vector<IG_NEED> asNets = {{252, 102, IgRange(1, 6)}, {252, 805, {2, 3, 4}}, {253, 100, {1}},
                                         {253, 200, {5, 6}},       {253, 3, {2}},          {253, 22, {}},
                                         {253, 800, {}},           {253, 801, {}},         {18, 101, {1}}};
    for (const IG_NEED& r : asNets) {
        EXPECT_EQ(sNets.asIds.count({r.iScreen, r.iWindow, -1}), 1u) << r.iScreen << " " << r.iWindow;
        for (int iId : r.aiControls)
            EXPECT_EQ(sNets.asIds.count({r.iScreen, r.iWindow, iId}), 1u)
                << "screen " << r.iScreen << " window " << r.iWindow << " control " << iId;
    }
}

// The pictures the overlay's code and layouts name (the layouts' own from rfe_dump).
std::vector<std::string> IgTextureNames(void)
{
    std::set<std::string> asLayouts = IgDumpSet(kapszIgMatchFiles, 29).asTextures;
    for (const std::string& s : IgDumpSet(kapszIgPracticeFiles, 2).asTextures)
        asLayouts.insert(s);
    std::vector<std::string> as = {"ball", "runrdr", "0", "1", "2", "3", "bowl", "bowl2", "bowl3", "bowlfill",
                                   "dot", "dot2", "dot3", "dot4", "stafil", "fldrdr", "fldrdr2", "spider",
                                   "spider2", "wagon", "Rnone", "Rlow", "Rmedium", "Rhigh", "clockmin", "clockhr",
                                   "decout", "decnotout", "cone", "conf"};
    for (int i = 1; i <= 5; ++i)
        as.push_back("bowlTNO" + std::to_string(i));
    for (const char* psz : {"man", "worm", "runrate"})
        for (const char* pszOvers : {"10", "20", "50"})
            as.push_back(std::string(psz) + pszOvers);
    for (int i = 2; i <= 4; ++i) {
        as.push_back("cone" + std::to_string(i));
        as.push_back("conf" + std::to_string(i));
        as.push_back("bcam" + std::to_string(i));
        as.push_back("fcam" + std::to_string(i));
    }
    as.push_back("bcam1");
    as.push_back("fcam1");
    for (const char* psz : {"pdamp", "pgreen", "pnormal", "phard", "pdusty", "pdry", "pwet", "weathr02", "weathr03",
                            "weathr04", "weathr05", "weathr06", "temphothumid", "temphot", "tempwarm", "tempmild",
                            "tempcool", "tempcold", "lgspbwl2", "fspnbwl2", "sllftbw2", "SLchnmn2", "swgbwlr2",
                            "mftbwlr2", "fstbwlr2"})
        as.push_back(psz);
    for (int i = 1; i <= 7; ++i)
        as.push_back("bird" + std::to_string(i));
    for (int iTeam = 0; iTeam < kTeamCount; ++iTeam) {
        const CRICKETTEAM* ps = TeamGetById(iTeam);
        for (const char* psz : {ps->m_pszBadge, ps->m_pszBadgeAlt, ps->m_pszLogo, ps->m_pszLogoAlt})
            as.push_back(psz);
    }
    EXPECT_GT(asLayouts.size(), 20u);
    as.insert(as.end(), asLayouts.begin(), asLayouts.end());
    return as;
}

TEST_F(OverlayDataTest, EveryPictureItNamesReadsThroughTheTextureStreamFromTheOverlaysFolder)
{
    TextureStreamSetLoader(nullptr);
    TextureStreamSetBudget(32 << 20);
    TextureStreamSetImagePath(PACK_DATA_ROOT "\\Overlays\\Textures\\");
    int iRead = 0;
    for (const std::string& s : IgTextureNames()) {
        RwTexture* pTexture = TextureStreamGetTexture(s.c_str());
        EXPECT_NE(pTexture, nullptr) << s;
        if (pTexture == nullptr)
            continue;
        ++iRead;
        const RwRaster* pRaster = RwTextureGetRaster(pTexture);
        const int w = RwRasterGetWidth(pRaster), h = RwRasterGetHeight(pRaster);
        EXPECT_TRUE(w > 0 && (w & (w - 1)) == 0 && h > 0 && (h & (h - 1)) == 0) << s << " " << w << "x" << h;
        TextureStreamFlush();
    }
    EXPECT_GT(iRead, 300);
}

// The worm's background for 50 overs: its axes on the left and bottom edges of the plot area
// (x 58 to 218, y 53 to 213 of the 256-unit window, y up), the plot inside them darker.
TEST_F(OverlayDataTest, TheWormsBackgroundHasItsAxesOnThePlotAreasEdges)
{
    RwImageSetPath(PACK_DATA_ROOT "\\Overlays\\Textures\\");
    for (const char* pszName : {"worm50.png", "runrate20.png", "worm10.png"}) {
        RwImage* pImage = RwImageRead(pszName);
        ASSERT_NE(pImage, nullptr) << pszName;
        ASSERT_EQ(pImage->iWidth, 256);
        ASSERT_EQ(pImage->iHeight, 256);
        ASSERT_EQ(pImage->iDepth, 32);
        auto At = [pImage](int x, int iUp) {
            const RwUInt8* p = pImage->pPixels + (256 - 1 - iUp) * pImage->iStride + x * 4;
            return std::array<int, 4>{p[0], p[1], p[2], p[3]};
        };
        auto White = [&](int x, int y) {
            const auto a = At(x, y);
            return a[0] > 200 && a[1] > 200 && a[2] > 200 && a[3] > 200;
        };
        // The corners of the axes: where they meet, the top of the runs axis, the end of the
        // overs axis; and a point on each axis between.
        EXPECT_TRUE(White(58, 53)) << pszName;
        EXPECT_TRUE(White(58, 212)) << pszName;
        EXPECT_TRUE(White(217, 53)) << pszName;
        EXPECT_TRUE(White(58, 130)) << pszName;
        EXPECT_TRUE(White(140, 53)) << pszName;
        // Off the axes: the plot's inside, dark and opaque; the right and top edges no axis.
        for (auto [x, y] : {std::pair{100, 100}, std::pair{200, 200}, std::pair{64, 60}}) {
            const auto a = At(x, y);
            EXPECT_LT(a[0] + a[1] + a[2], 3 * 120) << pszName << " " << x << "," << y;
            EXPECT_GT(a[3], 200) << pszName;
        }
        EXPECT_FALSE(White(218, 140)) << pszName;
        EXPECT_FALSE(White(140, 213)) << pszName;
        RwImageDestroy(pImage);
    }
}

}  // namespace

// A simulated twenty-over match shown on the three scorecard pages of the demo layouts,
// each innings chosen through its button's own binding: every card agrees with the match
// record, and no dismissal reads as one the card does not know.
TEST_F(OverlayDataTest, TheScorecardPagesOfATwentyOverMatchAgreeWithTheMatchRecord)
{
    ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
    LoadMenus(false);
    FeRoot* psRoot = FeGetRoot();
    ASSERT_NE(psRoot->mpScreenList, nullptr);
    SimulateTwentyOverMatch();
    CRICKETMATCH* m = MatchGetRecord();
    ASSERT_EQ(m->m_ucInningsCount, 2);
    m_sLog.Take();

    for (int iScreen : {6, 36, 37}) {
        FeScreen* ps = FeFindScreen(psRoot->mpScreenList, iScreen);
        ASSERT_NE(ps, nullptr) << iScreen;
        psRoot->mpCurrentScreen = ps;
        EXPECT_EQ(OnIgeScoreCardTransitionIn(ps), FE_HANDLED);
        FeWindow* psInnings = IgFindWindow(ps, 402);
        EXPECT_FALSE(FeButtonIsEnabled(IgFindButton(psInnings, 406))) << "a match of two innings";
        FeListControl* psList = ps->pListControls;
        ASSERT_NE(psList, nullptr) << iScreen;
        for (int i = 0; i < 2; ++i) {
            FeButton* psButton = IgFindButton(psInnings, 404 + i);
            ASSERT_NE(psButton, nullptr);
            EXPECT_EQ(FeButtonSendMsg(psButton, MsgXPress), FE_HANDLED) << iScreen << " innings " << i + 1;
            const std::string sWhere = std::to_string(iScreen) + " innings " + std::to_string(i + 1);
            if (iScreen == 37) {
                // Twenty overs take five bowlers.
                ExpectBowlingCardAgrees(psList, m, i, 5, sWhere);
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(ExpectBattingCardAgrees(psList, m, i, sWhere));
            if (iScreen == 6) {
                FeWindow* psUnder = IgFindWindow(ps, 200);
                EXPECT_EQ(std::atoi(FeButtonGetText(IgFindButton(psUnder, 3))), m->m_asRuns[i]);
                EXPECT_EQ(std::atoi(FeButtonGetText(IgFindButton(psUnder, 2))), ScorecardExtras(m, i));
            }
        }
    }
    for (const std::string& s : m_sLog.Take()) {
        EXPECT_EQ(s.find("scwewy"), std::string::npos) << s;
        EXPECT_EQ(s.find("characters cut to"), std::string::npos) << s;
    }
    SimRestoreDemoDatabase();
}

// A simulated twenty-over match charted on the demo layouts' chart screens, each filled
// through its own screen binding: the worm and the run rate have a point for every over
// each side batted, the wickets as dots, and the wagon wheel's sectors add up to the runs
// of each batsman's scoring shots.
TEST_F(OverlayDataTest, TheChartsOfATwentyOverMatchDrawFromItsRecords)
{
    ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
    LoadMenus(false);
    FeRoot* psRoot = FeGetRoot();
    ASSERT_NE(psRoot->mpScreenList, nullptr);
    SimulateTwentyOverMatch();
    CRICKETMATCH* m = MatchGetRecord();
    ASSERT_EQ(m->m_ucInningsCount, 2);
    m_sLog.Take();
    auto Screen = [&](int iId) {
        FeScreen* ps = FeFindScreen(psRoot->mpScreenList, iId);
        psRoot->mpCurrentScreen = ps;
        if (ps != nullptr)
            FeScreenSendMsg(ps, MsgTransitionIn);
        return ps;
    };
    const int iHomeSlot = m->m_iFirstBattingTeam == m->m_asTeam[0].m_iTeamId ? 0 : 1;
    // The wickets of the overs each side completed (the fill draws no over in progress).
    int iWickets = 0;
    for (int iSide = 0; iSide < 2; ++iSide)
        for (int i = 0; i < m->m_asOvers[iSide == 0 ? iHomeSlot : 1 - iHomeSlot]; ++i)
            iWickets += m->m_aucOverWickets[2 * iSide][i];
    ASSERT_GT(iWickets, 0);

    for (int iScreen : {16, 17}) {
        FeScreen* ps = Screen(iScreen);
        ASSERT_NE(ps, nullptr) << iScreen;
        FeWindow* psChart = IgFindWindow(ps, 104);
        for (int iSide = 0; iSide < 2; ++iSide) {
            FeButton* psCurve = IgFindButton(psChart, 108 + iSide);
            ASSERT_NE(psCurve, nullptr) << iScreen;
            ASSERT_EQ(psCurve->eType, (uint32_t)FEBT_PATHBUTTON);
            int iPoints = 0;
            for (const Rt2dPath* p = psCurve->sPath.pPath; p != nullptr; p = p->pNext)
                iPoints += p->iNumPoints;
            const int iOvers = m->m_asOvers[iSide == 0 ? iHomeSlot : 1 - iHomeSlot];
            EXPECT_EQ(iPoints, iOvers + 1) << iScreen << " side " << iSide;
        }
        if (iScreen == 16) {
            int iDots = 0;
            for (int iDot = 3; iDot <= 22; ++iDot)
                iDots += FeButtonIsVisible(IgFindButton(psChart, iDot)) ? 1 : 0;
            EXPECT_EQ(iDots, iWickets < 20 ? iWickets : 20);
        }
    }

    FeScreen* psWagon = Screen(19);
    ASSERT_NE(psWagon, nullptr);
    FeWindow* psNames = IgFindWindow(psWagon, 102);
    const int iBattingSide = IgGetBattingTeam() == &m->m_asTeam[0] ? 0 : 1;
    for (int k = 0; k < kLineupSize; ++k) {
        FeButton* psName = IgFindButton(psNames, 10 + k);
        ASSERT_NE(psName, nullptr);
        EXPECT_EQ(OnIgeWagonPlayerOver(psName), FE_HANDLED);
        const MATCHWAGONWHEEL& r = m->m_asWagonWheel[iBattingSide][0][k];
        int iRuns = 0, iShown = 0;
        for (uint32_t i = 0; i < r.m_uCount; ++i)
            iRuns += r.m_aucFlags[i] >> 4;
        for (int s = 0; s < 8; ++s)
            iShown += std::atoi(FeButtonGetText(IgFindScreenButton(psWagon, 104, s)));
        EXPECT_EQ(iShown, iRuns) << "batsman " << k;
    }
    FeScreen* psSpider = Screen(14);
    ASSERT_NE(psSpider, nullptr);
    EXPECT_EQ(psSpider->pFocusedButton, IgFindScreenButton(psSpider, 102, 10));
    for (const std::string& s : m_sLog.Take())
        EXPECT_EQ(s.find("ERROR"), std::string::npos) << s;
    SimRestoreDemoDatabase();
}
