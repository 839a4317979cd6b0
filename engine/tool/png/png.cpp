// The PNG reader: libpng's read side over an engine stream, with the engine's memory
// functions. libpng reports errors by jumping back to the set-jump point in DecodeImage;
// everything that must be released then lives in the PngRead record, and no object with a
// destructor lives between that point and the libpng calls.

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/os/os.h"
#include "engine/src/rwcore.h"
#include "engine/tool/png/png.h"

namespace {

constexpr RwInt32 kPngPluginID = 0x10D;
constexpr png_uint_32 kMaxSide = 16384;  // pixels, refused before the image is made

// Lives in RtPNGImageRead's frame, outside the function that calls setjmp, so what was stored
// before a jump can still be read after it. A plain local changed in DecodeImage would have no
// defined value by then. A null field means that nothing was made yet.
struct PngRead {
  RwStream* pStream;
  RwImage* pImage;
  png_bytep* ppRows;
};

// A request for no bytes is raised to one, so a null result can only mean that the memory ran out.
png_voidp PngAlloc(png_structp, png_alloc_size_t uSize) { return RwMalloc(uSize > 0 ? uSize : 1); }
void PngFree(png_structp, png_voidp pBlock) { RwFree(pBlock); }

// libpng requires that its error handler does not return. The jump lands at the setjmp in
// DecodeImage, which then reports FALSE.
void PngError(png_structp pPng, png_const_charp pszMessage) {
  RwOsLogError("RtPNGImageRead: %s", pszMessage != nullptr ? pszMessage : "libpng error");
  png_longjmp(pPng, 1);
}

// Installed in place of libpng's default, which prints warnings to the console. Decoding goes on
// after a warning.
void PngWarning(png_structp, png_const_charp) {}

void PngReadData(png_structp pPng, png_bytep pData, size_t uLength) {
  RwStream* pStream = static_cast<PngRead*>(png_get_io_ptr(pPng))->pStream;
  // The stream takes a 32-bit count, so a longer request is refused before the cast could shorten
  // it. A short read ends in png_error, which does not come back.
  if (uLength > UINT32_MAX || RwStreamRead(pStream, pData, static_cast<RwUInt32>(uLength)) != uLength) {
    png_error(pPng, "file cut short");
  }
}

// Sets up the transforms for the colour type; returns the image depth.
RwInt32 ChooseTransforms(png_structp pPng, png_infop pInfo) {
  const int iColourType = png_get_color_type(pPng, pInfo);
  const int iBitDepth = png_get_bit_depth(pPng, pInfo);
  // Samples of 16 bits are cut to 8, which is why the cases below only have to look for depths
  // under 8.
  if (iBitDepth == 16) {
    png_set_strip_16(pPng);
  }
  RwInt32 iDepth = 32;
  switch (iColourType) {
    case PNG_COLOR_TYPE_GRAY:
      if (iBitDepth < 8) {
        // Scales small grey samples to the full range, a 2-bit 3 becoming 255, so that the plain
        // grey ramp from FillPalette fits every grey depth.
        png_set_expand_gray_1_2_4_to_8(pPng);
      }
      iDepth = 8;
      break;
    case PNG_COLOR_TYPE_RGB:
      // An opaque fourth byte after blue makes the row four bytes a pixel, as a 32-bit image
      // needs.
      png_set_filler(pPng, 0xFF, PNG_FILLER_AFTER);
      break;
    case PNG_COLOR_TYPE_PALETTE:
      if (iBitDepth < 8) {
        // Unpacks to one index per byte without scaling, so the values remain palette indices. A
        // depth of 4 therefore means 16 palette entries, not two pixels in a byte.
        png_set_packing(pPng);
        iDepth = 4;
      } else {
        iDepth = 8;
      }
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      // Grey and alpha become red, green, blue and alpha, two channels turning into four.
      png_set_gray_to_rgb(pPng);
      break;
    default:  // RGB with alpha
      break;
  }
  // Must be asked for before png_read_update_info; it lets png_read_image run all the passes of an
  // interlaced file.
  png_set_interlace_handling(pPng);
  // Applies the transforms to the info record, so that png_get_rowbytes in DecodeImage gives the
  // size of the converted rows.
  png_read_update_info(pPng, pInfo);
  return iDepth;
}

// Works in layers: an opaque grey ramp, then the file's colours, then its alphas. Entries the file
// does not supply keep the earlier layer, and entries beyond the image's 16 or 256 are dropped.
void FillPalette(png_structp pPng, png_infop pInfo, RwImage* pImage) {
  const int iEntries = 1 << pImage->iDepth;
  for (int i = 0; i < iEntries; ++i) {
    const RwUInt8 uGrey = static_cast<RwUInt8>(i);
    pImage->pPalette[i] = {uGrey, uGrey, uGrey, 255};
  }
  png_colorp pColours = nullptr;
  int iColours = 0;
  if (png_get_PLTE(pPng, pInfo, &pColours, &iColours) & PNG_INFO_PLTE) {
    for (int i = 0; i < iColours && i < iEntries; ++i) {
      pImage->pPalette[i].red = pColours[i].red;
      pImage->pPalette[i].green = pColours[i].green;
      pImage->pPalette[i].blue = pColours[i].blue;
    }
  }
  png_bytep pAlpha = nullptr;
  int iAlpha = 0;
  // Only a palette file's tRNS chunk is a list of alphas; in a grey file it names a single
  // transparent grey. Entries past the list stay at 255.
  if (png_get_color_type(pPng, pInfo) == PNG_COLOR_TYPE_PALETTE &&
      (png_get_tRNS(pPng, pInfo, &pAlpha, &iAlpha, nullptr) & PNG_INFO_tRNS) && pAlpha != nullptr) {
    for (int i = 0; i < iAlpha && i < iEntries; ++i) {
      pImage->pPalette[i].alpha = pAlpha[i];
    }
  }
}

// TRUE with psRead->pImage holding the picture; on FALSE the caller releases what psRead
// holds. No object with a destructor may live in this function: libpng jumps out of it.
RwBool DecodeImage(png_structp pPng, png_infop pInfo, PngRead* psRead) {
  // Returns 0 on the direct call and non-zero when PngError jumps back here, possibly from deep
  // inside one of the libpng calls below.
  if (setjmp(png_jmpbuf(pPng)) != 0) {
    return FALSE;
  }
  png_set_read_fn(pPng, psRead, PngReadData);
  png_read_info(pPng, pInfo);
  const png_uint_32 uWidth = png_get_image_width(pPng, pInfo);
  const png_uint_32 uHeight = png_get_image_height(pPng, pInfo);
  if (uWidth == 0 || uHeight == 0 || uWidth > kMaxSide || uHeight > kMaxSide) {
    RwOsLogError("RtPNGImageRead: size %u x %u is not read", uWidth, uHeight);
    return FALSE;
  }
  const RwInt32 iDepth = ChooseTransforms(pPng, pInfo);
  const size_t uRowBytes = png_get_rowbytes(pPng, pInfo);
  // A 100-pixel row needs 400 bytes at depth 32 and 100 at depth 4 or 8. Any other length would
  // have libpng write rows the image was not made for.
  const size_t uNeeded = static_cast<size_t>(uWidth) * (iDepth == 32 ? 4 : 1);
  if (uRowBytes != uNeeded) {
    RwOsLogError("RtPNGImageRead: rows of %zu bytes where %zu were expected", uRowBytes, uNeeded);
    return FALSE;
  }
  // Stored in the record at once, so the caller can find and destroy the image if a later call
  // jumps out.
  psRead->pImage = RwImageCreate(static_cast<RwInt32>(uWidth), static_cast<RwInt32>(uHeight), iDepth);
  if (psRead->pImage == nullptr) {
    return FALSE;
  }
  if (RwImageAllocatePixels(psRead->pImage) == nullptr) {
    return FALSE;
  }
  psRead->ppRows = static_cast<png_bytep*>(RwMalloc(sizeof(png_bytep) * uHeight));
  if (psRead->ppRows == nullptr) {
    RwErrorRaise(kPngPluginID, RwErrorMakeCode(E_RW_NOMEM, sizeof(png_bytep) * uHeight));
    return FALSE;
  }
  for (png_uint_32 y = 0; y < uHeight; ++y) {
    // Rows are spaced by the image's stride, which may be larger than the bytes libpng writes.
    psRead->ppRows[y] = psRead->pImage->pPixels + static_cast<size_t>(y) * psRead->pImage->iStride;
  }
  if (iDepth <= 8) {
    FillPalette(pPng, pInfo, psRead->pImage);
  }
  png_read_image(pPng, psRead->ppRows);
  // Reads on to the end of the file, so one that is cut short after its pixels is refused too.
  png_read_end(pPng, nullptr);
  return TRUE;
}

}  // namespace

