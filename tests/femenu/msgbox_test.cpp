// The modal message box (the font's measures are the test's own: draw_standins.cpp): its
// size and place, the choices and what answers them, the timed
// and callback boxes, and the screen behind it, which gets its window, focus and animation
// back as they stood.
#include <cmath>

#include "platform/os/os.h"
#include "tests/femenu/draw_standins.h"
#include "tests/femenu/menu_engine_fixture.h"
#include "tests/femenu/modal_standins.h"

namespace {

uint8_t BoxTestWindowTick(FeWindow*, float)
{
    return 0;
}

// What a frame of the box showed.
struct S_BoxFrame {
    int iWindowId = -1;
    float fX = 0, fY = 0, fWidth = 0, fHeight = 0;
    int iFocusedId = -1;
    bool bFirstHighlighted = false, bSecondHighlighted = false;
    bool bBehindTickCleared = false;
    int iWindowCount = 0;
};

class MessageBoxTest : public MenuPoolTest {
protected:
    void SetUp() override
    {
        MenuPoolTest::SetUp();
        if (HasFatalFailure())
            return;
        ModalScriptReset();
        MenuTestFont(&m_sFont);
        FeGetRoot()->mpBodyFont = &m_sFont;
        FeGetRoot()->miMessageBoxResult = 0;
        ModalScript().pfnEachDraw = [this](int) { Draw(); };
    }
    void TearDown() override
    {
        FeGetRoot()->mpCurrentScreen = nullptr;
        FeGetRoot()->mpBodyFont = nullptr;
        if (m_psScreen != nullptr)
            FeScreenDestroy(m_psScreen);
        S_PlatMessage sMsg;
        while (PlatPeekMessage(&sMsg)) {
        }
        MenuPoolTest::TearDown();
    }

    // A current screen (id iId) whose current window 0 holds a focused control and has an
    // animation tick of its own.
    void Screen(int iId = 1)
    {
        m_psScreen = (FeScreen*)RwMalloc(sizeof(FeScreen));
        FeScreenInit(m_psScreen, iId);
        m_psBehind = (FeWindow*)RwMalloc(sizeof(FeWindow));
        FeWindowInit(m_psBehind);
        m_psBehind->pfnTick = BoxTestWindowTick;
        m_psBehind->fAnimPhase = 0.75f;
        m_psScreen->pWindows = FeListNodeAlloc();
        FeListAddItem(m_psScreen->pWindows, m_psBehind, 0);
        m_psScreen->ucWindowCount = 1;
        m_psBehind->pButtons = FeListNodeAlloc();
        const S_FeRect sRect = {10, 10, 50, 20};
        const RwRGBA sGrey = {100, 100, 100, 255};
        m_psFocus = FeCreateTextButton(&sRect, &sGrey, &sGrey, &m_sFont, 4, "behind");
        FeButtonListAdd(m_psBehind->pButtons, m_psFocus);
        m_psScreen->pCurrentWindow = m_psBehind;
        m_psScreen->pFocusedButton = m_psFocus;
        FeGetRoot()->mpCurrentScreen = m_psScreen;
    }

    // What a frame shows is noted; the log is read, as the listener holds only a few lines
    // unread before LogPrintf waits.
    void Draw()
    {
        m_asFrames.push_back(Look());
        m_sLog.Take();
    }

    S_BoxFrame Look()
    {
        S_BoxFrame s;
        FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
        if (psScreen == nullptr)
            return s;
        s.iWindowCount = psScreen->ucWindowCount;
        if (FeWindow* psBox = psScreen->pCurrentWindow) {
            s.iWindowId = psBox->iId;
            s.fX = psBox->fX;
            s.fY = psBox->fY;
            s.fWidth = psBox->fWidth;
            s.fHeight = psBox->fHeight;
            if (psBox->pButtons != nullptr) {
                s.bFirstHighlighted = FeButtonIsHighlighted(ListFindButton(psBox->pButtons, 1)) != 0;
                s.bSecondHighlighted = FeButtonIsHighlighted(ListFindButton(psBox->pButtons, 2)) != 0;
            }
        }
        s.iFocusedId = psScreen->pFocusedButton != nullptr ? FeButtonGetId(psScreen->pFocusedButton) : -1;
        s.bBehindTickCleared = m_psBehind != nullptr && m_psBehind->pfnTick == nullptr;
        return s;
    }

    void Send(int iFrame, std::vector<int> aiMessages)
    {
        ModalScript().aaiMessages[iFrame] = aiMessages;
    }

