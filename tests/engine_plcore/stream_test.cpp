// Streams, chunk headers and stamps, string chunks, and the file and string interfaces.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/os/os.h"
#include "tests/engine_plcore/engine_fixture.h"

namespace {

// Drives the stream API end to end over memory, files and caller callbacks, then the chunk, string
// and path helpers built around it. Tests on this fixture run with a started engine, while the
// stamp, string-function and path tests use plain TEST. Read tests mostly lay out bytes with
// PutHeader and PutWord or capture them with Written, open them through OpenRead, and check both
// the return value and the recorded error. An error is compared as a pair: a first number of 0 or
// 1, and a code. Buffers handed out by a closing write stream must be released with RwFree, and
// strings allocated by a reader with RwStringDestroy.
class StreamTest : public StartedEngine {};

// Expected with first number 1, while the two codes below, which have the top bit set, are
// expected with first number 0.
constexpr RwInt32 kEndOfStream = 0x05;
const RwInt32 kRead = static_cast<RwInt32>(0x8000001Au);
const RwInt32 kBadVersion = static_cast<RwInt32>(0x80000004u);

// Runs fn on a fresh write stream and returns what it wrote.
template <typename Fn>
std::vector<RwUInt8> Written(Fn fn) {
  // With no memory block passed in, the write stream allocates and grows its own buffer.
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, nullptr);
  // An EXPECT, because the ASSERT macros can only be used in functions that return void.
  EXPECT_NE(pStream, nullptr);
  fn(pStream);
  RwMemory sMemory = {nullptr, 0};
  // Closing hands the stream's buffer to sMemory, and with it the duty to free it. The bytes are
  // therefore copied into the vector before RwFree.
  EXPECT_TRUE(RwStreamClose(pStream, &sMemory));
  std::vector<RwUInt8> aBytes(sMemory.pStart, sMemory.pStart + sMemory.uLength);
  RwFree(sMemory.pStart);
  return aBytes;
}

}  // namespace

TEST(LibraryStamp, EncodesAndDecodesAsTheFilesDo) {
  // The low half of the stamp is the build and the high half the packed version. 0x34005 less
  // 0x30000 leaves 0x4005; 0x4000 shifted left by 14 gives 0x10000000 and 0x05 shifted left by 16
  // gives 0x00050000, which with 0xFFFF make 0x1005FFFF.
  EXPECT_EQ(RwLibraryStampMake(0x34005, 0xFFFF), 0x1005FFFFu);
  struct {
    RwUInt32 uStamp, uVersion, uBuild;
  } const aCases[] = {
      {0x310, 0x31000, 0},             // old style: no build
      {0x340, 0x34000, 0},
      {0x1005FFFF, 0x34005, 0xFFFF},
      {0x0C02FFFF, 0x33002, 0xFFFF},
  };
  // Old-style stamps are the version without its last two hex digits, so 0x310 shifted left by 8
  // is 0x31000.
  for (const auto& c : aCases) {
    RwUInt32 uVersion = 0;
    // Starts at 1 so that an old-style stamp passes only if the decoder really stores 0.
    RwUInt32 uBuild = 1;
    RwLibraryStampDecode(c.uStamp, &uVersion, &uBuild);
    EXPECT_EQ(uVersion, c.uVersion) << std::hex << c.uStamp;
    EXPECT_EQ(uBuild, c.uBuild) << std::hex << c.uStamp;
  }
  // The accepted window is closed at both ends: 0x31000 and 0x34005 pass, and the value one step
  // outside each is refused.
  EXPECT_TRUE(RwLibraryVersionAccepted(0x31000));
  EXPECT_TRUE(RwLibraryVersionAccepted(0x34005));
  EXPECT_FALSE(RwLibraryVersionAccepted(0x30FFF));
  EXPECT_FALSE(RwLibraryVersionAccepted(0x34006));
}

