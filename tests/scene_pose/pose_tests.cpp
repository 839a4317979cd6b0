// Player posing: angle wrapping, the slot queries, placement of the model frame, posing from
// the bone-key cache, blending, mirroring and turning skeletons, and the batsmen's bats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "lib/scene/anim/anim_local.h"
#include "lib/scene/pose/pose_local.h"
#include "tests/scene_pose/pose_support.h"

using namespace scene_pose;

namespace {

class PoseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_world.Start()); }
    void TearDown() override { m_world.Stop(); }
    SceneWorld m_world;
};

// v turned by q, as a row vector through the quaternion's matrix.
RwV3d PoseTurn(const RtQuat& q, RwV3d v)
{
    RtQuatTransformVectors(&v, &v, 1, &q);
    return v;
}

void ExpectSameRotation(const RtQuat& a, const RtQuat& b, float fTolerance)
{
    const RwV3d aAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const RwV3d& v : aAxes) {
        const RwV3d va = PoseTurn(a, v), vb = PoseTurn(b, v);
        EXPECT_NEAR(va.x, vb.x, fTolerance);
        EXPECT_NEAR(va.y, vb.y, fTolerance);
        EXPECT_NEAR(va.z, vb.z, fTolerance);
    }
}

}  // namespace

TEST(PoseAngles, WrapTable)
{
    const struct {
        float fIn, fOut;
    } aCases[] = {{190.0f, -170.0f}, {-190.0f, 170.0f}, {720.0f, 0.0f},      {-180.0f, 180.0f},
                  {180.0f, 180.0f},  {540.5f, -179.5f}, {-540.5f, 179.5f},   {0.0f, 0.0f},
                  {359.0f, -1.0f},   {-360.0f, 0.0f},   {1.0e10f, std::fmod(1.0e10f, 360.0f) - 360.0f}};
    for (const auto& c : aCases)
        EXPECT_FLOAT_EQ(AngleWrapDegrees(c.fIn), c.fOut) << c.fIn;
    // Huge angles stay in range rather than going through an integer conversion.
    for (float f : {3.0e9f, -3.0e9f, 1.0e30f}) {
        const float w = AngleWrapDegrees(f);
        EXPECT_GT(w, -180.0f) << f;
        EXPECT_LE(w, 180.0f) << f;
    }
    // Angles already in range come back as they are, bit for bit (a zero keeps its sign), and
    // what is not a number stays so.
    for (float f : {-0.0f, 1.0e-30f, -1.0e-30f, std::nextafter(-180.0f, 0.0f), std::nextafter(180.0f, 0.0f), -33.3f}) {
        const float w = AngleWrapDegrees(f);
        EXPECT_EQ(std::memcmp(&w, &f, sizeof(float)), 0) << f;
    }
    EXPECT_TRUE(std::isnan(AngleWrapDegrees(std::nanf(""))));
}

TEST(PoseSkeleton, TheBoneTreeIsTheGames)
{
    const int aiExpected[kNodes] = {0, 0, 1, 2, 3, 4, 5, 4, 7, 8, 9, 10, 4, 12, 13, 14, 15, 1, 17, 18, 19, 1, 21, 22, 23};
    for (int i = 0; i < kNodes; ++i)
        EXPECT_EQ(PlayerBoneGetParent(i), aiExpected[i]) << i;
}

TEST_F(PoseTest, TheSkeletonHangsEveryNodeFromItsParent)
{
    // Base pose: each bone 0.03 up (and to its side) from its parent.
    engineApplyAnimationFrame(m_world.Engine(), m_world.Skeleton(3), 0, 0.0f);
    RpHAnimHierarchyUpdateMatrices(m_world.Skeleton(3));
    const RwMatrix* pm = m_world.Matrices(3);
    for (int i = 2; i < kNodes; ++i) {
        const RwV3d& a = pm[i].pos;
        const RwV3d& b = pm[PlayerBoneGetParent(i)].pos;
        const float fLength = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
        EXPECT_NEAR(fLength, std::sqrt(0.03f * 0.03f + BaseKey(i, 0).vTranslation.x * BaseKey(i, 0).vTranslation.x), 1e-3f) << i;
    }
}

