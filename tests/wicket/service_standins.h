// Test stand-ins for the services of modules not built yet that the wickets and the umpires
// call (fielding, replays, cameras, overlay, commentary, parts of the match scene). Each
// notes its call like a placeholder does (PendingCallCount) and answers from
// StandInServices(). They are weak, so a real service or placeholder linked in wins.
#pragma once

#include "engine/src/plcore/plcore.h"

struct S_StandInServices {
    int bWeakReflection;
    int bNeedThirdUmpire;
    int bCaughtFlag;
    int bBoundary;
    RwV3d vIntercept;
    float fReplayTime;
    int aiAnim[15];         // each player slot's animation, -1 none
    float afAnimTime[15];   // seconds into it
    int bUserFieldingCamera;
    // Running between the wickets.
    int bManualFielding;
    int iActiveFielder;
    float fInterceptTime;
    int bBlocksRun;
    int bSearchFlag;
    int bLastBallOfInnings;
    void (*pfnReplayEndHandler)(void);   // the replay end handler set last
};

S_StandInServices& StandInServices(void);
// Clears the services' answers and the noted calls.
void StandInReset(void);

struct S_GameEngine;
// A zeroed scene record installed as the game's (frame time 1/30 s, ball at rest), the
// match record's per-ball fields cleared, direction +1, wickets reset, phase delivered.
S_GameEngine* StandInMatch(void);
