// A headless match between two generated computer sides: the fixture database, the demo
// pack's tuning, shot and throw files, a scene record of our own with a stand-in of the
// scene's player services (scene_double.cpp) and a fixed frame time. The engine runs on the
// null device, started once as the game starts it, and every match loads the fifteen
// players (animations, textures, kits, the team, the umpires) as the match load does and
// unloads them again before the next.
#pragma once

struct S_GameEngine;

constexpr float kHarnessFrameTime = 1.0f / 60.0f;

// Sets up a match of that many overs (side 0 bats first) up to the first delivery, which
// starts at once as the match intro's end would start it; with bStartDelivery 0 the match
// stops after the first over's set-up, for the caller to start it its own way.
S_GameEngine* HarnessStartMatch(int iOvers, int bStartDelivery = 1);
// Starts the engine and installs the demo pack as its file interface (once per process).
void HarnessEngineStart(void);
// The players' unload of the match unload (nothing when none are loaded).
void HarnessUnloadPlayers(void);
// One frame through the match update with the fixed frame time; the flow states of the end
// of an over or innings are stepped through as their menus would be.
void HarnessFrame(void);
// Puts every player of the harness scene back to nothing queued at the origin, and names
// the scene's animations as its loader would.
void HarnessSceneReset(S_GameEngine* psEngine);
// Item iIndex of a player's animation queue (0 the one playing) and its flags; -1 past the
// end. The speed the player's animations play at.
int HarnessQueuedAnim(int iSlot, int iIndex, int* piFlags = nullptr);
float HarnessPlayerSpeed(int iSlot);
// Flow states seen since the start, in order (only changes).
const int* HarnessStates(int* piCount);
// The stand-in plays animations without their root travel, so running batsmen stay where they
// stand unless this gives their run cycle a pace (m/s) at which it carries them along the
// pitch, the set-off, turns and pull-up at shares of it. Each match starts at 0.
void HarnessSetRunPace(float fMetresPerSecond);
