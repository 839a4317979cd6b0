// The front end's drawing: one menu frame (the permanent screens, the current screen, the
// 3D player between two menu layers on the player screens, the pointer), full-screen
// pictures through textured rectangles, and the loading bar that fills as the pack opens
// files.
#include <cstdio>
#include <cstring>

#include "engine/src/rwcore.h"
#include "engine/tool/2d/2d.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/frame/frame.h"
#include "lib/scene/team/team.h"
#include "lib/system/app/app.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/movie/movie.h"
#include "lib/system/pack/pack.h"
#include "lib/system/pad/pad.h"

namespace {

constexpr int32_t kRenderStringTextureFolder = 21;
constexpr int kPictureNameBytes = 128;
constexpr RwInt32 kRenderStateZTestEnable = 6;
// The width at a full fraction, in the 640 by 480 metric that FeLoadingBarDraw sets. At 0.75 the
// bar is 192 wide.
constexpr float kBarWidth = 256.0f;
constexpr float kBarHeight = 32.0f;

// The picture FeRenderTextureFullScreen showed last; the loading bar redraws it under
// itself.
char g_szLastPicture[kPictureNameBytes];

// Frames after which a held picture ends (0: it is held its time); see
// FeSetHeldPictureFrameLimit.
int32_t g_iHeldPictureFrameLimit = 0;

// The state that the Begin, Step, End and Release calls share with FeLoadingBarDraw. It owns its
// path and brush, and a non-null pPath also means that a bar is running: FeLoadingBarDraw puts the
// pack's open hook back only while it is set.
struct S_LoadingProgress {
    int32_t iCount;
    int32_t iBytes;
    int32_t iTotal;
    float fX, fY;
    Rt2dPath* pPath;
    Rt2dBrush* pBrush;
};
S_LoadingProgress g_sProgress;

// Null while there is no engine, so each caller tests the result before drawing.
RwCamera* MainCamera(void)
{
    S_GameEngine* psEngine = theGameEngine();
    return psEngine != NULL ? psEngine->MainCamera : NULL;
}

// The engine's image folder, kept while a picture is drawn from the front end's.
struct S_ImageFolderKeep {
    char szPath[256];
    // The old path is copied, not kept as a pointer, so the destructor's restore does not depend
    // on what becomes of that string once the folder changes. The object's block therefore sets
    // how long the front end's folder is in force.
    S_ImageFolderKeep()
    {
        const RwChar* psz = RwImageGetPath();
        snprintf(szPath, sizeof(szPath), "%s", psz != NULL ? psz : "");
        TextureStreamSetImagePath(FeStringsGetString(kRenderStringTextureFolder));
    }
    ~S_ImageFolderKeep() { RwImageSetPath(szPath); }
};

// Draws one picture over a black clear, and shows it at once only when bPresent is set. Where it
// gets as far as drawing, it returns with the pack's open hook off; a caller that still wants the
// hook must set it again, as FeLoadingBarDraw does.
void DrawPicture(const char* pszName, RwCamera* pCamera, bool bPresent, const char* pszWho)
{
    // The name is recorded before the checks, so a call that fails for want of a camera still
    // changes what the loading bar redraws, and a null name clears it.
    if (pszName == NULL)
        memset(g_szLastPicture, 0, sizeof(g_szLastPicture));
    else
        snprintf(g_szLastPicture, sizeof(g_szLastPicture), "%s", pszName);
    if (pCamera == NULL) {
        LogPrintf("[%s] : Invalid Camera!!!\n", pszWho);
        if (pszName == NULL)
            LogPrintf("[%s] : Invalid TextureName!!!\n", pszWho);
        return;
    }
    if (pszName == NULL) {
        LogPrintf("[%s] : Invalid TextureName!!!\n", pszWho);
        return;
    }
    // Fetching the texture may open a pack file. With the hook still set, that would call
    // FeLoadingProgressStep, which draws the bar and comes back here.
    hpf_set_open_hook(NULL);
    {
        S_ImageFolderKeep sKeep;
        S_TexturedRect* psRect = S_TexturedRectCreate(pszName);
        // Without a rectangle the frame still goes on: S_TexturedRectRender logs and draws
        // nothing, S_TexturedRectDestroy accepts null, and the screen is left black.
        if (psRect != NULL) {
            S_TexturedRectSetPath(psRect, 0.0f, 0.0f, 640.0f, 480.0f);
            S_TexturedRectSetMetric(psRect, 0.0f, 0.0f, 640.0f, 480.0f);
        }
        RwRGBA sBlack = {0, 0, 0, 255};
        RwCameraClear(pCamera, &sBlack, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        if (RwCameraBeginUpdate(pCamera) != NULL) {
            SetTextureFilterOption();
            S_TexturedRectRender(psRect, pCamera);
            RwCameraEndUpdate(pCamera);
        }
        if (bPresent)
            RwCameraShowRaster(pCamera, g_hAppWindow, 0);
        S_TexturedRectDestroy(psRect);
    }
    hpf_set_open_hook(NULL);
}

void DepthTest(bool bOn)
{
    // The engine takes render state values as a pointer-sized argument, so the 0 or 1 is itself
    // the pointer's value and not an address.
    RwRenderStateSet(kRenderStateZTestEnable, (void*)(uintptr_t)(bOn ? 1 : 0));
}

// A camera update of the front end's drawing: the texture filter first, depth test on after.
template <class Fn>
bool CameraUpdate(RwCamera* pCamera, Fn fnDraw)
{
    // When the update cannot begin, fnDraw is not run and RwCameraEndUpdate is not called, as
    // there is no open update to end.
    if (pCamera == NULL || RwCameraBeginUpdate(pCamera) == NULL)
        return false;
    SetTextureFilterOption();
    fnDraw();
    DepthTest(true);
    RwCameraEndUpdate(pCamera);
    return true;
}

FeWindow* TopLayer(FeScreen* psScreen)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, kFeMessageWindowId)
                                                           : NULL;
}

