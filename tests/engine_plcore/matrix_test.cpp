// Matrices: flags, combine operations, inversion, orthonormalisation and the matrix chunk.

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/engine_plcore/engine_fixture.h"

namespace {

// Checks the matrix calls against values worked out by hand, with every matrix built inside the
// test that uses it. General() supplies a skewed, moved, flagless matrix for the cases where no
// shortcut may apply. The flags word is checked next to the rows because later calls choose their
// path by it: an identity operand is copied, an orthonormal matrix is inverted by transposing.
// Results that pass through rotation tables are compared within a tolerance, while copies and
// products are compared bit for bit. The chunk tests go through memory streams and look at raw
// byte offsets as well as the values read back.
class MatrixTest : public StartedEngine {};

constexpr float kTol = 2e-3f;  // table roots carry 11 bits

// A tolerance of 0 demands equality, though 0.0 and -0.0 still count as equal because only the
// difference is measured.
void ExpectV3Near(const RwV3d& a, float x, float y, float z, float fTol = kTol) {
  EXPECT_NEAR(a.x, x, fTol);
  EXPECT_NEAR(a.y, y, fTol);
  EXPECT_NEAR(a.z, z, fTol);
}

// The rows are neither unit length nor perpendicular, and the determinant is 2*(3*4 - 1*0) -
// 0.5*(0*4 - 1*1) = 24.5, so the matrix can be inverted. The flags are cleared last, since the
// identity flags would no longer be true of these rows.
RwMatrix General() {
  RwMatrix m;
  RwMatrixSetIdentity(&m);
  m.right = {2.0f, 0.5f, 0.0f};
  m.up = {0.0f, 3.0f, 1.0f};
  m.at = {1.0f, 0.0f, 4.0f};
  m.pos = {5.0f, -6.0f, 7.0f};
  m.flags = 0;
  return m;
}

// Rows and flags; the pad words carry nothing.
void ExpectSameMatrix(const RwMatrix& a, const RwMatrix& b) {
  // Comparing bytes instead of floats tells 0.0 from -0.0 and lets two NaNs with the same bits
  // match, neither of which a float comparison would do.
  EXPECT_EQ(std::memcmp(&a.right, &b.right, sizeof(RwV3d)), 0);
  EXPECT_EQ(std::memcmp(&a.up, &b.up, sizeof(RwV3d)), 0);
  EXPECT_EQ(std::memcmp(&a.at, &b.at, sizeof(RwV3d)), 0);
  EXPECT_EQ(std::memcmp(&a.pos, &b.pos, sizeof(RwV3d)), 0);
  EXPECT_EQ(a.flags, b.flags);
}

}  // namespace

TEST_F(MatrixTest, CreateGivesAnIdentityFlaggedMatrix) {
  RwMatrix* pMatrix = RwMatrixCreate();
  ASSERT_NE(pMatrix, nullptr);
  // 0x3 alone is what a plain rotation carries. The extra 0x20000 stands only while the matrix is
  // the identity, as the Optimize checks further down show.
  EXPECT_EQ(pMatrix->flags, 0x20003u);
  EXPECT_EQ(pMatrix->right.x, 1.0f);
  EXPECT_EQ(pMatrix->at.z, 1.0f);
  EXPECT_TRUE(RwMatrixDestroy(pMatrix));
}

