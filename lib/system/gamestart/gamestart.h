// The program-level chains the game flow runs at its fixed points: start-up, shutdown,
// match entry and match unload, and the player and team database load. Not built yet:
// what exists are placeholders (gamestart_pending.cpp).
#pragma once

// The first flow step: sound, the data pack, the scene record's reset, front-end
// resources. Returns 1.
int GameStartUp(void);
// After the main loop: releases everything the start-up took.
void GameShutdown(void);
// The match-entry step; sets the first in-play flow state.
void GameInitOneTime(void);
// Releases everything the match load created; returns 1.
int GameUnloadMatch(void);
// Loads the player and team database; 1, or 0 after logging the failure.
int GameLoadPlayerTeamDatabase(void);
