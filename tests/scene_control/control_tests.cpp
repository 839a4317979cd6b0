// Animation controllers: queueing with relative angles, the item flags at an item's end, the
// blend into an item, the change-over to a next controller, removal, copies and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "lib/scene/pose/pose_local.h"
#include "tests/scene_pose/pose_support.h"

using namespace scene_pose;

namespace {

constexpr int kAnimA = 5, kAnimB = 6, kAnimC = 7, kAnimD = 8, kAnimLong = 9;
constexpr float kStep = 0.05f;

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_world.Start());
        for (int iAnim : {kAnimA, kAnimB, kAnimC, kAnimD})
            ASSERT_NE(m_world.Add(iAnim, 0.3f, WalkKey), nullptr);
        ASSERT_NE(m_world.Add(kAnimLong, 0.9f, WalkKey), nullptr);
    }
    void TearDown() override { m_world.Stop(); }

    S_GameEngine* E() { return m_world.Engine(); }
    S_AnimationControl* AC(int iSlot) { return E()->EnginePlayers[iSlot].pAC; }
    void Update(int iSlot, float fStep = kStep) { engineUpdateAnimationControlAC(E(), iSlot, fStep); }
    int Playing(int iSlot, float* pfTime = nullptr) { return engineGetPlayerAnimation(E(), iSlot, pfTime); }
    std::vector<int> Queue(int iSlot)
    {
        std::vector<int> a;
        for (const S_AnimationControlItem* p = AC(iSlot)->pFirst; p != nullptr; p = p->pNext)
            a.push_back(p->iAnim);
        return a;
    }
    // The animations played over that many updates, each noted when it begins.
    std::vector<int> Run(int iSlot, int iUpdates)
    {
        std::vector<int> aSeen;
        for (int i = 0; i < iUpdates; ++i) {
            Update(iSlot);
            const int iAnim = Playing(iSlot);
            if (aSeen.empty() || aSeen.back() != iAnim)
                aSeen.push_back(iAnim);
        }
        return aSeen;
    }
    std::vector<float> Angles(int iSlot)
    {
        std::vector<float> af;
        for (const S_AnimationControlItem* p = AC(iSlot)->pFirst; p != nullptr; p = p->pNext)
            af.push_back(p->fStartAngle);
        return af;
    }
    SceneWorld m_world;
};

}  // namespace

TEST_F(ControlTest, AQueueWithoutFlagsStartsAgainFromItsFirstItemAtItsStartPosition)
{
    ASSERT_NE(engineResetAnimationControl(E(), 3), nullptr);
    const RwV3d vStart = {1.0f, 5.0f, 2.0f};
    ASSERT_NE(engineQueueAnimation(E(), 3, kAnimA, AC_PLAY, 30.0f, &vStart), nullptr);
    engineQueueAnimation(E(), 3, kAnimB, AC_PLAY, 0.0f, nullptr);
    engineQueueAnimation(E(), 3, kAnimC, AC_PLAY, 0.0f, nullptr);
    EXPECT_EQ(AC(3)->pFirst->vStartPos.y, 0.0f);   // only x and z are kept
    std::vector<int> aSeen;
    for (int i = 0; i < 40 && aSeen.size() < 4; ++i) {
        Update(3);
        float fTime = 0.0f;
        const int iAnim = Playing(3, &fTime);
        if (aSeen.empty() || aSeen.back() != iAnim) {
            aSeen.push_back(iAnim);
            if (aSeen.size() == 4) {
                // From time 0 (the step is already added), placed at its start position.
                EXPECT_FLOAT_EQ(fTime, kStep);
                EXPECT_NEAR(E()->EnginePlayers[3].mRoot.pos.x, 1.0f, 1e-3f);
                EXPECT_NEAR(E()->EnginePlayers[3].mRoot.pos.z, 2.0f, 1e-3f);
            } else if (aSeen.size() > 1) {
                // A later item carries the overshoot.
                EXPECT_LE(fTime, 2.0f * kStep + 1e-6f);
                EXPECT_GE(fTime, kStep);
            }
        }
    }
    EXPECT_EQ(aSeen, (std::vector<int>{kAnimA, kAnimB, kAnimC, kAnimA}));
    EXPECT_EQ(AC(3)->iState, AC_STATE_PLAYING);
}

