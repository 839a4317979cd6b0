// Texture filtering of models, worlds and dictionaries; vertex morph animations played onto
// live atomics (players' faces, the stadium flags' wave); and the animated stadium flags.
#pragma once

#include <cstdint>

#include "lib/scene/scene.h"

struct RpClump;
struct RpWorld;
struct RpAtomic;
struct RwTexDictionary;

// ---------------------------------------------------------------------------------------
// Texture filters. Settings 0 to 5 select engine filter modes 1 to 6 (nearest, linear,
// mipmap nearest, mipmap linear, linear-mipmap nearest, linear-mipmap linear); any other
// setting nearest. A texture whose name contains "tree" is always nearest.

int TextureFilterModeFromSetting(int iSetting);
RpClump* engineSetClumpTextureFilter(RpClump* pClump, int iSetting);
RpWorld* engineSetWorldTextureFilter(RpWorld* pWorld, int iSetting);
// Every texture of the dictionary gets that engine mode as it is (NULL is ignored).
void engineSetDictionaryTextureFilter(RwTexDictionary* pDictionary, int iMode);

// ---------------------------------------------------------------------------------------
// Vertex morphs

// S_MorphAnim, the record of a loaded morph, is in scene.h (the animation registry keeps them).

// Morph numbers live in the animation list from this slot on: faces 0 to 49, flags 100 to 103.
constexpr int kMorphAnimFirstSlot = 1800;
constexpr int kMorphAnimCount = 200;
constexpr int kFlagMorphFirst = 100;

// The morph animation of a morph number, NULL when it is not loaded or out of range.
S_MorphAnim* engineGetMorphAnim(S_GameEngine* psEngine, int iMorph);
// The first atomic with more than 10 triangles, else the last one; NULL without atomics.
RpAtomic* GetPlayerMorphAtomic(RpClump* pClump);
// Reads a model whose morph atomic has at least two targets; NULL otherwise.
S_MorphAnim* engineLoadMorphAnim(const char* pszPath);
// Frees the positions and the record; 1.
int engineFreeMorphAnim(S_MorphAnim* psMorph);
// Writes the blend of the two targets around the time into target 0 of the atomic's
// geometry (only the vertices both have); 0, -1 for a NULL atomic, -2 without a geometry
// (or a NULL morph).
int engineApplyMorphAnim(RpAtomic* pAtomic, const S_MorphAnim* psMorph, float fTime);
// One step of a player's face morph; 0, -1 when it is not playing, -2 when its morph or
// face atomic is missing (the morph then stops).
int engineUpdateFaceMorph(S_GameEngine* psEngine, int iSlot, float fStep);
// One step of a flag morph channel (the wave wraps); 0, -1 when stopped, -2 when its
// morph or atomic is missing.
int engineUpdateFlagMorph(S_GameEngine* psEngine, int iChannel, float fStep);

// ---------------------------------------------------------------------------------------
// Stadium flags

// One flag per triangle of the flag-position model, at its lowest corner; the flag count
// (0 or less: no flags). Loads the waving flag model and starts wave 100.
int engineCreateAnimatedStadiumFlags(S_GameEngine* psEngine, const char* pszPath);
int engineDestroyAnimatedStadiumFlags(S_GameEngine* psEngine);
// Plays the wave one frame and draws every flag; the flag count.
int engineRenderAnimatedFlags(S_GameEngine* psEngine);
// The scale and the heading (degrees) the flags are drawn with.
constexpr float kStadiumFlagScale = 0.28125f;
float StadiumFlagHeading(const S_GameEngine* psEngine);
