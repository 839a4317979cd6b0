// The ball striking the batsman: deflection, leg before wicket, injuries and reactions,
// sound and force feedback, and the ball's new flight.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "tests/batsman_timing/standins.h"

namespace {

std::vector<int> g_abChances;   // scripted answers of the chance tests, in order
std::vector<float> g_afAsked;   // the chances asked
int ScriptedChance(float p)
{
    g_afAsked.push_back(p);
    if (g_abChances.empty())
        return 0;
    int b = g_abChances.front();
    g_abChances.erase(g_abChances.begin());
    return b;
}

class BodyHitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWorld();
        g_abChances.clear();
        g_afAsked.clear();
        theGameEngine()->Ball.vVel = RwV3d{0.0f, 0.0f, 20.0f};
        theGameEngine()->Ball.vPos = RwV3d{0.0f, 0.5f, 8.9f};
        theGameEngine()->Ball.BounceCounter = 1;
    }
    S_Batsman* Striker() { return &theGame()->asBatsmen[0]; }
    void Hit(int iId, RwV3d vPoint = RwV3d{0.0f, 0.5f, 9.0f})
    {
        const RwV3d vNormal = {0.0f, 0.0f, -1.0f};
        BatsmanBodyHit(Striker(), &vPoint, &vNormal, iId, nullptr);
    }
    const S_BatsmanShot* Class4Row()
    {
        for (int i = 0; i < kShotTableRows; ++i)
            if (BatsmanShotIsClass4(BatsmanShotGetRow(i)))
                return BatsmanShotGetRow(i);
        return nullptr;
    }
    int m_iPad = 0;
};

TEST_F(BodyHitTest, GlovesAndForearmsAreNeverLegBeforeWicket)
{
    World().bWouldHitWide = 1;
    World().bWouldHit = 1;
    for (int iId : {CAPSULE_ID_HAND_1, CAPSULE_ID_HAND_2, CAPSULE_ID_FOREARM_1, CAPSULE_ID_FOREARM_2}) {
        g_abChances = {1, 1, 1};
        int bWider = -1;
        EXPECT_EQ(BatsmanLbwJudge(iId, nullptr, ScriptedChance, &bWider), 0) << iId;
        EXPECT_EQ(bWider, 0) << iId;
        // Through the whole contact as well.
        ResetWorld();
        World().bWouldHitWide = 1;
        World().bWouldHit = 1;
        Hit(iId);
        EXPECT_TRUE(World().aiDismissals.empty()) << iId;
        EXPECT_EQ(World().iLbwNotGiven, 0) << iId;
    }
}

TEST_F(BodyHitTest, LegBeforeWicketJudgement)
{
    struct Case {
        const char* pszWhat;
        int iId;
        float fZ;
        int bWide, bStrict;
        std::vector<int> abChances;
        int bOut, bWider;
        std::vector<float> afAsked;
    };
    const Case kasCases[] = {
        {"plumb", CAPSULE_ID_LOWER_LEG_1, 9.0f, 1, 1, {0}, 1, 1, {0.05f}},
        {"plumb, reprieved", CAPSULE_ID_LOWER_LEG_1, 9.0f, 1, 1, {1}, 0, 1, {0.05f}},
        {"only the wider test, given", CAPSULE_ID_FOOT_2, 9.0f, 1, 0, {1}, 1, 1, {0.05f}},
        {"only the wider test, not given", CAPSULE_ID_FOOT_2, 9.0f, 1, 0, {0}, 0, 1, {0.05f}},
        // Struck 1.5 m down the pitch: the strict test is cleared outright.
        {"far down, wider given", CAPSULE_ID_UPPER_LEG_2, 7.0f, 1, 1, {1}, 1, 1, {0.05f}},
        {"far down, wider not given", CAPSULE_ID_UPPER_LEG_2, 7.0f, 1, 1, {0}, 0, 1, {0.05f}},
        // 0.5 m down: cleared with chance 0.5.
        {"half a metre, doubted", CAPSULE_ID_LOWER_LEG_2, -8.0f, 0, 1, {1}, 0, 0, {0.5f}},
        {"half a metre, kept", CAPSULE_ID_LOWER_LEG_2, -8.0f, 0, 1, {0, 0}, 1, 0, {0.5f, 0.05f}},
        // Trunk and the live bat are not legs: only the strict test.
        {"trunk", CAPSULE_ID_TRUNK, 9.0f, 1, 1, {0}, 1, 0, {0.05f}},
        {"live bat while leaving", CAPSULE_ID_LIVE_BAT, 9.0f, 1, 1, {0}, 1, 0, {0.05f}},
        {"missing", CAPSULE_ID_LOWER_LEG_1, 9.0f, 0, 0, {}, 0, 0, {}},
    };
    for (const Case& c : kasCases) {
        World().bWouldHitWide = c.bWide;
        World().bWouldHit = c.bStrict;
        g_abChances = c.abChances;
        g_afAsked.clear();
        const RwV3d vPoint = {0.0f, 0.3f, c.fZ};
        int bWider = -1;
        EXPECT_EQ(BatsmanLbwJudge(c.iId, &vPoint, ScriptedChance, &bWider), c.bOut) << c.pszWhat;
        EXPECT_EQ(bWider, c.bWider) << c.pszWhat;
        ASSERT_EQ(g_afAsked.size(), c.afAsked.size()) << c.pszWhat;
        for (size_t i = 0; i < c.afAsked.size(); ++i)
            EXPECT_NEAR(g_afAsked[i], c.afAsked[i], 1e-5f) << c.pszWhat;
    }
}