TEST_F(ControlTest, ItemFlagsAtAnItemsEnd)
{
    struct Case {
        const char* pszName;
        uint32_t uFirst;       // flags of A
        uint32_t uLater;       // flags of B, queued after half a second of A
        std::vector<int> aSeen;
    };
    const Case aCases[] = {
        {"cycle without 0x100 never moves on", AC_CYCLE, 0, {kAnimA}},
        {"cycle with 0x100 moves on", AC_CYCLE, AC_UNCYCLE, {kAnimA, kAnimB}},
        {"pause holds until 0x80", AC_PAUSE, AC_UNPAUSE, {kAnimA, kAnimB}},
        {"pause without 0x80 holds", AC_PAUSE, 0, {kAnimA}},
        {"loop restarts", AC_LOOP, 0, {kAnimA}},
        {"no flags moves on", 0, 0, {kAnimA, kAnimB}},
    };
    for (const Case& c : aCases) {
        ASSERT_NE(engineResetAnimationControl(E(), 5), nullptr);
        engineQueueAnimation(E(), 5, kAnimA, AC_PLAY | c.uFirst, 0.0f, nullptr);
        std::vector<int> aSeen = Run(5, 10);
        EXPECT_EQ(aSeen, std::vector<int>{kAnimA}) << c.pszName;
        float fTime = 0.0f;
        Playing(5, &fTime);
        if (c.uFirst & AC_PAUSE) {
            // Held at the last frame: every update starts again from the end.
            EXPECT_FLOAT_EQ(fTime, 0.3f + kStep) << c.pszName;
            const RtQuat q = m_world.Node(5, 3)->rotation;
            Update(5);
            EXPECT_EQ(memcmp(&q, &m_world.Node(5, 3)->rotation, sizeof(q)), 0) << c.pszName;
        } else if (c.uFirst != 0) {
            EXPECT_LE(fTime, 0.3f + kStep) << c.pszName;
            EXPECT_GE(AC(5)->pFirst->iRepeats, 1) << c.pszName;
        }
        engineQueueAnimation(E(), 5, kAnimB, AC_PLAY | c.uLater, 0.0f, nullptr);
        const std::vector<int> aLater = Run(5, 7);
        aSeen.insert(aSeen.end(), aLater.begin(), aLater.end());
        aSeen.erase(std::unique(aSeen.begin(), aSeen.end()), aSeen.end());
        EXPECT_EQ(std::vector<int>(aSeen.begin(), aSeen.begin() + std::min(aSeen.size(), c.aSeen.size())), c.aSeen)
            << c.pszName;
        if (c.aSeen.size() == 1)
            EXPECT_EQ(aSeen.size(), 1u) << c.pszName;
    }
}

TEST_F(ControlTest, AFrozenItemKeepsItsTimeAndPose)
{
    ASSERT_NE(engineResetAnimationControl(E(), 6), nullptr);
    engineQueueAnimation(E(), 6, kAnimA, AC_PLAY | AC_FROZEN, 0.0f, nullptr);
    Update(6);
    engineSetAnimationTime(E(), 6, 0.1f);
    Update(6);
    const RtQuat q = m_world.Node(6, 4)->rotation;
    for (int i = 0; i < 20; ++i)
        Update(6);
    float fTime = 0.0f;
    EXPECT_EQ(Playing(6, &fTime), kAnimA);
    EXPECT_EQ(fTime, 0.1f);
    EXPECT_EQ(memcmp(&q, &m_world.Node(6, 4)->rotation, sizeof(q)), 0);
    // Only both bits freeze it.
    AC(6)->pCurrent->uFlags = AC_PLAY | 0x0400;
    Update(6);
    Playing(6, &fTime);
    EXPECT_FLOAT_EQ(fTime, 0.1f + kStep);
}

TEST_F(ControlTest, TheBlendIntoAnItemIsNoLongerThanEitherAnimation)
{
    struct Case {
        int iFirst, iSecond;
        float fBlend;
        float fLasts;
    };
    const Case aCases[] = {
        {kAnimA, kAnimB, 0.5f, 0.3f},      // lowered to the item's own length
        {kAnimA, kAnimLong, 0.5f, 0.3f},   // lowered to the length of the item before
        {kAnimLong, kAnimLong, 0.5f, 0.5f},
        {kAnimLong, kAnimLong, 0.0f, 0.0f},
    };
    for (const Case& c : aCases) {
        ASSERT_NE(engineResetAnimationControl(E(), 7), nullptr);
        engineQueueAnimationBlend(E(), 7, c.iFirst, AC_PLAY, 0.0f, nullptr, 0.1f);
        engineQueueAnimationBlend(E(), 7, c.iSecond, AC_PLAY | AC_CYCLE | AC_NOBLEND, 0.0f, nullptr, c.fBlend);
        float fLastBlended = -1.0f;
        for (int i = 0; i < 80; ++i) {
            Update(7, 0.02f);
            const S_ReplayPose* ps = engineGetReplayPose();
            if (AC(7)->pCurrent != AC(7)->pLast)
                continue;
            if (ps->bItemBlend) {
                EXPECT_NEAR(ps->fItemBlend, ps->fTime / c.fLasts, 1e-5f);
                EXPECT_EQ(ps->iPrevAnim, c.iFirst);
                fLastBlended = ps->fTime;
            }
        }
        if (c.fLasts > 0.0f)
            EXPECT_NEAR(fLastBlended, c.fLasts, 0.021f) << c.fBlend << " " << c.iFirst;
        else
            EXPECT_EQ(fLastBlended, -1.0f);
    }
}

