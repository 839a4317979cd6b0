// Match scene and characters: loading the match world and its textures, models and venue,
// lighting and weather, the crowd, the scoreboard and screens, and the players: their slots
// in the scene record, models, kit, bats in hand, animation, posing and locomotion.
#pragma once

#include <cstdint>

#include "engine/src/plcore/plcore.h"
#include "engine/tool/quat/quat.h"

struct S_Game;

#include "lib/scene/control/control.h"

// A blended bat grip: where along the hand the bat sits and how it is turned.
struct S_BatHeldPose {
    int32_t iUnused;
    float fOffset;
    float fBoneFraction;
    float fDeltaDist;
    RtQuat qRotation;
};
static_assert(sizeof(S_BatHeldPose) == 32, "bat-held pose layout");

// One grip key of an animation: from its time on, the bat is held so (degrees about x, then
// y, then z; the offsets in the hand bone's axes).
struct S_BatHeldKey {
    float fTime;
    uint32_t uMode;
    float fOffset;
    float fBoneFraction;
    float fDeltaDist;
    float fRotateX;
    float fRotateY;
    float fRotateZ;
};
static_assert(sizeof(S_BatHeldKey) == 32, "bat-held key layout");

// Grip modes: one direction OR-ed with one hand.
constexpr uint32_t HM_DEFAULT = 0x00000;
constexpr uint32_t HM_UPWARD = 0x10000;
constexpr uint32_t HM_FORWARD = 0x20000;
constexpr uint32_t HM_RHAND = 0x000;
constexpr uint32_t HM_LHAND = 0x001;
constexpr uint32_t HM_2HANDS = 0x002;
constexpr uint32_t HM_RARM = 0x004;
constexpr uint32_t HM_LARM = 0x008;
constexpr uint32_t HM_2ARMS = 0x010;
constexpr uint32_t HM_RFOOT = 0x020;
constexpr uint32_t HM_LFOOT = 0x040;
constexpr uint32_t HM_2FEET = 0x080;
constexpr uint32_t HM_2LEGS = 0x100;

constexpr int kBatHeldAnimations = 600;  // key tables, by animation number
constexpr int kBatHeldMaxKeys = 100;     // keys kept per animation; later records are dropped

struct S_GameEngine;
// Reads the grip file (a game path) into the key tables, freeing those loaded before; a
// missing file leaves no keys.
void LoadBatHeldKeys(S_GameEngine* psEngine, const char* pszPath);
// Keys loaded for an animation (0 to 100).
int BatHeldGetKeyCount(int iAnim);
// The keys around a time of an animation (the time held within 0 and its length): 0; -1
// when no keys are loaded; -2 when the animation is not loaded or has no keys.
int BatHeldFindKeys(S_BatHeldKey* psPrev, S_BatHeldKey* psNext, S_GameEngine* psEngine, int iAnim, float fTime);
// As above for the player's current animation and time; -3 when nothing plays for him.
int BatHeldFindPlayerKeys(S_BatHeldKey* psPrev, S_BatHeldKey* psNext, S_GameEngine* psEngine, int iSlot);
// The grip blended from the keys around the time: 1, or 0 when no keys were found.
int BatHeldInterpolateKey(S_BatHeldPose* psOut, S_GameEngine* psEngine, int iAnim, float fTime);
int BatHeldPlayerPose(S_BatHeldPose* psOut, S_GameEngine* psEngine, int iSlot);
S_BatHeldPose* BatHeldBlendKeys(S_BatHeldPose* psOut, const S_BatHeldKey* psA, const S_BatHeldKey* psB, float t);
// Spherical interpolation taking the short way round; the result is not renormalised.
RtQuat* BatHeldQuatSlerp(RtQuat* pqOut, const RtQuat* pq1, const RtQuat* pq2, float t);

// One player slot of the scene record.
struct S_EnginePlayer {
    int32_t iId;                     // the game-object id the player was made with
    S_AnimationControl* pAC;         // current animation controller, NULL when none
    S_AnimationControl* pNextAC;     // next controller during a change-over, else NULL
    int32_t iFaceMorphActive;        // face morph running when above 0; -1 when set up
    int32_t iFaceMorphKind;
    int32_t iFaceMorphIndex;
    float fFaceMorphDuration;        // duration asked for when the morph was started
    float fFaceMorphTime;            // time the morph has played
    RwMatrix mRoot;                  // the root node's matrix of the last update
    RwV3d vRootOffset;               // horizontal root movement of the last update
    float aBoneSizes[32][2];         // {length, width} scale of nodes 0 to 24
    int32_t aPartIds[3];             // model part ids; the second is the head model
    int32_t bKeepRootLength;
    int32_t bLookAtBall;
    int32_t bBatPoseValid;
    S_BatHeldPose sBatPose;
};

// Loads the whole match world; 1, or 0 after logging the failing step.
int GameLoadAll(void);

struct S_GameEngine;
struct RwTexDictionary;
// Reads a texture dictionary file (a game path below the data root, through the engine's
// file interface): its dictionary chunk of native textures, or when it has none its
// platform-independent dictionary; NULL when the file is missing or neither reads.
RwTexDictionary* engineLoadTexDictionary(const char* pszPath);
struct RpClump;
// Reads a clump file (a game path, as for the dictionaries); NULL when the file is missing
// or its clump does not read.
RpClump* engineLoadClump(const char* pszPath);
struct RpWorld;
// Reads a world file; NULL when the file is missing or its world does not read.
RpWorld* engineLoadWorld(const char* pszPath);
// Reads a platform-independent dictionary (made current) and then a clump from one file;
// 1 when both read, else 0 with both outputs NULL and nothing kept.
int Util_LoadWorldWithTexturesFromRWS(const char* pszPath, RpClump** ppModel, RwTexDictionary** ppDictionary);
// Draws the rain of the scene's weather object at a level from 0 to 1.
void engineWeatherWiseRenderLevel(S_GameEngine* psEngine, float fLevel);
// Per-frame lighting upkeep by the match's time of day; the current lighting id (0 in
// practice).
int LightingUpdate(S_Game* psGame);

struct S_GameEngine;
// Shirt-number textures for every player of the match.
void SetPlayerShirtNumbers(S_GameEngine* psEngine);
// The umpires' models for the match's umpires.
void ApplyUmpireModels(void);

struct RpWorld;
struct RpTeam;
struct RpGeometry;
struct RpClump;
struct RwTexDictionary;

// A model with its own texture dictionary; both NULL when empty.
struct S_Simple {
    RpClump* pModel;
    RwTexDictionary* pDictionary;
};

// A vertex-morph channel playing onto one atomic (the stadium flags' wave): state 1 playing,
// 0 stopped; the morph number and its time in seconds.
struct RpAtomic;
struct S_FlagMorphChannel {
    RpAtomic* pAtomic;
    int32_t iState;
    int32_t iMorph;
    float fTime;
};
// A vertex morph animation: every morph target's positions of one model, target after target.
struct S_MorphAnim {
    int32_t iReserved;     // 0
    float duration;        // seconds over targets 0 to numTargets - 1
    int32_t numVertices;
    int32_t numTargets;    // at least 2
    RwV3d* positions;      // numTargets x numVertices
};
// The stadium's flags: one position per flag, the matrix they are drawn with and the flag
// model's clump, kept to be destroyed at unload.
struct S_StadiumFlags {
    int32_t iCount;
    RwV3d* pvPositions;
    RwMatrix mFlag;
    RpClump* pClump;
};

// ---------------------------------------------------------------------------------------
// The crowd and the ground markers (lib/scene/crowd).

