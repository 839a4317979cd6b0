// Placeholders for what the ball's stadium collisions need from the match scene and the
// engine world, which are not built yet. Each logs once and answers "nothing there".
#include "lib/ball/ball.h"
#include "lib/ball/ball_local.h"
#include "lib/system/game/game.h"

// The world's polygons carry no materials yet: every stadium triangle counts as untextured.
PENDING_FN const char* BallWorldPolygonTextureName(RpWorld* pWorld, RpWorldSector* pSector, RwInt32 iPolygon)
{
    (void)pWorld;
    (void)pSector;
    (void)iPolygon;
    PENDING_LOG_ONCE("BallWorldPolygonTextureName");
    return nullptr;
}

// The scene record does not hold the stadium's alpha-blended objects yet.
PENDING_FN RpClump* BallSceneAlphaClump(S_GameEngine* psEngine)
{
    (void)psEngine;
    PENDING_LOG_ONCE("BallSceneAlphaClump");
    return nullptr;
}
