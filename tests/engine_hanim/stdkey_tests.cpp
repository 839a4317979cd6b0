// Standard key frames: the scheme's arithmetic and its stream.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/src/rwcore.h"
#include "tests/engine_hanim/hanim_test_util.h"
#include "tests/support/counted_memory.h"
#include "tests/support/log_capture.h"

namespace {

// Checks the five arithmetic callbacks of the standard key frame against hand-worked or
// double-precision values, then the scheme's registration and its stream format. The arithmetic
// tests call the callbacks directly on local frames and start no engine. The stream tests share a
// fixture that starts the engine, reads animations from byte vectors and keeps them until the test
// ends. File keys are 36 bytes with a byte offset to the predecessor, while keys in memory hold a
// pointer, and much of the stream half checks the conversion between the two.
const float kHalfRoot2 = 0.70710678f;

// Starting from an empty frame leaves prev null, so keys made here stand alone and suit the
// arithmetic tests, not a walk through predecessors.
RpHAnimStdKeyFrame StdKey(float fTime, RtQuat sRotation, RwV3d sTranslation) {
  RpHAnimStdKeyFrame sKey = {};
  sKey.time = fTime;
  sKey.rotation = sRotation;
  sKey.translation = sTranslation;
  return sKey;
}

// A quaternion and its negation describe the same rotation. Negating b therefore puts it on the
// far side of a, with a negative cosine, without changing the turn it stands for.
RtQuat Negated(RtQuat q) { return {{-q.imag.x, -q.imag.y, -q.imag.z}, -q.real}; }

// The wanted values come in the order x, y, z, real, the same order that ExpectedRotation fills
// in.
void ExpectQuatNear(const RtQuat& sGot, const double adWant[4], double dTolerance, const char* pszWhat) {
  EXPECT_NEAR(sGot.imag.x, adWant[0], dTolerance) << pszWhat;
  EXPECT_NEAR(sGot.imag.y, adWant[1], dTolerance) << pszWhat;
  EXPECT_NEAR(sGot.imag.z, adWant[2], dTolerance) << pszWhat;
  EXPECT_NEAR(sGot.real, adWant[3], dTolerance) << pszWhat;
}

// Linear weights are 1-u and u with no renormalising afterwards; spherical ones are
// sin((1-u)t)/sin(t) and sin(ut)/sin(t), where t is the angle between the two quaternions.
enum class StdKeyWeights { kLinear, kSpherical };

// One interpolation between two keys. Interpolating may change the sign of b's rotation in place,
// so a case states what b must hold afterwards as well as which weights shape the result.
struct StdKeyCase {
  const char* pszName;
  RpHAnimStdKeyFrame sA;
  RpHAnimStdKeyFrame sB;
  float fTime;              // interpolation time (seconds)
  StdKeyWeights eWeights;   // which weights the result must follow
  RtQuat sStoredB;          // b's rotation after the call
};

// The expected rotation for the case, in double precision from b's (sign-corrected) rotation.
void ExpectedRotation(const StdKeyCase& sCase, StdKeyWeights eWeights, double adOut[4]) {
  // The keys need different times, since their distance is the divisor. Keys at one time are
  // covered in ExactResults instead.
  const double u = (sCase.fTime - sCase.sA.time) / (sCase.sB.time - sCase.sA.time);
  const RtQuat& a = sCase.sA.rotation;
  // Taking b as stored after the call means the sign is already corrected, so the expected blend
  // runs the short way round. With the raw b of a "q and -q" case the linear sum at 0.3 would
  // shrink to 0.4q.
  const RtQuat& b = sCase.sStoredB;
  const double c = double(a.imag.x) * b.imag.x + double(a.imag.y) * b.imag.y + double(a.imag.z) * b.imag.z +
                   double(a.real) * b.real;
  double wa = 1.0 - u;
  double wb = u;
  if (eWeights == StdKeyWeights::kSpherical) {
    // For equal rotations the angle is zero or lost in rounding, so these weights can come out as
    // NaN. That does no harm as long as such a case claims linear weights and its spherical values
    // are not compared.
    const double theta = std::acos(c);
    wa = std::sin((1.0 - u) * theta) / std::sin(theta);
    wb = std::sin(u * theta) / std::sin(theta);
  }
  adOut[0] = wa * a.imag.x + wb * b.imag.x;
  adOut[1] = wa * a.imag.y + wb * b.imag.y;
  adOut[2] = wa * a.imag.z + wb * b.imag.z;
  adOut[3] = wa * a.real + wb * b.real;
}

TEST(StdKeyFrame, InterpolationEdgeCases) {
  const RtQuat kIdentity = {{0, 0, 0}, 1};
  // Both parts are sin and cos of 45 degrees, half the angle turned, which makes this a turn of 90
  // degrees about z.
  const RtQuat kQuarterZ = {{0, 0, kHalfRoot2}, kHalfRoot2};
  // The imaginary parts square to 0.04 + 0.16 + 0.01 = 0.21, so this real part gives unit length
  // with no component zero.
  const RtQuat kTilted = {{0.2f, -0.4f, 0.1f}, std::sqrt(1.0f - 0.21f)};
  // b at a cosine of exactly 0.999 from the identity, and at the next float below.
  const float fAt = 0.999f;
  // The neighbouring float puts the two threshold cases one representable step apart: 0.999 itself
  // must still take linear weights and the next value down spherical ones.
  const float fBelow = std::nextafter(0.999f, 0.0f);
  // The identity is (0, 0, 0, 1), so the cosine between it and this quaternion is simply the real
  // part. Choosing that part sets the cosine exactly, and x only restores unit length.
  const RtQuat kAtThreshold = {{std::sqrt(1.0f - fAt * fAt), 0, 0}, fAt};
  const RtQuat kBelowThreshold = {{std::sqrt(1.0f - fBelow * fBelow), 0, 0}, fBelow};
  const RwV3d kZero = {0, 0, 0};
  const RwV3d kFar = {4, -2, 8};
  // The "q and -q" cases expect b flipped even at time 0, where b has no weight, so the sign
  // correction may not be skipped at the ends. In the midway case the angle is 45 degrees and both
  // weights are sin(22.5)/sin(45) = 0.5412, giving a real part of 0.5412 x 1.7071 = 0.9239, the
  // cosine of 22.5 degrees.
  const StdKeyCase aCases[] = {
      {"equal rotations", StdKey(0, kTilted, kZero), StdKey(1, kTilted, kFar), 0.37f, StdKeyWeights::kLinear, kTilted},
      {"cosine exactly 0.999", StdKey(0, kIdentity, kZero), StdKey(1, kAtThreshold, kFar), 0.25f,
       StdKeyWeights::kLinear, kAtThreshold},
      {"cosine just below 0.999", StdKey(0, kIdentity, kZero), StdKey(1, kBelowThreshold, kFar), 0.25f,
       StdKeyWeights::kSpherical, kBelowThreshold},
      {"q and -q at 0", StdKey(0, kTilted, kZero), StdKey(1, Negated(kTilted), kFar), 0.0f, StdKeyWeights::kLinear,
       kTilted},
      {"q and -q at 0.3", StdKey(0, kTilted, kZero), StdKey(1, Negated(kTilted), kFar), 0.3f, StdKeyWeights::kLinear,
       kTilted},
      {"q and -q at 1", StdKey(0, kTilted, kZero), StdKey(1, Negated(kTilted), kFar), 1.0f, StdKeyWeights::kLinear,
       kTilted},
      {"at a's time", StdKey(2, kIdentity, kZero), StdKey(3, kQuarterZ, kFar), 2.0f, StdKeyWeights::kSpherical,
       kQuarterZ},
      {"at b's time", StdKey(2, kIdentity, kZero), StdKey(3, kQuarterZ, kFar), 3.0f, StdKeyWeights::kSpherical,
       kQuarterZ},
      {"at b's time, b on the far side", StdKey(2, kIdentity, kZero), StdKey(3, Negated(kQuarterZ), kFar), 3.0f,
       StdKeyWeights::kSpherical, kQuarterZ},
      {"midway on a quarter turn", StdKey(0, kIdentity, kZero), StdKey(1, kQuarterZ, kFar), 0.5f,
       StdKeyWeights::kSpherical, kQuarterZ},
  };
  for (const StdKeyCase& sCase : aCases) {
    // Working copies are needed because the call can write b's rotation, and the untouched case
    // still supplies the inputs for the expected values.
    RpHAnimStdKeyFrame sA = sCase.sA;
    RpHAnimStdKeyFrame sB = sCase.sB;
    RpHAnimInterpFrame sOut = {};
    RpHAnimKeyFrameInterpolate(&sOut, &sA, &sB, sCase.fTime);
    double adWant[4];
    ExpectedRotation(sCase, sCase.eWeights, adWant);
    ExpectQuatNear(sOut.rotation, adWant, 2e-6, sCase.pszName);
    // The case must tell the two weightings apart where it claims one of them.
    double adOther[4];
    // The same inputs under the weights the case does not claim, used below to show that the check
    // can fail.
    ExpectedRotation(sCase, sCase.eWeights == StdKeyWeights::kLinear ? StdKeyWeights::kSpherical
                                                                     : StdKeyWeights::kLinear,
                     adOther);
    const float fU = (sCase.fTime - sA.time) / (sB.time - sA.time);
    // Only the threshold cases need this proof. At a cosine of 0.999 and u = 0.25 the real parts
    // of the two results differ by about 1.9e-4, far above the 2e-6 tolerance, so taking the wrong
    // branch would be noticed. Elsewhere the weightings may agree, as at either key's time.
    if (std::strstr(sCase.pszName, "0.999") != nullptr) {
      EXPECT_GT(std::fabs(adWant[3] - adOther[3]) + std::fabs(adWant[0] - adOther[0]), 1e-5) << sCase.pszName;
    }
    // Exact comparison is right here: a flip changes only signs, so a renormalised or otherwise
    // recomputed b would fail.
    EXPECT_EQ(sB.rotation.imag.x, sCase.sStoredB.imag.x) << sCase.pszName;
    EXPECT_EQ(sB.rotation.imag.y, sCase.sStoredB.imag.y) << sCase.pszName;
    EXPECT_EQ(sB.rotation.imag.z, sCase.sStoredB.imag.z) << sCase.pszName;
    EXPECT_EQ(sB.rotation.real, sCase.sStoredB.real) << sCase.pszName;
    // Translations are linear in time whichever weights the rotation uses: with x going from 0 to
    // 4, u = 0.25 gives 1.
    EXPECT_NEAR(sOut.translation.x, sA.translation.x + (sB.translation.x - sA.translation.x) * fU, 1e-5)
        << sCase.pszName;
    EXPECT_NEAR(sOut.translation.z, sA.translation.z + (sB.translation.z - sA.translation.z) * fU, 1e-5)
        << sCase.pszName;
  }
}

TEST(StdKeyFrame, ExactResults) {
  const RtQuat kTilted = {{0.2f, -0.4f, 0.1f}, std::sqrt(1.0f - 0.21f)};
  // Equal rotations come back bit for bit.
  RpHAnimStdKeyFrame sA = StdKey(0, kTilted, {1, 2, 3});
  RpHAnimStdKeyFrame sB = StdKey(1, kTilted, {1, 2, 3});
  RpHAnimInterpFrame sOut = {};
  // At 0.61 the products with 0.39 and 0.61 can each round, so a plain weighted sum might miss the
  // stored value by a last bit. The checks below allow no such difference.
  RpHAnimKeyFrameInterpolate(&sOut, &sA, &sB, 0.61f);
  EXPECT_EQ(sOut.rotation.imag.x, kTilted.imag.x);
  EXPECT_EQ(sOut.rotation.imag.y, kTilted.imag.y);
  EXPECT_EQ(sOut.rotation.imag.z, kTilted.imag.z);
  EXPECT_EQ(sOut.rotation.real, kTilted.real);
  // At a's time a's values; at b's time b's translation.
  const RtQuat kQuarterZ = {{0, 0, kHalfRoot2}, kHalfRoot2};
  sA = StdKey(2, {{0, 0, 0}, 1}, {1, 2, 3});
  sB = StdKey(3, kQuarterZ, {5, 6, 7});
  RpHAnimKeyFrameInterpolate(&sOut, &sA, &sB, 2.0f);
  // The real part may be a few last bits off, because spherical weights go through sines. The z
  // part must be exactly zero, since b's weight is zero at a's time.
  EXPECT_FLOAT_EQ(sOut.rotation.real, 1.0f);
  EXPECT_EQ(sOut.rotation.imag.z, 0.0f);
  EXPECT_EQ(sOut.translation.x, 1.0f);
  RpHAnimKeyFrameInterpolate(&sOut, &sA, &sB, 3.0f);
  EXPECT_EQ(sOut.translation.x, 5.0f);
  EXPECT_EQ(sOut.translation.z, 7.0f);
  // Two keys at one time: the first holds instead of a division by zero.
  sB.time = 2.0f;
  RpHAnimKeyFrameInterpolate(&sOut, &sA, &sB, 2.0f);
  EXPECT_FLOAT_EQ(sOut.rotation.real, 1.0f);
  EXPECT_EQ(sOut.translation.y, 2.0f);
}

TEST(StdKeyFrame, BlendFollowsInterpolateAndFlipsB) {
  const RtQuat kQuarterZ = {{0, 0, kHalfRoot2}, kHalfRoot2};
  RpHAnimInterpFrame sA = {nullptr, nullptr, {{0, 0, 0}, 1}, {0, 0, 0}};
  // b starts on the far side with a real part of -0.7071. The two null pointers are the key frame
  // pair of an interpolated frame, which blending does not need.
  RpHAnimInterpFrame sB = {nullptr, nullptr, Negated(kQuarterZ), {2, 0, 0}};
  RpHAnimInterpFrame sOut = {};
  RpHAnimKeyFrameBlend(&sOut, &sA, &sB, 0.5f);
  // The flip is written back to the second input, so callers must expect blending to alter it,
  // just as interpolating alters its second key.
  EXPECT_EQ(sB.rotation.real, kQuarterZ.real);
  // Half of a quarter turn about z.
  EXPECT_NEAR(sOut.rotation.imag.z, std::sin(M_PI / 8), 2e-6);
  EXPECT_NEAR(sOut.rotation.real, std::cos(M_PI / 8), 2e-6);
  EXPECT_FLOAT_EQ(sOut.translation.x, 1.0f);
}

TEST(StdKeyFrame, AddAndMultiplyByInverse) {
  const RtQuat kQuarterZ = {{0, 0, kHalfRoot2}, kHalfRoot2};
  const RtQuat kQuarterX = {{kHalfRoot2, 0, 0}, kHalfRoot2};
  RpHAnimInterpFrame sA = {nullptr, nullptr, kQuarterZ, {1, 2, 3}};
  RpHAnimInterpFrame sB = {nullptr, nullptr, kQuarterX, {10, 20, 30}};
  RpHAnimInterpFrame sOut = {};
  // The product's order matters: with the operands swapped the cross product changes sign and y
  // becomes -1/2. Translations are simply summed, here 2 + 20 in y.
  RpHAnimKeyFrameAdd(&sOut, &sA, &sB);
  // z x x: w = 1/2, v = (1/2)(0,0,1) + (1/2)(1,0,0) + (1/2)(0,0,1)x(1,0,0) = (1/2, 1/2, 1/2).
  const double adWant[4] = {0.5, 0.5, 0.5, 0.5};
  ExpectQuatNear(sOut.rotation, adWant, 1e-6, "z x x");
  EXPECT_FLOAT_EQ(sOut.translation.y, 22.0f);

  const RtQuat kTilted = {{0.2f, -0.4f, 0.1f}, std::sqrt(1.0f - 0.21f)};
  RpHAnimStdKeyFrame sKey = StdKey(0, kTilted, {3, -4, 5});
  RpHAnimStdKeyFrame sSame = sKey;
  // The result replaces the first argument, so the reference has to be a separate copy. Rotations
  // are multiplied by the inverse and translations subtracted.
  RpHAnimKeyFrameMulRecip(&sKey, &sSame);
  const double adIdentity[4] = {0, 0, 0, 1};
  ExpectQuatNear(sKey.rotation, adIdentity, 1e-6, "k x inverse of k");
  EXPECT_EQ(sKey.translation.x, 0.0f);
  EXPECT_EQ(sKey.translation.y, 0.0f);
  EXPECT_EQ(sKey.translation.z, 0.0f);

  // An unnormalised reference divides by its squared length: 2q against q still gives 1/2.
  sKey = StdKey(0, kTilted, {0, 0, 0});
  // Doubling all four parts makes the squared length 4. The product with the conjugate has a real
  // part of 2, and 2/4 gives the 1/2 expected below.
  sSame = StdKey(0, {{0.4f, -0.8f, 0.2f}, 2 * kTilted.real}, {0, 0, 0});
  RpHAnimKeyFrameMulRecip(&sKey, &sSame);
  const double adHalf[4] = {0, 0, 0, 0.5};
  ExpectQuatNear(sKey.rotation, adHalf, 1e-6, "k x inverse of 2k");
  // A zero reference has no inverse: the rotation stays.
  sKey = StdKey(0, kTilted, {1, 1, 1});
  sSame = StdKey(0, {{0, 0, 0}, 0}, {1, 0, 0});
  RpHAnimKeyFrameMulRecip(&sKey, &sSame);
  EXPECT_EQ(sKey.rotation.real, kTilted.real);
  // The translation is still subtracted, 1 - 1 = 0, although the rotation was left alone: the two
  // halves of the operation are independent.
  EXPECT_EQ(sKey.translation.x, 0.0f);
}

TEST(StdKeyFrame, ApplyUsesTheQuaternionAsStored) {
  RwMatrix sMatrix;
  RpHAnimInterpFrame sQuarter = {nullptr, nullptr, {{0, 0, kHalfRoot2}, kHalfRoot2}, {7, 8, 9}};
  RpHAnimKeyFrameApply(&sMatrix, &sQuarter);
  EXPECT_NEAR(sMatrix.right.x, 0.0f, 1e-6);
  EXPECT_NEAR(sMatrix.right.y, 1.0f, 1e-6);  // x goes to y: row vectors
  EXPECT_NEAR(sMatrix.up.x, -1.0f, 1e-6);
  EXPECT_NEAR(sMatrix.at.z, 1.0f, 1e-6);
  EXPECT_EQ(sMatrix.pos.y, 8.0f);
  EXPECT_EQ(sMatrix.flags, static_cast<RwUInt32>(rwMATRIXTYPEORTHONORMAL));
  // This quaternion has a squared length of 2. Used as stored it gives up.y = 1 - 2 = -1 and up.z
  // = 2; normalising first would give 0 and 1, so the values below show that no normalising takes
  // place.
  RpHAnimInterpFrame sUnnormalised = {nullptr, nullptr, {{1, 0, 0}, 1}, {0, 0, 0}};
  RpHAnimKeyFrameApply(&sMatrix, &sUnnormalised);
  EXPECT_EQ(sMatrix.up.y, -1.0f);
  EXPECT_EQ(sMatrix.up.z, 2.0f);
  EXPECT_EQ(sMatrix.at.y, -2.0f);
}

// ---------------------------------------------------------------------------------------
// The scheme inside the animation toolkit, and its stream

class StdKeyStreamTest : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no stream test runs on an engine
  // that did not start.
  void SetUp() override {
    ASSERT_TRUE(HAnimTestEngineStart(CountedMemoryFunctions()));
    RwError sError;
    RwErrorGet(&sError);
  }
  // Animations go first, while the engine that read them is still running. A test that stops the
  // engine itself must not leave any in the list.
  void TearDown() override {
    for (RtAnimAnimation* pAnim : m_apAnims) {
      RtAnimAnimationDestroy(pAnim);
    }
    HAnimTestEngineStop();
  }

