// Images: pictures in main memory before they become rasters and textures, the registry of
// image file formats and the folders they are searched in, gamma tables, depth conversions,
// masks, resampling and the image chunk.

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "engine/os/os.h"
#include "engine/src/rwcore.h"

namespace {

constexpr RwInt32 kInitialPathBytes = 256;
constexpr size_t kReadPathMargin = 5;
// Room that RwImageFindFileExtension needs behind a name: the dot, up to kExtensionChars
// characters and the terminator, 1 + 18 + 1 = 20. Raising kExtensionChars means raising this as
// well, or the strcpy there would run past the scratch buffer.
constexpr size_t kExtensionPathMargin = 20;
constexpr size_t kExtensionChars = 18;  // after the dot
constexpr RwUInt32 kImageStructBytes = 16;

// State of the module inside the engine instance, reached through ImageBlock(). The path and
// scratch texts are separate heap blocks, each paired with its capacity, while the gamma tables
// sit inline and go away with the instance.
struct ImageModuleBlock {
  RwFreeList* pImageFreeList;
  RwChar* pszPath;
  RwInt32 iPathCapacity;
  RwUInt8 auGamma[256];
  RwUInt8 auInverseGamma[256];
  RwReal fGamma;
  // Shared by all searches: ForEachCandidate builds each file name here, so a candidate's text
  // holds only until the next candidate or the next search.
  RwChar* pszScratch;
  RwInt32 iScratchCapacity;
  RwFreeList* pFormatFreeList;
  // Singly linked, newest registration first; that order is also the order in which formats are
  // tried.
  RwImageFormat* pFormats;
};
static_assert(sizeof(ImageModuleBlock) <= rwIMAGEMODULEBLOCKSIZE, "image block outgrew its registration");

// The struct of an image chunk.
struct ImageChunkStruct {
  RwInt32 iWidth;
  RwInt32 iHeight;
  RwInt32 iDepth;
  RwInt32 iStride;
};
static_assert(sizeof(ImageChunkStruct) == kImageStructBytes, "image struct is a file format");

// Starts at the bare size of RwImage; plugin data is appended behind it. RwImageModuleOpen takes
// the total as the entry size of the image free list, so the size must be settled by then.
RwPluginRegistry s_sImageRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RwImage));
RwInt32 s_iImageModuleOffset = -1;
// Functions that may be called without a running module test this before they touch ImageBlock(),
// whose offset is -1 until the first open.
RwInt32 s_iImageModuleOpenCount = 0;
RwInt32 s_iImageBlockSize = 128;
RwInt32 s_iImageBlocksToPrealloc = 1;
RwInt32 s_iFormatBlockSize = 3;
RwInt32 s_iFormatBlocksToPrealloc = 1;

// Valid only while the module is open. The functions below that call it without testing the open
// count rely on their caller for that.
ImageModuleBlock* ImageBlock() { return static_cast<ImageModuleBlock*>(RwEngineGetModuleBlock(s_iImageModuleOffset)); }

void NoMemory(size_t uBytes) { RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uBytes)); }

// Rounds up to whole bytes, so a 4-bit pixel still takes a byte of its own: (4 + 7) / 8 = 1. Pixel
// loops can therefore index 4-bit and 8-bit rows in the same way.
RwInt32 BytesPerPixel(RwInt32 iDepth) { return (iDepth + 7) / 8; }
// 16 entries for depth 4, 256 for depth 8, and 0 for other depths, which callers take to mean that
// there is no palette.
RwInt32 PaletteEntries(RwInt32 iDepth) { return (iDepth == 4 || iDepth == 8) ? 1 << iDepth : 0; }

// Stride and block size of an image; FALSE when they would not fit the 32-bit fields.
RwBool Layout(RwInt32 iWidth, RwInt32 iHeight, RwInt32 iDepth, RwInt32* piStride, size_t* puBytes) {
  if (iWidth < 0 || iHeight < 0 || iDepth <= 0 || iDepth > 32) {
    return FALSE;
  }
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 8 bits give (5 + 3) & ~3 = 8. The sum is
  // done in 64 bits because width times pixel size can exceed 32 bits before the test below.
  const int64_t iStride = (static_cast<int64_t>(BytesPerPixel(iDepth)) * iWidth + 3) & ~static_cast<int64_t>(3);
  if (iStride > INT32_MAX) {
    return FALSE;
  }
  // The palette counts towards the block, at 4 bytes an entry. An 8-bit image of 5 x 2 needs 8 * 2
  // + 256 * 4 = 1040 bytes. Both factors are at most INT32_MAX, so the 64-bit product cannot
  // overflow.
  const int64_t iBytes = iStride * iHeight + static_cast<int64_t>(PaletteEntries(iDepth)) * 4;
  if (iBytes > INT32_MAX) {
    return FALSE;
  }
  *piStride = static_cast<RwInt32>(iStride);
  *puBytes = static_cast<size_t>(iBytes);
  return TRUE;
}

// One block of rows and palette; NULL with the out-of-memory error.
RwUInt8* AllocateBlock(RwInt32 iWidth, RwInt32 iHeight, RwInt32 iDepth, RwInt32* piStride, RwRGBA** ppPalette) {
  size_t uBytes = 0;
  if (!Layout(iWidth, iHeight, iDepth, piStride, &uBytes)) {
    NoMemory(0);
    return nullptr;
  }
  // An image without pixels has a size of 0; asking for one byte keeps a NULL result meaning
  // failure and nothing else.
  RwUInt8* pBlock = static_cast<RwUInt8*>(RwMalloc(uBytes > 0 ? uBytes : 1));
  if (pBlock == nullptr) {
    NoMemory(uBytes);
    return nullptr;
  }
  *ppPalette = PaletteEntries(iDepth) > 0 ? reinterpret_cast<RwRGBA*>(pBlock + static_cast<size_t>(*piStride) * iHeight)
                                          : nullptr;
  return pBlock;
}

