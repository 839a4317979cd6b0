// What the skin tests and fuzz target share: an engine started with the world, the
// hierarchical animation and the skin plugin, and the bytes of skin sub-chunks.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/skin2/skin2_local.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"

inline bool SkinTestEngineStart(const RwMemoryFunctions* pMemory) {
  RwEngineOpenParams sParams = {nullptr};
  return RwEngineInit(pMemory, 0, 0x180000) && RpWorldPluginAttach() && RtAnimInitialize() && RpHAnimPluginAttach() &&
         RpSkinPluginAttach() && RwEngineOpen(&sParams) && RwEngineStart();
}

inline void SkinTestEngineStop() {
  RwEngineStop();
  RwEngineClose();
  RwEngineTerm();
}

using SkinBytes = std::vector<uint8_t>;

inline void SkinTestPutWord(SkinBytes* pOut, uint32_t uWord) {
  for (int i = 0; i < 4; ++i) {
    pOut->push_back(static_cast<uint8_t>(uWord >> (8 * i)));
  }
}

inline void SkinTestPutReal(SkinBytes* pOut, float fValue) {
  uint32_t uWord;
  std::memcpy(&uWord, &fValue, sizeof(uWord));
  SkinTestPutWord(pOut, uWord);
}

inline void SkinTestPutChunkHeader(SkinBytes* pOut, uint32_t uType, uint32_t uLength,
                                   uint32_t uVersion = rwLIBRARYVERSION) {
  SkinTestPutWord(pOut, uType);
  SkinTestPutWord(pOut, uLength);
  SkinTestPutWord(pOut, RwLibraryStampMake(uVersion, rwLIBRARYBUILD));
}

// The geometry extension's registered entry for the skin plugin.
inline const RwPluginRegEntry* SkinTestGeometryEntry() {
  for (const RwPluginRegEntry* pEntry = RpGeometryFirstPluginEntry(); pEntry != nullptr;
       pEntry = pEntry->pNextRegEntry) {
    if (pEntry->uPluginID == rwID_SKINPLUGIN) {
      return pEntry;
    }
  }
  return nullptr;
}

// Reads the payload as the geometry's skin sub-chunk of the payload's length (or iLength
// when given) through the registered callback; *puLeft gets the bytes the read left unread.
inline bool SkinTestReadGeometry(RpGeometry* pGeometry, SkinBytes aPayload, RwUInt32* puLeft = nullptr,
                                 RwInt32 iLength = -1) {
  const RwPluginRegEntry* pEntry = SkinTestGeometryEntry();
  RwMemory sMemory = {aPayload.data(), static_cast<RwUInt32>(aPayload.size())};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pEntry == nullptr || pStream == nullptr) {
    return false;
  }
  const RwInt32 iChunk = iLength >= 0 ? iLength : static_cast<RwInt32>(aPayload.size());
  const bool bRead = pEntry->pfnReadCB(pStream, iChunk, pGeometry, pEntry->iOffset, pEntry->iSize) != nullptr;
  if (puLeft != nullptr) {
    RwStreamBytesLeft(pStream, puLeft);
  }
  RwStreamClose(pStream, nullptr);
  return bRead;
}

// The sub-chunk the geometry's skin writes, with the size the size callback promised.
inline SkinBytes SkinTestWriteGeometry(const RpGeometry* pGeometry, RwInt32* piSize) {
  const RwPluginRegEntry* pEntry = SkinTestGeometryEntry();
  *piSize = pEntry->pfnGetSizeCB(pGeometry, pEntry->iOffset, pEntry->iSize);
  RwMemory sOut = {nullptr, 0};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
  const bool bWritten = pEntry->pfnWriteCB(pStream, *piSize, pGeometry, pEntry->iOffset, pEntry->iSize) != nullptr;
  RwStreamClose(pStream, &sOut);
  SkinBytes aBytes;
  if (bWritten && sOut.pStart != nullptr) {
    aBytes.assign(sOut.pStart, sOut.pStart + sOut.uLength);
  }
  if (sOut.pStart != nullptr) {
    RwFree(sOut.pStart);
  }
  return aBytes;
}

