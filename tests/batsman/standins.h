// What the batting tests put in place of the services batting calls in other modules and
// in its own parts not built yet: each answers from the values below, which a test sets.
#pragma once

#include <string>
#include <vector>

#include "engine/src/plcore/plcore.h"

struct S_Pad;

struct S_BattingWorld {
    int iOversLimit = -1;
    int iDifficulty = 0;
    int iBallPhase = 0;
    int iGameState = 9;
    int bPractice = 0;
    int bSpinner = 0;
    int iStyleClass = 5;
    int bBowlerWaiting = 0;
    RwV3d vAim = {0.0f, 0.0f, 0.0f};
    float fMissChance = 0.0f;
    int iInjuryNone = 0;
    RwV3d avPlayerPos[15] = {};      // engine units
    // The five in-ground points per record: bat end, two feet (bone positions) and the
    // toe offsets come from the bone positions turned by an identity matrix.
    RwV3d avBatEnd[2] = {};
    RwV3d avFoot[2][2] = {};         // [record][0 right foot, 1 left foot], metres
    RwMatrix mBone = {{1.0f, 0.0f, 0.0f}, 0, {0.0f, 1.0f, 0.0f}, 0, {0.0f, 0.0f, 1.0f}, 0,
                      {0.0f, 0.0f, 0.0f}, 0};   // every bone's orientation
    std::vector<std::string> asCalls;   // names of the services called, in order
    struct Cursor {
        int iSlot;
        S_Pad* pPad;
        bool bHeadingForBatsman;
    };
    std::vector<Cursor> asCursors;
    std::vector<S_Pad*> apReleased;
};

S_BattingWorld& World(void);
void ResetWorld(void);
