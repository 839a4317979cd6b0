// Front-end input over injected devices: the repeat timing of a held button, one press of a
// button without repeat, the mouse mode's split of the mappings, the hover that moves the
// focus, the hit tests and the sounds the screens allow.
#include <cmath>
#include <string>
#include <vector>

#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "platform/input/input.h"
#include "tests/femenu/menu_engine_fixture.h"

namespace {

// Every message the screens and controls of these tests were sent, with when.
struct S_InputSeen {
    int iMessage;
    float fTime;
    FeButton* psControl;
};
std::vector<S_InputSeen> g_asInputSeen;
float g_fInputNow = 0.0f;
int g_iInputAnswer = FE_HANDLED;
std::vector<int> g_aiInputEvents;

template <int iMessage>
int NoteScreenMessage(void* pTarget)
{
    g_asInputSeen.push_back({iMessage, g_fInputNow, nullptr});
    return g_iInputAnswer;
}
template <int iMessage>
int NoteControlMessage(void* pTarget)
{
    g_asInputSeen.push_back({iMessage, g_fInputNow, (FeButton*)pTarget});
    return FE_HANDLED;
}
void NoteInputEvent(int iEvent)
{
    g_aiInputEvents.push_back(iEvent);
}

class InputTest : public MenuPoolTest {
protected:
    void SetUp() override
    {
        MenuPoolTest::SetUp();
        if (HasFatalFailure())
            return;
        MenuTestFont(&m_sFont);
        g_asInputSeen.clear();
        g_aiInputEvents.clear();
        g_fInputNow = 0.0f;
        g_iInputAnswer = FE_HANDLED;
        GameSetAudioEventWatch(NoteInputEvent);
        m_psOldEngine = theGame()->Engine;
        m_pEngine.reset(new S_GameEngine());
        theGame()->Engine = m_pEngine.get();
        m_iOldMouseOff = theGame()->Settings.MouseOff;
        theGame()->Settings.MouseOff = 0;
        PlatInputInjectEnable(1);
        m_iKeyboard = PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "Keyboard", 0);
        m_iMouse = PlatInputInjectAddDevice(PLATIN_DEVICE_MOUSE, "Mouse", 0);
        m_iPad = PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "Pad", 0);
        ASSERT_NE(PadInit(nullptr, nullptr), nullptr);
        PadState({});
        Frame(0.0f);
        FeResetKeyRepeats();
        FeRoot* psRoot = FeGetRoot();
        psRoot->mpMousePad = nullptr;
        psRoot->mpCursor = nullptr;
        psRoot->mpFrameScreen = nullptr;
        psRoot->miInfoShown = 0;
    }
    void TearDown() override
    {
        FeRoot* psRoot = FeGetRoot();
        psRoot->mpCurrentScreen = nullptr;
        psRoot->mpFrameScreen = nullptr;
        psRoot->mpMousePad = nullptr;
        psRoot->mpCursor = nullptr;
        for (FeScreen* ps : m_apScreens)
            FeScreenDestroy(ps);
        for (FeButton* ps : m_apLoose)
            FeButtonDestroy(ps);
        FeResetKeyRepeats();
        PadShutdown();
        PlatInputInjectEnable(0);
        theGame()->Engine = m_psOldEngine;
        theGame()->Settings.MouseOff = m_iOldMouseOff;
        GameSetAudioEventWatch(nullptr);
        MenuPoolTest::TearDown();
    }

    // The pad's buttons (by the default map: X 0, triangle 4, circle 1) and its stick.
    void PadState(std::initializer_list<int> aiButtons, int iStickY = 0)
    {
        S_PlatJoystickState s = {};
        for (uint32_t& uPov : s.auPov)
            uPov = kPlatHatCentred;
        for (int i : aiButtons)
            s.aucButtons[i] = kPlatButtonDown;
        s.lY = iStickY;
        PlatInputInjectJoystick(m_iPad, &s);
    }
    void Frame(float fSeconds)
    {
        PadUpdate(fSeconds);
        m_pEngine->FrameTime = fSeconds;
        FeInputTick();
        g_fInputNow += fSeconds;
    }
    // A screen made current, with its own bindings noting the presses; optionally one
    // current window.
    FeScreen* Screen(int iId, bool bWindow = true)
    {
        FeScreen* psScreen = (FeScreen*)RwMalloc(sizeof(FeScreen));
        FeScreenInit(psScreen, iId);
        m_apScreens.push_back(psScreen);
        psScreen->pWindows = FeListNodeAlloc();
        psScreen->pButtons = FeListNodeAlloc();
        if (bWindow) {
            FeWindow* psWindow = Window(psScreen, 0, 0.0f, 0.0f);
            psScreen->pCurrentWindow = psWindow;
        }
        ImpAddImpEx(&psScreen->pImps, MsgDownPress, NoteScreenMessage<MsgDownPress>);
        ImpAddImpEx(&psScreen->pImps, MsgUpPress, NoteScreenMessage<MsgUpPress>);
        ImpAddImpEx(&psScreen->pImps, MsgXPress, NoteScreenMessage<MsgXPress>);
        ImpAddImpEx(&psScreen->pImps, MsgTrianglePress, NoteScreenMessage<MsgTrianglePress>);
        ImpAddImpEx(&psScreen->pImps, MsgCirclePress, NoteScreenMessage<MsgCirclePress>);
        ImpAddImpEx(&psScreen->pImps, MsgSelectPress, NoteScreenMessage<MsgSelectPress>);
        FeGetRoot()->mpCurrentScreen = psScreen;
        return psScreen;
    }
    FeWindow* Window(FeScreen* psScreen, int iId, float fX, float fY)
    {
        FeWindow* psWindow = (FeWindow*)RwMalloc(sizeof(FeWindow));
        FeWindowInit(psWindow);
        psWindow->iId = iId;
        psWindow->fX = fX;
        psWindow->fY = fY;
        psWindow->iState = FEWS_SHOWN;
        psWindow->pButtons = FeListNodeAlloc();
        FeListAddItem(psScreen->pWindows, psWindow, iId);
        return psWindow;
    }
    // A text control at the rectangle that notes the focus arriving and leaving.
    FeButton* Control(FeListNode* psRing, uint16_t usId, int iX, int iY, bool bEnabled = true, bool bHover = true)
    {
        const S_FeRect sRect = {iX, iY, 50, 20};
        const RwRGBA sGrey = {100, 100, 100, 255};
        FeButton* ps = FeCreateTextButton(&sRect, &sGrey, &sGrey, &m_sFont, usId, "c");
        ImpAddImpEx(&ps->sText.psHandlers, MsgMouseOver, NoteControlMessage<MsgMouseOver>);
        ImpAddImpEx(&ps->sText.psHandlers, MsgMouseOff, NoteControlMessage<MsgMouseOff>);
        if (!bEnabled)
            FeButtonDisable(ps);
        FeButtonSetState(ps, FES_HOVER, bHover);
        if (psRing != nullptr)
            FeButtonListAdd(psRing, ps);
        else
            m_apLoose.push_back(ps);
        return ps;
    }
    // The pointer whose hover point is (x, y).
    void Pointer(float fX, float fY)
    {
        FeRoot* psRoot = FeGetRoot();
        if (psRoot->mpCursor == nullptr)
            psRoot->mpCursor = Control(nullptr, 1313, 320, 240);
        psRoot->mpCursor->sText.fX = fX;
        psRoot->mpCursor->sText.fY = fY - 36.0f;
    }
    std::vector<float> TimesOf(int iMessage)
    {
        std::vector<float> af;
        for (const S_InputSeen& s : g_asInputSeen)
            if (s.iMessage == iMessage && s.psControl == nullptr)
                af.push_back(s.fTime);
        return af;
    }
    int EventCount(int iEvent)
    {
        int i = 0;
        for (int e : g_aiInputEvents)
            i += e == iEvent ? 1 : 0;
        return i;
    }

    Rt2dFont m_sFont;
    std::unique_ptr<S_GameEngine> m_pEngine;
    S_GameEngine* m_psOldEngine = nullptr;
    int32_t m_iOldMouseOff = 0;
    int m_iKeyboard = -1, m_iMouse = -1, m_iPad = -1;
    std::vector<FeScreen*> m_apScreens;
    std::vector<FeButton*> m_apLoose;
};

