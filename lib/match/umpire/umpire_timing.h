// The moments of the umpire's decisions: in each of the bowler's appeal animations, when the
// umpire gives the batsman out. The game signals at these moments and the demo data generator
// makes every appeal last beyond them, so both include this header.
#pragma once

#include <cstdint>

struct S_UmpireDecisionMoment {
    int32_t iAnim;
    float fMoment;  // seconds into the appeal
};
constexpr int kUmpireDecisionMoments = 5;
inline constexpr S_UmpireDecisionMoment g_asUmpireDecisionMoments[kUmpireDecisionMoments] = {
    {199, 1.8333334f}, {220, 1.8333334f}, {200, 1.6666666f}, {219, 2.1666667f}, {221, 1.6f},
};
