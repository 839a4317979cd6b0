// Input devices over SDL, and the injected devices tests drive.
#include "platform/input/input.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// PlatInputInjectAddDevice gives -1 once this many devices exist.
constexpr int kMaxInjected = 16;
constexpr int kMaxOpen = 16;
// Windows-style wheel step: one notch of the wheel.
constexpr int32_t kWheelNotch = 120;
// Half of a trigger's travel counts as the trigger button being down.
constexpr int kTriggerButtonThreshold = 16384;

// Sources of the SDL enumeration: the keyboard, the mouse, then joystick device indices.
constexpr int32_t kSourceKeyboard = 0;
constexpr int32_t kSourceMouse = 1;
// SDL's device index i travels as source 2 + i, and PlatInputCreateDevice subtracts the 2 again.
constexpr int32_t kSourceFirstJoystick = 2;

// What a test has set for one made-up device. All three kinds share the struct, and
// PlatInputGetState reads only the part that belongs to the type asked for.
struct S_InjectedDevice {
    int32_t iType;
    char szName[260];
    int32_t bForceFeedback;
    int32_t bAttached;
    // While this is not PLATIN_OK, PlatInputGetState returns it instead of a reading, as long as
    // the device is attached.
    int32_t iResult;
    uint8_t aucKeys[kPlatKeyboardStateBytes];
    // Movement adds up here until PlatInputGetState reads it and sets it back to zero.
    int32_t iMouseDX, iMouseDY, iMouseDZ;
    uint32_t uMouseButtons;
    // Axes are held in SDL's raw range, -32768 to 32767; ReadInjectedJoystick scales them to the
    // range set on the device.
    S_PlatJoystickState sJoystick;
};

}  // namespace

// The handle callers hold. Its address stays the same when a pad is plugged in again: Reattach
// changes the SDL handles inside it. Devices that are not joysticks keep the SDL pointers NULL.
struct PlatInputDevice {
    int32_t iType;
    int32_t iInjected;  // injected device number, -1 for an SDL device
    SDL_GameController* pController;
    // When pController is set this pointer is borrowed from it and must not be closed on its own;
    // CloseSdlJoystick keeps to that.
    SDL_Joystick* pJoystick;
    SDL_Haptic* pHaptic;
    int32_t bHapticConstant;  // the haptic device plays a constant force
    int32_t bRumble;          // no constant force, but the pad rumbles
    int32_t iAxisMin, iAxisMax;
    // A device has at most one effect; PlatInputCreateConstantForce refuses a second until the
    // first is released.
    PlatInputEffect* pEffect;
    SDL_JoystickGUID sGuid;   // which kind of pad: a re-plugged one is found by it
};

// Allocated by PlatInputCreateConstantForce and freed by PlatInputReleaseEffect, which
// PlatInputReleaseDevice also calls for an effect still in place.
struct PlatInputEffect {
    PlatInputDevice* psDevice;
    int iHapticId;  // -1 when the effect is played as rumble or injected
    // The force last given to create or start, kept so that Reattach can build the effect anew on
    // the replugged pad.
    S_PlatConstantForce sForce;
};

namespace {

// The module's whole state, in one instance. WheelWatch adds wheel, clicks and key taps, and the
// read functions take them out and clear them.
struct S_PlatInput {
    int32_t bOpen;
    int32_t bInject;
    // Holds only the subsystems whose start succeeded. Joystick and haptic code tests these bits
    // before calling SDL, and PlatInputClose stops just these.
    uint32_t uSubsystems;   // SDL subsystems this module started
    int32_t bWheelWatch;
    int32_t iWheel;         // wheel movement since the mouse was last read
    uint32_t uClicks;       // buttons pressed since the mouse was last read (bit 0 left)
    uint8_t aucKeyTaps[SDL_NUM_SCANCODES];  // keys pressed since the keyboard was last read
    int32_t bRelativeMouse; // this module turned relative mouse mode on
    PlatInputDevice* apOpen[kMaxOpen];
    S_InjectedDevice asInjected[kMaxInjected];
    int32_t iInjectedCount;
    int32_t bEffectFail;
    S_PlatInputEffectLog sEffectLog;
};

S_PlatInput g_sInput;

// ---------------------------------------------------------------------------------------
// Scan codes: SDL's USB-usage scancodes to PC set-1 numbers, extended keys at 0x80 up.

struct S_ScanPair {
    SDL_Scancode eSdl;
    uint8_t ucPc;
};

// Order matters where two SDL keys share a PC code, as BACKSLASH and NONUSHASH do on 43:
// PlatInputEnumObjects reports the first one's name. ReadKeyboard marks the code as down when
// either key is. No entry uses 0, which PlatInputScanCodeFromSdl returns for an unknown key.
const S_ScanPair g_asScanPairs[] = {
    {SDL_SCANCODE_ESCAPE, 1},        {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},             {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},             {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},             {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},             {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},            {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},       {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},          {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},            {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},            {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},            {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},            {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},            {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},        {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},            {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},            {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},            {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},            {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},        {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},    {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_Z, 44},            {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},            {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},            {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},            {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},       {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},       {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56},         {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},     {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},           {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},           {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},           {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},           {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},          {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},   {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},         {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},     {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},         {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},      {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},         {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},         {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},          {SDL_SCANCODE_F13, 100},
    {SDL_SCANCODE_F14, 101},         {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_INTERNATIONAL2, 112}, {SDL_SCANCODE_INTERNATIONAL1, 115},
    {SDL_SCANCODE_INTERNATIONAL4, 121}, {SDL_SCANCODE_INTERNATIONAL5, 123},
    {SDL_SCANCODE_INTERNATIONAL3, 125}, {SDL_SCANCODE_KP_EQUALS, 141},
    {SDL_SCANCODE_AUDIOPREV, 144},   {SDL_SCANCODE_AUDIONEXT, 153},
    {SDL_SCANCODE_KP_ENTER, 156},    {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_AUDIOMUTE, 160},   {SDL_SCANCODE_CALCULATOR, 161},
    {SDL_SCANCODE_AUDIOPLAY, 162},   {SDL_SCANCODE_AUDIOSTOP, 164},
    {SDL_SCANCODE_VOLUMEDOWN, 174},  {SDL_SCANCODE_VOLUMEUP, 176},
    {SDL_SCANCODE_AC_HOME, 178},     {SDL_SCANCODE_KP_COMMA, 179},
    {SDL_SCANCODE_KP_DIVIDE, 181},   {SDL_SCANCODE_PRINTSCREEN, 183},
    {SDL_SCANCODE_SYSREQ, 183},      {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},       {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200},          {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203},        {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},         {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209},    {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},      {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},        {SDL_SCANCODE_APPLICATION, 221},
    {SDL_SCANCODE_POWER, 222},       {SDL_SCANCODE_SLEEP, 223},
    {SDL_SCANCODE_AC_SEARCH, 229},   {SDL_SCANCODE_AC_BOOKMARKS, 230},
    {SDL_SCANCODE_AC_REFRESH, 231},  {SDL_SCANCODE_AC_STOP, 232},
    {SDL_SCANCODE_AC_FORWARD, 233},  {SDL_SCANCODE_AC_BACK, 234},
    {SDL_SCANCODE_COMPUTER, 235},    {SDL_SCANCODE_MAIL, 236},
    {SDL_SCANCODE_MEDIASELECT, 237},
};

// Names of a game controller's buttons and of its direction pad, in block order.
const char* const g_apszControllerButtonNames[] = {
    "A",          "B",     "Y",    "X",           "Left Shoulder", "Right Shoulder",
    "Left Trigger", "Right Trigger", "Left Stick", "Start", "Back", "Right Stick", "Guide"};
// Taken from the name list, and it also sizes the button table in ReadController. The two lists
// must keep the same order, since a button's index is all that joins its name to its state.
constexpr int kControllerButtons =
    (int)(sizeof(g_apszControllerButtonNames) / sizeof(g_apszControllerButtonNames[0]));

int ClampInt(int iValue, int iLow, int iHigh) {
    return iValue < iLow ? iLow : (iValue > iHigh ? iHigh : iValue);
}

// An SDL axis value (-32768..32767) in the device's range: the 65,536 raw steps share the
// range evenly, so -128..127 is the raw value's high byte and rest reads 0.
int32_t ScaleAxis(const PlatInputDevice* psDevice, int iValue) {
    // Worked out in 64 bits, because a wide range would overflow int here and in the product
    // below.
    const int64_t iSteps = (int64_t)psDevice->iAxisMax - psDevice->iAxisMin + 1;
    const int64_t iOffset = (int64_t)ClampInt(iValue, -32768, 32767) + 32768;
    // For the range -128 to 127 there are 256 steps. Raw 0 has offset 32768, and 32768 * 256 /
    // 65536 = 128 gives 0; raw 32767 gives step 255 and so 127. The offset stays below 65536, so
    // the result cannot pass iAxisMax.
    return (int32_t)(psDevice->iAxisMin + iOffset * iSteps / 65536);
}

// Directions are in hundredths of a degree, clockwise from up. Combinations that cannot be a
// direction, such as up and down together, fall to the default and read as centred.
uint32_t HatFromSdl(Uint8 ucHat) {
    switch (ucHat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return kPlatHatCentred;
    }
}

// The mouse's wheel, and its button and the keyboard's key presses: a click or a tap shorter
// than a frame (pressed and released between two reads) still reads as down once, as it
// would be lost otherwise.
int SDLCALL WheelWatch(void* pData, SDL_Event* psEvent) {
    // Repeats from a key held down are not new presses; counting them could make the key read as
    // down once more after its release.
    if (psEvent->type == SDL_KEYDOWN && !psEvent->key.repeat) {
        const int iCode = (int)psEvent->key.keysym.scancode;
        if (iCode >= 0 && iCode < SDL_NUM_SCANCODES) {
            g_sInput.aucKeyTaps[iCode] = 1;
        }
    }
    if (psEvent->type == SDL_MOUSEBUTTONDOWN) {
        // The position in this list is the bit in uClicks, and ReadMouse tests the bits in the
        // same order: left 1, right 2, middle 4, X1 8.
        static const uint8_t aucButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1};
        for (uint32_t i = 0; i < sizeof(aucButtons); ++i) {
            if (psEvent->button.button == aucButtons[i]) {
                g_sInput.uClicks |= 1u << i;
            }
        }
    }
    if (psEvent->type == SDL_MOUSEWHEEL) {
        int32_t iY = psEvent->wheel.y;
        // With flipped scrolling SDL reports the opposite sign; turning it back keeps one
        // direction of the wheel the same on either setting.
        if (psEvent->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            iY = -iY;
        }
        // Adds up, so that several notches between two reads are all kept: two notches one way
        // give 240.
        g_sInput.iWheel += iY * kWheelNotch;
    }
    // SDL ignores the result of an event watch, so the event reaches the queue either way.
    return 1;
}

