// Keeping the players apart: the circles and who gives way, one frame's steps at a time on
// the harness scene (engine units). The circles hold a player's body bone, which his standing
// animation keeps a hair from over his root.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/src/plcore/plcore.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/fielder_throw/field_fixture.h"
#include "tests/match_delivery/match_harness.h"

namespace {

class ApartTest : public FieldStateFixture {
protected:
    void SetUp() override
    {
        FieldStateFixture::SetUp();
        g_psFieldEngine = psEngine;
        PlayerCtrlInit();
        // Everybody far apart on a ring 50 m out, the batsmen at their creases.
        for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
            const float a = static_cast<float>(iSlot) * 0.4f;
            Put(iSlot, 50.0f * cosf(a), 50.0f * sinf(a));
        }
        Put(FIELD_SLOT_STRIKER, 0.0f, 8.0f);
        Put(FIELD_SLOT_NONSTRIKER, 0.5f, -8.0f);
        psEngine->Ball.vPos = RwV3d{0.0f, 30.0f, -40.0f};
        BallSetPhase(BP_STRUCK);
    }
    // Places a player in metres.
    void Put(int iSlot, float x, float z)
    {
        const RwV3d v = {x * kFieldMetresToScene, 0.0f, z * kFieldMetresToScene};
        engineSetPlayerPosition(psEngine, iSlot, &v, 0.0f);
    }
    void PutScene(int iSlot, float x, float z)
    {
        const RwV3d v = {x, 0.0f, z};
        engineSetPlayerPosition(psEngine, iSlot, &v, 0.0f);
    }
    RwV3d Scene(int iSlot) { return *engineGetPlayerPosition(psEngine, iSlot); }
    RwV3d Body(int iSlot)
    {
        RwV3d v = {0.0f, 0.0f, 0.0f};
        engineGetPlayerBonePosition(&v, psEngine, iSlot, 4);
        return v;
    }
    // Places a player so that his body bone stands at (x, z), as near as the scene's sums allow.
    void PutBodyScene(int iSlot, float x, float z)
    {
        PutScene(iSlot, x, z);
        for (int i = 0; i < 4; ++i) {
            const RwV3d b = Body(iSlot), r = Scene(iSlot);
            PutScene(iSlot, r.x + (x - b.x), r.z + (z - b.z));
        }
    }
    void Frame(void)
    {
        PlayerCtrlSlotRefresh();
        PlayerCtrlSlotUpdateAll();
    }
    static float GroundLength(const RwV3d& v) { return sqrtf(v.x * v.x + v.z * v.z); }
};

}  // namespace

TEST_F(ApartTest, TheFieldCircleKeepsEveryoneWithinSixtyFiveMetres)
{
    const float r = g_aPlayerCtrlSlots[7].rRadius;
    ASSERT_FLOAT_EQ(r, 7.215f);
    const struct {
        float x, z;
        bool bMoved;
    } acCases[] = {{r, 0.0f, false}, {0.0f, -r, false}, {nextafterf(r, 10.0f), 0.0f, true}, {6.0f, 6.0f, true},
                   {0.0f, 20.0f, true}};
    for (const auto& c : acCases) {
        SetUp();
        PutBodyScene(7, c.x, c.z);
        // On the circle means no farther out than its radius, just beyond it farther: the
        // last hair the placing's sums leave is nudged to the case's side, along the radius.
        for (int i = 0; i < 64 && (GroundLength(Body(7)) > r) == !c.bMoved; ++i) {
            const RwV3d v = Scene(7);
            const float fTo = c.bMoved ? 100.0f : 0.0f;
            PutScene(7, v.x == 0.0f ? 0.0f : nextafterf(v.x, v.x > 0.0f ? fTo : -fTo),
                     v.z == 0.0f ? 0.0f : nextafterf(v.z, v.z > 0.0f ? fTo : -fTo));
        }
        ASSERT_EQ(GroundLength(Body(7)) > r, c.bMoved) << c.x << " " << c.z;
        ASSERT_NEAR(Body(7).x, c.x, 1e-5f);
        ASSERT_NEAR(Body(7).z, c.z, 1e-5f);
        const RwV3d vRoot = Scene(7), vBody = Body(7);
        Frame();
        const RwV3d v = Body(7);
        if (c.bMoved) {
            EXPECT_NEAR(GroundLength(v), r, 1e-4f) << c.x << " " << c.z;
            // Straight back towards the middle.
            EXPECT_NEAR(v.x * c.z - v.z * c.x, 0.0f, 1e-4f);
        } else {
            EXPECT_EQ(Scene(7).x, vRoot.x) << c.x << " " << c.z;
            EXPECT_EQ(Scene(7).z, vRoot.z);
            EXPECT_EQ(v.x, vBody.x);
            EXPECT_EQ(v.z, vBody.z);
        }
    }
}

