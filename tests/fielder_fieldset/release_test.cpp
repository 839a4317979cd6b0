// In a whole match, at every delivery's release the field stands where the loader put it.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"

namespace {

// Where a fielder stands at the release: on his start, except the deep fielder sent to the
// last boundary point, who stands on it brought within 47 m along each axis (or, were that
// within 15 m of the middle, at (47, 47)).
RwV3d ReleaseSpot(const RwV3d& vStart)
{
    const RwV3d& vLast = g_psField->vLastBoundaryPoint;
    const float x = vStart.x * kFieldSceneToMetres, z = vStart.z * kFieldSceneToMetres;
    if (fabsf(x - vLast.x) > 1e-3f || fabsf(z - vLast.z) > 1e-3f || (vLast.x == 0.0f && vLast.z == 0.0f))
        return vStart;
    float mx = fminf(fmaxf(x, -47.0f), 47.0f), mz = fminf(fmaxf(z, -47.0f), 47.0f);
    if (sqrtf(mx * mx + mz * mz) < 15.0f)
        mx = mz = 47.0f;
    return RwV3d{mx * kFieldMetresToScene, 0.0f, mz * kFieldMetresToScene};
}

}  // namespace

TEST(FieldAtRelease, FieldersStandOnTheirStartsAndTheKeeperByTheBowlersStyle)
{
    S_GameEngine* psEngine = HarnessStartMatch(20);
    S_Game* psGame = theGame();
    int iPrevious = BallGetPhase(), iReleases = 0;
    for (int f = 0; f < 60 * 60 * 20 && iReleases < 60; ++f) {
        HarnessFrame();
        const int iPhase = BallGetPhase();
        if (iPhase == BP_DELIVERED && iPrevious != BP_DELIVERED) {
            ++iReleases;
            for (int iSlot = 3; iSlot <= 11; ++iSlot) {
                const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
                const RwV3d* pv = engineGetPlayerPosition(psEngine, iSlot);
                const RwV3d vExpected = ReleaseSpot(psFielder->startPos);
                EXPECT_NEAR(pv->x, vExpected.x, 1e-4f) << "slot " << iSlot;
                EXPECT_NEAR(pv->z, vExpected.z, 1e-4f) << "slot " << iSlot;
                const RwV3d vMetres = {pv->x * kFieldSceneToMetres, 0.0f, pv->z * kFieldSceneToMetres};
                EXPECT_EQ(BoundaryIsInside(&vMetres, 0.0f), 1) << "slot " << iSlot;
            }
            const int iClass = psGame->sBowler.iStyleClass;
            const float fDepth = iClass == 1 || iClass == 5 ? 20.0f : iClass == 4 ? 16.5f : 11.0f;
            const RwV3d* pvKeeper = engineGetPlayerPosition(psEngine, FIELD_SLOT_KEEPER);
            const float z = pvKeeper->z * kFieldSceneToMetres * static_cast<float>(psGame->iZDir);
            EXPECT_TRUE(std::fabs(z - fDepth) < 0.01f || std::fabs(z - fDepth - 4.0f) < 0.01f)
                << "class " << iClass << ": " << z;
        }
        iPrevious = iPhase;
    }
    EXPECT_GE(iReleases, 30);
}
