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
#include "tests/support/skip.h"

namespace {

// Draws small scenes through a Direct3D 8 style device that runs on OpenGL and compares the pixels
// read back with values worked out by hand from Direct3D's rules. The base fixture makes a 320 by
// 240 windowed device; a test sets render and stage states, clears, draws between BeginScene and
// EndScene, then passes the frame from ReadBack through At to ExpectNear. The device is shared by
// all helpers and keeps its states from one draw to the next, so the order of calls in a test
// matters. Two derived fixtures add vertex and pixel programs. At the end the fixture expects a
// resource count of zero, so a test gives back what it created or was handed.
struct S_GlRgb {
    int r, g, b;
};

// The fields follow the order Direct3D fixes for kGlRhwFvf: position with rhw, then diffuse. Draws
// pass the array as raw bytes with sizeof as the stride, so a field added or moved here must be
// matched in the format code.
struct S_GlTestRhwVertex {
    float x, y, z, rhw;
    uint32_t uDiffuse;
};

// Matches kGlTexFvf: the one pair of texture coordinates comes after the diffuse colour.
// DrawTexturedRect fills it, with u and v running from 0 to 1 over the rectangle.
struct S_GlTestTexVertex {
    float x, y, z, rhw;
    uint32_t uDiffuse;
    float u, v;
};

// In Direct3D 8 a format code goes to SetVertexShader in the place of a program handle. Passing
// one of these therefore also takes the device back to fixed-function vertex processing after a
// program was bound.
constexpr uint32_t kGlRhwFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr uint32_t kGlTexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Gives each test a new device with default states, so nothing a test sets can reach the next one.
// The fixture owns psD3D and psDevice; surfaces, textures and buffers belong to the test that
// asked for them.
class GlDeviceTest : public ::testing::Test {
protected:
    // The variable naming the device is set before Direct3DCreate8, so the choice is in place when
    // the object is made. The failure variable is cleared in case an earlier test left it set. A
    // null object leads to a skip, not a failure, since a machine may have no usable OpenGL. The
    // window must be kWidth by kHeight because ReadBack copies that many pixels.
    void SetUp() override {
        setenv(kPlatDeviceEnvSelect, "gl", 1);
        unsetenv(kPlatDeviceEnvFail);
        PlatNullDeviceResetConfig();
        psD3D = Direct3DCreate8(D3D_SDK_VERSION);
        if (!psD3D) {
            TV_SKIP_WITHOUT("an OpenGL device");
        }
        ASSERT_EQ(CreateWindowed(kWidth, kHeight), D3D_OK);
    }
    // Runs after a skipped or failed SetUp as well, hence the null checks. The device goes before
    // the object that created it, and its count must fall to 0. The resource count is read last,
    // once the device is gone: a surface from GetBackBuffer or a texture that a test forgot to
    // release shows up here.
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

    // Hands back the result code so that the caller decides how to fail. The D24S8 depth buffer is
    // needed by the depth and stencil tests and by Clear, which clears all three targets at once.
    // Fields not named here stay zero, so multisampling is off.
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

    // Resets depth to 1, the far end, and stencil to 0 together with the colour. It needs a
    // depth-stencil surface to be bound. Since this is a void helper, a failed ASSERT leaves the
    // helper and not the test that called it.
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
        // Without a surface the caller gets an empty vector, and the failure is already recorded
        // by the EXPECT above.
        if (!psBack) return auPixels;
        D3DLOCKED_RECT sLocked = {};
        EXPECT_EQ(psBack->pFuncs->LockRect(psBack, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
        auPixels.resize((size_t)kWidth * kHeight);
        for (uint32_t y = 0; y < kHeight; y++) {
            // Rows are copied one at a time because Pitch, the distance in bytes between rows, may
            // be larger than the kWidth * 4 bytes of pixels in a row. The result is packed, which
            // lets At find a pixel at y * kWidth + x.
            memcpy(&auPixels[(size_t)y * kWidth], (const uint8_t*)sLocked.pBits + (size_t)y * sLocked.Pitch, kWidth * 4);
        }
        // GetBackBuffer handed out a reference, so it is given back here. The lock has to end
        // first, as drawing goes on after most reads.
        psBack->pFuncs->UnlockRect(psBack, 0, 0);
        psBack->pFuncs->Release(psBack);
        return auPixels;
    }

    // Splits 0xAARRGGBB and drops the alpha byte: 0xff385619 gives (56, 86, 25). There is no range
    // check, so x must be below kWidth, y below kHeight, and the vector a full frame from
    // ReadBack.
    static S_GlRgb At(const std::vector<uint32_t>& auPixels, uint32_t x, uint32_t y) {
        const uint32_t u = auPixels[(size_t)y * kWidth + x];
        return {(int)((u >> 16) & 0xff), (int)((u >> 8) & 0xff), (int)(u & 0xff)};
    }

    // The tolerance is in steps of an 8-bit channel; 0 asks for the exact value and suits colours
    // that go through no arithmetic. Blends and lighting get 1 to 3 steps for rounding. EXPECT is
    // used so that all three channels are reported when one is wrong.
    static void ExpectNear(S_GlRgb sGot, S_GlRgb sWant, int iTolerance, const char* pszWhat) {
        EXPECT_NEAR(sGot.r, sWant.r, iTolerance) << pszWhat;
        EXPECT_NEAR(sGot.g, sWant.g, iTolerance) << pszWhat;
        EXPECT_NEAR(sGot.b, sWant.b, iTolerance) << pszWhat;
    }

    // The value is a raw 32-bit word. States that hold a float, such as the fog distances, need
    // the float's bit pattern and not its converted value. A state stays in force for later draws
    // until it is set again or the device is reset.
    void Set(D3DRENDERSTATETYPE eState, uint32_t uValue) {
        ASSERT_EQ(psDevice->pFuncs->SetRenderState(psDevice, eState, uValue), D3D_OK);
    }

    // Sets one value of one texture stage. Like render states, these persist, so a test that draws
    // several cases has to set again whatever an earlier case changed.
    void Stage(uint32_t uStage, D3DTEXTURESTAGESTATETYPE eType, uint32_t uValue) {
        ASSERT_EQ(psDevice->pFuncs->SetTextureStageState(psDevice, uStage, eType, uValue), D3D_OK);
    }

    // A screen-space rectangle of one colour, as a two-triangle strip.
    void DrawRect(float x1, float y1, float x2, float y2, uint32_t uColour) {
        // The corners run top left, top right, bottom left, bottom right, so the strip's first
        // triangle is clockwise on the screen and survives the default culling. Depth 0.5 lies in
        // front of the cleared 1.0, and equal depths pass the default less-or-equal test, so a
        // later rectangle draws over an earlier one. Call it between BeginScene and EndScene.
        const S_GlTestRhwVertex asQuad[4] = {{x1, y1, 0.5f, 1.0f, uColour},
                                             {x2, y1, 0.5f, 1.0f, uColour},
                                             {x1, y2, 0.5f, 1.0f, uColour},
                                             {x2, y2, 0.5f, 1.0f, uColour}};
        ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, kGlRhwFvf), D3D_OK);
        // The count is in primitives: four strip vertices make two triangles.
        ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]),
                  D3D_OK);
    }

    // Stretches the whole texture over the rectangle. With a texture 2 texels wide on a rectangle
    // 200 pixels wide, texel 0 covers x 0 to 99 and texel 1 covers 100 to 199, which is how
    // callers pick their probe points. What uColour does depends on the stage operations in force.
    void DrawTexturedRect(float x1, float y1, float x2, float y2, uint32_t uColour) {
        const S_GlTestTexVertex asQuad[4] = {{x1, y1, 0.5f, 1.0f, uColour, 0.0f, 0.0f},
                                             {x2, y1, 0.5f, 1.0f, uColour, 1.0f, 0.0f},
                                             {x1, y2, 0.5f, 1.0f, uColour, 0.0f, 1.0f},
                                             {x2, y2, 0.5f, 1.0f, uColour, 1.0f, 1.0f}};
        ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, kGlTexFvf), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]),
                  D3D_OK);
    }

    // The centre of a 64-pixel square drawn with the texture on stage 0 over the clear colour.
    S_GlRgb SampleSquare(IDirect3DTexture8* psTexture, uint32_t uClear) {
        EXPECT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, psTexture), D3D_OK);
        Clear(uClear);
        EXPECT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
        // The white diffuse leaves the texel unchanged under a modulate as well as under a plain
        // texture select, so the caller may use either.
        DrawTexturedRect(0, 0, 64, 64, 0xffffffff);
        EXPECT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
        const S_GlRgb sCentre = At(ReadBack(), 32, 32);
        // The device holds a reference to a bound texture. Unbinding it here lets the caller's
        // Release be the last one.
        psDevice->pFuncs->SetTexture(psDevice, 0, nullptr);
        return sCentre;
    }

    // A texture of one level whose texels are written by pfnFill(row pointer, width).
    IDirect3DTexture8* MakeTexture(uint32_t uWidth, uint32_t uHeight, D3DFORMAT eFormat, const void* pTexels,
                                   uint32_t uTexelBytes) {
        IDirect3DTexture8* psTexture = nullptr;
        // The managed pool lets the texture outlive a device reset, which the loss test relies on.
        // A single level means no mip level other than the one written below can be sampled.
        EXPECT_EQ(psDevice->pFuncs->CreateTexture(psDevice, uWidth, uHeight, 1, 0, eFormat, D3DPOOL_MANAGED, &psTexture),
                  D3D_OK)
            << PlatD3DFormatName(eFormat);
        if (!psTexture) return nullptr;
        D3DLOCKED_RECT sLocked = {};
        EXPECT_EQ(psTexture->pFuncs->LockRect(psTexture, 0, 0, &sLocked, nullptr, 0), D3D_OK);
        // The texels go in as one block, so pTexels must already have the layout of the locked
        // level, with no room for padding between rows. uTexelBytes is the size of the whole
        // array: 8 for two 32-bit texels, and 16 for one DXT3 block.
        memcpy(sLocked.pBits, pTexels, uTexelBytes);
        psTexture->pFuncs->UnlockRect(psTexture, 0, 0);
        return psTexture;
    }

    // Tests depend on these numbers beyond the fixture: the snapshot test expects the header line
    // "320 240", and many probes are fixed pixel positions. A change of size means going through
    // those too.
    static constexpr uint32_t kWidth = 320;
    static constexpr uint32_t kHeight = 240;
    IDirect3D8* psD3D = nullptr;
    // Null while no device exists. The multisample test releases this device and puts its own in
    // its place, and TearDown then releases whichever is here.
    IDirect3DDevice8* psDevice = nullptr;
};

// The three channels differ, 0x38, 0x56 and 0x19, so a swap of red and blue in the read back would
// show. No arithmetic is involved, hence the tolerance of 0.
TEST_F(GlDeviceTest, ClearReadsBackItsColour) {
    Clear(0xff385619);  // (56, 86, 25)
    const std::vector<uint32_t> auPixels = ReadBack();
    ExpectNear(At(auPixels, 0, 0), {56, 86, 25}, 0, "top left");
    ExpectNear(At(auPixels, kWidth - 1, kHeight - 1), {56, 86, 25}, 0, "bottom right");
}

// Direct3D 8 puts pixel centres at whole coordinates, and its top-left fill rule keeps a centre
// lying on the left or top edge but not on the right or bottom one. A rectangle from 100 to 200
// therefore covers columns 100 to 199, exactly 100 of them. A shift of one pixel on either axis
// fails the test.
TEST_F(GlDeviceTest, PretransformedQuadCoversDirect3DPixels) {
    Clear(0xff000000);
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    DrawRect(100, 50, 200, 150, 0xffffffff);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    const std::vector<uint32_t> auPixels = ReadBack();
    // The scan takes in a border of 5 pixels around the rectangle, so a row or column too many is
    // seen as well as one too few. The drawing is white on black, which makes one channel enough.
    // ASSERT stops at the first wrong pixel instead of reporting thousands.
    for (uint32_t y = 45; y < 155; y++) {
        for (uint32_t x = 95; x < 205; x++) {
            const bool bInside = x >= 100 && x < 200 && y >= 50 && y < 150;
            ASSERT_EQ(At(auPixels, x, y).g, bInside ? 255 : 0) << "at " << x << ", " << y;
        }
    }
}

// Position and normal with no colour of its own: in a lit draw the diffuse then comes from the
// material. The position goes through the transforms, unlike that of the rhw vertices.
struct S_GlTestLitVertex {
    float x, y, z;
    float nx, ny, nz;
};

// For draws that pass through the world, view and projection matrices but take their colour from
// the vertex. While a test leaves the matrices at identity, x and y are clip coordinates from -1
// to 1 and z is the depth.
struct S_GlTestColourVertex {
    float x, y, z;
    uint32_t uDiffuse;
};

// A left-handed perspective projection: depth 0 at zNear, 1 at zFar.
static D3DMATRIX GlTestPerspective(float fFovY, float fAspect, float fNear, float fFar) {
    // The cotangent of half the angle: a field of view of 90 degrees gives 1, so at that angle the
    // view's half height equals the distance from the camera. fNear must be above 0 and below
    // fFar.
    const float fYScale = 1.0f / std::tan(fFovY / 2.0f);
    D3DMATRIX m = {};
    m.m[0][0] = fYScale / fAspect;
    m.m[1][1] = fYScale;
    m.m[2][2] = fFar / (fFar - fNear);
    // Vectors are rows multiplied from the left, so this entry copies the view depth into w. With
    // near 1 and far 100 the scale is 100/99: z = 1 gives (1 - 1) x 100/99 / 1 = 0 and z = 100
    // gives 99 x 100/99 / 100 = 1.
    m.m[2][3] = 1.0f;
    m.m[3][2] = -fNear * fFar / (fFar - fNear);
    return m;
}

// Winding is tested on both vertex paths because they reach the screen differently:
// pre-transformed vertices already have y pointing down, while transformed ones have y up and are
// turned over by the viewport. A device that flips the picture for one path has to flip its idea
// of the front face with it.
TEST_F(GlDeviceTest, CullingKeepsOnlyTheClockwiseTriangle) {
    Clear(0xff000000);
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_CULLMODE, D3DCULL_CCW);
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    // Two mirrored triangles, seen on the screen with y down: the left one clockwise.
    const S_GlTestRhwVertex asScreen[6] = {{20, 20, 0.5f, 1, 0xffffffff},  {100, 100, 0.5f, 1, 0xffffffff},
                                           {20, 100, 0.5f, 1, 0xffffffff}, {300, 20, 0.5f, 1, 0xffffffff},
                                           {220, 100, 0.5f, 1, 0xffffffff}, {300, 100, 0.5f, 1, 0xffffffff}};
    ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, kGlRhwFvf), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLELIST, 2, asScreen, sizeof asScreen[0]), D3D_OK);
    // The same through the transforms: identity matrices put x, y in the unit square, y up.
    const S_GlTestColourVertex asWorld[6] = {{-0.9f, -0.2f, 0.5f, 0xff00ff00}, {-0.2f, -0.9f, 0.5f, 0xff00ff00},
                                             {-0.9f, -0.9f, 0.5f, 0xff00ff00}, {0.9f, -0.2f, 0.5f, 0xff00ff00},
                                             {0.2f, -0.9f, 0.5f, 0xff00ff00},  {0.9f, -0.9f, 0.5f, 0xff00ff00}};
    // No transform is set in this test, so the default identity matrices apply. On the 320 by 240
    // target x -0.9 lands at 16 and -0.2 at 128; y -0.2 lands at 144 and -0.9 at 228. The
    // triangles stay in the lower half, clear of the screen-space pair.
    ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLELIST, 2, asWorld, sizeof asWorld[0]), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    // The probes for the culled triangles lie inside their outlines: (280, 80) and (290, 220)
    // would be coloured if culling were off. Black there means the triangle was dropped, not that
    // the probe missed it.
    const std::vector<uint32_t> auPixels = ReadBack();
    ExpectNear(At(auPixels, 40, 80), {255, 255, 255}, 0, "clockwise screen triangle drawn");
    ExpectNear(At(auPixels, 280, 80), {0, 0, 0}, 0, "counter-clockwise screen triangle culled");
    // (-0.9, -0.2), (-0.2, -0.9), (-0.9, -0.9) runs clockwise once y points down the screen.
    ExpectNear(At(auPixels, 30, 220), {0, 255, 0}, 0, "clockwise transformed triangle drawn");
    ExpectNear(At(auPixels, 290, 220), {0, 0, 0}, 0, "counter-clockwise transformed triangle culled");
}

