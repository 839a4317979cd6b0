// The pending error. Only the first error since the last RwErrorGet survives: callers that
// fail deep inside a chain report the cause, not the last symptom.

#include "engine/src/plcore/plcore.h"

RwGlobals* RwEngineInstance = nullptr;
RwInt32 g_iRwEngineOpenCount = 0;

namespace {

RwInt32 s_iErrorModuleOffset = -1;
RwInt32 s_iErrorModuleOpenCount = 0;
// The instance whose block holds the record. A failed start closes the error module again,
// but the caller still reads the failing module's error before RwEngineClose, so the record
// stays readable until that instance goes away.
RwGlobals* s_pRecordInstance = nullptr;
// The device starts before the error module opens; what fails in that window is kept here
// until read, so that a failed start reports its cause instead of "no error".
RwError s_sStartRecord = {0, E_RW_NOERROR};
bool s_bStartWindow = false;

RwError* ReadableRecord() {
  if (s_pRecordInstance == nullptr || s_pRecordInstance != RwEngineInstance || s_iErrorModuleOffset < 0) {
    return nullptr;
  }
  return static_cast<RwError*>(RwEngineGetModuleBlock(s_iErrorModuleOffset));
}

// Errors are recorded only while the error module is open (between start and stop).
RwError* WritableRecord() { return s_iErrorModuleOpenCount > 0 ? ReadableRecord() : nullptr; }

}  // namespace

const RwError* RwErrorSet(const RwError* pError) {
  RwError* pRecord = WritableRecord();
  if (pRecord == nullptr && s_bStartWindow) {
    pRecord = &s_sStartRecord;
  }
  if (pRecord != nullptr && pError != nullptr && pRecord->iErrorCode == E_RW_NOERROR) {
    pRecord->iPluginID = (static_cast<RwUInt32>(pError->iErrorCode) & 0x80000000u) ? 0 : pError->iPluginID;
    pRecord->iErrorCode = pError->iErrorCode;
  }
  return pError;
}

RwError* RwErrorGet(RwError* pOut) {
  if (pOut == nullptr) {
    return nullptr;
  }
  RwError* pRecord = ReadableRecord();
  if (pRecord == nullptr || pRecord->iErrorCode == E_RW_NOERROR) {
    if (s_sStartRecord.iErrorCode != E_RW_NOERROR) {
      pRecord = &s_sStartRecord;
    }
  }
  if (pRecord == nullptr) {
    pOut->iPluginID = 0;
    pOut->iErrorCode = E_RW_NOERROR;
    return pOut;
  }
  *pOut = *pRecord;
  pRecord->iPluginID = 0;
  pRecord->iErrorCode = E_RW_NOERROR;
  return pOut;
}

RwInt32 RwErrorMakeCode(RwInt32 iCode, ...) { return iCode; }

void RwErrorRaise(RwInt32 iPluginID, RwInt32 iCode) {
  const RwError sError = {iPluginID, iCode};
  RwErrorSet(&sError);
}

void* RwErrorModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  s_iErrorModuleOffset = iOffset;
  s_pRecordInstance = static_cast<RwGlobals*>(pInstance);
  RwError* pRecord = reinterpret_cast<RwError*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  pRecord->iPluginID = 0;
  pRecord->iErrorCode = E_RW_NOERROR;
  ++s_iErrorModuleOpenCount;
  return pInstance;
}

void* RwErrorModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  if (s_iErrorModuleOpenCount > 0) {
    --s_iErrorModuleOpenCount;
  }
  return pInstance;
}

void RwErrorModuleInstanceGone(void) {
  s_pRecordInstance = nullptr;
  s_sStartRecord = {0, E_RW_NOERROR};
}

void RwErrorStartWindow(RwBool bOpen) {
  s_bStartWindow = bOpen != FALSE;
  if (s_bStartWindow) {
    s_sStartRecord = {0, E_RW_NOERROR};
  }
}