TEST_F(StreamTest, MemoryWriteGrowsBy512ThenByTheRequest) {
  std::vector<RwUInt8> aData(700);
  for (size_t i = 0; i < aData.size(); ++i) {
    // The multiplier is odd, so the byte pattern repeats only after 256 bytes and a piece copied
    // to a wrong offset shows up.
    aData[i] = static_cast<RwUInt8>(i * 7);
  }
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, nullptr);
  ASSERT_NE(pStream, nullptr);
  ASSERT_EQ(RwStreamWrite(pStream, aData.data(), 700), pStream);
  // 512 plus the 700 bytes requested. The capacity runs ahead of the content, which is why the
  // length after closing is checked separately as 700.
  EXPECT_EQ(pStream->uData.sMemory.uCapacity, 1212u);
  RwMemory sMemory = {nullptr, 0};
  ASSERT_TRUE(RwStreamClose(pStream, &sMemory));
  ASSERT_EQ(sMemory.uLength, 700u);
  EXPECT_EQ(std::memcmp(sMemory.pStart, aData.data(), 700), 0);
  RwFree(sMemory.pStart);
}

// Written in many small pieces, a memory stream grows by half its size at a time once it is
// large: a few reallocations for a megabyte, not one for every piece.
TEST_F(StreamTest, MemoryWriteInManyPiecesGrowsByHalfItsSize) {
  std::vector<RwUInt8> aPiece(1000);
  for (size_t i = 0; i < aPiece.size(); ++i) {
    aPiece[i] = static_cast<RwUInt8>(i * 13);
  }
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, nullptr);
  ASSERT_NE(pStream, nullptr);
  int iGrowths = 0;
  // Starting from 0 counts the first capacity seen as a growth, and the 4096 threshold below keeps
  // that one out of the half-size check.
  RwUInt32 uCapacity = 0;
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(RwStreamWrite(pStream, aPiece.data(), 1000), pStream);
    const RwUInt32 uNow = pStream->uData.sMemory.uCapacity;
    if (uNow != uCapacity) {
      ++iGrowths;
      // From 4096 up, half the capacity is at least 2048, so one step always has room for a
      // 1000-byte piece and the new size is exact, for example 4096 to 6144.
      if (uCapacity >= 4096) {
        EXPECT_EQ(uNow, uCapacity + uCapacity / 2);
      }
      uCapacity = uNow;
    }
  }
  // Growing by half from 4096 passes 1,000,000 after 14 steps, which leaves ample room for the
  // smaller early ones. Growth by a fixed small amount would break this limit.
  EXPECT_LT(iGrowths, 30);
  RwMemory sMemory = {nullptr, 0};
  ASSERT_TRUE(RwStreamClose(pStream, &sMemory));
  ASSERT_EQ(sMemory.uLength, 1000000u);
  // Offset 999000 is where the thousandth piece starts, so this checks data written after the last
  // of the reallocations.
  EXPECT_EQ(std::memcmp(sMemory.pStart + 999000, aPiece.data(), 1000), 0);
  RwFree(sMemory.pStart);
}

TEST_F(StreamTest, ShortMemoryReadsReportTheEnd) {
  std::vector<RwUInt8> aBytes(20, 0x5A);
  RwStream* pStream = OpenRead(aBytes);
  ASSERT_NE(pStream, nullptr);
  RwUInt8 aBuffer[12];
  ASSERT_EQ(RwStreamRead(pStream, aBuffer, 12), 12u);
  // Only 8 of the 20 bytes are left. A raw read delivers what there is, returns that count and
  // still records the end of the stream.
  EXPECT_EQ(RwStreamRead(pStream, aBuffer, 12), 8u);
  EXPECT_TRUE(ErrorIs(TakeError(), 1, kEndOfStream));
  RwStreamClose(pStream, nullptr);

  pStream = OpenRead(aBytes);
  RwStreamSkip(pStream, 12);
  RwInt32 aiWords[3];
  // Typed reads are all or nothing: 12 bytes asked with 8 left gives null rather than a count. The
  // failed read also uses up those 8 bytes, since the one-byte skip that follows finds nothing.
  EXPECT_EQ(RwStreamReadInt32(pStream, aiWords, 12), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 1, kEndOfStream));
  EXPECT_EQ(RwStreamSkip(pStream, 1), nullptr);  // at the end already
  EXPECT_TRUE(ErrorIs(TakeError(), 1, kEndOfStream));
  RwStreamClose(pStream, nullptr);
}

