// The program-level chains the game flow runs at its fixed points: the start-up of the
// first flow step (sound, the data pack as the engine's file interface, the scene record's
// reset, the front end's resources), the shutdown after the main loop, the entry into a
// match (fresh or resumed from a save), the match unload, the tuning, shot and throw files
// read at every match start, the player and team database load, and the few game-level
// calls the match world loader and the match update make.
//
// Each chain is a fixed order of calls into the modules that own the objects; the order is
// the design. The module keeps no state of its own: it works on the game record, the scene
// record and the match record. Main thread only.
#pragma once

struct S_Game;
struct S_GameEngine;

// The GS_INITIALIZE step, before any file is read. Returns 1, or 0 (after logging) when the
// data pack cannot be opened: the game can then show nothing and play nothing.
int GameStartUp(void);
// After the main loop: releases the front end's resources, the big block, debug drawing,
// sound, the scene record and input, then stops the engine and closes the pack.
void GameShutdown(void);

// The GS_INIT_GAME_ONE_TIME step, once per match after its world is loaded: starts a fresh
// match, or rebuilds the players in play of a match resumed from a save and enters the
// end-of-over or end-of-innings state it was saved at.
void GameInitOneTime(void);
// First entry into play of a fresh match: the opening cut-scene, or straight into play in
// the practice nets.
void GameStartMatch(void);
// Releases everything the match load created (part of GS_UNLOADING_GAME). Returns 1.
int GameUnloadMatch(void);

// The new-match defaults of the over set-up: reads the tuning, shot and throw files again.
// Returns 0.
int GameSetNewMatchDefaults(S_Game* psGame);
// Reads the one-day and difficulty tuning files, the field-physics rows, the shot files and
// the bowler throw files from the data pack. No result is checked: a missing file leaves
// its record as it was.
void GameLoadConfigFiles(void);

// 1 when neither the striker's nor the bowler's controller slot is set, else 0.
int GameIsCpuOnly(void);

// Results of the player database's loader that the load below reports.
constexpr int kGameDbLoadOk = 0;
constexpr int kGameDbLoadCannotOpen = -1;
constexpr int kGameDbLoadBadVersion = -2;
constexpr int kGameDbLoadUnimplemented = -3;

// Clears the player database and every team list, then reads the database file from the
// front end's data folder. 1, or 0 after logging why it failed.
int GameLoadPlayerTeamDatabase(void);

// Starts one of the four stadium flag morphs at random on flag channel 0; the flag code's
// result (-2 when that morph is not loaded).
int GameSetStadiumWind(S_GameEngine* psEngine);
// Dresses the two umpires in the shirt of the match's format: "umpx" when the match has an
// overs limit, "ump" when it has none.
void GameSetUmpireTextures(void);
// Every frame of the match update: hands the current pad's input to the free camera on the
// debug channels that drive it.
void GameUserCameraInput(void);
