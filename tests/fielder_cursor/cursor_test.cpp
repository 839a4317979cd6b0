// The player cursors: slots by controller, the six behaviours, the markers' placement and
// the off-screen indicators at the screen edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"

// ---------------------------------------------------------------------------------------
// A small scene: marker models on chosen slots, players at chosen places, a 640 x 480 main
// camera whose projection the test sets, and a log of what was drawn.

namespace {

// Runs the cursor code against a scripted scene and checks the slots, the marker transforms and
// the off-screen indicator. The engine, camera and drawing functions are defined here: they answer
// from g_sScene and write what they are asked to draw back into it, as text lines, slot numbers
// and the last quad's corners. A test assigns cursors, sets the scene, calls CursorPlaceMarkers or
// CursorRender and compares the log, so the order of the drawing steps is checked too. The fixture
// resets scene, slots and engine before a test; within one test the logs grow until they are
// cleared.
struct Scene {
    bool abMarker[kCursorSlots] = {};
    RwV3d avPlayer[15] = {};
    float afStartAngle[15] = {};
    float afHeading[15] = {};
    // By default a point projects to the middle of the screen and in front of the camera, which
    // calls for no indicator.
    int iProjectX = 320, iProjectY = 240;
    bool bInFront = true;
    int iWidth = 640, iHeight = 480;
    int iPhase = BP_RUNUP;
    E_GameState eState = GS_PLAY_GAME;
    uint32_t uOptions = 0x400;
    std::vector<std::string> asCalls;  // frame transforms, renders and indicator steps
    std::vector<int> aiRendered;       // marker slots drawn
    float afQuad[4] = {};
};
Scene g_sScene;
// The address of a row is what counts, not its bytes: row i serves as the marker clump of slot i,
// as its frame and, in some tests, as a texture.
alignas(16) unsigned char g_aucObjects[kCursorSlots][32];
alignas(16) unsigned char g_aucCamera[32];
alignas(16) unsigned char g_aucRaster[32];
S_UserProfile g_sUser;
S_GameEngine g_sEngine;

// Turns such an address back into its slot number, so that the log holds stable numbers instead of
// pointers; an address that is not the start of a row gives -1.
int SlotOfObject(const void* p)
{
    for (int i = 0; i < kCursorSlots; ++i)
        if (p == g_aucObjects[i])
            return i;
    return -1;
}

// Three decimals make positions comparable as text: 0.0111 becomes 0.011, so differences below
// about half a thousandth go unnoticed.
std::string Vec(const RwV3d& v)
{
    char sz[96];
    snprintf(sz, sizeof(sz), "(%.3f %.3f %.3f)", v.x, v.y, v.z);
    return sz;
}

}  // namespace

