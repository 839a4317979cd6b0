// Private to the wickets: services of other modules that the stump code calls. Their
// owners' headers do not carry them yet; the declarations here are the owners' names and
// forms, to be dropped once those headers declare them.
#pragma once

#include "lib/wicket/wicket.h"

struct S_GameEngine;

// Fielding: resets the fielders' search (a ball played on to the stumps is loose again),
// the run-out test at a broken wicket, and whether the ball's deflection is to be weak.
void FieldingResetFielder(void);
void FieldingCheckBatsmenSafe(void);
int FieldingGetWeakReflection(void);

// Match scene: draws one stump or bail model (part 0..4 of the +z end, iEnd 0, or the -z
// end, iEnd 1) at the given model matrix (engine units).
void engineRenderStumpPart(S_GameEngine* psEngine, int iEnd, int iPart, const RwMatrix* pmModel);

// Rotation arithmetic of the motions (motionfile.cpp): the rest orientation of every part
// (the authoring frame turned into the match frame), normalising, spherical interpolation,
// and a quaternion's rotation written into a matrix's three axes (row vectors).
S_WicketQuat WicketRestQuat(void);
S_WicketQuat WicketQuatNormalise(S_WicketQuat q);
S_WicketQuat WicketQuatSlerp(const S_WicketQuat& a, const S_WicketQuat& b, float t);
void WicketMatrixFromQuat(RwMatrix* pm, S_WicketQuat q);
