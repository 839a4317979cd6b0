// quat.h: the quaternion toolkit: rotation matrices to quaternions, rotations about an axis
// with the usual combine operations, and arrays of vectors rotated by a quaternion. Replays
// store player orientations with it and root rotations are blended with it.
//
// State: none. Main thread only (errors go to the engine's pending error).
#pragma once

#include "engine/src/plcore/plcore.h"

// Plugin id the toolkit's error records carry (common codes are stored with id 0).
constexpr RwUInt32 rwID_QUATPLUGIN = 0x195;

struct RtQuat {
  RwV3d imag;  // x, y, z
  RwReal real; // w
};
static_assert(sizeof(RtQuat) == 16, "a quaternion is four reals");

// The rotation of the matrix's right, up and at rows as a quaternion (roots from the
// engine's tables). FALSE (E_RW_NULLP) when either argument is NULL.
RwBool RtQuatConvertFromMatrix(RtQuat* pQuat, const RwMatrix* pMatrix);

// Rotates the quaternion by fDegrees about the axis (normalised here) with an
// RwOpCombineType: replace, pre-concatenate (the new rotation applied first) or
// post-concatenate. The quaternion, or NULL with E_RW_NULLP for a NULL argument and
// E_RW_BADPARAM "Invalid combination type" for another combine value.
RtQuat* RtQuatRotate(RtQuat* pQuat, const RwV3d* pAxis, RwReal fDegrees, RwInt32 iCombine);

// pOut[i] = pIn[i] rotated by the quaternion (an unnormalised one also scales by its
// squared length). pOut may be pIn. pOut, or NULL (E_RW_NULLP) for a NULL argument.
RwV3d* RtQuatTransformVectors(RwV3d* pOut, const RwV3d* pIn, RwInt32 iCount, const RtQuat* pQuat);
