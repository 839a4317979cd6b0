// The pad system: every input device (keyboard, mouse, joysticks and game pads) in one of
// eight slots that all look alike to the game: a word of PAD_ button bits, two sticks, a
// 60-frame history, hold times and a map from the 20 game functions to the device's keys
// or buttons. Front end, overlay, batting, bowling and fielding read every device the same
// way. Force feedback (the Rumble functions) plays short pulses on the pads that can.
//
// The module owns the one S_PadSystem between PadInit and PadShutdown; PadUpdate refreshes
// it once per active frame. Main thread only.
#pragma once

#include <cstdint>

struct PlatInputDevice;
struct PlatInputEffect;
struct PlatWindow;

// ---------------------------------------------------------------------------------------
// Button bits, one per game function (function n feeds bit 1 << n; 14 and 16..19 have map
// entries but no bit).

constexpr uint32_t PAD_TRIANGLE = 0x1;
constexpr uint32_t PAD_X = 0x2;
constexpr uint32_t PAD_CIRCLE = 0x4;
constexpr uint32_t PAD_SQUARE = 0x8;
constexpr uint32_t PAD_L1 = 0x10;
constexpr uint32_t PAD_L2 = 0x20;
constexpr uint32_t PAD_R1 = 0x40;
constexpr uint32_t PAD_R2 = 0x80;
constexpr uint32_t PAD_SELECT = 0x100;
constexpr uint32_t PAD_START = 0x200;
constexpr uint32_t PAD_UP = 0x400;
constexpr uint32_t PAD_DOWN = 0x800;
constexpr uint32_t PAD_LEFT = 0x1000;
constexpr uint32_t PAD_RIGHT = 0x2000;
constexpr uint32_t PAD_BUTTON15 = 0x8000;

// Stick selectors of PadGetStick.
constexpr uint32_t PAD_LSTICK = 0x10000;
constexpr uint32_t PAD_RSTICK = 0x20000;

// PadTestInput codes above the button bits: a stick pushed past half way.
constexpr uint32_t kPadTestLeftUp = 0x100000;      // left stick Y below -64
constexpr uint32_t kPadTestLeftDown = 0x200000;    // left stick Y above 64
constexpr uint32_t kPadTestLeftLeft = 0x400000;    // left stick X below -64
constexpr uint32_t kPadTestLeftRight = 0x800000;   // left stick X above 64
constexpr uint32_t kPadTestRightUp = 0x1000000;
constexpr uint32_t kPadTestRightDown = 0x2000000;
constexpr uint32_t kPadTestRightLeft = 0x4000000;
constexpr uint32_t kPadTestRightRight = 0x8000000;

// Device kinds of a slot.
constexpr int32_t kPadDeviceNone = 0;
constexpr int32_t kPadDeviceJoystick = 5;
constexpr int32_t kPadDeviceKeyboard = 8;
constexpr int32_t kPadDeviceMouse = 9;

constexpr int kPadFunctions = 20;
constexpr int kPadHoldBits = 20;
constexpr int kPadHistoryFrames = 60;
constexpr int kPadGroups = 2;
constexpr int kPadsPerGroup = 4;
constexpr int kPadSlots = kPadGroups * kPadsPerGroup;
constexpr int kPadPlayers = 8;
constexpr int kPadObjectNames = 256;
constexpr int32_t kPadDefaultDeadZone = 45;

// The input words of one frame, as the history keeps them and as the free camera takes
// them: the pad's words from its second reserved word to its Escape word.
struct S_PadSnapshot {
    int32_t iReserved1;
    int32_t iReserved2;
    int32_t iAxisZ;       // the joystick's third axis after the dead zone
    uint32_t uButtons;    // current PAD_ bits
    int32_t iLeftX;       // -128..127
    int32_t iLeftY;
    int32_t iRightX;
    int32_t iRightY;
    int32_t iMouseDX;     // mouse movement this frame
    int32_t iMouseDY;
    int32_t iMouseDZ;     // wheel, 120 a notch
    int32_t bEnterDown;   // keyboard slot only: Enter held now
    int32_t bEscapeDown;  // keyboard slot only: Escape held now
};
static_assert(sizeof(S_PadSnapshot) == 13 * 4, "thirteen input words");