constexpr int kStickDown = 32767;

TEST_F(InputTest, AHeldButtonRepeatsFasterAndFaster)
{
    Screen(1);
    const float kDt = 1.0f / 2000.0f;
    PadState({}, kStickDown);
    while (g_fInputNow < 1.0f)
        Frame(kDt);
    const std::vector<float> afExpected = {0.0f, 0.5f, 0.6f, 0.69f, 0.771f, 0.8439f, 0.90951f, 0.968559f};
    const std::vector<float> afSeen = TimesOf(MsgDownPress);
    ASSERT_EQ(afSeen.size(), afExpected.size());
    for (size_t i = 0; i < afSeen.size(); ++i)
        EXPECT_NEAR(afSeen[i], afExpected[i], 0.01f) << "firing " << i;
    EXPECT_EQ(EventCount(5), (int)afExpected.size()) << "screen 1 allows the vertical sound";

    // The delay stops shrinking at 0.017 s.
    for (int i = 0; i < 40000; ++i)
        Frame(kDt);
    EXPECT_NEAR(FeGetKeyRepeat(11)->fDelay, 0.017f, 1e-6f);
}

TEST_F(InputTest, TheVerticalSoundIsNotHeardOnScreen136)
{
    Screen(136);
    PadState({}, kStickDown);
    for (int i = 0; i < 30; ++i)
        Frame(1.0f / 30.0f);
    EXPECT_GE(TimesOf(MsgDownPress).size(), 2u);
    EXPECT_EQ(EventCount(5), 0);
}

