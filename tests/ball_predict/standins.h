// Stand-ins for the services of modules not built yet that the ball physics calls, and a
// fixture with a scene record around a freshly set-up ball.
#pragma once

#include <gtest/gtest.h>

#include "lib/ball/ball.h"
#include "lib/system/game/game.h"

extern int g_bTestPractice;            // what MatchSetupIsPractice answers

class BallPredictTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static S_GameEngine s_sEngine;
        s_sEngine = S_GameEngine{};
        theGame()->Engine = &s_sEngine;
        ball = &s_sEngine.Ball;
        ASSERT_EQ(BallInitStyle(ball, 0), 1);
        ball->uFlags = BALL_STATE_FLYING;
        BoundarySetRadii(1000.0f, 1000.0f);
        g_bTestPractice = 0;
    }
    void TearDown() override { theGame()->Engine = nullptr; }

    S_Ball* ball = nullptr;
};
