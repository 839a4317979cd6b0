// Lights: creation from the light free list, radius, colour and cone, their extension
// registry and the light chunk.

#include <cmath>
#include <cstring>

#include "engine/os/os.h"
#include "engine/world/mesh_internal.h"

namespace {

// This module's part of the engine instance, found through the offset that RpLightModuleOpen
// stores.
struct LightModuleBlock {
  RwFreeList* pFreeList;
};

// Starts at the size of a bare light and grows with each plugin registered. The free list takes
// its entry size from here when the module opens, so plugins must be registered before that.
RwPluginRegistry s_sLightRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RpLight));
RwInt32 s_iLightModuleOffset = -1;
// Both free list settings are read only in RpLightModuleOpen; changing them later does not affect
// a list that already exists.
RwInt32 s_iLightEntriesPerBlock = 32;
RwInt32 s_iLightBlocksToPrealloc = 1;

// The widest cone: a right angle as the nearest float.
constexpr RwReal kRightAngle = 1.5707964f;
constexpr RwReal kPi = 3.14159265f;
constexpr RwUInt32 kStructBytes = sizeof(RpLightChunkInfo);

// Valid only once RpLightModuleOpen has stored the offset.
LightModuleBlock* LightBlock() { return static_cast<LightModuleBlock*>(RwEngineGetModuleBlock(s_iLightModuleOffset)); }

RwObjectHasFrame* LightSync(RwObjectHasFrame* pObject) { return pObject; }

// Has to follow every change to sColor, as the flag is derived from it. The comparison is exact
// and ignores alpha: 0.5, 0.5, 0.5 sets the flag, while 0.5, 0.5, 0.4 clears it. The assignment
// replaces the private flags as a whole.
void UpdateNoChroma(RpLight* pLight) {
  const RwRGBAReal& c = pLight->sColor;
  pLight->sObject.sObject.uPrivateFlags = c.red == c.green && c.red == c.blue ? rpLIGHTPRIVATENOCHROMA : 0;
}

// Used for types that come from a stream; RpLightCreate takes the type it is given without this
// test.
RwBool KnownLightType(RwUInt32 uType) {
  return uType == rpLIGHTDIRECTIONAL || uType == rpLIGHTAMBIENT || uType == rpLIGHTPOINT || uType == rpLIGHTSPOT ||
         uType == rpLIGHTSPOTSOFT;
}

// The clump module closes after this one and walks its clumps' lights: a light still in a
// clump leaves it before it goes.
void DestroyUsedLight(void* pEntry, void* pData) {
  RpLight* pLight = static_cast<RpLight*>(pEntry);
  if (RpClump* pClump = RpLightGetClump(pLight)) {
    RpClumpRemoveLight(pClump, pLight);
  }
  RpLightDestroy(pLight);
}

// The struct of a light chunk in native form: the first 24 bytes, any excess skipped.
RwBool ReadLightStruct(RwStream* pStream, RpLightChunkInfo* pInfo, RwUInt32* puLength, const char* pszFunction) {
  if (!RpWorldReadStructChunk(pStream, pInfo, kStructBytes, puLength, pszFunction)) {
    return FALSE;
  }
  // All six words need native byte order, but only the first five are reals. The sixth packs type
  // and flags and must not go through the float conversion.
  RwMemNative32(pInfo, sizeof(*pInfo));
  RwMemFloat32ToReal(pInfo, sizeof(RwReal) * 5);
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Module

void* RpLightModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  auto* pBlock = reinterpret_cast<LightModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  pBlock->pFreeList = RwFreeListCreateAndPreallocateSpace(s_sLightRegistry.iSizeOfStruct, s_iLightEntriesPerBlock, 4,
                                                          s_iLightBlocksToPrealloc, nullptr);
  // The offset is stored only after the free list exists. On failure the block's pointer stays
  // null, which RpLightModuleClose tests for.
  if (pBlock->pFreeList == nullptr) {
    return nullptr;
  }
  s_iLightModuleOffset = iOffset;
  return pInstance;
}

void* RpLightModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  auto* pBlock = reinterpret_cast<LightModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  if (pBlock->pFreeList != nullptr) {
    // Lights still in use are destroyed before their list. DestroyUsedLight ends in
    // RpLightDestroy, which returns the entry through LightBlock(), so the offset and the list
    // must both still be valid at this point.
    RwFreeListForAllUsed(pBlock->pFreeList, DestroyUsedLight, nullptr);
    RwFreeListDestroy(pBlock->pFreeList);
    pBlock->pFreeList = nullptr;
  }
  return pInstance;
}

RwInt32 RpLightModuleBlockSize(void) { return sizeof(LightModuleBlock); }

// Call it before the module opens for the values to take effect. They are stored without a check,
// and the result is TRUE in every case.
RwBool RpLightSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc) {
  s_iLightEntriesPerBlock = iEntriesPerBlock;
  s_iLightBlocksToPrealloc = iBlocksToPrealloc;
  return TRUE;
}

