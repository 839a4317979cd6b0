// The match world's passes drawn on the OpenGL device under SDL's offscreen driver, read back
// from the device's back buffer: under the batting camera a match draws no stands (nets
// practice and a blend towards it do); the texture filter falls back to the first mode the
// device accepts; absent models are left out without harm, and a missing model file either
// stops the load with its line or leaves the world drawing; the first three frames after the
// load draw nothing; the sky drawn after the world's sectors leaves the picture as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/match/frame/frame.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "platform/device/device.h"
#include "platform/os/os.h"
#include "tests/scene_world/match_world.h"
#include "tests/support/log_capture.h"
#include "tests/support/skip.h"

namespace {

constexpr uint32_t kMarker = 0xFF00FF;  // a colour no pass draws
constexpr RwInt32 kStateTextureFilter = 9;

// The back buffer, 0xRRGGBB, top row first.
std::vector<uint32_t> BackBuffer()
{
    std::vector<uint32_t> au;
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    IDirect3DSurface8* pBack = nullptr;
    pDevice->pFuncs->GetBackBuffer(pDevice, 0, D3DBACKBUFFER_TYPE_MONO, &pBack);
    if (pBack == nullptr)
        return au;
    D3DSURFACE_DESC sDesc = {};
    pBack->pFuncs->GetDesc(pBack, &sDesc);
    D3DLOCKED_RECT sLocked = {};
    if (pBack->pFuncs->LockRect(pBack, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        au.resize(static_cast<size_t>(sDesc.Width) * sDesc.Height);
        for (uint32_t y = 0; y < sDesc.Height; ++y) {
            const auto* pRow = static_cast<const uint8_t*>(sLocked.pBits) + static_cast<size_t>(y) * sLocked.Pitch;
            for (uint32_t x = 0; x < sDesc.Width; ++x) {
                uint32_t u;
                std::memcpy(&u, pRow + x * 4, 4);
                au[static_cast<size_t>(y) * sDesc.Width + x] = u & 0xFFFFFFu;
            }
        }
        pBack->pFuncs->UnlockRect(pBack, 0, 0);
    }
    pBack->pFuncs->Release(pBack);
    return au;
}

int CountOtherThan(const std::vector<uint32_t>& au, uint32_t uColour)
{
    int n = 0;
    for (uint32_t u : au)
        n += u != uColour;
    return n;
}

uint32_t ClearColourOf(const S_GameEngine* ps)
{
    return static_cast<uint32_t>(ps->ClearColour.red) << 16 | static_cast<uint32_t>(ps->ClearColour.green) << 8 |
           ps->ClearColour.blue;
}

// The device's render-state entry as the tests narrow it: texture filter modes outside the
// accepted set are refused, and every mode asked for is noted.
RwRenderStateSetFunction g_pfnDeviceSet = nullptr;
std::vector<intptr_t> g_aiAccepted;
std::vector<intptr_t> g_aiTried;
RwBool NarrowedSet(RwInt32 iState, void* pValue)
{
    if (iState == kStateTextureFilter) {
        const intptr_t iMode = reinterpret_cast<intptr_t>(pValue);
        g_aiTried.push_back(iMode);
        bool bAccepted = g_aiAccepted.empty();
        for (intptr_t i : g_aiAccepted)
            bAccepted = bAccepted || i == iMode;
        if (!bAccepted)
            return FALSE;
    }
    return g_pfnDeviceSet(iState, pValue);
}

// The engine's file interface with some files taken out of the pack.
std::vector<std::string> g_asHidden;
RwFileExistsFn g_pfnPackExists = nullptr;
RwBool ExistsButHidden(const RwChar* pszName)
{
    for (const std::string& s : g_asHidden)
        if (s == pszName)
            return 0;
    return g_pfnPackExists(pszName);
}

class PassesGlTest : public MatchWorldTest {
protected:
    static inline bool s_bNoGl = false;  // the machine makes no OpenGL device

    static void SetUpTestSuite()
    {
        if (s_psEngine != nullptr)
            return;
        IDirect3D8* psGl = Direct3DCreate8(D3D_SDK_VERSION);
        s_bNoGl = psGl == nullptr;
        if (s_bNoGl)
            return;
        psGl->pFuncs->Release(psGl);
        ASSERT_TRUE(PlatRegisterWindowClass("Passes Test", PlatDefWindowProc));
        g_hAppWindow = PlatCreateWindow("Passes Test", "Passes Test", 0, 0, 640, 480);
        ASSERT_NE(g_hAppWindow, nullptr);
        MatchWorldTest::SetUpTestSuite();
    }

    void SetUp() override
    {
        if (s_bNoGl)
            TV_SKIP_WITHOUT("an OpenGL device");
        MatchWorldTest::SetUp();
        theGame()->Settings.TextureFilter = 2;
        theGame()->Settings.Shadows = 1;
        theGame()->Settings.LOD = 0;
        s_psEngine->FrameTime = 1.0f / 30.0f;
    }
    void TearDown() override
    {
        if (s_bNoGl)
            return;
        if (g_pfnDeviceSet != nullptr)
            RwEngineInstance->sDevice.pfnRenderStateSet = g_pfnDeviceSet;
        g_pfnDeviceSet = nullptr;
        MatchWorldTest::TearDown();
    }

    // A match (or the nets) loaded and shown from the settled batting camera.
    static void LoadAndShowBattingCamera(bool bPractice)
    {
        if (bPractice) {
            MatchSetupSetTournament(kSetupPracticeCompetition, 0, 0);
            FeGetRoot()->msTournament.eType = kSetupPracticeCompetition;
            Setup(kSetupPracticeVenue, -1, -1);
        } else {
            Setup(1, 20, -1);
        }
        ASSERT_EQ(GameLoadAll(), 1);
        ASSERT_EQ(CameraSet(&theGame()->sCameraOptions, "BattingCamera"), 1);
        for (int i = 0; i < 90 && !CameraIsBattingCamera(s_psEngine); ++i)
            CameraDirectorUpdate(theGame()->pCameraDirector);
        ASSERT_TRUE(CameraIsBattingCamera(s_psEngine));
    }

    // The pixels a pass draws over a cleared marker colour.
    static int Drawn(const std::function<void()>& fnPass)
    {
        RwCamera* pCamera = s_psEngine->MainCamera;
        const RwRGBA sMarker = {255, 0, 255, 255};
        RwCameraClear(pCamera, const_cast<RwRGBA*>(&sMarker), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        EXPECT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
        fnPass();
        RwCameraEndUpdate(pCamera);
        return CountOtherThan(BackBuffer(), kMarker);
    }

    static void NarrowTheDevice(std::vector<intptr_t> aiAccepted)
    {
        g_aiAccepted = std::move(aiAccepted);
        g_aiTried.clear();
        if (g_pfnDeviceSet == nullptr)
            g_pfnDeviceSet = RwEngineInstance->sDevice.pfnRenderStateSet;
        RwEngineInstance->sDevice.pfnRenderStateSet = NarrowedSet;
    }
};

TEST_F(PassesGlTest, TheBattingCameraDrawsNoStandsInAMatchButDoesInTheNetsAndDuringABlend)
{
    struct Case {
        const char* pszName;
        bool bPractice;
    };
    for (const Case& c : {Case{"a match", false}, Case{"the nets", true}}) {
        SCOPED_TRACE(c.pszName);
        LoadAndShowBattingCamera(c.bPractice);
        const int iStands = Drawn([] { RenderStadium(s_psEngine, 0); });
        if (c.bPractice) {
            EXPECT_GT(iStands, 1000);
        } else {
            EXPECT_EQ(iStands, 0);
        }
        // The whole frame: under the batting camera the sky is left to the clear colour.
        GameSkipRenderFrames(0);
        GameRenderMatch(s_psEngine);
        const int iSkyAndAll = CountOtherThan(BackBuffer(), ClearColourOf(s_psEngine));

        // A blend from where the camera stands towards the batting camera again: every
        // camera test answers false until it ends, so the stands and the sky are drawn.
        S_CameraShot sShot = *CameraFind(&theGame()->sCameraOptions, "BattingCamera");
        sShot.blendMode = CAMBLEND_LINEAR;
        sShot.blendDuration = 1.0f;
        CameraApply("BattingCamera", &sShot, theGame()->iZDir == -1);
        CameraDirectorUpdate(theGame()->pCameraDirector);
        ASSERT_TRUE(CameraIsBlending());
        EXPECT_GT(Drawn([] { RenderStadium(s_psEngine, 0); }), 1000);
        GameRenderMatch(s_psEngine);
        if (!c.bPractice) {
            EXPECT_GT(CountOtherThan(BackBuffer(), ClearColourOf(s_psEngine)), iSkyAndAll + 1000);
        }
        GameUnloadMatch();
    }
}

// The stadium pass draws the sky after the world's sectors, where only the sky left showing
// is shaded: from cameras round the ground the picture is the one the sky drawn first gives,
// pixel for pixel, and the sky fills what the world leaves.
TEST_F(PassesGlTest, TheSkyDrawnAfterTheWorldGivesThePictureOfTheSkyDrawnFirst)
{
    Setup(1, 20, -1);
    ASSERT_EQ(GameLoadAll(), 1);
    const char* apszCameras[] = {"FieldingCamera", "FieldingCameraReverse", "Scoreboard"};
    int iShots = 0;
    for (const char* pszCamera : apszCameras) {
        SCOPED_TRACE(pszCamera);
        if (CameraSet(&theGame()->sCameraOptions, pszCamera) != 1)
            continue;
        for (int i = 0; i < 90; ++i)
            CameraDirectorUpdate(theGame()->pCameraDirector);
        if (CameraIsBattingCamera(s_psEngine))
            continue;
        ++iShots;
        auto Frame = [](bool bSkyFirst) {
            Drawn([bSkyFirst] {
                if (bSkyFirst)
                    RenderSky(s_psEngine);
                RenderStumps(s_psEngine);
                RenderPitch(s_psEngine);
                RenderStadium(s_psEngine, 0);
            });
            return BackBuffer();
        };
        const std::vector<uint32_t> auFirst = Frame(true);
        const std::vector<uint32_t> auAfter = Frame(false);
        ASSERT_EQ(auFirst.size(), auAfter.size());
        EXPECT_EQ(CountOtherThan(auAfter, kMarker), static_cast<int>(auAfter.size())) << "the sky fills the rest";
        int iDiffering = 0;
        for (size_t i = 0; i < auFirst.size(); ++i)
            iDiffering += auFirst[i] != auAfter[i];
        EXPECT_EQ(iDiffering, 0);
    }
    EXPECT_GT(iShots, 0) << "no camera away from the batting camera";
    GameUnloadMatch();
}

TEST_F(PassesGlTest, TheTextureFilterIsTheFirstModeTheDeviceAccepts)
{
    struct Case {
        int iOption;
        std::vector<intptr_t> aiAccepted;  // empty: every mode
        std::vector<intptr_t> aiTried;
        intptr_t iEnds;
    };
    const Case aCases[] = {
        {1, {rwFILTERLINEAR}, {5, 4, 2}, rwFILTERLINEAR},
        {2, {rwFILTERLINEAR}, {6, 5, 4, 2}, rwFILTERLINEAR},
        {3, {rwFILTERMIPLINEAR, rwFILTERLINEAR}, {6, 5, 4}, rwFILTERMIPLINEAR},
        {2, {}, {6}, rwFILTERLINEARMIPLINEAR},
        {1, {}, {5}, rwFILTERLINEARMIPNEAREST},
        {0, {}, {}, rwFILTERNEAREST},
        {-1, {}, {}, rwFILTERNEAREST},
    };
    RwCamera* pCamera = s_psEngine->MainCamera;
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.iOption);
        theGame()->Settings.TextureFilter = c.iOption;
        ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
        RwRenderStateSet(kStateTextureFilter, reinterpret_cast<void*>(static_cast<intptr_t>(rwFILTERNEAREST)));
        NarrowTheDevice(c.aiAccepted);
        SetTextureFilterOption();
        RwEngineInstance->sDevice.pfnRenderStateSet = g_pfnDeviceSet;
        intptr_t iMode = 0;
        RwRenderStateGet(kStateTextureFilter, &iMode);
        RwCameraEndUpdate(pCamera);
        EXPECT_EQ(g_aiTried, c.aiTried);
        EXPECT_EQ(iMode, c.iEnds);
    }
}

TEST_F(PassesGlTest, AbsentModelsAreLeftOutAndTheRestStillDraws)
{
    LoadAndShowBattingCamera(false);
    ASSERT_GT(Drawn([] { RenderSky(s_psEngine); }), 1000) << "the sky is in view";
    const int iPitch = Drawn([] { RenderPitch(s_psEngine); });
    ASSERT_GT(iPitch, 1000);

    RpClump* const pBall = s_psEngine->BallModel;
    RpClump* const pRope = s_psEngine->Rope.pModel;
    RpClump* const pSky = s_psEngine->Sky.pModel;
    RpClump* const pAds = s_psEngine->PitchAds.pModel;
    s_psEngine->BallModel = nullptr;
    s_psEngine->Rope.pModel = nullptr;
    s_psEngine->Sky.pModel = nullptr;
    s_psEngine->PitchAds.pModel = nullptr;
    EXPECT_EQ(Drawn([] {
                  RenderBall(s_psEngine);
                  RenderRope(s_psEngine);
                  RenderSky(s_psEngine);
                  RenderPitchAds(s_psEngine);
              }),
              0);
    EXPECT_EQ(Drawn([] { RenderPitch(s_psEngine); }), iPitch);
    // The whole frame goes on without them.
    GameSkipRenderFrames(0);
    GameRenderMatch(s_psEngine);
    EXPECT_GT(CountOtherThan(BackBuffer(), ClearColourOf(s_psEngine)), iPitch);
    s_psEngine->BallModel = pBall;
    s_psEngine->Rope.pModel = pRope;
    s_psEngine->Sky.pModel = pSky;
    s_psEngine->PitchAds.pModel = pAds;
}

TEST_F(PassesGlTest, AMissingModelFileStopsTheLoadWithItsLineOrLeavesTheWorldDrawing)
{
    Setup(1, 20, -1);
    struct Case {
        const char* pszName;
        char* pszFile;
        int iLoaded;
        const char* pszLine;
    };
    const Case aCases[] = {
        {"sky", GetSkyPath(1, MatchSetupGetSky(), 0), 0, "Error : (GameLoadAll) : Failed to LoadSky!"},
        {"ball", GetBallPath(1, 0, 0, 0), 0, "Error : (GameLoadAll) : Failed to LoadBall!"},
        {"rope", GetRopePath(1, 0), 0, "Error : (GameLoadAll) : Failed to LoadBoundary!"},
        {"pitch ads", GetPitchAdsPath(1, MatchSetupGetPitch()), 1, nullptr},
    };
    RwFileFunctions* psFiles = RwOsGetFileInterface();
    g_pfnPackExists = psFiles->pfnExists;
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_NE(c.pszFile, nullptr);
        ASSERT_TRUE(hpf_exists(c.pszFile)) << c.pszFile << " is in the demo pack";
        g_asHidden = {c.pszFile};
        RwFree(c.pszFile);
        psFiles->pfnExists = ExistsButHidden;
        LogCapture sLog;
        std::vector<std::string> asLines;
        const int iLoaded = LoadAllKeepingLog(&sLog, &asLines);
        psFiles->pfnExists = g_pfnPackExists;
        EXPECT_EQ(iLoaded, c.iLoaded);
        if (c.pszLine != nullptr) {
            EXPECT_TRUE(AnyLineHas(asLines, c.pszLine));
        }
        if (iLoaded == 1) {
            EXPECT_EQ(s_psEngine->PitchAds.pModel, nullptr);
            GameSkipRenderFrames(0);
            GameRenderMatch(s_psEngine);
            EXPECT_GT(CountOtherThan(BackBuffer(), ClearColourOf(s_psEngine)), 1000);
        }
        GameUnloadMatch();
        ExpectEmpty(s_psEngine);
    }
}

TEST_F(PassesGlTest, TheFirstThreeFramesAfterTheLoadDrawNothing)
{
    LoadAndShowBattingCamera(false);
    RwCamera* pCamera = s_psEngine->MainCamera;
    const RwRGBA sMarker = {255, 0, 255, 255};
    RwCameraClear(pCamera, const_cast<RwRGBA*>(&sMarker), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameRenderMatch(s_psEngine);
        EXPECT_EQ(CountOtherThan(BackBuffer(), kMarker), 0);
    }
    GameRenderMatch(s_psEngine);
    const std::vector<uint32_t> au = BackBuffer();
    EXPECT_LT(static_cast<int>(au.size()) - CountOtherThan(au, kMarker), 100);
    EXPECT_GT(CountOtherThan(au, ClearColourOf(s_psEngine)), 1000);
}

}  // namespace
