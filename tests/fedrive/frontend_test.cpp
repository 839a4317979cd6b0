// The front end's life over the real program and its demo data, started once for the suite
// and held in the front end once it has loaded (its frames are then run by hand): what the
// load builds and patches, the name fields, the idle timer, the loading bar, the pictures,
// the pointer, reloading after a movie, and many reloads in a row.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/world/world.h"
#include "lib/femenu/femenu.h"
#include "lib/system/flow/flow.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "lib/system/pad/pad.h"
#include "platform/device/device.h"
#include "tests/support/fedrive/fedrive.h"

namespace {

class FrontEndLifeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string sWhy;
        s_bStarted = FeDriveStart(S_FeDriveOptions(), &sWhy);
        s_sWhy = sWhy;
        // The loaded front end, before its first tick.
        for (int i = 0; s_bStarted && i < 3000 && GameStateGet() != GS_FRONT_END; ++i)
            FeDriveFrame();
    }
    static void TearDownTestSuite() { FeDriveStop(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_bStarted) << s_sWhy;
        ASSERT_EQ(GameStateGet(), GS_FRONT_END);
        m_iOldMouseOff = theGame()->Settings.MouseOff;
    }
    void TearDown() override { theGame()->Settings.MouseOff = m_iOldMouseOff; }

    static int Presents(void)
    {
        int iCount = 0;
        for (int i = PlatNullDeviceLogFind("Present", 0); i >= 0; i = PlatNullDeviceLogFind("Present", (uint32_t)i + 1))
            ++iCount;
        return iCount;
    }
    static FeButton* Control(int iScreen, int iWindow, int iId)
    {
        FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, iScreen);
        FeWindow* psWindow = psScreen != nullptr ? FeFindWindow(psScreen->pWindows, iWindow) : nullptr;
        return psWindow != nullptr ? ListFindButton(psWindow->pButtons, iId) : nullptr;
    }
    // One key typed: down for a read of the pads, then up.
    static void TypeKey(int iScanCode)
    {
        FeDriveSetKey(iScanCode, true);
        PadUpdate(1.0f / 30.0f);
        FeTextEntryTick();
        FeDriveSetKey(iScanCode, false);
        PadUpdate(1.0f / 30.0f);
        FeTextEntryTick();
    }

    static bool s_bStarted;
    static std::string s_sWhy;
    int32_t m_iOldMouseOff = 0;
};
bool FrontEndLifeTest::s_bStarted = false;
std::string FrontEndLifeTest::s_sWhy;

TEST_F(FrontEndLifeTest, TheLoadBuildsPressStartAndPatchesTheMenus)
{
    const FeRoot* psRoot = FeGetRoot();
    ASSERT_NE(psRoot->mpCurrentScreen, nullptr);
    EXPECT_EQ(psRoot->mpCurrentScreen->usId, 136);
    ASSERT_NE(psRoot->mpFrameScreen, nullptr);
    EXPECT_EQ(psRoot->mpFrameScreen->usId, 256);
    ASSERT_NE(psRoot->mpBackdropScreen, nullptr);
    EXPECT_EQ(psRoot->mpBackdropScreen->usId, 257);
    EXPECT_EQ(psRoot->miInGameMenuMode, 0);
    EXPECT_NE(psRoot->FrontEndCamera, nullptr);

    // The pointer: control 1313, 32 by 32 at the middle, in no screen.
    ASSERT_NE(psRoot->mpCursor, nullptr);
    EXPECT_EQ(FeButtonGetId(psRoot->mpCursor), 1313);
    EXPECT_EQ(psRoot->mpCursor->sText.fWidth, 32.0f);
    EXPECT_STREQ(psRoot->mpCursor->sText.pszTexture, "cursor");
    EXPECT_EQ(psRoot->mpMousePad, PadFindByDevice(kPadDeviceMouse));

    // The code patches of the loaded controls.
    ASSERT_NE(Control(0, 0, 200), nullptr);
    EXPECT_EQ(Control(0, 0, 200)->sText.pfnTick, FeLogoHoldTick);
    ASSERT_NE(Control(0, 0, 7), nullptr);
    for (int iRow : {1, 5, 7}) EXPECT_NE(FeButtonIsEnabled(Control(0, 0, iRow)), 0) << iRow;  // play now, records, load game
    EXPECT_STREQ(FeButtonGetText(Control(136, 0, 110)), "continue");
    FeScreen* psMain = FeFindScreen(psRoot->mpScreenList, 0);
    ASSERT_NE(psMain, nullptr);
    EXPECT_EQ(FeFindWindow(psMain->pWindows, 9)->iState, FEWS_SHOWN);
    EXPECT_EQ(FeFindWindow(psMain->pWindows, 10)->iState, FEWS_HIDDEN);
    EXPECT_STREQ(FeImpGetCommand(FeImpListFind(psMain->pImps, MsgSquarePress)), "fez:MsgSquarePress GoToScreen(0)");

    // The credits are read, and the load counted the files it opened.
    EXPECT_EQ(CreditsControlGetState()->iLoaded, 1);
    EXPECT_GT(CreditsControlGetState()->iCount, 0);
    EXPECT_EQ(FeDriveLogCount("[Files Loaded] : 190"), 1);
    EXPECT_EQ(FeDriveLogCount("(FeLoad) : l_szTextureAltPath : "), 1);
}

