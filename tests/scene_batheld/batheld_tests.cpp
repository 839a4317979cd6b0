// The bat grips: reading the grip file (modes, the slide along the bone, unknown animations,
// the 100-key limit, broken and truncated records), finding the keys around a time, blending
// them, the player's grip from his controller, and freeing and reloading the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tool/quat/quat.h"
#include "tests/engine_hanim/hanim_test_util.h"
#include "tests/scene_batheld/batheld_support.h"

namespace {

using scene_batheld::BatHeldScene;

// Hands grip text to the reader and checks the key tables, lookups and blends that come out of it.
// A test names its animations through the scene, reads a text, then asks for the keys around a
// time or for the blended pose. Every successful read replaces the tables of the one before, so a
// test can read again and again. The reader returns how many animations got keys; a lookup returns
// 0 or a negative code, a blend 1 or 0. The engine is started once for the suite, while the scene
// is new for each test and unloads the tables when it is destroyed.
class BatHeldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(HAnimTestEngineStart(nullptr)); }
    static void TearDownTestSuite() { HAnimTestEngineStop(); }
    void SetUp() override
    {
        // The names must be in place before a read, because the reader matches its records against
        // them.
        m_sScene.Name(5, "Drive01", 1.0f);
        m_sScene.Name(6, "Leave01", 2.0f);
        m_sScene.Name(7, "Drive01", 1.0f);  // a second animation of the same name gets nothing
    }
    BatHeldScene m_sScene;
};

std::string BatHeldRecord(const char* pszAnim, float fTime, const char* pszTail = "RotateXYZ 0 0 0",
                          const char* pszMode = "HM_DEFAULT HM_2HANDS")
{
    char sz[256];
    // The labels before the time, offset and fraction are not significant: other tests write t, o
    // and f in their place and the values are read just the same.
    snprintf(sz, sizeof(sz), "BEGIN %s Time %g %s Offset 0.1 Fraction 0.5 %s\n", pszAnim, fTime, pszMode, pszTail);
    return sz;
}

S_BatHeldKey BatHeldOnlyKey(S_GameEngine* psEngine, int iAnim, float fTime)
{
    S_BatHeldKey sPrev{}, sNext{};
    // Not an ASSERT, which cannot be used in a function that returns a value. After a failed
    // lookup the zeroed key is returned.
    EXPECT_EQ(BatHeldFindKeys(&sPrev, &sNext, psEngine, iAnim, fTime), 0);
    // The earlier key is enough, since both are the same when the animation has one key or the
    // time is exactly that of a key.
    return sPrev;
}

TEST_F(BatHeldTest, RecordTailsGiveSlideAndRotations)
{
    struct {
        const char* pszTail;
        float fDeltaDist;
        float afRotate[3];
    } const acCases[] = {
        {"DeltaDist 0.3 RotateXYZ 10 20 30", 0.3f, {10.0f, 20.0f, 30.0f}},
        {"RotateXYZ -5 0.5 180", 0.0f, {-5.0f, 0.5f, 180.0f}},
        // Neither word: no slide rather than whatever was left in the working table.
        {"Twist 1 2 3", 0.0f, {1.0f, 2.0f, 3.0f}},
    };
    for (const auto& c : acCases) {
        // A key with a slide first, so a leftover value would show.
        ASSERT_EQ(m_sScene.Read(BatHeldRecord("Drive01", 0.0f, "DeltaDist 9 RotateXYZ 0 0 0") +
                                BatHeldRecord("Drive01", 0.5f, c.pszTail)),
                  1)
            << c.pszTail;
        // 0.5 is the second record's own time, so the lookup gives that key and not the one at 0
        // with the slide of 9.
        const S_BatHeldKey s = BatHeldOnlyKey(m_sScene.psEngine, 5, 0.5f);
        EXPECT_FLOAT_EQ(s.fTime, 0.5f) << c.pszTail;
        EXPECT_FLOAT_EQ(s.fOffset, 0.1f);
        EXPECT_FLOAT_EQ(s.fBoneFraction, 0.5f);
        EXPECT_FLOAT_EQ(s.fDeltaDist, c.fDeltaDist) << c.pszTail;
        EXPECT_FLOAT_EQ(s.fRotateX, c.afRotate[0]) << c.pszTail;
        EXPECT_FLOAT_EQ(s.fRotateY, c.afRotate[1]) << c.pszTail;
        EXPECT_FLOAT_EQ(s.fRotateZ, c.afRotate[2]) << c.pszTail;
    }
}

