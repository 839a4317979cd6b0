// The remap screen: the player picks a controller and the key or pad button of each of the
// eight game functions it shows; the choice goes into the current profile's key maps.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "lib/femenu/femenu.h"
#include "lib/frontend/controls/controls.h"
#include "lib/frontend/frontend.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"

namespace {

// Runs the screen on which a controller's eight functions are given new keys or buttons. The
// chooser's caption is the only record of which controller is selected, and each handler reads it
// afresh. Handlers change the chooser or write into the current profile's map, then call
// ControllerConfigRefresh, which redraws the rows from that map and the device's own names.
// Controls are looked up by id on window 0 of the current screen, and a missing one is generally
// passed over.
constexpr int kChooser = 1;
constexpr int kBackFocus = 2;
constexpr int kProductName = 3;
constexpr int kNext = 4;
constexpr int kPrevious = 5;
constexpr int kRows = 8;
// Ties the id of a row's button to the index of its function in a profile map.
struct S_Row {
    int iButton;
    int iFunction;
};
// The order matters: row k is enabled only when the device has more than k buttons. The functions
// are not in row order, so a map must be indexed by iFunction and not by the row number.
constexpr S_Row kRowTable[kRows] = {{11, 1}, {16, 0}, {21, 2}, {26, 3}, {31, 4}, {36, 6}, {43, 5}, {48, 7}};
constexpr int kFirstRow = 11;
constexpr int kRemapFunctions = 8;
constexpr int32_t kKeyboardDefaults[kRemapFunctions] = {17, 31, 32, 30, 42, 29, 57, 157};
// Indexed by function, not by row. Combined with kRowTable, row k shows code k: row 0 has function
// 1 with code 0, and row 5 has function 6 with code 5.
constexpr int32_t kPadDefaults[kRemapFunctions] = {1, 0, 2, 3, 4, 6, 5, 7};
constexpr const char* kChoices[kFeControllers] = {"controller 1", "controller 2", "controller 3", "controller 4"};

FeWindow* RemapWindow0(void)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
}

FeButton* RemapControl(int iId)
{
    FeWindow* psWindow = RemapWindow0();
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

FeButton* Chooser(void)
{
    FeButton* ps = RemapControl(kChooser);
    // Any other type of control is treated as missing, so callers may use sToggle and the toggle
    // calls without checking again.
    return ps != NULL && ps->eType == FEBT_TOGGLEBUTTON ? ps : NULL;
}

// The chosen controller: "controller 1" 0 up to anything else 3.
int ChosenController(void)
{
    FeButton* ps = Chooser();
    const char* pszCaption = ps != NULL && ps->sToggle.psCurrent != NULL ? ps->sToggle.psCurrent->pszText : "";
    for (int i = 0; i < kFeControllers - 1; ++i)
        if (strcmp(pszCaption, kChoices[i]) == 0)
            return i;
    return kFeControllers - 1;
}

// The profile's map of the controller; NULL without a profile or for a number outside 0..3
// (a device's player index runs to 7, the profile holds four maps).
int32_t* ProfileMap(int iController)
{
    if (iController < 0 || iController >= kUserControlMaps || UserIsNoneCurrent())
        return NULL;
    S_UserProfile* psUser = UserGetCurrent();
    return psUser != NULL ? psUser->m_aaiControlMaps[iController] : NULL;
}

const S_Pad* DeviceOf(int iController)
{
    const S_Pad* pPad = PadGetPlayerPad(iController);
    // A pad that is known but not present counts as no device.
    return pPad != NULL && pPad->bPresent ? pPad : NULL;
}

// The name the device reports for a code; NULL when it reports none.
const char* CodeName(const S_Pad* pPad, int32_t iCode)
{
    if (iCode < 0 || iCode >= kPadObjectNames)
        return NULL;
    const char* psz = pPad->asObjectNames[iCode].pszName;
    return psz != NULL && *psz != 0 ? psz : NULL;
}

void SetEnabled(FeButton* ps, bool bOn)
{
    // Accepting null lets callers pass the result of RemapControl straight in.
    if (ps == NULL)
        return;
    if (bOn)
        FeButtonEnable(ps);
    else
        FeButtonDisable(ps);
}

int RowFunction(int iButton)
{
    for (const S_Row& r : kRowTable)
        if (r.iButton == iButton)
            return r.iFunction;
    // No function has a negative index, so -1 tells the caller that the button is not a mapping
    // row.
    return -1;
}

}  // namespace

