// The bone-key cache: the three-smallest-components code of rotations, the 30-frames rule,
// building, expanding and releasing slots, and the pose queries over a slot or over an
// animation's own key frames.
#include <cstring>

#include "tests/scene_anim/anim_support.h"
#include "tests/support/log_capture.h"

namespace {

using scene_anim::AnimEngineTest;
using scene_anim::AnimFile;
using scene_anim::AxisQuat;
using scene_anim::Keys;
using scene_anim::Pose;
using scene_anim::QuatDot;

struct CompressCase {
    const char* pszName;
    RtQuat q;            // x, y, z, w
    int iA, iB;          // expected code bits
    float afStored[3];   // expected stored components before scaling
    bool bNegated;       // the decoded quaternion is -q
};

TEST(BoneKeyCode, CompressionTable)
{
    const CompressCase acCases[] = {
        {"identity drops w", {{0, 0, 0}, 1}, 0, 0, {0, 0, 0}, false},
        {"x = -0.8 drops x, the rest negated", {{-0.8f, 0.36f, 0.2f}, 0.4363485f}, 1, 0, {-0.4363485f, -0.36f, -0.2f}, true},
        {"|w| = |x| largest drops w", {{-0.6595453f, 0.2f, 0.3f}, 0.6595453f}, 0, 0, {-0.6595453f, 0.2f, 0.3f}, false},
        {"y largest", {{0.1f, 0.9f, 0.2f}, 0.3741657f}, 0, 1, {0.3741657f, 0.1f, 0.2f}, false},
        {"z largest and negative", {{0.1f, 0.2f, -0.9f}, 0.3741657f}, 1, 1, {-0.3741657f, -0.1f, -0.2f}, true},
    };
    for (const CompressCase& c : acCases) {
        SCOPED_TRACE(c.pszName);
        S_BoneKeyFrame sFrame{};
        sFrame.uDroppedA = 0xFFFFFFFFu;  // stale bits of an earlier rotation are cleared
        sFrame.uDroppedB = 0xFFFFFFFFu;
        BoneKeyCompress(&sFrame, 7, &c.q);
        EXPECT_EQ((sFrame.uDroppedA >> 7) & 1u, static_cast<uint32_t>(c.iA));
        EXPECT_EQ((sFrame.uDroppedB >> 7) & 1u, static_cast<uint32_t>(c.iB));
        EXPECT_EQ(sFrame.uDroppedA & ~(1u << 7), 0xFFFFFFFFu & ~(1u << 7));
        EXPECT_EQ(sFrame.aFirst[7], static_cast<int16_t>(c.afStored[0] * kBoneKeyRotationScale));
        EXPECT_EQ(sFrame.aSecond[7], static_cast<int16_t>(c.afStored[1] * kBoneKeyRotationScale));
        EXPECT_EQ(sFrame.aThird[7], static_cast<int16_t>(c.afStored[2] * kBoneKeyRotationScale));
        RtQuat sDecoded;
        BoneKeyDecode(&sFrame, 7, &sDecoded);
        // Normalise the case's quaternion the way a unit one decodes (the dropped part is rebuilt).
        const float fSign = c.bNegated ? -1.0f : 1.0f;
        const float fLength = std::sqrt(QuatDot(c.q, c.q));
        EXPECT_NEAR(sDecoded.imag.x, fSign * c.q.imag.x / fLength, 2e-4f);
        EXPECT_NEAR(sDecoded.imag.y, fSign * c.q.imag.y / fLength, 2e-4f);
        EXPECT_NEAR(sDecoded.imag.z, fSign * c.q.imag.z / fLength, 2e-4f);
        EXPECT_NEAR(sDecoded.real, fSign * c.q.real / fLength, 2e-4f);
    }
    // The identity decodes w as exactly 1.
    S_BoneKeyFrame sFrame{};
    const RtQuat qIdentity = {{0, 0, 0}, 1};
    BoneKeyCompress(&sFrame, 0, &qIdentity);
    RtQuat sDecoded;
    BoneKeyDecode(&sFrame, 0, &sDecoded);
    EXPECT_EQ(sDecoded.real, 1.0f);
}

TEST(BoneKeyCode, NotANumberStoresNothingAndNothingOverflows)
{
    S_BoneKeyFrame sFrame{};
    const RtQuat qNan = {{std::nanf(""), 0, 0}, 1};
    BoneKeyCompress(&sFrame, 3, &qNan);
    EXPECT_EQ(sFrame.aFirst[3], 0);
    EXPECT_EQ(sFrame.uDroppedA, 0u);
    // A quaternion far from unit length is held at the edge of the 16-bit range.
    const RtQuat qLong = {{5, 4, -4}, 6};
    BoneKeyCompress(&sFrame, 3, &qLong);
    EXPECT_EQ(sFrame.aFirst[3], 32767);
    EXPECT_EQ(sFrame.aThird[3], -32767);
}

TEST(BoneKeyCode, ThirtyFramesRule)
{
    struct {
        int iFrames;
        float fDuration;
        bool bPasses;
    } const acCases[] = {{31, 1.0f, true}, {31, 1.1f, false}, {2, 1.0f / 30.0f, true}, {61, 2.0f, true},
                         {1, 0.0f, false}, {1, 1.0f, false}, {31, 0.0f, false}, {31, -1.0f, false}};
    for (const auto& c : acCases)
        EXPECT_EQ(AnimIsThirtyFrames(c.iFrames, c.fDuration), c.bPasses) << c.iFrames << " " << c.fDuration;
}

TEST(BoneKeyCode, SlerpTakesTheShortWayAndBlendsLinearlyWhenClose)
{
    RtQuat qFrom = AxisQuat(0, 1, 0, 0);
    RtQuat qTo = AxisQuat(0, 1, 0, 90);
    qTo = RtQuat{{-qTo.imag.x, -qTo.imag.y, -qTo.imag.z}, -qTo.real};
    RtQuat qOut;
    engineQuatSlerp(&qOut, &qFrom, &qTo, 0.5f);
    const RtQuat qHalf = AxisQuat(0, 1, 0, 45);
    EXPECT_NEAR(qOut.real, qHalf.real, 1e-5f);
    EXPECT_NEAR(qOut.imag.y, qHalf.imag.y, 1e-5f);
    EXPECT_GT(qTo.real, 0.0f);  // flipped in place
    // Within the threshold the weights are linear (1 - t, t).
    RtQuat qNear = {{0.0f, 0.001f, 0.0f}, 0.9999995f};
    engineQuatSlerp(&qOut, &qFrom, &qNear, 0.25f);
    EXPECT_FLOAT_EQ(qOut.imag.y, 0.25f * 0.001f);
    EXPECT_FLOAT_EQ(qOut.real, 0.75f + 0.25f * 0.9999995f);
}

// Root walking along z at 0.1 units a frame; rotations turning about y by 3 degrees a frame.
Pose WalkingPose(int iNode, int iFrame)
{
    if (iNode == 0)
        return Pose{AxisQuat(0, 1, 0, 3.0f * iFrame), RwV3d{0.5f, 1.0f, 0.1f * iFrame}};
    return Pose{AxisQuat(1, 0, 0, 2.0f * iNode + iFrame), RwV3d{0.02f * iNode, 0.3f, -0.01f * iNode}};
}

class BoneKeyCacheTest : public AnimEngineTest {
protected:
    void SetUp() override
    {
        AnimEngineTest::SetUp();
        engineCreateBoneKeyCache();
    }
};

TEST_F(BoneKeyCacheTest, BuildCompressesAndFreesTheKeyFramesAndQueriesReadTheSlot)
{
    ASSERT_NE(Place(4, AnimFile(25, 31, 1.0f, WalkingPose)), nullptr);
    RwV3d vBefore;
    ASSERT_EQ(engineGetAnimationRootPosition(Engine(), &vBefore, 4, 0.5f), 0);  // from the key frames
    engineBoneKeyCacheBuild(Engine(), 4);
    const RtAnimAnimation* pAnim = static_cast<RtAnimAnimation*>(Engine()->AnimationList[4]);
    EXPECT_EQ(pAnim->pFrames, nullptr);
    EXPECT_EQ(pAnim->iNumFrames, 775);
    const S_BoneKeyCacheSlot* psSlot = BoneKeyCacheGetSlot(4);
    ASSERT_NE(psSlot, nullptr);
    EXPECT_EQ(psSlot->bInvalid, 0);
    EXPECT_EQ(psSlot->iFrames, 31);
    EXPECT_EQ(psSlot->aBoneOffsets[2][0], static_cast<int16_t>(0.06f * 2047.0f));  // node 3's x
    EXPECT_EQ(engineGetAnimationFrameCount(Engine(), 4), 31);
    EXPECT_FLOAT_EQ(engineGetAnimationDuration(Engine(), 4), 1.0f);

    struct {
        float fTime;
        float fZ;
    } const acTimes[] = {{0.0f, 0.0f}, {0.5f, 1.5f}, {0.51666667f, 1.55f}, {1.0f, 3.0f}, {5.0f, 3.0f}, {-2.0f, 0.0f}};
    for (const auto& c : acTimes) {
        RwV3d v;
        ASSERT_EQ(engineGetAnimationRootPosition(Engine(), &v, 4, c.fTime), 0) << c.fTime;
        EXPECT_NEAR(v.z, c.fZ, 0.0006f) << c.fTime;
        EXPECT_NEAR(v.x, 0.5f, 0.0006f);
    }
    // At the duration and beyond: exactly the last frame's stored value.
    RwV3d vEnd, vLate;
    engineGetAnimationRootPosition(Engine(), &vEnd, 4, 1.0f);
    engineGetAnimationRootPosition(Engine(), &vLate, 4, 7.0f);
    EXPECT_EQ(vEnd.z, static_cast<int16_t>(3.0f * 2047.0f) * kBoneKeyPositionDecode);
    EXPECT_EQ(vLate.z, vEnd.z);
    EXPECT_NEAR(vBefore.z, 1.5f, 1e-5f);

    RtQuat q;
    ASSERT_EQ(engineGetAnimationBoneFrameQuat(Engine(), &q, 4, 5, 10), 0);
    EXPECT_NEAR(std::fabs(QuatDot(q, AxisQuat(1, 0, 0, 20.0f))), 1.0f, 1e-4f);
    ASSERT_EQ(engineGetAnimationBoneQuatAtTime(Engine(), &q, 4, 0, 0.25f), 0);
    EXPECT_NEAR(std::fabs(QuatDot(q, AxisQuat(0, 1, 0, 22.5f))), 1.0f, 1e-4f);
    // Root heading of frame 0, a turn of 0 degrees: along +x.
    EXPECT_NEAR(engineGetAnimationRootHeading(4, 0), 0.0f, 1e-4f);
}

TEST_F(BoneKeyCacheTest, RootHeadingFollowsTheFirstFrameAndTheMirror)
{
    auto fnTurned = [](int iNode, int iFrame) {
        return Pose{iNode == 0 ? AxisQuat(0, 1, 0, 30.0f) : AxisQuat(0, 0, 1, 0), RwV3d{0, 0, 0}};
    };
    ASSERT_NE(Place(6, AnimFile(25, 31, 1.0f, fnTurned)), nullptr);
    engineBoneKeyCacheBuild(Engine(), 6);
    // (1, 0, 0) turned 30 degrees about y ends at (cos 30, 0, -sin 30).
    EXPECT_NEAR(engineGetAnimationRootHeading(6, 0), -0.5235988f, 1e-3f);
    EXPECT_NEAR(engineGetAnimationRootHeading(6, 1), 0.5235988f, 1e-3f);
}

TEST_F(BoneKeyCacheTest, InvalidSlotsAnswerMinusOneAndLeaveTheOutputAlone)
{
    LogCapture sLog;
    ASSERT_NE(Place(8, AnimFile(25, 31, 1.1f, WalkingPose)), nullptr);  // not 30 frames a second
    ASSERT_NE(Place(9, AnimFile(25, 2, 1.0f, WalkingPose)), nullptr);   // two frames over a second
    for (int n : {8, 9, 10}) {
        engineBoneKeyCacheBuild(Engine(), n);
        const S_BoneKeyCacheSlot* psSlot = BoneKeyCacheGetSlot(n);
        EXPECT_EQ(psSlot->bInvalid, 1) << n;
        EXPECT_EQ(psSlot->iUses, 1) << n;
        EXPECT_EQ(psSlot->pFrames, nullptr) << n;
    }
    EXPECT_EQ(BoneKeyCacheGetSlot(8)->iFrames, 31);
    EXPECT_EQ(BoneKeyCacheGetSlot(10)->iFrames, 0);
    for (int n : {8, 9, 10, 599, 600, -1}) {
        RwV3d v = {7, 7, 7};
        RtQuat q = {{7, 7, 7}, 7};
        EXPECT_EQ(engineGetAnimationRootPosition(Engine(), &v, n, 0.2f), -1) << n;
        EXPECT_EQ(engineGetAnimationBoneQuatAtTime(Engine(), &q, n, 3, 0.2f), -1) << n;
        EXPECT_EQ(engineGetAnimationBoneFrameQuat(Engine(), &q, n, 3, 1), -1) << n;
        EXPECT_EQ(v.x, 7.0f);
        EXPECT_EQ(q.real, 7.0f);
    }
    sLog.Take();
    EXPECT_EQ(engineGetAnimationRootHeading(8, 0), 0.0f);
    EXPECT_TRUE(sLog.Saw("engineGetAnimationRootHeading"));
    // Acquire and release leave invalid slots alone.
    EXPECT_EQ(engineBoneKeyCacheAcquire(Engine(), 8), 1);
    EXPECT_EQ(engineBoneKeyCacheRelease(Engine(), 8), 1);
    // Durations: missing 0.5, outside the animation range 0.
    EXPECT_FLOAT_EQ(engineGetAnimationDuration(Engine(), 10), 0.5f);
    EXPECT_FLOAT_EQ(engineGetAnimationDuration(Engine(), 600), 0.0f);
    EXPECT_FLOAT_EQ(engineGetAnimationDuration(Engine(), -1), 0.0f);
    EXPECT_FLOAT_EQ(engineGetAnimationDuration(Engine(), 8), 1.1f);
}

TEST_F(BoneKeyCacheTest, ARootBeyondSixteenUnitsIsHeldAtTheEdgeWithALogLine)
{
    LogCapture sLog;
    auto fnFar = [](int iNode, int iFrame) {
        return Pose{AxisQuat(0, 1, 0, 0), RwV3d{iNode == 0 ? 20.0f : 0.0f, 0.0f, iNode == 0 ? -1.0f * iFrame : 0.0f}};
    };
    ASSERT_NE(Place(11, AnimFile(25, 31, 1.0f, fnFar)), nullptr);
    char szName[] = "far.anm";
    Engine()->AnimationList[2011] = szName;
    sLog.Take();
    engineBoneKeyCacheBuild(Engine(), 11);
    EXPECT_TRUE(sLog.Saw("far.anm"));
    RwV3d v;
    ASSERT_EQ(engineGetAnimationRootPosition(Engine(), &v, 11, 1.0f), 0);
    EXPECT_NEAR(v.x, 16.0f, 0.001f);
    EXPECT_NEAR(v.z, -16.0f, 0.001f);  // -30 held at -16 rather than wrapping round
}

TEST_F(BoneKeyCacheTest, AcquireExpandsKeyFramesAndReleaseFreesThemForAllButTheBasePose)
{
    ASSERT_NE(Place(0, AnimFile(25, 31, 1.0f, WalkingPose)), nullptr);
    ASSERT_NE(Place(2, AnimFile(25, 31, 1.0f, WalkingPose)), nullptr);
    engineBoneKeyCacheBuild(Engine(), 0);
    engineBoneKeyCacheBuild(Engine(), 2);
    RtAnimAnimation* pBase = static_cast<RtAnimAnimation*>(Engine()->AnimationList[0]);
    ASSERT_EQ(pBase->pFrames, nullptr);

    EXPECT_EQ(engineBoneKeyCacheAcquire(Engine(), 0), 1);
    ASSERT_NE(pBase->pFrames, nullptr);
    const RpHAnimStdKeyFrame* pKeys = Keys(pBase);
    for (int f = 0; f < 31; ++f) {
        for (int j = 0; j < 25; ++j) {
            const RpHAnimStdKeyFrame& sKey = pKeys[f * 25 + j];
            const Pose sPose = WalkingPose(j, f);
            ASSERT_NEAR(std::fabs(QuatDot(sKey.rotation, sPose.qRotation)), 1.0f, 1e-4f) << f << " " << j;
            // Every node but the root keeps frame 0's translation.
            const RwV3d vExpected = j == 0 ? sPose.vTranslation : WalkingPose(j, 0).vTranslation;
            ASSERT_NEAR(sKey.translation.z, vExpected.z, 0.0006f) << f << " " << j;
            ASSERT_EQ(sKey.prev, f == 0 ? nullptr : &pKeys[(f - 1) * 25 + j]);
        }
        ASSERT_FLOAT_EQ(pKeys[f * 25].time, f / 30.0f);
    }
    EXPECT_EQ(pKeys[30 * 25].time, 1.0f);
    // A second use does not rebuild.
    EXPECT_EQ(engineBoneKeyCacheAcquire(Engine(), 0), 2);
    EXPECT_EQ(Keys(pBase), pKeys);
    EXPECT_EQ(engineBoneKeyCacheRelease(Engine(), 0), 1);
    EXPECT_EQ(engineBoneKeyCacheRelease(Engine(), 0), 0);
    EXPECT_EQ(pBase->pFrames, pKeys);  // the base pose stays expanded

    // Other animations: releases without a use go below 0 and free nothing.
    EXPECT_EQ(engineBoneKeyCacheRelease(Engine(), 2), -1);
    EXPECT_EQ(engineBoneKeyCacheAcquire(Engine(), 2), 0);
    EXPECT_EQ(engineBoneKeyCacheAcquire(Engine(), 2), 1);
    RtAnimAnimation* pTwo = static_cast<RtAnimAnimation*>(Engine()->AnimationList[2]);
    ASSERT_NE(pTwo->pFrames, nullptr);
    EXPECT_EQ(engineBoneKeyCacheRelease(Engine(), 2), 0);
    EXPECT_EQ(pTwo->pFrames, nullptr);

    engineBoneKeyCacheReleaseSlot(Engine(), 0);
    EXPECT_EQ(pBase->pFrames, pKeys);  // no use left: the key frames go with the animation
    EXPECT_EQ(BoneKeyCacheGetSlot(0)->bInvalid, 1);
    EXPECT_EQ(BoneKeyCacheGetSlot(0)->pFrames, nullptr);
}

// Key frames expanded again after their last use are the slot's as it is now: the same
// bits while the slot stands, the new animation's once the slot was rebuilt from it; and a
// pose read over the rebuilt slot is the new animation's too, not a blend remembered from
// the old one.
TEST_F(BoneKeyCacheTest, ReexpandedKeysAndPosesFollowARebuiltSlot)
{
    auto fnTurned = [](int iNode, int iFrame) {
        return Pose{AxisQuat(0, 0, 1, 5.0f * iNode - 4.0f * iFrame), RwV3d{0.01f * iNode, 0.2f, 0.0f}};
    };
    auto PoseBits = [this](float fTime) {
        std::vector<RtQuat> aq(25);
        EXPECT_EQ(engineGetAnimationPoseQuats(Engine(), aq.data(), 25, 2, fTime), 25);
        return aq;
    };
    auto SameBits = [](const std::vector<RtQuat>& a, const std::vector<RtQuat>& b) {
        return std::memcmp(a.data(), b.data(), a.size() * sizeof(RtQuat)) == 0;
    };
    ASSERT_NE(Place(2, AnimFile(25, 31, 1.0f, WalkingPose)), nullptr);
    engineBoneKeyCacheBuild(Engine(), 2);
    RtAnimAnimation* pTwo = static_cast<RtAnimAnimation*>(Engine()->AnimationList[2]);
    const std::vector<RtQuat> aqWalkSlot = PoseBits(0.41f);
    ASSERT_EQ(engineBoneKeyCacheAcquire(Engine(), 2), 1);
    std::vector<RpHAnimStdKeyFrame> asFirst(Keys(pTwo), Keys(pTwo) + 31 * 25);
    EXPECT_TRUE(SameBits(PoseBits(0.41f), aqWalkSlot));
    EXPECT_EQ(engineBoneKeyCacheRelease(Engine(), 2), 0);
    EXPECT_EQ(pTwo->pFrames, nullptr);
    ASSERT_EQ(engineBoneKeyCacheAcquire(Engine(), 2), 1);
    ASSERT_NE(pTwo->pFrames, nullptr);
    EXPECT_EQ(pTwo->iNumFrames, 31 * 25);
    const RpHAnimStdKeyFrame* pKeys = Keys(pTwo);
    for (int i = 0; i < 31 * 25; ++i) {
        ASSERT_EQ(std::memcmp(&pKeys[i].rotation, &asFirst[i].rotation, sizeof(RtQuat)), 0) << i;
        ASSERT_EQ(std::memcmp(&pKeys[i].translation, &asFirst[i].translation, sizeof(RwV3d)), 0) << i;
        ASSERT_EQ(pKeys[i].time, asFirst[i].time) << i;
        ASSERT_EQ(pKeys[i].prev, i < 25 ? nullptr : &pKeys[i - 25]) << i;
    }
    EXPECT_EQ(engineBoneKeyCacheRelease(Engine(), 2), 0);

    // Another animation in the slot, built afresh.
    engineBoneKeyCacheReleaseSlot(Engine(), 2);
    engineUnLoadAnimation(Engine(), 2);
    ASSERT_NE(Place(2, AnimFile(25, 31, 1.0f, fnTurned)), nullptr);
    engineBoneKeyCacheBuild(Engine(), 2);
    const std::vector<RtQuat> aqTurnedSlot = PoseBits(0.41f);
    EXPECT_FALSE(SameBits(aqTurnedSlot, aqWalkSlot));
    RtQuat q;
    ASSERT_EQ(engineGetAnimationBoneQuatAtTime(Engine(), &q, 2, 3, 0.41f), 0);
    EXPECT_EQ(std::memcmp(&q, &aqTurnedSlot[3], sizeof(q)), 0);
    pTwo = static_cast<RtAnimAnimation*>(Engine()->AnimationList[2]);
    ASSERT_EQ(engineBoneKeyCacheAcquire(Engine(), 2), 1);
    const RtQuat qFrame5 = AxisQuat(0, 0, 1, 5.0f * 3 - 4.0f * 5);
    EXPECT_NEAR(std::fabs(QuatDot(Keys(pTwo)[5 * 25 + 3].rotation, qFrame5)), 1.0f, 1e-4f);
    EXPECT_TRUE(SameBits(PoseBits(0.41f), aqTurnedSlot));
    EXPECT_EQ(engineBoneKeyCacheRelease(Engine(), 2), 0);
}

// The arcs between expanded key frames are kept with those key frames: a pose read from
// them is each node's single query (worked out afresh) bit for bit when first read, when
// read again after the recent arcs have moved on to another animation, after the key frames
// were set aside and taken back, and after the slot was rebuilt from another animation and
// expanded again (perhaps at the same address).
TEST_F(BoneKeyCacheTest, ArcsKeptWithExpandedKeysFollowTheKeysTheyWereMadeFrom)
{
    auto fnTurned = [](int iNode, int iFrame) {
        return Pose{AxisQuat(0, 0, 1, 5.0f * iNode - 4.0f * iFrame), RwV3d{0.01f * iNode, 0.2f, 0.0f}};
    };
    auto ExpectEachNodesQuery = [this](int iAnim, const char* pszWhen) {
        for (int u = 0; u < 30; ++u) {
            for (float fAlong : {0.25f, 0.6f}) {
                const float fTime = (static_cast<float>(u) + fAlong) / 30.0f;
                RtQuat aq[25];
                ASSERT_EQ(engineGetAnimationPoseQuats(Engine(), aq, 25, iAnim, fTime), 25) << pszWhen;
                for (int i = 0; i < 25; ++i) {
                    RtQuat q;
                    ASSERT_EQ(engineGetAnimationBoneQuatAtTime(Engine(), &q, iAnim, i, fTime), 0) << pszWhen;
                    ASSERT_EQ(std::memcmp(&aq[i], &q, sizeof(q)), 0)
                        << pszWhen << ": animation " << iAnim << " frame " << u << " node " << i;
                }
            }
        }
    };
    ASSERT_NE(Place(2, AnimFile(25, 31, 1.0f, WalkingPose)), nullptr);
    // Animation 10's frame pairs share the recent arcs' places with animation 2's.
    ASSERT_NE(Place(10, AnimFile(25, 31, 1.0f, VaryingPose)), nullptr);
    engineBoneKeyCacheBuild(Engine(), 2);
    engineBoneKeyCacheBuild(Engine(), 10);
    ASSERT_EQ(engineBoneKeyCacheAcquire(Engine(), 2), 1);
    ASSERT_EQ(engineBoneKeyCacheAcquire(Engine(), 10), 1);
    ExpectEachNodesQuery(2, "first read");
    ExpectEachNodesQuery(10, "the other animation");
    ExpectEachNodesQuery(2, "read again");

    RtAnimAnimation* pTwo = static_cast<RtAnimAnimation*>(Engine()->AnimationList[2]);
    const void* pExpanded = pTwo->pFrames;
    EXPECT_EQ(engineBoneKeyCacheRelease(Engine(), 2), 0);
    ASSERT_EQ(engineBoneKeyCacheAcquire(Engine(), 2), 1);
    EXPECT_EQ(pTwo->pFrames, pExpanded);  // set aside, then taken back
    ExpectEachNodesQuery(2, "taken back");

    EXPECT_EQ(engineBoneKeyCacheRelease(Engine(), 2), 0);
    engineBoneKeyCacheReleaseSlot(Engine(), 2);
    engineUnLoadAnimation(Engine(), 2);
    ASSERT_NE(Place(2, AnimFile(25, 31, 1.0f, fnTurned)), nullptr);
    engineBoneKeyCacheBuild(Engine(), 2);
    ASSERT_EQ(engineBoneKeyCacheAcquire(Engine(), 2), 1);
    ExpectEachNodesQuery(2, "rebuilt from another animation");
    ExpectEachNodesQuery(10, "the other animation at the end");
    EXPECT_EQ(engineBoneKeyCacheRelease(Engine(), 2), 0);
    EXPECT_EQ(engineBoneKeyCacheRelease(Engine(), 10), 0);
}

}  // namespace

