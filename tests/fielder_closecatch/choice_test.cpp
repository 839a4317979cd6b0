// The keeper choosing and making his take of a delivery past the bat, and the receiver
// choosing his take at the stumps, one close-catch frame at a time on the harness scene. Each take
// carries the hands its own way: the ball is aimed at where a take's hand is at its catch moment,
// or where the take being played holds it now.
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
// A ball coming at him about where his hands are in his stance.
constexpr float kHandY = 1.4f;
constexpr float kMirroredHandX = 0.3f;
// A ball exactly in line with the hand makes no angle with its flight; it comes in a touch high.
constexpr float kAbove = 0.05f;
constexpr float kBallY = kHandY + kAbove;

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
        // The queued start places him at the controller's next step: take it now.
        engineUpdateAnimationControlAC(psEngine, FIELD_SLOT_KEEPER, 0.0f);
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
    // Where a row of the keeper's takes has his catching hand at its catch moment, played from
    // his stance (metres); his stance is queued again afterwards.
    RwV3d RowHand(int iRow)
    {
        const S_CatchTake& r = g_aKeeperTakes[iRow];
        const RwV3d v = *engineGetPlayerPosition(psEngine, FIELD_SLOT_KEEPER);
        engineResetAnimationControl(psEngine, FIELD_SLOT_KEEPER);
        engineQueueAnimation(psEngine, FIELD_SLOT_KEEPER, r.iAnim, r.iMirror | AC_PLAY, -90.0f, &v);
        const RwMatrix* pm = enginePredictBoneMatrix(psEngine, FIELD_SLOT_KEEPER,
                                                     r.iMirror != 0 ? FIELD_BONE_RIGHT_HAND : FIELD_BONE_LEFT_HAND,
                                                     r.rCatchTime);
        EXPECT_NE(pm, nullptr);
        const RwV3d vHand = pm != nullptr ? RwV3d{pm->pos.x * kFieldSceneToMetres, pm->pos.y * kFieldSceneToMetres,
                                                  pm->pos.z * kFieldSceneToMetres}
                                          : RwV3d{};
        engineResetAnimationControl(psEngine, FIELD_SLOT_KEEPER);
        engineQueueAnimation(psEngine, FIELD_SLOT_KEEPER, ANIM_SLIP04, AC_CYCLE, -90.0f, &v);
        return vHand;
    }
    // The catching hand of the take he is playing, where the take test reads it (metres).
    RwV3d TakeHand(void)
    {
        int iFlags = 0;
        HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0, &iFlags);
        const RwMatrix* pm = enginePredictBoneMatrix(
            psEngine, FIELD_SLOT_KEEPER, (iFlags & AC_MIRROR) != 0 ? FIELD_BONE_RIGHT_HAND : FIELD_BONE_LEFT_HAND, 0.01f);
        EXPECT_NE(pm, nullptr);
        return pm != nullptr ? RwV3d{pm->pos.x * kFieldSceneToMetres, pm->pos.y * kFieldSceneToMetres,
                                     pm->pos.z * kFieldSceneToMetres}
                             : RwV3d{};
    }
    // The row whose hand at its catch moment reaches farthest to the mirrored side, and that hand.
    int FarthestRow(RwV3d* pvHand)
    {
        int iFar = 0;
        *pvHand = RwV3d{-1.0e9f, 0.0f, 0.0f};
        for (int i = 0; i < kKeeperTakes; ++i) {
            const RwV3d v = RowHand(i);
            if (v.x > pvHand->x) {
                *pvHand = v;
                iFar = i;
            }
        }
        return iFar;
    }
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
    // The take reaching farthest to the mirrored side, and the ball passing beside its hand: the
    // distance counts the sideways miss twice, and nothing is taken beyond 1.85 (he stands, turned
    // as that take would be).
    RwV3d vFar;
    const int iFar = FarthestRow(&vFar);
    const S_CatchTake& r = g_aKeeperTakes[iFar];
    const int iFarFlags = (r.iMirror != 0 ? AC_MIRROR : 0) | AC_PLAY;
    const struct {
        float fSideways;
        int iAnim, iFlags;
        int iFollow;
    } acCases[] = {{0.92f, r.iAnim, iFarFlags, 400}, {0.93f, ANIM_KEEP01C, iFarFlags, ANIM_BASIC04D}};
    for (const auto& c : acCases) {
        SetUp();
        AimBall(vFar.x + c.fSideways, vFar.y + kAbove, 19.0f);
        ChooseTake();
        int iFlags = 0;
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0, &iFlags), c.iAnim) << c.fSideways;
        EXPECT_EQ(iFlags, c.iFlags);
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 1), c.iFollow) << c.fSideways;
        EXPECT_GT(HarnessPlayerSpeed(FIELD_SLOT_KEEPER), 0.0f);
    }
    EXPECT_FLOAT_EQ(HarnessPlayerSpeed(FIELD_SLOT_KEEPER), 1.3f) << "the stance he only stands in";
    // The one who only stands never takes it, even with the ball in his hands.
    const RwV3d vHand = TakeHand();
    BallSetPhase(BP_PASTBAT);
    AimBall(vHand.x, vHand.y + kAbove, vHand.z);
    Frame();
    EXPECT_EQ(BallGetPhase(), BP_FIELDING);
    EXPECT_EQ(KeeperTakeGetState(), KT_FINISHING);
    EXPECT_LT(BallGetHolder(), 0);
}