// The scene record's crowd entry: room for one crowd; only an entry of kind 1 with a crowd
// is ever acted on.
struct RpCrowd;
constexpr int32_t kCrowdEntryKind = 1;
struct S_CrowdEntry {
    int32_t iCount;  // 0 or 1
    int32_t iKind;   // kCrowdEntryKind for a crowd
    RpCrowd* pCrowd;
};
constexpr int kPlayerCursorModels = 5;  // one marker model per cursor slot 0 to 4

// Puts the venue's crowd into the scene record: 0 for a NULL record, else 1 (with or
// without a crowd).
int LoadCrowd(S_GameEngine* psEngine, int iVenue);
// Empties the crowd entry without destroying anything (start-up).
void engineClearCrowd(S_GameEngine* psEngine);
// Advances (unless replay playback is held) and draws the crowd, inside a camera update.
void engineUpdateCrowds(S_GameEngine* psEngine);
void engineAddCrowdAnimTime(S_GameEngine* psEngine, float fStep);
// The crowd cheers or goes back to idle from its next update; both return 0.
int StartCrowdCheering(S_GameEngine* psEngine);
int StopCrowdCheering(S_GameEngine* psEngine);
// The bowling target and the five player cursor models (with their off-screen images); 1,
// or 0 when a model is missing.
int LoadBowlingCursor(S_GameEngine* psEngine);
int LoadPlayerCursor(S_GameEngine* psEngine);
// Starts a morph on a stadium-flag channel; the morph number, or -2 when it is not loaded.
int engineStartFlagMorph(S_GameEngine* psEngine, int iChannel, int iMorph);
// The geometry of a team dictionary element at a level of detail (0 to 2), or NULL; the
// player is not used.
RpGeometry* engineGetPlayerPartGeometry(RpTeam* pTeam, int iLevel, int iPlayer, int iElement);
// Gives the batsmen the batting side's kit and the fielding side theirs; 1, or 0 when a
// kit dictionary is missing.
int SyncTeamUniforms(S_GameEngine* psEngine, int bHomeBatting);

// The match unload's releases; each does nothing for what is not loaded.
void StadiumScoreboardUnload(void);
int UnloadBatHeldKeys(S_GameEngine* psEngine);
void engineDestroyAnimationControl(S_GameEngine* psEngine, int iSlot);
void enginePredictionFree(void);
int engineUnLoadAllAnimations(S_GameEngine* psEngine);
int engineDestroyAllLights(S_GameEngine* psEngine);
void engineDestroyCrowd(S_GameEngine* psEngine);
int engineUnLoadBall(S_GameEngine* psEngine);
int engineUnLoadPosts(S_GameEngine* psEngine);
int engineUnLoadFlags(S_GameEngine* psEngine);
int engineUnLoadSky(S_GameEngine* psEngine);
void UnloadPlayerCursors(S_GameEngine* psEngine);
void UtilUnloadSimpleStruct(RpWorld* pWorld, S_Simple* psSimple, int bRemoveFromWorld);
void UnloadPitchAds(S_GameEngine* psEngine);
int engineUnLoadPitch(S_GameEngine* psEngine);
void UnloadSumps(S_GameEngine* psEngine);
void engineWeatherWiseDestroy(S_GameEngine* psEngine, void* pWeather);
void engineVideoScreenRelease(S_GameEngine* psEngine);
void UnloadVideo(S_GameEngine* psEngine);
void DestroyAnimatedStadiumFlags(S_GameEngine* psEngine);
void DestroyFloodLights(S_GameEngine* psEngine);
void UnloadBowlingCursor(S_GameEngine* psEngine);
void DustDestroy(void);
void UnloadStadium(S_GameEngine* psEngine);
void engineDestroyShadows(S_GameEngine* psEngine);
void engineDestroyTeam(S_GameEngine* psEngine);
void UnloadBatTextures(S_GameEngine* psEngine);
void UnloadPlayerTextures(S_GameEngine* psEngine);
// 1, or 0 when no shirt numbers were loaded.
int UnloadKitNumbers(S_GameEngine* psEngine);

// ---------------------------------------------------------------------------------------
// Players, animation and effects of the match scene (engine units, angles in degrees).
struct RwV3d;
struct S_AnimationControl;

// The angle wrapped into (-180, 180].
float AngleWrapDegrees(float fAngle);
// b + r x (a - b), r uniform in [0, 1) from the engine's twister.
float WeatherWiseRandomFloat(float fA, float fB);
// Dust particles from near the origin to near the target over their life; the colour has
// its alpha in the top byte; a spread of 0 counts as 0.001.
void DustEmit(uint32_t uColour, float fLife, float fOriginX, float fOriginY, float fOriginZ,
              float fTargetX, float fTargetY, float fTargetZ, float fSpread);
// The player's root position row; never NULL for slots 0 to 14.
RwV3d* engineGetPlayerPosition(S_GameEngine* psEngine, int iSlot);
// Appends an animation to the player's controller (blend 0.1 s); the controller it went
// to, or NULL.
S_AnimationControl* engineQueueAnimation(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags,
                                         float fAngle, const RwV3d* pvPos);
// Starts a blend into a fresh controller; the next controller, or NULL.
S_AnimationControl* engineCreateNextAnimationControl(S_GameEngine* psEngine, int iSlot, float fBlend);
// Removes queued items back to an item of that animation; the animation removed last, or -1.
int engineRemoveAnimation(S_GameEngine* psEngine, int iSlot, int iAnim, int iOccurrence);
struct RwMatrix;
// Starts the player's animation controller afresh; the controller, or NULL.
S_AnimationControl* engineResetAnimationControl(S_GameEngine* psEngine, int iSlot);
// Places a player (engine units) with a heading in degrees.
void engineSetPlayerPosition(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading);
// Moves a player by (dx, dz) while turning, over T seconds; 1, or 0 when refused.
int engineMovePlayerBy(S_GameEngine* psEngine, int iSlot, float fDx, float fDz, float fTurn, float fSeconds);
// A bone's matrix as it will be after that many seconds of the current animation, or NULL.
RwMatrix* enginePredictBoneMatrix(S_GameEngine* psEngine, int iSlot, int iBone, float fSeconds);
// An animation's root position at a time; 0, or -1 when it is not available (the output is
// then left untouched).
int engineGetAnimationRootPosition(S_GameEngine* psEngine, RwV3d* pvOut, int iAnim, float fTime);
// The animation a slot is playing and its time in seconds; -1 when it plays nothing.
int engineGetPlayerAnimation(S_GameEngine* psEngine, int iSlot, float* pfTime);
// The time of the pose the slot shows (its clock above runs a frame ahead of it), which a
// pose prediction starts from; 0 when it plays nothing.
float engineGetPlayerPoseTime(S_GameEngine* psEngine, int iSlot);
// Seconds of an animation: 0 outside 0..600, 0.5 when it is not loaded.
float engineGetAnimationDuration(S_GameEngine* psEngine, int iAnim);
// Draws the bowler's aim marker at a point (engine units) with a size in metres.
void engineRenderBowlingCursor(S_GameEngine* psEngine, const RwV3d* pvPos, float fSize);
struct RpHAnimHierarchy;
// The slot's skeleton, or NULL when the slot has none.
RpHAnimHierarchy* engineGetPlayerHierarchy(S_GameEngine* psEngine, int iSlot);
// The same skeleton with its matrices up to date for node iNode and every node before it
// only (the rest of the pose may still wait); as engineGetPlayerHierarchy for a node out of
// range.
RpHAnimHierarchy* engineGetPlayerHierarchyThrough(S_GameEngine* psEngine, int iSlot, int iNode);

// ---------------------------------------------------------------------------------------
// Player animation controllers and bats, as batting uses them (engine units, degrees).

