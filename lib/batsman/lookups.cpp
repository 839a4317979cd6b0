// The small questions every other part of the game asks the batsman records: who is the
// striker, is a batsman ready to run or running, has he just reached or left an end, and
// is a point in his ground. They read the records only.
#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/system/game/game.h"

namespace {

// The in-ground test: points below this height beyond the line between the crease and
// the far end count.
constexpr float kGroundedBelowM = 0.25f;
constexpr float kInGroundZ = 8.59f;
constexpr float kFarZ = 99.0f;

S_Batsman* FirstWithRole(int32_t iRole)
{
    S_Game* psGame = theGame();
    for (int i = 0; i < 2; ++i) {
        if (psGame->asBatsmen[i].iRole == iRole)
            return &psGame->asBatsmen[i];
    }
    return NULL;
}

}  // namespace

int BatsmanBattingSideIsHuman(const S_Game* psGame)
{
    return psGame != NULL && psGame->apControllerPads[CONTROLLER_STRIKER] != NULL;
}

int BatsmanPointsInGround(const RwV3d* pvPoints, int iCount, int iEnd)
{
    if (pvPoints == NULL)
        return 0;
    for (int i = 0; i < iCount; ++i) {
        const RwV3d& v = pvPoints[i];
        if (v.y >= kGroundedBelowM)
            continue;
        if (iEnd == BATSMAN_END_PLUS_Z && v.z > kInGroundZ && v.z < kFarZ)
            return 1;
        if (iEnd == BATSMAN_END_MINUS_Z && v.z > -kFarZ && v.z < -kInGroundZ)
            return 1;
    }
    return 0;
}

int BatsmanJustArrived(const S_Batsman* psBatsman, int iEnd)
{
    return psBatsman != NULL && psBatsman->cGround == iEnd && psBatsman->cGroundPrev != iEnd;
}

int BatsmanJustLeft(const S_Batsman* psBatsman, int iEnd)
{
    return psBatsman != NULL && psBatsman->cGroundPrev == iEnd && psBatsman->cGround != iEnd;
}

int BatsmanReachedFarEnd(const S_Batsman* psBatsman)
{
    if (psBatsman == NULL)
        return 0;
    return (BatsmanJustArrived(psBatsman, BATSMAN_END_PLUS_Z) &&
            psBatsman->cLeftEnd == BATSMAN_END_MINUS_Z) ||
           (BatsmanJustArrived(psBatsman, BATSMAN_END_MINUS_Z) &&
            psBatsman->cLeftEnd == BATSMAN_END_PLUS_Z);
}

// =======================================================================================
// Lookups and states

S_Batsman* BatsmanGetStriker(void)
{
    return FirstWithRole(BATSMAN_ROLE_STRIKER);
}

S_Batsman* BatsmanGetNonStriker(void)
{
    return FirstWithRole(BATSMAN_ROLE_NONSTRIKER);
}

int BatsmanIsReadyToRun(const S_Batsman* psBatsman)
{
    if (psBatsman == NULL)
        return 0;
    if (psBatsman->iRole == BATSMAN_ROLE_STRIKER)
        return psBatsman->iState == BATSMAN_STATE_FINISHED;
    return psBatsman->iState == NONSTRIKER_STATE_BACKED_UP;
}

void BatsmanSetRunning(S_Batsman* psBatsman)
{
    if (psBatsman == NULL)
        return;
    psBatsman->iState = psBatsman->iRole == BATSMAN_ROLE_STRIKER ? BATSMAN_STATE_RUNNING
                                                                 : NONSTRIKER_STATE_RUNNING;
}

int BatsmanIsRunningOrReady(const S_Batsman* psBatsman)
{
    if (psBatsman == NULL)
        return 0;
    if (psBatsman->iRole == BATSMAN_ROLE_STRIKER)
        return psBatsman->iState == BATSMAN_STATE_FINISHED ||
               psBatsman->iState == BATSMAN_STATE_RUNNING;
    return psBatsman->iState == NONSTRIKER_STATE_BACKED_UP ||
           psBatsman->iState == NONSTRIKER_STATE_RUNNING;
}
