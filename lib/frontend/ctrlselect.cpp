// The play-now controller-select screen: the players move their controllers' icons under
// the side they take (left column side 0, right column side 1, the middle none) before the
// match starts. The assignments live in the match set-up.
#include "lib/femenu/femenu.h"
#include "lib/frontend/controls/controls.h"
#include "lib/frontend/frontend.h"
#include "lib/system/pad/pad.h"

int OnControllerSelectTransitionIn(void* pTarget)
{
    FeControllerSelectEnter((FeScreen*)pTarget, false, ControllerSelectTick);
    return FE_HANDLED;
}

int OnControllerSelectLeft(void*)
{
    return FeControllersMoveToward(0, PAD_LEFT, kPadTestLeftLeft, kFeControllers);
}

int OnControllerSelectRight(void*)
{
    return FeControllersMoveToward(1, PAD_RIGHT, kPadTestLeftRight, kFeControllers);
}

// Up, down and X: the press is taken, and nothing else happens.
int OnControllerSelectUp(void*)
{
    PadFindActive();
    return FE_HANDLED;
}

uint8_t ControllerSelectTick(FeWindow* psWindow, float)
{
    FeControllerIconsTick(psWindow, kFeControllers);
    return 0;
}
