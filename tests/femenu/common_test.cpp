// The handlers and services the screens share: the highlight family and the windows it
// animates, the mouse-dragged slider, the trophy cabinet, the list arrows, the continue
// button, the play-now handlers, the remap capture over scripted keys and pad buttons, and
// the MD5 text of a buffer and of a pack file.
#include <cstring>

#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "platform/input/input.h"
#include "tests/femenu/menu_engine_fixture.h"
#include "tests/femenu/modal_standins.h"
#include "tools/packbuild/packwrite.h"

// The pointer's hit test answers what the test says (the slider's measure along its bar).
static int g_iCommonHit;
// Every button and point gets the same answer here, so a test decides the hit through g_iCommonHit
// alone and where the pointer stands does not matter.
int FeButtonHitTest(const FeButton*, float, float)
{
    return g_iCommonHit;
}

namespace {

// Alpha is left out of the comparison; tests that care about it, such as the one for the profile
// name letters, read it separately.
bool CommonRgb(const RwRGBA& s, int r, int g, int b)
{
    return s.red == r && s.green == g && s.blue == b;
}

int g_iCommonDownPresses;
int g_iCommonEnabledAtDown;
// Stands in as a button's down-press handler. It reads the enabled state at the moment of the
// press, so a test can tell afterwards whether the press came before or after the button was
// disabled.
int CommonNoteDown(void* pTarget)
{
    ++g_iCommonDownPresses;
    g_iCommonEnabledAtDown = FeButtonIsEnabled((FeButton*)pTarget);
    return FE_HANDLED;
}

// Builds a one-window screen and makes it the root's current one, since many handlers are called
// with a null control and have to find their buttons and lists through the root. Windows and
// controls made by the helpers hang on that screen, and TearDown hands the whole tree to
// FeScreenDestroy; the tests free none of it themselves.
class CommonHandlerTest : public MenuPoolTest {
protected:
    void SetUp() override
    {
        MenuPoolTest::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failure in the base SetUp
        // has to be asked for here before anything is built on it.
        if (HasFatalFailure())
            return;
        ModalScriptReset();
        MenuTestFont(&m_sFont);
        m_psScreen = (FeScreen*)RwMalloc(sizeof(FeScreen));
        FeScreenInit(m_psScreen, 1);
        m_psScreen->pWindows = FeListNodeAlloc();
        m_psWindow = AddWindow(0);
        m_psScreen->pCurrentWindow = m_psWindow;
        FeGetRoot()->mpCurrentScreen = m_psScreen;
    }
    void TearDown() override
    {
        // The root lets go of the screen before it is destroyed, or it would keep a pointer to
        // freed memory.
        FeGetRoot()->mpCurrentScreen = nullptr;
        FeScreenDestroy(m_psScreen);
        // Set by Pads() alone, so tests without devices skip this. The pad system closes before
        // injection is switched off, the reverse of the order in which Pads() started them.
        if (m_bPads) {
            PadShutdown();
            PlatInputInjectEnable(0);
        }
        // The user list outlives the test; emptying it keeps "tester" from being the current user
        // in the next one.
        UserListInit(UserGetProfileList());
        MenuPoolTest::TearDown();
    }

    // The id serves both as the window's own and as its key in the screen's list. The window count
    // is a separate field, so it has to be raised along with the list.
    FeWindow* AddWindow(int iId)
    {
        FeWindow* psWindow = (FeWindow*)RwMalloc(sizeof(FeWindow));
        FeWindowInit(psWindow);
        psWindow->iId = iId;
        psWindow->pButtons = FeListNodeAlloc();
        FeListAddItem(m_psScreen->pWindows, psWindow, iId);
        m_psScreen->ucWindowCount++;
        return psWindow;
    }

    // An enabled control of a kind in the current window (a slider with its fill).
    FeButton* Add(E_FeButtonType eType, uint16_t usId, FeWindow* psWindow = nullptr)
    {
        FeButton* ps = MenuTestNewControl(eType, usId);
        // The highlight handlers colour a slider's fill through this pointer, so a slider needs
        // one before it is handed to them. It is zeroed because RwMalloc gives raw memory.
        if (eType == FEBT_SLIDER) {
            ps->sSlider.psFill = (FeSliderFill*)RwMalloc(sizeof(FeSliderFill));
            memset(ps->sSlider.psFill, 0, sizeof(FeSliderFill));
        }
        FeButtonEnable(ps);
        FeButtonListAdd((psWindow != nullptr ? psWindow : m_psWindow)->pButtons, ps);
        return ps;
    }

    // A fielding toggle of window 0 with its choices, showing one of them.
    FeButton* FieldingToggle(uint16_t usId, const char* pszChoices, const char* pszShown)
    {
        FeButton* ps = Add(FEBT_TOGGLEBUTTON, usId);
        FeToggleButtonSetChoices(ps, pszChoices);
        FeToggleButtonSelect(ps, pszShown);
        return ps;
    }

    // A current user whose profile the test may change.
    S_UserProfile* User()
    {
        S_UserProfile sProfile = {};
        strcpy(sProfile.m_szName, "tester");
        sProfile.m_bInUse = 1;
        // The list is emptied first, so a second call in a test does not leave two users of the
        // same name.
        UserListInit(UserGetProfileList());
        UserListAdd(UserGetProfileList(), &sProfile);
        UserListSelect(UserGetProfileList(), "tester");
        EXPECT_FALSE(UserIsNoneCurrent());
        // The local profile ends with this function, so a test has to make its changes through the
        // pointer returned here.
        return UserGetCurrent();
    }

