// Program entry, the window procedure and the main loop.
#include "lib/system/app/app.h"

#include <cstdio>
#include <cstring>

#include "engine/src/rwcore.h"
#include "engine/tool/2d/2d.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/sound/sound.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/log/log.h"
#include "lib/system/memory/memory.h"
#include "lib/system/pad/pad.h"
#include "lib/system/settings/settings.h"
#include "lib/system/storage/storage.h"
#include "lib/system/timer/timer.h"
#include "lib/tournament/tournament.h"
#include "platform/clock/clock.h"
#include "platform/os/os.h"

const char kszAppTitle[] = "Tarnvale Demo";
const char kszAppIniFile[] = "TarnvaleDemo.ini";

namespace {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr float kGammaScale = 16384.0f;  // the ini's Gamma over this is the image gamma
constexpr float kCameraViewWindow = 0.5f;
constexpr float kCameraAspect = 1.3333334f;
constexpr float kFlatteningTolerance = 0.5f;
constexpr float kDefaultNearClip = 0.1f;  // the main camera's near plane
// While the window is inactive the loop waits for messages this long at most, instead of
// spinning the processor.
constexpr uint32_t kInactiveWaitMs = 50;
constexpr int kDefaultRefreshHz = 60;  // when neither the display nor the settings name one

void AppShowMessage(const char* pszText, const char* pszCaption)
{
    if (!PlatMessageBox(g_hAppWindow, pszText, pszCaption, PLAT_MB_ICONERROR)) {
        // No display to show it on: the log, and the terminal the program was started from.
        LogPrintf("%s : %s\n", pszCaption, pszText);
        fprintf(stderr, "%s: %s: %s\n", kszAppTitle, pszCaption, pszText);
    }
}

int AppFailStartUp(void)
{
    AppShowMessage("Error, unable to initialize.", "Fatal Error");
    return -1;
}

void AppCloseRequested(void)
{
    if (GameStateGet() == GS_FRONT_END) {
        GameStateSet(GS_UNLOADING_FRONT_END);
        GameStateUpdate();  // leaves the front end; the state then reads GS_LOADING_GAME
    }
    E_GameState eState = GameStateGet();
    bool bInMatch = eState == GS_PLAY_GAME ||
                    (eState >= GS_ENTER_END_OF_OVER && eState <= GS_EXIT_END_OF_GAME) ||
                    (eState >= GS_PAUSE_ENTER && eState <= GS_PAUSE_EXIT);
    if (bInMatch) {
        GameStateSet(GS_UNLOADING_GAME);
        GameStateUpdate();  // unloads the match
    }
    PlatShowCursor(1);
    GameStateSet(GS_GAME_SHUTDOWN);
    GameStateUpdate();
}

void AppDeactivate(void)
{
    g_iAppActive = 0;
    PlatShowCursor(1);
    SoundPause();
}

void AppActivate(void)
{
    g_iAppActive = 1;
    PlatShowCursor(0);
    SoundResume();
}

// The refresh rate of the video mode in use, else the one the settings asked for, else 60.
int DisplayRefreshHz(int iAsked)
{
    RwVideoMode sMode;
    const RwInt32 iCurrent = RwEngineGetCurrentVideoMode();
    if (iCurrent >= 0 && RwEngineGetVideoModeInfo(&sMode, iCurrent) != NULL && sMode.iRefRate > 0)
        return sMode.iRefRate;
    return iAsked > 0 ? iAsked : kDefaultRefreshHz;
}

}  // namespace

int AppIsDevMode(void)
{
    return 0;
}

int AppFindRunningInstance(void)
{
    int iClaim = PlatClaimSingleInstance(kszAppTitle);
    if (iClaim < 0)
        LogPrintf("(AppFindRunningInstance) : no instance lock can be made; not checking for another copy\n");
    return iClaim == 0 ? 1 : 0;
}

uint8_t AppCreateWindow(void)
{
    if (!PlatRegisterWindowClass(kszAppTitle, AppWndProc)) {
        LogPrintfError("Error registering window class");
        return 255;
    }
    const S_GameSettings& sSettings = theGame()->Settings;
    g_hAppWindow = PlatCreateWindow(kszAppTitle, kszAppTitle, sSettings.WindowX, sSettings.WindowY,
                                    kWindowWidth, kWindowHeight);
    if (g_hAppWindow == NULL) {
        LogPrintfError("Error opening window");
        return 255;
    }
    PlatShowWindow(g_hAppWindow, PLAT_SW_SHOW);
    PlatUpdateWindow(g_hAppWindow);
    PlatSetFocus(g_hAppWindow);
    return 1;
}

