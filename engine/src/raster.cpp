// Rasters: the device-independent record, the render-context stack, and the bridge between
// images and rasters. The device does the pixel work behind its standard functions.

#include <cstring>

#include "engine/src/rwcore.h"

namespace {

// Index 0 is reserved for the base raster, so a push is refused once iContextTop is 9.
constexpr RwInt32 kContextStackSize = 10;  // the base entry and 9 pushed rasters
constexpr RwInt32 kNoContextError = 0x15;

// The module's share of the engine instance, reached through RasterBlock(). The context stack only
// borrows its rasters: popping one does not destroy it, and a pushed raster has to stay alive
// until it is popped.
struct RasterModuleBlock {
  RwRaster* apContextStack[kContextStackSize];
  // Index of the current entry, not a count; 0 means that only the base raster is there.
  RwInt32 iContextTop;
  // Bottom of the stack. It is a shell without pixels, so there is always an entry to hand the
  // device when the last pushed raster is popped.
  RwRaster sBaseRaster;
  RwFreeList* pFreeList;
};
// With 8-byte pointers the block takes 80 bytes of stack, 8 for the padded index, 72 for the
// raster and 8 for the free list: 168 of the 200 registered.
static_assert(sizeof(RasterModuleBlock) <= rwRASTERMODULEBLOCKSIZE, "raster block outgrew its registration");

// Starts at the bare record; the registry's iSizeOfStruct later gives the size of a free-list
// entry, plugin data included.
RwPluginRegistry s_sRasterRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RwRaster));
// Stays -1 until the first successful open, so RasterBlock() must not be used before that.
RwInt32 s_iRasterModuleOffset = -1;
RwInt32 s_iRasterModuleOpenCount = 0;
RwInt32 s_iRasterBlockSize = 128;
RwInt32 s_iRasterBlocksToPrealloc = 1;

RasterModuleBlock* RasterBlock() { return static_cast<RasterModuleBlock*>(RwEngineGetModuleBlock(s_iRasterModuleOffset)); }

// Single gateway to the device. An empty slot counts as a refusal, so callers handle a missing
// function and a failed one alike. The roles of pOut and pInOut depend on the slot: the render
// calls, for instance, pass the raster to draw as pOut.
RwBool Standard(RwInt32 iSlot, void* pOut, void* pInOut, RwInt32 iNumber) {
  RwStandardFunc pfn = RwEngineInstance->apfnStdFunc[iSlot];
  return pfn != nullptr && pfn(pOut, pInOut, iNumber);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Module

void* RwRasterModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  RasterModuleBlock* pBlock = reinterpret_cast<RasterModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  std::memset(static_cast<void*>(pBlock), 0, sizeof(*pBlock));
  // Marks the base raster as having no pixels of its own.
  pBlock->sBaseRaster.uFlags = rwRASTERDONTALLOCATE;
  pBlock->apContextStack[0] = &pBlock->sBaseRaster;
  pBlock->iContextTop = 0;
  // Entry size is read here once, so plugins have to be registered before the module opens for
  // their data to have room in each raster.
  pBlock->pFreeList = RwFreeListCreateAndPreallocateSpace(s_sRasterRegistry.iSizeOfStruct, s_iRasterBlockSize, 16,
                                                          s_iRasterBlocksToPrealloc, nullptr);
  if (pBlock->pFreeList == nullptr) {
    return nullptr;
  }
  // Set only after the free list exists, so a failed open leaves both the offset and the open
  // count as they were.
  s_iRasterModuleOffset = iOffset;
  ++s_iRasterModuleOpenCount;
  return pInstance;
}

void* RwRasterModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  RasterModuleBlock* pBlock = reinterpret_cast<RasterModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  if (pBlock->pFreeList != nullptr) {
    RwFreeListDestroy(pBlock->pFreeList);
    pBlock->pFreeList = nullptr;
  }
  --s_iRasterModuleOpenCount;
  return pInstance;
}

