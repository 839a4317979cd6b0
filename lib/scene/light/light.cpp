// Creating, aiming, colouring and destroying the scene's lights, and the players' colours.
#include "lib/scene/light/light.h"

#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// Makes, aims, colours and destroys RenderWare lights, and looks up those held in the scene
// record's LightSlots. The two create functions hand the light to the caller and do not fill a
// slot; engineDestroyAllLights frees the slots' lights and clears them. engineTeamLightsBegin and
// engineTeamLightsEnd work as a pair around a draw: the first stores two colours in the caller's
// record and replaces them from TeamLightColours, the second needs that same record to put them
// back.
constexpr int kAmbientSlot = 0;
constexpr int kFirstDirectionalSlot = 1;
// Indices 0 to 3 land in slots 1 to 4, after the ambient light in slot 0.
constexpr int kDirectionalLights = 4;
constexpr int kTeamAmbientColour = 0;  // floats of the players' colours
// Four floats per colour: ambient in 0 to 3, main in 4 to 7. LightingApply writes them at the same
// offsets.
constexpr int kTeamMainColour = 4;

void SetColour(RpLight* pLight, float fRed, float fGreen, float fBlue, float fAlpha)
{
    const RwRGBAReal sColour = {fRed, fGreen, fBlue, fAlpha};
    RpLightSetColor(pLight, &sColour);
}

// About x, then about y after it: the beam leaves along the frame's at-vector.
void Aim(RwFrame* pFrame, float fAngleX, float fAngleY)
{
    static const RwV3d s_vXAxis = {1.0f, 0.0f, 0.0f};
    static const RwV3d s_vYAxis = {0.0f, 1.0f, 0.0f};
    // Replacing drops the previous aim, so angles are absolute: aiming twice at 30 degrees leaves
    // 30, not 60.
    RwFrameRotate(pFrame, &s_vXAxis, fAngleX, rwCOMBINEREPLACE);
    RwFrameRotate(pFrame, &s_vYAxis, fAngleY, rwCOMBINEPOSTCONCAT);
}

RwRGBAReal TeamColour(const S_GameEngine* psEngine, int iFirst)
{
    const float* p = &psEngine->TeamLightColours[iFirst];
    return RwRGBAReal{p[0], p[1], p[2], p[3]};
}

}  // namespace

RpLight* engineGetAmbientLight(S_GameEngine* psEngine)
{
    return psEngine != NULL ? psEngine->LightSlots[kAmbientSlot] : NULL;
}

RpLight* engineGetDirectionalLight(S_GameEngine* psEngine, int iIndex)
{
    if (psEngine == NULL || iIndex < 0 || iIndex >= kDirectionalLights)
        return NULL;
    return psEngine->LightSlots[kFirstDirectionalSlot + iIndex];
}

RpLight* engineCreateAmbientLight(RpWorld* pWorld, float fRed, float fGreen, float fBlue, float fAlpha)
{
    RpLight* pLight = RpLightCreate(rpLIGHTAMBIENT);
    if (pLight == NULL)
        return NULL;
    SetColour(pLight, fRed, fGreen, fBlue, fAlpha);
    // Without a world the light is still made and returned, just not attached.
    if (pWorld != NULL)
        RpWorldAddLight(pWorld, pLight);
    return pLight;
}

RpLight* engineCreateDirectionalLight(RpWorld* pWorld, float fRed, float fGreen, float fBlue, float fAlpha,
                                      float fAngleX, float fAngleY)
{
    RpLight* pLight = RpLightCreate(rpLIGHTDIRECTIONAL);
    if (pLight == NULL)
        return NULL;
    RwFrame* pFrame = RwFrameCreate();
    if (pFrame == NULL) {
        // The light is in no world yet, so destroying it is all the undoing needed.
        RpLightDestroy(pLight);
        return NULL;
    }
    Aim(pFrame, fAngleX, fAngleY);
    RpLightSetFrame(pLight, pFrame);
    SetColour(pLight, fRed, fGreen, fBlue, fAlpha);
    if (pWorld != NULL)
        RpWorldAddLight(pWorld, pLight);
    return pLight;
}