// Lighting is not switched on here because it is on by default in Direct3D. The light is white and
// meets the quad head on, so the result is the material's diffuse alone: 0.5 x 255 = 127.5, which
// may round either way.
TEST_F(GlDeviceTest, DirectionalLightOnMaterialDiffuse) {
    Clear(0xff000000);
    D3DMATERIAL8 sMaterial = {};
    sMaterial.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
    ASSERT_EQ(psDevice->pFuncs->SetMaterial(psDevice, &sMaterial), D3D_OK);
    D3DLIGHT8 sLight = {};
    sLight.Type = D3DLIGHT_DIRECTIONAL;
    sLight.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    sLight.Direction = {0.0f, 0.0f, 1.0f};  // travelling away from the camera, onto the quad
    ASSERT_EQ(psDevice->pFuncs->SetLight(psDevice, 0, &sLight), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->LightEnable(psDevice, 0, 1), D3D_OK);
    // The scene's ambient is set to zero, and the material and light ambients are zero too, so the
    // diffuse term is the only one that can add to the result.
    Set(D3DRS_AMBIENT, 0);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    // The normals point back towards the camera, opposite to the light's direction, so the cosine
    // is 1. The quad fills the target, and thus the centre pixel is well inside it.
    const S_GlTestLitVertex asQuad[4] = {{-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1},
                                         {-1, -1, 0.5f, 0, 0, -1}, {1, -1, 0.5f, 0, 0, -1}};
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZ | D3DFVF_NORMAL), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    ExpectNear(At(ReadBack(), kWidth / 2, kHeight / 2), {128, 128, 128}, 2, "half the light");
}

