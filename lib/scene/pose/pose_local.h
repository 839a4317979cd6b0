// What the posing, the bat placement and the controllers share inside the scene module.
#pragma once

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/team/team.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"

// engineGetPlayer, inline for the scene's own calls every player makes every frame: the
// slot's record (slot's low byte), or NULL.
inline S_EnginePlayer* PosePlayer(S_GameEngine* psEngine, int iSlot)
{
    const int iIndex = iSlot & 0xff;
    if (psEngine == NULL || iIndex >= kEnginePlayerSlots)
        return NULL;
    return &psEngine->EnginePlayers[iIndex];
}

// The slot's player of the team (slot's low byte), or NULL.
inline RpTeamPlayer* PoseTeamPlayer(S_GameEngine* psEngine, int iSlot)
{
    const int iIndex = iSlot & 0xff;
    if (psEngine == NULL || psEngine->TeamObject == NULL || iIndex >= kEnginePlayerSlots ||
        (RwUInt32)iIndex >= RpTeamGetNumberOfPlayers(psEngine->TeamObject))
        return NULL;
    return RpTeamGetPlayer(psEngine->TeamObject, iIndex);
}

// Controllers whose blend skeletons outlive them (predictions copy a controller each time).
// ControlCopy: engineCreateAnimationControlAC, the copy's two blend skeletons taken from
// apPoses (two entries, or NULL) where they are the player's build, and those entries cleared.
// ControlDestroyKeepingPoses: engineDestroyAnimationControl, the controller's two blend
// skeletons handed over to apPoses (whatever they held destroyed first).
S_AnimationControl* ControlCopy(S_GameEngine* psEngine, int iSlot, const S_AnimationControl* psSource,
                                RpHAnimHierarchy** apPoses);
void ControlDestroyKeepingPoses(S_GameEngine* psEngine, int iSlot, RpHAnimHierarchy** apPoses);

// The rotation of a quaternion as a matrix of row vectors, position 0.
void PoseQuatToMatrix(RwMatrix* pmOut, const RtQuat& q);

// The frame that places the player in the world (the root of his skeleton's frames), or NULL.
inline RwFrame* PoseModelFrame(S_GameEngine* psEngine, int iSlot)
{
    RpTeamPlayer* pPlayer = PoseTeamPlayer(psEngine, iSlot);
    RwFrame* pFrame = pPlayer != NULL ? RpTeamPlayerGetHierarchyFrame(pPlayer) : NULL;
    return pFrame != NULL ? RwFrameGetRoot(pFrame) : NULL;
}
// Brings the skeleton's matrices up to date with its pose and the model frame.
void PoseUpdateSkeleton(S_GameEngine* psEngine, int iSlot);
// Node i's interpolated frame; nodes of the skeleton's interpolator.
inline RpHAnimInterpFrame* PoseNodeFrame(RpHAnimHierarchy* pSkeleton, int iNode)
{
    return static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pSkeleton->interpolator, iNode));
}
inline int PoseNodeCount(const RpHAnimHierarchy* pSkeleton)
{
    if (pSkeleton == NULL || pSkeleton->interpolator == NULL)
        return 0;
    return pSkeleton->interpolator->iNumNodes;
}

// The skeleton of the slot's player as it stands (engineGetPlayerHierarchy first completes
// a pose built lead first).
inline RpHAnimHierarchy* PoseSkeleton(S_GameEngine* psEngine, int iSlot)
{
    RpTeamPlayer* pPlayer = PoseTeamPlayer(psEngine, iSlot);
    RwFrame* pFrame = pPlayer != NULL ? RpTeamPlayerGetHierarchyFrame(pPlayer) : NULL;
    return pFrame != NULL ? RpHAnimFrameGetHierarchy(pFrame) : NULL;
}

// Posing steps over nodes iFirst to iLast - 1 only, each node as the whole step poses it;
// with bBase the base pose first primes those nodes, as the whole pose primes every node.
void PoseApplyAnimationNodes(S_GameEngine* psEngine, RpHAnimHierarchy* pSkeleton, int iAnim, float fTime, int iFirst,
                             int iLast, bool bBase);
void PoseBlendNodes(RpHAnimHierarchy* pOut, RpHAnimHierarchy* pFrom, RpHAnimHierarchy* pTo, float fT, int iFirst,
                    int iLast);
void PoseMirrorNodes(RpHAnimHierarchy* pSkeleton, int iFirst, int iLast);