// Only stores the numbers; they take effect at the next RwRasterModuleOpen and do not resize a
// list already made.
RwBool RwRasterSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc) {
  s_iRasterBlockSize = iBlockSize;
  s_iRasterBlocksToPrealloc = iNumBlocksToPrealloc;
  return TRUE;
}

RwInt32 RwRasterRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                               RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy) {
  return RwPluginRegistryAddPlugin(&s_sRasterRegistry, iSize, uPluginID, pfnConstruct, pfnDestruct, pfnCopy);
}

RwInt32 RwRasterGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sRasterRegistry, uPluginID);
}

RwBool RwRasterValidatePlugins(const RwRaster* pRaster) { return TRUE; }

// ---------------------------------------------------------------------------------------
// Rasters

RwInt32 RwRasterGetWidth(const RwRaster* pRaster) { return pRaster->iWidth; }
RwInt32 RwRasterGetHeight(const RwRaster* pRaster) { return pRaster->iHeight; }
RwInt32 RwRasterGetDepth(const RwRaster* pRaster) { return pRaster->iDepth; }
RwInt32 RwRasterGetStride(const RwRaster* pRaster) { return pRaster->iStride; }
RwInt32 RwRasterGetType(const RwRaster* pRaster) { return pRaster->uType; }
// Moves the stored byte back to its place in RwRasterFormat: 0x85 gives 0x8500, which is MIPMAP
// with 8888.
RwInt32 RwRasterGetFormat(const RwRaster* pRaster) { return static_cast<RwInt32>(pRaster->uFormat) << 8; }
RwRaster* RwRasterGetParent(const RwRaster* pRaster) { return pRaster->pParent; }

// iFlags carries the raster type and flags in its low byte and the RwRasterFormat bits above; the
// core passes it on unread and the device fills in the record. NULL when the module is closed, the
// free list is exhausted or the device refuses.
RwRaster* RwRasterCreate(RwInt32 iWidth, RwInt32 iHeight, RwInt32 iDepth, RwInt32 iFlags) {
  // Without an open module there is no valid block offset to find the free list with.
  if (s_iRasterModuleOpenCount <= 0) {
    return nullptr;
  }
  RwRaster* pRaster = static_cast<RwRaster*>(RwFreeListAlloc(RasterBlock()->pFreeList));
  if (pRaster == nullptr) {
    return nullptr;
  }
  // Clears the bare record only; the plugin data behind it is left to the registry's constructors
  // below.
  std::memset(static_cast<void*>(pRaster), 0, sizeof(*pRaster));
  pRaster->iWidth = iWidth;
  pRaster->iHeight = iHeight;
  pRaster->iDepth = iDepth;
  // A raster is its own parent until it is made a sub-raster, so pParent->pParent always ends at
  // the top-level owner.
  pRaster->pParent = pRaster;
  if (!Standard(rwSTANDARD_RASTERCREATE, nullptr, pRaster, iFlags)) {
    RwFreeListFree(RasterBlock()->pFreeList, pRaster);
    return nullptr;
  }
  // Runs last so that constructors see a raster the device has accepted, and the refusal path
  // above has no plugin data to undo.
  RwPluginRegistryInitObject(&s_sRasterRegistry, pRaster);
  return pRaster;
}

RwBool RwRasterDestroy(RwRaster* pRaster) {
  // Reverse order of creation: plugins let go while the device's data still exists, then the
  // device, then the memory.
  RwPluginRegistryDeInitObject(&s_sRasterRegistry, pRaster);
  Standard(rwSTANDARD_RASTERDESTROY, nullptr, pRaster, 0);
  RwFreeListFree(RasterBlock()->pFreeList, pRaster);
  return TRUE;
}

