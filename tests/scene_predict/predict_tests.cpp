// Pose prediction: the whole-step replay (also over an item held past its end), what it
// predicts against the real updates, everything it touched put back (the head look's damping
// too), and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "lib/scene/bones/bones.h"
#include "lib/scene/morph/morph.h"
#include "lib/scene/move/move_local.h"
#include "lib/scene/pose/pose_local.h"
#include "tests/scene_pose/pose_support.h"

using namespace scene_pose;

namespace {

// The scaled step of every update, seen through the face-morph step each update takes,
// and whether the update ran inside a prediction.
std::vector<std::pair<float, int>> s_aPredictSteps;
// When asked, the whole pose the last update left, taken as the next one begins.
bool s_bTakePoses = false;
std::vector<std::vector<RwMatrix>> s_aTakenPoses;

}  // namespace

int engineUpdateFaceMorph(S_GameEngine* psEngine, int iSlot, float fStep)
{
    s_aPredictSteps.emplace_back(fStep, MovePredicting());
    if (s_bTakePoses) {
        const RwMatrix* pm = RpHAnimHierarchyGetMatrixArray(engineGetPlayerHierarchy(psEngine, iSlot));
        s_aTakenPoses.emplace_back(pm, pm + kNodes);
    }
    return -1;
}

namespace {

constexpr int kPredictWalk = 1, kPredictShort = 2;
constexpr int kPredictSlot = 4;
constexpr float kPredictFrame = 0.1f;

class PredictTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_world.Start());
        ASSERT_NE(m_world.Add(kPredictWalk, 1.0f, WalkKey), nullptr);
        ASSERT_NE(m_world.Add(kPredictShort, 0.5f, WalkKey), nullptr);
        E()->FrameTime = kPredictFrame;
        s_aPredictSteps.clear();
    }
    void TearDown() override { m_world.Stop(); }

    S_GameEngine* E() { return m_world.Engine(); }
    S_AnimationControl* AC() { return E()->EnginePlayers[kPredictSlot].pAC; }
    // The slot plays the items from the origin and has taken its first update.
    void Play(std::initializer_list<std::pair<int, int>> aItems)
    {
        const RwV3d vOrigin = {0.0f, 0.0f, 0.0f};
        ASSERT_NE(engineResetAnimationControl(E(), kPredictSlot), nullptr);
        bool bFirst = true;
        for (const auto& sItem : aItems) {
            engineQueueAnimation(E(), kPredictSlot, sItem.first, sItem.second, 0.0f, bFirst ? &vOrigin : nullptr);
            bFirst = false;
        }
        Update(kPredictFrame);
    }
    void Update(float fStep) { engineUpdateAnimationControlAC(E(), kPredictSlot, fStep); }
    // The steps of the updates a prediction ran.
    std::vector<float> Predicted(float fSeconds)
    {
        s_aPredictSteps.clear();
        EXPECT_NE(enginePredictPose(E(), kPredictSlot, fSeconds), nullptr);
        std::vector<float> af;
        for (const auto& s : s_aPredictSteps) {
            EXPECT_EQ(s.second, 1);
            af.push_back(s.first);
        }
        return af;
    }
    SceneWorld m_world;
};

void ExpectSteps(const std::vector<float>& afGot, const std::vector<float>& afWant, const char* pszWhat)
{
    std::string sGot;
    for (float f : afGot)
        sGot += std::to_string(f) + " ";
    ASSERT_EQ(afGot.size(), afWant.size()) << pszWhat << ": " << sGot;
    for (size_t i = 0; i < afGot.size(); ++i)
        EXPECT_NEAR(afGot[i], afWant[i], 1e-5f) << pszWhat << " step " << i;
}

TEST_F(PredictTest, WholeStepsThenTheRestThenNothing)
{
    Play({{kPredictWalk, 0}, {kPredictShort, 0}});
    // Far from the item's end: 0.04 s, the 0.01 s left, then a step of nothing.
    ExpectSteps(Predicted(0.05f), {0.04f, 0.01f, 0.0f}, "0.05 s");
    ExpectSteps(Predicted(0.5f), {0.5f, 0.0f, 0.0f}, "0.5 s");
    ExpectSteps(Predicted(0.02f), {0.02f, 0.0f}, "one step's worth");
    ExpectSteps(Predicted(0.0f), {0.0f, 0.0f}, "now");
    ExpectSteps(Predicted(-1.0f), {0.0f, 0.0f}, "the past");
    ExpectSteps(Predicted(std::nanf("")), {0.0f, 0.0f}, "no number");
    // The copy starts where the pose is (time 0): up to the item's end, a whole step on
    // its last frame, one that begins the next item, then the rest in whole steps.
    ExpectSteps(Predicted(1.2f), {1.0f, 0.02f, 0.02f, 0.16f, 0.0f, 0.0f}, "over the end");
    // The controller's speed scales the frame times, not the steps taken.
    engineSetAnimationSpeed(E(), kPredictSlot, 2.0f);
    ExpectSteps(Predicted(0.05f), {0.04f, 0.01f, 0.0f}, "twice the speed");
}

