// The fielders who do not chase: where and how they are sent at the ball, what they do at a
// take, and the back-up run behind the keeper's stumps, one call at a time on the harness
// scene.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"
#include "tests/fielder_support/support_fixture.h"
#include "tests/match_delivery/match_harness.h"

namespace {

constexpr int kSupportOutfielder = 2;

class SupportTest : public PlacedFieldFixture {
protected:
    void SetUp() override
    {
        PlacedFieldFixture::SetUp();
        g_psFieldEngine = psEngine;
        for (int i = 0; i < 10; ++i) {
            psGame->fielder[i].type = kSupportOutfielder;
            psGame->fielder[i].rHeading = 0.0f;
        }
        psGame->fielder[9].type = 1;
        // Everybody somewhere out of the way, each on his own spot.
        for (int iSlot = FIELD_SLOT_BOWLER; iSlot <= FIELD_SLOT_KEEPER; ++iSlot)
            Place(iSlot, -60.0f + 4.0f * static_cast<float>(iSlot), -40.0f);
        f->iActiveFielder = 4;
        f->iLastFielder = FIELD_SLOT_KEEPER;
        f->iThrowCount = 1;  // no far cover run unless a test asks
        f->iInterceptFrames = 0;
        // The three fake chasers already chosen: callers' fielders are sent as named.
        f->aiEndFielder[1] = 9;
        f->aiEndFielder[2] = 10;
        f->aiEndFielder[3] = 11;
    }
    int Flags(int iSlot, int iIndex)
    {
        int iFlags = 0;
        HarnessQueuedAnim(iSlot, iIndex, &iFlags);
        return iFlags;
    }
};

// The point at heading theta (radians, as the fielding maths measures it) 10 m from (x, z).
RwV3d SupportPointAtHeading(float x, float z, float theta)
{
    return RwV3d{x - 10.0f * cosf(theta), 0.0f, z + 10.0f * sinf(theta)};
}

}  // namespace

// A fielder set facing well off the line to the ball turns by the difference only; a small
// set heading is ignored. The turn picks his start: 0.75 rad is a wide start to the left
// (mirrored), 0.15 rad a plain one.
TEST_F(SupportTest, TheSetHeadingCountsOnlyBeyondHalfARadian)
{
    const struct {
        float fHeading;
        int iStart;
        int iMirror;
    } acCases[] = {{0.3f, ANIM_BASIC14E, AC_MIRROR}, {0.6f, ANIM_BASIC13, 0}, {-0.3f, ANIM_BASIC14E, AC_MIRROR}};
    for (const auto& c : acCases) {
        SetUp();
        Place(5, 0.0f, 40.0f);
        psGame->fielder[2].rHeading = c.fHeading;
        RwV3d p = SupportPointAtHeading(0.0f, 40.0f, 0.75f);
        f->vInterceptPoint = p;
        const RwV3d vCaller = p;
        FieldingSendFielderTo(5, &p, 30);
        const std::vector<int> ai = Queue(5);
        ASSERT_EQ(ai.size(), 3u) << c.fHeading;
        EXPECT_EQ(ai[0], c.iStart) << c.fHeading;
        EXPECT_EQ(Flags(5, 0), c.iMirror | AC_PLAY) << c.fHeading;
        EXPECT_EQ(ai[1], ANIM_FIELD21);
        EXPECT_EQ(ai[2], ANIM_BASIC04D);
        EXPECT_EQ(f->iFieldersSent, 1);
        EXPECT_EQ(p.x, vCaller.x);
        EXPECT_EQ(p.z, vCaller.z);
    }
}

// The caller's point is left as it was, whatever is done to the fielder's own copy: the clamp,
// the boundary push and the scale of a planned back-up.
TEST_F(SupportTest, TheCallersPointIsNeverChanged)
{
    Place(5, 10.0f, 30.0f);
    f->bFour = 1;
    f->bBackUpPlanned = 1;
    f->vInterceptPoint = RwV3d{70.0f, 0.0f, 20.0f};
    RwV3d p = f->vInterceptPoint;
    for (int i = 0; i < 3; ++i) {
        FieldingSendFielderTo(5, &p, 60);
        EXPECT_EQ(p.x, 70.0f);
        EXPECT_EQ(p.z, 20.0f);
    }
}