TEST_F(ApartTest, DuringTheDeliveryTheBallNudgesFieldersButNotBowlerOrKeeper)
{
    const struct {
        int iPhase;
        int iSlot;
        bool bMoved;
    } acCases[] = {{BP_DELIVERED, 5, true},   {BP_DELIVERED, 13, true},  {BP_DELIVERED, FIELD_SLOT_BOWLER, false},
                   {BP_DELIVERED, FIELD_SLOT_KEEPER, false}, {BP_STRUCK, 5, false}, {BP_STRUCK, FIELD_SLOT_KEEPER, true}};
    for (const auto& c : acCases) {
        SetUp();
        BallSetPhase(c.iPhase);
        psEngine->Ball.vPos = RwV3d{3.0f, 0.4f, 20.0f};
        Put(c.iSlot, 3.2f, 20.0f);
        PlayerCtrlSetSlotOn(4);
        Frame();
        const RwV3d v = Scene(c.iSlot);
        if (c.bMoved) {
            EXPECT_NEAR(v.x * kFieldSceneToMetres, 3.5f, 1e-3f) << c.iPhase << " " << c.iSlot;
            EXPECT_NEAR(v.z * kFieldSceneToMetres, 20.0f, 1e-3f);
        } else {
            EXPECT_NEAR(v.x * kFieldSceneToMetres, 3.2f, 1e-4f) << c.iPhase << " " << c.iSlot;
        }
    }
    // Off, the ball's circle moves nobody.
    SetUp();
    BallSetPhase(BP_DELIVERED);
    psEngine->Ball.vPos = RwV3d{3.0f, 0.4f, 20.0f};
    Put(5, 3.2f, 20.0f);
    PlayerCtrlSetSlotOff(4);
    Frame();
    EXPECT_NEAR(Scene(5).x * kFieldSceneToMetres, 3.2f, 1e-4f);
}

TEST_F(ApartTest, TwoPlayersTooCloseArePushedAMetreApartTheChaserKeepingHisLine)
{
    const struct {
        int iChaser;
        int iMoved, iStays;
    } acCases[] = {{0, 5, 6}, {6, 5, 6}, {5, 6, 5}};
    for (const auto& c : acCases) {
        SetUp();
        f->iActiveFielder = c.iChaser;
        Put(5, 20.0f, 20.0f);
        Put(6, 20.4f, 20.0f);
        Frame();
        const RwV3d vMoved = Scene(c.iMoved), vStays = Scene(c.iStays);
        const float d = GroundLength(RwV3d{vMoved.x - vStays.x, 0.0f, vMoved.z - vStays.z});
        EXPECT_NEAR(d, 0.111f, 1e-4f) << c.iChaser;
        EXPECT_NEAR(vStays.x * kFieldSceneToMetres, c.iStays == 5 ? 20.0f : 20.4f, 1e-4f) << c.iChaser;
    }
}

// A player pushed aside part-way through a turning item keeps facing where he faced: the
// push moves him, it does not turn him by the turn his item has made so far.
TEST_F(ApartTest, APlayerPushedAsideMidTurnKeepsHisFacing)
{
    f->iActiveFielder = 5;
    Put(6, 20.4f, 20.0f);
    const RwV3d vAt = Scene(6);
    ASSERT_NE(engineResetAnimationControl(psEngine, 6), nullptr);
    engineQueueAnimation(psEngine, 6, ANIM_BASIC14, AC_PLAY, 30.0f, &vAt);
    engineUpdateAnimationControlAC(psEngine, 6, 0.0f);
    for (int k = 0; k < 45; ++k)
        engineUpdateAnimationControlAC(psEngine, 6, 1.0f / 60.0f);
    const float fStart = engineGetAnimationStartAngle(psEngine, 6);
    const float fFacing = engineGetPlayerHeading(psEngine, 6);
    // Three quarters of a second into the side step he has turned most of the way.
    ASSERT_GT(fabsf(AngleWrapDegrees(fFacing - fStart)), 60.0f);
    const RwV3d b = Body(6);
    PutBodyScene(5, b.x - 0.4f * kFieldMetresToScene, b.z);
    Frame();
    const RwV3d vMoved = Scene(6);
    EXPECT_GT(GroundLength(RwV3d{vMoved.x - vAt.x, 0.0f, vMoved.z - vAt.z}), 0.3f * kFieldMetresToScene);
    EXPECT_NEAR(AngleWrapDegrees(engineGetAnimationStartAngle(psEngine, 6) - fStart), 0.0f, 0.01f);
    EXPECT_NEAR(AngleWrapDegrees(engineGetPlayerHeading(psEngine, 6) - fFacing), 0.0f, 0.5f);
    engineUpdateAnimationControlAC(psEngine, 6, 0.0f);
    EXPECT_NEAR(AngleWrapDegrees(engineGetPlayerHeading(psEngine, 6) - fFacing), 0.0f, 1.0f);
}

