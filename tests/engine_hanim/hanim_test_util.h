// What the hierarchical-animation tests and fuzz targets share: an engine started with the
// animation toolkit and the plugin attached, and the bytes of the chunks they read.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/src/rwcore.h"

// One standard key frame as a file stores it.
struct HAnimTestKey {
  float fTime;
  float afRotation[4];  // x, y, z, w
  float afTranslation[3];
  int32_t iPrevOffset;  // bytes from the array start
};

inline bool HAnimTestEngineStart(const RwMemoryFunctions* pMemory) {
  RwEngineOpenParams sParams = {nullptr};
  return RwEngineInit(pMemory, 0, 0x180000) && RtAnimInitialize() && RpHAnimPluginAttach() && RwEngineOpen(&sParams) &&
         RwEngineStart();
}

inline void HAnimTestEngineStop() {
  RwEngineStop();
  RwEngineClose();
  RwEngineTerm();
}

inline void HAnimTestPutWord(std::vector<uint8_t>* pOut, uint32_t uWord) {
  for (int i = 0; i < 4; ++i) {
    pOut->push_back(static_cast<uint8_t>(uWord >> (8 * i)));
  }
}

inline void HAnimTestPutReal(std::vector<uint8_t>* pOut, float fValue) {
  uint32_t uWord;
  std::memcpy(&uWord, &fValue, sizeof(uWord));
  HAnimTestPutWord(pOut, uWord);
}

inline void HAnimTestPutChunkHeader(std::vector<uint8_t>* pOut, uint32_t uType, uint32_t uLength) {
  HAnimTestPutWord(pOut, uType);
  HAnimTestPutWord(pOut, uLength);
  HAnimTestPutWord(pOut, RwLibraryStampMake(rwLIBRARYVERSION, rwLIBRARYBUILD));
}

// A whole animation chunk (0x1B) of standard key frames.
inline std::vector<uint8_t> HAnimTestAnimChunk(float fDuration, const std::vector<HAnimTestKey>& aKeys) {
  std::vector<uint8_t> aOut;
  HAnimTestPutChunkHeader(&aOut, rwID_ANIMANIMATION, static_cast<uint32_t>(20 + 36 * aKeys.size()));
  HAnimTestPutWord(&aOut, rtANIMSTREAMCURRENTVERSION);
  HAnimTestPutWord(&aOut, rpHANIMSTDKEYFRAMETYPEID);
  HAnimTestPutWord(&aOut, static_cast<uint32_t>(aKeys.size()));
  HAnimTestPutWord(&aOut, 0);
  HAnimTestPutReal(&aOut, fDuration);
  for (const HAnimTestKey& sKey : aKeys) {
    HAnimTestPutReal(&aOut, sKey.fTime);
    for (float f : sKey.afRotation) HAnimTestPutReal(&aOut, f);
    for (float f : sKey.afTranslation) HAnimTestPutReal(&aOut, f);
    HAnimTestPutWord(&aOut, static_cast<uint32_t>(sKey.iPrevOffset));
  }
  return aOut;
}

// A frame-list chunk (0x0E) of one identity frame whose extension holds one 0x11E sub-chunk
// with the given payload.
// An animation chunk of iNodes nodes sampled in iFrames frames over the duration, in the
// toolkit's order (every node's first key, then each frame's keys node by node); the last
// frame's keys are stamped with the duration itself. fnKey gives node j's rotation and
// translation at frame f.
inline std::vector<uint8_t> HAnimTestSampledChunk(int iNodes, int iFrames, float fDuration,
                                                  const std::function<void(int j, int f, RtQuat* pq, RwV3d* pv)>& fnKey) {
  std::vector<HAnimTestKey> aKeys;
  for (int f = 0; f < iFrames; ++f) {
    for (int j = 0; j < iNodes; ++j) {
      RtQuat q{{0.0f, 0.0f, 0.0f}, 1.0f};
      RwV3d v{0.0f, 0.0f, 0.0f};
      fnKey(j, f, &q, &v);
      HAnimTestKey k{};
      k.fTime = f == iFrames - 1 ? fDuration : fDuration * static_cast<float>(f) / static_cast<float>(iFrames - 1);
      k.afRotation[0] = q.imag.x;
      k.afRotation[1] = q.imag.y;
      k.afRotation[2] = q.imag.z;
      k.afRotation[3] = q.real;
      k.afTranslation[0] = v.x;
      k.afTranslation[1] = v.y;
      k.afTranslation[2] = v.z;
      const int i = f * iNodes + j;
      k.iPrevOffset = 36 * (f == 0 ? i : i - iNodes);
      aKeys.push_back(k);
    }
  }
  return HAnimTestAnimChunk(fDuration, aKeys);
}

