// Private to the ball flow: services of other modules that it calls. Their owners'
// headers do not carry them yet; the declarations here are the owners' names and forms,
// to be dropped once those headers declare them.
#pragma once

#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/pending/pending.h"
#include "lib/match/endover/endover.h"
#include "lib/scene/scene.h"

struct S_Ball;
struct S_GameEngine;
struct S_Wicket;


// In-game frame: places a carried ball in its holder's hand.
void BallFollowHand(S_Ball* psBall, float fFrameTime);

// Wickets.
S_Wicket* WicketGetPosZEnd(void);
S_Wicket* WicketGetNegZEnd(void);
int WicketIsBroken(const S_Wicket* psWicket);
void WicketStumpsHitTest(void);


