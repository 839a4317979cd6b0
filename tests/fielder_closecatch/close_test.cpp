// A close-in fielder and a slip trying for an edged ball, one close-catch frame at a time on
// the harness scene. The ball is aimed at or off the hands of his stance, or where a take of a
// table has the catching hand at its catch moment. A ball handed back to the fielders is a fielding restart: loose, with them going
// for it (BP_THROWN).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"
#include "tests/fielder_throw/field_fixture.h"
#include "tests/match_delivery/match_harness.h"

namespace {

constexpr int kCloseSlot = 4;
constexpr float kCloseZ = 15.0f;  // metres up the pitch, facing the striker's end
constexpr float kHeading = -90.0f;
constexpr float kBallSpeed = 8.0f;

bool IsCloseDive(int iAnim)
{
    for (int i : {365, 376, 378, 368, 373, 377, 367, 366})
        if (iAnim == i)
            return true;
    return false;
}

class CloseCatchTest : public FieldStateFixture {
protected:
    void SetUp() override
    {
        FieldStateFixture::SetUp();
        g_psFieldEngine = psEngine;
        psEngine->FrameTime = 1.0f / 60.0f;
        psStriker = BatsmanGetStriker();
        ASSERT_NE(psStriker, nullptr);
        SetEdge(false, false);
        MatchGetRecord()->m_ucBatTouched = 0;
        // A waiting frame clears the last ball's close catching.
        BallSetPhase(BP_RUNUP);
        CloseCatchUpdate(psGame, &psGame->sCloseCatch);
        KeeperTakeSetState(KT_DONE);
        Stand();
        avHands[0] = Hand(FIELD_BONE_LEFT_HAND);
        avHands[1] = Hand(FIELD_BONE_RIGHT_HAND);
        ASSERT_GT(fabsf(avHands[0].x - avHands[1].x), 0.3f);
        ASSERT_LT(avHands[0].z, kCloseZ) << "he faces the striker's end";
        ASSERT_GT(avHands[0].z, kCloseZ - 0.45f);
    }
    // He stands in his stance, the last ball's close catching cleared.
    void Stand(void)
    {
        BallSetPhase(BP_RUNUP);
        CloseCatchUpdate(psGame, &psGame->sCloseCatch);
        KeeperTakeSetState(KT_DONE);
        const RwV3d v = {0.0f, 0.0f, kCloseZ * kFieldMetresToScene};
        engineResetAnimationControl(psEngine, kCloseSlot);
        engineQueueAnimation(psEngine, kCloseSlot, ANIM_SLIP04, AC_CYCLE, kHeading, &v);
        engineStopPlayerMove(psEngine, kCloseSlot);
        // The queued start places him at the controller's next step: take it now.
        engineUpdateAnimationControlAC(psEngine, kCloseSlot, 0.0f);
    }
    // Where a row of a take table has his catching hand at its catch moment, played from
    // where he stands facing the middle (metres); he stands in his stance again afterwards.
    RwV3d RowHand(const S_CatchTake& r)
    {
        const RwV3d v = {0.0f, 0.0f, kCloseZ * kFieldMetresToScene};
        engineResetAnimationControl(psEngine, kCloseSlot);
        engineQueueAnimation(psEngine, kCloseSlot, r.iAnim, r.iMirror | AC_PLAY, kHeading, &v);
        const RwV3d vHand = Hand(r.iMirror != 0 ? FIELD_BONE_RIGHT_HAND : FIELD_BONE_LEFT_HAND, r.rCatchTime);
        engineResetAnimationControl(psEngine, kCloseSlot);
        engineQueueAnimation(psEngine, kCloseSlot, ANIM_SLIP04, AC_CYCLE, kHeading, &v);
        engineUpdateAnimationControlAC(psEngine, kCloseSlot, 0.0f);
        return vHand;
    }
    // The row of the first iRows whose catching hand reaches farthest out to the side of
    // the stance's unmirrored hand, and that hand.
    int FarRow(const S_CatchTake* pasRows, int iRows, RwV3d* pvHand)
    {
        const float fSide = avHands[0].x > 0.0f ? 1.0f : -1.0f;
        int iFar = -1;
        for (int i = 0; i < iRows; ++i) {
            const RwV3d v = RowHand(pasRows[i]);
            if (iFar < 0 || fSide * v.x > fSide * pvHand->x) {
                iFar = i;
                *pvHand = v;
            }
        }
        return iFar;
    }
    void TearDown() override
    {
        SetEdge(false, false);
        psStriker->bBatHit = 0;
        psStriker->pShot = nullptr;
        MatchGetRecord()->m_ucBatTouched = 0;
        KeeperTakeSetState(KT_IDLE);
    }
    void SetEdge(bool bEdge, bool bClose)
    {
        psStriker->bEdge = bEdge ? 1 : 0;
        psStriker->bEdgeApplied = bClose ? 1 : 0;
    }
    RwV3d Hand(int iBone, float fAhead = 0.0f)
    {
        const RwMatrix* pm = enginePredictBoneMatrix(psEngine, kCloseSlot, iBone, fAhead);
        return RwV3d{pm->pos.x * kFieldSceneToMetres, pm->pos.y * kFieldSceneToMetres, pm->pos.z * kFieldSceneToMetres};
    }
    // The ball at that hand (unmirrored 0, mirrored 1) that far further out sideways, at
    // that many metres past it (a metre short by default), flying at him; it comes in a
    // touch high against its drop.
    void AimAt(int iHand, float fOut, float fAlongZ = -1.0f) { AimAtPoint(avHands[iHand], fOut, fAlongZ); }
    void AimAtPoint(const RwV3d& h, float fOut, float fAlongZ = -1.0f)
    {
        const float fSide = h.x > 0.0f ? 1.0f : -1.0f;
        psEngine->Ball.vPos = RwV3d{h.x + fSide * fOut, h.y + 0.02f, h.z + fAlongZ};
        psEngine->Ball.vVel = RwV3d{0.0f, 0.6f, kBallSpeed};
        BallReleaseFromHand();
        psEngine->Ball.BounceCounter = 0;
    }
    void Frame(void) { CloseCatchUpdate(psGame, &psGame->sCloseCatch); }
    // A slip's take started on an edge off the bat at his stance hand, then the ball held
    // short of him, that far wide, for that many frames; false when no take started.
    bool StartSlipTake(float fOut, int iFrames)
    {
        SetEdge(true, false);
        psStriker->bBatHit = 1;
        AimAt(1, 0.0f);
        CloseCatchSlip(kCloseSlot);
        if (SlipCatchIsPending() != 1)
            return false;
        BallSetPhase(BP_INPLAY);
        for (int i = 0; i < iFrames; ++i) {
            AimAt(1, fOut, -2.0f);
            Frame();
        }
        return true;
    }
    // The catching hand of the take he is playing, as his take is judged: a moment ahead.
    RwV3d TakeHand(void)
    {
        int iFlags = 0;
        HarnessQueuedAnim(kCloseSlot, 0, &iFlags);
        return Hand((iFlags & AC_MIRROR) != 0 ? FIELD_BONE_RIGHT_HAND : FIELD_BONE_LEFT_HAND, 0.01f);
    }
    // How far past that hand the ball must be to be level with him, and at least fPast.
    static float PastHand(const RwV3d& vHand, float fPast = 0.0f) { return std::max(fPast, kCloseZ + 0.1f - vHand.z); }
    // The ball level with him: just past his body, the hands being held out in front.
    float LevelWithHim(int iHand) const { return kCloseZ + 0.1f - avHands[iHand].z; }
    // Frames with the ball held short of his hand for that long, then level with it.
    void FollowToHand(int iHand, float fShortFor, float fOut = 0.0f)
    {
        BallSetPhase(BP_INPLAY);
        for (float t = 0.0f; t < fShortFor; t += psEngine->FrameTime) {
            AimAt(iHand, fOut, -2.0f);
            Frame();
        }
        AimAt(iHand, fOut, LevelWithHim(iHand));
        Frame();
    }
    S_Batsman* psStriker = nullptr;
    RwV3d avHands[2] = {};
};

}  // namespace