    // Injected devices in this order, opened by the pad system: their slots.
    std::vector<S_Pad*> Pads(std::initializer_list<int32_t> aiTypes)
    {
        // Injection goes on first, then the devices are added, and only then does PadInit look for
        // them; a device added later would not be there when the pads are opened.
        PlatInputInjectEnable(1);
        m_aiDevices.clear();
        for (int32_t iType : aiTypes)
            m_aiDevices.push_back(PlatInputInjectAddDevice(iType, "device", 0));
        m_bPads = PadInit(nullptr, nullptr) != nullptr;
        EXPECT_TRUE(m_bPads);
        // Room for eight pads is given to PadListPresent, and the vector is then cut to the number
        // it reports: a keyboard and a joystick leave two entries.
        std::vector<S_Pad*> apPads(8);
        apPads.resize(PadListPresent(apPads.data()));
        return apPads;
    }

    Rt2dFont m_sFont;
    FeScreen* m_psScreen = nullptr;
    FeWindow* m_psWindow = nullptr;
    bool m_bPads = false;
    // Device ids in the order given to Pads(). Events are injected by these ids, while the pad
    // system is asked through S_Pad pointers.
    std::vector<int> m_aiDevices;
};

// Each case gets a control and a window of the same id, since the pulse goes to the window that
// shares the control's id. Two results are apart from the rest: an anim button is highlighted but
// its window does not pulse, and a path button is refused.
TEST_F(CommonHandlerTest, TheHighlightPaintsEachKindAndPulsesTheWindowOfItsId)
{
    struct S_Case {
        E_FeButtonType eType;
        int iResult;
        bool bPulse;
    };
    const S_Case asCases[] = {
        {FEBT_TEXTBUTTON, FE_HANDLED, true},   {FEBT_IMAGEBUTTON, FE_HANDLED, true},
        {FEBT_SLIDER, FE_HANDLED, true},       {FEBT_TEXTENTRY, FE_HANDLED, true},
        {FEBT_TOGGLEBUTTON, FE_HANDLED, true}, {FEBT_ANIMBUTTON, FE_HANDLED, false},
        {FEBT_PATHBUTTON, FE_REFUSED, false},
    };
    // Ids start above 0 because the fixture's own window has that one, and they go up with each
    // case so that a pulse from an earlier case cannot be taken for this one's.
    uint16_t usId = 10;
    for (const S_Case& s : asCases) {
        FeWindow* psPaired = AddWindow(usId);
        FeButton* ps = Add(s.eType, usId);
        // The copy is what the path button is compared with after both handlers have refused it.
        const FeButton sBefore = *ps;
        // The variant without a window goes first, while the tick is still null. After OnMouseOver
        // the pulse would already be set and the null check would say nothing.
        EXPECT_EQ(OnMouseOverNoWindow(ps), s.iResult) << s.eType;
        EXPECT_EQ(psPaired->pfnTick, nullptr) << s.eType;
        EXPECT_EQ(OnMouseOver(ps), s.iResult) << s.eType;
        EXPECT_EQ(psPaired->pfnTick, s.bPulse ? FePulseTick : nullptr) << s.eType;
        switch (s.eType) {
        case FEBT_TEXTBUTTON:
            EXPECT_TRUE(CommonRgb(ps->sText.sTextColour, 255, 198, 0));
            EXPECT_TRUE(CommonRgb(ps->sText.sBackColour, 255, 231, 73));
            break;
        // An image button is read through the text button's data. Its tint is in sBackColour, the
        // field in which a text button has the paler second colour.
        case FEBT_IMAGEBUTTON:
            EXPECT_TRUE(CommonRgb(ps->sText.sBackColour, 255, 198, 0));
            break;
        case FEBT_SLIDER:
            ASSERT_NE(ps->sSlider.psFill, nullptr);
            EXPECT_TRUE(CommonRgb(ps->sSlider.psFill->sColour, 255, 198, 0));
            EXPECT_TRUE(CommonRgb(ps->sSlider.sOutlineColour, 255, 231, 73));
            break;
        case FEBT_TEXTENTRY:
            EXPECT_TRUE(CommonRgb(ps->sEntry.sTextColour, 255, 198, 0));
            EXPECT_TRUE(CommonRgb(ps->sEntry.sBoxColour, 255, 231, 73));
            break;
        case FEBT_TOGGLEBUTTON:
            EXPECT_TRUE(CommonRgb(ps->sToggle.sTextColour, 255, 198, 0));
            break;
        case FEBT_ANIMBUTTON:
            EXPECT_TRUE(CommonRgb(ps->sAnim.sTint, 255, 198, 0));
            break;
        default:
            EXPECT_EQ(memcmp(&sBefore, ps, sizeof(FeButton)), 0) << "a path control stays as it was";
            break;
        }
        if (s.iResult == FE_HANDLED)
            EXPECT_TRUE(FeButtonIsHighlighted(ps)) << s.eType;
        ++usId;
    }
    EXPECT_EQ(OnMouseOver(nullptr), FE_REFUSED);
    EXPECT_EQ(OnMouseOff(nullptr), FE_REFUSED);
    EXPECT_EQ(OnMouseOverLightRM(nullptr), FE_REFUSED);
}

TEST_F(CommonHandlerTest, TheUnhighlightFadesTheWindowExceptForATextEntry)
{
    FeWindow* psText = AddWindow(3);
    FeWindow* psEntry = AddWindow(4);
    FeButton* psTextControl = Add(FEBT_TEXTBUTTON, 3);
    FeButton* psEntryControl = Add(FEBT_TEXTENTRY, 4);
    OnMouseOver(psTextControl);
    OnMouseOver(psEntryControl);
    EXPECT_EQ(psEntry->pfnTick, FePulseTick);
    EXPECT_EQ(OnMouseOff(psTextControl), FE_HANDLED);
    EXPECT_EQ(psText->pfnTick, FeWindowFadeTo208Tick);
    EXPECT_FALSE(FeButtonIsHighlighted(psTextControl));
    EXPECT_TRUE(CommonRgb(psTextControl->sText.sTextColour, 255, 255, 255));
    // The highlight above left the pulse tick here. With it cleared, a null after OnMouseOff shows
    // that no fade was put in.
    psEntry->pfnTick = nullptr;
    EXPECT_EQ(OnMouseOff(psEntryControl), FE_HANDLED);
    EXPECT_FALSE(FeButtonIsHighlighted(psEntryControl));
    EXPECT_EQ(psEntry->pfnTick, nullptr) << "a text entry's window is not faded";
    // The control is already un-highlighted, yet the window's tick still changes, from the fade to
    // 208 to the fade to 176.
    EXPECT_EQ(OnMouseOffLight(psTextControl), FE_HANDLED);
    EXPECT_EQ(psText->pfnTick, FeWindowFadeTo176Tick);
    // The seven names of one handler: the un-highlight when there is a control, always 0.
    EXPECT_EQ(OnL1R1PrePostMouseOff(nullptr), FE_HANDLED);
    psText->pfnTick = nullptr;
    // Found by its name and then called, so the handler table's entry is checked as well as what
    // the handler does.
    EXPECT_EQ(FeFindHandlerByName("OnOpGameMouseOff")->pfnHandler(psTextControl), FE_HANDLED);
    EXPECT_EQ(psText->pfnTick, FeWindowFadeTo208Tick);
}

TEST_F(CommonHandlerTest, TheRowMarkerAndLocationVariantsReachTheirNeighbours)
{
    // The marker's id is one below its row's. The light RM handlers are given the row but act on
    // the marker, and the row itself stays as it was.
    FeButton* psMarker = Add(FEBT_TEXTBUTTON, 6);
    FeButton* psRow = Add(FEBT_TEXTBUTTON, 7);
    EXPECT_EQ(OnMouseOverLightRM(psRow), FE_HANDLED);
    EXPECT_TRUE(FeButtonIsHighlighted(psMarker));
    EXPECT_FALSE(FeButtonIsHighlighted(psRow));
    EXPECT_EQ(OnMouseOffLightRM(psRow), FE_HANDLED);
    EXPECT_FALSE(FeButtonIsHighlighted(psMarker));

    std::vector<FeWindow*> apWindows;
    for (int iId = 15; iId <= 20; ++iId)
        apWindows.push_back(AddWindow(iId));
    // One letter for each window from 15 to 20: P for the pulse, F for the fade to 208, a dot for
    // anything else.
    auto Ticks = [&]() {
        std::string s;
        for (FeWindow* ps : apWindows)
            s += ps->pfnTick == FePulseTick ? 'P' : ps->pfnTick == FeWindowFadeTo208Tick ? 'F' : '.';
        return s;
    };
    FeButton* psToggle = Add(FEBT_TOGGLEBUTTON, 20);
    EXPECT_EQ(OnMouseOverChLocation(psToggle), FE_HANDLED);
    EXPECT_EQ(Ticks(), ".PP.PP") << "windows 20, 19, 17 and 16 of 15 to 20";
    EXPECT_TRUE(CommonRgb(psToggle->sToggle.sTextColour, 255, 198, 0));
    EXPECT_EQ(OnMouseOffChLocation(psToggle), FE_HANDLED);
    // The two handlers do not reach the same windows. Window 17 was pulsed and keeps its P, window
    // 15 fades without having pulsed, and 18 is touched by neither.
    EXPECT_EQ(Ticks(), "FFP.FF") << "windows 20, 19, 16 and 15 fade; 17 is not among them";
    EXPECT_TRUE(CommonRgb(psToggle->sToggle.sTextColour, 255, 255, 255));
    // These handlers take fewer kinds than OnMouseOver, which accepts both an image button and a
    // slider.
    EXPECT_EQ(OnMouseOverChLocation(Add(FEBT_IMAGEBUTTON, 30)), FE_REFUSED);
    EXPECT_EQ(OnMouseOffChLocation(Add(FEBT_SLIDER, 31)), FE_REFUSED);
}

TEST_F(CommonHandlerTest, TheProfileNameLettersPulseAndFade)
{
    FeButton* ps = Add(FEBT_TEXTBUTTON, 2);
    EXPECT_EQ(OnUPLetterOver(ps), FE_HANDLED);
    EXPECT_EQ(ps->sText.sBackColour.alpha, 192);
    EXPECT_TRUE(CommonRgb(ps->sText.sBackColour, 0, 0, 0));
    EXPECT_TRUE(CommonRgb(ps->sText.sTextColour, 255, 198, 0));
    // The tick is the control's own, in its text data, and not that of a window with the same id
    // as in the general highlight.
    EXPECT_EQ(ps->sText.pfnTick, FeLetterPulseTick);
    EXPECT_EQ(OnUPLetterOff(ps), FE_HANDLED);
    EXPECT_EQ(ps->sText.sBackColour.alpha, 0);
    EXPECT_TRUE(CommonRgb(ps->sText.sTextColour, 255, 255, 255));
    EXPECT_FALSE(FeButtonIsHighlighted(ps));
    EXPECT_EQ(ps->sText.pfnTick, FeLetterFadeOutTick);
    EXPECT_EQ(OnUPLetterOver(Add(FEBT_TOGGLEBUTTON, 3)), FE_REFUSED);
}

// The value is the hit's share of the bar times the maximum. Directions 0 and 1 measure along the
// length of 100, directions 2 and 3 along the thickness of 20, and 1 and 2 count down from the
// maximum. The result goes to the slider and, as text, to control 42.
TEST_F(CommonHandlerTest, ADraggedSliderSnapsNextToItsEnds)
{
    FeButton* psSlider = Add(FEBT_SLIDER, 40);
    FeButton* psValue = Add(FEBT_TEXTBUTTON, 42);
    FeSliderData& s = psSlider->sSlider;
    s.fLength = 100.0f;
    s.fThickness = 20.0f;
    s.sMax = 10;
    // The minimum is packed into the flag word, so its bits are cleared and filled with 0 while
    // the other flags stay.
    s.uFlags = (s.uFlags & ~FESF_MIN_MASK) | (0u << FESF_FIELD_SHIFT);
    FeButton sCursor = {};
    FeTextButtonInit(&sCursor, 1313);
    // The handler does nothing without a pointer on the root. This one is a local, so it has to be
    // taken off again before the test ends.
    FeGetRoot()->mpCursor = &sCursor;
    struct S_Case {
        int iDirection, iHit, iValue;
        const char* pszText;
    };
    // Direction 0 with a hit of 50 gives 50 / 100 * 10 = 5; a hit of 10 gives 1, which snaps to 0,
    // and 90 gives 9, which snaps to 10. Direction 1 with 30 gives 10 - 3 = 7. Direction 3 with 10
    // gives 10 / 20 * 10 = 5, and direction 2 with 4 gives 10 - 2 = 8.
    const S_Case asCases[] = {
        {0, 50, 5, "5"}, {0, 10, 0, "0"},  // one above the minimum snaps to it
        {0, 90, 10, "10"},                 // one below the maximum snaps to it
        {0, 0, 0, "0"},  {1, 30, 7, "7"}, {1, 100, 0, "0"},
        {3, 10, 5, "5"}, {2, 4, 8, "8"},   // up the bar, along its thickness
    };
    for (const S_Case& c : asCases) {
        s.iDirection = c.iDirection;
        g_iCommonHit = c.iHit;
        EXPECT_EQ(OnStatsBowling1Slider(psSlider), FE_HANDLED);
        EXPECT_EQ(s.sValue, c.iValue) << c.iDirection << " " << c.iHit;
        EXPECT_STREQ(FeButtonGetText(psValue), c.pszText);
        EXPECT_TRUE(FeButtonGetState(psSlider, FES_DIRTY));
    }
    FeGetRoot()->mpCursor = nullptr;
    EXPECT_EQ(OnStatsBowling1Slider(psSlider), FE_HANDLED) << "no pointer: nothing moves";
}

TEST_F(CommonHandlerTest, TheTrophyCabinetShowsWhatTheProfileWon)
{
    // Entry 0 stays empty so that the index is the button's id.
    std::vector<FeButton*> apTrophies(23, nullptr);
    for (int i = 1; i <= 22; ++i)
        apTrophies[i] = Add(FEBT_IMAGEBUTTON, (uint16_t)i);
    S_UserProfile* psUser = User();
    psUser->m_iDifficulty = 1;
    auto Shown = [&]() {
        std::string s;
        for (int i = 1; i <= 22; ++i)
            s += FeButtonIsVisible(apTrophies[i]) ? 'x' : '.';
        return s;
    };
    struct S_Case {
        uint32_t uFlags;
        const char* pszShown;  // buttons 1 to 22
    };
    // The bits do not follow the order of the buttons: bit 12 shows button 1 and bit 1 shows
    // button 14. Button 21 is not shown by bit 17 alone but appears when bit 18 joins it, and
    // button 15 stays hidden even with every bit set.
    const S_Case asCases[] = {
        {0, "......................"},
        {1u << 12, "x....................."},
        {1u << 1, ".............x........"},
        {1u << 8, ".....................x"},
        {1u << 3, "...............x......"},
        {1u << 17, "....x................."},
        {(1u << 17) | (1u << 18), "....xx..............x."},
        {0xFFFFFFFFu, "xxxxxxxxxxxxxx.xxxxxxx"},
    };
    for (const S_Case& c : asCases) {
        psUser->m_asTrophies[1].m_uTrophyFlags = c.uFlags;
        // Difficulty 0 gets the opposite bits, so a handler that read the wrong word would show a
        // different set of trophies in each case.
        psUser->m_asTrophies[0].m_uTrophyFlags = ~c.uFlags;  // another difficulty's word
        EXPECT_EQ(OnTrophyCabinetTransitionIn(m_psScreen), FE_HANDLED);
        EXPECT_EQ(Shown(), c.pszShown) << std::hex << c.uFlags;
    }
}

TEST_F(CommonHandlerTest, TheListArrowsMoveAListWithoutTakingTheFocus)
{
    FeListControl* psFirst = FeListControlCreate(0, 0, 200, 100, 1);
    FeListControl* psSecond = FeListControlCreate(0, 200, 200, 100, 1);
    ASSERT_NE(psFirst, nullptr);
    ASSERT_NE(psSecond, nullptr);
    psFirst->miLineHeight = psSecond->miLineHeight = 20;
    // The order of adding decides which list is the second; the arrow handlers are given no
    // control and pick the list by its place on the current screen.
    FeScreenAddListControl(m_psScreen, psFirst);
    FeScreenAddListControl(m_psScreen, psSecond);
    for (FeListControl* ps : {psFirst, psSecond})
        for (const char* pszLine : {"one", "two", "three"})
            FeListControlAddPlainLine(ps, pszLine, &m_sFont, 0);
    FeListControlSetCursor(psSecond, 0, 0);
    // The list starts inactive, so an arrow that also took the focus would show up in iActive.
    psSecond->iActive = 0;
    EXPECT_EQ(OnListControlDownArrowSecond(nullptr), FE_HANDLED);
    EXPECT_EQ(psSecond->sCursor.iLine, 1);
    EXPECT_EQ(psSecond->iActive, 0);
    EXPECT_EQ(OnListControlUpArrowSecond(nullptr), FE_HANDLED);
    EXPECT_EQ(psSecond->sCursor.iLine, 0);
    EXPECT_EQ(OnListControlDownArrowThird(nullptr), FE_HANDLED) << "no third list: nothing";
}

TEST_F(CommonHandlerTest, DisablingTheFocusedContinueButtonMovesTheFocusFirst)
{
    FeButton* psContinue = Add(FEBT_TEXTBUTTON, 1);
    // Disabling the focused button has to send it a down press, which moves the focus on. The
    // counter takes the place of that move, so the focus itself stays here until the test clears
    // it.
    ImpAddImpEx(&psContinue->sText.psHandlers, MsgDownPress, CommonNoteDown);
    m_psScreen->pFocusedButton = psContinue;
    g_iCommonDownPresses = 0;
    UpdateContinueButton(psContinue, 0);
    EXPECT_EQ(g_iCommonDownPresses, 1);
    EXPECT_GT(g_iCommonEnabledAtDown, 0) << "the press comes before the button goes grey";
    EXPECT_EQ(FeButtonIsEnabled(psContinue), 0);
    UpdateContinueButton(psContinue, 1);
    EXPECT_GT(FeButtonIsEnabled(psContinue), 0);
    m_psScreen->pFocusedButton = nullptr;
    UpdateContinueButton(psContinue, 0);
    EXPECT_EQ(g_iCommonDownPresses, 1) << "a button without the focus is only disabled";
    Logged("");
    UpdateContinueButton(nullptr, 1);
    EXPECT_EQ(Logged("(UpdateContinueButton) : Invalid button pointer!!!"), 1);
}

TEST_F(CommonHandlerTest, SmallHandlersAndServices)
{
    Logged("");
    EXPECT_EQ(DefaultCricketFunction(nullptr), FE_HANDLED);
    EXPECT_EQ(Logged("DefaultFunction"), 1);
    FeGetRoot()->miFirstBoot = 1;
    EXPECT_EQ(OnMainMenuTransitionIn(nullptr), FE_HANDLED);
    EXPECT_EQ(FeGetRoot()->miFirstBoot, 0);
    EXPECT_EQ(OnPlayQUILLARYPromoMovie(nullptr), FE_HANDLED);
    EXPECT_EQ(GameStateGet(), GS_PLAY_QUILLARY_PROMO_MOVIE);
    PendingCallsReset();
    EXPECT_EQ(OnRosterManagementMenuTransitionIn(nullptr), FE_HANDLED);
    EXPECT_EQ(PendingCallCount("PlayerViewerSetCameraView", kPlayerViewWholeBody), 1);
    // The font is not set up because only its address is compared. It is a local, so the root's
    // pointer is cleared again below.
    Rt2dFont sFlag;
    FeGetRoot()->mpFlagFont = &sFlag;
    EXPECT_FALSE(FeIsNotFlagFont(&sFlag));
    EXPECT_TRUE(FeIsNotFlagFont(&m_sFont));
    FeGetRoot()->mpFlagFont = nullptr;
    // 0, 1 and 2 come back unchanged; the values tried on either side, -1 as well as 3, 4 and 70,
    // all give 3.
    for (int i : {-1, 0, 1, 2, 3, 4, 70})
        EXPECT_EQ(FeControllerIndexOf(i), i >= 0 && i <= 2 ? i : 3) << i;
    // The snapshot keeps the whole record while a screen changes it.
    MatchGetRecord()->m_iDifficulty = 2;
    // Saving and restoring both return the live record and not the copy. The difficulty is saved
    // as 2, changed to 0 and comes back as 2.
    EXPECT_EQ(FeSaveMatchSnapshot(), MatchGetRecord());
    MatchGetRecord()->m_iDifficulty = 0;
    EXPECT_EQ(FeRestoreMatchSnapshot(), MatchGetRecord());
    EXPECT_EQ(MatchGetRecord()->m_iDifficulty, 2);
}

TEST_F(CommonHandlerTest, Md5TextsOfTheReferenceVectorsAndOfAPackFile)
{
    struct S_Vector {
        std::string sText;
        const char* pszDigest;
    };
    const S_Vector asVectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // Each vector is hashed in memory and also stored as a pack member, so the same digests check
    // the file path further down.
    std::vector<S_PackMember> asMembers;
    for (size_t i = 0; i < sizeof(asVectors) / sizeof(asVectors[0]); ++i) {
        const S_Vector& v = asVectors[i];
        S_Md5Context sContext;
        MD5Init(&sContext);
        MD5Update(&sContext, v.sText.data(), v.sText.size());
        uint8_t aucDigest[kMd5DigestBytes];
        MD5Final(aucDigest, &sContext);
        char szHex[kFeMd5HexBytes];
        EXPECT_STREQ(FeMd5ToHex(aucDigest, szHex), v.pszDigest);
        asMembers.push_back({"\\Frontend\\md5_" + std::to_string(i) + ".txt",
                             std::vector<uint8_t>(v.sText.begin(), v.sText.end())});
    }
    // A file of several reads, its last one short.
    std::vector<uint8_t> aucLong(3 * kFeMd5ReadBytes + 77);
    // The bytes run 7, 38, 69 and so on, cut to eight bits, so the content is not one repeated
    // value.
    for (size_t i = 0; i < aucLong.size(); ++i)
        aucLong[i] = (uint8_t)(i * 31 + 7);
    asMembers.push_back({"\\Frontend\\md5_long.bin", aucLong});
    std::string sError;
    ASSERT_TRUE(PackWriteMembers(asMembers, "md5_test.gob", &sError)) << sError;
    // The pack has to be installed before the files are asked for by name, and it is shut down
    // again at the end of the test.
    ASSERT_EQ(hpf_install("md5_test.gob"), 1);
    const std::string sRoot = FeGetDataRoot();
    char szHex[kFeMd5HexBytes];
    for (size_t i = 0; i < sizeof(asVectors) / sizeof(asVectors[0]); ++i)
        EXPECT_STREQ(FeFileMd5Hex((sRoot + "md5_" + std::to_string(i) + ".txt").c_str(), szHex),
                     asVectors[i].pszDigest);
    // The long file has no reference digest. Its expected text comes from hashing the same bytes
    // in memory, with the functions the vectors above have already checked.
    S_Md5Context sContext;
    MD5Init(&sContext);
    MD5Update(&sContext, aucLong.data(), aucLong.size());
    uint8_t aucDigest[kMd5DigestBytes];
    MD5Final(aucDigest, &sContext);
    char szExpected[kFeMd5HexBytes];
    EXPECT_STREQ(FeFileMd5Hex((sRoot + "md5_long.bin").c_str(), szHex), FeMd5ToHex(aucDigest, szExpected));
    // A file that is not there gives an empty text, which matches no digest.
    Logged("");
    // The buffer starts with the digest of an empty text. A missing file that left the buffer
    // alone, or was hashed as if it had no bytes, would still show that digest and fail the check.
    strcpy(szHex, "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_STREQ(FeFileMd5Hex((sRoot + "absent.sav").c_str(), szHex), "");
    EXPECT_EQ(Logged("(FeFileMd5Hex)"), 1);
    hpf_shutdown();
}

TEST_F(CommonHandlerTest, TheRemapCaptureTakesTheHighestMappableKeyAndIgnoresAltGr)
{
    const std::vector<S_Pad*> apPads = Pads({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_JOYSTICK});
    ASSERT_EQ(apPads.size(), 2u);
    // Player 0 has the keyboard, player 1 the joystick and player 2 nothing; g_iFeRemapController
    // picks among them for the captures below.
    PadSetPlayerPad(0, PadFindByDevice(kPadDeviceKeyboard));
    PadSetPlayerPad(1, PadFindByDevice(kPadDeviceJoystick));
    PadSetPlayerPad(2, nullptr);
    const int iKeyboard = m_aiDevices[0], iJoystick = m_aiDevices[1];
    g_iFeRemapController = 0;
    // Frame 1 puts AltGr down, seen from frame 2; frame 2 lets it go and presses Q and A.
    ModalScript().pfnEachFrame = [&](int iFrame) {
        if (iFrame == 1) {
            // Codes 29 and 184 held together are AltGr. Both are mappable by themselves, as the
            // list at the end shows, so the capture has to pass over the pair and not merely find
            // no mappable key.
            PlatInputInjectKey(iKeyboard, 29, 1);
            PlatInputInjectKey(iKeyboard, 184, 1);
        } else if (iFrame == 2) {
            PlatInputInjectKey(iKeyboard, 29, 0);
            PlatInputInjectKey(iKeyboard, 184, 0);
            PlatInputInjectKey(iKeyboard, 16, 1);
            PlatInputInjectKey(iKeyboard, 30, 1);
        }
    };
    EXPECT_EQ(FeWaitForControllerInput(), 30);
    // What is injected during one frame is seen in the next: AltGr in frame 2 is ignored, and in
    // frame 3 the keys 16 and 30 are down, of which the higher wins.
    EXPECT_EQ(ModalScript().iFrames, 3);
    // Keys stay down until they are released, and one left down would be seen by the next capture.
    PlatInputInjectKey(iKeyboard, 16, 0);
    PlatInputInjectKey(iKeyboard, 30, 0);

    // Escape cannot be captured: it gives the capture up.
    ModalScriptReset();
    ModalScript().pfnEachFrame = [&](int iFrame) {
        if (iFrame == 1) {
            PlatInputInjectKey(iKeyboard, 28, 1);  // Enter is not mappable either
            PlatInputInjectKey(iKeyboard, 1, 1);
        }
    };
    EXPECT_EQ(FeWaitForControllerInput(), kFeNoMappedCode);
    // Enter and Escape are both down in frame 2. Enter gives no code, and Escape ends the capture
    // with the no-code result.
    EXPECT_EQ(ModalScript().iFrames, 2);
    PlatInputInjectKey(iKeyboard, 28, 0);
    PlatInputInjectKey(iKeyboard, 1, 0);

    // A pad: the highest button pressed.
    ModalScriptReset();
    g_iFeRemapController = 1;
    ModalScript().pfnEachFrame = [&](int iFrame) {
        // Buttons 3 and 9 go down in frame 2 and are seen in frame 3. For a pad the result is the
        // button's index, here 9, and not a key code.
        if (iFrame == 2) {
            S_PlatJoystickState sState = {};
            sState.aucButtons[3] = 0x80;
            sState.aucButtons[9] = 0x80;
            PlatInputInjectJoystick(iJoystick, &sState);
        }
    };
    EXPECT_EQ(FeWaitForControllerInput(), 9);
    EXPECT_EQ(ModalScript().iFrames, 3);

    // No pad for the player: at once, nothing.
    ModalScriptReset();
    g_iFeRemapController = 2;
    EXPECT_EQ(FeWaitForControllerInput(), kFeNoMappedCode);
    EXPECT_EQ(ModalScript().iFrames, 0);

    // Both keys of the first capture, 16 and 30, are mappable, while the refused list below has 1
    // and 28, the Escape and Enter of the second.
    for (int iCode : {2, 11, 14, 16, 25, 29, 30, 38, 44, 50, 57, 71, 83, 156, 184, 199, 211})
        EXPECT_TRUE(FeIsMappableKey(iCode)) << iCode;
    for (int iCode : {0, 1, 12, 15, 26, 28, 43, 55, 58, 74, 84, 86, 87, 200, 203, 205, 208, 255})
        EXPECT_FALSE(FeIsMappableKey(iCode)) << iCode;
}

TEST_F(CommonHandlerTest, ClosingTheProgramEndsTheRemapCapture)
{
    Pads({PLATIN_DEVICE_KEYBOARD});
    PadSetPlayerPad(0, PadFindByDevice(kPadDeviceKeyboard));
    g_iFeRemapController = 0;
    ModalScript().pfnEachFrame = [&](int iFrame) {
        // No key is pressed in this test, so the quit request alone can end the wait. It takes
        // effect in the frame that posts it, where a key is seen one frame later.
        if (iFrame == 3)
            PlatPostMessage(nullptr, PLAT_WM_QUIT, 0, 0);
    };
    EXPECT_EQ(FeWaitForControllerInput(), kFeNoMappedCode);
    EXPECT_EQ(ModalScript().iFrames, 3);
    S_PlatMessage sMsg;
    // The wait runs a message loop of its own. If it used the request up, the main loop would not
    // learn that the program is to close.
    ASSERT_TRUE(PlatPeekMessage(&sMsg)) << "the request is left for the main loop";
    EXPECT_EQ(sMsg.uMessage, (uint32_t)PLAT_WM_QUIT);
}

TEST_F(CommonHandlerTest, ACapturedCodeAnotherFunctionHoldsSwapsTheTwo)
{
    S_UserProfile* psUser = User();
    int32_t* aiMap = psUser->m_aaiControlMaps[0];
    // Every function gets a different code, so the one that holds a code is known from its number:
    // function 7 holds 107.
    for (int i = 0; i < kUserControlFunctions; ++i)
        aiMap[i] = 100 + i;
    // Function 3 is remapped to the code function 7 holds: as the remap screen does it.
    const int32_t iCaptured = 107;
    // The old code is kept before anything is written, and the holder is looked up before function
    // 3 takes the new code; otherwise two functions would have 107 at the time of the search.
    const int32_t iOld = aiMap[3];
    int32_t* piHolder = FeFindMappedAction(0, iCaptured);
    // The result points into the profile's own map, so writing through it is what gives function 7
    // the code 103.
    ASSERT_EQ(piHolder, &aiMap[7]);
    *piHolder = iOld;
    aiMap[3] = iCaptured;
    EXPECT_EQ(aiMap[3], 107);
    EXPECT_EQ(aiMap[7], 103);
    EXPECT_EQ(FeFindMappedAction(0, 999), nullptr);
    EXPECT_EQ(FeFindMappedAction(1, 103), nullptr) << "another controller's map";
    // Controller numbers 4 and -1 have no map and give null, the same answer as a code that nobody
    // holds.
    EXPECT_EQ(FeFindMappedAction(4, 103), nullptr);
    EXPECT_EQ(FeFindMappedAction(-1, 103), nullptr);
}

TEST_F(CommonHandlerTest, StartingTheExhibitionMatchFillsThePadSlotsSideBySide)
{
    S_UserProfile* psUser = User();
    // The options start the wrong way round, with side 1's bit 0x4000 set and side 0's 0x2000
    // clear, so the start has to set one and clear the other.
    psUser->m_uOptions = 0x4000;
    FieldingToggle(30, "automatic fielding|Manual Fielding", "manual fielding");
    FieldingToggle(35, "automatic fielding|manual fielding", "automatic fielding");
    Pads({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_JOYSTICK, PLATIN_DEVICE_JOYSTICK});
    S_Pad* apPlayer[3];
    for (int i = 0; i < 3; ++i)
        apPlayer[i] = PadGetPlayerPad(i);
    ASSERT_NE(apPlayer[2], nullptr);
    MatchSetupReset();
    for (int i = 0; i < kFeControllers; ++i)
        MatchSetupUnassignController(i);
    // The side comes first, then the controller. Controller 2 joins side 1 before controller 0,
    // and the slots below keep that order instead of sorting by number.
    MatchSetupAssignController(1, 2);
    MatchSetupAssignController(1, 0);
    MatchSetupAssignController(0, 1);
    GameStateSet(GS_FRONT_END);
    EXPECT_EQ(OnStartExhibitionMatch(nullptr), FE_HANDLED);
    EXPECT_EQ(GameStateGet(), GS_UNLOADING_FRONT_END);
    EXPECT_EQ(psUser->m_uOptions & 0x6000u, 0x2000u) << "side 0 fields by hand, side 1 not";
    // Two slots a side: 0 and 1 belong to side 0, 2 and 3 to side 1.
    S_Pad** ap = theGame()->apControllerPads;
    EXPECT_EQ(ap[0], apPlayer[1]);
    EXPECT_EQ(ap[1], apPlayer[1]) << "a side of one pad has it in both slots";
    EXPECT_EQ(ap[2], apPlayer[2]);
    EXPECT_EQ(ap[3], apPlayer[0]);
    // The pads are assigned in the order of the slots, each once.
    const S_PadSystem* psPads = PadGetSystem();
    // Four slots are filled but only three pads are assigned, because the pad that fills both
    // slots of side 0 counts once.
    EXPECT_EQ(psPads->iAssignedCount, 3);
    EXPECT_EQ(psPads->apAssignedPads[0], apPlayer[1]);
    EXPECT_EQ(psPads->apAssignedPads[1], apPlayer[2]);
    EXPECT_EQ(psPads->apAssignedPads[2], apPlayer[0]);
    // No controller at all: every slot of the computer sides is empty.
    for (int i = 0; i < kFeControllers; ++i)
        MatchSetupUnassignController(i);
    // The slots still hold the pads of the first start, so this one has to empty them and not
    // merely skip the sides without a controller.
    OnStartExhibitionMatch(nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ap[i], nullptr) << i;
}

TEST_F(CommonHandlerTest, TheManualFieldingTogglesSetTheSidesAndFollowTheShoulders)
{
    S_UserProfile* psUser = User();
    psUser->m_uOptions = 0;
    FeButton* psHome = FieldingToggle(30, "automatic fielding|manual fielding", "automatic fielding");
    FeButton* psAway = FieldingToggle(35, "automatic fielding|manual fielding", "automatic fielding");
    EXPECT_EQ(OnToggleManualFieldingHome(psHome), FE_HANDLED);
    EXPECT_STREQ(FeButtonGetText(psHome), "manual fielding");
    // Bit 0x2000 is the home side's manual fielding and 0x4000 the away side's; the away toggle
    // below adds its bit and leaves the other.
    EXPECT_EQ(psUser->m_uOptions & 0x6000u, 0x2000u);
    EXPECT_EQ(OnToggleManualFieldingAway(psAway), FE_HANDLED);
    EXPECT_EQ(psUser->m_uOptions & 0x6000u, 0x6000u);
    EXPECT_EQ(OnToggleManualFieldingHome(nullptr), FE_HANDLED);

    // L1 on the pad of a side's controller steps that side's toggle back.
    Pads({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_JOYSTICK});
    S_Pad* pJoystick = PadFindByDevice(kPadDeviceJoystick);
    ASSERT_NE(pJoystick, nullptr);
    // The joystick's player slot is searched for, so the test does not depend on the order in
    // which the pad system hands out players.
    int iController = -1;
    for (int i = 0; i < kFeControllers; ++i)
        if (PadGetPlayerPad(i) == pJoystick)
            iController = i;
    ASSERT_GE(iController, 0);
    MatchSetupReset();
    for (int i = 0; i < kFeControllers; ++i)
        MatchSetupUnassignController(i);
    MatchSetupAssignController(1, iController);
    EXPECT_EQ(OnAttemptToToggleFielding(nullptr), FE_HANDLED);
    EXPECT_STREQ(FeButtonGetText(psAway), "manual fielding") << "no pad shows input";
    S_PlatJoystickState sState = {};
    // The pad's own map turns the function into a button index, so the right button is pressed
    // whatever the map holds.
    sState.aucButtons[PadMapGet(pJoystick, 4)] = 0x80;  // function 4: L1
    PlatInputInjectJoystick(m_aiDevices[1], &sState);
    // Injecting only changes the device's state; the pad shows the press after its update, which
    // the next check makes sure of before the handler runs.
    PadUpdate(1.0f / 30.0f);
    ASSERT_TRUE(PadTestInput(pJoystick, PAD_L1));
    EXPECT_EQ(OnAttemptToToggleFielding(nullptr), FE_HANDLED);
    EXPECT_STREQ(FeButtonGetText(psAway), "automatic fielding");
    // The controller belongs to side 1, so the away toggle alone goes back and the home toggle
    // keeps the choice made earlier.
    EXPECT_STREQ(FeButtonGetText(psHome), "manual fielding");
}

TEST_F(CommonHandlerTest, TheManualFieldingArrowsShowWithTheHighlight)
{
    FeWindow* psPaired = AddWindow(50);
    FeButton* ps = Add(FEBT_TEXTBUTTON, 50);
    // The arrows have the two ids after the control's, 51 and 52. They start at alpha 0, so the
    // 255 below can only come from the handler.
    FeButton* psLeft = Add(FEBT_IMAGEBUTTON, 51);
    FeButton* psRight = Add(FEBT_IMAGEBUTTON, 52);
    psLeft->sText.sBackColour.alpha = psRight->sText.sBackColour.alpha = 0;
    EXPECT_EQ(OnPlayNowManualFieldingMouseOver(ps), FE_HANDLED);
    EXPECT_EQ(psLeft->sText.sBackColour.alpha, 255);
    EXPECT_EQ(psRight->sText.sBackColour.alpha, 255);
    EXPECT_EQ(psPaired->pfnTick, FePulseTick);
    EXPECT_EQ(OnPlayNowManualFieldingMouseOff(ps), FE_HANDLED);
    EXPECT_EQ(psLeft->sText.sBackColour.alpha, 0);
    EXPECT_EQ(psRight->sText.sBackColour.alpha, 0);
    EXPECT_TRUE(FeButtonIsHighlighted(ps)) << "the un-highlight is the highlight handler, as the layouts have it";
}

}  // namespace
