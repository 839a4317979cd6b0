// Front-end input: the pad's buttons (and in mouse mode the mouse's buttons, Enter and
// Escape) become press messages for the current screen through fourteen key-repeat
// mappings, with their feedback sounds; in mouse mode the focus follows the pointer.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "lib/femenu/femenu.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"

namespace {

// The delays are compared with summed FrameTime. A held repeating mapping fires at once, then
// after 0.5, 0.1, 0.09, 0.081 and so on, shrinking by a tenth each time until it stays at 0.017.
constexpr float kRestDelay = 0.5f;
constexpr float kFirstRepeatDelay = 0.1f;
constexpr float kRepeatShrink = 0.9f;
constexpr float kShortestDelay = 0.017f;
constexpr int kRefusedEvent = 7;

// The buttons held this frame by keys that are typing into a name field: they type, and do
// not also press the buttons their keys are mapped to (the keyboard's S is X, its W
// triangle, so typing "swan" would press the focused key and leave the screen).
const S_Pad* g_psTypingPad = NULL;
// FeInputTick refreshes the pad and this mask before it runs any mapping; a mask of 0 holds
// nothing back.
uint32_t g_uTypingButtons = 0;

// The screen must not be NULL here or in ScreenIn, so callers check it first.
bool ScreenIs(const FeScreen* psScreen, std::initializer_list<int> aiIds)
{
    for (int iId : aiIds)
        if (psScreen->usId == iId)
            return true;
    return false;
}

bool ScreenIn(const FeScreen* psScreen, int iFirst, int iLast)
{
    // Both ends of the range are included.
    return psScreen->usId >= iFirst && psScreen->usId <= iLast;
}

FeScreen* InputCurrentScreen(void)
{
    // Looked up afresh on each call, so a mapping that fires later in a tick reaches whichever
    // screen is current by then.
    return FeGetRoot()->mpCurrentScreen;
}

FeButton* FocusedControl(void)
{
    const FeScreen* psScreen = InputCurrentScreen();
    return psScreen != NULL ? psScreen->pFocusedButton : NULL;
}

// The order matters, because FeInputTick picks rows by index in mouse mode: 0 and 1 read the mouse
// pad, 2 to 9 the active pad, and 10 to 13, the directions, run on a few screens only.
FeKeyRepeat g_asKeyRepeats[kFeKeyRepeatCount] = {
    {1, 0.0f, kRestDelay, MsgXPress, PAD_X, 1, 0, 1, PadKeyboardEnterPressed, FeSelectSoundTest},
    {1, 0.0f, kRestDelay, MsgTrianglePress, PAD_TRIANGLE, 3, 0, 1, PadKeyboardEscapePressed, FeBackSoundTest},
    {1, 0.0f, kRestDelay, MsgCirclePress, PAD_CIRCLE, 0, 0, 0, NULL, NULL},
    {1, 0.0f, kRestDelay, MsgSquarePress, PAD_SQUARE, 0, 0, 0, NULL, NULL},
    {1, 0.0f, kRestDelay, MsgL1Press, PAD_L1, 4, 0, 1, NULL, FeShoulderSoundTest},
    {1, 0.0f, kRestDelay, MsgL2Press, PAD_L2, 0, 0, 0, NULL, NULL},
    {1, 0.0f, kRestDelay, MsgR1Press, PAD_R1, 4, 0, 1, NULL, FeShoulderSoundTest},
    {1, 0.0f, kRestDelay, MsgR2Press, PAD_R2, 0, 0, 0, NULL, NULL},
    {1, 0.0f, kRestDelay, MsgSelectPress, PAD_SELECT, 0, 0, 0, NULL, NULL},
    {1, 0.0f, kRestDelay, MsgStartPress, PAD_START, 0, 0, 0, NULL, NULL},
    {1, 0.0f, kRestDelay, MsgUpPress, PAD_UP, 5, 0, 1, NULL, FeVerticalSoundTest},
    {1, 0.0f, kRestDelay, MsgDownPress, PAD_DOWN, 5, 0, 1, NULL, FeVerticalSoundTest},
    {1, 0.0f, kRestDelay, MsgLeftPress, PAD_LEFT, 5, 0, 1, NULL, FeHorizontalSoundTest},
    {1, 0.0f, kRestDelay, MsgRightPress, PAD_RIGHT, 5, 0, 1, NULL, FeHorizontalSoundTest},
};

// Once rested, a mapping fires on the first tick its button is held, and the wait before its first
// repeat is the long one again.
void RestMapping(FeKeyRepeat* psMapping)
{
    psMapping->iArmed = 1;
    psMapping->fTimer = 0.0f;
    psMapping->fDelay = kRestDelay;
    psMapping->iRepeating = 0;
}

void RaiseSound(const FeKeyRepeat* psMapping)
{
    // The test comes last and runs once, because it may do more than answer: FeBackSoundTest can
    // raise an event of its own.
    if (psMapping->iSound != 0 && psMapping->pfnSoundTest != NULL && psMapping->pfnSoundTest() != 0)
        GameAudioEvent(psMapping->iSound);
}

void Fire(FeKeyRepeat* psMapping)
{
    FeScreen* psScreen = InputCurrentScreen();
    if (psScreen != NULL && psScreen->usId == 241) {
        // This screen hears the message before the sound, and a refusal silences it.
        psMapping->fTimer = 0.0f;
        // Disarming comes before the message, so a handler that calls FeResetKeyRepeats leaves the
        // mapping armed instead of having that undone here.
        psMapping->iArmed = 0;
        if (FeScreenSendMsg(psScreen, psMapping->iMessage) == FE_REFUSED)
            GameAudioEvent(kRefusedEvent);
        else
            RaiseSound(psMapping);
        FeResetIdleTimer();
        return;
    }
    // The sound test reads the current screen and focus, so on ordinary screens it runs before the
    // message, which may change both.
    RaiseSound(psMapping);
    psMapping->fTimer = 0.0f;
    psMapping->iArmed = 0;
    if (FeScreenSendMsg(psScreen, psMapping->iMessage) == FE_REFUSED)
        GameAudioEvent(kRefusedEvent);
    FeResetIdleTimer();
}

// Every item of a ring in order, until the function answers true; that item, or NULL.
template <class Item, class Fn>
Item* FindInRing(FeListNode* psHead, Fn fnTest)
{
    // The walk ends at a NULL link or on coming back to the head, so each node is seen once. The
    // test must leave its node linked, because the walk continues from it.
    FeListNode* psNode = psHead;
    while (psNode != NULL) {
        if (psNode->pItem != NULL && fnTest((Item*)psNode->pItem))
            return (Item*)psNode->pItem;
        psNode = FeListNodeNext(psNode);
        if (psNode == psHead)
            break;
    }
    return NULL;
}

bool IsHoverTarget(const FeButton* psButton)
{
    // Both answers must be above zero; a negative one counts as no.
    return FeButtonIsHighlightable(psButton) > 0 && FeButtonIsEnabled(psButton) > 0;
}

// The first hover target of the ring under the point (in the ring's own coordinates).
FeButton* HoverTargetAt(FeListNode* psButtons, float fX, float fY)
{
    return FindInRing<FeButton>(psButtons, [fX, fY](FeButton* psButton) {
        return FeButtonHitTest(psButton, fX, fY) != 0 && IsHoverTarget(psButton);
    });
}

void FocusControl(FeScreen* psScreen, FeButton* psButton)
{
    // A pointer resting on the same control sends no further messages, though this is called on
    // every tick.
    if (psScreen->pFocusedButton == psButton)
        return;
    if (psScreen->pFocusedButton != NULL)
        FeButtonSendMsg(psScreen->pFocusedButton, MsgMouseOff);
    // The old control hears MsgMouseOff while it still has the focus, and the new one hears
    // MsgMouseOver once it has it.
    psScreen->pFocusedButton = psButton;
    FeButtonSendMsg(psButton, MsgMouseOver);
}

void DropFocus(FeScreen* psScreen)
{
    if (psScreen->pFocusedButton != NULL)
        FeButtonSendMsg(psScreen->pFocusedButton, MsgMouseOff);
    psScreen->pFocusedButton = NULL;
    // This is done even when nothing had the focus, so the current window's focused id is cleared
    // on each tick that misses everything.
    if (psScreen->pCurrentWindow != NULL)
        psScreen->pCurrentWindow->usFocusedId = 0xFFFF;
}

// The cells of a list under the pointer take the cursor and the highlight.
void HoverList(FeScreen* psScreen, FeListControl* psList, float fX, float fY)
{
    uint32_t uLine = 0;
    uint32_t uLast = UINT32_MAX;
    if (psScreen->usId == 97) {
        uLine = psList->uFirstLine;
        uLast = uLine + FeListControlGetVisibleLineCount(psList);
    }
    // In cell mode one cell at most takes the cursor per pass. A further cell under the pointer is
    // neither highlighted nor unhighlighted.
    bool bCellTaken = false;
    for (FeListLine* psLine = FeListControlGetLine(psList, (int)uLine); psLine != NULL && uLine < uLast;
         psLine = psLine->pNext, ++uLine) {
        if (psLine->pCells == NULL)
            continue;
        bool bLineHit = false;
        for (int c = 0; c < psLine->iCellCount; ++c) {
            const FeButton* psCell = &psLine->pCells[c];
            // Only text cells can be hit; any other kind counts as a miss and, in cell mode, is
            // unhighlighted.
            const bool bHit = psCell->eType == FEBT_TEXTBUTTON && FeButtonHitTest(psCell, fX, fY) != 0;
            const FeListCursor sCursor = {c, (int32_t)uLine};
            // In line mode one hit cell is enough: the whole line lights up with the cursor in
            // column 0, and its remaining cells are skipped.
            if (psList->iCursorMode == FELIST_LINE) {
                if (bHit) {
                    psList->sCursor = {0, (int32_t)uLine};
                    FeListControlHighlightLine(psList, &psList->sCursor);
                    bLineHit = true;
                    break;
                }
                continue;
            }
            if (bHit && !bCellTaken && uLine >= psList->uFirstLine) {
                psList->sCursor = sCursor;
                FeListControlHighlightCell(psList, &sCursor);
                bCellTaken = true;
            } else if (!bHit) {
                FeListControlUnhighlightCell(psList, &sCursor);
            }
        }
        // Only after every cell has missed can the line be unhighlighted; doing it cell by cell
        // would undo a hit elsewhere in the line.
        if (psList->iCursorMode == FELIST_LINE && !bLineHit) {
            const FeListCursor sCursor = {0, (int32_t)uLine};
            FeListControlUnhighlightLine(psList, &sCursor);
        }
    }
}

}  // namespace