RwImage* RtPNGImageRead(const RwChar* pszImageName) {
  if (pszImageName == nullptr) {
    RwErrorRaise(kPngPluginID, RwErrorMakeCode(E_RW_NULLP));
    RwOsLogError("RtPNGImageRead: no file name");
    return nullptr;
  }
  PngRead sRead = {nullptr, nullptr, nullptr};
  sRead.pStream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, pszImageName);
  if (sRead.pStream == nullptr) {
    RwOsLogError("RtPNGImageRead: cannot open %s", pszImageName);
    return nullptr;
  }
  png_structp pPng = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning, nullptr,
                                              PngAlloc, PngFree);
  png_infop pInfo = pPng != nullptr ? png_create_info_struct(pPng) : nullptr;
  // Decoding starts only when both libpng structures exist. From here on there is one clean-up
  // path for success and failure.
  const RwBool bDone = pInfo != nullptr && DecodeImage(pPng, pInfo, &sRead);
  if (pPng != nullptr) {
    png_destroy_read_struct(&pPng, pInfo != nullptr ? &pInfo : nullptr, nullptr);
  }
  RwFree(sRead.ppRows);
  RwStreamClose(sRead.pStream, nullptr);
  if (!bDone) {
    // A jump may have left an image that is only partly filled; it is destroyed rather than
    // returned.
    if (sRead.pImage != nullptr) {
      RwImageDestroy(sRead.pImage);
    }
    RwOsLogError("RtPNGImageRead: %s not read", pszImageName);
    return nullptr;
  }
  return sRead.pImage;
}
