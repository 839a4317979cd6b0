// The match render's passes in order by display option and match kind, and the branches of
// the match update's camera and video-screen steps.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/rain/rain.h"
#include "lib/match/frame/frame.h"
#include "lib/match/setup/setup.h"
#include "lib/overlay/overlay.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/movie/movie.h"
#include "lib/system/pad/pad.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/match_frame/render_standins.h"

// ---------------------------------------------------------------------------------------
// Stand-ins: the engine's camera and render states, and the services whose choice the
// tests steer. Each notes its call.

namespace {
// As big as a real camera: the harness keeps its scene record between matches, and a later
// match set-up may zoom this camera through the engine.
alignas(16) unsigned char s_aucCamera[sizeof(RwCamera)];
bool s_bBattingCamera = false;
const S_Pad* s_psChannelPad = nullptr;
int s_iChannel = 1;
}  // namespace

RwCamera* TestCamera(void) { return reinterpret_cast<RwCamera*>(s_aucCamera); }

RwCamera* RwCameraBeginUpdate(RwCamera* pCamera)
{
    if (pCamera == nullptr)
        return nullptr;
    PendingNoteCall("RwCameraBeginUpdate");
    return pCamera;
}
RwCamera* RwCameraEndUpdate(RwCamera* pCamera)
{
    PendingNoteCall("RwCameraEndUpdate");
    return pCamera;
}
// The shadows have tests of their own; here only their place in the pass counts.
int engineRenderBallShadow(S_GameEngine*, int)
{
    PendingNoteCall("engineRenderBallShadow");
    return 0;
}
int engineRenderBatShadows(S_GameEngine*, int)
{
    PendingNoteCall("engineRenderBatShadows");
    return 0;
}
int engineRenderPlayerShadowCasters(S_GameEngine*, int, int iWickets)
{
    PendingNoteCall("engineRenderPlayerShadowCasters", iWickets);
    return 0;
}
// The covers and the rain have tests of their own; here only their place in the pass counts.
void DustRender(S_GameEngine*) { PendingNoteCall("DustRender"); }
void engineWeatherWiseFogRender(S_GameEngine*) { PendingNoteCall("engineWeatherWiseFogRender"); }
void engineDrawFadingBanner(void) { PendingNoteCall("engineDrawFadingBanner"); }
void CoversRender(void) { PendingNoteCall("CoversRender"); }
// The overlay has tests of its own; here only its place in the pass counts.
void OverlayCameraUpdate(void) { PendingNoteCall("OverlayCameraUpdate"); }
void OverlayRender(float) { PendingNoteCall("OverlayRender"); }
void IgRenderPitchStrip(void) { PendingNoteCall("IgRenderPitchStrip"); }
// Of the overlay's update only the self-advance of a computer match's breaks runs here.
void IgOverlayUpdate(float fFrameTime)
{
    PendingNoteCall("IgOverlayUpdate");
    IgOverlayAutoAdvance(fFrameTime);
}
// The world passes have tests of their own (scene_world); here only their order counts.
void SetTextureFilterOption(void) { PendingNoteCall("SetTextureFilterOption"); }
void ApplyShadingAndFilterOptions(const S_GameSettings*) { PendingNoteCall("ApplyShadingAndFilterOptions"); }
int GetShadowsOption(void) { return 0; }
void RenderSky(S_GameEngine*) { PendingNoteCall("RenderSky"); }
void RenderSkyExtra(S_GameEngine*) { PendingNoteCall("RenderSkyExtra"); }
void RenderStumps(S_GameEngine*) { PendingNoteCall("RenderStumps"); }
void RenderPitch(S_GameEngine*) { PendingNoteCall("RenderPitch"); }
void RenderPitchAds(S_GameEngine*) { PendingNoteCall("RenderPitchAds"); }
void RenderStadium(S_GameEngine*, int) { PendingNoteCall("RenderStadium"); }
void RenderBall(S_GameEngine*) { PendingNoteCall("RenderBall"); }
void RenderRope(S_GameEngine*) { PendingNoteCall("RenderRope"); }
void RenderNetShadow(S_GameEngine*) { PendingNoteCall("RenderNetShadow"); }
int engineRenderTeam(S_GameEngine* psEngine)
{
    PendingNoteCall("engineRenderTeam");
    return 1;
}
void RainStep(S_GameEngine* psEngine) { PendingNoteCall("RainStep"); }
void RainFinish(S_GameEngine* psEngine) { PendingNoteCall("RainFinish"); }
void CoversUnload(void) { PendingNoteCall("CoversUnload"); }
RwCamera* RwCameraClear(RwCamera* pCamera, RwRGBA*, RwInt32 iMode)
{
    PendingNoteCall("RwCameraClear", iMode);
    return pCamera;
}
RwCamera* RwCameraShowRaster(RwCamera* pCamera, void*, RwUInt32)
{
    PendingNoteCall("RwCameraShowRaster");
    return pCamera;
}
RwBool RwRenderStateSet(RwInt32 iState, void* pValue)
{
    const intptr_t iValue = reinterpret_cast<intptr_t>(pValue);
    if (iState == 20)
        PendingNoteCall(iValue == 2 ? "CullBack" : iValue == 1 ? "CullNone" : "CullOther");
    else if (iState == 8)
        PendingNoteCall(iValue == 0 ? "ZWriteOff" : "ZWriteOn");
    else
        PendingNoteCall("RenderStateOther", iState);
    return TRUE;
}
// The tests hold a fake background movie: the update only notes its call.
int MpegTextureUpdate(S_MpegTexture*)
{
    PendingNoteCall("MpegTextureUpdate");
    return 0;
}
int CameraIsBattingCamera(S_GameEngine*) { return s_bBattingCamera ? 1 : 0; }
// The frame's first and last camera steps, noted for the order checks.
void CameraUpdateNearClip(S_GameEngine*) { PendingNoteCall("CameraUpdateNearClip"); }
void CameraSetClipPlanes(S_GameEngine*) { PendingNoteCall("CameraSetClipPlanes"); }
void CursorPlaceMarkers(S_GameEngine*) { PendingNoteCall("CursorPlaceMarkers"); }
void CursorRender(S_GameEngine*) { PendingNoteCall("CursorRender"); }
float FreeCameraGetZoom(void) { return 300.0f; }
void UtilSetCameraZoom(RwCamera* pCamera, float fZoom) { PendingNoteCall("UtilSetCameraZoom", static_cast<int>(fZoom)); }
int DebugPadIs(const S_Pad* pPad, int iChannel) { return pPad != nullptr && pPad == s_psChannelPad && iChannel == s_iChannel; }

