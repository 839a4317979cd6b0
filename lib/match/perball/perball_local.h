// Private to the per-ball set-up: services of other modules that it calls. Their owners'
// headers do not carry them yet; the declarations here are the owners' names and forms, to
// be dropped once those headers declare them.
#pragma once

struct CRICKETMATCH;

// Quick simulation: the ball model's outcome of one ball into the per-ball fields, and the
// bowler category (1 medium-fast, 2 wrist spin, 3 finger spin, 4 swing, 5 fast) of a bowler
// type 0..9.
void MatchSimulateBallOutcome(CRICKETMATCH* pMatch);
int MatchGetBowlerCategory(int iBowlerType);
