// Screens, windows and their id rings: ring order and lookups, the shared background tiles,
// what a screen and its windows draw (read from the recorded calls), the road of a message
// through a screen, and the message window's layout.
#include <cstring>
#include <memory>

#include "tests/femenu/draw_standins.h"
#include "tests/femenu/menu_engine_fixture.h"

namespace {

// Builds screens, windows and buttons by hand, drives the engine's calls on them and compares the
// answers, the recorded drawing and the order in which spy handlers ran. NewScreen keeps its
// screens for TearDown to destroy; a window or button goes with the ring it is added to, or the
// test destroys it itself. Tests reset the draw log just before the step they measure, so counts
// cover that step alone. Message windows run with KeepWindowLoop as their loop, which returns at
// once and leaves the window open to inspection.
constexpr RwRGBA kScreenRed = {200, 0, 0, 255};
constexpr RwRGBA kScreenGreen = {0, 200, 0, 255};

// Every handler call of the spies, in order: "<name>".
std::vector<std::string> g_asScreenCalls;
// What SpyScreen answers. SetUp puts it back to FE_NOT_HANDLED before each test.
int g_iScreenSpyAnswer = FE_NOT_HANDLED;

// Declines after noting its name, so the message carries on to the next level. It also serves as
// the first choice's handler in the two-choice test, where its answer differs from SpyStop's.
int SpyControl(void*)
{
    g_asScreenCalls.emplace_back("control");
    return FE_NOT_HANDLED;
}
int SpyWindowControl(void*)
{
    g_asScreenCalls.emplace_back("window control");
    return FE_NOT_HANDLED;
}
int SpyWindow(void*)
{
    g_asScreenCalls.emplace_back("window");
    return FE_NOT_HANDLED;
}
int SpyScreen(void*)
{
    g_asScreenCalls.emplace_back("screen");
    return g_iScreenSpyAnswer;
}
int SpyList(void*)
{
    g_asScreenCalls.emplace_back("list");
    return FE_NOT_HANDLED;
}
// Ends a message's road. FE_REFUSED is an answer no other spy here gives, so a caller that
// receives it knows this handler ran.
int SpyStop(void*)
{
    g_asScreenCalls.emplace_back("stop");
    return FE_REFUSED;
}

// One command as the hook received it. The text is copied into a string, so it can be compared
// after the binding's own text has been replaced.
struct S_ScreenCommand {
    void* pReceiver;
    int iLevel;
    std::string sCommand;
};
std::vector<S_ScreenCommand> g_asScreenCommands;
// Installed through FeSetCommandHook in place of the real interpreter: commands are noted but not
// carried out, so GoToScreen(3) needs no screen 3.
int RecordScreenCommand(void* pReceiver, int iLevel, const char* pszCommand)
{
    g_asScreenCommands.push_back({pReceiver, iLevel, pszCommand});
    return FE_HANDLED;
}

int g_iLoopCalls = 0;
FeWindow* g_psLoopWindow = nullptr;
// Returns without waiting for a key. The 7 is arbitrary but must come back from
// FeRunMessageWindow, which proves the loop's answer is passed on. The window outlives the run, so
// the test that ran it has to destroy it.
int KeepWindowLoop(FeWindow* psWindow, void*, void*, void*)
{
    ++g_iLoopCalls;
    g_psLoopWindow = psWindow;
    return 7;
}

// The spy records are file-wide variables and would carry over from one test to the next, so every
// test starts from the clean state made here.
class ScreenTest : public MenuPoolTest {
protected:
    // The base goes first: the later steps build on what it prepares.
    void SetUp() override
    {
        MenuPoolTest::SetUp();
        // A fatal assertion in the base's SetUp leaves only that function, so the failure has to
        // be asked for here before going on.
        if (HasFatalFailure())
            return;
        DrawLogReset();
        MenuTestFont(&m_sFont);
        g_asScreenCalls.clear();
        g_asScreenCommands.clear();
        g_iScreenSpyAnswer = FE_NOT_HANDLED;
        g_iLoopCalls = 0;
        g_psLoopWindow = nullptr;
        FeSetCommandHook(nullptr);
    }
    // Screens are destroyed before the base's TearDown runs, while what the base prepared still
    // stands. The live count must then be 0, which catches a screen that was initialised but never
    // destroyed.
    void TearDown() override
    {
        // Every screen still in the vector is destroyed here. A test that destroys one itself must
        // take it out first, or it would be destroyed twice.
        for (FeScreen* ps : m_apScreens)
            FeScreenDestroy(ps);
        m_apScreens.clear();
        EXPECT_EQ(FeScreenLiveCount(), 0);
        FeSetCommandHook(nullptr);
        MenuPoolTest::TearDown();
    }

