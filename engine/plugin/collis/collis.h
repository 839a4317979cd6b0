// collis.h: collision trees on world sectors and geometries, and the queries that intersect
// a line, sphere, box or atomic with a world's or an atomic's triangles.
//
// The trees only ever come from streams (sub-chunk 0x11D of a sector's or geometry's
// extension chunk); the game never builds one. A tree is a kd-tree of axis-aligned splits
// whose leaves hold runs of an index map naming the owner's triangles. Every hit goes to
// the caller's callback in walk order (nearest leaves first for lines); nothing sorts them.
//
// State: one engine word and one atomic word that nothing reads; the walks keep their state
// on the stack. Main thread only.
#pragma once

#include "engine/src/rwcore.h"
#include "engine/world/world.h"

enum { rwID_COLLISIONPLUGIN = 0x11D };

// ---------------------------------------------------------------------------------------
// Trees
// ---------------------------------------------------------------------------------------
enum RpCollisionNodeType : RwUInt8 {
  rpCOLLISIONLEAF = 1,
  rpCOLLISIONSPLIT = 2,
};

struct RpCollisionSplit {
  RwUInt16 uAxis;        // byte offset of the coordinate in a vector: 0, 4 or 8
  RwUInt8 uLeftType;     // RpCollisionNodeType
  RwUInt8 uRightType;
  RwUInt16 uLeftIndex;   // into the splits or the leaves, by the type
  RwUInt16 uRightIndex;
  RwReal fLeftValue;     // a box whose minimum is at or above it skips the left subtree
  RwReal fRightValue;    // a box whose maximum is below it skips the right subtree
};
static_assert(sizeof(RpCollisionSplit) == 16, "a split node is 16 bytes");

struct RpCollisionLeaf {
  RwUInt16 uNumTriangles;
  RwUInt16 uFirstEntry;  // in the index map
};
static_assert(sizeof(RpCollisionLeaf) == 4, "a leaf is 4 bytes");

struct RpCollisionTree {
  RwUInt32 uNumLeaves;         // at least 1; the root is split 0, or leaf 0 when alone
  RpCollisionSplit* pSplits;   // uNumLeaves - 1 of them, NULL for one leaf
  RpCollisionLeaf* pLeaves;
};

enum { rpCOLLISIONDATASINGLEMALLOC = 0x01 };  // tree and map share the record's allocation

struct RpCollisionData {
  RwUInt32 uFlags;
  RpCollisionTree sTree;
  RwUInt32 uNumTriangles;      // entries in the index map
  RwUInt16* puTriangleMap;     // sector polygons or geometry triangles
};

// The walks remember at most this many nodes at once; a tree needing more ends the walk.
enum { rpCOLLISIONTREESTACKSIZE = 32, rpCOLLISIONWORLDSTACKSIZE = 63 };

// Registers the plugin's extensions with the engine; call between RwEngineInit and
// RwEngineOpen. TRUE on success.
RwBool RpCollisionPluginAttach(void);

// The collision data hung on a sector or geometry, NULL when it has none.
RpCollisionData* RpCollisionWorldSectorGetData(const RpWorldSector* pSector);
RpCollisionData* RpCollisionGeometryGetData(const RpGeometry* pGeometry);

// ---------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------
struct RwLine {
  RwV3d start;
  RwV3d end;
};

enum RpIntersectType : RwUInt32 {
  rpINTERSECTNONE = 0,
  rpINTERSECTLINE = 1,
  rpINTERSECTPOINT = 2,  // no query accepts it
  rpINTERSECTSPHERE = 3,
  rpINTERSECTBOX = 4,
  rpINTERSECTATOMIC = 5,  // its world bounding sphere
};

struct RpIntersection {
  union {
    RwLine line;
    RwV3d point;
    RwSphere sphere;
    RwBBox box;
    RpAtomic* atomic;
  } t;
  RwUInt32 type;  // RpIntersectType
};