// Reads an animation chunk from memory; NULL when refused.
inline RtAnimAnimation* HAnimTestAnimFromBytes(std::vector<uint8_t> aBytes) {
  RwMemory sMemory = {aBytes.data(), static_cast<RwUInt32>(aBytes.size())};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) return nullptr;
  RtAnimAnimation* pAnim = nullptr;
  if (RwStreamFindChunk(pStream, rwID_ANIMANIMATION, nullptr, nullptr)) pAnim = RtAnimAnimationStreamRead(pStream);
  RwStreamClose(pStream, nullptr);
  return pAnim;
}

inline std::vector<uint8_t> HAnimTestFrameListChunk(const uint8_t* pPayload, size_t uSize) {
  std::vector<uint8_t> aOut;
  const uint32_t uStruct = 4 + 56;
  const uint32_t uExtension = 12 + static_cast<uint32_t>(uSize);
  HAnimTestPutChunkHeader(&aOut, rwID_FRAMELIST, 12 + uStruct + 12 + uExtension);
  HAnimTestPutChunkHeader(&aOut, rwID_STRUCT, uStruct);
  HAnimTestPutWord(&aOut, 1);
  const float afMatrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  for (float f : afMatrix) HAnimTestPutReal(&aOut, f);
  HAnimTestPutWord(&aOut, 0xFFFFFFFFu);
  HAnimTestPutWord(&aOut, rwMATRIXTYPEORTHONORMAL);
  HAnimTestPutChunkHeader(&aOut, rwID_EXTENSION, uExtension);
  HAnimTestPutChunkHeader(&aOut, rwID_HANIMPLUGIN, static_cast<uint32_t>(uSize));
  aOut.insert(aOut.end(), pPayload, pPayload + uSize);
  return aOut;
}

// Reads a frame list from the bytes (the 0x0E header first); FALSE when it is refused.
inline bool HAnimTestReadFrameList(std::vector<uint8_t> aBytes, RwFrameList* pList) {
  RwMemory sMemory = {aBytes.data(), static_cast<RwUInt32>(aBytes.size())};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) {
    return false;
  }
  bool bRead = RwStreamFindChunk(pStream, rwID_FRAMELIST, nullptr, nullptr) &&
               RwFrameListStreamRead(pStream, pList) != nullptr;
  RwStreamClose(pStream, nullptr);
  return bRead;
}

// Writes the frame list; the bytes, empty when the write failed.
inline std::vector<uint8_t> HAnimTestWriteFrameList(const RwFrameList* pList) {
  RwMemory sMemory = {nullptr, 0};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sMemory);
  if (pStream == nullptr) {
    return {};
  }
  const bool bWritten = RwFrameListStreamWrite(pList, pStream) != nullptr;
  RwMemory sOut = {nullptr, 0};
  RwStreamClose(pStream, &sOut);
  std::vector<uint8_t> aBytes;
  if (bWritten && sOut.pStart != nullptr) {
    aBytes.assign(sOut.pStart, sOut.pStart + sOut.uLength);
  }
  if (sOut.pStart != nullptr) {
    RwFree(sOut.pStart);
  }
  return aBytes;
}

// Every frame of the list, children before parents so each goes once.
inline void HAnimTestDestroyFrameList(RwFrameList* pList) {
  for (RwInt32 i = pList->iNumFrames - 1; i >= 0; --i) {
    RwFrameDestroy(pList->ppFrames[i]);
  }
  RwFrameListDeinitialize(pList);
}