TEST_F(KeeperChoiceTest, HeTakesTheBallOnceItIsLevelWithHisHand)
{
    ChooseTake();
    ASSERT_NE(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), ANIM_KEEP01C);
    const RwV3d vHand = TakeHand();
    BallSetPhase(BP_PASTBAT);
    // Short of the hand: nothing yet.
    AimBall(vHand.x, vHand.y + kAbove, vHand.z - 0.5f);
    Frame();
    EXPECT_EQ(BallGetPhase(), BP_PASTBAT);
    EXPECT_EQ(KeeperTakeGetState(), KT_TAKING);
    const int iAudio = PendingCallCount("GameAudioEvent", 120);
    AimBall(vHand.x, vHand.y + kAbove, vHand.z);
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
        float fX, fY;  // from the hand of the take he plays
    } acCases[] = {{"bowled", OUT_BOWLED, 0.0f, kAbove},
                   {"0.45 m over the hand", 0, 0.0f, 0.46f},
                   {"wide of the hand", 0, 0.5f, kAbove}};
    for (const auto& c : acCases) {
        SetUp();
        ChooseTake();
        MatchGetRecord()->m_ucDismissal = static_cast<uint8_t>(c.iDismissal);
        const RwV3d vHand = TakeHand();
        BallSetPhase(BP_PASTBAT);
        AimBall(vHand.x + c.fX, vHand.y + c.fY, vHand.z);
        Frame();
        EXPECT_EQ(BallGetPhase(), BP_FIELDING) << c.pszWhat;
        EXPECT_LT(BallGetHolder(), 0) << c.pszWhat;
        EXPECT_EQ(KeeperTakeGetState(), KT_FINISHING) << c.pszWhat;
    }
}

namespace {

// A ball flown from the release, as the prediction flies it: the state at a time since the release.
struct S_Flight {
    S_Ball sBall;
    float fTime;
    void To(float fAt)
    {
        while (fTime + 1e-4f < fAt) {
            BallStep(&sBall, kBallSubstepS);
            fTime += kBallSubstepS;
        }
    }
};

}  // namespace

// Takes are played faster than their catch times read, and his choice comes 0.4 s after the
// release: a ball that reaches his hands later than that must find the hand there, not gone by.
TEST_F(KeeperChoiceTest, HisTakeMeetsABallThatComesLongAfterHisChoice)
{
    RwV3d vFar;
    FarthestRow(&vFar);
    constexpr float kFlight = 2.0f;  // seconds from the release to his hands, 1.6 after his choice
    const float fLateral = BallGetKeeperLateralOffset();
    for (const bool bStruck : {false, true}) {
        SetUp();
        // Lobbed from up the pitch; the start is moved so that the flight passes through the hand.
        S_Flight sFlight = {psEngine->Ball, 0.0f};
        sFlight.sBall.vPos = RwV3d{vFar.x - fLateral, vFar.y, vFar.z - 15.0f * kFlight};
        sFlight.sBall.vVel = RwV3d{0.0f, 4.9f * kFlight, 15.0f};
        sFlight.sBall.uFlags = BALL_STATE_FLYING;
        sFlight.sBall.bPrediction = 1;
        S_Flight sAim = sFlight;
        while (sAim.sBall.vPos.z < vFar.z && sAim.fTime < 4.0f)
            sAim.To(sAim.fTime + kBallSubstepS);
        ASSERT_GT(sAim.fTime, 1.8f);
        sFlight.sBall.vPos.x += vFar.x - fLateral - sAim.sBall.vPos.x;
        sFlight.sBall.vPos.y += vFar.y - sAim.sBall.vPos.y;
        psEngine->Ball = sFlight.sBall;
        psEngine->Ball.bPrediction = 0;
        BallReleaseFromHand();
        psEngine->Ball.BounceCounter = 0;

        BallSetPhase(BP_DELIVERED);
        int iFrame = 0;
        bool bWaited = false;
        for (; iFrame < 300 && (BallGetPhase() == BP_DELIVERED || BallGetPhase() == BP_PASTBAT); ++iFrame) {
            sFlight.To(static_cast<float>(iFrame + 1) * psEngine->FrameTime);
            psEngine->Ball.vPos = sFlight.sBall.vPos;
            psEngine->Ball.vVel = sFlight.sBall.vVel;
            const bool bChoosing = KeeperTakeGetState() != KT_TAKING;
            Frame();
            engineUpdateAnimationControlAC(psEngine, FIELD_SLOT_KEEPER, psEngine->FrameTime);
            if (bChoosing && KeeperTakeGetState() == KT_TAKING) {
                bWaited = HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0) == ANIM_SLIP04;
                BallSetPhase(bStruck ? BP_STRUCK : BP_PASTBAT);
            }
            if (bStruck && KeeperTakeGetState() == KT_TAKING && iFrame == 100) {
                EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), ANIM_SLIP04)
                    << "a ball struck while he waits is not his to take";
                break;
            }
        }
        EXPECT_TRUE(bWaited) << "he waits crouched for a ball that is far off";
        if (bStruck)
            continue;
        EXPECT_EQ(BallGetPhase(), BP_KEEPERHELD) << "frame " << iFrame;
        EXPECT_EQ(BallGetHolder(), FIELD_SLOT_KEEPER);
        EXPECT_NEAR(static_cast<float>(iFrame) * psEngine->FrameTime, sAim.fTime, 0.1f) << "taken as it reaches him";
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
