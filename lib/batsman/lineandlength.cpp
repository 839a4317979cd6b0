// The line and length of the current ball as the batsman reads them: the length band of
// the aimed pitching point, and where the ball passes relative to the batsman and to the
// stumps.
#include <cmath>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/system/game/game.h"

namespace {

constexpr float kFullBeyondZ = 5.5f;   // metres from the middle of the pitch
constexpr float kGoodBeyondZ = 3.5f;
constexpr float kLineAndLengthSceneToMetres = 9.009f;

// Batsman classes (ball x less the batsman's x, for a batsman facing the normal way).
constexpr float kAwayBeyondM = 0.45f;
constexpr float kLegSideBeyondM = 0.1f;
// Stumps classes (the ball's x at the stumps).
constexpr float kOffStumpM = 0.15f;

}  // namespace

int BatsmanGetBallLengthBand(void)
{
    RwV3d vAim = {0.0f, 0.0f, 0.0f};
    BowlingGetAimPoint(&vAim);
    float fZ = fabsf(vAim.z);
    if (fZ > kFullBeyondZ)
        return 2;
    if (fZ > kGoodBeyondZ)
        return 1;
    return 0;
}

void BatsmanClassifyLine(const S_Batsman* psStriker, int* piBatsmanClass, int* piStumpsClass,
                         float fX)
{
    int iBatsman = 2, iStumps = 2;
    if (psStriker != NULL) {
        float fBatsmanX = 0.0f;
        S_GameEngine* psEngine = theGameEngine();
        const RwV3d* pvPos =
            psEngine != NULL ? engineGetPlayerPosition(psEngine, psStriker->iPlayerSlot) : NULL;
        if (pvPos != NULL)
            fBatsmanX = pvPos->x * kLineAndLengthSceneToMetres;
        float fD = fX - fBatsmanX;
        bool bLeftHanded = psStriker->iMirror != 0;
        int iZDir = theGame()->iZDir;
        bool bNormal = (!bLeftHanded && iZDir == 1) || (bLeftHanded && iZDir == -1);
        float fSide = bNormal ? 1.0f : -1.0f;  // the mirrored case is the same with x negated
        float fDs = fD * fSide;
        float fXs = fX * fSide;
        iBatsman = fDs > kAwayBeyondM ? 0 : (fDs < -kLegSideBeyondM ? 1 : 2);
        iStumps = fXs < -kOffStumpM ? 0 : (fXs > kOffStumpM ? 1 : 2);
    }
    if (piBatsmanClass != NULL)
        *piBatsmanClass = iBatsman;
    if (piStumpsClass != NULL)
        *piStumpsClass = iStumps;
}