TEST_F(CloseCatchTest, TheCloseInChoiceFollowsTheEdgeAndTheBestDistance)
{
    // The best distance counts the sideways miss one and a half times; the ball goes past the
    // hand that reaches farthest out of the rows tried (all ten with the close edge, the first
    // six without), so that hand is the nearest.
    RwV3d avFar[2] = {};
    const int aiFar[2] = {FarRow(g_aCloseInTakes, 6, &avFar[0]), FarRow(g_aCloseInTakes, kCloseInTakes, &avFar[1])};
    const struct {
        bool bClose;
        float fOut;
        bool bStarts;
        int iKind;  // 0 the take, 1 a dive, 2 the fast-ball reaction, 3 nothing
    } acCases[] = {
        {true, 0.0f, true, 0},   {true, 2.6f, true, 0},   {true, 2.74f, false, 1}, {true, 3.1f, false, 1},
        {true, 3.2f, false, 2},  {false, 0.0f, false, 1}, {false, 0.5f, false, 1}, {false, 0.6f, false, 3},
    };
    for (const auto& c : acCases) {
        SetUp();
        SetEdge(true, c.bClose);
        AimAtPoint(avFar[c.bClose ? 1 : 0], c.fOut);
        CloseCatchCloseIn(kCloseSlot);
        const int iAnim = HarnessQueuedAnim(kCloseSlot, 0);
        EXPECT_EQ(CloseInTakeIsActive(), c.bStarts ? 1 : 0) << c.bClose << " " << c.fOut;
        EXPECT_EQ(CloseInGetCatcher(), c.bStarts ? kCloseSlot : -1) << c.fOut;
        switch (c.iKind) {
        case 0: EXPECT_EQ(iAnim, g_aCloseInTakes[aiFar[1]].iAnim) << c.fOut; break;
        case 1: EXPECT_TRUE(IsCloseDive(iAnim)) << c.bClose << " " << c.fOut << " played " << iAnim; break;
        case 2: EXPECT_TRUE(iAnim == 270 || iAnim == 271) << c.fOut << " played " << iAnim; break;
        default: EXPECT_EQ(iAnim, -1) << "his queue is cleared after the try and, without a stroke, nothing is played"; break;
        }
        TearDown();
    }
    // Right at the first row's hand, its take is played.
    SetUp();
    SetEdge(true, true);
    AimAtPoint(RowHand(g_aCloseInTakes[0]), 0.0f);
    CloseCatchCloseIn(kCloseSlot);
    EXPECT_EQ(HarnessQueuedAnim(kCloseSlot, 0), 373);
    EXPECT_EQ(CloseInTakeIsActive(), 1);
}

