// A headless striker for the stroke tests: a scene whose animation controllers and bat are
// scripted here, the real ball, bowling and batting modules, and the demo tuning and shot
// files read from the source tree.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/batsman/batsman.h"
#include "lib/batsman/stroke_local.h"

struct S_Pad;
struct CRICKETPLAYER;

struct S_AnimRequest {
    int iSlot;
    int iAnim;
    int iFlags;
    float fAngle;
    bool bAligned;
    bool bBlend;
};

struct S_SceneLog {
    std::vector<S_AnimRequest> asRequests;
    std::vector<float> afSpeeds;
    float fMovedX = 0.0f;       // engine units of the last engineMovePlayerBy
    int iMoves = 0;
    RwV3d vSetPosition = {0.0f, 0.0f, 0.0f};
    int iSetPositions = 0;
    int iReset = 0;
};
S_SceneLog& SceneLog(void);

// Where the scripted stroke puts the bat handle at the contact frame (metres), and the
// height of the whole bat model.
struct S_BatScript {
    RwV3d vHandle = {-0.15f, 0.95f, 8.3f};
};
S_BatScript& BatScript(void);

// Resets the world for a delivery: overs limit (-1 unlimited), difficulty, direction.
S_GameEngine* ResetStrokeWorld(unsigned uSeed, int iOversLimit, int iDifficulty, int iZDir = 1);
CRICKETPLAYER* MakeStriker(bool bLeftHanded);
CRICKETPLAYER* MakeBowler(int iType);
S_Pad* StrikerPad(void);
// Sets the pad's buttons and left stick (-128..127) for this frame, with nothing held the
// frame before.
void PadSet(S_Pad* pPad, uint32_t uButtons, int iStickX = 0, int iStickY = 0);
// The buttons held now count as held the frame before too.
void PadAge(S_Pad* pPad);

// Bowls a ball from the bowler's end to pitch at vPitch at fSpeed m/s; the striker waits
// in his ready state.
void Bowl(const RwV3d& vPitch, float fSpeed);
// One frame: the ball, the striker and the scripted animation clock.
void StepFrame(void);
// The slot's scripted animation and its time.
int SceneAnim(int iSlot);
float SceneAnimTime(int iSlot);
// Loads the demo tuning and shot files (once).
void LoadDemoConfigs(void);
