// A thousand deliveries of mixed lines, lengths, speeds and bowlers to the computer
// batsman on normal difficulty in a 50-over match, scored by a plain model of the field.
//
// The field model: a ball off the middle of the bat is worth runs by how fast it leaves
// along the ground (0 below 8 m/s, 1 below 14, 2 below 20, else a boundary four), a
// lofted ball carrying beyond 65 m is six, a lofted ball landing in the field between 15 m
// and 65 m is caught one time in six, an edge is caught one time in three, and a ball the
// bat missed that crosses the stumps' line inside the stumps and below the bails is
// bowled.
//
// Bounds: a one-day side scores between about 4 and 6 an over; the crude field model
// allows 2.5 to 9. Batsmen in one-day matches last some 30 to 60 balls each; the bounds
// here are one dismissal in 12 to 250 balls. A batsman who never connects, or connects
// with everything, falls outside them.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/batsman/stroke_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"
#include "tests/batsman_stroke/stroke_support.h"

namespace {

constexpr int kDeliveries = 1000;

struct S_Tally {
    int iRuns = 0;
    int iOut = 0;
    int iHit = 0;
    int iBody = 0;
    int iPassed = 0;
    int iEdges = 0;
};

float Chance(void)
{
    return RandomFloat(0.0f, 1.0f);
}

void Score(S_Tally* psTally, const S_Batsman* psStriker, const RwV3d& vLaunch)
{
    ++psTally->iHit;
    if (psStriker->bEdgeApplied || psStriker->bBatPadApplied) {
        ++psTally->iEdges;
        if (Chance() < 1.0f / 3.0f)
            ++psTally->iOut;
        return;
    }
    const float fHorizontal = sqrtf(vLaunch.x * vLaunch.x + vLaunch.z * vLaunch.z);
    const float fUp = vLaunch.y;
    if (fUp > 3.0f) {
        const float fCarry = 2.0f * fUp * fHorizontal / 9.8f;
        if (fCarry > 65.0f) {
            psTally->iRuns += 6;
            return;
        }
        if (fCarry > 15.0f && Chance() < 1.0f / 6.0f) {
            ++psTally->iOut;
            return;
        }
    }
    psTally->iRuns += fHorizontal < 8.0f ? 0 : (fHorizontal < 14.0f ? 1 : (fHorizontal < 20.0f ? 2 : 4));
}

TEST(ComputerBatting, PlausibleOneDayRateOverAThousandDeliveries)
{
    S_Tally sTally;
    for (int i = 0; i < kDeliveries; ++i) {
        ResetStrokeWorld(1000u + (unsigned)i, 50, 1);
        MakeStriker(i % 5 == 0);
        MakeBowler(i % 10);
        const RwV3d vPitch = {RandomFloat(-0.5f, 0.6f), 0.0f, RandomFloat(1.5f, 9.5f)};
        Bowl(vPitch, RandomFloat(20.0f, 38.0f));
        S_Batsman* psStriker = &theGame()->asBatsmen[0];
        S_Ball* psBall = &theGameEngine()->Ball;
        bool bBowled = false;
        RwV3d vLaunch = {0.0f, 0.0f, 0.0f};
        for (int iFrame = 0; iFrame < 150 && psStriker->iState != BATSMAN_STATE_FINISHED; ++iFrame) {
            const RwV3d vBefore = psBall->vPos;
            const int iStateBefore = psStriker->iState;
            StepFrame();
            if (psStriker->iState == BATSMAN_STATE_HIT && iStateBefore != BATSMAN_STATE_HIT)
                vLaunch = psBall->vVel;
            if (psStriker->iState != BATSMAN_STATE_HIT && vBefore.z < 10.06f &&
                psBall->vPos.z >= 10.06f) {
                const float f = (10.06f - vBefore.z) / (psBall->vPos.z - vBefore.z);
                const float x = vBefore.x + (psBall->vPos.x - vBefore.x) * f;
                const float y = vBefore.y + (psBall->vPos.y - vBefore.y) * f;
                if (fabsf(x) < 0.115f + kBallRadiusM && y < 0.71f + kBallRadiusM)
                    bBowled = true;
            }
        }
        if (psStriker->iState == BATSMAN_STATE_FINISHED && BallGetPhase() == BP_STRUCK) {
            Score(&sTally, psStriker, vLaunch);
        } else {
            if (BallGetPhase() == BP_OFFBODY || BallGetPhase() == BP_OFFBODYLOOSE)
                ++sTally.iBody;
            else
                ++sTally.iPassed;
            if (bBowled)
                ++sTally.iOut;
        }
    }
    const float fPerOver = (float)sTally.iRuns * 6.0f / (float)kDeliveries;
    const float fBallsPerOut = sTally.iOut > 0 ? (float)kDeliveries / (float)sTally.iOut : 1.0e9f;
    RecordProperty("runs", sTally.iRuns);
    RecordProperty("dismissals", sTally.iOut);
    printf("runs %d (%.2f an over), dismissals %d, hit %d, edges %d, body %d, passed %d\n",
           sTally.iRuns, fPerOver, sTally.iOut, sTally.iHit, sTally.iEdges, sTally.iBody,
           sTally.iPassed);
    EXPECT_GE(fPerOver, 2.5f);
    EXPECT_LE(fPerOver, 9.0f);
    EXPECT_GE(fBallsPerOut, 12.0f);
    EXPECT_LE(fBallsPerOut, 250.0f);
}

}  // namespace