FeKeyRepeat* FeGetKeyRepeat(int iMapping)
{
    // The result points at the live mapping, so changes made through it take effect on the next
    // tick.
    return iMapping >= 0 && iMapping < kFeKeyRepeatCount ? &g_asKeyRepeats[iMapping] : NULL;
}

// This rearms buttons that are still held as well, so such a button fires again on the next tick.
void FeResetKeyRepeats(void)
{
    for (FeKeyRepeat& s : g_asKeyRepeats)
        RestMapping(&s);
}

// ---------------------------------------------------------------------------------------
// Sound tests

int FeSelectSoundTest(void)
{
    const FeScreen* psScreen = InputCurrentScreen();
    if (psScreen == NULL || psScreen->pCurrentWindow == NULL)
        return 0;
    const FeButton* psFocus = psScreen->pFocusedButton;
    if (psFocus == NULL || psFocus->eType == FEBT_TOGGLEBUTTON)
        return 0;
    if (psScreen->usId == 246)
        return 0;
    // On screen 97 the press is silent when the focus is a hidden control 20 or 22 of window 0.
    if (psScreen->usId == 97) {
        FeWindow* psWindow0 = psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
        if (psWindow0 != NULL && psWindow0->pButtons != NULL && !FeButtonIsVisible(psFocus) &&
            (psFocus == ListFindButton(psWindow0->pButtons, 20) || psFocus == ListFindButton(psWindow0->pButtons, 22)))
            return 0;
    }
    // On screen 76 the length of control 21's text decides: 7 characters still sound, 8 do not.
    if (psScreen->usId == 76 && psScreen->pCurrentWindow->pButtons != NULL) {
        const char* pszName = FeButtonGetText(ListFindButton(psScreen->pCurrentWindow->pButtons, 21));
        if (pszName != NULL && strlen(pszName) > 7)
            return 0;
    }
    // On screen 136 only control 110 of the current window makes the sound.
    if (psScreen->usId == 136 && (psScreen->pCurrentWindow->pButtons == NULL ||
                                  psFocus != ListFindButton(psScreen->pCurrentWindow->pButtons, 110)))
        return 0;
    return 1;
}