TEST_F(PoseTest, MirroringTwiceRestoresThePoseExactly)
{
    m_world.Add(5, 0.5f, WalkKey);
    engineApplyAnimationFrame(m_world.Engine(), m_world.Skeleton(4), 5, 0.27f);
    std::vector<RpHAnimInterpFrame> aBefore;
    for (int i = 0; i < kNodes; ++i)
        aBefore.push_back(*m_world.Node(4, i));
    engineMirrorHierarchy(m_world.Skeleton(4));
    // Once: the arms swap (mirrored), the spine is mirrored in place, the root's z flips.
    const RpHAnimInterpFrame& s7 = *m_world.Node(4, 7);
    EXPECT_EQ(s7.rotation.imag.x, -aBefore[12].rotation.imag.x);
    EXPECT_EQ(s7.rotation.imag.y, -aBefore[12].rotation.imag.y);
    EXPECT_EQ(s7.rotation.imag.z, aBefore[12].rotation.imag.z);
    EXPECT_EQ(m_world.Node(4, 24)->rotation.real, aBefore[20].rotation.real);
    EXPECT_EQ(m_world.Node(4, 3)->rotation.imag.x, -aBefore[3].rotation.imag.x);
    EXPECT_EQ(m_world.Node(4, 0)->translation.z, -aBefore[0].translation.z);
    engineMirrorHierarchy(m_world.Skeleton(4));
    for (int i = 0; i < kNodes; ++i)
        EXPECT_EQ(memcmp(&aBefore[i].rotation, &m_world.Node(4, i)->rotation, sizeof(RtQuat) + sizeof(RwV3d)), 0) << i;
}

TEST_F(PoseTest, BlendingHalfWayToAQuarterTurnGivesAnEighthWhicheverSignTheTargetHas)
{
    for (float fSign : {1.0f, -1.0f}) {
        RpHAnimHierarchy* pFrom = m_world.Skeleton(5);
        RpHAnimHierarchy* pTo = m_world.Skeleton(6);
        RpHAnimHierarchy* pOut = m_world.Skeleton(7);
        const RtQuat q90 = AxisQuat(0, 1, 0, 90.0f);
        for (int i = 0; i < kNodes; ++i) {
            m_world.Node(5, i)->rotation = RtQuat{{0, 0, 0}, 1};
            m_world.Node(5, i)->translation = {0, 0, 0};
            m_world.Node(6, i)->rotation = RtQuat{{fSign * q90.imag.x, fSign * q90.imag.y, fSign * q90.imag.z}, fSign * q90.real};
            m_world.Node(6, i)->translation = {1, 2, 3};
        }
        engineBlendHierarchies(pOut, pFrom, pTo, 0.5f);
        const RtQuat q45 = AxisQuat(0, 1, 0, 45.0f);
        for (int i = 0; i < kNodes; ++i) {
            const RpHAnimInterpFrame& s = *m_world.Node(7, i);
            EXPECT_NEAR(s.rotation.imag.y, q45.imag.y, 1e-5f) << fSign;
            EXPECT_NEAR(s.rotation.real, q45.real, 1e-5f) << fSign;
            EXPECT_NEAR(s.translation.y, 1.0f, 1e-6f);
            // The target was turned over in place.
            EXPECT_GT(m_world.Node(6, i)->rotation.real, 0.0f);
        }
        // The ends: t = 0 gives from, t = 1 gives to; out may be the target itself.
        engineBlendHierarchies(pOut, pFrom, pTo, 0.0f);
        EXPECT_NEAR(m_world.Node(7, 3)->rotation.real, 1.0f, 1e-6f);
        engineBlendHierarchies(pTo, pFrom, pTo, 1.0f);
        EXPECT_NEAR(m_world.Node(6, 3)->rotation.imag.y, q90.imag.y, 1e-6f);
    }
}

