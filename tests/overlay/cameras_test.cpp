// The user's cameras over a camera list and director of the test's own: the choices the
// camera screen's toggles make, the batsman's-head view that stays through the fielding
// switches, practice, held choices of a damaged profile; the replay screen's controls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/setup/setup.h"
#include "lib/overlay/overlay.h"
#include "lib/system/game/game.h"
#include "lib/system/storage/storage.h"
#include "lib/system/textfile/textfile.h"
#include "tests/overlay/overlay_fixture.h"

namespace {

// Checks which camera appears when the profile's numbers, the camera toggles, the debug toggle or
// the competition type change, and how the replay controls behave. SetUp loads a small camera list
// and puts it, with a director owned by the fixture, into the shared game state; TearDown puts the
// old values back. A camera test changes a choice or calls a switch, then steps the director and
// compares the name it shows. Choices count from 1 in the order of this table, so 1 to 4 are
// batting views and 5 to 8 fielding views, with the debug camera outside that range.
const char* const kapszCameras[] = {"BattingCamera", "BattingCameraAbove", "BattingCameraReverse",
                                    "BatsmanHead",   "FieldingCamera",     "FieldingCameraReverse",
                                    "FielderHead",   "FieldingAction",     "DebugCamera"};

class OverlayCameras : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        std::string s;
        // The definitions are alike except for the name, which is what the tests compare, so
        // position and target values don't matter here. Cut with a zero duration avoids a blend
        // between views.
        for (const char* psz : kapszCameras)
            s += std::string("CameraName ") + psz +
                 " CameraBegin Time 0 Position Fixed 0 1 -5 Target Fixed 0 0 0 FOV 800 TargetDXYZ 0 0 0 "
                 "Direction DEFAULT BlendMode Cut BlendDuration 0 DampenMode None DampenValue 0 Blur 0 CameraEnd\n";
        // The text file points straight into the string's buffer, so the string has to stay alive
        // and unchanged while the list loads.
        S_TextFile sFile = {reinterpret_cast<uint8_t*>(s.data()), static_cast<uint32_t>(s.size()), 0};
        S_Game* psGame = theGame();
        // The old list is copied out and the live one emptied before loading, so the load can't
        // add to or overwrite the entries that TearDown gives back.
        m_sSavedList = psGame->sCameraOptions;
        psGame->sCameraOptions = S_CameraList{};
        ASSERT_EQ(CameraLoadOptionsFrom(&psGame->sCameraOptions, &sFile), (int)std::size(kapszCameras));
        m_psSavedDirector = psGame->pCameraDirector;
        CameraDirectorInit(&m_sDirector);
        psGame->pCameraDirector = &m_sDirector;
        S_UserProfile* ps = UserGetCurrent();
        m_iSavedBatting = ps->m_iCameraBatting;
        m_iSavedFielding = ps->m_iCameraFielding;
        // The starting choices are the default batting and fielding views; the debug test relies
        // on this when it expects BattingCamera again at its end.
        ps->m_iCameraBatting = 1;
        ps->m_iCameraFielding = 5;
        m_uSavedCompetition = MatchSetupGet()->m_sCompetition.eType;
        // A practice competition overrides the batting choice, so the type is set to 0 to let the
        // profile decide unless a test says otherwise.
        MatchSetupGet()->m_sCompetition.eType = 0;
        // Comes last because it needs the list, director, profile and competition already in
        // place. It also gives the global camera mode a known start, whatever an earlier test left
        // there.
        IgSetUserBattingCamera();
    }
    void TearDown() override
    {
        S_Game* psGame = theGame();
        // The test's list has to be freed before the saved struct is copied over it; afterwards
        // nothing would refer to its entries.
        CameraFreeOptions(&psGame->sCameraOptions);
        psGame->sCameraOptions = m_sSavedList;
        psGame->pCameraDirector = m_psSavedDirector;
        S_UserProfile* ps = UserGetCurrent();
        ps->m_iCameraBatting = m_iSavedBatting;
        ps->m_iCameraFielding = m_iSavedFielding;
        MatchSetupGet()->m_sCompetition.eType = m_uSavedCompetition;
        OverlayTest::TearDown();
    }

    // The camera the director shows after its next step.
    static std::string Shown(void)
    {
        // A switch shows up only once the director has been stepped, so each call here advances it
        // by one update before asking for the name.
        CameraDirectorUpdate(theGame()->pCameraDirector);
        // Starts as an empty string, so the result is still valid text if no name is written.
        char sz[kCameraEntryNameBytes] = "";
        CameraGetCurrentName(sz);
        return sz;
    }

    // Screen 34 with the icon (window 100) and the two toggles (window 102).
    struct S_CameraScreen {
        FeScreen* psScreen;
        FeButton* psIcon;
        FeButton* psBatting;
        FeButton* psFielding;
    };
    // The order of the toggle texts matters: the batting texts line up with choices 1 to 4 and the
    // fielding texts with 5 to 8, and a press moves to the neighbouring text.
    static S_CameraScreen AddCameraScreen(void)
    {
        S_CameraScreen s{};
        s.psScreen = AddScreen(34);
        s.psIcon = AddButton(AddWindow(s.psScreen, 100), 1);
        FeWindow* psToggles = AddWindow(s.psScreen, 102);
        s.psBatting = AddToggle(psToggles, 1, "default|above|reverse|head");
        s.psFielding = AddToggle(psToggles, 2, "default|reverse|head|action");
        return s;
    }
    static std::string Texture(const FeButton* ps)
    {
        // A std::string can't be built from a null pointer, so an icon without a texture reads as
        // an empty name.
        return ps->sText.pszTexture != nullptr ? ps->sText.pszTexture : "";
    }

    S_CameraList m_sSavedList{};
    // The game holds a pointer to this member, which stays valid because TearDown puts the old
    // pointer back before the fixture is destroyed.
    S_CameraDirector m_sDirector{};
    S_CameraDirector* m_psSavedDirector = nullptr;
    int32_t m_iSavedBatting = 0, m_iSavedFielding = 0;
    uint32_t m_uSavedCompetition = 0;
};

}  // namespace

