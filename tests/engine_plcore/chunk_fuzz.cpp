// Fuzz target: chunk headers, the chunk finder, string chunks, extension chunks and matrix
// chunks over a memory stream holding the input.

#include <cstddef>
#include <cstdint>

#include "engine/src/rwcore.h"

namespace {

RwPluginRegistry s_sRegistry = RW_PLUGINREGISTRY_INIT(16);

// Stores a payload of exactly 4 bytes at the plugin's offset and skips one of another length, so
// the stream ends up past the payload either way. The offset plus 4 has to fit in the 32-byte
// aObject the target passes.
RwStream* ReadBlock(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32) {
  RwInt32 iValue = 0;
  if (iLength != 4) {
    return RwStreamSkip(pStream, static_cast<RwUInt32>(iLength));
  }
  if (RwStreamReadInt32(pStream, &iValue, 4) == nullptr) {
    return nullptr;
  }
  *reinterpret_cast<RwInt32*>(static_cast<RwUInt8*>(pObject) + iOffset) = iValue;
  return pStream;
}

// The fuzzer calls the target many times in one process, so the engine is started once and kept.
// The plugin is added before its stream callback, which attaches to the same ID 0x120.
bool StartOnce() {
  static bool s_bStarted = false;
  if (!s_bStarted) {
    RwEngineOpenParams sParams = {nullptr};
    if (!RwEngineInit(nullptr, 0, 0)) {
      return false;
    }
    RwPluginRegistryAddPlugin(&s_sRegistry, 4, 0x120, nullptr, nullptr, nullptr);
    RwPluginRegistryAddPluginStream(&s_sRegistry, 0x120, ReadBlock, nullptr, nullptr);
    s_bStarted = RwEngineOpen(&sParams) && RwEngineStart();
  }
  return s_bStarted;
}

// Each parser below opens its own stream, so it starts at byte 0 wherever the previous one
// stopped. The data must outlive the stream.
RwStream* Open(const uint8_t* pData, size_t uSize) {
  RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
  return RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  // Inputs above 1 MiB are dropped, which bounds the run time and keeps the size within the 32-bit
  // length Open casts it to.
  if (!StartOnce() || uSize > 1u << 20) {
    return 0;
  }
  static const uint8_t kEmpty[1] = {0};
  if (pData == nullptr) {
    pData = kEmpty;
    uSize = 0;
  }
  // Walk the chunk headers as a dumper would.
  if (RwStream* pStream = Open(pData, uSize)) {
    RwChunkHeaderInfo sInfo;
    // A complex chunk is not skipped, so the next read finds its first child header; a simple one
    // is passed over by its length. The limit of 64 headers bounds the walk.
    for (int i = 0; i < 64 && RwStreamReadChunkHeaderInfo(pStream, &sInfo) != nullptr; ++i) {
      if (!sInfo.bIsComplex && RwStreamSkip(pStream, sInfo.uLength) == nullptr) {
        break;
      }
    }
    RwStreamClose(pStream, nullptr);
  }
  if (RwStream* pStream = Open(pData, uSize)) {
    RwChar szName[32];
    if (RwStringStreamReadBounded(szName, sizeof(szName), pStream) != nullptr) {
      RwChar* pszCopy = RwStringStreamRead(nullptr, pStream);
      RwStringDestroy(pszCopy);
    }
    RwStreamClose(pStream, nullptr);
  }
  if (RwStream* pStream = Open(pData, uSize)) {
    uint8_t aObject[32] = {};
    RwPluginRegistryReadDataChunks(&s_sRegistry, pStream, aObject);
    RwPluginRegistrySkipDataChunks(&s_sRegistry, pStream);
    RwStreamClose(pStream, nullptr);
  }
  if (RwStream* pStream = Open(pData, uSize)) {
    if (RwStreamFindChunk(pStream, rwID_MATRIX, nullptr, nullptr)) {
      RwMatrix* pMatrix = RwMatrixStreamRead(pStream, nullptr);
      if (pMatrix != nullptr) {
        RwMatrixDestroy(pMatrix);
      }
    }
    RwStreamClose(pStream, nullptr);
  }
  // Takes the pending error so that it does not carry over into the next input.
  RwError sError;
  RwErrorGet(&sError);
  return 0;
}
