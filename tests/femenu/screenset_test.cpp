// Screen switching, the frame's header and footers, and the command interpreter, on a small
// screen set made by hand: the frame screen 256 (window 0 with the footers 2 to 5, the
// header 6 and the icon 7) and screens 1 and 2, each with a window 0 of controls.
#include <cstring>

#include "lib/frontend/frontend.h"
#include "lib/system/memory/memory.h"
#include "lib/system/storage/storage.h"
#include "tests/femenu/menu_engine_fixture.h"

namespace {

// Every message a noted binding got, as "<receiver>:<message name>".
std::vector<std::string> g_asSetSeen;
std::string g_sSetNoteName;

// A handler receives only its target, not the message that called it. The message is therefore a
// template argument, and each one gets a function of its own that knows its name. The target is
// cast without a check, so bind this to screens only.
template <int kMsg>
int NoteSetScreen(void* pTarget)
{
    g_asSetSeen.push_back("s" + std::to_string(((FeScreen*)pTarget)->usId) + ":" + FeMsgName(kMsg));
    return FE_HANDLED;
}
// The same for buttons. The "b" and the id keep its entries apart from a screen's in the shared
// list.
template <int kMsg>
int NoteSetButton(void* pTarget)
{
    g_asSetSeen.push_back("b" + std::to_string(FeButtonGetId((FeButton*)pTarget)) + ":" + FeMsgName(kMsg));
    return FE_HANDLED;
}

// Makes a binding that carries command text instead of a handler. An empty list takes the new node
// as its head; otherwise the node is inserted behind the existing head, which keeps its place.
void BindSetCommand(FeImp** ppHead, int iMsg, const char* pszCommand)
{
    FeImp* psNode = FeImpAlloc();
    // The assertion leaves only this helper on failure, and the test that called it carries on.
    ASSERT_NE(psNode, nullptr);
    psNode->sMsgId = (int16_t)iMsg;
    FeImpSetCommand(psNode, FeStrDup(pszCommand));
    if (*ppHead == nullptr)
        *ppHead = psNode;
    else
        FeImpListInsert(*ppHead, psNode);
}

// The screen set hangs from the one shared root record, so whatever a test changes there must be
// put back before the next test starts.
class ScreenSetTest : public MenuPoolTest {
protected:
    // The order matters: the screen list has to exist before Screen() files anything in it, and
    // the frame screen before Control() can add to its window.
    void SetUp() override
    {
        MenuPoolTest::SetUp();
        if (HasFatalFailure())
            return;
        MenuTestFont(&m_sFont);
        g_asSetSeen.clear();
        // No profile is current, which the header test relies on when it expects the name
        // "default".
        UserClearCurrent();
        FeRoot* psRoot = FeGetRoot();
        psRoot->mpScreenList = FeListNodeAlloc();
        psRoot->miInGameMenuMode = 0;
        psRoot->miFrameShown = 1;
        // Bindings with command text run through the real interpreter here, so a screen's own
        // bindings take effect during a switch.
        FeSetCommandHook(FeExecuteCommand);
        m_psFrame = Screen(256);
        // The ids are added in rising order, so control n sits at position n - 2 of the ring. The
        // footer test uses this to remove control 3.
        for (int i = 2; i <= 7; i++)
            Control(m_psFrame, (uint16_t)i, "frame");
        psRoot->mpFrameScreen = m_psFrame;
        m_psOne = Screen(1);
        m_psTwo = Screen(2);
    }
    // Freeing the list leaves the other root pointers aimed at released screens, so they are
    // cleared as well. The hook goes back to null so that later tests start without an
    // interpreter.
    void TearDown() override
    {
        FeRoot* psRoot = FeGetRoot();
        // The list can already be gone: the release test at the end frees it and leaves null here.
        if (psRoot->mpScreenList != nullptr)
            FeScreenListFree(psRoot->mpScreenList);
        psRoot->mpScreenList = nullptr;
        psRoot->mpCurrentScreen = nullptr;
        psRoot->mpFrameScreen = nullptr;
        psRoot->miInGameMenuMode = 0;
        FeSetCommandHook(nullptr);
        MenuPoolTest::TearDown();
    }
    // A screen of the set with an empty window 0, which is its current window.
    FeScreen* Screen(int iId)
    {
        FeScreen* psScreen = (FeScreen*)RwMalloc(sizeof(FeScreen));
        FeScreenInit(psScreen, iId);
        FeWindow* psWindow = (FeWindow*)RwMalloc(sizeof(FeWindow));
        FeWindowInit(psWindow);
        psScreen->pWindows = FeListNodeAlloc();
        FeListAddItem(psScreen->pWindows, psWindow, 0);
        // Both rings are made empty now, because Control() adds to the window's ring without
        // making one.
        psWindow->pButtons = FeListNodeAlloc();
        psScreen->pButtons = FeListNodeAlloc();
        psScreen->pCurrentWindow = psWindow;
        // From here the screen belongs to the root's list, and freeing that list in TearDown
        // releases it.
        FeListAddItem(FeGetRoot()->mpScreenList, psScreen, iId);
        return psScreen;
    }
    // The control joins the screen's current window, so that pointer must be set when this is
    // called.
    FeButton* Control(FeScreen* psScreen, uint16_t usId, const char* pszText)
    {
        const S_FeRect sRect = {0, 0, 50, 20};
        const RwRGBA sGrey = {100, 100, 100, 255};
        FeButton* ps = FeCreateTextButton(&sRect, &sGrey, &sGrey, &m_sFont, usId, pszText);
        FeButtonListAdd(psScreen->pCurrentWindow->pButtons, ps);
        return ps;
    }
    // Looked up by screen, window and control id on every call, so it follows the ring as it is at
    // that moment.
    FeButton* Frame(int iId) { return FeGetScreenButton(256, 0, iId); }
    // A null text becomes "(none)", because a std::string must not be built from a null pointer.
    static std::string Text(FeButton* ps)
    {
        const char* psz = FeButtonGetText(ps);
        return psz != nullptr ? psz : "(none)";
    }