TEST_F(StreamTest, ReadStreamsOverCallerMemoryAreNotWritten) {
  RwUInt8 aFixed[8] = {};
  // The block is an array on the stack, so the stream must not reallocate or free it. The caller
  // keeps ownership throughout.
  RwMemory sMemory = {aFixed, sizeof(aFixed)};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  ASSERT_NE(pStream, nullptr);
  EXPECT_EQ(RwStreamWrite(pStream, "x", 1), nullptr);
  // The same code that opening a stream with a bad access value records.
  EXPECT_TRUE(ErrorIs(TakeError(), 1, 0x0D));
  RwStreamClose(pStream, nullptr);
}

TEST_F(StreamTest, OpenRefusesBadTypesAccessAndMissingFiles) {
  // Each call here has one fault of its own, so the code tells which check refused it: 0x0E for
  // the stream type, 0x0D for the access value.
  EXPECT_EQ(RwStreamOpen(9, rwSTREAMREAD, nullptr), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 1, 0x0E));
  // The access value is judged before the file is looked for; otherwise the missing file's code
  // would be recorded instead.
  EXPECT_EQ(RwStreamOpen(rwSTREAMFILENAME, 7, "whatever.bin"), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 1, 0x0D));
  EXPECT_EQ(RwStreamOpen(rwSTREAMMEMORY, 0, nullptr), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 1, 0x0D));
  EXPECT_EQ(RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, "no such folder\\no such file.dff"), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, static_cast<RwInt32>(0x80000002u)));
  // A memory read stream has no source without its block, so null is refused here, although a
  // write stream accepts it.
  EXPECT_EQ(RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, nullptr), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, static_cast<RwInt32>(0x80000016u)));
}

TEST_F(StreamTest, FileStreamsByNameAndByHandle) {
  // Game paths arrive with backslashes; the file interface turns them into native ones.
  std::filesystem::create_directory("sub");
  RwStream* pOut = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, "sub\\stream_test.bin");
  ASSERT_NE(pOut, nullptr);
  const RwReal afValues[3] = {1.5f, -2.0f, 3.25f};
  // The caller states the payload length in the header; here it is 12 bytes, three 4-byte reals.
  // The header itself takes another 12 bytes.
  ASSERT_NE(RwStreamWriteChunkHeader(pOut, rwID_STRUCT, sizeof(afValues), rwLIBRARYVERSION, rwLIBRARYBUILD), nullptr);
  ASSERT_NE(RwStreamWriteReal(pOut, afValues, sizeof(afValues)), nullptr);
  ASSERT_TRUE(RwStreamClose(pOut, nullptr));

  EXPECT_TRUE(RwOsGetFileInterface()->pfnExists("sub\\stream_test.bin"));
  EXPECT_FALSE(RwOsGetFileInterface()->pfnExists("sub\\not_there.bin"));

  RwStream* pIn = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, "sub\\stream_test.bin");
  ASSERT_NE(pIn, nullptr);
  RwUInt32 uLength = 0;
  RwUInt32 uVersion = 0;
  // On success the stream stands at the first payload byte, so the reals can be read straight
  // away. The version comes back decoded, not as the packed stamp.
  ASSERT_TRUE(RwStreamFindChunk(pIn, rwID_STRUCT, &uLength, &uVersion));
  EXPECT_EQ(uLength, sizeof(afValues));
  EXPECT_EQ(uVersion, 0x34005u);
  RwReal afRead[3];
  ASSERT_NE(RwStreamReadReal(pIn, afRead, sizeof(afRead)), nullptr);
  EXPECT_EQ(std::memcmp(afRead, afValues, sizeof(afValues)), 0);
  RwUInt8 uByte;
  // Header and payload were the whole file, so even one more byte is past the end. This also shows
  // that closing the written stream added nothing.
  EXPECT_EQ(RwStreamRead(pIn, &uByte, 1), 0u);
  EXPECT_TRUE(ErrorIs(TakeError(), 1, kEndOfStream));
  ASSERT_TRUE(RwStreamClose(pIn, nullptr));

  // std::fopen does not go through the file interface, so the path needs a forward slash to work
  // on every platform.
  std::FILE* pFile = std::fopen("sub/stream_test.bin", "rb");
  ASSERT_NE(pFile, nullptr);
  RwStream* pHandleStream = RwStreamOpen(rwSTREAMFILE, rwSTREAMREAD, pFile);
  ASSERT_NE(pHandleStream, nullptr);
  // Steps over the 12-byte header by hand, which leaves the first real, 1.5, next in line.
  ASSERT_NE(RwStreamSkip(pHandleStream, 12), nullptr);
  RwReal fFirst = 0;
  ASSERT_NE(RwStreamReadReal(pHandleStream, &fFirst, 4), nullptr);
  EXPECT_EQ(fFirst, 1.5f);
  ASSERT_TRUE(RwStreamClose(pHandleStream, nullptr));
  EXPECT_EQ(std::fclose(pFile), 0);  // the caller's handle stayed open
  // The streams and the handle are all closed by now; Windows refuses to delete a file that is
  // still open.
  std::filesystem::remove_all("sub");
}

