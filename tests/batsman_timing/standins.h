// What the timing, collision, outcome and confidence tests put in place of the services
// these batting parts call elsewhere: each answers from the values below, which a test
// sets, and notes what was asked of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/src/plcore/plcore.h"
#include "lib/ball/ball.h"

struct S_PlayWorld {
    // Bowling and pitch
    int bPace = 1;
    int iBowlerType = 8;
    RwV3d vAim = {0.0f, 0.0f, 0.0f};
    int iWear = 1;
    int iMaxWear = 13;
    int iReaction = 0;
    // Match and flow
    int iPhase = 3;
    int bPractice = 0;
    // Umpire
    int bWouldHitWide = 0;    // answer for a radius of 0.06
    int bWouldHit = 0;        // answer for a radius of 0.03
    std::vector<float> afWouldHitRadii;
    std::vector<int> aiDismissals;
    // Scene: bones in metres, one orientation for all, bat pose
    RwV3d avBones[25] = {};
    RwMatrix mBone = {{1.0f, 0.0f, 0.0f}, 0, {0.0f, 1.0f, 0.0f}, 0, {0.0f, 0.0f, 1.0f}, 0,
                      {0.0f, 0.0f, 0.0f}, 0};
    RwV3d avPlayerPos[15] = {};
    int bBat = 0;
    RwV3d vBatPos = {0.0f, 0.0f, 0.0f};   // scene units
    RwMatrix mBat = {{1.0f, 0.0f, 0.0f}, 0, {0.0f, 1.0f, 0.0f}, 0, {0.0f, 0.0f, 1.0f}, 0,
                     {0.0f, 0.0f, 0.0f}, 0};
    float fBatLength = 0.0f;
    // The predicted ball path: position at time t
    std::function<RwV3d(float)> fnPath;
    // The ball sweep of this frame, as the ball flow forms it
    RwV3d vSweepFrom = {0.0f, 0.0f, 0.0f};
    RwV3d vSweepTo = {0.0f, 0.0f, 0.0f};
    // What was done
    std::vector<std::string> asCalls;
    std::vector<int> aiAudio;
    std::vector<int> aiRumble;
    std::vector<int> aiContactSounds;
    std::vector<int> aiStrokes;
    int iLbwGiven = 0;
    int iLbwNotGiven = 0;
    float fDeadTimer = -1.0f;
    int iSetPhase = -1;
    RwV3d vFlightPos = {0.0f, 0.0f, 0.0f};
    RwV3d vFlightVel = {0.0f, 0.0f, 0.0f};
    int iFlights = 0;
    int iSteps = 0;
};

S_PlayWorld& World(void);
// Clears the world, the match record, the game record and the scene record, and hangs the
// scene record on the game record.
void ResetWorld(void);
