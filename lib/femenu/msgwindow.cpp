// The message window that modal boxes are built from: a flat window with the text in its
// middle and one or two choice controls at its bottom, handed to a loop that runs it.
#include <cstring>

#include "engine/tool/2d/2d.h"
#include "lib/femenu/femenu.h"
#include "lib/femenu/femenu_local.h"
#include "lib/system/log/log.h"

namespace {

// This counts the terminator too, so a message keeps at most 511 characters, the number the log
// line gives.
constexpr size_t kMessageTextBytes = 512;
constexpr uint32_t kTextSize14 = 14;
constexpr uint32_t kTextSize15 = 15;
constexpr float kButtonLayerDepth = 0.15f;
constexpr float kMsgwindowWindowLayerDepth = 0.2f;
constexpr float kMsgwindowWindowBorderSize = 3.0f;
constexpr int kChoiceHeight = 24;
constexpr int kChoiceY = 10;

// Clears the size field before putting the new value in, so the button's other flags survive. The
// final mask drops bits of a size too large for the field instead of letting them spill into
// neighbouring flags.
void SetTextSize(FeButton* psButton, uint32_t uSize)
{
    psButton->sText.uFlags = (psButton->sText.uFlags & ~FEBF_SIZE_MASK) | ((uSize << FEBF_SIZE_SHIFT) & FEBF_SIZE_MASK);
}

// Counts line feeds, not wrapped lines: "a\nb" gives 2, an empty text gives 1, and a trailing line
// feed adds one more.
int CountLines(const char* pszText)
{
    int iLines = 1;
    for (const char* p = pszText; *p != '\0'; ++p)
        iLines += *p == '\n' ? 1 : 0;
    return iLines;
}

// A choice control with its caption: as wide as the caption at the line height and the
// margin, its handler bound to MsgXPress, set up by the caller's function.
FeButton* MakeChoice(const S_FeMessageWindow* ps, uint16_t usId, const char* pszCaption, FeHandler pfnHandler,
                     float fLineHeight, int iMargin)
{
    const char* pszShown = pszCaption != NULL ? pszCaption : "";
    // The cast drops the fraction: a caption 61.5 wide with a margin of 10 gives a control 71
    // wide.
    const int iWidth = (int)(Rt2dFontGetStringWidth(ps->pFont, pszShown, fLineHeight) + (float)iMargin);
    // X is only a placeholder; FeRunMessageWindow places the control once its width is known.
    const S_FeRect sRect = {0, kChoiceY, iWidth, kChoiceHeight};
    FeButton* psChoice = FeCreateTextButton(&sRect, &ps->sColour, &ps->sBorderColour, ps->pFont, usId, pszShown);
    if (psChoice == NULL)
        return NULL;
    ImpAddImpEx(&psChoice->sText.psHandlers, MsgXPress, pfnHandler);
    if (ps->pfnSetup != NULL)
        ps->pfnSetup(psChoice);
    return psChoice;
}

}  // namespace

// Returns a newly allocated control that is on no list yet, or NULL when memory runs out. A NULL
// rectangle or colour leaves the value that FeTextButtonInit set.
FeButton* FeCreateTextButton(const S_FeRect* psRect, const RwRGBA* psBack, const RwRGBA* psText, Rt2dFont* pFont,
                             uint16_t usId, const char* pszText)
{
    FeButton* psButton = (FeButton*)RwMalloc(sizeof(FeButton));
    if (psButton == NULL) {
        LogPrintf("Error : (FeCreateTextButton) : no memory for a control\n");
        return NULL;
    }
    // RwMalloc does not clear the memory, so this must come before the flags below are combined
    // with what is already there.
    FeTextButtonInit(psButton, usId);
    FeTextButtonData& s = psButton->sText;
    if (psRect != NULL) {
        s.fX = (float)psRect->iX;
        s.fY = (float)psRect->iY;
        s.fWidth = (float)psRect->iWidth;
        s.fHeight = (float)psRect->iHeight;
    }
    // The background is drawn in its colour, so the control has its rectangle's path.
    s.pPath = Rt2dPathCreate();
    s.uFlags |= FEBF_ENABLED | FEBF_HOVER | FEBF_DIRTY;
    SetTextSize(psButton, kTextSize14);
    s.fDepth = kButtonLayerDepth;
    if (psBack != NULL)
        s.sBackColour = *psBack;
    if (psText != NULL)
        s.sTextColour = *psText;
    s.pFont = pFont;
    FeButtonSetText(psButton, pszText);
    return psButton;
}

