// The layout loader: layout text fed through the ten tags builds screens, windows, controls
// and lists; and a screen set loaded from a pack of the test's own.
#include <cstring>
#include <string>

#include "lib/system/pack/pack.h"
#include "tests/femenu/menu_engine_fixture.h"
#include "tools/packbuild/packwrite.h"

namespace {

// A match is any line that contains the text, so a caller can give just the telling part of a
// message and leave out whatever prefix the loader puts before it.
bool LayoutLogHas(const std::vector<std::string>& asLines, const char* pszText)
{
    for (const std::string& s : asLines)
        if (s.find(pszText) != std::string::npos)
            return true;
    return false;
}

// The tests work on the front end's one shared root, so SetUp gives it an empty screen list and
// three fonts, and TearDown takes both away again. Tests that load text go through Load and look
// at the result through Screen and Window.
class LayoutTest : public MenuPoolTest {
protected:
    static constexpr size_t kLayoutPoolBytes = 1u << 20;
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // about here before anything is built on top of it.
        MenuPoolTest::SetUp();
        if (HasFatalFailure())
            return;
        // A larger pool than the other tests': a screen set fills many blocks.
        m_pBig.reset(new uint8_t[kLayoutPoolBytes]);
        // The big buffer becomes the pool before the screen list's first node is allocated.
        // Initialising it later would pull the pool away from under blocks already handed out.
        ZarnMemSysInit(m_pBig.get(), kLayoutPoolBytes);
        MenuTestFont(&m_sTitle);
        MenuTestFont(&m_sBody);
        MenuTestFont(&m_sMenu);
        FeRoot* psRoot = FeGetRoot();
        psRoot->mpTitleFont = &m_sTitle;
        psRoot->mpBodyFont = &m_sBody;
        psRoot->mpMenuFont = &m_sMenu;
        // Screen() searches from this node, and TearDown frees the list from it.
        psRoot->mpScreenList = FeListNodeAlloc();
        psRoot->mpCurrentScreen = nullptr;
    }
    // GoogleTest runs this even when SetUp gave up early, hence the null check on the list. The
    // screens go first, while the pool's buffer still exists: m_pBig is a member and is released
    // only after this function.
    void TearDown() override
    {
        FeRoot* psRoot = FeGetRoot();
        if (psRoot->mpScreenList != nullptr)
            FeScreenListFree(psRoot->mpScreenList);
        psRoot->mpScreenList = nullptr;
        psRoot->mpCurrentScreen = nullptr;
        psRoot->mpFrameScreen = nullptr;
        psRoot->mpBackdropScreen = nullptr;
        // The fonts are members of the fixture and the root outlives it, so pointers left here
        // would dangle in the next test.
        psRoot->mpTitleFont = psRoot->mpBodyFont = psRoot->mpMenuFont = nullptr;
        // Called after each test, though AScreenSetFromAPack is the one that installs a pack.
        hpf_shutdown();
        MenuPoolTest::TearDown();
    }
    // The tags are registered just for the length of one parse. What the text built, and which
    // screen is still open, carries over to the next call, so a test may split one layout across
    // two calls.
    static void Load(const std::string& sText)
    {
        FeRegisterLayoutTags();
        FeMarkupParse(sText.data(), sText.size());
        FeUnregisterLayoutTags();
    }
    static FeScreen* Screen(int iId) { return FeFindScreen(FeGetRoot()->mpScreenList, iId); }
    // A missing screen gives null just as a missing window does, so a test can check this one
    // pointer before using it.
    static FeWindow* Window(int iScreen, int iWindow)
    {
        FeScreen* ps = Screen(iScreen);
        return ps != nullptr ? FeFindWindow(ps->pWindows, iWindow) : nullptr;
    }

    std::unique_ptr<uint8_t[]> m_pBig;
    Rt2dFont m_sTitle, m_sBody, m_sMenu;
};

