// The players' pass of the match render: the team in its own light, then the bats.
#include "engine/driver/d3d8/d3d8.h"
#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/scene/light/light.h"
#include "lib/scene/scene.h"
#include "lib/scene/shadow/shadow.h"
#include "lib/scene/team/team.h"
#include "lib/system/game/game.h"

namespace {

// The team's shadows fall on this layer of the ground's stack of decals.
constexpr int kTeamShadowLayer = 3;

// Bat b in batsman b's hand: the hand's turn, the bat's place, the bat's size.
void PlaceBat(S_GameEngine* psEngine, int b)
{
    RwFrame* pFrame = RpClumpGetFrame(psEngine->apBatModels[b]);
    if (pFrame == NULL)
        return;
    RwMatrix* pMatrix = RwFrameGetMatrix(pFrame);
    *pMatrix = psEngine->BatMatrices[b];
    pMatrix->pos = psEngine->BatPositions[b];
    const float s = psEngine->afBatScales[b];
    const RwV3d vScale = {s, s, s};
    RwMatrixScale(pMatrix, &vScale, rwCOMBINEPRECONCAT);
    RwMatrixUpdate(pMatrix);
    RwFrameUpdateObjects(pFrame);
}

}  // namespace

int engineRenderTeam(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return 1;
    engineCompletePlayerPoses(psEngine);
    S_SavedLightColours sSaved;
    engineTeamLightsBegin(psEngine, &sSaved);
    RpTeam* pTeam = psEngine->TeamObject;
    if (pTeam != NULL) {
        RwUInt32 uAlphaTest = D3DCMP_ALWAYS;
        RwD3D8GetRenderState(D3DRS_ALPHAFUNC, &uAlphaTest);
        RpTeamShadows* psShadows = engineGetTeamShadows(psEngine);
        RpTeamLock(pTeam, kTeamLockGround);
        if (psShadows != NULL && psShadows->pGroundFrame != NULL) {
            const RwV3d vGround = {0.0f, GetGroundLayerHeight(kTeamShadowLayer), 0.0f};
            RwFrameTranslate(psShadows->pGroundFrame, &vGround, rwCOMBINEREPLACE);
        }
        RpTeamUnlock(pTeam);
        // Cut-out hair and kit edges are drawn whole; their blending does the rest.
        RwD3D8SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
        RpTeamRender(pTeam);
        RwD3D8SetRenderState(D3DRS_ALPHAFUNC, uAlphaTest);
    }
    // The two bats come and go together.
    if (psEngine->apBatModels[0] != NULL && psEngine->apBatModels[1] != NULL) {
        for (int b = 0; b < 2; ++b) {
            PlaceBat(psEngine, b);
            if (engineIsPlayerActive(psEngine, b))
                RpClumpRender(psEngine->apBatModels[b]);
        }
    }
    engineTeamLightsEnd(psEngine, &sSaved);
    return 1;
}
