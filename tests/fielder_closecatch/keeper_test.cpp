// The keeper's takes as queued on the harness scene, the receiver's take at the stumps, the
// correction that draws a delivery into the keeper's hands and the close-catch paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "lib/ball/ball.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/fielder_throw/field_fixture.h"
#include "tests/match_delivery/match_harness.h"

namespace {

class KeeperTakeTest : public FieldStateFixture {
protected:
    void SetUp() override
    {
        FieldStateFixture::SetUp();
        g_psFieldEngine = psEngine;
        for (int iSlot : {FIELD_SLOT_BOWLER, FIELD_SLOT_KEEPER}) {
            const float z = iSlot == FIELD_SLOT_KEEPER ? 11.0f : -11.0f;
            const RwV3d v = {0.0f, 0.0f, z * kFieldMetresToScene};
            engineResetAnimationControl(psEngine, iSlot);
            engineQueueAnimation(psEngine, iSlot, ANIM_SLIP04, AC_CYCLE, 0.0f, &v);
            engineStopPlayerMove(psEngine, iSlot);
            // The queued start places him at the controller's next step: take it now.
            engineUpdateAnimationControlAC(psEngine, iSlot, 0.0f);
        }
        psEngine->FrameTime = 1.0f / 60.0f;
    }
    // The row of a table with that animation and mirror.
    static int Row(const S_CatchTake* pasTable, int iCount, int iAnim, int iMirror)
    {
        for (int i = 0; i < iCount; ++i)
            if (pasTable[i].iAnim == iAnim && pasTable[i].iMirror == iMirror)
                return i;
        return -1;
    }
};

}  // namespace

// Each take of the keeper standing back, tried on him as his choice tries it, puts his catching
// hand at its catch time in a place of its own in the plane the ball crosses: low and high,
// straight and wide, and a mirrored take at the same height on his other side.
TEST_F(KeeperTakeTest, EachTakeReachesItsOwnPlaceAndItsMirrorTheOtherSide)
{
    const RwV3d vKeeper = FieldingPlayerPosMetres(FIELD_SLOT_KEEPER);
    const RwV3d vAt = {vKeeper.x * kFieldMetresToScene, 0.0f, vKeeper.z * kFieldMetresToScene};
    struct S_Reach {
        int iAnim, iMirror;
        float fLateral, fHeight;  // metres from the keeper across the pitch (x), and up
    };
    std::vector<S_Reach> asReach;
    for (const S_CatchTake& r : g_aKeeperTakes) {
        engineResetAnimationControl(psEngine, FIELD_SLOT_KEEPER);
        engineQueueAnimation(psEngine, FIELD_SLOT_KEEPER, r.iAnim, r.iMirror | AC_PLAY, -90.0f, &vAt);
        const int iBone = r.iMirror != 0 ? FIELD_BONE_RIGHT_HAND : FIELD_BONE_LEFT_HAND;
        const RwMatrix* pm = enginePredictBoneMatrix(psEngine, FIELD_SLOT_KEEPER, iBone, r.rCatchTime);
        ASSERT_NE(pm, nullptr) << r.iAnim;
        asReach.push_back({r.iAnim, r.iMirror, pm->pos.x * kFieldSceneToMetres - vKeeper.x,
                           pm->pos.y * kFieldSceneToMetres});
    }
    float fLow = 9.0f, fHigh = 0.0f, fWide = 0.0f;
    for (size_t i = 0; i < asReach.size(); ++i) {
        const S_Reach& a = asReach[i];
        fLow = std::min(fLow, a.fHeight);
        fHigh = std::max(fHigh, a.fHeight);
        fWide = std::max(fWide, std::fabs(a.fLateral));
        // Unmirrored takes reach to one side of him (+x at this end) or straight ahead, mirrored
        // ones to the other.
        EXPECT_GT(a.iMirror != 0 ? -a.fLateral : a.fLateral, -0.15f) << a.iAnim << " mirror " << a.iMirror;
        for (size_t k = i + 1; k < asReach.size(); ++k) {
            const S_Reach& b = asReach[k];
            if (a.iMirror == b.iMirror)
                EXPECT_GT(std::hypot(a.fLateral - b.fLateral, a.fHeight - b.fHeight), 0.12f)
                    << a.iAnim << " and " << b.iAnim << " (mirror " << a.iMirror << ") reach one place";
            else if (a.iAnim == b.iAnim)
                EXPECT_NEAR(a.fHeight, b.fHeight, 0.05f) << a.iAnim << " mirrored";
        }
    }
    EXPECT_LT(fLow, 0.4f);
    EXPECT_GT(fHigh, 1.7f);
    EXPECT_GT(fWide, 1.1f);
}

