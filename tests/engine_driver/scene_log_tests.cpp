// One engine scene (start, camera clear, a texture upload, a textured immediate-mode 2D quad,
// an immediate-mode 3D triangle list, the show, the stop) run on the OpenGL device and on the
// null device: both make the same calls with the same arguments and get the same answers.
#include <cstring>
#include <string>
#include <vector>

#include "engine/src/pipe/p2/p2.h"
#include "tests/engine_driver/engine_scene_fixture.h"
#include "tests/support/skip.h"

namespace {

// The argument slots of logged calls that hold an object's address: compared only as set
// or not, since the two devices place their objects apart.
struct SceneLogPointerArgs {
    const char* pszName;
    uint32_t uSlots;  // bit i: argument i is an address
};
constexpr SceneLogPointerArgs kSceneLogPointerArgs[] = {
    {"GetLevelCount", 1},   {"GetLevelDesc", 1}, {"GetSurfaceLevel", 1},    {"GetCubeMapSurface", 1},
    {"LockRect", 1},        {"UnlockRect", 1},   {"GetDesc", 1},            {"Lock", 1},
    {"Unlock", 1},          {"Release", 1},      {"CopyRects", 1 | 4 | 8},  {"UpdateTexture", 1 | 2},
    {"SetRenderTarget", 3}, {"SetTexture", 2},   {"CreateVertexShader", 1}, {"SetStreamSource", 2},
    {"SetIndices", 1},
};

std::vector<std::string> SceneLog() {
    std::vector<std::string> asLog;
    for (uint32_t i = 0; i < PlatNullDeviceLogCount(); i++) {
        const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
        uint32_t uPointers = 0;
        for (const SceneLogPointerArgs& s : kSceneLogPointerArgs) {
            if (strcmp(s.pszName, p->pszName) == 0) uPointers = s.uSlots;
        }
        std::string sLine = p->pszName;
        sLine += "(";
        for (uint32_t a = 0; a < p->uArgCount && a < 6; a++) {
            if (a > 0) sLine += ", ";
            if (uPointers & (1u << a)) {
                sLine += p->auArgs[a] ? "object" : "null";
            } else {
                sLine += std::to_string(p->auArgs[a]);
            }
        }
        sLine += ") -> " + std::to_string(p->iResult);
        asLog.push_back(sLine);
    }
    return asLog;
}

class SceneLogTest : public EngineSceneFixture {
protected:
    void SetUp() override { PlatNullDeviceResetConfig(); }

    // The display's facts of the GL adapter go into the null configuration, so that the
    // engine's start asks both the same questions and gets the same answers.
    static bool TakeGlDisplayFacts() {
        setenv(kPlatDeviceEnvSelect, "gl", 1);
        IDirect3D8* pGl = Direct3DCreate8(D3D_SDK_VERSION);
        if (!pGl) return false;
        S_PlatNullDeviceConfig sConfig = *PlatNullDeviceGetConfig();
        S_PlatNullAdapter& sAdapter = sConfig.asAdapters[0];
        pGl->pFuncs->GetAdapterIdentifier(pGl, 0, 0, &sAdapter.sIdentifier);
        pGl->pFuncs->GetAdapterDisplayMode(pGl, 0, &sAdapter.sDesktopMode);
        sAdapter.uModeCount = pGl->pFuncs->GetAdapterModeCount(pGl, 0);
        for (uint32_t i = 0; i < sAdapter.uModeCount; i++) {
            pGl->pFuncs->EnumAdapterModes(pGl, 0, i, &sAdapter.asModes[i]);
        }
        sConfig.uAdapterCount = pGl->pFuncs->GetAdapterCount(pGl);
        pGl->pFuncs->Release(pGl);
        PlatNullDeviceSetConfig(&sConfig);
        return true;
    }

