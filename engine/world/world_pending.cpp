// Not built yet: no world can be made, and the caller's failure path (the empty world's log
// line) runs.

#include "engine/world/world.h"

RpWorld* RpWorldCreate(RwBBox* psBoundingBox) { return nullptr; }

// No world exists yet, so no camera is ever tied to one.
RW_PENDING RpWorld* RpWorldAddCamera(RpWorld* pWorld, RwCamera* pCamera) {
    RW_PENDING_LOG_ONCE("RpWorldAddCamera");
    return pWorld != nullptr && pCamera != nullptr ? pWorld : nullptr;
}
RpWorld* RpWorldRemoveCamera(RpWorld* pWorld, RwCamera* pCamera) { return pWorld; }

// No geometry exists yet: it has no materials.
RwInt32 RpGeometryGetNumMaterials(const RpGeometry* pGeometry) { return 0; }
RpMaterial* RpGeometryGetMaterial(const RpGeometry* pGeometry, RwInt32 iIndex) { return nullptr; }

RW_PENDING RpClump* RpClumpForAllAtomics(RpClump* pClump, RpAtomicCallBack pfnCallBack, void* pData)
{
    return pClump;
}

RW_PENDING RwFrame* RpAtomicGetFrame(const RpAtomic* pAtomic) { return NULL; }

RW_PENDING RwFrame* RpClumpGetFrame(const RpClump* pClump) { return NULL; }
RW_PENDING RpClump* RpClumpRender(RpClump* pClump) { return pClump; }
RW_PENDING RpGeometry* RpAtomicGetGeometry(const RpAtomic* pAtomic) { return NULL; }
RW_PENDING RwInt32 RpGeometryGetNumVertices(const RpGeometry* pGeometry) { return 0; }
RW_PENDING RpMorphTarget* RpGeometryGetMorphTarget(const RpGeometry* pGeometry, RwInt32 iIndex) { return NULL; }
RW_PENDING RwV3d* RpMorphTargetGetVertices(const RpMorphTarget* pMorphTarget) { return NULL; }