TEST_F(BatHeldTest, ModeWordsCombineADirectionAndAHand)
{
    // The direction sits in the upper 16 bits, 0x10000 for HM_UPWARD and 0x20000 for HM_FORWARD,
    // and the hand or limb in the lower ones. HM_FORWARD with HM_2FEET is thus 0x20000 + 0x80 =
    // 0x20080. HM_DEFAULT and HM_RHAND are both 0, and a word that is not recognised in the second
    // place adds nothing.
    struct {
        const char* pszMode;
        uint32_t uMode;
    } const acCases[] = {
        {"HM_DEFAULT HM_RHAND", 0x0},      {"HM_UPWARD HM_LHAND", 0x10001},  {"HM_FORWARD HM_2HANDS", 0x20002},
        {"HM_DEFAULT HM_RARM", 0x4},       {"HM_DEFAULT HM_LARM", 0x8},      {"HM_UPWARD HM_2ARMS", 0x10010},
        {"HM_DEFAULT HM_RFOOT", 0x20},     {"HM_DEFAULT HM_LFOOT", 0x40},    {"HM_FORWARD HM_2FEET", 0x20080},
        {"HM_DEFAULT HM_2LEGS", 0x100},    {"HM_UPWARD hm_lhand", 0x10000},  // words are case-sensitive
    };
    for (const auto& c : acCases) {
        ASSERT_EQ(m_sScene.Read(BatHeldRecord("Drive01", 0.0f, "RotateXYZ 0 0 0", c.pszMode)), 1);
        EXPECT_EQ(BatHeldOnlyKey(m_sScene.psEngine, 5, 0.0f).uMode, c.uMode) << c.pszMode;
    }
    // An unknown direction keeps the mode of the key read before, and the hand adds to it.
    ASSERT_EQ(m_sScene.Read(BatHeldRecord("Leave01", 0.0f, "RotateXYZ 0 0 0", "HM_UPWARD HM_LHAND") +
                            BatHeldRecord("Drive01", 0.0f, "RotateXYZ 0 0 0", "SIDEWAYS HM_2HANDS")),
              2);
    // The record before left 0x10001, although it belongs to another animation; HM_2HANDS adds bit
    // 0x2 to that, giving 0x10003. The order of the records in the file therefore matters.
    EXPECT_EQ(BatHeldOnlyKey(m_sScene.psEngine, 5, 0.0f).uMode, 0x10003u);
}

TEST_F(BatHeldTest, UnknownNamesJunkAndTruncatedRecordsAreSkipped)
{
    // Names are case-sensitive, so the record for drive01 is skipped like the one for NoSuchAnim.
    // What remains is one key for Leave01 and one for Drive01.
    const std::string sText = "// grips\nnoise 1 2 { } " + BatHeldRecord("NoSuchAnim", 0.1f) +
                              BatHeldRecord("Leave01", 0.3f) + "stray words 4.5\n" + BatHeldRecord("drive01", 0.2f) +
                              BatHeldRecord("Drive01", 0.7f) + "BEGIN Leave01 Time 0.9 HM_DEFAULT";
    EXPECT_EQ(m_sScene.Read(sText), 2);
    EXPECT_EQ(BatHeldGetKeyCount(5), 1);
    EXPECT_EQ(BatHeldGetKeyCount(6), 1);  // the cut-off record adds nothing
    EXPECT_EQ(BatHeldGetKeyCount(7), 0);  // names find their first animation only
    // Time 0 lies before the only key, which is then given for both sides.
    EXPECT_FLOAT_EQ(BatHeldOnlyKey(m_sScene.psEngine, 5, 0.0f).fTime, 0.7f);
    EXPECT_FLOAT_EQ(BatHeldOnlyKey(m_sScene.psEngine, 6, 2.0f).fTime, 0.3f);
    // Numbers that are no finite decimal read as 0.
    ASSERT_EQ(m_sScene.Read("BEGIN Drive01 t 1e999 HM_DEFAULT HM_RHAND o nan f 0.5 RotateXYZ inf 2 3"), 1);
    const S_BatHeldKey s = BatHeldOnlyKey(m_sScene.psEngine, 5, 0.0f);
    EXPECT_EQ(s.fTime, 0.0f);
    EXPECT_EQ(s.fOffset, 0.0f);
    EXPECT_EQ(s.fRotateX, 0.0f);
    // The bad number before it does not upset the reading: the next value still lands in its own
    // field.
    EXPECT_FLOAT_EQ(s.fRotateY, 2.0f);
}