TEST_F(StreamTest, CustomStreamsCallTheCallersFunctions) {
  struct Sink {
    std::vector<RwUInt8> aBytes;
    size_t uReadAt = 0;
    bool bClosed = false;
  } sSink;
  RwStreamCustom sCustom = {};
  // The callbacks are lambdas without captures, as plain function pointers require, so they reach
  // the sink only through this pointer.
  sCustom.pData = &sSink;
  sCustom.pfnClose = [](void* p) -> RwBool {
    static_cast<Sink*>(p)->bClosed = true;
    return TRUE;
  };
  sCustom.pfnWrite = [](void* p, const void* pBuffer, RwUInt32 uLength) -> RwBool {
    const RwUInt8* pBytes = static_cast<const RwUInt8*>(pBuffer);
    static_cast<Sink*>(p)->aBytes.insert(static_cast<Sink*>(p)->aBytes.end(), pBytes, pBytes + uLength);
    return TRUE;
  };
  sCustom.pfnRead = [](void* p, void* pBuffer, RwUInt32 uLength) -> RwUInt32 {
    Sink* pSink = static_cast<Sink*>(p);
    const size_t uLeft = pSink->aBytes.size() - pSink->uReadAt;
    // Clamps the request to what is stored: asked for 12 with 8 left, it copies 8 and returns 8.
    const RwUInt32 uCount = uLength < uLeft ? uLength : static_cast<RwUInt32>(uLeft);
    std::memcpy(pBuffer, pSink->aBytes.data() + pSink->uReadAt, uCount);
    pSink->uReadAt += uCount;
    return uCount;
  };
  sCustom.pfnSkip = [](void* p, RwUInt32 uLength) -> RwBool {
    static_cast<Sink*>(p)->uReadAt += uLength;
    return TRUE;
  };
  RwStream* pStream = RwStreamOpen(rwSTREAMCUSTOM, rwSTREAMWRITE, &sCustom);
  ASSERT_NE(pStream, nullptr);
  ASSERT_NE(RwStringStreamWrite("hello", pStream), nullptr);
  ASSERT_TRUE(RwStreamClose(pStream, nullptr));
  EXPECT_TRUE(sSink.bClosed);
  // A 12-byte header, then "hello" with its terminator, 6 bytes, padded to 8.
  EXPECT_EQ(sSink.aBytes.size(), 12u + 8u);

  // The same sink serves as the source. Writing never moved uReadAt, so reading begins at the
  // header.
  pStream = RwStreamOpen(rwSTREAMCUSTOM, rwSTREAMREAD, &sCustom);
  // A null destination makes the reader allocate the string, and the caller must destroy it.
  RwChar* pszRead = RwStringStreamRead(nullptr, pStream);
  ASSERT_NE(pszRead, nullptr);
  EXPECT_STREQ(pszRead, "hello");
  RwStringDestroy(pszRead);
  RwStreamClose(pStream, nullptr);
}