void DrawFrame(float fSeconds)
{
    const FeRoot* psRoot = FeGetRoot();
    if (psRoot->mpFrameScreen != NULL && psRoot->miFrameShown)
        FeScreenRender(psRoot->mpFrameScreen, fSeconds);
}

void AdvanceMovie(void)
{
    S_MpegTexture* psMovie = FeGetRoot()->mpBackgroundMovie;
    if (psMovie != NULL)
        MpegTextureUpdate(psMovie);
}

// The 3D player of the player screens through the main camera, between two menu layers.
void DrawPlayer(float fSeconds)
{
    S_GameEngine* psEngine = theGameEngine();
    RwCamera* pMain = MainCamera();
    if (psEngine == NULL || pMain == NULL)
        return;
    RwRGBA sNone = {0, 0, 0, 0};
    // Only depth is cleared, so the image already drawn stays behind the player while its depth
    // values cannot hide the model.
    RwCameraClear(pMain, &sNone, rwCAMERACLEARZ);
    if (RwCameraBeginUpdate(pMain) != NULL) {
        PlayerViewerGetModel();
        engineUpdateAllAnimationControls(psEngine, fSeconds);
        engineRenderTeam(psEngine);
        RwCameraEndUpdate(pMain);
    }
    // Depth is cleared again so that the player's own depth values do not cut into the menu layer
    // drawn over it.
    RwCameraClear(pMain, &sNone, rwCAMERACLEARZ);
}

// Screens on which gameRender leaves the background movie where it stands. The test is made only
// in its last branch, so the ids handled by the earlier branches have no place here.
bool IsStillMovieScreen(int iId)
{
    return iId == 140 || iId == 19 || iId == 75 || iId == 76 || iId == 192 || iId == 193;
}

