// Private to the umpires: services of other modules that the umpire code calls. Their
// owners' headers do not carry them yet; the declarations here are the owners' names and
// forms, to be dropped once those headers declare them.
#pragma once

#include "engine/src/plcore/plcore.h"

struct S_Game;
struct S_GameEngine;
struct S_CameraList;

// Fielding: a close run-out for the third umpire, the caught flag, the boundary flags and
// the chosen fielder's intercept point (metres).
int FieldingNeedThirdUmpire(void);
int FieldingGetCaughtFlag(void);
int FieldingIsBoundary(void);
RwV3d* FieldingGetInterceptPoint(RwV3d* pvOut);

// Replays and cameras: the replay clock (seconds), the recorder's stop after this ball, the
// automatic replay's points (seconds relative to now), its start, the replay camera lists,
// the per-frame camera callback of the automatic replay, and choosing a camera by name.
float ReplayGetTime(void);
void ReplayRecordStop(S_Game* psGame);
void ReplayClearAutoPoints(void);
void ReplaySetAutoBegin(S_GameEngine* psEngine, int iPoint, float fSeconds);
void ReplaySetAutoEnd(S_GameEngine* psEngine, int iPoint, float fSeconds);
void ReplaySetAutoRewind(S_GameEngine* psEngine, int iPoint, float fSeconds);
void ReplaySetAutoPause(S_GameEngine* psEngine, int iPoint, float fSeconds, float fPause);
void ReplayStartAuto(S_Game* psGame, int iPoint, int iFlag);
S_CameraList* ReplayGetUserCameras(void);
S_CameraList* ReplayGetAutoReplayCameras(void);
typedef void (*ReplayCameraCallback)(void);
void ReplaySetCameraCallback(ReplayCameraCallback pfnCallback);
int CameraSet(S_CameraList* psList, const char* pszName);

// Overlay: the user fielding camera, the running panel, the bowling overlays and the pitch
// strip of an lbw replay.
int IgIsUserFieldingCameraActive(void);
void IgSetUserFieldingCamera(int iOn);
void IgSetRunningOverlay(int iOn);
void IgSetPitchStripVisible(int iVisible);

// Commentary: the ball passed close to the stumps.
void CommentaryNearStumps(void);
