// The device system: the adapter object and the device, the choice of adapter and video
// mode, the device's creation parameters, the standard-function table handed to the core,
// and the processor-dependent floating-point set-up.
#include <cstring>
#include <xmmintrin.h>

#include "engine/driver/common/common.h"
#include "engine/driver/d3d8/d3d8.h"
#include "platform/os/os.h"

namespace {

// Answers the core's device requests through RwD3D8System, which passes them to helpers that share
// the record g_sState. Open has to come first, because it creates the adapter object that the mode
// and adapter requests depend on. The choice of adapter, video mode, refresh rate and
// multisampling is merely recorded in g_sState, and RwD3D8DeviceCreate turns those values into a
// device on the start request. FinalizeStart then sets the floating-point state, Stop takes down
// the device and what hangs on it, and Close gives up the adapter object.
RwD3D8DeviceState g_sState = {
    nullptr, nullptr, nullptr,
    0, D3DDEVTYPE_HAL, {}, 0,
    {0, 0, 0, D3DFMT_UNKNOWN}, 0, 0, 0,
    nullptr, 0,
    FALSE, {}, 0, FALSE,
    nullptr, nullptr,
    FALSE, FALSE,
    1, 1, kRwD3D8RefreshNotSet,
    FALSE, FALSE, FALSE, FALSE,
};

// The register request copies this block into the caller's memory, while RwD3D8DeviceGetHandle
// returns the address of this very instance. A change made here after registration therefore does
// not reach a copy already handed out.
RwDevice g_sDeviceBlock = {
    1.0f,
    RwD3D8System,
    0.0f,
    1.0f,
    RwD3D8RWSetRenderState,
    RwD3D8RWGetRenderState,
    RwD3D8Im2DRenderLine,
    RwD3D8Im2DRenderTriangle,
    RwD3D8Im2DRenderPrimitive,
    RwD3D8Im2DRenderIndexedPrimitive,
    {nullptr, nullptr, nullptr, nullptr},
};

// Null before Open and after Close. Callers dereference the result at once, so pD3D has to be
// tested before a path that leads here, as RwD3D8System does for the mode and adapter requests.
IDirect3D8* D3D() { return g_sState.pD3D; }


// Open sets iModeFlags to 0, so the driver counts as windowed until UseVideoMode picks an entry
// that carries the exclusive flag.
bool IsWindowed() { return !(g_sState.iModeFlags & rwVIDEOMODEEXCLUSIVE); }

// The highest multisampling level (2 to 16) the current format and windowing accept; a
// failing level below a passing one does not stop the scan.
void MultiSamplingScan() {
    // Both the limit and the chosen level fall back to 1. Since UseVideoMode and SetSubSystem run
    // this scan, a level picked with RwD3D8EngineSetMultiSamplingLevels has to be set after the
    // mode and adapter are chosen, or it is lost.
    g_sState.uMaxMultiSamplingLevels = 1;
    g_sState.uMultiSamplingLevels = 1;
    for (RwUInt32 uLevel = 2; uLevel <= 16; uLevel++) {
        // The answer depends on the adapter, the format and the windowing, so all three must
        // already be in g_sState when the scan runs. That is why Open, UseVideoMode and
        // SetSubSystem call it after they have stored them.
        const int32_t iResult = D3D()->pFuncs->CheckDeviceMultiSampleType(
            D3D(), g_sState.uAdapter, g_sState.eDeviceType, g_sState.sDisplayMode.Format, IsWindowed() ? 1 : 0,
            (D3DMULTISAMPLE_TYPE)uLevel);
        if (D3DSucceeded(iResult)) {
            g_sState.uMaxMultiSamplingLevels = uLevel;
        }
    }
}

// The count goes to zero together with the pointer, so no index passes the range checks against a
// list that is gone. EnsureModeList builds the list again on the next request.
void FreeModeList() {
    if (g_sState.pasModes) {
        RwFree(g_sState.pasModes);
        g_sState.pasModes = nullptr;
    }
    g_sState.iModeCount = 0;
}

// The desktop mode first when the adapter can render into a window, then one full-screen
// mode per width, height and format, carrying the highest refresh rate listed for it.
RwBool BuildModeList() {
    // The upper bound: every mode of the adapter plus one entry for the desktop. Merged duplicates
    // leave part of it unused, which the shrink at the end gives back.
    const RwUInt32 uEntries = g_sState.uAdapterModeCount + 1;
    RwD3D8VideoMode* pasModes = g_sState.pasModes
                                    ? (RwD3D8VideoMode*)RwRealloc(g_sState.pasModes, sizeof(RwD3D8VideoMode) * uEntries)
                                    : (RwD3D8VideoMode*)RwMalloc(sizeof(RwD3D8VideoMode) * uEntries);
    // On failure pasModes and iModeCount in g_sState are left as they were.
    if (!pasModes) {
        RwErrorRaise(0, E_RW_NOMEM);
        return FALSE;
    }
    g_sState.pasModes = pasModes;
    RwInt32 iCount = 0;

    D3DDISPLAYMODE sDesktop = {0, 0, 0, D3DFMT_UNKNOWN};
    D3D()->pFuncs->GetAdapterDisplayMode(D3D(), g_sState.uAdapter, &sDesktop);
    // Entry 0 is written in any case but counts only when iCount becomes 1 below. Otherwise iCount
    // stays 0 and the first full-screen mode overwrites it.
    pasModes[0] = {(RwInt32)sDesktop.Width, (RwInt32)sDesktop.Height, sDesktop.RefreshRate, sDesktop.Format, 0};
    RwInt32 iFirstFullScreen = 0;
    // A depth of 0 means a desktop format that RwD3D8DepthOfFormat does not know, and then no
    // windowed entry is offered.
    if (RwD3D8DepthOfFormat(sDesktop.Format) != 0 && (g_sState.sCaps.Caps2 & D3DCAPS2_CANRENDERWINDOWED)) {
        iCount = 1;
        iFirstFullScreen = 1;
    }

    for (RwUInt32 uMode = 0; uMode < g_sState.uAdapterModeCount; uMode++) {
        D3DDISPLAYMODE sMode;
        // A mode that cannot be read is skipped, so positions in this list are not the adapter's
        // own mode numbers.
        if (D3DFailed(D3D()->pFuncs->EnumAdapterModes(D3D(), g_sState.uAdapter, uMode, &sMode))) {
            continue;
        }
        RwBool bDuplicate = FALSE;
        // The windowed entry never merges with a full-screen mode; without one, entry 0 is
        // a full-screen mode like the others and must not come back as a duplicate.
        for (RwInt32 i = iFirstFullScreen; i < iCount; i++) {
            RwD3D8VideoMode& sEntry = pasModes[i];
            // With 640x480 at 60 Hz, 640x480 at 75 Hz and 800x600 at 60 Hz, all in one format, and
            // a windowed desktop entry, four entries are allocated and three are used: the
            // desktop, 640x480 at 75 Hz and 800x600 at 60 Hz.
            if (sEntry.iWidth == (RwInt32)sMode.Width && sEntry.iHeight == (RwInt32)sMode.Height &&
                sEntry.eFormat == sMode.Format) {
                if (sMode.RefreshRate > sEntry.uRefreshRate) {
                    sEntry.uRefreshRate = sMode.RefreshRate;
                }
                bDuplicate = TRUE;
                break;
            }
        }
        if (!bDuplicate) {
            pasModes[iCount++] = {(RwInt32)sMode.Width, (RwInt32)sMode.Height, sMode.RefreshRate, sMode.Format,
                                  rwVIDEOMODEEXCLUSIVE};
        }
    }

    if ((RwUInt32)iCount < uEntries && iCount > 0) {
        RwD3D8VideoMode* pasShrunk = (RwD3D8VideoMode*)RwRealloc(pasModes, sizeof(RwD3D8VideoMode) * iCount);
        // If the shrink fails, the larger block stays in g_sState.pasModes and remains usable. If
        // it succeeds, the local pasModes may point at freed memory, so nothing after this may use
        // it.
        if (pasShrunk) {
            g_sState.pasModes = pasShrunk;
        }
    }
    g_sState.iModeCount = iCount;
    return TRUE;
}

// The list is built on first use and kept until FreeModeList. SetSubSystem calls BuildModeList
// directly instead, because a list that exists would belong to the previous adapter.
RwBool EnsureModeList() { return g_sState.pasModes ? TRUE : BuildModeList(); }

// Open: the adapter object, the first adapter that gives its capabilities, its desktop
// mode, the multisampling scan and the processor features.
RwBool Open(void* pInOut) {
    RwEngineOpenParams* psParams = (RwEngineOpenParams*)pInOut;
    // The window may be null. It becomes the device window in RwD3D8DeviceCreate and the window
    // that Focus shows or hides.
    g_sState.pWindow = psParams ? psParams->pDisplayID : nullptr;
    g_sState.pD3D = Direct3DCreate8(D3D_SDK_VERSION);
    if (!g_sState.pD3D) {
        return FALSE;
    }
    const RwUInt32 uAdapters = D3D()->pFuncs->GetAdapterCount(D3D());
    g_sState.uAdapter = 0;
    g_sState.eDeviceType = D3DDEVTYPE_HAL;
    // The loop stops at the first adapter whose capabilities can be read and leaves them in sCaps
    // as a by-product. If none answers, uAdapter ends equal to uAdapters, and the adapter object
    // is released again before Open fails.
    while (g_sState.uAdapter < uAdapters &&
           D3DFailed(D3D()->pFuncs->GetDeviceCaps(D3D(), g_sState.uAdapter, g_sState.eDeviceType, &g_sState.sCaps))) {
        g_sState.uAdapter++;
    }
    if (g_sState.uAdapter >= uAdapters) {
        D3D()->pFuncs->Release(D3D());
        g_sState.pD3D = nullptr;
        return FALSE;
    }
    g_sState.uAdapterModeCount = D3D()->pFuncs->GetAdapterModeCount(D3D(), g_sState.uAdapter);
    D3D()->pFuncs->GetAdapterDisplayMode(D3D(), g_sState.uAdapter, &g_sState.sDisplayMode);
    g_sState.iDisplayDepth = RwD3D8DepthOfFormat(g_sState.sDisplayMode.Format);
    // Flags of 0 mean a window on the desktop mode just read. This has to be set before
    // MultiSamplingScan, which asks for windowed or full-screen support according to it.
    g_sState.iModeFlags = 0;
    g_sState.iCurrentMode = 0;
    MultiSamplingScan();
    // The SSE flag decides later whether the flush-to-zero control may be touched at all.
    g_sState.bCpuMMX = RwCpuHasMMX();
    g_sState.bCpuSSE = RwCpuHasSSE();
    g_sState.bCpuSSE2 = RwCpuHasSSE2();
    g_sState.bCpu3DNow = RwCpuHas3DNow();
    return TRUE;
}

// Frees the mode list and the adapter object but not a device, which is released by Stop, so Stop
// belongs before Close. The null test and the reset of pD3D make a second call harmless.
RwBool Close() {
    FreeModeList();
    if (g_sState.pD3D) {
        D3D()->pFuncs->Release(D3D());
        g_sState.pD3D = nullptr;
    }
    return TRUE;
}

// Flush-to-zero makes SSE operations return zero in place of denormal results, which are slow to
// compute. The setting lives in the MXCSR register of the calling thread and needs a processor
// with SSE, so both callers test bCpuSSE first.
void SetFlushToZero(bool bOn) {
    _MM_SET_FLUSH_ZERO_MODE(bOn ? _MM_FLUSH_ZERO_ON : _MM_FLUSH_ZERO_OFF);
}

// Undoes the start in an order set by who refers to whom: first the processor state and the
// caches, then the device's bindings, then the resources, and the device last. It copes with a
// null device, in which case the calls on the device are skipped.
RwBool Stop() {
    IDirect3DDevice8* pDevice = g_sState.pDevice;
    // Clearing this lets UseVideoMode accept a new mode, which it refuses while the device is
    // started.
    g_sState.bStarted = FALSE;
    FreeModeList();
    RwFpuRestoreControlWord();
    if (g_sState.bCpuSSE) {
        SetFlushToZero(false);
    }
    RwD3D8DrawStateCachesClose();
    if (pDevice) {
        // The device holds a reference to each bound texture, stream and index buffer. Unbinding
        // them from the eight texture stages and stream 0 lets the releases below really free
        // those objects.
        for (RwUInt32 uStage = 0; uStage < 8; uStage++) {
            pDevice->pFuncs->SetTexture(pDevice, uStage, nullptr);
        }
        pDevice->pFuncs->SetStreamSource(pDevice, 0, nullptr, 0);
        pDevice->pFuncs->SetIndices(pDevice, nullptr, 0);
    }
    RwD3D8RasterClose();
    // This returns the shared buffers to the pool, and RwD3D8DeviceResourcesClose then releases
    // the pool's buffers. That call fetches the device from g_sState to delete the shaders, so
    // pDevice must stay set until after it.
    RwD3D8DynamicVertexBuffersRelease();
    RwD3D8Im2DClose();
    RwD3D8DeviceResourcesClose();
    if (pDevice) {
        pDevice->pFuncs->Release(pDevice);
        g_sState.pDevice = nullptr;
    }
    // These two pointers carry no reference of their own, so they are stale once the device is
    // gone.
    g_sState.pBackBuffer = nullptr;
    g_sState.pDepthStencil = nullptr;
    g_sState.bInScene = FALSE;
    g_sState.pCurrentCamera = nullptr;
    return TRUE;
}

// Runs on its own request after the start. Stop restores the control word and turns flush-to-zero
// off again, so the two functions have to change together.
RwBool FinalizeStart() {
    RwFpuForceSinglePrecision();
    if (g_sState.bCpuSSE) {
        SetFlushToZero(true);
    }
    // The portable routines are the ones for every processor; the other features are only
    // recorded.
    RwMatrixSetMultiplyFunction(RwMatrixMultiplyPortable);
    RwV3dSetTransformFunctions(RwV3dTransformPointsPortable, RwV3dTransformVectorsPortable);
    return TRUE;
}

// Fails on a null record, an index outside the list or a list that cannot be built. The depth
// comes from the format and is 0 for one that RwD3D8DepthOfFormat does not know.
RwBool GetVideoModeInfo(RwVideoMode* psMode, RwInt32 iIndex) {
    if (!psMode || !EnsureModeList() || iIndex < 0 || iIndex >= g_sState.iModeCount) {
        return FALSE;
    }
    const RwD3D8VideoMode& sEntry = g_sState.pasModes[iIndex];
    memset(psMode, 0, sizeof *psMode);
    psMode->iWidth = sEntry.iWidth;
    psMode->iHeight = sEntry.iHeight;
    psMode->iDepth = RwD3D8DepthOfFormat(sEntry.eFormat);
    psMode->iFlags = sEntry.iFlags;
    psMode->iRefRate = (RwInt32)sEntry.uRefreshRate;
    return TRUE;
}

// Records the mode for the next start and sends nothing to Direct3D beyond the multisampling
// queries. It is refused while the device runs, because the present parameters are read from these
// fields only when the device is created.
RwBool UseVideoMode(RwInt32 iIndex) {
    if (g_sState.bStarted || !EnsureModeList() || iIndex < 0 || iIndex >= g_sState.iModeCount) {
        return FALSE;
    }
    const RwD3D8VideoMode& sEntry = g_sState.pasModes[iIndex];
    g_sState.iCurrentMode = iIndex;
    g_sState.sDisplayMode = {(RwUInt32)sEntry.iWidth, (RwUInt32)sEntry.iHeight, sEntry.uRefreshRate, sEntry.eFormat};
    g_sState.iModeFlags = sEntry.iFlags;
    g_sState.iDisplayDepth = RwD3D8DepthOfFormat(sEntry.eFormat);
    MultiSamplingScan();
    return TRUE;
}

// Acts on the window in exclusive mode alone: a nonzero iFocus restores it, zero hides it. In
// windowed mode the call succeeds without doing anything, and without a device it fails.
RwBool Focus(RwInt32 iFocus) {
    if (!g_sState.pDevice) {
        return FALSE;
    }
    if ((g_sState.iModeFlags & rwVIDEOMODEEXCLUSIVE) && g_sState.pWindow) {
        PlatShowWindow((PlatWindow*)g_sState.pWindow, iFocus ? PLAT_SW_RESTORE : PLAT_SW_HIDE);
    }
    return TRUE;
}

RwBool GetSubSystemInfo(RwSubSystemInfo* psInfo, RwInt32 iIndex) {
    D3DADAPTER_IDENTIFIER8 sIdentifier;
    // The upper bound of the index is left to Direct3D, whose identifier query fails for an
    // adapter that does not exist. D3DENUM_NO_WHQL_LEVEL leaves out the driver certification
    // lookup, which can be slow.
    if (!psInfo || iIndex < 0 ||
        D3DFailed(D3D()->pFuncs->GetAdapterIdentifier(D3D(), (RwUInt32)iIndex, D3DENUM_NO_WHQL_LEVEL, &sIdentifier))) {
        return FALSE;
    }
    // The adapter's description may be far longer than the record's name.
    sIdentifier.Description[sizeof sIdentifier.Description - 1] = '\0';
    // Copying at most one byte less than the array holds leaves the last byte free for the
    // terminator, which is needed when the description is longer than the name.
    RwEngineInstance->sStringFuncs.pfnStrncpy(psInfo->szName, sIdentifier.Description, sizeof psInfo->szName - 1);
    psInfo->szName[sizeof psInfo->szName - 1] = '\0';
    return TRUE;
}

// Moves the choice to another adapter and takes over its mode count and desktop mode. The list is
// rebuilt at once, so indices obtained before this call no longer describe the same modes.
RwBool SetSubSystem(RwInt32 iIndex) {
    if (iIndex < 0 || (RwUInt32)iIndex >= D3D()->pFuncs->GetAdapterCount(D3D())) {
        return FALSE;
    }
    g_sState.uAdapter = (RwUInt32)iIndex;
    g_sState.uAdapterModeCount = D3D()->pFuncs->GetAdapterModeCount(D3D(), g_sState.uAdapter);
    D3D()->pFuncs->GetAdapterDisplayMode(D3D(), g_sState.uAdapter, &g_sState.sDisplayMode);
    g_sState.iDisplayDepth = RwD3D8DepthOfFormat(g_sState.sDisplayMode.Format);
    if (!BuildModeList()) {
        return FALSE;
    }
    MultiSamplingScan();
    return TRUE;
}

// Two questions must both be answered with yes: whether the format can serve as a depth-stencil
// surface at all, and whether it can be paired with a render target in the format of sDisplayMode.
bool DepthFormatPasses(D3DFORMAT eDesktop, D3DFORMAT eCandidate) {
    return D3DSucceeded(D3D()->pFuncs->CheckDeviceFormat(D3D(), g_sState.uAdapter, g_sState.eDeviceType, eDesktop,
                                                         D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, eCandidate)) &&
           D3DSucceeded(D3D()->pFuncs->CheckDepthStencilMatch(D3D(), g_sState.uAdapter, g_sState.eDeviceType,
                                                              eDesktop, g_sState.sDisplayMode.Format, eCandidate));
}

}  // namespace

