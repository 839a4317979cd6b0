// Whole harness matches with manual fielding on for both sides and a fielder controller
// played by a script: the stick towards the ball (swept round at the start of each chase when
// the script turns the fielder), the triangle once the ball is in hand, and now and then the
// switch button while the ball is loose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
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
    int aiPickups[2] = {};      // by innings
    int aiHumanThrows[2] = {};
    int iManualFrames = 0;
    int iPickups = 0;
    int iHumanThrows = 0;
    int iSwitches = 0;
    int iFullFrames = 0;        // the live stage with the ball still on the full
    int iFullTakes = 0;         // the computer took a ball on the full
    int iStrayFrames = 0;       // the throw machine of the computer ran under a human
    int iChasedBalls = 0;       // balls on which the human steered a chaser for 2/3 s or more
    int iTurnedBalls = 0;       // of those, the ones on which the sweep turned him
};

// Frames of the control under way (0 none) and of them the ones the stick steered; over the
// ball, the most frames the human steered a loose ball and whether a turn has been played.
struct S_Control {
    int iFrames = 0;
    int iSteered = 0;
    int iLongest = 0;
    bool bTurned = false;
};

// This frame's input of the scripted human. With bSweep, the first sixteen frames of each
// control sweep the stick through 160 degrees round the way to the ball: a turn about.
void Script(S_Pad* pPad, int iFrame, bool bSweep, S_Control& sControl)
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
    float fDegrees = FieldingHeadingDegrees(&vFielder, &vBall);
    if (bSweep && sControl.iSteered < 16)
        fDegrees += -80.0f + 160.0f * static_cast<float>(sControl.iSteered) / 15.0f;
    ++sControl.iSteered;
    sControl.iLongest = std::max(sControl.iLongest, sControl.iSteered);
    const float h = fDegrees * 0.017453292f;
    pPad->sInput.iLeftX = static_cast<int>(lroundf(100.0f * sinf(h)));
    pPad->sInput.iLeftY = static_cast<int>(lroundf(100.0f * cosf(h)));
    if (!bSweep && (iFrame % 180) == 90 && !f->bFielded && BallGetPhase() != BP_HELD)
        pPad->sInput.uButtons = PAD_L2;
}