// Turns a shell into a window on part of pParent, sharing its pixels. Offsets add up through
// nesting: a parent at x 16 and a rectangle at x 8 give 24, measured in the top-level raster. They
// are kept in 16 bits.
RwRaster* RwRasterSubRaster(RwRaster* pSubRaster, RwRaster* pParent, const RwRect* pRect) {
  // A raster with pixels of its own is refused, before anything in it is changed.
  if ((pSubRaster->uFlags & rwRASTERDONTALLOCATE) == 0) {
    return nullptr;
  }
  pSubRaster->iWidth = pRect->w;
  pSubRaster->iHeight = pRect->h;
  pSubRaster->iOffsetX = static_cast<RwInt16>(pParent->iOffsetX + pRect->x);
  pSubRaster->iOffsetY = static_cast<RwInt16>(pParent->iOffsetY + pRect->y);
  if (!Standard(rwSTANDARD_RASTERSUBRASTER, pSubRaster, pParent, 0)) {
    return nullptr;
  }
  // Links to the top-level owner rather than to the immediate parent, so the chain is never more
  // than one step long, however deep the nesting.
  pSubRaster->pParent = pParent->pParent;
  return pSubRaster;
}

RwUInt8* RwRasterLock(RwRaster* pRaster, RwUInt8 uLevel, RwInt32 iLockMode) {
  RwUInt8* pPixels = nullptr;
  // Packs mode and level in one number: level 2 with rwRASTERLOCKWRITELEVEL (6) becomes 0x206.
  if (!Standard(rwSTANDARD_RASTERLOCK, &pPixels, pRaster, (iLockMode & 0xFF) | (static_cast<RwInt32>(uLevel) << 8))) {
    return nullptr;
  }
  return pPixels;
}

RwRaster* RwRasterUnlock(RwRaster* pRaster) {
  Standard(rwSTANDARD_RASTERUNLOCK, nullptr, pRaster, 0);
  return pRaster;
}

RwUInt8* RwRasterLockPalette(RwRaster* pRaster, RwInt32 iLockMode) {
  RwUInt8* pPalette = nullptr;
  if (!Standard(rwSTANDARD_RASTERLOCKPALETTE, &pPalette, pRaster, iLockMode)) {
    return nullptr;
  }
  return pPalette;
}

RwRaster* RwRasterUnlockPalette(RwRaster* pRaster) {
  Standard(rwSTANDARD_RASTERUNLOCKPALETTE, nullptr, pRaster, 0);
  // Drops both the read and the write mark of the palette (0x18), leaving the gamma and pixel-lock
  // bits alone.
  pRaster->uPrivateFlags &= static_cast<RwUInt8>(~rwRASTERPALETTELOCKED);
  return pRaster;
}

// A raster without the mipmap bit has one level and the device is not asked; -1 means that the
// device could not answer.
RwInt32 RwRasterGetNumLevels(RwRaster* pRaster) {
  if ((RwRasterGetFormat(pRaster) & rwRASTERFORMATMIPMAP) == 0) {
    return 1;
  }
  RwInt32 iLevels = 0;
  return Standard(rwSTANDARD_RASTERGETMIPLEVELS, &iLevels, pRaster, 0) ? iLevels : -1;
}

RwRaster* RwRasterGetOffset(RwRaster* pRaster, RwInt16* piX, RwInt16* piY) {
  *piX = pRaster->iOffsetX;
  *piY = pRaster->iOffsetY;
  return pRaster;
}

// ---------------------------------------------------------------------------------------
// Render contexts

RwRaster* RwRasterPushContext(RwRaster* pRaster) {
  RasterModuleBlock* pBlock = RasterBlock();
  // The device switches first and the stack is changed only if it agrees, so the two stay in step.
  // With iContextTop at 9 the test is 10 >= 10 and the push is refused without reaching the
  // device.
  if (pBlock->iContextTop + 1 >= kContextStackSize || !Standard(rwSTANDARD_SETRASTERCONTEXT, nullptr, pRaster, 0)) {
    return nullptr;
  }
  pBlock->apContextStack[++pBlock->iContextTop] = pRaster;
  return pRaster;
}

RwRaster* RwRasterPopContext(void) {
  RasterModuleBlock* pBlock = RasterBlock();
  if (pBlock->iContextTop <= 0) {
    return nullptr;
  }
  RwRaster* pTop = pBlock->apContextStack[pBlock->iContextTop];
  // Restores the entry below, possibly the base raster, before the index drops; on refusal the
  // stack still names the current context.
  if (!Standard(rwSTANDARD_SETRASTERCONTEXT, nullptr, pBlock->apContextStack[pBlock->iContextTop - 1], 0)) {
    return nullptr;
  }
  --pBlock->iContextTop;
  return pTop;
}

