// What the posing, the bat placement and the controllers share inside the scene module.
#pragma once

#include "engine/plugin/hanim/hanim.h"
#include "lib/scene/scene.h"

struct RwFrame;
struct RpTeamPlayer;

// The slot's player of the team (slot's low byte), or NULL.
RpTeamPlayer* PoseTeamPlayer(S_GameEngine* psEngine, int iSlot);
// The rotation of a quaternion as a matrix of row vectors, position 0.
void PoseQuatToMatrix(RwMatrix* pmOut, const RtQuat& q);

// The frame that places the player in the world (the root of his skeleton's frames), or NULL.
RwFrame* PoseModelFrame(S_GameEngine* psEngine, int iSlot);
// Brings the skeleton's matrices up to date with its pose and the model frame.
void PoseUpdateSkeleton(S_GameEngine* psEngine, int iSlot);
// Node i's interpolated frame; nodes of the skeleton's interpolator.
RpHAnimInterpFrame* PoseNodeFrame(RpHAnimHierarchy* pSkeleton, int iNode);
int PoseNodeCount(const RpHAnimHierarchy* pSkeleton);