// Linear fog leaves (end - depth) / (end - start) of the object's colour. At depth 15 between 10
// and 20 that is 5 / 10, so red and the blue fog each give about half of 255.
TEST_F(GlDeviceTest, LinearVertexFogHalfWay) {
    Clear(0xff000000);
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    Set(D3DRS_FOGENABLE, 1);
    Set(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    Set(D3DRS_FOGCOLOR, 0xff0000ff);
    const float fStart = 10.0f, fEnd = 20.0f;
    uint32_t uStart, uEnd;
    // SetRenderState takes a 32-bit word, and the fog distances are read as floats from its bits.
    // Passing 10.0f directly would convert it to the integer 10, whose bits are a float close to
    // zero.
    memcpy(&uStart, &fStart, 4);
    memcpy(&uEnd, &fEnd, 4);
    Set(D3DRS_FOGSTART, uStart);
    Set(D3DRS_FOGEND, uEnd);
    const D3DMATRIX sProjection = GlTestPerspective(1.5707963f, (float)kWidth / kHeight, 1.0f, 100.0f);
    ASSERT_EQ(psDevice->pFuncs->SetTransform(psDevice, D3DTS_PROJECTION, &sProjection), D3D_OK);
    // At depth 15 with a field of view of 90 degrees the visible half height is 15 and the half
    // width 15 x 4/3 = 20, so a quad reaching 50 units each way covers the whole target.
    const S_GlTestColourVertex asQuad[4] = {{-50, 50, 15, 0xffff0000}, {50, 50, 15, 0xffff0000},
                                            {-50, -50, 15, 0xffff0000}, {50, -50, 15, 0xffff0000}};
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    ExpectNear(At(ReadBack(), kWidth / 2, kHeight / 2), {128, 0, 127}, 2, "half red, half fog");
}

// Source alpha is 0x80, or 128/255. Red becomes 255 x 128/255 = 128, and the blue below keeps 255
// x 127/255 = 127.
TEST_F(GlDeviceTest, HalfRedBlendedOverBlue) {
    Clear(0xff0000ff);
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_ALPHABLENDENABLE, 1);
    Set(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Set(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // No texture is bound, so both colour and alpha are taken from argument 2, the diffuse. The
    // alpha has to come through the stage as well, because it is what the blend factors read.
    Stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    Stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    Stage(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    Stage(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    DrawRect(0, 0, kWidth, kHeight, 0x80ff0000);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    ExpectNear(At(ReadBack(), 10, 10), {128, 0, 127}, 2, "blended");
}

// The test passes an alpha greater than 0 and drops the rest. The alpha is the texture's, which is
// what stage 0 selects by default; the vertex colour is opaque, so if its alpha were used both
// halves would be drawn and the first probe would turn red.
TEST_F(GlDeviceTest, AlphaTestDropsTransparentTexels) {
    Clear(0xff000000);
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_ALPHATESTENABLE, 1);
    Set(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    Set(D3DRS_ALPHAREF, 0);
    const uint32_t auTexels[2] = {0x00ff0000, 0xff00ff00};  // transparent red, opaque green
    IDirect3DTexture8* psTexture = MakeTexture(2, 1, D3DFMT_A8R8G8B8, auTexels, sizeof auTexels);
    ASSERT_NE(psTexture, nullptr);
    ASSERT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, psTexture), D3D_OK);
    Stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    DrawTexturedRect(0, 0, 200, 100, 0xffffffff);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    const std::vector<uint32_t> auPixels = ReadBack();
    // The left texel is transparent but red, so a black result shows that the pixel was dropped
    // and the clear colour left alone. Probes at x 50 and 150 are the middles of the two texels,
    // away from the border between them.
    ExpectNear(At(auPixels, 50, 50), {0, 0, 0}, 0, "alpha 0 dropped");
    ExpectNear(At(auPixels, 150, 50), {0, 255, 0}, 0, "alpha 255 kept");
    psDevice->pFuncs->SetTexture(psDevice, 0, nullptr);
    psTexture->pFuncs->Release(psTexture);
}

// Works in two draws: the first writes reference 1 into the stencil of a small square without
// touching the colour, the second covers the whole target but passes only where the stencil equals
// 1. Clear has set the rest to 0. Both draws have depth 0.5, so the second depends on the default
// less-or-equal depth test.
TEST_F(GlDeviceTest, StencilLimitsDrawingToTheMarkedRectangle) {
    Clear(0xff000000);
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_STENCILENABLE, 1);
    Set(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    Set(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    Set(D3DRS_STENCILREF, 1);
    Set(D3DRS_COLORWRITEENABLE, 0);
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    DrawRect(40, 40, 80, 80, 0xffffffff);
    // Colour writes come back and the stencil operation turns to KEEP before the second draw. Left
    // on REPLACE with ALWAYS, the large rectangle would mark and paint the whole target.
    Set(D3DRS_COLORWRITEENABLE, 0xf);
    Set(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    Set(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    DrawRect(0, 0, kWidth, kHeight, 0xffff0000);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    const std::vector<uint32_t> auPixels = ReadBack();
    ExpectNear(At(auPixels, 60, 60), {255, 0, 0}, 0, "inside the stencil");
    // Column 39 and row 80 are the first pixels outside the square, which covers 40 to 79. With
    // the exact tolerance they catch a mark that is one pixel too large.
    ExpectNear(At(auPixels, 39, 60), {0, 0, 0}, 0, "left of it");
    ExpectNear(At(auPixels, 60, 80), {0, 0, 0}, 0, "below it");
    ExpectNear(At(auPixels, 200, 200), {0, 0, 0}, 0, "far away");
}

// Checks that stage 1 works on the result of stage 0. Red is 200 x 128 / 255 = 100, plus 20 from
// the factor, making 120; green is 100 + 30 = 130 and blue 50 + 40 = 90. All sums stay below 255,
// so clamping hides nothing.
TEST_F(GlDeviceTest, TwoStagesModulateThenAddTheFactor) {
    Clear(0xff000000);
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_TEXTUREFACTOR, 0xff141e28);  // (20, 30, 40)
    const uint32_t uTexel = 0xffc86432;    // (200, 100, 50)
    IDirect3DTexture8* psTexture = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &uTexel, sizeof uTexel);
    ASSERT_NE(psTexture, nullptr);
    ASSERT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, psTexture), D3D_OK);
    Stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Stage(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Stage(1, D3DTSS_COLOROP, D3DTOP_ADD);
    // CURRENT is the output of the stage before. Stage 1 reads no texture of its own; it takes the
    // running colour and adds the constant factor.
    Stage(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    Stage(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    Stage(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    Stage(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    DrawTexturedRect(0, 0, 100, 100, 0xff80ffff);  // diffuse (128, 255, 255)
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    ExpectNear(At(ReadBack(), 50, 50), {200 * 128 / 255 + 20, 100 + 30, 50 + 40}, 2, "texture x diffuse + factor");
    psDevice->pFuncs->SetTexture(psDevice, 0, nullptr);
    psTexture->pFuncs->Release(psTexture);
}

// One pass for stage chains the combiners draw as Direct3D defines them; a refusal for
// operations they would only approximate, arguments they lack and too many stages.
TEST_F(GlDeviceTest, ValidateDeviceJudgesTheStageChain) {
    D3DCAPS8 sCaps;
    ASSERT_EQ(psDevice->pFuncs->GetDeviceCaps(psDevice, &sCaps), D3D_OK);
    // Multiply-add depends on what the OpenGL driver offers. The expected answer is taken from the
    // device's own caps, so the test checks that the caps and ValidateDevice agree, whichever way
    // the driver goes.
    const bool bMultiplyAdd = (sCaps.TextureOpCaps & D3DTEXOPCAPS_MULTIPLYADD) != 0;
    // A row changes the colour operation and first argument of stage 1 and the alpha operation of
    // stage 0; the loop keeps the rest fixed. iExpected names the error as well, so a refusal for
    // a colour operation is told apart from one for an alpha operation.
    struct Case {
        const char* pszName;
        uint32_t uStage1Op;
        uint32_t uStage1Arg1;
        uint32_t uStage0AlphaOp;
        int32_t iExpected;
    } asCases[] = {
        {"modulate then add", D3DTOP_ADD, D3DTA_TEXTURE, D3DTOP_SELECTARG1, D3D_OK},
        {"blend by texture alpha", D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTOP_DISABLE, D3D_OK},
        {"multiply-add", D3DTOP_MULTIPLYADD, D3DTA_TEXTURE, D3DTOP_SELECTARG1,
         bMultiplyAdd ? D3D_OK : D3DERR_UNSUPPORTEDCOLOROPERATION},
        {"bump environment map", D3DTOP_BUMPENVMAP, D3DTA_TEXTURE, D3DTOP_SELECTARG1, D3DERR_UNSUPPORTEDCOLOROPERATION},
        {"smooth add (approximated)", D3DTOP_ADDSMOOTH, D3DTA_TEXTURE, D3DTOP_SELECTARG1,
         D3DERR_UNSUPPORTEDCOLOROPERATION},
        {"temporary register", D3DTOP_MODULATE, D3DTA_TEMP, D3DTOP_SELECTARG1, D3DERR_UNSUPPORTEDCOLOROPERATION},
        {"dot product in alpha", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_DOTPRODUCT3, D3DERR_UNSUPPORTEDALPHAOPERATION},
    };
    // The stages are written in full for each row, since a setting left from the row before could
    // change the verdict. Disabling the colour operation of stage 2 marks the end of the chain.
    for (const Case& c : asCases) {
        Stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        Stage(0, D3DTSS_ALPHAOP, c.uStage0AlphaOp);
        Stage(1, D3DTSS_COLOROP, c.uStage1Op);
        Stage(1, D3DTSS_COLORARG1, c.uStage1Arg1);
        Stage(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        // Argument 0 is the third operand, which the two-operand operations do not read. It
        // matters for multiply-add, where it has to name something the device can supply.
        Stage(1, D3DTSS_COLORARG0, D3DTA_CURRENT);
        Stage(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
        uint32_t uPasses = 0;
        const int32_t iResult = psDevice->pFuncs->ValidateDevice(psDevice, &uPasses);
        EXPECT_EQ(iResult, c.iExpected) << c.pszName;
        // The pass count is checked where the chain was accepted; after a refusal the test asks
        // nothing of it.
        if (iResult == D3D_OK) {
            EXPECT_EQ(uPasses, 1u) << c.pszName;
        }
    }
    // Every unit the context has, and one more.
    Stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    // The last row left a dot product in the alpha of stage 0, a reason for refusal of its own, so
    // that was reset first. The loop then fills the units the caps report. With 4 units, stages 0
    // to 3 are in use here and stage 4 below is the one too many.
    for (uint32_t uStage = 0; uStage < sCaps.MaxTextureBlendStages && uStage + 1 < D3DTSS_STAGES; uStage++) {
        Stage(uStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
        Stage(uStage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    }
    // If the device reports as many units as Direct3D has stages, there is no further stage to set
    // and the refusal cannot be provoked, so this part is left out.
    if (sCaps.MaxTextureBlendStages < D3DTSS_STAGES) {
        Stage(sCaps.MaxTextureBlendStages, D3DTSS_COLOROP, D3DTOP_MODULATE);
        uint32_t uPasses = 0;
        EXPECT_EQ(psDevice->pFuncs->ValidateDevice(psDevice, &uPasses), D3DERR_TOOMANYOPERATIONS);
    }
}

// The device runs vertex and pixel programs: it reports vs.1.1 with at least 96 constants
// and ps.1.0, whatever the profile said before.
TEST_F(GlDeviceTest, ShadersAreOffered) {
    D3DCAPS8 sCaps;
    ASSERT_EQ(psD3D->pFuncs->GetDeviceCaps(psD3D, 0, D3DDEVTYPE_HAL, &sCaps), D3D_OK);
    // The upper half of the word marks the kind of program, and the lower half holds the major and
    // minor version: 1.1 reads as 0x0101 and 1.0 as 0x0100. These caps are asked of psD3D, the way
    // a program asks before it has a device.
    EXPECT_EQ(sCaps.VertexShaderVersion & 0xffff, 0x101u);
    EXPECT_GE(sCaps.MaxVertexShaderConst, 96u);
    EXPECT_EQ(sCaps.PixelShaderVersion & 0xffff, 0x100u);
}

// Fills a 4 by 4 texture with one repeated texel for each format, so that neither the filter nor
// the exact sample position can affect the colour. What remains under test is the conversion:
// channel order, and the widening of short channels, where 31 of 31 becomes 255 and 8 of 15
// becomes 0x88.
TEST_F(GlDeviceTest, EveryTextureFormatSamplesItsTexels) {
    struct Case {
        D3DFORMAT eFormat;
        uint8_t auTexel[8];  // one texel (one 4x4 block for DXT1), little-endian
        S_GlRgb sWant;
    };
    // The X formats have their unused bits at zero on purpose where alpha would be. Blending and
    // alpha test are off, so the colour has to arrive regardless.
    const Case kCases[] = {
        {D3DFMT_A8R8G8B8, {0x99, 0x66, 0x33, 0xff}, {0x33, 0x66, 0x99}},
        {D3DFMT_X8R8G8B8, {0x99, 0x66, 0x33, 0x00}, {0x33, 0x66, 0x99}},
        {D3DFMT_R5G6B5, {0xe0, 0xff}, {255, 255, 0}},           // r 31, g 63, b 0
        {D3DFMT_A1R5G5B5, {0xe0, 0x83}, {0, 255, 0}},           // a 1, g 31
        {D3DFMT_X1R5G5B5, {0x1f, 0x7c}, {255, 0, 255}},         // r 31, b 31
        {D3DFMT_A4R4G4B4, {0x4f, 0xf8}, {0x88, 0x44, 0xff}},    // a f, r 8, g 4, b f
        {D3DFMT_L8, {0x80}, {128, 128, 128}},
        {D3DFMT_P8, {3}, {10, 200, 90}},
        {D3DFMT_DXT1, {0x00, 0xf8, 0x00, 0x00, 0, 0, 0, 0}, {255, 0, 0}},  // colour 0 red everywhere
    };
    // Just entry 3, the index used by the P8 row, has a colour. Any other entry is black, so a
    // wrong index cannot pass by luck. The palette is set and made current before the loop because
    // a P8 texel has no colour without it.
    D3DPALETTEENTRY asPalette[256] = {};
    asPalette[3] = {10, 200, 90, 0xff};
    ASSERT_EQ(psDevice->pFuncs->SetPaletteEntries(psDevice, 0, asPalette), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->SetCurrentTexturePalette(psDevice, 0), D3D_OK);
    Set(D3DRS_LIGHTING, 0);
    Stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    for (const Case& c : kCases) {
        const uint32_t uBits = PlatD3DFormatBitsPerPixel(c.eFormat);
        std::vector<uint8_t> auTexels(PlatD3DFormatSurfaceSize(c.eFormat, 4, 4));
        // A compressed format has no whole texel to repeat, so its unit is the 8-byte DXT1 block,
        // which covers the 4 by 4 texture in one copy. For R5G6B5 the unit is 2 bytes and the loop
        // makes 16 copies into 32 bytes. The condition stops before a unit that would not fit.
        const uint32_t uTexelBytes = PlatD3DFormatIsCompressed(c.eFormat) ? 8 : uBits / 8;
        for (size_t i = 0; i + uTexelBytes <= auTexels.size(); i += uTexelBytes) {
            memcpy(&auTexels[i], c.auTexel, uTexelBytes);
        }
        IDirect3DTexture8* psTexture = MakeTexture(4, 4, c.eFormat, auTexels.data(), (uint32_t)auTexels.size());
        ASSERT_NE(psTexture, nullptr) << PlatD3DFormatName(c.eFormat);
        ExpectNear(SampleSquare(psTexture, 0xff000000), c.sWant, 2, PlatD3DFormatName(c.eFormat));
        psTexture->pFuncs->Release(psTexture);
    }
}

// Position and one coordinate pair for untransformed draws with D3DFVF_XYZ | D3DFVF_TEX1. There is
// no colour, so the stage has to select the texture.
struct S_GlTestUvVertex {
    float x, y, z;
    float u, v;
};

// The matrix adds 0.5 to u. At a quarter of the width u goes from 0.25 to 0.75, the green texel;
// at three quarters it goes from 0.75 to 1.25, which wraps to 0.25, the red one. The two halves
// thus change places.
TEST_F(GlDeviceTest, TextureTransformMovesTwoComponentCoordinates) {
    Clear(0xff000000);
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    const uint32_t auTexels[2] = {0xffff0000, 0xff00ff00};  // red | green
    IDirect3DTexture8* psTexture = MakeTexture(2, 1, D3DFMT_A8R8G8B8, auTexels, sizeof auTexels);
    ASSERT_NE(psTexture, nullptr);
    ASSERT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, psTexture), D3D_OK);
    Stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Wrapping is what brings coordinates above 1 back to the left texel. Clamped, the right half
    // would stay green and the second probe would fail.
    Stage(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    // The transform is off until this flag is set. COUNT2 says that two components of the result
    // are used as coordinates.
    Stage(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    // A two-component coordinate is moved by the third row: u + 0.5 swaps the halves.
    D3DMATRIX sShift = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0.5f, 0, 1, 0}, {0, 0, 0, 1}}};
    ASSERT_EQ(psDevice->pFuncs->SetTransform(psDevice, D3DTS_TEXTURE0, &sShift), D3D_OK);
    const S_GlTestUvVertex asQuad[4] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZ | D3DFVF_TEX1), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    const std::vector<uint32_t> auPixels = ReadBack();
    ExpectNear(At(auPixels, kWidth / 4, kHeight / 2), {0, 255, 0}, 0, "left half now green");
    ExpectNear(At(auPixels, kWidth * 3 / 4, kHeight / 2), {255, 0, 0}, 0, "right half now red");
    psDevice->pFuncs->SetTexture(psDevice, 0, nullptr);
    psTexture->pFuncs->Release(psTexture);
}

// OpenGL counts texture rows from the bottom and Direct3D from the top, so a texture that was
// drawn into can come out upside down when sampled. The test paints the upper half green and the
// lower half blue, then looks for that order on the back buffer. On the way it covers indexed
// drawing with a base vertex.
TEST_F(GlDeviceTest, RenderTargetTextureIsSampledTheRightWayUp) {
    IDirect3DTexture8* psTarget = nullptr;
    ASSERT_EQ(psDevice->pFuncs->CreateTexture(psDevice, 64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                              D3DPOOL_DEFAULT, &psTarget),
              D3D_OK);
    IDirect3DSurface8* psLevel = nullptr;
    ASSERT_EQ(psTarget->pFuncs->GetSurfaceLevel(psTarget, 0, &psLevel), D3D_OK);
    IDirect3DSurface8* psBack = nullptr;
    IDirect3DSurface8* psDepth = nullptr;
    // The back buffer and its depth surface are fetched before the target changes, because they
    // are needed to switch back. Both calls hand out references, released at the end of the test.
    ASSERT_EQ(psDevice->pFuncs->GetRenderTarget(psDevice, &psBack), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->GetDepthStencilSurface(psDevice, &psDepth), D3D_OK);
    Set(D3DRS_LIGHTING, 0);
    // Into the texture: green over the top half, blue below, drawn from a vertex buffer
    // through an index buffer with a base vertex.
    ASSERT_EQ(psDevice->pFuncs->SetRenderTarget(psDevice, psLevel, nullptr), D3D_OK);
    // Called on the device directly, not through Clear: the texture was bound with no
    // depth-stencil surface, so colour is the one thing there is to clear.
    ASSERT_EQ(psDevice->pFuncs->Clear(psDevice, 0, nullptr, D3DCLEAR_TARGET, 0xff0000ff, 1.0f, 0), D3D_OK);
    IDirect3DVertexBuffer8* psVertices = nullptr;
    ASSERT_EQ(psDevice->pFuncs->CreateVertexBuffer(psDevice, 6 * sizeof(S_GlTestRhwVertex), D3DUSAGE_WRITEONLY,
                                                   kGlRhwFvf, D3DPOOL_MANAGED, &psVertices),
              D3D_OK);
    uint8_t* pData = nullptr;
    ASSERT_EQ(psVertices->pFuncs->Lock(psVertices, 0, 0, &pData, 0), D3D_OK);
    // Vertices 2 to 5 form the green rectangle over rows 0 to 31. The two leading ones are all
    // zero, so a draw that ignored the base vertex would produce degenerate triangles and leave
    // the texture blue.
    const S_GlTestRhwVertex asTop[6] = {{0, 0, 0, 1, 0},  {0, 0, 0, 1, 0},  // two unused vertices before the base
                                        {0, 0, 0.5f, 1, 0xff00ff00},  {64, 0, 0.5f, 1, 0xff00ff00},
                                        {0, 32, 0.5f, 1, 0xff00ff00}, {64, 32, 0.5f, 1, 0xff00ff00}};
    memcpy(pData, asTop, sizeof asTop);
    psVertices->pFuncs->Unlock(psVertices);
    IDirect3DIndexBuffer8* psIndices = nullptr;
    ASSERT_EQ(psDevice->pFuncs->CreateIndexBuffer(psDevice, 6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &psIndices),
              D3D_OK);
    ASSERT_EQ(psIndices->pFuncs->Lock(psIndices, 0, 0, &pData, 0), D3D_OK);
    // Both triangles are clockwise on the screen, 0-1-2 and 2-1-3, so they survive the default
    // culling.
    const uint16_t auIndices[6] = {0, 1, 2, 2, 1, 3};
    memcpy(pData, auIndices, sizeof auIndices);
    psIndices->pFuncs->Unlock(psIndices);
    ASSERT_EQ(psDevice->pFuncs->SetStreamSource(psDevice, 0, psVertices, sizeof(S_GlTestRhwVertex)), D3D_OK);
    // In Direct3D 8 the base vertex belongs to SetIndices, not to the draw. With 2 here, index 0
    // reads vertex 2 and index 3 reads vertex 5, the last one in the buffer.
    ASSERT_EQ(psDevice->pFuncs->SetIndices(psDevice, psIndices, 2), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, kGlRhwFvf), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    // The arguments are the smallest index, the number of vertices spanned, the first index and
    // the number of triangles. The first two are relative to the base vertex.
    ASSERT_EQ(psDevice->pFuncs->DrawIndexedPrimitive(psDevice, D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    // An index past the end of the vertex buffer is refused and draws nothing.
    ASSERT_EQ(psIndices->pFuncs->Lock(psIndices, 0, 0, &pData, 0), D3D_OK);
    // Index 4 plus the base of 2 is vertex 6, while the buffer holds 0 to 5. The draw's own
    // arguments are unchanged, so the device has to look at the indices themselves to find it.
    const uint16_t auBad[6] = {0, 1, 2, 2, 1, 4};
    memcpy(pData, auBad, sizeof auBad);
    psIndices->pFuncs->Unlock(psIndices);
    EXPECT_EQ(psDevice->pFuncs->DrawIndexedPrimitive(psDevice, D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    // The device's references to the buffers go first, so that the two releases below can free
    // them.
    psDevice->pFuncs->SetStreamSource(psDevice, 0, nullptr, 0);
    psDevice->pFuncs->SetIndices(psDevice, nullptr, 0);
    psVertices->pFuncs->Release(psVertices);
    psIndices->pFuncs->Release(psIndices);

    // Onto the back buffer: the texture's top row lands at the quad's top.
    ASSERT_EQ(psDevice->pFuncs->SetRenderTarget(psDevice, psBack, psDepth), D3D_OK);
    Clear(0xff000000);
    ASSERT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, psTarget), D3D_OK);
    Stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    DrawTexturedRect(0, 0, 64, 64, 0xffffffff);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    const std::vector<uint32_t> auPixels = ReadBack();
    // Row 8 is within the upper 32 rows of the square and row 56 within the lower 32. A flipped
    // texture would swap the two colours.
    ExpectNear(At(auPixels, 32, 8), {0, 255, 0}, 0, "top half");
    ExpectNear(At(auPixels, 32, 56), {0, 0, 255}, 0, "bottom half");
    psDevice->pFuncs->SetTexture(psDevice, 0, nullptr);
    psLevel->pFuncs->Release(psLevel);
    psTarget->pFuncs->Release(psTarget);
    psBack->pFuncs->Release(psBack);
    psDepth->pFuncs->Release(psDepth);
}

// Managed resources survive a device reset in Direct3D, so the texture is made once and its
// contents have to return without being written again. Both rounds go through the same lambda and
// expect the exact texel, 0x20, 0xc0, 0x40.
TEST_F(GlDeviceTest, ManagedTextureDrawsAgainAfterLossAndReset) {
    const uint32_t uTexel = 0xff20c040;
    IDirect3DTexture8* psTexture = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &uTexel, sizeof uTexel);
    ASSERT_NE(psTexture, nullptr);
    // Sets up all it needs on each call, since a reset puts the render and stage states back to
    // their defaults. It also unbinds the texture at the end, so that no binding is open when the
    // device is lost.
    auto Draw = [&]() {
        Set(D3DRS_LIGHTING, 0);
        Stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        ASSERT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, psTexture), D3D_OK);
        Clear(0xff000000);
        ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
        DrawTexturedRect(0, 0, 32, 32, 0xffffffff);
        ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
        ExpectNear(At(ReadBack(), 16, 16), {0x20, 0xc0, 0x40}, 0, "texel");
        ASSERT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, nullptr), D3D_OK);
    };
    Draw();
    ASSERT_EQ(psDevice->pFuncs->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // With 1 given here, Present reports the loss, the first TestCooperativeLevel still says lost,
    // and the second says the device is ready to be reset. The three expectations below follow
    // that order, so moving or adding a call changes the answers.
    PlatNullDeviceSimulateLost(1);
    EXPECT_EQ(psDevice->pFuncs->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(psDevice->pFuncs->TestCooperativeLevel(psDevice), D3DERR_DEVICELOST);
    EXPECT_EQ(psDevice->pFuncs->TestCooperativeLevel(psDevice), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS sParams = {};
    sParams.BackBufferWidth = kWidth;
    sParams.BackBufferHeight = kHeight;
    sParams.BackBufferFormat = D3DFMT_X8R8G8B8;
    // Not the swap effect the fixture started with, so the reset also has to accept a changed
    // parameter. The size stays the same because ReadBack depends on it.
    sParams.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
    sParams.Windowed = 1;
    sParams.EnableAutoDepthStencil = 1;
    sParams.AutoDepthStencilFormat = D3DFMT_D24S8;
    // The texture is still held at this point. That is allowed for the managed pool; resources in
    // the default pool have to be released before a reset.
    ASSERT_EQ(psDevice->pFuncs->Reset(psDevice, &sParams), D3D_OK);
    EXPECT_EQ(psDevice->pFuncs->TestCooperativeLevel(psDevice), D3D_OK);
    Draw();
    EXPECT_EQ(psDevice->pFuncs->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3D_OK);
    psTexture->pFuncs->Release(psTexture);
}

// Presents two frames, one without the snapshot variable and one with it, and reads the file byte
// by byte. Since the variable is set after the device exists, it has to be looked up at the time
// of the Present.
TEST_F(GlDeviceTest, SnapshotHoldsThePresentedFrame) {
    const std::string sPath = "gl_device_snapshot.ppm";
    // A file left by an earlier run would make the check for no file fail.
    remove(sPath.c_str());
    Clear(0xff385619);
    ASSERT_EQ(psDevice->pFuncs->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3D_OK);
    FILE* pNone = fopen(sPath.c_str(), "rb");
    EXPECT_EQ(pNone, nullptr) << "nothing is written without the variable";
    if (pNone) fclose(pNone);
    setenv(kPlatDeviceEnvSnapshot, sPath.c_str(), 1);
    const D3DRECT sCorner = {0, 0, 1, 1};
    // Recolours one pixel, the top-left corner, since the rectangle's right and bottom edges are
    // not included. The rest of the frame still comes from the first clear, so the test relies on
    // the back buffer keeping its contents across the Present. Two colours make it possible to
    // tell the first pixel of the file from the last.
    ASSERT_EQ(psDevice->pFuncs->Clear(psDevice, 1, &sCorner, D3DCLEAR_TARGET, 0xffff8000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Switched off straight after the Present, so that later frames in this process write no file.
    unsetenv(kPlatDeviceEnvSnapshot);
    FILE* pFile = fopen(sPath.c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    char szHeader[32] = {};
    // The header is read line by line with fgets, which stops after each newline. After the third
    // line the file position is at the first byte of pixel data, where fread takes over.
    ASSERT_NE(fgets(szHeader, sizeof szHeader, pFile), nullptr);
    EXPECT_STREQ(szHeader, "P6\n");
    ASSERT_NE(fgets(szHeader, sizeof szHeader, pFile), nullptr);
    EXPECT_STREQ(szHeader, "320 240\n");
    ASSERT_NE(fgets(szHeader, sizeof szHeader, pFile), nullptr);
    EXPECT_STREQ(szHeader, "255\n");
    // Three bytes per pixel with no padding: 320 x 240 x 3 = 230400.
    std::vector<uint8_t> auRgb(kWidth * kHeight * 3);
    ASSERT_EQ(fread(auRgb.data(), 1, auRgb.size(), pFile), auRgb.size());
    fclose(pFile);
    EXPECT_EQ(auRgb[0], 255);  // the top-left pixel comes first
    EXPECT_EQ(auRgb[1], 128);
    EXPECT_EQ(auRgb[2], 0);
    // The last three bytes are the bottom-right pixel, which still has the colour of the first
    // clear. Together with the corner pixel at the start this fixes the row order as top-down.
    const size_t uLast = auRgb.size() - 3;
    EXPECT_EQ(auRgb[uLast], 56);
    EXPECT_EQ(auRgb[uLast + 1], 86);
    EXPECT_EQ(auRgb[uLast + 2], 25);
    remove(sPath.c_str());
}

// Two overlapping squares, the second behind the first where they overlap: every pixel of
// both is rasterised, but only the first square and the uncovered part of the second pass
// the depth test. Counted only while counting is on, split by section, one frame a present.
TEST_F(GlDeviceTest, PixelCountsSeeOverdrawBySection) {
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    // Depth testing is stated outright because the expected counts rest on it: the hidden half of
    // the far square has to be rejected.
    Set(D3DRS_ZENABLE, D3DZB_TRUE);
    Set(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    // The counters are not tied to this test's device as far as the calls go, which take no
    // device, so they are emptied before the first frame and again at the end.
    PlatGlDeviceStatsClear();
    Clear(0xff000000);
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    DrawRect(0, 0, 64, 64, 0xffffffff);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3D_OK);
    S_PlatGlStats sStats;
    PlatGlDeviceGetStats(&sStats);
    EXPECT_EQ(sStats.uFrames, 0u) << "nothing is counted unless asked for";

    // Counting starts before the clear, which is why the clear gets a section of its own ahead of
    // the named ones. A section name applies to the draws that come after it.
    PlatGlDeviceStatsEnable(1);
    Clear(0xff000000);
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    PlatGlDeviceStatsSection("near");
    DrawRect(0, 0, 64, 64, 0xffffffff);  // z 0.5
    PlatGlDeviceStatsSection("far");
    // This square spans columns 32 to 95 at depth 0.75. Columns 32 to 63 lie behind the near
    // square at 0.5 and fail the depth test, so 32 x 64 = 2048 samples pass. The near square
    // passes 64 x 64 = 4096, which makes 6144 for the frame.
    const S_GlTestRhwVertex asFar[4] = {{32, 0, 0.75f, 1.0f, 0xff0000ff},
                                        {96, 0, 0.75f, 1.0f, 0xff0000ff},
                                        {32, 64, 0.75f, 1.0f, 0xff0000ff},
                                        {96, 64, 0.75f, 1.0f, 0xff0000ff}};
    ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asFar, sizeof asFar[0]), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    // Present ends the frame, and the count of frames goes up by it.
    ASSERT_EQ(psDevice->pFuncs->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3D_OK);
    PlatGlDeviceStatsEnable(0);
    // The numbers are taken into sStats before the counters are emptied, and the checks below read
    // them from there.
    PlatGlDeviceGetStats(&sStats);
    PlatGlDeviceStatsClear();
    EXPECT_EQ(sStats.uFrames, 1u);
    EXPECT_EQ(sStats.uScreenPixels, (uint64_t)kWidth * kHeight);
    EXPECT_EQ(sStats.uSamplesPassed, 64u * 64u + 32u * 64u);
    ASSERT_EQ(sStats.uSections, 3u);  // the clear's own, then the two named
    EXPECT_STREQ(sStats.asSections[1].szName, "near");
    EXPECT_EQ(sStats.asSections[1].uSamplesPassed, 64u * 64u);
    EXPECT_STREQ(sStats.asSections[2].szName, "far");
    EXPECT_EQ(sStats.asSections[2].uSamplesPassed, 32u * 64u);
    // Zero is taken to mean that the driver gives no fragment count, so those checks are left out.
    // Where there is a count, it is compared with a lower bound, because a driver may shade extra
    // fragments along edges.
    if (sStats.uFragmentsShaded != 0) {
        // The driver counts the far square's hidden half as rasterised too.
        EXPECT_GE(sStats.asSections[2].uFragmentsShaded, 64u * 64u);
        EXPECT_GE(sStats.uFragmentsShaded, 2u * 64u * 64u);
    }
}

// The texture is written once and not locked again. Any change of colour must therefore come from
// the palette, which means a device that expands the indices to colours has to notice both a
// switch of palette and a rewrite of the current one.
TEST_F(GlDeviceTest, PalettedTextureFollowsThePalette) {
    const uint8_t auIndices[4] = {7, 7, 7, 7};
    IDirect3DTexture8* psTexture = MakeTexture(2, 2, D3DFMT_P8, auIndices, sizeof auIndices);
    ASSERT_NE(psTexture, nullptr);
    Set(D3DRS_LIGHTING, 0);
    Stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ASSERT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, psTexture), D3D_OK);
    D3DPALETTEENTRY asPalette[256] = {};
    // Drawn in order, these go to palette 0, to palette 1, and to palette 1 again. The third round
    // is the case where the palette number stays the same and just its entries change.
    const S_GlRgb kColours[3] = {{200, 10, 10}, {10, 200, 10}, {10, 10, 200}};
    for (uint32_t i = 0; i < 3; i++) {
        // Palettes 0 and 1 in turn, the second rewritten in place.
        const uint32_t uPalette = i == 0 ? 0 : 1;
        // All four texels hold index 7, so this one entry decides the colour of the whole square.
        asPalette[7] = {(uint8_t)kColours[i].r, (uint8_t)kColours[i].g, (uint8_t)kColours[i].b, 0xff};
        ASSERT_EQ(psDevice->pFuncs->SetPaletteEntries(psDevice, uPalette, asPalette), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->SetCurrentTexturePalette(psDevice, uPalette), D3D_OK);
        Clear(0xff000000);
        ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
        DrawTexturedRect(0, 0, 16, 16, 0xffffffff);
        ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
        ExpectNear(At(ReadBack(), 8, 8), kColours[i], 0, "palette colour");
    }
    // Palette 0 chosen again, unchanged since: its colour comes back.
    ASSERT_EQ(psDevice->pFuncs->SetCurrentTexturePalette(psDevice, 0), D3D_OK);
    Clear(0xff000000);
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    DrawTexturedRect(0, 0, 16, 16, 0xffffffff);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    // Palette 0 was not written since the first round, so its colour shows that the two palettes
    // are kept apart and that the rewrite of palette 1 did not reach it.
    ExpectNear(At(ReadBack(), 8, 8), kColours[0], 0, "first palette chosen again");
    psDevice->pFuncs->SetTexture(psDevice, 0, nullptr);
    psTexture->pFuncs->Release(psTexture);
}

// The faces are numbered +x, -x, +y, -y, +z, -z, as Direct3D orders them, and each has its own
// colour. A face put in the wrong place or a direction with the wrong sign then gives a different
// colour at the probe.
TEST_F(GlDeviceTest, CubeTextureLookedUpByCameraSpaceNormals) {
    IDirect3DCubeTexture8* psCube = nullptr;
    ASSERT_EQ(psDevice->pFuncs->CreateCubeTexture(psDevice, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &psCube), D3D_OK);
    const uint32_t kFaceColours[6] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffff00, 0xff00ffff, 0xffff00ff};
    for (uint32_t uFace = 0; uFace < 6; uFace++) {
        D3DLOCKED_RECT sLocked = {};
        ASSERT_EQ(psCube->pFuncs->LockRect(psCube, uFace, 0, &sLocked, nullptr, 0), D3D_OK);
        // Writes the 16 texels as one run, which takes the four rows of the face to follow each
        // other without padding. The face has one colour, so the order within it does not matter.
        for (uint32_t i = 0; i < 16; i++) ((uint32_t*)sLocked.pBits)[i] = kFaceColours[uFace];
        ASSERT_EQ(psCube->pFuncs->UnlockRect(psCube, uFace, 0), D3D_OK);
    }
    Clear(0xff000000);
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, psCube), D3D_OK);
    Stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // The lookup direction is made from the vertex normal in camera space; the vertices carry no
    // texture coordinates. With the default view matrix, camera space is the same as the space the
    // normals are given in.
    Stage(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
    // The left quad faces the camera (normal towards -z), the right one faces up (+y).
    const S_GlTestLitVertex asQuads[8] = {{-1, 1, 0.5f, 0, 0, -1},   {0, 1, 0.5f, 0, 0, -1},
                                          {-1, -1, 0.5f, 0, 0, -1},  {0, -1, 0.5f, 0, 0, -1},
                                          {0.1f, 1, 0.5f, 0, 1, 0},  {1, 1, 0.5f, 0, 1, 0},
                                          {0.1f, -1, 0.5f, 0, 1, 0}, {1, -1, 0.5f, 0, 1, 0}};
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZ | D3DFVF_NORMAL), D3D_OK);
    // The quads are drawn with two calls, since one strip over all eight vertices would add
    // triangles joining them.
    ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuads, sizeof asQuads[0]), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuads + 4, sizeof asQuads[0]),
              D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    const std::vector<uint32_t> auPixels = ReadBack();
    // The normal (0, 0, -1) looks up face 5, magenta, and (0, 1, 0) looks up face 2, blue. The
    // probes at columns 80 and 240 fall inside the left and right quads.
    ExpectNear(At(auPixels, kWidth / 4, kHeight / 2), {255, 0, 255}, 0, "negative z face");
    ExpectNear(At(auPixels, kWidth * 3 / 4, kHeight / 2), {0, 0, 255}, 0, "positive y face");
    psDevice->pFuncs->SetTexture(psDevice, 0, nullptr);
    psCube->pFuncs->Release(psCube);
}

