// Table square roots, vector helpers and the floating-point control.

#include <cmath>
#include <cstring>

#include "tests/engine_plcore/engine_fixture.h"

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace {

// Compares the table-driven square roots bit for bit with a separate calculation, then checks the
// vector helpers that build on them and the floating-point control word. ExpectedRoot works out
// each table entry from a double-precision root, with Bits and FromBits moving between floats and
// their bit patterns. Vector results are compared with the table roots, not with ideal values.
class VectorTest : public StartedEngine {};

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

float FromBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// The tables' construction, written out again: the root of the mantissa rounded to 11 bits,
// scaled by half the exponent.
float ExpectedRoot(float x, bool bInverse) {
  // Adds half of the 12 mantissa bits about to be dropped, which rounds half up. A carry out of
  // the mantissa correctly raises the exponent.
  const uint32_t u = Bits(x) + 0x800u;
  // Twelve bits: the lowest exponent bit above 11 mantissa bits, so the index also tells odd
  // exponents from even.
  const uint32_t uIndex = (u & 0xFFFFFFu) >> 12;
  const uint32_t k = uIndex & 2047u;
  const float r1 = 1.0f + static_cast<float>(k) / 2048.0f;
  const bool bUpper = uIndex >= 2048;  // mantissa in [1, 2) against [2, 4)
  const double dArg = bUpper ? static_cast<double>(r1) : static_cast<double>(2.0f * r1);
  uint32_t uEntry;
  if (!bInverse) {
    // Takes out the half exponent that the next line adds back. For 4.0 the entry is 0x3F800000 -
    // 0x1FC00000 = 0x1FC00000; adding 0x40800000 >> 1 = 0x20400000 gives 0x40000000, which is 2.0.
    uEntry = Bits(static_cast<float>(std::sqrt(dArg))) - (bUpper ? 0x1FC00000u : 0x20000000u);
    return FromBits(((u & 0x7F800000u) >> 1) + uEntry);
  }
  uEntry = Bits(static_cast<float>(1.0 / std::sqrt(dArg))) - (bUpper ? 0x20000000u : 0x1FC00000u);
  return FromBits(((~u & 0x7F800000u) >> 1) + uEntry);
}

}  // namespace

TEST_F(VectorTest, KnownRoots) {
  EXPECT_EQ(RwSqrt(4.0f), 2.0f);
  EXPECT_EQ(RwInvSqrt(4.0f), 0.5f);
  EXPECT_EQ(RwSqrt(1.0f), 1.0f);
  EXPECT_EQ(RwSqrt(2.0f), static_cast<float>(std::sqrt(2.0)));
  // Zero needs its own case, since the table formula would give about 7.7e-20.
  EXPECT_EQ(RwSqrt(0.0f), 0.0f);
  EXPECT_EQ(RwSqrt(16.0f), 4.0f);
  EXPECT_EQ(RwInvSqrt(0.25f), 2.0f);
  // The input is rounded half up to 11 mantissa bits, steps of 1/2048: 1 + 1/4096 (half a
  // step) takes the entry of 1 + 1/2048, and 1 + 3/4096 (one and a half) that of 1 + 2/2048.
  EXPECT_EQ(RwSqrt(1.0f + 1.0f / 4096.0f), static_cast<float>(std::sqrt(1.0 + 1.0 / 2048.0)));
  EXPECT_EQ(RwSqrt(1.0f + 3.0f / 4096.0f), static_cast<float>(std::sqrt(1.0 + 2.0 / 2048.0)));
  EXPECT_EQ(RwSqrt(1.0f + 1.0f / 8192.0f), 1.0f);
}

TEST_F(VectorTest, TablesMatchTheirConstructionExactly) {
  // Every table entry, at several exponents either side of 1, and the exponent carry at the
  // top of the mantissa.
  const float afScales[] = {1.0f, 2.0f, 0.5f, 1024.0f, 1.0f / 4096.0f, 9.8f, 1e-20f, 1e20f};
  for (float fScale : afScales) {
    for (uint32_t uMantissa = 0; uMantissa < 0x800000u; uMantissa += 0x1000u) {
      // 0x7FF is the last value that rounds down and 0x800 the first that rounds up.
      for (uint32_t uLow : {0x000u, 0x7FFu, 0x800u}) {
        // Only the exponent of the scale is used, so 9.8 acts as 8.
        const float x = FromBits((Bits(fScale) & 0xFF800000u) | uMantissa | uLow);
        ASSERT_EQ(Bits(RwSqrt(x)), Bits(ExpectedRoot(x, false))) << x;
        ASSERT_EQ(Bits(RwInvSqrt(x)), Bits(ExpectedRoot(x, true))) << x;
      }
    }
  }
  for (float x : {0.01f, 0.3f, 3.0f, 7.0f, 81.0f, 123.456f, 9999.0f}) {
    // Rounding the input costs at most about 1/8192 of the root, well inside this 1/1000.
    EXPECT_NEAR(RwSqrt(x), std::sqrt(x), std::sqrt(x) * 1e-3f);
    EXPECT_NEAR(RwInvSqrt(x), 1.0f / std::sqrt(x), 1e-3f / std::sqrt(x));
  }
}