TEST_F(PredictTest, AnItemHeldPastItsEndStillMovesOn)
{
    // A held item's time grows past its length: the time to its end is negative, and the
    // replay still goes forward one whole step at a time and returns.
    Play({{kPredictShort, AC_PAUSE}});
    for (int k = 0; k < 8; ++k)
        Update(kPredictFrame);
    ASSERT_GT(AC()->fTime, 0.5f);
    const std::vector<float> af = Predicted(0.1f);
    ASSERT_GE(af.size(), 3u);
    ASSERT_LE(af.size(), 8u);
    for (size_t i = 0; i + 2 < af.size(); ++i)
        EXPECT_NEAR(af[i], 0.02f, 1e-6f) << i;
    EXPECT_NEAR(std::accumulate(af.begin(), af.end(), 0.0f), 0.1f, 1e-5f);
}

TEST_F(PredictTest, PredictsWhatTheUpdatesWillDo)
{
    // Within an item, and across the end of one into the next (its root motion carried on).
    struct Case {
        int iUpdatesBefore;
        int iUpdatesAhead;
    };
    for (const Case& c : {Case{1, 3}, Case{7, 4}, Case{0, 10}}) {
        Play({{kPredictWalk, 0}, {kPredictShort, AC_CYCLE}});
        for (int k = 0; k < c.iUpdatesBefore; ++k)
            Update(kPredictFrame);
        std::vector<RwMatrix> amPredicted(kNodes);
        const RwMatrix* pm = enginePredictPose(E(), kPredictSlot, kPredictFrame * c.iUpdatesAhead);
        ASSERT_NE(pm, nullptr);
        std::copy(pm, pm + kNodes, amPredicted.begin());
        for (int k = 0; k < c.iUpdatesAhead; ++k)
            Update(kPredictFrame);
        for (int iBone : {0, 6, 10, 24}) {
            const RwV3d& v = m_world.Matrices(kPredictSlot)[iBone].pos;
            EXPECT_NEAR(amPredicted[iBone].pos.x, v.x, 1e-4f) << c.iUpdatesBefore << " bone " << iBone;
            EXPECT_NEAR(amPredicted[iBone].pos.y, v.y, 1e-4f) << c.iUpdatesBefore << " bone " << iBone;
            EXPECT_NEAR(amPredicted[iBone].pos.z, v.z, 1e-4f) << c.iUpdatesBefore << " bone " << iBone;
            EXPECT_NEAR(amPredicted[iBone].up.x, m_world.Matrices(kPredictSlot)[iBone].up.x, 1e-4f);
        }
    }
}

// The first node whose matrix differs in a bit (rows, position, flags), or -1.
int PoseDiffers(const RwMatrix* pmA, const RwMatrix* pmB)
{
    for (int i = 0; i < kNodes; ++i) {
        const RwMatrix& a = pmA[i];
        const RwMatrix& b = pmB[i];
        for (auto pv : {&RwMatrix::right, &RwMatrix::up, &RwMatrix::at, &RwMatrix::pos})
            if (std::memcmp(&(a.*pv), &(b.*pv), sizeof(RwV3d)) != 0)
                return i;
        if (a.flags != b.flags)
            return i;
    }
    return -1;
}

