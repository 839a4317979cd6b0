// Match scene and characters: loading the match world, lighting and the player slots of
// the scene record. Not built yet: what exists are the services the game flow calls,
// as placeholders (scene_pending.cpp), and the player slot's place in the scene record.
#pragma once

#include <cstdint>

struct S_Game;

// Placeholder record, still to be filled in by the match scene: one player slot of the
// scene record.
struct S_EnginePlayer {
    int32_t iPending;
};

// Loads the whole match world; 1, or 0 after logging the failing step.
int GameLoadAll(void);
// Per-frame lighting upkeep by the match's time of day.
void LightingUpdate(S_Game* psGame);

struct S_GameEngine;
// Shirt-number textures for every player of the match.
void SetPlayerShirtNumbers(S_GameEngine* psEngine);
// The umpires' models for the match's umpires.
void ApplyUmpireModels(void);