// With a six the first fielder sent who is not the receiver turns to watch it go; the
// fielders sent after him run as usual.
TEST_F(SupportTest, OneFielderReactsToASixAndTheRestRun)
{
    f->bSix = 1;
    f->iLastFielder = 7;
    f->vInterceptPoint = RwV3d{20.0f, 0.0f, 50.0f};
    Place(5, 10.0f, 30.0f);
    Place(6, 20.0f, 35.0f);
    Place(7, 25.0f, 40.0f);
    RwV3d p = f->vInterceptPoint;
    FieldingSendFielderTo(7, &p, 30);
    EXPECT_EQ(Queue(7), std::vector<int>{ANIM_BASIC04D}) << "the receiver is not sent";
    EXPECT_EQ(f->bSixReactionDone, 0);
    FieldingSendFielderTo(5, &p, 30);
    const std::vector<int> ai = Queue(5);
    ASSERT_EQ(ai.size(), 3u);
    EXPECT_TRUE(ai[0] == ANIM_FIELD20B || ai[0] == ANIM_FIELD20C) << ai[0];
    EXPECT_EQ(ai[1], ANIM_UMP01A);
    EXPECT_EQ(ai[2], ANIM_UMP01B);
    EXPECT_EQ(f->bSixReactionDone, 1);
    FieldingSendFielderTo(6, &p, 30);
    const std::vector<int> ai6 = Queue(6);
    ASSERT_GE(ai6.size(), 3u);
    EXPECT_NE(ai6[0], ANIM_FIELD20B);
    EXPECT_NE(ai6[0], ANIM_FIELD20C);
    EXPECT_EQ(ai6[ai6.size() - 2], ANIM_FIELD21);
    EXPECT_EQ(ai6.back(), ANIM_BASIC04D);
}

// With a boundary flag the run loops follow the fielder's distance to the pushed intercept;
// slot 9 keeps his loops from that table too.
TEST_F(SupportTest, BoundaryRunsAreCountedByTheDistanceToThePushedPoint)
{
    f->bFour = 1;
    f->aiEndFielder[1] = 3;
    f->aiEndFielder[2] = 4;
    f->aiEndFielder[3] = 8;
    f->iActiveFielder = 10;
    f->vInterceptPoint = RwV3d{20.0f, 0.0f, 20.0f};  // pushed to (30, 30)
    const struct {
        int iSlot;
        float x, z;
        int iLoops;
    } acCases[] = {{5, 30.0f, 42.0f, 2}, {9, 30.0f, 42.0f, 2}, {6, 30.0f, 53.0f, 5}};
    for (const auto& c : acCases) {
        Place(c.iSlot, c.x, c.z);
        RwV3d p = f->vInterceptPoint;
        FieldingSendFielderTo(c.iSlot, &p, 30);
        int iLoops = 0;
        for (int a : Queue(c.iSlot))
            iLoops += a == ANIM_BASIC30 || a == ANIM_BASIC16;
        EXPECT_EQ(iLoops, c.iLoops) << "slot " << c.iSlot;
    }
}

// At a take: the receiver reacts by an even or odd draw, a fielder near the keeper's stumps
// with the wicket-keeper's reactions whatever his distance from the chaser, one near the
// chaser with the chaser's.
TEST_F(SupportTest, EachPlayerReactsToTheTakeByWhereHeStands)
{
    int aiSeen[2] = {0, 0};
    for (uint32_t uSeed = 11; uSeed < 19; ++uSeed) {
        SetUp();
        f->iActiveFielder = 5;
        f->iFollowAnim = -1;
        f->iLastFielder = FIELD_SLOT_BOWLER;  // the first slot the reactions visit
        Place(5, 3.0f, 24.0f);
        Place(6, 0.0f, 24.0f);   // 14 m from the keeper's stumps, 3 m from the chaser
        Place(7, 30.0f, 30.0f);  // far from both
        Place(8, 5.0f, 36.0f);   // near the chaser only
        RpRandomSeedMT(uSeed);
        const int r = RandomInt(1, 10);
        RpRandomSeedMT(uSeed);
        FieldingCatchReactions();
        const int iExpected = r % 2 == 0 ? ANIM_KEEP25A : ANIM_KEEP25;
        ++aiSeen[r % 2];
        EXPECT_EQ(Queue(FIELD_SLOT_BOWLER), (std::vector<int>{iExpected, ANIM_MILL02, ANIM_MILL02A})) << uSeed;
        const std::vector<int> ai6 = Queue(6);
        ASSERT_EQ(ai6.size(), 3u);
        EXPECT_TRUE(ai6[0] == ANIM_WICK13 || ai6[0] == ANIM_WICK15) << ai6[0];
        EXPECT_EQ(ai6[1], ANIM_UMP01A);
        EXPECT_EQ(ai6[2], ANIM_UMP01B);
        const std::vector<int> ai8 = Queue(8);
        ASSERT_EQ(ai8.size(), 3u);
        EXPECT_TRUE(ai8[0] == ANIM_KEEP26 || ai8[0] == ANIM_KEEP27 || ai8[0] == ANIM_WICK13) << ai8[0];
        EXPECT_EQ(ai8[1], ANIM_BASIC08);
        const std::vector<int> ai7 = Queue(7);
        ASSERT_FALSE(ai7.empty());
        EXPECT_EQ(ai7.back(), ANIM_BASIC07);
        EXPECT_EQ(Queue(5), std::vector<int>{ANIM_BASIC04D}) << "a chaser without a follow-up gets nothing";
    }
    EXPECT_GT(aiSeen[0], 0);
    EXPECT_GT(aiSeen[1], 0);
}