TEST_F(PoseTest, HeadingOfTheRootDirection)
{
    const struct {
        RtQuat q;
        float fHeading;
    } aCases[] = {
        {AxisQuat(0, 0, 1, 90.0f), 0.0f},    // up vector along -x
        {AxisQuat(1, 0, 0, 90.0f), 90.0f},   // along +z
        {AxisQuat(1, 0, 0, -90.0f), -90.0f}, // along -z
        {AxisQuat(0, 0, 1, -90.0f), 180.0f}, // along +x
    };
    for (const auto& c : aCases) {
        m_world.Node(8, 0)->rotation = c.q;
        m_world.Node(8, 0)->translation = {0, 0, 0};
        RpHAnimHierarchyUpdateMatrices(m_world.Skeleton(8));
        EXPECT_NEAR(engineGetPlayerHeading(m_world.Engine(), 8), c.fHeading, 1e-3f);
    }
    // Without a skeleton the direction is +x.
    RwV3d v;
    engineGetPlayerRootDirection(&v, m_world.Engine(), 15);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(engineGetPlayerHierarchy(m_world.Engine(), 15), nullptr);
}

TEST_F(PoseTest, PlacingTheRootPutsItExactlyOverThePointInAnyPose)
{
    m_world.Add(5, 1.0f, WalkKey);
    const RwV3d vAt = {1.25f, 0.4f, -3.5f};
    for (float fTime : {0.0f, 0.33f, 1.0f}) {
        for (float fHeading : {0.0f, 37.0f, -150.0f, 180.0f}) {
            engineApplyAnimationFrame(m_world.Engine(), m_world.Skeleton(2), 5, fTime);
            enginePlacePlayerRootAt(m_world.Engine(), 2, &vAt, fHeading);
            const RwMatrix& mRoot = m_world.Matrices(2)[0];
            EXPECT_NEAR(mRoot.pos.x, vAt.x, 2e-6f) << fTime << " " << fHeading;
            EXPECT_NEAR(mRoot.pos.z, vAt.z, 2e-6f) << fTime << " " << fHeading;
            RwV3d vBone;
            engineGetPlayerBonePosition(&vBone, m_world.Engine(), 2, 0);
            EXPECT_EQ(vBone.x, mRoot.pos.x);
        }
    }
}

TEST_F(PoseTest, PosingTakesOnlyTheRootsTranslationAndTurnsTheFirstTwoNodes)
{
    m_world.Add(5, 1.0f, WalkKey);
    const float fTime = 10.0f / 30.0f;   // a whole frame: the keys as stored (to cache precision)
    engineApplyAnimationFrame(m_world.Engine(), m_world.Skeleton(1), 5, fTime);
    const RpHAnimInterpFrame& sRoot = *m_world.Node(1, 0);
    EXPECT_NEAR(sRoot.translation.y, 0.1f + 0.0003f, 1e-3f);
    EXPECT_NEAR(sRoot.translation.z, 0.1f, 1e-3f);
    for (int i = 2; i < kNodes; ++i) {
        EXPECT_NEAR(m_world.Node(1, i)->translation.y, 0.03f, 1e-3f) << i;   // from the base pose
        ExpectSameRotation(m_world.Node(1, i)->rotation, WalkKey(i, 10).qRotation, 2e-3f);
    }
    // Node 0: the fixed turn first, then the animation's; node 1 the other way round.
    const RtQuat qRootTurn = {{-0.5f, -0.5f, -0.5f}, 0.5f};
    const RtQuat qHipTurn = {{0.5f, 0.5f, 0.5f}, 0.5f};
    const RwV3d v = {0.3f, -0.4f, 0.87f};
    const RwV3d vRoot = PoseTurn(sRoot.rotation, v);
    const RwV3d vRootExpected = PoseTurn(WalkKey(0, 10).qRotation, PoseTurn(qRootTurn, v));
    EXPECT_NEAR(vRoot.x, vRootExpected.x, 2e-3f);
    EXPECT_NEAR(vRoot.y, vRootExpected.y, 2e-3f);
    EXPECT_NEAR(vRoot.z, vRootExpected.z, 2e-3f);
    const RwV3d vHip = PoseTurn(m_world.Node(1, 1)->rotation, v);
    const RwV3d vHipExpected = PoseTurn(qHipTurn, PoseTurn(WalkKey(1, 10).qRotation, v));
    EXPECT_NEAR(vHip.x, vHipExpected.x, 2e-3f);
    EXPECT_NEAR(vHip.y, vHipExpected.y, 2e-3f);
    EXPECT_NEAR(vHip.z, vHipExpected.z, 2e-3f);
}

