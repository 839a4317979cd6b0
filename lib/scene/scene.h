// Match scene and characters: loading the match world, lighting and the player slots of
// the scene record. Not built yet: what exists are the services the game flow calls,
// as placeholders (scene_pending.cpp), and the player slot's place in the scene record.
#pragma once

#include <cstdint>

struct S_Game;

// Placeholder record, still to be filled in by the match scene: one player slot of the
// scene record.
struct S_AnimationControl;
struct S_EnginePlayer {
    int32_t iId;                     // the game-object id the player was made with
    S_AnimationControl* pAC;         // current animation controller, NULL when none
    S_AnimationControl* pNextAC;     // next controller during a change-over, else NULL
    int32_t iFaceMorphActive;        // face morph running when above 0; -1 when set up
    int32_t iFaceMorphKind;
    int32_t iFaceMorphIndex;
};

// Loads the whole match world; 1, or 0 after logging the failing step.
int GameLoadAll(void);

struct RwTexDictionary;
// Reads a texture dictionary file (a game path below the data root, through the engine's
// file interface): its dictionary chunk of native textures, or when it has none its
// platform-independent dictionary; NULL when the file is missing or neither reads.
RwTexDictionary* engineLoadTexDictionary(const char* pszPath);
// Per-frame lighting upkeep by the match's time of day.
void LightingUpdate(S_Game* psGame);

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

// Empties the crowd entry without destroying anything (start-up).
void engineClearCrowd(S_GameEngine* psEngine);
// Starts a morph on a stadium-flag channel; the morph number, or -2 when it is not loaded.
int engineStartFlagMorph(S_GameEngine* psEngine, int iChannel, int iMorph);
// The geometry of a team model part at a level of detail, or NULL.
RpGeometry* engineGetPlayerPartGeometry(RpTeam* pTeam, int iLevel, int iPart, int iKind);
// Gives the batsmen the batting side's kit and the fielding side theirs; 1, or 0 when a
// kit dictionary is missing.
int SyncTeamUniforms(S_GameEngine* psEngine, int bHomeBatting);

// The match unload's releases; each does nothing for what is not loaded.
void StadiumScoreboardUnload(void);
int UnloadBatHeldKeys(S_GameEngine* psEngine);
void engineDestroyAnimationControl(S_GameEngine* psEngine, int iSlot);
void enginePredictionFree(void);
void engineUnLoadAllAnimations(S_GameEngine* psEngine);
int engineDestroyAllLights(S_GameEngine* psEngine);
void engineDestroyCrowd(S_GameEngine* psEngine);
void engineUnLoadBall(S_GameEngine* psEngine);
void engineUnLoadPosts(S_GameEngine* psEngine);
void engineUnLoadFlags(S_GameEngine* psEngine);
void engineUnLoadSky(S_GameEngine* psEngine);
void UnloadPlayerCursors(S_GameEngine* psEngine);
void UtilUnloadSimpleStruct(RpWorld* pWorld, S_Simple* psSimple, int bRemoveFromWorld);
void UnloadPitchAds(S_GameEngine* psEngine);
void engineUnLoadPitch(S_GameEngine* psEngine);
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
void UnloadKitNumbers(S_GameEngine* psEngine);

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
// Seconds of an animation: 0 outside 0..600, 0.5 when it is not loaded.
float engineGetAnimationDuration(S_GameEngine* psEngine, int iAnim);
// Draws the bowler's aim marker at a point (engine units) with a size in metres.
void engineRenderBowlingCursor(S_GameEngine* psEngine, const RwV3d* pvPos, float fSize);
struct RpHAnimHierarchy;
// The slot's skeleton, or NULL when the slot has none.
RpHAnimHierarchy* engineGetPlayerHierarchy(S_GameEngine* psEngine, int iSlot);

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
// The root heading of an animation's first frame, radians.
float engineGetAnimationRootHeading(int iAnim, int bMirrored);
// Refreshes the bat-held key of slot 0 or 1 for an animation time.
void BatHeldUpdate(S_GameEngine* psEngine, int iSlot, float fTime);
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
// Picks two different umpires out of six at random into the match record.
void PickUmpires(CRICKETMATCH* pMatch);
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
// The stadium scoreboard model, NULL when none is loaded.
RpClump* StadiumScoreboardGetModel(void);

// The world passes of the match render: the players and both bats; the ball's disc (the
// integer is ignored); the bats' and the stumps' shadows for a light (1 or 2 wickets); the
// dust; the distance fog; the fading banner; the practice net's shadow.
void engineRenderTeam(S_GameEngine* psEngine);
int engineRenderBallShadow(S_GameEngine* psEngine, int iIgnored);
int engineRenderBatShadows(S_GameEngine* psEngine, int iLight);
int engineRenderPlayerShadowCasters(S_GameEngine* psEngine, int iLight, int iWickets);
void DustRender(S_GameEngine* psEngine);
void engineWeatherWiseFogRender(S_GameEngine* psEngine);
void engineDrawFadingBanner(void);
void RenderNetShadow(S_GameEngine* psEngine);
// The scene's instanced model (one model drawn at each matrix of a list) and its last
// model; NULL when the scene has none. The render draws the list with engineRenderInstanced.
struct S_InstanceList;
S_InstanceList* engineGetInstanceList(S_GameEngine* psEngine);
void engineRenderInstanced(S_GameEngine* psEngine, S_InstanceList* psList);
RpClump* engineGetLastModel(S_GameEngine* psEngine);