// Builds the window with its text and choices, then blocks in the caller's loop and returns the
// loop's answer. It returns 0 when there is no loop or no memory, so callers can't tell that from
// a loop that itself gave 0.
int FeRunMessageWindow(const S_FeMessageWindow* ps)
{
    if (ps == NULL || ps->pfnLoop == NULL)
        return 0;
    FeWindow* psWindow = (FeWindow*)RwMalloc(sizeof(FeWindow));
    FeButton* psText = (FeButton*)RwMalloc(sizeof(FeButton));
    FeListNode* psRing = FeListNodeAlloc();
    // All three allocations are tested together, so a single failure path gives back whichever
    // succeeded.
    if (psWindow == NULL || psText == NULL || psRing == NULL) {
        LogPrintf("Error : (FeRunMessageWindow) : no memory for the message window\n");
        if (psWindow != NULL)
            RwFree(psWindow);
        if (psText != NULL)
            RwFree(psText);
        ZarnMemSysFree(psRing);
        return 0;
    }
    // The text is kept in a buffer of its own; a longer one is cut there.
    char szText[kMessageTextBytes];
    if (!FeCopyText(szText, sizeof(szText), ps->pszText))
        LogPrintf("Error : (FeRunMessageWindow) : the message is cut to %zu characters\n", kMessageTextBytes - 1);
    const int iLines = CountLines(szText);

    FeWindowInit(psWindow);
    psWindow->fX = (float)ps->sRect.iX;
    psWindow->fY = (float)ps->sRect.iY;
    psWindow->fWidth = (float)ps->sRect.iWidth;
    psWindow->fHeight = (float)ps->sRect.iHeight;
    psWindow->iKind = FEWK_FLAT;
    psWindow->iState = FEWS_SHOWN;
    psWindow->asColour[0] = ps->sColour;
    psWindow->sBorderColour = ps->sBorderColour;
    psWindow->fBorderSize = kMsgwindowWindowBorderSize;
    psWindow->fLayerDepth = kMsgwindowWindowLayerDepth;
    psWindow->iId = kFeMessageWindowId;
    psWindow->usButtonCount = 1;
    psWindow->pPath = Rt2dPathCreate();
    psWindow->iShapeDirty = 1;
    // The window swallows every key message.
    for (int iMsg = 0; iMsg <= MsgTransitionOut; ++iMsg)
        ImpAddImpEx(&psWindow->pImps, iMsg, DefaultFunction);

    // FeMessageBox sizes its box with the same product of font height and text scale; change both
    // together.
    const float fLineHeight = Rt2dFontGetHeight(ps->pFont) * FeGetTextScale();
    // The text takes id 0, leaving 1 and 2 for the choices.
    FeTextButtonInit(psText, 0);
    FeTextButtonData& t = psText->sText;
    t.uFlags |= FEBF_ENABLED;
    t.fDepth = kButtonLayerDepth;
    SetTextSize(psText, kTextSize15);
    t.iAlign = 1;
    t.sBackColour = ps->sColour;
    t.sTextColour = ps->sBorderColour;
    t.pFont = ps->pFont;
    FeButtonSetText(psText, szText);
    const float fWindowWidth = psWindow->fWidth, fWindowHeight = psWindow->fHeight;
    t.fX = 5.0f;
    // A single line gets nearly the whole window: 400 by 300 gives a text area of 380 by 280.
    if (iLines == 1) {
        t.fY = 5.0f;
        t.fWidth = fWindowWidth - 20.0f;
        t.fHeight = fWindowHeight - 20.0f;
    } else {
        if (iLines == 2) {
            t.fHeight = 2.0f * fLineHeight + 20.0f;
            t.fWidth = fWindowWidth - 20.0f;
        } else {
            // Three lines of height 20 give 3 * 20 + 3 * 10 = 90, which in a window 300 high puts
            // fY at 105.
            t.fHeight = (float)iLines * fLineHeight + (float)iLines * 10.0f;
            t.fWidth = fWindowWidth - 10.0f;
        }
        t.fY = (fWindowHeight - t.fHeight) / 2.0f;
    }
    psWindow->pButtons = psRing;
    FeButtonListAdd(psRing, psText);
    // This value lasts only for a box without choices; both branches below overwrite it.
    psWindow->usFocusedId = (uint16_t)ps->iDefaultChoice;

    if (ps->iChoices == 1) {
        FeButton* psOnly = MakeChoice(ps, 1, ps->pszFirst, ps->pfnFirst, fLineHeight, 5);
        if (psOnly != NULL) {
            // Centred and cut to a whole unit: a control 71 wide in a window of 400 lands at 164,
            // not 164.5.
            psOnly->sText.fX = (float)(int)(fWindowWidth / 2.0f - psOnly->sText.fWidth / 2.0f);
            FeButtonListAdd(psRing, psOnly);
            FeButtonSendMsg(psOnly, MsgMouseOver);
        }
        psWindow->usFocusedId = 1;
    } else if (ps->iChoices == 2) {
        FeButton* psFirst = MakeChoice(ps, 1, ps->pszFirst, ps->pfnFirst, fLineHeight, 10);
        FeButton* psSecond = MakeChoice(ps, 2, ps->pszSecond, ps->pfnSecond, fLineHeight, 10);
        if (psFirst != NULL) {
            psFirst->sText.fX = 10.0f;
            // With two choices, left and right both lead to the other one, so each control names
            // its partner's id in both fields.
            psFirst->sText.usRight = psFirst->sText.usLeft = 2;
            FeButtonListAdd(psRing, psFirst);
        }
        if (psSecond != NULL) {
            psSecond->sText.fX = fWindowWidth - psSecond->sText.fWidth - 10.0f;
            psSecond->sText.usRight = psSecond->sText.usLeft = 1;
            FeButtonListAdd(psRing, psSecond);
        }
        // iDefaultChoice counts from 0 while the ids count from 1: FeMessageBoxInFont passes 1,
        // which selects the second choice, id 2.
        const bool bFirst = ps->iDefaultChoice == 0;
        FeButtonSendMsg(bFirst ? psFirst : psSecond, MsgMouseOver);
        FeButtonSendMsg(bFirst ? psSecond : psFirst, MsgMouseOff);
        // Must name the same choice that was sent MsgMouseOver, since ShowBox looks up the focused
        // button by this id.
        psWindow->usFocusedId = bFirst ? 1 : 2;
        // Bound on the window rather than on a control, so the second choice's handler does not
        // depend on which choice has the focus.
        ImpAddImpEx(&psWindow->pImps, MsgTrianglePress, ps->pfnSecond);
    }

    LogPrintf(">> Entering : p_pLoop\n");
    // The loops in msgbox.cpp destroy the window before they return, so psWindow and its controls
    // must not be touched after this call.
    const int iResult = ps->pfnLoop(psWindow, ps->pA, ps->pB, ps->pC);
    LogPrintf(">> Returning : p_pLoop\n");
    return iResult;
}
