// The one helper that goes through the engine's matrices, kept apart so that the rest of
// the helpers link without the engine.
#include "engine/src/plcore/plcore.h"
#include "lib/system/maths/maths.h"

void MathVec3RotateAxis(RwV3d* pOut, const RwV3d* pIn, const RwV3d* pAxis, float fDegrees)
{
    RwMatrix sRotation;
    RwMatrixRotate(&sRotation, pAxis, fDegrees, rwCOMBINEREPLACE);
    RwV3dTransformPoints(pOut, pIn, 1, &sRotation);
}
