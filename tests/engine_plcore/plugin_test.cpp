// The plugin registry: offsets, refusals, per-object step order and extension chunks.

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine_plcore/engine_fixture.h"

namespace {

// Drives the plugin registry by adding extensions to a 12-byte bare struct and checking the
// offsets, callback order and chunk bytes that result. The fixture's tests register between engine
// init and Start(), and only then size object buffers from the registry, because each new
// extension makes the struct larger. Stub callbacks append to one shared log, so a whole call
// sequence can be compared as a single list. The stream tests feed written or hand-built bytes
// back through the registry and check what was read, what was skipped and where the stream
// stopped.
constexpr RwInt32 kBareSize = 12;

// Entries are a short tag and a number: the extension's offset, except for "r", which carries the
// length the reader was given. SetUp empties the log, and tests that read chunks clear it again
// just before the read.
std::vector<std::string> s_aLog;

void* Construct(void* pObject, RwInt32 iOffset, RwInt32) {
  s_aLog.push_back("c" + std::to_string(iOffset));
  return pObject;
}
// Returning null is how a constructor reports failure. The call is logged first, so the test can
// see where the sequence broke.
void* ConstructFails(void*, RwInt32 iOffset, RwInt32) {
  s_aLog.push_back("fail" + std::to_string(iOffset));
  return nullptr;
}
void* Destruct(void* pObject, RwInt32 iOffset, RwInt32) {
  s_aLog.push_back("d" + std::to_string(iOffset));
  return pObject;
}
void* Copy(void* pDst, const void*, RwInt32 iOffset, RwInt32) {
  s_aLog.push_back("k" + std::to_string(iOffset));
  return pDst;
}

// A plugin whose data is the 4 bytes of its block.
RwStream* ReadWord(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32) {
  // Logging the length from the sub-chunk header shows both that the reader ran and what it was
  // handed.
  s_aLog.push_back("r" + std::to_string(iLength));
  return RwStreamReadInt32(pStream, reinterpret_cast<RwInt32*>(static_cast<RwUInt8*>(pObject) + iOffset), 4);
}
RwStream* WriteWord(RwStream* pStream, RwInt32, const void* pObject, RwInt32 iOffset, RwInt32) {
  return RwStreamWriteInt32(pStream, reinterpret_cast<const RwInt32*>(static_cast<const RwUInt8*>(pObject) + iOffset), 4);
}
RwInt32 SizeWord(const void* pObject, RwInt32 iOffset, RwInt32) {
  // Zero means "nothing to write".
  return *reinterpret_cast<const RwInt32*>(static_cast<const RwUInt8*>(pObject) + iOffset) != 0 ? 4 : 0;
}
// Logged with its offset, so a test can tell which extension was called and whether that came
// after the reads.
void* Always(void* pObject, RwInt32 iOffset, RwInt32) {
  s_aLog.push_back("a" + std::to_string(iOffset));
  return pObject;
}
// Accepting just one value of uExtra lets a test prove that the argument is passed through and
// that a refusal comes back to the caller.
void* Rights(void* pObject, RwInt32, RwInt32, RwUInt32 uExtra) { return uExtra == 7 ? pObject : nullptr; }

// Registers on a registry between init and open, then starts the engine.
class PluginTest : public ::testing::Test {
 protected:
  // Stops after init, because the tests still have to register their plugins before the engine is
  // opened.
  void SetUp() override {
    s_aLog.clear();
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  }
  // Called by each test once its registrations are done.
  void Start() {
    RwEngineOpenParams sParams = {nullptr};
    ASSERT_TRUE(RwEngineOpen(&sParams));
    ASSERT_TRUE(RwEngineStart());
  }
  void TearDown() override { StopTestEngine(); }

  // Every test gets a new fixture, and so an empty registry. As a member it also outlives
  // TearDown, which matters because terminating the engine writes to registries, as the last test
  // shows.
  RwPluginRegistry m_sReg = RW_PLUGINREGISTRY_INIT(kBareSize);
};

// Returns a copy, so the caller can free the stream's buffer straight afterwards.
std::vector<RwUInt8> MemoryBytes(const RwMemory& sMemory) {
  return std::vector<RwUInt8>(sMemory.pStart, sMemory.pStart + sMemory.uLength);
}

}  // namespace