    // The screen behind has what it had before the box.
    void ExpectScreenRestored()
    {
        EXPECT_EQ(m_psScreen->pCurrentWindow, m_psBehind);
        EXPECT_EQ(m_psScreen->pFocusedButton, m_psFocus);
        EXPECT_EQ(m_psScreen->ucWindowCount, 1);
        EXPECT_EQ(FeFindWindow(m_psScreen->pWindows, kFeMessageWindowId), nullptr);
        EXPECT_EQ(m_psBehind->pfnTick, BoxTestWindowTick);
        EXPECT_FLOAT_EQ(m_psBehind->fAnimPhase, 0.75f);
    }

    // Frames a timed box runs at the script's frame time, counted as the loop counts them.
    static int TimedFrames(float fStart, bool bLoadingScreen)
    {
        float t = fStart;
        for (int n = 1;; ++n) {
            if (bLoadingScreen)
                t += 0.1f;
            t += ModalScript().fFrameSeconds;
            if (t >= 3.0f)
                return n;
        }
    }

    Rt2dFont m_sFont;
    FeScreen* m_psScreen = nullptr;
    FeWindow* m_psBehind = nullptr;
    FeButton* m_psFocus = nullptr;
    std::vector<S_BoxFrame> m_asFrames;
};

int g_iBoxCallbackCalls;
int g_iBoxCallbackFrame;
int BoxCallback42(void)
{
    ++g_iBoxCallbackCalls;
    g_iBoxCallbackFrame = ModalScript().iFrames;
    return 42;
}

TEST_F(MessageBoxTest, TheBoxIsSizedFromItsTextAndCentred)
{
    Screen();
    struct S_Case {
        std::string sText;
        float fX, fY, fWidth, fHeight;
    };
    // Glyphs half as wide as the font's 20 units, at the display's text scale k: "abcd" is
    // 40k wide and 20k high, so the square's side is sqrt(40 x 20 x 4 / 3) k = 32.66 k.
    const float k = FeGetTextScale();
    const float fSide = std::sqrt(40.0f * 20.0f * 4.0f / 3.0f) * k;
    const float fWidth = (float)(int)(fSide + 120.0f), fHeight = (float)(int)((fSide + 120.0f) * 0.75f);
    const S_Case asCases[] = {
        {"", 260, 195, 120, 90},
        {"abcd", (float)(320 - (int)fWidth / 2), (float)(240 - (int)fHeight / 2), fWidth, fHeight},
        {std::string(2000, 'w'), 0, 0, 640, 480},
    };
    for (const S_Case& s : asCases) {
        m_asFrames.clear();
        EXPECT_EQ(FeMessageBox(s.sText.c_str(), nullptr, "wait", nullptr), 0);
        ASSERT_EQ(m_asFrames.size(), 1u) << s.sText.size();
        EXPECT_EQ(m_asFrames[0].iWindowId, kFeMessageWindowId);
        EXPECT_FLOAT_EQ(m_asFrames[0].fX, s.fX) << s.sText.size();
        EXPECT_FLOAT_EQ(m_asFrames[0].fY, s.fY) << s.sText.size();
        EXPECT_FLOAT_EQ(m_asFrames[0].fWidth, s.fWidth) << s.sText.size();
        EXPECT_FLOAT_EQ(m_asFrames[0].fHeight, s.fHeight) << s.sText.size();
    }
    // A box at a place of its own; -1 in either coordinate centres it.
    m_asFrames.clear();
    FeMessageBoxAt("x", nullptr, "wait", nullptr, 420, 380, 200, 75);
    FeMessageBoxAt("x", nullptr, "wait", nullptr, 10, -1, 300, 100);
    ASSERT_EQ(m_asFrames.size(), 2u);
    EXPECT_FLOAT_EQ(m_asFrames[0].fX, 420);
    EXPECT_FLOAT_EQ(m_asFrames[0].fY, 380);
    EXPECT_FLOAT_EQ(m_asFrames[1].fX, 170);
    EXPECT_FLOAT_EQ(m_asFrames[1].fY, 190);
    ExpectScreenRestored();
}

TEST_F(MessageBoxTest, TwoChoicesOpenOnTheSecondAndAnswerByTheChoice)
{
    Screen();
    struct S_Case {
        const char* pszWhat;
        std::vector<int> aiFirstFrame;
        int iAnswer;
    };
    const S_Case asCases[] = {
        {"X on the preselected choice", {MsgXPress}, 2},
        {"left, then X", {MsgLeftPress, MsgXPress}, 1},
        {"left, right, then X", {MsgLeftPress, MsgRightPress, MsgXPress}, 2},
        {"triangle anywhere", {MsgTrianglePress}, 2},
    };
    for (const S_Case& s : asCases) {
        ModalScriptReset();
        ModalScript().pfnEachDraw = [this](int) { Draw(); };
        m_asFrames.clear();
        Send(2, s.aiFirstFrame);
        EXPECT_EQ(FeMessageBox("sure?", "yes", "no", nullptr), s.iAnswer) << s.pszWhat;
        ASSERT_EQ(m_asFrames.size(), 2u) << s.pszWhat;
        EXPECT_EQ(m_asFrames[0].iFocusedId, 2) << s.pszWhat;
        EXPECT_TRUE(m_asFrames[0].bSecondHighlighted) << s.pszWhat;
        EXPECT_FALSE(m_asFrames[0].bFirstHighlighted) << s.pszWhat;
        EXPECT_TRUE(m_asFrames[0].bBehindTickCleared) << s.pszWhat;
        EXPECT_EQ(m_asFrames[0].iWindowCount, 2) << s.pszWhat;
        ExpectScreenRestored();
    }
}

TEST_F(MessageBoxTest, OneChoiceIgnoresTriangleAndEveryOtherKey)
{
    Screen();
    Send(2, {MsgTrianglePress, MsgCirclePress, MsgLeftPress, MsgStartPress});
    Send(3, {MsgXPress});
    EXPECT_EQ(FeMessageBox("saved", "ok", nullptr, nullptr), 1);
    EXPECT_EQ(ModalScript().iFrames, 3);
    ASSERT_FALSE(m_asFrames.empty());
    EXPECT_EQ(m_asFrames[0].iFocusedId, 1);
    EXPECT_TRUE(m_asFrames[0].bFirstHighlighted);
    ExpectScreenRestored();
}

TEST_F(MessageBoxTest, ABoxWithoutChoicesShowsForThreeSecondsAndSoonerOnTheLoadingScreen)
{
    Screen();
    EXPECT_EQ(FeMessageBox("checking", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(ModalScript().iFrames, TimedFrames(0.0f, false));
    EXPECT_GE(ModalScript().iFrames, 89);
    ExpectScreenRestored();

    FeScreenDestroy(m_psScreen);
    m_psScreen = nullptr;
    Screen(7);
    ModalScriptReset();
    EXPECT_EQ(FeMessageBox("checking", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(ModalScript().iFrames, TimedFrames(0.0f, true));
    EXPECT_LT(ModalScript().iFrames, 25);
}

TEST_F(MessageBoxTest, ACallbackRunsOnceWhileTheBoxIsShownAndItsAnswerIsTheBoxs)
{
    Screen();
    // Without choices: after a second is shown, then the box closes at once.
    g_iBoxCallbackCalls = 0;
    EXPECT_EQ(FeMessageBox("saving", nullptr, nullptr, BoxCallback42), 42);
    EXPECT_EQ(g_iBoxCallbackCalls, 1);
    EXPECT_EQ(ModalScript().iFrames, 31) << "t passes 1 s after the 31st frame of 1/30 s";
    EXPECT_EQ(g_iBoxCallbackFrame, ModalScript().iFrames);
    // With only a second caption: one frame, the callback, closed.
    ModalScriptReset();
    g_iBoxCallbackCalls = 0;
    EXPECT_EQ(FeMessageBox("loading", nullptr, "wait", BoxCallback42), 42);
    EXPECT_EQ(g_iBoxCallbackCalls, 1);
    EXPECT_EQ(ModalScript().iFrames, 1);
    // With choices: after the first frame; the choice still closes the box.
    ModalScriptReset();
    g_iBoxCallbackCalls = 0;
    Send(4, {MsgXPress});
    EXPECT_EQ(FeMessageBox("go?", "yes", "no", BoxCallback42), 42);
    EXPECT_EQ(g_iBoxCallbackCalls, 1);
    EXPECT_EQ(g_iBoxCallbackFrame, 1);
    EXPECT_EQ(ModalScript().iFrames, 4);
    ExpectScreenRestored();
}

TEST_F(MessageBoxTest, NothingIsLeftBehindAndTheBoxOpensOnAScreenWithoutWindows)
{
    Screen();
    const int iBlocks = LiveBlocks();
    Send(1, {MsgXPress});
    FeMessageBox("sure?", "yes", "no", nullptr);
    FeMessageBox("done", nullptr, "wait", nullptr);
    EXPECT_EQ(LiveBlocks(), iBlocks);

    // A screen of no windows: the box is its only window while it is up.
    FeScreen* psBare = (FeScreen*)RwMalloc(sizeof(FeScreen));
    FeScreenInit(psBare, 2);
    FeGetRoot()->mpCurrentScreen = psBare;
    ModalScriptReset();
    int iBoxWindows = 0;
    ModalScript().pfnEachDraw = [&](int) {
        m_sLog.Take();
        iBoxWindows = psBare->ucWindowCount;
        EXPECT_EQ(psBare->pCurrentWindow != nullptr ? psBare->pCurrentWindow->iId : -1, kFeMessageWindowId);
    };
    Send(1, {MsgXPress});
    EXPECT_EQ(FeMessageBox("ok?", "ok", nullptr, nullptr), 1);
    EXPECT_EQ(iBoxWindows, 1);
    EXPECT_EQ(psBare->ucWindowCount, 0);
    EXPECT_EQ(psBare->pCurrentWindow, nullptr);
    EXPECT_EQ(psBare->pWindows, nullptr);
    FeGetRoot()->mpCurrentScreen = m_psScreen;
    FeScreenDestroy(psBare);
    EXPECT_EQ(LiveBlocks(), iBlocks);
}

TEST_F(MessageBoxTest, WithoutAScreenNothingIsShownButTheWorkIsDone)
{
    // No screen to show a choice on: it would never be answered.
    EXPECT_EQ(FeMessageBox("sure?", "yes", "no", nullptr), 0);
    EXPECT_EQ(ModalScript().iFrames, 0);
    EXPECT_EQ(Logged("no current screen"), 1);
    g_iBoxCallbackCalls = 0;
    EXPECT_EQ(FeMessageBox("saving", nullptr, nullptr, BoxCallback42), 42);
    EXPECT_EQ(g_iBoxCallbackCalls, 1);
    EXPECT_EQ(ModalScript().iFrames, 0);
    // No box at all: 0, nothing else.
    FeGetRoot()->miMessageBoxResult = 5;
    EXPECT_EQ(FeMessageBoxLoop(nullptr, nullptr, nullptr, (void*)BoxCallback42), 0);
    EXPECT_EQ(FeGetRoot()->miMessageBoxResult, 0);
    EXPECT_EQ(g_iBoxCallbackCalls, 1);
}

TEST_F(MessageBoxTest, ClosingTheProgramEndsTheBoxAndIsLeftForTheMainLoop)
{
    Screen();
    ASSERT_EQ(PlatPostMessage(nullptr, PLAT_WM_QUIT, 0, 0), 1);
    EXPECT_EQ(FeMessageBox("sure?", "yes", "no", nullptr), 0);
    EXPECT_EQ(ModalScript().iFrames, 0);
    ExpectScreenRestored();
    S_PlatMessage sMsg;
    ASSERT_TRUE(PlatPeekMessage(&sMsg));
    EXPECT_EQ(sMsg.uMessage, (uint32_t)PLAT_WM_QUIT);
    // The work a timed box stands for is still done.
    ASSERT_EQ(PlatPostMessage(nullptr, PLAT_WM_CLOSE, 0, 0), 1);
    g_iBoxCallbackCalls = 0;
    EXPECT_EQ(FeMessageBox("saving", nullptr, nullptr, BoxCallback42), 42);
    EXPECT_EQ(g_iBoxCallbackCalls, 1);
}

// A box opened by the callback of another sits above it and gives its screen back to it.
// The answer field is shared: the inner box's choice also ends the outer box's wait, whose
// answer is its callback's all the same.
int g_iInnerAnswer;
int OpenInnerBox(void)
{
    ModalScript().aaiMessages[ModalScript().iFrames + 1] = {MsgXPress};
    g_iInnerAnswer = FeMessageBox("and this?", "ok", nullptr, nullptr);
    return 7;
}

TEST_F(MessageBoxTest, BoxesNestThroughTheirCallbacks)
{
    Screen();
    std::vector<int> aiWindowCounts;
    ModalScript().pfnEachDraw = [&](int) {
        aiWindowCounts.push_back(m_psScreen->ucWindowCount);
        m_sLog.Take();
    };
    EXPECT_EQ(FeMessageBox("outer", "yes", "no", OpenInnerBox), 7);
    EXPECT_EQ(g_iInnerAnswer, 1);
    EXPECT_EQ(aiWindowCounts, (std::vector<int>{2, 3}));
    ExpectScreenRestored();
}

}  // namespace