// The chaser's catch celebration, and his follow-up of a take that is no catch.
TEST_F(SupportTest, TheChaserCelebratesACatchAndFollowsUpATake)
{
    f->iActiveFielder = 5;
    Place(5, 10.0f, 30.0f);
    f->bOnTheFull = 1;
    f->bFielded = 1;
    f->iFollowAnim = ANIM_CATCH08;
    f->rFieldingTime = 3.0f;
    FieldingCatchReactions();
    EXPECT_EQ(Queue(5), (std::vector<int>{ANIM_CATCH08, ANIM_MILL02, ANIM_MILL02A}));
    EXPECT_EQ(f->bCatchReactionsDone, 1);
    EXPECT_NEAR(f->rCelebThrowTime, 3.0f + FieldingGetAnimTiming(ANIM_CATCH08)->rCatchTime, 1e-5f);

    SetUp();
    f->iActiveFielder = 5;
    Place(5, 10.0f, 30.0f);
    f->bOnTheFull = 0;
    f->iFollowAnim = ANIM_FIELD42;
    FieldingCatchReactions();
    EXPECT_EQ(Queue(5), (std::vector<int>{ANIM_FIELD42, ANIM_MILL02, ANIM_MILL02A}));
    EXPECT_EQ(Flags(5, 0), AC_PLAY) << "never mirrored";
    EXPECT_EQ(f->rCelebThrowTime, -1.0f);
}

// The back-up run: start, one loop for 5 m, the arrival, and a move that brings his hand bone
// onto the point 1.79 m behind the keeper's stumps; once a ball.
TEST_F(SupportTest, TheBackUpRunEndsWithTheHandBehindTheKeepersStumps)
{
    f->iActiveFielder = FIELD_SLOT_KEEPER;
    f->iLastFielder = 6;
    f->rFieldingTime = 2.0f;
    Place(6, -0.15f, 16.85f);
    FieldingBackUpStumps();
    EXPECT_EQ(Queue(6), (std::vector<int>{ANIM_BASIC13, ANIM_BASIC30, ANIM_BASIC17_USER, ANIM_BASIC04D, ANIM_BASIC04A,
                                          ANIM_BASIC04B}));
    const float T = engineGetAnimationDuration(psEngine, ANIM_BASIC13) +
                    engineGetAnimationDuration(psEngine, ANIM_BASIC17_USER) +
                    engineGetAnimationDuration(psEngine, ANIM_BASIC30);
    EXPECT_NEAR(g_rBackUpTriggerTime, 2.0f + T, 1e-5f);
    // Played out, the run and the move together bring the hand there when the arrival ends
    // (within the blends at the joins, which the prediction the move is set from leaves out).
    for (float t = 0.0f; t + 0.5f * kHarnessFrameTime < T; t += kHarnessFrameTime)
        engineUpdateAnimationControlAC(psEngine, 6, kHarnessFrameTime);
    RwV3d vHand;
    engineGetPlayerBonePosition(&vHand, psEngine, 6, FIELD_BONE_LEFT_HAND);
    EXPECT_NEAR(vHand.x * kFieldSceneToMetres, -0.15f, 0.15f);
    EXPECT_NEAR(vHand.z * kFieldSceneToMetres, 11.85f, 0.15f);
    Place(6, -0.15f, 16.85f);
    FieldingBackUpStumps();
    EXPECT_EQ(Queue(6), std::vector<int>{ANIM_BASIC04D}) << "once a ball";
}

// A covering fielder near the ball's path: a high ball within reach is leapt for, a ball
// at his hands is stopped, one a few metres off is dived for; a ball nobody touched sends
// him on as a fake chaser.
TEST_F(SupportTest, ACoveringFielderReactsByHeightAndDistance)
{
    CRICKETMATCH* m = MatchGetRecord();
    const struct {
        float fHeight, fAway;
        int iFirst;
    } acCases[] = {{2.5f, 8.0f, ANIM_FIELD20A}, {1.0f, 1.5f, ANIM_FIELD35}, {0.0f, 5.0f, ANIM_KEEP05}};
    for (const auto& c : acCases) {
        SetUp();
        m->m_ucBatTouched = 1;
        Place(5, 10.0f, 30.0f);
        RwV3d p = {10.0f + c.fAway, c.fHeight, 30.0f};
        FieldingFielderReactToBall(5, &p, 30);
        EXPECT_EQ(HarnessQueuedAnim(5, 0), c.iFirst) << c.fHeight << " " << c.fAway;
        EXPECT_EQ(f->aiEndFielder[1], 5);
    }
    m->m_ucBatTouched = 0;
}
