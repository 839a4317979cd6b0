// Lighting by time of day: the blocks of the lighting file ("Camera\NewLighting.opt"), one
// applied at a time to the scene's lights, the players' colours, the pitch's ambient colour
// and the shadows, chosen by the match's time of day and sky when the world loads and again
// every frame of play. (LightingUpdate is declared with the game flow's services in scene.h.)
#pragma once

#include <cstdint>

struct S_Game;
struct S_GameEngine;
struct S_TextFile;
struct CRICKETMATCH;

// Block ids of the named blocks; a block may also carry any other number.
enum : int32_t {
    LIGHTING_MORNING = 1,
    LIGHTING_LUNCH = 2,
    LIGHTING_AFTERNOON = 3,
    LIGHTING_END_OF_AFTERNOON = 4,
    LIGHTING_EVENING = 5,
    LIGHTING_NIGHT = 6,
    LIGHTING_GREY = 7
};

struct S_LightingRGB {
    float r, g, b;
};
struct S_LightingShadow {
    float x;  // strength (only shadow 0's is used)
    float y;  // angle about x, degrees
    float z;  // angle about y, degrees
};

// One lighting block.
struct S_TimeOfDayLighting {
    int32_t iId;
    S_LightingRGB sAmbient;             // the players' ambient colour
    S_LightingRGB sMainLight;           // the players' main-light colour
    int32_t iShadowCount;               // 1 or 4
    S_LightingShadow asShadows[4];
    S_LightingRGB sStadiumAmbient;      // the scene's ambient light
    S_LightingRGB sStadiumDirectional;  // the scene's main light
    S_LightingRGB sPitchAmbient;        // the ambient colour while the pitch is drawn
};
static_assert(sizeof(S_TimeOfDayLighting) == 116, "lighting block layout");

constexpr int kLightingMaxBlocks = 10;

// Reads the lighting file into the table (a missing file leaves it empty); the block count.
// The current id goes back to -1.
int LightingLoad(void);
// Reads blocks from an open text into the table, as LightingLoad does; the block count.
int LightingReadBlocks(S_TextFile* psFile);
// Applies the first block with that id: 0, or -1 when there is none (nothing changes).
int LightingApply(S_GameEngine* psEngine, int iId);
// Applies the block of the match's time of day (grey skies by day: GREY, practice:
// MORNING); 1 when GREY was chosen for the weather, else 0.
int LightingApplyTimeOfDay(S_Game* psGame);
// The day-night, grey and daytime choice of a match with an overs limit; the current id.
int LightingUpdateLimitedOvers(S_Game* psGame);
// The block id of a block name: MORNING to GREY, else the number the text reads as.
int LightingIdFromName(const char* pszToken);

void LightingGetPitchAmbient(float* pfRGBA);
void LightingSetPitchAmbient(float fRed, float fGreen, float fBlue, float fAlpha);

// The table as read, for tools and tests: the block count, a block (NULL outside), the
// current id (-1 before any block is applied).
int LightingGetBlockCount(void);
const S_TimeOfDayLighting* LightingGetBlock(int iIndex);
int LightingGetCurrentId(void);

// The match record's sky and time: sky 3 or 4; sky 5 or 6; evening or night; the first
// innings. 0 for a NULL record.
int MatchIsGreySky(const CRICKETMATCH* pMatch);
int MatchIsNightSky(const CRICKETMATCH* pMatch);
int MatchIsEveningOrNight(const CRICKETMATCH* pMatch);
int MatchIsFirstInnings(const CRICKETMATCH* pMatch);