TEST_F(MatrixTest, RotateQuarterTurnAboutZ) {
  RwMatrix m = General();
  // The axis has length 2 on purpose: the call has to normalise it, and the query below gives back
  // the unit axis.
  const RwV3d axis = {0.0f, 0.0f, 2.0f};
  ASSERT_EQ(RwMatrixRotate(&m, &axis, 90.0f, rwCOMBINEREPLACE), &m);
  ExpectV3Near(m.right, 0.0f, 1.0f, 0.0f);
  // Rows are the images of the axes: a quarter turn about z takes x to +y and y to -x. Replacing
  // also has to wipe the position left by General(), which is why pos is checked with no
  // tolerance.
  ExpectV3Near(m.up, -1.0f, 0.0f, 0.0f);
  ExpectV3Near(m.at, 0.0f, 0.0f, 1.0f);
  ExpectV3Near(m.pos, 0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(m.flags, 0x3u);

  RwV3d queriedAxis;
  RwReal fAngle = 0;
  RwV3d centre;
  RwMatrixQueryRotate(&m, &queriedAxis, &fAngle, &centre);
  ExpectV3Near(queriedAxis, 0.0f, 0.0f, 1.0f);
  EXPECT_NEAR(fAngle, 90.0f, 0.1f);
}

TEST_F(MatrixTest, CombineOrder) {
  // Pre-concatenation applies the new transform first, post-concatenation after.
  RwMatrix m;
  RwMatrixSetIdentity(&m);
  const RwV3d offset = {1.0f, 0.0f, 0.0f};
  const RwV3d scale = {2.0f, 2.0f, 2.0f};
  RwMatrixTranslate(&m, &offset, rwCOMBINEREPLACE);
  RwMatrixScale(&m, &scale, rwCOMBINEPOSTCONCAT);  // translate, then scale
  // The offset 1 is already in place when the scale comes, so it is doubled: 1 * 2 = 2.
  ExpectV3Near(m.pos, 2.0f, 0.0f, 0.0f, 0.0f);
  RwMatrixSetIdentity(&m);
  RwMatrixTranslate(&m, &offset, rwCOMBINEREPLACE);
  RwMatrixScale(&m, &scale, rwCOMBINEPRECONCAT);  // scale, then translate
  // Here the scale acts on points before the offset is added, so the offset stays 1 while the
  // right row still becomes 2 long.
  ExpectV3Near(m.pos, 1.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(m.right.x, 2.0f);

  RwMatrix t = General();
  RwMatrix a;
  RwMatrixSetIdentity(&a);
  const RwV3d axis = {0.0f, 1.0f, 0.0f};
  RwMatrixRotate(&a, &axis, 30.0f, rwCOMBINEREPLACE);
  RwMatrix expected;
  // The left operand of a multiply is applied first, so pre-concatenating t onto a must equal t *
  // a, and post-concatenating must equal a * t. Both are compared by bits and flags, so Transform
  // may not round differently from Multiply.
  RwMatrixMultiply(&expected, &t, &a);
  RwMatrix b = a;
  RwMatrixTransform(&b, &t, rwCOMBINEPRECONCAT);
  ExpectSameMatrix(b, expected);
  RwMatrixMultiply(&expected, &a, &t);
  b = a;
  RwMatrixTransform(&b, &t, rwCOMBINEPOSTCONCAT);
  ExpectSameMatrix(b, expected);
}

TEST_F(MatrixTest, FlagsAfterEachOperation) {
  RwMatrix m = General();
  const RwV3d offset = {1.0f, 2.0f, 3.0f};
  // A pure translation has identity rows, so it is orthonormal (0x3) but not the identity,
  // whatever flags the matrix had before.
  RwMatrixTranslate(&m, &offset, rwCOMBINEREPLACE);
  EXPECT_EQ(m.flags, 0x3u);
  RwMatrixSetIdentity(&m);
  RwMatrixTranslate(&m, &offset, rwCOMBINEPOSTCONCAT);
  EXPECT_EQ(m.flags, 0x3u);
  // A scale by one changes no value, yet the flags still drop to 0: Scale does not look at the
  // factors to decide.
  const RwV3d scale = {1.0f, 1.0f, 1.0f};
  RwMatrixScale(&m, &scale, rwCOMBINEREPLACE);
  EXPECT_EQ(m.flags, 0u);
  RwMatrixSetIdentity(&m);
  RwMatrixScale(&m, &scale, rwCOMBINEPRECONCAT);
  EXPECT_EQ(m.flags, 0u);
  RwMatrixSetIdentity(&m);
  RwMatrixOptimize(&m, nullptr);
  EXPECT_EQ(m.flags, 0x20003u);
  // Writing a field directly leaves the flags stale at 0x20003. Optimize works them out again from
  // the values and takes away only the identity bit, because the rows are still orthonormal.
  m.pos.x = 1.0f;
  RwMatrixOptimize(&m, nullptr);
  EXPECT_EQ(m.flags, 0x3u);
  m = General();
  RwMatrixOptimize(&m, nullptr);
  EXPECT_EQ(m.flags, 0u);
  RwMatrixSetIdentity(&m);
  // Unlike Optimize, Update does not examine the values: even a true identity ends up with no
  // flags.
  RwMatrixUpdate(&m);
  EXPECT_EQ(m.flags, 0u);
}

TEST_F(MatrixTest, InvalidCombineLeavesTheMatrixAlone) {
  const RwMatrix original = General();
  RwMatrix m = original;
  const RwV3d v = {1.0f, 1.0f, 1.0f};
  // Scale and Translate share a signature and can go through one table. Rotate takes an angle and
  // Transform a matrix, so they are called separately below.
  RwMatrix* (*const apOps[])(RwMatrix*, const RwV3d*, RwInt32) = {RwMatrixScale, RwMatrixTranslate};
  for (auto pfnOp : apOps) {
    EXPECT_EQ(pfnOp(&m, &v, 3), nullptr);
    EXPECT_TRUE(ErrorIs(TakeError(), 0, static_cast<RwInt32>(0x80000003u)));
  }
  EXPECT_EQ(RwMatrixRotate(&m, &v, 10.0f, -1), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, static_cast<RwInt32>(0x80000003u)));
  EXPECT_EQ(RwMatrixTransform(&m, &original, 7), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, static_cast<RwInt32>(0x80000003u)));
  // One comparison after all four refusals is enough, since a change made by any of them would
  // still show here.
  EXPECT_EQ(std::memcmp(&m, &original, sizeof(m)), 0);
}