// Queues an animation whose start heading continues the end of the one before it.
S_AnimationControl* engineQueueAnimationAligned(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags);
// Queues an animation with a heading, a start position (NULL: where the player is) and a
// blend time of its own.
S_AnimationControl* engineQueueAnimationBlend(S_GameEngine* psEngine, int iSlot, int iAnim,
                                              int iFlags, float fAngle, const RwV3d* pvPos,
                                              float fBlend);
// The playing speed of the slot's current (and next) controller.
void engineSetAnimationSpeed(S_GameEngine* psEngine, int iSlot, float fSpeed);
// Saves and restores the slot's controller around a temporary pose.
void engineSaveAnimationControl(S_GameEngine* psEngine, int iSlot);
void engineRestoreAnimationControl(S_GameEngine* psEngine, int iSlot);
// Advances the slot's animation by that many seconds.
void engineUpdateAnimationControlAC(S_GameEngine* psEngine, int iSlot, float fSeconds);
// A bone's position in engine units.
void engineGetPlayerBonePosition(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot, int iBone);
// Every player's pose made whole before drawing (the frame update leaves the limbs of a pose
// to be built when first read); and the poses waiting forgotten, when the team goes.
void engineCompletePlayerPoses(S_GameEngine* psEngine);
void engineForgetPlayerPoses(void);
// Forgets a pose kept for the skeleton at that address (a skeleton just made there is new).
void engineForgetPoseOf(const RpHAnimHierarchy* pSkeleton);
// The root heading of an animation's first frame, radians.
float engineGetAnimationRootHeading(int iAnim, int bMirrored);
// Places the bat of slot 0 or 1 for this frame (the frame's step in seconds).
void BatHeldUpdate(S_GameEngine* psEngine, int iSlot, float fStep);
// The start angle (degrees) of the item the slot plays now; 0 when none.
float engineGetAnimationStartAngle(S_GameEngine* psEngine, int iSlot);
// Puts the item the slot plays now at that time (seconds).
void engineSetAnimationTime(S_GameEngine* psEngine, int iSlot, float fTime);
// The slot's stance flag, set while the striker takes his stance.
void engineSetPlayerStance(S_GameEngine* psEngine, int iSlot, int bOn);
// Tells the slot's controller that its root has been moved by the caller.
void engineSetRootMotionApplied(S_GameEngine* psEngine, int iSlot);
// The bat of slot 0 or 1: position (engine units) and matrix; 0 when the slot has no bat.
int engineGetPlayerBat(S_GameEngine* psEngine, int iSlot, RwV3d* pvPosition, RwMatrix* pmBat);
// Draws one stump or bail model (part 0..4) of the +z end (0) or -z end (1) at a model
// matrix in engine units.
void engineRenderStumpPart(S_GameEngine* psEngine, int iEnd, int iPart, const RwMatrix* pmModel);

// Changes the match's sky kind (0 blue, 2 sunny, 3 overcast, 4 grey, 5 night, 6 evening)
// and reloads the sky of the scene.
void ChangeToAndLoadSky(int iSky);

// ---------------------------------------------------------------------------------------
// Player slots, umpires and the stadium scoreboard as the delivery set-up uses them.
struct CRICKETMATCH;
// Switches a player slot on or off in the scene.
void engineSetPlayerActive(S_GameEngine* psEngine, int iSlot, int bOn);
// Builds the fifteen players' team (models, players, lights, shadows, bats) into the scene
// record; the team, or NULL.
RpTeam* engineBuildCricketTeam(S_GameEngine* psEngine);
// Takes the textures off both bats (the models stay).
void ClearBatsmanBatTextures(S_GameEngine* psEngine);
// Picks two different umpires out of six at random into the match record.
void PickUmpires(void);
// The scoreboard's score fields to 0; the two batsman number fields; the match state.
void StadiumScoreboardClear(void);
void StadiumScoreboardSetBatsmen(int iStrikerShirt, int iNonStrikerShirt);
void StadiumScoreboardUpdate(void);

// ---------------------------------------------------------------------------------------
// What the match render and the player cursors use of the scene (engine units, degrees).
struct RwCamera;
struct RpAtomic;
// The heading (degrees) of the player's root bone direction in the ground plane.
float engineGetPlayerHeading(S_GameEngine* psEngine, int iSlot);
// The screen quad: texture coordinates, colour (each value clamped to 255) and the quad
// over a rectangle given in fractions of the screen.
void ScreenQuadSetUV(float fLeftU, float fTopV, float fRightU, float fBottomV);
void ScreenQuadSetColour(int iRed, int iGreen, int iBlue, int iAlpha);
void ScreenQuadRender(float fX0, float fY0, float fX1, float fY1);
// The marker model of cursor slot 0 to 4 in the scene record; NULL when not loaded.
RpClump* engineGetCursorMarker(S_GameEngine* psEngine, int iSlot);
// The camera's view window from a zoom: (240 / zoom, 0.75 x 240 / zoom).
void UtilSetCameraZoom(RwCamera* pCamera, float fZoom);
// A clump's first atomic, or NULL.
RpAtomic* engineGetFirstAtomic(RpClump* pClump);
// Inside a camera update: 0 when the atomic's world bounding sphere (a little grown) lies
// wholly outside the camera's frustum, so that drawing it would colour no pixel; else 1
// (also without a camera in update).
int engineAtomicInView(RpAtomic* pAtomic);
// RpClumpRender, leaving out the atomics the camera cannot see (engineAtomicInView): for
// models drawn outside the world's sectors, which RpClumpRender draws whole. The clump, or
// NULL when an atomic's render failed (the others are still drawn).
RpClump* engineRenderClumpInView(RpClump* pClump);
// The stadium scoreboard model, NULL when none is loaded.
RpClump* StadiumScoreboardGetModel(void);
// The stadium's extra model, NULL for grounds without one.
RpClump* engineGetStadiumClump(S_GameEngine* psEngine);
// The bat model of batsman slot 0 or 1; stump or bail model 0..4 (two bails, then three
// stumps) of wicket 0 (the first loaded) or 1; the five shadow clones the wickets share.
// NULL when not loaded.
RpClump* engineGetBatModel(S_GameEngine* psEngine, int iSlot);
RpClump* engineGetStumpModel(S_GameEngine* psEngine, int iWicket, int iPart);
RpClump* engineGetStumpShadowModel(S_GameEngine* psEngine, int iPart);

// The world passes of the match render: the players and both bats; the ball's disc (the
// integer is ignored); the bats' and the stumps' shadows for a light (1 or 2 wickets); the
// dust; the distance fog; the fading banner; the practice net's shadow.
int engineRenderTeam(S_GameEngine* psEngine);
int engineRenderBallShadow(S_GameEngine* psEngine, int iIgnored);
int engineRenderBatShadows(S_GameEngine* psEngine, int iLight);
int engineRenderPlayerShadowCasters(S_GameEngine* psEngine, int iLight, int iWickets);
void DustRender(S_GameEngine* psEngine);
void engineWeatherWiseFogRender(S_GameEngine* psEngine);
// The layered distance fog: on at a depth and a level (a level of 0 or less does nothing),
// and off.
void engineWeatherWiseFogOn(S_GameEngine* psEngine, float fDepth, int iLevel);
void engineWeatherWiseFogOff(S_GameEngine* psEngine);
void engineDrawFadingBanner(void);
void RenderNetShadow(S_GameEngine* psEngine);
// The scene's instanced model (one model drawn at each matrix of a list) and its last
// model; NULL when the scene has none. The render draws the list with engineRenderInstanced.
struct S_InstanceList;
S_InstanceList* engineGetInstanceList(S_GameEngine* psEngine);
void engineRenderInstanced(S_GameEngine* psEngine, S_InstanceList* psList);
RpClump* engineGetLastModel(S_GameEngine* psEngine);

