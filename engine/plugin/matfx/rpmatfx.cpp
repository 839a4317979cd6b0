// The material-effects plugin: the effect data of materials, their set and get operations,
// the bumped texture (a base texture with the bump heights in its alpha), the material,
// atomic and world-sector extensions, their sub-chunks, and the plugin's engine start and
// stop.

#include <cstdint>
#include <cstring>

#include "engine/os/os.h"
#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/matfx/matfx_local.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"

// Each material holds one pointer to an effect record, which is taken from a free list on the
// first RpMatFXMaterialSetEffects and given back when the material is destructed. The effect type
// fixes the kinds of the record's two slots, and setters and getters find their slot by that kind,
// so the type has to be set before any texture, frame or coefficient. Atomics and world sectors
// hold a flag word instead, set when their effect pipeline is attached. The stream callbacks save
// this data and build it again, largely through the public setters. This state ties it together:
// the attach stores the extension offsets, and the engine open makes the free list.
RpMatFXState g_sMatFXState = {0,     0,     rpMATFXFREELISTBLOCKSIZE, rpMATFXFREELISTPREALLOC, -1, -1, -1,
                              nullptr, nullptr, 0, FALSE, FALSE, FALSE, FALSE, TRUE, TRUE, FALSE, {0, 0, 0, 0, 0, 0}};

namespace {

// The extensions' places in their objects: a pointer is put on its own alignment inside the
// room registered for it, whatever step the registry packs extensions at.
constexpr RwInt32 kPointerRoom = static_cast<RwInt32>(sizeof(void*) + alignof(void*) - 4);

// Finds the material's record pointer by rounding the extension's address up to pointer alignment.
// With 8-byte pointers the registered room is 8 + 8 - 4 = 12 bytes: an extension at an address
// ending in 0x14 puts the pointer at 0x18, and its last byte, 0x1F, is still inside. With 4-byte
// pointers the room is 4 and nothing moves. This holds for extensions packed at multiples of 4.
// The material offset must already be registered.
RpMatFXMaterialData** DataSlot(const RpMaterial* pMaterial) {
  const uintptr_t uAddress =
      reinterpret_cast<uintptr_t>(pMaterial) + static_cast<uintptr_t>(g_sMatFXState.materialOffset);
  const uintptr_t uAlign = alignof(RpMatFXMaterialData*);
  return reinterpret_cast<RpMatFXMaterialData**>((uAddress + uAlign - 1) & ~(uAlign - 1));
}

// The flag word needs no rounding, as four-byte room is registered for it and used from its start.
// Const is dropped here so that the query, copy and write paths can share the helper with those
// that set the flag.
RwUInt32* FlagAt(const void* pObject, RwInt32 iOffset) {
  return reinterpret_cast<RwUInt32*>(reinterpret_cast<uintptr_t>(pObject) + static_cast<uintptr_t>(iOffset));
}

// Gives up the one reference the slot holds and empties the slot, so a second release of the same
// slot does nothing.
void ReleaseTexture(RwTexture** ppTexture) {
  if (*ppTexture != nullptr) {
    RwTextureDestroy(*ppTexture);
    *ppTexture = nullptr;
  }
}

// Every held texture released, everything zeroed; the record stays the material's.
void ClearData(RpMatFXMaterialData* pData) {
  // The kind says which of sBump, sEnv and sDual is in use, so the textures have to be released
  // before the kinds are zeroed below. A bump slot holds two references, the other kinds one.
  // Frames are not released, since the slots take no hold on them.
  for (RpMatFXEffect& sEffect : pData->asEffects) {
    switch (sEffect.uKind) {
      case rpMATFXEFFECTBUMPMAP:
        ReleaseTexture(&sEffect.sBump.pBumpedTexture);
        ReleaseTexture(&sEffect.sBump.pTexture);
        break;
      case rpMATFXEFFECTENVMAP:
        ReleaseTexture(&sEffect.sEnv.pTexture);
        break;
      case rpMATFXEFFECTDUAL:
        ReleaseTexture(&sEffect.sDual.pTexture);
        break;
      default:
        break;
    }
  }
  // This also resets the effect type and both kinds, so a caller that goes on using the record has
  // to set them again, as RpMatFXMaterialSetEffects does.
  std::memset(pData, 0, sizeof(*pData));
}

// The record is made on first need, so a material that is never given an effect costs only its
// pointer. Returns NULL with an error raised when no record can be had, and the material is then
// unchanged.
RpMatFXMaterialData* GetOrCreateData(RpMaterial* pMaterial) {
  RpMatFXMaterialData** ppData = DataSlot(pMaterial);
  if (*ppData != nullptr) {
    return *ppData;
  }
  // The free list exists between the first engine open and the last close, so effects cannot be
  // given to a material outside that time.
  if (g_sMatFXState.freeList == nullptr) {
    RwErrorRaise(rwID_MATERIALEFFECTSPLUGIN, RwErrorMakeCode(E_RW_BADENGINESTATE));
    return nullptr;
  }
  auto* pData = static_cast<RpMatFXMaterialData*>(RwFreeListAlloc(g_sMatFXState.freeList));
  if (pData == nullptr) {
    RwErrorRaise(rwID_MATERIALEFFECTSPLUGIN, RwErrorMakeCode(E_RW_NOMEM, sizeof(RpMatFXMaterialData)));
    return nullptr;
  }
  // The setters release whatever texture a slot holds before storing a new one, so a fresh record
  // must start with NULL texture pointers.
  std::memset(pData, 0, sizeof(*pData));
  *ppData = pData;
  return pData;
}

// A new reference on the incoming texture before the old one goes, so that setting the
// texture a slot already holds never destroys it on the way.
void ReplaceTexture(RwTexture** ppSlot, RwTexture* pTexture) {
  // If the slot holds the only reference and is given the same texture again, the count goes 1, 2,
  // 1. Releasing first would take it to 0. A NULL texture just empties the slot.
  if (pTexture != nullptr) {
    RwTextureAddRef(pTexture);
  }
  ReleaseTexture(ppSlot);
  *ppSlot = pTexture;
}

// A width of 0 stands for a missing texture as well as for one without a raster, so callers have
// one value to test.
RwInt32 RasterWidthOf(const RwTexture* pTexture) {
  return pTexture != nullptr && pTexture->pRaster != nullptr ? RwRasterGetWidth(pTexture->pRaster) : 0;
}

// The width of one texel in texture coordinates: 256 texels give 0.00390625. A missing texture or
// raster gives 0 instead of a division by zero.
RwReal InverseWidthOf(const RwTexture* pTexture) {
  const RwInt32 iWidth = RasterWidthOf(pTexture);
  return iWidth > 0 ? 1.0f / static_cast<RwReal>(iWidth) : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Engine start and stop, extensions

void* MatFXOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  // Opens are counted, and only the one that finds the count at 0 makes the free list and the
  // pipelines. Later ones just add to the count.
  if (g_sMatFXState.openCount++ > 0) {
    return pInstance;
  }
  g_sMatFXState.freeList =
      RwFreeListCreateAndPreallocateSpace(static_cast<RwInt32>(sizeof(RpMatFXMaterialData)),
                                          g_sMatFXState.freeListBlockSize, 4, g_sMatFXState.freeListPrealloc, nullptr);
  if (g_sMatFXState.freeList == nullptr) {
    RwOsLogError("RpMatFXPluginAttach: the effect-data free list could not be made");
    // The count was already raised by the test above. Putting it back to 0 lets the next open try
    // again instead of taking the plugin for started.
    g_sMatFXState.openCount = 0;
    return nullptr;
  }
  if (!RpMatFXD3D8PipelinesOpen()) {
    RwOsLogError("RpMatFXPluginAttach: the effect pipelines could not be opened");
    // The free list was made before the pipelines, so a failure here has to undo it, or the next
    // open would overwrite the pointer and lose the list.
    RwFreeListDestroy(g_sMatFXState.freeList);
    g_sMatFXState.freeList = nullptr;
    g_sMatFXState.openCount = 0;
    return nullptr;
  }
  return pInstance;
}

void* MatFXClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  // A close without a matching open is ignored and leaves the count at 0. After two opens, the
  // first close takes the count to 1 and returns here, and the second goes on to the shutdown.
  if (g_sMatFXState.openCount <= 0 || --g_sMatFXState.openCount > 0) {
    return pInstance;
  }
  // Shutdown runs in the reverse order of the open: pipelines first, then the free list.
  RpMatFXD3D8PipelinesClose();
  if (g_sMatFXState.freeList != nullptr) {
    RwFreeListDestroy(g_sMatFXState.freeList);
    g_sMatFXState.freeList = nullptr;
  }
  return pInstance;
}

