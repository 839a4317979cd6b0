// Whether the batsmen may run, and who is out when the stumps are broken in play.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/wicket/wicket.h"
#include "tests/fielder_throw/field_fixture.h"

namespace {

// Sets up one ball in play and puts three rules to it: whether a run is blocked, whether a run-out
// is close enough for the third umpire, and who is safe when the stumps are broken. SetUp builds a
// baseline in which running is allowed, a loose ball far from the middle, and a case changes a
// little of it before calling the rule. The rules table and the run-out test call SetUp again
// between cases, because the fielding state, the match record and the ball carry over. Ball
// positions are in metres, player positions in scene units.
class RunsTest : public FieldStateFixture {
public:
    void SetUp() override
    {
        FieldStateFixture::SetUp();
        FieldingBallInit();
        MatchGetRecord()->m_ucBodyTouched = 0;
        MatchGetRecord()->m_ucBatTouched = 0;
        f->bOnTheFull = 0;
        // At the 0.02 s a frame used in the table below, 100 frames put the intercept at 2.0 s.
        // With 0.5 s gone, the ball is still 1.5 s short of it, so the baseline is not a late one.
        f->iInterceptFrames = 100;
        f->rFieldingTime = 0.5f;
        BallReleaseFromHand();
        BallSetPhase(BP_THROWN);
        // About 42.4 m from the middle, far outside the 17 m within which the table expects
        // computer batsmen to stay.
        BallAt(30.0f, 0.05f, 30.0f);
    }
    void BallAt(float x, float y, float z) { psEngine->Ball.vPos = RwV3d{x, y, z}; }
    void PlayerAt(int iSlot, float z)
    {
        // The factor 0.111 turns metres into scene units, so z = 7 m is passed on as 0.777.
        const RwV3d v = {0.5f * 0.111f, 0.0f, z * 0.111f};
        engineSetPlayerPosition(psEngine, iSlot, &v, 0.0f);
    }
    void HumanBatsmen(bool bHuman)
    {
        // Static, because the game keeps the pointer after this method returns. A null pad for the
        // striker stands for computer batsmen.
        static S_Pad s_sRunsTestPad;
        psGame->apControllerPads[CONTROLLER_STRIKER] = bHuman ? &s_sRunsTestPad : nullptr;
    }
    void TearDown() override { psGame->apControllerPads[CONTROLLER_STRIKER] = nullptr; }
};

}  // namespace