TEST_F(InputTest, CircleFiresOnceUntilEveryButtonIsUp)
{
    Screen(1);
    PadState({1, 0});  // circle and X held
    for (int i = 0; i < 60; ++i)
        Frame(1.0f / 30.0f);
    EXPECT_EQ(TimesOf(MsgCirclePress).size(), 1u) << "circle does not repeat";
    EXPECT_GT(TimesOf(MsgXPress).size(), 1u) << "X does";
    PadState({0});  // circle up, X still held
    Frame(1.0f / 30.0f);
    PadState({1, 0});
    for (int i = 0; i < 5; ++i)
        Frame(1.0f / 30.0f);
    EXPECT_EQ(TimesOf(MsgCirclePress).size(), 1u) << "another button held: circle stays disarmed";
    // The frame the buttons come up still shows input (their release); the next does not.
    PadState({});
    Frame(1.0f / 30.0f);
    PadState({1});
    Frame(1.0f / 30.0f);
    EXPECT_EQ(TimesOf(MsgCirclePress).size(), 1u) << "the release frame is not a frame without input";
    PadState({});
    Frame(1.0f / 30.0f);
    Frame(1.0f / 30.0f);
    PadState({1});
    Frame(1.0f / 30.0f);
    EXPECT_EQ(TimesOf(MsgCirclePress).size(), 2u) << "a frame without input re-arms it";
}

TEST_F(InputTest, ARefusedPressRaisesEvent7)
{
    Screen(1);
    g_iInputAnswer = FE_REFUSED;
    PadState({0});
    Frame(1.0f / 30.0f);
    EXPECT_EQ(EventCount(7), 1);
    EXPECT_EQ(EventCount(1), 0) << "the select sound needs a focused control";

    // Screen 241: the message first, and a refusal silences the mapping's sound.
    PadState({});
    Frame(1.0f / 30.0f);
    g_aiInputEvents.clear();
    Screen(241);
    PadState({}, kStickDown);
    Frame(1.0f / 30.0f);
    EXPECT_EQ(EventCount(7), 1);
    EXPECT_EQ(EventCount(5), 0);
}