// GetOrCreateData takes any pointer other than NULL for a live record, so the place must be
// cleared before anything else uses the material.
void* MaterialConstruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  *DataSlot(static_cast<RpMaterial*>(pObject)) = nullptr;
  return pObject;
}

void* MaterialDestruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  RpMatFXMaterialData** ppData = DataSlot(static_cast<RpMaterial*>(pObject));
  if (*ppData != nullptr) {
    // The textures are released while the record is still the material's; giving back the record
    // alone would leave their references held.
    ClearData(*ppData);
    if (g_sMatFXState.freeList != nullptr) {
      RwFreeListFree(g_sMatFXState.freeList, *ppData);
    }
    *ppData = nullptr;
  }
  return pObject;
}

// Gives the copy a record of its own with the same type and values. Textures are shared, with a
// new reference for each slot, and frames are shared as plain pointers. A source without a record
// leaves the destination as it is.
void* MaterialCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32 iSize) {
  const RpMatFXMaterialData* pFrom = *DataSlot(static_cast<const RpMaterial*>(pSrc));
  if (pFrom == nullptr) {
    return pDst;
  }
  auto* pMaterial = static_cast<RpMaterial*>(pDst);
  // Setting the type first makes the destination's record and gives its slots the same kinds as
  // the source's. That is why the loop below can pair slots by index and use pTo without a test.
  if (RpMatFXMaterialSetEffects(pMaterial, static_cast<RpMatFXMaterialFlags>(pFrom->uEffectType)) == nullptr) {
    return nullptr;
  }
  RpMatFXMaterialData* pTo = *DataSlot(pMaterial);
  for (int i = 0; i < 2; ++i) {
    const RpMatFXEffect& sFrom = pFrom->asEffects[i];
    RpMatFXEffect& sTo = pTo->asEffects[i];
    switch (sFrom.uKind) {
      case rpMATFXEFFECTBUMPMAP:
        sTo.sBump.pFrame = sFrom.sBump.pFrame;
        sTo.sBump.fCoefficient = sFrom.sBump.fCoefficient;
        // The finished bumped texture is shared directly. Going through
        // RpMatFXMaterialSetBumpMapTexture would look it up or build it again, and would depend on
        // the base texture the copy has at this moment.
        ReplaceTexture(&sTo.sBump.pBumpedTexture, sFrom.sBump.pBumpedTexture);
        ReplaceTexture(&sTo.sBump.pTexture, sFrom.sBump.pTexture);
        sTo.sBump.fInvBumpWidth = sFrom.sBump.fInvBumpWidth;
        break;
      case rpMATFXEFFECTENVMAP:
        ReplaceTexture(&sTo.sEnv.pTexture, sFrom.sEnv.pTexture);
        sTo.sEnv.pFrame = sFrom.sEnv.pFrame;
        sTo.sEnv.uUseSurfaceAlpha = sFrom.sEnv.uUseSurfaceAlpha;
        sTo.sEnv.fCoefficient = sFrom.sEnv.fCoefficient;
        break;
      case rpMATFXEFFECTDUAL:
        ReplaceTexture(&sTo.sDual.pTexture, sFrom.sDual.pTexture);
        sTo.sDual.iSrcBlend = sFrom.sDual.iSrcBlend;
        sTo.sDual.iDstBlend = sFrom.sDual.iDstBlend;
        break;
      default:
        break;
    }
  }
  return pDst;
}

// Registered both as constructor and as destructor of the atomic and sector extensions, because a
// flag word owns nothing that would need releasing.
void* FlagClear(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  *FlagAt(pObject, iOffset) = 0;
  return pObject;
}

// Copies a set flag and leaves the destination alone when the source's is clear. No pipeline is
// set here, and the enable functions do nothing on an object whose flag is already set, so the
// pipeline has to come across with the rest of the object.
void* FlagCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32 iSize) {
  if (*FlagAt(pSrc, iOffset) != 0) {
    *FlagAt(pDst, iOffset) = 1;
  }
  return pDst;
}

// ---------------------------------------------------------------------------------------
// Stream reading

// A read of a sub-chunk: the bytes its records have taken, never past its length.
struct SubChunkReader {
  RwStream* pStream;
  // Lengths are held in 64 bits so that adding a chunk's unsigned 32-bit length or a record size
  // cannot overflow in the comparisons.
  int64_t iLength;
  // Counts bytes since the start of the sub-chunk. It is raised only after a successful read, and
  // the material reader compares it with the length at the end.
  int64_t iRead;
};

// Checks the limit before touching the stream, so a short sub-chunk cannot pull in bytes of the
// chunk that follows. With a length of 12 and 8 bytes taken, one more word fits exactly; the next
// call fails. It raises no error itself, because the caller knows which record was cut off.
bool ReadWord(SubChunkReader* pReader, RwUInt32* puWord) {
  if (pReader->iRead + 4 > pReader->iLength ||
      RwStreamReadInt32(pReader->pStream, reinterpret_cast<RwInt32*>(puWord), 4) == nullptr) {
    return false;
  }
  pReader->iRead += 4;
  return true;
}

// Follows the same rule as ReadWord, for a four-byte real.
bool ReadReal(SubChunkReader* pReader, RwReal* pfReal) {
  if (pReader->iRead + 4 > pReader->iLength || RwStreamReadReal(pReader->pStream, pfReal, 4) == nullptr) {
    return false;
  }
  pReader->iRead += 4;
  return true;
}