RwD3D8DeviceState* RwD3D8GetDeviceState(void) { return &g_sState; }

// Gives the bits a pixel occupies, so X1R5G5B5 counts as 16 although 15 bits carry colour. The
// result 0 means an unsupported format, and BuildModeList relies on that to leave out the windowed
// entry.
RwInt32 RwD3D8DepthOfFormat(D3DFORMAT eFormat) {
    switch (eFormat) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 32;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
        return 16;
    default:
        return 0;
    }
}

IDirect3DDevice8* RwD3D8GetCurrentD3DDevice(void) { return g_sState.pDevice; }

RwDevice* RwD3D8DeviceGetHandle(void) { return &g_sDeviceBlock; }

RwBool RwD3D8DeviceRegisterPlugin(void) { return RwD3D8RasterPluginAttach(); }

// Points at the live record, whose contents Open and RwD3D8DeviceCreate overwrite.
const D3DCAPS8* RwD3D8GetCaps(void) { return &g_sState.sCaps; }

RwUInt32 RwD3D8EngineGetMaxMultiSamplingLevels(void) { return g_sState.uMaxMultiSamplingLevels; }

// Clamps the request to the scanned maximum and then steps down to a level the device accepts,
// since levels below the maximum may fail. With a maximum of 8 and a request for 6, if 6 and 5
// fail and 4 passes, the result is 4. The value takes effect at the next device creation.
void RwD3D8EngineSetMultiSamplingLevels(RwUInt32 uLevels) {
    if (uLevels <= 1 || !g_sState.pD3D) {
        g_sState.uMultiSamplingLevels = 1;
        return;
    }
    RwUInt32 uLevel = uLevels < g_sState.uMaxMultiSamplingLevels ? uLevels : g_sState.uMaxMultiSamplingLevels;
    while (uLevel > 1 && D3DFailed(D3D()->pFuncs->CheckDeviceMultiSampleType(
                             D3D(), g_sState.uAdapter, g_sState.eDeviceType, g_sState.sDisplayMode.Format,
                             IsWindowed() ? 1 : 0, (D3DMULTISAMPLE_TYPE)uLevel))) {
        uLevel--;
    }
    g_sState.uMultiSamplingLevels = uLevel;
}

