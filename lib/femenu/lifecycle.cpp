// The front end's life: loading every menu screen and what the menus plug into the texture
// stream, lists, sliders and 3D buttons; the code patches of a few loaded controls; leaving
// for a match or a movie; the boot screens; one front-end frame; the front-end camera,
// which shares the main camera's rasters.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "engine/src/rwcore.h"
#include "engine/tool/2d/2d.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/setup/setup.h"
#include "lib/frontend/frontend.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/bones/bones.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/load/load.h"
#include "lib/sound/sound.h"
#include "lib/system/app/app.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/memory/memory.h"
#include "lib/system/pad/pad.h"
#include "lib/system/settings/settings.h"
#include "lib/system/storage/storage.h"
#include "platform/os/os.h"
#include "platform/storage/storage.h"

namespace {

// The kLifecycleString and kString ids are handed to FeStringsGetString, so set names and folders
// come from the string table when they are used.
constexpr int32_t kLifecycleStringTextureFolder = 21;
constexpr int32_t kLifecycleStringCredits = 31;
constexpr int32_t kStringBootSet = 33;
constexpr int32_t kStringMenuSet = 34;
constexpr int32_t kStringPermanentSet = 36;

// FeLoad gives this slice of the big block to ZarnMemSysInit. It ends at 4751360 + 1048576 =
// 5799936, and the assertion below stops the build if the block becomes smaller than that.
constexpr uint32_t kPoolOffset = 4751360;
constexpr uint32_t kPoolBytes = 1048576;
static_assert(kPoolOffset + kPoolBytes <= kMemBlockBytes, "the front end's pool lies inside the big block");

constexpr float kCameraFar = 10000.0f;
constexpr float kCameraNear = 0.1f;
constexpr float kLifecycleLayoutHeight = 480.0f;

constexpr uint16_t kCursorId = 1313;
constexpr int kNameEntryScreen = 76;
constexpr int kLongNameEntryScreen = 207;

// Walks from screen to window to button by id and gives NULL at the first step that is missing.
// The patches below can therefore name a control that the loaded sets do not have, and nothing
// happens.
FeButton* Control(int iScreen, int iWindow, int iButton)
{
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, iScreen);
    if (psScreen == NULL || psScreen->pWindows == NULL)
        return NULL;
    FeWindow* psWindow = FeFindWindow(psScreen->pWindows, iWindow);
    if (psWindow == NULL || psWindow->pButtons == NULL)
        return NULL;
    return ListFindButton(psWindow->pButtons, iButton);
}

void DisableControl(int iScreen, int iWindow, int iButton)
{
    if (FeButton* psButton = Control(iScreen, iWindow, iButton))
        FeButtonDisable(psButton);
}

void SetControlText(int iScreen, int iWindow, int iButton, const char* pszText)
{
    if (FeButton* psButton = Control(iScreen, iWindow, iButton))
        FeButtonSetText(psButton, pszText);
}

// The command a binding runs becomes a fresh copy of the text (its handler is dropped).
void SetBindingCommand(FeImp* psHead, int iMsg, const char* pszCommand)
{
    // Only a binding that already exists is changed; none is added for a message that has no node.
    // A caller that needs a new binding adds it first, as FePatchLoadedScreens does for the back
    // button.
    FeImp* psNode = FeImpListFind(psHead, iMsg);
    if (psNode == NULL)
        return;
    // When the copy cannot be made the binding keeps the command it had.
    char* pszCopy = FeStrDup(pszCommand);
    if (pszCopy != NULL)
        FeImpSetCommand(psNode, pszCopy);
}

void LoadSet(int32_t iString, uint32_t uStart, uint32_t uFlags)
{
    // One request serves every call and is refilled each time, so a second load must not start
    // while an earlier one still reads it.
    static FeLoadRequest s_sRequest;
    FeSetLoadRequest(&s_sRequest, FeStringsGetString(iString), uStart, uFlags);
    FeLoadScreenSet(&s_sRequest);
}

void LogMemoryMarks(const char* pszWhat)
{
    LogPrintf(" ->\n");
    LogPrintf(" ->\n");
    LogPrintf(" -> (FeLoad) : %s : Memory : %d\n", pszWhat, 0);
    LogPrintf(" ->\n");
    LogPrintf(" ->\n");
}