RpClump* engineGetCursorMarker(S_GameEngine*, int iSlot)
{
    return iSlot >= 0 && iSlot < kCursorSlots && g_sScene.abMarker[iSlot] ? reinterpret_cast<RpClump*>(g_aucObjects[iSlot])
                                                                            : nullptr;
}
// The frame keeps the clump's address, which lets SlotOfObject name the slot in the transform
// lines of the log.
RwFrame* RpClumpGetFrame(const RpClump* pClump) { return reinterpret_cast<RwFrame*>(const_cast<RpClump*>(pClump)); }
RwFrame* RwFrameRotate(RwFrame* pFrame, const RwV3d* pAxis, RwReal fDegrees, RwInt32 iCombine)
{
    char sz[96];
    snprintf(sz, sizeof(sz), "%d rotate %s %.1f %d", SlotOfObject(pFrame), Vec(*pAxis).c_str(), fDegrees, iCombine);
    g_sScene.asCalls.push_back(sz);
    return pFrame;
}
RwFrame* RwFrameScale(RwFrame* pFrame, const RwV3d* pScale, RwInt32 iCombine)
{
    g_sScene.asCalls.push_back(std::to_string(SlotOfObject(pFrame)) + " scale " + Vec(*pScale) + " " +
                               std::to_string(iCombine));
    return pFrame;
}
RwFrame* RwFrameTranslate(RwFrame* pFrame, const RwV3d* pOffset, RwInt32 iCombine)
{
    g_sScene.asCalls.push_back(std::to_string(SlotOfObject(pFrame)) + " translate " + Vec(*pOffset) + " " +
                               std::to_string(iCombine));
    return pFrame;
}
RpClump* RpClumpRender(RpClump* pClump)
{
    g_sScene.aiRendered.push_back(SlotOfObject(pClump));
    return pClump;
}
RwRaster* RwCameraGetRaster(const RwCamera*) { return reinterpret_cast<RwRaster*>(g_aucRaster); }
RwInt32 RwRasterGetWidth(const RwRaster*) { return g_sScene.iWidth; }
RwInt32 RwRasterGetHeight(const RwRaster*) { return g_sScene.iHeight; }
RwRaster* RwTextureGetRaster(const RwTexture* pTexture) { return reinterpret_cast<RwRaster*>(const_cast<RwTexture*>(pTexture)); }
// The position passed in is ignored: whatever is projected lands on the pixel the test chose, and
// the result tells whether it lies in front of the camera.
int engineProjectToScreen(RwCamera*, const RwV3d*, int* piX, int* piY)
{
    *piX = g_sScene.iProjectX;
    *piY = g_sScene.iProjectY;
    return g_sScene.bInFront ? 1 : 0;
}
RwBool RwRenderStateSet(RwInt32 iState, void* pValue)
{
    // State 1 carries the texture's raster, a pointer, so it is logged as a slot number; the
    // values of other states are logged as integers.
    g_sScene.asCalls.push_back("state " + std::to_string(iState) + " " +
                               (iState == 1 ? std::to_string(SlotOfObject(pValue))
                                            : std::to_string(reinterpret_cast<intptr_t>(pValue))));
    return TRUE;
}
void ScreenQuadSetUV(float fL, float fT, float fR, float fB)
{
    char sz[64];
    snprintf(sz, sizeof(sz), "uv %.0f %.0f %.0f %.0f", fL, fT, fR, fB);
    g_sScene.asCalls.push_back(sz);
}
void ScreenQuadSetColour(int iR, int iG, int iB, int iA)
{
    g_sScene.asCalls.push_back("colour " + std::to_string(iR) + " " + std::to_string(iG) + " " + std::to_string(iB) +
                               " " + std::to_string(iA));
}
void ScreenQuadRender(float fX0, float fY0, float fX1, float fY1)
{
    g_sScene.asCalls.push_back("quad");
    // Corners are fractions of the screen in the order left, top, right, bottom, and a later quad
    // overwrites an earlier one.
    g_sScene.afQuad[0] = fX0;
    g_sScene.afQuad[1] = fY0;
    g_sScene.afQuad[2] = fX1;
    g_sScene.afQuad[3] = fY1;
}
// The slot is not range-checked: the scene has places for slots 0 to 14.
RwV3d* engineGetPlayerPosition(S_GameEngine*, int iSlot) { return &g_sScene.avPlayer[iSlot]; }
float engineGetAnimationStartAngle(S_GameEngine*, int iSlot) { return g_sScene.afStartAngle[iSlot]; }
float engineGetPlayerHeading(S_GameEngine*, int iSlot) { return g_sScene.afHeading[iSlot]; }
float GetGroundLayerHeight(int iLayer) { return iLayer == 4 ? 0.002f : 0.0f; }
int BallGetPhase(void) { return g_sScene.iPhase; }
E_GameState GameStateGet(void) { return g_sScene.eState; }
S_UserProfile* UserGetCurrent(void)
{
    // The option bits are copied at the time of the call, so a test can change g_sScene.uOptions
    // between two renders.
    g_sUser.m_uOptions = g_sScene.uOptions;
    return &g_sUser;
}

