// What the shadow files share: engine render states, the helpers of the projected shadows,
// and the services of later subsystems they read.
#pragma once

#include <cstdint>

#include "lib/scene/shadow/shadow.h"

// Engine render states and their values.
constexpr RwInt32 kRsTextureRaster = 1;
constexpr RwInt32 kRsTextureAddress = 2;
constexpr RwInt32 kRsZTestEnable = 6;
constexpr RwInt32 kRsShadeMode = 7;
constexpr RwInt32 kRsZWriteEnable = 8;
constexpr RwInt32 kRsTextureFilter = 9;
constexpr RwInt32 kRsSrcBlend = 10;
constexpr RwInt32 kRsDestBlend = 11;
constexpr RwInt32 kRsVertexAlphaEnable = 12;
constexpr RwInt32 kRsCullMode = 20;
constexpr intptr_t kBlendZero = 1;
constexpr intptr_t kBlendSrcColour = 3;
constexpr intptr_t kBlendInvSrcColour = 4;
constexpr intptr_t kBlendSrcAlpha = 5;
constexpr intptr_t kBlendInvSrcAlpha = 6;
constexpr intptr_t kBlendInvDestColour = 10;
constexpr intptr_t kAddressClamp = 3;
constexpr intptr_t kFilterLinear = 2;
constexpr intptr_t kCullNone = 1;
constexpr intptr_t kShadeGouraud = 2;

S_ShadowState* ShadowState(void);
// The Shadows display option: 0 off, 1 simple, 2 complex.
int ShadowsOption(void);
// Puts a shadow camera on the light's beam, 2 r k back from the sphere's centre, seeing a
// window r k wide.
void ShadowAimCamera(RwCamera* pCamera, const RwSphere* psSphere, RwFrame* pLightFrame, float fWidening);
// Clears every scene light's flags (saving them) so casters render unlit; false, with
// nothing changed, without an ambient light.
bool ShadowLightsOff(S_GameEngine* psEngine, RwUInt32 auSaved[5]);
void ShadowLightsOn(S_GameEngine* psEngine, const RwUInt32 auSaved[5]);
// A rectangle of a shadow camera's raster in texels, ends exclusive, y down from the first row.
struct S_ShadowTexels {
    RwInt32 iX0, iY0, iX1, iY1;
};
// Turns the camera's picture negative (casters white, background black): the whole raster,
// or only the texels given.
void ShadowInvertRaster(RwCamera* pCamera, const S_ShadowTexels* psTexels);
// World point to the texture coordinates of a shadow camera's raster (x and y of the result).
RwMatrix ShadowLayProjection(RwCamera* pCamera);
// The texels of the camera's raster that a drawing or a lay spanning the texture coordinates
// can reach; false when they cannot be told.
bool ShadowTexelsOfSpan(RwCamera* pCamera, float fU0, float fU1, float fV0, float fV1, S_ShadowTexels* psTexels);
// The texels of the camera's raster that laying it over the box can read; false when they
// cannot be told (the whole raster is then wanted).
bool ShadowBoxTexels(RwCamera* pCamera, const S_ShadowBox* psBox, S_ShadowTexels* psTexels);
// Lays the raster over the box as the camera sees it (no option test).
void ShadowLay(RwCamera* pCamera, RwRaster* pRaster, const S_ShadowBox* psBox, float fAlpha);
// Whether a caster raster is made ready only where its lay reads and its casters reach (on,
// the default) or whole: the picture is the same either way.
void ShadowCutCasterRasters(bool bCut);
// The height of ground decal layer i.
float ShadowGroundHeight(int iLayer);

// Later subsystems, linked after this one: the match set-up's sky and practice flag, the
// replay's playback and recorded wicket motions, the camera's ground layers. Without them
// the match is a sunny non-practice one, nothing replays and the layers rest at their
// starting heights.
__attribute__((weak)) int MatchSetupGetSky(void);
__attribute__((weak)) int MatchSetupIsPractice(void);
__attribute__((weak)) int ReplayIsPlaying(void);
__attribute__((weak)) int ReplayGetWicketMotion(int iEnd);
__attribute__((weak)) float GetGroundLayerHeight(int iLayer);