    Rt2dFont m_sFont;
    // These three are plain pointers into the root's list. They do not own their screens and
    // dangle once the list is freed.
    FeScreen* m_psFrame = nullptr;
    FeScreen* m_psOne = nullptr;
    FeScreen* m_psTwo = nullptr;
};

TEST_F(ScreenSetTest, SwitchingToTheCurrentScreenLeavesItEntersItAndEmptiesItsLists)
{
    ImpAddImpEx(&m_psOne->pImps, MsgTransitionOut, NoteSetScreen<MsgTransitionOut>);
    ImpAddImpEx(&m_psOne->pImps, MsgTransitionIn, NoteSetScreen<MsgTransitionIn>);
    ImpAddImpEx(&m_psOne->pImps, MsgSetHeader, NoteSetScreen<MsgSetHeader>);
    ImpAddImpEx(&m_psOne->pImps, MsgSetLeftFooter, NoteSetScreen<MsgSetLeftFooter>);
    ImpAddImpEx(&m_psOne->pImps, MsgSetRightFooter, NoteSetScreen<MsgSetRightFooter>);
    // A control with a mouse-over binding, made the screen's focus, lets the log show where in the
    // switch the focus is told.
    FeButton* psFocus = Control(m_psOne, 9, "focus");
    ImpAddImpEx(&psFocus->sText.psHandlers, MsgMouseOver, NoteSetButton<MsgMouseOver>);
    m_psOne->pFocusedButton = psFocus;
    FeListControl* psList = FeListControlCreate(10, 10, 200, 100, 1);
    ASSERT_NE(psList, nullptr);
    FeScreenAddListControl(m_psOne, psList);
    // The list needs a line beforehand, or finding it empty afterwards would prove nothing.
    FeListControlAddPlainLine(psList, "row", &m_sFont, 0);
    ASSERT_NE(psList->pLines, nullptr);
    // The screen to switch to is already current, so one screen gets both the leaving and the
    // entering message.
    FeGetRoot()->mpCurrentScreen = m_psOne;

    SetCurrentScreen(1);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, m_psOne);
    // The order is part of the test: leave, enter, tell the focus, then the header and the two
    // footers.
    const std::vector<std::string> asExpected = {"s1:MsgTransitionOut", "s1:MsgTransitionIn", "b9:MsgMouseOver",
                                                 "s1:MsgSetHeader", "s1:MsgSetLeftFooter", "s1:MsgSetRightFooter"};
    EXPECT_EQ(g_asSetSeen, asExpected);
    EXPECT_EQ(psList->pLines, nullptr) << "the lists are emptied on the way";
    EXPECT_STREQ(Frame(7)->sText.pszTexture, "quillary_logo") << "nothing answered MsgSetFrameIcon";
    // The footer glyphs and the right footer's text are put out of sight.
    EXPECT_EQ(Frame(3)->sText.sBackColour.alpha, 0);
    EXPECT_EQ(Frame(5)->sText.sBackColour.alpha, 0);
    EXPECT_EQ(Frame(4)->sText.sTextColour.alpha, 0);
    EXPECT_FALSE(FeButtonIsVisible(Frame(4)));
    EXPECT_FALSE(FeButtonIsEnabled(Frame(4)));
    EXPECT_TRUE(FeButtonIsVisible(Frame(2)));