namespace {

class Cursors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh scene also empties the logs; the slots are global to the cursor code and must be
        // cleared separately, or a cursor of the previous test would still be active.
        g_sScene = Scene();
        CursorClearAll();
        memset(&g_sEngine, 0, sizeof(g_sEngine));
        g_sEngine.MainCamera = reinterpret_cast<RwCamera*>(g_aucCamera);
        // Behaviours such as CursorAtBall are given just a slot, so the engine with the ball must
        // be set in the game record as well.
        theGame()->Engine = &g_sEngine;
        theGame()->iZDir = 1;
    }
    void TearDown() override { theGame()->Engine = nullptr; }

    static S_Pad* Pad(int iPlayerIndex)
    {
        static S_Pad s_asPads[8];
        // The same pad is returned whatever the index, and the call rewrites its player index.
        // Pad(0) and Pad(4) are thus one object, and a pad kept from an earlier call changes its
        // index with the next one.
        s_asPads[0].iPlayerIndex = iPlayerIndex;
        return &s_asPads[0];
    }

    // Renders with a single active slot marked at a projected point; the indicator's centre in
    // pixels, or (-1, -1) when none was drawn.
    std::pair<int, int> IndicatorAt(int iX, int iY, bool bInFront = true)
    {
        // Without this an earlier render's quad would still be in the log and be taken for a new
        // indicator.
        g_sScene.asCalls.clear();
        g_sScene.iProjectX = iX;
        g_sScene.iProjectY = iY;
        g_sScene.bInFront = bInFront;
        CursorRender(&g_sEngine);
        for (const std::string& s : g_sScene.asCalls) {
            if (s == "quad") {
                // The centre is the mean of opposite corners, scaled to pixels: corners at
                // -0.014375 and 0.045625 on a 640-pixel width give 0.015625 * 640 = 10.
                const float fU = (g_sScene.afQuad[0] + g_sScene.afQuad[2]) / 2;
                const float fV = (g_sScene.afQuad[1] + g_sScene.afQuad[3]) / 2;
                return {static_cast<int>(std::lround(fU * g_sScene.iWidth)),
                        static_cast<int>(std::lround(fV * g_sScene.iHeight))};
            }
        }
        return {-1, -1};
    }
};

// Two different callbacks, so that a heading and a position function stored in each other's place
// would be noticed.
void Callback(S_CursorSlot*) {}
void OtherCallback(S_CursorSlot*) {}

}  // namespace

// ---------------------------------------------------------------------------------------
// Slots

TEST_F(Cursors, AControllerTakesTheSlotOfItsPlayerIndex)
{
    struct Case {
        int iPlayerIndex;  // -99: no controller
        int iSlot;
    };
    // Indexes 0 to 4 name their own slot, 5 and -1 fall back to slot 0, and a missing controller
    // takes slot 4.
    const Case acCases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 0}, {-1, 0}, {-99, 4}};
    for (const Case& c : acCases) {
        CursorClearAll();
        CursorAssign(7, c.iPlayerIndex == -99 ? nullptr : Pad(c.iPlayerIndex), Callback, OtherCallback, nullptr);
        const S_CursorSlot& r = g_aCursorSlots[c.iSlot];
        EXPECT_EQ(r.bActive, 1) << c.iPlayerIndex;
        EXPECT_EQ(r.iPlayerSlot, 7) << c.iPlayerIndex;
        EXPECT_EQ(r.pfnHeading, Callback) << c.iPlayerIndex;
        EXPECT_EQ(r.pfnPosition, OtherCallback) << c.iPlayerIndex;
        EXPECT_EQ(r.pfnScale, nullptr) << c.iPlayerIndex;
        // The sum over the slots shows that the assignment switched on the expected slot and no
        // other.
        int iActive = 0;
        for (const S_CursorSlot& s : g_aCursorSlots)
            iActive += s.bActive;
        EXPECT_EQ(iActive, 1) << c.iPlayerIndex;
    }
}

