// Frames of the OpenGL device under SDL's offscreen driver: an empty 640 x 480 frame
// (clear and present), and 5,000 lit, textured, fogged triangles in one indexed draw.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/device/device.h"

namespace {

// Times one frame of the OpenGL device in two settings. Each benchmark opens its own
// S_BenchDevice, skips itself with an error if that fails, and leaves the release of device and
// adapter to the destructor. Buffers, textures and states are set up before the timed loop, so an
// iteration holds only the per-frame calls. S_BenchVertex is the layout written into the vertex
// buffer: its eight floats, 32 bytes, follow the order that kBenchFvf declares (position, normal,
// one texture coordinate pair), so the two must change together.
struct S_BenchVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

constexpr uint32_t kBenchFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// Both pointers start as null, so the destructor can run after an Open that stopped at either
// step.
struct S_BenchDevice {
    IDirect3D8* psD3D = nullptr;
    IDirect3DDevice8* psDevice = nullptr;

    bool Open() {
        // The last argument 0 keeps a video driver already chosen in the environment, while the 1
        // below replaces any earlier choice of device. Both must be set before Direct3DCreate8
        // runs.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv(kPlatDeviceEnvSelect, "gl", 1);
        psD3D = Direct3DCreate8(D3D_SDK_VERSION);
        if (!psD3D) return false;
        D3DPRESENT_PARAMETERS sParams = {};
        sParams.BackBufferWidth = 640;
        sParams.BackBufferHeight = 480;
        sParams.BackBufferFormat = D3DFMT_X8R8G8B8;
        sParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
        sParams.Windowed = 1;
        sParams.EnableAutoDepthStencil = 1;
        sParams.AutoDepthStencilFormat = D3DFMT_D24S8;
        return psD3D->pFuncs->CreateDevice(psD3D, 0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                           &sParams, &psDevice) == D3D_OK;
    }
    ~S_BenchDevice() {
        if (psDevice) psDevice->pFuncs->Release(psDevice);
        if (psD3D) psD3D->pFuncs->Release(psD3D);
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    S_BenchDevice sBench;
    if (!sBench.Open()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    IDirect3DDevice8* d = sBench.psDevice;
    for (auto _ : state) {
        // A count of 0 with no rectangles clears the whole viewport, and 1.0 is the farthest
        // depth.
        d->pFuncs->Clear(d, 0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff385619, 1.0f, 0);
        d->pFuncs->Present(d, nullptr, nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void SetFloatState(IDirect3DDevice8* d, D3DRENDERSTATETYPE eState, float f) {
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    d->pFuncs->SetRenderState(d, eState, u);
}

void BM_LitTexturedFoggedTriangles(benchmark::State& state) {
    S_BenchDevice sBench;
    if (!sBench.Open()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    IDirect3DDevice8* d = sBench.psDevice;
    // A 51 x 51 grid of vertices: 50 x 50 cells, two triangles each = 5,000 triangles,
    // a rippled field receding from the camera.
    constexpr uint32_t kSide = 51, kCells = kSide - 1;
    IDirect3DVertexBuffer8* psVertices = nullptr;
    IDirect3DIndexBuffer8* psIndices = nullptr;
    d->pFuncs->CreateVertexBuffer(d, kSide * kSide * sizeof(S_BenchVertex), D3DUSAGE_WRITEONLY, kBenchFvf,
                                  D3DPOOL_MANAGED, &psVertices);
    // Six indices of two bytes for each of 2,500 cells make 30,000 bytes. The highest index is 51
    // * 51 - 1 = 2,600, well within 16 bits.
    d->pFuncs->CreateIndexBuffer(d, kCells * kCells * 6 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                 &psIndices);
    uint8_t* pData = nullptr;
    psVertices->pFuncs->Lock(psVertices, 0, 0, &pData, 0);
    S_BenchVertex* psVertex = (S_BenchVertex*)pData;
    for (uint32_t z = 0; z < kSide; z++) {
        for (uint32_t x = 0; x < kSide; x++) {
            // fX runs from -25 to 25 and fZ from 5 to 35, so the field starts beyond the near
            // plane and its last row lies exactly at the fog's end.
            const float fX = ((float)x - kCells / 2.0f) * 1.0f, fZ = 5.0f + (float)z * 0.6f;
            *psVertex++ = {fX, -3.0f + 0.3f * std::sin(fX * 0.7f) * std::cos(fZ), fZ, 0.0f, 1.0f, 0.0f,
                           (float)x / 4.0f, (float)z / 4.0f};
        }
    }
    psVertices->pFuncs->Unlock(psVertices);
    psIndices->pFuncs->Lock(psIndices, 0, 0, &pData, 0);
    uint16_t* puIndex = (uint16_t*)pData;
    for (uint32_t z = 0; z < kCells; z++) {
        for (uint32_t x = 0; x < kCells; x++) {
            const uint16_t i = (uint16_t)(z * kSide + x);
            // Rows are kSide vertices apart, not kCells. Cell 0 gives the triangles (0, 51, 1) and
            // (1, 51, 52), which share the edge 1-51 and wind the same way.
            const uint16_t auCell[6] = {i, (uint16_t)(i + kSide), (uint16_t)(i + 1), (uint16_t)(i + 1),
                                        (uint16_t)(i + kSide), (uint16_t)(i + kSide + 1)};
            memcpy(puIndex, auCell, sizeof auCell);
            puIndex += 6;
        }
    }
    psIndices->pFuncs->Unlock(psIndices);
    IDirect3DTexture8* psTexture = nullptr;
    // A level count of 0 asks for the full chain, seven levels from 64 x 64 to 1 x 1. The loop
    // fills each one because the linear mip filter set below reads from them.
    d->pFuncs->CreateTexture(d, 64, 64, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &psTexture);
    for (uint32_t uLevel = 0; uLevel < psTexture->pFuncs->GetLevelCount(psTexture); uLevel++) {
        D3DLOCKED_RECT sLocked = {};
        D3DSURFACE_DESC sDesc = {};
        psTexture->pFuncs->GetLevelDesc(psTexture, uLevel, &sDesc);
        psTexture->pFuncs->LockRect(psTexture, 0, uLevel, &sLocked, nullptr, 0);
        for (uint32_t y = 0; y < sDesc.Height; y++) {
            uint32_t* puRow = (uint32_t*)((uint8_t*)sLocked.pBits + y * sLocked.Pitch);
            // Bit 3 of x ^ y flips every eight texels in either direction, which gives a
            // chequerboard: (0, 0) and (8, 8) take the second colour, (8, 0) the first. Levels of
            // 8 x 8 and smaller come out in one colour.
            for (uint32_t x = 0; x < sDesc.Width; x++) puRow[x] = ((x ^ y) & 8) ? 0xff3c8c28 : 0xff50a032;
        }
        psTexture->pFuncs->UnlockRect(psTexture, 0, uLevel);
    }
    // A left-handed perspective for row vectors: m[2][3] copies the view depth into w, and depth 1
    // maps to 0 and depth 100 to 1 after the divide. The 0.75 is 480 / 640.
    D3DMATRIX sProjection = {};
    const float fNear = 1.0f, fFar = 100.0f, fScale = 1.0f / std::tan(0.5f);
    sProjection.m[0][0] = fScale * 0.75f;
    sProjection.m[1][1] = fScale;
    sProjection.m[2][2] = fFar / (fFar - fNear);
    sProjection.m[2][3] = 1.0f;
    sProjection.m[3][2] = -fNear * fFar / (fFar - fNear);
    d->pFuncs->SetTransform(d, D3DTS_PROJECTION, &sProjection);
    D3DMATERIAL8 sMaterial = {};
    sMaterial.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    sMaterial.Ambient = {0.3f, 0.3f, 0.3f, 1.0f};
    d->pFuncs->SetMaterial(d, &sMaterial);
    D3DLIGHT8 sLight = {};
    sLight.Type = D3DLIGHT_DIRECTIONAL;
    sLight.Diffuse = {1.0f, 0.95f, 0.9f, 1.0f};
    sLight.Direction = {0.3f, -1.0f, 0.4f};
    d->pFuncs->SetLight(d, 0, &sLight);
    d->pFuncs->LightEnable(d, 0, 1);
    d->pFuncs->SetRenderState(d, D3DRS_AMBIENT, 0xff404040);
    d->pFuncs->SetRenderState(d, D3DRS_FOGENABLE, 1);
    d->pFuncs->SetRenderState(d, D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    d->pFuncs->SetRenderState(d, D3DRS_FOGCOLOR, 0xffa0b4c8);
    // Linear fog is half strength at depth 25. Its colour equals the clear colour in the loop, so
    // the far rows fade into the background.
    SetFloatState(d, D3DRS_FOGSTART, 15.0f);
    SetFloatState(d, D3DRS_FOGEND, 35.0f);
    d->pFuncs->SetTexture(d, 0, psTexture);
    d->pFuncs->SetTextureStageState(d, 0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    d->pFuncs->SetTextureStageState(d, 0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    d->pFuncs->SetTextureStageState(d, 0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    d->pFuncs->SetTextureStageState(d, 0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->pFuncs->SetRenderState(d, D3DRS_CULLMODE, D3DCULL_NONE);
    d->pFuncs->SetVertexShader(d, kBenchFvf);
    d->pFuncs->SetStreamSource(d, 0, psVertices, sizeof(S_BenchVertex));
    d->pFuncs->SetIndices(d, psIndices, 0);
    for (auto _ : state) {
        d->pFuncs->Clear(d, 0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xffa0b4c8, 1.0f, 0);
        d->pFuncs->BeginScene(d);
        // A refused draw would otherwise be timed as a very fast frame. The break still reaches
        // the releases after the loop.
        if (d->pFuncs->DrawIndexedPrimitive(d, D3DPT_TRIANGLELIST, 0, kSide * kSide, 0, kCells * kCells * 2) != D3D_OK) {
            state.SkipWithError("draw refused");
            break;
        }
        d->pFuncs->EndScene(d);
        d->pFuncs->Present(d, nullptr, nullptr, nullptr, nullptr);
    }
    state.counters["triangles"] = kCells * kCells * 2;
    // Unbinding first makes the device drop its references, so the releases below are the last
    // ones.
    d->pFuncs->SetTexture(d, 0, nullptr);
    d->pFuncs->SetStreamSource(d, 0, nullptr, 0);
    d->pFuncs->SetIndices(d, nullptr, 0);
    psTexture->pFuncs->Release(psTexture);
    psVertices->pFuncs->Release(psVertices);
    psIndices->pFuncs->Release(psIndices);
}
BENCHMARK(BM_LitTexturedFoggedTriangles)->Unit(benchmark::kMillisecond);

}  // namespace