// Raises and logs a read error, then returns NULL so that the stream callback can return the call
// itself. The bool readers use it for the report and return false on their own.
RwStream* MaterialReadFailed(const char* pszWhat) {
  RwErrorRaise(rwID_MATERIALEFFECTSPLUGIN, RwErrorMakeCode(E_RW_READ));
  RwOsLogError("RpMatFXMaterialStreamRead: %s", pszWhat);
  return nullptr;
}

// A texture record: present flag, then a whole texture chunk. TRUE with *ppTexture NULL for
// an absent texture, and for one that is not found (or fails without an error pending); the
// reader's reference is the caller's.
bool ReadTextureRecord(SubChunkReader* pReader, RwTexture** ppTexture) {
  *ppTexture = nullptr;
  RwUInt32 uPresent = 0;
  if (!ReadWord(pReader, &uPresent)) {
    MaterialReadFailed("a texture record runs past the sub-chunk");
    return false;
  }
  if (uPresent == 0) {
    return true;
  }
  RwUInt32 uType = 0;
  RwUInt32 uLength = 0;
  RwUInt32 uVersion = 0;
  // The header must fit in the rest of the sub-chunk before it is read, just as a single word
  // must.
  if (pReader->iRead + static_cast<int64_t>(sizeof(RwChunkHeader)) > pReader->iLength ||
      !RwStreamReadChunkHeader(pReader->pStream, &uType, &uLength, &uVersion, nullptr)) {
    MaterialReadFailed("a texture record has no texture chunk");
    return false;
  }
  pReader->iRead += static_cast<int64_t>(sizeof(RwChunkHeader));
  // The length comes from the stream, so it is compared with what remains after the header. With
  // 100 bytes left, a chunk that claims 101 is refused before any of it is read.
  if (uType != rwID_TEXTURE || static_cast<int64_t>(uLength) > pReader->iLength - pReader->iRead) {
    MaterialReadFailed("a texture record's chunk is not a texture inside the sub-chunk");
    return false;
  }
  if (!RwLibraryVersionAccepted(uVersion)) {
    // This failure raises its own code instead of the read error, so that a caller can tell an
    // unaccepted version from damaged data.
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADVERSION));
    RwOsLogError("RpMatFXMaterialStreamRead: a texture of version 0x%X is not read", static_cast<unsigned>(uVersion));
    return false;
  }
  RwUInt32 uBefore = 0;
  // Not every stream can tell how many bytes are left. Where it cannot, the check of the texture
  // reader's consumption below is skipped and the chunk's stated length is taken on trust.
  const bool bMeasured = RwStreamBytesLeft(pReader->pStream, &uBefore) != FALSE;
  RwError sCleared;
  // Getting the error also clears it, so the error looked at after the texture read can only come
  // from that read and not from something earlier.
  RwErrorGet(&sCleared);
  RwTexture* pTexture = RwTextureStreamRead(pReader->pStream);
  RwUInt32 uAfter = 0;
  if (bMeasured && RwStreamBytesLeft(pReader->pStream, &uAfter)) {
    // The position after the texture must match the chunk's length whatever its reader took. For a
    // length of 100, with 500 bytes left before and 420 after, 80 were taken and 20 are skipped.
    // Had 120 been taken, the stream would already stand in the next record, so the read fails.
    const RwUInt32 uTaken = uBefore - uAfter;
    if (uTaken > uLength || (uTaken < uLength && RwStreamSkip(pReader->pStream, uLength - uTaken) == nullptr)) {
      if (pTexture != nullptr) {
        // The reference from the read has no owner yet, so it is dropped before the failure is
        // reported.
        RwTextureDestroy(pTexture);
      }
      MaterialReadFailed("a texture chunk was not read as its length says");
      return false;
    }
  }
  // The whole chunk is counted, including any skipped part and also when no texture came back, so
  // the next record is measured from the right place.
  pReader->iRead += uLength;
  // A texture that is not found is no reason to refuse the whole material: the record counts as
  // read and the slot stays without a texture. Any other pending error ends the read.
  if (pTexture == nullptr) {
    RwError sError = {0, E_RW_NOERROR};
    RwErrorGet(&sError);
    if (sError.iErrorCode != E_RW_NOERROR && sError.iErrorCode != E_RW_TEXTURENOTFOUND) {
      // The error was cleared by getting it, so it is put back for the caller to find.
      RwErrorSet(&sError);
      RwOsLogError("RpMatFXMaterialStreamRead: a texture could not be read (error 0x%X)",
                   static_cast<unsigned>(sError.iErrorCode));
      return false;
    }
  }
  *ppTexture = pTexture;
  return true;
}

// The record holds the coefficient, the bumped texture and then the bump texture. It writes into
// the slot directly, because the public setter would build a bumped texture even when the stream
// has brought one.
bool ReadBumpSlot(SubChunkReader* pReader, RpMaterial* pMaterial, RpMatFXEffect* pSlot) {
  RwReal fCoefficient = 0;
  RwTexture* pBumped = nullptr;
  RwTexture* pBump = nullptr;
  if (!ReadReal(pReader, &fCoefficient)) {
    MaterialReadFailed("a bump record runs past the sub-chunk");
    return false;
  }
  if (!ReadTextureRecord(pReader, &pBumped)) {
    return false;
  }
  if (!ReadTextureRecord(pReader, &pBump)) {
    // The bumped texture has not reached the slot yet, so its reference must be dropped here.
    if (pBumped != nullptr) RwTextureDestroy(pBumped);
    return false;
  }
  if (pBumped != nullptr) {
    // The references from the two reads pass to the slot as they are. No new ones are taken, and
    // so none are destroyed afterwards, unlike in the other two slot readers. The bump texture may
    // be NULL here.
    pSlot->sBump.pBumpedTexture = pBumped;
    pSlot->sBump.pTexture = pBump;
    pSlot->sBump.fInvBumpWidth = InverseWidthOf(pBumped);
  } else if (pBump != nullptr) {
    // The bumped texture was not found: it is built again from the base and bump textures.
    const bool bSet = RpMatFXMaterialSetBumpMapTexture(pMaterial, pBump) != nullptr;
    if (!bSet) {
      RwOsLogError("RpMatFXMaterialStreamRead: the bumped texture of \"%s\" could not be built", pBump->szName);
    }
    // On success the setter has taken a reference of its own. The reader's is surplus either way,
    // but it is dropped only after the log line above has used the texture's name.
    RwTextureDestroy(pBump);
    if (!bSet) {
      return false;
    }
  }
  pSlot->sBump.fCoefficient = fCoefficient;
  return true;
}

// The record holds the coefficient, the surface-alpha word and the texture. The setters' results
// are not looked at because the caller has already matched the record to an environment slot,
// which is the one thing they fail on.
bool ReadEnvSlot(SubChunkReader* pReader, RpMaterial* pMaterial) {
  RwReal fCoefficient = 0;
  RwUInt32 uUseSurfaceAlpha = 0;
  RwTexture* pTexture = nullptr;
  if (!ReadReal(pReader, &fCoefficient) || !ReadWord(pReader, &uUseSurfaceAlpha)) {
    MaterialReadFailed("an environment record runs past the sub-chunk");
    return false;
  }
  if (!ReadTextureRecord(pReader, &pTexture)) {
    return false;
  }
  RpMatFXMaterialSetEnvMapTexture(pMaterial, pTexture);
  // The setter took its own reference, so the reader's goes. A NULL texture was passed on as well,
  // which empties the slot.
  if (pTexture != nullptr) RwTextureDestroy(pTexture);
  RpMatFXMaterialSetEnvMapCoefficient(pMaterial, fCoefficient);
  RpMatFXMaterialSetEnvMapUseSurfaceAlpha(pMaterial, uUseSurfaceAlpha != 0);
  return true;
}