TEST_F(BatHeldTest, RecordsBeyondTheHundredthOfAnAnimationAreDropped)
{
    std::string sText;
    // Drive01 gets 101 records at 0, 0.005 and so on up to 0.5. Leave01 gets one at every tenth
    // step, 11 in all, and one more after the loop. The mixing shows that a full table for one
    // animation does not stop or disturb the records of the other.
    for (int k = 0; k < 101; ++k) {
        sText += BatHeldRecord("Drive01", 0.005f * (float)k);
        if (k % 10 == 0)
            sText += BatHeldRecord("Leave01", 0.01f * (float)k);
    }
    sText += BatHeldRecord("Leave01", 1.5f);
    EXPECT_EQ(m_sScene.Read(sText), 2);
    EXPECT_EQ(BatHeldGetKeyCount(5), 100);
    EXPECT_EQ(BatHeldGetKeyCount(6), 12);
    // The last key of the animation is the hundredth record's; the 101st (time 0.5) is gone.
    S_BatHeldKey sPrev, sNext;
    ASSERT_EQ(BatHeldFindKeys(&sPrev, &sNext, m_sScene.psEngine, 5, 1.0f), 0);
    // The hundredth record has k = 99, so its time is 99 * 0.005 = 0.495.
    EXPECT_FLOAT_EQ(sPrev.fTime, 0.495f);
    EXPECT_FLOAT_EQ(sNext.fTime, 0.495f);
}

TEST_F(BatHeldTest, KeysAroundATime)
{
    ASSERT_EQ(m_sScene.Read(BatHeldRecord("Drive01", 0.2f) + BatHeldRecord("Drive01", 0.6f)), 1);
    // A time before the first key or after the last gives that key twice, and a time exactly on a
    // key gives that key twice as well. Only a time strictly between two keys gives two different
    // ones. NAN ends up at the last key.
    struct {
        float fTime;
        float fPrev;
        float fNext;
    } const acCases[] = {
        {0.4f, 0.2f, 0.6f}, {0.1f, 0.2f, 0.2f},  {0.8f, 0.6f, 0.6f}, {0.2f, 0.2f, 0.2f}, {0.6f, 0.6f, 0.6f},
        {-3.0f, 0.2f, 0.2f}, {5.0f, 0.6f, 0.6f},  // held at 0 and at the length (1.0)
        {NAN, 0.6f, 0.6f},
    };
    for (const auto& c : acCases) {
        S_BatHeldKey sPrev{}, sNext{};
        ASSERT_EQ(BatHeldFindKeys(&sPrev, &sNext, m_sScene.psEngine, 5, c.fTime), 0) << c.fTime;
        EXPECT_FLOAT_EQ(sPrev.fTime, c.fPrev) << c.fTime;
        EXPECT_FLOAT_EQ(sNext.fTime, c.fNext) << c.fTime;
    }
    // A time past the length is the length: keys at 0.2 and 1.5 of a 1-second animation.
    ASSERT_EQ(m_sScene.Read(BatHeldRecord("Drive01", 0.2f) + BatHeldRecord("Drive01", 1.5f)), 1);
    S_BatHeldKey sPrev{}, sNext{};
    // 9.0 is first cut to the length 1.0, which lies between the keys. Without the cut both sides
    // would be the key at 1.5.
    ASSERT_EQ(BatHeldFindKeys(&sPrev, &sNext, m_sScene.psEngine, 5, 9.0f), 0);
    EXPECT_FLOAT_EQ(sPrev.fTime, 0.2f);
    EXPECT_FLOAT_EQ(sNext.fTime, 1.5f);
}