namespace {

struct RenderCase {
    const char* pszWhat;
    bool bPractice;
    int iPitch, iWeather, iShadows;
    bool bBattingCamera;
    E_GameState eState;
    std::vector<std::string> asExpected;
};

// Everything the render pass is expected to call, so that other notes are left out.
std::set<std::string> RenderNames(const std::vector<RenderCase>& aCases)
{
    std::set<std::string> as;
    for (const RenderCase& c : aCases)
        as.insert(c.asExpected.begin(), c.asExpected.end());
    return as;
}

std::vector<std::string> RenderCalls(S_GameEngine* psEngine, const std::set<std::string>& asKept)
{
    PendingCallsReset();
    GameRenderMatch(psEngine);
    std::vector<std::string> as;
    for (int i = 0; i < PendingCallTotal(); ++i) {
        if (asKept.count(PendingCallName(i)) != 0)
            as.push_back(PendingCallName(i));
    }
    return as;
}

void SetPractice(bool bPractice)
{
    MatchSetupGet()->m_sCompetition.eType = bPractice ? kSetupPracticeCompetition : 0;
}

class MatchRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        psEngine = HarnessStartMatch(20);
        psEngine->MainCamera = TestCamera();
        GameSkipRenderFrames(0);
    }
    void TearDown() override
    {
        SetPractice(false);
        s_bBattingCamera = false;
        GameStateSet(GS_PLAY_GAME);
        theGame()->Settings = S_GameSettings{};
    }
    S_GameEngine* psEngine = nullptr;
};

}  // namespace