// ---------------------------------------------------------------------------------------
// Animation numbers: the row of each player animation in the fixed file table, named after
// the file's stem. Queue flags are the controller's own bits.
enum : int {
    ANIM_FIGURE_POSE = 0,
    ANIM_BASIC01 = 1,
    ANIM_BASIC02A = 2,
    ANIM_BASIC02 = 3,
    ANIM_BASIC03 = 4,
    ANIM_BASIC04A = 5,
    ANIM_BASIC04B = 6,
    ANIM_BASIC04BB = 7,
    ANIM_BASIC04C = 8,
    ANIM_BASIC04D = 9,
    ANIM_BASIC05 = 10,
    ANIM_BASIC05B = 11,
    ANIM_BASIC05C = 12,
    ANIM_BASIC06 = 13,
    ANIM_BASIC07 = 14,
    ANIM_BASIC08 = 15,
    ANIM_BASIC10 = 16,
    ANIM_BASIC11 = 17,
    ANIM_BASIC12 = 18,
    ANIM_BASIC13 = 19,
    ANIM_BASIC14A = 20,
    ANIM_BASIC14 = 21,
    ANIM_BASIC14E = 22,
    ANIM_BASIC14M = 23,
    ANIM_BASIC15 = 24,
    ANIM_BASIC16 = 25,
    ANIM_BASIC17_USER = 26,
    ANIM_BASIC18A = 27,
    ANIM_BASIC19 = 28,
    ANIM_BASIC22 = 29,
    ANIM_BASIC23 = 30,
    ANIM_BASIC23_MIRROR = 31,
    ANIM_BASIC24 = 32,
    ANIM_BASIC25 = 33,
    ANIM_BASIC26 = 34,
    ANIM_BASIC30 = 35,
    ANIM_BASIC37 = 36,
    ANIM_BASIC37B = 37,
    ANIM_BASIC37C = 38,
    ANIM_BASIC37G = 39,
    ANIM_BASIC37H = 40,
    ANIM_BASIC37M = 41,
    ANIM_BASIC38 = 42,
    ANIM_BASIC39 = 43,
    ANIM_BASIC45 = 44,
    ANIM_BASIC46 = 45,
    ANIM_BASIC47 = 46,
    ANIM_BASIC48 = 47,
    ANIM_BASIC60 = 48,
    ANIM_BASIC61 = 49,
    ANIM_REPOSB2 = 50,
    ANIM_REPOSF3 = 51,
    ANIM_REPOSL2 = 52,
    ANIM_REPOSL3 = 53,
    ANIM_REPOSLF2 = 54,
    ANIM_REPOSR2 = 55,
    ANIM_REPOSRF2 = 56,
    ANIM_RUN03 = 57,
    ANIM_BAT01 = 58,
    ANIM_BAT02 = 59,
    ANIM_BAT05 = 60,
    ANIM_BAT08 = 61,
    ANIM_BAT09B = 62,
    ANIM_CELEB01 = 63,
    ANIM_CELEB02A = 64,
    ANIM_CELEB02 = 65,
    ANIM_CELEB02B = 66,
    ANIM_HIT01A = 67,
    ANIM_HIT01 = 68,
    ANIM_HIT02 = 69,
    ANIM_HIT03 = 70,
    ANIM_LEAVE01A = 71,
    ANIM_LEAVE01 = 72,
    ANIM_LEAVE02 = 73,
    ANIM_LEAVE03A = 74,
    ANIM_LEAVE03C = 75,
    ANIM_LEAVE04A = 76,
    ANIM_LEAVE04B = 77,
    ANIM_BMILL01 = 78,
    ANIM_BMILL03A = 79,
    ANIM_BMILL03 = 80,
    ANIM_BMILL03B = 81,
    ANIM_BMILL07 = 82,
    ANIM_BMILL08A = 83,
    ANIM_BMILL09 = 84,
    ANIM_BMILL10 = 85,
    ANIM_BMILL13 = 86,
    ANIM_BMILL14 = 87,
    ANIM_BATNON00 = 88,
    ANIM_BATNON01 = 89,
    ANIM_BATNON02 = 90,
    ANIM_BATNON03 = 91,
    ANIM_OUT02A = 92,
    ANIM_OUT02 = 93,
    ANIM_OUT03A = 94,
    ANIM_OUT03 = 95,
    ANIM_OUT04 = 96,
    ANIM_OUT05 = 97,
    ANIM_OUT05B = 98,
    ANIM_BATRUN03 = 99,
    ANIM_BATRUN05 = 100,
    ANIM_BATRUN08 = 101,
    ANIM_BRUN02A = 102,
    ANIM_BRUN02B = 103,
    ANIM_BRUN02C = 104,
    ANIM_SHOT01A = 105,
    ANIM_SHOT01 = 106,
    ANIM_SHOT01D = 107,
    ANIM_SHOT02A = 108,
    ANIM_SHOT03A = 109,
    ANIM_SHOT03 = 110,
    ANIM_SHOT04A = 111,
    ANIM_SHOT04 = 112,
    ANIM_SHOT04B = 113,
    ANIM_SHOT04C = 114,
    ANIM_SHOT05A = 115,
    ANIM_SHOT06A = 116,
    ANIM_SHOT07 = 117,
    ANIM_SHOT07C = 118,
    ANIM_SHOT07E = 119,
    ANIM_SHOT08A = 120,
    ANIM_SHOT09A = 121,
    ANIM_SHOT09B = 122,
    ANIM_SHOT09C = 123,
    ANIM_SHOT09E = 124,
    ANIM_SHOT10A = 125,
    ANIM_SHOT12 = 126,
    ANIM_SHOT13 = 127,
    ANIM_SHOT13B = 128,
    ANIM_SHOT14A = 129,
    ANIM_SHOT15 = 130,
    ANIM_SHOT15D = 131,
    ANIM_SHOT16A = 132,
    ANIM_SHOT17A = 133,
    ANIM_SHOT17 = 134,
    ANIM_SHOT17B = 135,
    ANIM_SHOT18 = 136,
    ANIM_SHOT19 = 137,
    ANIM_SHOT20A = 138,
    ANIM_SHOT21A = 139,
    ANIM_SHOT21 = 140,
    ANIM_SHOT22 = 141,
    ANIM_SHOT23A = 142,
    ANIM_SHOT24A = 143,
    ANIM_SHOT24 = 144,
    ANIM_SHOT25A = 145,
    ANIM_SHOT25B = 146,
    ANIM_SHOT25G = 147,
    ANIM_SHOT26 = 148,
    ANIM_SHOT27 = 149,
    ANIM_SHOT28 = 150,
    ANIM_SHOT29 = 151,
    ANIM_SHOT30 = 152,
    ANIM_SHOT31 = 153,
    ANIM_SHOT32A = 154,
    ANIM_SHOT32 = 155,
    ANIM_SHOT32B = 156,
    ANIM_SHOT32C = 157,
    ANIM_SHOT32D = 158,
    ANIM_SHOT32E = 159,
    ANIM_SHOT32F = 160,
    ANIM_SHOT32G = 161,
    ANIM_SHOT32H = 162,
    ANIM_SHOT32I = 163,
    ANIM_SHOT33 = 164,
    ANIM_SHOT35 = 165,
    ANIM_STNCE01A = 166,
    ANIM_STNCE01 = 167,
    ANIM_STNCE03 = 168,
    ANIM_STNCE06 = 169,
    ANIM_STNCE07 = 170,
    ANIM_STNCE08 = 171,
    ANIM_STNCE34L = 172,
    ANIM_STNCE34R = 173,
    ANIM_BOWL01A = 174,
    ANIM_BOWL01 = 175,
    ANIM_BOWL02 = 176,
    ANIM_BOWL03 = 177,
    ANIM_BOWL04A = 178,
    ANIM_BOWL04B = 179,
    ANIM_BOWL04C = 180,
    ANIM_BOWL04D = 181,
    ANIM_BOWL04E = 182,
    ANIM_BOWL04F = 183,
    ANIM_BOWL05 = 184,
    ANIM_BOWL06 = 185,
    ANIM_BOWL07 = 186,
    ANIM_BOWL08 = 187,
    ANIM_BOWL09 = 188,
    ANIM_BOWL10 = 189,
    ANIM_FAST01 = 190,
    ANIM_FAST04 = 191,
    ANIM_FAST05 = 192,
    ANIM_FAST06A = 193,
    ANIM_FAST06 = 194,
    ANIM_FAST06B = 195,
    ANIM_FAST06C = 196,
    ANIM_FAST07 = 197,
    ANIM_FAST08 = 198,
    ANIM_FAST09A = 199,
    ANIM_FAST09 = 200,
    ANIM_FAST10A = 201,
    ANIM_FAST10 = 202,
    ANIM_FAST11A = 203,
    ANIM_FAST11 = 204,
    ANIM_FAST11B = 205,
    ANIM_FAST11C = 206,
    ANIM_FAST12A = 207,
    ANIM_FAST12 = 208,
    ANIM_FAST13 = 209,
    ANIM_FAST14 = 210,
    ANIM_FAST15 = 211,
    ANIM_FAST16 = 212,
    ANIM_SPIN01A = 213,
    ANIM_SPIN03 = 214,
    ANIM_SPIN04A = 215,
    ANIM_SPIN04 = 216,
    ANIM_SPIN05A = 217,
    ANIM_SPIN05 = 218,
    ANIM_SPIN06A = 219,
    ANIM_SPIN06 = 220,
    ANIM_SPIN06B = 221,
    ANIM_SPIN07 = 222,
    ANIM_SPIN08A = 223,
    ANIM_SPIN08 = 224,
    ANIM_SPIN08B = 225,
    ANIM_SPIN08C = 226,
    ANIM_SPIN09A = 227,
    ANIM_SPIN09 = 228,
    ANIM_SPIN12 = 229,
    ANIM_SPIN13 = 230,
    ANIM_SPIN14A = 231,
    ANIM_SPIN14 = 232,
    ANIM_SPIN14B = 233,
    ANIM_SPIN15 = 234,
    ANIM_SWING03A = 235,
    ANIM_SWING03 = 236,
    ANIM_SWING04 = 237,
    ANIM_CATCH01 = 238,
    ANIM_CATCH02 = 239,
    ANIM_CATCH03 = 240,
    ANIM_CATCH04 = 241,
    ANIM_CATCH05 = 242,
    ANIM_CATCH06 = 243,
    ANIM_CATCH07 = 244,
    ANIM_CATCH08 = 245,
    ANIM_CATCH10 = 246,
    ANIM_CATCH12 = 247,
    ANIM_CATCH13 = 248,
    ANIM_CATCH14 = 249,
    ANIM_CATCH14B = 250,
    ANIM_CATCH14C = 251,
    ANIM_CATCH15A = 252,
    ANIM_CATCH15 = 253,
    ANIM_CATCH16 = 254,
    ANIM_CATCH17 = 255,
    ANIM_CATCH18A = 256,
    ANIM_CATCH18 = 257,
    ANIM_CATCH19 = 258,
    ANIM_CATCH20 = 259,
    ANIM_CATCH21 = 260,
    ANIM_CATCH22 = 261,
    ANIM_CATCH22D = 262,
    ANIM_CATCH23 = 263,
    ANIM_CATCH24 = 264,
    ANIM_CATCH25 = 265,
    ANIM_CATCH27 = 266,
    ANIM_CATCH28 = 267,
    ANIM_CLOSE01A = 268,
    ANIM_CLOSE01 = 269,
    ANIM_CLOSE02 = 270,
    ANIM_CLOSE03 = 271,
    ANIM_CLOSE04 = 272,
    ANIM_CLOSE05 = 273,
    ANIM_FIELD01A = 274,
    ANIM_FIELD01 = 275,
    ANIM_FIELD01D = 276,
    ANIM_FIELD01E = 277,
    ANIM_FIELD02A = 278,
    ANIM_FIELD02 = 279,
    ANIM_FIELD02B = 280,
    ANIM_FIELD02C = 281,
    ANIM_FIELD05 = 282,
    ANIM_FIELD06 = 283,
    ANIM_FIELD07A = 284,
    ANIM_FIELD07 = 285,
    ANIM_FIELD08 = 286,
    ANIM_FIELD09A = 287,
    ANIM_FIELD09 = 288,
    ANIM_FIELD10A = 289,
    ANIM_FIELD10 = 290,
    ANIM_FIELD10B = 291,
    ANIM_FIELD11A = 292,
    ANIM_FIELD11 = 293,
    ANIM_FIELD11B = 294,
    ANIM_FIELD11C = 295,
    ANIM_FIELD12A = 296,
    ANIM_FIELD12 = 297,
    ANIM_FIELD12B = 298,
    ANIM_FIELD12C = 299,
    ANIM_FIELD14A = 300,
    ANIM_FIELD14 = 301,
    ANIM_FIELD14B = 302,
    ANIM_FIELD14C = 303,
    ANIM_FIELD14D = 304,
    ANIM_FIELD14E = 305,
    ANIM_FIELD14F = 306,
    ANIM_FIELD14G = 307,
    ANIM_FIELD15A = 308,
    ANIM_FIELD15 = 309,
    ANIM_FIELD15B = 310,
    ANIM_FIELD16A = 311,
    ANIM_FIELD16 = 312,
    ANIM_FIELD16B = 313,
    ANIM_FIELD17A = 314,
    ANIM_FIELD17 = 315,
    ANIM_FIELD18 = 316,
    ANIM_FIELD20A = 317,
    ANIM_FIELD20 = 318,
    ANIM_FIELD20B = 319,
    ANIM_FIELD20C = 320,
    ANIM_FIELD21 = 321,
    ANIM_FIELD26 = 322,
    ANIM_FIELD31 = 323,
    ANIM_FIELD32A = 324,
    ANIM_FIELD32 = 325,
    ANIM_FIELD32B = 326,
    ANIM_FIELD32C = 327,
    ANIM_FIELD32D = 328,
    ANIM_FIELD33A = 329,
    ANIM_FIELD33 = 330,
    ANIM_FIELD33C = 331,
    ANIM_FIELD34A = 332,
    ANIM_FIELD34 = 333,
    ANIM_FIELD34D = 334,
    ANIM_FIELD35 = 335,
    ANIM_FIELD36 = 336,
    ANIM_FIELD36C = 337,
    ANIM_FIELD37 = 338,
    ANIM_FIELD38 = 339,
    ANIM_FIELD39A = 340,
    ANIM_FIELD39 = 341,
    ANIM_FIELD40A = 342,
    ANIM_FIELD40 = 343,
    ANIM_FIELD41 = 344,
    ANIM_FIELD42 = 345,
    ANIM_FIELD43 = 346,
    ANIM_FIELD_YA = 347,
    ANIM_FIELD_Y = 348,
    ANIM_KEEP01A = 349,
    ANIM_KEEP01B = 350,
    ANIM_KEEP01C = 351,
    ANIM_KEEP01D = 352,
    ANIM_KEEP02_1 = 353,
    ANIM_KEEP02_2 = 354,
    ANIM_KEEP02A1 = 355,
    ANIM_KEEP02A2 = 356,
    ANIM_KEEP02B1 = 357,
    ANIM_KEEP02B2 = 358,
    ANIM_KEEP03 = 359,
    ANIM_KEEP04 = 360,
    ANIM_KEEP05 = 361,
    ANIM_KEEP06 = 362,
    ANIM_KEEP07 = 363,
    ANIM_KEEP08 = 364,
    ANIM_KEEP09 = 365,
    ANIM_KEEP10 = 366,
    ANIM_KEEP11 = 367,
    ANIM_KEEP12 = 368,
    ANIM_KEEP13 = 369,
    ANIM_KEEP14A = 370,
    ANIM_KEEP14 = 371,
    ANIM_KEEP15 = 372,
    ANIM_KEEP16 = 373,
    ANIM_KEEP17A = 374,
    ANIM_KEEP17 = 375,
    ANIM_KEEP18A = 376,
    ANIM_KEEP19 = 377,
    ANIM_KEEP20A = 378,
    ANIM_KEEP21 = 379,
    ANIM_KEEP23 = 380,
    ANIM_KEEP24 = 381,
    ANIM_KEEP24D = 382,
    ANIM_KEEP25A = 383,
    ANIM_KEEP25 = 384,
    ANIM_KEEP26 = 385,
    ANIM_KEEP27 = 386,
    ANIM_KEEP28A = 387,
    ANIM_KEEP28 = 388,
    ANIM_KEEP31 = 389,
    ANIM_KEEP32 = 390,
    ANIM_KEEP37 = 391,
    ANIM_KEEP38 = 392,
    ANIM_KEEP39A = 393,
    ANIM_KEEP39 = 394,
    ANIM_KEEP39B = 395,
    ANIM_KEEP39C = 396,
    ANIM_KEEP46 = 397,
    ANIM_KEEP48 = 398,
    ANIM_KEEP49 = 399,
    ANIM_KEEP51 = 400,
    ANIM_MILL02A = 401,
    ANIM_MILL02 = 402,
    ANIM_MILL02C = 403,
    ANIM_MILL05A = 404,
    ANIM_MILL05 = 405,
    ANIM_SLIP01A = 406,
    ANIM_SLIP01 = 407,
    ANIM_SLIP01B = 408,
    ANIM_SLIP02 = 409,
    ANIM_SLIP03 = 410,
    ANIM_SLIP04 = 411,
    ANIM_STAND01A = 412,
    ANIM_STAND01 = 413,
    ANIM_STAND01B = 414,
    ANIM_STAND02 = 415,
    ANIM_STAND03A = 416,
    ANIM_STAND03 = 417,
    ANIM_STAND03B = 418,
    ANIM_STAND04 = 419,
    ANIM_STAND05 = 420,
    ANIM_STAND06 = 421,
    ANIM_STAND07 = 422,
    ANIM_STAND09 = 423,
    ANIM_STAND10 = 424,
    ANIM_STAND11 = 425,
    ANIM_STAND13 = 426,
    ANIM_STAND14 = 427,
    ANIM_UMP01A = 428,
    ANIM_UMP01B = 429,
    ANIM_UMP01C = 430,
    ANIM_UMP01D = 431,
    ANIM_UMP01E = 432,
    ANIM_UMP01F = 433,
    ANIM_UMP02 = 434,
    ANIM_UMP03 = 435,
    ANIM_UMP04 = 436,
    ANIM_UMP05 = 437,
    ANIM_UMP06 = 438,
    ANIM_UMP07A = 439,
    ANIM_UMP07 = 440,
    ANIM_UMP08 = 441,
    ANIM_UMP09 = 442,
    ANIM_UMP10 = 443,
    ANIM_UMP11 = 444,
    ANIM_UMP12 = 445,
    ANIM_UMP13A = 446,
    ANIM_UMP13 = 447,
    ANIM_UMP14 = 448,
    ANIM_UMP15 = 449,
    ANIM_UMP17 = 450,
    ANIM_UMP18 = 451,
    ANIM_UMP19 = 452,
    ANIM_UMP20 = 453,
    ANIM_UMP21 = 454,
    ANIM_WICK01 = 455,
    ANIM_WICK02 = 456,
    ANIM_WICK03 = 457,
    ANIM_WICK04 = 458,
    ANIM_WICK05 = 459,
    ANIM_WICK06 = 460,
    ANIM_WICK07A = 461,
    ANIM_WICK07 = 462,
    ANIM_WICK08 = 463,
    ANIM_WICK09 = 464,
    ANIM_WICK10 = 465,
    ANIM_WICK11 = 466,
    ANIM_WICK12 = 467,
    ANIM_WICK13 = 468,
    ANIM_WICK14 = 469,
    ANIM_WICK15 = 470,
    ANIM_WICK16 = 471,
    ANIM_WICK17 = 472,
    ANIM_COUNT = 473
};
// The file table row of an animation: its stem (the file is the stem + ".anm") and its
// group folder (0 "MCapCric\players\", 1 to 24 "MCapCric\<group>\Anm\").
struct S_AnimationFile {
    const char* pszStem;
    int32_t iGroup;
};
// The row of animation 0 to 472, NULL outside.
const S_AnimationFile* AnimationFileGet(int iAnim);
// The group folder's name, "players" for 0; NULL outside 0 to 24.
const char* AnimationGroupName(int iGroup);

