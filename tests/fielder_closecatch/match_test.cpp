// Whole harness matches between rated sides, whose strokes are edged and missed as the game's
// own sides' are: deliveries that pass the bat are taken by the keeper and the ball ends a few
// seconds later, a bowled ball is never taken, and real edges are caught by the keeper and the
// slips and credited to the catcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/match_teams/fixture.h"

namespace {

int OversBowled(const CRICKETMATCH* m)
{
    return m->m_asOvers[0] + m->m_asOvers[1] + m->m_asOvers[2] + m->m_asOvers[3];
}

// The slot of the fielding side's player with that id, -1 when none.
int CloseMatchSlotOf(int iId)
{
    for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_KEEPER; ++iSlot) {
        const S_Fielder* ps = FieldingFielderOfSlot(iSlot);
        if (ps != nullptr && ps->psPlayer != nullptr && ps->psPlayer->m_usId == iId)
            return iSlot;
    }
    return -1;
}

// The catches on the card of innings i's fielding side of the player with that id.
int CloseMatchCatchesOnCard(CRICKETMATCH* m, int i, int iId)
{
    CRICKETPLAYER* p = ScorecardFindPlayer(m->m_asBowling[i], iId);
    return p != nullptr ? static_cast<int>(PlayerFieldGet(p, matchfield::kCatches)) : -1;
}

}  // namespace

TEST(KeeperTakeMatch, BallsPastTheBatEndInTheKeepersHands)
{
    // (The short form: two overs a side, too few balls for the shares.)
    const bool bWhole = !HarnessShortForm();
    ASSERT_NE(HarnessStartRatedMatch(bWhole ? 20 : 2, TEAM_ENGLAND, TEAM_AUSTRALIA, 3), nullptr);
    int iPastBat = 0, iTaken = 0, iBowled = 0, iBowledTaken = 0, iEndedLate = 0, iEnded = 0, iStumped = 0;
    int iLastPhase = -1, iTakenFrame = -1;
    bool bPastBat = false, bTaken = false, bEnded = false, bStumped = false, bBowled = false;
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    for (int iFrame = 0; iFrame < 60 * 60 * 60 * 2 && !HarnessMatchEnded(&sEnd); ++iFrame) {
        HarnessFrame();
        const int iPhase = BallGetPhase();
        // The ball is over once it is dead, finished or the next ball is on its way. A stumping
        // ends it on the dead countdown, which goes dead and finishes it in one step, so its
        // dead phase is never seen between frames, and the next ball clears the dismissal.
        bStumped = bStumped || (bTaken && MatchGetRecord()->m_ucDismissal == OUT_STUMPED);
        const bool bOver = iPhase == BP_DEAD || iPhase == BP_FINISHED || iPhase == BP_RUNUP || iPhase == BP_IDLE;
        if (bTaken && !bEnded && bOver) {
            bEnded = true;
            ++iEnded;
            iStumped += bStumped ? 1 : 0;
            const float fAfter = static_cast<float>(iFrame - iTakenFrame) * kHarnessFrameTime;
            if (fAfter > 5.0f)
                ++iEndedLate;
        }
        if (iPhase == BP_RUNUP && iLastPhase != BP_RUNUP) {
            iBowled += bPastBat && bBowled ? 1 : 0;
            bPastBat = bTaken = bEnded = bStumped = bBowled = false;
        }
        if (iPhase == BP_PASTBAT && !bPastBat) {
            bPastBat = true;
            ++iPastBat;
        }
        bBowled = bBowled || MatchGetRecord()->m_ucDismissal == OUT_BOWLED;
        if (iPhase == BP_KEEPERHELD && iLastPhase == BP_PASTBAT && !bTaken) {
            bTaken = true;
            ++iTaken;
            iTakenFrame = iFrame;
            if (MatchGetRecord()->m_ucDismissal == OUT_BOWLED)
                ++iBowledTaken;
        }
        iLastPhase = iPhase;
    }
    printf("past the bat %d (bowled %d), taken %d, ended %d (stumped %d)\n", iPastBat, iBowled, iTaken, iEnded,
           iStumped);
    if (bWhole) {
        ASSERT_GT(iPastBat - iBowled, 10);
        // A ball that beats the bat and the stumps reaches the keeper in reach of one of his
        // takes: he holds nearly every one.
        EXPECT_GE(iTaken * 10, (iPastBat - iBowled) * 9) << iTaken << " of " << iPastBat - iBowled;
    }
    EXPECT_EQ(iEnded, iTaken);
    EXPECT_EQ(iBowledTaken, 0);
    EXPECT_EQ(iEndedLate, 0);
}

