// The fielding side's reactions to the outcome of a ball: who reacts to which kind, and the
// driver calling the reaction once.
#include <gtest/gtest.h>

#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/fielder_throw/field_fixture.h"
#include "tests/match_delivery/match_harness.h"

namespace {

// Checks the fielding side's reactions by reading the animations queued for the players. The
// fixture gives the slots fixed roles and an idle stance, so a changed first item in a player's
// queue means that he reacted. Some tests call FieldingCelebrate with a kind directly; the last
// two set a reaction event and let FieldingUpdate find it. Two flags come out of this:
// bCelebrating for a celebration under way and bAppealDone for an appeal already made, and the
// driver tests show that neither reaction is started twice for a ball.
bool CelebrationAnim(int iAnim)
{
    // The idle stance and the catcher's ANIM_SLIP04 are left out on purpose, so neither counts as
    // a reaction. ANIM_KEEP25 and ANIM_KEEP25A also serve as the appeal, so this test alone cannot
    // tell an appeal from a celebration.
    for (int i : {ANIM_KEEP25, ANIM_KEEP25A, ANIM_KEEP26, ANIM_KEEP27, ANIM_WICK13, ANIM_WICK15})
        if (i == iAnim)
            return true;
    return false;
}

class CelebrateTest : public FieldStateFixture {
protected:
    void SetUp() override
    {
        FieldStateFixture::SetUp();
        g_psFieldEngine = psEngine;
        FieldingClearData();
        // A waiting close-catch frame clears any slip catch of an earlier test.
        KeeperTakeSetState(KT_IDLE);
        // The close-catch update must run while the take is idle and the phase is the run-up, the
        // waiting state that drops an old catch; otherwise SlipGetCatcher could still name a slip
        // from an earlier test.
        BallSetPhase(BP_RUNUP);
        CloseCatchUpdate(psGame, &psGame->sCloseCatch);
        MatchGetRecord()->m_ucDismissal = 0;
        BallSetHolder(-1, 0);
        // Slips at 3 and 4, close-in fielders at 5 and 6, the rest in the outfield; all idle.
        for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_KEEPER; ++iSlot) {
            // Type 3 is a slip, 0 a close-in fielder and 2 an outfielder. The loop runs on to the
            // keeper and gives him 2 as well, so his own type 1 has to be set after it.
            SetType(iSlot, iSlot <= 4 ? 3 : iSlot <= 6 ? 0 : 2);
            Idle(iSlot);
        }
        SetType(FIELD_SLOT_KEEPER, 1);
    }
    // The slip in that slot starts a catch of an edge flying straight at his other hand.
    void StartSlipCatch(int iSlot)
    {
        // Slots stand 2 m apart along z, so slot 4 is at z = 8 m.
        const RwV3d v = {0.0f, 0.0f, static_cast<float>(iSlot) * 2.0f * kFieldMetresToScene};
        engineResetAnimationControl(psEngine, iSlot);
        engineQueueAnimation(psEngine, iSlot, ANIM_BASIC04D, AC_CYCLE, 90.0f, &v);
        engineUpdateAnimationControlAC(psEngine, iSlot, 0.0f);
        // The hand's place can be asked for only after the zero-length step above has put him into
        // his stance. The result is in scene units and is turned into metres, because the ball is
        // kept in metres.
        const RwMatrix* pm = enginePredictBoneMatrix(psEngine, iSlot, FIELD_BONE_RIGHT_HAND, 0.0f);
        ASSERT_NE(pm, nullptr);
        const RwV3d h = {pm->pos.x * kFieldSceneToMetres, pm->pos.y * kFieldSceneToMetres, pm->pos.z * kFieldSceneToMetres};
        // The ball starts 1 m away and comes at 8 m/s, so it arrives after 0.125 s. In that time
        // the upward 0.6 m/s lifts it 0.075 m and gravity pulls it down about 0.077 m, so it
        // reaches him at about hand height.
        psEngine->Ball.vPos = RwV3d{h.x, h.y + 0.02f, h.z + 1.0f};
        psEngine->Ball.vVel = RwV3d{0.0f, 0.6f, -8.0f};
        BallReleaseFromHand();
        S_Batsman* psStriker = BatsmanGetStriker();
        ASSERT_NE(psStriker, nullptr);
        // The edge flag is needed just for the call that starts the catch, and is cleared again so
        // that it does not colour what follows.
        psStriker->bEdge = 1;
        CloseCatchSlip(iSlot);
        psStriker->bEdge = 0;
        ASSERT_EQ(SlipGetCatcher(), iSlot);
    }
    void SetType(int iSlot, int iType) { FieldingFielderOfSlot(iSlot)->type = iType; }
    // A player stands at his queued start once the scene steps his controller: a step of no
    // time puts him there.
    void Idle(int iSlot)
    {
        const RwV3d v = {0.0f, 0.0f, static_cast<float>(iSlot) * 2.0f * kFieldMetresToScene};
        engineResetAnimationControl(psEngine, iSlot);
        engineQueueAnimation(psEngine, iSlot, ANIM_BASIC04D, AC_CYCLE, 0.0f, &v);
        engineUpdateAnimationControlAC(psEngine, iSlot, 0.0f);
    }
    bool Reacts(int iSlot) { return CelebrationAnim(HarnessQueuedAnim(iSlot, 0)); }
};

}  // namespace