// 2D drawing through the front-end camera over the 640 x 480 layout.
void Set2DCameraAndMetric(void)
{
    // The metric is set again after the camera, so 640 x 480 is in force at the end whatever the
    // camera change does to it.
    Rt2dDeviceSetMetric(0.0f, 0.0f, 640.0f, kLifecycleLayoutHeight);
    Rt2dDeviceSetCamera(FeGetRoot()->FrontEndCamera);
    Rt2dDeviceSetMetric(0.0f, 0.0f, 640.0f, kLifecycleLayoutHeight);
}

// What leaving the front end and leaving the boot screens share.
void ReleaseWorldAndCaches(void)
{
    // The order matters: both cameras must leave the world while it still exists, and only then is
    // it unloaded. The caches are flushed last. The main camera is only taken out of the world,
    // not destroyed, and FeCameraReinit puts it into a new one later.
    FeReleaseBackgroundMovie();
    S_GameEngine* psEngine = theGameEngine();
    FeCameraDestroy(psEngine != NULL ? psEngine->World : NULL);
    if (psEngine != NULL && psEngine->World != NULL && psEngine->MainCamera != NULL)
        RpWorldRemoveCamera(psEngine->World, psEngine->MainCamera);
    if (psEngine != NULL)
        engineUnLoadWorld(psEngine);
    BrushManagerFlush();
    TextureStreamFlush();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Callbacks

int FeTextureFilterTest(const char* pszName)
{
    // These are fragments, matched anywhere in the name and with case: "gradent2" contains
    // "gradent" and gives 0, while "pcbar" does not match "PCbar" and gives 1. A short fragment
    // such as "w_ko" or "w_ws" catches every longer name that contains it.
    static const char* const kapszSharp[] = {
        "gradent",  "loadbar",   "ft_map_",   "trophycab", "w_as_1dl", "w_as_shld", "w_ash_aus",
        "w_ash_eng", "w_carib",  "w_ec_1dl",  "w_ec_chmp", "w_ec_ko",  "w_ft_aus",  "w_ft_eng",
        "w_ko",     "w_odi",     "w_saf",     "w_sub",     "w_test",   "w_wc",      "w_ws",
        "w_zim_nzl", "c_logo",   "PCbar",     "prtnrshp",  "btnprct",  "BPgrd"};
    if (pszName == NULL)
        return 1;
    for (const char* pszSharp : kapszSharp)
        if (strstr(pszName, pszSharp) != NULL)
            return 0;
    return 1;
}

void FeListCellAdjust(FeButton* psCell)
{
    if (psCell == NULL || psCell->eType == FEBT_SLIDER)
        return;
    const FeRoot* psRoot = FeGetRoot();
    // Only cells in the flag font move. The NULL test on mpFlagFont keeps cells without a font
    // from matching when no flag font is loaded. The 5 units are added to the present position, so
    // a second call on the same cell moves it again.
    if ((psCell->eType == FEBT_TEXTBUTTON || psCell->eType == FEBT_IMAGEBUTTON) &&
        psCell->sText.pFont == psRoot->mpFlagFont && psRoot->mpFlagFont != NULL)
        psCell->sText.fY += 5.0f;
}

void FeSliderGradientUV(FeButton* psSlider, RwV2d* pUV0, RwV2d* pUV1, RwV2d* pUV2, RwV2d* pUV3, float* pfFraction)
{
    if (psSlider == NULL || psSlider->eType != FEBT_SLIDER || pUV0 == NULL || pUV1 == NULL || pUV2 == NULL ||
        pUV3 == NULL || pfFraction == NULL)
        return;
    // The slider data is read only after the type check above. For any texture but "gradent2",
    // compared without case, the caller's coordinates stay as they were.
    const FeSliderData& s = psSlider->sSlider;
    if (s.pszTexture == NULL || PlatStrCaseCmp(s.pszTexture, "gradent2") != 0)
        return;
    // U runs from 0 to 0.78125 with the value: 5 of 10 gives 0.5 * 0.78125 = 0.390625. A maximum
    // of 0 gives 0 instead of a division by zero. Only the right-hand pair of corners, UV1 and
    // UV2, follows the value.
    const float fU = s.sMax != 0 ? (float)s.sValue / (float)s.sMax * 0.78125f : 0.0f;
    *pUV0 = {0.0f, 1.0f};
    *pUV1 = {fU, 1.0f};
    *pUV2 = {fU, 0.0f};
    *pUV3 = {0.0f, 0.0f};
}

// ---------------------------------------------------------------------------------------
// The camera and 2D

void FeCameraSetViewWindow(RwCamera* pCamera, float fHeight)
{
    // A height of zero or less leaves the view window alone, which also keeps the division below
    // valid.
    if (pCamera == NULL || fHeight <= 0.0f)
        return;
    // The window keeps a 4:3 shape and narrows as the height grows. For 480 it is 256 / 480 =
    // 0.533 wide and 0.75 * 0.533 = 0.4 high.
    const RwV2d sWindow = {256.0f / fHeight, 0.75f * 256.0f / fHeight};
    RwCameraSetViewWindow(pCamera, &sWindow);
}

// Each call needs a later FeCameraDestroy before the next one, because the root's camera pointer
// is overwritten here without freeing what it held.
void FeCameraInit(RwCamera* pMainCamera, RpWorld* pWorld)
{
    FeRoot* psRoot = FeGetRoot();
    psRoot->FrontEndCamera = RwCameraCreate();
    // When only the main camera is missing, the new camera stays on the root with no frame or
    // rasters, so a non-null FrontEndCamera does not prove that the setup was finished.
    if (psRoot->FrontEndCamera == NULL || pMainCamera == NULL) {
        LogPrintf("[FeCameraInit] : FrontEndCamera (%p) p_pCamera (%p)\n", (void*)psRoot->FrontEndCamera,
                  (void*)pMainCamera);
        return;
    }
    RwCamera* pCamera = psRoot->FrontEndCamera;
    RwCameraSetFrame(pCamera, RwFrameCreate());
    // Both rasters are borrowed, so the menus draw into the same colour and depth buffers as the
    // main camera. The pointers are taken once; if the main camera gets other rasters, this camera
    // must be set up again.
    RwCameraSetRaster(pCamera, RwCameraGetRaster(pMainCamera));
    RwCameraSetZRaster(pCamera, RwCameraGetZRaster(pMainCamera));
    RwCameraSetFarClipPlane(pCamera, kCameraFar);
    RwCameraSetNearClipPlane(pCamera, kCameraNear);
    FeCameraSetViewWindow(pCamera, kLifecycleLayoutHeight);
    if (pWorld != NULL)
        RpWorldAddCamera(pWorld, pCamera);
}

// Undoes FeCameraInit in an order that leaves nothing pointing at freed memory: out of the world,
// off the 2D device, then frame, rasters and the camera itself. The root's pointer is cleared at
// the end, so a second call returns at once.
void FeCameraDestroy(RpWorld* pWorld)
{
    FeRoot* psRoot = FeGetRoot();
    RwCamera* pCamera = psRoot->FrontEndCamera;
    if (pCamera == NULL)
        return;
    if (pWorld != NULL)
        RpWorldRemoveCamera(pWorld, pCamera);
    // The 2D device holds on to its current camera. It is cleared only when it is this one, so
    // another camera set there is left in place.
    if (Rt2dDeviceGetCamera() == pCamera)
        Rt2dDeviceSetCamera(NULL);
    // The frame is fetched before it is detached, since destroying the camera does not destroy its
    // frame and the pointer would be lost.
    RwFrame* pFrame = RwCameraGetFrame(pCamera);
    RwCameraSetFrame(pCamera, NULL);
    if (pFrame != NULL)
        RwFrameDestroy(pFrame);
    // The rasters are the main camera's.
    RwCameraSetRaster(pCamera, NULL);
    RwCameraSetZRaster(pCamera, NULL);
    RwCameraDestroy(pCamera);
    psRoot->FrontEndCamera = NULL;
}

void FeSetup2D(void)
{
    RwCamera* pCamera = FeGetRoot()->FrontEndCamera;
    if (pCamera == NULL)
        return;
    FeCameraSetViewWindow(pCamera, kLifecycleLayoutHeight);
    Rt2dDeviceSetCamera(pCamera);
    // The identity matrix drops any transform left by earlier 2D drawing, so positions are plain
    // layout coordinates.
    Rt2dCTMSetIdentity();
    Rt2dDeviceSetMetric(0.0f, 0.0f, 640.0f, kLifecycleLayoutHeight);
}

void FeCameraReinit(void)
{
    const E_GameState ePrevious = GameStateGetPrevious();
    LogPrintf("Previous state - %s\n", GameStateName(ePrevious));
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL)
        return;
    // After these two states the world has to be made anew, and the main camera added to it,
    // before FeCameraInit adds the front-end camera to the same world. From other states the
    // engine's present world is used.
    if (ePrevious == GS_UNLOADING_GAME || ePrevious == GS_PLAY_MOVIE) {
        engineCreateEmptyWorld(psEngine);
        if (psEngine->World != NULL && psEngine->MainCamera != NULL)
            RpWorldAddCamera(psEngine->World, psEngine->MainCamera);
    }
    FeCameraInit(psEngine->MainCamera, psEngine->World);
    FeSetup2D();
    // The engine's camera is put 100 units back on the Z axis, looking at the origin along
    // positive Z.
    const RwV3d sPosition = {0.0f, 0.0f, -100.0f};
    const RwV3d sTarget = {0.0f, 0.0f, 0.0f};
    engineCameraSetPosition(psEngine, &sPosition);
    engineCameraLookAt(psEngine, &sTarget);
    Set2DCameraAndMetric();
}

