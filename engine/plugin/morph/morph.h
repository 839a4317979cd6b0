// morph.h: morph-target sequences carried by geometries, and each atomic's place in its
// geometry's sequence.
//
// A geometry keeps an array of interpolations (start target, end target, duration, the
// one that follows); sub-chunk 0x105 of its extension chunk stores them. An atomic keeps a
// pointer into its geometry's array, valid only while the geometry it was taken from is
// still the atomic's. The blend itself is the world's interpolator on the atomic.
//
// State: none beyond the extensions. Main thread only.
#pragma once

#include "engine/src/rwcore.h"
#include "engine/world/world.h"

enum { rwID_MORPHPLUGIN = 0x105 };

struct RpMorphInterpolation {
  RwInt32 flags;  // carried unchanged
  RwInt16 startTarget;
  RwInt16 endTarget;
  RwReal time;
  RwReal recipTime;  // 0 for an interpolation of no duration
  RpMorphInterpolation* next;  // an element of the same array
};

// Called when an atomic reaches the end of its current interpolation; returns the time
// left over into the next one.
typedef RwReal (*RpMorphGeometryCallBack)(RpAtomic* pAtomic, RwReal fTime);

struct RpMorphGeometryExtension {
  RwInt32 interpolationCount;
  RpMorphGeometryCallBack endCallBack;
  RpMorphInterpolation* interpolations;
};

struct RpMorphAtomicExtension {
  RpMorphInterpolation* current;
  RwReal position;
  RpGeometry* geometry;  // the geometry current belongs to
};

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpMorphPluginAttach(void);

// The extensions of a geometry and of an atomic (NULL before the attach).
RpMorphGeometryExtension* RpMorphGeometryGetExtension(const RpGeometry* pGeometry);
RpMorphAtomicExtension* RpMorphAtomicGetExtension(const RpAtomic* pAtomic);

// The end callback every geometry starts with: moves the atomic on to current's next and
// returns fTime less the old interpolation's time, 0 when that is negative.
RwReal RpMorphDefaultEndCallBack(RpAtomic* pAtomic, RwReal fTime);

// The geometry's sub-chunk, as registered (public for the tests and fuzz targets).
RwStream* RpMorphGeometryStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                    RwInt32 iSize);
RwStream* RpMorphGeometryStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                     RwInt32 iSize);
RwInt32 RpMorphGeometryStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
