// A harness match under the computer's fielding: lofted balls a fielder gets under are
// caught and credited to him, and gathered balls go back to one of the ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/plugin/random/random.h"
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
    int iInnings;    // the innings it was taken in
};

// A catch that ends an innings is booked on that innings' card, which the record no longer
// shows once the sides have changed over.
constexpr int kBookedOnClosedCard = -2;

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

struct S_FieldingMatchCounts {
    int iThrows = 0, iBowlerThrows = 0, iStaleResets = 0;
    std::vector<S_MatchCatch> asCatches;
};

void PlayFieldingMatch(uint32_t uSeed, S_FieldingMatchCounts* ps)
{
    HarnessStartMatch(HarnessShortForm() ? 2 : 20);
    RpRandomSeedMT(uSeed);
    CRICKETMATCH* m = MatchGetRecord();
    int iLastPhase = -1, iLastDismissal = 0;
    std::vector<S_MatchCatch>& asCatches = ps->asCatches;
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    for (int iFrame = 0; iFrame < 60 * 60 * 60 * 4 && !HarnessMatchEnded(&sEnd); ++iFrame) {
        HarnessFrame();
        const int iPhase = BallGetPhase();
        if (iPhase == BP_RETURNED && iLastPhase != BP_RETURNED) {
            ++ps->iThrows;
            // A bowler who fields the ball returns it to the keeper's end, never to himself.
            if (FieldingGetActiveFielder() == FIELD_SLOT_BOWLER) {
                ++ps->iBowlerThrows;
                EXPECT_GT(g_psField->vThrowTarget.z * static_cast<float>(theGame()->iZDir), 5.0f);
            }
        }
        // A restart before the batsmen ran marks its own ball only: the next delivery starts
        // with the mark clear, or the bowler would never field again.
        if (iPhase == BP_DELIVERED && iLastPhase != BP_DELIVERED)
            ps->iStaleResets += FieldingGetResetFlag() != 0 ? 1 : 0;
        iLastPhase = iPhase;
        if (m->m_ucDismissal == OUT_CAUGHT && iLastDismissal != OUT_CAUGHT)
            asCatches.push_back({m->m_sCatcherId, ChaserPlayerId(), -1, m->m_cInnings});
        // The card is booked at the end of the ball, before the next one clears the record.
        if (iLastDismissal == OUT_CAUGHT && m->m_ucDismissal != OUT_CAUGHT && !asCatches.empty())
            asCatches.back().iCredited = asCatches.back().iInnings == m->m_cInnings
                                             ? CatchesOnCard(m, asCatches.back().iCatcherId)
                                             : kBookedOnClosedCard;
        iLastDismissal = m->m_ucDismissal;
    }
    // A catch that ends the match is booked with it: no next ball clears the record first.
    if (iLastDismissal == OUT_CAUGHT && !asCatches.empty() && asCatches.back().iCredited == -1)
        asCatches.back().iCredited = asCatches.back().iInnings == m->m_cInnings
                                         ? CatchesOnCard(m, asCatches.back().iCatcherId)
                                         : kBookedOnClosedCard;
}

bool AnyCatchChecked(const S_FieldingMatchCounts& s)
{
    for (const S_MatchCatch& c : s.asCatches)
        if (c.iCredited != kBookedOnClosedCard)
            return true;
    return false;
}

}  // namespace

// Catches on the full and the bowler's own fielding are rare in the harness (about one of each
// in a 20-over match), so seeded matches are played until both have been seen. The short form
// plays one match of two overs a side, where they may not come: what it has is checked.
TEST(FieldingMatch, LoftedBallsAreCaughtAndGatheredBallsThrownBack)
{
    S_FieldingMatchCounts s;
    const bool bWhole = !HarnessShortForm();
    for (uint32_t uSeed = 4321; uSeed < (bWhole ? 4325u : 4322u) && (s.iBowlerThrows == 0 || !AnyCatchChecked(s));
         ++uSeed)
        PlayFieldingMatch(uSeed, &s);
    EXPECT_EQ(s.iStaleResets, 0) << "deliveries that began marked by an earlier ball's restart";
    if (bWhole) {
        EXPECT_GE(s.iThrows, 5);
        EXPECT_GE(s.iBowlerThrows, 1) << "the bowler fielded nothing in the whole match";
        ASSERT_TRUE(AnyCatchChecked(s)) << "no lofted ball was caught in the whole match";
    }
    // A skier taken where it came down by the keeper or a close catcher was never chased (no
    // active fielder); every chased catch is the chaser's own.
    int iChased = 0;
    for (const S_MatchCatch& c : s.asCatches) {
        EXPECT_NE(c.iCatcherId, 0);
        if (c.iChaserId != -1) {
            ++iChased;
            EXPECT_EQ(c.iCatcherId, c.iChaserId);
        }
        if (c.iCredited != kBookedOnClosedCard)
            EXPECT_GE(c.iCredited, 1) << "catcher " << c.iCatcherId;
    }
    if (bWhole)
        EXPECT_GE(iChased, 1) << "no catch came from a chase";
}