TEST_F(BatHeldTest, LookupFailures)
{
    S_BatHeldKey sPrev{}, sNext{};
    S_BatHeldPose sPose{};
    // -1 means that no tables are loaded at all; -2, further down, that tables exist but this
    // animation has nothing usable in them.
    EXPECT_EQ(BatHeldFindKeys(&sPrev, &sNext, m_sScene.psEngine, 5, 0.0f), -1);
    // The blend folds the different failure codes of the lookup into a plain 0.
    EXPECT_EQ(BatHeldInterpolateKey(&sPose, m_sScene.psEngine, 5, 0.0f), 0);
    ASSERT_EQ(m_sScene.Read(BatHeldRecord("Drive01", 0.2f)), 1);
    EXPECT_EQ(BatHeldFindKeys(&sPrev, &sNext, m_sScene.psEngine, 6, 0.0f), -2);  // no keys
    // Numbers outside the animation range are refused with the same code as an animation without
    // keys.
    for (int iAnim : {-1, 600, 100000})
        EXPECT_EQ(BatHeldFindKeys(&sPrev, &sNext, m_sScene.psEngine, iAnim, 0.0f), -2) << iAnim;
    // Keys whose animation is no longer loaded have no length to be placed against.
    m_sScene.psEngine->AnimationList[5] = nullptr;
    EXPECT_EQ(BatHeldFindKeys(&sPrev, &sNext, m_sScene.psEngine, 5, 0.0f), -2);
    EXPECT_EQ(BatHeldInterpolateKey(&sPose, m_sScene.psEngine, 5, 0.0f), 0);
}

float BatHeldAngleBetween(const RtQuat& a, const RtQuat& b)
{
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    const float c = std::fabs(a.imag.x * b.imag.x + a.imag.y * b.imag.y + a.imag.z * b.imag.z + a.real * b.real);
    // Rounding can push the dot product just above 1, where acos gives NaN. The factor turns
    // radians into degrees.
    return 2.0f * std::acos(c > 1.0f ? 1.0f : c) * 57.29578f;
}

RtQuat BatHeldQuatAbout(RwV3d vAxis, float fDegrees)
{
    // A quaternion holds half the angle: 90 degrees about y gives sin 45 = cos 45 = 0.7071 for y
    // and the real part. The axis must have unit length.
    const float h = fDegrees * 0.5f / 57.29578f;
    return RtQuat{{vAxis.x * std::sin(h), vAxis.y * std::sin(h), vAxis.z * std::sin(h)}, std::cos(h)};
}

TEST_F(BatHeldTest, BlendingTheKeysAroundATime)
{
    // At 0.4, halfway between the Drive01 keys, every value is the mean of both: offset 0.5,
    // fraction 0.4, slide 0.2 because the second key has none, and a turn of 45 degrees. Outside
    // the two keys the nearer one holds unchanged.
    ASSERT_EQ(m_sScene.Read("BEGIN Drive01 t 0.2 HM_DEFAULT HM_2HANDS o 0.0 f 0.2 DeltaDist 0.4 RotateXYZ 0 0 0\n"
                            "BEGIN Drive01 t 0.6 HM_DEFAULT HM_2HANDS o 1.0 f 0.6 RotateXYZ 0 90 0\n"
                            "BEGIN Leave01 t 0.3 HM_DEFAULT HM_2HANDS o 0.0 f 0.0 RotateXYZ 0 0 0\n"
                            "BEGIN Leave01 t 0.3005 HM_DEFAULT HM_2HANDS o 1.0 f 1.0 RotateXYZ 90 0 0\n"),
              2);
    struct {
        int iAnim;
        float fTime;
        float fOffset;
        float fFraction;
        float fDelta;
        RtQuat q;
    } const acCases[] = {
        {5, 0.4f, 0.5f, 0.4f, 0.2f, BatHeldQuatAbout({0, 1, 0}, 45.0f)},
        {5, 0.1f, 0.0f, 0.2f, 0.4f, BatHeldQuatAbout({0, 1, 0}, 0.0f)},
        {5, 0.9f, 1.0f, 0.6f, 0.0f, BatHeldQuatAbout({0, 1, 0}, 90.0f)},
        {5, 0.6f, 1.0f, 0.6f, 0.0f, BatHeldQuatAbout({0, 1, 0}, 90.0f)},
        // Keys 0.0005 apart: the earlier key as it stands.
        {6, 0.3003f, 0.0f, 0.0f, 0.0f, BatHeldQuatAbout({1, 0, 0}, 0.0f)},
    };
    for (const auto& c : acCases) {
        S_BatHeldPose s{};
        ASSERT_EQ(BatHeldInterpolateKey(&s, m_sScene.psEngine, c.iAnim, c.fTime), 1);
        EXPECT_NEAR(s.fOffset, c.fOffset, 1e-5f) << c.iAnim << " " << c.fTime;
        EXPECT_NEAR(s.fBoneFraction, c.fFraction, 1e-5f) << c.fTime;
        EXPECT_NEAR(s.fDeltaDist, c.fDelta, 1e-5f) << c.fTime;
        // Compared as an angle, not by components, so that a result with the opposite sign still
        // counts as the same rotation.
        EXPECT_NEAR(BatHeldAngleBetween(s.qRotation, c.q), 0.0f, 0.05f) << c.fTime;
    }
}

