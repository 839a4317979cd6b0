// Lights: defaults, cone, colour and radius, and the light chunk with the bad inputs a file
// can hold.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/engine_world/world_fixture.h"

namespace {

// These tests make lights through the engine API, check the fields each call leaves behind, and
// pass lights through memory streams in both directions. Chunks come either from the library's own
// writer or from the hand builders below, which can also produce damaged input. Tests that read a
// chunk by hand start inside the light header, where RpLightStreamRead expects the stream to
// stand.
class LightTest : public WorldEngine {
 protected:
  // Reads straight from the struct header, with no search for rwID_LIGHT, because the built bytes
  // leave the outer header out. The stream is closed whether or not the read worked; a light that
  // comes back belongs to the caller.
  static RpLight* ReadLightBody(WorldBytes& bytes) {
    RwMemory sMemory;
    RwStream* pStream = ReadStream(bytes, &sMemory);
    RpLight* pLight = RpLightStreamRead(pStream);
    RwStreamClose(pStream, nullptr);
    return pLight;
  }
};

// Copies the bit pattern so that a float can be stored and compared as a chunk word exactly, NaN
// and infinity included.
RwInt32 LightRealBits(float f) {
  RwInt32 i;
  std::memcpy(&i, &f, 4);
  return i;
}

// A light chunk by hand (just inside its header): struct of the given size holding radius,
// colour, minus cosine and the type-and-flags word (bytes past 24 are 0x55), an empty extension.
WorldBytes LightChunkBody(RwUInt32 uStructBytes, float fRadius, float fRed, float fGreen, float fBlue, float fCone,
                          RwUInt32 uTypeAndFlags) {
  WorldBytes payload;
  for (float f : {fRadius, fRed, fGreen, fBlue, fCone}) {
    WorldEngine::PutWord(payload, LightRealBits(f));
  }
  WorldEngine::PutWord(payload, static_cast<RwInt32>(uTypeAndFlags));
  // Works both ways: 40 adds 16 filler bytes after the record, while 20 cuts off the
  // type-and-flags word. The header below states the same size, so a short struct is still a
  // well-formed chunk and only its content is too small.
  payload.resize(uStructBytes, 0x55);
  WorldBytes bytes;
  WorldEngine::PutHeader(bytes, rwID_STRUCT, uStructBytes);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  WorldEngine::PutHeader(bytes, rwID_EXTENSION, 0);
  return bytes;
}


// A good point light's chunk cut after the given number of bytes.
WorldBytes LightChunkCut(size_t uBytes) {
  // The whole body is 12 + 24 + 12 = 48 bytes. A cut at 30 leaves 18 of the 24 struct bytes; a cut
  // at 36 ends right after the struct, before the extension header.
  WorldBytes bytes = LightChunkBody(24, 1, 1, 1, 1, 1, 0x00800003u);
  bytes.resize(uBytes);
  return bytes;
}

TEST_F(LightTest, CreationDefaults) {
  // A known engine counter makes the stamp check below meaningful: with 7 here a new light must
  // hold 6, one behind, so it does not start out equal to the current value.
  RwEngineInstance->uLightFrame = 7;
  RpLight* pLight = RpLightCreate(rpLIGHTSPOT);
  ASSERT_NE(pLight, nullptr);
  EXPECT_EQ(pLight->sObject.sObject.uType, rpLIGHT);
  EXPECT_EQ(RpLightGetType(pLight), rpLIGHTSPOT);
  EXPECT_EQ(RpLightGetFlags(pLight), static_cast<RwUInt32>(rpLIGHTLIGHTATOMICS | rpLIGHTLIGHTWORLD));
  EXPECT_EQ(RpLightGetRadius(pLight), 0.0f);
  EXPECT_EQ(RpLightGetColor(pLight)->alpha, 1.0f);
  EXPECT_EQ(pLight->sObject.sObject.uPrivateFlags, rpLIGHTPRIVATENOCHROMA);  // white
  EXPECT_EQ(pLight->fMinusCosAngle, 1.0f);
  EXPECT_EQ(pLight->uLightFrame, 6);
  EXPECT_EQ(RpLightGetFrame(pLight), nullptr);
  EXPECT_EQ(RpLightGetClump(pLight), nullptr);
  EXPECT_TRUE(RpLightDestroy(pLight));
}

TEST_F(LightTest, ConeAngleIsKeptAsMinusCosineUpToARightAngle) {
  RpLight* pLight = RpLightCreate(rpLIGHTSPOT);
  ASSERT_NE(pLight, nullptr);
  // The float 1.5707964 lies just above a true right angle, so its cosine is about -4.37e-8 and
  // the stored negative is slightly positive. This is the largest angle the test expects to be
  // accepted.
  ASSERT_EQ(RpLightSetConeAngle(pLight, 1.5707964f), pLight);
  EXPECT_FLOAT_EQ(pLight->fMinusCosAngle, 4.371139e-8f);
  EXPECT_FLOAT_EQ(RpLightGetConeAngle(pLight), 1.5707964f);
  // A refused angle returns null and must leave the earlier value in place. NaN is in the list
  // because it compares false with both limits, so a plain range test can let it through.
  for (float fBad : {1.6f, -0.01f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(RpLightSetConeAngle(pLight, fBad), nullptr) << fBad;
    EXPECT_FLOAT_EQ(pLight->fMinusCosAngle, 4.371139e-8f) << fBad;
  }
  ASSERT_EQ(RpLightSetConeAngle(pLight, 0.0f), pLight);
  EXPECT_EQ(pLight->fMinusCosAngle, -1.0f);
  EXPECT_EQ(RpLightGetConeAngle(pLight), 0.0f);
  ASSERT_EQ(RpLightSetConeAngle(pLight, 1.0f), pLight);
  EXPECT_FLOAT_EQ(RpLightGetConeAngle(pLight), 1.0f);
  // Stored values beyond a cosine's range clamp.
  pLight->fMinusCosAngle = 1.5f;
  // The angle comes from an arc cosine, which has no result outside -1 to 1. A stored 1.5
  // therefore counts as 1 and gives pi, and -1.5 gives 0.
  EXPECT_FLOAT_EQ(RpLightGetConeAngle(pLight), 3.14159265f);
  pLight->fMinusCosAngle = -1.5f;
  EXPECT_EQ(RpLightGetConeAngle(pLight), 0.0f);
  RpLightDestroy(pLight);
}

TEST_F(LightTest, ColourSetsTheNoChromaFlagAndRadiusQueuesTheFrame) {
  RpLight* pLight = RpLightCreate(rpLIGHTPOINT);
  ASSERT_NE(pLight, nullptr);
  struct Case {
    RwRGBAReal sColour;
    RwUInt8 uNoChroma;
  };
  // The flag is 1 exactly when red, green and blue are equal; alpha plays no part. One light goes
  // through all four cases, so the flag has to be cleared as well as set: 1, 0, 0, 1.
  const Case aCases[] = {
      {{0.5f, 0.5f, 0.5f, 1.0f}, 1}, {{0.5f, 0.5f, 0.4f, 1.0f}, 0}, {{0.4f, 0.5f, 0.5f, 0.0f}, 0},
      {{0.0f, 0.0f, 0.0f, 0.3f}, 1},
  };
  for (const Case& c : aCases) {
    EXPECT_EQ(RpLightSetColor(pLight, &c.sColour), pLight);
    EXPECT_EQ(pLight->sObject.sObject.uPrivateFlags, c.uNoChroma) << c.sColour.blue;
    EXPECT_EQ(RpLightGetColor(pLight)->alpha, c.sColour.alpha);
  }

  // Without a frame only the radius changes.
  EXPECT_EQ(RpLightSetRadius(pLight, 12.0f), pLight);
  EXPECT_EQ(RpLightGetRadius(pLight), 12.0f);
  RwFrame* pFrame = RwFrameCreate();
  RpLightSetFrame(pLight, pFrame);
  // Attaching the light may itself mark the frame, so the dirty state is flushed and checked as
  // zero first. What is seen after the next radius change then comes from that change alone.
  RwFrameSyncDirty();
  EXPECT_EQ(RwFrameDirty(pFrame), 0u);
  RpLightSetRadius(pLight, 3.0f);
  EXPECT_NE(RwFrameDirty(pFrame), 0u);
  EXPECT_EQ(RpLightGetRadius(pLight), 3.0f);
  RpLightDestroy(pLight);
  // Destroying the light must unlink it from the frame's object list but not destroy the frame,
  // which the test still owns.
  EXPECT_TRUE(RwLinkListEmpty(&pFrame->sObjectList));
  RwFrameDestroy(pFrame);
}

TEST_F(LightTest, ChunkWritesTypeAndFlagsInTheLastWordAndReadsBack) {
  RpLight* pLight = RpLightCreate(rpLIGHTSPOT);
  ASSERT_NE(pLight, nullptr);
  RpLightSetFlags(pLight, 0x03);
  RpLightSetRadius(pLight, 25.0f);
  const RwRGBAReal sColour = {0.25f, 0.5f, 0.75f, 0.1f};
  RpLightSetColor(pLight, &sColour);
  RpLightSetConeAngle(pLight, 0.5f);
  WorldBytes bytes = Written([&](RwStream* pStream) { return RpLightStreamWrite(pLight, pStream) != nullptr; });
  // The size function leaves out the chunk's own 12-byte header, so 48 is reported for 60 bytes
  // written.
  ASSERT_EQ(bytes.size(), 12 + RpLightStreamGetSize(pLight));
  EXPECT_EQ(RpLightStreamGetSize(pLight), 12u + 24u + 12u);
  EXPECT_EQ(Word(bytes, 0), rwID_LIGHT);
  EXPECT_EQ(Word(bytes, 12), rwID_STRUCT);
  EXPECT_EQ(Word(bytes, 16), 24);
  EXPECT_EQ(Word(bytes, 24), LightRealBits(25.0f));
  EXPECT_EQ(Word(bytes, 28), LightRealBits(0.25f));
  // The type sits in the upper 16 bits and the flags in the lower: 0x81 for a spot light and
  // 0x0003 give 0x00810003. The word is at 44 because the struct's data starts at 24 and five
  // floats come before it.
  EXPECT_EQ(static_cast<RwUInt32>(Word(bytes, 44)), 0x00810003u);
  EXPECT_EQ(Word(bytes, 48), rwID_EXTENSION);

  RwMemory sMemory;
  RwStream* pStream = ReadStream(bytes, &sMemory);
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_LIGHT, nullptr, nullptr));
  RpLight* pRead = RpLightStreamRead(pStream);
  RwStreamClose(pStream, nullptr);
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(RpLightGetType(pRead), rpLIGHTSPOT);
  EXPECT_EQ(RpLightGetFlags(pRead), 3u);
  EXPECT_EQ(RpLightGetRadius(pRead), 25.0f);
  EXPECT_EQ(RpLightGetColor(pRead)->blue, 0.75f);
  EXPECT_EQ(RpLightGetColor(pRead)->alpha, 1.0f);  // not stored
  EXPECT_EQ(pRead->fMinusCosAngle, pLight->fMinusCosAngle);
  // The three colour parts differ, so the reader must have cleared the flag that a new white light
  // starts with.
  EXPECT_EQ(pRead->sObject.sObject.uPrivateFlags, 0);