    g_asSetSeen.clear();
    // The empty list shows that an id without a screen is turned away before the current screen is
    // told to leave.
    SetCurrentScreen(99);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, m_psOne) << "an unknown id changes nothing";
    EXPECT_TRUE(g_asSetSeen.empty());
}

TEST_F(ScreenSetTest, AScreensOwnFrameBindingsRunAsCommands)
{
    // None of these names a receiver. They act on the frame screen's controls: the icon 7, the
    // header 6 and the right footer 4 with its glyph 5.
    BindSetCommand(&m_psTwo->pImps, MsgSetFrameIcon, "SetFrameIcon(flag_eng)");
    BindSetCommand(&m_psTwo->pImps, MsgSetHeader, "SetHeader(Match Options)");
    BindSetCommand(&m_psTwo->pImps, MsgSetRightFooter, "SetRightFooter(1,Accept)");
    ImpAddImpEx(&m_psOne->pImps, MsgTransitionOut, NoteSetScreen<MsgTransitionOut>);
    FeGetRoot()->mpCurrentScreen = m_psOne;
    // Starts at 0 so that the 1 found after the switch must come from the header command.
    FeGetRoot()->miFrameShown = 0;

    SetCurrentScreen(2);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, m_psTwo);
    EXPECT_EQ(g_asSetSeen, std::vector<std::string>{"s1:MsgTransitionOut"});
    EXPECT_STREQ(Frame(7)->sText.pszTexture, "flag_eng") << "a command's answer 0 keeps its icon";
    EXPECT_EQ(Text(Frame(6)), "Match Options");
    EXPECT_EQ(FeGetRoot()->miFrameShown, 1);
    EXPECT_EQ(Text(Frame(4)), "Accept");
    // The frame's clean-up comes before the footer messages, so the screen's own right footer
    // shows: its text and its glyph, opaque.
    EXPECT_TRUE(FeButtonIsVisible(Frame(5)));
    EXPECT_EQ(Frame(5)->sText.sBackColour.alpha, 255);
    EXPECT_TRUE(FeButtonIsVisible(Frame(4)));
    EXPECT_TRUE(FeButtonIsEnabled(Frame(4)));
    EXPECT_EQ(Frame(4)->sText.sTextColour.alpha, 255);
    // The left footer, which the screen does not set, keeps its glyph out of sight.
    EXPECT_EQ(Frame(3)->sText.sBackColour.alpha, 0);
}

