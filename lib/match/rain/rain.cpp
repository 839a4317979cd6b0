// Rain and covers.
#include "lib/match/rain/rain.h"

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"

namespace {

constexpr float kRainFadePerSecond = 0.2f;  // five seconds to full rain and back
constexpr float kRainDarkening = 0.3f;      // the lights keep 70% of their colour in full rain
constexpr float kCoversLift = 0.001f;       // just above the pitch, so the pitch never shows through

// The three saved colour fields hold real values only while bLightsSaved is 1. RainStart fills
// them and RainFinish gives them up, so anything that scales from them must test the flag first.
struct S_Rain {
    int32_t iState;
    float fLevel;
    int32_t bLightsSaved;
    RwRGBAReal sAmbient;
    RwRGBAReal sMain;
    float afTeam[kTeamLightFloats];
};

S_Rain s_Rain = {RAIN_NONE, 0.0f, 0, {}, {}, {}};
RpClump* s_pCoversModel = NULL;
RwTexDictionary* s_pCoversDictionary = NULL;
// Survives CoversUnload, so repeated loads with absent data log the error once per run.
bool s_bCoversMissingLogged = false;

RpLight* AmbientLight(S_GameEngine* psEngine) { return psEngine->LightSlots[0]; }
RpLight* MainLight(S_GameEngine* psEngine) { return psEngine->LightSlots[1]; }

void SetScaledColour(RpLight* pLight, const RwRGBAReal& sSaved, float fScale)
{
    if (pLight == NULL)
        return;
    RwRGBAReal sColour = {sSaved.red * fScale, sSaved.green * fScale, sSaved.blue * fScale,
                          sSaved.alpha * fScale};
    RpLightSetColor(pLight, &sColour);
}

// Scales from the saved colours, not the current ones, so calling it every frame does not compound
// the darkening. At level 0.5 the scale is 1 - 0.5 * 0.3 = 0.85; a scale of 1 restores the lights
// exactly.
void SetLights(S_GameEngine* psEngine, float fScale)
{
    SetScaledColour(AmbientLight(psEngine), s_Rain.sAmbient, fScale);
    SetScaledColour(MainLight(psEngine), s_Rain.sMain, fScale);
    for (int i = 0; i < kTeamLightFloats; i++)
        psEngine->TeamLightColours[i] = s_Rain.afTeam[i] * fScale;
}

}  // namespace

float RainGetLevel(void) { return s_Rain.fLevel; }
int RainGetState(void) { return s_Rain.iState; }

void RainStart(S_GameEngine* psEngine)
{
    s_Rain.iState = RAIN_STARTING;
    s_Rain.fLevel = 0.0f;
    // A restart during rain fades in from 0 again but keeps the first saved colours, because the
    // lights may already be darkened by then.
    if (s_Rain.bLightsSaved || psEngine == NULL)
        return;
    const RwRGBAReal sBlack = {0.0f, 0.0f, 0.0f, 0.0f};
    // A missing light is recorded as black. That value is not applied while the slot stays empty,
    // since SetScaledColour skips a NULL light.
    s_Rain.sAmbient = AmbientLight(psEngine) ? *RpLightGetColor(AmbientLight(psEngine)) : sBlack;
    s_Rain.sMain = MainLight(psEngine) ? *RpLightGetColor(MainLight(psEngine)) : sBlack;
    for (int i = 0; i < kTeamLightFloats; i++)
        s_Rain.afTeam[i] = psEngine->TeamLightColours[i];
    s_Rain.bLightsSaved = 1;
}

// Only the state changes here; RainStep lowers the level from wherever it stands, so stopping
// halfway through the fade in takes half as long.
void RainStop(void) { s_Rain.iState = RAIN_STOPPING; }

void RainFinish(S_GameEngine* psEngine)
{
    s_Rain.fLevel = 0.0f;
    s_Rain.iState = RAIN_NONE;
    if (!s_Rain.bLightsSaved)
        return;
    if (psEngine != NULL)
        SetLights(psEngine, 1.0f);
    s_Rain.bLightsSaved = 0;
}