// Slot texts for a tag: the values in order, quoted.
std::string Tag(const char* pszName, std::initializer_list<const char*> apszSlots)
{
    // The result has the form <Slider "21" "5">, so a value's place in the list is its slot
    // number, counted from 0. Quotes inside a value are not escaped.
    std::string s = std::string("<") + pszName;
    for (const char* psz : apszSlots)
        s += std::string(" \"") + psz + "\"";
    return s + ">\n";
}
// Tag, ScreenTag and WindowTag write the opening tag alone; their callers add this, or leave it
// out to keep a screen or window open on purpose.
std::string End(const char* pszName)
{
    return std::string("</") + pszName + ">\n";
}
// A text button's 17 fixed slots, then its handler slots.
std::string Text(const char* pszId, const char* pszFont, const char* pszText, const char* pszTexture,
                 std::initializer_list<const char*> apszHandlers = {}, const char* pszTextColour = "ffffffff")
{
    // The fixed slots are 0 to 16, so the first handler text lands in slot 17. Slots 5 to 8 hold
    // 100, 200, 80 and 20, the place and size that the glyph checks start from. Unlike the other
    // helpers, this one also closes its tag.
    std::string s = std::string("<TextButton \"") + pszId + "\" \"20202080\" \"" + pszTextColour + "\" \"" + pszFont +
                    "\" \"12\" \"100\" \"200\" \"80\" \"20\" \"0.5\" \"" + pszText + "\" \"" + pszTexture +
                    "\" \"1\" \"2\" \"3\" \"4\" \"1\"";
    for (const char* psz : apszHandlers)
        s += std::string(" \"") + psz + "\"";
    return s + ">\n" + End("TextButton");
}
std::string ScreenTag(const char* pszId, const char* pszDefButton, const char* pszDefWindow,
                      std::initializer_list<const char*> apszHandlers = {})
{
    // The id is slot 0, the default button slot 8 and the default window slot 9, so handlers start
    // at slot 10. The screen stays open until the caller adds its end tag.
    std::string s = std::string("<Screen \"") + pszId + "\" \"000000ff\" \"\" \"\" \"\" \"\" \"\" \"\" \"" + pszDefButton +
                    "\" \"" + pszDefWindow + "\"";
    for (const char* psz : apszHandlers)
        s += std::string(" \"") + psz + "\"";
    return s + ">\n";
}
std::string WindowTag(const char* pszId, const char* pszKind = "0", const char* pszColours = "102030ff",
                      const char* pszState = "2")
{
    // There are 21 slots: the kind is slot 4, the texture name "panel" slot 14 and the state slot
    // 20. The default state "2" is the one the first test reads back as FEWS_SHOWN.
    return std::string("<Window \"") + pszId + "\" \"" + pszColours + "\" \"ffffffff\" \"2.5\" \"" + pszKind +
           "\" \"0.8\" \"300\" \"200\" \"50\" \"60\" \"\" \"\" \"\" \"\" \"panel\" \"\" \"\" \"\" \"\" \"" + pszState +
           "\">\n";
}

TEST_F(LayoutTest, AScreenItsWindowsAndWhereEachControlGoes)
{
    // Drops the lines logged so far, so that those taken after the load come from the load alone.
    m_sLog.Take();
    // Button 1 stands before any screen, 2 and 3 stand in the screen on either side of the window,
    // and 10 to 12 stand inside the window. The expected counts are therefore 2 for the screen and
    // 3 for the window.
    Load(Text("1", "fontbod", "before", "") + ScreenTag("5", "11", "0") + Text("2", "fontbod", "early", "") +
         WindowTag("0") + Text("10", "fontbod", "a", "") + Text("11", "fontbod", "b", "") +
         Text("12", "fontbod", "c", "") + End("Window") + Text("3", "fontbod", "after", "") + End("Screen"));
    const std::vector<std::string> asLog = m_sLog.Take();
    FeScreen* ps = Screen(5);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, ps);
    EXPECT_EQ(ps->usButtonCount, 2) << "the control before the window and the one after it";
    EXPECT_NE(ListFindButton(ps->pButtons, 2), nullptr);
    EXPECT_NE(ListFindButton(ps->pButtons, 3), nullptr);
    EXPECT_TRUE(LayoutLogHas(asLog, "no Screen is open")) << "a control before any screen is dropped";
    FeWindow* psWindow = Window(5, 0);
    ASSERT_NE(psWindow, nullptr);
    EXPECT_EQ(psWindow->usButtonCount, 3);
    EXPECT_EQ(ps->pCurrentWindow, psWindow);
    // Button 12 was added last, so finding 11 here shows that the screen's default replaced the
    // focus the window had while it was loading.
    EXPECT_EQ(psWindow->usFocusedId, 11) << "the default button";
    EXPECT_EQ(ps->pFocusedButton, ListFindButton(psWindow->pButtons, 11));
    EXPECT_EQ(psWindow->asColour[0].red, 0x10);
    EXPECT_FLOAT_EQ(psWindow->fBorderSize, 2.5f);
    EXPECT_STREQ(psWindow->apszText[kFeWindowTextureText], "panel");
    EXPECT_EQ(psWindow->iState, FEWS_SHOWN);
    EXPECT_TRUE(LayoutLogHas(asLog, "[ParseFe] : () DefWindow (0) DefScreen(5)"));
}

