// Bats/bat01.tga to bat34.tga: the bat pictures the front end reads and the game puts on the
// bat model, 32 x 128, the handle's rubber grip at the top and the willow blade below with
// plain coloured stickers (no maker's name): a band at the shoulder, a panel down the middle
// and a stripe at the toe, in one of 34 colour schemes. Bats/b_stitch.tga, 32 x 32: the
// twine bound round the foot of the front end's bat handle, whipped in crossing turns.
#include <cstdio>
#include <string>

#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"

namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 128;
// The bat model's v: the handle's top at 0, the blade's shoulder at 0.375.
constexpr int kShoulderRow = kHeight * 3 / 8;

// An uncompressed 32-bit targa, rows top first. The front end's reader goes by the y
// origin alone (0: rows bottom first, turned over), so the origin is the picture's height
// as well as the descriptor's top-first bit.
std::vector<uint8_t> Targa(const DgPicture& p) {
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;  // true colour, uncompressed
  out[10] = static_cast<uint8_t>(p.iHeight & 0xFF);
  out[11] = static_cast<uint8_t>(p.iHeight >> 8);
  out[12] = static_cast<uint8_t>(p.iWidth & 0xFF);
  out[13] = static_cast<uint8_t>(p.iWidth >> 8);
  out[14] = static_cast<uint8_t>(p.iHeight & 0xFF);
  out[15] = static_cast<uint8_t>(p.iHeight >> 8);
  out[16] = 32;
  out[17] = 0x28;  // 8 alpha bits, first row at the top
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    out.push_back(p.rgba[i + 2]);
    out.push_back(p.rgba[i + 1]);
    out.push_back(p.rgba[i]);
    out.push_back(p.rgba[i + 3]);
  }
  return out;
}

DgPicture BatPicture(int iBat) {
  DgRandom r(0xBA7000u + static_cast<uint64_t>(iBat));
  const DgCharColour cSticker = {r.Range(20, 230), r.Range(20, 230), r.Range(20, 230)};
  const DgCharColour cSecond = {r.Range(20, 230), r.Range(20, 230), r.Range(20, 230)};
  const DgCharColour cGrip = {r.Range(10, 200), r.Range(10, 200), r.Range(10, 200)};
  const int iPanel = r.Range(6, 10);
  DgPicture p(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (y < kShoulderRow) {
        const float k = (y % 4 < 2) ? 1.0f : 0.8f;  // the grip's rings
        p.Set(x, y, DgClampByte(static_cast<int>(cGrip.r * k)), DgClampByte(static_cast<int>(cGrip.g * k)),
              DgClampByte(static_cast<int>(cGrip.b * k)));
        continue;
      }
      const float g = DgTileNoise(0xB0 + iBat, static_cast<float>(x) * 4.0f, static_cast<float>(y) * 0.25f, kWidth);
      int cr = static_cast<int>(228 - 28 * g), cg = static_cast<int>(200 - 28 * g), cb = static_cast<int>(146 - 24 * g);
      const int yb = y - kShoulderRow;
      const bool bBand = yb >= 4 && yb < 10;
      const bool bPanel = yb >= 18 && yb < 60 && x >= kWidth / 2 - iPanel / 2 && x < kWidth / 2 + iPanel / 2;
      const bool bToe = yb >= kHeight - kShoulderRow - 10 && yb < kHeight - kShoulderRow - 6;
      if (bBand || bToe) {
        cr = cSticker.r;
        cg = cSticker.g;
        cb = cSticker.b;
      } else if (bPanel) {
        cr = (yb / 6) % 2 == 0 ? cSticker.r : cSecond.r;
        cg = (yb / 6) % 2 == 0 ? cSticker.g : cSecond.g;
        cb = (yb / 6) % 2 == 0 ? cSticker.b : cSecond.b;
      }
      p.Set(x, y, DgClampByte(cr), DgClampByte(cg), DgClampByte(cb));
    }
  return p;
}

DgPicture StitchPicture(void) {
  DgPicture p(kWidth, kWidth);
  for (int y = 0; y < kWidth; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Turns of pale twine four texels apart, crossed by a second layer at a slant, over
      // the dark glue between them.
      const int iTurn = y % 4, iCross = (x + y) % 8;
      int v = iTurn == 0 ? 96 : iTurn == 2 ? 228 : 196;
      if (iCross == 0 || iCross == 1) v = 170;
      p.Set(x, y, v, v * 88 / 100, v * 66 / 100);
    }
  return p;
}

}  // namespace

int DgGenerateBatImages(const char* pszOutDir) {
  const std::vector<uint8_t> stitch = Targa(StitchPicture());
  if (!DgWriteFile(pszOutDir, "Bats/b_stitch.tga", stitch.data(), stitch.size())) return 0;
  for (int n = 1; n <= 34; ++n) {
    char sz[32];
    snprintf(sz, sizeof(sz), "Bats/bat%02d.tga", n);
    const std::vector<uint8_t> file = Targa(BatPicture(n));
    if (!DgWriteFile(pszOutDir, sz, file.data(), file.size())) return 0;
  }
  return 1;
}
