// The long-lived records every part of the game shares: the game record S_Game (one
// static, for the whole run), the scene record S_GameEngine (allocated once at start-up,
// filled by the match scene) and the application's window globals. The records'
// sub-records belong to the subsystems that fill them and come from their headers.
// Also here: a small counter of calls into not-yet-built subsystems, for tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/scene/scene.h"
#include "lib/system/settings/settings.h"

struct PlatWindow;
struct S_Pad;
struct CRICKETPLAYER;
struct RpWorld;
struct RwCamera;
struct RpLight;
struct RwTexDictionary;
struct RwTexture;
struct RpClump;
struct RpTeam;
struct RpSpline;

// ---------------------------------------------------------------------------------------
// Application globals (main thread only)

extern void* g_hAppInstance;        // the program instance handed to the entry point
extern PlatWindow* g_hAppWindow;    // the main window; NULL until it is open
extern int32_t g_iAppActive;        // 1 while the window is active; starts at 1
extern uint16_t g_usDisplayWidth;   // the display size, from the video mode and then
extern uint16_t g_usDisplayHeight;  // from the window's client area

// What the full-screen quads of the match scene scale by, from the main camera.
struct S_ScreenMetrics {
    float fWidth;       // frame-buffer raster width
    float fHeight;      // frame-buffer raster height
    float fRecipNearZ;  // 1 / near clip plane
};
S_ScreenMetrics* ScreenMetricsGet(void);

// ---------------------------------------------------------------------------------------
// The game record

// Controller slots of apControllerPads, by role: the batting side's pair then the
// bowling side's.
enum : int {
    CONTROLLER_STRIKER = 0,
    CONTROLLER_NONSTRIKER = 1,
    CONTROLLER_BOWLER = 2,
    CONTROLLER_FIELDER = 3,
    CONTROLLER_COUNT = 4
};
// Sides of abSideCpu.
enum : int { SIDE_BATTING = 0, SIDE_BOWLING = 1 };

constexpr int kFielderRecords = 10;  // player slots 3 to 12: nine fielders and the keeper

struct S_GameEngine;

struct S_Game {
    S_GameEngine* Engine;              // the scene record; NULL before start-up and after shutdown
    S_CameraDirector* pCameraDirector;  // the match's camera director
    S_CameraList sCameraOptions;        // the named match cameras
    S_GameSettings Settings;            // the ini block
    S_Pad* apControllerPads[CONTROLLER_COUNT];  // NULL where the computer plays
    int32_t abSideCpu[2];               // batting side, bowling side played by the computer
    int32_t iStadiumId;
    int32_t iZDir;                      // playing direction along the pitch, +1 or -1
    int32_t iCameraZDir;                // -1 when the main camera looks towards +z, else 1
    S_Batsman asBatsmen[2];             // the striker at delivery, then the other batsman
    S_Bowler sBowler;
    S_BowlingAim sBowlingAim;
    RpSpline* pRunUpSpline;             // the bowler's run-up
    S_CloseCatch sCloseCatch;
    CRICKETPLAYER* pKeeperPlayer;       // the wicket-keeper's scorecard entry
    S_Field sField;                     // also reached through g_psField
    S_Fielder fielder[kFielderRecords];
    int32_t iPitchCondition;            // 0 to 4, copied from the match set-up
};

// The one game record (game.cpp's; inline: the frame update asks for it at every turn).
extern S_Game g_sGame;
inline S_Game* theGame(void)
{
    return &g_sGame;
}

// ---------------------------------------------------------------------------------------
// The scene record

constexpr int kLightSlots = 5;           // one ambient, then four directional
constexpr int kAnimationSlots = 2600;    // animations, their bat keys, speeds, morphs
constexpr int kEnginePlayerSlots = 15;   // player slots 0 to 14
constexpr int kFlagMorphPairs = 10;
constexpr int kFlagMorphChannels = 3;
constexpr int kTeamLightFloats = 8;      // the players' light colours
constexpr int kStumpModels = 10;         // two wickets of two bails and three stumps
constexpr int kStumpShadowModels = 5;    // the wickets share one set of shadow casters

struct S_GameColour {
    uint8_t red, green, blue, alpha;
};