TEST_F(ControlTest, QueuedAnglesAreRelativeToTheItemBefore)
{
    ASSERT_NE(engineResetAnimationControl(E(), 8), nullptr);
    engineQueueAnimation(E(), 8, kAnimA, AC_PLAY, 90.0f, nullptr);
    engineQueueAnimation(E(), 8, kAnimB, AC_PLAY, 90.0f, nullptr);
    engineQueueAnimation(E(), 8, kAnimC, AC_PLAY, -45.0f, nullptr);
    engineQueueAnimation(E(), 8, kAnimD, AC_PLAY, 100.0f, nullptr);
    EXPECT_EQ(Angles(8), (std::vector<float>{90.0f, 180.0f, 135.0f, -125.0f}));
    EXPECT_EQ(engineGetAnimationStartAngle(E(), 8), 90.0f);
    // Re-basing turns the current item and keeps the rest relative to it.
    const RwV3d vAt = {0, 0, 0};
    enginePlacePlayerFrame(E(), 8, &vAt, 30.0f);
    EXPECT_EQ(Angles(8), (std::vector<float>{30.0f, 120.0f, 75.0f, 175.0f}));
    // A next controller's first item continues from the current item's heading.
    ASSERT_NE(engineCreateNextAnimationControl(E(), 8, 0.2f), nullptr);
    EXPECT_EQ(engineQueueAnimation(E(), 8, kAnimB, AC_PLAY, 10.0f, nullptr), E()->EnginePlayers[8].pNextAC);
    EXPECT_EQ(E()->EnginePlayers[8].pNextAC->pFirst->fStartAngle, 40.0f);
}

TEST_F(ControlTest, RemovingQueuedItems)
{
    struct Case {
        const char* pszName;
        int iAdvance;          // items to move the current one on by
        int iAnim, iOccurrence;
        int iResult;
        std::vector<int> aLeft;
    };
    const Case aCases[] = {
        {"the current item's animation: the items after it", 0, kAnimA, 0, kAnimB, {kAnimA}},
        {"a later item: back to it", 0, kAnimC, 0, kAnimC, {kAnimA, kAnimB}},
        {"the second occurrence", 0, kAnimA, 1, kAnimA, {kAnimA, kAnimB, kAnimC}},
        {"not queued", 0, kAnimLong, 0, -1, {kAnimA, kAnimB, kAnimC, kAnimA, kAnimD}},
        {"an item before the current one stops at it", 2, kAnimB, 0, -1, {kAnimA, kAnimB, kAnimC}},
        {"the current item is the last", 4, kAnimD, 0, -1, {kAnimA, kAnimB, kAnimC, kAnimA, kAnimD}},
    };
    for (const Case& c : aCases) {
        ASSERT_NE(engineResetAnimationControl(E(), 9), nullptr);
        for (int iAnim : {kAnimA, kAnimB, kAnimC, kAnimA, kAnimD})
            engineQueueAnimation(E(), 9, iAnim, AC_PLAY, 0.0f, nullptr);
        for (int i = 0; i < c.iAdvance; ++i)
            AC(9)->pCurrent = AC(9)->pCurrent->pNext;
        EXPECT_EQ(engineRemoveAnimation(E(), 9, c.iAnim, c.iOccurrence), c.iResult) << c.pszName;
        EXPECT_EQ(Queue(9), c.aLeft) << c.pszName;
        EXPECT_EQ(AC(9)->pLast->pNext, nullptr) << c.pszName;
    }
    EXPECT_EQ(engineRemoveAnimation(E(), 15, kAnimA, 0), -1);
    EXPECT_EQ(engineRemoveAnimation(E(), 10, kAnimA, 0), -1);   // no controller
}

TEST_F(ControlTest, AChangeOverBlendsDownToTheNextControllerWhichStartsWhereThePlayerStands)
{
    ASSERT_NE(engineResetAnimationControl(E(), 10), nullptr);
    engineQueueAnimation(E(), 10, kAnimLong, AC_PLAY | AC_CYCLE, 0.0f, nullptr);
    for (int i = 0; i < 5; ++i)
        Update(10);
    S_AnimationControl* psNext = engineCreateNextAnimationControl(E(), 10, 0.2f);
    ASSERT_NE(psNext, nullptr);
    engineQueueAnimation(E(), 10, kAnimB, AC_PLAY | AC_CYCLE, 0.0f, nullptr);
    engineSetAnimationSpeed(E(), 10, 0.5f);   // the blend runs on the scaled time
    EXPECT_EQ(psNext->fSpeed, 0.5f);
    std::vector<float> afFactors;
    for (int i = 0; i < 20 && E()->EnginePlayers[10].pNextAC != nullptr; ++i) {
        Update(10, 0.04f);
        if (E()->EnginePlayers[10].pNextAC != nullptr) {
            EXPECT_TRUE(engineGetReplayPose()->bChangeOverBlend);
            EXPECT_EQ(engineGetReplayPose()->iNextAnim, kAnimB);
            afFactors.push_back(engineGetReplayPose()->fChangeOverBlend);
        }
    }
    // 0.2 s at 0.02 s of scaled time a step: the factor runs from 1 down to 0.
    ASSERT_GE(afFactors.size(), 9u);
    ASSERT_LE(afFactors.size(), 10u);
    for (size_t i = 0; i < afFactors.size(); ++i)
        EXPECT_NEAR(afFactors[i], 1.0f - 0.1f * (float)(i + 1), 1e-4f) << i;
    // The next controller took over at the last step: its item starts at time 0 where the
    // player's root stood.
    ASSERT_EQ(AC(10), psNext);
    float fTime = 0.0f;
    EXPECT_EQ(Playing(10, &fTime), kAnimB);
    EXPECT_FLOAT_EQ(fTime, 0.02f);
    EXPECT_FALSE(engineGetReplayPose()->bChangeOverBlend);
    EXPECT_EQ(psNext->pCurrent->vStartPos.y, 0.0f);
    EXPECT_NEAR(E()->EnginePlayers[10].mRoot.pos.x, psNext->pCurrent->vStartPos.x, 1e-3f);
    EXPECT_NEAR(E()->EnginePlayers[10].mRoot.pos.z, psNext->pCurrent->vStartPos.z, 1e-3f);
}

