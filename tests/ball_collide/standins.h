// Stand-ins for the services the ball's collisions and the bone look-ups call (the engine
// world, the collision plugin, the skeletons, the boundary and the practice flag), each
// answering what a test sets, and a fixture around the scene record's live ball.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "lib/ball/ball.h"
#include "lib/ball/ball_local.h"
#include "lib/system/game/game.h"

struct S_TestTriangle {
    RwV3d vNormal;
    float fDistance;   // reported fraction along the line
};

struct S_TestScene {
    int bPractice = 0;
    std::vector<S_TestTriangle> asWorld;   // what the stadium world reports for any line
    int iWorldQueries = 0;
    RpIntersection sLastLine = {};
    RwMatrix amBones[kPlayerBones] = {};
    int bSkeleton = 0;               // slots have the skeleton above
    int iHierarchySlot = -1;         // last slot asked for
};
S_TestScene& TestScene();

class BallSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static S_GameEngine s_sEngine;
        s_sEngine = S_GameEngine{};
        theGame()->Engine = &s_sEngine;
        engine = &s_sEngine;
        ball = &s_sEngine.Ball;
        ASSERT_EQ(BallInitStyle(ball, 0), 1);
        ball->uFlags = BALL_STATE_FLYING;
        TestScene() = S_TestScene{};
        BoundarySetRadii(1000.0f, 1000.0f);
        BallSetCollisionFilter(nullptr);
    }
    void TearDown() override
    {
        theGame()->Engine = nullptr;
        BallSetCollisionFilter(nullptr);
    }

    S_GameEngine* engine = nullptr;
    S_Ball* ball = nullptr;
};
