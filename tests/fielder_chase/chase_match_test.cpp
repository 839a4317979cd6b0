// Whole overs between two computer sides with nobody taking the ball: every struck ball
// that stays inside the rope is planned once, on the field stage's eleventh frame, and the
// live ball flies through the intercept the plan chose. (An edge the slips or a close
// catcher go for is theirs: nobody chases it.)
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/wicket/wicket.h"
#include "tests/match_delivery/match_harness.h"

// The take held off, so that the ball flies on along its path after the intercept.
void FieldingThrowAndCatch(float)
{
    FieldingAdvanceFieldingTime();
}

namespace {

float SegmentDistance(const RwV3d& p, const RwV3d& a, const RwV3d& b)
{
    const RwV3d ab = {b.x - a.x, b.y - a.y, b.z - a.z};
    const RwV3d ap = {p.x - a.x, p.y - a.y, p.z - a.z};
    const float l2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
    float u = l2 > 0.0f ? (ap.x * ab.x + ap.y * ab.y + ap.z * ab.z) / l2 : 0.0f;
    u = u < 0.0f ? 0.0f : u > 1.0f ? 1.0f : u;
    const RwV3d d = {ap.x - ab.x * u, ap.y - ab.y * u, ap.z - ab.z * u};
    return sqrtf(d.x * d.x + d.y * d.y + d.z * d.z);
}

struct S_ChaseBall {
    std::vector<int> aiPlanFrames;
    bool bFieldStage = false;
    RwV3d vIntercept = {};
    float fInterceptTime = 0.0f;
    bool bPlannedChase = false;
    bool bCloseTake = false;     // a slip's or close catcher's take was under way: no chase
    std::vector<RwV3d> avBall;   // from the plan until a little after the intercept
    float fSincePlan = 0.0f;
};

// The generated database's fielders run at speeds between club and international; the
// harness's fixture players have no running rating at all.
void GiveFieldersTheirLegs(void)
{
    S_Game* psGame = theGame();
    for (int i = 0; i < 10; ++i) {
        CRICKETPLAYER* p = psGame->fielder[i].psPlayer;
        if (p != nullptr)
            PlayerFieldSet(p, playerfield::kRunningSpeed, static_cast<uint32_t>(PlayerPercentToRating(55 + 4 * i)));
    }
}

}  // namespace

// (The short form: two overs a side, every chase in them checked.)
TEST(ChaseMatch, StruckBallsArePlannedOnceAndFlyThroughTheirIntercepts)
{
    const bool bWhole = !HarnessShortForm();
    HarnessStartMatch(bWhole ? 10 : 2);
    S_GameEngine* psEngine = theGameEngine();
    S_Field* f = g_psField;
    CRICKETMATCH* m = MatchGetRecord();
    int iChecked = 0;
    S_ChaseBall sBall;
    int iPrevPhase = BallGetPhase();
    int iPrevStarted = f->bChaseStarted;
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    for (int iFrame = 0; iFrame < 60 * 60 * 60 && iChecked < 25 && !HarnessMatchEnded(&sEnd);
         ++iFrame) {
        HarnessFrame();
        const int iPhase = BallGetPhase();
        if (iPhase == BP_DELIVERED && iPrevPhase != BP_DELIVERED)
            GiveFieldersTheirLegs();
        if (f->iFieldingStage == FIELDING_FIELD)
            sBall.bFieldStage = true;
        if (f->bChaseStarted && !iPrevStarted) {
            sBall.aiPlanFrames.push_back(g_iFieldingFrame);
            sBall.bPlannedChase = f->iFieldingStage == FIELDING_LOOP;
            sBall.bCloseTake = SlipCatchIsPending() || CloseInTakeIsActive();
            sBall.vIntercept = f->vInterceptPoint;
            sBall.fInterceptTime = FieldingGetInterceptTime();
            sBall.avBall.assign(1, psEngine->Ball.vPos);
            sBall.fSincePlan = 0.0f;
        } else if (!sBall.avBall.empty() && sBall.fSincePlan < sBall.fInterceptTime + 0.5f) {
            sBall.avBall.push_back(psEngine->Ball.vPos);
            sBall.fSincePlan += psEngine->FrameTime;
        }
        iPrevStarted = f->bChaseStarted;
        if (iPhase == BP_DEAD && iPrevPhase != BP_DEAD) {
            const bool bStruck = m->m_ucBatTouched != 0 && sBall.bFieldStage && m->m_ucDismissal != OUT_BOWLED;
            const bool bInside = !f->bFour && !f->bSix && !f->bBallOverRope;
            // The end of the ball may come before the intercept while the ball creeps to a
            // stop; only a ball still live when it is due can be seen to pass through it.
            const bool bLiveAtIntercept = sBall.fSincePlan >= sBall.fInterceptTime;
            // A struck ball that breaks the stumps resets the fielders, and the chase is planned
            // afresh.
            const bool bRestarted = WicketIsBrokenInPlay(WicketGetPosZEnd()) || WicketIsBrokenInPlay(WicketGetNegZEnd());
            for (int iPlanFrame : sBall.aiPlanFrames)
                EXPECT_EQ(iPlanFrame, 11);
            if (bStruck && bInside && !bRestarted && !sBall.bCloseTake &&
                (sBall.aiPlanFrames.size() != 1 || bLiveAtIntercept)) {
                ++iChecked;
                ASSERT_EQ(sBall.aiPlanFrames.size(), 1u) << "ball " << iChecked;
                ASSERT_TRUE(sBall.bPlannedChase);
                float fNearest = 1.0e9f;
                for (size_t i = 1; i < sBall.avBall.size(); ++i)
                    fNearest = std::fmin(fNearest, SegmentDistance(sBall.vIntercept, sBall.avBall[i - 1], sBall.avBall[i]));
                const RwV3d& p = sBall.vIntercept;
                const float fAllowed = 0.02f * sqrtf(p.x * p.x + p.y * p.y + p.z * p.z) + 0.02f;
                EXPECT_LE(fNearest, fAllowed) << "ball " << iChecked << " at (" << p.x << ", " << p.y << ", " << p.z
                                              << ") after " << sBall.fInterceptTime << " s";
            }
            sBall = S_ChaseBall{};
        }
        iPrevPhase = iPhase;
    }
    if (bWhole)
        EXPECT_GE(iChecked, 10);
}