// What a hit reports; valid only during the callback.
struct RpCollisionTriangle {
  RwV3d normal;         // unit normal
  RwV3d point;          // the first vertex
  RwInt32 index;        // world: polygon in the sector; geometry: triangle
  RwV3d* vertices[3];
};

// dy/dx, dz/dx, dx/dy, dz/dy, dx/dz, dy/dz of a line, each 0 when its denominator is.
struct RpCollisionLineRatios {
  RwReal dydx, dzdx;
  RwReal dxdy, dzdy;
  RwReal dxdz, dydz;
};
void RpCollisionLineRatiosCompute(RpCollisionLineRatios* pRatios, const RwLine* pLine);

// The callbacks return non-NULL to go on; NULL ends the whole query. The distance is the
// fraction along a line, the centre's signed distance from the plane over the radius for a
// sphere or atomic, 0 for a box.
typedef RpCollisionTriangle* (*RpIntersectionCallBackWorldTriangle)(
    RpIntersection* pIntersection, RpWorldSector* pSector, RpCollisionTriangle* pTriangle,
    RwReal fDistance, void* pData);
typedef RpCollisionTriangle* (*RpIntersectionCallBackGeometryTriangle)(
    RpIntersection* pIntersection, RpCollisionTriangle* pTriangle, RwReal fDistance, void* pData);

// The world, or NULL with error {0x11D, 0} for a point or unknown shape. Sectors without
// collision data are never tested.
RpWorld* RpCollisionWorldForAllIntersections(RpWorld* pWorld, RpIntersection* pIntersection,
                                             RpIntersectionCallBackWorldTriangle pfnCallBack,
                                             void* pData);
// The atomic's geometry is tested in its own space (the query is transformed into it, hits
// are reported there); morph targets are interpolated on the fly. Line, sphere and atomic;
// NULL with {0x11D, 0x80000016} for an atomic query without an atomic, {0x11D, 0} for others.
RpAtomic* RpCollisionGeometryForAllIntersections(RpAtomic* pAtomic, RpIntersection* pIntersection,
                                                 RpIntersectionCallBackGeometryTriangle pfnCallBack,
                                                 void* pData);

// ---------------------------------------------------------------------------------------
// Walks (the callbacks return NULL to stop; the walk then returns NULL)
// ---------------------------------------------------------------------------------------
typedef void* (*RpCollisionLeafCallBack)(RwInt32 iNumTriangles, RwInt32 iFirstEntry, void* pData);

// Every leaf whose subtree the box may reach, depth first.
RpCollisionTree* RpCollisionTreeForAllBoxLeaves(RpCollisionTree* pTree, const RwBBox* pBox,
                                                RpCollisionLeafCallBack pfnCallBack, void* pData);
// Every leaf the segment may cross, nearest its start first.
RpCollisionTree* RpCollisionTreeForAllLineLeaves(RpCollisionTree* pTree, const RwLine* pLine,
                                                 const RpCollisionLineRatios* pRatios,
                                                 RpCollisionLeafCallBack pfnCallBack, void* pData);
// The atomic sectors of the world's tree, walked the same ways; the line walk copies each
// sector's clipped segment to *pClipped before calling back.
RpWorld* RpCollisionWorldForAllSectorsInBox(RpWorld* pWorld, const RwBBox* pBox,
                                            RpWorldSectorCallBack pfnCallBack, void* pData);
RpWorld* RpCollisionWorldForAllSectorsAlongLine(RpWorld* pWorld, const RwLine* pLine,
                                                const RpCollisionLineRatios* pRatios,
                                                RpWorldSectorCallBack pfnCallBack, void* pData,
                                                RwLine* pClipped);

// Stream callbacks of the two extensions (exposed for the readers' tests and fuzzing).
RwStream* RpCollisionWorldSectorStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                           RwInt32 iSize);
RwStream* RpCollisionGeometryStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                        RwInt32 iSize);
RwStream* RpCollisionStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                 RwInt32 iSize);
RwInt32 RpCollisionStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
