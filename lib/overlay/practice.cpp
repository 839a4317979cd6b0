// The practice nets' menu (screen 252): the batter's hand, the bowler's type and arm, and
// which side bats. The choices are held pending and take effect when the menu is left.
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/match/practice/practice.h"
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"
#include "lib/system/flow/flow.h"

// The flow is linked after this module, hence the weak reference.
__attribute__((weak)) E_GameState GameStateSet(E_GameState eState);

namespace {

constexpr int kPracticePracticeMenuScreen = 252;
constexpr int kPracticeWindow = 102;
constexpr int kBatterToggle = 2;
constexpr int kBowlerTypeToggle = 3;
constexpr int kBowlerArmToggle = 4;

// These texts do double duty: they pick the entry a toggle shows, and strcmp tells from them which
// hand or arm is current. The match is exact, so respelling one here alone would make right read
// as left.
constexpr const char* kszRightHandedBatter = "right handed batsman";
constexpr const char* kszLeftHandedBatter = "left handed batsman";
constexpr const char* kszRightArmBowler = "right arm bowler";
constexpr const char* kszLeftArmBowler = "left arm bowler";

bool PracticeTextIs(const FeButton* psButton, const char* pszText)
{
    const char* psz = FeButtonGetText(psButton);
    // A button without a text matches nothing.
    return psz != NULL && strcmp(psz, pszText) == 0;
}

}  // namespace

const char* IgPracticeBowlerTypeText(int iBowlerType)
{
    // Several types share one text, so a text alone does not tell which type was set: 0 and 3 are
    // both leg spin. Types 6 and 9, and any number out of range, read as fast.
    switch (iBowlerType) {
    case 0:
    case 3: return "leg spin bowler";
    case 1:
    case 2: return "off spin bowler";
    case 4:
    case 7: return "medium bowler";
    case 5:
    case 8: return "med-fast bowler";
    default: return "fast bowler";
    }
}

int IgApplyPracticeBowlerType(void)
{
    // The type, arm and side handlers call this as their last step, once the toggle or the choice
    // has changed.
    IgPracticeBowlerFromText();
    return 0;
}

int OnIgePracticeMenu(void* pTarget)
{
    (void)pTarget;
    FeWindow* psWindow = IgFindWindow(FeFindScreen(FeGetRoot()->mpScreenList, kPracticePracticeMenuScreen), kPracticeWindow);
    if (psWindow == NULL)
        return FE_HANDLED;
    // The toggles are set from the values the practice module holds, so the menu opens on the
    // current choices. For hand and arm only 1 means right; any other value shows left.
    FeToggleButtonSelect(IgFindButton(psWindow, kBatterToggle),
                         PracticeGetBatterHand() == 1 ? kszRightHandedBatter : kszLeftHandedBatter);
    FeToggleButtonSelect(IgFindButton(psWindow, kBowlerTypeToggle), IgPracticeBowlerTypeText(PracticeGetBowlerType()));
    FeToggleButtonSelect(IgFindButton(psWindow, kBowlerArmToggle),
                         PracticeGetBowlerArm() == 1 ? kszRightArmBowler : kszLeftArmBowler);
    return FE_HANDLED;
}

int OnIgePraticeReturn(void* pTarget)
{
    (void)pTarget;
    // The choices are applied first, so they are in place when the flow is asked to leave the
    // pause.
    PracticeApplyChanges();
    if (GameStateSet != NULL)
        GameStateSet(GS_PAUSE_EXIT);
    return FE_HANDLED;
}

int OnIgePracticeBatterHandSwitch(void* pTarget)
{
    FeButton* psToggle = (FeButton*)pTarget;
    // The hand is read before the toggle moves. Read afterwards, the text would already be the new
    // one and the wrong setter would be called. Any text but the right-handed one counts as left.
    const bool bWasRight = PracticeTextIs(psToggle, kszRightHandedBatter);
    FeToggleButtonNext(psToggle);
    if (bWasRight)
        PracticeSetBatterLeftHanded();
    else
        PracticeSetBatterRightHanded();
    return FE_HANDLED;
}

int OnIgePracticeBowlerTypeSwitchR1(void* pTarget)
{
    FeToggleButtonNext((FeButton*)pTarget);
    IgApplyPracticeBowlerType();
    return FE_HANDLED;
}

int OnIgePracticeBowlerTypeSwitchL1(void* pTarget)
{
    FeToggleButtonPrev((FeButton*)pTarget);
    IgApplyPracticeBowlerType();
    return FE_HANDLED;
}

int OnIgePracticeBowlerHandSwitch(void* pTarget)
{
    FeButton* psToggle = (FeButton*)pTarget;
    // As with the batter's hand, the old text decides the new arm, so it is read before the toggle
    // moves.
    const bool bWasRight = PracticeTextIs(psToggle, kszRightArmBowler);
    FeToggleButtonNext(psToggle);
    if (bWasRight)
        PracticeSetBowlerLeftArm();
    else
        PracticeSetBowlerRightArm();
    IgApplyPracticeBowlerType();
    return FE_HANDLED;
}

int OnIgePracticeSwitchBatBowl(void* pTarget)
{
    (void)pTarget;
    PracticeToggleBatBowl();
    IgApplyPracticeBowlerType();
    return FE_HANDLED;
}