TEST_F(InputTest, MouseModeSplitsTheMappings)
{
    theGame()->Settings.MouseOff = 1;
    FeRoot* psRoot = FeGetRoot();
    struct {
        int iScreen;
        bool bArrows;
    } kas[] = {{86, true}, {135, true}, {138, true}, {1, false}, {0, false}};
    for (const auto& s : kas) {
        Screen(s.iScreen);
        g_asInputSeen.clear();
        PadState({}, kStickDown);
        Frame(1.0f / 30.0f);
        EXPECT_EQ(TimesOf(MsgDownPress).size(), s.bArrows ? 1u : 0u) << "screen " << s.iScreen;
        PadState({});
        Frame(1.0f / 30.0f);
        Frame(1.0f / 30.0f);
    }

    // Without a mouse, X, Enter, triangle and Escape reach no screen; circle does.
    Screen(1);
    g_asInputSeen.clear();
    for (int iRound = 0; iRound < 2; ++iRound) {
        PadState({0, 4});
        PlatInputInjectKey(m_iKeyboard, 28, 1);
        PlatInputInjectKey(m_iKeyboard, 1, 1);
        Frame(1.0f / 30.0f);
        PadState({});
        PlatInputInjectKey(m_iKeyboard, 28, 0);
        PlatInputInjectKey(m_iKeyboard, 1, 0);
        Frame(1.0f / 30.0f);
    }
    EXPECT_TRUE(TimesOf(MsgXPress).empty());
    EXPECT_TRUE(TimesOf(MsgTrianglePress).empty());
    PadState({1});
    Frame(1.0f / 30.0f);
    EXPECT_EQ(TimesOf(MsgCirclePress).size(), 1u);
    PadState({});
    Frame(1.0f / 30.0f);

    // With the mouse pad, Enter is X: once a press.
    psRoot->mpMousePad = PadFindByDevice(kPadDeviceMouse);
    ASSERT_NE(psRoot->mpMousePad, nullptr);
    for (int iRound = 0; iRound < 2; ++iRound) {
        PlatInputInjectKey(m_iKeyboard, 28, 1);
        Frame(1.0f / 30.0f);
        Frame(1.0f / 30.0f);
        PlatInputInjectKey(m_iKeyboard, 28, 0);
        Frame(1.0f / 30.0f);
    }
    EXPECT_EQ(TimesOf(MsgXPress).size(), 2u);
}

// On the name screens the letter keys type: S (the keyboard's X), W (triangle), D (circle)
// and space (R1) press nothing there, while Enter and the arrows still do; elsewhere S is X.
TEST_F(InputTest, KeysThatTypeANameDoNotPressTheirButtonsOnTheNameScreens)
{
    struct {
        int iScreen;
        bool bTyping;
    } kas[] = {{76, true}, {207, true}, {1, false}};
    const int kaiTypingKeys[] = {31, 17, 32, 57};  // S, W, D, space
    for (const auto& s : kas) {
        Screen(s.iScreen);
        g_asInputSeen.clear();
        for (int iKey : kaiTypingKeys) {
            PlatInputInjectKey(m_iKeyboard, iKey, 1);
            Frame(1.0f / 30.0f);
            PlatInputInjectKey(m_iKeyboard, iKey, 0);
            Frame(1.0f / 30.0f);
            Frame(1.0f / 30.0f);
        }
        EXPECT_EQ(TimesOf(MsgXPress).size(), s.bTyping ? 0u : 1u) << "screen " << s.iScreen;
        EXPECT_EQ(TimesOf(MsgTrianglePress).size(), s.bTyping ? 0u : 1u) << "screen " << s.iScreen;
        EXPECT_EQ(TimesOf(MsgCirclePress).size(), s.bTyping ? 0u : 1u) << "screen " << s.iScreen;
        // Enter stays X and the arrows move, also while a letter is held.
        g_asInputSeen.clear();
        PlatInputInjectKey(m_iKeyboard, 31, 1);
        PlatInputInjectKey(m_iKeyboard, 28, 1);
        Frame(1.0f / 30.0f);
        PlatInputInjectKey(m_iKeyboard, 28, 0);
        PlatInputInjectKey(m_iKeyboard, 208, 1);
        Frame(1.0f / 30.0f);
        PlatInputInjectKey(m_iKeyboard, 31, 0);
        PlatInputInjectKey(m_iKeyboard, 208, 0);
        Frame(1.0f / 30.0f);
        Frame(1.0f / 30.0f);
        EXPECT_EQ(TimesOf(MsgXPress).size(), 1u) << "screen " << s.iScreen;
        EXPECT_EQ(TimesOf(MsgDownPress).size(), 1u) << "screen " << s.iScreen;
    }
    // The pad's X is no key: it presses on the name screen too.
    Screen(76);
    g_asInputSeen.clear();
    PadState({0});
    Frame(1.0f / 30.0f);
    PadState({});
    Frame(1.0f / 30.0f);
    EXPECT_EQ(TimesOf(MsgXPress).size(), 1u);
}

