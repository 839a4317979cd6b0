// The modal message box: a window over the current screen with a text and none, one or two
// choices. The call returns only when the box closes; meanwhile the box runs whole frames
// of its own (frame time, pads, the front end's tick, the drawing), so the screen behind
// keeps being drawn while the handlers further down the stack wait for the answer.
#include <cmath>

#include "engine/src/plcore/plcore.h"
#include "engine/tool/2d/2d.h"
#include "lib/femenu/femenu.h"
#include "lib/femenu/femenu_local.h"
#include "lib/match/frame/frame.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/movie/movie.h"
#include "lib/system/pad/pad.h"

namespace {

constexpr RwRGBA kBoxColour = {0, 11, 22, 192};
constexpr RwRGBA kBoxTextColour = {214, 214, 214, 255};
constexpr int kLayoutWidth = 640;
constexpr int kMsgBoxLayoutHeight = 480;
constexpr int kBoxMargin = 120;          // layout units added to the text's square side
constexpr float kBoxAspect = 0.75f;      // height over width
constexpr int kLoadingScreen = 7;        // the screen on which boxes close sooner
constexpr float kLoadingScreenStep = 0.1f;  // seconds each frame adds there
constexpr float kCallbackAfter = 1.0f;      // seconds shown before the callback runs
constexpr float kTimedShow = 3.0f;          // seconds a box without choices is shown
constexpr float kCallbackLoopStart = 4.0f;  // past both: one frame, then the callback
// A frame time that is no time at all (before the first measured frame) would keep a
// timed box open for ever; such a frame counts as one of 60 a second.
constexpr float kFallbackFrameSeconds = 1.0f / 60.0f;

// What one box changed on the screen behind it, to be put back when it closes.
struct S_BoxSession {
    FeScreen* psScreen;
    FeWindow* psBox;
    FeButton* psRestoreFocus;
    FeWindow* psRestoreWindow;
    FeWindowTickFn pfnRestoreTick;
    bool bOwnRing;  // the screen had no window ring; the box's ring is freed with it
};

// One whole frame, as the main loop runs it. A request to close the program ends the box;
// it is posted again for the main loop to act on once the box has gone.
bool RunFrame(void)
{
    if (PumpMessagesUntilClose())
        return false;
    GameUpdateFrameTime();
    PadUpdate(FeModalFrameSeconds());
    FeTick();
    GameRenderDispatch();
    return true;
}

bool OnLoadingScreen(void)
{
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    return psScreen != NULL && psScreen->usId == kLoadingScreen;
}

// Puts the box over the current screen: the last window of its ring, its current window,
// its choice focused and shown. False when there is no screen to show it on.
bool ShowBox(S_BoxSession* ps)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL)
        return false;
    if (psScreen->pWindows == NULL) {
        psScreen->pWindows = FeListNodeAlloc();
        ps->bOwnRing = psScreen->pWindows != NULL;
    }
    if (FeListAddItem(psScreen->pWindows, ps->psBox, kFeMessageWindowId) == NULL) {
        if (ps->bOwnRing) {
            ZarnMemSysFree(psScreen->pWindows);
            psScreen->pWindows = NULL;
        }
        return false;
    }
    ps->psScreen = psScreen;
    psScreen->ucWindowCount++;
    psScreen->pCurrentWindow = ps->psBox;
    psScreen->pFocusedButton =
        ps->psBox->pButtons != NULL ? ListFindButton(ps->psBox->pButtons, ps->psBox->usFocusedId) : NULL;
    ps->psBox->iState = FEWS_SHOWN;
    return true;
}

// Takes the box off its screen's ring (the box is the ring's last window unless a handler
// changed the ring meanwhile, so it is looked for).
void UnlinkBox(S_BoxSession* ps)
{
    FeScreen* psScreen = ps->psScreen;
    FeListNode* psHead = psScreen->pWindows;
    if (psHead->pItem == ps->psBox) {
        // The box is the head only of a ring that was empty: the ring goes back to empty.
        psHead->pItem = NULL;
    } else {
        int n = 1;
        for (FeListNode* psNode = FeListNodeNext(psHead); psNode != NULL && psNode != psHead;
             psNode = FeListNodeNext(psNode), ++n) {
            if (psNode->pItem == ps->psBox) {
                FeListRemoveNthItem(psHead, n);
                break;
            }
        }
    }
    if (ps->bOwnRing) {
        ZarnMemSysFree(psHead);
        psScreen->pWindows = NULL;
    }
    if (psScreen->ucWindowCount > 0)
        psScreen->ucWindowCount--;
}

