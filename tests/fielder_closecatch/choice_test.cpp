// The keeper choosing and making his take of a delivery past the bat, and the receiver
// choosing his take at the stumps, one close-catch frame at a time on the harness scene. The harness keeps a player's hands where
// his stance holds them (1.4 m up, 0.3 m to either side), so the ball is aimed at them.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/ball/ball.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/fielder_throw/field_fixture.h"
#include "tests/match_delivery/match_harness.h"

namespace {

constexpr float kKeeperZ = 20.0f;
constexpr float kHandZ = 19.9f;     // his hands 0.1 m in front of him, towards the bowler
constexpr float kHandY = 1.4f;
constexpr float kMirroredHandX = 0.3f;
// A ball exactly in line with the hand makes no angle with its flight; it comes in a touch high.
constexpr float kBallY = kHandY + 0.05f;

class KeeperChoiceTest : public FieldStateFixture {
protected:
    void SetUp() override
    {
        FieldStateFixture::SetUp();
        g_psFieldEngine = psEngine;
        const RwV3d v = {0.0f, 0.0f, kKeeperZ * kFieldMetresToScene};
        engineResetAnimationControl(psEngine, FIELD_SLOT_KEEPER);
        engineQueueAnimation(psEngine, FIELD_SLOT_KEEPER, ANIM_SLIP04, AC_CYCLE, -90.0f, &v);
        engineStopPlayerMove(psEngine, FIELD_SLOT_KEEPER);
        MatchGetRecord()->m_ucDismissal = 0;
        psEngine->FrameTime = 1.0f / 60.0f;
        // The run-up ends: the take waits from here.
        BallSetPhase(BP_RUNUP);
        CloseCatchUpdate(psGame, &psGame->sCloseCatch);
        AimBall(kMirroredHandX, kBallY, 19.0f);
    }
    void TearDown() override { MatchGetRecord()->m_ucDismissal = 0; }
    // The ball at x, y (metres, before the keeper's lateral drift), flying straight at him.
    void AimBall(float x, float y, float z)
    {
        psEngine->Ball.vPos = RwV3d{x - BallGetKeeperLateralOffset(), y, z};
        psEngine->Ball.vVel = RwV3d{0.0f, 0.0f, 30.0f};
        BallReleaseFromHand();
        psEngine->Ball.BounceCounter = 0;
    }
    void Frame(void) { CloseCatchUpdate(psGame, &psGame->sCloseCatch); }
    // Delivered frames until the keeper has chosen; the frames it took.
    int ChooseTake(void)
    {
        BallSetPhase(BP_DELIVERED);
        int iFrames = 0;
        while (KeeperTakeGetState() != KT_TAKING && iFrames < 200) {
            Frame();
            ++iFrames;
        }
        return iFrames;
    }
};

}  // namespace

TEST_F(KeeperChoiceTest, HeDecidesNoEarlierThanFourTenthsAfterTheRelease)
{
    BallSetPhase(BP_DELIVERED);
    int iChoosing = 0;
    for (int i = 0; i < 200 && KeeperTakeGetState() != KT_TAKING; ++i) {
        const bool bChoosing = KeeperTakeGetState() == KT_CHOOSE;
        Frame();
        if (bChoosing || KeeperTakeGetState() == KT_CHOOSE)
            ++iChoosing;
        if (KeeperTakeGetState() == KT_CHOOSE) {
            EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), ANIM_SLIP04) << "nothing played while he waits";
        }
    }
    ASSERT_EQ(KeeperTakeGetState(), KT_TAKING);
    // His clock runs from his first choosing frame; he takes his pick once it passes 0.4 s.
    EXPECT_GE(static_cast<float>(iChoosing) * psEngine->FrameTime, 0.4f - 1e-4f);
    EXPECT_LE(static_cast<float>(iChoosing) * psEngine->FrameTime, 0.4f + 2.0f * psEngine->FrameTime);
}

TEST_F(KeeperChoiceTest, ABestTakeWithinTheLimitIsPlayedAndBeyondItHeOnlyStands)
{
    // The nearest take is the first mirrored row (its hand at +0.3 m); the distance counts
    // the sideways miss twice.
    const struct {
        float fSideways;
        int iAnim, iFlags;
        int iFollow;
        float fSpeed;
    } acCases[] = {{0.92f, 376, AC_MIRROR | AC_PLAY, 400, 1.28f}, {0.93f, ANIM_KEEP01C, AC_MIRROR | AC_PLAY, ANIM_BASIC04D, 1.3f}};
    for (const auto& c : acCases) {
        SetUp();
        AimBall(kMirroredHandX + c.fSideways, kBallY, 19.0f);
        ChooseTake();
        int iFlags = 0;
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0, &iFlags), c.iAnim) << c.fSideways;
        EXPECT_EQ(iFlags, c.iFlags);
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 1), c.iFollow) << c.fSideways;
        EXPECT_FLOAT_EQ(HarnessPlayerSpeed(FIELD_SLOT_KEEPER), c.fSpeed);
    }
    // The one who only stands never takes it, even with the ball in his hands.
    BallSetPhase(BP_PASTBAT);
    AimBall(kMirroredHandX, kBallY, 20.0f);
    Frame();
    EXPECT_EQ(BallGetPhase(), BP_FIELDING);
    EXPECT_EQ(KeeperTakeGetState(), KT_FINISHING);
    EXPECT_LT(BallGetHolder(), 0);
}