TEST_F(BatHeldTest, KeyRotationTurnsAboutXThenYThenZ)
{
    const S_BatHeldKey sKey{0.0f, 0, 0.0f, 0.0f, 0.0f, 30.0f, 50.0f, 70.0f};
    S_BatHeldPose sPose{};
    // With the same key on both sides and a weight of 0 there is nothing to blend, so the pose is
    // just that key's three angles turned into a quaternion.
    BatHeldBlendKeys(&sPose, &sKey, &sKey, 0.0f);
    // The same turns applied to a vector one after another.
    const RwV3d avAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float afAngles[3] = {30.0f, 50.0f, 70.0f};
    for (RwV3d v : {RwV3d{1, 0, 0}, RwV3d{0, 1, 0}, RwV3d{0.3f, -0.5f, 0.8f}}) {
        RwV3d vExpected = v;
        // Each turn works on the result of the one before, about the fixed axes. Rotations do not
        // commute, so another order of the axes would give a different vector.
        for (int i = 0; i < 3; ++i) {
            RwMatrix m;
            std::memset(&m, 0, sizeof(m));
            RwMatrixRotate(&m, &avAxes[i], afAngles[i], rwCOMBINEREPLACE);
            RwV3dTransformVectors(&vExpected, &vExpected, 1, &m);
        }
        RwV3d vGot;
        RtQuatTransformVectors(&vGot, &v, 1, &sPose.qRotation);
        EXPECT_NEAR(vGot.x, vExpected.x, 1e-4f);
        EXPECT_NEAR(vGot.y, vExpected.y, 1e-4f);
        EXPECT_NEAR(vGot.z, vExpected.z, 1e-4f);
    }
}

TEST_F(BatHeldTest, SlerpTakesTheShortWayAndLeavesItsInputs)
{
    const RtQuat q1 = BatHeldQuatAbout({0, 0, 1}, 20.0f);
    const RtQuat q2 = BatHeldQuatAbout({0, 0, 1}, 80.0f);
    // The same rotation as q2 with every component negated, which puts it on the far side of q1. A
    // plain slerp towards it would go the long way round.
    const RtQuat q2Far{{-q2.imag.x, -q2.imag.y, -q2.imag.z}, -q2.real};
    for (const RtQuat& qTo : {q2, q2Far}) {
        RtQuat qTo2 = qTo, q;
        BatHeldQuatSlerp(&q, &q1, &qTo2, 0.5f);
        // Taking the short way calls for a change of sign; this shows that it is not made in the
        // caller's quaternion.
        EXPECT_EQ(std::memcmp(&qTo2, &qTo, sizeof(RtQuat)), 0);
        EXPECT_GT(q.real, 0.0f);  // the short way: q1's side
        // Halfway from 20 to 80 degrees is 50, whichever sign the target was given with.
        EXPECT_NEAR(BatHeldAngleBetween(q, BatHeldQuatAbout({0, 0, 1}, 50.0f)), 0.0f, 0.1f);
    }
    // Nearly equal rotations mix linearly and the sum is not renormalised.
    const RtQuat qA{{0, 0, 0}, 1.0f}, qB{{0.001f, 0, 0}, 1.0f};
    RtQuat q;
    BatHeldQuatSlerp(&q, &qA, &qB, 0.5f);
    EXPECT_FLOAT_EQ(q.imag.x, 0.0005f);
    EXPECT_FLOAT_EQ(q.real, 1.0f);
}

