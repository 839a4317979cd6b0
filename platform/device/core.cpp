// The null device: a complete adapter object and device with no display behind them.
// Every texture, surface and buffer owns real CPU memory, so what a lock writes the next
// lock reads back; states are kept so that the getters answer; every call is logged; and
// the checks a real device makes (formats, sizes, lock state, scene brackets, default-pool
// resources alive at Reset) are made here too, so faults in the driver show up headless.
#include <cstdlib>
#include <cstring>

#include "platform/device/device.h"
#include "platform/device/device_local.h"
#include "platform/os/os.h"

namespace {

// ---------------------------------------------------------------------------------------
// Configuration, log and global state

S_PlatNullDeviceConfig g_sConfig;
// False until g_sConfig has been filled. Config does that on first use, so no start-up call is
// needed.
bool g_bConfigReady = false;

constexpr uint32_t kLogCapacity = 32768;
S_PlatNullCall g_asLog[kLogCapacity];
// Entries in use in g_asLog. Once the array is full, further calls are no longer recorded but
// still return their results.
uint32_t g_uLogCount = 0;
S_PlatNullStats g_sStats;

enum E_LostState { LOST_NONE, LOST_LOST, LOST_NOTRESET };
// One state for the whole process, not one per device: a loss seen on one device is what all of
// them answer until a successful Reset or PlatNullDeviceResetConfig clears it.
E_LostState g_eLost = LOST_NONE;
// How many more TestCooperativeLevel calls answer "lost" before the state moves on to "not reset".
uint32_t g_uLostAnswers = 0;
bool g_bWindowLoss = false;  // the loss came from the window, not from a simulation
uint32_t g_uResetFailuresDone = 0;  // of the configuration's uFailResets
uint32_t g_auLiveResources[4];      // top-level resources alive, by pool

// The parameters of the last successful CreateDevice or Reset, as resolved, with sizes and buffer
// count filled in.
D3DPRESENT_PARAMETERS g_sLastParams;
uint32_t g_uLastBehaviour = 0;

uint32_t g_uConfigStamp = 1;  // changes whenever the shared configuration does

// The shared configuration: the null device's answers, and what a drawing device's own
// answers start from.
S_PlatNullDeviceConfig& Config() {
    if (!g_bConfigReady) {
        PlatNullDeviceDefaultConfig(&g_sConfig);
        g_bConfigReady = true;
    }
    return g_sConfig;
}

void ConfigChanged() {
    // Steps over 0 when the counter wraps, because a stamp of 0 in an adapter object means that
    // its copy has not been made yet.
    g_uConfigStamp = g_uConfigStamp + 1 ? g_uConfigStamp + 1 : 1;
}

// The configuration an adapter object answers from: the shared one for the null device; a
// drawing device's own copy of it, lowered where the device cannot honour an entry and made
// again whenever the shared one changes. Devices never change each other's answers.
const S_PlatNullDeviceConfig& ConfigOf(S_DevD3D* psD3D) {
    const S_PlatNullDeviceConfig& sShared = Config();
    if (!psD3D || !psD3D->psHooks || !psD3D->psHooks->LowerConfig) {
        return sShared;
    }
    if (psD3D->uConfigStamp != g_uConfigStamp) {
        psD3D->sConfig = sShared;
        // The second argument is true only the first time this adapter object's copy is made.
        psD3D->psHooks->LowerConfig(&psD3D->sConfig, psD3D->uConfigStamp == 0);
        psD3D->uConfigStamp = g_uConfigStamp;
    }
    // This refers to the copy inside the adapter object, which a later configuration change
    // rewrites in place. A value needed across such a change has to be copied out.
    return psD3D->sConfig;
}

uint32_t Bits(float f) {
    // Copies the bit pattern instead of converting the number: 1.0f gives 0x3f800000. Float render
    // states are stored in this form, and Clear logs its depth in it.
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    return u;
}

// Keeps the low 32 bits of an address. In a 64-bit build the result serves as a label in the log
// and cannot be turned back into a pointer.
uint32_t Ptr(const void* p) { return (uint32_t)(uintptr_t)p; }

// Returns its first argument, so a caller can log and return in one statement. Arguments not
// passed are stored as 0. The name is kept as a pointer, so it has to outlive the log; the callers
// pass string literals.
int32_t Log(int32_t iResult, const char* pszName, uint32_t uArgCount = 0, uint32_t a0 = 0,
            uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0, uint32_t a4 = 0, uint32_t a5 = 0) {
    if (g_uLogCount < kLogCapacity) {
        S_PlatNullCall& sCall = g_asLog[g_uLogCount];
        sCall.pszName = pszName;
        sCall.uArgCount = uArgCount;
        sCall.auArgs[0] = a0;
        sCall.auArgs[1] = a1;
        sCall.auArgs[2] = a2;
        sCall.auArgs[3] = a3;
        sCall.auArgs[4] = a4;
        sCall.auArgs[5] = a5;
        sCall.iResult = iResult;
        g_uLogCount++;
    }
    return iResult;
}

bool ListHas(const S_PlatNullFormatList& sList, D3DFORMAT eFormat) {
    // Bounded by the array as well as by the count, since the lists are open structures that a
    // caller may fill by hand.
    for (uint32_t i = 0; i < sList.uCount && i < PLAT_NULL_MAX_FORMATS; i++) {
        if (sList.aeFormats[i] == eFormat) {
            return true;
        }
    }
    return false;
}

// An adapter of this adapter object: a drawing device's own display facts with the
// capabilities of its own copy of the configuration, or the configuration's adapter.
const S_PlatNullAdapter* Adapter(S_DevD3D* psD3D, uint32_t uAdapter) {
    const S_PlatNullDeviceConfig& sConfig = ConfigOf(psD3D);
    if (psD3D && psD3D->bOwnDisplay) {
        // A drawing device shows on one display, so only adapter 0 exists, and not even that when
        // the configuration lists no adapters.
        if (uAdapter != 0 || sConfig.uAdapterCount == 0) {
            return nullptr;
        }
        // These three are copied afresh on each call, so a configuration change shows at once. The
        // identifier, the modes and the desktop mode stay the display's own.
        psD3D->sDisplay.sCaps = sConfig.asAdapters[0].sCaps;
        psD3D->sDisplay.bCapsFail = sConfig.asAdapters[0].bCapsFail;
        psD3D->sDisplay.bDisplayModeFail = sConfig.asAdapters[0].bDisplayModeFail;
        return &psD3D->sDisplay;
    }
    if (uAdapter >= sConfig.uAdapterCount || uAdapter >= PLAT_NULL_MAX_ADAPTERS) {
        return nullptr;
    }
    return &sConfig.asAdapters[uAdapter];
}

// Gates the display format in CheckDeviceType and the adapter format in CheckDeviceFormat. Another
// format there is an invalid call, not merely an unavailable one.
bool IsDisplayFormat(D3DFORMAT eFormat) {
    return eFormat == D3DFMT_X8R8G8B8 || eFormat == D3DFMT_R5G6B5 || eFormat == D3DFMT_X1R5G5B5 ||
           eFormat == D3DFMT_A8R8G8B8;
}

// Length of a full mip chain down to 1 by 1, set by the longer edge: 256 by 64 halves 256 eight
// times and gives 9 levels.
uint32_t MaxLevels(uint32_t uWidth, uint32_t uHeight) {
    uint32_t uSize = uWidth > uHeight ? uWidth : uHeight;
    uint32_t uLevels = 1;
    while (uSize > 1) {
        uSize >>= 1;
        uLevels++;
    }
    return uLevels;
}

// Clearing the lowest set bit of a power of two leaves nothing: 64 & 63 is 0, whereas 96 & 95 is
// 64. Zero is tested apart, as it would pass otherwise.
bool IsPow2(uint32_t u) { return u && !(u & (u - 1)); }

// ---------------------------------------------------------------------------------------
// Records

constexpr uint32_t kMaxLights = 1024;
// Palette numbers run from 0 to 65,535. EnsurePalettes allocates them on demand and stops at this
// count.
constexpr uint32_t kMaxPalettes = 65536;

// The interface pointers callers hold point to a record's sHead. These casts back to the record
// rely on sHead being its first member.
S_DevRes* Res(IDirect3DResource8* p) { return reinterpret_cast<S_DevRes*>(p); }
S_DevDevice* Dev(IDirect3DDevice8* p) { return reinterpret_cast<S_DevDevice*>(p); }
S_DevD3D* D3D(IDirect3D8* p) { return reinterpret_cast<S_DevD3D*>(p); }
// Null for the null device, which is how the code tells it from a drawing device. A resource whose
// device has gone passes null here and gets no hooks either.
const S_DevDrawHooks* Hooks(const S_DevDevice* psDevice) {
    return psDevice && psDevice->psD3D ? psDevice->psD3D->psHooks : nullptr;
}

template <typename T>
T* As(S_DevRes* p) {
    // The way back from Res. Textures, surfaces and buffers can all be handed out through the same
    // head because they share one function table.
    return reinterpret_cast<T*>(&p->sHead);
}

// Declared ahead because the code that makes the records needs the tables, while the tables need
// functions defined further down.
extern const S_D3D8Funcs g_sD3DFuncs;
extern const S_D3DDevice8Funcs g_sDeviceFuncs;
extern const S_D3DResource8Funcs g_sResourceFuncs;

// ---------------------------------------------------------------------------------------
// Resources

void LinkResource(S_DevDevice* psDevice, S_DevRes* psRes) {
    // New resources go to the front. The list holds no references of its own; a resource takes
    // itself off when its last reference goes.
    psRes->psNext = psDevice->psResources;
    psRes->psPrev = nullptr;
    if (psDevice->psResources) {
        psDevice->psResources->psPrev = psRes;
    }
    psDevice->psResources = psRes;
}

void UnlinkResource(S_DevRes* psRes) {
    S_DevDevice* psDevice = psRes->psDevice;
    // The device went first and cut this link in FreeDevice. Its list and its budget no longer
    // exist, so there is nothing to undo.
    if (!psDevice) {
        return;
    }
    if (psRes->psPrev) {
        psRes->psPrev->psNext = psRes->psNext;
    } else if (psDevice->psResources == psRes) {
        psDevice->psResources = psRes->psNext;
    }
    if (psRes->psNext) {
        psRes->psNext->psPrev = psRes->psPrev;
    }
    psRes->psNext = psRes->psPrev = nullptr;
    // uBudgetBytes is 0 for resources outside the default pool, so this gives back just what
    // AdoptResource charged.
    psDevice->uBudgetUsed -= psRes->uBudgetBytes;
}

S_DevRes* NewRes(E_DevResKind eKind) {
    // The other code relies on the zeroed fields: a new record has no device, no container and no
    // memory and is not locked, so FreeRes can take it at any stage of its set-up.
    S_DevRes* psRes = (S_DevRes*)calloc(1, sizeof(S_DevRes));
    if (psRes) {
        psRes->sHead.pFuncs = &g_sResourceFuncs;
        psRes->eKind = eKind;
        // This reference belongs to the creator: the caller of a Create function, or the device
        // itself for its own surfaces.
        psRes->uRefs = 1;
    }
    return psRes;
}

// Fills a surface record and gives it zeroed memory; false when out of memory, or when the
// size is beyond any surface's (the callers check the device's own maximum first).
bool InitSurface(S_DevRes* psRes, uint32_t uWidth, uint32_t uHeight, D3DFORMAT eFormat) {
    // Held in 64 bits and tested before it is cut down to the 32-bit uBytes, so an oversized
    // surface is refused instead of getting too little memory.
    const uint64_t uBytes = PlatD3DFormatSurfaceSize(eFormat, uWidth, uHeight);
    if (uWidth > kDevMaxSurfaceEdge || uHeight > kDevMaxSurfaceEdge || uBytes > UINT32_MAX) {
        return false;
    }
    psRes->uWidth = uWidth;
    psRes->uHeight = uHeight;
    psRes->eFormat = eFormat;
    psRes->uPitch = (uint32_t)PlatD3DFormatPitch(eFormat, uWidth);
    psRes->uBytes = (uint32_t)uBytes;
    // Asks for at least one byte, because calloc of 0 bytes may return null and would look like a
    // lack of memory.
    psRes->pBits = (uint8_t*)calloc(1, psRes->uBytes ? psRes->uBytes : 1);
    return psRes->pBits != nullptr;
}

void FreeRes(S_DevRes* psRes) {
    // The hook runs first, while the record, its levels and its memory are still whole.
    if (const S_DevDrawHooks* psHooks = Hooks(psRes->psDevice)) {
        psHooks->FreeResource(psRes);
    }
    if (psRes->apsLevels) {
        for (uint32_t i = 0; i < psRes->uLevels * psRes->uFaces; i++) {
            if (psRes->apsLevels[i]) {
                // The levels go with their container. A null entry is one that NewTexture had not
                // filled when it failed.
                FreeRes(psRes->apsLevels[i]);
            }
        }
        free(psRes->apsLevels);
    }
    free(psRes->pBits);
    free(psRes);
}

uint32_t ResAddRef(S_DevRes* psRes) {
    // A level surface has no life of its own: its references are counted on the texture, so a
    // caller who holds just one level keeps the whole texture alive.
    if (psRes->psContainer) {
        return ResAddRef(psRes->psContainer);
    }
    return ++psRes->uRefs;
}

uint32_t ResRelease(S_DevRes* psRes) {
    if (psRes->psContainer) {
        return ResRelease(psRes->psContainer);
    }
    if (psRes->uRefs == 0) {
        return 0;
    }
    if (--psRes->uRefs) {
        return psRes->uRefs;
    }
    // The device's own surfaces are not freed by their count. FreeImplicitSurfaces frees them when
    // the device resets or goes.
    if (!psRes->bImplicit) {
        // Unlinking comes before freeing, since it reads the record's device, its neighbours and
        // its budget share.
        UnlinkResource(psRes);
        if (psRes->bCounted) {
            // Done even when the device has already gone, so a resource released late still leaves
            // the count.
            g_auLiveResources[psRes->ePool & 3]--;
        }
        FreeRes(psRes);
    }
    return 0;
}

// Makes a texture or cube texture with its level surfaces.
S_DevRes* NewTexture(S_DevDevice* psDevice, E_DevResKind eKind, uint32_t uWidth, uint32_t uHeight,
                      uint32_t uLevels, uint32_t uUsage, D3DFORMAT eFormat, D3DPOOL ePool) {
    S_DevRes* psRes = NewRes(eKind);
    if (!psRes) {
        return nullptr;
    }
    psRes->uWidth = uWidth;
    psRes->uHeight = uHeight;
    psRes->eFormat = eFormat;
    psRes->uUsage = uUsage;
    psRes->ePool = ePool;
    psRes->uLevels = uLevels;
    psRes->uFaces = eKind == RES_CUBE ? 6 : 1;
    // One table holds all levels, face after face: with 9 levels, level 2 of face 1 is entry 1 * 9
    // + 2 = 11.
    psRes->apsLevels = (S_DevRes**)calloc(uLevels * psRes->uFaces, sizeof(S_DevRes*));
    if (!psRes->apsLevels) {
        FreeRes(psRes);
        return nullptr;
    }
    for (uint32_t uFace = 0; uFace < psRes->uFaces; uFace++) {
        for (uint32_t uLevel = 0; uLevel < uLevels; uLevel++) {
            S_DevRes* psLevel = NewRes(RES_SURFACE);
            // Stored before anything further can fail, so that FreeRes on the container finds and
            // frees the levels made so far.
            psRes->apsLevels[uFace * uLevels + uLevel] = psLevel;
            if (!psLevel) {
                FreeRes(psRes);
                return nullptr;
            }
            // A level gets its container and device here, while the container gets its device only
            // in AdoptResource. The container link is what sends reference counts to the texture.
            psLevel->psContainer = psRes;
            psLevel->psDevice = psDevice;
            psLevel->ePool = ePool;
            psLevel->uUsage = uUsage;
            // Each edge halves from level to level and stops at 1: 256 by 64 at level 7 shifts to
            // 2 by 0, which becomes 2 by 1.
            uint32_t uLevelWidth = uWidth >> uLevel, uLevelHeight = uHeight >> uLevel;
            if (!InitSurface(psLevel, uLevelWidth ? uLevelWidth : 1, uLevelHeight ? uLevelHeight : 1,
                             eFormat)) {
                FreeRes(psRes);
                return nullptr;
            }
            // The container has no pixel memory itself. Its uBytes is the sum over its levels, and
            // that sum is what the budget is charged.
            psRes->uBytes += psLevel->uBytes;
        }
    }
    return psRes;
}

// Puts a new top-level resource on the device, charging the default-pool budget. False
// (and the resource freed) when the budget is spent.
bool AdoptResource(S_DevDevice* psDevice, S_DevRes* psRes, uint32_t uBytes) {
    // Set before the budget test, so that FreeRes also reaches the drawing device's hook when the
    // resource is refused.
    psRes->psDevice = psDevice;
    if (psRes->ePool == D3DPOOL_DEFAULT) {
        const uint32_t uBudget = ConfigOf(psDevice->psD3D).uVideoMemoryBytes;
        // A budget of 0 means no limit. With a budget of 1,000 bytes and 900 in use, a resource of
        // 200 is refused; it is freed here, so the caller must not touch it again.
        if (uBudget && psDevice->uBudgetUsed + uBytes > uBudget) {
            FreeRes(psRes);
            return false;
        }
        psRes->uBudgetBytes = uBytes;
        psDevice->uBudgetUsed += uBytes;
    }
    // From here on ResRelease can undo everything: the list entry, the budget charge and the live
    // count.
    LinkResource(psDevice, psRes);
    psRes->bCounted = true;
    g_auLiveResources[psRes->ePool & 3]++;
    return true;
}

S_DevRes* Level(S_DevRes* psRes, uint32_t uFace, uint32_t uLevel) {
    // Buffers and plain surfaces have no levels, so an index on them gives null, as does one out
    // of range. The callers turn null into an invalid call.
    if ((psRes->eKind != RES_TEXTURE && psRes->eKind != RES_CUBE) || uLevel >= psRes->uLevels ||
        uFace >= psRes->uFaces) {
        return nullptr;
    }
    return psRes->apsLevels[uFace * psRes->uLevels + uLevel];
}

// One function table serves all kinds of resource, so the functions that depend on the kind test
// eKind themselves before they treat the record as a texture, a surface or a buffer.
uint32_t R_AddRef(IDirect3DResource8* psThis) { return ResAddRef(Res(psThis)); }
uint32_t R_Release(IDirect3DResource8* psThis) { return ResRelease(Res(psThis)); }

D3DRESOURCETYPE R_GetType(IDirect3DResource8* psThis) {
    switch (Res(psThis)->eKind) {
    case RES_SURFACE:
        return D3DRTYPE_SURFACE;
    case RES_TEXTURE:
        return D3DRTYPE_TEXTURE;
    case RES_CUBE:
        return D3DRTYPE_CUBETEXTURE;
    case RES_VERTEXBUFFER:
        return D3DRTYPE_VERTEXBUFFER;
    case RES_INDEXBUFFER:
        return D3DRTYPE_INDEXBUFFER;
    }
    return D3DRTYPE_SURFACE;
}

int32_t R_GetDevice(IDirect3DResource8* psThis, IDirect3DDevice8** ppsDevice) {
    S_DevRes* psRes = Res(psThis);
    // The device pointer is null once the device has been freed under a resource that lives on.
    if (!ppsDevice || !psRes->psDevice) {
        return D3DERR_INVALIDCALL;
    }
    // The caller gets a device reference of its own and has to release it. The resource itself
    // holds none, which is why a device can go before its resources.
    psRes->psDevice->uRefs++;
    *ppsDevice = &psRes->psDevice->sHead;
    return D3D_OK;
}

uint32_t R_GetLevelCount(IDirect3DResource8* psThis) {
    S_DevRes* psRes = Res(psThis);
    // Anything that is not a texture or cube texture reports 0 levels.
    const uint32_t uLevels = (psRes->eKind == RES_TEXTURE || psRes->eKind == RES_CUBE) ? psRes->uLevels : 0;
    Log((int32_t)uLevels, "GetLevelCount", 1, Ptr(psThis));
    return uLevels;
}

// Shared by GetDesc and GetLevelDesc. For a level, usage and pool are those NewTexture copied from
// the container.
void SurfaceDesc(const S_DevRes* psSurface, D3DSURFACE_DESC* psDesc) {
    psDesc->Format = psSurface->eFormat;
    psDesc->Type = D3DRTYPE_SURFACE;
    psDesc->Usage = psSurface->uUsage;
    psDesc->Pool = psSurface->ePool;
    psDesc->Size = psSurface->uBytes;
    psDesc->MultiSampleType = psSurface->eSamples;
    psDesc->Width = psSurface->uWidth;
    psDesc->Height = psSurface->uHeight;
}

int32_t R_GetLevelDesc(IDirect3DResource8* psThis, uint32_t uLevel, D3DSURFACE_DESC* psDesc) {
    // Face 0 speaks for a whole cube texture, because the faces have the same level sizes.
    S_DevRes* psLevel = Level(Res(psThis), 0, uLevel);
    if (!psLevel || !psDesc) {
        return Log(D3DERR_INVALIDCALL, "GetLevelDesc", 2, Ptr(psThis), uLevel);
    }
    SurfaceDesc(psLevel, psDesc);
    return Log(D3D_OK, "GetLevelDesc", 2, Ptr(psThis), uLevel);
}

int32_t R_GetSurfaceLevel(IDirect3DResource8* psThis, uint32_t uLevel, IDirect3DSurface8** ppsSurface) {
    S_DevRes* psRes = Res(psThis);
    // Cube textures are refused here and have to go through GetCubeMapSurface, which takes the
    // face.
    S_DevRes* psLevel = psRes->eKind == RES_TEXTURE ? Level(psRes, 0, uLevel) : nullptr;
    if (!psLevel || !ppsSurface) {
        return Log(D3DERR_INVALIDCALL, "GetSurfaceLevel", 2, Ptr(psThis), uLevel);
    }
    // The level has a container, so this counts on the texture; releasing the surface pointer
    // later takes it off there again.
    ResAddRef(psLevel);
    *ppsSurface = As<IDirect3DSurface8>(psLevel);
    return Log(D3D_OK, "GetSurfaceLevel", 2, Ptr(psThis), uLevel);
}

int32_t R_GetCubeMapSurface(IDirect3DResource8* psThis, D3DCUBEMAP_FACES eFace, uint32_t uLevel,
                            IDirect3DSurface8** ppsSurface) {
    S_DevRes* psRes = Res(psThis);
    S_DevRes* psLevel = psRes->eKind == RES_CUBE ? Level(psRes, eFace, uLevel) : nullptr;
    if (!psLevel || !ppsSurface) {
        return Log(D3DERR_INVALIDCALL, "GetCubeMapSurface", 3, Ptr(psThis), eFace, uLevel);
    }
    ResAddRef(psLevel);
    *ppsSurface = As<IDirect3DSurface8>(psLevel);
    return Log(D3D_OK, "GetCubeMapSurface", 3, Ptr(psThis), eFace, uLevel);
}

int32_t LockSurface(S_DevRes* psSurface, D3DLOCKED_RECT* psLocked, const D3DRECT* psRect) {
    // A surface takes one lock at a time, and a second is refused until UnlockRect. Depth formats
    // cannot be locked at all.
    if (!psLocked || psSurface->bLocked || !psSurface->pBits || PlatD3DFormatIsDepth(psSurface->eFormat, nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    uint32_t uOffset = 0;
    if (psRect) {
        // The rectangle has to be non-empty and inside the surface. The tests for negative corners
        // come first, so the casts to unsigned cannot turn a negative edge into a large one.
        if (psRect->x1 < 0 || psRect->y1 < 0 || psRect->x2 <= psRect->x1 || psRect->y2 <= psRect->y1 ||
            (uint32_t)psRect->x2 > psSurface->uWidth || (uint32_t)psRect->y2 > psSurface->uHeight) {
            return D3DERR_INVALIDCALL;
        }
        if (PlatD3DFormatIsCompressed(psSurface->eFormat)) {
            // Compressed formats store blocks of 4 by 4 pixels, so a lock has to start on a block
            // corner. Or-ing the coordinates tests both at once: for (8, 6), 8 | 6 is 14 and 14 &
            // 3 is 2, so it is refused.
            if ((psRect->x1 | psRect->y1) & 3) {
                return D3DERR_INVALIDCALL;
            }
            // One pitch spans a row of blocks, that is four rows of pixels, and the pitch of a row
            // x1 pixels wide is the distance to the block at x1.
            uOffset = (uint32_t)(psRect->y1 / 4) * psSurface->uPitch +
                      (uint32_t)PlatD3DFormatPitch(psSurface->eFormat, (uint32_t)psRect->x1);
        } else {
            // In a 32-bit format with a pitch of 1,024 bytes, the corner at x 10, y 2 lies 2 *
            // 1,024 + 10 * 4 = 2,088 bytes in.
            uOffset = (uint32_t)psRect->y1 * psSurface->uPitch +
                      (uint32_t)psRect->x1 * (PlatD3DFormatBitsPerPixel(psSurface->eFormat) / 8);
        }
    }
    psSurface->bLocked = true;
    // The whole surface's pitch even for a partial lock, so the caller steps from row to row with
    // it.
    psLocked->Pitch = (int32_t)psSurface->uPitch;
    psLocked->pBits = psSurface->pBits + uOffset;
    return D3D_OK;
}

int32_t R_LockRect(IDirect3DResource8* psThis, uint32_t uFace, uint32_t uLevel, D3DLOCKED_RECT* psLocked,
                   const D3DRECT* psRect, uint32_t uFlags) {
    S_DevRes* psRes = Res(psThis);
    // A surface locks itself and ignores face and level; only textures use them to find the level.
    S_DevRes* psSurface = psRes->eKind == RES_SURFACE ? psRes : Level(psRes, uFace, uLevel);
    int32_t iResult = D3DERR_INVALIDCALL;
    // Multisampled surfaces are refused however they are reached. Locking through a texture is
    // also refused when it lies in the default pool without having been created dynamic.
    if (psSurface && psSurface->eSamples == D3DMULTISAMPLE_NONE &&
        !(psRes->eKind != RES_SURFACE && psRes->ePool == D3DPOOL_DEFAULT && !(psRes->uUsage & D3DUSAGE_DYNAMIC))) {
        const S_DevDrawHooks* psHooks = Hooks(psSurface->psDevice);
        // Gives the drawing device its turn before the caller can read the memory. A lock without
        // an output or on a locked surface is bound to fail, so it is left out.
        if (psHooks && psLocked && !psSurface->bLocked) {
            psHooks->BeforeRead(psSurface);
        }
        iResult = LockSurface(psSurface, psLocked, psRect);
    }
    return Log(iResult, "LockRect", 4, Ptr(psThis), uFace, uLevel, uFlags);
}

int32_t R_UnlockRect(IDirect3DResource8* psThis, uint32_t uFace, uint32_t uLevel) {
    S_DevRes* psRes = Res(psThis);
    S_DevRes* psSurface = psRes->eKind == RES_SURFACE ? psRes : Level(psRes, uFace, uLevel);
    if (!psSurface || !psSurface->bLocked) {
        return Log(D3DERR_INVALIDCALL, "UnlockRect", 3, Ptr(psThis), uFace, uLevel);
    }
    // Cleared before the hook runs, so AfterWrite sees an unlocked surface. The lock's flags are
    // not kept, so the hook is also called after a lock that only read.
    psSurface->bLocked = false;
    if (const S_DevDrawHooks* psHooks = Hooks(psSurface->psDevice)) {
        psHooks->AfterWrite(psSurface);
    }
    return Log(D3D_OK, "UnlockRect", 3, Ptr(psThis), uFace, uLevel);
}

int32_t R_GetDesc(IDirect3DResource8* psThis, D3DSURFACE_DESC* psDesc) {
    S_DevRes* psRes = Res(psThis);
    if (psRes->eKind != RES_SURFACE || !psDesc) {
        return Log(D3DERR_INVALIDCALL, "GetDesc", 1, Ptr(psThis));
    }
    SurfaceDesc(psRes, psDesc);
    return Log(D3D_OK, "GetDesc", 1, Ptr(psThis));
}

int32_t R_Lock(IDirect3DResource8* psThis, uint32_t uOffset, uint32_t uSize, uint8_t** ppData, uint32_t uFlags) {
    S_DevRes* psRes = Res(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    // The size is compared with the room left instead of being added to the offset, which could
    // wrap: in a buffer of 100 bytes, offset 90 with size 20 fails because 20 > 10.
    if ((psRes->eKind == RES_VERTEXBUFFER || psRes->eKind == RES_INDEXBUFFER) && ppData &&
        uOffset <= psRes->uBytes && uSize <= psRes->uBytes - uOffset) {
        *ppData = psRes->pBits + uOffset;
        // Buffer locks nest, unlike surface locks, and each one needs its own Unlock.
        psRes->uLocks++;
        // What a drawing device made of the contents, and what the core knows of them, is old.
        psRes->bDrawCopyNewer = true;
        psRes->uDrawUses = 0;
        psRes->bMaxIndexKnown = false;
        psRes->uIndexDraws = 0;
        iResult = D3D_OK;
    }
    return Log(iResult, "Lock", 4, Ptr(psThis), uOffset, uSize, uFlags);
}

int32_t R_Unlock(IDirect3DResource8* psThis) {
    S_DevRes* psRes = Res(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    // An Unlock without an open lock is a caller's error; the test also keeps the count from
    // wrapping below 0.
    if ((psRes->eKind == RES_VERTEXBUFFER || psRes->eKind == RES_INDEXBUFFER) && psRes->uLocks) {
        psRes->uLocks--;
        iResult = D3D_OK;
    }
    return Log(iResult, "Unlock", 1, Ptr(psThis));
}

int32_t R_GetVertexBufferDesc(IDirect3DResource8* psThis, D3DVERTEXBUFFER_DESC* psDesc) {
    S_DevRes* psRes = Res(psThis);
    // Answered without a log entry, as is GetIndexBufferDesc, whereas GetDesc on a surface is
    // logged.
    if (psRes->eKind != RES_VERTEXBUFFER || !psDesc) {
        return D3DERR_INVALIDCALL;
    }
    psDesc->Format = D3DFMT_VERTEXDATA;
    psDesc->Type = D3DRTYPE_VERTEXBUFFER;
    psDesc->Usage = psRes->uUsage;
    psDesc->Pool = psRes->ePool;
    psDesc->Size = psRes->uBytes;
    psDesc->FVF = psRes->uFvf;
    return D3D_OK;
}

int32_t R_GetIndexBufferDesc(IDirect3DResource8* psThis, D3DINDEXBUFFER_DESC* psDesc) {
    S_DevRes* psRes = Res(psThis);
    if (psRes->eKind != RES_INDEXBUFFER || !psDesc) {
        return D3DERR_INVALIDCALL;
    }
    psDesc->Format = psRes->eFormat;
    psDesc->Type = D3DRTYPE_INDEXBUFFER;
    psDesc->Usage = psRes->uUsage;
    psDesc->Pool = psRes->ePool;
    psDesc->Size = psRes->uBytes;
    return D3D_OK;
}

// The entries are matched by position, so they have to follow the member order of
// S_D3DResource8Funcs. The tables of the adapter object and the device work the same way.
const S_D3DResource8Funcs g_sResourceFuncs = {
    R_AddRef,        R_Release,          R_GetType,           R_GetDevice,
    R_GetLevelCount, R_GetLevelDesc,     R_GetSurfaceLevel,   R_GetCubeMapSurface,
    R_LockRect,      R_UnlockRect,       R_GetDesc,           R_Lock,
    R_Unlock,        R_GetVertexBufferDesc, R_GetIndexBufferDesc,
};

// ---------------------------------------------------------------------------------------
// The adapter object

uint32_t A_AddRef(IDirect3D8* psThis) { return ++D3D(psThis)->uRefs; }

uint32_t A_Release(IDirect3D8* psThis) {
    S_DevD3D* psD3D = D3D(psThis);
    if (psD3D->uRefs == 0) {
        return 0;
    }
    // Each device holds a reference on its adapter object, so the object outlives the devices made
    // from it even if the caller releases it first. Only the final release is logged.
    if (--psD3D->uRefs) {
        return psD3D->uRefs;
    }
    Log(D3D_OK, "Release", 1, Ptr(psThis));
    free(psD3D);
    return 0;
}

uint32_t A_GetAdapterCount(IDirect3D8* psThis) {
    uint32_t uCount = ConfigOf(D3D(psThis)).uAdapterCount;
    if (D3D(psThis)->bOwnDisplay && uCount > 1) {
        uCount = 1;  // a drawing device shows on the one display SDL gives it
    }
    Log((int32_t)uCount, "GetAdapterCount");
    return uCount;
}

int32_t A_GetAdapterIdentifier(IDirect3D8* psThis, uint32_t uAdapter, uint32_t uFlags,
                               D3DADAPTER_IDENTIFIER8* psIdentifier) {
    S_DevD3D* psD3D = D3D(psThis);
    const S_PlatNullAdapter* psAdapter = Adapter(psD3D, uAdapter);
    if (!psAdapter || !psIdentifier) {
        return Log(D3DERR_INVALIDCALL, "GetAdapterIdentifier", 2, uAdapter, uFlags);
    }
    *psIdentifier = psAdapter->sIdentifier;
    // The level is blanked in the caller's copy; the adapter keeps its own.
    if (uFlags & D3DENUM_NO_WHQL_LEVEL) {
        psIdentifier->WHQLLevel = 0;
    }
    return Log(D3D_OK, "GetAdapterIdentifier", 2, uAdapter, uFlags);
}

uint32_t A_GetAdapterModeCount(IDirect3D8* psThis, uint32_t uAdapter) {
    S_DevD3D* psD3D = D3D(psThis);
    const S_PlatNullAdapter* psAdapter = Adapter(psD3D, uAdapter);
    const uint32_t uCount = psAdapter ? psAdapter->uModeCount : 0;
    Log((int32_t)uCount, "GetAdapterModeCount", 1, uAdapter);
    return uCount;
}

int32_t A_EnumAdapterModes(IDirect3D8* psThis, uint32_t uAdapter, uint32_t uMode, D3DDISPLAYMODE* psMode) {
    S_DevD3D* psD3D = D3D(psThis);
    const S_PlatNullAdapter* psAdapter = Adapter(psD3D, uAdapter);
    // The index is checked against the array's size too, because the count comes from the
    // configuration.
    if (!psAdapter || !psMode || uMode >= psAdapter->uModeCount || uMode >= PLAT_NULL_MAX_MODES) {
        return Log(D3DERR_INVALIDCALL, "EnumAdapterModes", 2, uAdapter, uMode);
    }
    *psMode = psAdapter->asModes[uMode];
    return Log(D3D_OK, "EnumAdapterModes", 2, uAdapter, uMode);
}

int32_t A_GetAdapterDisplayMode(IDirect3D8* psThis, uint32_t uAdapter, D3DDISPLAYMODE* psMode) {
    S_DevD3D* psD3D = D3D(psThis);
    const S_PlatNullAdapter* psAdapter = Adapter(psD3D, uAdapter);
    if (!psAdapter || !psMode) {
        return Log(D3DERR_INVALIDCALL, "GetAdapterDisplayMode", 1, uAdapter);
    }
    // A configured failure. It answers "not available", which sets it apart from the invalid call
    // given for a bad adapter or a null pointer.
    if (psAdapter->bDisplayModeFail) {
        return Log(D3DERR_NOTAVAILABLE, "GetAdapterDisplayMode", 1, uAdapter);
    }
    *psMode = psAdapter->sDesktopMode;
    return Log(D3D_OK, "GetAdapterDisplayMode", 1, uAdapter);
}

int32_t A_CheckDeviceType(IDirect3D8* psThis, uint32_t uAdapter, D3DDEVTYPE eType, D3DFORMAT eDisplayFormat,
                          D3DFORMAT eBackBufferFormat, int32_t bWindowed) {
    S_DevD3D* psD3D = D3D(psThis);
    int32_t iResult = D3D_OK;
    // Bad arguments are judged before unsupported combinations, so an unknown adapter is an
    // invalid call whatever the device type.
    if (!Adapter(psD3D, uAdapter) || !IsDisplayFormat(eDisplayFormat)) {
        iResult = D3DERR_INVALIDCALL;
    } else if (eType != D3DDEVTYPE_HAL) {
        iResult = D3DERR_NOTAVAILABLE;
    } else if (eBackBufferFormat != eDisplayFormat &&
               !(eDisplayFormat == D3DFMT_X8R8G8B8 && eBackBufferFormat == D3DFMT_A8R8G8B8)) {
        // The back buffer has to use the display's format, with one exception: an X8R8G8B8 display
        // also takes A8R8G8B8, which has the same layout plus alpha.
        iResult = D3DERR_NOTAVAILABLE;
    }
    return Log(iResult, "CheckDeviceType", 5, uAdapter, eType, eDisplayFormat, eBackBufferFormat, (uint32_t)bWindowed);
}

int32_t CheckFormat(S_DevD3D* psD3D, uint32_t uAdapter, D3DDEVTYPE eType, uint32_t uUsage, D3DRESOURCETYPE eResourceType,
                    D3DFORMAT eCheckFormat) {
    // Shared by A_CheckDeviceFormat and the functions that create textures, render targets and
    // depth surfaces, so the query and the creation agree on the formats.
    const S_PlatNullAdapter* psAdapter = Adapter(psD3D, uAdapter);
    if (!psAdapter) {
        return D3DERR_INVALIDCALL;
    }
    if (eType != D3DDEVTYPE_HAL) {
        return D3DERR_NOTAVAILABLE;
    }
    const S_PlatNullDeviceConfig& sConfig = ConfigOf(psD3D);
    // Usage picks the list before the resource type does: depth-stencil first, then render target.
    // The resource type matters only when neither flag is set.
    if (uUsage & D3DUSAGE_DEPTHSTENCIL) {
        return ListHas(sConfig.sDepthFormats, eCheckFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    if (uUsage & D3DUSAGE_RENDERTARGET) {
        return ListHas(sConfig.sRenderTargetFormats, eCheckFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    switch (eResourceType) {
    case D3DRTYPE_TEXTURE:
    case D3DRTYPE_SURFACE:
        return ListHas(sConfig.sTextureFormats, eCheckFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    // Cube maps have no list of their own. They need the cube-map capability and a format from the
    // texture list.
    case D3DRTYPE_CUBETEXTURE:
        return (psAdapter->sCaps.TextureCaps & D3DPTEXTURECAPS_CUBEMAP) &&
                       ListHas(sConfig.sTextureFormats, eCheckFormat)
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    default:
        return D3DERR_NOTAVAILABLE;
    }
}

int32_t A_CheckDeviceFormat(IDirect3D8* psThis, uint32_t uAdapter, D3DDEVTYPE eType, D3DFORMAT eAdapterFormat,
                            uint32_t uUsage, D3DRESOURCETYPE eResourceType, D3DFORMAT eCheckFormat) {
    S_DevD3D* psD3D = D3D(psThis);
    // The adapter format is only tested for validity; it does not change which formats are
    // supported.
    int32_t iResult = IsDisplayFormat(eAdapterFormat) ? CheckFormat(psD3D, uAdapter, eType, uUsage, eResourceType, eCheckFormat)
                                                      : D3DERR_INVALIDCALL;
    return Log(iResult, "CheckDeviceFormat", 6, uAdapter, eType, eAdapterFormat, uUsage, eResourceType, eCheckFormat);
}

int32_t CheckMultiSample(S_DevD3D* psD3D, uint32_t uAdapter, D3DDEVTYPE eType, int32_t bWindowed, D3DMULTISAMPLE_TYPE eSamples) {
    // Valid requests are no multisampling and 2 to 16 samples; a count of 1 is an invalid call.
    if (!Adapter(psD3D, uAdapter) || (uint32_t)eSamples > 16 || eSamples == 1) {
        return D3DERR_INVALIDCALL;
    }
    if (eType != D3DDEVTYPE_HAL) {
        return D3DERR_NOTAVAILABLE;
    }
    if (eSamples == D3DMULTISAMPLE_NONE) {
        return D3D_OK;
    }
    const S_PlatNullDeviceConfig& sConfig = ConfigOf(psD3D);
    // Bit n of the mask allows n samples: with 0x14, whose bits 2 and 4 are set, four samples pass
    // and three do not. Windowed and full-screen modes have separate masks.
    const uint32_t uMask = bWindowed ? sConfig.uMultiSampleWindowed : sConfig.uMultiSampleFullScreen;
    return (uMask >> eSamples) & 1 ? D3D_OK : D3DERR_NOTAVAILABLE;
}

int32_t A_CheckDeviceMultiSampleType(IDirect3D8* psThis, uint32_t uAdapter, D3DDEVTYPE eType,
                                     D3DFORMAT eSurfaceFormat, int32_t bWindowed, D3DMULTISAMPLE_TYPE eSamples) {
    S_DevD3D* psD3D = D3D(psThis);
    return Log(CheckMultiSample(psD3D, uAdapter, eType, bWindowed, eSamples), "CheckDeviceMultiSampleType", 5, uAdapter,
               eType, eSurfaceFormat, (uint32_t)bWindowed, eSamples);
}

int32_t CheckDepthMatch(S_DevD3D* psD3D, uint32_t uAdapter, D3DDEVTYPE eType, D3DFORMAT eDepthStencilFormat) {
    if (!Adapter(psD3D, uAdapter)) {
        return D3DERR_INVALIDCALL;
    }
    if (eType != D3DDEVTYPE_HAL) {
        return D3DERR_NOTAVAILABLE;
    }
    // Only the depth format decides. The adapter and render-target formats given to
    // CheckDepthStencilMatch are logged but do not affect the answer.
    return ListHas(ConfigOf(psD3D).sDepthMatchFormats, eDepthStencilFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

int32_t A_CheckDepthStencilMatch(IDirect3D8* psThis, uint32_t uAdapter, D3DDEVTYPE eType, D3DFORMAT eAdapterFormat,
                                 D3DFORMAT eRenderTargetFormat, D3DFORMAT eDepthStencilFormat) {
    S_DevD3D* psD3D = D3D(psThis);
    return Log(CheckDepthMatch(psD3D, uAdapter, eType, eDepthStencilFormat), "CheckDepthStencilMatch", 5, uAdapter, eType,
               eAdapterFormat, eRenderTargetFormat, eDepthStencilFormat);
}

// The switch raises the reported pixel-shader version to 1.0.
void ApplyPixelShaderSwitch(S_DevD3D* psD3D, D3DCAPS8* psCaps) {
    // The version sits in the low 16 bits, where 1.0 is 0x100; the high bits mark a pixel shader
    // and are masked off for the comparison. A device that already reports 1.0 or more is left
    // alone.
    if (ConfigOf(psD3D).bPixelShader10 && (psCaps->PixelShaderVersion & 0xffffu) < 0x100u) {
        psCaps->PixelShaderVersion = D3DPS_VERSION(1, 0);
        psCaps->MaxPixelShaderValue = 1.0f;
    }
}

int32_t A_GetDeviceCaps(IDirect3D8* psThis, uint32_t uAdapter, D3DDEVTYPE eType, D3DCAPS8* psCaps) {
    S_DevD3D* psD3D = D3D(psThis);
    const S_PlatNullAdapter* psAdapter = Adapter(psD3D, uAdapter);
    int32_t iResult = D3D_OK;
    if (!psAdapter || !psCaps) {
        iResult = D3DERR_INVALIDCALL;
    } else if (eType != D3DDEVTYPE_HAL || psAdapter->bCapsFail) {
        iResult = D3DERR_NOTAVAILABLE;
    } else {
        *psCaps = psAdapter->sCaps;
        // The stored capabilities serve as a template. Ordinal and device type are filled in to
        // fit the question, and then the shader switch is applied to the caller's copy.
        psCaps->AdapterOrdinal = uAdapter;
        psCaps->DeviceType = eType;
        ApplyPixelShaderSwitch(psD3D, psCaps);
    }
    return Log(iResult, "GetDeviceCaps", 2, uAdapter, eType);
}

// Checks presentation parameters against the adapter and fills in what the caller left
// to the device (a window's size, the buffer count). D3D_OK or D3DERR_INVALIDCALL.
int32_t ResolveParams(S_DevD3D* psD3D, uint32_t uAdapter, PlatWindow* hFocus, D3DPRESENT_PARAMETERS* psParams) {
    const S_PlatNullAdapter* psAdapter = Adapter(psD3D, uAdapter);
    // More than three back buffers are refused; a count of 0 passes and becomes 1 further down.
    if (!psAdapter || !psParams || psParams->BackBufferCount > 3) {
        return D3DERR_INVALIDCALL;
    }
    if (psParams->SwapEffect < D3DSWAPEFFECT_DISCARD || psParams->SwapEffect > D3DSWAPEFFECT_COPY_VSYNC) {
        return D3DERR_INVALIDCALL;
    }
    if (psParams->BackBufferCount == 0) {
        psParams->BackBufferCount = 1;
    }
    if (psParams->BackBufferWidth > kDevMaxSurfaceEdge || psParams->BackBufferHeight > kDevMaxSurfaceEdge) {
        return D3DERR_INVALIDCALL;
    }
    // A window shares the desktop, so its format has to be the desktop's, and refresh rate and
    // presentation interval have to be left at 0.
    if (psParams->Windowed) {
        if (!(psAdapter->sCaps.Caps2 & D3DCAPS2_CANRENDERWINDOWED) ||
            psParams->BackBufferFormat != psAdapter->sDesktopMode.Format ||
            psParams->FullScreen_RefreshRateInHz != 0 || psParams->FullScreen_PresentationInterval != 0) {
            return D3DERR_INVALIDCALL;
        }
        if (psParams->BackBufferWidth == 0 || psParams->BackBufferHeight == 0) {
            // The device window takes precedence over the focus window. With neither, a missing
            // size cannot be filled in and the call fails.
            PlatWindow* hWindow = psParams->hDeviceWindow ? psParams->hDeviceWindow : hFocus;
            S_PlatRect sClient = {0, 0, 0, 0};
            if (!hWindow || !PlatGetClientRect(hWindow, &sClient)) {
                return D3DERR_INVALIDCALL;
            }
            // Only an edge given as 0 is taken from the window, so a caller may fix one and leave
            // the other open. An empty client area gives 1, because a surface needs a size: a
            // client of 0 by 300 becomes 1 by 300.
            if (psParams->BackBufferWidth == 0) {
                psParams->BackBufferWidth = sClient.right > 0 ? (uint32_t)sClient.right : 1;
            }
            if (psParams->BackBufferHeight == 0) {
                psParams->BackBufferHeight = sClient.bottom > 0 ? (uint32_t)sClient.bottom : 1;
            }
        }
    } else {
        // A rate of 0 accepts whatever rate the mode has. A given rate has to occur in a listed
        // mode of the same size and format, not just somewhere in the list.
        bool bMode = false, bRate = psParams->FullScreen_RefreshRateInHz == 0;
        for (uint32_t i = 0; i < psAdapter->uModeCount && i < PLAT_NULL_MAX_MODES; i++) {
            const D3DDISPLAYMODE& sMode = psAdapter->asModes[i];
            if (sMode.Width == psParams->BackBufferWidth && sMode.Height == psParams->BackBufferHeight &&
                sMode.Format == psParams->BackBufferFormat) {
                bMode = true;
                bRate = bRate || sMode.RefreshRate == psParams->FullScreen_RefreshRateInHz;
            }
        }
        // The default interval needs no capability. For another value, all of its bits have to be
        // among those the adapter reports.
        const uint32_t uInterval = psParams->FullScreen_PresentationInterval;
        const bool bInterval = uInterval == D3DPRESENT_INTERVAL_DEFAULT ||
                               (psAdapter->sCaps.PresentationIntervals & uInterval) == uInterval;
        if (!bMode || !bRate || !bInterval) {
            return D3DERR_INVALIDCALL;
        }
    }
    // Multisampling is accepted only with the discard swap effect, and the sample count is checked
    // against the mask for windowed or full-screen use, whichever is being asked for.
    if (psParams->MultiSampleType != D3DMULTISAMPLE_NONE &&
        (CheckMultiSample(psD3D, uAdapter, D3DDEVTYPE_HAL, psParams->Windowed, psParams->MultiSampleType) != D3D_OK ||
         psParams->SwapEffect != D3DSWAPEFFECT_DISCARD)) {
        return D3DERR_INVALIDCALL;
    }
    // The automatic depth format has to be in both lists: the depth formats that can be created
    // and those that match a render target.
    if (psParams->EnableAutoDepthStencil &&
        (!ListHas(ConfigOf(psD3D).sDepthFormats, psParams->AutoDepthStencilFormat) ||
         CheckDepthMatch(psD3D, uAdapter, D3DDEVTYPE_HAL, psParams->AutoDepthStencilFormat) != D3D_OK)) {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

// Declared here because creating a device needs functions that are defined with the device's own
// code further down.
void DefaultStates(S_DevDevice* psDevice);
int32_t MakeImplicitSurfaces(S_DevDevice* psDevice);
void FreeDevice(S_DevDevice* psDevice);

int32_t A_CreateDevice(IDirect3D8* psThis, uint32_t uAdapter, D3DDEVTYPE eType, PlatWindow* hFocusWindow,
                       uint32_t uBehaviourFlags, D3DPRESENT_PARAMETERS* psParams, IDirect3DDevice8** ppsDevice) {
    S_DevD3D* psD3D = D3D(psThis);
    const S_PlatNullAdapter* psAdapter = Adapter(psD3D, uAdapter);
    int32_t iResult = D3D_OK;
    // Isolates the three vertex-processing flags. The comparisons below then demand exactly one of
    // them, since two flags together equal none of the three values.
    const uint32_t uProcessing = uBehaviourFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                                    D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
    if (!psAdapter || !psParams || !ppsDevice) {
        iResult = D3DERR_INVALIDCALL;
    } else if (eType != D3DDEVTYPE_HAL || psAdapter->bCapsFail || D3D(psThis)->bFailDevice ||
               ConfigOf(psD3D).bFailCreateDevice) {
        iResult = D3DERR_NOTAVAILABLE;
    } else if (uProcessing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
               uProcessing != D3DCREATE_HARDWARE_VERTEXPROCESSING && uProcessing != D3DCREATE_MIXED_VERTEXPROCESSING) {
        iResult = D3DERR_INVALIDCALL;
    } else if (uProcessing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
               !(psAdapter->sCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)) {
        // Hardware and mixed vertex processing both need an adapter that reports hardware
        // transform and lighting.
        iResult = D3DERR_INVALIDCALL;
    } else if ((uBehaviourFlags & D3DCREATE_PUREDEVICE) &&
               (uProcessing != D3DCREATE_HARDWARE_VERTEXPROCESSING || !(psAdapter->sCaps.DevCaps & D3DDEVCAPS_PUREDEVICE))) {
        // A pure device has to use hardware vertex processing, and the adapter has to report that
        // it offers pure devices.
        iResult = D3DERR_INVALIDCALL;
    } else {
        // Works on the caller's own structure, so after a success the caller can read the
        // filled-in size and buffer count there.
        iResult = ResolveParams(psD3D, uAdapter, hFocusWindow, psParams);
    }
    S_DevDevice* psDevice = nullptr;
    if (iResult == D3D_OK) {
        psDevice = (S_DevDevice*)calloc(1, sizeof(S_DevDevice));
        if (!psDevice) {
            iResult = D3DERR_OUTOFMEMORY;
        }
    }
    if (iResult == D3D_OK) {
        psDevice->sHead.pFuncs = &g_sDeviceFuncs;
        psDevice->uRefs = 1;
        psDevice->psD3D = D3D(psThis);
        // The device's reference on its adapter object. FreeDevice gives it back, on the failure
        // paths below as well.
        psDevice->psD3D->uRefs++;
        psDevice->uAdapter = uAdapter;
        psDevice->uBehaviour = uBehaviourFlags;
        psDevice->sParams = *psParams;
        // The surfaces take their size, formats and sample count from sParams, which is why it has
        // been copied first.
        iResult = MakeImplicitSurfaces(psDevice);
        if (iResult != D3D_OK) {
            FreeDevice(psDevice);
            psDevice = nullptr;
        } else {
            DefaultStates(psDevice);
        }
        const S_DevDrawHooks* psHooks = D3D(psThis)->psHooks;
        // The drawing device comes last, when the surfaces and default states already exist for
        // it. FreeDevice also runs after a refusal, so the DestroyDevice hook has to cope with a
        // device that the CreateDevice hook did not finish.
        if (psDevice && psHooks && psHooks->CreateDevice(psDevice, hFocusWindow) != D3D_OK) {
            FreeDevice(psDevice);
            psDevice = nullptr;
            iResult = D3DERR_NOTAVAILABLE;
        }
        if (psDevice) {
            // Recorded only for a device that was really made, so a failed attempt leaves the
            // previous record readable.
            g_sLastParams = *psParams;
            g_uLastBehaviour = uBehaviourFlags;
            *ppsDevice = &psDevice->sHead;
        }
    }
    return Log(iResult, "CreateDevice", 6, uAdapter, eType, uBehaviourFlags, psParams ? (uint32_t)psParams->Windowed : 0,
               psParams ? (uint32_t)psParams->AutoDepthStencilFormat : 0,
               psParams ? (uint32_t)psParams->MultiSampleType : 0);
}

const S_D3D8Funcs g_sD3DFuncs = {
    A_AddRef,
    A_Release,
    A_GetAdapterCount,
    A_GetAdapterIdentifier,
    A_GetAdapterModeCount,
    A_EnumAdapterModes,
    A_GetAdapterDisplayMode,
    A_CheckDeviceType,
    A_CheckDeviceFormat,
    A_CheckDeviceMultiSampleType,
    A_CheckDepthStencilMatch,
    A_GetDeviceCaps,
    A_CreateDevice,
};

// ---------------------------------------------------------------------------------------
// The device

const D3DMATRIX kCoreIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

const S_PlatNullAdapter& DeviceAdapter(const S_DevDevice* psDevice) {
    const S_PlatNullAdapter* psAdapter = Adapter(psDevice->psD3D, psDevice->uAdapter);
    // If the configuration was changed to fewer adapters under a living device, the first
    // adapter's entry steps in, so the function can still return a reference.
    return psAdapter ? *psAdapter : ConfigOf(psDevice->psD3D).asAdapters[0];
}

const D3DCAPS8& DeviceCaps(const S_DevDevice* psDevice) { return DeviceAdapter(psDevice).sCaps; }

void SetHeldRes(S_DevRes** ppsSlot, S_DevRes* psRes) {
    if (psRes) {
        // The new resource is counted before the old one is released. If both are the same and the
        // slot held the last reference, the other order would free the resource while it is being
        // bound. A null resource just empties the slot.
        ResAddRef(psRes);
    }
    if (*ppsSlot) {
        ResRelease(*ppsSlot);
    }
    *ppsSlot = psRes;
}

void DefaultStates(S_DevDevice* psDevice) {
    // Runs at creation and at each successful Reset. All states are zeroed first, so those not
    // named below default to 0.
    memset(psDevice->auRenderStates, 0, sizeof psDevice->auRenderStates);
    uint32_t* s = psDevice->auRenderStates;
    // Depth testing starts switched on only if the device made a depth surface of its own.
    s[D3DRS_ZENABLE] = psDevice->sParams.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    s[D3DRS_FILLMODE] = D3DFILL_SOLID;
    s[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    s[D3DRS_ZWRITEENABLE] = 1;
    s[D3DRS_LASTPIXEL] = 1;
    s[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    s[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    s[D3DRS_CULLMODE] = D3DCULL_CCW;
    s[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    s[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    // Float states travel through the integer state array as bit patterns, here and when a caller
    // sets them.
    s[D3DRS_FOGSTART] = Bits(0.0f);
    s[D3DRS_FOGEND] = Bits(1.0f);
    s[D3DRS_FOGDENSITY] = Bits(1.0f);
    s[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    s[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    s[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    s[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    s[D3DRS_STENCILMASK] = 0xffffffffu;
    s[D3DRS_STENCILWRITEMASK] = 0xffffffffu;
    s[D3DRS_TEXTUREFACTOR] = 0xffffffffu;
    s[D3DRS_CLIPPING] = 1;
    s[D3DRS_LIGHTING] = 1;
    s[D3DRS_COLORVERTEX] = 1;
    s[D3DRS_LOCALVIEWER] = 1;
    s[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    s[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    s[D3DRS_POINTSIZE] = Bits(1.0f);
    s[D3DRS_POINTSIZE_MAX] = Bits(64.0f);
    s[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    s[D3DRS_MULTISAMPLEMASK] = 0xffffffffu;
    // One bit for each of the four colour channels, so all of them are written.
    s[D3DRS_COLORWRITEENABLE] = 0xf;
    s[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    for (uint32_t uStage = 0; uStage < D3DTSS_STAGES; uStage++) {
        uint32_t* t = psDevice->aauStageStates[uStage];
        memset(t, 0, sizeof(uint32_t) * D3DTSS_COUNT);
        // Only stage 0 starts active, multiplying the texture by the current colour; the others
        // are disabled until the caller sets them.
        t[D3DTSS_COLOROP] = uStage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        t[D3DTSS_ALPHAOP] = uStage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage reads the texture coordinate set that has its own number.
        t[D3DTSS_TEXCOORDINDEX] = uStage;
        t[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        t[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        t[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
        t[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        t[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        t[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        t[D3DTSS_MAXANISOTROPY] = 1;
        t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
        // Goes through SetHeldRes instead of clearing the slot, so the device's reference on the
        // texture is given back.
        SetHeldRes(&psDevice->apsTextures[uStage], nullptr);
    }
    for (uint32_t i = 0; i < D3DTS_COUNT; i++) {
        psDevice->asTransforms[i] = kCoreIdentity;
    }
    memset(&psDevice->sMaterial, 0, sizeof psDevice->sMaterial);
    free(psDevice->pasLights);
    psDevice->pasLights = nullptr;
    psDevice->uLightCount = 0;
    SetHeldRes(&psDevice->psStream, nullptr);
    psDevice->uStride = 0;
    SetHeldRes(&psDevice->psIndices, nullptr);
    psDevice->uBaseVertex = 0;
    psDevice->uVertexShader = 0;
    psDevice->uPixelShader = 0;
    psDevice->uCurrentPalette = 0xffffu;
    // Taken from sParams, so a Reset has to store the new, resolved size there before it calls
    // this.
    psDevice->sViewport = {0, 0, psDevice->sParams.BackBufferWidth, psDevice->sParams.BackBufferHeight, 0.0f, 1.0f};
    for (uint32_t i = 0; i < 256; i++) {
        // Stretches 0 to 255 evenly over 16 bits, which gives a linear ramp: 128 becomes 32,896
        // and 255 becomes 65,535.
        const uint16_t uLevel = (uint16_t)(i * 257);
        psDevice->sGamma.red[i] = psDevice->sGamma.green[i] = psDevice->sGamma.blue[i] = uLevel;
    }
}

// The back buffer and the automatic depth-stencil surface, made at creation and again at
// every reset, and made current.
int32_t MakeImplicitSurfaces(S_DevDevice* psDevice) {
    const D3DPRESENT_PARAMETERS& sParams = psDevice->sParams;
    S_DevRes* psBack = NewRes(RES_SURFACE);
    if (!psBack || !InitSurface(psBack, sParams.BackBufferWidth, sParams.BackBufferHeight, sParams.BackBufferFormat)) {
        // The surface has no device yet, so it is freed without a call to the drawing device's
        // hook.
        if (psBack) FreeRes(psBack);
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    // The device's own surfaces are not adopted: they stay off the resource list, the live counts
    // and the budget, so D_Reset does not mistake them for resources the caller left alive.
    psBack->bImplicit = true;
    psBack->psDevice = psDevice;
    psBack->ePool = D3DPOOL_DEFAULT;
    psBack->uUsage = D3DUSAGE_RENDERTARGET;
    psBack->eSamples = sParams.MultiSampleType;
    S_DevRes* psDepth = nullptr;
    if (sParams.EnableAutoDepthStencil) {
        psDepth = NewRes(RES_SURFACE);
        if (!psDepth ||
            !InitSurface(psDepth, sParams.BackBufferWidth, sParams.BackBufferHeight, sParams.AutoDepthStencilFormat)) {
            if (psDepth) FreeRes(psDepth);
            FreeRes(psBack);
            return D3DERR_OUTOFVIDEOMEMORY;
        }
        psDepth->bImplicit = true;
        psDepth->psDevice = psDevice;
        psDepth->ePool = D3DPOOL_DEFAULT;
        psDepth->uUsage = D3DUSAGE_DEPTHSTENCIL;
        psDepth->eSamples = sParams.MultiSampleType;
    }
    // Stored only once both surfaces exist, so a failure above leaves the device's fields
    // untouched.
    psDevice->psBackBuffer = psBack;
    psDevice->psAutoDepth = psDepth;
    // Binding adds a second reference to the one from creation. D_Reset relies on this when it
    // takes a count above 2 as a sign that a caller holds the surface.
    SetHeldRes(&psDevice->psRenderTarget, psBack);
    SetHeldRes(&psDevice->psDepthStencil, psDepth);
    return D3D_OK;
}

// Drops the device's own surfaces; a caller still holding one keeps a dead record only
// until it releases it, as with any device that goes away under its resources.
void FreeImplicitSurfaces(S_DevDevice* psDevice) {
    // The slots are emptied first. They may hold a caller's surface, which needs a proper release,
    // and they must not go on pointing to a surface that is freed below.
    SetHeldRes(&psDevice->psRenderTarget, nullptr);
    SetHeldRes(&psDevice->psDepthStencil, nullptr);
    if (psDevice->psBackBuffer) {
        // Freed directly, because ResRelease leaves the device's own surfaces allocated even when
        // their count reaches 0.
        FreeRes(psDevice->psBackBuffer);
        psDevice->psBackBuffer = nullptr;
    }
    if (psDevice->psAutoDepth) {
        FreeRes(psDevice->psAutoDepth);
        psDevice->psAutoDepth = nullptr;
    }
}

void UnbindAll(S_DevDevice* psDevice) {
    for (uint32_t uStage = 0; uStage < D3DTSS_STAGES; uStage++) {
        // The slot may hold the last reference, if the caller has already released the texture;
        // the texture is then freed here.
        SetHeldRes(&psDevice->apsTextures[uStage], nullptr);
    }
    SetHeldRes(&psDevice->psStream, nullptr);
    SetHeldRes(&psDevice->psIndices, nullptr);
}

void FreeDevice(S_DevDevice* psDevice) {
    // Bindings go while the device and its list are still whole, since releasing a last reference
    // unlinks the resource from that list.
    UnbindAll(psDevice);
    FreeImplicitSurfaces(psDevice);
    // Resources the caller never released outlive the device without it.
    const S_DevDrawHooks* psHooks = Hooks(psDevice);
    for (S_DevRes* psRes = psDevice->psResources; psRes; psRes = psRes->psNext) {
        if (psHooks) {
            // The drawing device drops its side of each surviving resource before the link to the
            // device is cut. Afterwards Hooks finds nothing for the resource, and a later FreeRes
            // could not make this call.
            psHooks->FreeResource(psRes);
            for (uint32_t i = 0; psRes->apsLevels && i < psRes->uLevels * psRes->uFaces; i++) {
                psHooks->FreeResource(psRes->apsLevels[i]);
            }
        }
        // With the link cleared on the resource and on its levels, a later release frees the CPU
        // memory without touching the dead device, and GetDevice answers an invalid call.
        psRes->psDevice = nullptr;
        if (psRes->apsLevels) {
            for (uint32_t i = 0; i < psRes->uLevels * psRes->uFaces; i++) {
                psRes->apsLevels[i]->psDevice = nullptr;
            }
        }
    }
    if (psHooks) {
        // Runs after the calls for single resources and before the device's own arrays are freed,
        // so the hook still sees a complete record.
        psHooks->DestroyDevice(psDevice);
    }
    free(psDevice->pasLights);
    free(psDevice->pasPalettes);
    free(psDevice->puPaletteStamps);
    // free accepts null, so slots without a program need no test; the vertex shader slots below
    // rely on the same.
    for (uint32_t* puProgram : psDevice->apuPixelPrograms) {
        free(puProgram);
    }
    for (uint32_t uSlot = 0; uSlot < kDevMaxShaders; uSlot++) {
        free(psDevice->apuDeclarations[uSlot]);
        free(psDevice->apuVertexPrograms[uSlot]);
    }
    if (psDevice->psD3D) {
        // May free the adapter object, if the caller has already let go of it. It therefore comes
        // after the last use of the hooks, which are found through that object.
        A_Release(&psDevice->psD3D->sHead);
    }
    free(psDevice);
}

uint32_t D_AddRef(IDirect3DDevice8* psThis) { return ++Dev(psThis)->uRefs; }

uint32_t D_Release(IDirect3DDevice8* psThis) {
    S_DevDevice* psDevice = Dev(psThis);
    if (psDevice->uRefs == 0) {
        return 0;
    }
    if (--psDevice->uRefs) {
        return psDevice->uRefs;
    }
    Log(D3D_OK, "Release", 1, Ptr(psThis));
    // From here on the pointer is dead for the caller. Resources still held stay usable as plain
    // memory, cut off from the device.
    FreeDevice(psDevice);
    return 0;
}

// A full-screen window minimised loses the device until it is shown again; after that
// the device waits for its reset.
void WatchWindowLoss(S_DevDevice* psDevice) {
    const S_DevDrawHooks* psHooks = Hooks(psDevice);
    if (psHooks && psHooks->WindowLost(psDevice)) {
        // A minimised window takes the place of a simulated loss. The count of UINT32_MAX keeps
        // TestCooperativeLevel from counting the loss down while the window stays hidden.
        g_eLost = LOST_LOST;
        g_uLostAnswers = UINT32_MAX;
        g_bWindowLoss = true;
    } else if (g_bWindowLoss) {
        // The window is back. Clearing the flag makes this step happen once, and a state that is
        // still "lost" now asks for a Reset.
        g_bWindowLoss = false;
        if (g_eLost == LOST_LOST) {
            g_eLost = LOST_NOTRESET;
        }
    }
}

int32_t D_TestCooperativeLevel(IDirect3DDevice8* psThis) {
    WatchWindowLoss(Dev(psThis));
    int32_t iResult = D3D_OK;
    if (g_eLost == LOST_LOST) {
        iResult = D3DERR_DEVICELOST;
        // After a simulated loss with 3 answers, three calls say "lost", the third one moving the
        // state on, and the fourth says "not reset". That answer then stays until a Reset
        // succeeds.
        if (g_uLostAnswers <= 1) {
            g_eLost = LOST_NOTRESET;
        } else {
            g_uLostAnswers--;
        }
    } else if (g_eLost == LOST_NOTRESET) {
        iResult = D3DERR_DEVICENOTRESET;
    }
    return Log(iResult, "TestCooperativeLevel");
}

uint32_t D_GetAvailableTextureMem(IDirect3DDevice8* psThis) {
    S_DevDevice* psDevice = Dev(psThis);
    const uint32_t uBudget = ConfigOf(psDevice->psD3D).uVideoMemoryBytes;
    // With a budget this is what AdoptResource has not charged yet; without one the device reports
    // a fixed 256 MB, however much is in use.
    const uint32_t uFree = uBudget ? uBudget - psDevice->uBudgetUsed : 256u * 1024 * 1024;
    Log((int32_t)uFree, "GetAvailableTextureMem");
    return uFree;
}

int32_t D_ResourceManagerDiscardBytes(IDirect3DDevice8* psThis, uint32_t uBytes) {
    // There is no managed video memory to discard, so the call is only logged.
    return Log(D3D_OK, "ResourceManagerDiscardBytes", 1, uBytes);
}

int32_t D_GetDirect3D(IDirect3DDevice8* psThis, IDirect3D8** ppsD3D) {
    S_DevDevice* psDevice = Dev(psThis);
    if (!ppsD3D) {
        return D3DERR_INVALIDCALL;
    }
    // The caller receives a counted reference and has to release it.
    psDevice->psD3D->uRefs++;
    *ppsD3D = &psDevice->psD3D->sHead;
    return D3D_OK;
}

int32_t D_GetDeviceCaps(IDirect3DDevice8* psThis, D3DCAPS8* psCaps) {
    S_DevDevice* psDevice = Dev(psThis);
    if (!psCaps) {
        return Log(D3DERR_INVALIDCALL, "GetDeviceCaps");
    }
    *psCaps = DeviceCaps(psDevice);
    // The same switch as in A_GetDeviceCaps, so both queries report the same pixel-shader version.
    ApplyPixelShaderSwitch(psDevice->psD3D, psCaps);
    psCaps->AdapterOrdinal = psDevice->uAdapter;
    psCaps->DeviceType = D3DDEVTYPE_HAL;
    return Log(D3D_OK, "GetDeviceCaps");
}

int32_t D_GetDisplayMode(IDirect3DDevice8* psThis, D3DDISPLAYMODE* psMode) {
    S_DevDevice* psDevice = Dev(psThis);
    if (!psMode) {
        return D3DERR_INVALIDCALL;
    }
    const D3DPRESENT_PARAMETERS& sParams = psDevice->sParams;
    if (sParams.Windowed) {
        *psMode = DeviceAdapter(psDevice).sDesktopMode;
    } else {
        uint32_t uRate = sParams.FullScreen_RefreshRateInHz;
        const S_PlatNullAdapter& sAdapter = DeviceAdapter(psDevice);
        // Runs only when no rate was asked for, and stops once a matching mode has given one. With
        // the default modes, 800 by 600 without a rate reports 60.
        for (uint32_t i = 0; uRate == 0 && i < sAdapter.uModeCount && i < PLAT_NULL_MAX_MODES; i++) {
            const D3DDISPLAYMODE& sMode = sAdapter.asModes[i];
            if (sMode.Width == sParams.BackBufferWidth && sMode.Height == sParams.BackBufferHeight &&
                sMode.Format == sParams.BackBufferFormat) {
                uRate = sMode.RefreshRate;  // the adapter's default: its first rate for the mode
            }
        }
        *psMode = {sParams.BackBufferWidth, sParams.BackBufferHeight, uRate, sParams.BackBufferFormat};
    }
    return Log(D3D_OK, "GetDisplayMode");
}

uint32_t LiveDefaultResources(const S_DevDevice* psDevice) {
    uint32_t uCount = 0;
    // Walks the adopted resources only; the device's own surfaces are not on this list although
    // they carry the default pool too.
    for (const S_DevRes* psRes = psDevice->psResources; psRes; psRes = psRes->psNext) {
        if (psRes->ePool == D3DPOOL_DEFAULT) {
            uCount++;
        }
    }
    return uCount;
}

int32_t D_Reset(IDirect3DDevice8* psThis, D3DPRESENT_PARAMETERS* psParams) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3D_OK;
    // The window is looked at first, so a Reset while it is minimised is refused as "lost" and
    // leaves the bindings alone.
    WatchWindowLoss(psDevice);
    if (g_eLost == LOST_LOST) {
        iResult = D3DERR_DEVICELOST;
    } else if (!psParams) {
        iResult = D3DERR_INVALIDCALL;
    } else if (g_uResetFailuresDone < ConfigOf(psDevice->psD3D).uFailResets) {
        // The first uFailResets attempts fail here before anything is touched. The count is shared
        // by all devices and starts again in PlatNullDeviceResetConfig.
        g_uResetFailuresDone++;
        iResult = D3DERR_INVALIDCALL;
    } else {
        // Bindings go with the old device state; anything of the default pool still alive
        // afterwards is the caller's fault, as on a real device.
        UnbindAll(psDevice);
        // Puts the device's own surfaces back into the slots, which drops any target of the
        // caller's. If the caller had already released that target, it is freed now and no longer
        // counts as alive below.
        SetHeldRes(&psDevice->psRenderTarget, psDevice->psBackBuffer);
        SetHeldRes(&psDevice->psDepthStencil, psDevice->psAutoDepth);
        // Resolved in a copy, so a refused Reset leaves the caller's structure as it was.
        D3DPRESENT_PARAMETERS sParams = *psParams;
        // The device's own surfaces may be held only by the device itself (its reference
        // and the render-target or depth-stencil slot).
        const bool bHeld = (psDevice->psBackBuffer && psDevice->psBackBuffer->uRefs > 2) ||
                           (psDevice->psAutoDepth && psDevice->psAutoDepth->uRefs > 2);
        if (bHeld || LiveDefaultResources(psDevice)) {
            iResult = D3DERR_INVALIDCALL;
        } else {
            // Where the new parameters name no device window, the one from the current parameters
            // supplies a missing size.
            iResult = ResolveParams(psDevice->psD3D, psDevice->uAdapter, psDevice->sParams.hDeviceWindow, &sParams);
        }
        if (iResult == D3D_OK) {
            // The old surfaces go before the new ones are made, so both sets are not in memory at
            // once. If the new ones cannot be made, the old parameters are put back and surfaces
            // are built from them again.
            FreeImplicitSurfaces(psDevice);
            const D3DPRESENT_PARAMETERS sOld = psDevice->sParams;
            psDevice->sParams = sParams;
            iResult = MakeImplicitSurfaces(psDevice);
            if (iResult != D3D_OK) {
                psDevice->sParams = sOld;
                MakeImplicitSurfaces(psDevice);
            } else {
                *psParams = sParams;
                // Render and stage states, transforms, material, lights, viewport, gamma and the
                // chosen shaders return to their defaults. Shader programs, shader constants and
                // palette contents are kept.
                DefaultStates(psDevice);
                psDevice->bInScene = false;
                // Ends the loss for the whole process, whether it was simulated or came from a
                // window.
                g_eLost = LOST_NONE;
                g_sLastParams = sParams;
                g_sStats.uResets++;
                if (const S_DevDrawHooks* psHooks = Hooks(psDevice)) {
                    // Called last, when the new surfaces and default states are in place for the
                    // drawing device to pick up.
                    psHooks->Reset(psDevice);
                }
            }
        }
    }
    return Log(iResult, "Reset", 4, psParams ? (uint32_t)psParams->Windowed : 0,
               psParams ? psParams->BackBufferWidth : 0, psParams ? psParams->BackBufferHeight : 0,
               psParams ? (uint32_t)psParams->SwapEffect : 0);
}

int32_t D_Present(IDirect3DDevice8* psThis, const D3DRECT* psSourceRect, const D3DRECT* psDestRect,
                  PlatWindow* hDestWindowOverride, const void* pDirtyRegion) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3D_OK;
    WatchWindowLoss(psDevice);
    // Presenting between BeginScene and EndScene is the caller's error and is reported ahead of a
    // loss. The rectangles, the window override and the dirty region have no effect on the result.
    if (psDevice->bInScene) {
        iResult = D3DERR_INVALIDCALL;
    } else if (g_eLost != LOST_NONE) {
        // Both lost states give the same answer here; only TestCooperativeLevel tells them apart.
        iResult = D3DERR_DEVICELOST;
    } else {
        g_sStats.uPresents++;
        if (const S_DevDrawHooks* psHooks = Hooks(psDevice)) {
            psHooks->Present(psDevice);
        }
    }
    return Log(iResult, "Present");
}

int32_t D_GetBackBuffer(IDirect3DDevice8* psThis, uint32_t uIndex, D3DBACKBUFFER_TYPE eType,
                        IDirect3DSurface8** ppsSurface) {
    S_DevDevice* psDevice = Dev(psThis);
    if (!ppsSurface || uIndex >= psDevice->sParams.BackBufferCount || !psDevice->psBackBuffer) {
        return Log(D3DERR_INVALIDCALL, "GetBackBuffer", 1, uIndex);
    }
    // Every back buffer of the chain is the one surface: nothing is ever shown.
    ResAddRef(psDevice->psBackBuffer);
    *ppsSurface = As<IDirect3DSurface8>(psDevice->psBackBuffer);
    return Log(D3D_OK, "GetBackBuffer", 1, uIndex);
}

void D_SetGammaRamp(IDirect3DDevice8* psThis, uint32_t uFlags, const D3DGAMMARAMP* psRamp) {
    if (psRamp) {
        // Kept in the device even when nothing draws, so that GetGammaRamp can give it back. A
        // null ramp changes nothing, yet the call is still logged.
        Dev(psThis)->sGamma = *psRamp;
        if (const S_DevDrawHooks* psHooks = Hooks(Dev(psThis))) {
            psHooks->GammaRamp(Dev(psThis));
        }
    }
    Log(D3D_OK, "SetGammaRamp", 1, uFlags);
}

void D_GetGammaRamp(IDirect3DDevice8* psThis, D3DGAMMARAMP* psRamp) {
    if (psRamp) {
        *psRamp = Dev(psThis)->sGamma;
    }
}

int32_t D_CreateTexture(IDirect3DDevice8* psThis, uint32_t uWidth, uint32_t uHeight, uint32_t uLevels,
                        uint32_t uUsage, D3DFORMAT eFormat, D3DPOOL ePool, IDirect3DTexture8** ppsTexture) {
    S_DevDevice* psDevice = Dev(psThis);
    const D3DCAPS8& sCaps = DeviceCaps(psDevice);
    int32_t iResult = D3D_OK;
    const uint32_t uMaxLevels = MaxLevels(uWidth, uHeight);
    // Sizes have to be powers of two only if the adapter demands it without the conditional
    // exception. The default configuration sets neither flag.
    const bool bPow2Needed =
        (sCaps.TextureCaps & D3DPTEXTURECAPS_POW2) && !(sCaps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
    // Render targets and depth textures have to lie in the default pool, and a dynamic texture
    // cannot be managed. A level count beyond the full chain is refused, while 0 passes and asks
    // for the full chain.
    if (!ppsTexture || uWidth == 0 || uHeight == 0 || uWidth > sCaps.MaxTextureWidth ||
        uHeight > sCaps.MaxTextureHeight || uLevels > uMaxLevels || ePool == D3DPOOL_SCRATCH ||
        ((uUsage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) && ePool != D3DPOOL_DEFAULT) ||
        ((uUsage & D3DUSAGE_DYNAMIC) && ePool == D3DPOOL_MANAGED) ||
        (bPow2Needed && (!IsPow2(uWidth) || !IsPow2(uHeight))) ||
        ((sCaps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) && uWidth != uHeight)) {
        iResult = D3DERR_INVALIDCALL;
    } else if (CheckFormat(psDevice->psD3D, psDevice->uAdapter, D3DDEVTYPE_HAL, uUsage, D3DRTYPE_TEXTURE, eFormat) != D3D_OK) {
        iResult = D3DERR_INVALIDCALL;
    } else {
        const uint32_t uCount = uLevels ? uLevels : uMaxLevels;
        S_DevRes* psRes = NewTexture(psDevice, RES_TEXTURE, uWidth, uHeight, uCount, uUsage, eFormat, ePool);
        // Neither failure needs a free here: NewTexture cleans up before it returns null, and
        // AdoptResource frees a texture it refuses.
        if (!psRes) {
            iResult = D3DERR_OUTOFMEMORY;
        } else if (!AdoptResource(psDevice, psRes, psRes->uBytes)) {
            iResult = D3DERR_OUTOFVIDEOMEMORY;
        } else {
            *ppsTexture = As<IDirect3DTexture8>(psRes);
        }
    }
    return Log(iResult, "CreateTexture", 6, uWidth, uHeight, uLevels, uUsage, eFormat, ePool);
}

int32_t D_CreateCubeTexture(IDirect3DDevice8* psThis, uint32_t uEdgeLength, uint32_t uLevels, uint32_t uUsage,
                            D3DFORMAT eFormat, D3DPOOL ePool, IDirect3DCubeTexture8** ppsCubeTexture) {
    S_DevDevice* psDevice = Dev(psThis);
    const D3DCAPS8& sCaps = DeviceCaps(psDevice);
    int32_t iResult = D3D_OK;
    const uint32_t uMaxLevels = MaxLevels(uEdgeLength, uEdgeLength);
    // Faces are square, so one edge is checked against the texture width. Without mip cube maps
    // the level count has to be exactly 1; 0 is refused then, because it would mean a full chain.
    if (!ppsCubeTexture || !(sCaps.TextureCaps & D3DPTEXTURECAPS_CUBEMAP) || uEdgeLength == 0 ||
        uEdgeLength > sCaps.MaxTextureWidth || uLevels > uMaxLevels || ePool == D3DPOOL_SCRATCH ||
        ((uUsage & D3DUSAGE_RENDERTARGET) && ePool != D3DPOOL_DEFAULT) ||
        (uLevels != 1 && !(sCaps.TextureCaps & D3DPTEXTURECAPS_MIPCUBEMAP)) ||
        ((sCaps.TextureCaps & D3DPTEXTURECAPS_CUBEMAP_POW2) && !IsPow2(uEdgeLength))) {
        iResult = D3DERR_INVALIDCALL;
    } else if (CheckFormat(psDevice->psD3D, psDevice->uAdapter, D3DDEVTYPE_HAL, uUsage, D3DRTYPE_CUBETEXTURE, eFormat) != D3D_OK) {
        iResult = D3DERR_INVALIDCALL;
    } else {
        const uint32_t uCount = uLevels ? uLevels : uMaxLevels;
        S_DevRes* psRes = NewTexture(psDevice, RES_CUBE, uEdgeLength, uEdgeLength, uCount, uUsage, eFormat, ePool);
        if (!psRes) {
            iResult = D3DERR_OUTOFMEMORY;
        } else if (!AdoptResource(psDevice, psRes, psRes->uBytes)) {
            iResult = D3DERR_OUTOFVIDEOMEMORY;
        } else {
            *ppsCubeTexture = As<IDirect3DCubeTexture8>(psRes);
        }
    }
    return Log(iResult, "CreateCubeTexture", 5, uEdgeLength, uLevels, uUsage, eFormat, ePool);
}

int32_t MakeBuffer(S_DevDevice* psDevice, E_DevResKind eKind, uint32_t uLength, uint32_t uUsage, uint32_t uFvf,
                   D3DFORMAT eFormat, D3DPOOL ePool, S_DevRes** ppsRes) {
    // The rules that vertex and index buffers share. Which formats and output pointers are valid
    // is decided by the two callers.
    if (uLength == 0 || ePool == D3DPOOL_SCRATCH || ((uUsage & D3DUSAGE_DYNAMIC) && ePool == D3DPOOL_MANAGED)) {
        return D3DERR_INVALIDCALL;
    }
    S_DevRes* psRes = NewRes(eKind);
    if (!psRes) {
        return D3DERR_OUTOFMEMORY;
    }
    psRes->uBytes = uLength;
    psRes->pBits = (uint8_t*)calloc(1, uLength);
    psRes->uUsage = uUsage;
    psRes->uFvf = uFvf;
    psRes->eFormat = eFormat;
    psRes->ePool = ePool;
    // The device is not set yet, so this frees the record without calling a hook.
    if (!psRes->pBits) {
        FreeRes(psRes);
        return D3DERR_OUTOFMEMORY;
    }
    if (!AdoptResource(psDevice, psRes, uLength)) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *ppsRes = psRes;
    return D3D_OK;
}

int32_t D_CreateVertexBuffer(IDirect3DDevice8* psThis, uint32_t uLength, uint32_t uUsage, uint32_t uFvf,
                             D3DPOOL ePool, IDirect3DVertexBuffer8** ppsBuffer) {
    S_DevRes* psRes = nullptr;
    // The FVF given here is kept for GetVertexBufferDesc. The draw calls take their vertex format
    // from the current vertex shader setting instead.
    int32_t iResult = ppsBuffer ? MakeBuffer(Dev(psThis), RES_VERTEXBUFFER, uLength, uUsage, uFvf,
                                             D3DFMT_VERTEXDATA, ePool, &psRes)
                                : D3DERR_INVALIDCALL;
    if (iResult == D3D_OK) {
        *ppsBuffer = As<IDirect3DVertexBuffer8>(psRes);
    }
    return Log(iResult, "CreateVertexBuffer", 4, uLength, uUsage, uFvf, ePool);
}

int32_t D_CreateIndexBuffer(IDirect3DDevice8* psThis, uint32_t uLength, uint32_t uUsage, D3DFORMAT eFormat,
                            D3DPOOL ePool, IDirect3DIndexBuffer8** ppsBuffer) {
    S_DevRes* psRes = nullptr;
    int32_t iResult = D3DERR_INVALIDCALL;
    // Only the two index formats get through, and D_DrawIndexedPrimitive relies on that when it
    // takes anything but INDEX32 as 2 bytes.
    if (ppsBuffer && (eFormat == D3DFMT_INDEX16 || eFormat == D3DFMT_INDEX32)) {
        iResult = MakeBuffer(Dev(psThis), RES_INDEXBUFFER, uLength, uUsage, 0, eFormat, ePool, &psRes);
    }
    if (iResult == D3D_OK) {
        *ppsBuffer = As<IDirect3DIndexBuffer8>(psRes);
    }
    return Log(iResult, "CreateIndexBuffer", 4, uLength, uUsage, eFormat, ePool);
}

int32_t MakeSurface(S_DevDevice* psDevice, uint32_t uWidth, uint32_t uHeight, D3DFORMAT eFormat, uint32_t uUsage,
                    D3DPOOL ePool, D3DMULTISAMPLE_TYPE eSamples, IDirect3DSurface8** ppsSurface) {
    // Argument checks are the callers' business. What can still fail here is memory, InitSurface's
    // limit on the size, and the budget.
    S_DevRes* psRes = NewRes(RES_SURFACE);
    if (!psRes) {
        return D3DERR_OUTOFMEMORY;
    }
    psRes->uUsage = uUsage;
    psRes->ePool = ePool;
    psRes->eSamples = eSamples;
    // Pool and usage are already set, but no device, so a failure frees the record without a hook
    // call.
    if (!InitSurface(psRes, uWidth, uHeight, eFormat)) {
        FreeRes(psRes);
        return D3DERR_OUTOFMEMORY;
    }
    if (!AdoptResource(psDevice, psRes, psRes->uBytes)) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *ppsSurface = As<IDirect3DSurface8>(psRes);
    return D3D_OK;
}

// A surface a caller makes is no larger than the device's largest texture.
bool SurfaceSizeFits(const S_DevDevice* psDevice, uint32_t uWidth, uint32_t uHeight) {
    const D3DCAPS8& sCaps = DeviceCaps(psDevice);
    return uWidth && uHeight && uWidth <= sCaps.MaxTextureWidth && uHeight <= sCaps.MaxTextureHeight;
}

int32_t D_CreateRenderTarget(IDirect3DDevice8* psThis, uint32_t uWidth, uint32_t uHeight, D3DFORMAT eFormat,
                             D3DMULTISAMPLE_TYPE eSamples, int32_t bLockable, IDirect3DSurface8** ppsSurface) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    // The device's present mode goes into the sample check, because windowed and full-screen use
    // have separate masks.
    if (ppsSurface && SurfaceSizeFits(psDevice, uWidth, uHeight) &&
        CheckFormat(psDevice->psD3D, psDevice->uAdapter, D3DDEVTYPE_HAL, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, eFormat) == D3D_OK &&
        CheckMultiSample(psDevice->psD3D, psDevice->uAdapter, D3DDEVTYPE_HAL, psDevice->sParams.Windowed, eSamples) == D3D_OK) {
        iResult = MakeSurface(psDevice, uWidth, uHeight, eFormat, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, eSamples,
                              ppsSurface);
    }
    return Log(iResult, "CreateRenderTarget", 5, uWidth, uHeight, eFormat, eSamples, (uint32_t)bLockable);
}

int32_t D_CreateDepthStencilSurface(IDirect3DDevice8* psThis, uint32_t uWidth, uint32_t uHeight, D3DFORMAT eFormat,
                                    D3DMULTISAMPLE_TYPE eSamples, IDirect3DSurface8** ppsSurface) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    if (ppsSurface && SurfaceSizeFits(psDevice, uWidth, uHeight) &&
        CheckFormat(psDevice->psD3D, psDevice->uAdapter, D3DDEVTYPE_HAL, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, eFormat) == D3D_OK &&
        CheckMultiSample(psDevice->psD3D, psDevice->uAdapter, D3DDEVTYPE_HAL, psDevice->sParams.Windowed, eSamples) == D3D_OK) {
        iResult = MakeSurface(psDevice, uWidth, uHeight, eFormat, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, eSamples,
                              ppsSurface);
    }
    return Log(iResult, "CreateDepthStencilSurface", 4, uWidth, uHeight, eFormat, eSamples);
}

int32_t D_CreateImageSurface(IDirect3DDevice8* psThis, uint32_t uWidth, uint32_t uHeight, D3DFORMAT eFormat,
                             IDirect3DSurface8** ppsSurface) {
    int32_t iResult = D3DERR_INVALIDCALL;
    // Image surfaces live in system memory and are not checked against the configuration's format
    // lists: a format passes if it is not a depth format and has at least 8 bits per pixel or is
    // compressed.
    if (ppsSurface && SurfaceSizeFits(Dev(psThis), uWidth, uHeight) && !PlatD3DFormatIsDepth(eFormat, nullptr) &&
        (PlatD3DFormatBitsPerPixel(eFormat) >= 8 || PlatD3DFormatIsCompressed(eFormat))) {
        iResult = MakeSurface(Dev(psThis), uWidth, uHeight, eFormat, 0, D3DPOOL_SYSTEMMEM, D3DMULTISAMPLE_NONE,
                              ppsSurface);
    }
    return Log(iResult, "CreateImageSurface", 3, uWidth, uHeight, eFormat);
}

// Corners in 64 bits: a destination point plus a rectangle's size cannot wrap.
bool RectInside(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t uWidth, uint32_t uHeight) {
    // Right and bottom edges are exclusive, so a rectangle may end exactly at the width or height
    // but may not be empty.
    return x1 >= 0 && y1 >= 0 && x2 > x1 && y2 > y1 && x2 <= (int64_t)uWidth && y2 <= (int64_t)uHeight;
}

int32_t D_CopyRects(IDirect3DDevice8* psThis, IDirect3DSurface8* psSource, const D3DRECT* psSourceRects,
                    uint32_t uRectCount, IDirect3DSurface8* psDest, const D3DPOINT* psDestPoints) {
    int32_t iResult = D3DERR_INVALIDCALL;
    S_DevRes* psSrc = psSource ? Res(psSource) : nullptr;
    S_DevRes* psDst = psDest ? Res(psDest) : nullptr;
    // Copies go between two different surfaces of the same uncompressed format, without conversion
    // or stretching. Refusing a copy of a surface onto itself is what lets the rows go through
    // memcpy, which does not allow overlap.
    if (psSrc && psDst && psSrc != psDst && psSrc->eKind == RES_SURFACE && psDst->eKind == RES_SURFACE &&
        psSrc->eFormat == psDst->eFormat && !PlatD3DFormatIsDepth(psSrc->eFormat, nullptr) &&
        !PlatD3DFormatIsCompressed(psSrc->eFormat) && psSrc->eSamples == D3DMULTISAMPLE_NONE && !psSrc->bLocked &&
        !psDst->bLocked) {
        const uint32_t uBytesPerPixel = PlatD3DFormatBitsPerPixel(psSrc->eFormat) / 8;
        const D3DRECT sWhole = {0, 0, (int32_t)psSrc->uWidth, (int32_t)psSrc->uHeight};
        // Without a rectangle list the count given is ignored and the whole source is copied once.
        const uint32_t uCount = psSourceRects ? uRectCount : 1;
        const S_DevDrawHooks* psHooks = Hooks(Dev(psThis));
        if (psHooks) {
            psHooks->BeforeRead(psSrc);
        }
        iResult = D3D_OK;
        for (uint32_t i = 0; i < uCount && iResult == D3D_OK; i++) {
            const D3DRECT& sRect = psSourceRects ? psSourceRects[i] : sWhole;
            // Without points a rectangle lands at the position it came from.
            const D3DPOINT sAt = psDestPoints ? psDestPoints[i] : D3DPOINT{sRect.x1, sRect.y1};
            // Rectangles are checked one at a time, just before they are copied. A bad one ends
            // the loop with an error, but those before it stay copied.
            if (!RectInside(sRect.x1, sRect.y1, sRect.x2, sRect.y2, psSrc->uWidth, psSrc->uHeight) ||
                !RectInside(sAt.x, sAt.y, (int64_t)sAt.x + sRect.x2 - sRect.x1, (int64_t)sAt.y + sRect.y2 - sRect.y1,
                            psDst->uWidth, psDst->uHeight)) {
                iResult = D3DERR_INVALIDCALL;
                break;
            }
            const size_t uRowBytes = (size_t)(sRect.x2 - sRect.x1) * uBytesPerPixel;
            for (int32_t y = 0; y < sRect.y2 - sRect.y1; y++) {
                // Copied row by row, because the two surfaces may differ in width and so in pitch.
                memcpy(psDst->pBits + (size_t)(sAt.y + y) * psDst->uPitch + (size_t)sAt.x * uBytesPerPixel,
                       psSrc->pBits + (size_t)(sRect.y1 + y) * psSrc->uPitch + (size_t)sRect.x1 * uBytesPerPixel,
                       uRowBytes);
            }
        }
        if (psHooks) {
            // Called after a failure half-way too, since earlier rectangles may already have
            // changed the destination.
            psHooks->AfterWrite(psDst);
        }
    }
    return Log(iResult, "CopyRects", 4, Ptr(psSource), uRectCount, Ptr(psDest), Ptr(psDestPoints));
}

int32_t D_UpdateTexture(IDirect3DDevice8* psThis, IDirect3DBaseTexture8* psSource, IDirect3DBaseTexture8* psDest) {
    int32_t iResult = D3DERR_INVALIDCALL;
    S_DevRes* psSrc = psSource ? Res(psSource) : nullptr;
    S_DevRes* psDst = psDest ? Res(psDest) : nullptr;
    // Goes from system memory to the default pool only. Equal kind, format and top size make level
    // n equally large on both sides, and the memcpy below depends on that.
    if (psSrc && psDst && psSrc->eKind == psDst->eKind && (psSrc->eKind == RES_TEXTURE || psSrc->eKind == RES_CUBE) &&
        psSrc->ePool == D3DPOOL_SYSTEMMEM && psDst->ePool == D3DPOOL_DEFAULT && psSrc->eFormat == psDst->eFormat &&
        psSrc->uWidth == psDst->uWidth && psSrc->uHeight == psDst->uHeight) {
        // The level counts may differ. The shorter chain decides, and further levels of the
        // destination keep their contents.
        const uint32_t uLevels = psSrc->uLevels < psDst->uLevels ? psSrc->uLevels : psDst->uLevels;
        for (uint32_t uFace = 0; uFace < psSrc->uFaces; uFace++) {
            for (uint32_t uLevel = 0; uLevel < uLevels; uLevel++) {
                S_DevRes* psFrom = Level(psSrc, uFace, uLevel);
                S_DevRes* psTo = Level(psDst, uFace, uLevel);
                memcpy(psTo->pBits, psFrom->pBits, psTo->uBytes);
                if (const S_DevDrawHooks* psHooks = Hooks(Dev(psThis))) {
                    psHooks->AfterWrite(psTo);
                }
            }
        }
        iResult = D3D_OK;
    }
    return Log(iResult, "UpdateTexture", 2, Ptr(psSource), Ptr(psDest));
}

int32_t D_SetRenderTarget(IDirect3DDevice8* psThis, IDirect3DSurface8* psRenderTarget,
                          IDirect3DSurface8* psDepthStencil) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3D_OK;
    // The two null arguments mean different things: a null render target keeps the current one,
    // while a null depth surface leaves the device without one.
    S_DevRes* psTarget = psRenderTarget ? Res(psRenderTarget) : psDevice->psRenderTarget;
    S_DevRes* psDepth = psDepthStencil ? Res(psDepthStencil) : nullptr;
    // The depth surface may be larger than the target but not smaller in either direction, so a
    // pixel of the target has a depth value.
    if (!psTarget || psTarget->eKind != RES_SURFACE || !(psTarget->uUsage & D3DUSAGE_RENDERTARGET) ||
        (psDepth && (psDepth->eKind != RES_SURFACE || !(psDepth->uUsage & D3DUSAGE_DEPTHSTENCIL) ||
                     psDepth->uWidth < psTarget->uWidth || psDepth->uHeight < psTarget->uHeight))) {
        iResult = D3DERR_INVALIDCALL;
    } else {
        SetHeldRes(&psDevice->psRenderTarget, psTarget);
        SetHeldRes(&psDevice->psDepthStencil, psDepth);
        // A new target resets the viewport to cover all of it, so a caller who wants another
        // viewport has to set it after this call.
        psDevice->sViewport = {0, 0, psTarget->uWidth, psTarget->uHeight, 0.0f, 1.0f};
    }
    return Log(iResult, "SetRenderTarget", 2, Ptr(psRenderTarget), Ptr(psDepthStencil));
}

int32_t D_GetRenderTarget(IDirect3DDevice8* psThis, IDirect3DSurface8** ppsRenderTarget) {
    S_DevDevice* psDevice = Dev(psThis);
    if (!ppsRenderTarget || !psDevice->psRenderTarget) {
        return Log(D3DERR_INVALIDCALL, "GetRenderTarget");
    }
    // The caller has to release this reference. If it is on the device's own back buffer, a Reset
    // is refused for as long as it is held.
    ResAddRef(psDevice->psRenderTarget);
    *ppsRenderTarget = As<IDirect3DSurface8>(psDevice->psRenderTarget);
    return Log(D3D_OK, "GetRenderTarget");
}

int32_t D_GetDepthStencilSurface(IDirect3DDevice8* psThis, IDirect3DSurface8** ppsDepthStencil) {
    S_DevDevice* psDevice = Dev(psThis);
    if (!ppsDepthStencil) {
        return Log(D3DERR_INVALIDCALL, "GetDepthStencilSurface");
    }
    if (!psDevice->psDepthStencil) {
        *ppsDepthStencil = nullptr;
        // Having no depth surface is a state of its own: the output is set to null and the answer
        // is "not found", not an invalid call.
        return Log(D3DERR_NOTFOUND, "GetDepthStencilSurface");
    }
    ResAddRef(psDevice->psDepthStencil);
    *ppsDepthStencil = As<IDirect3DSurface8>(psDevice->psDepthStencil);
    return Log(D3D_OK, "GetDepthStencilSurface");
}

int32_t D_BeginScene(IDirect3DDevice8* psThis) {
    S_DevDevice* psDevice = Dev(psThis);
    // Scenes do not nest. The draw calls demand an open scene, while Present demands a closed one.
    if (psDevice->bInScene) {
        return Log(D3DERR_INVALIDCALL, "BeginScene");
    }
    psDevice->bInScene = true;
    return Log(D3D_OK, "BeginScene");
}

int32_t D_EndScene(IDirect3DDevice8* psThis) {
    S_DevDevice* psDevice = Dev(psThis);
    if (!psDevice->bInScene) {
        return Log(D3DERR_INVALIDCALL, "EndScene");
    }
    psDevice->bInScene = false;
    return Log(D3D_OK, "EndScene");
}

// The colour (A8R8G8B8) as a pixel of a 16- or 32-bit colour format.
uint32_t PackColour(uint32_t uColour, D3DFORMAT eFormat) {
    // Each channel keeps its top bits. In R5G6B5, 0xffff8040 gives red 31, green 32 and blue 8,
    // which pack to 0xfc08. Formats not listed take the colour unchanged.
    const uint32_t a = uColour >> 24, r = (uColour >> 16) & 0xff, g = (uColour >> 8) & 0xff, b = uColour & 0xff;
    switch (eFormat) {
    case D3DFMT_R5G6B5:
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        // One bit of alpha is left, taken from the top: 0x80 and above count as opaque.
        return ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        return ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    default:
        return uColour;
    }
}

void FillRect(S_DevRes* psSurface, const D3DRECT& sRect, uint32_t uValue) {
    const uint32_t uBytes = PlatD3DFormatBitsPerPixel(psSurface->eFormat) / 8;
    // Only pixels of 2 or 4 bytes are filled; a surface of another size is left as it is.
    if (uBytes != 2 && uBytes != 4) {
        return;
    }
    // One row is filled pixel by pixel; the rows below are copies of it.
    if (sRect.y2 <= sRect.y1 || sRect.x2 <= sRect.x1) {
        return;
    }
    // Also the amount copied to each further row, so pixels beside the rectangle stay untouched.
    const size_t uRowBytes = (size_t)(uint32_t)(sRect.x2 - sRect.x1) * uBytes;
    uint8_t* pFirst = psSurface->pBits + (uint32_t)sRect.y1 * psSurface->uPitch + (uint32_t)sRect.x1 * uBytes;
    if (uBytes == 4) {
        for (size_t i = 0; i < uRowBytes; i += 4) {
            // memcpy writes the pixel without assuming anything about the alignment or declared
            // type of the byte buffer.
            memcpy(pFirst + i, &uValue, 4);
        }
    } else {
        const uint16_t uShort = (uint16_t)uValue;
        for (size_t i = 0; i < uRowBytes; i += 2) {
            memcpy(pFirst + i, &uShort, 2);
        }
    }
    for (int32_t y = sRect.y1 + 1; y < sRect.y2; y++) {
        memcpy(pFirst + (size_t)(uint32_t)(y - sRect.y1) * psSurface->uPitch, pFirst, uRowBytes);
    }
}

uint32_t PackDepth(D3DFORMAT eFormat, float fZ, uint32_t uStencil) {
    // Clamped first, so the conversions below stay within their number of bits.
    if (fZ < 0.0f) fZ = 0.0f;
    if (fZ > 1.0f) fZ = 1.0f;
    switch (eFormat) {
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
        return (uint32_t)(fZ * 65535.0f);
    case D3DFMT_D15S1:
        // 15 bits of depth above one bit of stencil: a depth of 0.5 gives 16,383, which shifts to
        // 32,766.
        return ((uint32_t)(fZ * 32767.0f) << 1) | (uStencil & 1);
    case D3DFMT_D32:
        // Done in double. A float would round 4,294,967,295 up to 2^32, and a depth of 1.0 would
        // then not fit in the result.
        return (uint32_t)((double)fZ * 4294967295.0);
    default:
        // 24 bits of depth above 8 bits of stencil: a depth of 1.0 with stencil 5 gives
        // 0xffffff05.
        return ((uint32_t)(fZ * 16777215.0f) << 8) | (uStencil & 0xff);
    }
}

int32_t D_Clear(IDirect3DDevice8* psThis, uint32_t uRectCount, const D3DRECT* psRects, uint32_t uFlags,
                uint32_t uColour, float fZ, uint32_t uStencil) {
    S_DevDevice* psDevice = Dev(psThis);
    S_DevRes* psTarget = psDevice->psRenderTarget;
    S_DevRes* psDepth = psDevice->psDepthStencil;
    // Stays 0 without a depth surface, and the check below uses that to refuse a stencil clear.
    uint32_t uStencilBits = 0;
    const bool bDepth = psDepth && PlatD3DFormatIsDepth(psDepth->eFormat, &uStencilBits);
    int32_t iResult = D3D_OK;
    // The whole call is refused for unknown or missing flags, for a depth or stencil clear without
    // such a buffer, and for a rectangle count without rectangles.
    if (!psTarget || (uFlags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) || !uFlags ||
        ((uFlags & D3DCLEAR_ZBUFFER) && !bDepth) || ((uFlags & D3DCLEAR_STENCIL) && uStencilBits == 0) ||
        (uRectCount && !psRects)) {
        iResult = D3DERR_INVALIDCALL;
    } else {
        const S_DevDrawHooks* psHooks = Hooks(psDevice);
        const D3DVIEWPORT8& v = psDevice->sViewport;
        const D3DRECT sView = {(int32_t)v.X, (int32_t)v.Y, (int32_t)(v.X + v.Width), (int32_t)(v.Y + v.Height)};
        // Without rectangles, one pass clears the viewport itself.
        const uint32_t uCount = uRectCount ? uRectCount : 1;
        for (uint32_t i = 0; i < uCount; i++) {
            D3DRECT sRect = uRectCount ? psRects[i] : sView;
            // Clears never reach outside the viewport.
            if (sRect.x1 < sView.x1) sRect.x1 = sView.x1;
            if (sRect.y1 < sView.y1) sRect.y1 = sView.y1;
            if (sRect.x2 > sView.x2) sRect.x2 = sView.x2;
            if (sRect.y2 > sView.y2) sRect.y2 = sView.y2;
            // A rectangle with nothing left after the clipping is skipped and is not an error.
            if (sRect.x2 <= sRect.x1 || sRect.y2 <= sRect.y1) {
                continue;
            }
            if (psHooks) {
                // A drawing device clears its own surfaces, so the CPU memory is not filled for
                // it. It receives the rectangle already cut to the viewport.
                psHooks->Clear(psDevice, &sRect, uFlags, uColour, fZ, uStencil);
                continue;
            }
            D3DRECT sTargetRect = sRect;
            // Cut to the target and, further down, to the depth surface separately, because the
            // two may differ in size.
            if ((uint32_t)sTargetRect.x2 > psTarget->uWidth) sTargetRect.x2 = (int32_t)psTarget->uWidth;
            if ((uint32_t)sTargetRect.y2 > psTarget->uHeight) sTargetRect.y2 = (int32_t)psTarget->uHeight;
            if ((uFlags & D3DCLEAR_TARGET) && sTargetRect.x2 > sTargetRect.x1 && sTargetRect.y2 > sTargetRect.y1) {
                FillRect(psTarget, sTargetRect, PackColour(uColour, psTarget->eFormat));
            }
            if (bDepth && (uFlags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) {
                D3DRECT sDepthRect = sRect;
                if ((uint32_t)sDepthRect.x2 > psDepth->uWidth) sDepthRect.x2 = (int32_t)psDepth->uWidth;
                if ((uint32_t)sDepthRect.y2 > psDepth->uHeight) sDepthRect.y2 = (int32_t)psDepth->uHeight;
                if (sDepthRect.x2 > sDepthRect.x1 && sDepthRect.y2 > sDepthRect.y1) {
                    FillRect(psDepth, sDepthRect, PackDepth(psDepth->eFormat, fZ, uStencil));
                }
            }
        }
    }
    return Log(iResult, "Clear", 5, uRectCount, uFlags, uColour, Bits(fZ), uStencil);
}

int32_t D_SetTransform(IDirect3DDevice8* psThis, D3DTRANSFORMSTATETYPE eState, const D3DMATRIX* psMatrix) {
    // The state number is used directly as an index, so it has to be below the table's size.
    if ((uint32_t)eState >= D3DTS_COUNT || !psMatrix) {
        return Log(D3DERR_INVALIDCALL, "SetTransform", 1, eState);
    }
    Dev(psThis)->asTransforms[eState] = *psMatrix;
    return Log(D3D_OK, "SetTransform", 1, eState);
}

int32_t D_GetTransform(IDirect3DDevice8* psThis, D3DTRANSFORMSTATETYPE eState, D3DMATRIX* psMatrix) {
    if ((uint32_t)eState >= D3DTS_COUNT || !psMatrix) {
        return D3DERR_INVALIDCALL;
    }
    *psMatrix = Dev(psThis)->asTransforms[eState];
    return D3D_OK;
}

int32_t D_SetViewport(IDirect3DDevice8* psThis, const D3DVIEWPORT8* psViewport) {
    S_DevDevice* psDevice = Dev(psThis);
    const S_DevRes* psTarget = psDevice->psRenderTarget;
    int32_t iResult = D3DERR_INVALIDCALL;
    // A viewport has to be non-empty and inside the render target, with an ordered depth range
    // within 0 to 1. The sums are made in 64 bits, so a huge origin plus a width cannot wrap back
    // inside.
    if (psViewport && psTarget && psViewport->Width && psViewport->Height &&
        (uint64_t)psViewport->X + psViewport->Width <= psTarget->uWidth &&
        (uint64_t)psViewport->Y + psViewport->Height <= psTarget->uHeight && psViewport->MinZ >= 0.0f &&
        psViewport->MaxZ <= 1.0f && psViewport->MinZ <= psViewport->MaxZ) {
        psDevice->sViewport = *psViewport;
        iResult = D3D_OK;
    }
    return Log(iResult, "SetViewport", 4, psViewport ? psViewport->X : 0, psViewport ? psViewport->Y : 0,
               psViewport ? psViewport->Width : 0, psViewport ? psViewport->Height : 0);
}

int32_t D_GetViewport(IDirect3DDevice8* psThis, D3DVIEWPORT8* psViewport) {
    if (!psViewport) {
        return D3DERR_INVALIDCALL;
    }
    *psViewport = Dev(psThis)->sViewport;
    return D3D_OK;
}

int32_t D_SetMaterial(IDirect3DDevice8* psThis, const D3DMATERIAL8* psMaterial) {
    if (!psMaterial) {
        return Log(D3DERR_INVALIDCALL, "SetMaterial");
    }
    // The material is copied whole, so later changes to the caller's structure have no effect.
    Dev(psThis)->sMaterial = *psMaterial;
    return Log(D3D_OK, "SetMaterial");
}

int32_t D_GetMaterial(IDirect3DDevice8* psThis, D3DMATERIAL8* psMaterial) {
    if (!psMaterial) {
        return D3DERR_INVALIDCALL;
    }
    *psMaterial = Dev(psThis)->sMaterial;
    return D3D_OK;
}

// Makes room for light uIndex; false when the index is beyond what the device keeps.
bool GrowLights(S_DevDevice* psDevice, uint32_t uIndex) {
    if (uIndex >= kMaxLights) {
        return false;
    }
    if (uIndex < psDevice->uLightCount) {
        return true;
    }
    // Grows to exactly uIndex + 1 records: light 5 on a device that has 2 makes 6, and records 2
    // to 5 are zeroed, so they count as not set. The array may move, so pointers to lights must
    // not be kept across this call.
    S_DevLight* pasLights = (S_DevLight*)realloc(psDevice->pasLights, sizeof(S_DevLight) * (uIndex + 1));
    if (!pasLights) {
        return false;
    }
    memset(pasLights + psDevice->uLightCount, 0, sizeof(S_DevLight) * (uIndex + 1 - psDevice->uLightCount));
    psDevice->pasLights = pasLights;
    psDevice->uLightCount = uIndex + 1;
    return true;
}

int32_t D_SetLight(IDirect3DDevice8* psThis, uint32_t uIndex, const D3DLIGHT8* psLight) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    // The array is grown last, so a light of an invalid type does not enlarge it.
    if (psLight && psLight->Type >= D3DLIGHT_POINT && psLight->Type <= D3DLIGHT_DIRECTIONAL &&
        GrowLights(psDevice, uIndex)) {
        psDevice->pasLights[uIndex].sLight = *psLight;
        psDevice->pasLights[uIndex].bSet = true;
        iResult = D3D_OK;
    }
    return Log(iResult, "SetLight", 2, uIndex, psLight ? (uint32_t)psLight->Type : 0);
}

int32_t D_GetLight(IDirect3DDevice8* psThis, uint32_t uIndex, D3DLIGHT8* psLight) {
    S_DevDevice* psDevice = Dev(psThis);
    // A light inside the array that nobody has set is refused like one beyond its end; growing for
    // a higher index leaves such gaps.
    if (!psLight || uIndex >= psDevice->uLightCount || !psDevice->pasLights[uIndex].bSet) {
        return D3DERR_INVALIDCALL;
    }
    *psLight = psDevice->pasLights[uIndex].sLight;
    return D3D_OK;
}

int32_t D_LightEnable(IDirect3DDevice8* psThis, uint32_t uIndex, int32_t bEnable) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    if (GrowLights(psDevice, uIndex)) {
        S_DevLight& sLight = psDevice->pasLights[uIndex];
        if (!sLight.bSet) {
            // Enabling a light never set gives it the default: a white directional light.
            sLight.sLight = D3DLIGHT8{};
            sLight.sLight.Type = D3DLIGHT_DIRECTIONAL;
            sLight.sLight.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
            sLight.sLight.Direction = {0.0f, 0.0f, 1.0f};
            sLight.bSet = true;
        }
        // Reduced to 0 or 1, so GetLightEnable does not give back whatever non-zero value the
        // caller passed.
        sLight.bEnabled = bEnable ? 1 : 0;
        iResult = D3D_OK;
    }
    return Log(iResult, "LightEnable", 2, uIndex, (uint32_t)bEnable);
}

int32_t D_GetLightEnable(IDirect3DDevice8* psThis, uint32_t uIndex, int32_t* pbEnable) {
    S_DevDevice* psDevice = Dev(psThis);
    // Enabling a light also sets it, so a light can be asked about here after either SetLight or
    // LightEnable.
    if (!pbEnable || uIndex >= psDevice->uLightCount || !psDevice->pasLights[uIndex].bSet) {
        return D3DERR_INVALIDCALL;
    }
    *pbEnable = psDevice->pasLights[uIndex].bEnabled;
    return D3D_OK;
}

int32_t D_SetRenderState(IDirect3DDevice8* psThis, D3DRENDERSTATETYPE eState, uint32_t uValue) {
    // Only the state's index is checked. Values are stored as they come.
    if ((uint32_t)eState >= D3DRS_COUNT) {
        return Log(D3DERR_INVALIDCALL, "SetRenderState", 2, eState, uValue);
    }
    Dev(psThis)->auRenderStates[eState] = uValue;
    return Log(D3D_OK, "SetRenderState", 2, eState, uValue);
}

int32_t D_GetRenderState(IDirect3DDevice8* psThis, D3DRENDERSTATETYPE eState, uint32_t* puValue) {
    if ((uint32_t)eState >= D3DRS_COUNT || !puValue) {
        return D3DERR_INVALIDCALL;
    }
    *puValue = Dev(psThis)->auRenderStates[eState];
    return D3D_OK;
}

int32_t D_GetTexture(IDirect3DDevice8* psThis, uint32_t uStage, IDirect3DBaseTexture8** ppsTexture) {
    S_DevDevice* psDevice = Dev(psThis);
    if (uStage >= D3DTSS_STAGES || !ppsTexture) {
        return D3DERR_INVALIDCALL;
    }
    S_DevRes* psRes = psDevice->apsTextures[uStage];
    // An empty stage is a success with a null result. A bound texture gets a reference that the
    // caller has to release.
    if (psRes) {
        ResAddRef(psRes);
    }
    *ppsTexture = psRes ? As<IDirect3DBaseTexture8>(psRes) : nullptr;
    return D3D_OK;
}

int32_t D_SetTexture(IDirect3DDevice8* psThis, uint32_t uStage, IDirect3DBaseTexture8* psTexture) {
    S_DevDevice* psDevice = Dev(psThis);
    S_DevRes* psRes = psTexture ? Res(psTexture) : nullptr;
    int32_t iResult = D3DERR_INVALIDCALL;
    // Two limits apply: the stages the device has room for and the number of simultaneous textures
    // it reports, which may be lower.
    if (uStage < D3DTSS_STAGES && uStage < DeviceCaps(psDevice).MaxSimultaneousTextures &&
        (!psRes || psRes->eKind == RES_TEXTURE || psRes->eKind == RES_CUBE)) {
        SetHeldRes(&psDevice->apsTextures[uStage], psRes);
        iResult = D3D_OK;
    }
    return Log(iResult, "SetTexture", 2, uStage, Ptr(psTexture));
}

int32_t D_GetTextureStageState(IDirect3DDevice8* psThis, uint32_t uStage, D3DTEXTURESTAGESTATETYPE eType,
                               uint32_t* puValue) {
    if (uStage >= D3DTSS_STAGES || (uint32_t)eType >= D3DTSS_COUNT || !puValue) {
        return D3DERR_INVALIDCALL;
    }
    *puValue = Dev(psThis)->aauStageStates[uStage][eType];
    return D3D_OK;
}

int32_t D_SetTextureStageState(IDirect3DDevice8* psThis, uint32_t uStage, D3DTEXTURESTAGESTATETYPE eType,
                               uint32_t uValue) {
    // Both indices are checked because they address the table directly; the value is not judged
    // here.
    if (uStage >= D3DTSS_STAGES || (uint32_t)eType >= D3DTSS_COUNT) {
        return Log(D3DERR_INVALIDCALL, "SetTextureStageState", 3, uStage, eType, uValue);
    }
    Dev(psThis)->aauStageStates[uStage][eType] = uValue;
    return Log(D3D_OK, "SetTextureStageState", 3, uStage, eType, uValue);
}

// The configuration's answer first (a forced refusal holds on either device), then the
// drawing device's own judgement of its stage states.
int32_t D_ValidateDevice(IDirect3DDevice8* psThis, uint32_t* puPasses) {
    if (!puPasses) {
        return Log(D3DERR_INVALIDCALL, "ValidateDevice");
    }
    S_DevDevice* psDevice = Dev(psThis);
    const S_PlatNullDeviceConfig& sConfig = ConfigOf(psDevice->psD3D);
    int32_t iResult = sConfig.iValidateResult;
    if (D3DSucceeded(iResult)) {
        *puPasses = sConfig.uValidatePasses;
        const S_DevDrawHooks* psHooks = Hooks(psDevice);
        if (psHooks && psHooks->Validate) {
            iResult = psHooks->Validate(psDevice, puPasses);
        }
    }
    // The pass count is read only after a success, since a refusal may have left the caller's
    // variable unwritten.
    return Log(iResult, "ValidateDevice", 1, D3DSucceeded(iResult) ? *puPasses : 0);
}

// Grows the palette arrays to hold palette uPalette (at least doubling, new palettes zeroed
// and unwritten); false when out of memory, the arrays then as they were.
bool EnsurePalettes(S_DevDevice* psDevice, uint32_t uPalette) {
    if (uPalette < psDevice->uPalettes) {
        return true;
    }
    // Starts at 16 and doubles. A jump further ahead goes just as far as needed: palette 40 with
    // 16 held would give 32, which is too few, so the count becomes 41.
    uint32_t uCount = psDevice->uPalettes ? psDevice->uPalettes * 2 : 16;
    if (uCount <= uPalette) {
        uCount = uPalette + 1;
    }
    // The caller only passes numbers below kMaxPalettes, so the palette asked for still fits under
    // this cap.
    if (uCount > kMaxPalettes) {
        uCount = kMaxPalettes;
    }
    D3DPALETTEENTRY* pasPalettes =
        (D3DPALETTEENTRY*)realloc(psDevice->pasPalettes, (size_t)uCount * 256 * sizeof(D3DPALETTEENTRY));
    if (!pasPalettes) {
        return false;
    }
    // Stored at once, because realloc may have moved the old array. If the stamps then cannot
    // grow, uPalettes still holds the old count, and the larger array is simply used at the next
    // attempt.
    psDevice->pasPalettes = pasPalettes;
    uint32_t* puStamps = (uint32_t*)realloc(psDevice->puPaletteStamps, (size_t)uCount * sizeof(uint32_t));
    if (!puStamps) {
        return false;
    }
    psDevice->puPaletteStamps = puStamps;
    const uint32_t uOld = psDevice->uPalettes;
    memset(pasPalettes + (size_t)uOld * 256, 0, (size_t)(uCount - uOld) * 256 * sizeof(D3DPALETTEENTRY));
    // A stamp of 0 marks a palette that exists but has not been written.
    memset(puStamps + uOld, 0, (size_t)(uCount - uOld) * sizeof(uint32_t));
    psDevice->uPalettes = uCount;
    return true;
}

int32_t D_SetPaletteEntries(IDirect3DDevice8* psThis, uint32_t uPalette, const D3DPALETTEENTRY* psEntries) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    if (psEntries && uPalette < kMaxPalettes && EnsurePalettes(psDevice, uPalette)) {
        memcpy(psDevice->pasPalettes + (size_t)uPalette * 256, psEntries, sizeof(D3DPALETTEENTRY) * 256);
        // A write gives the palette a new number, so a copy made from older contents can be
        // recognised as out of date.
        psDevice->puPaletteStamps[uPalette] = ++psDevice->uPaletteSerial;
        iResult = D3D_OK;
    }
    return Log(iResult, "SetPaletteEntries", 1, uPalette);
}

int32_t D_GetPaletteEntries(IDirect3DDevice8* psThis, uint32_t uPalette, D3DPALETTEENTRY* psEntries) {
    S_DevDevice* psDevice = Dev(psThis);
    // A palette that exists only because a higher number made the arrays grow is refused like one
    // beyond their end.
    if (!psEntries || uPalette >= psDevice->uPalettes || !psDevice->puPaletteStamps[uPalette]) {
        return D3DERR_INVALIDCALL;
    }
    memcpy(psEntries, psDevice->pasPalettes + (size_t)uPalette * 256, sizeof(D3DPALETTEENTRY) * 256);
    return D3D_OK;
}

int32_t D_SetCurrentTexturePalette(IDirect3DDevice8* psThis, uint32_t uPalette) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    // Only a palette that has been written can become current, so choosing one before filling it
    // fails.
    if (uPalette < psDevice->uPalettes && psDevice->puPaletteStamps[uPalette]) {
        psDevice->uCurrentPalette = uPalette;
        iResult = D3D_OK;
    }
    return Log(iResult, "SetCurrentTexturePalette", 1, uPalette);
}

int32_t D_GetCurrentTexturePalette(IDirect3DDevice8* psThis, uint32_t* puPalette) {
    if (!puPalette) {
        return D3DERR_INVALIDCALL;
    }
    *puPalette = Dev(psThis)->uCurrentPalette;
    return D3D_OK;
}

// Strips and fans share vertices: 5 triangles take 15 vertices as a list but 7 as a strip. With 0
// primitives the strip forms would still give 1 or 2, so callers that check buffer sizes test for
// 0 themselves.
uint32_t VerticesOf(D3DPRIMITIVETYPE eType, uint32_t uPrimitives) {
    switch (eType) {
    case D3DPT_POINTLIST:
        return uPrimitives;
    case D3DPT_LINELIST:
        return uPrimitives * 2;
    case D3DPT_LINESTRIP:
        return uPrimitives + 1;
    case D3DPT_TRIANGLELIST:
        return uPrimitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return uPrimitives + 2;
    }
    return 0;
}

// The draws need this test, because VerticesOf answers 0 for an unknown type and the size checks
// would then let the draw pass.
bool ValidPrimitive(D3DPRIMITIVETYPE eType) { return eType >= D3DPT_POINTLIST && eType <= D3DPT_TRIANGLEFAN; }

// Called once the checks have passed and before the drawing device answers, so a draw that device
// refuses is counted, and so is one with 0 primitives.
void CountDraw(uint32_t uPrimitives) {
    g_sStats.uDrawCalls++;
    g_sStats.uPrimitives += uPrimitives;
}

// 1 when every index of the draw names one of uVertexCount vertices; the largest index
// found goes to *puLargest when asked for.
bool IndicesInside(const void* pIndices, uint32_t uIndexSize, uint32_t uCount, uint32_t uVertexCount,
                   uint32_t* puLargest = nullptr) {
    // The largest index decides (a loop without an early way out is done many at a time).
    uint32_t uLargest = 0;
    // Any size other than 2 is read as 32-bit indices; the callers pass only 2 or 4.
    if (uIndexSize == 2) {
        const uint16_t* puIndices = (const uint16_t*)pIndices;
        for (uint32_t i = 0; i < uCount; i++) {
            uLargest = puIndices[i] > uLargest ? puIndices[i] : uLargest;
        }
    } else {
        const uint32_t* puIndices = (const uint32_t*)pIndices;
        for (uint32_t i = 0; i < uCount; i++) {
            uLargest = puIndices[i] > uLargest ? puIndices[i] : uLargest;
        }
    }
    if (puLargest) {
        *puLargest = uLargest;
    }
    // A draw without indices is inside whatever the vertex count, because it reads none.
    return uCount == 0 || uLargest < uVertexCount;
}

// 1 when every index of the draw names one of uVertexCount vertices; the whole buffer's
// largest index, found once after each lock of a buffer drawn from more than once, answers
// most draws without a scan.
bool BufferIndicesInside(S_DevRes* psBuffer, const void* pIndices, uint32_t uIndexSize, uint32_t uCount,
                         uint32_t uVertexCount) {
    if (uCount == 0) {
        return true;
    }
    // The first draw after a lock scans only its own range, and the second one measures the whole
    // buffer. The order of the tests matters: draws made while the buffer is locked are not
    // counted, as its contents may still change.
    if (!psBuffer->bMaxIndexKnown && !psBuffer->uLocks && ++psBuffer->uIndexDraws >= 2) {
        uint32_t uLargest = 0;
        // Called only for the largest index. The vertex count of 0 makes the returned answer
        // meaningless, so it is dropped.
        IndicesInside(psBuffer->pBits, uIndexSize, psBuffer->uBytes / uIndexSize, 0, &uLargest);
        psBuffer->uMaxIndex = uLargest;
        psBuffer->bMaxIndexKnown = true;
    }
    if (psBuffer->bMaxIndexKnown && psBuffer->uMaxIndex < uVertexCount) {
        return true;
    }
    // Reached when the buffer has not been measured, or when its largest index is too big but may
    // lie outside this draw. With a largest index of 99 and 80 vertices, only a scan of the draw's
    // own range can tell.
    return IndicesInside(pIndices, uIndexSize, uCount, uVertexCount);
}

// The drawing device's answer to a checked draw; D3D_OK for the null device.
int32_t HandOnDraw(S_DevDevice* psDevice, const S_DevDraw& sDraw) {
    const S_DevDrawHooks* psHooks = Hooks(psDevice);
    // A draw of 0 primitives is not handed on but still counts as a success.
    if (psHooks && sDraw.uPrimitives) {
        return psHooks->Draw(psDevice, &sDraw);
    }
    return D3D_OK;
}

// Bytes of one vertex as the current vertex shader reads it: the FVF's size, or the
// declaration's. A stride below it would read past the last vertex of the stream.
uint32_t VertexBytesRead(const S_DevDevice* psDevice) {
    const uint32_t uHandle = psDevice->uVertexShader;
    // Odd values are shader handles with the slot in the upper bits, so handle 5 means slot 2;
    // even values are FVF codes.
    if (uHandle & 1) {
        const uint32_t uSlot = uHandle >> 1;
        return uSlot < kDevMaxShaders && psDevice->apuDeclarations[uSlot]
                   ? DevDeclarationVertexSize(psDevice->apuDeclarations[uSlot])
                   : 0;
    }
    return PlatD3DFvfVertexSize(uHandle);
}

int32_t D_DrawPrimitive(IDirect3DDevice8* psThis, D3DPRIMITIVETYPE eType, uint32_t uStartVertex,
                        uint32_t uPrimitiveCount) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    // A draw needs an open scene, a known primitive type, a bound stream, and a stride that covers
    // what the vertex shader setting reads.
    if (psDevice->bInScene && ValidPrimitive(eType) && psDevice->psStream && psDevice->uStride &&
        psDevice->uStride >= VertexBytesRead(psDevice)) {
        // Where the last vertex ends, in bytes and in 64 bits so it cannot wrap: 10 strip
        // triangles from vertex 4 at a stride of 32 need (4 + 12) * 32 = 512 bytes.
        const uint64_t uEnd = ((uint64_t)uStartVertex + (uPrimitiveCount ? VerticesOf(eType, uPrimitiveCount) : 0)) *
                              psDevice->uStride;
        if (uEnd <= psDevice->psStream->uBytes) {
            CountDraw(uPrimitiveCount);
            S_DevDraw sDraw = {};
            sDraw.eType = eType;
            sDraw.uPrimitives = uPrimitiveCount;
            // Holds whatever SetVertexShader stored, which may be an odd shader handle instead of
            // an FVF code.
            sDraw.uFvf = psDevice->uVertexShader;
            sDraw.pVertices = psDevice->psStream->pBits;
            sDraw.uStride = psDevice->uStride;
            // Counts the vertices of the whole buffer, not of this draw; uFirstVertex says where
            // the draw starts.
            sDraw.uVertexCount = psDevice->psStream->uBytes / psDevice->uStride;
            sDraw.uFirstVertex = uStartVertex;
            sDraw.psVertexBuffer = psDevice->psStream;
            iResult = HandOnDraw(psDevice, sDraw);
        }
    }
    return Log(iResult, "DrawPrimitive", 3, eType, uStartVertex, uPrimitiveCount);
}

int32_t D_DrawIndexedPrimitive(IDirect3DDevice8* psThis, D3DPRIMITIVETYPE eType, uint32_t uMinIndex,
                               uint32_t uVertexCount, uint32_t uStartIndex, uint32_t uPrimitiveCount) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    if (psDevice->bInScene && ValidPrimitive(eType) && psDevice->psStream && psDevice->uStride &&
        psDevice->uStride >= VertexBytesRead(psDevice) && psDevice->psIndices) {
        // The buffer's own format sets the index size; CreateIndexBuffer lets in only the 16-bit
        // and 32-bit formats.
        const uint32_t uIndexSize = psDevice->psIndices->eFormat == D3DFMT_INDEX32 ? 4 : 2;
        const uint32_t uIndexCount = uPrimitiveCount ? VerticesOf(eType, uPrimitiveCount) : 0;
        const uint64_t uIndexEnd = ((uint64_t)uStartIndex + uIndexCount) * uIndexSize;
        // uMinIndex and uVertexCount are the caller's statement of the vertices used. That range
        // has to lie in the vertex buffer, and the real indices are checked as well.
        const uint64_t uVertexEnd =
            ((uint64_t)psDevice->uBaseVertex + uMinIndex + uVertexCount) * psDevice->uStride;
        // Indices count from the base vertex: 3,200 bytes at a stride of 32 hold 100 vertices, so
        // with a base of 20 the indices 0 to 79 are allowed. A base at or past the end allows
        // none.
        const uint32_t uBufferVertices = psDevice->psStream->uBytes / psDevice->uStride;
        const uint32_t uReadable =
            psDevice->uBaseVertex < uBufferVertices ? uBufferVertices - psDevice->uBaseVertex : 0;
        // Read through only after uIndexEnd has been found inside the index buffer, which is why
        // that test stands first in the condition below.
        const uint8_t* pIndices = psDevice->psIndices->pBits + (size_t)uStartIndex * uIndexSize;
        // An index past the end of the vertex buffer would make any device read outside it.
        if (uIndexEnd <= psDevice->psIndices->uBytes && uVertexEnd <= psDevice->psStream->uBytes &&
            BufferIndicesInside(psDevice->psIndices, pIndices, uIndexSize, uIndexCount, uReadable)) {
            CountDraw(uPrimitiveCount);
            S_DevDraw sDraw = {};
            sDraw.eType = eType;
            sDraw.uPrimitives = uPrimitiveCount;
            sDraw.uFvf = psDevice->uVertexShader;
            // Begins at the base vertex, so the indices can be used as they are, and uVertexCount
            // is counted from the same place.
            sDraw.pVertices = psDevice->psStream->pBits + (size_t)psDevice->uBaseVertex * psDevice->uStride;
            sDraw.uStride = psDevice->uStride;
            sDraw.uVertexCount = uReadable;
            sDraw.pIndices = pIndices;
            sDraw.uIndexSize = uIndexSize;
            sDraw.psVertexBuffer = psDevice->psStream;
            sDraw.psIndexBuffer = psDevice->psIndices;
            iResult = HandOnDraw(psDevice, sDraw);
        }
    }
    return Log(iResult, "DrawIndexedPrimitive", 5, eType, uMinIndex, uVertexCount, uStartIndex, uPrimitiveCount);
}

int32_t D_DrawPrimitiveUP(IDirect3DDevice8* psThis, D3DPRIMITIVETYPE eType, uint32_t uPrimitiveCount,
                          const void* pVertices, uint32_t uStride) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    // The stride is tested against the vertex shader setting as for buffers. The memory's length
    // is unknown, so the caller has to supply all the vertices the primitives need.
    if (psDevice->bInScene && ValidPrimitive(eType) && pVertices && uStride && uStride >= VertexBytesRead(psDevice)) {
        // Drawing from user memory forgets the stream source, as on a real device.
        SetHeldRes(&psDevice->psStream, nullptr);
        psDevice->uStride = 0;
        CountDraw(uPrimitiveCount);
        S_DevDraw sDraw = {};
        sDraw.eType = eType;
        sDraw.uPrimitives = uPrimitiveCount;
        sDraw.uFvf = psDevice->uVertexShader;
        sDraw.pVertices = (const uint8_t*)pVertices;
        sDraw.uStride = uStride;
        // User memory holds just the vertices of this draw, so the count follows from the
        // primitives, and uFirstVertex stays 0.
        sDraw.uVertexCount = VerticesOf(eType, uPrimitiveCount);
        iResult = HandOnDraw(psDevice, sDraw);
    }
    return Log(iResult, "DrawPrimitiveUP", 3, eType, uPrimitiveCount, uStride);
}

int32_t D_DrawIndexedPrimitiveUP(IDirect3DDevice8* psThis, D3DPRIMITIVETYPE eType, uint32_t uMinIndex,
                                 uint32_t uVertexCount, uint32_t uPrimitiveCount, const void* pIndices,
                                 D3DFORMAT eIndexFormat, const void* pVertices, uint32_t uStride) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    const uint32_t uIndexSize = eIndexFormat == D3DFMT_INDEX32 ? 4 : 2;
    const uint32_t uIndexCount = uPrimitiveCount ? VerticesOf(eType, uPrimitiveCount) : 0;
    // User memory has no known size, so the caller's statement is the limit: an index has to be
    // below the minimum index plus the vertex count.
    const uint64_t uReadable = (uint64_t)uMinIndex + uVertexCount;
    if (psDevice->bInScene && ValidPrimitive(eType) && pIndices && pVertices && uStride &&
        uStride >= VertexBytesRead(psDevice) &&
        (eIndexFormat == D3DFMT_INDEX16 || eIndexFormat == D3DFMT_INDEX32) && uReadable <= UINT32_MAX &&
        IndicesInside(pIndices, uIndexSize, uIndexCount, (uint32_t)uReadable)) {
        // An accepted draw forgets both the stream and the index buffer, base vertex included, so
        // the caller has to bind them again before the next buffer draw. A refused one leaves them
        // bound.
        SetHeldRes(&psDevice->psStream, nullptr);
        psDevice->uStride = 0;
        SetHeldRes(&psDevice->psIndices, nullptr);
        psDevice->uBaseVertex = 0;
        CountDraw(uPrimitiveCount);
        S_DevDraw sDraw = {};
        sDraw.eType = eType;
        sDraw.uPrimitives = uPrimitiveCount;
        sDraw.uFvf = psDevice->uVertexShader;
        sDraw.pVertices = (const uint8_t*)pVertices;
        sDraw.uStride = uStride;
        sDraw.uVertexCount = (uint32_t)uReadable;
        sDraw.pIndices = pIndices;
        sDraw.uIndexSize = uIndexSize;
        iResult = HandOnDraw(psDevice, sDraw);
    }
    return Log(iResult, "DrawIndexedPrimitiveUP", 4, eType, uMinIndex, uVertexCount, uPrimitiveCount);
}

// Shader handles are odd so that they never equal an FVF code.
uint32_t ShaderHandle(uint32_t uSlot) { return (uSlot << 1) | 1; }

int32_t D_CreateVertexShader(IDirect3DDevice8* psThis, const uint32_t* puDeclaration, const uint32_t* puFunction,
                             uint32_t* puHandle, uint32_t uUsage) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    // Programs only on a device that reports vertex shaders; a declaration alone feeds the
    // fixed-function path.
    const uint32_t uVersion = DeviceCaps(psDevice).VertexShaderVersion & 0xffffu;
    const uint32_t uDeclTokens = puDeclaration ? DevDeclarationTokens(puDeclaration) : 0;
    uint32_t uProgramTokens = 0;
    // A declaration is required, and a token count of 0 for it refuses the call; the program is
    // optional.
    bool bAccepted = puHandle && uDeclTokens;
    if (bAccepted && puFunction) {
        uProgramTokens = DevShaderProgramTokens(puFunction, false);
        // The low 16 bits of a program's first token are its version, which must not be above the
        // one the device reports.
        bAccepted = uProgramTokens && uVersion >= 0x100u && (puFunction[0] & 0xffffu) <= uVersion;
    }
    if (bAccepted) {
        // Stands until a slot and both copies are secured, so a full table gives this answer as
        // well.
        iResult = D3DERR_OUTOFMEMORY;
        // Slot 0 is left out, so the first handle given is 3 and handle 1 is not a valid shader.
        for (uint32_t uSlot = 1; uSlot < kDevMaxShaders; uSlot++) {
            if (psDevice->abShaderLive[uSlot]) {
                continue;
            }
            // The device keeps copies of its own, so the caller may free the token arrays after
            // this call.
            uint32_t* puDecl = (uint32_t*)malloc(uDeclTokens * sizeof(uint32_t));
            uint32_t* puProgram = uProgramTokens ? (uint32_t*)malloc(uProgramTokens * sizeof(uint32_t)) : nullptr;
            if (puDecl && (puProgram || !uProgramTokens)) {
                memcpy(puDecl, puDeclaration, uDeclTokens * sizeof(uint32_t));
                if (puProgram) {
                    memcpy(puProgram, puFunction, uProgramTokens * sizeof(uint32_t));
                }
                psDevice->abShaderLive[uSlot] = true;
                psDevice->apuDeclarations[uSlot] = puDecl;
                psDevice->apuVertexPrograms[uSlot] = puProgram;
                // The serial rises with each shader of either kind, so a program that takes over a
                // deleted one's slot, and with it the same handle, can still be told from it.
                psDevice->auVertexSerial[uSlot] = ++psDevice->uShaderSerial;
                *puHandle = ShaderHandle(uSlot);
                iResult = D3D_OK;
            } else {
                // One of the two may have been allocated, and free accepts the other's null. Only
                // the first free slot is tried.
                free(puDecl);
                free(puProgram);
            }
            break;
        }
    }
    return Log(iResult, "CreateVertexShader", 2, Ptr(puFunction), uUsage);
}

void FreeVertexShader(S_DevDevice* psDevice, uint32_t uSlot) {
    // Makes the slot available to the next shader. The pointers are cleared so that FreeDevice
    // does not free them a second time.
    psDevice->abShaderLive[uSlot] = false;
    free(psDevice->apuDeclarations[uSlot]);
    free(psDevice->apuVertexPrograms[uSlot]);
    psDevice->apuDeclarations[uSlot] = nullptr;
    psDevice->apuVertexPrograms[uSlot] = nullptr;
}

bool LiveShader(const S_DevDevice* psDevice, uint32_t uHandle) {
    const uint32_t uSlot = uHandle >> 1;
    // True only for an odd handle whose slot is in use. The range test stands before the array
    // access, because the handle comes straight from the caller.
    return (uHandle & 1) && uSlot < kDevMaxShaders && psDevice->abShaderLive[uSlot];
}

int32_t D_SetVertexShader(IDirect3DDevice8* psThis, uint32_t uHandle) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3D_OK;
    // An even value is taken as an FVF code without further checks; only odd ones have to name a
    // living shader.
    if ((uHandle & 1) && !LiveShader(psDevice, uHandle)) {
        iResult = D3DERR_INVALIDCALL;
    } else {
        psDevice->uVertexShader = uHandle;
    }
    return Log(iResult, "SetVertexShader", 1, uHandle);
}

int32_t D_GetVertexShader(IDirect3DDevice8* psThis, uint32_t* puHandle) {
    if (!puHandle) {
        return D3DERR_INVALIDCALL;
    }
    *puHandle = Dev(psThis)->uVertexShader;
    return D3D_OK;
}

int32_t D_DeleteVertexShader(IDirect3DDevice8* psThis, uint32_t uHandle) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    if (LiveShader(psDevice, uHandle)) {
        FreeVertexShader(psDevice, uHandle >> 1);
        // The setting falls back to 0, so that later draws do not look up a slot whose declaration
        // has been freed.
        if (psDevice->uVertexShader == uHandle) {
            psDevice->uVertexShader = 0;
        }
        iResult = D3D_OK;
    }
    return Log(iResult, "DeleteVertexShader", 1, uHandle);
}

int32_t D_SetVertexShaderConstant(IDirect3DDevice8* psThis, uint32_t uRegister, const void* pData, uint32_t uCount) {
    S_DevDevice* psDevice = Dev(psThis);
    const uint32_t uMax = DeviceCaps(psDevice).MaxVertexShaderConst;
    // Two limits apply, what the device reports and what the array holds, and the sum is made in
    // 64 bits so it cannot wrap. The default configuration reports 0 registers, so setting one
    // fails there.
    const int32_t iResult = pData && (uint64_t)uRegister + uCount <= uMax &&
                                    (uint64_t)uRegister + uCount <= kDevVertexShaderConstants
                                ? D3D_OK
                                : D3DERR_INVALIDCALL;
    if (iResult == D3D_OK) {
        // A register is four floats and the registers lie next to each other, so one copy covers
        // uCount of them.
        memcpy(psDevice->aafVertexConstants[uRegister], pData, (size_t)uCount * 4 * sizeof(float));
    }
    return Log(iResult, "SetVertexShaderConstant", 2, uRegister, uCount);
}

// Pixel programs are kept only under the configuration's switch; their handles are slot + 1.
bool LivePixelShader(const S_DevDevice* psDevice, uint32_t uHandle) {
    // Handle 0 means "no pixel shader" and is not alive. The range tests come first, because
    // handle - 1 is the index into the table.
    return uHandle >= 1 && uHandle <= kDevMaxPixelShaders && psDevice->apuPixelPrograms[uHandle - 1];
}

int32_t D_CreatePixelShader(IDirect3DDevice8* psThis, const uint32_t* puFunction, uint32_t* puHandle) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    // Without the configuration's switch the token count stays 0 and the call is refused, as it is
    // for null arguments.
    const uint32_t uTokens = ConfigOf(psDevice->psD3D).bPixelShader10 && puFunction && puHandle ? DevShaderProgramTokens(puFunction, true) : 0;
    if (uTokens) {
        iResult = D3DERR_OUTOFMEMORY;
        // A slot is free while its program pointer is null, so pixel shaders need no separate flag
        // as vertex shaders do. If all are taken, the answer is out of memory.
        for (uint32_t uSlot = 0; uSlot < kDevMaxPixelShaders; uSlot++) {
            if (!psDevice->apuPixelPrograms[uSlot]) {
                uint32_t* puCopy = (uint32_t*)malloc(uTokens * sizeof(uint32_t));
                if (puCopy) {
                    memcpy(puCopy, puFunction, uTokens * sizeof(uint32_t));
                    psDevice->apuPixelPrograms[uSlot] = puCopy;
                    psDevice->auPixelProgramTokens[uSlot] = uTokens;
                    psDevice->auPixelSerial[uSlot] = ++psDevice->uShaderSerial;
                    *puHandle = uSlot + 1;
                    iResult = D3D_OK;
                }
                break;
            }
        }
    }
    // The handle is read only after a success; otherwise its pointer may be null.
    return Log(iResult, "CreatePixelShader", 2, Ptr(puFunction), iResult == D3D_OK ? *puHandle : 0);
}

int32_t D_SetPixelShader(IDirect3DDevice8* psThis, uint32_t uHandle) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    // 0 switches pixel shaders off and is accepted even where programs cannot be created.
    if (uHandle == 0 || LivePixelShader(psDevice, uHandle)) {
        psDevice->uPixelShader = uHandle;
        iResult = D3D_OK;
    }
    return Log(iResult, "SetPixelShader", 1, uHandle);
}

int32_t D_GetPixelShader(IDirect3DDevice8* psThis, uint32_t* puHandle) {
    if (!puHandle) {
        return D3DERR_INVALIDCALL;
    }
    *puHandle = Dev(psThis)->uPixelShader;
    return D3D_OK;
}

int32_t D_DeletePixelShader(IDirect3DDevice8* psThis, uint32_t uHandle) {
    S_DevDevice* psDevice = Dev(psThis);
    int32_t iResult = D3DERR_INVALIDCALL;
    if (LivePixelShader(psDevice, uHandle)) {
        free(psDevice->apuPixelPrograms[uHandle - 1]);
        // The null frees the slot, so the same handle may be given to a shader created later.
        psDevice->apuPixelPrograms[uHandle - 1] = nullptr;
        if (psDevice->uPixelShader == uHandle) {
            psDevice->uPixelShader = 0;
        }
        iResult = D3D_OK;
    }
    return Log(iResult, "DeletePixelShader", 1, uHandle);
}

int32_t D_SetPixelShaderConstant(IDirect3DDevice8* psThis, uint32_t uRegister, const void* pData, uint32_t uCount) {
    // Needs the configuration's switch. The size of the array is the only limit on the registers,
    // where vertex constants also depend on a reported number.
    const int32_t iResult = ConfigOf(Dev(psThis)->psD3D).bPixelShader10 && pData && (uint64_t)uRegister + uCount <= kDevPixelShaderConstants
                                ? D3D_OK
                                : D3DERR_INVALIDCALL;
    if (iResult == D3D_OK) {
        memcpy(Dev(psThis)->aafPixelConstants[uRegister], pData, (size_t)uCount * 4 * sizeof(float));
    }
    return Log(iResult, "SetPixelShaderConstant", 2, uRegister, uCount);
}

int32_t D_SetStreamSource(IDirect3DDevice8* psThis, uint32_t uStream, IDirect3DVertexBuffer8* psBuffer,
                          uint32_t uStride) {
    S_DevDevice* psDevice = Dev(psThis);
    S_DevRes* psRes = psBuffer ? Res(psBuffer) : nullptr;
    int32_t iResult = D3DERR_INVALIDCALL;
    // The test of the kind matters, because the draw calls read psStream as a vertex buffer
    // without looking again. A null buffer unbinds the stream.
    if (uStream < DeviceCaps(psDevice).MaxStreams && (!psRes || psRes->eKind == RES_VERTEXBUFFER)) {
        SetHeldRes(&psDevice->psStream, psRes);
        psDevice->uStride = uStride;
        iResult = D3D_OK;
    }
    return Log(iResult, "SetStreamSource", 3, uStream, Ptr(psBuffer), uStride);
}

int32_t D_GetStreamSource(IDirect3DDevice8* psThis, uint32_t uStream, IDirect3DVertexBuffer8** ppsBuffer,
                          uint32_t* puStride) {
    S_DevDevice* psDevice = Dev(psThis);
    if (uStream != 0 || !ppsBuffer || !puStride) {
        return D3DERR_INVALIDCALL;
    }
    // With nothing bound the call succeeds and gives a null buffer. A bound buffer gets a
    // reference that the caller has to release.
    if (psDevice->psStream) {
        ResAddRef(psDevice->psStream);
    }
    *ppsBuffer = psDevice->psStream ? As<IDirect3DVertexBuffer8>(psDevice->psStream) : nullptr;
    *puStride = psDevice->uStride;
    return D3D_OK;
}

int32_t D_SetIndices(IDirect3DDevice8* psThis, IDirect3DIndexBuffer8* psBuffer, uint32_t uBaseVertexIndex) {
    S_DevDevice* psDevice = Dev(psThis);
    S_DevRes* psRes = psBuffer ? Res(psBuffer) : nullptr;
    int32_t iResult = D3DERR_INVALIDCALL;
    if (!psRes || psRes->eKind == RES_INDEXBUFFER) {
        SetHeldRes(&psDevice->psIndices, psRes);
        // The base vertex belongs to the index binding and is not checked here;
        // D_DrawIndexedPrimitive tests it against the vertex buffer of the moment.
        psDevice->uBaseVertex = uBaseVertexIndex;
        iResult = D3D_OK;
    }
    return Log(iResult, "SetIndices", 2, Ptr(psBuffer), uBaseVertexIndex);
}

int32_t D_GetIndices(IDirect3DDevice8* psThis, IDirect3DIndexBuffer8** ppsBuffer, uint32_t* puBaseVertexIndex) {
    S_DevDevice* psDevice = Dev(psThis);
    if (!ppsBuffer || !puBaseVertexIndex) {
        return D3DERR_INVALIDCALL;
    }
    // Like the other getters of bindings, this hands out a counted reference, or null when nothing
    // is bound.
    if (psDevice->psIndices) {
        ResAddRef(psDevice->psIndices);
    }
    *ppsBuffer = psDevice->psIndices ? As<IDirect3DIndexBuffer8>(psDevice->psIndices) : nullptr;
    *puBaseVertexIndex = psDevice->uBaseVertex;
    return D3D_OK;
}

const S_D3DDevice8Funcs g_sDeviceFuncs = {
    D_AddRef,
    D_Release,
    D_TestCooperativeLevel,
    D_GetAvailableTextureMem,
    D_ResourceManagerDiscardBytes,
    D_GetDirect3D,
    D_GetDeviceCaps,
    D_GetDisplayMode,
    D_Reset,
    D_Present,
    D_GetBackBuffer,
    D_SetGammaRamp,
    D_GetGammaRamp,
    D_CreateTexture,
    D_CreateCubeTexture,
    D_CreateVertexBuffer,
    D_CreateIndexBuffer,
    D_CreateRenderTarget,
    D_CreateDepthStencilSurface,
    D_CreateImageSurface,
    D_CopyRects,
    D_UpdateTexture,
    D_SetRenderTarget,
    D_GetRenderTarget,
    D_GetDepthStencilSurface,
    D_BeginScene,
    D_EndScene,
    D_Clear,
    D_SetTransform,
    D_GetTransform,
    D_SetViewport,
    D_GetViewport,
    D_SetMaterial,
    D_GetMaterial,
    D_SetLight,
    D_GetLight,
    D_LightEnable,
    D_GetLightEnable,
    D_SetRenderState,
    D_GetRenderState,
    D_GetTexture,
    D_SetTexture,
    D_GetTextureStageState,
    D_SetTextureStageState,
    D_ValidateDevice,
    D_SetPaletteEntries,
    D_GetPaletteEntries,
    D_SetCurrentTexturePalette,
    D_GetCurrentTexturePalette,
    D_DrawPrimitive,
    D_DrawIndexedPrimitive,
    D_DrawPrimitiveUP,
    D_DrawIndexedPrimitiveUP,
    D_CreateVertexShader,
    D_SetVertexShader,
    D_GetVertexShader,
    D_DeleteVertexShader,
    D_SetVertexShaderConstant,
    D_CreatePixelShader,
    D_SetPixelShader,
    D_GetPixelShader,
    D_DeletePixelShader,
    D_SetPixelShaderConstant,
    D_SetStreamSource,
    D_GetStreamSource,
    D_SetIndices,
    D_GetIndices,
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Entry points

IDirect3D8* DevCreateAdapter(int bFailDevice, const S_DevDrawHooks* psHooks) {
    // The zeroed record matters: a configuration stamp of 0 makes ConfigOf build the object's own
    // copy on first use, if it has a hook for that.
    S_DevD3D* psD3D = (S_DevD3D*)calloc(1, sizeof(S_DevD3D));
    if (!psD3D) {
        return nullptr;
    }
    psD3D->sHead.pFuncs = &g_sD3DFuncs;
    psD3D->uRefs = 1;
    // Makes CreateDevice on this object answer "not available", while the adapter's queries still
    // work.
    psD3D->bFailDevice = bFailDevice != 0;
    psD3D->psHooks = psHooks;
    Log(D3D_OK, "Direct3DCreate8", 1, D3D_SDK_VERSION);
    return &psD3D->sHead;
}

IDirect3D8* PlatNullDeviceCreate(int bFailDevice) { return DevCreateAdapter(bFailDevice, nullptr); }

// This and the next functions open helpers of the unnamed namespace to other files.
const D3DCAPS8* DevCaps(const S_DevDevice* psDevice) { return &DeviceCaps(psDevice); }

S_DevRes* DevLevel(S_DevRes* psRes, uint32_t uFace, uint32_t uLevel) { return Level(psRes, uFace, uLevel); }

uint32_t DevVerticesOf(D3DPRIMITIVETYPE eType, uint32_t uPrimitives) { return VerticesOf(eType, uPrimitives); }

void PlatNullDeviceDefaultConfig(S_PlatNullDeviceConfig* psConfig) {
    if (!psConfig) {
        return;
    }
    // Empties the mode and format lists that the add functions below extend, and leaves the
    // failure switches off and the video memory unlimited.
    memset(psConfig, 0, sizeof *psConfig);
    psConfig->uAdapterCount = 1;
    S_PlatNullAdapter& sAdapter = psConfig->asAdapters[0];
    D3DADAPTER_IDENTIFIER8& sId = sAdapter.sIdentifier;
    strcpy(sId.Driver, "tvnull.drv");
    strcpy(sId.Description, "Tarnvale Null Display Adapter");
    // Four 16-bit parts, the highest first, reading 6.14.10.1.
    sId.DriverVersion = ((uint64_t)6 << 48) | ((uint64_t)14 << 32) | ((uint64_t)10 << 16) | 1;
    sId.VendorId = 0x1af4;
    sId.DeviceId = 0x0001;
    sAdapter.sDesktopMode = {1024, 768, 60, D3DFMT_X8R8G8B8};
    static const uint32_t kSizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    static const D3DFORMAT kFormats[2] = {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8};
    static const uint32_t kRates[3] = {60, 75, 85};
    // Two formats, three sizes and three rates give 18 modes. Within a size 60 comes first, so
    // D_GetDisplayMode reports it when a full-screen device asked for no rate.
    for (const D3DFORMAT eFormat : kFormats) {
        for (const auto& auSize : kSizes) {
            for (const uint32_t uRate : kRates) {
                PlatNullConfigAddMode(psConfig, 0, auSize[0], auSize[1], uRate, eFormat);
            }
        }
    }
    D3DCAPS8& sCaps = sAdapter.sCaps;
    sCaps.DeviceType = D3DDEVTYPE_HAL;
    sCaps.Caps2 = D3DCAPS2_CANRENDERWINDOWED | D3DCAPS2_FULLSCREENGAMMA | D3DCAPS2_CANMANAGERESOURCE |
                  D3DCAPS2_DYNAMICTEXTURES;
    sCaps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    // Hardware transform and the pure device are both reported, so CreateDevice accepts each kind
    // of vertex processing.
    sCaps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                    D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX |
                    D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION |
                    D3DDEVCAPS_PUREDEVICE;
    sCaps.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                              D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP;
    sCaps.RasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX |
                       D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_MIPMAPLODBIAS | D3DPRASTERCAPS_FOGRANGE |
                       D3DPRASTERCAPS_ANISOTROPY | D3DPRASTERCAPS_WFOG | D3DPRASTERCAPS_ZFOG;
    sCaps.ZCmpCaps = sCaps.AlphaCmpCaps = 0xff;
    sCaps.SrcBlendCaps = sCaps.DestBlendCaps = 0x1fff;
    sCaps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB |
                      D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_FOGGOURAUD;
    // No power-of-two or square-only flag is set, so textures of any size up to the maximum can be
    // created.
    sCaps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_PROJECTED |
                        D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_MIPCUBEMAP;
    sCaps.TextureFilterCaps = sCaps.CubeTextureFilterCaps =
        D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MINFANISOTROPIC |
        D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
        D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC;
    sCaps.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                               D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV |
                               D3DPTADDRESSCAPS_MIRRORONCE;
    sCaps.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP |
                     D3DLINECAPS_FOG;
    sCaps.MaxTextureWidth = sCaps.MaxTextureHeight = 2048;
    sCaps.MaxTextureRepeat = 8192;
    sCaps.MaxTextureAspectRatio = 2048;
    sCaps.MaxAnisotropy = 16;
    sCaps.MaxVertexW = 1.0e10f;
    sCaps.GuardBandLeft = sCaps.GuardBandTop = -8192.0f;
    sCaps.GuardBandRight = sCaps.GuardBandBottom = 8192.0f;
    sCaps.StencilCaps = 0xff;
    sCaps.FVFCaps = 8 | D3DFVFCAPS_PSIZE;
    sCaps.TextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                          D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X |
                          D3DTEXOPCAPS_ADD | D3DTEXOPCAPS_ADDSIGNED | D3DTEXOPCAPS_SUBTRACT |
                          D3DTEXOPCAPS_BLENDDIFFUSEALPHA | D3DTEXOPCAPS_BLENDTEXTUREALPHA |
                          D3DTEXOPCAPS_BLENDFACTORALPHA | D3DTEXOPCAPS_BLENDCURRENTALPHA |
                          D3DTEXOPCAPS_MULTIPLYADD | D3DTEXOPCAPS_LERP | D3DTEXOPCAPS_DOTPRODUCT3;
    sCaps.MaxTextureBlendStages = 8;
    sCaps.MaxSimultaneousTextures = 8;
    sCaps.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 |
                                 D3DVTXPCAPS_DIRECTIONALLIGHTS | D3DVTXPCAPS_POSITIONALLIGHTS |
                                 D3DVTXPCAPS_LOCALVIEWER;
    sCaps.MaxActiveLights = 8;
    sCaps.MaxUserClipPlanes = 6;
    sCaps.MaxVertexBlendMatrices = 4;
    sCaps.MaxPointSize = 64.0f;
    sCaps.MaxPrimitiveCount = 0xfffff;
    sCaps.MaxVertexIndex = 0xffffff;
    sCaps.MaxStreams = 1;
    sCaps.MaxStreamStride = 255;
    sCaps.VertexShaderVersion = 0;  // no programmable shaders of either kind
    sCaps.MaxVertexShaderConst = 0;
    sCaps.PixelShaderVersion = 0;
    sCaps.MaxPixelShaderValue = 0.0f;
    static const D3DFORMAT kTextures[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
                                          D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_L8,       D3DFMT_P8,
                                          D3DFMT_DXT1,     D3DFMT_DXT2,     D3DFMT_DXT3,     D3DFMT_DXT4,
                                          D3DFMT_DXT5};
    // The lists are filled through the add function, which keeps them within their capacity and
    // free of duplicates.
    for (const D3DFORMAT eFormat : kTextures) {
        PlatNullFormatListAdd(&psConfig->sTextureFormats, eFormat);
    }
    static const D3DFORMAT kTargets[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
    for (const D3DFORMAT eFormat : kTargets) {
        PlatNullFormatListAdd(&psConfig->sRenderTargetFormats, eFormat);
    }
    static const D3DFORMAT kDepths[] = {D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D16};
    for (const D3DFORMAT eFormat : kDepths) {
        PlatNullFormatListAdd(&psConfig->sDepthFormats, eFormat);
        // Each format goes into both lists, so a depth surface that can be created also matches a
        // render target.
        PlatNullFormatListAdd(&psConfig->sDepthMatchFormats, eFormat);
    }
    // Bits 2 and 4 allow two and four samples, since CheckMultiSample shifts the mask by the
    // sample count.
    psConfig->uMultiSampleWindowed = psConfig->uMultiSampleFullScreen = (1u << 2) | (1u << 4);
    psConfig->iValidateResult = D3D_OK;
    psConfig->uValidatePasses = 1;
    psConfig->bPixelShader10 = 0;
}

void PlatNullDeviceSetConfig(const S_PlatNullDeviceConfig* psConfig) {
    if (psConfig) {
        // Copied whole. Marking it ready keeps Config from putting the defaults over it, and the
        // new stamp makes each drawing device take a fresh copy at its next query.
        g_sConfig = *psConfig;
        g_bConfigReady = true;
        ConfigChanged();
    }
}

// Points to the shared configuration itself, so what it shows follows later changes. It is not the
// lowered copy that a drawing device answers from.
const S_PlatNullDeviceConfig* PlatNullDeviceGetConfig(void) { return &Config(); }

void PlatNullDeviceResetConfig(void) {
    // Also ends a loss, restarts the count of failed resets and clears the log with its
    // statistics. The live-resource counts stay, because the resources themselves do.
    PlatNullDeviceDefaultConfig(&g_sConfig);
    g_bConfigReady = true;
    ConfigChanged();
    g_eLost = LOST_NONE;
    g_uLostAnswers = 0;
    g_bWindowLoss = false;
    g_uResetFailuresDone = 0;
    PlatNullDeviceLogClear();
}

int PlatNullConfigAddMode(S_PlatNullDeviceConfig* psConfig, uint32_t uAdapter, uint32_t uWidth, uint32_t uHeight,
                          uint32_t uRefresh, D3DFORMAT eFormat) {
    if (!psConfig || uAdapter >= PLAT_NULL_MAX_ADAPTERS) {
        return 0;
    }
    S_PlatNullAdapter& sAdapter = psConfig->asAdapters[uAdapter];
    if (sAdapter.uModeCount >= PLAT_NULL_MAX_MODES) {
        return 0;
    }
    // The count is also the index of the next free entry. Order matters to callers, since modes
    // are enumerated as they were added.
    sAdapter.asModes[sAdapter.uModeCount++] = {uWidth, uHeight, uRefresh, eFormat};
    return 1;
}

int PlatNullFormatListAdd(S_PlatNullFormatList* psList, D3DFORMAT eFormat) {
    // A format already listed gives 0, just like a full list, so 0 does not mean that the format
    // is missing.
    if (!psList || psList->uCount >= PLAT_NULL_MAX_FORMATS || ListHas(*psList, eFormat)) {
        return 0;
    }
    psList->aeFormats[psList->uCount++] = eFormat;
    return 1;
}

int PlatNullFormatListRemove(S_PlatNullFormatList* psList, D3DFORMAT eFormat) {
    if (!psList) {
        return 0;
    }
    for (uint32_t i = 0; i < psList->uCount && i < PLAT_NULL_MAX_FORMATS; i++) {
        if (psList->aeFormats[i] == eFormat) {
            // The last entry fills the gap, so the order is not kept: removing the first of three
            // leaves the third in front of the second.
            psList->aeFormats[i] = psList->aeFormats[--psList->uCount];
            return 1;
        }
    }
    return 0;
}

uint32_t PlatNullDeviceLogCount(void) { return g_uLogCount; }

const S_PlatNullCall* PlatNullDeviceLogEntry(uint32_t uIndex) {
    // Entries are in call order. The pointer leads into the log itself, where new calls overwrite
    // the entry once the log has been cleared.
    return uIndex < g_uLogCount ? &g_asLog[uIndex] : nullptr;
}

void PlatNullDeviceLogClear(void) {
    g_uLogCount = 0;
    // The statistics start again together with the log, so a count read later covers the same span
    // of calls.
    g_sStats = S_PlatNullStats{};
}

int PlatNullDeviceLogFind(const char* pszName, uint32_t uFrom) {
    if (!pszName) {
        return -1;
    }
    // Starting again from a result plus 1 finds the next call of the same name. Some names, such
    // as Release and GetDeviceCaps, are logged by both the adapter object and the device.
    for (uint32_t i = uFrom; i < g_uLogCount; i++) {
        if (strcmp(g_asLog[i].pszName, pszName) == 0) {
            return (int)i;
        }
    }
    return -1;
}

uint32_t PlatNullDeviceCountResources(int iPool) {
    // A negative pool asks for all of them together, and an unknown one gives 0. The counts cover
    // the resources of all devices in the process.
    if (iPool >= 0) {
        return iPool < 4 ? g_auLiveResources[iPool] : 0;
    }
    return g_auLiveResources[0] + g_auLiveResources[1] + g_auLiveResources[2] + g_auLiveResources[3];
}

void PlatNullDeviceSimulateLost(uint32_t uLostAnswers) {
    g_eLost = LOST_LOST;
    // 0 is raised to 1, as TestCooperativeLevel answers "lost" at least once before it moves on.
    g_uLostAnswers = uLostAnswers ? uLostAnswers : 1;
}

void PlatNullDeviceGetStats(S_PlatNullStats* psStats) {
    if (psStats) {
        *psStats = g_sStats;
    }
}

const uint32_t* PlatNullDevicePixelShaderProgram(IDirect3DDevice8* psDevice, uint32_t uHandle, uint32_t* puTokens) {
    const S_DevDevice* psRecord = psDevice ? Dev(psDevice) : nullptr;
    // The token count is written only for a living shader, so callers should test the returned
    // pointer before they use it.
    if (!psRecord || !LivePixelShader(psRecord, uHandle)) {
        return nullptr;
    }
    if (puTokens) {
        *puTokens = psRecord->auPixelProgramTokens[uHandle - 1];
    }
    // This is the device's own copy. It is freed when the shader is deleted or the device goes, so
    // the pointer must not be kept beyond that.
    return psRecord->apuPixelPrograms[uHandle - 1];
}

const uint32_t* PlatNullDeviceVertexShaderProgram(IDirect3DDevice8* psDevice, uint32_t uHandle) {
    const S_DevDevice* psRecord = psDevice ? Dev(psDevice) : nullptr;
    // Null for a handle that is not alive, and also for a living shader that was made from a
    // declaration without a program.
    return psRecord && LiveShader(psRecord, uHandle) ? psRecord->apuVertexPrograms[uHandle >> 1] : nullptr;
}

int PlatNullDeviceShaderConstant(IDirect3DDevice8* psDevice, int bPixel, uint32_t uRegister, float* pfOut) {
    const S_DevDevice* psRecord = psDevice ? Dev(psDevice) : nullptr;
    // The register is checked against the array of the kind asked for, not against what the device
    // reports.
    if (!psRecord || uRegister >= (bPixel ? kDevPixelShaderConstants : kDevVertexShaderConstants)) {
        return 0;
    }
    // A register is four floats, so pfOut needs room for four. One that was not set reads as
    // zeros, because the device record starts out zeroed.
    memcpy(pfOut, bPixel ? psRecord->aafPixelConstants[uRegister] : psRecord->aafVertexConstants[uRegister],
           4 * sizeof(float));
    return 1;
}

const D3DPRESENT_PARAMETERS* PlatNullDeviceLastParams(uint32_t* puBehaviourFlags) {
    if (puBehaviourFlags) {
        *puBehaviourFlags = g_uLastBehaviour;
    }
    // Points to one record for the whole process, which the next successful CreateDevice or Reset
    // of any device overwrites. The flags come from the last successful CreateDevice, as Reset
    // does not change them.
    return &g_sLastParams;
}
