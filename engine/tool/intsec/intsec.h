// intsec.h: the intersection toolkit: a sphere or an axis-aligned box against one
// triangle. The collision plugin runs these on every candidate triangle of its collision
// trees, so both reject cheaply first (sign bits per axis, shared outcode bits) and the box
// test makes no division.
//
// State: none.
#pragma once

#include "engine/src/rwcore.h"

// TRUE when the sphere touches the triangle V0, V1, V2. Once the triangle is known not to
// be degenerate its unit normal normalise((V1 - V0) x (V2 - V0)) goes to pNormal, and once
// the plane is within the radius the centre's signed distance from the plane (positive on
// the normal's side) goes to pfDistance; either may be NULL.
RwBool RtIntersectionSphereTriangle(const RwSphere* pSphere, const RwV3d* pV0, const RwV3d* pV1, const RwV3d* pV2,
                                    RwV3d* pNormal, RwReal* pfDistance);

// TRUE when the box (boundaries included) and the triangle V0, V1, V2 overlap.
RwBool RtIntersectionBBoxTriangle(const RwBBox* pBox, const RwV3d* pV0, const RwV3d* pV1, const RwV3d* pV2);