TEST_F(LayoutTest, TheLastControlOfAWindowIsFocusedUntilTheScreenEnds)
{
    // Neither the window nor the screen is closed, which lets the test look at the focus halfway
    // through a load.
    Load(ScreenTag("6", "10", "0") + WindowTag("0") + Text("10", "fontbod", "a", "") + Text("13", "fontbod", "b", ""));
    EXPECT_EQ(Window(6, 0)->usFocusedId, 13);
    EXPECT_EQ(FeButtonGetId(Screen(6)->pFocusedButton), 13);
    // This parse holds nothing but the two end tags, and the default button 10 takes the focus
    // from 13 once the screen ends.
    Load(End("Window") + End("Screen"));
    EXPECT_EQ(Window(6, 0)->usFocusedId, 10);
}

TEST_F(LayoutTest, MissingDefaultsAreLoggedAndLeaveNothingCurrent)
{
    m_sLog.Take();
    // Screen 7 asks for window 4 but has only window 0, so the window lookup fails. Screen 8 below
    // finds its window and fails on button 99 instead.
    Load(ScreenTag("7", "99", "4") + WindowTag("0") + Text("1", "fontbod", "a", "") + End("Window") + End("Screen"));
    EXPECT_EQ(Logged("[ParseFe] : DefWindow Not Found!!!"), 1);
    EXPECT_EQ(Screen(7)->pCurrentWindow, nullptr);
    m_sLog.Take();
    Load(ScreenTag("8", "99", "0") + WindowTag("0") + Text("1", "fontbod", "a", "") + End("Window") + End("Screen"));
    EXPECT_EQ(Logged("[ParseFe] : DefButton Not Found!!!"), 1);
    EXPECT_EQ(Screen(8)->pFocusedButton, nullptr);
}

TEST_F(LayoutTest, AWindowLeftOpenDoesNotTakeTheNextScreensControls)
{
    // Both tags stay open at the end of this parse. Screen 2 has no window of its own, so its
    // button 5 must land on the screen itself and window 0 of screen 1 must keep its single
    // button.
    Load(ScreenTag("1", "1", "0") + WindowTag("0") + Text("1", "fontbod", "a", ""));
    Load(ScreenTag("2", "1", "0") + Text("5", "fontbod", "b", "") + End("Screen"));
    EXPECT_NE(ListFindButton(Screen(2)->pButtons, 5), nullptr);
    EXPECT_EQ(Window(1, 0)->usButtonCount, 1);
}

TEST_F(LayoutTest, ColoursReadOnlyLowerCaseDigits)
{
    // Both buttons ask for opaque red and differ only in the case of the digits. The upper-case
    // one reads as four zeros, alpha included, rather than as part of a colour.
    Load(ScreenTag("1", "1", "0") + WindowTag("0") + Text("1", "fontbod", "a", "", {}, "FF0000FF") +
         Text("2", "fontbod", "b", "", {}, "ff0000ff") + End("Window") + End("Screen"));
    const RwRGBA sUpper = ListFindButton(Window(1, 0)->pButtons, 1)->sText.sTextColour;
    const RwRGBA sLower = ListFindButton(Window(1, 0)->pButtons, 2)->sText.sTextColour;
    EXPECT_TRUE(sUpper.red == 0 && sUpper.green == 0 && sUpper.blue == 0 && sUpper.alpha == 0);
    EXPECT_TRUE(sLower.red == 255 && sLower.green == 0 && sLower.blue == 0 && sLower.alpha == 255);
}

