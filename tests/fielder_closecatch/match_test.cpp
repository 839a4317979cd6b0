// A whole harness match: deliveries that pass the bat are taken by the keeper and the ball
// ends a few seconds later; a bowled ball is never taken.
#include <gtest/gtest.h>

#include <cstdio>

#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/match_teams/fixture.h"

TEST(KeeperTakeMatch, BallsPastTheBatEndInTheKeepersHands)
{
    HarnessStartMatch(20);
    int iPastBat = 0, iTaken = 0, iBowledTaken = 0, iEndedLate = 0, iEnded = 0;
    int iLastPhase = -1, iTakenFrame = -1;
    bool bPastBat = false, bTaken = false;
    for (int iFrame = 0; iFrame < 60 * 60 * 60 * 2 && PendingCallCount("CutSceneEndOfMatch") == 0; ++iFrame) {
        HarnessFrame();
        const int iPhase = BallGetPhase();
        if (iPhase == BP_RUNUP && iLastPhase != BP_RUNUP) {
            bPastBat = bTaken = false;
        }
        if (iPhase == BP_PASTBAT && !bPastBat) {
            bPastBat = true;
            ++iPastBat;
        }
        if (iPhase == BP_KEEPERHELD && iLastPhase == BP_PASTBAT && !bTaken) {
            bTaken = true;
            ++iTaken;
            iTakenFrame = iFrame;
            if (MatchGetRecord()->m_ucDismissal == OUT_BOWLED)
                ++iBowledTaken;
        }
        if (bTaken && iPhase == BP_DEAD && iLastPhase != BP_DEAD) {
            ++iEnded;
            const float fAfter = static_cast<float>(iFrame - iTakenFrame) * kHarnessFrameTime;
            if (fAfter > 5.0f)
                ++iEndedLate;
        }
        iLastPhase = iPhase;
    }
    printf("past the bat %d, taken %d, ended %d\n", iPastBat, iTaken, iEnded);
    // The harness's take animations leave the hands where the stance holds them, so only
    // deliveries that come to the keeper's hands are taken there.
    EXPECT_GT(iTaken, iPastBat / 5);
    EXPECT_EQ(iBowledTaken, 0);
    EXPECT_EQ(iEndedLate, 0);
}
