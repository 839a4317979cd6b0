// Input devices for the pad system: keyboard, mouse and game controllers, enumerated once,
// read as fixed-shape state blocks each frame, and the force-feedback effect of a pad.
// The state blocks have the shapes the pad system was written for: 256 key bytes indexed
// by PC scan code (0x80 while down), a 16-byte mouse block of relative motion, and an
// 80-byte joystick block of axes, hats and buttons.
//
// Devices come from SDL (keyboard state, relative mouse motion, game controllers through
// SDL's controller database, plain joysticks, SDL_Haptic or controller rumble), or, for
// tests, from injected devices whose states the test writes (see "Injection" below).
// Nothing here pumps SDL events: the window layer does, and this module only reads the
// state SDL keeps, plus a passive event watch for the mouse wheel.
// Main thread only. The module owns every device it creates until it is released.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlatInputDevice;
struct PlatInputEffect;

// What a device is.
enum E_PlatInputDeviceType : int32_t {
    PLATIN_DEVICE_OTHER = 0,
    PLATIN_DEVICE_KEYBOARD = 1,
    PLATIN_DEVICE_MOUSE = 2,
    PLATIN_DEVICE_JOYSTICK = 3  // joysticks and game pads alike
};

// Answers of the acquire, poll, read and effect calls.
enum E_PlatInputResult : int32_t {
    PLATIN_OK = 0,
    PLATIN_E_PENDING = 1,         // the device has no data yet
    PLATIN_E_NOTACQUIRED = 2,     // the device is not acquired
    PLATIN_E_NOTINITIALIZED = 3,  // the layer or the device was never set up
    PLATIN_E_INPUTLOST = 4,       // the device went away (unplugged)
    PLATIN_E_INVALIDPARAM = 5,    // a wrong buffer or size
    PLATIN_E_FAILED = 6           // anything else
};

// One attached device, as the enumeration reports it.
struct S_PlatInputDeviceInfo {
    int32_t iType;               // E_PlatInputDeviceType
    int32_t bAttached;           // 1 when the device reports itself attached
    int32_t bForceFeedback;      // 1 when the device can play the constant-force effect
    char szProductName[260];
    int32_t iSource;             // which device this is to the layer; pass the info back
};

// State block sizes, in bytes.
constexpr uint32_t kPlatKeyboardStateBytes = 256;
constexpr uint32_t kPlatMouseStateBytes = 16;
constexpr uint32_t kPlatJoystickStateBytes = 80;

// A key's byte has this bit while the key is down; so has a mouse or joystick button's.
constexpr uint8_t kPlatButtonDown = 0x80;

// Mouse block: movement since the previous read (the device is always relative), the
// wheel (120 a notch, positive away from the user) and the buttons: left, right, middle,
// fourth.
struct S_PlatMouseState {
    int32_t lX;
    int32_t lY;
    int32_t lZ;
    uint8_t aucButtons[4];
};
static_assert(sizeof(S_PlatMouseState) == kPlatMouseStateBytes, "mouse block");

// Joystick block. Axes lie in the range set by PlatInputSetAxisRange (the full 16-bit
// range until then). A hat reads hundredths of a degree clockwise from up, or
// kPlatHatCentred. Game controllers fill it as: lX, lY the left stick; lRx, lRy the
// right stick; lRz the right stick's X as well; lZ the triggers (left less right);
// buttons 0 A/cross, 1 B/circle, 2 Y/triangle, 3 X/square, 4 left shoulder, 5 right
// shoulder, 6 left trigger, 7 right trigger, 8 left stick press, 9 start, 10 back,
// 11 right stick press, 12 guide; hat 0 the direction pad. Plain joysticks report their
// axes in order (X, Y, Z, Rx, Ry, Rz, two sliders), buttons and hats as they come.
struct S_PlatJoystickState {
    int32_t lX;
    int32_t lY;
    int32_t lZ;
    int32_t lRx;
    int32_t lRy;
    int32_t lRz;
    int32_t alSlider[2];
    uint32_t auPov[4];
    uint8_t aucButtons[32];
};
static_assert(sizeof(S_PlatJoystickState) == kPlatJoystickStateBytes, "joystick block");
static_assert(offsetof(S_PlatJoystickState, auPov) == 32, "joystick block");
static_assert(offsetof(S_PlatJoystickState, aucButtons) == 48, "joystick block");

constexpr uint32_t kPlatHatCentred = 0xFFFFFFFFu;

// The constant-force effect's parameters. Magnitude is on the 0..10,000 scale; direction
// is Cartesian on two axes; the duration is in microseconds.
struct S_PlatConstantForce {
    int32_t alDirection[2];
    uint32_t uDurationUs;
    int32_t lMagnitude;
    uint32_t uGain;  // 0..10,000
};

// ---------------------------------------------------------------------------------------
// Layer

// Starts the layer: the SDL event, joystick, game controller and haptic subsystems (a
// machine without joystick support still has its keyboard and mouse). 1, or 0 when the
// layer cannot run at all. Opening twice is harmless.
int PlatInputOpen(void);
// Releases every device still open and stops the layer.
void PlatInputClose(void);