RwInt32 RpLightRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                              RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy) {
  return RwPluginRegistryAddPlugin(&s_sLightRegistry, iSize, uPluginID, pfnConstruct, pfnDestruct, pfnCopy);
}

RwInt32 RpLightRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                    RwPluginDataChunkWriteCallBack pfnWrite,
                                    RwPluginDataChunkGetSizeCallBack pfnGetSize) {
  return RwPluginRegistryAddPluginStream(&s_sLightRegistry, uPluginID, pfnRead, pfnWrite, pfnGetSize);
}

RwInt32 RpLightSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways) {
  return RwPluginRegistryAddStreamAlwaysCallBack(&s_sLightRegistry, uPluginID, pfnAlways);
}

RwInt32 RpLightGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sLightRegistry, uPluginID);
}

RwBool RpLightValidatePlugins(const RpLight* pLight) { return TRUE; }

// ---------------------------------------------------------------------------------------
// Lights

RpLight* RpLightCreate(RwInt32 iType) {
  // The entry comes from the free list and may hold an earlier light's data, so the fields are set
  // one by one before the plugins see it.
  auto* pLight = static_cast<RpLight*>(RwFreeListAlloc(LightBlock()->pFreeList));
  if (pLight == nullptr) {
    return nullptr;
  }
  RwObject& sObject = pLight->sObject.sObject;
  sObject.uType = rpLIGHT;
  sObject.uSubType = static_cast<RwUInt8>(iType);
  sObject.uFlags = rpLIGHTLIGHTATOMICS | rpLIGHTLIGHTWORLD;
  sObject.uPrivateFlags = 0;
  sObject.pParent = nullptr;
  RwLLLinkInitialize(&pLight->sObject.sLFrame);
  pLight->sObject.pfnSync = LightSync;
  pLight->fRadius = 0.0f;
  pLight->sColor = {1.0f, 1.0f, 1.0f, 1.0f};
  UpdateNoChroma(pLight);
  // The negated cosine of a half turn, so RpLightGetConeAngle reports kPi until a cone is set.
  pLight->fMinusCosAngle = 1.0f;
  RwLinkListInitialize(&pLight->sWorldSectorsInLight);
  pLight->sInWorld = {nullptr, nullptr};
  // One behind the engine's counter, so that a new light does not look as if it had already been
  // handled in the current light frame. The cast lets 0 wrap to 65535.
  pLight->uLightFrame = static_cast<RwUInt16>(RwEngineInstance->uLightFrame - 1);
  pLight->uPad = 0;
  // Plugin constructors run last so that they find a finished light. If they fail, the entry goes
  // straight back to the free list and not through RpLightDestroy, which would run the destructors
  // as well.
  if (RwPluginRegistryInitObject(&s_sLightRegistry, pLight) == nullptr) {
    RwFreeListFree(LightBlock()->pFreeList, pLight);
    return nullptr;
  }
  return pLight;
}

// Plugins are torn down first, while the light and its frame are still intact, and the memory goes
// last. The light is not taken out of its clump here; DestroyUsedLight does that before calling.
RwBool RpLightDestroy(RpLight* pLight) {
  RwPluginRegistryDeInitObject(&s_sLightRegistry, pLight);
  RwObjectHasFrameReleaseFrame(&pLight->sObject);
  RwFreeListFree(LightBlock()->pFreeList, pLight);
  return TRUE;
}

RpLight* RpLightSetRadius(RpLight* pLight, RwReal fRadius) {
  pLight->fRadius = fRadius;
  // A light without a frame only stores the radius.
  if (RwFrame* pFrame = RpLightGetFrame(pLight)) {
    // Moves the light's ties at the next synchronisation.
    RwFrameUpdateObjects(pFrame);
  }
  return pLight;
}

RpLight* RpLightSetColor(RpLight* pLight, const RwRGBAReal* pColor) {
  pLight->sColor = *pColor;
  UpdateNoChroma(pLight);
  return pLight;
}

RpLight* RpLightSetConeAngle(RpLight* pLight, RwReal fAngle) {
  // Written as a negated range test so that a NaN angle, which fails both comparisons, is refused
  // too. The light keeps its old cone when null is returned.
  if (!(fAngle >= 0.0f && fAngle <= kRightAngle)) {
    return nullptr;
  }
  // Example: an angle of 0 is stored as -1, and a third of pi as about -0.5.
  pLight->fMinusCosAngle = -std::cos(fAngle);
  return pLight;
}

RwReal RpLightGetConeAngle(const RpLight* pLight) {
  // A stored cosine may lie outside -1 to 1, since RpLightStreamRead only asks for a finite value.
  // The two tests clamp it, because std::acos would return NaN there. A stored -0.5 gives
  // acos(0.5), about 1.047.
  const RwReal fCos = -pLight->fMinusCosAngle;
  if (fCos >= 1.0f) {
    return 0.0f;
  }
  if (fCos <= -1.0f) {
    return kPi;
  }
  return std::acos(fCos);
}

// ---------------------------------------------------------------------------------------
// Light chunk