intptr_t AppWndProc(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam, intptr_t lParam)
{
    switch (uMessage) {
    case PLAT_WM_CLOSE:
    case PLAT_WM_DESTROY:
    case PLAT_WM_QUIT:
        AppCloseRequested();
        return 0;
    case PLAT_WM_SIZE:
        if (wParam == PLAT_SIZE_MINIMIZED || wParam == PLAT_SIZE_MAXHIDE) {
            AppDeactivate();
            PlatShowWindow(hWindow, PLAT_SW_SHOWMINNOACTIVE);
        } else {
            AppActivate();
        }
        return 0;
    case PLAT_WM_ACTIVATEAPP:
        if (wParam == 0)
            AppDeactivate();
        else
            AppActivate();
        return 0;
    case PLAT_WM_NCHITTEST:
        return 1;  // the whole window is client area
    case PLAT_WM_SYSCOMMAND:
        // No system menu, and the window is never moved or sized by the system.
        if (wParam == PLAT_SC_KEYMENU || wParam == PLAT_SC_SIZE || wParam == PLAT_SC_MOVE ||
            wParam == PLAT_SC_MONITORPOWER)
            return 1;
        return PlatDefWindowProc(hWindow, uMessage, wParam, lParam);
    default:
        return PlatDefWindowProc(hWindow, uMessage, wParam, lParam);
    }
}

void AppPumpMessages(void)
{
    S_PlatMessage sMsg;
    while (PlatPeekMessage(&sMsg)) {
        PlatTranslateMessage(&sMsg);
        // Alt and F10 alone would open the system menu.
        if (sMsg.uMessage != PLAT_WM_SYSKEYDOWN)
            PlatDispatchMessage(&sMsg);
    }
}

int AppCreateScene(void)
{
    S_PlatRect sRect = {0, 0, kWindowWidth, kWindowHeight};
    PlatGetClientRect(g_hAppWindow, &sRect);
    g_usDisplayWidth = (uint16_t)sRect.right;
    g_usDisplayHeight = (uint16_t)sRect.bottom;

    S_GameEngine* psEngine = (S_GameEngine*)engineMalloc(sizeof(S_GameEngine));
    if (psEngine == NULL) {
        LogPrintf("Error : (AppCreateScene) : Failed to allocate the scene record!\n");
        return 0;
    }
    memset(psEngine, 0, sizeof(S_GameEngine));
    theGame()->Engine = psEngine;

    RandomSeed();
    LogPrintf(" - Random Number: %d\n", RandomInt(1, 100));
    LogPrintf(" - Random Number: %f\n", RandomFloat(1.0f, 100.0f));

    engineCreateEmptyWorld(psEngine);

    S_ScreenMetrics* psMetrics = ScreenMetricsGet();
    psEngine->MainCamera = engineCameraCreateForWorld(psEngine->World);
    if (psEngine->MainCamera != NULL) {
        engineCameraResize(psEngine->MainCamera, &sRect, kCameraViewWindow, kCameraAspect);
        Rt2dOpen(psEngine->MainCamera);
        Rt2dDeviceSetMetric(0.0f, 0.0f, (float)kWindowWidth, (float)kWindowHeight);
        Rt2dDeviceSetFlat(kFlatteningTolerance);
        RwRaster* pRaster = RwCameraGetRaster(psEngine->MainCamera);
        psMetrics->fWidth = (float)RwRasterGetWidth(pRaster);
        psMetrics->fHeight = (float)RwRasterGetHeight(pRaster);
        psMetrics->fRecipNearZ = 1.0f / RwCameraGetNearClipPlane(psEngine->MainCamera);
    } else {
        // Nothing can draw without the camera; the metrics still describe the window so
        // that whatever reads them stays sane.
        LogPrintf("Error : (AppCreateScene) : Failed to create the main camera!\n");
        psMetrics->fWidth = (float)sRect.right;
        psMetrics->fHeight = (float)sRect.bottom;
        psMetrics->fRecipNearZ = 1.0f / kDefaultNearClip;
    }
    LogPrintf("RES %.0f X %.0f\n", psMetrics->fWidth, psMetrics->fHeight);
    return 1;
}