// ---------------------------------------------------------------------------------------
// Pads

void FeResetPadMaps(void)
{
    for (int i = 0; i < 4; ++i) {
        S_Pad* psPad = PadGetPlayerPad(i);
        if (psPad == NULL)
            continue;
        // The kinds 1 to 3 share the joystick default. A pad of a kind not listed here keeps the
        // map it has.
        switch (psPad->iDeviceKind) {
        case 1:
        case 2:
        case 3:
        case kPadDeviceJoystick:
            PadMapDefaultJoystick(psPad);
            break;
        case kPadDeviceKeyboard:
            PadMapDefaultKeyboard(psPad);
            break;
        default:
            break;
        }
    }
}

void FeApplyProfileKeyMaps(void)
{
    // Map i belongs to controller i. The order is the profile's: a code that a function
    // earlier in it has taken is not given to another, and a code the device does not have
    // (no name for it) is not given at all; the pad keeps its own entry for those. A pad
    // map's start is never stored (it reads 0, the X button), and a keyboard's codes are no
    // buttons of a pad.
    static const int kaiFunctions[] = {4, 6, 5, 7, 0, 2, 1, 3, 9};
    const S_UserProfile* psUser = UserGetCurrent();
    if (psUser == NULL)
        return;
    // Without a current profile the function has already returned, so the pads keep whatever map
    // they had.
    for (int i = 0; i < kUserControlMaps; ++i) {
        S_Pad* psPad = PadGetPlayerPad(i);
        if (psPad == NULL)
            continue;
        const int32_t* piMap = psUser->m_aaiControlMaps[i];
        // A map never given its controls (every function on one code, as a record that
        // storage did not start reads) is no map: the pad keeps its own.
        bool bOneCode = true;
        // Functions 1 to 7 are compared with function 0; one different code among them is enough
        // for the map to count as real.
        for (int f = 1; f < 8; ++f)
            bOneCode = bOneCode && piMap[f] == piMap[0];
        if (bOneCode)
            continue;
        // One slot for each function in the order above, so the list cannot overflow even when
        // every code is accepted.
        int32_t aiTaken[sizeof(kaiFunctions) / sizeof(kaiFunctions[0])];
        int iTaken = 0;
        // Function 8 is not in the order, so a profile never changes it on the pad.
        for (int iFunction : kaiFunctions) {
            const int32_t iCode = piMap[iFunction];
            // The range test comes first because the code is used as an index into asObjectNames.
            const bool bNamed = iCode >= 0 && iCode < kPadObjectNames && psPad->asObjectNames[iCode].pszName != NULL &&
                                psPad->asObjectNames[iCode].pszName[0] != '\0';
            bool bFree = true;
            for (int t = 0; t < iTaken; ++t)
                bFree = bFree && aiTaken[t] != iCode;
            // If functions 4 and 6 both hold code 2, function 4 gets it, being first in the order,
            // and function 6 keeps the pad's entry. A code refused for having no name is not
            // marked as taken.
            if (!bNamed || !bFree)
                continue;
            PadMapSet(psPad, iFunction, iCode);
            aiTaken[iTaken++] = iCode;
        }
    }
}