// The specular colour follows the diffuse, the order the format flags demand. Its alpha byte is
// the fog factor for pre-transformed vertices.
struct S_GlTestSpecularVertex {
    float x, y, z, rhw;
    uint32_t uDiffuse, uSpecular;
};

// Pre-transformed vertices carry their vertex fog in the specular alpha (255: no fog).
TEST_F(GlDeviceTest, PretransformedVerticesFogBySpecularAlpha) {
    Clear(0xff000000);
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_FOGENABLE, 1);
    // Fog start and end are left alone here: the vertices bring a finished fog factor, so no
    // distance enters the result.
    Set(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    Set(D3DRS_FOGCOLOR, 0xff0000ff);
    // An alpha of 0xff keeps the quad's own colour in full. With 0x80 the share is 128/255, so red
    // is 128 and the blue fog gives the remaining 127.
    const uint32_t kAlphas[2] = {0xff000000, 0x80000000};
    for (uint32_t i = 0; i < 2; i++) {
        // The two squares are drawn at columns 0 to 49 and 100 to 149, so both fit in one frame
        // and one read back serves both checks.
        const float x1 = 100.0f * i, x2 = x1 + 50.0f;
        const S_GlTestSpecularVertex asQuad[4] = {{x1, 0, 0.5f, 1, 0xffff0000, kAlphas[i]},
                                                  {x2, 0, 0.5f, 1, 0xffff0000, kAlphas[i]},
                                                  {x1, 50, 0.5f, 1, 0xffff0000, kAlphas[i]},
                                                  {x2, 50, 0.5f, 1, 0xffff0000, kAlphas[i]}};
        ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    }
    const std::vector<uint32_t> auPixels = ReadBack();
    ExpectNear(At(auPixels, 25, 25), {255, 0, 0}, 0, "no fog");
    ExpectNear(At(auPixels, 125, 25), {128, 0, 127}, 2, "half fog");
}

// Reads a presented frame's snapshot: every pixel as R, G, B, rows top-down.
static std::vector<uint8_t> GlTestPresentAndRead(IDirect3DDevice8* psDevice, const char* pszPath) {
    // The variable is set around a single Present, so exactly this frame is written. Reading the
    // presented frame from a file also works for a device whose back buffer cannot be locked.
    setenv(kPlatDeviceEnvSnapshot, pszPath, 1);
    EXPECT_EQ(psDevice->pFuncs->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3D_OK);
    unsetenv(kPlatDeviceEnvSnapshot);
    std::vector<uint8_t> auRgb;
    FILE* pFile = fopen(pszPath, "rb");
    if (!pFile) return auRgb;
    unsigned uWidth = 0, uHeight = 0, uMax = 0;
    // The format ends at the last number, and fgetc then takes the one newline after it. A space
    // at the end of the format would skip all white space, including pixel bytes that happen to
    // have such values, and shift the data.
    if (fscanf(pFile, "P6 %u %u %u", &uWidth, &uHeight, &uMax) == 3 && fgetc(pFile) == '\n') {
        auRgb.resize((size_t)uWidth * uHeight * 3);
        // A short file gives an empty result instead of a partly filled one, so a caller needs to
        // check just the size.
        if (fread(auRgb.data(), 1, auRgb.size(), pFile) != auRgb.size()) auRgb.clear();
    }
    fclose(pFile);
    remove(pszPath);
    return auRgb;
}

