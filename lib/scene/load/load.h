// The layer between the match world's loaders and the engine: models with their own
// dictionaries, the pitch and ball reads, the unloads of the scene record's model slots and
// a few frame and camera utilities. The file readers (engineLoadTexDictionary,
// engineLoadClump, engineLoadWorld) are in scene.h.
#pragma once

#include "lib/scene/scene.h"

struct RwRGBA;

// Loads a model into the simple record (its dictionary is left to the caller), turns it by
// the angle (degrees) about x, adds it to the world when asked and, when unlit, takes its
// first atomic's geometry out of the lights; 1, or 0 after a log line.
int UtilLoadSimpleStruct(RpWorld* pWorld, S_Simple* psSimple, const char* pszPath, int bUnlit, float fAngle,
                         int bAddToWorld);

// Destroys the model (taken out of any world first) or the dictionary when the slot holds
// one, and clears the slot.
void UtilDestroyModel(RpClump** ppModel);
void UtilDestroyDictionary(RwTexDictionary** ppDictionary);

// Turns the model's frame to stand upright (-90 degrees about x, replacing); NULL is ignored.
void engineTurnModelUpright(RpClump* pModel);
// One pre-lit colour for every vertex of the first atomic's geometry, when it has them.
void engineSetClumpPrelight(RpClump* pModel, RwRGBA sColour);
// The pitch and ball models into their slots of the scene record; 1, or 0 when not read.
int engineLoadPitchModel(S_GameEngine* psEngine, const char* pszPath);
int engineLoadBallModel(S_GameEngine* psEngine, const char* pszPath);

// The translation and the at axis of an engine object's frame (a clump, atomic, camera or
// light); (0, 0, 0) without a frame; nothing when either argument is NULL.
void UtilGetObjectPosition(void* pObject, RwV3d* pvOut);
void UtilGetObjectAt(void* pObject, RwV3d* pvOut);

// Destroys the stadium world and then its dictionary; 0 when there is no world or it cannot
// be destroyed (the dictionary is then kept).
int engineUnLoadWorld(S_GameEngine* psEngine);