namespace {

// What the menus last put on the player pads: the profile's maps they came from and the
// pads' maps as they were left.
struct S_MenuPadMaps {
    // False until the first note is taken, which makes the first FeKeepProfileKeyMaps apply the
    // maps whatever the arrays hold.
    bool bSet;
    int32_t aaiProfile[kUserControlMaps][kUserControlFunctions];
    // Kept only to be compared by address, so that another pad in the same place counts as a
    // change even if its map is equal.
    const S_Pad* apPads[kUserControlMaps];
    int32_t aaiPads[kUserControlMaps][kPadFunctions];
};
S_MenuPadMaps s_sMenuPadMaps;

void NoteMenuPadMaps(S_MenuPadMaps* ps)
{
    // With no profile the rows are zeroed rather than left alone, so the arrays always hold
    // defined values for the memcmp in FeKeepProfileKeyMaps.
    const S_UserProfile* psUser = UserGetCurrent();
    if (psUser != NULL)
        memcpy(ps->aaiProfile, psUser->m_aaiControlMaps, sizeof(ps->aaiProfile));
    else
        memset(ps->aaiProfile, 0, sizeof(ps->aaiProfile));
    for (int i = 0; i < kUserControlMaps; ++i) {
        const S_Pad* psPad = PadGetPlayerPad(i);
        ps->apPads[i] = psPad;
        for (int f = 0; f < kPadFunctions; ++f)
            ps->aaiPads[i][f] = PadMapGet(psPad, f);
    }
    ps->bSet = true;
}

}  // namespace