// The rated sides' batsmen edge the ball now and then, a weak side against a strong attack
// about once in three overs of a Test, where the slips stand for the faster bowlers. Over a
// dozen edges the keeper and the slips catch them, each catch goes on the catcher's card, and
// an edge caught at all is caught behind the wicket or close in.
//
// The dozen are followed in matches of their own, a share of them each, run side by side as
// ctest tests of their own; each leaves its tally in the folder ctest names in
// TV_CLOSECATCH_TALLIES, and the set's check adds them up once they have run.
namespace {

struct S_EdgeTally {
    int iEdges = 0, iCaught = 0, iByKeeper = 0, iBySlip = 0, iCloseIn = 0, iElsewhere = 0, iCredited = 0;
};
// Each share's match: its seed (the sides are the same in all).
constexpr uint32_t kEdgeShareSeeds[] = {7, 11, 6};
constexpr int kEdgeShares = sizeof(kEdgeShareSeeds) / sizeof(kEdgeShareSeeds[0]);
// The short form's seeds, whose first edge comes in the first two overs and ends as the whole
// form's first edges do (seed 7's in the keeper's gloves after eight overs, seed 11's in a
// slip's hands after nine, seed 5's on the ground): taken by the keeper, by a slip, and not
// caught.
constexpr uint32_t kEdgeShareShortSeeds[kEdgeShares] = {1, 20, 5};
constexpr int kEdgesWanted = 12;

std::string EdgeTallyPath(int iShare)
{
    const char* pszFolder = getenv("TV_CLOSECATCH_TALLIES");
    return pszFolder != nullptr && pszFolder[0] != '\0'
               ? std::string(pszFolder) + "/edges" + std::to_string(iShare) + ".tally"
               : "";
}

void WriteEdgeTally(int iShare, const S_EdgeTally& t)
{
    const std::string sPath = EdgeTallyPath(iShare);
    if (sPath.empty())
        return;
    FILE* p = fopen(sPath.c_str(), "w");
    ASSERT_NE(p, nullptr) << sPath;
    fprintf(p, "%d %d %d %d %d %d %d\n", t.iEdges, t.iCaught, t.iByKeeper, t.iBySlip, t.iCloseIn, t.iElsewhere,
            t.iCredited);
    ASSERT_EQ(fclose(p), 0) << sPath;
}

bool ReadEdgeTally(int iShare, S_EdgeTally* pt)
{
    const std::string sPath = EdgeTallyPath(iShare);
    FILE* p = sPath.empty() ? nullptr : fopen(sPath.c_str(), "r");
    if (p == nullptr)
        return false;
    const int iRead = fscanf(p, "%d %d %d %d %d %d %d", &pt->iEdges, &pt->iCaught, &pt->iByKeeper, &pt->iBySlip,
                             &pt->iCloseIn, &pt->iElsewhere, &pt->iCredited);
    fclose(p);
    return iRead == 7;
}

}  // namespace

class KeeperTakeEdges : public ::testing::TestWithParam<int> {};