TEST_F(StreamTest, FindChunkSkipsOtherChunksAndChecksTheVersion) {
  std::vector<RwUInt8> aBytes;
  PutHeader(aBytes, 0x01, 24);
  for (int i = 0; i < 24; ++i) {
    aBytes.push_back(0x01);
  }
  // Carries the old-style stamp of the lowest accepted version, so it also checks that such stamps
  // are decoded on this path.
  PutHeader(aBytes, 0x0E, 4, 0x310);
  PutWord(aBytes, 0xABCD);
  RwStream* pStream = OpenRead(aBytes);
  RwUInt32 uLength = 0;
  RwUInt32 uVersion = 0;
  ASSERT_TRUE(RwStreamFindChunk(pStream, 0x0E, &uLength, &uVersion));
  EXPECT_EQ(uLength, 4u);
  EXPECT_EQ(uVersion, 0x31000u);
  // 48 is the first chunk's header and payload plus the second header: the stream stops before the
  // payload, not after it.
  EXPECT_EQ(pStream->uData.sMemory.uPosition, 12u + 24u + 12u);
  RwStreamClose(pStream, nullptr);

  struct Case {
    const char* pszName;
    std::vector<RwUInt8> aBytes;
    RwInt32 iPlugin;
    RwInt32 iCode;
  };
  std::vector<Case> aCases;
  {
    Case c{"version 0x34006", {}, 0, kBadVersion};
    PutHeader(c.aBytes, 0x0E, 0, RwLibraryStampMake(0x34006, 0xFFFF));
    aCases.push_back(c);
  }
  {
    Case c{"version below the window", {}, 0, kBadVersion};
    // Decodes to 0x30F00, just under the lowest accepted 0x31000.
    PutHeader(c.aBytes, 0x0E, 0, 0x30F);
    aCases.push_back(c);
  }
  {
    // Six bytes, half of a header: the type is complete but the length is cut in the middle.
    Case c{"truncated header", {0x0E, 0x00, 0x00, 0x00, 0x04, 0x00}, 1, kEndOfStream};
    aCases.push_back(c);
  }
  {
    Case c{"skipped chunk larger than the stream", {}, 1, kEndOfStream};
    // Read as a signed number this length is -16, so a signed comparison would let the skip
    // through. The wanted chunk follows so that a wrong skip could still find it.
    PutHeader(c.aBytes, 0x01, 0xFFFFFFF0u);
    PutHeader(c.aBytes, 0x0E, 0);
    aCases.push_back(c);
  }
  {
    Case c{"empty stream", {}, 1, kEndOfStream};
    aCases.push_back(c);
  }
  for (Case& c : aCases) {
    RwStream* pIn = OpenRead(c.aBytes);
    // Opening has to succeed even for the empty stream; the failure must come from the search.
    ASSERT_NE(pIn, nullptr) << c.pszName;
    EXPECT_FALSE(RwStreamFindChunk(pIn, 0x0E, &uLength, &uVersion)) << c.pszName;
    // Taken once and kept, because both the comparison and the failure message use it.
    const RwError sError = TakeError();
    EXPECT_TRUE(ErrorIs(sError, c.iPlugin, c.iCode)) << c.pszName << ": " << std::hex << sError.iErrorCode;
    RwStreamClose(pIn, nullptr);
  }
}