// Rows that expect 0 in an otherwise blocking state pin the order of the rules. A ball in
// BP_RETURNED blocks, yet bFour or the dive take in that same phase lets them run; the keeper's
// hold blocks, yet the same hold with bOnTheFull set does not.
TEST_F(RunsTest, TheRulesInTheirOrder)
{
    const struct {
        const char* pszCase;
        bool bHuman;
        std::function<void(RunsTest*)> fnSet;
        int iBlocks;
    } acCases[] = {
        {"a loose ball far out, batsmen by hand", true, [](RunsTest*) {}, 0},
        {"a loose ball far out, computer batsmen", false, [](RunsTest*) {}, 0},
        {"the keeper holds it 40 m out", true, [](RunsTest* t) { BallSetHolder(FIELD_SLOT_KEEPER, 0); t->BallAt(0.0f, 1.0f, 40.0f); }, 1},
        {"a fielder holds it 30 m out", true, [](RunsTest*) { BallSetHolder(5, 0); }, 0},
        {"a fielder holds it 10 m out", true, [](RunsTest* t) { BallSetHolder(5, 0); t->BallAt(6.0f, 1.0f, 8.0f); }, 1},
        {"a reset just now", true, [](RunsTest*) { g_bResetFlag = 1; theGame()->sField.iInterceptFrames = 30; }, 1},
        {"a slip has it", true, [](RunsTest*) { theGame()->sField.bSlipTake = 1; }, 1},
        {"at the stumps", true, [](RunsTest*) { BallSetPhase(BP_ATSTUMPS); }, 1},
        {"long past the intercept", true, [](RunsTest*) { theGame()->sField.rFieldingTime = 3.6f; }, 1},
        {"a throw in the air", true, [](RunsTest*) { BallSetPhase(BP_RETURNED); }, 1},
        {"a throw taken by the keeper's dive", true,
         [](RunsTest*) { BallSetPhase(BP_RETURNED); theGame()->sField.iCatchAnim = 361; }, 0},
        {"in the air on the full, the keeper holding", true,
         [](RunsTest*) { BallSetHolder(FIELD_SLOT_KEEPER, 0); theGame()->sField.bOnTheFull = 1; }, 0},
        {"a four", true, [](RunsTest*) { BallSetPhase(BP_RETURNED); theGame()->sField.bFour = 1; }, 0},
        {"a fumble frees the ball for batsmen by hand", true,
         [](RunsTest*) { BallSetHolder(FIELD_SLOT_KEEPER, 0); theGame()->sField.bFumbleStarted = 1; }, 0},
        {"a fumble, computer batsmen", false, [](RunsTest*) { theGame()->sField.bFumbleStarted = 1; }, 1},
        {"the computer never runs within 17 m", false, [](RunsTest* t) { t->BallAt(10.0f, 0.05f, 13.0f); }, 1},
        {"... but may at 17.5 m", false, [](RunsTest* t) { t->BallAt(10.5f, 0.05f, 14.0f); }, 0},
        {"the computer waits while a fielder holds it", false, [](RunsTest*) { BallSetPhase(BP_HELD); }, 1},
        {"the body was hit, near the middle", false,
         [](RunsTest* t) { MatchGetRecord()->m_ucBodyTouched = 1; t->BallAt(0.0f, 0.05f, 17.5f); }, 0},
        // Off the pad at the striker's feet (T = frames x 0.02 s, fielding time 0.5 s).
        {"off the pad, the nearest fielder 3.5 s off: a leg bye", false,
         [](RunsTest* t) { MatchGetRecord()->m_ucBodyTouched = 1; theGame()->sField.iInterceptFrames = 175;
                           // 175 frames x 0.02 s is 3.5 s in all, or 3.0 s after the 0.5 s already
                           // spent. The 145 frames of the next row give 2.9 s, with 2.4 s left,
                           // and there the run is refused.
                           t->BallAt(0.5f, 0.05f, -8.2f); }, 0},
        {"off the pad, the fielder 2.4 s from it: no run", false,
         [](RunsTest* t) { MatchGetRecord()->m_ucBodyTouched = 1; theGame()->sField.iInterceptFrames = 145;
                           t->BallAt(0.5f, 0.05f, -8.2f); }, 1},
        {"off bat and pad near the pitch: no run", false,
         [](RunsTest* t) { MatchGetRecord()->m_ucBodyTouched = 1; MatchGetRecord()->m_ucBatTouched = 1;
                           // The ball and the 175 frames are those of the leg bye, so the bat
                           // touch alone turns the answer to 1.
                           theGame()->sField.iInterceptFrames = 175; t->BallAt(0.5f, 0.05f, -8.2f); }, 1},
        {"off the pad, but the fielder already holds it", false,
         [](RunsTest* t) { MatchGetRecord()->m_ucBodyTouched = 1; theGame()->sField.iInterceptFrames = 175;
                           BallSetHolder(5, 0); t->BallAt(0.5f, 1.0f, -8.2f); }, 1},
        {"the field-06 take once it is due", true,
         [](RunsTest*) { theGame()->sField.iCatchAnim = ANIM_FIELD06; theGame()->sField.rFieldingTime = 2.5f; }, 1},
    };
    for (const auto& c : acCases) {
        // The row before may have left a holder, a phase or a touch behind. The row's own changes
        // have to follow this call, or it would overwrite them.
        SetUp();
        HumanBatsmen(c.bHuman);
        c.fnSet(this);
        EXPECT_EQ(FieldingBlocksRun(), c.iBlocks) << c.pszCase;
    }
}

// The distance from the middle decides, at either end alike: 7.0 and 8.0 m are close calls, while
// 6.8 m is too far short and 8.05 m is beyond the band.
TEST_F(RunsTest, CloseCallsGoToTheThirdUmpire)
{
    const struct {
        float z;
        int bThird;
    } acCases[] = {{7.0f, 1}, {8.05f, 0}, {6.8f, 0}, {8.0f, 1}, {-7.0f, 1}, {-8.05f, 0}, {0.0f, 0}};
    for (const auto& c : acCases) {
        // Without this the 1 left by the 7.0 row would still be there when the 8.05 row expects 0.
        g_bThirdUmpire = 0;
        PlayerAt(FIELD_SLOT_STRIKER, c.z);
        FieldingJudgeRunOutCloseness(FIELD_SLOT_STRIKER);
        EXPECT_EQ(g_bThirdUmpire, c.bThird) << c.z;
    }
}