// The record holds the source blend, the destination blend and the texture. The blend modes read
// here replace the defaults that RpMatFXMaterialSetEffects put into the slot.
bool ReadDualSlot(SubChunkReader* pReader, RpMaterial* pMaterial) {
  RwUInt32 auBlend[2] = {0, 0};
  RwTexture* pTexture = nullptr;
  if (!ReadWord(pReader, &auBlend[0]) || !ReadWord(pReader, &auBlend[1])) {
    MaterialReadFailed("a dual record runs past the sub-chunk");
    return false;
  }
  if (!ReadTextureRecord(pReader, &pTexture)) {
    return false;
  }
  RpMatFXMaterialSetDualTexture(pMaterial, pTexture);
  if (pTexture != nullptr) RwTextureDestroy(pTexture);
  RpMatFXMaterialSetDualBlendModes(pMaterial, static_cast<RwInt32>(auBlend[0]), static_cast<RwInt32>(auBlend[1]));
  return true;
}

// ---------------------------------------------------------------------------------------
// Stream writing

RwInt32 TextureRecordSize(const RwTexture* pTexture) {
  // A present texture takes the flag word, a chunk header and the chunk's body; an absent one
  // takes the flag word alone. The header is added separately because the texture's own size does
  // not count it.
  return pTexture != nullptr ? 4 + static_cast<RwInt32>(sizeof(RwChunkHeader)) +
                                   static_cast<RwInt32>(RwTextureStreamGetSize(pTexture))
                             : 4;
}

// Must agree byte for byte with WriteSlot, since the material reader refuses a sub-chunk whose
// length differs from its records. The 8 is the kind and the coefficient. The 12 is the kind and
// two more words: coefficient and surface alpha for an environment map, the two blend modes for a
// dual texture. An empty slot is its kind alone.
RwInt32 SlotSize(const RpMatFXEffect& sEffect) {
  switch (sEffect.uKind) {
    case rpMATFXEFFECTBUMPMAP:
      return 8 + TextureRecordSize(sEffect.sBump.pBumpedTexture) + TextureRecordSize(sEffect.sBump.pTexture);
    case rpMATFXEFFECTENVMAP:
      return 12 + TextureRecordSize(sEffect.sEnv.pTexture);
    case rpMATFXEFFECTDUAL:
      return 12 + TextureRecordSize(sEffect.sDual.pTexture);
    default:
      return 4;
  }
}

// The stream call wants a signed word, so the value goes through a local copy with the same bits.
bool WriteWord(RwStream* pStream, RwUInt32 uWord) {
  const RwInt32 iWord = static_cast<RwInt32>(uWord);
  return RwStreamWriteInt32(pStream, &iWord, 4) != nullptr;
}

bool WriteReal(RwStream* pStream, RwReal fReal) { return RwStreamWriteReal(pStream, &fReal, 4) != nullptr; }

// Writes the layout that ReadTextureRecord expects: a word of 1 or 0 and, after a 1, the texture's
// whole chunk.
bool WriteTextureRecord(RwStream* pStream, const RwTexture* pTexture) {
  if (!WriteWord(pStream, pTexture != nullptr ? 1 : 0)) {
    return false;
  }
  return pTexture == nullptr || RwTextureStreamWrite(pTexture, pStream) != nullptr;
}

// Writes the kind and then the fields in the order the slot readers take them; a change here needs
// the same change there and in SlotSize. Frames are not written, so whoever loads a material has
// to set its bump and environment frames again.
bool WriteSlot(RwStream* pStream, const RpMatFXEffect& sEffect) {
  if (!WriteWord(pStream, sEffect.uKind)) {
    return false;
  }
  switch (sEffect.uKind) {
    case rpMATFXEFFECTBUMPMAP:
      return WriteReal(pStream, sEffect.sBump.fCoefficient) &&
             WriteTextureRecord(pStream, sEffect.sBump.pBumpedTexture) &&
             WriteTextureRecord(pStream, sEffect.sBump.pTexture);
    case rpMATFXEFFECTENVMAP:
      return WriteReal(pStream, sEffect.sEnv.fCoefficient) && WriteWord(pStream, sEffect.sEnv.uUseSurfaceAlpha) &&
             WriteTextureRecord(pStream, sEffect.sEnv.pTexture);
    case rpMATFXEFFECTDUAL:
      return WriteWord(pStream, static_cast<RwUInt32>(sEffect.sDual.iSrcBlend)) &&
             WriteWord(pStream, static_cast<RwUInt32>(sEffect.sDual.iDstBlend)) &&
             WriteTextureRecord(pStream, sEffect.sDual.pTexture);
    default:
      return true;
  }
}