// Gives NULL for a number outside the devices added so far. PlatInputInjectEnable sets the count
// to 0, so handles made before it find nothing here and report their input as lost.
S_InjectedDevice* Injected(int iDevice) {
    if (iDevice < 0 || iDevice >= g_sInput.iInjectedCount) {
        return nullptr;
    }
    return &g_sInput.asInjected[iDevice];
}

void Remember(PlatInputDevice* psDevice) {
    for (PlatInputDevice*& psSlot : g_sInput.apOpen) {
        if (!psSlot) {
            psSlot = psDevice;
            return;
        }
    }
}

// Also runs while PlatInputClose walks the same array. That works because a slot is only set to
// NULL and nothing is moved.
void Forget(PlatInputDevice* psDevice) {
    for (PlatInputDevice*& psSlot : g_sInput.apOpen) {
        if (psSlot == psDevice) {
            psSlot = nullptr;
        }
    }
}

// bOn must be 0 or 1, as it is compared with the stored flag. Without SDL's video subsystem
// nothing is done.
void SetRelativeMouse(int bOn) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || bOn == g_sInput.bRelativeMouse) {
        return;
    }
    // A failed switch-on leaves the flag at 0, so the next PlatInputAcquire tries again. A
    // switch-off is noted as done whatever SDL answers.
    if (SDL_SetRelativeMouseMode(bOn ? SDL_TRUE : SDL_FALSE) == 0 || !bOn) {
        g_sInput.bRelativeMouse = bOn;
    }
}

// ---------------------------------------------------------------------------------------
// State reads

void ReadKeyboard(uint8_t* pucOut) {
    std::memset(pucOut, 0, kPlatKeyboardStateBytes);
    int iKeys = 0;
    const Uint8* pucKeys = SDL_GetKeyboardState(&iKeys);
    if (!pucKeys) {
        return;
    }
    for (const S_ScanPair& sPair : g_asScanPairs) {
        const int iCode = (int)sPair.eSdl;
        // SDL tells how long its array is, so a scancode past its end counts as not held.
        const bool bHeld = iCode < iKeys && pucKeys[iCode];
        const bool bTapped = iCode < SDL_NUM_SCANCODES && g_sInput.aucKeyTaps[iCode];
        if (bHeld || bTapped) {
            pucOut[sPair.ucPc] = kPlatButtonDown;
        }
    }
    // Cleared after the table is built, so a tap is reported by one read only. A key still held
    // goes on reading as down from SDL's own state.
    std::memset(g_sInput.aucKeyTaps, 0, sizeof(g_sInput.aucKeyTaps));
}