int FeBackSoundTest(void)
{
    const FeScreen* psScreen = InputCurrentScreen();
    if (psScreen == NULL || psScreen->usId == 75)
        return 0;
    // Screen 0 sounds only while it has a current window.
    if (psScreen->usId == 0)
        return psScreen->pCurrentWindow != NULL;
    if (psScreen->usId == 205) {
        if (psScreen->pFocusedButton == NULL)
            return 0;
        const int iId = FeButtonGetId(psScreen->pFocusedButton);
        // Ids 30, 40 and so on up to 140 raise event 1 here and answer 0, so the mapping's own
        // sound does not play on top. Id 70 takes this path; 75 falls through to the usual answer.
        if (iId >= 30 && iId <= 140 && iId % 10 == 0) {
            GameAudioEvent(1);
            return 0;
        }
    }
    return 1;
}

int FeShoulderSoundTest(void)
{
    const FeScreen* psScreen = InputCurrentScreen();
    const FeButton* psFocus = FocusedControl();
    if (psScreen == NULL || psFocus == NULL)
        return 0;
    // Only toggle and 3D buttons can sound, and even these stay silent on the screens excluded
    // below.
    if (psFocus->eType != FEBT_TOGGLEBUTTON && psFocus->eType != FEBT_3DBUTTON)
        return 0;
    return !(psScreen->usId == 167 || ScreenIn(psScreen, 208, 230));
}

