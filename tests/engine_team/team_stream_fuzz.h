// What the team and dictionary chunk fuzz targets share: the engine started once on the null
// device with the team plugin and its neighbours, and a four-entry dictionary of one rigid
// part for team chunks to name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/engine_team/team_engine.h"
#include "tests/support/fuzz_engine.h"

inline RpTeamDictionary* TeamFuzzDictionary() {
  static RpTeamDictionary* s_pDictionary = nullptr;
  static bool s_bTried = false;
  if (!s_bTried) {
    s_bTried = true;
    bool bInited = false, bOpened = false, bStarted = false;
    if (!TeamTestEngineStart(&bInited, &bOpened, &bStarted)) return nullptr;
    s_pDictionary = RpTeamDictionaryCreate(4);
    RpMaterial* pMaterial = RpMaterialCreate();
    RpGeometry* pGeometry = RpGeometryCreate(3, 1, rpGEOMETRYPOSITIONS);
    RpGeometryTriangleSetVertexIndices(pGeometry, &RpGeometryGetTriangles(pGeometry)[0], 0, 1, 2);
    RpGeometryTriangleSetMaterial(pGeometry, &RpGeometryGetTriangles(pGeometry)[0], pMaterial);
    RpGeometryUnlock(pGeometry);
    RpMaterialDestroy(pMaterial);
    RpAtomic* pAtomic = RpAtomicCreate();
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    RpGeometryDestroy(pGeometry);
    RwFrame* pFrame = RwFrameCreate();
    RpHAnimFrameSetID(pFrame, 1);
    RpAtomicSetFrame(pAtomic, pFrame);
    RpTeamDictionarySetLODElement(s_pDictionary, pAtomic, rpTEAMELEMENTRIGID, 0, 0);
    RpAtomicSetFrame(pAtomic, nullptr);
    RpAtomicDestroy(pAtomic);
    RwFrameDestroy(pFrame);
  }
  return s_pDictionary;
}

// Runs fnRead over the input from a chunk's payload and after finding a header of uType.
template <typename Fn>
inline void TeamFuzzChunk(const uint8_t* pData, size_t uSize, RwUInt32 uType, Fn fnRead) {
  static const uint8_t kEmpty[1] = {0};
  if (TeamFuzzDictionary() == nullptr || uSize > (1u << 20)) return;
  if (pData == nullptr) {
    pData = kEmpty;
    uSize = 0;
  }
  for (bool bFindHeader : {false, true}) {
    RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
    if (pStream == nullptr) continue;
    if (!bFindHeader || RwStreamFindChunk(pStream, uType, nullptr, nullptr)) fnRead(pStream);
    RwStreamClose(pStream, nullptr);
  }
  FuzzEngineClearError();
}