  // Returns null both when the chunk is not found and when its reader refuses it. What it does
  // return belongs to the fixture, so tests must not destroy it themselves.
  RtAnimAnimation* Read(const std::vector<uint8_t>& aChunk) {
    // RwMemory takes a writable pointer, and the bytes must outlive the stream. A local copy meets
    // both needs, since the stream is closed before returning.
    std::vector<uint8_t> aCopy(aChunk);
    RwMemory sMemory = {aCopy.data(), static_cast<RwUInt32>(aCopy.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
    RtAnimAnimation* pAnim = nullptr;
    if (RwStreamFindChunk(pStream, rwID_ANIMANIMATION, nullptr, nullptr)) {
      pAnim = RtAnimAnimationStreamRead(pStream);
    }
    RwStreamClose(pStream, nullptr);
    if (pAnim != nullptr) {
      m_apAnims.push_back(pAnim);
    }
    return pAnim;
  }

  std::vector<RtAnimAnimation*> m_apAnims;
};

// Two nodes, five keys each: 0 and 1 the nodes' first keys, then alternating.
std::vector<HAnimTestKey> TenKeys() {
  std::vector<HAnimTestKey> aKeys;
  for (int i = 0; i < 10; ++i) {
    const float fAngle = 0.1f * static_cast<float>(i);
    // Times go up in pairs, 0, 0, 0.25, 0.25 and so on to 1. Offsets are in file bytes: key 7
    // names key 5 with 5 x 36 = 180, while keys 0 and 1 name themselves with 0 and 36.
    HAnimTestKey sKey = {0.25f * static_cast<float>(i / 2), {0, std::sin(fAngle), 0, std::cos(fAngle)},
                         {static_cast<float>(i), 0, -1}, 36 * (i < 2 ? i : i - 2)};
    aKeys.push_back(sKey);
  }
  return aKeys;
}

TEST_F(StdKeyStreamTest, SchemeRegisteredAtStart) {
  const RtAnimInterpolatorInfo* pInfo = RtAnimGetInterpolatorInfo(rpHANIMSTDKEYFRAMETYPEID);
  ASSERT_NE(pInfo, nullptr);
  // The toolkit lays key frames out at the in-memory size; files keep 36 bytes a key.
  EXPECT_EQ(pInfo->iKeyFrameSize, static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame)));
  EXPECT_EQ(pInfo->pfnApply, RpHAnimKeyFrameApply);
  EXPECT_EQ(pInfo->pfnBlend, RpHAnimKeyFrameBlend);
  EXPECT_EQ(pInfo->pfnInterpolate, RpHAnimKeyFrameInterpolate);
  EXPECT_EQ(pInfo->pfnAdd, RpHAnimKeyFrameAdd);
  EXPECT_EQ(pInfo->pfnMulRecip, RpHAnimKeyFrameMulRecip);
  EXPECT_EQ(pInfo->pfnStreamRead, RpHAnimKeyFrameStreamRead);
  EXPECT_EQ(pInfo->pfnStreamWrite, RpHAnimKeyFrameStreamWrite);
  EXPECT_EQ(pInfo->pfnStreamGetSize, RpHAnimKeyFrameStreamGetSize);
  // A second engine start registers it again (the toolkit's table is emptied at each stop).
  HAnimTestEngineStop();
  // The engine is left running for TearDown to stop. This test reads no animation, so none is
  // caught by the stop in between.
  ASSERT_TRUE(HAnimTestEngineStart(CountedMemoryFunctions()));
  EXPECT_NE(RtAnimGetInterpolatorInfo(rpHANIMSTDKEYFRAMETYPEID), nullptr);
}