TEST_F(ControlTest, ACopyKeepsTheQueueItsCurrentItemAndItsTime)
{
    ASSERT_NE(engineResetAnimationControl(E(), 11), nullptr);
    const RwV3d vStart = {3.0f, 0.0f, -1.0f};
    engineQueueAnimation(E(), 11, kAnimA, AC_PLAY, 10.0f, &vStart);
    engineQueueAnimation(E(), 11, kAnimB, AC_PLAY, 20.0f, nullptr);
    engineQueueAnimation(E(), 11, kAnimC, AC_PLAY, -50.0f, nullptr);
    for (int i = 0; i < 9; ++i)
        Update(11);
    ASSERT_EQ(Playing(11), kAnimB);
    E()->FrameTime = 0.02f;
    S_AnimationControl* psSaved = AC(11);
    const std::vector<float> afAngles = Angles(11);
    // The slot's own controller is set aside while a temporary one is used.
    engineSaveAnimationControl(E(), 11);
    EXPECT_EQ(AC(11), nullptr);
    S_AnimationControl* psCopy = engineCreateAnimationControlAC(E(), 11, psSaved);
    ASSERT_NE(psCopy, nullptr);
    EXPECT_EQ(Queue(11), (std::vector<int>{kAnimA, kAnimB, kAnimC}));
    EXPECT_EQ(Angles(11), afAngles);
    EXPECT_EQ(psCopy->pCurrent->iAnim, kAnimB);
    EXPECT_EQ(psCopy->pFirst->vStartPos.x, 3.0f);
    EXPECT_FLOAT_EQ(psCopy->fTime, std::fmax(psSaved->fTime - 0.02f, 0.0f));
    EXPECT_EQ(psCopy->iState, psSaved->iState);
    engineRestoreAnimationControl(E(), 11);
    EXPECT_EQ(AC(11), psSaved);
    EXPECT_EQ(Playing(11), kAnimB);
    // Copying the slot's own controller would free what is being copied.
    EXPECT_EQ(engineCreateAnimationControlAC(E(), 11, AC(11)), nullptr);
    EXPECT_EQ(AC(11), psSaved);
    // Nothing saved: nothing to restore.
    engineRestoreAnimationControl(E(), 11);
    EXPECT_EQ(AC(11), psSaved);
}

namespace {

void* (*g_pfnControlAlloc)(size_t) = nullptr;
void* ControlFailingAlloc(size_t) { return nullptr; }

}  // namespace

TEST_F(ControlTest, RefusedSlotsAndAFailedItemLeaveNothingQueued)
{
    ASSERT_NE(engineResetAnimationControl(E(), 12), nullptr);
    engineQueueAnimation(E(), 12, kAnimA, AC_PLAY | AC_CYCLE, 0.0f, nullptr);
    EXPECT_EQ(engineQueueAnimationBlend(E(), 15, kAnimA, AC_PLAY, 0.0f, nullptr, 0.1f), nullptr);
    EXPECT_EQ(engineQueueAnimationBlend(E(), 255, kAnimA, AC_PLAY, 0.0f, nullptr, 0.1f), nullptr);
    EXPECT_EQ(engineCreateAnimationControlAC(E(), 15, AC(12)), nullptr);
    EXPECT_EQ(engineQueueAnimation(E(), 12, 40, AC_PLAY, 0.0f, nullptr), nullptr);      // not loaded
    EXPECT_EQ(engineQueueAnimation(E(), 13, kAnimA, AC_PLAY, 0.0f, nullptr), nullptr);  // no controller

    RwMemoryFunctions* psMemory = RwOsGetMemoryInterface();
    g_pfnControlAlloc = psMemory->pfnAlloc;
    psMemory->pfnAlloc = ControlFailingAlloc;
    S_AnimationControl* psResult = engineQueueAnimation(E(), 12, kAnimB, AC_PLAY | AC_UNCYCLE, 0.0f, nullptr);
    psMemory->pfnAlloc = g_pfnControlAlloc;
    EXPECT_EQ(psResult, nullptr);
    EXPECT_EQ(Queue(12), std::vector<int>{kAnimA});
    EXPECT_EQ(AC(12)->pLast, AC(12)->pFirst);
    EXPECT_TRUE(AC(12)->pFirst->uFlags & AC_CYCLE);   // the item before is untouched
    // A controller that cannot be made leaves the slot without one.
    psMemory->pfnAlloc = ControlFailingAlloc;
    S_AnimationControl* psReset = engineResetAnimationControl(E(), 12);
    psMemory->pfnAlloc = g_pfnControlAlloc;
    EXPECT_EQ(psReset, nullptr);
    EXPECT_EQ(AC(12), nullptr);
}

