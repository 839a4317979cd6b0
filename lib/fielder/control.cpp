// The controller swaps of the game record: batsmen, bowler and fielder, and whole sides.

#include "lib/fielder/fielder.h"
#include "lib/system/game/game.h"

namespace {

// Two equal controllers (no pad on either, as in every simulated match) are left unwritten:
// the batsmen change ends most balls.
void Swap(S_Pad*& rpA, S_Pad*& rpB)
{
    if (rpA == rpB)
        return;
    S_Pad* pTmp = rpA;
    rpA = rpB;
    rpB = pTmp;
}

// The human fielder control follows whoever now fields, once it is set up.
void ReattachFielderControl(const S_Game* psGame)
{
    if (PlayerCtrlGet() != NULL)
        PlayerCtrlAssignController(psGame->apControllerPads[CONTROLLER_FIELDER]);
}

}  // namespace

void ControlSwapBatsmen(void)
{
    S_Game* psGame = theGame();
    Swap(psGame->apControllerPads[CONTROLLER_STRIKER], psGame->apControllerPads[CONTROLLER_NONSTRIKER]);
}

void ControlSwapBowlerFielder(void)
{
    S_Game* psGame = theGame();
    Swap(psGame->apControllerPads[CONTROLLER_BOWLER], psGame->apControllerPads[CONTROLLER_FIELDER]);
    ReattachFielderControl(psGame);
}

void ControlSwapSides(void)
{
    S_Game* psGame = theGame();
    S_Pad** apPads = psGame->apControllerPads;
    Swap(apPads[CONTROLLER_STRIKER], apPads[CONTROLLER_BOWLER]);
    Swap(apPads[CONTROLLER_NONSTRIKER], apPads[CONTROLLER_FIELDER]);
    const int32_t bBatting = psGame->abSideCpu[SIDE_BATTING];
    psGame->abSideCpu[SIDE_BATTING] = psGame->abSideCpu[SIDE_BOWLING];
    psGame->abSideCpu[SIDE_BOWLING] = bBatting;
    ReattachFielderControl(psGame);
}