TEST_F(GlDeviceTest, MultisampledBackBufferSmoothsEdges) {
    // The fixture's device has no multisampling, so it makes way for a new one. The pointer is set
    // to null at once: if the test is skipped below, TearDown must not release the old device a
    // second time.
    psDevice->pFuncs->Release(psDevice);
    psDevice = nullptr;
    D3DPRESENT_PARAMETERS sParams = {};
    sParams.BackBufferWidth = kWidth;
    sParams.BackBufferHeight = kHeight;
    sParams.BackBufferFormat = D3DFMT_X8R8G8B8;
    sParams.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES;
    // Direct3D allows a multisampled back buffer with the DISCARD swap effect alone.
    sParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    sParams.Windowed = 1;
    sParams.EnableAutoDepthStencil = 1;
    sParams.AutoDepthStencilFormat = D3DFMT_D24S8;
    if (psD3D->pFuncs->CheckDeviceMultiSampleType(psD3D, 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 1,
                                                  D3DMULTISAMPLE_4_SAMPLES) != D3D_OK) {
        TV_SKIP_WITHOUT("4-sample drawing in its OpenGL");
    }
    ASSERT_EQ(psD3D->pFuncs->CreateDevice(psD3D, 0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                          &sParams, &psDevice),
              D3D_OK);
    Clear(0xff000000);
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    // A triangle whose long edge runs diagonally through pixel centres' neighbourhoods.
    const S_GlTestRhwVertex asTriangle[3] = {{10, 10, 0.5f, 1, 0xffffffff}, {210, 10, 0.5f, 1, 0xffffffff},
                                             {10, 110, 0.5f, 1, 0xffffffff}};
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, kGlRhwFvf), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLELIST, 1, asTriangle, sizeof asTriangle[0]),
              D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    const std::vector<uint8_t> auRgb = GlTestPresentAndRead(psDevice, "gl_device_multisample.ppm");
    ASSERT_EQ(auRgb.size(), (size_t)kWidth * kHeight * 3);
    // The index is (y * kWidth + x) * 3, the red byte of a pixel: (30, 30) is well inside the
    // triangle and (300, 200) well outside. Both have to be pure, since smoothing may change edges
    // and nothing else.
    EXPECT_EQ(auRgb[(30 * kWidth + 30) * 3], 255) << "inside";
    EXPECT_EQ(auRgb[(200 * kWidth + 300) * 3], 0) << "outside";
    int iPartial = 0;
    for (uint32_t y = 10; y < 110; y++) {
        for (uint32_t x = 10; x < 210; x++) {
            const uint8_t u = auRgb[(y * kWidth + x) * 3];
            // Adds 1 for a pixel that is neither black nor white. The long edge crosses 200
            // columns and 100 rows, so many pixels are partly covered and more than 50 is a modest
            // demand. Without multisampling a pixel is either drawn or not, and the count would be
            // 0.
            iPartial += u > 0 && u < 255;
        }
    }
    EXPECT_GT(iPartial, 50) << "the edge is blended";
    // The back buffer of a multisampled device is not lockable.
    IDirect3DSurface8* psBack = nullptr;
    ASSERT_EQ(psDevice->pFuncs->GetBackBuffer(psDevice, 0, D3DBACKBUFFER_TYPE_MONO, &psBack), D3D_OK);
    D3DLOCKED_RECT sLocked = {};
    // Refused even for reading, which is why this test gets its pixels from a snapshot. As the
    // lock failed there is nothing to unlock; the surface itself still has to be released.
    EXPECT_EQ(psBack->pFuncs->LockRect(psBack, 0, 0, &sLocked, nullptr, 0), D3DERR_INVALIDCALL);
    psBack->pFuncs->Release(psBack);
}

}  // namespace

namespace {

// A lit vertex with a bone index pair that the program turns into a register.
struct S_GlTestShaderVertex {
    float x, y, z;
    float nx, ny, nz;
    // The program reads the first of the pair as an offset from c9: with 3 here it takes its
    // material colour from c12. The fixed-function draw uses the same array and steps over these 4
    // bytes through the stride.
    int16_t aiBone[2];
};

// A short form for the common operands: the register as it is, with an optional swizzle and
// negation. It has no way to ask for relative addressing, so operands that need it call
// PlatShaderSrc directly.
constexpr uint32_t Src(E_PlatShaderFile eFile, uint32_t i, uint32_t uSwizzle = PLAT_SWIZZLE_XYZW, bool bNeg = false) {
    return PlatShaderSrc(eFile, i, uSwizzle, bNeg);
}
// Repeats x in all four components, to use a scalar result as a factor for a whole colour.
constexpr uint32_t kGlTestX = PlatSwizzle(0, 0, 0, 0);
// Repeats w. The lit program reads c5.w through it, which DrawLitQuad sets to 0, and so gets the
// zero for its max without a register set aside for it.
constexpr uint32_t kGlTestW = PlatSwizzle(3, 3, 3, 3);

// Position through c0 to c3; diffuse = c[9 + v2.x] x max(0, -(n . c5)) + c4.
const uint32_t kGlTestLitProgram[] = {
    D3DVS_VERSION(1, 1),
    PlatShaderOp(PSOP_DP4, 3), PlatShaderDst(PSREG_POSITION, 0, 1), Src(PSREG_INPUT, 0), Src(PSREG_CONST, 0),
    PlatShaderOp(PSOP_DP4, 3), PlatShaderDst(PSREG_POSITION, 0, 2), Src(PSREG_INPUT, 0), Src(PSREG_CONST, 1),
    PlatShaderOp(PSOP_DP4, 3), PlatShaderDst(PSREG_POSITION, 0, 4), Src(PSREG_INPUT, 0), Src(PSREG_CONST, 2),
    PlatShaderOp(PSOP_DP4, 3), PlatShaderDst(PSREG_POSITION, 0, 8), Src(PSREG_INPUT, 0), Src(PSREG_CONST, 3),
    PlatShaderOp(PSOP_DP3, 3), PlatShaderDst(PSREG_TEMP, 0, 1), Src(PSREG_INPUT, 3), Src(PSREG_CONST, 5),
    PlatShaderOp(PSOP_MAX, 3), PlatShaderDst(PSREG_TEMP, 0, 1), Src(PSREG_TEMP, 0, kGlTestX, true),
    Src(PSREG_CONST, 5, kGlTestW),
    PlatShaderOp(PSOP_MOV, 2), PlatShaderDst(PSREG_ADDRESS, 0, 1), Src(PSREG_INPUT, 2, kGlTestX),
    PlatShaderOp(PSOP_MAD, 4), PlatShaderDst(PSREG_COLOUR, 0), PlatShaderSrc(PSREG_CONST, 9, PLAT_SWIZZLE_XYZW, false,
                                                                             false, true),
    Src(PSREG_TEMP, 0, kGlTestX), Src(PSREG_CONST, 4),
    PLAT_SHADER_END};
// The entries follow the order of the fields in memory, not the register numbers: position to v0,
// normal to v3, then the bone pair to v2. Swapping two lines here would make the program read the
// wrong bytes.
const uint32_t kGlTestLitDeclaration[] = {PlatDeclStream(0), PlatDeclReg(0, PDECL_FLOAT3), PlatDeclReg(3, PDECL_FLOAT3),
                                          PlatDeclReg(2, PDECL_SHORT2), PLAT_DECL_END};
// r0 = t0 x v0.
const uint32_t kGlTestModulateProgram[] = {D3DPS_VERSION(1, 0), PlatShaderOp(PSOP_TEX, 1), PlatShaderDst(PSREG_TEXTURE, 0),
                                           PlatShaderOp(PSOP_MUL, 3), PlatShaderDst(PSREG_TEMP, 0),
                                           Src(PSREG_TEXTURE, 0), Src(PSREG_INPUT, 0), PLAT_SHADER_END};

void GlTestTranspose(float* pf, const D3DMATRIX& m) {
    // The program forms each output component as the dot product of the position and one constant
    // register. Direct3D's matrices multiply row vectors, so a register has to hold a column: the
    // depth offset m[3][2] ends up in pf[11], the w of c2.
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) pf[r * 4 + c] = m.m[c][r];
    }
}

}  // namespace

// Draws the same lit quad by the fixed-function lights or by a vertex program, so that one picture
// can be judged against the other. Frame wraps DrawLitQuad with the clear, the scene and the read
// back.
class GlShaderTest : public GlDeviceTest {
protected:
    // A sloped quad 10 units away lit by a directional light: through the fixed-function
    // lights with material diffuse 0.5, 0.25, 1 and ambient 0.1, or through the lit program
    // with the same numbers in its constants.
    void DrawLitQuad(bool bProgram, uint32_t uShader) {
        const D3DMATRIX sProjection = GlTestPerspective(1.0f, (float)kWidth / kHeight, 1.0f, 100.0f);
        ASSERT_EQ(psDevice->pFuncs->SetTransform(psDevice, D3DTS_PROJECTION, &sProjection), D3D_OK);
        Set(D3DRS_CULLMODE, D3DCULL_NONE);
        // 0.6 and 0.8 make a unit vector, and the light runs exactly against this normal, so the
        // cosine is 0.36 + 0.64 = 1. With ambient 0.1 the colour is 0.5 + 0.1 = 0.6 in red, 0.25 +
        // 0.1 = 0.35 in green and 1.1 in blue, clamped to 1: about (153, 89, 255).
        const float fS = 0.6f, fC = 0.8f;  // the normal leans towards the light
        const S_GlTestShaderVertex asQuad[4] = {{-3, 3, 10, 0, fS, -fC, {3, 0}},
                                                {3, 3, 10, 0, fS, -fC, {3, 0}},
                                                {-3, -3, 12, 0, fS, -fC, {3, 0}},
                                                {3, -3, 12, 0, fS, -fC, {3, 0}}};
        const float afLight[3] = {0.0f, -0.6f, 0.8f};
        if (bProgram) {
            float afTransform[16];
            GlTestTranspose(afTransform, sProjection);
            // The row number is the register number. Row 4 is the ambient colour, row 5 the light
            // direction with the zero in w, and row 12 the material that the bone index 3 selects.
            // Rows 0 to 3 are placeholders that keep the numbering; those registers get the
            // transform.
            const float afConstants[13][4] = {{0}, {0}, {0}, {0},
                                              {0.1f, 0.1f, 0.1f, 1.0f},
                                              {afLight[0], afLight[1], afLight[2], 0.0f},
                                              {0}, {0}, {0}, {0}, {0}, {0},
                                              {0.5f, 0.25f, 1.0f, 1.0f}};
            // Nine registers starting at 4, which is c4 to c12. The call does not reach c0 to c3,
            // so the order of the two uploads makes no difference.
            ASSERT_EQ(psDevice->pFuncs->SetVertexShaderConstant(psDevice, 4, afConstants[4], 9), D3D_OK);
            ASSERT_EQ(psDevice->pFuncs->SetVertexShaderConstant(psDevice, 0, afTransform, 4), D3D_OK);
            ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, uShader), D3D_OK);
        } else {
            D3DMATERIAL8 sMaterial = {};
            sMaterial.Diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
            // A white ambient material lets the scene's ambient through unchanged, which makes it
            // comparable to adding c4 in the program.
            sMaterial.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
            ASSERT_EQ(psDevice->pFuncs->SetMaterial(psDevice, &sMaterial), D3D_OK);
            D3DLIGHT8 sLight = {};
            sLight.Type = D3DLIGHT_DIRECTIONAL;
            sLight.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
            sLight.Direction = {afLight[0], afLight[1], afLight[2]};
            ASSERT_EQ(psDevice->pFuncs->SetLight(psDevice, 0, &sLight), D3D_OK);
            ASSERT_EQ(psDevice->pFuncs->LightEnable(psDevice, 0, 1), D3D_OK);
            Set(D3DRS_LIGHTING, 1);
            // 0x1a is 26, and 26/255 is about 0.102, the nearest 8-bit value to the 0.1 in the
            // program's c4. The small difference is one reason the comparison allows a few steps.
            Set(D3DRS_AMBIENT, 0xff1a1a1a);
            ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZ | D3DFVF_NORMAL), D3D_OK);
        }
        ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]), D3D_OK);
    }

    // uShader is ignored when bProgram is false, so callers pass 0 for it.
    std::vector<uint32_t> Frame(bool bProgram, uint32_t uShader) {
        Clear(0xff000000);
        EXPECT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
        DrawLitQuad(bProgram, uShader);
        EXPECT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
        return ReadBack();
    }

    // The average step per channel over red, green and blue; alpha is left out. One pixel that
    // differs by 3 in red alone gives 3 / 3 = 1. The division uses the size of the first frame,
    // and an empty first frame gives 0.
    static double MeanDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        double fSum = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); i++) {
            for (int k = 0; k < 24; k += 8) fSum += std::abs((int)((a[i] >> k) & 0xff) - (int)((b[i] >> k) & 0xff));
        }
        return a.empty() ? 0.0 : fSum / (3.0 * a.size());
    }
};

// The program's picture is the fixed-function one: the same pixels covered, the same light.
TEST_F(GlShaderTest, VertexProgramDrawsWhatTheFixedFunctionLightsDraw) {
    uint32_t uShader = 0;
    ASSERT_EQ(psDevice->pFuncs->CreateVertexShader(psDevice, kGlTestLitDeclaration, kGlTestLitProgram, &uShader, 0),
              D3D_OK);
    // The fixed-function frame comes first and serves as the reference. Both frames start from
    // their own clear, including depth, so the second quad is not tested against the first.
    const std::vector<uint32_t> auFixed = Frame(false, 0);
    const std::vector<uint32_t> auProgram = Frame(true, uShader);
    // 0.1 + 0.6 x 0.6 + 0.8 x 0.8 = 1.1 of the light, clamped: 0.5 + 0.1 = 0.6 red.
    ExpectNear(At(auFixed, kWidth / 2, kHeight / 2), {153, 89, 255}, 3, "fixed function");
    // Compared with the fixed-function pixel itself, not with the ideal value, so the two paths
    // are held closer to each other than to the calculation.
    ExpectNear(At(auProgram, kWidth / 2, kHeight / 2), At(auFixed, kWidth / 2, kHeight / 2), 2, "program");
    ExpectNear(At(auProgram, 5, 5), {0, 0, 0}, 0, "outside the quad");
    // Looks at the whole frame, which also covers the outline of the quad. Over 76800 pixels the
    // limit allows about 150 fully wrong white pixels in total, so edges may differ a little while
    // a shifted quad would fail.
    EXPECT_LT(MeanDifference(auFixed, auProgram), 0.5);
    EXPECT_EQ(psDevice->pFuncs->DeleteVertexShader(psDevice, uShader), D3D_OK);
}

TEST_F(GlShaderTest, PixelProgramModulatesAsTheStageDoes) {
    const uint32_t auTexels[4] = {0xff4080c0, 0xffffffff, 0xff000000, 0xff808080};
    IDirect3DTexture8* psTexture = MakeTexture(2, 2, D3DFMT_A8R8G8B8, auTexels, sizeof auTexels);
    ASSERT_NE(psTexture, nullptr);
    uint32_t uShader = 0;
    ASSERT_EQ(psDevice->pFuncs->CreatePixelShader(psDevice, kGlTestModulateProgram, &uShader), D3D_OK);
    Set(D3DRS_LIGHTING, 0);
    ASSERT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, (IDirect3DBaseTexture8*)psTexture), D3D_OK);
    std::vector<uint32_t> aauFrames[2];
    // The first round has no pixel program and uses stage 0 as it is by default, texture times
    // diffuse. The second runs the program that is meant to do the same.
    for (int iProgram = 0; iProgram < 2; iProgram++) {
        Clear(0xff000000);
        ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->SetPixelShader(psDevice, iProgram ? uShader : 0), D3D_OK);
        DrawTexturedRect(0, 0, 64, 64, 0xff80ff40);
        ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
        aauFrames[iProgram] = ReadBack();
    }
    // The diffuse is (128, 255, 64), about (1/2, 1, 1/4). The top-left texel (0x40, 0x80, 0xc0)
    // becomes (32, 128, 48).
    ExpectNear(At(aauFrames[0], 16, 16), {0x40 / 2, 0x80, 0xc0 / 4}, 2, "modulated texel");
    // A texel covers 32 by 32 pixels, so the four probes at 8 and 40 land in the four different
    // texels. The exact tolerance is not asked for, since the two paths may round a product
    // differently.
    for (uint32_t y : {8u, 40u}) {
        for (uint32_t x : {8u, 40u}) ExpectNear(At(aauFrames[1], x, y), At(aauFrames[0], x, y), 1, "program");
    }
    // Handle 0 returns to the texture stages. It is set before the program is deleted, so the
    // program is not the current one at that point.
    ASSERT_EQ(psDevice->pFuncs->SetPixelShader(psDevice, 0), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, nullptr), D3D_OK);
    EXPECT_EQ(psDevice->pFuncs->DeletePixelShader(psDevice, uShader), D3D_OK);
    psTexture->pFuncs->Release(psTexture);
}

