// Ball physics: the ball's state record and its flight step.
// Only the record's place in the scene record exists so far; the ball physics fills it.
#pragma once

#include <cstdint>

// Placeholder record, still to be filled in by the ball physics: it reserves the ball
// state's place inside the scene record so that the record's layout compiles.
struct S_Ball {
    int32_t iPending;
};
