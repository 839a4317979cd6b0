// The player team in the scene: the fifteen people of the match (or the one figure of the
// player viewer) as one engine team held by the scene record. Builds the team's shared
// dictionary of body elements from an element table, sets up each player slot with its
// frames, skeleton and elements, switches players on and off, steps and draws the whole
// team with its own light colours and the two batsmen's bats, and takes it all down again.
// The team, the bats and the kit dictionaries belong to the scene record from
// engineCreateTeam to engineDestroyTeam.
#pragma once

#include <cstdint>

struct S_GameEngine;
struct RpTeam;
struct RpTeamPlayer;
struct RpTeamDictionary;
struct RpHAnimHierarchy;
struct RwFrame;
struct RwV3d;

// One row of an element table: which model goes where in the team's dictionary.
struct S_TeamElementRow {
    int32_t iElement;     // dictionary entry
    int32_t iLevel;       // entry slot: 0 to 2 levels of detail, 6 the shadow geometry
    const char* pszFile;  // model file below the models folder; NULL or empty for none
    int32_t iType;        // element type (2: skinned)
};

// Locks of the team around each kind of change (the team rebuilds its render lists once
// per lock): elements; activity; the shadow ground; the team's end.
constexpr uint32_t kTeamLockParts = 0x02;
constexpr uint32_t kTeamLockActivity = 0x46;
constexpr uint32_t kTeamLockGround = 0x40;
constexpr uint32_t kTeamLockDestroy = 0xFF;

// Builds the player team into the scene record (with the first kit dictionary current when
// both kits are loaded) and gives the players their light colours; the team, or NULL.
RpTeam* engineCreateTeam(S_GameEngine* psEngine);
// Destroys the bats, the shadow frames, the dictionary, the team and both kit dictionaries;
// the destroyed-team flag becomes -1. NULL does nothing.
void engineDestroyTeam(S_GameEngine* psEngine);

// A dictionary of n entries from the n x (L + 1) rows of the table: every named model that
// loads from the models folder (a whole data path ending in a backslash) goes in at its
// entry and slot, made dual-pass over "dual_dummy" of the current texture dictionary; the
// others leave empty elements. The skeleton of the first model read comes back in
// *ppSkeleton (the caller destroys it), NULL when none carried one. NULL when the dictionary
// cannot be made.
RpTeamDictionary* engineBuildTeamDictionary(S_GameEngine* psEngine, RpHAnimHierarchy** ppSkeleton, int iElements,
                                            int iLevels, const char* pszFolder, const S_TeamElementRow* pasTable);
// Sets up player slot (GOID & 0xFF) of the team: the slot record's defaults, the k element
// ids (a negative id leaves its element slot empty but is recorded), the placement, scale and
// skeleton frames over a copy of the skeleton, posed in animation 0. The player, or NULL
// when animation 0 is not loaded (the player stays as made) or the slot does not exist.
RpTeamPlayer* engineCreateTeamPlayer(S_GameEngine* psEngine, int iGoid, int iCount, const int* piIds, RpTeam* pTeam,
                                     RpHAnimHierarchy* pSkeleton);
// Puts the non-negative ids in their element slots and records them; the player, or NULL
// while the destroyed-team flag is set (nothing changes).
RpTeamPlayer* engineSetPlayerParts(S_GameEngine* psEngine, int iSlot, int iCount, const int* piIds);
// Switches the player's drawing, shadow and level-of-detail choice on (1) or off (0).
void engineSetPlayerActive(S_GameEngine* psEngine, int iSlot, int bOn);
int engineIsPlayerActive(S_GameEngine* psEngine, int iSlot);
// Advances every player's skeleton by that many seconds and updates its matrices.
void engineStepTeamAnimations(S_GameEngine* psEngine, float fSeconds);
// One frame of every player's animation controller, in slot order; 1.
int engineUpdateAllAnimationControls(S_GameEngine* psEngine, float fSeconds);
// Draws the team with the players' light colours, then the bats of the active batsmen; 1.
// Called between the main camera's begin and end update.
int engineRenderTeam(S_GameEngine* psEngine);
// The player's placement frame (the root of his three frames), NULL without one.
RwFrame* engineGetPlayerFrame(S_GameEngine* psEngine, int iSlot);
// How far the player is from the camera's attention: in [0, 1), growing with distance and
// with the angle off the view direction, shrinking with the zoom.
float engineGetPlayerLODMeasure(S_GameEngine* psEngine, int iSlot);
// Places the player's root over (x, z) at his current height, facing the heading (degrees),
// and makes the heading his current item's start angle.
void engineSetPlayerPositionAndAngle(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading);
// Queues an animation on the player's next controller, turned so that it starts where the
// last queued item ends, with its own blend time (seconds). Nothing without a next controller.
void engineQueueNextAnimationAligned(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags, float fBlend);