// ---------------------------------------------------------------------------------------
// Locomotion paths of the fielders (metres on the ground plane; headings in radians,
// heading = atan2(z, -x) of a direction). The records are the path code's; the fielding code
// owns the instances, and a path must not be copied once initialised (its segments point
// into it).
enum : int32_t {
    PATH_SEGMENT_STRAIGHT = 1,   // a timed straight move
    PATH_SEGMENT_HOLD = 5        // no movement
};
constexpr int kPathSegments = 6;           // at most 5 straight ones and the hold after them
constexpr int kPathMaxCells = 100;
constexpr int kPathGroupMembers = 256;
constexpr int kPathGroupColumns = 15;
constexpr int kPathGroupRows = 30;
constexpr int kPathCellMembers = 35;
constexpr int kPPathPlanMax = 44;
constexpr float kPathHoldForever = 30000000.0f;

struct S_PathSegment {
    float fStartTime, fEndTime;   // seconds of the path clock
    const RwV3d* pvStart;         // the previous segment's end point (the path's origin for the first)
    RwV3d vEnd;
    RwV3d vVelocity;              // unit ground direction times the speed
    float fSpeed;                 // metres a second
    int32_t iType;                // PATH_SEGMENT_*
};
struct S_PathCell {
    uint8_t uColumn, uRow;
};
struct S_PathGroup;
struct S_Path {
    S_PathSegment asSegments[kPathSegments];
    RwV3d vFrameVelocity;         // change of position in the last update
    int32_t iSegment;             // current segment index
    int32_t iSegments;            // straight segments laid out
    int32_t iMember;              // index in its group, -1 when not registered
    RwV3d vPosition;              // current position
    RwV3d* pvAnchor;              // the caller's point
    float fStartClock;            // group clock at the last start or update
    float fRadius;                // metres, for the occupancy grid
    RwV3d vVelocity;              // per second
    S_PathCell asCells[kPathMaxCells];
    int32_t iCells;
    S_PathGroup* psGroup;
    float fClock;                 // path clock, seconds
    float fHeading;               // of the current segment
    RwV3d vOrigin;                // where the first segment starts: fixed while the position moves
};
struct S_PathGroupCell {
    uint8_t auMembers[kPathCellMembers];
    int32_t iCount;
};
struct S_PathGroup {
    S_Path* apMembers[kPathGroupMembers];
    int32_t iMembers;
    float fWidth, fLength;        // centred on the origin: x over +-width/2, z over +-length/2
    int32_t iColumns, iRows;
    float fCellWidth, fCellLength;
    float fClock;                 // set by the owner every frame
    S_PathGroupCell asCells[kPathGroupColumns][kPathGroupRows];
};
struct S_PPathTimeline {
    float fStart, fEnd;           // seconds of the queued animations' running time
    float fEndX, fEndZ;
};
// Lays out a path to a target at a speed: 1, or 0 when it kept the old path.
typedef int (*PathPlannerFn)(S_Path* psPath, const RwV3d* pvTarget, float fSpeed);
struct S_PPath {
    S_Path* psPath;
    float fWordA, fWordB;         // the two caller words
    int32_t iSlot;
    S_AnimationControl** ppControl;   // the slot's controller pointer in the scene record
    int16_t aiPlan[kPPathPlanMax];
    int32_t iPlanCount;
    int32_t iSegmentPlanStart;    // where the current segment's animations begin
    S_PPathTimeline asTimeline[kPathSegments];
    int32_t iTimelineCount;
    int32_t iTimelineCursor;
    RwV3d vTarget;                // the point last planned to
    int16_t iIdleAnim;            // ANIM_BASIC04B by default
    int32_t iMode;                // 1; 2 always jogs
    float fClock;                 // seconds since the plan started
    float fCountdown;
    float fFacing;                // radians: plans start from and end in it
    PathPlannerFn pfnPlanner;     // PathGetToPosDumb by default
    float fCycleScale;            // multiplies a cycle's root travel when planning
};
// An empty group of 15 x 30 cells over the area; it becomes the current group for cell lookups.
void PathGroupInit(S_PathGroup* psGroup, float fWidth, float fLength);
void PathGroupSetTime(S_PathGroup* psGroup, float fTime);
// Registers the path in its group (or the first group ever given, when NULL); a full group
// refuses it with a log line and the path then enters no cells.
void PathInit(S_Path* psPath, S_PathGroup* psGroup, float fRadius, RwV3d* pvAnchor);
// The path stands at the point (or where it is now when NULL) until further notice.
void PathStart(S_Path* psPath, float fSpeed, const RwV3d* pvStart, const char* pszCaller, int iLine);
// Starts from where the path is now and adds one straight segment to the target; 1.
int PathGetToPosDumb(S_Path* psPath, const RwV3d* pvTarget, float fSpeed);
// Advances the path, writes its position into pvPosition; the current segment's end point
// (zero when the path has no segments, and then nothing is written).
RwV3d PathUpdate(S_Path* psPath, RwV3d* pvPosition, float fSeconds);
int PathHasArrived(const S_Path* psPath);
RwV3d PathGetVelocity(const S_Path* psPath);
RwV3d PathGetPositionAt(const S_Path* psPath, float fTime);
void PPathInit(S_PPath* psPPath, S_Path* psPath, int iSlot, float fWordA, float fWordB, float fFacing);
// Plans a path and animations to the target when it moved (beyond 0.5 m), then sets the
// player's animation speed factor.
void PPathGo(S_PPath* psPPath, const RwV3d* pvTarget, float fSpeed);
void PPathUpdate(S_PPath* psPPath, float fSeconds);
// The slot's current animation controller, or NULL.
S_AnimationControl* engineGetPlayerAnimationControl(int iSlot);

