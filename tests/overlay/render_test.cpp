// The overlay camera and render step on the null device: the camera beside a match camera
// of the test's own, its view, the input gate that the render step reopens, what the step
// draws, and the pitch strip read back from the device's call log and vertex stream.
#include <cstring>
#include <string>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/pipe/p2/p2.h"
#include "engine/tool/2d/2d.h"
#include "lib/system/flow/flow.h"
#include "platform/device/device.h"
#include "tests/overlay/overlay_fixture.h"

// The flow state the overlay's tests report (the line-up tests set it too).
E_GameState g_eOverlayTestState = GS_PLAY_GAME;

namespace {

// Counts the screen ticks made by the render step, which shows whether it got as far as drawing
// the current screen. SetUp puts it back to zero.
int g_iOverlayScreenTicks;

class OverlayRenderTest : public OverlayTest {
protected:
    void SetUp() override
    {
        // The null device with its full-screen modes, so that the cameras draw into 640 x 480.
        S_PlatNullDeviceConfig sConfig;
        // The device configuration has to be in place before the base set-up starts the engine on
        // that device.
        PlatNullDeviceResetConfig();
        PlatNullDeviceDefaultConfig(&sConfig);
        PlatNullDeviceSetConfig(&sConfig);
        OverlayTest::SetUp();
        // A failed ASSERT in the base set-up only leaves that function, so without this check the
        // cameras would be created on an engine that did not start.
        if (HasFatalFailure())
            return;
        g_eOverlayTestState = GS_PLAY_GAME;
        g_iOverlayScreenTicks = 0;
        m_pMain = RwCameraCreate();
        ASSERT_NE(m_pMain, nullptr);
        // The match camera owns the colour and depth rasters and its frame. The overlay camera
        // borrows the two rasters, so TearDown destroys them once, through this camera.
        RwCameraSetRaster(m_pMain, RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA));
        RwCameraSetZRaster(m_pMain, RwRasterCreate(640, 480, 0, rwRASTERTYPEZBUFFER));
        RwCameraSetFrame(m_pMain, RwFrameCreate());
    }
    void TearDown() override
    {
        // The overlay camera goes first, while the rasters it shares still exist. Tests that have
        // destroyed it already, or never made one, are fine: a repeated call does nothing.
        OverlayCameraDestroy(nullptr);
        // Null when SetUp stopped before the camera was made. RwCameraDestroy frees neither
        // rasters nor frame, so each is destroyed by hand, and the frame is detached before it
        // goes.
        if (m_pMain != nullptr) {
            RwRasterDestroy(RwCameraGetRaster(m_pMain));
            RwRasterDestroy(RwCameraGetZRaster(m_pMain));
            RwFrame* pFrame = RwCameraGetFrame(m_pMain);
            RwCameraSetFrame(m_pMain, nullptr);
            RwFrameDestroy(pFrame);
            RwCameraDestroy(m_pMain);
        }
        // OverlayCameraUpdate leaves the overlay camera as the 2D layer's camera, so the pointer
        // is dropped before the engine closes.
        Rt2dDeviceSetCamera(nullptr);
        OverlayTest::TearDown();
        PlatNullDeviceResetConfig();
    }
    // Counts from the last PlatNullDeviceLogClear, so a test clears the log before the step it
    // wants to measure.
    static int Calls(const char* pszName)
    {
        int n = 0;
        for (uint32_t i = 0; i < PlatNullDeviceLogCount(); ++i)
            n += strcmp(PlatNullDeviceLogEntry(i)->pszName, pszName) == 0 ? 1 : 0;
        return n;
    }

    RwCamera* m_pMain = nullptr;
};

// Has the signature of a screen's pfnTick; the tests hang it on the screen they make current.
void CountScreenTick(S_FeScreenTick*)
{
    ++g_iOverlayScreenTicks;
}