    // RwMalloc gives raw memory, so FeScreenInit has to run before any field is used. From then on
    // the screen counts as live.
    FeScreen* NewScreen(int iId)
    {
        FeScreen* ps = (FeScreen*)RwMalloc(sizeof(FeScreen));
        FeScreenInit(ps, iId);
        m_apScreens.push_back(ps);
        return ps;
    }
    // The state is written after FeWindowInit because the defaults leave a window hidden, and the
    // path is made here because they leave it null. The rectangle starts at 100, 50 and measures
    // 300 by 200; the drawing tests add button positions to that corner.
    FeWindow* NewWindow(int iId, int iKind, int iState = FEWS_SHOWN)
    {
        FeWindow* ps = (FeWindow*)RwMalloc(sizeof(FeWindow));
        FeWindowInit(ps);
        ps->iId = iId;
        ps->iKind = iKind;
        ps->iState = iState;
        ps->fX = 100.0f, ps->fY = 50.0f, ps->fWidth = 300.0f, ps->fHeight = 200.0f;
        ps->pPath = Rt2dPathCreate();
        return ps;
    }
    // A button at 10, 20 inside its window, 80 wide and 30 high. In a window from NewWindow it is
    // therefore drawn at 110, 70.
    FeButton* NewButton(uint16_t usId)
    {
        const S_FeRect sRect = {10, 20, 80, 30};
        return FeCreateTextButton(&sRect, &kScreenRed, &kScreenGreen, &m_sFont, usId, "go");
    }
    // The screen's window ring, made on first use, with the window added.
    static void AddWindow(FeScreen* psScreen, FeWindow* psWindow)
    {
        // A lone node without an item is an empty ring, and the first window added goes into that
        // node.
        if (psScreen->pWindows == nullptr)
            psScreen->pWindows = FeListNodeAlloc();
        FeListAddItem(psScreen->pWindows, psWindow, psWindow->iId);
        // FeListAddItem sees only the ring, so the screen's own window count is raised by hand.
        ++psScreen->ucWindowCount;
    }
    // Takes the address of the ring pointer, so the same helper can make the ring on first use for
    // a window or for a screen.
    static void AddButton(FeListNode** ppsRing, FeButton* psButton)
    {
        if (*ppsRing == nullptr)
            *ppsRing = FeListNodeAlloc();
        FeButtonListAdd(*ppsRing, psButton);
    }
    static int Fills() { return Count(false); }
    static int Strokes() { return Count(true); }
    // Every recorded shape is either a fill or a stroke, so the two counts together cover all of
    // them. Texts are recorded apart and counted by the tests themselves.
    static int Count(bool bStroke)
    {
        int n = 0;
        for (const S_DrawnShape& s : DrawLog().asShapes)
            n += s.bStroke == bStroke ? 1 : 0;
        return n;
    }