TEST_F(Cursors, OnlyPlayerSlotsFromMinusOneToFortyAreAssigned)
{
    const struct {
        int iPlayerSlot;
        bool bTaken;
    } acCases[] = {{-2, false}, {-1, true}, {0, true}, {40, true}, {41, false}};
    for (const auto& c : acCases) {
        CursorClearAll();
        CursorAssign(c.iPlayerSlot, Pad(2), Callback, nullptr, nullptr);
        EXPECT_EQ(g_aCursorSlots[2].bActive, c.bTaken ? 1 : 0) << c.iPlayerSlot;
        // A refused assignment leaves the slot as CursorClearAll made it, hence player slot 0 for
        // -2 and 41.
        EXPECT_EQ(g_aCursorSlots[2].iPlayerSlot, c.bTaken ? c.iPlayerSlot : 0) << c.iPlayerSlot;
    }
}

TEST_F(Cursors, ReleaseSwitchesOffAndKeepsTheRest)
{
    CursorAssign(5, Pad(2), Callback, nullptr, nullptr);
    // A value set by hand, to show that the release clears the active flag and leaves heading,
    // player and callbacks alone.
    g_aCursorSlots[2].rHeading = 33.0f;
    CursorRelease(Pad(2));
    EXPECT_EQ(g_aCursorSlots[2].bActive, 0);
    EXPECT_EQ(g_aCursorSlots[2].iPlayerSlot, 5);
    EXPECT_EQ(g_aCursorSlots[2].pfnHeading, Callback);
    EXPECT_FLOAT_EQ(g_aCursorSlots[2].rHeading, 33.0f);

    // Release takes slots 0 to 3 only: player index 4 falls back to slot 0. No controller
    // releases nothing, not even the keyless slot.
    CursorAssign(1, Pad(0), Callback, nullptr, nullptr);
    // Assigning and releasing differ for index 4: the assignment takes slot 4, while the release
    // below switches off slot 0.
    CursorAssign(1, Pad(4), Callback, nullptr, nullptr);
    CursorRelease(Pad(4));
    EXPECT_EQ(g_aCursorSlots[0].bActive, 0);
    EXPECT_EQ(g_aCursorSlots[4].bActive, 1);
    CursorRelease(nullptr);
    EXPECT_EQ(g_aCursorSlots[4].bActive, 1);

    CursorSetCpuSlotActive(7);
    // The value is stored as given, not reduced to 0 or 1.
    EXPECT_EQ(g_aCursorSlots[4].bActive, 7);
    CursorSetCpuSlotActive(0);
    EXPECT_EQ(g_aCursorSlots[4].bActive, 0);
}

TEST_F(Cursors, TheImageRecordOfEachSlotAndNoneOutside)
{
    for (int i = 0; i < kCursorSlots; ++i)
        EXPECT_EQ(CursorGetSlot(i), &g_aCursorSlots[i].sOffscreenImage);
    EXPECT_EQ(CursorGetSlot(-1), nullptr);
    EXPECT_EQ(CursorGetSlot(5), nullptr);

    CursorAssign(3, Pad(1), Callback, Callback, Callback);
    // Fills the image record too, so that the byte comparison below shows the clearing reaches the
    // texture as well as the callbacks.
    CursorGetSlot(1)->pTexture = reinterpret_cast<RwTexture*>(g_aucObjects[0]);
    CursorClearAll();
    const S_CursorSlot sZero = {};
    EXPECT_EQ(memcmp(&g_aCursorSlots[1], &sZero, sizeof(sZero)), 0);
}

// ---------------------------------------------------------------------------------------
// Behaviours

