// What the controller-select screens share: moving the controllers that press toward a
// side, and the per-frame placement of their icons under the side each has taken.
#pragma once

#include <cstdint>

struct FeWindow;

// Each controller 0..iControllers-1 pressing the way of the code (a button bit, or the
// left stick past half way) leaves the other side, or joins iSide when it was on none.
// Nothing while no device shows input. FE_HANDLED.
int FeControllersMoveToward(int iSide, uint32_t uButton, uint32_t uStick, int iControllers);
// Whether controller iController presses the button or pushes the stick that way.
bool FeControllerPresses(int iController, uint32_t uButton, uint32_t uStick);
// Icons 11, 13, ... of controllers 0..iControllers-1: x by side, the device's picture at
// full alpha, or the fallback picture at alpha 64 with the controller unassigned.
void FeControllerIconsTick(FeWindow* psWindow, int iControllers);

struct FeScreen;
typedef uint8_t (*FeControllerTickFn)(FeWindow* psWindow, float fSeconds);
// The entry of a screen with badges and names: controllers 0..3 unassigned, badges 200 and
// 201 (the coloured badge when bColouredBadge) and names 4 and 5 from the set-up's teams,
// the tick installed on window 0.
void FeControllerSelectEnter(FeScreen* psScreen, bool bColouredBadge, FeControllerTickFn pfnTick);

struct S_Pad;
// The remap screen's view: the chosen controller (a controller without a device is passed
// over, at most four times), its product name and the eight rows by its button count.
void ControllerConfigRefresh(void);
// The row shows the name the device reports for the code of the function in the profile
// map of the device's player index (0..3; any other shows the empty text), lower-cased,
// with a keyboard's "shift", "alt" and "ctrl" as their left keys.
void ControllerConfigShowMapping(const S_Pad* pPad, int iRowButton, int iFunction);
