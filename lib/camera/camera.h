// Cameras, replays and cut-scenes. The engine cameras are built; of the rest, what exists
// are the services the start-up and the game flow call, as placeholders
// (camera_pending.cpp), and the camera list's place in the game record.
#pragma once

#include <cstdint>

struct S_Game;
struct S_GameEngine;
struct S_PlatRect;
struct RpWorld;
struct RwCamera;

// Placeholder record, still to be filled in by the camera code: the named cameras of a
// camera option file.
struct S_CameraList {
    int32_t iPending;
};
// The match camera director (allocated by the match world loader).
struct S_CameraDirector;

// A camera with a frame, a frame raster of the size and, when asked, a Z raster; NULL (and
// nothing left behind) when any of them cannot be made.
RwCamera* engineCameraCreate(int32_t iWidth, int32_t iHeight, int32_t bWithDepth);
// Destroys the camera with its frame and rasters; NULL is ignored.
void engineCameraDestroy(RwCamera* pCamera);
// A camera of the display size with frame and Z rasters, near clip 0.1 and far clip 65000,
// added to the world; NULL on failure.
RwCamera* engineCameraCreateForWorld(RpWorld* pWorld);
// Gives the camera frame and Z rasters of the rectangle's size (of its current size without
// one; of the video mode's in full screen) and a view window of width fViewWindow shaped to
// them; a size of 0 changes nothing, and a size that cannot be had falls back to the size
// the camera first had.
void engineCameraResize(RwCamera* pCamera, const S_PlatRect* psRect, float fViewWindow, float fAspect);

// Replays: recording suspension, the recorder's frame pair, playback steps and the
// director that starts automatic replays.
void ReplaySetSuspended(int iValue);
void ReplayRecordBeginFrame(S_GameEngine* psEngine);
void ReplayRecordFrame(S_GameEngine* psEngine);
void ReplayUpdate(S_Game* psGame);
void AutoReplayUpdate(S_Game* psGame);
void ReplayDirectorUpdate(S_Game* psGame);

// Asks the cut-scene director for a change-of-bowler scene at the end of the over.
void CutSceneSetBowlerChanged(int bChanged);

struct S_PadSnapshot;

// Frees every camera of the list and empties it; the count it had.
int CameraFreeOptions(S_CameraList* psList);

// Replays: the replay camera lists, the recorder and the buffer, released by the match unload.
void ReplayFreeCameraOptions(void);
void ReplayRecordOff(S_Game* psGame);
void ReplayDestroy(void);

// The cut-scene now playing, starting a scene on it, and freeing the scenes queued behind it.
struct S_CutScene;
S_CutScene* CutSceneGetCurrent(void);
void CutScenePlay(S_CutScene* psScene, int iSceneId, float fDuration);
void CutSceneFlushQueue(S_CutScene* psScene);

// The debug free camera: one step from the mouse and keyboard, or from a pad's input words.
void FreeCameraUpdate(void);
void FreeCameraUpdateFromController(const S_PadSnapshot* psInput);

// 1 while a replay plays back.
int ReplayIsPlaying(void);

// The cut-scene of a rain break, and the replay recorder's start.
void CutSceneRain(void);
void ReplayRecordStart(void);

// The replay clock (seconds), the recorder's stop after this ball, the automatic replay's
// points (seconds relative to now) and its start, the replay camera lists, the automatic
// replay's per-frame camera callback, and choosing a camera of a list by name.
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

// ---------------------------------------------------------------------------------------
// Cut-scenes between balls and overs, the camera director's step and the main camera.
struct RwV3d;
// Scenes whose end starts the next delivery (BallStartDelivery); both set the ball phase
// to finished while they play.
void CutSceneBetweenBalls(void);
void CutSceneEndOfOver(void);
// Chooses what follows a finished ball; ends in BallProcessEnd.
void CutSceneEndOfBall(void);
void CutSceneEndOfMatch(void);
// The per-frame cut-scene step.
void CutSceneUpdate(void);
// The camera director's per-frame step.
void CameraDirectorUpdate(S_CameraDirector* psDirector);
// The main camera (engine units). A zoom z gives the view window (240 / z, 0.75 × 240 / z).
void engineCameraSetZoom(S_GameEngine* psEngine, float fZoom);
float engineCameraGetZoom(S_GameEngine* psEngine);
// Moves the camera keeping its rotation; 0.
int engineCameraSetPosition(S_GameEngine* psEngine, const RwV3d* pvPos);
// Turns the camera to look along the direction with its right level; straight up or down
// it keeps the right it had.
void engineCameraSetDirection(S_GameEngine* psEngine, const RwV3d* pvDirection);
// Turns the camera towards the point; nothing when the point is the camera's position.
void engineCameraLookAt(S_GameEngine* psEngine, const RwV3d* pvTarget);
// A given camera: along the ground forward or sideways, straight up, tilted about its right
// around a pivot (its position for NULL), turned about the world's vertical (degrees).
struct RpClump;
void engineCameraMoveForward(RwCamera* pCamera, float fDistance);
void engineCameraStrafe(RwCamera* pCamera, float fDistance);
void engineCameraMoveUp(RwCamera* pCamera, float fDistance);
void engineCameraPitch(RwCamera* pCamera, const RwV3d* pvPivot, float fDegrees);
void engineCameraYaw(RwCamera* pCamera, float fDegrees);
// Turns a model's frame about an axis (degrees).
void engineObjectRotate(RpClump* pObject, const RwV3d* pvAxis, float fDegrees);
// Ends playback and clears the replay buffer; the recorder's phase.
void ReplayClear(S_GameEngine* psEngine);
void ReplaySetRecordPhase(S_Game* psGame, int iPhase);

