// The live ball's collisions: the practice-net box, the boundary rope, the stadium world's
// line test and the per-triangle responses by texture class.
#include <cmath>

#include "tests/ball_collide/standins.h"

namespace {

// The rest height of a ball set up with style 0, used here as the height of a ball rolling on the
// ground.
constexpr float kRest = 0.0542793f;

// Two fixed answers for the collision filter, which decides whether the world is asked at all.
int RegionYes(const S_Ball*) { return 1; }
int RegionNo(const S_Ball*) { return 0; }

void ExpectVec(const RwV3d& v, float x, float y, float z, float fTolerance = 1e-4f)
{
    EXPECT_NEAR(v.x, x, fTolerance);
    EXPECT_NEAR(v.y, y, fTolerance);
    EXPECT_NEAR(v.z, z, fTolerance);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Practice nets

TEST_F(BallSceneTest, NetBoxSendsTheBallBackAtAFifthOfItsSpeed)
{
    // A hit keeps a fifth of each speed and turns round the one into the net: at the far end (0.3,
    // 1, 10) becomes (0.06, 0.2, -2).
    struct Case {
        const char* pszName;
        int bPractice;
        RwV3d vFrom, vTo, vVel;
        bool bHit;
        RwV3d vAfter;
    } cases[] = {
        {"the far end", 1, {0, 0.5f, 11.8f}, {0, 0.5f, 12.0f}, {0.3f, 1, 10}, true, {0.06f, 0.2f, -2}},
        {"the off side", 1, {2.5f, 0.5f, 0}, {2.7f, 0.5f, 0}, {10, 1, 3}, true, {-2, 0.2f, 0.6f}},
        {"the leg side", 1, {-2.5f, 0.5f, 0}, {-2.7f, 0.5f, 0}, {-10, 1, 3}, true, {2, 0.2f, 0.6f}},
        {"the roof", 1, {0, 4.3f, 0}, {0, 4.5f, 0}, {1, 8, 2}, true, {0.2f, -1.6f, 0.4f}},
        {"the bowler's end is open", 1, {0, 0.5f, -11.8f}, {0, 0.5f, -12.0f}, {0, 0, -10}, false, {0, 0, -10}},
        {"inside the box", 1, {0, 1, 0}, {0, 1, 0.2f}, {0, 0, 10}, false, {0, 0, 10}},
        {"not a practice match", 0, {0, 0.5f, 11.8f}, {0, 0.5f, 12.0f}, {0.3f, 1, 10}, false, {0.3f, 1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TestScene().bPractice = c.bPractice;
        // The ball already stands at the end of the move when the collision is tested, so a hit
        // has to bring it back.
        ball->vPos = c.vTo;
        ball->vVel = c.vVel;
        ball->fSpin = 20.0f;
        // Outside 0 to 1 on purpose, so both outcomes show that the fraction is written.
        float fFraction = -5.0f;
        EXPECT_EQ(BallCollideScene(&fFraction, engine, &c.vFrom, &c.vTo), c.bHit ? 1 : 0);
        ExpectVec(ball->vVel, c.vAfter.x, c.vAfter.y, c.vAfter.z);
        if (c.bHit) {
            EXPECT_EQ(ball->fSpin, 0.0f);
            EXPECT_GE(fFraction, 0.0f);
            EXPECT_LE(fFraction, 1.0f);
            // The ball must stand on the line of the move at exactly the fraction reported.
            ExpectVec(ball->vPos, c.vFrom.x + (c.vTo.x - c.vFrom.x) * fFraction,
                      c.vFrom.y + (c.vTo.y - c.vFrom.y) * fFraction,
                      c.vFrom.z + (c.vTo.z - c.vFrom.z) * fFraction);
        } else {
            // A miss reports the full move, 1, and leaves ball and spin alone.
            EXPECT_EQ(fFraction, 1.0f);
            EXPECT_EQ(ball->fSpin, 20.0f);
            ExpectVec(ball->vPos, c.vTo.x, c.vTo.y, c.vTo.z);
        }
    }
}

TEST_F(BallSceneTest, LiveBallDrivenIntoTheNetComesBackSlowly)
{
    TestScene().bPractice = 1;
    // 10 m/s for 0.02 s would carry the ball to 11.9, through the net at the far end.
    ball->vPos = {0, 1.0f, 11.7f};
    ball->vVel = {0, 0, 10};
    ball->fSpin = 30.0f;
    BallUpdate(ball, nullptr, 0.02f);
    EXPECT_NEAR(ball->vVel.z, -2.0f, 0.01f);
    EXPECT_EQ(ball->fSpin, 0.0f);
    EXPECT_LT(ball->vPos.z, 11.9f);
    // ... and a prediction copy goes straight through.
    ball->vPos = {0, 1.0f, 11.7f};
    ball->vVel = {0, 0, 10};
    RwV3d vLanding;
    BallPredictLanding(&vLanding, ball);
    // The prediction falls from 1 m for about 0.44 s at 10 m/s, so it lands near 16, well past the
    // net.
    EXPECT_GT(vLanding.z, 12.0f);
}

// ---------------------------------------------------------------------------------------
// The boundary rope

namespace {

// Tells the rope which side the ball was on, with a ball too high to hop.
void RopeSide(S_Ball* psBall, bool bInside)
{
    const S_Ball sKeep = *psBall;
    psBall->vPos = {bInside ? 10.0f : 100.0f, 5.0f, 0};
    const RwV3d vAt = psBall->vPos;
    EXPECT_EQ(BallCollideRope(psBall, &vAt, &vAt), 0);
    *psBall = sKeep;
}

}  // namespace

// The hop is 0.666667 of the speed across the ground, at most 3.5 m/s. At 1 m/s the 0.67 is raised
// to 0.7, while the creeping ball gets 0.35.
TEST_F(BallSceneTest, LowBallCrossingTheRopeHops)
{
    BoundarySetRadii(70.0f, 70.0f);
    struct Case {
        const char* pszName;
        RwV3d vVel;
        float fHeight;
        bool bHop;
        float fHop;
        float fPlacedX;
    } cases[] = {
        // 0.666667 x 9 = 6, held to 3.5; put back at the third point, still inside.
        {"rolling at 9 m/s", {9, 0, 0}, kRest, true, 3.5f, 69.96f},
        {"rolling at 3 m/s", {3, 0, 0}, kRest, true, 2.0f, 69.9f},
        {"rolling at 1 m/s", {1, 0, 0}, kRest, true, 0.7f, 69.9f},
        {"creeping", {0.15f, 0, 0.1f}, kRest, true, 0.35f, 69.9f},
        {"skimming", {12, 0.25f, 0}, kRest + 0.15f, true, 3.5f, 69.96f},
        {"in the air", {9, 0, 0}, kRest + 0.25f, false, 0, 70.08f},
        {"falling too fast", {9, -0.35f, 0}, kRest, false, -0.35f, 70.08f},
    };
    const RwV3d vFrom = {69.9f, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The case before left the ball outside, so the rope must be told again that it starts
        // inside.
        RopeSide(ball, true);
        const RwV3d vTo = {70.08f, c.fHeight, 0};
        RwV3d vFromAt = vFrom;
        vFromAt.y = c.fHeight;
        ball->vPos = vTo;
        ball->vVel = c.vVel;
        EXPECT_EQ(BallCollideRope(ball, &vFromAt, &vTo), c.bHop ? 1 : 0);
        EXPECT_NEAR(ball->vVel.y, c.bHop ? c.fHop : c.vVel.y, 1e-5f);
        // The rope changes only the upward speed; the ball keeps its way across the ground.
        EXPECT_EQ(ball->vVel.x, c.vVel.x);
        EXPECT_EQ(ball->vVel.z, c.vVel.z);
        // 69.9 to 70.08 is 0.18 m long, so the third point is 69.96. The balls at 3 m/s and slower
        // go back to the start of the move, and a ball that does not hop stays where it was.
        EXPECT_NEAR(ball->vPos.x, c.fPlacedX, 1e-4f);
        // Only the substep that changes sides counts.
        ball->vVel = c.vVel;
        ball->vPos = {70.2f, c.fHeight, 0};
        // This move begins and ends outside the rope, so even a rolling ball must not hop a second
        // time.
        EXPECT_EQ(BallCollideRope(ball, &vTo, &ball->vPos), 0);
    }
    // Coming back in counts too.
    RopeSide(ball, false);
    const RwV3d vOut = {70.1f, kRest, 0};
    const RwV3d vIn = {69.98f, kRest, 0};
    ball->vPos = vIn;
    ball->vVel = {-2, 0, 0};
    EXPECT_EQ(BallCollideRope(ball, &vOut, &vIn), 1);
    // Two thirds of 2 m/s; the direction of the crossing does not matter.
    EXPECT_NEAR(ball->vVel.y, 1.333334f, 1e-4f);
}

TEST_F(BallSceneTest, RollingBallHopsOverTheRopeInPlay)
{
    BoundarySetRadii(70.0f, 70.0f);
    RopeSide(ball, true);
    // 9 m/s for 0.02 s is 0.18 m, enough to carry the ball from 69.95 over the rope at 70.
    ball->vPos = {69.95f, kRest, 0};
    ball->vVel = {9, 0, 0};
    ball->uFlags = BALL_STATE_ROLLING;
    BallUpdate(ball, nullptr, 0.02f);
    // Up at 3.5 m/s, then one substep of flight.
    EXPECT_NEAR(ball->vVel.y, 3.5f - 9.8f * 0.02f, 1e-3f);
    EXPECT_GT(ball->vPos.y, kRest);
    // Over the rope on its way out, not bounced back.
    EXPECT_GT(ball->vVel.x, 7.0f);
    EXPECT_EQ(ball->vVel.z, 0.0f);
}

// ---------------------------------------------------------------------------------------
// The stadium world

TEST_F(BallSceneTest, WorldIsTestedOnlyWhenTheRegionSaysSo)
{
    int iWorld = 0;
    const RwV3d vFrom = {0, 2, 60};
    const RwV3d vTo = {0, 2, 60.2f};
    // A triangle lies ready, so a query made by mistake would report a hit.
    TestScene().asWorld = {{{0, 0, -1}, 0.5f}};
    float fFraction;

    engine->World = reinterpret_cast<RpWorld*>(&iWorld);
    EXPECT_EQ(BallCollideScene(&fFraction, engine, &vFrom, &vTo), 0);   // no region test
    BallSetCollisionFilter(RegionNo);
    EXPECT_EQ(BallCollideScene(&fFraction, engine, &vFrom, &vTo), 0);
    // The query count shows that the world was not asked, which a plain miss would not.
    EXPECT_EQ(TestScene().iWorldQueries, 0);

    BallSetCollisionFilter(RegionYes);
    engine->World = nullptr;
    EXPECT_EQ(BallCollideScene(&fFraction, engine, &vFrom, &vTo), 0);
    EXPECT_EQ(TestScene().iWorldQueries, 0);
    EXPECT_EQ(fFraction, 1.0f);
}

TEST_F(BallSceneTest, WorldHitMovesTheBallBackAndBouncesIt)
{
    int iWorld = 0;
    engine->World = reinterpret_cast<RpWorld*>(&iWorld);
    BallSetCollisionFilter(RegionYes);
    // The world's geometry is in its own units, 0.111 to the metre, so the line's ends and the
    // ball's radius are scaled alike.
    const float u = 0.111f;
    const float r = kRest * 0.111f;

    // Outwards into a stand: the line runs from the previous point, one radius beyond.
    {
        const RwV3d vFrom = {0, 2, 60};
        const RwV3d vTo = {0, 2, 60.2f};
        TestScene().asWorld = {{{0, 0, -1}, 0.5f}};
        ball->vVel = {1, 0, 20};
        ball->fSpin = 10.0f;
        float fFraction;
        ASSERT_EQ(BallCollideScene(&fFraction, engine, &vFrom, &vTo), 1);
        const RwLine& line = TestScene().sLastLine.t.line;
        EXPECT_EQ(TestScene().sLastLine.type, 1u);
        ExpectVec(line.start, 0, 2 * u, 60 * u);
        ExpectVec(line.end, 0, 2 * u, 60.2f * u + r);
        EXPECT_FLOAT_EQ(fFraction, 0.5f);
        // Half of the 0.2 m move, given back in metres and without the extra radius.
        ExpectVec(ball->vPos, 0, 2, 60.1f);
        // Untextured: spin kept, 0.35 of the normal speed back, the rest kept.
        ExpectVec(ball->vVel, 1, 0, -7);
        EXPECT_EQ(ball->fSpin, 10.0f);
    }
    // Back towards the middle: the line runs the other way and the fraction is turned round.
    {
        const RwV3d vFrom = {0, 2, 60.2f};
        const RwV3d vTo = {0, 2, 60};
        // The hit at 0.3 of the reversed line is 1 - 0.3 = 0.7 of the ball's own move, which puts
        // it at 60.2 - 0.14 = 60.06.
        TestScene().asWorld = {{{0, 0, 1}, 0.3f}};
        ball->vVel = {0, 0, -20};
        float fFraction;
        ASSERT_EQ(BallCollideScene(&fFraction, engine, &vFrom, &vTo), 1);
        const RwLine& line = TestScene().sLastLine.t.line;
        ExpectVec(line.start, 0, 2 * u, 60 * u - r);
        ExpectVec(line.end, 0, 2 * u, 60.2f * u);
        EXPECT_FLOAT_EQ(fFraction, 0.7f);
        ExpectVec(ball->vPos, 0, 2, 60.2f - 0.2f * 0.7f);
        ExpectVec(ball->vVel, 0, 0, 7);
    }
    // Every triangle met answers in turn; the last fraction stands.
    {
        const RwV3d vFrom = {0, 2, 60};
        const RwV3d vTo = {0, 2, 60.2f};
        TestScene().asWorld = {{{0, 0, -1}, 0.6f}, {{0, 1, 0}, 0.4f}};
        ball->vVel = {0, -10, 20};
        float fFraction;
        ASSERT_EQ(BallCollideScene(&fFraction, engine, &vFrom, &vTo), 1);
        EXPECT_FLOAT_EQ(fFraction, 0.4f);
        // Each triangle acts on the velocity the one before left: the first turns z from 20 to -7,
        // the second y from -10 to 3.5.
        ExpectVec(ball->vVel, 0, 3.5f, -7);
    }
}

TEST_F(BallSceneTest, TriangleResponseByTextureName)
{
    // The plain bounce gives back 0.35 of the 10 m/s fall and keeps the rest. Seats leave 0.04 of
    // every speed; boards leave 0.25 across and 0.2 upwards. The spin shows the class where the
    // velocities agree.
    struct Case {
        const char* pszTexture;
        float fSpin;
        RwV3d vVel;
    } cases[] = {
        {"seat01", 3.333f, {0.12f, 0.4f, 0.16f}},
        {"stand_stairs", 3.333f, {0.12f, 0.4f, 0.16f}},
        {"seat_ad", 3.333f, {0.12f, 0.4f, 0.16f}},   // the crowd before the boards
        {"m_nets", 3.33f, {3, 3.5f, 4}},
        {"metalrail", 3.33f, {3, 3.5f, 4}},
        {"kneepad", 3.33f, {3, 3.5f, 4}},            // a fitting, though it holds "ad"
        {"roof2", 3.33f, {3, 3.5f, 4}},
        {"adboard", 1.0f, {0.75f, 2.0f, 1.0f}},
        {"grass", 0.0f, {3, 3.5f, 4}},
        {nullptr, 10.0f, {3, 3.5f, 4}},
    };
    const RwV3d vUp = {0, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTexture != nullptr ? c.pszTexture : "(none)");
        ball->vVel = {3, -10, 4};
        ball->fSpin = 10.0f;
        BallWorldTriangleResponse(ball, &vUp, c.pszTexture);
        // The tolerance has to stay this tight to tell the crowd's 3.333 from the fittings' 3.33.
        EXPECT_NEAR(ball->fSpin, c.fSpin, 1e-3f);
        ExpectVec(ball->vVel, c.vVel.x, c.vVel.y, c.vVel.z);
    }
}

TEST_F(BallSceneTest, AlphaObjectsBounceTheBallOffWithTheirRestitution)
{
    const RwV3d vNormal = {0, 0, -1};
    ball->vVel = {2, 1, 10};
    ball->fSpin = 10.0f;
    BallAlphaTriangleResponse(ball, &vNormal, 0.4f);
    // Only the speed along the normal changes, 10 x 0.4 turned round; the 2 and 1 across it are
    // kept.
    ExpectVec(ball->vVel, 2, 1, -4);
    // The spin falls to a tenth, from 10 to 1.
    EXPECT_NEAR(ball->fSpin, 1.0f, 1e-5f);
    ball->vVel = {2, 1, 10};
    BallAlphaTriangleResponse(ball, &vNormal, 0.2f);
    ExpectVec(ball->vVel, 2, 1, -2);
}