// Keeps the rate if the adapter lists it, and otherwise takes the nearest lower one. If 60, 75 and
// 85 Hz are listed, a request for 80 gives 75, and a request for 50 gives 0, which Direct3D reads
// as the default rate. Before Open the value is stored unchecked.
void RwD3D8EngineSetRefreshRate(RwUInt32 uRefreshRate) {
    g_sState.uRefreshRate = uRefreshRate;
    if (uRefreshRate == 0 || !g_sState.pD3D) {
        return;
    }
    RwUInt32 uBelow = 0;
    const RwUInt32 uModes = D3D()->pFuncs->GetAdapterModeCount(D3D(), g_sState.uAdapter);
    for (RwUInt32 uMode = 0; uMode < uModes; uMode++) {
        D3DDISPLAYMODE sMode;
        if (D3DFailed(D3D()->pFuncs->EnumAdapterModes(D3D(), g_sState.uAdapter, uMode, &sMode))) {
            continue;
        }
        if (sMode.RefreshRate == uRefreshRate) {
            return;
        }
        if (sMode.RefreshRate < uRefreshRate && sMode.RefreshRate > uBelow) {
            uBelow = sMode.RefreshRate;
        }
    }
    g_sState.uRefreshRate = uBelow;
}

// Fills the present parameters from g_sState, creates the device and then opens the parts of the
// driver that need one. It returns FALSE before any of those parts is opened if the adapter object
// is missing or the creation fails.
RwBool RwD3D8DeviceCreate(void) {
    if (!g_sState.pD3D) {
        return FALSE;
    }
    D3DDISPLAYMODE sDesktop = {0, 0, 0, D3DFMT_UNKNOWN};
    D3D()->pFuncs->GetAdapterDisplayMode(D3D(), g_sState.uAdapter, &sDesktop);
    D3DPRESENT_PARAMETERS& sParams = g_sState.sPresentParams;
    memset(&sParams, 0, sizeof sParams);
    sParams.BackBufferCount = 1;

    if (g_sState.iModeFlags & rwVIDEOMODEEXCLUSIVE) {
        sParams.BackBufferWidth = g_sState.sDisplayMode.Width;
        sParams.BackBufferHeight = g_sState.sDisplayMode.Height;
        sParams.BackBufferFormat = g_sState.sDisplayMode.Format;
        sParams.Windowed = FALSE;
        // Compared unsigned: "not set" is the largest value, so the mode's own rate wins.
        sParams.FullScreen_RefreshRateInHz = g_sState.sDisplayMode.RefreshRate < g_sState.uRefreshRate
                                                 ? g_sState.sDisplayMode.RefreshRate
                                                 : g_sState.uRefreshRate;
        sParams.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        sParams.SwapEffect = D3DSWAPEFFECT_FLIP;
    } else {
        sParams.Windowed = TRUE;
        sParams.BackBufferFormat = sDesktop.Format;
        // A window without area gets a one-pixel buffer; otherwise 0 asks for its client size.
        S_PlatRect sRect = {0, 0, 0, 0};
        if (g_sState.pWindow) {
            PlatGetClientRect((PlatWindow*)g_sState.pWindow, &sRect);
        }
        // Each axis is decided by itself: a client area 0 wide and 300 high asks for a width of 1
        // and a height of 0, and Direct3D replaces the 0 with the client height.
        sParams.BackBufferWidth = (sRect.right - sRect.left) == 0 ? 1 : 0;
        sParams.BackBufferHeight = (sRect.bottom - sRect.top) == 0 ? 1 : 0;
        sParams.SwapEffect = D3DSWAPEFFECT_COPY;
    }

    sParams.EnableAutoDepthStencil = TRUE;
    static const D3DFORMAT kDepth32[4] = {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32, D3DFMT_D24X8};
    bool bFound = false;
    // Takes the first format that passes, so the order is the preference. The first two carry
    // stencil bits and the last two do not, which is what the test i < 2 expresses; reordering the
    // table means changing that test.
    for (int i = 0; i < 4 && !bFound; i++) {
        if (DepthFormatPasses(sDesktop.Format, kDepth32[i])) {
            sParams.AutoDepthStencilFormat = kDepth32[i];
            g_sState.iZBufferDepth = 32;
            g_sState.bStencil = i < 2 ? TRUE : FALSE;
            bFound = true;
        }
    }
    if (!bFound) {
        g_sState.iZBufferDepth = 16;
        if (DepthFormatPasses(sDesktop.Format, D3DFMT_D15S1)) {
            sParams.AutoDepthStencilFormat = D3DFMT_D15S1;
            g_sState.bStencil = TRUE;
        } else {
            // D16 is the last resort and is taken without a query, so an unsuitable format shows
            // up as a failed device creation.
            sParams.AutoDepthStencilFormat = D3DFMT_D16;
            g_sState.bStencil = FALSE;
        }
    }

    sParams.hDeviceWindow = (PlatWindow*)g_sState.pWindow;
    if (g_sState.uMultiSamplingLevels > 1) {
        sParams.MultiSampleType = (D3DMULTISAMPLE_TYPE)g_sState.uMultiSamplingLevels;
        // Direct3D 8 allows multisampling only with the discard swap effect, so this replaces the
        // flip or copy effect chosen above.
        sParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    } else {
        sParams.MultiSampleType = D3DMULTISAMPLE_NONE;
    }
    sParams.Flags = 0;

    // SetSubSystem changes the adapter without reading its capabilities, so they are read here
    // before they decide how vertices are processed. HardwareTnL in the draw-state code relies on
    // the same record.
    D3D()->pFuncs->GetDeviceCaps(D3D(), g_sState.uAdapter, g_sState.eDeviceType, &g_sState.sCaps);
    RwUInt32 uBehaviour = D3DCREATE_MULTITHREADED;
    if (g_sState.sCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
        uBehaviour |= D3DCREATE_HARDWARE_VERTEXPROCESSING;
        // A pure device requires hardware vertex processing, so the flag is tested only inside
        // this branch.
        if (g_sState.sCaps.DevCaps & D3DDEVCAPS_PUREDEVICE) {
            uBehaviour |= D3DCREATE_PUREDEVICE;
        }
    } else {
        uBehaviour |= D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    }

    IDirect3DDevice8* pDevice = nullptr;
    if (D3DFailed(D3D()->pFuncs->CreateDevice(D3D(), g_sState.uAdapter, g_sState.eDeviceType,
                                              (PlatWindow*)g_sState.pWindow, uBehaviour, &sParams, &pDevice))) {
        return FALSE;
    }
    g_sState.pDevice = pDevice;

    // The size in sDisplayMode becomes that of the client area. Right and bottom serve as width
    // and height, which holds for a rectangle that starts at 0, 0.
    if (g_sState.pWindow) {
        S_PlatRect sClient = {0, 0, 0, 0};
        if (PlatGetClientRect((PlatWindow*)g_sState.pWindow, &sClient)) {
            g_sState.sDisplayMode.Width = (RwUInt32)sClient.right;
            g_sState.sDisplayMode.Height = (RwUInt32)sClient.bottom;
        }
    }

    // Both surfaces are kept without a reference: the device owns them.
    IDirect3DSurface8* pSurface = nullptr;
    g_sState.pBackBuffer = nullptr;
    if (D3DSucceeded(pDevice->pFuncs->GetRenderTarget(pDevice, &pSurface)) && pSurface) {
        g_sState.pBackBuffer = pSurface;
        pSurface->pFuncs->Release(pSurface);
    }
    pSurface = nullptr;
    g_sState.pDepthStencil = nullptr;
    if (D3DSucceeded(pDevice->pFuncs->GetDepthStencilSurface(pDevice, &pSurface)) && pSurface) {
        g_sState.pDepthStencil = pSurface;
        pSurface->pFuncs->Release(pSurface);
    }

    // The order matters at the end of this list: the pool has to be open before the shared buffers
    // are created, since they are taken from it. The results are not checked, and a shared buffer
    // that is missing is created by RwD3D8DynamicVertexBufferLock on demand.
    RwD3D8DeviceResetStateCache();
    RwD3D8RasterOpen();
    RwD3D8Im2DOpen();
    RwD3D8RenderStateOpen();
    RwD3D8DynamicVertexBufferPoolOpen();
    RwD3D8DynamicVertexBuffersCreate();
    return TRUE;
}

