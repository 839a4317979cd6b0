// Engine start-up: the game's memory functions, the engine's initialisation with its arena,
// the plugins in their fixed order, the open on the game window, the video-mode choice, the
// start, the image readers and the character-set toolkit.
#include "lib/system/enginestart/enginestart.h"

#include <cstdlib>
#include <cstring>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/plugin/collis/collis.h"
#include "engine/plugin/crowd/crowd.h"
#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/lodatm/lodatm.h"
#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/mipkl/mipkl.h"
#include "engine/plugin/morph/morph.h"
#include "engine/plugin/pvs/pvs.h"
#include "engine/plugin/random/random.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/spline/spline.h"
#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/tool/anim/anim.h"
#include "engine/tool/bmp/bmp.h"
#include "engine/tool/charse/charse.h"
#include "engine/tool/png/png.h"
#include "engine/world/world.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "platform/device/device.h"
#include "platform/os/os.h"

namespace {

// 1.5 MB (1.5 * 1024 * 1024), handed to RwEngineInit as the size of the engine's resource arena.
constexpr uint32_t kResourceArenaBytes = 1572864;
constexpr size_t kScratchBytes = 256;

// The scratch block serves the engine's many small, short-lived allocations without a trip
// to the heap; it is handed out to one caller at a time.
void* g_pScratchBlock = NULL;
// One flag covers the whole block: a 10-byte request occupies it just as a 256-byte one does,
// until engineFree or engineRealloc gives it back.
int32_t g_bScratchInUse = 0;

int32_t g_iNoModeMatched = 1;
int32_t g_iGpuVendorId = -1;
int32_t g_iGpuDeviceId = -1;

// The box of the empty world, engine units on each axis.
constexpr float kEmptyWorldExtent = 1000.0f;

// RwBBox as the world library takes it: the maximum corner, then the minimum.
struct S_WorldBox {
    RwV3d sSup;
    RwV3d sInf;
};

// Passes the block through unchanged, so the heap paths below can wrap their result in it. A NULL
// is logged with a heap survey and still returned, leaving the caller to handle the failure.
void* CheckAllocation(void* pBlock, size_t uSize)
{
    if (pBlock == NULL) {
        LogPrintf("Failed on attempted allocation of %d with %d in use. We're fragmented or out of memory.\n",
                  (int)uSize, 0);
        engineMemoryDump();
    }
    return pBlock;
}

}  // namespace

RwMemoryFunctions* engineInstallMemoryFunctions(RwMemoryFunctions* psFunctions)
{
    // A repeated install keeps the block it already has. Clearing the flag declares the block
    // free, so no caller may still be holding it at that moment.
    if (g_pScratchBlock == NULL)
        g_pScratchBlock = malloc(kScratchBytes);
    g_bScratchInUse = 0;
    if (psFunctions != NULL) {
        psFunctions->pfnAlloc = engineMalloc;
        psFunctions->pfnFree = engineFree;
        psFunctions->pfnRealloc = engineRealloc;
        psFunctions->pfnCalloc = engineCalloc;
    }
    return psFunctions;
}

void* engineMalloc(size_t uSize)
{
    // If two 100-byte blocks are live at once, the first is the scratch block and the second comes
    // from the heap. The heap also serves small requests when the scratch block could not be
    // allocated.
    if (uSize <= kScratchBytes && g_pScratchBlock != NULL && !g_bScratchInUse) {
        g_bScratchInUse = 1;
        return g_pScratchBlock;
    }
    return CheckAllocation(malloc(uSize), uSize);
}

void engineFree(void* pBlock)
{
    if (pBlock == NULL)
        return;
    // The scratch block is recognised by its address and only marked free. Passing it to free()
    // would leave g_pScratchBlock pointing at released memory that engineMalloc would hand out
    // again.
    if (pBlock == g_pScratchBlock) {
        g_bScratchInUse = 0;
        return;
    }
    free(pBlock);
}

void* engineRealloc(void* pBlock, size_t uSize)
{
    if (pBlock != NULL && pBlock == g_pScratchBlock) {
        // The scratch block never goes through the heap's reallocation: its contents move to
        // a heap block and the scratch block becomes free, so it stays where the module
        // expects it and the caller's new pointer is an ordinary heap block.
        void* pMoved = CheckAllocation(malloc(uSize ? uSize : 1), uSize);
        // As with realloc, a failure leaves the old block valid and still owned by the caller, so
        // the in-use flag stays set.
        if (pMoved == NULL)
            return NULL;
        // The size first asked for is not recorded, so the copy is bounded by the block itself:
        // growing to 1000 bytes copies 256, shrinking to 40 copies 40.
        memcpy(pMoved, g_pScratchBlock, uSize < kScratchBytes ? uSize : kScratchBytes);
        g_bScratchInUse = 0;
        return pMoved;
    }
    // A NULL block lands here too, and realloc then acts as malloc, so such a request gets a heap
    // block even while the scratch block is free.
    return CheckAllocation(realloc(pBlock, uSize), uSize);
}