TEST_F(BatHeldTest, ThePlayersGripFollowsHisController)
{
    ASSERT_EQ(m_sScene.Read(BatHeldRecord("Leave01", 0.0f, "RotateXYZ 0 0 0") +
                            "BEGIN Leave01 t 1.0 HM_DEFAULT HM_2HANDS o 0.1 f 0.9 RotateXYZ 0 0 0\n"),
              1);
    S_BatHeldKey sPrev, sNext;
    S_BatHeldPose sPose{};
    // -3 stands for a player without an animation controller; the tables themselves are loaded
    // here.
    EXPECT_EQ(BatHeldFindPlayerKeys(&sPrev, &sNext, m_sScene.psEngine, 1), -3);
    EXPECT_EQ(BatHeldPlayerPose(&sPose, m_sScene.psEngine, 1), 0);
    S_AnimationControlItem sItem{};
    sItem.iAnim = 6;
    S_AnimationControl sControl{};
    // A controller with a single item, which is first, last and current at once. The grip takes
    // its animation from the current item and its time from the controller.
    sControl.pCurrent = sControl.pFirst = sControl.pLast = &sItem;
    sControl.fTime = 0.25f;
    m_sScene.psEngine->EnginePlayers[1].pAC = &sControl;
    EXPECT_EQ(BatHeldPlayerPose(&sPose, m_sScene.psEngine, 1), 1);
    // The time 0.25 is a quarter of the way between the keys at 0 and 1, so the fraction is 0.5 +
    // 0.25 * 0.4 = 0.6.
    EXPECT_NEAR(sPose.fBoneFraction, 0.6f, 1e-5f);
    ASSERT_EQ(BatHeldFindPlayerKeys(&sPrev, &sNext, m_sScene.psEngine, 1), 0);
    EXPECT_FLOAT_EQ(sNext.fTime, 1.0f);
    // The slot's bat takes the grip when none is handed over.
    engineSetBatHeldPose(m_sScene.psEngine, 1, nullptr);
    // With a null pose the call works out the player's grip itself and stores it in his slot,
    // where it has to equal the one just read directly.
    EXPECT_EQ(m_sScene.psEngine->EnginePlayers[1].bBatPoseValid, 1);
    EXPECT_NEAR(m_sScene.psEngine->EnginePlayers[1].sBatPose.fBoneFraction, 0.6f, 1e-5f);
    sItem.iAnim = 5;  // no keys
    EXPECT_EQ(BatHeldPlayerPose(&sPose, m_sScene.psEngine, 1), 0);
    // The controller is a local of this test while the scene lives on until the fixture is
    // destroyed, so the pointer must not stay behind.
    m_sScene.psEngine->EnginePlayers[1].pAC = nullptr;
}

TEST_F(BatHeldTest, UnloadingAndReloadingReplaceTheTables)
{
    ASSERT_EQ(m_sScene.Read(BatHeldRecord("Drive01", 0.2f) + BatHeldRecord("Leave01", 0.2f)), 2);
    ASSERT_EQ(m_sScene.Read(BatHeldRecord("Leave01", 0.4f)), 1);
    // The second text says nothing about Drive01, and its key from the first read is gone: a read
    // starts afresh and does not merge.
    EXPECT_EQ(BatHeldGetKeyCount(5), 0);
    EXPECT_EQ(BatHeldGetKeyCount(6), 1);
    EXPECT_EQ(UnloadBatHeldKeys(m_sScene.psEngine), 0);
    EXPECT_EQ(BatHeldGetKeyCount(6), 0);
    S_BatHeldKey sPrev, sNext;
    // Back to the code for no tables, as before the first read, and not the -2 of an animation
    // without keys.
    EXPECT_EQ(BatHeldFindKeys(&sPrev, &sNext, m_sScene.psEngine, 6, 0.0f), -1);
    EXPECT_EQ(UnloadBatHeldKeys(m_sScene.psEngine), 0);  // twice is harmless
    // A file that is not there leaves no keys, also none of the tables before.
    ASSERT_EQ(m_sScene.Read(BatHeldRecord("Leave01", 0.4f)), 1);
    // The read just before gives the failed load something to clear, so the -1 below cannot be
    // left over from the unload.
    LoadBatHeldKeys(m_sScene.psEngine, "BatHeld\\NoSuchFile.opt");
    EXPECT_EQ(BatHeldFindKeys(&sPrev, &sNext, m_sScene.psEngine, 6, 0.0f), -1);
}

}  // namespace
