// Animation controllers of the player slots: the queue of animation items each player plays,
// their flags, the root-move state a controller carries and the description of the pose the
// controller built (for the replay). Included by scene.h; the operations are declared there.
#pragma once

#include <cstdint>

#include "engine/src/plcore/plcore.h"

struct RpHAnimHierarchy;

// Item flags, as callers pass them. Bits not listed have no effect in the controller.
enum : uint32_t {
    AC_TOFIRST = 0x0001,     // at the end, jump back to the first item of the queue
    AC_CYCLE = 0x0002,       // repeat the item, keeping the overshoot
    AC_PLAY = 0x0004,        // no effect in the controller; set on nearly every item
    AC_PAUSE = 0x0008,       // hold the last frame at the end
    AC_LOOP = 0x0010,        // at the end, back to time 0 without re-placing the player
    AC_UNPAUSE = 0x0080,     // when queued, the item before loses AC_PAUSE
    AC_UNCYCLE = 0x0100,     // when queued, the item before loses AC_CYCLE
    AC_NOBLEND = 0x0200,     // a repeating item does not blend from its own last frame
    AC_FROZEN = 0x0408,      // both bits: the item's time does not advance
    ASS_MIRROR = 0x0800,     // the pose is mirrored left to right
    AC_MIRROR = ASS_MIRROR,
    AC_INPLACE = 0x1000,     // the root's x and z translation is zeroed after posing
    AC_PINNED = 0x2000       // the root is kept over the first item's start position
};

// Controller states.
enum : int32_t {
    AC_STATE_NEW = 0,
    AC_STATE_BEGUN = 16,
    AC_STATE_PLAYING = 17,
    AC_STATE_REPEATED = 18,
    AC_STATE_RESTARTED = 20
};

struct S_AnimationControlItem {
    int32_t iAnim;
    int32_t iBatAnim;       // the animation whose bat keys drive the bat: iAnim for slots 0 and 1, else -1
    uint32_t uFlags;
    float fBlendTime;       // blend into this item, seconds
    int32_t iRepeats;
    float fStartAngle;      // absolute heading, degrees, in (-180, 180]
    RwV3d vStartPos;        // (x, 0, z); only the first item's is used
    S_AnimationControlItem* pNext;
    S_AnimationControlItem* pPrev;
};

// The running root move and its accumulators; handed whole to the next controller.
struct S_RootMove {
    int32_t bMoveStarted;
    int32_t iMoveMode;      // -1 no move, 1 a move runs
    float fMoveTime;
    RwV3d vMove;
    RwV3d vMoveLeft;
    float fMoveTurn;
    float fMoveTurnDone;
    RwV3d vMoveDone;
    float fMoveTimeLeft;
    float fMoveRootSpeed;
    float fMoveProgress;
    int32_t bMoveTracked;
    int32_t iMoveBone;
    RwV3d vMoveTarget;
    int32_t iMoveMethod;
};

struct S_AnimationControl {
    int32_t iState;
    float fSpeed;           // playback speed factor; 1 when made
    float fBlendTime;       // next controller: length of the change-over blend
    float fBlendLeft;       // next controller: blend time still to run
    RpHAnimHierarchy* pPrevPose;   // posed with the item before the current one
    RpHAnimHierarchy* pNextPose;   // posed with the next controller's first item
    S_RootMove sMove;
    float fTime;            // seconds into the current item
    S_AnimationControlItem* pCurrent;
    S_AnimationControlItem* pFirst;
    S_AnimationControlItem* pLast;
};

// The pose the controller built for one player, as the replay records it.
struct S_ReplayPose {
    int32_t bItemBlend;
    int32_t bChangeOverBlend;
    float fItemBlend;
    float fChangeOverBlend;
    float fPrevRotation;
    float fNextRotation;
    int32_t iAnim;
    int32_t iPrevAnim;
    int32_t iNextAnim;
    float fTime;
    float fPrevTime;
    float fNextTime;
    int32_t bMirrored;
    int32_t bPrevMirrored;
    int32_t bNextMirrored;
};
static_assert(sizeof(S_ReplayPose) == 60, "fifteen words");

// The pose description of the last pose step.
const S_ReplayPose* engineGetReplayPose(void);