// Runs on each menu frame and does its work only on a change. It takes a fresh note and compares
// it with the last one, so a new profile, an edited map, a swapped pad or a pad map altered
// elsewhere all bring the profile's maps back.
void FeKeepProfileKeyMaps(void)
{
    S_MenuPadMaps sNow;
    NoteMenuPadMaps(&sNow);
    const S_MenuPadMaps& sSet = s_sMenuPadMaps;
    // The arrays are compared one by one, not the whole struct, so bSet and any padding bytes
    // cannot make equal notes differ.
    if (sSet.bSet && memcmp(sNow.aaiProfile, sSet.aaiProfile, sizeof(sNow.aaiProfile)) == 0 &&
        memcmp(sNow.apPads, sSet.apPads, sizeof(sNow.apPads)) == 0 &&
        memcmp(sNow.aaiPads, sSet.aaiPads, sizeof(sNow.aaiPads)) == 0)
        return;
    // The defaults must go on first. FeApplyProfileKeyMaps leaves the pad's own entry wherever it
    // skips a code, and without the reset that entry could come from the previous profile.
    FeResetPadMaps();
    FeApplyProfileKeyMaps();
    // Noted after the maps are applied, so the note holds the result. Taken earlier, it would
    // differ on the next frame and the maps would be set again each time.
    NoteMenuPadMaps(&s_sMenuPadMaps);
}

// ---------------------------------------------------------------------------------------
// Load and leave

FeButton* FeCreateCursor(void)
{
    FeRoot* psRoot = FeGetRoot();
    // The old cursor is destroyed first, so the menus can be loaded again without leaking one. If
    // the new one cannot be made, mpCursor stays NULL.
    if (psRoot->mpCursor != NULL) {
        FeButtonDestroy(psRoot->mpCursor);
        psRoot->mpCursor = NULL;
    }
    // 320, 240 is the middle of the 640 x 480 layout.
    const S_FeRect sRect = {320, 240, 32, 32};
    const RwRGBA sWhite = {255, 255, 255, 255};
    FeButton* psCursor = FeCreateTextButton(&sRect, &sWhite, &sWhite, NULL, kCursorId, NULL);
    if (psCursor == NULL)
        return NULL;
    FeButtonSetTexture(psCursor, "cursor");
    FeButtonSetState(psCursor, FES_VISIBLE, true);
    FeButtonSetState(psCursor, FES_ENABLED, true);
    FeButtonSetState(psCursor, FES_DIRTY, true);
    psRoot->mpCursor = psCursor;
    return psCursor;
}