TEST_F(InputTest, ThePointerMovesTheFocus)
{
    theGame()->Settings.MouseOff = 1;
    FeScreen* psScreen = Screen(1);
    FeButton* psOwn = Control(psScreen->pButtons, 10, 100, 100);
    FeButton* psDisabled = Control(psScreen->pButtons, 11, 200, 100, false);
    FeButton* psNoHover = Control(psScreen->pButtons, 12, 300, 100, true, false);
    FeWindow* psShown = Window(psScreen, 5, 50.0f, 300.0f);
    FeButton* psInWindow = Control(psShown->pButtons, 20, 10, 10);
    FeWindow* psHidden = Window(psScreen, 6, 400.0f, 300.0f);
    psHidden->iState = FEWS_HIDDEN;
    Control(psHidden->pButtons, 21, 10, 10);

    // The frame's control 2, disabled.
    FeScreen* psFrame = (FeScreen*)RwMalloc(sizeof(FeScreen));
    FeScreenInit(psFrame, 256);
    m_apScreens.push_back(psFrame);
    psFrame->pWindows = FeListNodeAlloc();
    FeWindow* psFrameWindow = Window(psFrame, 0, 500.0f, 0.0f);
    FeButton* psFrameControl = Control(psFrameWindow->pButtons, 2, 10, 10, false);
    FeGetRoot()->mpFrameScreen = psFrame;

    struct {
        float fX, fY;
        FeButton* psFocus;
        const char* pszWhat;
    } kas[] = {
        {110.0f, 110.0f, psOwn, "a control of the screen"},
        {210.0f, 110.0f, nullptr, "a disabled control drops the focus"},
        {110.0f, 110.0f, psOwn, "back"},
        {310.0f, 110.0f, nullptr, "a control that takes no hover drops the focus"},
        {70.0f, 320.0f, psInWindow, "a control of a shown window, in window coordinates"},
        {420.0f, 320.0f, nullptr, "a hidden window's control is not hit"},
        {520.0f, 20.0f, psFrameControl, "the frame's control 2, even disabled"},
        {100.0f, 100.0f, nullptr, "the edge is not on the control"},
    };
    for (const auto& s : kas) {
        Pointer(s.fX, s.fY);
        Frame(1.0f / 30.0f);
        EXPECT_EQ(psScreen->pFocusedButton, s.psFocus) << s.pszWhat;
    }
    EXPECT_EQ(psScreen->pCurrentWindow->usFocusedId, 0xFFFF) << "dropping the focus clears the window's";

    // Focus moves send the leaving control MsgMouseOff and the arriving one MsgMouseOver,
    // once each.
    g_asInputSeen.clear();
    Pointer(110.0f, 110.0f);
    Frame(1.0f / 30.0f);
    Frame(1.0f / 30.0f);
    Pointer(70.0f, 320.0f);
    Frame(1.0f / 30.0f);
    std::vector<std::pair<int, FeButton*>> asSeen;
    for (const S_InputSeen& s : g_asInputSeen)
        asSeen.emplace_back(s.iMessage, s.psControl);
    EXPECT_EQ(asSeen, (std::vector<std::pair<int, FeButton*>>{
                          {MsgMouseOver, psOwn}, {MsgMouseOff, psOwn}, {MsgMouseOver, psInWindow}}));
    EXPECT_NE(psDisabled, nullptr);
    EXPECT_NE(psNoHover, nullptr);
}

TEST_F(InputTest, AMessageBoxKeepsThePointerToItself)
{
    theGame()->Settings.MouseOff = 1;
    FeScreen* psScreen = Screen(1);
    FeButton* psOwn = Control(psScreen->pButtons, 10, 100, 100);
    FeWindow* psBox = Window(psScreen, kFeMessageWindowId, 200.0f, 200.0f);
    FeButton* psYes = Control(psBox->pButtons, 1, 0, 0);
    // A window 333 that is not the current one is a layer of the layout, not a box: the
    // pointer goes on to the screen's controls.
    Pointer(110.0f, 110.0f);
    Frame(1.0f / 30.0f);
    EXPECT_EQ(psScreen->pFocusedButton, psOwn);
    // The open box is the screen's current window.
    psScreen->pCurrentWindow = psBox;
    Pointer(300.0f, 300.0f);
    Frame(1.0f / 30.0f);
    Pointer(110.0f, 110.0f);
    Frame(1.0f / 30.0f);
    EXPECT_EQ(psScreen->pFocusedButton, nullptr) << "only the box's buttons take the focus";
    Pointer(210.0f, 210.0f);
    Frame(1.0f / 30.0f);
    EXPECT_EQ(psScreen->pFocusedButton, psYes);
}