// The alpha of each vertex of the last unindexed draw, read from the device's vertex stream,
// with the draw's type and primitive count; empty when nothing was drawn.
struct S_DrawnStrip {
    // Both stay 0 when the log holds no draw.
    uint32_t uType = 0, uPrimitives = 0;
    std::vector<uint32_t> auAlpha;
    // Runs parallel to auAlpha: entry i of both belongs to vertex i.
    std::vector<float> afZ;
};

S_DrawnStrip LastStrip(void)
{
    S_DrawnStrip s;
    int iDraw = -1;
    // The search starts at the given index and gives a negative one when nothing is left.
    // Restarting one past each hit leaves iDraw at the last draw.
    for (int i = PlatNullDeviceLogFind("DrawPrimitive", 0); i >= 0; i = PlatNullDeviceLogFind("DrawPrimitive", i + 1))
        iDraw = i;
    if (iDraw < 0)
        return s;
    // The logged arguments follow DrawPrimitive: type, start vertex, primitive count.
    const S_PlatNullCall* p = PlatNullDeviceLogEntry((uint32_t)iDraw);
    s.uType = p->auArgs[0];
    s.uPrimitives = p->auArgs[2];
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    IDirect3DVertexBuffer8* pBuffer = nullptr;
    uint32_t uStride = 0;
    // GetStreamSource adds a reference to the buffer it returns, which the Release at the end
    // gives back, also when the lock fails.
    if (pDevice->pFuncs->GetStreamSource(pDevice, 0, &pBuffer, &uStride) != D3D_OK || pBuffer == nullptr)
        return s;
    uint8_t* pData = nullptr;
    // Holds for strips and fans, where n triangles use n + 2 vertices: 2 triangles give 4. A
    // triangle list would need 3 for each.
    const uint32_t uVertices = s.uPrimitives + 2;
    // The lock takes bytes, not vertices: with a stride of 24, start vertex 10 would lie at byte
    // 240.
    if (pBuffer->pFuncs->Lock(pBuffer, p->auArgs[1] * uStride, uVertices * uStride, &pData, D3DLOCK_READONLY) ==
        D3D_OK) {
        for (uint32_t i = 0; i < uVertices; ++i) {
            uint32_t uColour;
            float fZ;
            // The position's three floats fill bytes 0 to 11, so z is at 8 and the colour at 12.
            // The colour is ARGB with alpha in the top byte: 0x8EFFFFFF >> 24 gives 0x8E.
            memcpy(&uColour, pData + i * uStride + 12, 4);
            memcpy(&fZ, pData + i * uStride + 8, 4);
            s.auAlpha.push_back(uColour >> 24);
            s.afZ.push_back(fZ);
        }
        pBuffer->pFuncs->Unlock(pBuffer);
    }
    pBuffer->pFuncs->Release(pBuffer);
    return s;
}

}  // namespace

// The flow state the render step asks for.
E_GameState GameStateGet(void)
{
    // Defined outside the unnamed namespace so that the overlay's own call links to it; a test
    // picks the state through the variable.
    return g_eOverlayTestState;
}