// Changes controls of the sets just loaded, so it must run after every load of them and after
// mpFrameScreen has been set. Controls that are not found are skipped.
void FePatchLoadedScreens(void)
{
    // The main menu's load game (7) and records (5) and the options' hall of fame (6) stay:
    // their screens are built.
    static const int kaaiDisabled[][3] = {{0, 0, 3}, {0, 0, 6}, {5, 0, 2}, {5, 0, 3}, {5, 0, 4}, {5, 0, 7}};
    // Each entry is screen, window, button: {5, 0, 7} is button 7 in window 0 of screen 5.
    for (const int* pi : kaaiDisabled)
        DisableControl(pi[0], pi[1], pi[2]);
    // The type is checked before sText is written, and the phase is cleared before FeLogoHoldTick
    // takes over the button.
    if (FeButton* psLogo = Control(0, 0, 200)) {
        if (psLogo->eType == FEBT_TEXTBUTTON || psLogo->eType == FEBT_IMAGEBUTTON) {
            psLogo->sText.fPhase = 0.0f;
            psLogo->sText.pfnTick = FeLogoHoldTick;
        }
    }
    SetControlText(0, 0, 999, " ");
    if (FeScreen* psMain = FeFindScreen(FeGetRoot()->mpScreenList, 0)) {
        FeWindowSetState(psMain->pWindows, 9, FEWS_SHOWN);
        FeWindowSetState(psMain->pWindows, 10, FEWS_HIDDEN);
        // Square on the main menu now leads to screen 0, the main menu itself.
        SetBindingCommand(psMain->pImps, MsgSquarePress, "fez:MsgSquarePress GoToScreen(0)");
    }
    SetControlText(136, 0, 110, "continue");
    FeScreen* psFrame = FeGetRoot()->mpFrameScreen;
    FeWindow* psFrameWindow = psFrame != NULL && psFrame->pWindows != NULL ? FeFindWindow(psFrame->pWindows, 0) : NULL;
    FeButton* psBack = psFrameWindow != NULL && psFrameWindow->pButtons != NULL
                           ? ListFindButton(psFrameWindow->pButtons, 2)
                           : NULL;
    if (FeImp** ppHandlers = FeButtonGetHandlers(psBack)) {
        // SetBindingCommand needs an existing node, so one is added for MsgXPress first. The list
        // is passed by the address of its head and read again through ppHandlers, since adding may
        // change the head. The handler given here does not stay once the command is set.
        ImpAddImpEx(ppHandlers, MsgXPress, OnMouseOverNoWindow);
        SetBindingCommand(*ppHandlers, MsgXPress, "fez:MsgXPress ScreenGoBack()");
    }
    DisableControl(5, 0, 3);
    // The profile screens' slot buttons follow the card: their window ticks, primed so that
    // the first frame reads it.
    for (int iScreen : {75, 193, 192}) {
        // Each of these screens is looked up on its own, so one that is missing does not stop the
        // others from getting their tick.
        FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, iScreen);
        FeWindow* psWindow = psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
        if (psWindow != NULL) {
            psWindow->fAnimPhase = 2.0f;
            psWindow->pfnTick = UserSelectTick;
        }
    }
    // Button 5 of screen 5 gets a new label, and its X press leads to screen 7. The command
    // changes only if the button already has a binding for that message.
    if (FeButton* psRemap = Control(5, 0, 5)) {
        FeButtonSetText(psRemap, "remap controllers");
        if (FeImp** ppHandlers = FeButtonGetHandlers(psRemap))
            SetBindingCommand(*ppHandlers, MsgXPress, "fez:MsgXPress GoToScreen(7)");
    }
}

