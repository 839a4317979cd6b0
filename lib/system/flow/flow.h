// The game-flow state machine: one {current, previous} state pair for the whole program,
// changed only through GameStateSet, stepped once per active frame by GameStateUpdate,
// and the render dispatch by state. Main thread only.
#pragma once

#include <cstdint>

enum E_GameState : int32_t {
    GS_NONE = 0,
    GS_INITIALIZE = 1,
    GS_LOADING_FRONT_END = 2,
    GS_FRONT_END = 3,
    GS_UNLOADING_FRONT_END = 4,
    GS_INIT_GAME_ONE_TIME = 5,
    GS_START_OF_MATCH = 6,
    GS_LOADING_GAME = 7,
    GS_UNLOADING_GAME = 8,
    GS_PLAY_GAME = 9,
    GS_PLAY_MOVIE = 10,
    GS_REPLAY = 11,
    GS_AUTO_REPLAY = 12,
    GS_PAUSE_ENTER = 13,
    GS_PAUSED = 14,
    GS_PAUSE_EXIT = 15,
    GS_SETUP = 16,
    GS_GAME_SHUTDOWN = 17,
    GS_ATTRACT_MODE = 18,
    GS_PLAY_QUILLARY_PROMO_MOVIE = 19,
    GS_PLAY_CREDITS_MOVIE = 20,
    GS_MEMCARD_BOOT_CHECK_START = 21,
    GS_MEMCARD_BOOT_CHECK = 22,
    GS_MEMCARD_BOOT_CHECK_END = 23,
    GS_ENTER_END_OF_OVER = 24,
    GS_END_OF_OVER = 25,
    GS_EXIT_END_OF_OVER = 26,
    GS_ENTER_END_OF_INNINGS = 27,
    GS_END_OF_INNINGS = 28,
    GS_EXIT_END_OF_INNINGS = 29,
    GS_ENTER_END_OF_GAME = 30,
    GS_END_OF_GAME = 31,
    GS_EXIT_END_OF_GAME = 32,
    GS_RAIN = 33,
    GS_TOOLS = 34
};
constexpr int kGameStateCount = 35;

E_GameState GameStateGet(void);
E_GameState GameStateGetPrevious(void);
// Logs the change, makes the current state the previous one and eState the current one;
// returns the state that was current. No check, and no work of the new state: that runs
// on the next GameStateUpdate.
E_GameState GameStateSet(E_GameState eState);
// The state's name, or "Unknown game state.".
const char* GameStateName(E_GameState eState);

// One flow step for the current state. A start-up whose data pack cannot be opened, or a
// match whose world does not load (after its unload), records the failure for the user
// (GameSetFailure) and moves to GS_GAME_SHUTDOWN.
void GameStateUpdate(void);
// Renders the frame for the current state; 1 when it drew, else 0.
int GameRenderDispatch(void);
// The per-frame step of the in-play states.
void GameUpdateInPlay(void);
// The work of pausing and resuming a match.
void GamePause(void);
void GameResume(void);

// The state that was current before the pause, for its exit.
extern E_GameState g_eGamePausedFrom;