TEST_F(ScreenSetTest, TheHeaderAndFooterCommands)
{
    // Only a receiver for the commands. The controls that change are the frame's.
    FeButton* ps = Control(m_psOne, 1, "b");
    EXPECT_EQ(FeExecuteCommand(ps, FELEVEL_CONTROL, "SetHeader(NULL)"), 0);
    // The word NULL hides the frame, yet it is still written to the header as its text.
    EXPECT_EQ(FeGetRoot()->miFrameShown, 0);
    EXPECT_EQ(Text(Frame(6)), "NULL");
    FeExecuteCommand(ps, FELEVEL_CONTROL, "SetHeader(%%USER%%)");
    EXPECT_EQ(Text(Frame(6)), "default") << "no profile is current";
    EXPECT_EQ(FeGetRoot()->miFrameShown, 1);
    // 100 letters go in and the first 63 remain.
    FeExecuteCommand(ps, FELEVEL_CONTROL, ("SetHeader(" + std::string(100, 'h') + ")").c_str());
    EXPECT_EQ(Text(Frame(6)), std::string(63, 'h')) << "cut at 63";

    // The number shows or hides the footer's text and glyph together, and the word after the comma
    // becomes the text.
    FeExecuteCommand(ps, FELEVEL_CONTROL, "SetLeftFooter(1,Back)");
    EXPECT_EQ(Text(Frame(2)), "Back");
    EXPECT_TRUE(FeButtonIsVisible(Frame(2)) && FeButtonIsVisible(Frame(3)));
    FeExecuteCommand(ps, FELEVEL_CONTROL, "SetLeftFooter(0,NULL)");
    EXPECT_EQ(Text(Frame(2)), "Back") << "NULL keeps the text";
    EXPECT_FALSE(FeButtonIsVisible(Frame(2)));
    EXPECT_FALSE(FeButtonIsVisible(Frame(3)));
    FeExecuteCommand(m_psOne, FELEVEL_SCREEN, "SetRightFooter(1,Select)");
    EXPECT_EQ(Text(Frame(4)), "Select") << "a screen's binding runs it too";

    // Without the frame's glyph the footer's text is left alone.
    FeButton* psGlyph = Frame(3);
    FeListRemoveNthItem(m_psFrame->pCurrentWindow->pButtons, 1);  // control 3's node
    // Removing the node does not release the control, so it is destroyed separately.
    FeButtonDestroy(psGlyph);
    FeExecuteCommand(ps, FELEVEL_CONTROL, "SetLeftFooter(1,Gone)");
    EXPECT_EQ(Text(Frame(2)), "Back");
}