TEST_F(Cursors, TheSixBehaviours)
{
    // A slot outside g_aCursorSlots is enough here, since the behaviours work on the slot they are
    // given.
    S_CursorSlot s = {};
    theGame()->iZDir = 1;
    CursorHeadingForBowler(&s);
    EXPECT_FLOAT_EQ(s.rHeading, 90.0f);
    CursorHeadingForBatsman(&s);
    EXPECT_FLOAT_EQ(s.rHeading, -90.0f);
    theGame()->iZDir = -1;
    CursorHeadingForBowler(&s);
    EXPECT_FLOAT_EQ(s.rHeading, -90.0f);
    CursorHeadingForBatsman(&s);
    EXPECT_FLOAT_EQ(s.rHeading, 90.0f);

    // The spin wraps through 180 degrees.
    s.rHeading = 179.0f;
    CursorSpin(&s);
    // One call adds 2 degrees: 179 + 2 = 181, which wraps to -179.
    EXPECT_FLOAT_EQ(s.rHeading, -179.0f);

    // Easing takes the short way round: from 170 towards -170 is +20 degrees.
    s.iPlayerSlot = 6;
    s.rHeading = 170.0f;
    g_sScene.afHeading[6] = -170.0f;
    CursorFollowActorHeading(&s);
    // The plain difference is -340 degrees, which wraps to +20; a single call covers 1 degree of
    // it, so 170 becomes 171.
    EXPECT_NEAR(s.rHeading, 171.0f, 1e-4f);

    g_sEngine.Ball.vPos = {1.5f, 0.2f, -7.0f};
    CursorAtBall(&s);
    EXPECT_EQ(Vec(s.vPosition), Vec(g_sEngine.Ball.vPos));
    s.vScale = {3.0f, 3.0f, 3.0f};
    CursorDefaultScale(&s);
    EXPECT_EQ(Vec(s.vScale), Vec({1.0f, 1.0f, 1.0f}));
}

// ---------------------------------------------------------------------------------------
// Placing the markers

TEST_F(Cursors, AnInactiveSlotsMarkerGoesBelowTheGround)
{
    g_sScene.abMarker[1] = true;
    CursorAssign(4, Pad(1), CursorSpin, CursorAtBall, CursorDefaultScale);
    // Heading and scale are given unusual values and survive the release, so the resets checked
    // below must come from CursorPlaceMarkers.
    g_aCursorSlots[1].rHeading = 45.0f;
    g_aCursorSlots[1].vScale = {2.0f, 2.0f, 2.0f};
    CursorRelease(Pad(1));
    CursorPlaceMarkers(&g_sEngine);
    const S_CursorSlot& r = g_aCursorSlots[1];
    EXPECT_FLOAT_EQ(r.rHeading, 0.0f);
    EXPECT_EQ(Vec(r.vPosition), Vec({0.0f, -100.0f, 0.0f}));
    EXPECT_EQ(Vec(r.vScale), Vec({1.0f, 1.0f, 1.0f}));
    // The first rotation has combine mode 0, which replaces the frame's matrix; the later steps
    // use 2 and are applied after it. Without the replacing step the transforms of successive
    // frames would pile up. The translation is the position times 0.111: -100 gives -11.1.
    const std::vector<std::string> asExpected = {
        "1 rotate (1.000 0.000 0.000) -90.0 0", "1 rotate (0.000 1.000 0.000) -180.0 2",
        "1 scale (1.000 1.000 1.000) 2", "1 rotate (0.000 1.000 0.000) 0.0 2",
        "1 translate (0.000 -11.100 0.000) 2"};
    EXPECT_EQ(g_sScene.asCalls, asExpected);
}