TEST_F(StreamTest, ChunkHeaderInfoMarksContainers) {
  std::vector<RwUInt8> aBytes;
  // Both chunks have length 0, so the second header directly follows the first and the two reads
  // need no skip between them.
  PutHeader(aBytes, 0x10, 0);
  PutHeader(aBytes, 0x02, 0);
  RwStream* pStream = OpenRead(aBytes);
  RwChunkHeaderInfo sInfo;
  ASSERT_NE(RwStreamReadChunkHeaderInfo(pStream, &sInfo), nullptr);
  EXPECT_EQ(sInfo.uType, 0x10u);
  EXPECT_TRUE(sInfo.bIsComplex);
  EXPECT_EQ(sInfo.uBuildNum, 0xFFFFu);
  ASSERT_NE(RwStreamReadChunkHeaderInfo(pStream, &sInfo), nullptr);
  EXPECT_FALSE(sInfo.bIsComplex);
  RwStreamClose(pStream, nullptr);
}

TEST_F(StreamTest, StringChunkSizesAndBytes) {
  // The size is the text plus its terminator, rounded up to a multiple of 4, without the header:
  // "abc" takes 4, while "abcd" needs 5 and takes 8. Null counts as an empty string.
  EXPECT_EQ(RwStringStreamGetSize("abc"), 4u);
  EXPECT_EQ(RwStringStreamGetSize("abcd"), 8u);
  EXPECT_EQ(RwStringStreamGetSize(""), 4u);
  EXPECT_EQ(RwStringStreamGetSize(nullptr), 4u);
  const std::vector<RwUInt8> aBytes = Written([](RwStream* p) { RwStringStreamWrite("abcd", p); });
  std::vector<RwUInt8> aExpected;
  PutHeader(aExpected, 0x02, 8);
  // The padding must be written as zeros, because the whole chunk is compared byte for byte.
  const RwUInt8 aPayload[] = {'a', 'b', 'c', 'd', 0, 0, 0, 0};
  aExpected.insert(aExpected.end(), aPayload, aPayload + sizeof(aPayload));
  EXPECT_EQ(aBytes, aExpected);
  const std::vector<RwUInt8> aNull = Written([](RwStream* p) { RwStringStreamWrite(nullptr, p); });
  EXPECT_EQ(aNull.size(), 16u);
}

TEST_F(StreamTest, StringChunksReadBackNarrowAndWide) {
  std::vector<RwUInt8> aBytes;
  PutHeader(aBytes, 0x01, 4);  // skipped on the way to the string
  PutWord(aBytes, 0);
  const std::string sLong(150, 'q');  // more than one 64-byte piece
  // 150 characters and a terminator make 151 bytes, padded to 152: two pieces of 64 and one of 24.
  const std::vector<RwUInt8> aNarrow = Written([&](RwStream* p) { RwStringStreamWrite(sLong.c_str(), p); });
  aBytes.insert(aBytes.end(), aNarrow.begin(), aNarrow.end());
  PutHeader(aBytes, 0x13, 8);  // "Hi!" in 16-bit characters and a terminator
  // Each character is stored low byte first. The high bytes 0x01 and 0x02 are dropped on reading,
  // so 0x0148 comes back as 'H'.
  const RwUInt8 aWide[] = {'H', 0x01, 'i', 0x02, '!', 0, 0, 0};
  aBytes.insert(aBytes.end(), aWide, aWide + sizeof(aWide));
  RwStream* pStream = OpenRead(aBytes);
  RwChar* pszFirst = RwStringStreamRead(nullptr, pStream);
  ASSERT_NE(pszFirst, nullptr);
  EXPECT_EQ(std::string(pszFirst), sLong);
  RwStringDestroy(pszFirst);
  RwChar szWide[8];
  // This read starts where the first one stopped, so the narrow string's padding must have been
  // consumed too. Given a buffer, the reader returns it and there is nothing to destroy.
  ASSERT_EQ(RwStringStreamRead(szWide, pStream), szWide);
  EXPECT_STREQ(szWide, "Hi!");
  RwStreamClose(pStream, nullptr);
}