TEST_F(MatchRender, PassesComeInTheirOrderByOptionAndMatchKind)
{
    const std::vector<std::string> asHead = {"OverlayCameraUpdate", "CameraUpdateNearClip", "RwCameraClear",
                                             "RwCameraBeginUpdate", "SetTextureFilterOption"};
    // The sky is drawn inside the stadium pass, after the world's sectors (a stand-in here).
    const std::vector<std::string> asSky;
    const std::vector<std::string> asStumps = {"ApplyShadingAndFilterOptions", "CullBack", "RenderStumps",
                                               "RenderPitch", "CoversRender"};
    const std::vector<std::string> asAds = {"ZWriteOff", "RenderPitchAds", "ZWriteOn"};
    const std::vector<std::string> asPlayers = {"RenderStadium", "engineRenderTeam", "CullNone", "FieldingDebugRender",
                                                "IgRenderPitchStrip", "RenderBall", "RenderRope"};
    const std::vector<std::string> asCursors = {"CursorPlaceMarkers", "CursorRender"};
    const std::vector<std::string> asNet = {"CullBack", "RenderNetShadow", "CullNone"};
    const std::vector<std::string> asEnd = {"DustRender", "engineWeatherWiseFogRender", "RwCameraEndUpdate",
                                            "engineRenderBatShadows"};
    const std::vector<std::string> asTail = {"OverlayRender", "engineDrawFadingBanner", "RwCameraShowRaster",
                                             "CameraSetClipPlanes"};
    auto Join = [](std::initializer_list<std::vector<std::string>> aParts) {
        std::vector<std::string> as;
        for (const auto& a : aParts)
            as.insert(as.end(), a.begin(), a.end());
        return as;
    };
    const std::vector<std::string> asRain = {"RainStep"};
    const std::vector<std::string> asBallShadow = {"engineRenderBallShadow"};
    const std::vector<std::string> asCasters = {"engineRenderPlayerShadowCasters"};
    const std::vector<std::string> asNone;

    const std::vector<RenderCase> aCases = {
        {"a match, every option on", false, 1, 1, 2, false, GS_PLAY_GAME,
         Join({asHead, asSky, asStumps, asAds, asPlayers, asCursors, asRain, asBallShadow, asEnd, asCasters, asTail})},
        {"a match, every option off", false, 0, 0, 0, false, GS_PLAY_GAME,
         Join({asHead, asSky, asStumps, asPlayers, asCursors, asEnd, asTail})},
        {"simple shadows count as on", false, 0, 0, 1, false, GS_PLAY_GAME,
         Join({asHead, asSky, asStumps, asPlayers, asCursors, asBallShadow, asEnd, asCasters, asTail})},
        {"the nets with shadows", true, 1, 0, 2, false, GS_PLAY_GAME,
         Join({asHead, asSky, asStumps, asAds, asPlayers, asCursors, asBallShadow, asNet, asEnd, asCasters, asTail})},
        {"the nets without shadows", true, 0, 1, 0, false, GS_PLAY_GAME,
         Join({asHead, asSky, asStumps, asPlayers, asCursors, asRain, asEnd, asTail})},
        {"under the batting camera", false, 0, 0, 0, true, GS_PLAY_GAME,
         Join({asHead, asStumps, asPlayers, asCursors, asEnd, asTail})},
        {"before play starts", false, 0, 0, 0, false, GS_START_OF_MATCH,
         Join({asHead, asSky, asStumps, asPlayers, asEnd, asTail})},
    };
    const std::set<std::string> asKept = RenderNames(aCases);
    for (const RenderCase& c : aCases) {
        SetPractice(c.bPractice);
        S_GameSettings& rSettings = theGame()->Settings;
        rSettings.Pitch = c.iPitch;
        rSettings.Weather = c.iWeather;
        rSettings.Shadows = c.iShadows;
        s_bBattingCamera = c.bBattingCamera;
        GameStateSet(c.eState);
        EXPECT_EQ(RenderCalls(psEngine, asKept), c.asExpected) << c.pszWhat;
    }
}

TEST_F(MatchRender, StumpShadowsAreCastForTheWicketsInUse)
{
    theGame()->Settings.Shadows = 2;
    PendingCallsReset();
    GameRenderMatch(psEngine);
    EXPECT_EQ(PendingCallCount("engineRenderPlayerShadowCasters", 2), 1);
    SetPractice(true);
    PendingCallsReset();
    GameRenderMatch(psEngine);
    EXPECT_EQ(PendingCallCount("engineRenderPlayerShadowCasters", 1), 1);
    // The frame and depth buffers are both cleared.
    EXPECT_EQ(PendingCallCount("RwCameraClear", rwCAMERACLEARIMAGE | rwCAMERACLEARZ), 1);
}

TEST_F(MatchRender, WithoutACameraUpdateNothingOfTheWorldIsDrawnOrShown)
{
    psEngine->MainCamera = nullptr;
    theGame()->Settings.Shadows = 2;
    PendingCallsReset();
    GameRenderMatch(psEngine);
    EXPECT_EQ(PendingCallCount("RenderStumps"), 0);
    EXPECT_EQ(PendingCallCount("RwCameraEndUpdate"), 0);
    EXPECT_EQ(PendingCallCount("RwCameraShowRaster"), 0);
    // The passes outside the camera's update and the clip planes still run.
    EXPECT_EQ(PendingCallCount("engineRenderBatShadows"), 1);
    EXPECT_EQ(PendingCallCount("OverlayRender"), 1);
    EXPECT_EQ(PendingCallCount("CameraSetClipPlanes"), 1);
}

// ---------------------------------------------------------------------------------------
// The match update's camera and video-screen steps