// The whole struct is compared, padding included, so the result must be a copy of the other
// operand. As out starts uninitialised, computing only the rows would leave its pad words to
// chance.
TEST_F(MatrixTest, MultiplyShortcutsIdentity) {
  RwMatrix identity;
  RwMatrixSetIdentity(&identity);
  const RwMatrix g = General();
  RwMatrix out;
  RwMatrixMultiply(&out, &identity, &g);
  EXPECT_EQ(std::memcmp(&out, &g, sizeof(out)), 0);
  RwMatrixMultiply(&out, &g, &identity);
  EXPECT_EQ(std::memcmp(&out, &g, sizeof(out)), 0);
}

TEST_F(MatrixTest, InverseUndoesTheMatrix) {
  const RwMatrix g = General();
  RwMatrix inverse;
  RwMatrixInvert(&inverse, &g);
  EXPECT_EQ(inverse.flags, 0u);
  RwMatrix product;
  RwMatrixMultiply(&product, &g, &inverse);
  ExpectV3Near(product.right, 1.0f, 0.0f, 0.0f, 1e-5f);
  ExpectV3Near(product.up, 0.0f, 1.0f, 0.0f, 1e-5f);
  ExpectV3Near(product.at, 0.0f, 0.0f, 1.0f, 1e-5f);
  ExpectV3Near(product.pos, 0.0f, 0.0f, 0.0f, 1e-5f);

  RwMatrix r;
  const RwV3d axis = {1.0f, 1.0f, 0.0f};
  RwMatrixRotate(&r, &axis, 40.0f, rwCOMBINEREPLACE);
  // Moving the matrix does not disturb its orthonormal rows, so the 0x3 set by the rotation still
  // holds and selects the transposing path.
  r.pos = {1.0f, 2.0f, 3.0f};
  RwMatrixInvert(&inverse, &r);
  EXPECT_EQ(inverse.flags, 0x3u);
  EXPECT_EQ(inverse.right.y, r.up.x);  // the orthonormal path transposes
  RwV3d p = {4.0f, 5.0f, 6.0f};
  RwV3d q;
  RwV3dTransformPoints(&q, &p, 1, &r);
  // Source and destination are the same point here, so the transform must read all of a point
  // before it writes it.
  RwV3dTransformPoints(&q, &q, 1, &inverse);
  ExpectV3Near(q, 4.0f, 5.0f, 6.0f);

  // A singular matrix gives its adjugate, not infinities.
  RwMatrix s;
  RwMatrixSetIdentity(&s);
  s.right = {1.0f, 2.0f, 3.0f};
  // Up is twice right, which makes the determinant 1*(4 - 6) - 2*(2 - 0) + 3*(2 - 0) = 0. Dividing
  // by it would give infinities.
  s.up = {2.0f, 4.0f, 6.0f};
  s.at = {0.0f, 1.0f, 1.0f};
  s.pos = {0.0f, 0.0f, 0.0f};
  s.flags = 0;
  RwMatrixInvert(&inverse, &s);
  // This comes to 4 - 6 = -2, and the next one to 3 - 2 = 1: bare cofactors, with no division
  // applied.
  EXPECT_EQ(inverse.right.x, 4.0f * 1.0f - 6.0f * 1.0f);  // cofactor of (0,0)
  EXPECT_EQ(inverse.right.y, 3.0f * 1.0f - 2.0f * 1.0f);
  EXPECT_TRUE(std::isfinite(inverse.at.z));
  EXPECT_EQ(RwMatrixDeterminant(&s), 0.0f);
}

