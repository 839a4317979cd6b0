// The string interface (the C runtime plus the engine's own ASCII-only routines) and string
// chunks.

#include <cstdio>
#include <cstring>

#include "engine/src/plcore/plcore.h"

namespace {

// Fills the engine's table of string functions, partly with thin forwards to the C runtime and
// partly with loops written here, and stores strings as stream chunks. The writer pads each string
// with zeros to a multiple of four bytes, while the reader takes its byte count from the chunk
// header. Both public readers end in ReadStringChunk, which tells from its buffer and size
// arguments whether to allocate, check a bound or rely on the caller. A string it allocates
// belongs to the caller, who releases it with RwStringDestroy.
constexpr RwUInt32 kNarrowPiece = 64;   // bytes read at a time from an 8-bit string chunk
constexpr RwUInt32 kWidePiece = 128;    // bytes read at a time from a 16-bit string chunk
// No name in an engine file comes near this; a chunk that claims more is not read into a
// buffer of its own size.
constexpr RwUInt32 kMaxAllocatedString = 16u * 1024u * 1024u;

// A variadic argument list can't be forwarded directly, so it goes to vsprintf as a va_list.
// pszOut must have room for the whole result and its terminator.
int StrSprintf(RwChar* pszOut, const RwChar* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  const int iResult = std::vsprintf(pszOut, pszFormat, args);
  va_end(args);
  return iResult;
}
int StrVsprintf(RwChar* pszOut, const RwChar* pszFormat, va_list args) { return std::vsprintf(pszOut, pszFormat, args); }
RwChar* StrStrcpy(RwChar* pszDst, const RwChar* pszSrc) { return std::strcpy(pszDst, pszSrc); }
// As in C, a source of uCount or more characters leaves pszDst without a terminator.
RwChar* StrStrncpy(RwChar* pszDst, const RwChar* pszSrc, size_t uCount) { return std::strncpy(pszDst, pszSrc, uCount); }
RwChar* StrStrcat(RwChar* pszDst, const RwChar* pszSrc) { return std::strcat(pszDst, pszSrc); }
RwChar* StrStrncat(RwChar* pszDst, const RwChar* pszSrc, size_t uCount) { return std::strncat(pszDst, pszSrc, uCount); }
RwChar* StrStrstr(const RwChar* pszText, const RwChar* pszFind) {
  return const_cast<RwChar*>(std::strstr(pszText, pszFind));
}
int StrStrcmp(const RwChar* pszA, const RwChar* pszB) { return std::strcmp(pszA, pszB); }
size_t StrStrlen(const RwChar* pszText) { return std::strlen(pszText); }
// strtok cuts pszText up in place and remembers its position between calls, so the text must be
// writable and two scans can't be interleaved.
RwChar* StrStrtok(RwChar* pszText, const RwChar* pszDelimiters) { return std::strtok(pszText, pszDelimiters); }
int StrSscanf(const RwChar* pszText, const RwChar* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  const int iResult = std::vsscanf(pszText, pszFormat, args);
  va_end(args);
  return iResult;
}

// Only A to Z change, by adding 32: 'Q' (81) becomes 'q' (113). Other bytes pass through whatever
// the C locale is.
RwChar AsciiLower(RwChar c) { return (c >= 'A' && c <= 'Z') ? static_cast<RwChar>(c + 32) : c; }

}  // namespace

RwChar* RwStringFindLastChar(const RwChar* pszText, int iChar) {
  if (pszText == nullptr) {
    return nullptr;
  }
  const RwChar cWanted = static_cast<RwChar>(iChar);
  const RwChar* pFound = nullptr;
  for (const RwChar* p = pszText;; ++p) {
    // Matching comes before the end test, so a search for zero returns the terminator's address
    // instead of null.
    if (*p == cWanted) {
      pFound = p;
    }
    if (*p == '\0') {
      break;
    }
  }
  return const_cast<RwChar*>(pFound);
}

RwChar* RwStringFindFirstChar(const RwChar* pszText, int iChar) {
  if (pszText == nullptr) {
    return nullptr;
  }
  const RwChar cWanted = static_cast<RwChar>(iChar);
  for (const RwChar* p = pszText;; ++p) {
    if (*p == cWanted) {
      return const_cast<RwChar*>(p);
    }
    if (*p == '\0') {
      return nullptr;
    }
  }
}

