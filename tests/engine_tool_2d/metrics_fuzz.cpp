// Fuzz target: the font metrics reader over the input, served as "fonts\fuzz.met" through the
// engine's file interface. Every picture a file names with the extension "fz" exists: a small
// page with a key-colour grid, so the glyph and grid readers run past the picture line. A
// font that reads is then measured, shown and flowed.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/tool/2d/2d.h"
#include "tests/support/fuzz_engine.h"
#include "tests/support/memory_file.h"

namespace {

constexpr const char* kMetricsName = "fonts\\fuzz.met";

bool MetricsFuzzIsPicture(const RwChar* pszName) {
  const size_t u = std::strlen(pszName);
  return u > 3 && std::strcmp(pszName + u - 3, ".fz") == 0;
}

RwBool MetricsFuzzExists(const RwChar* pszName) {
  return std::strcmp(pszName, kMetricsName) == 0 || MetricsFuzzIsPicture(pszName);
}

void* MetricsFuzzOpen(const RwChar* pszName, const RwChar* pszMode) {
  return std::strcmp(pszName, kMetricsName) == 0 ? memory_file::Open(memory_file::kName, pszMode) : nullptr;
}

// 40 x 24: red key pixels down column 0 every 8 rows and along those rows every 6 columns,
// with a double key closing each band.
RwImage* MetricsFuzzPicture(const RwChar*) {
  RwImage* pImage = RwImageCreate(40, 24, 32);
  if (pImage == nullptr || RwImageAllocatePixels(pImage) == nullptr) {
    if (pImage != nullptr) RwImageDestroy(pImage);
    return nullptr;
  }
  for (RwInt32 y = 0; y < 24; ++y) {
    RwRGBA* pRow = reinterpret_cast<RwRGBA*>(pImage->pPixels + static_cast<size_t>(y) * pImage->iStride);
    for (RwInt32 x = 0; x < 40; ++x) {
      const bool bKey = (y % 8 == 0) && (x % 6 == 0 || x == 37 || x == 38);
      pRow[x] = bKey ? RwRGBA{255, 0, 0, 255} : RwRGBA{static_cast<RwUInt8>(x * 6), 0, 0, 255};
    }
  }
  return pImage;
}

bool MetricsFuzzReady() {
  static bool s_bReady = false;
  if (!s_bReady && FuzzEngineStarted()) {
    Rt2dOpen(nullptr);
    RwImageRegisterImageFormat("fz", MetricsFuzzPicture, nullptr);
    s_bReady = true;
  }
  return s_bReady;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (!FuzzEngineInput(&pData, &uSize) || !MetricsFuzzReady()) {
    return 0;
  }
  memory_file::Serve(pData, uSize);
  RwFileFunctions* pFuncs = &RwEngineInstance->sFileFuncs;
  pFuncs->pfnExists = MetricsFuzzExists;
  pFuncs->pfnOpen = MetricsFuzzOpen;
  Rt2dFontSetPath("fonts\\");
  if (Rt2dFont* pFont = Rt2dFontRead("fuzz")) {
    char szText[] = "Tarnvale 0123\nall out  for 99 in 20.3 overs";
    Rt2dFontGetStringWidth(pFont, szText, 12.0f);
    if (Rt2dBrush* pBrush = Rt2dBrushCreate()) {
      RwV2d sAnchor = {10.0f, 10.0f};
      Rt2dFontShow(pFont, szText, 12.0f, &sAnchor, pBrush);
      const Rt2dBBox sBox = {0.0f, 0.0f, 60.0f, 40.0f};
      Rt2dFontFlow(pFont, szText, 12.0f, &sBox, rt2dJUSTIFYCENTER, pBrush);
      Rt2dBrushDestroy(pBrush);
    }
    Rt2dFontDestroy(pFont);
  }
  FuzzEngineClearError();
  return 0;
}