TEST_F(PredictTest, EveryStepPosesAsTheUpdatesDo)
{
    // The steps before a prediction's last pose the root alone and build the rest only when
    // something asks for it. Asked as each next step begins, and at the end, its poses are
    // the slot's own updates' over the same steps from the pose it shows, bit for bit:
    // mirrored, sized, blending from each item into the next and carried across their ends.
    S_EnginePlayer& sPlayer = E()->EnginePlayers[kPredictSlot];
    for (int j = 0; j < kBoneSizeBones; ++j) {
        sPlayer.aBoneSizes[j][0] = 1.0f + 0.01f * static_cast<float>(j);
        sPlayer.aBoneSizes[j][1] = 1.0f - 0.005f * static_cast<float>(j);
    }
    for (float fAhead : {0.01f, 0.35f, 1.3f}) {
        Play({{kPredictShort, ASS_MIRROR}, {kPredictWalk, 0}, {kPredictShort, AC_CYCLE | ASS_MIRROR}});
        Update(kPredictFrame);
        s_aPredictSteps.clear();
        s_aTakenPoses.clear();
        s_bTakePoses = true;
        const RwMatrix* pm = enginePredictPose(E(), kPredictSlot, fAhead);
        ASSERT_NE(pm, nullptr);
        const std::vector<RwMatrix> amPredicted(pm, pm + kNodes);
        const std::vector<std::vector<RwMatrix>> aamSteps = s_aTakenPoses;
        std::vector<float> afSteps;
        for (const auto& sStep : s_aPredictSteps)
            afSteps.push_back(sStep.first);

        s_aTakenPoses.clear();
        engineSetAnimationTime(E(), kPredictSlot, engineGetPlayerPoseTime(E(), kPredictSlot));
        for (float fStep : afSteps)
            Update(fStep);
        s_bTakePoses = false;
        ASSERT_EQ(s_aTakenPoses.size(), aamSteps.size()) << fAhead;
        // The first was taken before either had posed anything.
        for (size_t k = 1; k < aamSteps.size(); ++k)
            EXPECT_EQ(PoseDiffers(aamSteps[k].data(), s_aTakenPoses[k].data()), -1) << fAhead << " step " << k;
        EXPECT_EQ(PoseDiffers(amPredicted.data(), m_world.Matrices(kPredictSlot)), -1) << fAhead;
    }
    EXPECT_GT(s_aPredictSteps.size(), 4u);
}

// Everything a prediction may touch, byte for byte.
struct PredictSnapshot {
    std::vector<uint8_t> aPlayer, aControl, aNext, aItems, aFrame, aNodes, aMatrices, aReplay;
    RpHAnimHierarchy* pSkeleton = nullptr;
    RwBool bActive = FALSE;
    bool operator==(const PredictSnapshot&) const = default;
};

template <typename T>
void PredictAppend(std::vector<uint8_t>* pa, const T* p, size_t n = 1)
{
    if (p == nullptr)
        return;
    const uint8_t* pb = reinterpret_cast<const uint8_t*>(p);
    pa->insert(pa->end(), pb, pb + sizeof(T) * n);
}

PredictSnapshot PredictTake(SceneWorld* pWorld, int iSlot)
{
    PredictSnapshot s;
    const S_EnginePlayer& sPlayer = pWorld->Engine()->EnginePlayers[iSlot];
    PredictAppend(&s.aPlayer, &sPlayer);
    PredictAppend(&s.aControl, sPlayer.pAC);
    PredictAppend(&s.aNext, sPlayer.pNextAC);
    for (const S_AnimationControl* psControl : {sPlayer.pAC, sPlayer.pNextAC})
        for (const S_AnimationControlItem* p = psControl != nullptr ? psControl->pFirst : nullptr; p; p = p->pNext)
            PredictAppend(&s.aItems, p);
    PredictAppend(&s.aFrame, RwFrameGetMatrix(PoseModelFrame(pWorld->Engine(), iSlot)));
    s.pSkeleton = pWorld->Skeleton(iSlot);
    for (int i = 0; i < kNodes; ++i)
        PredictAppend(&s.aNodes, pWorld->Node(iSlot, i));
    PredictAppend(&s.aMatrices, pWorld->Matrices(iSlot), kNodes);
    PredictAppend(&s.aReplay, engineGetReplayPose());
    s.bActive = RpTeamPlayerGetActivity(PoseTeamPlayer(pWorld->Engine(), iSlot));
    return s;
}

TEST_F(PredictTest, EverythingTouchedIsPutBack)
{
    // A player in the middle of a move, a change-over under way, switched off in the team:
    // after a prediction far enough to begin items, everything compares equal.
    for (bool bActive : {true, false}) {
        Play({{kPredictShort, 0}, {kPredictWalk, 0}});
        Update(kPredictFrame);
        ASSERT_NE(engineCreateNextAnimationControl(E(), kPredictSlot, 0.5f), nullptr);
        engineQueueAnimation(E(), kPredictSlot, kPredictWalk, AC_CYCLE, 30.0f, nullptr);
        ASSERT_EQ(engineMovePlayerBy(E(), kPredictSlot, 1.0f, 0.5f, 45.0f, 2.0f), 1);
        Update(kPredictFrame);
        RpTeamPlayerSetActivity(PoseTeamPlayer(E(), kPredictSlot), bActive ? TRUE : FALSE);
        const PredictSnapshot sBefore = PredictTake(&m_world, kPredictSlot);

        const RwMatrix* pm = enginePredictPose(E(), kPredictSlot, 0.9f);
        ASSERT_NE(pm, nullptr);
        // It did predict: the root stands elsewhere.
        const RwV3d& vNow = m_world.Matrices(kPredictSlot)[0].pos;
        EXPECT_GT(std::fabs(pm[0].pos.z - vNow.z) + std::fabs(pm[0].pos.x - vNow.x), 0.05f);
        EXPECT_TRUE(PredictTake(&m_world, kPredictSlot) == sBefore) << bActive;
        EXPECT_EQ(MovePredicting(), 0);
        RpTeamPlayerSetActivity(PoseTeamPlayer(E(), kPredictSlot), TRUE);
    }
}