void* engineCalloc(size_t uCount, size_t uSize)
{
    return CheckAllocation(calloc(uCount, uSize), uCount * uSize);
}

void engineReleaseScratchBlock(void)
{
    // Any scratch allocation must have been given back before this, because engineFree can no
    // longer recognise its address once the pointer is cleared. Later small requests go to the
    // heap until the next install.
    free(g_pScratchBlock);
    g_pScratchBlock = NULL;
    g_bScratchInUse = 0;
}

void engineMemoryDump(void)
{
    // Static, to keep the thousand pointers off the stack.
    static void* s_apBlocks[1000];
    LogPrintf(" -----------------------------------\n");
    // Sizes double from 4096 to 1048576 bytes. Each round frees its blocks before the next, so the
    // counts are independent and do not add up. Plain malloc is used because a failure is the
    // expected end of a round, and CheckAllocation would call back into this dump.
    for (int iShift = 12; iShift <= 20; iShift++) {
        const size_t uSize = (size_t)1 << iShift;
        int iHeld = 0;
        while (iHeld < 1000) {
            void* pBlock = malloc(uSize);
            if (pBlock == NULL)
                break;
            s_apBlocks[iHeld++] = pBlock;
        }
        LogPrintf(" | allocated  %3d  of size %7d |\n", iHeld, (int)uSize);
        while (iHeld > 0)
            free(s_apBlocks[--iHeld]);
    }
    LogPrintf(" -----------------------------------\n");
}

int engineRegisterPlugins(void)
{
    // The order fixes where every plugin's data lies inside the engine's objects.
    return RpWorldPluginAttach() && RtAnimInitialize() && RpHAnimPluginAttach() && RpSkinPluginAttach() &&
           RpTeamPluginAttach() && RpCrowdPluginAttach() && RpLODAtomicPluginAttach() && RpPVSPluginAttach() &&
           RpCollisionPluginAttach() && RpSplinePluginAttach() && RpRandomPluginAttach() && RpMorphPluginAttach() &&
           RpMipmapKLPluginAttach() && RpMatFXPluginAttach();
}

int engineSelectVideoMode(int iWidth, int iHeight, int iDepth, int iRefresh)
{
    if (RwEngineGetNumSubSystems() <= 0 || !RwEngineSetSubSystem(RwEngineGetCurrentSubSystem()))
        return 0;

    int iChosen = 0;
    const int iModes = RwEngineGetNumVideoModes();
    for (int i = 0; i < iModes; i++) {
        RwVideoMode sMode;
        if (RwEngineGetVideoModeInfo(&sMode, i) == NULL)
            continue;
        LogPrintf("Video Mode %d: %dx%dx%d %s\n", i, sMode.iWidth, sMode.iHeight, sMode.iDepth,
                  (sMode.iFlags & rwVIDEOMODEEXCLUSIVE) ? "(EXCLUSIVE)" : "");
        // The refresh rate is not part of the match. If modes 3 and 7 both fit the wanted size and
        // depth, iChosen ends as 7; if none fits, it stays 0 and the driver is given no rate.
        if (sMode.iWidth == iWidth && sMode.iHeight == iHeight && sMode.iDepth == iDepth) {
            // A later match replaces an earlier one.
            g_usDisplayWidth = (uint16_t)iWidth;
            g_usDisplayHeight = (uint16_t)iHeight;
            g_iNoModeMatched = 0;
            RwD3D8EngineSetRefreshRate((RwUInt32)iRefresh);
            iChosen = i;
        }
    }
    if (!RwEngineSetVideoMode(iChosen))
        return 0;

    RwVideoMode sCurrent;
    // Asks the engine which mode is now current instead of repeating the choice, so the log shows
    // wanted and actual values side by side.
    if (RwEngineGetVideoModeInfo(&sCurrent, RwEngineGetCurrentVideoMode()) != NULL)
        LogPrintf("Video mode for %dx%dx%d: %d: %dx%dx%d %s\n", iWidth, iHeight, iDepth, iChosen, sCurrent.iWidth,
                  sCurrent.iHeight, sCurrent.iDepth, (sCurrent.iFlags & rwVIDEOMODEEXCLUSIVE) ? "(EXCLUSIVE)" : "(WINDOW)");
    if (g_hAppWindow != NULL) {
        PlatShowWindow(g_hAppWindow, PLAT_SW_SHOW);
        PlatUpdateWindow(g_hAppWindow);
        PlatSetFocus(g_hAppWindow);
    }
    return 1;
}