// The one-word sub-chunks of atomics and sectors.
RwStream* ReadFlag(RwStream* pStream, RwInt32 iLength, RwUInt32* puFlag, const char* pszFunction) {
  // The word is needed, so a sub-chunk shorter than 4 bytes fails before the stream is touched.
  if (iLength < 4 || RwStreamReadInt32(pStream, reinterpret_cast<RwInt32*>(puFlag), 4) == nullptr) {
    RwErrorRaise(rwID_MATERIALEFFECTSPLUGIN, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("%s: the effects flag is missing", pszFunction);
    return nullptr;
  }
  // Extra bytes are passed over so that the stream ends up behind the sub-chunk: a length of 12
  // skips 8. The material reader is stricter and refuses a length its records do not fill.
  if (iLength > 4 && RwStreamSkip(pStream, static_cast<RwUInt32>(iLength - 4)) == nullptr) {
    RwOsLogError("%s: the stream ends inside the sub-chunk", pszFunction);
    return nullptr;
  }
  return pStream;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Plugin set-up

RwBool RpMatFXPluginAttach(void) {
  // A negative result means that a registration failed, here and below. The attach then stops at
  // once and leaves the earlier registrations in place. Extensions add to the size of their
  // objects, so the attach has to run before the first material, atomic or world sector is
  // created.
  if (RwEngineRegisterPlugin(0, rwID_MATERIALEFFECTSPLUGIN, MatFXOpen, MatFXClose) < 0) {
    return FALSE;
  }
  // The returned offset is the base that DataSlot works from. Until it is stored,
  // RpMatFXMaterialGetData answers NULL for every material.
  g_sMatFXState.materialOffset = RpMaterialRegisterPlugin(kPointerRoom, rwID_MATERIALEFFECTSPLUGIN, MaterialConstruct,
                                                          MaterialDestruct, MaterialCopy);
  if (g_sMatFXState.materialOffset < 0 ||
      RpMaterialRegisterPluginStream(rwID_MATERIALEFFECTSPLUGIN, MatFXMaterialStreamRead, MatFXMaterialStreamWrite,
                                     MatFXMaterialStreamGetSize) < 0) {
    return FALSE;
  }
  // Atomics and sectors share the flag callbacks for construction, copying, writing and size.
  // Their stream readers differ, because each enables a different pipeline.
  g_sMatFXState.atomicOffset =
      RpAtomicRegisterPlugin(4, rwID_MATERIALEFFECTSPLUGIN, FlagClear, FlagClear, FlagCopy);
  if (g_sMatFXState.atomicOffset < 0 ||
      RpAtomicRegisterPluginStream(rwID_MATERIALEFFECTSPLUGIN, MatFXAtomicStreamRead, MatFXFlagStreamWrite,
                                   MatFXFlagStreamGetSize) < 0) {
    return FALSE;
  }
  g_sMatFXState.sectorOffset =
      RpWorldSectorRegisterPlugin(4, rwID_MATERIALEFFECTSPLUGIN, FlagClear, FlagClear, FlagCopy);
  return g_sMatFXState.sectorOffset >= 0 &&
         RpWorldSectorRegisterPluginStream(rwID_MATERIALEFFECTSPLUGIN, MatFXSectorStreamRead, MatFXFlagStreamWrite,
                                           MatFXFlagStreamGetSize) >= 0;
}

// The values are only stored, and are used by the next open that makes the free list. A list that
// already exists keeps its block size, so call this before the engine starts.
RwBool RpMatFXSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc) {
  g_sMatFXState.freeListBlockSize = iBlockSize;
  g_sMatFXState.freeListPrealloc = iNumBlocksToPrealloc;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Objects

RpAtomic* RpMatFXAtomicEnableEffects(RpAtomic* pAtomic) {
  RwUInt32* puFlag = FlagAt(pAtomic, g_sMatFXState.atomicOffset);
  // The pipeline is set on the first call only. A pipeline that the application puts on the atomic
  // afterwards therefore survives further calls.
  if (*puFlag == 0) {
    RpMatFXD3D8AtomicSetPipeline(pAtomic);
    *puFlag = 1;
  }
  return pAtomic;
}

RwBool RpMatFXAtomicQueryEffects(RpAtomic* pAtomic) { return *FlagAt(pAtomic, g_sMatFXState.atomicOffset) != 0; }

RpWorldSector* RpMatFXWorldSectorEnableEffects(RpWorldSector* pSector) {
  RwUInt32* puFlag = FlagAt(pSector, g_sMatFXState.sectorOffset);
  // As with atomics, a sector whose flag is already set keeps whatever pipeline it has.
  if (*puFlag == 0) {
    RpMatFXD3D8WorldSectorSetPipeline(pSector);
    *puFlag = 1;
  }
  return pSector;
}

RwBool RpMatFXWorldSectorQueryEffects(RpWorldSector* pSector) {
  return *FlagAt(pSector, g_sMatFXState.sectorOffset) != 0;
}

// ---------------------------------------------------------------------------------------
// Materials

RpMatFXMaterialData* RpMatFXMaterialGetData(const RpMaterial* pMaterial) {
  // Before the attach the offset is -1 and there is no extension to look into. Answering NULL
  // makes the material look like one without effects.
  return g_sMatFXState.materialOffset >= 0 ? *DataSlot(pMaterial) : nullptr;
}

RpMatFXEffect* MatFXFindSlot(const RpMaterial* pMaterial, RwUInt32 uKind) {
  RpMatFXMaterialData* pData = RpMatFXMaterialGetData(pMaterial);
  if (pData == nullptr) {
    return nullptr;
  }
  // Looking by kind spares callers the slot positions: an environment map is in slot 0 when it
  // stands alone, but in slot 1 when combined with a bump map.
  for (RpMatFXEffect& sEffect : pData->asEffects) {
    if (sEffect.uKind == uKind) {
      return &sEffect;
    }
  }
  return nullptr;
}

RpMaterial* RpMatFXMaterialSetEffects(RpMaterial* pMaterial, RpMatFXMaterialFlags eEffectType) {
  // The range test also guards the table lookup below, which has one row for each type.
  if (eEffectType < rpMATFXEFFECTNULL || eEffectType > rpMATFXEFFECTDUAL) {
    RwErrorRaise(rwID_MATERIALEFFECTSPLUGIN, RwErrorMakeCode(E_RW_BADPARAM));
    RwOsLogError("RpMatFXMaterialSetEffects: %d is no effect type", static_cast<int>(eEffectType));
    return nullptr;
  }
  RpMatFXMaterialData* pData = GetOrCreateData(pMaterial);
  if (pData == nullptr) {
    return nullptr;
  }
  // Asking for the type the material already has keeps its textures, frames and coefficients. Any
  // real change drops them all: going from a bump map to bump plus environment also loses the bump
  // texture, which must then be set again. Asking for no effect clears the record but does not
  // give it back.
  if (eEffectType == rpMATFXEFFECTNULL || (pData->uEffectType != 0 && pData->uEffectType != eEffectType)) {
    ClearData(pData);
  }
  pData->uEffectType = eEffectType;
  // Indexed by effect type. The combined type has no kind of its own: it becomes a bump slot
  // followed by an environment slot. The other types use slot 0 and leave slot 1 empty.
  static const RwUInt32 kSlotKinds[5][2] = {
      {rpMATFXEFFECTNULL, rpMATFXEFFECTNULL},   {rpMATFXEFFECTBUMPMAP, rpMATFXEFFECTNULL},
      {rpMATFXEFFECTENVMAP, rpMATFXEFFECTNULL}, {rpMATFXEFFECTBUMPMAP, rpMATFXEFFECTENVMAP},
      {rpMATFXEFFECTDUAL, rpMATFXEFFECTNULL}};
  pData->asEffects[0].uKind = kSlotKinds[eEffectType][0];
  pData->asEffects[1].uKind = kSlotKinds[eEffectType][1];
  // This runs each time the dual type is set, even when it was set before. Blend modes chosen
  // earlier are lost while the texture is kept, so set the blend modes after the type.
  if (eEffectType == rpMATFXEFFECTDUAL) {
    pData->asEffects[0].sDual.iSrcBlend = 5;  // source alpha
    pData->asEffects[0].sDual.iDstBlend = 6;  // inverse source alpha
  }
  return pMaterial;
}

RpMatFXMaterialFlags RpMatFXMaterialGetEffects(const RpMaterial* pMaterial) {
  const RpMatFXMaterialData* pData = RpMatFXMaterialGetData(pMaterial);
  return pData != nullptr ? static_cast<RpMatFXMaterialFlags>(pData->uEffectType) : rpMATFXEFFECTNULL;
}

RwBool RpMatFXMaterialHasBumpMap(const RpMaterial* pMaterial) {
  const RpMatFXMaterialFlags eType = RpMatFXMaterialGetEffects(pMaterial);
  return eType == rpMATFXEFFECTBUMPMAP || eType == rpMATFXEFFECTBUMPENVMAP;
}

namespace {

// The lookup for setters: a missing slot is an error, logged under the public function's name.
// Getters call MatFXFindSlot instead and quietly answer with an empty value.
RpMatFXEffect* SlotOrFail(const RpMaterial* pMaterial, RwUInt32 uKind, const char* pszFunction) {
  RpMatFXEffect* pSlot = MatFXFindSlot(pMaterial, uKind);
  if (pSlot == nullptr) {
    RwErrorRaise(rwID_MATERIALEFFECTSPLUGIN, RwErrorMakeCode(E_RW_BADPARAM));
    RwOsLogError("%s: the material has no such effect", pszFunction);
  }
  return pSlot;
}

}  // namespace

// Takes characters from the two names in turn until both have ended: base "ab" and bump "xyz" give
// "axbyz". Without a base the bump name is used twice, so "xy" gives "xxyy". The bump texture
// itself must not be NULL.
void MatFXBumpedTextureName(RwChar* pszOut, const RwTexture* pBase, const RwTexture* pBump) {
  const RwChar* pszFirst = pBase != nullptr ? pBase->szName : pBump->szName;
  const RwChar* pszSecond = pBump->szName;
  RwInt32 iOut = 0;
  bool bFirstEnded = false;
  bool bSecondEnded = false;
  // One pass may add two characters. The last pass starts with iOut at most rpMATFXBUMPEDNAMEMAX -
  // 2, so the terminator lands at rpMATFXBUMPEDNAMEMAX at the furthest, the last place in the
  // buffer callers must supply. Longer results are cut off.
  for (RwInt32 i = 0; i < rwTEXTURENAMELENGTH && iOut < rpMATFXBUMPEDNAMEMAX - 1; ++i) {
    // Once a name has ended, its flag stays set, so characters behind its terminator are neither
    // read nor copied while the longer name goes on.
    bFirstEnded = bFirstEnded || pszFirst[i] == '\0';
    bSecondEnded = bSecondEnded || pszSecond[i] == '\0';
    if (bFirstEnded && bSecondEnded) {
      break;
    }
    if (!bFirstEnded) pszOut[iOut++] = pszFirst[i];
    if (!bSecondEnded) pszOut[iOut++] = pszSecond[i];
  }
  pszOut[iOut] = '\0';
}

// Stores the bump texture and finds or builds the bumped texture that goes with it. The material's
// base texture is read at this moment, so after a change of base this has to be called again.
RpMaterial* RpMatFXMaterialSetBumpMapTexture(RpMaterial* pMaterial, RwTexture* pTexture) {
  RpMatFXEffect* pSlot = SlotOrFail(pMaterial, rpMATFXEFFECTBUMPMAP, "RpMatFXMaterialSetBumpMapTexture");
  if (pSlot == nullptr) {
    return nullptr;
  }
  RpMatFXBumpMap& sBump = pSlot->sBump;
  ReplaceTexture(&sBump.pTexture, pTexture);
  // The old bumped texture belongs to the old pair, so it goes before any of the returns below.
  // Those that come before a new one is found or built leave the slot without one.
  ReleaseTexture(&sBump.pBumpedTexture);
  sBump.fInvBumpWidth = 0;
  RwTexture* pBase = RpMaterialGetTexture(pMaterial);
  if (pTexture == nullptr) {
    // Without a bump texture there is nothing to combine, and the width is taken from the base
    // texture instead.
    sBump.fInvBumpWidth = InverseWidthOf(pBase);
    return pMaterial;
  }
  // Heights cannot be combined with a texture that has no raster or no width. The call still
  // succeeds and keeps the bump texture, with no bumped texture and an inverse width of 0.
  if (RasterWidthOf(pTexture) == 0 || (pBase != nullptr && RasterWidthOf(pBase) == 0)) {
    return pMaterial;
  }
  RwChar szName[rpMATFXBUMPEDNAMEMAX + 1];
  MatFXBumpedTextureName(szName, pBase, pTexture);
  RwTexDictionary* pDictionary = RwTexDictionaryGetCurrent();
  // The combined name works as a key: materials with the same base and bump names find the texture
  // an earlier call put into the current dictionary, and it is not built twice.
  RwTexture* pBumped = RwTexDictionaryFindNamedTexture(pDictionary, szName);
  if (pBumped != nullptr) {
    // The texture found is the dictionary's, so the slot needs a reference of its own to release
    // later.
    RwTextureAddRef(pBumped);
  } else {
    pBumped = RpMatFXD3D8CreateBumpMapTexture(pBase, pTexture);
    // On failure the slot keeps the new bump texture but has no bumped one, so the material is not
    // back in its earlier state.
    if (pBumped == nullptr) {
      RwOsLogError("RpMatFXMaterialSetBumpMapTexture: the bumped texture \"%s\" could not be built", szName);
      return nullptr;
    }
    // Without a current dictionary the creation reference itself becomes the slot's, and no second
    // one is taken.
    if (pDictionary != nullptr) {
      // The dictionary keeps the creation reference; the slot takes one of its own, so that
      // neither going first leaves the other holding a destroyed texture.
      RwTexDictionaryAddTexture(pDictionary, pBumped);
      RwTextureAddRef(pBumped);
    }
  }
  sBump.pBumpedTexture = pBumped;
  sBump.fInvBumpWidth = InverseWidthOf(pBumped);
  return pMaterial;
}

RpMaterial* RpMatFXMaterialSetBumpMapFrame(RpMaterial* pMaterial, RwFrame* pFrame) {
  RpMatFXEffect* pSlot = SlotOrFail(pMaterial, rpMATFXEFFECTBUMPMAP, "RpMatFXMaterialSetBumpMapFrame");
  if (pSlot == nullptr) return nullptr;
  // Only the pointer is stored, with no hold on the frame, so the frame must outlive its use by
  // the material. NULL is stored like any other value.
  pSlot->sBump.pFrame = pFrame;
  return pMaterial;
}

RpMaterial* RpMatFXMaterialSetBumpMapCoefficient(RpMaterial* pMaterial, RwReal fCoefficient) {
  RpMatFXEffect* pSlot = SlotOrFail(pMaterial, rpMATFXEFFECTBUMPMAP, "RpMatFXMaterialSetBumpMapCoefficient");
  if (pSlot == nullptr) return nullptr;
  pSlot->sBump.fCoefficient = fCoefficient;
  return pMaterial;
}

// All three setters look for the same bump slot, so a material without one fails at the first and
// stays unchanged. If the bumped texture cannot be built, the frame and the coefficient keep their
// old values.
RpMaterial* RpMatFXMaterialSetupBumpMap(RpMaterial* pMaterial, RwTexture* pTexture, RwFrame* pFrame,
                                        RwReal fCoefficient) {
  if (RpMatFXMaterialSetBumpMapTexture(pMaterial, pTexture) == nullptr ||
      RpMatFXMaterialSetBumpMapFrame(pMaterial, pFrame) == nullptr) {
    return nullptr;
  }
  return RpMatFXMaterialSetBumpMapCoefficient(pMaterial, fCoefficient);
}

// Hands out the slot's pointer without adding a reference; a caller that wants to keep the texture
// must take one. NULL means either no bump slot or no texture in it.
RwTexture* RpMatFXMaterialGetBumpMapTexture(const RpMaterial* pMaterial) {
  const RpMatFXEffect* pSlot = MatFXFindSlot(pMaterial, rpMATFXEFFECTBUMPMAP);
  return pSlot != nullptr ? pSlot->sBump.pTexture : nullptr;
}

// This can be NULL while a bump texture is set, for instance when one of the two textures has no
// raster.
RwTexture* RpMatFXMaterialGetBumpMapBumpedTexture(const RpMaterial* pMaterial) {
  const RpMatFXEffect* pSlot = MatFXFindSlot(pMaterial, rpMATFXEFFECTBUMPMAP);
  return pSlot != nullptr ? pSlot->sBump.pBumpedTexture : nullptr;
}

RwFrame* RpMatFXMaterialGetBumpMapFrame(const RpMaterial* pMaterial) {
  const RpMatFXEffect* pSlot = MatFXFindSlot(pMaterial, rpMATFXEFFECTBUMPMAP);
  return pSlot != nullptr ? pSlot->sBump.pFrame : nullptr;
}

// A result of 0 is ambiguous: it is a possible coefficient and also the answer for a material
// without a bump slot.
RwReal RpMatFXMaterialGetBumpMapCoefficient(const RpMaterial* pMaterial) {
  const RpMatFXEffect* pSlot = MatFXFindSlot(pMaterial, rpMATFXEFFECTBUMPMAP);
  return pSlot != nullptr ? pSlot->sBump.fCoefficient : 0.0f;
}

RpMaterial* RpMatFXMaterialSetEnvMapTexture(RpMaterial* pMaterial, RwTexture* pTexture) {
  RpMatFXEffect* pSlot = SlotOrFail(pMaterial, rpMATFXEFFECTENVMAP, "RpMatFXMaterialSetEnvMapTexture");
  if (pSlot == nullptr) return nullptr;
  ReplaceTexture(&pSlot->sEnv.pTexture, pTexture);
  return pMaterial;
}

RpMaterial* RpMatFXMaterialSetEnvMapFrame(RpMaterial* pMaterial, RwFrame* pFrame) {
  RpMatFXEffect* pSlot = SlotOrFail(pMaterial, rpMATFXEFFECTENVMAP, "RpMatFXMaterialSetEnvMapFrame");
  if (pSlot == nullptr) return nullptr;
  pSlot->sEnv.pFrame = pFrame;
  return pMaterial;
}

RpMaterial* RpMatFXMaterialSetEnvMapUseSurfaceAlpha(RpMaterial* pMaterial, RwBool bUseSurfaceAlpha) {
  RpMatFXEffect* pSlot = SlotOrFail(pMaterial, rpMATFXEFFECTENVMAP, "RpMatFXMaterialSetEnvMapUseSurfaceAlpha");
  if (pSlot == nullptr) return nullptr;
  // Any nonzero value becomes 1, so the word that WriteSlot puts into the stream is 0 or 1 when it
  // was set here.
  pSlot->sEnv.uUseSurfaceAlpha = bUseSurfaceAlpha ? 1 : 0;
  return pMaterial;
}

RpMaterial* RpMatFXMaterialSetEnvMapCoefficient(RpMaterial* pMaterial, RwReal fCoefficient) {
  RpMatFXEffect* pSlot = SlotOrFail(pMaterial, rpMATFXEFFECTENVMAP, "RpMatFXMaterialSetEnvMapCoefficient");
  if (pSlot == nullptr) return nullptr;
  pSlot->sEnv.fCoefficient = fCoefficient;
  return pMaterial;
}

RpMaterial* RpMatFXMaterialSetupEnvMap(RpMaterial* pMaterial, RwTexture* pTexture, RwFrame* pFrame,
                                       RwBool bUseSurfaceAlpha, RwReal fCoefficient) {
  // The setters fail only when there is no environment slot, and all of them look for the same
  // one. Either the first call fails and nothing changes, or everything is set.
  if (RpMatFXMaterialSetEnvMapTexture(pMaterial, pTexture) == nullptr ||
      RpMatFXMaterialSetEnvMapFrame(pMaterial, pFrame) == nullptr ||
      RpMatFXMaterialSetEnvMapUseSurfaceAlpha(pMaterial, bUseSurfaceAlpha) == nullptr) {
    return nullptr;
  }
  return RpMatFXMaterialSetEnvMapCoefficient(pMaterial, fCoefficient);
}

RwTexture* RpMatFXMaterialGetEnvMapTexture(const RpMaterial* pMaterial) {
  const RpMatFXEffect* pSlot = MatFXFindSlot(pMaterial, rpMATFXEFFECTENVMAP);
  return pSlot != nullptr ? pSlot->sEnv.pTexture : nullptr;
}

RwFrame* RpMatFXMaterialGetEnvMapFrame(const RpMaterial* pMaterial) {
  const RpMatFXEffect* pSlot = MatFXFindSlot(pMaterial, rpMATFXEFFECTENVMAP);
  return pSlot != nullptr ? pSlot->sEnv.pFrame : nullptr;
}

RwBool RpMatFXMaterialGetEnvMapUseSurfaceAlpha(const RpMaterial* pMaterial) {
  const RpMatFXEffect* pSlot = MatFXFindSlot(pMaterial, rpMATFXEFFECTENVMAP);
  return pSlot != nullptr && pSlot->sEnv.uUseSurfaceAlpha != 0;
}

RwReal RpMatFXMaterialGetEnvMapCoefficient(const RpMaterial* pMaterial) {
  const RpMatFXEffect* pSlot = MatFXFindSlot(pMaterial, rpMATFXEFFECTENVMAP);
  return pSlot != nullptr ? pSlot->sEnv.fCoefficient : 0.0f;
}

// The Direct3D 8 layer keeps nothing per dual field, so a change needs no notice to it.
RpMaterial* RpMatFXMaterialSetDualTexture(RpMaterial* pMaterial, RwTexture* pTexture) {
  RpMatFXEffect* pSlot = SlotOrFail(pMaterial, rpMATFXEFFECTDUAL, "RpMatFXMaterialSetDualTexture");
  if (pSlot == nullptr) return nullptr;
  ReplaceTexture(&pSlot->sDual.pTexture, pTexture);
  return pMaterial;
}

RpMaterial* RpMatFXMaterialSetDualBlendModes(RpMaterial* pMaterial, RwInt32 iSrcBlend, RwInt32 iDstBlend) {
  RpMatFXEffect* pSlot = SlotOrFail(pMaterial, rpMATFXEFFECTDUAL, "RpMatFXMaterialSetDualBlendModes");
  if (pSlot == nullptr) return nullptr;
  // The two values are stored as given. A later RpMatFXMaterialSetEffects with the dual type puts
  // the defaults 5 and 6 back.
  pSlot->sDual.iSrcBlend = iSrcBlend;
  pSlot->sDual.iDstBlend = iDstBlend;
  return pMaterial;
}

// The texture setter fails only for a material without a dual slot, so a failure leaves both the
// texture and the blend modes as they were.
RpMaterial* RpMatFXMaterialSetupDualTexture(RpMaterial* pMaterial, RwTexture* pTexture, RwInt32 iSrcBlend,
                                            RwInt32 iDstBlend) {
  if (RpMatFXMaterialSetDualTexture(pMaterial, pTexture) == nullptr) {
    return nullptr;
  }
  return RpMatFXMaterialSetDualBlendModes(pMaterial, iSrcBlend, iDstBlend);
}

RwTexture* RpMatFXMaterialGetDualTexture(const RpMaterial* pMaterial) {
  const RpMatFXEffect* pSlot = MatFXFindSlot(pMaterial, rpMATFXEFFECTDUAL);
  return pSlot != nullptr ? pSlot->sDual.pTexture : nullptr;
}

// Either output may be NULL when only the other is wanted. A NULL result means no dual slot, and
// the outputs are then not written.
const RpMaterial* RpMatFXMaterialGetDualBlendModes(const RpMaterial* pMaterial, RwInt32* piSrcBlend,
                                                   RwInt32* piDstBlend) {
  const RpMatFXEffect* pSlot = MatFXFindSlot(pMaterial, rpMATFXEFFECTDUAL);
  if (pSlot == nullptr) {
    return nullptr;
  }
  if (piSrcBlend != nullptr) *piSrcBlend = pSlot->sDual.iSrcBlend;
  if (piDstBlend != nullptr) *piDstBlend = pSlot->sDual.iDstBlend;
  return pMaterial;
}

// ---------------------------------------------------------------------------------------
// Streams

RwInt32 MatFXMaterialStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  const RpMatFXMaterialData* pData = RpMatFXMaterialGetData(static_cast<const RpMaterial*>(pObject));
  // A record may exist with no effect in it, after the type was set back to none. It counts as
  // nothing to save, which fits the reader, as that refuses a type of none.
  if (pData == nullptr || pData->uEffectType == rpMATFXEFFECTNULL) {
    return 0;
  }
  // The type word, then both slots, the empty one included. An environment map without a texture
  // gives 4 + (12 + 4) + 4 = 24 bytes.
  return 4 + SlotSize(pData->asEffects[0]) + SlotSize(pData->asEffects[1]);
}

RwStream* MatFXMaterialStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                   RwInt32 iSize) {
  const RpMatFXMaterialData* pData = RpMatFXMaterialGetData(static_cast<const RpMaterial*>(pObject));
  if (pData == nullptr || pData->uEffectType == rpMATFXEFFECTNULL) {
    return pStream;
  }
  // The order is fixed: type, slot 0, slot 1. The first failed write stops the rest.
  if (!WriteWord(pStream, pData->uEffectType) || !WriteSlot(pStream, pData->asEffects[0]) ||
      !WriteSlot(pStream, pData->asEffects[1])) {
    RwOsLogError("RpMatFXMaterialStreamWrite: the effect data could not be written");
    return nullptr;
  }
  return pStream;
}