// ---------------------------------------------------------------------------------------
// Root moves and queued headings as the fielding code uses them (engine units, degrees).
// Moves the root so that the bone reaches the target after fSeconds, aimed once (or
// re-aimed every frame); 1, or 0 when no move starts.
int engineMoveBoneToTarget(S_GameEngine* psEngine, int iSlot, int iBone, float fX, float fY, float fZ,
                           float fTurn, float fSeconds);
int engineMoveBoneToTargetTracked(S_GameEngine* psEngine, int iSlot, int iBone, float fX, float fY,
                                  float fZ, float fTurn, float fSeconds);
// Ends a running root move where the player stands.
void engineStopPlayerMove(S_GameEngine* psEngine, int iSlot);
// The heading at the end of the last queued item; 0 without a controller.
float engineGetQueuedEndHeading(S_GameEngine* psEngine, int iSlot);
// Queues on the next controller, continuing the heading, with its own blend time.
void engineQueueNextAnimationAligned(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags, float fBlend);
// Places the player and makes the heading his current item's start angle.
void engineSetPlayerPositionAndAngle(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading);

// ---------------------------------------------------------------------------------------
// The animation registry (AnimationList): animation n in slot n, its bat keys in 600 + n,
// its root speed (a real held in the slot itself) in 1200 + n, morph sequences in 1800 to
// 1999 (face morph k in 1800 + k, flag morphs 100 to 103 in 1900 to 1903) and its name in
// 2000 + n. Times in seconds, positions in engine units.
struct RtAnimAnimation;
struct RtQuat;
struct S_AnimationBatKeys {
    int32_t iFrames;
    RtQuat* pRotations;   // iFrames rotations of the bat relative to the skeleton root
};
// Horizontal root distance from the first to the last frame over the duration; 0 when missing.
float engineGetAnimationRootSpeed(S_GameEngine* psEngine, int iAnim);