// A null on either side compares as equal, so callers that must tell null from a real match have
// to test for it first.
int RwStringCompareNoCase(const RwChar* pszA, const RwChar* pszB) {
  if (pszA == nullptr || pszB == nullptr) {
    return 0;
  }
  for (;; ++pszA, ++pszB) {
    const RwChar cA = AsciiLower(*pszA);
    const RwChar cB = AsciiLower(*pszB);
    if (cA != cB) {
      // The difference is taken between lowered, signed characters. '_' (95) therefore sorts
      // before 'A' (lowered to 97), and bytes from 0x80 up count as negative and sort before all
      // ASCII.
      return static_cast<int>(static_cast<signed char>(cA)) - static_cast<int>(static_cast<signed char>(cB));
    }
    if (cA == '\0') {
      return 0;
    }
  }
}

RwChar* RwStringToUpper(RwChar* pszText) {
  if (pszText == nullptr) {
    return nullptr;
  }
  for (RwChar* p = pszText; *p != '\0'; ++p) {
    if (*p >= 'a' && *p <= 'z') {
      *p = static_cast<RwChar>(*p - 32);
    }
  }
  return pszText;
}

RwChar* RwStringToLower(RwChar* pszText) {
  if (pszText == nullptr) {
    return nullptr;
  }
  for (RwChar* p = pszText; *p != '\0'; ++p) {
    *p = AsciiLower(*p);
  }
  return pszText;
}

// The character search, caseless compare and case conversion entries use the public routines
// above, which accept null; the other entries need valid pointers.
void RwStringInstallDefaultFunctions(RwStringFunctions* pFuncs) {
  pFuncs->pfnSprintf = StrSprintf;
  pFuncs->pfnVsprintf = StrVsprintf;
  pFuncs->pfnStrcpy = StrStrcpy;
  pFuncs->pfnStrncpy = StrStrncpy;
  pFuncs->pfnStrcat = StrStrcat;
  pFuncs->pfnStrncat = StrStrncat;
  pFuncs->pfnStrrchr = RwStringFindLastChar;
  pFuncs->pfnStrchr = RwStringFindFirstChar;
  pFuncs->pfnStrstr = StrStrstr;
  pFuncs->pfnStrcmp = StrStrcmp;
  pFuncs->pfnStricmp = RwStringCompareNoCase;
  pFuncs->pfnStrlen = StrStrlen;
  pFuncs->pfnStrupr = RwStringToUpper;
  pFuncs->pfnStrlwr = RwStringToLower;
  pFuncs->pfnStrtok = StrStrtok;
  pFuncs->pfnSscanf = StrSscanf;
}

RwFileFunctions* RwOsGetFileInterface(void) { return &RwEngineInstance->sFileFuncs; }
// Hands out the live table inside the engine instance, not a copy, so replacing an entry affects
// everyone who calls through it.
RwStringFunctions* RwOsGetStringInterface(void) { return &RwEngineInstance->sStringFuncs; }

// ---------------------------------------------------------------------------------------
// String chunks

RwUInt32 RwStringStreamGetSize(const RwChar* pszString) {
  // Adding 4 before rounding down leaves room for at least one zero: length 3 gives 4, length 4
  // gives 8, and an empty or null string gives 4.
  const size_t uLength = pszString != nullptr ? std::strlen(pszString) : 0;
  return static_cast<RwUInt32>((uLength + 4) & ~size_t{3});
}

const RwChar* RwStringStreamWrite(const RwChar* pszString, RwStream* pStream) {
  static const RwChar kEmpty[] = "";
  const RwChar* pszText = pszString != nullptr ? pszString : kEmpty;
  const size_t uLength = std::strlen(pszText);
  // The limit keeps the padded size within a positive RwInt32, the type the chunk header call
  // takes.
  if (uLength > 0x7FFFFFF0u) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_WRITE));
    return nullptr;
  }
  const RwUInt32 uPayload = RwStringStreamGetSize(pszText);
  if (RwStreamWriteChunkHeader(pStream, rwID_STRING, static_cast<RwInt32>(uPayload), rwLIBRARYVERSION,
                               rwLIBRARYBUILD) == nullptr ||
      RwStreamWrite(pStream, pszText, static_cast<RwUInt32>(uLength)) == nullptr) {
    return nullptr;
  }
  static const RwUInt8 kZeros[4] = {0, 0, 0, 0};
  // Between one and four zeros follow the text. They serve as both terminator and padding and must
  // bring the total to the size already written in the header.
  if (RwStreamWrite(pStream, kZeros, uPayload - static_cast<RwUInt32>(uLength)) == nullptr) {
    return nullptr;
  }
  return pszString;
}