namespace {

// Walks fast along z: 1.5 units a second.
NodeKey ControlRunKey(int iNode, int iFrame)
{
    NodeKey s = WalkKey(iNode, iFrame);
    s.vTranslation.z = 0.05f * iFrame;
    return s;
}

// Stands still (a take or a turn begins like this).
NodeKey ControlStandKey(int iNode, int iFrame)
{
    NodeKey s = WalkKey(iNode, iFrame);
    s.vTranslation.z = 0.0f;
    return s;
}

}  // namespace

TEST_F(ControlTest, TheRootMotionOfAnEndedItemCarriesOverScaledByTheItemThatBegins)
{
    // The run is last shown 0.27 s before its end (frames of 0.045 s against its 0.3 s).
    const struct {
        int iBegins;
        bool bMoving;    // the item that begins travels from its first key
        bool bMirrored;  // the run that ends is mirrored
        float fMotion;   // carried along z
    } aCases[] = {
        {40, true, false, 0.045f},          // its own motion since the frame shown before
        {14, true, false, 0.045f},
        {2, true, false, 0.045f},
        {25, true, false, 0.045f},
        {59, true, false, 0.045f * 0.3f},
        {3, true, false, 0.045f * 0.1f},
        {41, false, false, 0.03f},          // begins at rest: the ended item's last 0.02 s
        {41, false, true, -0.03f},          // mirrored, it went the other way
        {40, true, true, -0.045f},
    };
    constexpr int kAnimRun = 20;
    ASSERT_NE(m_world.Add(kAnimRun, 0.3f, ControlRunKey), nullptr);
    for (const auto& c : aCases)
        ASSERT_NE(m_world.Add(c.iBegins, 0.3f, c.bMoving ? ControlRunKey : ControlStandKey), nullptr);
    constexpr float kRunStep = 0.045f;
    for (const auto& c : aCases) {
        ASSERT_NE(engineResetAnimationControl(E(), 13), nullptr);
        engineQueueAnimation(E(), 13, kAnimRun, AC_PLAY | (c.bMirrored ? ASS_MIRROR : 0), 0.0f, nullptr);
        engineQueueAnimation(E(), 13, c.iBegins, AC_PLAY, 0.0f, nullptr);
        for (int i = 0; i < 7; ++i)
            Update(13, kRunStep);
        ASSERT_EQ(Playing(13), kAnimRun);
        const RwV3d vBefore = E()->EnginePlayers[13].mRoot.pos;
        Update(13, kRunStep);
        float fTime = 0.0f;
        ASSERT_EQ(Playing(13, &fTime), c.iBegins);
        RwV3d vShown;
        ASSERT_EQ(engineGetAnimationRootPosition(E(), &vShown, c.iBegins, fTime - kRunStep), 0);
        const RwV3d& vAfter = E()->EnginePlayers[13].mRoot.pos;
        EXPECT_NEAR(vAfter.z - vBefore.z - vShown.z, c.fMotion, 1.5e-3f) << c.iBegins << (c.bMirrored ? " mirrored" : "");
        EXPECT_NEAR(vAfter.x - vBefore.x, 0.0f, 1e-4f) << c.iBegins;
        EXPECT_NEAR(E()->EnginePlayers[13].vRootOffset.z, vAfter.z - vBefore.z, 1e-6f);
    }
}

namespace {

// The root turns about y from 0 to 60 degrees over the animation; nothing else moves.
NodeKey ControlTurnKey(int iNode, int iFrame)
{
    return NodeKey{iNode == 0 ? AxisQuat(0, 1, 0, 60.0f * iFrame / 9.0f) : RtQuat{{0, 0, 0}, 1}, RwV3d{0, 0.1f, 0}};
}

}  // namespace

TEST_F(ControlTest, AlignedQueueingContinuesTheHeadingTheQueueEndsOn)
{
    constexpr int kAnimTurn = 21;
    ASSERT_NE(m_world.Add(kAnimTurn, 0.3f, ControlTurnKey), nullptr);
    EXPECT_EQ(engineGetQueuedEndHeading(E(), 14), 0.0f);   // no controller
    ASSERT_NE(engineResetAnimationControl(E(), 14), nullptr);
    EXPECT_EQ(engineGetQueuedEndHeading(E(), 14), 0.0f);   // no items
    ASSERT_NE(engineQueueAnimationAligned(E(), 14, kAnimTurn, AC_PLAY), nullptr);
    EXPECT_EQ(AC(14)->pFirst->fStartAngle, 0.0f);
    engineRebaseItemAngles(14, E(), 10.0f);
    ASSERT_NE(engineQueueAnimationAligned(E(), 14, kAnimTurn, AC_PLAY), nullptr);
    EXPECT_NEAR(AC(14)->pLast->fStartAngle, 70.0f, 0.05f);
    // (1, 0, 0) turned 60 degrees about y faces 60 - 180 degrees; plus the current item's 10.
    EXPECT_NEAR(engineGetQueuedEndHeading(E(), 14), -110.0f, 0.05f);
    // Mirrored, the turn goes the other way.
    ASSERT_NE(engineQueueAnimationAligned(E(), 14, kAnimTurn, AC_PLAY | ASS_MIRROR), nullptr);
    EXPECT_NEAR(AC(14)->pLast->fStartAngle, 130.0f, 0.05f);
    EXPECT_NEAR(engineGetQueuedEndHeading(E(), 14), 130.0f, 0.05f);
}

