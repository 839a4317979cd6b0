// Camera object positions: what a game-object id names, the holder rule, the ball target,
// facings, follow positions and whether the fielding side is played by hand.
#include "tests/camera_director/director_fixture.h"

#include "lib/wicket/wicket.h"

namespace {

constexpr int32_t kObjFielder5 = 0x208;  // Fielder_5 names slot 8
const RwV3d kvObjFielderAt = {1.2f, 0.05f, -0.8f};
const RwV3d kvObjBowlerAt = {0.1f, 0.05f, -1.3f};
const RwV3d kvObjBallAt = {-0.4f, 0.03f, 0.9f};

}  // namespace

TEST_F(CameraDirectorTest, ABallHeldByAFielderIsWatchedThroughHimExceptInAReplay)
{
    // Fielder and ball stand well apart, so each expected position shows which of the two the
    // lookup chose.
    PlacePlayer(8, kvObjFielderAt);
    PlaceBall(kvObjBallAt);
    CarryBall(8);
    CameraAnswers().iPhase = BP_HELD;
    RwV3d v;
    // The last argument turns the holder rule on. With 1 the ball's id resolves to slot 8, and
    // with 0 the same call gives the ball's own place.
    EXPECT_EQ(CameraGetObjectPosition(&v, Scene(), GOID_BALL, 1), 0);
    EXPECT_V3_NEAR(v, kvObjFielderAt, 1e-5f);
    EXPECT_EQ(CameraGetObjectPosition(&v, Scene(), GOID_BALL, 0), 0);
    EXPECT_V3_NEAR(v, kvObjBallAt, 1e-5f);
    // Following the ball follows the fielder, and looks along his facing.
    EXPECT_EQ(CameraGetFollowPosition(&v, nullptr, Scene(), GOID_BALL, 0.0f, 0.0f, 0.0f), 0);
    EXPECT_V3_NEAR(v, kvObjFielderAt, 1e-5f);
    // The phase and the holder stay as they were, so the replay flag alone switches both the
    // follow position and the target back to the ball.
    CameraAnswers().bReplay = 1;
    EXPECT_EQ(CameraGetFollowPosition(&v, nullptr, Scene(), GOID_BALL, 0.0f, 0.0f, 0.0f), 0);
    EXPECT_V3_NEAR(v, kvObjBallAt, 1e-5f);
    EXPECT_EQ(CameraGetTargetPosition(&v, Director(), Scene(), GOID_BALL), 0);
    EXPECT_V3_NEAR(v, kvObjBallAt, 1e-5f);
    // A carried ball whose holder is nobody stays the ball.
    CameraAnswers().bReplay = 0;
    // The phase still says held, so this covers the case where there is no player slot to look up.
    // The lookup must then fall back to the ball.
    Scene()->Ball.iHolder = BALL_HOLDER_NONE;
    EXPECT_EQ(CameraGetObjectPosition(&v, Scene(), GOID_BALL, 1), 0);
    EXPECT_V3_NEAR(v, kvObjBallAt, 1e-5f);
    EXPECT_EQ(CameraGetBallTargetPosition(&v, GOID_BALL, Director(), Scene()), 0);
    EXPECT_V3_NEAR(v, kvObjBallAt, 1e-5f);
}

TEST_F(CameraDirectorTest, TheBallInTheBowlersHandIsTheBowlerOnlyAsTheBallTarget)
{
    PlacePlayer(SLOT_BOWLER, kvObjBowlerAt);
    PlaceBall(kvObjBallAt);
    CarryBall(SLOT_BOWLER);
    // The shown entry's offset is added to whichever object is chosen. The bowler at (0.1, 0.05,
    // -1.3) gives (0.1, 0.07, -0.8), and the ball at (-0.4, 0.03, 0.9) gives (-0.4, 0.05, 1.4).
    const RwV3d vOffset = {0.0f, 0.02f, 0.5f};
    StartShot();
    Prepare("BowlerCam", 0, 0.0f, 0, 0.0f, false, vOffset);
    Show(CameraDirectorAddLookAtObject(Director(), 1, GOID_BALL, 700.0f));
    // In these two phases the ball target and the plain target disagree: the first resolves to the
    // bowler, the second stays on the ball. The replay flag changes neither, unlike for a ball
    // held in the field.
    for (int iPhase : {BP_IDLE, BP_RUNUP}) {
        for (int bReplay : {0, 1}) {
            CameraAnswers().iPhase = iPhase;
            CameraAnswers().bReplay = bReplay;
            RwV3d v;
            EXPECT_EQ(CameraGetBallTargetPosition(&v, GOID_BALL, Director(), Scene()), 0);
            EXPECT_V3_NEAR(v, (RwV3d{0.1f, 0.07f, -0.8f}), 1e-5f) << iPhase << " " << bReplay;
            EXPECT_EQ(CameraGetTargetPosition(&v, Director(), Scene(), GOID_BALL), 0);
            EXPECT_V3_NEAR(v, (RwV3d{-0.4f, 0.05f, 1.4f}), 1e-5f) << iPhase << " " << bReplay;
        }
    }
    // After the release the bowler who picks the ball up again holds it like any fielder.
    CameraAnswers().iPhase = BP_HELD;
    CameraAnswers().bReplay = 0;
    RwV3d v;
    // The plain target now gives the bowler plus the offset, where the phases above gave the ball.
    CameraGetTargetPosition(&v, Director(), Scene(), GOID_BALL);
    EXPECT_V3_NEAR(v, (RwV3d{0.1f, 0.07f, -0.8f}), 1e-5f);
    // Another object's ball target is its target position.
    PlacePlayer(0, {0.0f, 0.05f, 1.0f});
    CameraGetBallTargetPosition(&v, 0, Director(), Scene());
    EXPECT_V3_NEAR(v, (RwV3d{0.0f, 0.07f, 1.5f}), 1e-5f);
}

