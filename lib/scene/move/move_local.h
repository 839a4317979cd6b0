// What the root moves, the pose prediction and the controller's update share inside the
// scene module.
#pragma once

#include "lib/scene/scene.h"

// Bones a prediction answers for: the player's skeleton.
constexpr int kPredictBones = 25;

// The prediction's state (predict.cpp's), read inline: every update asks several times.
extern int g_bMovePredicting;
extern int g_bMoveRootOnly;
// 1 while a prediction replays a slot's update: the update then leaves the change-over, the
// root move and the bounding sphere alone.
inline int MovePredicting(void)
{
    return g_bMovePredicting;
}
// 1 while a prediction replays a step before its last: all such a step hands on to the next
// is the root (where an item begins is placed from it), so only the root is posed and made;
// the rest of the pose is built, from the hips on, only if something asks for it.
inline int MovePredictingRootOnly(void)
{
    return g_bMovePredicting && g_bMoveRootOnly;
}
// One step of the running move, speed-matched to the given root speed (the controller's own
// when a step spans two items); what engineMovePlayerStep does with the current item's.
int MovePlayerStepAtSpeed(S_GameEngine* psEngine, int iSlot, float fStep, float fRootSpeed);
// The root speed the registry keeps for an animation (0 when it is missing).
float MoveAnimRootSpeed(S_GameEngine* psEngine, int iAnim);
// The update's last step for a tracked move: aims it again from where the player stands now.
void MoveReaimTracked(S_GameEngine* psEngine, int iSlot);
// The pose description of the controller's last pose step, put back after a prediction
// replayed the update (defined by the controller).
void ControlSetReplayPose(const S_ReplayPose* psPose);