// ---------------------------------------------------------------------------------------
// Named shots, the match world's render passes, projection and the free camera's zoom.
struct RwV3d;
struct S_GameSettings;

// One shot of a camera option file (engine units).
struct S_CameraShot {
    int32_t GOID_position;   // followed object; -1 fixed at pos, -2 keep the position
    float pos[3];
    int32_t GOID_target;     // object looked at; -1 the fixed point target
    float target[3];
    float FOV;               // zoom: view window half-width = 240 / zoom
    float TargetDXYZ[3];
    int32_t direction;
    int32_t blendMode;
    float blendDuration;     // seconds
    int32_t dampenMode;
    float dampenValue;
    int32_t Blur;
    int16_t FogType;
    float FogDepth;
};
// The shot of the first camera of that name in the list, or NULL.
S_CameraShot* CameraFind(S_CameraList* psList, const char* pszName);

// The near clip for the camera shown (first step of a rendered frame), and near 0.1 and
// far 650 again (the last step).
void CameraUpdateNearClip(S_GameEngine* psEngine);
void CameraSetClipPlanes(S_GameEngine* psEngine);
// 1 when the camera shown is "BattingCamera".
int CameraIsBattingCamera(S_GameEngine* psEngine);
// Render states from the display options.
void SetTextureFilterOption(void);
void ApplyShadingAndFilterOptions(const S_GameSettings* psSettings);
// The match world's passes, drawn inside the main camera's update. RenderStadium's flag
// asks for no player shadows.
void RenderSky(S_GameEngine* psEngine);
void RenderSkyExtra(S_GameEngine* psEngine);
void RenderStumps(S_GameEngine* psEngine);
void RenderPitch(S_GameEngine* psEngine);
void RenderPitchAds(S_GameEngine* psEngine);
void RenderStadium(S_GameEngine* psEngine, int bNoPlayerShadows);
void RenderBall(S_GameEngine* psEngine);
void RenderRope(S_GameEngine* psEngine);
// The free camera's zoom (480 at start).
float FreeCameraGetZoom(void);
// The height offset (engine units) of ground decal layer 0 to 4; 0 outside.
float GetGroundLayerHeight(int iLayer);
// Projects a point (metres) through the camera to whole raster coordinates; 1 when it lies
// in front of the camera, else 0 with the coordinates mirrored (W - X, H - Y). Nothing is
// written for a NULL camera or point or a camera without a raster.
int engineProjectToScreen(RwCamera* pCamera, const RwV3d* pvPoint, int* piX, int* piY);
// The same, but a point behind the camera lands at (-10000, -10000).
int engineProjectToScreenOrOff(RwCamera* pCamera, const RwV3d* pvPoint, int* piX, int* piY);
// The match introduction, played when the start-of-match screen lets the match begin; its
// end starts the first delivery (BallStartOverDelivery).
void CutSceneMatchIntro(void);

// ---------------------------------------------------------------------------------------
// Scene objects and the start positions of field-setting and cut-scene files.
struct S_TextFile;
// Player slots a file may place: the fielders (3 to 11) and the keeper (12).
constexpr int kSceneFirstFielderSlot = 3;
constexpr int kSceneKeeperSlot = 12;
// The game-object id of a scene file's object name; -2 for a name it does not know.
int SceneObjectIdFromName(const char* pszName);
// The animation number of a file name ("Slip01.anm"): exact first, then ignoring case; -1.
int FindAnimationByName(const char* pszName);
// One "Player <object> ... StartXZ <x> <z> ... NumAnim <count> <animation>" record.
struct S_StartRecord {
    char szObject[64];   // the object's name (cut to 63 characters)
    int32_t iObjectId;   // SceneObjectIdFromName of the object
    int32_t bPlace;      // x and z were finite numbers
    float rX, rZ;
    int32_t bOneAnim;    // the count after "NumAnim" was "1"
    int32_t iAnim;       // FindAnimationByName of the animation
};
// Reads the next record of an open text; 0 when the text ends before a whole record.
int CutSceneReadRecord(S_TextFile* psFile, S_StartRecord* psRecord);
// Reads every "Player" record of the file (its '/' become '\' in place) into the arrays by
// player slot, fielders and keeper only; a file that cannot be read stores nothing. 0.
int CutSceneReadStartPositions(char* pszPath, float* pfXs, float* pfZs, int32_t* piAnims);
// The same over a text already open; the number of records stored.
int CutSceneReadStartPositionsFrom(S_TextFile* psFile, float* pfXs, float* pfZs, int32_t* piAnims);