  // The struct alone.
  pStream = ReadStream(bytes, &sMemory);
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_LIGHT, nullptr, nullptr));
  RpLightChunkInfo sInfo;
  RwInt32 iBytes = 0;
  EXPECT_EQ(RpLightChunkInfoRead(pStream, &sInfo, &iBytes), pStream);
  RwStreamClose(pStream, nullptr);
  // The count covers the struct header and its data, 12 + 24, and not the extension.
  EXPECT_EQ(iBytes, 36);
  EXPECT_EQ(sInfo.fGreen, 0.5f);
  EXPECT_EQ(sInfo.uTypeAndFlags, 0x00810003u);
  RpLightDestroy(pRead);
  RpLightDestroy(pLight);
}

TEST_F(LightTest, ChunkStructLongerThanItsRecordIsSkipped) {
  WorldBytes bytes = LightChunkBody(40, 2.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0x00800002u);
  // Something after the chunk that must be reached.
  PutHeader(bytes, rwID_STRUCT, 0);
  RwMemory sMemory;
  RwStream* pStream = ReadStream(bytes, &sMemory);
  // The reader has to move on by the length in the header, not by the 24 bytes it uses. Otherwise
  // it would look for the extension inside the 0x55 filler.
  RpLight* pLight = RpLightStreamRead(pStream);
  ASSERT_NE(pLight, nullptr);
  EXPECT_EQ(RpLightGetType(pLight), rpLIGHTPOINT);
  EXPECT_EQ(RpLightGetFlags(pLight), 2u);
  EXPECT_EQ(pLight->sObject.sObject.uPrivateFlags, rpLIGHTPRIVATENOCHROMA);
  EXPECT_TRUE(RwStreamFindChunk(pStream, rwID_STRUCT, nullptr, nullptr));
  RwStreamClose(pStream, nullptr);
  RpLightDestroy(pLight);
}

