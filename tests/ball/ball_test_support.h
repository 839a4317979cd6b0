// Shared by the ball physics tests: switches for the stand-ins and a ball fixture.
#pragma once

#include <gtest/gtest.h>

#include "lib/ball/ball.h"
#include "lib/system/game/game.h"
#include "tests/ball/standins.h"

// A scene record with a freshly set-up ball, free in the air and unhurried.
class BallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static S_GameEngine s_sEngine;
        s_sEngine = S_GameEngine{};
        theGame()->Engine = &s_sEngine;
        ball = &s_sEngine.Ball;
        ASSERT_EQ(BallInitStyle(ball, 0), 1);
        ball->uFlags = BALL_STATE_FLYING;
        g_iTestReplayPlaying = 0;
        BoundarySetRadii(1000.0f, 1000.0f);
    }
    void TearDown() override { theGame()->Engine = nullptr; }

    // Frames of dt until the low 16 bits say at rest, or the time limit; the time taken.
    float RunUntilRest(float fDt, float fLimit)
    {
        float t = 0.0f;
        while (t < fLimit && (ball->uFlags & 0xffffu) != BALL_STATE_AT_REST) {
            BallUpdate(ball, nullptr, fDt);
            t += fDt;
        }
        return t;
    }

    S_Ball* ball = nullptr;
};