TEST_F(OverlayCameras, TheUserCamerasFollowTheProfilesChoices)
{
    // The profile is written directly, without a toggle, so this covers the switches alone: choice
    // 2 gives the second name in the table and choice 7 the seventh.
    S_UserProfile* ps = UserGetCurrent();
    ps->m_iCameraBatting = 2;
    ps->m_iCameraFielding = 7;
    IgSetUserBattingCamera();
    EXPECT_EQ(Shown(), "BattingCameraAbove");
    EXPECT_EQ(g_iIgCameraMode, IG_CAMERA_BATTING);
    EXPECT_EQ(IgIsUserFieldingCameraActive(), 0);
    IgSetUserFieldingCamera(1);
    EXPECT_EQ(Shown(), "FielderHead");
    EXPECT_EQ(g_iIgCameraMode, IG_CAMERA_FIELDING);
    EXPECT_EQ(IgIsUserFieldingCameraActive(), 1);
}

TEST_F(OverlayCameras, TheBatsmansHeadChosenDuringFieldingSwitchesAtOnceAndStays)
{
    S_CameraScreen s = AddCameraScreen();
    IgSetUserFieldingCamera(1);
    ASSERT_EQ(Shown(), "FieldingCamera");
    for (int i = 0; i < 3; ++i)
        OnIgeCameraR1(s.psBatting);   // default -> above -> reverse -> head
    EXPECT_STREQ(FeButtonGetText(s.psBatting), "head");
    EXPECT_EQ(UserGetCurrent()->m_iCameraBatting, 4);
    EXPECT_EQ(Texture(s.psIcon), "bcam2");
    EXPECT_EQ(Shown(), "BatsmanHead");
    // A fielding switch would normally bring up choice 5. With the batsman's head chosen the view
    // stays, yet the mode still changes to fielding.
    IgSetUserFieldingCamera(1);
    EXPECT_EQ(Shown(), "BatsmanHead");
    EXPECT_EQ(g_iIgCameraMode, IG_CAMERA_FIELDING);
    // Any other batting view chosen while fielding waits for the next batting switch.
    OnIgeCameraL1(s.psBatting);
    // The step back from head to reverse is stored in the profile at once, although the view on
    // screen doesn't change until the batting switch below.
    EXPECT_EQ(UserGetCurrent()->m_iCameraBatting, 3);
    EXPECT_EQ(Shown(), "BatsmanHead");
    IgSetUserBattingCamera();
    EXPECT_EQ(Shown(), "BattingCameraReverse");
}

