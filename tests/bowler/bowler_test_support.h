// Shared set-up of the bowling tests: a match record with a bowler and a striker in play,
// a scene record whose animation-name table is filled, and the stand-ins for the services
// of modules not built yet (fielding, the scene's animation controllers, the match clock).
// The ball phase and the practice switch are stood in for too, so that the tests do not
// drag in the whole ball flow and match set-up with everything they call.
#pragma once

#include <string>
#include <vector>

#include "lib/bowler/bowler.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"

// What the stand-ins answer and what they saw.
struct S_TestServices {
    int bOneDay = 0;                  // MatchIsOneDay
    float fFieldingTime = 0.0f;       // FieldingGetFieldingTime
    std::vector<int> aiCelebrations;  // FieldingCelebrate kinds in order
    // Animation calls on the bowler: "queue <anim> <flags>", "next", "remove <anim> -> <r>".
    std::vector<std::string> asAnimCalls;
    int iRemoveResult = -1;           // what engineRemoveAnimation answers
    int bPractice = 0;                // MatchSetupIsPractice
    int iBallPhase = 0;               // BallGetPhase
};
S_TestServices& TestServices(void);

// Clears the match and game records and the stand-ins; seeds the random draws.
void ResetBowlingWorld(unsigned uSeed = 1234);

// The bowling-card entry k (0..10) of innings 0, made the current bowler with that type.
CRICKETPLAYER* SetCurrentBowler(int iType, int k = 0, int iId = 101);
// The batting-card entry 0 of innings 0 made the striker, left- or right-handed.
CRICKETPLAYER* SetStriker(bool bLeftHanded, int iId = 1);

// A scene record whose animation-name table holds the scene's 473 names (or is empty).
S_GameEngine* TestEngine(bool bWithNames = true);