TEST_F(FrontEndLifeTest, NameFieldsTakeEightOrThirteenCharacters)
{
    const int kKeyA = 30;
    const int kBackspace = 14;
    for (const auto& sCase : {std::pair<int, size_t>{76, 8}, std::pair<int, size_t>{207, 13}}) {
        // The demo has the profile name's screen (76); the long name's (207) is that screen
        // under the other id.
        SetCurrentScreen(76);
        FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
        ASSERT_NE(psScreen, nullptr);
        ASSERT_EQ(psScreen->usId, 76);
        psScreen->usId = (uint16_t)sCase.first;
        ASSERT_NE(psScreen->pCurrentWindow, nullptr);
        FeButton* psField = ListFindButton(psScreen->pCurrentWindow->pButtons, 21);
        ASSERT_NE(psField, nullptr) << sCase.first;
        FeButtonSetText(psField, nullptr);
        FeDriveForget();
        TypeKey(kBackspace);
        EXPECT_EQ(FeDriveAudioEvents(), std::vector<int>{7}) << "backspace on nothing";
        FeDriveForget();
        for (size_t i = 0; i <= sCase.second; ++i)
            TypeKey(kKeyA);
        ASSERT_NE(FeButtonGetText(psField), nullptr);
        EXPECT_EQ(strlen(FeButtonGetText(psField)), sCase.second) << sCase.first;
        std::vector<int> aiExpected(sCase.second, 1);
        aiExpected.push_back(7);
        EXPECT_EQ(FeDriveAudioEvents(), aiExpected) << "one too many is refused";
        FeDriveForget();
        TypeKey(kBackspace);
        EXPECT_EQ(strlen(FeButtonGetText(psField)), sCase.second - 1);
        EXPECT_EQ(FeDriveAudioEvents(), std::vector<int>{1});
        FeButtonSetText(psField, nullptr);
        psScreen->usId = 76;
    }
    SetCurrentScreen(136);
}

TEST_F(FrontEndLifeTest, TheIdleTimerCountsOnPressStartOnly)
{
    SetCurrentScreen(136);
    FeResetIdleTimer();
    FeIdleTimerTick(0.1f);
    FeIdleTimerTick(0.25f);
    EXPECT_FLOAT_EQ(g_fFeIdleTimer, 0.12f) << "a frame of 0.2 s or more counts 0.02";
    SetCurrentScreen(0);
    FeIdleTimerTick(0.1f);
    EXPECT_EQ(g_fFeIdleTimer, 0.0f);
    SetCurrentScreen(136);
}