TEST_F(LightTest, BadChunksFailWithoutLeaving) {
  const float fNaN = std::numeric_limits<float>::quiet_NaN();
  const float fInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* pszWhat;
    WorldBytes bytes;
  };
  Case aCases[] = {
      {"type 0x83", LightChunkBody(24, 1, 1, 1, 1, 1, 0x00830003u)},
      {"type 0", LightChunkBody(24, 1, 1, 1, 1, 1, 0x00000003u)},
      {"type 3", LightChunkBody(24, 1, 1, 1, 1, 1, 0x00030003u)},
      {"NaN radius", LightChunkBody(24, fNaN, 1, 1, 1, 1, 0x00800003u)},
      {"infinite red", LightChunkBody(24, 1, fInf, 1, 1, 1, 0x00800003u)},
      {"NaN blue", LightChunkBody(24, 1, 1, 1, fNaN, 1, 0x00800003u)},
      {"infinite cone", LightChunkBody(24, 1, 1, 1, 1, -fInf, 0x00810003u)},
      {"short struct", LightChunkBody(20, 1, 1, 1, 1, 1, 0x00800003u)},
      {"cut struct", LightChunkCut(30)},
      {"no extension", LightChunkCut(36)},
      {"empty", WorldBytes()},
  };
  // One mark covers the loop and the old-stamp read after it, so memory kept by any of these
  // failures shows up in the last check.
  const MemoryMark sMark = Mark();
  for (Case& c : aCases) {
    EXPECT_EQ(ReadLightBody(c.bytes), nullptr) << c.pszWhat;
  }
  // An old stamp is refused with the version error.
  WorldBytes old = LightChunkBody(24, 1, 1, 1, 1, 1, 0x00800003u);
  const RwUInt32 uOldStamp = RwLibraryStampMake(0x30000, 0);
  // Offset 8 is the third word of the struct header, after its id and length, where the library
  // stamp is kept.
  std::memcpy(old.data() + 8, &uOldStamp, 4);
  RwError sError;
  // Fetched before the read so that the code checked below belongs to the old chunk and not to one
  // of the cases above.
  RwErrorGet(&sError);
  EXPECT_EQ(ReadLightBody(old), nullptr);
  RwErrorGet(&sError);
  EXPECT_EQ(sError.iErrorCode, E_RW_BADVERSION);
  EXPECT_EQ(TheCountedMemory().iLive, sMark.iLive);
}

// Lights still in a clump when the engine stops: the light module closes first and must not
// leave its clump pointing at a destroyed light.
TEST_F(LightTest, LightsLeftInClumpsAreReleasedAtClose) {
  RpClump* pClump = RpClumpCreate();
  ASSERT_NE(pClump, nullptr);
  RpClumpAddLight(pClump, RpLightCreate(rpLIGHTAMBIENT));
  RpClumpAddLight(pClump, RpLightCreate(rpLIGHTDIRECTIONAL));
  // The body ends with the clump and both lights still alive; their release is left to the engine
  // shutdown.
  EXPECT_EQ(RpClumpGetNumLights(pClump), 2);
}

}  // namespace