TEST_F(CelebrateTest, KindsThatCelebrateNothingLeaveEveryoneAndClearTheFlag)
{
    for (int iKind : {0, 1, 6, 8, 10, -1}) {
        SetUp();
        // Starts at 1 so that the check below proves the call clears it, and does not merely leave
        // it alone.
        f->bCelebrating = 1;
        FieldingCelebrate(iKind);
        EXPECT_EQ(f->bCelebrating, 0) << iKind;
        EXPECT_EQ(f->bAppealDone, 0) << iKind;
        for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_KEEPER; ++iSlot)
            EXPECT_EQ(HarnessQueuedAnim(iSlot, 0), ANIM_BASIC04D) << iKind << " slot " << iSlot;
    }
}

TEST_F(CelebrateTest, ASlipCatchIsCelebratedByTheOtherSlipsAndTheCloseFielders)
{
    StartSlipCatch(4);
    Idle(4);
    // The catcher is given a recognisable catch animation in place of his idle stance. If the
    // celebration took him in, this item would be replaced.
    engineResetAnimationControl(psEngine, 4);
    engineQueueAnimation(psEngine, 4, ANIM_SLIP04, AC_PLAY, 0.0f, NULL);
    FieldingCelebrate(3);
    EXPECT_EQ(HarnessQueuedAnim(4, 0), ANIM_SLIP04) << "the catcher goes on with his catch";
    const int iSlip = HarnessQueuedAnim(3, 0);
    EXPECT_TRUE(iSlip == ANIM_KEEP27 || iSlip == ANIM_WICK13 || iSlip == ANIM_KEEP26) << iSlip;
    EXPECT_EQ(HarnessQueuedAnim(3, 1), ANIM_BASIC08);
    for (int iSlot : {5, 6}) {
        const int iClose = HarnessQueuedAnim(iSlot, 0);
        EXPECT_TRUE(iClose == ANIM_WICK15 || iClose == ANIM_WICK13) << iClose;
        EXPECT_EQ(HarnessQueuedAnim(iSlot, 1), ANIM_MILL02);
        // The speed varies from player to player, so the test checks a range, 0.68 up to but not
        // including 1.5.
        EXPECT_GE(HarnessPlayerSpeed(iSlot), 0.68f);
        EXPECT_LT(HarnessPlayerSpeed(iSlot), 1.5f);
    }
    for (int iSlot = 7; iSlot <= FIELD_SLOT_KEEPER; ++iSlot)
        EXPECT_FALSE(Reacts(iSlot)) << iSlot;
    EXPECT_EQ(f->bCelebrating, 1);
}

TEST_F(CelebrateTest, WithoutSlipsOrCloseFieldersOnlyTheKeeperCelebratesAWicket)
{
    const struct {
        int iKind;
        int iBowlerType;
        int iKeeperAnim;
    } acCases[] = {{2, RIGHTARMFAST, ANIM_KEEP25A}, {2, LEGSPIN, ANIM_KEEP25}, {5, RIGHTARMFAST, ANIM_KEEP25A}};
    CRICKETPLAYER* pBowler = MatchGetBowler1(MatchGetRecord());
    // The bowler's type sits in his player record, which outlives the test, so it is kept here and
    // put back at the end.
    const uint32_t uType = PlayerFieldGet(pBowler, playerfield::kBowlerType);
    for (const auto& c : acCases) {
        SetUp();
        PlayerFieldSet(pBowler, playerfield::kBowlerType, static_cast<uint32_t>(c.iBowlerType));
        // Turning everyone but the keeper into an outfielder leaves him as the one player who can
        // react. His animation then follows the bowler: ANIM_KEEP25A for the fast bowler,
        // ANIM_KEEP25 for the leg spinner.
        for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot)
            SetType(iSlot, 2);
        MatchGetRecord()->m_ucDismissal = c.iKind == 5 ? OUT_BOWLED : OUT_LBW;
        FieldingCelebrate(c.iKind);
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), c.iKeeperAnim) << c.iKind;
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 1), ANIM_BASIC04D);
        for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot)
            EXPECT_FALSE(Reacts(iSlot)) << c.iKind << " slot " << iSlot;
        EXPECT_EQ(f->bCelebrating, 1);
    }
    PlayerFieldSet(pBowler, playerfield::kBowlerType, uType);
    MatchGetRecord()->m_ucDismissal = 0;
}