TEST_F(FrontEndLifeTest, TheLoadingBarCountsToItsTotalAndPicturesTakeTime)
{
    RwCamera* pCamera = theGameEngine()->MainCamera;
    FeRenderTextureFullScreen("l_loadtitl", pCamera);
    FeLoadingProgressBegin(192.0f, 50.0f, 2);
    PlatNullDeviceLogClear();
    for (int i = 0; i < 3; ++i) {
        S_HpfFile* psFile = hpf_open(PACK_DATA_ROOT "\\Frontend\\credits.txt", "rb");
        ASSERT_NE(psFile, nullptr);
        hpf_close(psFile);
    }
    EXPECT_EQ(FeLoadingProgressCount(), 2) << "a count that reaches its total stays there";
    EXPECT_EQ(Presents(), 3) << "a frame of the bar for each file opened";
    FeDriveForget();
    PlatNullDeviceLogClear();
    FeLoadingProgressEnd();
    EXPECT_EQ(Presents(), 2) << "the end shows two full bars";

    PlatNullDeviceLogClear();
    FeShowTextureFor("l_legal", pCamera, 0.0f);
    EXPECT_EQ(Presents(), 0) << "no time: nothing drawn";
    FeShowTextureFor("l_legal", pCamera, 0.01f);
    EXPECT_GE(Presents(), 1) << "at least once";
    // The drivers' limit (the driver set one frame): a held picture ends after that many
    // frames shown, until a key or not; none holds it its time (0.21 s: seven frames of 1/30 s).
    struct {
        int32_t iLimit;
        bool bUntilKey;
        int iShown;
    } const asLimits[] = {{0, false, 7}, {0, true, 7}, {2, false, 2}, {2, true, 2}, {1, false, 1}, {10, false, 7}};
    for (const auto& c : asLimits) {
        FeSetHeldPictureFrameLimit(c.iLimit);
        PlatNullDeviceLogClear();
        if (c.bUntilKey)
            FeShowTextureUntilKey("l_marketing", pCamera, 0.21f);
        else
            FeShowTextureFor("l_legal", pCamera, 0.21f);
        EXPECT_EQ(Presents(), c.iShown) << "limit " << c.iLimit << (c.bUntilKey ? ", until a key" : "");
    }
    FeSetHeldPictureFrameLimit(1);

    // No files expected: an empty bar, not a division by nothing.
    FeLoadingProgressBegin(0.0f, 0.0f, 0);
    FeLoadingProgressStep(nullptr);
    EXPECT_EQ(FeLoadingProgressCount(), 0);
    FeLoadingProgressEnd();
}

TEST_F(FrontEndLifeTest, ThePointerIsDrawnInMouseModeAndStaysNearTheScreen)
{
    FeRoot* psRoot = FeGetRoot();
    ASSERT_NE(psRoot->mpCursor, nullptr);
    FeTextButtonData& s = psRoot->mpCursor->sText;
    S_Pad* psMouse = psRoot->mpMousePad;
    ASSERT_NE(psMouse, nullptr);
    theGame()->Settings.MouseOff = 0;
    s.fX = 320.0f;
    s.fY = 240.0f;
    psMouse->sInput.iMouseDX = 5000;
    psMouse->sInput.iMouseDY = 5000;
    gameRender();
    EXPECT_EQ(s.fX, 320.0f) << "pad mode: the pointer neither moves nor shows";
    EXPECT_EQ(s.fY, 240.0f);
    theGame()->Settings.MouseOff = 1;
    psMouse->sInput.iMouseDX = 5000;
    psMouse->sInput.iMouseDY = 5000;
    gameRender();
    EXPECT_EQ(s.fX, 640.0f);
    EXPECT_EQ(s.fY, -32.0f);
    psMouse->sInput.iMouseDX = -9000;
    psMouse->sInput.iMouseDY = -9000;
    gameRender();
    EXPECT_EQ(s.fX, -32.0f);
    EXPECT_EQ(s.fY, 480.0f);
    psMouse->sInput.iMouseDX = 0;
    psMouse->sInput.iMouseDY = 0;
}

