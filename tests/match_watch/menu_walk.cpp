/*
 * Drives the menus one key at a time, choosing each key afresh from the current screen's id and
 * focused button, so no place in a script is kept. A single static record holds the walk's state.
 * MenuWalkBegin resets that record, so an overs count set before it is lost. MenuWalkStep then
 * needs one call to press a key and another to release it.
 */
#include "tests/match_watch/menu_walk.h"

#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/match/setup/setup.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "platform/input/input.h"

namespace {

constexpr int kScanEnter = 28;
constexpr int kScanDown = 208;
constexpr int kPressStart = 136;
constexpr int kPressStartAfterMovie = 137;
constexpr int kMainMenu = 0;
constexpr int kControllerSelect = 86;

struct S_Walk {
    bool bOn = false;
    int iKeyboard = -1;
    int iHeld = 0;  // the scan code down since the last pass, 0 none
    int iPresses = 0;
    int iOvers = 0;
};
S_Walk s_sWalk;

// Gives an empty string instead of null when nothing is focused or the button has no text, because
// NextKey passes the result to strcmp.
const char* FocusedText(const FeScreen* psScreen)
{
    const char* pszText = psScreen->pFocusedButton != nullptr ? FeButtonGetText(psScreen->pFocusedButton) : nullptr;
    return pszText != nullptr ? pszText : "";
}

// The key the walk presses on this screen: 0 none.
int NextKey(const FeScreen* psScreen)
{
    switch (psScreen->usId) {
    case kPressStart:
    case kPressStartAfterMovie:
        return kScanEnter;
    case kMainMenu:
        // The match is exact: under any other text the walk keeps pressing down.
        return strcmp(FocusedText(psScreen), "play now") == 0 ? kScanEnter : kScanDown;
    case kControllerSelect:
        return strcmp(FocusedText(psScreen), "start match") == 0 ? kScanEnter : kScanDown;
    default:
        return 0;
    }
}

}  // namespace

bool MenuWalkBegin(void)
{
    S_Walk& w = s_sWalk;
    w = S_Walk();
    PlatInputInjectEnable(1);
    w.iKeyboard = PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "Keyboard", 0);
    const int iMouse = PlatInputInjectAddDevice(PLATIN_DEVICE_MOUSE, "Mouse", 0);
    w.bOn = w.iKeyboard >= 0 && iMouse >= 0;
    return w.bOn;
}

void MenuWalkPadMode(void)
{
    theGame()->Settings.MouseOff = 0;
}

void MenuWalkStep(void)
{
    S_Walk& w = s_sWalk;
    if (!w.bOn)
        return;
    // Release comes before the front-end check, so a key whose press left the menus still comes
    // up: down on pass 1, up on pass 2, next key on pass 3 at the earliest.
    if (w.iHeld != 0) {
        PlatInputInjectKey(w.iKeyboard, w.iHeld, 0);
        w.iHeld = 0;
        return;
    }
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (GameStateGet() != GS_FRONT_END || psScreen == nullptr)
        return;
    const int iKey = NextKey(psScreen);
    if (iKey == 0)
        return;
    if (psScreen->usId == kControllerSelect && iKey == kScanEnter && w.iOvers > 0)
        MatchSetupSetOvers(w.iOvers);
    PlatInputInjectKey(w.iKeyboard, iKey, 1);
    w.iHeld = iKey;
    ++w.iPresses;
}

void MenuWalkSetOvers(int iOvers)
{
    s_sWalk.iOvers = iOvers;
}

int MenuWalkPresses(void)
{
    return s_sWalk.iPresses;
}

void MenuWalkEnd(void)
{
    if (s_sWalk.bOn)
        PlatInputInjectEnable(0);
    s_sWalk = S_Walk();
}