    // The scene on one device, from the engine's start to its stop; its call log.
    std::vector<std::string> RunScene(const char* pszDevice) {
        PlatNullDeviceLogClear();
        OpenScene(pszDevice);
        if (HasFatalFailure()) return {};
        // A texture upload.
        RwRaster* pTexture = RwRasterCreate(4, 4, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
        EXPECT_NE(pTexture, nullptr);
        if (RwUInt8* pTexels = pTexture ? RwRasterLock(pTexture, 0, rwRASTERLOCKWRITE) : nullptr) {
            for (int y = 0; y < 4; y++) memset(pTexels + y * RwRasterGetStride(pTexture), 0x80 + 16 * y, 16);
            RwRasterUnlock(pTexture);
        }
        RwRGBA sGreen = {56, 86, 25, 255};
        EXPECT_NE(RwCameraClear(pCamera, &sGreen, rwCAMERACLEARIMAGE | rwCAMERACLEARZ), nullptr);
        EXPECT_NE(RwCameraBeginUpdate(pCamera), nullptr);
        // The quad, textured.
        RwRenderStateSet(1, pTexture);
        RwIm2DVertex asQuad[4] = {{100, 100, 0.5f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f},
                                  {200, 100, 0.5f, 1.0f, 0xFFFFFFFFu, 1.0f, 0.0f},
                                  {100, 200, 0.5f, 1.0f, 0xFFFFFFFFu, 0.0f, 1.0f},
                                  {200, 200, 0.5f, 1.0f, 0xFFFFFFFFu, 1.0f, 1.0f}};
        EXPECT_TRUE(RwIm2DRenderPrimitive(rwPRIMTYPETRISTRIP, asQuad, 4));
        // The triangle list, untextured, in front of the camera.
        RwRenderStateSet(1, nullptr);
        RwIm3DVertex asTriangles[6] = {};
        const RwReal afXY[6][2] = {{-1, -1}, {1, -1}, {0, 1}, {1, 1}, {2, 1}, {1.5f, 2}};
        for (int i = 0; i < 6; i++) {
            asTriangles[i].objVertex = {afXY[i][0], afXY[i][1], 5.0f};
            asTriangles[i].uColour = 0xFFFF0000u;
        }
        EXPECT_NE(RwIm3DTransform(asTriangles, 6, nullptr, rwIM3D_ALLOPAQUE), nullptr);
        EXPECT_TRUE(RwIm3DRenderPrimitive(rwPRIMTYPETRILIST));
        EXPECT_TRUE(RwIm3DEnd());
        RwCameraEndUpdate(pCamera);
        EXPECT_NE(RwCameraShowRaster(pCamera, hWindow, 0), nullptr);
        if (pTexture) RwRasterDestroy(pTexture);
        CloseScene();
        return SceneLog();
    }
};

TEST_F(SceneLogTest, TheSameSceneMakesTheSameCallsOnBothDevices) {
    if (!DeviceAvailable("gl") || !TakeGlDisplayFacts()) {
        TV_SKIP_WITHOUT("an OpenGL device");
    }
    const std::vector<std::string> asGl = RunScene("gl");
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> asNull = RunScene("null");
    ASSERT_FALSE(HasFatalFailure());
    // The scene reached the device: the clear, both draws, the upload and the show.
    auto Has = [&asGl](const char* pszPrefix) {
        for (const std::string& s : asGl) {
            if (s.rfind(pszPrefix, 0) == 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(Has("Clear("));
    EXPECT_TRUE(Has("CreateTexture(4, 4, 1,"));
    EXPECT_TRUE(Has("UnlockRect("));
    EXPECT_TRUE(Has("DrawPrimitive(5, 0, 2)"));  // the quad as a strip
    EXPECT_TRUE(Has("DrawPrimitive(4, "));  // the triangle list
    EXPECT_TRUE(Has("Present()"));
    ASSERT_EQ(asGl.size(), asNull.size());
    int iDifferences = 0;
    for (size_t i = 0; i < asGl.size() && iDifferences < 20; i++) {
        if (asGl[i] != asNull[i]) {
            ADD_FAILURE() << "call " << i << ": gl " << asGl[i] << ", null " << asNull[i];
            iDifferences++;
        }
    }
}

}  // namespace
