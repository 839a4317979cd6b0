// WeatherWise: the particle weather drawn around the match camera (rain with splashes on
// the ground, rain streaks over the lens, or snow), the particle emitter the pitch dust uses,
// and the layered distance fog. The scene record holds one weather object (pWeatherEffect);
// the emitter belongs to the dust wrappers; the fog, the drawing buffers and the effect level
// are this module's own state. Everything is read from the "Weatherwise" folder of the data
// root. Engine units, angles in degrees; main thread only.
#pragma once

#include <cstdint>

#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"

struct S_GameEngine;

enum : int32_t {
    WEATHER_RAIN = 1,
    WEATHER_RAIN_STREAKS = 2,  // rain with streaks over the whole screen
    WEATHER_SNOW = 3,
};

constexpr int kWeatherDrops = 1000;
constexpr int kWeatherFlakes = 1000;
constexpr int kWeatherFlakeModels = 4;
constexpr int kWeatherSpawnPoints = 10;
constexpr int kWeatherStreakRasters = 4;
constexpr int kParticlesMax = 1000;  // the emitters draw through the splash buffer
constexpr int kFogQuads = 101;
constexpr int kFogVertices = kFogQuads * 6;

struct S_WeatherDrop {
    RwV3d vPosition;
    int16_t sSplashLife;  // the splash's alpha; 0 when there is no splash
    RwV3d vSplash;
};

// The spawn volume around the camera: per axis a maximum and a minimum, added to a spawn
// point.
struct S_WeatherRange {
    RwV3d vMax;
    RwV3d vMin;
};

struct S_WeatherRain {
    uint16_t usDrops;  // 1000
    RpClump* pDropModel;
    RpAtomic* pDropAtomic;
    RwV3d vVelocity;        // (0, -0.05, 0); y is taken per second x 200
    float fSplashLife;      // 40 at birth
    int16_t sSplashFade;    // 4 per frame
    S_WeatherDrop asDrops[kWeatherDrops];
    RwV3d avModelTriangle[3];  // the drop model's first three vertices
    RwTexCoords asModelUV[3];
    RwV3d avTriangle[3];       // scaled and turned for the current camera
    RwRaster* pDropRaster;     // "raindrp"
    RwRaster* pSplashRaster;   // "rainspls"
    RwMatrix mCamera;
    S_WeatherRange sRange;
    RwV3d vDropScale;
    int32_t iSpawnPoints;  // 1 to 10
    RwV3d avSpawnPoints[kWeatherSpawnPoints];
};

struct S_WeatherSnow {
    uint16_t usFlakes;  // 1000
    RpClump* apFlakeModels[kWeatherFlakeModels];
    RpAtomic* apFlakeAtomics[kWeatherFlakeModels];
    RwV3d vVelocity;  // (0, -0.0125, 0) per frame
    RwV3d avFlakes[kWeatherFlakes];
    RwMatrix mCamera;
    S_WeatherRange sRange;
    RwV3d vFlakeScale;
    RwV3d vSpawnPoint;
};

struct S_WeatherWise {
    int32_t type;  // WEATHER_RAIN, WEATHER_RAIN_STREAKS or WEATHER_SNOW
    RwTexDictionary* pMainDictionary;    // "weatherw1_pc.txd"
    RwTexDictionary* pStreakDictionary;  // "weatherw2_pc.txd", streak rain only
    S_WeatherRain* psRain;               // rain types
    RwRaster** apStreakRasters;          // "rain_1" to "rain_4", streak rain only
    S_WeatherSnow* psSnow;               // snow
};

struct S_ParticleEmitter {
    int32_t iCount;
    float fSpread;
    uint32_t uColour;  // 0xAARRGGBB
    float fLifeAtEmission;
    float fLifeLeft;
    RwV3d vOrigin;
    RwV3d vTarget;
    RwV3d* pvStart;  // iCount points each
    RwV3d* pvEnd;
    RwTexture* pTexture;
};

// A new weather object of the type, its files read from the data root; NULL (nothing kept)
// for a NULL scene, a type other than 1 to 3, or a file or texture that cannot be read.
S_WeatherWise* engineWeatherWiseCreate(S_GameEngine* psEngine, int32_t iType);
// Frees the object by its type; NULL is ignored.
void engineWeatherWiseDestroy(S_GameEngine* psEngine, void* pWeather);
// Keeps the level (0 to 1), turns culling off and draws the scene's weather object.
void engineWeatherWiseRenderLevel(S_GameEngine* psEngine, float fLevel);
// One frame of the object at the kept level: moves and draws the rain or the snow.
void engineWeatherWiseRender(S_GameEngine* psEngine, S_WeatherWise* psWeather);
// The level last given to engineWeatherWiseRenderLevel.
float engineWeatherWiseGetLevel(void);

// The rain's volume for the camera of the scene record: the spawn ranges, drop scale and
// spawn points and the drop triangle turned towards the view. Done by the rain's drawing;
// open for the tests.
void WeatherRainUpdateVolume(S_GameEngine* psEngine, S_WeatherRain* psRain);
// Moves every drop by one frame of fSeconds; drops at or below the ground splash and
// respawn.
void WeatherRainMove(S_WeatherRain* psRain, float fSeconds);
// The triangles the last rain frame drew: drops and splashes (three vertices each).
int WeatherRainDrawnDrops(void);
int WeatherRainDrawnSplashes(void);
// The vertices of the splash buffer (the last rain frame's splashes or emitter's particles).
const RwIm3DVertex* WeatherSplashVertices(void);

// An emitter of iCount particles (at most kParticlesMax: a larger count is cut to it); NULL
// for a count below 1, a NULL texture or no memory. The emitter takes a reference on the
// texture.
S_ParticleEmitter* engineCreateParticles(int32_t iCount, float fSpread, RwTexture* pTexture);
void engineDestroyParticles(S_ParticleEmitter* psEmitter);
// Restarts every particle: from near the origin to near the target over the life.
void engineEmitParticles(S_ParticleEmitter* psEmitter, uint32_t uColour, float fLife, float fOriginX,
                         float fOriginY, float fOriginZ, float fTargetX, float fTargetY, float fTargetZ);
// Draws the particles where their life has taken them and ages them by 0.02; 1 when it drew.
int engineRenderParticles(S_GameEngine* psEngine, S_ParticleEmitter* psEmitter);

// The layered fog: on at a depth and a level (alpha 0..255; 0 or less does nothing), off
// (its texture destroyed), drawn when on.
void engineWeatherWiseFogOn(S_GameEngine* psEngine, float fDepth, int iLevel);
void engineWeatherWiseFogOff(S_GameEngine* psEngine);
void engineWeatherWiseFogRender(S_GameEngine* psEngine);
// 1 while the fog is on; the vertices the last fog frame drew (kFogVertices).
int engineWeatherWiseFogIsOn(void);
const RwIm3DVertex* WeatherFogVertices(void);

// The pitch dust: one emitter of 300 particles with the weather's "dust" texture.
void DustCreate(S_GameEngine* psEngine);
void DustDestroy(void);
void DustEmit(uint32_t uColour, float fLife, float fOriginX, float fOriginY, float fOriginZ, float fTargetX,
              float fTargetY, float fTargetZ, float fSpread);
void DustRender(S_GameEngine* psEngine);
// The dust emitter, NULL when none is made.
S_ParticleEmitter* DustGetEmitter(void);