int FeVerticalSoundTest(void)
{
    const FeScreen* psScreen = InputCurrentScreen();
    if (psScreen == NULL)
        return 0;
    // Up and down sound everywhere except on these screens, the reverse of the left and right
    // test, which lists the screens that do sound.
    return !(ScreenIs(psScreen, {9, 136, 232, 237, 246}) || ScreenIn(psScreen, 208, 230));
}

int FeHorizontalSoundTest(void)
{
    const FeScreen* psScreen = InputCurrentScreen();
    if (psScreen == NULL)
        return 0;
    return ScreenIs(psScreen, {1,  30, 36,  38,  44,  46,  47,  52,  54,  55,  60,  62,  63,  71,  73,  74,  76, 81,
                               83, 84, 85,  86,  87,  89,  92,  97,  100, 104, 107, 113, 135, 138, 201, 204, 205,
                               207, 238, 241, 243}) ||
           ScreenIn(psScreen, 152, 157) || ScreenIn(psScreen, 160, 164);
}

// ---------------------------------------------------------------------------------------
// The mappings

void FeKeyRepeatTick(S_Pad* psPad, FeKeyRepeat* psMapping)
{
    if (psMapping == NULL)
        return;
    // With no pad the mapping is rested, so no half-finished delay carries over to the next pad.
    if (psPad == NULL) {
        RestMapping(psMapping);
        return;
    }
    // A button that shares a bit with the typing mask counts as released, but only on the pad the
    // mask was taken from.
    const bool bHeld =
        PadTestInput(psPad, psMapping->uInputCode) != 0 &&
        (psPad != g_psTypingPad || (psMapping->uInputCode & g_uTypingButtons) == 0);
    if (psMapping->iArmed) {
        if (bHeld || (psMapping->pfnPressTest != NULL && psMapping->pfnPressTest() != 0))
            Fire(psMapping);
        return;
    }
    // For a repeating mapping with a press test, letting go of both button and key rests it at
    // once, so a quick second press fires without waiting for the delay.
    if (!bHeld && psMapping->pfnPressTest != NULL && psMapping->iRepeatEnabled && psMapping->pfnPressTest() == 0) {
        RestMapping(psMapping);
        return;
    }
    const S_GameEngine* psEngine = theGameEngine();
    // Without an engine the timer stands still and no repeat comes due.
    psMapping->fTimer += psEngine != NULL ? psEngine->FrameTime : 0.0f;
    // A mapping that does not repeat stays disarmed after firing until it is rested, by
    // FeResetKeyRepeats or by a tick without a pad.
    if (!psMapping->iRepeatEnabled)
        return;
    if (psMapping->fTimer <= psMapping->fDelay)
        return;
    psMapping->fTimer = 0.0f;
    // Passing the delay only rearms the mapping; the repeat itself fires on the next tick, if the
    // button is still held.
    psMapping->iArmed = 1;
    if (psMapping->iRepeating) {
        psMapping->fDelay *= kRepeatShrink;
        if (psMapping->fDelay < kShortestDelay)
            psMapping->fDelay = kShortestDelay;
    } else {
        psMapping->iRepeating = 1;
        psMapping->fDelay = kFirstRepeatDelay;
    }
}

