// The field-state fixture with players placed by hand on the harness scene and their
// animation queues read back.
#pragma once

#include <vector>

#include "lib/fielder/fielder_local.h"
#include "lib/scene/scene.h"
#include "tests/fielder_throw/field_fixture.h"
#include "tests/match_delivery/match_harness.h"

class PlacedFieldFixture : public FieldStateFixture {
protected:
    // Puts a player on a ground point (metres) with nothing queued but that stance.
    void Place(int iSlot, float x, float z, int iAnim = ANIM_BASIC04D)
    {
        const RwV3d v = {x * kFieldMetresToScene, 0.0f, z * kFieldMetresToScene};
        engineResetAnimationControl(psEngine, iSlot);
        engineQueueAnimation(psEngine, iSlot, iAnim, AC_CYCLE, 0.0f, &v);
        engineStopPlayerMove(psEngine, iSlot);
        // The queued start places him at the controller's next step; he stands there now.
        engineSetPlayerPosition(psEngine, iSlot, &v, 0.0f);
    }
    std::vector<int> Queue(int iSlot)
    {
        std::vector<int> ai;
        for (int i = 0; HarnessQueuedAnim(iSlot, i) >= 0; ++i)
            ai.push_back(HarnessQueuedAnim(iSlot, i));
        return ai;
    }
};