struct S_GameEngine {
    RpWorld* World;
    RwCamera* MainCamera;
    RpLight* LightSlots[kLightSlots];
    RwTexDictionary* pSceneDictionary;
    S_GameColour ClearColour;
    void* AnimationList[kAnimationSlots];
    S_Ball Ball;
    RpClump* BallModel;
    RwTexDictionary* pBallDictionary;
    RwMatrix BallMatrix;                   // beside the ball model; identity at load
    RwTexDictionary* pStadiumDictionary;   // the stadium world's textures
    RpClump* PitchModel;
    RwTexDictionary* pPitchDictionary;
    RwTexture* apGrassTextures[2];         // "grass11" and "grass10"
    S_Simple Sky;
    S_Simple Rope;                         // the boundary rope
    RpClump* apPostModels[2];
    RwTexDictionary* apPostDictionaries[2];
    S_EnginePlayer EnginePlayers[kEnginePlayerSlots];
    int32_t iTeamPartWord;   // the destroyed-team flag: 0 while a player team is made, -1
                             // after the game start-up and after the team is destroyed
    int32_t bCutScene;       // 1 while a cut-scene plays
    RpTeam* TeamObject;      // the 15 player models
    void* pWeatherEffect;
    void* pFloodLights;
    RwTexDictionary* pUmpireDictionary;
    S_Simple asFlagSlots[kFlagMorphPairs];            // never filled by the match load
    S_FlagMorphChannel FlagChannels[kFlagMorphChannels];
    S_StadiumFlags StadiumFlags;
    float FrameTime;         // seconds of the current frame
    float TeamLightColours[kTeamLightFloats];  // the players' two light colours, RGBA each
    RwMatrix BatMatrices[2];    // the batsmen's bats: rotation only, as last placed
    RwV3d BatPositions[2];
    int32_t abBatPlaced[2];     // 1 once the batsman's bat has been placed
    int32_t abPlayerStance[kEnginePlayerSlots];
    int32_t abRootMotionApplied[kEnginePlayerSlots];
    RpClump* apBatModels[2];    // the batsmen's bats (slots 0 and 1); NULL when not loaded
    float afBatScales[2];       // each bat is drawn at this size; 1 when the team is made
    RwTexDictionary* apKitDictionaries[2];  // team 1's and team 2's kits; NULL when not loaded
    // The venue's further models, loaded with the stadium, the flood lights, the pitch and
    // the stumps; NULL when not loaded (the extra model, video screen, flare dictionary and
    // pitch advertising also for a ground without them).
    RpClump* pStadiumModel;                  // the ground's extra model beside its world
    RpClump* pVideoModel;                    // the video screen
    RwTexDictionary* pFloodLightDictionary;  // the flares' textures, evening and night only
    S_Simple PitchAds;                       // the pitch advertising (textures of the pitch's)
    RpClump* apStumpModels[kStumpModels];    // per wicket: bail 1, bail 2, stumps 1 to 3
    RpClump* apStumpShadowModels[kStumpShadowModels];  // bail 1, bail 2, stumps 1 to 3
    RwTexDictionary* pStumpsDictionary;
    // The crowd and the ground markers: NULL (and a count of 0) when not loaded.
    S_CrowdEntry Crowd;
    RpClump* BowlingCursor;
    RpClump* apCursorModels[kPlayerCursorModels];
    // The players' looks: faces, arms and the other player textures ("combined_pc.txd"),
    // the shirt numbers "num00".. and the bats "bat01" to "bat34"; NULL when not loaded.
    RwTexDictionary* pPlayersDictionary;
    RwTexDictionary* pNumbersDictionary;
    RwTexDictionary* pBatsDictionary;
};

// The scene record: the game record's Engine, NULL before start-up.
inline S_GameEngine* theGameEngine(void)
{
    return g_sGame.Engine;
}

// ---------------------------------------------------------------------------------------
// A failure that stops the program: its data cannot be read, so neither the front end nor
// a match can go on. The flow records it and moves to the shutdown; the entry point shows
// the text to the user once the loop has ended and returns a failure code.

constexpr size_t kGameFailureBytes = 512;
// Records the text (cut to kGameFailureBytes - 1 bytes); a later call does not replace the
// first failure. NULL or "" records nothing.
void GameSetFailure(const char* pszText);
// The recorded text, or NULL when nothing has failed.
const char* GameGetFailure(void);
// Forgets the failure (tests that run the flow more than once).
void GameClearFailure(void);

// ---------------------------------------------------------------------------------------
// Calls into subsystems that are not built yet. Their placeholders note each call here so
// that tests can see which steps of a chain ran; nothing else reads it.

void PendingNoteCall(const char* pszName, int iArg = 0);
// Calls noted under that name (with that argument, unless iArg is kAnyPendingArg).
constexpr int kAnyPendingArg = -0x7fffffff;
int PendingCallCount(const char* pszName, int iArg = kAnyPendingArg);
// The noted calls in order (at most the last kPendingCallLog), for order checks.
constexpr int kPendingCallLog = 512;
int PendingCallTotal(void);
const char* PendingCallName(int iIndex);
void PendingCallsReset(void);
// A number that changes whenever the record changes (a call noted, a reset): a caller that
// polls PendingCallCount can ask again only when it moved.
uint32_t PendingCallSerial(void);

// ---------------------------------------------------------------------------------------
// Game audio events as they are raised, for whoever watches the game from outside (the
// headless front-end driver). The audio events' entry point (GameAudioEvent) reports here
// every event it takes; nothing in the game reads it.

typedef void (*GameAudioEventWatch)(int iEvent);
// Installs the watcher (NULL removes it).
void GameSetAudioEventWatch(GameAudioEventWatch pfnWatch);
// Tells the watcher, when there is one, that the event was raised.
void GameNoteAudioEvent(int iEvent);

// Every placeholder is defined PENDING_FN: it gives way to any real definition of the same
// service, so a test's own stand-in or the owner's finished code replaces it at link time
// without a clash.
#define PENDING_FN __attribute__((weak))

// Logs, once per name, that a placeholder stands in for a service not built yet.
void PendingLogOnce(const char* pszName, int* pbLogged);
#define PENDING_LOG_ONCE(name)              \
    do {                                    \
        static int s_bPendingLogged;        \
        PendingLogOnce(name, &s_bPendingLogged); \
    } while (0)