TEST_F(CameraDirectorTest, TheStumpsFaceThePitchsMiddle)
{
    const float fEnd = kWicketZ * 0.111f;
    // Both signs are run because the bowler's end lies at -iZDir * fEnd, so its position and both
    // facings must flip together.
    for (int iZDir : {1, -1}) {
        theGame()->iZDir = iZDir;
        RwV3d vPos, vFacing;
        EXPECT_EQ(CameraGetObjectPosition(&vPos, Scene(), GOID_STUMPS_BOWLER_END, 1), 0);
        EXPECT_V3_NEAR(vPos, (RwV3d{0.0f, 0.0f, -iZDir * fEnd}), 1e-6f);
        EXPECT_EQ(CameraGetObjectFacing(&vFacing, Scene(), GOID_STUMPS_BOWLER_END), 0);
        EXPECT_V3_NEAR(vFacing, (RwV3d{0.0f, 0.0f, static_cast<float>(iZDir)}), 0.0f);
        EXPECT_EQ(CameraGetObjectFacing(&vFacing, Scene(), GOID_STUMPS_BATTING_END), 0);
        EXPECT_V3_NEAR(vFacing, (RwV3d{0.0f, 0.0f, static_cast<float>(-iZDir)}), 0.0f);
        // Standing 1 behind the bowler's stumps and 0.5 up.
        EXPECT_EQ(CameraGetFollowPosition(&vPos, nullptr, Scene(), GOID_STUMPS_BOWLER_END, 0.5f, -1.0f, 0.0f), 0);
        EXPECT_V3_NEAR(vPos, (RwV3d{0.0f, 0.5f, -iZDir * (fEnd + 1.0f)}), 1e-5f);
    }
}

TEST_F(CameraDirectorTest, FollowOffsetsRunAlongTheFacingOnTheGround)
{
    const RwV3d vRoot = {1.0f, 0.1f, 2.0f};
    PlacePlayer(3, vRoot, {1.0f, 0.0f, 0.0f});
    const RwV3d vNegZ = {0.0f, 0.0f, -1.0f};
    const RwV3d vTilted = {0.0f, 0.9f, 2.0f};   // its height is ignored, its length is not
    // An override replaces the player's facing and is not normalised. The tilted one has length 2
    // on the ground, so 1 forward moves z from 2 to 4. Facing -z, 2 forward takes z from 2 to 0
    // and 1 to the side takes x from 1 to 2.
    const struct {
        const RwV3d* pvOverride;
        float fHeight, fForward, fSide;
        RwV3d vWant;
    } aCases[] = {
        {nullptr, 1.0f, -2.0f, 0.0f, {-1.0f, 1.1f, 2.0f}},   // 2 behind along -x, 1 up
        {nullptr, 0.0f, 0.0f, 1.0f, {1.0f, 0.1f, 3.0f}},     // side is the facing turned to +z
        {&vNegZ, 0.0f, 2.0f, 1.0f, {2.0f, 0.1f, 0.0f}},
        {&vTilted, 0.0f, 1.0f, 0.0f, {1.0f, 0.1f, 4.0f}},
    };
    for (const auto& c : aCases) {
        RwV3d v;
        // 515 is 0x203, whose low digit is slot 3, the player placed above.
        EXPECT_EQ(CameraGetFollowPosition(&v, c.pvOverride, Scene(), 515, c.fHeight, c.fForward, c.fSide), 0);
        EXPECT_V3_NEAR(v, c.vWant, 1e-5f);
    }
    RwV3d vFacing;
    EXPECT_EQ(CameraGetObjectFacing(&vFacing, Scene(), 515), 0);
    EXPECT_V3_NEAR(vFacing, (RwV3d{1.0f, 0.0f, 0.0f}), 0.0f);
}