RwRaster* RwRasterGetCurrentContext(void) {
  RasterModuleBlock* pBlock = RasterBlock();
  return pBlock->apContextStack[pBlock->iContextTop];
}

// Clears the current context, so at least one raster must have been pushed; with only the base
// entry it raises an error and does not call the device.
RwBool RwRasterClear(RwInt32 iPixelValue) {
  if (RasterBlock()->iContextTop <= 0) {
    RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(kNoContextError));
    return FALSE;
  }
  return Standard(rwSTANDARD_RASTERCLEAR, nullptr, nullptr, iPixelValue);
}

RwBool RwRasterClearRect(RwRect* pRect, RwInt32 iPixelValue) {
  Standard(rwSTANDARD_RASTERCLEARRECT, nullptr, pRect, iPixelValue);
  return TRUE;
}

RwRaster* RwRasterRender(RwRaster* pRaster, RwInt32 x, RwInt32 y) {
  // The device takes the position as a pair of reals.
  RwV2d sPoint = {static_cast<RwReal>(x), static_cast<RwReal>(y)};
  return Standard(rwSTANDARD_RASTERRENDER, pRaster, &sPoint, 0) ? pRaster : nullptr;
}

RwRaster* RwRasterRenderFast(RwRaster* pRaster, RwInt32 x, RwInt32 y) {
  RwV2d sPoint = {static_cast<RwReal>(x), static_cast<RwReal>(y)};
  return Standard(rwSTANDARD_RASTERRENDERFAST, pRaster, &sPoint, 0) ? pRaster : nullptr;
}

RwRaster* RwRasterRenderScaled(RwRaster* pRaster, RwRect* pRect) {
  return Standard(rwSTANDARD_RASTERRENDERSCALED, pRaster, pRect, 0) ? pRaster : nullptr;
}

RwRaster* RwRasterShowRaster(RwRaster* pRaster, void* pDeviceWindow, RwUInt32 uFlags) {
  // Comes before the present and happens even when the device then refuses to show the raster.
  RwResourcesNextFrame();
  return Standard(rwSTANDARD_RASTERSHOWRASTER, pRaster, pDeviceWindow, static_cast<RwInt32>(uFlags)) ? pRaster
                                                                                                    : nullptr;
}

// ---------------------------------------------------------------------------------------
// The image bridge

RwImage* RwImageSetFromRaster(RwImage* pImage, RwRaster* pRaster) {
  if (!Standard(rwSTANDARD_IMAGEGETRASTER, pImage, pRaster, 0)) {
    return nullptr;
  }
  // The gamma mark travels with the pixels here and in RwRasterSetFromImage, so corrected pixels
  // remain known as corrected on the other side.
  if (pRaster->uPrivateFlags & rwRASTERGAMMACORRECTED) {
    pImage->iFlags |= rwIMAGEGAMMARASTER;
  }
  return pImage;
}

RwRaster* RwRasterSetFromImage(RwRaster* pRaster, RwImage* pImage) {
  if (!Standard(rwSTANDARD_RASTERSETIMAGE, pRaster, pImage, 0)) {
    return nullptr;
  }
  if (pImage->iFlags & rwIMAGEGAMMARASTER) {
    pRaster->uPrivateFlags |= rwRASTERGAMMACORRECTED;
  }
  return pRaster;
}