TEST_F(OverlayCameras, TheFieldingToggleTextsGiveTheirChoices)
{
    S_CameraScreen s = AddCameraScreen();
    // The toggle starts on "default", so the first press gives "reverse" and the fourth wraps
    // round, which is why the default row comes last. Icon numbers don't follow the choice
    // numbers: choice 6 has fcam3 and choice 7 has fcam2.
    const struct {
        const char* pszText;
        int iChoice;
        const char* pszIcon;
    } acCases[] = {{"reverse", 6, "fcam3"}, {"head", 7, "fcam2"}, {"action", 8, "fcam4"}, {"default", 5, "fcam1"}};
    IgSetUserFieldingCamera(1);
    for (const auto& c : acCases) {
        OnIgeCameraR1(s.psFielding);
        ASSERT_STREQ(FeButtonGetText(s.psFielding), c.pszText);
        EXPECT_EQ(UserGetCurrent()->m_iCameraFielding, c.iChoice) << c.pszText;
        EXPECT_EQ(Texture(s.psIcon), c.pszIcon) << c.pszText;
        EXPECT_EQ(Shown(), IgCameraChoiceName(c.iChoice)) << c.pszText;
    }
}

TEST_F(OverlayCameras, APracticeMatchBatsWithTheDefaultCamera)
{
    // The stored choice is the reverse view, so seeing BattingCamera proves that practice ignores
    // the profile.
    UserGetCurrent()->m_iCameraBatting = 3;
    MatchSetupGet()->m_sCompetition.eType = kSetupPracticeCompetition;
    IgSetUserBattingCamera();
    EXPECT_EQ(Shown(), "BattingCamera");
}

TEST_F(OverlayCameras, ADamagedProfilesChoicesAreHeldToTheTable)
{
    // Choices are held to 1 to 8 for both kinds of view: 0, -7 and the smallest int become 1,
    // while 9, 99 and 1000 become 8. Because one table serves both, a fielding choice of -7 shows
    // a batting camera, and 9 stops at FieldingAction without reaching the debug camera.
    const struct {
        int iBatting, iFielding;
        const char *pszBatting, *pszFielding;
    } acCases[] = {{0, -7, "BattingCamera", "BattingCamera"},
                   {99, 1000, "FieldingAction", "FieldingAction"},
                   {-2147483647 - 1, 9, "BattingCamera", "FieldingAction"}};
    for (const auto& c : acCases) {
        UserGetCurrent()->m_iCameraBatting = c.iBatting;
        UserGetCurrent()->m_iCameraFielding = c.iFielding;
        IgSetUserBattingCamera();
        EXPECT_EQ(Shown(), c.pszBatting) << c.iBatting;
        IgSetUserFieldingCamera(1);
        EXPECT_EQ(Shown(), c.pszFielding) << c.iFielding;
    }
}

TEST_F(OverlayCameras, TheCameraScreenShowsTheProfilesChoicesAndKeepsThem)
{
    S_CameraScreen s = AddCameraScreen();
    UserGetCurrent()->m_iCameraBatting = 3;
    UserGetCurrent()->m_iCameraFielding = 8;
    // Coming in turns each toggle until its text matches the stored choice, and that turning must
    // not write the passing texts back to the profile. This screen has just windows 100 and 102,
    // hence the expected warning.
    OnCameraTransIn(s.psScreen);
    EXPECT_STREQ(FeButtonGetText(s.psBatting), "reverse");
    EXPECT_STREQ(FeButtonGetText(s.psFielding), "action");
    EXPECT_EQ(UserGetCurrent()->m_iCameraBatting, 3);
    EXPECT_EQ(UserGetCurrent()->m_iCameraFielding, 8);
    EXPECT_GE(Logged("warning, no window"), 1);
    // A stored choice the toggle has no text for stops after one round and is kept.
    UserGetCurrent()->m_iCameraBatting = 6;
    OnCameraTransIn(s.psScreen);
    EXPECT_EQ(UserGetCurrent()->m_iCameraBatting, 6);
}

