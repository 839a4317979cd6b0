// Device slots, the per-frame translation of device states onto PAD_ bits, and the
// queries the game makes of them.
#include "lib/system/pad/pad.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/system/log/log.h"
#include "lib/system/pad/pad_local.h"
#include "platform/input/input.h"

namespace {

// The block lives for the whole run; g_psPads points at it between PadInit and PadShutdown.
S_PadSystem g_sPadSystem;
S_PadSystem* g_psPads = nullptr;
// Chosen by PadSetCurrent and handed back by PadGetCurrent. The update and the queries do not
// consult it.
S_Pad* g_psCurrentPad = nullptr;
// PadKeyboardGetChar's copy of the keyboard state at its previous call.
uint8_t g_aucLastKeys[kPlatKeyboardStateBytes];

constexpr int kScanEscape = 1;
constexpr int kScanEnter = 28;
constexpr int kScanLeftCtrl = 29;
// The stick tests compare strictly against this, so a reading of exactly 64 or -64 is not yet past
// half way.
constexpr int32_t kStickHalf = 64;

// Default maps, by function.
const int32_t g_aiDefaultKeyboard[kPadFunctions] = {
    17,  31,  32,  30,  42,  29,  57,  157, 28,  1,   // W S D A LShift LCtrl Space RCtrl Enter Esc
    200, 208, 203, 205, -1,  184, 203, 205, 200, 208  // arrows, -, RAlt, arrows for 16..19
};
// Button 4 feeds functions 0 and 4, so one press sets PAD_TRIANGLE and PAD_L1 together. Functions
// 10 to 13 have no button here: a pad's directions come from its left stick and hat.
const int32_t g_aiDefaultJoystick[kPadFunctions] = {
    4, 0, 1, 3, 4, 6, 5, 7, 10, 9, -1, -1, -1, -1, -1, 8, -1, -1, -1, -1};
const int32_t g_aiDefaultMouse[kPadFunctions] = {
    -1, -1, -1, -1, 0, -1, 2, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Characters of PadKeyboardGetChar, in the order in which later keys win.
struct S_KeyChar {
    uint8_t ucScan;
    char cChar;
};
// Two keys may share a character: 83 and 52 both give '.', 211 and 14 both give 8. The last match
// wins, so 'a' and Backspace going down together yield 8.
const S_KeyChar g_asKeyChars[] = {
    {30, 'a'}, {48, 'b'}, {46, 'c'}, {32, 'd'}, {18, 'e'}, {33, 'f'}, {34, 'g'},
    {35, 'h'}, {23, 'i'}, {36, 'j'}, {37, 'k'}, {38, 'l'}, {50, 'm'}, {49, 'n'},
    {24, 'o'}, {25, 'p'}, {16, 'q'}, {19, 'r'}, {31, 's'}, {20, 't'}, {22, 'u'},
    {47, 'v'}, {17, 'w'}, {45, 'x'}, {21, 'y'}, {44, 'z'},
    {11, '0'}, {2, '1'},  {3, '2'},  {4, '3'},  {5, '4'},  {6, '5'},  {7, '6'},
    {8, '7'},  {9, '8'},  {10, '9'},
    {12, '-'}, {28, '\n'}, {83, '.'}, {52, '.'}, {57, ' '}, {40, '\''}, {211, 8}, {14, 8},
};

// Tests for exact zero, which works for a joystick because CutDeadZone has already flattened small
// readings. A keyboard slot's stick words stay 0, so it counts as centred.
int IsCentred(const S_Pad* pPad) {
    return pPad->sInput.iLeftX == 0 && pPad->sInput.iLeftY == 0;
}

// The remainder takes the sign of the left operand, so stepping back over the start goes negative
// and needs the correction below. From slot 1 back one frame: (1 - 1 - 1) % 60 is -1, plus 60 is
// 59, giving slot 60.
int PreviousHistoryIndex(int iIndex, int iBack) {
    // History slots run 1..60; step back iBack frames with wrap-around.
    int iSlot = (iIndex - 1 - iBack) % kPadHistoryFrames;
    if (iSlot < 0) {
        iSlot += kPadHistoryFrames;
    }
    return iSlot + 1;
}

// Slots count from 1 and the array from 0; a slot of 0 would read before the array.
const S_PadSnapshot& HistoryAt(const S_Pad* pPad, int iSlot) {
    return pPad->asHistory[iSlot - 1];
}

// The frame before the current one. Press and release edges come from comparing sInput with this
// snapshot.
const S_PadSnapshot& PreviousSnapshot(const S_Pad* pPad) {
    return HistoryAt(pPad, PreviousHistoryIndex(pPad->iHistoryIndex, 1));
}

// The top bit of a key's byte means down. The range check also turns away the map's -1, so an
// unmapped function reads as up.
int KeyDown(const uint8_t* pucKeys, int32_t iScan) {
    return iScan >= 0 && iScan < (int32_t)kPlatKeyboardStateBytes && (pucKeys[iScan] & 0x80);
}

int ButtonDown(const S_PlatJoystickState* psState, int32_t iButton) {
    return iButton >= 0 && iButton < 32 && psState->aucButtons[iButton] != 0;
}

// Values at the edge survive: with a zone of 45, 44 becomes 0 but 45 and -45 pass unchanged. The
// remainder is not rescaled, so a cut axis jumps from 0 straight to 45.
int32_t CutDeadZone(int32_t iValue, int32_t iDeadZone) {
    if (iValue != 0 && iValue < iDeadZone && iValue > -iDeadZone) {
        return 0;
    }
    return iValue;
}

// One direction's share of the digital stick after h frames held before this one.
int DigitalPositive(int iHeld) {
    // A direction key ramps up like a stick being pushed: 1 frame gives 95 / 4 + 32 = 55, then 79,
    // 103, and the full 127 from the fourth frame on. The division is integer division.
    if (iHeld <= 0) return 0;
    if (iHeld >= 4) return 127;
    return iHeld * 95 / 4 + 32;
}

// The negative half reaches one further, to match the -128..127 axis range: -56, -80, -104, then
// -128.
int DigitalNegative(int iHeld) {
    if (iHeld <= 0) return 0;
    if (iHeld >= 4) return -128;
    return -(iHeld * 96 / 4 + 32);
}

void TranslateKeyboard(S_Pad* pPad) {
    const uint8_t* pucKeys = pPad->pucState;
    S_PadSnapshot& sIn = pPad->sInput;
    // Enter and Escape are also kept outside the button word, so PadKeyboardEnterPressed and
    // PadKeyboardEscapePressed work whatever the map says.
    sIn.bEnterDown = KeyDown(pucKeys, kScanEnter) ? 1 : 0;
    sIn.bEscapeDown = KeyDown(pucKeys, kScanEscape) ? 1 : 0;
    uint32_t uButtons = 0;
    // Functions 0 to 13 go through the map, and several functions may share one key. Bit 15 does
    // not: it is tied to left Ctrl below, even if the map gives that key another function too.
    for (int iFunction = 0; iFunction <= 13; ++iFunction) {
        const int32_t iKey = pPad->aiFunctionMap[iFunction];
        if (iKey != -1 && KeyDown(pucKeys, iKey)) {
            uButtons |= 1u << iFunction;
        }
    }
    if (KeyDown(pucKeys, kScanLeftCtrl)) {
        uButtons |= PAD_BUTTON15;
    }
    sIn.uButtons = uButtons;
}

// The directions of a pad's first hat (its d-pad), given in hundredths of a degree
// clockwise from up: each direction covers its own eighth and the two diagonals beside it.
uint32_t HatDirections(uint32_t uHat) {
    // A centred hat reports a value beyond the circle, so this test must come first; otherwise it
    // would pass the 31500 test and read as up.
    if (uHat >= 36000) {
        return 0;  // centred
    }
    uint32_t uButtons = 0;
    // Both ends of each range are inclusive, so exact diagonals set two bits: 4500 gives up and
    // right, 9000 gives right alone.
    if (uHat <= 4500 || uHat >= 31500) uButtons |= PAD_UP;
    if (uHat >= 4500 && uHat <= 13500) uButtons |= PAD_RIGHT;
    if (uHat >= 13500 && uHat <= 22500) uButtons |= PAD_DOWN;
    if (uHat >= 22500 && uHat <= 31500) uButtons |= PAD_LEFT;
    return uButtons;
}

void TranslateJoystick(S_Pad* pPad) {
    // The raw buffer is plain bytes, so it is copied into a typed state before its fields are
    // read. The buffer must be at least as large as the structure.
    S_PlatJoystickState sState;
    std::memcpy(&sState, pPad->pucState, sizeof(sState));
    S_PadSnapshot& sIn = pPad->sInput;
    sIn.iLeftX = sState.lX;
    sIn.iLeftY = sState.lY;
    sIn.iAxisZ = sState.lZ;
    // The right stick arrives on the rotation axes: Rz is its X and Ry its Y.
    sIn.iRightX = sState.lRz;
    sIn.iRightY = sState.lRy;
    // The cut has to happen before the direction bits are derived below, because they react to any
    // nonzero value: a resting stick that reads 3 would otherwise hold PAD_DOWN or PAD_RIGHT.
    if (g_psPads->bDeadZoneOn) {
        const int32_t iDead = g_psPads->iDeadZone;
        sIn.iLeftX = CutDeadZone(sIn.iLeftX, iDead);
        sIn.iLeftY = CutDeadZone(sIn.iLeftY, iDead);
        sIn.iAxisZ = CutDeadZone(sIn.iAxisZ, iDead);
        sIn.iRightX = CutDeadZone(sIn.iRightX, iDead);
        sIn.iRightY = CutDeadZone(sIn.iRightY, iDead);
    }
    uint32_t uButtons = 0;
    for (int iFunction = 0; iFunction < kPadFunctions; ++iFunction) {
        // Directions (10 to 13) are left out here because they also depend on the stick and are
        // joined below; 14 and 16 to 19 have no button bit.
        if (iFunction > 9 && iFunction != 15) {
            continue;
        }
        const int32_t iButton = pPad->aiFunctionMap[iFunction];
        if (iButton != -1 && ButtonDown(&sState, iButton)) {
            uButtons |= 1u << iFunction;
        }
    }
    // Mapped buttons, the left stick and the hat are merged with OR, so any one of them sets a
    // direction, and menus can read stick and d-pad alike. An entry of -1 fails ButtonDown's range
    // check.
    const int32_t* aiMap = pPad->aiFunctionMap;
    if (ButtonDown(&sState, aiMap[10]) || sIn.iLeftY < 0) uButtons |= PAD_UP;
    if (ButtonDown(&sState, aiMap[11]) || sIn.iLeftY > 0) uButtons |= PAD_DOWN;
    if (ButtonDown(&sState, aiMap[12]) || sIn.iLeftX < 0) uButtons |= PAD_LEFT;
    if (ButtonDown(&sState, aiMap[13]) || sIn.iLeftX > 0) uButtons |= PAD_RIGHT;
    uButtons |= HatDirections(sState.auPov[0]);
    // Escape starts from every joystick, so a pad player can use the keyboard to pause.
    const S_Pad* pKeyboard = PadFindByDevice(kPadDeviceKeyboard);
    // Slots are updated in order, so a keyboard in an earlier slot gives this frame's state and
    // one in a later slot the previous frame's. The test is on PAD_START, so it follows the
    // keyboard's map; Escape is the default.
    if (pKeyboard && (pKeyboard->sInput.uButtons & PAD_START)) {
        uButtons |= PAD_START;
    }
    sIn.uButtons = uButtons;
}

void TranslateMouse(S_Pad* pPad) {
    S_PlatMouseState sState;
    std::memcpy(&sState, pPad->pucState, sizeof(sState));
    S_PadSnapshot& sIn = pPad->sInput;
    // The device is relative: each reading already is the movement since the last one.
    sIn.iMouseDX = sState.lX;
    sIn.iMouseDY = sState.lY;
    sIn.iMouseDZ = sState.lZ;
    uint32_t uButtons = 0;
    // The three mouse buttons feed fixed bits here and do not go through the function map.
    if (sState.aucButtons[0] & 0x80) uButtons |= PAD_X;
    if (sState.aucButtons[1] & 0x80) uButtons |= PAD_TRIANGLE;
    if (sState.aucButtons[2] & 0x80) uButtons |= PAD_CIRCLE;
    sIn.uButtons = uButtons;
}

// Gives every device a stick: a deflected analogue stick is taken as it is, otherwise the
// direction bits are turned into a ramp. PadHeldFrames counts only earlier frames, so the ramp
// runs one frame behind the buttons, both at press and at release.
void ComputeDigitalStick(S_Pad* pPad) {
    if (!IsCentred(pPad)) {
        pPad->sDigitalX = (int16_t)pPad->sInput.iLeftX;
        pPad->sDigitalY = (int16_t)pPad->sInput.iLeftY;
        return;
    }
    // Opposite directions nearly cancel: up and down both held for four frames give 127 - 128 =
    // -1.
    pPad->sDigitalY = (int16_t)(DigitalPositive(PadHeldFrames(pPad, PAD_DOWN)) +
                                DigitalNegative(PadHeldFrames(pPad, PAD_UP)));
    pPad->sDigitalX = (int16_t)(DigitalPositive(PadHeldFrames(pPad, PAD_RIGHT)) +
                                DigitalNegative(PadHeldFrames(pPad, PAD_LEFT)));
}

void LogReadFailure(int iResult) {
    switch (iResult) {
        case PLATIN_E_PENDING: LogPrintf(" - E_PENDING"); break;
        case PLATIN_E_NOTACQUIRED: LogPrintf(" - DIERR_NOTACQUIRED"); break;
        case PLATIN_E_NOTINITIALIZED: LogPrintf(" - DIERR_NOTINITIALIZED"); break;
        case PLATIN_E_INPUTLOST: LogPrintf(" - DIERR_INPUTLOST"); break;
        case PLATIN_E_INVALIDPARAM: LogPrintf(" - DIERR_INVALIDPARAM"); break;
        default: break;
    }
}

// A device that went away (unplugged) is no longer present, and nothing it held stays held:
// a pad pulled out mid-stroke must not keep the batsman's button down. Its slot, player and
// map stay, so the same pad plugged in again plays on where it was.
void MarkLost(S_Pad* pPad) {
    // Only the first failing frame does the work; later frames with the device still away return
    // here, so the loss is logged once.
    if (!pPad->bPresent) {
        return;
    }
    pPad->bPresent = 0;
    S_PadSnapshot& sIn = pPad->sInput;
    // Must be read before the input is wiped, since it decides whether the loss counts as a
    // change.
    const int bHadInput = sIn.uButtons != 0 || sIn.iLeftX != 0 || sIn.iLeftY != 0 ||
                          sIn.iRightX != 0 || sIn.iRightY != 0;
    const int iHistory = pPad->iHistoryIndex;
    std::memset(&sIn, 0, sizeof(sIn));
    // With the history wiped as well, the loss produces no release edge and PadHeldFrames starts
    // again from 0.
    std::memset(pPad->asHistory, 0, sizeof(pPad->asHistory));
    pPad->iHistoryIndex = iHistory;
    for (float& fHold : pPad->afHoldTime) {
        fHold = 0.0f;
    }
    pPad->sDigitalX = pPad->sDigitalY = 0;
    // PadKeyboardGetChar and PadKeyboardTypingButtons read the raw state directly, so it has to be
    // cleared along with the translated input.
    if (pPad->pucState) {
        std::memset(pPad->pucState, 0, pPad->uStateBytes);
    }
    if (bHadInput) {
        pPad->bChanged = 1;
        g_psPads->bInputChanged = 1;
    }
    LogPrintf("[PadUpdate] : %s lost\n", pPad->szProductName);
}

void UpdateSlot(S_Pad* pPad, float fFrameTime) {
    // Advances before any early return, so the indices of all slots stay in step even where no
    // device is open or a read fails.
    if (++pPad->iHistoryIndex > kPadHistoryFrames) {
        pPad->iHistoryIndex = 1;
    }
    if (!pPad->pDevice || !pPad->pucState) {
        return;
    }
    // sIn refers to the live input, so after translation it shows the new values. The old buttons
    // and sticks must therefore be copied out first for the comparison at the end.
    const S_PadSnapshot& sIn = pPad->sInput;
    const uint32_t uOldButtons = sIn.uButtons;
    const int32_t aiOldSticks[4] = {sIn.iLeftX, sIn.iLeftY, sIn.iRightX, sIn.iRightY};

    const int iAcquire = PlatInputAcquire(pPad->pDevice);
    // Only a lost device clears the input. After any other failure the last reading stays in
    // sInput, and PadUpdate stores it again as this frame's snapshot.
    if (iAcquire != PLATIN_OK) {
        if (iAcquire == PLATIN_E_INPUTLOST) {
            MarkLost(pPad);
        }
        return;
    }
    if (pPad->iDeviceKind == kPadDeviceJoystick) {
        PlatInputPoll(pPad->pDevice);
    }
    const int iResult = PlatInputGetState(pPad->pDevice, pPad->pucState, pPad->uStateBytes);
    if (iResult != PLATIN_OK) {
        LogReadFailure(iResult);
        if (iResult == PLATIN_E_INPUTLOST) {
            MarkLost(pPad);
        }
        return;
    }
    // Players are not renumbered here or in MarkLost, so unplugging one pad does not shift the
    // others.
    if (!pPad->bPresent) {
        // Plugged in again: the slot keeps its player and its map.
        pPad->bPresent = 1;
        LogPrintf("[PadUpdate] : %s is back\n", pPad->szProductName);
    }
    switch (pPad->iDeviceKind) {
        case kPadDeviceKeyboard: TranslateKeyboard(pPad); break;
        case kPadDeviceJoystick: TranslateJoystick(pPad); break;
        case kPadDeviceMouse: TranslateMouse(pPad); break;
        default: break;
    }
    // Adds the whole frame time from the first frame a bit is seen down: three frames of 0.02 s
    // make 0.06. A single frame up sets it back to 0.
    for (int iBit = 0; iBit < kPadHoldBits; ++iBit) {
        if (sIn.uButtons & (1u << iBit)) {
            pPad->afHoldTime[iBit] += fFrameTime;
        } else {
            pPad->afHoldTime[iBit] = 0.0f;
        }
    }
    if (IsCentred(pPad)) {
        pPad->iStickIdle = 0;
    }
    ComputeDigitalStick(pPad);
    // Mouse movement and the Z axis are not compared, so moving the mouse alone does not raise the
    // flags. bInputChanged is reset at each PadUpdate, while bChanged stays set once raised.
    if (sIn.uButtons != uOldButtons || sIn.iLeftX != aiOldSticks[0] ||
        sIn.iLeftY != aiOldSticks[1] || sIn.iRightX != aiOldSticks[2] ||
        sIn.iRightY != aiOldSticks[3]) {
        pPad->bChanged = 1;
        g_psPads->bInputChanged = 1;
    }
}

// ---------------------------------------------------------------------------------------
// Enumeration

struct S_EnumContext {
    int bStopped;
};

// Called once per key, button or axis name; returns 1 to go on and 0 to stop. The slot owns its
// copy of the name, which PadShutdown frees.
int StoreObjectName(const char* pszName, int32_t iIndex, void* pData) {
    S_Pad* pPad = (S_Pad*)pData;
    if (!pszName) {
        return 1;
    }
    // Keyboard names sit at their scan code; a joystick's in enumeration order.
    int iSlot = pPad->iDeviceKind == kPadDeviceKeyboard ? iIndex : pPad->iObjectNameCount;
    if (iSlot < 0 || iSlot >= kPadObjectNames) {
        // A keyboard object outside the table is skipped because later ones may still fit. For a
        // joystick the table is full, so nothing further could be stored.
        return pPad->iDeviceKind == kPadDeviceKeyboard ? 1 : 0;
    }
    S_PadObjectName& sName = pPad->asObjectNames[iSlot];
    // Two keyboard objects may report the same index; the earlier copy is freed so that the later
    // one can replace it without leaking.
    std::free(sName.pszName);
    const size_t uLength = std::strlen(pszName);
    sName.pszName = (char*)std::malloc(uLength + 1);
    if (!sName.pszName) {
        return 0;
    }
    std::memcpy(sName.pszName, pszName, uLength + 1);
    sName.iIndex = iIndex;
    ++pPad->iObjectNameCount;
    return 1;
}

void RenumberPlayers(void) {
    // The table is emptied first because the numbers are handed out afresh, without gaps, in slot
    // order. With keyboard, mouse and joystick in slots 0, 1 and 2, the keyboard becomes player 0
    // and the joystick player 1.
    for (S_Pad*& pPlayer : g_psPads->apPlayerPads) {
        pPlayer = nullptr;
    }
    int iNext = 0;
    for (int iGroup = 0; iGroup < kPadGroups; ++iGroup) {
        for (int iIndex = 0; iIndex < kPadsPerGroup; ++iIndex) {
            S_Pad* pPad = &g_psPads->aasPads[iGroup][iIndex];
            if (!pPad->bPresent) {
                // 0 is also the first player's number, so iPlayerIndex alone does not show that a
                // pad has a player; apPlayerPads does.
                pPad->iPlayerIndex = 0;
            } else if (pPad->iDeviceKind != kPadDeviceMouse) {
                PadSetPlayerPad(iNext++, pPad);
            }
        }
    }
}

// Sets up the slot's device by type. 1, or 0 when the enumeration must stop.
int SetUpDevice(S_Pad* pPad, int32_t iType) {
    // The kind must be set before the objects are enumerated, because StoreObjectName chooses its
    // slot by it.
    switch (iType) {
        case PLATIN_DEVICE_MOUSE:
            PadMapDefaultMouse(pPad);
            pPad->iDeviceKind = kPadDeviceMouse;
            pPad->bAxisActivity = 1;
            pPad->uStateBytes = kPlatMouseStateBytes;
            break;
        case PLATIN_DEVICE_KEYBOARD:
            PadMapDefaultKeyboard(pPad);
            pPad->iDeviceKind = kPadDeviceKeyboard;
            pPad->uStateBytes = kPlatKeyboardStateBytes;
            break;
        case PLATIN_DEVICE_JOYSTICK:
            PadMapDefaultJoystick(pPad);
            pPad->iDeviceKind = kPadDeviceJoystick;
            pPad->uStateBytes = kPlatJoystickStateBytes;
            break;
        default:
            pPad->iDeviceKind = kPadDeviceNone;
            return 0;
    }
    // Zeroed, so every key and button reads as up until the first successful read.
    pPad->pucState = (uint8_t*)std::calloc(1, pPad->uStateBytes);
    if (!pPad->pucState) {
        return 0;
    }
    if (iType == PLATIN_DEVICE_KEYBOARD || iType == PLATIN_DEVICE_JOYSTICK) {
        if (PlatInputEnumObjects(pPad->pDevice, StoreObjectName, pPad) != PLATIN_OK) {
            return 0;
        }
    }
    if (iType == PLATIN_DEVICE_JOYSTICK) {
        // Fixes the scale the rest of the module relies on: StickAxis narrows a reading to 8 bits,
        // and the half-way and dead-zone limits are in these units.
        if (PlatInputSetAxisRange(pPad->pDevice, -128, 127) != PLATIN_OK) {
            return 0;
        }
        if (pPad->bForceFeedback && PlatInputSetAutoCenter(pPad->pDevice, 0) != PLATIN_OK) {
            return 0;
        }
    }
    return 1;
}

int EnumDevice(const S_PlatInputDeviceInfo* psInfo, void* pData) {
    S_EnumContext* psContext = (S_EnumContext*)pData;
    // The count doubles as the next free slot: the sixth device finds a count of 5 and goes to
    // group 1, index 1.
    const int iCount = g_psPads->ucDeviceCount;
    if (iCount >= kPadSlots) {
        return 0;
    }
    S_Pad* pPad = &g_psPads->aasPads[iCount / kPadsPerGroup][iCount % kPadsPerGroup];
    pPad->pDevice = PlatInputCreateDevice(psInfo);
    if (!pPad->pDevice) {
        psContext->bStopped = 1;
        return 0;
    }
    pPad->bCreated = 1;
    // Counted before set-up, so a device whose set-up fails keeps its slot; PadShutdown releases
    // whatever was created there by its pointers.
    ++g_psPads->ucDeviceCount;
    pPad->bPresent = psInfo->bAttached ? 1 : 0;
    pPad->bForceFeedback = psInfo->bForceFeedback ? 1 : 0;
    std::snprintf(pPad->szProductName, sizeof(pPad->szProductName), "%s", psInfo->szProductName);
    if (!SetUpDevice(pPad, psInfo->iType)) {
        psContext->bStopped = 1;
        return 0;
    }
    // Runs after each device, since a new one may add a player. It goes through PadSetPlayerPad,
    // which needs g_psPads to be set already.
    RenumberPlayers();
    if (pPad->bForceFeedback) {
        RumbleCreateEffect(pPad);
    }
    // Ends the enumeration once the eighth slot is filled.
    return g_psPads->ucDeviceCount < kPadSlots;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Life

S_PadSystem* PadInit(void* hInstance, PlatWindow* hWindow) {
    // A second call returns the open block and ignores its arguments; devices are not enumerated
    // again.
    if (g_psPads) {
        return g_psPads;
    }
    std::memset(&g_sPadSystem, 0, sizeof(g_sPadSystem));
    S_PadSystem* psPads = &g_sPadSystem;
    psPads->iDeadZone = kPadDefaultDeadZone;
    psPads->iReady = 1;
    psPads->bDeadZoneOn = 1;
    psPads->sMouseRect = S_PadRect{0, 0, 800, 600};
    psPads->hInstance = hInstance;
    psPads->hWindow = hWindow;
    for (int iGroup = 0; iGroup < kPadGroups; ++iGroup) {
        for (int iIndex = 0; iIndex < kPadsPerGroup; ++iIndex) {
            S_Pad* pPad = &psPads->aasPads[iGroup][iIndex];
            pPad->iGroup = iGroup;
            pPad->iIndex = iIndex;
            // History slots start at 1, so the zero left by the memset would not be a valid index.
            pPad->iHistoryIndex = 1;
            // Zero is a real joystick button, so an empty map has to be filled with -1.
            PadMapClear(pPad);
        }
    }
    if (!PlatInputOpen()) {
        // g_psPads is still null here, so PadUpdate and the slot queries go on answering as if
        // PadInit had not been called.
        return nullptr;
    }
    psPads->bInputOpen = 1;
    // Must be set before the enumeration, because EnumDevice and the functions it calls reach the
    // block through this pointer.
    g_psPads = psPads;
    g_psCurrentPad = nullptr;
    std::memset(g_aucLastKeys, 0, sizeof(g_aucLastKeys));

    S_EnumContext sContext = {0};
    PlatInputEnumDevices(EnumDevice, &sContext);
    psPads->bAnyDevice = psPads->ucDeviceCount != 0;
    return psPads;
}

int PadShutdown(void) {
    if (!g_psPads) {
        return 1;
    }
    for (int iGroup = 0; iGroup < kPadGroups; ++iGroup) {
        for (int iIndex = 0; iIndex < kPadsPerGroup; ++iIndex) {
            S_Pad* pPad = &g_psPads->aasPads[iGroup][iIndex];
            // The order matters: a slot's effect is released before the device it belongs to, and
            // every device before the input layer closes. Freeing a null pointer does nothing, so
            // empty slots need no check.
            std::free(pPad->pucState);
            pPad->pucState = nullptr;
            for (S_PadObjectName& sName : pPad->asObjectNames) {
                std::free(sName.pszName);
                sName.pszName = nullptr;
            }
            if (pPad->pEffect) {
                PlatInputReleaseEffect(pPad->pEffect);
                pPad->pEffect = nullptr;
            }
            if (pPad->pDevice) {
                PlatInputReleaseDevice(pPad->pDevice);
                pPad->pDevice = nullptr;
            }
        }
    }
    PlatInputClose();
    g_psPads = nullptr;
    g_psCurrentPad = nullptr;
    return 1;
}

int PadUpdate(float fFrameTime) {
    if (!g_psPads) {
        return 0;
    }
    g_psPads->bInputChanged = 0;
    // Each slot is read and translated in a first pass; the snapshots are stored in a second. The
    // stored frame becomes the previous one when UpdateSlot next advances the index, which is what
    // the edge queries compare with.
    for (int iGroup = 0; iGroup < kPadGroups; ++iGroup) {
        for (int iIndex = 0; iIndex < kPadsPerGroup; ++iIndex) {
            UpdateSlot(&g_psPads->aasPads[iGroup][iIndex], fFrameTime);
        }
    }
    for (int iGroup = 0; iGroup < kPadGroups; ++iGroup) {
        for (int iIndex = 0; iIndex < kPadsPerGroup; ++iIndex) {
            S_Pad* pPad = &g_psPads->aasPads[iGroup][iIndex];
            // An absent slot stores nothing, so the history cleared by MarkLost stays empty.
            if (pPad->bPresent) {
                pPad->asHistory[pPad->iHistoryIndex - 1] = pPad->sInput;
            }
        }
    }
    return 1;
}

S_PadSystem* PadGetSystem(void) { return g_psPads; }

// Counts devices opened by PadInit; unplugging one does not lower it.
uint8_t PadGetDeviceCount(void) { return g_psPads ? g_psPads->ucDeviceCount : 0; }

// ---------------------------------------------------------------------------------------
// Slots and players

S_Pad* PadGetSlot(int iGroup, int iIndex) {
    if (!g_psPads || iGroup < 0 || iGroup >= kPadGroups || iIndex < 0 || iIndex >= kPadsPerGroup) {
        return nullptr;
    }
    return &g_psPads->aasPads[iGroup][iIndex];
}

// Returns the first match in slot order. It asks for bCreated rather than bPresent, so an
// unplugged keyboard is still found, with its input cleared.
S_Pad* PadFindByDevice(int32_t iKind) {
    if (!g_psPads) {
        return nullptr;
    }
    for (int iGroup = 0; iGroup < kPadGroups; ++iGroup) {
        for (int iIndex = 0; iIndex < kPadsPerGroup; ++iIndex) {
            S_Pad* pPad = &g_psPads->aasPads[iGroup][iIndex];
            if (pPad->bCreated && pPad->iDeviceKind == iKind) {
                return pPad;
            }
        }
    }
    return nullptr;
}

int PadListPresent(S_Pad** apOut) {
    if (!g_psPads) {
        return 0;
    }
    int iCount = 0;
    for (int iGroup = 0; iGroup < kPadGroups; ++iGroup) {
        for (int iIndex = 0; iIndex < kPadsPerGroup; ++iIndex) {
            S_Pad* pPad = &g_psPads->aasPads[iGroup][iIndex];
            if (pPad->bPresent) {
                // A null apOut just counts.
                if (apOut) {
                    apOut[iCount] = pPad;
                }
                ++iCount;
            }
        }
    }
    return iCount;
}

void PadSetPlayerPad(int iIndex, S_Pad* pPad) {
    if (!g_psPads || iIndex < 0 || iIndex >= kPadPlayers) {
        return;
    }
    // A null pad empties the player's place.
    g_psPads->apPlayerPads[iIndex] = pPad;
    if (pPad) {
        pPad->iPlayerIndex = iIndex;
    }
}

S_Pad* PadGetPlayerPad(int iIndex) {
    if (!g_psPads || iIndex < 0 || iIndex >= kPadPlayers) {
        return nullptr;
    }
    return g_psPads->apPlayerPads[iIndex];
}

// Takes the first free place and does nothing when all eight are taken. It does not check whether
// the pad is already listed, so call it once per pad between resets.
void PadAssignNext(S_Pad* pPad) {
    if (!g_psPads || !pPad) {
        return;
    }
    for (S_Pad*& pAssigned : g_psPads->apAssignedPads) {
        if (!pAssigned) {
            pAssigned = pPad;
            ++g_psPads->iAssignedCount;
            pPad->bAssigned = 1;
            pPad->iAssignedPosition = pPad->iPlayerIndex + 1;
            return;
        }
    }
}

void PadAssignReset(void) {
    if (!g_psPads) {
        return;
    }
    for (int iGroup = 0; iGroup < kPadGroups; ++iGroup) {
        for (int iIndex = 0; iIndex < kPadsPerGroup; ++iIndex) {
            // iAssignedPosition keeps its last value, so read it only while bAssigned is set.
            g_psPads->aasPads[iGroup][iIndex].bAssigned = 0;
        }
    }
    g_psPads->iAssignedCount = 0;
    for (S_Pad*& pAssigned : g_psPads->apAssignedPads) {
        pAssigned = nullptr;
    }
}

int PadAnyAssigned(void) {
    if (!g_psPads) {
        return 0;
    }
    for (int iGroup = 0; iGroup < kPadGroups; ++iGroup) {
        for (int iIndex = 0; iIndex < kPadsPerGroup; ++iIndex) {
            if (g_psPads->aasPads[iGroup][iIndex].bAssigned) {
                return 1;
            }
        }
    }
    return 0;
}

void PadSetCurrent(S_Pad* pPad) { g_psCurrentPad = pPad; }

S_Pad* PadGetCurrent(void) { return g_psCurrentPad; }

// ---------------------------------------------------------------------------------------
// Buttons and sticks

int PadIsHeld(const S_Pad* pPad, uint32_t uMask) {
    // Needs every bit of the mask down, unlike PadWasPressed, PadHeldFrames and PadTestInput,
    // where one is enough. An empty mask counts as held.
    return pPad && (pPad->sInput.uButtons & uMask) == uMask;
}

uint32_t PadGetPressed(const S_Pad* pPad) {
    if (!pPad) {
        return 0;
    }
    // Down now and up in the previous frame. With 0x6 now and 0x2 before, the result is 0x4.
    return pPad->sInput.uButtons & ~PreviousSnapshot(pPad).uButtons;
}

uint32_t PadGetReleased(const S_Pad* pPad) {
    if (!pPad) {
        return 0;
    }
    return ~pPad->sInput.uButtons & PreviousSnapshot(pPad).uButtons;
}

int PadWasPressed(const S_Pad* pPad, uint32_t uMask) {
    return (PadGetPressed(pPad) & uMask) != 0;
}

// Walks back from the previous frame until one has none of the mask's bits, so the current frame
// is not counted and the result stops at 60. With several bits in the mask, the run continues
// while any of them is down.
int PadHeldFrames(const S_Pad* pPad, uint32_t uMask) {
    if (!pPad) {
        return 0;
    }
    int iFrames = 0;
    for (int iBack = 1; iBack <= kPadHistoryFrames; ++iBack) {
        const int iSlot = PreviousHistoryIndex(pPad->iHistoryIndex, iBack);
        if (!(HistoryAt(pPad, iSlot).uButtons & uMask)) {
            break;
        }
        ++iFrames;
    }
    return iFrames;
}

// Takes a bit number, not a mask: PAD_START is bit 9.
float PadGetHoldTime(const S_Pad* pPad, int iBit) {
    if (!pPad || iBit < 0 || iBit >= kPadHoldBits) {
        return 0.0f;
    }
    return pPad->afHoldTime[iBit];
}

int PadTestInput(const S_Pad* pPad, uint32_t uCode) {
    if (!pPad) {
        return 0;
    }
    // Codes below the first stick code are a plain button mask. From there on only the stick flags
    // are tested, so button bits mixed into such a code have no effect.
    if (uCode < kPadTestLeftUp) {
        return (pPad->sInput.uButtons & uCode) != 0;
    }
    const S_PadSnapshot& sIn = pPad->sInput;
    if ((uCode & kPadTestLeftUp) && sIn.iLeftY < -kStickHalf) return 1;
    if ((uCode & kPadTestLeftDown) && sIn.iLeftY > kStickHalf) return 1;
    if ((uCode & kPadTestLeftLeft) && sIn.iLeftX < -kStickHalf) return 1;
    if ((uCode & kPadTestLeftRight) && sIn.iLeftX > kStickHalf) return 1;
    if ((uCode & kPadTestRightUp) && sIn.iRightY < -kStickHalf) return 1;
    if ((uCode & kPadTestRightDown) && sIn.iRightY > kStickHalf) return 1;
    if ((uCode & kPadTestRightLeft) && sIn.iRightX < -kStickHalf) return 1;
    if ((uCode & kPadTestRightRight) && sIn.iRightX > kStickHalf) return 1;
    return 0;
}

namespace {

// Scales a reading to -1..1 so that movement starts from 0 at the edge of the dead zone. With a
// zone of 45, 86 gives (86 - 45) / (127 - 45) = 0.5, and -128 gives -83 / 83 = -1. The two sides
// divide by different spans because the range is not symmetric.
float StickAxis(int32_t iValue, int32_t iDead) {
    const int iV = (int8_t)iValue;
    // Values inside an uncut dead zone read as rest rather than flipping sign.
    if (iV < 0) {
        return iV > -iDead ? 0.0f : (float)(iV + iDead) / (float)(128 - iDead);
    }
    if (iV == 0) {
        return 0.0f;
    }
    return iV < iDead ? 0.0f : (float)(iV - iDead) / (float)(127 - iDead);
}

}  // namespace

void PadGetStick(const S_Pad* pPad, uint32_t uSelector, float* pfX, float* pfY) {
    if (!pPad || !pfX || !pfY) {
        return;
    }
    int32_t iDead = 0;
    // The dead zone is applied here only when PadUpdate has not cut it already. With the cut on,
    // iDead stays 0 and a reading of 45 comes out as 45 / 127, about 0.35.
    if (g_psPads && !g_psPads->bDeadZoneOn) {
        iDead = g_psPads->iDeadZone;
    }
    // Any other selector leaves both outputs untouched, as a null argument does, so callers should
    // set them beforehand.
    if (uSelector == PAD_LSTICK) {
        *pfX = StickAxis(pPad->sInput.iLeftX, iDead);
        *pfY = StickAxis(pPad->sInput.iLeftY, iDead);
    } else if (uSelector == PAD_RSTICK) {
        *pfX = StickAxis(pPad->sInput.iRightX, iDead);
        *pfY = StickAxis(pPad->sInput.iRightY, iDead);
    }
}

int PadHasInput(const S_Pad* pPad) {
    if (!pPad || !pPad->bPresent || !pPad->bCreated) {
        return 0;
    }
    // The release test keeps a pad active for the one frame after its last button goes up.
    if (pPad->sInput.uButtons != 0 || PadGetPressed(pPad) != 0 || PadGetReleased(pPad) != 0) {
        return 1;
    }
    // Without this flag a pushed left stick still counts on a joystick, through the direction bits
    // TranslateJoystick sets.
    if (pPad->bAxisActivity) {
        const int32_t iDead = g_psPads ? g_psPads->iDeadZone : kPadDefaultDeadZone;
        const S_PadSnapshot& sIn = pPad->sInput;
        const int32_t aiSticks[4] = {sIn.iLeftX, sIn.iLeftY, sIn.iRightX, sIn.iRightY};
        for (int32_t iValue : aiSticks) {
            if (iValue > iDead || iValue < -iDead) {
                return 1;
            }
        }
    }
    return 0;
}

int PadAnyPressed(uint32_t uMask, int bHold, S_Pad** ppPad) {
    if (!g_psPads) {
        return 0;
    }
    for (int iGroup = 0; iGroup < kPadGroups; ++iGroup) {
        for (int iIndex = 0; iIndex < kPadsPerGroup; ++iIndex) {
            S_Pad* pPad = &g_psPads->aasPads[iGroup][iIndex];
            if (!pPad->bPresent) {
                continue;
            }
            // A hold needs at least six earlier frames in a row with a bit of the mask down; a
            // press needs the edge in this very frame. The first pad in slot order wins.
            const int bQualifies =
                bHold ? PadHeldFrames(pPad, uMask) > 5 : PadWasPressed(pPad, uMask);
            if (bQualifies) {
                if (ppPad) {
                    *ppPad = pPad;
                }
                return 1;
            }
        }
    }
    return 0;
}

// Lets one caller take a press so that later queries in the same frame do not see it again on that
// pad. PadUpdate has already stored the button in the history, so keeping it down causes no new
// press next frame.
int PadConsumePressed(uint32_t uMask, int bHold, S_Pad** ppPad) {
    S_Pad* pPad = nullptr;
    if (!PadAnyPressed(uMask, bHold, &pPad)) {
        return 0;
    }
    // Clears the whole mask, including bits that were not the ones found.
    pPad->sInput.uButtons &= ~uMask;
    if (ppPad) {
        *ppPad = pPad;
    }
    return 1;
}

S_Pad* PadFindActive(void) {
    if (!g_psPads) {
        return nullptr;
    }
    for (int iGroup = 0; iGroup < kPadGroups; ++iGroup) {
        for (int iIndex = 0; iIndex < kPadsPerGroup; ++iIndex) {
            S_Pad* pPad = &g_psPads->aasPads[iGroup][iIndex];
            if (pPad->bPresent && PadHasInput(pPad)) {
                return pPad;
            }
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Keyboard

int PadKeyboardEnterPressed(void) {
    const S_Pad* pPad = PadFindByDevice(kPadDeviceKeyboard);
    // The same edge test as PadGetPressed, made on the separate Enter word, so it fires for one
    // frame per key stroke.
    return pPad && pPad->sInput.bEnterDown && !PreviousSnapshot(pPad).bEnterDown;
}

int PadKeyboardEscapePressed(void) {
    const S_Pad* pPad = PadFindByDevice(kPadDeviceKeyboard);
    return pPad && pPad->sInput.bEscapeDown && !PreviousSnapshot(pPad).bEscapeDown;
}

int PadKeyboardGetChar(void) {
    const S_Pad* pPad = PadFindByDevice(kPadDeviceKeyboard);
    if (!pPad || !pPad->pucState || pPad->uStateBytes != kPlatKeyboardStateBytes) {
        return 0;
    }
    const uint8_t* pucKeys = pPad->pucState;
    int iChar = 0;
    for (const S_KeyChar& sKey : g_asKeyChars) {
        // Compares with the state at the previous call rather than with the frame history, so the
        // result does not depend on how often this is called. A key pressed and released between
        // two calls is missed.
        if ((pucKeys[sKey.ucScan] & 0x80) && !(g_aucLastKeys[sKey.ucScan] & 0x80)) {
            iChar = (unsigned char)sKey.cChar;
        }
    }
    // Stored even when nothing was typed, so that a released key can type again. If several keys
    // went down together, the ones not returned are dropped here.
    std::memcpy(g_aucLastKeys, pucKeys, sizeof(g_aucLastKeys));
    return iChar;
}

uint32_t PadKeyboardTypingButtons(const S_Pad* pPad) {
    if (!pPad || pPad->iDeviceKind != kPadDeviceKeyboard || !pPad->pucState ||
        pPad->uStateBytes != kPlatKeyboardStateBytes) {
        return 0;
    }
    uint32_t uButtons = 0;
    // Lets a text field tell typing from commands. With the default map, W and left Shift held
    // give only function 0's bit, since Shift types no character. PAD_BUTTON15 is outside this
    // range and is not reported.
    for (int iFunction = 0; iFunction <= 13; ++iFunction) {
        const int32_t iKey = pPad->aiFunctionMap[iFunction];
        if (iKey == -1 || !KeyDown(pPad->pucState, iKey)) {
            continue;
        }
        for (const S_KeyChar& sKey : g_asKeyChars) {
            // Enter types nothing into a field: it keeps its button.
            if (sKey.ucScan == iKey && sKey.cChar != '\n') {
                uButtons |= 1u << iFunction;
            }
        }
    }
    return uButtons;
}

// ---------------------------------------------------------------------------------------
// Maps

void PadMapSet(S_Pad* pPad, int iFunction, int32_t iButton) {
    if (!pPad || iFunction < 0 || iFunction >= kPadFunctions) {
        return;
    }
    // The button number is stored unchecked; KeyDown and ButtonDown treat one outside their range
    // as not pressed.
    pPad->aiFunctionMap[iFunction] = iButton;
}

int32_t PadMapGet(const S_Pad* pPad, int iFunction) {
    if (!pPad || iFunction < 0 || iFunction >= kPadFunctions) {
        return -1;
    }
    return pPad->aiFunctionMap[iFunction];
}

void PadMapClear(S_Pad* pPad) {
    if (!pPad) {
        return;
    }
    for (int32_t& iEntry : pPad->aiFunctionMap) {
        iEntry = -1;
    }
}

void PadMapDefaultKeyboard(S_Pad* pPad) {
    if (pPad) {
        // Replaces the whole map, so entries set earlier with PadMapSet are lost.
        std::memcpy(pPad->aiFunctionMap, g_aiDefaultKeyboard, sizeof(g_aiDefaultKeyboard));
    }
}

void PadMapDefaultJoystick(S_Pad* pPad) {
    if (pPad) {
        std::memcpy(pPad->aiFunctionMap, g_aiDefaultJoystick, sizeof(g_aiDefaultJoystick));
    }
}

void PadMapDefaultMouse(S_Pad* pPad) {
    if (pPad) {
        std::memcpy(pPad->aiFunctionMap, g_aiDefaultMouse, sizeof(g_aiDefaultMouse));
    }
}

void PadSetMouseRect(int32_t iX, int32_t iY, int32_t iWidth, int32_t iHeight) {
    // Has no effect before PadInit, which sets its own 800 by 600 rectangle when it opens the
    // block.
    if (g_psPads) {
        g_psPads->sMouseRect = S_PadRect{iX, iY, iWidth, iHeight};
    }
}
