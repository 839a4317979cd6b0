// Not built yet. The engine start-up attaches this module in its fixed place among the
// others; until it exists the attach registers nothing and succeeds, so that the modules
// attached after it still start.

#include "engine/plugin/collis/collis.h"

RwBool RpCollisionPluginAttach(void) { return TRUE; }

RW_PENDING RpWorld* RpCollisionWorldForAllIntersections(RpWorld* pWorld, RpIntersection* pIntersection,
                                                        RpIntersectionCallBackWorldTriangle pfnCallBack,
                                                        void* pData)
{
    return pWorld;
}

RW_PENDING RpAtomic* RpCollisionGeometryForAllIntersections(RpAtomic* pAtomic, RpIntersection* pIntersection,
                                                            RpIntersectionCallBackGeometryTriangle pfnCallBack,
                                                            void* pData)
{
    return pAtomic;
}