TEST_F(StreamTest, StringChunksIntoFixedBuffersAreBounded) {
  const std::vector<RwUInt8> aChunk = Written([](RwStream* p) { RwStringStreamWrite("a name that is too long", p); });
  std::vector<RwUInt8> aBytes = aChunk;
  RwChar szSmall[8] = {};
  RwStream* pStream = OpenRead(aBytes);
  // The payload is 24 bytes, 23 characters and a terminator. A buffer of 8 makes the read fail
  // instead of cutting the text short.
  EXPECT_EQ(RwStringStreamReadBounded(szSmall, sizeof(szSmall), pStream), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, kRead));
  RwStreamClose(pStream, nullptr);

  // The exact fit, 24 bytes for 24: the limit itself must still be accepted.
  RwChar szExact[24] = {};
  pStream = OpenRead(aBytes);
  ASSERT_EQ(RwStringStreamReadBounded(szExact, sizeof(szExact), pStream), szExact);
  EXPECT_STREQ(szExact, "a name that is too long");
  RwStreamClose(pStream, nullptr);

  // A payload claimed beyond the data, and a chunk without its terminator.
  std::vector<RwUInt8> aLying;
  // Claims almost 2 GB with 4 bytes behind it. The reader must return null rather than a partly
  // filled string.
  PutHeader(aLying, 0x02, 0x7FFFFFF0u);
  PutWord(aLying, 0x41414141);
  pStream = OpenRead(aLying);
  EXPECT_EQ(RwStringStreamRead(nullptr, pStream), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, kRead));
  RwStreamClose(pStream, nullptr);

  std::vector<RwUInt8> aUnterminated;
  PutHeader(aUnterminated, 0x02, 4);
  // The low byte is stored first, so the payload reads 'A', 'B', 'C', 'D' and fills its 4 bytes.
  // The terminator has to come from the reader, in a fifth byte.
  PutWord(aUnterminated, 0x44434241);
  pStream = OpenRead(aUnterminated);
  RwChar* pszRead = RwStringStreamRead(nullptr, pStream);
  ASSERT_NE(pszRead, nullptr);
  EXPECT_STREQ(pszRead, "ABCD");
  RwStringDestroy(pszRead);
  RwStreamClose(pStream, nullptr);

  std::vector<RwUInt8> aOldVersion;
  PutHeader(aOldVersion, 0x02, 4, 0x300);
  PutWord(aOldVersion, 0);
  pStream = OpenRead(aOldVersion);
  EXPECT_EQ(RwStringStreamRead(nullptr, pStream), nullptr);
  // A refused version keeps its own code and is not turned into the read error used for bad
  // payloads.
  EXPECT_TRUE(ErrorIs(TakeError(), 0, kBadVersion));
  RwStreamClose(pStream, nullptr);
}

TEST_F(StreamTest, TypedWritesLeaveTheCallersDataAndRoundTrip) {
  std::vector<RwReal> afValues(100);
  for (size_t i = 0; i < afValues.size(); ++i) {
    afValues[i] = static_cast<RwReal>(i) * 0.5f;
  }
  // Kept to show that writing in pieces leaves the caller's array as it was.
  const std::vector<RwReal> afCopy = afValues;
  const RwInt16 aiShorts[3] = {-1, 2, 300};
  const std::vector<RwUInt8> aBytes = Written([&](RwStream* p) {
    // The length is in bytes, not elements: 100 reals of 4 bytes, written as 256 and then 144.
    RwStreamWriteReal(p, afValues.data(), 400);  // crosses the 256-byte pieces
    RwStreamWriteInt16(p, aiShorts, sizeof(aiShorts));
  });
  EXPECT_EQ(afValues, afCopy);
  // 400 bytes of reals and 6 of shorts, with no padding between or after them.
  ASSERT_EQ(aBytes.size(), 406u);
  std::vector<RwUInt8> aRead = aBytes;
  RwStream* pStream = OpenRead(aRead);
  std::vector<RwReal> afBack(100);
  ASSERT_NE(RwStreamReadReal(pStream, afBack.data(), 400), nullptr);
  EXPECT_EQ(afBack, afValues);
  RwInt16 aiBack[3];
  ASSERT_NE(RwStreamReadInt16(pStream, aiBack, sizeof(aiBack)), nullptr);
  // 300 is 0x012C, whose two bytes differ, so swapped bytes would show here; with -1 they would
  // not.
  EXPECT_EQ(aiBack[2], 300);
  RwStreamClose(pStream, nullptr);
}

