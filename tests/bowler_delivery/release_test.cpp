// The release: speed, turn, seam and swing from the delivery row, the stick and the skills;
// the ball launched at the aimed point; the displayed speed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/ball/ball.h"
#include "lib/match/ballflow/ballflow.h"
#include "tests/bowler_delivery/delivery_support.h"

namespace {

// The bowler type whose group bowls a kind.
int TypeForKind(int iKind)
{
    if (iKind <= 2)
        return OFFSPIN;
    if (iKind <= 5)
        return LEGSPIN;
    if (iKind <= 9)
        return RIGHTARMFAST;
    if (iKind <= 13)
        return LEFTARMMEDIUMFAST;
    return RIGHTARMSWING;
}

// Flies the live ball until it first lands; its centre there (metres).
RwV3d FirstPitch(void)
{
    S_Ball* psBall = &theGameEngine()->Ball;
    for (int i = 0; i < 300 && psBall->BounceCounter == 0; ++i)
        BallUpdate(psBall, nullptr, 1.0f / 30.0f);
    EXPECT_GE(psBall->BounceCounter, 1);
    return psBall->vBouncePos;
}

constexpr float kPitchToleranceM = 0.1f;
// A swinging ball is handed back to a straight line at the aim point just before it lands
// (at most 0.1 s out), and gravity over that last moment drops it up to about 5 cm below the
// line: a full ball coming down at a shallow angle pitches up to a ball's width short.
constexpr float kSwingPitchAlongM = 0.15f;

bool Swings(int iKind)
{
    return iKind == 14 || iKind == 15;
}

TEST(BowlerRelease, EveryKindPitchesOnItsAimPoint)
{
    for (int iKind = 1; iKind <= kDeliveryKinds; ++iKind) {
        for (int iCase = 0; iCase < 4; ++iCase) {
            ResetDeliveryWorld(100 + iKind * 7 + iCase);
            theGame()->iZDir = iCase % 2 == 0 ? 1 : -1;
            SetBowler(TypeForKind(iKind));
            SetStriker(iCase == 3);
            StartDelivery();
            S_Bowler* psBowler = &theGame()->sBowler;
            S_BowlingAim* psAim = &theGame()->sBowlingAim;
            psBowler->iDeliveryKind = iKind;
            psBowler->psDeliveryType = DeliveryTypeFind(iKind);
            psBowler->fGauge = 0.25f * (float)iCase;
            psAim->afStick[0] = iCase == 1 ? 0.7f : -0.4f;
            psAim->afStick[1] = iCase == 2 ? -0.6f : 0.3f;
            // Full and short, both sides of the stumps.
            const float fDir = (float)theGame()->iZDir;
            psAim->vAimPoint = {iCase < 2 ? 0.35f : -0.8f, 0.0f, fDir * (iCase % 2 == 0 ? 7.5f : 2.5f)};
            Services().bHandBone = iCase != 3;
            BowlerRelease(theGame()->Engine, theGame(), psBowler);

            const S_Ball* psBall = &theGameEngine()->Ball;
            const float fSpeed = std::sqrt(psBall->vVel.x * psBall->vVel.x + psBall->vVel.y * psBall->vVel.y +
                                           psBall->vVel.z * psBall->vVel.z);
            EXPECT_NEAR(fSpeed, BowlerReleaseSpeed(psBowler->psDeliveryType, psBowler->fGauge), 0.05f)
                << "kind " << iKind;
            EXPECT_GT(psBall->vVel.z * fDir, 0.0f);
            const RwV3d vPitch = FirstPitch();
            EXPECT_NEAR(vPitch.x, psAim->vAimPoint.x, kPitchToleranceM) << "kind " << iKind << " case " << iCase;
            EXPECT_NEAR(vPitch.z, psAim->vAimPoint.z, Swings(iKind) ? kSwingPitchAlongM : kPitchToleranceM)
                << "kind " << iKind << " case " << iCase;
        }
    }
}

TEST(BowlerRelease, AWholeComputerDeliveryPitchesWhereTheAimDrifted)
{
    for (unsigned uSeed = 1; uSeed <= 20; ++uSeed) {
        ResetDeliveryWorld(uSeed * 31);
        SetBowler((int)(uSeed % BOWLER_TYPE_COUNT));
        SetStriker(uSeed % 2 == 0);
        StartDelivery();
        StepUntilState(BOWLER_STATE_RELEASED);
        ASSERT_EQ(theGame()->sBowler.iState, BOWLER_STATE_RELEASED);
        const S_BowlingAim* psAim = &theGame()->sBowlingAim;
        EXPECT_EQ(psAim->iState, AIM_DRIFTING);
        // The drift ran its course as the ball left the hand.
        EXPECT_NEAR(psAim->vAimPoint.x, psAim->vDriftEnd.x, 0.02f);
        EXPECT_NEAR(psAim->vAimPoint.z, psAim->vDriftEnd.z, 0.02f);
        const RwV3d vAim = psAim->vAimPoint;
        const RwV3d vPitch = FirstPitch();
        EXPECT_NEAR(vPitch.x, vAim.x, kPitchToleranceM) << uSeed;
        EXPECT_NEAR(vPitch.z, vAim.z, kPitchToleranceM) << uSeed;
    }
}

TEST(BowlerRelease, DisplayedSpeedFollowsTheKindAndTheGauge)
{
    for (int iKind = 1; iKind <= kDeliveryKinds; ++iKind) {
        ResetDeliveryWorld(iKind);
        SetBowler(TypeForKind(iKind));
        SetStriker(false);
        StartDelivery();
        S_Bowler* psBowler = &theGame()->sBowler;
        psBowler->iDeliveryKind = iKind;
        psBowler->psDeliveryType = DeliveryTypeFind(iKind);
        psBowler->fGauge = 0.5f;
        theGame()->sBowlingAim.vAimPoint = {0.2f, 0.0f, 6.0f};
        BowlerRelease(theGame()->Engine, theGame(), psBowler);
        float fA, fB;
        BowlerDisplayedSpeedRange(iKind, &fA, &fB);
        const float fMid = fA + (fB - fA) * 0.5f;
        EXPECT_GE(psBowler->fSpeedMph, 0.95f * fMid - 1e-3f) << iKind;
        EXPECT_LE(psBowler->fSpeedMph, 1.05f * fMid + 1e-3f) << iKind;
        EXPECT_FLOAT_EQ(psBowler->fSpeedKph, psBowler->fSpeedMph * 1.61f);
    }
    float fA, fB;
    BowlerDisplayedSpeedRange(6, &fA, &fB);
    EXPECT_EQ(fA, 68.0f);
    EXPECT_EQ(fB, 93.0f);
    BowlerDisplayedSpeedRange(0, &fA, &fB);
    EXPECT_EQ(fA, 50.0f);
    EXPECT_EQ(fB, 60.0f);
}

TEST(BowlerRelease, TurnAndSeamFollowTheStickArmGaugeAndSkill)
{
    // Kind 1 on a damp pitch: seam 0, 0, 10; turn 0, 75, 250.
    const DELIVERY_TYPE* psOff = DeliveryTypeFindFor(1, 0);
    ASSERT_EQ(psOff->asTurn[1], 75);
    EXPECT_FLOAT_EQ(BowlerReleaseTurn(psOff, 0.0f, 0, 0.0f, 63), 75.0f);
    EXPECT_FLOAT_EQ(BowlerReleaseTurn(psOff, 0.5f, 0, 0.0f, 63), 162.5f);
    EXPECT_FLOAT_EQ(BowlerReleaseTurn(psOff, -0.5f, 0, 0.0f, 63), 37.5f);
    // A left-armer reads the stick mirrored and turns the other way.
    EXPECT_FLOAT_EQ(BowlerReleaseTurn(psOff, 0.5f, 1, 0.0f, 63), -37.5f);
    // A full gauge keeps 40% of the turn; half the spin skill halves it.
    EXPECT_NEAR(BowlerReleaseTurn(psOff, 0.0f, 0, 1.0f, 63), 30.0f, 1e-4f);
    EXPECT_NEAR(BowlerReleaseTurn(psOff, 0.0f, 0, 0.0f, 21), 25.0f, 1e-4f);
    EXPECT_FLOAT_EQ(BowlerReleaseSeam(psOff, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(BowlerReleaseSeam(psOff, -0.5f), 0.0f);
    // Kind 6 on a normal pitch seams -20 whatever the stick.
    EXPECT_FLOAT_EQ(BowlerReleaseSeam(DeliveryTypeFindFor(6, 2), 0.8f), -20.0f);

    // Swing kinds ignore the spin skill, and their swing follows the swing skills.
    const DELIVERY_TYPE* psIn = DeliveryTypeFindFor(14, 4);
    const float fTurn = BowlerReleaseTurn(psIn, 1.0f, 0, 0.0f, 0);
    EXPECT_FLOAT_EQ(fTurn, -150.0f);
    EXPECT_NEAR(BowlerReleaseSwing(14, fTurn, 63, 0), -1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(BowlerReleaseSwing(15, fTurn, 63, 0), 0.0f);
    EXPECT_FLOAT_EQ(BowlerReleaseSwing(6, fTurn, 63, 63), 0.0f);
}

// The computer's stick from the offsets drawn at the choice: a share of the largest draw,
// inside the unit circle; a swinging kind leaned the way it swings, mirrored for a left-armer.
TEST(BowlerRelease, TheComputersStickIsItsDrawnOffsets)
{
    struct Case {
        const char* pszWhat;
        int iKind, bLeftArm;
        float fSpin, fAim, fSpread;
        float fX, fY;
    };
    // Spread 20: the largest draw is 5.
    const Case aCases[] = {
        {"off-break keeps the drawn side", 1, 0, -2.5f, 1.0f, 20.0f, -0.5f, 0.2f},
        {"pace keeps the drawn side", 6, 1, 2.5f, -1.0f, 20.0f, 0.5f, -0.2f},
        {"outswinger leans away", 15, 0, 2.5f, 0.0f, 20.0f, -0.5f, 0.0f},
        {"outswinger, left arm", 15, 1, -2.5f, 0.0f, 20.0f, 0.5f, 0.0f},
        {"inswinger leans in", 14, 0, -4.0f, 1.0f, 20.0f, 0.8f, 0.2f},
        {"inswinger, left arm", 14, 1, 4.0f, 1.0f, 20.0f, -0.8f, 0.2f},
        {"both full: inside the circle", 1, 0, 5.0f, 5.0f, 20.0f, 0.7064f, 0.7064f},
        {"no spread, no stick", 15, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : aCases) {
        float afStick[2] = {9.0f, 9.0f};
        BowlerCpuStick(DeliveryTypeFindFor(c.iKind, 2), c.fSpin, c.fAim, c.fSpread, c.bLeftArm, afStick);
        EXPECT_NEAR(afStick[0], c.fX, 1e-3f) << c.pszWhat;
        EXPECT_NEAR(afStick[1], c.fY, 1e-3f) << c.pszWhat;
        EXPECT_LT(afStick[0] * afStick[0] + afStick[1] * afStick[1], 1.0f) << c.pszWhat;
    }
}

// Whole computer deliveries by swing bowlers of either arm: the inswinger and the
// outswinger curve opposite ways all the way to the pitch, where each lands on its aim
// point, so that their paths bow to opposite sides of the straight line from the hand to
// the pitch; a ball that does not swing keeps to it. Most of them swing.
TEST(BowlerRelease, AComputerSwingBowlerSwingsTheBall)
{
    float afBend[2] = {0.0f, 0.0f};   // mean bend toward the striker's off side: in, out
    int aiCount[2] = {0, 0};
    float fStraightMax = 0.0f;
    float fAimMissMax = 0.0f;
    for (unsigned uSeed = 1; uSeed <= 80; ++uSeed) {
        ResetDeliveryWorld(uSeed * 17);
        SetBowler(uSeed % 2 == 0 ? RIGHTARMSWING : LEFTARMSWING);
        SetStriker(false);
        StartDelivery();
        StepUntilState(BOWLER_STATE_RELEASED);
        ASSERT_EQ(theGame()->sBowler.iState, BOWLER_STATE_RELEASED);
        const int iKind = theGame()->sBowler.iDeliveryKind;
        // Follow the flight to the pitch; the bend is the largest sideways gap to the chord.
        S_Ball* psBall = &theGameEngine()->Ball;
        std::vector<RwV3d> avPath{psBall->vPos};
        for (int i = 0; i < 300 && psBall->BounceCounter == 0; ++i) {
            BallUpdate(psBall, nullptr, 1.0f / 120.0f);
            avPath.push_back(psBall->vPos);
        }
        const RwV3d vA = avPath.front(), vB = psBall->vBouncePos;
        const RwV3d vAim = theGame()->sBowlingAim.vAimPoint;
        fAimMissMax = std::fmax(fAimMissMax, std::hypot(vB.x - vAim.x, vB.z - vAim.z));
        float fBend = 0.0f;
        for (const RwV3d& v : avPath) {
            const float t = (v.z - vA.z) / (vB.z - vA.z);
            if (t <= 0.0f || t >= 1.0f)
                continue;
            const float fGap = v.x - (vA.x + t * (vB.x - vA.x));
            if (std::fabs(fGap) > std::fabs(fBend))
                fBend = fGap;
        }
        // Off side is +x for a right-hander at this end; a left-armer's swing is the
        // right-armer's mirrored, as his turn is.
        const float fOff = theGame()->iZDir == 1 ? 1.0f : -1.0f;
        const float fArm = theGame()->sBowler.bRightArm ? 1.0f : -1.0f;
        if (iKind == 14 || iKind == 15) {
            afBend[iKind - 14] += fBend * fOff * fArm;
            aiCount[iKind - 14] += 1;
        } else {
            fStraightMax = std::fmax(fStraightMax, std::fabs(fBend));
        }
    }
    ASSERT_GT(aiCount[0], 3);
    ASSERT_GT(aiCount[1], 3);
    const float fIn = afBend[0] / (float)aiCount[0], fOut = afBend[1] / (float)aiCount[1];
    printf("mean bow: inswinger %.3f m (%d), outswinger %.3f m (%d)\n", fIn, aiCount[0], fOut, aiCount[1]);
    // The path of a ball that moves late toward the off side bows out to the leg side of its
    // chord, and the other way round.
    EXPECT_GT(fIn, 0.01f) << "inswinger";
    EXPECT_LT(fOut, -0.01f) << "outswinger";
    EXPECT_LT(fStraightMax, 0.02f);
    EXPECT_GT(aiCount[0] + aiCount[1], 40);
    printf("largest miss of the aim point %.3f m\n", fAimMissMax);
    EXPECT_LT(fAimMissMax, 0.1f);
}

TEST(BowlerRelease, BallAgeFactorsApplyOnlyInMultiDayMatches)
{
    struct Row {
        int iAge;
        float fSeam, fTurn, fSwing;
    };
    const Row asRows[] = {{0, 1.2f, 1.2f, 1.0f},  {10, 1.2f, 1.2f, 1.0f}, {11, 1.0f, 1.0f, 0.8f},
                          {26, 0.8f, 0.8f, 0.8f}, {51, 0.0f, 0.0f, 0.6f}, {66, 1.0f, 1.0f, 1.0f}};
    for (const Row& sRow : asRows) {
        float fSeam, fTurn, fSwing;
        BowlerBallAgeFactors(sRow.iAge, &fSeam, &fTurn, &fSwing);
        EXPECT_FLOAT_EQ(fSeam, sRow.fSeam) << sRow.iAge;
        EXPECT_FLOAT_EQ(fTurn, sRow.fTurn) << sRow.iAge;
        EXPECT_FLOAT_EQ(fSwing, sRow.fSwing) << sRow.iAge;
    }

    // An off-break with a 60-over-old ball: no spin on it in a multi-day match, the full
    // turn in a limited-overs one.
    for (int bLimited = 0; bLimited < 2; ++bLimited) {
        ResetDeliveryWorld();
        MatchGetRecord()->m_sBallAge = 60;
        MatchGetRecord()->m_sOversLimit = bLimited ? 50 : -1;
        SetBowler(OFFSPIN);
        SetStriker(false);
        StartDelivery();
        S_Bowler* psBowler = &theGame()->sBowler;
        psBowler->iDeliveryKind = 1;
        psBowler->psDeliveryType = DeliveryTypeFind(1);
        theGame()->sBowlingAim.vAimPoint = {0.2f, 0.0f, 6.0f};
        BowlerRelease(theGame()->Engine, theGame(), psBowler);
        const S_Ball* psBall = &theGameEngine()->Ball;
        if (bLimited) {
            EXPECT_GT(psBall->fSpin, 1.0f);
            // Turn about the pitch's axis, signed by the playing direction.
            EXPECT_GT(psBall->vSpinAxis.z, 0.9f);
        } else {
            EXPECT_FLOAT_EQ(psBall->fSpin, 0.0f);
        }
    }
}

TEST(BowlerRelease, AnUnreachableAimLeavesTheBallStillAndSaysSo)
{
    ResetDeliveryWorld();
    SetBowler(LEGSPIN);
    SetStriker(false);
    StartDelivery();
    RwV3d vFar = {0.0f, 0.0f, 200.0f};
    EXPECT_EQ(BowlerLaunchBall(&vFar, 5.0f, 0.0f, 0.0f, 0.0f, 0.6f, 6.0f), 0);
    const S_Ball* psBall = &theGameEngine()->Ball;
    EXPECT_FLOAT_EQ(psBall->vVel.x * psBall->vVel.x + psBall->vVel.y * psBall->vVel.y + psBall->vVel.z * psBall->vVel.z,
                    0.0f);
    EXPECT_EQ(psBall->uFlags, BALL_STATE_FLYING);
}

}  // namespace

// The ball is carried in and let go from the bowling hand: a right-armer's throw animations
// play as they are and bowl with the right hand (hand 1, bone 16); a left-armer's play
// mirrored, which puts the bowling arm on hand 0's bones (11).
TEST(BowlerHand, TheBallIsInTheBowlingArmsHand)
{
    const struct {
        int iType;
        int iHand;
        int iBone;
    } kCases[] = {{RIGHTARMFAST, 1, 16}, {OFFSPIN, 1, 16}, {LEFTARMMEDIUMFAST, 0, 11}, {SLOWLEFTARM, 0, 11}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.iType);
        ResetDeliveryWorld();
        SetTestThrowRecords();
        SetBowler(c.iType);
        SetStriker(false);
        StartDelivery();
        EXPECT_EQ(BowlerBallHand(&theGame()->sBowler), c.iHand);
        EXPECT_EQ(BallGetHolder(), SLOT_BOWLER);
        EXPECT_EQ(BallGetHolderHand(), c.iHand);
        Services().aiPredictedBones.clear();
        ASSERT_GT(StepUntilState(BOWLER_STATE_RELEASED), 0);
        ASSERT_FALSE(Services().aiPredictedBones.empty());
        EXPECT_EQ(Services().aiPredictedBones.back(), c.iBone);
    }
}

// The run-up starts so far back that the front foot comes down just behind the popping crease
// (8.84 m from the middle): the throw is played ahead to the release on the bowler placed at
// the start, his front foot read (the left for a right-armer, the right for a left-armer
// playing mirrored) and the start moved by what the foot would overstep or fall short; a foot
// already landing within 0.3 m behind the crease leaves the start as it is.
TEST(BowlerRunUp, TheFrontFootLandsBehindThePoppingCrease)
{
    const struct {
        int iType;
        float fAheadM;   // where the foot lands from the start the root travel gives
        float fStartM;   // the start's distance from the middle
        int iFootBone;
    } kCases[] = {
        {RIGHTARMFAST, 0.22f, 8.84f + 0.27f, 19},      // over the crease: moved back
        {LEFTARMMEDIUMFAST, 0.22f, 8.84f + 0.27f, 23},
        {RIGHTARMFAST, -0.1f, 8.84f, 19},              // behind it within the slack
        {RIGHTARMFAST, -0.6f, 8.84f - 0.55f, 19},      // far short: moved up
        {RIGHTARMFAST, 4.0f, 8.84f + 1.5f, 19},        // never more than the limit
    };
    for (int iZDir : {1, -1}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::to_string(c.iType) + " foot " + std::to_string(c.fAheadM) + " zdir " + std::to_string(iZDir));
            ResetDeliveryWorld();
            theGame()->iZDir = iZDir;
            SetTestThrowRecords();
            SetBowler(c.iType);
            SetStriker(false);
            Services().bPoseFeet = true;
            Services().fFootAheadM = c.fAheadM;
            StartDelivery();
            const S_Bowler& sBowler = theGame()->sBowler;
            EXPECT_NEAR(sBowler.mWorld.pos.z, -c.fStartM * iZDir, 1e-3f);
            ASSERT_FALSE(Services().aiPredictedBones.empty());
            EXPECT_EQ(Services().aiPredictedBones.front(), c.iFootBone);
            EXPECT_NEAR(Services().afPredictedTimes.front(), kTestRunUpS, 1e-4f);
        }
    }
}

// A scene that cannot pose the bowler leaves the start where the root travel puts it.
TEST(BowlerRunUp, WithoutAPoseTheStartIsTheRunUpsGround)
{
    ResetDeliveryWorld();
    SetTestThrowRecords();
    SetBowler(RIGHTARMFAST);
    SetStriker(false);
    StartDelivery();
    EXPECT_NEAR(theGame()->sBowler.mWorld.pos.z, -8.84f * (theGame()->iZDir < 0 ? -1.0f : 1.0f), 1e-3f);
}
