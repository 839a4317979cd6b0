// Shared set-up of the delivery-machine tests: a match with a bowler and a striker, a
// scene record with a live ball, throw records with known timings, controllers that the
// tests press, and stand-ins for the scene, overlay, rain and replay services that
// record what the delivery machine asked of them.
#pragma once

#include <string>
#include <vector>

#include "lib/bowler/bowler.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"

struct S_DeliveryServices {
    int iRainTries = 0;
    int bRainStarts = 0;          // what MatchTryStartRain answers
    int iRainScenes = 0;
    int iReplayStarts = 0;
    int iKeeperStandUps = 0;
    int iClockItems = 0;
    int iBowlingOverlays = 0;
    int iCurrentAnim = -1;        // what engineGetPlayerAnimation answers
    bool bHandBone = true;        // enginePredictBoneMatrix answers a matrix
    std::vector<int> aiQueued;    // animations queued on the bowler
    std::vector<float> afMove;    // engineMovePlayerBy: dx, dz, turn, seconds per call
    int iCursorSlot = -99;        // the slot CursorAssign bound
    std::vector<int> aiPredictedBones;    // enginePredictBoneMatrix: the bones asked for
    std::vector<float> afPredictedTimes;  // and how far ahead
    // A bowler whose animations can be played ahead: his controller restarts, and his feet
    // (bones 19 and 23) come down this far ahead of where he is placed, along his run.
    bool bPoseFeet = false;
    float fFootAheadM = 0.0f;
};
S_DeliveryServices& Services(void);

// Clears the match, game and scene records and the stand-ins; seeds the random draws.
// The scene record has a ball set up; frame time 1/30 s.
S_GameEngine* ResetDeliveryWorld(unsigned uSeed = 4321);
// The current bowler of type iType (with full skills) and a right- or left-handed striker.
CRICKETPLAYER* SetBowler(int iType);
CRICKETPLAYER* SetStriker(bool bLeftHanded);
// Human controllers for the bowling and the batting side.
S_Pad* BowlerPadOn(void);
S_Pad* StrikerPadOn(void);
// This frame's buttons on a pad: pressed now (not down a frame ago) or held since before.
void PadPress(S_Pad* pPad, uint32_t uButtons);
void PadHold(S_Pad* pPad, uint32_t uButtons);
void PadRelease(S_Pad* pPad);

// Every throw record: two animations before the release one (1 s each in the stand-in) and
// the release at frame 15, so the run-up is 2.5 s.
constexpr float kTestRunUpS = 2.5f;
void SetTestThrowRecords(void);

// Sets up a delivery and steps frames until the state is reached (or iMaxFrames pass);
// returns the frames stepped.
void StartDelivery(void);
int StepUntilState(int iState, int iMaxFrames = 2000);
void StepFrame(void);
