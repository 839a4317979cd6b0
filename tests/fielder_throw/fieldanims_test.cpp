// The chaser's take animations: the timing table, the pick-ups by distance and time, the
// close catch, the celebration far out and the run cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/fielder_throw/field_fixture.h"

namespace {

class FieldAnimsTest : public FieldStateFixture {
protected:
    void SetUp() override
    {
        FieldStateFixture::SetUp();
        psEngine->Ball.vVel = RwV3d{0.0f, 0.0f, 3.0f};
    }
    // The chaser at a point, the intercept at another, due in T seconds; the animations
    // chosen for a pick-up (bGround) or a take in the air.
    void Choose(int iSlot, RwV3d vChaser, RwV3d vIntercept, float T, bool bGround, bool bOnTheFull)
    {
        const RwV3d v = {vChaser.x * 0.111f, 0.0f, vChaser.z * 0.111f};
        engineSetPlayerPosition(psEngine, iSlot, &v, 0.0f);
        f->vInterceptPoint = vIntercept;
        f->iInterceptFrames = static_cast<int>(lroundf(T / 0.02f));
        f->bOnTheFull = bOnTheFull ? 1 : 0;
        const float D = sqrtf((vChaser.x - vIntercept.x) * (vChaser.x - vIntercept.x) +
                              (vChaser.z - vIntercept.z) * (vChaser.z - vIntercept.z));
        FieldingChooseFieldAnims(iSlot, bGround ? 1 : 0, 11, vIntercept.y, 0.0f, D, 0.0f);
    }
};

}  // namespace

TEST_F(FieldAnimsTest, TheTimingTable)
{
    std::set<int> aiSeen;
    for (const S_FieldingAnimTiming& r : g_aFieldingAnimTiming)
        EXPECT_TRUE(aiSeen.insert(r.iAnim).second) << r.iAnim;
    EXPECT_EQ(FieldingGetAnimTiming(290)->rCatchTime, 0.8667f);
    EXPECT_EQ(FieldingGetAnimTiming(290)->rThrowFrame, 1.2f);
    EXPECT_EQ(FieldingGetAnimTiming(306)->rThrowFrame, 1.632f);
    EXPECT_EQ(FieldingGetAnimTiming(465)->rCatchTime, 0.55f);
    for (int iMissing : {-1, 0, 237, 267, 349, 600}) {
        EXPECT_EQ(FieldingGetAnimTiming(iMissing)->iAnim, 238) << iMissing;
        EXPECT_EQ(FieldingGetAnimTiming(iMissing)->rCatchTime, 1.533f);
    }
}

TEST_F(FieldAnimsTest, APickUpJustInFrontIsTakenWhereHeStands)
{
    // 3.9 m off with half a second to go: the take in front of him.
    Choose(5, RwV3d{20.0f, 0.0f, 20.0f}, RwV3d{16.1f, 0.05f, 20.0f}, 0.5f, true, false);
    EXPECT_EQ(f->iCatchAnim, ANIM_FIELD06);
    EXPECT_EQ(f->iRecoverAnim, 301);
    EXPECT_EQ(f->iStartAnim, -1);
    EXPECT_EQ(f->iRunLoops, 0);
    EXPECT_EQ(f->rCatchTime, 0.87f);
    // At 4.0 m the turn to the throw decides: straight on, a slow ball, the field-10 pick-up.
    Choose(5, RwV3d{20.0f, 0.0f, 20.0f}, RwV3d{16.0f, 0.05f, 20.0f}, 0.5f, true, false);
    EXPECT_EQ(f->iCatchAnim, ANIM_FIELD10);
    EXPECT_EQ(f->iRecoverAnim, 289);
    EXPECT_EQ(f->iAfterAnim, 291);
    EXPECT_EQ(f->iThrowReadyAnim, 306);
}

TEST_F(FieldAnimsTest, ACloseCatcherTakesItHighOnTheFullAndTurnsForItAfterTheBounce)
{
    psGame->fielder[4 - FIELD_SLOT_FIRST_FIELDER].type = 0;
    Choose(4, RwV3d{2.0f, 0.0f, 14.0f}, RwV3d{2.0f, 1.5f, 11.1f}, 1.0f, false, true);
    EXPECT_EQ(f->iCatchAnim, 371);
    EXPECT_EQ(f->iFollowAnim, 460);
    EXPECT_EQ(f->iRecoverAnim, 309);
    EXPECT_EQ(f->iStartAnim, -1);
    Choose(4, RwV3d{2.0f, 0.0f, 14.0f}, RwV3d{2.0f, 1.5f, 11.1f}, 1.0f, false, false);
    EXPECT_EQ(f->iCatchAnim, ANIM_CATCH18);
    EXPECT_EQ(f->iDropAnim, 248);
    EXPECT_EQ(f->iFollowAnim, ANIM_WICK09);
    // A chasing bowler has no fielder record: he takes it as an outfielder would.
    Choose(FIELD_SLOT_BOWLER, RwV3d{2.0f, 0.0f, 14.0f}, RwV3d{2.0f, 1.5f, 11.1f}, 1.0f, false, true);
    EXPECT_NE(f->iCatchAnim, 371);
}

TEST_F(FieldAnimsTest, FarOutTheCelebrationIsTheRunToTheWicket)
{
    for (const auto& c : {std::pair<float, int>{58.1f, ANIM_WICK09}, std::pair<float, int>{58.0f, 465}}) {
        // 2 m short, running straight to the stumps: the high take of catch03, celebrated.
        Choose(6, RwV3d{0.0f, 0.0f, c.first + 2.0f}, RwV3d{0.0f, 1.5f, c.first}, 1.5f, false, false);
        EXPECT_EQ(f->iCatchAnim, 240) << c.first;
        EXPECT_EQ(f->iFollowAnim, c.second) << c.first;
        EXPECT_EQ(f->iStartAnim, ANIM_REPOSF3);
    }
}

TEST_F(FieldAnimsTest, UnderTwoSecondsTheRunIsTheShortCycle)
{
    // 6 m to a ball in the air that has bounced: the catch06 take after the start and run.
    Choose(7, RwV3d{-20.0f, 0.0f, 0.0f}, RwV3d{-14.0f, 1.0f, 0.0f}, 1.9f, false, false);
    EXPECT_EQ(f->iCatchAnim, ANIM_CATCH06);
    EXPECT_EQ(f->iRunAnim, ANIM_BASIC16);
    EXPECT_GE(f->iStartAnim, 0);
    Choose(7, RwV3d{-20.0f, 0.0f, 0.0f}, RwV3d{-14.0f, 1.0f, 0.0f}, 4.0f, false, false);
    EXPECT_GE(f->iRunLoops, 1);
}