TEST_F(OverlayRenderTest, TheCameraSharesTheMatchCamerasBuffersAndLooksAtTheLayout)
{
    OverlayCameraInit(m_pMain, nullptr);
    RwCamera* pCamera = IgGetOverlay()->pCamera;
    ASSERT_NE(pCamera, nullptr);
    EXPECT_NE(pCamera, m_pMain);
    // Sharing the rasters is what puts the overlay on top of the match picture, while a frame of
    // its own lets it move without moving the match camera.
    EXPECT_EQ(RwCameraGetRaster(pCamera), RwCameraGetRaster(m_pMain));
    EXPECT_EQ(RwCameraGetZRaster(pCamera), RwCameraGetZRaster(m_pMain));
    EXPECT_FLOAT_EQ(RwCameraGetFarClipPlane(pCamera), 65.0f);
    EXPECT_FLOAT_EQ(RwCameraGetNearClipPlane(pCamera), 0.1f);
    ASSERT_NE(RwCameraGetFrame(pCamera), nullptr);
    EXPECT_NE(RwCameraGetFrame(pCamera), RwCameraGetFrame(m_pMain));

    // The view is checked only after an update, which also hands the camera to the 2D layer.
    OverlayCameraUpdate();
    const RwMatrix* pMatrix = RwFrameGetMatrix(RwCameraGetFrame(pCamera));
    EXPECT_FLOAT_EQ(pMatrix->pos.z, -25.0f);
    EXPECT_FLOAT_EQ(pMatrix->at.z, 1.0f);
    EXPECT_FLOAT_EQ(pMatrix->right.x, -1.0f);
    // The dot product of the two axes: zero means they are still at right angles.
    EXPECT_NEAR(pMatrix->at.x * pMatrix->right.x + pMatrix->at.y * pMatrix->right.y + pMatrix->at.z * pMatrix->right.z,
                0.0f, 1e-6f);
    EXPECT_EQ(Rt2dDeviceGetCamera(), pCamera);
    RwReal fX, fY, fW, fH;
    Rt2dDeviceGetMetric(&fX, &fY, &fW, &fH);
    EXPECT_EQ(fW, 640.0f);
    EXPECT_EQ(fH, 480.0f);

    OverlayCameraDestroy(nullptr);
    EXPECT_EQ(IgGetOverlay()->pCamera, nullptr);
    // The match camera keeps its buffers.
    EXPECT_NE(RwCameraGetRaster(m_pMain), nullptr);
    OverlayCameraDestroy(nullptr);  // a second time: nothing
}

TEST_F(OverlayRenderTest, WithoutAMatchCameraThereIsNoOverlayCamera)
{
    OverlayCameraInit(nullptr, nullptr);
    EXPECT_EQ(IgGetOverlay()->pCamera, nullptr);
    EXPECT_EQ(Logged("[OverlayCameraInit] : OverlayCamera ("), 1);
    // Passes if it returns without touching the missing camera.
    OverlayCameraUpdate();  // nothing to update
}

TEST_F(OverlayRenderTest, WithoutACameraNothingIsDrawnAndTheGateStaysClosed)
{
    FeScreen* psScreen = AddScreen(3);
    psScreen->pfnTick = CountScreenTick;
    FeGetRoot()->mpCurrentScreen = psScreen;
    PlatNullDeviceLogClear();
    // Six steps of 0.1 s make 0.6 s, enough to open the gate if they counted. The delay stays at
    // exactly 0 because the step leaves before adding to it.
    for (int i = 0; i < 6; ++i)
        OverlayRender(0.1f);
    EXPECT_EQ(Logged("[OverlayRender] : Invalid Camera!!!"), 6);
    EXPECT_EQ(IgGetOverlay()->bInputEnabled, 0);
    EXPECT_EQ(IgGetOverlay()->fInputDelay, 0.0f);
    EXPECT_EQ(g_iOverlayScreenTicks, 0);
    EXPECT_EQ(Calls("Clear"), 0);
}

