// The harness's view of the real scene's players: a fresh start for every slot, and what a
// slot's controller has queued and how fast it plays.
#include "tests/match_delivery/match_harness.h"

#include "lib/scene/scene.h"
#include "lib/system/game/game.h"

namespace {

// The controller a slot's new items go to: the next one during a change-over.
const S_AnimationControl* QueueControl(int iSlot)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == nullptr || iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return nullptr;
    const S_EnginePlayer& rPlayer = psEngine->EnginePlayers[iSlot];
    return rPlayer.pNextAC != nullptr ? rPlayer.pNextAC : rPlayer.pAC;
}

}  // namespace

void HarnessSceneReset(S_GameEngine* psEngine)
{
    const RwV3d vOrigin = {0.0f, 0.0f, 0.0f};
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
        engineResetAnimationControl(psEngine, iSlot);
        engineSetAnimationSpeed(psEngine, iSlot, 1.0f);
        engineSetPlayerPosition(psEngine, iSlot, &vOrigin, 0.0f);
    }
}

int HarnessQueuedAnim(int iSlot, int iIndex, int* piFlags)
{
    const S_AnimationControl* psControl = QueueControl(iSlot);
    if (psControl == nullptr || iIndex < 0)
        return -1;
    const S_AnimationControlItem* psItem = psControl->pCurrent != nullptr ? psControl->pCurrent : psControl->pFirst;
    for (int i = 0; psItem != nullptr && i < iIndex; ++i)
        psItem = psItem->pNext;
    if (psItem == nullptr)
        return -1;
    if (piFlags != nullptr)
        *piFlags = static_cast<int>(psItem->uFlags);
    return psItem->iAnim;
}

float HarnessPlayerSpeed(int iSlot)
{
    const S_AnimationControl* psControl = QueueControl(iSlot);
    return psControl != nullptr ? psControl->fSpeed : 0.0f;
}