TEST_F(BodyHitTest, AppealNotGivenIsNoted)
{
    // Far down the pitch with only the wider test: out only on its 1-in-20 chance. Over
    // many balls both outcomes come, and every not-out is noted as an appeal.
    World().bWouldHitWide = 1;
    World().bWouldHit = 1;
    int iOut = 0, iAppeals = 0;
    for (int i = 0; i < 400; ++i) {
        ResetWorld();
        World().bWouldHitWide = 1;
        World().bWouldHit = 1;
        theGameEngine()->Ball.vVel = RwV3d{0.0f, 0.0f, 20.0f};
        Hit(CAPSULE_ID_LOWER_LEG_1, RwV3d{0.0f, 0.3f, 7.0f});
        if (!World().aiDismissals.empty()) {
            ++iOut;
            EXPECT_EQ(World().aiDismissals[0], OUT_LBW);
            EXPECT_EQ(World().fDeadTimer, 5.0f);
            EXPECT_EQ(World().iLbwGiven, 1);
            ASSERT_FALSE(World().aiAudio.empty());
            EXPECT_EQ(World().aiAudio.back(), 89);
        } else {
            iAppeals += World().iLbwNotGiven;
        }
    }
    EXPECT_GT(iOut, 0);
    EXPECT_LT(iOut, 100);
    EXPECT_EQ(iOut + iAppeals, 400);

    // Once an outcome is chosen for the ball the appeal is not noted again.
    ResetWorld();
    World().bWouldHitWide = 1;
    World().iReaction = 5;
    Hit(CAPSULE_ID_LOWER_LEG_1, RwV3d{0.0f, 0.3f, 7.0f});
    EXPECT_EQ(World().iLbwNotGiven, 0);
}

TEST_F(BodyHitTest, NoLegBeforeOffANoBallASecondBlowOrInTheNets)
{
    World().bWouldHitWide = 1;
    World().bWouldHit = 1;
    MatchGetRecord()->m_ucNoBall = 1;
    Hit(CAPSULE_ID_LOWER_LEG_1);
    EXPECT_TRUE(World().afWouldHitRadii.empty());

    ResetWorld();
    World().bWouldHitWide = 1;
    MatchGetRecord()->m_ucBodyTouched = 1;
    Hit(CAPSULE_ID_LOWER_LEG_1);
    EXPECT_TRUE(World().afWouldHitRadii.empty());

    ResetWorld();
    World().bWouldHitWide = 1;
    World().bPractice = 1;
    Hit(CAPSULE_ID_LOWER_LEG_1);
    EXPECT_TRUE(World().afWouldHitRadii.empty());
}

