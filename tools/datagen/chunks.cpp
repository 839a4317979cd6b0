// The engine's chunk format as the generated texture dictionaries need it.
#include <cstring>
#include <initializer_list>

#include "tools/datagen/datagen.h"

namespace {

// Library version 0x34005, build 0xFFFF, in the engine's stamp encoding.
constexpr uint32_t kStamp = (((0x34005u - 0x30000u) & 0x3FF00u) << 14) | ((0x34005u & 0x3Fu) << 16) | 0xFFFFu;

}  // namespace

// Shifting puts the low byte first whatever the host's byte order: 0x0125 is appended as 25 01 00
// 00.
void DgChunkPut32(std::vector<uint8_t>& out, uint32_t uValue) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(uValue >> (8 * i)));
}

// Appends 12 bytes. uLength counts only what follows them, and nothing patches it later, so
// callers must know the payload's size beforehand.
void DgChunkHeader(std::vector<uint8_t>& out, uint32_t uType, uint32_t uLength) {
  DgChunkPut32(out, uType);
  DgChunkPut32(out, uLength);
  DgChunkPut32(out, kStamp);
}

void DgChunkStructOf(std::vector<uint8_t>& out, const std::vector<uint8_t>& payload) {
  DgChunkHeader(out, kDgChunkStruct, static_cast<uint32_t>(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
}

void DgChunkStringOf(std::vector<uint8_t>& out, const char* pszText) {
  const size_t uLength = std::strlen(pszText);
  // Rounds up to a multiple of four with at least one terminating zero: length 3 gives 4, length 4
  // gives 8, empty gives 4.
  const size_t uPadded = (uLength + 4) & ~size_t{3};
  DgChunkHeader(out, kDgChunkString, static_cast<uint32_t>(uPadded));
  out.insert(out.end(), pszText, pszText + uLength);
  out.insert(out.end(), uPadded - uLength, 0);
}

void DgChunkImage32(std::vector<uint8_t>& out, int iWidth, int iHeight, const std::vector<uint8_t>& rgba) {
  const uint32_t uStride = static_cast<uint32_t>(iWidth) * 4;
  std::vector<uint8_t> fields;
  for (uint32_t u : {static_cast<uint32_t>(iWidth), static_cast<uint32_t>(iHeight), 32u, uStride}) {
    DgChunkPut32(fields, u);
  }
  // The 12 is the nested struct's own header: a 2 by 2 picture gives 12 + 16 + 16 = 44. The stride
  // promises unpadded rows, so rgba must hold iWidth * iHeight * 4 bytes.
  DgChunkHeader(out, kDgChunkImage, static_cast<uint32_t>(12 + fields.size() + rgba.size()));
  DgChunkStructOf(out, fields);
  out.insert(out.end(), rgba.begin(), rgba.end());
}

void DgPITextureHeader(std::vector<uint8_t>& out, const char* pszName, const char* pszMask, int iLevels,
                       uint32_t uFilterAddressing) {
  // Zero filling plus the 31-character limit keeps both 32-byte names terminated; longer ones are
  // cut.
  char szNames[64] = {};
  std::strncpy(szNames, pszName, 31);
  std::strncpy(szNames + 32, pszMask, 31);
  out.insert(out.end(), szNames, szNames + 64);
  DgChunkPut32(out, static_cast<uint32_t>(iLevels));
  DgChunkPut32(out, uFilterAddressing);
}
