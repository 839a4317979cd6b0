// The standings screen's shoulder buttons: L1 and R1 step the competition part (toggle 30)
// or the division (toggle 31) of window 2 and refill the table. Kept apart from the table
// itself so that a program may bring its own table while the handlers stay bound.
#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"

namespace {

constexpr int kStandingsWindow = 2;
constexpr int kTitleToggle = 30;
constexpr int kGroupToggle = 31;
constexpr int kPointsCaption = 9;

int StepAndRefill(int iToggle, bool bForward)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psWindow =
        psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, kStandingsWindow) : NULL;
    if (psWindow == NULL || psWindow->pButtons == NULL)
        return FE_HANDLED;
    FeButton* psTitle = ListFindButton(psWindow->pButtons, kTitleToggle);
    FeButton* psGroup = ListFindButton(psWindow->pButtons, kGroupToggle);
    FeButton* psCaption = ListFindButton(psWindow->pButtons, kPointsCaption);
    if (psTitle == NULL || psGroup == NULL || psCaption == NULL)
        return FE_HANDLED;
    FeButton* psToggle = iToggle == kTitleToggle ? psTitle : psGroup;
    if (bForward)
        FeButtonOnR1(psToggle);
    else
        FeButtonOnL1(psToggle);
    FillListControlWithStandings(&FeGetRoot()->msTournament, psScreen->pListControls, psTitle, psGroup, psCaption);
    return FE_HANDLED;
}

}  // namespace

int OnStandingsL1(void*)
{
    return StepAndRefill(kTitleToggle, false);
}

int OnStandingsR1(void*)
{
    return StepAndRefill(kTitleToggle, true);
}

int OnDivisionsL1(void*)
{
    return StepAndRefill(kGroupToggle, false);
}

int OnDivisionsR1(void*)
{
    return StepAndRefill(kGroupToggle, true);
}