TEST_F(CloseCatchTest, AFastBallWithoutTheCloseEdgeGetsOnlyTheReaction)
{
    SetEdge(true, false);
    AimAt(0, 0.0f);
    psEngine->Ball.vVel.z = 14.0f;
    CloseCatchCloseIn(kCloseSlot);
    const int iAnim = HarnessQueuedAnim(kCloseSlot, 0);
    EXPECT_TRUE(iAnim == 270 || iAnim == 271) << iAnim;
    EXPECT_EQ(CloseInTakeIsActive(), 0);
}

TEST_F(CloseCatchTest, TheCloseInTakeCatchesOnlyAnUnbouncedBallOffTheBat)
{
    const struct {
        int iBounces;
        bool bBatHit;
        bool bCatch;
    } acCases[] = {{0, true, true}, {1, true, false}, {0, false, false}};
    for (const auto& c : acCases) {
        SetUp();
        SetEdge(true, true);
        psStriker->bBatHit = c.bBatHit ? 1 : 0;
        AimAt(0, 0.0f);
        CloseCatchCloseIn(kCloseSlot);
        ASSERT_EQ(CloseInTakeIsActive(), 1);
        BallSetPhase(BP_INPLAY);
        AimAt(0, 0.0f, -2.0f);
        for (int i = 0; i < 12; ++i)
            Frame();
        EXPECT_LT(BallGetHolder(), 0) << "nothing before the ball reaches him";
        AimAt(0, 0.0f, LevelWithHim(0));
        psEngine->Ball.BounceCounter = c.iBounces;
        Frame();
        EXPECT_EQ(BallGetHolder(), kCloseSlot);
        EXPECT_EQ(BallGetPhase(), BP_KEEPERHELD);
        EXPECT_EQ(f->bCloseTake, 1);
        EXPECT_EQ(f->bCloseInTake, 1);
        EXPECT_EQ(f->bCloseCatchPlay, 1);
        EXPECT_EQ(f->bCloseInTake2, c.bCatch ? 1 : 0) << c.iBounces << " " << c.bBatHit;
        EXPECT_EQ(CloseInGetCatcher(), kCloseSlot) << "he stays the catcher for the scorecard";
        // Judged once: a second edge this ball starts nothing.
        AimAt(0, 0.0f);
        CloseCatchCloseIn(kCloseSlot);
        EXPECT_NE(HarnessQueuedAnim(kCloseSlot, 0), 373);
        TearDown();
    }
}