    // Buttons and message windows are given this font's address, so it lives in the fixture and
    // not in a helper's local.
    Rt2dFont m_sFont;
    std::vector<FeScreen*> m_apScreens;
};

// Only the addresses of these slots matter, as items that can be told apart. Their values are not
// read.
int g_aiRingItems[8];

TEST_F(ScreenTest, RingsKeepTheAddingOrderAndTheNthItemWrapsToTheHead)
{
    FeListNode* psHead = FeListNodeAlloc();
    ASSERT_NE(psHead, nullptr);
    EXPECT_EQ(FeListGetNthItem(psHead, 0), nullptr) << "an empty ring is a head without an item";
    // The first item fills the head itself, so four adds make four nodes and not five. That is why
    // position 4 lands on the head again.
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(FeListAddItem(psHead, &g_aiRingItems[i], 10 + i), nullptr);
    // A missing item or a missing head is turned down, and the loop below shows that the ring kept
    // its four items in order.
    EXPECT_EQ(FeListAddItem(psHead, nullptr, 3), nullptr);
    EXPECT_EQ(FeListAddItem(nullptr, &g_aiRingItems[5], 3), nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FeListGetNthItem(psHead, i), &g_aiRingItems[i]) << i;
    EXPECT_EQ(FeListGetNthItem(psHead, 4), &g_aiRingItems[0]) << "n = count is the head again";
    // Going past the end wraps around: 6 steps in a ring of 4 end at item 2. A negative position
    // does not walk backwards but gives the head.
    EXPECT_EQ(FeListGetNthItem(psHead, 6), &g_aiRingItems[2]);
    EXPECT_EQ(FeListGetNthItem(psHead, -3), &g_aiRingItems[0]);
    EXPECT_EQ(FeListNodePrev(psHead)->pItem, &g_aiRingItems[3]) << "the head's previous node is the last";

    // Without item 2 the ring holds items 0, 1 and 3, so position 2 is now item 3 and position 3
    // wraps to item 0.
    EXPECT_EQ(FeListRemoveNthItem(psHead, 2), 1);
    EXPECT_EQ(FeListGetNthItem(psHead, 2), &g_aiRingItems[3]);
    EXPECT_EQ(FeListGetNthItem(psHead, 3), &g_aiRingItems[0]);
    // A missing head has an answer of its own, distinct from the 0 for a node that may not be
    // removed.
    EXPECT_EQ(FeListRemoveNthItem(nullptr, 1), kFeRingNoHead);
    EXPECT_EQ(FeListRemoveNthItem(psHead, 0), 0) << "the head stays";

    EXPECT_EQ(FeButtonListFree(nullptr), kFeRingNoHead);
    // Give the nodes back without destroying the items (they are not controls).
    while (FeListNodeNext(psHead) != psHead)
        ASSERT_EQ(FeListRemoveNthItem(psHead, 1), 1);
    // The head cannot be removed through the ring calls, so once it is its own neighbour its
    // memory is returned directly.
    ZarnMemSysFree(psHead);
}

TEST_F(ScreenTest, FindWindowStopsAtASecondWindowWithTheHeadsIdAndFindButtonLogsANullHead)
{
    FeWindow* apsWindows[4];
    // The third id repeats the head's. The search takes a node with the head's id as the sign that
    // it has come full circle, so window 7 behind it cannot be found.
    const int aiIds[4] = {5, 6, 5, 7};
    FeListNode* psHead = FeListNodeAlloc();
    for (int i = 0; i < 4; ++i) {
        apsWindows[i] = NewWindow(aiIds[i], FEWK_FLAT);
        FeListAddItem(psHead, apsWindows[i], aiIds[i]);
    }
    EXPECT_EQ(FeFindWindow(psHead, 5), apsWindows[0]);
    EXPECT_EQ(FeFindWindow(psHead, 6), apsWindows[1]);
    EXPECT_EQ(FeFindWindow(psHead, 7), nullptr) << "the walk ends at the second window of id 5";
    EXPECT_EQ(FeFindWindow(nullptr, 5), nullptr);
    // The state is set through the same kind of id lookup: 1 when a window was found and changed,
    // 0 when there is none with that id.
    EXPECT_EQ(FeWindowSetState(psHead, 6, FEWS_HIDDEN), 1);
    EXPECT_EQ(apsWindows[1]->iState, FEWS_HIDDEN);
    EXPECT_EQ(FeWindowSetState(psHead, 9, FEWS_HIDDEN), 0);
    // No screen holds this ring, so the test frees it itself.
    EXPECT_EQ(FeWindowListFree(psHead), 1);

    // Takes out what was logged before, so the count of 1 belongs to the next call alone.
    m_sLog.Take();
    EXPECT_EQ(ListFindButton(nullptr, 1), nullptr);
    EXPECT_EQ(Logged("NULL Pointer passed to ListFindButton"), 1);
    FeListNode* psButtons = FeListNodeAlloc();
    FeButton* psA = NewButton(1);
    FeButton* psB = NewButton(2);
    FeButtonListAdd(psButtons, psA);
    FeButtonListAdd(psButtons, psB);
    EXPECT_EQ(ListFindButton(psButtons, 2), psB);
    EXPECT_EQ(ListFindButton(psButtons, 1), psA);
    EXPECT_EQ(ListFindButton(psButtons, 3), nullptr);
    // This button lives on the stack. Since the ring turns it down, the later FeButtonListFree
    // does not reach it.
    FeButton sStrange = {};
    sStrange.eType = 9;
    EXPECT_EQ(FeButtonListAdd(psButtons, &sStrange), nullptr) << "a strange kind is not filed";
    EXPECT_EQ(FeButtonListFree(psButtons), 1);
}

// The last screen is looked up before the head, so a find must not depend on where an earlier one
// stopped.
TEST_F(ScreenTest, FindScreenWalksTheWholeRing)
{
    FeScreen* psA = NewScreen(40);
    FeScreen* psB = NewScreen(41);
    FeListNode* psHead = FeListNodeAlloc();
    FeListAddItem(psHead, psA, 40);
    FeListAddItem(psHead, psB, 41);
    EXPECT_EQ(FeFindScreen(psHead, 41), psB);
    EXPECT_EQ(FeFindScreen(psHead, 40), psA);
    EXPECT_EQ(FeFindScreen(psHead, 42), nullptr);
    EXPECT_EQ(FeFindScreen(nullptr, 40), nullptr);
    // Only the two nodes are given back. The screens are still in m_apScreens and are destroyed by
    // TearDown.
    FeListRemoveNthItem(psHead, 1);
    ZarnMemSysFree(psHead);
}

TEST_F(ScreenTest, WindowInitGivesTheDefaults)
{
    FeWindow sWindow;
    // The window is filled with a non-zero pattern first. In zeroed memory, a field that
    // FeWindowInit forgot could pass for a default of 0 or null.
    memset(&sWindow, 0x5A, sizeof(sWindow));
    FeWindowInit(&sWindow);
    EXPECT_EQ(sWindow.iKind, FEWK_NONE);
    // Each entry of the colour array gets the same default, not just the first.
    for (const RwRGBA& s : sWindow.asColour)
        EXPECT_TRUE(s.red == 45 && s.green == 65 && s.blue == 85 && s.alpha == 254);
    EXPECT_TRUE(sWindow.sBorderColour.red == 125 && sWindow.sBorderColour.green == 145 &&
                sWindow.sBorderColour.blue == 185 && sWindow.sBorderColour.alpha == 254);
    EXPECT_EQ(sWindow.fBorderSize, 15.0f);
    EXPECT_EQ(sWindow.iShapeDirty, 1);
    EXPECT_EQ(sWindow.iState, FEWS_HIDDEN);
    EXPECT_EQ(sWindow.fLayerDepth, 2.0f);
    EXPECT_EQ(sWindow.iId, 0);
    EXPECT_EQ(sWindow.usFocusedId, 0);
    EXPECT_EQ(sWindow.pButtons, nullptr);
    EXPECT_EQ(sWindow.pPath, nullptr);
    EXPECT_EQ(sWindow.pfnTick, nullptr);
    EXPECT_EQ(sWindow.apszText[8], nullptr);
}

TEST_F(ScreenTest, TheTilesAreDrawnOnlyWithAlphaAndLiveWhileAnyScreenDoes)
{
    FeScreen* psScreen = NewScreen(1);
    EXPECT_EQ(FeScreenLiveCount(), 1);
    psScreen->apszTile[0] = FeStrDup("tile_a");
    psScreen->apszTile[5] = FeStrDup("tile_f");
    ASSERT_TRUE(FeScreenRender(psScreen, 0.02f));
    // Six tiles are drawn although only two have names. The unnamed ones are plain shapes with an
    // empty texture name, in tile order.
    ASSERT_EQ(Fills(), 6);
    EXPECT_EQ(DrawLog().asShapes[0].sTexture, "tile_a");
    EXPECT_EQ(DrawLog().asShapes[1].sTexture, "");
    EXPECT_EQ(DrawLog().asShapes[5].sTexture, "tile_f");
    EXPECT_EQ(DrawLog().asShapes[0].fDepth, 10000.0f);
    EXPECT_EQ(DrawLog().asShapes[0].sColour.alpha, 255);

    // A second screen and the first destroyed: the second keeps its tiles.
    FeScreen* psSecond = NewScreen(2);
    // The screen leaves the fixture's vector before it is destroyed here, so TearDown does not
    // destroy it a second time.
    m_apScreens.erase(m_apScreens.begin());
    FeScreenDestroy(psScreen);
    EXPECT_EQ(FeScreenLiveCount(), 1);
    // Clears the first screen's six tiles from the log, so the next count belongs to the second
    // screen alone.
    DrawLogReset();
    FeScreenRender(psSecond, 0.02f);
    EXPECT_EQ(Fills(), 6);

    DrawLogReset();
    // The fourth byte is the alpha shared by the screen's tiles. A name is added as well, to show
    // that it cannot bring a tile back.
    psSecond->aucColour[3] = 0;
    psSecond->apszTile[1] = FeStrDup("tile_b");
    FeScreenRender(psSecond, 0.02f);
    EXPECT_EQ(Fills(), 0) << "alpha 0 draws no tiles whatever their names";
    EXPECT_FALSE(FeScreenRender(nullptr, 0.02f));
}

TEST_F(ScreenTest, WindowsDrawByKindAndStateAndTheBorderFromOneUp)
{
    // In a row with 2 fills, one is the window's background and the other the button. The borders
    // of 0.5 and 1.0 sit on either side of the limit: the first is not stroked, the second is. A
    // hidden window draws nothing, not even its controls.
    const struct {
        int iKind;
        int iState;
        float fBorder;
        int iFills;
        int iStrokes;
        int iTexts;
    } asCases[] = {
        {FEWK_FLAT, FEWS_SHOWN, 15.0f, 2, 1, 2},  // background, border, the button's fill and text (+ shadow)
        {FEWK_FLAT, FEWS_SHOWN, 0.5f, 2, 0, 2},
        {FEWK_FLAT, FEWS_SHOWN, 1.0f, 2, 1, 2},
        {FEWK_NONE, FEWS_SHOWN, 15.0f, 1, 0, 2},  // the controls only
        {FEWK_FLAT, FEWS_HIDDEN, 15.0f, 0, 0, 0},
        {FEWK_GRADIENT, FEWS_SHOWN, 15.0f, 2, 1, 2},
        {FEWK_ROUNDED, FEWS_SHOWN, 0.0f, 2, 0, 2},
    };
    for (const auto& c : asCases) {
        FeScreen* psScreen = NewScreen(3);
        // Without this the six background tiles would be added to every fill count.
        psScreen->aucColour[3] = 0;
        FeWindow* psWindow = NewWindow(8, c.iKind, c.iState);
        psWindow->fBorderSize = c.fBorder;
        AddWindow(psScreen, psWindow);
        // One button per window, whose text and shadow make the 2 texts of every visible case.
        AddButton(&psWindow->pButtons, NewButton(1));
        DrawLogReset();
        FeScreenRender(psScreen, 0.02f);
        SCOPED_TRACE("kind " + std::to_string(c.iKind) + " state " + std::to_string(c.iState) + " border " +
                     std::to_string(c.fBorder));
        EXPECT_EQ(Fills(), c.iFills);
        EXPECT_EQ(Strokes(), c.iStrokes);
        EXPECT_EQ((int)DrawLog().asTexts.size(), c.iTexts);
        // Only rows with 2 fills have a background in front of the button in the log. The hidden
        // row leaves no shapes at all, so reading its first or last one would be invalid.
        if (c.iFills == 2) {
            EXPECT_EQ(DrawLog().asShapes[0].fDepth, 2.0f) << "the background at the window's depth";
            // The window's controls sit in window coordinates.
            const S_DrawnShape& sButton = DrawLog().asShapes.back();
            // The window's corner plus the button's place in it: 100 + 10 and 50 + 20.
            EXPECT_FLOAT_EQ(sButton.sCTM.pos.x, 110.0f);
            EXPECT_FLOAT_EQ(sButton.sCTM.pos.y, 70.0f);
        }
    }
    // A window with a border of alpha 0 strokes nothing.
    FeScreen* psScreen = NewScreen(4);
    FeWindow* psWindow = NewWindow(9, FEWK_FLAT);
    psWindow->sBorderColour.alpha = 0;
    // Adding the window to the screen is only for its release. It is rendered directly below, so
    // the screen's tiles do not come into the counts.
    AddWindow(psScreen, psWindow);
    DrawLogReset();
    FeWindowRender(psWindow, 0.02f);
    EXPECT_EQ(Strokes(), 0);
    FeWindow* psBare = NewWindow(10, FEWK_NONE);
    // The background call answers with the window's kind.
    EXPECT_EQ(FeWindowRenderBackground(psBare), FEWK_NONE);
    // This window was never added to a screen, so nothing else would destroy it.
    FeWindowDestroy(psBare);
}

TEST_F(ScreenTest, TheBackgroundAndForegroundHalvesSplitTheScreensDrawing)
{
    FeScreen* psScreen = NewScreen(5);
    FeWindow* psWindow = NewWindow(8, FEWK_FLAT);
    AddWindow(psScreen, psWindow);
    AddButton(&psWindow->pButtons, NewButton(1));
    AddButton(&psScreen->pButtons, NewButton(2));
    // The screen keeps its default alpha here, so its tiles are drawn. The background half makes 6
    // tiles + 1 window = 7 fills and no text, because the controls wait for the foreground half.
    FeScreenRenderBackground(psScreen, 0.02f);
    EXPECT_EQ(Fills(), 7) << "six tiles and the window";
    EXPECT_EQ(DrawLog().asTexts.size(), 0u);
    // Without a reset, the second half's count would still include the 7 fills of the first.
    DrawLogReset();
    FeScreenRenderForeground(psScreen, 0.02f);
    EXPECT_EQ(Fills(), 2) << "the screen's control and the window's";
    EXPECT_EQ(Strokes(), 0);
}

TEST_F(ScreenTest, AMessageTravelsListControlWindowsControlWindowAndScreenUntilAnAnswer)
{
    FeSetCommandHook(RecordScreenCommand);
    FeScreen* psScreen = NewScreen(6);
    FeListControl* psList = FeListControlCreate(0, 0, 100, 100, 1);
    ImpAddImpEx(&psList->pImps, MsgCirclePress, SpyList);
    psList->iActive = 1;
    FeScreenAddListControl(psScreen, psList);
    FeButton* psFocused = NewButton(1);
    AddButton(&psScreen->pButtons, psFocused);
    // A screen holds its focused control by pointer, while a window holds the id of its own. The 4
    // given to the window below must therefore match the id its button was created with.
    psScreen->pFocusedButton = psFocused;
    ImpAddImpEx(&psFocused->sText.psHandlers, MsgCirclePress, SpyControl);
    FeWindow* psWindow = NewWindow(8, FEWK_FLAT);
    AddWindow(psScreen, psWindow);
    FeButton* psWindowButton = NewButton(4);
    AddButton(&psWindow->pButtons, psWindowButton);
    psWindow->usFocusedId = 4;
    // The window's share of the message goes to the window named here; being in the ring is a
    // separate matter.
    psScreen->pCurrentWindow = psWindow;
    ImpAddImpEx(&psWindowButton->sText.psHandlers, MsgCirclePress, SpyWindowControl);
    ImpAddImpEx(&psWindow->pImps, MsgCirclePress, SpyWindow);
    ImpAddImpEx(&psScreen->pImps, MsgCirclePress, SpyScreen);

    // Every spy declines, so the message passes all five receivers and the caller gets
    // FE_NOT_HANDLED.
    EXPECT_EQ(FeScreenSendMsg(psScreen, MsgCirclePress), FE_NOT_HANDLED) << "no level handles it";
    const std::vector<std::string> asRoad = {"list", "control", "window control", "window", "screen"};
    EXPECT_EQ(g_asScreenCalls, asRoad);

    g_asScreenCalls.clear();
    // Binding the same message again replaces the old handler: the next list has "stop" where
    // "window" stood, not both.
    ImpAddImpEx(&psWindow->pImps, MsgCirclePress, SpyStop);
    // The refusal comes back to the caller unchanged, and the screen's spy is missing from the
    // list because the road ended at the window.
    EXPECT_EQ(FeScreenSendMsg(psScreen, MsgCirclePress), FE_REFUSED);
    const std::vector<std::string> asStopped = {"list", "control", "window control", "stop"};
    EXPECT_EQ(g_asScreenCalls, asStopped);

    // Commands run with the receiver at its level: 1 for the window, 2 for the screen.
    FeImp* psWindowCommand = FeImpListFind(psWindow->pImps, MsgCirclePress);
    // Giving the binding a command takes the place of its handler. The text is a copy made with
    // FeStrDup, not the literal itself.
    FeImpSetCommand(psWindowCommand, FeStrDup("GoToScreen(3)"));
    FeScreenSendMsg(psScreen, MsgCirclePress);
    FeImpSetCommand(FeImpListFind(psScreen->pImps, MsgCirclePress), FeStrDup("SetHeader(x)"));
    // With a declining handler back in place, the window runs no command this time and the message
    // gets through to the screen. The two sends thus record one command each.
    FeImpSetHandler(psWindowCommand, SpyWindow);
    FeScreenSendMsg(psScreen, MsgCirclePress);
    ASSERT_EQ(g_asScreenCommands.size(), 2u);
    EXPECT_EQ(g_asScreenCommands[0].pReceiver, psWindow);
    EXPECT_EQ(g_asScreenCommands[0].iLevel, FELEVEL_WINDOW);
    EXPECT_EQ(g_asScreenCommands[0].sCommand, "GoToScreen(3)");
    EXPECT_EQ(g_asScreenCommands[1].pReceiver, psScreen);
    EXPECT_EQ(g_asScreenCommands[1].iLevel, FELEVEL_SCREEN);

    EXPECT_EQ(FeScreenSendMsg(nullptr, MsgCirclePress), FE_HANDLED);
    EXPECT_EQ(FeWindowSendMsg(nullptr, MsgCirclePress), FE_NOT_HANDLED);
}

TEST_F(ScreenTest, AMessageWindowLaysOutItsTextByLinesAndItsChoices)
{
    // The window is 300 by 200. One line fills it, less 20 each way, starting at y 5. More lines
    // take 30 each and are centred in height: two give 60 at (200 - 60) / 2 = 70, three give 90 at
    // 55. The width is 280 for one or two lines and 290 for three.
    const struct {
        const char* pszText;
        float fY, fWidth, fHeight;
    } asCases[] = {
        {"one line", 5.0f, 280.0f, 180.0f},
        {"two\nlines", (200.0f - 60.0f) / 2.0f, 280.0f, 60.0f},
        {"three\nshort\nlines", (200.0f - 90.0f) / 2.0f, 290.0f, 90.0f},
    };
    for (const auto& c : asCases) {
        // The zeroed description leaves iChoices at 0, so the window is asked for its message
        // only.
        S_FeMessageWindow sMessage = {};
        sMessage.sRect = {170, 140, 300, 200};
        sMessage.sColour = kScreenRed;
        sMessage.sBorderColour = kScreenGreen;
        sMessage.pFont = &m_sFont;
        sMessage.pszText = c.pszText;
        sMessage.pfnLoop = KeepWindowLoop;
        // Each round runs its own window, so the log is emptied first and exactly one entry is
        // expected per run.
        m_sLog.Take();
        EXPECT_EQ(FeRunMessageWindow(&sMessage), 7);
        EXPECT_EQ(Logged(">> Entering : p_pLoop"), 1);
        ASSERT_NE(g_psLoopWindow, nullptr);
        FeWindow* psWindow = g_psLoopWindow;
        EXPECT_EQ(psWindow->iId, kFeMessageWindowId);
        EXPECT_EQ(psWindow->iKind, FEWK_FLAT);
        EXPECT_EQ(psWindow->iState, FEWS_SHOWN);
        EXPECT_EQ(psWindow->fBorderSize, 3.0f);
        EXPECT_NE(FeImpListFind(psWindow->pImps, MsgDownPress), nullptr) << "the window swallows the keys";
        // The message text is the control with id 0. Choices, when there are any, have the ids 1
        // and 2.
        FeButton* psText = ListFindButton(psWindow->pButtons, 0);
        ASSERT_NE(psText, nullptr);
        SCOPED_TRACE(c.pszText);
        EXPECT_EQ(psText->sText.fX, 5.0f);
        EXPECT_FLOAT_EQ(psText->sText.fY, c.fY);
        EXPECT_FLOAT_EQ(psText->sText.fWidth, c.fWidth);
        EXPECT_FLOAT_EQ(psText->sText.fHeight, c.fHeight);
        EXPECT_STREQ(psText->sText.pszText, c.pszText);
        FeWindowDestroy(psWindow);
    }
}

TEST_F(ScreenTest, TwoChoicesAreNeighboursAndTriangleRunsTheSecond)
{
    S_FeMessageWindow sMessage = {};
    sMessage.sRect = {170, 140, 300, 200};
    sMessage.pFont = &m_sFont;
    sMessage.pszText = "Quit?";
    sMessage.iChoices = 2;
    // The default choice counts from 0 while the control ids count from 1, so 1 here puts the
    // focus on control 2.
    sMessage.iDefaultChoice = 1;
    sMessage.pszFirst = "Yes";
    sMessage.pszSecond = "No";
    sMessage.pfnFirst = SpyControl;
    sMessage.pfnSecond = SpyStop;
    sMessage.pfnLoop = KeepWindowLoop;
    FeRunMessageWindow(&sMessage);
    FeWindow* psWindow = g_psLoopWindow;
    ASSERT_NE(psWindow, nullptr);
    FeButton* psFirst = ListFindButton(psWindow->pButtons, 1);
    FeButton* psSecond = ListFindButton(psWindow->pButtons, 2);
    ASSERT_TRUE(psFirst != nullptr && psSecond != nullptr);
    EXPECT_EQ(psWindow->usFocusedId, 2);
    // Captions 3 and 2 characters at 10 units each, plus 10.
    EXPECT_FLOAT_EQ(psFirst->sText.fWidth, 40.0f);
    EXPECT_FLOAT_EQ(psFirst->sText.fX, 10.0f);
    EXPECT_FLOAT_EQ(psSecond->sText.fWidth, 30.0f);
    // The second choice is placed from the right edge: 300 - 30 - 10 = 260. The first starts 10
    // from the left.
    EXPECT_FLOAT_EQ(psSecond->sText.fX, 300.0f - 30.0f - 10.0f);
    EXPECT_EQ(psFirst->sText.usRight, 2);
    EXPECT_EQ(psSecond->sText.usLeft, 1);
    // The first choice's handler would answer FE_NOT_HANDLED, so FE_REFUSED shows that the second
    // one ran.
    EXPECT_EQ(FeWindowSendMsg(psWindow, MsgXPress), FE_REFUSED) << "X goes to the focused second choice";
    // Triangle is bound on the window itself, not on the button, so it does not depend on which
    // choice has the focus.
    EXPECT_EQ(FeImpGetHandler(FeImpListFind(psWindow->pImps, MsgTrianglePress)), SpyStop);
    // The next run overwrites g_psLoopWindow, so this window must be destroyed while its address
    // is still known.
    FeWindowDestroy(psWindow);

    // The second caption and handler stay in the description, but only the first choice is looked
    // at from here on.
    sMessage.iChoices = 1;
    sMessage.iDefaultChoice = 0;
    FeRunMessageWindow(&sMessage);
    psWindow = g_psLoopWindow;
    FeButton* psOnly = ListFindButton(psWindow->pButtons, 1);
    ASSERT_NE(psOnly, nullptr);
    // A lone choice gets 5 extra units instead of 10: 3 * 10 + 5 = 35. Its place is half the
    // window less half the button, 150 - 17.5 = 132.5, cut to a whole 132.
    EXPECT_FLOAT_EQ(psOnly->sText.fWidth, 35.0f);
    EXPECT_FLOAT_EQ(psOnly->sText.fX, (float)(int)(150.0f - 17.5f));
    EXPECT_EQ(psWindow->usFocusedId, 1);
    FeWindowDestroy(psWindow);
}

TEST_F(ScreenTest, ALongMessageIsCutToItsBuffer)
{
    std::string sLong(2000, 'x');
    S_FeMessageWindow sMessage = {};
    sMessage.sRect = {0, 0, 300, 200};
    sMessage.pFont = &m_sFont;
    sMessage.pszText = sLong.c_str();
    sMessage.pfnLoop = KeepWindowLoop;
    FeRunMessageWindow(&sMessage);
    ASSERT_NE(g_psLoopWindow, nullptr);
    FeButton* psText = ListFindButton(g_psLoopWindow->pButtons, 0);
    // 2000 characters go in and 511 remain, which with the closing zero makes 512 bytes. The cut
    // is also logged once.
    EXPECT_EQ(strlen(psText->sText.pszText), 511u);
    EXPECT_EQ(Logged("(FeRunMessageWindow) : the message is cut"), 1);
    FeWindowDestroy(g_psLoopWindow);
}

}  // namespace