struct S_PadObjectName {
    char* pszName;
    int32_t iIndex;
};

// One device slot.
struct S_Pad {
    int32_t iReserved0;
    S_PadSnapshot sInput;
    int32_t iDeviceKind;       // kPadDevice...
    int32_t iStickIdle;        // cleared when the left stick is centred
    int32_t bPresent;          // the device reported itself attached
    int32_t bCreated;          // a device was created in this slot
    int32_t iReserved3;
    int32_t bAxisActivity;     // PadHasInput also looks at the stick values (mouse slot)
    int32_t bForceFeedback;    // the device can play force-feedback effects
    int32_t bChanged;          // buttons or sticks have changed in some update
    int32_t iGroup;            // 0 or 1
    int32_t iIndex;            // 0..3
    int32_t iPlayerIndex;      // from PadSetPlayerPad; 0 when not present
    float afHoldTime[kPadHoldBits];  // seconds each of bits 0..19 has been held
    S_PadSnapshot asHistory[kPadHistoryFrames];  // slot n of the text is entry n - 1
    int32_t iHistoryIndex;     // 1..60, this frame's snapshot
    char szProductName[260];
    PlatInputDevice* pDevice;
    uint8_t* pucState;         // raw device state (80, 256 or 16 bytes)
    uint32_t uStateBytes;
    S_PadObjectName asObjectNames[kPadObjectNames];
    int32_t iObjectNameCount;
    PlatInputEffect* pEffect;  // the constant-force effect
    int16_t sDigitalX;         // the stick as the game sees it on a device without one
    int16_t sDigitalY;
    int32_t aiFunctionMap[kPadFunctions];  // key scan code or button per function; -1 none
    int32_t iAssignedPosition; // player index + 1, set by PadAssignNext
    int32_t bAssigned;
};

struct S_PadRect {
    int32_t iX, iY, iWidth, iHeight;
};

struct S_PadSystem {
    int32_t bInputOpen;        // the device layer is open
    void* hInstance;
    PlatWindow* hWindow;
    uint8_t ucDeviceCount;
    int32_t iReady;
    int32_t bAnyDevice;
    int32_t bInputChanged;     // some pad changed in the last update
    int32_t bDeadZoneOn;       // PadUpdate cuts joystick axes inside the dead zone
    S_Pad aasPads[kPadGroups][kPadsPerGroup];
    int32_t iDeadZone;
    S_Pad* apPlayerPads[kPadPlayers];
    S_PadRect sMouseRect;
    int32_t iAssignedCount;
    S_Pad* apAssignedPads[kPadPlayers];
};

// ---------------------------------------------------------------------------------------
// Life

// Opens the devices (each enumerated once, at most eight). The block, or NULL when the
// input layer cannot be opened.
S_PadSystem* PadInit(void* hInstance, PlatWindow* hWindow);
// Releases every device and the block. 1.
int PadShutdown(void);
// Reads every device once; fFrameTime in seconds feeds the hold times. 1, or 0 before
// PadInit.
int PadUpdate(float fFrameTime);
// The open block, or NULL.
S_PadSystem* PadGetSystem(void);
// Number of devices opened at start-up, keyboard and mouse included.
uint8_t PadGetDeviceCount(void);

// ---------------------------------------------------------------------------------------
// Slots and players

S_Pad* PadGetSlot(int iGroup, int iIndex);
S_Pad* PadFindByDevice(int32_t iKind);
// Writes the present pads in slot order to apOut (room for eight); returns how many.
int PadListPresent(S_Pad** apOut);

void PadSetPlayerPad(int iIndex, S_Pad* pPad);
S_Pad* PadGetPlayerPad(int iIndex);
void PadAssignNext(S_Pad* pPad);
void PadAssignReset(void);
int PadAnyAssigned(void);
void PadSetCurrent(S_Pad* pPad);
S_Pad* PadGetCurrent(void);

// ---------------------------------------------------------------------------------------
// Buttons and sticks

