// The match world's static passes, drawn inside the main camera's update, and the display
// options' shading and texture filtering.
#include <cstdint>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/crowd/crowd.h"
#include "lib/scene/light/light.h"
#include "lib/scene/lighting/lighting.h"
#include "lib/scene/morph/morph.h"
#include "lib/scene/scene.h"
#include "lib/scene/scoreboard/scoreboard.h"
#include "lib/scene/shadow/shadow.h"
#include "lib/system/game/game.h"
#include "platform/device/device.h"

// Drawn by the wickets themselves; the wicket module is linked after this one.
__attribute__((weak)) void WicketRenderAll(void);

namespace {

constexpr RwInt32 kStateShadeMode = 7;
constexpr RwInt32 kStateTextureFilter = 9;
constexpr RwInt32 kStateAlphaFunction = 25;
constexpr RwInt32 kStateCullMode = 20;
constexpr intptr_t kCullNone = 1;
constexpr intptr_t kShadeFlat = 1;
constexpr intptr_t kShadeGouraud = 2;
constexpr intptr_t kAlphaNotEqual = 6;
constexpr int kLodFlagsHidden = 1;
constexpr int kPitchAdsLayer = 2;

bool SetState(RwInt32 iState, intptr_t iValue)
{
    return RwRenderStateSet(iState, reinterpret_cast<void*>(iValue)) != 0;
}

// The scene's ambient and main light colours, kept across a pass that lights its model
// its own way.
struct SavedLights {
    RpLight* pAmbient;
    RpLight* pMain;
    RwRGBAReal sAmbient;
    RwRGBAReal sMain;
};

SavedLights SaveLights(S_GameEngine* psEngine)
{
    SavedLights s{engineGetAmbientLight(psEngine), engineGetDirectionalLight(psEngine, 0), {}, {}};
    if (s.pAmbient != NULL)
        s.sAmbient = *RpLightGetColor(s.pAmbient);
    if (s.pMain != NULL)
        s.sMain = *RpLightGetColor(s.pMain);
    return s;
}

void RestoreLights(const SavedLights& s)
{
    if (s.pAmbient != NULL)
        RpLightSetColor(s.pAmbient, &s.sAmbient);
    if (s.pMain != NULL)
        RpLightSetColor(s.pMain, &s.sMain);
}

// The pitch's own lighting: no main light, the time of day's pitch ambient.
void SetPitchLights(const SavedLights& s, float fMainAlpha)
{
    float afAmbient[4];
    LightingGetPitchAmbient(afAmbient);
    engineSetLightColour(s.pMain, 0.0f, 0.0f, 0.0f, fMainAlpha);
    engineSetLightColour(s.pAmbient, afAmbient[0], afAmbient[1], afAmbient[2], afAmbient[3]);
}

// A model drawn under the players' lights, but for the parts the camera cannot see.
void RenderUnderPlayerLights(S_GameEngine* psEngine, RpClump* pModel)
{
    if (pModel == NULL)
        return;
    S_SavedLightColours sSaved;
    engineTeamLightsBegin(psEngine, &sSaved);
    engineRenderClumpInView(pModel);
    engineTeamLightsEnd(psEngine, &sSaved);
}

}  // namespace

void RenderPitch(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    const SavedLights s = SaveLights(psEngine);
    SetPitchLights(s, 1.0f);
    engineRenderClumpInView(psEngine->PitchModel);
    RestoreLights(s);
}

void RenderStumps(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    S_SavedLightColours sSaved;
    engineTeamLightsBegin(psEngine, &sSaved);
    if (WicketRenderAll)
        WicketRenderAll();
    engineTeamLightsEnd(psEngine, &sSaved);
}

void RenderBall(S_GameEngine* psEngine)
{
    if (psEngine != NULL)
        RenderUnderPlayerLights(psEngine, psEngine->BallModel);
}

void RenderRope(S_GameEngine* psEngine)
{
    if (psEngine != NULL)
        RenderUnderPlayerLights(psEngine, psEngine->Rope.pModel);
}

void RenderSky(S_GameEngine* psEngine)
{
    if (psEngine != NULL && psEngine->Sky.pModel != NULL)
        RpClumpRender(psEngine->Sky.pModel);
}