TEST_F(StdKeyStreamTest, TenKeysRoundTrip) {
  RtAnimAnimation* pAnim = Read(HAnimTestAnimChunk(1.0f, TenKeys()));
  ASSERT_NE(pAnim, nullptr);
  const RpHAnimStdKeyFrame* pKeys = static_cast<const RpHAnimStdKeyFrame*>(pAnim->pFrames);
  // The nodes' first keys name themselves in the file and have no predecessor here.
  EXPECT_EQ(pKeys[0].prev, nullptr);
  EXPECT_EQ(pKeys[1].prev, nullptr);
  EXPECT_EQ(pKeys[7].prev, &pKeys[5]);
  EXPECT_EQ(RpHAnimKeyFrameStreamGetSize(pAnim), 360);

  // A null start lets the write stream supply its own block. Closing hands that block over through
  // sOut, and the test then has to free it.
  RwMemory sMemory = {nullptr, 0};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sMemory);
  ASSERT_TRUE(RpHAnimKeyFrameStreamWrite(pAnim, pStream));
  RwMemory sOut = {nullptr, 0};
  RwStreamClose(pStream, &sOut);
  ASSERT_EQ(sOut.uLength, 360u);
  std::vector<uint8_t> aWritten(sOut.pStart, sOut.pStart + sOut.uLength);
  RwFree(sOut.pStart);
  // Key 0's offset is its own index; key 9's names key 7.
  int32_t iOffset;
  // The predecessor's offset is the last 4 of a key's 36 bytes, hence position 32 within the key.
  std::memcpy(&iOffset, &aWritten[32], 4);
  EXPECT_EQ(iOffset, 0);
  std::memcpy(&iOffset, &aWritten[36 + 32], 4);
  // Key 1 has a null predecessor in memory, so the writer must put back the key's own offset, 36,
  // and not 0, which would make key 0 its predecessor.
  EXPECT_EQ(iOffset, 36);
  std::memcpy(&iOffset, &aWritten[9 * 36 + 32], 4);
  EXPECT_EQ(iOffset, 7 * 36);

  std::vector<uint8_t> aChunk;
  HAnimTestPutChunkHeader(&aChunk, rwID_ANIMANIMATION, 20 + 360);
  const std::vector<uint8_t> aOriginal = HAnimTestAnimChunk(1.0f, TenKeys());
  // The callback wrote bare keys, so the rest of the chunk is rebuilt around them: a new 12-byte
  // chunk header, then the 20 bytes of animation header taken from the original, then the 360
  // bytes of keys.
  aChunk.insert(aChunk.end(), aOriginal.begin() + 12, aOriginal.begin() + 32);
  aChunk.insert(aChunk.end(), aWritten.begin(), aWritten.end());
  RtAnimAnimation* pBack = Read(aChunk);
  ASSERT_NE(pBack, nullptr);
  const RpHAnimStdKeyFrame* pBackKeys = static_cast<const RpHAnimStdKeyFrame*>(pBack->pFrames);
  for (int i = 0; i < 10; ++i) {
    // The two arrays lie at different addresses, so predecessors are compared as indices, with -1
    // standing for none.
    EXPECT_EQ(pBackKeys[i].prev == nullptr ? -1 : pBackKeys[i].prev - pBackKeys,
              pKeys[i].prev == nullptr ? -1 : pKeys[i].prev - pKeys)
        << "key " << i;
    EXPECT_EQ(pBackKeys[i].time, pKeys[i].time);
    EXPECT_EQ(pBackKeys[i].rotation.imag.y, pKeys[i].rotation.imag.y);
    EXPECT_EQ(pBackKeys[i].translation.x, pKeys[i].translation.x);
  }
}

