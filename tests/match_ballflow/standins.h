// Switches and records of the ball flow tests' stand-ins for services not built yet.
#pragma once

#include <vector>

#include "engine/src/plcore/plcore.h"

struct S_Ball;

struct S_DustCall {
    uint32_t uColour;
    float fRate;
    RwV3d vStart;
    RwV3d vEnd;
    float fSize;
};

struct S_StandIns {
    std::vector<S_DustCall> dust;
    int iFollowHandCalls = 0;
    int iStumpsTests = 0;
    uint32_t uFlagsAtStumpsTest = 0;   // the ball's flags while the stumps were tested
    int bFieldedAtStumpsTest = 0;      // the fielded flag while the stumps were tested
    int iCursorOffCalls = 0;
    int abWicketBroken[2] = {0, 0};    // +z end, -z end
    RwV3d vKeeper = {0, 0, 0};         // engine units
    bool bKeeperPlaced = true;
    int bEndOfInnings = 0;
    float fBoundaryRadius = 70.0f;
};

// Reset before every test.
S_StandIns& StandIns();
