// Placeholders: the ball's collisions with the stadium, the practice net and the boundary
// rope are not built yet (they need the world's collision data). Each logs once and
// reports no contact, so the ball flies on as if nothing were in its way.
#include "lib/ball/ball.h"
#include "lib/system/game/game.h"

int BallCollideScene(float* pfFraction, S_GameEngine* psEngine, const RwV3d* pvPrevious,
                     const RwV3d* pvNew)
{
    PENDING_LOG_ONCE("BallCollideScene");
    if (pfFraction != nullptr)
        *pfFraction = 1.0f;
    return 0;
}

int BallCollideRope(S_Ball* psBall, const RwV3d* pvPrevious, const RwV3d* pvNew)
{
    PENDING_LOG_ONCE("BallCollideRope");
    return 0;
}
