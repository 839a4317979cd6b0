// Floating-point control while the engine runs. The engine asks for single precision with
// every exception masked. This x86-64 build does its float arithmetic on SSE, which always
// rounds to the operand's precision and has no precision field; what can be set is the
// exception mask in MXCSR, so that is what these routines set and restore.

#include "engine/src/plcore/plcore.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define RW_HAVE_MXCSR 1
#endif

namespace {

#ifdef RW_HAVE_MXCSR
constexpr unsigned kAllExceptionMasks = 0x1F80u;  // invalid, denormal, divide, overflow, underflow, precision
unsigned s_uSavedControl = 0;
bool s_bSaved = false;
#endif

}  // namespace

void RwFpuForceSinglePrecision(void) {
#ifdef RW_HAVE_MXCSR
  s_uSavedControl = _mm_getcsr();
  s_bSaved = true;
  _mm_setcsr(s_uSavedControl | kAllExceptionMasks);
#endif
}

void RwFpuRestoreControlWord(void) {
#ifdef RW_HAVE_MXCSR
  if (s_bSaved) {
    _mm_setcsr(s_uSavedControl);
    s_bSaved = false;
  }
#endif
}

void RwFpuReforceSinglePrecision(void) {
#ifdef RW_HAVE_MXCSR
  _mm_setcsr(_mm_getcsr() | kAllExceptionMasks);
#endif
}