RwUInt32 RpLightStreamGetSize(const RpLight* pLight) {
  // Counts the struct and the extension with their headers, but not the light chunk's own header,
  // which states this number.
  return sizeof(RwChunkHeader) + kStructBytes + sizeof(RwChunkHeader) +
         static_cast<RwUInt32>(RwPluginRegistryGetSize(&s_sLightRegistry, pLight));
}

const RpLight* RpLightStreamWrite(const RpLight* pLight, RwStream* pStream) {
  if (RwStreamWriteChunkHeader(pStream, rwID_LIGHT, static_cast<RwInt32>(RpLightStreamGetSize(pLight)),
                               rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteChunkHeader(pStream, rwID_STRUCT, kStructBytes, rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr) {
    return nullptr;
  }
  RpLightChunkInfo sInfo;
  sInfo.fRadius = pLight->fRadius;
  sInfo.fRed = pLight->sColor.red;
  sInfo.fGreen = pLight->sColor.green;
  sInfo.fBlue = pLight->sColor.blue;
  sInfo.fMinusCosAngle = pLight->fMinusCosAngle;
  // The type takes the upper 16 bits and the flags the lower ones: type 0x80 with flags 0x03 gives
  // 0x00800003.
  sInfo.uTypeAndFlags = static_cast<RwUInt32>(RpLightGetType(pLight)) * 65536u + RpLightGetFlags(pLight);
  // The reverse of the order in ReadLightStruct: reals become 32-bit floats first, and only then
  // is the byte order changed, for all six words.
  RwMemRealToFloat32(&sInfo, sizeof(RwReal) * 5);
  RwMemLittleEndian32(&sInfo, sizeof(sInfo));
  if (RwStreamWrite(pStream, &sInfo, sizeof(sInfo)) == nullptr ||
      RwPluginRegistryWriteDataChunks(&s_sLightRegistry, pStream, pLight) == nullptr) {
    return nullptr;
  }
  return pLight;
}

RwStream* RpLightChunkInfoRead(RwStream* pStream, RpLightChunkInfo* pInfo, RwInt32* piBytesRead) {
  RwUInt32 uLength = 0;
  if (!ReadLightStruct(pStream, pInfo, &uLength, "RpLightChunkInfoRead")) {
    return nullptr;
  }
  // Reports the struct's full stated length plus its header, so any excess bytes behind the known
  // fields are included.
  if (piBytesRead != nullptr) {
    *piBytesRead = static_cast<RwInt32>(uLength + sizeof(RwChunkHeader));
  }
  return pStream;
}

RpLight* RpLightStreamRead(RwStream* pStream) {
  RpLightChunkInfo sInfo;
  RwUInt32 uLength = 0;
  if (!ReadLightStruct(pStream, &sInfo, &uLength, "RpLightStreamRead")) {
    return nullptr;
  }
  const RwUInt32 uType = sInfo.uTypeAndFlags >> 16;
  // Type and values are checked before a light is created, so these early returns have nothing to
  // release.
  if (!KnownLightType(uType)) {
    RwOsLogError("RpLightStreamRead: light type 0x%X", uType);
    return nullptr;
  }
  // Any bit pattern can come out of the stream, so infinities are refused along with NaN.
  if (!std::isfinite(sInfo.fRadius) || !std::isfinite(sInfo.fRed) || !std::isfinite(sInfo.fGreen) ||
      !std::isfinite(sInfo.fBlue) || !std::isfinite(sInfo.fMinusCosAngle)) {
    RwOsLogError("RpLightStreamRead: radius, colour or cone not a number");
    return nullptr;
  }
  RpLight* pLight = RpLightCreate(static_cast<RwInt32>(uType));
  if (pLight == nullptr) {
    RwOsLogError("RpLightStreamRead: no light left");
    return nullptr;
  }
  // The fields are set directly: a new light has no frame to notify, and the chunk holds the
  // negated cosine itself, not the angle that RpLightSetConeAngle takes.
  pLight->fRadius = sInfo.fRadius;
  // The chunk stores no alpha, so it becomes 1.0.
  pLight->sColor = {sInfo.fRed, sInfo.fGreen, sInfo.fBlue, 1.0f};
  UpdateNoChroma(pLight);
  pLight->fMinusCosAngle = sInfo.fMinusCosAngle;
  // Replaces the default flags from RpLightCreate. Only the low byte is kept, so 0x00800003 gives
  // 0x03.
  pLight->sObject.sObject.uFlags = static_cast<RwUInt8>(sInfo.uTypeAndFlags & 0xFF);
  // The extension is read after the light's own fields, so plugin readers can rely on them. On
  // failure the light is destroyed in the normal way, as its plugin data has already been
  // constructed.
  if (RwPluginRegistryReadDataChunks(&s_sLightRegistry, pStream, pLight) == nullptr) {
    RwOsLogError("RpLightStreamRead: extension data not read");
    RpLightDestroy(pLight);
    return nullptr;
  }
  return pLight;
}