TEST_F(PredictTest, APredictionLeavesTheNextHeadTurnAlone)
{
    // The same frames with and without a prediction between two of them give the head the
    // same rotation bit for bit; without the look at the ball it would stand otherwise.
    struct Run {
        bool bLook;
        bool bPredict;
    };
    // A base pose sets the neck and head apart, giving the head an axis to turn about. It takes
    // the place of the world's own, whose cache slot and expanded key frames go first.
    engineBoneKeyCacheReleaseSlot(E(), 0);
    ASSERT_NE(m_world.Add(0, 1.0f,
                          [](int iNode, int) {
                              return NodeKey{AxisQuat(0.0f, 1.0f, 0.0f, 0.0f), RwV3d{0.0f, 0.05f, 0.01f * iNode}};
                          }),
              nullptr);
    engineBoneKeyCacheAcquire(E(), 0);
    std::vector<RtQuat> aqHead;
    for (const Run& r : {Run{true, false}, Run{true, true}, Run{false, false}}) {
        engineHeadLookRestart();
        Play({{kPredictWalk, AC_CYCLE}});
        E()->EnginePlayers[kPredictSlot].bLookAtBall = r.bLook ? 1 : 0;
        E()->Ball.vPos = {1.5f, 0.0f, 1.0f};
        Update(kPredictFrame);
        if (r.bPredict)
            ASSERT_NE(enginePredictPose(E(), kPredictSlot, 0.5f), nullptr);
        Update(kPredictFrame);
        aqHead.push_back(m_world.Node(kPredictSlot, 6)->rotation);
        E()->EnginePlayers[kPredictSlot].bLookAtBall = 0;
    }
    EXPECT_EQ(std::memcmp(&aqHead[0], &aqHead[1], sizeof(RtQuat)), 0);
    EXPECT_NE(std::memcmp(&aqHead[0], &aqHead[2], sizeof(RtQuat)), 0);
}

TEST_F(PredictTest, RefusalsAndTheSharedSkeleton)
{
    Play({{kPredictWalk, AC_CYCLE}});
    EXPECT_EQ(enginePredictBoneMatrix(E(), kPredictSlot, 25, 0.1f), nullptr);
    EXPECT_EQ(enginePredictBoneMatrix(E(), kPredictSlot, -1, 0.1f), nullptr);
    EXPECT_EQ(enginePredictBoneMatrix(E(), 6, 0, 0.1f), nullptr);   // no controller
    EXPECT_EQ(enginePredictPose(E(), 6, 0.1f), nullptr);
    EXPECT_EQ(enginePredictPose(E(), 15, 0.1f), nullptr);
    EXPECT_EQ(enginePredictPose(E(), -1, 0.1f), nullptr);
    EXPECT_EQ(enginePredictPose(nullptr, kPredictSlot, 0.1f), nullptr);
    // Bone b is the b-th matrix of the one prediction skeleton every slot shares.
    RwMatrix* pm = enginePredictPose(E(), kPredictSlot, 0.1f);
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(enginePredictBoneMatrix(E(), kPredictSlot, 24, 0.1f), pm + 24);
    Play({{kPredictWalk, AC_CYCLE}});
    engineQueueAnimation(E(), 7, kPredictWalk, AC_CYCLE, 0.0f, nullptr);
    ASSERT_NE(engineResetAnimationControl(E(), 7), nullptr);
    engineQueueAnimation(E(), 7, kPredictWalk, AC_CYCLE, 0.0f, nullptr);
    EXPECT_EQ(enginePredictBoneMatrix(E(), 7, 0, 0.1f), pm);
    // Freed (twice is harmless), a later prediction makes it again.
    enginePredictionFree();
    enginePredictionFree();
    EXPECT_NE(enginePredictBoneMatrix(E(), kPredictSlot, 3, 0.1f), nullptr);
}

}  // namespace
