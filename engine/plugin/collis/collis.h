// collis.h: collision data and trees of geometry and world sectors.
// Not built yet: only the attach step exists (see collis_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpCollisionPluginAttach(void);

// Line queries against a world's or an atomic's triangles. The collision trees are not
// built yet: the queries find no triangle.
struct RpWorld;
struct RpWorldSector;
struct RpAtomic;
struct RpClump;
struct RwFrame;
enum : RwUInt32 { rpINTERSECTLINE = 1 };
struct RwLine {
    RwV3d start;
    RwV3d end;
};
struct RpIntersection {
    union {
        RwLine line;
        RwV3d point;
        RpAtomic* atomic;
    } t;
    RwUInt32 type;
};
struct RpCollisionTriangle {
    RwV3d normal;         // unit normal
    RwV3d point;          // the first vertex
    RwInt32 index;        // world: polygon in the sector; geometry: triangle
    RwV3d* vertices[3];
};
typedef RpCollisionTriangle* (*RpIntersectionCallBackWorldTriangle)(
    RpIntersection* pIntersection, RpWorldSector* pSector, RpCollisionTriangle* pTriangle,
    RwReal fDistance, void* pData);
typedef RpCollisionTriangle* (*RpIntersectionCallBackGeometryTriangle)(
    RpIntersection* pIntersection, RpCollisionTriangle* pTriangle, RwReal fDistance, void* pData);
RpWorld* RpCollisionWorldForAllIntersections(RpWorld* pWorld, RpIntersection* pIntersection,
                                             RpIntersectionCallBackWorldTriangle pfnCallBack,
                                             void* pData);
// The atomic's geometry is tested in its own space; the query transforms the line.
RpAtomic* RpCollisionGeometryForAllIntersections(RpAtomic* pAtomic, RpIntersection* pIntersection,
                                                 RpIntersectionCallBackGeometryTriangle pfnCallBack,
                                                 void* pData);
