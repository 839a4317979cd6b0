// Private to the wickets: the other modules' services the stump code calls, and the
// rotation arithmetic of the motions.
#pragma once

#include "lib/wicket/wicket.h"

struct S_GameEngine;

#include "lib/fielder/fielder.h"
#include "lib/scene/scene.h"

// Rotation arithmetic of the motions (motionfile.cpp): the rest orientation of every part
// (the authoring frame turned into the match frame), normalising, spherical interpolation,
// and a quaternion's rotation written into a matrix's three axes (row vectors).
S_WicketQuat WicketRestQuat(void);
S_WicketQuat WicketQuatNormalise(S_WicketQuat q);
S_WicketQuat WicketQuatSlerp(const S_WicketQuat& a, const S_WicketQuat& b, float t);
void WicketMatrixFromQuat(RwMatrix* pm, S_WicketQuat q);