TEST_F(MatrixTest, OrthoNormalizeKeepsTheStraightestPair) {
  RwMatrix m;
  RwMatrixSetIdentity(&m);
  m.right = {2.0f, 0.3f, 0.2f};  // skewed towards up and at
  m.up = {0.0f, 3.0f, 0.0f};
  m.at = {0.0f, 0.0f, 5.0f};
  // Only the identity bit is set going in, and 0x3 alone must come out, so the call replaces the
  // flags instead of adding to them.
  m.flags = 0x20000;
  RwMatrixOrthoNormalize(&m, &m);
  EXPECT_EQ(m.flags, 0x3u);
  // up·at is the straightest pair: up is kept, right rebuilt from up and at.
  ExpectV3Near(m.up, 0.0f, 1.0f, 0.0f);
  ExpectV3Near(m.right, 1.0f, 0.0f, 0.0f);
  ExpectV3Near(m.at, 0.0f, 0.0f, 1.0f);

  // A tie between up·at and at·right goes to the later pair: at is kept, up rebuilt, and
  // right (already perpendicular to at) only normalised.
  RwMatrix t;
  // The identity flags set here are stale once the rows are overwritten. The call must work from
  // the rows and not return early on the flags.
  RwMatrixSetIdentity(&t);
  t.right = {2.0f, 0.3f, 0.0f};
  t.up = {0.0f, 3.0f, 0.0f};
  t.at = {0.0f, 0.0f, 5.0f};
  RwMatrixOrthoNormalize(&t, &t);
  // The squared length of right is 2*2 + 0.3*0.3 = 4.09, so right becomes about (0.989, 0.148, 0).
  // Up is then at x right, about (-0.148, 0.989, 0).
  const float fInv = 1.0f / std::sqrt(4.09f);
  ExpectV3Near(t.at, 0.0f, 0.0f, 1.0f);
  ExpectV3Near(t.right, 2.0f * fInv, 0.3f * fInv, 0.0f);
  ExpectV3Near(t.up, -0.3f * fInv, 2.0f * fInv, 0.0f);

  RwMatrix z;
  RwMatrixSetIdentity(&z);
  // A zero row cannot be normalised, and its dot product with any row is 0, so it looks
  // perpendicular to both others. It must be the row that is rebuilt, here as up x at.
  z.right = {0.0f, 0.0f, 0.0f};
  z.up = {0.0f, 2.0f, 0.0f};
  z.at = {0.0f, 0.0f, 2.0f};
  RwMatrixOrthoNormalize(&z, &z);
  ExpectV3Near(z.right, 1.0f, 0.0f, 0.0f);
}

