// Placeholders: stroke control, movement and pose, and the computer's plan are not built
// yet. Each logs once and does the least that keeps its caller correct: no stroke is
// played, the batsmen stay where they are, the bat is not in the scene.
#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/system/game/game.h"

PENDING_FN void BatsmanMeasureReach(void)
{
    PendingNoteCall("BatsmanMeasureReach");
    PENDING_LOG_ONCE("BatsmanMeasureReach");
}

// No skeleton yet: every bone and bat end answers the origin, which is in nobody's ground.
PENDING_FN void BatsmanGetBonePosition(RwV3d* pvOut, const S_Batsman* psBatsman, int iBone)
{
    PENDING_LOG_ONCE("BatsmanGetBonePosition");
    if (pvOut != nullptr)
        *pvOut = RwV3d{0.0f, 0.0f, 0.0f};
}

PENDING_FN void BatsmanGetBat1End(RwV3d* pvOut)
{
    PENDING_LOG_ONCE("BatsmanGetBat1End");
    if (pvOut != nullptr)
        *pvOut = RwV3d{0.0f, 0.0f, 0.0f};
}

PENDING_FN void BatsmanGetBat2End(RwV3d* pvOut)
{
    PENDING_LOG_ONCE("BatsmanGetBat2End");
    if (pvOut != nullptr)
        *pvOut = RwV3d{0.0f, 0.0f, 0.0f};
}

PENDING_FN void BatsmanPlaceStriker(S_GameEngine* psEngine, S_Batsman* psBatsman)
{
    PendingNoteCall("BatsmanPlaceStriker");
    PENDING_LOG_ONCE("BatsmanPlaceStriker");
}

PENDING_FN void BatsmanPlaceNonStriker(S_GameEngine* psEngine, S_Batsman* psBatsman)
{
    PendingNoteCall("BatsmanPlaceNonStriker");
    PENDING_LOG_ONCE("BatsmanPlaceNonStriker");
    if (psBatsman != nullptr)
        psBatsman->iState = NONSTRIKER_STATE_AT_END;
}

PENDING_FN void BatsmanNonStrikerUpdate(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman)
{
    PENDING_LOG_ONCE("BatsmanNonStrikerUpdate");
}

PENDING_FN void BatsmanSwingControl(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman)
{
    PENDING_LOG_ONCE("BatsmanSwingControl");
}

PENDING_FN void BatsmanCpuPlanDelivery(S_Batsman* psStriker)
{
    PENDING_LOG_ONCE("BatsmanCpuPlanDelivery");
    if (psStriker != nullptr) {
        psStriker->bCpuChargeGround = 0;
        psStriker->bCpuChargeAir = 0;
    }
}

PENDING_FN void BatsmanPlayStroke(S_Batsman* psBatsman, int iAnim, int iFollowUp)
{
    PendingNoteCall("BatsmanPlayStroke", iAnim);
    PENDING_LOG_ONCE("BatsmanPlayStroke");
}

// No bat in the scene yet: the live bat capsule stays where the delivery reset left it.
PENDING_FN int BatsmanGetBatPose(int iSlot, RwV3d* pvPosition, RwMatrix* pmBat, float* pfLength)
{
    PENDING_LOG_ONCE("BatsmanGetBatPose");
    return 0;
}
