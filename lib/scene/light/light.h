// The match scene's lights: one ambient and four directional lights in the scene record,
// the players' own two colours while they are drawn, and the flood lights' flares over the
// stadium's lamp banks for evening and night play. Angles in degrees, colours 0..1.
#pragma once

#include <cstdint>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"

struct S_GameEngine;

// The scene record's lights: the ambient one, and directional light 0 to 3 (0 the main
// light); NULL when not made.
RpLight* engineGetAmbientLight(S_GameEngine* psEngine);
RpLight* engineGetDirectionalLight(S_GameEngine* psEngine, int iIndex);

// An ambient light of the colour added to the world; NULL when it cannot be made.
RpLight* engineCreateAmbientLight(RpWorld* pWorld, float fRed, float fGreen, float fBlue, float fAlpha);
// A directional light on its own frame, turned about x by fAngleX then about y by fAngleY,
// coloured and added to the world; NULL (nothing left) when it cannot be made.
RpLight* engineCreateDirectionalLight(RpWorld* pWorld, float fRed, float fGreen, float fBlue, float fAlpha,
                                      float fAngleX, float fAngleY);
// Re-aims a directional light; 0 when the light or its frame is missing, else 1.
int engineSetLightDirection(RpLight* pLight, float fAngleX, float fAngleY);
// 0 for a NULL light, else 1.
int engineSetLightColour(RpLight* pLight, float fRed, float fGreen, float fBlue, float fAlpha);
// Takes the light out of the world and destroys it with its frame; 0 for a NULL light.
int engineDestroyLight(RpWorld* pWorld, RpLight* pLight);
// (engineDestroyAllLights is declared with the scene's unload services.)

// The lights' colours around the players' pass: Begin saves the ambient light's and the
// main light's colours and gives them the players' colours; End puts the saved ones back.
struct S_SavedLightColours {
    RwRGBAReal sAmbient;
    RwRGBAReal sMain;
};
void engineTeamLightsBegin(S_GameEngine* psEngine, S_SavedLightColours* psSaved);
void engineTeamLightsEnd(S_GameEngine* psEngine, const S_SavedLightColours* psSaved);

// One flare model drawn once per lamp quad.
struct S_FloodLights {
    int32_t count;        // flares, at least 1
    RwMatrix* matrices;   // count placements
    RpClump* flare;       // its first atomic is drawn at each placement
};

// Gives the stadium its night lamp texture and builds the flares from the lamp-position
// model (game paths); NULL when either model cannot be read or there is no lamp quad.
S_FloodLights* engineCreateFloodLights(S_GameEngine* psEngine, const char* pszLampModel, const char* pszFlareModel,
                                       RwTexDictionary* pFlareDictionary);
// Draws every flare additively; NULL draws nothing.
void engineRenderFloodLights(S_GameEngine* psEngine, S_FloodLights* psLights);
// Frees the record with its placements and flare model; NULL is ignored.
void engineDestroyFloodLights(S_GameEngine* psEngine, S_FloodLights* psLights);

// Puts the dictionary's night texture on the first material of the clump's first atomic
// textured exactly pszDay; 1 when a material changed.
int engineSwapMaterialTexture(RpClump* pClump, RwTexDictionary* pDictionary, const char* pszDay,
                              const char* pszNight);
// The flare placements of a lamp-position model, one per pair of triangles, in a new
// array (RwFree) at *ppMatrices; the count, 0 (and no array) for an odd or empty model.
// The model's vertices are moved into place.
int32_t engineBuildFloodLightMatrices(RpClump* pLampModel, RwMatrix** ppMatrices);
// The unit normal of triangle ABC from its normalised edges.
void engineTriangleNormal(RwV3d* pvNormal, const RwV3d* pvA, const RwV3d* pvB, const RwV3d* pvC);
// A rotation whose at-vector faces the triangle's normal (position zero).
void engineMatrixFaceTriangle(RwMatrix* pMatrix, const RwV3d* pvA, const RwV3d* pvB, const RwV3d* pvC);
