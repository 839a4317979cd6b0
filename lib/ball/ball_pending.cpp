// Placeholders for what the ball's stadium collisions need from the match scene, which is
// not built yet. Each logs once and answers "nothing there".
#include "lib/ball/ball.h"
#include "lib/ball/ball_local.h"
#include "lib/system/game/game.h"

// The scene record does not hold the stadium's alpha-blended objects yet.
PENDING_FN RpClump* BallSceneAlphaClump(S_GameEngine* psEngine)
{
    (void)psEngine;
    PENDING_LOG_ONCE("BallSceneAlphaClump");
    return nullptr;
}