// A pose built lead first and read at a hand makes only the nodes the hand hangs from (and
// the other arm, its mirror partner); the legs wait until asked for. Two players on the same
// mirrored, sized queue, one read at the hand and then whole, the other whole at once: the
// same bits in every matrix at every step, through the blend into the second item.
namespace {

// Every field a node's matrix is made of, bit for bit (not the padding between the rows).
bool SameMatrixBits(const RwMatrix& a, const RwMatrix& b)
{
    return memcmp(&a.right, &b.right, sizeof(RwV3d)) == 0 && a.flags == b.flags &&
           memcmp(&a.up, &b.up, sizeof(RwV3d)) == 0 && memcmp(&a.at, &b.at, sizeof(RwV3d)) == 0 &&
           memcmp(&a.pos, &b.pos, sizeof(RwV3d)) == 0;
}

}  // namespace

TEST_F(ControlTest, AHandReadMakesTheArmsAndTheLegsLaterMatchAWholePoseBitForBit)
{
    constexpr int kHandRead = 6, kWhole = 8;
    constexpr int kHand = 11, kFoot = 20;
    for (int iSlot : {kHandRead, kWhole}) {
        S_EnginePlayer& sPlayer = E()->EnginePlayers[iSlot];
        sPlayer.aBoneSizes[8][1] = 1.25f;    // an arm
        sPlayer.aBoneSizes[18][0] = 0.8f;    // a leg
        ASSERT_NE(engineResetAnimationControl(E(), iSlot), nullptr);
        engineQueueAnimation(E(), iSlot, kAnimA, AC_PLAY | AC_MIRROR, 0.0f, nullptr);
        engineQueueAnimation(E(), iSlot, kAnimB, AC_PLAY | AC_CYCLE, 0.0f, nullptr);
    }
    int iLegsWaited = 0;
    for (int iStep = 0; iStep < 16; ++iStep) {
        SCOPED_TRACE(iStep);
        Update(kHandRead);
        Update(kWhole);
        const RwMatrix* pRead = RpHAnimHierarchyGetMatrixArray(engineGetPlayerHierarchyThrough(E(), kHandRead, kHand));
        const RwMatrix mFootBefore = pRead[kFoot];
        const RwMatrix* pWhole = m_world.Matrices(kWhole);
        for (int i = 0; i <= 16; ++i)
            EXPECT_TRUE(SameMatrixBits(pRead[i], pWhole[i])) << "node " << i;
        iLegsWaited += memcmp(&mFootBefore.pos, &pWhole[kFoot].pos, sizeof(RwV3d)) != 0;
        RwV3d vFoot;
        engineGetPlayerBonePosition(&vFoot, E(), kHandRead, kFoot);
        EXPECT_EQ(memcmp(&vFoot, &pWhole[kFoot].pos, sizeof(RwV3d)), 0);
        pRead = m_world.Matrices(kHandRead);
        for (int i = 0; i < 25; ++i)
            EXPECT_TRUE(SameMatrixBits(pRead[i], pWhole[i])) << "node " << i;
    }
    // The walk moves the feet every step: a foot matrix left from the step before shows the
    // legs were not made with the hand.
    EXPECT_GT(iLegsWaited, 8);
}

