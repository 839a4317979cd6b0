// Mipmap K/L values: the texture extension and its 0x110 sub-chunk.

#include "engine/os/os.h"
#include "engine/plugin/mipkl/mipkl.h"

namespace {

// Byte offset of the value inside a texture. It stays negative until the texture registration
// succeeds, and RpMipmapKLTextureGetValue takes a negative offset to mean there is no storage to
// read.
RwInt32 g_iTextureOffset = -1;
RwInt32 g_iEngineStarts = 0;

// Returns a reference so that the constructor, the copy and the stream read can assign through it;
// the const overload below returns the value itself.
RwUInt16& ValueOf(void* pObject, RwInt32 iOffset) {
  return *reinterpret_cast<RwUInt16*>(static_cast<RwUInt8*>(pObject) + iOffset);
}
RwUInt16 ValueOf(const void* pObject, RwInt32 iOffset) {
  return *reinterpret_cast<const RwUInt16*>(static_cast<const RwUInt8*>(pObject) + iOffset);
}

void* EngineOpen(void* pInstance, RwInt32, RwInt32) {
  ++g_iEngineStarts;
  return pInstance;
}
void* EngineClose(void* pInstance, RwInt32, RwInt32) {
  --g_iEngineStarts;
  return pInstance;
}

// Gives the value a defined state before any sub-chunk is read, so a texture loaded without one
// keeps the default.
void* TextureConstruct(void* pObject, RwInt32 iOffset, RwInt32) {
  ValueOf(pObject, iOffset) = rpMIPMAPKLDEFAULT;
  return pObject;
}
// The value owns no memory, so there is nothing to release.
void* TextureDestruct(void* pObject, RwInt32, RwInt32) { return pObject; }
void* TextureCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32) {
  ValueOf(pDst, iOffset) = ValueOf(pSrc, iOffset);
  return pDst;
}

}  // namespace

RwStream* RpMipmapKLTextureStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                      RwInt32) {
  // Tested before the stream is touched, so a refused length consumes no bytes.
  if (iLength != 4 || pObject == nullptr) {
    RwOsLogError("RpMipmapKLTextureStreamRead: a value of %d bytes", iLength);
    return nullptr;
  }
  RwInt32 iValue = 0;
  if (RwStreamReadInt32(pStream, &iValue, 4) == nullptr) {
    RwOsLogError("RpMipmapKLTextureStreamRead: the stream ends in the value");
    return nullptr;
  }
  // Only the low 16 bits are kept: a stored word of 0x00010FC0 loads as 0x0FC0.
  ValueOf(pObject, iOffset) = static_cast<RwUInt16>(static_cast<RwUInt32>(iValue) & 0xFFFF);
  return pStream;
}

RwStream* RpMipmapKLTextureStreamWrite(RwStream* pStream, RwInt32, const void* pObject, RwInt32 iOffset, RwInt32) {
  // Must stay the same test as in RpMipmapKLTextureStreamGetSize, which reports 0 bytes for a
  // texture without a raster.
  if (RwTextureGetRaster(static_cast<const RwTexture*>(pObject)) == nullptr) return nullptr;
  // The value widens from unsigned, so the upper half of the written word is zero: 0xFFC0 goes out
  // as 0x0000FFC0.
  const RwInt32 iValue = ValueOf(pObject, iOffset);
  return RwStreamWriteInt32(pStream, &iValue, 4);
}

RwInt32 RpMipmapKLTextureStreamGetSize(const void* pObject, RwInt32, RwInt32) {
  return RwTextureGetRaster(static_cast<const RwTexture*>(pObject)) != nullptr ? 4 : 0;
}

RwBool RpMipmapKLPluginAttach(void) {
  if (RwEngineRegisterPlugin(0, rwID_MIPMAPKLPLUGIN, EngineOpen, EngineClose) < 0) return FALSE;
  g_iTextureOffset = RwTextureRegisterPlugin(sizeof(RwUInt16), rwID_MIPMAPKLPLUGIN, TextureConstruct,
                                             TextureDestruct, TextureCopy);
  if (g_iTextureOffset < 0) return FALSE;
  return RwTextureRegisterPluginStream(rwID_MIPMAPKLPLUGIN, RpMipmapKLTextureStreamRead,
                                       RpMipmapKLTextureStreamWrite, RpMipmapKLTextureStreamGetSize) >= 0;
}

RwUInt16 RpMipmapKLTextureGetValue(const RwTexture* pTexture) {
  if (g_iTextureOffset < 0 || pTexture == nullptr) return rpMIPMAPKLDEFAULT;
  return ValueOf(pTexture, g_iTextureOffset);
}