int PadIsHeld(const S_Pad* pPad, uint32_t uMask);
uint32_t PadGetPressed(const S_Pad* pPad);
uint32_t PadGetReleased(const S_Pad* pPad);
int PadWasPressed(const S_Pad* pPad, uint32_t uMask);
int PadHeldFrames(const S_Pad* pPad, uint32_t uMask);
float PadGetHoldTime(const S_Pad* pPad, int iBit);
int PadTestInput(const S_Pad* pPad, uint32_t uCode);
void PadGetStick(const S_Pad* pPad, uint32_t uSelector, float* pfX, float* pfY);
int PadHasInput(const S_Pad* pPad);

int PadAnyPressed(uint32_t uMask, int bHold, S_Pad** ppPad);
int PadConsumePressed(uint32_t uMask, int bHold, S_Pad** ppPad);
S_Pad* PadFindActive(void);

// ---------------------------------------------------------------------------------------
// Keyboard

int PadKeyboardEnterPressed(void);
int PadKeyboardEscapePressed(void);
// A character typed since the previous call (letters lower case, digits, '-', '.', ' ',
// '\'', '\n' for Enter, 8 for Delete and Backspace), or 0.
int PadKeyboardGetChar(void);
// The buttons (bits 0..13) that the keyboard holds through keys that also type a character
// (every key of PadKeyboardGetChar but Enter); 0 for another device or none.
uint32_t PadKeyboardTypingButtons(const S_Pad* pPad);

// ---------------------------------------------------------------------------------------
// Maps: function 0..19 to a key scan code or a button number.

void PadMapSet(S_Pad* pPad, int iFunction, int32_t iButton);
// The entry, or -1 for a function outside 0..19 or no pad.
int32_t PadMapGet(const S_Pad* pPad, int iFunction);
void PadMapClear(S_Pad* pPad);
void PadMapDefaultKeyboard(S_Pad* pPad);
void PadMapDefaultJoystick(S_Pad* pPad);
void PadMapDefaultMouse(S_Pad* pPad);

void PadSetMouseRect(int32_t iX, int32_t iY, int32_t iWidth, int32_t iHeight);

// ---------------------------------------------------------------------------------------
// Force feedback

// Turns the feature on or off; off stops every pad first. Off until a match starts.
void RumbleEnable(int bOn);
int RumbleIsEnabled(void);
// Plays the pulse of a game event on the pad (1 stroke, 3..8 the ball reaching the player,
// 10..13 body blows). Nothing when the feature is off, the pad is NULL or the event has no
// pulse.
void RumbleEvent(S_Pad* pPad, int iEvent);
// Starts the pad's effect for the larger of iStrength and iLength milliseconds, with the
// magnitude (0..10,000) of iStrength2, or of iStrength when iStrength2 is 0. 1 at once for
// a NULL pad or when bOn and iStrength2 are both 0; 0 when the pad has no effect; else 1
// when the device took the parameters.
int RumblePlay(S_Pad* pPad, int bOn, int iStrength, int iStrength2, int iLength);
void RumbleStop(S_Pad* pPad);
void RumbleStopAll(void);

// Pulse strengths, 0 for none. uRandom is one draw of the generator (used by the driven
// and defensive strokes).
int RumbleStrokeStrength(uint32_t uShotClass, int bLofted, int iTiming, uint32_t uRandom);
int RumbleArrivalStrength(int iEvent, int iBowlerType, float fBallSpeed);

// What a pulse needs to know of the match, read from the game record: the striker's chosen
// shot, its loft and timing class; the ball's speed (metres per second) and the current
// bowler's type (BOWLER_TYPE). Each returns 1 when it could tell (a striker with a shot; a
// scene and a bowler), else 0 and leaves the outputs alone.
struct S_RumbleStroke {
    uint32_t uShotClass;  // class bit of the striker's chosen shot
    int32_t bLofted;
    int32_t iTiming;      // timing class 0..7
};
int RumbleGetStrokeFacts(S_RumbleStroke* psStroke);
int RumbleGetArrivalFacts(float* pfBallSpeed, int* piBowlerType);