RwStream* MatFXMaterialStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                  RwInt32 iSize) {
  auto* pMaterial = static_cast<RpMaterial*>(pObject);
  SubChunkReader sReader = {pStream, iLength, 0};
  RwUInt32 uType = 0;
  if (!ReadWord(&sReader, &uType)) {
    return MaterialReadFailed("the sub-chunk holds no effect type");
  }
  // The type is checked before anything on the material changes. None is refused too, since the
  // writer puts out nothing for it.
  if (uType < rpMATFXEFFECTBUMPMAP || uType > rpMATFXEFFECTDUAL) {
    return MaterialReadFailed("the effect type is out of range");
  }
  // The slots must have their kinds before any record is read, because the setters used below find
  // them by kind.
  if (RpMatFXMaterialSetEffects(pMaterial, static_cast<RpMatFXMaterialFlags>(uType)) == nullptr) {
    return nullptr;
  }
  RpMatFXMaterialData* pData = RpMatFXMaterialGetData(pMaterial);
  // Two records are expected whatever the type, in slot order, since the writer puts out the empty
  // slot as well.
  for (RpMatFXEffect& sSlot : pData->asEffects) {
    RwUInt32 uKind = 0;
    if (!ReadWord(&sReader, &uKind)) {
      return MaterialReadFailed("an effect record runs past the sub-chunk");
    }
    // A record is read into the slot of its kind that the type made; a kind the type has no
    // slot for would otherwise land in another slot's data.
    bool bRead = true;
    // For the combined type the first slot is the bump slot, so an environment record in first
    // place is refused. A record of kind none is accepted in either slot and brings no data.
    if (uKind != rpMATFXEFFECTNULL && uKind != sSlot.uKind &&
        (uKind == rpMATFXEFFECTBUMPMAP || uKind == rpMATFXEFFECTENVMAP || uKind == rpMATFXEFFECTDUAL)) {
      return MaterialReadFailed("an effect record does not match the effect type");
    }
    switch (uKind) {
      case rpMATFXEFFECTBUMPMAP:
        bRead = ReadBumpSlot(&sReader, pMaterial, &sSlot);
        break;
      case rpMATFXEFFECTENVMAP:
        bRead = ReadEnvSlot(&sReader, pMaterial);
        break;
      case rpMATFXEFFECTDUAL:
        bRead = ReadDualSlot(&sReader, pMaterial);
        break;
      default:
        break;
    }
    if (!bRead) {
      return nullptr;
    }
  }
  // The records must fill the sub-chunk exactly. Leftover bytes mean that the data was not laid
  // out as read here, and the stream would not stand at the next chunk.
  if (sReader.iRead != sReader.iLength) {
    return MaterialReadFailed("the sub-chunk's length does not match its records");
  }
  return pStream;
}

