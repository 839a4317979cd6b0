// The rain covers' texture dictionary: one texture "covers", a pale grey-blue tarpaulin
// with a faint weave and darker seams every 16 texels, 128 x 128 with every mip level.
#include <cstdio>

#include "tools/datagen/datagen.h"

namespace {

constexpr int kCoversSide = 128;
constexpr int kSeamSpacing = 16;        // texels between the sewn seams of the sheets
constexpr uint32_t kFilterLinearMipLinear = 6;
constexpr uint32_t kAddressWrap = 1;
constexpr uint64_t kCoversSeed = 0xC0FE125;

}  // namespace

std::vector<uint8_t> DgCoversCanvas(int iSide) {
  DgRandom random(kCoversSeed);
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(iSide) * iSide * 4);
  for (int y = 0; y < iSide; ++y) {
    for (int x = 0; x < iSide; ++x) {
      // Pale grey-blue canvas; the weave lifts and lowers alternate threads a little, and a
      // speck of grime varies it further.
      int iShade = ((x + y) & 1) ? 5 : -5;
      iShade += random.Range(-3, 3);
      if (x % kSeamSpacing == 0 || y % kSeamSpacing == 0) {
        iShade -= 34;  // the seam's doubled fabric and stitching
      } else if (x % kSeamSpacing == 1 || y % kSeamSpacing == 1) {
        iShade -= 12;
      }
      auto channel = [iShade](int iBase) {
        const int i = iBase + iShade;
        return static_cast<uint8_t>(i < 0 ? 0 : (i > 255 ? 255 : i));
      };
      rgba.push_back(channel(176));
      rgba.push_back(channel(188));
      rgba.push_back(channel(204));
      rgba.push_back(255);
    }
  }
  return rgba;
}

std::vector<std::vector<uint8_t>> DgMipChain(const std::vector<uint8_t>& level0, int iSide) {
  std::vector<std::vector<uint8_t>> levels = {level0};
  for (int iSize = iSide; iSize > 1; iSize /= 2) {
    const std::vector<uint8_t>& big = levels.back();
    const int iHalf = iSize / 2;
    std::vector<uint8_t> small(static_cast<size_t>(iHalf) * iHalf * 4);
    for (int y = 0; y < iHalf; ++y)
      for (int x = 0; x < iHalf; ++x)
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int xx, int yy) { return big[(static_cast<size_t>(yy) * iSize + xx) * 4 + c]; };
          const int iSum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
          small[(static_cast<size_t>(y) * iHalf + x) * 4 + c] = static_cast<uint8_t>((iSum + 2) / 4);
        }
    levels.push_back(small);
  }
  return levels;
}

int DgGenerateCovers(const char* pszOutDir) {
  const std::vector<std::vector<uint8_t>> levels = DgMipChain(DgCoversCanvas(kCoversSide), kCoversSide);
  std::vector<uint8_t> payload;
  DgChunkPut32(payload, 1);  // one texture
  DgPITextureHeader(payload, "covers", "", static_cast<int>(levels.size()),
                    kFilterLinearMipLinear | (kAddressWrap << 8));
  int iSize = kCoversSide;
  for (const std::vector<uint8_t>& level : levels) {
    DgChunkImage32(payload, iSize, iSize, level);
    iSize = iSize > 1 ? iSize / 2 : 1;
  }
  std::vector<uint8_t> file;
  DgChunkHeader(file, kDgChunkPITexDictionary, static_cast<uint32_t>(payload.size()));
  file.insert(file.end(), payload.begin(), payload.end());
  return DgWriteFile(pszOutDir, "Covers/covers_pc.txd", file.data(), file.size());
}
