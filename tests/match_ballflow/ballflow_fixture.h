// A scene record with a set-up ball, a clean ball flow, match record and stand-ins.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/game/game.h"
#include "tests/match_ballflow/standins.h"

class BallFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Static because theGame()->Engine and ball keep pointing at it after SetUp() returns; a
        // local would leave both dangling.
        static S_GameEngine s_sEngine;
        std::memset(&s_sEngine, 0, sizeof(s_sEngine));
        theGame()->Engine = &s_sEngine;
        theGame()->iZDir = 1;
        theGame()->iPitchCondition = 0;
        theGame()->sBowler.fBounceFactor = 1.0f;
        theGame()->sBowler.fSeamDeviation = 0.0f;
        theGame()->sBowlingAim.vAimPoint = {0, 0, 0};
        ball = &s_sEngine.Ball;
        BallInitStyle(ball, 0);
        ball->uFlags = BALL_STATE_FLYING;
        *BallFlowGet() = S_BallFlow{};
        BallSetPhase(BP_FINISHED);
        BallFlowGet()->iBallsPerOver = 6;
        std::memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        MatchGetRecord()->m_ucInningsCount = 2;
        MatchGetRecord()->m_sOversLimit = -1;
        MatchSetupGet()->m_sCompetition.eType = 0;
        StandIns() = S_StandIns{};
        PendingCallsReset();
        OverClearRuns();
        BallClearDismissalStreak();
        BallClearBoundaryStreak();
    }
    void TearDown() override { theGame()->Engine = nullptr; }

    // The ball just after a bounce at p with velocity v.
    void Bounced(RwV3d p, RwV3d v)
    {
        ball->vPos = p;
        ball->vVel = v;
        ball->vBouncePos = p;
        ball->vBounceVel = v;
        ball->BounceCounter = 1;
    }

    S_Ball* ball = nullptr;
};
