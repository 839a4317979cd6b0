// Private to the bowling code: services of other modules that it calls. Their owners'
// headers do not carry them yet; the declarations here are the owners' names and forms,
// to be dropped once those headers declare them.
#pragma once

#include "engine/src/plcore/plcore.h"

struct CRICKETMATCH;
struct S_GameEngine;
struct S_AnimationControl;

// Match clock: 1 for a one-day match of a club side (0 for a null record).
int MatchIsOneDay(const CRICKETMATCH* pMatch);

// Fielding: the fielding clock of the current ball (seconds since it was struck) and the
// fielding side's celebration or appeal of a reaction outcome.
float FieldingGetFieldingTime(void);
int FieldingCelebrate(int iKind);

// Animation controllers of the match scene (angles in degrees, positions in engine units).
S_AnimationControl* engineQueueAnimation(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags,
                                         float fAngle, const RwV3d* pvPos);
S_AnimationControl* engineCreateNextAnimationControl(S_GameEngine* psEngine, int iSlot, float fBlend);
int engineRemoveAnimation(S_GameEngine* psEngine, int iSlot, int iAnim, int iOccurrence);
RwV3d* engineGetPlayerPosition(S_GameEngine* psEngine, int iSlot);