// Extensions hold pointers: each starts on an 8-byte boundary, even after a bare struct of
// 12 bytes or an extension of 1, 3 or 12.
TEST_F(PluginTest, ExtensionsStartOnEightByteBoundariesAndEntriesKeepTheGivenSize) {
  const RwInt32 aiSizes[] = {1, 3, 8, 12, 4};
  // Each offset is the previous end rounded up to 8: 12 gives 16, 16 + 1 gives 24, 24 + 3 gives
  // 32, 32 + 8 is already 40, and 40 + 12 = 52 gives 56. The last one ends at 60, so the struct
  // grows to 64.
  const RwInt32 aiOffsets[] = {16, 24, 32, 40, 56};
  for (RwInt32 i = 0; i < 5; ++i) {
    EXPECT_EQ(RwPluginRegistryAddPlugin(&m_sReg, aiSizes[i], 0x100 + i, nullptr, nullptr, nullptr), aiOffsets[i]);
  }
  EXPECT_EQ(m_sReg.iSizeOfStruct, 64);
  // The padding shows up only in offsets and in the struct size; an entry reports the size it was
  // registered with.
  EXPECT_EQ(m_sReg.pFirstRegEntry->iSize, 1);
  EXPECT_EQ(m_sReg.pLastRegEntry->iSize, 4);
  EXPECT_EQ(RwPluginRegistryGetPluginOffset(&m_sReg, 0x102), 32);
  EXPECT_EQ(RwPluginRegistryGetPluginOffset(&m_sReg, 0x999), -1);
  Start();
}

TEST_F(PluginTest, DuplicateIdSharesTheFirstOffset) {
  const RwInt32 iFirst = RwPluginRegistryAddPlugin(&m_sReg, 8, 0x200, nullptr, nullptr, nullptr);
  // The second request asks for 16 bytes, but the id is already known, so its size is ignored and
  // the struct ends at 16 + 8 = 24.
  EXPECT_EQ(RwPluginRegistryAddPlugin(&m_sReg, 16, 0x200, nullptr, nullptr, nullptr), iFirst);
  EXPECT_EQ(m_sReg.iSizeOfStruct, 16 + 8);
  Start();
  EXPECT_EQ(TakeError().iErrorCode, static_cast<RwInt32>(0x80000000u));  // made before start: no record
}

TEST_F(PluginTest, StaticSizeCapsRegistrations) {
  // The reserve counts the padding that puts the first extension on an 8-byte boundary.
  EXPECT_TRUE(RwPluginRegistrySetStaticPluginsSize(&m_sReg, 20));
  // The limit is 12 + 20 = 32 bytes. The first extension takes the struct to 24 and the second to
  // exactly 32, so even one more byte is refused.
  EXPECT_EQ(RwPluginRegistryAddPlugin(&m_sReg, 4, 0x300, nullptr, nullptr, nullptr), 16);
  EXPECT_EQ(RwPluginRegistryAddPlugin(&m_sReg, 4, 0x301, nullptr, nullptr, nullptr), 24);
  EXPECT_EQ(RwPluginRegistryAddPlugin(&m_sReg, 1, 0x302, nullptr, nullptr, nullptr), -1);
  // Asking for a larger reserve is refused once extensions have been registered.
  EXPECT_FALSE(RwPluginRegistrySetStaticPluginsSize(&m_sReg, 100));
  Start();
}