TEST_F(FrontEndLifeTest, ReloadsAfterAMovieShowTheirScreenAndStartFromAFreshWorld)
{
    S_GameEngine* psEngine = theGameEngine();
    for (int i = 0; i < 10; ++i) {
        FeExit();
        EXPECT_EQ(FeGetRoot()->FrontEndCamera, nullptr);
        const E_GameState eFrom = i % 2 == 0 ? GS_PLAY_QUILLARY_PROMO_MOVIE : GS_PLAY_MOVIE;
        if (eFrom == GS_PLAY_QUILLARY_PROMO_MOVIE) {
            // The menus' movies leave an empty world with the main camera in it.
            engineCreateEmptyWorld(psEngine);
            RpWorldAddCamera(psEngine->World, psEngine->MainCamera);
        }
        GameStateSet(eFrom);
        GameStateSet(GS_LOADING_FRONT_END);
        FeCameraReinit();
        ASSERT_NE(psEngine->World, nullptr) << "a fresh empty world after a movie";
        EXPECT_EQ(RwCameraGetWorld(psEngine->MainCamera), psEngine->World);
        FeLoad();
        GameStateSet(GS_FRONT_END);
        ASSERT_NE(FeGetRoot()->mpCurrentScreen, nullptr);
        EXPECT_EQ(FeGetRoot()->mpCurrentScreen->usId, eFrom == GS_PLAY_QUILLARY_PROMO_MOVIE ? 137 : 136) << i;
    }
}

// The rules page through the menus: nine lines of the rules text, moved a line a press by the
// keys, round the text's end.
TEST_F(FrontEndLifeTest, TheRulesPageMovesALineAPressThroughTheMenus)
{
    S_FeDriveScriptResult s;
    ASSERT_TRUE(FeDriveRunScript("until screen 136 30\npress keyboard ENTER\nuntil screen 0 60\nselect \"rules\"\n"
                                 "press keyboard ENTER\nuntil screen 246 30\n",
                                 &s))
        << s.iLine << ": " << s.sCommand << ": " << s.sFound;
    const S_CreditsControl* psText = CreditsControlGetState();
    ASSERT_EQ(psText->iMode, 2);
    ASSERT_GT(psText->iCount, 10) << "the rules text is longer than a page";
    // What the element shows: its text, or a blank.
    auto Element = [psText](int i) {
        const S_CreditElement& e = psText->psElements[(i + psText->iCount) % psText->iCount];
        return e.iKind == kCreditBlank || e.pszText == nullptr ? std::string(" ") : std::string(e.pszText);
    };
    auto Page = [&](int iFirst) {
        std::vector<std::string> as;
        for (int i = 0; i < 9; ++i)
            as.push_back(Element(iFirst + i));
        return as;
    };
    auto Shown = []() {
        std::vector<std::string> as;
        for (int iId = 1; iId <= 9; ++iId) {
            S_FeDriveControl sControl;
            as.push_back(FeDriveFindControl(iId, &sControl) ? sControl.sText : "(none)");
        }
        return as;
    };
    EXPECT_EQ(Shown(), Page(0));
    // (A key pressed again comes through once the menus' rest between presses is over.)
    ASSERT_TRUE(FeDriveRunScript("step 30\npress keyboard DOWN", &s));
    EXPECT_EQ(Shown(), Page(1));
    ASSERT_TRUE(FeDriveRunScript("step 30\npress keyboard UP", &s));
    EXPECT_EQ(Shown(), Page(0));
    ASSERT_TRUE(FeDriveRunScript("step 30\npress keyboard UP", &s));
    EXPECT_EQ(Shown(), Page(-1)) << "the text's last line, then its first eight";
    // Back to press start, as the other cases expect.
    EXPECT_TRUE(FeDriveRunScript("press keyboard ESCAPE\nuntil screen 0 30\npress keyboard ESCAPE\nuntil screen 136 30",
                                 &s))
        << s.iLine << ": " << s.sFound;
}

}  // namespace