TEST_F(Cursors, AnActiveSlotFollowsItsPlayerOrItsCallbacks)
{
    g_sScene.abMarker[0] = true;
    g_sScene.abMarker[4] = true;
    // Slot 0 takes the defaults: the player's place on the ground and his animation's angle.
    g_sScene.avPlayer[5] = {1.0f, 0.5f, -2.0f};
    g_sScene.afStartAngle[5] = 30.0f;
    CursorAssign(5, Pad(0), nullptr, nullptr, nullptr);
    // Slot 4 is the ball's: spinning at the ball.
    g_sEngine.Ball.vPos = {10.0f, 0.1f, 20.0f};
    CursorAssign(-1, nullptr, CursorSpin, CursorAtBall, CursorDefaultScale);
    CursorPlaceMarkers(&g_sEngine);

    const S_CursorSlot& r0 = g_aCursorSlots[0];
    // A player's place is divided by 0.111 to reach the cursor's units: 1 / 0.111 = 9.009 and -2 /
    // 0.111 = -18.018. The height comes from ground layer 4, 0.002, and not from the player's own
    // 0.5.
    EXPECT_NEAR(r0.vPosition.x, 9.009009f, 1e-4f);
    EXPECT_NEAR(r0.vPosition.y, 0.002f * 9.009009f, 1e-6f);
    EXPECT_NEAR(r0.vPosition.z, -18.018018f, 1e-4f);
    EXPECT_FLOAT_EQ(r0.rHeading, 30.0f);
    const S_CursorSlot& r4 = g_aCursorSlots[4];
    EXPECT_EQ(Vec(r4.vPosition), Vec(g_sEngine.Ball.vPos));
    EXPECT_FLOAT_EQ(r4.rHeading, 2.0f);
    CursorPlaceMarkers(&g_sEngine);
    EXPECT_FLOAT_EQ(r4.rHeading, 4.0f);  // the spin accumulates frame after frame
    // The last line belongs to slot 4, so it is placed after slot 0. The ball's position is scaled
    // by 0.111: 10 gives 1.110, 0.1 gives 0.011 and 20 gives 2.220.
    EXPECT_EQ(g_sScene.asCalls.back(), "4 translate (1.110 0.011 2.220) 2");
}

TEST_F(Cursors, ASlotWithoutAMarkerIsNotPlaced)
{
    CursorAssign(-1, nullptr, CursorSpin, CursorAtBall, CursorDefaultScale);
    g_aCursorSlots[4].rHeading = 10.0f;
    CursorPlaceMarkers(&g_sEngine);
    // The heading would be 12 had CursorSpin run: without a marker the slot's callbacks are not
    // called either.
    EXPECT_FLOAT_EQ(g_aCursorSlots[4].rHeading, 10.0f);
    EXPECT_TRUE(g_sScene.asCalls.empty());
}

// ---------------------------------------------------------------------------------------
// Drawing

TEST_F(Cursors, AnOffScreenPointIsDrawnTenPixelsInsideTheEdge)
{
    CursorAssign(3, Pad(2), nullptr, nullptr, nullptr);
    struct Case {
        const char* pszWhat;
        int iX, iY;
        bool bInFront;
        int iExpectX, iExpectY;  // -1: no indicator
    };
    // The borders themselves, 0, 640 and 480, still count as on screen. An outside point moves
    // along its line to the centre (320, 240), with fractions dropped. For (-100, -100), x goes to
    // 10 and y to -10, then y goes to 10 and x to 34; taking y first would give 35. A point behind
    // the camera is expected at the bottom, 470, although it projects to y 100.
    const Case acCases[] = {
        {"on screen", 320, 240, true, -1, -1},
        {"on the left border", 0, 240, true, -1, -1},
        {"on the right border", 640, 240, true, -1, -1},
        {"on the bottom border", 100, 480, true, -1, -1},
        {"3 pixels left of the screen", -3, 240, true, 10, 240},
        {"3 pixels right of the screen", 643, 240, true, 630, 240},
        {"3 pixels above the screen", 320, -3, true, 320, 10},
        {"behind the camera", 100, 100, false, 110, 470},
        {"behind the camera, in the middle column", 320, 100, false, 320, 470},
        {"off a corner: x first, then y", -100, -100, true, 34, 10},
        {"off the far corner", 1000, 900, true, 557, 470},
    };
    for (const Case& c : acCases) {
        const std::pair<int, int> at = IndicatorAt(c.iX, c.iY, c.bInFront);
        EXPECT_EQ(at.first, c.iExpectX) << c.pszWhat;
        EXPECT_EQ(at.second, c.iExpectY) << c.pszWhat;
    }
}