TEST_F(ScreenSetTest, KeyWordsAndTheEchoOfAControlsDownPress)
{
    FeButton* psFour = Control(m_psOne, 4, "four");
    FeButton* psSeven = Control(m_psOne, 7, "seven");
    // Both controls get the same three bindings, so the number in a log entry alone tells which
    // one was reached.
    for (FeButton* ps : {psFour, psSeven}) {
        ImpAddImpEx(&ps->sText.psHandlers, MsgXPress, NoteSetButton<MsgXPress>);
        ImpAddImpEx(&ps->sText.psHandlers, MsgDownPress, NoteSetButton<MsgDownPress>);
        ImpAddImpEx(&ps->sText.psHandlers, MsgMouseOff, NoteSetButton<MsgMouseOff>);
    }
    FeGetRoot()->mpCurrentScreen = m_psOne;
    // Control 4 is the receiver in every row. Key words are read in either case, so x means X,
    // while Q is no key and sends nothing. The echo form hands DOWN to the receiver, giving b4,
    // but sends X to the control it names, giving b7. An unknown control or command is passed over
    // and still answers 0.
    struct {
        const char* pszCommand;
        std::vector<std::string> asSeen;
    } asCases[] = {
        {"SendBtnMsg(7,Q)", {}},
        {"SendBtnMsg(7,x)", {"b7:MsgXPress"}},
        {"SendBtnMsg(7,mouse_off)", {"b7:MsgMouseOff"}},
        {"SendBtnMsg(12,X)", {}},
        {"SendBtnMsgEcho(7,DOWN)", {"b4:MsgDownPress"}},
        {"SendBtnMsgEcho(7,X)", {"b7:MsgXPress"}},
        {"GoToScreen(2) SendBtnMsg(7,X)", {}},
        {"Unknown(7,X)", {}},
    };
    for (const auto& s : asCases) {
        g_asSetSeen.clear();
        // The row with GoToScreen(2) moves to the other screen, so the starting screen is set
        // again for every row.
        FeGetRoot()->mpCurrentScreen = m_psOne;
        EXPECT_EQ(FeExecuteCommand(psFour, FELEVEL_CONTROL, s.pszCommand), 0);
        EXPECT_EQ(g_asSetSeen, s.asSeen) << s.pszCommand;
    }
    FeGetRoot()->mpCurrentScreen = m_psOne;
    FeExecuteCommand(psFour, FELEVEL_CONTROL, "GoToScreen(2) SendBtnMsg(7,X)");
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, m_psTwo) << "only GoToScreen runs";
    // Numbers are read after the text's first bracket, whichever command it belongs to.
    FeGetRoot()->mpCurrentScreen = m_psOne;
    // GoToScreen runs although it stands second, and it reads the 2 from SendBtnMsg's bracket
    // rather than its own 7, so screen 2 becomes current.
    FeExecuteCommand(psFour, FELEVEL_CONTROL, "SendBtnMsg(2,X) GoToScreen(7)");
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, m_psTwo);

    // Without a current window nothing is sent.
    g_asSetSeen.clear();
    FeGetRoot()->mpCurrentScreen = m_psOne;
    FeWindow* psWindow = m_psOne->pCurrentWindow;
    m_psOne->pCurrentWindow = nullptr;
    FeExecuteCommand(psFour, FELEVEL_CONTROL, "SendBtnMsg(7,X)");
    m_psOne->pCurrentWindow = psWindow;
    EXPECT_TRUE(g_asSetSeen.empty());

    // A screen's message goes through that screen, loaded or not.
    ImpAddImpEx(&m_psTwo->pImps, MsgL1Press, NoteSetScreen<MsgL1Press>);
    // Screen 2 is not current at this point and still gets its message. The next command names
    // screen 3, which is not in the set, and leaves no entry.
    FeExecuteCommand(psFour, FELEVEL_CONTROL, "SendScreenMsg(2,l1)");
    FeExecuteCommand(psFour, FELEVEL_CONTROL, "SendScreenMsg(3,l1)");
    EXPECT_EQ(g_asSetSeen, std::vector<std::string>{"s2:MsgL1Press"});
}

TEST_F(ScreenSetTest, FontColourGoesToTextAndToggleReceiversOnly)
{
    FeButton* psText = Control(m_psOne, 1, "t");
    // The flag is cleared first, so that finding it set afterwards is the command's doing.
    psText->sText.uFlags &= ~FEBF_DIRTY;
    // Four pairs of hex digits in the order red, green, blue, alpha: ff is 255, 80 is 128, 00 is 0
    // and c0 is 192.
    FeExecuteCommand(psText, FELEVEL_CONTROL, "SetFontColor(ff8000c0)");
    EXPECT_EQ(psText->sText.sTextColour.red, 255);
    EXPECT_EQ(psText->sText.sTextColour.green, 128);
    EXPECT_EQ(psText->sText.sTextColour.blue, 0);
    EXPECT_EQ(psText->sText.sTextColour.alpha, 192);
    EXPECT_TRUE(psText->sText.uFlags & FEBF_DIRTY);
    FeExecuteCommand(psText, FELEVEL_CONTROL, "SetFontColor(FF0000FF)");
    EXPECT_EQ(psText->sText.sTextColour.red, 0) << "capitals read as 0";
    EXPECT_EQ(psText->sText.sTextColour.alpha, 0);

    FeButton* psToggle = (FeButton*)RwMalloc(sizeof(FeButton));
    // The memory is cleared before FeToggleButtonInit, so any field it does not set is 0.
    memset(psToggle, 0, sizeof(*psToggle));
    FeToggleButtonInit(psToggle);
    FeExecuteCommand(psToggle, FELEVEL_CONTROL, "SetFontColor(00ff00ff)");
    EXPECT_EQ(psToggle->sToggle.sTextColour.green, 255);
    // The toggle is in no window's ring, so the test destroys it.
    FeButtonDestroy(psToggle);

    // At a window's or screen's level the receiver does not count.
    FeExecuteCommand(psText, FELEVEL_WINDOW, "SetFontColor(ffffffff)");
    EXPECT_EQ(psText->sText.sTextColour.red, 0);
    EXPECT_EQ(FeExecuteCommand(nullptr, FELEVEL_CONTROL, "GoToScreen(1)"), 0);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, nullptr) << "no receiver: nothing runs";
}