void ControllerConfigShowMapping(const S_Pad* pPad, int iRowButton, int iFunction)
{
    FeButton* psRow = RemapControl(iRowButton);
    if (psRow == NULL)
        return;
    // The map is picked by the pad's player index, which is why ControllerConfigRefresh passes a
    // copy with that index replaced.
    const int32_t* piMap = pPad != NULL ? ProfileMap(pPad->iPlayerIndex) : NULL;
    const char* pszName =
        piMap != NULL && iFunction >= 0 && iFunction < kUserControlFunctions ? CodeName(pPad, piMap[iFunction]) : NULL;
    if (pszName == NULL) {
        FeButtonSetText(psRow, "");
        return;
    }
    char szText[64];
    snprintf(szText, sizeof(szText), "%s", pszName);
    // tolower is defined only for unsigned char values and EOF, so a plain negative char has to be
    // cast first.
    for (char* p = szText; *p != 0; ++p)
        *p = (char)tolower((unsigned char)*p);
    if (pPad->iDeviceKind == kPadDeviceKeyboard) {
        for (const char* pszShort : {"shift", "alt", "ctrl"}) {
            // The whole name has to match after lower-casing, so a name such as "right shift"
            // keeps its own side.
            if (strcmp(szText, pszShort) == 0) {
                snprintf(szText, sizeof(szText), "left %s", pszShort);
                break;
            }
        }
    }
    FeButtonSetText(psRow, szText);
}

void ControllerConfigRefresh(void)
{
    FeButton* psChooser = Chooser();
    // A controller without a device is passed over; four tries cover every choice, so the
    // search ends even when none has a device.
    int iController = ChosenController();
    // Without a chooser nothing could advance, so the loop is skipped and the device test below
    // decides.
    for (int iTry = 0; iTry < kFeControllers && DeviceOf(iController) == NULL && psChooser != NULL; ++iTry) {
        FeToggleButtonNext(psChooser);
        iController = ChosenController();
    }
    const S_Pad* pPad = DeviceOf(iController);
    if (pPad == NULL) {
        LogPrintf("(ControllerConfigRefresh) : no controller has a device\n");
        return;
    }
    if (FeButton* ps = RemapControl(kProductName))
        FeButtonSetText(ps, FeLowerText(pPad->szProductName));
    // The number of names the device reports decides how many rows are live. With 6, rows 0 to 5
    // are filled and the rows of buttons 43 and 48 are emptied and disabled.
    const int iButtons = pPad->iObjectNameCount;
    // The map shown is the chosen controller's: the device's own player index could run
    // past the profile's four maps.
    S_Pad sView = *pPad;
    // Only the copy is changed; the device's own player index stays as it was.
    sView.iPlayerIndex = iController;
    for (int k = 0; k < kRows; ++k) {
        const S_Row& r = kRowTable[k];
        const bool bOn = k < iButtons;
        if (bOn)
            ControllerConfigShowMapping(&sView, r.iButton, r.iFunction);
        else if (FeButton* ps = RemapControl(r.iButton))
            FeButtonSetText(ps, "");
        SetEnabled(RemapControl(r.iButton), bOn);
        // The controls beside a row follow its state: the id one below each row button and, for
        // the last two rows, also the id three below, so row 43 takes 42 and 40 with it.
        SetEnabled(RemapControl(r.iButton - 1), bOn);
        if (r.iButton >= 43)
            SetEnabled(RemapControl(r.iButton - 3), bOn);
    }
}