void FeLoadFinish(void)
{
    // The menu set goes first because it frees the old screens. The permanent set is then added
    // with no flags; in the other order it would be freed again by the menu set.
    LoadSet(kStringMenuSet, 0, FELOAD_FREE_OLD);
    LoadSet(kStringPermanentSet, 0, 0);
    LogMemoryMarks("Exit");
    FeRoot* psRoot = FeGetRoot();
    // The old screens went with the first load, so the current screen is cleared before anything
    // can use it, and the frame and backdrop screens are looked up again in the new list.
    psRoot->mpCurrentScreen = NULL;
    psRoot->mpFrameScreen = FeFindScreen(psRoot->mpScreenList, 256);
    psRoot->mpBackdropScreen = FeFindScreen(psRoot->mpScreenList, 257);
    SetCurrentScreen(136);
    const E_GameState ePrevious = GameStateGetPrevious();
    // After the promo or credits movie the menus open on 137 instead of 136.
    if (ePrevious == GS_PLAY_QUILLARY_PROMO_MOVIE || ePrevious == GS_PLAY_CREDITS_MOVIE)
        SetCurrentScreen(137);
    // Sent once the final choice is made, so the header message reaches the screen that will be
    // shown.
    FeScreenSendMsg(psRoot->mpCurrentScreen, MsgSetHeader);
    FeResetIdleTimer();
    FePatchLoadedScreens();
}

void FeLoad(void)
{
    char szAltPath[kTextureStreamPathBytes];
    // A path that cannot be built becomes an empty string, which skips the copying below but still
    // goes to the texture stream.
    if (!SettingsJoinRootPath(szAltPath, sizeof(szAltPath), "Bats\\"))
        szAltPath[0] = '\0';
    LogPrintf("(FeLoad) : l_szTextureAltPath : %s\n", szAltPath);
    // The bats the menus show are read from that folder, as the match reads them.
    char szNative[kTextureStreamPathBytes];
    // The tests run in this order because each needs the one before: a path, its native form, then
    // the folder on disk. The images are copied only if all succeed.
    if (szAltPath[0] != '\0' && PlatPathToNative(szAltPath, szNative, sizeof(szNative)) && PlatStorageMakeDir(szNative))
        CopyBatImages(szAltPath);
    TextureStreamSetLoaderDirectory(szAltPath);
    TextureStreamSetLoader(FeReadTexture);
    TextureStreamSetFilterTest(FeTextureFilterTest);
    uint8_t* pucBase = (uint8_t*)MemBlockGetBase();
    if (pucBase != NULL)
        ZarnMemSysInit(pucBase + kPoolOffset, kPoolBytes);
    FeRoot* psRoot = FeGetRoot();
    // Mode 0 makes FeTick use the ordinary menu input instead of IgRouteControllers.
    psRoot->miInGameMenuMode = 0;
    FeListControlSetCellCallback(FeListCellAdjust);
    FeSetShadowFontTest(FeIsNotFlagFont);
    FeSetSliderDrawCallback(FeSliderGradientUV);
    FeFontsReloadFrontEnd();
    LoadBoneSizes();
    // The pads start from their defaults, and the next call puts the profile's maps on top and
    // notes the outcome for the frames to come.
    FeResetPadMaps();
    FeKeepProfileKeyMaps();
    psRoot->mpMousePad = PadFindByDevice(kPadDeviceMouse);
    FeCreateCursor();
    CreditsControlSetup(FeStringsGetString(kLifecycleStringCredits));
    LogMemoryMarks("Enter");
    MatchSetupReset();
    LogPrintf("Previous state - %s\n", GameStateName(GameStateGetPrevious()));
    FeLoadResources();
    FeSet3DButtonTextureCallback(Fe3DButtonMaterialTextureCB);
    // The screens come after the pool, fonts and callbacks set above, and the loading progress is
    // ended only when they are in place.
    FeLoadFinish();
    FeLoadingProgressEnd();
}

void FeExit(void)
{
    CreditsControlShutdown();
    FeReleaseStadiumModel();
    // No reset to the defaults comes before this, so a function whose code is skipped leaves with
    // the entry the menus had on the pad.
    FeApplyProfileKeyMaps();
    ReleaseWorldAndCaches();
}

// Unlike FeExit this leaves the world loaded and the caches unflushed; it releases only what the
// front end holds itself, and takes its camera out of the world if there is one.
void FeShutdown(void)
{
    FeLoadingProgressRelease();
    CreditsControlShutdown();
    FeReleaseStadiumModel();
    FeReleaseBackgroundMovie();
    S_GameEngine* psEngine = theGameEngine();
    FeCameraDestroy(psEngine != NULL ? psEngine->World : NULL);
}