TEST_F(StdKeyStreamTest, BadPrevOffsetsAreRefused) {
  LogCapture sLog;
  struct BadOffset {
    int iKey;
    int32_t iOffset;
  };
  const BadOffset aBad[] = {
      {4, 37},   // not a whole key
      {4, 360},  // just past the array
      {9, 360},
      {4, -36},  // before it
      {4, 6 * 36},  // a later key cannot come first
  };
  for (const BadOffset& sBad : aBad) {
    std::vector<HAnimTestKey> aKeys = TenKeys();
    // One offset is spoiled at a time in an otherwise good animation, so a refusal can only come
    // from that offset. For key 4, 6 x 36 lies inside the array and on a key boundary, and is
    // wrong only because key 6 comes later.
    aKeys[sBad.iKey].iPrevOffset = sBad.iOffset;
    EXPECT_EQ(Read(HAnimTestAnimChunk(1.0f, aKeys)), nullptr) << "offset " << sBad.iOffset;
    if (sLog.Listening()) {
      EXPECT_TRUE(sLog.Saw("RpHAnimKeyFrameStreamRead")) << "offset " << sBad.iOffset;
    }
  }
  // The last key's offset at the last whole key before the end is fine.
  std::vector<HAnimTestKey> aKeys = TenKeys();
  // Here key 9 names itself, the same form that marks a node's first key, so the limit on offsets
  // includes the key's own position.
  aKeys[9].iPrevOffset = 9 * 36;
  EXPECT_NE(Read(HAnimTestAnimChunk(1.0f, aKeys)), nullptr);
}