int engineStart(int iWidth, int iHeight, int iDepth, int iRefresh)
{
    RwMemoryFunctions sMemoryFunctions;
    // The record must be filled before RwEngineInit, which takes the functions from it.
    engineInstallMemoryFunctions(&sMemoryFunctions);
    if (!RwEngineInit(&sMemoryFunctions, 0, kResourceArenaBytes)) {
        LogPrintf(" - Unable to initialize.\n");
        return 0;
    }

    LogPrintf("Registering Plugins\n");
    // Plugins extend the engine's objects, so they must be attached after RwEngineInit and before
    // RwEngineOpen.
    if (!engineRegisterPlugins())
        return 0;

    RwEngineOpenParams sOpenParams;
    sOpenParams.pDisplayID = g_hAppWindow;
    // Nothing is open yet on this path, so only the initialisation is undone; later failures close
    // the engine before terminating it.
    if (!RwEngineOpen(&sOpenParams)) {
        RwEngineTerm();
        return 0;
    }

    DetectGpuVendor();

    if (PadInit(g_hAppInstance, g_hAppWindow) == NULL) {
        LogPrintf(" - Bad pad open\n");
        RwEngineClose();
        RwEngineTerm();
        return 0;
    }

    // The mode has to be chosen between open and start: the open engine supplies the list of
    // modes, and RwEngineStart brings the device up in the selected one.
    engineSelectVideoMode(iWidth, iHeight, iDepth, iRefresh);

    S_PlatRect sClient = {0, 0, 0, 0};
    if (g_hAppWindow != NULL)
        PlatGetClientRect(g_hAppWindow, &sClient);
    if (!RwEngineStart()) {
        LogPrintf(" - Unable to start the engine.\n");
        RwError sError = {0, 0};
        // The error is fetched before the engine is closed and kept in a local, so that it can
        // still be logged after the teardown.
        RwErrorGet(&sError);
        RwEngineClose();
        RwEngineTerm();
        LogPrintf("RwEngineStart 0 Failed: %d, plugin: %d\n", sError.iErrorCode, sError.iPluginID);
        return 0;
    }

    // Only readers are registered; the NULL is the place of the writer.
    if (!RwImageRegisterImageFormat("bmp", RtBMPImageRead, NULL) ||
        !RwImageRegisterImageFormat("png", RtPNGImageRead, NULL))
        return 0;

    // The engine is running by now, so the teardown needs all three steps, in the reverse order of
    // start-up.
    if (!RtCharsetOpen()) {
        RwEngineStop();
        RwEngineClose();
        RwEngineTerm();
        return 0;
    }
    return 1;
}

void engineCreateEmptyWorld(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    // Set before the world is created, so the record has its clear colour even if that fails.
    psEngine->ClearColour = S_GameColour{56, 86, 25, 255};
    S_WorldBox sBox = {{kEmptyWorldExtent, kEmptyWorldExtent, kEmptyWorldExtent},
                       {-kEmptyWorldExtent, -kEmptyWorldExtent, -kEmptyWorldExtent}};
    // The cast relies on S_WorldBox having the layout of RwBBox. The box is a cube 2000 units on a
    // side, centred on the origin.
    psEngine->World = RpWorldCreate(reinterpret_cast<RwBBox*>(&sBox));
    if (psEngine->World == NULL)
        LogPrintf(" - Error, unable to create empty world.\n");
}

void DetectGpuVendor(void)
{
    // A Direct3D object of its own, used just for this query and released at the end, so detection
    // does not depend on the engine's device.
    IDirect3D8* psD3D = Direct3DCreate8(D3D_SDK_VERSION);
    if (psD3D == NULL)
        return;
    const uint32_t uAdapters = psD3D->pFuncs->GetAdapterCount(psD3D);
    for (uint32_t uAdapter = 0; uAdapter < uAdapters; uAdapter++) {
        D3DADAPTER_IDENTIFIER8 sIdentifier;
        // An adapter that does not answer is skipped without touching the ids: if adapter 0
        // answers and adapter 1 fails, those of adapter 0 remain.
        if (D3DFailed(psD3D->pFuncs->GetAdapterIdentifier(psD3D, uAdapter, 0, &sIdentifier)))
            continue;
        g_iGpuVendorId = (int32_t)sIdentifier.VendorId;
        g_iGpuDeviceId = (int32_t)sIdentifier.DeviceId;
        LogPrintf("vendor=%d  device=%d\n", g_iGpuVendorId, g_iGpuDeviceId);
    }
    psD3D->pFuncs->Release(psD3D);
}

int32_t GetGpuVendor(void)
{
    return g_iGpuVendorId;
}

// Stored together with the vendor id, so both describe the same adapter; -1 until one has
// answered.
int32_t GetGpuDevice(void)
{
    return g_iGpuDeviceId;
}

int32_t engineNoModeMatched(void)
{
    return g_iNoModeMatched;
}