// Grows to exactly the size asked for and never shrinks. Pointer and capacity change together, and
// only on success, so a failed call leaves the old text in use. The text may move, so callers must
// fetch the pointer again afterwards.
RwBool GrowBuffer(RwChar** ppszBuffer, RwInt32* piCapacity, size_t uNeeded) {
  if (uNeeded <= static_cast<size_t>(*piCapacity)) {
    return TRUE;
  }
  if (uNeeded > INT32_MAX) {
    NoMemory(uNeeded);
    return FALSE;
  }
  RwChar* pszNew = static_cast<RwChar*>(RwRealloc(*ppszBuffer, uNeeded));
  if (pszNew == nullptr) {
    NoMemory(uNeeded);
    return FALSE;
  }
  *ppszBuffer = pszNew;
  *piCapacity = static_cast<RwInt32>(uNeeded);
  return TRUE;
}

// The text from the last "." after the last ":", "/" or "\" of the name, or NULL.
const RwChar* FindExtension(const RwChar* pszName) {
  const RwChar* pszExtension = nullptr;
  for (const RwChar* p = pszName; *p != '\0'; ++p) {
    if (*p == ':' || *p == '/' || *p == '\\') {
      pszExtension = nullptr;
    } else if (*p == '.') {
      pszExtension = p;
    }
  }
  return pszExtension;
}

// Expects the extension with its dot and compares it with the all-lower and all-upper spellings
// only, so ".Bmp" matches neither. With bWriter set, formats without a writer are passed over;
// without it, a format may come back that has no reader, which the caller must test.
RwImageFormat* FindFormat(const RwChar* pszExtension, RwBool bWriter) {
  for (RwImageFormat* p = ImageBlock()->pFormats; p != nullptr; p = p->pNext) {
    if ((bWriter ? p->pfnWrite != nullptr : TRUE) && (std::strcmp(p->szLowerCaseExtension, pszExtension) == 0 ||
                                                      std::strcmp(p->szUpperCaseExtension, pszExtension) == 0)) {
      return p;
    }
  }
  return nullptr;
}

// Walks the ";" entries of the search path (the name alone when the path is empty or the
// name absolute), building entry + name (+ suffix) in the scratch buffer; the visitor
// returns non-NULL to stop.
template <typename Visit>
const void* ForEachCandidate(const RwChar* pszName, size_t uMargin, Visit visit) {
  ImageModuleBlock* pBlock = ImageBlock();
  const size_t uNameLength = std::strlen(pszName);
  if (RwOsPathIsAbsolute(pszName) || pBlock->pszPath[0] == '\0') {
    if (!GrowBuffer(&pBlock->pszScratch, &pBlock->iScratchCapacity, uNameLength + uMargin)) {
      return nullptr;
    }
    std::memcpy(pBlock->pszScratch, pszName, uNameLength + 1);
    return visit(pBlock->pszScratch, uNameLength);
  }
  // Entry and name are joined as they stand, with no separator added: path "a/;b/" and name
  // "x.bmp" give "a/x.bmp", then "b/x.bmp". An empty entry, such as the one after a trailing ";",
  // tries the name alone.
  for (const RwChar* pszEntry = pBlock->pszPath;;) {
    const RwChar* pszEnd = std::strchr(pszEntry, ';');
    const size_t uEntryLength = pszEnd != nullptr ? static_cast<size_t>(pszEnd - pszEntry) : std::strlen(pszEntry);
    if (!GrowBuffer(&pBlock->pszScratch, &pBlock->iScratchCapacity, uEntryLength + uNameLength + uMargin)) {
      return nullptr;
    }
    // The path buffer cannot move while the scratch buffer grows: they are two blocks.
    std::memcpy(pBlock->pszScratch, pszEntry, uEntryLength);
    // Copied afresh for every entry, terminator included, because the visitor may have written
    // over the end of the previous candidate.
    std::memcpy(pBlock->pszScratch + uEntryLength, pszName, uNameLength + 1);
    if (const void* pResult = visit(pBlock->pszScratch, uEntryLength + uNameLength)) {
      return pResult;
    }
    if (pszEnd == nullptr) {
      return nullptr;
    }
    pszEntry = pszEnd + 1;
  }
}

// Without an exists function in the engine's file table every file counts as missing, and searches
// then find nothing.
RwBool FileExists(const RwChar* pszName) {
  RwFileExistsFn pfnExists = RwEngineInstance->sFileFuncs.pfnExists;
  return pfnExists != nullptr && pfnExists(pszName);
}

// Area-weighted mean of the source pixels a 16.16 span [uStart, uEnd) covers along one
// axis: calls add(pixel index, weight in pixels) for each.
template <typename Add>
RwReal SpanWeights(RwUInt32 uStart, RwUInt32 uEnd, RwInt32 iLimit, Add add) {
  RwReal fTotal = 0.0f;
  for (RwUInt32 uPixel = uStart >> 16; (uPixel << 16) < uEnd && static_cast<RwInt32>(uPixel) < iLimit; ++uPixel) {
    const RwUInt32 uLeft = uPixel << 16 > uStart ? uPixel << 16 : uStart;
    const RwUInt32 uRight = (uPixel + 1) << 16 < uEnd ? (uPixel + 1) << 16 : uEnd;
    const RwReal fWeight = static_cast<RwReal>(uRight - uLeft) / 65536.0f;
    add(static_cast<RwInt32>(uPixel), fWeight);
    fTotal += fWeight;
  }
  return fTotal;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Module

void* RwImageModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  ImageModuleBlock* pBlock = reinterpret_cast<ImageModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  // Clearing the block first leaves an empty format list, and NULL pointers for the failure path
  // below to test.
  std::memset(static_cast<void*>(pBlock), 0, sizeof(*pBlock));
  // The entry size is fixed here from the registry, and the block sizes come from the two
  // SetFreeListCreateParams functions, so changes to either made later do not reach this free
  // list.
  pBlock->pImageFreeList = RwFreeListCreateAndPreallocateSpace(s_sImageRegistry.iSizeOfStruct, s_iImageBlockSize, 16,
                                                               s_iImageBlocksToPrealloc, nullptr);
  pBlock->pFormatFreeList = RwFreeListCreateAndPreallocateSpace(static_cast<RwInt32>(sizeof(RwImageFormat)),
                                                                s_iFormatBlockSize, 16, s_iFormatBlocksToPrealloc, nullptr);
  pBlock->pszPath = static_cast<RwChar*>(RwMalloc(kInitialPathBytes));
  pBlock->pszScratch = static_cast<RwChar*>(RwMalloc(kInitialPathBytes));
  if (pBlock->pImageFreeList == nullptr || pBlock->pFormatFreeList == nullptr || pBlock->pszPath == nullptr ||
      pBlock->pszScratch == nullptr) {
    if (pBlock->pImageFreeList != nullptr) RwFreeListDestroy(pBlock->pImageFreeList);
    if (pBlock->pFormatFreeList != nullptr) RwFreeListDestroy(pBlock->pFormatFreeList);
    RwFree(pBlock->pszPath);
    RwFree(pBlock->pszScratch);
    return nullptr;
  }
  pBlock->pszPath[0] = '\0';
  pBlock->pszScratch[0] = '\0';
  pBlock->iPathCapacity = kInitialPathBytes;
  pBlock->iScratchCapacity = kInitialPathBytes;
  // Offset and count must be set before RwImageSetGamma, which returns FALSE while the count is 0
  // and finds its tables through the offset. Gamma 1.0 fills both tables with the identity.
  s_iImageModuleOffset = iOffset;
  ++s_iImageModuleOpenCount;
  RwImageSetGamma(1.0f);
  return pInstance;
}

void* RwImageModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  ImageModuleBlock* pBlock = reinterpret_cast<ImageModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  RwFree(pBlock->pszScratch);
  RwFree(pBlock->pszPath);
  pBlock->pszScratch = nullptr;
  pBlock->pszPath = nullptr;
  pBlock->iScratchCapacity = 0;
  pBlock->iPathCapacity = 0;
  // The head moves on before its record is freed, since the next pointer lives in that record. The
  // records must go back before their free list is destroyed.
  while (RwImageFormat* pFormat = pBlock->pFormats) {
    pBlock->pFormats = pFormat->pNext;
    RwFreeListFree(pBlock->pFormatFreeList, pFormat);
  }
  RwFreeListDestroy(pBlock->pFormatFreeList);
  RwFreeListDestroy(pBlock->pImageFreeList);
  pBlock->pFormatFreeList = nullptr;
  pBlock->pImageFreeList = nullptr;
  --s_iImageModuleOpenCount;
  return pInstance;
}

// Only stores the numbers; they take effect at the next RwImageModuleOpen.
RwBool RwImageSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc) {
  s_iImageBlockSize = iBlockSize;
  s_iImageBlocksToPrealloc = iNumBlocksToPrealloc;
  return TRUE;
}

RwBool RwImageFormatSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc) {
  s_iFormatBlockSize = iBlockSize;
  s_iFormatBlocksToPrealloc = iNumBlocksToPrealloc;
  return TRUE;
}

RwInt32 RwImageRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                              RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy) {
  return RwPluginRegistryAddPlugin(&s_sImageRegistry, iSize, uPluginID, pfnConstruct, pfnDestruct, pfnCopy);
}

RwInt32 RwImageGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sImageRegistry, uPluginID);
}

RwBool RwImageValidatePlugins(void) { return TRUE; }

// ---------------------------------------------------------------------------------------
// Images

RwImage* RwImageCreate(RwInt32 iWidth, RwInt32 iHeight, RwInt32 iDepth) {
  if (s_iImageModuleOpenCount <= 0) {
    return nullptr;
  }
  RwImage* pImage = static_cast<RwImage*>(RwFreeListAlloc(ImageBlock()->pImageFreeList));
  if (pImage == nullptr) {
    NoMemory(static_cast<size_t>(s_sImageRegistry.iSizeOfStruct));
    return nullptr;
  }
  // Set before the plugin registry initialises its part, so that plugin constructors see a
  // complete, empty image.
  pImage->iFlags = 0;
  pImage->iWidth = iWidth;
  pImage->iHeight = iHeight;
  pImage->iDepth = iDepth;
  pImage->iStride = 0;
  pImage->pPixels = nullptr;
  pImage->pPalette = nullptr;
  RwPluginRegistryInitObject(&s_sImageRegistry, pImage);
  return pImage;
}

RwBool RwImageDestroy(RwImage* pImage) {
  // Only pixels marked as the image's own are freed; a buffer attached by the caller stays with
  // the caller.
  if (pImage->iFlags & rwIMAGEALLOCATED) {
    RwImageFreePixels(pImage);
  }
  RwPluginRegistryDeInitObject(&s_sImageRegistry, pImage);
  RwFreeListFree(ImageBlock()->pImageFreeList, pImage);
  return TRUE;
}

// Gives the image a block for its current size and depth, with the contents not yet set. A block
// that is already attached is not released here, so owned pixels must be freed first. On failure
// the image is unchanged.
RwImage* RwImageAllocatePixels(RwImage* pImage) {
  RwInt32 iStride = 0;
  RwRGBA* pPalette = nullptr;
  RwUInt8* pBlock = AllocateBlock(pImage->iWidth, pImage->iHeight, pImage->iDepth, &iStride, &pPalette);
  if (pBlock == nullptr) {
    return nullptr;
  }
  pImage->iStride = iStride;
  pImage->pPixels = pBlock;
  pImage->pPalette = pPalette;
  pImage->iFlags |= rwIMAGEALLOCATED;
  return pImage;
}

// Frees without looking at the ownership flag; testing it is up to the caller, as in
// RwImageDestroy. The palette needs no free of its own because AllocateBlock places it behind the
// rows in the same block.
RwImage* RwImageFreePixels(RwImage* pImage) {
  RwFree(pImage->pPixels);
  pImage->pPixels = nullptr;
  pImage->pPalette = nullptr;
  pImage->iFlags &= ~rwIMAGEALLOCATED;
  return pImage;
}