// Loads all 473 animations, builds the bone-key cache and loads the face and flag morphs;
// the number of animations loaded.
int LoadAnimations(S_GameEngine* psEngine);
// 1 when the base pose (animation 0) is loaded with key frames that can prime a player's
// skeleton, else 0: every pose starts from it, so a match cannot be played without it.
int AnimationBasePoseReady(S_GameEngine* psEngine);
// The player viewer's three animations (0, 3 and 9), posed from their own key frames; 0.
int LoadViewerAnimations(S_GameEngine* psEngine);
// Loads one row of the table; the name slot keeps pszFile, which must outlive the load.
void LoadAnimation(S_GameEngine* psEngine, int iAnim, int iGroup, const char* pszFile);
void LoadFaceMorphs(S_GameEngine* psEngine);
void LoadFlagMorphs(S_GameEngine* psEngine);
// Face morph index 2 x face + kind (0 cheer, 1 blink) of a head model, or -1.
int GetFaceMorphIndex(int iKind, int iFaceModel);
// Starts the slot's face morph: its index; -1 when the face has none; -2 when not loaded.
int StartPlayerFaceMorph(S_GameEngine* psEngine, int iSlot, int iKind, float fDuration);
// The group folder of the table under the data root ("...\MCapCric\Basic\Anm\"); NULL
// outside 0 to 24.
const char* AnimationGroupFolder(int iGroup);

// Reads an animation file into slot n with its bat keys and root speed; NULL when missing.
RtAnimAnimation* engineLoadAnimation(S_GameEngine* psEngine, int iAnim, const char* pszPath);
// Splits the bat node out of a 26-node animation; its frame count, or 0 when untouched.
int engineExtractBatKeys(S_GameEngine* psEngine, int iAnim);
void engineUnLoadAnimation(S_GameEngine* psEngine, int iAnim);
void engineUnLoadBatKeys(S_GameEngine* psEngine, int iAnim);
void engineUnLoadMorphTargets(S_GameEngine* psEngine);

// The bone-key cache: every animation compressed to 16-bit values per node and frame.
void engineCreateBoneKeyCache(void);
void engineFreeBoneKeyCache(void);
void engineBoneKeyCacheBuild(S_GameEngine* psEngine, int iAnim);
int engineBoneKeyCacheAcquire(S_GameEngine* psEngine, int iAnim);
int engineBoneKeyCacheRelease(S_GameEngine* psEngine, int iAnim);
void engineBoneKeyCacheReleaseSlot(S_GameEngine* psEngine, int iAnim);
// Rotation of a node in one frame / at a time; 0, or -1 (output untouched) when unreadable.
int engineGetAnimationBoneFrameQuat(S_GameEngine* psEngine, RtQuat* pqOut, int iAnim, int iNode, int iFrame);
int engineGetAnimationBoneQuatAtTime(S_GameEngine* psEngine, RtQuat* pqOut, int iAnim, int iNode, float fTime);
// The rotations of nodes 0 to iNodes - 1 at a time, each as engineGetAnimationBoneQuatAtTime
// gives it, read in one pass; returns how many leading nodes were read (the rest the
// single-node query refuses too).
int engineGetAnimationPoseQuats(S_GameEngine* psEngine, RtQuat* aqOut, int iNodes, int iAnim, float fTime);
// The same for nodes iFirst to iNodes - 1 only (aqOut[iFirst] onwards); the same answer.
int engineGetAnimationPoseQuatsFrom(S_GameEngine* psEngine, RtQuat* aqOut, int iFirst, int iNodes, int iAnim,
                                    float fTime);
