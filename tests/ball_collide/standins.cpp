// The test's own stand-ins for the services the ball physics calls elsewhere: they come first
// on the link line and are the ones kept, even where a real one is linked in for something else.
#include "tests/ball_collide/standins.h"

#include <cmath>

S_TestScene& TestScene()
{
    static S_TestScene s_sScene;
    return s_sScene;
}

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

int MatchSetupIsPractice(void) { return TestScene().bPractice; }

// The scene's alpha objects: none here (the real answer lives with the venue loaders, which
// would bring the whole match set-up with them).
RpClump* BallSceneAlphaClump(S_GameEngine*) { return nullptr; }

RpWorld* RpCollisionWorldForAllIntersections(
    RpWorld* pWorld, RpIntersection* pIntersection, RpIntersectionCallBackWorldTriangle pfn,
    void* pData)
{
    S_TestScene& s = TestScene();
    s.iWorldQueries++;
    s.sLastLine = *pIntersection;
    for (size_t i = 0; i < s.asWorld.size(); ++i) {
        RpCollisionTriangle sTriangle = {};
        sTriangle.normal = s.asWorld[i].vNormal;
        sTriangle.index = static_cast<RwInt32>(i);
        if (pfn(pIntersection, nullptr, &sTriangle, s.asWorld[i].fDistance, pData) == nullptr)
            break;
    }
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

RpHAnimHierarchy* engineGetPlayerHierarchy(S_GameEngine*, int iSlot)
{
    S_TestScene& s = TestScene();
    s.iHierarchySlot = iSlot;
    // A skeleton of the scene's bones alone.
    static RpHAnimHierarchy s_sSkeleton;
    s_sSkeleton = RpHAnimHierarchy{};
    s_sSkeleton.nodeCount = kPlayerBones;
    s_sSkeleton.matrices = s.amBones;
    return s.bSkeleton ? &s_sSkeleton : nullptr;
}
// A bone read asks for the nodes up to its bone; the stand-in skeleton is always whole.
RpHAnimHierarchy* engineGetPlayerHierarchyThrough(S_GameEngine* psEngine, int iSlot, int)
{
    return engineGetPlayerHierarchy(psEngine, iSlot);
}
