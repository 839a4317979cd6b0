// Cameras, replays and cut-scenes: the engine cameras, the camera director with its
// smoothed object positions, the camera option files with the named cameras, clip planes,
// ground layers, the batsman look camera and the stump-camera shake, the scene-file
// objects, the scene files with the scene table, the free and replay cameras, the replay
// recorder with its playback and the replay director, the world passes, the cut-scene
// playback and the choice of scenes by match event.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/src/plcore/plcore.h"

struct S_Game;
struct S_GameEngine;
struct S_PlatRect;
struct RpWorld;
struct RwCamera;

// The named cameras of a camera option file, in file order. The records are the list's
// (engine memory) until CameraFreeOptions.
constexpr int kCameraListCapacity = 20;
constexpr int kCameraNameBytes = 32;
struct S_CameraOption;
struct S_CameraList {
    int32_t iCount;
    S_CameraOption* apOptions[kCameraListCapacity];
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
struct S_ReplayPose;
struct RtQuat;

// Frees every camera of the list and empties it; the count it had.
int CameraFreeOptions(S_CameraList* psList);

// Replays: the replay camera lists, the recorder and the buffer, released by the match unload.
void ReplayFreeCameraOptions(void);
void ReplayRecordOff(S_Game* psGame);
void ReplayDestroy(void);

// ---------------------------------------------------------------------------------------
// Cut-scene playback: one scene of the scene table plays at a time, its cast walking their
// animations from the scene's start points and its cameras cutting in at their times; a
// chain of follow-on scenes may wait behind it. Callbacks decide what each end, skip or
// frame does. Main thread only.
struct S_CutScene;
struct S_CutSceneCast;
struct S_CutSceneCameras;
typedef void (*CutSceneCallback)(void);
typedef void (*CutSceneEndCallback)(S_CutScene* psScene);
typedef int (*CutSceneDoneTest)(void);

// The id of the empty scene, played without a file or cast.
constexpr int kCutSceneEmpty = 1;
// Durations at or above this never end by time.
constexpr float kCutSceneEndless = 999998.0f;
// The timed callback's time while none is set.
constexpr float kCutSceneNoTime = 100000.0f;

struct S_CutScene {
    S_CutSceneCast* pCast;          // the playing cast once the scene's file is loaded
    int32_t iSceneId;               // 0 to 143
    float fDuration;                // seconds; below 0 finished at once
    float fElapsed;                 // seconds
    int32_t bMirror;                // a follow-on to be played mirrored
    S_CutScene* psNext;             // the first follow-on (engine memory), or NULL
    CutSceneCallback pfnStart;      // when a follow-on becomes the playing scene
    CutSceneEndCallback pfnEnd;     // when the scene finishes
    CutSceneCallback pfnTimed;      // every step once the elapsed time passes fTimedTime
    float fTimedTime;
    CutSceneCallback pfnSkip;       // when the player skips the scene (PAD_X)
    CutSceneCallback pfnFrame;      // at the end of every step
    CutSceneDoneTest pfnDone;       // non-zero when the scene may end
};

// The scene record now playing (one for the game) and the playing cast (its count is 0
// while no scene with players plays).
S_CutScene* CutSceneGetCurrent(void);
S_CutSceneCast* CutSceneGetActive(void);
// Makes the id the playing scene for that many seconds (a scene file's Duration replaces
// it); the queue is freed, the callbacks cleared.
void CutScenePlay(S_CutScene* psScene, int iSceneId, float fDuration);
// Appends a follow-on to the chain; the record, whose callbacks the caller sets (NULL when
// no memory is left).
S_CutScene* CutSceneQueue(S_CutScene* psScene, int iSceneId, float fDuration, int bMirror);
void CutSceneSetStartCallback(S_CutScene* psScene, CutSceneCallback pfn);
void CutSceneSetEndCallback(S_CutScene* psScene, CutSceneEndCallback pfn);
void CutSceneSetTimedCallback(S_CutScene* psScene, CutSceneCallback pfn, float fTime);
void CutSceneSetSkipCallback(S_CutScene* psScene, CutSceneCallback pfn);
void CutSceneSetFrameCallback(S_CutScene* psScene, CutSceneCallback pfn);
void CutSceneSetDoneTest(S_CutScene* psScene, CutSceneDoneTest pfn);
// Frees every follow-on and ends the playing scene (duration 0).
void CutSceneFlushQueue(S_CutScene* psScene);
// The start time of camera n of the playing scene; kCutSceneNoTime when it has none.
float CutSceneCameraStartTime(S_CutScene* psScene, int iCamera);
// Turns the playing scene half a circle about the vertical (for the playing direction -1).
void CutSceneMirror(S_CutScene* psScene);
// Copies the loaded scene of that block id into the playing cast (or leaves it empty) and
// marks the engine as playing a cut-scene; the cast's count.
int CutSceneStart(S_CutScene* psScene, int iBlockId);
// Ends the cast: root lengths back to normal, fog off, the cast emptied.
void CutSceneStop(S_CutScene* psScene);
// The camera of the playing scene for the cast clock, and the cast's step.
void CutSceneCameraUpdate(S_CutScene* psScene, const S_CutSceneCameras* psCameras);
void CutSceneCastUpdate(S_CutScene* psScene, float fSeconds);

// ---------------------------------------------------------------------------------------
// The choice of scenes by match event and the sequences between balls.
struct CRICKETPLAYER;
struct CRICKETMATCH;
// What the commentary and the overlay read of the ball's scenes; refilled at each end of ball.
struct S_CutSceneInfo {
    CRICKETPLAYER* pOut;        // the batsman out on this ball (or the one named out)
    CRICKETPLAYER* pOther;      // the other batsman
    CRICKETPLAYER* pNext;       // the next batsman in, or NULL
    int32_t bBowlerChanged;     // a change-of-bowler scene at the end of the over
    int32_t iFowScene;          // fall-of-wicket scene, 0 none
    int32_t iMilestoneScene;    // celebration scene, 0 none
};
S_CutSceneInfo* CutSceneGetInfo(void);
// What the choosers read, at the moment of choosing.
struct S_CutSceneInputs {
    int32_t bPace;              // the bowler bowls pace
    int32_t bRightArm;
    int32_t bOverSide;          // right-arm over or left-arm round the wicket
    int32_t bRightHanded;       // a striker who bats right-handed
    int32_t iDirection;         // the venue's facing: 0 n, 1 ne, ... 7 nw
};
S_CutSceneInputs CutSceneReadInputs(void);
// The facing class of a venue id (0 for any id not listed).
int CutSceneDirectionClass(int iStadium);
// The scene choosers (scene table ids; 0 none).
int CutSceneChooseFiller(void);
int CutSceneChooseWalkOut(const S_CutSceneInputs& s);
int CutSceneChoosePriorToStart(const S_CutSceneInputs& s);
int CutSceneChooseMilling(const S_CutSceneInputs& s);
int CutSceneChooseEndOfOver(const S_CutSceneInputs& s);
int CutSceneChooseChangeBowler(const S_CutSceneInputs& s);
int CutSceneChooseEndOfMatch(void);
int CutSceneChooseOldBatsman(const S_CutSceneInputs& s, int iRuns);
int CutSceneChooseNewBatsman(const S_CutSceneInputs& s);
// By dismissal kind; the replay sign is the playing direction times the replay side.
int CutSceneChooseFallOfWicket(const S_CutSceneInputs& s, int iKind, int iReplaySign);
// The striker's runs before the ball and the ball's runs; only for a ball the bat met.
int CutSceneChooseMilestone(int iBefore, int iRuns, int bBatTouched);
// The umpire's signal for the ball's extras or boundary; 0 none.
int CutSceneChooseSignal(const CRICKETMATCH* pMatch);
// The in-game menu's wait before the match starts (the intro's scene becomes a 7 s wait).
void CutSceneStartMatchDelay(void);
// Where a player waits, out of view, until his start (engine units).
constexpr float kCutScenePark = 80.0f;   // x and z

// The debug free camera: one step from the mouse and keyboard, or from a pad's input words.
void FreeCameraUpdate(void);
void FreeCameraUpdateFromController(const S_PadSnapshot* psInput);

// 1 while a replay plays back.
int ReplayIsPlaying(void);

// The cut-scene of a rain break, and the replay recorder's start.
void CutSceneRain(void);
void ReplayRecordStart(void);

// The replay clock (seconds), the recorder's stop after this ball, the automatic replay's
// points (seconds relative to now) and its queueing, the replay camera lists, the automatic
// replay's end handler, and choosing a camera of a list by name.
float ReplayGetTime(void);
void ReplayRecordStop(void);
void ReplayClearAutoPoints(void);
void ReplaySetAutoBegin(S_GameEngine* psEngine, int iPoint, float fSeconds);
void ReplaySetAutoEnd(S_GameEngine* psEngine, int iPoint, float fSeconds);
void ReplaySetAutoRewind(S_GameEngine* psEngine, int iPoint, float fSeconds);
void ReplaySetAutoPause(S_GameEngine* psEngine, int iPoint, float fSeconds, float fPause);
void ReplayQueueAutoReplay(S_Game* psGame, int iPoint, int iCount);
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
// The camera director's per-frame step (below).
int CameraDirectorUpdate(S_CameraDirector* psDirector);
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
struct S_CameraOption {
    char CameraName[kCameraNameBytes];
    S_CameraShot sShot;
};
// The shot of the first camera of that name in the list, or NULL.
S_CameraShot* CameraFind(S_CameraList* psList, const char* pszName);

// The near clip for the camera shown (first step of a rendered frame), and near 0.1 and
// far 650 again (the last step).
void CameraUpdateNearClip(S_GameEngine* psEngine);
void CameraSetClipPlanes(S_GameEngine* psEngine);
// 1 when the camera shown is "BattingCamera", settled, and the front end is not on screen 34.
int CameraIsBattingCamera(S_GameEngine* psEngine);
// Render states from the display options.
void SetTextureFilterOption(void);
void ApplyShadingAndFilterOptions(const S_GameSettings* psSettings);
// The Shadows display option: 0 off, 1 simple, 2 complex.
int GetShadowsOption(void);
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
// Scene files: the scenes of the cut-scenes (shots, duration and cast) read into the loaded
// scene list, the scene table naming each scene's file, and the start positions that the
// fielding code reads from field-setting files, which share the player-block format.
struct S_TextFile;
// Player slots a field file may place: the fielders (3 to 11) and the keeper (12).
constexpr int kSceneFirstFielderSlot = 3;
constexpr int kSceneKeeperSlot = 12;
// The game-object id of a scene file's object name; -2 for a name it does not know.
int SceneObjectIdFromName(const char* pszName);
// The animation number (0 to 599) of a file name ("Slip01.anm") in the scene's registry:
// exact first, then ignoring case; -1. Before the registry has loaded, the fixed file table.
int FindAnimationByName(const char* pszName);

constexpr int CUTSCENE_MAX_PER_LIST = 50;
constexpr int CUTSCENE_MAX_CAMERAS = 10;
constexpr int CUTSCENE_MAX_ANIMS = 20;
constexpr int kCutScenePlayers = 15;
// The duration of a scene whose file gives none (seconds).
constexpr float kCutSceneNoDuration = 8888.889f;

struct S_CutSceneAnim {
    int32_t iAnim;          // registry number, -1 for a name the registry does not know
    float fAngle;           // degrees
    float fBlendTime;       // seconds; 0.1 when the file gives none
    int32_t iFlags;         // AC_ item flags, always with AC_PLAY
};
struct S_CutScenePlayer {
    int32_t TransSync;      // the slot's bKeepRootLength while the scene plays
    int16_t PlayerLOD;      // -1 none
    int32_t HeadTurn;       // the head may turn towards the ball
    uint8_t ucHand;         // 0 none, 1 "RightHand", 2 "LeftHand"
    float fHoldStart;       // seconds after the player's start
    float fHoldEnd;         // 0.001 or less: to the end of the scene
    int16_t sFacialKind;    // 0 "CHEER", 1 "BLINK", -1 none
    float fFacialTime;      // seconds after the player's start; 10000 without a facial part
    int16_t NumAnim;        // 0 to CUTSCENE_MAX_ANIMS
    int32_t bStarted;       // runtime flag of the playing copy; 0 in the loaded scene
    float fStartTime;       // seconds from the scene's start
    float StartX;           // ground position of the first animation (engine units)
    float StartZ;
    S_CutSceneAnim asAnims[CUTSCENE_MAX_ANIMS];
};
struct S_CutSceneCameras {
    int32_t numCamera;                                  // 0 to CUTSCENE_MAX_CAMERAS
    float afStartTimes[CUTSCENE_MAX_CAMERAS];            // seconds from the scene's start
    S_CameraShot asShots[CUTSCENE_MAX_CAMERAS];
};
struct S_CutSceneCast {
    int32_t iCount;         // 15 once read (players are kept by slot), 0 for an empty cast
    float fClock;           // seconds since the scene started (while it plays)
    int32_t bHasDuration;
    float fDuration;        // seconds; kCutSceneNoDuration without one
    S_CutScenePlayer asPlayers[kCutScenePlayers];
};
struct S_CutSceneList {
    int32_t iCount;         // 0 to CUTSCENE_MAX_PER_LIST
    int32_t aiIds[CUTSCENE_MAX_PER_LIST];
    S_CutSceneCameras* apCameras[CUTSCENE_MAX_PER_LIST];   // engine memory, the list's
    S_CutSceneCast* apCasts[CUTSCENE_MAX_PER_LIST];
};

// The loaded scene list (one for the game).
S_CutSceneList* CutSceneGetList(void);
// Empties the list and reads the file (its '/' become '\' in place) into it; a file that
// cannot be opened leaves the list empty. 0.
int CutSceneReadFile(char* pszPath);
// The same over a text already open; the number of scenes read.
int CutSceneReadFileFrom(S_TextFile* psFile);
// Frees every scene of the list and zeroes it.
void CutSceneFreeList(void);
// The first loaded scene with that block id, or NULL.
S_CutSceneCameras* CutSceneFindCameras(S_GameEngine* psScene, int iId);
S_CutSceneCast* CutSceneFindCast(S_GameEngine* psScene, int iId);
// The scene table (lib/camera/scenetable.h): the entry of a scene id, NULL outside 0 to 143,
// and the path of its file under the data root ("...\Scenes\<folder>\<file>.opt"); 0 (and
// "") for ids without a file.
struct S_CutSceneTableEntry;
const S_CutSceneTableEntry* CutSceneTableGet(int iId);
int CutSceneBuildPath(char* pszPath, size_t uBytes, int iId);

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

// ---------------------------------------------------------------------------------------
// The camera director: the ring of shots the match camera is placed by every frame, the
// smoothed player and ball positions the shots follow, and what a game-object id names.
// Engine units; zooms in the unit of engineCameraSetZoom; seconds. The director record is
// the game record's (the match load allocates it); the 16 smoothing histories and the
// director's three globals are this module's. Main thread only.

// Game-object ids as shots name them: the kind in bits 16 to 23, the player slot in the low
// byte; the stumps and the camera files' Fixed and None are whole values.
enum : int32_t {
    GOID_FIXED = -1,
    GOID_NONE = -2,
    GOID_BALL = 0x40000,
    GOID_STUMPS_BATTING_END = 0x800000,
    GOID_STUMPS_BOWLER_END = 0x800001,
};
enum : int32_t { GOID_KIND_PLAYER = 0, GOID_KIND_BALL = 4 };

// A shot's facing override, kept in bits 8 to 23 of its entry's priority word.
enum : int32_t {
    CAMID_DEFAULT = 0,
    CAMID_FACE_X_AXIS = 161,
    CAMID_FACE_Z_AXIS = 162,
    CAMID_FACE_NX_AXIS = 163,
    CAMID_FACE_NZ_AXIS = 164,
};

// Behaviour bits of an entry (the writers make six words of them: 1056, 2048, 128, 1152,
// 2080, 2176).
enum : int32_t {
    CAMBEHAVE_FIXED_POSITION = 32,
    CAMBEHAVE_FOLLOW_OBJECT = 128,
    CAMBEHAVE_FIXED_TARGET = 1024,
    CAMBEHAVE_TARGET_OBJECT = 2048,
};
enum : int32_t { CAMBLEND_CUT = 0, CAMBLEND_LINEAR = 1, CAMBLEND_SMOOTH = 2 };
enum : int32_t { CAMDAMPEN_NONE = 0, CAMDAMPEN_TARGET = 1, CAMDAMPEN_POSITION = 2, CAMDAMPEN_BOTH = 3 };

constexpr int kCameraDirectorEntries = 12;
constexpr int kCameraEntryNameBytes = 64;
constexpr float kCameraZoomFloor = 512.0f;

// One shot in the director's ring.
struct S_CameraDirectorEntry {
    int32_t iState;             // 1 once written by CameraApply
    char szName[kCameraEntryNameBytes];
    int32_t iPriority;          // low byte the priority (lowest shows), bits 8-23 the facing
                                // override; -1 empty, 0 the cleared slot at the write index
    int32_t iBehaviour;         // CAMBEHAVE_ bits
    int32_t iTargetGoid;
    int32_t iPositionGoid;
    float fForward;             // follow offsets along the facing and upwards
    float fHeight;
    RwV3d vTargetOffset;        // added to the target object's position
    float fSide;                // follow offset sideways
    float fZoom;
    RwV3d vPosition;            // the fixed position
    RwV3d vTarget;              // the fixed target
    int32_t iBlendMode;         // CAMBLEND_
    float fBlendTime;           // seconds into the blend
    float fBlendDuration;       // seconds
    int32_t iDampenMode;        // CAMDAMPEN_
    float fDampenValue;         // share of last frame's position or direction kept, 0 to 1
    int32_t iMirror;            // -1 when the shot was applied mirrored, else +1
};
static_assert(sizeof(S_CameraDirectorEntry) == 160, "a director entry is 160 bytes");

struct S_CameraDirector {
    S_CameraDirectorEntry asEntries[kCameraDirectorEntries];
    int32_t iPrevValid;         // set while a blend has a starting point
    RwMatrix mPrev;             // the camera's placement and zoom when the last shot was applied
    float fPrevZoom;
    int32_t iCapacity;          // 12
    int32_t iCurrent;           // the entry shown, -1 none
    int32_t iWrite;             // the slot the next entry writer fills
};

// Set by CameraDirectorInit until a shot after the first one shows: no blend runs and the
// smoothing histories restart on every read.
extern int32_t g_bCameraFirstShot;
// The index of the entry placed by the last update that showed one (-1 before any).
extern int32_t g_iCameraCurrentEntry;
// The shown entry's blend mode while its blend runs this frame, else 0.
extern int32_t g_iCameraBlendMode;

// Empties the ring (every entry cleared, priority -1), shows nothing, starts the first shot.
void CameraDirectorInit(S_CameraDirector* psDirector);
// The entry to show: the lowest priority byte, oldest to newest from the write index, the
// newer winning a tie; -1 when there is none.
int CameraDirectorPick(S_CameraDirector* psDirector);
// Empties an entry (priority -1, no name); an index outside the ring is ignored.
void CameraDirectorDrop(S_CameraDirector* psDirector, int iIndex);
// Empties the entry shown, if any; the index shown (kept until the next update), or -1.
int CameraDirectorDropCurrent(S_CameraDirector* psDirector);
// The entry writers. Each completes the entry at the write index (CameraApply has put the
// state, blend, damping, name, mirror sign and target offset there), moves the write index
// on, clears the slot it now points at and returns the index filled (-1 without a director).
// Offsets are side, height and forward along the followed object's facing.
int CameraDirectorAddFixed(S_CameraDirector* psDirector, int32_t iPriority, const RwV3d* pvPosition,
                           const RwV3d* pvTarget, float fZoom);
int CameraDirectorAddLookAtObject(S_CameraDirector* psDirector, int32_t iPriority, int32_t iTargetGoid, float fZoom);
int CameraDirectorAddFollowObject(S_CameraDirector* psDirector, int32_t iPriority, int32_t iPositionGoid,
                                  float fSide, float fHeight, float fForward, float fZoom);
// The height is stored as a tenth of the one given.
int CameraDirectorAddFollowObjectFixedTarget(S_CameraDirector* psDirector, int32_t iPriority, const RwV3d* pvTarget,
                                             int32_t iPositionGoid, float fSide, float fHeight, float fForward,
                                             float fZoom);
int CameraDirectorAddFixedLookAtObject(S_CameraDirector* psDirector, int32_t iPriority, int32_t iTargetGoid,
                                       const RwV3d* pvPosition, float fZoom);
int CameraDirectorAddTrackObjects(S_CameraDirector* psDirector, int32_t iPriority, int32_t iTargetGoid,
                                  int32_t iPositionGoid, float fSide, float fHeight, float fForward, float fZoom);
// CameraDirectorUpdate (declared above) feeds the histories, picks, places the main camera
// by the shown entry's behaviour with its damping, blends, floors the zoom at 512 and runs
// the look and shake extras; the index shown, or -1 (the camera then stays where it was).
// The name of the entry the game's director shows (64 bytes with the NUL), or "".
void CameraGetCurrentName(char* pszText);
// The extras run at the end of each update: the human batsman's look camera (its angle in
// degrees) and the shake of the stump cameras.
float CameraBatsmanLookUpdate(S_GameEngine* psEngine, S_CameraDirector* psDirector);
void CameraStumpShakeUpdate(S_GameEngine* psEngine, S_CameraDirector* psDirector);

// Smoothing: one weighted moving average per player slot and one for the ball.
constexpr int kCameraSmoothMaxSamples = 150;
constexpr int kCameraSmoothBallSamples = 10;
constexpr int kCameraSmoothPlayerSamples = 30;
struct S_CameraSmoothHistory {
    int16_t iCount;             // 2 to 150
    RwV3d vCurrent;             // the last smoothed value
    RwV3d aSamples[kCameraSmoothMaxSamples];   // oldest first
    RwV3d vWeightSum;
    RwV3d aWeights[kCameraSmoothMaxSamples];
};
// Restart a history at a value with that many samples (held to 2..150); the value back.
void CameraSmoothBallInit(RwV3d* pvOut, S_CameraSmoothHistory* psHistory, int iCount, const RwV3d* pvValue);
void CameraSmoothPlayerInit(RwV3d* pvOut, S_CameraSmoothHistory* psHistory, int iCount, const RwV3d* pvValue);
// Add a sample; the new smoothed value. The ball's is a plain mean under the fielding and
// head cameras; a player's history restarts where he is after a jump of more than 0.222.
void CameraSmoothBallAdd(RwV3d* pvOut, S_CameraSmoothHistory* psHistory, const RwV3d* pvValue);
void CameraSmoothPlayerAdd(RwV3d* pvOut, S_CameraSmoothHistory* psHistory, const RwV3d* pvValue);
// The sample taken for a player: his root position, held at 0.111 high while the main
// camera is above 1.11, else at least 0.02 high.
void CameraSmoothPlayerSample(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot);
// Restart the ball's or a player's history where it is now.
void CameraSmoothResetBall(RwV3d* pvOut, S_GameEngine* psEngine);
void CameraSmoothResetPlayer(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot);
// Add this frame's sample (restarting first during the first shot or when unset).
void CameraSmoothUpdateBall(RwV3d* pvOut, S_GameEngine* psEngine);
void CameraSmoothUpdatePlayer(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot);
// Every player slot's history takes this frame's sample, as CameraSmoothUpdatePlayer with no
// output for each slot in turn.
void CameraSmoothUpdatePlayers(S_GameEngine* psEngine);
// The smoothed player position; the ball's position with its height drawn towards the
// smoothed height when it is below 1.5. Neither adds a sample.
void CameraSmoothGetPlayerPosition(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot);
void CameraSmoothGetBallPosition(RwV3d* pvOut, S_GameEngine* psEngine);

// Object positions. Functions taking an id answer 0, or -1 with (0, 0, 0) for an id that
// names nothing they know.
// The ball model's position, never below the ground.
RwV3d CameraGetBallPosition(S_GameEngine* psEngine);
// A player's smoothed position, the ball's with smoothed height or a wicket's; with the
// holder rule a ball held by a player gives the player.
int CameraGetObjectPosition(RwV3d* pvOut, S_GameEngine* psEngine, int32_t iGoid, int bHolderRule);
// The object's position (the holder rule on outside replays) plus the shown entry's target
// offset.
int CameraGetTargetPosition(RwV3d* pvOut, S_CameraDirector* psDirector, S_GameEngine* psEngine, int32_t iGoid);
// As CameraGetTargetPosition, but a carried ball, in the bowler's hand or not and in
// replays too, gives its holder.
int CameraGetBallTargetPosition(RwV3d* pvOut, int32_t iGoid, S_CameraDirector* psDirector, S_GameEngine* psEngine);
// The way an object faces (not normalised): a player's root direction, the ball model's
// right row, a wicket towards the pitch's middle; (0, 0, 1) and -1 for anything else.
int CameraGetObjectFacing(RwV3d* pvOut, S_GameEngine* psEngine, int32_t iGoid);
// The object's position plus the offsets along its facing d (or the override): base +
// (d.x f - d.z s, h, d.z f + d.x s).
int CameraGetFollowPosition(RwV3d* pvOut, const RwV3d* pvFacing, S_GameEngine* psEngine, int32_t iGoid,
                            float fHeight, float fForward, float fSide);
// 1 when the side now fielding is fielded by hand.
int CameraIsManualFieldingSide(void);

// ---------------------------------------------------------------------------------------
// Camera option files: named shots read from text ("CameraName <name> CameraBegin ..."),
// found by name and applied to the director. Camera files write facing words without the
// "CAMID_" prefix, scene files with it. Main thread only.

// Reads the file (a path under the data root) into the list, freeing what it held; the
// number of cameras read. A block that does not begin with "CameraBegin" ends the read and
// keeps the cameras before it; cameras past the 20th are logged and left out.
int CameraLoadOptions(S_CameraList* psList, const char* pszPath);
// The same over a text already open.
int CameraLoadOptionsFrom(S_CameraList* psList, S_TextFile* psFile);
// Reads one shot block; 0 (nothing more read) when it does not begin with "CameraBegin".
int CameraReadShot(S_CameraShot* psShot, S_TextFile* psFile);
// A scene file's shot: its first word is not checked; the time (seconds into the scene)
// at which the shot starts.
float SceneReadCameraShot(S_CameraShot* psShot, S_TextFile* psFile);
// Turns a shot into the game director's next entry under the name: fog on or off, the
// shown entry dropped with the blend's starting point taken, then the writer the shot's
// position and target objects call for (none for Fixed or None with None, None with Fixed).
void CameraApply(const char* pszName, const S_CameraShot* psShot, int bMirrored);

// Which named camera the game director shows. Every test answers false while a blend runs
// or before any entry has been shown.
int CameraIsCurrent(S_GameEngine* psEngine, const char* pszName);
int CameraIsFieldingCamera(S_GameEngine* psEngine);
int CameraIsSlipCamera(S_GameEngine* psEngine);
int CameraIsReplayDefault(S_GameEngine* psEngine);
int CameraIsCutSceneCamera(S_GameEngine* psEngine);
int CameraIsBlending(void);
int CameraIsShowingEntry(void);
// The shown entry looks at the striker, the non-striker or the wicket keeper.
int CameraIsLookingAtBatsmanOrKeeper(void);
// The front end's screen whose rules leave the batting camera and the near clip alone.
constexpr int kCameraBattingOffScreen = 34;
// Recomputes the ground-layer heights from the main camera's height, tilt and zoom.
void CameraUpdateGroundLayers(S_GameEngine* psEngine);

// The batsman look camera's angle (degrees, -170 to 170; 0 when off) and the stump
// cameras' shake amount.
extern float g_fBatsmanLookCameraAngle;
void CameraShakeSet(float fAmount);
// The amount times 0.9, and 0 once below 0.01; the amount.
float CameraShakeDecay(void);

// ---------------------------------------------------------------------------------------
// User camera control: the debug free cameras and the viewer's camera during a replay.
// Keys are DirectInput scan codes of the keyboard slot's state bytes (down: top bit set).
enum : int {
    kScanDigit1 = 0x02,       // the main row's 1 to 9 follow on, 0 is 0x0B
    kScanDigit0 = 0x0B,
    kScanKeypad8 = 0x48,
    kScanKeypad9 = 0x49,
    kScanKeypad4 = 0x4B,
    kScanKeypad6 = 0x4D,
    kScanKeypad2 = 0x50,
    kScanKeypad3 = 0x51,
    kScanUp = 0xC8,
    kScanLeft = 0xCB,
    kScanRight = 0xCD,
    kScanDown = 0xD0,
};
// Whether a button is down in a pad's raw button word, by the controller camera's table of
// PAD_ codes to raw bits; any other code is not down.
int FreeCameraPadTest(const S_PadSnapshot* psInput, uint32_t uCode);
// The replay camera step: keypad flying, arrows or the active pad's directions, the digit
// keys choosing replay cameras, then kept inside the boundary. Nothing unless a replay plays.
void ReplayCameraUserControl(void);
// Keeps a camera within the field's boundary: looking outwards it stays up to 15 m inside
// the ellipse, looking inwards it may stand up to 5 m outside.
void CameraKeepInsideBoundary(RwCamera* pCamera);

// ---------------------------------------------------------------------------------------
// The replay recorder: a ring of the last 2000 game frames of play, each a compact picture
// of the ball, the fifteen players' roots and poses, the bats and the wickets, played back
// with interpolation in slow motion. Main thread only.

constexpr int kReplayFrames = 2000;
constexpr int kReplayPlayers = 15;         // player slots 0 to 14
constexpr int kReplayPoints = 10;          // auto-replay points 0 to 9
constexpr int kReplayMirrorOffset = 20000; // added to a mirrored pose's animation number
constexpr int kReplayMaxAnimation = 600;

// Packed forms: positions (engine units) × 2047 and unit rotations × 28671, 16 bits a part.
struct S_ReplayPackedPosition {
    int16_t x, y, z;
};
struct S_ReplayPackedRotation {
    int16_t x, y, z, w;
};
struct S_ReplayPackedTransform {
    S_ReplayPackedPosition sPosition;
    S_ReplayPackedRotation sRotation;
};
void ReplayPackPosition(S_ReplayPackedPosition* psOut, const RwV3d* pvPosition);
void ReplayUnpackPosition(RwV3d* pvOut, const S_ReplayPackedPosition* psIn);
// The rotation of a matrix (its position ignored).
void ReplayPackRotation(S_ReplayPackedRotation* psOut, const RwMatrix* pmRotation);
void ReplayUnpackRotation(RtQuat* pqOut, const S_ReplayPackedRotation* psIn);
void ReplayPackTransform(S_ReplayPackedTransform* psOut, const RwMatrix* pmTransform);
// The rotation rebuilt with s = 2 / |q|², so a packed one that is not quite unit length
// still gives a rotation; flagged orthogonal.
void ReplayUnpackTransform(RwMatrix* pmOut, const S_ReplayPackedTransform* psIn);
// The rotation matrix of a quaternion of any length, position 0.
void ReplayQuatToMatrix(RwMatrix* pmOut, const RtQuat* pq);

// Pose records, one per player per frame (animation numbers + 20000 when mirrored).
enum : uint8_t { REPLAY_POSE_NONE = 0, REPLAY_POSE_ONE = 1, REPLAY_POSE_BLEND = 2, REPLAY_POSE_BLEND_NEXT = 3 };
struct S_ReplayPoseOne {
    int16_t iAnim;
    float fTime;
};
struct S_ReplayPoseBlend {
    float fWeight;              // 1 the current animation's pose, 0 the previous one's
    float fPrevTurn;            // degrees
    int16_t iAnim;
    float fTime;
    int16_t iPrevAnim;
    float fPrevTime;
};
struct S_ReplayPoseBlendNext {
    float fNextWeight;
    float fNextTurn;
    float fPrevWeight;
    float fPrevTurn;
    int16_t iAnim;
    float fTime;
    int16_t iPrevAnim;
    float fPrevTime;
    int16_t iNextAnim;
    float fNextTime;
};

struct S_ReplayPlayerRecord {
    S_ReplayPackedPosition sRootPosition;
    S_ReplayPackedRotation sRootRotation;
    uint8_t ucPoseKind;         // REPLAY_POSE_
    void* pPose;                // the record of that kind, or NULL
};
struct S_ReplayFrame {
    float fFrameTime;           // seconds of the recorded game frame
    uint32_t uHook;             // 0: no per-frame hook is installed
    RwV3d vBall;                // metres
    S_ReplayPackedRotation sBallRotation;
    S_ReplayPlayerRecord asPlayers[kReplayPlayers];
    S_ReplayPackedTransform asBats[2];
    int8_t acWicketMotion[2];   // the -z end, then the +z end; negative when mirrored
    int16_t iMotionTime;        // seconds × 1023
};

// Buffer states.
enum : int32_t {
    REPLAY_IDLE = 0,
    REPLAY_RECORDING = 1,
    REPLAY_ARMED = 2,
    REPLAY_SAVED = 3,
    REPLAY_PLAYING = 129,
    REPLAY_ENTERING = 130,
    REPLAY_LEAVING = 131,
};
// Control modes of playback.
enum : int16_t {
    REPLAY_MODE_PLAY = 0,
    REPLAY_MODE_HOLD = 1,
    REPLAY_MODE_START = 2,
    REPLAY_MODE_NONE = 3,
    REPLAY_MODE_EXIT = 4,
    REPLAY_MODE_FRAME_ADVANCE = 5,
    REPLAY_MODE_FRAME_BACK = 6,
    REPLAY_MODE_FAST_FORWARD = 7,
    REPLAY_MODE_REWIND = 8,
    REPLAY_MODE_SLOW = 9,
    REPLAY_MODE_SLOW_REWIND = 10,
};

// What leaving playback puts back.
struct S_ReplaySnapshot {
    RwV3d vBall;                // metres
    RwMatrix mBall;
    uint32_t uBallFlags;
    S_ReplayPackedTransform asPlayers[kReplayPlayers];
};

struct S_ReplayBuffer {
    int32_t bAuto;
    int32_t iPoint;             // the auto-replay point shown, -1 none
    int32_t bFrozen;            // new frames go to the spare frame
    int32_t iSpareCount;
    int32_t iState;             // REPLAY_ states
    int16_t iMode;              // REPLAY_MODE_
    float fSpeed;               // fraction of a frame a game frame in the slow modes
    float fFraction;            // between the frame shown and the next, 0 to 1
    S_ReplaySnapshot sLive;
    S_ReplayFrame asFrames[kReplayFrames + 1];   // the ring, then the spare frame
    S_ReplayFrame* psCurrent;   // the frame being written
    int16_t iCount;
    int16_t iPlay;
    int16_t iOldest;
    int16_t iNewest;
    int32_t bSuspended;
    float fClock;               // seconds recorded into the ring
};

// One cue of an automatic replay point: a frame, a time offset from it still to be stepped
// over (seconds), and whether it is set.
struct S_ReplayCue {
    int16_t iFrame;
    float fOffset;
    int32_t bSet;
};
struct S_ReplayAutoPoints {
    S_ReplayCue asBegin[kReplayPoints];
    S_ReplayCue asEnd[kReplayPoints];
    S_ReplayCue asPause[kReplayPoints];
    S_ReplayCue asRewind[kReplayPoints];
    float fPauseLength;         // seconds, shared by every point
};

// Lifetime (the match world's load and unload) and queries; without a buffer the queries
// answer 0.
void ReplayCreate(void);
void ReplayReset(void);
const S_ReplayBuffer* ReplayGetBuffer(void);
const S_ReplayAutoPoints* ReplayGetAutoPoints(void);
int ReplayGetFrameCount(void);
int ReplayIsSuspended(void);
int ReplayIsIdle(void);
int ReplayIsRecording(void);
int ReplayIsEntering(void);
int ReplayIsPlayingNormally(void);
// The stored wicket motion of the +z end (iEnd != 0) or -z end of the frame shown.
int ReplayGetWicketMotion(int iEnd);
// Bytes held by pose records now.
size_t ReplayGetPoseBytes(void);
// The invalid-animation flag and a slot's error flag of the last playback step.
int ReplayGetInvalidAnimation(void);
int ReplayGetPlayerError(int iSlot);

// Recording: a pose handed over by a player's animation controller.
void ReplayRecordPlayerPose(S_GameEngine* psEngine, int iSlot, const S_ReplayPose* psPose);
// Arms recording (indices 0, the batsmen in play remembered), and freezes the ring.
void ReplayArm(void);
void ReplayFreeze(void);

// Playback control.
void ReplaySetMode(int iMode);
int ReplayGetMode(void);
void ReplaySetSlow(int iMode);   // a slow mode from fraction 0 at speed 0.25
void ReplayStartUser(S_GameEngine* psEngine);
void ReplayExitUser(S_GameEngine* psEngine);
void ReplayStartAutoPoint(S_GameEngine* psEngine, int iPoint, int iCount);
void ReplayStartAutoLast(S_GameEngine* psEngine, int iFrames);
int ReplayAutoAtEnd(void);
void ReplayEndAuto(S_GameEngine* psEngine);
// The playback step's start: error flags cleared, an entering replay starts playing at the
// oldest frame.
void ReplayBeginPlayStep(void);
void ReplayPlayFrame(S_GameEngine* psEngine);
// Applies a stored frame exactly (ball, bats, players with their full stored root).
void ReplayApplyFrame(S_GameEngine* psEngine, const S_ReplayFrame* psFrame);

// ---------------------------------------------------------------------------------------
// The replay director: when the recorder records, the user and automatic replays, their
// cameras and what a replay changes in the live scene.
enum : int32_t {
    REPLAY_PHASE_OFF = 0,
    REPLAY_PHASE_START = 1,
    REPLAY_PHASE_RECORDING = 2,
    REPLAY_PHASE_STOP = 3,
    REPLAY_PHASE_STOPPED = 4,
};
constexpr int kReplayUserCameras = 10;
// The user camera cycle's name of index 0 to 9, or NULL.
const char* ReplayUserCameraName(int iIndex);
// Reads the two replay camera files; the second read's count.
int ReplayLoadCameraOptions(void);
int ReplayGetRecordPhase(void);
void ReplayActionEnter(void);
typedef void (*ReplayEndCallback)(void);
void ReplaySetEndCallback(ReplayEndCallback pfnCallback);
void AutoReplayStart(S_Game* psGame, int iPoint, int iCount);
void ReplayDirectorStart(S_Game* psGame);
// Drops the queued user and automatic replay requests.
void ReplayDropRequests(void);
// The replay menu's actions; each returns 0 but the camera ones, which return the index.
int ReplayFastForward(void);
int ReplayRewind(void);
int ReplayFrameAdvance(void);
int ReplayFrameRewind(void);
int ReplaySlow(void);
int ReplaySlowRewind(void);
int ReplayPause(void);
int ReplayPlay(void);
int ReplayCameraForward(void);
int ReplayCameraBackward(void);
int ReplaySelectCamera(int iIndex);
int ReplayActionExit(void);
int ReplayGetUserCameraIndex(void);
