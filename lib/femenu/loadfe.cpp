// The front end's resources that live in the scene: its lights, the models of 3D buttons
// read from the MODELS folder, and the one stadium model of the venue screens; with the
// loading and unloading of the front end's resources around them.
#include <cstdio>
#include <cstring>

#include "engine/tool/2d/2d.h"
#include "engine/world/world.h"
#include "lib/femenu/femenu.h"
#include "lib/match/venue/venue.h"
#include "lib/scene/light/light.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

constexpr int kLoadfeStringTextures = 21;
constexpr int kStringModels = 23;
constexpr uint32_t kTraceColour = 0xFFFF00;
constexpr const char* kTraceSource = "lib\\femenu\\loadfe";

// The directional lights' turns about x and then y, in degrees.
constexpr float kDirectionalAngles[4][2] = {{30.0f, 30.0f}, {30.0f, 30.0f}, {0.0f, 0.0f}, {-30.0f, -30.0f}};

// The stadium model's cell and the texture dictionary read with the model.
RpClump** s_ppStadiumCell = NULL;
RwTexDictionary* s_pStadiumDictionary = NULL;

void Trace(int iLine)
{
    LogPrintfColour(kTraceColour, "%s (%d): %s\n", kTraceSource, iLine, "FeLoadResources");
}

// The file's path in the MODELS folder; false (logged) when it does not fit.
bool ModelPath(char* pszOut, size_t uSize, const char* pszName, const char* pszExtension, const char* pszCaller)
{
    const int n = snprintf(pszOut, uSize, "%s%s%s", FeStringsGetString(kStringModels), pszName, pszExtension);
    if (n < 0 || (size_t)n >= uSize) {
        LogPrintf("Error : (%s) : model name too long ( %s )\n", pszCaller, pszName);
        return false;
    }
    return true;
}

}  // namespace

int FeLightsCreate(void)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || psEngine->World == NULL)
        return 1;
    // Lights still in the slots would be lost with their frames when overwritten.
    engineDestroyAllLights(psEngine);
    psEngine->LightSlots[0] = engineCreateAmbientLight(psEngine->World, 1.0f, 1.0f, 1.0f, 1.0f);
    for (int i = 0; i < 4; ++i)
        psEngine->LightSlots[1 + i] = engineCreateDirectionalLight(
            psEngine->World, 1.0f, 1.0f, 1.0f, 1.0f, kDirectionalAngles[i][0], kDirectionalAngles[i][1]);
    return 1;
}

int FeLightsDestroy(void)
{
    engineDestroyAllLights(theGameEngine());
    return 1;
}

void FeLoadResources(void)
{
    Trace(__LINE__);
    Rt2dFontSetPath(FeStringsGetString(kLoadfeStringTextures));
    Trace(__LINE__);
    Trace(__LINE__);
    FeStartBackgroundMovie();
    Trace(__LINE__);
    Trace(__LINE__);
    FeLightsCreate();
    Trace(__LINE__);
}

void FeUnloadResources(void)
{
    FeReleaseTextures();
    FeLightsDestroy();
}

RpClump* Fe3DButtonLoadClump(const char* pszName)
{
    if (pszName == NULL)
        return NULL;
    char szPath[512];
    if (!ModelPath(szPath, sizeof(szPath), pszName, "", "Fe3DButtonLoadClump"))
        return NULL;
    return engineLoadClump(szPath);
}

void FeSetStadiumModelTarget(RpClump** ppCell)
{
    // The dictionary kept for the old cell would be lost with it (each reload of the menus
    // makes a new cell): it goes now. A model still shown keeps its textures until it goes
    // itself.
    FeReleaseStadiumModel();
    s_ppStadiumCell = ppCell;
}

void FeLoadStadiumModel(int iStadium)
{
    if (s_ppStadiumCell != NULL && *s_ppStadiumCell != NULL) {
        RpClumpDestroy(*s_ppStadiumCell);
        *s_ppStadiumCell = NULL;
    }
    FeReleaseStadiumModel();
    const char* const* apszRow = StadiumGetInfo(iStadium);
    if (apszRow == NULL || s_ppStadiumCell == NULL) {
        LogPrintf("Error : (FeLoadStadiumModel) : no model for stadium %d\n", iStadium);
        return;
    }
    char szPath[512];
    if (!ModelPath(szPath, sizeof(szPath), apszRow[STADIUM_KEY], ".rws", "FeLoadStadiumModel"))
        return;
    Util_LoadWorldWithTexturesFromRWS(szPath, s_ppStadiumCell, &s_pStadiumDictionary);
}

void FeReleaseStadiumModel(void)
{
    if (s_pStadiumDictionary == NULL)
        return;
    if (RwTexDictionaryGetCurrent() == s_pStadiumDictionary)
        RwTexDictionarySetCurrent(NULL);
    RwTexDictionaryDestroy(s_pStadiumDictionary);
    s_pStadiumDictionary = NULL;
}