void DrawCursor(RwCamera* pCamera, float fSeconds)
{
    FeRoot* psRoot = FeGetRoot();
    FeButton* psCursor = psRoot->mpCursor;
    const S_Game* psGame = theGame();
    // The pointer is drawn only while MouseOff is non-zero.
    if (psCursor == NULL || psGame->Settings.MouseOff == 0)
        return;
    // The position below is reached through sText for both of these kinds, so a button of another
    // kind is turned away before its data is read that way.
    if (psCursor->eType != FEBT_TEXTBUTTON && psCursor->eType != FEBT_IMAGEBUTTON)
        return;
    CameraUpdate(pCamera, [&] {
        FeTextButtonData& s = psCursor->sText;
        if (psRoot->mpMousePad != NULL) {
            // The vertical movement is subtracted and the horizontal added: from (100, 100), a
            // movement of 5 in both gives x 105 and y 95.
            s.fY -= (float)psRoot->mpMousePad->sInput.iMouseDY;
            s.fX += (float)psRoot->mpMousePad->sInput.iMouseDX;
        }
        // The range lets the pointer slip 32 units past the top and left edges, and its origin
        // reach the bottom and right ones. A y of 490 is brought back to 480.
        s.fY = s.fY < -32.0f ? -32.0f : s.fY > 480.0f ? 480.0f : s.fY;
        s.fX = s.fX < -32.0f ? -32.0f : s.fX > 640.0f ? 640.0f : s.fX;
        FeButtonSetState(psCursor, FES_DIRTY, true);
        // Without the depth test the pointer covers the menus, whatever depth values they left.
        DepthTest(false);
        FeButtonRender(psCursor, fSeconds);
        DepthTest(true);
    });
}