TEST_F(PluginTest, ConstructDestructAndCopyRunInOrder) {
  const RwInt32 a = RwPluginRegistryAddPlugin(&m_sReg, 4, 0x400, Construct, Destruct, Copy);
  const RwInt32 b = RwPluginRegistryAddPlugin(&m_sReg, 4, 0x401, Construct, Destruct, Copy);
  const RwInt32 c = RwPluginRegistryAddPlugin(&m_sReg, 4, 0x402, Construct, Destruct, Copy);
  Start();
  // The size is read only after the last registration; taken earlier, it would leave out the later
  // extensions.
  std::vector<RwUInt8> aObject(static_cast<size_t>(m_sReg.iSizeOfStruct));
  std::vector<RwUInt8> aOther(aObject.size());
  const std::string sa = std::to_string(a);
  const std::string sb = std::to_string(b);
  const std::string sc = std::to_string(c);
  ASSERT_EQ(RwPluginRegistryInitObject(&m_sReg, aObject.data()), &m_sReg);
  RwPluginRegistryCopyObject(&m_sReg, aOther.data(), aObject.data());
  RwPluginRegistryDeInitObject(&m_sReg, aObject.data());
  // With offsets 16, 24 and 32 this reads c16 c24 c32, k16 k24 k32, d32 d24 d16. Destructors run
  // backwards, so an extension may rely on those registered before it until its own teardown is
  // over.
  const std::vector<std::string> aExpected = {"c" + sa, "c" + sb, "c" + sc, "k" + sa, "k" + sb,
                                              "k" + sc, "d" + sc, "d" + sb, "d" + sa};
  EXPECT_EQ(s_aLog, aExpected);
}

TEST_F(PluginTest, FailingConstructorUndoesOnlyTheEarlierOnes) {
  const RwInt32 a = RwPluginRegistryAddPlugin(&m_sReg, 4, 0x500, Construct, Destruct, nullptr);
  const RwInt32 b = RwPluginRegistryAddPlugin(&m_sReg, 4, 0x501, Construct, Destruct, nullptr);
  const RwInt32 c = RwPluginRegistryAddPlugin(&m_sReg, 4, 0x502, ConstructFails, Destruct, nullptr);
  // Registered after the failing plugin, this one must leave no trace in the log: it is neither
  // constructed nor destroyed.
  RwPluginRegistryAddPlugin(&m_sReg, 4, 0x503, Construct, Destruct, nullptr);
  Start();
  std::vector<RwUInt8> aObject(static_cast<size_t>(m_sReg.iSizeOfStruct));
  EXPECT_EQ(RwPluginRegistryInitObject(&m_sReg, aObject.data()), nullptr);
  // The offsets are 16, 24 and 32, giving c16 c24 fail32 d24 d16. The plugin that failed gets no
  // destructor call, so its constructor has to clean up after itself before returning null.
  const std::vector<std::string> aExpected = {"c" + std::to_string(a), "c" + std::to_string(b),
                                              "fail" + std::to_string(c), "d" + std::to_string(b),
                                              "d" + std::to_string(a)};
  EXPECT_EQ(s_aLog, aExpected);
}

TEST_F(PluginTest, StreamCallbacksNeedARegisteredId) {
  // The id is not registered yet, so there is no entry to hang the callbacks on. Once it is, the
  // same calls return that plugin's offset.
  EXPECT_EQ(RwPluginRegistryAddPluginStream(&m_sReg, 0x600, ReadWord, WriteWord, SizeWord), -1);
  EXPECT_EQ(RwPluginRegistryAddStreamAlwaysCallBack(&m_sReg, 0x600, Always), -1);
  EXPECT_EQ(RwPluginRegistryAddStreamRightsCallBack(&m_sReg, 0x600, Rights), -1);
  const RwInt32 iOffset = RwPluginRegistryAddPlugin(&m_sReg, 4, 0x600, nullptr, nullptr, nullptr);
  EXPECT_EQ(RwPluginRegistryAddPluginStream(&m_sReg, 0x600, ReadWord, WriteWord, SizeWord), iOffset);
  EXPECT_EQ(RwPluginRegistryAddStreamRightsCallBack(&m_sReg, 0x600, Rights), iOffset);
  Start();
  std::vector<RwUInt8> aObject(static_cast<size_t>(m_sReg.iSizeOfStruct));
  EXPECT_EQ(RwPluginRegistryInvokeRights(&m_sReg, 0x600, aObject.data(), 7), &m_sReg);
  EXPECT_EQ(RwPluginRegistryInvokeRights(&m_sReg, 0x600, aObject.data(), 8), nullptr);
  // An id that nobody registered is treated as a refusal, even with the value that Rights accepts.
  EXPECT_EQ(RwPluginRegistryInvokeRights(&m_sReg, 0x601, aObject.data(), 7), nullptr);
}

