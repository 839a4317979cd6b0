// The in-game frame: the frame-time tick, the match update in its fixed order, the match
// render, the ball carried in a hand and the drawn ball model.
//
// State: the frame timing statics (first-call flag, previous tick, one-second window start,
// frame counter), the skip-render counter and the drawn ball's model matrix, module statics.
// The frame time itself lives in the scene record. Main thread only.
#pragma once

#include <cstdint>

struct S_GameEngine;
struct S_Ball;
struct RwV3d;
struct RwMatrix;
struct RwCamera;

// Frame-time limits, seconds.
constexpr float kFrameTimeFloor = 0.001f;
constexpr float kFrameTimeCeiling = 0.05f;
constexpr float kFrameTimeCeilingFinished = 0.066f;
constexpr float kFrameTimeScale = 1.0f;

// Once per frame, before anything else: refreshes the scene record's frame time.
void GameUpdateFrameTime(void);
// The stored frame time after a frame whose measured length was fMeasured seconds, from the
// previous stored value (clamped, scaled and averaged with the previous value).
float GameFrameTimeStep(float fPrevious, float fMeasured, int bBallFinished);
// The tick used for this frame: later than the previous one even within one millisecond.
uint32_t GameFrameTick(uint32_t uNow, uint32_t uPrevious);

void GameUpdateMatch(S_GameEngine* psEngine);
void GameRenderMatch(S_GameEngine* psEngine);
// Shows a camera's raster in the program window.
void GamePresentFrame(RwCamera* psCamera);

// The match render drops that many frames (set after loading and at each next ball).
void GameSkipRenderFrames(int iFrames);
int GameGetSkipRenderFrames(void);
// Frames counted by the match update in the current one-second window.
int GameGetFrameCounter(void);

// The ball's in-hand callback, and the bowler's ball position (metres) in a hand.
void BallFollowHand(S_Ball* psBall, float fFrameTime);
void BallGetBowlerHandPos(RwV3d* pvOut, S_GameEngine* psEngine, int iHand);
// Places the ball model; the matrix placed last (engine units).
void BallUpdateModel(S_GameEngine* psEngine);
const RwMatrix* BallGetModelMatrix(void);