// The update's head look keeps its turn until the head is read. Two players on the same
// sized, mirrored queue look at a ball that passes from a step away to far beyond their
// reach and round behind them: one is read whole every step, the other only at its head's
// position most steps and through its head every third. Every read shows the same bits as
// the player read whole, and a turn left unread is never made over the next pose (not even
// one the look leaves alone).
TEST_F(ControlTest, AHeadTurnWaitingToBeReadIsTheTurnMadeAtOnceBitForBit)
{
    // A base pose with the head beside the neck, giving it an axis to turn about.
    engineBoneKeyCacheReleaseSlot(E(), 0);
    ASSERT_NE(m_world.Add(0, 0.1f,
                          [](int iNode, int) {
                              return NodeKey{RtQuat{{0.0f, 0.0f, 0.0f}, 1.0f},
                                             iNode == 6 ? RwV3d{-0.03f, 0.03f, 0.0f} : RwV3d{0.0f, 0.03f, 0.01f * iNode}};
                          }),
              nullptr);
    engineBoneKeyCacheAcquire(E(), 0);
    engineHeadLookRestart();
    constexpr int kSometimes = 6, kAlways = 8;   // both tilt their heads, both damp alike
    constexpr int kHead = 6;
    for (int iSlot : {kSometimes, kAlways}) {
        S_EnginePlayer& sPlayer = E()->EnginePlayers[iSlot];
        sPlayer.aBoneSizes[3][1] = 1.2f;   // the spine: the leading nodes are sized after the turn
        sPlayer.bLookAtBall = 1;
        ASSERT_NE(engineResetAnimationControl(E(), iSlot), nullptr);
        engineQueueAnimation(E(), iSlot, kAnimA, AC_PLAY | AC_MIRROR, 0.0f, nullptr);
        engineQueueAnimation(E(), iSlot, kAnimB, AC_PLAY | AC_CYCLE, 0.0f, nullptr);
    }
    int iWaited = 0;
    for (int iStep = 0; iStep < 30; ++iStep) {
        SCOPED_TRACE(iStep);
        // Metres from the middle: 0.3 to about 30, turning right round.
        const float fReach = 0.3f + 0.035f * static_cast<float>(iStep * iStep);
        const float fAngle = 0.4f * static_cast<float>(iStep);
        E()->Ball.vPos = {fReach * std::cos(fAngle), 0.5f, fReach * std::sin(fAngle)};
        // Now and then a step without the look, read at once after one whose turn waited.
        const bool bLooks = iStep % 6 != 5;
        for (int iSlot : {kSometimes, kAlways}) {
            E()->EnginePlayers[iSlot].bLookAtBall = bLooks ? 1 : 0;
            Update(iSlot);
        }
        const RwMatrix* pWhole = m_world.Matrices(kAlways);
        const RpHAnimInterpFrame* psWaiting = PoseNodeFrame(PoseSkeleton(E(), kSometimes), kHead);
        iWaited += memcmp(&psWaiting->rotation, &m_world.Node(kAlways, kHead)->rotation, sizeof(RtQuat)) != 0;
        RwV3d vHead;
        engineGetPlayerBonePosition(&vHead, E(), kSometimes, kHead);
        EXPECT_EQ(memcmp(&vHead, &pWhole[kHead].pos, sizeof(RwV3d)), 0);
        if (iStep % 3 != 2)
            continue;
        const RwMatrix* pRead = RpHAnimHierarchyGetMatrixArray(engineGetPlayerHierarchyThrough(E(), kSometimes, kHead));
        for (int i = 0; i <= kHead; ++i)
            EXPECT_TRUE(SameMatrixBits(pRead[i], pWhole[i])) << "node " << i;
        EXPECT_EQ(memcmp(&m_world.Node(kSometimes, kHead)->rotation, &m_world.Node(kAlways, kHead)->rotation,
                         sizeof(RtQuat)),
                  0);
        if (iStep % 6 == 5) {
            pRead = m_world.Matrices(kSometimes);
            for (int i = 0; i < 25; ++i)
                EXPECT_TRUE(SameMatrixBits(pRead[i], pWhole[i])) << "node " << i;
        }
    }
    // Most turns change the head's key: one left as the pose made it shows the turn waited.
    EXPECT_GT(iWaited, 10);
}

// The bounding sphere's centre is the update's (the root in the model frame's space as both
// stood at the update), however it is read and whatever moved the model frame since: asked
// for, made by the drawing's completion, or left unread until the next update replaces it;
// a centre set after the update stands instead.
TEST_F(ControlTest, TheBoundingCentreIsTheUpdatesUnlessOneIsSetSince)
{
    constexpr int kSlot = 3;
    ASSERT_NE(engineResetAnimationControl(E(), kSlot), nullptr);
    engineQueueAnimation(E(), kSlot, kAnimB, AC_PLAY | AC_CYCLE, 0.0f, nullptr);
    enum E_Read { kAsked, kDrawn, kUnread, kSetSince };
    const E_Read aeRead[] = {kAsked, kUnread, kDrawn, kSetSince, kUnread, kUnread, kAsked, kSetSince, kDrawn};
    RpTeamPlayer* pPlayer = PoseTeamPlayer(E(), kSlot);
    ASSERT_NE(pPlayer, nullptr);
    for (int iStep = 0; iStep < static_cast<int>(std::size(aeRead)); ++iStep) {
        SCOPED_TRACE(iStep);
        Update(kSlot);
        RwFrame* pFrame = PoseModelFrame(E(), kSlot);
        ASSERT_NE(pFrame, nullptr);
        RwMatrix mInverse;
        RwMatrixInvert(&mInverse, RwFrameGetLTM(pFrame));
        RwV3d vExpected;
        RwV3dTransformPoints(&vExpected, &E()->EnginePlayers[kSlot].mRoot.pos, 1, &mInverse);
        // The model frame moved and turned before the centre is read.
        const RwV3d vElsewhere = {0.3f * static_cast<float>(iStep), 0.0f, -0.2f};
        enginePlacePlayerFrame(E(), kSlot, &vElsewhere, 25.0f * static_cast<float>(iStep));
        RwFrameGetLTM(pFrame);
        const RwSphere* pSphere = RpTeamPlayerGetBoundingSphere(pPlayer);
        switch (aeRead[iStep]) {
        case kAsked:
            EXPECT_EQ(engineGetPlayerBoundingSphere(E(), kSlot), pSphere);
            break;
        case kDrawn:
            engineCompletePlayerPoses(E());
            break;
        case kUnread:
            continue;
        case kSetSince:
            vExpected = {1.5f, 0.25f * static_cast<float>(iStep), -2.0f};
            EXPECT_EQ(engineSetPlayerBoundingCentre(E(), kSlot, &vExpected), pSphere);
            engineCompletePlayerPoses(E());
            break;
        }
        EXPECT_EQ(memcmp(&pSphere->center, &vExpected, sizeof(RwV3d)), 0);
        // Read again: the same.
        EXPECT_EQ(memcmp(&engineGetPlayerBoundingSphere(E(), kSlot)->center, &vExpected, sizeof(RwV3d)), 0);
    }
}

