// A harness match under the computer's fielding: gathered balls go back to one of the ends.
#include <gtest/gtest.h>

#include "lib/match/ballflow/ballflow.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/match_teams/fixture.h"

TEST(FieldingMatch, GatheredBallsAreThrownBack)
{
    HarnessStartMatch(20);
    int iThrows = 0, iLastPhase = -1;
    for (int iFrame = 0; iFrame < 60 * 60 * 60 * 4 && PendingCallCount("CutSceneEndOfMatch") == 0; ++iFrame) {
        HarnessFrame();
        const int iPhase = BallGetPhase();
        if (iPhase == BP_RETURNED && iLastPhase != BP_RETURNED)
            ++iThrows;
        iLastPhase = iPhase;
    }
    EXPECT_GE(iThrows, 5);
}
