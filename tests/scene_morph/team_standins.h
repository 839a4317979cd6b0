// A team of one player for the face-morph tests: the head the player wears and the lock
// flags the morph step leaves.
#pragma once

#include "engine/plugin/team/team.h"

struct MorphTeamStandIn {
    RpAtomic* pHead = nullptr;   // level-0 atomic of the entry in element slot 1
    RwInt32 iHeadEntry = 3;      // -1: the player wears nothing there
    RwUInt32 uLockFlags = 0;     // every flag any lock asked for
    int iLocks = 0;
    int iUnlocks = 0;
};
MorphTeamStandIn& TheMorphTeam(void);
// A non-NULL team pointer for the scene record.
RpTeam* MorphStandInTeam(void);