namespace {

// The rotation of qFirst's matrix times qThen's, through the engine's multiply.
RtQuat MatrixProductQuat(const RtQuat& qFirst, const RtQuat& qThen)
{
    RwMatrix mFirst, mThen, mProduct;
    PoseQuatToMatrix(&mFirst, qFirst);
    PoseQuatToMatrix(&mThen, qThen);
    RwMatrixMultiply(&mProduct, &mFirst, &mThen);
    RtQuat q;
    RtQuatConvertFromMatrix(&q, &mProduct);
    return q;
}

bool SameBits(const RtQuat& a, const RtQuat& b)
{
    return std::memcmp(&a, &b, sizeof(RtQuat)) == 0;
}

}  // namespace

// The root's and the hips' turns are kept under the rotation they were made from and handed
// out again: whether made now or kept, they are the very bits of the whole product. Some
// hundreds of times are posed, then again the other way round on another skeleton, so that
// kept turns are both found and overwritten; one animation turns about single axes, so its
// rotations share their first words and their matrices hold zeros whose signs the product keeps.
TEST_F(PoseTest, TheRootAndHipTurnsKeptFromEarlierPosesAreTheWholeProductsBits)
{
    m_world.Add(5, 1.0f, WalkKey);
    m_world.Add(6, 1.0f, [](int iNode, int iFrame) {
        const float fDegrees = 12.0f * iFrame - 90.0f;
        return NodeKey{iNode == 0 ? AxisQuat(0, 1, 0, fDegrees) : AxisQuat(0, 0, 1, -fDegrees), RwV3d{0, 0.1f, 0}};
    });
    const RtQuat qRootTurn = {{-0.5f, -0.5f, -0.5f}, 0.5f};
    const RtQuat qHipTurn = {{0.5f, 0.5f, 0.5f}, 0.5f};
    constexpr int kTimes = 301;
    for (int iSlot : {1, 2}) {
        for (int k = 0; k < 2 * kTimes; ++k) {
            const int iAnim = k % 2 == 0 ? 5 : 6;
            const int iStep = iSlot == 1 ? k / 2 : kTimes - 1 - k / 2;
            const float fTime = static_cast<float>(iStep) / static_cast<float>(kTimes - 1);
            engineApplyAnimationFrame(m_world.Engine(), m_world.Skeleton(iSlot), iAnim, fTime);
            RtQuat aqKeys[2];
            ASSERT_EQ(engineGetAnimationPoseQuats(m_world.Engine(), aqKeys, 2, iAnim, fTime), 2);
            ASSERT_TRUE(SameBits(m_world.Node(iSlot, 0)->rotation, MatrixProductQuat(qRootTurn, aqKeys[0])))
                << iSlot << " " << iAnim << " " << fTime;
            ASSERT_TRUE(SameBits(m_world.Node(iSlot, 1)->rotation, MatrixProductQuat(aqKeys[1], qHipTurn)))
                << iSlot << " " << iAnim << " " << fTime;
        }
    }
}

TEST_F(PoseTest, TurningTheRootAddsTheTranslation)
{
    m_world.Node(9, 0)->rotation = RtQuat{{0, 0, 0}, 1};
    m_world.Node(9, 0)->translation = {1, 0, 0};
    const RwV3d vAdd = {0.5f, 0.25f, 0.0f};
    engineRotateHierarchyRoot(m_world.Skeleton(9), &vAdd, 90.0f);
    ExpectSameRotation(m_world.Node(9, 0)->rotation, AxisQuat(0, 1, 0, 90.0f), 1e-6f);
    EXPECT_FLOAT_EQ(m_world.Node(9, 0)->translation.x, 1.5f);
    EXPECT_FLOAT_EQ(m_world.Node(9, 0)->translation.y, 0.25f);
    engineRotateHierarchyRoot(m_world.Skeleton(9), nullptr, -90.0f);
    EXPECT_NEAR(m_world.Node(9, 0)->rotation.real, 1.0f, 1e-6f);
}