// Refuses a table too short for the driver's slots, so the writes by slot number below stay inside
// it.
RwBool RwD3D8SetStandardFunctions(RwStandardFunc* apfnTable, RwInt32 iSlots) {
    if (!apfnTable || iSlots < kRwD3D8StandardFunctionCount) {
        return FALSE;
    }
    struct S_Slot {
        RwInt32 iSlot;
        RwStandardFunc pfn;
    };
    static const S_Slot kSlots[] = {
        {rwSTANDARD_CAMERABEGINUPDATE, RwD3D8CameraBeginUpdate},
        {rwSTANDARD_RGBATOPIXEL, RwD3D8RGBAToPixel},
        {rwSTANDARD_PIXELTORGBA, RwD3D8PixelToRGBA},
        {rwSTANDARD_RASTERCREATE, RwD3D8RasterCreate},
        {rwSTANDARD_RASTERDESTROY, RwD3D8RasterDestroy},
        {rwSTANDARD_IMAGEGETRASTER, RwD3D8ImageFromRaster},
        {rwSTANDARD_RASTERSETIMAGE, RwD3D8RasterSetFromImage},
        {rwSTANDARD_TEXTURESETRASTER, RwD3D8TextureSetRaster},
        {rwSTANDARD_IMAGEFINDRASTERFORMAT, RwD3D8ImageFindRasterFormat},
        {rwSTANDARD_CAMERAENDUPDATE, RwD3D8CameraEndUpdate},
        {rwSTANDARD_SETRASTERCONTEXT, RwD3D8SetRasterContext},
        {rwSTANDARD_RASTERSUBRASTER, RwD3D8RasterSubRaster},
        {rwSTANDARD_RASTERCLEARRECT, RwD3D8RasterClearRect},
        {rwSTANDARD_RASTERCLEAR, RwD3D8RasterClear},
        {rwSTANDARD_RASTERLOCK, RwD3D8RasterLock},
        {rwSTANDARD_RASTERUNLOCK, RwD3D8RasterUnlock},
        {rwSTANDARD_RASTERRENDER, RwD3D8RasterRender},
        {rwSTANDARD_RASTERRENDERSCALED, RwD3D8RasterRenderScaled},
        {rwSTANDARD_RASTERRENDERFAST, RwD3D8RasterRenderFast},
        {rwSTANDARD_RASTERSHOWRASTER, RwD3D8RasterShowRaster},
        {rwSTANDARD_CAMERACLEAR, RwD3D8CameraClear},
        {rwSTANDARD_RASTERLOCKPALETTE, RwD3D8RasterLockPalette},
        {rwSTANDARD_RASTERUNLOCKPALETTE, RwD3D8RasterUnlockPalette},
        {rwSTANDARD_NATIVETEXTUREGETSIZE, RwD3D8NativeTextureGetSize},
        {rwSTANDARD_NATIVETEXTUREREAD, RwD3D8NativeTextureRead},
        {rwSTANDARD_NATIVETEXTUREWRITE, RwD3D8NativeTextureWrite},
        {rwSTANDARD_RASTERGETMIPLEVELS, RwD3D8RasterGetMipLevels},
    };
    static_assert(sizeof kSlots / sizeof kSlots[0] == 27, "27 of the 29 slots carry a function");
    // Every slot first gets a stub that returns FALSE. The core can then call a slot without a
    // driver function, or one beyond the driver's own, and see a failure instead of jumping
    // through an unset pointer.
    for (RwInt32 i = 0; i < iSlots; i++) {
        apfnTable[i] = [](void*, void*, RwInt32) -> RwBool { return FALSE; };
    }
    for (const S_Slot& sSlot : kSlots) {
        apfnTable[sSlot.iSlot] = sSlot.pfn;
    }
    return TRUE;
}