// A lost device keeps its programs; after the reset the same frame draws the same picture.
TEST_F(GlShaderTest, ProgramsDrawTheSameAfterLossAndReset) {
    uint32_t uShader = 0;
    ASSERT_EQ(psDevice->pFuncs->CreateVertexShader(psDevice, kGlTestLitDeclaration, kGlTestLitProgram, &uShader, 0),
              D3D_OK);
    const std::vector<uint32_t> auBefore = Frame(true, uShader);
    PlatNullDeviceSimulateLost(1);
    // The loss is used up by this one call, after which the device may be reset.
    EXPECT_EQ(psDevice->pFuncs->TestCooperativeLevel(psDevice), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS sParams = {};
    sParams.BackBufferWidth = kWidth;
    sParams.BackBufferHeight = kHeight;
    sParams.BackBufferFormat = D3DFMT_X8R8G8B8;
    sParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    sParams.Windowed = 1;
    sParams.EnableAutoDepthStencil = 1;
    sParams.AutoDepthStencilFormat = D3DFMT_D24S8;
    ASSERT_EQ(psDevice->pFuncs->Reset(psDevice, &sParams), D3D_OK);
    // Uses the handle from before the loss without creating the program again. Frame sets the
    // projection, the culling, the constants and the program itself, so states dropped by the
    // reset do not matter.
    const std::vector<uint32_t> auAfter = Frame(true, uShader);
    // The same device draws the same input twice, so no rounding allowance is made. The check of
    // the centre pixel after it guards against two frames that agree because both are empty.
    EXPECT_EQ(MeanDifference(auBefore, auAfter), 0.0);
    ExpectNear(At(auAfter, kWidth / 2, kHeight / 2), {153, 89, 255}, 3, "lit after the reset");
}

// Malformed programs are refused by every device.
TEST_F(GlShaderTest, MalformedProgramsAreRefused) {
    // A stream has no length of its own: one that runs into something other than an
    // instruction or its end is refused where it does (the long program below covers a
    // stream that never ends within the limit).
    const uint32_t kNoEnd[] = {D3DVS_VERSION(1, 1), PlatShaderOp(PSOP_MOV, 2), PlatShaderDst(PSREG_TEMP, 0),
                               Src(PSREG_INPUT, 0), 0xdeadbeefu};
    // The instruction is complete and well formed; register 40 is simply more than the temporaries
    // a vs.1.1 program has, r0 to r11.
    const uint32_t kBadRegister[] = {D3DVS_VERSION(1, 1), PlatShaderOp(PSOP_MOV, 2), PlatShaderDst(PSREG_TEMP, 40),
                                     Src(PSREG_INPUT, 0), PLAT_SHADER_END};
    // A multiply-add takes a destination and three sources, four operands in all, but the length
    // here says 3 and three follow. The stream can still be walked to its end, so the count itself
    // has to be checked.
    const uint32_t kWrongCount[] = {D3DVS_VERSION(1, 1), PlatShaderOp(PSOP_MAD, 3), PlatShaderDst(PSREG_TEMP, 0),
                                    Src(PSREG_INPUT, 0), Src(PSREG_INPUT, 0), PLAT_SHADER_END};
    // A valid empty pixel program, offered as a vertex program. The version word alone gives it
    // away.
    const uint32_t kPixelVersion[] = {D3DPS_VERSION(1, 0), PLAT_SHADER_END};
    // The last argument asks for an index relative to the address register, which pixel programs
    // do not have.
    const uint32_t kRelativePixel[] = {D3DPS_VERSION(1, 0), PlatShaderOp(PSOP_MOV, 2), PlatShaderDst(PSREG_TEMP, 0),
                                       PlatShaderSrc(PSREG_CONST, 0, PLAT_SWIZZLE_XYZW, false, false, true),
                                       PLAT_SHADER_END};
    // One version word, 1666 moves of three words and the end word make exactly 5000. Each move is
    // valid by itself, so the length is the one ground for refusal; vs.1.1 allows 128
    // instructions.
    std::vector<uint32_t> auLong(5000, PlatShaderOp(PSOP_MOV, 2));
    auLong[0] = D3DVS_VERSION(1, 1);
    for (size_t i = 1; i + 2 < auLong.size(); i += 3) {
        auLong[i + 1] = PlatShaderDst(PSREG_TEMP, 0);
        auLong[i + 2] = Src(PSREG_INPUT, 0);
    }
    auLong.back() = PLAT_SHADER_END;
    uint32_t uHandle = 0;
    // These share a declaration that other tests use with success, so a refusal has to come from
    // the program. The cast gives the list a single pointer type.
    for (const uint32_t* puProgram : {kNoEnd, kBadRegister, kWrongCount, kPixelVersion, (const uint32_t*)auLong.data()}) {
        EXPECT_EQ(psDevice->pFuncs->CreateVertexShader(psDevice, kGlTestLitDeclaration, puProgram, &uHandle, 0),
                  D3DERR_INVALIDCALL);
    }
    // Here it is the other way round: a good program with a declaration that names v16, one past
    // the last input register, v15.
    const uint32_t kBadDeclaration[] = {PlatDeclStream(0), PlatDeclReg(16, PDECL_FLOAT3), PLAT_DECL_END};
    EXPECT_EQ(psDevice->pFuncs->CreateVertexShader(psDevice, kBadDeclaration, kGlTestLitProgram, &uHandle, 0),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(psDevice->pFuncs->CreatePixelShader(psDevice, kRelativePixel, &uHandle), D3DERR_INVALIDCALL);
    // The reverse of the version check above: a vertex program offered as a pixel program.
    EXPECT_EQ(psDevice->pFuncs->CreatePixelShader(psDevice, kGlTestLitProgram, &uHandle), D3DERR_INVALIDCALL);
}

namespace {

// Clip-space positions, read by the pair's vertex program as v0.
struct S_GlTestClipVertex {
    float x, y, z;
};

// oPos = v0 through c0 to c3; oD0 = c4.
const uint32_t kGlTestConstantColourProgram[] = {
    D3DVS_VERSION(1, 1),
    PlatShaderOp(PSOP_DP4, 3), PlatShaderDst(PSREG_POSITION, 0, 1), Src(PSREG_INPUT, 0), Src(PSREG_CONST, 0),
    PlatShaderOp(PSOP_DP4, 3), PlatShaderDst(PSREG_POSITION, 0, 2), Src(PSREG_INPUT, 0), Src(PSREG_CONST, 1),
    PlatShaderOp(PSOP_DP4, 3), PlatShaderDst(PSREG_POSITION, 0, 4), Src(PSREG_INPUT, 0), Src(PSREG_CONST, 2),
    PlatShaderOp(PSOP_DP4, 3), PlatShaderDst(PSREG_POSITION, 0, 8), Src(PSREG_INPUT, 0), Src(PSREG_CONST, 3),
    PlatShaderOp(PSOP_MOV, 2), PlatShaderDst(PSREG_COLOUR, 0), Src(PSREG_CONST, 4),
    PLAT_SHADER_END};
// A single three-float position. The missing fourth component is read as 1, so with an identity
// matrix in c0 to c3 w comes out as 1 and the position reaches the screen unchanged.
const uint32_t kGlTestClipDeclaration[] = {PlatDeclStream(0), PlatDeclReg(0, PDECL_FLOAT3), PLAT_DECL_END};
// r0 = v0 x c0.
const uint32_t kGlTestScaleProgram[] = {D3DPS_VERSION(1, 0), PlatShaderOp(PSOP_MUL, 3), PlatShaderDst(PSREG_TEMP, 0),
                                        Src(PSREG_INPUT, 0), Src(PSREG_CONST, 0), PLAT_SHADER_END};

}  // namespace

// Holds one vertex and one pixel program for the whole test and draws a quad with either, both or
// neither. The plain path is given the colour the vertex program would produce, so the expected
// result depends just on whether the pixel program halves it.
class GlProgramPairTest : public GlShaderTest {
protected:
    void SetUp() override {
        GlShaderTest::SetUp();
        // The base SetUp may have skipped or failed, and its return leaves only that function.
        // Going on would use a device that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(psDevice->pFuncs->CreateVertexShader(psDevice, kGlTestClipDeclaration, kGlTestConstantColourProgram,
                                                       &uVertexShader, 0),
                  D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->CreatePixelShader(psDevice, kGlTestScaleProgram, &uPixelShader), D3D_OK);
        const float afIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        // On 8 bits 0.5 becomes 127.5, written as 0x80, and 0.25 becomes 63.75, written as 0x40.
        const float afColour[4] = {1.0f, 0.5f, 0.25f, 1.0f};  // ff8040
        const float afScale[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        ASSERT_EQ(psDevice->pFuncs->SetVertexShaderConstant(psDevice, 0, afIdentity, 4), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->SetVertexShaderConstant(psDevice, 4, afColour, 1), D3D_OK);
        // Vertex and pixel programs have separate constant registers. Number 0 is in use on both
        // sides with different values: the vertex side holds a matrix row (1, 0, 0, 0), and if the
        // pixel program read that, the quad would come out pure red.
        ASSERT_EQ(psDevice->pFuncs->SetPixelShaderConstant(psDevice, 0, afScale, 1), D3D_OK);
        Set(D3DRS_LIGHTING, 0);
        Set(D3DRS_CULLMODE, D3DCULL_NONE);
    }
    void TearDown() override {
        if (psDevice) {
            // Both programs are unbound before they are deleted, and this happens before the base
            // class releases the device. The handles are checked for 0 because SetUp may have
            // stopped between the two creations.
            psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZ);
            psDevice->pFuncs->SetPixelShader(psDevice, 0);
            if (uVertexShader) EXPECT_EQ(psDevice->pFuncs->DeleteVertexShader(psDevice, uVertexShader), D3D_OK);
            if (uPixelShader) EXPECT_EQ(psDevice->pFuncs->DeletePixelShader(psDevice, uPixelShader), D3D_OK);
        }
        // One test sets this variable to provoke failures. Clearing it here covers the case where
        // that test ends early.
        unsetenv(kPlatDeviceEnvFail);
        GlShaderTest::TearDown();
    }

    // A quad over the middle of the target drawn with the vertex program or, without it,
    // as a pre-transformed rectangle of the colour ff8040; the pixel program or none. The
    // draw's answer and the centre pixel.
    int32_t DrawQuad(bool bVertexProgram, bool bPixelProgram, S_GlRgb* psCentre) {
        Clear(0xff000000);
        EXPECT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
        EXPECT_EQ(psDevice->pFuncs->SetPixelShader(psDevice, bPixelProgram ? uPixelShader : 0), D3D_OK);
        // The result of the draw is handed back unchecked, since one of the tests expects it to be
        // an error. The scene is ended and the pixel read in either case.
        int32_t iResult;
        if (bVertexProgram) {
            const S_GlTestClipVertex asQuad[4] = {{-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f},
                                                  {0.5f, -0.5f, 0.5f}};
            EXPECT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, uVertexShader), D3D_OK);
            iResult = psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]);
        } else {
            // The rectangle from (80, 60) to (240, 180), the same pixels that clip coordinates
            // from -0.5 to 0.5 cover on this target. The centre (160, 120) is inside both.
            const float x1 = kWidth / 4.0f, y1 = kHeight / 4.0f, x2 = 3 * kWidth / 4.0f, y2 = 3 * kHeight / 4.0f;
            const S_GlTestRhwVertex asQuad[4] = {{x1, y1, 0.5f, 1.0f, 0xffff8040},
                                                 {x2, y1, 0.5f, 1.0f, 0xffff8040},
                                                 {x1, y2, 0.5f, 1.0f, 0xffff8040},
                                                 {x2, y2, 0.5f, 1.0f, 0xffff8040}};
            EXPECT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, kGlRhwFvf), D3D_OK);
            iResult = psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]);
        }
        EXPECT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
        *psCentre = At(ReadBack(), kWidth / 2, kHeight / 2);
        return iResult;
    }

    // 0 means not created, which is what TearDown goes by.
    uint32_t uVertexShader = 0;
    uint32_t uPixelShader = 0;
};

// Each program draws alone, and the pair draws what both do: the vertex program's colour
// scaled by the pixel program's constant. Each stage reads its own constants.
TEST_F(GlProgramPairTest, VertexAndPixelProgramsDrawTogether) {
    struct Case {
        bool bVertex, bPixel;
        S_GlRgb sWant;
        const char* pszWhat;
    };
    // The order is part of the test. Programs are bound, paired, used again and removed in turn,
    // so a row checks that the draw before it left nothing behind. Halving turns 0xff, 0x80 and
    // 0x40 into 0x80, 0x40 and 0x20, within one step.
    const Case kCases[] = {
        {true, false, {0xff, 0x80, 0x40}, "the vertex program alone"},
        {false, true, {0x80, 0x40, 0x20}, "the pixel program alone"},
        {true, true, {0x80, 0x40, 0x20}, "the pair"},
        {false, false, {0xff, 0x80, 0x40}, "neither"},
        {true, true, {0x80, 0x40, 0x20}, "the pair again, linked once"},
        {true, true, {0x80, 0x40, 0x20}, "the pair while it is still bound"},
        {true, false, {0xff, 0x80, 0x40}, "the vertex program after the pair"},
        {false, false, {0xff, 0x80, 0x40}, "neither after a program"},
    };
    for (const Case& c : kCases) {
        S_GlRgb sCentre = {};
        EXPECT_EQ(DrawQuad(c.bVertex, c.bPixel, &sCentre), D3D_OK) << c.pszWhat;
        ExpectNear(sCentre, c.sWant, 1, c.pszWhat);
    }
}

// A pair the driver will not link makes its draws fail, each of them, and says so once.
TEST_F(GlProgramPairTest, APairThatDoesNotLinkFailsItsDraws) {
    // Set after SetUp has created both programs, so creation succeeds and the failure appears when
    // the pair is first drawn.
    setenv(kPlatDeviceEnvFail, "programs", 1);
    // Capturing has to begin before the first draw, where the message is expected. Both draws fall
    // within the capture so that a second message would be noticed.
    testing::internal::CaptureStderr();
    S_GlRgb sCentre = {};
    EXPECT_EQ(DrawQuad(true, true, &sCentre), D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(DrawQuad(true, true, &sCentre), D3DERR_DRIVERINTERNALERROR);
    const std::string sLog = testing::internal::GetCapturedStderr();
    // DrawQuad clears to black first, so black at the centre means that the failed draw left the
    // target alone and did not fall back to another path.
    ExpectNear(sCentre, {0, 0, 0}, 0, "nothing drawn");
    EXPECT_NE(sLog.find("cannot be drawn; their draws fail"), std::string::npos) << sLog;
    // The first and the last place where the text is found are the same, so it occurs once.
    EXPECT_EQ(sLog.find("cannot be drawn"), sLog.rfind("cannot be drawn")) << "said once: " << sLog;
    // The fixed-function path is untouched.
    EXPECT_EQ(DrawQuad(false, false, &sCentre), D3D_OK);
    ExpectNear(sCentre, {0xff, 0x80, 0x40}, 1, "fixed function");
}

namespace {

// The order is that of D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE. Lighting needs the normal, and
// the colour is there to stand in for terms of the material.
struct S_GlTestLitColourVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t uDiffuse;
};

}  // namespace

