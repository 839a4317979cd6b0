// Whole harness matches with manual fielding on for both sides and a fielder controller
// played by a script: the stick towards the ball, the triangle once the ball is in hand, and
// now and then the switch button while the ball is loose.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "tests/match_delivery/match_harness.h"

namespace {

int SumOf(CRICKETPLAYER (*aCard)[kLineupSize], int i, const PLAYERFIELD& sField)
{
    int iSum = 0;
    for (int k = 0; k < kLineupSize; ++k)
        iSum += static_cast<int>(PlayerFieldGet(&aCard[i][k], sField));
    return iSum;
}

struct S_ManualCounts {
    int iBalls = 0;
    int iManualFrames = 0;
    int iPickups = 0;
    int iHumanThrows = 0;
    int iSwitches = 0;
    int iFullFrames = 0;        // the live stage with the ball still on the full
    int iFullTakes = 0;         // the computer took a ball on the full
    int iStrayFrames = 0;       // the throw machine of the computer ran under a human
};

// This frame's input of the scripted human.
void Script(S_Pad* pPad, int iFrame)
{
    for (S_PadSnapshot& s : pPad->asHistory)
        s = pPad->sInput;
    pPad->sInput.uButtons = 0;
    pPad->sInput.iLeftX = pPad->sInput.iLeftY = 0;
    const S_Field* f = g_psField;
    const int iChaser = FieldingGetActiveFielder();
    if (f == nullptr || iChaser <= 0 || f->iFieldingStage != FIELDING_LOOP)
        return;
    if (f->bFielded && (iFrame % 2) == 0) {
        pPad->sInput.uButtons = (iFrame % 4) == 0 ? PAD_TRIANGLE : PAD_X;
        return;
    }
    const RwV3d vFielder = FieldingPlayerPosMetres(iChaser);
    const RwV3d vBall = theGameEngine()->Ball.vPos;
    const float h = FieldingHeadingDegrees(&vFielder, &vBall) * 0.017453292f;
    pPad->sInput.iLeftX = static_cast<int>(lroundf(100.0f * sinf(h)));
    pPad->sInput.iLeftY = static_cast<int>(lroundf(100.0f * cosf(h)));
    if ((iFrame % 180) == 90 && !f->bFielded && BallGetPhase() != BP_HELD)
        pPad->sInput.uButtons = PAD_L2;
}

void PlayManualMatch(uint32_t uSeed, S_ManualCounts* ps, int iOvers = 3, std::vector<S_HarnessShown>* pasShown = nullptr)
{
    HarnessStartMatch(iOvers);
    RpRandomSeedMT(uSeed);
    static S_Pad s_sPad;
    memset(&s_sPad, 0, sizeof(s_sPad));
    s_sPad.iHistoryIndex = 1;
    CRICKETMATCH* m = MatchGetRecord();
    m->m_aiManualFielding[0] = m->m_aiManualFielding[1] = 1;
    int iPrevious = BallGetPhase();
    bool bPickup = false, bHeld = false, bFull = false;
    const int kMaxFrames = 60 * 60 * 60;
    int iFrames = 0;
    for (; iFrames < kMaxFrames && PendingCallCount("CutSceneEndOfMatch") == 0; ++iFrames) {
        // The human always fields: the over and innings swaps move the pad, the script puts
        // it back.
        S_Pad** apPads = theGame()->apControllerPads;
        for (int i = 0; i < CONTROLLER_COUNT; ++i)
            apPads[i] = i == CONTROLLER_FIELDER ? &s_sPad : nullptr;
        if (PlayerCtrlGet() != nullptr && PlayerCtrlGet()->pPad != &s_sPad)
            PlayerCtrlAssignController(&s_sPad);
        Script(&s_sPad, iFrames);
        const int iChaserBefore = FieldingGetActiveFielder();
        HarnessFrame();
        if (pasShown != nullptr)
            pasShown->push_back(HarnessShowFrame());
        const S_Field* f = g_psField;
        const int iPhase = BallGetPhase();
        if (f->iFieldingStage == FIELDING_LOOP && iPhase != BP_DEAD) {
            if (f->bOnTheFull) {
                ++ps->iFullFrames;
            } else {
                ++ps->iManualFrames;
                ps->iStrayFrames += f->bThrowTimingDone != 0;
            }
        }
        ps->iFullTakes += f->bFielded != 0 && !bHeld && bFull;
        if (f->bPickupStarted && !bPickup)
            ++ps->iPickups;
        if (bHeld && iPhase == BP_RETURNED && g_bHumanHoldsBall == 0 && f->bWaitForRun)
            ++ps->iHumanThrows;
        if ((s_sPad.sInput.uButtons & PAD_L2) && FieldingGetActiveFielder() != iChaserBefore && iChaserBefore > 0)
            ++ps->iSwitches;
        bPickup = f->bPickupStarted != 0;
        bHeld = f->bFielded != 0;
        bFull = f->iFieldingStage == FIELDING_LOOP && f->bOnTheFull != 0;
        if (iPhase == BP_DEAD && iPrevious != BP_DEAD)
            ++ps->iBalls;
        iPrevious = iPhase;
    }
    ASSERT_GT(PendingCallCount("CutSceneEndOfMatch"), 0) << "no result after " << iFrames << " frames";
    for (int i = 0; i < 2; ++i) {
        const int iExtras = m->m_asWides[i] + m->m_asNoBalls[i] + m->m_asByes[i] + m->m_asLegByes[i];
        EXPECT_EQ(m->m_asRuns[i], SumOf(m->m_asBatting, i, matchfield::kRuns) + iExtras) << i;
        EXPECT_EQ(m->m_asRuns[i], SumOf(m->m_asBowling, i, matchfield::kRunsConceded) + m->m_asByes[i] +
                                      m->m_asLegByes[i])
            << i;
    }
}

}  // namespace

