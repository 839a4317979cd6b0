// The test's own stand-ins for the services the ball physics calls elsewhere: they come first
// on the link line and are the ones kept, even where a real one is linked in for something else.
#include <cmath>

#include "engine/src/plcore/plcore.h"
#include "lib/ball/ball_local.h"
#include "tests/ball_predict/standins.h"


float AngleWrapDegrees(float a)
{
    a -= 360.0f * std::trunc(a / 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    else if (a < -180.0f)
        a += 360.0f;
    return a;
}

float WeatherWiseRandomFloat(float a, float b) { return b; }

// No stadium: nothing in the ball's way.
RpWorld* RpCollisionWorldForAllIntersections(
    RpWorld* pWorld, RpIntersection*, RpIntersectionCallBackWorldTriangle, void*)
{
    return pWorld;
}
RpAtomic* RpCollisionGeometryForAllIntersections(
    RpAtomic* pAtomic, RpIntersection*, RpIntersectionCallBackGeometryTriangle, void*)
{
    return pAtomic;
}
RpClump* RpClumpForAllAtomics(RpClump* pClump, RpAtomicCallBack, void*)
{
    return pClump;
}
RwFrame* RpAtomicGetFrame(const RpAtomic*) { return nullptr; }
void RwFrameSyncHierarchyLTM(RwFrame*) {}
RpHAnimHierarchy* engineGetPlayerHierarchy(S_GameEngine*, int) { return nullptr; }

int g_bTestPractice = 0;
int MatchSetupIsPractice(void) { return g_bTestPractice; }