TEST_F(CloseCatchTest, TheCloseInFielderGivesTheBallBackOnAMissOrASlowBall)
{
    // A miss: the ball passes well wide of the hand.
    SetEdge(true, true);
    AimAt(0, 0.0f);
    CloseCatchCloseIn(kCloseSlot);
    ASSERT_EQ(CloseInTakeIsActive(), 1);
    FollowToHand(0, 0.3f, 0.8f);
    EXPECT_EQ(BallGetPhase(), BP_THROWN);
    EXPECT_LT(BallGetHolder(), 0);
    EXPECT_EQ(CloseInTakeIsActive(), 0);
    EXPECT_EQ(CloseInGetCatcher(), -1);

    // A ball that dies before it reaches him: handed back after 0.8 s, not before.
    SetUp();
    SetEdge(true, true);
    AimAt(0, 0.0f);
    CloseCatchCloseIn(kCloseSlot);
    ASSERT_EQ(CloseInTakeIsActive(), 1);
    BallSetPhase(BP_INPLAY);
    AimAt(0, 0.0f, -2.0f);
    psEngine->Ball.vVel = RwV3d{0.0f, 0.0f, 0.5f};
    int iFrames = 0;
    while (BallGetPhase() == BP_INPLAY && iFrames < 120) {
        Frame();
        ++iFrames;
    }
    EXPECT_EQ(BallGetPhase(), BP_THROWN);
    EXPECT_GE(static_cast<float>(iFrames) * psEngine->FrameTime, 0.8f - psEngine->FrameTime);
    EXPECT_EQ(CloseInTakeIsActive(), 0);
}