TEST_F(StdKeyStreamTest, ShortStreamIsRefused) {
  std::vector<uint8_t> aChunk = HAnimTestAnimChunk(1.0f, TenKeys());
  // The headers still promise ten keys, but the last one has lost 5 of its 36 bytes.
  aChunk.resize(aChunk.size() - 5);
  EXPECT_EQ(Read(aChunk), nullptr);
}

// Enough keys for the reader's blocks of key frames to end inside the array and at its end: every
// key comes back as written, and a stream that stops anywhere is refused, naming the key frame
// it stopped in.
TEST_F(StdKeyStreamTest, ManyKeysComeBackWholeAndAStopAnywhereIsRefused) {
  constexpr int kKeys = 150;
  std::vector<HAnimTestKey> aKeys;
  for (int i = 0; i < kKeys; ++i) {
    const float fAngle = 0.01f * static_cast<float>(i);
    aKeys.push_back({0.125f * static_cast<float>(i / 2), {std::sin(fAngle), 0, 0, std::cos(fAngle)},
                     {static_cast<float>(i), 0.5f * static_cast<float>(i), -1}, 36 * (i < 2 ? i : i - 2)});
  }
  const std::vector<uint8_t> aChunk = HAnimTestAnimChunk(10.0f, aKeys);
  RtAnimAnimation* pAnim = Read(aChunk);
  ASSERT_NE(pAnim, nullptr);
  const RpHAnimStdKeyFrame* pKeys = static_cast<const RpHAnimStdKeyFrame*>(pAnim->pFrames);
  for (int i = 0; i < kKeys; ++i) {
    EXPECT_EQ(pKeys[i].prev == nullptr ? -1 : pKeys[i].prev - pKeys, i < 2 ? -1 : i - 2) << "key " << i;
    EXPECT_EQ(pKeys[i].time, aKeys[i].fTime) << "key " << i;
    EXPECT_EQ(pKeys[i].rotation.imag.x, aKeys[i].afRotation[0]) << "key " << i;
    EXPECT_EQ(pKeys[i].rotation.real, aKeys[i].afRotation[3]) << "key " << i;
    EXPECT_EQ(pKeys[i].translation.y, aKeys[i].afTranslation[1]) << "key " << i;
  }

  // The reader itself, on a stream whose end is not known ahead (the toolkit refuses a chunk too
  // short for its keys before it reads them).
  LogCapture sLog;
  // The keys are the tail of the chunk, so counting back from its end leaves them without any
  // header, as the reader callback expects them.
  const std::vector<uint8_t> aKeyBytes(aChunk.end() - 36 * kKeys, aChunk.end());
  struct Stop {
    size_t uKeyBytes;  // bytes of the key array left
    int iKey;          // the key frame it stops in
  };
  // The stops lie at the start, at the last byte and around keys 64 and 128. A stop exactly
  // between keys counts for the first key missing: 36 x 64 bytes hold keys 0 to 63, so frame 64 is
  // named.
  const Stop aStops[] = {{0, 0}, {35, 0}, {36 * 63 + 20, 63}, {36 * 64, 64}, {36 * 128 + 1, 128}, {36 * kKeys - 1, kKeys - 1}};
  for (const Stop& sStop : aStops) {
    std::vector<uint8_t> aShort(aKeyBytes.begin(), aKeyBytes.begin() + static_cast<std::ptrdiff_t>(sStop.uKeyBytes));
    std::vector<RpHAnimStdKeyFrame> asFrames(kKeys);
    // The reader needs only the array and the count from the animation. The vector owns the
    // frames, so this one must not be passed to RtAnimAnimationDestroy.
    RtAnimAnimation sAnim = {};
    sAnim.pFrames = asFrames.data();
    sAnim.iNumFrames = kKeys;
    RwMemory sMemory = {aShort.data(), static_cast<RwUInt32>(aShort.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
    ASSERT_NE(pStream, nullptr);
    EXPECT_EQ(RpHAnimKeyFrameStreamRead(pStream, &sAnim), nullptr) << sStop.uKeyBytes << " bytes";
    RwStreamClose(pStream, nullptr);
    if (sLog.Listening()) {
      const std::string sWanted = "ends in key frame " + std::to_string(sStop.iKey) + " of " + std::to_string(kKeys);
      EXPECT_TRUE(sLog.Saw(sWanted.c_str())) << sStop.uKeyBytes << " bytes";
    }
  }
}

TEST_F(StdKeyStreamTest, StartingNodesCopiesTheirFirstKeysWholeAndLeavesTheOthers) {
  // Each started node's interpolated frame is its first key frame byte for byte after the
  // header (the padding too), the header the node's first pair; the other nodes keep
  // whatever they held.
  RtAnimAnimation* pAnim = Read(HAnimTestAnimChunk(1.0f, TenKeys()));
  ASSERT_NE(pAnim, nullptr);
  const size_t uKey = sizeof(RpHAnimStdKeyFrame);
  const RwUInt8* pKeys = static_cast<const RwUInt8*>(pAnim->pFrames);
  struct Range {
    RwInt32 iFirst, iLast;
  };
  // Ranges take in iFirst and leave out iLast. The last one reaches past both ends of a two-node
  // interpolator and must act as 0 to 2, writing nothing outside the slots.
  for (const Range& r : {Range{1, 2}, Range{0, 1}, Range{0, 2}, Range{-1, 5}}) {
    RtAnimInterpolator* pInterp = RtAnimInterpolatorCreate(2, sizeof(RpHAnimStdKeyFrame));
    ASSERT_NE(pInterp, nullptr);
    for (int i = 0; i < 2; ++i)
      std::memset(RtAnimInterpolatorGetInterpFrame(pInterp, i), 0xA5, uKey);
    ASSERT_TRUE(RtAnimInterpolatorSetCurrentAnimNodes(pInterp, pAnim, r.iFirst, r.iLast));
    for (int i = 0; i < 2; ++i) {
      const RwUInt8* pSlot = static_cast<const RwUInt8*>(RtAnimInterpolatorGetInterpFrame(pInterp, i));
      // Unstarted nodes must keep the filler in the whole slot, header included, so a started
      // neighbour may not spill into them.
      if (i < r.iFirst || i >= r.iLast) {
        for (size_t b = 0; b < uKey; ++b)
          ASSERT_EQ(pSlot[b], 0xA5) << r.iFirst << " " << r.iLast << " node " << i << " byte " << b;
        continue;
      }
      const RtAnimInterpFrameHeader* pPair = reinterpret_cast<const RtAnimInterpFrameHeader*>(pSlot);
      // The two nodes' keys alternate, so node i's first pair is keys i and i + 2: 0 and 2 for
      // node 0, 1 and 3 for node 1.
      EXPECT_EQ(pPair->pKeyFrame1, pKeys + i * uKey);
      EXPECT_EQ(pPair->pKeyFrame2, pKeys + (i + 2) * uKey);
      const size_t uHeader = sizeof(RtAnimInterpFrameHeader);
      // The header is left out because the slot holds a pair of key pointers there, where the key
      // frame has fields of its own.
      EXPECT_EQ(std::memcmp(pSlot + uHeader, pKeys + i * uKey + uHeader, uKey - uHeader), 0)
          << r.iFirst << " " << r.iLast << " node " << i;
    }
    RtAnimInterpolatorDestroy(pInterp);
  }
}

TEST_F(StdKeyStreamTest, PlaysThroughTheToolkit) {
  // One node: identity at 0, a quarter turn about z and 2 along x at 1.
  const std::vector<HAnimTestKey> aKeys = {
      {0, {0, 0, 0, 1}, {0, 0, 0}, 0},
      {1, {0, 0, kHalfRoot2, kHalfRoot2}, {2, 0, 0}, 0},
  };
  RtAnimAnimation* pAnim = Read(HAnimTestAnimChunk(1.0f, aKeys));
  ASSERT_NE(pAnim, nullptr);
  RtAnimInterpolator* pInterp = RtAnimInterpolatorCreate(1, sizeof(RpHAnimStdKeyFrame));
  ASSERT_TRUE(RtAnimInterpolatorSetCurrentAnim(pInterp, pAnim));
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(pInterp, 0.5f));
  // The pointer is fetched once and read again after the time moves back, which relies on the
  // interpolator updating its slot in place.
  const RpHAnimInterpFrame* pFrame = static_cast<const RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pInterp, 0));
  // Halfway through a 90 degree turn is 45 degrees, whose half angle is pi/8, so z is about
  // 0.3827.
  EXPECT_NEAR(pFrame->rotation.imag.z, std::sin(M_PI / 8), 2e-6);
  EXPECT_FLOAT_EQ(pFrame->translation.x, 1.0f);
  // Back to the start through the predecessors.
  ASSERT_TRUE(RtAnimInterpolatorSubAnimTime(pInterp, 0.5f));
  EXPECT_FLOAT_EQ(pFrame->rotation.real, 1.0f);
  // The interpolator goes before the animation it plays, which the fixture destroys in TearDown.
  RtAnimInterpolatorDestroy(pInterp);
}

}  // namespace