// The picture shown frame after frame for the time (at least once), or until a new X on
// any pad or Escape when bUntilKey.
void ShowPicture(const char* pszTexture, RwCamera* pCamera, float fSeconds, bool bUntilKey)
{
    // Written as a negation so that a time that is not a number is refused along with zero and
    // negative ones. In these cases not even one frame is drawn.
    if (!(fSeconds > 0.0f))
        return;
    float fElapsed = 0.0f;
    int32_t iShown = 0;
    do {
        FeRenderTextureFullScreen(pszTexture, pCamera);
        ++iShown;
        GameUpdateFrameTime();
        const S_GameEngine* psEngine = theGameEngine();
        // With no engine the whole time counts as one frame, so the picture is drawn once and the
        // loop ends. With frames of 0.5 and a time of 2, it is drawn four times.
        const float fFrame = psEngine != NULL ? psEngine->FrameTime : fSeconds;
        // A clock that does not move would hold the picture for ever.
        fElapsed += fFrame > 0.0f ? fFrame : fSeconds;
        // The pads are updated before they are tested, so a press made during this frame ends the
        // picture. The purely timed form does not update them at all.
        if (bUntilKey) {
            PadUpdate(fFrame);
            if (PadAnyPressed(PAD_X, 0, NULL) || PadKeyboardEscapePressed())
                return;
        }
        if (g_iHeldPictureFrameLimit > 0 && iShown >= g_iHeldPictureFrameLimit)
            return;
        // The picture is held at the display's rate, as the main loop's frames are: drawn
        // as fast as it could be, the same picture would keep a processor busy all the while.
        if (fElapsed < fSeconds)
            AppPaceFrame(AppRefreshHz());
    } while (fElapsed < fSeconds);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Textured rectangles

S_TexturedRect* S_TexturedRectCreate(const char* pszTexture)
{
    // The memory comes from RwMalloc, so S_TexturedRectDestroy must release it. A path that could
    // not be made leaves pPath null, which the set and render calls test for.
    S_TexturedRect* psRect = (S_TexturedRect*)RwMalloc(sizeof(S_TexturedRect));
    if (psRect == NULL)
        return NULL;
    memset(psRect, 0, sizeof(*psRect));
    psRect->pPath = Rt2dPathCreate();
    if (pszTexture != NULL)
        snprintf(psRect->szTexture, sizeof(psRect->szTexture), "%s", pszTexture);
    // With the zeroed origin this makes a full 640 by 480 metric, used until
    // S_TexturedRectSetMetric changes it.
    psRect->fWidth = 640.0f;
    psRect->fHeight = 480.0f;
    return psRect;
}

void S_TexturedRectDestroy(S_TexturedRect* psRect)
{
    if (psRect == NULL)
        return;
    // The path goes first, since the structure holds the pointer to it.
    if (psRect->pPath != NULL)
        Rt2dPathDestroy(psRect->pPath);
    RwFree(psRect);
}

void S_TexturedRectSetPath(S_TexturedRect* psRect, float fX, float fY, float fWidth, float fHeight)
{
    if (psRect == NULL) {
        LogPrintf("[S_TexturedRectSetPath] : Invalid Object!!!\n");
        return;
    }
    if (psRect->pPath == NULL) {
        LogPrintf("[S_TexturedRectSetPath] : Invalid Path!!!\n");
        return;
    }
    // Emptied first, so that a second call replaces the rectangle instead of adding another to the
    // path.
    Rt2dPathEmpty(psRect->pPath);
    Rt2dPathRoundRect(psRect->pPath, fX, fY, fWidth, fHeight, 1.0f);
}

// Sets the coordinate system the path is measured in, not the rectangle's place. A path 320 wide
// fills half the view in a metric 640 wide, and all of it in one 320 wide.
void S_TexturedRectSetMetric(S_TexturedRect* psRect, float fX, float fY, float fWidth, float fHeight)
{
    if (psRect == NULL)
        return;
    psRect->fX = fX;
    psRect->fY = fY;
    psRect->fWidth = fWidth;
    psRect->fHeight = fHeight;
}

// Fills the path with the named texture. The caller must have begun an update on pCamera, as
// DrawPicture does. The 2D device's camera and metric are shared by all 2D drawing, so both are
// noted first and put back afterwards.
void S_TexturedRectRender(S_TexturedRect* psRect, RwCamera* pCamera)
{
    if (psRect == NULL) {
        LogPrintf("[S_TexturedRectRender] : Invalid Object!!!\n");
        return;
    }
    if (pCamera == NULL) {
        LogPrintf("[S_TexturedRectRender] : Invalid p_pCamera!!!\n");
        return;
    }
    if (psRect->pPath == NULL) {
        LogPrintf("[S_TexturedRectRender] : Invalid Path!!!\n");
        return;
    }
    RwCamera* pOldCamera = Rt2dDeviceGetCamera();
    float fOldX = 0.0f, fOldY = 0.0f, fOldWidth = 640.0f, fOldHeight = 480.0f;
    Rt2dDeviceGetMetric(&fOldX, &fOldY, &fOldWidth, &fOldHeight);
    Rt2dDeviceSetMetric(psRect->fX, psRect->fY, psRect->fWidth, psRect->fHeight);
    Rt2dDeviceSetCamera(pCamera);
    Rt2dDeviceSetMetric(psRect->fX, psRect->fY, psRect->fWidth, psRect->fHeight);
    // Fetched only to set its filter. The fill uses the brush found by the same name, so a missing
    // texture skips just this step.
    RwTexture* pTexture = TextureStreamGetTexture(psRect->szTexture);
    if (pTexture != NULL)
        RwTextureSetFilterMode(pTexture, rwFILTERLINEAR);
    const RwRGBA sWhite = {255, 255, 255, 255};
    Rt2dBrush* pBrush = BrushManagerGetFlatBrush(psRect->szTexture, &sWhite, 1.0f);
    if (pBrush != NULL)
        Rt2dPathFill(psRect->pPath, pBrush);
    // If no camera was attached before, pCamera stays attached. The old metric is put back after
    // the camera in either case.
    if (pOldCamera != NULL)
        Rt2dDeviceSetCamera(pOldCamera);
    Rt2dDeviceSetMetric(fOldX, fOldY, fOldWidth, fOldHeight);
}

void FeRenderTextureFullScreen(const char* pszTexture, RwCamera* pCamera)
{
    DrawPicture(pszTexture, pCamera, true, "FeRenderTextureFullScreen");
}

// The picture stays in the camera's image without being shown, so that more can be drawn over it.
// FeLoadingBarDraw relies on this and shows the result itself.
void FeRenderTextureBackground(const char* pszTexture, RwCamera* pCamera)
{
    DrawPicture(pszTexture, pCamera, false, "FeRenderTextureBackground");
}

void FeShowTextureFor(const char* pszTexture, RwCamera* pCamera, float fSeconds)
{
    ShowPicture(pszTexture, pCamera, fSeconds, false);
}

void FeShowTextureUntilKey(const char* pszTexture, RwCamera* pCamera, float fSeconds)
{
    ShowPicture(pszTexture, pCamera, fSeconds, true);
}

// Applies to both held-picture calls until it is set again. A negative number counts as 0, which
// means no limit.
void FeSetHeldPictureFrameLimit(int32_t iFrames)
{
    g_iHeldPictureFrameLimit = iFrames > 0 ? iFrames : 0;
}

// ---------------------------------------------------------------------------------------
// The loading bar

void FeLoadingProgressBegin(float fX, float fY, int iTotal)
{
    // A bar left from an earlier Begin is released here, because the reset below would lose its
    // pointers.
    if (g_sProgress.pPath != NULL)
        Rt2dPathDestroy(g_sProgress.pPath);
    if (g_sProgress.pBrush != NULL)
        Rt2dBrushDestroy(g_sProgress.pBrush);
    g_sProgress = S_LoadingProgress();
    g_sProgress.fX = fX;
    g_sProgress.fY = fY;
    g_sProgress.iTotal = iTotal;
    g_sProgress.pPath = Rt2dPathCreate();
    g_sProgress.pBrush = Rt2dBrushCreate();
    // Set last, when the position, total, path and brush are ready, since the next file opened
    // from the pack may already draw the bar.
    hpf_set_open_hook(FeLoadingProgressStep);
}

// Runs for each file the pack opens while the hook is set, and is called directly with null by
// FeLoadingProgressEnd to redraw the bar without adding bytes.
void FeLoadingProgressStep(S_HpfFile* psFile)
{
    // The count stops at the total, so more files than expected leave the bar full: with a total
    // of 4, the fifth file still gives 4 / 4.
    if (g_sProgress.iCount < g_sProgress.iTotal)
        g_sProgress.iCount++;
    if (psFile != NULL)
        g_sProgress.iBytes += (int32_t)psFile->uSize;
    // No files expected: an empty bar rather than a division by nothing.
    FeLoadingBarDraw(g_sProgress.iTotal > 0 ? (float)g_sProgress.iCount / (float)g_sProgress.iTotal : 0.0f);
}

void FeLoadingProgressEnd(void)
{
    // Fills the bar however many files were really opened. The two steps below cannot count past
    // it, so both draw a full bar.
    g_sProgress.iCount = g_sProgress.iTotal;
    FeLoadingProgressStep(NULL);
    FeLoadingProgressStep(NULL);
    // Must follow the two steps, because FeLoadingBarDraw sets the hook again while pPath is not
    // null.
    hpf_set_open_hook(NULL);
    if (g_sProgress.pPath != NULL)
        Rt2dPathDestroy(g_sProgress.pPath);
    if (g_sProgress.pBrush != NULL)
        Rt2dBrushDestroy(g_sProgress.pBrush);
    LogPrintf("[Files Loaded] : %d\n", g_sProgress.iCount);
    // Cleared so that a later Begin or Release does not destroy them twice, and a later
    // FeLoadingBarDraw does not bring the hook back.
    g_sProgress.pPath = NULL;
    g_sProgress.pBrush = NULL;
    g_sProgress.iCount = 0;
}

// Drops the bar without the final full frames that FeLoadingProgressEnd draws. It may follow End,
// which leaves both pointers null.
void FeLoadingProgressRelease(void)
{
    hpf_set_open_hook(NULL);
    if (g_sProgress.pPath != NULL)
        Rt2dPathDestroy(g_sProgress.pPath);
    if (g_sProgress.pBrush != NULL)
        Rt2dBrushDestroy(g_sProgress.pBrush);
    g_sProgress = S_LoadingProgress();
}

// Files counted so far, held at the expected total; End and Release set it back to 0.
int FeLoadingProgressCount(void)
{
    return g_sProgress.iCount;
}

// Draws the last picture, then the bar over it, and shows both as one frame. The hook is off while
// it works and is set again at the end if a bar is running. Without a camera it returns before
// touching the hook.
void FeLoadingBarDraw(float fFraction)
{
    RwCamera* pCamera = MainCamera();
    if (pCamera == NULL) {
        LogPrintf("[FeLoadingBarDraw] : Invalid Camera!!!\n");
        return;
    }
    fFraction = fFraction < 0.0f ? 0.0f : fFraction > 1.0f ? 1.0f : fFraction;
    char szPicture[kPictureNameBytes];
    // DrawPicture prints its argument into g_szLastPicture, so passing that buffer itself would
    // make source and destination overlap, which snprintf does not allow.
    memcpy(szPicture, g_szLastPicture, sizeof(szPicture));
    FeRenderTextureBackground(szPicture[0] != '\0' ? szPicture : NULL, pCamera);
    memcpy(g_szLastPicture, szPicture, sizeof(szPicture));
    Rt2dDeviceSetMetric(0.0f, 0.0f, 640.0f, 480.0f);
    Rt2dDeviceSetCamera(pCamera);
    Rt2dDeviceSetMetric(0.0f, 0.0f, 640.0f, 480.0f);
    // Still needed after the background call: with no last picture, DrawPicture returns before it
    // turns the hook off, and fetching the bar's texture could then start another step inside this
    // one.
    hpf_set_open_hook(NULL);
    {
        S_ImageFolderKeep sKeep;
        if (g_sProgress.pPath != NULL) {
            Rt2dPathEmpty(g_sProgress.pPath);
            Rt2dPathRoundRect(g_sProgress.pPath, g_sProgress.fX, g_sProgress.fY, fFraction * kBarWidth, kBarHeight,
                              1.0f);
        }
        if (g_sProgress.pBrush != NULL) {
            RwTexture* pTexture = TextureStreamGetTexture("loadbar");
            Rt2dBrushSetTexture(g_sProgress.pBrush, pTexture);
            const RwRGBA sWhite = {255, 255, 255, 255};
            Rt2dBrushSetRGBA(g_sProgress.pBrush, &sWhite, &sWhite, &sWhite, &sWhite);
            // The texture's right edge follows the fraction, so the bar uncovers its picture
            // instead of squeezing it. At 0.5 it is 128 wide and shows the left half.
            const RwV2d asUV[4] = {{0.0f, 1.0f}, {fFraction, 1.0f}, {fFraction, 0.0f}, {0.0f, 0.0f}};
            Rt2dBrushSetUV(g_sProgress.pBrush, &asUV[0], &asUV[1], &asUV[2], &asUV[3]);
        }
        // The update is begun last in the test, so it is opened only when there is something to
        // fill and is then always ended. At fraction 0 the picture is shown without a bar.
        if (g_sProgress.pPath != NULL && g_sProgress.pBrush != NULL && fFraction > 0.0f &&
            RwCameraBeginUpdate(pCamera) != NULL) {
            SetTextureFilterOption();
            Rt2dPathFill(g_sProgress.pPath, g_sProgress.pBrush);
            RwCameraEndUpdate(pCamera);
        }
        RwCameraShowRaster(pCamera, g_hAppWindow, 0);
    }
    if (g_sProgress.pPath != NULL)
        hpf_set_open_hook(FeLoadingProgressStep);
}

// ---------------------------------------------------------------------------------------
// One front-end frame

void gameRender(void)
{
    FeSetup2D();
    DepthTest(true);
    FeRoot* psRoot = FeGetRoot();
    RwCamera* pCamera = psRoot->FrontEndCamera;
    if (pCamera == NULL) {
        // Nothing is presented in this case, neither the menus nor the pointer.
        LogPrintf("[gameRender] : Invalid Front End Camera!!!\n");
        return;
    }
    const S_GameEngine* psEngine = theGameEngine();
    const float fSeconds = psEngine != NULL ? psEngine->FrameTime : 0.0f;
    RwRGBA sClear = {0, 0, 0, 0};
    RwCameraClear(pCamera, &sClear, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    FeScreen* psScreen = psRoot->mpCurrentScreen;
    FeScreen* psBackdrop = psRoot->mpBackdropScreen;
    // With no current screen the id is -1, which matches none of the special cases and takes the
    // last branch.
    const int iId = psScreen != NULL ? psScreen->usId : -1;
    // These screens are split around the player: the background goes below it, the foreground and
    // the message window above. The window's buttons are drawn again last, over the foreground and
    // the frame.
    if (iId >= 197 && iId <= 206) {
        CameraUpdate(pCamera, [&] {
            AdvanceMovie();
            FeScreenRender(psBackdrop, fSeconds);
            FeScreenRenderBackground(psScreen, fSeconds);
            DrawFrame(fSeconds);
        });
        // DrawPlayer begins its own update on the main camera, so the menu layers are two separate
        // updates with this call between them.
        DrawPlayer(fSeconds);
        CameraUpdate(pCamera, [&] {
            FeWindow* psTop = TopLayer(psScreen);
            if (psTop != NULL)
                FeWindowRender(psTop, fSeconds);
            FeScreenRenderForeground(psScreen, fSeconds);
            DrawFrame(fSeconds);
            if (psTop != NULL)
                FeWindowRenderButtons(psTop, fSeconds);
        });
    } else if (iId == 244) {
        // Here the whole screen lies below the player, and only the frame and the message window
        // come above it.
        CameraUpdate(pCamera, [&] {
            AdvanceMovie();
            FeScreenRender(psBackdrop, fSeconds);
            FeScreenRender(psScreen, fSeconds);
        });
        DrawPlayer(fSeconds);
        CameraUpdate(pCamera, [&] {
            DrawFrame(fSeconds);
            if (FeWindow* psTop = TopLayer(psScreen)) {
                FeWindowRender(psTop, fSeconds);
                FeWindowRenderButtons(psTop, fSeconds);
            }
        });
    } else if (iId == 0) {
        // The frame is drawn before the screen here, so the screen's own items cover it; the last
        // branch does the reverse.
        CameraUpdate(pCamera, [&] {
            AdvanceMovie();
            FeScreenRender(psBackdrop, fSeconds);
            DrawFrame(fSeconds);
            FeScreenRender(psScreen, fSeconds);
        });
    } else {
        CameraUpdate(pCamera, [&] {
            if (!IsStillMovieScreen(iId))
                AdvanceMovie();
            FeScreenRender(psBackdrop, fSeconds);
            FeScreenRender(psScreen, fSeconds);
            DrawFrame(fSeconds);
        });
    }
    // Drawn after all the menu layers, in its own camera update, and before the frame is
    // presented, so the pointer lies on top.
    DrawCursor(pCamera, fSeconds);
    GamePresentFrame(pCamera);
}
