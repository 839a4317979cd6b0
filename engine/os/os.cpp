// The default file interface. Names reach here in the game's form (backslash separated);
// the platform layer turns them into native paths before the C runtime sees them.

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/os/os.h"
#include "platform/logsink/logsink.h"
#include "platform/os/os.h"

namespace {

constexpr size_t kMaxPath = 4096;

FILE* AsFile(void* pHandle) { return static_cast<FILE*>(pHandle); }

// A null argument or a failed conversion gives the same nullptr as a failed fopen. The caller owns
// the handle and must pass it to FileClose.
void* FileOpen(const RwChar* pszName, const RwChar* pszMode) {
  char szNative[kMaxPath];
  if (pszName == nullptr || pszMode == nullptr || !PlatPathToNative(pszName, szNative, sizeof(szNative))) {
    return nullptr;
  }
  return std::fopen(szNative, pszMode);
}

// Tests by opening for reading, so a file that is present but cannot be read counts as missing.
RwBool FileExists(const RwChar* pszName) {
  void* pHandle = FileOpen(pszName, "rb");
  if (pHandle == nullptr) {
    return FALSE;
  }
  std::fclose(AsFile(pHandle));
  return TRUE;
}

// This and the functions below hand back the C runtime's result unchanged, here 0 on success. The
// handle must be an open one from FileOpen.
int FileClose(void* pHandle) { return std::fclose(AsFile(pHandle)); }
size_t FileRead(void* pBuffer, size_t uSize, size_t uCount, void* pHandle) {
  return std::fread(pBuffer, uSize, uCount, AsFile(pHandle));
}
size_t FileWrite(const void* pBuffer, size_t uSize, size_t uCount, void* pHandle) {
  return std::fwrite(pBuffer, uSize, uCount, AsFile(pHandle));
}
RwChar* FileGets(RwChar* pBuffer, int iMaxLen, void* pHandle) { return std::fgets(pBuffer, iMaxLen, AsFile(pHandle)); }
int FilePuts(const RwChar* pszText, void* pHandle) { return std::fputs(pszText, AsFile(pHandle)); }
// Turns nonzero only after a read has run into the end, so a read loop has to check the read's own
// result.
int FileEof(void* pHandle) { return std::feof(AsFile(pHandle)); }
int FileSeek(void* pHandle, long lOffset, int iOrigin) { return std::fseek(AsFile(pHandle), lOffset, iOrigin); }
int FileFlush(void* pHandle) { return std::fflush(AsFile(pHandle)); }
long FileTell(void* pHandle) { return std::ftell(AsFile(pHandle)); }

}  // namespace

// Replaces whatever the entries held, so a caller with its own functions must install them after
// this call.
void RwOsInstallDefaultFileFunctions(RwFileFunctions* pFuncs) {
  pFuncs->pfnExists = FileExists;
  pFuncs->pfnOpen = FileOpen;
  pFuncs->pfnClose = FileClose;
  pFuncs->pfnRead = FileRead;
  pFuncs->pfnWrite = FileWrite;
  pFuncs->pfnGets = FileGets;
  pFuncs->pfnPuts = FilePuts;
  pFuncs->pfnEof = FileEof;
  pFuncs->pfnSeek = FileSeek;
  pFuncs->pfnFlush = FileFlush;
  pFuncs->pfnTell = FileTell;
}

RwBool RwOsPathIsAbsolute(const RwChar* pszPath) {
  if (pszPath == nullptr) {
    return FALSE;
  }
  if (pszPath[0] == '\\') {
    return TRUE;
  }
  const RwChar c = pszPath[0];
  // The letter test comes first, so an empty string stops at its terminator and the second
  // character is not read.
  return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && pszPath[1] == ':';
}

RwChar* RwOsGetTimeString(RwChar* pszBuffer, RwInt32 iSize) {
  if (pszBuffer == nullptr || iSize <= 0) {
    return nullptr;
  }
  const std::time_t tNow = std::time(nullptr);
  char szText[64];
  // ctime's text, without sharing its static buffer.
  const std::tm* pTm = std::localtime(&tNow);
  if (pTm == nullptr || std::strftime(szText, sizeof(szText), "%a %b %d %H:%M:%S %Y\n", pTm) == 0) {
    return nullptr;
  }
  const size_t uLength = std::strlen(szText);
  // The text is not cut to fit: at 25 characters with its newline it needs an iSize of 26, and 25
  // returns nullptr with the buffer untouched.
  if (uLength > static_cast<size_t>(iSize - 1)) {
    return nullptr;
  }
  std::memcpy(pszBuffer, szText, uLength + 1);
  return pszBuffer;
}

void RwOsLogError(const RwChar* pszFormat, ...) {
  // Colour word of an error line in the viewer.
  constexpr uint32_t kErrorColour = 255;
  if (pszFormat == nullptr || !PlatLogSinkPresent()) {
    return;
  }
  char szLine[kLogSinkLineBytes];
  va_list args;
  va_start(args, pszFormat);
  // A longer message is cut to the buffer and still terminated.
  std::vsnprintf(szLine, sizeof(szLine), pszFormat, args);
  va_end(args);
  PlatLogSinkSend(kErrorColour, szLine);
}