TEST_F(KeeperTakeTest, AKeeperTakeQueuesItsFollowUpsAtItsSpeed)
{
    const struct {
        int iAnim, iMirror;
        int aiQueue[4];
        float fSpeed;
    } acCases[] = {
        {359, 0, {359, 348, 400, ANIM_BASIC04D}, 0.92f},  {361, 2048, {361, 348, 400, ANIM_BASIC04D}, 1.05f},
        {363, 0, {363, 348, 400, ANIM_BASIC04D}, 1.0f},   {364, 0, {364, 400, ANIM_BASIC04D, -1}, 1.62f},
        {372, 2048, {372, 400, ANIM_BASIC04D, -1}, 1.12f}, {376, 0, {376, 400, ANIM_BASIC04D, -1}, 1.28f},
        {378, 2048, {378, 400, ANIM_BASIC04D, -1}, 1.2f},
    };
    for (const auto& c : acCases) {
        SetUp();
        psGame->iZDir = c.iMirror != 0 ? -1 : 1;
        engineResetAnimationControl(psEngine, FIELD_SLOT_KEEPER);
        KeeperTakePlay(c.iAnim, Row(g_aKeeperTakes, kKeeperTakes, c.iAnim, c.iMirror));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, i), c.aiQueue[i]) << c.iAnim << " item " << i;
        int iFlags = 0;
        HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0, &iFlags);
        EXPECT_EQ(iFlags, c.iMirror | AC_PLAY) << c.iAnim;
        EXPECT_NEAR(engineGetAnimationStartAngle(psEngine, FIELD_SLOT_KEEPER), -90.0f * static_cast<float>(psGame->iZDir),
                    1e-4f);
        EXPECT_FLOAT_EQ(HarnessPlayerSpeed(FIELD_SLOT_KEEPER), c.fSpeed) << c.iAnim;
    }
    // The stance without a take, and an animation that is no take at all.
    SetUp();
    engineResetAnimationControl(psEngine, FIELD_SLOT_KEEPER);
    KeeperTakePlay(ANIM_KEEP01C, 3);
    EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), ANIM_KEEP01C);
    EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 1), ANIM_BASIC04D);
    EXPECT_FLOAT_EQ(HarnessPlayerSpeed(FIELD_SLOT_KEEPER), 1.3f);
    engineResetAnimationControl(psEngine, FIELD_SLOT_KEEPER);
    KeeperTakePlay(ANIM_BASIC04D, 3);
    EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), -1);
}

TEST_F(KeeperTakeTest, TheReceiverTakesFacingTheInterceptAndTheOtherEndStandsReady)
{
    const struct {
        int iThrowEnd, iChaser;
        int iAnim;
        float fSpeed;
        int iOther;
        bool bOtherStands;
    } acCases[] = {{FIELD_SLOT_KEEPER, 5, 364, 1.37f, FIELD_SLOT_BOWLER, true},
                   {FIELD_SLOT_KEEPER, FIELD_SLOT_BOWLER, 365, 1.32f, FIELD_SLOT_BOWLER, false},
                   {FIELD_SLOT_BOWLER, 5, 366, 1.25f, FIELD_SLOT_KEEPER, true}};
    for (const auto& c : acCases) {
        SetUp();
        f->iThrowEnd = c.iThrowEnd;
        f->iActiveFielder = c.iChaser;
        f->vInterceptPoint = RwV3d{30.0f, 0.0f, 0.0f};
        KeeperStandUpTakePlay(c.iAnim, Row(g_aKeeperStandUpTakes, kKeeperStandUpTakes, c.iAnim, 2048));
        const int iReceiver = c.iThrowEnd;
        int iFlags = 0;
        // Appended to what he is doing.
        EXPECT_EQ(HarnessQueuedAnim(iReceiver, 1, &iFlags), c.iAnim) << c.iAnim;
        EXPECT_EQ(iFlags, AC_MIRROR | AC_PLAY);
        EXPECT_EQ(HarnessQueuedAnim(iReceiver, 2), 400);
        EXPECT_EQ(HarnessQueuedAnim(iReceiver, 3), ANIM_BASIC04D);
        EXPECT_FLOAT_EQ(HarnessPlayerSpeed(iReceiver), c.fSpeed);
        EXPECT_EQ(HarnessQueuedAnim(c.iOther, 0), c.bOtherStands ? ANIM_KEEP01C : ANIM_SLIP04) << c.iAnim;
        if (c.bOtherStands) {
            EXPECT_EQ(HarnessQueuedAnim(c.iOther, 1), ANIM_BASIC04D);
            const RwV3d vOther = FieldingPlayerPosMetres(c.iOther);
            EXPECT_NEAR(engineGetAnimationStartAngle(psEngine, c.iOther),
                        FieldingHeadingDegrees(&vOther, &f->vInterceptPoint), 1e-3f);
        }
    }
    // No receiver at an end: nothing is played.
    for (int iEnd : {0, 13}) {
        SetUp();
        f->iThrowEnd = iEnd;
        KeeperStandUpTakePlay(364, 0);
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 1), -1) << iEnd;
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_BOWLER, 1), -1) << iEnd;
    }
    EXPECT_FLOAT_EQ(KeeperGetHeldTime(), 999.0f);
}