void FeInputTick(void)
{
    S_Pad* psPad = PadFindActive();
    const FeScreen* psTyping = InputCurrentScreen();
    g_psTypingPad = psPad;
    g_uTypingButtons = psTyping != NULL && ScreenIs(psTyping, {76, 207}) ? PadKeyboardTypingButtons(psPad) : 0;
    const S_Game* psGame = theGame();
    // Going by the code, a nonzero MouseOff selects the mouse path below, and zero or no game
    // leaves all fourteen mappings on the pad.
    if (psGame == NULL || psGame->Settings.MouseOff == 0) {
        for (FeKeyRepeat& s : g_asKeyRepeats)
            FeKeyRepeatTick(psPad, &s);
        return;
    }
    // Hover runs first, so a click in this tick goes to the control now under the pointer and not
    // to the last one.
    FeMouseHoverTick();
    S_Pad* psMouse = FeGetRoot()->mpMousePad;
    FeKeyRepeatTick(psMouse, &g_asKeyRepeats[0]);
    FeKeyRepeatTick(psMouse, &g_asKeyRepeats[1]);
    for (int i = 2; i <= 9; ++i)
        FeKeyRepeatTick(psPad, &g_asKeyRepeats[i]);
    // The screen is fetched again because the mappings above may have changed it. Elsewhere the
    // directions do nothing in mouse mode, where the pointer sets the focus.
    const FeScreen* psScreen = InputCurrentScreen();
    if (psScreen != NULL && ScreenIs(psScreen, {86, 135, 138})) {
        for (int i = 10; i <= 13; ++i)
            FeKeyRepeatTick(psPad, &g_asKeyRepeats[i]);
    }
}

// ---------------------------------------------------------------------------------------
// Hit tests and hover

int FeButtonHitTest(const FeButton* psButton, float fX, float fY)
{
    if (psButton == NULL)
        return 0;
    auto Inside = [fX, fY](float fX0, float fY0, float fWidth, float fHeight) {
        // The edges themselves are outside, so an area of zero width or height is never hit.
        return fX > fX0 && fX < fX0 + fWidth && fY > fY0 && fY < fY0 + fHeight;
    };
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON: {
        const FeTextButtonData& s = psButton->sText;
        return Inside(s.fX, s.fY, s.fWidth, s.fHeight) ? 1 : 0;
    }
    case FEBT_TOGGLEBUTTON: {
        const FeToggleButtonData& s = psButton->sToggle;
        return Inside(s.fX, s.fY, s.fWidth, s.fHeight) ? 1 : 0;
    }
    case FEBT_SLIDER: {
        const FeSliderData& s = psButton->sSlider;
        // The top 10 units of a slider's box do not respond.
        if (!(fX > s.fX && fX < s.fX + s.fLength && fY > s.fY + 10.0f && fY < s.fY + s.fThickness))
            return 0;
        // A slider answers with the whole units from its starting end, not just 1. With fX 100,
        // fLength 200 and the pointer at 130, direction 0 gives 30 and direction 1 gives 170. Less
        // than one unit from that end gives 0, which reads as a miss.
        switch (s.iDirection) {
        case 0:
            return (int)(fX - s.fX);
        case 1:
            return (int)(s.fX + s.fLength - fX);
        case 3:
            return (int)(fY - s.fY);
        default:
            return (int)(s.fY + s.fThickness - fY);
        }
    }
    default:
        return 0;
    }
}

int FeListControlHitTest(const FeListControl* psList, float fX, float fY)
{
    if (psList == NULL)
        return 0;
    // The list's iY is taken off 480, and the pointer is shifted by 32 or 64 depending on line
    // height. With iY 100, a visible height of 200 and lines under 64, the pointer hits between
    // 212 and 412.
    const float fY2 = psList->miLineHeight >= 64 ? fY - 64.0f : fY - 32.0f;
    const float fTop = 480.0f - (float)psList->iY;
    float fBottom = fTop - (float)psList->uVisibleHeight;
    const FeScreen* psScreen = InputCurrentScreen();
    // On these two screens the lists after the first have their lower limit 36 units further on,
    // which shortens the area that responds.
    if (psScreen != NULL && (psScreen->usId == 241 || psScreen->usId == 243) && psScreen->pListControls != NULL &&
        psScreen->pListControls != psList)
        fBottom = 516.0f - (float)psList->iY - (float)psList->uVisibleHeight;
    return fX > (float)psList->iX && fX < (float)(psList->iX + psList->iWidth) && fY2 > fBottom && fY2 < fTop;
}

