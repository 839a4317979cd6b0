// The character set's buffers.

#include "engine/tool/charse/charse.h"

namespace {

// Keeps the single record of two buffers that opening allocates, closing frees and
// RtCharsetGetBuffers exposes read-only.
RtCharsetBuffers s_sCharset = {nullptr, nullptr, 0, 0, FALSE};

}  // namespace

RwBool RtCharsetOpen(void) {
  // A second open would lose the first open's buffers.
  if (s_sCharset.bOpen) {
    return TRUE;
  }
  // Both blocks are held in locals until the second allocation succeeds, so a failure leaves the
  // record closed and untouched.
  void* pVertices = RwMalloc(rtCHARSETVERTEXBUFFERBYTES);
  if (pVertices == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, rtCHARSETVERTEXBUFFERBYTES));
    return FALSE;
  }
  void* pIndices = RwMalloc(rtCHARSETINDEXBUFFERBYTES);
  if (pIndices == nullptr) {
    RwFree(pVertices);
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, rtCHARSETINDEXBUFFERBYTES));
    return FALSE;
  }
  s_sCharset.pVertices = pVertices;
  s_sCharset.pIndices = pIndices;
  s_sCharset.iNumVertices = 0;
  s_sCharset.iNumIndices = 0;
  s_sCharset.bOpen = TRUE;
  return TRUE;
}

void RtCharsetClose(void) {
  if (!s_sCharset.bOpen) {
    return;
  }
  RwFree(s_sCharset.pVertices);
  RwFree(s_sCharset.pIndices);
  s_sCharset.pVertices = nullptr;
  s_sCharset.pIndices = nullptr;
  s_sCharset.bOpen = FALSE;
}

// The address stays the same across open and close, but buffer pointers copied from it dangle
// after RtCharsetClose.
const RtCharsetBuffers* RtCharsetGetBuffers(void) { return &s_sCharset; }
