// What the end of a ball uses of the end of over, innings and match, and of the clock.
#pragma once

#include "lib/match/clock/clock.h"
#include "lib/match/endover/endover.h"
