// pvs.h: potentially visible sets of world sectors. Each atomic sector may carry a block of
// visibility bits read from the world file, and every atomic sector gets the region of
// space its world's sector tree gives it (its partition box, centre, diagonal and a
// per-axis size exponent).
//
// Sub-chunk 0x12A of a world's extension chunk holds the enabled word and the hook flag
// (written only while enabled); that of a sector holds its number, the data length, a
// stored word and the data (written only for a numbered sector). Nothing here builds
// visibility data or installs a visibility test; the node "PVSWorldSector.csl" drops
// sectors by their bits for a pipeline that places it.
//
// State: none beyond the extensions and the static node and cluster definitions. Main
// thread only.
#pragma once

#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"

enum { rwID_PVSPLUGIN = 0x12A };
// The exponent of an axis of no extent (a flat world).
enum { rpPVSFLATAXISEXPONENT = -127 };

// A chain of sub-blocks hung from a block of the world's list.
struct RpPVSSubBlock {
  RpPVSSubBlock* pNext;
};
struct RpPVSBlock {
  RpPVSBlock* pNext;
  RpPVSSubBlock* pChain;
};

struct RpPVSWorldExt {
  RwUInt32 uEnabled;     // saved with the world
  RwUInt32 uListOwned;   // the world frees pBlocks on destruction
  RwInt32 iNumSectors;
  RwInt32 iPolysTested;  // added to by the node
  RwInt32 iPolysPassed;
  RwUInt32 uHooked;      // the sector render callback is replaced (pfnSavedRender holds the old one)
  RwUInt32 auSpare[3];
  RpPVSBlock* pBlocks;
  RpWorldSectorCallBackRender pfnSavedRender;
};

struct RpPVSSectorExt {
  RwInt32 iSectorID;     // -1 without visibility data; the sector's bit number
  RwUInt32 uDataLength;  // bytes
  RwUInt32 uStoredWord;  // saved and loaded with the data
  RwUInt8* puData;       // owned; NULL when uDataLength is 0
  RwInt32 aiSpare[3];    // 0, 3, 0
  RwBBox sPartition;     // from the sector tree
  RwBBox sOwnBox;        // the sector's own bounding box
  RwReal fDiagonal;      // of the partition box
  RwV3d vCentre;         // of the partition box
  RwInt32 aiExponent[3];  // -trunc(log2(longest extent / extent)) per axis
};

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpPVSPluginAttach(void);

// The extensions (NULL before the attach).
RpPVSWorldExt* RpPVSWorldGetExt(const RpWorld* pWorld);
RpPVSSectorExt* RpPVSWorldSectorGetExt(const RpWorldSector* pSector);

// The number of the world's atomic sectors; -1 (error E_RW_NULLP) for NULL.
RwInt32 RpPVSWorldCountSectors(RpWorld* pWorld);

// The node dropping sectors whose own bit is clear, and the cluster it names.
RxNodeDefinition* RxNodeDefinitionGetPVSWorldSector(void);
RxClusterDefinition* RxClusterDefinitionGetPVSData(void);

// The sub-chunks, as registered (public for the tests and fuzz targets).
RwStream* RpPVSWorldStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* RpPVSWorldStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                RwInt32 iSize);
RwInt32 RpPVSWorldStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* RpPVSSectorStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* RpPVSSectorStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                 RwInt32 iSize);
RwInt32 RpPVSSectorStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
