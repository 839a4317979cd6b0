// The engine as datagen runs it: on the null device (no window, no drawing), with the world
// library attached, so that models and dictionaries are built from the engine's own objects
// and written by its own stream writers.
#include <cstdio>
#include <cstdlib>

#include "engine/plugin/collis/collis.h"
#include "engine/world/world.h"
#include "platform/device/device.h"
#include "tools/datagen/datagen.h"

int DgEngineStart(void) { return DgEngineStartWith(nullptr); }

int DgEngineStartWith(int (*pfnAttach)(void)) {
  setenv(kPlatDeviceEnvSelect, "null", 1);
  RwEngineOpenParams sParams = {nullptr};
  if (!RwEngineInit(nullptr, 0, 0)) {
    fprintf(stderr, "datagen: the engine did not initialise\n");
    return 0;
  }
  // The collision plugin, so that the worlds' sectors carry their trees through a read.
  if (!RpWorldPluginAttach() || !RpCollisionPluginAttach() || (pfnAttach != nullptr && !pfnAttach()) ||
      !RwEngineOpen(&sParams)) {
    fprintf(stderr, "datagen: the engine did not open\n");
    RwEngineTerm();
    return 0;
  }
  if (!RwEngineStart()) {
    fprintf(stderr, "datagen: the engine did not start on the null device\n");
    RwEngineClose();
    RwEngineTerm();
    return 0;
  }
  return 1;
}

void DgEngineStop(void) {
  RwEngineStop();
  RwEngineClose();
  RwEngineTerm();
}

int DgWriteEngineFile(const char* pszOutDir, const char* pszRelPath, int (*pfnWrite)(RwStream* pStream, void* pData),
                      void* pData) {
  RwMemory sOut = {nullptr, 0};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
  if (pStream == nullptr) {
    fprintf(stderr, "datagen: no stream for %s\n", pszRelPath);
    return 0;
  }
  const int bWritten = pfnWrite(pStream, pData);
  RwStreamClose(pStream, &sOut);
  const int bSaved = bWritten && DgWriteFile(pszOutDir, pszRelPath, sOut.pStart, sOut.uLength);
  if (!bWritten) {
    fprintf(stderr, "datagen: the engine did not write %s\n", pszRelPath);
  }
  RwFree(sOut.pStart);
  return bSaved;
}

RpClump* DgClumpOfGeometry(RpGeometry* pGeometry) {
  RpClump* pClump = RpClumpCreate();
  RwFrame* pFrame = RwFrameCreate();
  RpAtomic* pAtomic = RpAtomicCreate();
  if (pClump == nullptr || pFrame == nullptr || pAtomic == nullptr) {
    fprintf(stderr, "datagen: no clump for a model\n");
    RpGeometryDestroy(pGeometry);
    if (pAtomic != nullptr) RpAtomicDestroy(pAtomic);
    if (pFrame != nullptr) RwFrameDestroy(pFrame);
    if (pClump != nullptr) RpClumpDestroy(pClump);
    return nullptr;
  }
  // The matrix flags a frame read from a file gets (without the new frame's identity mark),
  // so that the model read back writes the same bytes.
  RwFrameGetMatrix(pFrame)->flags = rwMATRIXTYPEORTHONORMAL;
  RpClumpSetFrame(pClump, pFrame);
  RpAtomicSetFrame(pAtomic, pFrame);
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  RpGeometryDestroy(pGeometry);  // the atomic keeps it
  RpClumpAddAtomic(pClump, pAtomic);
  return pClump;
}

namespace {

int WriteClump(RwStream* pStream, void* pData) {
  return RpClumpStreamWrite(static_cast<RpClump*>(pData), pStream) != nullptr;
}

int WriteDictionary(RwStream* pStream, void* pData) {
  return RwTexDictionaryStreamWrite(static_cast<RwTexDictionary*>(pData), pStream) != nullptr;
}

}  // namespace

int DgWriteClumpFile(const char* pszOutDir, const char* pszRelPath, RpClump* pClump) {
  return pClump != nullptr && DgWriteEngineFile(pszOutDir, pszRelPath, WriteClump, pClump);
}

int DgWriteDictionaryFile(const char* pszOutDir, const char* pszRelPath, RwTexDictionary* pDictionary) {
  return pDictionary != nullptr && DgWriteEngineFile(pszOutDir, pszRelPath, WriteDictionary, pDictionary);
}