// Crops or extends at the top left corner and does not scale; RwImageResample does that. Pixels
// outside the old area are left unset. For pixels the image does not own only width and height
// change, so the caller's buffer and stride must already suit them.
RwImage* RwImageResize(RwImage* pImage, RwInt32 iWidth, RwInt32 iHeight) {
  if (pImage->iFlags & rwIMAGEALLOCATED) {
    RwInt32 iStride = 0;
    RwRGBA* pPalette = nullptr;
    // The new block is obtained before anything is changed, so on failure the image keeps its old
    // pixels and size.
    RwUInt8* pBlock = AllocateBlock(iWidth, iHeight, pImage->iDepth, &iStride, &pPalette);
    if (pBlock == nullptr) {
      return nullptr;
    }
    if (pPalette != nullptr) {
      std::memcpy(pPalette, pImage->pPalette, static_cast<size_t>(PaletteEntries(pImage->iDepth)) * 4);
    }
    // Copies only the part both sizes share, row by row because the strides differ. An 8-bit image
    // going from 6 to 3 pixels wide drops from stride 8 to 4, and 3 bytes of each row are kept.
    const RwInt32 iRows = iHeight < pImage->iHeight ? iHeight : pImage->iHeight;
    const RwInt32 iColumns = iWidth < pImage->iWidth ? iWidth : pImage->iWidth;
    const size_t uRowBytes = static_cast<size_t>(iColumns) * BytesPerPixel(pImage->iDepth);
    for (RwInt32 y = 0; y < iRows; ++y) {
      std::memcpy(pBlock + static_cast<size_t>(y) * iStride, pImage->pPixels + static_cast<size_t>(y) * pImage->iStride,
                  uRowBytes);
    }
    RwFree(pImage->pPixels);
    pImage->pPixels = pBlock;
    pImage->pPalette = pPalette;
    pImage->iStride = iStride;
  }
  pImage->iWidth = iWidth;
  pImage->iHeight = iHeight;
  return pImage;
}

// Copies the source's full width and height, so the target must have its pixels already and be at
// least that large; neither is checked. Depth pairs that have no conversion here raise an error
// and leave the target untouched.
RwImage* RwImageCopy(RwImage* pDst, const RwImage* pSrc) {
  const RwInt32 iSrcDepth = pSrc->iDepth;
  const RwInt32 iDstDepth = pDst->iDepth;
  if (iSrcDepth == iDstDepth) {
    if (pSrc->pPalette != nullptr && pDst->pPalette != nullptr && iSrcDepth <= 8) {
      std::memcpy(pDst->pPalette, pSrc->pPalette, static_cast<size_t>(1 << iSrcDepth) * 4);
    }
    // Copies the pixels without the row padding, since either image may have a stride of its own.
    const size_t uRowBytes = static_cast<size_t>(BytesPerPixel(iSrcDepth)) * pSrc->iWidth;
    for (RwInt32 y = 0; y < pSrc->iHeight; ++y) {
      std::memcpy(pDst->pPixels + static_cast<size_t>(y) * pDst->iStride,
                  pSrc->pPixels + static_cast<size_t>(y) * pSrc->iStride, uRowBytes);
    }
  } else if (iSrcDepth == 4 && iDstDepth == 8) {
    for (RwInt32 y = 0; y < pSrc->iHeight; ++y) {
      std::memcpy(pDst->pPixels + static_cast<size_t>(y) * pDst->iStride,
                  pSrc->pPixels + static_cast<size_t>(y) * pSrc->iStride, static_cast<size_t>(pSrc->iWidth));
    }
  } else if ((iSrcDepth == 4 || iSrcDepth == 8) && iDstDepth == 32) {
    for (RwInt32 y = 0; y < pSrc->iHeight; ++y) {
      const RwUInt8* pIn = pSrc->pPixels + static_cast<size_t>(y) * pSrc->iStride;
      RwRGBA* pOut = reinterpret_cast<RwRGBA*>(pDst->pPixels + static_cast<size_t>(y) * pDst->iStride);
      for (RwInt32 x = 0; x < pSrc->iWidth; ++x) {
        // The mask keeps the index inside the palette: at depth 4 it is 15, so only the low four
        // bits of the byte choose among the 16 entries.
        pOut[x] = pSrc->pPalette[pIn[x] & ((1 << iSrcDepth) - 1)];
      }
    }
  } else {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_INVIMAGEFORMAT));
    return nullptr;
  }
  // The gamma mark follows the pixels, set or cleared as in the source, while the target keeps its
  // other flags, among them the ownership of its block.
  pDst->iFlags = (pDst->iFlags & ~rwIMAGEGAMMARASTER) | (pSrc->iFlags & rwIMAGEGAMMARASTER);
  return pDst;
}

// Sets alpha to the largest of red, green and blue, so (10, 200, 30) gets alpha 200. The colours
// stay as they are. Depths other than 4, 8 and 32 come back unchanged and without an error.
RwImage* RwImageMakeMask(RwImage* pImage) {
  RwRGBA* pColours = nullptr;
  RwInt32 iCount = 0;
  if (pImage->iDepth == 4 || pImage->iDepth == 8) {
    pColours = pImage->pPalette;
    iCount = 1 << pImage->iDepth;
  } else if (pImage->iDepth != 32) {
    return pImage;
  }
  // An indexed image is handled as a single row made of its palette entries; its pixels are only
  // indices and pick up the new alpha through the palette.
  const RwInt32 iRows = pColours != nullptr ? 1 : pImage->iHeight;
  for (RwInt32 y = 0; y < iRows; ++y) {
    RwRGBA* pRow = pColours != nullptr ? pColours
                                       : reinterpret_cast<RwRGBA*>(pImage->pPixels + static_cast<size_t>(y) * pImage->iStride);
    const RwInt32 iWidth = pColours != nullptr ? iCount : pImage->iWidth;
    for (RwInt32 x = 0; x < iWidth && pRow != nullptr; ++x) {
      RwUInt8 uMax = pRow[x].red > pRow[x].green ? pRow[x].red : pRow[x].green;
      uMax = pRow[x].blue > uMax ? pRow[x].blue : uMax;
      pRow[x].alpha = uMax;
    }
  }
  return pImage;
}

