// The window and its message queue: SDL events become the window messages the game's
// window procedure handles, posted messages come first and in order, the default
// procedure, message boxes without a display and the cursor counter.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/os/os.h"

namespace {

// One call of the window procedure, reduced to the two values the tests compare.
struct S_Seen {
    uint32_t uMessage;
    uintptr_t wParam;
};
// Shared by all tests in this file; the fixture's SetUp empties it, so indexes count from the
// start of each test body.
std::vector<S_Seen> g_asSeen;

// Records the message before passing it on, so a message that the default procedure sends in turn
// is listed after the one that caused it.
intptr_t RecordingProc(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam, intptr_t lParam)
{
    g_asSeen.push_back(S_Seen{uMessage, wParam});
    // A result of its own for this message lets the tests see that the procedure's return value
    // reaches the caller of dispatch and send.
    if (uMessage == PLAT_WM_USER)
        return 42;
    return PlatDefWindowProc(hWindow, uMessage, wParam, lParam);
}

// Gives each test a fresh window. Only one can exist at a time, so TearDown must destroy it before
// the next SetUp can create another.
class PlatWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs again for every test; repeating a name with the same procedure is accepted.
        ASSERT_EQ(PlatRegisterWindowClass("Window Test", RecordingProc), 1);
        m_hWindow = PlatCreateWindow("Window Test", "Window Test", 200, 240, 640, 480);
        ASSERT_NE(m_hWindow, nullptr);
        PlatShowWindow(m_hWindow, PLAT_SW_SHOW);
        // Creating and showing the window may leave messages in the queue or in the record. Both
        // are emptied, since the tests check exact counts.
        Drain();
        g_asSeen.clear();
    }
    void TearDown() override
    {
        PlatDestroyWindow(m_hWindow);
        EXPECT_EQ(PlatGetMainWindow(), nullptr);
    }
    // Takes everything waiting off the queue, without dispatching.
    static std::vector<S_PlatMessage> Drain()
    {
        std::vector<S_PlatMessage> asMsgs;
        S_PlatMessage sMsg;
        // Each successful peek also removes the message, so the loop ends once the queue is empty.
        while (PlatPeekMessage(&sMsg))
            asMsgs.push_back(sMsg);
        return asMsgs;
    }
    void PushWindowEvent(uint8_t ucEvent)
    {
        SDL_Event sEvent = {};
        sEvent.type = SDL_WINDOWEVENT;
        sEvent.window.event = ucEvent;
        // Addresses the event to the window under test by the ID SDL gave it.
        sEvent.window.windowID = SDL_GetWindowID((SDL_Window*)PlatWindowGetNative(m_hWindow));
        // SDL_PushEvent returns 1 only when the event was queued; 0 means that a filter dropped
        // it. A failed ASSERT here leaves this helper, not the test that called it.
        ASSERT_EQ(SDL_PushEvent(&sEvent), 1);
    }
    static void PushKey(uint32_t uType, SDL_Keycode iKey, uint16_t uMod)
    {
        SDL_Event sEvent = {};
        sEvent.type = uType;
        sEvent.key.keysym.sym = iKey;
        // The modifiers travel inside the event, so each key press states its own Alt state and
        // none carries over to the next.
        sEvent.key.keysym.mod = uMod;
        sEvent.key.state = uType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&sEvent), 1);
    }

    PlatWindow* m_hWindow = nullptr;
};

TEST_F(PlatWindowTest, OpensAt640By480)
{
    S_PlatRect sRect = {};
    ASSERT_EQ(PlatGetClientRect(m_hWindow, &sRect), 1);
    EXPECT_EQ(sRect.left, 0);
    EXPECT_EQ(sRect.top, 0);
    EXPECT_EQ(sRect.right, 640);
    EXPECT_EQ(sRect.bottom, 480);
    EXPECT_EQ(PlatGetMainWindow(), m_hWindow);
    // The class is registered, but the fixture's window is still open.
    EXPECT_EQ(PlatCreateWindow("Window Test", "second", 0, 0, 640, 480), nullptr);  // only one
    EXPECT_EQ(PlatCreateWindow("No Such Class", "x", 0, 0, 640, 480), nullptr);
    EXPECT_EQ(PlatSetWindowIcon(m_hWindow, PLAT_ICON_APPLICATION), 1);
    EXPECT_EQ(PlatSetWindowIcon(m_hWindow, 999), 0);
}