TEST_F(RunsTest, AStrikerShortOfHisGroundIsRunOutOnceAndTheStumpsSlowASafeOnesBall)
{
    S_Batsman* psStriker = BatsmanGetStriker();
    S_Batsman* psNonStriker = BatsmanGetNonStriker();
    ASSERT_NE(psStriker, nullptr);
    // Sign of the striker's end, so that the same distances work whichever end he bats at; the
    // non-striker gets the opposite sign.
    const float fEnd = psStriker->cEnd == BATSMAN_END_PLUS_Z ? 1.0f : -1.0f;
    PlayerAt(FIELD_SLOT_NONSTRIKER, -9.8f * fEnd);
    psNonStriker->cEnd = fEnd > 0.0f ? BATSMAN_END_MINUS_Z : BATSMAN_END_PLUS_Z;

    // Home: the ball keeps just under half its pace, nobody is out.
    PlayerAt(FIELD_SLOT_STRIKER, 9.8f * fEnd);
    WicketGetPosZEnd()->bBroken = 1;
    BallAt(0.0f, 0.3f, 10.0f * fEnd);
    psEngine->Ball.vVel = RwV3d{2.0f, 1.0f, 10.0f};
    FieldingCheckBatsmenSafe();
    // 2.0 becomes 0.9981 and 10.0 becomes 4.9905, while the upward 1.0 stays: the stumps slow the
    // flat motion alone.
    EXPECT_NEAR(psEngine->Ball.vVel.x, 2.0f * 0.49905f, 1e-5f);
    EXPECT_NEAR(psEngine->Ball.vVel.z, 10.0f * 0.49905f, 1e-5f);
    EXPECT_EQ(psEngine->Ball.vVel.y, 1.0f);
    EXPECT_EQ(g_bBatsman1Safe, 1);
    EXPECT_EQ(g_bBatsman2Safe, 1);
    EXPECT_EQ(f->bRunOutJudged, 1);

    // Short, at 7 m: out, and close enough for the third umpire.
    SetUp();
    psNonStriker->cEnd = fEnd > 0.0f ? BATSMAN_END_MINUS_Z : BATSMAN_END_PLUS_Z;
    PlayerAt(FIELD_SLOT_NONSTRIKER, -9.8f * fEnd);
    PlayerAt(FIELD_SLOT_STRIKER, 7.0f * fEnd);
    BallAt(0.0f, 0.3f, 10.0f * fEnd);
    // Set afresh because the first half slowed it. It must come through unchanged this time, since
    // a run-out does not slow the ball.
    psEngine->Ball.vVel = RwV3d{2.0f, 1.0f, 10.0f};
    f->rFieldingTime = 4.0f;
    g_bThirdUmpire = 0;
    FieldingCheckBatsmenSafe();
    EXPECT_EQ(g_bBatsman1Safe, 0);
    EXPECT_EQ(g_bBatsman2Safe, 1);
    EXPECT_EQ(g_bThirdUmpire, 1);
    EXPECT_EQ(f->bRunOutJudged, 1);
    // The fielding time of 4.0 s plus 2 s.
    EXPECT_FLOAT_EQ(g_rEndBallAt, 6.0f);
    EXPECT_EQ(psEngine->Ball.vVel.x, 2.0f);
    // A second break changes nothing.
    PlayerAt(FIELD_SLOT_NONSTRIKER, 0.0f);
    // The non-striker is now in mid-pitch with the ball at his end, which would be out on a first
    // break; bRunOutJudged, already 1, keeps the earlier verdict.
    BallAt(0.0f, 0.3f, -10.0f * fEnd);
    FieldingCheckBatsmenSafe();
    EXPECT_EQ(g_bBatsman2Safe, 1);
    EXPECT_EQ(psEngine->Ball.vVel.x, 2.0f);
}