TEST_F(InputTest, HitTests)
{
    FeButton* psText = Control(nullptr, 1, 100, 200);
    struct {
        float fX, fY;
        int iHit;
    } kasText[] = {{101.0f, 201.0f, 1}, {100.0f, 210.0f, 0}, {150.0f, 210.0f, 0}, {149.9f, 219.9f, 1},
                   {120.0f, 220.0f, 0}};
    for (const auto& s : kasText)
        EXPECT_EQ(FeButtonHitTest(psText, s.fX, s.fY), s.iHit) << s.fX << ", " << s.fY;

    FeButton sSlider = {};
    sSlider.eType = FEBT_SLIDER;
    sSlider.sSlider.fX = 100.0f;
    sSlider.sSlider.fY = 50.0f;
    sSlider.sSlider.fLength = 200.0f;
    sSlider.sSlider.fThickness = 30.0f;
    struct {
        int iDirection;
        float fX, fY;
        int iAnswer;
    } kasSlider[] = {{0, 150.0f, 70.0f, 50}, {1, 150.0f, 70.0f, 150}, {3, 150.0f, 70.0f, 20},
                     {2, 150.0f, 70.0f, 10}, {0, 150.0f, 55.0f, 0},   {0, 100.5f, 70.0f, 0},
                     {0, 300.0f, 70.0f, 0}};
    for (const auto& s : kasSlider) {
        sSlider.sSlider.iDirection = s.iDirection;
        EXPECT_EQ(FeButtonHitTest(&sSlider, s.fX, s.fY), s.iAnswer) << s.iDirection << " at " << s.fX << ", " << s.fY;
    }
    FeButton sEntry = {};
    sEntry.eType = FEBT_TEXTENTRY;
    EXPECT_EQ(FeButtonHitTest(&sEntry, 1.0f, 1.0f), 0);

    // Lists: y counts down from the top; the pointer is taken 32 (64 for tall lines) lower.
    FeListControl* psFirst = FeListControlCreate(100, 100, 200, 100, 1);
    FeListControl* psSecond = FeListControlCreate(100, 100, 200, 100, 1);
    FeListControlAppend(psFirst, psSecond);
    psFirst->miLineHeight = 20;
    psSecond->miLineHeight = 64;
    // First: 280 < y - 32 < 380. Second: 280 < y - 64 < 380.
    struct {
        FeListControl* psList;
        float fY;
        int iHit;
    } kasList[] = {{psFirst, 313.0f, 1}, {psFirst, 312.0f, 0}, {psFirst, 411.0f, 1}, {psFirst, 412.0f, 0},
                   {psSecond, 345.0f, 1}, {psSecond, 344.0f, 0}};
    FeScreen* psScreen = Screen(1);
    psScreen->pListControls = psFirst;
    for (const auto& s : kasList)
        EXPECT_EQ(FeListControlHitTest(s.psList, 150.0f, s.fY), s.iHit) << s.fY;
    EXPECT_EQ(FeListControlHitTest(psFirst, 100.0f, 350.0f), 0);
    // Screens 241 and 243 raise the bottom of every list but the first by 36.
    for (uint16_t usId : {241, 243}) {
        psScreen->usId = usId;
        EXPECT_EQ(FeListControlHitTest(psSecond, 150.0f, 345.0f), 0) << "316 < y - 64 < 380";
        EXPECT_EQ(FeListControlHitTest(psSecond, 150.0f, 380.0f), 0);
        EXPECT_EQ(FeListControlHitTest(psSecond, 150.0f, 381.0f), 1);
        EXPECT_EQ(FeListControlHitTest(psFirst, 150.0f, 313.0f), 1) << "the first list keeps its bottom";
    }
    psScreen->pListControls = nullptr;
    FeListControlDestroy(psFirst);
}