TEST_F(BodyHitTest, DeflectionAndTheNewFlight)
{
    MatchGetRecord()->m_ucWide = 1;
    Hit(CAPSULE_ID_TRUNK);
    // Head-on at 20 m/s: angle 0, so back along the normal at 5 x 20 x 0.01 = 1 m/s, and
    // the level component that was 0 becomes -0.2 (one blow).
    EXPECT_NEAR(World().vFlightVel.x, -0.2f, 1e-5f);
    EXPECT_NEAR(World().vFlightVel.y, 0.0f, 1e-5f);
    EXPECT_NEAR(World().vFlightVel.z, -1.0f, 1e-5f);
    EXPECT_NEAR(World().vFlightPos.z, 9.0f, 1e-6f);
    EXPECT_EQ(World().iFlights, 1);
    EXPECT_EQ(World().iSetPhase, BP_OFFBODY);
    EXPECT_EQ(World().iSteps, 1);
    CRICKETMATCH* pMatch = MatchGetRecord();
    EXPECT_EQ(pMatch->m_ucWide, 0);
    EXPECT_EQ(pMatch->m_ucBodyTouched, 1);
    EXPECT_EQ(theGameEngine()->Ball.BounceCounter, 0);
    EXPECT_EQ(Striker()->iBodyHitSteps, 1);
    // Spin of 10 to 20 about an axis kept unit length.
    const S_Ball& b = theGameEngine()->Ball;
    EXPECT_GE(fabsf(b.fSpin), 10.0f);
    EXPECT_LT(fabsf(b.fSpin), 20.0f);
    EXPECT_NEAR(b.vSpinAxis.x * b.vSpinAxis.x + b.vSpinAxis.y * b.vSpinAxis.y +
                    b.vSpinAxis.z * b.vSpinAxis.z, 1.0f, 1e-4f);

    // A second blow on the same ball: at least 0.4 sideways, the bounces kept.
    theGameEngine()->Ball.BounceCounter = 2;
    theGameEngine()->Ball.vVel = RwV3d{0.0f, 0.0f, 20.0f};
    Hit(CAPSULE_ID_TRUNK);
    EXPECT_NEAR(World().vFlightVel.x, -0.4f, 1e-5f);
    EXPECT_EQ(theGameEngine()->Ball.BounceCounter, 2);
}

// A ball that clips the side of the pad runs on fine with 0.3 of its pace along the
// surface, along the ground; a square-on blow (the case above) keeps none and drops dead.
TEST_F(BodyHitTest, AGlanceOffThePadRunsOnFine)
{
    const float fBack = 2.25f * 0.7071068f;
    const struct {
        RwV3d vBall, vNormal, vOut;
    } kCases[] = {
        // Side of the pad at 20 m/s: the averaged normal is 45 degrees back up the pitch,
        // (45 x 0.1388889 + 5) x 20 x 0.01 = 2.25 along it, plus 0.3 x 20 on towards fine leg.
        {{0.0f, 0.0f, 20.0f}, {1.0f, 0.0f, 0.0f}, {fBack, 0.0f, 6.0f - fBack}},
        // The same from the other side, and coming back the other way up the pitch.
        {{0.0f, 0.0f, -20.0f}, {-1.0f, 0.0f, 0.0f}, {-fBack, 0.0f, -6.0f + fBack}},
        // Square on: nothing along the surface.
        {{0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, -1.0f}, {-0.2f, 0.0f, -1.0f}},
    };
    for (const auto& c : kCases) {
        theGameEngine()->Ball.vVel = c.vBall;
        Striker()->iBodyHitSteps = 0;
        const RwV3d vPoint = {0.0f, 0.5f, 9.0f};
        BatsmanBodyHit(Striker(), &vPoint, &c.vNormal, CAPSULE_ID_LOWER_LEG_1, nullptr);
        const RwV3d& v = World().vFlightVel;
        EXPECT_NEAR(v.x, c.vOut.x, 1e-4f) << c.vBall.z << " " << c.vNormal.x;
        EXPECT_NEAR(v.y, c.vOut.y, 1e-4f) << c.vBall.z << " " << c.vNormal.x;
        EXPECT_NEAR(v.z, c.vOut.z, 1e-4f) << c.vBall.z << " " << c.vNormal.x;
    }
    // A dipping ball: the glance keeps only its level pace (0.3 x 20 = 6 on, nothing down);
    // the deflection itself sends it a little down and back.
    theGameEngine()->Ball.vVel = RwV3d{0.0f, -6.0f, 20.0f};
    Striker()->iBodyHitSteps = 0;
    const RwV3d vPoint = {0.0f, 0.5f, 9.0f};
    const RwV3d vSide = {1.0f, 0.0f, 0.0f};
    BatsmanBodyHit(Striker(), &vPoint, &vSide, CAPSULE_ID_LOWER_LEG_1, nullptr);
    EXPECT_GT(World().vFlightVel.z, 4.0f);
    EXPECT_GT(World().vFlightVel.y, -0.6f);
}