// Asks the device which size, depth and format suit the image as a raster of the given type. The
// outputs are written only on success.
RwImage* RwImageFindRasterFormat(RwImage* pImage, RwInt32 iRasterType, RwInt32* piWidth, RwInt32* piHeight,
                                 RwInt32* piDepth, RwInt32* piFormat) {
  // Only a carrier for the device's answer; it never enters the free list and has no plugin data,
  // so it needs no destroy.
  RwRaster sScratch;
  std::memset(static_cast<void*>(&sScratch), 0, sizeof(sScratch));
  if (!Standard(rwSTANDARD_IMAGEFINDRASTERFORMAT, &sScratch, pImage, iRasterType)) {
    return nullptr;
  }
  *piWidth = sScratch.iWidth;
  *piHeight = sScratch.iHeight;
  *piDepth = sScratch.iDepth;
  *piFormat = (static_cast<RwInt32>(sScratch.uFormat) << 8) | sScratch.uType;
  return pImage;
}

// Reads an image, fits it to the size the device wants and copies it into a new raster. The image
// is temporary and is destroyed on every path; the caller owns the raster.
RwRaster* RwRasterRead(const RwChar* pszName) {
  RwImage* pImage = RwImageRead(pszName);
  if (pImage == nullptr) {
    return nullptr;
  }
  RwInt32 iWidth = 0, iHeight = 0, iDepth = 0, iFormat = 0;
  if (RwImageFindRasterFormat(pImage, rwRASTERTYPENORMAL, &iWidth, &iHeight, &iDepth, &iFormat) == nullptr) {
    RwImageDestroy(pImage);
    return nullptr;
  }
  // If the device asks for 128 x 64 for a 100 x 60 image, the image is replaced by a resampled
  // copy, and the destroy at the end then frees that copy.
  if (iWidth != pImage->iWidth || iHeight != pImage->iHeight) {
    RwImage* pResampled = RwImageCreateResample(pImage, iWidth, iHeight);
    RwImageDestroy(pImage);
    if (pResampled == nullptr) {
      return nullptr;
    }
    pImage = pResampled;
  }
  RwRaster* pRaster = RwRasterCreate(iWidth, iHeight, iDepth, iFormat);
  if (pRaster != nullptr && RwRasterSetFromImage(pRaster, pImage) == nullptr) {
    RwRasterDestroy(pRaster);
    pRaster = nullptr;
  }
  RwImageDestroy(pImage);
  return pRaster;
}

// Unlike RwRasterRead, it keeps the image's own size and does not ask for a matching format: depth
// 0 and no format bits leave the choice to the device.
RwRaster* RwRasterReadWithMask(const RwChar* pszName, const RwChar* pszMaskName) {
  RwImage* pImage = RwImageReadWithMask(pszName, pszMaskName);
  if (pImage == nullptr) {
    return nullptr;
  }
  RwRaster* pRaster = RwRasterCreate(pImage->iWidth, pImage->iHeight, 0, rwRASTERTYPENORMAL);
  if (pRaster != nullptr && RwRasterSetFromImage(pRaster, pImage) == nullptr) {
    RwRasterDestroy(pRaster);
    pRaster = nullptr;
  }
  RwImageDestroy(pImage);
  return pRaster;
}

// Reads one pixel through a temporary 1 x 1 sub-raster and a 1 x 1 image laid over the caller's
// colour, so the device's conversion to 32 bits writes the result in place.
RwRGBA* RwRasterReadPixel(RwRGBA* pColour, RwRaster* pRaster, RwInt32 x, RwInt32 y) {
  RwRaster* pSub = RwRasterCreate(0, 0, 0, 0);
  if (pSub == nullptr) {
    return nullptr;
  }
  const RwRect sRect = {x, y, 1, 1};
  RwImage* pImage = nullptr;
  RwBool bRead = FALSE;
  if (RwRasterSubRaster(pSub, pRaster, &sRect) != nullptr) {
    pImage = RwImageCreate(1, 1, 32);
    if (pImage != nullptr) {
      // The caller's colour is the image's only pixel; the image does not own it.
      pImage->pPixels = reinterpret_cast<RwUInt8*>(pColour);
      // One pixel of 32 bits makes a row of 4 bytes, the size of RwRGBA.
      pImage->iStride = 4;
      bRead = RwImageSetFromRaster(pImage, pSub) != nullptr;
      RwImageDestroy(pImage);
    }
  }
  RwRasterDestroy(pSub);
  return bRead ? pColour : nullptr;
}