// Steps 1 to 3 of every loop; false when there is no box.
bool OpenBox(S_BoxSession* ps, FeWindow* psBox, void* pFocus, void* pWindow)
{
    FeGetRoot()->miMessageBoxResult = 0;
    *ps = S_BoxSession();
    if (psBox == NULL)
        return false;
    ps->psBox = psBox;
    ps->psRestoreFocus = (FeButton*)pFocus;
    ps->psRestoreWindow = (FeWindow*)pWindow;
    if (ps->psRestoreWindow != NULL) {
        ps->pfnRestoreTick = ps->psRestoreWindow->pfnTick;
        ps->psRestoreWindow->pfnTick = NULL;  // the window's animation stands still behind the box
    }
    if (!ShowBox(ps))
        LogPrintf("Error : (FeMessageBox) : no current screen to show the box on; it is not shown\n");
    return true;
}

// Steps 5 and 6: the box goes, the screen gets its window, tick and focus back.
void CloseBox(S_BoxSession* ps)
{
    if (ps->psScreen != NULL) {
        UnlinkBox(ps);
        ps->psScreen->pCurrentWindow = ps->psRestoreWindow;
        ps->psScreen->pFocusedButton = ps->psRestoreFocus;
    }
    FeWindowDestroy(ps->psBox);
    if (ps->psRestoreWindow != NULL)
        ps->psRestoreWindow->pfnTick = ps->pfnRestoreTick;
}

// The timed and callback loops: t from its start, the callback once past a second.
int RunTimedBox(FeWindow* psBox, void* pFocus, void* pWindow, void* pCallback, float fStart)
{
    S_BoxSession sSession;
    if (!OpenBox(&sSession, psBox, pFocus, pWindow))
        return 0;
    FeMessageBoxCallback pfnCallback = (FeMessageBoxCallback)pCallback;
    bool bRan = false;
    int iAnswer = 0;
    if (sSession.psScreen == NULL) {
        // Nothing can be shown: the work is done all the same, without the wait.
        if (pfnCallback != NULL) {
            iAnswer = pfnCallback();
            bRan = true;
        }
    } else {
        float t = fStart;
        for (;;) {
            if (!RunFrame()) {
                // The program is closing: the work the box stood for is still done.
                if (pfnCallback != NULL && !bRan) {
                    iAnswer = pfnCallback();
                    bRan = true;
                }
                break;
            }
            if (OnLoadingScreen())
                t += kLoadingScreenStep;
            if (!bRan && t > kCallbackAfter && pfnCallback != NULL) {
                iAnswer = pfnCallback();
                bRan = true;
                break;
            }
            t += FeModalFrameSeconds();
            if (t >= kTimedShow)
                break;
        }
    }
    CloseBox(&sSession);
    return bRan ? iAnswer : FeGetRoot()->miMessageBoxResult;
}

}  // namespace

float FeModalFrameSeconds(void)
{
    const S_GameEngine* psEngine = theGameEngine();
    const float f = psEngine != NULL ? psEngine->FrameTime : 0.0f;
    return f > 0.0f && std::isfinite(f) ? f : kFallbackFrameSeconds;
}

int FeMessageBoxOnFirst(void* pTarget)
{
    (void)pTarget;
    FeGetRoot()->miMessageBoxResult = 1;
    return FE_HANDLED;
}

int FeMessageBoxOnSecond(void* pTarget)
{
    (void)pTarget;
    FeGetRoot()->miMessageBoxResult = 2;
    return FE_HANDLED;
}

void FeMessageBoxSetupButton(FeButton* psChoice)
{
    FeImp** ppHandlers = FeButtonGetHandlers(psChoice);
    if (ppHandlers == NULL)
        return;
    ImpAddImpEx(ppHandlers, MsgMouseOver, OnMouseOverNoWindow);
    ImpAddImpEx(ppHandlers, MsgMouseOff, OnMouseOffNoWindow);
    ImpAddImpEx(ppHandlers, MsgUpPress, FeButtonOnUp);
    ImpAddImpEx(ppHandlers, MsgDownPress, FeButtonOnDown);
    ImpAddImpEx(ppHandlers, MsgLeftPress, FeButtonOnLeft);
    ImpAddImpEx(ppHandlers, MsgRightPress, FeButtonOnRight);
}

