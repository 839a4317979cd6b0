// The OpenGL device drawn for real under SDL's offscreen driver: every probe reads the
// back buffer back through its LockRect, rows top-down as the layer keeps them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/device/device.h"

namespace {

struct S_GlRgb {
    int r, g, b;
};

struct S_GlTestRhwVertex {
    float x, y, z, rhw;
    uint32_t uDiffuse;
};

struct S_GlTestTexVertex {
    float x, y, z, rhw;
    uint32_t uDiffuse;
    float u, v;
};

constexpr uint32_t kGlRhwFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr uint32_t kGlTexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class GlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv(kPlatDeviceEnvSelect, "gl", 1);
        unsetenv(kPlatDeviceEnvFail);
        PlatNullDeviceResetConfig();
        psD3D = Direct3DCreate8(D3D_SDK_VERSION);
        if (!psD3D) {
            GTEST_SKIP() << "no OpenGL context on this machine";
        }
        ASSERT_EQ(CreateWindowed(kWidth, kHeight), D3D_OK);
    }
    void TearDown() override {
        if (psDevice) {
            EXPECT_EQ(psDevice->pFuncs->Release(psDevice), 0u);
        }
        if (psD3D) {
            psD3D->pFuncs->Release(psD3D);
        }
        EXPECT_EQ(PlatNullDeviceCountResources(-1), 0u) << "a test leaked a resource";
        PlatNullDeviceResetConfig();
    }

    int32_t CreateWindowed(uint32_t uWidth, uint32_t uHeight) {
        D3DPRESENT_PARAMETERS sParams = {};
        sParams.BackBufferWidth = uWidth;
        sParams.BackBufferHeight = uHeight;
        sParams.BackBufferFormat = D3DFMT_X8R8G8B8;
        sParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
        sParams.Windowed = 1;
        sParams.EnableAutoDepthStencil = 1;
        sParams.AutoDepthStencilFormat = D3DFMT_D24S8;
        return psD3D->pFuncs->CreateDevice(psD3D, 0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                           &sParams, &psDevice);
    }

    void Clear(uint32_t uColour) {
        ASSERT_EQ(psDevice->pFuncs->Clear(psDevice, 0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                                          uColour, 1.0f, 0),
                  D3D_OK);
    }

    // Every pixel of the back buffer, 0xAARRGGBB, rows top-down.
    std::vector<uint32_t> ReadBack() {
        std::vector<uint32_t> auPixels;
        IDirect3DSurface8* psBack = nullptr;
        EXPECT_EQ(psDevice->pFuncs->GetBackBuffer(psDevice, 0, D3DBACKBUFFER_TYPE_MONO, &psBack), D3D_OK);
        if (!psBack) return auPixels;
        D3DLOCKED_RECT sLocked = {};
        EXPECT_EQ(psBack->pFuncs->LockRect(psBack, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
        auPixels.resize((size_t)kWidth * kHeight);
        for (uint32_t y = 0; y < kHeight; y++) {
            memcpy(&auPixels[(size_t)y * kWidth], (const uint8_t*)sLocked.pBits + (size_t)y * sLocked.Pitch, kWidth * 4);
        }
        psBack->pFuncs->UnlockRect(psBack, 0, 0);
        psBack->pFuncs->Release(psBack);
        return auPixels;
    }

    static S_GlRgb At(const std::vector<uint32_t>& auPixels, uint32_t x, uint32_t y) {
        const uint32_t u = auPixels[(size_t)y * kWidth + x];
        return {(int)((u >> 16) & 0xff), (int)((u >> 8) & 0xff), (int)(u & 0xff)};
    }

    static void ExpectNear(S_GlRgb sGot, S_GlRgb sWant, int iTolerance, const char* pszWhat) {
        EXPECT_NEAR(sGot.r, sWant.r, iTolerance) << pszWhat;
        EXPECT_NEAR(sGot.g, sWant.g, iTolerance) << pszWhat;
        EXPECT_NEAR(sGot.b, sWant.b, iTolerance) << pszWhat;
    }

    void Set(D3DRENDERSTATETYPE eState, uint32_t uValue) {
        ASSERT_EQ(psDevice->pFuncs->SetRenderState(psDevice, eState, uValue), D3D_OK);
    }

    void Stage(uint32_t uStage, D3DTEXTURESTAGESTATETYPE eType, uint32_t uValue) {
        ASSERT_EQ(psDevice->pFuncs->SetTextureStageState(psDevice, uStage, eType, uValue), D3D_OK);
    }

    // A screen-space rectangle of one colour, as a two-triangle strip.
    void DrawRect(float x1, float y1, float x2, float y2, uint32_t uColour) {
        const S_GlTestRhwVertex asQuad[4] = {{x1, y1, 0.5f, 1.0f, uColour},
                                             {x2, y1, 0.5f, 1.0f, uColour},
                                             {x1, y2, 0.5f, 1.0f, uColour},
                                             {x2, y2, 0.5f, 1.0f, uColour}};
        ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, kGlRhwFvf), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]),
                  D3D_OK);
    }

    void DrawTexturedRect(float x1, float y1, float x2, float y2, uint32_t uColour) {
        const S_GlTestTexVertex asQuad[4] = {{x1, y1, 0.5f, 1.0f, uColour, 0.0f, 0.0f},
                                             {x2, y1, 0.5f, 1.0f, uColour, 1.0f, 0.0f},
                                             {x1, y2, 0.5f, 1.0f, uColour, 0.0f, 1.0f},
                                             {x2, y2, 0.5f, 1.0f, uColour, 1.0f, 1.0f}};
        ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, kGlTexFvf), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]),
                  D3D_OK);
    }

    // A texture of one level whose texels are written by pfnFill(row pointer, width).
    IDirect3DTexture8* MakeTexture(uint32_t uWidth, uint32_t uHeight, D3DFORMAT eFormat, const void* pTexels,
                                   uint32_t uTexelBytes) {
        IDirect3DTexture8* psTexture = nullptr;
        EXPECT_EQ(psDevice->pFuncs->CreateTexture(psDevice, uWidth, uHeight, 1, 0, eFormat, D3DPOOL_MANAGED, &psTexture),
                  D3D_OK)
            << PlatD3DFormatName(eFormat);
        if (!psTexture) return nullptr;
        D3DLOCKED_RECT sLocked = {};
        EXPECT_EQ(psTexture->pFuncs->LockRect(psTexture, 0, 0, &sLocked, nullptr, 0), D3D_OK);
        memcpy(sLocked.pBits, pTexels, uTexelBytes);
        psTexture->pFuncs->UnlockRect(psTexture, 0, 0);
        return psTexture;
    }

    static constexpr uint32_t kWidth = 320;
    static constexpr uint32_t kHeight = 240;
    IDirect3D8* psD3D = nullptr;
    IDirect3DDevice8* psDevice = nullptr;
};

TEST_F(GlDeviceTest, ClearReadsBackItsColour) {
    Clear(0xff385619);  // (56, 86, 25)
    const std::vector<uint32_t> auPixels = ReadBack();
    ExpectNear(At(auPixels, 0, 0), {56, 86, 25}, 0, "top left");
    ExpectNear(At(auPixels, kWidth - 1, kHeight - 1), {56, 86, 25}, 0, "bottom right");
}

TEST_F(GlDeviceTest, PretransformedQuadCoversDirect3DPixels) {
    Clear(0xff000000);
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    DrawRect(100, 50, 200, 150, 0xffffffff);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    const std::vector<uint32_t> auPixels = ReadBack();
    for (uint32_t y = 45; y < 155; y++) {
        for (uint32_t x = 95; x < 205; x++) {
            const bool bInside = x >= 100 && x < 200 && y >= 50 && y < 150;
            ASSERT_EQ(At(auPixels, x, y).g, bInside ? 255 : 0) << "at " << x << ", " << y;
        }
    }
}
}  // namespace
