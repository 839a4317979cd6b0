// The window procedure: the close path from every kind of state, activation and
// minimising, the swallowed system commands, and a minimised window advancing nothing.
#include <gtest/gtest.h>

#include "lib/overlay/overlay.h"
#include "lib/sound/sound.h"
#include "lib/system/app/app.h"
#include "platform/clock/clock.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "platform/os/os.h"

namespace {

// The window is opened once for the whole program, as the game does.
PlatWindow* AppWindow()
{
    if (g_hAppWindow == NULL) {
        EXPECT_EQ(AppCreateWindow(), 1);
        // Whatever the system reported about the new window is taken now, so that the
        // tests see only their own messages.
        AppPumpMessages();
        g_iAppActive = 1;
    }
    return g_hAppWindow;
}

void ResetSound()
{
    while (SoundIsPaused())
        SoundResume();
}

TEST(AppWndProc, CloseLeavesTheFrontEndOrTheMatchAsTheStateRequires)
{
    struct {
        E_GameState eState;
        bool bFrontEndLeft;
        bool bMatchUnloaded;
    } asCases[] = {
        {GS_FRONT_END, true, false},
        {GS_PLAY_GAME, false, true},
        {GS_PAUSE_ENTER, false, true},
        {GS_PAUSED, false, true},
        {GS_PAUSE_EXIT, false, true},
        {GS_ENTER_END_OF_OVER, false, true},
        {GS_END_OF_OVER, false, true},
        {GS_EXIT_END_OF_OVER, false, true},
        {GS_ENTER_END_OF_INNINGS, false, true},
        {GS_END_OF_INNINGS, false, true},
        {GS_EXIT_END_OF_INNINGS, false, true},
        {GS_ENTER_END_OF_GAME, false, true},
        {GS_END_OF_GAME, false, true},
        {GS_EXIT_END_OF_GAME, false, true},
        // No match unload from these: the match is not (or no longer) held as played.
        {GS_START_OF_MATCH, false, false},
        {GS_REPLAY, false, false},
        {GS_AUTO_REPLAY, false, false},
        {GS_RAIN, false, false},
        {GS_TOOLS, false, false},
        {GS_LOADING_FRONT_END, false, false},
        {GS_LOADING_GAME, false, false},
        {GS_MEMCARD_BOOT_CHECK, false, false},
    };
    for (uint32_t uMessage : {PLAT_WM_CLOSE, PLAT_WM_DESTROY, PLAT_WM_QUIT}) {
        for (const auto& sCase : asCases) {
            GameStateSet(sCase.eState);
            IgGetOverlay()->eState = IGS_PLAY;
            PendingCallsReset();
            int iCursor = PlatShowCursor(1) - 1;
            PlatShowCursor(0);
            EXPECT_EQ(AppWndProc(NULL, uMessage, 0, 0), 0);
            EXPECT_EQ(GameStateGet(), GS_GAME_SHUTDOWN) << GameStateName(sCase.eState);
            EXPECT_EQ(PendingCallCount("FeExit"), sCase.bFrontEndLeft ? 1 : 0) << GameStateName(sCase.eState);
            EXPECT_EQ(PendingCallCount("GameAudioEvent", 9), sCase.bFrontEndLeft ? 1 : 0);
            EXPECT_EQ(PendingCallCount("StadiumScoreboardUnload"), sCase.bMatchUnloaded ? 1 : 0)
                << GameStateName(sCase.eState);
            // The overlay's shutdown sets its state back to none.
            EXPECT_EQ(IgGetOverlayState(), sCase.bMatchUnloaded ? IGS_NONE : IGS_PLAY) << GameStateName(sCase.eState);
            EXPECT_EQ(PlatShowCursor(0), iCursor);  // the close path had raised it by one
        }
    }
}

TEST(AppWndProc, ClosingTheFrontEndEndsInLoadingGameBeforeShutdown)
{
    GameStateSet(GS_FRONT_END);
    AppWndProc(NULL, PLAT_WM_CLOSE, 0, 0);
    EXPECT_EQ(GameStateGet(), GS_GAME_SHUTDOWN);
    EXPECT_EQ(GameStateGetPrevious(), GS_LOADING_GAME);
}

TEST(AppWndProc, ActivationAndMinimisingBalanceSoundAndCursor)
{
    ResetSound();
    PlatWindow* hWindow = AppWindow();
    ASSERT_NE(hWindow, nullptr);
    int iCursor = PlatShowCursor(1) - 1;
    PlatShowCursor(0);

    EXPECT_EQ(AppWndProc(hWindow, PLAT_WM_ACTIVATEAPP, 0, 0), 0);
    EXPECT_EQ(g_iAppActive, 0);
    EXPECT_EQ(SoundIsPaused(), 1);
    EXPECT_EQ(AppWndProc(hWindow, PLAT_WM_ACTIVATEAPP, 1, 0), 0);
    EXPECT_EQ(g_iAppActive, 1);
    EXPECT_EQ(SoundIsPaused(), 0);

    for (uintptr_t wHide : {(uintptr_t)PLAT_SIZE_MINIMIZED, (uintptr_t)PLAT_SIZE_MAXHIDE}) {
        EXPECT_EQ(AppWndProc(hWindow, PLAT_WM_SIZE, wHide, 0), 0);
        EXPECT_EQ(g_iAppActive, 0);
        EXPECT_EQ(SoundIsPaused(), 1);
        EXPECT_EQ(AppWndProc(hWindow, PLAT_WM_SIZE, PLAT_SIZE_RESTORED, 0), 0);
        EXPECT_EQ(g_iAppActive, 1);
        EXPECT_EQ(SoundIsPaused(), 0);
    }
    // Every show was matched by a hide.
    EXPECT_EQ(PlatShowCursor(1) - 1, iCursor);
    PlatShowCursor(0);
    AppPumpMessages();  // whatever minimising the window reported
    g_iAppActive = 1;
    ResetSound();
}

TEST(AppWndProc, SystemCommandsForMenuMoveSizeAndPowerAreSwallowed)
{
    GameStateSet(GS_FRONT_END);
    PendingCallsReset();
    for (uintptr_t wCommand : {(uintptr_t)PLAT_SC_KEYMENU, (uintptr_t)PLAT_SC_SIZE, (uintptr_t)PLAT_SC_MOVE,
                               (uintptr_t)PLAT_SC_MONITORPOWER})
        EXPECT_EQ(AppWndProc(AppWindow(), PLAT_WM_SYSCOMMAND, wCommand, 0), 1);
    EXPECT_EQ(AppWndProc(AppWindow(), PLAT_WM_NCHITTEST, 0, 0), 1);
    EXPECT_EQ(GameStateGet(), GS_FRONT_END);
    EXPECT_EQ(PendingCallTotal(), 0);
}

TEST(AppMainLoop, AMinimisedWindowAdvancesNothing)
{
    ResetSound();
    PlatWindow* hWindow = AppWindow();
    GameStateSet(GS_PLAY_GAME);
    g_iAppActive = 1;
    ASSERT_EQ(PlatPostMessage(hWindow, PLAT_WM_SIZE, PLAT_SIZE_MINIMIZED, 0), 1);
    PendingCallsReset();
    for (int i = 0; i < 3; ++i)
        AppMainLoopPass();
    EXPECT_EQ(g_iAppActive, 0);
    EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
    for (const char* pszName : {"GameUpdateFrameTime", "GameUpdateMatch", "GameRenderMatch", "GameAudioUpdate"})
        EXPECT_EQ(PendingCallCount(pszName), 0) << pszName;

    // Restored, the next pass steps, renders and updates audio once.
    ASSERT_EQ(PlatPostMessage(hWindow, PLAT_WM_SIZE, PLAT_SIZE_RESTORED, 0), 1);
    AppMainLoopPass();
    EXPECT_EQ(g_iAppActive, 1);
    for (const char* pszName : {"GameUpdateFrameTime", "GameUpdateMatch", "GameRenderMatch", "GameAudioUpdate"})
        EXPECT_EQ(PendingCallCount(pszName), 1) << pszName;
    ResetSound();
}

TEST(AppMainLoop, SystemKeyDownIsNeverDispatched)
{
    PlatWindow* hWindow = AppWindow();
    GameStateSet(GS_FRONT_END);
    // A system key-down carrying what would otherwise close the window.
    ASSERT_EQ(PlatPostMessage(hWindow, PLAT_WM_SYSKEYDOWN, 0, 0), 1);
    ASSERT_EQ(PlatPostMessage(hWindow, PLAT_WM_NCHITTEST, 0, 0), 1);
    AppPumpMessages();
    S_PlatMessage sMsg;
    EXPECT_EQ(PlatPeekMessage(&sMsg), 0);  // both were taken off the queue
    EXPECT_EQ(GameStateGet(), GS_FRONT_END);
}

TEST(AppMainLoop, ACloseMessageEndsTheLoopAtTheEndOfThePass)
{
    PlatWindow* hWindow = AppWindow();
    GameStateSet(GS_FRONT_END);
    g_iAppActive = 1;
    ASSERT_EQ(PlatPostMessage(hWindow, PLAT_WM_CLOSE, 0, 0), 1);
    PendingCallsReset();
    AppMainLoopPass();
    EXPECT_EQ(GameStateGet(), GS_GAME_SHUTDOWN);
    EXPECT_EQ(PendingCallCount("FeExit"), 1);
    EXPECT_EQ(PendingCallCount("FeTick"), 0);  // the pass's own step found nothing to do
}

}  // namespace

TEST(AppMainLoop, PacingSleepsOutTheRestOfEachFrame)
{
    // Seven paced passes that do nothing take six frames at 100 a second, where an unpaced
    // loop would take no time at all.
    AppPaceFrame(100);
    const double dStart = PlatClockSeconds();
    for (int i = 0; i < 6; ++i)
        AppPaceFrame(100);
    EXPECT_GE(PlatClockSeconds() - dStart, 0.055);
    // A frame that already took longer than the period (50 ms) sleeps no more.
    AppPaceFrame(20);
    PlatSleep(80);
    const double dLate = PlatClockSeconds();
    AppPaceFrame(20);
    EXPECT_LT(PlatClockSeconds() - dLate, 0.025);
}
