// Placeholders: the batting code beyond the record, the shot table and the configuration
// is not built yet (stroke control, movement and pose, prediction and timing windows,
// collisions, the outcome model, confidence and the computer's plan). Each logs once and
// does the least that keeps its caller correct: no stroke is played, the batsmen stay
// where they are, nobody is hit, the computer never misjudges.
#include "lib/batsman/batsman.h"
#include "lib/system/game/game.h"

void BatsmanResetConfidence(CRICKETMATCH* pMatch)
{
    PendingNoteCall("BatsmanResetConfidence");
    PENDING_LOG_ONCE("BatsmanResetConfidence");
}

void BatsmanMeasureReach(void)
{
    PendingNoteCall("BatsmanMeasureReach");
    PENDING_LOG_ONCE("BatsmanMeasureReach");
}

// No skeleton yet: every bone and bat end answers the origin, which is in nobody's ground.
void BatsmanGetBonePosition(RwV3d* pvOut, const S_Batsman* psBatsman, int iBone)
{
    PENDING_LOG_ONCE("BatsmanGetBonePosition");
    if (pvOut != nullptr)
        *pvOut = RwV3d{0.0f, 0.0f, 0.0f};
}

void BatsmanGetBat1End(RwV3d* pvOut)
{
    PENDING_LOG_ONCE("BatsmanGetBat1End");
    if (pvOut != nullptr)
        *pvOut = RwV3d{0.0f, 0.0f, 0.0f};
}

void BatsmanGetBat2End(RwV3d* pvOut)
{
    PENDING_LOG_ONCE("BatsmanGetBat2End");
    if (pvOut != nullptr)
        *pvOut = RwV3d{0.0f, 0.0f, 0.0f};
}

void BatsmanPlaceStriker(S_GameEngine* psEngine, S_Batsman* psBatsman)
{
    PendingNoteCall("BatsmanPlaceStriker");
    PENDING_LOG_ONCE("BatsmanPlaceStriker");
}

void BatsmanPlaceNonStriker(S_GameEngine* psEngine, S_Batsman* psBatsman)
{
    PendingNoteCall("BatsmanPlaceNonStriker");
    PENDING_LOG_ONCE("BatsmanPlaceNonStriker");
    if (psBatsman != nullptr)
        psBatsman->iState = NONSTRIKER_STATE_AT_END;
}

void BatsmanNonStrikerUpdate(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman)
{
    PENDING_LOG_ONCE("BatsmanNonStrikerUpdate");
}

void BatsmanSwingControl(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman)
{
    PENDING_LOG_ONCE("BatsmanSwingControl");
}

void BatsmanUpdateBatCapsule(S_Game* psGame, S_Batsman* psBatsman)
{
    PENDING_LOG_ONCE("BatsmanUpdateBatCapsule");
}

int BatsmanBuildCapsules(S_Game* psGame, S_Batsman* psBatsman)
{
    PENDING_LOG_ONCE("BatsmanBuildCapsules");
    return 1;
}

void BatsmanBuildTimingWindows(const S_DifficultyConfig* psDifficulty, int bAdvance,
                               float fFactor)
{
    PENDING_LOG_ONCE("BatsmanBuildTimingWindows");
}

float BatsmanMissChanceCpu(CRICKETMATCH* pMatch)
{
    PENDING_LOG_ONCE("BatsmanMissChanceCpu");
    return 0.0f;
}

void BatsmanCpuPlanDelivery(S_Batsman* psStriker)
{
    PENDING_LOG_ONCE("BatsmanCpuPlanDelivery");
    if (psStriker != nullptr) {
        psStriker->bCpuChargeGround = 0;
        psStriker->bCpuChargeAir = 0;
    }
}

// No capsule ever meets another or a ray: nothing is hit until the collisions are built.
int CapsuleOverlapTest(const S_BatsmanCapsule* psA, const S_BatsmanCapsule* psB)
{
    PENDING_LOG_ONCE("CapsuleOverlapTest");
    return 0;
}

int CapsuleSweepIntersect(const S_BatsmanCapsule* psCapsule, const RwV3d* pvOrigin,
                          const RwV3d* pvDir, void* pUnused, RwV3d* pvNormal, RwV3d* pvPoint)
{
    PENDING_LOG_ONCE("CapsuleSweepIntersect");
    return 0;
}

int CylinderRayIntersect(const RwV3d* pvOrigin, const RwV3d* pvUnitDir, const RwV3d* pvAxisPoint,
                         const RwV3d* pvUnitAxis, float fRadius, float* pfEntry, float* pfExit)
{
    PENDING_LOG_ONCE("CylinderRayIntersect");
    return 0;
}