void FeMouseHoverTick(void)
{
    FeRoot* psRoot = FeGetRoot();
    FeScreen* psScreen = psRoot->mpCurrentScreen;
    const FeButton* psCursor = psRoot->mpCursor;
    // The cursor's position is read from sText, which is used here only for text and image
    // buttons.
    if (psScreen == NULL || psCursor == NULL ||
        (psCursor->eType != FEBT_TEXTBUTTON && psCursor->eType != FEBT_IMAGEBUTTON))
        return;
    const float fX = psRoot->mpCursor->sText.fX;
    // The point tested lies 36 units below the cursor control's own fY.
    const float fY = psRoot->mpCursor->sText.fY + 36.0f;

    // 1. An open message box takes the pointer to itself. The box is the screen's current
    // window while it is open; a window 333 of the layout (the layer over the player
    // screens' 3D player) is not a box.
    FeWindow* psBox = psScreen->pCurrentWindow != NULL && psScreen->pCurrentWindow->iId == kFeMessageWindowId
                          ? psScreen->pCurrentWindow
                          : NULL;
    if (psBox != NULL) {
        // Controls in a window are placed relative to it, so the window's origin is taken off the
        // pointer first.
        FeButton* psHit = HoverTargetAt(psBox->pButtons, fX - psBox->fX, fY - psBox->fY);
        if (psHit != NULL)
            FocusControl(psScreen, psHit);
        else
            DropFocus(psScreen);
        // Nothing behind the box is tested, and the lists keep the iActive they had when it
        // opened.
        return;
    }
    // 2. The list controls.
    for (FeListControl* psList = psScreen->pListControls; psList != NULL; psList = psList->pNextList) {
        if (!FeListControlHitTest(psList, fX, fY)) {
            psList->iActive = 0;
            continue;
        }
        // The list under the pointer is marked active even where the next check skips its
        // highlighting.
        psList->iActive = 1;
        if (psRoot->miInfoShown || ScreenIs(psScreen, {99, 100, 117, 118, 119, 194, 196}))
            continue;
        // A list does not claim the pointer: the steps below still run and may move or drop the
        // screen's focus.
        HoverList(psScreen, psList, fX, fY);
    }
    // 3. The screen's own controls.
    if (FeButton* psHit = HoverTargetAt(psScreen->pButtons, fX, fY)) {
        FocusControl(psScreen, psHit);
        return;
    }
    // 4. The shown windows' controls.
    FeButton* psWindowHit = NULL;
    // The hit is passed out through psWindowHit. A window that is not shown leaves it NULL, so the
    // search moves on to the next one.
    FindInRing<FeWindow>(psScreen->pWindows, [&](FeWindow* psWindow) {
        if (psWindow->iState == FEWS_SHOWN)
            psWindowHit = HoverTargetAt(psWindow->pButtons, fX - psWindow->fX, fY - psWindow->fY);
        return psWindowHit != NULL;
    });
    if (psWindowHit != NULL) {
        FocusControl(psScreen, psWindowHit);
        return;
    }
    // 5. The frame's control 2, enabled or not.
    FeWindow* psFrameWindow = psRoot->mpFrameScreen != NULL && psRoot->mpFrameScreen->pWindows != NULL
                                  ? FeFindWindow(psRoot->mpFrameScreen->pWindows, 0)
                                  : NULL;
    FeButton* psFrameControl =
        psFrameWindow != NULL && psFrameWindow->pButtons != NULL ? ListFindButton(psFrameWindow->pButtons, 2) : NULL;
    // The plain hit test is used here instead of HoverTargetAt, which would pass over a disabled
    // control. The focus is kept in the current screen although the control belongs to the
    // frame's.
    if (psFrameControl != NULL && FeButtonHitTest(psFrameControl, fX - psFrameWindow->fX, fY - psFrameWindow->fY))
        FocusControl(psScreen, psFrameControl);
    else
        DropFocus(psScreen);
}