// Sampled frames (key frames / 25); 0 when missing.
int engineGetAnimationFrameCount(S_GameEngine* psEngine, int iAnim);
// Spherical interpolation; pqTo is negated in place when it lies on the far side.
void engineQuatSlerp(RtQuat* pqOut, const RtQuat* pqFrom, RtQuat* pqTo, float fT);

// ---------------------------------------------------------------------------------------
// Player posing: where a player stands and faces, placing his model frame, and the skeleton
// operations the controllers, the replay and the cut-scenes build on (engine units, degrees).
struct RwSphere;
// The up vector of the root node's matrix; (1, 0, 0) without a skeleton.
void engineGetPlayerRootDirection(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot);
// Copies the point (when given) into the centre of the player's bounding sphere; the sphere.
RwSphere* engineSetPlayerBoundingCentre(S_GameEngine* psEngine, int iSlot, const RwV3d* pvCentre);
RwSphere* engineGetPlayerBoundingSphere(S_GameEngine* psEngine, int iSlot);
S_EnginePlayer* engineGetPlayer(S_GameEngine* psEngine, int iSlot);
// The model frame turned to the heading and moved to the position (on the ground: height 0),
// or moved so that the root node stands over the position's x and z; each re-bases the queue.
void enginePlacePlayerFrame(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading);
void enginePlacePlayerFrameOnGround(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading);
void enginePlacePlayerRootAt(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading);
// The current item's start angle becomes the heading; later items keep their relative angles.
void engineRebaseItemAngles(int iSlot, S_GameEngine* psEngine, float fHeading);
void enginePosePlayer(S_GameEngine* psEngine, int iSlot, int iAnim, float fTime);
// Poses a skeleton from the bone-key cache: an animation at a time.
void engineApplyAnimationFrame(S_GameEngine* psEngine, RpHAnimHierarchy* pSkeleton, int iAnim, float fTime);
// Per node: out = from blended toward to by t (to's rotation may be negated in place).
void engineBlendHierarchies(RpHAnimHierarchy* pOut, RpHAnimHierarchy* pFrom, RpHAnimHierarchy* pTo, float fT);
// Turns the root node about y and adds the translation (when given).
void engineRotateHierarchyRoot(RpHAnimHierarchy* pSkeleton, const RwV3d* pvTranslation, float fDegrees);
void engineMirrorHierarchy(RpHAnimHierarchy* pSkeleton);
// Rotation helpers: negate x and y; swap; scale; normalise (a near-zero one becomes w = 1).
void engineQuatMirror(RtQuat* pq);
void engineQuatSwap(RtQuat* pqA, RtQuat* pqB);
void engineQuatScale(RtQuat* pq, float fScale);
void engineQuatNormalize(RtQuat* pq);
// The shared do-nothing body: always 0.
int StubReturnZero(...);
// Bat placement of slots 0 and 1.
void engineSetBatHeldPose(S_GameEngine* psEngine, int iSlot, const S_BatHeldPose* psPose);
int engineUpdateBat(S_GameEngine* psEngine, int iSlot);
// The blended bat grip of the slot's animation and time; 1, or 0 when no key pair was found.
int BatHeldPlayerPose(S_BatHeldPose* psOut, S_GameEngine* psEngine, int iSlot);

// Controllers (beside the operations above): a fresh controller copying another's queue
// (NULL for slots of 15 and above), and the steps of the update owned by later parts.
S_AnimationControl* engineCreateAnimationControlAC(S_GameEngine* psEngine, int iSlot, const S_AnimationControl* psSource);
void engineApplyBoneSizes(const float (*paSizes)[2], RpHAnimHierarchy* pSkeleton, int bKeepRootLength);
void enginePlayerLookAtBall(S_GameEngine* psEngine, int iSlot);
// The frame update's forms of the two above, for a caller that updates the skeleton's
// matrices right after: the bone sizes' translations only, and the head's turn with only the
// matrices the head hangs from brought up to date (the others are left as they were).
void engineApplyBoneLengths(const float (*paSizes)[2], RpHAnimHierarchy* pSkeleton, int bKeepRootLength);
// The bone sizes' translations of nodes iFirst to iLast - 1 only (each node is scaled by its
// parent's size, so the result is the same node for node as the whole call's).
void engineApplyBoneLengthsToNodes(const float (*paSizes)[2], RpHAnimHierarchy* pSkeleton, int bKeepRootLength,
                                   int iFirst, int iLast);
void enginePlayerTurnHeadToBall(S_GameEngine* psEngine, int iSlot);
// An angle kept within [centre + low, centre + high], wrapped to (-180, 180].
float engineClampAngleAround(float fAngle, float fCentre, float fLow, float fHigh);
// Turns the slot's head (node 6) toward a target point (engine units): 0; -1 without a
// skeleton; -2 without matrices. Distances near, peak, far behind and in front of the body;
// the largest angle from the body and the largest turn of one call, in degrees.
int engineHeadLook(S_GameEngine* psEngine, int iSlot, const RwV3d* pvTarget, float fNearBehind, float fNearFront,
                   float fPeakBehind, float fPeakFront, float fFarBehind, float fFarFront, float fMaxAngle,
                   float fMaxStep);
// Forgets every slot's last head turn, which damps the next: a newly built team's players
// start their head looks from rest, whatever the last match's heads were doing.
void engineHeadLookRestart(void);
// 1 when the playing cut-scene's cast entry of the slot turns its head toward the ball.
int CutSceneCastTurnsHead(int iSlot);
// The playing cut-scene's cast: 1 while a scene with players plays; the slot's number of
// animations in it and its level-of-detail override (-1 for none).
int CutSceneCastIsActive(void);
int CutSceneCastAnimationCount(int iSlot);
int CutSceneCastPlayerLOD(int iSlot);
int engineMovePlayerStep(S_GameEngine* psEngine, int iSlot, float fStep);
void engineTransferMoveTurn(S_AnimationControl* psControl);
// The stored root speed of the current item's animation (engine units a second); 0 without
// a controller, an item or the animation.
float engineGetCurrentRootSpeed(S_GameEngine* psEngine, int iSlot);
// The average root speed of the slot's queue over the running move's time (the current item
// from its time on, at most ten items), kept in the move; each item's animation's speed is
// refreshed in the registry. 0 when the pieces add up to nothing.
float engineGetMoveRootSpeed(S_GameEngine* psEngine, int iSlot);
// Starts a root move of (dx, dz) and a turn over T seconds, tracked or not, aimed for a bone at
// a target; 1, or 0 without a controller or for T below 0.001. A running move is replaced,
// keeping what it has already turned and moved.
int engineStartPlayerMove(S_GameEngine* psEngine, int iSlot, float fDx, float fDz, float fTurn, float fSeconds,
                          int bTracked, int iBone, RwV3d vTarget);
// The slot's skeleton matrices as they will be after that many seconds of his queue if nothing
// else moves him; valid until the next prediction. NULL without a controller or skeleton.
RwMatrix* enginePredictPose(S_GameEngine* psEngine, int iSlot, float fSeconds);