TEST_F(CelebrateTest, AKeeperCatchAndABowledBallBringTheCloseFieldIn)
{
    for (int iKind : {4, 5}) {
        SetUp();
        if (iKind == 5)
            MatchGetRecord()->m_ucDismissal = OUT_BOWLED;
        FieldingCelebrate(iKind);
        for (int iSlot : {3, 4, 5, 6})
            EXPECT_TRUE(Reacts(iSlot)) << iKind << " slot " << iSlot;
        for (int iSlot = 7; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot)
            EXPECT_FALSE(Reacts(iSlot)) << iKind << " slot " << iSlot;
        // After his own catch (kind 4) the keeper keeps his stance while slips and close fielders
        // react; when the batsman is bowled (kind 5) he joins them.
        EXPECT_EQ(Reacts(FIELD_SLOT_KEEPER), iKind == 5) << iKind;
        EXPECT_EQ(f->bCelebrating, 1);
    }
    MatchGetRecord()->m_ucDismissal = 0;
}

// Kind 7 must leave both flags at 0: it is neither a celebration under way nor an appeal that has
// been used up.
TEST_F(CelebrateTest, ANearMissIsTheSlipsAloneAndSetsNoFlag)
{
    FieldingCelebrate(7);
    for (int iSlot : {3, 4}) {
        EXPECT_EQ(HarnessQueuedAnim(iSlot, 0), ANIM_WICK15);
        EXPECT_EQ(HarnessQueuedAnim(iSlot, 1), ANIM_BASIC04D);
    }
    for (int iSlot = 5; iSlot <= FIELD_SLOT_KEEPER; ++iSlot)
        EXPECT_EQ(HarnessQueuedAnim(iSlot, 0), ANIM_BASIC04D) << iSlot;
    EXPECT_EQ(f->bCelebrating, 0);
    EXPECT_EQ(f->bAppealDone, 0);
}

TEST_F(CelebrateTest, AfterANotOutAppealTheDriverDoesNotCallAgainThatBall)
{
    BallEventClearAll();
    // Has to follow the clearing, which would otherwise wipe the reaction before the driver sees
    // it.
    BallEventSetReaction(9);
    BallSetPhase(BP_PASTBAT);
    FieldingUpdate();
    for (int iSlot : {3, 4}) {
        const int iAppeal = HarnessQueuedAnim(iSlot, 0);
        EXPECT_TRUE(iAppeal == ANIM_KEEP25 || iAppeal == ANIM_KEEP25A) << iAppeal;
        EXPECT_EQ(HarnessQueuedAnim(iSlot, 1), ANIM_UMP01A);
    }
    EXPECT_EQ(HarnessQueuedAnim(5, 0), ANIM_BASIC04D) << "close fielders stay out of it";
    EXPECT_EQ(f->bAppealDone, 1);
    EXPECT_EQ(f->bCelebrating, 0);
    // Wipes the appeal from the slip's queue. The event is still set, so if the second update
    // called the reaction again he would no longer be idle.
    Idle(3);
    FieldingUpdate();
    EXPECT_EQ(HarnessQueuedAnim(3, 0), ANIM_BASIC04D);
    BallEventClearAll();
}

TEST_F(CelebrateTest, TheDriverStartsAWicketCelebrationOnceAndThenWaits)
{
    BallEventClearAll();
    BallEventSetReaction(5);
    MatchGetRecord()->m_ucDismissal = OUT_BOWLED;
    BallSetPhase(BP_PASTBAT);
    FieldingUpdate();
    EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), ANIM_KEEP25A);
    EXPECT_EQ(f->bCelebrating, 1);
    // Same check as for the appeal, but here bCelebrating is the flag that holds the driver back.
    Idle(FIELD_SLOT_KEEPER);
    FieldingUpdate();
    EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), ANIM_BASIC04D);
    BallEventClearAll();
    MatchGetRecord()->m_ucDismissal = 0;
}
