// Private to the ball flow: services of other modules that it calls. Their owners'
// headers do not carry them yet; the declarations here are the owners' names and forms,
// to be dropped once those headers declare them.
#pragma once

#include "lib/match/ballflow/ballflow.h"

struct S_Ball;
struct S_GameEngine;
struct S_Wicket;

// Match scene: dust particles (engine units; colour with alpha in the top byte) and the
// player's root position (engine units; NULL when the slot has no player).
void DustEmit(uint32_t uColour, float fRate, const RwV3d* pvStart, const RwV3d* pvEnd, float fSize);
RwV3d* engineGetPlayerPosition(S_GameEngine* psEngine, int iSlot);

// In-game frame: places a carried ball in its holder's hand.
void BallFollowHand(S_Ball* psBall, float fFrameTime);

// Wickets.
S_Wicket* WicketGetPosZEnd(void);
S_Wicket* WicketGetNegZEnd(void);
int WicketIsBroken(const S_Wicket* psWicket);
void WicketStumpsHitTest(void);

// Fielding: the keyless cursor and the boundary ellipse (margin in metres).
void CursorSetCpuSlotActive(int iOn);
int BoundaryIsInside(const RwV3d* pvPoint, float fMargin);

// End of innings: 1 when the innings is all out or declared.
int MatchIsEndOfInnings(void);