TEST_F(PluginTest, ExtensionChunkRoundTrip) {
  const RwInt32 a = RwPluginRegistryAddPlugin(&m_sReg, 4, 0x700, nullptr, nullptr, nullptr);
  const RwInt32 b = RwPluginRegistryAddPlugin(&m_sReg, 4, 0x701, nullptr, nullptr, nullptr);
  RwPluginRegistryAddPluginStream(&m_sReg, 0x700, ReadWord, WriteWord, SizeWord);
  RwPluginRegistryAddPluginStream(&m_sReg, 0x701, ReadWord, WriteWord, SizeWord);
  RwPluginRegistryAddStreamAlwaysCallBack(&m_sReg, 0x701, Always);
  Start();

  std::vector<RwUInt8> aObject(static_cast<size_t>(m_sReg.iSizeOfStruct), 0);
  const RwInt32 iValue = 0x11223344;
  std::memcpy(aObject.data() + a, &iValue, 4);  // b has nothing to write
  // One sub-chunk header of 12 plus 4 bytes of data. The second extension's word is 0, so it adds
  // nothing, not even a header.
  EXPECT_EQ(RwPluginRegistryGetSize(&m_sReg, aObject.data()), 16);

  RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, nullptr);
  ASSERT_NE(pOut, nullptr);
  ASSERT_EQ(RwPluginRegistryWriteDataChunks(&m_sReg, pOut, aObject.data()), &m_sReg);
  RwMemory sWritten = {nullptr, 0};
  ASSERT_TRUE(RwStreamClose(pOut, &sWritten));
  std::vector<RwUInt8> aBytes = MemoryBytes(sWritten);
  RwFree(sWritten.pStart);

  std::vector<RwUInt8> aExpected;
  // The length excludes the extension's own header, so the stream holds 12 + 16 = 28 bytes.
  PutHeader(aExpected, 0x03, 16);
  PutHeader(aExpected, 0x700, 4);
  PutWord(aExpected, 0x11223344);
  EXPECT_EQ(aBytes, aExpected);

  // The target starts zeroed, so the value found in it later can only have come from the stream.
  std::vector<RwUInt8> aCopy(aObject.size(), 0);
  RwStream* pIn = OpenRead(aBytes);
  s_aLog.clear();
  ASSERT_EQ(RwPluginRegistryReadDataChunks(&m_sReg, pIn, aCopy.data()), &m_sReg);
  RwStreamClose(pIn, nullptr);
  RwInt32 iRead = 0;
  std::memcpy(&iRead, aCopy.data() + a, 4);
  EXPECT_EQ(iRead, iValue);
  // The reader runs for the first extension only, then the always callback for the second, which
  // had no sub-chunk in the stream.
  const std::vector<std::string> aLog = {"r4", "a" + std::to_string(b)};  // always runs without data
  EXPECT_EQ(s_aLog, aLog);
}

TEST_F(PluginTest, EmptyExtensionIsTwelveBytesAndStillCallsAlways) {
  const RwInt32 a = RwPluginRegistryAddPlugin(&m_sReg, 4, 0x800, nullptr, nullptr, nullptr);
  RwPluginRegistryAddPluginStream(&m_sReg, 0x800, ReadWord, WriteWord, SizeWord);
  RwPluginRegistryAddStreamAlwaysCallBack(&m_sReg, 0x800, Always);
  Start();
  std::vector<RwUInt8> aObject(static_cast<size_t>(m_sReg.iSizeOfStruct), 0);
  RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, nullptr);
  ASSERT_EQ(RwPluginRegistryWriteDataChunks(&m_sReg, pOut, aObject.data()), &m_sReg);
  RwMemory sWritten = {nullptr, 0};
  RwStreamClose(pOut, &sWritten);
  // The zeroed word makes SizeWord return 0, so just the extension header is left, with a length
  // of 0. It is still written, so a reader finds an extension chunk after every object.
  EXPECT_EQ(sWritten.uLength, 12u);
  std::vector<RwUInt8> aBytes = MemoryBytes(sWritten);
  RwFree(sWritten.pStart);
  RwStream* pIn = OpenRead(aBytes);
  s_aLog.clear();
  EXPECT_EQ(RwPluginRegistryReadDataChunks(&m_sReg, pIn, aObject.data()), &m_sReg);
  RwStreamClose(pIn, nullptr);
  // No "r" entry may appear: without a sub-chunk the reader is not called.
  EXPECT_EQ(s_aLog, std::vector<std::string>{"a" + std::to_string(a)});
}

