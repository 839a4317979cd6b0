// Private to the running between the wickets: services of other modules that it calls.
// Their owners' headers do not carry them yet; the declarations here are the owners' names
// and forms, to be dropped once those headers declare them.
#pragma once

#include "engine/src/plcore/plcore.h"


// Fielding and player control: whether the side in the field fields by hand, the fielder
// going for the ball (slot, 0 none) with his intercept time (s) and point (m), whether the
// batsmen may run now, the boundary flags, the field state's search flag, the fielding clock
// (s), sending the bowler to his stumps, and the batsmen's player-control slots.
int FieldingIsManual(void);
int FieldingGetActiveFielder(void);
float FieldingGetInterceptTime(void);
RwV3d* FieldingGetInterceptPoint(RwV3d* pvOut);
int FieldingBlocksRun(void);
int FieldingIsBoundary(void);
int FieldingIsBallOnTheFull(void);
float FieldingGetFieldingTime(void);
void FieldingMoveBowlerToStumps(void);
void PlayerCtrlSetSlotOn(int iSlot);
void PlayerCtrlSetSlotOff(int iSlot);

// Commentary: one more run run, and the last ball of a limited innings.
void CommentaryCountRun(void);
int LastBallOfInnings(void);
