// Private to the per-ball set-up: the quick simulation's ball outcome and bowler category
// it calls.
#pragma once

#include "lib/match/pending/pending.h"
#include "lib/match/sim/sim.h"
