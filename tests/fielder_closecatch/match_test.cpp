// Whole harness matches: deliveries that pass the bat are taken by the keeper and the ball
// ends a few seconds later; a bowled ball is never taken; edges are caught in the slips and
// credited to the catcher.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/match_teams/fixture.h"

// (The short form: two overs a side.)
TEST(KeeperTakeMatch, BallsPastTheBatEndInTheKeepersHands)
{
    HarnessStartMatch(HarnessShortForm() ? 2 : 20);
    int iPastBat = 0, iTaken = 0, iBowledTaken = 0, iEndedLate = 0, iEnded = 0, iStumped = 0;
    int iLastPhase = -1, iTakenFrame = -1;
    bool bPastBat = false, bTaken = false, bEnded = false, bStumped = false;
    for (int iFrame = 0; iFrame < 60 * 60 * 60 * 2 && PendingCallCount("CutSceneEndOfMatch") == 0; ++iFrame) {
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
            bPastBat = bTaken = bEnded = bStumped = false;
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
        iLastPhase = iPhase;
    }
    printf("past the bat %d, taken %d, ended %d (stumped %d)\n", iPastBat, iTaken, iEnded, iStumped);
    if (!HarnessShortForm())
        ASSERT_GT(iPastBat, 0);
    // Only deliveries that come within reach of one of his takes are taken; most do.
    EXPECT_GE(iTaken, iPastBat / 2);
    EXPECT_EQ(iEnded, iTaken);
    EXPECT_EQ(iBowledTaken, 0);
    EXPECT_EQ(iEndedLate, 0);
}

namespace {

// The first slip of the field, -1 when the field has none.
int CloseMatchFirstSlip(void)
{
    for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot)
        if (FieldingFielderOfSlot(iSlot)->type == 3)
            return iSlot;
    return -1;
}

int CloseMatchCatchesOnCard(CRICKETMATCH* m, int iId)
{
    CRICKETPLAYER* p = ScorecardFindPlayer(MatchGetBowlingCard(m), iId);
    return p != nullptr ? static_cast<int>(PlayerFieldGet(p, matchfield::kCatches)) : -1;
}

}  // namespace

// Strokes in the harness's limited-overs matches never find the edge, so edges are made: on
// balls the striker plays at with slips in the field, the ball comes off the edge from in front
// of the striker at the first slip's hand as the slips are checked, reaching it in about the
// time his takes need to reach their catch. The whole match step does the rest: the slip
// catches it, the batsman is out caught and the card credits the slip. (The short form makes
// two edges, too few to be sure of a catch.)
TEST(KeeperTakeMatch, EdgesAreCaughtInTheSlipsAndCreditedToTheCatcher)
{
    const int iEdges = HarnessShortForm() ? 2 : 5;
    S_GameEngine* psEngine = HarnessStartMatch(20);
    CRICKETMATCH* m = MatchGetRecord();
    int iEnded = 0, iCaught = 0, iCredited = 0, iLastPhase = -1;
    int iSlip = -1, iCatcherId = 0, iCardBefore = 0;
    bool bEdged = false, bCaught = false;
    for (int iFrame = 0; iFrame < 60 * 60 * 60 && PendingCallCount("CutSceneEndOfMatch") == 0 && iEnded < iEdges;
         ++iFrame) {
        HarnessFrame();
        const int iPhase = BallGetPhase();
        if (iPhase == BP_RUNUP && iLastPhase != BP_RUNUP) {
            // The card is booked when the ball ends, before the next one starts.
            if (bCaught && CloseMatchCatchesOnCard(m, iCatcherId) == iCardBefore + 1)
                ++iCredited;
            iEnded += bEdged ? 1 : 0;
            bEdged = bCaught = false;
        }
        S_Batsman* psStriker = BatsmanGetStriker();
        const S_Field* f = g_psField;
        // An edge comes off a striker still at his crease, not one already set off on a run.
        const RwV3d vStriker = FieldingPlayerPosMetres(FIELD_SLOT_STRIKER);
        const bool bAtCrease = fabsf(vStriker.x) < 2.0f && fabsf(fabsf(vStriker.z) - 8.84f) < 2.0f;
        if (!bEdged && iPhase == BP_FIELDING && f->iFieldingStage == FIELDING_WAIT && psStriker->pShot != nullptr &&
            psStriker->bBatHit && bAtCrease && (iSlip = CloseMatchFirstSlip()) >= 0 && BallGetHolder() < 0) {
            bEdged = true;
            const RwMatrix* pm = enginePredictBoneMatrix(psEngine, iSlip, FIELD_BONE_RIGHT_HAND, 0.0f);
            ASSERT_NE(pm, nullptr);
            const RwV3d h = {pm->pos.x * kFieldSceneToMetres, pm->pos.y * kFieldSceneToMetres,
                             pm->pos.z * kFieldSceneToMetres};
            const RwV3d b = FieldingPlayerPosMetres(FIELD_SLOT_STRIKER);
            float dx = b.x - h.x, dz = b.z - h.z;
            const float d = sqrtf(dx * dx + dz * dz);
            dx /= d;
            dz /= d;
            // Off the bat a metre from the striker, on its way for kEdgeFlight seconds.
            constexpr float kEdgeFlight = 0.6f;
            const float fRun = d - 1.0f;
            const RwV3d vFrom = {h.x + dx * fRun, 0.8f, h.z + dz * fRun};
            psEngine->Ball.vPos = vFrom;
            psEngine->Ball.vVel = RwV3d{-dx * fRun / kEdgeFlight,
                                        (h.y - vFrom.y + 0.5f * 9.81f * kEdgeFlight * kEdgeFlight) / kEdgeFlight,
                                        -dz * fRun / kEdgeFlight};
            psEngine->Ball.BounceCounter = 0;
            psStriker->bEdge = 1;
            m->m_ucBatTouched = 1;
        }
        // Caught by the keeper or a slip, whoever's take reached it; the card is booked later.
        if (bEdged && !bCaught && m->m_ucDismissal == OUT_CAUGHT) {
            bCaught = true;
            ++iCaught;
            iCatcherId = m->m_sCatcherId;
            iCardBefore = CloseMatchCatchesOnCard(m, iCatcherId);
            bool bCordon = false;
            for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_KEEPER; ++iSlot) {
                const S_Fielder* ps = FieldingFielderOfSlot(iSlot);
                bCordon = bCordon || (ps->psPlayer != nullptr && ps->psPlayer->m_usId == iCatcherId &&
                                      (ps->type == 3 || iSlot == FIELD_SLOT_KEEPER));
            }
            EXPECT_TRUE(bCordon) << "caught by " << iCatcherId;
        }
        iLastPhase = iPhase;
    }
    printf("edged %d, caught %d, credited %d\n", iEnded, iCaught, iCredited);
    ASSERT_EQ(iEnded, iEdges);
    // Not every one is held: a take chosen by where its hand ends up can still be beaten by the
    // ball's timing.
    if (!HarnessShortForm())
        EXPECT_GT(iCaught, 0);
    EXPECT_EQ(iCredited, iCaught);
}
