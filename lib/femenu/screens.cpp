// Screens and windows: their initialisation and destruction, the six background tiles all
// screens share, drawing, and the road of a message through a screen.
#include <cstring>

#include "engine/tool/2d/2d.h"
#include "lib/femenu/femenu.h"
#include "lib/femenu/femenu_local.h"
#include "lib/system/log/log.h"

namespace {

// The shared tiles cover the layout in two rows of three: the top row at y 224, the bottom
// at -32, each 256 high; x 0, 256 and 512, widths 256, 256 and 128.
struct S_FeTile {
    // The lower left corner and the size, y running upwards.
    float fX, fY, fWidth, fHeight;
};
// The index is also that of the screen's apszTile name. The right column ends at 512 + 128 = 640
// and the top row at 224 + 256 = 480; the bottom row starts 32 below zero and meets the top one at
// -32 + 256 = 224.
constexpr S_FeTile kasTiles[kFeScreenTiles] = {
    {0.0f, 224.0f, 256.0f, 256.0f}, {256.0f, 224.0f, 256.0f, 256.0f}, {512.0f, 224.0f, 128.0f, 256.0f},
    {0.0f, -32.0f, 256.0f, 256.0f}, {256.0f, -32.0f, 256.0f, 256.0f}, {512.0f, -32.0f, 128.0f, 256.0f},
};

// One set of outlines and brushes serves whichever screen is being drawn; only the brushes'
// textures change between screens. bMade says that MakeTiles has run, not that each path and brush
// could be created, so users still test the pointers.
struct S_FeSharedTiles {
    Rt2dPath* apPaths[kFeScreenTiles];
    Rt2dBrush* apBrushes[kFeScreenTiles];
    bool bMade;
};
S_FeSharedTiles g_sTiles;
// The tiles live as long as any screen does: destroying one screen while others are still
// shown (a child screen, or one screen of a set) leaves the others their background.
int g_iLiveScreens;

constexpr float kScreenLayerDepth = 10000.0f;
constexpr RwRGBA kWindowColour = {45, 65, 85, 254};
constexpr RwRGBA kWindowBorderColour = {125, 145, 185, 254};
constexpr float kScreensWindowBorderSize = 15.0f;
constexpr float kScreensWindowLayerDepth = 2.0f;
// Borders thinner than this are not stroked.
constexpr float kBorderSizeDrawn = 1.0f;

void MakeTiles(void)
{
    const RwRGBA sWhite = {255, 255, 255, 255};
    // The corners in order round the rectangle, so that each tile shows its whole picture once.
    const RwV2d asUV[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    for (int i = 0; i < kFeScreenTiles; ++i) {
        Rt2dPath* pPath = Rt2dPathCreate();
        if (pPath != NULL) {
            Rt2dPathRect(pPath, kasTiles[i].fX, kasTiles[i].fY, kasTiles[i].fWidth, kasTiles[i].fHeight);
            // The outline is finished here for good: tiles do not move, so their paths are not
            // locked again.
            Rt2dPathUnlock(pPath);
        }
        Rt2dBrush* pBrush = Rt2dBrushCreate();
        if (pBrush != NULL) {
            Rt2dBrushSetRGBA(pBrush, &sWhite, &sWhite, &sWhite, &sWhite);
            Rt2dBrushSetUV(pBrush, &asUV[0], &asUV[1], &asUV[2], &asUV[3]);
        }
        g_sTiles.apPaths[i] = pPath;
        g_sTiles.apBrushes[i] = pBrush;
    }
    g_sTiles.bMade = true;
}

void DestroyTiles(void)
{
    for (int i = 0; i < kFeScreenTiles; ++i) {
        if (g_sTiles.apPaths[i] != NULL)
            Rt2dPathDestroy(g_sTiles.apPaths[i]);
        if (g_sTiles.apBrushes[i] != NULL)
            Rt2dBrushDestroy(g_sTiles.apBrushes[i]);
    }
    // Clearing bMade along with the pointers lets the next FeScreenInit make the tiles afresh.
    g_sTiles = S_FeSharedTiles();
}

// Takes the pointer's address so that it can be set to NULL; a text freed twice through it is then
// harmless.
void ScreensFreeText(char** ppszText)
{
    if (*ppszText != NULL)
        RwFree(*ppszText);
    *ppszText = NULL;
}

// Every item of a ring in order; the function answers false to stop.
template <class Item, class Fn>
void ForEachItem(FeListNode* psHead, Fn fnEach)
{
    // What fnEach returns is not looked at, so the walk goes round the whole ring and skips only
    // empty nodes. The next link is read after the call, so fnEach must not remove the node it is
    // given.
    FeListNode* psNode = psHead;
    while (psNode != NULL) {
        if (psNode->pItem != NULL)
            fnEach((Item*)psNode->pItem);
        psNode = FeListNodeNext(psNode);
        if (psNode == psHead)
            break;
    }
}

void RenderButtonRing(FeListNode* psHead, float fSeconds)
{
    ForEachItem<FeButton>(psHead, [fSeconds](FeButton* psButton) { FeButtonRender(psButton, fSeconds); });
}

// Screen drawing, step by step.
void ScreenTick(FeScreen* psScreen, float fSeconds)
{
    if (psScreen->pfnTick != NULL) {
        // The pair lives on the stack for the length of the call; a tick function must not keep
        // its address.
        S_FeScreenTick sTick = {psScreen, fSeconds};
        psScreen->pfnTick(&sTick);
    }
}

void DrawTiles(FeScreen* psScreen)
{
    // The fourth byte of the screen's colour works as a switch here: 0 leaves out the background,
    // and other values do not tint it, as the brushes stay white.
    if (psScreen->aucColour[3] == 0 || !g_sTiles.bMade)
        return;
    // The brushes are shared, so the screen's pictures have to go in right before the fill.
    FeScreenSetBackgroundTextures(psScreen);
    for (int i = 0; i < kFeScreenTiles; ++i)
        if (g_sTiles.apPaths[i] != NULL && g_sTiles.apBrushes[i] != NULL)
            Rt2dPathFill(g_sTiles.apPaths[i], g_sTiles.apBrushes[i]);
}

void DrawScreenBackground(FeScreen* psScreen, float fSeconds, bool bBestFilter)
{
    // The tick runs first, so that what it changes in the screen shows in this same frame. Tiles
    // follow, then the windows' backgrounds over them.
    ScreenTick(psScreen, fSeconds);
    Rt2dDeviceSetLayerDepth(kScreenLayerDepth);
    if (bBestFilter)
        FeSetBestTextureFilter();
    DrawTiles(psScreen);
    ForEachItem<FeWindow>(psScreen->pWindows, [fSeconds](FeWindow* psWindow) { FeWindowRender(psWindow, fSeconds); });
}

void DrawScreenForeground(FeScreen* psScreen, float fSeconds)
{
    // The windows are walked a second time for their buttons: by now the backgrounds of the whole
    // ring are drawn, so a later window's background does not paint over an earlier window's
    // buttons. List controls come last.
    RenderButtonRing(psScreen->pButtons, fSeconds);
    ForEachItem<FeWindow>(psScreen->pWindows,
                          [fSeconds](FeWindow* psWindow) { FeWindowRenderButtons(psWindow, fSeconds); });
    FeListControlRender(psScreen->pListControls);
}

void StrokeBorder(FeWindow* psWindow)
{
    // The brush belongs to the brush manager and is not destroyed here; without one the border is
    // left out.
    Rt2dBrush* pBrush = BrushManagerGetFlatBrush(NULL, &psWindow->sBorderColour, psWindow->fBorderSize);
    if (pBrush != NULL)
        Rt2dPathStroke(psWindow->pPath, pBrush);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Screens

void FeScreenInit(FeScreen* psScreen, int iId)
{
    if (psScreen == NULL)
        return;
    if (!g_sTiles.bMade)
        MakeTiles();
    // Counted once per call and taken back once by FeScreenDestroy, so a screen must be
    // initialised exactly once. A second call would keep the tiles alive after the last screen.
    ++g_iLiveScreens;
    // Wipes the list pointers without freeing anything, so the block must be new and not a screen
    // in use.
    memset(psScreen, 0, sizeof(*psScreen));
    psScreen->usId = (uint16_t)iId;
    // White with full alpha, which leaves the background tiles switched on.
    memset(psScreen->aucColour, 255, sizeof(psScreen->aucColour));
}

void FeScreenDestroy(FeScreen* psScreen)
{
    if (psScreen == NULL)
        return;
    for (char*& pszTile : psScreen->apszTile)
        ScreensFreeText(&pszTile);
    // The ring functions answer kFeRingNoHead for a NULL head, so a screen without windows,
    // buttons or children needs no test here.
    FeWindowListFree(psScreen->pWindows);
    FeButtonListFree(psScreen->pButtons);
    // Children are destroyed before their parent is counted off. A parent with two initialised
    // children takes the count from 3 to 2 to 1, and then its own step to 0 releases the tiles.
    FeScreenListFree(psScreen->pChildScreens);
    FeImpListFree(psScreen->pImps);
    FeListControlDestroy(psScreen->pListControls);
    // The screen frees its own block, so it must come from RenderWare's allocator and the pointer
    // is dead afterwards.
    RwFree(psScreen);
    if (g_iLiveScreens > 0 && --g_iLiveScreens == 0)
        DestroyTiles();
}

int FeScreenLiveCount(void)
{
    return g_iLiveScreens;
}

void FeScreenAddListControl(FeScreen* psScreen, FeListControl* psList)
{
    if (psScreen == NULL || psList == NULL)
        return;
    // The screen keeps just the first control and hangs later ones behind it. They become the
    // screen's: FeScreenDestroy passes this first one to FeListControlDestroy.
    if (psScreen->pListControls == NULL)
        psScreen->pListControls = psList;
    else
        FeListControlAppend(psScreen->pListControls, psList);
}

void FeScreenSetBackgroundTextures(FeScreen* psScreen)
{
    if (psScreen == NULL || !g_sTiles.bMade)
        return;
    // A tile without a name is skipped and its brush keeps what it had. That is why the drawing
    // clears the textures again afterwards: otherwise the previous screen's picture would show
    // there.
    for (int i = 0; i < kFeScreenTiles; ++i)
        if (psScreen->apszTile[i] != NULL && g_sTiles.apBrushes[i] != NULL)
            Rt2dBrushSetTexture(g_sTiles.apBrushes[i], TextureStreamGetTexture(psScreen->apszTile[i]));
}

void FeScreenClearBackgroundTextures(FeScreen* psScreen)
{
    if (psScreen == NULL || !g_sTiles.bMade)
        return;
    // Goes by the same names as the setting did, so the names must not be dropped between the two
    // calls.
    for (int i = 0; i < kFeScreenTiles; ++i)
        if (psScreen->apszTile[i] != NULL && g_sTiles.apBrushes[i] != NULL)
            Rt2dBrushSetTexture(g_sTiles.apBrushes[i], NULL);
}

int FeScreenRender(FeScreen* psScreen, float fSeconds)
{
    if (psScreen == NULL)
        return 0;
    DrawScreenBackground(psScreen, fSeconds, true);
    DrawScreenForeground(psScreen, fSeconds);
    // Done after the foreground, as the last step, so the shared brushes are empty for the next
    // screen.
    FeScreenClearBackgroundTextures(psScreen);
    return 1;
}

int FeScreenRenderBackground(FeScreen* psScreen, float fSeconds)
{
    if (psScreen == NULL)
        return 0;
    // The tick runs in this half and not in the foreground one, so a caller drawing both halves
    // advances the screen once per frame. Unlike FeScreenRender, this leaves the texture filter as
    // it is.
    DrawScreenBackground(psScreen, fSeconds, false);
    FeScreenClearBackgroundTextures(psScreen);
    return 1;
}

int FeScreenRenderForeground(FeScreen* psScreen, float fSeconds)
{
    if (psScreen == NULL)
        return 0;
    DrawScreenForeground(psScreen, fSeconds);
    return 1;
}

int FeScreenSendMsg(FeScreen* psScreen, int iMsg)
{
    if (psScreen == NULL)
        return FE_HANDLED;
    // The message goes from the most specific receiver to the most general: list controls, the
    // focused button, the current window, then the screen's own imps. The first answer other than
    // FE_NOT_HANDLED ends the road and is returned.
    int iResult = FeListControlSendMsg(psScreen->pListControls, iMsg);
    if (iResult == FE_NOT_HANDLED)
        iResult = FeButtonSendMsg(psScreen->pFocusedButton, iMsg);
    if (iResult == FE_NOT_HANDLED)
        iResult = FeWindowSendMsg(psScreen->pCurrentWindow, iMsg);
    if (iResult == FE_NOT_HANDLED)
        iResult = FeImpListRun(psScreen->pImps, iMsg, psScreen, FELEVEL_SCREEN);
    return iResult;
}

// ---------------------------------------------------------------------------------------
// Windows

void FeWindowInit(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return;
    // Everything else starts empty; the home geometry is the loader's to fill.
    memset(psWindow, 0, sizeof(*psWindow));
    // With no kind and the hidden state below, a fresh window draws nothing until both are set.
    psWindow->iKind = FEWK_NONE;
    // Equal corner colours make a gradient window look flat until its own colours are set.
    for (RwRGBA& sColour : psWindow->asColour)
        sColour = kWindowColour;
    psWindow->sBorderColour = kWindowBorderColour;
    psWindow->fBorderSize = kScreensWindowBorderSize;
    // Makes the first drawing build the outline from the geometry set by then.
    psWindow->iShapeDirty = 1;
    psWindow->iState = FEWS_HIDDEN;
    psWindow->fLayerDepth = kScreensWindowLayerDepth;
}

void FeWindowDestroy(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return;
    FeButtonListFree(psWindow->pButtons);
    if (psWindow->pPath != NULL)
        Rt2dPathDestroy(psWindow->pPath);
    // Only the window's own brushes are destroyed; those it draws with from the brush manager are
    // not held in it.
    if (psWindow->pOwnBrush != NULL)
        Rt2dBrushDestroy(psWindow->pOwnBrush);
    if (psWindow->pOwnBrush2 != NULL)
        Rt2dBrushDestroy(psWindow->pOwnBrush2);
    // Child windows come back through FeWindowDestroy, so the tree is released from the leaves up.
    FeWindowListFree(psWindow->pChildWindows);
    FeImpListFree(psWindow->pImps);
    for (char*& pszText : psWindow->apszText)
        ScreensFreeText(&pszText);
    if (psWindow->pExtra != NULL)
        RwFree(psWindow->pExtra);
    FeWindowInit(psWindow);
    RwFree(psWindow);
}

int FeWindowSetTexture(FeWindow* psWindow, const char* pszName)
{
    if (psWindow == NULL)
        return 0;
    // A reference to the window's slot, so that freeing and copying below change the window
    // itself. The old text goes before the new one is copied: pszName must not point into it.
    char*& pszTexture = psWindow->apszText[kFeWindowTextureText];
    ScreensFreeText(&pszTexture);
    // NULL is the way to take the texture off. It answers 0, just as a failed copy does, so 0 does
    // not by itself mean an error.
    if (pszName == NULL)
        return 0;
    pszTexture = FeStrDup(pszName);
    return pszTexture != NULL;
}

void FeWindowUpdateShape(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return;
    // Whoever changes position, size, kind or border size must set iShapeDirty, or the old outline
    // is drawn on. Windows with their own brushes keep the path they were given.
    if (psWindow->iShapeDirty && psWindow->iState != FEWS_OWN_BRUSHES && psWindow->pPath != NULL) {
        Rt2dPath* pPath = psWindow->pPath;
        Rt2dPathLock(pPath);
        // Without this the new outline would be added to the old one.
        Rt2dPathEmpty(pPath);
        if (psWindow->iKind == FEWK_ROUNDED)
            Rt2dPathRoundRect(pPath, psWindow->fX, psWindow->fY, psWindow->fWidth, psWindow->fHeight,
                              psWindow->fBorderSize);
        else
            Rt2dPathRect(pPath, psWindow->fX, psWindow->fY, psWindow->fWidth, psWindow->fHeight);
        Rt2dPathUnlock(pPath);
        // Turns the curves of the rounded corners into straight segments for the drawing.
        Rt2dPathFlatten(pPath);
    }
    // Cleared even if no path was rebuilt, so a path supplied later needs the flag set again.
    psWindow->iShapeDirty = 0;
}

int FeWindowRenderBackground(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return 0;
    Rt2dDeviceSetLayerDepth(psWindow->fLayerDepth);
    // Flat, rounded and textured windows use the first colour alone; only the gradient reads the
    // other three.
    const RwRGBA& sColour = psWindow->asColour[0];
    switch (psWindow->iKind) {
    case FEWK_FLAT:
    case FEWK_ROUNDED:
        FeWindowUpdateShape(psWindow);
        Rt2dCTMPush();
        // Alpha 0 drops the fill but not the border, which gives a window that is only a frame.
        if (sColour.alpha != 0) {
            Rt2dBrush* pBrush = BrushManagerGetFlatBrush(NULL, &sColour, 1.0f);
            if (pBrush != NULL)
                Rt2dPathFill(psWindow->pPath, pBrush);
        }
        if (psWindow->fBorderSize >= kBorderSizeDrawn && psWindow->sBorderColour.alpha != 0)
            StrokeBorder(psWindow);
        Rt2dCTMPop();
        return 1;
    case FEWK_TEXTURED: {
        // Nothing to draw still counts as drawn: the answer is 1. This kind has no border in
        // either branch.
        if (sColour.alpha == 0)
            return 1;
        const char* pszTexture = psWindow->apszText[kFeWindowTextureText];
        Rt2dCTMPush();
        if (psWindow->iState == FEWS_OWN_BRUSHES) {
            if (psWindow->pOwnBrush != NULL) {
                // The texture is looked up by name at each drawing, so a change by
                // FeWindowSetTexture shows at the next frame; no name takes the texture off the
                // brush.
                Rt2dBrushSetTexture(psWindow->pOwnBrush,
                                    pszTexture != NULL ? TextureStreamGetTexture(pszTexture) : NULL);
                Rt2dPathFill(psWindow->pPath, psWindow->pOwnBrush);
            }
        } else {
            FeWindowUpdateShape(psWindow);
            Rt2dBrush* pBrush = BrushManagerGetFlatBrush(pszTexture, &sColour, 1.0f);
            if (pBrush != NULL)
                Rt2dPathFill(psWindow->pPath, pBrush);
        }
        Rt2dCTMPop();
        return 1;
    }
    case FEWK_GRADIENT: {
        FeWindowUpdateShape(psWindow);
        Rt2dCTMPush();
        const RwRGBA* pas = psWindow->asColour;
        // One colour for each corner, and no test of their alphas: unlike the flat kinds, a
        // gradient is filled even when it is fully transparent.
        Rt2dBrush* pBrush = BrushManagerGetBrush(NULL, &pas[0], &pas[1], &pas[2], &pas[3], 1.0f);
        if (pBrush != NULL)
            Rt2dPathFill(psWindow->pPath, pBrush);
        if (psWindow->fBorderSize >= kBorderSizeDrawn)
            StrokeBorder(psWindow);
        Rt2dCTMPop();
        return 1;
    }
    default:
        return FEWK_NONE;
    }
}

int FeWindowRender(FeWindow* psWindow, float fSeconds)
{
    if (psWindow == NULL || psWindow->iState == FEWS_HIDDEN)
        return 0;
    // The tick answers how many transformations it pushed and left for the background to be drawn
    // under. It runs for a window of no kind too, but not for a hidden one.
    const uint8_t ucPushed = psWindow->pfnTick != NULL ? psWindow->pfnTick(psWindow, fSeconds) : 0;
    if (psWindow->iKind != FEWK_NONE)
        FeWindowRenderBackground(psWindow);
    // Takes off exactly what the tick pushed: an answer of 2 means two pops. A wrong count would
    // shift whatever is drawn next.
    for (uint8_t i = 0; i < ucPushed; ++i)
        Rt2dCTMPop();
    return 1;
}

int FeWindowRenderButtons(FeWindow* psWindow, float fSeconds)
{
    if (psWindow == NULL || psWindow->iState == FEWS_HIDDEN)
        return 0;
    Rt2dCTMPush();
    // Buttons are placed relative to the window's corner: in a window at (100, 50) a button at
    // (10, 20) lands at (110, 70). What the window's tick pushed is already popped, so it does not
    // reach them.
    Rt2dCTMTranslate(psWindow->fX, psWindow->fY);
    RenderButtonRing(psWindow->pButtons, fSeconds);
    Rt2dCTMPop();
    return 1;
}

int FeWindowSendMsg(FeWindow* psWindow, int iMsg)
{
    if (psWindow == NULL)
        return FE_NOT_HANDLED;
    // The focus is kept as an id and looked up for each message, so it cannot point at a destroyed
    // button. The test for a ring avoids the log line ListFindButton writes for NULL.
    FeButton* psFocused = psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, psWindow->usFocusedId) : NULL;
    const int iResult = FeButtonSendMsg(psFocused, iMsg);
    if (iResult != FE_NOT_HANDLED)
        return iResult;
    // The window's imps see only what the focused button did not handle; if they do not handle it
    // either, FeScreenSendMsg goes on to the screen's.
    return FeImpListRun(psWindow->pImps, iMsg, psWindow, FELEVEL_WINDOW);
}
