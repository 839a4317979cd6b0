// A harness match under the computer's fielding: lofted balls a fielder gets under are
// caught and credited to him, and gathered balls go back to one of the ends.
#include <gtest/gtest.h>

#include <vector>

#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/match_teams/fixture.h"

namespace {

struct S_MatchCatch {
    int iCatcherId;
    int iChaserId;   // the player the chase sent to the ball
    int iCredited;   // his catches on the fielding side's card once the ball is booked
};

int ChaserPlayerId(void)
{
    const S_Fielder* psFielder = FieldingFielderOfSlot(FieldingGetActiveFielder());
    return psFielder != nullptr && psFielder->psPlayer != nullptr ? psFielder->psPlayer->m_usId : -1;
}

int CatchesOnCard(CRICKETMATCH* m, int iId)
{
    CRICKETPLAYER* p = ScorecardFindPlayer(MatchGetBowlingCard(m), iId);
    return p != nullptr ? static_cast<int>(PlayerFieldGet(p, matchfield::kCatches)) : -1;
}

}  // namespace

TEST(FieldingMatch, LoftedBallsAreCaughtAndGatheredBallsThrownBack)
{
    HarnessStartMatch(20);
    CRICKETMATCH* m = MatchGetRecord();
    int iThrows = 0, iLastPhase = -1, iLastDismissal = 0, iBowlerThrows = 0;
    std::vector<S_MatchCatch> asCatches;
    for (int iFrame = 0; iFrame < 60 * 60 * 60 * 4 && PendingCallCount("CutSceneEndOfMatch") == 0; ++iFrame) {
        HarnessFrame();
        const int iPhase = BallGetPhase();
        if (iPhase == BP_RETURNED && iLastPhase != BP_RETURNED) {
            ++iThrows;
            // A bowler who fields the ball returns it to the keeper's end, never to himself.
            if (FieldingGetActiveFielder() == FIELD_SLOT_BOWLER) {
                ++iBowlerThrows;
                EXPECT_GT(g_psField->vThrowTarget.z * static_cast<float>(theGame()->iZDir), 5.0f);
            }
        }
        iLastPhase = iPhase;
        if (m->m_ucDismissal == OUT_CAUGHT && iLastDismissal != OUT_CAUGHT)
            asCatches.push_back({m->m_sCatcherId, ChaserPlayerId(), -1});
        // The card is booked at the end of the ball, before the next one clears the record.
        if (iLastDismissal == OUT_CAUGHT && m->m_ucDismissal != OUT_CAUGHT && !asCatches.empty())
            asCatches.back().iCredited = CatchesOnCard(m, asCatches.back().iCatcherId);
        iLastDismissal = m->m_ucDismissal;
    }
    EXPECT_GE(iThrows, 5);
    EXPECT_GE(iBowlerThrows, 1) << "the bowler fielded nothing in the whole match";
    ASSERT_FALSE(asCatches.empty()) << "no lofted ball was caught in the whole match";
    for (const S_MatchCatch& c : asCatches) {
        EXPECT_NE(c.iCatcherId, 0);
        EXPECT_EQ(c.iCatcherId, c.iChaserId);
        EXPECT_GE(c.iCredited, 1) << "catcher " << c.iCatcherId;
    }
}