// A clear flag has size 0, so a file need not carry it: the constructor clears the flag of a new
// object anyway.
RwInt32 MatFXFlagStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  return *FlagAt(pObject, iOffset) != 0 ? 4 : 0;
}

RwStream* MatFXFlagStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                               RwInt32 iSize) {
  // The word is written whatever its value; it is the size callback that tells a clear flag from a
  // set one.
  return WriteWord(pStream, *FlagAt(pObject, iOffset)) ? pStream : nullptr;
}

RwStream* MatFXAtomicStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  RwUInt32 uFlag = 0;
  if (ReadFlag(pStream, iLength, &uFlag, "RpMatFXAtomicStreamRead") == nullptr) {
    return nullptr;
  }
  // The flag is not stored directly. Enabling the effects sets the pipeline along with it, and a
  // stored flag alone would make later enable calls skip the pipeline. A zero in the stream leaves
  // the atomic as it is.
  if (uFlag != 0) {
    RpMatFXAtomicEnableEffects(static_cast<RpAtomic*>(pObject));
  }
  return pStream;
}

RwStream* MatFXSectorStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  RwUInt32 uFlag = 0;
  if (ReadFlag(pStream, iLength, &uFlag, "RpMatFXWorldSectorStreamRead") == nullptr) {
    return nullptr;
  }
  // The sector goes through its own enable function for the same reason: flag and pipeline have to
  // be set together.
  if (uFlag != 0) {
    RpMatFXWorldSectorEnableEffects(static_cast<RpWorldSector*>(pObject));
  }
  return pStream;
}