// Movement, wheel and clicks are all taken out by the read, so two readers of the mouse would each
// get only a part.
void ReadMouse(S_PlatMouseState* psOut) {
    std::memset(psOut, 0, sizeof(*psOut));
    int iX = 0, iY = 0;
    // SDL measures this movement from the previous call of the same function and starts again from
    // zero.
    const Uint32 uButtons = SDL_GetRelativeMouseState(&iX, &iY);
    psOut->lX = iX;
    psOut->lY = iY;
    psOut->lZ = g_sInput.iWheel;
    g_sInput.iWheel = 0;
    const uint32_t uClicks = g_sInput.uClicks;
    g_sInput.uClicks = 0;
    // A button is down when it is held now or was pressed since the last read.
    psOut->aucButtons[0] = (uButtons & SDL_BUTTON_LMASK) || (uClicks & 1) ? kPlatButtonDown : 0;
    psOut->aucButtons[1] = (uButtons & SDL_BUTTON_RMASK) || (uClicks & 2) ? kPlatButtonDown : 0;
    psOut->aucButtons[2] = (uButtons & SDL_BUTTON_MMASK) || (uClicks & 4) ? kPlatButtonDown : 0;
    psOut->aucButtons[3] = (uButtons & SDL_BUTTON_X1MASK) || (uClicks & 8) ? kPlatButtonDown : 0;
}

