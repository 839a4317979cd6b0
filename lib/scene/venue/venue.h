// The venue and its props in the scene record: the stadium world with its dictionary and
// extra model, the practice net's shadow, the video screen, the stadium flags, the flood
// lights, the pitch with its advertising and grass, the sky, the boundary rope, the ball,
// the main lights and the stumps with their shadow casters. Each loader reads its files
// from the paths of the venue (the pack through the engine's file interface), frees every
// path before it returns and leaves its slots NULL for what it could not read; the unloads
// (declared with the scene's other unloads in scene.h) empty the slots again.
#pragma once

#include "lib/scene/scene.h"

struct S_GameEngine;

// 1 when the match set-up has no overs limit or is a practice session, else 0.
int GameIsUnlimitedOversOrPractice(void);
// The venue id of the match set-up.
int GameGetStadium(void);

// Loaders: 1, or 0 after a log line (a NULL scene record logs its invalid-pointer line).
// The stadium: dictionary, world, the net's shadow in practice and the extra model when
// the ground has one. 0 at once when the dictionary or the world is not in the pack.
int LoadStadium(S_GameEngine* psEngine, int iVenue);
// The video screen; 1 also for a ground without one; 0 while the slot is still filled.
int LoadVideo(S_GameEngine* psEngine, int iVenue);
// The waving flags over the stands; always 1.
int CreateAnimatedStadiumFlags(S_GameEngine* psEngine, int iVenue);
// The flood lights' flares, only under a night or evening sky; always 1.
int CreateFloodLights(S_GameEngine* psEngine, int iVenue);
// Pitch model, dictionary, advertising and the two grass textures; goes on after a
// failed model.
int LoadPitch(S_GameEngine* psEngine, int iVenue, int iPitch);
// The sky of a sky kind; its two textures are renamed "skyA" and "skyB". No dictionary
// is current afterwards.
int LoadSky(S_GameEngine* psEngine, int iVenue, int iSky);
// The boundary rope, turned a quarter about y.
int LoadBoundary(S_GameEngine* psEngine, int iVenue);
// The ball: the white ball (ball B) for limited overs, its texture named as the model
// expects; variant 1 to 3 an older ball.
int LoadBall(S_GameEngine* psEngine, int iVenue, uint8_t ucVariant, uint8_t ucBallB);
// Four directional lights: the grey main light and three black ones that only give the
// night's shadows their directions.
int LoadMainLights(S_GameEngine* psEngine);
// Two wickets of bails and stumps (clones of one bail and one stump), their five shadow
// casters, the dictionary of the design and the stumps' break motions.
int LoadStumps(S_GameEngine* psEngine, int iVenue, uint8_t ucLimited);
int LoadStumpShadows(S_GameEngine* psEngine, int iVenue);
void UnloadStumpShadows(S_GameEngine* psEngine);

// The stadium's alpha-tested objects the ball can strike (the extra model), or NULL.
RpClump* BallSceneAlphaClump(S_GameEngine* psEngine);

// The practice net's shadow, NULL outside practice.
RpClump* VenueGetNetShadow(void);