TEST_F(CloseCatchTest, ASlipStartsACatchOnlyFromALaterRowOfAnEdge)
{
    // At the first row's hand: he only fakes.
    SetEdge(true, false);
    AimAtPoint(RowHand(g_aSlipRecieve[0]), 0.0f);
    CloseCatchSlip(kCloseSlot);
    EXPECT_EQ(SlipCatchIsPending(), 0);
    const int iFake = HarnessQueuedAnim(kCloseSlot, 0);
    EXPECT_TRUE(iFake == 410 || iFake == 366 || iFake == 361) << iFake;

    // At a later row's hand (the first mirrored one): the catch is on.
    SetUp();
    SetEdge(true, false);
    const RwV3d vLater = RowHand(g_aSlipRecieve[7]);
    AimAtPoint(vLater, 0.0f);
    CloseCatchSlip(kCloseSlot);
    EXPECT_EQ(SlipCatchIsPending(), 1);
    EXPECT_EQ(SlipGetCatcher(), kCloseSlot);
    int iFlags = 0;
    EXPECT_EQ(HarnessQueuedAnim(kCloseSlot, 0, &iFlags), 366);
    EXPECT_EQ(iFlags, AC_MIRROR | AC_PLAY);
    EXPECT_EQ(HarnessQueuedAnim(kCloseSlot, 1), 464);
    EXPECT_FLOAT_EQ(HarnessPlayerSpeed(kCloseSlot), 1.1f);

    // Without an edge, or a metre beyond the hand reaching farthest out, no catch.
    RwV3d vFar = {};
    FarRow(g_aSlipRecieve, kSlipTakes, &vFar);
    for (const auto& c : {std::pair<RwV3d, float>{vLater, 0.0f}, {vFar, 1.0f}}) {
        SetUp();
        SetEdge(c.second > 0.0f, false);
        AimAtPoint(c.first, c.second);
        CloseCatchSlip(kCloseSlot);
        EXPECT_EQ(SlipCatchIsPending(), 0) << c.second;
    }
}

TEST_F(CloseCatchTest, OfTheKeeperAndTheSlipsTheOneNearestTheEdgeTakesItWhoeverIsAskedFirst)
{
    // Another catcher in the stance beside the slip, a little further out than the hand the
    // edge comes at, near enough to reach it: asked alone, he would take it.
    const RwV3d vEdge = RowHand(g_aSlipRecieve[7]);
    const float fSide = vEdge.x > 0.0f ? 1.0f : -1.0f;
    auto StandBeside = [&](int iSlot, float fOut) {
        const RwV3d v = {(vEdge.x + fSide * fOut) * kFieldMetresToScene, 0.0f, kCloseZ * kFieldMetresToScene};
        engineResetAnimationControl(psEngine, iSlot);
        engineQueueAnimation(psEngine, iSlot, ANIM_SLIP04, AC_CYCLE, kHeading, &v);
        engineStopPlayerMove(psEngine, iSlot);
        engineUpdateAnimationControlAC(psEngine, iSlot, 0.0f);
    };
    const struct {
        int iOther;
        float fOut;
        std::array<int, 2> aiOrder;
        int iTaker;
    } acCases[] = {
        // A slip, or the keeper, who would have to reach 0.8 m further leaves it to the slip
        // it comes straight at, whoever is asked first.
        {5, 0.8f, {5, kCloseSlot}, kCloseSlot},
        {5, 0.8f, {kCloseSlot, 5}, kCloseSlot},
        {FIELD_SLOT_KEEPER, 0.8f, {FIELD_SLOT_KEEPER, kCloseSlot}, kCloseSlot},
    };
    for (const auto& c : acCases) {
        SetUp();
        SetEdge(true, false);
        StandBeside(c.iOther, c.fOut);
        AimAtPoint(vEdge, 0.0f);
        CloseCatchSlip(c.iOther);
        ASSERT_EQ(SlipGetCatcher(), c.iOther) << "asked alone, slot " << c.iOther << " must reach the edge";
        TearDown();

        SetUp();
        SetEdge(true, false);
        StandBeside(c.iOther, c.fOut);
        AimAtPoint(vEdge, 0.0f);
        CloseCatchSlips(c.aiOrder.data(), 2);
        EXPECT_EQ(SlipCatchIsPending(), 1);
        EXPECT_EQ(SlipGetCatcher(), c.iTaker) << c.iOther << " " << c.fOut << ", asked first " << c.aiOrder[0];
        // The other goes through the motions.
        const int iOther = HarnessQueuedAnim(c.iTaker == kCloseSlot ? c.iOther : kCloseSlot, 0);
        EXPECT_TRUE(iOther == 410 || iOther == 366 || iOther == 361) << iOther;
        TearDown();
    }
    // Nobody within reach: everyone asked fakes and nobody takes it.
    SetUp();
    SetEdge(true, false);
    StandBeside(5, 0.8f);
    AimAtPoint(vEdge, 3.0f);
    const int aiBoth[2] = {kCloseSlot, 5};
    CloseCatchSlips(aiBoth, 2);
    EXPECT_EQ(SlipCatchIsPending(), 0);
    EXPECT_EQ(SlipGetCatcher(), -1);
}