TEST_F(LayoutTest, AGradientWindowTakesFourColoursAndOwnBrushesInState4)
{
    // Kind 4 reads the colour slot as fields parted by bars. The doubled bar makes an empty third
    // field instead of being skipped, so 0000ffff becomes colour 3 and not colour 2.
    Load(ScreenTag("1", "1", "0") + WindowTag("0", "4", "ff0000ff|00ff00ff||0000ffff|ffffffff", "4") + End("Window") +
         End("Screen"));
    FeWindow* ps = Window(1, 0);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->asColour[0].red, 255);
    EXPECT_EQ(ps->asColour[1].green, 255);
    EXPECT_EQ(ps->asColour[2].alpha, 0) << "an empty field reads as zeros";
    EXPECT_EQ(ps->asColour[3].blue, 255);
    EXPECT_NE(ps->pOwnBrush, nullptr);
    EXPECT_NE(ps->pOwnBrush2, nullptr);
}

TEST_F(LayoutTest, TextButtonHoverBindingsAndPadGlyphs)
{
    // Each button tries one rule: 1 and 2 the handler slots, 3 to 5 texts that stand for pad
    // glyphs, 6 to 8 texture names with a special meaning, and 9 the menu font.
    Load(ScreenTag("1", "1", "0") + WindowTag("0") +
         Text("1", "fontbod", "x", "", {"", "MsgXPress OnPlay"}) +
         Text("2", "fontbod", "x", "", {"msgxpress OnPlay", "fez:MsgXPress GoToScreen(3)"}) +
         Text("3", "fonttil", "AB", "") + Text("4", "fonttil", "A", "") + Text("5", "fontbod", "E", "") +
         Text("6", "fontbod", "x", "b_back") + Text("7", "fontbod", "x", "TRI") + Text("8", "fontbod", "x", "landr") +
         Text("9", "fontmnu", "K", "") + End("Window") + End("Screen"));
    FeWindow* psWindow = Window(1, 0);
    ASSERT_NE(psWindow, nullptr);
    auto B = [&](int i) { return ListFindButton(psWindow->pButtons, i); };
    EXPECT_FALSE(FeButtonGetState(B(1), FES_HOVER)) << "slot 17 empty";
    EXPECT_NE(FeImpListFind(B(1)->sText.psHandlers, MsgXPress), nullptr) << "the later slot still binds";
    EXPECT_TRUE(FeButtonGetState(B(2), FES_HOVER));
    // Slots 17 and 18 both bind MsgXPress, the first spelt in lower case. Message names match
    // whatever their case, so the two meet on one message.
    const FeImp* psX = FeImpListFind(B(2)->sText.psHandlers, MsgXPress);
    ASSERT_NE(psX, nullptr);
    EXPECT_STREQ(FeImpGetCommand(psX), "fez:MsgXPress GoToScreen(3)") << "the later binding wins";
    EXPECT_EQ(FeImpGetHandler(FeImpListFind(B(2)->sText.psHandlers, MsgUpPress)), FeButtonOnUp) << "defaults stay";
    EXPECT_STREQ(B(3)->sText.pszText, " ");
    EXPECT_STREQ(B(4)->sText.pszText, "C");
    // The glyph is moved and narrowed from the slots' values: 100 becomes 110 and the width of 80
    // becomes 74.
    EXPECT_FLOAT_EQ(B(4)->sText.fX, 110.0f);
    EXPECT_FLOAT_EQ(B(4)->sText.fWidth, 74.0f);
    EXPECT_EQ(B(5)->sText.pszText, nullptr);
    EXPECT_STREQ(B(5)->sText.pszTexture, "l1_pc");
    // The slot gave 20202080, an alpha of 128, so the glyph has made the background opaque.
    EXPECT_EQ(B(5)->sText.sBackColour.alpha, 255);
    EXPECT_FALSE(FeButtonIsVisible(B(6)));
    EXPECT_FALSE(FeButtonGetState(B(6), FES_ENABLED));
    EXPECT_STREQ(B(7)->sText.pszTexture, "TRI_pc");
    EXPECT_STREQ(B(8)->sText.pszTexture, "LR");
    // Button 9 has no handler slots at all, so its hover state comes from the menu font.
    EXPECT_TRUE(FeButtonGetState(B(9), FES_HOVER));
}

