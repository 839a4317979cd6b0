// The batting module's own code now carries every service below (movement.cpp, stroke.cpp,
// cpushot.cpp). These weak copies remain only because the timing and collision test
// builds compile the module's files by name without those three; they give way to the
// real definitions everywhere else and can go once those builds take the new files or
// stand-ins of their own. Each does the least that keeps its caller correct: no stroke is
// played, the batsmen stay where they are, the bat is not in the scene.
#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/system/game/game.h"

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