// Lays out a pad that SDL knows in the fixed order of g_apszControllerButtonNames, so that every
// such pad has the same button numbers whatever its hardware order.
void ReadController(const PlatInputDevice* psDevice, S_PlatJoystickState* psOut) {
    SDL_GameController* pPad = psDevice->pController;
    const int iLeftX = SDL_GameControllerGetAxis(pPad, SDL_CONTROLLER_AXIS_LEFTX);
    const int iLeftY = SDL_GameControllerGetAxis(pPad, SDL_CONTROLLER_AXIS_LEFTY);
    const int iRightX = SDL_GameControllerGetAxis(pPad, SDL_CONTROLLER_AXIS_RIGHTX);
    const int iRightY = SDL_GameControllerGetAxis(pPad, SDL_CONTROLLER_AXIS_RIGHTY);
    const int iTrigL = SDL_GameControllerGetAxis(pPad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    const int iTrigR = SDL_GameControllerGetAxis(pPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    psOut->lX = ScaleAxis(psDevice, iLeftX);
    psOut->lY = ScaleAxis(psDevice, iLeftY);
    // Both triggers share one axis. SDL gives each 0 to 32767, so at rest the difference is 0, the
    // left one pulls it up, the right one down, and both fully pressed cancel out.
    psOut->lZ = ScaleAxis(psDevice, iTrigL - iTrigR);
    psOut->lRx = ScaleAxis(psDevice, iRightX);
    psOut->lRy = ScaleAxis(psDevice, iRightY);
    psOut->lRz = ScaleAxis(psDevice, iRightX);
    // A controller has no sliders, so both stand at the middle of the range.
    psOut->alSlider[0] = psOut->alSlider[1] = ScaleAxis(psDevice, 0);

    static const SDL_GameControllerButton aeButtons[kControllerButtons] = {
        SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_INVALID,    SDL_CONTROLLER_BUTTON_INVALID,  // triggers
        SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_RIGHTSTICK,
        SDL_CONTROLLER_BUTTON_GUIDE};
    for (int i = 0; i < kControllerButtons; ++i) {
        int bDown = 0;
        // SDL has no buttons for the triggers, so places 6 and 7 come from the axes. They hold
        // INVALID in the table and must not be looked up there.
        if (i == 6) {
            bDown = iTrigL > kTriggerButtonThreshold;
        } else if (i == 7) {
            bDown = iTrigR > kTriggerButtonThreshold;
        } else {
            bDown = SDL_GameControllerGetButton(pPad, aeButtons[i]);
        }
        psOut->aucButtons[i] = bDown ? kPlatButtonDown : 0;
    }
    // The four direction buttons are joined into an SDL hat value so that HatFromSdl serves both
    // kinds of pad: up with right gives 4500.
    Uint8 ucHat = SDL_HAT_CENTERED;
    if (SDL_GameControllerGetButton(pPad, SDL_CONTROLLER_BUTTON_DPAD_UP)) ucHat |= SDL_HAT_UP;
    if (SDL_GameControllerGetButton(pPad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) ucHat |= SDL_HAT_DOWN;
    if (SDL_GameControllerGetButton(pPad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) ucHat |= SDL_HAT_LEFT;
    if (SDL_GameControllerGetButton(pPad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) ucHat |= SDL_HAT_RIGHT;
    psOut->auPov[0] = HatFromSdl(ucHat);
    psOut->auPov[1] = psOut->auPov[2] = psOut->auPov[3] = kPlatHatCentred;
}

// Used for sticks that SDL has no controller layout for: axes, buttons and hats keep the device's
// own order.
void ReadJoystick(const PlatInputDevice* psDevice, S_PlatJoystickState* psOut) {
    SDL_Joystick* pStick = psDevice->pJoystick;
    int32_t* aplAxes[8] = {&psOut->lX,  &psOut->lY,  &psOut->lZ,          &psOut->lRx,
                           &psOut->lRy, &psOut->lRz, &psOut->alSlider[0], &psOut->alSlider[1]};
    const int iAxes = SDL_JoystickNumAxes(pStick);
    // An axis the stick lacks reads as raw 0, the middle of the range, rather than as its lower
    // end.
    for (int i = 0; i < 8; ++i) {
        *aplAxes[i] = ScaleAxis(psDevice, i < iAxes ? SDL_JoystickGetAxis(pStick, i) : 0);
    }
    const int iButtons = SDL_JoystickNumButtons(pStick);
    // The limits of 32 buttons and 4 hats are the ones PlatInputEnumObjects reports, so each
    // object named there has a place here. Buttons the stick lacks read as up, and hats it lacks
    // as centred.
    for (int i = 0; i < 32; ++i) {
        psOut->aucButtons[i] =
            (i < iButtons && SDL_JoystickGetButton(pStick, i)) ? kPlatButtonDown : 0;
    }
    const int iHats = SDL_JoystickNumHats(pStick);
    for (int i = 0; i < 4; ++i) {
        psOut->auPov[i] = i < iHats ? HatFromSdl(SDL_JoystickGetHat(pStick, i)) : kPlatHatCentred;
    }
}

void ReadInjectedJoystick(const PlatInputDevice* psDevice, const S_InjectedDevice* psSource,
                          S_PlatJoystickState* psOut) {
    *psOut = psSource->sJoystick;
    int32_t* aplAxes[8] = {&psOut->lX,  &psOut->lY,  &psOut->lZ,          &psOut->lRx,
                           &psOut->lRy, &psOut->lRz, &psOut->alSlider[0], &psOut->alSlider[1]};
    // The test's raw axes go through the same scaling as a real stick, so a range set on the
    // device holds for both. The stored state stays raw because only the copy is changed.
    for (int32_t* plAxis : aplAxes) {
        *plAxis = ScaleAxis(psDevice, *plAxis);
    }
}

// Gives 0 for an unknown type, which PlatInputGetState refuses along with any size that does not
// match.
uint32_t ExpectedStateBytes(int32_t iType) {
    switch (iType) {
        case PLATIN_DEVICE_KEYBOARD: return kPlatKeyboardStateBytes;
        case PLATIN_DEVICE_MOUSE: return kPlatMouseStateBytes;
        case PLATIN_DEVICE_JOYSTICK: return kPlatJoystickStateBytes;
        default: return 0;
    }
}

// Opens joystick device index i as a controller when SDL's database knows it.
void OpenSdlJoystick(int iIndex, SDL_GameController** ppController, SDL_Joystick** ppStick) {
    *ppController = nullptr;
    *ppStick = nullptr;
    // When SDL fails to open a known pad as a controller, the code goes on and tries it as a plain
    // joystick. Callers need only test the joystick pointer, as it is NULL when both ways failed.
    if (SDL_IsGameController(iIndex)) {
        *ppController = SDL_GameControllerOpen(iIndex);
        if (*ppController) {
            *ppStick = SDL_GameControllerGetJoystick(*ppController);
            return;
        }
    }
    *ppStick = SDL_JoystickOpen(iIndex);
}

// Closing a controller also gives up its joystick, so exactly one of the two calls is made. With
// both pointers NULL nothing happens, which lets keyboards and mice take the same path.
void CloseSdlJoystick(SDL_GameController* pController, SDL_Joystick* pStick) {
    if (pController) {
        SDL_GameControllerClose(pController);
    } else if (pStick) {
        SDL_JoystickClose(pStick);
    }
}

// Whether an open joystick can play the effect: a haptic constant force, or rumble.
int CanPlayForce(SDL_Joystick* pStick) {
    if ((g_sInput.uSubsystems & SDL_INIT_HAPTIC) && SDL_JoystickIsHaptic(pStick) == 1) {
        SDL_Haptic* pHaptic = SDL_HapticOpenFromJoystick(pStick);
        if (pHaptic) {
            const unsigned int uCaps = SDL_HapticQuery(pHaptic);
            SDL_HapticClose(pHaptic);
            if (uCaps & SDL_HAPTIC_CONSTANT) {
                return 1;
            }
        }
    }
    return SDL_JoystickHasRumble(pStick) ? 1 : 0;
}

// The device's way of playing forces: a haptic constant force, else rumble, else none.
void OpenForce(PlatInputDevice* psDevice) {
    psDevice->pHaptic = nullptr;
    psDevice->bHapticConstant = 0;
    psDevice->bRumble = 0;
    if ((g_sInput.uSubsystems & SDL_INIT_HAPTIC) && SDL_JoystickIsHaptic(psDevice->pJoystick) == 1) {
        psDevice->pHaptic = SDL_HapticOpenFromJoystick(psDevice->pJoystick);
        if (psDevice->pHaptic && (SDL_HapticQuery(psDevice->pHaptic) & SDL_HAPTIC_CONSTANT)) {
            psDevice->bHapticConstant = 1;
        } else if (psDevice->pHaptic) {
            // A haptic device without a constant force is of no use to the effects here; it is
            // closed at once, so a pHaptic that is set always means bHapticConstant.
            SDL_HapticClose(psDevice->pHaptic);
            psDevice->pHaptic = nullptr;
        }
    }
    if (!psDevice->bHapticConstant && SDL_JoystickHasRumble(psDevice->pJoystick)) {
        psDevice->bRumble = 1;
    }
}

void FillHapticEffect(const S_PlatConstantForce* psForce, SDL_HapticEffect* psEffect);

// Whether some other open device holds SDL's joystick of that instance.
int HeldByAnother(const PlatInputDevice* psDevice, SDL_JoystickID iInstance) {
    for (const PlatInputDevice* psOther : g_sInput.apOpen) {
        if (psOther && psOther != psDevice && psOther->pJoystick &&
            SDL_JoystickGetAttached(psOther->pJoystick) &&
            SDL_JoystickInstanceID(psOther->pJoystick) == iInstance) {
            return 1;
        }
    }
    return 0;
}

// An unplugged pad comes back when a pad of the same kind (its GUID) is plugged in and no
// other device holds it: the device is opened afresh under the same handle, effect and all,
// so the game's slot for it simply reads again. 1 when it is back.
int Reattach(PlatInputDevice* psDevice) {
    if (!(g_sInput.uSubsystems & SDL_INIT_GAMECONTROLLER)) {
        return 0;
    }
    const int iSticks = SDL_NumJoysticks();
    for (int i = 0; i < iSticks; ++i) {
        // SDL reads the GUID and the instance number by index, so pads that do not fit are passed
        // over without being opened.
        const SDL_JoystickGUID sGuid = SDL_JoystickGetDeviceGUID(i);
        if (std::memcmp(&sGuid, &psDevice->sGuid, sizeof(sGuid)) != 0 ||
            HeldByAnother(psDevice, SDL_JoystickGetDeviceInstanceID(i))) {
            continue;
        }
        SDL_GameController* pController = nullptr;
        SDL_Joystick* pStick = nullptr;
        OpenSdlJoystick(i, &pController, &pStick);
        if (!pStick) {
            continue;
        }
        // The old handles are given up only once the new pad is open, so a failed attempt leaves
        // the device as it was. The effect must go before the haptic device that holds it.
        PlatInputEffect* psEffect = psDevice->pEffect;
        if (psDevice->pHaptic) {
            if (psEffect && psEffect->iHapticId >= 0) {
                SDL_HapticDestroyEffect(psDevice->pHaptic, psEffect->iHapticId);
            }
            SDL_HapticClose(psDevice->pHaptic);
        }
        CloseSdlJoystick(psDevice->pController, psDevice->pJoystick);
        psDevice->pController = pController;
        psDevice->pJoystick = pStick;
        OpenForce(psDevice);
        if (psEffect) {
            // The old number meant something only on the closed haptic device. If no new effect
            // can be made it stays negative, and PlatInputEffectStart then takes the rumble path.
            psEffect->iHapticId = -1;
            if (psDevice->bHapticConstant) {
                SDL_HapticEffect sEffect;
                FillHapticEffect(&psEffect->sForce, &sEffect);
                psEffect->iHapticId = SDL_HapticNewEffect(psDevice->pHaptic, &sEffect);
            }
        }
        return 1;
    }
    return 0;
}

void FillHapticEffect(const S_PlatConstantForce* psForce, SDL_HapticEffect* psEffect) {
    // Fields not set below, such as the delay and the envelope, must be zero, because SDL reads
    // the whole effect.
    std::memset(psEffect, 0, sizeof(*psEffect));
    psEffect->type = SDL_HAPTIC_CONSTANT;
    psEffect->constant.direction.type = SDL_HAPTIC_CARTESIAN;
    psEffect->constant.direction.dir[0] = psForce->alDirection[0];
    psEffect->constant.direction.dir[1] = psForce->alDirection[1];
    // Microseconds become whole milliseconds, rounded down: 1500 gives 1 and 999 gives 0.
    const uint32_t uMs = psForce->uDurationUs / 1000;
    psEffect->constant.length = (Uint32)(uMs > 0x7FFFFFFFu ? 0x7FFFFFFFu : uMs);
    const int64_t iMagnitude = ClampInt(psForce->lMagnitude, -10000, 10000);
    // The gain is limited before the cast, so a very large one cannot turn into a negative int.
    const int64_t iGain = ClampInt((int)(psForce->uGain > 10000 ? 10000 : psForce->uGain), 0, 10000);
    // Magnitude and gain are both in ten-thousandths, and SDL's full level is 32767. A magnitude
    // of 10000 with a gain of 5000 gives 5000, then 5000 * 32767 / 10000 = 16383. A negative
    // magnitude keeps its sign and so pushes the other way.
    psEffect->constant.level = (Sint16)(iMagnitude * iGain / 10000 * 32767 / 10000);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Layer

int PlatInputOpen(void) {
    if (g_sInput.bOpen) {
        return 1;
    }
    // With injection on, SDL is not started at all, so tests need no display or devices.
    // PlatInputInjectEnable therefore has to come before this call.
    if (g_sInput.bInject) {
        g_sInput.bOpen = 1;
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        return 0;
    }
    g_sInput.uSubsystems = SDL_INIT_EVENTS;
    // A machine without joystick or haptic support still plays with keyboard and mouse.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        g_sInput.uSubsystems |= SDL_INIT_GAMECONTROLLER;
        // Tried only after the joystick part has started, since forces are reached through an open
        // joystick.
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
            g_sInput.uSubsystems |= SDL_INIT_HAPTIC;
        }
    }
    SDL_AddEventWatch(WheelWatch, nullptr);
    g_sInput.bWheelWatch = 1;
    // Counts left from an earlier session would otherwise show up in the first read.
    g_sInput.iWheel = 0;
    g_sInput.uClicks = 0;
    std::memset(g_sInput.aucKeyTaps, 0, sizeof(g_sInput.aucKeyTaps));
    g_sInput.bOpen = 1;
    return 1;
}

// Releases the devices first, as their handles must be closed while SDL's subsystems still run.
// Device and effect pointers that callers hold are dead afterwards.
void PlatInputClose(void) {
    if (!g_sInput.bOpen) {
        return;
    }
    for (PlatInputDevice* psDevice : g_sInput.apOpen) {
        if (psDevice) {
            PlatInputReleaseDevice(psDevice);
        }
    }
    SetRelativeMouse(0);
    if (g_sInput.bWheelWatch) {
        SDL_DelEventWatch(WheelWatch, nullptr);
        g_sInput.bWheelWatch = 0;
    }
    // Stopped in the reverse order of their start. SDL counts the starts of a subsystem, so one
    // that another module also started keeps running.
    if (g_sInput.uSubsystems & SDL_INIT_HAPTIC) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    if (g_sInput.uSubsystems & SDL_INIT_GAMECONTROLLER) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (g_sInput.uSubsystems & SDL_INIT_EVENTS) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    g_sInput.uSubsystems = 0;
    g_sInput.bOpen = 0;
}

// Each device is counted before its callback runs, so the result includes the one at which the
// callback asked to stop. The record is reused for the next device; a callback that wants to keep
// it must copy it.
int PlatInputEnumDevices(PlatInputDeviceCallback pfnDevice, void* pData) {
    if (!g_sInput.bOpen || !pfnDevice) {
        return 0;
    }
    S_PlatInputDeviceInfo sInfo;
    int iReported = 0;
    if (g_sInput.bInject) {
        for (int i = 0; i < g_sInput.iInjectedCount; ++i) {
            const S_InjectedDevice& sSource = g_sInput.asInjected[i];
            if (!sSource.bAttached) {
                continue;
            }
            std::memset(&sInfo, 0, sizeof(sInfo));
            sInfo.iType = sSource.iType;
            sInfo.bAttached = 1;
            sInfo.bForceFeedback = sSource.bForceFeedback;
            std::snprintf(sInfo.szProductName, sizeof(sInfo.szProductName), "%s", sSource.szName);
            // For injected devices the source is the device's own number, not the numbering that
            // starts with the keyboard; PlatInputCreateDevice reads it the same way.
            sInfo.iSource = i;
            ++iReported;
            if (!pfnDevice(&sInfo, pData)) {
                break;
            }
        }
        return iReported;
    }

    // The system keyboard and mouse are always there, as they are to the game on Windows.
    std::memset(&sInfo, 0, sizeof(sInfo));
    sInfo.iType = PLATIN_DEVICE_KEYBOARD;
    sInfo.bAttached = 1;
    std::snprintf(sInfo.szProductName, sizeof(sInfo.szProductName), "Keyboard");
    sInfo.iSource = kSourceKeyboard;
    ++iReported;
    if (!pfnDevice(&sInfo, pData)) {
        return iReported;
    }
    std::memset(&sInfo, 0, sizeof(sInfo));
    sInfo.iType = PLATIN_DEVICE_MOUSE;
    sInfo.bAttached = 1;
    std::snprintf(sInfo.szProductName, sizeof(sInfo.szProductName), "Mouse");
    sInfo.iSource = kSourceMouse;
    ++iReported;
    if (!pfnDevice(&sInfo, pData)) {
        return iReported;
    }
    if (!(g_sInput.uSubsystems & SDL_INIT_GAMECONTROLLER)) {
        return iReported;
    }
    const int iSticks = SDL_NumJoysticks();
    for (int i = 0; i < iSticks; ++i) {
        SDL_GameController* pController = nullptr;
        SDL_Joystick* pStick = nullptr;
        // The pad is opened just long enough to ask for its name and abilities. SDL counts the
        // opens of a joystick, so one already in use stays open when this is closed again.
        OpenSdlJoystick(i, &pController, &pStick);
        if (!pStick) {
            continue;
        }
        std::memset(&sInfo, 0, sizeof(sInfo));
        sInfo.iType = PLATIN_DEVICE_JOYSTICK;
        sInfo.bAttached = SDL_JoystickGetAttached(pStick) ? 1 : 0;
        sInfo.bForceFeedback = CanPlayForce(pStick);
        const char* pszName = pController ? SDL_GameControllerName(pController)
                                          : SDL_JoystickName(pStick);
        std::snprintf(sInfo.szProductName, sizeof(sInfo.szProductName), "%s",
                      pszName ? pszName : "Joystick");
        // SDL renumbers its device indices as pads come and go, so this number holds only for the
        // present set of pads.
        sInfo.iSource = kSourceFirstJoystick + i;
        CloseSdlJoystick(pController, pStick);
        ++iReported;
        if (!pfnDevice(&sInfo, pData)) {
            break;
        }
    }
    return iReported;
}

PlatInputDevice* PlatInputCreateDevice(const S_PlatInputDeviceInfo* psInfo) {
    if (!g_sInput.bOpen || !psInfo) {
        return nullptr;
    }
    // Built on the stack first, so that the early returns below have nothing to free. Zeroing it
    // leaves the SDL pointers NULL for keyboards, mice and injected devices.
    PlatInputDevice sDevice;
    std::memset(&sDevice, 0, sizeof(sDevice));
    sDevice.iType = psInfo->iType;
    // Must not stay 0, because 0 is the first injected device's number.
    sDevice.iInjected = -1;
    sDevice.iAxisMin = -32768;
    sDevice.iAxisMax = 32767;
    if (g_sInput.bInject) {
        const S_InjectedDevice* psSource = Injected(psInfo->iSource);
        // The type must agree with what the test added, as it decides which part of the injected
        // state is read.
        if (!psSource || psSource->iType != psInfo->iType) {
            return nullptr;
        }
        sDevice.iInjected = psInfo->iSource;
    } else if (psInfo->iType == PLATIN_DEVICE_KEYBOARD) {
        if (psInfo->iSource != kSourceKeyboard) return nullptr;
        std::memset(g_sInput.aucKeyTaps, 0, sizeof(g_sInput.aucKeyTaps));  // count from now
    } else if (psInfo->iType == PLATIN_DEVICE_MOUSE) {
        if (psInfo->iSource != kSourceMouse) return nullptr;
        SDL_GetRelativeMouseState(nullptr, nullptr);  // start counting from now
        g_sInput.iWheel = 0;
        g_sInput.uClicks = 0;
    } else if (psInfo->iType == PLATIN_DEVICE_JOYSTICK) {
        const int iIndex = psInfo->iSource - kSourceFirstJoystick;
        if (iIndex < 0 || !(g_sInput.uSubsystems & SDL_INIT_GAMECONTROLLER)) {
            return nullptr;
        }
        OpenSdlJoystick(iIndex, &sDevice.pController, &sDevice.pJoystick);
        if (!sDevice.pJoystick) {
            return nullptr;
        }
        // Kept because the device index and the instance number change when the pad is plugged in
        // again, while the GUID stays the same for its kind.
        sDevice.sGuid = SDL_JoystickGetGUID(sDevice.pJoystick);
        OpenForce(&sDevice);
    } else {
        return nullptr;
    }
    PlatInputDevice* psDevice = (PlatInputDevice*)std::malloc(sizeof(PlatInputDevice));
    if (!psDevice) {
        // From here on the SDL handles are open, so a failed allocation has to give them back by
        // hand.
        if (sDevice.pHaptic) SDL_HapticClose(sDevice.pHaptic);
        CloseSdlJoystick(sDevice.pController, sDevice.pJoystick);
        return nullptr;
    }
    *psDevice = sDevice;
    Remember(psDevice);
    return psDevice;
}

void PlatInputReleaseDevice(PlatInputDevice* psDevice) {
    if (!psDevice) {
        return;
    }
    // The effect goes first: releasing it uses this device and its haptic handle, both of which
    // are gone further down.
    if (psDevice->pEffect) {
        PlatInputReleaseEffect(psDevice->pEffect);
    }
    if (psDevice->iType == PLATIN_DEVICE_MOUSE && psDevice->iInjected < 0) {
        SetRelativeMouse(0);
    }
    if (psDevice->pHaptic) {
        SDL_HapticClose(psDevice->pHaptic);
    }
    CloseSdlJoystick(psDevice->pController, psDevice->pJoystick);
    Forget(psDevice);
    std::free(psDevice);
}

// Joystick objects are numbered buttons first, then hats, in one run: a controller's 13 buttons
// are 0 to 12 and its direction pad is 13. Keys carry their PC code instead of a running number. A
// callback that returns 0 ends the list, and the result is still PLATIN_OK.
int PlatInputEnumObjects(PlatInputDevice* psDevice, PlatInputObjectCallback pfnObject,
                         void* pData) {
    if (!psDevice || !pfnObject) {
        return PLATIN_E_INVALIDPARAM;
    }
    char szName[32];
    if (psDevice->iType == PLATIN_DEVICE_KEYBOARD) {
        int bTaken[kPlatKeyboardStateBytes] = {};
        for (const S_ScanPair& sPair : g_asScanPairs) {
            if (bTaken[sPair.ucPc]) {
                continue;  // a second SDL key on the same PC code (such as SysRq)
            }
            bTaken[sPair.ucPc] = 1;
            const char* pszName = SDL_GetScancodeName(sPair.eSdl);
            if (!pfnObject(pszName && *pszName ? pszName : "Key", sPair.ucPc, pData)) {
                break;
            }
        }
        return PLATIN_OK;
    }
    // A mouse is accepted but reports no objects.
    if (psDevice->iType != PLATIN_DEVICE_JOYSTICK) {
        return PLATIN_OK;
    }
    int iButtons = 0, iHats = 0;
    // An injected joystick has no SDL handle to ask, so it is described as a controller with the
    // standard names.
    const int bController = psDevice->pController != nullptr ||
                            (psDevice->iInjected >= 0);
    if (bController) {
        iButtons = kControllerButtons;
        iHats = 1;
    } else {
        iButtons = SDL_JoystickNumButtons(psDevice->pJoystick);
        iHats = SDL_JoystickNumHats(psDevice->pJoystick);
        // Held to what a joystick state has room for, as ReadJoystick fills no more.
        iButtons = ClampInt(iButtons, 0, 32);
        iHats = ClampInt(iHats, 0, 4);
    }
    int iIndex = 0;
    for (int i = 0; i < iButtons; ++i) {
        if (bController) {
            std::snprintf(szName, sizeof(szName), "%s", g_apszControllerButtonNames[i]);
        } else {
            std::snprintf(szName, sizeof(szName), "Button %d", i);
        }
        if (!pfnObject(szName, iIndex++, pData)) {
            return PLATIN_OK;
        }
    }
    for (int i = 0; i < iHats; ++i) {
        if (bController) {
            std::snprintf(szName, sizeof(szName), "Direction Pad");
        } else {
            std::snprintf(szName, sizeof(szName), "Hat %d", i);
        }
        if (!pfnObject(szName, iIndex++, pData)) {
            return PLATIN_OK;
        }
    }
    return PLATIN_OK;
}

int PlatInputSetAxisRange(PlatInputDevice* psDevice, int32_t iMin, int32_t iMax) {
    // An empty or reversed range is refused, so ScaleAxis has at least two steps to share out.
    if (!psDevice || psDevice->iType != PLATIN_DEVICE_JOYSTICK || iMin >= iMax) {
        return PLATIN_E_INVALIDPARAM;
    }
    psDevice->iAxisMin = iMin;
    psDevice->iAxisMax = iMax;
    return PLATIN_OK;
}

// The way back after PlatInputGetState reports lost input: only this call tries Reattach, so a
// caller has to acquire again before an unplugged pad can read.
int PlatInputAcquire(PlatInputDevice* psDevice) {
    if (!psDevice) {
        return PLATIN_E_INVALIDPARAM;
    }
    if (!g_sInput.bOpen) {
        return PLATIN_E_NOTINITIALIZED;
    }
    if (psDevice->iInjected >= 0) {
        const S_InjectedDevice* psSource = Injected(psDevice->iInjected);
        return (psSource && psSource->bAttached) ? PLATIN_OK : PLATIN_E_INPUTLOST;
    }
    switch (psDevice->iType) {
        case PLATIN_DEVICE_MOUSE:
            // Held like an exclusive mouse: relative and hidden while the game has the focus,
            // handed back to the desktop when it does not.
            SetRelativeMouse(SDL_GetKeyboardFocus() != nullptr);
            return PLATIN_OK;
        case PLATIN_DEVICE_JOYSTICK:
            // Reattach runs only when the present handle is no longer attached, so acquiring a
            // working pad again costs no search.
            return SDL_JoystickGetAttached(psDevice->pJoystick) || Reattach(psDevice)
                       ? PLATIN_OK
                       : PLATIN_E_INPUTLOST;
        default:
            return PLATIN_OK;
    }
}

int PlatInputPoll(PlatInputDevice* psDevice) {
    if (!psDevice) {
        return PLATIN_E_INVALIDPARAM;
    }
    if (psDevice->iType == PLATIN_DEVICE_JOYSTICK && psDevice->iInjected < 0 &&
        SDL_JoystickEventState(SDL_QUERY) == SDL_DISABLE) {
        // The window layer's event pump refreshes joysticks only while their events are on.
        SDL_JoystickUpdate();
    }
    return PLATIN_OK;
}

int PlatInputGetState(PlatInputDevice* psDevice, void* pBuffer, uint32_t uSize) {
    if (!psDevice || !pBuffer) {
        return PLATIN_E_INVALIDPARAM;
    }
    if (!g_sInput.bOpen) {
        return PLATIN_E_NOTINITIALIZED;
    }
    // The size must match the type exactly, so a caller that mixes up the state structs gets an
    // error rather than a partly filled buffer.
    if (uSize == 0 || uSize != ExpectedStateBytes(psDevice->iType)) {
        return PLATIN_E_INVALIDPARAM;
    }
    if (psDevice->iInjected >= 0) {
        S_InjectedDevice* psSource = Injected(psDevice->iInjected);
        // Checked before iResult, so a detached device reports lost input whatever result the test
        // has set.
        if (!psSource || !psSource->bAttached) {
            return PLATIN_E_INPUTLOST;
        }
        if (psSource->iResult != PLATIN_OK) {
            return psSource->iResult;
        }
        switch (psDevice->iType) {
            case PLATIN_DEVICE_KEYBOARD:
                std::memcpy(pBuffer, psSource->aucKeys, kPlatKeyboardStateBytes);
                break;
            case PLATIN_DEVICE_MOUSE: {
                S_PlatMouseState sMouse;
                std::memset(&sMouse, 0, sizeof(sMouse));
                sMouse.lX = psSource->iMouseDX;
                sMouse.lY = psSource->iMouseDY;
                sMouse.lZ = psSource->iMouseDZ;
                // Movement is given out once, as SDL does for a real mouse. The buttons stay as
                // the test set them until it sets them again.
                psSource->iMouseDX = psSource->iMouseDY = psSource->iMouseDZ = 0;
                for (int i = 0; i < 4; ++i) {
                    sMouse.aucButtons[i] = (psSource->uMouseButtons >> i) & 1 ? kPlatButtonDown : 0;
                }
                // Filled in a local struct and copied as bytes, so the caller's buffer need not be
                // aligned for the struct.
                std::memcpy(pBuffer, &sMouse, sizeof(sMouse));
                break;
            }
            default: {
                S_PlatJoystickState sState;
                ReadInjectedJoystick(psDevice, psSource, &sState);
                std::memcpy(pBuffer, &sState, sizeof(sState));
                break;
            }
        }
        return PLATIN_OK;
    }
    switch (psDevice->iType) {
        case PLATIN_DEVICE_KEYBOARD:
            ReadKeyboard((uint8_t*)pBuffer);
            return PLATIN_OK;
        case PLATIN_DEVICE_MOUSE: {
            S_PlatMouseState sMouse;
            ReadMouse(&sMouse);
            std::memcpy(pBuffer, &sMouse, sizeof(sMouse));
            return PLATIN_OK;
        }
        default: {
            // Asked on each read, because SDL would go on answering for an unplugged pad without
            // saying that it is gone.
            if (!SDL_JoystickGetAttached(psDevice->pJoystick)) {
                return PLATIN_E_INPUTLOST;
            }
            S_PlatJoystickState sState;
            std::memset(&sState, 0, sizeof(sState));
            if (psDevice->pController) {
                ReadController(psDevice, &sState);
            } else {
                ReadJoystick(psDevice, &sState);
            }
            std::memcpy(pBuffer, &sState, sizeof(sState));
            return PLATIN_OK;
        }
    }
}

int PlatInputSetAutoCenter(PlatInputDevice* psDevice, int bOn) {
    if (!psDevice) {
        return PLATIN_E_INVALIDPARAM;
    }
    if (psDevice->iInjected >= 0) {
        // Counted before the failure setting is looked at, so the log shows calls that were made
        // to fail as well.
        ++g_sInput.sEffectLog.iAutoCenterCalls;
        g_sInput.sEffectLog.bLastAutoCenter = bOn ? 1 : 0;
        return g_sInput.bEffectFail ? PLATIN_E_FAILED : PLATIN_OK;
    }
    // SDL takes the centring strength as 0 to 100. Devices without this ability fall through to
    // PLATIN_OK.
    if (psDevice->pHaptic && (SDL_HapticQuery(psDevice->pHaptic) & SDL_HAPTIC_AUTOCENTER)) {
        return SDL_HapticSetAutocenter(psDevice->pHaptic, bOn ? 100 : 0) == 0 ? PLATIN_OK
                                                                              : PLATIN_E_FAILED;
    }
    return PLATIN_OK;  // nothing to switch off
}

PlatInputEffect* PlatInputCreateConstantForce(PlatInputDevice* psDevice,
                                              const S_PlatConstantForce* psForce) {
    if (!psDevice || !psForce || psDevice->pEffect) {
        return nullptr;
    }
    // Stays -1 for injected devices and for rumble; PlatInputEffectStart tells the ways of playing
    // apart by it.
    int iHapticId = -1;
    if (psDevice->iInjected >= 0) {
        const S_InjectedDevice* psSource = Injected(psDevice->iInjected);
        if (!psSource || !psSource->bForceFeedback || g_sInput.bEffectFail) {
            return nullptr;
        }
        ++g_sInput.sEffectLog.iCreated;
    } else if (psDevice->bHapticConstant) {
        // The effect is only stored on the device here; nothing is felt until PlatInputEffectStart
        // runs it.
        SDL_HapticEffect sEffect;
        FillHapticEffect(psForce, &sEffect);
        iHapticId = SDL_HapticNewEffect(psDevice->pHaptic, &sEffect);
        if (iHapticId < 0) {
            return nullptr;
        }
    } else if (!psDevice->bRumble) {
        return nullptr;
    }
    PlatInputEffect* psEffect = (PlatInputEffect*)std::malloc(sizeof(PlatInputEffect));
    if (!psEffect) {
        // The effect already lives on the haptic device and has to be taken off again, since no
        // handle will exist to release it by.
        if (iHapticId >= 0) SDL_HapticDestroyEffect(psDevice->pHaptic, iHapticId);
        return nullptr;
    }
    psEffect->psDevice = psDevice;
    psEffect->iHapticId = iHapticId;
    psEffect->sForce = *psForce;
    psDevice->pEffect = psEffect;
    return psEffect;
}

int PlatInputEffectStart(PlatInputEffect* psEffect, const S_PlatConstantForce* psForce) {
    if (!psEffect || !psForce) {
        return PLATIN_E_INVALIDPARAM;
    }
    PlatInputDevice* psDevice = psEffect->psDevice;
    // Stored before anything is played, so that even after a failed start Reattach builds the
    // effect from the newest force.
    psEffect->sForce = *psForce;
    if (psDevice->iInjected >= 0) {
        if (g_sInput.bEffectFail) {
            return PLATIN_E_FAILED;
        }
        ++g_sInput.sEffectLog.iStarted;
        g_sInput.sEffectLog.iLastDevice = psDevice->iInjected;
        g_sInput.sEffectLog.sLast = *psForce;
        return PLATIN_OK;
    }
    if (psEffect->iHapticId >= 0) {
        SDL_HapticEffect sEffect;
        FillHapticEffect(psForce, &sEffect);
        // The new values are sent first and the effect is then run once, so each start plays the
        // force given with it and not the one from creation.
        if (SDL_HapticUpdateEffect(psDevice->pHaptic, psEffect->iHapticId, &sEffect) != 0 ||
            SDL_HapticRunEffect(psDevice->pHaptic, psEffect->iHapticId, 1) != 0) {
            return PLATIN_E_FAILED;
        }
        return PLATIN_OK;
    }
    // Rumble motors have no direction: both run at the force's size.
    int64_t iMagnitude = ClampInt(psForce->lMagnitude, -10000, 10000);
    // The sign only says which way to push, so a magnitude of -10000 shakes as strongly as 10000.
    if (iMagnitude < 0) iMagnitude = -iMagnitude;
    const int64_t iGain = psForce->uGain > 10000 ? 10000 : psForce->uGain;
    // Scaled as in FillHapticEffect but to the motors' full 65535: magnitude 10000 with gain 5000
    // gives 32767.
    const Uint16 uMotor = (Uint16)(iMagnitude * iGain / 10000 * 65535 / 10000);
    const Uint32 uMs = psForce->uDurationUs / 1000;
    return SDL_JoystickRumble(psDevice->pJoystick, uMotor, uMotor, uMs) == 0 ? PLATIN_OK
                                                                            : PLATIN_E_FAILED;
}

void PlatInputReleaseEffect(PlatInputEffect* psEffect) {
    if (!psEffect) {
        return;
    }
    PlatInputDevice* psDevice = psEffect->psDevice;
    if (psEffect->iHapticId >= 0 && psDevice->pHaptic) {
        SDL_HapticDestroyEffect(psDevice->pHaptic, psEffect->iHapticId);
    }
    // Frees the device's one place for an effect, so that a new one can be created, and keeps
    // PlatInputReleaseDevice from releasing this one again.
    psDevice->pEffect = nullptr;
    std::free(psEffect);
}

int PlatInputScanCodeFromSdl(int iSdlScancode) {
    for (const S_ScanPair& sPair : g_asScanPairs) {
        if ((int)sPair.eSdl == iSdlScancode) {
            return sPair.ucPc;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// Injection

void PlatInputInjectEnable(int bOn) {
    g_sInput.bInject = bOn ? 1 : 0;
    g_sInput.iInjectedCount = 0;
    g_sInput.bEffectFail = 0;
    std::memset(g_sInput.asInjected, 0, sizeof(g_sInput.asInjected));
    std::memset(&g_sInput.sEffectLog, 0, sizeof(g_sInput.sEffectLog));
}

int PlatInputInjectAddDevice(int32_t iType, const char* pszName, int bForceFeedback) {
    if (g_sInput.iInjectedCount >= kMaxInjected) {
        return -1;
    }
    // The device's number is its place in the array. Devices are not removed one by one, so a
    // number stays good until the next PlatInputInjectEnable.
    const int iDevice = g_sInput.iInjectedCount++;
    S_InjectedDevice& sDevice = g_sInput.asInjected[iDevice];
    std::memset(&sDevice, 0, sizeof(sDevice));
    sDevice.iType = iType;
    std::snprintf(sDevice.szName, sizeof(sDevice.szName), "%s", pszName ? pszName : "");
    sDevice.bForceFeedback = bForceFeedback ? 1 : 0;
    sDevice.bAttached = 1;
    sDevice.iResult = PLATIN_OK;
    // Zero means up for a hat, so a fresh device would otherwise seem to be pushed forward.
    for (uint32_t& uPov : sDevice.sJoystick.auPov) {
        uPov = kPlatHatCentred;
    }
    return iDevice;
}

void PlatInputInjectKey(int iDevice, int iScanCode, int bDown) {
    S_InjectedDevice* psDevice = Injected(iDevice);
    // The code is a PC scan code, as in the keyboard state, and not an SDL one. Numbers outside
    // the table are ignored.
    if (psDevice && iScanCode >= 0 && iScanCode < (int)kPlatKeyboardStateBytes) {
        psDevice->aucKeys[iScanCode] = bDown ? kPlatButtonDown : 0;
    }
}

void PlatInputInjectMouse(int iDevice, int32_t iDX, int32_t iDY, int32_t iWheel,
                          uint32_t uButtons) {
    S_InjectedDevice* psDevice = Injected(iDevice);
    if (psDevice) {
        // Movement adds to what has not been read yet, while the buttons replace the earlier ones.
        // The wheel is added as given, so a test passes 120 for one notch to match a real mouse.
        psDevice->iMouseDX += iDX;
        psDevice->iMouseDY += iDY;
        psDevice->iMouseDZ += iWheel;
        psDevice->uMouseButtons = uButtons;
    }
}

void PlatInputInjectJoystick(int iDevice, const S_PlatJoystickState* psState) {
    S_InjectedDevice* psDevice = Injected(iDevice);
    if (psDevice && psState) {
        // Replaces the whole state, hats included, so a test must set unused hats to
        // kPlatHatCentred itself.
        psDevice->sJoystick = *psState;
    }
}

void PlatInputInjectResult(int iDevice, int32_t iResult) {
    S_InjectedDevice* psDevice = Injected(iDevice);
    if (psDevice) {
        psDevice->iResult = iResult;
    }
}

// Detaching makes acquire and read report lost input and hides the device from enumeration. Its
// state is kept and reads again once it is attached.
void PlatInputInjectAttached(int iDevice, int bAttached) {
    S_InjectedDevice* psDevice = Injected(iDevice);
    if (psDevice) {
        psDevice->bAttached = bAttached ? 1 : 0;
    }
}

// Makes creating and starting effects and setting auto-centre fail on injected devices until it is
// switched off again.
void PlatInputInjectEffectFailure(int bFail) { g_sInput.bEffectFail = bFail ? 1 : 0; }

void PlatInputInjectGetEffectLog(S_PlatInputEffectLog* psLog) {
    if (psLog) {
        *psLog = g_sInput.sEffectLog;
    }
}