// Reads the payload as an atomic's older skin sub-chunk.
inline bool SkinTestReadAtomic(RpAtomic* pAtomic, SkinBytes aPayload, RwUInt32* puLeft = nullptr) {
  RwMemory sMemory = {aPayload.data(), static_cast<RwUInt32>(aPayload.size())};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) {
    return false;
  }
  const bool bRead = SkinAtomicStreamRead(pStream, static_cast<RwInt32>(aPayload.size()), pAtomic,
                                          g_sSkinState.atomicOffset, 0) != nullptr;
  if (puLeft != nullptr) {
    RwStreamBytesLeft(pStream, puLeft);
  }
  RwStreamClose(pStream, nullptr);
  return bRead;
}

// One vertex of a skin sub-chunk: packed bones and four weights.
struct SkinTestVertex {
  uint32_t uBones;
  float afWeights[4];
};

// A matrix as a sub-chunk stores it: 16 words, the flags word and pads included.
inline void SkinTestPutMatrix(SkinBytes* pOut, float fTag) {
  const float afRows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, fTag, 2 * fTag, 3 * fTag, 0};
  for (float f : afRows) SkinTestPutReal(pOut, f);
}

// The current form: header, used bones, vertices, matrices, split counts and bytes.
inline SkinBytes SkinTestCurrentPayload(uint32_t uBones, const std::vector<uint8_t>& auUsed, uint32_t uMaxWeights,
                                        const std::vector<SkinTestVertex>& aVertices,
                                        const std::vector<int32_t>& aiSplit = {0, 0, 0},
                                        const std::vector<uint8_t>& auSplitBytes = {}) {
  SkinBytes aOut;
  SkinTestPutWord(&aOut, uBones | static_cast<uint32_t>(auUsed.size()) << 8 | uMaxWeights << 16);
  aOut.insert(aOut.end(), auUsed.begin(), auUsed.end());
  for (const SkinTestVertex& sV : aVertices) SkinTestPutWord(&aOut, sV.uBones);
  for (const SkinTestVertex& sV : aVertices) {
    for (float f : sV.afWeights) SkinTestPutReal(&aOut, f);
  }
  for (uint32_t i = 0; i < uBones; ++i) SkinTestPutMatrix(&aOut, static_cast<float>(i + 1));
  for (int32_t i : aiSplit) SkinTestPutWord(&aOut, static_cast<uint32_t>(i));
  aOut.insert(aOut.end(), auSplitBytes.begin(), auSplitBytes.end());
  return aOut;
}

// The older geometry form (header word = bone count) or the older atomic form.
inline SkinBytes SkinTestOlderPayload(uint32_t uBoneWord, uint32_t uBones, const std::vector<SkinTestVertex>& aVertices,
                                      bool bAtomic) {
  SkinBytes aOut;
  SkinTestPutWord(&aOut, uBoneWord);
  if (bAtomic) SkinTestPutWord(&aOut, 0xDEADBEEF);
  for (const SkinTestVertex& sV : aVertices) SkinTestPutWord(&aOut, sV.uBones);
  for (const SkinTestVertex& sV : aVertices) {
    for (float f : sV.afWeights) SkinTestPutReal(&aOut, f);
  }
  for (uint32_t i = 0; i < uBones; ++i) {
    for (int k = 0; k < (bAtomic ? 3 : 1); ++k) SkinTestPutWord(&aOut, 0xAAAAAAAA);
    SkinTestPutMatrix(&aOut, static_cast<float>(i + 1));
  }
  return aOut;
}

// The native form: a struct chunk of platform and bone count.
inline SkinBytes SkinTestNativePayload(int32_t iPlatform, int32_t iBones, uint32_t uVersion = rwLIBRARYVERSION) {
  SkinBytes aOut;
  SkinTestPutChunkHeader(&aOut, rwID_STRUCT, 8, uVersion);
  SkinTestPutWord(&aOut, static_cast<uint32_t>(iPlatform));
  SkinTestPutWord(&aOut, static_cast<uint32_t>(iBones));
  return aOut;
}