// Works in place and returns pImage itself. The alpha is taken from the mask as it stands, so a
// mask that holds brightness must go through RwImageMakeMask first.
RwImage* RwImageApplyMask(RwImage* pImage, const RwImage* pMask) {
  if (pImage->iWidth != pMask->iWidth || pImage->iHeight != pMask->iHeight) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_INVIMAGESIZE));
    return nullptr;
  }
  if (pImage->iDepth == 4 || pImage->iDepth == 8) {
    // Pixels that share a palette entry may need different alphas, so an indexed image is widened
    // to 32 bits. A copy keeps the old pixels and palette while the image's own block is replaced;
    // the caller's pointer to the image stays valid.
    RwImage* pCopy = RwImageCreate(pImage->iWidth, pImage->iHeight, pImage->iDepth);
    if (pCopy == nullptr) {
      return nullptr;
    }
    if (RwImageAllocatePixels(pCopy) == nullptr || RwImageCopy(pCopy, pImage) == nullptr) {
      RwImageDestroy(pCopy);
      return nullptr;
    }
    RwImageFreePixels(pImage);
    pImage->iDepth = 32;
    // If this fails, the image is left at depth 32 with no pixels and without the ownership flag,
    // and RwImageDestroy can still take it.
    if (RwImageAllocatePixels(pImage) == nullptr) {
      RwImageDestroy(pCopy);
      return nullptr;
    }
    RwImageCopy(pImage, pCopy);
    RwImageDestroy(pCopy);
  } else if (pImage->iDepth != 32) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_INVIMAGEFORMAT));
    return nullptr;
  }
  const RwBool bPaletteMask = pMask->iDepth == 4 || pMask->iDepth == 8;
  for (RwInt32 y = 0; y < pImage->iHeight; ++y) {
    RwRGBA* pOut = reinterpret_cast<RwRGBA*>(pImage->pPixels + static_cast<size_t>(y) * pImage->iStride);
    const RwUInt8* pIn = pMask->pPixels + static_cast<size_t>(y) * pMask->iStride;
    for (RwInt32 x = 0; x < pImage->iWidth; ++x) {
      // For an indexed mask the byte is only an index, so alpha comes from the palette entry it
      // selects.
      pOut[x].alpha = bPaletteMask ? pMask->pPalette[pIn[x] & ((1 << pMask->iDepth) - 1)].alpha
                                   : reinterpret_cast<const RwRGBA*>(pIn)[x].alpha;
    }
  }
  return pImage;
}

// ---------------------------------------------------------------------------------------
// Search path and formats

const RwChar* RwImageSetPath(const RwChar* pszPath) {
  ImageModuleBlock* pBlock = ImageBlock();
  const size_t uLength = std::strlen(pszPath);
  if (!GrowBuffer(&pBlock->pszPath, &pBlock->iPathCapacity, uLength + 1)) {
    return nullptr;
  }
  std::memcpy(pBlock->pszPath, pszPath, uLength + 1);
  return pBlock->pszPath;
}

const RwChar* RwImageGetPath(void) { return ImageBlock()->pszPath; }

// Hands out the buffer itself for editing in place. The capacity includes the terminator, and the
// text must stay terminated.
RwChar* RwImageGetPathBuffer(RwChar** ppszBuffer, RwInt32* piCapacity) {
  ImageModuleBlock* pBlock = ImageBlock();
  if (ppszBuffer != nullptr) *ppszBuffer = pBlock->pszPath;
  if (piCapacity != nullptr) *piCapacity = pBlock->iPathCapacity;
  return pBlock->pszPath;
}

// Takes the extension without its dot: "bmp" is stored as ".bmp" and ".BMP". Characters after the
// first kExtensionChars are dropped.
RwBool RwImageRegisterImageFormat(const RwChar* pszExtension, RwImageCallBackRead pfnRead,
                                  RwImageCallBackWrite pfnWrite) {
  if (s_iImageModuleOpenCount <= 0 || pszExtension == nullptr) {
    return FALSE;
  }
  ImageModuleBlock* pBlock = ImageBlock();
  RwChar szKey[sizeof(RwImageFormat::szLowerCaseExtension)];
  szKey[0] = '.';
  size_t uLength = 0;
  while (uLength < kExtensionChars && pszExtension[uLength] != '\0') {
    szKey[1 + uLength] = pszExtension[uLength];
    ++uLength;
  }
  szKey[1 + uLength] = '\0';
  RwChar szUpper[sizeof(szKey)];
  std::memcpy(szUpper, szKey, sizeof(szKey));
  RwStringToLower(szKey);
  RwStringToUpper(szUpper);
  RwImageFormat* pFormat = pBlock->pFormats;
  // Comparing the lower-case key alone is enough, since both spellings come from the same text;
  // "Bmp" and "BMP" find the same record.
  while (pFormat != nullptr && std::strcmp(pFormat->szLowerCaseExtension, szKey) != 0) {
    pFormat = pFormat->pNext;
  }
  if (pFormat == nullptr) {
    pFormat = static_cast<RwImageFormat*>(RwFreeListAlloc(pBlock->pFormatFreeList));
    if (pFormat == nullptr) {
      NoMemory(sizeof(RwImageFormat));
      return FALSE;
    }
    std::memcpy(pFormat->szLowerCaseExtension, szKey, sizeof(szKey));
    std::memcpy(pFormat->szUpperCaseExtension, szUpper, sizeof(szUpper));
    pFormat->pfnRead = nullptr;
    pFormat->pfnWrite = nullptr;
    // Put at the head of the list, so the latest format is tried first by FindFormat and
    // RwImageFindFileExtension.
    pFormat->pNext = pBlock->pFormats;
    pBlock->pFormats = pFormat;
  }
  // A NULL callback leaves the stored one in place, so reader and writer can be registered in
  // separate calls, and a later non-NULL one replaces the earlier.
  if (pfnRead != nullptr) {
    pFormat->pfnRead = pfnRead;
  }
  if (pfnWrite != nullptr) {
    pFormat->pfnWrite = pfnWrite;
  }
  return TRUE;
}

// The extension chooses the reader before any file is looked for. The caller owns the image
// returned and frees it with RwImageDestroy.
RwImage* RwImageRead(const RwChar* pszName) {
  if (s_iImageModuleOpenCount <= 0 || pszName == nullptr) {
    return nullptr;
  }
  const RwChar* pszExtension = FindExtension(pszName);
  if (pszExtension == nullptr) {
    return nullptr;
  }
  const RwImageFormat* pFormat = FindFormat(pszExtension, FALSE);
  if (pFormat == nullptr || pFormat->pfnRead == nullptr) {
    return nullptr;
  }
  RwImageCallBackRead pfnRead = pFormat->pfnRead;
  const void* pResult = ForEachCandidate(pszName, kReadPathMargin, [pfnRead](RwChar* pszCandidate, size_t) -> const void* {
    // A reader that returns NULL does not end the search: the walk goes on, and a file of the same
    // name under a later path entry gets its chance.
    return FileExists(pszCandidate) ? pfnRead(pszCandidate) : nullptr;
  });
  return static_cast<RwImage*>(const_cast<void*>(pResult));
}

