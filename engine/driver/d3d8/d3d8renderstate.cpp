// The render-state cache and the engine's render states. Every Direct3D render state and
// texture-stage state passes through here; nothing reaches the device before a flush, and a
// flush sends only values the device does not already hold.
#include <cstring>

#include "engine/driver/d3d8/d3d8.h"

namespace {

// Marks a slot whose device value is unknown. ClearCaches puts it in both the wanted and the sent
// copy, so an ordinary value written afterwards differs from both and goes out on the next flush.
constexpr RwUInt32 kNotSent = 0xFFFFFFFFu;

// Holds Direct3D numbers: the wanted value of a state, its pending flag and the value last sent,
// plus the queues a flush walks.
RwD3D8RenderStateCache g_sCache;
// Holds the engine's own numbers, such as shade mode 2 for Gouraud. The engine-level setters
// compare against this record first, so it must change together with the cache.
RwD3D8EngineRenderState g_sEngine;
// The camera range is copied into the fog start and end states only when fog type 1 is set;
// storing a new range alone does not alter the fog.
RwReal g_fCameraFogDistance = 0.0f;
RwReal g_fCameraFarClip = 0.0f;

// Engine numbering starts at 1 in the shade, address and cull tables, so entry 0 is where 0 and
// out-of-range values land.
const RwUInt32 kShadeTable[3] = {0, D3DSHADE_FLAT, D3DSHADE_GOURAUD};
const RwUInt32 kFogTable[4] = {D3DFOG_NONE, D3DFOG_LINEAR, D3DFOG_EXP, D3DFOG_EXP2};
const RwUInt32 kAddressTable[5] = {0, D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP, D3DTADDRESS_BORDER};
// Blend and stencil engine values already equal the Direct3D ones, so what these identity tables
// add is the bounds check in Lookup: blend 5 stays 5, while 12 becomes 0.
const RwUInt32 kBlendTable[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const RwUInt32 kCullTable[4] = {0, D3DCULL_NONE, D3DCULL_CW, D3DCULL_CCW};
const RwUInt32 kStencilOpTable[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
const RwUInt32 kStencilFuncTable[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

struct S_Filter {
    RwUInt32 uMin, uMag, uMip;
};
// Indexed by engine filter mode. Modes 1 and 2 use no mipmaps, 3 and 4 pick the nearest mip level,
// and 5 and 6 blend between levels. From 1 up, odd modes are point sampled and even ones linear.
const S_Filter kFilterTable[7] = {
    {D3DTEXF_NONE, D3DTEXF_NONE, D3DTEXF_NONE},       {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE},
    {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_NONE},   {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT},
    {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT},  {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_LINEAR},
    {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR},
};

// Engine values index the tables; a value outside a table maps to its first entry rather
// than reading past it.
template <size_t N>
RwUInt32 Lookup(const RwUInt32 (&auTable)[N], RwInt32 iValue) {
    return (iValue >= 0 && (size_t)iValue < N) ? auTable[iValue] : auTable[0];
}
// The literal 7 has to follow the size of kFilterTable, since it is not deduced as in Lookup.
const S_Filter& FilterOf(RwInt32 iMode) { return (iMode >= 0 && iMode < 7) ? kFilterTable[iMode] : kFilterTable[0]; }

IDirect3DDevice8* RenderStateDevice() { return RwD3D8GetCurrentD3DDevice(); }

// The capabilities must exist before anything that reads them runs, including open and reset. The
// device pointer, by contrast, may be null.
const D3DCAPS8& Caps() { return *RwD3D8GetCaps(); }

// Table fog is used only when the device offers both fog tables and W-based fog; with one bit
// alone the fog falls to the vertex mode.
bool TableFog() {
    const RwUInt32 uNeeded = D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG;
    return (Caps().RasterCaps & uNeeded) == uNeeded;
}

// Direct3D takes float states as 32-bit words holding the float's bits, not a converted integer:
// 1.0f becomes 0x3F800000.
RwUInt32 FloatBits(RwReal f) {
    RwUInt32 u;
    memcpy(&u, &f, sizeof u);
    return u;
}

// Forgets wanted and sent values and empties both queues without sending anything, so pending
// changes are lost and callers must set their states again.
void ClearCaches() {
    RwD3D8RenderStateCache& c = g_sCache;
    for (RwUInt32 i = 0; i < D3DRS_COUNT; i++) {
        c.auRenderStatesSent[i] = kNotSent;
    }
    // All ones is a real value for these four, as a white colour or a full mask, and would be
    // mistaken for the marker. Seeding with 0 lets it through: MaterialSourcesAndLighting sets
    // ambient to 0xFFFFFFFF, which differs from 0 and is queued.
    c.auRenderStatesSent[D3DRS_FOGCOLOR] = 0;
    c.auRenderStatesSent[D3DRS_AMBIENT] = 0;
    c.auRenderStatesSent[D3DRS_STENCILMASK] = 0;
    c.auRenderStatesSent[D3DRS_STENCILWRITEMASK] = 0;
    for (RwUInt32 i = 0; i < D3DRS_COUNT; i++) {
        // The pending flag must be cleared along with the queue. A flag left set would keep its
        // state from being queued again.
        c.asRenderStates[i] = {c.auRenderStatesSent[i], 0};
    }
    c.uRenderStateQueueCount = 0;
    for (RwUInt32 s = 0; s < D3DTSS_STAGES; s++) {
        for (RwUInt32 t = 0; t < D3DTSS_COUNT; t++) {
            c.asStageStates[s][t] = {kNotSent, 0};
            c.auStageStatesSent[s][t] = kNotSent;
        }
    }
    c.uStageStateQueueCount = 0;
}

// Leaves iFilterMode alone, so the caller decides whether the mode is recorded.
void SetFilters(RwUInt32 uStage, RwInt32 iMode) {
    const S_Filter& f = FilterOf(iMode);
    RwD3D8SetTextureStageState(uStage, D3DTSS_MINFILTER, f.uMin);
    RwD3D8SetTextureStageState(uStage, D3DTSS_MAGFILTER, f.uMag);
    RwD3D8SetTextureStageState(uStage, D3DTSS_MIPFILTER, f.uMip);
}

// The value is recorded as given even when Lookup has replaced it: address 9 queues table entry 0
// but is recorded as 9. uStage is not checked here, so callers must keep it below 8.
void SetAddressU(RwUInt32 uStage, RwInt32 iValue) {
    RwD3D8TextureStageRecord& s = g_sEngine.asStages[uStage];
    if (s.iAddressU != iValue) {
        RwD3D8SetTextureStageState(uStage, D3DTSS_ADDRESSU, Lookup(kAddressTable, iValue));
        s.iAddressU = iValue;
    }
}
void SetAddressV(RwUInt32 uStage, RwInt32 iValue) {
    RwD3D8TextureStageRecord& s = g_sEngine.asStages[uStage];
    if (s.iAddressV != iValue) {
        RwD3D8SetTextureStageState(uStage, D3DTSS_ADDRESSV, Lookup(kAddressTable, iValue));
        s.iAddressV = iValue;
    }
}

// Blending and testing switch as a pair. With the GREATER function and reference 0 set at open and
// reset, pixels of alpha 0 are rejected and the rest blend.
void SetBothAlphaEnables(RwUInt32 uValue) {
    RwD3D8SetRenderState(D3DRS_ALPHABLENDENABLE, uValue);
    RwD3D8SetRenderState(D3DRS_ALPHATESTENABLE, uValue);
}

// Alpha counts only once the raster has a device texture; a null raster or one without a texture
// is treated as opaque.
bool RasterHasAlpha(RwRaster* pRaster) {
    if (!pRaster) {
        return false;
    }
    const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    return pExt && pExt->pTexture && pExt->uAlpha;
}

bool RasterHasTexture(RwRaster* pRaster) {
    if (!pRaster) {
        return false;
    }
    const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
    return pExt && pExt->pTexture;
}

// Direct3D writes no depth while ZENABLE is off, so it must stay on as long as either testing or
// writing needs it. Turning testing off with writing on therefore only changes the compare
// function to ALWAYS.
void SetZTest(RwInt32 iOn) {
    if (iOn == g_sEngine.iZTestEnable) {
        return;
    }
    if (!g_sEngine.iZWriteEnable) {
        RwD3D8SetRenderState(D3DRS_ZENABLE, iOn ? 1 : 0);
    }
    RwD3D8SetRenderState(D3DRS_ZFUNC, iOn ? D3DCMP_LESSEQUAL : D3DCMP_ALWAYS);
    g_sEngine.iZTestEnable = iOn;
}

// Mirrors SetZTest: with testing on, ZENABLE is already 1 and stays so; with testing off it
// follows the write flag.
void SetZWrite(RwInt32 iOn) {
    if (iOn == g_sEngine.iZWriteEnable) {
        return;
    }
    if (!g_sEngine.iZTestEnable) {
        RwD3D8SetRenderState(D3DRS_ZENABLE, iOn ? 1 : 0);
    }
    RwD3D8SetRenderState(D3DRS_ZWRITEENABLE, iOn ? 1 : 0);
    g_sEngine.iZWriteEnable = iOn;
}

// Sets the mode on the path the hardware supports and the other one to NONE, so fog is not applied
// by both.
void SetFogModes(RwInt32 iType) {
    if (TableFog()) {
        RwD3D8SetRenderState(D3DRS_FOGTABLEMODE, Lookup(kFogTable, iType));
        if (g_sCache.asRenderStates[D3DRS_FOGVERTEXMODE].uValue != D3DFOG_NONE) {
            RwD3D8SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        }
    } else {
        if (g_sCache.asRenderStates[D3DRS_FOGTABLEMODE].uValue != D3DFOG_NONE) {
            RwD3D8SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
        }
        RwD3D8SetRenderState(D3DRS_FOGVERTEXMODE, Lookup(kFogTable, iType));
    }
}

// The range is queued on each call with type 1, even if the type is unchanged. The exponential
// types do not use it.
RwBool SetFogType(RwInt32 iType) {
    if (iType != g_sEngine.iFogType) {
        SetFogModes(iType);
        g_sEngine.iFogType = iType;
    }
    if (iType == 1) {
        // The camera may have moved its planes since the type was last set.
        RwD3D8SetRenderState(D3DRS_FOGSTART, FloatBits(g_fCameraFogDistance));
        RwD3D8SetRenderState(D3DRS_FOGEND, FloatBits(g_fCameraFarClip));
    }
    return TRUE;
}

// Without fog support the record and the device state both stay 0, yet the call returns TRUE;
// reading state 14 back shows whether fog is on.
RwBool SetFogEnable(RwInt32 iOn) {
    if (iOn && !g_sEngine.iFogEnable) {
        if (Caps().RasterCaps & (D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE)) {
            RwD3D8SetRenderState(D3DRS_FOGENABLE, 1);
            g_sEngine.iFogEnable = 1;
        }
    } else if (!iOn && g_sEngine.iFogEnable) {
        RwD3D8SetRenderState(D3DRS_FOGENABLE, 0);
        g_sEngine.iFogEnable = 0;
    }
    return TRUE;
}

RwBool SetStageZeroFilter(RwInt32 iMode) {
    RwD3D8TextureStageRecord& s = g_sEngine.asStages[0];
    // Anisotropic filters may be in force while the record already holds the wanted mode. Setting
    // the record to -1, which is no table mode, makes the comparison below fail so that SetFilters
    // runs.
    if (s.iMaxAnisotropy > 1) {
        RwD3D8SetTextureStageState(0, D3DTSS_MAXANISOTROPY, 1);
        s.iMaxAnisotropy = 1;
        s.iFilterMode = -1;
    }
    if (iMode != s.iFilterMode) {
        SetFilters(0, iMode);
        s.iFilterMode = iMode;
    }
    return TRUE;
}

// Sets an engine value that maps to one render state through a table.
template <size_t N>
RwBool SetMapped(RwInt32& iRecorded, RwInt32 iValue, RwUInt32 uState, const RwUInt32 (&auTable)[N]) {
    // iRecorded refers to a field of g_sEngine and keeps the unmapped value: cull mode 2 queues
    // D3DCULL_CW and records 2.
    if (iValue != iRecorded) {
        RwD3D8SetRenderState(uState, Lookup(auTable, iValue));
        iRecorded = iValue;
    }
    return TRUE;
}

// For states whose engine value is also the Direct3D value. There is no range check, so masks and
// the stencil reference pass with all 32 bits.
RwBool SetPlain(RwInt32& iRecorded, RwInt32 iValue, RwUInt32 uState) {
    if (iValue != iRecorded) {
        RwD3D8SetRenderState(uState, (RwUInt32)iValue);
        iRecorded = iValue;
    }
    return TRUE;
}

// Opening fills the stage records with defaults; a reset keeps and replays them, except the raster
// and anisotropy, which are dropped both times. Stage 0's colour and alpha operations are left to
// the caller.
void StagesToDefaults(bool bOpening) {
    IDirect3DDevice8* pDevice = RenderStateDevice();
    for (RwUInt32 uStage = 0; uStage < 8; uStage++) {
        RwD3D8TextureStageRecord& s = g_sEngine.asStages[uStage];
        if (pDevice) {
            pDevice->pFuncs->SetTexture(pDevice, uStage, nullptr);
        }
        // Must go with the unbinding above. A stale pointer here would let RwD3D8SetRasterStage
        // return early and leave the stage without its texture.
        s.pRaster = nullptr;
        if (bOpening) {
            // Mode 2 is linear without mipmaps; mode 1, point sampling, serves devices that cannot
            // minify linearly.
            s.iFilterMode = (Caps().TextureFilterCaps & D3DPTFILTERCAPS_MINFLINEAR) ? 2 : 1;
            s.iAddressU = 1;
            s.iAddressV = 1;
            s.uBorderColour = 0xFF000000u;
        }
        SetFilters(uStage, s.iFilterMode);
        RwD3D8SetTextureStageState(uStage, D3DTSS_ADDRESSU, Lookup(kAddressTable, s.iAddressU));
        RwD3D8SetTextureStageState(uStage, D3DTSS_ADDRESSV, Lookup(kAddressTable, s.iAddressV));
        RwD3D8SetTextureStageState(uStage, D3DTSS_BORDERCOLOR, s.uBorderColour);
        s.iMaxAnisotropy = 1;
        RwD3D8SetTextureStageState(uStage, D3DTSS_MAXANISOTROPY, 1);
        if (uStage > 0) {
            RwD3D8SetTextureStageState(uStage, D3DTSS_COLOROP, D3DTOP_DISABLE);
            RwD3D8SetTextureStageState(uStage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        }
    }
}

// The closing steps shared by the opening and the reset.
void MaterialSourcesAndLighting() {
    RwD3D8SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    RwD3D8SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    RwD3D8SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
    RwD3D8SetRenderState(D3DRS_DITHERENABLE, (Caps().RasterCaps & D3DPRASTERCAPS_DITHER) ? 1 : 0);
    RwD3D8SetRenderState(D3DRS_SPECULARENABLE, 0);
    RwD3D8SetRenderState(D3DRS_LOCALVIEWER, 0);
    RwD3D8SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
    RwD3D8SetRenderState(D3DRS_NORMALIZENORMALS, 0);
    // Sends everything queued since ClearCaches, which is why open and reset call this function
    // last.
    RwD3D8RenderStateFlushCache();
}

}  // namespace

// Both pointers give access to the live state. Writing a value field through them queues nothing,
// so changes meant for the device have to go through the setters.
RwD3D8RenderStateCache* RwD3D8GetRenderStateCache(void) { return &g_sCache; }
RwD3D8EngineRenderState* RwD3D8GetEngineRenderState(void) { return &g_sEngine; }

void RwD3D8RenderStateSetCameraFogRange(RwReal fFogDistance, RwReal fFarClip) {
    g_fCameraFogDistance = fFogDistance;
    g_fCameraFarClip = fFarClip;
}

// Changes only the wanted value; the device call is made in RwD3D8RenderStateFlushCache. A state
// number out of range is ignored and still returns TRUE.
RwBool RwD3D8SetRenderState(RwUInt32 uState, RwUInt32 uValue) {
    if (uState >= D3DRS_COUNT) {
        return TRUE;
    }
    RwD3D8RenderStateEntry& e = g_sCache.asRenderStates[uState];
    if (e.uValue == uValue) {
        return TRUE;
    }
    e.uValue = uValue;
    // The flag keeps a state in the queue once however often it changes, which bounds the queue at
    // D3DRS_COUNT entries.
    if (!e.uPending) {
        e.uPending = 1;
        g_sCache.auRenderStateQueue[g_sCache.uRenderStateQueueCount++] = uState;
    }
    return TRUE;
}

// Reads the wanted value, which may not have been flushed yet. A state not set since the last
// clear returns its seed from ClearCaches.
RwBool RwD3D8GetRenderState(RwUInt32 uState, RwUInt32* puValue) {
    if (puValue) {
        *puValue = uState < D3DRS_COUNT ? g_sCache.asRenderStates[uState].uValue : 0;
    }
    return TRUE;
}

// Queues a stage and type pair at most once, like RwD3D8SetRenderState. It does not touch
// g_sEngine, so callers that change a filter or address keep that record themselves.
RwBool RwD3D8SetTextureStageState(RwUInt32 uStage, RwUInt32 uType, RwUInt32 uValue) {
    if (uStage >= D3DTSS_STAGES || uType >= D3DTSS_COUNT) {
        return TRUE;
    }
    RwD3D8RenderStateEntry& e = g_sCache.asStageStates[uStage][uType];
    if (e.uValue == uValue) {
        return TRUE;
    }
    e.uValue = uValue;
    if (!e.uPending) {
        e.uPending = 1;
        g_sCache.asStageStateQueue[g_sCache.uStageStateQueueCount++] = {uStage, uType};
    }
    return TRUE;
}

RwBool RwD3D8GetTextureStageState(RwUInt32 uStage, RwUInt32 uType, RwUInt32* puValue) {
    if (puValue) {
        *puValue = (uStage < D3DTSS_STAGES && uType < D3DTSS_COUNT) ? g_sCache.asStageStates[uStage][uType].uValue : 0;
    }
    return TRUE;
}

// Walks the queues rather than the whole tables, so the work follows the number of changed states.
// What is set after a flush waits for the next one.
RwBool RwD3D8RenderStateFlushCache(void) {
    RwD3D8RenderStateCache& c = g_sCache;
    IDirect3DDevice8* pDevice = RenderStateDevice();
    for (RwUInt32 i = 0; i < c.uRenderStateQueueCount; i++) {
        const RwUInt32 uState = c.auRenderStateQueue[i];
        RwD3D8RenderStateEntry& e = c.asRenderStates[uState];
        e.uPending = 0;
        // A state may change and change back before the flush. With 1 sent, setting 0 and then 1
        // leaves it queued, but 1 equals the sent value and the device call is skipped.
        if (e.uValue != c.auRenderStatesSent[uState]) {
            if (pDevice) {
                pDevice->pFuncs->SetRenderState(pDevice, (D3DRENDERSTATETYPE)uState, e.uValue);
            }
            // Recorded even when there is no device, so a device that appears later needs an open
            // or reset, which clear these records.
            c.auRenderStatesSent[uState] = e.uValue;
        }
    }
    c.uRenderStateQueueCount = 0;
    for (RwUInt32 i = 0; i < c.uStageStateQueueCount; i++) {
        const RwD3D8StageStateQueueEntry& q = c.asStageStateQueue[i];
        RwD3D8RenderStateEntry& e = c.asStageStates[q.uStage][q.uType];
        e.uPending = 0;
        if (e.uValue != c.auStageStatesSent[q.uStage][q.uType]) {
            if (pDevice) {
                pDevice->pFuncs->SetTextureStageState(pDevice, q.uStage, (D3DTEXTURESTAGESTATETYPE)q.uType, e.uValue);
            }
            c.auStageStatesSent[q.uStage][q.uType] = e.uValue;
        }
    }
    c.uStageStateQueueCount = 0;
    return TRUE;
}

// Writes the defaults to both layers, Direct3D values to the cache and engine values to g_sEngine.
// Each pair must agree, or a setter could take a needed change for a repeat and skip it.
RwBool RwD3D8RenderStateOpen(void) {
    ClearCaches();
    g_sEngine.iFogEnable = 0;
    g_sEngine.iFogType = 1;
    g_sEngine.fFogDensity = 1.0f;
    g_sEngine.uFogColour = 0;
    RwD3D8SetRenderState(D3DRS_FOGENABLE, 0);
    if (TableFog()) {
        RwD3D8SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
        RwD3D8SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
    } else {
        RwD3D8SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
        RwD3D8SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    }
    RwD3D8SetRenderState(D3DRS_FOGCOLOR, 0);
    RwD3D8SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    g_sEngine.iShadeMode = 2;
    RwD3D8SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    RwD3D8SetRenderState(D3DRS_ZWRITEENABLE, 1);
    RwD3D8SetRenderState(D3DRS_ZENABLE, 1);
    g_sEngine.iZWriteEnable = 1;
    g_sEngine.iZTestEnable = 1;
    StagesToDefaults(true);
    RwD3D8SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    RwD3D8SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Through kBlendTable, 5 and 6 are the source alpha and inverse source alpha factors just
    // queued.
    g_sEngine.iSrcBlend = 5;
    g_sEngine.iDestBlend = 6;
    RwD3D8SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    RwD3D8SetRenderState(D3DRS_ALPHAREF, 0);
    SetBothAlphaEnables(0);
    g_sEngine.iVertexAlphaEnable = 0;
    g_sEngine.iTextureAlpha = 0;
    RwD3D8SetRenderState(D3DRS_LIGHTING, 0);
    RwD3D8SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    g_sEngine.iCullMode = 2;
    // With no texture bound, stage 0 passes the vertex diffuse colour on unchanged.
    RwD3D8SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    RwD3D8SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    RwD3D8SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    MaterialSourcesAndLighting();
    return TRUE;
}

// Replays g_sEngine into emptied caches, so a device that has lost its states gets them back.
// Rasters are not replayed: the stages come back unbound and need setting again.
RwBool RwD3D8RenderStateReset(void) {
    // The fog range is carried over from the cache itself, so it must be read before ClearCaches
    // wipes it. If it was not set, this is the marker, and writing that back queues nothing.
    const RwUInt32 uFogStart = g_sCache.asRenderStates[D3DRS_FOGSTART].uValue;
    const RwUInt32 uFogEnd = g_sCache.asRenderStates[D3DRS_FOGEND].uValue;
    ClearCaches();
    RwD3D8SetRenderState(D3DRS_FOGDENSITY, FloatBits(g_sEngine.fFogDensity));
    RwD3D8SetRenderState(D3DRS_FOGENABLE, (RwUInt32)g_sEngine.iFogEnable);
    if (TableFog()) {
        RwD3D8SetRenderState(D3DRS_FOGTABLEMODE, Lookup(kFogTable, g_sEngine.iFogType));
        RwD3D8SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
    } else {
        RwD3D8SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
        RwD3D8SetRenderState(D3DRS_FOGVERTEXMODE, Lookup(kFogTable, g_sEngine.iFogType));
    }
    RwD3D8SetRenderState(D3DRS_FOGSTART, uFogStart);
    RwD3D8SetRenderState(D3DRS_FOGEND, uFogEnd);
    RwD3D8SetRenderState(D3DRS_FOGCOLOR, g_sEngine.uFogColour);
    RwD3D8SetRenderState(D3DRS_SHADEMODE, Lookup(kShadeTable, g_sEngine.iShadeMode));
    RwD3D8SetRenderState(D3DRS_ZWRITEENABLE, (RwUInt32)g_sEngine.iZWriteEnable);
    RwD3D8SetRenderState(D3DRS_ZFUNC, g_sEngine.iZTestEnable ? D3DCMP_LESSEQUAL : D3DCMP_ALWAYS);
    // Same rule as in SetZTest and SetZWrite: on when either of them needs it.
    RwD3D8SetRenderState(D3DRS_ZENABLE, (g_sEngine.iZTestEnable || g_sEngine.iZWriteEnable) ? 1 : 0);
    RwD3D8SetRenderState(D3DRS_STENCILENABLE, (RwUInt32)g_sEngine.iStencilEnable);
    RwD3D8SetRenderState(D3DRS_STENCILFAIL, Lookup(kStencilOpTable, g_sEngine.iStencilFail));
    RwD3D8SetRenderState(D3DRS_STENCILZFAIL, Lookup(kStencilOpTable, g_sEngine.iStencilZFail));
    RwD3D8SetRenderState(D3DRS_STENCILPASS, Lookup(kStencilOpTable, g_sEngine.iStencilPass));
    RwD3D8SetRenderState(D3DRS_STENCILFUNC, Lookup(kStencilFuncTable, g_sEngine.iStencilFunction));
    RwD3D8SetRenderState(D3DRS_STENCILREF, (RwUInt32)g_sEngine.iStencilRef);
    RwD3D8SetRenderState(D3DRS_STENCILMASK, (RwUInt32)g_sEngine.iStencilMask);
    RwD3D8SetRenderState(D3DRS_STENCILWRITEMASK, (RwUInt32)g_sEngine.iStencilWriteMask);
    StagesToDefaults(false);
    RwD3D8SetRenderState(D3DRS_SRCBLEND, Lookup(kBlendTable, g_sEngine.iSrcBlend));
    RwD3D8SetRenderState(D3DRS_DESTBLEND, Lookup(kBlendTable, g_sEngine.iDestBlend));
    RwD3D8SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    RwD3D8SetRenderState(D3DRS_ALPHAREF, 0);
    SetBothAlphaEnables((RwUInt32)g_sEngine.iVertexAlphaEnable);
    // The textures were unbound above, so only vertex alpha can keep blending on. With the flag at
    // 0, the next alpha raster on stage 0 switches it on again.
    g_sEngine.iTextureAlpha = 0;
    RwD3D8SetRenderState(D3DRS_LIGHTING, 0);
    RwD3D8SetRenderState(D3DRS_CULLMODE, Lookup(kCullTable, g_sEngine.iCullMode));
    RwD3D8SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    RwD3D8SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, g_sEngine.iVertexAlphaEnable ? D3DTOP_SELECTARG2 : D3DTOP_DISABLE);
    RwD3D8SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    MaterialSourcesAndLighting();
    return TRUE;
}

// Binds the raster and picks the stage's colour and alpha operations. Texture and palette go to
// the device at once, while the operations wait for a flush. Set stage 0 before the higher stages,
// because their alpha operation depends on whether stage 0's raster has alpha.
RwBool RwD3D8SetRasterStage(RwRaster* pRaster, RwUInt32 uStage) {
    if (uStage >= 8) {
        return FALSE;
    }
    RwD3D8EngineRenderState& e = g_sEngine;
    const bool bAlpha = RasterHasAlpha(pRaster);
    // Only stage 0 drives iTextureAlpha. While vertex alpha is on, the enables are already 1 and
    // only the flag changes; otherwise they follow the texture.
    if (uStage == 0) {
        if (bAlpha && !e.iTextureAlpha) {
            e.iTextureAlpha = 1;
            if (!e.iVertexAlphaEnable) {
                SetBothAlphaEnables(1);
            }
        } else if (!bAlpha && e.iTextureAlpha) {
            e.iTextureAlpha = 0;
            if (!e.iVertexAlphaEnable) {
                SetBothAlphaEnables(0);
            }
        }
    }
    RwD3D8TextureStageRecord& s = e.asStages[uStage];
    if (pRaster == s.pRaster) {
        return TRUE;
    }
    IDirect3DDevice8* pDevice = RenderStateDevice();
    // Read after the update above, so for stage 0 it describes the new raster, and for a higher
    // stage the raster on stage 0.
    const bool bTA = e.iTextureAlpha != 0;
    const bool bVA = e.iVertexAlphaEnable != 0;
    if (RasterHasTexture(pRaster)) {
        const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
        if (pDevice) {
            pDevice->pFuncs->SetTexture(pDevice, uStage, pExt->pTexture);
            if (pExt->pPalette) {
                pDevice->pFuncs->SetCurrentTexturePalette(pDevice, (RwUInt32)pExt->pPalette->iNumber);
            }
        }
        RwD3D8SetTextureStageState(uStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
        RwD3D8SetTextureStageState(uStage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        if (uStage == 0) {
            RwD3D8SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            // Alpha comes from whichever sources are active. Both together multiply, so texture
            // 0.5 and diffuse 0.5 give 0.25; a single one is selected, and with neither the
            // operation is disabled.
            if (bTA && bVA) {
                RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
                RwD3D8SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
                RwD3D8SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            } else if (bTA) {
                RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
                RwD3D8SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
            } else if (bVA) {
                RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
                RwD3D8SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            } else {
                RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            }
        } else {
            // D3DTA_CURRENT is the result of the stage below, so each higher texture multiplies
            // onto what the lower stages made.
            RwD3D8SetTextureStageState(uStage, D3DTSS_COLORARG2, D3DTA_CURRENT);
            if (bTA) {
                if (bAlpha) {
                    RwD3D8SetTextureStageState(uStage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
                    RwD3D8SetTextureStageState(uStage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
                    RwD3D8SetTextureStageState(uStage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
                } else {
                    // This raster has no alpha of its own, so the alpha of the stage below passes
                    // through unchanged.
                    RwD3D8SetTextureStageState(uStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
                    RwD3D8SetTextureStageState(uStage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
                }
            } else if (bVA) {
                RwD3D8SetTextureStageState(uStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
                RwD3D8SetTextureStageState(uStage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
            } else {
                RwD3D8SetTextureStageState(uStage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            }
        }
    } else {
        if (pDevice) {
            pDevice->pFuncs->SetTexture(pDevice, uStage, nullptr);
        }
        if (uStage == 0) {
            RwD3D8SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
            RwD3D8SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            if (bVA) {
                RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
                RwD3D8SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            } else {
                RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            }
        } else {
            // Disabling the colour operation ends the cascade here, so the stages above have no
            // effect either.
            RwD3D8SetTextureStageState(uStage, D3DTSS_COLOROP, D3DTOP_DISABLE);
            RwD3D8SetTextureStageState(uStage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        }
    }
    s.pRaster = pRaster;
    return TRUE;
}

RwRaster* RwD3D8GetRasterStage(RwUInt32 uStage) { return uStage < 8 ? g_sEngine.asStages[uStage].pRaster : nullptr; }

// Applies a texture's raster, addressing and filter to a stage. Null unbinds the raster and drops
// anisotropy but leaves the addressing as it was.
RwBool RwD3D8SetTexture(RwTexture* pTexture, RwUInt32 uStage) {
    if (uStage >= 8) {
        return FALSE;
    }
    RwD3D8TextureStageRecord& s = g_sEngine.asStages[uStage];
    if (!pTexture) {
        RwD3D8SetRasterStage(nullptr, uStage);
        if (s.iMaxAnisotropy > 1) {
            RwD3D8SetTextureStageState(uStage, D3DTSS_MAXANISOTROPY, 1);
            // The stage still has anisotropic filters, so the recorded mode has to be written
            // back.
            SetFilters(uStage, s.iFilterMode);
            s.iMaxAnisotropy = 1;
        }
        return TRUE;
    }
    // The low 8 bits hold the filter, followed by 4 bits each for U and V addressing: 0x1102 gives
    // filter 2, U 1 and V 1.
    const RwInt32 iFilter = (RwInt32)(pTexture->uFilterAddressing & 0xFF);
    const RwInt32 iU = (RwInt32)((pTexture->uFilterAddressing >> 8) & 0xF);
    const RwInt32 iV = (RwInt32)((pTexture->uFilterAddressing >> 12) & 0xF);
    RwD3D8SetRasterStage(pTexture->pRaster, uStage);
    SetAddressU(uStage, iU);
    SetAddressV(uStage, iV);
    RwInt32 iAnisotropy = 1;
    if (pTexture->pRaster) {
        const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pTexture->pRaster);
        if (pExt) {
            iAnisotropy = pExt->uMaxAnisotropy;
        }
    }
    if (iAnisotropy != s.iMaxAnisotropy) {
        RwD3D8SetTextureStageState(uStage, D3DTSS_MAXANISOTROPY, (RwUInt32)iAnisotropy);
        if (iAnisotropy > 1) {
            RwD3D8SetTextureStageState(uStage, D3DTSS_MINFILTER, D3DTEXF_ANISOTROPIC);
            RwD3D8SetTextureStageState(uStage, D3DTSS_MAGFILTER, D3DTEXF_ANISOTROPIC);
            RwD3D8SetTextureStageState(uStage, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
        } else {
            SetFilters(uStage, iFilter);
            s.iFilterMode = iFilter;
        }
        s.iMaxAnisotropy = (RwInt8)iAnisotropy;
    } else if (iFilter != s.iFilterMode) {
        // With anisotropy on, the mode is only recorded; writing it would replace the anisotropic
        // filters.
        if (iAnisotropy <= 1) {
            SetFilters(uStage, iFilter);
        }
        s.iFilterMode = iFilter;
    }
    return TRUE;
}

// The enables are on when vertex or texture alpha is, so they change here only if no alpha texture
// holds them on. Stage 0's alpha operation is then chosen by the same four cases as in
// RwD3D8SetRasterStage.
RwBool RwD3D8RenderStateVertexAlphaEnable(RwBool bEnable) {
    const RwInt32 iOn = bEnable ? 1 : 0;
    RwD3D8EngineRenderState& e = g_sEngine;
    if (iOn == e.iVertexAlphaEnable) {
        return TRUE;
    }
    if (!e.iTextureAlpha) {
        SetBothAlphaEnables((RwUInt32)iOn);
    }
    if (iOn) {
        if (e.iTextureAlpha) {
            RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            RwD3D8SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        } else {
            RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        }
        RwD3D8SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    } else if (e.iTextureAlpha) {
        RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        RwD3D8SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    } else {
        RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    e.iVertexAlphaEnable = iOn;
    return TRUE;
}

RwBool RwD3D8RenderStateIsVertexAlphaEnable(void) { return g_sEngine.iVertexAlphaEnable; }

RwBool RwD3D8RenderStateSrcBlend(RwInt32 iBlend) {
    return SetMapped(g_sEngine.iSrcBlend, iBlend, D3DRS_SRCBLEND, kBlendTable);
}

RwBool RwD3D8RenderStateDestBlend(RwInt32 iBlend) {
    return SetMapped(g_sEngine.iDestBlend, iBlend, D3DRS_DESTBLEND, kBlendTable);
}

// pValue carries the value itself in its low 32 bits, except for state 1, where it is the raster
// pointer, and state 17, where it points to a RwReal. Numbers without a case, such as 18 and 19,
// return FALSE.
RwBool RwD3D8RWSetRenderState(RwInt32 iState, void* pValue) {
    RwD3D8EngineRenderState& e = g_sEngine;
    const RwInt32 iValue = (RwInt32)(intptr_t)pValue;
    switch (iState) {
    case 1:
        return RwD3D8SetRasterStage((RwRaster*)pValue, 0);
    case 2:
        SetAddressU(0, iValue);
        SetAddressV(0, iValue);
        return TRUE;
    case 3:
        SetAddressU(0, iValue);
        return TRUE;
    case 4:
        SetAddressV(0, iValue);
        return TRUE;
    case 5:
        // Nothing is stored or queued for this state: nonzero is accepted and zero refused.
        return iValue != 0;
    case 6:
        // Reduced to 0 or 1 because SetZTest compares it with the recorded flag; a raw 2 would
        // look like a change from 1.
        SetZTest(iValue ? 1 : 0);
        return TRUE;
    case 7:
        return SetMapped(e.iShadeMode, iValue, D3DRS_SHADEMODE, kShadeTable);
    case 8:
        SetZWrite(iValue ? 1 : 0);
        return TRUE;
    case 9:
        return SetStageZeroFilter(iValue);
    case 10:
        return RwD3D8RenderStateSrcBlend(iValue);
    case 11:
        return RwD3D8RenderStateDestBlend(iValue);
    case 12:
        return RwD3D8RenderStateVertexAlphaEnable(iValue);
    case 13: {
        RwD3D8TextureStageRecord& s = e.asStages[0];
        if ((RwUInt32)iValue != s.uBorderColour) {
            RwD3D8SetTextureStageState(0, D3DTSS_BORDERCOLOR, (RwUInt32)iValue);
            s.uBorderColour = (RwUInt32)iValue;
        }
        return TRUE;
    }
    case 14:
        return SetFogEnable(iValue ? 1 : 0);
    case 15:
        if ((RwUInt32)iValue != e.uFogColour) {
            RwD3D8SetRenderState(D3DRS_FOGCOLOR, (RwUInt32)iValue);
            e.uFogColour = (RwUInt32)iValue;
        }
        return TRUE;
    case 16:
        return SetFogType(iValue);
    case 17: {
        if (!pValue) {
            return FALSE;
        }
        const RwReal fDensity = *(const RwReal*)pValue;
        // A NaN equals nothing, so it passes this test each time; the cache then compares bits and
        // drops the repeat.
        if (!(fDensity == e.fFogDensity)) {
            RwD3D8SetRenderState(D3DRS_FOGDENSITY, FloatBits(fDensity));
            e.fFogDensity = fDensity;
        }
        return TRUE;
    }
    case 20:
        return SetMapped(e.iCullMode, iValue, D3DRS_CULLMODE, kCullTable);
    case 21:
        return SetPlain(e.iStencilEnable, iValue, D3DRS_STENCILENABLE);
    case 22:
        return SetMapped(e.iStencilFail, iValue, D3DRS_STENCILFAIL, kStencilOpTable);
    case 23:
        return SetMapped(e.iStencilZFail, iValue, D3DRS_STENCILZFAIL, kStencilOpTable);
    case 24:
        return SetMapped(e.iStencilPass, iValue, D3DRS_STENCILPASS, kStencilOpTable);
    case 25:
        return SetMapped(e.iStencilFunction, iValue, D3DRS_STENCILFUNC, kStencilFuncTable);
    case 26:
        return SetPlain(e.iStencilRef, iValue, D3DRS_STENCILREF);
    case 27:
        return SetPlain(e.iStencilMask, iValue, D3DRS_STENCILMASK);
    case 28:
        return SetPlain(e.iStencilWriteMask, iValue, D3DRS_STENCILWRITEMASK);
    default:
        return FALSE;
    }
}

// Reads the engine record, not the cache, so values come back in engine numbering. pOutValue needs
// room for a pointer with state 1 and for 32 bits with the others.
RwBool RwD3D8RWGetRenderState(RwInt32 iState, void* pOutValue) {
    if (!pOutValue) {
        return FALSE;
    }
    const RwD3D8EngineRenderState& e = g_sEngine;
    const RwD3D8TextureStageRecord& s = e.asStages[0];
    RwInt32 iValue = 0;
    switch (iState) {
    case 1:
        *(RwRaster**)pOutValue = s.pRaster;
        return TRUE;
    case 2:
        // One value can stand for both directions only if they agree: U 1 with V 3 writes 0 and
        // returns FALSE.
        if (s.iAddressU != s.iAddressV) {
            *(RwInt32*)pOutValue = 0;
            return FALSE;
        }
        iValue = s.iAddressU;
        break;
    case 3: iValue = s.iAddressU; break;
    case 4: iValue = s.iAddressV; break;
    case 6: iValue = e.iZTestEnable; break;
    case 7: iValue = e.iShadeMode; break;
    case 8: iValue = e.iZWriteEnable; break;
    case 9: iValue = s.iFilterMode; break;
    case 10: iValue = e.iSrcBlend; break;
    case 11: iValue = e.iDestBlend; break;
    case 12: iValue = e.iVertexAlphaEnable; break;
    case 13: iValue = (RwInt32)s.uBorderColour; break;
    case 14: iValue = e.iFogEnable; break;
    case 15: iValue = (RwInt32)e.uFogColour; break;
    case 16: iValue = e.iFogType; break;
    // The float's bits are copied out unconverted, so the caller can pass the address of a RwReal.
    case 17: iValue = (RwInt32)FloatBits(e.fFogDensity); break;
    case 20: iValue = e.iCullMode; break;
    case 21: iValue = e.iStencilEnable; break;
    case 22: iValue = e.iStencilFail; break;
    case 23: iValue = e.iStencilZFail; break;
    case 24: iValue = e.iStencilPass; break;
    case 25: iValue = e.iStencilFunction; break;
    case 26: iValue = e.iStencilRef; break;
    case 27: iValue = e.iStencilMask; break;
    case 28: iValue = e.iStencilWriteMask; break;
    default:
        return FALSE;
    }
    *(RwInt32*)pOutValue = iValue;
    return TRUE;
}