TEST_F(OverlayRenderTest, TheGateReopensAfterHalfASecondOfRenderingExceptOnTheCoinToss)
{
    OverlayCameraInit(m_pMain, nullptr);
    FeScreen* psScreen = AddScreen(3);
    psScreen->pfnTick = CountScreenTick;
    FeRoot* psRoot = FeGetRoot();
    psRoot->mpCurrentScreen = psScreen;
    S_IgOverlay* psOverlay = IgGetOverlay();
    // Closed by hand with the delay at zero, so the sums below start from a known point: 0.3, then
    // 0.5, then 0.51 s.
    psOverlay->bInputEnabled = 0;
    psOverlay->fInputDelay = 0.0f;
    PlatNullDeviceLogClear();
    OverlayRender(0.3f);
    EXPECT_EQ(psOverlay->bInputEnabled, 0);
    EXPECT_EQ(g_iOverlayScreenTicks, 1) << "the current screen is drawn";
    // 0.3f + 0.2f rounds to exactly 0.5f, so this hits the limit itself, and the comparison has to
    // be a strict one.
    OverlayRender(0.2f);
    EXPECT_EQ(psOverlay->bInputEnabled, 0) << "0.5 s is not above 0.5 s";
    OverlayRender(0.01f);
    EXPECT_EQ(psOverlay->bInputEnabled, 1);
    // Only the depth buffer is cleared: the match stays under the overlay.
    const int iClear = PlatNullDeviceLogFind("Clear", 0);
    ASSERT_GE(iClear, 0);
    // Argument 1 of a logged clear holds its flags.
    EXPECT_EQ(PlatNullDeviceLogEntry((uint32_t)iClear)->auArgs[1] & D3DCLEAR_TARGET, 0u);
    EXPECT_NE(PlatNullDeviceLogEntry((uint32_t)iClear)->auArgs[1] & D3DCLEAR_ZBUFFER, 0u);
    EXPECT_NE(std::string(TextureStreamGetState()->szImagePath).find("Overlays\\Textures"), std::string::npos);

    // The coin toss keeps the gate closed however long it is drawn.
    FeScreen* psToss = AddScreen(32);
    psRoot->mpCurrentScreen = psToss;
    psOverlay->bInputEnabled = 0;
    psOverlay->fInputDelay = 0.0f;
    // Two seconds in all, four times the delay that opens the gate on another screen.
    for (int i = 0; i < 20; ++i)
        OverlayRender(0.1f);
    EXPECT_EQ(psOverlay->bInputEnabled, 0);
    // Takes the collected log lines, so that the listener's queue does not fill up and make later
    // lines wait.
    m_sLog.Take();

    // The debug tools draw nothing of the overlay.
    psRoot->mpCurrentScreen = psScreen;
    g_eOverlayTestState = GS_TOOLS;
    g_iOverlayScreenTicks = 0;
    // One second in a single step would open the gate in play, so a closed gate shows that the
    // step left early.
    OverlayRender(1.0f);
    EXPECT_EQ(g_iOverlayScreenTicks, 0);
    EXPECT_EQ(psOverlay->bInputEnabled, 0);
}

TEST_F(OverlayRenderTest, ThePitchStripsOpaqueEndAlternatesEachOver)
{
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    ASSERT_NE(pDevice, nullptr);
    // The strip is drawn directly here, not through OverlayRender, so the test opens the scene
    // itself and closes it at the end.
    ASSERT_EQ(pDevice->pFuncs->BeginScene(pDevice), D3D_OK);
    CRICKETMATCH* pMatch = MatchGetRecord();
    // The strip takes its over count from the innings being played, hence m_asOvers[1] below.
    pMatch->m_cInnings = 1;

    PlatNullDeviceLogClear();
    IgRenderPitchStrip();
    EXPECT_EQ(Calls("DrawPrimitive"), 0) << "the strip is off";

    IgSetPitchStripVisible(1);
    // Four overs go through both ends twice, which tells alternation from a single change.
    for (int iOvers = 0; iOvers < 4; ++iOvers) {
        pMatch->m_asOvers[1] = (int16_t)iOvers;
        PlatNullDeviceLogClear();
        IgRenderPitchStrip();
        const S_DrawnStrip s = LastStrip();
        EXPECT_EQ(s.uType, (uint32_t)D3DPT_TRIANGLEFAN);
        EXPECT_EQ(s.uPrimitives, 2u);
        // Fatal on purpose: the loop below indexes four vertices.
        ASSERT_EQ(s.auAlpha.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const bool bMinusZ = s.afZ[i] < 0.0f;
            // After an odd number of overs the end with negative z is the visible one, after an
            // even number the other. With 1 over, a vertex at z < 0 has alpha 0x8E and one at z >
            // 0 has 0; with 2 overs they swap.
            const bool bOpaque = (iOvers % 2 == 1) == bMinusZ;
            EXPECT_EQ(s.auAlpha[i], bOpaque ? 0x8Eu : 0u) << iOvers << " overs, vertex " << i;
        }
    }
    IgSetPitchStripVisible(0);
    PlatNullDeviceLogClear();
    IgRenderPitchStrip();
    EXPECT_EQ(Calls("DrawPrimitive"), 0);
    pDevice->pFuncs->EndScene(pDevice);
}