// With bRated the sides are the generated database's, whose batsmen loft and edge the ball.
void PlayManualMatch(uint32_t uSeed, S_ManualCounts* ps, int iOvers = 3, std::vector<S_HarnessShown>* pasShown = nullptr,
                     bool bRated = false, bool bSweep = false)
{
    if (bRated) {
        ASSERT_NE(HarnessStartRatedMatch(iOvers, TEAM_PAKISTAN, TEAM_SRI_LANKA, uSeed), nullptr);
    } else {
        HarnessStartMatch(iOvers);
        RpRandomSeedMT(uSeed);
    }
    static S_Pad s_sPad;
    memset(&s_sPad, 0, sizeof(s_sPad));
    s_sPad.iHistoryIndex = 1;
    CRICKETMATCH* m = MatchGetRecord();
    m->m_aiManualFielding[0] = m->m_aiManualFielding[1] = 1;
    int iPrevious = BallGetPhase();
    bool bPickup = false, bHeld = false, bFull = false;
    const int kMaxFrames = 60 * 60 * 60;
    int iFrames = 0;
    S_Control sControl;
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    for (; iFrames < kMaxFrames && !HarnessMatchEnded(&sEnd); ++iFrames) {
        // The human always fields: the over and innings swaps move the pad, the script puts
        // it back.
        S_Pad** apPads = theGame()->apControllerPads;
        for (int i = 0; i < CONTROLLER_COUNT; ++i)
            apPads[i] = i == CONTROLLER_FIELDER ? &s_sPad : nullptr;
        if (PlayerCtrlGet() != nullptr && PlayerCtrlGet()->pPad != &s_sPad)
            PlayerCtrlAssignController(&s_sPad);
        Script(&s_sPad, iFrames, bSweep, sControl);
        const int iChaserBefore = FieldingGetActiveFielder();
        HarnessFrame();
        // A control lasts from the take-over of a chaser to his stand-down.
        const S_PlayerCtrl* psCtrl = PlayerCtrlGet();
        if (psCtrl != nullptr && psCtrl->iSlot >= 0) {
            ++sControl.iFrames;
            const int iAnim = HarnessQueuedAnim(psCtrl->iSlot, 0);
            sControl.bTurned = sControl.bTurned || iAnim == ANIM_BASIC19 || iAnim == ANIM_BASIC23 ||
                               iAnim == ANIM_BASIC23_MIRROR || iAnim == ANIM_BASIC15;
        } else {
            sControl.iFrames = sControl.iSteered = 0;
        }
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
        const int iInnings = m->m_cInnings > 0 ? 1 : 0;
        if (f->bPickupStarted && !bPickup) {
            ++ps->iPickups;
            ++ps->aiPickups[iInnings];
        }
        if (bHeld && iPhase == BP_RETURNED && g_bHumanHoldsBall == 0 && f->bWaitForRun) {
            ++ps->iHumanThrows;
            ++ps->aiHumanThrows[iInnings];
        }
        if ((s_sPad.sInput.uButtons & PAD_L2) && FieldingGetActiveFielder() != iChaserBefore && iChaserBefore > 0)
            ++ps->iSwitches;
        bPickup = f->bPickupStarted != 0;
        bHeld = f->bFielded != 0;
        bFull = f->iFieldingStage == FIELDING_LOOP && f->bOnTheFull != 0;
        if (iPhase == BP_DEAD && iPrevious != BP_DEAD) {
            ++ps->iBalls;
            if (sControl.iLongest >= 40) {
                ++ps->iChasedBalls;
                ps->iTurnedBalls += sControl.bTurned ? 1 : 0;
            }
            sControl = S_Control{};
        }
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

// Rated sides, whose batsmen hit the ball along the ground and in the air: the human picks up
// and throws in both innings, his throws are his own (the computer's throw never runs under
// him), he switches fielders, and the balls taken on the full are the computer's.
TEST(ManualFieldingMatch, ScriptedHumanFieldsBothSidesAndTheScorecardsAddUp)
{
    S_ManualCounts s;
    // The short form plays one over a side, too short for the counts.
    const bool bWhole = !HarnessShortForm();
    PlayManualMatch(11, &s, bWhole ? 5 : 1, nullptr, true);
    printf("balls %d, manual frames %d, pick-ups %d + %d, human throws %d + %d, switches %d, on the full %d frames, "
           "%d taken\n",
           s.iBalls, s.iManualFrames, s.aiPickups[0], s.aiPickups[1], s.aiHumanThrows[0], s.aiHumanThrows[1],
           s.iSwitches, s.iFullFrames, s.iFullTakes);
    EXPECT_EQ(s.iStrayFrames, 0);
    if (!bWhole)
        return;
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(s.aiPickups[i], 5) << "innings " << i + 1;
        // He throws in himself nearly every ball he picks up (and those the computer caught
        // for him on the full).
        EXPECT_GE(s.aiHumanThrows[i] * 10, s.aiPickups[i] * 8) << "innings " << i + 1;
    }
    EXPECT_GT(s.iSwitches, 0);
    // On the full the computer fields even for a manual side.
    EXPECT_GE(s.iFullTakes, 2);
}

// Whenever the human controls a chaser, he can turn him with the stick: a sweep at the start of
// each control turns him about, on every ball he chases, not only on the first of the match.
TEST(ManualFieldingMatch, AScriptedHumanTurnsHisFielderOnEveryBall)
{
    S_ManualCounts s;
    // The short form plays one over a side: every ball chased must still be turned on.
    const bool bWhole = !HarnessShortForm();
    PlayManualMatch(5, &s, bWhole ? 3 : 1, nullptr, false, true);
    printf("balls %d, chased by the human %d, turned on %d\n", s.iBalls, s.iChasedBalls, s.iTurnedBalls);
    if (bWhole)
        EXPECT_GE(s.iChasedBalls, 10);
    EXPECT_EQ(s.iTurnedBalls, s.iChasedBalls);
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