// The whole pose read in one pass is each node's single query, bit for bit: from the slot,
// from key frames expanded back out of it, from key frames never cached, and refused
// alike where the single query refuses; read from a later node on, the nodes before it are
// left alone. Three times fall between the same two frames, so a blend arc worked out for
// one serves the next at another fraction.
TEST_F(BoneKeyCacheTest, PoseInOnePassIsEachNodesQuery)
{
    LogCapture sLog;
    ASSERT_NE(Place(4, AnimFile(25, 31, 1.0f, WalkingPose)), nullptr);
    ASSERT_NE(Place(5, AnimFile(25, 31, 1.0f, WalkingPose)), nullptr);
    ASSERT_NE(Place(8, AnimFile(25, 31, 1.1f, WalkingPose)), nullptr);  // not 30 frames a second
    ASSERT_NE(Place(11, AnimFile(25, 31, 1.0f, WalkingPose)), nullptr);  // never cached
    engineBoneKeyCacheBuild(Engine(), 4);
    engineBoneKeyCacheBuild(Engine(), 5);
    engineBoneKeyCacheBuild(Engine(), 8);
    engineBoneKeyCacheAcquire(Engine(), 5);
    for (int iAnim : {4, 5, 8, 11, 10, -1}) {
        for (float fTime : {-1.0f, 0.0f, 0.0333f, 0.51f, 0.51666667f, 0.525f, 0.7f, 1.0f, 3.0f}) {
            for (int iFirst : {0, 3}) {
                for (int iNodes : {0, 7, 25, 30}) {
                    RtQuat aq[30];
                    for (RtQuat& q : aq)
                        q = {{7, 7, 7}, 7};
                    const int iRead = iFirst == 0 ? engineGetAnimationPoseQuats(Engine(), aq, iNodes, iAnim, fTime)
                                                  : engineGetAnimationPoseQuatsFrom(Engine(), aq, iFirst, iNodes,
                                                                                    iAnim, fTime);
                    for (int i = 0; i < iNodes; ++i) {
                        RtQuat q = {{7, 7, 7}, 7};
                        const int iOne =
                            i < iFirst ? -1 : engineGetAnimationBoneQuatAtTime(Engine(), &q, iAnim, i, fTime);
                        if (i >= iFirst)
                            EXPECT_EQ(i < iRead, iOne == 0) << iAnim << " " << fTime << " node " << i;
                        if (i >= iRead || i < iFirst)
                            q = {{7, 7, 7}, 7};
                        EXPECT_EQ(std::memcmp(&aq[i], &q, sizeof(q)), 0)
                            << iAnim << " " << fTime << " node " << i << " from " << iFirst;
                    }
                }
            }
        }
    }
    engineBoneKeyCacheRelease(Engine(), 5);
    sLog.Take();
}