TEST_F(CloseCatchTest, TheSlipCatchesAnUnbouncedEdgeAndGetsUpAfterABouncedOne)
{
    for (int iBounces : {0, 1}) {
        SetUp();
        ASSERT_TRUE(StartSlipTake(0.0f, 12));
        const RwV3d vHand = TakeHand();
        AimAtPoint(vHand, 0.0f, PastHand(vHand));
        psEngine->Ball.BounceCounter = iBounces;
        Frame();
        EXPECT_EQ(BallGetHolder(), kCloseSlot);
        EXPECT_EQ(BallGetPhase(), BP_KEEPERHELD);
        EXPECT_EQ(f->bCloseTake, 1);
        EXPECT_EQ(f->bSlipTake, iBounces == 0 ? 1 : 0);
        if (iBounces != 0) {
            const int iGetUp = HarnessQueuedAnim(kCloseSlot, 0);
            EXPECT_TRUE(iGetUp == 345 || iGetUp == 348) << iGetUp;
        }
        TearDown();
    }
}

// A fast edge travels most of a metre between frames, so the frame that first finds it past
// him may find it well beyond the hands it flew into: he is judged by how near it passed his
// hand, not by where that frame caught it. A ball that passed wide of the hand is still a miss.
TEST_F(CloseCatchTest, AFastEdgeIsJudgedWhereItPassedTheHandNotWhereTheFrameFoundIt)
{
    constexpr float kEdgeSpeed = 23.0f;
    const struct {
        float fPast;  // how far past the hand the judging frame finds it (metres)
        float fOut;   // how far wide of the hand it flies
        bool bCaught;
    } acCases[] = {{0.45f, 0.0f, true}, {0.65f, 0.0f, true}, {0.75f, 0.0f, true},
                   {0.45f, 0.4f, false}, {0.75f, 0.4f, false}, {0.45f, 0.75f, false}};
    for (const auto& c : acCases) {
        SetUp();
        psEngine->FrameTime = 1.0f / 30.0f;
        ASSERT_LT(c.fPast, kEdgeSpeed * psEngine->FrameTime) << "within one frame's flight";
        ASSERT_TRUE(StartSlipTake(c.fOut, 6));
        const RwV3d vHand = TakeHand();
        AimAtPoint(vHand, c.fOut, PastHand(vHand, c.fPast));
        psEngine->Ball.vVel = RwV3d{0.0f, 0.0f, kEdgeSpeed};
        Frame();
        EXPECT_EQ(BallGetHolder() == kCloseSlot, c.bCaught) << c.fPast << " past, " << c.fOut << " wide";
        EXPECT_EQ(f->bSlipTake, c.bCaught ? 1 : 0) << c.fPast << " past, " << c.fOut << " wide";
        EXPECT_EQ(BallGetPhase(), c.bCaught ? BP_KEEPERHELD : BP_THROWN);
        TearDown();
    }
}