int AppRefreshHz(void)
{
    return DisplayRefreshHz(theGame()->Settings.Refresh);
}

void AppPaceFrame(int iRefreshHz)
{
    static double s_dNextFrame = 0.0;
    const double dPeriod = 1.0 / (iRefreshHz > 0 ? iRefreshHz : kDefaultRefreshHz);
    const double dNow = PlatClockSeconds();
    // A device that waits for the display, or a frame longer than the period, leaves
    // nothing to sleep; a late frame starts the count again rather than rushing to catch up.
    if (dNow < s_dNextFrame) {
        PlatSleep(static_cast<uint32_t>((s_dNextFrame - dNow) * 1000.0 + 0.5));
        s_dNextFrame += dPeriod;
    } else {
        s_dNextFrame = dNow + dPeriod;
    }
}

void AppMainLoopPass(void)
{
    AppPumpMessages();
    if (g_iAppActive == 1) {
        // The frame time the previous pass measured.
        S_GameEngine* psEngine = theGameEngine();
        PadUpdate(psEngine != NULL ? psEngine->FrameTime : 0.0f);
        GameStateUpdate();
        GameRenderDispatch();
        GameAudioUpdate();
    } else if (GameStateGet() != GS_GAME_SHUTDOWN) {
        PlatWaitMessage(kInactiveWaitMs);
    }
}

int AppStartUp(void* hInstance)
{
    GameStateSet(GS_INITIALIZE);
    SettingsLoadIni(kszAppIniFile);

    g_hAppInstance = hInstance;
    // Nothing can run without the window: stop here rather than start the engine on none.
    if (AppCreateWindow() != 1)
        return AppFailStartUp();

    const S_GameSettings& sSettings = theGame()->Settings;
    if (!engineStart(sSettings.BufferWidth, sSettings.BufferHeight, sSettings.BufferDepth,
                     sSettings.Refresh))
        return AppFailStartUp();

    RwImageSetGamma((float)sSettings.Gamma / kGammaScale);
    PlatPostMessage(g_hAppWindow, PLAT_WM_SETICON, PLAT_ICON_BIG, PLAT_ICON_APPLICATION);

    if (!AppCreateScene())
        return AppFailStartUp();

    UnlockResetAll();
    if (MemcardInit() != 0)
        LogPrintf("MemcardInit() : Error : %s\n", MC_GetErrorName(MC_GetLastError()));
    MemBlockInit(kMemBlockBytes);
    uint8_t* pucBlock = (uint8_t*)MemBlockGetBase();
    if (pucBlock != NULL)
        ZarnMemSysInit(pucBlock + kMemBlockFrontEndPoolOffset, kMemBlockFrontEndPoolBytes);
    else
        LogPrintf("Error : (WinMain) : No memory block for the front end's pool!\n");
    SoundPackOpen(SettingsGetSoundsPath(), SoundGetFileTable());
    FeGetRoot()->miFirstBoot = 1;
    return 1;
}

void AppShutDown(void)
{
    SoundPackClose();
    GameShutdown();
    MC_Shutdown();
}

int WinMain(void* hInstance, void* hPrevInstance, const char* pszCmdLine, int iShowCommand)
{
    if (AppFindRunningInstance()) {
        char szText[128];
        snprintf(szText, sizeof(szText), "%s is all ready running.", kszAppTitle);
        AppShowMessage(szText, "Error");
        return 0;
    }
    if (AppStartUp(hInstance) != 1)
        return -1;

    const int iRefreshHz = AppRefreshHz();
    LogPrintf(" - Frames paced to %d a second\n", iRefreshHz);
    while (GameStateGet() != GS_GAME_SHUTDOWN) {
        AppMainLoopPass();
        if (g_iAppActive == 1)
            AppPaceFrame(iRefreshHz);
    }

    // The flow stopped because the data could not be read: the user is told why, while
    // the window is still up.
    const char* pszFailure = GameGetFailure();
    if (pszFailure != NULL)
        AppShowMessage(pszFailure, "Fatal Error");
    AppShutDown();
    PlatReleaseSingleInstance();
    return pszFailure != NULL ? -1 : 0;
}