void RainStep(S_GameEngine* psEngine)
{
    if (psEngine == NULL || psEngine->pWeatherEffect == NULL)
        return;
    // Drawing uses the level left by the previous step, so the first frame after RainStart is
    // drawn at 0. RAIN_RAINING matches neither fade branch below and holds the level at 1 until
    // RainStop.
    if (s_Rain.iState != RAIN_NONE) {
        engineWeatherWiseRenderLevel(psEngine, s_Rain.fLevel);
        if (s_Rain.bLightsSaved)
            SetLights(psEngine, 1.0f - s_Rain.fLevel * kRainDarkening);
    }
    if (s_Rain.iState == RAIN_STARTING) {
        s_Rain.fLevel += psEngine->FrameTime * kRainFadePerSecond;
        if (s_Rain.fLevel > 1.0f) {
            s_Rain.fLevel = 1.0f;
            s_Rain.iState = RAIN_RAINING;
        }
    } else if (s_Rain.iState == RAIN_STOPPING) {
        s_Rain.fLevel -= psEngine->FrameTime * kRainFadePerSecond;
        // RainFinish puts the level back to 0 and undoes the darkening applied earlier in this
        // same step.
        if (s_Rain.fLevel < 0.0f)
            RainFinish(psEngine);
    }
}

void CoversLoad(S_GameEngine* psEngine)
{
    (void)psEngine;
    // Frees an earlier load first, otherwise a second call would leak the old clump and
    // dictionary.
    CoversUnload();
    RwTexDictionary* pPrevious = RwTexDictionaryGetCurrent();
    s_pCoversDictionary = engineLoadTexDictionary(PACK_DATA_ROOT "\\Covers\\covers_pc.txd");
    // The clump's materials look their textures up in the current dictionary while it loads, so
    // this must come before the model; the caller's dictionary is put back afterwards.
    if (s_pCoversDictionary != NULL)
        RwTexDictionarySetCurrent(s_pCoversDictionary);
    s_pCoversModel = engineLoadClump(PACK_DATA_ROOT "\\Covers\\covers.dff");
    if (s_pCoversModel != NULL) {
        RwFrame* pFrame = RpClumpGetFrame(s_pCoversModel);
        if (pFrame != NULL) {
            const RwV3d vXAxis = {1.0f, 0.0f, 0.0f};
            const RwV3d vUp = {0.0f, kCoversLift, 0.0f};
            // Replacing discards the transform stored with the model. The lift is then
            // concatenated after the rotation, so it moves along the parent's Y axis and not the
            // model's turned one.
            RwFrameRotate(pFrame, &vXAxis, -90.0f, rwCOMBINEREPLACE);
            RwFrameTranslate(pFrame, &vUp, rwCOMBINEPOSTCONCAT);
        }
    }
    RwTexDictionarySetCurrent(pPrevious);
    if ((s_pCoversModel == NULL || s_pCoversDictionary == NULL) && !s_bCoversMissingLogged) {
        s_bCoversMissingLogged = true;
        LogPrintf("Error : (CoversLoad) : the covers model or its textures could not be loaded\n");
    }
}

void CoversUnload(void)
{
    // The model goes before the dictionary whose textures its materials use. Clearing both
    // pointers makes a repeated call harmless.
    if (s_pCoversModel != NULL) {
        RpClumpDestroy(s_pCoversModel);
        s_pCoversModel = NULL;
    }
    if (s_pCoversDictionary != NULL) {
        RwTexDictionaryDestroy(s_pCoversDictionary);
        s_pCoversDictionary = NULL;
    }
}

void CoversRender(void)
{
    engineRenderClumpInView(s_pCoversModel);
}

RpClump* CoversGetModel(void) { return s_pCoversModel; }