TEST_F(Cursors, AScreenNarrowerThanTheFrameDividesByNothing)
{
    // On a 10-pixel screen the centre's column lies left of the inset line, so the pull in
    // x has no slope to follow there; the point still ends on the frame.
    g_sScene.iWidth = 10;
    g_sScene.iHeight = 10;
    CursorAssign(3, Pad(2), nullptr, nullptr, nullptr);
    const std::pair<int, int> at = IndicatorAt(5, 20);
    // The centre is (5, 5) and the inset lines lie at 10 and 0. From (5, 20), x goes to 10 with y
    // unchanged, as there is no slope; then y goes from 20 to 0 along the line to the centre,
    // which takes x from 10 to 3.33, cut to 3.
    EXPECT_EQ(at.first, 3);
    EXPECT_EQ(at.second, 0);
}

TEST_F(Cursors, TheIndicatorIsAWhiteQuadOfTheSlotsImageWithoutDepthTest)
{
    CursorAssign(3, Pad(2), nullptr, nullptr, nullptr);
    // Row 2 as the texture makes the raster line of the log read "state 1 2".
    CursorGetSlot(2)->pTexture = reinterpret_cast<RwTexture*>(g_aucObjects[2]);
    IndicatorAt(-3, 240);
    // State 6 is the depth test: it goes off before the quad and on again after it, so that later
    // drawing is not left without it. The image is used whole, and white leaves its colours
    // unchanged.
    const std::vector<std::string> asExpected = {"state 6 0", "uv 0 0 1 1", "state 1 2", "colour 255 255 255 255",
                                                 "quad", "state 6 1"};
    EXPECT_EQ(g_sScene.asCalls, asExpected);
    // The quad reaches 0.03 of the screen to either side of its centre, so at 10 pixels from the
    // edge its left side is at -0.014375, just off the screen.
    EXPECT_NEAR(g_sScene.afQuad[0], 10.0f / 640 - 0.03f, 1e-6f);
    EXPECT_NEAR(g_sScene.afQuad[3], 0.5f + 0.03f, 1e-6f);
}

TEST_F(Cursors, WhatIsDrawnByProfileOptionPhaseAndState)
{
    // With a marker on every slot, the list of drawn slots depends on which cursors are active and
    // on the conditions of the case, not on missing models.
    for (bool& b : g_sScene.abMarker)
        b = true;
    CursorAssign(1, Pad(1), nullptr, nullptr, nullptr);
    CursorAssign(-1, nullptr, CursorSpin, CursorAtBall, CursorDefaultScale);
    struct Case {
        const char* pszWhat;
        uint32_t uOptions;
        int iPhase;
        E_GameState eState;
        std::vector<int> aiDrawn;
    };
    const Case acCases[] = {
        {"the ball's cursor wanted", 0x400, BP_RUNUP, GS_PLAY_GAME, {1, 4}},
        {"the ball's cursor not wanted", 0x3ff, BP_RUNUP, GS_PLAY_GAME, {1}},
        {"a finished ball", 0x400, BP_FINISHED, GS_PLAY_GAME, {}},
        {"paused", 0x400, BP_RUNUP, GS_PAUSED, {}},
    };
    for (const Case& c : acCases) {
        g_sScene.uOptions = c.uOptions;
        g_sScene.iPhase = c.iPhase;
        g_sScene.eState = c.eState;
        g_sScene.aiRendered.clear();
        // Called for its render alone; the point at the centre keeps the indicator out of the way.
        IndicatorAt(320, 240);
        EXPECT_EQ(g_sScene.aiRendered, c.aiDrawn) << c.pszWhat;
    }

    // Without the option the ball's cursor is still placed.
    g_sScene.uOptions = 0;
    g_sScene.asCalls.clear();
    CursorPlaceMarkers(&g_sEngine);
    // Slot 4 is placed last, so its translation ends the log; the twelve characters compared leave
    // out the coordinates.
    EXPECT_EQ(g_sScene.asCalls.back().substr(0, 12), "4 translate ");
}
