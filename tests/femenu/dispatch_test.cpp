// Messages to one control and the default handlers: the message names, command bindings,
// the mouse colours per kind, navigation between neighbours, the shoulder buttons and play.
#include <cstring>

#include "lib/system/flow/flow.h"
#include "tests/femenu/draw_standins.h"
#include "tests/femenu/menu_engine_fixture.h"

namespace {

// One call of the command hook. The text is copied, so it can be compared after the caller's
// string is gone.
struct S_DispatchCommand {
    void* pReceiver;
    int iLevel;
    std::string sCommand;
};
std::vector<S_DispatchCommand> g_asDispatchCommands;
// Answers FE_REFUSED because a control without a hook answers FE_HANDLED: the two results tell
// whether the hook's answer is passed on.
int RecordDispatchCommand(void* pReceiver, int iLevel, const char* pszCommand)
{
    g_asDispatchCommands.push_back({pReceiver, iLevel, pszCommand});
    return FE_REFUSED;
}

// Every message a control of the navigation tests was sent, as "<id>:<name>".
std::vector<std::string> g_asNavSeen;
// Notes the message and then runs the default handler, so the highlight and the colours change as
// they would without the note.
int NoteNavOver(void* pTarget)
{
    g_asNavSeen.push_back(std::to_string(FeButtonGetId((FeButton*)pTarget)) + ":over");
    return FeButtonOnMouseOver(pTarget);
}
int NoteNavOff(void* pTarget)
{
    g_asNavSeen.push_back(std::to_string(FeButtonGetId((FeButton*)pTarget)) + ":off");
    return FeButtonOnMouseOff(pTarget);
}

// Leaves alpha out, since the mouse handlers do not write it; the test checks it separately.
bool Rgb(const RwRGBA& s, int r, int g, int b)
{
    return s.red == r && s.green == g && s.blue == b;
}

// Controls put on a window's or a screen's list are left to FeScreenDestroy, and the others are
// registered with Loose for TearDown to destroy. A control belongs to one of the two, never both,
// or it would be destroyed twice.
class DispatchTest : public MenuPoolTest {
protected:
    void SetUp() override
    {
        MenuPoolTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the set-up would go on with an engine that is not ready.
        if (HasFatalFailure())
            return;
        MenuTestFont(&m_sFont);
        g_asDispatchCommands.clear();
        g_asNavSeen.clear();
        FeSetCommandHook(nullptr);
    }
    void TearDown() override
    {
        // Cleared first, so the root does not point at a screen that is being destroyed.
        FeGetRoot()->mpCurrentScreen = nullptr;
        for (FeScreen* ps : m_apScreens)
            FeScreenDestroy(ps);
        for (FeButton* ps : m_apLoose)
            FeButtonDestroy(ps);
        FeSetCommandHook(nullptr);
        MenuPoolTest::TearDown();
    }
    // Gives back the pointer it registers, so it can be wrapped around the call that makes the
    // control.
    FeButton* Loose(FeButton* ps)
    {
        m_apLoose.push_back(ps);
        return ps;
    }
    // A zeroed record, not yet of any kind, for the Init functions, which set up memory they are
    // given.
    FeButton* Record()
    {
        FeButton* ps = (FeButton*)RwMalloc(sizeof(FeButton));
        memset(ps, 0, sizeof(*ps));
        return ps;
    }
    // A control with the navigation and noted mouse bindings, and its neighbours.
    FeButton* NavButton(uint16_t usId, uint16_t usUp, uint16_t usLeft, bool bEnabled = true)
    {
        const S_FeRect sRect = {0, 0, 50, 20};
        const RwRGBA sGrey = {100, 100, 100, 255};
        FeButton* ps = FeCreateTextButton(&sRect, &sGrey, &sGrey, &m_sFont, usId, "n");
        ps->sText.usUp = usUp;
        ps->sText.usLeft = usLeft;
        ImpAddImpEx(&ps->sText.psHandlers, MsgMouseOver, NoteNavOver);
        ImpAddImpEx(&ps->sText.psHandlers, MsgMouseOff, NoteNavOff);
        ImpAddImpEx(&ps->sText.psHandlers, MsgUpPress, FeButtonOnUp);
        ImpAddImpEx(&ps->sText.psHandlers, MsgLeftPress, FeButtonOnLeft);
        if (!bEnabled)
            FeButtonDisable(ps);
        return ps;
    }
    // The current screen with one current window; the controls go to the window's ring,
    // or the screen's own.
    FeScreen* CurrentScreen()
    {
        FeScreen* psScreen = (FeScreen*)RwMalloc(sizeof(FeScreen));
        FeScreenInit(psScreen, 1);
        m_apScreens.push_back(psScreen);
        FeWindow* psWindow = (FeWindow*)RwMalloc(sizeof(FeWindow));
        FeWindowInit(psWindow);
        psScreen->pWindows = FeListNodeAlloc();
        FeListAddItem(psScreen->pWindows, psWindow, 0);
        psWindow->pButtons = FeListNodeAlloc();
        psScreen->pButtons = FeListNodeAlloc();
        // Navigation starts at the root's current screen and looks in that screen's current
        // window, so both have to be set before a press can find a neighbour.
        psScreen->pCurrentWindow = psWindow;
        FeGetRoot()->mpCurrentScreen = psScreen;
        return psScreen;
    }