TEST_F(LayoutTest, ListsShiftForLowLinesAndKeepAtMostTwentyColumns)
{
    // The column starts are one slot of numbers parted by blanks: "0 10 20" and so on up to 240.
    std::string sColumns;
    for (int i = 0; i < 25; i++)
        sColumns += std::to_string(i * 10) + " ";
    Load(ScreenTag("1", "1", "0") + Tag("ListControl", {"10", "300", "400", "200", "25", "40", sColumns.c_str(), "1",
                                                        "MsgXPress OnPlay", "msgnomessage OnPlay"}) +
         End("ListControl") + End("Screen"));
    FeListControl* ps = Screen(1)->pListControls;
    ASSERT_NE(ps, nullptr);
    // The top moves from 300 to 276 and the height falls from 200 to 176, 24 units each.
    EXPECT_EQ(ps->iY, 276);
    EXPECT_EQ(ps->uVisibleHeight, 176u);
    EXPECT_EQ(ps->iColumns, 20);
    // The twentieth start is 19 * 10; the five after it are dropped.
    EXPECT_EQ(ps->aiColumnX[19], 190);
    EXPECT_EQ(ps->iCursorMode, FELIST_LINE);
    EXPECT_NE(FeImpListFind(ps->pImps, MsgXPress), nullptr);
    EXPECT_NE(FeImpListFind(ps->pImps, 32), nullptr) << "MsgNoMessage";
}

TEST_F(LayoutTest, TheOtherControlKinds)
{
    // Written by hand because the frame names are made in a loop and Tag takes a fixed list. The
    // last fixed slot claims 30 frames while 20 names follow.
    std::string sFrames = "<AnimButton \"20\" \"1\" \"2\" \"3\" \"4\" \"0\" \"0\" \"64\" \"64\" \"1\" \"ffffffff\" \"30\"";
    for (int i = 0; i < 20; i++)
        sFrames += " \"f" + std::to_string(i) + "\"";
    sFrames += ">\n</AnimButton>\n";
    Load(ScreenTag("1", "1", "0") + WindowTag("0") + sFrames +
         Tag("Slider", {"21", "5", "10", "0", "1", "2", "100", "100", "12", "200", "ff0000ff", "ffffffff", "bar", "0", ""}) +
         End("Slider") +
         Tag("TextEntry", {"22", "000000ff", "ffffffff", "fontbod", "16", "0", "0", "200", "30", "1", "Player"}) +
         End("TextEntry") +
         Tag("ToggleButton", {"23", "00000000", "ffffffff", "fontbod", "12", "0", "0", "100", "20", "1", "1", "2", "3",
                              "4", "Easy||Medium|Hard", "medium", "1", "MsgXPress OnPlay"}) +
         End("ToggleButton") + Tag("3DButton", {"24", "1", "2", "3", "4", "0", "0", "5", "anything.rws"}) +
         End("3DButton") + Tag("PathButton", {"25", "ffffffffff", "10", "10", "1", "1", "2", "3", "4", "1", "1", "nofile"}) +
         End("PathButton") + End("Window") + End("Screen"));
    FeWindow* psWindow = Window(1, 0);
    ASSERT_NE(psWindow, nullptr);
    auto B = [&](int i) { return ListFindButton(psWindow->pButtons, i); };
    ASSERT_NE(B(20), nullptr);
    EXPECT_EQ(B(20)->sAnim.ucFrameCount, 20) << "30 frames are cut to 20";
    // Entry 0 stays null and the names start at entry 1, so 20 frames reach up to index 20.
    EXPECT_EQ(B(20)->sAnim.ppszFrames[0], nullptr);
    EXPECT_STREQ(B(20)->sAnim.ppszFrames[1], "f0");
    EXPECT_STREQ(B(20)->sAnim.ppszFrames[20], "f19");
    ASSERT_NE(B(21), nullptr);
    EXPECT_EQ(B(21)->sSlider.sValue, 5);
    EXPECT_EQ(B(21)->sSlider.sMax, 10);
    EXPECT_STREQ(B(21)->sSlider.pszTexture, "bar");
    // The slider's last slot, its handler, is empty, which leaves hover off while the control is
    // still enabled.
    EXPECT_FALSE(FeButtonGetState(B(21), FES_HOVER));
    EXPECT_TRUE(FeButtonGetState(B(21), FES_ENABLED));
    ASSERT_NE(B(22), nullptr);
    EXPECT_STREQ(B(22)->sEntry.pszBuffer, "Player");
    // Six letters and the terminator.
    EXPECT_EQ(B(22)->sEntry.usBufferSize, 7);
    EXPECT_EQ(B(22)->sEntry.usPixelWidth, 392);
    EXPECT_EQ(B(22)->sEntry.psCursor->sColour.green, 222);
    ASSERT_NE(B(23), nullptr);
    // The start value "medium" picks its choice without regard to case, and the text shown is the
    // choice's own spelling.
    EXPECT_STREQ(FeButtonGetText(B(23)), "Medium");
    EXPECT_TRUE(FeButtonGetState(B(23), FES_HOVER)) << "MsgXPress is bound";
    ASSERT_NE(B(24), nullptr);
    EXPECT_EQ(B(24)->s3D.pfnTick, Fe3DButtonSpinSlow) << "a .rws name is the stadium";
    ASSERT_NE(B(25), nullptr);
    // Slots 5 to 8 hold 1, 2, 3 and 4, and the left and right neighbours are the last two.
    EXPECT_EQ(B(25)->sPath.usLeft, 3);
    EXPECT_EQ(B(25)->sPath.usRight, 4);
}