TEST(PoseQuats, NormaliseAndTheDoNothingBody)
{
    RtQuat q = {{0.0f, 3.0f, 0.0f}, 4.0f};
    engineQuatNormalize(&q);
    EXPECT_FLOAT_EQ(q.imag.y, 0.6f);
    EXPECT_FLOAT_EQ(q.real, 0.8f);
    RtQuat qTiny = {{0.01f, 0.0f, 0.0f}, 0.0f};
    engineQuatNormalize(&qTiny);
    EXPECT_EQ(qTiny.real, 1.0f);
    EXPECT_EQ(qTiny.imag.x, 0.01f);
    EXPECT_EQ(StubReturnZero(), 0);
    EXPECT_EQ(StubReturnZero(1, 2.0, "three"), 0);
}

namespace {

// v through the bat's chain: the three quarter turns (each put in front of the ones before,
// so z acts first, then y, then x), the keys' rotation, then the model frame's rotation.
RwV3d PoseBatChain(const RtQuat& qKeys, const RtQuat& qFrame, RwV3d v)
{
    v = PoseTurn(AxisQuat(0, 0, 1, 90.0f), v);
    v = PoseTurn(AxisQuat(0, 1, 0, 90.0f), v);
    v = PoseTurn(AxisQuat(1, 0, 0, 90.0f), v);
    return PoseTurn(qFrame, PoseTurn(qKeys, v));
}

}  // namespace

TEST_F(PoseTest, TheBatFollowsItsKeysAndSitsInTheHand)
{
    S_GameEngine* psEngine = m_world.Engine();
    m_world.Add(5, 1.0f, WalkKey);
    // Two bat keys a quarter turn apart about y, the second stored with the opposite sign.
    const RtQuat q90 = AxisQuat(0, 1, 0, 90.0f);
    RtQuat aKeys[2] = {{{0, 0, 0}, 1}, {{-q90.imag.x, -q90.imag.y, -q90.imag.z}, -q90.real}};
    S_AnimationBatKeys sKeys = {2, aKeys};
    psEngine->AnimationList[kAnimBatKeySlots + 5] = &sKeys;

    RwV3d vBat;
    RwMatrix mBat;
    EXPECT_EQ(engineGetPlayerBat(psEngine, 0, &vBat, &mBat), 0);   // not placed yet
    EXPECT_EQ(engineUpdateBat(psEngine, 2), -1);
    const float fFrameTurn = 30.0f;
    for (uint32_t uFlags : {0u, (uint32_t)ASS_MIRROR}) {
        ASSERT_NE(engineResetAnimationControl(psEngine, 0), nullptr);
        ASSERT_NE(engineQueueAnimation(psEngine, 0, 5, AC_PLAY | uFlags, 0.0f, nullptr), nullptr);
        engineSetAnimationTime(psEngine, 0, 0.5f);
        RwFrame* pModel = RwFrameGetParent(RpTeamPlayerGetHierarchyFrame(RpTeamGetPlayer(psEngine->TeamObject, 0)));
        const RwV3d vY = {0, 1, 0}, vMove = {2, 0, 1};
        RwFrameRotate(pModel, &vY, fFrameTurn, rwCOMBINEREPLACE);
        RwFrameTranslate(pModel, &vMove, rwCOMBINEPOSTCONCAT);
        enginePosePlayer(psEngine, 0, 5, 0.5f);
        RwFrameGetLTM(pModel);
        RpHAnimHierarchyUpdateMatrices(m_world.Skeleton(0));
        BatHeldUpdate(psEngine, 0, 0.0f);
        ASSERT_EQ(engineGetPlayerBat(psEngine, 0, &vBat, &mBat), 1);

        RtQuat qKeys = AxisQuat(0, 1, 0, 45.0f);
        if (uFlags) {
            qKeys.imag.x = -qKeys.imag.x;
            qKeys.imag.y = -qKeys.imag.y;
        }
        const RwV3d aAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (const RwV3d& v : aAxes) {
            RwV3d vGot;
            RwV3dTransformVectors(&vGot, &v, 1, &mBat);
            const RwV3d vWant = PoseBatChain(qKeys, AxisQuat(0, 1, 0, fFrameTurn), v);
            EXPECT_NEAR(vGot.x, vWant.x, 1e-4f) << uFlags;
            EXPECT_NEAR(vGot.y, vWant.y, 1e-4f) << uFlags;
            EXPECT_NEAR(vGot.z, vWant.z, 1e-4f) << uFlags;
        }
        EXPECT_EQ(mBat.pos.x, 0.0f);
        // Halfway up the hand toward the wrist, a little off along the forearm's axis.
        const RwMatrix* pm = m_world.Matrices(0);
        const int iHand = uFlags ? 16 : 11, iTurn = uFlags ? 14 : 9;
        const float fOff = uFlags ? 0.005f : -0.005f;
        const RwV3d vHalf = {(pm[iHand].pos.x + pm[iHand - 1].pos.x) / 2, (pm[iHand].pos.y + pm[iHand - 1].pos.y) / 2,
                             (pm[iHand].pos.z + pm[iHand - 1].pos.z) / 2};
        EXPECT_NEAR(vBat.x, vHalf.x + fOff * pm[iTurn].at.x, 1e-5f);
        EXPECT_NEAR(vBat.y, vHalf.y + fOff * pm[iTurn].at.y, 1e-5f);
        EXPECT_NEAR(vBat.z, vHalf.z + fOff * pm[iTurn].at.z, 1e-5f);
    }
    // The stored keys are left as they were.
    EXPECT_EQ(aKeys[1].real, -q90.real);
    psEngine->AnimationList[kAnimBatKeySlots + 5] = nullptr;
}