int engineSetLightDirection(RpLight* pLight, float fAngleX, float fAngleY)
{
    // A light from engineCreateAmbientLight has no frame, so it gives 0 here.
    RwFrame* pFrame = pLight != NULL ? RpLightGetFrame(pLight) : NULL;
    if (pFrame == NULL)
        return 0;
    Aim(pFrame, fAngleX, fAngleY);
    // Attaching again flags the light for the engine's next update.
    RpLightSetFrame(pLight, pFrame);
    return 1;
}

int engineSetLightColour(RpLight* pLight, float fRed, float fGreen, float fBlue, float fAlpha)
{
    if (pLight == NULL)
        return 0;
    SetColour(pLight, fRed, fGreen, fBlue, fAlpha);
    return 1;
}

int engineDestroyLight(RpWorld* pWorld, RpLight* pLight)
{
    if (pLight == NULL)
        return 0;
    // Out of whichever world holds it, so no world keeps a destroyed light.
    RpWorld* pHolder = RpLightGetWorld(pLight);
    if (pHolder == NULL)
        pHolder = pWorld;
    // Removal runs only when the light itself reports a world; one that was never added goes
    // straight to destruction.
    if (pHolder != NULL && RpLightGetWorld(pLight) == pHolder)
        RpWorldRemoveLight(pHolder, pLight);
    RwFrame* pFrame = RpLightGetFrame(pLight);
    if (pFrame != NULL) {
        // Detached first, so the light never points at a freed frame. The frame is destroyed too,
        // so it must not be shared with another object.
        RpLightSetFrame(pLight, NULL);
        RwFrameDestroy(pFrame);
    }
    return RpLightDestroy(pLight) ? 1 : 0;
}

int engineDestroyAllLights(S_GameEngine* psEngine)
{
    DebugTrace("[DESTROY] engineDestroyAllLights");
    if (psEngine == NULL)
        return 1;
    // The directional lights first, then the ambient one.
    for (int i = 0; i < kDirectionalLights; ++i) {
        // A reference to the slot, so setting it to NULL clears the record and a second call finds
        // nothing to destroy.
        RpLight*& pLight = psEngine->LightSlots[kFirstDirectionalSlot + i];
        if (pLight != NULL)
            engineDestroyLight(RpLightGetWorld(pLight), pLight);
        pLight = NULL;
    }
    RpLight*& pAmbient = psEngine->LightSlots[kAmbientSlot];
    if (pAmbient != NULL)
        engineDestroyLight(RpLightGetWorld(pAmbient), pAmbient);
    pAmbient = NULL;
    return 1;
}

void engineTeamLightsBegin(S_GameEngine* psEngine, S_SavedLightColours* psSaved)
{
    RpLight* pAmbient = engineGetAmbientLight(psEngine);
    RpLight* pMain = engineGetDirectionalLight(psEngine, 0);
    // With either light missing nothing is saved or changed, and End makes the same test before
    // reading the record.
    if (pAmbient == NULL || pMain == NULL || psSaved == NULL)
        return;
    // Copied by value before the new colours go in, since the getter points at the light's own
    // colour.
    psSaved->sAmbient = *RpLightGetColor(pAmbient);
    psSaved->sMain = *RpLightGetColor(pMain);
    const RwRGBAReal sAmbient = TeamColour(psEngine, kTeamAmbientColour);
    const RwRGBAReal sMain = TeamColour(psEngine, kTeamMainColour);
    // Directional lights 1 to 3 keep their scene colours.
    RpLightSetColor(pAmbient, &sAmbient);
    RpLightSetColor(pMain, &sMain);
}

void engineTeamLightsEnd(S_GameEngine* psEngine, const S_SavedLightColours* psSaved)
{
    RpLight* pAmbient = engineGetAmbientLight(psEngine);
    RpLight* pMain = engineGetDirectionalLight(psEngine, 0);
    if (pAmbient == NULL || pMain == NULL || psSaved == NULL)
        return;
    RpLightSetColor(pAmbient, &psSaved->sAmbient);
    RpLightSetColor(pMain, &psSaved->sMain);
}