// The lead finish takes the world matrix above the skeleton as the leading matrices were
// made from it only when told that nothing has moved the player since; told otherwise, it
// reads it again and a placement changed in between shows in every leading node.
TEST_F(ControlTest, TheLeadFinishReadsThePlacementAgainUnlessToldItIsKept)
{
    constexpr int kSlot = 4;
    ASSERT_NE(engineResetAnimationControl(E(), kSlot), nullptr);
    engineQueueAnimation(E(), kSlot, kAnimLong, AC_PLAY | AC_CYCLE, 0.0f, nullptr);
    Update(kSlot);
    RpHAnimHierarchy* pSkeleton = PoseSkeleton(E(), kSlot);
    RwFrame* pModel = PoseModelFrame(E(), kSlot);
    ASSERT_NE(pSkeleton, nullptr);
    ASSERT_NE(pModel, nullptr);
    const struct {
        const char* pszName;
        bool bMoved, bKept;
    } aCases[] = {{"moved, read again", true, false}, {"still, kept", false, true}, {"still, read again", false, false}};
    float fTime = 0.1f;
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        fTime += 0.13f;
        ASSERT_EQ(PoseLeadBegin(E(), kSlot, pSkeleton), kPoseLeadNodes);
        PoseApplyAnimationNodes(E(), pSkeleton, kAnimLong, fTime, 0, kPoseLeadNodes, true);
        RwFrameGetLTM(pModel);
        PoseUpdateLeadingMatrices(pSkeleton, kSlot);
        if (c.bMoved) {
            const RwV3d vShift = {0.25f, 0.0f, -0.5f};
            RwFrameTranslate(pModel, &vShift, rwCOMBINEPOSTCONCAT);
            RwFrameGetLTM(pModel);
        }
        PoseLeadFinish(pSkeleton, kSlot, c.bKept);
        RwMatrix amGot[kPoseLeadNodes];
        memcpy(amGot, RpHAnimHierarchyGetMatrixArray(pSkeleton), sizeof(amGot));
        // The same nodes made afresh from the placement as it stands.
        RwMatrix mAbove;
        ASSERT_TRUE(RpHAnimHierarchyGetParentMatrix(pSkeleton, &mAbove));
        RpHAnimHierarchyUpdateLeadingMatricesFrom(pSkeleton, 0, kPoseLeadNodes, &mAbove);
        const RwMatrix* pWant = RpHAnimHierarchyGetMatrixArray(pSkeleton);
        for (int i = 0; i < kPoseLeadNodes; ++i)
            EXPECT_TRUE(SameMatrixBits(amGot[i], pWant[i])) << "node " << i;
        PoseLeadComplete(E(), pSkeleton, kSlot);
    }
}

// A controller that replaces another in the slot takes the skeletons its blends pose into
// from the one leaving (they still hold the leaving controller's blends); its poses are those
// of a controller given new skeletons, bit for bit, round after round of other animations,
// mirrored or not.
TEST_F(ControlTest, BlendSkeletonsHandedToTheNextControllerPoseAsNewOnes)
{
    constexpr int kHanded = 6, kNew = 8;
    RpHAnimHierarchy* apLast[2] = {nullptr, nullptr};
    const int aiFirst[] = {kAnimA, kAnimC, kAnimB, kAnimD};
    for (int iRound = 0; iRound < 4; ++iRound) {
        SCOPED_TRACE(iRound);
        // The slot given new skeletons has no controller to take any from.
        engineDestroyAnimationControl(E(), kNew);
        for (int iSlot : {kHanded, kNew}) {
            ASSERT_NE(engineResetAnimationControl(E(), iSlot), nullptr);
            const int iMirror = iRound % 2 != 0 ? AC_MIRROR : 0;
            engineQueueAnimation(E(), iSlot, aiFirst[iRound], AC_PLAY | iMirror, 0.0f, nullptr);
            engineQueueAnimation(E(), iSlot, kAnimLong, AC_PLAY | AC_CYCLE, 0.2f, nullptr);
        }
        if (iRound > 0) {
            EXPECT_EQ(AC(kHanded)->pPrevPose, apLast[0]);
            EXPECT_EQ(AC(kHanded)->pNextPose, apLast[1]);
        }
        apLast[0] = AC(kHanded)->pPrevPose;
        apLast[1] = AC(kHanded)->pNextPose;
        for (int iStep = 0; iStep < 12; ++iStep) {
            SCOPED_TRACE(iStep);
            Update(kHanded);
            Update(kNew);
            const RwMatrix* pHanded = m_world.Matrices(kHanded);
            const RwMatrix* pNew = m_world.Matrices(kNew);
            for (int i = 0; i < 25; ++i)
                EXPECT_TRUE(SameMatrixBits(pHanded[i], pNew[i])) << "node " << i;
        }
    }
}