TEST_F(MatrixTest, ChunkRoundTrip) {
  RwMatrix m;
  const RwV3d axis = {0.3f, 1.0f, -0.2f};
  RwMatrixRotate(&m, &axis, 33.0f, rwCOMBINEREPLACE);
  m.pos = {1.5f, -2.5f, 8.0f};
  // The size leaves out the chunk's own header: 12 for the struct header plus 52 for its payload.
  // The written stream is therefore 12 + 64 = 76 bytes.
  EXPECT_EQ(RwMatrixStreamGetSize(&m), 64u);
  RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, nullptr);
  ASSERT_EQ(RwMatrixStreamWrite(&m, pOut), &m);
  RwMemory sMemory = {nullptr, 0};
  RwStreamClose(pOut, &sMemory);
  ASSERT_EQ(sMemory.uLength, 76u);
  std::vector<RwUInt8> aBytes(sMemory.pStart, sMemory.pStart + sMemory.uLength);
  // Closing the write stream hands its buffer to the caller, so the bytes are copied out before it
  // is freed.
  RwFree(sMemory.pStart);
  RwUInt32 auHead[6];
  std::memcpy(auHead, aBytes.data(), sizeof(auHead));
  EXPECT_EQ(auHead[0], 0x0Du);
  EXPECT_EQ(auHead[1], 64u);
  EXPECT_EQ(auHead[2], 0x1005FFFFu);
  EXPECT_EQ(auHead[3], 0x01u);
  EXPECT_EQ(auHead[4], 52u);
  RwInt32 iType = 0;
  // The type word follows two 12-byte headers and four 12-byte rows: 24 + 48 = 72.
  std::memcpy(&iType, aBytes.data() + 72, 4);
  EXPECT_EQ(iType, 3);

  RwMemory sIn = {aBytes.data(), static_cast<RwUInt32>(aBytes.size())};
  RwStream* pIn = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sIn);
  // FindChunk consumes the matrix header, so the read that follows starts at the struct header.
  ASSERT_TRUE(RwStreamFindChunk(pIn, rwID_MATRIX, nullptr, nullptr));
  // With no destination given, the read creates the matrix, which this test then has to destroy.
  RwMatrix* pRead = RwMatrixStreamRead(pIn, nullptr);
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(pRead->flags, 0x3u);
  ExpectV3Near(pRead->right, m.right.x, m.right.y, m.right.z);
  ExpectV3Near(pRead->at, m.at.x, m.at.y, m.at.z);
  EXPECT_EQ(pRead->pos.z, 8.0f);
  RwMatrixDestroy(pRead);
  RwStreamClose(pIn, nullptr);
}

// The flags in memory are 0x20003, but only the 3 reaches the stream. Right.x is the first payload
// float, at byte 24 behind the two headers.
TEST_F(MatrixTest, IdentityFlaggedMatrixIsStoredAsTypeThree) {
  RwMatrix m;
  RwMatrixSetIdentity(&m);
  RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, nullptr);
  RwMatrixStreamWrite(&m, pOut);
  RwMemory sMemory = {nullptr, 0};
  RwStreamClose(pOut, &sMemory);
  RwInt32 iType = 0;
  RwReal fRightX = 0;
  std::memcpy(&iType, sMemory.pStart + 72, 4);
  std::memcpy(&fRightX, sMemory.pStart + 24, 4);
  EXPECT_EQ(iType, 3);
  EXPECT_NEAR(fRightX, 1.0f, kTol);
  RwFree(sMemory.pStart);
}