TEST_F(CloseCatchTest, ASlipGivesUpOnALooseBallGonePastAfterOneAndAHalfSeconds)
{
    SetEdge(true, false);
    AimAt(1, 0.0f);
    CloseCatchSlip(kCloseSlot);
    ASSERT_EQ(SlipCatchIsPending(), 1);
    BallSetPhase(BP_INPLAY);
    for (int i = 0; i < 92; ++i) {
        AimAt(1, 0.0f, -2.0f);
        Frame();
    }
    ASSERT_EQ(BallGetPhase(), BP_INPLAY);
    // Far past him and loose.
    AimAt(1, 0.0f, 6.0f);
    Frame();
    EXPECT_EQ(BallGetPhase(), BP_THROWN);
    EXPECT_EQ(SlipCatchIsPending(), 0);
    EXPECT_EQ(SlipGetCatcher(), -1);
    EXPECT_LT(BallGetHolder(), 0);
}

TEST_F(CloseCatchTest, TheSlipCorrectionMovesTheBallAtMostItsRate)
{
    SetEdge(true, false);
    AimAt(1, 0.0f);
    CloseCatchSlip(kCloseSlot);
    ASSERT_EQ(SlipCatchIsPending(), 1);
    BallSetPhase(BP_INPLAY);
    // Half a metre wide of where he will take it: pulled in by 1.2 m/s per frame.
    AimAt(1, 0.5f, -2.0f);
    const float fBefore = psEngine->Ball.vPos.x;
    Frame();
    EXPECT_NEAR(fabsf(psEngine->Ball.vPos.x - fBefore), 1.2f * psEngine->FrameTime, 1e-4f);
    EXPECT_LT(fabsf(psEngine->Ball.vPos.x - avHands[1].x), fabsf(fBefore - avHands[1].x));
}

TEST_F(CloseCatchTest, AFakeFollowsTheStrokeAndTheEdge)
{
    // Out of reach without the close edge: a fake, drawn from the stroke.
    S_BatsmanShot sBlock = {};
    sBlock.uClass = 4;
    S_BatsmanShot sDrive = {};
    const struct {
        const S_BatsmanShot* psShot;
        bool bEdge;
        bool bAnyReaction;  // 268, 270 or 271; otherwise only 268
    } acCases[] = {{&sBlock, true, false}, {&sDrive, false, false}, {&sDrive, true, true}};
    RwV3d vFar = {};
    FarRow(g_aCloseInTakes, 6, &vFar);
    for (const auto& c : acCases) {
        bool bSeen270 = false, bSeen271 = false;
        for (int iTry = 0; iTry < 40; ++iTry) {
            Stand();
            SetEdge(c.bEdge, false);
            psStriker->pShot = c.psShot;
            // Each try a later draw of the match's generator.
            for (int k = 0; k < iTry; ++k)
                RandomInt(0, 10);
            AimAtPoint(vFar, 1.0f);
            CloseCatchCloseIn(kCloseSlot);
            const int iAnim = HarnessQueuedAnim(kCloseSlot, 0);
            EXPECT_EQ(CloseInTakeIsActive(), 0);
            if (!c.bAnyReaction)
                EXPECT_EQ(iAnim, 268) << c.psShot->uClass << " " << c.bEdge;
            else
                EXPECT_TRUE(iAnim == 268 || iAnim == 270 || iAnim == 271) << iAnim;
            bSeen270 |= iAnim == 270;
            bSeen271 |= iAnim == 271;
            TearDown();
        }
        if (c.bAnyReaction) {
            EXPECT_TRUE(bSeen270 && bSeen271) << "an edged drive draws both reactions";
        }
    }
}