TEST_F(InputTest, SoundTestsByScreen)
{
    FeScreen* psScreen = Screen(205);
    FeButton* psFocus = Control(psScreen->pCurrentWindow->pButtons, 40, 0, 0);
    psScreen->pFocusedButton = psFocus;
    EXPECT_EQ(FeBackSoundTest(), 0);
    EXPECT_EQ(EventCount(1), 1) << "the scorecard's rows click for themselves";
    FeButton* psOther = Control(psScreen->pCurrentWindow->pButtons, 45, 0, 0);
    psScreen->pFocusedButton = psOther;
    EXPECT_EQ(FeBackSoundTest(), 1);
    psScreen->pFocusedButton = nullptr;
    EXPECT_EQ(FeBackSoundTest(), 0);

    psScreen->usId = 75;
    EXPECT_EQ(FeBackSoundTest(), 0);
    psScreen->usId = 0;
    EXPECT_EQ(FeBackSoundTest(), 1);
    psScreen->pCurrentWindow = nullptr;
    EXPECT_EQ(FeBackSoundTest(), 0);

    struct {
        int iScreen;
        int iVertical, iHorizontal;
    } kas[] = {{1, 1, 1}, {9, 0, 0}, {136, 0, 0}, {208, 0, 0}, {230, 0, 0}, {231, 1, 0},
               {152, 1, 1}, {158, 1, 0}, {164, 1, 1}, {243, 1, 1}, {246, 0, 0}};
    for (const auto& s : kas) {
        psScreen->usId = (uint16_t)s.iScreen;
        EXPECT_EQ(FeVerticalSoundTest(), s.iVertical) << s.iScreen;
        EXPECT_EQ(FeHorizontalSoundTest(), s.iHorizontal) << s.iScreen;
    }

    // Select: on 136 only the press-start control 110.
    psScreen->usId = 136;
    FeWindow* psWindow = FeFindWindow(psScreen->pWindows, 0);
    psScreen->pCurrentWindow = psWindow;
    psScreen->pFocusedButton = psOther;
    EXPECT_EQ(FeSelectSoundTest(), 0);
    psScreen->pFocusedButton = Control(psWindow->pButtons, 110, 0, 0);
    EXPECT_EQ(FeSelectSoundTest(), 1);
    // Shoulder: toggles and 3D buttons only.
    psScreen->usId = 1;
    EXPECT_EQ(FeShoulderSoundTest(), 0);
}

}  // namespace

namespace {

// The profile's maps go to the player pads: the keyboard is player 0 (the mouse is no
// player), the pad player 1. Map 1's start is never stored (0, the X button) and a code the
// pad does not have is no button of it: the pad keeps its own entries for both.
TEST_F(InputTest, TheProfileKeyMapsGoToThePlayerPads)
{
    S_Pad* psKeyboard = PadGetPlayerPad(0);
    S_Pad* psPad = PadGetPlayerPad(1);
    ASSERT_NE(psKeyboard, nullptr);
    ASSERT_NE(psPad, nullptr);
    ASSERT_EQ(psKeyboard->iDeviceKind, kPadDeviceKeyboard);
    ASSERT_EQ(psPad->iDeviceKind, kPadDeviceJoystick);
    S_UserProfile* psUser = UserGetCurrent();
    const S_UserProfile sKept = *psUser;
    UserSetDefaultControls();
    psUser->m_aaiControlMaps[0][2] = 45;   // circle on X (the key)
    psUser->m_aaiControlMaps[0][12] = 44;  // not a function the profile gives
    psUser->m_aaiControlMaps[1][9] = 0;    // as stored: never written
    psUser->m_aaiControlMaps[1][7] = 300;  // no button of the pad
    PadMapSet(psPad, 7, 7);
    FeApplyProfileKeyMaps();
    const struct {
        const S_Pad* psPad;
        int iFunction;
        int32_t iCode;
    } kas[] = {{psKeyboard, 0, 17}, {psKeyboard, 1, 31}, {psKeyboard, 2, 45}, {psKeyboard, 9, 1},
               {psKeyboard, 8, 28}, {psKeyboard, 12, 203}, {psPad, 0, 1}, {psPad, 1, 0},
               {psPad, 2, 2},       {psPad, 4, 4},          {psPad, 7, 7},   {psPad, 9, 9}};
    for (const auto& s : kas)
        EXPECT_EQ(PadMapGet(s.psPad, s.iFunction), s.iCode)
            << (s.psPad == psPad ? "pad" : "keyboard") << " function " << s.iFunction;
    // Player 2 and 3 have no pad: nothing else is touched.
    EXPECT_EQ(PadGetPlayerPad(2), nullptr);
    *psUser = sKept;
}

}  // namespace