RwImage* RwImageReadWithMask(const RwChar* pszName, const RwChar* pszMaskName) {
  RwImage* pImage = RwImageRead(pszName);
  // Without a mask name the plain image is the result. Once a mask is asked for, failing to read
  // or apply it fails the whole call, and the image already read is destroyed.
  if (pImage == nullptr || pszMaskName == nullptr || pszMaskName[0] == '\0') {
    return pImage;
  }
  RwImage* pMask = RwImageRead(pszMaskName);
  if (pMask == nullptr) {
    RwImageDestroy(pImage);
    return nullptr;
  }
  RwImageMakeMask(pMask);
  RwImage* pResult = RwImageApplyMask(pImage, pMask);
  RwImageDestroy(pMask);
  if (pResult == nullptr) {
    RwImageDestroy(pImage);
  }
  return pResult;
}

// Expects a name without extension and returns the spelling that exists, dot included. The text
// belongs to the format record, so it must not be freed and is gone once the module closes.
const RwChar* RwImageFindFileExtension(const RwChar* pszName) {
  if (s_iImageModuleOpenCount <= 0 || pszName == nullptr) {
    return nullptr;
  }
  const void* pResult =
      ForEachCandidate(pszName, kExtensionPathMargin, [](RwChar* pszCandidate, size_t uLength) -> const void* {
        for (const RwImageFormat* p = ImageBlock()->pFormats; p != nullptr; p = p->pNext) {
          for (const RwChar* pszText : {p->szLowerCaseExtension, p->szUpperCaseExtension}) {
            // Written at the end of the bare name each time, so every attempt replaces the suffix
            // of the one before. All formats are tried under one path entry before the next entry
            // is looked at.
            std::strcpy(pszCandidate + uLength, pszText);
            if (FileExists(pszCandidate)) {
              return pszText;
            }
          }
        }
        return nullptr;
      });
  return static_cast<const RwChar*>(pResult);
}

// The name goes to the writer as given; the search path serves reading only.
RwImage* RwImageWrite(RwImage* pImage, const RwChar* pszName) {
  if (s_iImageModuleOpenCount <= 0 || pszName == nullptr) {
    return nullptr;
  }
  const RwChar* pszExtension = std::strrchr(pszName, '.');
  if (pszExtension == nullptr) {
    return nullptr;
  }
  const RwImageFormat* pFormat = FindFormat(pszExtension, TRUE);
  return pFormat != nullptr ? pFormat->pfnWrite(pImage, pszName) : nullptr;
}

// ---------------------------------------------------------------------------------------
// Gamma

RwBool RwImageSetGamma(RwReal fGamma) {
  if (s_iImageModuleOpenCount <= 0) {
    return FALSE;
  }
  ImageModuleBlock* pBlock = ImageBlock();
  pBlock->fGamma = fGamma;
  // Black is set directly, as raising 0 to a zero or negative power would not give 0; the loop
  // therefore starts at 1.
  pBlock->auGamma[0] = 0;
  pBlock->auInverseGamma[0] = 0;
  const RwReal fInverse = 1.0f / fGamma;
  for (RwInt32 i = 1; i < 256; ++i) {
    const RwReal fLevel = static_cast<RwReal>(i) / 255.0f;
    const double dGamma = std::pow(static_cast<double>(fLevel), static_cast<double>(fInverse)) * 255.0 + 0.5;
    const double dInverse = std::pow(static_cast<double>(fLevel), static_cast<double>(fGamma)) * 255.0 + 0.5;
    // Out-of-range gammas (zero, negative, NaN) must not turn into undefined conversions.
    pBlock->auGamma[i] = dGamma >= 0.0 && dGamma < 256.0 ? static_cast<RwUInt8>(dGamma) : (dGamma >= 256.0 ? 255 : 0);
    pBlock->auInverseGamma[i] =
        dInverse >= 0.0 && dInverse < 256.0 ? static_cast<RwUInt8>(dInverse) : (dInverse >= 256.0 ? 255 : 0);
  }
  return TRUE;
}

RwReal RwImageGetGamma(void) { return s_iImageModuleOpenCount > 0 ? ImageBlock()->fGamma : 1.0f; }
const RwUInt8* RwImageGetGammaTable(void) { return ImageBlock()->auGamma; }
const RwUInt8* RwImageGetInverseGammaTable(void) { return ImageBlock()->auInverseGamma; }

// Alpha is coverage, not brightness, and is left alone.
RwRGBA* RwRGBAGammaCorrect(RwRGBA* pColour) {
  const RwUInt8* pTable = ImageBlock()->auGamma;
  pColour->red = pTable[pColour->red];
  pColour->green = pTable[pColour->green];
  pColour->blue = pTable[pColour->blue];
  return pColour;
}

RwImage* RwImageGammaCorrect(RwImage* pImage) {
  if (pImage->iDepth == 4 || pImage->iDepth == 8) {
    if (pImage->pPalette == nullptr) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_NULLP));
      return nullptr;
    }
    // Correcting the 16 or 256 palette entries changes every pixel that refers to them, so the
    // indices need no pass.
    for (RwInt32 i = 0; i < 1 << pImage->iDepth; ++i) {
      RwRGBAGammaCorrect(&pImage->pPalette[i]);
    }
  } else if (pImage->iDepth == 32) {
    if (pImage->pPixels == nullptr) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_NULLP));
      return nullptr;
    }
    for (RwInt32 y = 0; y < pImage->iHeight; ++y) {
      RwRGBA* pRow = reinterpret_cast<RwRGBA*>(pImage->pPixels + static_cast<size_t>(y) * pImage->iStride);
      for (RwInt32 x = 0; x < pImage->iWidth; ++x) {
        RwRGBAGammaCorrect(&pRow[x]);
      }
    }
  } else {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_INVIMAGEDEPTH));
    return nullptr;
  }
  // Records that the table has been applied. It is not tested on entry, so callers who may hold a
  // corrected image must look at the flag before calling.
  pImage->iFlags |= rwIMAGEGAMMARASTER;
  return pImage;
}

// ---------------------------------------------------------------------------------------
// Resampling