TEST(StringFunctions, EngineRoutinesAreAsciiOnly) {
  RwStringFunctions sFuncs;
  RwStringInstallDefaultFunctions(&sFuncs);
  const RwChar* pszPath = "a\\b\\c.txd";
  // The backslashes stand at indices 1 and 3 and the terminator at 9, which tells a search from
  // the left from one from the right.
  EXPECT_EQ(sFuncs.pfnStrrchr(pszPath, '\\'), pszPath + 3);
  EXPECT_EQ(sFuncs.pfnStrchr(pszPath, '\\'), pszPath + 1);
  EXPECT_EQ(sFuncs.pfnStrrchr(pszPath, '\0'), pszPath + 9);  // the terminator counts
  EXPECT_EQ(sFuncs.pfnStrchr(pszPath, 'z'), nullptr);
  EXPECT_EQ(sFuncs.pfnStricmp("Stadium", "sTADIUM"), 0);
  EXPECT_LT(sFuncs.pfnStricmp("abc", "ABD"), 0);
  EXPECT_GT(sFuncs.pfnStricmp("abcd", "ABC"), 0);
  // Null compares as equal to anything tried here, so a result of 0 does not prove that two
  // strings match.
  EXPECT_EQ(sFuncs.pfnStricmp(nullptr, "x"), 0);
  // A writable array, because both conversions work in place, the second on the first one's
  // result. The last byte lies outside ASCII and must survive both.
  RwChar szText[] = "Mixed Case 123 \xC9";
  EXPECT_STREQ(sFuncs.pfnStrupr(szText), "MIXED CASE 123 \xC9");
  EXPECT_STREQ(sFuncs.pfnStrlwr(szText), "mixed case 123 \xC9");
  EXPECT_EQ(sFuncs.pfnStrupr(nullptr), nullptr);
  RwChar szOut[32];
  sFuncs.pfnSprintf(szOut, "%d-%s", 42, "x");
  EXPECT_STREQ(szOut, "42-x");
  int iValue = 0;
  EXPECT_EQ(sFuncs.pfnSscanf("17", "%d", &iValue), 1);
  EXPECT_EQ(iValue, 17);
}

TEST(OsFunctions, AbsolutePathsAndTime) {
  // A path is absolute if it starts with a backslash, or with a letter followed by a colon; no
  // slash is needed after the colon. A digit, or a colon further along, does not count.
  EXPECT_TRUE(RwOsPathIsAbsolute("\\Data\\x.dff"));
  EXPECT_TRUE(RwOsPathIsAbsolute("C:\\Data"));
  EXPECT_TRUE(RwOsPathIsAbsolute("z:x"));
  EXPECT_FALSE(RwOsPathIsAbsolute("Data\\a:b"));
  EXPECT_FALSE(RwOsPathIsAbsolute("1:"));
  EXPECT_FALSE(RwOsPathIsAbsolute(""));
  RwChar szTime[64];
  EXPECT_EQ(RwOsGetTimeString(szTime, sizeof(szTime)), szTime);
  EXPECT_GT(std::strlen(szTime), 10u);
  RwChar szTiny[4];
  // A buffer too small for the text gives null, not a shortened time.
  EXPECT_EQ(RwOsGetTimeString(szTiny, sizeof(szTiny)), nullptr);
}