// Lit vertices whose colour feeds more than one material term: Direct3D's sums, whatever the
// draw before left behind.
TEST_F(GlDeviceTest, VertexColourFeedsSeveralMaterialTerms) {
    // The three sources say, term by term, whether lighting takes the material's colour or the
    // vertex's. Emissive and diffuse material colours stay black in the loop, so any of that light
    // in the result has come from the vertex colour.
    struct Case {
        const char* pszWhat;
        uint32_t uEmissive, uDiffuse, uAmbient;  // each D3DMCS_MATERIAL or D3DMCS_COLOR1
        uint32_t uAmbientLight;
        D3DCOLORVALUE sMaterialAmbient;
        bool bLight;  // a white directional light straight onto the quad
        uint32_t uColour;
        S_GlRgb sWant;
    };
    const uint32_t M = D3DMCS_MATERIAL, C = D3DMCS_COLOR1;
    // Sums are per channel and clamp at 255. For example 0x80 emitted plus a quarter of it under
    // the ambient light is 128 + 32 = 160, and (128, 64, 0) emitted and lit in full is (256, 128,
    // 0), shown as (255, 128, 0).
    const Case kCases[] = {
        // No light, no ambient, a black material: the emissive term alone, the vertex colour.
        {"emissive and diffuse from the colour", C, C, M, 0, {0, 0, 0, 0}, false, 0xffff0000, {255, 0, 0}},
        // Plus the material's ambient under the ambient light: 0.25 of blue.
        {"emissive and diffuse from the colour, ambient material", C, C, M, 0xff404040, {0, 0, 1, 1}, false,
         0xffff0000, {255, 0, 64}},
        // The colour twice: emitted, and lit by the ambient light of 0.25.
        {"emissive and ambient from the colour", C, M, C, 0xff404040, {0, 0, 0, 0}, false, 0xff800000, {160, 0, 0}},
        // Emitted and lit straight on by a white light: twice the colour.
        {"emissive and diffuse from the colour under a light", C, C, M, 0, {0, 0, 0, 0}, true, 0xff804000,
         {255, 128, 0}},
        {"all three from the colour", C, C, C, 0xff404040, {0, 0, 0, 0}, false, 0xff400040, {80, 0, 80}},
        {"the emissive term alone", C, M, M, 0, {0, 0, 0, 0}, false, 0xff00ff00, {0, 255, 0}},
    };
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    const S_GlTestLitColourVertex kWhite[4] = {{-1, 1, 0.5f, 0, 0, -1, 0xffffffff}, {1, 1, 0.5f, 0, 0, -1, 0xffffffff},
                                               {-1, -1, 0.5f, 0, 0, -1, 0xffffffff}, {1, -1, 0.5f, 0, 0, -1, 0xffffffff}};
    D3DLIGHT8 sLight = {};
    sLight.Type = D3DLIGHT_DIRECTIONAL;
    sLight.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    sLight.Direction = {0.0f, 0.0f, 1.0f};
    // The light is described once; the cases just switch it on or off.
    ASSERT_EQ(psDevice->pFuncs->SetLight(psDevice, 0, &sLight), D3D_OK);
    for (const Case& c : kCases) {
        Clear(0xff000000);
        ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE), D3D_OK);
        // First a white quad whose colour is followed into the emission: what a term followed
        // before must not stay behind.
        D3DMATERIAL8 sMaterial = {};
        ASSERT_EQ(psDevice->pFuncs->SetMaterial(psDevice, &sMaterial), D3D_OK);
        Set(D3DRS_LIGHTING, 1);
        // Without this state Direct3D ignores the vertex colours in lighting and the sources set
        // below have no effect.
        Set(D3DRS_COLORVERTEX, 1);
        Set(D3DRS_AMBIENT, 0);
        Set(D3DRS_EMISSIVEMATERIALSOURCE, C);
        Set(D3DRS_DIFFUSEMATERIALSOURCE, M);
        Set(D3DRS_AMBIENTMATERIALSOURCE, M);
        ASSERT_EQ(psDevice->pFuncs->LightEnable(psDevice, 0, 0), D3D_OK);
        // This quad fills the target with white. The case's quad has the same depth and replaces
        // it under the default less-or-equal test, so any trace of white emission in the next draw
        // would lift the channels expected to be 0.
        ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, kWhite, sizeof kWhite[0]), D3D_OK);
        // Then the case.
        sMaterial.Ambient = c.sMaterialAmbient;
        ASSERT_EQ(psDevice->pFuncs->SetMaterial(psDevice, &sMaterial), D3D_OK);
        Set(D3DRS_AMBIENT, c.uAmbientLight);
        Set(D3DRS_EMISSIVEMATERIALSOURCE, c.uEmissive);
        Set(D3DRS_DIFFUSEMATERIALSOURCE, c.uDiffuse);
        Set(D3DRS_AMBIENTMATERIALSOURCE, c.uAmbient);
        ASSERT_EQ(psDevice->pFuncs->LightEnable(psDevice, 0, c.bLight ? 1 : 0), D3D_OK);
        S_GlTestLitColourVertex asQuad[4];
        for (int i = 0; i < 4; i++) {
            // The same corners and normals as the white quad, with just the colour changed, so
            // both draws cover the same pixels.
            asQuad[i] = kWhite[i];
            asQuad[i].uDiffuse = c.uColour;
        }
        ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
        ExpectNear(At(ReadBack(), kWidth / 2, kHeight / 2), c.sWant, 2, c.pszWhat);
    }
}

// The formats whose blocks carry alpha: their colour, and their alpha blending it over blue.
TEST_F(GlDeviceTest, DxtAlphaBlocksSampleTheirColourAndAlpha) {
    struct Case {
        D3DFORMAT eFormat;
        // One 16-byte block, which holds the alpha part in its first half and the colour part in
        // its second. It describes a full 4 by 4 texture.
        uint8_t auBlock[16];
        S_GlRgb sWant;
    };
    // The results are blends over blue. Alpha 8 of 15 is 136 of 255: red 136, blue 255 - 136 =
    // 119. Alpha 0x40 leaves green 64 and blue 191. White at alpha 0xc0 gives 192 in red and
    // green, and 192 + 63 = 255 in blue.
    const Case kCases[] = {
        // Explicit alpha 8 of 15 for every texel (0x88 a byte); colour 0 red everywhere.
        {D3DFMT_DXT3,
         {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x00, 0xf8, 0x00, 0x00, 0, 0, 0, 0},
         {136, 0, 119}},
        // Interpolated alpha: alpha 0 is 0x40, every index 0; colour 0 green everywhere.
        {D3DFMT_DXT5, {0x40, 0x00, 0, 0, 0, 0, 0, 0, 0xe0, 0x07, 0x00, 0x00, 0, 0, 0, 0}, {0, 64, 191}},
        // Index 1 everywhere (alpha 1 is 0xc0); colour 1 (white) everywhere.
        {D3DFMT_DXT5,
         {0x40, 0xc0, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24, 0x00, 0x00, 0xff, 0xff, 0x55, 0x55, 0x55, 0x55},
         {192, 192, 255}},
    };
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_ALPHABLENDENABLE, 1);
    Set(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Set(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // The blend reads the alpha that leaves the stage, so it is taken from the texture explicitly.
    // With the vertex's alpha the squares would be opaque.
    Stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    Stage(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    for (const Case& c : kCases) {
        IDirect3DTexture8* psTexture = MakeTexture(4, 4, c.eFormat, c.auBlock, sizeof c.auBlock);
        ASSERT_NE(psTexture, nullptr) << PlatD3DFormatName(c.eFormat);
        ExpectNear(SampleSquare(psTexture, 0xff0000ff), c.sWant, 2, PlatD3DFormatName(c.eFormat));
        psTexture->pFuncs->Release(psTexture);
    }
}

// Exponential fog, by the vertex and the table modes and behind a pixel program: a red quad
// 15 units away under blue fog of density 0.05.
TEST_F(GlDeviceTest, ExponentialFogFollowsTheDepth) {
    // A row sets one of the two fog modes, by vertex or by table, and says whether a pixel program
    // runs. With a program the fog still has to be applied to what the program puts out.
    struct Case {
        const char* pszWhat;
        D3DRENDERSTATETYPE eModeState;
        uint32_t uMode;
        bool bProgram;
        float fFog;  // the share of the quad's own colour
    };
    // Density times depth is 0.05 x 15 = 0.75. The first curve gives exp(-0.75), about 0.472, and
    // the second exp(-0.5625), about 0.570. Red is therefore near 120 and 145, with the fog's blue
    // making up the rest of 255.
    const float fExp = std::exp(-0.05f * 15.0f), fExp2 = std::exp(-(0.05f * 15.0f) * (0.05f * 15.0f));
    const Case kCases[] = {
        {"vertex exp", D3DRS_FOGVERTEXMODE, D3DFOG_EXP, false, fExp},
        {"vertex exp2", D3DRS_FOGVERTEXMODE, D3DFOG_EXP2, false, fExp2},
        {"table exp", D3DRS_FOGTABLEMODE, D3DFOG_EXP, false, fExp},
        {"table exp2", D3DRS_FOGTABLEMODE, D3DFOG_EXP2, false, fExp2},
        {"table exp behind a pixel program", D3DRS_FOGTABLEMODE, D3DFOG_EXP, true, fExp},
        {"table exp2 behind a pixel program", D3DRS_FOGTABLEMODE, D3DFOG_EXP2, true, fExp2},
    };
    // r0 = v0.
    const uint32_t kPass[] = {D3DPS_VERSION(1, 0), PlatShaderOp(PSOP_MOV, 2), PlatShaderDst(PSREG_TEMP, 0),
                              Src(PSREG_INPUT, 0), PLAT_SHADER_END};
    uint32_t uPass = 0;
    ASSERT_EQ(psDevice->pFuncs->CreatePixelShader(psDevice, kPass, &uPass), D3D_OK);
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    Set(D3DRS_FOGENABLE, 1);
    Set(D3DRS_FOGCOLOR, 0xff0000ff);
    const float fDensity = 0.05f;
    uint32_t uDensity;
    // The density is passed by its bits, like the fog distances of the linear test.
    memcpy(&uDensity, &fDensity, 4);
    Set(D3DRS_FOGDENSITY, uDensity);
    // The expected values use the view depth of 15. The depth after projection is about 0.94 at
    // that distance, and fog computed from it would leave some 95 percent of the red, far outside
    // the tolerance.
    const D3DMATRIX sProjection = GlTestPerspective(1.5707963f, (float)kWidth / kHeight, 1.0f, 100.0f);
    ASSERT_EQ(psDevice->pFuncs->SetTransform(psDevice, D3DTS_PROJECTION, &sProjection), D3D_OK);
    const S_GlTestColourVertex asQuad[4] = {{-50, 50, 15, 0xffff0000}, {50, 50, 15, 0xffff0000},
                                            {-50, -50, 15, 0xffff0000}, {50, -50, 15, 0xffff0000}};
    for (const Case& c : kCases) {
        // Both modes are switched off before one is set. Otherwise a vertex mode from an earlier
        // row would still be on while a table mode is under test.
        Set(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        Set(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
        Set(c.eModeState, c.uMode);
        Clear(0xff000000);
        ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->SetPixelShader(psDevice, c.bProgram ? uPass : 0), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
        // The fog is pure blue and the quad pure red, so what the red loses goes to the blue and
        // the two add up to 255.
        const int iRed = (int)std::lround(255.0f * c.fFog);
        ExpectNear(At(ReadBack(), kWidth / 2, kHeight / 2), {iRed, 0, 255 - iRed}, 3, c.pszWhat);
    }
    ASSERT_EQ(psDevice->pFuncs->SetPixelShader(psDevice, 0), D3D_OK);
    EXPECT_EQ(psDevice->pFuncs->DeletePixelShader(psDevice, uPass), D3D_OK);
}

// A quad in buffers drawn several times (the device keeps buffers drawn again in GL's own
// memory), then changed through locks: every draw shows the contents as last written.
TEST_F(GlDeviceTest, BufferDrawsFollowTheirLocks) {
    Set(D3DRS_LIGHTING, 0);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    IDirect3DVertexBuffer8* psVertices = nullptr;
    IDirect3DIndexBuffer8* psIndices = nullptr;
    const uint32_t uFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    ASSERT_EQ(psDevice->pFuncs->CreateVertexBuffer(psDevice, 4 * sizeof(S_GlTestColourVertex), D3DUSAGE_WRITEONLY,
                                                   uFvf, D3DPOOL_MANAGED, &psVertices),
              D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->CreateIndexBuffer(psDevice, 6 * sizeof(uint16_t), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                                  D3DPOOL_MANAGED, &psIndices),
              D3D_OK);
    // Rewrites both buffers in full through their locks. The index array is taken by reference to
    // an array of six, so its size is checked by the compiler and sizeof gives all 12 bytes.
    auto Fill = [&](uint32_t uColour, const uint16_t (&auIndices)[6]) {
        const S_GlTestColourVertex asQuad[4] = {
            {-1, 1, 0.5f, uColour}, {1, 1, 0.5f, uColour}, {-1, -1, 0.5f, uColour}, {1, -1, 0.5f, uColour}};
        uint8_t* pData = nullptr;
        ASSERT_EQ(psVertices->pFuncs->Lock(psVertices, 0, 0, &pData, 0), D3D_OK);
        memcpy(pData, asQuad, sizeof asQuad);
        ASSERT_EQ(psVertices->pFuncs->Unlock(psVertices), D3D_OK);
        ASSERT_EQ(psIndices->pFuncs->Lock(psIndices, 0, 0, &pData, 0), D3D_OK);
        memcpy(pData, auIndices, sizeof auIndices);
        ASSERT_EQ(psIndices->pFuncs->Unlock(psIndices), D3D_OK);
    };
    // Draws the quad, reading the back buffer after each draw.
    auto DrawAndRead = [&](int iDraws, S_GlRgb sLeft, S_GlRgb sRight, const char* pszWhat) {
        // Repeating the draw matters: the first may read the buffer from one place and later ones
        // from a copy, and all of them have to agree. Each round clears first, so an old picture
        // cannot stand in for a missing draw.
        for (int i = 0; i < iDraws; i++) {
            Clear(0xff000000);
            ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
            ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, uFvf), D3D_OK);
            ASSERT_EQ(psDevice->pFuncs->SetStreamSource(psDevice, 0, psVertices, sizeof(S_GlTestColourVertex)), D3D_OK);
            ASSERT_EQ(psDevice->pFuncs->SetIndices(psDevice, psIndices, 0), D3D_OK);
            ASSERT_EQ(psDevice->pFuncs->DrawIndexedPrimitive(psDevice, D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
            ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
            const std::vector<uint32_t> auPixels = ReadBack();
            // The top-left and bottom-right corners: each lies in one of the two triangles.
            ExpectNear(At(auPixels, 20, 20), sLeft, 0, pszWhat);
            ExpectNear(At(auPixels, kWidth - 20, kHeight - 20), sRight, 0, pszWhat);
        }
    };
    const uint16_t auBoth[6] = {0, 1, 2, 2, 1, 3};
    // The same triangle twice keeps the number of indices and the draw call unchanged while the
    // second triangle is no longer drawn. The bottom-right corner then shows the clear colour if
    // the new indices are in use.
    const uint16_t auTopLeftTwice[6] = {0, 1, 2, 0, 1, 2};
    Fill(0xffff0000, auBoth);
    DrawAndRead(3, {255, 0, 0}, {255, 0, 0}, "red, as first written");
    // From here on the buffers have been drawn several times before the lock, which is the case
    // where a copy kept for drawing would be out of date.
    Fill(0xff0000ff, auBoth);
    DrawAndRead(3, {0, 0, 255}, {0, 0, 255}, "blue, after the vertices were written again");
    Fill(0xff0000ff, auTopLeftTwice);
    DrawAndRead(3, {0, 0, 255}, {0, 0, 0}, "the top-left triangle alone, after the indices were written again");
    // With the device's references gone, the releases below must bring each count to exactly 0.
    psDevice->pFuncs->SetStreamSource(psDevice, 0, nullptr, 0);
    psDevice->pFuncs->SetIndices(psDevice, nullptr, 0);
    EXPECT_EQ(psVertices->pFuncs->Release(psVertices), 0u);
    EXPECT_EQ(psIndices->pFuncs->Release(psIndices), 0u);
}

// Draws in turn with other states, lights and material, then with the first again: each
// draw shows its own states, whatever the draw before it set.
TEST_F(GlDeviceTest, EachDrawShowsItsOwnStatesAfterOthers) {
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    Set(D3DRS_AMBIENT, 0);
    D3DLIGHT8 sLight = {};
    sLight.Type = D3DLIGHT_DIRECTIONAL;
    sLight.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    sLight.Direction = {0.0f, 0.0f, 1.0f};
    ASSERT_EQ(psDevice->pFuncs->SetLight(psDevice, 0, &sLight), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->LightEnable(psDevice, 0, 1), D3D_OK);
    // A row describes a whole draw: lit or not, the strengths of material and light, and the
    // channels written. The lit grey is material times light, so 0.25 x 0.5 = 0.125 gives 32.
    struct S_Case {
        const char* pszWhat;
        bool bLit;
        float fMaterial;      // the material's grey diffuse, lit draws
        float fLight;         // the light's grey diffuse, lit draws
        uint32_t uColourMask; // D3DRS_COLORWRITEENABLE
        S_GlRgb sWant;
    };
    // Neighbouring rows are chosen to differ in some respect, or to return to an earlier setup
    // after another one. A device that skips states it believes to be set already fails on the row
    // after the one that changed them.
    const S_Case asCases[] = {
        {"lit, half the material", true, 0.5f, 1.0f, 0xf, {128, 128, 128}},
        {"unlit vertex colour", false, 0.0f, 1.0f, 0xf, {0, 255, 0}},
        {"lit again, the same material", true, 0.5f, 1.0f, 0xf, {128, 128, 128}},
        {"lit, a quarter of the material", true, 0.25f, 1.0f, 0xf, {64, 64, 64}},
        {"lit, a dimmer light", true, 0.25f, 0.5f, 0xf, {32, 32, 32}},
        {"unlit, only green written", false, 0.0f, 1.0f, 0x2, {0, 255, 0}},
        {"unlit, only blue written over the clear", false, 0.0f, 1.0f, 0x4, {0, 0, 0}},
        {"lit, every colour written again", true, 0.5f, 1.0f, 0xf, {128, 128, 128}},
    };
    for (const S_Case& c : asCases) {
        D3DMATERIAL8 sMaterial = {};
        sMaterial.Diffuse = {c.fMaterial, c.fMaterial, c.fMaterial, 1.0f};
        // Material and light are passed again for all rows, lit or not. A row that repeats earlier
        // values has to give the earlier picture.
        ASSERT_EQ(psDevice->pFuncs->SetMaterial(psDevice, &sMaterial), D3D_OK);
        sLight.Diffuse = {c.fLight, c.fLight, c.fLight, 1.0f};
        ASSERT_EQ(psDevice->pFuncs->SetLight(psDevice, 0, &sLight), D3D_OK);
        Set(D3DRS_LIGHTING, c.bLit ? 1 : 0);
        Clear(0xff000000);
        // Set after the clear, so it is the mask of the row before that stands while the target is
        // cleared. Bit 1 is green and bit 2 blue: under 0x4 the green quad has nothing to write
        // but a zero in blue.
        Set(D3DRS_COLORWRITEENABLE, c.uColourMask);
        ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
        if (c.bLit) {
            const S_GlTestLitVertex asQuad[4] = {{-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1},
                                                 {-1, -1, 0.5f, 0, 0, -1}, {1, -1, 0.5f, 0, 0, -1}};
            // Lit and unlit rows also differ in vertex format, so the device has to change its
            // vertex layout along with the states.
            ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZ | D3DFVF_NORMAL), D3D_OK);
            ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]),
                      D3D_OK);
        } else {
            const S_GlTestColourVertex asQuad[4] = {{-1, 1, 0.5f, 0xff00ff00}, {1, 1, 0.5f, 0xff00ff00},
                                                    {-1, -1, 0.5f, 0xff00ff00}, {1, -1, 0.5f, 0xff00ff00}};
            ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
            ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]),
                      D3D_OK);
        }
        ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
        ExpectNear(At(ReadBack(), kWidth / 2, kHeight / 2), c.sWant, 2, c.pszWhat);
    }
}

