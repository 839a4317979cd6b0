// Not built yet: the stream data of native geometry; it is skipped when read and never
// written.

#include "engine/world/mesh_internal.h"

// Stream data nothing here can use yet: read past, never written.
namespace {
// Moves a stream past a payload by the length the caller gives and leaves the object untouched;
// the size queries answer 0 and the writers add no bytes, so the announced size and the written
// data agree.
RwStream* SkipPendingData(RwStream* pStream, RwInt32 iLength) {
  // The test comes before the cast because a length of -1 would turn into 4294967295 bytes; a
  // length of 0 or less answers the stream itself, which callers read as success.
  return iLength <= 0 ? pStream : RwStreamSkip(pStream, static_cast<RwUInt32>(iLength));
}
}  // namespace

RW_PENDING RwStream* RpNativeDataGeometryStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject,
                                                    RwInt32 iOffset, RwInt32 iSize) {
  RW_PENDING_LOG_ONCE("RpNativeDataGeometryStreamRead");
  return SkipPendingData(pStream, iLength);
}
RW_PENDING RwStream* RpNativeDataGeometryStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject,
                                                     RwInt32 iOffset, RwInt32 iSize) {
  return pStream;
}
RW_PENDING RwInt32 RpNativeDataGeometryStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  // Has to change together with the writer above, since both now stand for zero bytes.
  return 0;
}
RW_PENDING RwStream* RpNativeDataWorldSectorStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject,
                                                       RwInt32 iOffset, RwInt32 iSize) {
  RW_PENDING_LOG_ONCE("RpNativeDataWorldSectorStreamRead");
  return SkipPendingData(pStream, iLength);
}
RW_PENDING RwStream* RpNativeDataWorldSectorStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject,
                                                        RwInt32 iOffset, RwInt32 iSize) {
  return pStream;
}
RW_PENDING RwInt32 RpNativeDataWorldSectorStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  return 0;
}