void FeBootEnter(void)
{
    // Filled here but used only at the end, after the image path and the camera are ready for the
    // boot screens. It asks for screen 139 to become the current one.
    static FeLoadRequest s_sRequest;
    FeSetLoadRequest(&s_sRequest, FeStringsGetString(kStringBootSet), 139,
                     FELOAD_MAKE_CURRENT | FELOAD_FRAME | FELOAD_FREE_OLD);
    TextureStreamSetImagePath(FeStringsGetString(kLifecycleStringTextureFolder));
    S_GameEngine* psEngine = theGameEngine();
    FeCameraInit(psEngine != NULL ? psEngine->MainCamera : NULL, psEngine != NULL ? psEngine->World : NULL);
    FeSetup2D();
    Set2DCameraAndMetric();
    FeLoadScreenSet(&s_sRequest);
}

void FeBootExit(void)
{
    // The boot screens share the front-end camera with the menus, so it has to be gone before the
    // menus make theirs.
    ReleaseWorldAndCaches();
}

// ---------------------------------------------------------------------------------------
// One frame

void FeIdleTimerTick(float fSeconds)
{
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    // Time counts only on screen 136. Any other screen, or none, sets the timer back, so coming
    // back to 136 starts the wait afresh. There, a frame of 3 seconds adds 0.02, while one of 0.19
    // adds all of it.
    if (psScreen == NULL || psScreen->usId != 136) {
        FeResetIdleTimer();
        return;
    }
    // A long frame (a load, a stall) counts as a short one.
    g_fFeIdleTimer += fSeconds >= 0.2f ? 0.02f : fSeconds;
}

void FeTextEntryTick(void)
{
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL || (psScreen->usId != kNameEntryScreen && psScreen->usId != kLongNameEntryScreen))
        return;
    // Read only after the screen test, so keys typed on other screens are not taken here. At most
    // one character is handled in a frame.
    const int iChar = PadKeyboardGetChar();
    if (iChar == 0)
        return;
    FeWindow* psWindow = psScreen->pCurrentWindow;
    // Both name screens keep their text in button 21 of the current window; without it the
    // character read is dropped.
    FeButton* psField = psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, 21) : NULL;
    if (psField == NULL)
        return;
    const char* pszText = FeButtonGetText(psField);
    const size_t uLength = pszText != NULL ? strlen(pszText) : 0;
    // Enter is not part of a name and is ignored here, with no sound.
    if (iChar == '\n')
        return;
    // Character 8 is backspace. On an empty field nothing is deleted and event 7 is played instead
    // of event 1.
    if (iChar == 8) {
        if (uLength > 0) {
            FeButtonDeleteChar(psField);
            GameAudioEvent(1);
        } else {
            GameAudioEvent(7);
        }
        return;
    }
    // The limit is 8 characters on screen 76 and 13 on screen 207. With 8 already in the shorter
    // field, a ninth is refused with event 7.
    const size_t uMost = psScreen->usId == kNameEntryScreen ? 8 : 13;
    if (uLength < uMost) {
        FeButtonAppendChar(psField, (char)iChar);
        GameAudioEvent(1);
    } else {
        GameAudioEvent(7);
    }
}

// The menus' frame: the caches, the window's messages, the input (the in-game menus' own in
// their modes), the press-start idle timer and the name fields.
void FeTick(void)
{
    BrushManagerUpdate();
    TextureStreamUpdate();
    AppPumpMessages();
    const int iMode = FeGetRoot()->miInGameMenuMode;
    // In modes 1 and 2 the profile's key maps are not checked, so changes to the pad maps stay
    // until the ordinary menus run again.
    if (iMode == 1 || iMode == 2) {
        IgRouteControllers();
    } else {
        // Runs before the input is read, so a changed profile or pad is in effect in the same
        // frame.
        FeKeepProfileKeyMaps();
        FeInputTick();
    }
    const S_GameEngine* psEngine = theGameEngine();
    // Without an engine the frame counts as 0 seconds: the timer does not advance, but it is still
    // reset away from screen 136.
    FeIdleTimerTick(psEngine != NULL ? psEngine->FrameTime : 0.0f);
    FeTextEntryTick();
}