namespace {

// The layout of D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1. With no colour in it, the lit terms come
// from the material.
struct S_GlTestLitTexVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

}  // namespace

// Lit draws without Direct3D's specular go through GL's one colour, which has no second
// colour to carry to each pixel; the picture is the one the two colours draw when the
// material's specular is black: the same bits, textured or not, with a spotlight and a
// point light beside the directional one.
TEST_F(GlDeviceTest, LitDrawsWithoutSpecularAreTheBlackSpecularOnes) {
    // Four different texels make the textured picture vary, so a texture applied at the wrong
    // point of the calculation would not cancel out.
    const uint32_t auTexels[4] = {0xff4080c0, 0xffffffff, 0xff102030, 0xff808080};
    IDirect3DTexture8* psTexture = MakeTexture(2, 2, D3DFMT_A8R8G8B8, auTexels, sizeof auTexels);
    ASSERT_NE(psTexture, nullptr);
    const D3DMATRIX sProjection = GlTestPerspective(1.0f, (float)kWidth / kHeight, 1.0f, 100.0f);
    ASSERT_EQ(psDevice->pFuncs->SetTransform(psDevice, D3DTS_PROJECTION, &sProjection), D3D_OK);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    Set(D3DRS_LIGHTING, 1);
    Set(D3DRS_AMBIENT, 0xff202020);
    D3DMATERIAL8 sMaterial = {};
    sMaterial.Diffuse = {0.7f, 0.5f, 0.9f, 1.0f};
    sMaterial.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    sMaterial.Emissive = {0.05f, 0.0f, 0.1f, 0.0f};
    // A real exponent with a black specular colour means that the highlight is worked out and then
    // multiplied by zero. The lights below have a white specular, so the material is what keeps it
    // black.
    sMaterial.Power = 8.0f;  // the specular itself stays black
    ASSERT_EQ(psDevice->pFuncs->SetMaterial(psDevice, &sMaterial), D3D_OK);
    D3DLIGHT8 asLights[3] = {};
    asLights[0].Type = D3DLIGHT_DIRECTIONAL;
    asLights[0].Direction = {0.0f, -0.6f, 0.8f};
    asLights[1].Type = D3DLIGHT_POINT;
    asLights[1].Position = {2.0f, 1.0f, 8.0f};
    asLights[1].Range = 50.0f;
    // With the other two factors at zero the light falls off as 1 / (0.2 x distance). It stands at
    // depth 8 in front of a quad at 10 to 12, so the distance does not come near zero.
    asLights[1].Attenuation1 = 0.2f;
    asLights[2].Type = D3DLIGHT_SPOT;
    asLights[2].Position = {-1.0f, 0.0f, 5.0f};
    asLights[2].Direction = {0.0f, 0.0f, 1.0f};
    asLights[2].Range = 50.0f;
    asLights[2].Attenuation0 = 1.0f;
    // Theta is the full angle of the inner cone, where the light has full strength, and Phi that
    // of the outer cone, beyond which there is none. Theta must not exceed Phi. The edge of this
    // cone gives the picture a part that changes quickly.
    asLights[2].Theta = 0.3f;
    asLights[2].Phi = 0.9f;
    asLights[2].Falloff = 1.0f;
    for (uint32_t i = 0; i < 3; i++) {
        asLights[i].Diffuse = {0.6f, 0.6f, 0.5f, 1.0f};
        asLights[i].Specular = {1.0f, 1.0f, 1.0f, 1.0f};
        asLights[i].Ambient = {0.1f, 0.1f, 0.1f, 1.0f};
        ASSERT_EQ(psDevice->pFuncs->SetLight(psDevice, i, &asLights[i]), D3D_OK);
        ASSERT_EQ(psDevice->pFuncs->LightEnable(psDevice, i, 1), D3D_OK);
    }
    const float fS = 0.6f, fC = 0.8f;
    // Two of the normals lean sideways, so the light differs from corner to corner and the
    // comparison covers a range of interpolated colours instead of one flat value.
    const S_GlTestLitTexVertex asQuad[4] = {{-3, 3, 10, 0, fS, -fC, 0, 0},
                                            {3, 3, 10, 0.3f, fS, -fC, 1, 0},
                                            {-3, -3, 12, -0.3f, fS, -fC, 0, 1},
                                            {3, -3, 12, 0, fS, -fC, 1, 1}};
    struct Case {
        const char* pszWhat;
        bool bTextured;
    };
    for (const Case& c : {Case{"lit colour alone", false}, Case{"lit colour times the texture", true}}) {
        ASSERT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, c.bTextured ? (IDirect3DBaseTexture8*)psTexture : nullptr),
                  D3D_OK);
        // Without a texture the stage passes its second argument, the lit colour, straight on.
        // With one it multiplies the two.
        Stage(0, D3DTSS_COLOROP, c.bTextured ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
        std::vector<uint32_t> aauFrames[2];
        for (int iSpecular = 0; iSpecular < 2; iSpecular++) {
            // The two rounds differ in this state alone, so any difference between the frames is
            // due to it.
            Set(D3DRS_SPECULARENABLE, (uint32_t)iSpecular);
            Clear(0xff000000);
            ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
            ASSERT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1), D3D_OK);
            ASSERT_EQ(psDevice->pFuncs->DrawPrimitiveUP(psDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]),
                      D3D_OK);
            ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
            aauFrames[iSpecular] = ReadBack();
        }
        const S_GlRgb sCentre = At(aauFrames[0], kWidth / 2, kHeight / 2);
        // Two black frames would be equal as well, so the quad is first shown to be lit.
        EXPECT_GT(sCentre.r + sCentre.g + sCentre.b, 60) << c.pszWhat << ": the quad is lit";
        size_t uDiffering = 0;
        for (size_t i = 0; i < aauFrames[0].size(); i++) {
            // The top byte is masked off because the back buffer format has no alpha and that byte
            // carries no meaning. The colours have to be identical in all 76800 pixels; no
            // tolerance is given.
            uDiffering += (aauFrames[0][i] & 0xffffff) != (aauFrames[1][i] & 0xffffff);
        }
        EXPECT_EQ(uDiffering, 0u) << c.pszWhat;
    }
    Set(D3DRS_SPECULARENABLE, 0);
    Stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    ASSERT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, nullptr), D3D_OK);
    psTexture->pFuncs->Release(psTexture);
}

// A 64-texel texture whose levels are red, green, blue and white, drawn on a 16-pixel square
// (a quarter of its size, so level 2 by the texture's footprint): the mip filter and the
// largest level allowed choose the level sampled, as Direct3D's do.
TEST_F(GlDeviceTest, MipFilterChoosesTheLevelForTheFootprint) {
    IDirect3DTexture8* psTexture = nullptr;
    // Four levels, with edges of 64, 32, 16 and 8 texels. Each gets its own colour, so the colour
    // drawn names the level that was sampled.
    ASSERT_EQ(psDevice->pFuncs->CreateTexture(psDevice, 64, 64, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &psTexture),
              D3D_OK);
    const uint32_t auLevelColours[4] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
    for (uint32_t uLevel = 0; uLevel < 4; uLevel++) {
        D3DLOCKED_RECT sLocked = {};
        ASSERT_EQ(psTexture->pFuncs->LockRect(psTexture, 0, uLevel, &sLocked, nullptr, 0), D3D_OK);
        const uint32_t uEdge = 64u >> uLevel;
        for (uint32_t y = 0; y < uEdge; y++) {
            // Pitch is in bytes and belongs to the locked level, so the row address is worked out
            // on a byte pointer before it is used for 32-bit texels.
            uint32_t* puRow = (uint32_t*)((uint8_t*)sLocked.pBits + (size_t)y * sLocked.Pitch);
            for (uint32_t x = 0; x < uEdge; x++) puRow[x] = auLevelColours[uLevel];
        }
        ASSERT_EQ(psTexture->pFuncs->UnlockRect(psTexture, 0, uLevel), D3D_OK);
    }
    struct S_Case {
        const char* pszWhat;
        // uMaxLevel is the index of the largest level that may be used. 0 allows all of them, and
        // 1 shuts out the full-size level.
        uint32_t uMipFilter, uMaxLevel;
        S_GlRgb sWant;
    };
    // On the square a pixel spans 64 / 16 = 4 texels, and log2 of 4 is 2, so the footprint asks
    // for level 2, blue. A limit of 3 lies beyond that and forces white. With no mip filter the
    // footprint is ignored and the largest level allowed is used.
    const S_Case asCases[] = {
        {"no mip filter: the top level", D3DTEXF_NONE, 0, {255, 0, 0}},
        {"nearest level: level 2", D3DTEXF_POINT, 0, {0, 0, 255}},
        {"linear between levels: level 2 at a whole level of detail", D3DTEXF_LINEAR, 0, {0, 0, 255}},
        {"no mip filter, level 1 the largest allowed", D3DTEXF_NONE, 1, {0, 255, 0}},
        {"nearest level, level 3 the largest allowed", D3DTEXF_POINT, 3, {255, 255, 255}},
    };
    ASSERT_EQ(psDevice->pFuncs->SetTexture(psDevice, 0, psTexture), D3D_OK);
    Stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    Stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // Filtering within a level is set to nearest so that the mip filter is the one thing that
    // changes from row to row.
    Stage(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    Stage(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    for (const S_Case& c : asCases) {
        Stage(0, D3DTSS_MIPFILTER, c.uMipFilter);
        Stage(0, D3DTSS_MAXMIPLEVEL, c.uMaxLevel);
        Clear(0xff000000);
        ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
        DrawTexturedRect(0, 0, 16, 16, 0xffffffff);
        ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
        ExpectNear(At(ReadBack(), 8, 8), c.sWant, 2, c.pszWhat);
    }
    psDevice->pFuncs->SetTexture(psDevice, 0, nullptr);
    // The texture was unbound just before, so this is the last reference and the count has to be
    // 0.
    EXPECT_EQ(psTexture->pFuncs->Release(psTexture), 0u);
}