TEST_F(PlatWindowTest, SetsItsClientSize)
{
    EXPECT_EQ(PlatIsIconic(m_hWindow), 0);
    EXPECT_EQ(PlatSetClientSize(m_hWindow, 320, 200), 1);
    S_PlatRect sRect = {};
    ASSERT_EQ(PlatGetClientRect(m_hWindow, &sRect), 1);
    // The client rectangle starts at 0, 0, so right and bottom are the width and height.
    EXPECT_EQ(sRect.right, 320);
    EXPECT_EQ(sRect.bottom, 200);
    // A zero width is refused even though the height is valid.
    EXPECT_EQ(PlatSetClientSize(m_hWindow, 0, 200), 0);
    EXPECT_EQ(PlatSetClientSize(nullptr, 640, 480), 0);
    EXPECT_EQ(PlatIsIconic(nullptr), 0);
    PlatSimulateMinimised(m_hWindow, 1);
    EXPECT_EQ(PlatIsIconic(m_hWindow), 1);
    PlatSimulateMinimised(m_hWindow, 0);
    EXPECT_EQ(PlatIsIconic(m_hWindow), 0);
}

TEST_F(PlatWindowTest, TranslatesSystemEventsIntoWindowMessages)
{
    struct {
        uint8_t ucEvent;
        uint32_t uMessage;
        uintptr_t wParam;
    } asCases[] = {
        {SDL_WINDOWEVENT_CLOSE, PLAT_WM_CLOSE, 0},
        {SDL_WINDOWEVENT_FOCUS_LOST, PLAT_WM_ACTIVATEAPP, 0},
        {SDL_WINDOWEVENT_FOCUS_GAINED, PLAT_WM_ACTIVATEAPP, 1},
        {SDL_WINDOWEVENT_MINIMIZED, PLAT_WM_SIZE, PLAT_SIZE_MINIMIZED},
        {SDL_WINDOWEVENT_RESTORED, PLAT_WM_SIZE, PLAT_SIZE_RESTORED},
        {SDL_WINDOWEVENT_MAXIMIZED, PLAT_WM_SIZE, PLAT_SIZE_MAXIMIZED},
    };
    // The queue is drained after every single event, so a size of 1 shows that each event makes
    // exactly one message. Losing and gaining focus share one message and differ only in wParam, 0
    // and 1.
    for (const auto& sCase : asCases) {
        PushWindowEvent(sCase.ucEvent);
        std::vector<S_PlatMessage> asMsgs = Drain();
        ASSERT_EQ(asMsgs.size(), 1u) << "event " << int(sCase.ucEvent);
        EXPECT_EQ(asMsgs[0].uMessage, sCase.uMessage);
        EXPECT_EQ(asMsgs[0].wParam, sCase.wParam);
        EXPECT_EQ(asMsgs[0].hWindow, m_hWindow);
    }
    // Moving and resizing by the system mean nothing to the game.
    PushWindowEvent(SDL_WINDOWEVENT_MOVED);
    EXPECT_TRUE(Drain().empty());

    SDL_Event sQuit = {};
    sQuit.type = SDL_QUIT;  // what a terminate signal becomes
    ASSERT_EQ(SDL_PushEvent(&sQuit), 1);
    std::vector<S_PlatMessage> asMsgs = Drain();
    ASSERT_EQ(asMsgs.size(), 1u);
    EXPECT_EQ(asMsgs[0].uMessage, PLAT_WM_QUIT);
    // The quit event names no window, yet its message carries the main one.
    EXPECT_EQ(asMsgs[0].hWindow, m_hWindow);
}