TEST_F(CameraDirectorTest, IdsOfNoKnownKindGiveTheOriginAndFailure)
{
    // 0x0F and 0x40F both end in slot 15, one past the last player slot, so they fail although
    // 0x40E is accepted below.
    const int32_t aiGoids[] = {0x30000, 0x10002, GOID_FIXED, GOID_NONE, 0x0F, 0x40F, 0x800002};
    for (int32_t iGoid : aiGoids) {
        // The nonzero start proves that a failed call still writes its output instead of leaving
        // the caller's old value there.
        RwV3d v = {5.0f, 5.0f, 5.0f};
        EXPECT_EQ(CameraGetObjectPosition(&v, Scene(), iGoid, 1), -1) << iGoid;
        EXPECT_V3_NEAR(v, (RwV3d{0.0f, 0.0f, 0.0f}), 0.0f);
        v = {5.0f, 5.0f, 5.0f};
        EXPECT_EQ(CameraGetFollowPosition(&v, nullptr, Scene(), iGoid, 1.0f, 1.0f, 1.0f), -1) << iGoid;
        EXPECT_V3_NEAR(v, (RwV3d{0.0f, 0.0f, 0.0f}), 0.0f);
        // A failed facing gives +z rather than a zero vector, so the caller still holds a usable
        // direction.
        EXPECT_EQ(CameraGetObjectFacing(&v, Scene(), iGoid), -1) << iGoid;
        EXPECT_V3_NEAR(v, (RwV3d{0.0f, 0.0f, 1.0f}), 0.0f);
    }
    // The umpires are players of the scene too.
    PlacePlayer(14, {0.3f, 0.05f, 0.3f});
    RwV3d v;
    // 1038 is 0x40E, which names slot 14.
    EXPECT_EQ(CameraGetObjectPosition(&v, Scene(), 1038, 1), 0);
    EXPECT_V3_NEAR(v, (RwV3d{0.3f, 0.05f, 0.3f}), 1e-6f);
}

TEST_F(CameraDirectorTest, TheBallModelGivesThePositionAndTheFacing)
{
    RpClump* pBall = RpClumpCreate();
    ASSERT_NE(pBall, nullptr);
    RwFrame* pFrame = RwFrameCreate();
    RpClumpSetFrame(pBall, pFrame);
    const RwV3d vAxis = {0.0f, 1.0f, 0.0f};
    // The rotation replaces the matrix and the translation is applied after it, so vAt arrives
    // unrotated as the model's position.
    RwFrameRotate(pFrame, &vAxis, 90.0f, rwCOMBINEREPLACE);
    const RwV3d vAt = {0.5f, -0.1f, 0.25f};
    RwFrameTranslate(pFrame, &vAt, rwCOMBINEPOSTCONCAT);
    Scene()->BallModel = pBall;
    // The model sits at height -0.1, and the reported height is raised to 0 while x and z pass
    // through.
    EXPECT_V3_NEAR(CameraGetBallPosition(Scene()), (RwV3d{0.5f, 0.0f, 0.25f}), 1e-6f);
    RwV3d vFacing;
    EXPECT_EQ(CameraGetObjectFacing(&vFacing, Scene(), GOID_BALL), 0);
    EXPECT_V3_NEAR(vFacing, RwFrameGetMatrix(pFrame)->right, 0.0f);
    // A quarter turn about y carries the right axis onto the z axis. Only its size is checked, so
    // the sign of the turn does not matter.
    EXPECT_NEAR(std::fabs(vFacing.z), 1.0f, 1e-5f);
    // The scene's pointer is cleared before the clump is destroyed, so the scene never points at a
    // freed model.
    Scene()->BallModel = nullptr;
    RpClumpDestroy(pBall);
}

TEST_F(CameraDirectorTest, TheFieldingSideIsManualByItsOwnSetting)
{
    // The side that bowls is the side that fields, so a home side at bat selects the away setting.
    // Any nonzero setting counts as manual, as the row with 1 shows, and with neither flag set the
    // answer is 0 even when both settings are on.
    const struct {
        int32_t iHomeManual, iAwayManual;
        int bHomeBowling, bHomeBatting;
        int bManual;
    } aCases[] = {
        {-1, 0, 1, 0, 1}, {-1, 0, 0, 1, 0}, {0, -1, 0, 1, 1}, {0, -1, 1, 0, 0},
        {-1, -1, 1, 0, 1}, {0, 0, 1, 0, 0}, {1, 0, 1, 0, 1},  {-1, -1, 0, 0, 0},
    };
    for (const auto& c : aCases) {
        MatchGetRecord()->m_aiManualFielding[0] = c.iHomeManual;
        MatchGetRecord()->m_aiManualFielding[1] = c.iAwayManual;
        CameraAnswers().bHomeBowling = c.bHomeBowling;
        CameraAnswers().bHomeBatting = c.bHomeBatting;
        // The comparison is exact, so a stored -1 has to come back as 1.
        EXPECT_EQ(CameraIsManualFieldingSide(), c.bManual)
            << c.iHomeManual << " " << c.iAwayManual << " " << c.bHomeBowling << c.bHomeBatting;
    }
}
