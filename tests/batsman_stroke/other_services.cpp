// Services of fielding, replays, the overlay, commentary and the scene that the linked
// modules call and that have no placeholder of their own yet. Weak, so that a placeholder
// or the real service replaces them as soon as it exists; none of them is reached by the
// stroke tests.
#include "engine/src/plcore/plcore.h"

struct S_Ball;
struct S_CameraList;
struct S_Game;
struct S_GameEngine;
typedef void (*ReplayCameraCallback)(void);

#define STANDIN __attribute__((weak))

STANDIN void BallFollowHand(S_Ball*, float) {}
STANDIN int CameraSet(S_CameraList*, const char*) { return 0; }
STANDIN void GameAudioRunningTick(void) {}
STANDIN void GameAudioCloseToStumps(void) {}
STANDIN int FieldingBlocksRun(void) { return 0; }
STANDIN void FieldingCheckBatsmenSafe(void) {}
STANDIN int FieldingGetActiveFielder(void) { return 0; }
STANDIN int FieldingGetCaughtFlag(void) { return 0; }
STANDIN RwV3d* FieldingGetInterceptPoint(RwV3d* pvOut) { return pvOut; }
STANDIN float FieldingGetInterceptTime(void) { return 0.0f; }
STANDIN int FieldingGetWeakReflection(void) { return 0; }
STANDIN int FieldingIsBoundary(void) { return 0; }
STANDIN int FieldingIsManual(void) { return 0; }
STANDIN void FieldingMoveBowlerToStumps(void) {}
STANDIN int FieldingNeedThirdUmpire(void) { return 0; }
STANDIN int FieldingResetFielder(void) { return 0; }
STANDIN int FieldingSearchFlag(void) { return 0; }
STANDIN int IgIsUserFieldingCameraActive(void) { return 0; }
STANDIN void IgSetPitchStripVisible(int) {}
STANDIN void IgSetRunningOverlay(int) {}
STANDIN void IgSetUserFieldingCamera(int) {}
STANDIN int LastBallOfInnings(void) { return 0; }
STANDIN void PlayerCtrlSetSlotOff(int) {}
STANDIN void PlayerCtrlSetSlotOn(int) {}
STANDIN void ReplayClearAutoPoints(void) {}
STANDIN S_CameraList* ReplayGetAutoReplayCameras(void) { return nullptr; }
STANDIN float ReplayGetTime(void) { return 0.0f; }
STANDIN S_CameraList* ReplayGetUserCameras(void) { return nullptr; }
STANDIN void ReplayRecordStop(void) {}
STANDIN void ReplaySetAutoBegin(S_GameEngine*, int, float) {}
STANDIN void ReplaySetAutoEnd(S_GameEngine*, int, float) {}
STANDIN void ReplaySetAutoPause(S_GameEngine*, int, float, float) {}
STANDIN void ReplaySetAutoRewind(S_GameEngine*, int, float) {}
STANDIN void ReplaySetCameraCallback(ReplayCameraCallback) {}
STANDIN void ReplayQueueAutoReplay(S_Game*, int, int) {}
STANDIN void engineRenderStumpPart(S_GameEngine*, int, int, const RwMatrix*) {}