namespace {

// Reads the next string chunk into pBuffer (uBufferSize bytes, 0 for "the caller promises it
// fits"), or into a new buffer when pBuffer is NULL.
RwChar* ReadStringChunk(RwChar* pBuffer, RwUInt32 uBufferSize, RwStream* pStream) {
  // Chunks of other types are stepped over until a string turns up or a header can't be read. The
  // version is checked before the type, so an unaccepted version ends the search even on a chunk
  // that would have been skipped.
  for (;;) {
    RwUInt32 uType = 0;
    RwUInt32 uLength = 0;
    RwUInt32 uVersion = 0;
    if (!RwStreamReadChunkHeader(pStream, &uType, &uLength, &uVersion, nullptr)) {
      return nullptr;
    }
    if (!RwLibraryVersionAccepted(uVersion)) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_BADVERSION));
      return nullptr;
    }
    if (uType != rwID_STRING && uType != rwID_UNICODESTRING) {
      if (RwStreamSkip(pStream, uLength) == nullptr) {
        return nullptr;
      }
      continue;
    }
    const RwBool bWide = uType == rwID_UNICODESTRING;
    const RwUInt32 uChars = bWide ? uLength / 2 : uLength;
    RwUInt32 uLeft = 0;
    // All limits are tested before anything is allocated or copied: the bytes left, where the
    // stream can tell, then the allocation cap, then the caller's buffer. The last compares the
    // padded length, so "abcd", stored as 8 bytes, needs a buffer of 8, not 5.
    if ((RwStreamMemoryBytesLeft(pStream, &uLeft) && uLength > uLeft) ||
        (pBuffer == nullptr && uChars >= kMaxAllocatedString) || (uBufferSize != 0 && uChars > uBufferSize)) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
      return nullptr;
    }
    RwChar* pOut = pBuffer;
    if (pOut == nullptr) {
      // The extra byte is for the terminator added below. The cap above keeps this sum from
      // overflowing.
      pOut = static_cast<RwChar*>(RwMalloc(uChars + 1));
      if (pOut == nullptr) {
        RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uChars + 1));
        return nullptr;
      }
    }
    RwUInt32 uDone = 0;
    while (uDone < uLength) {
      const RwUInt32 uPieceMax = bWide ? kWidePiece : kNarrowPiece;
      const RwUInt32 uPiece = (uLength - uDone) < uPieceMax ? (uLength - uDone) : uPieceMax;
      RwUInt8 aPiece[kWidePiece];
      if (RwStreamRead(pStream, aPiece, uPiece) != uPiece) {
        // Only a buffer allocated here is freed; the caller's own stays theirs, possibly partly
        // filled.
        if (pBuffer == nullptr) {
          RwFree(pOut);
        }
        RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
        return nullptr;
      }
      if (bWide) {
        // Pieces are even; an odd trailing byte of the last one belongs to no character.
        for (RwUInt32 i = 0; i + 1 < uPiece; i += 2) {
          // Two source bytes make one output character, hence the halved index. Pieces before the
          // last are 128 bytes, so uDone is even here and pairs never straddle two pieces.
          pOut[(uDone + i) / 2] = static_cast<RwChar>(aPiece[i]);  // the low byte of each character
        }
      } else {
        std::memcpy(pOut + uDone, aPiece, uPiece);
      }
      uDone += uPiece;
    }
    // A chunk without its terminator still ends inside the buffer.
    if (pBuffer == nullptr) {
      pOut[uChars] = '\0';
    } else if (uBufferSize != 0) {
      // When the characters exactly fill the buffer, the last one gives way to the terminator: 8
      // characters in a buffer of 8 put the zero at index 7.
      pOut[uChars < uBufferSize ? uChars : uBufferSize - 1] = '\0';
    } else if (uChars == 0) {
      pOut[0] = '\0';
    }
    return pOut;
  }
}

}  // namespace

// With a null pBuffer the result is a new string the caller must release. Otherwise the size
// passed on is 0, so the buffer must hold the chunk's full padded length.
RwChar* RwStringStreamRead(RwChar* pBuffer, RwStream* pStream) { return ReadStringChunk(pBuffer, 0, pStream); }

RwChar* RwStringStreamReadBounded(RwChar* pBuffer, RwUInt32 uBufferSize, RwStream* pStream) {
  // A size of 0 would tell ReadStringChunk to skip its bound check, and a null buffer would make
  // it allocate, so both are refused here.
  if (pBuffer == nullptr || uBufferSize == 0) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NULLP));
    return nullptr;
  }
  return ReadStringChunk(pBuffer, uBufferSize, pStream);
}

RwBool RwStringDestroy(RwChar* pszString) {
  if (pszString != nullptr) {
    RwFree(pszString);
  }
  return TRUE;
}
