// One script of calls against the OpenGL device and the null device: every result code
// and out-value must match, and so must the call log's names and results.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "tests/support/skip.h"

namespace {

// What a run of the script answered, with a label per value so a difference can be named.
struct S_SameRecord {
    // Entry i here belongs to entry i of asLabels. Add pushes to both, so the two stay the same
    // length, and the comparison test looks up the name of a differing value by its index.
    std::vector<uint32_t> auValues;
    std::vector<std::string> asLabels;

    void Add(const std::string& sLabel, uint32_t uValue) {
        auValues.push_back(uValue);
        asLabels.push_back(sLabel);
    }
    // Cuts a block of memory into 32-bit words and records each under the label plus its byte
    // offset, so the third word of "caps" becomes "caps+8". SameIntendedField rebuilds labels in
    // exactly this form, so the two must change together.
    void AddBytes(const std::string& sLabel, const void* pData, size_t uBytes) {
        const uint8_t* p = (const uint8_t*)pData;
        for (size_t i = 0; i < uBytes; i += 4) {
            uint32_t u = 0;
            // The last word may be short: 6 bytes give a full word at +0 and a word at +4 with two
            // bytes copied and two left zero. Copying, rather than casting, also avoids any
            // alignment demand on pData.
            memcpy(&u, p + i, uBytes - i < 4 ? uBytes - i : 4);
            Add(sLabel + "+" + std::to_string(i), u);
        }
    }
};

// The adapter script asks about each of these 26 formats with 4 usages and 5 resource types, plus
// two more questions, so the table stands for 26 x 22 = 572 recorded values.
const D3DFORMAT kSameFormats[] = {
    D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
    D3DFMT_A4R4G4B4, D3DFMT_R3G3B2,   D3DFMT_A8,       D3DFMT_A8P8,   D3DFMT_P8,       D3DFMT_L8,
    D3DFMT_A8L8,     D3DFMT_V8U8,     D3DFMT_D16,      D3DFMT_D24S8,  D3DFMT_D24X8,    D3DFMT_D32,
    D3DFMT_D15S1,    D3DFMT_DXT1,     D3DFMT_DXT2,     D3DFMT_DXT3,   D3DFMT_DXT4,     D3DFMT_DXT5,
    D3DFMT_UYVY,     D3DFMT_INDEX16};

// Position and reciprocal w make four floats, 16 bytes a vertex. The buffer size of 3 * 16 and the
// stream stride of 16 in the device script depend on this.
constexpr uint32_t kSameFvf = D3DFVF_XYZRHW;
// Covers the whole 64 x 48 back buffer that kSameParams asks for, so the two sizes have to stay
// equal.
constexpr D3DVIEWPORT8 kSameFullViewport = {0, 0, 64, 48, 0.0f, 1.0f};
// Callers copy this into a local before use, since CreateDevice and Reset take a pointer they may
// write resolved values through. The back buffer is small to keep the pixel read-back cheap.
constexpr D3DPRESENT_PARAMETERS kSameParams = {64, 48, D3DFMT_X8R8G8B8, 1, D3DMULTISAMPLE_NONE, D3DSWAPEFFECT_DISCARD,
                                               nullptr, 1, 1, D3DFMT_D24S8, 0, 0, 0};

// Records the answers of the adapter object in a fixed order. The only thing that changes how many
// values are recorded is the mode count, so two devices can be compared by index only when they
// report the same number of modes.
void SameAdapterScript(IDirect3D8* psD3D, S_SameRecord* psOut) {
    S_SameRecord& r = *psOut;
    const auto* f = psD3D->pFuncs;
    r.Add("adapters", f->GetAdapterCount(psD3D));
    // Output structures start as zeros so that bytes a call leaves unwritten are the same in both
    // runs and cannot show up as a false difference.
    D3DCAPS8 sCaps = {};
    r.Add("caps", (uint32_t)f->GetDeviceCaps(psD3D, 0, D3DDEVTYPE_HAL, &sCaps));
    r.AddBytes("caps", &sCaps, sizeof sCaps);
    // The reference device type and adapter 1 are asked for their result codes alone; the
    // structure they may fill is not recorded again.
    r.Add("caps ref", (uint32_t)f->GetDeviceCaps(psD3D, 0, D3DDEVTYPE_REF, &sCaps));
    r.Add("caps adapter 1", (uint32_t)f->GetDeviceCaps(psD3D, 1, D3DDEVTYPE_HAL, &sCaps));
    D3DADAPTER_IDENTIFIER8 sId = {};
    r.Add("identifier", (uint32_t)f->GetAdapterIdentifier(psD3D, 0, 0, &sId));
    r.AddBytes("identifier", &sId, sizeof sId);
    const uint32_t uModes = f->GetAdapterModeCount(psD3D, 0);
    r.Add("modes", uModes);
    // Runs one index past the last mode on purpose: with 3 modes it asks for 0 to 3, so the answer
    // to an out-of-range index is recorded too.
    for (uint32_t i = 0; i <= uModes; i++) {
        D3DDISPLAYMODE sMode = {};
        r.Add("mode", (uint32_t)f->EnumAdapterModes(psD3D, 0, i, &sMode));
        r.AddBytes("mode", &sMode, sizeof sMode);
    }
    D3DDISPLAYMODE sDesktop = {};
    r.Add("desktop", (uint32_t)f->GetAdapterDisplayMode(psD3D, 0, &sDesktop));
    r.AddBytes("desktop", &sDesktop, sizeof sDesktop);
    const uint32_t kUsages[] = {0, D3DUSAGE_RENDERTARGET, D3DUSAGE_DEPTHSTENCIL, D3DUSAGE_DYNAMIC};
    const D3DRESOURCETYPE kTypes[] = {D3DRTYPE_SURFACE, D3DRTYPE_TEXTURE, D3DRTYPE_CUBETEXTURE,
                                      D3DRTYPE_VOLUMETEXTURE, D3DRTYPE_VERTEXBUFFER};
    for (const D3DFORMAT eFormat : kSameFormats) {
        const std::string sName = PlatD3DFormatName(eFormat);
        for (const uint32_t uUsage : kUsages) {
            for (const D3DRESOURCETYPE eType : kTypes) {
                // The label leaves out usage and type, so 20 entries in a row share one name. That
                // is harmless for the comparison, which goes by position, but a reported
                // difference has to be placed by counting.
                r.Add("format " + sName, (uint32_t)f->CheckDeviceFormat(psD3D, 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                                                          uUsage, eType, eFormat));
            }
        }
        r.Add("depth match " + sName, (uint32_t)f->CheckDepthStencilMatch(psD3D, 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                                                           D3DFMT_X8R8G8B8, eFormat));
        r.Add("device type " + sName,
              (uint32_t)f->CheckDeviceType(psD3D, 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, eFormat, 1));
    }
    // Goes from no multisampling up to 17, one more than the largest sample count the API defines,
    // and asks for full screen and windowed each time: 18 x 2 = 36 values.
    for (uint32_t uSamples = 0; uSamples <= 17; uSamples++) {
        for (int32_t bWindowed = 0; bWindowed < 2; bWindowed++) {
            r.Add("samples " + std::to_string(uSamples),
                  (uint32_t)f->CheckDeviceMultiSampleType(psD3D, 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, bWindowed,
                                                          (D3DMULTISAMPLE_TYPE)uSamples));
        }
    }
}

// Runs the device through resources, drawing, states, pixels and a forced loss. The order matters:
// defaults are read before anything changes them, and the objects made along the way are released
// so that they do not hinder the resets at the end.
void SameDeviceScript(IDirect3DDevice8* psDevice, S_SameRecord* psOut) {
    S_SameRecord& r = *psOut;
    const auto* f = psDevice->pFuncs;
    D3DCAPS8 sCaps = {};
    r.Add("device caps", (uint32_t)f->GetDeviceCaps(psDevice, &sCaps));
    r.AddBytes("device caps", &sCaps, sizeof sCaps);
    r.Add("texture memory", f->GetAvailableTextureMem(psDevice));
    // Textures: descriptions, level counts, lock pitches and the read-back of what was written.
    struct TextureCase {
        // A level count of 0 asks for the full mip chain: 64 x 32 then gives 7 levels, from 64 x
        // 32 down to 1 x 1.
        uint32_t uWidth, uHeight, uLevels, uUsage;
        D3DFORMAT eFormat;
        D3DPOOL ePool;
    };
    // The table mixes plain requests with doubtful ones, such as 9 levels for a 16 x 16 texture,
    // whose full chain has 5, and a render target in the managed pool. Whatever the answer is, it
    // is recorded.
    const TextureCase kTextures[] = {
        {64, 32, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},    {16, 16, 3, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED},
        {32, 32, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED},        {8, 8, 1, 0, D3DFMT_L8, D3DPOOL_SYSTEMMEM},
        {8, 8, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED},            {8, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A4R4G4B4, D3DPOOL_DEFAULT},
        {64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT},
        {4096, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},  {16, 16, 9, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {16, 16, 1, 0, D3DFMT_V8U8, D3DPOOL_MANAGED},        {16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
    };
    for (const TextureCase& c : kTextures) {
        const std::string sName = std::string("texture ") + PlatD3DFormatName(c.eFormat);
        IDirect3DTexture8* psTexture = nullptr;
        r.Add(sName, (uint32_t)f->CreateTexture(psDevice, c.uWidth, c.uHeight, c.uLevels, c.uUsage, c.eFormat,
                                                 c.ePool, &psTexture));
        // A refused creation has nothing more to ask. If only one device refuses, its record
        // becomes shorter, which the size check in the test catches.
        if (!psTexture) continue;
        const uint32_t uLevels = psTexture->pFuncs->GetLevelCount(psTexture);
        r.Add(sName + " levels", uLevels);
        // Includes the level just past the last, so the description and lock of a level that does
        // not exist are answered as well.
        for (uint32_t uLevel = 0; uLevel <= uLevels; uLevel++) {
            D3DSURFACE_DESC sDesc = {};
            r.Add(sName + " desc", (uint32_t)psTexture->pFuncs->GetLevelDesc(psTexture, uLevel, &sDesc));
            r.AddBytes(sName + " desc", &sDesc, sizeof sDesc);
            D3DLOCKED_RECT sLocked = {};
            const int32_t iLock = psTexture->pFuncs->LockRect(psTexture, 0, uLevel, &sLocked, nullptr, 0);
            r.Add(sName + " lock", (uint32_t)iLock);
            // Without a successful lock there is no memory to write to, so the pattern and the
            // unlock calls are skipped for this level.
            if (iLock != D3D_OK) continue;
            r.Add(sName + " pitch", (uint32_t)sLocked.Pitch);
            // Locks the level a second time while the first lock is held. The result goes to a
            // separate structure so that the pointer from the first lock survives for the writes
            // below.
            D3DLOCKED_RECT sAgain = {};
            r.Add(sName + " lock locked", (uint32_t)psTexture->pFuncs->LockRect(psTexture, 0, uLevel, &sAgain, nullptr, 0));
            // A byte pattern that differs by level: byte 3 of level 2 is 3 * 7 + 2 = 23, and byte
            // 40 of level 0 is 280, cut to 24. Mixed-up levels or shifted bytes would therefore
            // read back differently.
            for (uint32_t i = 0; i < sDesc.Size; i++) ((uint8_t*)sLocked.pBits)[i] = (uint8_t)(i * 7 + uLevel);
            r.Add(sName + " unlock", (uint32_t)psTexture->pFuncs->UnlockRect(psTexture, 0, uLevel));
            // The level is no longer locked here, so this records the answer to an unlock without
            // a lock.
            r.Add(sName + " unlock again", (uint32_t)psTexture->pFuncs->UnlockRect(psTexture, 0, uLevel));
            r.Add(sName + " relock", (uint32_t)psTexture->pFuncs->LockRect(psTexture, 0, uLevel, &sLocked, nullptr,
                                                                            D3DLOCK_READONLY));
            // At most 256 bytes are kept. The top level of the 64 x 32 texture has 8192 bytes,
            // which would otherwise add 2048 values to the record instead of 64.
            r.AddBytes(sName + " read back", sLocked.pBits, sDesc.Size < 256 ? sDesc.Size : 256);
            psTexture->pFuncs->UnlockRect(psTexture, 0, uLevel);
        }
        psTexture->pFuncs->Release(psTexture);
    }
    IDirect3DCubeTexture8* psCube = nullptr;
    r.Add("cube", (uint32_t)f->CreateCubeTexture(psDevice, 32, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &psCube));
    if (psCube) {
        r.Add("cube levels", psCube->pFuncs->GetLevelCount(psCube));
        IDirect3DSurface8* psFace = nullptr;
        // Level 2 of a cube with an edge of 32 is 8 x 8. The surface comes with a reference of its
        // own, which is released before the cube.
        r.Add("cube face", (uint32_t)psCube->pFuncs->GetCubeMapSurface(psCube, D3DCUBEMAP_FACE_NEGATIVE_Z, 2, &psFace));
        D3DSURFACE_DESC sDesc = {};
        if (psFace) {
            r.Add("cube face desc", (uint32_t)psFace->pFuncs->GetDesc(psFace, &sDesc));
            r.AddBytes("cube face desc", &sDesc, sizeof sDesc);
            psFace->pFuncs->Release(psFace);
        }
        psCube->pFuncs->Release(psCube);
    }
    // Buffers: discard and no-overwrite locks read back what was written.
    IDirect3DVertexBuffer8* psVertices = nullptr;
    r.Add("vertex buffer", (uint32_t)f->CreateVertexBuffer(psDevice, 3 * 16, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                                            kSameFvf, D3DPOOL_DEFAULT, &psVertices));
    IDirect3DIndexBuffer8* psIndices = nullptr;
    r.Add("index buffer",
          (uint32_t)f->CreateIndexBuffer(psDevice, 6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &psIndices));
    // The buffer calls and the draws need both objects; if either creation failed, only its result
    // code stays in the record.
    if (psVertices && psIndices) {
        uint8_t* pData = nullptr;
        // An offset and size of 0 lock the whole buffer, which the copy of all 48 bytes below
        // relies on.
        r.Add("vb lock discard", (uint32_t)psVertices->pFuncs->Lock(psVertices, 0, 0, &pData, D3DLOCK_DISCARD));
        const float afTriangle[12] = {10, 10, 0.5f, 1, 20, 10, 0.5f, 1, 10, 20, 0.5f, 1};
        memcpy(pData, afTriangle, sizeof afTriangle);
        r.Add("vb unlock", (uint32_t)psVertices->pFuncs->Unlock(psVertices));
        // Bytes 40 to 55 are asked for in a buffer of 48, so the request starts inside and ends
        // outside.
        r.Add("vb lock past end", (uint32_t)psVertices->pFuncs->Lock(psVertices, 40, 16, &pData, 0));
        // Locks the second vertex alone. The bytes recorded next are its four floats, 20, 10, 0.5
        // and 1, which shows that this lock keeps what the discard lock wrote.
        r.Add("vb lock no overwrite", (uint32_t)psVertices->pFuncs->Lock(psVertices, 16, 16, &pData, D3DLOCK_NOOVERWRITE));
        r.AddBytes("vb read back", pData, 16);
        psVertices->pFuncs->Unlock(psVertices);
        D3DVERTEXBUFFER_DESC sDesc = {};
        r.Add("vb desc", (uint32_t)psVertices->pFuncs->GetVertexBufferDesc(psVertices, &sDesc));
        r.AddBytes("vb desc", &sDesc, sizeof sDesc);
        r.Add("ib lock", (uint32_t)psIndices->pFuncs->Lock(psIndices, 0, 0, &pData, 0));
        const uint16_t auIndices[6] = {0, 1, 2, 2, 1, 7};  // the last triangle names a vertex past the end
        memcpy(pData, auIndices, sizeof auIndices);
        r.Add("ib unlock", (uint32_t)psIndices->pFuncs->Unlock(psIndices));
        r.Add("set stream", (uint32_t)f->SetStreamSource(psDevice, 0, psVertices, 16));
        r.Add("set indices", (uint32_t)f->SetIndices(psDevice, psIndices, 0));
        r.Add("fvf", (uint32_t)f->SetVertexShader(psDevice, kSameFvf));
        // Has to stand before BeginScene, as it records what a draw outside a scene answers.
        r.Add("draw outside scene", (uint32_t)f->DrawPrimitive(psDevice, D3DPT_TRIANGLELIST, 0, 1));
        r.Add("begin", (uint32_t)f->BeginScene(psDevice));
        r.Add("draw", (uint32_t)f->DrawPrimitive(psDevice, D3DPT_TRIANGLELIST, 0, 1));
        // Starting at vertex 1, one triangle needs vertices 1 to 3, but the buffer holds only 0 to
        // 2.
        r.Add("draw past end", (uint32_t)f->DrawPrimitive(psDevice, D3DPT_TRIANGLELIST, 1, 1));
        r.Add("indexed draw", (uint32_t)f->DrawIndexedPrimitive(psDevice, D3DPT_TRIANGLELIST, 0, 3, 0, 1));
        // Two triangles from index 3 need indices 3 to 8, and the buffer has 6.
        r.Add("indexed draw past index end", (uint32_t)f->DrawIndexedPrimitive(psDevice, D3DPT_TRIANGLELIST, 0, 3, 3, 2));
        // Indices 3 to 5 exist, but their values are 2, 1 and 7, and vertex 7 lies outside the
        // three in the stream. This case differs from the one before in that the index buffer
        // itself is not overrun.
        r.Add("indexed draw past vertex end", (uint32_t)f->DrawIndexedPrimitive(psDevice, D3DPT_TRIANGLELIST, 0, 3, 3, 1));
        // The base is added to each index, so the next draw turns 0, 1, 2 into vertices 2, 3, 4
        // and passes the end of the vertex buffer although the indices alone are fine.
        r.Add("base vertex past end", (uint32_t)f->SetIndices(psDevice, psIndices, 2));
        r.Add("indexed draw from base", (uint32_t)f->DrawIndexedPrimitive(psDevice, D3DPT_TRIANGLELIST, 0, 3, 0, 1));
        // The defined primitive types run from 1 to 6, so 9 names none of them.
        r.Add("bad primitive", (uint32_t)f->DrawPrimitive(psDevice, (D3DPRIMITIVETYPE)9, 0, 1));
        r.Add("end", (uint32_t)f->EndScene(psDevice));
        // Unbinds both buffers so that they are not still the device's current sources when the
        // script gives up its references. The vertex buffer is in the default pool, and one that
        // stayed alive would stand in the way of the reset further down.
        f->SetStreamSource(psDevice, 0, nullptr, 0);
        f->SetIndices(psDevice, nullptr, 0);
    }
    if (psVertices) psVertices->pFuncs->Release(psVertices);
    if (psIndices) psIndices->pFuncs->Release(psIndices);
    // States: what is set reads back; what is unknown is refused.
    for (uint32_t uState = 0; uState <= D3DRS_COUNT; uState++) {
        // A marker that is set anew for each state. If a refused call leaves the value untouched,
        // the marker is what gets recorded, so the devices must also agree on whether they write
        // on failure.
        uint32_t uValue = 0xdeadbeef;
        r.Add("render state default", (uint32_t)f->GetRenderState(psDevice, (D3DRENDERSTATETYPE)uState, &uValue));
        r.Add("render state default value", uValue);
    }
    // Fog start is a float state handed over as its raw 32 bits, so the value read back below is
    // compared bit for bit, with no rounding allowed for.
    r.Add("set fog start", (uint32_t)f->SetRenderState(psDevice, D3DRS_FOGSTART, 0x41200000));
    r.Add("set unknown state", (uint32_t)f->SetRenderState(psDevice, (D3DRENDERSTATETYPE)400, 1));
    uint32_t uRead = 0;
    r.Add("get fog start", (uint32_t)f->GetRenderState(psDevice, D3DRS_FOGSTART, &uRead));
    r.Add("fog start", uRead);
    // The outer loop goes one stage beyond the last to record the refusal; the inner loop stops
    // before the count of types.
    for (uint32_t uStage = 0; uStage <= D3DTSS_STAGES; uStage++) {
        for (uint32_t uType = 0; uType < D3DTSS_COUNT; uType++) {
            uRead = 0xdeadbeef;
            r.Add("stage state", (uint32_t)f->GetTextureStageState(psDevice, uStage, (D3DTEXTURESTAGESTATETYPE)uType, &uRead));
            r.Add("stage state value", uRead);
        }
    }
    // Stages are numbered 0 to 7, so stage 8 is the first that does not exist. These writes come
    // after the loop above so that it sees untouched defaults.
    r.Add("set stage 8", (uint32_t)f->SetTextureStageState(psDevice, 8, D3DTSS_COLOROP, D3DTOP_ADD));
    r.Add("set stage op", (uint32_t)f->SetTextureStageState(psDevice, 1, D3DTSS_COLOROP, D3DTOP_ADD));
    r.Add("set texture stage 8", (uint32_t)f->SetTexture(psDevice, 8, nullptr));
    D3DMATRIX sMatrix = {};
    // Gives each element its own value, with element 6 going to row 1, column 2. A matrix that
    // came back transposed would not match.
    for (int i = 0; i < 16; i++) sMatrix.m[i / 4][i % 4] = (float)i;
    r.Add("set world", (uint32_t)f->SetTransform(psDevice, D3DTS_WORLD, &sMatrix));
    r.Add("set transform 300", (uint32_t)f->SetTransform(psDevice, (D3DTRANSFORMSTATETYPE)300, &sMatrix));
    D3DMATRIX sBack = {};
    r.Add("get world", (uint32_t)f->GetTransform(psDevice, D3DTS_WORLD, &sBack));
    r.AddBytes("world", &sBack, sizeof sBack);
    // This transform was not set by the script, so its starting value is what gets read.
    r.Add("get texture 3", (uint32_t)f->GetTransform(psDevice, D3DTS_TEXTURE3, &sBack));
    r.AddBytes("texture 3", &sBack, sizeof sBack);
    D3DVIEWPORT8 sViewport = {10, 20, 100, 80, 0.25f, 0.75f};
    r.Add("viewport", (uint32_t)f->SetViewport(psDevice, &sViewport));
    D3DVIEWPORT8 sTooBig = {10, 20, 1000, 80, 0.0f, 1.0f};
    r.Add("viewport too big", (uint32_t)f->SetViewport(psDevice, &sTooBig));
    // Shows which viewport the device holds after the two calls above, so a request that was
    // refused but still stored would be noticed.
    r.Add("get viewport", (uint32_t)f->GetViewport(psDevice, &sViewport));
    r.AddBytes("viewport", &sViewport, sizeof sViewport);
    D3DMATERIAL8 sMaterial = {};
    sMaterial.Diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    sMaterial.Power = 12.0f;
    r.Add("material", (uint32_t)f->SetMaterial(psDevice, &sMaterial));
    D3DMATERIAL8 sMaterialBack = {};
    r.Add("get material", (uint32_t)f->GetMaterial(psDevice, &sMaterialBack));
    r.AddBytes("material", &sMaterialBack, sizeof sMaterialBack);
    D3DLIGHT8 sLight = {};
    sLight.Type = D3DLIGHT_SPOT;
    sLight.Range = 50.0f;
    r.Add("light", (uint32_t)f->SetLight(psDevice, 3, &sLight));
    // The same light with a type outside the three defined ones goes to another index, so the loop
    // below can tell whether light 4 was stored while light 3 stays as it was set.
    sLight.Type = (D3DLIGHTTYPE)7;
    r.Add("bad light", (uint32_t)f->SetLight(psDevice, 4, &sLight));
    r.Add("enable light", (uint32_t)f->LightEnable(psDevice, 3, 1));
    r.Add("enable unset light", (uint32_t)f->LightEnable(psDevice, 9, 1));
    // Indices 0 to 9 take in the light that was set (3), the one with the bad type (4), the one
    // enabled without being set (9), and untouched ones between them.
    for (uint32_t uLight = 0; uLight < 10; uLight++) {
        D3DLIGHT8 sLightBack = {};
        // Neither on nor off, so a call that leaves the flag unwritten is recorded as 0xffffffff
        // and not mistaken for a disabled light.
        int32_t bEnabled = -1;
        r.Add("get light", (uint32_t)f->GetLight(psDevice, uLight, &sLightBack));
        r.AddBytes("light", &sLightBack, sizeof sLightBack);
        r.Add("get light enable", (uint32_t)f->GetLightEnable(psDevice, uLight, &bEnabled));
        r.Add("light enabled", (uint32_t)bEnabled);
    }
    // The back buffer: a clear reads back the same pixels on both devices.
    r.Add("viewport back", (uint32_t)f->SetViewport(psDevice, &kSameFullViewport));
    r.Add("clear", (uint32_t)f->Clear(psDevice, 0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff385619, 1.0f, 0));
    // Left, top, right and bottom, with the far edges excluded: the white block is 8 pixels wide
    // and 6 high, in rows 4 to 9.
    const D3DRECT sRect = {4, 4, 12, 10};
    r.Add("clear rect", (uint32_t)f->Clear(psDevice, 1, &sRect, D3DCLEAR_TARGET, 0xffffffff, 1.0f, 0));
    r.Add("clear bad flags", (uint32_t)f->Clear(psDevice, 0, nullptr, 0x80, 0, 1.0f, 0));
    IDirect3DSurface8* psBack = nullptr;
    r.Add("back buffer", (uint32_t)f->GetBackBuffer(psDevice, 0, D3DBACKBUFFER_TYPE_MONO, &psBack));
    if (psBack) {
        D3DSURFACE_DESC sDesc = {};
        r.Add("back desc", (uint32_t)psBack->pFuncs->GetDesc(psBack, &sDesc));
        r.AddBytes("back desc", &sDesc, sizeof sDesc);
        IDirect3DSurface8* psImage = nullptr;
        // The copy below neither scales nor converts, so the image takes its size and format from
        // the back buffer's own description.
        r.Add("image", (uint32_t)f->CreateImageSurface(psDevice, sDesc.Width, sDesc.Height, sDesc.Format, &psImage));
        if (psImage) {
            r.Add("copy", (uint32_t)f->CopyRects(psDevice, psBack, nullptr, 0, psImage, nullptr));
            D3DLOCKED_RECT sLocked = {};
            r.Add("image lock", (uint32_t)psImage->pFuncs->LockRect(psImage, 0, 0, &sLocked, nullptr, 0));
            uint32_t uSum = 0;
            // Folds all 3072 pixels into one value that depends on their order: pixels 1, 2 give
            // 33, while 2, 1 give 63. Overflow simply wraps, as the arithmetic is unsigned. A
            // difference here says that some pixel differs, but not which one.
            for (uint32_t i = 0; i < sDesc.Size / 4; i++) uSum = uSum * 31 + ((const uint32_t*)sLocked.pBits)[i];
            r.Add("image pixels", uSum);
            psImage->pFuncs->UnlockRect(psImage, 0, 0);
            psImage->pFuncs->Release(psImage);
        }
        D3DLOCKED_RECT sLocked = {};
        r.Add("back lock", (uint32_t)psBack->pFuncs->LockRect(psBack, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY));
        r.Add("back pitch", (uint32_t)sLocked.Pitch);
        // Row 5 cuts through the white block: its first 16 pixels are 4 of the clear colour, 8
        // white and 4 of the clear colour again. Unlike the sum above, this shows where a
        // difference lies.
        r.AddBytes("back row 5", (const uint8_t*)sLocked.pBits + 5 * sLocked.Pitch, 16 * 4);
        psBack->pFuncs->UnlockRect(psBack, 0, 0);
        psBack->pFuncs->Release(psBack);
    }
    r.Add("present", (uint32_t)f->Present(psDevice, nullptr, nullptr, nullptr, nullptr));
    // A forced loss: lost, then not reset, until a reset with no default-pool resource.
    IDirect3DTexture8* psManaged = nullptr;
    // One resource from each pool goes through the loss: the managed texture should outlive it,
    // and the default-pool buffer is there to obstruct the first reset.
    f->CreateTexture(psDevice, 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &psManaged);
    IDirect3DVertexBuffer8* psDefault = nullptr;
    f->CreateVertexBuffer(psDevice, 64, 0, 0, D3DPOOL_DEFAULT, &psDefault);
    // Called in both runs, whichever device is selected, since the answers that follow are
    // compared like the rest.
    PlatNullDeviceSimulateLost(2);
    for (int i = 0; i < 3; i++) r.Add("cooperative", (uint32_t)f->TestCooperativeLevel(psDevice));
    r.Add("present lost", (uint32_t)f->Present(psDevice, nullptr, nullptr, nullptr, nullptr));
    D3DPRESENT_PARAMETERS sParams = kSameParams;
    // Must come while psDefault is still held. The release after it removes the obstacle, and the
    // second call records how the reset answers then.
    r.Add("reset with default resource", (uint32_t)f->Reset(psDevice, &sParams));
    if (psDefault) psDefault->pFuncs->Release(psDefault);
    r.Add("reset", (uint32_t)f->Reset(psDevice, &sParams));
    r.Add("cooperative after reset", (uint32_t)f->TestCooperativeLevel(psDevice));
    if (psManaged) {
        r.Add("managed kept", psManaged->pFuncs->GetLevelCount(psManaged));
        psManaged->pFuncs->Release(psManaged);
    }
    r.Add("present after reset", (uint32_t)f->Present(psDevice, nullptr, nullptr, nullptr, nullptr));
}

struct S_SameRun {
    // The result codes and out-values the scripts saw, while asLog holds the calls as the layer's
    // own log saw them. The two are compared separately.
    S_SameRecord sRecord;
    std::vector<std::string> asLog;
};

// Plays both scripts on the device that the name selects and collects the answers and the call
// log. Returns false only when no adapter object could be made; a failed device creation is
// recorded as an answer.
bool SameRunScript(const char* pszDevice, S_SameRun* psRun) {
    // Must be set before Direct3DCreate8, since it picks the device. It stays set for the rest of
    // the process, so each place that creates an adapter object sets it first.
    setenv(kPlatDeviceEnvSelect, pszDevice, 1);
    // Empties the log so that it holds the calls of this run alone.
    PlatNullDeviceLogClear();
    IDirect3D8* psD3D = Direct3DCreate8(D3D_SDK_VERSION);
    if (!psD3D) return false;
    SameAdapterScript(psD3D, &psRun->sRecord);
    D3DPRESENT_PARAMETERS sParams = kSameParams;
    IDirect3DDevice8* psDevice = nullptr;
    psRun->sRecord.Add("create", (uint32_t)psD3D->pFuncs->CreateDevice(psD3D, 0, D3DDEVTYPE_HAL, nullptr,
                                                                       D3DCREATE_HARDWARE_VERTEXPROCESSING, &sParams,
                                                                       &psDevice));
    // Records the parameters as CreateDevice left them, so the values it filled in or changed are
    // compared too.
    psRun->sRecord.AddBytes("resolved parameters", &sParams, sizeof sParams);
    if (psDevice) {
        SameDeviceScript(psDevice, &psRun->sRecord);
        // The count left after the release goes into the record, so a reference leaked on one
        // device only shows as a difference.
        psRun->sRecord.Add("release", psDevice->pFuncs->Release(psDevice));
    }
    psD3D->pFuncs->Release(psD3D);
    // Read after both objects are released, so the log is complete for the run, and before the
    // next run clears it.
    for (uint32_t i = 0; i < PlatNullDeviceLogCount(); i++) {
        const S_PlatNullCall* psCall = PlatNullDeviceLogEntry(i);
        psRun->asLog.push_back(std::string(psCall->pszName) + " -> " + std::to_string(psCall->iResult));
    }
    return true;
}

// The capability fields in which the devices differ on purpose: the OpenGL device runs the
// layer's vertex and pixel programs, while the null device answers the profile, which has
// none. The label of each as the scripts record it, with the value each device answers.
struct S_SameIntended {
    // Byte offset of the field inside D3DCAPS8, which is also the number AddBytes puts behind the
    // "+" in the label.
    size_t uOffset;
    const char* pszField;
};
const S_SameIntended kSameIntendedCaps[] = {
    {offsetof(D3DCAPS8, VertexShaderVersion), "VertexShaderVersion"},
    {offsetof(D3DCAPS8, MaxVertexShaderConst), "MaxVertexShaderConst"},
    {offsetof(D3DCAPS8, PixelShaderVersion), "PixelShaderVersion"},
    {offsetof(D3DCAPS8, MaxPixelShaderValue), "MaxPixelShaderValue"},
};

// The field a label names when it is one of the intended differences, else NULL.
const char* SameIntendedField(const std::string& sLabel) {
    // The caps are recorded once from the adapter and once from the device, so each field has two
    // labels. The match is on the whole label: the same offset in another structure, such as
    // "identifier+8", does not count.
    for (const char* pszPrefix : {"caps+", "device caps+"}) {
        for (const S_SameIntended& s : kSameIntendedCaps) {
            if (sLabel == pszPrefix + std::to_string(s.uOffset)) return s.pszField;
        }
    }
    return nullptr;
}

// The OpenGL run goes first because the null device is then configured with that adapter's
// identifier, desktop mode and mode list. Facts that depend on the machine are thus equal, and
// what remains different is behaviour.
TEST(SameAnswers, OneScriptAnswersAlikeOnBothDevices) {
    PlatNullDeviceResetConfig();
    S_SameRun sGl;
    if (!SameRunScript("gl", &sGl)) {
        TV_SKIP_WITHOUT("an OpenGL device");
    }
    // The display's facts are the GL adapter's: the null configuration takes them over.
    setenv(kPlatDeviceEnvSelect, "gl", 1);
    IDirect3D8* psGl = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(psGl, nullptr);
    // A copy of the current configuration. The changes take effect only when it is handed back
    // through PlatNullDeviceSetConfig, which has to happen before the null run creates its adapter
    // object.
    S_PlatNullDeviceConfig sConfig = *PlatNullDeviceGetConfig();
    S_PlatNullAdapter& sAdapter = sConfig.asAdapters[0];
    ASSERT_EQ(psGl->pFuncs->GetAdapterIdentifier(psGl, 0, 0, &sAdapter.sIdentifier), D3D_OK);
    ASSERT_EQ(psGl->pFuncs->GetAdapterDisplayMode(psGl, 0, &sAdapter.sDesktopMode), D3D_OK);
    sAdapter.uModeCount = psGl->pFuncs->GetAdapterModeCount(psGl, 0);
    for (uint32_t i = 0; i < sAdapter.uModeCount; i++) {
        ASSERT_EQ(psGl->pFuncs->EnumAdapterModes(psGl, 0, i, &sAdapter.asModes[i]), D3D_OK);
    }
    sConfig.uAdapterCount = psGl->pFuncs->GetAdapterCount(psGl);
    psGl->pFuncs->Release(psGl);
    PlatNullDeviceSetConfig(&sConfig);

    S_SameRun sNull;
    ASSERT_TRUE(SameRunScript("null", &sNull));
    // The loop below indexes both records with one counter, so it must not start if their lengths
    // differ.
    ASSERT_EQ(sGl.sRecord.auValues.size(), sNull.sRecord.auValues.size());
    int iDifferences = 0, iIntended = 0;
    // Stops after 20 differences so that one early shift does not bury the output. When it stops
    // early, the count of intended differences can come out short as well.
    for (size_t i = 0; i < sGl.sRecord.auValues.size() && iDifferences < 20; i++) {
        const uint32_t uGl = sGl.sRecord.auValues[i], uNull = sNull.sRecord.auValues[i];
        if (const char* pszField = SameIntendedField(sGl.sRecord.asLabels[i])) {
            // Programs on the OpenGL device, none in the null device's profile.
            EXPECT_NE(uGl, 0u) << pszField << " on the OpenGL device";
            // The intended fields are not merely skipped: each must be nonzero on one side and
            // zero on the other, so losing the shaders on the OpenGL device fails here.
            EXPECT_EQ(uNull, 0u) << pszField << " on the null device";
            iIntended++;
        } else if (uGl != uNull) {
            ADD_FAILURE() << sGl.sRecord.asLabels[i] << ": gl " << std::hex << uGl << ", null " << uNull;
            iDifferences++;
        }
    }
    // Four fields under two prefixes make 8. The count proves that the labels were really
    // recognised; a changed label format would otherwise go unnoticed in this branch.
    EXPECT_EQ(iIntended, 8) << "the shader fields of the adapter's and the device's caps";
    EXPECT_EQ(sGl.asLog, sNull.asLog);
    // The configuration is shared by the whole process, so the adapter facts taken over above must
    // not reach later tests.
    PlatNullDeviceResetConfig();
}

// What one adapter object answers: every call of the adapter script.
S_SameRecord SameAdapterAnswers(const char* pszDevice) {
    setenv(kPlatDeviceEnvSelect, pszDevice, 1);
    S_SameRecord sRecord;
    IDirect3D8* psD3D = Direct3DCreate8(D3D_SDK_VERSION);
    if (psD3D) {
        SameAdapterScript(psD3D, &sRecord);
        psD3D->pFuncs->Release(psD3D);
    }
    return sRecord;
}

// Each device answers from its own copy of the configuration: the null device answers the
// same whether or not an OpenGL device was made before it in the process, and the OpenGL
// device the same whether or not the null device was.
TEST(SameAnswers, EachDeviceAnswersTheSameWhicheverWasMadeFirst) {
    PlatNullDeviceResetConfig();
    const S_SameRecord sNullFirst = SameAdapterAnswers("null");
    const S_SameRecord sGlSecond = SameAdapterAnswers("gl");
    // The script always records at least the adapter count, so an empty record can only mean that
    // no adapter object was made.
    if (sGlSecond.auValues.empty()) {
        TV_SKIP_WITHOUT("an OpenGL device");
    }
    // A device made and used on the OpenGL adapter in between changes nothing either.
    setenv(kPlatDeviceEnvSelect, "gl", 1);
    IDirect3D8* psGl = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(psGl, nullptr);
    D3DPRESENT_PARAMETERS sParams = kSameParams;
    IDirect3DDevice8* psDevice = nullptr;
    ASSERT_EQ(psGl->pFuncs->CreateDevice(psGl, 0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                         &sParams, &psDevice),
              D3D_OK);
    D3DCAPS8 sCaps = {};
    EXPECT_EQ(psDevice->pFuncs->GetDeviceCaps(psDevice, &sCaps), D3D_OK);
    // The low 16 bits hold the major and minor version, so 0x101 is 1.1; the upper half is only a
    // tag and is masked off.
    EXPECT_EQ(sCaps.VertexShaderVersion & 0xffff, 0x101u);
    // Taken while the OpenGL device is still alive. Moving it below the releases would lose the
    // case of both existing at once.
    const S_SameRecord sNullAfterGl = SameAdapterAnswers("null");
    psDevice->pFuncs->Release(psDevice);
    psGl->pFuncs->Release(psGl);
    const S_SameRecord sNullLast = SameAdapterAnswers("null");
    const S_SameRecord sGlLast = SameAdapterAnswers("gl");
    EXPECT_EQ(sNullFirst.auValues, sNullAfterGl.auValues);
    EXPECT_EQ(sNullFirst.auValues, sNullLast.auValues);
    EXPECT_EQ(sGlSecond.auValues, sGlLast.auValues);
    // Guards the equalities above: if the environment variable were ignored and one device
    // answered throughout, they would all hold without proving anything.
    EXPECT_NE(sNullFirst.auValues, sGlSecond.auValues) << "the two devices' caps differ in their shaders";
    PlatNullDeviceResetConfig();
}

}  // namespace

namespace {

// Calls that the layer must refuse before any device reads or writes past a buffer, on each
// device alike: surfaces larger than the device makes, and streams whose stride is shorter
// than the vertex the current vertex shader reads.
class BothDevicesRefuse : public ::testing::TestWithParam<const char*> {
protected:
    // Makes a fresh device of the kind named by the test parameter. If it skips or fails partway,
    // TearDown still runs, which is why the pointers start as null and are checked there.
    void SetUp() override {
        PlatNullDeviceResetConfig();
        setenv(kPlatDeviceEnvSelect, GetParam(), 1);
        psD3D = Direct3DCreate8(D3D_SDK_VERSION);
        if (!psD3D) {
            TV_SKIP_WITHOUT("an OpenGL device");
        }
        D3DPRESENT_PARAMETERS sParams = kSameParams;
        ASSERT_EQ(psD3D->pFuncs->CreateDevice(psD3D, 0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                              &sParams, &psDevice),
                  D3D_OK);
    }
    void TearDown() override {
        // Requires that this was the last reference, so a test that forgets to release something
        // that holds the device fails here. The device goes before the adapter object that made
        // it.
        if (psDevice) EXPECT_EQ(psDevice->pFuncs->Release(psDevice), 0u);
        if (psD3D) psD3D->pFuncs->Release(psD3D);
        // Checks for surfaces, buffers and textures that a test left behind, after both objects
        // are gone.
        EXPECT_EQ(PlatNullDeviceCountResources(-1), 0u);
        PlatNullDeviceResetConfig();
    }
    IDirect3D8* psD3D = nullptr;
    IDirect3DDevice8* psDevice = nullptr;
};

TEST_P(BothDevicesRefuse, SurfacesBeyondTheLargestTexture) {
    const auto* f = psDevice->pFuncs;
    D3DCAPS8 sCaps = {};
    ASSERT_EQ(f->GetDeviceCaps(psDevice, &sCaps), D3D_OK);
    // The limits come from the device under test, since the two may differ, and the cases are
    // built around them.
    const uint32_t uMax = sCaps.MaxTextureWidth;
    ASSERT_GT(uMax, 0u);
    struct Case {
        const char* pszWhat;
        int iKind;  // 0 image, 1 render target, 2 depth-stencil
        uint32_t uWidth, uHeight;
        // True when the creation must succeed. A refusal must give D3DERR_INVALIDCALL and also
        // leave the pointer null.
        bool bMade;
    };
    // Each kind is tried at its limit and one past it, so a check that is off by one in either
    // direction fails. With a limit of 4096, for instance, 4096 passes and 4097 is refused. At
    // 65536 x 65536 x 4 the size is 2 to the power 34, which also becomes 0 in 32 bits.
    const Case kCases[] = {
        // 32768 x 32768 x 4 bytes is 4 GB, which 32 bits once wrapped to a buffer of 0 bytes.
        {"image 32768 x 32768", 0, 32768, 32768, false},
        {"image one wider than the largest", 0, uMax + 1, 4, false},
        {"image as large as the largest", 0, uMax, 16, true},
        {"render target one taller than the largest", 1, 16, sCaps.MaxTextureHeight + 1, false},
        {"render target 65536 x 65536", 1, 65536, 65536, false},
        {"render target as large as the largest", 1, uMax, 16, true},
        {"depth surface 65535 x 65535", 2, 65535, 65535, false},
        {"depth surface one wider than the largest", 2, uMax + 1, 16, false},
        {"depth surface as large as the largest", 2, 16, sCaps.MaxTextureHeight, true},
    };
    for (const Case& c : kCases) {
        IDirect3DSurface8* psSurface = nullptr;
        const int32_t iResult =
            c.iKind == 0 ? f->CreateImageSurface(psDevice, c.uWidth, c.uHeight, D3DFMT_X8R8G8B8, &psSurface)
            : c.iKind == 1 ? f->CreateRenderTarget(psDevice, c.uWidth, c.uHeight, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0,
                                                   &psSurface)
                           : f->CreateDepthStencilSurface(psDevice, c.uWidth, c.uHeight, D3DFMT_D24S8,
                                                          D3DMULTISAMPLE_NONE, &psSurface);
        EXPECT_EQ(iResult, c.bMade ? D3D_OK : D3DERR_INVALIDCALL) << c.pszWhat;
        EXPECT_EQ(psSurface != nullptr, c.bMade) << c.pszWhat;
        if (psSurface) psSurface->pFuncs->Release(psSurface);
    }
    // A copy into a surface at a point whose far corner passes 32 bits is refused, not wrapped.
    IDirect3DSurface8 *psFrom = nullptr, *psTo = nullptr;
    ASSERT_EQ(f->CreateImageSurface(psDevice, 8, 8, D3DFMT_X8R8G8B8, &psFrom), D3D_OK);
    ASSERT_EQ(f->CreateImageSurface(psDevice, 8, 8, D3DFMT_X8R8G8B8, &psTo), D3D_OK);
    const D3DRECT sRect = {0, 0, 8, 8};
    // With an 8 x 8 rectangle, 0x7ffffffc + 8 is 0x80000004, which is negative as a signed number
    // and would slip past a simple upper-bound test. The point at -4 starts outside, and the one
    // at 1 ends at 9 in a surface of 8.
    const D3DPOINT asPoints[] = {{0x7ffffffc, 0}, {0, 0x7ffffffc}, {-4, 0}, {1, 0}};
    for (const D3DPOINT& sAt : asPoints) {
        EXPECT_EQ(f->CopyRects(psDevice, psFrom, &sRect, 1, psTo, &sAt), D3DERR_INVALIDCALL) << sAt.x << ", " << sAt.y;
    }
    const D3DPOINT sOrigin = {0, 0};
    // The same rectangle fits exactly at the origin, which shows that the refusals above were due
    // to the point and not to the surfaces or the rectangle.
    EXPECT_EQ(f->CopyRects(psDevice, psFrom, &sRect, 1, psTo, &sOrigin), D3D_OK);
    psFrom->pFuncs->Release(psFrom);
    psTo->pFuncs->Release(psTo);
}

TEST_P(BothDevicesRefuse, StreamsWhoseStrideIsShorterThanTheVertex) {
    const auto* f = psDevice->pFuncs;
    // 44 bytes a vertex: position, normal, colour and two coordinate pairs.
    const uint32_t kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2;
    // 12 + 12 + 4 + 2 * 8 = 44. The cases are built on this number, so the test stops if the layer
    // computes another.
    ASSERT_EQ(PlatD3DFvfVertexSize(kFvf), 44u);
    IDirect3DVertexBuffer8* psBuffer = nullptr;
    // 36 bytes are exactly three vertices at a stride of 12. The buffer is thus long enough by the
    // stride alone, and only the size of the vertex itself can be the reason to refuse.
    ASSERT_EQ(f->CreateVertexBuffer(psDevice, 36, 0, 0, D3DPOOL_MANAGED, &psBuffer), D3D_OK);
    IDirect3DVertexBuffer8* psWhole = nullptr;
    ASSERT_EQ(f->CreateVertexBuffer(psDevice, 3 * 44, 0, 0, D3DPOOL_MANAGED, &psWhole), D3D_OK);
    IDirect3DIndexBuffer8* psIndices = nullptr;
    ASSERT_EQ(f->CreateIndexBuffer(psDevice, 6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &psIndices), D3D_OK);
    // Three floats, a colour and a short pair: 24 bytes a vertex, read through a declaration.
    const uint32_t kDeclaration[] = {PlatDeclStream(0), PlatDeclReg(0, PDECL_FLOAT3), PlatDeclReg(1, PDECL_COLOUR),
                                     PlatDeclReg(2, PDECL_SHORT2), PLAT_DECL_END};
    uint32_t uDeclared = 0;
    // No shader program is given, only the declaration, so the handle describes how the stream is
    // laid out. It is used below in the same place as an FVF code.
    ASSERT_EQ(f->CreateVertexShader(psDevice, kDeclaration, nullptr, &uDeclared, 0), D3D_OK);
    // Three vertices at 44 bytes, the largest stride in the table, so the draws from memory stay
    // inside the array in each case.
    uint8_t auVertices[3 * 44] = {};
    const uint16_t auIndices[3] = {0, 1, 2};
    // The scene is open and the indices are bound before the cases run, so that a refusal can be
    // put down to the stride and nothing else.
    ASSERT_EQ(f->BeginScene(psDevice), D3D_OK);
    ASSERT_EQ(f->SetIndices(psDevice, psIndices, 0), D3D_OK);
    struct Case {
        const char* pszWhat;
        uint32_t uShader;
        IDirect3DVertexBuffer8* psStream;
        uint32_t uStride;
        // The one answer expected from all four ways of drawing in the loop.
        int32_t iResult;
    };
    // Strides 43 and 44 on the same large buffer mark the exact boundary: a stride equal to the
    // vertex size is accepted, and one byte less is refused.
    const Case kCases[] = {
        {"a 44-byte vertex at a stride of 12", kFvf, psBuffer, 12, D3DERR_INVALIDCALL},
        {"a 44-byte vertex at a stride of 43", kFvf, psWhole, 43, D3DERR_INVALIDCALL},
        {"a 44-byte vertex at a stride of 44", kFvf, psWhole, 44, D3D_OK},
        {"a 24-byte declared vertex at a stride of 12", uDeclared, psBuffer, 12, D3DERR_INVALIDCALL},
        {"a 24-byte declared vertex at a stride of 24", uDeclared, psWhole, 24, D3D_OK},
    };
    for (const Case& c : kCases) {
        ASSERT_EQ(f->SetVertexShader(psDevice, c.uShader), D3D_OK);
        // Setting a short stride succeeds, as the stream does not yet know which vertex will be
        // read from it. The refusal has to come from the draw, where shader and stride meet.
        ASSERT_EQ(f->SetStreamSource(psDevice, 0, c.psStream, c.uStride), D3D_OK) << c.pszWhat;
        EXPECT_EQ(f->DrawPrimitive(psDevice, D3DPT_TRIANGLELIST, 0, 1), c.iResult) << c.pszWhat;
        EXPECT_EQ(f->DrawIndexedPrimitive(psDevice, D3DPT_TRIANGLELIST, 0, 3, 0, 1), c.iResult) << c.pszWhat;
        // The draws from memory come after those from buffers because they replace the bound
        // stream. The next case binds its own stream again before drawing.
        EXPECT_EQ(f->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLELIST, 1, auVertices, c.uStride), c.iResult) << c.pszWhat;
        EXPECT_EQ(f->DrawIndexedPrimitiveUP(psDevice, D3DPT_TRIANGLELIST, 0, 3, 1, auIndices, D3DFMT_INDEX16, auVertices,
                                            c.uStride),
                  c.iResult)
            << c.pszWhat;
        f->SetIndices(psDevice, psIndices, 0);  // the indexed draw from memory let go of them
    }
    ASSERT_EQ(f->EndScene(psDevice), D3D_OK);
    // Lets go of the stream and the indices before the buffers are released, so that TearDown
    // finds no resource still held.
    f->SetStreamSource(psDevice, 0, nullptr, 0);
    f->SetIndices(psDevice, nullptr, 0);
    // Makes a plain FVF code current first, so that the declared shader is no longer in use when
    // it is deleted.
    ASSERT_EQ(f->SetVertexShader(psDevice, D3DFVF_XYZ), D3D_OK);
    EXPECT_EQ(f->DeleteVertexShader(psDevice, uDeclared), D3D_OK);
    psBuffer->pFuncs->Release(psBuffer);
    psWhole->pFuncs->Release(psWhole);
    psIndices->pFuncs->Release(psIndices);
}

// Runs each test once per name. The names go straight into the environment variable in SetUp, and
// the OpenGL runs are skipped where no such device can be made.
INSTANTIATE_TEST_SUITE_P(NullAndGl, BothDevicesRefuse, ::testing::Values("null", "gl"));

}  // namespace