// Each request uses pOut, pInOut and iNumber in its own way. Requests that write through pOut
// check it first or leave the check to their helper, and FALSE stands for both a failure and an
// unknown request.
RwBool RwD3D8System(RwInt32 iRequest, void* pOut, void* pInOut, RwInt32 iNumber) {
    switch (iRequest) {
    case rwDEVICEREQ_OPEN:
        return Open(pInOut);
    case rwDEVICEREQ_CLOSE:
        return Close();
    case rwDEVICEREQ_START:
        // The result is stored as well as returned, so a failed start leaves UseVideoMode
        // available for another try with a different mode.
        g_sState.bStarted = RwD3D8DeviceCreate();
        return g_sState.bStarted;
    case rwDEVICEREQ_STOP:
        return Stop();
    case rwDEVICEREQ_REGISTER:
        if (!pOut) {
            return FALSE;
        }
        *(RwDevice*)pOut = g_sDeviceBlock;
        return TRUE;
    case rwDEVICEREQ_GETNUMVIDEOMODES:
        if (!pOut || !g_sState.pD3D || !EnsureModeList()) {
            return FALSE;
        }
        *(RwInt32*)pOut = g_sState.iModeCount;
        return TRUE;
    case rwDEVICEREQ_GETVIDEOMODEINFO:
        return g_sState.pD3D ? GetVideoModeInfo((RwVideoMode*)pOut, iNumber) : FALSE;
    case rwDEVICEREQ_USEVIDEOMODE:
        return g_sState.pD3D ? UseVideoMode(iNumber) : FALSE;
    case rwDEVICEREQ_FOCUS:
        return Focus(iNumber);
    case rwDEVICEREQ_GETCURRENTVIDEOMODE:
        if (!pOut) {
            return FALSE;
        }
        *(RwInt32*)pOut = g_sState.iCurrentMode;
        return TRUE;
    case rwDEVICEREQ_STANDARDS:
        return RwD3D8SetStandardFunctions((RwStandardFunc*)pOut, iNumber);
    case rwDEVICEREQ_GETNUMSUBSYSTEMS:
        if (!pOut || !g_sState.pD3D) {
            return FALSE;
        }
        *(RwInt32*)pOut = (RwInt32)D3D()->pFuncs->GetAdapterCount(D3D());
        return TRUE;
    case rwDEVICEREQ_GETSUBSYSTEMINFO:
        return g_sState.pD3D ? GetSubSystemInfo((RwSubSystemInfo*)pOut, iNumber) : FALSE;
    case rwDEVICEREQ_GETCURRENTSUBSYSTEM:
        if (!pOut) {
            return FALSE;
        }
        *(RwInt32*)pOut = (RwInt32)g_sState.uAdapter;
        return TRUE;
    case rwDEVICEREQ_SETSUBSYSTEM:
        return g_sState.pD3D ? SetSubSystem(iNumber) : FALSE;
    case rwDEVICEREQ_FINALIZESTART:
        return FinalizeStart();
    case rwDEVICEREQ_GETMAXTEXTURESIZE:
        if (!pOut) {
            return FALSE;
        }
        *(RwInt32*)pOut = (RwInt32)(g_sState.sCaps.MaxTextureWidth > g_sState.sCaps.MaxTextureHeight
                                        ? g_sState.sCaps.MaxTextureWidth
                                        : g_sState.sCaps.MaxTextureHeight);
        return TRUE;
    default:
        // 9, 12 (texture memory), 18 (initiate stop) and anything else.
        return FALSE;
    }
}