RwImage* RwImageResample(RwImage* pDst, const RwImage* pSrc) {
  if (pDst->iDepth != 32 || pSrc->iDepth != 32 || pDst->pPixels == nullptr || pSrc->pPixels == nullptr ||
      pDst->iWidth <= 0 || pDst->iHeight <= 0) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_INVIMAGEFORMAT));
    return nullptr;
  }
  pDst->iFlags |= pSrc->iFlags & rwIMAGEGAMMARASTER;
  // Source pixels per target pixel in 16.16 fixed point, rounded down. From 10 pixels to 3 the
  // step is 218453, and three steps end at 655359, just inside the source's 655360. When enlarging
  // 2 to 4, the step is 32768, so each source pixel serves two targets.
  const RwUInt32 uXStep =
      static_cast<RwUInt32>(static_cast<double>(pSrc->iWidth) / static_cast<double>(pDst->iWidth) * 65536.0);
  const RwUInt32 uYStep =
      static_cast<RwUInt32>(static_cast<double>(pSrc->iHeight) / static_cast<double>(pDst->iHeight) * 65536.0);
  constexpr RwReal kByteToUnit = 1.0f / 255.0f;
  for (RwInt32 i = 0; i < pDst->iHeight; ++i) {
    RwRGBA* pOut = reinterpret_cast<RwRGBA*>(pDst->pPixels + static_cast<size_t>(i) * pDst->iStride);
    const RwUInt32 uY0 = static_cast<RwUInt32>(i) * uYStep;
    for (RwInt32 j = 0; j < pDst->iWidth; ++j) {
      const RwUInt32 uX0 = static_cast<RwUInt32>(j) * uXStep;
      RwReal afSum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      const RwReal fRows = SpanWeights(uY0, uY0 + uYStep, pSrc->iHeight, [&](RwInt32 iRow, RwReal fRowWeight) {
        const RwRGBA* pRow = reinterpret_cast<const RwRGBA*>(pSrc->pPixels + static_cast<size_t>(iRow) * pSrc->iStride);
        RwReal afRow[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const RwReal fColumns = SpanWeights(uX0, uX0 + uXStep, pSrc->iWidth, [&](RwInt32 iColumn, RwReal fWeight) {
          afRow[0] += fWeight * pRow[iColumn].red * kByteToUnit;
          afRow[1] += fWeight * pRow[iColumn].green * kByteToUnit;
          afRow[2] += fWeight * pRow[iColumn].blue * kByteToUnit;
          afRow[3] += fWeight * pRow[iColumn].alpha * kByteToUnit;
        });
        for (int c = 0; c < 4; ++c) {
          // Each row is first reduced to its own mean and then weighted by its height share.
          // Dividing by the weight actually found keeps the brightness right where a span is cut
          // off at the edge, and the test for zero avoids dividing by an empty span.
          afSum[c] += fRowWeight * (fColumns > 0.0f ? afRow[c] / fColumns : 0.0f);
        }
      });
      RwUInt8 auOut[4];
      for (int c = 0; c < 4; ++c) {
        // Adding 0.5 turns the truncating cast into rounding; the clamp below keeps small float
        // errors from leaving the byte range.
        const RwReal fValue = (fRows > 0.0f ? afSum[c] / fRows : 0.0f) * 255.0f + 0.5f;
        auOut[c] = static_cast<RwUInt8>(fValue >= 255.0f ? 255.0f : (fValue > 0.0f ? fValue : 0.0f));
      }
      pOut[j] = {auOut[0], auOut[1], auOut[2], auOut[3]};
    }
  }
  return pDst;
}

// The result is a new 32-bit image whatever the source depth, and the source is not changed. Every
// failure destroys what was made so far.
RwImage* RwImageCreateResample(const RwImage* pImage, RwInt32 iWidth, RwInt32 iHeight) {
  RwImage* pResult = RwImageCreate(iWidth, iHeight, 32);
  if (pResult == nullptr) {
    return nullptr;
  }
  if (RwImageAllocatePixels(pResult) == nullptr) {
    RwImageDestroy(pResult);
    return nullptr;
  }
  if (pImage->iDepth == 32) {
    if (RwImageResample(pResult, pImage) == nullptr) {
      RwImageDestroy(pResult);
      return nullptr;
    }
    return pResult;
  }
  // An indexed source is expanded first, because averaging palette indices would give unrelated
  // colours. RwImageCopy does this for depths 4 and 8 and refuses the others, which ends here as
  // NULL.
  RwImage* pWide = RwImageCreate(pImage->iWidth, pImage->iHeight, 32);
  // Each step runs only if the one before it succeeded; the temporary image is destroyed
  // afterwards in either case.
  const RwBool bDone = pWide != nullptr && RwImageAllocatePixels(pWide) != nullptr &&
                       RwImageCopy(pWide, pImage) != nullptr && RwImageResample(pResult, pWide) != nullptr;
  if (pWide != nullptr) {
    RwImageDestroy(pWide);
  }
  if (!bDone) {
    RwImageDestroy(pResult);
    return nullptr;
  }
  return pResult;
}

// The packing is done by the function the engine has installed in its standard table. A return of
// 0 stands for failure but can also be a real pixel value, so it cannot serve as an error test.
RwUInt32 RwRGBAToPixel(const RwRGBA* pColour, RwInt32 iFormat) {
  RwUInt32 uPixel = 0;
  RwStandardFunc pfn = RwEngineInstance->apfnStdFunc[rwSTANDARD_RGBATOPIXEL];
  if (pfn == nullptr || !pfn(&uPixel, const_cast<RwRGBA*>(pColour), iFormat)) {
    return 0;
  }
  return uPixel;
}

RwRGBA* RwRGBASetFromPixel(RwRGBA* pColour, RwUInt32 uPixel, RwInt32 iFormat) {
  RwStandardFunc pfn = RwEngineInstance->apfnStdFunc[rwSTANDARD_PIXELTORGBA];
  // The output comes first in the argument list, so colour and pixel swap places compared with
  // RwRGBAToPixel.
  if (pfn == nullptr || !pfn(pColour, &uPixel, iFormat)) {
    return nullptr;
  }
  return pColour;
}

// ---------------------------------------------------------------------------------------
// The image chunk

RwUInt32 RwImageStreamGetSize(const RwImage* pImage) {
  return static_cast<RwUInt32>(sizeof(RwChunkHeader)) + kImageStructBytes +
         static_cast<RwUInt32>(pImage->iStride) * static_cast<RwUInt32>(pImage->iHeight) +
         static_cast<RwUInt32>(PaletteEntries(pImage->iDepth)) * 4;
}

