// Private to the ball physics: the ground-throw and path-following steps that BallStep and
// BallUpdate dispatch to, and the services of other modules that the physics calls.
#pragma once

#include "lib/ball/ball.h"

void BallThrowPathStep(S_Ball* psBall, float fDt);
void BallPathFollowStep(S_Ball* psBall, float fDt);

// Services of the match scene, the replay system and fielding. Their owners' headers do not
// carry them yet; the declarations here are the owners' names and forms.
float AngleWrapDegrees(float fDegrees);          // into (-180, 180]
float WeatherWiseRandomFloat(float a, float b);  // b + r x (a - b), r from the twister
int ReplayIsPlaying(void);                       // non-zero during replay playback
int BoundaryIsInside(const RwV3d* pvPoint, float fMargin);   // inside the boundary ellipse
