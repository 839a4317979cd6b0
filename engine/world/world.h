// world.h: the engine's world library: clumps, atomics, geometry, materials, lights, worlds
// and world sectors. Not built yet: only the attach step and world creation exist (see
// world_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

struct RwBBox;
struct RpWorld;

// Registers the world library's modules with the engine; call between RwEngineInit and
// RwEngineOpen. TRUE on success.
RwBool RpWorldPluginAttach(void);
// A world without sectors' content spanning the box; NULL on failure.
RpWorld* RpWorldCreate(RwBBox* psBoundingBox);

struct RwCamera;
struct RpGeometry;
struct RpMaterial;

// Unties a camera from the world; the world, or NULL when either is NULL.
RpWorld* RpWorldRemoveCamera(RpWorld* pWorld, RwCamera* pCamera);
// The number of materials of a geometry, and one of them by index (NULL outside the list).
RwInt32 RpGeometryGetNumMaterials(const RpGeometry* pGeometry);
RpMaterial* RpGeometryGetMaterial(const RpGeometry* pGeometry, RwInt32 iIndex);

struct RpAtomic;
struct RpClump;
struct RwFrame;
typedef RpAtomic* (*RpAtomicCallBack)(RpAtomic* pAtomic, void* pData);
// Calls back for each atomic of the clump in order, until a callback returns NULL.
RpClump* RpClumpForAllAtomics(RpClump* pClump, RpAtomicCallBack pfnCallBack, void* pData);
// The frame an atomic hangs on.
RwFrame* RpAtomicGetFrame(const RpAtomic* pAtomic);

// Clumps and geometry as the match scene's models are drawn and measured. Not built yet:
// no clump exists, so these are only ever handed NULL (world_pending.cpp).
struct RpMorphTarget;
// The clump's frame.
RwFrame* RpClumpGetFrame(const RpClump* pClump);
// Renders every visible atomic of the clump; the clump, or NULL when a render failed.
RpClump* RpClumpRender(RpClump* pClump);
// An atomic's geometry; a geometry's vertex count and morph target i (NULL outside);
// a morph target's vertex positions.
RpGeometry* RpAtomicGetGeometry(const RpAtomic* pAtomic);
RwInt32 RpGeometryGetNumVertices(const RpGeometry* pGeometry);
RpMorphTarget* RpGeometryGetMorphTarget(const RpGeometry* pGeometry, RwInt32 iIndex);
RwV3d* RpMorphTargetGetVertices(const RpMorphTarget* pMorphTarget);