TEST_F(PluginTest, UnknownSubChunksAreSkipped) {
  const RwInt32 a = RwPluginRegistryAddPlugin(&m_sReg, 4, 0x900, nullptr, nullptr, nullptr);
  RwPluginRegistryAddPluginStream(&m_sReg, 0x900, ReadWord, WriteWord, SizeWord);
  Start();
  std::vector<RwUInt8> aBytes;
  PutHeader(aBytes, 0x01, 8);  // another chunk before the extension is passed over
  PutWord(aBytes, 0);
  PutWord(aBytes, 0);
  // Two sub-chunks, each a 12-byte header and its payload: 12 + 6 + 12 + 4 = 34. The odd-sized
  // first one shows that skipping goes by the stated length, with no rounding.
  PutHeader(aBytes, 0x03, 12 + 6 + 12 + 4);
  PutHeader(aBytes, 0xDEAD, 6);  // nobody registered this id
  for (int i = 0; i < 6; ++i) {
    aBytes.push_back(0xEE);
  }
  PutHeader(aBytes, 0x900, 4);
  PutWord(aBytes, 0x55);
  PutWord(aBytes, 0xFEEDFACE);  // the next object's data stays unread
  std::vector<RwUInt8> aObject(static_cast<size_t>(m_sReg.iSizeOfStruct), 0);
  RwStream* pIn = OpenRead(aBytes);
  ASSERT_EQ(RwPluginRegistryReadDataChunks(&m_sReg, pIn, aObject.data()), &m_sReg);
  RwInt32 iRead = 0;
  std::memcpy(&iRead, aObject.data() + a, 4);
  EXPECT_EQ(iRead, 0x55);
  RwUInt32 uNext = 0;
  EXPECT_EQ(RwStreamRead(pIn, &uNext, 4), 4u);
  EXPECT_EQ(uNext, 0xFEEDFACEu);
  RwStreamClose(pIn, nullptr);

  pIn = OpenRead(aBytes);
  // Skipping must leave the stream exactly where reading did, at the first byte after the
  // extension.
  EXPECT_EQ(RwPluginRegistrySkipDataChunks(&m_sReg, pIn), &m_sReg);
  EXPECT_EQ(RwStreamRead(pIn, &uNext, 4), 4u);
  EXPECT_EQ(uNext, 0xFEEDFACEu);
  RwStreamClose(pIn, nullptr);
}

