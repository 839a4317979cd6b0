// lodatm.h: level-of-detail atomics. An atomic may carry up to ten geometries, one per level
// of detail, and swaps its geometry before each render by its distance along the current
// camera's view.
//
// The data come only from model files (sub-chunk 0x112 of an atomic's extension chunk): a
// 64-byte struct of sixteen words, then the geometry chunk of every present level other than
// the current one (the atomic's own geometry is that level's). Callbacks and slot words in a
// file are never trusted as values: a non-zero slot word only says the level is present,
// and an atomic read from a file always selects its level with the default callback.
//
// State: the free list of records, created at each engine start. Main thread only.
#pragma once

#include <cstddef>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"

enum { rwID_LODATMPLUGIN = 0x112 };
enum { rpLODATOMICMAXLOD = 10 };
// The struct chunk's version stamp as it has always been written.
enum : RwUInt32 { rpLODATOMICSTREAMVERSION = 0x34003, rpLODATOMICSTREAMBUILD = 0xFFFF };

typedef RwInt32 (*RpLODAtomicLODCallBack)(RpAtomic* pAtomic);

struct RpLODAtomicData {
  RwUInt32 uHooked;  // 1 while the atomic renders through RpLODAtomicRenderCallBack
  RpAtomicCallBackRender pfnSavedRender;
  RpLODAtomicLODCallBack pfnSelectLOD;
  RwReal fSpare;     // -1; carried by streams and copies, read by nothing
  RwReal fLODScale;  // -1 by default: the default callback's multiplier
  RwInt32 iCurrentLOD;  // -1 when none; the last level rendered
  RpGeometry* apGeometry[rpLODATOMICMAXLOD];  // each holds a reference; NULL allowed
};

// The record's sixteen words as stored.
struct RpLODAtomicChunk {
  RwUInt32 uHooked;
  RwUInt32 uSavedRender;  // written 0, ignored when read
  RwUInt32 uSelectLOD;    // written 0, ignored when read
  RwReal fSpare;
  RwReal fLODScale;
  RwInt32 iCurrentLOD;
  RwUInt32 auGeometry[rpLODATOMICMAXLOD];  // non-zero: the level is present
};
static_assert(sizeof(RpLODAtomicChunk) == 64, "the level-of-detail struct is a file format");
static_assert(offsetof(RpLODAtomicChunk, iCurrentLOD) == 20, "current level is the sixth word");

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpLODAtomicPluginAttach(void);
// Takes effect at the next engine start.
RwBool RpLODAtomicSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc);

// The atomic's record, NULL when it has none.
RpLODAtomicData* RpLODAtomicGetData(const RpAtomic* pAtomic);

// The default level callback: the distance along the current camera's view times the
// level scale, truncated, kept to 0..9; -1 without a record or camera.
RwInt32 RpLODAtomicDefaultSelectLOD(RpAtomic* pAtomic);
// Swaps in the selected level's geometry and draws it with the saved callback; NULL (nothing
// drawn) without a record or for an empty level.
RpAtomic* RpLODAtomicRenderCallBack(RpAtomic* pAtomic);

// The atomic's sub-chunk, as registered (public for the tests and fuzz targets).
RwStream* RpLODAtomicStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* RpLODAtomicStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                 RwInt32 iSize);
RwInt32 RpLODAtomicStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
