// The players' planar shadows: the description the player team draws them from, by mode.
#include "lib/scene/light/light.h"
#include "lib/scene/shadow/shadow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// Keeps one shared shadow description, g_sTeamShadows, and hands it to the player team. The init
// call makes the ground frame and the light frames, and must come before a mode or sun call can
// move them; those calls then fill in strengths and light count, place light frames along the
// directional lights' beams and pass the description on under the team's lock. Without a team the
// description is still filled in. The destroy call releases the frames and clears their pointers,
// so it can be repeated and init can start with it.
constexpr int kShadowLights = 4;
constexpr RwInt32 kShadowSlot = rpTEAMELEMENTSHADOW2;
constexpr float kFarLight = -10000.0f;   // a near-parallel shadow from far along the beam
constexpr float kNearLights = -10.0f;    // four nearby lights
constexpr float kGroundHeight = 0.002f;

RpTeamShadows g_sTeamShadows;

// Light frame i sits m along directional light i's beam.
void PlaceLightFrame(S_GameEngine* psEngine, int i, float m)
{
    RpLight* pLight = engineGetDirectionalLight(psEngine, i);
    RwFrame* pBeam = pLight != NULL ? RpLightGetFrame(pLight) : NULL;
    RwFrame* pFrame = g_sTeamShadows.apLightFrames[i];
    if (pBeam == NULL || pFrame == NULL)
        return;
    // A negative m puts the frame upstream of the beam: with an at vector of (0, -1, 0) and m =
    // -10000 it lands at (0, 10000, 0), above the ground.
    const RwV3d& vAt = RwFrameGetMatrix(pBeam)->at;
    const RwV3d vPos = {m * vAt.x, m * vAt.y, m * vAt.z};
    RwFrameTranslate(pFrame, &vPos, rwCOMBINEREPLACE);
    RwFrameUpdateObjects(pFrame);
}

}  // namespace

RpTeamShadows* engineGetTeamShadows(S_GameEngine* psEngine) { return &g_sTeamShadows; }

void engineSetShadowMode(S_GameEngine* psEngine, float fStrength, int iMode)
{
    if (psEngine == NULL)
        return;
    RpTeam* pTeam = psEngine->TeamObject;
    if (pTeam != NULL)
        RpTeamLock(pTeam, rpTEAMLOCKSHADOWS);
    // A stronger shadow is stored as a smaller number: fStrength 0.3 is kept as 0.7.
    for (RwReal& fShadowStrength : g_sTeamShadows.afStrengths)
        fShadowStrength = 1.0f - fStrength;
    // Simple and complex modes fill the same description: only the projected shadows read
    // the difference, from the display option.
    struct ModeRow {
        const char* pszTrace;
        RwUInt32 uLights;
        float m;
    };
    static const ModeRow s_asModes[] = {{"SHADOW_OFF", 0, kFarLight},       {"SHADOW_SIMPLE_1", 1, kFarLight},
                                        {"SHADOW_COMPLEX_1", 1, kFarLight}, {"SHADOW_SIMPLE_4", 4, kNearLights},
                                        {"SHADOW_COMPLEX_4", 4, kNearLights}};
    static const ModeRow s_sUnknown = {"SHADOW UNKNOW", 1, kFarLight};
    // Modes 0 to 4 index the table directly, so its row order has to follow the mode numbers; -1
    // or 7 takes the fallback row, one far light.
    const ModeRow& sRow = iMode >= 0 && iMode <= 4 ? s_asModes[iMode] : s_sUnknown;
    DebugTrace(sRow.pszTrace);
    g_sTeamShadows.uNumLights = sRow.uLights;
    // Off is expressed by a light count of 0; the slot keeps its earlier value.
    if (iMode != 0)
        g_sTeamShadows.iShadowSlot = kShadowSlot;
    for (int i = 0; i < kShadowLights; ++i)
        PlaceLightFrame(psEngine, i, sRow.m);
    if (pTeam != NULL) {
        RpTeamSetShadows(pTeam, &g_sTeamShadows);
        RpTeamUnlock(pTeam);
    }
}

void engineInitTeamShadows(S_GameEngine* psEngine)
{
    engineDestroyTeamShadowFrames(psEngine);
    g_sTeamShadows.uNumLights = 1;
    g_sTeamShadows.iShadowSlot = kShadowSlot;
    g_sTeamShadows.pGroundFrame = RwFrameCreate();
    if (g_sTeamShadows.pGroundFrame != NULL) {
        const RwV3d vGround = {0.0f, kGroundHeight, 0.0f};
        RwFrameTranslate(g_sTeamShadows.pGroundFrame, &vGround, rwCOMBINEREPLACE);
    }
    for (RwFrame*& pFrame : g_sTeamShadows.apLightFrames)
        pFrame = RwFrameCreate();
}

void engineSetSunShadow(S_GameEngine* psEngine, float fStrength)
{
    if (psEngine == NULL)
        return;
    RpTeam* pTeam = psEngine->TeamObject;
    if (pTeam != NULL)
        RpTeamLock(pTeam, rpTEAMLOCKSHADOWS);
    g_sTeamShadows.uNumLights = 1;
    g_sTeamShadows.afStrengths[0] = 1.0f - fStrength;
    g_sTeamShadows.iShadowSlot = kShadowSlot;
    // Light 0 alone is refreshed here; the other strengths and light frames keep what they had.
    PlaceLightFrame(psEngine, 0, kFarLight);
    if (pTeam != NULL) {
        RpTeamSetShadows(pTeam, &g_sTeamShadows);
        RpTeamUnlock(pTeam);
    }
}

void engineDestroyTeamShadowFrames(S_GameEngine* psEngine)
{
    if (g_sTeamShadows.pGroundFrame != NULL)
        RwFrameDestroy(g_sTeamShadows.pGroundFrame);
    g_sTeamShadows.pGroundFrame = NULL;
    for (RwFrame*& pFrame : g_sTeamShadows.apLightFrames) {
        if (pFrame != NULL)
            RwFrameDestroy(pFrame);
        pFrame = NULL;
    }
}
