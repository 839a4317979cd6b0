// The flow pair, the state names and the render dispatch by state.
#include <gtest/gtest.h>

#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"

namespace {

// These tests drive the global current and previous state through GameStateSet, then read what the
// name lookup, one flow step and the render dispatch make of it. The state pair and the log of
// placeholder calls are shared by the whole process, so a test sets the state it needs and clears
// the log before it counts calls.
TEST(GameStateName, NamesEveryStateAndNothingElse)
{
    // Indexed by the numeric state, so the order here must follow E_GameState. A state added
    // without a name here leaves a null entry, which fails the comparison below.
    const char* apszExpected[kGameStateCount] = {
        "GS_NONE", "GS_INITIALIZE", "GS_LOADING_FRONT_END", "GS_FRONT_END",
        "GS_UNLOADING_FRONT_END", "GS_INIT_GAME_ONE_TIME", "GS_START_OF_MATCH",
        "GS_LOADING_GAME", "GS_UNLOADING_GAME", "GS_PLAY_GAME", "GS_PLAY_MOVIE", "GS_REPLAY",
        "GS_AUTO_REPLAY", "GS_PAUSE_ENTER", "GS_PAUSED", "GS_PAUSE_EXIT", "GS_SETUP",
        "GS_GAME_SHUTDOWN", "GS_ATTRACT_MODE", "GS_PLAY_QUILLARY_PROMO_MOVIE",
        "GS_PLAY_CREDITS_MOVIE", "GS_MEMCARD_BOOT_CHECK_START", "GS_MEMCARD_BOOT_CHECK",
        "GS_MEMCARD_BOOT_CHECK_END", "GS_ENTER_END_OF_OVER", "GS_END_OF_OVER",
        "GS_EXIT_END_OF_OVER", "GS_ENTER_END_OF_INNINGS", "GS_END_OF_INNINGS",
        "GS_EXIT_END_OF_INNINGS", "GS_ENTER_END_OF_GAME", "GS_END_OF_GAME",
        "GS_EXIT_END_OF_GAME", "GS_RAIN", "GS_TOOLS"};
    for (int i = 0; i < kGameStateCount; ++i)
        EXPECT_STREQ(GameStateName((E_GameState)i), apszExpected[i]) << i;
    // The table covers 0 (GS_NONE) to 34 (GS_TOOLS), so 35 and -1 are the nearest values outside
    // it on either side.
    EXPECT_STREQ(GameStateName((E_GameState)35), "Unknown game state.");
    EXPECT_STREQ(GameStateName((E_GameState)-1), "Unknown game state.");
}

TEST(GameStateSet, ShiftsThePairAndReturnsTheOldState)
{
    // The state left by an earlier test is unknown, so this return value is not checked; it only
    // gives the next call a known old state.
    GameStateSet(GS_NONE);
    EXPECT_EQ(GameStateSet(GS_FRONT_END), GS_NONE);
    EXPECT_EQ(GameStateGet(), GS_FRONT_END);
    EXPECT_EQ(GameStateGetPrevious(), GS_NONE);
    // The same state again only moves it into the previous slot.
    EXPECT_EQ(GameStateSet(GS_FRONT_END), GS_FRONT_END);
    EXPECT_EQ(GameStateGetPrevious(), GS_FRONT_END);
    // Any value is taken; an unknown one does nothing when stepped or rendered.
    EXPECT_EQ(GameStateSet((E_GameState)77), GS_FRONT_END);
    EXPECT_EQ(GameStateGet(), (E_GameState)77);
    // Cleared once before both the step and the render dispatch, so the total of 1 below covers
    // the two together.
    PendingCallsReset();
    GameStateUpdate();
    EXPECT_EQ(GameRenderDispatch(), 0);
    EXPECT_EQ(GameStateGet(), (E_GameState)77);
    EXPECT_EQ(PendingCallTotal(), 1);  // only the frame-timing tick
    EXPECT_EQ(PendingCallCount("GameUpdateFrameTime"), 1);
}

TEST(GameRenderDispatch, FrontEndOrMatchByState)
{
    // Runs one past each end, so -1 and kGameStateCount also prove that unknown states render
    // nothing.
    for (int i = -1; i <= kGameStateCount; ++i) {
        E_GameState eState = (E_GameState)i;
        bool bFrontEnd = eState == GS_FRONT_END || eState == GS_MEMCARD_BOOT_CHECK;
        bool bMatch = eState == GS_START_OF_MATCH || eState == GS_PLAY_GAME || eState == GS_REPLAY ||
                      eState == GS_AUTO_REPLAY || eState == GS_PAUSED || eState == GS_END_OF_OVER ||
                      eState == GS_END_OF_INNINGS || eState == GS_END_OF_GAME || eState == GS_RAIN ||
                      eState == GS_TOOLS;
        GameStateSet(eState);
        PendingCallsReset();
        EXPECT_EQ(GameRenderDispatch(), bFrontEnd || bMatch ? 1 : 0) << i;
        EXPECT_EQ(PendingCallCount("gameRender"), bFrontEnd ? 1 : 0) << i;
        EXPECT_EQ(PendingCallCount("GameRenderMatch"), bMatch ? 1 : 0) << i;
    }
}

}  // namespace