const RwImage* RwImageStreamWrite(const RwImage* pImage, RwStream* pStream) {
  ImageChunkStruct sStruct = {pImage->iWidth, pImage->iHeight, pImage->iDepth, pImage->iStride};
  // Swaps the local copy only, so the image's own fields keep the machine's byte order.
  RwMemLittleEndian32(&sStruct, sizeof(sStruct));
  const RwUInt32 uRowBytes = static_cast<RwUInt32>(pImage->iStride) * static_cast<RwUInt32>(pImage->iHeight);
  // The struct chunk spans only its 16 bytes; rows and palette follow it directly without headers
  // of their own. Rows go out with their padding, which is why the stride is part of the struct.
  // This order must match RwImageStreamRead.
  if (RwStreamWriteChunkHeader(pStream, rwID_IMAGE, static_cast<RwInt32>(RwImageStreamGetSize(pImage)),
                               rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteChunkHeader(pStream, rwID_STRUCT, kImageStructBytes, rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWrite(pStream, &sStruct, sizeof(sStruct)) == nullptr ||
      RwStreamWrite(pStream, pImage->pPixels, uRowBytes) == nullptr) {
    return nullptr;
  }
  // Written separately, since a palette attached by the caller need not lie behind the pixels.
  if (PaletteEntries(pImage->iDepth) > 0 &&
      RwStreamWrite(pStream, pImage->pPalette, static_cast<RwUInt32>(PaletteEntries(pImage->iDepth)) * 4) == nullptr) {
    return nullptr;
  }
  return pImage;
}

// Starts inside the image chunk: the caller has already consumed its header, and the struct chunk
// is looked for first. The image returned belongs to the caller.
RwImage* RwImageStreamRead(RwStream* pStream) {
  RwUInt32 uLength = 0;
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, &uLength, nullptr)) {
    RwOsLogError("RwImageStreamRead: no struct chunk");
    return nullptr;
  }
  ImageChunkStruct sStruct;
  // A struct longer than 16 bytes is accepted and its rest skipped, so that the stream stands at
  // the first pixel row.
  if (uLength < kImageStructBytes || RwStreamRead(pStream, &sStruct, sizeof(sStruct)) != sizeof(sStruct) ||
      RwStreamSkip(pStream, uLength - kImageStructBytes) == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("RwImageStreamRead: short struct of %u bytes", uLength);
    return nullptr;
  }
  RwMemNative32(&sStruct, sizeof(sStruct));
  if (sStruct.iDepth != 4 && sStruct.iDepth != 8 && sStruct.iDepth != 32) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_INVIMAGEDEPTH));
    RwOsLogError("RwImageStreamRead: depth %d not read", sStruct.iDepth);
    return nullptr;
  }
  RwInt32 iOwnStride = 0;
  size_t uOwnBytes = 0;
  // Layout is asked only whether the size can be allocated; its two results are not used further,
  // as RwImageAllocatePixels works them out again.
  if (sStruct.iWidth <= 0 || sStruct.iHeight <= 0 ||
      !Layout(sStruct.iWidth, sStruct.iHeight, sStruct.iDepth, &iOwnStride, &uOwnBytes)) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_INVIMAGESIZE));
    RwOsLogError("RwImageStreamRead: size %d x %d not read", sStruct.iWidth, sStruct.iHeight);
    return nullptr;
  }
  const int64_t iRowBytes = static_cast<int64_t>(BytesPerPixel(sStruct.iDepth)) * sStruct.iWidth;
  const int64_t iPayload =
      static_cast<int64_t>(sStruct.iStride) * sStruct.iHeight + static_cast<int64_t>(PaletteEntries(sStruct.iDepth)) * 4;
  RwUInt32 uLeft = 0;
  // The stride from the stream must cover a full row, and rows plus palette must fit in what is
  // left when the stream can tell. Checking before the allocation keeps a damaged header from
  // claiming a huge block, and the INT32_MAX limit keeps the 32-bit sizes below from wrapping.
  if (sStruct.iStride < iRowBytes || iPayload > INT32_MAX ||
      (RwStreamBytesLeft(pStream, &uLeft) && iPayload > static_cast<int64_t>(uLeft))) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("RwImageStreamRead: stride %d with %d rows does not fit the chunk", sStruct.iStride, sStruct.iHeight);
    return nullptr;
  }
  RwImage* pImage = RwImageCreate(sStruct.iWidth, sStruct.iHeight, sStruct.iDepth);
  if (pImage == nullptr) {
    return nullptr;
  }
  if (RwImageAllocatePixels(pImage) == nullptr) {
    RwImageDestroy(pImage);
    return nullptr;
  }
  RwBool bRead = TRUE;
  if (sStruct.iStride == pImage->iStride) {
    const RwUInt32 uBytes = static_cast<RwUInt32>(pImage->iStride) * static_cast<RwUInt32>(pImage->iHeight);
    bRead = RwStreamRead(pStream, pImage->pPixels, uBytes) == uBytes;
  } else {
    // The stream's rows may be padded differently. With 5 pixels of 8 bits the image's stride is
    // 8: a stream stride of 5 reads 5 bytes and skips none, a stride of 16 reads 8 and skips 8.
    // The stride test above ensures that the part read holds all pixels.
    const RwUInt32 uKeep = static_cast<RwUInt32>(sStruct.iStride < pImage->iStride ? sStruct.iStride : pImage->iStride);
    for (RwInt32 y = 0; y < pImage->iHeight && bRead; ++y) {
      bRead = RwStreamRead(pStream, pImage->pPixels + static_cast<size_t>(y) * pImage->iStride, uKeep) == uKeep &&
              RwStreamSkip(pStream, static_cast<RwUInt32>(sStruct.iStride) - uKeep) != nullptr;
    }
  }
  // The palette can be read only after all rows, including the skipped padding, have been
  // consumed.
  if (bRead && pImage->pPalette != nullptr) {
    const RwUInt32 uBytes = static_cast<RwUInt32>(PaletteEntries(pImage->iDepth)) * 4;
    bRead = RwStreamRead(pStream, pImage->pPalette, uBytes) == uBytes;
  }
  if (!bRead) {
    RwOsLogError("RwImageStreamRead: pixels or palette cut short");
    RwImageDestroy(pImage);
    return nullptr;
  }
  return pImage;
}