TEST_F(ApartTest, InManualFieldingTheHumansFielderGivesWayAndOnlyHisOwnStepMovesHimOut)
{
    S_PlayerCtrl* psCtrl = PlayerCtrlGet();
    ASSERT_NE(psCtrl, nullptr);
    PlayerCtrlTakeFielder(6);
    f->bManualFielding = 1;
    Put(5, 20.0f, 20.0f);
    Put(6, 20.4f, 20.0f);
    Frame();
    EXPECT_NEAR(Scene(5).x * kFieldSceneToMetres, 20.0f, 1e-4f);
    EXPECT_NEAR(Scene(6).x * kFieldSceneToMetres, 21.0f, 1e-3f);

    // Beyond the rope: the frame's circles leave him, his own step brings him back.
    Put(6, 70.0f, 0.0f);
    Frame();
    EXPECT_NEAR(Scene(6).x * kFieldSceneToMetres, 70.0f, 1e-3f);
    PlayerCtrlSlotApplyHuman(psCtrl);
    EXPECT_NEAR(Scene(6).x, 7.215f, 1e-4f);
    // Nothing without a controlled fielder.
    psCtrl->iSlot = -1;
    Put(6, 70.0f, 0.0f);
    PlayerCtrlSlotApplyHuman(psCtrl);
    PlayerCtrlSlotApplyHuman(nullptr);
    EXPECT_NEAR(Scene(6).x * kFieldSceneToMetres, 70.0f, 1e-3f);
}

TEST_F(ApartTest, StumpsAndCreaseEndsKeepFieldersOffAndTheSwitchesHold)
{
    // A fielder 10 cm from the keeper's stumps ends up on their circle.
    Put(8, 0.1f, 10.06f);
    Frame();
    EXPECT_NEAR(Scene(8).x, 0.029415f, 1e-5f);
    // Switched off for a hand break, the stumps let him in until the next delivery.
    Put(8, 0.1f, 10.06f);
    PlayerCtrlSetSlotOff(0);
    Frame();
    EXPECT_NEAR(Scene(8).x * kFieldSceneToMetres, 0.1f, 1e-4f);
    // Out of range switches are ignored.
    PlayerCtrlSetSlotOn(8);
    PlayerCtrlSetSlotOn(-1);
    PlayerCtrlSetSlotOff(99);
    EXPECT_EQ(g_aPlayerCtrlSlots[0].sOn, 0);
    EXPECT_EQ(g_aPlayerCtrlSlots[7].sOn, 1);
    // The crease-end circles the running switched off come back with the next refresh.
    PlayerCtrlSetSlotOff(5);
    PlayerCtrlSlotRefresh();
    EXPECT_EQ(g_aPlayerCtrlSlots[5].sOn, 1);
    EXPECT_EQ(PlayerCtrlSlotApply(-1, 7), 0);
    EXPECT_EQ(PlayerCtrlSlotApply(3, 9), 0);
}

TEST_F(ApartTest, PlayersOnACentreOrOnEachOtherStayAndRaiseNoEngineError)
{
    // Each batsman stands on his own circle's centre; two fielders share a point; one
    // stands exactly on the stumps' centre (the circle is centred on his body bone, as the
    // placing's sums cannot put a bone on a given point to the last bit).
    Put(5, 20.0f, 20.0f);
    Put(6, 20.0f, 20.0f);
    ASSERT_EQ(Body(5).x, Body(6).x);
    ASSERT_EQ(Body(5).z, Body(6).z);
    Put(9, 0.0f, -10.06f);
    ASSERT_NEAR(Body(9).z, g_aPlayerCtrlSlots[1].rZ, 1e-4f);
    g_aPlayerCtrlSlots[1].rX = Body(9).x;
    g_aPlayerCtrlSlots[1].rZ = Body(9).z;
    const RwV3d vStriker = Scene(FIELD_SLOT_STRIKER);
    const RwV3d avBefore[3] = {Scene(5), Scene(6), Scene(9)};
    // Without a running engine the error is kept by the start-up record.
    RwErrorStartWindow(TRUE);
    RwError sError = {0, 0};
    RwErrorGet(&sError);
    for (int i = 0; i < 3; ++i)
        Frame();
    RwErrorGet(&sError);
    EXPECT_NE(sError.iErrorCode, E_RW_ZEROLENGTH);
    const int aiSlots[3] = {5, 6, 9};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Scene(aiSlots[i]).x, avBefore[i].x) << aiSlots[i];
        EXPECT_EQ(Scene(aiSlots[i]).z, avBefore[i].z) << aiSlots[i];
    }
    EXPECT_NEAR(Scene(5).x * kFieldSceneToMetres, 20.0f, 1e-4f);
    EXPECT_NEAR(Scene(9).z * kFieldSceneToMetres, -10.06f, 1e-3f);
    EXPECT_EQ(Scene(FIELD_SLOT_STRIKER).x, vStriker.x);
    EXPECT_EQ(Scene(FIELD_SLOT_STRIKER).z, vStriker.z);
    // The error would have shown: normalising nothing reports it.
    const RwV2d vZero = {0.0f, 0.0f};
    RwV2d vOut;
    RwV2dNormalize(&vOut, &vZero);
    RwErrorGet(&sError);
    EXPECT_EQ(sError.iErrorCode, E_RW_ZEROLENGTH);
    RwErrorStartWindow(FALSE);
}
