// The controller-remap capture: which keyboard keys may carry a game function, the modal
// wait for the key or button the player presses (the callback of the "press the button to
// map to" box), and the map entry that already holds a code.
#include "lib/femenu/femenu.h"
#include "lib/femenu/femenu_local.h"
#include "lib/system/flow/flow.h"
#include "lib/system/log/log.h"
#include "lib/system/movie/movie.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "platform/input/input.h"

int g_iFeRemapController;

namespace {

// Scan codes (the keyboard's set-1 codes) that matter to the capture.
constexpr int kScanEscape = 1;
constexpr int kScanLeftCtrl = 29;
constexpr int kScanRightAlt = 184;
constexpr int kKeyboardKeys = 256;
constexpr int kPadButtons = 32;

bool KeyDown(const S_Pad* pPad, int iScan)
{
    return pPad->pucState != NULL && (uint32_t)iScan < pPad->uStateBytes && (pPad->pucState[iScan] & 0x80) != 0;
}

// The key or button the pad shows now (the highest when several are down), or -1.
int32_t PressedCode(const S_Pad* pPad)
{
    int32_t iCode = -1;
    if (pPad->iDeviceKind == kPadDeviceKeyboard) {
        // Left Ctrl with right Alt is what AltGr sends: a character key, never a choice.
        if (KeyDown(pPad, kScanLeftCtrl) && KeyDown(pPad, kScanRightAlt))
            return -1;
        for (int iScan = 0; iScan < kKeyboardKeys; ++iScan)
            if (FeIsMappableKey(iScan) && KeyDown(pPad, iScan))
                iCode = iScan;
        return iCode;
    }
    if (pPad->pucState == NULL || pPad->uStateBytes < sizeof(S_PlatJoystickState))
        return -1;
    const S_PlatJoystickState* psState = (const S_PlatJoystickState*)pPad->pucState;
    for (int iButton = 0; iButton < kPadButtons; ++iButton)
        if (psState->aucButtons[iButton] != 0)
            iCode = iButton;
    return iCode;
}

bool EscapePressed(const S_Pad* pPlayerPad)
{
    if (pPlayerPad->iDeviceKind == kPadDeviceKeyboard && KeyDown(pPlayerPad, kScanEscape))
        return true;
    const S_Pad* pKeyboard = PadFindByDevice(kPadDeviceKeyboard);
    return pKeyboard != NULL && KeyDown(pKeyboard, kScanEscape);
}

}  // namespace

int FeIsMappableKey(int iScanCode)
{
    switch (iScanCode) {
    case 14:                                   // Backspace
    case 29: case 39: case 40: case 42:        // left Ctrl, semicolon, apostrophe, left Shift
    case 51: case 52: case 53: case 54:        // comma, period, slash, right Shift
    case 56: case 57:                          // left Alt, Space
    case 78: case 156: case 157: case 184:     // pad plus, pad Enter, right Ctrl, right Alt
    case 199: case 201: case 207: case 209:    // Home, Page Up, End, Page Down
    case 210: case 211:                        // Insert, Delete
        return 1;
    default:
        break;
    }
    const bool bDigit = iScanCode >= 2 && iScanCode <= 11;
    const bool bLetter = (iScanCode >= 16 && iScanCode <= 25) || (iScanCode >= 30 && iScanCode <= 38) ||
                         (iScanCode >= 44 && iScanCode <= 50);
    const bool bPad = (iScanCode >= 71 && iScanCode <= 73) || (iScanCode >= 75 && iScanCode <= 77) ||
                      (iScanCode >= 79 && iScanCode <= 83);
    return bDigit || bLetter || bPad ? 1 : 0;
}

int FeWaitForControllerInput(void)
{
    const S_Pad* pPad = PadGetPlayerPad(g_iFeRemapController);
    if (pPad == NULL) {
        LogPrintf("(FeWaitForControllerInput) : controller %d has no pad; nothing is mapped\n", g_iFeRemapController);
        return kFeNoMappedCode;
    }
    for (;;) {
        // The program closing, or Escape, gives up the capture: Escape itself is never
        // mappable, and the wait would otherwise hold the program for ever.
        if (PumpMessagesUntilClose() || GameStateGet() == GS_GAME_SHUTDOWN)
            return kFeNoMappedCode;
        PadUpdate(FeModalFrameSeconds());
        FeTick();
        GameRenderDispatch();
        if (EscapePressed(pPad)) {
            LogPrintf("(FeWaitForControllerInput) : escape; nothing is mapped\n");
            return kFeNoMappedCode;
        }
        const int32_t iCode = PressedCode(pPad);
        if (iCode >= 0)
            return iCode;
    }
}

int32_t* FeFindMappedAction(int iController, int32_t iCode)
{
    if (iController < 0 || iController >= kUserControlMaps || UserIsNoneCurrent())
        return NULL;
    S_UserProfile* psUser = UserGetCurrent();
    if (psUser == NULL)
        return NULL;
    for (int32_t& iEntry : psUser->m_aaiControlMaps[iController])
        if (iEntry == iCode)
            return &iEntry;
    return NULL;
}