TEST_P(KeeperTakeEdges, AreCaughtBehindOrCloseInAndCreditedToTheCatcher)
{
    const int iShare = GetParam();
    // A tally left by an earlier run never stands in for this one's.
    const std::string sTally = EdgeTallyPath(iShare);
    if (!sTally.empty())
        remove(sTally.c_str());
    const uint32_t uSeed = HarnessShortForm() ? kEdgeShareShortSeeds[iShare] : kEdgeShareSeeds[iShare];
    ASSERT_NE(HarnessStartRatedMatch(-1, TEAM_BANGLADESH, TEAM_AUSTRALIA, uSeed), nullptr);
    CRICKETMATCH* m = MatchGetRecord();
    S_EdgeTally t;
    int iLastPhase = -1;
    int iCatcherId = 0, iCardBefore = 0, iCatchInnings = 0;
    bool bEdge = false, bCaught = false;
    // (The short form follows each share's first edge to its end: too few to be sure of a catch.)
    const int iWanted = HarnessShortForm() ? 1 : (kEdgesWanted + kEdgeShares - 1) / kEdgeShares;
    constexpr int kMostOvers = 240;
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    for (int64_t iFrame = 0; iFrame < int64_t(60) * 60 * 60 * 24 && OversBowled(m) < kMostOvers &&
                             (t.iEdges < iWanted || bEdge) && !HarnessMatchEnded(&sEnd);
         ++iFrame) {
        HarnessFrame();
        const int iPhase = BallGetPhase();
        if (iPhase == BP_RUNUP && iLastPhase != BP_RUNUP) {
            // The card is booked when the ball ends, before the next one starts (the next
            // innings' first, after a last wicket).
            if (bCaught && CloseMatchCatchesOnCard(m, iCatchInnings, iCatcherId) == iCardBefore + 1)
                ++t.iCredited;
            bEdge = bCaught = false;
        }
        const S_Batsman* psStriker = BatsmanGetStriker();
        if (!bEdge && psStriker != nullptr && psStriker->bEdgeApplied) {
            bEdge = true;
            ++t.iEdges;
        }
        if (bEdge && !bCaught && m->m_ucDismissal == OUT_CAUGHT) {
            bCaught = true;
            ++t.iCaught;
            iCatcherId = m->m_sCatcherId;
            iCatchInnings = std::clamp<int>(m->m_cInnings, 0, kMatchInnings - 1);
            iCardBefore = CloseMatchCatchesOnCard(m, iCatchInnings, iCatcherId);
            const int iSlot = CloseMatchSlotOf(iCatcherId);
            if (iSlot == FIELD_SLOT_KEEPER)
                ++t.iByKeeper;
            else if (iSlot > 0 && FieldingFielderOfSlot(iSlot)->type == 3)
                ++t.iBySlip;
            else if (iSlot > 0 && FieldingFielderOfSlot(iSlot)->type == 0)
                ++t.iCloseIn;   // off the bat and pad
            else
                ++t.iElsewhere;
        }
        iLastPhase = iPhase;
    }
    printf("%d overs: edges %d, caught %d (keeper %d, slips %d, close in %d, elsewhere %d), credited %d\n",
           OversBowled(m), t.iEdges, t.iCaught, t.iByKeeper, t.iBySlip, t.iCloseIn, t.iElsewhere, t.iCredited);
    ASSERT_GE(t.iEdges, iWanted) << "in " << OversBowled(m) << " overs";
    EXPECT_EQ(t.iElsewhere, 0);
    EXPECT_EQ(t.iCredited, t.iCaught);
    WriteEdgeTally(iShare, t);
}

INSTANTIATE_TEST_SUITE_P(Share, KeeperTakeEdges, ::testing::Range(0, kEdgeShares));

TEST(KeeperTakeMatch, EdgesAreCaughtByTheKeeperAndTheSlipsAndCreditedToTheCatcher)
{
    ASSERT_NE(getenv("TV_CLOSECATCH_TALLIES"), nullptr) << "the set is checked by ctest once its shares have run";
    S_EdgeTally sSet;
    for (int iShare = 0; iShare < kEdgeShares; ++iShare) {
        S_EdgeTally t;
        ASSERT_TRUE(ReadEdgeTally(iShare, &t)) << "no tally of share " << iShare;
        sSet.iEdges += t.iEdges;
        sSet.iCaught += t.iCaught;
        sSet.iByKeeper += t.iByKeeper;
        sSet.iBySlip += t.iBySlip;
        sSet.iCloseIn += t.iCloseIn;
        sSet.iElsewhere += t.iElsewhere;
        sSet.iCredited += t.iCredited;
    }
    printf("the set: edges %d, caught %d (keeper %d, slips %d, close in %d, elsewhere %d), credited %d\n",
           sSet.iEdges, sSet.iCaught, sSet.iByKeeper, sSet.iBySlip, sSet.iCloseIn, sSet.iElsewhere, sSet.iCredited);
    EXPECT_EQ(sSet.iElsewhere, 0);
    EXPECT_EQ(sSet.iCredited, sSet.iCaught);
    if (!HarnessShortForm()) {
        ASSERT_GE(sSet.iEdges, kEdgesWanted);
        EXPECT_GE(sSet.iByKeeper, 1);
        EXPECT_GE(sSet.iBySlip, 1);
        // Not every edge carries to a catcher or is held (about half are caught over many
        // matches), but far more than a few are.
        EXPECT_GE(sSet.iCaught * 3, sSet.iEdges);
    }
}
