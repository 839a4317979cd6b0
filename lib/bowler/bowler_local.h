// Private to the bowling code: the other modules' services it calls.
#pragma once

#include "engine/src/plcore/plcore.h"

#include "lib/fielder/fielder.h"
#include "lib/match/pending/pending.h"
#include "lib/scene/scene.h"

// --- Services the delivery machine calls (owners' names and forms) ---

struct S_Pad;
struct S_CursorSlot;

// Ball physics: the launch velocity that carries a ball from start to target at a speed
// under gravity alone; 0 found, 1 not (out velocity zero).
int BallSolveLaunchVelocity(const RwV3d* pvTarget, const RwV3d* pvStart, float fSpeed, RwV3d* pvOut);

// Umpire: the front-foot no-ball (flag and its sound) and the replay's release stamp.
void UmpireCallNoBall(void);
void UmpireMarkReleaseTime(void);

// Rain: 1 when a rain break starts now.
int MatchTryStartRain(void);

// Cut-scenes and replays: the rain scene; the recorder's start flag.
void CutSceneRain(void);
void ReplayRecordStart(void);

// Player control and fielding: a controller's cursor on a player slot; the fielders'
// waiting animations as the bowler sets off.
typedef void (*CursorCallback)(S_CursorSlot* psSlot);
void CursorAssign(int iPlayerSlot, S_Pad* pPad, CursorCallback pfnHeading, CursorCallback pfnPosition,
                  CursorCallback pfnScale);
void CursorFollowActorHeading(S_CursorSlot* psSlot);
void FieldingKeeperStandUp(void);

// Overlay: the clock item at release; the bowling panels when a delivery is chosen.
void IgShowClockItem(void);
void IgShowBowlingOverlays(S_GameEngine* psEngine);

// Match scene (positions in engine units, angles in degrees).
S_AnimationControl* engineResetAnimationControl(S_GameEngine* psEngine, int iSlot);
void engineSetPlayerPosition(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading);
int engineMovePlayerBy(S_GameEngine* psEngine, int iSlot, float fDx, float fDz, float fTurn, float fSeconds);
RwMatrix* enginePredictBoneMatrix(S_GameEngine* psEngine, int iSlot, int iBone, float fSeconds);
int engineGetAnimationRootPosition(S_GameEngine* psEngine, RwV3d* pvOut, int iAnim, float fTime);
// Seconds of an animation: 0 outside 0..600, 0.5 when it is not loaded.
float engineGetAnimationDuration(S_GameEngine* psEngine, int iAnim);
// The animation number of the current item of a slot's current controller; -1 when none.
int engineGetPlayerCurrentAnimation(S_GameEngine* psEngine, int iSlot);
// Draws the aim marker model at a point (engine units) with a size (metres).
void engineRenderBowlingCursor(S_GameEngine* psEngine, const RwV3d* pvPos, float fSize);

// --- Inside the delivery machine ---

// Lays the computer bowler's marker path from the marker to his chosen point (aim.cpp).
void BowlingPlaceCpuMarker(S_Game* psGame);
