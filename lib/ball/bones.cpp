// Player bone access: the skeleton's parent table and look-ups of a bone's position and
// orientation in the scene, for the ball in a hand, the bat and the bowler's release.

#include "lib/ball/ball.h"
#include "lib/ball/ball_local.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

const int kaiBoneParent[kPlayerBones] = {
    0, 0, 1, 2, 3, 4, 5, 4, 7, 8, 9, 10, 4, 12, 13, 14, 15, 1, 17, 18, 19, 1, 21, 22, 23,
};

// The slot's skeleton matrices, or NULL when the slot or bone is out of range or the
// player has no skeleton (logged once: callers expect one).
const RwMatrix* BoneMatrices(S_GameEngine* psEngine, int iSlot, int iBone) {
    if (psEngine == nullptr || iSlot < 0 || iSlot >= kEnginePlayerSlots || iBone < 0 ||
        iBone >= kPlayerBones) {
        return nullptr;
    }
    // The bone and the bones it hangs from, its parent among them.
    RpHAnimHierarchy* pHierarchy = engineGetPlayerHierarchyThrough(psEngine, iSlot, iBone);
    const RwMatrix* pMatrices =
        pHierarchy != nullptr ? RpHAnimHierarchyGetMatrixArray(pHierarchy) : nullptr;
    if (pMatrices == nullptr) {
        static int s_bLogged;
        if (!s_bLogged) {
            s_bLogged = 1;
            LogPrintf("Error : (PlayerGetBone) : Player %d has no skeleton!\n", iSlot);
        }
    }
    return pMatrices;
}

}  // namespace

int PlayerBoneGetParent(int iBone) {
    if (iBone < 0 || iBone >= kPlayerBones) {
        return iBone;
    }
    return kaiBoneParent[iBone];
}

void PlayerGetBoneLerpPosition(RwV3d* pvOut, float fFraction, S_GameEngine* psEngine, int iSlot,
                               int iBone) {
    const RwMatrix* pMatrices = BoneMatrices(psEngine, iSlot, iBone);
    if (pMatrices == nullptr) {
        *pvOut = {0.0f, 0.0f, 0.0f};
        return;
    }
    const RwV3d& a = pMatrices[iBone].pos;
    const RwV3d& b = pMatrices[PlayerBoneGetParent(iBone)].pos;
    pvOut->x = a.x + (b.x - a.x) * fFraction;
    pvOut->y = a.y + (b.y - a.y) * fFraction;
    pvOut->z = a.z + (b.z - a.z) * fFraction;
}

void PlayerGetBoneMatrix(RwMatrix* pmOut, S_GameEngine* psEngine, int iSlot, int iBone) {
    const RwMatrix* pMatrices = BoneMatrices(psEngine, iSlot, iBone);
    if (pMatrices == nullptr) {
        RwMatrixSetIdentity(pmOut);
        return;
    }
    *pmOut = pMatrices[iBone];
    pmOut->pos = {0.0f, 0.0f, 0.0f};
}