    Rt2dFont m_sFont;
    std::vector<FeScreen*> m_apScreens;
    std::vector<FeButton*> m_apLoose;
};

TEST_F(DispatchTest, EveryMessageHasItsNameAndOthersAreNotFound)
{
    EXPECT_STREQ(FeMsgName(MsgDownPress), "MsgDownPress");
    EXPECT_STREQ(FeMsgName(MsgTrianglePress), "MsgTrianglePress");
    EXPECT_STREQ(FeMsgName(MsgMouseOff), "MsgMouseOff");
    EXPECT_STREQ(FeMsgName(MsgSetRightFooter), "MsgSetRightFooter");
    EXPECT_STREQ(FeMsgName(36), "Error : MsgNotFound");
    EXPECT_STREQ(FeMsgName(-1), "Error : MsgNotFound");
}

TEST_F(DispatchTest, AControlsCommandRunsThroughTheHookAtLevelZero)
{
    // Its neighbours are itself, as navigation plays no part here.
    FeButton* ps = Loose(NavButton(3, 3, 3));
    FeImp* psNode = FeImpAlloc();
    psNode->sMsgId = MsgXPress;
    FeImpSetCommand(psNode, FeStrDup("GoToScreen(4)"));
    // This binding carries a command text in place of a function, so the message has to go through
    // the hook.
    FeImpListInsert(ps->sText.psHandlers, psNode);
    EXPECT_EQ(FeButtonSendMsg(ps, MsgXPress), FE_HANDLED) << "no hook: 0";
    FeSetCommandHook(RecordDispatchCommand);
    EXPECT_EQ(FeButtonSendMsg(ps, MsgXPress), FE_REFUSED);
    ASSERT_EQ(g_asDispatchCommands.size(), 1u);
    EXPECT_EQ(g_asDispatchCommands[0].pReceiver, ps);
    EXPECT_EQ(g_asDispatchCommands[0].iLevel, FELEVEL_CONTROL);
    EXPECT_EQ(g_asDispatchCommands[0].sCommand, "GoToScreen(4)");
    EXPECT_EQ(FeButtonSendMsg(ps, MsgCirclePress), FE_NOT_HANDLED);
    EXPECT_EQ(FeButtonSendMsg(nullptr, MsgXPress), FE_NOT_HANDLED);
    const uint32_t uKind = ps->eType;
    // A kind that is not known is not handled even though the binding is still there. The real
    // kind is put back below, before TearDown passes the control to FeButtonDestroy.
    ps->eType = 8;
    EXPECT_EQ(FeButtonSendMsg(ps, MsgXPress), FE_NOT_HANDLED);
    ps->eType = uKind;
}

TEST_F(DispatchTest, TheMouseHandlersRecolourEachKind)
{
    FeButton* psText = Loose(NavButton(1, 1, 1));
    psText->sText.sBackColour.alpha = 77;
    EXPECT_EQ(FeButtonOnMouseOver(psText), FE_HANDLED);
    EXPECT_TRUE(Rgb(psText->sText.sBackColour, 255, 231, 73) && Rgb(psText->sText.sTextColour, 255, 231, 73));
    EXPECT_EQ(psText->sText.sBackColour.alpha, 77) << "alpha stays";
    EXPECT_TRUE(FeButtonIsHighlighted(psText));
    EXPECT_EQ(FeButtonOnMouseDown(psText), FE_HANDLED);
    EXPECT_TRUE(Rgb(psText->sText.sBackColour, 155, 122, 0) && Rgb(psText->sText.sTextColour, 223, 184, 21));
    EXPECT_EQ(FeButtonOnMouseUp(psText), FE_HANDLED);
    // Releasing gives the back colour of the highlight again but not its text colour, which
    // becomes grey. The control stays highlighted until the mouse leaves it.
    EXPECT_TRUE(Rgb(psText->sText.sBackColour, 255, 231, 73) && Rgb(psText->sText.sTextColour, 204, 204, 204));
    EXPECT_TRUE(FeButtonIsHighlighted(psText));
    // Cleared by hand, so the flag checked below can only have been set by the mouse-off handler.
    psText->sText.uFlags &= ~FEBF_DIRTY;
    EXPECT_EQ(FeButtonOnMouseOff(psText), FE_HANDLED);
    EXPECT_TRUE(Rgb(psText->sText.sBackColour, 255, 255, 255) && Rgb(psText->sText.sTextColour, 255, 255, 255));
    EXPECT_FALSE(FeButtonIsHighlighted(psText));
    EXPECT_TRUE(psText->sText.uFlags & FEBF_DIRTY);

    FeButton* psSlider = Loose(Record());
    FeSliderInit(psSlider);
    // The mouse handlers colour the fill as well, and the record starts without one, so the test
    // supplies it.
    psSlider->sSlider.psFill = (FeSliderFill*)RwMalloc(sizeof(FeSliderFill));
    memset(psSlider->sSlider.psFill, 0, sizeof(FeSliderFill));
    FeButtonOnMouseOver(psSlider);
    EXPECT_TRUE(Rgb(psSlider->sSlider.sOutlineColour, 255, 231, 73));
    EXPECT_TRUE(Rgb(psSlider->sSlider.psFill->sColour, 223, 184, 21));
    EXPECT_TRUE(FeButtonIsHighlighted(psSlider));

    FeButton* psEntry = Loose(Record());
    FeTextEntryInit(psEntry);
    FeButtonOnMouseUp(psEntry);
    EXPECT_TRUE(Rgb(psEntry->sEntry.sBoxColour, 255, 231, 73) && Rgb(psEntry->sEntry.sTextColour, 204, 204, 204));

    FeButton* psToggle = Loose(Record());
    FeToggleButtonInit(psToggle);
    EXPECT_EQ(FeButtonOnMouseOver(psToggle), FE_HANDLED);
    EXPECT_TRUE(Rgb(psToggle->sToggle.sTextColour, 255, 231, 73));
    // A toggle answers only to the mouse coming over it; pressing and releasing are refused.
    EXPECT_EQ(FeButtonOnMouseDown(psToggle), FE_REFUSED);
    EXPECT_EQ(FeButtonOnMouseUp(psToggle), FE_REFUSED);

    FeButton* ps3D = Loose(Record());
    Fe3DButtonInit(ps3D, 2);
    // A 3D button shows its state by a flag instead of a colour. Pressing sets it even though no
    // mouse-over came first.
    FeButtonOnMouseDown(ps3D);
    EXPECT_EQ(ps3D->s3D.iHighlighted, 1);
    FeButtonOnMouseOff(ps3D);
    EXPECT_EQ(ps3D->s3D.iHighlighted, 0);

    FeButton* psAnim = Loose(Record());
    FeAnimButtonInit(psAnim, 4);
    FeButtonOnMouseDown(psAnim);
    EXPECT_TRUE(Rgb(psAnim->sAnim.sTint, 155, 122, 0));

    FeButton* psPath = Loose(Record());
    FePathButtonInit(psPath, 5);
    // A path button refuses all four mouse messages.
    for (FeHandler pfn : {FeButtonOnMouseOver, FeButtonOnMouseDown, FeButtonOnMouseUp, FeButtonOnMouseOff})
        EXPECT_EQ(pfn(psPath), FE_REFUSED);
    EXPECT_EQ(FeButtonOnMouseOver(nullptr), FE_REFUSED);
}

TEST_F(DispatchTest, NavigationMovesTheFocusAndPassesOverDisabledControls)
{
    FeScreen* psScreen = CurrentScreen();
    FeWindow* psWindow = psScreen->pCurrentWindow;
    // Window: 1 (up 2, left 1), 2 disabled (up 3), 3 (up 1), 5 (up 5, left 9).
    // Screen's own: 9.
    FeButton* ps1 = NavButton(1, 2, 1);
    // Disabled, but its up neighbour still counts: it is the link by which a press from 1 reaches
    // 3.
    FeButton* ps2 = NavButton(2, 3, 2, false);
    FeButton* ps3 = NavButton(3, 1, 3);
    FeButton* ps5 = NavButton(5, 5, 9);
    FeButton* ps9 = NavButton(9, 9, 9);
    for (FeButton* ps : {ps1, ps2, ps3, ps5})
        FeButtonListAdd(psWindow->pButtons, ps);
    FeButtonListAdd(psScreen->pButtons, ps9);

    // Up from 1: 2 is disabled, so the press goes on to 3.
    ps1->sText.uFlags |= FEBF_HIGHLIGHTED;
    // A screen passes a press to its focused control. Control 1 has the highlight flag, but the
    // flag alone does not make it the focused one.
    EXPECT_EQ(FeScreenSendMsg(psScreen, MsgUpPress), FE_NOT_HANDLED) << "nothing focused yet";
    // The focus is held twice, as a pointer in the screen and as an id in the window. Both are set
    // here to agree, and navigation is expected to move both.
    psScreen->pFocusedButton = ps1;
    psWindow->usFocusedId = 1;
    g_asNavSeen.clear();
    // Control 1 names 2, which is disabled, and 2 names 3, which is enabled, so the focus lands on
    // 3.
    EXPECT_EQ(FeButtonSendMsg(ps1, MsgUpPress), FE_HANDLED);
    EXPECT_EQ(psScreen->pFocusedButton, ps3);
    EXPECT_EQ(psWindow->usFocusedId, 3);
    EXPECT_EQ(g_asNavSeen, (std::vector<std::string>{"1:off", "3:over"})) << "the disabled one is sent nothing";
    EXPECT_TRUE(FeButtonIsHighlighted(ps3));

    // Left to itself inside the window: 3, and only the highlight goes.
    g_asNavSeen.clear();
    // Unlike up, left to the control's own id sends neither off nor over. The focus stays on 3
    // although its highlight is gone.
    EXPECT_EQ(FeButtonSendMsg(ps3, MsgLeftPress), FE_REFUSED);
    EXPECT_TRUE(g_asNavSeen.empty());
    EXPECT_FALSE(FeButtonIsHighlighted(ps3));
    EXPECT_EQ(psScreen->pFocusedButton, ps3);

    // Up to itself re-focuses it: off, then over.
    g_asNavSeen.clear();
    // The focus was still on 3, yet the off goes to 5: the control left is the one the press was
    // sent to, not the one that had the focus.
    EXPECT_EQ(FeButtonSendMsg(ps5, MsgUpPress), FE_HANDLED);
    EXPECT_EQ(g_asNavSeen, (std::vector<std::string>{"5:off", "5:over"}));

    // An id only the screen's own controls have is found there.
    g_asNavSeen.clear();
    // Nothing in the window's ring has id 9, so the search goes on to the screen's own controls.
    // The window still takes 9 as its focused id.
    EXPECT_EQ(FeButtonSendMsg(ps5, MsgLeftPress), FE_HANDLED);
    EXPECT_EQ(psScreen->pFocusedButton, ps9);
    EXPECT_EQ(psWindow->usFocusedId, 9);

    // An id nowhere: 3.
    ps9->sText.usUp = 44;
    EXPECT_EQ(FeButtonOnUp(ps9), FE_REFUSED);
    // A slider goes up and down but not sideways; a text entry not at all.
    FeButton* psSlider = Loose(Record());
    FeSliderInit(psSlider);
    // The slider is on no list. That does not matter for leaving it, because only the neighbour,
    // id 1, has to be found.
    psSlider->sSlider.usUp = 1;
    EXPECT_EQ(FeButtonOnLeft(psSlider), FE_REFUSED);
    EXPECT_EQ(FeButtonOnUp(psSlider), FE_HANDLED);
    EXPECT_EQ(psScreen->pFocusedButton, ps1);
    FeButton* psEntry = Loose(Record());
    FeTextEntryInit(psEntry);
    EXPECT_EQ(FeButtonOnUp(psEntry), FE_REFUSED);
    EXPECT_EQ(FeButtonOnUp(nullptr), FE_REFUSED);
}

// Up leads from 1 to 2, from 2 to 3 and from 3 back to 2. With 2 and 3 both disabled the search
// would go round for ever unless it notices this, and it has to end in a refusal.
TEST_F(DispatchTest, ARingOfDisabledControlsAnswersThree)
{
    FeScreen* psScreen = CurrentScreen();
    FeButton* psStart = NavButton(1, 2, 1);
    FeButton* psA = NavButton(2, 3, 2, false);
    FeButton* psB = NavButton(3, 2, 3, false);
    for (FeButton* ps : {psStart, psA, psB})
        FeButtonListAdd(psScreen->pCurrentWindow->pButtons, ps);
    EXPECT_EQ(FeButtonSendMsg(psStart, MsgUpPress), FE_REFUSED);
    // The screen is still destroyed in TearDown, which goes by m_apScreens and not by the root.
    FeGetRoot()->mpCurrentScreen = nullptr;
    EXPECT_EQ(FeButtonOnUp(psStart), FE_REFUSED) << "no current screen";
}

TEST_F(DispatchTest, ShouldersStepSlidersTowardsATargetAndTogglesRoundTheirChoices)
{
    FeButton* psSlider = Loose(Record());
    FeSliderInit(psSlider);
    FeSliderData& s = psSlider->sSlider;
    s.sMax = 10;
    s.sValue = 10;
    // The slider's minimum, 2, lies in the flag word above FESF_FIELD_SHIFT. Adding it with an or
    // needs that field to be zero beforehand.
    s.uFlags |= (uint32_t)(uint16_t)2 << FESF_FIELD_SHIFT;
    EXPECT_EQ(FeButtonOnR1(psSlider), FE_HANDLED);
    EXPECT_EQ(s.pfnTick, nullptr) << "at the maximum R1 leaves the value, whatever the old target";
    EXPECT_EQ(s.sValue, 10);
    EXPECT_EQ(FeButtonOnL1(psSlider), FE_HANDLED);
    // The shoulder button only sets the target, 10 - 1 = 9, and installs the tick. The value
    // itself moves when the tick runs.
    EXPECT_EQ(s.sTarget, 9);
    ASSERT_EQ(s.pfnTick, FeSliderSlideTick);
    // Called by hand in place of the frame loop; this one call takes the value from 10 to 9.
    s.pfnTick(psSlider, 0.1f);
    EXPECT_EQ(s.sValue, 9);
    // Value and target are both put at the minimum, so no slide is left over and a step down would
    // show as a target of 1.
    s.sValue = 2;
    s.sTarget = 2;
    EXPECT_EQ(FeButtonOnL1(psSlider), FE_HANDLED);
    EXPECT_EQ(s.sTarget, 2) << "not below the minimum";

    FeButton* psToggle = Loose(Record());
    FeToggleButtonInit(psToggle);
    FeToggleButtonAddChoice(psToggle, "one");
    FeToggleButtonNext(psToggle);
    // With a single choice there is nothing to turn to, so the press is refused. With two, R1 goes
    // from "one" to "two" and L1 back again.
    EXPECT_EQ(FeButtonOnR1(psToggle), FE_REFUSED) << "one choice";
    FeToggleButtonAddChoice(psToggle, "two");
    EXPECT_EQ(FeButtonOnR1(psToggle), FE_HANDLED);
    EXPECT_STREQ(FeButtonGetText(psToggle), "two");
    EXPECT_EQ(FeButtonOnL1(psToggle), FE_HANDLED);
    EXPECT_STREQ(FeButtonGetText(psToggle), "one");
    EXPECT_EQ(FeButtonOnL1(Loose(NavButton(1, 1, 1))), FE_REFUSED);
}

TEST_F(DispatchTest, PlayLeavesTheFrontEnd)
{
    // Called directly and without a control, since the effect to check is the game state and not
    // anything on the control.
    EXPECT_EQ(OnPlay(nullptr), FE_HANDLED);
    EXPECT_EQ(GameStateGet(), GS_UNLOADING_FRONT_END);
}

}  // namespace