TEST_F(BodyHitTest, DeflectionSpeedByAngle)
{
    // Glancing: the reversed velocity is 90 degrees from the normal.
    theGameEngine()->Ball.vVel = RwV3d{0.0f, 0.0f, 10.0f};
    const RwV3d vNormal = {1.0f, 0.0f, 0.0f};
    RwV3d vOut;
    BatsmanDeflectFromBody(&vOut, &vNormal, 1);
    EXPECT_NEAR(vOut.x, (90.0f * 0.1388889f + 5.0f) * 10.0f * 0.01f, 1e-4f);
    EXPECT_NEAR(vOut.z, 0.0f, 1e-6f);
    // A still ball goes nowhere.
    theGameEngine()->Ball.vVel = RwV3d{0.0f, 0.0f, 0.0f};
    BatsmanDeflectFromBody(&vOut, &vNormal, 1);
    EXPECT_EQ(vOut.x, 0.0f);
}

TEST_F(BodyHitTest, InjuriesReactionsSoundAndRumble)
{
    struct Case {
        int iId;
        bool bBlocking;
        int iInjury;
        std::vector<int> aiStrokes;
        uint32_t uEvents;
        int iRumble;
    };
    const Case kasCases[] = {
        {CAPSULE_ID_UPPER_ARM_1, true, 34, {404}, CONFIDENCE_EVENT_ARM, 12},
        {CAPSULE_ID_UPPER_ARM_2, false, -1, {}, CONFIDENCE_EVENT_ARM, 12},
        {CAPSULE_ID_FOREARM_2, true, 33, {404}, CONFIDENCE_EVENT_ARM, 12},
        {CAPSULE_ID_HAND_1, true, 31, {404}, CONFIDENCE_EVENT_ARM, 12},
        {CAPSULE_ID_HAND_2, false, -1, {}, CONFIDENCE_EVENT_ARM, 12},
        {CAPSULE_ID_FOOT_1, false, 32, {}, 0, 12},
        {CAPSULE_ID_TRUNK, false, 35, {403}, 0, 12},
        {CAPSULE_ID_HEAD, false, 0, {401, 402}, CONFIDENCE_EVENT_HEAD, 11},
        {CAPSULE_ID_LOWER_LEG_1, false, 0, {}, 0, 13},
        {CAPSULE_ID_LOWER_LEG_2, true, 0, {}, 0, 13},
        {CAPSULE_ID_UPPER_LEG_1, false, 0, {}, 0, 12},
    };
    for (const Case& c : kasCases) {
        ResetWorld();
        theGame()->apControllerPads[CONTROLLER_STRIKER] = reinterpret_cast<S_Pad*>(&m_iPad);
        theGameEngine()->Ball.vVel = RwV3d{0.0f, 0.0f, 20.0f};
        Striker()->iInjury = -1;
        Striker()->pShot = c.bBlocking ? Class4Row() : nullptr;
        Hit(c.iId);
        EXPECT_EQ(Striker()->iInjury, c.iInjury) << c.iId;
        EXPECT_EQ(World().aiStrokes, c.aiStrokes) << c.iId;
        EXPECT_EQ(BatsmanGetConfidenceEvents(), c.uEvents) << c.iId;
        ASSERT_EQ(World().aiContactSounds.size(), 1u) << c.iId;
        EXPECT_EQ(World().aiContactSounds[0], c.iId);
        ASSERT_EQ(World().aiRumble.size(), 1u) << c.iId;
        EXPECT_EQ(World().aiRumble[0], c.iRumble) << c.iId;
        EXPECT_EQ(Striker()->bHitAnimPlayed, c.iId == CAPSULE_ID_TRUNK || c.iId == CAPSULE_ID_HEAD ? 1u : 0u);

        // The second blow of the ball: no reaction, no rumble.
        World().aiStrokes.clear();
        Hit(c.iId);
        EXPECT_TRUE(World().aiStrokes.empty()) << c.iId;
        EXPECT_EQ(World().aiRumble.size(), 1u) << c.iId;
    }
}

TEST_F(BodyHitTest, SpinnersDoNotHurtAndComputersFeelNothing)
{
    World().bPace = 0;
    Striker()->iInjury = -1;
    Striker()->pShot = Class4Row();
    Hit(CAPSULE_ID_HAND_1);
    EXPECT_EQ(Striker()->iInjury, -1);
    EXPECT_TRUE(World().aiStrokes.empty());
    EXPECT_EQ(BatsmanGetConfidenceEvents(), 0u);
    EXPECT_TRUE(World().aiRumble.empty());   // no controller on the batting side
    EXPECT_EQ(World().aiContactSounds.size(), 1u);
}

}  // namespace