// The match world has no second sky layer: nothing the load reads makes one.
void RenderSkyExtra(S_GameEngine* psEngine) {}

void RenderPitchAds(S_GameEngine* psEngine)
{
    if (psEngine == NULL || psEngine->PitchAds.pModel == NULL)
        return;
    const SavedLights s = SaveLights(psEngine);
    SetPitchLights(s, 0.0f);
    if (RwFrame* pFrame = RpClumpGetFrame(psEngine->PitchAds.pModel)) {
        RwFrameGetMatrix(pFrame)->pos.y = GetGroundLayerHeight(kPitchAdsLayer);
        RwFrameUpdateObjects(pFrame);
    }
    engineRenderClumpInView(psEngine->PitchAds.pModel);
    RestoreLights(s);
}

void RenderStadium(S_GameEngine* psEngine, int bNoPlayerShadows)
{
    if (psEngine == NULL)
        return;
    const int bPractice = MatchSetupIsPractice();
    const int bBattingCamera = CameraIsBattingCamera(psEngine);
    // The batting camera looks down the pitch from close behind the stumps: the stands are
    // never in its picture.
    if (bBattingCamera && !bPractice)
        return;
    PlatGlDeviceStatsSection("world");
    if (psEngine->World != NULL)
        RpWorldRender(psEngine->World);
    // The sky is drawn after the world's sectors rather than first: it lies beyond everything
    // opaque and is depth-tested and written as they are, so the picture is the same and only
    // the sky left showing is shaded. The only blend drawn before it, the pitch advertising,
    // lies on the pitch, where no sky shows.
    if (!bBattingCamera) {
        intptr_t iCull = 0;
        RwRenderStateGet(kStateCullMode, &iCull);
        SetState(kStateCullMode, kCullNone);
        PlatGlDeviceStatsSection("sky");
        RenderSky(psEngine);
        RenderSkyExtra(psEngine);
        SetState(kStateCullMode, iCull);
    }
    if (!bNoPlayerShadows && GetShadowsOption() != 0 && !bBattingCamera && !bPractice) {
        PlatGlDeviceStatsSection("ground shadow");
        engineRenderPlayerShadows(psEngine);
    }
    PlatGlDeviceStatsSection("crowd");
    engineUpdateCrowds(psEngine);
    PlatGlDeviceStatsSection("stadium");
    if (psEngine->pStadiumModel != NULL) {
        intptr_t iPrevious = 0;
        RwRenderStateGet(kStateAlphaFunction, &iPrevious);
        SetState(kStateAlphaFunction, kAlphaNotEqual);
        engineRenderClumpInView(psEngine->pStadiumModel);
        SetState(kStateAlphaFunction, iPrevious);
    }
    if (theGame()->Settings.LOD != kLodFlagsHidden)
        engineRenderAnimatedFlags(psEngine);
    engineRenderClumpInView(StadiumScoreboardGetModel());
}

void ApplyShadingAndFilterOptions(const S_GameSettings* psSettings)
{
    if (psSettings == NULL)
        return;
    SetState(kStateShadeMode, psSettings->Shading != 0 ? kShadeGouraud : kShadeFlat);
    intptr_t iFilter = rwFILTERLINEARMIPLINEAR;
    if (psSettings->TextureFilter == 0)
        iFilter = rwFILTERNEAREST;
    else if (psSettings->TextureFilter == 1)
        iFilter = rwFILTERMIPLINEAR;
    SetState(kStateTextureFilter, iFilter);
}

void SetTextureFilterOption(void)
{
    static const intptr_t s_aiBest[] = {rwFILTERLINEARMIPLINEAR, rwFILTERLINEARMIPNEAREST, rwFILTERMIPLINEAR,
                                        rwFILTERLINEAR};
    const int iOption = theGame()->Settings.TextureFilter;
    if (iOption <= 0)
        return;
    // Option 1 starts one step down the list.
    for (int i = iOption == 1 ? 1 : 0; i < 4; ++i)
        if (SetState(kStateTextureFilter, s_aiBest[i]))
            return;
}

int GetShadowsOption(void)
{
    return theGame()->Settings.Shadows;
}