TEST_F(KeeperChoiceTest, HeTakesTheBallOnceItIsLevelWithHisHand)
{
    ChooseTake();
    ASSERT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), 376);
    BallSetPhase(BP_PASTBAT);
    // Short of the hand: nothing yet.
    AimBall(kMirroredHandX, kBallY, 19.5f);
    Frame();
    EXPECT_EQ(BallGetPhase(), BP_PASTBAT);
    EXPECT_EQ(KeeperTakeGetState(), KT_TAKING);
    const int iAudio = PendingCallCount("GameAudioEvent", 120);
    AimBall(kMirroredHandX, kBallY, 20.0f);
    Frame();
    EXPECT_EQ(BallGetPhase(), BP_KEEPERHELD);
    EXPECT_EQ(BallGetHolder(), FIELD_SLOT_KEEPER);
    EXPECT_EQ(f->bCloseCatchPlay, 1);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 120), iAudio + 1);
    // Taken once: later frames leave it be, and the take runs out into its end.
    Frame();
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 120), iAudio + 1);
    for (int i = 0; i < 600 && KeeperTakeGetState() != KT_DONE; ++i)
        Frame();
    EXPECT_EQ(KeeperTakeGetState(), KT_DONE);
}

TEST_F(KeeperChoiceTest, AMissGoesToTheFieldersAndABowledBallIsNeverTaken)
{
    const struct {
        const char* pszWhat;
        int iDismissal;
        float fX, fY;
    } acCases[] = {{"bowled", OUT_BOWLED, kMirroredHandX, kBallY},
                   {"0.45 m over the hand", 0, kMirroredHandX, kHandY + 0.46f},
                   {"wide of the hand", 0, kMirroredHandX + 0.5f, kBallY}};
    for (const auto& c : acCases) {
        SetUp();
        ChooseTake();
        MatchGetRecord()->m_ucDismissal = static_cast<uint8_t>(c.iDismissal);
        BallSetPhase(BP_PASTBAT);
        AimBall(c.fX, c.fY, 20.0f);
        Frame();
        EXPECT_EQ(BallGetPhase(), BP_FIELDING) << c.pszWhat;
        EXPECT_LT(BallGetHolder(), 0) << c.pszWhat;
        EXPECT_EQ(KeeperTakeGetState(), KT_FINISHING) << c.pszWhat;
    }
}


TEST_F(KeeperChoiceTest, AStandingUpTakeNeedsAReceiverAtAnEnd)
{
    for (int iEnd : {0, 13}) {
        SetUp();
        BallSetPhase(BP_RETURNED);
        f->iThrowEnd = iEnd;
        KeeperTakeSetState(KT_STANDUP_CHOOSE);
        Frame();
        EXPECT_EQ(KeeperTakeGetState(), KT_STANDUP_CHOOSE) << iEnd;
        EXPECT_FLOAT_EQ(KeeperGetHeldTime(), 999.0f);
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), ANIM_SLIP04);
    }
    SetUp();
    BallSetPhase(BP_RETURNED);
    f->iThrowEnd = FIELD_SLOT_KEEPER;
    f->iActiveFielder = 5;
    f->rFieldingTime = 3.0f;
    f->vInterceptPoint = RwV3d{0.0f, 0.0f, -40.0f};
    psEngine->Ball.vPos = RwV3d{0.3f, 1.4f, -10.0f};
    psEngine->Ball.vVel = RwV3d{0.0f, 2.0f, 25.0f};
    KeeperTakeSetState(KT_STANDUP_CHOOSE);
    Frame();
    EXPECT_EQ(KeeperTakeGetState(), KT_STANDUP_TAKING);
    const int iTake = HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0);
    bool bFound = false;
    for (const S_CatchTake& r : g_aKeeperStandUpTakes) {
        if (r.iAnim == iTake) {
            bFound = true;
            EXPECT_GT(KeeperGetHeldTime(), 3.5f);
            EXPECT_LT(KeeperGetHeldTime(), 3.8f);
        }
    }
    EXPECT_TRUE(bFound) << iTake;
    EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 1), 400);
    EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 2), ANIM_BASIC04D);
    // The bowler stands ready at his end.
    EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_BOWLER, 0), ANIM_KEEP01C);
}