// Poses built lead first. The frame update poses the leading nodes (everything the update
// and the head look read: root, hips, spine, neck, head) and the rest waits until the
// skeleton is asked for (engineGetPlayerHierarchy) or the players are drawn.
constexpr int kPoseLeadNodes = 7;
// The head: a leading node, the last, hanging from the neck with nothing hanging from it.
constexpr int kPoseHeadNode = 6;
struct S_ReplayPose;
// Before the update poses the skeleton: the number of leading nodes it poses (a rest still
// waiting is dropped, as the new pose overwrites it): kPoseLeadNodes, or the root alone in a
// prediction's passing step; 0, with any rest built, when it poses the whole skeleton.
int PoseLeadBegin(S_GameEngine* psEngine, int iSlot, RpHAnimHierarchy* pSkeleton);
// True between PoseLeadBegin and PoseLeadFinish: matrix updates cover the leading nodes.
bool PoseLeadBuilding(const RpHAnimHierarchy* pSkeleton);
// What the rest is posed from: the pose's animations and blends, then the bone sizes
// (applied to the leading nodes now).
void PoseLeadSetPose(RpHAnimHierarchy* pSkeleton, int iSlot, const S_ReplayPose* psPose);
void PoseLeadSetSizes(RpHAnimHierarchy* pSkeleton, int iSlot, const float (*paSizes)[2], int bKeepRootLength);
// The leading nodes' matrices, and the world matrix above the skeleton kept for the rest.
// bPlacementKept: the caller knows nothing has moved the player (his model frame or anything
// above it) since the leading matrices were brought up to date for this pose
// (PoseUpdateLeadingMatrices): the world matrix above the skeleton read then still holds.
void PoseLeadFinish(RpHAnimHierarchy* pSkeleton, int iSlot, bool bPlacementKept);
// The leading nodes' matrices brought up to date, as RpHAnimHierarchyUpdateLeadingMatrices
// brings them. While the slot's pose is being built, what they were made from is kept, and
// PoseLeadFinish makes again only the nodes changed since (the head look's turn).
void PoseUpdateLeadingMatrices(RpHAnimHierarchy* pSkeleton, int iSlot);
// Matrices written by any other update since: PoseLeadFinish makes every leading node again.
void PoseLeadForgetMatrices(RpHAnimHierarchy* pSkeleton, int iSlot);
// Builds the rest of a pose still waiting (slot's skeleton or a prediction's).
void PoseLeadComplete(S_GameEngine* psEngine, RpHAnimHierarchy* pSkeleton, int iSlot);
// Builds as much of the rest as node iNode needs (the nodes before it, and the mirror
// partners of those made); the whole rest for a node out of range.
void PoseLeadCompleteThrough(S_GameEngine* psEngine, RpHAnimHierarchy* pSkeleton, int iSlot, int iNode);
// True when the skeleton's pose has its leading nodes' matrices made and its rest waiting.
bool PoseLeadWaiting(const RpHAnimHierarchy* pSkeleton, int iSlot);

// A head look's turn as worked out, made on the head's key frame (HeadTurnMake) when the head
// is next read. Either the turned rotation rows (mRows), or the rotation qFrom turned about
// vAxis by fTurn, then tilted about z by fTilt (bTilt, before it) and turned about vSide by
// fSide (bSide).
enum E_HeadTurnKind { kHeadTurnNone, kHeadTurnRows, kHeadTurnAxes };
struct S_HeadTurnWait {
    int iKind;
    RtQuat qFrom;
    RwMatrix mRows;
    RwV3d vAxis;
    float fTurn;
    int bTilt;
    float fTilt;
    int bSide;
    RwV3d vSide;
    float fSide;
};
// The turn made on the head's rotation.
void HeadTurnMake(RpHAnimInterpFrame* psHead, const S_HeadTurnWait& s);
// The head look's turn kept for a pose the update is building lead first: it is made when the
// head's matrix is asked for (engineGetPlayerHierarchy, or through the head) or the rest is
// built, and forgotten unmade when the next pose begins. False, keeping nothing, for any other
// pose: the turn is to be made at once. The head's position does not wait: it does not depend
// on the head's own rotation.
bool PoseLeadSetHeadTurn(RpHAnimHierarchy* pSkeleton, int iSlot, const S_HeadTurnWait& s);

// The frame update's bounding-sphere centre for the slot: the root's world position in the
// model frame's space, from the frame's world matrix and the root's position as they are
// now. Only drawing reads the centre, so it is kept as these two and worked out when the
// sphere is asked for (engineGetPlayerBoundingSphere) or the players are drawn
// (engineCompletePlayerPoses); a centre set since replaces it, and it is forgotten with the
// poses (engineForgetPlayerPoses).
void PoseCentreWait(S_GameEngine* psEngine, int iSlot, const RwMatrix* pmPlacement, const RwV3d& vRoot);