namespace {

// The menus read the pads through the current profile's maps from their first frame: the
// pad's L1 (button 4, which the default map also gives triangle) does not go back. Another
// profile, a map changed under the menus, or the pads' maps reset (as a front-end load does)
// are followed on the next frame; a map that storage never filled leaves the defaults.
TEST_F(InputTest, TheMenusReadThePadsThroughTheProfilesMaps)
{
    S_Pad* psPad = PadGetPlayerPad(1);
    ASSERT_NE(psPad, nullptr);
    ASSERT_EQ(psPad->iDeviceKind, kPadDeviceJoystick);
    S_UserProfileList* psList = UserGetProfileList();
    S_UserProfile* psUser = UserGetCurrent();
    const S_UserProfile sKept = *psUser;
    const int iKeptCurrent = psList->iCurrent;
    UserSetDefaultControls();
    ASSERT_EQ(PadMapGet(psPad, 0), 4) << "the pad system's own default: triangle on L1's button";

    Screen(1);
    FeKeepProfileKeyMaps();
    auto Map = [psPad]() {
        return std::vector<int32_t>{PadMapGet(psPad, 0), PadMapGet(psPad, 1), PadMapGet(psPad, 2),
                                    PadMapGet(psPad, 3), PadMapGet(psPad, 4), PadMapGet(psPad, 9)};
    };
    EXPECT_EQ(Map(), (std::vector<int32_t>{1, 0, 2, 3, 4, 9}));  // triangle X circle square L1 start
    Frame(0.02f);
    PadState({4});
    Frame(0.02f);
    EXPECT_TRUE(TimesOf(MsgTrianglePress).empty()) << "L1 is no triangle";
    PadState({});
    Frame(0.02f);
    PadState({1});
    Frame(0.02f);
    EXPECT_EQ(TimesOf(MsgTrianglePress).size(), 1u);
    PadState({});
    Frame(0.02f);

    const struct {
        const char* pszWhat;
        void (*pfnChange)(S_Pad* psPad);
        std::vector<int32_t> aiMap;
    } kas[] = {
        {"a map changed by the remap screen",
         [](S_Pad*) {
             UserGetCurrent()->m_aaiControlMaps[1][0] = 3;
             UserGetCurrent()->m_aaiControlMaps[1][3] = 1;
         },
         {3, 0, 2, 1, 4, 9}},
        {"the pads' maps reset", [](S_Pad*) { FeResetPadMaps(); }, {3, 0, 2, 1, 4, 9}},
        {"a pad's entry changed", [](S_Pad* ps) { PadMapSet(ps, 4, 7); }, {3, 0, 2, 1, 4, 9}},
        {"another profile chosen",
         [](S_Pad*) {
             S_UserProfile sOther = *UserGetCurrent();
             snprintf(sOther.m_szName, sizeof(sOther.m_szName), "%s", "padmaps");
             sOther.m_aaiControlMaps[1][2] = 8;
             UserListAdd(UserGetProfileList(), &sOther);
             S_UserProfile* psOther = UserFind("padmaps");
             ASSERT_NE(psOther, nullptr);
             UserGetProfileList()->iCurrent = (int)(psOther - UserGetProfileList()->asProfiles);
         },
         {3, 0, 8, 1, 4, 9}},
        {"a map never filled", [](S_Pad*) { memset(UserGetCurrent()->m_aaiControlMaps[1], 0, sizeof(int32_t) * kUserControlFunctions); },
         {4, 0, 1, 3, 4, 9}},
    };
    for (const auto& c : kas) {
        c.pfnChange(psPad);
        FeKeepProfileKeyMaps();
        EXPECT_EQ(Map(), c.aiMap) << c.pszWhat;
    }

    UserListRemove(psList, "padmaps");
    psList->iCurrent = iKeptCurrent;
    *UserGetCurrent() = sKept;
    FeKeepProfileKeyMaps();
}

}  // namespace