// Six events go in and six messages come out in the same order. F10 is a system key without any
// modifier, the Alt key is one itself, and either Alt turns another key into one. Releases follow
// the same rule: F10 up is a system message, plain A up is not.
TEST_F(PlatWindowTest, AltCombinationsAndF10AreSystemKeys)
{
    PushKey(SDL_KEYDOWN, SDLK_a, KMOD_NONE);
    PushKey(SDL_KEYDOWN, SDLK_F10, KMOD_NONE);
    PushKey(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDLK_F4, KMOD_RALT);
    PushKey(SDL_KEYUP, SDLK_F10, KMOD_NONE);
    PushKey(SDL_KEYUP, SDLK_a, KMOD_NONE);
    std::vector<S_PlatMessage> asMsgs = Drain();
    ASSERT_EQ(asMsgs.size(), 6u);
    EXPECT_EQ(asMsgs[0].uMessage, PLAT_WM_KEYDOWN);
    EXPECT_EQ(asMsgs[0].wParam, (uintptr_t)SDLK_a);
    EXPECT_EQ(asMsgs[1].uMessage, PLAT_WM_SYSKEYDOWN);
    EXPECT_EQ(asMsgs[2].uMessage, PLAT_WM_SYSKEYDOWN);
    EXPECT_EQ(asMsgs[3].uMessage, PLAT_WM_SYSKEYDOWN);
    EXPECT_EQ(asMsgs[4].uMessage, PLAT_WM_SYSKEYUP);
    EXPECT_EQ(asMsgs[5].uMessage, PLAT_WM_KEYUP);
}

TEST_F(PlatWindowTest, PostedMessagesComeFirstInOrderAndDispatchToTheProcedure)
{
    // Queued before the two posts, yet expected third.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_EQ(PlatPostMessage(m_hWindow, PLAT_WM_USER, 1, 0), 1);
    ASSERT_EQ(PlatPostMessage(m_hWindow, PLAT_WM_USER, 2, 0), 1);
    S_PlatMessage sMsg;
    std::vector<intptr_t> aiResults;
    // Dispatching calls RecordingProc, so this loop fills g_asSeen while aiResults collects what
    // the procedure returned: 42 for each of the two posted messages, then the default procedure's
    // answer.
    while (PlatPeekMessage(&sMsg))
        aiResults.push_back(PlatDispatchMessage(&sMsg));
    ASSERT_EQ(g_asSeen.size(), 3u);
    EXPECT_EQ(g_asSeen[0].uMessage, (uint32_t)PLAT_WM_USER);
    EXPECT_EQ(g_asSeen[0].wParam, 1u);
    EXPECT_EQ(g_asSeen[1].wParam, 2u);
    EXPECT_EQ(g_asSeen[2].uMessage, (uint32_t)PLAT_WM_ACTIVATEAPP);
    EXPECT_EQ(aiResults[0], 42);
    // Sending skips the queue: the procedure runs within the call and its result comes straight
    // back.
    EXPECT_EQ(PlatSendMessage(m_hWindow, PLAT_WM_USER, 0, 0), 42);
}

TEST_F(PlatWindowTest, QueueRefusesWhenFull)
{
    int iPosted = 0;
    // The limit of 10000 only ends the loop if the queue never refuses, and the check below then
    // fails. iPosted counts accepted messages, because a refused post stops the loop before the
    // increment.
    while (PlatPostMessage(m_hWindow, PLAT_WM_USER, 0, 0) && iPosted < 10000)
        ++iPosted;
    EXPECT_GT(iPosted, 0);
    EXPECT_LT(iPosted, 10000);
    // Everything accepted comes out again and the refused message does not. This needs the queue
    // to be empty at the start, as SetUp leaves it.
    EXPECT_EQ(Drain().size(), (size_t)iPosted);
}