TEST(VectorClosed, RootsAreTheSameBeforeTheEngineStarts) {
  StartTestEngine();
  const float afValues[] = {0.7f, 2.0f, 5.5f, 1e6f};
  float afStarted[4];
  for (int i = 0; i < 4; ++i) {
    afStarted[i] = RwSqrt(afValues[i]);
  }
  StopTestEngine();
  for (int i = 0; i < 4; ++i) {
    // Compared after the engine has stopped, so the roots must not depend on its state.
    EXPECT_EQ(RwSqrt(afValues[i]), afStarted[i]);
  }
}

TEST_F(VectorTest, LengthsAndNormalisation) {
  const RwV3d v = {3.0f, 0.0f, 4.0f};
  EXPECT_EQ(RwV3dLength(&v), RwSqrt(25.0f));
  RwV3d n;
  EXPECT_EQ(RwV3dNormalize(&n, &v), RwSqrt(25.0f));
  EXPECT_EQ(n.x, 3.0f * RwInvSqrt(25.0f));
  EXPECT_EQ(n.z, 4.0f * RwInvSqrt(25.0f));
  // The fast form returns the inverse length, the plain one the length.
  EXPECT_EQ(RwV3dNormalizeFast(&n, &v), RwInvSqrt(25.0f));
  const RwV2d v2 = {0.0f, 2.0f};
  RwV2d n2;
  EXPECT_EQ(RwV2dNormalize(&n2, &v2), 2.0f);
  EXPECT_EQ(n2.y, 1.0f);
  EXPECT_EQ(RwV2dLength(&v2), 2.0f);

  const RwV3d zero = {0.0f, 0.0f, 0.0f};
  // Filled with nines so that the zeros below must have been written.
  RwV3d out = {9.0f, 9.0f, 9.0f};
  EXPECT_EQ(RwV3dNormalize(&out, &zero), 0.0f);
  EXPECT_EQ(out.x, 0.0f);
  EXPECT_EQ(out.z, 0.0f);
  EXPECT_TRUE(ErrorIs(TakeError(), 1, 0x19));
}

TEST_F(VectorTest, TransformsInPlaceInSummationOrder) {
  RwMatrix m;
  RwMatrixSetIdentity(&m);
  m.right = {0.0f, 1.0f, 0.0f};
  m.up = {-1.0f, 0.0f, 0.0f};
  m.pos = {10.0f, 20.0f, 30.0f};
  m.flags = 0;
  RwV3d aPoints[2] = {{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f}};
  // Source and destination are the same array, so each point must be read whole before x is
  // stored: y is 1 + 20 = 21, but would be 28 with the new x of 8.
  EXPECT_EQ(RwV3dTransformPoints(aPoints, aPoints, 2, &m), aPoints);
  EXPECT_EQ(aPoints[0].x, 8.0f);
  EXPECT_EQ(aPoints[0].y, 21.0f);
  EXPECT_EQ(aPoints[0].z, 33.0f);
  EXPECT_EQ(aPoints[1].x, 10.0f);
  RwV3d v = {1.0f, 2.0f, 3.0f};
  RwV3dTransformVectors(&v, &v, 1, &m);
  // Vectors leave out the position: x is -2 here against 8 for the same point.
  EXPECT_EQ(v.x, -2.0f);
  EXPECT_EQ(v.y, 1.0f);
  RwV3d untouched = {5.0f, 5.0f, 5.0f};
  RwV3dTransformPoints(&untouched, &untouched, 0, &m);
  EXPECT_EQ(untouched.x, 5.0f);
}

TEST(FpuControl, MasksExceptionsAndRestores) {
#if defined(__x86_64__)
  const unsigned uBefore = _mm_getcsr();
  _mm_setcsr(uBefore & ~0x0200u);  // unmask divide-by-zero
  RwFpuForceSinglePrecision();
  // 0x1F80 covers the six exception mask bits.
  EXPECT_EQ(_mm_getcsr() & 0x1F80u, 0x1F80u);
  RwFpuRestoreControlWord();
  EXPECT_EQ(_mm_getcsr() & 0x0200u, 0u);
  _mm_setcsr(uBefore & ~0x0200u);
  RwFpuReforceSinglePrecision();
  EXPECT_EQ(_mm_getcsr() & 0x1F80u, 0x1F80u);
  // Puts back the thread's own setting for the tests that follow.
  _mm_setcsr(uBefore);
#else
  RwFpuForceSinglePrecision();
  RwFpuRestoreControlWord();
#endif
}
