// Planned moves played on the real controller with the demo animations at 20, 30, 60 and 144
// frames a second: each ends where it ends at a fine step, and no item boundary moves or turns
// the player more than the fine step's motion over the same frame does. And where a placed
// player stands and faces before and after the next step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/scene/scene.h"
#include "tests/scene_locomotion/locomotion_support.h"
#include "tests/support/animation_pack.h"

namespace {

constexpr int kSlot = 7;
constexpr int kFineRate = 720;   // a whole number of steps of every rate below
constexpr int kRates[] = {20, 30, 60, 144};
constexpr float kPi = 3.14159265f;
constexpr double kJoinMetres = 0.05;
constexpr double kJoinDegrees = 5.0;

struct S_Sample {
    double x, z;          // root, metres
    double dHeading;      // degrees
    int iItem;            // position of the current item in the queue
};

double AngleBetween(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

struct S_Move {
    const char* pszName;
    float fMetres;     // to the target
    float fSide;       // radians from the facing
    int iMode;         // 2 always jogs
    std::vector<int> aiStarts;   // the plan's first animations, as the planner picks them
};

const S_Move kMoves[] = {
    {"one step", 1.0f, 0.0f, 1, {ANIM_REPOSF3}},
    {"two steps", 2.0f, 0.0f, 1, {ANIM_REPOSF3, ANIM_REPOSF3}},
    {"step left", 1.6f, 1.4f, 1, {ANIM_REPOSL2, ANIM_REPOSL2}},
    {"jog ahead", 5.0f, 0.0f, 1, {ANIM_BASIC06, ANIM_BASIC07}},
    {"jog left", 5.0f, -1.5f, 1, {ANIM_BASIC24, ANIM_BASIC25}},
    {"jog right", 5.5f, 1.5f, 1, {ANIM_BASIC24, ANIM_BASIC25}},
    {"jog back", 4.0f, kPi, 1, {ANIM_BASIC10, ANIM_BASIC11}},
    {"long jog", 16.0f, 0.0f, 2, {ANIM_BASIC06, ANIM_BASIC07}},
    {"run ahead", 22.0f, 0.0f, 1, {ANIM_BASIC13, ANIM_BASIC16}},
    {"run left", 20.0f, -1.5f, 1, {ANIM_BASIC14, ANIM_BASIC16}},
    {"run right", 26.0f, 1.5f, 1, {ANIM_BASIC14, ANIM_BASIC16}},
};

class PlannedMoveTest : public AnimationPackFixture {
protected:
    static void SetUpTestSuite()
    {
        AnimationPackFixture::SetUpTestSuite();
        if (s_psEngine != nullptr)
            AddTeam();
    }
    static void TearDownTestSuite()
    {
        RemoveTeam();
        AnimationPackFixture::TearDownTestSuite();
    }

    // Plays the move from a standstill at the given rate, steered along its path or on its
    // animations' own travel, and samples the player after every frame until tEnd.
    std::vector<S_Sample> Play(const S_Move& m, int iRate, bool bSteer, double tEnd)
    {
        const float fFacing = 0.7f;
        const RwV3d vBase = {6.0f, 0.0f, -4.0f};
        S_EnginePlayer& sPlayer = E()->EnginePlayers[kSlot];
        EXPECT_NE(engineResetAnimationControl(E(), kSlot), nullptr);
        sPlayer.mRoot.pos = {vBase.x * anim_pack::kUnits, 0.0f, vBase.z * anim_pack::kUnits};
        E()->FrameTime = 1.0f / static_cast<float>(iRate);
        S_Path sPath{};
        RwV3d vAnchor = vBase;
        PathInit(&sPath, TestPathGroup(150.0f, 150.0f), 0.4f, &vAnchor);
        PathStart(&sPath, 1.0f, &vBase, "test", 1);
        S_PPath sPPath{};
        PPathInit(&sPPath, &sPath, kSlot, 8.0f, 4.0f, fFacing);
        sPPath.iMode = m.iMode;
        const float h = fFacing + m.fSide;
        const RwV3d vTarget = {vBase.x - m.fMetres * std::cos(h), 0.0f, vBase.z + m.fMetres * std::sin(h)};
        PPathGo(&sPPath, &vTarget, 1.0f);
        m_vTarget = vTarget;
        for (size_t i = 0; i < m.aiStarts.size(); ++i)
            EXPECT_EQ(i < static_cast<size_t>(sPPath.iPlanCount) ? sPPath.aiPlan[i] : -1, m.aiStarts[i]) << i;
        std::vector<S_Sample> a;
        const float s = 1.0f / static_cast<float>(iRate);
        const int iFrames = static_cast<int>(std::lround(tEnd * iRate));
        for (int k = 0; k < iFrames; ++k) {
            if (bSteer)
                PPathUpdate(&sPPath, s);
            engineUpdateAnimationControlAC(E(), kSlot, s);
            const S_AnimationControl* psControl = sPlayer.pAC;
            int iItem = 0;
            for (const S_AnimationControlItem* p = psControl->pFirst; p != nullptr && p != psControl->pCurrent; p = p->pNext)
                ++iItem;
            const RwV3d v = sPlayer.mRoot.pos;
            a.push_back({v.x / anim_pack::kUnits, v.z / anim_pack::kUnits, engineGetPlayerHeading(E(), kSlot), iItem});
        }
        return a;
    }
    // Metres of ground one run of a cycle covers.
    double CycleTravel(int iAnim)
    {
        anim_pack::P3 a[anim_pack::kNodes], b[anim_pack::kNodes];
        Pose(iAnim, 0.0, a);
        Pose(iAnim, Duration(iAnim), b);
        return std::hypot(b[0].x - a[0].x, b[0].z - a[0].z);
    }
    RwV3d m_vTarget{};
    // Seconds until the plan has played out, rounded up to a time every rate reaches.
    double PlanEnd(const S_Move& m)
    {
        std::vector<S_Sample> aProbe = Play(m, kFineRate, false, 0.0);
        double d = 0.0;
        const S_AnimationControl* psControl = E()->EnginePlayers[kSlot].pAC;
        for (const S_AnimationControlItem* p = psControl->pFirst; p != nullptr && p->pNext != nullptr; p = p->pNext)
            d += Duration(p->iAnim);
        return std::ceil(d / 0.5) * 0.5 + 0.5;
    }
};

TEST_F(PlannedMoveTest, EndsAsAtAFineStepAndJoinsWithoutAJumpAtEveryFrameRate)
{
    for (const bool bSteer : {false, true}) {
        for (const S_Move& m : kMoves) {
            SCOPED_TRACE(std::string(m.pszName) + (bSteer ? ", steered" : ", on its own travel"));
            const double tEnd = PlanEnd(m);
            const std::vector<S_Sample> aFine = Play(m, kFineRate, bSteer, tEnd);
            ASSERT_FALSE(aFine.empty());
            // A jog or run goes to its target on its animations' own travel, short or long by at
            // most half a cycle (the planner's rounding), the turning starts leaving the straight
            // line by up to 0.7 m; steered, it ends on it.
            const double dOff = std::hypot(aFine.back().x - m_vTarget.x, aFine.back().z - m_vTarget.z);
            if (bSteer)
                EXPECT_LE(dOff, 0.05);
            else if (m.fMetres > 3.0f)
                EXPECT_LE(dOff, 0.5 * CycleTravel(m.aiStarts[1]) + 0.7);
            for (const int iRate : kRates) {
                SCOPED_TRACE(std::to_string(iRate) + " frames a second");
                const std::vector<S_Sample> a = Play(m, iRate, bSteer, tEnd);
                const int r = kFineRate / iRate;
                ASSERT_EQ(a.size() * r, aFine.size());
                // The frame k of this rate shows the time of the fine step's frame k r.
                auto Fine = [&](size_t k) { return aFine[k * r]; };
                const S_Sample& e = a.back();
                const S_Sample& eFine = Fine(a.size() - 1);
                EXPECT_LE(std::hypot(e.x - eFine.x, e.z - eFine.z), kJoinMetres);
                EXPECT_LE(std::fabs(AngleBetween(e.dHeading, eFine.dHeading)), kJoinDegrees);
                int iJoins = 0;
                double dWorst = 0.0, dWorstTurn = 0.0;
                for (size_t k = 1; k < a.size(); ++k) {
                    if (a[k].iItem == a[k - 1].iItem)
                        continue;
                    ++iJoins;
                    const double ex = (a[k].x - Fine(k).x) - (a[k - 1].x - Fine(k - 1).x);
                    const double ez = (a[k].z - Fine(k).z) - (a[k - 1].z - Fine(k - 1).z);
                    const double dTurn = AngleBetween(a[k].dHeading, a[k - 1].dHeading) -
                                         AngleBetween(Fine(k).dHeading, Fine(k - 1).dHeading);
                    dWorst = std::fmax(dWorst, std::hypot(ex, ez));
                    dWorstTurn = std::fmax(dWorstTurn, std::fabs(dTurn));
                    EXPECT_LE(std::hypot(ex, ez), kJoinMetres) << "into item " << a[k].iItem << " at frame " << k;
                    EXPECT_LE(std::fabs(dTurn), kJoinDegrees) << "into item " << a[k].iItem << " at frame " << k;
                }
                EXPECT_GT(iJoins, 0);
                printf("%-10s %-7s %3d Hz: end %.3f m %.2f deg, worst join %.3f m %.2f deg\n", m.pszName,
                       bSteer ? "steered" : "own", iRate, std::hypot(e.x - eFine.x, e.z - eFine.z),
                       std::fabs(AngleBetween(e.dHeading, eFine.dHeading)), dWorst, dWorstTurn);
            }
        }
    }
}

// Placing a player turns his frame to the heading and stands his root on the point at once;
// his facing is that heading plus the turn of the pose he shows, the same the next step shows
// while his queue is unchanged. A queue replaced since the last step shows from the next step,
// for the heading as for every bone (the frame update poses after the match code has queued).
TEST_F(PlannedMoveTest, APlacedPlayerFacesTheHeadingWithHisPosesTurn)
{
    const RwV3d vAt = {12.0f * anim_pack::kUnits, 0.0f, 3.0f * anim_pack::kUnits};
    const float fHeading = 40.0f;
    for (const bool bReplaced : {false, true}) {
        ASSERT_NE(engineResetAnimationControl(E(), kSlot), nullptr);
        engineQueueAnimation(E(), kSlot, ANIM_BASIC14, AC_PLAY, 0.0f, &vAt);
        engineUpdateAnimationControlAC(E(), kSlot, 0.0f);
        for (int k = 0; k < 45; ++k)
            engineUpdateAnimationControlAC(E(), kSlot, 1.0f / 60.0f);
        // Three quarters of a second into the side step he has turned most of the way.
        const float fTurn = engineGetPlayerHeading(E(), kSlot) - engineGetAnimationStartAngle(E(), kSlot);
        ASSERT_LT(fTurn, -60.0f);
        if (bReplaced) {
            engineResetAnimationControl(E(), kSlot);
            engineQueueAnimation(E(), kSlot, ANIM_BASIC04D, AC_CYCLE, 0.0f, &vAt);
        }
        engineSetPlayerPosition(E(), kSlot, &vAt, fHeading);
        const RwV3d vPlaced = *engineGetPlayerPosition(E(), kSlot);
        EXPECT_NEAR(vPlaced.x, vAt.x, 1e-5f) << bReplaced;
        EXPECT_NEAR(vPlaced.z, vAt.z, 1e-5f) << bReplaced;
        EXPECT_NEAR(AngleWrapDegrees(engineGetPlayerHeading(E(), kSlot) - (fHeading + fTurn)), 0.0f, 0.05f) << bReplaced;
        engineUpdateAnimationControlAC(E(), kSlot, 0.0f);
        // The new item stands facing the heading; the side step goes on turned as it was.
        const float fShown = bReplaced ? fHeading : fHeading + fTurn;
        EXPECT_NEAR(AngleWrapDegrees(engineGetPlayerHeading(E(), kSlot) - fShown), 0.0f, 1.0f) << bReplaced;
    }
}

}  // namespace