TEST_F(MatrixTest, BadMatrixChunksFail) {
  // uStructLength is what the header claims and uPayloadBytes what really follows it, so the two
  // can disagree. A uStamp of 0 means that no bytes are written at all.
  struct Case {
    const char* pszName;
    RwUInt32 uStructLength;
    RwUInt32 uStamp;
    size_t uPayloadBytes;
    RwInt32 iPlugin;
    RwInt32 iCode;
  };
  const Case aCases[] = {
      {"short struct", 40, 0x1005FFFF, 40, 0, static_cast<RwInt32>(0x8000001Au)},
      {"struct past the data", 52, 0x1005FFFF, 20, 1, 0x05},
      {"version outside", 52, 0x2005FFFF, 52, 0, static_cast<RwInt32>(0x80000004u)},
      {"no struct at all", 0, 0, 0, 1, 0x05},
  };
  for (const Case& c : aCases) {
    std::vector<RwUInt8> aBytes;
    if (c.uStamp != 0) {
      PutWord(aBytes, 0x01);
      PutWord(aBytes, c.uStructLength);
      PutWord(aBytes, c.uStamp);
      aBytes.resize(aBytes.size() + c.uPayloadBytes, 0);
    }
    RwMemory sIn = {aBytes.data(), static_cast<RwUInt32>(aBytes.size())};
    RwStream* pIn = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sIn);
    RwMatrix m;
    EXPECT_EQ(RwMatrixStreamRead(pIn, &m), nullptr) << c.pszName;
    const RwError sError = TakeError();
    EXPECT_TRUE(ErrorIs(sError, c.iPlugin, c.iCode)) << c.pszName << ": " << std::hex << sError.iErrorCode;
    RwStreamClose(pIn, nullptr);
  }

  // A longer struct is read for its first 52 bytes and the rest passed over.
  std::vector<RwUInt8> aLong;
  PutWord(aLong, 0x01);
  PutWord(aLong, 60);
  PutWord(aLong, 0x1005FFFF);
  aLong.resize(aLong.size() + 60, 0);
  PutWord(aLong, 0xCAFE);
  RwMemory sIn = {aLong.data(), static_cast<RwUInt32>(aLong.size())};
  RwStream* pIn = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sIn);
  RwMatrixChunkInfo sInfo;
  RwInt32 iBytes = 0;
  ASSERT_EQ(RwMatrixChunkInfoRead(pIn, &sInfo, &iBytes), pIn);
  // The count covers the skipped tail too: 12 + 60 = 72, not 12 + 52. The next read must therefore
  // land on the marker word.
  EXPECT_EQ(iBytes, 72);
  RwUInt32 uNext = 0;
  RwStreamRead(pIn, &uNext, 4);
  EXPECT_EQ(uNext, 0xCAFEu);
  RwStreamClose(pIn, nullptr);
}

// The product written to a third matrix and the product written over an operand are the
// same bits, row by row, for awkward values (signed zeros, tiny and huge, rounding ties).
TEST_F(MatrixTest, ProductIsTheSameBitsWhereverItIsWritten) {
  std::vector<RwMatrix> am;
  const float af[] = {0.1f, -0.0f, 1e-38f, 3.4e38f, -7.25f, 1.0f / 3.0f, 16777217.0f, -1e-7f};
  for (int k = 0; k < 8; ++k) {
    RwMatrix m = General();
    // Each matrix starts at a different place in the table and scales entries by 1, 2 or 3. With k
    // = 1, f(2) is 3.4e38 * 3, which overflows to infinity, so infinities and NaNs also reach the
    // products.
    auto f = [&](int i) { return af[(k + i) % 8] * static_cast<float>(1 + (i % 3)); };
    m.right = {f(0), f(1), f(2)};
    m.up = {f(3), f(4), f(5)};
    m.at = {f(6), f(7), f(1)};
    m.pos = {f(2), f(5), f(3)};
    m.pad1 = m.pad2 = m.pad3 = 0x7fc00001u;  // a NaN's bits in the padding change nothing
    am.push_back(m);
  }
  for (const RwMatrix& a : am) {
    for (const RwMatrix& b : am) {
      RwMatrix sApart;
      RwMatrixMultiplyPortable(&sApart, &a, &b);
      // Clearing the flags on both sides leaves only the rows to be judged.
      sApart.flags = 0;
      RwMatrix sOverA = a;
      // The output is also the left operand, so an element stored too early would spoil the rest
      // of its row.
      RwMatrixMultiplyPortable(&sOverA, &sOverA, &b);
      sOverA.flags = 0;
      ExpectSameMatrix(sApart, sOverA);
    }
  }
}