TEST_F(PoseTest, ABatHeldGripPlacesTheBatAlongTheHand)
{
    S_GameEngine* psEngine = m_world.Engine();
    m_world.Add(5, 1.0f, WalkKey);
    S_BatHeldPose sGrip{};
    sGrip.fOffset = 0.01f;
    sGrip.fBoneFraction = 0.25f;
    sGrip.fDeltaDist = 0.02f;
    sGrip.qRotation = AxisQuat(1, 0, 0, 30.0f);
    for (uint32_t uFlags : {0u, (uint32_t)ASS_MIRROR}) {
        ASSERT_NE(engineResetAnimationControl(psEngine, 1), nullptr);
        ASSERT_NE(engineQueueAnimation(psEngine, 1, 5, AC_PLAY | uFlags, 0.0f, nullptr), nullptr);
        enginePosePlayer(psEngine, 1, 5, 0.4f);
        RpHAnimHierarchyUpdateMatrices(m_world.Skeleton(1));
        engineSetBatHeldPose(psEngine, 1, &sGrip);
        EXPECT_EQ(psEngine->EnginePlayers[1].bBatPoseValid, 1);
        BatHeldUpdate(psEngine, 1, 0.0f);
        RwV3d vBat;
        RwMatrix mBat;
        ASSERT_EQ(engineGetPlayerBat(psEngine, 1, &vBat, &mBat), 1);
        const RwMatrix* pm = m_world.Matrices(1);
        const int iHand = uFlags ? 16 : 11;
        const float fOffset = uFlags ? -0.01f : 0.01f;
        const RwMatrix& mTurn = pm[iHand - 1];
        for (int k = 0; k < 3; ++k) {
            const float fHand = (&pm[iHand].pos.x)[k], fWrist = (&pm[iHand - 1].pos.x)[k];
            const float fWant = fHand + (fWrist - fHand) * 0.25f + 0.02f * (&mTurn.up.x)[k] + fOffset * (&mTurn.at.x)[k];
            EXPECT_NEAR((&vBat.x)[k], fWant, 1e-5f) << k << " " << uFlags;
        }
        RtQuat qGrip = sGrip.qRotation;
        if (uFlags)
            engineQuatMirror(&qGrip);
        const RwV3d vAxis = {0, 1, 0};
        RwV3d vGot;
        RwV3dTransformVectors(&vGot, &vAxis, 1, &mBat);
        const RwV3d vWant = PoseBatChain(qGrip, RtQuat{{0, 0, 0}, 1}, vAxis);
        EXPECT_NEAR(vGot.x, vWant.x, 1e-4f);
        EXPECT_NEAR(vGot.y, vWant.y, 1e-4f);
        EXPECT_NEAR(vGot.z, vWant.z, 1e-4f);
        // A grip given by the caller stays; without one and with no grips loaded none is kept.
        EXPECT_EQ(psEngine->EnginePlayers[1].bBatPoseValid, 1);
        engineSetBatHeldPose(psEngine, 1, nullptr);
        EXPECT_EQ(psEngine->EnginePlayers[1].bBatPoseValid, 0);
    }
}
