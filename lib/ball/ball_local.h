// Private to the ball physics: the ground-throw and path-following steps that BallStep and
// BallUpdate dispatch to, and the services of other modules that the physics calls.
#pragma once

#include "engine/plugin/collis/collis.h"
#include "engine/plugin/hanim/hanim.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/ball/ball.h"
#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/scene/scene.h"

// Ends any swing: no swing, no amount, no side or target.
void BallClearSwing(S_Ball* psBall);
void BallThrowPathStep(S_Ball* psBall, float fDt);
void BallPathFollowStep(S_Ball* psBall, float fDt);

// The name of the texture on a stadium polygon's material, or NULL when the polygon has no
// material or the material no texture.
const char* BallWorldPolygonTextureName(RpWorld* pWorld, RpWorldSector* pSector, RwInt32 iPolygon);
// The stadium's alpha-blended objects of the scene record, or NULL.
RpClump* BallSceneAlphaClump(S_GameEngine* psEngine);

// The response of the ball to one stadium triangle (normal in world space) by the class of
// the triangle's texture name (NULL: no material or texture), and to one triangle of the
// alpha objects; both change the velocity and spin only.
void BallWorldTriangleResponse(S_Ball* psBall, const RwV3d* pvNormal, const char* pszTexture);
void BallAlphaTriangleResponse(S_Ball* psBall, const RwV3d* pvNormal, float fRestitution);