TEST_F(ScreenSetTest, GoToScreenInTheInGameMenusTakesTheOverlaysSwitch)
{
    FeGetRoot()->mpCurrentScreen = m_psOne;
    // Both values of the in-game mode must end on screen 2. The current screen is put back in
    // between, so the second switch has something to change.
    FeGetRoot()->miInGameMenuMode = 1;
    FeExecuteCommand(m_psOne, FELEVEL_SCREEN, "GoToScreen(2)");
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, m_psTwo);
    FeGetRoot()->mpCurrentScreen = m_psOne;
    FeGetRoot()->miInGameMenuMode = 0;
    FeExecuteCommand(m_psOne, FELEVEL_SCREEN, "GoToScreen(2)");
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, m_psTwo);
    FeExecuteCommand(m_psOne, FELEVEL_SCREEN, "GoToScreen(x)");
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, m_psTwo) << "unreadable: -1, no such screen";
}

TEST_F(ScreenSetTest, ScreenGoBackSendsTriangleThenTakesTheFocusOffTheLeftFooter)
{
    ImpAddImpEx(&m_psOne->pImps, MsgTrianglePress, NoteSetScreen<MsgTrianglePress>);
    // The binding sits on the frame's left footer, which is not part of the current screen, so its
    // entry shows that the command reaches over to the frame.
    ImpAddImpEx(&Frame(2)->sText.psHandlers, MsgMouseOff, NoteSetButton<MsgMouseOff>);
    FeGetRoot()->mpCurrentScreen = m_psOne;
    FeExecuteCommand(m_psOne, FELEVEL_SCREEN, "ScreenGoBack()");
    const std::vector<std::string> asExpected = {"s1:MsgTrianglePress", "b2:MsgMouseOff"};
    EXPECT_EQ(g_asSetSeen, asExpected);
}

}  // namespace

namespace {

TEST_F(ScreenSetTest, ReleasingTheFrontEndFreesItsScreensAndMovesThePool)
{
    // The release moves the pool into the memory block, so the block has to exist beforehand.
    ASSERT_EQ(MemBlockInit(kMemBlockBytes), 1);
    uint8_t* pucBase = (uint8_t*)MemBlockGetBase();
    ASSERT_NE(pucBase, nullptr);
    const S_FeRect sRect = {0, 0, 10, 10};
    const RwRGBA sGrey = {100, 100, 100, 255};
    // The cursor hangs from the root and from no screen, so clearing it is a separate duty of the
    // release.
    FeGetRoot()->mpCursor = FeCreateTextButton(&sRect, &sGrey, &sGrey, &m_sFont, 1, "cursor");
    FeGetRoot()->mpCurrentScreen = m_psOne;
    FeReleaseBackgroundMovie();
    EXPECT_EQ(FeGetRoot()->mpScreenList, nullptr);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, nullptr);
    EXPECT_EQ(FeGetRoot()->mpFrameScreen, nullptr);
    EXPECT_EQ(FeGetRoot()->mpCursor, nullptr);
    // The pool's new place is not read directly. A small allocation shows it instead: the address
    // must lie at least 6324224 bytes into the block and before its end.
    uint8_t* pucBlock = (uint8_t*)ZarnMemSysAlloc(16);
    EXPECT_GE(pucBlock, pucBase + 6324224);
    EXPECT_LT(pucBlock, pucBase + kMemBlockBytes);
    // The pool is taken off the block before the block is released. In the other order it would
    // still refer to memory that is gone.
    ZarnMemSysInit(nullptr, 0);
    MemBlockRelease();
}

}  // namespace