TEST_F(LayoutTest, AScreenSetFromAPack)
{
    const std::string sBoot = ScreenTag("3", "1", "0", {"MsgTransitionIn OnPlay"}) + WindowTag("0") +
                              Text("1", "fontbod", "Start", "") + End("Window") + End("Screen");
    const std::string sFrame = ScreenTag("256", "2", "0") + WindowTag("0") + Text("2", "fontbod", "l", "") +
                               Text("6", "fontbod", "h", "") + End("Window") + End("Screen");
    std::vector<S_PackMember> asMembers = {
        {"\\Frontend\\rfe\\boot_screen.rfe", std::vector<uint8_t>(sBoot.begin(), sBoot.end())},
        {"\\Frontend\\rfe\\frame.rfe", std::vector<uint8_t>(sFrame.begin(), sFrame.end())},
    };
    std::string sError;
    ASSERT_TRUE(PackWriteMembers(asMembers, "layout_set.gob", &sError)) << sError;
    ASSERT_TRUE(hpf_install("layout_set.gob"));

    // An old screen, freed by flag 8.
    Load(ScreenTag("40", "1", "0") + End("Screen"));
    ASSERT_NE(Screen(40), nullptr);
    FeLoadRequest sRequest;
    // The names are parted by a bar, and 3 is the id of the screen to make current. The frame is
    // recognised apart from that, as screen 256 of the second file.
    FeSetLoadRequest(&sRequest, "boot_screen|frame", 3, FELOAD_MAKE_CURRENT | FELOAD_FRAME | FELOAD_FREE_OLD);
    EXPECT_EQ(FeLoadScreenSet(&sRequest), 2);
    EXPECT_EQ(Screen(40), nullptr);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, Screen(3));
    EXPECT_EQ(FeGetRoot()->mpFrameScreen, Screen(256));
    // Needed beside the line above, which would also hold if both sides were null.
    EXPECT_NE(FeGetRoot()->mpFrameScreen, nullptr);

    // A doubled bar ends the list; a missing file is not counted.
    m_sLog.Take();
    // The first name is not in the pack, and "frame" stands after the doubled bar and is never
    // reached. Nothing is loaded, yet flag 8 still frees the old screens, so the root has to lose
    // its pointers to them.
    FeSetLoadRequest(&sRequest, "absent||frame", 0, FELOAD_FREE_OLD);
    EXPECT_EQ(FeLoadScreenSet(&sRequest), 0);
    EXPECT_EQ(Screen(256), nullptr);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, nullptr);
    EXPECT_EQ(FeGetRoot()->mpFrameScreen, nullptr) << "the freed frame is forgotten";
}

}  // namespace