// Calls pfnDevice for each attached device, keyboard first, then the mouse, then every
// game controller and joystick in SDL's order. The callback returns 1 to go on, 0 to stop.
// Returns the number of devices reported.
typedef int (*PlatInputDeviceCallback)(const S_PlatInputDeviceInfo* psInfo, void* pData);
int PlatInputEnumDevices(PlatInputDeviceCallback pfnDevice, void* pData);

// Opens the device an enumeration reported. NULL when it cannot be opened.
PlatInputDevice* PlatInputCreateDevice(const S_PlatInputDeviceInfo* psInfo);
// Releases the device and its effect.
void PlatInputReleaseDevice(PlatInputDevice* psDevice);

// The names of a device's keys (keyboard: by scan code) or of its buttons and hats (in
// order: buttons, then hats, index counting on). The callback returns 1 to go on.
typedef int (*PlatInputObjectCallback)(const char* pszName, int32_t iIndex, void* pData);
int PlatInputEnumObjects(PlatInputDevice* psDevice, PlatInputObjectCallback pfnObject,
                         void* pData);

// Sets every axis of a joystick to report values from iMin to iMax. PLATIN_OK, or
// PLATIN_E_INVALIDPARAM for a device that is not a joystick or an empty range.
int PlatInputSetAxisRange(PlatInputDevice* psDevice, int32_t iMin, int32_t iMax);

// Takes the device for this program. The mouse is then held in relative mode while the
// game window has the focus. An unplugged pad answers PLATIN_E_INPUTLOST (so do its reads)
// until a pad of the same kind that no other device holds is plugged in: the device then
// opens it in place and answers PLATIN_OK again.
int PlatInputAcquire(PlatInputDevice* psDevice);
// Refreshes a joystick's state when nothing else does.
int PlatInputPoll(PlatInputDevice* psDevice);
// Copies the device's state block (uSize must be the block size of its type).
int PlatInputGetState(PlatInputDevice* psDevice, void* pBuffer, uint32_t uSize);

// Turns a device's self-centring spring on or off (force-feedback devices).
int PlatInputSetAutoCenter(PlatInputDevice* psDevice, int bOn);

// Creates the device's constant-force effect (duration 1 s, magnitude 0, not playing).
// NULL when the device cannot play it.
PlatInputEffect* PlatInputCreateConstantForce(PlatInputDevice* psDevice,
                                              const S_PlatConstantForce* psForce);
// Sets the effect's direction, duration and magnitude and starts it once.
int PlatInputEffectStart(PlatInputEffect* psEffect, const S_PlatConstantForce* psForce);
void PlatInputReleaseEffect(PlatInputEffect* psEffect);

// The PC scan code (the numbers the pad maps use, extended keys 0x80 up) of an SDL
// scancode, or 0 for keys that have none.
int PlatInputScanCodeFromSdl(int iSdlScancode);

// ---------------------------------------------------------------------------------------
// Injection: devices whose state a test writes. While injection is on, enumeration
// reports only the injected devices and no SDL device is touched.

// Turns injection on (forgetting earlier injected devices and effect records) or off.
void PlatInputInjectEnable(int bOn);
// Adds a device; returns its number 0.. or -1 when the table is full (16).
int PlatInputInjectAddDevice(int32_t iType, const char* pszName, int bForceFeedback);
// Keyboard: the key of that scan code goes down or up.
void PlatInputInjectKey(int iDevice, int iScanCode, int bDown);
// Mouse: adds movement (read and cleared by the next read) and sets the buttons (bit 0
// left, bit 1 right, bit 2 middle, bit 3 fourth).
void PlatInputInjectMouse(int iDevice, int32_t iDX, int32_t iDY, int32_t iWheel,
                          uint32_t uButtons);
// Joystick: the raw state on the full 16-bit axis range; the device scales it to the
// range it was given, like a real one.
void PlatInputInjectJoystick(int iDevice, const S_PlatJoystickState* psState);
// The answer the device gives to read calls from now on (PLATIN_OK to heal), and its
// attached flag: a device that is not attached answers PLATIN_E_INPUTLOST to acquire and
// read calls, as an unplugged pad does, until it is attached again (plugged back in).
void PlatInputInjectResult(int iDevice, int32_t iResult);
void PlatInputInjectAttached(int iDevice, int bAttached);
// Makes the effect calls of every injected device fail, or succeed again.
void PlatInputInjectEffectFailure(int bFail);

// What the layer was asked to do with effects, for tests.
struct S_PlatInputEffectLog {
    int32_t iCreated;       // effects created
    int32_t iStarted;       // PlatInputEffectStart calls that reached a device
    int32_t iLastDevice;    // injected device of the last start
    S_PlatConstantForce sLast;
    int32_t iAutoCenterCalls;
    int32_t bLastAutoCenter;
};
void PlatInputInjectGetEffectLog(S_PlatInputEffectLog* psLog);