// Rebuilds the chooser from the device count, offering one controller fewer than there are
// devices, but at least one and at most four: 4 devices give controllers 1 to 3. The first is
// selected before the rows are drawn.
int OnLoadControllerConfig(void*)
{
    const int iDevices = PadGetDeviceCount();
    FeButton* psChooser = Chooser();
    if (psChooser != NULL) {
        FeToggleButtonClearChoices(psChooser);
        FeToggleButtonAddChoice(psChooser, kChoices[0]);
        if (iDevices >= 3)
            FeToggleButtonAddChoice(psChooser, kChoices[1]);
        if (iDevices >= 4)
            FeToggleButtonAddChoice(psChooser, kChoices[2]);
        if (iDevices >= 5)
            FeToggleButtonAddChoice(psChooser, kChoices[3]);
        FeToggleButtonSelect(psChooser, kChoices[0]);
    }
    // With two devices or fewer there is a single choice, so there is nothing to step to.
    if (iDevices <= 2) {
        SetEnabled(RemapControl(kNext), false);
        SetEnabled(RemapControl(kPrevious), false);
    }
    ControllerConfigRefresh();
    return FE_HANDLED;
}

int OnControllerConfigPreviousController(void*)
{
    if (FeButton* ps = Chooser())
        FeToggleButtonNext(ps);
    ControllerConfigRefresh();
    return FE_HANDLED;
}

// Overwrites the chosen controller's map with the defaults, the keyboard set for controller 0 and
// the pad set for the others. Without a profile map nothing is written and the rows are merely
// redrawn.
int OnControllerConfigReset(void*)
{
    const int iController = ChosenController();
    if (int32_t* piMap = ProfileMap(iController)) {
        const int32_t* piDefaults = iController == 0 ? kKeyboardDefaults : kPadDefaults;
        for (int f = 0; f < kRemapFunctions; ++f)
            piMap[f] = piDefaults[f];
    }
    ControllerConfigRefresh();
    return FE_HANDLED;
}

// Waits for an input and assigns its code to the function of the pressed row. A target that is no
// mapping row is refused before the box opens.
int OnControllerMapButton(void* pTarget)
{
    FeButton* psRow = (FeButton*)pTarget;
    const int iFunction = psRow != NULL ? RowFunction(FeButtonGetId(psRow)) : -1;
    if (iFunction < 0)
        return FE_REFUSED;
    const int iController = ChosenController();
    // Set before the box opens, because the call below hands over the input callback without a
    // controller number.
    g_iFeRemapController = iController;
    const int iCode = FeMessageBox("press the button to map to", NULL, NULL, FeWaitForControllerInput);
    int32_t* piMap = ProfileMap(iController);
    if (piMap == NULL || iCode == kFeNoMappedCode) {
        ControllerConfigRefresh();
        return FE_HANDLED;
    }
    // If another function already holds the code, it takes over this function's old one, so the
    // two swap. With function 1 on 0 and function 2 on 2, choosing 2 for function 1 leaves
    // function 2 on 0. This must happen before the next assignment overwrites the old code.
    if (int32_t* piHolder = FeFindMappedAction(iController, iCode))
        *piHolder = piMap[iFunction];
    piMap[iFunction] = iCode;
    ControllerConfigRefresh();
    return FE_HANDLED;
}

// Moves the focus to the first mapping row. The old control is told that the pointer left, the
// focus is recorded in both the screen and its window, and only then is the new control told that
// the pointer is over it.
int OnControllerMapX(void* pTarget)
{
    if (pTarget != NULL)
        FeButtonSendMsg((FeButton*)pTarget, MsgMouseOff);
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeButton* psRow = RemapControl(kFirstRow);
    if (psScreen != NULL && psRow != NULL) {
        psScreen->pFocusedButton = psRow;
        if (FeWindow* psWindow = RemapWindow0())
            psWindow->usFocusedId = (uint16_t)kFirstRow;
        FeButtonSendMsg(psRow, MsgMouseOver);
    }
    return FE_HANDLED;
}

int OnControllerMapT(void* pTarget)
{
    if (pTarget != NULL)
        FeButtonSendMsg((FeButton*)pTarget, MsgMouseOff);
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeButton* psBack = RemapControl(kBackFocus);
    if (psScreen != NULL && psBack != NULL) {
        psScreen->pFocusedButton = psBack;
        if (FeWindow* psWindow = RemapWindow0())
            psWindow->usFocusedId = (uint16_t)kBackFocus;
        FeButtonSendMsg(psBack, MsgMouseOver);
    }
    // Sent after the focus has moved, since the press is addressed to the screen and not to a
    // particular button. It is sent even if the focus target was not found.
    if (psScreen != NULL)
        FeScreenSendMsg(psScreen, MsgLeftPress);
    return FE_HANDLED;
}