TEST_F(KeeperTakeTest, TheCorrectionMovesTheBallAtMostItsRatePerFrame)
{
    const float dt = psEngine->FrameTime;
    psEngine->Ball.vPos = RwV3d{1.0f, 1.0f, 15.0f};
    KeeperSetBallCorrection(1.0f, -2.0f);
    KeeperBallNudge();
    EXPECT_NEAR(psEngine->Ball.vPos.x, 1.0f + 0.2f * dt, 1e-6f);
    EXPECT_NEAR(psEngine->Ball.vPos.y, 1.0f - 1.25f * dt, 1e-6f);
    // What is left below a frame's worth goes at once, and then nothing more.
    KeeperSetBallCorrection(0.001f, 0.0f);
    KeeperBallNudge();
    KeeperBallNudge();
    EXPECT_NEAR(psEngine->Ball.vPos.x, 1.0f + 0.2f * dt + 0.001f, 1e-6f);
    EXPECT_NEAR(psEngine->Ball.vPos.y, 1.0f - 1.25f * dt, 1e-6f);
    KeeperSetBallCorrection(0.0f, 0.0f);
}

TEST_F(KeeperTakeTest, TheBallStartPutsTheBlockToRestAndThePathsAreSampledEveryTwentiethOfASecond)
{
    // Whatever the last ball left, the delivery starts with no take and nobody catching; only
    // the count of delivered frames rides on. A new match starts that afresh too.
    S_CloseCatch sBlock;
    memset(&sBlock, 0x5A, sizeof(sBlock));
    sBlock.sKeeper.iDeliveredFrames = 7;
    CloseCatchBallInit(psEngine, &sBlock);
    EXPECT_EQ(sBlock.sKeeper.iState, KT_IDLE);
    EXPECT_EQ(sBlock.sKeeper.iDeliveredFrames, 7);
    EXPECT_EQ(sBlock.sKeeper.rClock, 0.0f);
    EXPECT_EQ(sBlock.sKeeper.bLongPredicted, 0);
    EXPECT_EQ(sBlock.sKeeper.iWaitingAnim, 0);
    EXPECT_EQ(sBlock.sKeeper.rHeldTime, 999.0f);
    EXPECT_EQ(sBlock.sClose.iCloseInCatcher, -1);
    EXPECT_EQ(sBlock.sClose.iSlipCatcher, -1);
    EXPECT_EQ(sBlock.sClose.bSlipPending, 0);
    EXPECT_EQ(sBlock.sClose.bCaught, 0);
    EXPECT_EQ(sBlock.sClose.rCloseInTime, -1.0f);
    EXPECT_EQ(sBlock.sClose.rSlipTime, -1.0f);
    psGame->sCloseCatch = sBlock;
    psGame->sCloseCatch.sClose.bSlipPending = 1;
    psGame->sCloseCatch.sKeeper.iState = KT_TAKING;
    psGame->sCloseCatch.sKeeper.rHeldTime = 2.0f;
    EXPECT_EQ(SlipCatchIsPending(), 1) << "the services read the game record's block";
    EXPECT_EQ(KeeperTakeGetState(), KT_TAKING);
    CloseCatchInitForMatch();
    EXPECT_EQ(SlipCatchIsPending(), 0);
    EXPECT_EQ(KeeperTakeGetState(), KT_IDLE);
    EXPECT_EQ(KeeperGetHeldTime(), 999.0f);
    EXPECT_EQ(psGame->sCloseCatch.sKeeper.iDeliveredFrames, 0);

    psEngine->Ball.vPos = RwV3d{0.0f, 2.0f, -10.0f};
    psEngine->Ball.vVel = RwV3d{1.0f, 3.0f, 25.0f};
    static S_BallSample s_asLong[100], s_asShort[50];
    CloseCatchPredictLong(psEngine, &psEngine->Ball, s_asLong);
    CloseCatchPredictShort(psEngine, &psEngine->Ball, s_asShort);
    EXPECT_FLOAT_EQ(s_asLong[98].fTime, 4.9f);
    EXPECT_FLOAT_EQ(s_asLong[99].fTime, -1.0f);
    EXPECT_FLOAT_EQ(s_asShort[49].fTime, -1.0f);
    EXPECT_FLOAT_EQ(s_asShort[10].fTime, 0.5f);
    // Sample 10 is the ball half a second on, as a copy stepped alone gets there.
    S_Ball sAlone;
    BallPredictOnCopy(
        &sAlone, &psEngine->Ball,
        [](S_Ball* psCopy, void*) {
            for (int i = 0; i < 25; ++i)
                BallStep(psCopy, kBallSubstepS);
        },
        nullptr);
    EXPECT_NEAR(s_asLong[10].vPos.z, sAlone.vPos.z, 1e-4f);
    EXPECT_NEAR(s_asShort[10].vPos.y, sAlone.vPos.y, 1e-4f);
    EXPECT_NEAR(psEngine->Ball.vPos.z, -10.0f, 1e-6f) << "the ball itself stays";
}