TEST(ManualFieldingMatch, ScriptedHumanFieldsBothSidesAndTheScorecardsAddUp)
{
    S_ManualCounts s;
    // Seeds whose matches have balls taken on the full (the generator makes every seed odd).
    // The short form plays the first seed's match at one over a side, too short for the counts.
    const bool bWhole = !HarnessShortForm();
    for (uint32_t uSeed = 4607; uSeed <= (bWhole ? 4609u : 4607u); uSeed += 2)
        PlayManualMatch(uSeed, &s, bWhole ? 3 : 1);
    printf("balls %d, manual frames %d, pick-ups %d, human throws %d, switches %d, on the full %d frames, %d taken\n",
           s.iBalls, s.iManualFrames, s.iPickups, s.iHumanThrows, s.iSwitches, s.iFullFrames, s.iFullTakes);
    EXPECT_EQ(s.iStrayFrames, 0);
    if (!bWhole)
        return;
    EXPECT_GT(s.iManualFrames, 0);
    EXPECT_GT(s.iPickups, 0);
    EXPECT_GT(s.iHumanThrows, 0);
    EXPECT_GT(s.iSwitches, 0);
    // On the full the computer fields even for a manual side.
    EXPECT_GT(s.iFullFrames, 0);
    EXPECT_GT(s.iFullTakes, 0);
}

// A match with a human fielding plays the same frames after another such match as it does
// first in the process: the running between the wickets (the return time reads the hand
// fielder's best distance to the ball) and the chasers' smoothed velocities start afresh.
TEST(ManualFieldingMatch, AMatchPlaysTheSameFramesAfterAnother)
{
    S_ManualCounts s;
    std::vector<S_HarnessShown> asFirst, asAgain;
    PlayManualMatch(4603, &s, 1, &asFirst);
    PlayManualMatch(4627, &s, 1);
    PlayManualMatch(4603, &s, 1, &asAgain);
    EXPECT_EQ(HarnessFirstDifference(asFirst, asAgain), "");
    printf("%zu frames\n", asFirst.size());
}