TEST_F(PlatWindowTest, DefaultProcedureTurnsTheCloseCommandIntoClose)
{
    // RecordingProc notes the system command as entry 0 and hands it to the default procedure,
    // which sends the close message back to the window. That arrives as entry 1 before this call
    // returns, with no queue involved.
    EXPECT_EQ(PlatSendMessage(m_hWindow, PLAT_WM_SYSCOMMAND, PLAT_SC_CLOSE, 0), 0);
    ASSERT_EQ(g_asSeen.size(), 2u);
    EXPECT_EQ(g_asSeen[1].uMessage, (uint32_t)PLAT_WM_CLOSE);
    EXPECT_EQ(PlatDefWindowProc(m_hWindow, PLAT_WM_NCHITTEST, 0, 0), PLAT_HT_CLIENT);
}

TEST_F(PlatWindowTest, ObserversSeeEveryRawEvent)
{
    static int s_iSeen;
    // Being static, the counter keeps its value if the test is repeated in one process, so it is
    // reset here.
    s_iSeen = 0;
    // Captures nothing, so it converts to a plain function pointer; the counter reaches it through
    // pData. Other kinds of event are passed over, which keeps the count exact.
    auto pfnObserver = [](const void* pEvent, void* pData) {
        if (static_cast<const SDL_Event*>(pEvent)->type == SDL_WINDOWEVENT)
            ++*static_cast<int*>(pData);
    };
    ASSERT_EQ(PlatAddEventObserver(pfnObserver, &s_iSeen), 1);
    PushWindowEvent(SDL_WINDOWEVENT_MOVED);  // not a message, but still seen
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // Both events must go through the queue before the observer is removed.
    Drain();
    PlatRemoveEventObserver(pfnObserver, &s_iSeen);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    Drain();
    // The move and the first close make 2; the close pushed after the removal adds nothing.
    EXPECT_EQ(s_iSeen, 2);
}

TEST(PlatWindowClass, RegistrationRules)
{
    EXPECT_EQ(PlatRegisterWindowClass("Class Rules", RecordingProc), 1);
    EXPECT_EQ(PlatRegisterWindowClass("Class Rules", RecordingProc), 1);  // again: harmless
    // A name stays bound to its first procedure: a different one is refused and does not replace
    // it.
    EXPECT_EQ(PlatRegisterWindowClass("Class Rules", PlatDefWindowProc), 0);
    EXPECT_EQ(PlatRegisterWindowClass("", RecordingProc), 0);
    EXPECT_EQ(PlatRegisterWindowClass("No Procedure", NULL), 0);
}

TEST(PlatMessageBox, WithoutADisplayNothingIsShown)
{
    // The tests run with the offscreen video driver: nobody could answer a box.
    EXPECT_EQ(PlatMessageBox(NULL, "text", "caption", PLAT_MB_ICONERROR), 0);
}

// The counter starts at 0; an argument of 0 takes one off, 1 adds one, and the new value is
// returned. The calls balance out, so the test ends at 0 where it began.
TEST(PlatCursor, CounterShowsWhileNotNegative)
{
    EXPECT_EQ(PlatShowCursor(0), -1);
    EXPECT_EQ(PlatShowCursor(0), -2);
    EXPECT_EQ(PlatShowCursor(1), -1);
    EXPECT_EQ(PlatShowCursor(1), 0);
    EXPECT_EQ(PlatShowCursor(1), 1);
    EXPECT_EQ(PlatShowCursor(0), 0);
}

TEST(PlatWindowQueue, PostedMessagesWorkWithoutAWindow)
{
    ASSERT_EQ(PlatPostMessage(NULL, PLAT_WM_USER, 7, 0), 1);
    S_PlatMessage sMsg;
    ASSERT_EQ(PlatPeekMessage(&sMsg), 1);
    EXPECT_EQ(sMsg.wParam, 7u);
    EXPECT_EQ(PlatDispatchMessage(&sMsg), 0);  // no window to hand it to
    // The first peek took the only message, and dispatching it queued nothing new.
    EXPECT_EQ(PlatPeekMessage(&sMsg), 0);
    EXPECT_EQ(PlatWaitMessage(0), 0);
}

}  // namespace