int FeMessageBoxLoop(FeWindow* psBox, void* pFocus, void* pWindow, void* pCallback)
{
    S_BoxSession sSession;
    if (!OpenBox(&sSession, psBox, pFocus, pWindow))
        return 0;
    FeMessageBoxCallback pfnCallback = (FeMessageBoxCallback)pCallback;
    bool bRan = false;
    int iAnswer = 0;
    FeRoot* psRoot = FeGetRoot();
    if (sSession.psScreen == NULL) {
        // No screen takes the choice: it would be waited for for ever. Unanswered.
        if (pfnCallback != NULL) {
            iAnswer = pfnCallback();
            bRan = true;
        }
    } else {
        do {
            if (!RunFrame())
                break;
            if (pfnCallback != NULL && !bRan) {
                iAnswer = pfnCallback();
                bRan = true;
            }
        } while (psRoot->miMessageBoxResult == 0);
    }
    CloseBox(&sSession);
    return bRan ? iAnswer : psRoot->miMessageBoxResult;
}

int FeMessageBoxTimedLoop(FeWindow* psBox, void* pFocus, void* pWindow, void* pCallback)
{
    return RunTimedBox(psBox, pFocus, pWindow, pCallback, 0.0f);
}

int FeMessageBoxCallbackLoop(FeWindow* psBox, void* pFocus, void* pWindow, void* pCallback)
{
    return RunTimedBox(psBox, pFocus, pWindow, pCallback, kCallbackLoopStart);
}

int FeMessageBox(const char* pszText, const char* pszButton1, const char* pszButton2,
                 FeMessageBoxCallback pfnCallback)
{
    Rt2dFont* pFont = FeGetRoot()->mpBodyFont;
    const float h = Rt2dFontGetHeight(pFont) * FeGetTextScale();
    const float w = Rt2dFontGetStringWidth(pFont, pszText != NULL ? pszText : "", h);
    const float e = RwSqrt(w * h * 4.0f / 3.0f);
    int iWidth = (int)(e + (float)kBoxMargin);
    int iHeight = (int)((e + (float)kBoxMargin) * kBoxAspect);
    iWidth = iWidth < 0 ? 0 : iWidth > kLayoutWidth ? kLayoutWidth : iWidth;
    iHeight = iHeight < 0 ? 0 : iHeight > kMsgBoxLayoutHeight ? kMsgBoxLayoutHeight : iHeight;
    return FeMessageBoxAt(pszText, pszButton1, pszButton2, pfnCallback, -1, -1, iWidth, iHeight);
}

int FeMessageBoxAt(const char* pszText, const char* pszButton1, const char* pszButton2,
                   FeMessageBoxCallback pfnCallback, int iX, int iY, int iWidth, int iHeight)
{
    return FeMessageBoxInFont(NULL, pszText, pszButton1, pszButton2, pfnCallback, iX, iY, iWidth, iHeight);
}

int FeMessageBoxInFont(Rt2dFont* pFont, const char* pszText, const char* pszButton1, const char* pszButton2,
                       FeMessageBoxCallback pfnCallback, int iX, int iY, int iWidth, int iHeight)
{
    if (iX == -1 || iY == -1) {
        iX = kLayoutWidth / 2 - iWidth / 2;
        iY = kMsgBoxLayoutHeight / 2 - iHeight / 2;
    }
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    S_FeMessageWindow sBox = {};
    sBox.sRect = {iX, iY, iWidth, iHeight};
    sBox.sColour = kBoxColour;
    sBox.sBorderColour = kBoxTextColour;
    sBox.pFont = pFont != NULL ? pFont : FeGetRoot()->mpBodyFont;
    sBox.pszText = pszText != NULL ? pszText : "";
    sBox.pszFirst = pszButton1;
    sBox.pszSecond = pszButton2;
    sBox.pfnFirst = FeMessageBoxOnFirst;
    sBox.pfnSecond = FeMessageBoxOnSecond;
    sBox.pA = psScreen != NULL ? psScreen->pFocusedButton : NULL;
    sBox.pB = psScreen != NULL ? psScreen->pCurrentWindow : NULL;
    sBox.pC = (void*)pfnCallback;
    sBox.pfnSetup = FeMessageBoxSetupButton;
    if (pszButton1 != NULL) {
        sBox.iChoices = pszButton2 != NULL ? 2 : 1;
        sBox.iDefaultChoice = 1;
        sBox.pfnLoop = FeMessageBoxLoop;
    } else if (pszButton2 != NULL) {
        sBox.pfnLoop = FeMessageBoxCallbackLoop;
    } else {
        sBox.pfnLoop = FeMessageBoxTimedLoop;
    }
    LogPrintf("FeMessageBox : %s\n", sBox.pszText);
    return FeRunMessageWindow(&sBox);
}