TEST(MatchUpdate, AFreeCameraChannelTakesTheCameraFromTheDirector)
{
    struct Case {
        const char* pszWhat;
        bool bCurrentPad;
        int iChannel;
        int iDirectorSteps;
        int iZoom;  // the view window's zoom, or -1 when it is not set
    };
    const Case acCases[] = {
        {"no current pad", false, 3, 1, -1},
        {"the current pad plays", true, 1, 1, -1},
        {"the mouse free camera", true, 3, 0, 300},
        {"the controller free camera", true, 0, 0, 480},
    };
    static S_Pad s_sPad;
    for (const Case& c : acCases) {
        HarnessStartMatch(20);
        PadSetCurrent(c.bCurrentPad ? &s_sPad : nullptr);
        s_psChannelPad = &s_sPad;
        s_iChannel = c.iChannel;
        PendingCallsReset();
        GameUpdateMatch(theGameEngine());
        EXPECT_EQ(PendingCallCount("CameraDirectorUpdate"), c.iDirectorSteps) << c.pszWhat;
        if (c.iZoom < 0)
            EXPECT_EQ(PendingCallCount("UtilSetCameraZoom"), 0) << c.pszWhat;
        else
            EXPECT_EQ(PendingCallCount("UtilSetCameraZoom", c.iZoom), 1) << c.pszWhat;
    }
    PadSetCurrent(nullptr);
    s_psChannelPad = nullptr;
    s_iChannel = 1;
}

TEST(MatchUpdate, TheVideoScreensPlayTheFrontEndMovieInAMatch)
{
    struct Case {
        int iVideoScreens;
        bool bPractice, bMovie;
        int iUpdates;
    };
    const Case acCases[] = {
        {1, false, true, 1}, {0, false, true, 0}, {1, true, true, 0}, {1, false, false, 0}, {2, false, true, 1},
    };
    alignas(16) static unsigned char s_aucMovie[64];
    for (const Case& c : acCases) {
        HarnessStartMatch(20);
        theGame()->Settings.VideoScreens = c.iVideoScreens;
        SetPractice(c.bPractice);
        FeGetRoot()->mpBackgroundMovie = c.bMovie ? reinterpret_cast<S_MpegTexture*>(s_aucMovie) : nullptr;
        PendingCallsReset();
        GameUpdateMatch(theGameEngine());
        EXPECT_EQ(PendingCallCount("MpegTextureUpdate"), c.iUpdates)
            << c.iVideoScreens << c.bPractice << c.bMovie;
        // The stand-in movie is not the match's to destroy at the next match's unload.
        FeGetRoot()->mpBackgroundMovie = nullptr;
    }
    theGame()->Settings = S_GameSettings{};
    SetPractice(false);
}

// ---------------------------------------------------------------------------------------
// The match intro

TEST(MatchIntro, TheOpeningSceneEndsInTheFirstDeliveryOnce)
{
    HarnessStartMatch(20, 0);
    ASSERT_EQ(BallIsDeliveryLive(), 0);
    GameStartMatch();
    EXPECT_EQ(GameStateGet(), GS_START_OF_MATCH);
    EXPECT_EQ(BallGetPhase(), BP_FINISHED);
    EXPECT_EQ(PendingCallCount("CutScenePlay", 17), 1);

    // Between two computer sides the start of the match waits 30 seconds, then begins it and
    // plays the intro, whose end starts the first delivery.
    int iFrames = 0;
    while (GameStateGet() == GS_START_OF_MATCH && iFrames < 60 * 40) {
        HarnessFrame();
        ++iFrames;
    }
    EXPECT_NEAR(iFrames * theGameEngine()->FrameTime, 30.0f, 0.1f);
    EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
    EXPECT_EQ(BallGetPhase(), BP_RUNUP);
    EXPECT_EQ(PendingCallCount("CutSceneFlushQueue"), 1);
    EXPECT_EQ(PendingCallCount("CutSceneMatchIntro"), 1);
    EXPECT_EQ(IgGetOverlayState(), IGS_PLAY);

    // Play goes on from there, ball after ball; the intro is not played again.
    int iBallsEnded = 0;
    for (int f = 0; f < 60 * 60 * 3 && iBallsEnded < 3; ++f) {
        PendingCallsReset();
        HarnessFrame();
        ASSERT_EQ(PendingCallCount("CutSceneMatchIntro"), 0) << "frame " << f;
        iBallsEnded += PendingCallCount("CutSceneEndOfBall");
        // The opening scene's stand-in never hands the players back, so the striker never
        // plays at the ball and nobody takes it: once it is far past him the umpire calls it
        // dead.
        if (BallGetPhase() == BP_DELIVERED && std::fabs(theGameEngine()->Ball.vPos.z) > 30.0f &&
            !BallIsDeadTimerArmed())
            BallSetDeadTimer(0.0f);
    }
    EXPECT_EQ(iBallsEnded, 3);
}
