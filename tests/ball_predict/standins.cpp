// Weak stand-ins: the real services replace them as soon as they are linked in.
#include <cmath>

#include "engine/src/plcore/plcore.h"
#include "lib/ball/ball_local.h"
#include "tests/ball_predict/standins.h"


__attribute__((weak)) float AngleWrapDegrees(float a)
{
    a -= 360.0f * std::trunc(a / 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    else if (a < -180.0f)
        a += 360.0f;
    return a;
}

__attribute__((weak)) float WeatherWiseRandomFloat(float a, float b) { return b; }

// No stadium: nothing in the ball's way.
__attribute__((weak)) RpWorld* RpCollisionWorldForAllIntersections(
    RpWorld* pWorld, RpIntersection*, RpIntersectionCallBackWorldTriangle, void*)
{
    return pWorld;
}
__attribute__((weak)) RpAtomic* RpCollisionGeometryForAllIntersections(
    RpAtomic* pAtomic, RpIntersection*, RpIntersectionCallBackGeometryTriangle, void*)
{
    return pAtomic;
}
__attribute__((weak)) RpClump* RpClumpForAllAtomics(RpClump* pClump, RpAtomicCallBack, void*)
{
    return pClump;
}
__attribute__((weak)) RwFrame* RpAtomicGetFrame(const RpAtomic*) { return nullptr; }
__attribute__((weak)) RwMatrix* RwFrameGetLTM(RwFrame*) { return nullptr; }
__attribute__((weak)) RpHAnimHierarchy* engineGetPlayerHierarchy(S_GameEngine*, int) { return nullptr; }
__attribute__((weak)) RwMatrix* RpHAnimHierarchyGetMatrixArray(RpHAnimHierarchy*) { return nullptr; }

int g_bTestPractice = 0;
__attribute__((weak)) int MatchSetupIsPractice(void) { return g_bTestPractice; }