TEST_F(PluginTest, BadExtensionChunksFailCleanly) {
  RwPluginRegistryAddPlugin(&m_sReg, 4, 0xA00, nullptr, nullptr, nullptr);
  RwPluginRegistryAddPluginStream(&m_sReg, 0xA00, ReadWord, WriteWord, SizeWord);
  Start();
  std::vector<RwUInt8> aObject(static_cast<size_t>(m_sReg.iSizeOfStruct), 0);
  struct Case {
    const char* pszName;
    std::vector<RwUInt8> aBytes;
    RwInt32 iPlugin;
    RwInt32 iCode;
  };
  std::vector<Case> aCases;
  {
    Case c{"version above the window", {}, 0, static_cast<RwInt32>(0x80000004u)};
    // The chunk is empty, so nothing but its version stamp can cause the refusal.
    PutHeader(c.aBytes, 0x03, 0, RwLibraryStampMake(0x34006, 0xFFFF));
    aCases.push_back(c);
  }
  {
    Case c{"sub-chunk longer than its extension", {}, 0, static_cast<RwInt32>(0x8000001Au)};
    // The extension has room for a header and 4 bytes, while the sub-chunk claims 0x7FFFFFF0. The
    // lengths contradict each other, which is a different error from running out of data.
    PutHeader(c.aBytes, 0x03, 16);
    PutHeader(c.aBytes, 0xDEAD, 0x7FFFFFF0);
    PutWord(c.aBytes, 1);
    aCases.push_back(c);
  }
  {
    Case c{"truncated sub-chunk header", {}, 1, 0x05};  // the end of the data is the first error
    // The extension promises a full 12-byte sub-chunk header, but only its first word follows.
    PutHeader(c.aBytes, 0x03, 12);
    PutWord(c.aBytes, 0xA00);
    aCases.push_back(c);
  }
  {
    Case c{"payload past the end", {}, 1, 0x05};
    // Here the two lengths agree, 12 + 40 = 52, and it is the stream that is short, with 4 of the
    // 40 payload bytes present.
    PutHeader(c.aBytes, 0x03, 12 + 40);
    PutHeader(c.aBytes, 0xDEAD, 40);
    PutWord(c.aBytes, 1);
    aCases.push_back(c);
  }
  // All cases share one registry and one object, so each failed read must leave the registry
  // usable for the next.
  for (Case& c : aCases) {
    RwStream* pIn = OpenRead(c.aBytes);
    EXPECT_EQ(RwPluginRegistryReadDataChunks(&m_sReg, pIn, aObject.data()), nullptr) << c.pszName;
    const RwError sError = TakeError();
    EXPECT_TRUE(ErrorIs(sError, c.iPlugin, c.iCode))
        << c.pszName << ": " << sError.iPluginID << " " << std::hex << sError.iErrorCode;
    RwStreamClose(pIn, nullptr);
  }
}

// An extension chunk claiming more than the stream holds is refused before any extension's
// reader is handed a length it might allocate for.
TEST_F(PluginTest, ExtensionLongerThanTheStreamReachesNoReader) {
  RwPluginRegistryAddPlugin(&m_sReg, 4, 0xA00, nullptr, nullptr, nullptr);
  RwPluginRegistryAddPluginStream(&m_sReg, 0xA00, ReadWord, WriteWord, SizeWord);
  Start();
  std::vector<RwUInt8> aObject(static_cast<size_t>(m_sReg.iSizeOfStruct), 0);
  std::vector<RwUInt8> aBytes;
  PutHeader(aBytes, 0x03, 0x7FFFFFF0u);
  // 0x7FFFFFF0 - 12 = 0x7FFFFFE4, so the sub-chunk fills its extension exactly and its id is
  // registered. Only a check against the bytes actually in the stream can stop the reader from
  // being called.
  PutHeader(aBytes, 0xA00, 0x7FFFFFE4u);
  PutWord(aBytes, 1);
  RwStream* pIn = OpenRead(aBytes);
  EXPECT_EQ(RwPluginRegistryReadDataChunks(&m_sReg, pIn, aObject.data()), nullptr);
  EXPECT_TRUE(s_aLog.empty());
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, E_RW_ENDOFSTREAM));
  RwStreamClose(pIn, nullptr);
}

// Uses no fixture, because init needs its own flag and term is the call under test. A bare size of
// 8 is already aligned, so the first extension starts at 8 and the second at 8 + 4 rounded up to
// 16. Term must drop both entries and put the struct back to its bare size, so that the registry
// can be filled again after another init.
TEST(PluginRegistryOff, FreeListsOffGiveEveryEntryBackAtTerm) {
  RwPluginRegistry sReg = RW_PLUGINREGISTRY_INIT(8);
  ASSERT_TRUE(RwEngineInit(nullptr, rwENGINEINITNOFREELISTS, 0));
  EXPECT_EQ(RwPluginRegistryAddPlugin(&sReg, 4, 0xB00, nullptr, nullptr, nullptr), 8);
  EXPECT_EQ(RwPluginRegistryAddPlugin(&sReg, 4, 0xB01, nullptr, nullptr, nullptr), 16);
  EXPECT_TRUE(RwEngineTerm());
  EXPECT_EQ(sReg.iSizeOfStruct, 8);
  EXPECT_EQ(sReg.pFirstRegEntry, nullptr);
}