TEST_F(CloseCatchTest, ThePlaysQueueTheirFollowUpsAndSpeeds)
{
    // Row 1 of each table is mirrored for the close-in fielder and not for the slip.
    const struct {
        bool bSlip;
        int iAnim;
        int aiQueue[4];  // -1 ends
        int iFirstFlags;
        float fLow, fHigh;
    } acCases[] = {
        {false, 268, {268, ANIM_BASIC04D, -1}, AC_MIRROR | AC_PLAY, 1.4f, 2.15f},
        {false, 272, {272, 348, 400, ANIM_BASIC04D}, AC_MIRROR | AC_PLAY, 1.6f, 1.6f},
        {false, 359, {359, 348, 400, ANIM_BASIC04D}, AC_MIRROR | AC_PLAY, 1.4f, 1.4f},
        {false, 366, {366, 400, ANIM_BASIC04D, -1}, AC_MIRROR | AC_PLAY, 1.6f, 1.6f},
        {true, 361, {361, 458, 329, 400}, AC_PLAY, 0.93f, 0.93f},
        {true, 374, {374, 464, ANIM_BASIC04D, -1}, AC_PLAY, 1.15f, 1.15f},
        {true, 409, {409, ANIM_BASIC04C, ANIM_BASIC04D, -1}, AC_MIRROR | AC_PLAY, 0.85f, 1.55f},
        {true, 410, {410, ANIM_BASIC04D, -1}, AC_PLAY, 0.85f, 1.55f},
    };
    for (const auto& c : acCases) {
        engineResetAnimationControl(psEngine, kCloseSlot);
        if (c.bSlip)
            SlipTakePlay(c.iAnim, 1, kCloseSlot);
        else
            CloseInTakePlay(c.iAnim, 1, kCloseSlot);
        for (int i = 0; i < 4 && c.aiQueue[i] >= 0; ++i)
            EXPECT_EQ(HarnessQueuedAnim(kCloseSlot, i), c.aiQueue[i]) << c.iAnim << " item " << i;
        int iFlags = 0;
        HarnessQueuedAnim(kCloseSlot, 0, &iFlags);
        EXPECT_EQ(iFlags, c.iFirstFlags) << c.iAnim;
        EXPECT_GE(HarnessPlayerSpeed(kCloseSlot), c.fLow) << c.iAnim;
        EXPECT_LE(HarnessPlayerSpeed(kCloseSlot), c.fHigh) << c.iAnim;
    }
    // The random dive plays one of the dives in 365's place.
    engineResetAnimationControl(psEngine, kCloseSlot);
    CloseInTakePlay(365, 0, kCloseSlot);
    EXPECT_TRUE(IsCloseDive(HarnessQueuedAnim(kCloseSlot, 0)));
    EXPECT_EQ(HarnessQueuedAnim(kCloseSlot, 1), 400);
    // A take neither table knows queues nothing.
    engineResetAnimationControl(psEngine, kCloseSlot);
    CloseInTakePlay(364, 0, kCloseSlot);
    SlipTakePlay(372, 0, kCloseSlot);
    EXPECT_EQ(HarnessQueuedAnim(kCloseSlot, 0), -1);
    // Other slots are left alone.
    for (int iSlot : {0, 13}) {
        CloseInTakePlay(366, 0, iSlot);
        SlipTakePlay(366, 0, iSlot);
        CloseCatchCloseIn(iSlot);
        CloseCatchSlip(iSlot);
    }
    EXPECT_EQ(SlipCatchIsPending(), 0);
    EXPECT_EQ(CloseInTakeIsActive(), 0);
}

TEST_F(CloseCatchTest, TheSlipCatchTurnsToTheFieldingCameraOnItsFifteenthFrame)
{
    SetEdge(true, false);
    AimAt(1, 0.0f);
    CloseCatchSlip(kCloseSlot);
    ASSERT_EQ(SlipCatchIsPending(), 1);
    BallSetPhase(BP_INPLAY);
    g_iIgCameraMode = IG_CAMERA_BATTING;
    for (int i = 1; i <= 20; ++i) {
        AimAt(1, 0.0f, -2.0f);
        Frame();
        EXPECT_EQ(g_iIgCameraMode, i >= 15 ? IG_CAMERA_FIELDING : IG_CAMERA_BATTING) << "frame " << i;
    }
}