TEST_F(OverlayCameras, TheDebugToggleSwitchesToTheDebugCameraAndBack)
{
    FeScreen* psScreen = AddScreen(255);
    FeWindow* psWindow = AddWindow(psScreen, 100);
    // The third text stands for neither camera mode, which lets the test show that an unknown text
    // leaves the mode alone.
    FeButton* psToggle = AddToggle(psWindow, 3, "camera normal|camera debug|camera other");
    FeGetRoot()->mpCurrentScreen = psScreen;
    EXPECT_EQ(OnIgeDebugCameraTwo(psToggle), 3);   // no current window or focus: refused
    psScreen->pCurrentWindow = psWindow;
    psScreen->pFocusedButton = psToggle;
    EXPECT_EQ(OnIgeDebugCameraTwo(psToggle), 0);
    EXPECT_EQ(IgGetDebugCameraMode(), 1);
    EXPECT_EQ(Shown(), "DebugCamera");
    EXPECT_EQ(OnIgeDebugCameraTwo(psToggle), 0);   // "camera other" changes nothing
    EXPECT_EQ(IgGetDebugCameraMode(), 1);
    // This control steps the other way, so two presses are needed: from "camera other" to "camera
    // debug", then to "camera normal".
    EXPECT_EQ(OnIgeDebugCameraOne(psToggle), 0);
    EXPECT_EQ(OnIgeDebugCameraOne(psToggle), 0);
    EXPECT_EQ(IgGetDebugCameraMode(), 0);
    EXPECT_EQ(Shown(), "BattingCamera");
}

// ---------------------------------------------------------------------------------------
// The replay screen

TEST_F(OverlayCameras, ThePauseControlPlaysFirstThenPausesAndRemembersAcrossReplays)
{
    // The flag lives for the run: start from wherever an earlier test left it.
    if (IgReplayIsPlaying())
        OnIgeReplayControlPause(nullptr);
    ASSERT_EQ(IgReplayIsPlaying(), 0);
    OnIgeReplayControlPause(nullptr);
    EXPECT_EQ(IgReplayIsPlaying(), 1);
    OnIgeReplayControlPause(nullptr);
    EXPECT_EQ(IgReplayIsPlaying(), 0);
    // This third press leaves the replay playing. If leaving or entering the screen cleared the
    // flag, the press after them would start play and the last check would read 1.
    OnIgeReplayControlPause(nullptr);
    OnIgeActionReplayExit(nullptr);
    OnIgeActionReplayEnter(nullptr);
    OnIgeReplayControlPause(nullptr);
    EXPECT_EQ(IgReplayIsPlaying(), 0);   // the next replay's first press pauses
}

TEST_F(OverlayCameras, TheReplayScreenNamesItsCameraAndHidesItsPanels)
{
    FeScreen* psScreen = AddScreen(18);
    FeWindow* psHelp = AddWindow(psScreen, 100);
    FeWindow* psCamera = AddWindow(psScreen, 101);
    FeWindow* psTab = AddWindow(psScreen, 102);
    FeButton* psName = AddButton(psCamera, 1);
    // The three windows start in different states so that one press shows each result: shown and
    // hidden swap, while a window with its own brushes is left alone.
    psHelp->iState = FEWS_SHOWN;
    psCamera->iState = FEWS_HIDDEN;
    psTab->iState = FEWS_OWN_BRUSHES;
    const struct {
        int iIndex;
        const char* pszName;
    } acCases[] = {{0, "default"}, {4, "wicket keeper"}, {9, "slip two"}, {10, "slip two"}, {-1, "slip two"}};
    // Row order matters: 10 and -1 are outside the names and leave the text as it was, so both
    // must follow the row that set "slip two".
    for (const auto& c : acCases) {
        IgReplaySetCameraName(c.iIndex);
        EXPECT_STREQ(FeButtonGetText(psName), c.pszName) << c.iIndex;
    }
    OnIgeReplayControlHide(nullptr);
    EXPECT_EQ(psHelp->iState, FEWS_HIDDEN);
    EXPECT_EQ(psCamera->iState, FEWS_SHOWN);
    EXPECT_EQ(psTab->iState, FEWS_OWN_BRUSHES);
    OnIgeReplayControlHide(nullptr);
    EXPECT_EQ(psHelp->iState, FEWS_SHOWN);
    EXPECT_EQ(psCamera->iState, FEWS_HIDDEN);
}
