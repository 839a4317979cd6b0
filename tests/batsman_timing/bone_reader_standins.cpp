// The batting module's many-bones reader for tests that stand in for the scene: every bone
// read the one-by-one way, through the test's own BatsmanGetBonePosition and
// PlayerGetBoneMatrix.
#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/system/game/game.h"

S_BatsmanBones BatsmanBonesOf(const S_Batsman* psBatsman) { return S_BatsmanBones{psBatsman, nullptr, 0}; }

void BatsmanBonePosition(RwV3d* pvOut, const S_BatsmanBones& sBones, int iBone)
{
    BatsmanGetBonePosition(pvOut, sBones.psBatsman, iBone);
}

void BatsmanBoneMatrix(RwMatrix* pmOut, const S_BatsmanBones& sBones, int iBone)
{
    if (theGameEngine() != nullptr && sBones.psBatsman != nullptr)
        PlayerGetBoneMatrix(pmOut, theGameEngine(), sBones.psBatsman->iPlayerSlot, iBone);
}
