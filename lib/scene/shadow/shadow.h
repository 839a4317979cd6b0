// The match scene's shadows, governed by the Shadows display option (0 off, 1 simple,
// 2 complex): the players' planar shadows (the team's shadow description, filled here by
// shadow mode), the stadium's shadow laid over the playing area, the bats' and stumps'
// shadows rendered each frame from the main light, and the ball's dark disc.
#pragma once

#include <cstdint>

#include "engine/plugin/team/team.h"
#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"

struct S_GameEngine;

// ---------------------------------------------------------------------------------------
// The players' planar shadows

// The team's shadow description: four light frames, four strengths, the ground frame, the
// light count and the shadow slot.
RpTeamShadows* engineGetTeamShadows(S_GameEngine* psEngine);
// Shadow modes: 0 off, 1 and 2 one far light, 3 and 4 four near lights; strength s gives
// every light 1 - s. Mode 0 keeps the slot.
void engineSetShadowMode(S_GameEngine* psEngine, float fStrength, int iMode);
// Makes the ground frame (at height 0.002) and the four light frames: one light, slot 6.
void engineInitTeamShadows(S_GameEngine* psEngine);
// One light far back along the main light's beam, strength 1 - s, slot 6.
void engineSetSunShadow(S_GameEngine* psEngine, float fStrength);
void engineDestroyTeamShadowFrames(S_GameEngine* psEngine);

// ---------------------------------------------------------------------------------------
// Projected shadows

// A ground rectangle from (x0, z0) to (x1, z1) at height y (engine units).
struct S_ShadowBox {
    float x0, z0, x1, z1, y;
};

// The shadow cameras and rasters (one module-wide set).
struct S_ShadowState {
    RwCamera* pWorldCamera;      // parallel, own frame and Z raster, in the world
    RwRaster* pWorldRaster;      // made for each build, destroyed by its conversion
    RwTexture* pWorldTexture;    // the stadium's shadow, kept between builds
    RwCamera* pCasterCamera;
    RwRaster* pCasterRaster;     // the caster camera's frame raster
    RwRaster* pCurrentCaster;    // what the last caster render produced
    int32_t iWorldExponent;      // 10 with complex shadows, else 8
    int32_t iCasterExponent;     // 8 with complex shadows, else 7
    float fShadowAlpha;          // 0.5 until the lighting sets it
};
const S_ShadowState* engineGetShadowState(void);

// Makes the shadow cameras and rasters; 1, or 0 at the first part that cannot be made.
int engineCreateShadows(S_GameEngine* psEngine);
void engineDestroyShadows(S_GameEngine* psEngine);
// Renders the stadium from the main light into the world shadow (not with shadows off);
// Refresh only when a world shadow already exists.
void engineBuildWorldShadow(S_GameEngine* psEngine);
void engineRefreshWorldShadow(S_GameEngine* psEngine);
void engineSetShadowAlpha(float fAlpha);
float engineGetShadowAlpha(void);
// Lays the world shadow over the playing area (not under cloud, at night or in the evening).
void engineRenderPlayerShadows(S_GameEngine* psEngine);
// Lays a shadow raster, as seen by a shadow camera, over a ground box: darkening where the
// raster is white by |alpha| (alpha < 0 darkens by the colour itself). Nothing with shadows
// off.
void engineProjectShadow(RwCamera* pCamera, RwRaster* pRaster, const S_ShadowBox* psBox, float fAlpha);
// Renders a clump unlit from directional light i into the caster raster, white on black;
// 0, or -1 without the clump, the light or the caster camera.
int engineRenderShadowCaster(S_GameEngine* psEngine, RpClump* pClump, int iLight);

// The bats' shadows (bat 0 only in practice); 0, or -1 without bat model 0.
int engineRenderBatShadows(S_GameEngine* psEngine, int iLight);
// The stumps' and bails' shadows of wicket 0, and wicket 1 when iWickets is 2; 0.
int engineRenderPlayerShadowCasters(S_GameEngine* psEngine, int iLight, int iWickets);
// The ball's disc; 0, or -1 without a ball model.
int engineRenderBallShadow(S_GameEngine* psEngine, int iIgnored);
// The disc's 36 triangles (108 vertices) for the ball as it is now; 0 when no disc is
// drawn (no ball model, or the ball is carried).
constexpr int kBallShadowVertices = 108;
int engineBuildBallShadow(S_GameEngine* psEngine, RwIm3DVertex* pVertices);
